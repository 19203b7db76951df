/*
 * Tells views that every cell, headers included, may have changed.
 */
#include "CorrectionGridModel.h"

namespace zefo::maps {

void TCorrectionGridModel::Refresh()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace zefo::maps

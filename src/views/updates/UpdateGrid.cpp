/*
 * Fills a table row cell by cell, making one new centred, selectable but not editable item for
 * each text.
 */
#include "UpdateGrid.h"

#include <QTableWidget>

namespace zefo::updates {

void SetRow(QTableWidget& grid, int row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // setItem deletes any item already in the cell; columns past the end of texts keep their
        // items.
        grid.setItem(row, column, item);
    }
}

} // namespace zefo::updates

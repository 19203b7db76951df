#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;

// The grid texts the update windows share.
namespace zefo::updates {

// Puts the texts into a row of the grid, centred and read-only.
void SetRow(QTableWidget& grid, int row, const QStringList& texts);

} // namespace zefo::updates

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QTableWidget;

// The grid texts the update windows share.
namespace zefo::updates {

// A moment as the lists show it: the locale's short date and the time.
QString DateText(const QDateTime& moment);
// Puts the texts into a row of the grid, centred and read-only.
void SetRow(QTableWidget& grid, int row, const QStringList& texts);

} // namespace zefo::updates

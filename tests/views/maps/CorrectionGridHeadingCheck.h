#pragma once

// What a fitter would find unreadable in the axis headings a correction grid
// paints into its cells, measured in the font they are painted in.

#include "RpmCorrectionGridView.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTableView>

#include <vector>

namespace maptest {

// One line per fault:
// - a column heading running past the first or last column of the data;
// - two column headings side by side that neither a grid line clear of both
//   nor a space's width keeps apart;
// - no column heading at all, or more than two columns in a row without a
//   heading between two that have one;
// - a row heading, or the corner, wider than its column or taller than its
//   row.
// Nothing for another table.
inline QStringList HeadingFaults(const QTableView& grid)
{
    QStringList faults;
    const auto* headed = dynamic_cast<const zefo::maps::TCorrectionGridView*>(&grid);
    const auto* delegate = dynamic_cast<const zefo::maps::TRpmCorrectionDelegate*>(grid.itemDelegate());
    const QAbstractItemModel* const model = grid.model();
    if (!headed || !delegate || !model || model->columnCount() < 2)
        return faults;
    const QFontMetrics metrics(delegate->HeadingFont());
    const int columns = model->columnCount();
    const auto cellOf = [&](int row, int column) { return grid.visualRect(model->index(row, column)); };

    // Each column heading where it is painted: centred over its column.
    struct Painted {
        int column;
        QString text;
        double left;
        double right;
    };
    std::vector<Painted> painted;
    int unheaded = 0;
    for (int column = 1; column < columns; ++column) {
        const QString text = model->index(0, column).data().toString();
        if (!headed->ShowsColumnHeading(column) || text.isEmpty()) {
            ++unheaded;
            continue;
        }
        if (!painted.empty() && unheaded > 2)
            faults.append(QStringLiteral("no heading over columns %1 to %2").arg(column - unheaded).arg(column - 1));
        unheaded = 0;
        const QRect cell = cellOf(0, column);
        const double centre = cell.left() + cell.width() / 2.0;
        const double half = metrics.horizontalAdvance(text) / 2.0;
        painted.push_back({column, text, centre - half, centre + half});
    }
    if (painted.empty())
        faults.append(QStringLiteral("no column heading"));
    const double dataLeft = cellOf(0, 1).left();
    const double dataRight = cellOf(0, columns - 1).left() + cellOf(0, columns - 1).width();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const Painted& heading = painted[i];
        if (heading.left < dataLeft || heading.right > dataRight)
            faults.append(QStringLiteral("heading \"%1\" runs past the data columns").arg(heading.text));
        if (i == 0)
            continue;
        const Painted& before = painted[i - 1];
        // The grid line after a column lies just right of its cell.
        bool lineBetween = false;
        for (int column = before.column; column < heading.column; ++column) {
            const double line = cellOf(0, column).left() + cellOf(0, column).width();
            lineBetween = lineBetween || (before.right <= line && heading.left >= line + 1);
        }
        if (!lineBetween && heading.left - before.right < space)
            faults.append(QStringLiteral("headings \"%1\" and \"%2\" run together (%3 px apart)")
                              .arg(before.text, heading.text)
                              .arg(heading.left - before.right));
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->index(row, 0).data().toString();
        const QRect cell = cellOf(row, 0);
        if (metrics.horizontalAdvance(text) > cell.width() || (!text.isEmpty() && metrics.height() > cell.height()))
            faults.append(QStringLiteral("row heading \"%1\" larger than its cell (%2x%3)")
                              .arg(text)
                              .arg(cell.width())
                              .arg(cell.height()));
    }
    return faults;
}

} // namespace maptest

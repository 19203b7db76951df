/*
 * Turns correction values into grid fill colours and a working point into a grid cell. The palette
 * is built once, on first use, and indexed by the editor's colour level. Cell lookup walks the
 * axis breakpoints with a 0.05 tolerance.
 */
#include "CorrectionGrid.h"

#include "CorrectionMapEditor.h"

#include <algorithm>

namespace zefo::maps {

namespace {

constexpr double kTolerance = 0.05;

} // namespace

const std::array<QColor, 27>& CorrectionGridColours()
{
    static const std::array<QColor, 27> colours = [] {
        std::array<QColor, 27> table;
        const int greens[] = {180, 210, 230, 250};
        const int reds[] = {250, 230, 210, 180};
        // Entries 0..3 hold fixed greens and entries 23..26 fixed reds, each darker toward its end
        // of the table.
        for (int i = 0; i < 4; ++i) {
            table[static_cast<std::size_t>(i)] = QColor(0, greens[i], 0);
            table[static_cast<std::size_t>(23 + i)] = QColor(reds[i], 0, 0);
        }
        // The fades meet at the centre: i = 0 gives entries 4 and 22 the channel value 25, and i =
        // 8 gives entries 12 and 14 the value 225.
        for (int i = 0; i < 9; ++i) {
            const int v = 25 * (i + 1);
            table[static_cast<std::size_t>(4 + i)] = QColor(v, 250, v);
            table[static_cast<std::size_t>(22 - i)] = QColor(250, v, v);
        }
        table[13] = QColor(250, 250, 250);
        return table;
    }();
    return colours;
}

QColor CorrectionGridColourOf(double value, double maximum, double minimum)
{
    // CorrectionColourLevel returns 0..26, so the index always falls inside the table.
    return CorrectionGridColours()[static_cast<std::size_t>(
        TCorrectionMapEditor::CorrectionColourLevel(value, maximum, minimum))];
}

int MarkerColumnOf(std::span<const double> axis, double value)
{
    std::size_t column = 1;
    // Example: axis {0, 1, 2, 3} with value 1.97. Breakpoints 1 and 2 pass (2 <= 2.02) and 3 does
    // not, so the column is 3. An axis of one entry or none gives 1.
    while (column < axis.size() && axis[column] <= value + kTolerance)
        ++column;
    return static_cast<int>(column);
}

int MarkerRowOf(std::span<const double> axis, double value)
{
    const std::size_t rows = axis.size();
    std::size_t row = rows + 1;
    // Example: axis {0, 500, 1000} with value 700. Breakpoints 0 and 500 pass, so row goes from 4
    // to 2. A value below the first breakpoint leaves rows + 1, which WorkingPointCell clamps.
    while (rows + 1 - row < rows && axis[rows + 1 - row] <= value + kTolerance)
        --row;
    return static_cast<int>(row);
}

TGridCell WorkingPointCell(std::span<const double> timeAxis, std::span<const double> rpmAxis, double time, double rpm,
                           TGridCell last)
{
    if (time <= 0.0 || rpm <= 0.0)
        return {};
    // The clamp keeps a row of rows + 1, or a column past the grid, on the last cell.
    return {std::clamp(MarkerColumnOf(timeAxis, time), 0, last.column),
            std::clamp(MarkerRowOf(rpmAxis, rpm), 0, last.row)};
}

} // namespace zefo::maps

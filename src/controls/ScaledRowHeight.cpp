/*
 * Scales a grid's row and header height with its width and vertical logical DPI, and recomputes it
 * on every resize through an event filter.
 */
#include "ScaledRowHeight.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace zefo {

namespace {
constexpr double kDesignDotsPerInch = 96.0;
} // namespace

ScaledRowHeight::ScaledRowHeight(QTableView& grid, int designWidth, int designRowHeight)
    : QObject(&grid), grid_(grid), designWidth_(designWidth), designRowHeight_(designRowHeight)
{
    // The scale alone gives the rows' height, not the least one the header's style would.
    grid.verticalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.installEventFilter(this);
    Apply();
}

int ScaledRowHeight::RowHeight(int designRowHeight, int designWidth, int width, double dotsPerInch)
{
    // A nonpositive design width would divide by zero, so the design height is kept unscaled.
    if (designWidth <= 0)
        return designRowHeight;
    // E.g. a 20 px design row at width 400, laid out 600 wide at 144 dpi, gives 20 × 1.5 × 1.5 =
    // 45; the product is truncated.
    return static_cast<int>(designRowHeight * (static_cast<double>(width) / designWidth) *
                            (dotsPerInch / kDesignDotsPerInch));
}

void ScaledRowHeight::Apply()
{
    const int height = RowHeight(designRowHeight_, designWidth_, grid_.width(), grid_.logicalDpiY());
    grid_.horizontalHeader()->setFixedHeight(height);
    grid_.verticalHeader()->setDefaultSectionSize(height);
}

bool ScaledRowHeight::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &grid_ && event->type() == QEvent::Resize)
        Apply();
    // The event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace zefo

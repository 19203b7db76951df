#include "ColumnShares.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

namespace zefo {

namespace {
constexpr int kGridLine = 2;
} // namespace

ColumnShares::ColumnShares(QTableWidget& grid, std::vector<double> shares)
    : QObject(&grid), grid_(grid), shares_(std::move(shares))
{
    QHeaderView& header = *grid.horizontalHeader();
    header.setSectionResizeMode(QHeaderView::Fixed);
    // A stretched last column never gets narrower than it was when the stretch
    // began: it starts at the least width, so that it can take what is left.
    header.setDefaultSectionSize(header.minimumSectionSize());
    if (header.count() > 0)
        header.resizeSection(header.count() - 1, header.minimumSectionSize());
    header.setStretchLastSection(true);
    grid.installEventFilter(this);
    // Grids that learn their columns later (from their header texts) are laid out then.
    connect(&header, &QHeaderView::sectionCountChanged, this, [this] { Apply(); });
    Apply();
}

std::vector<int> ColumnShares::Widths(int gridWidth, const std::vector<double>& shares)
{
    std::vector<int> widths;
    widths.reserve(shares.size());
    for (const double share : shares)
        widths.push_back(std::max(0, static_cast<int>(gridWidth * share - kGridLine)));
    return widths;
}

void ColumnShares::Apply()
{
    const std::vector<int> widths = Widths(grid_.width(), shares_);
    for (std::size_t column = 0; column < widths.size(); ++column)
        grid_.setColumnWidth(static_cast<int>(column), widths[column]);
}

bool ColumnShares::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &grid_ && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

} // namespace zefo

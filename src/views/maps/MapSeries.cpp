/*
 * Stores the points of map chart series and works out what a surface draws. Every setter calls
 * Changed, which asks the owning chart for a repaint, and every indexed access goes through At,
 * which checks the range. A painter takes PaletteRange once and then CellColour for each cell.
 * BuildGrid maps each distinct X and Z to a column and row, and DrawnCells walks that grid,
 * keeping only cells whose four corners exist and are non-null.
 */
#include "MapSeries.h"

#include "MapChart.h"
#include "MapSurfaces.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

TChartSeries::TChartSeries(QString name) : name_(std::move(name)) {}

TChartSeries::~TChartSeries() = default;

// Without a chart, changes are only stored and nothing is repainted.
void TChartSeries::Changed()
{
    if (chart_)
        chart_->SeriesChanged();
}

void TChartSeries::SetActive(bool active)
{
    // Setting the same flag again asks for no repaint.
    if (active_ == active)
        return;
    active_ = active;
    Changed();
}

void TChartSeries::SetSeriesColor(zefo::TColor colour)
{
    seriesColor_ = colour;
    Changed();
}

void TChartSeries::SetVerticalAxis(ESeriesAxis axis)
{
    verticalAxis_ = axis;
    Changed();
}

void TChartSeries::Clear()
{
    points_.clear();
    Changed();
}

int TChartSeries::AddXYZ(double x, double y, double z, zefo::TColor colour)
{
    points_.push_back({x, y, z, colour, false});
    Changed();
    return Count() - 1;
}

int TChartSeries::AddNullXYZ(double x, double y, double z)
{
    // The null mark alone keeps it from being drawn: made non-null later,
    // it draws in the series' colour.
    points_.push_back({x, y, z, clTeeColor, true});
    Changed();
    return Count() - 1;
}

void TChartSeries::Delete(int index)
{
    // Called only for its range check, so a bad index throws before erase can touch the vector.
    At(index);
    points_.erase(points_.begin() + index);
    Changed();
}

const TChartSeries::Point& TChartSeries::At(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("series " + name_.toStdString() + ": no point " + std::to_string(index));
    return points_[static_cast<std::size_t>(index)];
}

TChartSeries::Point& TChartSeries::At(int index)
{
    // Shares the range check of the const overload; the cast is sound because *this is non-const
    // here.
    return const_cast<Point&>(std::as_const(*this).At(index));
}

double TChartSeries::XValue(int index) const { return At(index).x; }
double TChartSeries::YValue(int index) const { return At(index).y; }
double TChartSeries::ZValue(int index) const { return At(index).z; }
bool TChartSeries::IsNull(int index) const { return At(index).isNull; }
zefo::TColor TChartSeries::GetValueColor(int index) const { return At(index).colour; }

void TChartSeries::SetXValue(int index, double x)
{
    At(index).x = x;
    Changed();
}

void TChartSeries::SetYValue(int index, double y)
{
    At(index).y = y;
    Changed();
}

void TChartSeries::SetZValue(int index, double z)
{
    At(index).z = z;
    Changed();
}

void TChartSeries::SetNull(int index, bool isNull)
{
    At(index).isNull = isNull;
    Changed();
}

void TChartSeries::SetValueColor(int index, zefo::TColor colour)
{
    At(index).colour = colour;
    Changed();
}

namespace {
// Null points are skipped, and the first non-null point seeds the result, so negative values come
// back as they are. For x values 5, null 9 and 3, the result is 5; with no non-null point it is 0.
template <class Member>
double LargestOf(const auto& points, Member member)
{
    bool any = false;
    double largest = 0;
    for (const auto& point : points) {
        if (point.isNull)
            continue;
        largest = any ? std::max(largest, point.*member) : point.*member;
        any = true;
    }
    return largest;
}
} // namespace

double TChartSeries::MaxXValue() const { return LargestOf(points_, &Point::x); }
double TChartSeries::MaxZValue() const { return LargestOf(points_, &Point::z); }

// The chart turns the point's value into a pixel position, with y measured against this series'
// vertical axis.
int TChartSeries::CalcXPos(int index) const { return chart_ ? chart_->CalcXPos(XValue(index)) : 0; }
int TChartSeries::CalcYPos(int index) const { return chart_ ? chart_->CalcYPos(YValue(index), verticalAxis_) : 0; }
int TChartSeries::CalcZPos(int index) const { return chart_ ? chart_->CalcZPos(ZValue(index)) : 0; }

QString TChartSeries::MarkText(int index) const
{
    if (OnGetMarkText)
        return OnGetMarkText(index);
    return QString::number(YValue(index));
}

void TPoint3DSeries::SetLinePen(const Pen& pen)
{
    linePen_ = pen;
    Changed();
}

void TPoint3DSeries::SetLinePenColour(zefo::TColor colour)
{
    linePen_.colour = colour;
    Changed();
}

void TPoint3DSeries::SetPointer(const Pointer& pointer)
{
    pointer_ = pointer;
    Changed();
}

void TSurfaceSeries::SetStartColor(zefo::TColor colour)
{
    startColor_ = colour;
    Changed();
}

void TSurfaceSeries::SetMidColor(zefo::TColor colour)
{
    midColor_ = colour;
    Changed();
}

void TSurfaceSeries::SetEndColor(zefo::TColor colour)
{
    endColor_ = colour;
    Changed();
}

namespace {
std::uint32_t Channel(zefo::TColor colour, int shift) { return (colour >> shift) & 0xFFu; }

// Mixes each of the three low bytes linearly and rounds to nearest, dropping any higher bits.
// Share 0 gives from and share 1 gives to. For a channel going from 0x00 to 0xFF at share 0.5, the
// result is 127.5 + 0.5, which truncates to 128.
zefo::TColor Blend(zefo::TColor from, zefo::TColor to, double share)
{
    zefo::TColor result = 0;
    for (const int shift : {0, 8, 16}) {
        const double a = Channel(from, shift);
        const double b = Channel(to, shift);
        result |= static_cast<zefo::TColor>(a + (b - a) * share + 0.5) << shift;
    }
    return result;
}
} // namespace

TSurfaceSeries::HeightRange TSurfaceSeries::PaletteRange() const
{
    HeightRange range;
    bool any = false;
    // The first non-null point seeds both ends, so the range is not stretched towards the 0
    // defaults.
    for (int i = 0; i < Count(); ++i) {
        if (IsNull(i))
            continue;
        range.lowest = any ? std::min(range.lowest, YValue(i)) : YValue(i);
        range.highest = any ? std::max(range.highest, YValue(i)) : YValue(i);
        any = true;
    }
    return range;
}

zefo::TColor TSurfaceSeries::PaletteColour(double y, HeightRange range) const
{
    const auto [lowest, highest] = range;
    // A flat or empty range puts every height at the start colour, and heights outside the range
    // are clamped to its ends. With range 10..30, y = 25 gives share 0.75.
    const double share = highest > lowest ? std::clamp((y - lowest) / (highest - lowest), 0.0, 1.0) : 0.0;
    if (midColor_ == clNone)
        return Blend(startColor_, endColor_, share);
    // Each half of the range spans one blend, so share 0.75 becomes 0.5 between the mid and end
    // colours.
    return share < 0.5 ? Blend(startColor_, midColor_, share * 2) : Blend(midColor_, endColor_, share * 2 - 1);
}

zefo::TColor TSurfaceSeries::CellColour(int index, HeightRange range) const
{
    const zefo::TColor own = GetValueColor(index);
    // Only the clTeeColor marker takes the palette; any other colour, clNone included, is returned
    // unchanged.
    return own == clTeeColor ? PaletteColour(YValue(index), range) : own;
}

TSurfaceSeries::Grid TSurfaceSeries::BuildGrid() const
{
    // Coordinates closer than this count as the same grid line.
    constexpr double kSame = 1e-9;
    Grid grid;
    for (int i = 0; i < Count(); ++i) {
        grid.xs.push_back(XValue(i));
        grid.zs.push_back(ZValue(i));
    }
    // Sorts the values and collapses runs of nearly equal neighbours into their first value.
    const auto distinct = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end(),
                                 [](double a, double b) { return std::abs(a - b) < kSame; }),
                     values.end());
    };
    distinct(grid.xs);
    distinct(grid.zs);
    // -1 marks a grid place with no point.
    grid.pointAt.assign(grid.xs.size() * grid.zs.size(), -1);
    const auto place = [](const std::vector<double>& values, double v) {
        // Searching from v - kSame also finds the kept value that v was merged into when v lies
        // slightly above it.
        return static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), v - kSame) - values.begin());
    };
    // When two points fall on one grid place, the later index wins.
    for (int i = 0; i < Count(); ++i)
        grid.pointAt[place(grid.xs, XValue(i)) + place(grid.zs, ZValue(i)) * grid.xs.size()] = i;
    return grid;
}

std::vector<TSurfaceSeries::Cell> TSurfaceSeries::DrawnCells() const
{
    const Grid grid = BuildGrid();
    std::vector<Cell> cells;
    // Gives the index of the point one step away, or -1 when the step leaves the grid or lands on
    // an empty place. As a result, first-row and last-column cells never have all four corners.
    const auto place = [&grid](std::size_t column, std::size_t row, zefo::maps::TGridStep step) {
        const auto stepped = [](std::size_t at, int by, std::size_t size) {
            const auto to = static_cast<std::ptrdiff_t>(at) + by;
            return to >= 0 && to < static_cast<std::ptrdiff_t>(size) ? std::optional(static_cast<std::size_t>(to))
                                                                     : std::nullopt;
        };
        const auto c = stepped(column, step.column, grid.xs.size());
        const auto r = stepped(row, step.row, grid.zs.size());
        return c && r ? grid.PointAt(*c, *r) : -1;
    };
    for (std::size_t row = 0; row < grid.zs.size(); ++row)
        for (std::size_t column = 0; column < grid.xs.size(); ++column) {
            Cell cell{grid.PointAt(column, row), {}};
            // A clNone point draws no cell. The point's own null mark is checked with the corners,
            // since corner {0, 0} is the point itself.
            if (cell.point < 0 || GetValueColor(cell.point) == clNone)
                continue;
            std::transform(zefo::maps::kCellCorners.begin(), zefo::maps::kCellCorners.end(), cell.corners.begin(),
                           [&](zefo::maps::TGridStep step) { return place(column, row, step); });
            if (std::all_of(cell.corners.begin(), cell.corners.end(),
                            [this](int corner) { return corner >= 0 && !IsNull(corner); }))
                cells.push_back(cell);
        }
    return cells;
}

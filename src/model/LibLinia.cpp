/*
 * Keeps a curve sampled on a fixed grid together with the anchor points that edit it, wired to
 * each other through event lists. When an attached anchor's y changes, the curve's OnPointYChanged
 * refills the values linearly towards the nearest attached anchor on each side. SetValues and
 * Shift fire OnValuesReplaced, and each point's handler for it snaps the point back onto the new
 * values. Handlers on both sides hold a weak token of their owner, so they stop acting once that
 * owner is destroyed.
 */
#include "LibLinia.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Grid indices far past any curve saturate here, with room left for the
// neighbour and difference arithmetic of the callers.
constexpr double kFarIndex = 1073741823.0; // INT32_MAX / 2

// Tags that tell the curve's and the point's handlers apart in event lists.
enum HandlerTag : std::size_t { CurveYChanged = 1, PointValuesReplaced = 2 };

// A handler that does nothing once its owner is gone: the event lists keep
// sender handlers for their whole life.
template <typename Owner>
TNotifyEvent Guarded(Owner* owner, const std::shared_ptr<const bool>& alive, HandlerTag tag,
                     void (Owner::*method)(TObject*))
{
    // Only a weak_ptr is captured, and the owner's flag dies with the owner, so lock() fails from
    // then on.
    return TNotifyEvent(owner, tag, [owner, method, weak = std::weak_ptr<const bool>(alive)](TObject* sender) {
        if (weak.lock())
            (owner->*method)(sender);
    });
}

} // namespace

// ---------------------------------------------------------------- TLibLinia

TLibLinia::TLibLinia() = default;

TLibLinia::~TLibLinia()
{
    // Clears each back pointer so that a point destroyed later does not call RemovePoint on this
    // dead curve.
    for (auto* point : points)
        point->line = nullptr;
}

void TLibLinia::SetResolutionX(std::int32_t n, double firstX, double lastX)
{
    // One point has no step between points; the curve stays as it was.
    if (n < 2)
        throw std::invalid_argument("TLibLinia: a curve needs at least 2 points");
    xStart = firstX;
    xEnd = lastX;
    count = n;
    // n = 5 over 0..2 gives xStep 0.5 and the grid 0, 0.5, 1, 1.5, 2.
    xStep = (lastX - firstX) / (n - 1);
    values.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0);
    for (auto* point : points)
        point->SetLineSource(this);
}

void TLibLinia::SetResolutionY(std::int32_t m, double minimum, double maximum)
{
    yMin = minimum;
    yMax = maximum;
    yStep = (maximum - minimum) / (m - 1);
    for (auto* point : points)
        point->SetLineSource(this);
}

void TLibLinia::AddPoint(TLibPunktNaLinii* point)
{
    points.push_back(point);
    point->SetLineSource(this);
    const TNotifyEvent handler = Guarded(this, alive, CurveYChanged, &TLibLinia::OnPointYChanged);
    point->OnYRose.AddNotifyEvent(handler);
    point->OnYChanged.AddNotifyEvent(handler);
}

void TLibLinia::RemovePoint(TLibPunktNaLinii* point) { std::erase(points, point); }

double& TLibLinia::ValueAt(std::int32_t i)
{
    if (i < 0 || i >= static_cast<std::int32_t>(values.size()))
        throw std::out_of_range("vector");
    return values[static_cast<std::size_t>(i)];
}

double TLibLinia::GetValue(std::uint32_t i) const
{
    if (i >= values.size())
        throw std::out_of_range("vector");
    return values[i];
}

void TLibLinia::SetValues(const std::vector<double>& newValues)
{
    // The length must equal count from SetResolutionX; values outside the range are clamped, not
    // rejected.
    if (static_cast<std::int64_t>(newValues.size()) != count)
        throw std::runtime_error("Error in TLibLinia");
    values = newValues;
    for (auto& value : values)
        value = std::clamp(value, yMin, yMax);
    OnValuesChanged.Fire(this);
    OnValuesReplaced.Fire(this);
}

std::int32_t TLibLinia::XToIndex(double x) const
{
    // Rounds to the nearest index, with halves going up: xStart 0 and xStep 0.5 turn x 1.3 into
    // floor(3.1) = 3 and x 1.25 into floor(3.0) = 3.
    const double index = std::floor((x - xStart) / xStep + 0.5);
    // NaN comes from a NaN x, or from 0/0 when xStep is 0 and x equals xStart; any other x with
    // xStep 0 gives an infinity, which clamps to kFarIndex.
    if (std::isnan(index))
        throw std::domain_error("TLibLinia: no grid index for this x");
    return static_cast<std::int32_t>(std::clamp(index, -kFarIndex, kFarIndex));
}

double TLibLinia::IndexToX(std::uint32_t i) const { return i * xStep + xStart; }

double TLibLinia::Interpolate(double x) const
{
    const std::int32_t a = XToIndex(x);
    // The segment starts at a when x lies right of it and at a - 1 otherwise, then is clamped to
    // the end segments, so x outside the grid extrapolates them: on grid 0..3, x 1.3 uses indices
    // 1 and 2, while x 0.7 and x -1 both use 0 and 1.
    std::int32_t i = x > GridX(a) ? a : a - 1;
    i = std::max(0, std::min(i, count - 2));
    const std::int32_t j = i + 1;
    const double vi = GetValue(static_cast<std::uint32_t>(i));
    const double vj = GetValue(static_cast<std::uint32_t>(j));
    return vi + (x - GridX(i)) * (vj - vi) / (GridX(j) - GridX(i));
}

void TLibLinia::Shift(double delta)
{
    // All or nothing: if any shifted value would leave [yMin, yMax], nothing changes and no event
    // fires.
    const bool fits = std::all_of(values.begin(), values.end(),
                                  [&](double v) { return v + delta <= yMax && v + delta >= yMin; });
    if (!fits)
        return;
    for (auto& value : values)
        value += delta;
    OnValuesChanged.Fire(this);
    OnValuesReplaced.Fire(this);
}

void TLibLinia::ShiftUp(std::uint32_t k) { Shift(k * yStep); }

void TLibLinia::ShiftDown(std::uint32_t k) { Shift(-(k * yStep)); }

void TLibLinia::SortPoints()
{
    std::stable_sort(points.begin(), points.end(),
                     [](const TLibPunktNaLinii* a, const TLibPunktNaLinii* b) { return a->x < b->x; });
}

TLibPunktNaLinii* TLibLinia::GetPointAt(double x) const
{
    // Exact equality works here because SnapToLine sets an attached point's x with the same i *
    // xStep + xStart formula that GridX uses.
    const double gridX = GridX(XToIndex(x));
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&](const TLibPunktNaLinii* p) { return p->attached && p->x == gridX; });
    return found == points.end() ? nullptr : *found;
}

TLibPunktNaLinii* TLibLinia::GetPointLeftOf(double x)
{
    SortPoints();
    TLibPunktNaLinii* best = nullptr;
    for (auto* point : points)
        if (point->attached && point->x < x)
            best = point;
    return best;
}

TLibPunktNaLinii* TLibLinia::GetPointRightOf(double x)
{
    SortPoints();
    for (auto* point : points)
        if (point->attached && point->x > x)
            return point;
    return nullptr;
}

TLibPunktNaLinii* TLibLinia::GetNearestPoint(double x)
{
    if (auto* exact = GetPointAt(x))
        return exact;
    auto* l = GetPointLeftOf(x);
    auto* r = GetPointRightOf(x);
    if (!l || !r)
        return l ? l : r;
    return x - l->x < r->x - x ? l : r;
}

TLibPunktNaLinii* TLibLinia::AttachPointAt(double x)
{
    // SetX re-sorts the list, so walk a copy in the order it has now.
    const std::vector<TLibPunktNaLinii*> candidates = points;
    for (auto* point : candidates) {
        // When x is outside the grid or its cell is already taken, every SetX fails and nullptr is
        // returned.
        if (!point->attached && point->SetX(x)) {
            OnPointAttached.Fire(nullptr);
            return point;
        }
    }
    return nullptr;
}

void TLibLinia::InterpolateSegment(const TLibPunktNaLinii& a, const TLibPunktNaLinii& b)
{
    const std::int32_t i0 = XToIndex(a.x);
    const std::int32_t i1 = XToIndex(b.x);
    if (i0 == i1)
        return;
    double d = a.y;
    // Fills indices i0 to i1 inclusive: a at index 2 with y 10 and b at index 5 with y 16 give
    // step 2 and values 10, 12, 14, 16; the last value is reached by repeated adding, so it can
    // differ from b.y by rounding.
    const double step = (b.y - a.y) / (i1 - i0);
    for (std::int32_t i = i0; i <= i1; ++i) {
        ValueAt(i) = d;
        d += step;
    }
}

void TLibLinia::OnPointYChanged(TObject* sender)
{
    const auto* point = static_cast<TLibPunktNaLinii*>(sender);
    SortPoints();
    if (const auto* l = GetPointLeftOf(point->x))
        InterpolateSegment(*l, *point);
    if (const auto* r = GetPointRightOf(point->x))
        InterpolateSegment(*point, *r);
    OnValuesChanged.Fire(this);
}

// --------------------------------------------------------- TLibPunktNaLinii

TLibPunktNaLinii::TLibPunktNaLinii() = default;

TLibPunktNaLinii::~TLibPunktNaLinii()
{
    // Links its two neighbours to each other so the chain skips this point.
    JoinNeighbours();
    if (line)
        line->RemovePoint(this);
}

void TLibPunktNaLinii::SetLineSource(TLibLinia* curve)
{
    line = curve;
    xStart = curve->GetXStart();
    xEnd = curve->GetXEnd();
    xStep = curve->GetXStep();
    yStep = curve->GetYStep();
    curve->OnValuesReplaced.AddNotifyEvent(
        Guarded(this, alive, PointValuesReplaced, &TLibPunktNaLinii::OnLineValuesReplaced));
}

void TLibPunktNaLinii::JoinNeighbours()
{
    if (left)
        left->SetRightNeighbour(right);
    if (right)
        right->SetLeftNeighbour(left);
}

bool TLibPunktNaLinii::SetX(double newX)
{
    if (!line)
        throw std::runtime_error("Error! TLibPunktNaLinii. You didnt use SetLineSource()");
    if (newX < xStart || newX > xEnd)
        return false;
    // A taken cell refuses the move; if that cell is this point's own, OnChanged still fires.
    if (const auto* taken = line->GetPointAt(newX)) {
        if (taken == this)
            OnChanged.Fire(this);
        return false;
    }
    // Cleared first so the lookups below skip this point itself, and so JoinNeighbours unlinks it
    // from its old place.
    attached = false;
    JoinNeighbours();
    left = line->GetPointLeftOf(newX);
    right = line->GetPointRightOf(newX);
    if (left)
        left->SetRightNeighbour(this);
    if (right)
        right->SetLeftNeighbour(this);
    attached = true;
    // Must come after attached = true, because SnapToLine ignores detached points; it puts x on
    // the grid and reads y from the curve.
    SnapToLine(newX);
    OnAttached.Fire(nullptr);
    OnChanged.Fire(this);
    return true;
}

void TLibPunktNaLinii::SnapToLine(double newX)
{
    if (!OnCurve() || newX < xStart || newX > xEnd)
        return;
    const std::int32_t i = line->XToIndex(newX);
    x = i * xStep + xStart;
    y = line->GetValue(static_cast<std::uint32_t>(i));
}

void TLibPunktNaLinii::SetY(double newY)
{
    if (!OnCurve() || newY < line->GetYMin() || newY > line->GetYMax())
        return;
    // The middle of the yStep cell counted from 0.
    const double snapped = (std::floor(newY / yStep) + 0.5) * yStep;
    // yStep 2 and newY 5.3 give (2 + 0.5) × 2 = 5. AddPoint wires both events to the curve's
    // refill; unlike MoveUp, SetY fires no OnChanged.
    const bool rose = snapped > y;
    y = snapped;
    (rose ? OnYRose : OnYChanged).Fire(this);
}

void TLibPunktNaLinii::MoveUp(std::uint32_t k)
{
    if (!OnCurve())
        return;
    y = std::min(y + k * yStep, line->GetYMax());
    OnYChanged.Fire(this);
    OnChanged.Fire(this);
}

void TLibPunktNaLinii::MoveDown(std::uint32_t k)
{
    if (!OnCurve())
        return;
    y = std::max(y - k * yStep, line->GetYMin());
    OnYChanged.Fire(this);
    OnChanged.Fire(this);
}

void TLibPunktNaLinii::MoveLeft(std::uint32_t k)
{
    if (!OnCurve() || !left || !right)
        return;
    for (std::uint32_t i = 0; i < k; ++i)
        if (left->x < x - 1.5 * xStep)
            SnapToLine(x - xStep);
    // No y event fires, so the curve's own refill does not run; y is only read from the curve at
    // the new cell.
    OnMovedLeft.Fire(this);
    OnChanged.Fire(this);
}

void TLibPunktNaLinii::MoveRight(std::uint32_t k)
{
    if (!OnCurve() || !left || !right)
        return;
    for (std::uint32_t i = 0; i < k; ++i)
        if (right->x > x + 1.5 * xStep)
            SnapToLine(x + xStep);
    OnMovedRight.Fire(this);
    OnChanged.Fire(this);
}

void TLibPunktNaLinii::Detach()
{
    if (!left || !right)
        return;
    x = detachedX;
    y = detachedY;
    attached = false;
    JoinNeighbours();
    left = nullptr;
    right = nullptr;
    OnDetached.Fire(nullptr);
    OnChanged.Fire(this);
}

void TLibPunktNaLinii::SetDetachedPosition(double newX, double newY)
{
    detachedX = newX;
    detachedY = newY;
    if (!attached) {
        x = newX;
        y = newY;
    }
}

void TLibPunktNaLinii::OnLineValuesReplaced(TObject*)
{
    // Re-reads y at the current x, so the point follows SetValues and Shift.
    SnapToLine(x);
    OnChanged.Fire(this);
}

/*
 * Edits a correction curve through a TLibLinia and its anchor points and keeps both in step with
 * two controller parameters, one for the curve values and one for the anchor positions. Line and
 * anchor events restart one of two countdowns; when one runs out, by its timer or by Process
 * polling it, the curve or the anchors are written. Process also reloads whichever parameter the
 * controller reports changed and stops its countdown. x values are converted between controller
 * and shown units by the live parameter's units, and each change is drawn through the optional
 * view.
 */
#include "GuiKorekcjaKrzywej.h"

#include <QLocale>

#include "ControllerParameters.h"

#include <algorithm>

namespace zefo::maps {

namespace {

// One level per whole percent: the axis and the readout show whole percent,
// and the temperature curve is stored in whole percent.
constexpr std::int32_t kLevels = 101;
// With Shift held, the arrow keys move an anchor or shift the curve by 3 steps instead of 1.
constexpr std::uint32_t kCurveShiftSteps = 3;

} // namespace

TGuiKorekcjaKrzywej::TGuiKorekcjaKrzywej(const TCorrectionCurveShape& shape)
    : shape_(shape), line(std::make_unique<TLibLinia>())
{
    // Both countdowns use the one-second write delay.
    for (TImprovedVCLTimer* timer : {&curveTimer, &anchorTimer})
        timer->SetInterval(kWriteDelayMs);
    curveTimer.OnTimer = [this] { SendCurve(); };
    anchorTimer.OnTimer = [this] { SendAnchors(); };

    // The grid is first built in controller units; SetVirtualZefo rebuilds it in shown units once
    // a controller supplies them.
    line->SetResolutionX(shape_.gridPoints, shape_.firstX, shape_.lastX);
    line->SetResolutionY(kLevels, kMinimumY, kMaximumY);
    line->OnValuesChanged.Add(this, &TGuiKorekcjaKrzywej::RedrawCurve);
    line->OnValuesChanged.Add(this, &TGuiKorekcjaKrzywej::RestartCurveTimer);
    line->OnValuesChanged.Add(this, &TGuiKorekcjaKrzywej::RedrawPoints);
    line->OnPointAttached.Add(this, &TGuiKorekcjaKrzywej::RestartAnchorTimer);
    // Moving a point up or down changes the curve through the line, not the
    // anchor positions: its y events stay unsubscribed.
    for (int i = 0; i < shape_.movableAnchors + 2; ++i) {
        auto point = std::make_unique<TLibPunktNaLinii>();
        point->SetDetachedPosition(shape_.parkedX, 0.0);
        point->OnChanged.Add(this, &TGuiKorekcjaKrzywej::RedrawPoints);
        for (TNotifyEventList* moved : {&point->OnMovedLeft, &point->OnMovedRight, &point->OnAttached,
                                        &point->OnDetached})
            moved->Add(this, &TGuiKorekcjaKrzywej::RestartAnchorTimer);
        // The line gets a raw pointer; ownership stays in points.
        line->AddPoint(point.get());
        points.push_back(std::move(point));
    }
    // Building the line is no edit.
    curveTimer.SetEnabled(false);
    anchorTimer.SetEnabled(false);
}

TGuiKorekcjaKrzywej::~TGuiKorekcjaKrzywej() = default;

void TGuiKorekcjaKrzywej::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& newController)
{
    // Whether an edit was pending is read before the countdowns are stopped below, since it
    // decides which values are reloaded.
    const bool curveEdited = curveTimer.GetEnabled();
    const bool anchorsEdited = anchorTimer.GetEnabled();
    controller = newController;
    // Units come only from the live parameter; without one, shown and controller values are the
    // same number.
    liveParam = controller ? ScalarOf(*controller, shape_.liveNumber) : nullptr;
    hasUnits = liveParam != nullptr;
    if (hasUnits)
        units = liveParam->GetUnits();
    const double first = ToShown(shape_.firstX);
    const double last = ToShown(shape_.lastX);
    line->SetResolutionX(shape_.gridPoints, first, last);
    line->SetResolutionY(kLevels, kMinimumY, kMaximumY);
    xAxisMinimum = first;
    xAxisMaximum = last;
    if (view_)
        view_->ShowXRange(first, last);

    // When an optional curve is missing, the curve and anchor parameters stay null, so Process,
    // SendCurve and SendAnchors leave them alone.
    const bool curveAvailable = controller && (!shape_.optionalCurve || controller->HasParameter(shape_.curveNumber));
    curveParam = curveAvailable ? ScalarOf(*controller, shape_.curveNumber) : nullptr;
    anchorParam = curveAvailable ? ScalarOf(*controller, shape_.anchorNumber) : nullptr;
    // The end anchors move to the new axis ends.
    points[0]->SetX(first);
    points[1]->SetX(last);
    // An edit still counting down was made for the controller before: it is
    // not written into this one, and what it changed shows this one's values.
    curveTimer.SetEnabled(false);
    anchorTimer.SetEnabled(false);
    // Only a pending edit is undone by reloading; otherwise the line keeps its values until
    // Process sees the parameters change.
    if (curveEdited && curveParam)
        LoadCurve();
    if (anchorsEdited && anchorParam)
        LoadAnchors();
    RedrawCurve();
    RedrawPoints();
}

void TGuiKorekcjaKrzywej::Process()
{
    // Polling first lets a countdown that has come due write before this pass reads the
    // controller's reports.
    curveTimer.Poll();
    anchorTimer.Poll();
    if (curveParam && curveParam->IsChanged())
        LoadCurve();
    if (anchorParam && anchorParam->IsChanged())
        LoadAnchors();
    if (liveParam && liveParam->IsChanged())
        RedrawIndicator();
}

void TGuiKorekcjaKrzywej::LoadCurve()
{
    // One value per grid point, read from entries 0 to GetCount() - 1 of the parameter.
    std::vector<double> values(static_cast<std::size_t>(line->GetCount()));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = curveParam->GetValueAt(static_cast<unsigned>(i));
    line->SetValues(values);
    // What was just read is not written back.
    curveTimer.SetEnabled(false);
}

void TGuiKorekcjaKrzywej::LoadAnchors()
{
    for (int k = 0; k < shape_.movableAnchors; ++k) {
        const double value = anchorParam->GetValueAt(static_cast<unsigned>(k));
        TLibPunktNaLinii& point = *points[static_cast<std::size_t>(k + 2)];
        // With the temperature shape an entry of 20 places the anchor at the shown form of 20,
        // while -128 detaches it; the selection is dropped first if it was that anchor.
        if (value > shape_.noPointValue) {
            point.SetX(ToShown(value));
        } else {
            if (&point == activePoint)
                activePoint = nullptr;
            point.Detach();
        }
    }
    // Positions just read are not sent back.
    anchorTimer.SetEnabled(false);
}

void TGuiKorekcjaKrzywej::SendCurve()
{
    // Stopped first, so a burst of edits is written once even when there is no parameter.
    curveTimer.SetEnabled(false);
    if (!curveParam)
        return;
    // Writes only as many values as both the line and the parameter hold.
    const int count = std::min(line->GetCount(), curveParam->GetValueCount());
    for (int i = 0; i < count; ++i)
        curveParam->SetValueAt(static_cast<unsigned>(i), line->GetValue(static_cast<std::uint32_t>(i)));
}

void TGuiKorekcjaKrzywej::SendAnchors()
{
    anchorTimer.SetEnabled(false);
    if (!anchorParam)
        return;
    for (int k = 0; k < shape_.movableAnchors; ++k) {
        const TLibPunktNaLinii& point = *points[static_cast<std::size_t>(k + 2)];
        // A detached anchor is written as noPointValue, the value LoadAnchors reads as no point.
        anchorParam->SetValueAt(static_cast<unsigned>(k),
                                point.IsAttached() ? ToController(point.GetX()) : shape_.noPointValue);
    }
}

void TGuiKorekcjaKrzywej::RestartCurveTimer() { RestartCountdown(curveTimer); }

void TGuiKorekcjaKrzywej::RestartAnchorTimer() { RestartCountdown(anchorTimer); }

void TGuiKorekcjaKrzywej::RedrawCurve()
{
    if (!view_)
        return;
    std::vector<double> xs;
    std::vector<double> ys;
    for (std::int32_t i = 0; i < line->GetCount(); ++i) {
        xs.push_back(line->IndexToX(static_cast<std::uint32_t>(i)));
        ys.push_back(line->GetValue(static_cast<std::uint32_t>(i)));
    }
    view_->ShowCurve(xs, ys);
}

void TGuiKorekcjaKrzywej::RedrawPoints()
{
    if (view_) {
        std::vector<double> xs;
        std::vector<double> ys;
        for (const auto& point : points) {
            // Detached anchors go to kOffChart on both axes, outside the chart's ranges.
            xs.push_back(point->IsAttached() ? point->GetX() : kOffChart);
            ys.push_back(point->IsAttached() ? point->GetY() : kOffChart);
        }
        view_->ShowAnchors(xs, ys);
        if (activePoint) {
            view_->ShowActiveAnchor(activePoint->GetX(), activePoint->GetY());
            // x is shown with the locale's decimal sign and readoutDecimals places, y always as a
            // whole number.
            view_->ShowReadout(QLocale().toString(activePoint->GetX(), 'f', shape_.readoutDecimals),
                               QString::number(activePoint->GetY(), 'f', 0));
        } else {
            view_->ShowActiveAnchor(kOffChart, kOffChart);
        }
    }
    // The indicator is redrawn along with the anchors, even when there is no view.
    RedrawIndicator();
}

void TGuiKorekcjaKrzywej::RedrawIndicator()
{
    if (!view_)
        return;
    // With no live parameter the indicator stands at the axis minimum.
    const double t = liveParam ? ToShown(liveParam->GetValue()) : xAxisMinimum;
    // For a live 110 on a -30 to 95 axis, the line is drawn at 95 while the mark takes the curve's
    // value interpolated at 110.
    const double tx = std::clamp(t, xAxisMinimum, xAxisMaximum);
    // The mark follows the curve beyond its ends; the line stays on the axis.
    view_->ShowIndicator(tx, line->Interpolate(t), tx);
}

void TGuiKorekcjaKrzywej::Select(TLibPunktNaLinii* point)
{
    activePoint = point;
    RedrawPoints();
}

void TGuiKorekcjaKrzywej::AttachNearest(double x)
{
    // Clamping keeps the index on the grid, so a click beyond an end attaches the anchor at that
    // end's grid x.
    const std::int32_t index = std::clamp(line->XToIndex(x), 0, line->GetCount() - 1);
    Select(line->AttachPointAt(line->IndexToX(static_cast<std::uint32_t>(index))));
}

void TGuiKorekcjaKrzywej::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const std::uint32_t n = modifiers.testFlag(Qt::ShiftModifier) ? kCurveShiftSteps : 1;
    TLibPunktNaLinii* const active = activePoint;
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (key == Qt::Key_Left)
            Select(active ? line->GetPointLeftOf(active->GetX()) : line->GetPointAt(line->GetXEnd()));
        else if (key == Qt::Key_Right)
            Select(active ? line->GetPointRightOf(active->GetX()) : line->GetPointAt(line->GetXStart()));
        // Any other key with Ctrl does nothing.
        return;
    }
    if (!active) {
        // With no anchor selected, Up and Down shift the whole curve.
        if (key == Qt::Key_Up)
            line->ShiftUp(n);
        else if (key == Qt::Key_Down)
            line->ShiftDown(n);
        return;
    }
    switch (key) {
    case Qt::Key_Insert:
        // The new anchor comes insertSteps grid steps right of the selected one (4 for pressure, 1
        // for temperature) and becomes the selection.
        Select(line->AttachPointAt(active->GetX() + shape_.insertSteps * line->GetXStep()));
        break;
    case Qt::Key_Delete: {
        // The next anchor is looked up before Detach, while the active one is still on the line,
        // and the selection moves to it.
        TLibPunktNaLinii* const next = line->GetPointRightOf(active->GetX());
        Select(next);
        active->Detach();
        break;
    }
    case Qt::Key_Left:
        active->MoveLeft(n);
        break;
    case Qt::Key_Right:
        active->MoveRight(n);
        break;
    case Qt::Key_Up:
        active->MoveUp(n);
        break;
    case Qt::Key_Down:
        active->MoveDown(n);
        break;
    default:
        break;
    }
}

void TGuiKorekcjaKrzywej::OnClickBackground(Qt::MouseButton button, double x)
{
    if (button == Qt::LeftButton)
        Select(nullptr);
    else if (button == Qt::RightButton)
        AttachNearest(x);
}

void TGuiKorekcjaKrzywej::OnClickAnchors(Qt::MouseButton button, double anchorX, double clickedX)
{
    // The clicked anchor is selected first; a right click then attaches an anchor at the clicked
    // x.
    Select(line->GetPointAt(anchorX));
    // A right click places a new anchor; on an anchor that place is taken.
    if (button == Qt::RightButton)
        AttachNearest(clickedX);
}

void TGuiKorekcjaKrzywej::OnClickOtherSeries(Qt::MouseButton button, double clickedX)
{
    // Only the right button acts there, placing an anchor as on the background.
    if (button == Qt::RightButton)
        AttachNearest(clickedX);
}

double TGuiKorekcjaKrzywej::ToShown(double controllerValue)
{
    return hasUnits ? units.convertToGuiUserValue(controllerValue) : controllerValue;
}

double TGuiKorekcjaKrzywej::ToController(double shownValue) const
{
    return hasUnits ? units.convertFromGuiUserValue(shownValue) : shownValue;
}

} // namespace zefo::maps

using zefo::maps::TCorrectionCurveShape;

const TCorrectionCurveShape TGuiKorekcjaOdTemperatury::kShape = {
    .curveNumber = 1211,
    .anchorNumber = 1215,
    .liveNumber = 1111,
    .gridPoints = 26,
    .firstX = -30.0,
    .lastX = 95.0,
    .movableAnchors = 5,
    .noPointValue = -128.0,
    .parkedX = -128.0,
    .insertSteps = 1,
    .readoutDecimals = 0,
    .optionalCurve = false,
};

// With optionalCurve set, a controller without parameter curveNumber leaves this editor loading
// and writing nothing.
const TCorrectionCurveShape TGuiKorekcjaOdCisnienia::kShape = {
    .curveNumber = 1216,
    .anchorNumber = 1217,
    .liveNumber = 1050,
    .gridPoints = 126,
    .firstX = 0.5,
    .lastX = 3.0,
    .movableAnchors = 10,
    .noPointValue = 0.0,
    .parkedX = -100.0,
    .insertSteps = 4,
    .readoutDecimals = 2,
    .optionalCurve = true,
};

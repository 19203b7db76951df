#include "WheelWithFocus.h"

#include <QAbstractSlider>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace {

// The angle of one notch of a common mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

class WheelGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* const control = static_cast<QWidget*>(watched);
        if (!control->hasFocus()) {
            // Ignored, the wheel goes on to the control's parents.
            event->ignore();
            return true;
        }
        if (auto* const slider = qobject_cast<QAbstractSlider*>(control))
            return StepAsArrowKeys(*slider, *static_cast<QWheelEvent*>(event));
        return false;
    }

private:
    // A slider's own wheel moves it by the desktop's scroll lines per notch
    // (three by default); its arrow keys move it one step. A notch here moves
    // it as one arrow key does, in the direction of the up arrow for a notch
    // away from the fitter. A fine-grained wheel adds up to whole notches.
    bool StepAsArrowKeys(QAbstractSlider& slider, QWheelEvent& wheel)
    {
        const QPoint angle = wheel.angleDelta();
        // A wheel turned to the right reports a negative angle.
        int delta = angle.y() != 0 ? angle.y() : -angle.x();
        if (wheel.inverted())
            delta = -delta;
        if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0))
            pending_ = 0;
        pending_ += delta;
        const int notches = pending_ / kNotch;
        pending_ -= notches * kNotch;
        const bool up = (notches > 0) != slider.invertedControls();
        for (int step = 0; step < std::abs(notches); ++step)
            slider.triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        wheel.accept();
        return true;
    }

    int pending_ = 0;
};

} // namespace

void zefo::controls::TakeWheelOnlyWithFocus(QWidget& control)
{
    if (control.focusPolicy() == Qt::WheelFocus)
        control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new WheelGate(&control));
}

#include "WheelWithFocus.h"

#include <QEvent>
#include <QWidget>

namespace {

class UnfocusedWheelPasser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        // Ignored, the wheel goes on to the control's parents.
        event->ignore();
        return true;
    }
};

} // namespace

void zefo::controls::TakeWheelOnlyWithFocus(QWidget& control)
{
    if (control.focusPolicy() == Qt::WheelFocus)
        control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new UnfocusedWheelPasser(&control));
}

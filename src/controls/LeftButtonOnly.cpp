/*
 * Installs a filter that swallows presses, releases and double clicks of every mouse button but
 * the left. Every other event passes on.
 */
#include "LeftButtonOnly.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMouseEvent>
#include <QWidget>

namespace {

const QString kGateName = QStringLiteral("zefo_left_button_gate");

class LeftButtonGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                event->accept();
                return true;
            }
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void zefo::controls::TakeLeftButtonOnly(QWidget& control)
{
    // An item view takes the mouse through its viewport.
    auto* const scrolled = qobject_cast<QAbstractScrollArea*>(&control);
    // A scroll area receives its mouse events on the viewport, not on the frame, so the filter
    // goes there.
    QWidget& pressed = scrolled ? *scrolled->viewport() : control;
    // The named child marks a widget as already gated, so calling again installs no second filter.
    if (pressed.findChild<QObject*>(kGateName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* const gate = new LeftButtonGate(&pressed);
    gate->setObjectName(kGateName);
    pressed.installEventFilter(gate);
}

void zefo::controls::TakeLeftButtonOnlyInList(QComboBox& box)
{
    // Asking for the view makes Qt build the list now if it has not yet.
    TakeLeftButtonOnly(*box.view());
}

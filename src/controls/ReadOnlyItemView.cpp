#include "ReadOnlyItemView.h"

#include "LeftButtonOnly.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Qt's selection takes a picked row off again for a Ctrl+click on it or for
// Ctrl+Space, and adds a row to it for a Ctrl+click elsewhere, so that a grid
// could be left with no row or with several. A Ctrl+click here is a plain
// click, and Ctrl+Space does nothing.
class CtrlKeepsPick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto& mouse = *static_cast<QMouseEvent*>(event);
            return mouse.modifiers().testFlag(Qt::ControlModifier) && SendWithoutCtrl(*watched, mouse);
        }
        case QEvent::KeyPress:
            if (!IsCtrlSpace(*static_cast<QKeyEvent*>(event)))
                return false;
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    static bool SendWithoutCtrl(QObject& target, QMouseEvent& withCtrl)
    {
        QMouseEvent plain(withCtrl.type(), withCtrl.position(), withCtrl.scenePosition(), withCtrl.globalPosition(),
                          withCtrl.button(), withCtrl.buttons(), withCtrl.modifiers() & ~Qt::ControlModifier,
                          withCtrl.pointingDevice());
        QApplication::sendEvent(&target, &plain);
        withCtrl.setAccepted(plain.isAccepted());
        return true;
    }

    static bool IsCtrlSpace(const QKeyEvent& key)
    {
        return key.key() == Qt::Key_Space && key.modifiers().testFlag(Qt::ControlModifier);
    }
};

} // namespace

void zefo::controls::MakeReadOnlyItemView(QAbstractItemView& view)
{
    TakeLeftButtonOnly(view);
    view.setTabKeyNavigation(false);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.viewport()->installEventFilter(new CtrlKeepsPick(view.viewport()));
    view.installEventFilter(new CtrlKeepsPick(&view));
}

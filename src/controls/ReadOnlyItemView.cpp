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

// Qt takes the pick off for a press on the blank area beside or below the
// rows, and for a drag from there, while the current row stays where it was:
// the view would show no row picked while it still stands on one, and the
// fitter's choice would look undone. Such a press, and what the pointer does
// until the button is let go, do not reach the view; the window still gives
// it the focus.
class BlankAreaKeepsPick : public QObject {
public:
    explicit BlankAreaKeepsPick(QAbstractItemView& view) : QObject(view.viewport()), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto& mouse = *static_cast<QMouseEvent*>(event);
            if (mouse.button() != Qt::LeftButton || view_.indexAt(mouse.position().toPoint()).isValid())
                return false;
            pressedOnBlank_ = true;
            return Swallow(*event);
        }
        case QEvent::MouseMove:
            return pressedOnBlank_ && Swallow(*event);
        case QEvent::MouseButtonRelease:
            if (!pressedOnBlank_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            pressedOnBlank_ = false;
            return Swallow(*event);
        default:
            return false;
        }
    }

private:
    static bool Swallow(QEvent& event)
    {
        event.accept();
        return true;
    }

    QAbstractItemView& view_;
    bool pressedOnBlank_ = false;
};

} // namespace

void zefo::controls::MakeReadOnlyItemView(QAbstractItemView& view)
{
    TakeLeftButtonOnly(view);
    view.setTabKeyNavigation(false);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.viewport()->installEventFilter(new CtrlKeepsPick(view.viewport()));
    view.installEventFilter(new CtrlKeepsPick(&view));
    view.viewport()->installEventFilter(new BlankAreaKeepsPick(view));
}

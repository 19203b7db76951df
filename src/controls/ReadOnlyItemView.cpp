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
            auto* const click = static_cast<QMouseEvent*>(event);
            if (!click->modifiers().testFlag(Qt::ControlModifier))
                return false;
            QMouseEvent plain(click->type(), click->position(), click->scenePosition(), click->globalPosition(),
                              click->button(), click->buttons(), click->modifiers() & ~Qt::ControlModifier,
                              click->pointingDevice());
            QApplication::sendEvent(watched, &plain);
            event->setAccepted(plain.isAccepted());
            return true;
        }
        case QEvent::KeyPress: {
            const auto* const key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space || !key->modifiers().testFlag(Qt::ControlModifier))
                return false;
            event->accept();
            return true;
        }
        default:
            return false;
        }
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

#include "OpeningFocus.h"

#include "KeysAct.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

using zefo::controls::KeysAct;

// Whether Tab would give the control the keys in the window as it opens.
bool TakesKeysByTab(const QWidget& control, const QWidget& window)
{
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control.focusProxy()
        && control.isVisibleTo(&window) && control.isEnabled();
}

class KeysWhereNoKeyActs : public QObject {
public:
    explicit KeysWhereNoKeyActs(QWidget& window) : QObject(&window), window_(window) {}

protected:
    // The window is shown, then made the active window, which hands out the
    // keys just after it has told the window: they are placed then, once
    // for each opening, so that a window the fitter comes back to keeps the
    // control he gave them to.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Show)
            opening_ = true;
        else if (event->type() == QEvent::WindowActivate && opening_) {
            opening_ = false;
            if (!IsKeptControl(window_.focusWidget()))
                FirstControlWhereNoKeyActs().setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

private:
    bool IsKeptControl(const QWidget* holder) const
    {
        return holder && holder != &window_ && !KeysAct(*holder) && TakesKeysByTab(*holder, window_);
    }

    QWidget& FirstControlWhereNoKeyActs() const
    {
        for (QWidget* next = window_.nextInFocusChain(); next && next != &window_; next = next->nextInFocusChain())
            if (window_.isAncestorOf(next) && !KeysAct(*next) && TakesKeysByTab(*next, window_))
                return *next;
        return window_;
    }

    QWidget& window_;
    bool opening_ = false;
};

} // namespace

void zefo::controls::OpenWithTheKeysWhereNoKeyActs(QWidget& window)
{
    window.installEventFilter(new KeysWhereNoKeyActs(window));
}

void zefo::controls::ShowLeavingTheKeysWhereTheyAre(QWidget& window)
{
    if (window.isVisible())
        return;
    const QPointer<QWidget> active = QApplication::activeWindow();
    const bool withoutActivating = window.testAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
    // Some window systems make every window they show the active one.
    if (active && active != &window && active->isVisible())
        active->activateWindow();
}

/*
 * Installs key filters on a dialog. One turns Return and Enter into a click on a given default
 * button; the other swallows Escape. Each filter is a child of the dialog and dies with it.
 */
#include "DialogEnterKey.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

class EnterToDefaultButton : public QObject {
public:
    EnterToDefaultButton(QDialog& dialog, QPushButton* defaultButton)
        : QObject(&dialog), defaultButton_(defaultButton)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A missing, hidden or disabled button still has the key swallowed without a click, so
        // Enter never reaches the dialog's own handling.
        if (defaultButton_ && defaultButton_->isVisible() && defaultButton_->isEnabled())
            defaultButton_->click();
        event->accept();
        return true;
    }

private:
    // Turns null if the button is destroyed before the dialog.
    QPointer<QPushButton> defaultButton_;
};

class EscapeKeepsOpen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void zefo::controls::LeaveEnterToDefaultButton(QDialog& dialog, QPushButton* defaultButton)
{
    dialog.installEventFilter(new EnterToDefaultButton(dialog, defaultButton));
}

void zefo::controls::KeepOpenOnEscape(QDialog& dialog)
{
    dialog.installEventFilter(new EscapeKeepsOpen(&dialog));
}

/*
 * Forwards key presses to the optional OnKeyDown handler and focus gains and losses to OnEnter and
 * OnExit. Owners call TakeFocus to send keyboard input here and HoldsTheKeys to ask whether it
 * still has it.
 */
#include "MapKeyCatcher.h"

#include <QKeyEvent>

TMapKeyCatcher::TMapKeyCatcher(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(1, 1);
}

bool TMapKeyCatcher::TakeFocus()
{
    if (!isEnabled() || !isVisible() || !window()->isEnabled())
        return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool TMapKeyCatcher::HoldsTheKeys() const
{
    return window()->focusWidget() == this && isEnabled() && isVisible();
}

void TMapKeyCatcher::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown)
        OnKeyDown(event->key(), event->modifiers());
    // The key is accepted even with no handler set, so Qt does not pass it on to the parent
    // widget.
    event->accept();
}

void TMapKeyCatcher::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (OnEnter)
        OnEnter();
}

void TMapKeyCatcher::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (OnExit)
        OnExit();
}

bool TMapKeyCatcher::focusNextPrevChild(bool next)
{
    if (!isEnabled())
        return false;
    return QWidget::focusNextPrevChild(next);
}

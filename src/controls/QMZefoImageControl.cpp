/*
 * Turns a left press followed by a left release inside the label into one call of the virtual
 * Clicked, made after the label has handled the release.
 */
#include "QMZefoImageControl.h"

#include <QMouseEvent>

TQMZefoImageControl::TQMZefoImageControl(QWidget* parent)
    : QLabel(parent), TQMZefoScalarControl(static_cast<QWidget&>(*this))
{
}

void TQMZefoImageControl::Initialize() { BindAndTranslateHint(); }

void TQMZefoImageControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TQMZefoImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the label, or one after a press of another button, is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Clicked();
}

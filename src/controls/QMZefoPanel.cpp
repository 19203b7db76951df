/*
 * A raised panel whose presence lookup uses its own parameter number and whose caption is painted
 * centred over the frame. Setting the number re-runs the presence check.
 */
#include "QMZefoPanel.h"

#include <QPainter>

TQMZefoPanel::TQMZefoPanel(QWidget* parent)
    : QFrame(parent), TQMZefoPresenceControl(static_cast<QWidget&>(*this), static_cast<QObject&>(*this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TQMZefoPanel::SetParameterNumber(std::int32_t number)
{
    if (number < 0)
        return;
    number_ = number;
    Initialize();
}

void TQMZefoPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    // Schedules a repaint so paintEvent draws the new caption.
    update();
}

void TQMZefoPanel::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first so the caption lies over it; an empty caption adds nothing.
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

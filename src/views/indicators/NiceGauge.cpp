/*
 * A bar gauge. Each setter stores its value and schedules a repaint. paintEvent fills the
 * background, then a bar whose width is PercentDone's share of the widget width, and writes the
 * percentage on top. A left-button release inside the widget calls OnClick if it is set.
 */
#include "NiceGauge.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TNiceGauge::TNiceGauge(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(18);
}

void TNiceGauge::SetProgress(int progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    update();
}

void TNiceGauge::SetRange(int minValue, int maxValue)
{
    minValue_ = minValue;
    // The maximum is never below the minimum. For example, SetRange(5, 2) gives 5..5, and
    // PercentDone then returns 0.
    maxValue_ = std::max(minValue, maxValue);
    update();
}

void TNiceGauge::SetForeColor(zefo::TColor colour)
{
    foreColor_ = colour;
    update();
}

void TNiceGauge::SetBackColor(zefo::TColor colour)
{
    backColor_ = colour;
    update();
}

int TNiceGauge::PercentDone() const
{
    if (maxValue_ == minValue_)
        return 0;
    // Clamping keeps the result within 0..100, and 64-bit arithmetic keeps wide ranges from
    // overflowing. For example, progress 150 in 0..200 gives 150*100/200 = 75.
    const long long done = std::clamp(progress_, minValue_, maxValue_) - minValue_;
    return static_cast<int>(done * 100 / (static_cast<long long>(maxValue_) - minValue_));
}

QSize TNiceGauge::sizeHint() const { return {100, 22}; }

void TNiceGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, zefo::ToQColor(backColor_));
    // For example, a width of 200 at 75 percent gives a bar 150 pixels wide.
    const int filled = area.width() * PercentDone() / 100;
    const QColor fore = zefo::ToQColor(foreColor_);
    painter.fillRect(QRect(area.left(), area.top(), filled, area.height()), fore);

    // The text takes the opposite colour over the bar so it stays readable.
    const QString text = QStringLiteral("%1%").arg(PercentDone());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignCenter, text);
    // The second pass is clipped to the bar, so only the text over the bar is redrawn, in black or
    // white against the bar's lightness.
    painter.setClipRect(QRect(area.left(), area.top(), filled, area.height()));
    painter.setPen(fore.lightness() > 128 ? Qt::black : Qt::white);
    painter.drawText(area, Qt::AlignCenter, text);
}

void TNiceGauge::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the gauge and released outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
    QWidget::mouseReleaseEvent(event);
}

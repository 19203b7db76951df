/*
 * Draws one key mark. The widget starts hidden, kGrid pixels square, and on each paint the painter
 * is scaled so a picture drawn in grid units fills the widget whatever its current size.
 */
#include "KeyMark.h"

#include "MapChart.h"
#include "TColor.h"

#include <QPainter>
#include <QPen>

#include <utility>

namespace {

constexpr int kLineWidth = 4;

} // namespace

TKeyMark::TKeyMark(TMapChart& chart, const QString& name, std::function<void(QPainter&)> picture)
    : QWidget(&chart), chart_(chart), picture_(std::move(picture))
{
    setObjectName(name);
    resize(kGrid, kGrid);
    hide();
}

void TKeyMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / static_cast<double>(kGrid), height() / static_cast<double>(kGrid));
    painter.setPen(QPen(zefo::ToQColor(chart_.KeyMarksColor), kLineWidth));
    picture_(painter);
}

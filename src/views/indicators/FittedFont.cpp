#include "FittedFont.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace zefo::indicators {

namespace {

constexpr qreal kStep = 0.5;

} // namespace

void FittedFont::Fit(QLabel& label, qreal smallestPointSize)
{
    label.installEventFilter(new FittedFont(label, smallestPointSize));
}

FittedFont::FittedFont(QLabel& label, qreal smallestPointSize)
    : QObject(&label), label_(label), designed_(label.font()), smallest_(smallestPointSize)
{
}

QFont FittedFont::FontFor(const QString& text, int width) const
{
    QFont font = designed_;
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() - kStep >= smallest_)
        font.setPointSizeF(font.pointSizeF() - kStep);
    return font;
}

void FittedFont::Apply()
{
    const int width = label_.contentsRect().width() - 2 * label_.margin() - 2 * std::max(label_.indent(), 0);
    if (width <= 0)
        return;
    const QFont font = FontFor(label_.text(), width);
    if (font != label_.font())
        label_.setFont(font);
}

// A new text reaches the label without an event of its own, so the font is
// fitted before every paint as well as on every resize; a fitted font paints
// again at once.
bool FittedFont::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &label_ && (event->type() == QEvent::Resize || event->type() == QEvent::Paint))
        Apply();
    return QObject::eventFilter(watched, event);
}

} // namespace zefo::indicators

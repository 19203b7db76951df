/*
 * Shows the application's tool tips as plain text wrapped to a width. That width is the smaller of
 * a caller's limit and the width of a fixed sample string in the hint font. WrapHint breaks each
 * newline-separated paragraph into the lines a word-wrapping text layout produces at that width.
 * The event filter intercepts tool tip events on widgets and shows the wrapped text. While hints
 * are off it swallows those events.
 */
#include "MyHintWindow.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The width is capped by the sample text. With maxWidth set to the int maximum, as the event
// filter passes it, the result is the sample's advance in that font.
int WrapWidth(int maxWidth, const QFont& font)
{
    return std::min(maxWidth, QFontMetrics(font).horizontalAdvance(QLatin1String(TMyHintWindow::WidthSample)));
}

} // namespace

TMyHintWindow::TMyHintWindow(QObject* owner) : QObject(owner) {}

TMyHintWindow::~TMyHintWindow() = default;

QRect TMyHintWindow::CalcHintRect(int maxWidth, const QString& hint, const QFont& font)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, WrapWidth(maxWidth, font), 0), Qt::TextWordWrap, hint);
}

QString TMyHintWindow::WrapHint(int maxWidth, const QString& hint, const QFont& font)
{
    const int width = WrapWidth(maxWidth, font);
    QStringList lines;
    for (const QString& paragraph : hint.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph);
        layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each wrapped line is cut from the paragraph and trimmed, which drops the space at
            // the break.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        // An empty paragraph yields no layout line. The empty entry keeps the blank line in the
        // joined text.
        if (!any)
            lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

bool TMyHintWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // With hints off the event is accepted and consumed, so no tool tip appears.
    if (!showHint_) {
        event->accept();
        return true;
    }
    const QString hint = widget->toolTip();
    // Empty and rich-text tips fall through to Qt's own handling, because wrapping would break
    // their markup.
    if (hint.isEmpty() || Qt::mightBeRichText(hint))
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), WrapHint(std::numeric_limits<int>::max(), hint, QToolTip::font()), widget, QRect(),
                       HintHidePauseMs);
    return true;
}

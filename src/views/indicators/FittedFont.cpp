/*
 * Shrinks the font of a label, button or tab bar until its caption fits the width it has, and
 * brings back the widget's own font when room returns. Each Fit creates a fitter as a child of the
 * widget and installs it as an event filter. On resize or paint, Apply measures the room, and
 * FontFor or FontForTabs steps down from the stored own font with Smaller until the text fits or
 * AtSmallest stops it. SetFont and OwnFont find the fitter among the widget's children.
 */
#include "FittedFont.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace zefo::indicators {

namespace {

constexpr qreal kPointStep = 0.5;
constexpr qreal kPointsPerInch = 72.0;

// A caption as drawn: the accelerator marks are not shown.
QString WithoutMnemonics(QString text)
{
    // An escaped '&&' is parked as a placeholder before the single marks are removed, so "Save &&
    // &Quit" becomes "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

bool Sideways(const QTabBar& bar)
{
    const QTabBar::Shape shape = bar.shape();
    return shape == QTabBar::RoundedEast || shape == QTabBar::RoundedWest || shape == QTabBar::TriangularEast
        || shape == QTabBar::TriangularWest;
}

// A caption may hold several lines; its width is that of its widest line.
int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The length a bar's tabs may take: its tab widget's side less the corner
// widgets there, or its parent's side.
int TabRoom(const QTabBar& bar)
{
    const bool sideways = Sideways(bar);
    const QWidget* const parent = bar.parentWidget();
    if (!parent)
        return 0;
    // A bar on the east or west side lays its tabs along the height, so the parent's height is the
    // room there.
    int room = sideways ? parent->contentsRect().height() : parent->contentsRect().width();
    if (const auto* tabs = qobject_cast<const QTabWidget*>(parent)) {
        for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            if (const QWidget* widget = tabs->cornerWidget(corner); widget && widget->isVisibleTo(tabs)) {
                const QSize size = widget->sizeHint().expandedTo(widget->minimumSize());
                room -= sideways ? size.height() : size.width();
            }
        }
    }
    return room;
}

} // namespace

void FittedFont::Fit(QLabel& label, qreal smallestPointSize)
{
    label.installEventFilter(new FittedFont(label, smallestPointSize));
}

void FittedFont::Fit(QAbstractButton& button, qreal smallestPointSize)
{
    button.installEventFilter(new FittedFont(button, smallestPointSize));
}

FittedFont::FittedFont(QWidget& widget, qreal smallestPointSize)
    : QObject(&widget), widget_(widget), own_(widget.font()), smallest_(smallestPointSize)
{
}

void FittedFont::Fit(QTabBar& bar, qreal smallestPointSize)
{
    auto* fitter = new FittedFont(bar, smallestPointSize);
    bar.installEventFilter(fitter);
    // The parent is watched too, so a resize of the parent refits the tabs.
    if (bar.parentWidget())
        bar.parentWidget()->installEventFilter(fitter);
}

FittedFont* FittedFont::Of(const QWidget& widget)
{
    for (QObject* const child : widget.children())
        if (auto* const fitter = dynamic_cast<FittedFont*>(child))
            return fitter;
    return nullptr;
}

void FittedFont::SetFont(QWidget& widget, const QFont& font)
{
    // Storing the font as own_ makes the next fit start from it rather than from the font the
    // widget had at Fit.
    if (FittedFont* const fitter = Of(widget))
        fitter->own_ = font;
    widget.setFont(font);
}

QFont FittedFont::OwnFont(const QWidget& widget)
{
    const FittedFont* const fitter = Of(widget);
    return fitter ? fitter->own_ : widget.font();
}

// One step smaller: half a point, or a pixel for a font sized in pixels.
QFont FittedFont::Smaller(QFont font) const
{
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() - 1);
    else
        font.setPointSizeF(font.pointSizeF() - kPointStep);
    return font;
}

bool FittedFont::AtSmallest(const QFont& font) const
{
    // The smallest point size is converted to pixels at the widget's logical DPI and rounded up.
    // For example, 6 points at 96 DPI is 8 pixels, so a 9-pixel font may step to 8, and an 8-pixel
    // font stops.
    if (font.pixelSize() > 0)
        return font.pixelSize() - 1 < static_cast<int>(std::ceil(smallest_ * widget_.logicalDpiY() / kPointsPerInch));
    return font.pointSizeF() - kPointStep < smallest_;
}

QFont FittedFont::FontFor(const QString& text, int width) const
{
    QFont font = own_;
    // Every fit starts from the own font, so a widened widget regains the larger size. Once the
    // smallest size is reached, the text may still be wider than the room.
    while (QFontMetrics(font).horizontalAdvance(text) > width && !AtSmallest(font))
        font = Smaller(font);
    return font;
}

// Each tab takes its text's length plus the style's frame and padding,
// which do not follow the font: what a tab has beyond its text now, it
// keeps at every size.
QFont FittedFont::FontForTabs(const QTabBar& bar) const
{
    const bool sideways = Sideways(bar);
    const QFontMetrics present(bar.font());
    int padding = 0;
    QStringList texts;
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i))
            continue;
        const QString text = WithoutMnemonics(bar.tabText(i));
        const QRect rect = bar.tabRect(i);
        // Padding is measured at the present font and kept fixed. For example, a tab 80 wide with
        // text 60 wide adds 20, which stays reserved whatever size the text takes.
        padding += (sideways ? rect.height() : rect.width()) - WidestLine(present, text);
        texts.append(text);
    }
    const int room = TabRoom(bar) - padding;
    const auto needed = [&texts](const QFont& font) {
        const QFontMetrics metrics(font);
        int sum = 0;
        for (const QString& text : texts)
            sum += WidestLine(metrics, text);
        return sum;
    };
    QFont font = own_;
    while (needed(font) > room && !AtSmallest(font))
        font = Smaller(font);
    return font;
}

QString FittedFont::Text() const
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget_))
        return label->buddy() ? WithoutMnemonics(label->text()) : label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget_))
        return WithoutMnemonics(button->text());
    return {};
}

int FittedFont::Room() const
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget_))
        return label->contentsRect().width() - 2 * label->margin() - 2 * std::max(label->indent(), 0);
    const auto* button = qobject_cast<const QAbstractButton*>(&widget_);
    if (!button)
        return 0;
    int room = button->contentsRect().width();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        // For a push button, the style's contents rectangle replaces the plain contents rectangle,
        // leaving out the bevel the style draws.
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
    }
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

void FittedFont::Apply()
{
    if (const auto* bar = qobject_cast<const QTabBar*>(&widget_)) {
        if (TabRoom(*bar) <= 0 || bar->count() == 0)
            return;
        const QFont font = FontForTabs(*bar);
        if (font != widget_.font())
            widget_.setFont(font);
        return;
    }
    const int width = Room();
    if (width <= 0)
        return;
    const QFont font = FontFor(Text(), width);
    // Only a differing font is set, so once the fit is stable, the paint that follows a change
    // sets nothing more.
    if (font != widget_.font())
        widget_.setFont(font);
}

// A new text reaches the widget without an event of its own, so the font is
// fitted before every paint as well as on every resize; a fitted font paints
// again at once.
bool FittedFont::eventFilter(QObject* watched, QEvent* event)
{
    // Only a tab bar's fitter watches the parent, so only tab bars are refitted when a parent is
    // resized.
    const bool resizedParent = watched == widget_.parentWidget() && event->type() == QEvent::Resize;
    if (resizedParent || (watched == &widget_ && (event->type() == QEvent::Resize || event->type() == QEvent::Paint)))
        Apply();
    return QObject::eventFilter(watched, event);
}

} // namespace zefo::indicators

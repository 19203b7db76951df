/*
 * Overrides four QProxyStyle hooks. Extension-button icons are built from Qt's bundled PNG
 * resources, read with format detection turned off. Tool-tip panels get a hand-drawn raised frame.
 * Focus marks are drawn however the focus arrived. Focus drawing takes two paths: focus rectangles
 * go through DrawFocusMark, which skips command buttons and calls the base style again with the
 * keyboard-focus flag set; push and tool buttons that hold the focus get a painted 2-pixel frame
 * from DrawButtonFocusMark after the base style has drawn them. UseProgramStyle installs the style
 * for the application.
 */
#include "ProgramStyle.h"

#include "CommandButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyleOption>

#include <cstdlib>

namespace zefo {

namespace {

// Qt's own pictures of the extension arrows, in each size it draws them.
QStringList ExtensionArrowFiles(bool horizontal, bool rightToLeft)
{
    // Resource paths inside Qt's common style; a file missing from them is caught in standardIcon,
    // not here.
    const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    if (!horizontal) {
        return {folder + QStringLiteral("toolbar-ext-v-5.png"), folder + QStringLiteral("toolbar-ext-v-10.png"),
                folder + QStringLiteral("toolbar-ext-v-20.png")};
    }
    // Only the horizontal arrows have a mirrored right-to-left set. The sizes differ by direction:
    // 5, 10 and 20 for vertical, 8, 16 and 32 for horizontal.
    const QString stem = folder + (rightToLeft ? QStringLiteral("toolbar-ext-h-rtl-") : QStringLiteral("toolbar-ext-h-"));
    return {stem + QStringLiteral("8.png"), stem + QStringLiteral("16.png"), stem + QStringLiteral("32.png")};
}

// The colour of a button's focus mark: the highlight, unless its lightness
// is too near that of the face it is drawn on.
QColor ButtonFocusColour(const QPalette& palette)
{
    constexpr int kLeastLightnessApart = 60;
    const QColor face = palette.color(QPalette::Button);
    const QColor highlight = palette.color(QPalette::Highlight);
    // For example, a face of lightness 240 and a highlight of 200 are 40 apart, under 60, so the
    // caption colour is used; a highlight of 120 is 120 apart and is used.
    return std::abs(highlight.lightness() - face.lightness()) >= kLeastLightnessApart ? highlight
                                                                                        : palette.color(QPalette::ButtonText);
}

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    const bool horizontal = which == SP_ToolBarHorizontalExtensionButton;
    if (!horizontal && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // Without an option, the application's layout direction decides which arrows are used.
    const bool rightToLeft =
        (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    QIcon icon;
    // All three sizes must load; if any one fails, the partly built icon is dropped.
    for (const QString& file : ExtensionArrowFiles(horizontal, rightToLeft)) {
        // Naming the format and turning auto-detection off is what keeps the reader from querying
        // every image plugin.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        // A Qt without these pictures draws its own arrows.
        if (picture.isNull())
            return QProxyStyle::standardIcon(which, option, widget);
        // Each size is added as its own pixmap, so QIcon picks the nearest one for the size asked
        // for.
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // Focus rectangles go to DrawFocusMark; with a null option or painter they fall through to the
    // base style below.
    if (element == PE_FrameFocusRect && option && painter) {
        DrawFocusMark(*option, *painter, widget);
        return;
    }
    if (element != PE_PanelTipLabel || !option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    const QPalette& palette = option->palette;
    // The fill covers the whole rectangle; the four 1-pixel edge lines are then painted over its
    // outermost pixels.
    painter->fillRect(r, palette.brush(QPalette::ToolTipBase));
    // The dark edge takes the top right and bottom left corners.
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), palette.color(QPalette::Light));
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), palette.color(QPalette::Light));
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), palette.color(QPalette::Shadow));
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette.color(QPalette::Shadow));
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // The plain style draws a tab's focus mark past this style.
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab && (tab->state & State_HasFocus)) {
        // A copy, so the caller's option is left unchanged; the keyboard-focus flag is what makes
        // the base style draw the tab's mark.
        QStyleOptionTab shown = *tab;
        shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // The button's own mark is painted over what the base style drew, so it must come after that
    // call.
    if (element == CE_PushButton && option && painter && (option->state & State_HasFocus))
        DrawButtonFocusMark(*option, *painter);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Tool buttons get the same frame, drawn after the base style for the same reason.
    if (control == CC_ToolButton && option && painter && (option->state & State_HasFocus))
        DrawButtonFocusMark(*option, *painter);
}

void ProgramStyle::DrawFocusMark(const QStyleOption& option, QPainter& painter, const QWidget* widget) const
{
    // A button draws its own mark over the whole of it: the plain mark is
    // too faint to be seen at a glance there.
    if (zefo::controls::IsCommandButton(widget))
        return;
    QStyleOptionFocusRect shown;
    // When the option is a focus-rect option, all of its fields are kept; otherwise only the
    // common QStyleOption part is copied.
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option))
        shown = *focus;
    else
        shown.QStyleOption::operator=(option);
    shown.state |= State_KeyboardFocusChange;
    // Calls the base style directly: going through this class's drawPrimitive would come straight
    // back into DrawFocusMark.
    QProxyStyle::drawPrimitive(PE_FrameFocusRect, &shown, &painter, widget);
}

void ProgramStyle::DrawButtonFocusMark(const QStyleOption& option, QPainter& painter)
{
    // Inside the button's own edge, clear of its caption.
    constexpr int kInset = 3;
    constexpr int kWidth = 2;
    // For example, a 100x30 button at (0,0) gives an inner rectangle from (3,3) to (96,26); the
    // frame covers rows 3-4 and 25-26 and columns 3-4 and 95-96.
    const QRect r = option.rect.adjusted(kInset, kInset, -kInset, -kInset);
    const QColor colour = ButtonFocusColour(option.palette);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), kWidth), colour);
    painter.fillRect(QRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth), colour);
    painter.fillRect(QRect(r.left(), r.top(), kWidth, r.height()), colour);
    painter.fillRect(QRect(r.right() - kWidth + 1, r.top(), kWidth, r.height()), colour);
}

void UseProgramStyle()
{
    // Checking the installed style makes repeat calls keep the existing instance;
    // QApplication::setStyle takes ownership of the new one.
    if (!qobject_cast<ProgramStyle*>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
}

} // namespace zefo

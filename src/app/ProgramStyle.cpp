#include "ProgramStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyleOption>

namespace zefo {

namespace {

// Qt's own pictures of the extension arrows, in each size it draws them.
QStringList ExtensionArrowFiles(bool horizontal, bool rightToLeft)
{
    const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    if (!horizontal) {
        return {folder + QStringLiteral("toolbar-ext-v-5.png"), folder + QStringLiteral("toolbar-ext-v-10.png"),
                folder + QStringLiteral("toolbar-ext-v-20.png")};
    }
    const QString stem = folder + (rightToLeft ? QStringLiteral("toolbar-ext-h-rtl-") : QStringLiteral("toolbar-ext-h-"));
    return {stem + QStringLiteral("8.png"), stem + QStringLiteral("16.png"), stem + QStringLiteral("32.png")};
}

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    const bool horizontal = which == SP_ToolBarHorizontalExtensionButton;
    if (!horizontal && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    const bool rightToLeft =
        (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    QIcon icon;
    for (const QString& file : ExtensionArrowFiles(horizontal, rightToLeft)) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        // A Qt without these pictures draws its own arrows.
        if (picture.isNull())
            return QProxyStyle::standardIcon(which, option, widget);
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element != PE_PanelTipLabel || !option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    const QPalette& palette = option->palette;
    painter->fillRect(r, palette.brush(QPalette::ToolTipBase));
    // The dark edge takes the top right and bottom left corners.
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), palette.color(QPalette::Light));
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), palette.color(QPalette::Light));
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), palette.color(QPalette::Shadow));
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette.color(QPalette::Shadow));
}

void UseProgramStyle()
{
    if (!qobject_cast<ProgramStyle*>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
}

} // namespace zefo

#include "FocusMark.h"
#include "MyHintWindow.h"
#include "ProgramStyle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

// The extension arrows read straight from Qt's pictures are the ones the
// plain style draws, in every size and direction; other pictures are the
// plain style's own.
TEST(ProgramStyle, ExtensionArrowsAreThePlainStylesPictures)
{
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(plain, nullptr);
    zefo::ProgramStyle style;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                             QStyle::SP_TitleBarCloseButton}) {
        for (const QStyleOption* option : {static_cast<const QStyleOption*>(nullptr),
                                           static_cast<const QStyleOption*>(&rightToLeft)}) {
            const QIcon ours = style.standardIcon(which, option);
            const QIcon theirs = plain->standardIcon(which, option);
            ASSERT_FALSE(ours.isNull()) << which;
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << which;
            for (const QSize size : theirs.availableSizes())
                EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << which << " " << size.width();
        }
    }
}

// A hint the program shows is framed by a raised 1-pixel edge: light along
// its top and left, dark along its bottom and right, which take the top
// right and bottom left corners; inside it the hint's own background.
TEST(MyHintWindow, HintsAreFramedByARaisedEdge)
{
    zefo::UseProgramStyle();
    TMyHintWindow hints;
    qApp->installEventFilter(&hints);
    QLabel label(QStringLiteral("Label"));
    label.setToolTip(QStringLiteral("A hint on a label"));
    label.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&label, &help);
    qApp->removeEventFilter(&hints);

    QWidget* tip = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = window;
    ASSERT_NE(tip, nullptr);
    const QImage image = tip->grab().toImage();
    QToolTip::hideText();
    // As the 8-bit picture holds them.
    const QRgb light = tip->palette().color(QPalette::Light).rgb();
    const QRgb dark = tip->palette().color(QPalette::Shadow).rgb();
    const QRgb inside = tip->palette().color(QPalette::ToolTipBase).rgb();
    ASSERT_NE(light, dark);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    ASSERT_GT(right, 2);
    ASSERT_GT(bottom, 2);
    for (int x = 0; x < right; ++x) {
        EXPECT_EQ(image.pixel(x, 0), light) << "top, x " << x;
        EXPECT_EQ(image.pixel(x + 1, bottom), dark) << "bottom, x " << x + 1;
    }
    for (int y = 0; y < bottom; ++y) {
        EXPECT_EQ(image.pixel(0, y), light) << "left, y " << y;
        EXPECT_EQ(image.pixel(right, y + 1), dark) << "right, y " << y + 1;
    }
    EXPECT_EQ(image.pixel(right, 0), dark);
    EXPECT_EQ(image.pixel(0, bottom), dark);
    EXPECT_EQ(image.pixel(1, 1), inside);
}

namespace {

// A button's face and caption, and the colour its focus mark is to have:
// the highlight where that stands out against the face (lightness at least
// 60 apart), else the caption's colour.
struct ButtonLook {
    const char* name;
    QColor face;
    QColor caption;
    QColor highlight;
    QColor mark;
};

const ButtonLook kButtonLooks[] = {
    {"grey face, dark green caption", QColor(0xEF, 0xEF, 0xEF), QColor(0x00, 0x80, 0x00), QColor(0x30, 0x8C, 0xC6),
     QColor(0x30, 0x8C, 0xC6)},
    {"grey face, red caption", QColor(0xEF, 0xEF, 0xEF), QColor(0xFF, 0x00, 0x00), QColor(0x30, 0x8C, 0xC6),
     QColor(0x30, 0x8C, 0xC6)},
    {"black face, white caption", QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF), QColor(0x30, 0x8C, 0xC6),
     QColor(0x30, 0x8C, 0xC6)},
    {"face of the highlight's own colour", QColor(0x30, 0x8C, 0xC6), QColor(0xFF, 0xFF, 0xFF),
     QColor(0x30, 0x8C, 0xC6), QColor(0xFF, 0xFF, 0xFF)},
    {"dark grey face, dark highlight", QColor(0x40, 0x40, 0x40), QColor(0xE0, 0xE0, 0xE0), QColor(0x20, 0x20, 0x60),
     QColor(0xE0, 0xE0, 0xE0)},
};

} // namespace

// A command button that holds the keys shows it by a frame inside its edge,
// however the keys came to it (here without the Tab key): every pixel that
// differs from the button without the keys has the mark's colour, and they
// go round the caption on all four sides. A push button and a tool button,
// each on each face.
TEST(ProgramStyle, AFocusedButtonShowsAFrameThatStandsOutAgainstItsFace)
{
    zefo::UseProgramStyle();
    for (const ButtonLook& look : kButtonLooks) {
        SCOPED_TRACE(look.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* push = new QPushButton(QStringLiteral("START"), &window);
        auto* tool = new QToolButton(&window);
        tool->setText(QStringLiteral("3D"));
        tool->setFocusPolicy(Qt::StrongFocus);
        auto* elsewhere = new QLineEdit(&window);
        layout->addWidget(push);
        layout->addWidget(tool);
        layout->addWidget(elsewhere);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Button, look.face);
        palette.setColor(QPalette::ButtonText, look.caption);
        palette.setColor(QPalette::Highlight, look.highlight);
        window.setPalette(palette);
        window.resize(400, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(push), static_cast<QAbstractButton*>(tool)}) {
            SCOPED_TRACE(button->metaObject()->className());
            elsewhere->setFocus(Qt::OtherFocusReason);
            ASSERT_FALSE(button->hasFocus());
            const QImage plain = button->grab().toImage();
            button->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(button->hasFocus());
            const QImage focused = button->grab().toImage();
            EXPECT_EQ(testfocus::FocusRingProblem(plain, focused, look.mark), "");
        }
    }
}

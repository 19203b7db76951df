// A caption whose text is wider than its room shrinks its font until the
// text fits, no further than the smallest size, and comes back to its own
// font when a shorter text fits.

#include "FittedFont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using zefo::indicators::FittedFont;

struct FittedLabel : ::testing::Test {
    void SetUp() override
    {
        QFont font = label.font();
        font.setBold(true);
        font.setPointSize(13);
        label.setFont(font);
        designed = font;
        FittedFont::Fit(label, 8);
        label.resize(70, 30);
        label.show();
        // The caption fits its font as it is painted, and a window is
        // painted once the window system has put it on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    }
    void Settle() { QApplication::processEvents(); }
    int TextWidth() const { return QFontMetrics(label.font()).horizontalAdvance(label.text()); }

    QLabel label;
    QFont designed;
};

TEST_F(FittedLabel, ALongerTextShrinksTheFontUntilItFitsAndAShortOneBringsItBack)
{
    label.setText(QStringLiteral("питания"));
    label.repaint();
    Settle();
    EXPECT_LE(TextWidth(), label.contentsRect().width());
    EXPECT_LT(label.font().pointSizeF(), designed.pointSizeF());
    EXPECT_TRUE(label.font().bold());

    label.setText(QStringLiteral("gas"));
    label.repaint();
    Settle();
    EXPECT_EQ(label.font(), designed);
}

TEST_F(FittedLabel, TheFontShrinksNoFurtherThanTheSmallestSize)
{
    label.setText(QStringLiteral("Частота вращения двигателя"));
    label.repaint();
    Settle();
    EXPECT_EQ(label.font().pointSizeF(), 8.0);
}

TEST_F(FittedLabel, ANarrowerLabelFitsItsTextAgainOnTheResize)
{
    label.setText(QStringLiteral("reducer"));
    label.repaint();
    Settle();
    const qreal wide = label.font().pointSizeF();
    label.resize(50, 30);
    Settle();
    EXPECT_LT(label.font().pointSizeF(), wide);
    EXPECT_LE(TextWidth(), label.contentsRect().width());
}

// A font the caption is given later is the largest it is drawn at: it keeps
// it where the text fits and shrinks from it where not.
TEST_F(FittedLabel, AFontGivenLaterIsTheLargestTheCaptionIsDrawnAt)
{
    QFont given = designed;
    given.setPointSize(10);
    label.setText(QStringLiteral("gas"));
    FittedFont::SetFont(label, given);
    label.repaint();
    Settle();
    EXPECT_EQ(label.font(), given);
    EXPECT_EQ(FittedFont::OwnFont(label), given);

    label.setText(QStringLiteral("pressures"));
    label.repaint();
    Settle();
    EXPECT_LT(label.font().pointSizeF(), 10.0);
    EXPECT_LE(TextWidth(), label.contentsRect().width());
    EXPECT_EQ(FittedFont::OwnFont(label), given) << "the fitted font is not the caption's own";

    FittedFont::SetFont(label, designed);
    label.setText(QStringLiteral("gas"));
    label.repaint();
    Settle();
    EXPECT_EQ(label.font(), designed);
}

} // namespace

namespace {

// A push button of a fixed size, with a font sized in pixels as the main
// window's buttons have.
TEST(FittedButton, ACaptionWiderThanTheButtonGetsASmallerFontAndAShortOneTheButtonsOwn)
{
    QPushButton button;
    QFont font = button.font();
    font.setBold(true);
    font.setPixelSize(13);
    button.setFont(font);
    FittedFont::Fit(button, 7.5);
    button.setFixedSize(110, 30);
    button.setText(QStringLiteral("Auto-adaptation"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.repaint();
    QApplication::processEvents();
    QStyleOptionButton option;
    option.initFrom(&button);
    const int room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(button.text()), room);
    EXPECT_LT(button.font().pixelSize(), 13);

    button.setText(QStringLiteral("&OK"));
    button.repaint();
    QApplication::processEvents();
    EXPECT_EQ(button.font(), font);
}

// The tabs of a tab widget beside a corner widget: all of them in sight,
// none behind scroll arrows.
TEST(FittedTabs, EveryTabFitsBesideTheCornerWidgetAtEveryWidth)
{
    for (const int width : {760, 620}) {
        SCOPED_TRACE(width);
        QTabWidget tabs;
        QFont font = tabs.tabBar()->font();
        font.setBold(true);
        font.setPixelSize(13);
        tabs.tabBar()->setFont(font);
        FittedFont::Fit(*tabs.tabBar(), 7.5);
        auto* corner = new QPushButton(QStringLiteral("Corner button"));
        corner->setFixedSize(150, 30);
        tabs.setCornerWidget(corner, Qt::TopRightCorner);
        for (const char* caption : {"Параметры", "Автокалибровка", "Ошибки", "Карты", "Регистратор"})
            tabs.addTab(new QWidget, QString::fromUtf8(caption));
        tabs.resize(width, 300);
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
        for (int round = 0; round < 3; ++round) {
            tabs.tabBar()->repaint();
            QApplication::processEvents();
        }
        const QTabBar& bar = *tabs.tabBar();
        EXPECT_LE(bar.sizeHint().width(), width - corner->width());
        for (int i = 0; i < bar.count(); ++i)
            EXPECT_TRUE(bar.rect().contains(bar.tabRect(i))) << i;
        if (width == 760) {
            EXPECT_EQ(bar.font().pixelSize(), 13) << "room enough for the tabs' own font";
        } else {
            EXPECT_LT(bar.font().pixelSize(), 13);
        }
    }
}

} // namespace

// A caption whose text is wider than its room shrinks its font until the
// text fits, no further than the smallest size, and comes back to its own
// font when a shorter text fits.

#include "FittedFont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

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

} // namespace

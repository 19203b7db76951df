// The error page's frame: how its height is shared out, and how a node is
// drawn when it is selected.

#include "BrandTestSupport.h"
#include "ErrorStubs.h"
#include "FrameBledy.h"
#include "GuiFrameBledy.h"

#include "QMZefoGroupBox.h"
#include "QMZefoPanel.h"

#include <QImage>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Expected pixel geometry for one frame size. The heights are truncated: at 504 high, 45 % of 504
// - 36 - 30 = 438 is 197.1, giving 197. Bottom is 504 - 197 - 30 = 277, and messages are 45 % of
// 277 - 20, which is 115.65, giving 115.
struct Shares {
    int width;
    int height;
    int top;       // trees' panel
    int half;      // each tree panel's width
    int bottom;    // messages and help
    int messages;  // messages tree
};

class ErrorFrame : public ::testing::Test {
protected:
    // Activating the bottom panel's layout makes its children's geometry settle before a test
    // reads it.
    void Show(int width, int height)
    {
        frame.resize(width, height);
        frame.show();
        frame.PanelBottom->layout()->activate();
    }

    ScopedTestBrand brand;
    TFrameBledy frame;
};

TEST_F(ErrorFrame, TheTreesTakeTheirShareOfTheHeightAndHalfTheWidthEach)
{
    // The trees take 45 % of the height less the settings box (36, counted
    // though hidden) and the button row (30); the messages 45 % of what is
    // below them less their caption (20).
    const Shares cases[] = {
        {699, 504, 197, 348, 277, 115},
        {800, 590, 235, 399, 325, 137},
        {321, 100, 15, 159, 55, 15},
    };
    for (const Shares& c : cases) {
        Show(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_FALSE(frame.GroupBoxUstBledow->isVisible());
        // The second tree panel is placed flush right, so 800 wide gives 399 each with the second
        // starting at 401.
        EXPECT_EQ(frame.PanelTop->geometry(), QRect(0, 0, c.width, c.top));
        EXPECT_EQ(frame.PanelBledyAktualne->geometry(), QRect(0, 0, c.half, c.top));
        EXPECT_EQ(frame.PanelBledyZarejestrowane->geometry(), QRect(c.width - c.half, 0, c.half, c.top));
        EXPECT_EQ(frame.PanelBottom->geometry(), QRect(0, c.top, c.width, c.bottom));
        EXPECT_EQ(frame.PanelKasujBledy->geometry(), QRect(0, c.height - 30, c.width, 30));
        EXPECT_EQ(frame.Komunikaty->height(), c.messages);
    }
}

TEST_F(ErrorFrame, AShownSettingsBoxPushesTheTreesDownWithoutChangingTheirShare)
{
    frame.GroupBoxUstBledow->show();
    // The shown box takes its 36 from the top; the bottom shrinks to 504 - 36 - 197 - 30 = 241, so
    // the trees keep 197.
    Show(699, 504);
    EXPECT_EQ(frame.GroupBoxUstBledow->geometry(), QRect(0, 0, 699, 36));
    EXPECT_EQ(frame.PanelTop->geometry(), QRect(0, 36, 699, 197));
    EXPECT_EQ(frame.PanelBottom->geometry(), QRect(0, 233, 699, 241));
}

TEST_F(ErrorFrame, ASelectedNodeKeepsItsColourOnLightGrey)
{
    auto zefo = std::make_shared<ErrorZefo>();
    // Added with no language key, so it adds no node of its own; two nodes are expected.
    zefo->AddError(1500);
    ReportedError& voltage = zefo->AddError(1502, QStringLiteral("Par1502_V1"));
    ReportedError& pressure = zefo->AddError(1503, QStringLiteral("Par1503_V1"));
    brand->AddLanguage("en", {{"Par1502_V1", "WWWWWWWW"}, {"Par1503_V1", "WWWWWWWW"}});
    brand->SetLanguageFile("en");
    frame.SetVirtualZefo(zefo);
    voltage.Report(1.0);
    pressure.Report(1.0);
    Show(699, 504);
    frame.Process();
    QTreeWidget& tree = *frame.BledyAktualne;
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // Only the first node is selected, so the second serves as the unselected reference.
    tree.setCurrentItem(tree.topLevelItem(0));

    const QImage image = tree.viewport()->grab().toImage();
    // Samples two pixels in from the row's right edge, past its text, to read the background.
    const auto groundOf = [&](int row) {
        const QRect rect = tree.visualItemRect(tree.topLevelItem(row));
        return image.pixelColor(rect.right() - 2, rect.center().y());
    };
    // Scans the whole row rectangle for a pixel of exactly the given colour, so any drawn text in
    // red passes.
    const auto hasTextIn = [&](int row, const QColor& colour) {
        const QRect rect = tree.visualItemRect(tree.topLevelItem(row));
        for (int x = rect.left(); x < rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    // The selected row's background turns light grey, while the other keeps the palette's Base
    // colour; both keep their red text.
    EXPECT_EQ(groundOf(0), QColor(224, 224, 224));
    EXPECT_EQ(groundOf(1), tree.palette().color(QPalette::Base));
    EXPECT_TRUE(hasTextIn(0, QColor(255, 0, 0)));
    EXPECT_TRUE(hasTextIn(1, QColor(255, 0, 0)));
}

} // namespace

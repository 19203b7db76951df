// The map-not-collected box: its two coloured lines by the petrol map's
// flags, its showing by itself once per connection, and its link.

#include "BrandTestSupport.h"
#include "MapZefo.h"

#include "FormMsgBoxMapaNieZebrana.h"
#include "InputEvents.h"
#include "QMZefoLabel.h"

#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the box that reports whether the petrol map is collected, driven by a MapZefo whose map
// flags and block updates the tests set. The fixture registers the four texts the box shows and
// binds each controller to the box without giving it ownership. It reads back each paragraph's
// text and first colour. Tests cover the lines for each flag pair, the box showing itself after
// five block updates once per connection, and the link closing the box before it opens the map's
// state view.
struct Line {
    QString text;
    zefo::TColor colour;
};

class MapNotCollectedBox : public ::testing::Test {
protected:
    MapNotCollectedBox()
    {
        brand_->AddLanguage(QString(), {{QStringLiteral("1890_1"), QStringLiteral("Not collected.")},
                                        {QStringLiteral("1890_2"), QStringLiteral("Drive on petrol.")},
                                        {QStringLiteral("1891_1"), QStringLiteral("Collected in part.")},
                                        {QStringLiteral("1891_2"), QStringLiteral("Drive on.")}});
    }
    // The box lets go of the controller before it goes.
    void Bind(std::unique_ptr<MapZefo> zefo)
    {
        // The aliasing constructor with an empty owner gives a shared_ptr that never deletes.
        // zefo_ keeps ownership, and the old controller is freed only after the box already points
        // at the new one.
        box_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), zefo.get()));
        zefo_ = std::move(zefo);
    }
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        for (QTextBlock block = box_.RichEdit1->document()->begin(); block.isValid(); block = block.next())
            lines.push_back({block.text(), zefo::FromQColor(block.begin().fragment().charFormat().foreground().color())});
        return lines;
    }

    ScopedTestBrand brand_;
    std::unique_ptr<MapZefo> zefo_ = std::make_unique<MapZefo>();
    // box_ is declared after zefo_, so it is destroyed while its controller still exists.
    TFormMsgBoxMapaNieZebrana box_;
};

TEST_F(MapNotCollectedBox, TellsTheMapsStateInTwoColoursAndNothingOnceItIsCollected)
{
    Bind(std::make_unique<MapZefo>());
    zefo_->SetFlags(false, false);
    box_.ShowMapState();
    ASSERT_TRUE(box_.isVisible());
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Not collected."));
    EXPECT_EQ(lines[0].colour, TFormMsgBoxMapaNieZebrana::kRed);
    EXPECT_EQ(lines[1].text, QStringLiteral("Drive on petrol."));
    EXPECT_EQ(lines[1].colour, TFormMsgBoxMapaNieZebrana::kBlue);

    zefo_->SetFlags(true, false);
    box_.ShowMapState();
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Collected in part."));
    EXPECT_EQ(lines[0].colour, TFormMsgBoxMapaNieZebrana::kBlue);
    EXPECT_EQ(lines[1].colour, TFormMsgBoxMapaNieZebrana::kRed);

    // The box is closed first, so its staying hidden afterwards shows that the collected flags
    // keep it from opening.
    box_.close();
    zefo_->SetFlags(true, true);
    box_.ShowMapState();
    EXPECT_FALSE(box_.isVisible());
}

TEST_F(MapNotCollectedBox, ShowsItselfAtTheFifthBlockOncePerConnectionWithTheAssistantOn)
{
    Bind(std::make_unique<MapZefo>());
    zefo_->SendBlocks(4);
    EXPECT_FALSE(box_.isVisible());
    // This fifth update carries block number 0 again, so it is the count of updates received that
    // makes the box show.
    zefo_->SendBlocks(1);
    EXPECT_TRUE(box_.isVisible());
    box_.close();

    // The next connection's map, with the assistant off: nothing.
    box_.OnConnected();
    auto assistantOff = std::make_unique<MapZefo>();
    assistantOff->At(813).Report(0.0);
    Bind(std::move(assistantOff));
    zefo_->SendBlocks(5);
    EXPECT_FALSE(box_.isVisible());

    // Without a new connection a new map does not show the box again.
    Bind(std::make_unique<MapZefo>());
    box_.OnConnected();
    zefo_->SendBlocks(5);
    EXPECT_TRUE(box_.isVisible());
    box_.close();
    Bind(std::make_unique<MapZefo>());
    zefo_->SendBlocks(5);
    EXPECT_FALSE(box_.isVisible());
}

TEST_F(MapNotCollectedBox, TheLinkClosesTheBoxBeforeTheMapsStateView)
{
    Bind(std::make_unique<MapZefo>());
    bool closedFirst = false;
    // The view callback records whether the box was already hidden at the moment it ran.
    box_.ShowMapStateView = [this, &closedFirst] { closedFirst = !box_.isVisible(); };
    box_.ShowText(QStringLiteral("Collect the map."));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].colour, TFormMsgBoxMapaNieZebrana::kBlue);
    ASSERT_TRUE(testinput::ShowActive(box_));
    testinput::Click(*box_.LabelLink);
    EXPECT_TRUE(closedFirst);
}

} // namespace

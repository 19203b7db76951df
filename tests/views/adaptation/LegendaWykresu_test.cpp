// The legend swatch: its dashes, its colour and the series it shows and
// hides through its check box, and its two settings keys.

#include "ChartSeries.h"
#include "IniFile.h"
#include "LegendaWykresu.h"

#include "InputEvents.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the legend item of a chart in two ways. First, the static Dashes geometry of a swatch.
// Second, a live item wired to a ChartSeries and to a check box it finds by name on a form. The
// fixture builds the form, panel and box, gives the item its series and counts OnChange calls.
// Tests then set colour through SetDefaultColor, a colour chooser or LoadSettings, and state
// through the box or SetState, and check that the item, the box and the series agree.
struct DashCase {
    int width;
    int height;
    bool dashed;
    std::vector<int> lefts;
    int dash;
    int top;
    int dashHeight;
};

class LegendDashes : public ::testing::TestWithParam<DashCase> {};

TEST_P(LegendDashes, LieTwoPixelsApartAndCentredAtAThirdOfTheHeight)
{
    const DashCase& c = GetParam();
    const std::vector<QRect> dashes = TLegendaWykresu::Dashes(c.width, c.height, c.dashed);
    ASSERT_EQ(dashes.size(), c.lefts.size());
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        EXPECT_EQ(dashes[i].left(), c.lefts[i]) << i;
        EXPECT_EQ(dashes[i].width(), c.dash) << i;
        EXPECT_EQ(dashes[i].top(), c.top) << i;
        EXPECT_EQ(dashes[i].height(), c.dashHeight) << i;
    }
}

// In the first case 8-pixel dashes stepped by 10 start at 2, 12 and 22, the last ending at 30;
// dashed mode uses 4-pixel dashes stepped by 6, from 2 to 26. A height of 20 gives dashes 6 high
// at top 7, and a height of 13 gives dashes 4 high at top 4.
INSTANTIATE_TEST_SUITE_P(Swatches, LegendDashes,
                         ::testing::Values(DashCase{30, 20, false, {2, 12, 22}, 8, 7, 6},
                                           DashCase{30, 20, true, {2, 8, 14, 20, 26}, 4, 7, 6},
                                           DashCase{30, 13, false, {2, 12, 22}, 8, 4, 4}));

class LegendItem : public ::testing::Test {
protected:
    LegendItem()
    {
        item_.ItemName = QStringLiteral("OBDObroty");
        // The name joins CheckBox to the item's name, and AttachCheckBoxByName finds the box on
        // form_ by that name.
        checkBox_ = new QCheckBox(&panel_);
        checkBox_->setObjectName(QStringLiteral("CheckBoxOBDObroty"));
        auto* row = new QHBoxLayout(&panel_);
        row->addWidget(checkBox_);
        item_.SetSeries(&series_);
        item_.OnChange.Add(this, &LegendItem::Changed);
    }
    // Unhooks Changed before the members are destroyed, so the item keeps no handler into a
    // fixture that is going away.
    ~LegendItem() override { item_.OnChange.Remove(this, &LegendItem::Changed); }
    // The legend on the screen, the item beside its box.
    void Show()
    {
        item_.AttachCheckBoxByName(form_);
        ASSERT_TRUE(testinput::ShowActive(form_));
    }
    void Changed() { ++changes_; }
    zefo::IniFile Ini() const { return zefo::IniFile(dir_.filePath(QStringLiteral("settings.ini"))); }

    // Declaration order matters: panel_ is a child of form_, and item_ comes after panel_ and
    // series_, so it is destroyed first while its parent panel and its series still exist.
    QTemporaryDir dir_;
    QWidget form_;
    QWidget panel_{&form_};
    QCheckBox* checkBox_ = nullptr;
    zefo::ChartSeries series_;
    TLegendaWykresu item_;
    int changes_ = 0;
};

TEST_F(LegendItem, OnlyTheFirstDefaultColourCountsAndNoneRecoloursTheSeries)
{
    series_.SetSeriesColor(77);
    item_.SetDefaultColor(33023);
    item_.SetDefaultColor(255);
    EXPECT_EQ(item_.GetColor(), 33023u);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(series_.SeriesColor(), 77u);
}

TEST_F(LegendItem, FindsItsCheckBoxByNameAndShowsTheSeriesWithIt)
{
    item_.AttachCheckBoxByName(form_);
    ASSERT_EQ(item_.CheckBox(), checkBox_);
    EXPECT_EQ(item_.parentWidget(), &panel_);
    EXPECT_EQ(item_.width(), TLegendaWykresu::kWidth);

    ASSERT_NO_FATAL_FAILURE(Show());
    testinput::ClickBox(*checkBox_);
    EXPECT_TRUE(series_.Active());
    testinput::ClickBox(*checkBox_);
    EXPECT_FALSE(series_.Active());

    item_.SetState(true);
    EXPECT_TRUE(checkBox_->isChecked());
    EXPECT_TRUE(series_.Active());

    // Disabling the item also disables the panel that holds both the box and the item.
    item_.SetEnabled(false);
    EXPECT_FALSE(checkBox_->isEnabled());
    EXPECT_FALSE(panel_.isEnabled());
    item_.SetEnabled(true);
    EXPECT_TRUE(panel_.isEnabled());
}

TEST_F(LegendItem, AChosenColourRecoloursTheSeriesAndACancelledChoiceChangesNothing)
{
    item_.SetDefaultColor(33023);
    std::optional<zefo::TColor> answer;
    zefo::TColor offered = 0;
    item_.SetColourChooser([&](zefo::TColor current) {
        offered = current;
        return answer;
    });
    ASSERT_NO_FATAL_FAILURE(Show());
    testinput::Click(item_);
    // The chooser is offered the current colour; an empty answer leaves the colour and the change
    // count where SetDefaultColor left them.
    EXPECT_EQ(offered, 33023u);
    EXPECT_EQ(item_.GetColor(), 33023u);
    EXPECT_EQ(changes_, 1);

    answer = 0x123456;
    testinput::Click(item_);
    EXPECT_EQ(item_.GetColor(), 0x123456u);
    EXPECT_EQ(series_.SeriesColor(), 0x123456u);
    EXPECT_EQ(changes_, 2);
}

TEST_F(LegendItem, SettingsKeepColourAndStateUnderTheItemsName)
{
    item_.AttachCheckBoxByName(form_);
    item_.SetDefaultColor(33023);
    {
        // The writer lives only inside this block, so it is gone before LoadSettings opens the
        // same file again.
        zefo::IniFile ini = Ini();
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("OBDObrotyColor"), 0x00FF00);
        ini.WriteBool(QStringLiteral("S"), QStringLiteral("OBDObrotyState"), true);
    }
    item_.LoadSettings(QStringLiteral("S"), Ini());
    EXPECT_EQ(item_.GetColor(), 0x00FF00u);
    EXPECT_EQ(series_.SeriesColor(), 0x00FF00u);
    EXPECT_TRUE(checkBox_->isChecked());
    EXPECT_TRUE(series_.Active());

    ASSERT_NO_FATAL_FAILURE(Show());
    testinput::ClickBox(*checkBox_);
    zefo::IniFile ini = Ini();
    item_.SaveSettings(QStringLiteral("T"), ini);
    // The keys are the item's name with Color and State appended; reading State with a default of
    // true means a false result can only come from SaveSettings, after the click unchecked the
    // box.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("T"), QStringLiteral("OBDObrotyColor"), 0), 0x00FF00);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("T"), QStringLiteral("OBDObrotyState"), true));
}

TEST_F(LegendItem, WithoutItsKeysTheDefaultColourStaysAndTheSeriesHides)
{
    item_.AttachCheckBoxByName(form_);
    item_.SetDefaultColor(9868950);
    item_.SetState(true);
    const int before = changes_;
    item_.LoadSettings(QStringLiteral("Empty"), Ini());
    EXPECT_EQ(item_.GetColor(), 9868950u);
    EXPECT_EQ(series_.SeriesColor(), 9868950u);
    EXPECT_FALSE(series_.Active());
    EXPECT_FALSE(checkBox_->isChecked());
    // Missing keys keep the default colour but turn the state off, and LoadSettings still raises
    // OnChange once.
    EXPECT_EQ(changes_, before + 1);
}

} // namespace

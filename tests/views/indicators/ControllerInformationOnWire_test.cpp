// The controller information dialog against the simulated generation-2
// controller over a pseudo-terminal: what it shows is what the controller's
// information area holds.

#include "DefinitionOnWireTestSupport.h"

#include "FormInfoOSter.h"
#include "Gen2SettingsImage.h"
#include "GuiInfoOSter.h"
#include "LanguageLocale.h"
#include "QMZefoLabelValue.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class ControllerInformationOnWire : public gentest::OnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
    }
    QString Cell(int row, int column) const { return form_.StringGrid1->item(row, column)->text(); }

    TFormInfoOSter form_;
};

TEST_F(ControllerInformationOnWire, SerialNumberTimesAndHistoryComeFromTheInformationArea)
{
    // A settings change the simulator's installation does not have yet.
    controller_.SetSetting(623, 0xDB, 0); // 2011, low byte first
    controller_.SetSetting(623, 0x07, 1);
    controller_.SetSetting(623, 3, 2);
    controller_.SetSetting(623, 14, 3);
    controller_.SetSetting(623, 7, 4);
    controller_.SetSetting(623, 45, 5);
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    // As a connection ends: the definition offers every value as changed, the
    // connected event comes, then the views refresh.
    form_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
    zefo_.Refresh();
    form_.Gui().OnConnected();
    form_.Process();

    // The simulator's serial bytes 10 02 08 03 28 12 34 52 01, then unused
    // bytes at FF, where the number ends.
    EXPECT_EQ(form_.LabelNumerSeryjnySter->text(), "100208032812345201");
    EXPECT_EQ(Cell(0, 1), "2008-04-02");
    EXPECT_EQ(Cell(0, 2), "09:12:00");
    EXPECT_EQ(Cell(2, 1), "2011-06-20") << "the last connection";
    EXPECT_EQ(Cell(2, 2), "16:03:00");
    EXPECT_EQ(Cell(5, 1), "2011-06-20");
    EXPECT_EQ(Cell(6, 1), "2011-03-14");
    EXPECT_EQ(Cell(6, 2), "07:45:00");
    EXPECT_EQ(Cell(7, 1), "") << "a change the controller never made";
    EXPECT_EQ(form_.Gui().KindOf(2), EtypKomunikatu::LastConnection);
    // 120 h on petrol and 1500 h on gas.
    EXPECT_EQ(form_.PetrolTotal[0]->text(), "120");
    EXPECT_EQ(form_.GasTotal[0]->text(), "1500");
    EXPECT_EQ(form_.LabelPercentTimeBenz->text(), "7[%]");
    EXPECT_EQ(form_.LabelPercentTimeGaz->text(), "93[%]");
    EXPECT_EQ(form_.ServiceTime[0]->text(), "2000");
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
}

// The running times since the last connection read the form's 0 before the
// first connection; then the controller's time since its last one, and a
// language change afterwards leaves them as they are.
void ExpectTimesSinceTheLastConnection(TZefo_v2& zefo, const QStringList& shown)
{
    TFormInfoOSter form;
    form.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo));
    zefo.Refresh();
    form.Process();
    const auto texts = [&form] {
        QStringList texts;
        for (const auto* labels : {&form.PetrolSinceConnection, &form.GasSinceConnection})
            for (const TQMZefoLabelValue* label : *labels)
                texts << label->text();
        return texts;
    };
    EXPECT_EQ(texts(), QStringList(6, QStringLiteral("0"))) << "before the first connection";

    form.Gui().OnConnected();
    form.Process();
    EXPECT_EQ(texts(), shown);
    for (const char* language : {"pl_PL", "ru_RU", "en_GB"}) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(language)));
        EXPECT_EQ(texts(), shown) << language;
    }
    zefo::ApplyLanguageLocale(QLocale::c());
}

TEST_F(ControllerInformationOnWire, TimesSinceTheLastConnectionShowWhatTheControllerRanSince)
{
    // 120 h and 1500 h in all, 118 h and 1490 h at the last connection.
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    ExpectTimesSinceTheLastConnection(zefo_, {"2", "0", "0", "10", "0", "0"});
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
}

TEST_F(ControllerInformationOnWire, NoRunningSinceTheLastConnectionShowsNothing)
{
    // The information area's counters, four bytes each: the totals at the
    // last connection (counters 2 and 3) are the totals now (0 and 1).
    const std::size_t counters = zefo::Gen2ImageLayout().sections.informationArea;
    for (std::size_t byte = 0; byte < 8; ++byte)
        controller_.SetImageByte(counters + 8 + byte, controller_.ImageByte(counters + byte));
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    ExpectTimesSinceTheLastConnection(zefo_, QStringList(6, QString()));
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
}

} // namespace

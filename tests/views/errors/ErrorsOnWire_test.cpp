// The error page against the simulated controllers of generations 2, 7 and
// 11 over a pseudo-terminal: what each controller reports shows in the
// page's trees, and the clear button clears the controller's current errors.

#include "LiveOnWireTestSupport.h"

#include "BrandTestSupport.h"
#include "ChartSeries.h"
#include "ErrorsOscilloscope.h"
#include "FrameBledy.h"
#include "InputEvents.h"
#include "FrameOscyloskop.h"
#include "Gen11Controller.h"
#include "Gen7Controller.h"
#include "GuiFrameBledy.h"
#include "GuiOscyloskop.h"
#include "KontrolerAplikacjiMarki.h"
#include "QMZefoBitBtn.h"
#include "TColor.h"
#include "Zefo_v11.h"
#include "Zefo_v7.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QTreeWidget& tree)
{
    QStringList texts;
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        texts << tree.topLevelItem(row)->text(0);
    return texts;
}

template <typename Z, typename C>
class ErrorsOnWire : public LiveOnWire<Z, C> {
protected:
    ErrorsOnWire()
    {
        brand_->AddLanguage("en", {{"Par1500_V1", "Injector error"}, {"Par1502_V1", "Voltage error"},
                                   {"Par1506_V1", "No petrol signal"}, {"Par1512_V1", "Started in emergency mode"},
                                   {"48", "Emergency start limit reached"}, {"Par80_V0", "Gas injector"},
                                   {"Par80_V1", "Injection time"}, {"Par80_V5", "Ignition voltage"},
                                   {"1111", "Petrol"}, {"1113", "Gas"}});
        brand_->SetLanguageFile("en");
    }

    // The page shares the definition the fixture owns and outlives.
    std::shared_ptr<TAVirtualZefo> Shared() { return {std::shared_ptr<void>(), &this->zefo_}; }
    void Start()
    {
        this->controller_.StartThread();
        frame_.SetVirtualZefo(Shared());
    }
    // As the program ends a connection: every parameter counts as changed
    // at the first refresh, and the writes that calls for go out (from
    // generation 8 the release pressure, held within the working pressure's
    // limits).
    void Connected()
    {
        this->zefo_.Refresh();
        frame_.Process();
        EXPECT_TRUE(this->RunUntilIdle());
    }
    // As the program's tick: the definition's step, then the page's refresh.
    void RunOnce() override
    {
        LiveOnWire<Z, C>::RunOnce();
        frame_.Process();
    }
    void PressClear()
    {
        ASSERT_TRUE(testinput::ShowActive(frame_));
        testinput::Click(*frame_.ButtonKasuj);
        ASSERT_TRUE(this->RunUntilIdle());
    }
    QStringList Current() const { return Texts(*frame_.BledyAktualne); }

    ScopedTestBrand brand_;
    TFrameBledy frame_;
};

using Gen2ErrorsOnWire = ErrorsOnWire<TZefo_v2, zefo::Gen2Controller>;
using Gen7ErrorsOnWire = ErrorsOnWire<TZefo_v7, zefo::Gen7Controller>;

class Gen11ErrorsOnWire : public ErrorsOnWire<TZefo_v11, zefo::Gen11Controller> {
protected:
    // The controller asks for an error read in its live data, and the
    // program's step serves it.
    void ReadErrors()
    {
        const int before = controller_.ErrorReads();
        controller_.RequestErrorSync(true);
        ASSERT_NO_FATAL_FAILURE(Report());
        ASSERT_TRUE(RunUntil([&] { return controller_.ErrorReads() > before; }));
        ASSERT_TRUE(RunUntilIdle());
        // The tick after the reply decodes it.
        RunOnce();
    }
};

TEST_F(Gen2ErrorsOnWire, FlaggedInjectorsShareOneNodeAndTheClearButtonClearsOnlyTheCurrentErrors)
{
    // Error 1, then error 0 with injectors 3 and 7 flagged (their bits clear)
    // and the byte after its flags that the list skips, then error 12.
    controller_.SetStoredErrors({1, 0, 0xBB, 0x00, 12});
    controller_.SetError(0, true);
    controller_.SetInjectorError(3, true);
    controller_.SetInjectorError(7, true);
    Start();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    Connected();
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(Current(), QStringList{_LANG("Par1500_V1") + " 3 7"});
    // The code label stands apart from the error text: the gas injector's
    // label (only injectors 1 to 4 have one), the pressure sensor's.
    const QStringList recorded = Texts(*frame_.BledyZarejestrowane);
    EXPECT_EQ(recorded, (QStringList{_LANG("Par80_V1"), "GI-003 " + _LANG("Par80_V0") + " 3 7",
                                     "PS-002 " + _LANG("Par80_V12")}));

    const std::size_t before = RequestCount();
    ASSERT_NO_FATAL_FAILURE(PressClear());
    EXPECT_EQ(RequestHeads(before, 3), (std::vector<std::vector<std::uint8_t>>{{0xF0, 0x10, 0x00}}));
    EXPECT_EQ(controller_.Live().errors, 0);
    EXPECT_EQ(controller_.Live().injectorErrors, 0);
    EXPECT_TRUE(Current().isEmpty());
    EXPECT_EQ(Texts(*frame_.BledyZarejestrowane), recorded) << "the controller keeps its stored errors";

    // The list fills again only from a change the controller reports.
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_TRUE(Current().isEmpty());
    controller_.SetError(2, true);
    ASSERT_NO_FATAL_FAILURE(Report());
    EXPECT_EQ(Current(), QStringList{_LANG("Par1502_V1")});
}

TEST_F(Gen7ErrorsOnWire, TheEmergencyStartLimitIsListedOnceTheCountReachesIt)
{
    controller_.SetSetting(1355, 3);
    controller_.SetStartsInEmergency(2);
    controller_.ReportStartedInEmergency(true);
    Start();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_NO_FATAL_FAILURE(Report());
    ASSERT_DOUBLE_EQ(Value(1355), 3);
    ASSERT_DOUBLE_EQ(Value(1356), 2);
    EXPECT_EQ(Texts(*frame_.Komunikaty), QStringList{_LANG("Par1512_V1")});

    controller_.SetStartsInEmergency(3);
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x6B, 0x00})));
    RunOnce();
    EXPECT_EQ(Texts(*frame_.Komunikaty), (QStringList{_LANG("Par1512_V1"), _LANG("48")}));
}

TEST_F(Gen11ErrorsOnWire, AFreezeFrameGoesUnderTheLatestRecordOfItsErrorNamedAsTheOscilloscopeNamesItsChannels)
{
    controller_.SetStoredErrors({5, 1, 5});
    zefo::Gen11FreezeFrame frozen;
    frozen.errorCode = 5;
    frozen.rpm = 3200;
    frozen.petrolSeconds = 3600;
    frozen.gasSeconds = 400;
    controller_.SetFreezeFrame(frozen);
    controller_.SetWorkingTime(0, 7200);
    controller_.SetWorkingTime(1, 300);
    controller_.SetError(6, true);
    controller_.SetPetrolInjectorError(2, true);
    controller_.SetPetrolInjectorError(5, true);
    TFrameOscyloskop oscilloscope;
    oscilloscope.SetVirtualZefo(Shared());
    zefo::ConnectErrorsToOscilloscope(frame_, oscilloscope);
    Start();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    Connected();
    ASSERT_NO_FATAL_FAILURE(ReadErrors());

    EXPECT_EQ(Current(), QStringList{_LANG("Par1506_V1") + " 2 5"});
    const QTreeWidget& recorded = *frame_.BledyZarejestrowane;
    ASSERT_EQ(recorded.topLevelItemCount(), 3);
    EXPECT_EQ(recorded.topLevelItem(0)->childCount(), 0);
    const QTreeWidgetItem& latest = *recorded.topLevelItem(2);
    ASSERT_EQ(latest.childCount(), 24);
    const TOpiekunWykresu& rpm = oscilloscope.Gui().Keeper(EKanal::RPM);
    // 3200 rpm in the thousands the channel's name reads.
    EXPECT_EQ(latest.child(16)->text(0), rpm.Name + " - 3.20");
    EXPECT_EQ(latest.child(16)->foreground(0).color(), zefo::ToQColor(rpm.Series->SeriesColor()));
    // (7200 - 3600) s / 72 and a gas time now below the one at the error.
    EXPECT_EQ(latest.child(22)->text(0), _LANG("1111") + " 50.0 [km]");
    EXPECT_EQ(latest.child(23)->text(0), _LANG("1113") + " 0.0 [km]");
}

TEST_F(Gen11ErrorsOnWire, TheClearButtonClearsWhatTheNextErrorReadReports)
{
    controller_.SetError(6, true);
    controller_.SetPetrolInjectorError(4, true);
    Start();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    Connected();
    ASSERT_NO_FATAL_FAILURE(ReadErrors());
    ASSERT_EQ(Current(), QStringList{_LANG("Par1506_V1") + " 4"});

    ASSERT_NO_FATAL_FAILURE(PressClear());
    EXPECT_TRUE(Current().isEmpty());
    ASSERT_NO_FATAL_FAILURE(ReadErrors());
    EXPECT_DOUBLE_EQ(Value(1506), 0);
    EXPECT_DOUBLE_EQ(Value(1534), 0);
    EXPECT_TRUE(Current().isEmpty());
}

} // namespace

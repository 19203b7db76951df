// Live sampling against the simulated generation-2 controller over a
// pseudo-terminal: one sample per fresh live-data report, recorded at the
// record's resolution.

#include "DefinitionOnWireTestSupport.h"

#include "ChartSeries.h"
#include "FormOscyloskopSearch.h"
#include "FrameOscyloskop.h"
#include "GuiOscyloskop.h"
#include "InicjalizatorWersji.h"
#include "InputEvents.h"
#include "LiveRecordingSizes.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QToolButton>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using osctest::kHeaderBytes;
using osctest::kRecordBytes;

// Runs the generation-2 definition zefo_ against the simulated controller_ over the base's wire.
// RunUntil and RunOnce drive the exchanges, and a fresh frame is built for each test.
class LiveSamplingOnWire : public gentest::OnWire<TZefo_v2, zefo::Gen2Controller> {
protected:
    void SetUp() override
    {
        // Wrapped so that a fatal failure in the base stops SetUp here, before the controller
        // thread starts.
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
        // Counts successful live-data exchanges, one count per report decoded.
        zefo_.GetLiveDataPacket()->SuccessEvent.Add(&reports_, &gentest::EventCounter::Count);
        // The view shares the definition the fixture owns and outlives.
        frame_.Gui().SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));
    }
    void TearDown() override
    {
        // Unregisters the counter added in SetUp before the base teardown runs.
        zefo_.GetLiveDataPacket()->SuccessEvent.Remove(&reports_, &gentest::EventCounter::Count);
        OnWire::TearDown();
    }

    // One live-data exchange and the decoding pass after it; a fresh report
    // becomes one sample of the view.
    void Report()
    {
        // Counting from before the request lets the wait tell this report apart from earlier ones.
        const int before = reports_.count;
        ASSERT_TRUE(zefo_.RequestLiveData());
        // Waits for both the new report and an idle second queue, then gives one more pass for
        // decoding. Exactly one report must have arrived.
        ASSERT_TRUE(RunUntil([&] { return reports_.count > before && !zefo_.GetSecondQueue().IsBusy(); }));
        RunOnce();
        ASSERT_EQ(reports_.count, before + 1);
        // Only now does the view turn the decoded values into one sample and one record.
        View().AddSample();
    }
    TGuiOscyloskop& View() { return frame_.Gui(); }

    gentest::EventCounter reports_;
    TFrameOscyloskop frame_;
};

// The record holds value / step rounded; a value read back lies within half a
// step of the controller's.
void ExpectWithinStep(double recorded, double expected, double step, const char* channel)
{
    // The extra 1e-9 absorbs floating-point error: with a step of 0.01 the bound is 0.005000001.
    EXPECT_NEAR(recorded, expected, step / 2 + 1e-9) << channel;
}

TEST_F(LiveSamplingOnWire, EveryReportAddsOneRecordEqualToTheEnginesValues)
{
    std::vector<zefo::EngineState> sent;
    // Six distinct speeds are used, each settled with Advance before Live captures what the
    // controller will report.
    for (const int rpm : {820, 1450, 2210, 3060, 2475, 990}) {
        controller_.SetRpm(rpm);
        controller_.Advance(700);
        sent.push_back(controller_.Live());
        ASSERT_NO_FATAL_FAILURE(Report());
        // The recording grows by one record per report: after three reports it holds 527 + 3 × 185
        // = 1082 bytes.
        ASSERT_EQ(View().Recording.Stream.GetSize(),
                  kHeaderBytes + static_cast<std::int64_t>(sent.size()) * kRecordBytes);
    }
    EXPECT_EQ(View().Keeper(EKanal::RPM).Series->Count(), static_cast<int>(sent.size()));

    // Rewinds the stream and reads the whole recording back as one record, with one entry per
    // sample in each channel.
    View().Recording.Stream.SetPosition(0);
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 record;
    record.Read(View().Recording.Stream);
    ASSERT_EQ(record.RPM.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const zefo::EngineState& engine = sent[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(record.RPM[i], engine.rpm);
        EXPECT_EQ(record.PracaNaGazie[i], engine.valveOpen ? 1.0 : 0.0);
        // Each expected value is the controller's raw value times the factor it is scaled by, and
        // the tolerance is the step the record stores.
        ExpectWithinStep(record.CisnGazu[i], engine.gasPressure * 0.01, 0.01, "gas pressure");
        ExpectWithinStep(record.CisnMAP[i], engine.manifoldPressure * 0.01, 0.01, "manifold pressure");
        ExpectWithinStep(record.Lambda1[i], engine.lambda1 * 0.0196, 0.01, "lambda 1");
        // This controller's hardware type has no second probe: its byte is not a voltage.
        EXPECT_EQ(record.Lambda2[i], 0.0);
        ExpectWithinStep(record.Zasilanie[i], engine.supplyVoltage * 0.065, 0.01, "supply");
        EXPECT_EQ(record.TempGazu[i], engine.gasTemperature);
        EXPECT_EQ(record.TempReduktora[i], engine.reducerTemperature);
        using zefo::recordings::ChannelSamples;
        const ChannelSamples* const petrol[] = {&record.CzasBenz1, &record.CzasBenz2, &record.CzasBenz3,
                                                &record.CzasBenz4};
        const ChannelSamples* const gas[] = {&record.CzasGaz1, &record.CzasGaz2, &record.CzasGaz3, &record.CzasGaz4};
        // Only the first four cylinders of each group are compared.
        for (std::size_t n = 0; n < 4; ++n) {
            ExpectWithinStep((*petrol[n])[i], engine.petrolTime[n] * 0.1, 0.1, "petrol time");
            ExpectWithinStep((*gas[n])[i], engine.gasTime[n] * 0.1, 0.1, "gas time");
        }
    }
}

} // namespace

namespace {

// A drive replayed from its file while the controller stays connected.
TEST_F(LiveSamplingOnWire, CursorSearchAndLeavingAPlaybackSendTheControllerNothing)
{
    // Five reports build a short drive that is saved and then replayed.
    const std::vector<int> speeds{820, 1450, 2210, 3060, 2475};
    for (const int rpm : speeds) {
        controller_.SetRpm(rpm);
        controller_.Advance(700);
        ASSERT_NO_FATAL_FAILURE(Report());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.osc"));
    // The file lives in a temporary directory that is removed when dir goes out of scope.
    ASSERT_TRUE(View().Recording.SaveToFile(path));

    auto recogniser = std::make_shared<TInicjalizatorWersji>();
    zefo::OscilloscopeServices services;
    // Playback uses a definition made by the version recogniser. The current controller is handed
    // back without ownership, through an aliasing pointer with an empty owner.
    services.createPlaybackZefo = [recogniser] { return std::shared_ptr<TZefo_v2>(recogniser->CreatePlaybackZefo()); };
    services.currentController = [this] { return std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_); };
    View().SetServices(std::move(services));
    // Takes a snapshot of the requests the simulator has seen, so the check at the end can show
    // that playback added none.
    const std::size_t requestsBefore = controller_.Simulator().Requests().size();

    ASSERT_TRUE(View().OpenFile(path));
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        // For each sample, playback parameter 1030 must read that sample's speed within 1.
        View().GoToSample(static_cast<double>(i));
        TAVirtualZefoScalarParam* rpm = nullptr;
        ASSERT_TRUE(View().PlaybackVirtualZefo->GetScalarParam(1030, rpm));
        EXPECT_NEAR(rpm->GetValue(), speeds[i], 1.0) << i;
    }
    // With no condition enabled the whole drive matches.
    frame_.SearchForm().Conditions.front()->CheckBoxEnabled->setChecked(false);
    ASSERT_TRUE(testinput::ShowActive(frame_.SearchForm()));
    testinput::Click(*frame_.SearchForm().ButtonSearch);
    // The search finds one matching run, starting at sample 0.
    EXPECT_EQ(frame_.SearchForm().RunStarts, std::vector<int>{0});
    View().ExitPlayback();
    // Twenty passes give any traffic that leaving playback might queue a chance to go out before
    // the count is compared.
    for (int tick = 0; tick < 20; ++tick)
        RunOnce();

    EXPECT_EQ(controller_.Simulator().Requests().size(), requestsBefore);
    EXPECT_FALSE(View().IsPlayback());
    // Leaving playback puts the view back on the connected definition.
    EXPECT_EQ(View().VirtualZefo.get(), &zefo_);
}

} // namespace

// The connection state machine over a real serial port: the simulator at the
// far end of a pseudo-terminal, serving on its own thread. The test runs the
// ticks itself (the controller's timers stand still); recognitions wait on the
// real clock. Durations are never asserted.

#include "AppControllerTestSupport.h"

#include "Baud57600Device.h"
#include "Clock.h"
#include "CommPortRS232.h"
#include "ControllerSimulator.h"
#include "ForeignDevice.h"
#include "Gen2Controller.h"
#include "Gen2SettingsImage.h"
#include "GenerationRegistry.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacji.h"
#include "RecogniserTestSupport.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>

using apptest::ApplicationFixture;
using apptest::Pump;
using zefo::Bytes;

namespace {

// Matched as a prefix, so longer frames that start with these bytes also count as live-data
// requests.
const Bytes kLiveDataRequest {0xF0, 0x01, 0x01};

// Live-data requests the simulator has taken so far.
int LiveDataRequests(zefo::ControllerSimulator& simulator)
{
    // Everything the simulator has taken since it started, recognition included, so callers
    // compare differences or look for none at all.
    const auto requests = simulator.Requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const Bytes& request) {
        return request.size() >= kLiveDataRequest.size() &&
               std::equal(kLiveDataRequest.begin(), kLiveDataRequest.end(), request.begin());
    }));
}

// A pseudo-terminal where nothing answers.
struct SilentPort {
    // The thread starts at construction, so the port exists and takes requests without answering;
    // Requests() then shows whether it was probed.
    SilentPort() { simulator.StartThread(); }
    zefo::ControllerSimulator simulator;
};

class StateMachine : public ApplicationFixture {
protected:
    // Recognition on `portName`, in one tick.
    void ConnectTo(const QString& portName)
    {
        application->SelectCommPortRS232();
        application->GetCommPortRS232()->SetPortName(portName);
        application->Connect();
        EXPECT_TRUE(application->IsConnecting());
        application->Process();
    }

    bool IsConnected() const
    {
        const auto zefo = application->GetVirtualZefo();
        // Running alone does not prove a link: after a lost link the state goes back to running
        // with the port closed.
        return application->GetState() == TKontrolerAplikacji::kRunning && zefo && zefo->IsPortOpen();
    }

    void ExpectConnected()
    {
        EXPECT_TRUE(IsConnected());
        EXPECT_TRUE(application->IsLiveDataTimerEnabled());
        // The brand must show the definition the application connected with.
        EXPECT_EQ(brand->attached, application->GetVirtualZefo());
    }
};

TEST_F(StateMachine, RecognisesAGenerationTwoControllerAndRuns)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    // A definition exists before any connection; a successful recognition replaces it with a new
    // one.
    const auto placeholder = application->GetVirtualZefo();

    ConnectTo(controller.PortName());

    ExpectConnected();
    EXPECT_NE(application->GetVirtualZefo(), placeholder);
    // The new definition takes the language file the brand saved.
    EXPECT_EQ(application->GetVirtualZefo()->GetLanguageFile(), brand->savedLanguage);
    EXPECT_EQ(events.connecting, 1);
    EXPECT_EQ(events.connected, 1);
    EXPECT_EQ(events.disconnected, 0);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(" | ").toStdString();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(" | ").toStdString();
}

TEST_F(StateMachine, RequestsLiveDataOnEveryMarkAndRefreshesTheViewsOnEveryTick)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    ConnectTo(controller.PortName());
    ASSERT_TRUE(IsConnected());

    // 2 s of running as the timers would drive it: a tick every 20 ms, a
    // live-data mark every fifth tick.
    constexpr int kTicks = 100;
    // 100 ticks of 20 ms each give 2 s, with a mark on every fifth tick, so 20 marks.
    constexpr int kMarks = kTicks / 5;
    // Baselines taken after the recognition, so its own exchanges are not counted.
    const int requestsBefore = LiveDataRequests(controller.Simulator());
    const int refreshesBefore = brand->viewRefreshes;
    for (int tick = 1; tick <= kTicks; ++tick) {
        if (tick % 5 == 0)
            application->MarkLiveDataDue();
        application->Process();
        // The pump gives the simulator's thread and the port time to exchange frames between
        // ticks.
        Pump(std::chrono::milliseconds(20));
    }
    const int requests = LiveDataRequests(controller.Simulator()) - requestsBefore;

    // Exactly one view refresh per tick, whatever the link is doing.
    EXPECT_EQ(brand->viewRefreshes - refreshesBefore, kTicks);
    // A mark that finds the link busy waits for the next one; the tick makes
    // a mark of its own only when the marks are held back.
    EXPECT_GE(requests, kMarks / 2);
    // With 20 marks, between 10 and 22 requests are accepted.
    EXPECT_LE(requests, kMarks + 2);
    // Fresh live data let the oscilloscope take samples.
    EXPECT_GT(brand->oscilloscopeSamples, 0);
    EXPECT_TRUE(IsConnected());
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(" | ").toStdString();
}

TEST_F(StateMachine, WithoutMarksTheRunningTicksRequestNoLiveData)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    ConnectTo(controller.PortName());
    ASSERT_TRUE(IsConnected());
    // Time stands still: no mark falls due by itself.
    const auto clock = std::make_shared<zefo::ManualClock>(zefo::TickCount());
    // A manual clock starting from the current tick count replaces the global one for the rest of
    // the test.
    zefo::SetClock(clock);
    // Declared after the clock, so it is destroyed first: the global clock is reset even when an
    // assertion returns early, and before the manual clock is freed.
    const std::unique_ptr<void, void (*)(void*)> steadyAgain(clock.get(), [](void*) { zefo::ResetClock(); });
    // The line falls quiet after the recognition's exchanges; then one mark.
    clock->Advance(50);
    application->Process();
    Pump(std::chrono::milliseconds(20));
    application->MarkLiveDataDue();
    application->Process();
    Pump(std::chrono::milliseconds(100));
    const int requestsBefore = LiveDataRequests(controller.Simulator());
    ASSERT_EQ(requestsBefore, 1);

    // 10 ticks of 20 ms move 200 ms of manual time with no mark, and no request may follow.
    for (int tick = 0; tick < 10; ++tick) {
        clock->Advance(20);
        application->Process();
        Pump(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(LiveDataRequests(controller.Simulator()), requestsBefore);

    // A mark held back for longer than the interval and 100 ms is made by the tick.
    clock->Advance(1);
    application->Process();
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(LiveDataRequests(controller.Simulator()), requestsBefore + 1);
}

TEST_F(StateMachine, AnUnpluggedControllerLeadsToTheLostLinkMessageAndAReconnectWorks)
{
    // Held by pointer so a new controller, with a new port, can replace it later in the test.
    auto controller = std::make_unique<zefo::Gen2Controller>();
    controller->StartThread();
    Started();
    ConnectTo(controller->PortName());
    ASSERT_TRUE(IsConnected());

    controller->Simulator().Unplug();
    int tick = 0;
    // Ticks, with a mark on every fifth, until the lost link shows its box.
    ASSERT_TRUE(TickUntil([this, &tick] {
        if (++tick % 5 == 0)
            application->MarkLiveDataDue();
        return !presenter->boxes.empty();
    }));
    // One message, 801, which is also what the fixture reports when nothing answers.
    EXPECT_EQ(presenter->Texts(), QStringList {"801"});
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::IconMask, zefo::mb::IconWarning);
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kDisconnect);

    // The next tick closes the link; the disconnected definition stays attached.
    application->Process();
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
    EXPECT_FALSE(application->GetVirtualZefo()->IsPortOpen());
    EXPECT_FALSE(application->GetCommPort()->IsOpen());
    EXPECT_FALSE(application->IsLiveDataTimerEnabled());
    EXPECT_EQ(brand->attached, application->GetVirtualZefo());
    EXPECT_GE(events.disconnected, 1);
    // Further ticks neither reconnect nor repeat the message.
    for (int i = 0; i < 10; ++i)
        application->Process();
    EXPECT_EQ(presenter->Texts(), QStringList {"801"});

    // Plugged in again (the cable, and so the port, is a new one).
    controller = std::make_unique<zefo::Gen2Controller>();
    controller->StartThread();
    ConnectTo(controller->PortName());
    ExpectConnected();
    EXPECT_EQ(events.connected, 2);
}

TEST_F(StateMachine, ResetsSinceTheLastConnectionAreToldAndAnOverdueServiceIsAskedOncePerConnection)
{
    zefo::Gen2Controller controller;
    controller.SetSetting(15, 5);
    controller.SetError(11, true); // 1511: service interval reached
    controller.StartThread();
    Started();
    ConnectTo(controller.PortName());
    ASSERT_TRUE(IsConnected());
    // The reset count from setting 15 appears in the message.
    EXPECT_EQ(presenter->Texts(), QStringList {"802_V2 resets 5"});

    int tick = 0;
    // Three oscilloscope samples show that live data has come in several times, and the overdue
    // service must still be asked about only once.
    ASSERT_TRUE(TickUntil([this, &tick] {
        if (++tick % 5 == 0)
            application->MarkLiveDataDue();
        return brand->oscilloscopeSamples >= 3;
    }));
    EXPECT_EQ(brand->serviceQuestions, 1);
}

TEST_F(StateMachine, EveryFailedOutcomeIsReportedAndTheLinkClosed)
{
    enum class Kind { NoPort, Silent, HighSpeed, OtherFamily };
    const struct {
        Kind kind;
        const char* name;
        QString message;
    } cases[] = {
        {Kind::NoPort, "no such port", "800"},
        {Kind::Silent, "nothing answers", "801"},
        {Kind::HighSpeed, "57600 Bd device", "809 extra www.example.test"},
        {Kind::OtherFamily, "other family", "808"},
    };
    Started();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->boxes.clear();
        // Each case gets a fresh simulator; the 57600 Bd or foreign device attaches to it before
        // its thread starts.
        zefo::ControllerSimulator simulator;
        std::unique_ptr<zefo::Baud57600Device> fast;
        std::unique_ptr<zefo::ForeignDevice> foreign;
        if (c.kind == Kind::HighSpeed)
            fast = std::make_unique<zefo::Baud57600Device>(simulator);
        if (c.kind == Kind::OtherFamily)
            foreign = std::make_unique<zefo::ForeignDevice>(simulator);
        simulator.StartThread();
        // The no-port case points at a name in the fixture's folder where no port exists.
        ConnectTo(c.kind == Kind::NoPort ? folder.filePath(QStringLiteral("ttyGone")) : simulator.PortName());

        EXPECT_EQ(presenter->Texts(), QStringList {c.message});
        // Each failure leaves the machine in disconnect until the next tick closes the link and
        // returns it to running.
        EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kDisconnect);
        application->Process();
        EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
        EXPECT_FALSE(application->GetCommPort()->IsOpen());
        EXPECT_FALSE(application->IsLiveDataTimerEnabled());
        EXPECT_EQ(brand->attached, application->GetVirtualZefo());
    }
    // None of the four cases may count as connected.
    EXPECT_EQ(events.connected, 0);
}

TEST_F(StateMachine, AGenerationWithoutADefinitionIsNamedAndOneAboveTheHighestGetsMessage807)
{
    Started();
    // Every generation up to the highest is served; this table lacks one.
    zefo::GenerationRegistry withoutTen = zefo::GenerationRegistry::BuiltIn();
    withoutTen.Remove(10);
    application->GetRecogniser().SetGenerations(withoutTen);
    const struct {
        std::uint8_t generation;
        QString message;
    } cases[] = {
        {10, "807_V1 generation 10"},
        {12, "807 generation 12, see www.example.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.generation));
        presenter->boxes.clear();
        zefo::Gen2Controller controller;
        // The controller reports the case's generation in the firmware-info byte of its settings
        // image.
        controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo, c.generation);
        controller.StartThread();
        ConnectTo(controller.PortName());

        EXPECT_EQ(presenter->Texts(), QStringList {c.message});
        application->Process();
        EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
        EXPECT_FALSE(application->GetCommPort()->IsOpen());
    }
}

TEST_F(StateMachine, AControllerInItsBootLoaderHaltsTheMachineForTheFirmwareUpdate)
{
    zefo::Gen2Controller controller;
    // Stranded before its thread starts, so the first request already meets the boot loader.
    apptest::StrandInBootloader(controller);
    controller.StartThread();
    Started();

    ConnectTo(controller.PortName());

    // The machine halts and hands over to the firmware update exactly once, without any message
    // box.
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kHalted);
    EXPECT_EQ(events.bootloaderFound, 1);
    EXPECT_EQ(events.connected, 0);
    EXPECT_EQ(brand->firmwareUpdates, 1);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(" | ").toStdString();
    // Halted: the ticks only step the port engines; no live data is asked for.
    const int refreshes = brand->viewRefreshes;
    application->MarkLiveDataDue();
    for (int i = 0; i < 5; ++i)
        application->Process();
    EXPECT_EQ(brand->viewRefreshes, refreshes);
    EXPECT_EQ(LiveDataRequests(controller.Simulator()), 0);
    // The port stays open for the update, even though no live data is asked for.
    EXPECT_TRUE(application->GetCommPort()->IsOpen());
}

class AutoSearch : public ApplicationFixture {
protected:
    void SearchOver(const QStringList& ports)
    {
        // The first function leaves its three lists untouched; the second gives the search exactly
        // the listed ports.
        application->SetAutoSearchPorts({[](QStringList&, QStringList&, QStringList&) {}, [ports] { return ports; }});
    }
};

TEST_F(AutoSearch, FindsTheOneControllerAmongThreePortsAndConnectsOnTheNextTick)
{
    SilentPort first;
    zefo::Gen2Controller controller;
    controller.StartThread();
    SilentPort last;
    Started();
    SearchOver({first.simulator.PortName(), controller.PortName(), last.simulator.PortName()});
    QStringList probed;
    // Records the port name each time a probe is announced.
    application->OnAutoSearchProbing.Add(
        TPlainClosure(this, 1, [this, &probed] { probed << application->GetAutoSearchPortName(); }));

    application->StartPortAutoSearch();
    application->Process();

    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kEvaluate);
    // The controller's port appears twice, once when it is probed and once at the end of the
    // search; the last port is never reached.
    EXPECT_EQ(probed, (QStringList {first.simulator.PortName(), controller.PortName(), controller.PortName()}));
    EXPECT_TRUE(last.simulator.Requests().empty());
    EXPECT_EQ(events.connecting, 1);
    EXPECT_EQ(events.autoSearchStarted, 1);
    EXPECT_EQ(events.autoSearchFound, 1);
    EXPECT_EQ(events.autoSearchFinished, 1);
    EXPECT_FALSE(application->IsPortAutoSearchRunning());
    // The search ends in evaluate with the port open, and the next tick finishes the connection.
    EXPECT_TRUE(application->IsProcessTimerEnabled());
    EXPECT_TRUE(application->GetCommPort()->IsOpen());

    application->Process();
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
    EXPECT_TRUE(application->GetVirtualZefo()->IsPortOpen());
    EXPECT_EQ(events.connected, 1);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(" | ").toStdString();
}

TEST_F(AutoSearch, NothingFoundAfterTwoRoundsReports801)
{
    SilentPort only;
    Started();
    SearchOver({only.simulator.PortName()});
    application->StartPortAutoSearch();
    application->Process();

    // Two rounds over the one silent port end in 801, and the machine returns to running with the
    // port closed.
    EXPECT_EQ(presenter->Texts(), QStringList {"801"});
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
    EXPECT_EQ(events.autoSearchProbing, 3); // each round, and once at the end
    EXPECT_EQ(events.disconnected, 1);
    EXPECT_EQ(events.autoSearchFinished, 1);
    EXPECT_FALSE(application->IsPortAutoSearchRunning());
    EXPECT_FALSE(application->GetCommPort()->IsOpen());
}

TEST_F(AutoSearch, TheSelectedPortAnsweringFirstEndsTheSearchBeforeItIsAnnounced)
{
    zefo::Gen2Controller controller;
    controller.StartThread();
    Started();
    SearchOver({});
    application->SelectCommPortRS232();
    application->GetCommPortRS232()->SetPortName(controller.PortName());
    // The selected port is tried before any listed one; its answer ends the search before the
    // start or finish event is raised, and only the found event is counted.
    application->SetTrySelectedPortFirst();
    application->StartPortAutoSearch();
    application->Process();

    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kEvaluate);
    EXPECT_EQ(events.autoSearchStarted, 0);
    EXPECT_EQ(events.autoSearchFinished, 0);
    EXPECT_EQ(events.autoSearchFound, 1);
    application->Process();
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
    EXPECT_TRUE(application->GetVirtualZefo()->IsPortOpen());
}

TEST_F(AutoSearch, StoppingDuringAProbeEndsTheSearchAsAborted)
{
    SilentPort first;
    SilentPort second;
    Started();
    SearchOver({first.simulator.PortName(), second.simulator.PortName()});
    // Stopped from inside the first probe, as the search window's Exit does.
    // The window is the stop's context: the stop posted by the probing event
    // that reports the abort is never run, and goes with the window instead
    // of reaching a later test's controller.
    QObject window;
    application->OnAutoSearchProbing.Add(TPlainClosure(this, 2, [this, &window] {
        if (application->IsPortAutoSearchRunning())
            QTimer::singleShot(0, &window, [this] { application->StopPortAutoSearch(); });
    }));
    application->StartPortAutoSearch();
    application->Process();

    // Aborted in disconnect: the second port was never probed and no 801 box was shown; the next
    // tick returns the machine to running.
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kDisconnect);
    EXPECT_TRUE(second.simulator.Requests().empty());
    EXPECT_EQ(events.disconnected, 1);
    EXPECT_EQ(events.autoSearchFinished, 1);
    EXPECT_TRUE(presenter->boxes.empty());
    application->Process();
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kRunning);
}

} // namespace

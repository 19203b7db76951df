// The generation-2 application-side controller: the order in which its
// handlers see replies, queue outcomes and parameter events; the link
// watchdog, the port check and the connection code; fresh live data; the
// settings write after a load, against the simulated controller.

#include "EventCounterTestSupport.h"
#include "GenerationsTestSupport.h"
#include "PortlessGen2TestSupport.h"

#include "Clock.h"
#include "CommPortRS232.h"
#include "Gen2Controller.h"
#include "Gen2SettingsImage.h"
#include "SerializacjaDanych.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoScalarParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;

// Logs each handler by name before running it; the rules between
// parameters are left out, so that only the subscriptions show.
class RecordingKontroler : public TKontrolerZefo_v2 {
public:
    // The log is held by reference and shared with the definition's own log. It must outlive this
    // recorder, and entries from both sides land in one sequence, in the order the handlers ran.
    explicit RecordingKontroler(Log& log) : log_(log) {}

// Logs the handler's name and then runs the inherited handler, so the controller keeps its
// behaviour. Anything that handler triggers in turn appears after its name.
#define ZEFO_RECORD(Name)                                                                                             \
    void Name() override                                                                                               \
    {                                                                                                                  \
        log_.push_back(#Name);                                                                                         \
        TKontrolerZefo_v2::Name();                                                                                     \
    }
// Logs the name without calling the inherited handler. Nothing the real handler would trigger
// reaches the log, so each event shows only the subscriptions it hits directly.
#define ZEFO_RECORD_ONLY(Name)                                                                                        \
    void Name() override { log_.push_back(#Name); }

    // The first eleven handlers keep their inherited work. The last seven only log, because their
    // inherited work would touch other parameters and add unrelated entries.
    ZEFO_RECORD(OnBootloaderInfoReceived)
    ZEFO_RECORD(OnLiveDataReceived)
    ZEFO_RECORD(CheckConnectionCode)
    ZEFO_RECORD(CaptureStartConnectionCode)
    ZEFO_RECORD(OnSettingsImageReceived)
    ZEFO_RECORD(OnControllerIdentified)
    ZEFO_RECORD(OnTransmissionFailed)
    ZEFO_RECORD(RestartLinkWatchdog)
    ZEFO_RECORD(OnFirmwareInfoChanged)
    ZEFO_RECORD(OnParametersChangedRecalculate)
    ZEFO_RECORD(OnParametersChanged)
    ZEFO_RECORD_ONLY(OnInjectorTypeChanged)
    ZEFO_RECORD_ONLY(UpdateVersionDependentParameters)
    ZEFO_RECORD_ONLY(OnCylinderVariantChanged)
    ZEFO_RECORD_ONLY(OnWorkingPressureChanged)
    ZEFO_RECORD_ONLY(OnMinimumPressureChanged)
    ZEFO_RECORD_ONLY(OnGasLevelSensorKindChanged)
    ZEFO_RECORD_ONLY(UpdateGeneralPetrolInjectionTime)
#undef ZEFO_RECORD
#undef ZEFO_RECORD_ONLY

    using TKontrolerZefo_v2::IsReferenceCodeKept;
    using TKontrolerZefo_v2::AreWorkTimesMarked;
    using TKontrolerZefo_v2::SetWorkTimesMarked;
    using TKontrolerZefo_v2::SetSettingsWritePending;

private:
    // A reference and not a copy: the constructor's argument, usually the owning definition's log,
    // receives every entry.
    Log& log_;
};

// A brand hook that only logs and never calls the inherited version, so brand-specific injector
// types stay out of each test.
class RecordingMarki : public TKontrolerMarkiZefo_v2 {
public:
    explicit RecordingMarki(Log& log) : log_(log) {}
    // Its entry ends the expected sequence after a change of type, model or firmware.
    void AddBrandInjectorTypes() override { log_.push_back("AddBrandInjectorTypes"); }

private:
    Log& log_;
};

// The full generation-2 definition whose reply handlers only log that they
// ran (first, as they were subscribed first).
class RecordingZefo : public TZefo_v2 {
public:
    // The port may be null, which gives a definition with no link. With logReplies set, the
    // definition's reply handlers only log "reply"; without it, they run their inherited decoding.
    explicit RecordingZefo(std::shared_ptr<TVirtualZefoCommPort> port, bool logReplies = true)
        : TZefo_v2(std::move(port), {}), logReplies_(logReplies)
    {
        // The raw pointer is taken before ownership moves to the definition. It stays valid for as
        // long as this definition owns the controller.
        auto kontroler = std::make_unique<RecordingKontroler>(log);
        recorder = kontroler.get();
        // The controller and the brand hooks both log into this object's log, so one sequence
        // holds all three sources.
        SetKontroler(std::move(kontroler));
        SetMarki(std::make_unique<RecordingMarki>(log));
    }

// With logReplies_ set, the reply is logged and the inherited decoding is skipped. Tests that need
// the real reply, such as the connection-code checks, construct with false.
#define ZEFO_REPLY(Name)                                                                                              \
    void Name() override                                                                                               \
    {                                                                                                                  \
        if (logReplies_)                                                                                               \
            log.push_back("reply");                                                                                    \
        else                                                                                                           \
            TZefo_v2::Name();                                                                                          \
    }
    ZEFO_REPLY(OnSettingsReply)
    ZEFO_REPLY(OnSettingsImageReply)
    ZEFO_REPLY(OnCalibrationAbortReply)
    ZEFO_REPLY(OnLiveDataReply)
    ZEFO_REPLY(OnMainQueueLiveDataReply)
    ZEFO_REPLY(OnBootloaderInfoReply)
#undef ZEFO_REPLY

    Log log;
    // Not owning: the definition holds the controller. The pointer only gives tests the recorder's
    // extra members.
    RecordingKontroler* recorder = nullptr;

private:
    // Fixed at construction: it chooses, for all six reply handlers at once, whether to log or to
    // decode.
    bool logReplies_;
};

// Fetches parameter number from the definition through the test helper, viewed as a handler so its
// change and value-set events can be fired directly.
TAVirtualZefoParamHandler& Handler(TZefo_v2& zefo, unsigned number)
{
    return gentest::ParameterOf<TAVirtualZefoParamHandler>(zefo, number);
}

// --- Order of the handlers ---------------------------------------------------------------

TEST(KontrolerZefo_v2Order, EachEventReachesTheDefinitionFirstThenTheControllersHandlersInTheirOrder)
{
    using Fire = std::function<void(TZefo_v2&)>;
    // Each case finds the packet keyed by its request bytes and fires that packet's success event,
    // as if the controller had answered. The request is copied into the closure.
    const auto packet = [](Bytes request) {
        return [request](TZefo_v2& z) { z.Packet(request).SuccessEvent.Fire(); };
    };
    // ChangeEvent stands for a value read from the controller and ValueSetEvent, on the next line,
    // for a value set on the application side, as the case names use them.
    const auto changed = [](unsigned n) { return [n](TZefo_v2& z) { Handler(z, n).ChangeEvent.Fire(); }; };
    const auto valueSet = [](unsigned n) { return [n](TZefo_v2& z) { Handler(z, n).ValueSetEvent.Fire(); }; };
    // The tail that every change of type, model or firmware major or minor number must produce.
    // The two log-only entries follow because the inherited OnFirmwareInfoChanged calls into them.
    const Log identityChanged{"OnFirmwareInfoChanged", "UpdateVersionDependentParameters", "AddBrandInjectorTypes"};
    // An empty expected log means the controller did not subscribe to that event at all. A log
    // without "reply" means the definition did not subscribe to it.
    const struct {
        const char* what;
        Fire fire;
        Log expected;
    } cases[] = {
        {"boot-loader information", packet({0xF0, 0x08, 0x08}),
         {"reply", "OnBootloaderInfoReceived", "OnControllerIdentified"}},
        {"second-queue live data", [](TZefo_v2& z) { z.GetLiveDataPacket()->SuccessEvent.Fire(); },
         {"reply", "OnLiveDataReceived", "CheckConnectionCode"}},
        {"main-queue live data", packet({0xF0, 0x01, 0x01}), {"reply", "OnLiveDataReceived", "CheckConnectionCode"}},
        {"calibration abort", packet({0xF0, 0x05, 0x00}), {"reply", "CaptureStartConnectionCode"}},
        {"all settings", packet({0xF0, 0x26}), {"reply", "CaptureStartConnectionCode"}},
        {"settings read", packet({0xF0, 0x0C, 0x01}), {"CaptureStartConnectionCode"}},
        {"settings image", packet({0xF0, 0x0C, 0x00}),
         {"reply", "CaptureStartConnectionCode", "OnSettingsImageReceived", "OnControllerIdentified"}},
        {"main queue failure", [](TZefo_v2& z) { z.GetQueue().FailureEvent.Fire(); }, {"OnTransmissionFailed"}},
        {"main queue resend", [](TZefo_v2& z) { z.GetQueue().ResendEvent.Fire(); }, {"RestartLinkWatchdog"}},
        {"main queue success", [](TZefo_v2& z) { z.GetQueue().SuccessEvent.Fire(); }, {"RestartLinkWatchdog"}},
        {"second queue success", [](TZefo_v2& z) { z.GetSecondQueue().SuccessEvent.Fire(); }, {"RestartLinkWatchdog"}},
        {"second queue resend", [](TZefo_v2& z) { z.GetSecondQueue().ResendEvent.Fire(); }, {}},
        {"second queue failure", [](TZefo_v2& z) { z.GetSecondQueue().FailureEvent.Fire(); }, {}},
        {"injector type set", valueSet(112), {"OnInjectorTypeChanged"}},
        {"injector type read", changed(112), {}},
        {"type read", changed(46), identityChanged},
        {"model read", changed(45), identityChanged},
        {"firmware major read", changed(41), identityChanged},
        {"firmware minor read", changed(42), identityChanged},
        {"board set", valueSet(47), {}},
        {"cylinder variant set", valueSet(48), {"OnCylinderVariantChanged"}},
        {"cylinder variant read", changed(48), {"OnCylinderVariantChanged"}},
        {"working pressure set", valueSet(106), {"OnWorkingPressureChanged"}},
        {"working pressure read", changed(106), {}},
        {"minimum pressure set", valueSet(107), {"OnMinimumPressureChanged"}},
        {"gas-level sensor set", valueSet(160), {"OnGasLevelSensorKindChanged"}},
        {"decoding pass", [](TZefo_v2& z) { z.GetRegistry().UpdatedEvent.Fire(); },
         {"OnParametersChangedRecalculate", "UpdateGeneralPetrolInjectionTime", "OnParametersChanged"}},
    };
    // Each case gets a fresh definition, so no subscription or flag left by an earlier case can
    // change the order. The log is cleared after Setup so that only the fired event shows.
    for (const auto& c : cases) {
        RecordingZefo zefo(nullptr);
        zefo.Setup(nullptr);
        zefo.log.clear();
        c.fire(zefo);
        EXPECT_EQ(zefo.log, c.expected) << c.what;
    }

    // The model-name parameters follow the board version and were
    // subscribed before the controller: their own changes come first.
    RecordingZefo zefo(nullptr);
    zefo.Setup(nullptr);
    zefo.log.clear();
    Handler(zefo, 47).ChangeEvent.Fire();
    // Guards the iterator arithmetic below: a shorter log would put the start before begin().
    ASSERT_GE(zefo.log.size(), identityChanged.size());
    EXPECT_EQ(Log(zefo.log.end() - static_cast<std::ptrdiff_t>(identityChanged.size()), zefo.log.end()), identityChanged);
}

TEST(KontrolerZefo_v2Order, AControllerLeavesEveryEventItJoinedWhenItGoes)
{
    RecordingZefo zefo(nullptr);
    zefo.Setup(nullptr);
    // Takes a snapshot of the subscriber counts on four events: the settings-image reply, the
    // main-queue failure, the cylinder-variant change and the decoding pass.
    const auto counts = [&] {
        return std::vector<int>{zefo.Packet({0xF0, 0x0C, 0x00}).SuccessEvent.GetCount(),
                                zefo.GetQueue().FailureEvent.GetCount(), Handler(zefo, 48).ChangeEvent.GetCount(),
                                zefo.GetRegistry().UpdatedEvent.GetCount()};
    };
    // Already includes the first controller's subscriptions, so the checks below measure only the
    // second controller.
    const std::vector<int> before = counts();
    {
        RecordingKontroler second(zefo.log);
        // The second controller adds 3 handlers to the image reply (code capture, image received,
        // identified), 1 to the queue failure, 1 to parameter 48, and 2 to the decoding pass
        // (recalculate and changed), matching the order table above.
        second.Attach(&zefo, nullptr);
        EXPECT_EQ(counts(), (std::vector<int>{before[0] + 3, before[1] + 1, before[2] + 1, before[3] + 2}));
    }
    // Leaving the scope destroys the second controller. Every count must drop back, or a later
    // event would call into a destroyed object.
    EXPECT_EQ(counts(), before);
}

// --- Fresh live data -----------------------------------------------------------------------

TEST(KontrolerZefo_v2LiveData, ChangesCountOnlyAfterLiveDataAndStayUntilBothFlagsAreCleared)
{
    RecordingZefo zefo(nullptr);
    zefo.Setup(nullptr);
    // The controller that Setup attached, reached through the definition rather than through
    // recorder, since the events below go to the base behaviour.
    TKontrolerZefo_v2& k = *zefo.GetKontrolerZefo();
    gentest::EventCounter changes;
    k.ParametersChangedEvent.Add(&changes, &gentest::EventCounter::Count);
    // A decoding pass is the registry's update event; only after live data does the controller
    // turn one into ParametersChangedEvent.
    const auto decodingPass = [&] { zefo.GetRegistry().UpdatedEvent.Fire(); };
    const auto liveReply = [&] { zefo.GetLiveDataPacket()->SuccessEvent.Fire(); };

    // Neither flag is set yet, so the pass fires no change.
    decodingPass();
    EXPECT_EQ(changes.count, 0) << "no live data yet";
    EXPECT_FALSE(k.HasFreshLiveData());

    // The live-data reply sets one flag, and fresh data need the decoding pass as well.
    liveReply();
    EXPECT_FALSE(k.HasFreshLiveData()) << "the decoding pass has not run yet";
    // With only the live-data flag set, clearing is a no-op. The pass that follows then completes
    // the pair.
    k.ClearFreshLiveData();
    decodingPass();
    EXPECT_TRUE(k.HasFreshLiveData()) << "clearing with one flag set clears nothing";
    EXPECT_EQ(changes.count, 1);
    decodingPass();
    EXPECT_EQ(changes.count, 2) << "every pass fires while live data stay received";

    // With both flags set, one clear resets both. A pass after that no longer fires, because live
    // data must arrive again first.
    k.ClearFreshLiveData();
    EXPECT_FALSE(k.HasFreshLiveData());
    decodingPass();
    EXPECT_EQ(changes.count, 2);
    EXPECT_FALSE(k.HasFreshLiveData());
}

// --- Link supervision against the simulated controller ------------------------------------

class KontrolerOnWire : public gentest::Gen2OnWire<RecordingZefo> {
protected:
    KontrolerOnWire() : Gen2OnWire(false) {}
    void SetUp() override
    {
        // Stops the fixture here if the base setup failed, before the recorder pointer it provides
        // is used.
        ASSERT_NO_FATAL_FAILURE(Gen2OnWire::SetUp());
        kontroler_ = zefo_.recorder;
        // The once-per-connection write of the work-time counters is shown
        // on its own; here it would only add traffic.
        kontroler_->SetWorkTimesMarked(true);
        // Subscribed after the recorder is taken. The pointer to the definition is set before any
        // step can fire the event.
        kontroler_->DisconnectedEvent.Add(&disconnects_, &Disconnects::Count);
        disconnects_.zefo = &zefo_;
    }
    // Counts disconnect notices and, for each one, whether the port was still open when
    // subscribers were told. This shows whether the link is ended before or after the notice.
    struct Disconnects {
        TZefo_v2* zefo = nullptr;
        int count = 0;
        int whileLinkUp = 0;
        void Count()
        {
            ++count;
            // Adds one only when the port is still open at the moment the event fires.
            whileLinkUp += zefo->IsPortOpen() ? 1 : 0;
        }
    };

    RecordingKontroler* kontroler_ = nullptr;
    Disconnects disconnects_;
};

// The watchdog against a controller that never answers, on a clock that
// moves only when told, installed before the port reads it: the port takes
// its first link-free time from the clock it finds.
class KontrolerWatchdog : protected gentest::ClockHolder<zefo::ManualClock>, public KontrolerOnWire {
protected:
    // The clock base is listed before the fixture base, so it is built first. The port then reads
    // this manual clock, starting at 200000, for its first link-free time.
    KontrolerWatchdog() : ClockHolder(200000u) {}

    // Each Process call is one step; the watchdog expires only when both enough time and enough
    // steps have passed since its last restart.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            kontroler_->Process();
    }
};

TEST_F(KontrolerWatchdog, AnExpiredWatchdogDropsTheLinkOnlyFromThe41stStepOn)
{
    // With the clock still, 60 steps do not count as expiry.
    Steps(60);
    EXPECT_TRUE(zefo_.IsPortOpen()) << "steps alone do not expire the watchdog";

    // The restart resets both the time and the step count. After it, another 3001 ms and 40 steps
    // still leave the link up; the 41st step drops it.
    clock_->Advance(3001);
    kontroler_->RestartLinkWatchdog();
    clock_->Advance(3001);
    Steps(40);
    EXPECT_TRUE(zefo_.IsPortOpen()) << "expired, but only 40 steps since the restart";
    Steps(1);
    EXPECT_FALSE(zefo_.IsPortOpen());
    EXPECT_EQ(disconnects_.count, 1);
    // The count of one shows a single notice even though the steps continue past expiry.
    EXPECT_EQ(disconnects_.whileLinkUp, 1) << "subscribers hear of it while the link is still up";
}

// From the order table, a main-queue resend restarts the watchdog and a second-queue resend has no
// subscriber.
TEST_F(KontrolerWatchdog, AResendOnTheMainQueueKeepsTheLinkAliveOneOnTheSecondQueueDoesNot)
{
    // 40 steps after 3001 ms are one short of the limit. The main-queue resend then restarts both
    // counters.
    clock_->Advance(3001);
    Steps(40);
    zefo_.GetQueue().ResendEvent.Fire();
    clock_->Advance(3001);
    Steps(40);
    EXPECT_TRUE(zefo_.IsPortOpen());
    // This resend restarts nothing, so the next step is the 41st since the main-queue restart,
    // with more than 3001 ms gone, and the link drops.
    zefo_.GetSecondQueue().ResendEvent.Fire();
    Steps(1);
    EXPECT_FALSE(zefo_.IsPortOpen());
}

TEST_F(KontrolerWatchdog, AShorterResponseTimeoutServesEveryControllerAttachedAfterwards)
{
    // Puts the default timeout back at scope end, even after a failed assertion. The setting
    // outlives this controller and would otherwise reach every later test.
    struct Restore {
        TKontrolerZefo_v2& k;
        ~Restore() { k.SetResponseTimeout(TKontrolerZefo_v2::kDefaultResponseTimeout); }
    } restore{*kontroler_};
    kontroler_->SetResponseTimeout(10);
    // Shares the fixture's port and decodes replies for real. It is attached after the timeout
    // change, which it must inherit.
    RecordingZefo later(port_, false);
    later.Setup(nullptr);
    later.Connect();
    // At 9000 ms, 50 steps are past the step limit but inside the 10 s timeout. One more step
    // after a further 1001 ms, 10001 ms in all, ends the link.
    clock_->Advance(9000);
    for (int i = 0; i < 50; ++i)
        later.GetKontrolerZefo()->Process();
    EXPECT_TRUE(later.IsPortOpen()) << "10 s have not passed";
    clock_->Advance(1001);
    later.GetKontrolerZefo()->Process();
    EXPECT_FALSE(later.IsPortOpen());
}

TEST_F(KontrolerWatchdog, APortClosedUnderTheLinkEndsItFirstThenTells)
{
    // Closing the port beneath the link is noticed at the next step. The link ends before
    // subscribers are told, so none of them sees it up.
    port_->Close();
    Steps(1);
    EXPECT_FALSE(zefo_.IsConnected());
    EXPECT_EQ(disconnects_.count, 1);
    EXPECT_EQ(disconnects_.whileLinkUp, 0);
}

TEST_F(KontrolerWatchdog, AFailedMainQueuePacketEndsTheLinkAFailedSecondQueueOneDoesNot)
{
    // A silent simulator answers nothing, so each packet runs through its resends and then fails.
    controller_.Simulator().SetSilent(true);
    controller_.StartThread();
    // Moves the clock 1 ms per round until both queues are idle. The bound of 200000 rounds keeps
    // a stuck queue from looping forever.
    const auto runUntilIdle = [&] {
        for (int i = 0; i < 200000 && (zefo_.GetQueue().IsBusy() || zefo_.GetSecondQueue().IsBusy()); ++i) {
            clock_->Advance(1);
            zefo_.ProcessQueues();
        }
    };

    // A live-data packet on the second queue fails without ending the link, because that queue's
    // failure has no subscriber.
    zefo_.GetLiveDataPacket()->Send();
    runUntilIdle();
    EXPECT_FALSE(zefo_.GetLiveDataPacket()->WasSuccessful());
    EXPECT_TRUE(zefo_.IsPortOpen());

    // The all-settings request goes on the main queue. Its failure reaches OnTransmissionFailed,
    // which closes the port after telling subscribers.
    zefo_.Packet({0xF0, 0x26}).Send();
    runUntilIdle();
    EXPECT_FALSE(zefo_.Packet({0xF0, 0x26}).WasSuccessful());
    EXPECT_FALSE(zefo_.IsPortOpen());
    EXPECT_EQ(disconnects_.whileLinkUp, 1);
}

// --- Connection code ----------------------------------------------------------------------

TEST_F(KontrolerOnWire, ARestartedControllerIsNoticedAtTheNextLiveDataReply)
{
    controller_.StartThread();
    // Reading the image captures the start connection code as the reference that later live-data
    // replies are checked against.
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    ASSERT_TRUE(kontroler_->IsReferenceCodeKept());
    EXPECT_TRUE(kontroler_->IsLinkReady());

    ASSERT_TRUE(zefo_.RequestLiveData());
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.GetLiveDataPacket()->WasSuccessful());
    EXPECT_TRUE(zefo_.IsPortOpen()) << "the same code";
    EXPECT_EQ(disconnects_.count, 0);

    // Flipping the lowest bit makes the simulator's code differ from the reference while every
    // other byte stays the same.
    controller_.SetImageByte(zefo::Gen2SettingsImage::kStartConnectionCode,
                             controller_.ImageByte(zefo::Gen2SettingsImage::kStartConnectionCode) ^ 0x01);
    ASSERT_TRUE(zefo_.RequestLiveData());
    // The first request's success still shows: wait for this one to end.
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Simulator().Requests().size(), 3u) << "image, then two live-data requests";
    // The second live-data reply carries the changed code, so CheckConnectionCode ends the link
    // and reports it once, with the port still open at the notice.
    EXPECT_FALSE(zefo_.IsPortOpen());
    EXPECT_EQ(disconnects_.count, 1);
    EXPECT_EQ(disconnects_.whileLinkUp, 1);
}

TEST_F(KontrolerOnWire, TheRecognisersWorkingCopyIgnoresAChangedCode)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    // Once marked, this instance keeps the link through a live-data reply whose code differs from
    // the reference.
    kontroler_->MarkAsRecognitionInstance();
    controller_.SetImageByte(zefo::Gen2SettingsImage::kStartConnectionCode,
                             controller_.ImageByte(zefo::Gen2SettingsImage::kStartConnectionCode) ^ 0x01);
    ASSERT_TRUE(zefo_.RequestLiveData());
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.GetLiveDataPacket()->WasSuccessful());
    EXPECT_TRUE(zefo_.IsPortOpen());
    EXPECT_EQ(disconnects_.count, 0);
}

TEST(KontrolerZefo_v2ConnectionCode, ASettingsReplyWithTheLinkDownCapturesNothing)
{
    // No port, so the link is down. Replies are decoded for real, but capture still has nothing to
    // keep.
    RecordingZefo zefo(nullptr, false);
    zefo.Setup(nullptr);
    auto* startCode = zefo.FindParameter<TVirtualZefoHardParameter>(21);
    ASSERT_NE(startCode, nullptr);
    // Any value will do here: with the link down, capture ignores parameter 21.
    startCode->SetRawByte(0, 0x33);
    zefo.recorder->CaptureStartConnectionCode();
    EXPECT_FALSE(zefo.recorder->IsReferenceCodeKept());
}

// --- Link-state flags ---------------------------------------------------------------------

TEST_F(KontrolerOnWire, TheSettingsImageReadiesTheLinkAndGivesTheControllerItsOwnSocket)
{
    controller_.StartThread();
    // While first settings are awaited, the link does not count as ready, even with the port
    // attached.
    kontroler_->SetAwaitingFirstSettings(true);
    EXPECT_FALSE(kontroler_->IsLinkReady());
    EXPECT_EQ(kontroler_->GetCommPort(), port_);
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    EXPECT_TRUE(kontroler_->IsLinkReady());
    EXPECT_FALSE(kontroler_->IsAwaitingFirstSettings());

    // Setting a port marks the link ready again, and a null port clears it. Readiness follows the
    // port and not only the image read.
    kontroler_->ClearLinkReady();
    kontroler_->SetCommPort(port_);
    EXPECT_TRUE(kontroler_->IsLinkReady());
    kontroler_->SetCommPort(nullptr);
    EXPECT_FALSE(kontroler_->IsLinkReady());
}

// --- Settings write after a load ----------------------------------------------------------

class KontrolerSettingsWrite : public KontrolerOnWire {
protected:
    // A record stream of two settings with values the controller does not
    // hold: 2300 rpm to switch to gas, 45 s before it.
    static void Records(TSerializacjaDanych& stream)
    {
        // A definition with no port, used only to encode records. SaveParametersByNumber writes
        // just parameters 103 and 109, with the values set here.
        TZefo_v2 source(nullptr, {});
        source.Setup(nullptr);
        TAVirtualZefoScalarParam* threshold = nullptr;
        TAVirtualZefoScalarParam* delay = nullptr;
        ASSERT_TRUE(source.GetScalarParam(103, threshold));
        ASSERT_TRUE(source.GetScalarParam(109, delay));
        threshold->SetValue(2300);
        delay->SetValue(45);
        source.SaveParametersByNumber(stream, {103, 109});
        // Rewinds the stream so that the load reads the records from their start.
        stream.SetPosition(0);
    }
};

TEST_F(KontrolerSettingsWrite, LoadedSettingsAreSentAndAPendingWriteIsReportedOnce)
{
    controller_.StartThread();
    gentest::EventCounter written;
    kontroler_->SettingsWrittenEvent.Add(&written, &gentest::EventCounter::Count);
    // The pending flag is what turns a successful write into one SettingsWrittenEvent.
    kontroler_->SetSettingsWritePending(true);

    TSerializacjaDanych stream;
    Records(stream);
    // Loading queues the settings write on the main queue at once. The check below runs before any
    // queue is processed.
    zefo_.LoadParameters(stream);
    EXPECT_TRUE(zefo_.GetQueue().Contains(&zefo_.Packet({0xF0, 0x1A})));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x1A}).WasSuccessful());
    EXPECT_EQ(written.count, 1);
    EXPECT_FALSE(kontroler_->IsSettingsWritePending());

    // A further write with nothing pending says nothing.
    zefo_.GetKontrolerZefo()->AfterParametersLoaded();
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x1A}).WasSuccessful());
    EXPECT_EQ(written.count, 1);
}

// A silent controller, on a clock that moves as the program reads it.
class KontrolerSilentWrite : protected gentest::SteppingClockHolder, public KontrolerSettingsWrite {};

TEST_F(KontrolerSettingsWrite, LoadedSettingsReachTheControllersImage)
{
    controller_.StartThread();
    TSerializacjaDanych stream;
    Records(stream);
    zefo_.LoadParameters(stream);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x1A}).WasSuccessful());
    // 2300 rpm appears in the controller's image as 23 in byte 1 and 0 in byte 0.
    EXPECT_EQ(controller_.Setting(103, 1), 23);
    EXPECT_EQ(controller_.Setting(103, 0), 0);
    EXPECT_EQ(controller_.Setting(109, 0), 90) << "45 s in half seconds";
}

TEST_F(KontrolerSilentWrite, AFailedWriteLeavesItPending)
{
    // On the stepping clock, time moves as the program reads it, so the silent controller's packet
    // times out without manual advances.
    controller_.Simulator().SetSilent(true);
    controller_.StartThread();
    gentest::EventCounter written;
    kontroler_->SettingsWrittenEvent.Add(&written, &gentest::EventCounter::Count);
    kontroler_->SetSettingsWritePending(true);
    // The write is queued directly, without a load. It fails after its resends, so the flag stays
    // set for a later write to report.
    kontroler_->AfterParametersLoaded();
    ASSERT_TRUE(RunUntil([&] { return !zefo_.GetQueue().IsBusy(); }));
    EXPECT_FALSE(zefo_.Packet({0xF0, 0x1A}).WasSuccessful());
    EXPECT_EQ(written.count, 0);
    EXPECT_TRUE(kontroler_->IsSettingsWritePending());
}

TEST(KontrolerZefo_v2SettingsWrite, WithoutALinkNothingIsSent)
{
    // No port, so no link. The write is skipped before it reaches the queue, and the pending flag
    // is left as it was.
    RecordingZefo zefo(nullptr, false);
    zefo.Setup(nullptr);
    zefo.recorder->SetSettingsWritePending(true);
    zefo.recorder->AfterParametersLoaded();
    EXPECT_FALSE(zefo.GetQueue().Contains(&zefo.Packet({0xF0, 0x1A})));
    EXPECT_TRUE(zefo.recorder->IsSettingsWritePending());
}

// --- Firmware-update state ----------------------------------------------------------------

TEST(KontrolerZefo_v2Firmware, ProgressRunsFromOneToAHundredAndAnAbortOnlyStopsARunningUpdate)
{
    // Makes the protected setters reachable. The controller is not attached to any definition.
    struct Progress : TKontrolerZefo_v2 {
        using TKontrolerZefo_v2::SetFirmwareUpdateState;
        using TKontrolerZefo_v2::SetSegmentProgress;
    } k;
    EXPECT_TRUE(k.IsFirmwareUpdateIdle());
    // These checks fit 1 + 99 × done / total: 0 of 4 gives 1.0, 2 of 4 gives 50.5, and 4 of 4
    // gives 100.0.
    k.SetSegmentProgress(0, 4);
    EXPECT_DOUBLE_EQ(k.GetFirmwareUpdateProgress(), 1.0);
    k.SetSegmentProgress(2, 4);
    EXPECT_DOUBLE_EQ(k.GetFirmwareUpdateProgress(), 50.5);
    k.SetSegmentProgress(4, 4);
    EXPECT_DOUBLE_EQ(k.GetFirmwareUpdateProgress(), 100.0);

    // The first flag reads back as running and the second as succeeded. With nothing running, the
    // abort leaves the success in place.
    k.SetFirmwareUpdateState(false, true);
    k.AbortFirmwareUpdate();
    EXPECT_TRUE(k.IsFirmwareUpdateSucceeded()) << "nothing runs, nothing to abort";
    k.SetFirmwareUpdateState(true, true);
    EXPECT_TRUE(k.IsFirmwareUpdateRunning());
    // Aborting a running update clears both flags and puts the progress back at its starting value
    // of 1.0.
    k.AbortFirmwareUpdate();
    EXPECT_FALSE(k.IsFirmwareUpdateRunning());
    EXPECT_FALSE(k.IsFirmwareUpdateSucceeded());
    EXPECT_DOUBLE_EQ(k.GetFirmwareUpdateProgress(), 1.0);
}

} // namespace

// The generation-2 definition against the simulated controller over a
// pseudo-terminal: the settings image, writes, live data, the information-area
// write and a controller that falls silent.

#include "Gen2LayoutTestSupport.h"
#include "GenerationsTestSupport.h"

#include "Clock.h"
#include "CommPortRS232.h"
#include "Gen2Controller.h"
#include "Gen2LiveFrame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>

namespace {

using gen2test::Bytes;
using gen2test::LayoutZefo;

using gentest::ClockHolder;

class Gen2Wire : public gentest::Gen2OnWire<LayoutZefo> {
protected:
    Gen2Wire() : Gen2OnWire(QString()) {}

    // The port's own timer runs the engine in the program; here the queues'
    // polls do.
    void RunOnce() override
    {
        // Both queues are polled before Process, standing in for the port timer that drives them
        // in the program.
        zefo_.GetQueue().Poll();
        zefo_.GetSecondQueue().Poll();
        zefo_.Process();
    }

    TAVirtualZefoScalarParam* Scalar(unsigned number)
    {
        TAVirtualZefoScalarParam* scalar = nullptr;
        return !zefo_.IsStandIn(number) && zefo_.GetScalarParam(number, scalar) ? scalar : nullptr;
    }
};

TEST_F(Gen2Wire, TheSettingsImageReadEqualsTheControllersMemory)
{
    controller_.StartThread();
    EXPECT_TRUE(zefo_.ReadSettingsImageAndWait());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x0C, 0x00}).WasSuccessful());
    gen2test::ExpectImageIn(zefo_, controller_.Image());

    // Values of the tables built so far, as the controller's memory holds them.
    const struct {
        unsigned number;
        double value;
    } values[] = {{41, 2}, {42, 5}, {35, 2008}, {36, 3}, {56, 1}, {50, 2008}, {48, 4}, {21, 0x5A},
                  {103, 1800}, {104, 7000}, {117, 500}, {109, 30}, {106, 1.0}, {405, 1.10}};
    for (const auto& expected : values) {
        // Numbers without a real scalar are skipped, so this list only checks those the tables
        // already build.
        if (TAVirtualZefoScalarParam* scalar = Scalar(expected.number)) {
            EXPECT_NEAR(scalar->GetValueAt(0), expected.value, 1e-9) << expected.number;
        }
    }
}

TEST_F(Gen2Wire, AWrittenSettingReachesTheControllerAndReadsBackEqual)
{
    controller_.StartThread();
    // Switch to gas at 2300 rpm; 30 s to gas become 45 s (90 half seconds).
    if (TAVirtualZefoScalarParam* threshold = Scalar(103)) {
        threshold->SetValueAt(0, 2300);
    } else {
        // The rpm is held as hundreds in byte 1 and units in byte 0: 2300 gives 23 and 0, the same
        // split the live-data rpm check uses.
        zefo_.Raw(103).SetRawByte(1, 23);
        zefo_.Raw(103).SetRawByte(0, 0);
        zefo_.Raw(103).Send();
    }
    if (TAVirtualZefoScalarParam* delay = Scalar(109)) {
        delay->SetValueAt(0, 45);
    } else {
        // 45 s at half-second steps gives raw 90 in byte 0, and byte 1 stays 0 on the controller.
        zefo_.Raw(109).SetRawByte(0, 90);
        zefo_.Raw(109).Send();
    }
    // Both write packets must have completed on the line before the controller memory is
    // inspected.
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(zefo_.Packet({0xF0, 0x40}).WasSuccessful());
    EXPECT_TRUE(zefo_.Packet({0xF0, 0x22}).WasSuccessful());
    EXPECT_EQ(controller_.Setting(103, 1), 23);
    EXPECT_EQ(controller_.Setting(103, 0), 0);
    EXPECT_EQ(controller_.Setting(109, 0), 90);
    EXPECT_EQ(controller_.Setting(109, 1), 0);

    // A fresh definition reads the same back.
    LayoutZefo other(port_, {});
    other.Setup(nullptr);
    other.Connect();
    EXPECT_TRUE(other.ReadSettingsImageAndWait());
    EXPECT_EQ(other.Raw(103).GetRawByte(1), 23);
    EXPECT_EQ(other.Raw(109).GetRawByte(0), 90);
    TAVirtualZefoScalarParam* scalar = nullptr;
    if (!other.IsStandIn(103) && other.GetScalarParam(103, scalar)) {
        EXPECT_DOUBLE_EQ(scalar->GetValueAt(0), 2300);
    }
    if (!other.IsStandIn(109) && other.GetScalarParam(109, scalar)) {
        EXPECT_DOUBLE_EQ(scalar->GetValueAt(0), 45);
    }
    gen2test::ExpectImageIn(other, controller_.Image());
}

TEST_F(Gen2Wire, TheGasKeyWriteCarriesTheValveAndTheInjectorBitsAsRead)
{
    controller_.StartThread();
    // Live data is read first so the write can carry back the injector bits as the controller
    // reported them.
    ASSERT_TRUE(zefo_.RequestLiveData());
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.GetLiveDataPacket()->WasSuccessful());
    if (TAVirtualZefoScalarParam* valve = Scalar(1310)) {
        valve->SetValueAt(0, 0);
    } else {
        zefo_.Raw(1310).SetRawBit(0, 0, 1);
        zefo_.Raw(1310).Send();
    }
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(zefo_.Packet({0xF0, 0x03}).WasSuccessful());
    EXPECT_FALSE(controller_.SettingBit(1310));
    // After the valve write, bits 1061 to 1064 must still be set and 1065 to 1068 clear, matching
    // what was read.
    for (unsigned n = 1061; n <= 1068; ++n)
        EXPECT_EQ(controller_.SettingBit(static_cast<int>(n)), n <= 1064) << n;
}

TEST_F(Gen2Wire, LiveValuesFollowTheEngine)
{
    controller_.StartThread();
    for (const int rpm : {820, 2450, 3280}) {
        controller_.SetRpm(rpm);
        controller_.Advance(1000);
        // The expected state is taken after the engine advances and before the request, so it
        // matches the reply that follows.
        const zefo::EngineState engine = controller_.Live();
        ASSERT_TRUE(zefo_.RequestLiveData());
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_TRUE(zefo_.GetLiveDataPacket()->WasSuccessful());
        SCOPED_TRACE(rpm);
        // For example, 2450 rpm arrives as 24 in byte 1 and 50 in byte 0.
        EXPECT_EQ(zefo_.Raw(1030).GetRawByte(1) * 100 + zefo_.Raw(1030).GetRawByte(0), rpm);
        for (unsigned n = 0; n < 4; ++n) {
            // Injection times are little-endian 16-bit values: byte 0 plus 256 times byte 1.
            EXPECT_EQ(zefo_.Raw(1001 + n).GetRawByte(0) + 256 * zefo_.Raw(1001 + n).GetRawByte(1),
                      engine.petrolTime[n]);
            EXPECT_EQ(zefo_.Raw(1021 + n).GetRawByte(0) + 256 * zefo_.Raw(1021 + n).GetRawByte(1),
                      engine.gasTime[n]);
        }
        EXPECT_EQ(zefo_.Raw(1050).GetRawByte(1) * 256 + zefo_.Raw(1050).GetRawByte(0), engine.gasPressure);
        EXPECT_EQ(zefo_.Raw(1051).GetRawByte(1) * 256 + zefo_.Raw(1051).GetRawByte(0), engine.manifoldPressure);
        EXPECT_EQ(zefo_.Raw(1301).GetRawBit(0), engine.running ? 1 : 0);
        EXPECT_EQ(zefo_.Raw(1310).GetRawBit(0), engine.valveOpen ? 1 : 0);
        // The expected temperature is cut to its low byte, so the comparison works for any value
        // the engine reports.
        EXPECT_EQ(zefo_.Raw(1110).GetRawByte(0), static_cast<std::uint8_t>(engine.reducerTemperature));
        if (TAVirtualZefoScalarParam* speed = Scalar(1030)) {
            EXPECT_DOUBLE_EQ(speed->GetValueAt(0), rpm);
        }
    }
}

TEST_F(Gen2Wire, TheInformationAreaWriteFollowsALiveDataExchange)
{
    controller_.StartThread();
    for (unsigned i = 0; i < 4; ++i)
        zefo_.Counter(2).SetRawByte(i, static_cast<std::uint8_t>(0x10 + i));
    for (unsigned i = 0; i < 11; ++i)
        zefo_.Raw(620).SetRawByte(i, static_cast<std::uint8_t>(0x40 + i));
    zefo_.Raw(640).SetRawByte(0, 7);
    TVZTransmissionCombinedPacket_v2& write = zefo_.Packet({0xF0, 0x3B});
    write.Send();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(write.WasSuccessful());

    const std::vector<Bytes> requests = controller_.Simulator().Requests();
    // Exactly two requests reach the controller: one live-data exchange, then the write behind it.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (Bytes{0xF0, 0x01, 0x01, 0xF2}));
    // The frame is rebuilt so its bytes can be compared with what the controller received.
    write.BuildFrame();
    EXPECT_EQ(requests[1], write.GetRequest());
    const Bytes image = controller_.Image();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(image[42 + 8 + i], 0x10 + i);
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(image[62 + 6 * 11 + i], 0x40 + i);
    EXPECT_EQ(image[184], 7);
    // The write's reply echoes 255 bytes of controller memory starting at offset 42.
    EXPECT_EQ(write.GetReplyData(), Bytes(image.begin() + 42, image.begin() + 42 + 255));
}

TEST_F(Gen2Wire, LiveDataMarksOverDroppedAndLateRepliesKeepOneExchangeOnTheLine)
{
    using Fault = zefo::ControllerSimulator::Fault;
    zefo::ControllerSimulator& sim = controller_.Simulator();
    // Every fifth reply lost, the others 30 ms late; the controller reports
    // any request that meets a reply it still owes.
    for (int i = 0; i < 100; ++i)
        sim.InjectFault(i % 5 == 4 ? Fault::Drop : Fault::Delay, 30);
    controller_.StartThread();
    const auto start = std::chrono::steady_clock::now();
    auto nextMark = start;
    for (auto now = start; now - start < std::chrono::seconds(3); now = std::chrono::steady_clock::now()) {
        if (now >= nextMark) {
            zefo_.RequestLiveData();
            // Marks advance on a fixed 100 ms grid from the start, not from the time they were
            // handled, so about 30 marks fall in the run.
            nextMark += std::chrono::milliseconds(100);
        }
        RunOnce();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    EXPECT_GE(sim.Requests().size(), 10u);
}

// --- Time stepped by the test ----------------------------------------------------------

class Gen2WireManualClock : protected ClockHolder<zefo::ManualClock>, public Gen2Wire {
protected:
    // ClockHolder is listed first among the bases, so the manual clock exists before Gen2Wire
    // builds the definition and controller.
    Gen2WireManualClock() : ClockHolder(50000u) {}

    // One processing step with one engine step of each queue's sockets.
    void Step()
    {
        zefo_.Process();
        // Only the main queue is polled; these tests drive the live data and the information-area
        // write on it alone.
        zefo_.GetQueue().Poll();
    }
};

TEST_F(Gen2WireManualClock, AnInformationAreaWriteTooLateAfterItsLiveDataWaitsForTheNextWindow)
{
    TVZTransmissionCombinedPacket_v2& live = zefo_.Packet({0xF0, 0x01, 0x01});
    TVZTransmissionCombinedPacket_v2& write = zefo_.Packet({0xF0, 0x3B});
    int liveReplies = 0;
    int successes = 0;
    live.SuccessEvent.Add(TVirtualZefoClosure(&liveReplies, 0, [&] { ++liveReplies; }));
    write.SuccessEvent.Add(TVirtualZefoClosure(&successes, 0, [&] { ++successes; }));

    write.Send();
    Step();
    Step();
    // The write first causes a live-data request, which the controller answers here.
    ASSERT_TRUE(controller_.ServeRequests(1));
    for (int i = 0; i < 200 && liveReplies == 0; ++i)
        Step();
    ASSERT_EQ(liveReplies, 1);
    // The queue is held up past the window before it takes the write: a new
    // live-data exchange opens the next window.
    clock_->Advance(TVZInstrukcjaIOS::kWindowMs + 1);
    const auto serveNext = [this] {
        // Up to 20 attempts, each one a step plus 10 ms of manual time, until the controller
        // serves one request.
        for (int i = 0; i < 20 && !controller_.ServeRequests(1, std::chrono::milliseconds(1)); ++i) {
            Step();
            clock_->Advance(10);
        }
    };
    serveNext();
    ASSERT_EQ(controller_.Simulator().Requests().size(), 2u);
    // The second request is fresh live data, not the write, because the window of the first
    // exchange has closed.
    EXPECT_EQ(controller_.Simulator().Requests()[1], (Bytes{0xF0, 0x01, 0x01, 0xF2}));
    serveNext();
    for (int i = 0; i < 10 && successes == 0; ++i)
        Step();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(zefo_.IsPortOpen());
    ASSERT_EQ(controller_.Simulator().Requests().size(), 3u);
    // Only the third request carries the write command, byte 0x3B.
    EXPECT_EQ(controller_.Simulator().Requests()[2][1], 0x3B);
}

TEST_F(Gen2WireManualClock, AnUnansweredInformationAreaWriteGoesAgainBehindFreshLiveData)
{
    TVZTransmissionCombinedPacket_v2& write = zefo_.Packet({0xF0, 0x3B});
    int successes = 0;
    write.SuccessEvent.Add(TVirtualZefoClosure(&successes, 0, [&] { ++successes; }));
    zefo::ControllerSimulator& sim = controller_.Simulator();

    write.Send();
    // Live data, the write (its reply lost), live data again, the write again.
    const std::optional<zefo::ControllerSimulator::Fault> faults[] = {
        {}, zefo::ControllerSimulator::Fault::Drop, {}, {}};
    for (const auto& fault : faults) {
        if (fault)
            sim.InjectFault(*fault);
        const std::size_t before = sim.Requests().size();
        // Up to 300 attempts of 10 ms, so a reply time-out can pass within one round.
        for (int i = 0; i < 300 && !controller_.ServeRequests(1, std::chrono::milliseconds(1)); ++i) {
            Step();
            clock_->Advance(10);
        }
        // Each round must bring exactly one new request, which keeps the order of the four
        // checkable.
        ASSERT_EQ(sim.Requests().size(), before + 1);
    }
    for (int i = 0; i < 10 && successes == 0; ++i)
        Step();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(zefo_.IsPortOpen());
    std::vector<std::uint8_t> commands;
    for (const Bytes& request : sim.Requests())
        commands.push_back(request[1]);
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x01, 0x3B, 0x01, 0x3B}));
}

TEST_F(Gen2WireManualClock, AFailedLiveDataExchangeFailsTheInformationAreaWrite)
{
    controller_.Simulator().SetSilent(true);
    TVZTransmissionCombinedPacket_v2& write = zefo_.Packet({0xF0, 0x3B});
    int failures = 0;
    write.FailureEvent.Add(TVirtualZefoClosure(&failures, 0, [&] { ++failures; }));
    write.Send();
    // Up to 200 steps of 50 ms give the live exchange time to exhaust its sends.
    for (int i = 0; i < 200 && failures == 0; ++i) {
        Step();
        clock_->Advance(50);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(zefo_.Packet({0xF0, 0x01, 0x01}).WasSuccessful());
    // The write never reaches the line; every request is the live-data frame with its F2 checksum.
    for (const Bytes& request : controller_.Simulator().Requests())
        EXPECT_EQ(request, (Bytes{0xF0, 0x01, 0x01, 0xF2}));
}

TEST_F(Gen2WireManualClock, ALostLiveReplyLeavesOneLiveRequestPendingAtEveryMark)
{
    controller_.Simulator().InjectFault(zefo::ControllerSimulator::Fault::Drop);
    ASSERT_TRUE(zefo_.RequestLiveData());
    Step();
    ASSERT_TRUE(controller_.ServeRequests(1));
    // Marks every 100 ms: only the first mark after the lost reply's
    // time-out finds no live-data request pending.
    int sent = 0;
    for (int mark = 1; mark <= 10; ++mark) {
        clock_->Advance(100);
        // While the lost reply's exchange waits for its time-out, the request returns false; the
        // test expects exactly one mark to send.
        sent += zefo_.RequestLiveData() ? 1 : 0;
        Step();
    }
    EXPECT_EQ(sent, 1);
    // The one new live request reaches the controller, making two in all.
    ASSERT_TRUE(controller_.ServeRequests(1));
    EXPECT_EQ(controller_.Simulator().Requests().size(), 2u);
}

TEST_F(Gen2WireManualClock, ADisconnectFailsTheExchangeOnTheLineOnce)
{
    TVZTransmissionCombinedPacket_v2& live = zefo_.Packet({0xF0, 0x01, 0x01});
    int failures = 0;
    live.FailureEvent.Add(TVirtualZefoClosure(&failures, 0, [&] { ++failures; }));
    live.Send();
    Step();
    ASSERT_TRUE(controller_.ServeRequests(1));
    ASSERT_TRUE(zefo_.GetQueue().IsInFlight(&live));

    zefo_.Disconnect();
    // The disconnect fails the in-flight exchange at once and empties the queue.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(zefo_.GetQueue().IsBusy());
    clock_->Advance(1000);
    Step();
    // A later time-out for the same exchange must not fail it a second time.
    EXPECT_EQ(failures, 1);
}

// --- A controller that falls silent ---------------------------------------------------------

// Time moves only as the program reads the clock.
class Gen2WireSilent : protected ClockHolder<gentest::SteppingClock>, public Gen2Wire {};

TEST_F(Gen2WireSilent, AnImageReadOfASilentControllerEndsByItsTimeOutAndFails)
{
    controller_.Simulator().SetSilent(true);
    const std::uint32_t start = clock_->Peek();
    zefo_.ReadSettingsImageAndWait();
    EXPECT_FALSE(zefo_.Packet({0xF0, 0x0C, 0x00}).WasSuccessful());
    // Four sends, each ended by its 50 ms on top of the port's 500 ms, the
    // line time of request and reply at 57600 Bd and the 100 ms pause.
    EXPECT_LE(clock_->Peek() - start, 4u * (50 + 500 + 2 * 40 + 100) + 1000);
    EXPECT_FALSE(zefo_.GetQueue().IsBusy());
    EXPECT_TRUE(controller_.ServeRequests(4));
    // All four sends are the same image-read frame with its FC checksum.
    EXPECT_EQ(controller_.Simulator().Requests(), std::vector<Bytes>(4, Bytes{0xF0, 0x0C, 0x00, 0xFC}));
}

// Real time while the controller answers, then time that moves only as the
// program reads the clock.
class RealThenSteppingClock final : public zefo::Clock {
public:
    std::uint32_t NowMs() const override
    {
        // In stepping mode, each read of the clock moves time by 1 ms.
        if (stepping_)
            return ++now_;
        const auto real = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(real - last_);
        // Only whole elapsed milliseconds are added, and last_ moves by that same truncated
        // amount, so leftover fractions count toward the next read.
        now_ += static_cast<std::uint32_t>(elapsed.count());
        last_ += elapsed;
        return now_;
    }
    void StartStepping() { stepping_ = true; }
    std::uint32_t Peek() const { return now_; }

private:
    // The members are mutable because NowMs is const yet must advance the time.
    mutable std::uint32_t now_ = 100000;
    mutable std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    bool stepping_ = false;
};

class Gen2WireFallingSilent : protected ClockHolder<RealThenSteppingClock>, public Gen2Wire {};

TEST_F(Gen2WireFallingSilent, TheSettingsReadEndsByItsTimeOutWithAFailure)
{
    controller_.StartThread();
    // The first read runs in real time while the controller thread still answers.
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x0C, 0x00}).WasSuccessful());
    const Bytes before = controller_.Image();

    controller_.Simulator().SetSilent(true);
    // Stepping starts only once the controller is silent, so the time-outs that follow cost no
    // real time.
    clock_->StartStepping();
    // Controller memory changes after it falls silent, so any of the unanswered read's data
    // reaching the parameters would show against the image saved before.
    controller_.SetSetting(101, 0x33);
    const std::uint32_t start = clock_->Peek();
    EXPECT_FALSE(zefo_.ReadAllSettingsAndWait());
    EXPECT_FALSE(zefo_.Packet({0xF0, 0x26}).WasSuccessful());
    // Four sends of 500 ms each on top of the port's time-out.
    EXPECT_LE(clock_->Peek() - start, 4u * (500 + 500 + 2 * 40 + 100) + 1000);
    EXPECT_FALSE(zefo_.GetQueue().IsBusy());
    // Nothing of the unanswered read reached the parameters.
    gen2test::ExpectImageIn(zefo_, before);
}

} // namespace

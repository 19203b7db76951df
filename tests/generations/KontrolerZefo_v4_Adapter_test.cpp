// The OBD adapter's update mode and firmware upload against the simulated
// generation-4 controller and its adapter, over a real RS-232 port on a
// pseudo-terminal.

#include "GenerationsTestSupport.h"
#include "KontrolerZefo_v4TestSupport.h"

#include "Gen4Controller.h"
#include "ObdAdapter.h"
#include "VirtualZefoTransmissionQueue_v2.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using gen4test::Zefo_v4ForTests;
using zefo::ObdAdapter;
using Bytes = std::vector<std::uint8_t>;
using Subs = std::vector<std::uint8_t>;

// Builds an image of `size` bytes where byte i is i*5+1 cut to 8 bits. Byte 0 is 1, and byte 51 is
// 256, which wraps to 0. The bytes vary, so a lost or shifted byte shows when the image is
// compared with what the adapter holds.
Bytes AdapterFirmware(std::size_t size)
{
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 5 + 1);
    return image;
}

// Time that moves only as far as a test skips it.
class SkipOnlyClock final : public zefo::Clock {
public:
    // The value is atomic, so it can be read from any thread while a test skips it.
    std::uint32_t NowMs() const override { return now_.load(); }
    // Unsigned addition, so the time wraps at 2^32 ms rather than overflowing.
    void Skip(std::uint32_t ms) { now_ += ms; }

private:
    // Starts at 10000 ms, and nothing but Skip moves it afterwards.
    std::atomic<std::uint32_t> now_ {10000};
};

// Puts the simulated controller on a pseudo-terminal and opens a 9600-baud RS-232 port to it. The
// port is shared by the definition and its controller object. Members are built in declaration
// order, so clock_ exists before installed_ takes it.
class AdapterUpdate : public ::testing::Test {
protected:
    AdapterUpdate() : clock_(std::make_shared<SkipOnlyClock>()), installed_(clock_)
    {
        gentest::UseProgramClock(controller_.Simulator());
        controller_.SetIgnition(true);
        controller_.StartThread();
        // The name must be set before Open, which connects to the simulator's pseudo-terminal.
        port_->SetPortName(controller_.PortName());
        port_->SetBaud(9600);
        EXPECT_TRUE(port_->Open());
        // The definition is built only once the port is open, and is handed the same shared port.
        zefo_ = std::make_unique<Zefo_v4ForTests>(port_);
        zefo_->Connect();
        K().SetCommPort(port_);
        zefo_->Param(1300).SetRawBitValue(0, 1);
        // Decodes the bit just set, so parameter 1300's value matches it before the first tick.
        zefo_->Param(1300).DecodeRawData();
    }
    ~AdapterUpdate() override
    {
        // The definition goes first, while the controller's thread still runs. The port and
        // controller are destroyed later, in reverse declaration order.
        zefo_.reset();
        controller_.StopThread();
    }

    TKontrolerZefo_v4& K() { return *zefo_->kontroler; }
    ObdAdapter& Adapter() { return controller_.Adapter(); }

    // Ticks of the definition, each followed by a wait for the simulator's
    // thread to take what was written and a skip of the clock, until `done`
    // holds.
    bool RunUntil(const std::function<bool()>& done, int limit = 20000)
    {
        // Checks `done` before each step, so a condition already true costs no tick. After `limit`
        // steps the final call counts too.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            // Live data would keep the link watchdog fresh; these tests ask
            // for none.
            K().RestartLinkWatchdog();
            zefo_->Process();
            AwaitTheController();
            // Each step advances program time by 5 ms. The default 20000 steps therefore allow up
            // to 100000 ms.
            clock_->Skip(5);
        }
        return done();
    }
    // Program time stands still while a request just put on the line waits
    // for the controller's thread and its reply for the pseudo-terminal,
    // however late a loaded machine runs either. A request the controller
    // leaves unanswered holds time for a second once it is taken. A request
    // gives the line a new free time when it is written.
    void AwaitTheController()
    {
        using std::chrono::steady_clock;
        const auto giveUp = steady_clock::now() + std::chrono::seconds(5);
        std::optional<steady_clock::time_point> takenAt;
        // The wait ends when any of these holds: the port closes, no reply is owed, the link free
        // time differs from the last one seen (a new request was written), reply bytes are
        // waiting, or 5 s of real time pass.
        while (port_->IsOpen() && port_->IsReplyOwed() && port_->GetLinkFreeTime() != awaitedLinkFreeTime_
               && port_->BytesAvailable() == 0 && steady_clock::now() < giveUp) {
            // The controller has taken a request once the simulator's request count differs from
            // the count saved at the last return.
            if (!takenAt && controller_.Simulator().Requests().size() != requestsTaken_)
                takenAt = steady_clock::now();
            // A request that was taken but got no answer within a second of real time ends the
            // wait.
            if (takenAt && steady_clock::now() - *takenAt > std::chrono::seconds(1))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // Saves the baselines that the next call compares against.
        requestsTaken_ = controller_.Simulator().Requests().size();
        awaitedLinkFreeTime_ = port_->GetLinkFreeTime();
    }
    bool RunToIdle()
    {
        return RunUntil([this] { return K().IsAdapterUpdateIdle(); });
    }

    std::shared_ptr<SkipOnlyClock> clock_;
    gentest::ScopedClock installed_;
    zefo::Gen4Controller controller_;
    std::shared_ptr<TCommPort_RS232> port_ = std::make_shared<TCommPort_RS232>();
    std::unique_ptr<Zefo_v4ForTests> zefo_;
    // Simulator request count at the last return of AwaitTheController.
    std::size_t requestsTaken_ = 0;
    // Link free time at the last return; a change means a new request was written.
    std::uint32_t awaitedLinkFreeTime_ = 0;
};

TEST_F(AdapterUpdate, AnImageGoesSegmentBySegmentAfterTheUpdateStart)
{
    // 544 bytes is accepted as whole segments, while 545 is refused in the next test.
    const Bytes image = AdapterFirmware(544);
    K().StartAdapterFirmwareUpdate(image);
    EXPECT_TRUE(K().IsAdapterUpdateRunning());
    EXPECT_EQ(zefo_->Param(1310).GetValue(), 0.0) << "on petrol during the upload";
    ASSERT_TRUE(RunToIdle());
    // Lets whatever is still queued reach the adapter before the checks.
    RunUntil([] { return false; }, 300);
    EXPECT_TRUE(K().IsAdapterUpdateSucceeded());
    EXPECT_EQ(K().GetAdapterUpdateProgress(), 100.0);
    EXPECT_EQ(Adapter().Firmware(), image);
    EXPECT_EQ(Adapter().SubCommands(), (Subs{64, 126, 126, 127, 127, 127, 64}));
    EXPECT_FALSE(zefo_->GetQueue().IsLocked());
    EXPECT_FALSE(zefo_->GetSecondQueue().IsLocked());
    EXPECT_EQ(Adapter().BadHeaders(), 0);
}

TEST_F(AdapterUpdate, AnImageOfNoWholeSegmentsIsRefusedBeforeAnythingChanges)
{
    // Both an empty image and 545 bytes are refused. The valve value, the idle state and a
    // progress of 1.0 show that nothing started.
    for (const std::size_t size : {std::size_t{0}, std::size_t{545}}) {
        SCOPED_TRACE(size);
        const double valve = zefo_->Param(1310).GetValue();
        EXPECT_FALSE(TKontrolerZefo_v2::CheckFirmwareImage(AdapterFirmware(size)).isEmpty());
        K().StartAdapterFirmwareUpdate(AdapterFirmware(size));
        EXPECT_TRUE(K().IsAdapterUpdateIdle());
        EXPECT_EQ(zefo_->Param(1310).GetValue(), valve);
        EXPECT_EQ(K().GetAdapterUpdateProgress(), 1.0);
    }
    RunUntil([] { return false; }, 200);
    // Even after 200 steps no request reaches the adapter.
    EXPECT_TRUE(Adapter().Requests().empty());
}

TEST_F(AdapterUpdate, AStartAnswerOtherThanReadyEndsTheUploadWithOneClosingRequest)
{
    // Answers 2 to the update start. The expected sequence then has a single 127 before the final
    // 64.
    Adapter().SetAnswer(ObdAdapter::kUpdate, {2});
    K().StartAdapterFirmwareUpdate(AdapterFirmware(544));
    ASSERT_TRUE(RunToIdle());
    RunUntil([] { return false; }, 300);
    EXPECT_FALSE(K().IsAdapterUpdateSucceeded());
    EXPECT_EQ(Adapter().SubCommands(), (Subs{64, 126, 126, 127, 64}));
    EXPECT_TRUE(Adapter().Segments().empty());
}

TEST_F(AdapterUpdate, TheCallersAbortEndsASendingUploadAndALateOutcomeArmsNothing)
{
    // An image of 1088 bytes, so several segments remain after the first.
    K().StartAdapterFirmwareUpdate(AdapterFirmware(272 * 4));
    ASSERT_TRUE(RunUntil([this] { return Adapter().Segments().size() == 1; }));
    K().FinishAdapterUpdateIfSending();
    EXPECT_TRUE(K().IsAdapterUpdateIdle());
    EXPECT_FALSE(K().IsAdapterUpdateSucceeded());
    EXPECT_FALSE(zefo_->GetQueue().IsLocked());
    RunUntil([] { return false; }, 2000);
    // At most two segments, because one may already be on the line at the tick of the abort.
    EXPECT_LE(Adapter().Segments().size(), 2u) << "no segment after the abort's tick";
    EXPECT_EQ(Adapter().SubCommands().back(), 64);
    EXPECT_TRUE(K().IsAdapterUpdateIdle());
}

TEST_F(AdapterUpdate, AnAbortWhilePreparingIgnoresTheLateStartAnswer)
{
    K().StartAdapterFirmwareUpdate(AdapterFirmware(544));
    // The abort comes before any tick, so the start answer arrives only after the upload is
    // already idle.
    K().FinishAdapterUpdateIfSending();
    EXPECT_TRUE(K().IsAdapterUpdateIdle());
    RunUntil([] { return false; }, 2000);
    EXPECT_TRUE(K().IsAdapterUpdateIdle());
    EXPECT_TRUE(Adapter().Segments().empty());
    EXPECT_FALSE(zefo_->GetQueue().IsLocked());
}

TEST_F(AdapterUpdate, AnUnpluggedCableEndsTheUploadAsFailed)
{
    K().StartAdapterFirmwareUpdate(AdapterFirmware(272 * 4));
    ASSERT_TRUE(RunUntil([this] { return Adapter().Segments().size() == 1; }));
    // The cable goes away mid-upload; the upload must still reach idle, and as failed.
    controller_.Simulator().Unplug();
    ASSERT_TRUE(RunToIdle());
    EXPECT_FALSE(K().IsAdapterUpdateSucceeded());
    EXPECT_FALSE(zefo_->GetQueue().IsLocked());
}

TEST_F(AdapterUpdate, AnAcceptedUpdateModeReadsTheAdaptersVersion)
{
    // Version 3.7.2 is expected in the first raw byte of parameters 2110, 2111 and 2112.
    Adapter().SetVersion(3, 7, 2);
    K().SetAdapterUpdateMode(true);
    EXPECT_TRUE(K().IsAdapterUpdateModeActive());
    ASSERT_TRUE(RunUntil([this] { return !K().IsAdapterUpdateModeActive(); }));
    RunUntil([] { return false; }, 300);
    EXPECT_TRUE(K().IsAdapterUpdateModeRequested());
    EXPECT_EQ(zefo_->Param(2110).GetRawByte(0), 3);
    EXPECT_EQ(zefo_->Param(2111).GetRawByte(0), 7);
    EXPECT_EQ(zefo_->Param(2112).GetRawByte(0), 2);
    EXPECT_EQ(Adapter().SubCommands(), (Subs{64, 126, 125, 64}));
}

TEST_F(AdapterUpdate, AnErrorAnswerToTheUpdateModeIsNoAcceptance)
{
    Adapter().InjectFault(ObdAdapter::kUpdate - 1, ObdAdapter::Fault::Error81, ObdAdapter::kAlways);
    K().SetAdapterUpdateMode(true);
    const std::uint32_t start = clock_->NowMs();
    // Up to 60000 steps of 5 ms, a cap of 300000 ms of program time, while the request is
    // repeated.
    ASSERT_TRUE(RunUntil([this] { return !K().IsAdapterUpdateModeActive(); }, 60000));
    EXPECT_GE(clock_->NowMs() - start, 35000u);
    RunUntil([] { return false; }, 300);
    EXPECT_FALSE(K().IsAdapterUpdateModeRequested());
    const Subs subs = Adapter().SubCommands();
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 125), 0) << "no version read";
    EXPECT_GE(std::count(subs.begin(), subs.end(), 126), 7) << "asked again every 5 s for 35 s";
    EXPECT_EQ(subs.back(), 64) << "left with the closing request";
}

} // namespace

namespace {

TEST_F(AdapterUpdate, AFailedAdapterRequestKeepsTheLink)
{
    // Parameter 2110 is preset to 9, so reading 0 afterwards shows the version was cleared when
    // request 125 got no answer.
    Adapter().InjectFault(125, ObdAdapter::Fault::Silent, ObdAdapter::kAlways);
    zefo_->Param(2110).SetRawByte(0, 9);
    K().SetAdapterUpdateMode(true);
    ASSERT_TRUE(RunUntil([this] { return !K().IsAdapterUpdateModeActive(); }));
    RunUntil([] { return false; }, 300);
    EXPECT_TRUE(zefo_->IsPortOpen()) << "an adapter request failing ends no connection";
    EXPECT_TRUE(K().IsAdapterUpdateModeRequested()) << "the mode was accepted; only the version is missing";
    EXPECT_EQ(zefo_->Param(2110).GetRawByte(0), 0);
    EXPECT_EQ(Adapter().SubCommands().back(), 64);
}

} // namespace

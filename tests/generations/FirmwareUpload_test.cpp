// Firmware upload into the boot loader of the simulated generation-2
// controller over a pseudo-terminal: a whole image, abort and unplugging
// mid-upload, images refused before anything is sent, segments the boot
// loader does not take, and the identification on a port of its own.

#include "GenerationsTestSupport.h"

#include "FirmwareUploadTestSupport.h"

#include "Clock.h"
#include "CommPortRS232.h"
#include "Gen2Bootloader.h"
#include "Gen2Controller.h"
#include "KontrolerZefo_v2.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using gentest::Bytes;
using zefo::Gen2Bootloader;
using zefo::Gen2Controller;

constexpr std::size_t kSegment = TKontrolerZefo_v2::kFirmwareSegmentSize;
constexpr std::size_t kFlashSegments = 3;
// The boot loader of the simulated controller names model 1.
constexpr double kModel = 1;

using gentest::SkippingClock;
using gentest::UploadZefo;
using gentest::WatchedKontroler;

Bytes MakeImage(std::size_t segments, std::uint8_t seed) { return gentest::MakeFirmwareImage(segments, seed); }

class FirmwareUpload : public ::testing::Test {
protected:
    FirmwareUpload() : clock_(std::make_shared<SkippingClock>()), installed_(clock_)
    {
        PlugIn();
    }
    ~FirmwareUpload() override
    {
        zefo_.reset();
        controller_->StopThread();
    }

    // A controller on a new pseudo-terminal, its port open, serving.
    void PlugIn()
    {
        zefo_.reset();
        if (controller_)
            controller_->StopThread();
        controller_ = std::make_unique<Gen2Controller>();
        controller_->Bootloader().SetFlashSegments(kFlashSegments);
        controller_->StartThread();
        port_ = std::make_shared<TCommPort_RS232>();
        port_->SetPortName(controller_->PortName());
        port_->SetBaud(57600);
        ASSERT_TRUE(port_->Open()) << port_->GetLastError().toStdString();
    }

    // A definition that has read the controller's settings image, as after
    // a connection: the controller has its own socket on the port.
    void ConnectToFirmware()
    {
        zefo_ = std::make_unique<UploadZefo>(port_);
        ASSERT_TRUE(zefo_->ReadSettingsImageAndWait());
        ASSERT_TRUE(zefo_->Packet({0xF0, 0x0C, 0x00}).WasSuccessful());
    }

    // A definition on the port of a controller found in its boot loader: it
    // knows the boot loader's information and awaits its first settings.
    void ConnectToBootloader()
    {
        if (!port_->IsOpen()) {
            ASSERT_TRUE(port_->Open());
        }
        zefo_ = std::make_unique<UploadZefo>(port_);
        TVZTransmissionCombinedPacket_v2& info = zefo_->Packet({0xF0, 0x08, 0x08});
        info.Send();
        for (int i = 0; i < 100000 && zefo_->GetQueue().Poll(); ++i)
            zefo_->Process();
        ASSERT_TRUE(info.WasSuccessful());
        zefo_->Process();
        Kontroler().SetAwaitingFirstSettings(true);
        Kontroler().SetCommPort(port_);
    }

    WatchedKontroler& Kontroler() { return *zefo_->watched; }

    // One tick of the update window's timer; the clock then skips 10 ms.
    void Tick()
    {
        gentest::StepUpload(Kontroler(), *clock_, [this] { zefo_->Process(); }, 10);
    }

    // Ticks until `done` holds, at most `limit` ticks; the progress values
    // seen on the way, each once.
    template <typename Done>
    std::vector<double> TickUntil(Done done, int limit = 2000)
    {
        std::vector<double> progress;
        for (int i = 0; i < limit && !done(); ++i) {
            const double now = Kontroler().GetFirmwareUpdateProgress();
            if (progress.empty() || progress.back() != now)
                progress.push_back(now);
            Tick();
        }
        return progress;
    }

    // Ticks until the transfer has ended and released the link.
    std::vector<double> RunToTheEnd()
    {
        std::vector<double> progress = TickUntil([this] { return !Kontroler().IsTransferArmed(); });
        const double last = Kontroler().GetFirmwareUpdateProgress();
        if (progress.empty() || progress.back() != last)
            progress.push_back(last);
        return progress;
    }

    void ExpectUploaded(const Bytes& image)
    {
        ASSERT_TRUE(Kontroler().IsFirmwareUpdateRunning());
        const std::vector<double> progress = RunToTheEnd();
        EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
        EXPECT_TRUE(Kontroler().IsFirmwareUpdateSucceeded());
        EXPECT_EQ(progress.back(), 100.0);
        EXPECT_EQ(controller_->Bootloader().Firmware(), image);
        EXPECT_FALSE(controller_->Bootloader().IsActive()) << "the new firmware runs";
        EXPECT_EQ(Kontroler().idleCalls, 1);
    }

    std::shared_ptr<SkippingClock> clock_;
    gentest::ScopedClock installed_;
    std::unique_ptr<Gen2Controller> controller_;
    std::shared_ptr<TCommPort_RS232> port_;
    std::unique_ptr<UploadZefo> zefo_;
};

TEST_F(FirmwareUpload, AWholeImageGoesSegmentBySegmentAndTheNewFirmwareStarts)
{
    ConnectToFirmware();
    const Bytes image = MakeImage(kFlashSegments, 1);
    const std::size_t requestsBefore = controller_->Simulator().Requests().size();
    Kontroler().StartFirmwareUpdate(kModel, image);
    ASSERT_TRUE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_TRUE(zefo_->GetQueue().IsLocked());
    EXPECT_TRUE(zefo_->GetSecondQueue().IsLocked());

    // The settings image is read first, then the boot loader is asked for
    // its information, which makes the controller enter it.
    const std::vector<Bytes> requests = controller_->Simulator().Requests();
    ASSERT_EQ(requests.size(), requestsBefore + 2);
    EXPECT_EQ(requests[requestsBefore], (Bytes{0xF0, 0x0C, 0x00, 0xFC}));
    EXPECT_EQ(requests[requestsBefore + 1], (Bytes{0xF0, 0x08, 0x08, 0x00}));
    EXPECT_TRUE(controller_->Bootloader().IsActive());

    // Nothing goes out during the start delay; another view's packet
    // reports success at once and is not sent.
    TVZTransmissionCombinedPacket_v2& other = zefo_->Packet({0xF0, 0x26});
    other.Send();
    EXPECT_TRUE(other.WasSuccessful());
    TickUntil([] { return false; }, 20);
    EXPECT_EQ(controller_->Bootloader().SegmentsReceived(), 0u);

    const std::vector<double> progress = TickUntil([this] { return Kontroler().GetFirmwareUpdateProgress() == 100; });
    EXPECT_EQ(progress, (std::vector<double>{1, 34, 67}));
    // The outcome is known at once; the link is released 2 s later.
    EXPECT_TRUE(Kontroler().IsFirmwareUpdateSucceeded());
    EXPECT_TRUE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_TRUE(port_->IsOpen());
    EXPECT_TRUE(zefo_->GetQueue().IsLocked());
    EXPECT_EQ(RunToTheEnd(), (std::vector<double>{100}));
    EXPECT_TRUE(Kontroler().IsFirmwareUpdateSucceeded());
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_EQ(controller_->Bootloader().SegmentsReceived(), kFlashSegments);
    EXPECT_EQ(controller_->Bootloader().Firmware(), image);
    EXPECT_EQ(controller_->Bootloader().FirmwareStarts(), 1);
    EXPECT_EQ(controller_->Simulator().Requests().size(), requestsBefore + 2) << "no other request meanwhile";

    // The link is released: queues unlocked, port closed, the hook called.
    EXPECT_FALSE(zefo_->GetQueue().IsLocked());
    EXPECT_FALSE(zefo_->GetSecondQueue().IsLocked());
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_EQ(Kontroler().idleCalls, 1);
}

TEST_F(FirmwareUpload, AnAbortEndsTheUploadAsFailedAndANewUploadFromTheBootLoaderSucceeds)
{
    ConnectToFirmware();
    Kontroler().StartFirmwareUpdate(kModel, MakeImage(kFlashSegments, 2));
    ASSERT_TRUE(Kontroler().IsFirmwareUpdateRunning());
    TickUntil([this] { return Kontroler().GetFirmwareUpdateProgress() > 1; });
    ASSERT_EQ(controller_->Bootloader().SegmentsWritten(), 1u);

    Kontroler().AbortFirmwareUpdate();
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateSucceeded());
    EXPECT_EQ(Kontroler().GetFirmwareUpdateProgress(), 1.0);
    // Within the finish delay a new start is refused.
    Kontroler().StartFirmwareUpdate(kModel, MakeImage(kFlashSegments, 3));
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());

    RunToTheEnd();
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateSucceeded());
    EXPECT_EQ(Kontroler().idleCalls, 1);
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_EQ(controller_->Bootloader().SegmentsReceived(), 1u) << "nothing sent after the abort";
    // The old firmware is gone: the controller stays in its boot loader.
    EXPECT_TRUE(controller_->Bootloader().IsFirmwareErased());
    EXPECT_TRUE(controller_->Bootloader().Firmware().empty());

    // The program connects again and uploads from the boot loader.
    ConnectToBootloader();
    const Bytes image = MakeImage(kFlashSegments, 4);
    Kontroler().StartFirmwareUpdate(kModel, image);
    ExpectUploaded(image);
}

TEST_F(FirmwareUpload, UnpluggingMidUploadFailsItAndAFreshLinkUploadsAgain)
{
    ConnectToFirmware();
    int disconnects = 0;
    Kontroler().DisconnectedEvent.Add(TVirtualZefoClosure(&disconnects, 0, [&] { ++disconnects; }));
    Kontroler().StartFirmwareUpdate(kModel, MakeImage(kFlashSegments, 5));
    ASSERT_TRUE(Kontroler().IsFirmwareUpdateRunning());
    TickUntil([this] { return Kontroler().GetFirmwareUpdateProgress() > 1; });

    controller_->Simulator().Unplug();
    RunToTheEnd();
    EXPECT_FALSE(Kontroler().IsTransferArmed());
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateSucceeded());
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(Kontroler().idleCalls, 1);

    // Plugged in again on a new terminal, the controller takes a new image.
    PlugIn();
    ConnectToFirmware();
    const Bytes image = MakeImage(kFlashSegments, 6);
    Kontroler().StartFirmwareUpdate(kModel, image);
    ExpectUploaded(image);
}

TEST_F(FirmwareUpload, ABadImageIsRefusedBeforeAnythingIsSent)
{
    ConnectToFirmware();
    const std::size_t requestsBefore = controller_->Simulator().Requests().size();
    const struct {
        std::size_t size;
        const char* why;
    } cases[] = {
        {0, "empty"},
        {1000, "1000 bytes"},
        {kSegment * kFlashSegments + 1, "817 bytes"},
        {kSegment - 1, "271 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes image(c.size, 0x11);
        const QString why = TKontrolerZefo_v2::CheckFirmwareImage(image);
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.why))) << why.toStdString();
        Kontroler().StartFirmwareUpdate(kModel, image);
        EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
        EXPECT_FALSE(zefo_->GetQueue().IsLocked());
    }
    EXPECT_TRUE(TKontrolerZefo_v2::CheckFirmwareImage(MakeImage(1, 0)).isEmpty());

    // A boot loader of another model refuses a good image the same way.
    Kontroler().StartFirmwareUpdate(kModel + 0.5, MakeImage(kFlashSegments, 7));
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());

    EXPECT_EQ(controller_->Simulator().Requests().size(), requestsBefore);
    EXPECT_EQ(controller_->Bootloader().SegmentsReceived(), 0u);
    EXPECT_FALSE(controller_->Bootloader().IsActive());
    EXPECT_TRUE(port_->IsOpen());

    // The program is still connected and uploads a good image.
    const Bytes image = MakeImage(kFlashSegments, 8);
    Kontroler().StartFirmwareUpdate(kModel, image);
    ExpectUploaded(image);
}

TEST_F(FirmwareUpload, ASegmentTheBootLoaderDoesNotTakeIsSentAgainAtMostFourTimes)
{
    const struct {
        int failures;
        bool succeeds;
        std::size_t segmentsSent;
    } cases[] = {
        {1, true, kFlashSegments + 1},
        // Taken on its fourth and last send: the segment is in the flash.
        {3, true, kFlashSegments + 3},
        {4, false, 1 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        PlugIn();
        ConnectToFirmware();
        controller_->Bootloader().FailSegment(1, c.failures);
        const Bytes image = MakeImage(kFlashSegments, 9);
        Kontroler().StartFirmwareUpdate(kModel, image);
        ASSERT_TRUE(Kontroler().IsFirmwareUpdateRunning());
        const std::vector<double> progress = RunToTheEnd();
        EXPECT_EQ(Kontroler().IsFirmwareUpdateSucceeded(), c.succeeds);
        EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
        EXPECT_EQ(controller_->Bootloader().SegmentsReceived(), c.segmentsSent);
        EXPECT_EQ(controller_->Bootloader().Firmware().empty(), !c.succeeds);
        EXPECT_EQ(progress.back(), c.succeeds ? 100.0 : 34.0);
        EXPECT_EQ(Kontroler().idleCalls, 1);
    }
}

TEST_F(FirmwareUpload, OnAPortOfItsOwnTheBootLoaderIsIdentifiedFirst)
{
    // Bring the controller into its boot loader with its firmware gone.
    ConnectToFirmware();
    Kontroler().StartFirmwareUpdate(kModel, MakeImage(kFlashSegments, 10));
    TickUntil([this] { return Kontroler().GetFirmwareUpdateProgress() > 1; });
    Kontroler().AbortFirmwareUpdate();
    RunToTheEnd();
    ASSERT_TRUE(controller_->Bootloader().IsFirmwareErased());
    ASSERT_TRUE(port_->Open());

    // A definition without a port of its own; the controller talks on one.
    zefo_ = std::make_unique<UploadZefo>(nullptr);
    Kontroler().SetAwaitingFirstSettings(true);
    Kontroler().SetCommPort(port_);
    auto* model = zefo_->FindParameter<TVirtualZefoScalarParam>(45);
    ASSERT_NE(model, nullptr);
    const std::size_t requestsBefore = controller_->Simulator().Requests().size();

    // The boot loader names another model than the program expected.
    model->SetValue(kModel + 1);
    Kontroler().StartFirmwareUpdate(kModel + 1, MakeImage(kFlashSegments, 11));
    EXPECT_FALSE(Kontroler().IsFirmwareUpdateRunning());
    EXPECT_EQ(model->GetValue(), kModel) << "taken from the boot loader's answer";
    std::vector<Bytes> requests = controller_->Simulator().Requests();
    ASSERT_EQ(requests.size(), requestsBefore + 1);
    EXPECT_EQ(requests.back(), (Bytes{0xF0, 0x0C, 0x01, 0xFD}));

    const Bytes image = MakeImage(kFlashSegments, 12);
    Kontroler().StartFirmwareUpdate(kModel, image);
    requests = controller_->Simulator().Requests();
    ASSERT_EQ(requests.size(), requestsBefore + 3);
    EXPECT_EQ(requests[requestsBefore + 1], (Bytes{0xF0, 0x0C, 0x01, 0xFD}));
    EXPECT_EQ(requests[requestsBefore + 2], (Bytes{0xF0, 0x08, 0x08, 0x00}));
    ExpectUploaded(image);
}

TEST(Gen2BootloaderSim, RefusesASegmentWithABadChecksumAndStartsTheFirmwareOnceItsFlashIsFull)
{
    Gen2Bootloader loader([](const Bytes&) { return std::optional<std::size_t>(); });
    loader.SetFlashSegments(2);
    loader.Enter();
    auto segment = [](std::uint8_t fill, int checksumError) {
        Bytes bytes(Gen2Bootloader::kSegmentData, fill);
        bytes.push_back(static_cast<std::uint8_t>(fill * Gen2Bootloader::kSegmentData + checksumError));
        return bytes;
    };
    auto send = [&loader](const Bytes& bytes) {
        Bytes answer;
        // In two pieces, as a line may deliver them.
        std::size_t taken = loader.Take(Bytes(bytes.begin(), bytes.begin() + 100), answer);
        taken += loader.Take(Bytes(bytes.begin() + 100, bytes.end()), answer);
        EXPECT_EQ(taken, bytes.size());
        return answer;
    };
    EXPECT_EQ(send(segment(0x21, 1)), Bytes{Gen2Bootloader::kNotWritten});
    EXPECT_FALSE(loader.IsFirmwareErased());
    EXPECT_EQ(send(segment(0x21, 0)), Bytes{Gen2Bootloader::kWritten});
    EXPECT_TRUE(loader.IsFirmwareErased());
    EXPECT_EQ(send(segment(0x22, 0)), Bytes{Gen2Bootloader::kWritten});
    // The flash was full: the new firmware runs and takes no segment.
    EXPECT_FALSE(loader.IsActive());
    Bytes expected(Gen2Bootloader::kSegmentData, 0x21);
    expected.insert(expected.end(), Gen2Bootloader::kSegmentData, 0x22);
    EXPECT_EQ(loader.Firmware(), expected);
    Bytes none;
    EXPECT_EQ(loader.Take(segment(0x23, 0), none), 0u);
    EXPECT_EQ(loader.SegmentsReceived(), 3u);
}

} // namespace

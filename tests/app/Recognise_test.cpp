// The identification protocol end to end: the recogniser on a real serial
// port against the simulator at the other end of a pseudo-terminal. Waits
// run on the real clock (the listeners give up 700 ms after they start);
// durations are printed, never asserted.

#include "Baud57600Device.h"
#include "Clock.h"
#include "CommPortRS232.h"
#include "ControllerSimulator.h"
#include "ForeignDevice.h"
#include "Gen11Controller.h"
#include "Gen2Controller.h"
#include "InicjalizatorWersji.h"
#include "KontrolerZefo_v2.h"
#include "RecogniserTestSupport.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using apptest::Bytes;
using apptest::Flags;
using apptest::kMajorVersion;
using apptest::StrandInBootloader;
using apptest::ValueOf;

namespace {

const Bytes kProbe9600First {0xF0, 0x0C, 0x00, 0xFC};
const Bytes kProbe9600Second {0xAA, 0x0C, 0x00, 0xB6};
const Bytes kProbe57600 {0xAC, 0x00, 0x00, 0x04, 0x00, 0x00, 0xAB, 0x5B};

constexpr unsigned kMinorVersion = 42;
constexpr unsigned kBootloaderMajorVersion = 56;

// The boot loader's version leads its information data, which the simulated
// controller keeps at this image offset.
constexpr std::size_t kBootloaderMajorOffset = zefo::Gen2SettingsImage::kBootloaderInfo;

// Answers nothing, but takes every probe frame as a request, so that the
// frames the program wrote can be compared byte for byte.
class ProbeRecorder {
public:
    ProbeRecorder()
    {
        const auto silent = [](const Bytes&) { return std::optional<Bytes>(); };
        simulator.On(0xF0, 0x0C, 3, silent);
        simulator.On(0xAA, 0x0C, 3, silent);
        simulator.On(0xAC, 0x00, 7, silent);
    }
    zefo::ControllerSimulator simulator;
};

// Puts the machine's clock back when a test that stepped its own ends.
struct ClockReset {
    ClockReset() = default;
    ClockReset(const ClockReset&) = delete;
    ClockReset& operator=(const ClockReset&) = delete;
    ~ClockReset() { zefo::ResetClock(); }
};

class Recognise : public ::testing::Test {
protected:
    // The simulator serves on its own thread until it is destroyed.
    static std::shared_ptr<TCommPort_RS232> PortTo(zefo::ControllerSimulator& simulator)
    {
        simulator.StartThread();
        auto port = std::make_shared<TCommPort_RS232>();
        port->SetPortName(simulator.PortName());
        return port;
    }

    std::shared_ptr<TZefo_v2> Run(const std::shared_ptr<TCommPort_RS232>& port)
    {
        recogniser.SetLanguageFileName(QString());
        QElapsedTimer elapsed;
        elapsed.start();
        std::shared_ptr<TZefo_v2> zefo = recogniser.Recognise(port);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::printf("[ measured ] %s: recognition took %lld ms\n", name.c_str(),
                    static_cast<long long>(elapsed.elapsed()));
        EXPECT_FALSE(recogniser.IsRecognising());
        EXPECT_NE(zefo, nullptr);
        EXPECT_EQ(zefo, recogniser.GetZefo());
        return zefo;
    }

    // The placeholder: the newest generation, without a port, version 2.0.
    static void ExpectPlaceholder(const std::shared_ptr<TZefo_v2>& zefo)
    {
        ASSERT_NE(zefo, nullptr);
        EXPECT_EQ(zefo->GetPort(), nullptr);
        EXPECT_EQ(ValueOf(*zefo, kMajorVersion), double(zefo::GenerationRegistry::BuiltIn().Newest()));
    }

    TInicjalizatorWersji recogniser;
};

} // namespace

TEST_F(Recognise, ProbesGoOutByteForByteAndASilentPortEndsWithNothingFound)
{
    ProbeRecorder device;
    const auto port = PortTo(device.simulator);
    const auto zefo = Run(port);

    const std::vector<Bytes> expected {kProbe9600First, kProbe9600Second, kProbe9600First, kProbe9600Second,
                                       kProbe9600First, kProbe9600Second, kProbe57600, kProbe57600, kProbe57600};
    EXPECT_EQ(device.simulator.Requests(), expected);
    EXPECT_EQ(device.simulator.BadFrames(), 0);
    EXPECT_EQ(Flags::Of(recogniser), Flags {});
    EXPECT_EQ(recogniser.GetRecognisedGeneration(), 0u);
    EXPECT_FALSE(port->IsOpen());
    ExpectPlaceholder(zefo);
}

TEST_F(Recognise, AGenerationTwoControllerIsRecognisedAndConnected)
{
    zefo::Gen2Controller controller;
    controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo + 1, 9);
    const auto port = PortTo(controller.Simulator());
    const auto zefo = Run(port);

    EXPECT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
    EXPECT_EQ(recogniser.GetRecognisedGeneration(), 2u);
    EXPECT_EQ(recogniser.GetInfoOFirmware().subVersion, 9);
    ASSERT_NE(zefo, nullptr);
    EXPECT_EQ(zefo->GetPort(), port);
    EXPECT_TRUE(zefo->IsConnected());
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->GetBytesPerSecond(), 9600u / 8);
    // The reply became the definition's first settings image.
    zefo->Refresh();
    EXPECT_EQ(ValueOf(*zefo, kMajorVersion), 2.0);
    EXPECT_EQ(ValueOf(*zefo, kMinorVersion), 9.0);
    EXPECT_EQ(zefo->GetKontrolerZefo()->GetRecogniser(), &recogniser);
    // Nothing but the probes went out at 57600 Bd: the controller answered first.
    for (const Bytes& request : controller.Simulator().Requests())
        EXPECT_NE(request.front(), 0xAC);
}

TEST_F(Recognise, TheFirstLiveDataExchangeAfterARecognitionSucceeds)
{
    // The controller answers each of the three probe frames with its whole
    // settings image; only the first answer is used.
    zefo::Gen2Controller controller;
    const auto port = PortTo(controller.Simulator());
    const auto zefo = Run(port);
    ASSERT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
    const auto isImageRequest = [](const Bytes& r) { return r.size() > 1 && r[0] == 0xF0 && r[1] == 0x0C; };
    const std::vector<Bytes> requests = controller.Simulator().Requests();
    ASSERT_EQ(std::count_if(requests.begin(), requests.end(), isImageRequest), 3);

    // Nothing of the surplus answers is left in front of the next reply.
    EXPECT_EQ(port->GetReceivedBacklog(), 0u);

    // Live data as the running program asks for it: the port's own timer
    // runs the engine and the definition is stepped every 20 ms.
    ASSERT_TRUE(zefo->RequestLiveData());
    QEventLoop loop;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        zefo->Process();
        if (!zefo->GetQueue().IsBusy() && !zefo->GetSecondQueue().IsBusy())
            loop.quit();
    });
    step.start(20);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(zefo->GetLiveDataPacket()->WasSuccessful());
    // Answered at the first attempt.
    EXPECT_EQ(controller.Simulator().Requests().size(), requests.size() + 1);
}

TEST_F(Recognise, AControllerInItsBootLoaderIsToldApart)
{
    zefo::Gen2Controller controller;
    controller.SetImageByte(kBootloaderMajorOffset, 7);
    StrandInBootloader(controller);
    const auto port = PortTo(controller.Simulator());
    const auto zefo = Run(port);

    EXPECT_EQ(Flags::Of(recogniser), Flags {.bootloader = true});
    ASSERT_NE(zefo, nullptr);
    EXPECT_TRUE(port->IsOpen());
    // The definition itself has no port: the boot loader takes no requests
    // of the firmware's kind.
    EXPECT_EQ(zefo->GetPort(), nullptr);
    EXPECT_TRUE(zefo->GetKontrolerZefo()->IsAwaitingFirstSettings());
    zefo->Refresh();
    EXPECT_EQ(ValueOf(*zefo, kBootloaderMajorVersion), 7.0);
}

TEST_F(Recognise, ABootLoaderFrameWithABadChecksumLosesToAValidSettingsImage)
{
    zefo::Gen2Controller controller;
    zefo::ControllerSimulator& simulator = controller.Simulator();
    Bytes badFrame = zefo::ControllerSimulator::ReplyFrame(0xF0, 0x08, controller.BootloaderReply());
    badFrame.back() ^= 0xFF;
    simulator.On(0xF0, 0x0C, 3, [&simulator, &controller, badFrame](const Bytes&) {
        simulator.SendRaw(badFrame);
        return std::optional<Bytes>(controller.Image());
    });
    const auto port = PortTo(simulator);
    Run(port);

    EXPECT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
    EXPECT_TRUE(port->IsOpen());
}

TEST_F(Recognise, AControllerOfTheOtherFamilyIsToldApart)
{
    zefo::ForeignDevice device;
    const auto port = PortTo(device.Simulator());
    const auto zefo = Run(port);

    EXPECT_EQ(Flags::Of(recogniser), Flags {.otherFamily = true});
    EXPECT_EQ(recogniser.GetRecognisedGeneration(), 17u);
    EXPECT_FALSE(port->IsOpen());
    ExpectPlaceholder(zefo);
}

TEST_F(Recognise, AnOtherFamilyReplyFailingItsChecksFallsThroughToTheHighSpeedProbe)
{
    const struct {
        std::uint8_t command;
        std::size_t dataLength;
        bool otherFamily;
    } cases[] = {
        {0x0C, 15, true},  // 20 bytes: the shortest taken
        {0x08, 15, true},
        {0x0C, 14, false}, // 19 bytes
        {0x05, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.command) << ", " << c.dataLength << " data bytes");
        zefo::ControllerSimulator simulator;
        zefo::ForeignDevice foreign(simulator);
        zefo::Baud57600Device fast(simulator);
        foreign.SetReply(c.command, c.dataLength);
        const auto port = PortTo(simulator);
        Run(port);
        EXPECT_EQ(recogniser.IsOtherFamilyDetected(), c.otherFamily);
        EXPECT_EQ(recogniser.IsHighSpeedDeviceDetected(), !c.otherFamily);
    }
}

TEST_F(Recognise, ADeviceAt57600BdIsToldApartAndKeepsThePortAtItsSpeed)
{
    zefo::Baud57600Device device;
    const auto port = PortTo(device.Simulator());
    const auto zefo = Run(port);

    EXPECT_EQ(Flags::Of(recogniser), Flags {.highSpeed = true});
    EXPECT_EQ(recogniser.GetRecognisedGeneration(), 0u);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_EQ(port->GetBytesPerSecond(), 57600u / 8);
    ExpectPlaceholder(zefo);
}

TEST_F(Recognise, AnyOtherAnswerAt57600BdIsNothingFound)
{
    for (const Bytes& answer : {Bytes {0xAB, 0x00, 0x01}, Bytes {0xAB, 0x00}, Bytes {0xAB, 0x01, 0x00}}) {
        zefo::Baud57600Device device;
        device.SetAnswer(answer);
        const auto port = PortTo(device.Simulator());
        const auto zefo = Run(port);
        EXPECT_EQ(Flags::Of(recogniser), Flags {}) << answer.size();
        EXPECT_FALSE(port->IsOpen());
        ExpectPlaceholder(zefo);
    }
}

TEST_F(Recognise, TheGenerationInTheReplyDecidesTheOutcome)
{
    zefo::GenerationRegistry withoutTen = zefo::GenerationRegistry::BuiltIn();
    withoutTen.Remove(10);
    recogniser.SetGenerations(withoutTen);
    const struct {
        std::uint8_t generation;
        Flags flags;
        bool portOpen;
        bool placeholder;
    } cases[] = {
        // A generation in the table's range without a definition here.
        {10, {.notServed = true}, false, true},
        // Above the highest: a port-less generation-2 definition, port open.
        {12, {.unsupported = true}, true, false},
        // No generation at all: nothing is built.
        {0, {}, false, true},
        {1, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "generation " << int(c.generation));
        zefo::Gen2Controller controller;
        controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo, c.generation);
        const auto port = PortTo(controller.Simulator());
        const auto zefo = Run(port);
        EXPECT_EQ(Flags::Of(recogniser), c.flags);
        EXPECT_EQ(recogniser.GetRecognisedGeneration(), c.generation);
        EXPECT_EQ(port->IsOpen(), c.portOpen);
        ASSERT_NE(zefo, nullptr);
        EXPECT_EQ(zefo->GetPort(), nullptr);
        if (c.placeholder)
            ExpectPlaceholder(zefo);
        else
            EXPECT_FALSE(zefo->IsConnected());
    }
}

using apptest::TZefo_Throwaway;
using apptest::WithThrowawayGeneration;

TEST_F(Recognise, AGenerationRegisteredByATestIsBuiltAndConnectedAndItsNeighbourIsNotServed)
{
    TInicjalizatorWersji withFive(WithThrowawayGeneration());
    withFive.SetLanguageFileName(QString());

    const struct {
        std::uint8_t generation;
        Flags flags;
        bool portOpen;
    } cases[] = {{5, {.recognised = true}, true}, {4, {.notServed = true}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "generation " << int(c.generation));
        zefo::Gen2Controller controller;
        controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo, c.generation);
        const auto port = PortTo(controller.Simulator());
        const auto zefo = withFive.Recognise(port);
        EXPECT_EQ(Flags::Of(withFive), c.flags);
        EXPECT_EQ(port->IsOpen(), c.portOpen);
        // The placeholder is of the newest registered generation too.
        ASSERT_NE(dynamic_cast<TZefo_Throwaway*>(zefo.get()), nullptr);
        EXPECT_EQ(zefo->IsConnected(), c.portOpen);
        EXPECT_EQ(zefo->GetPort() != nullptr, c.portOpen);
        EXPECT_EQ(controller.Simulator().BadFrames(), 0);
    }
}

TEST_F(Recognise, TheVariantFlagFollowsTheBoardByteOfEachRecognition)
{
    for (const auto& [board, variant] : {std::pair {2, true}, std::pair {3, false}}) {
        zefo::Gen2Controller controller;
        controller.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo + 11, static_cast<std::uint8_t>(board));
        Run(PortTo(controller.Simulator()));
        EXPECT_EQ(recogniser.GetVariantFlag(), variant) << board;
    }
}

TEST_F(Recognise, AGeneration11ControllerOnBoard2GetsTheShorterImageVariant)
{
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant);
        zefo::Gen11Controller controller(1, variant);
        const auto port = PortTo(controller.Simulator());
        const auto zefo = Run(port);
        EXPECT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
        auto* const eleventh = dynamic_cast<TZefo_v11*>(zefo.get());
        ASSERT_NE(eleventh, nullptr);
        EXPECT_EQ(eleventh->GetVariantFlag(), variant);
        EXPECT_EQ(eleventh->Packet(zefo::request::SettingsImage).GetReplyLength(), variant ? 1533 : 1534);
        zefo->Refresh();
        EXPECT_EQ(ValueOf(*zefo, kMajorVersion), 11.0);
    }
}

TEST_F(Recognise, AnAbortDuringTheWaitEndsWithThePlaceholderAndAClosedPort)
{
    ProbeRecorder device;
    const auto port = PortTo(device.simulator);
    QTimer::singleShot(0, [this] { recogniser.AbortRecognise(); });
    const auto zefo = Run(port);

    EXPECT_EQ(Flags::Of(recogniser), Flags {.aborted = true});
    EXPECT_FALSE(port->IsOpen());
    ExpectPlaceholder(zefo);
    // It never went on to the 57600 Bd probe.
    EXPECT_EQ(device.simulator.Requests().size(), 6u);

    // The next recognition starts afresh.
    ProbeRecorder next;
    Run(PortTo(next.simulator));
    EXPECT_FALSE(recogniser.IsRecogniseAborted());
}

TEST_F(Recognise, AfterAnAbortTheSamePortRecognisesAtOnce)
{
    // Time stands still until the test moves it.
    const auto clock = std::make_shared<zefo::ManualClock>(100000);
    zefo::SetClock(clock);
    const ClockReset reset;
    // Aborted while nothing has answered: the listeners are still waiting.
    ProbeRecorder silent;
    const auto port = PortTo(silent.simulator);
    QTimer::singleShot(0, [this] { recogniser.AbortRecognise(); });
    Run(port);
    ASSERT_EQ(Flags::Of(recogniser), Flags {.aborted = true});
    // They no longer hold the line for their answers.
    EXPECT_TRUE(zefo::TickReached(clock->NowMs(), port->GetLinkFreeTime()));

    // The same port object, now to a controller that answers.
    zefo::Gen2Controller controller;
    controller.Simulator().StartThread();
    port->SetPortName(controller.Simulator().PortName());

    QTimer stepper;
    stepper.setInterval(1);
    QObject::connect(&stepper, &QTimer::timeout, [&clock] { clock->Advance(5); });
    stepper.start();
    const std::uint32_t started = clock->NowMs();
    Run(port);
    stepper.stop();
    EXPECT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
    // Well within the 9999 ms an answer may take once a listener is written.
    EXPECT_LT(clock->NowMs() - started, 9999u);
}

TEST_F(Recognise, ARecognitionWhileOneRunsIsRefused)
{
    zefo::Gen2Controller controller;
    ProbeRecorder other;
    const auto port = PortTo(controller.Simulator());
    const auto otherPort = PortTo(other.simulator);
    std::string refusal;
    bool busyInside = false;
    QTimer::singleShot(0, [&] {
        busyInside = recogniser.IsRecognising();
        try {
            recogniser.Recognise(otherPort);
        } catch (const std::runtime_error& e) {
            refusal = e.what();
        }
    });
    const auto zefo = Run(port);

    EXPECT_TRUE(busyInside);
    EXPECT_EQ(refusal, "Abort last recognise first.");
    EXPECT_TRUE(other.simulator.Requests().empty());
    EXPECT_EQ(Flags::Of(recogniser), Flags {.recognised = true});
    EXPECT_FALSE(otherPort->IsOpen());
}

TEST_F(Recognise, APortThatCannotOpenIsTriedTwice)
{
    class CountingPort : public TCommPort_RS232 {
    public:
        bool Open() override
        {
            ++opens;
            return TCommPort_RS232::Open();
        }
        int opens = 0;
    };
    const auto port = std::make_shared<CountingPort>();
    port->SetPortName(QStringLiteral("/nonexistent/ttyZEFO0"));
    const auto zefo = Run(port);

    EXPECT_EQ(port->opens, 2);
    EXPECT_EQ(Flags::Of(recogniser), Flags {.portOpenFailed = true});
    EXPECT_FALSE(port->IsOpen());
    ExpectPlaceholder(zefo);
}

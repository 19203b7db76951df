// The program connected to a simulated controller of each generation, with
// the main window and all its frames built, and then left alone for some
// seconds of program time: what it wrote to the controller without being
// asked. A write that the connection itself calls for is named below, as is
// the lambda-probe kind written back on the lambda-emulation board; any other
// changes a setting that nobody changed.

#include "AppControllerTestSupport.h"
#include "BrandControllerTestSupport.h"

#include "Clock.h"
#include "ControllerFactory.h"
#include "ControllerSimulator.h"
#include "FormMain.h"
#include "FrameTabParametry.h"
#include "Gen2Controller.h"
#include "Gen2SettingsImage.h"
#include "GuiPanelStatusZefoVer.h"
#include "GuiPortMenu.h"
#include "GuiStatusPolaczenia.h"
#include "KontrolerAplikacji.h"
#include "QMZefoComboBox_2wer.h"
#include "CommPort.h"
#include "VirtualZefoTransmissionQueue.h"
#include "VirtualZefoTransmissionQueue_v2.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using zefo::Bytes;

constexpr std::uint8_t kLead = 0xF0;
constexpr unsigned kLambdaProbeKind = 120;
constexpr unsigned kReleasePressure = 1320;
constexpr int kFirstGenerationFollowingTheWorkingPressure = 8;
// 2.0 bar: raw = (bar - 1.5) / 0.01, within the limits of any working pressure.
constexpr std::uint8_t kReleasePressureOfTheCar = 50;

// Requests that only ask the controller for data, by command byte. Every
// other request hands the controller something to store or to do.
const std::set<std::uint8_t> kReads {
    0x01,                                     // live data
    0x08,                                     // boot-loader information
    0x0C, 0x26,                               // settings image, all settings
    0x5A, 0x5D, 0x5E, 0x69, 0x6B, 0x6E,       // 3D maps, correction map, locks, limits, starts, LED thresholds
    0x6F, 0x71, 0x76, 0x79, 0x7A,             // open-loop map, lambda threshold, curves, request 79, option flags
    0x7D,                                     // highest injector index
    0x80, 0x82, 0xB5,                         // reserved flags, errors and freeze frame, lambda map
};

// The writes that belong to every connection from a generation on, by
// command byte.
struct ConnectionWrite {
    const char* name;
    int firstGeneration;
};
const std::map<std::uint8_t, ConnectionWrite> kConnectionWrites {
    // The controller's clock of worked time, set two seconds after the link
    // came up, once per connection.
    {0x3B, {"work times", 2}},
    // The reducer's release pressure, written again within the limits that
    // the working pressure of the first settings image gives it.
    {0x61, {"release pressure", kFirstGenerationFollowingTheWorkingPressure}},
};

// The write of the lambda-probe kind alone: command, kind, checksum.
constexpr std::uint8_t kWriteLambdaProbeKind = 0x39;

// Board version 2 carries the lambda-emulation board.
constexpr std::uint8_t kLambdaBoard = 2;
constexpr std::uint8_t kPlainBoard = 1;

struct Case {
    int generation;
    // The boot loader's hardware and the probe kind in the car, or none to
    // keep the simulated controller's own.
    std::optional<std::uint8_t> board;
    std::uint8_t probeKind = 0;
};

// A controller of the generation as the simulator plays it.
Case OwnHardware(int generation)
{
    return {generation, std::nullopt, 0};
}

std::string Hex(const Bytes& bytes)
{
    std::ostringstream text;
    for (const std::uint8_t byte : bytes)
        text << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int(byte) << ' ';
    return text.str();
}

std::string NameOf(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = "Generation" + std::to_string(info.param.generation);
    if (info.param.board)
        name += (*info.param.board == kLambdaBoard ? "WithLambdaBoard" : "WithPlainBoard")
            + std::string("ProbeKind") + std::to_string(info.param.probeKind);
    return name;
}

// The served brand under a name of its own: tests in other processes start
// the program beside this one.
class ConnectionWritesBrand : public brandtest::Brand {
public:
    using Brand::Brand;
    QString GetProductName() override
    {
        return QStringLiteral("Connection writes test %1").arg(QCoreApplication::applicationPid());
    }
};

class IdleConnection : public brandtest::BrandFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        BrandFixture::SetUp();
        device_ = zefo::MakeController(GetParam().generation, 1);
        ASSERT_TRUE(device_);
        controller_ = dynamic_cast<zefo::Gen2Controller*>(device_.get());
        ASSERT_NE(controller_, nullptr);
        if (const auto board = GetParam().board) {
            // The boot loader's hardware: model 3, type 0 (hardware type 3,
            // which lists every probe kind) on the given board.
            controller_->SetImageByte(zefo::Gen2SettingsImage::kBootloaderInfo + 9, 3);
            controller_->SetImageByte(zefo::Gen2SettingsImage::kBootloaderInfo + 10, 0);
            controller_->SetImageByte(zefo::Gen2SettingsImage::kBootloaderInfo + 11, *board);
            controller_->SetSetting(kLambdaProbeKind, GetParam().probeKind);
        }
        if (GetParam().generation >= kFirstGenerationFollowingTheWorkingPressure)
            controller_->SetSetting(kReleasePressure, kReleasePressureOfTheCar);
        controller_->StartThread();
    }
    void TearDown() override
    {
        if (KontrolerAplikacji) {
            KontrolerAplikacji->Shutdown();
            KontrolerAplikacji.reset();
        }
        FormMain = nullptr;
        window_.reset();
        GuiPortMenu.reset();
        GuiPanelStatusZefoVer.reset();
        GuiStatusPolaczenia.reset();
        zefo::ResetClock();
        controller_->StopThread();
        EXPECT_EQ(controller_->Simulator().TakeReports(), std::vector<std::string> {});
        BrandFixture::TearDown();
    }

    static bool Connected()
    {
        const auto zefo = KontrolerAplikacji->GetVirtualZefo();
        return KontrolerAplikacji->GetState() == TKontrolerAplikacji::kRunning && zefo && zefo->IsPortOpen();
    }

    // The program started with its main window, connected through the port
    // menu as a fitter connects.
    void StartAndConnect()
    {
        auto ownedBrand = std::make_unique<ConnectionWritesBrand>(programFolder);
        ConnectionWritesBrand& brand = *ownedBrand;
        KontrolerAplikacjiMarki = std::move(ownedBrand);
        RecordBoxes();
        KontrolerAplikacji = std::make_unique<TKontrolerAplikacji>(false);
        window_ = std::make_unique<TFormMain>();
        FormMain = window_.get();
        window_->RegisterIn(brand.Views());
        ASSERT_EQ(KontrolerAplikacji->StartAplikacji(), TKontrolerAplikacji::EStart::Started);
        GuiPortMenu->ChooseDevicePath(controller_->PortName());
        ASSERT_TRUE(apptest::TickUntil(*KontrolerAplikacji, Connected, std::chrono::seconds(20)));
        // The recognition's probe speaks to both controller families at once;
        // this family's controller finds the other family's half unexpected.
        controller_->Simulator().TakeReports();
    }

    // Program time from now on moves only here: a tick every 20 ms, live
    // data marked due every fifth, and time stands while a reply is owed.
    void StayIdle(std::uint32_t ms)
    {
        const auto clock = std::make_shared<zefo::ManualClock>(zefo::TickCount());
        zefo::SetClock(clock);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (std::uint32_t tick = 1; tick * 20 <= ms; ++tick) {
            const auto zefo = KontrolerAplikacji->GetVirtualZefo();
            while (zefo && zefo->GetPort() && zefo->GetPort()->IsReplyOwed()
                   && std::chrono::steady_clock::now() < giveUp) {
                zefo->GetQueue().Poll();
                zefo->GetSecondQueue().Poll();
                QCoreApplication::processEvents();
                std::this_thread::yield();
            }
            clock->Advance(20);
            if (tick % 5 == 0)
                KontrolerAplikacji->MarkLiveDataDue();
            KontrolerAplikacji->Process();
            QCoreApplication::processEvents();
        }
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "a reply never came";
    }

    // Every request that is not a read, by what it is.
    std::vector<Bytes> Writes() const
    {
        std::vector<Bytes> writes;
        for (const Bytes& request : controller_->Simulator().Requests())
            if (request.size() < 2 || request[0] != kLead || !kReads.contains(request[1]))
                writes.push_back(request);
        return writes;
    }

    std::unique_ptr<zefo::SimulatedController> device_;
    zefo::Gen2Controller* controller_ = nullptr;
    std::unique_ptr<TFormMain> window_;
};

// The probe kinds the car page offers, by their keys (the test's language
// file has no texts for them), and the one it shows.
QStringList KeysOf(const QStringList& texts)
{
    QStringList keys;
    for (const QString& text : texts)
        keys << text.section(QLatin1Char(' '), 0, 0);
    return keys;
}

QStringList ListedProbeKinds(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return KeysOf(texts);
}

TEST_P(IdleConnection, WritesOnlyWhatTheConnectionCallsFor)
{
    ASSERT_NO_FATAL_FAILURE(StartAndConnect());
    ASSERT_NO_FATAL_FAILURE(StayIdle(6000));
    ASSERT_TRUE(Connected());

    const int generation = GetParam().generation;
    // While the lambda emulation is offered the only probe kind is "none",
    // and any other kind the controller reports is written back as it.
    const bool emulationOffered = GetParam().board == kLambdaBoard;
    const bool probeKindWrittenBack = emulationOffered && GetParam().probeKind != 0;

    std::map<std::uint8_t, int> named;
    std::vector<Bytes> probeKindWrites;
    for (const Bytes& write : Writes()) {
        const std::uint8_t command = write.size() > 1 ? write[1] : 0;
        const auto known = kConnectionWrites.find(command);
        if (known != kConnectionWrites.end() && generation >= known->second.firstGeneration)
            ++named[known->first];
        else if (probeKindWrittenBack && command == kWriteLambdaProbeKind)
            probeKindWrites.push_back(write);
        else
            ADD_FAILURE() << "written unasked: " << Hex(write);
    }
    for (const auto& [command, write] : kConnectionWrites) {
        if (generation >= write.firstGeneration) {
            EXPECT_EQ(named[command], 1) << write.name;
        }
    }
    // Written back as the controller holds it, not as the program started.
    if (generation >= kFirstGenerationFollowingTheWorkingPressure) {
        EXPECT_EQ(controller_->Setting(kReleasePressure), kReleasePressureOfTheCar);
    }
    if (probeKindWrittenBack) {
        ASSERT_EQ(probeKindWrites.size(), 1u);
        EXPECT_EQ(probeKindWrites.front().size(), 4u) << Hex(probeKindWrites.front());
        EXPECT_EQ(probeKindWrites.front().at(2), 0) << Hex(probeKindWrites.front());
    }
    if (!GetParam().board)
        return;
    EXPECT_EQ(controller_->Setting(kLambdaProbeKind), probeKindWrittenBack ? 0 : GetParam().probeKind);
    const auto* parameters = window_->findChild<TFrameTabParametry*>();
    ASSERT_NE(parameters, nullptr);
    const QComboBox& kinds = *parameters->ComboBoxLambdaType;
    const QString shown = QStringLiteral("Par120_V%1").arg(probeKindWrittenBack ? 1 : GetParam().probeKind + 1);
    EXPECT_EQ(KeysOf({kinds.currentText()}), QStringList {shown});
    // Generation 8 adds the wide-band probes of this hardware after the
    // emulation has narrowed the list.
    const QStringList listed = emulationOffered
        ? QStringList {"Par120_V1", "Par120_V4", "Par120_V5"}
        : QStringList {"Par120_V1", "Par120_V2", "Par120_V3", "Par120_V4", "Par120_V5"};
    EXPECT_EQ(ListedProbeKinds(kinds), listed);
}

INSTANTIATE_TEST_SUITE_P(EveryGeneration, IdleConnection,
                         ::testing::Values(OwnHardware(2), OwnHardware(3), OwnHardware(4), OwnHardware(5),
                                           OwnHardware(6), OwnHardware(7), OwnHardware(8), OwnHardware(9),
                                           OwnHardware(10), OwnHardware(11), Case {11, kLambdaBoard, 1},
                                           Case {11, kLambdaBoard, 0}, Case {11, kPlainBoard, 1}),
                         NameOf);

} // namespace

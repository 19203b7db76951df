#pragma once

#include "Clock.h"
#include "ControllerStandIns.h"
#include "CommPortRS232.h"
#include "ControllerSimulator.h"
#include "DefinitionFactory.h"
#include "Gen2Controller.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gentest {

using Bytes = std::vector<std::uint8_t>;

inline QString DataFile(const char* name) { return QStringLiteral(ZEFO_TEST_DATA_DIR "/") + QString::fromLatin1(name); }

// A clock that moves one millisecond each time it is read, so that a wait
// that polls it runs into every deadline without real time passing.
class SteppingClock final : public zefo::Clock {
public:
    std::uint32_t NowMs() const override { return ++now_; }
    std::uint32_t Peek() const { return now_; }

private:
    mutable std::uint32_t now_ = 100000;
};

// Installs a clock for the life of a test and puts the steady clock back.
class ScopedClock {
public:
    explicit ScopedClock(std::shared_ptr<zefo::Clock> clock) { zefo::SetClock(std::move(clock)); }
    ~ScopedClock() { zefo::ResetClock(); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// Installs a clock of type C, made from the given arguments, before anything
// that is built after this base reads the clock.
template <typename C>
class ClockHolder {
protected:
    template <typename... A>
    explicit ClockHolder(A... args) : clock_(std::make_shared<C>(args...)), installed_(clock_)
    {
    }
    std::shared_ptr<C> clock_;

private:
    ScopedClock installed_;
};

// Everything the definition asks of its application-side controller, logged.
class LoggingKontroler : public TKontrolerZefo_v2 {
public:
    explicit LoggingKontroler(std::vector<std::string>& log) : log_(log) {}
    void Process() override { log_.push_back("kontroler"); }
    void SetFirmwareInfo(const TInfoOFirmware& info) override
    {
        ++firmwareInfoSets;
        lastFirmwareInfo = info;
        TKontrolerZefo_v2::SetFirmwareInfo(info);
    }
    // The small definition has no identity parameters to hold the record.
    TInfoOFirmware GetFirmwareInfo() const override { return lastFirmwareInfo; }
    void AfterParametersLoaded() override { log_.push_back("after-load"); }
    bool HasFreshLiveData() override { return freshLiveData; }
    bool IsFirmwareUpdateRunning() override { return updating; }
    std::int32_t LoadSettings(TSerializacjaDanych&, std::int32_t&, TInfoOFirmware&) override { return loadResult; }
    // A failed main-queue packet ends the link unless told otherwise.
    void OnTransmissionFailed() override
    {
        if (!keepLinkOnFailure)
            TKontrolerZefo_v2::OnTransmissionFailed();
    }

    int firmwareInfoSets = 0;
    TInfoOFirmware lastFirmwareInfo;
    bool freshLiveData = false;
    bool updating = false;
    std::int32_t loadResult = 0;
    bool keepLinkOnFailure = false;

private:
    std::vector<std::string>& log_;
};

class LoggingMarki : public TKontrolerMarkiZefo_v2 {
public:
    LoggingMarki(std::vector<std::string>& log, std::vector<int> types) : log_(log), types_(std::move(types)) {}
    void Process() override { log_.push_back("marki"); }
    bool IsHardwareTypeSupported(std::uint8_t type) const override
    {
        return std::find(types_.begin(), types_.end(), type) != types_.end();
    }

private:
    std::vector<std::string>& log_;
    std::vector<int> types_;
};

// A generation-2 definition with the few packets and parameters its own
// operations use, built through the same helpers as the full tables.
class SmallZefo : public TZefo_v2 {
public:
    SmallZefo(std::shared_ptr<TVirtualZefoCommPort> port, const QString& language, std::vector<int> brandTypes = {1, 3, 8})
        : TZefo_v2(std::move(port), language)
    {
        auto kontroler = std::make_unique<LoggingKontroler>(log);
        kontrolerLog = kontroler.get();
        SetKontroler(std::move(kontroler));
        SetMarki(std::make_unique<LoggingMarki>(log, std::move(brandTypes)));
    }

    void CreateParameters() override
    {
        ++builds;
        allSettings = AddPacket({0xF0, 0x26});
        allSettings->SetReplyLength(1021);
        allSettings->SetReplyTimeout(500);
        settingsImage = AddPacket({0xF0, 0x0C, 0x00});
        settingsImage->SetReplyLength(1021);
        liveDataPacket_ = std::make_shared<TVZTransmissionCombinedPacket_v2>(&GetSecondQueue(), kPacketPriority);
        liveDataPacket_->SetReplyLength(68);
        liveDataPacket_->SetReplyTimeout(200);
        liveDataPacket_->SetMaxRetries(0);
        liveDataPacket_->SetTimeoutPause(0);
        liveDataPacket_->SetAnswerPause(0);

        par1_ = Register(std::make_shared<TVZPar_template1ByteParam>(nullptr, 0, 255, 1), 1, "Wersja TVirtualZefo");
        par1_->SetValue(2);
        par161_ = SensorKind(161, "Par_CzujnikTempReduktora_Rodzaj");
        par162_ = SensorKind(162, "Par_CzujnikTempGazu_Rodzaj");

        for (const auto& packet : {allSettings, settingsImage, liveDataPacket_}) {
            for (const std::uint8_t byte : packet == liveDataPacket_ ? Bytes{0xF0, 0x01, 0x01} : RequestOf(packet))
                packet->AddByte(byte);
            packet->Finish();
        }
        settingsImage->SuccessEvent.Add(this, &SmallZefo::OnSettingsImageReply);
    }

    // The controller needs the packets and parameters it subscribes to.
    void Initialize(zefo::DefinitionFactory* recogniser) override
    {
        gentest::AddControllerStandIns(
            *this, [this](const Bytes& request) { AddPacket(request); },
            [this](unsigned number) {
                Register(std::make_shared<TVZPar_template1ByteParam>(nullptr, 0, 255, 1), number, "StandIn");
            });
        TZefo_v2::Initialize(recogniser);
    }

    void OnSettingsImageReply() override { ++imageReplies; }

    std::vector<std::string> log;
    LoggingKontroler* kontrolerLog = nullptr;
    int builds = 0;
    int imageReplies = 0;
    std::shared_ptr<TVZTransmissionCombinedPacket_v2> allSettings;
    std::shared_ptr<TVZTransmissionCombinedPacket_v2> settingsImage;

    using TZefo_v2::par161_;
    using TZefo_v2::par162_;

private:
    Bytes RequestOf(const std::shared_ptr<TVZTransmissionCombinedPacket_v2>& packet) const
    {
        return packet == allSettings ? Bytes{0xF0, 0x26} : Bytes{0xF0, 0x0C, 0x00};
    }

    std::shared_ptr<TVZPar_template1ByteCustomStringParam> SensorKind(unsigned number, const char* name)
    {
        auto param = Register(std::make_shared<TVZPar_template1ByteCustomStringParam>(nullptr, GetTranslator()),
                              number, name);
        for (std::uint8_t code = 0; code < 3; ++code) {
            param->AddValue(code, code);
            param->AddValueNameKey(code, QStringLiteral("Par%1_V%2").arg(number).arg(code));
        }
        return param;
    }
};

// Lets the simulator judge a dropped reply on the program's clock.
inline void UseProgramClock(zefo::ControllerSimulator& sim)
{
    sim.SetClock([] { return zefo::TickCount(); });
}

// Fails the test when the controller found a fault on the line.
inline void ExpectNoLineFaults(zefo::ControllerSimulator& sim)
{
    EXPECT_EQ(sim.TakeReports(), std::vector<std::string>{}) << "the simulated controller reported the line";
}

// A definition on a real RS-232 port at the simulator's pseudo-terminal.
class WireTest : public ::testing::Test {
protected:
    WireTest() : port_(std::make_shared<TCommPort_RS232>())
    {
        UseProgramClock(sim_);
        port_->SetPortName(sim_.PortName());
        port_->SetBaud(9600);
    }
    void SetUp() override { ASSERT_TRUE(port_->Open()) << port_->GetLastError().toStdString(); }
    void TearDown() override
    {
        sim_.StopThread();
        ExpectNoLineFaults(sim_);
    }
    ~WireTest() override { sim_.StopThread(); }

    // A controller that answers the all-settings and settings-image requests.
    void AnswerSettings()
    {
        const Bytes image(1021, 0x5A);
        sim_.On(0xF0, 0x26, 2, [image](const Bytes&) { return std::optional<Bytes>(image); });
        sim_.On(0xF0, 0x0C, 3, [image](const Bytes&) { return std::optional<Bytes>(image); });
    }

    zefo::ControllerSimulator sim_;
    std::shared_ptr<TCommPort_RS232> port_;
};

// Holds a stepping clock installed before anything reads the clock.
using SteppingClockHolder = ClockHolder<SteppingClock>;

// A wire test whose time moves only as the program reads the clock.
class SteppedWireTest : protected SteppingClockHolder, public WireTest {};

// A definition of type Z on a real RS-232 port at the pseudo-terminal of a
// simulated controller of type C, connected before each test; the controller
// serves on its own thread once the test starts it.
template <typename Z, typename C = zefo::Gen2Controller>
class Gen2OnWire : public ::testing::Test {
protected:
    template <typename... A>
    explicit Gen2OnWire(A&&... zefoArgs)
        : port_(std::make_shared<TCommPort_RS232>()), zefo_{port_, std::forward<A>(zefoArgs)...}
    {
        UseProgramClock(controller_.Simulator());
        port_->SetPortName(controller_.PortName());
        port_->SetBaud(57600);
    }
    void SetUp() override
    {
        ASSERT_TRUE(port_->Open()) << port_->GetLastError().toStdString();
        zefo_.Setup(nullptr);
        zefo_.Connect();
        ASSERT_TRUE(zefo_.IsPortOpen());
    }
    void TearDown() override
    {
        controller_.StopThread();
        ExpectNoLineFaults(controller_.Simulator());
    }
    ~Gen2OnWire() override { controller_.StopThread(); }

    // One processing step of the loop below.
    virtual void RunOnce() { zefo_.Process(); }

    // Processing steps until `done` holds, or false when the controller has
    // had far longer than its replies take.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + patience_;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            RunOnce();
        }
        return true;
    }
    bool RunUntilIdle()
    {
        return RunUntil([this] { return !zefo_.GetQueue().IsBusy() && !zefo_.GetSecondQueue().IsBusy(); });
    }

    C controller_;
    std::shared_ptr<TCommPort_RS232> port_;
    Z zefo_;
    // Only a failing test waits this long; a loaded machine may take seconds over a reply.
    std::chrono::seconds patience_{30};
};

} // namespace gentest

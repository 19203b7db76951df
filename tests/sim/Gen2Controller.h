#pragma once

#include "CalibrationEngine.h"
#include "ControllerIdentity.h"
#include "ControllerSimulator.h"
#include "ControllerTables.h"
#include "EngineModel.h"
#include "Gen2Bootloader.h"
#include "Gen2CollectedMaps.h"
#include "Gen2SettingsImage.h"
#include "SimulatedController.h"

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zefo {

// A generation-2 controller at the far end of a pseudo-terminal: it answers
// every request of its packet set (Gen2Tables) from its own memory
// (Gen2SettingsImage) and a small engine (EngineModel). Later generations
// derive from it with tables of their own.
//
// - Reads: 0xF0 0x0C 0x00 / 0x01, 0xF0 0x26 and 0xF0 0x05 0x00 return the
//   1021-byte settings image; 0xF0 0x08 0x08 the 15-byte boot-loader
//   information; 0xF0 0x01 0x01 the 68-byte live-data frame of the engine as
//   it is now; 0xF0 0x3B stores the information area and returns it.
// - Writes store their payload where the image keeps each setting and are
//   acknowledged with a reply without data, so that a later image read
//   returns the new values; settings that steer the engine take effect at
//   once. Commands (calibration start/finish/abort, clearing errors and
//   maps) act on the engine and are acknowledged.
// - While the engine runs it collects its petrol and gas maps
//   (Gen2CollectedMaps), which the live data carry five cells at a time.
// - The recogniser's probe is answered like any settings-image request; the
//   other family's and the 57600 Bd probe frames are not this controller's
//   and get no answer.
// - 0xF0 0x08 0x08 also makes it enter its boot loader (Gen2Bootloader),
//   which takes a new firmware image segment by segment.
//
// Time in the engine moves only through Advance. Every member is safe to
// call while the simulator serves on its own thread.
class Gen2Controller : public SimulatedController {
public:
    static constexpr std::uint8_t kLead = 0xF0;
    // States the live data can be told to report whatever the engine does.
    enum class LiveFlag { Ignition, ValveOpen, Automatic, HeaterWorking };

    // On a pseudo-terminal of its own.
    explicit Gen2Controller(std::uint32_t seed = 1);
    // On the given simulator, which must outlive this object; its handlers
    // fall silent when this object goes.
    explicit Gen2Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
    ~Gen2Controller() override;

    // The port the program opens, the simulator itself (faults, silence,
    // unplugging, the requests it took) and its ways of serving.
    QString PortName() const override { return simulator_->PortName(); }
    ControllerSimulator& Simulator() { return *simulator_; }
    bool ServeRequests(int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(2))
    {
        return simulator_->ServeRequests(count, timeout);
    }
    void StartThread() override { simulator_->StartThread(); }
    void StopThread() override { simulator_->StopThread(); }

    // The memory. Image offsets as the generation's layout gives them (its
    // Gen2SettingsImage::LocationOf); parameters
    // by number and raw byte index.
    Bytes Image() const;
    std::uint8_t ImageByte(std::size_t offset) const;
    void SetImageByte(std::size_t offset, std::uint8_t value);
    std::uint8_t Setting(int number, std::size_t rawByte = 0) const;
    void SetSetting(int number, std::uint8_t raw, std::size_t rawByte = 0);
    bool SettingBit(int number) const;
    void SetSettingBit(int number, bool set);
    Bytes BootloaderReply() const;
    // Reports the identity from now on, firmware and boot loader alike, with
    // the running firmware's version in the boot loader's information.
    void SetIdentity(const ControllerIdentity& identity);
    // The boot loader: its flash, the segments it took, faults to inject.
    Gen2Bootloader& Bootloader() { return bootloader_; }

    // What the firmware started by the next completed upload reports: its
    // version (running firmware and boot loader alike) and the settings it
    // starts with, raw byte 0 of each parameter number given.
    struct FirmwareRestart {
        std::uint8_t major = 0;
        std::uint8_t minor = 0;
        std::vector<std::pair<int, std::uint8_t>> settings;
    };
    void RestartAfterUpdateAs(FirmwareRestart restart);

    // The engine. The working-time counters A (petrol) and B (gas) of the
    // information area count while it runs.
    void Advance(std::uint32_t ms) override;
    void SetRpm(std::optional<int> rpm);
    void SetIgnition(bool on);
    // The driver's gas/petrol key, as the program's 0xF0 0x03 sets it.
    void SetGasMode(bool gas);
    void SetReducerTemperature(double degC);
    void SetFuelLevel(double fraction);
    void SetError(int index, bool present);
    void SetInjectorError(int cylinder, bool present);
    // The stored error list: the bytes of its records as the controller
    // keeps them, the rest of its 40 bytes 0xFF. Clearing the errors keeps it.
    static constexpr std::size_t kStoredErrorBytes = 40;
    virtual void SetStoredErrors(const Bytes& records);
    // Reports the flag as given from now on; nullopt follows the engine again.
    void ReportLiveFlag(LiveFlag flag, std::optional<bool> state);
    // The engine's state as the live data reports it.
    EngineState Live() const;
    // Working-time counter 0..4 (A petrol, B gas, C and D up to the last
    // connection, E the service time) in whole seconds.
    std::uint32_t WorkingTime(int counter) const;
    void SetWorkingTime(int counter, std::uint32_t seconds);
    // The data bytes the next live-data reply carries.
    Bytes LiveFrame() const;
    // The maps collected so far.
    Gen2CollectedMaps CollectedMaps() const;

    bool IsCalibrating() const;
    // The calibration mode of the engine: its multiplier, values a test
    // sets, injected faults.
    CalibrationEngine& Calibration() { return calibration_; }

protected:
    // A controller of a later generation: its own tables, which must outlive
    // it, on the given simulator or (null) on a pseudo-terminal of its own.
    Gen2Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed);

    // Answers a request outside the packet table; the frame's total length
    // (checksum included) is told by `length`. `answer` runs with the lock
    // held, and only when the boot loader does not serve the request.
    void OnRequest(std::uint8_t command, ControllerSimulator::FrameLength length,
                   std::function<std::optional<Bytes>(const Bytes& request)> answer);
    // The length of a request that is always `length` bytes long.
    static ControllerSimulator::FrameLength Fixed(std::size_t length);
    // A request whose third byte must be `third`, answered with `answer`.
    static ControllerSimulator::Handler WithThird(std::uint8_t third, std::function<Bytes()> answer);
    // A derived controller's destructor calls this first: afterwards no
    // request reaches the object any more.
    void Detach();

    // The data bytes of a live-data reply. Called with the lock held.
    virtual Bytes BuildLiveFrame() const;
    // After a live-data reply went out. Called with the lock held.
    virtual void OnLiveFrameSent();
    // The engine ran at `point` for a moment: the maps learn from it. Called
    // with the lock held.
    virtual void LearnAt(const WorkingPoint& point);
    // After the engine's current errors were cleared by a request, for the
    // errors a later generation keeps itself. Called with the lock held.
    virtual void OnErrorsCleared() {}
    // The engine's state with the reported flags over it. Called with the lock held.
    EngineState ReportedState() const;
    // The data bytes of a settings-image reply. Called with the lock held.
    virtual Bytes BuildImage() const;
    std::mutex& Mutex() const { return mutex_; }
    // The memory, for answers built with the lock held.
    const Gen2SettingsImage& Memory() const { return memory_; }
    // For writes a derived controller answers itself, with the lock held.
    Gen2SettingsImage& WritableMemory() { return memory_; }
    const EngineModel& Engine() const { return engine_; }

private:
    void Register();
    std::optional<Bytes> Answer(const DevicePacket& packet, const Bytes& request);
    // While in the boot loader: true when it serves the request itself
    // (its answer in `answer`), false when the request makes it leave.
    bool BootloaderServes(const Bytes& request, std::optional<Bytes>& answer);
    // A request the boot loader serves instead of the firmware.
    std::optional<Bytes> AnswerInBootloader(Gen2Bootloader::FrameAction action, const Bytes& request);
    std::optional<std::size_t> RequestFrameLength(const Bytes& head) const;
    void Act(DeviceAction action, const Bytes& request);
    void SyncEngine();
    void ApplyRestart();

    const ControllerTables& tables_;
    std::unique_ptr<ControllerSimulator> owned_;
    ControllerSimulator* simulator_;
    mutable std::mutex mutex_;
    Gen2SettingsImage memory_;
    EngineModel engine_;
    Gen2Bootloader bootloader_ {[this](const Bytes& head) { return RequestFrameLength(head); }};
    std::vector<std::pair<std::uint8_t, ControllerSimulator::FrameLength>> extraRequests_;
    std::map<LiveFlag, bool> reported_;
    Gen2CollectedMaps maps_;
    bool detached_ = false;
    CalibrationEngine calibration_;
    std::optional<FirmwareRestart> restart_;
    std::uint32_t petrolMs_ = 0;
    std::uint32_t gasMs_ = 0;
};

} // namespace zefo

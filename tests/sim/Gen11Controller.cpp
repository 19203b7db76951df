/*
 * Extends the generation-9 simulator with generation-11 behaviour. It registers three fixed-form
 * reads (reserved flags, errors with freeze frame, lambda map), reshapes the inherited live frame
 * to 78 bytes, and adds the error-sync bit and the Mazda-type petrol time. The errors reply is
 * rebuilt on every read from the engine's current errors and this class's petrol injector flags,
 * stored list and freeze frame. Each read also drops the error-sync request. The public setters
 * lock Mutex() while they change the fields the builders read.
 */
#include "Gen11Controller.h"

#include "ByteOrder.h"
#include "Gen2LiveFrame.h"

#include <algorithm>

namespace zefo {

namespace {

constexpr std::uint8_t kReservedFlags = 0x80;
constexpr std::uint8_t kErrorsAndFreezeFrame = 0x82;
constexpr std::uint8_t kReadLambdaMap = 0xB5;
constexpr int kLambdaMap = 905;

Gen11FreezeFrame DefaultFreezeFrame()
{
    Gen11FreezeFrame frame;
    frame.errorCode = 4;
    frame.rpm = 2500;
    return frame;
}

// Where the errors reply keeps what.
constexpr std::size_t kErrorFlags = 0;    // 1500..1507, then 1508..1511 in bits 0..3
constexpr std::size_t kGasInjectors = 3;
constexpr std::size_t kPetrolInjectors = 4;
constexpr std::size_t kStoredErrorList = 5;
constexpr std::size_t kFreezeFrameValid = 45;
constexpr std::size_t kFreezeFrameError = 46;
constexpr std::size_t kFrozenPetrolTimes = 47;
constexpr std::size_t kFrozenGasTimes = 63;
constexpr std::size_t kFrozenRpm = 79;
constexpr std::size_t kFrozenGasPressure = 81;
constexpr std::size_t kFrozenManifoldPressure = 83;
constexpr std::size_t kFrozenReducerTemperature = 85;
constexpr std::size_t kFrozenGasTemperature = 86;
constexpr std::size_t kFrozenSupplyVoltage = 87;
constexpr std::size_t kFrozenPetrolTime = 88;
constexpr std::size_t kFrozenGasTime = 92;

} // namespace

Gen11Controller::Gen11Controller(std::uint32_t seed, bool variant)
    : Gen11Controller(nullptr, seed, variant)
{
}

Gen11Controller::Gen11Controller(ControllerSimulator& simulator, std::uint32_t seed, bool variant)
    : Gen11Controller(&simulator, seed, variant)
{
}

// Both public constructors land here; storedErrors_ starts as the single record 4 to match the
// default freeze frame.
Gen11Controller::Gen11Controller(ControllerSimulator* simulator, std::uint32_t seed, bool variant)
    : Gen9Controller(Gen11Tables(variant), simulator, seed), storedErrors_ {4}, freezeFrame_(DefaultFreezeFrame())
{
    RegisterGeneration11();
}

// Detach runs in this destructor body, before this class's members are destroyed.
Gen11Controller::~Gen11Controller() { Detach(); }

void Gen11Controller::RegisterGeneration11()
{
    // Each answer is a callable, so its bytes are built from the state at the moment it is called,
    // not at registration.
    const auto read = [this](std::uint8_t command, std::function<Bytes()> answer) {
        OnRequest(command, Fixed(4), WithThird(0x00, std::move(answer)));
    };
    read(kReservedFlags, [this] { return Bytes {reservedFlags_}; });
    read(kErrorsAndFreezeFrame, [this] {
        // Reading the errors counts the read and clears errorSync_, so the live-frame bit drops
        // after the program has read them.
        ++errorReads_;
        errorSync_ = false;
        return BuildErrorsReply();
    });
    read(kReadLambdaMap, [this] {
        // Copies 156 raw bytes of memory setting 905 in index order.
        Bytes map(kLambdaMapSize);
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = Memory().RawByte(kLambdaMap, i);
        return map;
    });
}

Bytes Gen11Controller::BuildLiveFrame() const
{
    Bytes frame = Gen9Controller::BuildLiveFrame();
    // Removes the four bytes at 46 so the later bytes move up four, then resize trims or zero-pads
    // to 78 bytes before byte 76 is written.
    const auto dropped = frame.begin() + static_cast<std::ptrdiff_t>(Gen11LiveFrame::kDroppedFrom);
    frame.erase(dropped, dropped + static_cast<std::ptrdiff_t>(Gen11LiveFrame::kDropped));
    frame.resize(Gen11LiveFrame::kSize);
    // With no pinned time this follows cylinder 1's reported petrol time, clamped to fit two
    // little-endian bytes.
    const int mazda = std::clamp(mazdaPetrolTime_.value_or(ReportedState().petrolTime[0]), 0, 0xFFFF);
    PutLittleEndian(frame, Gen11LiveFrame::kMazdaPetrolTime, static_cast<std::uint32_t>(mazda), 2);
    std::uint8_t& flags = frame[Gen11LiveFrame::kErrorSyncByte];
    flags = static_cast<std::uint8_t>(errorSync_ ? (flags | Gen11LiveFrame::kErrorSyncMask)
                                                 : (flags & ~Gen11LiveFrame::kErrorSyncMask));
    return frame;
}

void Gen11Controller::RequestErrorSync(bool raised)
{
    std::lock_guard lock(Mutex());
    errorSync_ = raised;
}

Bytes Gen11Controller::BuildErrorsReply() const
{
    Bytes reply(kErrorsReplySize, 0);
    const EngineState state = ReportedState();
    // Bits for errors this controller does not report stay set.
    const std::uint32_t errorBits = ~static_cast<std::uint32_t>(state.errors & 0x0FFF);
    reply[kErrorFlags] = static_cast<std::uint8_t>(errorBits);
    reply[kErrorFlags + 1] = static_cast<std::uint8_t>(0xF0 | ((errorBits >> 8) & 0x0F));
    reply[kErrorFlags + 2] = 0xFF;
    reply[kGasInjectors] = static_cast<std::uint8_t>(~state.injectorErrors);
    reply[kPetrolInjectors] = static_cast<std::uint8_t>(~petrolInjectorErrors_);
    // Missing records are filled with 0xFF, and records past kStoredErrorBytes are dropped.
    for (std::size_t i = 0; i < kStoredErrorBytes; ++i)
        reply[kStoredErrorList + i] = i < storedErrors_.size() ? storedErrors_[i] : 0xFF;
    // Without a freeze frame, byte 45 stays 0, which marks the frame not valid.
    if (!freezeFrame_)
        return reply;
    const Gen11FreezeFrame& frame = *freezeFrame_;
    reply[kFreezeFrameValid] = 0x01;
    reply[kFreezeFrameError] = frame.errorCode;
    // The times are little-endian while the pressures below are big-endian, each as its place in
    // the reply requires.
    for (std::size_t i = 0; i < 8; ++i) {
        PutLittleEndian(reply, kFrozenPetrolTimes + 2 * i, frame.petrolTimes[i], 2);
        PutLittleEndian(reply, kFrozenGasTimes + 2 * i, frame.gasTimes[i], 2);
    }
    const auto rpm = Gen2LiveFrame::EncodeEngineSpeed(frame.rpm);
    reply[kFrozenRpm] = rpm[0];
    reply[kFrozenRpm + 1] = rpm[1];
    PutBigEndian(reply, kFrozenGasPressure, frame.gasPressure, 2);
    PutBigEndian(reply, kFrozenManifoldPressure, frame.manifoldPressure, 2);
    reply[kFrozenReducerTemperature] = frame.reducerTemperature;
    reply[kFrozenGasTemperature] = frame.gasTemperature;
    reply[kFrozenSupplyVoltage] = frame.supplyVoltage;
    // The running times count half seconds, as the controller's counters do.
    PutLittleEndian(reply, kFrozenPetrolTime, frame.petrolSeconds * 2, 4);
    PutLittleEndian(reply, kFrozenGasTime, frame.gasSeconds * 2, 4);
    return reply;
}

// Clears only the petrol injector flags this class keeps; the stored list and freeze frame stay as
// they are.
void Gen11Controller::OnErrorsCleared() { petrolInjectorErrors_ = 0; }

void Gen11Controller::SetPetrolInjectorError(int cylinder, bool present)
{
    std::lock_guard lock(Mutex());
    const auto bit = static_cast<std::uint8_t>(1u << (cylinder - 1));
    petrolInjectorErrors_ = static_cast<std::uint8_t>(present ? (petrolInjectorErrors_ | bit)
                                                              : (petrolInjectorErrors_ & ~bit));
}

void Gen11Controller::SetStoredErrors(const Bytes& records)
{
    std::lock_guard lock(Mutex());
    storedErrors_ = records;
}

void Gen11Controller::SetFreezeFrame(std::optional<Gen11FreezeFrame> frame)
{
    std::lock_guard lock(Mutex());
    freezeFrame_ = frame;
}

void Gen11Controller::SetReservedFlags(std::uint8_t flags)
{
    std::lock_guard lock(Mutex());
    reservedFlags_ = flags;
}

void Gen11Controller::SetMazdaPetrolTime(std::optional<int> tenthsOfMs)
{
    std::lock_guard lock(Mutex());
    mazdaPetrolTime_ = tenthsOfMs;
}

int Gen11Controller::ErrorReads() const
{
    std::lock_guard lock(Mutex());
    return errorReads_;
}

} // namespace zefo

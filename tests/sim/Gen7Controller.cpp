/*
 * Keeps a petrol and a gas 3D map of 228 cells each. LearnAt fills them as the engine runs,
 * requests read, write and clear them whole, and the live frame streams them four cells at a time,
 * moving one block on after each frame is sent. The controller also answers reads of settings
 * ranges, fixed pressure limits, the emergency-start count and LED thresholds. Handlers, the live
 * frame and LearnAt use the members directly, while the public accessors take the base mutex.
 */
#include "Gen7Controller.h"

#include "Gen2LiveFrame.h"

#include <algorithm>

namespace zefo {

namespace {

constexpr std::uint8_t kClearMap = 0x2A;
constexpr std::uint8_t kReadMap = 0x5A;
constexpr std::uint8_t kWritePetrolMap = 0x5B;
constexpr std::uint8_t kWriteGasMap = 0x5C;
constexpr std::uint8_t kReadCorrectionMap = 0x5D;
constexpr std::uint8_t kReadLocks = 0x5E;
constexpr std::uint8_t kReadPressureLimits = 0x69;
constexpr std::uint8_t kEmergencyStarts = 0x6A;
// Sub-commands in byte 2 of a 0x6A request.
constexpr std::uint8_t kWriteStartLimit = 0x00;
constexpr std::uint8_t kResetStartCount = 0x01;
// Setting number of the emergency-start limit.
constexpr int kStartLimit = 1355;
constexpr std::uint8_t kReadStartCount = 0x6B;
constexpr std::uint8_t kReadLedThresholds = 0x6E;
constexpr std::uint8_t kPetrol = 0x01;
constexpr std::uint8_t kGas = 0x02;

// Raw bytes read from setting 1210 on.
constexpr std::size_t kCorrectionMapCells = 338;
// Raw bytes read from setting 1230 on.
constexpr std::size_t kLockBytes = 43;
constexpr std::size_t kRows = Gen7Map::kRows;
// The fixed value of live byte 79: 3 steps above 128, about +2.3 %.
constexpr std::uint8_t kVlm2Trim = 131;

// The adaptation's pressure window of each engine-speed row (kPa), then the
// row count that fills it.
constexpr std::array<std::uint8_t, kRows> kMinimumPressures {20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42};
// Together with kMinimumPressures, one entry for each engine-speed row.
constexpr std::array<std::uint8_t, kRows> kMaximumPressures {60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 98, 100};
constexpr std::uint8_t kRowsToFill = 5;

// Setting number of the bit that selects the turbocharged pressure axis.
constexpr int kTurbo = 173;

// The axes of the 3D maps: engine speed, and manifold pressure (0.01 bar)
// with and without a turbocharger.
constexpr int kFirstRpm = 500;
constexpr int kRpmStep = 500;
struct PressureAxis {
    int first;
    int step;
};
// 10 + 5 × 18 = 100, and 20 + 10 × 18 = 200 for the turbo axis, so both axes cover 19 columns.
constexpr PressureAxis kPressureAxis {10, 5};
constexpr PressureAxis kTurboPressureAxis {20, 10};

// The step of an axis a value lies in, the first or last beyond the axis.
std::size_t StepOf(int value, int first, int step, std::size_t count)
{
    // For example, 1240 rpm gives (1240 − 500) / 500 = 1. A value below first truncates or clamps
    // to 0, and 7000 rpm gives 13, clamped to 11.
    return static_cast<std::size_t>(std::clamp((value - first) / step, 0, static_cast<int>(count) - 1));
}

} // namespace

std::size_t Gen7Map::CellAt(int rpm, int manifoldPressure, bool turbo)
{
    const PressureAxis axis = turbo ? kTurboPressureAxis : kPressureAxis;
    // For example, 2600 rpm at 37 without turbo: column (37 − 10) / 5 = 5, row 4, cell 5 + 19 × 4
    // = 81.
    return StepOf(manifoldPressure, axis.first, axis.step, kColumns) +
           kColumns * StepOf(rpm, kFirstRpm, kRpmStep, kRows);
}

int Gen7Map::PressureOf(std::size_t cell, bool turbo)
{
    const PressureAxis axis = turbo ? kTurboPressureAxis : kPressureAxis;
    // The column's lower edge; for example, cell 81 is column 5, giving 10 + 5 × 5 = 35.
    return axis.first + axis.step * static_cast<int>(cell % kColumns);
}

void Gen7Map::Collect(std::size_t cell, std::uint8_t tenths)
{
    // A cell of 228 or more makes at throw before any flag is set, so nothing changes.
    cells.at(cell) = tenths;
    collected.set(cell);
}

Bytes Gen7Map::Image() const
{
    // 29 bytes hold 232 bits, so the last 4 flag bits stay 0; the image is 29 + 228 = 257 bytes.
    Bytes image(kFlagBytes + kCells, 0);
    for (std::size_t k = 0; k < kCells; ++k) {
        if (collected[k])
            image[k / 8] = static_cast<std::uint8_t>(image[k / 8] | (1u << (k % 8)));
        image[kFlagBytes + k] = cells[k];
    }
    return image;
}

void Gen7Map::SetImage(const Bytes& image)
{
    for (std::size_t k = 0; k < kCells; ++k) {
        // An image shorter than 257 bytes throws partway, with the earlier cells already replaced.
        collected[k] = ((image.at(k / 8) >> (k % 8)) & 1) != 0;
        cells[k] = image.at(kFlagBytes + k);
    }
}

Gen7Controller::Gen7Controller(std::uint32_t seed)
    : Gen5Controller(Gen7Tables(), nullptr, seed)
{
    // Each constructor registers the generation-7 handlers after the base's.
    RegisterGeneration7();
}

Gen7Controller::Gen7Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen5Controller(Gen7Tables(), &simulator, seed)
{
    RegisterGeneration7();
}

Gen7Controller::Gen7Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed)
    : Gen5Controller(tables, simulator, seed)
{
    RegisterGeneration7();
}

// Detach runs while the maps and counters still exist.
Gen7Controller::~Gen7Controller() { Detach(); }

void Gen7Controller::RegisterGeneration7()
{
    OnRequest(kClearMap, Fixed(4), [this](const Bytes& request) { return ClearMap(request); });
    OnRequest(kReadMap, Fixed(4), [this](const Bytes& request) { return ReadMap(request); });
    // 2 + 29 + 228 + 1 = 260 bytes: two leading bytes, the map image and one trailing byte.
    const std::size_t mapWrite = 2 + Gen7Map::kFlagBytes + Gen7Map::kCells + 1;
    OnRequest(kWritePetrolMap, Fixed(mapWrite), [this](const Bytes& request) { return WriteMap(petrol_, request); });
    OnRequest(kWriteGasMap, Fixed(mapWrite), [this](const Bytes& request) { return WriteMap(gas_, request); });
    // Both reads ignore the request's third byte.
    OnRequest(kReadCorrectionMap, Fixed(3),
              [this](const Bytes&) { return std::optional<Bytes>(SettingBytes(1210, kCorrectionMapCells)); });
    OnRequest(kReadLocks, Fixed(3), [this](const Bytes&) { return std::optional<Bytes>(SettingBytes(1230, kLockBytes)); });
    OnRequest(kReadPressureLimits, Fixed(4), [](const Bytes& request) -> std::optional<Bytes> {
        if (request.at(2) != 0x00)
            return std::nullopt;
        // A 25-byte reply: 12 minimums, 12 maximums, then the row count.
        Bytes reply(kMinimumPressures.begin(), kMinimumPressures.end());
        reply.insert(reply.end(), kMaximumPressures.begin(), kMaximumPressures.end());
        reply.push_back(kRowsToFill);
        return reply;
    });
    // Both sub-commands write the limit of emergency starts; the reset also
    // clears the count of starts made.
    OnRequest(kEmergencyStarts, Fixed(5), [this](const Bytes& request) -> std::optional<Bytes> {
        const std::uint8_t sub = request.at(2);
        if (sub != kWriteStartLimit && sub != kResetStartCount)
            return std::nullopt;
        // Only request byte 3 is written, as the raw byte of setting 1355.
        WritableMemory().SetRawByte(kStartLimit, request.at(3));
        if (sub == kResetStartCount)
            startsInEmergency_ = 0;
        return Bytes {};
    });
    OnRequest(kReadStartCount, Fixed(4), [this](const Bytes& request) -> std::optional<Bytes> {
        if (request.at(2) != 0x00)
            return std::nullopt;
        // The count is cut to 8 bits; for example, 300 is sent as 44.
        return Bytes {static_cast<std::uint8_t>(startsInEmergency_)};
    });
    OnRequest(kReadLedThresholds, Fixed(4), [this](const Bytes& request) -> std::optional<Bytes> {
        if (request.at(2) != 0x00)
            return std::nullopt;
        Bytes reply;
        // One byte from each of five settings, so the reply is 5 bytes.
        for (const int number : {150, 151, 152, 153, 160})
            reply.push_back(SettingBytes(number, 1).front());
        return reply;
    });
}

Bytes Gen7Controller::SettingBytes(int number, std::size_t count) const
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(Memory().RawByte(number, i));
    return bytes;
}

std::optional<Bytes> Gen7Controller::ClearMap(const Bytes& request)
{
    // A third byte other than petrol or gas gives no reply and counts no clear.
    Gen7Map* const map = request.at(2) == kPetrol ? &petrol_ : request.at(2) == kGas ? &gas_ : nullptr;
    if (!map)
        return std::nullopt;
    *map = Gen7Map {};
    ++mapClears_;
    return Bytes {};
}

std::optional<Bytes> Gen7Controller::ReadMap(const Bytes& request) const
{
    if (request.at(2) == kPetrol)
        return petrol_.Image();
    if (request.at(2) == kGas)
        return gas_.Image();
    return std::nullopt;
}

std::optional<Bytes> Gen7Controller::WriteMap(Gen7Map& map, const Bytes& request)
{
    // Strips the two leading bytes and the trailing byte, leaving the 257-byte image;
    // Fixed(mapWrite) has already fixed the length.
    map.SetImage(Bytes(request.begin() + 2, request.end() - 1));
    return Bytes {};
}

Bytes Gen7Controller::BuildLiveFrame() const
{
    const Bytes earlier = Gen5Controller::BuildLiveFrame();
    // Keeps the first 56 bytes of the 81-byte earlier frame and zero-fills the rest up to 80.
    Bytes frame(earlier.begin(), earlier.begin() + Gen7LiveFrame::kShared);
    frame.resize(Gen7LiveFrame::kSize, 0);
    if (pressureRelease_)
        frame[Gen2LiveFrame::kHeater] |= Gen7LiveFrame::kPressureRelease;
    if (startedInEmergency_)
        frame[Gen2LiveFrame::kValveFlags] |= Gen7LiveFrame::kStartedInEmergency;

    // From 0 to 56, so it always fits the header's bits 5..0.
    const std::size_t block = nextBlock_;
    std::uint8_t flags = 0;
    for (std::size_t i = 0; i < Gen7Map::kBlockCells; ++i) {
        // For example, block 3 carries cells 12 to 15.
        const std::size_t k = block * Gen7Map::kBlockCells + i;
        frame[Gen7LiveFrame::kPetrolCells + i] = petrol_.cells[k];
        frame[Gen7LiveFrame::kGasCells + i] = gas_.cells[k];
        // For example, petrol cell 1 and gas cell 0 collected give bits 2 and 1, 0x06.
        flags = static_cast<std::uint8_t>(flags | (petrol_.collected[k] ? 1u << (2 * i) : 0u) |
                                          (gas_.collected[k] ? 2u << (2 * i) : 0u));
    }
    // In every block, bits 7 and 6 report whether the gas and petrol maps have all their cells
    // collected.
    const auto header = static_cast<std::uint8_t>(block | (gas_.IsComplete() ? 0x80u : 0u) |
                                                  (petrol_.IsComplete() ? 0x40u : 0u));
    frame[Gen7LiveFrame::kBlockHeader] = header;
    frame[Gen7LiveFrame::kCellFlags] = flags;

    // The OBD part of the earlier frame, two bytes earlier, and the VLM2 trim.
    std::copy(earlier.begin() + Gen4LiveFrame::kEngineLoad, earlier.begin() + Gen4LiveFrame::kSize,
              frame.begin() + Gen7LiveFrame::kEngineLoad);
    // Bytes 56 to 67 of the earlier frame are dropped; byte 79 is the only new OBD byte.
    frame[Gen7LiveFrame::kVlm2ShortTermTrim] = kVlm2Trim;
    return frame;
}

void Gen7Controller::OnLiveFrameSent()
{
    Gen5Controller::OnLiveFrameSent();
    // Wraps from 56 back to 0, so 57 frames carry both maps whole.
    nextBlock_ = (nextBlock_ + 1) % Gen7Map::kBlocks;
}

void Gen7Controller::LearnAt(const WorkingPoint& point)
{
    // Setting 173 selects which pressure axis the working point is placed on.
    const bool turbo = Memory().RawBit(kTurbo);
    const std::size_t cell = Gen7Map::CellAt(point.rpm, point.manifoldPressure, turbo);
    Gen7Map& map = point.onGas ? gas_ : petrol_;
    // The time is taken at the column's lower-edge pressure, not at the point's own; for example,
    // 37 uses 35.
    map.Collect(cell, LearnedTenths(Engine().TimeAt(Gen7Map::PressureOf(cell, turbo), point.onGas)));
}

void Gen7Controller::SetMaps(const Gen7Map& petrol, const Gen7Map& gas)
{
    std::lock_guard lock(Mutex());
    // Both maps are replaced whole, collected flags included.
    petrol_ = petrol;
    gas_ = gas;
}

Gen7Map Gen7Controller::PetrolMap() const
{
    std::lock_guard lock(Mutex());
    return petrol_;
}

Gen7Map Gen7Controller::GasMap() const
{
    std::lock_guard lock(Mutex());
    return gas_;
}

int Gen7Controller::MapClears() const
{
    std::lock_guard lock(Mutex());
    return mapClears_;
}

int Gen7Controller::StartsInEmergency() const
{
    std::lock_guard lock(Mutex());
    return startsInEmergency_;
}

void Gen7Controller::SetStartsInEmergency(int count)
{
    std::lock_guard lock(Mutex());
    startsInEmergency_ = count;
}

void Gen7Controller::ReportPressureRelease(bool releasing)
{
    std::lock_guard lock(Mutex());
    pressureRelease_ = releasing;
}

void Gen7Controller::ReportStartedInEmergency(bool started)
{
    std::lock_guard lock(Mutex());
    startedInEmergency_ = started;
}

} // namespace zefo

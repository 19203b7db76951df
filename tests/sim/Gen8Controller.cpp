/*
 * Extends the generation-7 simulated controller with the generation-8 requests. The constructor
 * registers each one through OnRequest as a length rule plus a handler that builds the reply.
 * Handlers and the public setters share openLoopMap_, availableCurves_ and the memory image, and
 * the setters take Mutex(). firmware_ is atomic because the length rule for 0x7B reads it. The
 * protected constructor lets Gen9Controller reuse all of this with a longer bitmap reply, and
 * BuildLiveFrame adjusts the generation-7 frame.
 */
#include "Gen8Controller.h"

#include <utility>

namespace zefo {

namespace {

constexpr std::uint8_t kReadOpenLoopMap = 0x6F;
constexpr std::uint8_t kAvailableCurves = 0x76;
constexpr std::uint8_t kWriteOpenLoopMap = 0x78;
constexpr std::uint8_t kRequest79 = 0x79;
constexpr std::uint8_t kOptionFlags = 0x7A;
constexpr std::uint8_t kGasInjectionLimit = 0x7B;
constexpr std::size_t kGen8CurveBytes = 5;
constexpr std::uint8_t kRequest79Answer = 0x01;

constexpr std::uint8_t kInSyncByte = 3;
constexpr std::uint8_t kInSyncMask = 0x80;
constexpr std::uint8_t kBlockBit0 = 0x01;
constexpr std::uint8_t kBlockBit1 = 0x02;
constexpr std::uint8_t kTopFlags = 0xC0;
constexpr std::uint8_t kAssistantMask = 0x80;
constexpr int kAssistant = 813;

// Bit 4 down to bit 0 of the option-flag byte.
constexpr int kOptionFlagNumbers[] = {2205, 831, 2120, 1400, 825};
constexpr int kGasInjectionLimits[] = {2200, 2201, 2202};

} // namespace

Gen8Controller::Gen8Controller(std::uint32_t seed)
    : Gen8Controller(Gen8Tables(), nullptr, seed, kGen8CurveBytes)
{
}

Gen8Controller::Gen8Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen8Controller(Gen8Tables(), &simulator, seed, kGen8CurveBytes)
{
}

Gen8Controller::Gen8Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed,
                               std::size_t curveBytes)
    : Gen7Controller(tables, simulator, seed)
    , openLoopMap_(kOpenLoopCells, 128)
    , availableCurves_(curveBytes, 0)
{
    // Injector types 0, 1 and 3 have their characteristics.
    availableCurves_.front() = 0x0B;
    // Packs major and minor into one number, e.g. firmware 8.7 gives 807, which
    // GasInjectionLimitBytes compares.
    firmware_ = tables.image.firmwareInfo.at(0) * 100 + tables.image.firmwareInfo.at(1);
    RegisterGeneration8();
}

Gen8Controller::~Gen8Controller() { Detach(); }

void Gen8Controller::RegisterGeneration8()
{
    OnRequest(kReadOpenLoopMap, Fixed(4), WithThird(0x00, [this] { return openLoopMap_; }));
    // A write is 99 bytes; the 96 cells are taken from between the two leading bytes and the one
    // trailing byte.
    OnRequest(kWriteOpenLoopMap, Fixed(2 + kOpenLoopCells + 1), [this](const Bytes& request) {
        openLoopMap_.assign(request.begin() + 2, request.end() - 1);
        return std::optional<Bytes>(Bytes {});
    });
    OnRequest(kAvailableCurves, Fixed(4), WithThird(0x00, [this] { return availableCurves_; }));
    OnRequest(kRequest79, Fixed(4), WithThird(0x01, [] { return Bytes {kRequest79Answer}; }));
    OnRequest(kOptionFlags, Fixed(4), WithThird(0x00, [this] {
        std::uint8_t flags = 0;
        // Each pass shifts in one flag, so the first number ends at bit 4 and the last at bit 0:
        // only 2205 set gives 0x10, only 825 gives 0x01.
        for (const int number : kOptionFlagNumbers)
            flags = static_cast<std::uint8_t>((flags << 1) | (Memory().RawBit(number) ? 1 : 0));
        return Bytes {flags};
    }));
    OnRequest(kGasInjectionLimit,
              [this](const Bytes& head) { return std::optional<std::size_t>(3 + GasInjectionLimitBytes(head)); },
              [this](const Bytes& request) -> std::optional<Bytes> {
                  // The length rule has fixed the size at 3 plus 0, 2 or 3, so count is at most
                  // three and the limits are filled in order from request[2].
                  const std::size_t count = request.size() - 3;
                  for (std::size_t i = 0; i < count; ++i)
                      WritableMemory().SetRawByte(kGasInjectionLimits[i], request[2 + i]);
                  return Bytes {};
              });
}

std::size_t Gen8Controller::GasInjectionLimitBytes(const Bytes&) const
{
    const int version = firmware_.load();
    // E.g. 9.2 (902) gives 3, 8.6 (806) gives 2, 8.5 (805) gives 0.
    if (version >= 807)
        return 3;
    return version == 806 ? 2 : 0;
}

Bytes Gen8Controller::BuildLiveFrame() const
{
    Bytes frame = Gen7Controller::BuildLiveFrame();
    frame[kInSyncByte] = static_cast<std::uint8_t>(frame[kInSyncByte] | kInSyncMask);
    std::uint8_t& header = frame[Gen7LiveFrame::kBlockHeader];
    // Only frames whose header has bit 1 set are changed: the top two flags are cleared, and bit 7
    // is set again from setting 813 when bit 0 is clear.
    if ((header & kBlockBit1) != 0) {
        header = static_cast<std::uint8_t>(header & ~kTopFlags);
        if ((header & kBlockBit0) == 0 && Memory().RawBit(kAssistant))
            header = static_cast<std::uint8_t>(header | kAssistantMask);
    }
    return frame;
}

Bytes Gen8Controller::OpenLoopCorrectionMap() const
{
    std::lock_guard lock(Mutex());
    return openLoopMap_;
}

void Gen8Controller::SetOpenLoopCorrectionMap(Bytes cells)
{
    std::lock_guard lock(Mutex());
    // Short input is padded with zero cells and long input cut to 96, so the 0x6F reply stays 96
    // cells.
    cells.resize(kOpenLoopCells);
    openLoopMap_ = std::move(cells);
}

void Gen8Controller::SetAvailableCurves(Bytes bitmaps)
{
    std::lock_guard lock(Mutex());
    availableCurves_ = std::move(bitmaps);
}

void Gen8Controller::SetFirmware(std::uint8_t major, std::uint8_t minor)
{
    SetImageByte(0, major);
    SetImageByte(1, minor);
    firmware_ = major * 100 + minor;
}

} // namespace zefo

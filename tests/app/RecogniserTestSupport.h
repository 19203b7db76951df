#pragma once

#include "ControllerSimulator.h"
#include "Gen2Bootloader.h"
#include "Gen2Controller.h"
#include "GenerationRegistry.h"
#include "InicjalizatorWersji.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace apptest {

using Bytes = std::vector<std::uint8_t>;

// The parameter a recognised definition names its generation in.
inline constexpr unsigned kMajorVersion = 41;

// The value a definition's parameter holds now; NaN when it has none.
inline double ValueOf(TZefo_v2& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    if (!zefo.GetScalarParam(number, scalar) || !scalar)
        return std::numeric_limits<double>::quiet_NaN();
    return scalar->GetValue();
}

// The first 12 data bytes of a settings-image reply.
struct Identification {
    std::uint8_t generation = 2;
    std::uint8_t subVersion = 5;
    std::uint8_t model = 3;
    std::uint8_t type = 0;
    std::uint8_t board = 4;

    Bytes Data() const
    {
        // Compiled on 14.3.2011 at 10:20:30.
        return {generation, subVersion, 14, 3, 0x07, 0xDB, 10, 20, 30, model, type, board};
    }
};

// A settings-image reply frame (0xF0, length, 0x0C, data, checksum) whose
// data begin with `id` and are `dataLength` bytes long.
inline Bytes IdentificationReply(const Identification& id, std::size_t dataLength)
{
    Bytes data = id.Data();
    data.resize(std::max(dataLength, data.size()), 0);
    data.resize(dataLength);
    return zefo::ControllerSimulator::ReplyFrame(0xF0, 0x0C, data);
}

struct Flags {
    bool portOpenFailed = false;
    bool recognised = false;
    bool bootloader = false;
    bool unsupported = false;
    bool otherFamily = false;
    bool highSpeed = false;
    bool excluded = false;
    bool notServed = false;
    bool aborted = false;

    static Flags Of(const TInicjalizatorWersji& r)
    {
        return {r.IsPortOpenFailed(),       r.IsRecognised(),       r.IsBootloaderDetected(),
                r.IsGenerationUnsupported(), r.IsOtherFamilyDetected(), r.IsHighSpeedDeviceDetected(),
                r.IsExcludedVersionDetected(), r.IsGenerationNotServed(), r.IsRecogniseAborted()};
    }
    bool operator==(const Flags&) const = default;
};

inline void PrintTo(const Flags& f, std::ostream* os)
{
    *os << "{openFailed " << f.portOpenFailed << ", recognised " << f.recognised << ", bootloader " << f.bootloader
        << ", unsupported " << f.unsupported << ", otherFamily " << f.otherFamily << ", highSpeed " << f.highSpeed
        << ", excluded " << f.excluded << ", notServed " << f.notServed << ", aborted " << f.aborted << "}";
}

// A generation-2 controller whose firmware update broke off after the
// first segment: only its boot loader is left, and it names itself when
// asked for the settings image.
inline void StrandInBootloader(zefo::Gen2Controller& controller)
{
    zefo::Gen2Bootloader& bootloader = controller.Bootloader();
    bootloader.Enter();
    Bytes segment(zefo::Gen2Bootloader::kSegmentData, 0x5A);
    segment.push_back(zefo::ControllerSimulator::Checksum(segment, segment.size()));
    Bytes answer;
    bootloader.Take(segment, answer);
    ASSERT_TRUE(bootloader.IsFirmwareErased());
}

// A generation this program does not have, made only for the tests.
class TZefo_Throwaway : public TZefo_v2 {
public:
    using TZefo_v2::TZefo_v2;
};

inline constexpr std::uint32_t kThrowawayGeneration = 5;

// Generation 2 and the throw-away one, whatever the program itself serves.
inline zefo::GenerationRegistry WithThrowawayGeneration()
{
    zefo::GenerationRegistry generations;
    generations.Add(2, zefo::ConstructDefinition<TZefo_v2>);
    generations.Add(kThrowawayGeneration, zefo::ConstructDefinition<TZefo_Throwaway>);
    return generations;
}

} // namespace apptest

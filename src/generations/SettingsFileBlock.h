#pragma once

#include <cstdint>
#include <functional>
#include <span>

class TSerializacjaDanych;
class TVirtualZefoHardParameter;
class TZefo_v2;

// A generation's block of the controller settings file as a table of
// entries, one byte per raw byte or raw bit. Written whole; read only after
// the file as a whole was checked (PassOverParameterBlocks), so a read never
// stops inside a block.
namespace zefo::file {

// Where the brand offers the entry's function; an entry not offered is
// skipped on reading, so the entries after it stay aligned.
enum class Offered : std::uint8_t { Always, WithVlm2, WithPressureCorrection };
inline constexpr Offered kVlm2 = Offered::WithVlm2;

struct TEntry {
    enum class Kind : std::uint8_t { Bytes, Bit, Zero };
    Kind kind;
    unsigned number;
    // Raw bytes `first` to `first + count - 1`; 1 for a bit or a zero.
    unsigned count;
    Offered offered = Offered::Always;
    unsigned first = 0;
};

constexpr std::int32_t BlockSize(std::span<const TEntry> entries)
{
    std::int32_t size = 0;
    for (const TEntry& entry : entries)
        size += static_cast<std::int32_t>(entry.count);
    return size;
}

// The parameter a settings-file entry names; its absence is a fault of the
// definition and fails the save or load.
TVirtualZefoHardParameter& Need(TZefo_v2& definition, unsigned number);

void WriteBlock(TZefo_v2& definition, std::span<const TEntry> entries, TSerializacjaDanych& stream);
void ReadBlock(TZefo_v2& definition, std::span<const TEntry> entries, TSerializacjaDanych& stream,
               const std::function<bool(Offered)>& isOffered);
// Skips the block; false when the stream holds less.
bool PassOverBlock(std::span<const TEntry> entries, TSerializacjaDanych& stream);

} // namespace zefo::file

#include "KontrolerZefo_v7.h"

#include "KontrolerMarkiZefo.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

#include <stdexcept>
#include <string>

// The generation-7 block of the controller settings file, behind generation
// 4's: 599 bytes, one byte per raw byte or raw bit. A file carries it when its
// generation number is 7 or more. The file as a whole is checked before
// anything is read (PassOverParameterBlocks), so a file that ends inside the
// block is refused without a value changed.

namespace {

constexpr unsigned kTurbo = 173;

constexpr std::uint8_t kFirstGenerationWithBlock = 7;

// One entry: `count` raw bytes of a parameter, its raw bit 0, or a constant 0.
struct TEntry {
    enum class Kind { Bytes, Bit, Zero };
    Kind kind;
    unsigned number;
    unsigned count;
    // Stored only where the brand offers the VLM2 adaptation; skipped
    // otherwise, so the entries after it stay aligned.
    bool vlm2 = false;
};

using K = TEntry::Kind;
constexpr TEntry kEntries[] = {
    {K::Bytes, 1230, 43, true}, {K::Bit, 1232, 1, true}, {K::Bytes, 1320, 1},  {K::Bytes, 1220, 257, true},
    {K::Bytes, 1221, 257, true}, {K::Zero, 0, 1},        {K::Bytes, 1324, 1},  {K::Bit, 1326, 1},
    {K::Bytes, 1328, 1, true},  {K::Bytes, 1330, 1},     {K::Bit, 1333, 1},    {K::Bytes, 1334, 1},
    {K::Bit, 1336, 1},          {K::Bytes, 1350, 1},     {K::Bytes, 1351, 1},  {K::Bytes, 1352, 1},
    {K::Bytes, 1353, 1},        {K::Bytes, 1355, 1},     {K::Bit, 1357, 1},    {K::Bytes, 1380, 12},
    {K::Bytes, 1381, 12},       {K::Bit, 813, 1, true},  {K::Bit, 815, 1},
};

constexpr std::int32_t BlockSize()
{
    std::int32_t size = 0;
    for (const TEntry& entry : kEntries)
        size += static_cast<std::int32_t>(entry.count);
    return size;
}
static_assert(BlockSize() == 599);

TVirtualZefoHardParameter& Need(TZefo_v2& definition, unsigned number)
{
    if (auto* const parameter = definition.FindParameter<TVirtualZefoHardParameter>(number))
        return *parameter;
    throw std::logic_error("Settings file: no parameter " + std::to_string(number));
}

} // namespace

void TKontrolerZefo_v7::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    TKontrolerZefo_v4::WriteParameterBlocks(stream);
    TZefo_v2& definition = *GetDefinition();
    for (const TEntry& entry : kEntries) {
        if (entry.kind == K::Zero) {
            stream.WriteByte(0);
            continue;
        }
        const TVirtualZefoHardParameter& parameter = Need(definition, entry.number);
        for (unsigned i = 0; i < entry.count; ++i)
            stream.WriteByte(entry.kind == K::Bit ? parameter.GetRawBit(0) : parameter.GetRawByte(i));
    }
}

bool TKontrolerZefo_v7::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    if (!TKontrolerZefo_v4::PassOverParameterBlocks(stream, generation))
        return false;
    if (generation < kFirstGenerationWithBlock)
        return true;
    if (stream.GetRemaining() < BlockSize())
        return false;
    stream.Skip(BlockSize());
    return true;
}

void TKontrolerZefo_v7::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    TKontrolerZefo_v4::ReadParameterBlocks(stream, generation, fileFirmware);
    if (generation >= kFirstGenerationWithBlock)
        ReadGeneration7Block(stream);
    // Maps collected on another pressure axis are started afresh; the file's
    // turbo setting is only raw data until decoded.
    if (auto* const turbo = GetDefinition()->FindParameter<TVirtualZefoHardParameter>(kTurbo))
        turbo->DecodeRawData();
    OnTurboSettingChanged();
}

void TKontrolerZefo_v7::ReadGeneration7Block(TSerializacjaDanych& stream)
{
    TZefo_v2& definition = *GetDefinition();
    const auto* const hooks = dynamic_cast<const TKontrolerMarkiZefo_v7*>(definition.GetMarki());
    const bool vlm2 = hooks && hooks->HasVlm2();
    for (const TEntry& entry : kEntries) {
        if (entry.kind == K::Zero || (entry.vlm2 && !vlm2)) {
            stream.Skip(static_cast<std::int32_t>(entry.count));
            continue;
        }
        TVirtualZefoHardParameter& parameter = Need(definition, entry.number);
        for (unsigned i = 0; i < entry.count; ++i) {
            const std::uint8_t byte = stream.ReadByte();
            if (entry.kind == K::Bit)
                parameter.SetRawBitValue(0, byte);
            else
                parameter.SetRawByte(i, byte);
        }
    }
}

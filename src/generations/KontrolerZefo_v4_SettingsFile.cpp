/*
 * Writes, passes over and reads the generation-4 part of the settings file by walking the one
 * constant table kItems in the same order in all three methods, so the table's order is the file
 * format. Each method first hands the earlier blocks to the generation-3 base and only then
 * handles its own items. Block and address-table items go through the parameter's own stream
 * methods, while bit, byte and RPM-table items take one file byte per raw bit or byte. The
 * half-sequence enleanment is looked up through NumberInThisGeneration, so a later generation that
 * renumbers it keeps its slot.
 */
#include "KontrolerZefo_v4.h"

#include "GenerationNumbers.h"
#include "SerializacjaDanych.h"
#include "SettingsFileBlock.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v4.h"

#include <stdexcept>
#include <string>

// The generation-4 blocks of the controller settings file, behind the
// generation-2 blocks: five parameter blocks, then single raw bits and bytes
// one byte each. Nothing marks their start; a file carries them when its
// generation number is 4 or more.

namespace {

// A file whose generation byte is below this ends after the generation-3 blocks, so reading and
// passing over stop there.
constexpr std::uint8_t kFirstGenerationWithBlocks = 4;

// One item of the layout.
struct TItem {
    enum class Kind { Block, AddressTable, Bits, Bytes, RpmTable };
    Kind kind;
    unsigned number;
    unsigned first; // first raw bit or byte
    unsigned count; // raw bits or bytes, one file byte each
};

using ItemKind = TItem::Kind;
using zefo::gen::kHalfSequenceEnleanmentOfGeneration4;
// Writing, reading and skipping all walk this table in order, so moving, adding or removing an
// entry changes the file layout.
constexpr TItem kItems[] = {
    {ItemKind::Block, 700, 0, 0},
    {ItemKind::Block, 701, 0, 0},
    {ItemKind::AddressTable, 705, 0, 0},
    {ItemKind::Block, 710, 0, 0},
    {ItemKind::Block, 702, 0, 0},
    {ItemKind::Bits, 160, 2, 6}, // bits 0 and 1 are in the generation-2 blocks
    {ItemKind::RpmTable, 706, 0, 61},
    {ItemKind::Bits, 715, 0, 1},
    {ItemKind::Bytes, 723, 0, 1},
    {ItemKind::Bits, 725, 0, 1},
    {ItemKind::Bits, 720, 0, 1},
    {ItemKind::Bits, 2011, 0, 1},
    {ItemKind::Bits, 2012, 0, 1},
    {ItemKind::Bits, 2013, 0, 1},
    {ItemKind::Bits, 2014, 0, 1},
    {ItemKind::Bits, 2015, 0, 1},
    {ItemKind::Bits, 2016, 0, 1},
    {ItemKind::Bits, 2017, 0, 1},
    {ItemKind::Bits, 2018, 0, 1},
    {ItemKind::Bytes, 721, 0, 2},
};

// Address tables are stored like blocks; only ReadParameterBlocks tells them apart, so that it can
// skip them.
bool IsBlock(const TItem& item) { return item.kind == ItemKind::Block || item.kind == ItemKind::AddressTable; }

using zefo::file::Need;

} // namespace

unsigned TKontrolerZefo_v4::NumberInThisGeneration(unsigned number) const
{
    // Every other number passes through unchanged.
    return number == kHalfSequenceEnleanmentOfGeneration4 ? HalfSequenceEnleanmentNumber() : number;
}

void TKontrolerZefo_v4::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    TKontrolerZefo_v3::WriteParameterBlocks(stream);
    TZefo_v2& definition = *GetDefinition();
    for (const TItem& item : kItems) {
        TVirtualZefoHardParameter& parameter = Need(definition, NumberInThisGeneration(item.number));
        if (IsBlock(item)) {
            parameter.SaveToStream(stream);
            continue;
        }
        // Each raw bit or byte takes a whole file byte: {Bits, 160, 2, 6} writes bits 2 to 7 as
        // six bytes, and the RPM table writes raw bytes 0 to 60 as 61 bytes.
        for (unsigned i = item.first; i < item.first + item.count; ++i)
            stream.WriteByte(item.kind == ItemKind::Bits ? parameter.GetRawBit(i) : parameter.GetRawByte(i));
    }
}

bool TKontrolerZefo_v4::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    // The generation-4 items follow the earlier blocks, so a failure there leaves the stream
    // position unknown and ends the pass.
    if (!TKontrolerZefo_v3::PassOverParameterBlocks(stream, generation))
        return false;
    if (generation < kFirstGenerationWithBlocks)
        return true;
    for (const TItem& item : kItems) {
        if (IsBlock(item)) {
            if (!PassOverParameterBlock(stream))
                return false;
            continue;
        }
        // The length is checked before skipping, so a file cut short returns false instead of
        // skipping past its end.
        if (stream.GetRemaining() < static_cast<std::int32_t>(item.count))
            return false;
        stream.Skip(static_cast<std::int32_t>(item.count));
    }
    return true;
}

void TKontrolerZefo_v4::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    TKontrolerZefo_v3::ReadParameterBlocks(stream, generation, fileFirmware);
    if (generation < kFirstGenerationWithBlocks)
        return;
    // The address tables belong to the hardware that wrote the file, unless
    // the brand offers the RPM correction anyway.
    const bool takeTables = HasRpmCorrection() || ClassifyFirmware(fileFirmware) == GetHardwareType();
    TZefo_v2& definition = *GetDefinition();
    for (const TItem& item : kItems) {
        TVirtualZefoHardParameter& parameter = Need(definition, NumberInThisGeneration(item.number));
        // A skipped table still consumes its bytes, so later items stay aligned; bit and byte
        // items are never skipped.
        const bool skipped = !takeTables && (item.kind == ItemKind::AddressTable || item.kind == ItemKind::RpmTable);
        switch (item.kind) {
        case ItemKind::Block:
        case ItemKind::AddressTable:
            skipped ? parameter.SkipInStream(stream) : parameter.LoadFromStream(stream);
            break;
        case ItemKind::Bits:
            for (unsigned i = item.first; i < item.first + item.count; ++i)
                parameter.SetRawBitValue(i, stream.ReadByte());
            break;
        case ItemKind::Bytes:
        case ItemKind::RpmTable:
            if (skipped) {
                stream.Skip(static_cast<std::int32_t>(item.count));
                break;
            }
            for (unsigned i = item.first; i < item.first + item.count; ++i)
                parameter.SetRawByte(i, stream.ReadByte());
            break;
        }
    }
}

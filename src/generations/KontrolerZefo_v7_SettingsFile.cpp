#include "KontrolerZefo_v7.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "SerializacjaDanych.h"
#include "SettingsFileBlock.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

// The generation-7 block of the controller settings file, behind the items of
// generation 6: 599 bytes, one byte per raw byte or raw bit. A file carries it
// when its generation number is 7 or more. The file as a whole is checked before
// anything is read (PassOverParameterBlocks), so a file that ends inside the
// block is refused without a value changed; only its last entry, 815, may be
// missing at the file's end, and 815 then keeps its value.

namespace {

using zefo::file::TEntry;
using K = TEntry::Kind;
using zefo::file::Offered;

using zefo::gen::kTurbo;

constexpr std::uint8_t kFirstGenerationWithV7Block = 7;

// The VLM2 entries are stored only where the brand offers the adaptation.
using zefo::file::kVlm2;
constexpr TEntry kV7Entries[] = {
    {K::Bytes, 1230, 43, kVlm2}, {K::Bit, 1232, 1, kVlm2}, {K::Bytes, 1320, 1},  {K::Bytes, 1220, 257, kVlm2},
    {K::Bytes, 1221, 257, kVlm2}, {K::Zero, 0, 1},         {K::Bytes, 1324, 1},  {K::Bit, 1326, 1},
    {K::Bytes, 1328, 1, kVlm2},  {K::Bytes, 1330, 1},      {K::Bit, 1333, 1},    {K::Bytes, 1334, 1},
    {K::Bit, 1336, 1},           {K::Bytes, 1350, 1},      {K::Bytes, 1351, 1},  {K::Bytes, 1352, 1},
    {K::Bytes, 1353, 1},         {K::Bytes, 1355, 1},      {K::Bit, 1357, 1},    {K::Bytes, 1380, 12},
    {K::Bytes, 1381, 12},        {K::Bit, 813, 1, kVlm2},
};
// Read only where the file holds it.
constexpr TEntry kLastEntry[] = {{K::Bit, 815, 1}};
static_assert(zefo::file::BlockSize(kV7Entries) + zefo::file::BlockSize(kLastEntry) == 599);

bool EndsBeforeLastEntry(TSerializacjaDanych& stream) { return stream.GetRemaining() == 0; }

} // namespace

void TKontrolerZefo_v7::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    TKontrolerZefo_v6::WriteParameterBlocks(stream);
    zefo::file::WriteBlock(*GetDefinition(), kV7Entries, stream);
    zefo::file::WriteBlock(*GetDefinition(), kLastEntry, stream);
}

bool TKontrolerZefo_v7::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    if (!TKontrolerZefo_v6::PassOverParameterBlocks(stream, generation))
        return false;
    if (generation < kFirstGenerationWithV7Block)
        return true;
    return zefo::file::PassOverBlock(kV7Entries, stream)
           && (EndsBeforeLastEntry(stream) || zefo::file::PassOverBlock(kLastEntry, stream));
}

void TKontrolerZefo_v7::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    TKontrolerZefo_v6::ReadParameterBlocks(stream, generation, fileFirmware);
    if (generation >= kFirstGenerationWithV7Block)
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
    const bool vlm2 = IsFilesOwnController() || (hooks && hooks->HasVlm2());
    const auto isOffered = [vlm2](Offered offered) { return offered != Offered::WithVlm2 || vlm2; };
    zefo::file::ReadBlock(definition, kV7Entries, stream, isOffered);
    if (!EndsBeforeLastEntry(stream))
        zefo::file::ReadBlock(definition, kLastEntry, stream, isOffered);
}

/*
 * Extends generation 7's controller with generation 8's rules. Each hook runs generation 7's
 * version first and then adds its own step. Type changes get the generation 8 injector and LED
 * presets. Injector codes that are no longer listed are shown as a listed type. Defaults leave the
 * gas-injection limit switched off. A 243-byte block is written after generation 7's blocks and is
 * read or passed over only for files of generation 8 on. When an older file is read, the lambda
 * probe kind is set to 4 unless the load keeps the controller's own value.
 */
#include "KontrolerZefo_v8.h"

#include "GenerationNumbers.h"
#include "OfferedSettings.h"
#include "ParameterRules.h"
#include "SerializacjaDanych.h"
#include "SettingsFileBlock.h"
#include "VZParDisable.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

#include <algorithm>

// Settings generation 8 sets on the user's behalf (presets, defaults, the
// injector codes it no longer lists) and its block of the settings file.

namespace {

using zefo::file::Offered;
using zefo::file::TEntry;
using K = TEntry::Kind;

using zefo::gen::kInjectorType;
using zefo::gen::kLambdaProbeKind;
// Number of the gas-injection limit setting, looked up in SetDefaults and also listed as an entry
// of the file block.
constexpr unsigned kGasInjectionLimit = 2200;
// SetDefaults gives this as the limit's enabled value, so switching the limit on starts from here.
constexpr double kLowestGasInjectionLimit = 5.0;

constexpr TKontrolerZefo_v5::TInjectorPreset kV8InjectorPresets[] = {
    {23, {0.0, 3.8, 35.0, 1.0}}, {30, {0.0, 3.8, 35.0, 1.0}}, {24, {0.0, 4.5, 30.0, 1.0}},
    {25, {0.9, 4.8, 50.0, 2.0}}, {26, {0.9, 4.8, 50.0, 2.0}}, {27, {0.9, 4.8, 50.0, 2.0}},
    {28, {0.0, 2.5, 25.0, 1.0}}, {29, {0.0, 3.0, 30.0, 1.0}},
};

constexpr TKontrolerZefo_v5::TLedPreset kV8LedPresets[] = {{13, {0.0, 0.91, 1.7, 2.89}}};

// Injector codes generation 8 no longer lists, and the type each is shown as.
struct TReplacedCode {
    std::uint8_t code;
    std::uint8_t shownAs;
};
// Searched by OnInjectorTypeSelected: a raw code 10 is shown as 27 and code 2 as 0, while any code
// not listed is left as it is.
constexpr TReplacedCode kReplacedInjectorCodes[] = {{2, 0}, {4, 27}, {5, 27}, {10, 27}, {14, 27}};

// ReadParameterBlocks and PassOverParameterBlocks compare the file's generation with this to know
// whether the block is there.
constexpr std::uint8_t kFirstGenerationWithV8Block = 8;
// Files of earlier generations knew no probe kind 4.
constexpr double kProbeKindOfEarlierFiles = 4.0;

using zefo::file::kVlm2;
constexpr Offered kPressure = Offered::WithPressureCorrection;
// The pressure-correction map 1216 comes in three parts.
constexpr TEntry kV8Entries[] = {
    {K::Bytes, 823, 1, kVlm2},          {K::Bytes, 1216, 26, kPressure}, {K::Bytes, 1217, 10, kPressure},
    {K::Bytes, 194, 1},                 {K::Bit, 825, 1},                {K::Bit, 1400, 1},
    {K::Bytes, 1402, 1},                {K::Bit, 1405, 1},               {K::Bytes, 1216, 6, kPressure, 26},
    {K::Bit, 2120, 1},                  {K::Bytes, 1216, 94, kPressure, 32}, {K::Bytes, 828, 96, kVlm2},
    {K::Bytes, kGasInjectionLimit, 1},  {K::Bytes, 2201, 1},             {K::Bytes, 2202, 1},
    {K::Bit, 2205, 1},
};
// The listed counts add up to 243: 238 from the byte entries plus the five one-bit entries. Adding
// or resizing an entry stops the build until this number follows it.
static_assert(zefo::file::BlockSize(kV8Entries) == 243);

} // namespace

void TKontrolerZefo_v8::OnInjectorTypeChanged()
{
    // Generation 7's handling runs first, and the generation 8 presets are applied after it.
    TKontrolerZefo_v7::OnInjectorTypeChanged();
    ApplyInjectorPreset(kV8InjectorPresets);
}

void TKontrolerZefo_v8::OnGasLevelSensorKindChanged()
{
    TKontrolerZefo_v7::OnGasLevelSensorKindChanged();
    ApplyLedPreset(kV8LedPresets);
}

void TKontrolerZefo_v8::OnInjectorTypeSelected()
{
    // Without a definition the lookup is skipped and the method returns at the null check.
    TZefo_v2* const definition = GetDefinition();
    auto* const type = definition ? definition->FindParameter<TVirtualZefoHardParameter>(kInjectorType) : nullptr;
    if (!type)
        return;
    // Byte 0 holds the type code that is matched against the replaced codes.
    const std::uint8_t code = type->GetRawByte(0);
    const auto* const replaced = std::find_if(std::begin(kReplacedInjectorCodes), std::end(kReplacedInjectorCodes),
                                              [code](const TReplacedCode& entry) { return entry.code == code; });
    if (replaced == std::end(kReplacedInjectorCodes))
        return;
    // Shown only; nothing goes to the controller.
    type->UnlockRawData();
    // The byte is unlocked before it is rewritten and decoded afterwards, so the shown value
    // follows the new code.
    type->SetRawByte(0, replaced->shownAs);
    type->DecodeRawData();
}

void TKontrolerZefo_v8::SetDefaults()
{
    // Generation 7's defaults are set first, and the values below are applied on top of them.
    TKontrolerZefo_v7::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    const zefo::rules::QueueAcceptingAsSuccess accepting(definition->GetQueue());
    // The limit is off by default; switched on, it starts at its lowest
    // setting (the 1.6 it was once given lies below it).
    if (auto* const limit = definition->FindParameter<TVZPar_template1OffsetByteWithDisable>(kGasInjectionLimit)) {
        // The enabled value is stored before the limit is switched off, so switching it on later
        // starts at 5.0.
        limit->SetEnabledValue(kLowestGasInjectionLimit);
        limit->SetParamEnabled(0);
    }
    // Settings 2201 and 2202 default to 40 and 4000.
    const zefo::rules::Default defaults[] = {{2201, 40.0}, {2202, 4000.0}};
    zefo::rules::ApplyDefaults(*definition, defaults);
}

void TKontrolerZefo_v8::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    // This block follows generation 7's blocks, which is the order that reading and passing over
    // expect.
    TKontrolerZefo_v7::WriteParameterBlocks(stream);
    zefo::file::WriteBlock(*GetDefinition(), kV8Entries, stream);
}

bool TKontrolerZefo_v8::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    // A failure in generation 7's pass-over stops the stream here.
    if (!TKontrolerZefo_v7::PassOverParameterBlocks(stream, generation))
        return false;
    // A file before generation 8 has no such block, so nothing is skipped: a generation 7 file
    // returns true without reading.
    return generation < kFirstGenerationWithV8Block || zefo::file::PassOverBlock(kV8Entries, stream);
}

void TKontrolerZefo_v8::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    TKontrolerZefo_v7::ReadParameterBlocks(stream, generation, fileFirmware);
    if (generation >= kFirstGenerationWithV8Block) {
        // The early return keeps the probe-kind replacement below for older files only.
        ReadGeneration8Block(stream);
        return;
    }
    // A probe the load leaves as the controller has it is not replaced either.
    if (KeepsControllersOwn(zefo::offer::EFeature::LambdaProbeType))
        return;
    // For a file older than generation 8, the probe kind becomes 4.0 whatever the earlier blocks
    // left.
    if (auto* const probe = GetDefinition()->FindParameter<TVirtualZefoScalarParam>(kLambdaProbeKind))
        probe->SetValue(kProbeKindOfEarlierFiles);
}

void TKontrolerZefo_v8::ReadGeneration8Block(TSerializacjaDanych& stream)
{
    // When a file is loaded into the controller that saved it, both flags are set and every entry
    // is taken; otherwise each depends on the connected controller.
    const bool vlm2 = IsFilesOwnController() || HasVlm2();
    const bool pressure = IsFilesOwnController() || HasPressureCorrection();
    // The predicate judges each entry by its Offered tag: Always entries pass, VLM2 entries pass
    // with vlm2, and pressure-correction entries pass with pressure.
    zefo::file::ReadBlock(*GetDefinition(), kV8Entries, stream, [vlm2, pressure](Offered offered) {
        return offered == Offered::Always || (offered == Offered::WithVlm2 && vlm2)
            || (offered == Offered::WithPressureCorrection && pressure);
    });
}

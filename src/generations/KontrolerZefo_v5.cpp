/*
 * Extends the generation-4 controller with the adaptation threshold. On OBD-capable brand hardware
 * it activates either the threshold or kAdaptationThresholdStandIn, along with the open-loop flag,
 * and caps the threshold at AdaptationThresholdMaximum. It also adds injector and LED presets and
 * the threshold's default. Every override runs the generation-4 version first and then its own
 * rules. The settings file gains one byte per item from the virtual FileItemGroups; writing,
 * reading and passing over all walk that one list in the same order, so a subclass that appends a
 * group changes all three together.
 */
#include "KontrolerZefo_v5.h"

#include "GenerationNumbers.h"
#include "HardwareFeatures.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterRules.h"
#include "SerializacjaDanych.h"
#include "VZParByte.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <cmath>
#include <iterator>

namespace {

using zefo::rules::SetParameterActive;

using zefo::gen::kOpenLoop;
using zefo::gen::kAdaptationThreshold;
// Activated instead of kAdaptationThreshold when KeepsAdaptationThreshold is true for the firmware
// version on OBD hardware.
constexpr unsigned kAdaptationThresholdStandIn = 731;
// Parameter numbers whose values ValueOf reads as the firmware's major and minor version for
// KeepsAdaptationThreshold.
constexpr unsigned kFirmwareMajor = 41;
constexpr unsigned kFirmwareMinor = 42;
using zefo::gen::kGasLevelKind;
using zefo::gen::kLedThresholdNumbers;
constexpr double kAdaptationThresholdDefault = 5.0;
constexpr std::uint8_t kGenerationV5 = 5;
// Generation 5 adds one byte to the settings file: raw byte 0 of the adaptation threshold.
constexpr TKontrolerZefo_v5::TFileItem kV5FileItems[] = {{kAdaptationThreshold}};

constexpr TKontrolerZefo_v5::TInjectorPreset kV5InjectorPresets[] = {
    {15, {0.4, 3.0, 30, 2.0}},
    {16, {0.5, 4.0, 35, 2.4}},
};

// Keyed by gas-level sensor kind; ApplyLedPreset compares the key with the truncated kind value.
constexpr TKontrolerZefo_v5::TLedPreset kV5LedPresets[] = {
    {10, {3.2, 1.7, 0.9, 0.4}},
    {11, {2.8, 1.4, 0.85, 0.4}},
};

using zefo::rules::ValueOf;

} // namespace

void TKontrolerZefo_v5::UpdateVersionDependentParameters()
{
    // The base rules run first, so these settings override anything generation 4 set for the same
    // numbers.
    TKontrolerZefo_v4::UpdateVersionDependentParameters();
    TZefo_v2* const definition = GetDefinition();
    const auto* const hooks = definition ? dynamic_cast<const TKontrolerMarkiZefo_v4*>(definition->GetMarki()) : nullptr;
    // Without a definition or a generation-4 brand object, no parameter here is touched.
    if (!hooks)
        return;
    auto* const threshold = definition->FindParameter<zefo::ByteCodedParam>(kAdaptationThreshold);
    const bool obd = hooks->HasObdAdapter();
    // Only OBD hardware can use the second number, so without OBD all three parameters below end
    // up inactive.
    const bool standIn =
        obd
        && zefo::hw::KeepsAdaptationThreshold(ValueOf(*definition, kFirmwareMajor), ValueOf(*definition, kFirmwareMinor));
    if (threshold)
        threshold->SetLimits(0.0, obd ? AdaptationThresholdMaximum() : 0.0);
    // With OBD exactly one of the two threshold numbers is active, depending on standIn.
    SetParameterActive(*definition, kAdaptationThreshold, obd && !standIn);
    SetParameterActive(*definition, kAdaptationThresholdStandIn, standIn);
    SetParameterActive(*definition, kOpenLoop, obd);
}

void TKontrolerZefo_v5::ApplyLedPreset(std::span<const TLedPreset> presets)
{
    TZefo_v2* const definition = GetDefinition();
    auto* const kindParam = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kGasLevelKind) : nullptr;
    if (!kindParam)
        return;
    // Truncation lets a kind such as 10.7 match the preset keyed 10.
    const double kind = std::trunc(kindParam->GetValue());
    for (const TLedPreset& preset : presets) {
        // Every matching preset is applied in list order, so with duplicate keys the last one
        // wins.
        if (preset.kind == kind)
            zefo::rules::SetValues(*definition, kLedThresholdNumbers, preset.thresholds);
    }
}

void TKontrolerZefo_v5::OnInjectorTypeChanged()
{
    TKontrolerZefo_v4::OnInjectorTypeChanged();
    // The parent's presets go first; generation 5's then overwrite any type they share.
    ApplyInjectorPreset(kV5InjectorPresets);
}

void TKontrolerZefo_v5::OnGasLevelSensorKindChanged()
{
    TKontrolerZefo_v4::OnGasLevelSensorKindChanged();
    ApplyLedPreset(kV5LedPresets);
}

void TKontrolerZefo_v5::SetDefaults()
{
    // Generation 4's defaults are applied first, then the threshold's.
    TKontrolerZefo_v4::SetDefaults();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    const zefo::rules::Default defaults[] = {{kAdaptationThreshold, kAdaptationThresholdDefault}};
    zefo::rules::ApplyDefaultsLocally(*definition, defaults);
}

// --- The settings file ---

std::vector<TKontrolerZefo_v5::TFileItemGroup> TKontrolerZefo_v5::FileItemGroups() const
{
    // A subclass copies this list and appends to it, keeping generation order so the read and skip
    // loops can stop at the first group that is too new.
    return {{kGenerationV5, kV5FileItems}};
}

void TKontrolerZefo_v5::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    // Generation 4's blocks come first in the file; this group follows them.
    TKontrolerZefo_v4::WriteParameterBlocks(stream);
    for (const TFileItemGroup& group : FileItemGroups()) {
        for (const TFileItem& item : group.items) {
            const auto* const param = GetDefinition()->FindParameter<TVirtualZefoHardParameter>(item.number);
            // A missing parameter still writes a 0 byte so later items keep their file offsets.
            if (!param)
                stream.WriteByte(0);
            else
                stream.WriteByte(item.bit ? param->GetRawBit(0) : param->GetRawByte(0));
        }
    }
}

bool TKontrolerZefo_v5::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    if (!TKontrolerZefo_v4::PassOverParameterBlocks(stream, generation))
        return false;
    for (const TFileItemGroup& group : FileItemGroups()) {
        // Groups are in rising generation order, so once one is newer than the file, none after it
        // are present.
        if (generation < group.generation)
            break;
        const auto size = static_cast<std::int32_t>(group.items.size());
        // A truncated file fails instead of skipping past its end; for example, a generation-6
        // file read by generation 6 skips 1 + 8 = 9 bytes.
        if (stream.GetRemaining() < size)
            return false;
        stream.Skip(size);
    }
    return true;
}

void TKontrolerZefo_v5::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    TKontrolerZefo_v4::ReadParameterBlocks(stream, generation, fileFirmware);
    for (const TFileItemGroup& group : FileItemGroups()) {
        // For example, a generation-5 file read by generation 6 reads the one generation-5 byte
        // and stops before the eight generation-6 bytes.
        if (generation < group.generation)
            break;
        for (const TFileItem& item : group.items) {
            // The byte is consumed before the lookup so the stream stays aligned even when the
            // parameter is missing.
            const std::uint8_t byte = stream.ReadByte();
            auto* const param = GetDefinition()->FindParameter<TVirtualZefoHardParameter>(item.number);
            if (!param)
                continue;
            if (item.bit)
                param->SetRawBitValue(0, byte & 1);
            else
                param->SetRawByte(0, byte);
        }
    }
}

#include "KontrolerZefo_v11.h"

#include "GenerationNumbers.h"
#include "LambdaEmulationRow.h"
#include "SerializacjaDanych.h"
#include "SettingsFileBlock.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v11.h"
#include "Zefo_v11_Parameters.h"

#include <algorithm>
#include <array>
#include <string>

// The generation-11 block of the controller settings file, behind generation
// 8's: 191 bytes. A file carries it when its generation number is 11 or
// more. The file as a whole is checked before anything is read
// (PassOverParameterBlocks), so a file that ends inside the block is refused
// without a value changed.

namespace {

constexpr std::uint8_t kFirstGenerationWithV11Block = 11;

using zefo::gen::kGasOnly;
using zefo::gen::kAccelerationEnleanment;
constexpr std::array<unsigned, 2> kReservedSlots{2209, 2210};
using zefo::gen::kInjectionSequence;
using zefo::gen::kFirstLambdaEmulationSetting;
using zefo::gen::kLambdaEmulationMap;

constexpr std::int32_t kBlockSize = 1 + 1 + 2 * static_cast<std::int32_t>(kReservedSlots.size())
                                    + TVZPar_SekwencjaWtrysku::kRawBytes
                                    + TZefo_v11::kLambdaEmulationSettings + TZefo_v11::kLambdaEmulationMapSize;
static_assert(kBlockSize == 191);

using zefo::file::Need;

template <typename T>
T& NeedAs(TZefo_v2& definition, unsigned number)
{
    if (auto* const parameter = definition.FindParameter<T>(number))
        return *parameter;
    throw std::logic_error("Settings file: no parameter " + std::to_string(number));
}

void WriteBytes(TSerializacjaDanych& stream, const TVirtualZefoHardParameter& parameter, int count)
{
    for (int i = 0; i < count; ++i)
        stream.WriteByte(parameter.GetRawByte(static_cast<unsigned>(i)));
}

} // namespace

void TKontrolerZefo_v11::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    TKontrolerZefo_v10::WriteParameterBlocks(stream);
    TZefo_v2& definition = *GetDefinition();
    stream.WriteByte(Need(definition, kGasOnly).GetRawBit(0));
    stream.WriteByte(Need(definition, kAccelerationEnleanment).GetRawByte(0));
    for (const unsigned number : kReservedSlots) {
        auto& slot = NeedAs<TVZPar_reserverd1ByteForParam>(definition, number);
        stream.WriteByte(slot.IsActive() ? 1 : 0);
        stream.WriteByte(slot.GetRawByte(0));
    }
    WriteBytes(stream, Need(definition, kInjectionSequence), TVZPar_SekwencjaWtrysku::kRawBytes);
    for (int i = 0; i < TZefo_v11::kLambdaEmulationSettings; ++i)
        stream.WriteByte(Need(definition, kFirstLambdaEmulationSetting + static_cast<unsigned>(i)).GetRawByte(0));
    WriteBytes(stream, Need(definition, kLambdaEmulationMap), TZefo_v11::kLambdaEmulationMapSize);
}

bool TKontrolerZefo_v11::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    if (!TKontrolerZefo_v10::PassOverParameterBlocks(stream, generation))
        return false;
    if (generation < kFirstGenerationWithV11Block)
        return true;
    if (stream.GetRemaining() < kBlockSize)
        return false;
    stream.Skip(kBlockSize);
    return true;
}

void TKontrolerZefo_v11::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                             const TInfoOFirmware& fileFirmware)
{
    // Where the connected board emulates the probe, the first row of the RPM
    // correction map's place holds the emulation's settings; a file that
    // carries none leaves the controller's own there, for the settings write
    // and the map's own write alike.
    auto& map = Need(*GetDefinition(), zefo::gen::kRpmCorrectionMap);
    const zefo::lambda::SettingsRow controllers = zefo::lambda::FirstRowOf(map);
    TKontrolerZefo_v10::ReadParameterBlocks(stream, generation, fileFirmware);
    const bool carried = generation >= kFirstGenerationWithV11Block && ReadGeneration11Block(stream);
    if (!carried && IsLinkUp() && IsLambdaEmulationAvailable())
        zefo::lambda::PutFirstRow(map, controllers);
}

bool TKontrolerZefo_v11::ReadGeneration11Block(TSerializacjaDanych& stream)
{
    TZefo_v2& definition = *GetDefinition();
    Need(definition, kGasOnly).SetRawBitValue(0, stream.ReadByte() & 1);
    Need(definition, kAccelerationEnleanment).SetRawByte(0, stream.ReadByte());
    for (const unsigned number : kReservedSlots) {
        auto& slot = NeedAs<TVZPar_reserverd1ByteForParam>(definition, number);
        IsFilesOwnController() ? slot.TakeFromSettings(stream) : slot.ReadFromSettings(stream);
    }
    NeedAs<TVZPar_SekwencjaWtrysku>(definition, kInjectionSequence).ReadFromSettings(stream);
    const bool carried = ReadLambdaSettings(stream);
    auto& map = Need(definition, kLambdaEmulationMap);
    for (int i = 0; i < TZefo_v11::kLambdaEmulationMapSize; ++i)
        map.SetRawByte(static_cast<unsigned>(i), stream.ReadByte());
    return carried;
}

// The program never reads the lambda emulation's settings from the
// controller, so a file saved before they were known holds 26 zero bytes in
// their place. Taken as settings, those would be written to the controller
// as -128 each over what it holds: such a file carries none, and what the
// program knows (or does not) stays as it was. Nor, into a connected
// controller, does a file carry any unless both its board and the
// connected one emulate the probe.
bool TKontrolerZefo_v11::ReadLambdaSettings(TSerializacjaDanych& stream)
{
    zefo::lambda::SettingsRow saved{};
    for (std::uint8_t& byte : saved)
        byte = stream.ReadByte();
    if (KeepsControllersOwn(zefo::offer::EFeature::LambdaEmulation)
        || std::all_of(saved.begin(), saved.end(), [](std::uint8_t byte) { return byte == 0; }))
        return false;
    TZefo_v2& definition = *GetDefinition();
    for (std::size_t i = 0; i < saved.size(); ++i)
        Need(definition, kFirstLambdaEmulationSetting + static_cast<unsigned>(i)).SetRawByte(0, saved[i]);
    OnLambdaSettingSet();
    return true;
}

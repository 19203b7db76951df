// The controller settings file (".ust"): the current format, which this
// program writes and reads, and the old 700-byte format, which it only reads.

#include "DefinitionFactory.h"
#include "KontrolerZefo_v2.h"
#include "OfferedSettings.h"
#include "ParameterNumbers.h"
#include "ParameterRules.h"
#include "SerializacjaDanych.h"
#include "SettingsFileIdentity.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v2.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const QByteArray kHeader = QByteArrayLiteral("NoweUstV2");
const QByteArray kOldHeader = QByteArrayLiteral("ZefoUstV2");
const QByteArray kClassTag = QByteArrayLiteral("ZefoUst_TKontrolerZefo_v2");
constexpr std::uint8_t kHeaderWidth = 10;
constexpr std::uint8_t kClassTagWidth = 50;

constexpr std::int32_t kLoaded = 0;
constexpr std::int32_t kOtherModel = 3;
constexpr std::int32_t kGenerationTooHigh = 4;

constexpr int kGenerationNumber = 1;
constexpr std::int64_t kOldFileSize = 700;
constexpr std::uint8_t kOldFileGeneration = 2;

// Identification records in file order. The first twelve are read back
// through the conversion of `readAs` into a field of the firmware record;
// the last, the PC program version the boot loader asks for, is skipped.
struct TIdentityRecord {
    int written;
    int readAs;
    std::int32_t TInfoOFirmware::*field;
};
constexpr std::array<TIdentityRecord, 12> kIdentityRecords{{
    {41, 41, &TInfoOFirmware::generation},
    {42, 42, &TInfoOFirmware::subVersion},
    {37, 37, &TInfoOFirmware::day},
    {36, 36, &TInfoOFirmware::month},
    {35, 35, &TInfoOFirmware::year},
    {38, 38, &TInfoOFirmware::hour},
    {39, 39, &TInfoOFirmware::minute},
    {40, 40, &TInfoOFirmware::second},
    {30, 45, &TInfoOFirmware::model},
    {31, 46, &TInfoOFirmware::type},
    {32, 47, &TInfoOFirmware::board},
    {48, 48, &TInfoOFirmware::cylinderVariant},
}};
constexpr int kRequiredPcVersion = 58;
// The records compared with the connected controller's identity (model,
// type, board version, cylinder variant).
constexpr std::size_t kFirstModelRecord = 8;

// The setting blocks in file order.
constexpr int kGasLevelSensorKindInFile = 160;
constexpr int kRpmCorrectionMapInFile = 1210;
constexpr int kTemperatureCorrectionMap = 1211;
constexpr int kTemperatureCorrectionPoints = 1215;
constexpr std::array<int, 67> kSettingBlocks{
    101, 102, 103, 104, 150, 151, 152, 153, kGasLevelSensorKindInFile, 161, 162, 163, 164,
    222, 171, 172, 173, 174, 175, 176, 177,
    105, 106, 180, 181, 182, 107, 108, 115, 110, 111, 112,
    450, 451, 452, 453, 454, 455, 456, 457, 458, 459, 405,
    220, 221, 170, 224, 116, 109,
    300, 301, 302, 303, 304, 305, 306, 307,
    117, 118, 119, 120, 121,
    kRpmCorrectionMapInFile, kTemperatureCorrectionMap, kTemperatureCorrectionPoints,
    223, 226};
// The gas-level sensor kind keeps only its first two bits in the file, in a
// record of its own: 32-bit 2, bit 0, bit 1 (a byte each), 32-bit 0.
constexpr std::int32_t kGasLevelRecordLead = 2;
constexpr std::int32_t kGasLevelRecordTail = 0;
constexpr std::int32_t kGasLevelRecordSize = 10;
constexpr unsigned kGasLevelBitsInFile = 2;

// One byte of the old format and where it goes: a raw byte of a parameter,
// a raw bit taken with a mask, or the gas-level sensor kind's two bits.
struct TOldByte {
    enum class EKind { RawByte, RawBit, GasLevelBits };
    int offset;
    int number;
    EKind kind;
    // RawByte: the raw byte index; RawBit: the mask.
    unsigned indexOrMask;
};

// Everything the old format applies, by ascending offset; bytes that are not
// listed are read and have no effect.
const std::vector<TOldByte>& OldLayout()
{
    static const std::vector<TOldByte> layout = [] {
        using EKind = TOldByte::EKind;
        std::vector<TOldByte> rows;
        auto byte = [&](int offset, int number, unsigned index = 0) {
            rows.push_back({offset, number, EKind::RawByte, index});
        };
        auto bits = [&](int offset, std::initializer_list<std::pair<int, unsigned>> numberMasks) {
            for (const auto& [number, mask] : numberMasks)
                rows.push_back({offset, number, EKind::RawBit, mask});
        };
        auto series = [&](int offset, int firstNumber, int count) {
            for (int i = 0; i < count; ++i)
                byte(offset + i, firstNumber + i);
        };
        // Two-byte values keep their hundreds here; the units follow at 695.
        byte(12, 101), byte(13, 102), byte(14, 103, 1), byte(15, 104, 1);
        series(17, 150, 4);
        rows.push_back({21, kGasLevelSensorKindInFile, EKind::GasLevelBits, 0});
        series(22, 161, 4);
        bits(26, {{222, 1}, {171, 2}, {172, 4}, {173, 8}, {174, 16}, {175, 32}, {176, 64}, {177, 128}});
        byte(27, 105), byte(28, 106), byte(30, 180), byte(32, 181), byte(34, 182), byte(35, 107), byte(37, 108);
        byte(38, 115); // overwritten by offset 309
        series(39, 110, 3);
        series(42, 450, 10);
        for (unsigned i = 0; i < 256; ++i)
            byte(52 + static_cast<int>(i), 405, i);
        bits(308, {{220, 1}, {221, 2}, {170, 4}, {224, 8}});
        byte(309, 115), byte(310, 116), byte(311, 109, 0), byte(312, 109, 1);
        series(313, 300, 8);
        byte(321, 117, 1);
        series(322, 118, 4);
        // 326 to 694: the correction maps of that time, not applied.
        byte(695, 103, 0), byte(696, 104, 0), byte(697, 117, 0), byte(698, 223), byte(699, 226);
        return rows;
    }();
    return layout;
}

// A parameter the settings file needs; its absence is a fault of the
// definition and fails the save or load.
template <typename T = TVirtualZefoHardParameter>
T& Required(const TZefo_v2& definition, int number)
{
    T* const parameter = definition.FindParameter<T>(static_cast<unsigned>(number));
    if (!parameter)
        throw std::runtime_error("Settings file: parameter " + std::to_string(number) + " is missing");
    return *parameter;
}

// A temporary, unregistered parameter of the basic kind of `named` that
// converts as `named` does; the named parameter itself is not touched.
std::unique_ptr<TVirtualZefoScalarParam> ConverterLike(TVirtualZefoInternalParam* named)
{
    if (const auto* codes = dynamic_cast<const TVZPar_template1ByteCustomParam*>(named)) {
        auto temporary = std::make_unique<TVZPar_template1ByteCustomParam>(nullptr);
        temporary->CopyConversionFrom(*codes);
        return temporary;
    }
    if (const auto* twoBytes = dynamic_cast<const TVZPar_template2ByteParam*>(named)) {
        auto temporary = std::make_unique<TVZPar_template2ByteParam>();
        temporary->CopyConversionFrom(*twoBytes);
        return temporary;
    }
    if (const auto* oneByte = dynamic_cast<const TVZPar_template1ByteParam*>(named)) {
        auto temporary = std::make_unique<TVZPar_template1ByteParam>();
        temporary->CopyConversionFrom(*oneByte);
        return temporary;
    }
    throw std::runtime_error("Settings file: no conversion for an identification record");
}


// Reads identification records 1 to 12 into the firmware record; returns the
// decoded model, type, board version and cylinder variant as they are, for
// the exact comparison with the controller's.
std::array<double, 4> ReadIdentityRecords(const TZefo_v2& definition, TSerializacjaDanych& stream,
                                          TInfoOFirmware& fileFirmware)
{
    std::array<double, 4> model{};
    for (std::size_t i = 0; i < kIdentityRecords.size(); ++i) {
        const TIdentityRecord& record = kIdentityRecords[i];
        const std::unique_ptr<TVirtualZefoScalarParam> converter =
            ConverterLike(definition.FindParameter<TVirtualZefoInternalParam>(static_cast<unsigned>(record.readAs)));
        converter->LoadFromStream(stream);
        converter->DecodeRawData();
        const double value = converter->GetValue();
        fileFirmware.*record.field = static_cast<std::int32_t>(std::trunc(value));
        if (i >= kFirstModelRecord)
            model[i - kFirstModelRecord] = value;
    }
    return model;
}


bool SuitsController(TKontrolerZefo_v2& kontroler, const std::array<double, 4>& fileModel,
                     const TInfoOFirmware& fileFirmware)
{
    bool sameModel = true;
    for (std::size_t i = 0; i < fileModel.size(); ++i) {
        const int number = kIdentityRecords[kFirstModelRecord + i].readAs;
        sameModel = sameModel
            && fileModel[i] == Required<TVirtualZefoScalarParam>(*kontroler.GetDefinition(), number).GetValue();
    }
    if (sameModel)
        return true;
    const std::uint8_t file = kontroler.ClassifyFirmware(fileFirmware);
    const std::uint8_t present = kontroler.GetHardwareType();
    // Types 2 and 3 share their settings.
    return file == present || (present == 3 && file == 2) || (present == 2 && file == 3);
}

void ClearHigherGasLevelBits(TVirtualZefoHardParameter& parameter)
{
    for (int bit = kGasLevelBitsInFile; bit < parameter.GetRawBitCount(); ++bit)
        parameter.SetRawBitValue(static_cast<unsigned>(bit), 0);
}

void ReadGasLevelSensorRecord(TSerializacjaDanych& stream, TVirtualZefoHardParameter& parameter)
{
    stream.ReadInt();
    for (unsigned bit = 0; bit < kGasLevelBitsInFile; ++bit)
        parameter.SetRawBitValue(bit, stream.ReadByte());
    ClearHigherGasLevelBits(parameter);
    stream.ReadInt();
}

// Reads the old format from behind its generation byte to its end and applies
// it in the order of the offsets.
void ApplyOldLayout(const TZefo_v2& definition, TSerializacjaDanych& stream)
{
    const auto first = static_cast<int>(stream.GetPosition());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kOldFileSize - first));
    stream.ReadBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    for (const TOldByte& row : OldLayout()) {
        const std::uint8_t byte = bytes.at(static_cast<std::size_t>(row.offset - first));
        TVirtualZefoHardParameter& parameter = Required(definition, row.number);
        switch (row.kind) {
        case TOldByte::EKind::RawByte:
            parameter.SetRawByte(row.indexOrMask, byte);
            break;
        case TOldByte::EKind::RawBit:
            parameter.SetRawBit(0, byte, static_cast<std::uint8_t>(row.indexOrMask));
            break;
        case TOldByte::EKind::GasLevelBits:
            parameter.SetRawBit(0, byte, 1);
            parameter.SetRawBit(1, byte, 2);
            ClearHigherGasLevelBits(parameter);
            break;
        }
    }
}

// The controller that saved the file, as the file's identity describes it.
zefo::offer::TControllerKind FilesControllerKind(const TKontrolerZefo_v2& kontroler, std::uint8_t generation,
                                                 const TInfoOFirmware& fileFirmware)
{
    return {generation,
            kontroler.ClassifyFirmware(fileFirmware),
            static_cast<double>(fileFirmware.type),
            static_cast<double>(fileFirmware.board),
            static_cast<double>(fileFirmware.generation),
            static_cast<double>(fileFirmware.subVersion)};
}

// The connected controller, as its identity parameters describe it.
zefo::offer::TControllerKind ConnectedControllerKind(const TKontrolerZefo_v2& kontroler, const TZefo_v2& definition)
{
    using zefo::rules::DecodedValueOf;
    return {static_cast<int>(std::trunc(DecodedValueOf(definition, kGenerationNumber))),
            kontroler.GetHardwareType(),
            DecodedValueOf(definition, zefo::par::InfoOBootloader_TypSterownika),
            DecodedValueOf(definition, zefo::par::InfoOBootloader_WersjaPlytki),
            DecodedValueOf(definition, zefo::par::InfoOFirmware_MajorFirmwareVersion),
            DecodedValueOf(definition, zefo::par::InfoOFirmware_MinorFirmwareVersion)};
}

// With a controller on the line, lets every exchange under way end first.
void DrainMainQueue(TZefo_v2& definition)
{
    if (!definition.IsPortOpen())
        return;
    while (definition.GetQueue().Poll())
        definition.Process();
}

// Behind the current format's header: the class tag and the generation byte.
// 0 for a file of this program's class and of a generation it supports.
std::int32_t ReadClassAndGeneration(TSerializacjaDanych& stream, const zefo::DefinitionFactory* recogniser,
                                    std::uint8_t& generation)
{
    if (stream.ReadShortString(kClassTagWidth) != kClassTag)
        return TKontrolerZefo_v2::kLoadNotSettingsFile;
    generation = stream.ReadByte();
    const bool supported = recogniser ? recogniser->IsGenerationSupported(generation)
                                      : generation <= zefo::DefinitionFactory::kHighestGeneration;
    return supported ? kLoaded : kGenerationTooHigh;
}

// Behind the old format's header: whether the file is one, and then the
// controller it was written by.
bool ReadOldFormatIdentity(TSerializacjaDanych& stream, TInfoOFirmware& fileFirmware)
{
    if (stream.GetSize() != kOldFileSize || stream.ReadByte() != kOldFileGeneration)
        return false;
    // The old format was written by the first controllers only.
    fileFirmware.model = 1;
    fileFirmware.type = 0;
    fileFirmware.board = 11;
    return true;
}

} // namespace

void TKontrolerZefo_v2::SaveSettings(TSerializacjaDanych& stream)
{
    if (!definition_)
        throw std::logic_error("TKontrolerZefo_v2::SaveSettings before Attach");
    if (IsLinkUp())
        definition_->ReadSettingsImageAndWait();
    stream.WriteShortString(kHeader, kHeaderWidth);
    stream.WriteShortString(kClassTag, kClassTagWidth);
    const auto generation = static_cast<std::int32_t>(
        std::trunc(Required<TVirtualZefoScalarParam>(*definition_, kGenerationNumber).GetValue()));
    // Generation 3 keeps the settings of generation 2.
    stream.WriteByte(static_cast<std::uint8_t>(generation == 3 ? 2 : generation));
    for (const TIdentityRecord& record : kIdentityRecords)
        Required(*definition_, record.written).SaveToStream(stream);
    Required(*definition_, kRequiredPcVersion).SaveToStream(stream);
    WriteParameterBlocks(stream);
}

bool TKontrolerZefo_v2::PassOverParameterBlock(TSerializacjaDanych& stream)
{
    if (stream.GetRemaining() < 8)
        return false;
    const std::int64_t bits = stream.ReadInt();
    const std::int64_t bytes = stream.ReadInt();
    if (bits < 0 || bytes < 0 || bits + bytes > stream.GetRemaining())
        return false;
    stream.Skip(static_cast<std::int32_t>(bits + bytes));
    return true;
}

bool TKontrolerZefo_v2::HoldsParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation)
{
    const auto start = static_cast<std::int32_t>(stream.GetPosition());
    const bool complete = PassOverParameterBlock(stream) && PassOverParameterBlocks(stream, generation);
    stream.SetPosition(start);
    return complete;
}

bool TKontrolerZefo_v2::PassOverParameterBlocks(TSerializacjaDanych& stream, std::uint8_t /*generation*/)
{
    for (const int number : kSettingBlocks) {
        if (number != kGasLevelSensorKindInFile) {
            if (!PassOverParameterBlock(stream))
                return false;
            continue;
        }
        if (stream.GetRemaining() < kGasLevelRecordSize)
            return false;
        stream.Skip(kGasLevelRecordSize);
    }
    return true;
}

void TKontrolerZefo_v2::WriteParameterBlocks(TSerializacjaDanych& stream)
{
    for (const int number : kSettingBlocks) {
        TVirtualZefoHardParameter& parameter = Required(*definition_, number);
        if (number != kGasLevelSensorKindInFile) {
            parameter.SaveToStream(stream);
            continue;
        }
        stream.WriteInt(kGasLevelRecordLead);
        for (unsigned bit = 0; bit < kGasLevelBitsInFile; ++bit)
            stream.WriteByte(parameter.GetRawBit(bit));
        stream.WriteInt(kGasLevelRecordTail);
    }
}

std::int32_t TKontrolerZefo_v2::LoadSettings(TSerializacjaDanych& stream, std::int32_t& formatVersion,
                                            TInfoOFirmware& fileFirmware)
{
    if (!definition_)
        return kLoadNotSettingsFile;
    DrainMainQueue(*definition_);
    settingsFormatVersion_ = 0;
    fileFirmware.model = 0;
    fileFirmware.type = 0;
    fileFirmware.board = 0;
    std::int32_t result = kLoadNotSettingsFile;
    try {
        const QByteArray header = stream.ReadShortString(kHeaderWidth);
        if (header == kHeader)
            result = LoadCurrentSettings(stream, fileFirmware);
        else if (header == kOldHeader)
            result = LoadOldSettings(stream, fileFirmware);
    } catch (const std::exception&) {
        result = kLoadNotSettingsFile;
    } catch (const char*) { // the packets' own failures
        result = kLoadNotSettingsFile;
    }
    formatVersion = settingsFormatVersion_;
    return result;
}

std::int32_t TKontrolerZefo_v2::LoadCurrentSettings(TSerializacjaDanych& stream, TInfoOFirmware& fileFirmware)
{
    std::uint8_t generation = 0;
    if (const std::int32_t refused = ReadClassAndGeneration(stream, recogniser_, generation); refused != kLoaded)
        return refused;
    const std::array<double, 4> fileModel = ReadIdentityRecords(*definition_, stream, fileFirmware);
    // A file cut short is refused before anything of it, or of the
    // controller's identity, changes.
    if (!HoldsParameterBlocks(stream, generation))
        return kLoadNotSettingsFile;

    if (!IsLinkUp())
        SetFirmwareInfo(fileFirmware);
    if (!SuitsController(*this, fileModel, fileFirmware) && !settingsConversionAllowed_)
        return kOtherModel;
    settingsConversionAllowed_ = false;
    Required(*definition_, kRequiredPcVersion).SkipInStream(stream);

    if (IsLinkUp()) {
        definition_->ReadAllSettingsAndWait();
        DrainMainQueue(*definition_);
    } else {
        SetDefaults();
        SetFirmwareInfo(fileFirmware);
    }
    SetAllParametersUnchanged();
    LoadOverController(generation, fileFirmware, [&] { ReadParameterBlocks(stream, generation, fileFirmware); });
    if (IsLinkUp()) {
        settingsWritePending_ = true;
        AfterParametersLoaded();
    }
    ClearErrors();
    definition_->Refresh();
    return kLoaded;
}

void TKontrolerZefo_v2::LoadOverController(std::uint8_t generation, const TInfoOFirmware& fileFirmware,
                                           const std::function<void()>& load)
{
    keptFromController_ = {};
    if (IsLinkUp()) {
        const TKontrolerMarkiZefo_v2* const hooks = definition_->GetMarki();
        keptFromController_ = zefo::offer::KeptFeatures(
            zefo::offer::OfferedSettings(FilesControllerKind(*this, generation, fileFirmware), hooks),
            zefo::offer::OfferedSettings(ConnectedControllerKind(*this, *definition_), hooks));
    }
    const zefo::offer::ControllersOwnSettings own(*definition_, keptFromController_);
    load();
    own.PutBack(*definition_);
    keptFromController_ = {};
}

void TKontrolerZefo_v2::ReadParameterBlocks(TSerializacjaDanych& stream, std::uint8_t generation,
                                            const TInfoOFirmware& fileFirmware)
{
    settingsFormatVersion_ = generation;
    const std::uint8_t fileType = ClassifyFirmware(fileFirmware);
    const bool sameType = fileType == GetHardwareType();
    const bool takeRpmMap = HasRpmCorrection() || sameType;
    const bool takeTemperatureMap = HasTemperatureCorrection() || sameType;
    for (const int number : kSettingBlocks) {
        TVirtualZefoHardParameter& parameter = Required(*definition_, number);
        switch (number) {
        case kGasLevelSensorKindInFile:
            ReadGasLevelSensorRecord(stream, parameter);
            break;
        case kRpmCorrectionMapInFile:
            takeRpmMap ? parameter.LoadFromStream(stream) : parameter.SkipInStream(stream);
            break;
        case kTemperatureCorrectionMap:
        case kTemperatureCorrectionPoints:
            takeTemperatureMap ? parameter.LoadFromStream(stream) : parameter.SkipInStream(stream);
            break;
        default:
            parameter.LoadFromStream(stream);
        }
    }
}

std::int32_t TKontrolerZefo_v2::LoadOldSettings(TSerializacjaDanych& stream, TInfoOFirmware& fileFirmware)
{
    if (!ReadOldFormatIdentity(stream, fileFirmware))
        return kLoadNotSettingsFile;
    if (!HasCylinderVariants()) {
        if (!settingsConversionAllowed_)
            return kOtherModel;
        settingsConversionAllowed_ = false;
    }
    if (IsLinkUp())
        definition_->ReadAllSettingsAndWait();
    else
        SetDefaults();
    SetAllParametersUnchanged();
    LoadOverController(kOldFileGeneration, fileFirmware, [&] { ApplyOldLayout(*definition_, stream); });
    if (IsLinkUp())
        AfterParametersLoaded();
    ClearErrors();
    // The raw writes above leave the values behind them stale, and a packet
    // encodes its parameters' values when it goes out: without this decode
    // the controller would get its previous settings back.
    definition_->Refresh();
    SettingsWrittenEvent.Fire();
    return kLoaded;
}

std::int32_t TKontrolerZefo_v2::ReadFileIdentity(TSerializacjaDanych& stream,
                                                zefo::file::SettingsFileIdentity& identity)
{
    identity = {};
    std::int32_t result = kLoadNotSettingsFile;
    try {
        const QByteArray header = stream.ReadShortString(kHeaderWidth);
        if (header == kOldHeader && ReadOldFormatIdentity(stream, identity.firmware)) {
            identity.generation = kOldFileGeneration;
            result = kLoaded;
        } else if (header == kHeader && definition_) {
            result = ReadClassAndGeneration(stream, recogniser_, identity.generation);
            if (result == kLoaded)
                result = ReadIdentityRecordsOfFile(stream, identity);
        }
    } catch (const std::exception&) {
        result = kLoadNotSettingsFile;
    }
    stream.SetPosition(0);
    return result;
}

std::int32_t TKontrolerZefo_v2::ReadIdentityRecordsOfFile(TSerializacjaDanych& stream,
                                                         zefo::file::SettingsFileIdentity& identity)
{
    const auto first = static_cast<qsizetype>(stream.GetPosition());
    ReadIdentityRecords(*definition_, stream, identity.firmware);
    if (!PassOverParameterBlock(stream))
        return kLoadNotSettingsFile;
    identity.records = stream.GetBytes().mid(first, static_cast<qsizetype>(stream.GetPosition()) - first);
    return kLoaded;
}

void TKontrolerZefo_v2::TakeFileIdentity(const zefo::file::SettingsFileIdentity& identity)
{
    if (!definition_ || IsLinkUp())
        return;
    if (!identity.records.isEmpty()) {
        // The records as the file holds them: the firmware's version, build
        // time and identity, and the PC program version its boot loader asks.
        TSerializacjaDanych records;
        records.SetBytes(identity.records);
        for (const TIdentityRecord& record : kIdentityRecords)
            Required(*definition_, record.written).LoadFromStream(records);
        Required(*definition_, kRequiredPcVersion).LoadFromStream(records);
        definition_->Refresh();
    }
    WriteIdentity(identity.firmware);
    filesOwnController_ = true;
}

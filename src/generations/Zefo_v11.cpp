/*
 * Defines generation 11 on top of generation 10. It adds new error, switch, map and freeze-frame
 * parameters and new write and read packets, renumbers the half-sequence enleanment, drops the
 * stored-errors section from the settings image, and ends the settings block with new option flags
 * and extra bytes. Parameter rows enter through ExtendParameterRows and packet rows through
 * PacketRows. CreateParameters then adjusts parameters that must already exist, ending with the
 * freeze-frame values. Each freeze-frame value takes the conversion of the live value whose number
 * is 2000 lower, so both must exist before the copy.
 */
#include "Zefo_v11.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v11.h"
#include "PacketTable.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VZParListaBledow.h"
#include "VirtualZefoParamWithString.h"
#include "WireRequests.h"
#include "Zefo_v11_Parameters.h"

#include <algorithm>
#include <string>

namespace {

using zefo::HandlerOf;
using zefo::ParameterKind;
using zefo::ParameterRow;
using zefo::layout::All;
using zefo::request::Request;

using zefo::gen::kLead;

// These requests are filed under the lead byte and command alone, and the anonymous namespace
// keeps them to this file.
const Request kHalfSequenceEnleanmentWrite{kLead, 0x4A};
const Request kGasOnlyWrite{kLead, 0x7E};
const Request kAccelerationEnleanmentWrite{kLead, 0x7F};
const Request kInjectionSequenceWrite{kLead, 0x81};
const Request kPetrolAdditionWrite{kLead, 0x83};
const Request kLambdaEmulationMapWrite{kLead, 0xB4};

using zefo::gen::kHalfSequenceEnleanmentOfGeneration4;
using zefo::gen::kHalfSequenceEnleanment;
using zefo::gen::kGasOnly;
using zefo::gen::kInjectionSequence;
constexpr unsigned kPetrolAddition = 2999;
using zefo::gen::kLambdaEmulationMap;
using zefo::gen::kFirstLambdaEmulationSetting;
using zefo::gen::kStoredErrorList;
constexpr unsigned kGasLevelSensorKind = 160;
using zefo::gen::kInjectorType;
constexpr unsigned kCylinderCount = 48;

// The option flags, bit 7 first: generation 8's with the gas-only mode in bit 5.
constexpr std::array<unsigned, 8> kGeneration11OptionFlags{0, 0, kGasOnly, 2205, 831, 2120, 1400, 825};

using zefo::kYesNo;

// Both builders mark the row kInverted and leave the three numeric fields 0. SensorError differs
// only in its kind and a help key shared by every sensor error.
ParameterRow CurrentError(unsigned number, const char* name, Request request, const char* nameKey,
                          const char* helpKey)
{
    return {number,  name, ParameterKind::CurrentError, 0, 0, 0, std::move(request),
            {.flags = zefo::kInverted, .nameKey = nameKey, .helpKey = helpKey}};
}

ParameterRow SensorError(unsigned number, const char* name, Request request, const char* nameKey)
{
    return {number,  name, ParameterKind::SensorError, 0, 0, 0, std::move(request),
            {.flags = zefo::kInverted, .nameKey = nameKey, .helpKey = "HelpForError_13_14_16"}};
}

// Names made of a stem and a number; the table rows keep pointers to them.
const char* KeptName(const std::string& name)
{
    // Each string sits behind a unique_ptr, so it keeps a fixed address. Growing the vector moves
    // only the pointers, so a c_str already handed to a table row stays valid.
    static std::vector<std::unique_ptr<std::string>> names;
    // A repeated name returns the pointer already kept, so only distinct names are stored; the
    // search is linear.
    for (const auto& kept : names) {
        if (*kept == name)
            return kept->c_str();
    }
    names.push_back(std::make_unique<std::string>(name));
    return names.back()->c_str();
}

// The freeze frame's values and the live values whose conversion they copy.
struct TFreezeFrameValue {
    unsigned number;
    unsigned live;
};

std::vector<TFreezeFrameValue> FreezeFrameValues()
{
    // Eight interleaved pairs for the injectors come first, then six single values, 22 in all.
    // Each frozen number is its live number plus 2000; for example, i = 2 gives 3003 from 1003 and
    // 3023 from 1023.
    std::vector<TFreezeFrameValue> values;
    for (unsigned i = 0; i < 8; ++i) {
        values.push_back({3001 + i, 1001 + i});
        values.push_back({3021 + i, 1021 + i});
    }
    for (const TFreezeFrameValue value :
         {TFreezeFrameValue{3030, 1030}, {3050, 1050}, {3051, 1051}, {3110, 1110}, {3111, 1111}, {3080, 1080}})
        values.push_back(value);
    return values;
}

const std::vector<ParameterRow>& Generation11Rows()
{
    // The rows are built once, on the first call, and every later call returns the same vector.
    // The names from KeptName outlive it because its store is static.
    static const std::vector<ParameterRow> rows = [] {
        // Rows built with an empty request {} name none; 1514 is read by CurrentErrors.
        std::vector<ParameterRow> all = {
            SensorError(1514, "Par_Bledy_BladCzujnikaTempGazu", zefo::request::CurrentErrors, "Par1514_V1"),
            {kPetrolAddition, "Par_Dolewanie_Benzyny", ParameterKind::ByteWithOffset, 1, 0, 25, kPetrolAdditionWrite},
            CurrentError(1515, "Par_Bledy_BladCzujnikaTempReduktora", zefo::request::CurrentErrors, "Par1515_V1",
                         "HelpForError_15"),
            SensorError(1516, "Par_Bledy_CzujnikaCisnieniaKol", {}, "Par1516_V1"),
            CurrentError(1517, "Par_Bledy_BladZasilaniaWtrGaz", {}, "Par1517_V1", "HelpForError_0_17"),
            CurrentError(1518, "Par_Bledy_BrakSygnaluObrotow", {}, "Par1518_V1", "HelpForError_18_19"),
            CurrentError(1519, "Par_Bledy_BrakSygnaluLambda", {}, "Par1519_V1", "HelpForError_18_19"),
        };
        // Petrol injector errors 1531 to 1538 take suffixes 1 to 8 (i + 1). They are read by
        // CurrentErrors and have no name or help key.
        for (unsigned i = 0; i < 8; ++i)
            all.push_back(CurrentError(1531 + i, KeptName("Par_Bledy_BladWtryskiwaczaBenzynowego" + std::to_string(i + 1)),
                                       zefo::request::CurrentErrors, nullptr, nullptr));
        // The injection sequence row gets the cylinder-count number 48 as its followed number. The
        // lambda map row spans kLambdaEmulationMapSize bytes written by one packet.
        for (const ParameterRow& row : std::initializer_list<ParameterRow>{
                 {kGasOnly, "Par_PracaTylkoNaGazie", ParameterKind::NamedBit, 0, 0, 0, kGasOnlyWrite,
                  {.values = &kYesNo}},
                 {2208, "Par_AccelerationEnleanment", ParameterKind::ByteWithOffsetOff, 1, 0, 255,
                  kAccelerationEnleanmentWrite},
                 {2209, "Par_ReservedByte_1", ParameterKind::ReservedByte},
                 {2210, "Par_ReservedByte_2", ParameterKind::ReservedByte},
                 {kInjectionSequence, "Par_SekwencjaWtrysku", ParameterKind::InjectionSequence, 0, 0, 0,
                  kInjectionSequenceWrite, {.followedNumber = kCylinderCount}},
                 {2247, "Par_BledyWymagajaSynchronizacjiPC", ParameterKind::Bit},
                 {1601, "Par_CzasWtryskuBenzMazda", ParameterKind::TwoByte, 0.1, 0, 99},
                 {kLambdaEmulationMap, "Par_Sonda_MapaEmulacji", ParameterKind::MultiByteWithOffset, 1.25 / 256, 0,
                  1.25, kLambdaEmulationMapWrite, {.count = TZefo_v11::kLambdaEmulationMapSize}},
             })
            all.push_back(row);
        // One row per lambda emulation setting, numbered on from kFirstLambdaEmulationSetting and
        // named _B0, _B1 and so on. All of them are written by the one
        // WriteLambdaEmulationSettings packet.
        for (int i = 0; i < TZefo_v11::kLambdaEmulationSettings; ++i)
            all.push_back({kFirstLambdaEmulationSetting + static_cast<unsigned>(i),
                           KeptName("Par_UstawienieEmulacjiLambda_B" + std::to_string(i)), ParameterKind::ByteWithOffset,
                           1, -128, 127, zefo::request::WriteLambdaEmulationSettings, {.offset = -128}});
        // Rows 2990 and 2991 are not in FreezeFrameValues, so no conversion is copied to them; the
        // frozen rows after them do get one.
        all.push_back({2990, "Par_Bledy_RamkaZamrozona_Poprawna", ParameterKind::Bit});
        all.push_back({2991, "Par_Bledy_RamkaZamrozona_NumerBledu", ParameterKind::Byte, 1, 0, 255});
        // Conversions copied from the live values once these exist.
        const auto frozen = [&](unsigned number, const std::string& name, ParameterKind kind) {
            // Each frozen row has only a number, a name and a kind; e.g. 3001 is named
            // Par_Bledy_RamkaZamrozona_Wtrysk_CzasWtrBenz1.
            all.push_back({number, KeptName("Par_Bledy_RamkaZamrozona_" + name), kind});
        };
        for (unsigned i = 0; i < 8; ++i)
            frozen(3001 + i, "Wtrysk_CzasWtrBenz" + std::to_string(i + 1), ParameterKind::TwoByte);
        for (unsigned i = 0; i < 8; ++i)
            frozen(3021 + i, "Wtrysk_CzasWtrGazu" + std::to_string(i + 1), ParameterKind::TwoByte);
        frozen(3030, "Silnik_Obroty", ParameterKind::HundredsUnits);
        frozen(3050, "CzujnikCisnienia_CisnienieGazu", ParameterKind::TwoByte);
        frozen(3051, "CzujnikCisnienia_CisnienieWKolektorze", ParameterKind::TwoByte);
        frozen(3110, "CzujnikTempReduktora_Wartosc", ParameterKind::SignedByte);
        frozen(3111, "CzujnikTempGazu_Wartosc", ParameterKind::SignedByte);
        frozen(3080, "NapiecieZasilania", ParameterKind::Byte);
        // 3600 and 3601 have no live partner in FreezeFrameValues; their conversion comes from
        // work-time counter 0 instead.
        frozen(3600, "CzasPracyBenzyna", ParameterKind::FourByte);
        frozen(3601, "CzasPracyGaz", ParameterKind::FourByte);
        return all;
    }();
    return rows;
}

template <typename Kind>
bool CopyConversion(TZefo_v2& zefo, unsigned number, const TVirtualZefoInternalParam* live)
{
    // Both sides must be of Kind. The result is false when the frozen number is missing or of
    // another kind, or when live is null or of another kind; dynamic_cast of null gives null. The
    // caller then tries the next kind.
    auto* const target = zefo.FindParameter<Kind>(number);
    const auto* const source = dynamic_cast<const Kind*>(live);
    if (!target || !source)
        return false;
    target->CopyConversionFrom(*source);
    return true;
}

} // namespace

TZefo_v11::TZefo_v11(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v10(std::move(port), languageFile)
{
}

void TZefo_v11::CreateParameters()
{
    // The parent's parameters are made first. Each step below looks its parameter up and does
    // nothing when that parameter is missing.
    TZefo_v10::CreateParameters();
    SetGenerationNumber(kGeneration);
    AddGasLevelSensorKind();
    ConfigureStoredErrorList();
    // Parameters 1570 and 1571 start at 1.1, but only when they are scalar parameters.
    for (const unsigned multiplier : {1570u, 1571u}) {
        if (auto* const start = FindParameter<TVirtualZefoScalarParam>(multiplier))
            start->SetValue(1.1);
    }
    // This comes last, once every frozen value and its live source exists.
    CopyFreezeFrameConversions();
}

void TZefo_v11::AddGasLevelSensorKind()
{
    auto* const kinds = FindParameter<TVZPar_CzujnikPoziomuGazu_Rodzaj>(kGasLevelSensorKind);
    if (!kinds)
        return;
    // Raw code 0x81 maps to kind 19, which then gets its shown name.
    kinds->AddValue(0x81, 19.0);
    kinds->AddValueName(19.0, QStringLiteral("43PP8-15 CNG "));
}

void TZefo_v11::ConfigureStoredErrorList()
{
    auto* const list = FindParameter<TVZPar_templateListaBledow>(kStoredErrorList);
    if (!list)
        return;
    list->SetCodeRange(0, 18);
    list->SetRecordFormat(2);
    list->SetIgnoreError6();
}

void TZefo_v11::CopyFreezeFrameConversions()
{
    for (const TFreezeFrameValue& value : FreezeFrameValues()) {
        // A missing live value gives null, so every kind fails and the frozen value is left as
        // created. Otherwise || stops at the first kind whose copy succeeds, so each value takes
        // at most one copy.
        const auto* const live = FindParameter<TVirtualZefoInternalParam>(value.live);
        CopyConversion<TVZPar_template2ByteParam>(*this, value.number, live) ||
            CopyConversion<TVZPar_template2ByteBCDParam>(*this, value.number, live) ||
            CopyConversion<TVZPar_template1ByteZnakParam>(*this, value.number, live) ||
            CopyConversion<TVZPar_template1ByteParam>(*this, value.number, live);
    }
    // The running times copy the petrol running-time counter.
    for (const unsigned number : {3600u, 3601u})
        CopyConversion<TVZPar_template4ByteParam>(*this, number, GetWorkTimeCounter(0));
}

void TZefo_v11::Initialize(zefo::DefinitionFactory* recogniser)
{
    // This is set before calling down, so generation 10's Initialize finds a brand object already
    // set and keeps this one.
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v11>());
    TZefo_v10::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v11::MakeKontroler() { return std::make_unique<TKontrolerZefo_v11>(); }

TKontrolerZefo_v11* TZefo_v11::GetKontrolerV11() const
{
    return dynamic_cast<TKontrolerZefo_v11*>(GetKontrolerZefo());
}

void TZefo_v11::SetLanguageFile(const QString& fileName)
{
    // This runs after the parent's SetLanguageFile. Injector types 36 and 37 then get names of the
    // form stem plus the ParCustom5 or ParCustom4 translation plus ")", replacing the fixed
    // bracketed text from generation 10's list.
    TZefo_v10::SetLanguageFile(fileName);
    auto* const types = FindParameter<TVirtualZefoParamWithString>(kInjectorType);
    if (!types)
        return;
    const QString stem = QStringLiteral("VALTEK TYPE 30 (2 Ohm, ");
    types->SetValueName(36.0, stem + Translate(QStringLiteral("ParCustom5")) + QStringLiteral(")"));
    types->SetValueName(37.0, stem + Translate(QStringLiteral("ParCustom4")) + QStringLiteral(")"));
}

// Finds a parameter's entry index in the settings write. Entries start after the two request
// bytes, and each AllBytes item counts its bytes, a Byte item one and a Bits item eight. Example:
// the block [All(a, 2), Flags(...), All(b)] gives b the entry 2 + 2 + 8 = 12. The first item
// naming the number decides; a Byte item of a raw byte other than 0 gives -1. Bit groups are not
// searched, and a number not found gives -1.
int TZefo_v11::SettingsWriteEntryOf(unsigned number) const
{
    using zefo::layout::TPayloadItem;
    int entry = static_cast<int>(zefo::request::SettingsWrite.size());
    for (const TPayloadItem& item : SettingsBlock()) {
        if (item.kind != TPayloadItem::EKind::Bits && !item.ref.counter && item.ref.number == number)
            return item.kind == TPayloadItem::EKind::Byte && item.count != 0 ? -1 : entry;
        entry += item.kind == TPayloadItem::EKind::Bits ? static_cast<int>(item.bits.size())
                                                         : static_cast<int>(item.Size());
    }
    return -1;
}

zefo::layout::SettingsImageLayout TZefo_v11::GetSettingsImageLayout() const
{
    zefo::layout::SettingsImageLayout layout = TZefo_v10::GetSettingsImageLayout();
    // With this section's length at 0, the Settings offset drops by the old section length.
    // Size(), the image reads' reply length, drops by the same amount.
    layout.sectionSizes[static_cast<std::size_t>(zefo::layout::ESection::StoredErrors)] = 0;
    return layout;
}

zefo::layout::Items TZefo_v11::SettingsBlock() const
{
    using zefo::layout::TPayloadItem;
    zefo::layout::Items items = TZefo_v10::SettingsBlock();
    for (TPayloadItem& item : items) {
        // Only AllBytes and Byte items are renumbered; refs inside bit groups keep the
        // generation-4 number.
        if (item.kind != TPayloadItem::EKind::Bits && item.ref.number == kHalfSequenceEnleanmentOfGeneration4)
            item.ref.number = kHalfSequenceEnleanment;
    }
    // The option flags close generation 8's block.
    items.back() = zefo::layout::Flags(kGeneration11OptionFlags);
    // These are appended after the flags in this order, which also fixes their write entries as
    // SettingsWriteEntryOf counts them.
    for (const TPayloadItem& added :
         {All(2208), All(2209), All(2210), All(kInjectionSequence, TVZPar_SekwencjaWtrysku::kRawBytes)})
        items.push_back(added);
    // Where the image holds the petrol addition the write sends it back as
    // read, not a constant 0 over the controller's setting.
    if (!variantFlag_)
        items.push_back(All(kPetrolAddition));
    return items;
}

zefo::PacketRows TZefo_v11::PacketRows() const
{
    using zefo::ReadPacket;
    using zefo::WritePacket;
    zefo::PacketRows rows = TZefo_v10::PacketRows();
    // Every row is checked, not just the first match. The second queue's live-data packet carries
    // the same request bytes, so both packets take kLiveDataSize.
    for (zefo::PacketRow& row : rows) {
        if (row.request == zefo::request::LiveData)
            row.replyLength = static_cast<std::int32_t>(kLiveDataSize);
    }
    // The image is of one length again (the variant's one byte shorter).
    for (const zefo::request::Request* request : zefo::request::ImageReads)
        zefo::RowOf(rows, *request).variableLength = false;
    // The half-sequence write now sends one raw byte of the new number.
    zefo::RowOf(rows, kHalfSequenceEnleanmentWrite).payload = {All(kHalfSequenceEnleanment)};
    // One byte per lambda emulation setting, in number order, all sent in a single write.
    zefo::layout::Items lambdaSettings;
    for (int i = 0; i < kLambdaEmulationSettings; ++i)
        lambdaSettings.push_back(All(kFirstLambdaEmulationSetting + static_cast<unsigned>(i)));
    // Each read gives its reply length: 1 byte for the reserved flags, kErrorsReplySize for errors
    // and freeze frame, and kLambdaEmulationMapSize for the lambda map. A method of this class
    // handles each reply.
    for (zefo::PacketRow& row : zefo::PacketRows{
             WritePacket(kGasOnlyWrite, {zefo::layout::LowBit(kGasOnly)}),
             WritePacket(kAccelerationEnleanmentWrite, {All(2208)}),
             ReadPacket(zefo::request::ReadReservedFlags, 1, HandlerOf(&TZefo_v11::OnReservedFlagsReply)),
             WritePacket(kInjectionSequenceWrite, {All(kInjectionSequence, TVZPar_SekwencjaWtrysku::kRawBytes)}),
             WritePacket(kPetrolAdditionWrite, {All(kPetrolAddition)}),
             ReadPacket(zefo::request::ReadErrorsAndFreezeFrame, kErrorsReplySize,
                        HandlerOf(&TZefo_v11::OnErrorsAndFreezeFrameReply)),
             WritePacket(kLambdaEmulationMapWrite, {All(kLambdaEmulationMap, kLambdaEmulationMapSize)}),
             ReadPacket(zefo::request::ReadLambdaEmulationMap, kLambdaEmulationMapSize,
                        HandlerOf(&TZefo_v11::OnLambdaEmulationMapReply)),
             WritePacket(zefo::request::WriteLambdaEmulationSettings, lambdaSettings),
         })
        zefo::PutRow(rows, std::move(row));
    return rows;
}

void TZefo_v11::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v10::ExtendParameterRows(group, rows);
    // The half-sequence enleanment becomes a switch under a new number.
    const auto replaced = std::find_if(rows.begin(), rows.end(), [](const ParameterRow& row) {
        return row.number == kHalfSequenceEnleanmentOfGeneration4;
    });
    if (replaced != rows.end()) {
        *replaced = {kHalfSequenceEnleanment, "Par_ZubozeniePrzyPolsekwencji", ParameterKind::HalfSequenceEnleanment,
                     0, 0, 0, kHalfSequenceEnleanmentWrite};
    }
    // The generation-11 rows join only the MapsAndStates group, at its end.
    if (group == zefo::ParameterGroup::MapsAndStates) {
        const std::vector<ParameterRow>& added = Generation11Rows();
        rows.insert(rows.end(), added.begin(), added.end());
    }
}

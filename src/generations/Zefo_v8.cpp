/*
 * Builds the definition of controller generation 8 from generation 7's. Each override first calls
 * the generation-7 version and then amends its result. CreateParameters creates the base
 * parameters, then reworks the injector-type list. SettingsBlock and PacketRows rename, extend and
 * add layout entries and packets. The read handlers of the new packets decode the replies. The
 * generation-8 parameter rows come from one static table, which is appended to the MapsAndStates
 * group. Because Initialize installs its brand controller only when none is set, generation 9 can
 * install its own first.
 */
#include "Zefo_v8.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v8.h"
#include "PacketTable.h"
#include "VZParCodeTable.h"
#include "VirtualZefoParamWithString.h"
#include "WireRequests.h"

#include <algorithm>

namespace {

using zefo::HandlerOf;
using zefo::ParameterKind;
using zefo::Units;
using zefo::layout::All;
using zefo::layout::Flags;
using zefo::layout::LowBit;

using zefo::request::Request;
using zefo::gen::kLead;

// One request is shared by parameters 1216 and 1217 and by the packet that writes both maps in one
// payload.
const Request kPressureCorrectionWrite{kLead, 0x73};

using zefo::kYesNo;

// These counts size both the parameter rows and the payload layouts, so a map's cell count and its
// bytes on the wire stay equal.
constexpr int kPressureCorrectionCells = 126;
constexpr int kPressureCorrectionAnchors = 10;
constexpr int kOpenLoopCorrectionCells = 96;
// This is the reply length of the available-curves read: one byte for each of the bitmaps 2101 to
// 2105.
constexpr int kV8CurveBitmaps = 5;
using zefo::gen::kInjectorType;

using zefo::YesNo;

// Builds a named-bit row with no scaling, range or write request. These bits are only filled by
// decoding, for example 831 from the option flags and 1385 from live data.
zefo::ParameterRow State(unsigned number, const char* name)
{
    return {number, name, ParameterKind::NamedBit};
}

// Builds an eight-entry bit row without value names, one for each reply byte of the
// available-curves read. Five of them cover characteristics 0 to 39.
zefo::ParameterRow CurveBitmap(unsigned number, const char* name)
{
    return {number, name, ParameterKind::BitCodeWithoutNames, 0, 0, 0, {}, {.count = 8}};
}

// The table is built on first use and then returned by reference; ExtendParameterRows copies it
// into the group.
const std::vector<zefo::ParameterRow>& Generation8Rows()
{
    // Each row gives the number, name, kind, scale, minimum, maximum, the write request and
    // extras. For map 828 the offset -99.9936 is 128 × 0.7812, so raw 128 shows 0 %. Rows 2200 to
    // 2202 share one write, whose layout is set later by firmware version.
    static const std::vector<zefo::ParameterRow> rows = {
        YesNo(821, "Par_VLM2_PracujeWTrybieOpenLoop"),
        // 5 / 255 rounded, so 5.0 is raw 255.
        {823, "Par_VLM2_ProgNapieciowySondyLambda", ParameterKind::ByteWithOffset, 0.019607, 0, 5.0, {kLead, 0x70}},
        YesNo(827, "Par_VLM2_OczekiwanieNaRozgrzanieSilnika"),
        State(831, "Par_VLM2_MapaBenzynowaInvalid"),
        State(1385, "Par_Sterownik_PamiecEEandSramInSync"),
        // Percent; raw 128 is 0 %.
        {1216, "Par_MapaKorekcjiOdCisnienia", ParameterKind::MultiByteWithOffset, 0.78125, -100, 100,
         kPressureCorrectionWrite, {.count = kPressureCorrectionCells, .offset = -100}},
        {1217, "Par_MapaKorekcjiOdCisnienia_PunktyZaczepienia", ParameterKind::MultiByteWithOffset, 0.02, 0, 3.0,
         kPressureCorrectionWrite, {.count = kPressureCorrectionAnchors}},
        {194, "Par_Kalibracja_CisnienieWKolektorze", ParameterKind::Byte, 0.01, 0, 2.55, {},
         {.units = Units::Pressure}},
        YesNo(825, "Par_VLM2_AutoStop", {kLead, 0x74}),
        {828, "Par_VLM2_MapeKorekcji_OL", ParameterKind::MultiByteWithOffset, 0.7812, -100, 100,
         zefo::request::WriteOpenLoopCorrectionMap, {.count = kOpenLoopCorrectionCells, .offset = -99.9936}},
        YesNo(1400, "Par_Sterownik_HotStart", {kLead, 0x75}),
        YesNo(2120, "Par_OBD_RedukcjaKorekcji", {kLead, 0x77}),
        {1402, "Par_Sterownik_MinTempRed4HotStart", ParameterKind::SignedByte, 1, 50, 127, {},
         {.units = Units::Temperature}},
        {1405, "Par_Sterownik_MapaOBDInSharedMem", ParameterKind::Bit},
        {1513, "Par_Bledy_BladCzujnikaCisnieniaGazu", ParameterKind::SensorError, 0, 0, 0, zefo::request::CurrentErrors,
         {.flags = zefo::kInverted, .nameKey = "Par1513_V1", .helpKey = "HelpForError_13_14_16"}},
        CurveBitmap(2101, "Par_Wtrysk_DostepneCharakterystykiWtr_0_7"),
        CurveBitmap(2102, "Par_Wtrysk_DostepneCharakterystykiWtr_8_15"),
        CurveBitmap(2103, "Par_Wtrysk_DostepneCharakterystykiWtr_16_23"),
        CurveBitmap(2104, "Par_Wtrysk_DostepneCharakterystykiWtr_24_31"),
        CurveBitmap(2105, "Par_Wtrysk_DostepneCharakterystykiWtr_32_39"),
        {2200, "Par_Sterownik_GasInjTimeLimit", ParameterKind::ByteWithOffsetOff, 0.2, 5.0, 50.0,
         zefo::request::GasInjectionLimitWrite, {.disableCode = 0}},
        {2201, "Par_Sterownik_TempRed4GasInjTimeLimit", ParameterKind::SignedByteOff, 1, 15, 80,
         zefo::request::GasInjectionLimitWrite, {.units = Units::Temperature, .disableCode = 125}},
        {2202, "Par_Sterownik_Rpm4GasInjTimeLimit", ParameterKind::ByteWithOffset, 100, 0, 20000,
         zefo::request::GasInjectionLimitWrite},
        YesNo(2205, "Par_ZaworLPG_WylZaworGdyBenzCicha", {kLead, 0x7C}),
    };
    return rows;
}

// Generation 8 took over these bytes of the settings block.
constexpr std::pair<unsigned, unsigned> kReusedBytes[] = {
    {1322, 823}, {1350, 1402}, {1351, 2200}, {1352, 2201}, {1353, 2202}};
// The unused bit 7 of the adaptation flags byte (the one holding 815).
constexpr unsigned kFlagsByteMember = 815;
// In SettingsBlock this parameter takes that free bit 7.
constexpr unsigned kSharedMemoryObdMap = 1405;

} // namespace

TZefo_v8::TZefo_v8(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v7(std::move(port), languageFile)
{
}

// The order matters: the base parameters must exist before the injector-type list can be reworked.
// The generation number is set after the base call, so it is the last value set.
void TZefo_v8::CreateParameters()
{
    TZefo_v7::CreateParameters();
    SetGenerationNumber(kGeneration);
    ReworkInjectorTypes();
}

// This dereferences the injector-type parameter without a check, so it needs CreateParameters of
// the base to have made it.
void TZefo_v8::ReworkInjectorTypes()
{
    auto* const types = FindParameter<TVZPar_template1ByteCustomStringParam>(kInjectorType);
    // Each withdrawn code loses both its value and its display name.
    for (const double withdrawn : {2.0, 10.0, 14.0, 4.0, 5.0}) {
        types->RemoveValue(withdrawn);
        types->RemoveValueName(withdrawn);
    }
    types->SetValueName(3.0, QStringLiteral("QM TOVA 01 (3 Ohm)"));
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(
        kInjectorType, {{23, 23.0, "HANA 2000/2001 GREEN"},
                        {24, 24.0, "IG5 RAIL (3 Ohm)"},
                        {25, 25.0, "VALTEK TYPE 30 (3 Ohm)"},
                        {26, 26.0, "IG1 RAIL (3 Ohm)"},
                        {27, 27.0, "???"},
                        {28, 28.0, "Matrix HD344 (3ohm)"},
                        {29, 29.0, "Matrix HD544 (2ohm)"},
                        {30, 30.0, "HANA 2000/2001 BLUE"}});
}

// The brand controller is set only when none is present, so a derived generation that set its own
// first keeps it.
void TZefo_v8::Initialize(zefo::DefinitionFactory* recogniser)
{
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v8>());
    TZefo_v7::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v8::MakeKontroler() { return std::make_unique<TKontrolerZefo_v8>(); }

// The result is null when there is no controller or when it is not generation 8's.
TKontrolerZefo_v8* TZefo_v8::GetKontrolerV8() const { return dynamic_cast<TKontrolerZefo_v8*>(GetKontrolerZefo()); }

void TZefo_v8::SetLanguageFile(const QString& fileName)
{
    TZefo_v7::SetLanguageFile(fileName);
    // If the injector-type parameter has not been created yet, nothing is renamed.
    auto* const types = FindParameter<TVirtualZefoParamWithString>(kInjectorType);
    if (!types)
        return;
    types->SetValueName(0.0, Translate(QStringLiteral("Par112_V0")));
    types->SetValueName(27.0, Translate(QStringLiteral("Par112_V27")));
}

// The generation-7 block is taken, reused bytes are renamed, and the new data is appended at the
// end, with the option-flags byte last.
zefo::layout::Items TZefo_v8::SettingsBlock() const
{
    using zefo::layout::TPayloadItem;
    zefo::layout::Items items = TZefo_v7::SettingsBlock();
    for (TPayloadItem& item : items) {
        // Bit entries are listed bit 7 first, so bits[0] of the flags byte that carries 815 in bit
        // 1 is the free bit 7.
        if (item.kind == TPayloadItem::EKind::Bits && item.bits[1].ref.number == kFlagsByteMember)
            item.bits[0] = {zefo::layout::Par(kSharedMemoryObdMap), 0};
        // A bit entry has no single parameter reference, so renaming applies only to byte items.
        if (item.kind == TPayloadItem::EKind::Bits)
            continue;
        // For example, the byte that held 1322 is now decoded into 823.
        for (const auto& [earlier, now] : kReusedBytes) {
            if (item.ref.number == earlier)
                item.ref.number = now;
        }
    }
    // Appended in order: 126 cells of 1216, 10 anchors of 1217, one byte of 194 and the eight
    // option flags.
    for (const TPayloadItem& added : {All(1216, kPressureCorrectionCells), All(1217, kPressureCorrectionAnchors),
                                      All(194), Flags(kOptionFlags)})
        items.push_back(added);
    return items;
}

zefo::PacketRows TZefo_v8::PacketRows() const
{
    using zefo::ReadPacket;
    using zefo::WritePacket;
    // RowOf edits rows inherited from generation 7, and PutRow enters the new ones.
    zefo::PacketRows rows = TZefo_v7::PacketRows();
    // Both image reads are filed under their own requests; the first one
    // now sends the second's bytes.
    zefo::RowOf(rows, zefo::request::SettingsImage).sentRequest = zefo::request::SettingsImagePart1;
    // The calibration write also carries the manifold pressure at calibration.
    zefo::RowOf(rows, zefo::request::CalibrationWrite).payload.push_back(zefo::layout::Byte(194, 0));
    // Read rows give the reply length and the success handler. Write rows give the payload layout;
    // LowBit sends only the parameter's low bit.
    for (zefo::PacketRow& row : zefo::PacketRows{
             ReadPacket(zefo::request::ReadOpenLoopCorrectionMap, kOpenLoopCorrectionCells,
                        HandlerOf(&TZefo_v8::OnOpenLoopCorrectionMapReply)),
             WritePacket({kLead, 0x70}, {All(823)}),
             ReadPacket(zefo::request::ReadLambdaVoltageThreshold, 1,
                        HandlerOf(&TZefo_v8::OnLambdaVoltageThresholdReply)),
             WritePacket({kLead, 0x72}, {zefo::layout::Byte(182, 0)}),
             WritePacket(kPressureCorrectionWrite,
                         {All(1216, kPressureCorrectionCells), All(1217, kPressureCorrectionAnchors)}, 500),
             WritePacket({kLead, 0x74}, {LowBit(825)}),
             WritePacket({kLead, 0x75}, {LowBit(1400)}),
             ReadPacket(zefo::request::ReadAvailableCurves, kV8CurveBitmaps,
                        HandlerOf(&TZefo_v8::OnAvailableCurvesReply)),
             WritePacket({kLead, 0x77}, {LowBit(2120)}),
             WritePacket(zefo::request::WriteOpenLoopCorrectionMap, {All(828, kOpenLoopCorrectionCells)}),
             ReadPacket(zefo::request::Request79, 1),
             ReadPacket(zefo::request::ReadOptionFlags, 1, HandlerOf(&TZefo_v8::OnOptionFlagsReply)),
             // Laid out by firmware version once the controller is identified.
             WritePacket(zefo::request::GasInjectionLimitWrite),
             WritePacket({kLead, 0x7C}, {LowBit(2205)}),
         })
        zefo::PutRow(rows, std::move(row));
    return rows;
}

// Generation-8 rows are placed after the base rows of MapsAndStates only; generation 9 appends its
// rows after these.
void TZefo_v8::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v7::ExtendParameterRows(group, rows);
    if (group == zefo::ParameterGroup::MapsAndStates) {
        const std::vector<zefo::ParameterRow>& added = Generation8Rows();
        rows.insert(rows.end(), added.begin(), added.end());
    }
}

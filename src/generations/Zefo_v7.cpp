/*
 * Builds generation 7 on generation 6. CreateParameters switches off the generation-2 map points,
 * registers the petrol and gas 3D maps, and subscribes one success handler per generation-7 read;
 * the handlers are defined in the decoding file. SettingsBlock, PacketRows and ExtendParameterRows
 * append generation-7 items after generation 6's. PacketRows also resizes both live-data replies
 * to 80 bytes and rewrites the adaptation-switch payload. ReadAllSettingsAndWait first empties the
 * controller's collected maps, then does the inherited read.
 */
#include "Zefo_v7.h"

#include "GenerationNumbers.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v7.h"
#include "PacketTable.h"
#include "VZParCodeTable.h"
#include "VZParMapa3D.h"
#include "WireRequests.h"

#include <iterator>

namespace {

using zefo::ParameterKind;
using zefo::RowExtras;
using zefo::Units;
using zefo::layout::All;
using zefo::layout::Flags;

using zefo::request::Request;
using zefo::gen::kLead;

// Used by rows 813 and 1232 and by the payload PacketRows sets for this request.
const Request kAdaptationSwitchRequest{kLead, 0x4D};

using zefo::kYesNo;
// Names for the NamedBit 1512; only key 1 has a name.
const zefo::ValueList kEmergencyStartNames = zefo::NamedKeys({{1, "Par1512_V1"}});

// The lock map is one bit per cell in the settings image and the lock packets. That gives (338 +
// 7) / 8 = 43 bytes, and the last byte holds 2 cells.
constexpr unsigned kLockMapCells = 338;
// One limit per map row; the same 12 as kMapRows, and the length of each run in
// OnAdaptationPressureLimitsReply.
constexpr int kLimitsPerRow = 12;

// A raw byte read as is (step 1, no offset, 0 to 255), with no request of its own.
zefo::ParameterRow PlainByte(unsigned number, const char* name)
{
    return {number, name, ParameterKind::ByteWithOffset, 1, 0, 255};
}

using zefo::YesNo;

// A parameter of 12 bytes, one per map row, each read as a plain 0 to 255 value.
zefo::ParameterRow PerRow(unsigned number, const char* name, Units units = Units::None)
{
    return {number, name, ParameterKind::MultiByteWithOffset, 1, 0, 255, {}, {.count = kLimitsPerRow, .units = units}};
}

const std::vector<zefo::ParameterRow>& Generation7Rows()
{
    // Built once on the first call and shared afterwards. In 1320, raw 10 reads 10 × 0.01 + 1.5 =
    // 1.6 and raw 100 reads 2.5, with raw 0 as the disable code. In 1330, the range 1 to 10 maps
    // to raw 100 down to raw 10. In 1328, raw 19 reads about 14.84, the top of its 0 to 15 range.
    static const std::vector<zefo::ParameterRow> rows = {
        // A trim in percent: raw 128 is 0 %.
        {806, "Par_VLM2_STFT", ParameterKind::ByteWithOffset, 0.7812, -100, 100, {}, {.offset = -99.9936}},
        {807, "Par_VLM2_Odchylka", ParameterKind::ByteWithOffset, 1, -100, 100, {}, {.offset = -128}},
        {808, "Par_VLM2_Odchylka_Poprawna", ParameterKind::NamedBit},
        YesNo(811, "Par_VLM2_WymuszonaPracaNaBenzynie", {}),
        YesNo(813, "Par_VLM2_AsystentAdaptacji_Wlaczony", kAdaptationSwitchRequest, zefo::kInverted),
        YesNo(815, "Par_VLM2_LEDAsystentaAdaptacji_Off", zefo::request::AdaptationLedSwitch),
        {1230, "Par_Mapa_BlokadyAutoAdaptacji", ParameterKind::MultiBitWithOffset, 1, 0, 1, {kLead, 0x5F},
         {.count = kLockMapCells}},
        YesNo(1232, "Par_Mapa_Adaptacja3dWlaczona", kAdaptationSwitchRequest),
        {1320, "Par_Reduktor_CisnienieOprozniania", ParameterKind::ByteWithOffsetOff, 0.01, 1.6, 2.5, {kLead, 0x61},
         {.units = Units::Pressure, .offset = 1.5, .disableCode = 0}},
        PlainByte(1322, "Par_UnUsed00"),
        {1324, "Par_OBD_ProgRpmWlaczeniaAdaptacjiOBD", ParameterKind::ByteWithOffset, 100, 0, 2500, {kLead, 0x62}},
        YesNo(1326, "Par_Silnik_SilnikWankla", {kLead, 0x63}),
        {1328, "Par_Sterownik_MinOdchylkaDoWlaczeniaAdaptacji3d", ParameterKind::ByteWithOffset, 0.78125, 0, 15,
         {kLead, 0x64}},
        // value = 100 / raw.
        {1330, "Par_Reduktor_IntensywnoscOprozniania", ParameterKind::InverseByte, 100, 1, 10, {kLead, 0x65},
         {.units = Units::Pressure, .precision = 0.01}},
        YesNo(1333, "Par_Silnik_ImpulsyZWalkaRozrzadu", {kLead, 0x66}),
        {1334, "Par_Silnik_IloscImpulsowZWalkaNaObrot", ParameterKind::ByteWithOffset, 1, 1, 16, {kLead, 0x67}},
        YesNo(1336, "Par_OBD_OdwrotnaKorekcjaOBD", {kLead, 0x68}),
        YesNo(1340, "Par_Reduktor_TrwaOproznianieCisnieniaGazu", {}),
        PlainByte(1350, "Par_UnUsed01_0"),
        PlainByte(1351, "Par_UnUsed01_1"),
        PlainByte(1352, "Par_UnUsed01_2"),
        PlainByte(1353, "Par_UnUsed01_3"),
        {1355, "Par_Sterownik_MaxNofStartsInAwaria", ParameterKind::ByteWithOffsetOff, 1, 1, 255, {kLead, 0x6A, 0x00},
         {.disableCode = 0}},
        PlainByte(1356, "Par_Sterownik_NofStartsInAwaria"),
        YesNo(1357, "Par_OBD_AdaptationOBDInOpenLoop", {kLead, 0x6C}),
        PerRow(1360, "Par_Mapa_MinCisnienieDlaMapyAutoAdaptacji", Units::Pressure),
        PerRow(1361, "Par_Mapa_MaxCisnienieDlaMapyAutoAdaptacji", Units::Pressure),
        PlainByte(1362, "Par_Mapa_NumerWieszaWMapieDoSpelnieniaWarunkuWypelnienia"),
        PerRow(1380, "Par_Sterownik_MinCisKolMapa"),
        PerRow(1381, "Par_Sterownik_MaxCisKolMapa"),
        {1512, "Par_Bledy_SamochUruchomionyWTrybieAwaryjnym", ParameterKind::NamedBit, 0, 0, 0,
         zefo::request::CurrentErrors, {.values = &kEmergencyStartNames}},
    };
    // Callers receive the static vector and copy its rows into their own list.
    return rows;
}

// The map points of generation 2, which the 3D maps replace.
constexpr unsigned kMapPointParameters[] = {1200, 1201, 1202, 1203};

// The 3D maps: 12 engine-speed rows by 19 manifold-pressure columns, cells of
// 0.1 ms, four cells of each map in every live-data frame.
using zefo::gen::kPetrolMap3D;
using zefo::gen::kGasMap3D;
// Cells of each map carried per live frame, which matches kBlockCells in the decoder.
constexpr int kMapBlockCells = 4;
constexpr int kMapColumns = 19;
constexpr int kMapRows = 12;
// The whole map image as read and written: the map's flag area plus 19 × 12 = 228 cell bytes.
constexpr int kMapImageBytes = TVZPar_template3DMap::FlagAreaBytes + kMapColumns * kMapRows;

} // namespace

TZefo_v7::TZefo_v7(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v6(std::move(port), languageFile)
{
}

void TZefo_v7::CreateParameters()
{
    TZefo_v6::CreateParameters();
    SetGenerationNumber(kGeneration);
    // The generation-2 map points are deactivated in the registry before the 3D maps are
    // registered.
    for (const unsigned number : kMapPointParameters)
        GetRegistry().DeactivateParameter(FindParameter<TVirtualZefoInternalParam>(number), number);
    // Both maps must exist before any live frame is decoded, because DecodeMapBlock dereferences
    // them without a check.
    petrolMap3D_ = MakeMap3D(kPetrolMap3D, "Par_Mapa_Benz3D");
    gasMap3D_ = MakeMap3D(kGasMap3D, "Par_Mapa_Gaz3D");
    // Gas-injector types.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(112, {{21, 21.0, "REG-RAIL-SL (Fast REG)"},
                                                                 {22, 22.0, "HANA 2000/2001 RED"}});
    // Gas-temperature sensor kinds.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(162, {{10, 10.0, "REG RAIL SL"}});
    // Runs last, after the maps and codes are in place.
    SubscribeReplyHandlers();
}

std::shared_ptr<TVZPar_template3DMap> TZefo_v7::MakeMap3D(unsigned number, const char* name)
{
    // The map holds 4 cells per block on a 19 × 12 grid. A 0.1 step over 0 to 25.5 covers raw 0 to
    // 255, and the axes start at 10 and 500 with steps of 5 and 500.
    auto map = Register(std::make_shared<TVZPar_template3DMap>(kMapBlockCells, kMapColumns, kMapRows), number, name);
    map->SetValueOffset(0.0);
    map->SetValueStep(0.1);
    map->SetXStart(10.0);
    map->SetXStep(5.0);
    map->SetYStart(500.0);
    map->SetYStep(500.0);
    map->SetValueRange(0.0, 25.5);
    return map;
}

void TZefo_v7::SubscribeReplyHandlers()
{
    // Pairs each generation-7 read with the member called when that packet succeeds.
    const std::pair<Request, void (TZefo_v7::*)()> handlers[] = {
        {zefo::request::ReadPetrolMap3D, &TZefo_v7::OnPetrolMap3DReply},
        {zefo::request::ReadGasMap3D, &TZefo_v7::OnGasMap3DReply},
        {zefo::request::ReadRpmCorrectionMap, &TZefo_v7::OnRpmCorrectionMapReply},
        {zefo::request::ReadAdaptationLocks, &TZefo_v7::OnAdaptationLocksReply},
        {zefo::request::ReadAdaptationLimits, &TZefo_v7::OnAdaptationPressureLimitsReply},
        {zefo::request::ReadEmergencyStarts, &TZefo_v7::OnEmergencyStartCountReply},
        {zefo::request::ReadLedThresholds, &TZefo_v7::OnLedThresholdsReply},
    };
    for (const auto& [request, handler] : handlers)
        Packet(request).SuccessEvent.Add(this, handler);
}

zefo::layout::Items TZefo_v7::SettingsBlock() const
{
    using zefo::layout::Each;
    zefo::layout::Items items = TZefo_v6::SettingsBlock();
    // Image order: the 43-byte lock map; one flags byte with bit 7 at 0 and 815 down to 1232 in
    // bits 6 to 0; eleven single bytes; then two 12-byte limit runs. That is 43 + 1 + 11 + 24 = 79
    // bytes after generation 6's items.
    const zefo::layout::Items added = zefo::layout::Join({
        {All(1230, (kLockMapCells + 7) / 8)},
        {Flags({0, 815, 813, 1357, 1336, 1333, 1326, 1232})},
        Each({1322, 1320, 1324, 1328, 1330, 1334, 1350, 1351, 1352, 1353, 1355}),
        {All(1380, kLimitsPerRow), All(1381, kLimitsPerRow)},
    });
    // The new items follow every generation-6 item.
    items.insert(items.end(), added.begin(), added.end());
    return items;
}

zefo::PacketRows TZefo_v7::PacketRows() const
{
    using zefo::ReadPacket;
    using zefo::WritePacket;
    zefo::PacketRows rows = TZefo_v6::PacketRows();
    // Both live-data packets, the second queue's and the main queue's.
    for (zefo::PacketRow& row : rows) {
        // Every row with the live-data request is resized, not only the first one found.
        if (row.request == zefo::request::LiveData)
            row.replyLength = static_cast<std::int32_t>(kLiveDataSize);
    }
    // Replaces the inherited payload of the 0x4D write: 813 in bit 2, 1232 in bit 1 and 720 in bit
    // 0.
    zefo::RowOf(rows, kAdaptationSwitchRequest).payload = {Flags({0, 0, 0, 0, 0, 813, 1232, 720})};

    // 25 reply bytes: 12 for 1360, 12 for 1361 and 1 for 1362, the layout
    // OnAdaptationPressureLimitsReply decodes.
    zefo::PacketRow limits = ReadPacket(zefo::request::ReadAdaptationLimits, 25);
    limits.timeoutPause = 200;
    limits.sendLimit = 4;
    // A single flags byte with the given parameter in bit 0 and bits 7 to 1 as 0.
    const auto lowBit = [](unsigned number) { return zefo::layout::Items{Flags({0, 0, 0, 0, 0, 0, 0, number})}; };
    // Map reads and writes move the whole image. The RPM correction map reply is 338 bytes, one
    // per cell, and the lock packets carry the 43-byte bit map.
    for (zefo::PacketRow& row : zefo::PacketRows{
             ReadPacket(zefo::request::ReadPetrolMap3D, kMapImageBytes),
             ReadPacket(zefo::request::ReadGasMap3D, kMapImageBytes),
             WritePacket(zefo::request::WritePetrolMap3D, {All(kPetrolMap3D, kMapImageBytes)}),
             WritePacket(zefo::request::WriteGasMap3D, {All(kGasMap3D, kMapImageBytes)}),
             ReadPacket(zefo::request::ReadRpmCorrectionMap, kLockMapCells),
             ReadPacket(zefo::request::ReadAdaptationLocks, (kLockMapCells + 7) / 8),
             WritePacket({kLead, 0x5F}, {All(1230, (kLockMapCells + 7) / 8)}),
             WritePacket({kLead, 0x61}, {All(1320)}),
             WritePacket({kLead, 0x62}, {All(1324)}),
             WritePacket({kLead, 0x63}, lowBit(1326)),
             WritePacket({kLead, 0x64}, {All(1328)}),
             WritePacket({kLead, 0x65}, {All(1330)}),
             WritePacket({kLead, 0x66}, lowBit(1333)),
             WritePacket({kLead, 0x67}, {All(1334)}),
             WritePacket({kLead, 0x68}, lowBit(1336)),
             limits,
             WritePacket({kLead, 0x6A, 0x00}, {All(1355)}),
             WritePacket(zefo::request::ResetEmergencyStarts, {All(1355)}),
             ReadPacket(zefo::request::ReadEmergencyStarts, 1),
             WritePacket({kLead, 0x6C}, lowBit(1357)),
             WritePacket(zefo::request::AdaptationLedSwitch, lowBit(815)),
             ReadPacket(zefo::request::ReadLedThresholds, 5),
         })
        zefo::PutRow(rows, std::move(row));
    return rows;
}

void TZefo_v7::ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const
{
    TZefo_v6::ExtendParameterRows(group, rows);
    // Only MapsAndStates gains rows; other groups keep generation 6's.
    if (group == zefo::ParameterGroup::MapsAndStates) {
        const std::vector<zefo::ParameterRow>& added = Generation7Rows();
        rows.insert(rows.end(), added.begin(), added.end());
    }
}

void TZefo_v7::Initialize(zefo::DefinitionFactory* recogniser)
{
    // Only sets the generation-7 controller when none is set, and then runs generation 6's
    // initialization.
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v7>());
    TZefo_v6::Initialize(recogniser);
}

std::unique_ptr<TKontrolerZefo_v2> TZefo_v7::MakeKontroler() { return std::make_unique<TKontrolerZefo_v7>(); }

bool TZefo_v7::ReadAllSettingsAndWait()
{
    const TKontrolerZefo_v2* const kontroler = GetKontrolerZefo();
    // A null controller counts as not a recognition instance, so the maps are cleared then too.
    // Nothing is sent while the port is closed.
    if (IsPortOpen() && !(kontroler && kontroler->IsRecognitionInstance())) {
        Packet(zefo::request::ClearPetrolMap).Send();
        Packet(zefo::request::ClearGasMap).Send();
    }
    // The settings read itself is unchanged from generation 6.
    return TZefo_v6::ReadAllSettingsAndWait();
}

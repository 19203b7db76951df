/*
 * The MapsAndStates group is built from one row table: map-point sets and their approximation
 * bits, the two map-clearing commands, the RPM and temperature correction maps, engine and valve
 * state bits, the current-error bits and two program-side auto-calibration multipliers.
 * CreateMapAndStateParameters runs CreateGroup on the table. It then takes the typed handle of
 * 1310 from the result into par1310_, so that member is only usable after this call. The
 * correction maps feed the packet set: 1210 alone fills WriteRpmCorrectionMap, and 1211 then 1215
 * share 0xF0 0x3F.
 */
#include "Zefo_v2.h"

#include "VZParRemoteBit.h"
#include "WireRequests.h"

// Maps, states, current errors and auto-calibration multipliers (1200 to 1571).

namespace {

using zefo::ParameterKind;

using zefo::kInverted;
using zefo::request::CurrentErrors;

// The counts of the correction maps must equal the raw byte counts the payloads expect: All(1210,
// 338), All(1211, 26) and All(1215, 5). Bind throws if they differ. With step 1 and offset -128,
// raw 0 of 1211 reads -128, raw 128 reads 0 and raw 228 reads its maximum of 100. 1215 uses the
// same offset but allows down to -128. 1300 and 1310 are both RemoteBit, but only 1310 names a
// request. It sits in the first flag byte of 0xF0 0x03 next to 172. Error numbers jump from 1511
// to 1521. Only 1500 and 1506 carry a help key. The per-injector errors 1521 to 1528 have no name
// key.
const zefo::ParameterRow kMapAndStateRows[] = {
    // No., name, kind, step, minimum, maximum, request, extras.
    // Map points: X step in the step column, five points.
    {1200, "Par_Mapa_MapaBenzyny_Aktualizacja", ParameterKind::MapPoints, 1.0, 0, 0, {},
     {.count = 5, .yStep = 0.1}},
    {1201, "Par_Mapa_MapaBenzyny_MoznaAproksymowac", ParameterKind::Bit, 0, 0, 0, {}},
    {1202, "Par_Mapa_MapaGazu_Aktualizacja", ParameterKind::MapPoints, 1.0, 0, 0, {}, {.count = 5, .yStep = 0.1}},
    {1203, "Par_Mapa_MapaGazu_MoznaAproksymowac", ParameterKind::Bit, 0, 0, 0, {}},
    {1204, "Par_Mapa_MapaBenzyny_CmdKasuj", ParameterKind::Command, 0, 0, 0, zefo::request::ClearPetrolMap},
    {1205, "Par_Mapa_MapaGazu_CmdKasuj", ParameterKind::Command, 0, 0, 0, zefo::request::ClearGasMap},
    // The offset of 1210 is -99.955: raw 128 reads 0.045.
    {1210, "Par_MapaKorekcjiOdObrotow", ParameterKind::MultiByteWithOffset, 0.78125, -100, 100,
     zefo::request::WriteRpmCorrectionMap, {.count = 338, .offset = -99.955}},
    {1211, "Par_MapaKorekcjiOdTemperatury", ParameterKind::MultiByteWithOffset, 1, -100, 100, {0xF0, 0x3F},
     {.count = 26, .offset = -128}},
    {1215, "Par_MapaKorekcjiOdTemperatury_PunktyZaczepienia", ParameterKind::MultiByteWithOffset, 1, -128, 100,
     {0xF0, 0x3F}, {.count = 5, .offset = -128}},
    {1300, "Par_Stacyjka_Przekrecona", ParameterKind::RemoteBit, 0, 0, 0, {}},
    {1301, "Par_Silnik_Pracuje", ParameterKind::Bit, 0, 0, 0, {}},
    {1310, "Par_ZaworLPG_Otwarty", ParameterKind::RemoteBit, 0, 0, 0, {0xF0, 0x03}},
    {1311, "Par_Bledy_BladSterownika", ParameterKind::Bit, 0, 0, 0, {}},
    {1312, "Par_ZaworLPG_PracaAutomatyczna", ParameterKind::Bit, 0, 0, 0, {}},
    // A current error is present while its bit is clear. Writing any of them
    // sends the clearing request, which carries no error bits.
    {1500, "Par_Bledy_BladWtryskiwacza", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1500_V1", .helpKey = "HelpForError_0_17"}},
    {1501, "Par_Bledy_BladCzasuWtryskuGazu", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1501_V1"}},
    {1502, "Par_Bledy_BladNapiecia", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1502_V1"}},
    {1503, "Par_Bledy_BladPrzekroczoneMaxCisnienie", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1503_V1"}},
    {1504, "Par_Bledy_BladPonizejMinCisnienia", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1504_V1"}},
    {1505, "Par_Bledy_BladNapiecieStacyjki", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1505_V1"}},
    {1506, "Par_Bledy_BladBrakSygnaluWtrBenz", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1506_V1", .helpKey = "HelpForError_6"}},
    {1507, "Par_Bledy_BladBrakSterowaniaSterSamoch", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1507_V1"}},
    {1508, "Par_Bledy_BladBrakDanych", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1508_V1"}},
    {1509, "Par_Bledy_BladNapiecieZasilaniaZaNiskieDoGazu", ParameterKind::CurrentError, 0, 0, 0,
     CurrentErrors, {.flags = kInverted, .nameKey = "Par1509_V1"}},
    {1510, "Par_Bledy_BladCzasow", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1510_V1"}},
    {1511, "Par_Bledy_BladBrakPrzegladu", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted, .nameKey = "Par1511_V1"}},
    {1521, "Par_Bledy_BladWtryskiwacza1", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1522, "Par_Bledy_BladWtryskiwacza2", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1523, "Par_Bledy_BladWtryskiwacza3", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1524, "Par_Bledy_BladWtryskiwacza4", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1525, "Par_Bledy_BladWtryskiwacza5", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1526, "Par_Bledy_BladWtryskiwacza6", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1527, "Par_Bledy_BladWtryskiwacza7", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    {1528, "Par_Bledy_BladWtryskiwacza8", ParameterKind::CurrentError, 0, 0, 0, CurrentErrors,
     {.flags = kInverted}},
    // Program-only values: no packet, so setting them commits at once.
    {1570, "Par_MnoznikPoczatkowyAutoKalibracjiDla_LPG", ParameterKind::Byte, 0.1, 0, 25.5, {},
     {.initialValue = 0.9}},
    {1571, "Par_MnoznikPoczatkowyAutoKalibracjiDla_CNG", ParameterKind::Byte, 0.1, 0, 25.5, {},
     {.initialValue = 0.9}},
};

} // namespace

// Must run before anything reads par1310_.
void TZefo_v2::CreateMapAndStateParameters()
{
    const zefo::TableObjects made = CreateGroup(zefo::ParameterGroup::MapsAndStates, kMapAndStateRows);
    // Get is asked for the remote-bit template type, so the row of 1310 has to stay a RemoteBit
    // kind. Only this object of the group is kept as a typed member.
    par1310_ = made.Get<TVZPar_template1BitParamWithRemoteSetValue>(1310);
}

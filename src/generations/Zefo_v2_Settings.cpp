/*
 * The Settings group is built from value lists for its coded parameters and one row table from 101
 * to 226, passed to CreateGroup. In the Coded lists each entry holds a raw code, the value shown
 * and a translation key or literal text; in kListA, code 6 shows 8. NamedKeys lists pair a code
 * with a key only, and Codes pairs code and value without text. CreateSettingsParameters keeps the
 * typed objects of 161, 162 and 164 after the group is built, so those members are valid only
 * after it runs.
 */
#include "Zefo_v2.h"

#include "VZParCodeTable.h"
#include "WireRequests.h"

// Settings parameters and calibration commands (101 to 226).

namespace {

using zefo::ParameterKind;
using zefo::Units;

// Cylinders per ignition coil.
const zefo::ValueList kListA = zefo::CodedKeys({
    {0, 1, "Par101_V1"},
    {1, 2, "Par101_V2"},
    {2, 3, "Par101_V3"},
    {3, 4, "Par101_V4"},
    {4, 5, "Par101_V5"},
    {5, 6, "Par101_V6"},
    {6, 8, "Par101_V8"},
});
// Number of cylinders.
const zefo::ValueList kListB = zefo::CodedKeys({
    {0, 1, "Par102_V1"},
    {1, 2, "Par102_V2"},
    {2, 3, "Par102_V3"},
    {3, 4, "Par102_V4"},
});
// Gas injector types.
const zefo::ValueList kListC = zefo::CodedLiterals({
    {0, 0, "> 15 [Ohm]"},
    {1, 1, "MATRIX"},
    {2, 2, "KOLTEC"},
    {3, 3, "VALTEK TYPE 30/ RAIL IG 1/ QM TOVA 01 (3 Ohm)"},
    {4, 4, "REG"},
    {5, 5, "ZAVOLI"},
    {6, 6, "BRC"},
    {7, 7, "KEIHIN"},
    {8, 8, "VALTEK TYPE 30/ RAIL IG 1/ QM TOVA 01 (1 Ohm)"},
    {9, 9, "VALTEK TYPE 30/ RAIL IG 1/ QM TOVA 01 (2 Ohm)"},
    {10, 10, "PlaniJet"},
    {11, 11, "MagicJet"},
});
// Lambda probe types.
const zefo::ValueList kListD = zefo::CodedKeys({
    {0, 0, "Par120_V1"},
    {1, 1, "Par120_V2"},
    {2, 2, "Par120_V3"},
});
// Gas level sensor types.
const zefo::ValueList kListE = zefo::CodedKeys({
    {0, 0, "Par160_V1"},
    {1, 1, "Par160_V2"},
    {2, 2, "Par160_V3"},
    {3, 3, "Par160_V4"},
});
// Temperature sensor types; the language set-up renames value 1.
const zefo::ValueList kListF = zefo::CodedLiterals({
    {0, 0, "CT-10K"},
    {1, 1, "???"},
    {2, 2, "CT-1K7"},
    {3, 3, "CT-4K5"},
    {4, 4, "CT-LM-5K"},
    {5, 5, "CT-LE-4K7"},
    {6, 6, "ZAVOLI ZETA"},
    {7, 7, "KOLTEC"},
});
// Pressure sensor types.
const zefo::ValueList kListG = zefo::CodedLiterals({{4, 4, "PS-01 / PS-02"}});
// The two keys for 170, a one-bit code written alone by 0xF0 0x3D.
const zefo::ValueList kListH = zefo::CodedKeys({{0, 0, "Par170_V1"}, {1, 1, "Par170_V2"}});
// Strength of the RPM signal in volts.
const zefo::ValueList kListI = zefo::CodedLiterals({{0, 0, "5"}, {1, 1, "12"}});
// The entries run code 1 then code 0. List order, not code order, decides which entry comes first.
const zefo::ValueList kListJ = zefo::NamedKeys({{1, "Par173_V1"}, {0, "Par173_V2"}});
// Shared by 177, 220 and 224.
const zefo::ValueList kListK = zefo::NamedKeys({{0, "ParCustom2_No"}, {1, "ParCustom3_Yes"}});
// Also the code table of the heater-working flag.
const zefo::ValueList kListL = zefo::Codes({{0, 0}, {1, 1}});
// Injector control modes: the application-side controller fills the codes.
const zefo::ValueList kListM = zefo::NamedKeys({{0, "Par223_V1"}, {1, "Par223_V2"}, {2, "Par223_V3"}});

const zefo::ParameterRow kSettingsRows[] = {
    // No., name, kind, step, minimum, maximum, request, extras.
    {101, "Par_Silnik_IloscCylindrowNaCewke", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x0A}, {.values = &kListA}},
    // A code missing from the list shows 4 cylinders but is not written back:
    // a controller set up for an engine the list does not know keeps its
    // setting until the user picks one.
    {102, "Par_Silnik_IloscCylindrow", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x1B},
     {.values = &kListB, .defaultValue = 4.0}},
    {103, "Par_ZaworLPG_ProgObrotowPrzelaczeniaNaGaz", ParameterKind::HundredsUnits, 1, 0, 7000, {0xF0, 0x40},
     {.highWeight = 100}},
    {104, "Par_ZaworLPG_MaxObrotyLPG", ParameterKind::HundredsUnits, 1, 0, 20000, {0xF0, 0x41}, {.highWeight = 100}},
    {105, "Par_ZaworLPG_ProgTemperaturyReduktora", ParameterKind::SignedByte, 1, 15, 100, {0xF0, 0x0F},
     {.units = Units::Temperature}},
    {106, "Par_Kalibracja_CisnienieRobocze", ParameterKind::Byte, 0.01, 0, 2.55, {0xF0, 0x2B},
     {.units = Units::Pressure}},
    {107, "Par_ZaworLPG_MinimalneCisnienie", ParameterKind::Byte, 0.01, 0.3, 2.55, {0xF0, 0x1E},
     {.units = Units::Pressure}},
    {108, "Par_ZaworLPG_CzasWylPrzyBledzieCisnienia", ParameterKind::Byte, 10, 0, 1500, {0xF0, 0x1F}},
    {109, "Par_ZaworLPG_CzasPrzelaczeniaNaGazPoUruchom", ParameterKind::TwoByte, 0.5, 2, 1000, {0xF0, 0x22}},
    {110, "Par_Wtrysk_CzasPomiedzyPrzelaczeniemKolejnegoWtr", ParameterKind::Byte, 10, 0, 2550, {0xF0, 0x23}},
    {111, "Par_Wtrysk_CzasOtwarciaOrazZamknieciaWtr", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x24}},
    {112, "Par_Wtrysk_RodzajWtr", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x0E}, {.values = &kListC}},
    {115, "Par_Wtrysk_CzasDoWylaczeniaKolejWtrGazPrzyBledzieCisnienia", ParameterKind::Byte, 10, 0, 2550,
     {0xF0, 0x2F}},
    {116, "Par_Wtrysk_CzasRozpoczeciaOgraniczenia", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x30}},
    {117, "Par_ZaworLPG_MinObrotyLPG", ParameterKind::HundredsUnits, 1, 0, 20000, {0xF0, 0x42}, {.highWeight = 100}},
    {118, "Par_ZaworLPG_MinTemperaturaGazu", ParameterKind::SignedByte, 1, -30, 100, {0xF0, 0x37},
     {.units = Units::Temperature}},
    {119, "Par_Wtrysk_WypelnienieOgraniczeniaWtr", ParameterKind::Byte, 0.392, 0, 100, {0xF0, 0x38}},
    {120, "Par_Sonda_LambdaRodzaj", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x39}, {.values = &kListD}},
    {121, "Par_Silnik_ProgDetekcjiObrotow", ParameterKind::Byte, 0.058823, 0, 15, {0xF0, 0x3A}},
    {150, "Par_Centralka_ProgLED1", ParameterKind::Byte, 0.02, 0, 5.1, {0xF0, 0x0D}},
    {151, "Par_Centralka_ProgLED2", ParameterKind::Byte, 0.02, 0, 5.1, {0xF0, 0x0D}},
    {152, "Par_Centralka_ProgLED3", ParameterKind::Byte, 0.02, 0, 5.1, {0xF0, 0x0D}},
    {153, "Par_Centralka_ProgLED4", ParameterKind::Byte, 0.02, 0, 5.1, {0xF0, 0x0D}},
    // No default for the sensor kinds: the first entry would otherwise become
    // the default, shown for a code missing from the list and, with the write
    // flag, written to the controller. The gas level kind shows -1.0 for such
    // a code; the others keep the value they showed last.
    {160, "Par_CzujnikPoziomuGazu_Rodzaj", ParameterKind::GasLevelSensorKind, 0, 0, 0, {0xF0, 0x0D},
     {.count = 8, .values = &kListE, .defaultValue = -1.0}},
    {161, "Par_CzujnikTempReduktora_Rodzaj", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x13},
     {.values = &kListF, .flags = zefo::kWriteDefaultOnUnknown | zefo::kNoDefault}},
    {162, "Par_CzujnikTempGazu_Rodzaj", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x18},
     {.values = &kListF, .flags = zefo::kWriteDefaultOnUnknown | zefo::kNoDefault}},
    {163, "Par_CzujnikCisnienia_RodzajCzujnikaGazu", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x12},
     {.values = &kListG, .flags = zefo::kWriteDefaultOnUnknown | zefo::kInactiveAtStart | zefo::kNoDefault}},
    {164, "Par_CzujnikCisnienia_RodzajCzujnikaKolektora", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x27},
     {.values = &kListG, .flags = zefo::kWriteDefaultOnUnknown | zefo::kInactiveAtStart | zefo::kNoDefault}},
    {170, "Par_Wtrysk_WtrBenzTypuRenix", ParameterKind::BitCode, 0, 0, 0, {0xF0, 0x3D},
     {.count = 1, .values = &kListH}},
    {171, "Par_Silnik_SilnySygnalObrotow", ParameterKind::BitCode, 0, 0, 0, {0xF0, 0x17},
     {.count = 1, .values = &kListI}},
    {172, "Par_Wtrysk_PrzelaczanieSynchroniczne", ParameterKind::Bit, 0, 0, 0, {0xF0, 0x03}},
    {173, "Par_Silnik_SilnikTurbo", ParameterKind::NamedBit, 0, 0, 0, {0xF0, 0x21}, {.values = &kListJ}},
    {174, "Par_Kalibracja_SterownikSkalibrowany", ParameterKind::Bit, 0, 0, 0, {}},
    {175, "Par_Bledy_SygnalCiagly", ParameterKind::Bit, 0, 0, 0, {0xF0, 0x28}},
    {176, "Par_Mapa_BlokujMape", ParameterKind::Bit, 0, 0, 0, {0xF0, 0x29},
     {.flags = zefo::kInactiveAtStart, .forcedValue = 0}},
    {177, "Par_Wtrysk_WtrBenzSterPlusem", ParameterKind::NamedBit, 0, 0, 0, {0xF0, 0x2D}, {.values = &kListK}},
    {180, "Par_Kalibracja_CzasWtrysku", ParameterKind::Byte, 0.1, 0, 25.5, {}},
    {181, "Par_Kalibracja_Mnoznik", ParameterKind::Byte, 0.01, 0, 2.55, {}},
    {182, "Par_Kalibracja_TemperaturaGazu", ParameterKind::SignedByte, 1, -128, 127, {},
     {.units = Units::Temperature}},
    {183, "Par_Kalibracja_HisterezaCzasuWtrysku", ParameterKind::Byte, 0.1, 0.1, 25.5, {}},
    {185, "Par_Kalibracja_CmdStartKalibracji", ParameterKind::Command, 0, 0, 0, zefo::request::CalibrationStart},
    {187, "Par_Kalibracja_CmdPrzerwanieKalibracji", ParameterKind::Command, 0, 0, 0, zefo::request::CalibrationAbort},
    {189, "Par_Kalibracja_CmdKoniecKalibracji", ParameterKind::Command, 0, 0, 0, zefo::request::CalibrationWrite},
    {220, "Par_ZaworLPG_WylaczPrzyPierwszymBledCis", ParameterKind::NamedBit, 0, 0, 0, {0xF0, 0x2E},
     {.values = &kListK}},
    {221, "Par_Butla_PaliwoCNG", ParameterKind::Bit, 0, 0, 0, {0xF0, 0x33}},
    {222, "Par_Wtrysk_OgrPraduWtryskiwacza", ParameterKind::BitCode, 0, 0, 0, {}, {.count = 1, .values = &kListL}},
    {223, "Par_Wtrysk_RodzajSterowania", ParameterKind::ByteCode, 0, 0, 0, {0xF0, 0x43}, {.values = &kListM}},
    {224, "Par_Wtrysk_PodgrzewaczWtrGazowych_Wlaczony", ParameterKind::BitCode, 0, 0, 0, {0xF0, 0x45},
     {.count = 1, .values = &kListK}},
    {225, "Par_Wtrysk_PodgrzewaczWtrGazowych_Pracuje", ParameterKind::BitCodeWithoutNames, 0, 0, 0, {},
     {.count = 1, .values = &kListL}},
    {226, "Par_Wtrysk_PodgrzewaczWtrGazowych_CzasPodgrzewania", ParameterKind::Byte, 0.1, 0, 25.5, {0xF0, 0x44}},
};

} // namespace

void TZefo_v2::CreateSettingsParameters()
{
    // The result is kept only long enough to fetch the typed handles below.
    const zefo::TableObjects made = CreateGroup(zefo::ParameterGroup::Settings, kSettingsRows);
    // Get is asked for the one-byte custom-string template, so 161, 162 and 164 must stay ByteCode
    // rows. 163 has the same kind but is not kept.
    par161_ = made.Get<TVZPar_template1ByteCustomStringParam>(161);
    par162_ = made.Get<TVZPar_template1ByteCustomStringParam>(162);
    par164_ = made.Get<TVZPar_template1ByteCustomStringParam>(164);
}

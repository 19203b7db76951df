/*
 * Generation-2 live values are set down as one row table and handed to CreateGroup, which makes
 * the parameter objects of the LiveValues group. Rows 1061 to 1068 and 1091 name a request. The
 * other rows leave it empty. The packet set binds 1061 to 1068 into the second flag byte of the
 * 0xF0 0x03 write, with 172 and 1310 in its first, and 1091 as the low bit of 0xF0 0x31.
 */
#include "Zefo_v2.h"

// Live values (1001 to 1111). Only the gas-injector activity bits and the
// fast-reading switch are written to the controller; the others have no
// packet, so a local write stays in the program.

namespace {

using zefo::ParameterKind;
using zefo::Units;

// Each number appears once, and the numbers leave gaps, such as 1009 and 1011 to 1020. The step
// scales the raw value. For 1090, raw 255 times 0.02 gives 5.1, its maximum. For 1030 with
// highWeight 100, raw byte 1 = 32 and raw byte 0 = 45 read as 32 * 100 + 45 = 3245, and byte 1 =
// 255 gives the 25500 maximum. The TwoByte pressures 1050 and 1051 step by 0.01 up to 99.99.
const zefo::ParameterRow kLiveValueRows[] = {
    // No., name, kind, step, minimum, maximum, request, extras.
    {1001, "Par_Wtrysk_CzasWtrBenz1", ParameterKind::TwoByte, 0.1, 0, 99},
    {1002, "Par_Wtrysk_CzasWtrBenz2", ParameterKind::TwoByte, 0.1, 0, 99},
    {1003, "Par_Wtrysk_CzasWtrBenz3", ParameterKind::TwoByte, 0.1, 0, 99},
    {1004, "Par_Wtrysk_CzasWtrBenz4", ParameterKind::TwoByte, 0.1, 0, 99},
    {1005, "Par_Wtrysk_CzasWtrBenz5", ParameterKind::TwoByte, 0.1, 0, 99},
    {1006, "Par_Wtrysk_CzasWtrBenz6", ParameterKind::TwoByte, 0.1, 0, 99},
    {1007, "Par_Wtrysk_CzasWtrBenz7", ParameterKind::TwoByte, 0.1, 0, 99},
    {1008, "Par_Wtrysk_CzasWtrBenz8", ParameterKind::TwoByte, 0.1, 0, 99},
    {1010, "Par_Wtrysk_CzasWtrBenzOgolny", ParameterKind::TwoByte, 0.1, 0, 99},
    {1021, "Par_Wtrysk_CzasWtrGazu1", ParameterKind::TwoByte, 0.1, 0, 99},
    {1022, "Par_Wtrysk_CzasWtrGazu2", ParameterKind::TwoByte, 0.1, 0, 99},
    {1023, "Par_Wtrysk_CzasWtrGazu3", ParameterKind::TwoByte, 0.1, 0, 99},
    {1024, "Par_Wtrysk_CzasWtrGazu4", ParameterKind::TwoByte, 0.1, 0, 99},
    {1025, "Par_Wtrysk_CzasWtrGazu5", ParameterKind::TwoByte, 0.1, 0, 99},
    {1026, "Par_Wtrysk_CzasWtrGazu6", ParameterKind::TwoByte, 0.1, 0, 99},
    {1027, "Par_Wtrysk_CzasWtrGazu7", ParameterKind::TwoByte, 0.1, 0, 99},
    {1028, "Par_Wtrysk_CzasWtrGazu8", ParameterKind::TwoByte, 0.1, 0, 99},
    // Raw byte 1 counts hundreds, raw byte 0 the rest (not held to 99).
    {1030, "Par_Silnik_Obroty", ParameterKind::HundredsUnits, 1, 0, 25500, {}, {.highWeight = 100}},
    {1040, "Par_Sonda_Lambda1Napiecie", ParameterKind::Byte, 0.0196, 0, 10},
    {1041, "Par_Sonda_Lambda2Napiecie", ParameterKind::Byte, 0.0196, 0, 10},
    {1050, "Par_CzujnikCisnienia_CisnienieGazu", ParameterKind::TwoByte, 0.01, 0, 99.99, {},
     {.units = Units::Pressure}},
    {1051, "Par_CzujnikCisnienia_CisnienieWKolektorze", ParameterKind::TwoByte, 0.01, 0, 99.99, {},
     {.units = Units::Pressure}},
    {1061, "Par_Wtrysk_AktywnoscWtrGazowego1", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1062, "Par_Wtrysk_AktywnoscWtrGazowego2", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1063, "Par_Wtrysk_AktywnoscWtrGazowego3", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1064, "Par_Wtrysk_AktywnoscWtrGazowego4", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1065, "Par_Wtrysk_AktywnoscWtrGazowego5", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1066, "Par_Wtrysk_AktywnoscWtrGazowego6", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1067, "Par_Wtrysk_AktywnoscWtrGazowego7", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1068, "Par_Wtrysk_AktywnoscWtrGazowego8", ParameterKind::InjectorActivity, 0, 0, 0, {0xF0, 0x03}},
    {1070, "Par_Kalibracja_MnoznikAktualny", ParameterKind::Byte, 0.01, 0, 25.5},
    {1080, "Par_Sterownik_NapiecieZasilania", ParameterKind::Byte, 0.065, 0, 16},
    {1090, "Par_CzujnikPoziomuGazu_Napiecie", ParameterKind::Byte, 0.02, 0, 5.1},
    {1091, "Par_CzujnikPoziomuGazu_SzybkiOdczyt", ParameterKind::Bit, 0, 0, 0, {0xF0, 0x31}},
    {1100, "Par_Centralka_PrzedzialLEDPoziomuPaliwa", ParameterKind::Byte, 1, 0, 4},
    {1110, "Par_CzujnikTempReduktora_Wartosc", ParameterKind::SignedByte, 1, -128, 127, {},
     {.units = Units::Temperature}},
    {1111, "Par_CzujnikTempGazu_Wartosc", ParameterKind::SignedByte, 1, -128, 127, {},
     {.units = Units::Temperature}},
};

} // namespace

// The TableObjects result is dropped, because no live value is kept as a typed member.
void TZefo_v2::CreateLiveValueParameters() { CreateGroup(zefo::ParameterGroup::LiveValues, kLiveValueRows); }

/*
 * Lists the generation-4 parameter rows, which ExtendParameterRows appends to the maps-and-states
 * group, and the codes that CreateParameters adds to enumerations 160 and 112. Each row gives
 * number, name, kind, step, minimum, maximum, request and extras. Settings carry 0xF0 plus their
 * write command as the request, while read values carry none. Helpers build the repeated trim and
 * flag rows.
 */
#include "Zefo_v4.h"

#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"

// The parameters generation 4 adds (OBD live values and link states,
// enleanment, filter and adaptation settings, the address tables and the OBD
// correction maps, the controller's own fuel trims, the bank of each gas
// injector and the adapter's identity) and the codes it adds to generation
// 3's lists.

namespace {

using zefo::ParameterKind;
using zefo::Units;

using zefo::kYesNo;
// A single code, 0, which is also where 2100 starts.
const zefo::ValueList kAdapterKinds = zefo::CodedLiterals({{0, 0, "ZEFO-OBD Adapter"}});

// A fuel trim in percent: raw 128 is 0 %.
constexpr double kTrimStep = 0.7812;
// 128 × 0.7812 = 99.9936, so this offset puts raw 128 at 0 % and raw 0 at about -100 %.
constexpr double kTrimOffset = -99.9936;
const zefo::RowExtras kTrim{.offset = kTrimOffset};
// An enleanment in percent: raw 0 is 100 %.
const zefo::RowExtras kEnleanment{.offset = 100.0};
// The step falls from 100, so raw 128 gives 100 − 99.9936, which is about 0 %.
constexpr double kEnleanmentStep = -0.7812;

// Named bits 715, 720 and 725 take their names from the shared yes/no list.
const zefo::RowExtras kNamedYesNo{.values = &kYesNo};
// Gives pressure units to the pressure-axis bytes 745 to 747.
const zefo::RowExtras kPressureAxis{.units = Units::Pressure};

zefo::ParameterRow Trim(unsigned number, const char* name)
{
    // Every trim shares this step, offset and range of -100 to 100, with no request.
    return {number, name, ParameterKind::ByteWithOffset, kTrimStep, -100, 100, {}, kTrim};
}

zefo::ParameterRow Flag(unsigned number, const char* name, std::vector<std::uint8_t> request = {})
{
    // A plain bit with no step or range; the request is empty unless one is given.
    return {number, name, ParameterKind::Bit, 0, 0, 0, std::move(request)};
}

} // namespace

// Count 7 of 651 matches the seven fault-count bits read from byte 70. Counts 256 and 61 of 705
// and 706 match their write payloads. Banks 750 and 751 start at 240 values until
// DecodeObdCorrectionMap sets the count from a block. OnObdAdapterReply writes 2110 to 2112.
const std::vector<zefo::ParameterRow>& TZefo_v4::Generation4Rows()
{
    // Built once, and appended in this order. The axis bytes 740 to 742 have step 100: raw lowest
    // 10, highest 60 and step 5 give 11 RPM points shown from 1000 to 6000 in steps of 500. Flags
    // 2011 to 2018 share the write 0xF0 0x51, the one packet that carries all eight.
    static const std::vector<zefo::ParameterRow> rows = {
        // No. Name                         Kind                        Step     Min   Max    Request  Extras
        Flag(650, "Par_OBD_NTC_MILStatus"),
        {651, "Par_OBD_NTC_IloscBledow", ParameterKind::BitCount, 1, 0, 128, {}, {.count = 7}},
        Trim(653, "Par_OBD_SFTB1"),
        Trim(654, "Par_OBD_LFTB1"),
        {655, "Par_OBD_Obroty", ParameterKind::TwoByte, 0.25, 0, 20000},
        Trim(660, "Par_OBD_SFTB2"),
        Trim(661, "Par_OBD_LFTB2"),
        Trim(665, "Par_OBD_KorekcjaWypadkowaB1"),
        Trim(666, "Par_OBD_KorekcjaWypadkowaB2"),
        Flag(680, "Par_OBD_Aktywne"),
        Flag(681, "Par_OBD_NowaRamka"),
        Flag(682, "Par_OBD_BrakMozliwosciPolaczenia"),
        Flag(683, "Par_OBD_wTrakcieLaczenia"),
        Flag(684, "Par_OBD_WymaganaAktualizacjaFirmwareAdaptera"),
        {700, "Par_ProgObcinaniaDotryskow", ParameterKind::Byte, 0.1, 0, 5, {0xF0, 0x46}},
        {701, "Par_ZubozeniePoRozruchu", ParameterKind::ByteWithOffset, kEnleanmentStep, 0, 100, {0xF0, 0x47},
         kEnleanment},
        {702, "Par_ZubozeniePrzyPolsekwencji", ParameterKind::ByteWithOffset, kEnleanmentStep, 0, 50, {0xF0, 0x4A},
         kEnleanment},
        {705, "Par_TabAdrMapyKorekcjiWtr", ParameterKind::MultiByteWithOffset, 1, 0, 25, {0xF0, 0x48},
         {.count = 256}},
        {706, "Par_TabAdrMapyKorekcjiObr", ParameterKind::MultiByteWithOffset, 1.0 / 13, 0, 12, {0xF0, 0x4B},
         {.count = 61}},
        {710, "Par_MaxObciazenieNaGazie", ParameterKind::ByteWithOffset, 1, 0, 100, {0xF0, 0x49}},
        {715, "Par_StanFiltruObrotow_Wlaczony", ParameterKind::NamedBit, 0, 0, 0, {0xF0, 0x4C}, kNamedYesNo},
        {719, "Par_Silnik_WskaznikObciazeniaSilnika", ParameterKind::Byte, 1, 0, 255},
        {720, "Par_Sterownik_StanAdaptacji_Wlaczony", ParameterKind::NamedBit, 0, 0, 0, {0xF0, 0x4D}, kNamedYesNo},
        {721, "Par_CzasTrwaniaZubozeniaOdNaglegoSpadkuMocy", ParameterKind::TwoByte, 10, 0, 650000, {0xF0, 0x53}},
        {723, "Par_ZubozenieOdNaglegoSpadkuMocy", ParameterKind::ByteWithOffset, kEnleanmentStep, 0, 100,
         {0xF0, 0x4E}, kEnleanment},
        {725, "Par_MapaKorekcjaOdTempRedWlaczona", ParameterKind::NamedBit, 0, 0, 0, {0xF0, 0x50}, kNamedYesNo},
        {740, "Par_MapaKorekcjiOBD_MinObroty", ParameterKind::Byte, 100, 0, 6000},
        {741, "Par_MapaKorekcjiOBD_MaxObroty", ParameterKind::Byte, 100, 0, 6000},
        {742, "Par_MapaKorekcjiOBD_KrokObrotow", ParameterKind::Byte, 100, 0, 6000},
        {745, "Par_MapaKorekcjiOBD_MinCisnienie", ParameterKind::Byte, 1, 0, 255, {}, kPressureAxis},
        {746, "Par_MapaKorekcjiOBD_MaxCisnienie", ParameterKind::Byte, 1, 0, 255, {}, kPressureAxis},
        {747, "Par_MapaKorekcjiOBD_KrokCisnienia", ParameterKind::Byte, 1, 0, 255, {}, kPressureAxis},
        {750, "Par_MapaKorekcjiOBD_Bank1", ParameterKind::MultiByteWithOffset, kTrimStep, -100, 100, {},
         {.count = 240, .offset = kTrimOffset}},
        {751, "Par_MapaKorekcjiOBD_Bank2", ParameterKind::MultiByteWithOffset, kTrimStep, -100, 100, {},
         {.count = 240, .offset = kTrimOffset}},
        Trim(800, "Par_Sterownik_SFTB1"),
        Trim(801, "Par_Sterownik_LFTB1"),
        Trim(803, "Par_Sterownik_SFTB2"),
        Trim(804, "Par_Sterownik_LFTB2"),
        Flag(2011, "Par_Wtrysk_WtryskiwaczeGazoweBank1", {0xF0, 0x51}),
        Flag(2012, "Par_Wtrysk_WtryskiwaczeGazoweBank2", {0xF0, 0x51}),
        Flag(2013, "Par_Wtrysk_WtryskiwaczeGazoweBank3", {0xF0, 0x51}),
        Flag(2014, "Par_Wtrysk_WtryskiwaczeGazoweBank4", {0xF0, 0x51}),
        Flag(2015, "Par_Wtrysk_WtryskiwaczeGazoweBank5", {0xF0, 0x51}),
        Flag(2016, "Par_Wtrysk_WtryskiwaczeGazoweBank6", {0xF0, 0x51}),
        Flag(2017, "Par_Wtrysk_WtryskiwaczeGazoweBank7", {0xF0, 0x51}),
        Flag(2018, "Par_Wtrysk_WtryskiwaczeGazoweBank8", {0xF0, 0x51}),
        {2100, "Par_AdapterOBD_TypUrzadzenia", ParameterKind::ByteCode, 0, 0, 0, {},
         {.values = &kAdapterKinds, .initialValue = 0.0}},
        {2110, "Par_AdapterOBD_WersjaMajor", ParameterKind::Byte, 1, 0, 255},
        {2111, "Par_AdapterOBD_WersjaMinor", ParameterKind::Byte, 1, 0, 255},
        {2112, "Par_AdapterOBD_WersjaPCB", ParameterKind::Byte, 1, 0, 255},
    };
    return rows;
}

// Runs after generation 3's set-up, so 112 already holds codes 12 and 13 when 14 is added. Each
// entry is code, value and name. AddLiteralCodes throws std::logic_error if an enumeration is
// missing.
void TZefo_v4::AddGeneration4Codes()
{
    // Gas-level sensor kinds.
    AddLiteralCodes<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160, {{11, 4.0, "WPG1"},
                                                            {16, 5.0, "WPG2"},
                                                            {27, 6.0, "WPG4"},
                                                            {33, 7.0, "WPGH 1"},
                                                            {43, 8.0, "WPGH 2"},
                                                            {51, 9.0, "WPG 20K"}});
    // Gas-injector types.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(112, {{14, 14.0, "Lovato JLP 4"}});
}

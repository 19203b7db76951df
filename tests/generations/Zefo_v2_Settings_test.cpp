/*
 * Checks the settings parameters of a portless definition: among numbers 100 to 299 only those in
 * kSettingsRows exist, each with the listed name, class, step, limits, widths, request, units and
 * state. Further tests cover how RPM pairs, signed bytes and scaled bytes decode, and the code
 * tables and value names of the list and bit kinds. They also cover the payload a write queues,
 * writes that queue nothing, and the calibration commands. The last tests show codes a list does
 * not hold being displayed without being written back.
 */
#include "Zefo_v2_TableChecks.h"

#include "PortlessGen2TestSupport.h"

#include "VZCmdSimple.h"
#include "VZPar1BitStringParam.h"
#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"

#include <gtest/gtest.h>

namespace {

using tabletest::Bytes;
using tabletest::ExpectedRow;
using tabletest::Key;
using tabletest::Kind;
using tabletest::kByte;
using tabletest::kTwoByte;
using tabletest::Literal;
using tabletest::NameList;
using tabletest::PortlessZefo;
using tabletest::ReceiveBytesAndBits;

// Class identities as ExpectRow compares them, and the unit codes that fill the rows' units column
// for temperatures and pressures.
const std::type_index kSigned = Kind(typeid(TVZPar_template1ByteZnakParam));
const std::type_index kRpm = Kind(typeid(TVZPar_template2ByteBCDParam));
const std::type_index kCode = Kind(typeid(TVZPar_template1ByteCustomStringParam));
const std::type_index kBitCode = Kind(typeid(TVZPar_templateMultiBitStringParam));
const std::type_index kBit = Kind(typeid(TVZPar_template1BitParam));
const std::type_index kNamedBit = Kind(typeid(TVZPar_template1BitStringParam));
const std::type_index kCommand = Kind(typeid(TVZCmd_templateSimple));
constexpr std::uint8_t kCelsius = TValueUnits::Celsius;
constexpr std::uint8_t kBar = TValueUnits::Bar;
constexpr std::uint8_t kNone = TValueUnits::NoMetric;

// The settings group as the controller documentation lists it. The step column
// is what a raw 1 in byte 0 reads (the low weight for the RPM pairs).
const std::vector<ExpectedRow> kSettingsRows = {
    {101, "Par_Silnik_IloscCylindrowNaCewke", kCode, 0, 0, 0, 1, 0, {0xF0, 0x0A}},
    {102, "Par_Silnik_IloscCylindrow", kCode, 0, 0, 0, 1, 0, {0xF0, 0x1B}},
    {103, "Par_ZaworLPG_ProgObrotowPrzelaczeniaNaGaz", kRpm, 1, 0, 7000, 2, 0, {0xF0, 0x40}},
    {104, "Par_ZaworLPG_MaxObrotyLPG", kRpm, 1, 0, 20000, 2, 0, {0xF0, 0x41}},
    {105, "Par_ZaworLPG_ProgTemperaturyReduktora", kSigned, 1, 15, 100, 1, 0, {0xF0, 0x0F}, kCelsius},
    {106, "Par_Kalibracja_CisnienieRobocze", kByte, 0.01, 0, 2.55, 1, 0, {0xF0, 0x2B}, kBar},
    {107, "Par_ZaworLPG_MinimalneCisnienie", kByte, 0.01, 0.3, 2.55, 1, 0, {0xF0, 0x1E}, kBar},
    {108, "Par_ZaworLPG_CzasWylPrzyBledzieCisnienia", kByte, 10, 0, 1500, 1, 0, {0xF0, 0x1F}},
    {109, "Par_ZaworLPG_CzasPrzelaczeniaNaGazPoUruchom", kTwoByte, 0.5, 2, 1000, 2, 0, {0xF0, 0x22}},
    {110, "Par_Wtrysk_CzasPomiedzyPrzelaczeniemKolejnegoWtr", kByte, 10, 0, 2550, 1, 0, {0xF0, 0x23}},
    {111, "Par_Wtrysk_CzasOtwarciaOrazZamknieciaWtr", kByte, 0.1, 0, 25.5, 1, 0, {0xF0, 0x24}},
    {112, "Par_Wtrysk_RodzajWtr", kCode, 0, 0, 0, 1, 0, {0xF0, 0x0E}},
    {115, "Par_Wtrysk_CzasDoWylaczeniaKolejWtrGazPrzyBledzieCisnienia", kByte, 10, 0, 2550, 1, 0, {0xF0, 0x2F}},
    {116, "Par_Wtrysk_CzasRozpoczeciaOgraniczenia", kByte, 0.1, 0, 25.5, 1, 0, {0xF0, 0x30}},
    {117, "Par_ZaworLPG_MinObrotyLPG", kRpm, 1, 0, 20000, 2, 0, {0xF0, 0x42}},
    {118, "Par_ZaworLPG_MinTemperaturaGazu", kSigned, 1, -30, 100, 1, 0, {0xF0, 0x37}, kCelsius},
    {119, "Par_Wtrysk_WypelnienieOgraniczeniaWtr", kByte, 0.392, 0, 100, 1, 0, {0xF0, 0x38}},
    {120, "Par_Sonda_LambdaRodzaj", kCode, 0, 0, 0, 1, 0, {0xF0, 0x39}},
    {121, "Par_Silnik_ProgDetekcjiObrotow", kByte, 0.058823, 0, 15, 1, 0, {0xF0, 0x3A}},
    {150, "Par_Centralka_ProgLED1", kByte, 0.02, 0, 5.1, 1, 0, {0xF0, 0x0D}},
    {151, "Par_Centralka_ProgLED2", kByte, 0.02, 0, 5.1, 1, 0, {0xF0, 0x0D}},
    {152, "Par_Centralka_ProgLED3", kByte, 0.02, 0, 5.1, 1, 0, {0xF0, 0x0D}},
    {153, "Par_Centralka_ProgLED4", kByte, 0.02, 0, 5.1, 1, 0, {0xF0, 0x0D}},
    {160, "Par_CzujnikPoziomuGazu_Rodzaj", Kind(typeid(TVZPar_CzujnikPoziomuGazu_Rodzaj)), 0, 0, 0, 0, 8,
     {0xF0, 0x0D}},
    {161, "Par_CzujnikTempReduktora_Rodzaj", kCode, 0, 0, 0, 1, 0, {0xF0, 0x13}},
    {162, "Par_CzujnikTempGazu_Rodzaj", kCode, 0, 0, 0, 1, 0, {0xF0, 0x18}},
    {163, "Par_CzujnikCisnienia_RodzajCzujnikaGazu", kCode, 0, 0, 0, 1, 0, {0xF0, 0x12}, kNone, false},
    {164, "Par_CzujnikCisnienia_RodzajCzujnikaKolektora", kCode, 0, 0, 0, 1, 0, {0xF0, 0x27}, kNone, false},
    {170, "Par_Wtrysk_WtrBenzTypuRenix", kBitCode, 0, 0, 0, 0, 1, {0xF0, 0x3D}},
    {171, "Par_Silnik_SilnySygnalObrotow", kBitCode, 0, 0, 0, 0, 1, {0xF0, 0x17}},
    {172, "Par_Wtrysk_PrzelaczanieSynchroniczne", kBit, 0, 0, 0, 0, 1, {0xF0, 0x03}},
    {173, "Par_Silnik_SilnikTurbo", kNamedBit, 0, 0, 0, 0, 1, {0xF0, 0x21}},
    {174, "Par_Kalibracja_SterownikSkalibrowany", kBit, 0, 0, 0, 0, 1},
    {175, "Par_Bledy_SygnalCiagly", kBit, 0, 0, 0, 0, 1, {0xF0, 0x28}},
    {176, "Par_Mapa_BlokujMape", kBit, 0, 0, 0, 0, 1, {0xF0, 0x29}, kNone, false},
    {177, "Par_Wtrysk_WtrBenzSterPlusem", kNamedBit, 0, 0, 0, 0, 1, {0xF0, 0x2D}},
    {180, "Par_Kalibracja_CzasWtrysku", kByte, 0.1, 0, 25.5, 1, 0},
    {181, "Par_Kalibracja_Mnoznik", kByte, 0.01, 0, 2.55, 1, 0},
    {182, "Par_Kalibracja_TemperaturaGazu", kSigned, 1, -128, 127, 1, 0, {}, kCelsius},
    {183, "Par_Kalibracja_HisterezaCzasuWtrysku", kByte, 0.1, 0.1, 25.5, 1, 0},
    {185, "Par_Kalibracja_CmdStartKalibracji", kCommand, 0, 0, 0, 0, 0, {0xF0, 0x25}},
    {187, "Par_Kalibracja_CmdPrzerwanieKalibracji", kCommand, 0, 0, 0, 0, 0, {0xF0, 0x05, 0x00}},
    {189, "Par_Kalibracja_CmdKoniecKalibracji", kCommand, 0, 0, 0, 0, 0, {0xF0, 0x02}},
    {220, "Par_ZaworLPG_WylaczPrzyPierwszymBledCis", kNamedBit, 0, 0, 0, 0, 1, {0xF0, 0x2E}},
    {221, "Par_Butla_PaliwoCNG", kBit, 0, 0, 0, 0, 1, {0xF0, 0x33}},
    {222, "Par_Wtrysk_OgrPraduWtryskiwacza", kBitCode, 0, 0, 0, 0, 1},
    {223, "Par_Wtrysk_RodzajSterowania", kCode, 0, 0, 0, 1, 0, {0xF0, 0x43}},
    {224, "Par_Wtrysk_PodgrzewaczWtrGazowych_Wlaczony", kBitCode, 0, 0, 0, 0, 1, {0xF0, 0x45}},
    {225, "Par_Wtrysk_PodgrzewaczWtrGazowych_Pracuje", Kind(typeid(TVZPar_templateMultiBitParam)), 0, 0, 0, 0, 1},
    {226, "Par_Wtrysk_PodgrzewaczWtrGazowych_CzasPodgrzewania", kByte, 0.1, 0, 25.5, 1, 0, {0xF0, 0x44}},
};

using gentest::ParameterOf;

TEST(Zefo_v2Settings, EveryNumberHasItsNameClassLimitsStepUnitsPacketAndState)
{
    PortlessZefo zefo;
    // Rows 163, 164 and 176 end with false in the state column. Rows without a request, such as
    // 174, 180, 181, 183, 222 and 225, are expected to have no packet, and 150 to 153 and 160 all
    // share the 0x0D request.
    tabletest::ExpectOnlyTheseNumbers(zefo, 100, 299, kSettingsRows);
    for (const ExpectedRow& row : kSettingsRows)
        tabletest::ExpectRow(zefo, row);
}

TEST(Zefo_v2Settings, RpmPairsAddHundredsToUnits)
{
    PortlessZefo zefo;
    auto& rpm = ParameterOf<TVZPar_template2ByteBCDParam>(zefo, 104);
    // Byte 1 counts hundreds and byte 0 units: 25 x 100 + 50 = 2550.
    ReceiveBytesAndBits(rpm, {50, 25});
    EXPECT_EQ(rpm.GetValue(), 2550.0);
    // 250 hundreds gives 25000, above the write maximum 20000.
    ReceiveBytesAndBits(rpm, {0, 250});
    EXPECT_EQ(rpm.GetValue(), 25000.0) << "a decoded value is not held to the write limit";
}

// --- Value lists ------------------------------------------------------------

struct ListCase {
    unsigned number;
    // Pairs of raw code and the value it reads, in table order.
    std::vector<std::pair<std::uint8_t, double>> codes;
    NameList names;
};

TEST(Zefo_v2Settings, OneByteListsHoldTheirCodesAndNamesInOrder)
{
    // 101 skips a value: code 6 reads 8, so no code reads 7. 223 has no codes yet but still names
    // three values, and 163 and 164 know only code 4.
    const ListCase cases[] = {
        {101,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}},
         {{1, Key("Par101_V1")},
          {2, Key("Par101_V2")},
          {3, Key("Par101_V3")},
          {4, Key("Par101_V4")},
          {5, Key("Par101_V5")},
          {6, Key("Par101_V6")},
          {8, Key("Par101_V8")}}},
        {102,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
         {{1, Key("Par102_V1")}, {2, Key("Par102_V2")}, {3, Key("Par102_V3")}, {4, Key("Par102_V4")}}},
        {112,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}},
         {{0, Literal("> 15 [Ohm]")},
          {1, Literal("MATRIX")},
          {2, Literal("KOLTEC")},
          {3, Literal("VALTEK TYPE 30/ RAIL IG 1/ QM TOVA 01 (3 Ohm)")},
          {4, Literal("REG")},
          {5, Literal("ZAVOLI")},
          {6, Literal("BRC")},
          {7, Literal("KEIHIN")},
          {8, Literal("VALTEK TYPE 30/ RAIL IG 1/ QM TOVA 01 (1 Ohm)")},
          {9, Literal("VALTEK TYPE 30/ RAIL IG 1/ QM TOVA 01 (2 Ohm)")},
          {10, Literal("PlaniJet")},
          {11, Literal("MagicJet")}}},
        {120, {{0, 0}, {1, 1}, {2, 2}}, {{0, Key("Par120_V1")}, {1, Key("Par120_V2")}, {2, Key("Par120_V3")}}},
        {163, {{4, 4}}, {{4, Literal("PS-01 / PS-02")}}},
        {164, {{4, 4}}, {{4, Literal("PS-01 / PS-02")}}},
        {223, {}, {{0, Key("Par223_V1")}, {1, Key("Par223_V2")}, {2, Key("Par223_V3")}}},
    };
    PortlessZefo zefo;
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.number);
        std::vector<std::uint8_t> codes;
        std::vector<double> values;
        // GetValueTable fills codes and values as parallel vectors; they are zipped into pairs so
        // that order and pairing are compared at once.
        ParameterOf<TVZPar_template1ByteCustomParam>(zefo, c.number).GetValueTable(codes, values);
        std::vector<std::pair<std::uint8_t, double>> table;
        for (std::size_t i = 0; i < codes.size(); ++i)
            table.emplace_back(codes[i], values[i]);
        EXPECT_EQ(table, c.codes);
        EXPECT_EQ(tabletest::ValueNamesOf(zefo, c.number), c.names);
    }
}

TEST(Zefo_v2Settings, TemperatureSensorListsAreLiteralWithValueOneNamedByTheLanguage)
{
    PortlessZefo zefo;
    const std::vector<std::pair<std::uint8_t, double>> expectedCodes = {{0, 0}, {1, 1}, {2, 2}, {3, 3},
                                                                         {4, 4}, {5, 5}, {6, 6}, {7, 7}};
    const NameList expectedNames = {{0, Literal("CT-10K")},     {1, Literal("???")},
                                    {2, Literal("CT-1K7")},     {3, Literal("CT-4K5")},
                                    {4, Literal("CT-LM-5K")},   {5, Literal("CT-LE-4K7")},
                                    {6, Literal("ZAVOLI ZETA")}, {7, Literal("KOLTEC")}};
    for (const unsigned number : {161u, 162u}) {
        SCOPED_TRACE(number);
        std::vector<std::uint8_t> codes;
        std::vector<double> values;
        ParameterOf<TVZPar_template1ByteCustomParam>(zefo, number).GetValueTable(codes, values);
        std::vector<std::pair<std::uint8_t, double>> table;
        for (std::size_t i = 0; i < codes.size(); ++i)
            table.emplace_back(codes[i], values[i]);
        EXPECT_EQ(table, expectedCodes);
        NameList names = tabletest::ValueNamesOf(zefo, number);
        ASSERT_EQ(names.size(), expectedNames.size());
        // Both sensors name value 1 with a prefix that depends on the number, followed by text the
        // test leaves open. The prefix is checked and the name is then swapped for the expected
        // one, so the rest of the list compares whole.
        const QString prefix = QString::fromLatin1(number == 161 ? "CT-04-2K " : "CT-02-2K ");
        EXPECT_TRUE(names[1].second.startsWith(prefix)) << names[1].second.toStdString();
        names[1].second = expectedNames[1].second;
        EXPECT_EQ(names, expectedNames);
    }
}

// Bit kinds: what every code of their width reads, and their names.
struct BitListCase {
    unsigned number;
    int bits;
    std::vector<double> valueOfCode; // by code
    NameList names;
};

TEST(Zefo_v2Settings, BitListsDecodeTheirCodesAndNameTheirValues)
{
    // The gas level kind has 256 codes; codes 0 to 3 read themselves and all the others read -1.0.
    std::vector<double> gasLevelKinds(256, -1.0);
    for (int code = 0; code < 4; ++code)
        gasLevelKinds[static_cast<std::size_t>(code)] = code;
    // 173 names 1 before 0. 224 reads -1.0 for both of its codes while still naming both values.
    const BitListCase cases[] = {
        {160,
         8,
         gasLevelKinds,
         {{0, Key("Par160_V1")}, {1, Key("Par160_V2")}, {2, Key("Par160_V3")}, {3, Key("Par160_V4")}}},
        {170, 1, {0, 1}, {{0, Key("Par170_V1")}, {1, Key("Par170_V2")}}},
        {171, 1, {0, 1}, {{0, Literal("5")}, {1, Literal("12")}}},
        {173, 1, {0, 1}, {{1, Key("Par173_V1")}, {0, Key("Par173_V2")}}},
        {177, 1, {0, 1}, {{0, Key("ParCustom2_No")}, {1, Key("ParCustom3_Yes")}}},
        {220, 1, {0, 1}, {{0, Key("ParCustom2_No")}, {1, Key("ParCustom3_Yes")}}},
        {222, 1, {0, 1}, {}},
        // Until the application-side controller gives it codes, 224 knows none.
        {224, 1, {-1, -1}, {{0, Key("ParCustom2_No")}, {1, Key("ParCustom3_Yes")}}},
        {225, 1, {0, 1}, {}},
    };
    PortlessZefo zefo;
    for (const BitListCase& c : cases) {
        SCOPED_TRACE(c.number);
        auto& parameter = ParameterOf<TVirtualZefoScalarParam>(zefo, c.number);
        // Counts down from the highest code to 0, feeding each code as bits of the case's width
        // and no bytes.
        for (std::size_t code = c.valueOfCode.size(); code-- > 0;) {
            ReceiveBytesAndBits(parameter, {}, tabletest::BitsOf(static_cast<std::uint8_t>(code), c.bits));
            EXPECT_EQ(parameter.GetValue(), c.valueOfCode[code]) << "code " << code;
        }
        if (c.number != 222 && c.number != 225) {
            EXPECT_EQ(tabletest::ValueNamesOf(zefo, c.number), c.names);
        }
    }
}

TEST(Zefo_v2Settings, GasLevelSensorKindTellsWhetherBitOneIsClear)
{
    PortlessZefo zefo;
    auto& kind = ParameterOf<TVZPar_CzujnikPoziomuGazu_Rodzaj>(zefo, 160);
    // Bit 1 is clear in codes 0 and 1 and set in codes 2 and 3.
    for (std::uint8_t code = 0; code < 4; ++code) {
        ReceiveBytesAndBits(kind, {}, tabletest::BitsOf(code, 8));
        EXPECT_EQ(kind.IsBit1Clear(), code < 2) << int(code);
    }
}

// --- Decoding -------------------------------------------------------------------

struct DecodeCase {
    unsigned number;
    Bytes raw;
    double value;
};

TEST(Zefo_v2Settings, RepresentativeRowsDecodeTheirRawBytes)
{
    // 109 reads (16 + 512) x 0.5 = 264, 150 reads 250 x 0.02 = 5, and 226 reads 20 x 0.1 = 2. 105
    // and 118 read 0xE2 as 226 - 256 = -30.
    const DecodeCase cases[] = {
        {103, {50, 25}, 2550},  // byte 1 hundreds, byte 0 units
        {117, {99, 9}, 999},
        {105, {0xE2}, -30},     // signed
        {118, {0xE2}, -30},
        {182, {0x80}, -128},
        {109, {0x10, 0x02}, 264}, // (0x10 + 256 x 2) x 0.5
        {106, {255}, 2.55},
        {107, {0}, 0},           // below the write minimum 0.3
        {108, {150}, 1500},
        {119, {255}, 255 * 0.392},
        {121, {255}, 255 * 0.058823},
        {150, {250}, 5.0},
        {183, {0}, 0},
        {226, {20}, 2.0},
        {101, {6}, 8},           // code 6 stands for 8 cylinders per coil
        {112, {11}, 11},
    };
    PortlessZefo zefo;
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.number);
        auto& parameter = ParameterOf<TVirtualZefoScalarParam>(zefo, c.number);
        ReceiveBytesAndBits(parameter, c.raw);
        // The tolerance absorbs rounding in fractional steps such as 0.392 and 0.058823.
        EXPECT_NEAR(parameter.GetValue(), c.value, 1e-9);
    }
}

// --- Writes ---------------------------------------------------------------------

struct WriteCase {
    unsigned number;
    double value;
    Bytes request;
    Bytes payload; // as the packet would send it now, lead byte first
};

TEST(Zefo_v2Settings, AWriteQueuesItsOwnPacketWithTheEncodedBytes)
{
    // RPM pairs are written hundreds first: 2550 as 25, 50, and 19999 with a hundreds byte of 199.
    // 109 is written high byte first in half-second units, so 264 becomes 528 = 0x0210, and 1,
    // clamped to 2, becomes 4. 118 writes -30 as 256 - 30 = 0xE2. 119 writes 100 / 0.392 + 0.5 =
    // 255.6 as 255.
    const WriteCase cases[] = {
        {101, 8, {0xF0, 0x0A}, {0xF0, 0x0A, 6}},
        {102, 3, {0xF0, 0x1B}, {0xF0, 0x1B, 2}},
        {103, 2550, {0xF0, 0x40}, {0xF0, 0x40, 25, 50}},     // hundreds first
        {103, 7001, {0xF0, 0x40}, {0xF0, 0x40, 70, 0}},      // clamped to 7000
        {104, 19999, {0xF0, 0x41}, {0xF0, 0x41, 199, 99}},
        {117, 850, {0xF0, 0x42}, {0xF0, 0x42, 8, 50}},
        {105, -40, {0xF0, 0x0F}, {0xF0, 0x0F, 15}},          // clamped to 15
        {118, -30, {0xF0, 0x37}, {0xF0, 0x37, 0xE2}},
        {106, 3, {0xF0, 0x2B}, {0xF0, 0x2B, 255}},           // clamped to 2.55
        {107, 0.1, {0xF0, 0x1E}, {0xF0, 0x1E, 30}},          // clamped to 0.3
        {108, 1500, {0xF0, 0x1F}, {0xF0, 0x1F, 150}},
        {109, 264, {0xF0, 0x22}, {0xF0, 0x22, 0x02, 0x10}},  // high byte first
        {109, 1, {0xF0, 0x22}, {0xF0, 0x22, 0x00, 0x04}},    // clamped to 2 s
        {112, 11, {0xF0, 0x0E}, {0xF0, 0x0E, 11}},
        {119, 100, {0xF0, 0x38}, {0xF0, 0x38, 255}},         // 100 / 0.392 + 0.5, rounded down
        {121, 15, {0xF0, 0x3A}, {0xF0, 0x3A, 255}},
        {153, 2.4, {0xF0, 0x0D}, {0xF0, 0x0D, 0, 0, 0, 120, 0}},
        {160, 2, {0xF0, 0x0D}, {0xF0, 0x0D, 0, 0, 0, 0, 2}}, // the eight bits as one byte
        {161, 7, {0xF0, 0x13}, {0xF0, 0x13, 7}},
        {162, 2, {0xF0, 0x18}, {0xF0, 0x18, 2}},
        {170, 1, {0xF0, 0x3D}, {0xF0, 0x3D, 1}},
        {171, 1, {0xF0, 0x17}, {0xF0, 0x17, 1}},
        {173, 1, {0xF0, 0x21}, {0xF0, 0x21, 1}},
        {175, 1, {0xF0, 0x28}, {0xF0, 0x28, 1}},
        {176, 1, {0xF0, 0x29}, {0xF0, 0x29, 0}},             // forced to 0
        {177, 1, {0xF0, 0x2D}, {0xF0, 0x2D, 1}},
        {220, 1, {0xF0, 0x2E}, {0xF0, 0x2E, 1}},
        {221, 1, {0xF0, 0x33}, {0xF0, 0x33, 1}},
        {226, 2, {0xF0, 0x44}, {0xF0, 0x44, 20}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " := " << c.value);
        // A fresh definition for each case, so each case checks only the packet that its own write
        // queued.
        PortlessZefo zefo;
        ParameterOf<TVirtualZefoScalarParam>(zefo, c.number).SetValue(c.value);
        // The queued packet's payload holds the encoded value at its place: in the shared 0x0D
        // payload, 153's 2.4 / 0.02 = 120 goes in the fourth byte and 160's kind in the fifth.
        EXPECT_TRUE(zefo.GetQueue().Contains(&zefo.Packet(c.request)));
        EXPECT_EQ(tabletest::Payload(zefo, c.request), c.payload);
    }
}

TEST(Zefo_v2Settings, WritesWithoutAPacketOrOutsideTheListSendNothing)
{
    struct Case {
        unsigned number;
        double value;
        double reads;
    };
    // 101 has no code reading 7, 102 none reading 5, 163 only code 4 and 223 no codes, so these
    // stay at 0. 180, 183, 174 and 222 have no request and keep the value locally, with 183
    // clamped up to its minimum 0.1.
    const Case cases[] = {
        {101, 7, 0},     // not in the list: ignored
        {102, 5, 0},
        {163, 3, 0},
        {223, 1, 0},     // no codes yet
        {180, 2.5, 2.5}, // no packet: a local value
        {183, 0, 0.1},
        {174, 1, 1},
        {222, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        PortlessZefo zefo;
        auto& parameter = ParameterOf<TVirtualZefoScalarParam>(zefo, c.number);
        parameter.SetValue(c.value);
        EXPECT_NEAR(parameter.GetValue(), c.reads, 1e-9);
        EXPECT_TRUE(zefo.GetQueue().IsEmpty());
    }
}

TEST(Zefo_v2Settings, CommandsSendTheirRequestAndTheFinishCarriesTheCalibrationValues)
{
    PortlessZefo zefo;
    const std::pair<unsigned, Bytes> raw[] = {{106, {100}}, {180, {2}}, {181, {3}}, {182, {0xF6}}, {107, {30}}};
    for (const auto& [number, bytes] : raw)
        ReceiveBytesAndBits(ParameterOf<TVirtualZefoHardParameter>(zefo, number), bytes);
    // Executing 189 queues the 0x02 request, whose payload carries the five received raw bytes in
    // the order 106, 180, 181, 182, 107. The payloads of the other two commands are only their
    // request bytes.
    ParameterOf<TVZCmd_templateSimple>(zefo, 189).Execute();
    EXPECT_TRUE(zefo.GetQueue().Contains(&zefo.Packet({0xF0, 0x02})));
    EXPECT_EQ(tabletest::Payload(zefo, {0xF0, 0x02}), (Bytes{0xF0, 0x02, 100, 2, 3, 0xF6, 30}));
    EXPECT_EQ(tabletest::Payload(zefo, {0xF0, 0x25}), (Bytes{0xF0, 0x25}));
    EXPECT_EQ(tabletest::Payload(zefo, {0xF0, 0x05, 0x00}), (Bytes{0xF0, 0x05, 0x00}));
}

// --- Codes the lists do not hold ----------------------------------------------------

TEST(Zefo_v2Settings, CylinderCountShowsFourForAnUnknownCodeWithoutWritingIt)
{
    PortlessZefo zefo;
    auto& cylinders = ParameterOf<TVZPar_template1ByteCustomStringParam>(zefo, 102);
    // Code 9 is not among 102's codes 0 to 3, so the value falls back to 4 while the raw byte
    // keeps 9 and nothing is queued.
    ReceiveBytesAndBits(cylinders, {9});
    EXPECT_EQ(cylinders.GetValue(), 4.0);
    EXPECT_TRUE(zefo.GetQueue().IsEmpty()) << "the controller's own setting must not be overwritten";
    EXPECT_EQ(cylinders.GetRawByte(0), 9) << "the raw byte, saved with the settings, stays the controller's";
}

// The gas level kind shows -1.0 for a code it lacks; the other sensor kinds
// keep the kind they showed last. None writes anything back.
TEST(Zefo_v2Settings, SensorKindsWithUnknownCodesWriteNothing)
{
    PortlessZefo zefo;
    auto& gasLevel = ParameterOf<TVirtualZefoScalarParam>(zefo, 160);
    // Code 4 lies outside the gas level kind's codes 0 to 3.
    ReceiveBytesAndBits(gasLevel, {}, tabletest::BitsOf(4, 8));
    EXPECT_EQ(gasLevel.GetValue(), -1.0);
    for (const unsigned number : {161u, 162u, 163u, 164u}) {
        SCOPED_TRACE(number);
        auto& kind = ParameterOf<TVirtualZefoScalarParam>(zefo, number);
        // 161 and 162 know code 3, while 163 and 164 know only code 4. After an unknown 99
        // arrives, each still reads the known code.
        const std::uint8_t known = number < 163 ? 3 : 4;
        ReceiveBytesAndBits(kind, {known});
        ReceiveBytesAndBits(kind, {99});
        EXPECT_EQ(kind.GetValue(), known);
        EXPECT_EQ(kind.GetRawByte(0), 99) << "the raw byte, saved with the settings, stays the controller's";
    }
    EXPECT_TRUE(zefo.GetQueue().IsEmpty());
}

TEST(Zefo_v2Settings, MapLockShowsAControllerOneButNeverWritesIt)
{
    PortlessZefo zefo;
    auto& lock = ParameterOf<TVZPar_template1BitParam>(zefo, 176);
    // A 1 from the controller reads as 1 without queuing a write.
    ReceiveBytesAndBits(lock, {}, {1});
    EXPECT_EQ(lock.GetValue(), 1.0);
    EXPECT_TRUE(zefo.GetQueue().IsEmpty());
    lock.SetValue(1);
    // A write of 1 still puts 0 in the payload.
    EXPECT_EQ(tabletest::Payload(zefo, {0xF0, 0x29}), (Bytes{0xF0, 0x29, 0}));
    lock.SetValue(2);
    // 2 is neither 0 nor 1, so the raw bit stays at the 0 left by the earlier write.
    EXPECT_EQ(lock.GetRawBit(0), 0) << "values other than 0 and 1 are ignored";
}

} // namespace

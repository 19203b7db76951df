/*
 * Checks the identity parameters of a portless definition against kIdentityRows: among numbers 1
 * to 99 only the listed ones exist, and each has the listed name, class, step, limits and widths
 * and no request packet. Further tests cover the version's reading before any reply, the model
 * codes' identity tables and naming, decoding past the write limits, and writes that stay local
 * without queuing anything.
 */
#include "Zefo_v2_TableChecks.h"

#include "VZParByte.h"
#include "VZParListaBledow.h"
#include "VZParModelSterownika.h"
#include "VZParVector.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using tabletest::ExpectedRow;
using tabletest::Kind;
using tabletest::kByte;
using tabletest::kTwoByte;
using tabletest::PortlessZefo;
using tabletest::ReceiveBytesAndBits;

// The identity group as the controller documentation lists it; none has a packet.
const std::vector<ExpectedRow> kIdentityRows = {
    {1, "Wersja TVirtualZefo", kByte, 1, 0, 255, 1, 0},
    {13, "Par_Sterownik_NumerSeryjny", Kind(typeid(TVZPar_templateMultiByteParam)), 1, 0, 255, 16, 0},
    {15, "Par_Sterownik_IloscResetowOdOstatniegoPolaczenia", kByte, 1, 0, 255, 1, 0},
    {20, "Par_Sterownik_KodPolaczenia", kByte, 1, 0, 255, 1, 0},
    {21, "Par_Sterownik_KodPolaczeniaStartowy", kByte, 1, 0, 255, 1, 0},
    {30, "Par_InfoOFirmware_ModelSterownika", Kind(typeid(TVZPar_ModelSterownika)), 0, 0, 0, 1, 0},
    {31, "Par_InfoOFirmware_TypSterownika", kByte, 1, 0, 255, 1, 0},
    {32, "Par_InfoOFirmware_WersjaPlytki", kByte, 1, 0, 255, 1, 0},
    {35, "Par_InfoOFirmware_CzasKompilacjiFirmware_Rok", kTwoByte, 1, 0, 5000, 2, 0},
    {36, "Par_InfoOFirmware_CzasKompilacjiFirmware_Miesiac", kByte, 1, 1, 12, 1, 0},
    {37, "Par_InfoOFirmware_CzasKompilacjiFirmware_Dzien", kByte, 1, 1, 31, 1, 0},
    {38, "Par_InfoOFirmware_CzasKompilacjiFirmware_Godzina", kByte, 1, 1, 24, 1, 0},
    {39, "Par_InfoOFirmware_CzasKompilacjiFirmware_Minuta", kByte, 1, 0, 60, 1, 0},
    {40, "Par_InfoOFirmware_CzasKompilacjiFirmware_Sekunda", kByte, 1, 0, 60, 1, 0},
    {41, "Par_InfoOFirmware_MajorFirmwareVersion", kByte, 1, 0, 255, 1, 0},
    {42, "Par_InfoOFirmware_MinorFirmwareVersion", kByte, 1, 0, 255, 1, 0},
    {45, "Par_InfoOBootloader_ModelSterownika", Kind(typeid(TVZPar_ModelSterownika)), 0, 0, 0, 1, 0},
    {46, "Par_InfoOBootloader_TypSterownika", kByte, 1, 0, 255, 1, 0},
    {47, "Par_InfoOBootloader_WersjaPlytki", kByte, 1, 0, 255, 1, 0},
    {48, "Par_InfoOBootloader_WykonanieIloscCylindrow", kByte, 1, 0, 255, 1, 0},
    {50, "Par_InfoOBootloader_CzasKompilacjiFirmware_Rok", kTwoByte, 1, 0, 5000, 2, 0},
    {51, "Par_InfoOBootloader_CzasKompilacjiFirmware_Miesiac", kByte, 1, 1, 12, 1, 0},
    {52, "Par_InfoOBootloader_CzasKompilacjiFirmware_Dzien", kByte, 1, 1, 31, 1, 0},
    {53, "Par_InfoOBootloader_CzasKompilacjiFirmware_Godzina", kByte, 1, 1, 24, 1, 0},
    {54, "Par_InfoOBootloader_CzasKompilacjiFirmware_Minuta", kByte, 1, 1, 60, 1, 0},
    {55, "Par_InfoOBootloader_CzasKompilacjiFirmware_Sekunda", kByte, 1, 1, 60, 1, 0},
    {56, "Par_InfoOBootloader_MajorFirmwareVersion", kByte, 1, 0, 255, 1, 0},
    {57, "Par_InfoOBootloader_MinorFirmwareVersion", kByte, 1, 0, 255, 1, 0},
    {58, "Par_InfoOBootloader_RequiredWinMajorVersion", kByte, 1, 0, 255, 1, 0},
    {80, "Par_Bledy_ListaBledowZarejestrowanychWczesniej", Kind(typeid(TVZPar_templateListaBledowString)), 0, 0, 0,
     40, 0},
};

TEST(Zefo_v2Identity, EveryNumberHasItsNameClassLimitsStepAndNoPacket)
{
    PortlessZefo zefo;
    // Between 1 and 99 the table must account for every number that exists, so a parameter added
    // or dropped in this range fails here.
    tabletest::ExpectOnlyTheseNumbers(zefo, 1, 99, kIdentityRows);
    for (const ExpectedRow& row : kIdentityRows)
        tabletest::ExpectRow(zefo, row);
}

TEST(Zefo_v2Identity, VersionReadsTwoBeforeAnyReply)
{
    PortlessZefo zefo;
    auto* version = zefo.FindParameter<TVZPar_template1ByteParam>(1);
    ASSERT_NE(version, nullptr);
    // This definition's version reads 2 before any reply, unlike generation 11, whose parameter 1
    // reads 11.
    EXPECT_EQ(version->GetValue(), 2.0);
    EXPECT_EQ(version->GetRawByte(0), 2);
    EXPECT_FALSE(version->IsLocked()) << "without a packet the value is committed at once";
}

TEST(Zefo_v2Identity, ModelCodesDecodeEveryByteToItselfAndAreNamedOnlyByTheBoardVersion)
{
    PortlessZefo zefo;
    // 45 first: naming either code asks for the model name, which decodes the
    // boot loader's identity, 47 with it, and so names 45 as well.
    for (const auto& [number, boardVersion] : {std::pair{45u, 47u}, std::pair{30u, 32u}}) {
        SCOPED_TRACE(number);
        auto* model = zefo.FindParameter<TVZPar_ModelSterownika>(number);
        ASSERT_NE(model, nullptr);
        std::vector<std::uint8_t> codes;
        std::vector<double> values;
        // Each model parameter's table maps all 256 raw codes to themselves, so any code read from
        // the controller has a value.
        model->GetValueTable(codes, values);
        ASSERT_EQ(codes.size(), 256u);
        for (unsigned code = 0; code < 256; ++code) {
            EXPECT_EQ(codes[code], code);
            EXPECT_EQ(values[code], code);
        }
        EXPECT_TRUE(tabletest::ValueNamesOf(zefo, number).empty());
        // Neither before nor after code 255 arrives does the model parameter name a value; only
        // once the board version arrives is 255 named.
        ReceiveBytesAndBits(*model, {255});
        EXPECT_EQ(model->GetValue(), 255.0);
        EXPECT_TRUE(tabletest::ValueNamesOf(zefo, number).empty()) << "the code itself names nothing";
        auto* board = zefo.FindParameter<TVZPar_template1ByteParam>(boardVersion);
        ASSERT_NE(board, nullptr);
        ReceiveBytesAndBits(*board, {1});
        // The single expected name pairs the current code 255 with the controller's model name,
        // read after the board version has arrived.
        const tabletest::NameList named{{255.0, zefo.GetKontrolerZefo()->GetModelName()}};
        EXPECT_EQ(tabletest::ValueNamesOf(zefo, number), named) << "a board version names the current code";
    }
}

TEST(Zefo_v2Identity, DecodedValuesAreNotHeldToTheWriteLimits)
{
    struct Case {
        unsigned number;
        tabletest::Bytes raw;
        double value;
    };
    // Each raw value decodes as it stands, even outside the write limits. Two-byte years read byte
    // 1 x 256 + byte 0, so 0xFF, 0xFF is 65535 and 0xE8, 0x07 is 7 x 256 + 232 = 2024.
    const Case cases[] = {
        {38, {0}, 0.0},            // build hour below its minimum 1
        {54, {0}, 0.0},            // boot-loader minute below its minimum 1
        {40, {200}, 200.0},        // second above its maximum 60
        {35, {0xFF, 0xFF}, 65535}, // year above the write limit 5000
        {50, {0xE8, 0x07}, 2024},  // little-endian
    };
    PortlessZefo zefo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto* parameter = dynamic_cast<TVirtualZefoScalarParam*>(tabletest::Entry(zefo, c.number));
        ASSERT_NE(parameter, nullptr);
        ReceiveBytesAndBits(*parameter, c.raw);
        EXPECT_EQ(parameter->GetValue(), c.value);
    }
}

TEST(Zefo_v2Identity, WritesChangeOnlyTheLocalValueWithinTheLimits)
{
    PortlessZefo zefo;
    auto* year = zefo.FindParameter<TVZPar_template2ByteParam>(35);
    auto* resets = zefo.FindParameter<TVZPar_template1ByteParam>(15);
    ASSERT_NE(year, nullptr);
    ASSERT_NE(resets, nullptr);
    // 6000 is clamped to the year's maximum 5000, stored low byte first as 0x88, 0x13, since 19 x
    // 256 + 136 = 5000.
    year->SetValue(6000);
    resets->SetValue(7);
    EXPECT_EQ(year->GetValue(), 5000.0);
    EXPECT_EQ(year->GetRawByte(0) + 256 * year->GetRawByte(1), 5000);
    EXPECT_EQ(resets->GetRawByte(0), 7);
    EXPECT_TRUE(zefo.GetQueue().IsEmpty()) << "identity values are never written to the controller";
}

} // namespace

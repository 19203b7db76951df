/*
 * Checks the generation-4 definition through its packets and decoders without a port: which
 * parameter numbers exist, how raw bytes convert to values and back, and the new sensor, injector
 * and adapter names. It also covers the exact write packets and settings frame, the reply sizes,
 * and how images of each length are decoded. Further tests cover how live-data frames fill the OBD
 * values and how an OBD correction map is checked and stored. The tests use the PortlessDefinition
 * fixture's Value, Param, Request, Decoded and RawBits helpers.
 */
#include "PortlessDefinitionTestSupport.h"

#include "KontrolerMarkiZefo.h"
#include "VZParBits.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VZParVector.h"
#include "VirtualZefoParamWithString.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v4.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace {

using Bytes = std::vector<std::uint8_t>;

class Generation4 : public gentest::PortlessDefinition<TZefo_v4> {};

// --- Construction and parameters ---------------------------------------------

TEST_F(Generation4, RegistersEveryGeneration4NumberAndNoGapBetweenThem)
{
    EXPECT_DOUBLE_EQ(Value(1), 4.0);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v4*>(zefo_.GetMarki()), nullptr);
    // 2011 to 2018 are added by the loop below. The gap numbers lie inside these ranges and must
    // stay unregistered.
    std::vector<unsigned> numbers = {650, 651, 653, 654, 655, 660, 661, 665, 666, 680, 681, 682, 683,
                                     684, 700, 701, 702, 705, 706, 710, 715, 719, 720, 721, 723, 725,
                                     740, 741, 742, 745, 746, 747, 750, 751, 800, 801, 803, 804, 2100,
                                     2110, 2111, 2112};
    for (unsigned bank = 2011; bank <= 2018; ++bank)
        numbers.push_back(bank);
    for (const unsigned number : numbers)
        EXPECT_NE(zefo_.FindParameter<TVirtualZefoHardParameter>(number), nullptr) << number;
    for (const unsigned gap : {652u, 662u, 663u, 664u, 802u})
        EXPECT_EQ(zefo_.FindParameter<TVirtualZefoHardParameter>(gap), nullptr) << gap;
}

TEST_F(Generation4, RawDataReadsAsTheControllerMeantIt)
{
    struct Case {
        unsigned number;
        Bytes raw;
        double value;
    };
    // The cases pin the conversions. 701 and 702 are 100 − raw × 0.7812. 706 is raw / 13 and 700
    // is raw / 10. 721 is a little-endian word × 10 (0x2710 = 10000 → 100000), and 655 is a word /
    // 4 (0x1F40 = 8000 → 2000). 740 is raw × 100, and 653 and 800 are raw × 0.7812 − 99.9936.
    const Case cases[] = {
        {701, {0}, 100.0},
        {701, {128}, 100 - 128 * 0.7812},
        {702, {64}, 100 - 64 * 0.7812},
        {706, {13}, 1.0},
        {721, {0x10, 0x27}, 100000},
        {655, {0x40, 0x1F}, 2000.0},
        {653, {128}, 128 * 0.7812 - 99.9936},
        {653, {0}, -99.9936},
        {800, {255}, 255 * 0.7812 - 99.9936},
        {700, {50}, 5.0},
        {740, {60}, 6000},
        {710, {100}, 100},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Decoded(c.number, c.raw), c.value, 1e-9) << c.number;
}

TEST_F(Generation4, SettingAValueWritesItsRawData)
{
    struct Case {
        unsigned number;
        double value;
        Bytes raw;
    };
    // Encoding runs the same rules backwards. 0 on 701 is 100 / 0.7812 ≈ 128.01 → 128, 12 on 706
    // is 12 × 13 = 156, and 2.5 on 700 is 25.
    const Case cases[] = {
        {701, 0.0, {128}}, {701, 100.0, {0}}, {706, 12.0, {156}}, {721, 100000, {0x10, 0x27}}, {700, 2.5, {25}},
    };
    for (const Case& c : cases) {
        Param(c.number).SetValue(c.value);
        for (std::size_t i = 0; i < c.raw.size(); ++i)
            EXPECT_EQ(Param(c.number).GetRawByte(static_cast<unsigned>(i)), c.raw[i]) << c.number << " := " << c.value;
    }
}

TEST_F(Generation4, AddsSensorKindsAnInjectorTypeAndNamesTheAdapter)
{
    auto& sensor = Param<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160);
    struct Case {
        std::uint8_t code;
        double value;
        const char* name;
    };
    const Case cases[] = {{11, 4, "WPG1"}, {16, 5, "WPG2"}, {27, 6, "WPG4"},
                          {33, 7, "WPGH 1"}, {43, 8, "WPGH 2"}, {51, 9, "WPG 20K"}};
    for (const Case& c : cases) {
        // The code goes in bit by bit, bit 0 first, and DecodeRawData then turns it into the
        // kind's value: code 11 reads 4 and code 51 reads 9.
        for (unsigned bit = 0; bit < 8; ++bit)
            sensor.SetRawBitValue(bit, static_cast<std::uint8_t>((c.code >> bit) & 1));
        sensor.DecodeRawData();
        EXPECT_DOUBLE_EQ(sensor.GetValue(), c.value) << int(c.code);
        EXPECT_EQ(sensor.GetCurrentValueName(), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(112).GetValueName(14), QStringLiteral("Lovato JLP 4"));
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(112).GetValueName(13), QStringLiteral("RAIL HORIZON 2.8 Ohm"));
    EXPECT_DOUBLE_EQ(Value(2100), 0.0);
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(2100).GetCurrentValueName(), QStringLiteral("ZEFO-OBD Adapter"));
}

// --- Packets -----------------------------------------------------------------

TEST_F(Generation4, WritePacketsCarryTheirSettings)
{
    // Without OBD support the application side holds the adaptation and
    // bank bits; the packets are shown here with them free.
    for (const unsigned held : {720u, 2011u, 2012u, 2013u, 2014u, 2015u, 2016u, 2017u, 2018u})
        Param<TVZPar_template1BitParam>(held).EnableForcedValue(0);
    // Bank bits 2011 to 2018 are bits 0 to 7 of the 0x51 data byte, so 2011 with 2018 gives 0x81
    // and 2012 alone gives 0x02. The checksum is the low byte of F0 + 51 + 81 = 0x1C2, which is
    // 0xC2.
    for (const unsigned bank : {2011u, 2018u})
        Param(bank).SetValue(1);
    EXPECT_EQ(Request({0xF0, 0x51}), (Bytes{0xF0, 0x51, 0x81, 0xC2}));
    Param(2018).SetValue(0);
    Param(2011).SetValue(0);
    Param(2012).SetValue(1);
    EXPECT_EQ(Request({0xF0, 0x51}), (Bytes{0xF0, 0x51, 0x02, 0x43}));

    Param(721).SetValue(100000);
    EXPECT_EQ(Request({0xF0, 0x53}), (Bytes{0xF0, 0x53, 0x10, 0x27, 0x7A}));
    // 0x4F carries 0xFF here, and on the wire this request is the one counted as an adaptation
    // clear.
    EXPECT_EQ(Request({0xF0, 0x4F}), (Bytes{0xF0, 0x4F, 0xFF, 0x3E}));
    Param(720).SetValue(1);
    EXPECT_EQ(Request({0xF0, 0x4D}), (Bytes{0xF0, 0x4D, 0x01, 0x3E}));

    Param(705).SetValueAt(3, 7);
    // 0x48 carries 705's 256 cells after the two-byte head, and 0x4B carries 706's 61 cells. Each
    // ends with a checksum byte.
    const Bytes addressTable = Request({0xF0, 0x48});
    ASSERT_EQ(addressTable.size(), 2u + 256u + 1u);
    EXPECT_EQ(addressTable[2 + 3], 7);
    EXPECT_EQ(Request({0xF0, 0x4B}).size(), 2u + 61u + 1u);
}

TEST_F(Generation4, SettingsWriteAppendsTheGeneration4Settings)
{
    Param(725).SetValue(1);
    Param(715).SetValue(1);
    Param(720).SetValue(0);
    Param(700).SetValue(0.3);
    Param(721).SetValue(2560);
    Param(2013).SetValue(1);
    Param(705).SetValueAt(255, 25);
    Param(706).SetValueAt(0, 1);
    // In the 1010-byte frame, byte 293 is 0x50 from the 725, 720 and 715 flags, and 684 holds 700
    // (0.3 → 3). 686 onward holds 705's cells and 944 holds 706's first cell (1 → 13). 1006 is the
    // bank byte (2013 is bit 2, 0x04), and 1007 and 1008 carry 721 as 2560 / 10 = 256, low byte
    // first.
    const Bytes frame = Request({0xF0, 0x1A});
    ASSERT_EQ(frame.size(), 1010u);
    EXPECT_EQ(frame[293], 0x50);
    EXPECT_EQ(frame[684], 3);
    EXPECT_EQ(frame[686 + 255], 25);
    EXPECT_EQ(frame[944], 13);
    EXPECT_EQ(frame[1006], 0x04);
    EXPECT_EQ(frame[1007], 0x00);
    EXPECT_EQ(frame[1008], 0x01);
    EXPECT_EQ(frame[1009], std::accumulate(frame.begin(), frame.end() - 1, 0) & 0xFF);
}

TEST_F(Generation4, RepliesOfLiveDataAndImagesGrow)
{
    // Live data is 81 bytes and every settings-image read is 1346, the lengths DecodeLiveData and
    // DecodeSettingsImage take whole below.
    EXPECT_EQ(zefo_.GetLiveDataPacket()->GetReplyLength(), 81);
    EXPECT_EQ(zefo_.Packet({0xF0, 0x01, 0x01}).GetReplyLength(), 81);
    for (const Bytes& request : {Bytes{0xF0, 0x05, 0x00}, Bytes{0xF0, 0x26}, Bytes{0xF0, 0x0C, 0x00}, Bytes{0xF0, 0x0C, 0x01}})
        EXPECT_EQ(zefo_.Packet(request).GetReplyLength(), 1346);
    EXPECT_EQ(zefo_.Packet({0xF0, 0x1A}).GetReplyTimeout(), 500);
}

// --- Settings image ----------------------------------------------------------

TEST_F(Generation4, ShortImagesDecodeOnlyWhatTheyHoldWhole)
{
    Param(41).SetRawByte(0, 9);
    Param(102).SetRawByte(0, 2);
    Param<TVirtualZefoHardParameter>(80).SetRawByte(0, 1);

    EXPECT_FALSE(zefo_.DecodeSettingsImage(Bytes(298, 0x33)));
    EXPECT_EQ(Param(41).GetRawByte(0), 9) << "too short for the identification: nothing changes";
    EXPECT_EQ(Param(15).GetRawByte(0), 0);

    // 1345 bytes, one short, still stores the identification sections but no setting, and the
    // result stays false. Only all 1346 bytes return true and reach the settings, up to 721's
    // second byte at the end.
    EXPECT_FALSE(zefo_.DecodeSettingsImage(Bytes(1345, 0x33)));
    EXPECT_EQ(Param(41).GetRawByte(0), 0x33) << "the identification sections are decoded";
    EXPECT_EQ(Param(15).GetRawByte(0), 0x33);
    EXPECT_EQ(Param(102).GetRawByte(0), 2) << "the settings keep their data";
    EXPECT_EQ(Param<TVirtualZefoHardParameter>(80).GetRawByte(0), 1);

    EXPECT_TRUE(zefo_.DecodeSettingsImage(Bytes(1346, 0x33)));
    EXPECT_EQ(Param(102).GetRawByte(0), 0x33);
    EXPECT_EQ(Param<TVirtualZefoHardParameter>(80).GetRawByte(39), 0x33);
    EXPECT_EQ(Param(721).GetRawByte(1), 0x33);
}

TEST_F(Generation4, ImageBytesLandInTheirParameters)
{
    // The checks below find each split two-byte value with its low byte at raw index 0, wherever
    // the image places it.
    Bytes image(1346, 0);
    image[347] = 0xA5;
    // Byte 630 holds several flags: 0x70 sets 725, 720 and 715 and leaves 224, 170, 221 and 220 at
    // 0.
    image[630] = 0x70;
    // Byte 1343 is the bank byte, and 0x81 sets bits 0 and 7, which are 2011 and 2018.
    image[1343] = 0x81;
    image[341] = 0x11; // 103 high
    image[1016] = 0x22; // 103 low
    image[360] = 0x33; // 109 low
    image[633] = 0x44; // 109 high
    image[1344] = 0x55; // 721 low
    image[1345] = 0x66; // 721 high
    image[4] = 0x07; // year high
    image[5] = 0xEA;
    image[1021] = 0x12; // 700
    image[1023 + 255] = 0x19; // 705, last cell
    image[1279] = 0x42; // 710
    image[1281] = 0x0D; // 706, first cell
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));

    EXPECT_EQ(RawBits(160), 0xA5);
    for (const auto& [number, bit] : std::initializer_list<std::pair<unsigned, int>>{
             {725, 1}, {720, 1}, {715, 1}, {224, 0}, {170, 0}, {221, 0}, {220, 0}, {2011, 1}, {2012, 0}, {2018, 1}})
        EXPECT_EQ(Param(number).GetRawBit(0), bit) << number;
    struct Byte {
        unsigned number;
        unsigned index;
        std::uint8_t value;
    };
    for (const Byte& b : {Byte{103, 1, 0x11}, Byte{103, 0, 0x22}, Byte{109, 0, 0x33}, Byte{109, 1, 0x44},
                          Byte{721, 0, 0x55}, Byte{721, 1, 0x66}, Byte{35, 1, 0x07}, Byte{35, 0, 0xEA},
                          Byte{700, 0, 0x12}, Byte{705, 255, 0x19}, Byte{710, 0, 0x42}, Byte{706, 0, 0x0D}})
        EXPECT_EQ(Param(b.number).GetRawByte(b.index), b.value) << b.number << " byte " << b.index;

    // Decoding again clears the flags set before, so a flag bit missing from the new image is
    // written as 0, not kept.
    image[630] = 0x80;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    for (const unsigned number : {725u, 720u, 715u, 224u, 170u, 221u, 220u})
        EXPECT_EQ(Param(number).GetRawBit(0), 0) << "0x80 of byte 630 names no parameter: " << number;
}

TEST_F(Generation4, ASecondImageIsStoredAgainExceptTheDateReadOnce)
{
    // 612 and 613: the first and the last connection to a PC, eleven bytes
    // each; 613 keeps what the first image said.
    Bytes image(1346, 0);
    // 84 starts 612's eleven bytes and 95 starts 613's. 1021 is 700, which takes the second
    // image's value just as 612 does.
    image[84] = 0x11;
    image[95] = 0x22;
    image[1021] = 10;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    image[84] = 0x33;
    image[95] = 0x44;
    image[1021] = 20;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    EXPECT_EQ(Param<TVirtualZefoHardParameter>(612).GetRawByte(0), 0x33);
    EXPECT_EQ(Param<TVirtualZefoHardParameter>(613).GetRawByte(0), 0x22);
    EXPECT_EQ(Param(700).GetRawByte(0), 20);
}

// --- Live data -----------------------------------------------------------------

class Generation4LiveData : public Generation4 {
protected:
    // Layout: 68 is 719, 69 the OBD state and 70 the fault byte. 71 to 74 are the OBD trims, 75
    // and 76 are value 655 low byte first, and 77 to 80 are the controller's own trims for 800,
    // 801, 803 and 804.
    Bytes Frame(std::uint8_t state, std::uint8_t faults, std::array<std::uint8_t, 4> obdTrims,
                std::array<std::uint8_t, 4> ownTrims = {128, 128, 128, 128})
    {
        Bytes frame(81, 0);
        frame[68] = 77;
        frame[69] = state;
        frame[70] = faults;
        std::copy(obdTrims.begin(), obdTrims.end(), frame.begin() + 71);
        frame[75] = 0x40;
        frame[76] = 0x1F;
        std::copy(ownTrims.begin(), ownTrims.end(), frame.begin() + 77);
        return frame;
    }
    std::uint8_t Raw(unsigned number) { return Param(number).GetRawByte(0); }
};

TEST_F(Generation4LiveData, ActiveObdReadsFaultsTrimsAndTheirProducts)
{
    // State 0x01 marks OBD active. Fault byte 0x85 splits into its top bit, the lamp in 650, and
    // 0x05 in 651. The first two OBD trims combine into 665, where 160 and 144 give 180. The last
    // two, 128 each, give 128 in 666.
    zefo_.DecodeLiveData(Frame(0x01, 0x85, {160, 144, 128, 128}, {1, 2, 3, 4}));
    EXPECT_EQ(Param(680).GetRawBit(0), 1);
    EXPECT_EQ(Param(650).GetRawBit(0), 1);
    EXPECT_EQ(RawBits(651), 0x05);
    EXPECT_EQ(Raw(719), 77);
    EXPECT_EQ(Raw(665), 180);
    EXPECT_EQ(Raw(666), 128);
    EXPECT_EQ(Param(655).GetRawByte(1), 0x1F);
    EXPECT_EQ((std::array{Raw(800), Raw(801), Raw(803), Raw(804)}), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST_F(Generation4LiveData, CombinedTrimIsLimitedNotWrapped)
{
    struct Case {
        std::uint8_t shortTerm;
        std::uint8_t longTerm;
        std::uint8_t combined;
    };
    // The table fits short × long / 128, truncated and capped at 255: 160 × 144 / 128 = 180, 180 ×
    // 181 / 128 = 254.5 → 254, and 181 × 181 / 128 ≈ 255.96 → 255. A 0 on either side gives 0.
    const Case cases[] = {{128, 128, 128}, {160, 144, 180}, {255, 255, 255}, {254, 254, 255}, {181, 181, 255},
                          {180, 181, 254}, {0, 255, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TZefo_v4::CombinedTrimRaw(c.shortTerm, c.longTerm), c.combined)
            << int(c.shortTerm) << " x " << int(c.longTerm);
    zefo_.DecodeLiveData(Frame(0x01, 0, {254, 254, 254, 254}));
    EXPECT_EQ(Raw(665), 255) << "508 would wrap to 252";
}

TEST_F(Generation4LiveData, InactiveObdReadsZeroAndKeepsTheLamp)
{
    zefo_.DecodeLiveData(Frame(0x01, 0x85, {160, 144, 10, 20}));
    // The first frame turns the lamp on, so the second, with OBD inactive, can show the lamp is
    // kept while the OBD trims go back to 128.
    zefo_.DecodeLiveData(Frame(0x3A, 0x7F, {1, 2, 3, 4}, {5, 6, 7, 8}));
    EXPECT_EQ(Param(680).GetRawBit(0), 0);
    for (const auto& [number, bit] :
         std::initializer_list<std::pair<unsigned, int>>{{684, 1}, {683, 1}, {682, 1}, {681, 1}, {650, 1}})
        EXPECT_EQ(Param(number).GetRawBit(0), bit) << number;
    EXPECT_EQ(RawBits(651), 0);
    for (const unsigned trim : {653u, 654u, 660u, 661u, 665u, 666u})
        EXPECT_EQ(Raw(trim), 128) << trim;
    EXPECT_EQ(Param(655).GetRawByte(0), 0);
    EXPECT_EQ(Param(655).GetRawByte(1), 0);
    EXPECT_EQ(Raw(800), 5) << "the controller's own trims are read either way";
    EXPECT_EQ(Raw(804), 8);

    zefo_.DecodeLiveData(Bytes(80, 0xFF));
    EXPECT_EQ(Raw(800), 5) << "a short frame leaves the generation-4 values";
}

// --- OBD correction map --------------------------------------------------------

TEST_F(Generation4, CorrectionMapIsSizedByItsAxes)
{
    // The head is RPM start, end and step, then pressure start, end and step. (40 − 10) / 10 + 1 =
    // 4 by (60 − 20) / 20 + 1 = 3 gives 12 cells a bank, so 24 cell bytes follow for two banks.
    Bytes block{10, 40, 10, 20, 60, 20};
    for (std::uint8_t i = 0; i < 24; ++i)
        block.push_back(static_cast<std::uint8_t>(100 + i));
    zefo_.DecodeObdCorrectionMap(block);
    auto& bank1 = Param(750);
    auto& bank2 = Param(751);
    EXPECT_EQ(bank1.GetRawByteCount(), 12);
    EXPECT_EQ(bank2.GetRawByteCount(), 12);
    // Bank 1 ends with cell 11, 100 + 11 = 111, and bank 2 starts with the next block byte, 112.
    EXPECT_EQ(bank1.GetRawByte(11), 111);
    EXPECT_EQ(bank2.GetRawByte(0), 112);
    EXPECT_EQ(Param(742).GetRawByte(0), 10);
    EXPECT_EQ(Param(747).GetRawByte(0), 20);
}

TEST_F(Generation4, MalformedCorrectionMapChangesNothing)
{
    const Bytes cases[] = {
        {10, 40, 0, 20, 60, 20},                  // no RPM step
        {10, 40, 10, 20, 60, 0},                  // no pressure step
        {40, 10, 10, 20, 60, 20},                 // axis downwards
        {10, 40, 10, 20, 60},                     // no axes
        [] { Bytes b{10, 40, 10, 20, 60, 20}; b.resize(6 + 23, 1); return b; }(), // a cell short
    };
    for (const Bytes& block : cases) {
        // Each bad block throws before anything is stored, so the map keeps its 240-byte zero
        // default and 740 keeps its 0.
        EXPECT_THROW(zefo_.DecodeObdCorrectionMap(block), std::invalid_argument) << block.size();
        EXPECT_EQ(Param(750).GetRawByteCount(), 240);
        EXPECT_EQ(Param(750).GetRawByte(0), 0);
        EXPECT_EQ(Param(740).GetRawByte(0), 0);
    }
}

} // namespace

/*
 * Checks the generation-11 definition: that the built-in registry builds it with the requested
 * variant flag, which parameters it adds or replaces, how it converts values and reads settings as
 * switched off, and what its requests carry. It also checks the length of its settings write and
 * image for each variant, and where live frames, error replies and option replies land. Most tests
 * run on the Generation11 fixture: ReplyFrame wraps reply data and Reply completes the matching
 * packet of the fixture's portless zefo_. The variant tests instead build one definition per flag
 * with SetUpGeneration11.
 */
#include "PortlessDefinitionTestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerMarkiZefo.h"
#include "ParameterRules.h"
#include "KontrolerZefo_v11.h"
#include "VZParDisable.h"
#include "VZParListaBledow.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v11_Parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A generation-11 definition without a port, of either variant.
std::unique_ptr<TZefo_v11> SetUpGeneration11(bool variant)
{
    auto zefo = std::make_unique<TZefo_v11>(nullptr, QString());
    zefo->SetVariantFlag(variant);
    zefo->Setup(nullptr);
    zefo->GetQueue().LockAsSuccess();
    return zefo;
}

// Wraps data as a reply to request: the request's first byte, the total length as a big-endian
// pair, the request's second byte, the data, then the low byte of the sum of everything before it.
// For request {0xF0, 0x80, 0x00} and data {0x02} the length is 6 and the frame is {0xF0, 0x00,
// 0x06, 0x80, 0x02, 0x78}, since 240 + 6 + 128 + 2 = 376 and 376 - 256 = 120. The request needs at
// least two bytes.
Bytes ReplyFrame(const Bytes& request, const Bytes& data)
{
    const std::size_t length = data.size() + 5;
    // Made at its full length: GCC 12 warns of a bound it invents when a
    // short vector grows by an insert.
    Bytes frame(length);
    frame[0] = request[0];
    frame[1] = static_cast<std::uint8_t>(length >> 8);
    frame[2] = static_cast<std::uint8_t>(length);
    frame[3] = request[1];
    std::copy(data.begin(), data.end(), frame.begin() + 4);
    frame.back() = static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end() - 1, 0));
    return frame;
}

class Generation11 : public gentest::PortlessDefinition<TZefo_v11> {
protected:
    // Hands the packet that zefo_ holds for request a well-formed reply frame around data.
    void Reply(const Bytes& request, const Bytes& data) { zefo_.Packet(request).CompleteWithReply(ReplyFrame(request, data)); }
    void DecodeAll() { zefo_.GetRegistry().DecodeAll(); }
    std::uint8_t Raw(unsigned number, unsigned index = 0) { return Param(number).GetRawByte(index); }
};

} // namespace

// The last construction argument is the variant flag; the result, typed as the base generation,
// must be a generation-11 definition carrying that same flag.
TEST(BuiltInGenerations, Generation11IsBuiltWithTheRecognisedVariant)
{
    for (const bool variant : {false, true}) {
        std::unique_ptr<TZefo_v2> built = zefo::GenerationRegistry::BuiltIn().Construct(11, {nullptr, {}, variant});
        auto* const eleventh = dynamic_cast<TZefo_v11*>(built.get());
        ASSERT_NE(eleventh, nullptr);
        EXPECT_EQ(eleventh->GetVariantFlag(), variant);
    }
}

TEST_F(Generation11, ReplacesTheHalfSequenceEnleanmentAndCarriesItsKinds)
{
    EXPECT_DOUBLE_EQ(Value(1), 11.0);
    EXPECT_FALSE(zefo_.HasParameter(702));
    EXPECT_NE(zefo_.FindParameter<TVZPar_ZubozeniePrzyPolsekwencji>(703), nullptr);
    TVirtualZefoInternalParam* entry = nullptr;
    bool used = false;
    QString name;
    EParamBucketInfo state = EParamBucketInfo::Free;
    zefo_.GetRegistry().GetEntry(703, entry, used, name, state);
    EXPECT_EQ(name, QStringLiteral("Par_ZubozeniePrzyPolsekwencji"));
    EXPECT_NE(zefo_.FindParameter<TVZPar_SekwencjaWtrysku>(2240), nullptr);
    EXPECT_NE(zefo_.FindParameter<TVZPar_reserverd1ByteForParam>(2209), nullptr);
    EXPECT_NE(zefo_.GetKontrolerV11(), nullptr);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v11*>(zefo_.GetMarki()), nullptr);
    // The enleanment's request now carries 703.
    Param(703).SetValue(1.0);
    // The expected frame is the two request bytes, 703's encoded byte 106, and the low byte of 240
    // + 74 + 106 = 420, that is 164.
    EXPECT_EQ(Request({0xF0, 0x4A}), (Bytes{0xF0, 0x4A, 106, static_cast<std::uint8_t>(0xF0 + 0x4A + 106)}));
}

TEST_F(Generation11, ConvertsItsValues)
{
    // 2400 and 2425 read raw minus 128: 0x80 is 0, 0x00 is -128, 0xFF is 127.
    EXPECT_DOUBLE_EQ(Decoded(2400, {0x80}), 0.0);
    EXPECT_DOUBLE_EQ(Decoded(2400, {0x00}), -128.0);
    EXPECT_DOUBLE_EQ(Decoded(2425, {0xFF}), 127.0);
    // 905 steps by 5/1024: raw 255 reads 1275/1024, and its maximum 1.25 would need 256 steps,
    // more than a byte holds.
    EXPECT_DOUBLE_EQ(Decoded(905, {0xFF}), 1.2451171875);
    EXPECT_DOUBLE_EQ(Param(905).GetMaxValue(), 1.25);
    // The freeze frame reads as the live values it copies.
    EXPECT_DOUBLE_EQ(Param(3001).GetMaxValue(), Param(1001).GetMaxValue());
    EXPECT_DOUBLE_EQ(Decoded(3001, {25, 0}), Decoded(1001, {25, 0}));
    // 3110 is signed: 0xF6 is 246 - 256 = -10.
    EXPECT_DOUBLE_EQ(Decoded(3110, {0xF6}), -10.0);
}

// The acceleration enleanment has no code that switches it off: raw 0 is a
// value like any other. The settings that do have one keep it.
TEST_F(Generation11, OnlyTheSettingsWithADisableCodeReadAsSwitchedOff)
{
    // Settings with an offset and a disable code are asked as that class; any other number is
    // asked as a signed byte with a disable code.
    const auto enabled = [this](unsigned number) {
        if (auto* const offset = zefo_.FindParameter<TVZPar_template1OffsetByteWithDisable>(number))
            return offset->IsParamEnabled();
        return Param<TVZPar_template1ByteZnakWithDisable>(number).IsParamEnabled();
    };
    // Each row gives a raw byte, the value it reads and whether it reads enabled. 1320 reads raw x
    // 0.04 and 2200 raw x 0.2, so 50 gives 2 and 10; raw 0 switches them and 1355 off, while 2201
    // is switched off by 125 and still reads 125.
    const struct {
        unsigned number;
        std::uint8_t raw;
        bool enabled;
        double value;
    } cases[] = {
        {2208, 0, true, 0.0},   {2208, 12, true, 12.0}, {1320, 0, false, 0.0}, {1320, 50, true, 2.0},
        {1355, 0, false, 0.0},  {1355, 3, true, 3.0},   {2200, 0, false, 0.0}, {2200, 50, true, 10.0},
        {2201, 125, false, 125.0}, {2201, 40, true, 40.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Decoded(c.number, {c.raw}), c.value) << c.number << " raw " << int{c.raw};
        EXPECT_EQ(enabled(c.number), c.enabled) << c.number << " raw " << int{c.raw};
    }

    // Read as 0, the enleanment takes a new value.
    auto& enleanment = Param<TVZPar_template1OffsetByteWithDisable>(2208);
    Decoded(2208, {0});
    enleanment.SetValue(5.0);
    EXPECT_EQ(Raw(2208), 5);
    EXPECT_EQ(Request({0xF0, 0x7F}), (Bytes{0xF0, 0x7F, 0x05, static_cast<std::uint8_t>(0xF0 + 0x7F + 0x05)}));
}

TEST_F(Generation11, WritesItsRequests)
{
    // 2206 starts at 0: payload 0, and a checksum that is the low byte of 240 + 126 = 366, that is
    // 0x6E.
    EXPECT_EQ(Request({0xF0, 0x7E}), (Bytes{0xF0, 0x7E, 0x00, 0x6E}));
    // As on the hardware kind that has the gas-only mode: not held off.
    zefo::rules::HoldBit(zefo_, 2206, 0, false);
    Param(2206).SetValue(1.0);
    EXPECT_EQ(Request({0xF0, 0x7E}), (Bytes{0xF0, 0x7E, 0x01, 0x6F}));
    Param(2410).SetValue(0.0);
    const Bytes lambda = Request({0xF0, 0xB6});
    EXPECT_EQ(lambda.size(), 29u);
    // Index 2 + 10 skips the two request bytes to the eleventh payload byte, where 2410's value 0
    // appears as 0x80.
    EXPECT_EQ(lambda[2 + 10], 0x80);
    EXPECT_EQ(Request({0xF0, 0xB4}).size(), 159u);
    EXPECT_EQ(Request({0xF0, 0x81}), (Bytes{0xF0, 0x81, 0x88, 0xC6, 0xFA, static_cast<std::uint8_t>(0xF0 + 0x81 + 0x88 + 0xC6 + 0xFA)}));
}

TEST(Generation11Variants, SettingsWriteAndImageFollowTheVariant)
{
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant);
        const auto zefo = SetUpGeneration11(variant);
        auto& sequence = gentest::ParameterOf<TVZPar_SekwencjaWtrysku>(*zefo, 2240);
        sequence.SetRawByte(2, 0xAB);
        gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo, 2999).SetRawByte(0, 7);
        auto& write = zefo->Packet(zefo::request::SettingsWrite);
        write.BuildFrame();
        const Bytes frame = write.GetRequest();
        // The true variant's write is one byte shorter: it lacks the byte that the false variant
        // fills from 2999 at index 1236, just after the sequence byte at 1235.
        ASSERT_EQ(frame.size(), variant ? 1237u : 1238u);
        EXPECT_EQ(frame[1235], 0xAB);
        if (!variant) {
            EXPECT_EQ(frame[1236], 7); // the petrol addition as read, not a constant 0
        }
        for (const Bytes& image : {zefo::request::SettingsImage, zefo::request::SettingsImagePart1,
                                   zefo::request::CalibrationAbort, zefo::request::AllSettings})
            EXPECT_EQ(zefo->Packet(image).GetReplyLength(), variant ? 1533 : 1534);
        EXPECT_EQ(zefo->SettingsWriteEntryOf(1210), 331);
    }
}

TEST(Generation11Variants, TheImageReadsAreOfOneLengthAndALongerImageChangesNoFrame)
{
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant);
        const auto zefo = SetUpGeneration11(variant);
        const std::size_t imageSize = variant ? 1533 : 1534;
        const std::size_t writeSize = variant ? 1237 : 1238;
        Bytes image(imageSize + 1, 0);
        image[0] = 11;
        // The decode result is not checked; what is checked is that an image one byte too long
        // leaves the write and reply lengths unchanged.
        zefo->DecodeSettingsImage(image);

        auto& write = zefo->Packet(zefo::request::SettingsWrite);
        write.BuildFrame();
        EXPECT_EQ(write.GetRequest().size(), writeSize);
        for (const Bytes& request : {zefo::request::SettingsImage, zefo::request::SettingsImagePart1,
                                     zefo::request::CalibrationAbort, zefo::request::AllSettings}) {
            auto& read = zefo->Packet(request);
            read.BuildFrame();
            EXPECT_EQ(read.GetReplyLength(), static_cast<std::int32_t>(imageSize));
            // Each read refuses a reply one byte longer than the image and accepts one of exactly
            // its length.
            EXPECT_FALSE(read.IsReplyValid(ReplyFrame(read.GetRequest(), Bytes(imageSize + 1, 0))))
                << "a reply one byte long is refused";
            EXPECT_TRUE(read.IsReplyValid(ReplyFrame(read.GetRequest(), Bytes(imageSize, 0))));
            EXPECT_EQ(read.GetReplyLength(), static_cast<std::int32_t>(imageSize));
        }
    }
}

TEST(Generation11Variants, TheImageHoldsTheGeneration11SettingsAtItsEnd)
{
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant);
        const auto zefo = SetUpGeneration11(variant);
        auto& addition = gentest::ParameterOf<TVirtualZefoHardParameter>(*zefo, 2999);
        // 9 is set first, so the true variant, whose image lacks the last byte, can be seen to
        // leave 2999 alone.
        addition.SetRawByte(0, 9);
        Bytes image(variant ? 1533 : 1534, 0);
        image[1526] = 0x20; // gas-only mode
        image[1527] = 12;   // acceleration enleanment
        image[1530] = 0x81; // the sequence 1, 0, 2, ...
        image[1531] = 0xC6;
        image[1532] = 0xFA;
        if (!variant)
            image[1533] = 4;
        // The generation-11 settings sit at the image's end: byte 1526 feeds 2206, byte 1527 feeds
        // 2208, and bytes from 1530 on feed 2240.
        ASSERT_TRUE(zefo->DecodeSettingsImage(image));
        EXPECT_EQ(gentest::ParameterOf<TVirtualZefoHardParameter>(*zefo, 2206).GetRawBit(0), 1);
        EXPECT_EQ(gentest::ParameterOf<TVirtualZefoHardParameter>(*zefo, 2208).GetRawByte(0), 12);
        EXPECT_EQ(gentest::ParameterOf<TVirtualZefoHardParameter>(*zefo, 2240).GetRawByte(0), 0x81);
        EXPECT_EQ(addition.GetRawByte(0), variant ? 9 : 4);
        image.pop_back();
        EXPECT_FALSE(zefo->DecodeSettingsImage(image));
    }
}

TEST_F(Generation11, DecodesOnlyWholeLiveFrames)
{
    Bytes frame(78, 0);
    frame[1] = 0x40;   // the controller asks for an error read
    frame[46] = 200;   // supply voltage
    frame[5] = 0xFF;   // not read
    frame[76] = 0x2C;  // petrol time of the Mazda-type signal
    frame[77] = 0x01;
    frame[62] = 77;    // engine load
    // One byte short, the frame is not decoded: 1080 keeps 0 although byte 46 holds 200.
    zefo_.DecodeLiveData(Bytes(frame.begin(), frame.end() - 1));
    EXPECT_EQ(Param(1080).GetRawByte(0), 0);
    // The whole frame fills 2247 from byte 1, 1080 from byte 46, 1601's two bytes from bytes 76
    // and 77 in order, and 719 from byte 62.
    zefo_.DecodeLiveData(frame);
    EXPECT_EQ(Param(2247).GetRawBit(0), 1);
    EXPECT_EQ(Raw(1080), 200);
    EXPECT_EQ(Raw(1601, 0), 0x2C);
    EXPECT_EQ(Raw(1601, 1), 0x01);
    EXPECT_EQ(Raw(719), 77);
}

TEST_F(Generation11, LiveFramesSelectTheMapBlockAndReadObdOnlyWhileActive)
{
    Bytes frame(78, 0);
    frame[52] = 0x02; // block 2 with bit 7 clear
    zefo_.DecodeLiveData(frame);
    frame[52] = 0x83; // block 3: its top bits are not read
    for (std::size_t i = 64; i <= 70; ++i)
        frame[i] = 0x55;
    // Block 3 with bit 7 set leaves 813 at 0, and with byte 63 clear the trims 653 and 665 keep
    // 128 despite the 0x55 bytes.
    zefo_.DecodeLiveData(frame);
    EXPECT_EQ(Param(813).GetRawBit(0), 0);
    EXPECT_EQ(Raw(653), 128);
    EXPECT_EQ(Raw(665), 128);
    frame[63] = 0x01; // OBD active
    frame[65] = 128;  // short-term trim
    frame[66] = 160;  // long-term trim
    frame[52] = 0x82; // block 2: bit 7 is the adaptation assistant
    // With byte 63 set and block 2 selected, bit 7 sets 813 and 665 takes 160 from byte 66; 653
    // reads 128 from byte 65.
    zefo_.DecodeLiveData(frame);
    EXPECT_EQ(Param(813).GetRawBit(0), 1);
    EXPECT_EQ(Raw(653), 128);
    EXPECT_EQ(Raw(665), 160);
}

TEST_F(Generation11, ReservedFlagsSwitchTheSlots)
{
    // Flags 0x02 activate 2210 and leave 2209 off; flags 0x00 turn 2210 off again.
    Reply({0xF0, 0x80, 0x00}, {0x02});
    EXPECT_FALSE(Param<TVZPar_reserverd1ByteForParam>(2209).IsActive());
    EXPECT_TRUE(Param<TVZPar_reserverd1ByteForParam>(2210).IsActive());
    Reply({0xF0, 0x80, 0x00}, {0x00});
    EXPECT_FALSE(Param<TVZPar_reserverd1ByteForParam>(2210).IsActive());
}

TEST_F(Generation11, TheErrorsReplyBringsErrorsListAndFreezeFrame)
{
    Bytes data(96, 0);
    data[1] = 0x20;  // 1514
    data[2] = 0x04;  // 1519
    data[4] = 0x80;  // 1538
    data[5] = 7;     // first record of the stored list
    data[45] = 0x01; // the freeze frame is valid
    data[46] = 13;
    data[79] = 0x0A; // engine speed, raw byte 1 first
    data[80] = 0x14;
    data[88] = 0x78;
    // Read before any reply: 1500 starts at 1, and the whole reply clears it.
    const std::uint8_t before = Param(1500).GetRawBit(0);
    Reply({0xF0, 0x82, 0x00}, Bytes(data.begin(), data.end() - 1));
    EXPECT_EQ(Raw(2991), 0);
    // The whole reply sets 1514, 1519 and 1538 from bytes 1, 2 and 4 and leaves 1515 clear. Byte 5
    // goes to 80, bytes 45 and 46 to 2990 and 2991, bytes 79 and 80 to 3030 in swapped order, and
    // byte 88 to 3600.
    Reply({0xF0, 0x82, 0x00}, data);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(Param(1500).GetRawBit(0), 0);
    EXPECT_EQ(Param(1514).GetRawBit(0), 1);
    EXPECT_EQ(Param(1515).GetRawBit(0), 0);
    EXPECT_EQ(Param(1519).GetRawBit(0), 1);
    EXPECT_EQ(Param(1538).GetRawBit(0), 1);
    EXPECT_EQ(Raw(80, 0), 7);
    EXPECT_EQ(Param(2990).GetRawBit(0), 1);
    EXPECT_EQ(Raw(2991), 13);
    EXPECT_EQ(Raw(3030, 1), 0x0A);
    EXPECT_EQ(Raw(3030, 0), 0x14);
    EXPECT_EQ(Raw(3600, 0), 0x78);
}

TEST_F(Generation11, TheRpmCorrectionReplyLeavesTheFirstRow)
{
    for (unsigned i = 0; i < 338; ++i)
        Param(1210).SetRawByte(i, 1);
    // A 338-byte reply of 9s overwrites bytes 26 to 337 only; bytes 0 to 25 keep the 1 set before.
    Reply({0xF0, 0x5D}, Bytes(338, 9));
    EXPECT_EQ(Raw(1210, 0), 1);
    EXPECT_EQ(Raw(1210, 25), 1);
    EXPECT_EQ(Raw(1210, 26), 9);
    EXPECT_EQ(Raw(1210, 337), 9);
}

TEST_F(Generation11, OptionFlagsBringTheGasOnlyMode)
{
    // 0x20 in the option flags sets 2206, as the same value does at image byte 1526.
    Reply({0xF0, 0x7A, 0x00}, {0x20});
    EXPECT_EQ(Param(2206).GetRawBit(0), 1);
}

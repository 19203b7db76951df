// The generation-2 packet set: request frames, reply headers and settings of
// every packet, the two block writes, and what the build does with raw data
// of the wrong size.

#include "ControllerStandIns.h"
#include "Gen2LayoutTestSupport.h"

#include "VirtualZefoTransmissionQueue.h"
#include "VirtualZefoTransmissionQueue_v2.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using gen2test::B;
using gen2test::Bytes;
using gen2test::FlagByte;
using gen2test::LayoutZefo;
using gen2test::RawBitsByte;
using gen2test::V;
using gen2test::WithChecksum;

// Hex text is compared instead of byte vectors, so a failure prints both frames readably.
std::string Hex(const Bytes& bytes)
{
    std::string text;
    char buffer[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", byte);
        text += buffer;
    }
    return text;
}

// One expected packet. `reply` is the reply's data length without the 5 framing bytes.
// `secondQueue` picks the live-data packet of the second queue instead of looking the request up.
// The remaining fields are the expected timeout, retry limit and the two pauses.
struct PacketCase {
    Bytes request;          // constant request bytes; the packet is found by them
    bool secondQueue;
    Bytes payload;          // the whole request before the checksum
    std::int32_t reply;     // reply data bytes
    std::int32_t timeout;
    std::int32_t sendLimit;
    std::uint32_t timeoutPause;
    std::uint32_t answerPause;
};

Bytes Cat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The first raw byte of each listed parameter, in order, as `FillPattern` set it.
Bytes Each(std::initializer_list<unsigned> numbers)
{
    Bytes bytes;
    for (const unsigned n : numbers)
        bytes.push_back(V(n));
    return bytes;
}

// The first raw byte of every parameter from `first` through `last` inclusive.
Bytes Numbers(unsigned first, unsigned last)
{
    Bytes bytes;
    for (unsigned n = first; n <= last; ++n)
        bytes.push_back(V(n));
    return bytes;
}

// Raw bytes 0 to count-1 of one parameter.
Bytes All(unsigned number, int count)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(V(number, i));
    return bytes;
}

// A data byte whose bit 0 carries the parameter's raw bit 0 and whose other bits are zero. Since
// B(172) is 1 (172 % 3 = 1), Low(172) is 0x01; since B(171) is 0, Low(171) is 0x00.
std::uint8_t Low(unsigned number) { return FlagByte({0, 0, 0, 0, 0, 0, 0, number}); }

// Every packet but the two long block writes, as the packet table lays them
// out: the request with the current raw data, the reply and the settings.
std::vector<PacketCase> Cases()
{
    // A write: the request bytes followed by its data, an empty reply, four sends, and pauses of
    // 100 and 20.
    const auto ack = [](Bytes request, const Bytes& data, std::int32_t timeout = 50) {
        return PacketCase{request, false, Cat(request, data), 0, timeout, 4, 100, 20};
    };
    // A read: the request alone, a reply of `reply` data bytes, and the same retry and pause
    // settings as a write.
    const auto read = [](Bytes request, std::int32_t reply, std::int32_t timeout = 50) {
        return PacketCase{request, false, request, reply, timeout, 4, 100, 20};
    };
    // The second-queue live read differs from the main-queue one: a 200 timeout, no retry limit
    // and no pauses.
    return {
        {{0xF0, 0x01, 0x01}, true, {0xF0, 0x01, 0x01}, 68, 200, 0, 0, 0},
        read({0xF0, 0x01, 0x01}, 68),
        ack({0xF0, 0x02}, Each({106, 180, 181, 182, 107})),
        ack({0xF0, 0x03}, {FlagByte({0, 0, 0, 0, 0, 0, 172, 1310}),
                           FlagByte({1068, 1067, 1066, 1065, 1064, 1063, 1062, 1061})}),
        read({0xF0, 0x05, 0x00}, 1021),
        read({0xF0, 0x08, 0x08}, 15, 500),
        ack({0xF0, 0x0A}, Each({101})),
        ack({0xF0, 0x0B}, All(405, 256)),
        read({0xF0, 0x0C, 0x00}, 1021),
        read({0xF0, 0x0C, 0x01}, 1021),
        ack({0xF0, 0x0D}, Cat(Numbers(150, 153), {RawBitsByte(160)})),
        ack({0xF0, 0x0E}, Each({112})),
        ack({0xF0, 0x0F}, Each({105})),
        ack({0xF0, 0x10, 0x00}, {}),
        ack({0xF0, 0x12}, Each({163})),
        ack({0xF0, 0x13}, Each({161})),
        ack({0xF0, 0x17}, {Low(171)}),
        ack({0xF0, 0x18}, Each({162})),
        ack({0xF0, 0x19}, Each({180, 183, 181})),
        ack({0xF0, 0x1B}, Each({102})),
        ack({0xF0, 0x1E}, Each({107})),
        ack({0xF0, 0x1F}, Each({108})),
        ack({0xF0, 0x20}, Numbers(450, 459)),
        ack({0xF0, 0x21}, {Low(173)}),
        ack({0xF0, 0x22}, {V(109, 1), V(109, 0)}),
        ack({0xF0, 0x23}, Each({110})),
        ack({0xF0, 0x24}, Each({111})),
        ack({0xF0, 0x25}, {}),
        read({0xF0, 0x26}, 1021, 500),
        ack({0xF0, 0x27}, Each({164})),
        ack({0xF0, 0x28}, {Low(175)}),
        ack({0xF0, 0x29}, {Low(176)}),
        ack({0xF0, 0x2A, 0x02}, {}),
        ack({0xF0, 0x2A, 0x01}, {}),
        ack({0xF0, 0x2B}, Each({106})),
        ack({0xF0, 0x2D}, {Low(177)}),
        ack({0xF0, 0x2E}, {Low(220)}),
        ack({0xF0, 0x2F}, Each({115})),
        ack({0xF0, 0x30}, Each({116})),
        ack({0xF0, 0x31}, {Low(1091)}),
        ack({0xF0, 0x33}, {Low(221)}),
        ack({0xF0, 0x34}, {}),
        ack({0xF0, 0x35}, Numbers(300, 307)),
        ack({0xF0, 0x37}, Each({118})),
        ack({0xF0, 0x38}, Each({119})),
        ack({0xF0, 0x39}, Each({120})),
        ack({0xF0, 0x3A}, Each({121})),
        ack({0xF0, 0x3C}, {}),
        ack({0xF0, 0x3D}, {Low(170)}),
        ack({0xF0, 0x3E}, All(1210, 338)),
        ack({0xF0, 0x3F}, Cat(All(1211, 26), All(1215, 5)), 500),
        ack({0xF0, 0x40}, {V(103, 1), V(103, 0)}),
        ack({0xF0, 0x41}, {V(104, 1), V(104, 0)}),
        ack({0xF0, 0x42}, {V(117, 1), V(117, 0)}),
        ack({0xF0, 0x43}, Each({223})),
        ack({0xF0, 0x44}, Each({226})),
        ack({0xF0, 0x45}, {Low(224)}),
    };
}

class Gen2PacketSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pattern gives each raw byte a value that depends on its parameter and index, so a
        // data byte taken from the wrong place shows in the hex comparison.
        zefo_.Setup(nullptr);
        gen2test::FillPattern(zefo_);
    }

    TVZTransmissionCombinedPacket_v2& Packet(const PacketCase& c) const
    {
        // The second-queue live packet has the same request bytes as a main-queue packet, so it
        // cannot be found through `Packet`.
        return c.secondQueue ? *zefo_.GetLiveDataPacket() : zefo_.Packet(c.request);
    }
    // The request as it goes out now.
    static Bytes Request(TVZTransmissionCombinedPacket_v2& packet)
    {
        // The frame is rebuilt from the current raw data before it is read, so the tests see what
        // a send would carry now.
        packet.BuildFrame();
        return packet.GetRequest();
    }

    LayoutZefo zefo_{nullptr, {}};
};

TEST_F(Gen2PacketSet, EveryPacketSendsItsBytesAndExpectsItsReply)
{
    const std::vector<PacketCase> cases = Cases();
    // The 57 listed cases plus the settings write (0x1A) and the information write (0x3B) make up
    // every packet the build creates.
    ASSERT_EQ(cases.size() + 2, 59u) << "57 here, the settings and the information-area writes below";
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(Hex(c.request) + (c.secondQueue ? "(second queue)" : ""));
        TVZTransmissionCombinedPacket_v2& packet = Packet(c);
        EXPECT_EQ(Hex(Request(packet)), Hex(WithChecksum(c.payload)));
        // The expected reply header holds the whole frame length, which is the data plus 5. A
        // 1021-byte read gives 1026, or 0x04 0x02.
        const std::int32_t frame = c.reply + 5;
        EXPECT_EQ(packet.GetReplyHeader(), (Bytes{0xF0, std::uint8_t(frame >> 8), std::uint8_t(frame), c.request[1]}));
        EXPECT_EQ(packet.GetReplyLength(), c.reply);
        EXPECT_EQ(packet.GetReplyTimeout(), c.timeout);
        EXPECT_EQ(packet.GetMaxRetries(), c.sendLimit);
        EXPECT_EQ(packet.GetTimeoutPause(), c.timeoutPause);
        EXPECT_EQ(packet.GetAnswerPause(), c.answerPause);
        EXPECT_EQ(packet.GetPriority(), 10u);
        EXPECT_EQ(packet.GetQueue(), c.secondQueue ? static_cast<TVirtualZefoTransmissionQueue*>(&zefo_.GetSecondQueue())
                                                   : &zefo_.GetQueue());
        // None of these packets may be the instruction packet type; only the information write is.
        EXPECT_EQ(dynamic_cast<TVZInstrukcjaIOS*>(&packet), nullptr);
    }
    EXPECT_EQ(zefo_.GetPacketCount(), 59u);
}

TEST_F(Gen2PacketSet, FramesOfTheWorkedExamples)
{
    // The last byte of each expected frame is the sum of the bytes before it modulo 256. For
    // example, 0xF0 + 0x0C + 0x00 = 0x1FC, which gives 0xFC.
    EXPECT_EQ(Request(zefo_.Packet({0xF0, 0x0C, 0x00})), (Bytes{0xF0, 0x0C, 0x00, 0xFC}));
    EXPECT_EQ(zefo_.Packet({0xF0, 0x0C, 0x00}).GetReplyHeader(), (Bytes{0xF0, 0x04, 0x02, 0x0C}));
    EXPECT_EQ(zefo_.Packet({0xF0, 0x0C, 0x00}).GetReplyFrameLength(), 1026);

    zefo_.Raw(101).SetRawByte(0, 0x04);
    EXPECT_EQ(Request(zefo_.Packet({0xF0, 0x0A})), (Bytes{0xF0, 0x0A, 0x04, 0xFE}));
    EXPECT_EQ(zefo_.Packet({0xF0, 0x0A}).GetReplyHeader(), (Bytes{0xF0, 0x00, 0x05, 0x0A}));

    for (TVZTransmissionCombinedPacket_v2* live : {zefo_.GetLiveDataPacket(), &zefo_.Packet({0xF0, 0x01, 0x01})}) {
        EXPECT_EQ(Request(*live), (Bytes{0xF0, 0x01, 0x01, 0xF2}));
        EXPECT_EQ(live->GetReplyHeader(), (Bytes{0xF0, 0x00, 0x49, 0x01}));
    }
    // The two live packets build equal frames but are separate objects, one for each queue.
    EXPECT_NE(zefo_.GetLiveDataPacket(), &zefo_.Packet({0xF0, 0x01, 0x01}));
}

TEST_F(Gen2PacketSet, ARequestCarriesTheLatestDataOfEveryParameterItMaps)
{
    // A write of 152 sends 150, 151 and 153 and the bits of 160 as they are now.
    zefo_.Raw(150).SetRawByte(0, 0x11);
    zefo_.Raw(152).SetRawByte(0, 0x22);
    for (unsigned bit = 0; bit < 8; ++bit)
        zefo_.Raw(160).SetRawBit(bit, bit == 7 || bit == 0 ? 1 : 0, 1);
    const Bytes request = Request(zefo_.Packet({0xF0, 0x0D}));
    // Two request bytes, five data bytes and a checksum. Bits 7 and 0 of 160 give the last data
    // byte, 0x81.
    ASSERT_EQ(request.size(), 8u);
    EXPECT_EQ(Hex(request), Hex(WithChecksum({0xF0, 0x0D, 0x11, V(151), 0x22, V(153), 0x81})));

    // 1310 in bit 0 and 172 in bit 1 of the first data byte, the injector
    // activity bits in the second.
    zefo_.Raw(1310).SetRawBit(0, 1, 1);
    zefo_.Raw(172).SetRawBit(0, 0, 1);
    for (unsigned n = 1061; n <= 1068; ++n)
        zefo_.Raw(n).SetRawBit(0, n == 1061 || n == 1068 ? 1 : 0, 1);
    // 1310 set and 172 clear give 0x01. 1061 in bit 0 and 1068 in bit 7 give 0x81. Setting 172
    // afterwards turns bit 1 on, giving 0x03.
    EXPECT_EQ(Request(zefo_.Packet({0xF0, 0x03})), WithChecksum({0xF0, 0x03, 0x01, 0x81}));
    zefo_.Raw(172).SetRawBit(0, 1, 1);
    EXPECT_EQ(Request(zefo_.Packet({0xF0, 0x03}))[2], 0x03);
}

TEST_F(Gen2PacketSet, SettingsWriteCarriesTheWholeSettingsBlock)
{
    // Every byte starts as 0xEE, so a slot that the placements below fail to fill shows up in the
    // comparison. The asserts check the running offset at each block boundary.
    Bytes expected(684, 0xEE);
    std::size_t at = 0;
    const auto put = [&](const Bytes& bytes) {
        for (const std::uint8_t byte : bytes)
            expected.at(at++) = byte;
    };
    // 103 and 104 are split in this block: index 1 goes near the start and index 0 near the end.
    put({0xF0, 0x1A, V(101), V(102), V(103, 1), V(104, 1)});
    put(Numbers(150, 153));
    put({RawBitsByte(160)});
    put(Numbers(161, 164));
    put({FlagByte({177, 176, 175, 174, 173, 172, 171, 222})});
    put(Each({105, 106, 180, 181, 182, 107, 108}));
    put({V(109, 0)});
    put(Numbers(110, 112));
    ASSERT_EQ(at, 27u);
    put(Numbers(450, 459));
    put(All(405, 256));
    ASSERT_EQ(at, 293u);
    put({FlagByte({0, 0, 0, 0, 224, 170, 221, 220}), V(115), V(116), V(109, 1)});
    put(Numbers(300, 307));
    put({V(117, 1)});
    put(Numbers(118, 121));
    ASSERT_EQ(at, 310u);
    put(All(1210, 338));
    put(All(1211, 26));
    put(All(1215, 5));
    ASSERT_EQ(at, 679u);
    // The last five bytes bring the settings block to 684; with the checksum the request is 685
    // bytes.
    put({V(103, 0), V(104, 0), V(117, 0), V(223), V(226)});
    ASSERT_EQ(at, 684u);

    TVZTransmissionCombinedPacket_v2& packet = zefo_.Packet({0xF0, 0x1A});
    const Bytes request = Request(packet);
    ASSERT_EQ(request.size(), 685u);
    EXPECT_EQ(Hex(request), Hex(WithChecksum(expected)));
    EXPECT_EQ(packet.GetReplyLength(), 0);
    EXPECT_EQ(packet.GetReplyTimeout(), 500);
    EXPECT_EQ(packet.GetMaxRetries(), 4);
    EXPECT_EQ(packet.GetAnswerPause(), 20u);
    EXPECT_EQ(packet.GetTimeoutPause(), 100u);
    EXPECT_EQ(packet.GetPriority(), 10u);
}

TEST_F(Gen2PacketSet, InformationWriteIsTheInstructionPacketWithTheInformationBlock)
{
    Bytes expected{0xF0, 0x3B};
    // Five 4-byte counters and eleven 11-byte parameters make 2 + 20 + 121 = 143 bytes. A flag
    // byte and 640 follow, then zeros up to 257, and the checksum brings the total to 258.
    for (unsigned counter = 0; counter < 5; ++counter)
        expected = Cat(expected, All(9000 + counter, 4));
    for (const unsigned n : {610u, 611u, 612u, 613u, 614u, 615u, 620u, 621u, 622u, 623u, 624u})
        expected = Cat(expected, All(n, 11));
    ASSERT_EQ(expected.size(), 143u);
    expected.push_back(FlagByte({0, 0, 0, 0, 0, 0, 631, 630}));
    expected.push_back(V(640));
    expected.resize(257, 0x00);

    TVZTransmissionCombinedPacket_v2& packet = zefo_.Packet({0xF0, 0x3B});
    auto* const instruction = dynamic_cast<TVZInstrukcjaIOS*>(&packet);
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->GetOwner(), &zefo_);
    // 613 holds on to the date it first received, so the pattern value `FillPattern` wrote may not
    // be there. The expectation copies whatever 613 actually holds.
    if (!zefo_.IsStandIn(613)) {
        // 613 keeps the first date it was given; compare what it holds.
        for (int i = 0; i < 11; ++i)
            expected[2 + 20 + 33 + static_cast<std::size_t>(i)] = zefo_.Raw(613).GetRawByte(static_cast<unsigned>(i));
    }
    const Bytes request = Request(packet);
    ASSERT_EQ(request.size(), 258u);
    EXPECT_EQ(Hex(request), Hex(WithChecksum(expected)));
    // The expected reply frame is 0x0104 = 260 bytes long. This packet alone has priority 15;
    // every other packet has 10.
    EXPECT_EQ(packet.GetReplyHeader(), (Bytes{0xF0, 0x01, 0x04, 0x3B}));
    EXPECT_EQ(packet.GetPriority(), 15u);
    EXPECT_EQ(packet.GetReplyTimeout(), 500);
    EXPECT_EQ(packet.GetMaxRetries(), 4);
    EXPECT_EQ(packet.GetQueue(), &zefo_.GetQueue());
}

TEST_F(Gen2PacketSet, ReplyHandlersAreTheFirstSubscribersOfTheirPackets)
{
    // A subscriber added after the build sees the reply already stored.
    TVZTransmissionCombinedPacket_v2& packet = zefo_.Packet({0xF0, 0x0C, 0x00});
    Bytes image(1021, 0);
    image[339] = 0x5C;
    std::uint8_t seen = 0;
    packet.SuccessEvent.Add(TVirtualZefoClosure(&seen, 0, [&] { seen = zefo_.Raw(101).GetRawByte(0); }));
    // The header must match the packet's expected header (1026 = 0x04 0x02 for command 0x0C) for
    // the reply to reach its handlers.
    Bytes frame = Cat({0xF0, 0x04, 0x02, 0x0C}, image);
    packet.CompleteWithReply(WithChecksum(frame));
    EXPECT_EQ(seen, 0x5C);
}

TEST(Gen2InstructionPacket, WithoutTheLiveDataPacketItChainsToItFailsAtOnce)
{
    TVirtualZefoTransmissionQueue queue;
    // This packet is built on its own with no owner, so it has no live-data packet.
    TVZInstrukcjaIOS packet(&queue);
    EXPECT_EQ(packet.GetPriority(), TVZInstrukcjaIOS::kPriority);
    int failures = 0;
    packet.FailureEvent.Add(TVirtualZefoClosure(&failures, 0, [&] { ++failures; }));
    // The send fails at once: the failure event fires exactly once and nothing is queued.
    packet.Send();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(queue.IsEmpty());
}

// --- The build against raw data of the wrong size or none ----------------------

class BareZefo : public TZefo_v2 {
public:
    explicit BareZefo(int multiplierBytes = -1) : TZefo_v2(nullptr, {}), multiplierBytes_(multiplierBytes) {}
    void CreateParameters() override
    {
        CreatePacketSet();
        // Everything the layouts name, but the multiplier map as the test
        // asks: of its size, of another or none.
        for (const auto& [number, size] : gen2test::LayoutSizes()) {
            if (number != 405)
                Register(std::make_shared<gen2test::StandIn>(nullptr, size.bytes, size.bits), number, "StandIn");
        }
        // Every counter is replaced unconditionally, so these four-byte counters are what the
        // information write reads.
        for (auto& counter : workTimeCounters_)
            counter = Keep(std::make_shared<TVZPar_template4ByteParam>());
        if (multiplierBytes_ >= 0)
            Register(std::make_shared<gen2test::StandIn>(nullptr, multiplierBytes_, 0), 405, "Par_MapaMnoznika");
        // The helper is given two callbacks: one adds a packet by its request bytes, and one
        // registers a one-byte parameter under a given number.
        gentest::AddControllerStandIns(
            *this, [this](const Bytes& request) { AddPacket(request); },
            [this](unsigned number) {
                Register(std::make_shared<TVZPar_template1ByteParam>(nullptr, 0, 255, 1), number, "StandIn");
            });
    }

private:
    int multiplierBytes_;
};

TEST(Gen2PacketSetBuild, AMultiplierMapOfAnotherSizeStopsTheBuild)
{
    // 255 bytes, one short of the 256 the settings write lays out for 405, makes
    // `CompleteParameters` throw `std::logic_error`. 256 bytes goes through.
    BareZefo wrong(255);
    wrong.CreateParameters();
    EXPECT_THROW(wrong.CompleteParameters(), std::logic_error);
    BareZefo right(256);
    right.CreateParameters();
    EXPECT_NO_THROW(right.CompleteParameters());
}

TEST(Gen2PacketSetBuild, APayloadNamingRawDataThatNoTableBuiltStopsTheBuild)
{
    // Zeros in the multiplier map's place would overwrite the controller's
    // map with every settings write.
    BareZefo zefo;
    // Here 405 is missing entirely. The error text must name it, not just report some error.
    zefo.CreateParameters();
    try {
        zefo.CompleteParameters();
        FAIL() << "the build went through";
    } catch (const std::logic_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("parameter 405, which no table built"), std::string::npos)
            << fault.what();
    }
}

// --- The tables of the build ------------------------------------------------------

TEST(Gen2PacketSetTables, EveryWrittenParameterQueuesItsOwnPacket)
{
    LayoutZefo zefo(nullptr, {});
    zefo.Setup(nullptr);
    // For every number in `SentBy`, the parameter must exist and its packet must be the very
    // packet those request bytes find, not just one with an equal frame.
    for (const auto& [number, request] : gen2test::SentBy()) {
        SCOPED_TRACE(number);
        TVirtualZefoHardParameter* const parameter = zefo.FindParameter<TVirtualZefoHardParameter>(number);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->GetPacket(), &zefo.Packet(request));
    }
}

} // namespace

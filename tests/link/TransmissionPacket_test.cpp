/*
 * Exercises the combined frame packet without a queue. The tests cover how its payload map of
 * constant bytes, constant bits and bound parameter bytes and bits turns into bytes, and how
 * bindings are checked and listed. They also cover how Finish frames the request with a checksum
 * and predicts the reply header, and how replies are checked for lead byte, command, length and
 * checksum, whether copied or read in place. The remaining tests cover completion from outside,
 * the refusal to construct while the global extra hardware response time is nonzero, and failure
 * on Send without a queue.
 */
#include "LinkTestParameter.h"
#include "VZTransmissionCombinedPacket_v2.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame packet without a queue; only its map, frame and reply checks are used.
struct Frame : TVZTransmissionCombinedPacket_v2 {
    // The null queue keeps every test local. Only mapping, framing and reply checks run, plus the
    // failing Send.
    Frame() : TVZTransmissionCombinedPacket_v2(nullptr, 10) {}
};

// Builds into an empty vector, so the result is the payload alone.
Bytes Payload(const TVZTransmissionCombinedPacket& packet)
{
    Bytes out;
    packet.BuildPayload(out);
    return out;
}

struct PayloadCase {
    const char* name;
    std::function<void(TVZTransmissionCombinedPacket&, LinkTestParameter&)> build;
    Bytes payload;
};

TEST(CombinedPacket, PayloadMapGivesTheBytes)
{
    const PayloadCase cases[] = {
        {"bits first is most significant",
         [](auto& p, auto&) { for (int bit : {1, 0, 1, 0, 0, 0, 0, 1}) p.AddBit(std::uint8_t(bit)); },
         {0xA1}},
        {"a bit value other than 1 is 0",
         [](auto& p, auto&) { for (int bit : {2, 1, 1, 1, 1, 1, 1, 1}) p.AddBit(std::uint8_t(bit)); },
         {0x7F}},
        {"an open bit group is reserved but not written",
         [](auto& p, auto&) { p.AddBit(1); p.AddBit(1); p.AddBit(1); },
         {0x00}},
        {"constants then a parameter's bytes",
         [](auto& p, auto& par) { p.AddByte(0xF0); p.AddByte(0x01); p.AssignAllBytes(&par); },
         {0xF0, 0x01, 0x12, 0x34}},
        {"parameter bits among constant bits",
         [](auto& p, auto& par) {
             // Constant 1, parameter bit 0 (0), then parameter bit 1 (1), then five zeros gives
             // 1010 0000 = 0xA0. Parameter byte 1 then adds 0x34.
             p.AddBit(1); p.AssignBit(&par, 0); p.AssignBit(&par, 1);
             for (int i = 0; i < 5; ++i) p.AddBit(0);
             p.AssignByte(&par, 1);
         },
         {0xA0, 0x34}},
        {"a byte after an open group takes its place; the spare byte stays 0",
         [](auto& p, auto&) { p.AddBit(1); p.AddByte(0x55); },
         {0x55, 0x00}},
        {"the end mark adds nothing",
         [](auto& p, auto&) { p.AddByte(0x0F); p.Finish(); },
         {0x0F}},
    };
    for (const auto& c : cases) {
        Frame packet;
        // Each case gets a fresh packet and parameter, with bytes 12 34 and bits 0 and 1.
        LinkTestParameter parameter({0x12, 0x34}, {0, 1});
        c.build(packet, parameter);
        EXPECT_EQ(Payload(packet), c.payload) << c.name;
        // The byte count matches the built payload, including the zero byte reserved for an open
        // bit group.
        EXPECT_EQ(packet.GetByteCount(), static_cast<std::int32_t>(c.payload.size())) << c.name;
    }
}

// A raw bit element a settings file brought in as 2 reads as clear; the wire
// must say what the parameter shows.
TEST(CombinedPacket, AParameterBitOtherThanOneIsSentClear)
{
    Frame packet;
    LinkTestParameter parameter({}, {2, 1});
    packet.AssignBit(&parameter, 0);
    packet.AssignBit(&parameter, 1);
    for (int i = 0; i < 6; ++i)
        packet.AddBit(0);
    // Parameter bit 0 is raw 2 and is sent as 0; bit 1 is 1. Then six zeros: 0100 0000 = 0x40.
    EXPECT_EQ(Payload(packet), (Bytes{0x40}));
}

TEST(CombinedPacket, BuildPayloadAppendsAndReadsParametersWhenBuilt)
{
    Frame packet;
    LinkTestParameter parameter({0x12, 0x34}, {});
    packet.AssignByte(&parameter, 1);
    // The change made after binding still shows, because the byte is read at build time.
    // BuildPayload appends after the existing 0xEE instead of replacing it.
    parameter.SetRawByte(1, 0x99);
    Bytes out{0xEE};
    packet.BuildPayload(out);
    EXPECT_EQ(out, (Bytes{0xEE, 0x99}));
}

TEST(CombinedPacket, ParameterListAndBindingChecks)
{
    Frame packet;
    LinkTestParameter two({1, 2}, {0});
    LinkTestParameter none({}, {});
    packet.AssignByte(&two, 0);
    packet.AssignBit(&two, 0);
    packet.AssignAllBytes(&none);
    packet.AssignByte(nullptr, 0);
    // Each bound parameter appears once, in binding order, even one bound with no bytes. A null
    // binding adds nothing to the list.
    EXPECT_EQ(packet.GetParameters(), (std::vector<TVirtualZefoHardParameter*>{&two, &none}));

    LinkTestParameter third({7}, {});
    // Each bad binding raises runtime_error with the text given: byte 5 of a one-byte parameter, a
    // bit of a parameter with no bits, and byte 3 of that parameter placed at position 0.
    const struct {
        std::function<void()> bind;
        std::string text;
    } bad[] = {
        {[&] { packet.AssignByte(&third, 5); }, "Error! TVZTransmissionCombinedPacket@AssignByte()"},
        {[&] { packet.AssignBit(&third, 0); }, "Error! TVZTransmissionCombinedPacket@AssignBit()"},
        {[&] { packet.AssignByteAt(0, &third, 3); }, "Error! TVZTransmissionCombinedPacket@AssignByte()"},
    };
    for (const auto& b : bad) {
        try {
            b.bind();
            ADD_FAILURE() << b.text << " did not raise";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), b.text);
        }
    }
    EXPECT_EQ(packet.GetParameters().size(), 2u) << "a failed binding lists nothing";
    // A position beyond the payload map raises out_of_range instead.
    EXPECT_THROW(packet.AssignByteAt(99, &third, 0), std::out_of_range);

    // ClearPayload empties both the byte map and the parameter list.
    packet.ClearPayload();
    EXPECT_EQ(packet.GetByteCount(), 0);
    EXPECT_TRUE(packet.GetParameters().empty());
}

TEST(CombinedPacket, EncodesEveryBoundEntryOnTransmit)
{
    Frame packet;
    LinkTestParameter parameter({1, 2}, {0});
    packet.AddByte(0xF0);
    packet.AddByte(0x02);
    packet.AssignAllBytes(&parameter);
    packet.AssignBit(&parameter, 0);
    packet.Finish();
    packet.Transmit(nullptr);
    // Each bound entry is encoded once per Transmit: the two bytes from AssignAllBytes plus the
    // one bit make 3.
    EXPECT_EQ(parameter.encodes, 3);
}

struct RequestFrameCase {
    Bytes payload;
    std::int32_t replyLength;
    Bytes request;
    Bytes header;
};

TEST(FramePacket, RequestFrameAndExpectedHeader)
{
    // The request is the payload plus its byte sum mod 256, e.g. F0 + 03 + FF + 01 = 0x1F3, giving
    // F3. The header is F0, then the reply frame length replyLength + 5 as two bytes with the high
    // byte first (300 + 5 = 305 = 01 31), then the command.
    const RequestFrameCase cases[] = {
        {{0xF0, 0x01, 0x01}, 68, {0xF0, 0x01, 0x01, 0xF2}, {0xF0, 0x00, 0x49, 0x01}},
        {{0xF0, 0x03, 0xFF, 0x01}, 0, {0xF0, 0x03, 0xFF, 0x01, 0xF3}, {0xF0, 0x00, 0x05, 0x03}},
        {{0xF0, 0x07}, 300, {0xF0, 0x07, 0xF7}, {0xF0, 0x01, 0x31, 0x07}},
    };
    for (const auto& c : cases) {
        Frame packet;
        for (std::uint8_t byte : c.payload)
            packet.AddByte(byte);
        packet.SetReplyLength(c.replyLength);
        packet.Finish();
        EXPECT_EQ(packet.GetRequest(), c.request);
        EXPECT_EQ(packet.GetReplyHeader(), c.header);
        EXPECT_EQ(packet.GetReplyFrameLength(), c.replyLength + 5);
        EXPECT_EQ(packet.GetCommand(), c.payload[1]);
    }
}

struct ReplyCase {
    const char* name;
    bool variable;
    std::int32_t replyLength;
    Bytes reply;
    bool valid;
};

TEST(FramePacket, ReplyChecks)
{
    // The checksum is the low byte of the sum of all preceding bytes: F0 + 00 + 07 + 05 + AA + BB
    // = 0x261, giving 61. In the fixed case, F0 + 12 + 34 + 05 + AA + BB = 0x2A0, giving A0.
    const ReplyCase cases[] = {
        {"four bytes are never a reply", false, 0, {0xF0, 0x00, 0x04, 0x05}, false},
        {"fixed length: the length bytes are not compared", false, 2,
         {0xF0, 0x12, 0x34, 0x05, 0xAA, 0xBB, 0xA0}, true},
        {"fixed length: wrong size", false, 3, {0xF0, 0x00, 0x07, 0x05, 0xAA, 0xBB, 0x61}, false},
        {"wrong checksum", false, 2, {0xF0, 0x00, 0x07, 0x05, 0xAA, 0xBB, 0x62}, false},
        {"wrong lead byte", false, 2, {0xF1, 0x00, 0x07, 0x05, 0xAA, 0xBB, 0x62}, false},
        {"wrong command", false, 2, {0xF0, 0x00, 0x07, 0x06, 0xAA, 0xBB, 0x62}, false},
        {"variable length", true, 0, {0xF0, 0x00, 0x07, 0x05, 0xAA, 0xBB, 0x61}, true},
        {"variable length disagrees with the size", true, 0, {0xF0, 0x00, 0x08, 0x05, 0xAA, 0xBB, 0x62}, false},
    };
    for (const auto& c : cases) {
        Frame packet;
        packet.AddByte(0xF0);
        packet.AddByte(0x05);
        packet.SetReplyLength(c.replyLength);
        packet.SetVariableLength(c.variable);
        packet.Finish();
        // Four bytes are below the five a frame with no data needs. A variable-length reply is
        // instead held to its own length field, which must equal its size.
        EXPECT_EQ(packet.IsReplyValid(c.reply), c.valid) << c.name;
        // The in-place check applies only to fixed-length packets, and it must agree with the
        // check on the copy.
        if (!c.variable) {
            EXPECT_EQ(packet.IsFixedLengthReplyValid(c.reply.data(), c.reply.size()), c.valid) << c.name;
        }
        // A valid variable reply sets the reply length to 7 − 5 = 2, and the next BuildFrame puts
        // that length into the expected header.
        if (c.variable && c.valid) {
            EXPECT_EQ(packet.GetReplyLength(), 2) << c.name;
            packet.BuildFrame();
            EXPECT_EQ(packet.GetReplyHeader(), (Bytes{0xF0, 0x00, 0x07, 0x05})) << c.name;
        }
    }
}

// The checksum of a reply read in place: every byte counts, however long the reply, with bytes
// of 0xFF throughout (the most a byte adds) and lengths on either side of eight-byte steps.
TEST(FramePacket, ALongReplyIsCheckedInPlaceAsACopyIs)
{
    for (const std::int32_t dataLength : {0, 1, 3, 7, 8, 9, 90, 1019, 1020, 1021, 2043, 2044, 2100, 5000}) {
        for (const std::uint8_t fill : {std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
            Frame packet;
            packet.AddByte(0xF0);
            packet.AddByte(0x05);
            packet.SetReplyLength(dataLength);
            packet.Finish();
            Bytes reply{0xF0, 0x00, 0x00, 0x05};
            reply.resize(reply.size() + static_cast<std::size_t>(dataLength), fill);
            unsigned sum = 0;
            for (const std::uint8_t byte : reply)
                sum += byte;
            reply.push_back(static_cast<std::uint8_t>(sum));
            EXPECT_TRUE(packet.IsFixedLengthReplyValid(reply.data(), reply.size())) << dataLength;
            EXPECT_TRUE(packet.IsReplyValid(reply)) << dataLength;
            // A checksum off by one must fail even when every data byte is 0xFF.
            reply.back() = static_cast<std::uint8_t>(sum + 1);
            EXPECT_FALSE(packet.IsFixedLengthReplyValid(reply.data(), reply.size())) << dataLength;
            reply.back() = static_cast<std::uint8_t>(sum);
            // Flipping one bit in the middle must get the same verdict from both checks. For a
            // zero-length reply that index, 5 / 2 + 2 = 4, is the checksum byte itself.
            reply[reply.size() / 2 + 2] ^= 0x01;
            EXPECT_EQ(packet.IsFixedLengthReplyValid(reply.data(), reply.size()), packet.IsReplyValid(reply))
                << dataLength;
        }
    }
}

TEST(FramePacket, ReplyDataAndCompletionFromOutside)
{
    Frame packet;
    EXPECT_TRUE(packet.GetReplyData().empty());
    EXPECT_FALSE(packet.WasSuccessful());
    packet.CompleteWithReply({0xF0, 0x00, 0x07, 0x05, 0xAA, 0xBB, 0x61});
    EXPECT_TRUE(packet.WasSuccessful());
    // The data is what lies between the four-byte header and the checksum.
    EXPECT_EQ(packet.GetReplyData(), (Bytes{0xAA, 0xBB}));
}

TEST(FramePacket, RefusesToExistWithExtraHardwareResponseTime)
{
    // The constructor throws while this global is nonzero. It is reset afterwards so later packets
    // can be built.
    additionalHardwareResponseTime = 5;
    try {
        Frame packet;
        ADD_FAILURE() << "constructed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "additionalHardwareResponseTime != 0");
    }
    additionalHardwareResponseTime = 0;
}

TEST(FramePacket, WithoutAQueueASendFails)
{
    Frame packet;
    int failures = 0;
    packet.FailureEvent.Add(TVirtualZefoClosure(&failures, 0, [&failures] { ++failures; }));
    // With no queue, Send reports its failure through FailureEvent right away, exactly once.
    packet.Send();
    EXPECT_EQ(failures, 1);
}

} // namespace

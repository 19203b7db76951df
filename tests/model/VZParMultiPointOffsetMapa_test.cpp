/*
 * Checks the multi-point offset map. Its raw image is one first-index byte followed by one Y byte
 * per point. Point i has X equal to the first index plus i times the X step, and Y equal to its
 * byte times the Y step. The Update fixture counts ChangeEvent firings, and its Cycle latches
 * change flags before decoding. The tests cover decoding, the rejection of first indexes that
 * leave too little room, round-trip encoding, single-byte setters with clamping and bounds checks,
 * and a write held by a packet and restored on failure.
 */
#include "ModelTestSupport.h"
#include "VZParMultiPointOffsetMapa.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The collected-map updates: 5 points, X step 1.0, Y step 0.1, no packet.
struct Update {
    TVZPar_templateMultiPointOffsetMapa map{nullptr, 5, 1.0, 0.1};
    int changes = 0;
    Update()
    {
        // The closure counts each firing, so the tests can tell a real decode change from a
        // repeated or rejected image.
        map.ChangeEvent.Add(TVirtualZefoClosure(this, 1, [this] { ++changes; }));
        // The counter is reset after the construction's zero image decodes, so each test counts
        // only its own changes.
        Cycle(); // the construction's zero image
        changes = 0;
    }
    void Receive(const std::vector<std::uint8_t>& bytes)
    {
        for (unsigned i = 0; i < bytes.size(); ++i)
            map.SetRawByte(i, bytes[i]);
    }
    void Cycle()
    {
        map.LatchChangeFlags();
        map.DecodeRawData();
    }
    std::vector<std::uint8_t> Raw() const
    {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < map.GetRawByteCount(); ++i)
            bytes.push_back(map.GetRawByte(static_cast<unsigned>(i)));
        return bytes;
    }
};

} // namespace

TEST(MultiPointOffsetMapa, DecodesPointsFromTheFirstIndex)
{
    Update u;
    // One first-index byte plus five Y bytes makes 6.
    EXPECT_EQ(u.map.GetRawByteCount(), 6);
    // First index 10 gives X values 10 to 14, and Y bytes 1 to 5 give 0.1 to 0.5.
    u.Receive({10, 1, 2, 3, 4, 5});
    u.Cycle();
    EXPECT_TRUE(u.map.IsChanged());
    EXPECT_EQ(u.changes, 1);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(u.map.GetX(i), 10.0 + i);
        EXPECT_NEAR(u.map.GetY(i), 0.1 * (i + 1), 1e-12);
    }

    // 251 + 4 = 255 is rejected. The decode keeps the previous points, reports no change and fires
    // nothing.
    u.Receive({251, 9, 9, 9, 9, 9}); // no points available
    u.Cycle();
    EXPECT_FALSE(u.map.IsChanged());
    EXPECT_EQ(u.changes, 1);
    EXPECT_DOUBLE_EQ(u.map.GetX(0), 10.0);
    EXPECT_NEAR(u.map.GetY(0), 0.1, 1e-12);

    // 250 + 4 gives X(4) = 254 and is accepted. The Y byte 9 gives 0.9.
    u.Receive({250, 9, 9, 9, 9, 9}); // the last valid first index
    u.Cycle();
    EXPECT_EQ(u.changes, 2);
    EXPECT_DOUBLE_EQ(u.map.GetX(4), 254.0);
    EXPECT_NEAR(u.map.GetY(4), 0.9, 1e-12);
}

TEST(MultiPointOffsetMapa, EncodingReproducesTheDecodedBytes)
{
    Update u;
    const std::vector<std::uint8_t> bytes{17, 0, 7, 255, 128, 3};
    u.Receive(bytes);
    u.Cycle();
    u.map.EncodeRawData();
    EXPECT_EQ(u.Raw(), bytes);
}

TEST(MultiPointOffsetMapa, SettersEncodeTheirByteAndDecodeBack)
{
    Update u;
    u.Receive({10, 1, 2, 3, 4, 5});
    u.Cycle();
    // 1.25 / 0.1 = 12.5 becomes byte 13.
    u.map.SetY(2, 1.25); // half up: 12.5 -> 13
    // For point 0 the first index is the X itself, so X 40 writes byte 40.
    u.map.SetX(0, 40.0);
    EXPECT_EQ(u.Raw(), (std::vector<std::uint8_t>{40, 1, 2, 13, 4, 5}));
    EXPECT_FALSE(u.map.IsWriteRequested());
    EXPECT_FALSE(u.map.IsLocked()); // no packet: committed at once
    u.Cycle();
    // X(3) = 40 + 3 × 1.0 = 43.
    EXPECT_DOUBLE_EQ(u.map.GetX(3), 43.0);
    EXPECT_NEAR(u.map.GetY(2), 1.3, 1e-12);

    // X 52 at point 2 gives a first index of 52 − 2 × 1.0 = 50.
    u.map.SetX(2, 52.0); // the first index follows: 50
    EXPECT_EQ(u.map.GetRawByte(0), 50);
    // 30 / 0.1 = 300 does not fit in a byte, so the byte becomes 255.
    u.map.SetY(0, 30.0); // beyond a byte: held at the top, not wrapped
    EXPECT_EQ(u.map.GetRawByte(1), 255);
    u.map.SetY(1, -1.0);
    EXPECT_EQ(u.map.GetRawByte(2), 0);
    const auto before = u.Raw();
    // Point 5 is past the last of the five, so nothing is written.
    EXPECT_THROW(u.map.SetY(5, 0.1), std::out_of_range);
    EXPECT_EQ(u.Raw(), before);
}

TEST(MultiPointOffsetMapa, WriteThroughAPacketIsHeldAndRestored)
{
    RecordingPacket packet;
    TVZPar_templateMultiPointOffsetMapa map(&packet, 5, 1.0, 0.1);
    map.SetRawByte(1, 5);
    map.DecodeRawData();
    // Y 2.0 gives byte 20. With a packet the byte is sent once and held.
    map.SetY(0, 2.0);
    EXPECT_EQ(packet.sends, 1);
    map.SetRawByte(1, 6); // a reply while the write is held
    // The reply does not replace the held byte 20.
    EXPECT_EQ(map.GetRawByte(1), 20);
    packet.FailureEvent.Fire();
    // A failure restores the byte from before the edit, 5, which decodes as 0.5.
    EXPECT_EQ(map.GetRawByte(1), 5);
    map.DecodeRawData();
    EXPECT_NEAR(map.GetY(0), 0.5, 1e-12);
}

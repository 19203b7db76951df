#include "ModelTestSupport.h"
#include "SerializacjaDanych.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

TEST(HardParameter, RawBytesMarkOnlyRealChanges)
{
    RawParameter p(2, 0);
    p.DecodeRawData(); // take the construction's new-data mark
    p.SetRawByte(0, 0);
    EXPECT_FALSE(p.HasNewData());
    p.SetRawByte(0, 5);
    EXPECT_TRUE(p.HasNewData());
    EXPECT_TRUE(p.MustEncode());
    EXPECT_EQ(p.GetRawByte(0), 5);
    EXPECT_THROW(p.SetRawByte(2, 1), std::out_of_range);
    EXPECT_THROW(p.GetRawByte(2), std::out_of_range);
    EXPECT_THROW(RawParameter(0, 1).GetRawValue(), std::out_of_range);
}

TEST(HardParameter, RawBitsFromSourceAndMask)
{
    RawParameter p(0, 1);
    struct Case { std::uint8_t source, mask, stored; };
    for (const Case& c : {Case{0x50, 0x40, 1}, Case{0x50, 0x20, 0}, Case{0xFF, 3, 0}, Case{0x80, 0x80, 1}}) {
        p.SetRawBit(0, c.source, c.mask);
        EXPECT_EQ(p.GetRawBit(0), c.stored) << int(c.source) << "/" << int(c.mask);
    }
    struct Put { std::uint8_t bit, target, mask, result; };
    for (const Put& c : {Put{0, 0xFF, 64, 0xBF}, Put{1, 0x00, 64, 0x40}, Put{1, 0x00, 3, 0x00}}) {
        p.SetRawBitValue(0, c.bit);
        std::uint8_t target = c.target;
        p.PutRawBit(0, target, c.mask);
        EXPECT_EQ(target, c.result);
    }
}

TEST(HardParameter, EditLockKeepsALocalChangeUntilTheOutcome)
{
    RecordingPacket packet;
    RawParameter p(1, 0, &packet);
    p.SetRawByte(0, 10);

    p.BeginEdit();
    p.SetRawByte(0, 11); // ignored: the parameter holds
    EXPECT_EQ(p.GetRawByte(0), 10);
    p.UnlockRawData();
    p.SetRawByte(0, 20); // a local change, written while unlocked
    p.BeginEdit();       // a second edit keeps the first backup
    p.Send();
    EXPECT_EQ(packet.sends, 1);
    EXPECT_EQ(p.IsSendPending(), 1);
    EXPECT_TRUE(p.HasNewData());

    p.SetRawByte(0, 99); // an incoming reply during the edit
    EXPECT_EQ(p.GetRawByte(0), 20);

    packet.FailureEvent.Fire();
    EXPECT_EQ(p.GetRawByte(0), 10); // back to the state before the first change
    EXPECT_FALSE(p.IsEditing());
    EXPECT_EQ(p.IsSendPending(), 0);
    p.SetRawByte(0, 30); // unlocked again
    EXPECT_EQ(p.GetRawByte(0), 30);

    p.BeginEdit();
    packet.SuccessEvent.Fire();
    EXPECT_FALSE(p.IsLocked());
    EXPECT_EQ(p.GetRawByte(0), 30);

    // Reverting without an open edit restores nothing.
    p.RevertEdit();
    EXPECT_EQ(p.GetRawByte(0), 30);
}

TEST(HardParameter, SendWithoutPacketCommitsAtOnceAndRebindingMovesSubscriptions)
{
    RawParameter p(1, 0);
    p.BeginEdit();
    p.Send();
    EXPECT_FALSE(p.IsEditing());
    EXPECT_FALSE(p.IsLocked());
    EXPECT_TRUE(p.HasNewData());

    RecordingPacket oldPacket, newPacket;
    p.SetPacket(&oldPacket);
    p.SetPacket(&newPacket);
    EXPECT_EQ(oldPacket.FailureEvent.GetCount(), 0);
    EXPECT_EQ(newPacket.SuccessEvent.GetCount(), 1);
    {
        RawParameter shortLived(1, 0, &newPacket);
        EXPECT_EQ(newPacket.SuccessEvent.GetCount(), 2);
    }
    EXPECT_EQ(newPacket.SuccessEvent.GetCount(), 1); // a dead parameter is never called

    // A parameter whose packet died first is destroyed without touching it.
    auto early = std::make_unique<RecordingPacket>();
    auto survivor = std::make_unique<RawParameter>(1, 0, early.get());
    early.reset();
    EXPECT_NO_THROW(survivor.reset());
}

TEST(HardParameter, ParameterBlocks)
{
    RawParameter p(2, 1);
    p.SetRawByte(0, 0xAA);
    p.SetRawByte(1, 0xBB);
    p.SetRawBitValue(0, 1);
    TSerializacjaDanych s;
    p.SaveToStream(s);
    EXPECT_EQ(s.GetBytes(), QByteArray::fromHex("010000000200000001aabb"));

    // N = 0, M = 1 and one byte: loads into a one-byte parameter...
    TSerializacjaDanych block;
    block.SetBytes(QByteArray::fromHex("000000000100000042"));
    RawParameter one(1, 0);
    one.DecodeRawData();
    one.LoadFromStream(block);
    EXPECT_EQ(one.GetRawByte(0), 0x42);
    EXPECT_TRUE(one.HasNewData());

    // ...and is skipped whole by a two-byte one.
    block.SetPosition(0);
    RawParameter two(2, 0);
    two.LoadFromStream(block);
    EXPECT_EQ(block.GetPosition(), 9);
    EXPECT_EQ(two.GetRawByte(0), 0);

    // A block cut short leaves the parameter as it was.
    TSerializacjaDanych cut;
    cut.SetBytes(QByteArray::fromHex("0000000002000000cc"));
    two.SetRawByte(0, 7);
    EXPECT_THROW(two.LoadFromStream(cut), EReadError);
    EXPECT_EQ(two.GetRawByte(0), 7);
}

// A bit element counts as set only when it holds exactly 1: one of another
// value is kept as the file holds it, read and sent as clear, and saved back
// unchanged.
TEST(HardParameter, BitElementsOtherThanZeroOrOneLoadAsRead)
{
    TSerializacjaDanych block;
    block.SetBytes(QByteArray::fromHex("020000000000000002ff"));
    RawParameter p(0, 2);
    p.LoadFromStream(block);
    EXPECT_EQ(p.GetRawBit(0), 2);
    EXPECT_EQ(p.GetRawBit(1), 0xFF);
    std::uint8_t target = 0xFF;
    p.PutRawBit(0, target, 0x01);
    EXPECT_EQ(target, 0xFE);

    TSerializacjaDanych saved;
    p.SaveToStream(saved);
    EXPECT_EQ(saved.GetBytes(), block.GetBytes());
}

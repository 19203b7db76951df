/*
 * Checks the vector parameters: byte cells decoded as raw times scale, byte cells decoded as raw
 * times step plus offset, and bit cells packed eight to a byte. Each factory builds one kind with
 * a controller map's constants and an optional packet. The tests use the Cycle and RawOf helpers
 * around decode and raw access. They cover per-cell decoding and setting, clamping, half-up
 * rounding and byte saturation, bulk setters matching cell-by-cell sets, held cells, bounds
 * errors, limits, resizing, bit packing and saving, and the edit lock that survives replies and
 * restores on failure.
 */
#include "ModelTestSupport.h"
#include "SerializacjaDanych.h"
#include "VZParVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using MakeParam = std::function<std::unique_ptr<TVirtualZefoScalarParam>(TVirtualZefoTransmissionPacket*)>;

// The constants of the maps the controllers actually use.
const MakeParam multiplierMap = [](TVirtualZefoTransmissionPacket* p) {
    // 256 cells at 0.01 per raw step, so byte 123 reads 1.23.
    return std::make_unique<TVZPar_templateMultiByteParam>(p, 256, 0.01, 0.0, 2.55);
};
const MakeParam rpmCorrection = [](TVirtualZefoTransmissionPacket* p) {
    // 338 cells where raw × 0.78125 − 99.955 is the value, set within ±100.
    return std::make_unique<TVZPar_templateMultiByteWithOffsetParam>(p, 338, -99.955, 0.78125, -100.0, 100.0);
};
const MakeParam temperatureCorrection = [](TVirtualZefoTransmissionPacket* p) {
    // 26 cells where the value is raw − 128, so 128 reads 0.
    return std::make_unique<TVZPar_templateMultiByteWithOffsetParam>(p, 26, -128.0, 1.0, -100.0, 100.0);
};
const MakeParam wideOffset = [](TVirtualZefoTransmissionPacket* p) {
    // A limit of ±1000 lets a set value pass the range a byte can encode.
    return std::make_unique<TVZPar_templateMultiByteWithOffsetParam>(p, 4, 0.0, 1.0, -1000.0, 1000.0);
};
const MakeParam wideBytes = [](TVirtualZefoTransmissionPacket* p) {
    return std::make_unique<TVZPar_templateMultiByteParam>(p, 4, 1.0, 0.0, 300.0);
};
const MakeParam halfSteps = [](TVirtualZefoTransmissionPacket* p) {
    return std::make_unique<TVZPar_templateMultiByteParam>(p, 4, 0.5, 0.0, 127.5);
};
const MakeParam adaptationLocks = [](TVirtualZefoTransmissionPacket* p) {
    // 10 cells of one bit each, set within 0 to 1.
    return std::make_unique<TVZPar_templateMultiBitWithOffsetParam>(p, 10, 0.0, 1.0, 0.0, 1.0);
};

} // namespace

TEST(VectorParam, IncomingRawDecodesCellByCell)
{
    struct Case {
        const char* what;
        MakeParam make;
        unsigned cell;
        std::uint8_t raw;
        double value;
    };
    const Case cases[] = {
        {"multiplier", multiplierMap, 3, 123, 1.23},
        {"multiplier top", multiplierMap, 255, 255, 2.55},
        {"temperature correction", temperatureCorrection, 0, 28, -100.0},
        {"temperature correction zero", temperatureCorrection, 25, 128, 0.0},
        {"rpm correction bottom", rpmCorrection, 0, 0, -99.955},
        {"rpm correction top", rpmCorrection, 337, 255, 255 * 0.78125 - 99.955},
        {"half steps", halfSteps, 1, 7, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = c.make(nullptr);
        // The first cycle stores the zero image, so a later byte of 0 brings no change.
        Cycle(*p);
        p->SetRawByte(c.cell, c.raw);
        // The expected value is traced through the kind's constants. For example, the temperature
        // bottom is 28 − 128 = −100, and raw 0 on the rpm map gives the offset −99.955.
        Cycle(*p);
        EXPECT_EQ(p->IsChanged(), c.raw != 0); // a byte equal to the stored one is no news
        EXPECT_NEAR(p->GetValueAt(c.cell), c.value, 1e-9);
        if (c.cell > 0) {
            // The neighbouring cell still holds raw 0, which decodes to something else.
            EXPECT_NE(p->GetValueAt(c.cell - 1), c.value);
        }
    }
}

TEST(VectorParam, SetValueAtClampsRoundsHalfUpAndNeverWraps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        MakeParam make;
        unsigned cell;
        double value;
        // GetValueAt shows the clamped value before any decode quantises it to the byte.
        double stored;  // the clamped value, before the next decode
        std::uint8_t raw;
        double shown;   // after the next cycle
    };
    // 1.25 / 0.5 = 2.5 rounds up to 3, while 1.2499 gives 2.4998, which rounds to 2. 150 is
    // clamped to 100, and 100 + 128 = 228. NaN becomes the minimum, −100, so the byte is 28. For
    // the rpm map, (100 + 99.955) / 0.78125 ≈ 255.9 rounds to 256, which saturates at 255.
    const Case cases[] = {
        {"quantised on decode", multiplierMap, 3, 1.234, 1.234, 123, 1.23},
        {"half up", halfSteps, 0, 1.25, 1.25, 3, 1.5},
        {"just below half", halfSteps, 0, 1.2499, 1.2499, 2, 1.0},
        {"above the maximum", temperatureCorrection, 0, 150.0, 100.0, 228, 100.0},
        {"control's maximum", temperatureCorrection, 1, 9999999.0, 100.0, 228, 100.0},
        {"control's minimum", temperatureCorrection, 1, -9999999.0, -100.0, 28, -100.0},
        {"not a number", temperatureCorrection, 2, nan, -100.0, 28, -100.0},
        {"past the byte, offset kind", wideOffset, 0, 300.0, 300.0, 255, 255.0},
        {"below the byte, offset kind", wideOffset, 0, -5.0, -5.0, 0, 0.0},
        {"one past the byte, plain kind", wideBytes, 0, 256.0, 256.0, 255, 255.0},
        {"rpm correction maximum", rpmCorrection, 0, 100.0, 100.0, 255, 255 * 0.78125 - 99.955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPacket packet;
        auto p = c.make(&packet);
        Cycle(*p);
        p->SetValueAt(c.cell, c.value);
        EXPECT_DOUBLE_EQ(p->GetValueAt(c.cell), c.stored);
        EXPECT_EQ(p->GetRawByte(c.cell), c.raw);
        // With a packet, each set sends once and leaves a write requested.
        EXPECT_EQ(packet.sends, 1);
        EXPECT_TRUE(p->IsWriteRequested());
        Cycle(*p);
        EXPECT_NEAR(p->GetValueAt(c.cell), c.shown, 1e-9);
    }
}

// Every set re-encodes the whole vector; each cell's raw number must come
// from its own value, whatever the cells around it hold.
TEST(VectorParam, EveryCellIsEncodedFromItsOwnValue)
{
    struct Case {
        const char* what;
        MakeParam make;
        std::vector<double> values;
        std::vector<std::uint8_t> raw;
    };
    const Case cases[] = {
        // raw = value + 128
        {"runs, a change back and both zeros", temperatureCorrection,
         {5, 5, 5, -3, -3, 0, -0.0, 0, 5},
         {133, 133, 133, 125, 125, 128, 128, 128, 133}},
        // neighbours one rounding apart
        {"half steps", halfSteps, {1.2499, 1.25, 1.25, 1.2499}, {2, 3, 3, 2}},
        // eight cells to a byte, cell 8i in bit 0
        {"bits", adaptationLocks, {1, 1, 0, 0, 1, 0, 1, 1, 1, 0}, {0xD3, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPacket packet;
        auto p = c.make(&packet);
        Cycle(*p);
        // Each cell is set in turn, so any encoding that leaned on a neighbouring cell would show
        // up as a wrong byte.
        for (unsigned i = 0; i < c.values.size(); ++i)
            p->SetValueAt(i, c.values[i]);
        std::vector<std::uint8_t> raw = RawOf(*p);
        // Only the cells the case sets are compared. The bit case has 0xD3 = bits 0, 1, 4, 6 and
        // 7.
        raw.resize(c.raw.size());
        EXPECT_EQ(raw, c.raw);
    }
}

// Setting a whole map at once, to one value (the defaults, a cleared
// correction map) or to a list (an axis table), leaves the very cells and
// bytes that setting each cell in turn leaves, over whatever the map held,
// and asks its packet to send once.
TEST(VectorParam, SettingCellsAtOnceLeavesTheBytesOfSettingEachInTurn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        MakeParam make;
        double value;
    };
    const Case cases[] = {
        {"multiplier default", multiplierMap, 1.0},
        {"rpm correction zero", rpmCorrection, 0.0},
        {"temperature correction below its minimum", temperatureCorrection, -128.0},
        {"above the maximum", temperatureCorrection, 150.0},
        {"not a number", temperatureCorrection, nan},
        {"half up", halfSteps, 1.25},
        {"past the byte", wideBytes, 256.0},
        {"bits cleared", adaptationLocks, 0.0},
        {"bits set", adaptationLocks, 1.0},
    };
    // Each cell its own value around the case's: runs, steps and the limits.
    const auto list = [](const TVirtualZefoScalarParam& p, double value) {
        std::vector<double> values;
        for (int i = 0; i < p.GetValueCount(); ++i)
            values.push_back(i % 5 == 4 ? p.GetMaxValue() + 1 : value + (i / 3) * 0.5);
        return values;
    };
    for (const bool everyCellOneValue : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (everyCellOneValue ? ", one value" : ", a list"));
            RecordingPacket atOncePacket;
            RecordingPacket inTurnPacket;
            auto atOnce = c.make(&atOncePacket);
            auto inTurn = c.make(&inTurnPacket);
            for (TVirtualZefoScalarParam* p : {atOnce.get(), inTurn.get()}) {
                Cycle(*p);
                // Both maps are first filled with a pattern that differs from every case, so the
                // bulk set has to overwrite earlier contents.
                for (int i = 0; i < p->GetValueCount(); ++i)
                    p->SetValueAt(static_cast<unsigned>(i), p->GetMinValue() + i % 3);
            }
            const std::vector<double> values =
                everyCellOneValue ? std::vector<double>(static_cast<std::size_t>(inTurn->GetValueCount()), c.value)
                                  : list(*inTurn, c.value);
            // The fill has already sent, so only the bulk set's sends are counted after this
            // point.
            const int sendsBefore = atOncePacket.sends;

            if (everyCellOneValue)
                atOnce->SetEveryValue(c.value);
            else
                atOnce->SetValues(values);
            for (std::size_t i = 0; i < values.size(); ++i)
                inTurn->SetValueAt(static_cast<unsigned>(i), values[i]);

            // The raw bytes are compared first, then each cell's stored value.
            EXPECT_EQ(RawOf(*atOnce), RawOf(*inTurn));
            for (int i = 0; i < inTurn->GetValueCount(); ++i)
                ASSERT_DOUBLE_EQ(atOnce->GetValueAt(static_cast<unsigned>(i)), inTurn->GetValueAt(static_cast<unsigned>(i)))
                    << "cell " << i;
            // A bulk set sends once in total, not once per cell.
            EXPECT_EQ(atOncePacket.sends - sendsBefore, 1);
            EXPECT_TRUE(atOnce->IsWriteRequested());
            Cycle(*atOnce);
            Cycle(*inTurn);
            // Cell 0 is compared again after both maps decode.
            EXPECT_EQ(atOnce->GetValueAt(0), inTurn->GetValueAt(0)) << "read back alike";
        }
    }
}

// Held cells keep the bytes the controller gave them through every way of
// setting the map (0x70 is -12.455 %); the other cells take the values, and
// bytes that come in for the held cells still reach them.
TEST(VectorParam, HeldCellsKeepTheirBytesThroughEverySet)
{
    RecordingPacket packet;
    TVZPar_templateMultiByteWithOffsetParam p(&packet, 338, -99.955, 0.78125, -100.0, 100.0);
    // 0x70 = 112 decodes as 112 × 0.78125 − 99.955 = −12.455.
    for (unsigned i = 0; i < 338; ++i)
        p.SetRawByte(i, 0x70);
    Cycle(p);
    // Holds the first 26 cells, 0 to 25.
    p.HoldCells(0, 26);
    const std::vector<double> tens(338, 10.0);
    const std::vector<std::function<void()>> sets = {
        [&] { p.SetEveryValue(0.0); },
        [&] { p.SetValues(tens); },
        [&] { p.SetValueAt(25, 30.0); },
        [&] { p.SetValue(30.0); },
    };
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(i);
        sets[i]();
        const Bytes raw = RawOf(p);
        // Every way of setting the map leaves the held bytes at 0x70, and cell 25 keeps its
        // decoded value.
        EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 26), Bytes(26, 0x70));
        EXPECT_DOUBLE_EQ(p.GetValueAt(25), 0x70 * 0.78125 - 99.955);
        Cycle(p);
        EXPECT_DOUBLE_EQ(p.GetValueAt(25), 0x70 * 0.78125 - 99.955);
    }
    // (10 + 99.955) / 0.78125 ≈ 140.7 rounds to 141.
    EXPECT_EQ(p.GetRawByte(26), 141) << "10 % and the rest are set";

    p.CommitEdit(); // the writes went out
    p.SetRawByte(3, 0x90); // a reply, not yet decoded
    p.SetValueAt(40, 1.0);
    // The later set re-encodes the map, but the held cell keeps the reply byte that has not yet
    // been decoded.
    EXPECT_EQ(p.GetRawByte(3), 0x90);
    Cycle(p);
    EXPECT_DOUBLE_EQ(p.GetValueAt(3), 0x90 * 0.78125 - 99.955);

    // With no cells held, byte 3 takes the set value: (0 + 99.955) / 0.78125 ≈ 127.9 rounds to
    // 128.
    p.HoldCells(0, 0);
    p.SetEveryValue(0.0);
    EXPECT_EQ(p.GetRawByte(3), 128);
}

TEST(VectorParam, MoreValuesThanCellsRaiseAndChangeNothing)
{
    RecordingPacket packet;
    auto p = temperatureCorrection(&packet);
    Cycle(*p);
    const auto raw = RawOf(*p);
    const double before = p->GetValueAt(0);
    const std::vector<double> tooMany(static_cast<std::size_t>(p->GetValueCount()) + 1, 5.0);
    // The length is checked before any cell is written or any send is made.
    EXPECT_THROW(p->SetValues(tooMany), std::out_of_range);
    EXPECT_EQ(RawOf(*p), raw);
    EXPECT_DOUBLE_EQ(p->GetValueAt(0), before);
    EXPECT_EQ(packet.sends, 0);
}

// The packet re-encodes its parameters when it is built, which can come before
// the decode that quantises a freshly set value: the maximum of the rpm
// correction (raw 256 before limiting) must still go out as the top byte.
TEST(VectorParam, ReEncodingAnUndecodedMaximumStaysAtTheTop)
{
    RecordingPacket packet;
    TVZPar_templateMultiByteWithOffsetParam p(&packet, 338, -99.955, 0.78125, -100.0, 100.0);
    TVZPar_templateMultiByteParam plain(&packet, 4, 1.0, 0.0, 300.0);
    // 100 encodes to raw 256 before limiting. 256 on the plain map also goes past the byte.
    p.SetValueAt(5, 100.0);
    plain.SetValueAt(1, 256.0);
    p.EncodeRawData(); // encode flag still set from construction
    plain.EncodeRawData();
    EXPECT_EQ(p.GetRawByte(5), 255);
    EXPECT_EQ(plain.GetRawByte(1), 255);
}

TEST(VectorParam, EncodeRawDataEncodesEveryCellOnlyWhenAsked)
{
    TVZPar_templateMultiByteWithOffsetParam p(nullptr, 3, -128.0, 1.0, -128.0, 100.0);
    p.SetRawByte(0, 10);
    p.SetRawByte(1, 200);
    Cycle(p);
    // The decoded values −118, 72 and −128 re-encode to the same bytes, so an explicit encode
    // leaves the raw data as it was.
    p.EncodeRawData();
    EXPECT_EQ(RawOf(p), (std::vector<std::uint8_t>{10, 200, 0}));
    EXPECT_DOUBLE_EQ(p.GetValueAt(1), 72.0);
}

TEST(VectorParam, BadIndexRaisesAndChangesNothing)
{
    RecordingPacket packet;
    // A single packet is shared by the three kinds, so the send count checked at the end covers
    // all of them.
    for (const MakeParam& make : {multiplierMap, temperatureCorrection, adaptationLocks}) {
        auto p = make(&packet);
        Cycle(*p);
        const unsigned n = static_cast<unsigned>(p->GetValueCount());
        p->SetRawByte(0, 1);
        Cycle(*p);
        const double before = p->GetValueAt(0);
        const auto raw = RawOf(*p);
        // Index n is one past the last cell. Neither call changes anything, sends or locks.
        EXPECT_THROW(p->SetValueAt(n, 0.5), std::out_of_range);
        EXPECT_THROW(p->GetValueAt(n), std::out_of_range);
        EXPECT_DOUBLE_EQ(p->GetValueAt(0), before);
        EXPECT_EQ(RawOf(*p), raw);
        EXPECT_FALSE(p->IsLocked());
    }
    EXPECT_EQ(packet.sends, 0);
}

TEST(VectorParam, NoStepForControls)
{
    for (const MakeParam& make : {multiplierMap, temperatureCorrection, adaptationLocks}) {
        auto p = make(nullptr);
        Cycle(*p);
        p->SetValue(0.5);
        Cycle(*p);
        const double before = p->GetValue();
        // A vector reports a step of 1.0, but Increment and Decrement change nothing and request
        // no write.
        EXPECT_DOUBLE_EQ(p->GetStep(), 1.0);
        p->Increment();
        p->Decrement();
        EXPECT_DOUBLE_EQ(p->GetValue(), before);
        EXPECT_FALSE(p->IsWriteRequested());
    }
}

TEST(VectorParam, SetLimitsRedecodesWithoutClamping)
{
    TVZPar_templateMultiByteParam p(nullptr, 2, 1.0, 0.0, 255.0);
    int changes = 0;
    p.ChangeEvent.Add(TVirtualZefoClosure(&changes, 1, [&changes] { ++changes; }));
    p.SetRawByte(0, 200);
    Cycle(p);
    // The second cycle clears the change flag.
    Cycle(p);
    EXPECT_FALSE(p.IsChanged());
    p.SetLimits(0.0, 100.0);
    // SetLimits lowers the maximum, but the cell keeps its decoded 200.
    EXPECT_DOUBLE_EQ(p.GetValueAt(0), 200.0);
    EXPECT_DOUBLE_EQ(p.GetMaxValue(), 100.0);
    Cycle(p);
    // The redecode after SetLimits counts as a change, which makes a second event after the first
    // decode.
    EXPECT_TRUE(p.IsChanged());
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(p.GetValueAt(0), 200.0);
    p.SetValueAt(0, 200.0); // the new limit applies to the next set
    // The set is clamped to the new maximum of 100.
    EXPECT_EQ(p.GetRawByte(0), 100);
}

TEST(VectorParam, SetValueCountKeepsCellsAndClearsRawData)
{
    TVZPar_templateMultiByteWithOffsetParam p(nullptr, 3, 0.0, 1.0, 0.0, 255.0);
    p.SetRawByte(0, 7);
    p.SetRawByte(2, 9);
    Cycle(p);
    // Setting the same count keeps the raw bytes.
    p.SetValueCount(3);
    EXPECT_EQ(RawOf(p), (std::vector<std::uint8_t>{7, 0, 9}));

    p.SetValueCount(5);
    EXPECT_EQ(p.GetValueCount(), 5);
    // Growing the vector zeros all raw bytes. The cells that already existed keep their values,
    // and the new ones start at 0.
    EXPECT_EQ(RawOf(p), std::vector<std::uint8_t>(5, 0));
    EXPECT_DOUBLE_EQ(p.GetValueAt(0), 7.0);
    EXPECT_DOUBLE_EQ(p.GetValueAt(2), 9.0);
    EXPECT_DOUBLE_EQ(p.GetValueAt(4), 0.0);
    p.SetValueCount(1);
    EXPECT_EQ(p.GetRawByteCount(), 1);
    EXPECT_DOUBLE_EQ(p.GetValueAt(0), 7.0);

    TVZPar_templateMultiBitWithOffsetParam bits(nullptr, 10, 0.0, 1.0, 0.0, 1.0);
    bits.SetValueAt(9, 1.0);
    bits.SetValueCount(17);
    EXPECT_EQ(bits.GetRawBitCount(), 17);
    // 17 bits need ⌈17 / 8⌉ = 3 bytes.
    EXPECT_EQ(bits.GetRawByteCount(), 3);
    EXPECT_EQ(bits.GetRawBit(9), 0);
    // The raw bit was cleared, but the cell keeps its value of 1.
    EXPECT_DOUBLE_EQ(bits.GetValueAt(9), 1.0);
}

TEST(VectorParam, BitKindPacksEightCellsToAByte)
{
    TVZPar_templateMultiBitWithOffsetParam p(nullptr, 10, 0.0, 1.0, 0.0, 1.0);
    EXPECT_EQ(p.GetRawByteCount(), 2);
    EXPECT_EQ(p.GetRawBitCount(), 10);

    p.SetRawByte(1, 0xFF);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(p.GetRawBit(i), i >= 8 ? 1 : 0) << i;
    // Byte 1 holds only cells 8 and 9, so storing 0xFF keeps just the low two bits.
    EXPECT_EQ(p.GetRawByte(1), 0x03);
    Cycle(p);
    EXPECT_DOUBLE_EQ(p.GetValueAt(9), 1.0);
    EXPECT_DOUBLE_EQ(p.GetValueAt(7), 0.0);

    p.SetRawBitValue(0, 1);
    p.SetRawBitValue(7, 1);
    // Bit 0 plus bit 7 makes 0x81.
    EXPECT_EQ(p.GetRawByte(0), 0x81);
    Cycle(p); // a set re-encodes every cell from the values

    p.SetValueAt(3, 0.6);
    // 0.6 rounds to 1. It joins 0x81 as bit 3, giving 0x89.
    EXPECT_EQ(p.GetRawBit(3), 1);
    EXPECT_EQ(p.GetRawByte(0), 0x89);
    // The commit ends the edit, so the next set is not merged into it.
    p.CommitEdit();
    p.SetValueAt(3, 0.4);
    EXPECT_EQ(p.GetRawBit(3), 0);
    // Ten bits fill only bytes 0 and 1.
    EXPECT_THROW(p.GetRawByte(2), std::out_of_range);
    EXPECT_THROW(p.SetRawByte(2, 1), std::out_of_range);
}

TEST(VectorParam, BitKindSavesThePackedBits)
{
    TVZPar_templateMultiBitWithOffsetParam p(nullptr, 10, 0.0, 1.0, 0.0, 1.0);
    p.SetRawBitValue(1, 1);
    p.SetRawBitValue(8, 1);
    TSerializacjaDanych stream;
    p.SaveToStream(stream);
    const QByteArray block = stream.GetBytes();
    ASSERT_EQ(block.size(), 8 + 10 + 2);
    // The packed bits are the last two bytes of the block. Cell 1 gives 0x02 in the first of them,
    // and cell 8 gives 0x01 in the second.
    EXPECT_EQ(static_cast<std::uint8_t>(block[18]), 0x02);
    EXPECT_EQ(static_cast<std::uint8_t>(block[19]), 0x01);

    TVZPar_templateMultiBitWithOffsetParam copy(nullptr, 10, 0.0, 1.0, 0.0, 1.0);
    stream.SetPosition(0);
    // Loading from the start of the stream restores the bits, and the next cycle decodes them into
    // cells.
    copy.LoadFromStream(stream);
    Cycle(copy);
    EXPECT_DOUBLE_EQ(copy.GetValueAt(1), 1.0);
    EXPECT_DOUBLE_EQ(copy.GetValueAt(8), 1.0);
    EXPECT_DOUBLE_EQ(copy.GetValueAt(2), 0.0);
}

TEST(VectorParam, EditHeldByTheLockSurvivesRepliesAndIsRestoredOnFailure)
{
    RecordingPacket packet;
    TVZPar_templateMultiByteWithOffsetParam p(&packet, 26, -128.0, 1.0, -100.0, 100.0);
    // 100 − 128 = −28.
    p.SetRawByte(4, 100); // confirmed: -28
    Cycle(p);
    // 10 + 128 = 138.
    p.SetValueAt(4, 10.0);
    p.SetValueAt(5, 20.0); // the backup keeps the state before the first change
    // With a packet, the first set locks the map until the packet reports success or failure.
    EXPECT_TRUE(p.IsLocked());
    p.SetRawByte(4, 101); // a live reply while the edit is held
    Cycle(p);
    EXPECT_DOUBLE_EQ(p.GetValueAt(4), 10.0);
    // While locked, the reply 101 neither reaches the raw byte nor the decoded cell.
    EXPECT_EQ(p.GetRawByte(4), 138);

    packet.FailureEvent.Fire();
    EXPECT_FALSE(p.IsLocked());
    Cycle(p);
    // A failure unlocks the map and restores the bytes from before the first set. Cell 5 decodes
    // its zero byte as −128, below the minimum, because decoding does not clamp.
    EXPECT_DOUBLE_EQ(p.GetValueAt(4), -28.0);
    EXPECT_DOUBLE_EQ(p.GetValueAt(5), -128.0);
    EXPECT_TRUE(p.IsChanged());

    p.SetValueAt(4, 10.0);
    packet.SuccessEvent.Fire();
    p.SetRawByte(4, 101); // after the commit replies are taken again
    Cycle(p);
    // 101 − 128 = −27.
    EXPECT_DOUBLE_EQ(p.GetValueAt(4), -27.0);

    TVZPar_templateMultiBitWithOffsetParam bits(&packet, 10, 0.0, 1.0, 0.0, 1.0);
    bits.SetValueAt(2, 1.0);
    bits.SetRawByte(0, 0x00);
    // Cell 2 is bit 2, which is 0x04. The reply of 0x00 is ignored while the map is locked.
    EXPECT_EQ(bits.GetRawByte(0), 0x04);
    packet.FailureEvent.Fire();
    EXPECT_EQ(bits.GetRawByte(0), 0x00);
}

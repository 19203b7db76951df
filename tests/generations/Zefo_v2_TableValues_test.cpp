/*
 * Checks how the port-less generation-2 definition turns raw controller bytes into shown values,
 * and how writes turn back into raw bytes. Feed and FeedBit stand in for a reply by storing raw
 * data and then decoding it. Writes made through SetValue or SetValueAt are judged by the raw
 * bytes they leave behind, and nothing is sent. Each test builds a fresh Gen2, but inside one test
 * a parameter keeps its raw bytes from one case to the next.
 */
#include "../model/BrandTestSupport.h"

#include "VZCmdSimple.h"
#include "VZParBits.h"
#include "VZParBladAktualny.h"
#include "VZParByte.h"
#include "VZParDate.h"
#include "VZParMultiPointOffsetMapa.h"
#include "VZParNwKorekcjaWtryskiwaczaGazowego.h"
#include "VZParRemoteBit.h"
#include "VZParVector.h"
#include "Zefo_v2.h"

#include "Gen2LiveFrame.h"
#include "PortlessGen2TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Conversions of the generation-2 corrections, information area, live values,
// maps, states and current errors as the definition builds them, without a port.

namespace {

using Bytes = std::vector<std::uint8_t>;

using Gen2 = gentest::PortlessGen2;

// Stores raw[i] as raw byte i and decodes only once every byte is in place, so a multi-byte value
// is never decoded half-written. Bytes past raw.size() keep whatever they held before.
void Feed(TVirtualZefoHardParameter& param, const Bytes& raw)
{
    for (unsigned i = 0; i < raw.size(); ++i)
        param.SetRawByte(i, raw[i]);
    param.DecodeRawData();
}

// Changes only raw bit 0 and leaves the other bits as they were.
void FeedBit(TVirtualZefoHardParameter& param, std::uint8_t bit)
{
    param.SetRawBitValue(0, bit);
    param.DecodeRawData();
}

// Parameter `number` reads 1 and 0 as the controller sets and clears its bit.
void ExpectReadsItsBit(const Gen2& zefo, unsigned number)
{
    auto& bit = zefo.Scalar(number);
    // Setting and then clearing the bit shows that the value follows the bit both ways instead of
    // staying latched at 1.
    FeedBit(bit, 1);
    EXPECT_EQ(bit.GetValue(), 1.0) << number;
    FeedBit(bit, 0);
    EXPECT_EQ(bit.GetValue(), 0.0) << number;
}

// Builds a little-endian value with byte 0 lowest, so {0x21, 0x1C, 0, 0} gives 0x1C21 = 7201. The
// top byte is cast first so that a value of 128 or more is shifted as unsigned.
std::uint32_t Raw32(const TVirtualZefoHardParameter& param)
{
    return param.GetRawByte(0) | param.GetRawByte(1) << 8 | param.GetRawByte(2) << 16 |
           static_cast<std::uint32_t>(param.GetRawByte(3)) << 24;
}

// Raw bytes as the controller sends them -> the value every parameter shows,
// limits not applied.
TEST(Zefo_v2TableValues, ControllerBytesDecodeByEachRowsRule)
{
    Gen2 zefo;
    struct Case {
        unsigned number;
        Bytes raw;
        double value;
    };
    // Raw bytes are listed byte 0 first. For 1028, {0x80, 0x0C} is 3200 raw and shows 320.0. For
    // 1030, {34, 12} gives 12 * 100 + 34 = 1234. A number can appear more than once because Feed
    // overwrites its bytes.
    const Case cases[] = {
        {300, {0}, -100.0},  // -100.736 held to the decode limit
        {300, {255}, 99.949},
        {307, {128}, 0.0},
        {405, {100}, 1.00},
        {459, {255}, 25.5},
        {640, {0xA5}, 165},
        {1001, {0xE8, 0x03}, 100.0}, // above the maximum 99, shown as it is
        {1028, {0x80, 0x0C}, 320.0},
        // Engine speed: raw byte 1 counts hundreds, raw byte 0 is added (not
        // limited to 99).
        {1030, {34, 12}, 1234},
        {1030, {150, 1}, 250},
        {1030, {0x80, 0x0C}, 1328},
        {1040, {255}, 4.998},
        {1050, {0xE8, 0x03}, 10.00},
        {1070, {255}, 2.55},
        {1080, {200}, 13.0},
        {1090, {255}, 5.1},
        {1100, {7}, 7}, // above the maximum 4
        {1110, {0xF6}, -10},
        {1111, {0x80}, -128},
        {1210, {128}, 0.045},
        {1210, {255}, 99.26375},
        {1211, {228}, 100},
        {1215, {0}, -128},
    };
    for (const Case& c : cases) {
        TVirtualZefoScalarParam& param = zefo.Scalar(c.number);
        Feed(param, c.raw);
        // The tolerance absorbs floating error from the step multiplication. The message prints
        // only raw byte 0.
        EXPECT_NEAR(param.GetValue(), c.value, 1e-9) << c.number << " raw " << int(c.raw[0]);
    }
}

// The live frame carries engine speed as hundreds, then the rest: the first
// byte becomes raw byte 1 of 1030, which weighs it by 100. The simulated
// controller sends it the same way.
TEST(Zefo_v2TableValues, EngineSpeedInTheLiveFrameIsHundredsThenTheRest)
{
    Gen2 zefo;
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        double rpm;
    };
    // Feeding the simulated encoding back through the same path shows that the simulated
    // controller and the decoder agree on 3280.
    const auto simulated = zefo::Gen2LiveFrame::EncodeEngineSpeed(3280);
    for (const Case& c : {Case{0x0C, 0x80, 1328}, Case{24, 50, 2450}, Case{simulated[0], simulated[1], 3280}}) {
        Bytes frame(zefo::Gen2LiveFrame::kSize, 0);
        // Frame bytes 38 and 39 carry engine speed. For {24, 50}, 24 lands in raw byte 1, giving
        // 24 * 100 + 50 = 2450.
        frame[38] = c.first;
        frame[39] = c.second;
        zefo.DecodeLiveData(frame);
        auto& speed = zefo.Scalar(1030);
        // Decodes the bytes the frame stored, so GetValue reflects them whether or not
        // DecodeLiveData already decoded.
        speed.DecodeRawData();
        EXPECT_EQ(speed.GetRawByte(1), c.first);
        EXPECT_EQ(speed.GetRawByte(0), c.second);
        EXPECT_EQ(speed.GetValue(), c.rpm);
    }
}

TEST(Zefo_v2TableValues, CorrectionWritesAreHeldToPlusMinus25AndTheLimitsStayOpen)
{
    Gen2 zefo;
    auto& correction = zefo.Get<TVZPar_NwKorekcjaWtryskiwaczaGazowego>(303);
    // A control treats equal limits as no range of its own; the parameter
    // holds writes to +-25 itself, and readings up to +-100 stay visible.
    EXPECT_EQ(correction.GetMinValue(), 0.0);
    // Both limits are 0, so the +-25 hold on writes can only come from the parameter itself.
    EXPECT_EQ(correction.GetMaxValue(), 0.0);
    struct Case {
        double written;
        std::uint8_t raw;
        double readBack;
    };
    // A write of 30 is held to 25 and stored as 160. That is 32 steps above 128, and 32 * 0.787
    // reads back as 25.184 instead of 25. The large negative write is held to -25, which is 96.
    for (const Case& c : {Case{30, 160, 25.184}, Case{-25, 96, -25.184}, Case{-9999999.0, 96, -25.184},
                          Case{0, 128, 0.0}}) {
        correction.SetValue(c.written);
        EXPECT_EQ(correction.GetRawByte(0), c.raw) << c.written;
        // Decoding back from the stored byte makes the check see the byte's rounding instead of
        // the written number.
        correction.ForceUpdate();
        correction.DecodeRawData();
        EXPECT_NEAR(correction.GetValue(), c.readBack, 1e-9) << c.written;
    }
}

TEST(Zefo_v2TableValues, MultiplierMapHolds256CellsAndItsPointsTheirByte)
{
    Gen2 zefo;
    auto& map = zefo.Get<TVZPar_templateMultiByteParam>(405);
    // One raw byte per cell, so cell i is byte i.
    ASSERT_EQ(map.GetValueCount(), 256);
    ASSERT_EQ(map.GetRawByteCount(), 256);
    // Byte 100 reading 1.00 puts the step at 0.01.
    map.SetRawByte(255, 100);
    map.DecodeRawData();
    EXPECT_DOUBLE_EQ(map.GetValueAt(255), 1.00);
    // 3.0 is over the 2.55 a single byte allows, so it is stored as 255.
    map.SetValueAt(7, 3.0);
    EXPECT_EQ(map.GetRawByte(7), 255) << "held to 2.55";
    EXPECT_EQ(map.GetRawByte(255), 100) << "the other cells keep their bytes";
    // Index 256 is one past the last cell and must throw instead of writing.
    EXPECT_THROW(map.SetValueAt(256, 1.0), std::out_of_range);

    auto& point = zefo.Scalar(454);
    // The map's point 454 uses a step of 0.1, so 1.3 becomes 13.
    point.SetValue(1.3);
    EXPECT_EQ(point.GetRawByte(0), 13);
}

// --- Work-time counters and their converters ---------------------------------

TEST(Zefo_v2TableValues, WorkTimeConvertersShowTheirCounterAsHoursMinutesSeconds)
{
    Gen2 zefo;
    for (unsigned i = 0; i < 5; ++i) {
        // Counter i backs converter 600 + i. The counter counts half-seconds, and the converter
        // shows total seconds at index 0, then seconds, minutes and hours.
        auto& counter = *zefo.workTimeCounters_[i];
        auto& converter = zefo.Get<TVZParConv_SekNaHHMMSS>(600 + i);
        // All five counters share the one packet read by the request F0 3B.
        EXPECT_EQ(counter.GetPacket(), &zefo.Packet({0xF0, 0x3B})) << i;
        EXPECT_EQ(counter.GetMinValue(), 0.0);
        // 7201 half-seconds is 3600.5 s. The converter shows 3600 whole seconds, so 1 h 0 min 0 s.
        Feed(counter, {0x21, 0x1C, 0, 0}); // 7201 half-seconds
        converter.DecodeRawData();
        EXPECT_EQ(converter.GetValueCount(), 4);
        EXPECT_EQ(converter.GetValueAt(0), 3600) << i;
        EXPECT_EQ(converter.GetValueAt(1), 0);
        EXPECT_EQ(converter.GetValueAt(2), 0);
        EXPECT_EQ(converter.GetValueAt(3), 1);
    }
    // Counters are reached only through workTimeCounters_, so the registry holds nothing under 600
    // of their class.
    EXPECT_EQ(zefo.FindParameter<TVZPar_template4ByteParam>(600), nullptr) << "counters are never registered";
}

TEST(Zefo_v2TableValues, WorkTimeWritesGoToTheCounterInHalfSeconds)
{
    Gen2 zefo;
    auto& counter = *zefo.workTimeCounters_[4];
    auto& converter = zefo.Get<TVZParConv_SekNaHHMMSS>(604);
    // 3630 half-seconds is 1815 s.
    Feed(counter, {0x2E, 0x0E, 0, 0}); // 3630 half-seconds: 30 min 15 s
    converter.DecodeRawData();
    ASSERT_EQ(converter.GetValueAt(2), 30);
    ASSERT_EQ(converter.GetValueAt(1), 15);

    // Setting the hours to 2 keeps the 30 min 15 s: 7200 + 1800 + 15 = 9015 s, stored as 18030
    // half-seconds.
    converter.SetValueAt(3, 2);
    EXPECT_EQ(Raw32(counter), 18030u) << "9015 s";
    EXPECT_EQ(converter.GetValueAt(0), 9015);

    // 75 minutes is held to 60, giving 7200 + 3600 + 15 = 10815 s.
    converter.SetValueAt(2, 75);
    EXPECT_EQ(converter.GetValueAt(0), 2 * 3600 + 60 * 60 + 15) << "minutes are held to 60, not 59";
}

// A counter's four bytes hold 0xFFFFFFFF half-seconds, not the 2^32 s the
// converter accepts: the counter's own limit brings such a write down to the
// largest time it can store, and the converter shows what was stored.
TEST(Zefo_v2TableValues, AWorkTimeBeyondWhatFourBytesHoldIsStoredAsTheLargestCount)
{
    Gen2 zefo;
    auto& counter = *zefo.workTimeCounters_[0];
    auto& converter = zefo.Get<TVZParConv_SekNaHHMMSS>(600);
    // 0xFFFFFFFF half-seconds is 4294967295 / 2 s.
    EXPECT_EQ(counter.GetMaxValue(), 2147483647.5);

    struct Case {
        unsigned index;
        double written;
    };
    // Three writes that are all too large: 2^32 s in total, 1193046 h (4294965600 s), and 2^31 s,
    // just one over the counter's limit. Each is stored as 0xFFFFFFFF. That shows as 2147483647
    // whole seconds, which is 596523 full hours.
    for (const Case& c : {Case{0, 4294967296.0}, Case{3, 1193046.0}, Case{0, 2147483648.0}}) {
        // Zeroing first keeps leftover minutes and seconds from adding to the hours case.
        converter.SetValueAt(0, 0);
        converter.SetValueAt(c.index, c.written);
        EXPECT_EQ(Raw32(counter), 0xFFFFFFFFu) << c.written;
        EXPECT_EQ(converter.GetValueAt(0), 2147483647.0) << c.written;
        EXPECT_EQ(converter.GetValueAt(3), 596523.0) << c.written;
        counter.ForceUpdate();
        counter.DecodeRawData();
        EXPECT_EQ(counter.GetValue(), 2147483647.5) << "the bytes read back what the converter shows";
    }
    // 2147483647 s doubles to 4294967294, which is 0xFFFFFFFE.
    converter.SetValueAt(0, 2147483647.0);
    EXPECT_EQ(Raw32(counter), 0xFFFFFFFEu) << "a time that fits is stored exactly";
}

// --- Information area -------------------------------------------------------------

TEST(Zefo_v2TableValues, TheLastPcConnectionKeepsTheDateReadFirst)
{
    Gen2 zefo;
    // Eleven bytes become ten values: the first two form one little-endian year, and each later
    // byte is one value.
    const Bytes first{0xE8, 0x07, 3, 14, 9, 30, 5, 1, 2, 3, 4};  // 2024-03-14 09:30:05
    const Bytes second{0xE9, 0x07, 6, 1, 10, 0, 0, 9, 9, 9, 9}; // 2025-06-01 10:00:00
    auto& lastConnection = zefo.Scalar(613);
    auto& firstTest = zefo.Scalar(610);
    // Both areas are fed in order. 613 must still show the first and 610 the second.
    for (const Bytes& area : {first, second}) {
        Feed(lastConnection, area);
        Feed(firstTest, area);
    }
    EXPECT_EQ(lastConnection.GetValueCount(), 10);
    const std::vector<double> firstValues{2024, 3, 14, 9, 30, 5, 1, 2, 3, 4};
    const std::vector<double> secondValues{2025, 6, 1, 10, 0, 0, 9, 9, 9, 9};
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_EQ(lastConnection.GetValueAt(i), firstValues[i]) << i;
        EXPECT_EQ(firstTest.GetValueAt(i), secondValues[i]) << i;
    }
}

TEST(Zefo_v2TableValues, ServiceSwitchAndInfoAreaErrorAreNormalBits)
{
    // 630 and 631 read their bit directly, with no inversion.
    Gen2 zefo;
    for (const unsigned number : {630u, 631u})
        ExpectReadsItsBit(zefo, number);
}

// --- Live values and states ---------------------------------------------------------

TEST(Zefo_v2TableValues, FastReadingSwitchTakesOnlyZeroAndOne)
{
    Gen2 zefo;
    auto& fast = zefo.Scalar(1091);
    fast.SetValue(1);
    EXPECT_EQ(fast.GetRawBit(0), 1);
    // Only exactly 0 or 1 is taken. Any other value leaves the bit as it was.
    fast.SetValue(0.5);
    EXPECT_EQ(fast.GetRawBit(0), 1) << "ignored";
    fast.SetValue(0);
    EXPECT_EQ(fast.GetRawBit(0), 0);
}

TEST(Zefo_v2TableValues, LiveValuesWithoutAPacketCommitLocalWritesAtOnce)
{
    Gen2 zefo;
    auto& general = zefo.Scalar(1010);
    // 12.3 is stored as 123 across two bytes (step 0.1). With no packet to wait for, the value
    // reads back at once.
    general.SetValue(12.3);
    EXPECT_EQ(general.GetRawByte(0) | general.GetRawByte(1) << 8, 123);
    EXPECT_DOUBLE_EQ(general.GetValue(), 12.3);
    auto& temperature = zefo.Scalar(1110);
    // -200 is held to -128, which is stored as the signed byte 0x80.
    temperature.SetValue(-200);
    EXPECT_EQ(temperature.GetValue(), -128);
    EXPECT_EQ(temperature.GetRawByte(0), 0x80);
}

TEST(Zefo_v2TableValues, StatesReadTheirBitAndTheGasValveIsTheRoleMember)
{
    Gen2 zefo;
    // The member pointer and the registry must name the same object, so a change through either
    // one is seen by both.
    EXPECT_EQ(zefo.par1310_.get(), zefo.FindParameter<TVZPar_template1BitParamWithRemoteSetValue>(1310));
    for (const unsigned number : {1201u, 1203u, 1300u, 1301u, 1310u, 1311u, 1312u})
        ExpectReadsItsBit(zefo, number);
}

// --- Current errors ------------------------------------------------------------------

TEST(Zefo_v2TableValues, ACurrentErrorIsPresentWhileItsBitIsClear)
{
    Gen2 zefo;
    // Only 1500 to 1511 and 1521 to 1528 are current errors. 1512 to 1520 are skipped.
    for (unsigned number = 1500; number <= 1528; ++number) {
        if (number > 1511 && number < 1521)
            continue;
        auto& error = zefo.Get<TVZPar_templateBladAktualny>(number);
        error.DecodeRawData();
        // Decoding untouched raw data must not report an error.
        EXPECT_EQ(error.GetValue(), 0.0) << number << ": no error before any live data";
        // The logic is inverted: a clear bit means the error is present, so the value is 1.
        FeedBit(error, 0);
        EXPECT_EQ(error.GetValue(), 1.0) << number;
        FeedBit(error, 1);
        EXPECT_EQ(error.GetValue(), 0.0) << number;
    }
    auto& cleared = zefo.Get<TVZPar_templateBladAktualny>(1503);
    FeedBit(cleared, 0);
    // Clearing the error stores 1 in the bit. A write of 0.5 is neither state and is ignored.
    cleared.SetValue(0);
    EXPECT_EQ(cleared.GetRawBit(0), 1) << "clearing stores the set bit";
    auto& kept = zefo.Get<TVZPar_templateBladAktualny>(1504);
    FeedBit(kept, 0);
    kept.SetValue(0.5);
    EXPECT_EQ(kept.GetRawBit(0), 0) << "ignored";
    EXPECT_EQ(kept.GetValue(), 1.0);
}

TEST(Zefo_v2TableValues, CurrentErrorsCarryTheirNameAndHelpKeys)
{
    ScopedTestBrand brand; // texts of no language: the key shows with the miss mark
    Gen2 zefo;
    // With no language file loaded, every text is its key followed by this mark.
    const QString miss = QStringLiteral(" -Err in transl.");
    for (unsigned number = 1500; number <= 1511; ++number) {
        const auto& error = zefo.Get<TVZPar_templateBladAktualny>(number);
        EXPECT_EQ(error.GetName(), QStringLiteral("Par%1_V1").arg(number) + miss);
        // Only 1500 and 1506 have a help key. The rest have an empty key, so only the mark shows.
        const QString help = number == 1500   ? QStringLiteral("HelpForError_0_17")
                             : number == 1506 ? QStringLiteral("HelpForError_6")
                                              : QString();
        EXPECT_EQ(error.GetHelp(), help + miss) << number;
        EXPECT_EQ(error.GetInfoText(), QString());
    }
    // These errors have empty name and help keys, so each text is the mark alone.
    for (unsigned number = 1521; number <= 1528; ++number) {
        const auto& error = zefo.Get<TVZPar_templateBladAktualny>(number);
        EXPECT_EQ(error.GetName(), miss) << number;
        EXPECT_EQ(error.GetHelp(), miss) << number;
    }
}

// --- Maps ---------------------------------------------------------------------------------

TEST(Zefo_v2TableValues, MapPointsStartAtRawZeroAndAboveTwoHundredFiftyMeanNone)
{
    Gen2 zefo;
    TAVirtualZefo2DParam* petrol = nullptr;
    // petrol is the 2D view of map 1200, and its points come from the offset parameter of the same
    // number.
    ASSERT_TRUE(zefo.Get2DParam(1200, petrol));
    auto& points = zefo.Get<TVZPar_templateMultiPointOffsetMapa>(1200);
    // Byte 0 is the first X (10), so X(i) = 10 + i. Bytes 1 to 5 are Y in tenths, so 5 reads 0.5.
    Feed(points, {10, 5, 6, 7, 8, 9});
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(petrol->GetX(i), 10.0 + i);
        EXPECT_DOUBLE_EQ(petrol->GetY(i), 0.5 + 0.1 * i);
    }
    // A first byte above 250 is rejected as a whole. No change is flagged, and neither X nor the Y
    // bytes of 1 are taken.
    points.LatchChangeFlags();
    Feed(points, {251, 1, 1, 1, 1, 1});
    EXPECT_FALSE(points.IsChanged());
    EXPECT_DOUBLE_EQ(petrol->GetX(0), 10.0);
    EXPECT_DOUBLE_EQ(petrol->GetY(4), 0.9);

    auto& gas = zefo.Get<TVZPar_templateMultiPointOffsetMapa>(1202);
    // Raw zero gives X(i) = i and Y = 0.
    gas.DecodeRawData();
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(gas.GetX(i), i);
        EXPECT_DOUBLE_EQ(gas.GetY(i), 0.0);
    }
}

TEST(Zefo_v2TableValues, CorrectionMapsDecodeTheirOffsetBeforeAnySettingsImage)
{
    Gen2 zefo;
    struct Case {
        unsigned number;
        int cells;
        double value;
    };
    // Cells decode their raw zero to the offset alone. 1210 steps by 0.78125 from -99.955, so 128
    // reads 0.045 and 255 reads 99.26375. 1211 and 1215 step by 1 from -128.
    for (const Case& c : {Case{1210, 338, -99.955}, Case{1211, 26, -128}, Case{1215, 5, -128}}) {
        auto& map = zefo.Scalar(c.number);
        ASSERT_EQ(map.GetValueCount(), c.cells) << c.number;
        ASSERT_EQ(map.GetRawByteCount(), c.cells) << c.number;
        map.DecodeRawData();
        for (int i = 0; i < c.cells; ++i)
            EXPECT_DOUBLE_EQ(map.GetValueAt(static_cast<unsigned>(i)), c.value) << c.number << " cell " << i;
    }
}

TEST(Zefo_v2TableValues, CorrectionMapWritesStoreTheNearestByte)
{
    Gen2 zefo;
    struct Case {
        unsigned number;
        double written;
        std::uint8_t raw;
    };
    // The nearest byte is stored. For 1210, (0 + 99.955) / 0.78125 = 127.9, which becomes 128, and
    // 120 is held to 255. 1211 holds -128 to -100, which is 28, while 1215 accepts -128 as 0.
    const Case cases[] = {
        {1210, 0, 128},   {1210, 100, 255}, {1210, -100, 0},  {1210, 120, 255},
        {1211, 0, 128},   {1211, -100, 28}, {1211, 100, 228}, {1211, -128, 28}, // held to -100
        {1215, -128, 0},  {1215, 100, 228},
    };
    for (const Case& c : cases) {
        auto& map = zefo.Scalar(c.number);
        map.SetValueAt(3, c.written);
        EXPECT_EQ(map.GetRawByte(3), c.raw) << c.number << " <- " << c.written;
    }
}

TEST(Zefo_v2TableValues, MapClearingCommandsAreFoundAndEndAtOnceWithoutAPort)
{
    Gen2 zefo;
    for (const unsigned number : {1204u, 1205u}) {
        TAVirtualZefoCommandHandler* command = nullptr;
        ASSERT_TRUE(zefo.GetCommandHandler(number, command)) << number;
        command->Execute();
        // One Process pass is enough to finish the command when there is no port.
        zefo.Process();
        EXPECT_FALSE(command->IsExecuting()) << number;
    }
}

// --- Auto-calibration multipliers -------------------------------------------------------

TEST(Zefo_v2TableValues, AutoCalibrationMultipliersStartAt0Point9AndStayInTheProgram)
{
    Gen2 zefo;
    for (const unsigned number : {1570u, 1571u}) {
        auto& multiplier = zefo.Scalar(number);
        // The multipliers start at raw 9 (step 0.1). A write of 30 is held to the byte's 25.5.
        EXPECT_DOUBLE_EQ(multiplier.GetValue(), 0.9) << number;
        EXPECT_EQ(multiplier.GetRawByte(0), 9) << number;
        multiplier.SetValue(30);
        EXPECT_DOUBLE_EQ(multiplier.GetValue(), 25.5) << number;
        EXPECT_EQ(multiplier.GetRawByte(0), 255) << number;
    }
}

} // namespace

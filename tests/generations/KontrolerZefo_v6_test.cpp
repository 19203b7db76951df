// The generation-6 application side on the full generation-6 definition:
// the accepted correction ranges, the scale of the second probe voltage, the
// lambda-probe emulation held off, presets, defaults and its settings-file
// items.

#include "KontrolerZefo_v56TestSupport.h"

#include "SerializacjaDanych.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using gen56test::IsOffered;
using gen56test::Zefo_v6ForTests;
using Bytes = std::vector<std::uint8_t>;

// Fixture on a generation-6 definition without a link; K() reaches its application side and
// Value() reads a decoded value.
class KontrolerV6 : public ::testing::Test {
protected:
    TKontrolerZefo_v6& K() { return *zefo.kontroler; }
    double Value(unsigned number) { return zefo.Param(number).GetValue(); }
    // The application side's tick on what the last replies left.
    void Tick() { K().Process(); }

    Zefo_v6ForTests zefo;
};

TEST(AcceptedRange, RoundsBothToWholePercentHalvesToEven)
{
    const struct {
        double demanded, threshold;
        double lowest, highest;
    } cases[] = {
        {12.4992, 4.6872, 7, 17},   // raw 144 and raw 6
        {2.3436, 2.3436, 0, 4},     // raw 131 and raw 3
        {-24.9984, 14.8428, -40, -10}, // raw 96 and raw 19; the setter limits -40
        {2.5, 0.5, 2, 2},
        {3.5, 1.5, 2, 6},
    };
    for (const auto& c : cases) {
        const auto [lowest, highest] = TKontrolerZefo_v6::AcceptedRange(c.demanded, c.threshold);
        EXPECT_EQ(lowest, c.lowest) << c.demanded << " " << c.threshold;
        EXPECT_EQ(highest, c.highest) << c.demanded << " " << c.threshold;
    }
}

// With OBD the threshold 730 is offered; raw 6 on 730 and raw 144 on 910 give the range 914 to 915
// as 7 to 17, matching the first AcceptedRange case.
TEST_F(KontrolerV6, AcceptedRangesFollowTheDemandedCorrectionsAndTheThreshold)
{
    zefo.marki->obd = true;
    K().UpdateVersionDependentParameters();
    zefo.Receive(730, {6});
    zefo.Param(910).DecodeRawData();
    zefo.Receive(910, {144});
    Tick();
    EXPECT_EQ(Value(914), 7);
    EXPECT_EQ(Value(915), 17);

    // Demand 911 becomes raw 96 and the threshold raw 19, about -25 and 15 percent; 910 still
    // demands 12, so 914 drops to 12 minus 15.
    zefo.Receive(911, {96});
    zefo.Param(730).SetRawByte(0, 19);
    zefo.Param(730).DecodeRawData();
    Tick();
    EXPECT_EQ(Value(916), -30) << "-40 held at the lowest end";
    EXPECT_EQ(Value(917), -10);
    EXPECT_EQ(Value(914), -3) << "the threshold moves bank 1's range too";

    // Nothing changed in a cycle: a range set by hand stays.
    zefo.GetRegistry().LatchChangeFlags();
    zefo.GetRegistry().LatchChangeFlags();
    zefo.Param(914).SetValue(-1);
    Tick();
    EXPECT_EQ(Value(914), -1);
}

// Hardware type 5 forces the shown voltage of 1041 to 0, while type 6 scales its raw byte 51 by
// 0.0196 V; decoding after the tick applies the step that tick chose.
TEST_F(KontrolerV6, TheSecondProbeVoltageReadsZeroOnSingleProbeHardwareAndChangesOnlyWithItsData)
{
    for (const auto& [type, expected] : {std::pair<std::uint8_t, double>{5, 0.0}, {6, 51 * 0.0196}}) {
        SCOPED_TRACE(int(type));
        zefo.kontroler->type = type;
        zefo.Param(1041).SetRawByte(0, 51);
        Tick();
        zefo.Param(1041).DecodeRawData();
        EXPECT_NEAR(Value(1041), expected, 1e-9);

        // Tick after tick without new data: no change to report.
        zefo.GetRegistry().LatchChangeFlags();
        zefo.GetRegistry().LatchChangeFlags();
        Tick();
        zefo.Param(1041).DecodeRawData();
        EXPECT_FALSE(zefo.Param(1041).IsChanged());
    }
}

// On generation 6 with OBD, the emulation parameters 900 and 901 are hidden and refuse values,
// while 730 is offered but capped at 3 instead of generation 5's 15.
TEST_F(KontrolerV6, TheEmulationIsHiddenAndTheThresholdLimitedTo3)
{
    zefo.marki->obd = true;
    K().UpdateVersionDependentParameters();
    EXPECT_FALSE(IsOffered(zefo, 900));
    EXPECT_FALSE(IsOffered(zefo, 901));
    EXPECT_TRUE(IsOffered(zefo, 730));
    zefo.Param(901).SetValue(0.6);
    EXPECT_EQ(Value(901), 0.0);
    zefo.Param(730).SetValue(5.0);
    EXPECT_NEAR(Value(730), 3.0, 1e-9);

    // The lambda-probe kind keeps its codes.
    zefo.Receive(120, {2});
    EXPECT_EQ(Value(120), 2);
}

// Switching 900 on must leave its raw bit at 0 whether the definition is linked or offline, once
// offering has been computed.
TEST(KontrolerV6OnLink, AnEmulationSwitchedOnIsHeldOffWithOrWithoutALink)
{
    gen4test::Linked<Zefo_v6ForTests> linked;
    Zefo_v6ForTests offline;
    for (Zefo_v6ForTests* zefo : {linked.zefo.get(), &offline}) {
        zefo->kontroler->UpdateVersionDependentParameters();
        zefo->Param(900).SetValue(1);
        EXPECT_EQ(zefo->Param(900).GetRawBit(0), 0) << (zefo == &offline ? "offline" : "linked");
    }
}

// A later generation's application side that offers the emulation.
class EmulatingKontroler : public TKontrolerZefo_v6 {
public:
    // Reports the emulation as available, which makes 900 and 901 offered.
    bool IsLambdaEmulationAvailable() override { return true; }
};

// 1041 gets the 0.0196 step only when both 900 and the on-gas state 1310 are on; with either one
// off the step is 0.
TEST(KontrolerV6Emulating, OfferedEmulationScalesTheSecondProbe)
{
    gen4test::ZefoForTests<TZefo_v6, EmulatingKontroler> zefo;
    zefo.kontroler->UpdateVersionDependentParameters();
    EXPECT_TRUE(IsOffered(zefo, 900));
    EXPECT_TRUE(IsOffered(zefo, 901));

    // The second probe's voltage is shown while the emulation runs on gas.
    const struct {
        std::uint8_t emulation, valve;
        double step;
    } scales[] = {{1, 1, 0.0196}, {0, 1, 0.0}, {1, 0, 0.0}};
    for (const auto& c : scales) {
        zefo.ReceiveBit(900, c.emulation);
        zefo.Param(1310).SetRawBitValue(0, c.valve);
        zefo.Param(1310).DecodeRawData();
        zefo.kontroler->Process();
        EXPECT_EQ(zefo.Param<TVZPar_template1ByteParam>(1041).GetStep(), c.step)
            << int(c.emulation) << int(c.valve);
    }

    // Once offered, 901 takes values up to its byte's top and 900 keeps a raw 1.
    zefo.Param(901).SetValue(2.0);
    EXPECT_EQ(zefo.Param(901).GetRawByte(0), 255) << "held at 1.25, the byte's top";
    zefo.Param(900).SetValue(1);
    EXPECT_EQ(zefo.Param(900).GetRawBit(0), 1);
}

// With the emulation offered, 120's table shrinks to code 0 alone; any other reported code decodes
// to 0 and requests a write back, while a reported 0 requests none. A fresh definition for each
// case keeps one case's write request out of the next.
TEST(KontrolerV6Emulating, OfferedEmulationLeavesOnlyProbeKind0AndWritesItBackOverAnyOther)
{
    const struct {
        std::uint8_t reported;
        bool writtenBack;
    } cases[] = {{0, false}, {1, true}, {2, true}, {7, true}};
    for (const auto& c : cases) {
        gen4test::ZefoForTests<TZefo_v6, EmulatingKontroler> zefo;
        zefo.kontroler->UpdateVersionDependentParameters();
        auto& kind = zefo.Param<TVZPar_template1ByteCustomStringParam>(120);

        std::vector<std::uint8_t> codes;
        std::vector<double> values;
        kind.GetValueTable(codes, values);
        EXPECT_EQ(codes, (std::vector<std::uint8_t> {0}));
        EXPECT_EQ(values, (std::vector<double> {0.0}));
        std::vector<QString> names;
        kind.GetValueNames(values, names);
        EXPECT_EQ(values, (std::vector<double> {0.0}));
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].startsWith(QStringLiteral("Par120_V1"))) << names[0].toStdString();

        zefo.Receive(120, {c.reported});
        EXPECT_EQ(kind.GetValue(), 0.0) << int(c.reported);
        EXPECT_EQ(kind.GetRawByte(0), 0) << int(c.reported);
        EXPECT_EQ(kind.IsWriteRequested(), c.writtenBack) << int(c.reported);
    }
}

// Types 17 to 20 preset 111, 116, 119 and 226; types 19 and 20 share the same presets.
TEST_F(KontrolerV6, InjectorTypesPresetOnALocalChoice)
{
    const unsigned numbers[] = {111, 116, 119, 226};
    const struct {
        double type;
        double presets[4];
    } types[] = {{17, {0.6, 4.5, 40, 1.0}}, {18, {0.9, 4.8, 50, 2.0}}, {19, {1.0, 5.0, 40, 2.0}}, {20, {1.0, 5.0, 40, 2.0}}};
    for (const auto& t : types) {
        zefo.Param(112).SetValue(t.type);
        K().OnInjectorTypeChanged();
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_NEAR(Value(numbers[i]), t.presets[i], 0.05) << t.type << " " << numbers[i];
    }
}

// SetDefaults queues nothing and leaves the queue unlocked; every correction and range goes back
// to raw 128, the edited 910 and 915 included, and 900 goes off.
TEST_F(KontrolerV6, DefaultsZeroTheEmulationAndTheCorrectionsWithoutSending)
{
    zefo.Param(910).SetValue(10);
    zefo.Param(915).SetValue(20);
    const std::size_t pending = zefo.GetQueue().GetPendingCount();
    K().SetDefaults();
    EXPECT_EQ(zefo.GetQueue().GetPendingCount(), pending);
    EXPECT_FALSE(zefo.GetQueue().IsLocked());
    for (const unsigned number : {910u, 911u, 914u, 915u, 916u, 917u})
        EXPECT_EQ(zefo.Param(number).GetRawByte(0), 128) << number;
    EXPECT_EQ(zefo.Param(900).GetRawBit(0), 0);
}

// --- The settings file: item 14 (generation 5) and items 15 to 22 ---

class SettingsItemsV56 : public KontrolerV6 {
protected:
    // Defaults are applied first, so every item a test does not set starts from its default raw
    // value, which is 128 for the corrections.
    SettingsItemsV56() { K().SetDefaults(); }

    // The blocks up to generation 4's, and the items of generations 5 and 6.
    std::pair<Bytes, Bytes> Written()
    {
        TSerializacjaDanych parent;
        // The qualified call skips the override, so this stream holds only generation 4's blocks,
        // and its size marks where the generation-5 and -6 items start in the full stream.
        K().TKontrolerZefo_v4::WriteParameterBlocks(parent);
        TSerializacjaDanych all;
        K().WriteParameterBlocks(all);
        const QByteArray bytes = all.GetBytes();
        const auto split = static_cast<std::ptrdiff_t>(parent.GetSize());
        return {Bytes(bytes.begin(), bytes.begin() + split), Bytes(bytes.begin() + split, bytes.end())};
    }
    // Rebuilds a file from the earlier blocks followed by the given item bytes, which may be cut
    // short.
    static void Fill(TSerializacjaDanych& stream, const Bytes& parent, const Bytes& own)
    {
        Bytes file = parent;
        file.insert(file.end(), own.begin(), own.end());
        stream.SetBytes(QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
    }
    // Reads with the file's generation and firmware model 6; the generation decides how many of
    // the items are taken.
    void Read(const Bytes& parent, const Bytes& own, std::uint8_t generation)
    {
        TSerializacjaDanych stream;
        Fill(stream, parent, own);
        TInfoOFirmware fileFirmware;
        fileFirmware.model = 6;
        K().ReadParameterBlocks(stream, generation, fileFirmware);
    }
    // Raw items in file order: 730, the bit of 900, then 901, 914 to 917, 910 and 911.
    Bytes RawItems()
    {
        Bytes raw{zefo.Param(730).GetRawByte(0), zefo.Param(900).GetRawBit(0)};
        for (const unsigned number : {901u, 914u, 915u, 916u, 917u, 910u, 911u})
            raw.push_back(zefo.Param(number).GetRawByte(0));
        return raw;
    }
};

// Writing gives nine item bytes after generation 4's blocks. A generation-4 file reads none of
// them, generation 5 reads only 730 (9 replaces 6), and generation 6 reads all nine; item byte 3
// sets 900 because its bit 0 is 1.
TEST_F(SettingsItemsV56, TheItemsFollowGeneration4sInTheirOrderAndAreReadFromTheirGeneration)
{
    zefo.Param(730).SetRawByte(0, 6);
    zefo.Param(900).SetRawBitValue(0, 1);
    zefo.Param(901).SetRawByte(0, 123);
    zefo.Param(914).SetRawByte(0, 121);
    zefo.Param(911).SetRawByte(0, 96);
    auto [parent, own] = Written();
    ASSERT_EQ(own, (Bytes{6, 1, 123, 121, 128, 128, 128, 128, 96}));

    const Bytes fromFile{9, 3, 64, 100, 101, 102, 103, 104, 105};
    const struct {
        std::uint8_t generation;
        Bytes items; // 730, 900, 901, 914, 915, 916, 917, 910, 911
    } cases[] = {
        {4, {6, 1, 123, 121, 128, 128, 128, 128, 96}},
        {5, {9, 1, 123, 121, 128, 128, 128, 128, 96}},
        {6, {9, 1, 64, 100, 101, 102, 103, 104, 105}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.generation));
        K().SetDefaults();
        zefo.Param(730).SetRawByte(0, 6);
        zefo.Param(900).SetRawBitValue(0, 1);
        zefo.Param(901).SetRawByte(0, 123);
        zefo.Param(914).SetRawByte(0, 121);
        zefo.Param(911).SetRawByte(0, 96);
        Read(parent, fromFile, c.generation);
        EXPECT_EQ(RawItems(), c.items);
    }

    // Item byte 2 has bit 0 clear, so 900 goes off.
    Bytes even = fromFile;
    even[1] = 2;
    Read(parent, even, 6);
    EXPECT_EQ(zefo.Param(900).GetRawBit(0), 0) << "only bit 0 of the item counts";
}

// A generation-5 file needs its one item byte and a generation-6 file needs all nine; 0 of 1, or
// 1, 5 or 8 of 9, make the pass fail.
TEST_F(SettingsItemsV56, AFileEndingAtOrInsideTheItemsIsNotWhole)
{
    const auto [parent, own] = Written();
    for (const auto& [generation, length] : {std::pair<std::uint8_t, std::size_t>{5, 0}, {6, 1}, {6, 5}, {6, 8}}) {
        SCOPED_TRACE(testing::Message() << int(generation) << " " << length);
        TSerializacjaDanych stream;
        Fill(stream, parent, Bytes(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(K().PassOverParameterBlocks(stream, generation));
    }
    TSerializacjaDanych whole;
    Fill(whole, parent, own);
    EXPECT_TRUE(K().PassOverParameterBlocks(whole, 6));
    TSerializacjaDanych fifth;
    Fill(fifth, parent, Bytes(own.begin(), own.begin() + 1));
    EXPECT_TRUE(K().PassOverParameterBlocks(fifth, 5));
}

} // namespace

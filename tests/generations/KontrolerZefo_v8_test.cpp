/*
 * Tests the generation-8 controller through the test double from gen8test. They cover which
 * parameters and write-frame bytes each firmware version brings, and which options the brand's
 * feature switches offer. They also cover how the release pressure's limits and value follow the
 * working pressure, and which injector presets and codes a type choice or a received code
 * produces. The remaining tests check what the defaults set, and how the 243-byte generation-8
 * settings block is written, read back, skipped and refused. Tests whose answers depend on the
 * firmware call Identify first, because the offered parameters are only settled then.
 */
#include "KontrolerZefo_v8TestSupport.h"
#include "PortlessDefinitionTestSupport.h"

#include "SerializacjaDanych.h"
#include "VZParCodeTable.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VZParDisable.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

class Generation8Features : public ::testing::Test {
protected:
    TVirtualZefoScalarParam& Param(unsigned number) { return zefo_.Param(number); }
    double Value(unsigned number) { return Param(number).GetValue(); }

    gen8test::Zefo_v8ForTests zefo_;
    // Declared after zefo_, so zefo_ is built before this pointer is copied from it; reordering
    // the two members would read an unbuilt object.
    TKontrolerZefo_v8* const kontroler_ = zefo_.kontroler;
};

TEST_F(Generation8Features, TheGasInjectionLimitFollowsTheFirmware)
{
    const struct {
        double major, minor;
        Bytes frame;
        bool limit, rpm;
    } cases[] = {
        {8, 5, {0xF0, 0x7B}, false, false},
        {8, 6, {0xF0, 0x7B, 50, 40}, true, false},
        {8, 7, {0xF0, 0x7B, 50, 40, 30}, true, true},
        {9, 0, {0xF0, 0x7B, 50, 40, 30}, true, true},
    };
    for (const auto& c : cases) {
        // A fresh controller for each case, so no case starts from the parameters an earlier
        // identification offered.
        gen8test::Zefo_v8ForTests zefo;
        zefo.GetQueue().LockAsSuccess();
        // The three values arrive before Identify, so the write frame can only carry them if the
        // identified firmware offers their parameters.
        zefo.Receive(2200, {50});
        zefo.Receive(2201, {40});
        zefo.Receive(2202, {30});
        zefo.Identify(c.major, c.minor);
        // Firmware 8.6 traces as 86 and 9.0 as 90.
        SCOPED_TRACE(c.major * 10 + c.minor);
        TVZTransmissionCombinedPacket_v2& write = zefo.Packet({0xF0, 0x7B});
        write.BuildFrame();
        // Version 8.5 sends the bare two-byte header, 8.6 appends 50 and 40 from 2200 and 2201,
        // and 8.7 or later also appends 30 from 2202.
        EXPECT_EQ(write.GetRequest(), gentest::WithChecksum(c.frame));
        EXPECT_EQ(zefo.HasParameter(2200), c.limit);
        EXPECT_EQ(zefo.HasParameter(2201), c.limit);
        EXPECT_EQ(zefo.HasParameter(2202), c.rpm);
    }
}

TEST_F(Generation8Features, TheValveSwitchOffIsOfferedWithVlm2FromFirmware8_9)
{
    const struct {
        double minor;
        bool vlm2, offered, heldOff;
    } cases[] = {{8, true, false, false}, {9, true, true, false}, {9, false, false, true}};
    for (const auto& c : cases) {
        // The fixture's single controller is reused, so each case sets the switch and identifies
        // again before checking.
        zefo_.marki->vlm2 = c.vlm2;
        zefo_.Identify(8, c.minor);
        // VLM2 at firmware 8.9 traces as 109, and 8.9 without VLM2 traces as 9.
        SCOPED_TRACE(c.minor + (c.vlm2 ? 100 : 0));
        EXPECT_EQ(zefo_.HasParameter(2205), c.offered);
        for (const unsigned number : {821u, 823u, 827u})
            EXPECT_EQ(zefo_.HasParameter(number), c.vlm2) << number;
        // Held off: a 1 goes out as 0.
        zefo_.GetQueue().LockAsSuccess();
        Param(2205).SetValue(1);
        EXPECT_EQ(Value(2205), c.heldOff ? 0.0 : 1.0);
    }
}

TEST_F(Generation8Features, ProbeKindsAndInjectorControlByHardwareAndBrand)
{
    auto& probes = zefo_.Param<TVZPar_template1ByteCustomStringParam>(120);
    auto& modes = zefo_.Param<TVZPar_template1ByteCustomStringParam>(223);
    for (const bool offered : {true, false}) {
        // Type 3 with the brand's injector-control mode offers both the probe code 128 and the
        // mode list {0, 1}; type 5 without it offers neither, only {0}.
        zefo_.kontroler->type = offered ? 3 : 5;
        zefo_.marki->injectorControlMode = offered;
        zefo_.Identify(8, 5);
        std::vector<std::uint8_t> codes;
        std::vector<double> values;
        probes.GetValueTable(codes, values);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 128), offered ? 1 : 0);
        modes.GetValueTable(codes, values);
        const std::vector<std::uint8_t> expected = offered ? std::vector<std::uint8_t>{0, 1} : std::vector<std::uint8_t>{0};
        EXPECT_EQ(codes, expected);
        EXPECT_EQ(zefo_.HasParameter(223), offered);
    }
}

// The release pressure 1320 (raw = (bar - 1.5) / 0.01, 1.6 to 2.5 bar) and the
// working pressure 106 (raw = bar / 0.01): whenever the working pressure
// changes, from the controller or from the fitter, the release pressure's
// minimum becomes 1.25 x the working pressure and the release pressure is
// written again, raised or lowered into its limits.
class ReleasePressure : public Generation8Features {
protected:
    // Identify runs first so the writes below meet firmware 8.7. The initial reply of raw 50 may
    // itself record a write, so writes_ is cleared after it.
    ReleasePressure()
    {
        zefo_.Identify(8, 7);
        zefo_.GetQueue().LockAsSuccess(); // a write only builds its frame
        zefo_.Packet({0xF0, 0x61}).SuccessEvent.Add(this, &ReleasePressure::RecordWrite);
        Reply(kRelease, 50); // 2.0 bar, switched on
        writes_.clear();
    }
    // Removes exactly the handler the constructor added, so the packet no longer calls into this
    // fixture once the test ends.
    ~ReleasePressure() override { zefo_.Packet({0xF0, 0x61}).SuccessEvent.Remove(this, &ReleasePressure::RecordWrite); }

    static constexpr unsigned kRelease = 1320;
    static constexpr unsigned kWorking = 106;

    // A raw byte as a controller reply leaves it, decoded in the next cycle.
    void Reply(unsigned number, std::uint8_t raw)
    {
        Param(number).SetRawByte(0, raw);
        zefo_.Process();
    }
    // Rebuilds the frame on each successful write, so writes_ holds the request bytes as they
    // would be sent.
    void RecordWrite()
    {
        auto& packet = zefo_.Packet({0xF0, 0x61});
        packet.BuildFrame();
        writes_.push_back(packet.GetRequest());
    }
    // Returns the pair (minimum, maximum) of the release pressure in bar.
    std::pair<double, double> Limits() { return {Param(kRelease).GetMinValue(), Param(kRelease).GetMaxValue()}; }

    std::vector<Bytes> writes_;
};

TEST_F(ReleasePressure, FollowsEveryChangeOfTheWorkingPressureFromEitherSide)
{
    const struct {
        double working;
        std::uint8_t workingRaw;
        double minimum;
        std::uint8_t releaseRaw; // written, from 2.0 bar (raw 50)
    } cases[] = {
        {1.2, 120, 1.6, 50},  // 2.0 bar within 1.6 .. 2.5: written as it is
        {1.8, 180, 2.25, 75}, // raised to 2.25 bar
        {2.4, 240, 2.5, 100}, // a minimum of 3.0 stops at the maximum: 2.5 bar
    };
    for (const bool fromController : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((fromController ? "controller " : "fitter ") + std::to_string(c.working));
            // Each case starts from a working pressure of 1.0 bar and a release pressure of 2.0
            // bar. Here 1.25 × 1.0 = 1.25 lies below the 1.6 floor, so the minimum starts at 1.6.
            Reply(kWorking, 100); // 1.0 bar
            Reply(kRelease, 50);
            writes_.clear();
            // The controller path decodes a raw reply, while the fitter path sets the value in bar
            // and lets Process act on it.
            if (fromController) {
                Reply(kWorking, c.workingRaw);
            } else {
                Param(kWorking).SetValue(c.working);
                zefo_.Process();
            }
            EXPECT_NEAR(Limits().first, c.minimum, 1e-9);
            EXPECT_NEAR(Limits().second, 2.5, 1e-9);
            // For example, 1.8 bar gives a minimum of 1.25 × 1.8 = 2.25, the 2.0 bar value is
            // raised to it, and (2.25 - 1.5) / 0.01 gives raw 75.
            EXPECT_EQ(writes_, std::vector<Bytes>{gentest::WithChecksum({0xF0, 0x61, c.releaseRaw})});
            writes_.clear();
            // A cycle without a new working pressure must not repeat the write.
            zefo_.Process();
            EXPECT_TRUE(writes_.empty()) << "written again with no change";
        }
    }
}

TEST_F(ReleasePressure, SwitchedOffOnlyItsLimitsMove)
{
    Reply(kRelease, 0); // the disable code
    writes_.clear();
    // Raw 180 is 1.8 bar, so the minimum still becomes 2.25, but the disabled value is neither
    // written nor changed.
    Reply(kWorking, 180);
    EXPECT_NEAR(Limits().first, 2.25, 1e-9);
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(Param(kRelease).GetRawByte(0), 0);
}

TEST_F(Generation8Features, InjectorPresetsOnALocalChoiceOnly)
{
    zefo_.GetQueue().LockAsSuccess();
    const unsigned numbers[] = {111, 116, 119, 226};
    const struct {
        double type;
        double presets[4];
    } types[] = {{25, {0.9, 4.8, 50, 2.0}}, {23, {0.0, 3.8, 35, 1.0}}, {28, {0.0, 2.5, 25, 1.0}}};
    for (const auto& t : types) {
        Param(112).SetValue(t.type);
        // The change handler is called directly after the local SetValue, and that sequence is
        // what applies the presets.
        kontroler_->OnInjectorTypeChanged();
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_NEAR(Value(numbers[i]), t.presets[i], 0.05) << t.type << " " << numbers[i];
    }
    // The same type from the controller changes nothing.
    Param(116).SetValue(3.0);
    zefo_.Receive(112, {25});
    // The handler runs here as well, yet the value 3.0 set just before survives, so a received
    // type alone applies no presets.
    kontroler_->OnInjectorTypeChanged();
    EXPECT_NEAR(Value(116), 3.0, 0.05);
}

TEST_F(Generation8Features, InjectorCodesNoLongerListedAreShownAsTheirSuccessors)
{
    zefo_.Identify(8, 7);
    const struct {
        std::uint8_t code, shownRaw;
    } cases[] = {{14, 27}, {2, 0}, {4, 27}, {5, 27}, {10, 27}, {6, 6}, {25, 25}};
    // The queue's count is taken first, to show that decoding a received code queues nothing.
    const std::size_t pending = zefo_.GetQueue().GetPendingCount();
    for (const auto& c : cases) {
        // However the code arrives, it is decoded.
        zefo_.Receive(112, {c.code});
        // Codes 4, 5, 10 and 14 show as 27, code 2 shows as 0, and codes 6 and 25 stay as they
        // are.
        EXPECT_EQ(zefo_.Param(112).GetRawByte(0), c.shownRaw) << int(c.code);
        EXPECT_DOUBLE_EQ(Value(112), c.shownRaw) << int(c.code);
    }
    EXPECT_EQ(zefo_.GetQueue().GetPendingCount(), pending) << "nothing goes to the controller";
}

TEST_F(Generation8Features, GasLevelSensorKind13PresetsTheLedThresholds)
{
    zefo_.GetQueue().LockAsSuccess();
    // No list of generation 8 names kind 13; a brand's list may.
    zefo_.Param<TVZPar_CzujnikPoziomuGazu_Rodzaj>(160).AddValue(0x5A, 13.0);
    Param(160).SetValue(13);
    kontroler_->OnGasLevelSensorKindChanged();
    // These are the expected presets of parameters 150 to 153, each checked to within 0.011.
    const double expected[] = {0.0, 0.91, 1.7, 2.89};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_NEAR(Value(150 + i), expected[i], 0.011) << 150 + i;
}

TEST_F(Generation8Features, DefaultsSwitchTheGasInjectionLimitOffAtItsLowestSetting)
{
    zefo_.Identify(8, 7);
    zefo_.Receive(2200, {100});
    const std::size_t pending = zefo_.GetQueue().GetPendingCount();
    kontroler_->SetDefaults();
    // SetDefaults changes parameters locally and queues nothing for the controller.
    EXPECT_EQ(zefo_.GetQueue().GetPendingCount(), pending);
    auto& limit = zefo_.Param<TVZPar_template1OffsetByteWithDisable>(2200);
    EXPECT_FALSE(limit.IsParamEnabled());
    EXPECT_EQ(limit.GetRawByte(0), 0);
    EXPECT_DOUBLE_EQ(Value(2201), 40.0);
    EXPECT_DOUBLE_EQ(Value(2202), 4000.0);
    zefo_.GetQueue().LockAsSuccess();
    // Switching the limit on after the defaults gives its lowest setting, 5.0.
    limit.SetParamEnabled(1);
    EXPECT_DOUBLE_EQ(limit.GetValue(), 5.0);
}

class SettingsBlockV8 : public Generation8Features {
protected:
    // The generation-8 block is the last 243 bytes of what WriteParameterBlocks produces.
    static constexpr std::size_t kBlockSize = 243;

    Bytes Written(TKontrolerZefo_v8& kontroler)
    {
        TSerializacjaDanych stream;
        kontroler.WriteParameterBlocks(stream);
        const QByteArray bytes = stream.GetBytes();
        return Bytes(bytes.begin(), bytes.end());
    }
    static void Fill(TSerializacjaDanych& stream, const Bytes& bytes)
    {
        stream.SetBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    TVirtualZefoHardParameter& Raw(gen8test::Zefo_v8ForTests& zefo, unsigned number)
    {
        return zefo.Param<TVirtualZefoHardParameter>(number);
    }
    // Each one-byte entry gets number % 100 + 1, for example 2202 gives 3 and 823 gives 24. Each
    // map byte of 1216 holds its own index, so the index read back at an offset shows which map
    // byte lies there.
    void FillEveryEntry()
    {
        for (const unsigned number : {823u, 194u, 1402u, 2200u, 2201u, 2202u})
            Raw(zefo_, number).SetRawByte(0, static_cast<std::uint8_t>(number % 100 + 1));
        for (const unsigned number : {825u, 1400u, 1405u, 2120u, 2205u})
            Raw(zefo_, number).SetRawBitValue(0, 1);
        for (unsigned i = 0; i < 126; ++i)
            Raw(zefo_, 1216).SetRawByte(i, static_cast<std::uint8_t>(i));
        Raw(zefo_, 1217).SetRawByte(9, 99);
        Raw(zefo_, 828).SetRawByte(95, 95);
    }
};

TEST_F(SettingsBlockV8, TheBlockComesBackIntoTheSameParameters)
{
    zefo_.marki->vlm2 = true;
    zefo_.marki->pressureCorrection = true;
    FillEveryEntry();
    const Bytes file = Written(*kontroler_);
    const Bytes block(file.end() - kBlockSize, file.end());
    // The map's three parts lie around other entries.
    EXPECT_EQ(block[1 + 25], 25);
    EXPECT_EQ(block[1 + 26 + 10 + 5], 26);
    EXPECT_EQ(block[1 + 26 + 10 + 5 + 6 + 1], 32);

    gen8test::Zefo_v8ForTests other;
    other.marki->vlm2 = true;
    other.marki->pressureCorrection = true;
    TSerializacjaDanych stream;
    Fill(stream, file);
    // The pass-over consumes the stream, so the bytes are filled in again before the real read.
    ASSERT_TRUE(other.kontroler->PassOverParameterBlocks(stream, 8));
    Fill(stream, file);
    other.kontroler->ReadParameterBlocks(stream, 8, {});
    EXPECT_EQ(stream.GetRemaining(), 0);
    const Bytes rewritten = Written(*other.kontroler);
    // A second controller with the same features writes back the same 243 bytes, so reading and
    // writing agree on every offset.
    EXPECT_EQ(Bytes(rewritten.end() - kBlockSize, rewritten.end()), block);
}

TEST_F(SettingsBlockV8, WithoutTheBrandsFeaturesTheirBytesAreSkippedAndTheRestStaysAligned)
{
    FillEveryEntry();
    const Bytes file = Written(*kontroler_);
    gen8test::Zefo_v8ForTests other;
    const Bytes before = Written(*other.kontroler);
    TSerializacjaDanych stream;
    Fill(stream, file);
    other.kontroler->ReadParameterBlocks(stream, 8, {});
    EXPECT_EQ(stream.GetRemaining(), 0);
    // 823, the pressure-correction map and the open-loop map keep their bytes.
    const Bytes after = Written(*other.kontroler);
    const std::size_t start = before.size() - kBlockSize;
    // Offsets 37 to 41, offset 48 and the last four bytes are not compared. Every other byte must
    // equal what this featureless controller wrote before the read.
    for (const auto& [from, count] : {std::pair<std::size_t, std::size_t>{0, 37}, {42, 6}, {49, 190}})
        EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(start + from),
                               after.begin() + static_cast<std::ptrdiff_t>(start + from + count),
                               before.begin() + static_cast<std::ptrdiff_t>(start + from)))
            << from;
    // Entry 2202 still reads 3 (2202 % 100 + 1), so the entries after the skipped bytes are read
    // from their right offsets.
    EXPECT_EQ(Raw(other, 2202).GetRawByte(0), 3);
    EXPECT_EQ(Raw(other, 2205).GetRawBit(0), 1);
    EXPECT_EQ(Raw(other, 1405).GetRawBit(0), 1);
}

TEST_F(SettingsBlockV8, AnEarlierFileReadsNoBlockAndTakesProbeKind4)
{
    zefo_.kontroler->type = 3;
    zefo_.Identify(8, 7);
    zefo_.GetQueue().LockAsSuccess();
    const Bytes eighth = Written(*kontroler_);
    // A version-7 file is the version-8 file without its last 243 bytes.
    const Bytes seventh(eighth.begin(), eighth.end() - kBlockSize);
    // The value 77 is set after writing, so 2202 only keeps it if the version-7 read takes no
    // block.
    Raw(zefo_, 2202).SetRawByte(0, 77);
    TSerializacjaDanych stream;
    Fill(stream, seventh);
    ASSERT_TRUE(kontroler_->PassOverParameterBlocks(stream, 7));
    Fill(stream, seventh);
    kontroler_->ReadParameterBlocks(stream, 7, {});
    EXPECT_EQ(stream.GetRemaining(), 0);
    EXPECT_EQ(Raw(zefo_, 2202).GetRawByte(0), 77);
    // Parameter 120 reads 4.0 after the version-7 read.
    EXPECT_DOUBLE_EQ(Value(120), 4.0);

    // Cut inside the generation-8 block: the whole file is refused.
    TSerializacjaDanych cut;
    // One byte short of the full block makes the pass-over fail for version 8.
    Fill(cut, Bytes(eighth.begin(), eighth.end() - 1));
    EXPECT_FALSE(kontroler_->PassOverParameterBlocks(cut, 8));
}

TEST_F(SettingsBlockV8, AFileWithAnInjectorCodeNoLongerListedShowsItsSuccessor)
{
    // The controller holds 25 first, so any change to 27 must come from the load.
    zefo_.Receive(112, {25});
    gen8test::Zefo_v8ForTests writer;
    // As an earlier generation saved it.
    writer.Param<TVirtualZefoHardParameter>(112).SetRawByte(0, 14);
    TSerializacjaDanych file;
    writer.kontroler->SaveSettings(file);
    file.SetPosition(0);

    std::int32_t formatVersion = 0;
    TInfoOFirmware fileFirmware;
    // The load is asserted to return 0 before the decoded code is checked; code 14 from the file
    // shows as 27, as it does when received.
    ASSERT_EQ(kontroler_->LoadSettings(file, formatVersion, fileFirmware), 0);
    EXPECT_EQ(zefo_.Param(112).GetRawByte(0), 27);
    EXPECT_DOUBLE_EQ(Value(112), 27.0);
}

} // namespace

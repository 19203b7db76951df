/*
 * Tests the generation-11 controller with no link. The main queue answers every send at once, and
 * a ManualClock moves only when a test calls Advance. The tests cover the pacing of error reads
 * that a live frame requests, the offer of lambda emulation by hardware type and board, and what
 * the settings write carries. They also cover brand- and kind-driven parameters and the
 * generation-11 block of a settings file. Transfer writes that block from one definition and reads
 * it into another, and the pass-over check can make it refuse the block.
 */
#include "PortlessGen2TestSupport.h"
#include "KontrolerZefo_v4TestSupport.h"

#include "Clock.h"
#include "EventCounterTestSupport.h"
#include "FeatureDefinitionTestSupport.h"
#include "InfoOFirmware.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v11.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v11_Parameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Serves every hardware type, so Identify can choose any type. The half-sequence answer is set by
// the test and starts true.
class Generation11Hooks : public TKontrolerMarkiZefo_v11 {
public:
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasHalfSequenceEnleanment() const override { return halfSequence; }
    bool halfSequence = true;
};


// The generation-11 definition with those two, no link and its main queue
// answering every send at once (as success, or as failure when told).
class Zefo_v11ForTests : public gentest::FeatureDefinition<TZefo_v11, TKontrolerZefo_v11, Generation11Hooks> {
public:
    Zefo_v11ForTests() { GetQueue().LockAsSuccess(); }
};

class Generation11Controller : public ::testing::Test {
protected:
    // The destructor restores the default clock, so later tests do not read this test's manual
    // clock.
    Generation11Controller()
    {
        zefo::SetClock(clock_);
        // The queue answers every send at once: each outcome is one read.
        auto& errors = zefo_->Packet({0xF0, 0x82, 0x00});
        // Failures are counted as well as successes, so errorReads_ counts read attempts however
        // the queue answers.
        errors.SuccessEvent.Add(&errorReads_, &gentest::EventCounter::Count);
        errors.FailureEvent.Add(&errorReads_, &gentest::EventCounter::Count);
    }
    ~Generation11Controller() override { zefo::ResetClock(); }

    TVirtualZefoScalarParam& Param(unsigned number) { return gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo_, number); }
    // A live frame with the controller's request to read its errors.
    void LiveErrorRequest()
    {
        // Sets the request in the raw data and decodes it, as a received live frame would.
        Param(2247).SetRawBit(0, 1, 1);
        Param(2247).DecodeRawData();
    }
    // The board number is stored as one raw byte, so board 2.0 is written as 2. Version-dependent
    // parameters are updated before OnControllerIdentified runs.
    void Identify(std::uint8_t type, double board)
    {
        zefo_->kontroler->type = type;
        Param(47).SetRawByte(0, static_cast<std::uint8_t>(board));
        zefo_->kontroler->UpdateVersionDependentParameters();
        zefo_->kontroler->OnControllerIdentified();
    }
    // The frame is rebuilt from the current parameters each time, so every call reflects the
    // latest settings; the tests read byte 310.
    Bytes SettingsWrite()
    {
        auto& write = zefo_->Packet(zefo::request::SettingsWrite);
        write.BuildFrame();
        return write.GetRequest();
    }

    // Time moves only through Advance, which lets a test land exactly on either side of the
    // one-second limit.
    std::shared_ptr<zefo::ManualClock> clock_ = std::make_shared<zefo::ManualClock>(10000);
    std::unique_ptr<Zefo_v11ForTests> zefo_ = std::make_unique<Zefo_v11ForTests>();
    gentest::EventCounter errorReads_;
};

} // namespace

// The first request is read at once. Nine more steps of 100 ms (900 ms) read nothing, and at 1000
// ms there is still no read. The second read comes at 1001 ms, so more than 1000 ms must pass
// between reads.
TEST_F(Generation11Controller, AHeldErrorRequestIsReadAtOnceThenAtMostOnceASecond)
{
    TKontrolerZefo_v11& kontroler = *zefo_->kontroler;
    LiveErrorRequest();
    kontroler.Process();
    EXPECT_EQ(errorReads_.count, 1);
    EXPECT_EQ(Param(2247).GetValue(), 0.0) << "the acknowledgement clears the program's copy";
    for (int step = 0; step < 9; ++step) {
        LiveErrorRequest();
        clock_->Advance(100);
        kontroler.Process();
    }
    EXPECT_EQ(errorReads_.count, 1);
    clock_->Advance(100);
    kontroler.Process();
    EXPECT_EQ(errorReads_.count, 1) << "a second has not passed yet";
    clock_->Advance(1);
    kontroler.Process();
    EXPECT_EQ(errorReads_.count, 2);
}

// A failed read still counts and leaves nothing pending. The request held again 1001 ms later is
// read once more.
TEST_F(Generation11Controller, AFailedErrorReadIsTriedAgainAfterThePause)
{
    TKontrolerZefo_v11& kontroler = *zefo_->kontroler;
    zefo_->GetQueue().Lock(); // every send fails
    LiveErrorRequest();
    kontroler.Process();
    EXPECT_EQ(errorReads_.count, 1);
    EXPECT_FALSE(kontroler.IsErrorSyncPending());
    LiveErrorRequest();
    clock_->Advance(1001);
    kontroler.Process();
    EXPECT_EQ(errorReads_.count, 2);
}

// Only type 3 on board 2 offers lambda emulation. When it is offered, parameter 905 exists and
// RequestGeneration7Blocks reads the F0 B5 00 packet once; type 5 on board 2 and type 3 on board 1
// get neither.
TEST_F(Generation11Controller, LambdaEmulationByBoardAndHardware)
{
    const struct {
        std::uint8_t type;
        double board;
        bool offered;
    } cases[] = {{3, 2, true}, {5, 2, false}, {3, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " board " << c.board);
        Identify(c.type, c.board);
        EXPECT_EQ(zefo_->kontroler->IsLambdaEmulationAvailable(), c.offered);
        EXPECT_EQ(zefo_->HasParameter(905), c.offered);
        gentest::EventCounter mapReads;
        zefo_->Packet({0xF0, 0xB5, 0x00}).SuccessEvent.Add(&mapReads, &gentest::EventCounter::Count);
        zefo_->kontroler->RequestGeneration7Blocks();
        EXPECT_EQ(mapReads.count, c.offered ? 1 : 0);
        // The counter lives only for this loop step, so it is unsubscribed before it is destroyed.
        // Otherwise a later success event would call an object that no longer exists.
        zefo_->Packet({0xF0, 0xB5, 0x00}).SuccessEvent.Remove(&mapReads, &gentest::EventCounter::Count);
    }
}

// Byte 310 carries the map's row from parameter 1210 until parameter 2400 is set. After that it
// carries 128 + 5 = 133, and with type 5 (no emulation) it carries the row again.
TEST_F(Generation11Controller, TheSettingsWriteCarriesTheLambdaSettingsOnlyOnceKnown)
{
    auto& map = gentest::ParameterOf<TVirtualZefoHardParameter>(*zefo_, 1210);
    map.SetRawByte(0, 0x11);
    Identify(3, 2);
    EXPECT_EQ(SettingsWrite()[310], 0x11) << "unknown settings are not sent as -128";
    Param(2400).SetValue(5.0);
    EXPECT_EQ(SettingsWrite()[310], 128 + 5);
    Identify(5, 2); // no lambda emulation: the map's row again
    EXPECT_EQ(SettingsWrite()[310], 0x11);
}

// When the brand offers half-sequence enleanment, parameter 703 exists and value 1 is stored as
// raw 106. When it does not, the raw byte stays at 128.
TEST_F(Generation11Controller, HalfSequenceEnleanmentFollowsTheBrand)
{
    for (const bool offered : {true, false}) {
        zefo_->marki->halfSequence = offered;
        zefo_->kontroler->UpdateVersionDependentParameters();
        EXPECT_EQ(zefo_->HasParameter(703), offered);
        Param(703).SetValue(1.0);
        EXPECT_EQ(Param(703).GetRawByte(0), offered ? 106 : 128) << offered;
    }
}

// Generation 11's switch in place of generation 4's percentage takes the
// defaults' 0 %: off, raw 128.
TEST_F(Generation11Controller, DefaultsSwitchTheHalfSequenceEnleanmentOff)
{
    // The assertion proves the switch was on, so the 128 read afterwards shows that SetDefaults
    // turned it off.
    Param(703).SetValue(1.0);
    ASSERT_EQ(Param(703).GetRawByte(0), 106);
    zefo_->kontroler->SetDefaults();
    Param(703).DecodeRawData();
    EXPECT_EQ(Param(703).GetRawByte(0), 128);
    EXPECT_EQ(Param(703).GetValue(), 0.0);
}

// Parameter 2206 exists for hardware kind 1 in parameter 46, and not for kind 2.
TEST_F(Generation11Controller, TheGasOnlyModeIsOfferedOnHardwareKind1Only)
{
    for (const auto& [kind, offered] : {std::pair{1, true}, {2, false}}) {
        Param(46).SetRawByte(0, static_cast<std::uint8_t>(kind));
        zefo_->kontroler->UpdateVersionDependentParameters();
        EXPECT_EQ(zefo_->HasParameter(2206), offered) << kind;
    }
}

// The same rule holds for a linked definition and an offline one. Setting value 1 leaves raw bit 0
// at 0 for kinds 0 and 2, and at 1 for kind 1.
TEST(Generation11ControllerOnLink, TheGasOnlyModeIsHeldOffOnOtherHardwareWithOrWithoutALink)
{
    using Zefo = gen4test::ZefoForTests<TZefo_v11, TKontrolerZefo_v11, Generation11Hooks>;
    const auto gasOnlyAfterSwitchingOn = [](Zefo& zefo, std::uint8_t kind) {
        auto& gasOnly = zefo.Param(2206);
        zefo.Receive(46, {kind});
        zefo.kontroler->UpdateVersionDependentParameters();
        gasOnly.SetValue(1.0);
        return gasOnly.GetRawBit(0);
    };
    gen4test::Linked<Zefo> linked;
    EXPECT_EQ(gasOnlyAfterSwitchingOn(*linked.zefo, 2), 0) << "another hardware kind: written back off";
    EXPECT_EQ(gasOnlyAfterSwitchingOn(*linked.zefo, 1), 1) << "kind 1 has the mode";
    EXPECT_EQ(gasOnlyAfterSwitchingOn(*linked.zefo, 0), 0);

    Zefo offline;
    EXPECT_EQ(gasOnlyAfterSwitchingOn(offline, 2), 0) << "another hardware kind, offline";
    EXPECT_EQ(gasOnlyAfterSwitchingOn(offline, 1), 1);
}

// Gas-level sensor kind 19 presets parameters 150 and 153. Raw 42 in parameter 1601, with the
// switch in 703 on, is expected to give 4.2 in parameter 1010.
TEST_F(Generation11Controller, PresetsAndPetrolTime)
{
    Param(160).SetValue(19.0);
    zefo_->kontroler->OnGasLevelSensorKindChanged();
    EXPECT_NEAR(Param(150).GetValue(), 0.96, 0.02);
    EXPECT_NEAR(Param(153).GetValue(), 2.4, 0.02);

    Param(1601).SetRawByte(0, 42);
    Param(1601).DecodeRawData();
    Param(703).SetValue(1.0);
    Param(703).DecodeRawData();
    zefo_->kontroler->UpdateGeneralPetrolInjectionTime();
    EXPECT_NEAR(Param(1010).GetValue(), 4.2, 1e-9);
}

namespace {

// The generation-11 block of a settings file written by `from`, read into `to`.
void Transfer(Zefo_v11ForTests& from, Zefo_v11ForTests& to, std::uint8_t generation, int cut = 0)
{
    // The written block is cut by `cut` bytes from its end. PassOverParameterBlocks runs first as
    // a check, and only if it passes is the stream rewound and read, so a block it refuses leaves
    // `to` as it was.
    TSerializacjaDanych stream;
    from.kontroler->WriteParameterBlocks(stream);
    QByteArray bytes = stream.GetBytes();
    bytes.chop(cut);
    stream.SetBytes(bytes);
    stream.SetPosition(0);
    if (!to.kontroler->PassOverParameterBlocks(stream, generation))
        return;
    stream.SetPosition(0);
    to.kontroler->ReadParameterBlocks(stream, generation, TInfoOFirmware{});
}

// Reads one raw byte of a hard parameter, byte 0 unless an index is given.
std::uint8_t RawOf(TZefo_v2& zefo, unsigned number, unsigned index = 0)
{
    return gentest::ParameterOf<TVirtualZefoHardParameter>(zefo, number).GetRawByte(index);
}

} // namespace

// The target starts with 0 in these bytes and 0x88 in parameter 2240. The source values replace
// them only for the complete generation-11 block; the generation-10 case and the cut block leave
// them unchanged. The lambda settings count as known only after a real read.
TEST(Generation11SettingsFile, ABlockRestoresTheGeneration11SettingsOnlyFromAGeneration11File)
{
    Zefo_v11ForTests source;
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2208).SetRawByte(0, 33);
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2209).SetRawByte(0, 200);
    gentest::ParameterOf<TVZPar_reserverd1ByteForParam>(source, 2209).SetActive(true);
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2240).SetRawByte(0, 0x81);
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2425).SetRawByte(0, 99);
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 905).SetRawByte(155, 7);

    const struct {
        const char* name;
        std::uint8_t generation;
        int cut;
        bool read;
    } cases[] = {
        {"generation-11 file", 11, 0, true},
        {"file of a generation-10 controller", 10, 191, false},
        {"block cut short", 11, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zefo_v11ForTests target;
        // Parameter 2209 is made active in the target as in the source before each transfer.
        gentest::ParameterOf<TVZPar_reserverd1ByteForParam>(target, 2209).SetActive(true);
        Transfer(source, target, c.generation, c.cut);
        EXPECT_EQ(RawOf(target, 2208), c.read ? 33 : 0);
        EXPECT_EQ(RawOf(target, 2209), c.read ? 200 : 0);
        EXPECT_EQ(RawOf(target, 2240), c.read ? 0x81 : 0x88);
        EXPECT_EQ(RawOf(target, 2425), c.read ? 99 : 0);
        EXPECT_EQ(RawOf(target, 905, 155), c.read ? 7 : 0);
        EXPECT_EQ(target.kontroler->AreLambdaSettingsKnown(), c.read);
    }
}

// A block whose 26 emulation settings are all raw 0 was saved before they
// were known: it carries none, and the settings the program had stay, known
// or not, with the next settings write carrying them or the map's row.
TEST(Generation11SettingsFile, ABlockWithoutLambdaSettingsLeavesThemAsTheyWere)
{
    Zefo_v11ForTests source; // the map's row as the controller held it
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 1210).SetRawByte(0, 0x11);
    // The load leaves AreLambdaSettingsKnown as it was. The write afterwards carries 133 when the
    // settings were set before, or else the map's row 0x11 saved in the source.
    for (const bool knownBefore : {false, true}) {
        SCOPED_TRACE(knownBefore);
        Zefo_v11ForTests target;
        if (knownBefore)
            gentest::ParameterOf<TVirtualZefoScalarParam>(target, 2400).SetValue(5.0);
        Transfer(source, target, 11);
        EXPECT_EQ(target.kontroler->AreLambdaSettingsKnown(), knownBefore);
        EXPECT_EQ(RawOf(target, 2400), knownBefore ? 128 + 5 : 0);
        // Board 2 and the version update are needed before the write; in
        // LambdaEmulationByBoardAndHardware, type 3 with board 1 gets no emulation offered.
        gentest::ParameterOf<TVirtualZefoHardParameter>(target, 47).SetRawByte(0, 2);
        target.kontroler->UpdateVersionDependentParameters();
        auto& write = target.Packet(zefo::request::SettingsWrite);
        write.BuildFrame();
        EXPECT_EQ(write.GetRequest().at(310), knownBefore ? 128 + 5 : 0x11);
    }
}

// The target keeps its starting 0x88 in parameter 2240 rather than taking the saved 0x80.
TEST(Generation11SettingsFile, ASequenceNamingACylinderTwiceIsNotTaken)
{
    Zefo_v11ForTests source;
    // 0, 0, 2, 3, ...: cylinder 1 would get no injection.
    gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2240).SetRawByte(0, 0x80);
    Zefo_v11ForTests target;
    Transfer(source, target, 11);
    EXPECT_EQ(RawOf(target, 2240), 0x88);
}

// On four cylinders the saved bytes are taken as they are. On eight cylinders the block is
// refused, and the target's bytes are expected to be 0x88, 0xC6, 0xFA.
TEST(Generation11SettingsFile, ASequenceRepeatingNumbersPastTheCylindersIsTaken)
{
    // 0, 1, 2, 3, 4, 5, 4, 5: as a four-cylinder controller may hold it.
    const Bytes stored = {0x88, 0xC6, 0xB2};
    Zefo_v11ForTests source;
    for (unsigned i = 0; i < stored.size(); ++i)
        gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2240).SetRawByte(i, stored[i]);

    const struct {
        std::uint8_t cylinders;
        bool taken;
    } cases[] = {{4, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cylinders);
        Zefo_v11ForTests target;
        gentest::ParameterOf<TVirtualZefoHardParameter>(target, 48).SetRawByte(0, c.cylinders);
        Transfer(source, target, 11);
        const Bytes expected = c.taken ? stored : Bytes{0x88, 0xC6, 0xFA};
        for (unsigned i = 0; i < expected.size(); ++i)
            EXPECT_EQ(RawOf(target, 2240, i), expected[i]) << i;
    }
}

// A file's sequence, saved from a controller holding it, in a controller of
// four or eight cylinders: taken as its three bytes unless the cylinders'
// positions leave one of the engine's cylinders without injection (then
// nothing changes), and carried by the settings write that follows a load
// with the positions past the cylinders at their own numbers.
TEST(Generation11SettingsFile, ASequenceIsTakenAsSavedUnlessACylinderWouldGetNoInjection)
{
    const Bytes held = {0x53, 0xC0, 0xFA}; // 3, 2, 1, 0, 4, 5, 6, 7 from the controller
    const struct {
        const char* name;
        std::uint8_t cylinders;
        Bytes saved;
        bool taken;
        Bytes written;
    } cases[] = {
        {"1, 0, 2, 3, 4, 4, 5, 6 on four cylinders", 4, {0x81, 0x46, 0xD6}, true, {0x81, 0xC6, 0xFA}},
        {"1, 0, 2, 3, 4, 4, 5, 6 on eight: cylinder 8 never", 8, {0x81, 0x46, 0xD6}, false, held},
        {"0, 1, 0, 3, 4, 5, 6, 7 on four: cylinder 3 never", 4, {0x08, 0xC6, 0xFA}, false, held},
        {"4, 0, 1, 2, 3, 5, 6, 7 on four: cylinder 4 never", 4, {0x44, 0xB4, 0xFA}, false, held},
    };
    // The target holds `held` and the cylinder count in parameter 48 before each load, so a
    // refused sequence shows up as `held` being unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zefo_v11ForTests source;
        for (unsigned i = 0; i < c.saved.size(); ++i)
            gentest::ParameterOf<TVirtualZefoHardParameter>(source, 2240).SetRawByte(i, c.saved[i]);
        Zefo_v11ForTests target;
        gentest::ParameterOf<TVirtualZefoHardParameter>(target, 48).SetRawByte(0, c.cylinders);
        for (unsigned i = 0; i < held.size(); ++i)
            gentest::ParameterOf<TVirtualZefoHardParameter>(target, 2240).SetRawByte(i, held[i]);
        Transfer(source, target, 11);
        const Bytes& loaded = c.taken ? c.saved : held;
        for (unsigned i = 0; i < loaded.size(); ++i)
            EXPECT_EQ(RawOf(target, 2240, i), loaded[i]) << "as loaded: " << i;
        // As a load ends; then the settings write goes out.
        target.Refresh();
        auto& write = target.Packet(zefo::request::SettingsWrite);
        write.Transmit(nullptr);
        const Bytes& frame = write.GetRequest();
        for (unsigned i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(RawOf(target, 2240, i), c.written[i]) << i;
            EXPECT_EQ(frame.at(1233 + i), c.written[i]) << "in the settings write: " << i;
        }
    }
}

/*
 * Tests the base definition class through a small subclass that registers five numbered objects:
 * set-up, port handling, look-ups by number and interface, the numbered record stream, and
 * language switching. BaseDefinition builds its definition once in its constructor with no port,
 * so most tests run against a definition with no wire. BaseOnWire instead hands it the port of a
 * wire fixture. The record tests build streams with WriteRecord and compare them byte for byte, or
 * load them and call Process or Refresh before reading values back.
 */
#include "GenerationsTestSupport.h"

#include "SerializacjaDanych.h"
#include "VZCmdSimple.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoBase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using gentest::Bytes;

// A definition with a one-byte (5), a two-byte (7), a command (9), a named
// code table (11) and an inactive one-byte parameter (13).
class SmallBase : public TVirtualZefoBase {
public:
    // The packet is built on the base's own queue, and the command on the packet's address. This
    // only works because packet is declared before command, since members are initialised in
    // declaration order. The named table takes the base's translator, which is how its value names
    // follow SetLanguageFile.
    explicit SmallBase(std::shared_ptr<TVirtualZefoCommPort> port = nullptr, const QString& language = {})
        : TVirtualZefoBase(std::move(port), language)
        , packet(&GetQueue(), 10)
        , command(&packet)
        , named(nullptr, GetTranslator())
    {
    }

    void CreateParameters() override
    {
        // Counting calls lets the set-up test show that a second Setup does not rebuild.
        ++builds;
        GetRegistry().RegisterParameter(&byte5, 5, "Byte5");
        GetRegistry().RegisterParameter(&word7, 7, "Word7");
        GetRegistry().RegisterParameter(&command, 9, "Command9");
        GetRegistry().RegisterParameter(&named, 11, "Named11");
        GetRegistry().RegisterParameter(&inactive13, 13, "Inactive13");
        // 13 stays registered but inactive. GetParamInfo still finds it, while HasParameter, saves
        // and loads skip it.
        GetRegistry().DeactivateParameter(&inactive13, 13);
        named.AddValue(0, 0);
        named.AddValue(1, 1);
        // These keys are what the language files translate; untranslated, they show with an error
        // suffix.
        named.AddValueNameKey(0, QStringLiteral("Par11_V0"));
        named.AddValueNameKey(1, QStringLiteral("Par11_V1"));
    }

    int builds = 0;
    TVZTransmissionCombinedPacket_v2 packet;
    TVZPar_template1ByteParam byte5{nullptr, 0, 255, 1};
    TVZPar_template2ByteParam word7{nullptr, 0, 65535, 1};
    TVZCmd_templateSimple command;
    TVZPar_template1ByteCustomStringParam named;
    TVZPar_template1ByteParam inactive13{nullptr, 0, 255, 1};
};

struct BaseDefinition : ::testing::Test {
    // Each test starts with a built definition that has no port.
    BaseDefinition() { zefo.Setup(nullptr); }
    SmallBase zefo;
};

// --- Port and set-up --------------------------------------------------------

TEST_F(BaseDefinition, SetupBuildsOnceAndWithoutAPortConnectsAsAModel)
{
    // This second Setup, after the constructor's, leaves builds at 1.
    zefo.Setup(nullptr);
    EXPECT_EQ(zefo.builds, 1);
    EXPECT_TRUE(zefo.IsInitialized());

    // Without a port, Connect reports true but sets no connected state, and each read or live-data
    // request fails at once.
    EXPECT_TRUE(zefo.Connect());
    EXPECT_FALSE(zefo.IsConnected());
    EXPECT_FALSE(zefo.IsPortOpen());
    EXPECT_TRUE(zefo.CheckPortState());
    EXPECT_TRUE(zefo.Disconnect());
    EXPECT_FALSE(zefo.ReadSettingsImageAndWait());
    EXPECT_FALSE(zefo.RequestLiveData());
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
}

TEST_F(BaseDefinition, WithoutAPortACommandCompletesLocally)
{
    TAVirtualZefoCommandHandler* command = nullptr;
    ASSERT_TRUE(zefo.GetCommandHandler(9, command));
    // With no wire, the command stays executing and keeps a transmission pending until Process
    // completes it locally.
    command->Execute();
    EXPECT_TRUE(command->IsExecuting());
    EXPECT_TRUE(zefo.PollTransmission());
    zefo.Process();
    EXPECT_FALSE(command->IsExecuting());
    EXPECT_FALSE(zefo.PollTransmission());
}

class BaseOnWire : public gentest::WireTest {};

TEST_F(BaseOnWire, ConnectAndDisconnectReportTheConnectedFlag)
{
    SmallBase zefo(port_);
    zefo.Setup(nullptr);
    // On a port, Connect and Disconnect return false when they change the state, and true when
    // there is nothing to do, as the second Disconnect shows.
    EXPECT_FALSE(zefo.Connect());
    EXPECT_TRUE(zefo.IsConnected());
    EXPECT_TRUE(zefo.IsPortOpen());
    EXPECT_TRUE(zefo.CheckPortState());

    // Closing the port under a connected definition is what makes CheckPortState fail. It is
    // reopened so Disconnect has a port to close.
    port_->Close();
    EXPECT_FALSE(zefo.CheckPortState()) << "port closed under a connected definition";
    ASSERT_TRUE(port_->Open());

    // The command is left pending so that Disconnect's clearing of the queue can be seen to fail
    // it.
    zefo.command.Execute();
    EXPECT_FALSE(zefo.Disconnect()) << "was connected";
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_FALSE(zefo.command.IsExecuting()) << "the cleared queue failed the pending command";
    EXPECT_TRUE(zefo.CheckPortState());
    EXPECT_TRUE(zefo.Disconnect()) << "second call finds the flag clear";

    // A later Connect only sets the flag: the queue has lost its socket, and
    // a socketless queue completes what it dispatches without the wire.
    ASSERT_TRUE(port_->Open());
    EXPECT_FALSE(zefo.Connect());
    zefo.command.Execute();
    zefo.Process();
    // Nothing reached the simulator, so the command completed without the wire.
    EXPECT_TRUE(sim_.Requests().empty());
}

// --- Look-ups ---------------------------------------------------------------

TEST_F(BaseDefinition, LookUpsAnswerByInterfaceAndActiveState)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    TAVirtualZefoCommandHandler* command = nullptr;
    TAVirtualZefoParamHandler* handler = nullptr;
    TAVirtualZefoParamWithString* withString = nullptr;
    TAVirtualZefo2DParam* twoD = nullptr;
    // All look-ups go through the abstract interface, not the subclass.
    TAVirtualZefo& abstract = zefo;

    EXPECT_TRUE(abstract.GetScalarParam(5, scalar));
    EXPECT_EQ(scalar, &zefo.byte5);
    // A failed look-up writes nullptr into its out-pointer rather than leaving the old value.
    EXPECT_FALSE(abstract.GetParamWithString(5, withString));
    EXPECT_EQ(withString, nullptr);
    EXPECT_FALSE(abstract.Get2DParam(5, twoD));
    EXPECT_TRUE(abstract.GetParamWithString(11, withString));

    EXPECT_FALSE(abstract.GetScalarParam(9, scalar)) << "a command is no scalar parameter";
    EXPECT_EQ(scalar, nullptr);
    EXPECT_TRUE(abstract.GetCommandHandler(9, command));
    EXPECT_EQ(command, &zefo.command);

    // Here 6 is unregistered, 13 is inactive, and -1 and -5 wrap to large unsigned numbers. The
    // handler is preset non-null each time to prove that every miss clears it.
    for (const unsigned absent : {0u, 6u, 13u, 10000u, static_cast<unsigned>(-1), static_cast<unsigned>(-5)}) {
        handler = &zefo.byte5;
        EXPECT_FALSE(abstract.HasParameter(absent)) << absent;
        EXPECT_FALSE(abstract.GetParamHandler(absent, handler)) << absent;
        EXPECT_EQ(handler, nullptr) << absent;
    }
}

TEST_F(BaseDefinition, ParamInfoSeesInactiveParametersAndMarksNothing)
{
    TAVirtualZefoParamHandler* handler = nullptr;
    EParamBucketInfo state = EParamBucketInfo::Free;
    QString name;
    bool used = true;

    EXPECT_TRUE(zefo.GetParamInfo(13, handler, state, name, used));
    EXPECT_EQ(handler, &zefo.inactive13);
    EXPECT_EQ(state, EParamBucketInfo::Registered);
    EXPECT_EQ(name, QStringLiteral("Inactive13"));
    EXPECT_FALSE(used);

    EXPECT_FALSE(zefo.GetParamInfo(9, handler, state, name, used)) << "a command has no parameter handler";
    EXPECT_EQ(handler, nullptr);

    // HasParameter marks 5 as used, and GetParamInfo then reports it. GetParamInfo marks nothing
    // itself, so 13 stayed unused.
    EXPECT_TRUE(zefo.HasParameter(5));
    EXPECT_TRUE(zefo.GetParamInfo(5, handler, state, name, used));
    EXPECT_TRUE(used) << "found by number";

    // A miss resets every output: null handler, Free, empty name, false.
    EXPECT_FALSE(zefo.GetParamInfo(10000, handler, state, name, used));
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(state, EParamBucketInfo::Free);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(used);
}

// --- Record stream -----------------------------------------------------------

void WriteRecord(TSerializacjaDanych& stream, std::int32_t number, const Bytes& block)
{
    // Each record is a 32-bit number, a 32-bit block length, then the block, with the length taken
    // from the block.
    stream.WriteInt(number);
    stream.WriteInt(static_cast<std::int32_t>(block.size()));
    stream.WriteBuffer(block.data(), static_cast<std::int32_t>(block.size()));
}

// The length is given apart from the block, so damaged records can claim more or less than they
// carry.
void RawRecord(TSerializacjaDanych& stream, std::int32_t number, std::int32_t length, const Bytes& block)
{
    stream.WriteInt(number);
    stream.WriteInt(length);
    stream.WriteBuffer(block.data(), static_cast<std::int32_t>(block.size()));
}

// The block of a one-byte parameter: no bits, one byte.
Bytes ByteBlock(std::uint8_t value) { return {0, 0, 0, 0, 1, 0, 0, 0, value}; }

// Copies the stream's bytes so two streams can be compared with EXPECT_EQ.
Bytes Contents(TSerializacjaDanych& stream)
{
    const QByteArray bytes = stream.GetBytes();
    return Bytes(bytes.begin(), bytes.end());
}

TEST(BaseRecordStream, AnEmptyRegistryWritesNothingAndAnEmptyStreamLoadsNothing)
{
    TVirtualZefoBase empty(nullptr, {});
    TSerializacjaDanych stream;
    empty.SaveParameters(stream);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_NO_THROW(empty.LoadParameters(stream));
}

TEST_F(BaseDefinition, SavedRecordsAreTheActiveObjectsInNumberOrder)
{
    zefo.byte5.SetValue(0x21);
    zefo.word7.SetValue(0x1234);
    TSerializacjaDanych stream;
    // Command 9 is saved with an empty block, and inactive 13 is left out.
    zefo.SaveParameters(stream);

    TSerializacjaDanych expected;
    WriteRecord(expected, 5, ByteBlock(0x21));
    // The block is 0 bits, 2 bytes, then 0x1234 with its low byte first.
    WriteRecord(expected, 7, {0, 0, 0, 0, 2, 0, 0, 0, 0x34, 0x12});
    WriteRecord(expected, 9, {});
    WriteRecord(expected, 11, ByteBlock(0));
    EXPECT_EQ(Contents(stream), Contents(expected)) << "13 is inactive";

    SmallBase other;
    other.Setup(nullptr);
    // The stream is rewound, or the load would start at its end.
    stream.SetPosition(0);
    other.LoadParameters(stream);
    other.Process();
    EXPECT_EQ(other.byte5.GetValue(), 0x21);
    EXPECT_EQ(other.word7.GetValue(), 0x1234);
}

TEST_F(BaseDefinition, SavingByNumberOrObjectFollowsTheList)
{
    zefo.byte5.SetValue(3);
    TSerializacjaDanych byNumber;
    // From 5, 6, -1, 13, 5, only the two 5s are written. Absent and inactive numbers drop out, and
    // duplicates are kept.
    zefo.SaveParametersByNumber(byNumber, {5, 6, -1, 13, 5});
    TSerializacjaDanych expected;
    WriteRecord(expected, 5, ByteBlock(3));
    WriteRecord(expected, 5, ByteBlock(3));
    EXPECT_EQ(Contents(byNumber), Contents(expected)) << "missing and inactive numbers left out, twice is twice";

    // An object written under its own number, registered or not.
    TVZPar_template1ByteParam loose(nullptr, 0, 255, 1);
    loose.SetNumber(20);
    loose.SetValue(9);
    TSerializacjaDanych byObject;
    // Objects are written under their own number: loose 20, unregistered, and inactive 13 both
    // appear.
    zefo.SaveParameterObjects(byObject, {&loose, &zefo.inactive13});
    TSerializacjaDanych expectedObjects;
    WriteRecord(expectedObjects, 20, ByteBlock(9));
    WriteRecord(expectedObjects, 13, ByteBlock(0));
    EXPECT_EQ(Contents(byObject), Contents(expectedObjects));

    // Loaded back, neither record finds an active parameter.
    zefo.inactive13.SetValue(1);
    byObject.SetPosition(0);
    zefo.LoadParameters(byObject);
    zefo.Refresh();
    EXPECT_EQ(zefo.inactive13.GetValue(), 1);
}

TEST_F(BaseDefinition, RecordsOfUnknownNumbersAreSkippedByTheirLength)
{
    TSerializacjaDanych stream;
    // 10000, -1, 6 and 13 find no active parameter, and each is skipped by its stated length.
    WriteRecord(stream, 10000, Bytes(7, 0xEE));
    WriteRecord(stream, -1, Bytes(3, 0xEE));
    WriteRecord(stream, 6, ByteBlock(0xEE));
    WriteRecord(stream, 13, ByteBlock(0xEE));
    WriteRecord(stream, 5, ByteBlock(0x42));
    WriteRecord(stream, 7, ByteBlock(0x42)); // sizes differ from 7's: skipped, data kept
    WriteRecord(stream, 9, {});
    WriteRecord(stream, 5, ByteBlock(0x43)); // the later record wins
    WriteRecord(stream, 4711, Bytes(100, 0));
    stream.SetPosition(0);
    zefo.LoadParameters(stream);
    zefo.Process();
    EXPECT_EQ(zefo.byte5.GetValue(), 0x43);
    // Record 7 carried a one-byte block, so word7 keeps 0.
    EXPECT_EQ(zefo.word7.GetValue(), 0);
    EXPECT_EQ(zefo.inactive13.GetValue(), 0);
    // The trailing 100-byte record is skipped too, leaving nothing unread.
    EXPECT_EQ(stream.GetRemaining(), 0);
}

// A record whose block another kind of parameter wrote (a file of another
// version) is left at its stated end, whatever the object found under its
// number read of it.
TEST_F(BaseDefinition, EveryRecordIsLeftAtItsStatedEnd)
{
    TSerializacjaDanych lookalike; // a block that reads like a record of 5
    WriteRecord(lookalike, 5, ByteBlock(0xEE));
    TSerializacjaDanych stream;
    WriteRecord(stream, 5, ByteBlock(0x42));
    // The command reads none of its block. If the loader resumed where the reader stopped, it
    // would load 0xEE into 5 from this embedded record.
    WriteRecord(stream, 9, Contents(lookalike)); // a command reads none of its block
    Bytes longer = ByteBlock(0x21);
    // Eleven reads one byte, 0x21. Resuming after it would take these four bytes as a record
    // number 7.
    longer.insert(longer.end(), {7, 0, 0, 0}); // bytes 11 does not read
    WriteRecord(stream, 11, longer);
    WriteRecord(stream, 7, {0, 0, 0, 0, 2, 0, 0, 0, 0x34, 0x12});
    stream.SetPosition(0);
    zefo.LoadParameters(stream);
    zefo.Process();
    EXPECT_EQ(zefo.byte5.GetValue(), 0x42);
    EXPECT_EQ(zefo.word7.GetValue(), 0x1234);
    EXPECT_EQ(zefo.named.GetRawByte(0), 0x21);
    EXPECT_EQ(stream.GetRemaining(), 0);
}

TEST_F(BaseDefinition, DamagedRecordLengthsEndTheLoadAfterTheGoodRecords)
{
    struct Case {
        const char* what;
        std::int32_t length;
        std::size_t present;
    };
    const Case cases[] = {
        {"claims more than remains", 50, 10},
        {"negative", -17, 10},
        {"negative, pointing at the record itself", -8, 40},
    };
    for (const Case& c : cases) {
        SmallBase fresh;
        fresh.Setup(nullptr);
        TSerializacjaDanych stream;
        WriteRecord(stream, 5, ByteBlock(0x11));
        RawRecord(stream, 4711, c.length, Bytes(c.present, 0xEE));
        stream.SetPosition(0);
        // Each damaged length ends the load quietly, consumes the rest of the stream and keeps 5
        // as loaded before it.
        EXPECT_NO_THROW(fresh.LoadParameters(stream)) << c.what;
        EXPECT_EQ(stream.GetRemaining(), 0) << c.what;
        fresh.Process();
        EXPECT_EQ(fresh.byte5.GetValue(), 0x11) << c.what;
    }
}

TEST_F(BaseDefinition, AStreamEndingInsideARecordHeaderFailsAfterTheGoodRecords)
{
    TSerializacjaDanych stream;
    WriteRecord(stream, 5, ByteBlock(0x11));
    // A number with no length after it leaves a truncated header. The load throws, yet record 5,
    // read before it, is kept.
    stream.WriteInt(7);
    stream.SetPosition(0);
    EXPECT_ANY_THROW(zefo.LoadParameters(stream));
    zefo.Process();
    EXPECT_EQ(zefo.byte5.GetValue(), 0x11);
}

// --- Language ------------------------------------------------------------------

TEST_F(BaseDefinition, LanguageSwitchReTranslatesValueNamesAndFiresEachTime)
{
    int fired = 0;
    zefo.LanguageChangedEvent.Add(TVirtualZefoClosure(&fired, 0, [&fired] { ++fired; }));
    // Before any language file is set, value names show their key with an error suffix.
    EXPECT_EQ(zefo.named.GetValueName(1), QStringLiteral("Par11_V1 -Err in transl."));

    zefo.SetLanguageFile(gentest::DataFile("lang_a.lng"));
    EXPECT_EQ(zefo.GetLanguageFile(), gentest::DataFile("lang_a.lng"));
    EXPECT_EQ(zefo.named.GetValueName(1), QStringLiteral("On"));
    zefo.SetLanguageFile(gentest::DataFile("lang_b.lng"));
    EXPECT_EQ(zefo.named.GetValueName(0), QStringLiteral("Wyl"));
    // Setting the same file again still fires the event, making three calls in all.
    zefo.SetLanguageFile(gentest::DataFile("lang_b.lng"));
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(zefo.Translate(QStringLiteral("ParCustom1")), QStringLiteral("czujnik"));

    // A missing file brings back the untranslated key with the suffix.
    zefo.SetLanguageFile(gentest::DataFile("missing.lng"));
    EXPECT_EQ(zefo.named.GetValueName(0), QStringLiteral("Par11_V0 -Err in transl."));
}

} // namespace

/*
 * Exercises the Zefo_v2 device model through the SmallZefo test model and the real TZefo_v2. The
 * first group of tests uses no port, so requests never leave and reads report failure. The second
 * group uses a simulated wire whose controller answers, stays silent or unplugs. SmallZefo exposes
 * its packets, parameters and controller, and records reply handlers and hooks in log, builds and
 * imageReplies. This lets the tests check that Process dispatches, decodes and then runs the
 * controller and brand hooks in that order. Every test calls Setup, or CreateParameters, before
 * using the model, and the wire fixtures own the port, the simulator and the clock the model runs
 * on.
 */
#include "GenerationsTestSupport.h"

#include "SerializacjaDanych.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using gentest::Bytes;
using gentest::SmallZefo;

// --- Without a port ------------------------------------------------------------

TEST(Zefo_v2WithoutPort, IsAModelWhoseRequestsNeverReachAController)
{
    // No port; the empty second argument means no language file.
    SmallZefo zefo(nullptr, {});
    zefo.Setup(nullptr);
    // A second Setup must not build the parameters again, so builds stays 1.
    zefo.Setup(nullptr);
    EXPECT_EQ(zefo.builds, 1);
    EXPECT_EQ(zefo.GetLeadByte(), 0xF0);
    EXPECT_FALSE(zefo.RequestLiveData());
    // Reports true although nothing was sent, while ReadAllSettingsAndWait below reports false.
    EXPECT_TRUE(zefo.ReadSettingsImageAndWait());
    EXPECT_EQ(zefo.imageReplies, 0) << "no reply handler runs for a request that never left";
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    EXPECT_FALSE(zefo.GetSecondQueue().Poll()) << "the second queue has one null socket and nothing pending";

    // Parameters, look-ups and values work as with a controller.
    TAVirtualZefoScalarParam* version = nullptr;
    // Parameter 1 holds 2 here; CreateDefinitionFromFirmwareInfo later takes the generation from
    // it.
    ASSERT_TRUE(zefo.GetScalarParam(1, version));
    EXPECT_EQ(version->GetValue(), 2);
    EXPECT_EQ(zefo.FindParameter<TVZPar_template1ByteCustomStringParam>(161), zefo.par161_.get());
    // Asking for number 161 as another type yields nullptr rather than the registered object.
    EXPECT_EQ(zefo.FindParameter<TVZPar_template1ByteParam>(161), nullptr);
}

TEST(Zefo_v2WithoutPort, TheRealDefinitionSetsUpWithItsOwnControllerAndHooks)
{
    TZefo_v2 zefo(nullptr, {});
    zefo.Setup(nullptr);
    ASSERT_NE(zefo.GetKontrolerZefo(), nullptr);
    ASSERT_NE(zefo.GetMarki(), nullptr);
    // The generic controller accessor returns the same object as the Zefo-specific one.
    EXPECT_EQ(zefo.GetKontroler(), zefo.GetKontrolerZefo());
    const TInfoOFirmware info = zefo.GetKontrolerZefo()->GetFirmwareInfo();
    EXPECT_EQ(info.model, 3) << "the brand serves 1, 3 and 8: type 3 comes first";
    EXPECT_EQ(info.cylinderVariant, 4);
    EXPECT_FALSE(zefo.RequestLiveData());
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    // The freshly made stream has nothing written to it, so loading fails.
    EXPECT_FALSE(zefo.LoadSettings(*std::make_unique<TSerializacjaDanych>()));
    // The forwarders reach the controller's settings file.
    TSerializacjaDanych stream;
    zefo.SaveSettings(stream);
    // Rewinds the stream; without this, loading would start reading at the end of what was saved.
    stream.SetPosition(0);
    EXPECT_TRUE(zefo.LoadSettings(stream));
}

TEST(Zefo_v2WithoutPort, DefaultIdentityFollowsTheFirstSupportedType)
{
    struct Case {
        std::vector<int> types;
        std::int32_t model;
        std::int32_t variant;
    };
    // Each supported-type list maps to a model and variant, for example {1, 3, 8} to 3 and 4, and
    // {1} to 2 and 4. Lists {2, 5, 8} and {} leave both at 0.
    const Case cases[] = {
        {{1, 3, 8}, 3, 4}, {{4, 1}, 5, 4}, {{7, 6}, 6, 4}, {{7}, 7, 4}, {{1}, 2, 4}, {{2, 5, 8}, 0, 0}, {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SmallZefo zefo(nullptr, {}, c.types);
        zefo.Setup(nullptr);
        TInfoOFirmware expected;
        expected.model = c.model;
        expected.cylinderVariant = c.variant;
        // The whole TInfoOFirmware is compared, so every other field must stay at its default. The
        // identity must be set exactly once per Setup.
        EXPECT_EQ(zefo.kontrolerLog->GetFirmwareInfo(), expected) << c.model;
        EXPECT_EQ(zefo.kontrolerLog->firmwareInfoSets, 1);
    }
}

TEST(Zefo_v2, LanguageSwitchRenamesValueOneOfBothTemperatureSensorLists)
{
    SmallZefo zefo(nullptr, gentest::DataFile("lang_a.lng"));
    zefo.Setup(nullptr);
    // Value 1 of both lists takes its text from the language file. Value 2 of 161 has no entry and
    // gets the "-Err in transl." text instead.
    EXPECT_EQ(zefo.par161_->GetValueName(1), QStringLiteral("CT-04-2K sensor"));
    EXPECT_EQ(zefo.par162_->GetValueName(1), QStringLiteral("CT-02-2K sensor"));
    EXPECT_EQ(zefo.par161_->GetValueName(2), QStringLiteral("Par161_V2 -Err in transl."));

    // Switching the file renames the values without another Setup.
    zefo.SetLanguageFile(gentest::DataFile("lang_b.lng"));
    EXPECT_EQ(zefo.par161_->GetValueName(1), QStringLiteral("CT-04-2K czujnik"));
    EXPECT_EQ(zefo.par162_->GetValueName(1), QStringLiteral("CT-02-2K czujnik"));

    // With the file missing, value 1 keeps its prefix and falls back to the error text.
    zefo.SetLanguageFile(gentest::DataFile("missing.lng"));
    EXPECT_EQ(zefo.par161_->GetValueName(1), QStringLiteral("CT-04-2K ParCustom1 -Err in transl."));
}

// --- Periodic step -------------------------------------------------------------

TEST(Zefo_v2, ProcessDispatchesThenDecodesTheRepliesThenRunsControllerAndHooks)
{
    SmallZefo zefo(nullptr, {});
    zefo.Setup(nullptr);
    // Without a socket the queue completes a dispatched packet at once; the
    // handler stores a raw byte as a reply handler does.
    zefo.allSettings->SuccessEvent.Add(TVirtualZefoClosure(&zefo, 1, [&zefo] {
        zefo.log.push_back("reply");
        zefo.par161_->SetRawByte(0, 2);
    }));
    // ChangeEvent fires when the parameter decodes, which marks the decode step in log.
    zefo.par161_->ChangeEvent.Add(TVirtualZefoClosure(&zefo, 2, [&zefo] { zefo.log.push_back("decoded"); }));
    zefo.Process();
    // The first Process clears out what Setup left, so only the packet sent below is logged.
    zefo.log.clear();

    zefo.allSettings->Send();
    zefo.Process();
    // Reply handler, then decode, then controller hook, then brand hook.
    EXPECT_EQ(zefo.log, (std::vector<std::string>{"reply", "decoded", "kontroler", "marki"}));
    // The raw byte 2 stored by the reply handler decodes to 2.
    EXPECT_EQ(zefo.par161_->GetValue(), 2);

    zefo.log.clear();
    zefo.Refresh();
    // Refresh decodes again and fires ChangeEvent even though no new reply came.
    EXPECT_EQ(zefo.log, (std::vector<std::string>{"decoded", "kontroler", "marki"})) << "everything decodes again";

    zefo.log.clear();
    zefo.allSettings->Send();
    zefo.ProcessQueues();
    // ProcessQueues only dispatches: the reply runs, but there is no decode and no hook.
    EXPECT_EQ(zefo.log, std::vector<std::string>{"reply"});
}

TEST(Zefo_v2, LoadingRecordsAsksTheControllerToWriteThemOnlyWithAnOpenPort)
{
    SmallZefo zefo(nullptr, {});
    zefo.Setup(nullptr);
    TSerializacjaDanych stream;
    // Saves only parameter 1.
    zefo.SaveParametersByNumber(stream, {1});
    stream.SetPosition(0);
    zefo.LoadParameters(stream);
    // With no port, loading does not run the after-load hook that the wire test below sees.
    EXPECT_TRUE(zefo.log.empty());
}

TEST(Zefo_v2, SettingsFileAndDefinitionFactoryGoThroughTheController)
{
    // Records the identity and the setUp flag it is asked with, and returns a real model with no
    // port.
    struct Recogniser : zefo::DefinitionFactory {
        std::unique_ptr<TZefo_v2> CreateZefo(TInfoOFirmware record, std::shared_ptr<TVirtualZefoCommPort>,
                                             bool setUp) override
        {
            asked = record;
            askedSetUp = setUp;
            return std::make_unique<TZefo_v2>(nullptr, QString());
        }
        TInfoOFirmware asked;
        bool askedSetUp = false;
    } recogniser;

    SmallZefo zefo(nullptr, {});
    zefo.Setup(&recogniser);
    TSerializacjaDanych stream;
    // LoadSettings succeeds only when the controller's load result is 0.
    for (const std::int32_t result : {0, 1, 3, 4}) {
        zefo.kontrolerLog->loadResult = result;
        EXPECT_EQ(zefo.LoadSettings(stream), result == 0) << result;
    }

    TInfoOFirmware identity;
    identity.model = 3;
    identity.generation = 9;
    identity.subVersion = 4;
    zefo.kontrolerLog->SetFirmwareInfo(identity);
    EXPECT_NE(zefo.CreateDefinitionFromFirmwareInfo(), nullptr);
    // The controller was given generation 9, but the factory must receive 2, the value of
    // parameter 1; model and subVersion pass through unchanged.
    identity.generation = 2;
    EXPECT_EQ(recogniser.asked, identity) << "the generation comes from parameter 1";
    EXPECT_TRUE(recogniser.askedSetUp);

    SmallZefo orphan(nullptr, {});
    orphan.Setup(nullptr);
    // Setup(nullptr) gives the model no factory, so nothing is built.
    EXPECT_EQ(orphan.CreateDefinitionFromFirmwareInfo(), nullptr) << "no recogniser to build it";
}

TEST(Zefo_v2, PacketsAreFoundByTheirRequestBytes)
{
    SmallZefo zefo(nullptr, {});
    // CreateParameters alone files the packets; Setup is not needed here.
    zefo.CreateParameters();
    EXPECT_EQ(zefo.FindPacket({0xF0, 0x26}), zefo.allSettings.get());
    EXPECT_EQ(&zefo.Packet({0xF0, 0x0C, 0x00}), zefo.settingsImage.get());
    // Lookup needs the whole request, so the prefix {0xF0, 0x0C} does not find the three-byte
    // packet. FindPacket returns nullptr, whereas Packet throws.
    EXPECT_EQ(zefo.FindPacket({0xF0, 0x0C}), nullptr);
    EXPECT_THROW(zefo.Packet({0xF0, 0x01, 0x01}), std::out_of_range) << "the second-queue one is not filed";
    EXPECT_NE(zefo.GetLiveDataPacket(), nullptr);
    EXPECT_EQ(zefo.GetPacketCount(), 3u);
}

// --- On the wire -------------------------------------------------------------------

void Build(SmallZefo& zefo)
{
    // Setup must come before Connect so that the packets exist when the queues are attached.
    zefo.Setup(nullptr);
    zefo.Connect();
}

class Zefo_v2OnWire : public gentest::WireTest {};
// Time moves only as the program reads the clock.
class Zefo_v2OnSteppedWire : public gentest::SteppedWireTest {};

TEST_F(Zefo_v2OnWire, ReadAllSettingsWaitsForTheReply)
{
    // The simulator is told to answer and then started before the model connects.
    AnswerSettings();
    sim_.StartThread();
    SmallZefo zefo(port_, {});
    Build(zefo);
    EXPECT_TRUE(zefo.ReadAllSettingsAndWait());
    EXPECT_EQ(zefo.allSettings->GetReplyData(), Bytes(1021, 0x5A));
    EXPECT_TRUE(zefo.ReadSettingsImageAndWait());
    EXPECT_EQ(zefo.imageReplies, 1);
    // Each request reaches the wire with one byte added after its filed request bytes. The full
    // read is sent before the image read.
    EXPECT_EQ(sim_.Requests(), (std::vector<Bytes>{{0xF0, 0x26, 0x16}, {0xF0, 0x0C, 0x00, 0xFC}}));
}

TEST_F(Zefo_v2OnSteppedWire, ASilentControllerEndsTheReadAfterTheSendLimit)
{
    AnswerSettings();
    // The stepped fixture does not start the simulator thread, so requests pile up until
    // ServeRequests takes them.
    sim_.SetSilent(true);
    SmallZefo zefo(port_, {});
    Build(zefo);
    const std::uint32_t start = clock_->Peek();
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    EXPECT_EQ(zefo.imageReplies, 0);
    // Four sends, each ended by its 500 ms time-out on top of the engine's
    // 500 ms, the line time and the 100 ms pause after a time-out.
    EXPECT_LE(clock_->Peek() - start, 4u * (500 + 500 + 50 + 100));
    // The silent controller took exactly the four sends of the request.
    EXPECT_TRUE(sim_.ServeRequests(4));
    EXPECT_EQ(sim_.Requests().size(), 4u);
    EXPECT_TRUE(zefo.ReadSettingsImageAndWait()) << "true whatever the outcome";
    // Nothing is left queued after the sends run out.
    EXPECT_FALSE(zefo.GetQueue().Poll());
}

TEST_F(Zefo_v2OnSteppedWire, APortClosingUnderTheReadEndsIt)
{
    AnswerSettings();
    // The simulator unplugs the port while the read is in progress, so the read reports failure.
    sim_.InjectFault(zefo::ControllerSimulator::Fault::Unplug);
    sim_.StartThread();
    SmallZefo zefo(port_, {});
    Build(zefo);
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
}

TEST_F(Zefo_v2OnSteppedWire, AQueueKeptBusyForEverIsClearedAtTheWaitBound)
{
    AnswerSettings();
    sim_.SetSilent(true);
    SmallZefo zefo(port_, {});
    Build(zefo);
    // A subscriber that sends the request again after every failure would
    // keep the wait going for ever, were the link not ended by the failure.
    zefo.kontrolerLog->keepLinkOnFailure = true;
    // Each failure sends the request again, which would restart the wait.
    int failures = 0;
    zefo.allSettings->FailureEvent.Add(TVirtualZefoClosure(&failures, 0, [&] {
        ++failures;
        zefo.allSettings->Send();
    }));
    const std::uint32_t start = clock_->Peek();
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    // The resend keeps the wait going through at least four failures before the wait bound cuts it
    // off.
    EXPECT_GE(failures, 4);
    // Five rounds of four sends of a 1026-byte reply at 9600 Bd, plus slack.
    EXPECT_LE(clock_->Peek() - start, 16000u);
}

TEST_F(Zefo_v2OnSteppedWire, AFailedReadEndsTheLinkAndWithItTheWait)
{
    AnswerSettings();
    sim_.SetSilent(true);
    SmallZefo zefo(port_, {});
    // No keepLinkOnFailure here, so the first failure closes the port. The resend from the handler
    // then never goes out, which gives exactly one failure.
    Build(zefo);
    int failures = 0;
    zefo.allSettings->FailureEvent.Add(TVirtualZefoClosure(&failures, 0, [&] {
        ++failures;
        zefo.allSettings->Send();
    }));
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(zefo.IsPortOpen());
    EXPECT_FALSE(zefo.GetQueue().Poll());
}

// Holds a manual clock that nobody moves, installed before anything reads it.
class Zefo_v2OnStoppedClock : protected gentest::ClockHolder<zefo::ManualClock>, public gentest::WireTest {
protected:
    // Base classes are built in the order they are listed, so the clock at 100000 is installed
    // before WireTest builds the port and simulator.
    Zefo_v2OnStoppedClock() : ClockHolder(100000u) {}
};

TEST_F(Zefo_v2OnStoppedClock, AWaitIsCutOffInRealTimeWhenTheProgramClockStandsStill)
{
    // No deadline on the program's clock can pass; only the real-time bound
    // ends the wait. A fast line and one send keep that bound short.
    sim_.SetSilent(true);
    port_->SetBaud(115200);
    SmallZefo zefo(port_, {});
    Build(zefo);
    // One send with no reply time-out, so the only thing that ends the wait is the real-time
    // bound.
    zefo.allSettings->SetMaxRetries(1);
    zefo.allSettings->SetReplyTimeout(0);
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    EXPECT_FALSE(zefo.GetQueue().Poll()) << "the queue was cleared";
    EXPECT_TRUE(zefo.IsPortOpen()) << "a wait cut off is not a failed exchange";
}

TEST_F(Zefo_v2OnWire, LiveDataAreAskedForOnlyWhileTheMainQueueIsIdle)
{
    AnswerSettings();
    SmallZefo zefo(port_, {});
    Build(zefo);
    // The main queue is busy, so the live-data request is refused and the second queue stays idle.
    zefo.allSettings->Send();
    EXPECT_FALSE(zefo.RequestLiveData());
    EXPECT_FALSE(zefo.GetSecondQueue().IsBusy());

    zefo.GetQueue().Clear();
    // With the main queue empty, the live-data packet goes onto the second queue.
    EXPECT_TRUE(zefo.RequestLiveData());
    EXPECT_TRUE(zefo.GetSecondQueue().IsBusy());

    zefo.GetSecondQueue().Clear();
    zefo.kontrolerLog->updating = true;
    EXPECT_FALSE(zefo.RequestLiveData()) << "not during a firmware update";
}

TEST_F(Zefo_v2OnWire, RecognitionInstanceNeverReadsAllSettings)
{
    SmallZefo zefo(port_, {});
    Build(zefo);
    // After this mark, the read is refused without queuing or sending anything.
    zefo.kontrolerLog->MarkAsRecognitionInstance();
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait());
    EXPECT_FALSE(zefo.GetQueue().IsBusy());
    EXPECT_TRUE(sim_.Requests().empty());
}

TEST_F(Zefo_v2OnWire, DisconnectDetachesBothQueuesForGood)
{
    SmallZefo zefo(port_, {});
    Build(zefo);
    zefo.allSettings->Send();
    zefo.GetLiveDataPacket()->Send();
    // With packets pending on both queues, the first Disconnect returns false and drops them; the
    // second returns true.
    EXPECT_FALSE(zefo.Disconnect());
    EXPECT_FALSE(zefo.allSettings->WasSuccessful());
    EXPECT_FALSE(zefo.GetQueue().IsBusy());
    EXPECT_FALSE(zefo.GetSecondQueue().IsBusy());
    EXPECT_TRUE(zefo.Disconnect());

    // Reopening the port does not reattach the queues, so nothing reaches the simulator.
    ASSERT_TRUE(port_->Open());
    EXPECT_FALSE(zefo.ReadAllSettingsAndWait()) << "no socket any more";
    EXPECT_TRUE(sim_.Requests().empty());
}

TEST_F(Zefo_v2OnWire, LoadingRecordsWithTheLinkUpAsksTheControllerToWriteThem)
{
    SmallZefo zefo(port_, {});
    Build(zefo);
    TSerializacjaDanych stream;
    zefo.SaveParametersByNumber(stream, {1});
    stream.SetPosition(0);
    zefo.LoadParameters(stream);
    // With the link up, loading runs the after-load hook exactly once.
    EXPECT_EQ(zefo.log, std::vector<std::string>{"after-load"});
}

TEST_F(Zefo_v2OnSteppedWire, LiveDataDuringAFirmwareUpdateWaitOnTheSecondQueueOnly)
{
    AnswerSettings();
    sim_.SetSilent(true);
    SmallZefo zefo(port_, {});
    Build(zefo);
    // When not updating, the controller's fresh-data answer alone decides the result, and nothing
    // is sent.
    zefo.kontrolerLog->freshLiveData = true;
    EXPECT_TRUE(zefo.RequestLiveDataAndWait()) << "not updating: only the controller's answer";
    EXPECT_TRUE(sim_.Requests().empty());

    // During an update, the wait runs on the second queue only. The silent controller makes it
    // fail, and the second queue is left empty.
    zefo.kontrolerLog->updating = true;
    zefo.kontrolerLog->freshLiveData = false;
    EXPECT_FALSE(zefo.RequestLiveDataAndWait());
    EXPECT_FALSE(zefo.GetSecondQueue().IsBusy());
    EXPECT_TRUE(zefo.log.empty()) << "no processing step ran";
}

} // namespace

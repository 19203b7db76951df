/*
 * Checks TCzytnikPlikuRejestratora on logger files built from a simulated controller. Each file
 * has a header made of the magic text, two version bytes, six further bytes and the controller's
 * 16-byte identification reply, followed by one reply frame per sample. The reader finds the
 * controller generation from the identification through the services it is given, builds that
 * generation's definition, and replays any record into it on ReadRecord. Open returning true with
 * no structure means the file was a logger recording but was refused with a message; false means
 * it is not one and is left to another opener. The fixture's services know only generation 2, and
 * tests that need other services replace the reader.
 */
#include "RecogniserServices.h"
#include "RecordingsTestSupport.h"

#include "ControllerSimulator.h"
#include "CzytnikPlikuRejestratora.h"
#include "Gen2Controller.h"
#include "Gen2LiveFrame.h"
#include "Gen2SettingsImage.h"
#include "Gen4Controller.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v2.h"
#include "ProgramRecordingServices.h"
#include "VirtualZefoInterfaces.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"
#include "Zefo_v4.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rectest;
using zefo::Bytes;

namespace {

constexpr int kMajorVersionParameter = 41;
constexpr int kEngineSpeedParameter = 1030;
constexpr int kAdaptationParameter = 720;

// Copies the simulator's bytes into a QByteArray so they can be joined into file contents.
QByteArray ToBytes(const Bytes& bytes) { return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// Recordings made of the simulated controller's own replies: its
// identification and a live-data frame per sample while the engine runs.
class LoggerRecording : public ::testing::Test {
protected:
    LoggerRecording()
    {
        // Only generation 2 is registered, so a generation-3 identification finds no definition
        // and is refused.
        zefo::GenerationRegistry onlyGeneration2;
        onlyGeneration2.Add(2, zefo::ConstructDefinition<TZefo_v2>);
        services = std::make_shared<RecogniserServices>(std::move(onlyGeneration2));
        reader = std::make_unique<TCzytnikPlikuRejestratora>(services);
        controller.SetRpm(800);
    }

    // Sets the generation into the controller's settings, then keeps the first 16 bytes of the
    // reply frame built from its settings image, the length the header stores.
    QByteArray Identification(int generation = 2)
    {
        controller.SetSetting(kMajorVersionParameter, static_cast<std::uint8_t>(generation));
        return ToBytes(zefo::ControllerSimulator::ReplyFrame(0xF0, 0x0C, controller.Image())).left(16);
    }

    static QByteArray Header(const QByteArray& identification,
                             const QByteArray& version = QByteArray::fromHex("0100"))
    {
        // Magic (17 bytes), the version, six bytes that the reader keeps as HeaderBytes, then the
        // identification: 17 + 2 + 6 + 16 = 41 bytes, where the records begin.
        return QByteArray("Plik rejestratora") + version + QByteArray::fromHex("a1a2a3a4a5a6") + identification;
    }
    QByteArray Header(int generation = 2, const QByteArray& version = QByteArray::fromHex("0100"))
    {
        return Header(Identification(generation), version);
    }

    // One live-data frame per sample, the engine speeding up by 100 rpm each.
    QByteArray Frames(int count) { return Frames(controller, count); }
    // Sample i sets 1000 + 100·i rpm and advances the controller by 100 before taking its live
    // frame. The expected speed is decoded from the frame's own bytes rather than taken from the
    // set value, so it matches what replay decodes. rpm keeps growing across calls, so rpm[n] is
    // record n only for a test's first Frames call.
    QByteArray Frames(zefo::Gen2Controller& from, int count)
    {
        QByteArray frames;
        for (int i = 0; i < count; ++i) {
            from.SetRpm(1000 + 100 * i);
            from.Advance(100);
            const Bytes frame = zefo::ControllerSimulator::ReplyFrame(0xF0, 0x01, from.LiveFrame());
            rpm.push_back(zefo::Gen2LiveFrame::DecodeEngineSpeed(frame[4 + zefo::Gen2LiveFrame::kEngineSpeed],
                                                                 frame[5 + zefo::Gen2LiveFrame::kEngineSpeed]));
            frames += ToBytes(frame);
        }
        return frames;
    }

    // Every call writes trip.rej, the name that the expected description quotes.
    QString File(const QByteArray& bytes)
    {
        const QString path = dir.filePath("trip.rej");
        WriteAll(path, bytes);
        return path;
    }

    // Looks the parameter up in the definition the recording replays into. A missing parameter
    // fails the expectation and yields -1.0, so the value comparison fails too rather than
    // dereferencing null.
    static double Value(TStrukturaPlikuRejestratora_v1_0& recording, unsigned number)
    {
        TAVirtualZefoScalarParam* parameter = nullptr;
        EXPECT_TRUE(recording.GetDefinition()->GetScalarParam(number, parameter)) << number;
        return parameter ? parameter->GetValue() : -1.0;
    }
    static double EngineSpeed(TStrukturaPlikuRejestratora_v1_0& recording)
    {
        return Value(recording, kEngineSpeedParameter);
    }

    QTemporaryDir dir;
    CapturedMessages shown;
    zefo::Gen2Controller controller;
    std::shared_ptr<RecogniserServices> services;
    std::unique_ptr<TCzytnikPlikuRejestratora> reader;
    std::vector<int> rpm;
};

} // namespace

TEST_F(LoggerRecording, ReplaysAnyRecordIntoTheRecordedGenerationsDefinition)
{
    const QString path = File(Header() + Frames(10));
    ASSERT_TRUE(reader->Open(path));
    TStrukturaPlikuRejestratora_v1_0* recording = reader->GetStruktura();
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_EQ(recording->DataStart, 41u);
    // The buffer holds one record, and a generation-2 live frame is 73 bytes.
    EXPECT_EQ(recording->RecordBuffer.size(), 73u);
    EXPECT_EQ(recording->HeaderBytes, (std::vector<std::uint8_t> {0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6}));
    EXPECT_EQ(recording->FileName, path);
    EXPECT_EQ(recording->GetRecordCount(), 10);

    // Records are read out of order and one of them twice, so each ReadRecord must decode from the
    // record's own position rather than from where the previous read stopped.
    for (const std::uint32_t n : {9u, 3u, 0u, 3u}) {
        EXPECT_TRUE(recording->ReadRecord(n)) << n;
        EXPECT_EQ(EngineSpeed(*recording), rpm[n]) << n;
    }
    // Past the last record, ReadRecord fails and leaves record 3's values decoded.
    EXPECT_FALSE(recording->ReadRecord(10));
    EXPECT_EQ(EngineSpeed(*recording), rpm[3]);
    EXPECT_FALSE(recording->HasInvalidFrame());

    // The expected text is message 580, the file name without its directory in quotes, the
    // controller's model name, message 1010_4, then the generation and controller setting 42
    // joined by a dot.
    const QString description = _LANG("580") + "  \"trip.rej\"  "
                                + recording->GetDefinition()->GetKontrolerZefo()->GetModelName() + " "
                                + _LANG("1010_4") + " 2." + QString::number(controller.Setting(42));
    EXPECT_EQ(recording->Description, description);
}

TEST_F(LoggerRecording, TheProgramsOwnServicesOpenAGeneration2Recording)
{
    // The program's own recording services, built on a version initializer in place of the test
    // registry, must also recognise generation 2.
    reader = std::make_unique<TCzytnikPlikuRejestratora>(
        std::make_shared<zefo::ProgramRecordingServices>(std::make_shared<TInicjalizatorWersji>()));
    ASSERT_TRUE(reader->Open(File(Header() + Frames(3))));
    TStrukturaPlikuRejestratora_v1_0* recording = reader->GetStruktura();
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_EQ(recording->GetRecordCount(), 3);
    EXPECT_TRUE(recording->ReadRecord(2));
    EXPECT_EQ(EngineSpeed(*recording), rpm[2]);
}

TEST_F(LoggerRecording, ALaterGenerationReplaysThroughItsOwnDefinitionAndFrameLength)
{
    zefo::Gen4Controller generation4;
    const QByteArray identification
        = ToBytes(zefo::ControllerSimulator::ReplyFrame(0xF0, 0x0C, generation4.Image())).left(16);
    // Default-constructed services, unlike the fixture's, have a definition for generation 4.
    reader = std::make_unique<TCzytnikPlikuRejestratora>(std::make_shared<RecogniserServices>());

    ASSERT_TRUE(reader->Open(File(Header(identification) + Frames(generation4, 3))));
    TStrukturaPlikuRejestratora_v1_0* recording = reader->GetStruktura();
    ASSERT_NE(recording, nullptr);
    // Generation-4 live frames are 86 bytes, against generation 2's 73.
    EXPECT_EQ(recording->RecordBuffer.size(), 86u);
    EXPECT_EQ(recording->GetRecordCount(), 3);
    // A generation-4 definition: it holds the adaptation switch (hidden from
    // look-ups on hardware without an OBD adapter).
    EXPECT_NE(recording->GetDefinition()->FindParameter<TVirtualZefoScalarParam>(kAdaptationParameter), nullptr);
    ASSERT_TRUE(recording->ReadRecord(2));
    EXPECT_EQ(EngineSpeed(*recording), rpm[2]);
    EXPECT_FALSE(recording->HasInvalidFrame());

    // Frames of another generation's length are not this controller's.
    EXPECT_TRUE(reader->Open(File(Header(identification) + Frames(2))));
    // Open still succeeds because the file is a logger recording; the refusal shows only as the
    // missing structure and message 581.
    EXPECT_EQ(reader->GetStruktura(), nullptr);
    EXPECT_EQ(shown.Keys(), QStringList {"581"});
}

namespace {

// A generation-4 definition whose brand serves every hardware type, those
// with the OBD adapter among them.
class Zefo_v4OfEveryHardware : public TZefo_v4 {
public:
    using TZefo_v4::TZefo_v4;
    // Installs the all-hardware brand before the base initialization, and only when no brand is
    // set yet, so the base runs with it.
    void Initialize(zefo::DefinitionFactory* recogniser) override
    {
        class EveryHardware : public TKontrolerMarkiZefo_v4 {
        public:
            bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
        };
        if (!GetMarki())
            SetMarki(std::make_unique<EveryHardware>());
        TZefo_v4::Initialize(recogniser);
    }
};

} // namespace

// A recording carries no settings, so its controller reads as uncalibrated;
// the adaptation the recording switches on still shows on every record and
// is not switched off as it would be for a controller's settings.
TEST_F(LoggerRecording, AnObdControllersRecordingKeepsItsAdaptationOn)
{
    zefo::Gen4Controller generation4;
    // Model 6, type 0: hardware with the OBD adapter.
    generation4.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo + 9, 6);
    generation4.SetImageByte(zefo::Gen2SettingsImage::kFirmwareInfo + 10, 0);
    const QByteArray identification
        = ToBytes(zefo::ControllerSimulator::ReplyFrame(0xF0, 0x0C, generation4.Image())).left(16);
    zefo::GenerationRegistry generations;
    // Generation 4 maps only to the subclass, so the recording is replayed through the
    // all-hardware brand.
    generations.Add(4, zefo::ConstructDefinition<Zefo_v4OfEveryHardware>);
    reader = std::make_unique<TCzytnikPlikuRejestratora>(std::make_shared<RecogniserServices>(std::move(generations)));

    ASSERT_TRUE(reader->Open(File(Header(identification) + Frames(generation4, 3))));
    TStrukturaPlikuRejestratora_v1_0* recording = reader->GetStruktura();
    ASSERT_NE(recording, nullptr);
    // Confirms that the identification was read as OBD hardware; otherwise the adaptation check
    // below would not cover that case.
    ASSERT_TRUE(recording->GetDefinition()->GetKontrolerZefo()->IsHardwareType6Or7());
    for (const std::uint32_t n : {0u, 2u, 1u}) {
        ASSERT_TRUE(recording->ReadRecord(n));
        // Every record, read in any order, shows the adaptation switched on.
        EXPECT_EQ(Value(*recording, kAdaptationParameter), 1.0) << n;
    }
}

TEST_F(LoggerRecording, ARecordingWithoutRecordsAndACutLastRecord)
{
    ASSERT_TRUE(reader->Open(File(Header())));
    TStrukturaPlikuRejestratora_v1_0* empty = reader->GetStruktura();
    ASSERT_NE(empty, nullptr);
    // With no records, DataStart stays 0 rather than pointing past the header.
    EXPECT_EQ(empty->DataStart, 0u);
    EXPECT_TRUE(empty->RecordBuffer.empty());
    EXPECT_EQ(empty->GetRecordCount(), 0);
    EXPECT_FALSE(empty->ReadRecord(0));

    // chopped(1) removes the last record's final byte, so only two whole records count and record
    // 2 cannot be read.
    ASSERT_TRUE(reader->Open(File(Header() + Frames(3).chopped(1))));
    EXPECT_EQ(reader->GetStruktura()->GetRecordCount(), 2);
    EXPECT_FALSE(reader->GetStruktura()->ReadRecord(2));
}

TEST_F(LoggerRecording, AFrameThatFailsItsCheckIsNotDecoded)
{
    QByteArray frames = Frames(4);
    frames[2 * 73 + 72] = char(frames[2 * 73 + 72] ^ 0x01); // checksum of record 2
    ASSERT_TRUE(reader->Open(File(Header() + frames)));
    TStrukturaPlikuRejestratora_v1_0& recording = *reader->GetStruktura();
    ASSERT_TRUE(recording.ReadRecord(1));
    // A record whose check fails still reads as true. HasInvalidFrame is set, and the decoded
    // values stay those of record 1.
    EXPECT_TRUE(recording.ReadRecord(2));
    EXPECT_TRUE(recording.HasInvalidFrame());
    EXPECT_EQ(EngineSpeed(recording), rpm[1]);
    // The next good record decodes normally, so a bad frame affects only its own read.
    ASSERT_TRUE(recording.ReadRecord(3));
    EXPECT_EQ(EngineSpeed(recording), rpm[3]);
}

TEST_F(LoggerRecording, OtherVersionsAreRecognisedAndRefused)
{
    struct Case {
        const char* version;
        QString key;
        QString value;
    };
    // Version bytes 00 05 are refused with message 582, and 01 01 and 02 00 with 581. Each file is
    // still recognised as a logger file, so Open returns true with no structure.
    const Case cases[] = {{"0005", "582", " beta"}, {"0101", "581", "11.1"}, {"0200", "581", "11.1"}};
    for (const Case& c : cases) {
        shown.messages.clear();
        EXPECT_TRUE(reader->Open(File(Header(2, QByteArray::fromHex(c.version)) + Frames(1)))) << c.version;
        EXPECT_EQ(reader->GetStruktura(), nullptr) << c.version;
        ASSERT_EQ(shown.messages.size(), 1u) << c.version;
        EXPECT_EQ(shown.messages[0].key, c.key) << c.version;
        EXPECT_EQ(shown.messages[0].value, c.value) << c.version;
        EXPECT_EQ(shown.messages[0].kind, 0) << c.version;
    }
}

TEST_F(LoggerRecording, ARecordingThatCannotBeReplayedIsRefused)
{
    QByteArray undecodable = Header();
    undecodable[25] = char(0xF1); // not the identification reply's lead byte
    QByteArray longFrames = Header() + Frames(2);
    // The two bytes after the first record's lead byte give its length, high byte first.
    longFrames[42] = 0x01;
    longFrames[43] = 0x02; // 258-byte records
    QByteArray emptyFrames = Header() + Frames(2);
    // A record length of zero.
    emptyFrames[42] = 0;
    emptyFrames[43] = 0;
    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"undecodable identification", undecodable + Frames(1)},
        {"generation below 2", Header(1) + Frames(1)},
        {"generation without a definition", Header(3) + Frames(1)},
        {"records longer than the generation's frames", longFrames},
        {"records of length 0", emptyFrames},
    };
    for (const Case& c : cases) {
        shown.messages.clear();
        EXPECT_TRUE(reader->Open(File(c.file))) << c.name;
        EXPECT_EQ(reader->GetStruktura(), nullptr) << c.name;
        // Every one of these refusals shows the same message 581 with value 11.1.
        EXPECT_EQ(shown.Keys(), QStringList {"581"}) << c.name;
        EXPECT_EQ(shown.messages.at(0).value, "11.1") << c.name;
    }
}

TEST_F(LoggerRecording, WhatIsNoRecordingIsLeftToTheOtherOpener)
{
    const QByteArray header = Header();
    QByteArray otherCase = header;
    otherCase[0] = 'p';
    struct Case {
        const char* name;
        QByteArray file;
        int errors;
    };
    // A four-byte file reports no error even though it matches the start of the magic, and neither
    // do files without the exact magic. Files cut later, inside the magic, the identification or
    // the first record's length, add one error report.
    const Case cases[] = {
        {"four bytes", header.left(4), 0},
        {"magic in another case", otherCase + Frames(1), 0},
        {"an oscilloscope file", HeaderStart("ZefoOscV2", 14, 11) + QByteArray(600, '\0'), 0},
        {"cut inside the magic", header.left(12), 1},
        {"cut inside the identification", header.left(30), 1},
        {"cut inside the first record's length", header + QByteArray::fromHex("f000"), 1},
    };
    for (const Case& c : cases) {
        // Errors are counted per case; messages must stay empty because nothing was recognised.
        shown.errors.clear();
        EXPECT_FALSE(reader->Open(File(c.file))) << c.name;
        EXPECT_EQ(shown.errors.size(), c.errors) << c.name;
        EXPECT_TRUE(shown.messages.empty()) << c.name;
    }
    // A missing file is likewise not opened.
    EXPECT_FALSE(reader->Open(dir.filePath("missing.rej")));
}

TEST_F(LoggerRecording, CopyIsTheWholeFileUnchanged)
{
    const QByteArray file = Header() + Frames(3);
    ASSERT_TRUE(reader->Open(File(file)));
    // A record is read first, so the copy is made while a reading is under way.
    ASSERT_TRUE(reader->GetStruktura()->ReadRecord(1));
    const QString copy = dir.filePath("copy.rej");
    EXPECT_TRUE(reader->GetStruktura()->SaveCopyAs(copy));
    // The copy is the opened file byte for byte, header and records alike.
    EXPECT_EQ(ReadAll(copy), file);
    EXPECT_TRUE(reader->GetStruktura()->ReadRecord(2)); // the copy leaves the reading where it was

    WriteAll(copy, "old");
    // The copy is made read-only while holding "old", to check that a refused copy leaves it as it
    // was.
    QFile::setPermissions(copy, QFile::ReadOwner);
    if (!QFileInfo(copy).isWritable()) { // root may write anyway
        EXPECT_FALSE(reader->GetStruktura()->SaveCopyAs(copy));
        EXPECT_EQ(ReadAll(copy), "old");
    }
}

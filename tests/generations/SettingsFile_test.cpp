// The controller settings file (".ust"): saved from the simulated controller
// and loaded back, the model check and conversion, files that are refused,
// and saving to disk.

#include "EventCounterTestSupport.h"
#include "SettingsFileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ustest;

// Identities by the hardware type they classify as.
const TIdentity kType1{2, 0, 1};
const TIdentity kType2{1, 0, 10};
const TIdentity kType3{3, 0, 1};
const TIdentity kType3OtherModel{4, 0, 1};
const TIdentity kNoType{0, 0, 0};

// Distinctive settings in the simulated controller, one of each kind of raw
// data: bytes, a two-byte value, bits, the big maps and the gas-level sensor.
void GiveDistinctiveSettings(zefo::Gen2Controller& controller)
{
    // The distinctive values are set before the save, so every one of them has to travel through
    // the read of the controller's image and then through the file.
    controller.SetSetting(102, 6);
    // Parameter 109 is the two-byte value: byte index 0 gets 0x2C and index 1 gets 0x01.
    controller.SetSetting(109, 0x2C, 0);
    controller.SetSetting(109, 0x01, 1);
    controller.SetSetting(112, 3);
    controller.SetSetting(303, 0x87);
    controller.SetSettingBit(173, true);
    controller.SetSettingBit(221, true);
    // Every 17th of the 256 cells: i = 0, 17, …, 255, which gives 16 cells holding 0x40 to 0x4F.
    for (std::size_t i = 0; i < 256; i += 17)
        controller.SetSetting(405, static_cast<std::uint8_t>(0x40 + i / 17), i);
    // Every 13th of the 338 cells: i = 0, 13, …, 325, which gives 26 cells holding 0x90 to 0xA9.
    for (std::size_t i = 0; i < 338; i += 13)
        controller.SetSetting(1210, static_cast<std::uint8_t>(0x90 + i / 13), i);
    controller.SetSetting(1215, 0x33, 4);
    controller.SetSettingBit(160, true);
}

TEST_F(SettingsWire, AFileSavedFromTheControllerLoadsIntoAFreshDefinitionWithEverySettingEqual)
{
    SetControllerIdentity(kType3);
    GiveDistinctiveSettings(controller_);

    // Saving on an open link reads the settings image first.
    const QByteArray file = Save(zefo_);
    ASSERT_EQ(Raw(zefo_, 102), Bytes{6});
    // A length byte of 9 and the nine characters, padded with zero to the 11-byte header field.
    ASSERT_EQ(file.left(11), QByteArray("\x09NoweUstV2\0", 11));
    // The class tag's length byte is 0x19 = 25, followed by its 25 characters. This opens the
    // 51-byte tag field, and 11 + 51 = 62 puts the generation byte at kGenerationOffset.
    ASSERT_EQ(file.mid(11, 26), QByteArray("\x19ZefoUst_TKontrolerZefo_v2"));
    ASSERT_EQ(file[kGenerationOffset], 2);

    const std::unique_ptr<TZefo_v2> fresh = Offline();
    TInfoOFirmware fileFirmware;
    // The load reports the firmware information recorded in the file, not anything held by the
    // port-less definition.
    ASSERT_EQ(Load(*fresh, file, &fileFirmware), 0);
    EXPECT_EQ(fileFirmware.model, 3);
    EXPECT_EQ(fileFirmware.generation, 2);
    EXPECT_EQ(fileFirmware.subVersion, 5);
    EXPECT_EQ(fileFirmware.year, 2008);
    EXPECT_EQ(Kontroler(*fresh).GetSettingsFormatVersion(), 2);
    // Each setting is compared by its raw data and, where it is a scalar, by every decoded value,
    // so a byte loaded into the wrong place shows in one of the two.
    for (const int number : SettingNumbers()) {
        EXPECT_EQ(Raw(*fresh, number), Raw(zefo_, number)) << number;
        auto* scalar = fresh->FindParameter<TVirtualZefoScalarParam>(static_cast<unsigned>(number));
        for (int i = 0; scalar && i < scalar->GetValueCount(); ++i)
            EXPECT_EQ(Value(*fresh, number, i), Value(zefo_, number, i)) << number << "[" << i << "]";
    }
    // What the fresh definition saves holds the same setting blocks.
    const int settingBlocks = kGenerationOffset + 1 + 118;
    EXPECT_EQ(Save(*fresh).mid(settingBlocks), file.mid(settingBlocks));
}

TEST_F(SettingsWire, ALoadWritesTheSettingsToTheControllerAndReportsTheWrite)
{
    SetControllerIdentity(kType3);
    ReadController();
    // The file differs from the controller only in parameter 102 and in cell 200 of parameter 405,
    // so the checks after the write can see both.
    const QByteArray file = FileOf(kType3, [](TZefo_v2& writer) {
        Hard(writer, 102).SetRawByte(0, 1);
        Hard(writer, 405).SetRawByte(200, 0x99);
    });
    gentest::EventCounter written;
    Kontroler(zefo_).SettingsWrittenEvent.Add(&written, &gentest::EventCounter::Count);

    const std::size_t before = RequestCount();
    // A return of 0 only means the file was accepted; the write to the controller is still queued,
    // and it is pending until acknowledged.
    ASSERT_EQ(Load(zefo_, file), 0);
    EXPECT_TRUE(Kontroler(zefo_).IsSettingsWritePending());
    ASSERT_TRUE(RunUntilSettingsWritten());

    // 0x1A is the settings block write, the same request that RunUntilSettingsWritten waits on.
    EXPECT_TRUE(WritesSince(before).count(0x1A));
    EXPECT_EQ(controller_.Setting(102), 1);
    EXPECT_EQ(controller_.Setting(405, 200), 0x99);
    EXPECT_FALSE(Kontroler(zefo_).IsSettingsWritePending());
    EXPECT_EQ(written.count, 1);
    // The handler is removed while `written` is still alive, so the event keeps no pointer to a
    // destroyed local.
    Kontroler(zefo_).SettingsWrittenEvent.Remove(&written, &gentest::EventCounter::Count);
}

// The model check on an open link: the controller's identity against the
// file's, with and without conversion allowed.
TEST_F(SettingsWire, AFileOfAnotherModelFollowsTheModelCheck)
{
    // Code 0 means the file is accepted and written, and code 3 means the model check refused it.
    const struct {
        const char* name;
        TIdentity controller;
        TIdentity file;
        bool allowConversion;
        std::int32_t code;
    } cases[] = {
        {"same identity", kType3, kType3, false, 0},
        {"type 2 file into type 3", kType3, kType2, false, 0},
        {"type 3 file into type 2", kType2, kType3, false, 0},
        {"same type, other model code", kType3OtherModel, kType3, false, 0},
        {"same type, other cylinder variant", kType3, {3, 0, 1, 6}, false, 0},
        {"type 1 file into type 3", kType3, kType1, false, 3},
        {"type 3 file into type 1", kType1, kType3, false, 3},
        {"unknown model into type 3", kType3, kNoType, false, 3},
        {"type 1 file into type 3, converted", kType3, kType1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture runs every case, so each case sets its own identity and reads it back before
        // it builds the file.
        SetControllerIdentity(c.controller);
        ReadController();
        // The file holds 1 in parameter 102 while the controller is given 2 and read again, so
        // only an accepted load can turn 102 into 1.
        const QByteArray file = FileOf(c.file, [](TZefo_v2& writer) { Hard(writer, 102).SetRawByte(0, 1); });
        controller_.SetSetting(102, 2);
        ReadController();
        if (c.allowConversion)
            Kontroler(zefo_).AllowSettingsConversion();

        // The program's parameters and the controller's memory are recorded before the load, so a
        // refusal can be shown to have changed neither.
        const QByteArray program = Snapshot(zefo_);
        const zefo::Bytes image = controller_.Image();
        const std::size_t before = RequestCount();
        ASSERT_EQ(Load(zefo_, file), c.code);
        if (c.code == 0) {
            ASSERT_TRUE(RunUntilSettingsWritten());
            EXPECT_EQ(controller_.Setting(102), 1);
            continue;
        }
        ExpectNothingSent(before);
        EXPECT_EQ(Snapshot(zefo_), program);
        EXPECT_EQ(controller_.Image(), image);
    }
}

TEST_F(SettingsWire, ConversionIsAllowedForOneLoadOnlyEvenWhenThatFileSuits)
{
    SetControllerIdentity(kType3);
    ReadController();
    Kontroler(zefo_).AllowSettingsConversion();
    // This file suits the controller, yet loading it still uses up the permission, so the type-1
    // file after it is refused with 3.
    ASSERT_EQ(Load(zefo_, FileOf(kType3)), 0);
    EXPECT_EQ(Load(zefo_, FileOf(kType1)), 3);
}

// Files that are not settings files, or are cut short anywhere, change
// nothing: not the program's parameters, not the controller's memory, and
// nothing is written to it.
TEST_F(SettingsWire, ARefusedFileChangesNothing)
{
    SetControllerIdentity(kType3);
    ReadController();
    const QByteArray good = FileOf(kType3, [](TZefo_v2& writer) { Hard(writer, 102).SetRawByte(0, 5); });
    QByteArray otherTag = good;
    // Offset 20 lies inside the class tag field (offsets 11 to 61).
    otherTag[20] = 'X';
    QByteArray otherHeader = good;
    // Offset 9 is the last character of the header text.
    otherHeader[9] = '3';
    QByteArray longerHeader = good;
    // A length byte of 10 makes the header one character longer than the one expected.
    longerHeader[0] = 10;
    // This is 181, the first byte behind the identification.
    const int identityEnd = kGenerationOffset + 1 + 118;
    const struct {
        const char* name;
        QByteArray file;
        std::int32_t code;
    } cases[] = {
        {"empty", {}, 1},
        {"text file", "[Settings]\nCylinders=4\n", 1},
        {"other header", otherHeader, 1},
        {"header one character longer", longerHeader, 1},
        {"other class tag", otherTag, 1},
        {"cut in the header", good.left(5), 1},
        {"cut before the generation", good.left(kGenerationOffset), 1},
        {"cut in the identification", good.left(kGenerationOffset + 40), 1},
        {"cut behind the identification", good.left(identityEnd), 1},
        {"cut in the first setting blocks", good.left(identityEnd + 20), 1},
        {"cut in the multiplier map", good.left(good.size() - 700), 1},
        {"last byte missing", good.left(good.size() - 1), 1},
        {"generation 12", [&] { QByteArray f = good; f[kGenerationOffset] = 12; return f; }(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray program = Snapshot(zefo_);
        const zefo::Bytes image = controller_.Image();
        const std::size_t before = RequestCount();
        // Any malformed or truncated file gives code 1; only a generation above the supported
        // range gives 4.
        EXPECT_EQ(Load(zefo_, c.file), c.code);
        ExpectNothingSent(before);
        EXPECT_EQ(Snapshot(zefo_), program);
        EXPECT_EQ(controller_.Image(), image);
        // The format version stays 0 because no load has been accepted yet in this test.
        EXPECT_EQ(Kontroler(zefo_).GetSettingsFormatVersion(), 0);
    }
    // The same file whole loads.
    EXPECT_EQ(Load(zefo_, good), 0);
}

TEST(SettingsFile, TheGenerationByteIsCheckedAgainstTheHighestSupportedGeneration)
{
    QByteArray file = FileOf(kType3);
    // Generation 11 is the highest accepted, and 12 and 255 give code 4. Each load uses a new
    // port-less definition, so no load sees the effect of the one before it.
    for (const int generation : {2, 3, 11}) {
        file[kGenerationOffset] = static_cast<char>(generation);
        EXPECT_EQ(Load(*Offline(), file), 0) << generation;
    }
    for (const int generation : {12, 255}) {
        file[kGenerationOffset] = static_cast<char>(generation);
        EXPECT_EQ(Load(*Offline(), file), 4) << generation;
    }
}

TEST(SettingsFile, AGenerationThreeDefinitionWritesGenerationTwo)
{
    const std::unique_ptr<TZefo_v2> writer = Offline();
    // Raw byte 0 of parameter 1 is set to 3, yet the saved file's generation byte is still
    // expected to be 2.
    Hard(*writer, 1).SetRawByte(0, 3);
    writer->Refresh();
    EXPECT_EQ(Save(*writer)[kGenerationOffset], 2);
}

TEST(SettingsFile, WithoutALinkTheControllerTakesTheFilesModelWhenTheBrandServesIt)
{
    const std::unique_ptr<TZefo_v2> offline = Offline();
    // A port-less definition starts as hardware type 3, so a type-1 file is a change of model.
    ASSERT_EQ(Kontroler(*offline).GetHardwareType(), 3);
    EXPECT_EQ(Load(*offline, FileOf(kType1)), 0);
    EXPECT_EQ(Kontroler(*offline).GetHardwareType(), 1);
    // Parameter 45 takes the file's model code, which is 2 for kType1.
    EXPECT_EQ(Value(*offline, 45), kType1.model);

    // A model the brand does not serve stays foreign.
    const QByteArray before = Snapshot(*offline);
    EXPECT_EQ(Load(*offline, FileOf(kNoType)), 3);
    EXPECT_EQ(Snapshot(*offline), before);
}

TEST(SettingsFile, AFileCutShortInTheSettingsChangesNotEvenTheOfflineControllersModel)
{
    const std::unique_ptr<TZefo_v2> offline = Offline();
    const QByteArray before = Snapshot(*offline);
    const QByteArray file = FileOf(kType1);
    // Three bytes missing at the end: the model is adopted only once the whole file has been read,
    // so type 3 remains.
    EXPECT_EQ(Load(*offline, file.left(file.size() - 3)), 1);
    EXPECT_EQ(Snapshot(*offline), before);
    EXPECT_EQ(Kontroler(*offline).GetHardwareType(), 3);
}

TEST(SettingsFile, BlocksOfAnotherSizeAreSkippedAndTheRestStillLoads)
{
    QByteArray file = FileOf(kType3, [](TZefo_v2& writer) {
        Hard(writer, 101).SetRawByte(0, 3);
        Hard(writer, 226).SetRawByte(0, 0x21);
    });
    // The first setting block (parameter 101) grows by one byte, as a later
    // program might have made it.
    const int firstBlock = kGenerationOffset + 1 + 118;
    // The block's head, as asserted, has bytes 4 to 7 holding 1 behind four zero bytes, followed
    // by the single data byte at offset +8.
    ASSERT_EQ(file.mid(firstBlock, 8), QByteArray("\0\0\0\0\1\0\0\0", 8));
    // The block now claims two bytes, and 0x07 inserted behind the original data byte gives it
    // two, so it no longer matches parameter 101's size.
    file[firstBlock + 4] = 2;
    file.insert(firstBlock + 9, char(0x07));

    const std::unique_ptr<TZefo_v2> offline = Offline();
    ASSERT_EQ(Load(*offline, file), 0);
    const std::unique_ptr<TZefo_v2> defaults = Offline();
    Kontroler(*defaults).SetDefaults();
    // The skipped block leaves 101 at its default rather than at the file's 3, while the later
    // block 226 still loads 0x21.
    EXPECT_EQ(Raw(*offline, 101), Raw(*defaults, 101));
    EXPECT_EQ(Raw(*offline, 226), Bytes{0x21});
}

TEST(SettingsFile, TheGasLevelSensorKeepsTwoBitsAndLosesTheOthers)
{
    const QByteArray file = FileOf(kType3, [](TZefo_v2& writer) {
        for (unsigned bit = 0; bit < 8; ++bit)
            Hard(writer, 160).SetRawBitValue(bit, bit != 0);
    });
    const std::unique_ptr<TZefo_v2> offline = Offline();
    for (unsigned bit = 0; bit < 8; ++bit)
        Hard(*offline, 160).SetRawBitValue(bit, 1);
    ASSERT_EQ(Load(*offline, file), 0);
    // Raw lists the bits first. Bit 0 comes from the file as clear and bit 1 as set, while bits 2
    // to 7 end clear even though both the file and the definition held them set.
    EXPECT_EQ(Raw(*offline, 160), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(SettingsFile, CorrectionMapsOfAnotherHardwareTypeLoadOnlyWhereTheBrandHasThem)
{
    // A type-2 file converted into an offline type-1 controller (which keeps
    // its type: the brand does not serve type 2): type 1 has no RPM
    // correction map, but has the temperature correction.
    const QByteArray file = FileOf(kType2, [](TZefo_v2& writer) {
        Hard(writer, 1210).SetRawByte(0, 0x55);
        Hard(writer, 1211).SetRawByte(0, 0x66);
        Hard(writer, 1215).SetRawByte(0, 0x77);
    });
    const std::unique_ptr<TZefo_v2> offline = Offline();
    // The type-1 file first turns the port-less definition into type 1, since the brand serves
    // that type.
    ASSERT_EQ(Load(*offline, FileOf(kType1)), 0);
    ASSERT_EQ(Kontroler(*offline).GetHardwareType(), 1);
    // A type-2 file into type 1 needs conversion, so without it the load is refused with 3.
    EXPECT_EQ(Load(*offline, file), 3);
    Kontroler(*offline).AllowSettingsConversion();
    ASSERT_EQ(Load(*offline, file), 0);
    // Parameter 1210 keeps its old value because type 1 has no such map, while 1211 and 1215 take
    // the file's bytes.
    EXPECT_NE(Hard(*offline, 1210).GetRawByte(0), 0x55);
    EXPECT_EQ(Hard(*offline, 1211).GetRawByte(0), 0x66);
    EXPECT_EQ(Hard(*offline, 1215).GetRawByte(0), 0x77);
}

TEST(SettingsFile, TheFileOnDiskIsReplacedWholeAndNoTemporaryFileIsLeft)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("car.ust"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is 5000 bytes of 'x', so any tail left behind by an in-place write would
        // show in the bytes read back.
        old.write(QByteArray(5000, 'x'));
    }
    const std::unique_ptr<TZefo_v2> offline = Offline();
    TSerializacjaDanych stream;
    Kontroler(*offline).SaveSettings(stream);
    ASSERT_TRUE(stream.SaveToFile(path));

    // Hidden files are listed as well, so a temporary file left behind next to the target would
    // show in this list.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("car.ust")});
    TSerializacjaDanych read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.GetBytes(), stream.GetBytes());
    EXPECT_EQ(Load(*Offline(), read.GetBytes()), 0);
}

} // namespace

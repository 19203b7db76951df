/*
 * Checks TCzytnikPlikuOscyloskopu, which opens an oscilloscope file, picks a recording structure
 * class from the header's magic and version, and shows a keyed message when it refuses. Each case
 * writes raw bytes into a temporary directory, calls Open, and then inspects three things:
 * GetStructure, the messages and error reports caught by CapturedMessages, and the Description set
 * on the structure. One opener serves all the cases of a test in turn, so each Open's outcome is
 * checked before the next call. Save is checked too: it sets Description to the full path and
 * reports a structure that refuses to be written.
 */
#include "RecordingsTestSupport.h"

#include "CzytnikPlikuOscyloskopu.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace rectest;

namespace {

class FileOpener : public ::testing::Test {
protected:
    // Writes the bytes to a file of the given name in the temporary directory and returns its
    // path; every case that keeps the default name reuses rec.osc.
    QString File(const QByteArray& bytes, const QString& name = QStringLiteral("rec.osc"))
    {
        const QString path = dir.filePath(name);
        WriteAll(path, bytes);
        return path;
    }

    QTemporaryDir dir;
    CapturedMessages shown;
    TCzytnikPlikuOscyloskopu opener;
};

} // namespace

TEST_F(FileOpener, RefusesWhatItCannotReadWithItsMessage)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString key;
        QString value;
    };
    // The first five files are refused with key 1550_2 and an empty value. The last three have a
    // known family but an unsupported version, and are refused with key 1550_1, whose value is the
    // third HeaderStart argument, 11 or 7.
    const Case cases[] = {
        {"empty file", QByteArray(), "1550_2", {}},
        {"first byte above 10", QByteArray::fromHex("0b") + QByteArray(600, 'Z'), "1550_2", {}},
        {"magic with a tenth character", HeaderStart("ZefoOscV2x", 14, 11) + QByteArray(512, '\0'), "1550_2", {}},
        {"magic in another case", HeaderStart("zefoOscV2", 14, 11) + QByteArray(512, '\0'), "1550_2", {}},
        {"cut inside the header", HeaderStart("ZefoOscV2", 14, 11) + QByteArray(100, '\0'), "1550_2", {}},
        {"current family version 3", HeaderStart("ZefoOscV2", 3, 11) + QByteArray(512, '\0'), "1550_1", "11"},
        {"older family version 12", HeaderStart("Z417Osc", 12, 11), "1550_1", "11"},
        {"current family version 15", HeaderStart("ZefoOscV2", 15, 7) + QByteArray(512, '\0'), "1550_1", "7"},
    };
    for (const Case& c : cases) {
        shown.messages.clear();
        EXPECT_FALSE(opener.Open(File(c.bytes))) << c.name;
        ASSERT_EQ(shown.messages.size(), 1u) << c.name;
        EXPECT_EQ(shown.messages[0].key, c.key) << c.name;
        EXPECT_EQ(shown.messages[0].value, c.value) << c.name;
        EXPECT_EQ(shown.messages[0].kind, c.key == "1550_1" ? 0 : 1) << c.name;
        // Only the version refusals are checked to leave no structure behind.
        if (c.key == "1550_1") {
            EXPECT_EQ(opener.GetStructure(), nullptr) << c.name;
        }
    }
    // Only the read errors were reported besides their message.
    EXPECT_EQ(shown.errors.size(), 2);

    // A path that does not exist is refused with key 806 and the path itself as the value. A
    // directory gets the same key, and since messages are not cleared in between, the two keys
    // accumulate.
    const QString missing = dir.filePath("missing.osc");
    shown.messages.clear();
    EXPECT_FALSE(opener.Open(missing));
    EXPECT_EQ(shown.Keys(), QStringList {"806"});
    EXPECT_EQ(shown.messages.at(0).value, missing);
    EXPECT_FALSE(opener.Open(dir.path()));
    EXPECT_EQ(shown.Keys(), (QStringList {"806", "806"}));
}

TEST_F(FileOpener, BuildsTheClassOfEveryVersion)
{
    struct Case {
        QByteArray header;
        const std::type_info& type;
    };
    // Two tables of 256 eight-byte values each: the map block of Z417Osc headers from version 13
    // and of ZefoOscV2 version 2. Later ZefoOscV2 versions hold two 256-byte tables instead, and
    // Z417Osc versions 10 and 11 hold none.
    const QByteArray maps(4096, '\0');
    const QByteArray byteMaps(512, '\0');
    const Case cases[] = {
        {HeaderStart("Z417Osc", 10), typeid(TStrukturaPlikuOscyloskopu_v1_10)},
        {HeaderStart("Z417Osc", 11, 11), typeid(TStrukturaPlikuOscyloskopu_v1_11)},
        {HeaderStart("Z417Osc", 13, 11) + maps, typeid(TStrukturaPlikuOscyloskopu_v1_13)},
        {HeaderStart("Z417Osc", 14, 11) + maps, typeid(TStrukturaPlikuOscyloskopu_v1_14)},
        {HeaderStart("Z417Osc", 15, 11) + maps, typeid(TStrukturaPlikuOscyloskopu_v1_15)},
        {HeaderStart("ZefoOscV2", 2, 11) + maps, typeid(TStrukturaPlikuOscyloskopu_ZefoOscV2_v2)},
        {HeaderStart("ZefoOscV2", 4, 11) + byteMaps, typeid(TStrukturaPlikuOscyloskopu_ZefoOscV2_v4)},
        {HeaderStart("ZefoOscV2", 8, 11) + byteMaps, typeid(TStrukturaPlikuOscyloskopu_ZefoOscV2_v8)},
        {HeaderStart("ZefoOscV2", 12, 11) + byteMaps, typeid(TStrukturaPlikuOscyloskopu_ZefoOscV2_v12)},
        {HeaderStart("ZefoOscV2", 14, 11) + byteMaps, typeid(TStrukturaPlikuOscyloskopu_ZefoOscV2_v14)},
    };
    for (const Case& c : cases) {
        // A header with its map block and no records opens; ASSERT stops at the first version that
        // fails and names its expected type.
        ASSERT_TRUE(opener.Open(File(c.header))) << c.type.name();
        const TStrukturaPlikuOscyloskopu& structure = *opener.GetStructure();
        // typeid on the reference gives the dynamic class, so each case must yield exactly the
        // listed class, not one derived from it.
        EXPECT_EQ(typeid(structure), c.type);
        // Byte 11 of every HeaderStart here holds the version number the structure reports.
        EXPECT_EQ(structure.VersionRead, std::uint8_t(c.header[11]));
    }
    EXPECT_TRUE(shown.messages.empty());
}

// The file's name, two blanks and its modification date and time, seconds
// included, in the short date of the language's locale.
TEST_F(FileOpener, DescriptionNamesTheFileAndItsDateAndTimeToTheSecond)
{
    // Header, the 512 map bytes and one 185-byte zero record, so the version-14 structure holds
    // exactly one RPM sample.
    const QString path = File(HeaderStart("ZefoOscV2", 14, 11) + QByteArray(512 + 185, '\0'), "drive.osc");
    {
        // The file is opened only to set its modification time, and it closes at the end of the
        // block, before Open reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2023, 3, 4), QTime(9, 26, 53)), QFileDevice::FileModificationTime));
    }
    struct Case {
        const char* locale;
        const char* description;
    };
    // Restoring the saved default locale at the end leaves later tests unaffected.
    const QLocale before;
    for (const Case c : {Case{"en_GB", "drive.osc  (04/03/2023 09:26:53)"}, Case{"pl_PL", "drive.osc  (4.03.2023 09:26:53)"},
                         Case{"ru_RU", "drive.osc  (04.03.2023 09:26:53)"}}) {
        // The date part of Description follows the default locale's short format: 4 March 2023
        // reads 04/03/2023 in en_GB and 4.03.2023 in pl_PL.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ASSERT_TRUE(opener.Open(path)) << c.locale;
        const auto* structure = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14*>(opener.GetStructure());
        ASSERT_NE(structure, nullptr);
        EXPECT_EQ(structure->RPM.size(), 1u);
        EXPECT_EQ(structure->Description, QString::fromUtf8(c.description)) << c.locale;
    }
    QLocale::setDefault(before);
}

TEST_F(FileOpener, SaveNamesTheFullPathAndReportsARefusal)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    // BeginRecording with no records leaves only the header, so the saved file is the 527-byte
    // version-14 header.
    recording.BeginRecording({});
    const QString path = dir.filePath("saved.osc");
    EXPECT_TRUE(opener.Save(path, &recording));
    EXPECT_EQ(recording.Description, path);
    EXPECT_EQ(QFileInfo(path).size(), 527);
    EXPECT_TRUE(shown.messages.empty());

    // A Z417Osc structure is never saved. Description is still set to the path before the refusal,
    // which is reported with key 804 and kind 1.
    TStrukturaPlikuOscyloskopu_v1_15 neverSaved;
    const QString other = dir.filePath("other.osc");
    EXPECT_FALSE(opener.Save(other, &neverSaved));
    EXPECT_EQ(neverSaved.Description, other);
    EXPECT_EQ(shown.Keys(), QStringList {"804"});
    EXPECT_EQ(shown.messages.at(0).kind, 1);
}

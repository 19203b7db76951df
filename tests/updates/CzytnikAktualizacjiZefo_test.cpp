// Controller firmware images read from update archives built with libzip:
// which entries are taken, which abandon their archive, de-duplication and
// order, archive paths and passwords.

#include "CzytnikAktualizacjiZefo.h"

#include "ExceptionReport.h"
#include "FakeController.h"
#include "FpgFixtures.h"
#include "ImageDate.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using updatestest::Entries;
using updatestest::ImageEntry;
using updatestest::WriteArchive;

// Checks how TCzytnikAktualizacjiZefo picks controller firmware images out of zip archives written
// with libzip into a temporary folder. The ImageReader fixture writes archives with WriteArchive
// and sets the mask "*.fpg". It then calls ScanDirectory to list the matching paths and ProcessAll
// to read them for a controller. After that it reads the results back by index. Its constructor
// swaps in an exception reporter that collects texts into `reports`, so tests can count reported
// dates that do not convert. The destructor puts the earlier reporter back. Each case rebuilds
// archives and readers of its own, so no state carries from one case to the next.
const QString kPassword = QStringLiteral("fitters only");
// The reader's generation limit: entries of major 11 are taken, while major 12 is skipped without
// abandoning its archive.
constexpr int kMaxGeneration = 11;

class ImageReader : public ::testing::Test {
protected:
    ImageReader()
    {
        // The three values equal an ImageEntry's default model 5, type 2 and board 1, so default
        // entries fit this controller, and GetIdentityText later reads them back as "5.2.1".
        controller.Add(45, 5);
        controller.Add(46, 2);
        controller.Add(47, 1);
        // The earlier reporter is kept so the destructor can restore it; until then every report
        // lands in `reports`.
        previousReporter = zefo::SetExceptionReporter([this](const QString& text) { reports << text; });
    }
    ~ImageReader() override { zefo::SetExceptionReporter(previousReporter); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    void Write(const QString& name, const Entries& entries, const QString& password = kPassword)
    {
        WriteArchive(Path(name), password, entries);
    }
    // Entries are named image0.bin, image1.bin and so on, because entries.size() is read before
    // each emplace_back; all are encrypted with kPassword.
    void WriteImages(const QString& name, const std::vector<ImageEntry>& images)
    {
        Entries entries;
        for (const ImageEntry& image : images)
            entries.emplace_back(QStringLiteral("image%1.bin").arg(entries.size()), image.Bytes());
        Write(name, entries);
    }
    // Scans the folder and reads every archive for the controller.
    void Read(TAVirtualZefo* zefo)
    {
        // The mask is matched without regard to case, and it also matches folders, as
        // ArchivePathsKeepTheirSpellingAndAreReadInCaseFoldedOrder shows.
        reader.SetMask(QStringLiteral("*.fpg"));
        reader.ScanDirectory(folder.path() + QLatin1Char('/'));
        reader.ProcessAll(zefo);
    }
    void Read() { Read(&controller); }
    // Read back in the reader's list order, which is its sorted order, so comparing these lists
    // checks the ordering as well as the contents.
    QStringList Versions() const
    {
        QStringList versions;
        for (int i = 0; i < reader.GetImageCount(); ++i)
            versions << reader.GetVersionText(i);
        return versions;
    }
    // Only file names are compared, because the temporary folder's path differs on each run.
    QStringList ArchiveFileNames() const
    {
        QStringList names;
        for (const QString& path : reader.GetArchiveNames())
            names << QFileInfo(path).fileName();
        return names;
    }

    QTemporaryDir folder;
    FakeController controller;
    // Declared after folder and controller, so both exist before the reader; it uses the same
    // password that Write uses by default.
    TCzytnikAktualizacjiZefo reader{kMaxGeneration, kPassword};
    QStringList reports;
    zefo::ExceptionReporter previousReporter;
};

// The other fields keep ImageEntry's defaults: 12:30:15, model 5, type 2, board 1 and a 272-byte
// image. A result therefore fits the fixture's controller unless a test changes it.
ImageEntry Version(int major, int minor, int year, int month, int day)
{
    ImageEntry e;
    e.major = major;
    e.minor = minor;
    e.year = year;
    e.month = month;
    e.day = day;
    return e;
}

TEST_F(ImageReader, AnImageThatFitsIsListedWithItsFields)
{
    ImageEntry entry = Version(10, 3, 2014, 3, 1);
    // A 544-byte image whose first byte differs from the rest, so GetImage is shown to return the
    // exact bytes and not just the right size.
    entry.image = std::vector<std::uint8_t>(544, 0x3C);
    entry.image[0] = 0x01;
    WriteImages("one.fpg", {entry});
    Read();
    ASSERT_EQ(reader.GetImageCount(), 1);
    EXPECT_EQ(reader.GetModelCode(0), 5);
    EXPECT_EQ(reader.GetIdentityText(0), "5.2.1");
    // The time comes from the entry's default hour, minute and second, read as UTC.
    EXPECT_EQ(reader.GetImageDate(0), QDateTime(QDate(2014, 3, 1), QTime(12, 30, 15), Qt::UTC));
    EXPECT_EQ(reader.GetVersionText(0), "10.3");
    EXPECT_EQ(reader.GetFirmwareMajor(0), 10);
    EXPECT_EQ(reader.GetFirmwareMinor(0), 3);
    EXPECT_EQ(reader.GetImage(0), entry.image);
    // With one image listed, index 1 and index -1 both throw std::out_of_range rather than
    // returning an empty value.
    EXPECT_THROW(reader.GetImage(1), std::out_of_range);
    EXPECT_THROW(reader.GetVersionText(-1), std::out_of_range);
    EXPECT_TRUE(reports.isEmpty());
}

// Each case: one archive with a first good image and the entry under test.
struct EntryCase {
    const char* name;
    ImageEntry entry;
    bool archiveKept;
    int images;
};

// Starts from a valid 9.1 entry dated 2012-05-05 and applies one change, so each case differs from
// a good entry in just the fields it names.
ImageEntry With(void (*change)(ImageEntry&))
{
    ImageEntry e = Version(9, 1, 2012, 5, 5);
    change(e);
    return e;
}

// The boundaries are as follows. Lengths up to 1,000,000 are taken, and 0 is taken too. Years 1991
// to 2999 are taken, and outside that the archive is abandoned. Months 1 to 12 and days 1 to 31
// are accepted. A declared length of 273 over a 272-byte image runs past the entry's end and
// abandons. An unfitting model, type or board only skips the entry.
const EntryCase kEntryCases[] = {
    {"length 1,000,000", With([](ImageEntry& e) { e.image.assign(1000000, 0x22); }), true, 2},
    {"length 1,000,001", With([](ImageEntry& e) { e.image.assign(1000001, 0x22); }), false, 1},
    {"length 0", With([](ImageEntry& e) { e.image.clear(); }), true, 2},
    {"cut inside the image", With([](ImageEntry& e) { e.declaredLength = 273; }), false, 1},
    {"year 1991", With([](ImageEntry& e) { e.year = 1991; }), true, 2},
    {"year 2999", With([](ImageEntry& e) { e.year = 2999; }), true, 2},
    {"year 1990", With([](ImageEntry& e) { e.year = 1990; }), false, 1},
    {"year 3000", With([](ImageEntry& e) { e.year = 3000; }), false, 1},
    {"month 13", With([](ImageEntry& e) { e.month = 13; }), false, 1},
    {"month 0", With([](ImageEntry& e) { e.month = 0; }), false, 1},
    {"day 0", With([](ImageEntry& e) { e.day = 0; }), false, 1},
    {"day 32", With([](ImageEntry& e) { e.day = 32; }), false, 1},
    {"major 11", With([](ImageEntry& e) { e.major = 11; }), true, 2},
    {"major 12", With([](ImageEntry& e) { e.major = 12; }), true, 1},
    {"another model", With([](ImageEntry& e) { e.model = 6; }), true, 1},
    {"another type", With([](ImageEntry& e) { e.type = 3; }), true, 1},
    {"another board", With([](ImageEntry& e) { e.board = 2; }), true, 1},
    // Broken fields abandon the archive whatever controller the image is for.
    {"another model, year 3000", With([](ImageEntry& e) { e.model = 6; e.year = 3000; }), false, 1},
};

TEST_F(ImageReader, EachEntryIsTakenSkippedOrAbandonsItsArchive)
{
    // Each case gets its own folder and reader. OpenArchive adds the one path without a scan, so
    // no earlier case's images or archives mix in.
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseFolder;
        const QString path = caseFolder.filePath("case.fpg");
        // The 8.1 entry is always taken, so `images` is 2 when the entry under test is also taken
        // and 1 when it is skipped or abandons.
        WriteArchive(path, kPassword, {{"first.bin", Version(8, 1, 2011, 1, 1).Bytes()}, {"second.bin", c.entry.Bytes()}});
        TCzytnikAktualizacjiZefo caseReader(kMaxGeneration, kPassword);
        ASSERT_TRUE(caseReader.OpenArchive(path));
        caseReader.ProcessAll(&controller);
        // An image taken before the archive was abandoned stays listed for this run.
        EXPECT_EQ(caseReader.GetImageCount(), c.images);
        EXPECT_EQ(caseReader.GetArchiveNames().size(), c.archiveKept ? 1 : 0);
    }
}

TEST_F(ImageReader, EntriesWithoutTheImageTagAreSkippedAndAShortTaggedOneAbandons)
{
    // The logger entry carries another tag. The 30-byte entry starts with the tag length 21, but
    // the bytes after it are not the tag. The empty entry has no tag at all. All three are
    // skipped, and the 9.2 image after them is still read.
    Write("other.fpg", {{"logger.bin", updatestest::LoggerEntry()},
                        {"short.bin", QByteArray(30, '\x15')},
                        {"empty.bin", QByteArray()},
                        {"image.bin", Version(9, 2, 2013, 1, 1).Bytes()}});
    // The tag alone: the entry ends inside its fields.
    Write("short.fpg", {{"cut.bin", ImageEntry().Bytes().left(31)}});
    Read();
    EXPECT_EQ(Versions(), QStringList{"9.2"});
    EXPECT_EQ(ArchiveFileNames(), QStringList{"other.fpg"});
}

TEST_F(ImageReader, NewestVersionFirstThenLatestDate)
{
    // Versions compare by number: 10.12 sorts before 10.3, and 9.40 sorts last even though its
    // date is the latest.
    WriteImages("a.fpg", {Version(10, 3, 2014, 3, 1), Version(9, 40, 2015, 6, 1)});
    WriteImages("b.fpg", {Version(10, 12, 2013, 1, 1), Version(10, 3, 2013, 6, 1)});
    Read();
    EXPECT_EQ(Versions(), (QStringList{"10.12", "10.3", "10.3", "9.40"}));
    // The two 10.3 images are ordered by date, newest first: 2014 before 2013.
    EXPECT_EQ(reader.GetImageDate(1).date(), QDate(2014, 3, 1));
    EXPECT_EQ(reader.GetImageDate(2).date(), QDate(2013, 6, 1));
}

TEST_F(ImageReader, OneImageInTwoArchivesIsListedOnceFromTheArchiveThatSortsFirst)
{
    ImageEntry first = Version(10, 3, 2014, 3, 1);
    first.image.assign(272, 0x01);
    ImageEntry second = first;
    second.image.assign(272, 0x02);
    // Same identity and date: one image, whatever the version says.
    ImageEntry sameMoment = first;
    sameMoment.minor = 4;
    WriteImages("B.fpg", {second});
    // a.fpg sorts before B.fpg when case is folded, so its first image is read first and kept. The
    // B.fpg copy with other bytes is dropped, yet both archives stay listed.
    WriteImages("a.fpg", {first, sameMoment});
    Read();
    ASSERT_EQ(Versions(), QStringList{"10.3"});
    EXPECT_EQ(reader.GetImage(0), first.image);
    EXPECT_EQ(ArchiveFileNames(), (QStringList{"a.fpg", "B.fpg"}));
}

TEST_F(ImageReader, ArchivePathsKeepTheirSpellingAndAreReadInCaseFoldedOrder)
{
    WriteImages("b.fpg", {Version(9, 1, 2012, 1, 1)});
    WriteImages("A.FPG", {Version(9, 2, 2012, 1, 2)});
    WriteImages("C.Fpg", {Version(9, 3, 2012, 1, 3)});
    // notes.txt does not match the mask and is never listed, though it is a valid archive.
    Write("notes.txt", {{"x.bin", Version(9, 4, 2012, 1, 4).Bytes()}});
    // A folder named to match the mask is listed by the scan. ProcessAll drops it because it
    // cannot be read as an archive.
    QDir(folder.path()).mkdir("folder.fpg");
    reader.SetMask(QStringLiteral("*.fpg"));
    reader.ScanDirectory(folder.path() + QLatin1Char('/'));
    // The mask also matches a folder, ignoring case.
    EXPECT_EQ(ArchiveFileNames(), (QStringList{"A.FPG", "b.fpg", "C.Fpg", "folder.fpg"}));
    // OpenArchive returns false for a path that does not exist. Here that is the lower-case
    // spelling of A.FPG.
    EXPECT_FALSE(reader.OpenArchive(Path("a.fpg"))) << "no such file on a case-sensitive file system";
    // The same paths again add nothing.
    EXPECT_TRUE(reader.OpenArchive(Path("b.fpg")));
    reader.ScanDirectory(folder.path() + QLatin1Char('/'));
    reader.ProcessAll(&controller);
    EXPECT_EQ(ArchiveFileNames(), (QStringList{"A.FPG", "b.fpg", "C.Fpg"}));
    // The versions are sorted by number, not in the order their archives were read.
    EXPECT_EQ(Versions(), (QStringList{"9.3", "9.2", "9.1"}));
}

TEST_F(ImageReader, PathsThatDifferOnlyInCaseAreTwoArchivesBothRead)
{
    WriteImages("a.fpg", {Version(9, 1, 2012, 1, 1)});
    WriteImages("A.fpg", {Version(9, 2, 2012, 1, 2)});
    WriteImages("B.fpg", {Version(9, 3, 2012, 1, 3)});
    Read();
    // Case-folded order first; "A.fpg" and "a.fpg" fold alike and keep the
    // byte order of their spellings.
    EXPECT_EQ(ArchiveFileNames(), (QStringList{"A.fpg", "a.fpg", "B.fpg"}));
    EXPECT_EQ(Versions(), (QStringList{"9.3", "9.2", "9.1"}));
}

TEST_F(ImageReader, ArchivesThatCannotBeReadAreDroppedSilently)
{
    WriteImages("good.fpg", {Version(9, 1, 2012, 1, 1)});
    // Encrypted with another password, so the reader's password cannot open it and the archive is
    // dropped.
    Write("wrong password.fpg", {{"image.bin", Version(9, 2, 2012, 1, 2).Bytes()}}, QStringLiteral("other"));
    // An empty password writes the entry unencrypted, so it is read, as the comment below states.
    Write("no password.fpg", {{"image.bin", Version(9, 3, 2012, 1, 3).Bytes()}}, QString());
    QFile garbage(Path("garbage.fpg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The bytes start with a zip local header signature, but the rest is not an archive.
    garbage.write("PK\x03\x04 this is no archive");
    garbage.close();
    WriteImages("deleted.fpg", {Version(9, 4, 2012, 1, 4)});
    reader.SetMask(QStringLiteral("*.fpg"));
    reader.ScanDirectory(folder.path() + QLatin1Char('/'));
    // Removed after the scan has listed it, so ProcessAll meets a path that no longer exists.
    ASSERT_TRUE(QFile::remove(Path("deleted.fpg")));
    reader.ProcessAll(&controller);
    // An entry stored without encryption reads with any password.
    EXPECT_EQ(Versions(), (QStringList{"9.3", "9.1"}));
    EXPECT_EQ(ArchiveFileNames(), (QStringList{"good.fpg", "no password.fpg"}));
    // OpenArchive also returns false for an existing file that is not a readable archive.
    EXPECT_FALSE(reader.OpenArchive(Path("garbage.fpg")));
    // Dropping unreadable archives reports nothing.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ImageReader, ADateThatDoesNotConvertIsReportedAndTheImageTakesTheArchivesLastDate)
{
    // April has 30 days, so the date is in range field by field yet does not convert. It is
    // reported, and with no earlier date in first.fpg the image gets NoImageDate.
    ImageEntry april31 = Version(9, 1, 2012, 4, 31);
    // Another controller's image is skipped, but its date still counts.
    ImageEntry skipped = Version(8, 7, 2011, 2, 3);
    skipped.model = 6;
    ImageEntry hour24 = Version(9, 2, 2012, 5, 1);
    // Hour 24 does not convert either. The image takes the date of the skipped model-6 entry
    // before it in second.fpg: 2011-02-03 12:30:15 UTC.
    hour24.hour = 24;
    WriteImages("first.fpg", {april31});
    WriteImages("second.fpg", {skipped, hour24});
    Read();
    ASSERT_EQ(Versions(), (QStringList{"9.2", "9.1"}));
    EXPECT_EQ(reader.GetImageDate(0), QDateTime(QDate(2011, 2, 3), QTime(12, 30, 15), Qt::UTC));
    EXPECT_EQ(reader.GetImageDate(1), zefo::updates::NoImageDate());
    // One report for each date that did not convert.
    EXPECT_EQ(reports.size(), 2);
}

// The date is converted once its fields are read: a date that does not
// convert is reported even when the rest of its entry then abandons the
// archive, but not when the entry ends inside the date and time fields or
// the fields are out of range.
TEST_F(ImageReader, ADateThatDoesNotConvertIsReportedBeforeTheRestOfItsEntryIsJudged)
{
    // Every case abandons the archive after the good first entry, so each ends with one image and
    // no archive listed. Only the report count varies.
    const ImageEntry april31 = Version(9, 1, 2012, 4, 31);
    ImageEntry tooLong = april31;
    tooLong.image.assign(1000001, 0x22);
    ImageEntry cutInImage = april31;
    cutInImage.declaredLength = 273;
    // Copies tooLong and sets year 3000 on top of it: the date is out of range before the length
    // is judged, so no conversion is attempted and nothing is reported.
    ImageEntry outOfRange = tooLong;
    outOfRange.year = 3000;
    const struct {
        const char* name;
        QByteArray entry;
        int reports;
    } cases[] = {
        {"length 1,000,001", tooLong.Bytes(), 1},
        {"cut inside the image", cutInImage.Bytes(), 1},
        {"cut inside the length", april31.Bytes().left(47), 1},
        {"ends after the second", april31.Bytes().left(41), 1},
        {"ends inside the time", april31.Bytes().left(40), 0},
        {"year 3000, length 1,000,001", outOfRange.Bytes(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list persists across loop passes, so it is emptied to count only this
        // case's reports.
        reports.clear();
        QTemporaryDir caseFolder;
        const QString path = caseFolder.filePath("case.fpg");
        WriteArchive(path, kPassword, {{"first.bin", Version(8, 1, 2011, 1, 1).Bytes()}, {"second.bin", c.entry}});
        TCzytnikAktualizacjiZefo caseReader(kMaxGeneration, kPassword);
        ASSERT_TRUE(caseReader.OpenArchive(path));
        caseReader.ProcessAll(&controller);
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_EQ(caseReader.GetImageCount(), 1);
        EXPECT_TRUE(caseReader.GetArchiveNames().isEmpty());
    }
}

TEST_F(ImageReader, WithoutAControllerNothingIsListedAndEveryArchiveStays)
{
    WriteImages("a.fpg", {Version(9, 1, 2012, 1, 1)});
    // With no controller, nothing is taken, and every archive stays listed instead of being
    // dropped.
    Read(nullptr);
    EXPECT_EQ(reader.GetImageCount(), 0);
    EXPECT_EQ(ArchiveFileNames(), QStringList{"a.fpg"});
    // The next run for a controller reads it again from nothing.
    reader.ProcessAll(&controller);
    reader.ProcessAll(&controller);
    EXPECT_EQ(Versions(), QStringList{"9.1"});
}

} // namespace

#include "CzytnikAktualizacjiRejestratora.h"
#include "LoggerImageFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <tuple>
#include <vector>

using loggertest::LoggerImage;
using loggertest::Version;

namespace {

class LoggerImages : public ::testing::Test {
protected:
    void Archive(const QString& name, const updatestest::Entries& entries)
    {
        updatestest::WriteArchive(QDir(dir.path()).filePath(name), QStringLiteral("secret"), entries);
    }
    TCzytnikAktualizacjiRejestratora& Read()
    {
        reader.SetMask(QStringLiteral("*.fpg"));
        reader.ScanDirectory(dir.path() + QLatin1Char('/'));
        reader.ProcessAll(nullptr);
        return reader;
    }
    QStringList Versions()
    {
        QStringList versions;
        for (std::size_t i = 0; i < reader.GetImageCount(); ++i)
            versions << reader.GetVersionText(i);
        return versions;
    }

    QTemporaryDir dir;
    TCzytnikAktualizacjiRejestratora reader{QStringLiteral("secret")};
};

} // namespace

TEST_F(LoggerImages, VersionByteGivesMajorAndMinor)
{
    Archive(QStringLiteral("a.fpg"), {{"one", Version(23, 5).Bytes()}, {"two", Version(255, 0).Bytes()}});
    Read();
    ASSERT_EQ(reader.GetImageCount(), 2u);
    EXPECT_EQ(reader.GetVersionText(0), QStringLiteral("25.5.0"));
    EXPECT_EQ(reader.GetMajorVersion(0), 25);
    EXPECT_EQ(reader.GetMinorVersion(0), 5);
    EXPECT_EQ(reader.GetVersionText(1), QStringLiteral("2.3.5"));
    EXPECT_EQ(reader.GetBuildNumber(1), 5);
    EXPECT_EQ(reader.GetImageDate(1), QDateTime(QDate(2014, 3, 5), QTime(14, 7, 9), Qt::UTC));
    EXPECT_THROW(reader.GetVersionText(2), std::out_of_range);
}

TEST_F(LoggerImages, NewestFirstAndTheFirstOfAVersionStays)
{
    LoggerImage later = Version(23, 5);
    later.data = QByteArray(10, '\x01');
    Archive(QStringLiteral("a.fpg"), {{"1", Version(23, 5).Bytes()}, {"2", Version(24, 0).Bytes()}});
    Archive(QStringLiteral("b.fpg"), {{"1", Version(19, 9).Bytes()}, {"2", later.Bytes()}});
    Read();
    EXPECT_EQ(Versions(), (QStringList{"2.4.0", "2.3.5", "1.9.9"}));
    // The whole entry, header included, of the first 2.3.5.
    const auto image = reader.GetImage(1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image->data()), static_cast<qsizetype>(image->size())),
              Version(23, 5).Bytes());
}

TEST_F(LoggerImages, OnlyWellFormedLoggerEntriesAreListed)
{
    LoggerImage format2 = Version(30, 0);
    format2.format = 2;
    LoggerImage format0 = Version(31, 0);
    format0.format = 0;
    LoggerImage longerTag = Version(32, 0);
    longerTag.afterTag = 'X';
    LoggerImage noDate = Version(33, 0);
    noDate.month = 13;
    Archive(QStringLiteral("a.fpg"), {{"controller", updatestest::ImageEntry{}.Bytes()},
                                      {"f2", format2.Bytes()},
                                      {"f0", format0.Bytes()},
                                      {"tag", longerTag.Bytes()},
                                      {"date", noDate.Bytes()}});
    Read();
    EXPECT_EQ(Versions(), (QStringList{"3.3.0", "3.1.0"}));
    EXPECT_EQ(reader.GetImageDate(0).toString(Qt::ISODate), QStringLiteral("1899-12-30T00:00:00Z"));
}

namespace {

// The process's local time follows a zone with summer time while it lives.
class LocalZone {
public:
    explicit LocalZone(const char* rule) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", rule);
        tzset();
    }
    ~LocalZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool had_;
    QByteArray old_;
};

} // namespace

// An image's date is the moment stamped in it, whatever the local time of the
// PC: the hour a change to summer time skips there is a date like any other.
// A date the calendar cannot hold (year 0, year 10000 and later, month 13,
// hour 24) leaves the image dated 30.12.1899 00:00.
TEST_F(LoggerImages, DatesAreTheStampedMomentsWhateverThePcsTimeZone)
{
    // Central European time: summer time from 02:00 on the last Sunday of
    // March, 28 March 2021, to 03:00 on the last Sunday of October.
    const LocalZone warsaw("CET-1CEST,M3.5.0,M10.5.0/3");
    const char* const none = "1899-12-30T00:00:00Z";
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    const std::vector<Case> cases{
        {2021, 3, 28, 2, 30, 0, "2021-03-28T02:30:00Z"},
        {2021, 10, 31, 2, 30, 0, "2021-10-31T02:30:00Z"},
        {9999, 12, 31, 23, 59, 59, "9999-12-31T23:59:59Z"},
        {10000, 1, 1, 0, 0, 0, none},
        {65535, 12, 31, 12, 0, 0, none},
        {0, 1, 1, 12, 0, 0, none},
        {2021, 3, 28, 24, 0, 0, none},
    };
    for (const Case& c : cases) {
        LoggerImage image = Version(23, 5);
        std::tie(image.year, image.month, image.day, image.hour, image.minute, image.second) =
            std::tie(c.year, c.month, c.day, c.hour, c.minute, c.second);
        Archive(QStringLiteral("a.fpg"), {{"1", image.Bytes()}});
        Read();
        ASSERT_EQ(reader.GetImageCount(), 1u) << c.year;
        EXPECT_EQ(reader.GetImageDate(0).toString(Qt::ISODate).toStdString(), c.expected)
            << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute;
    }
}

// Each case: an archive with a good image, the entry under test and another
// good image. The format byte is tested before the header's length, so only
// an entry of a readable format that ends inside its header (or an entry
// without a format byte) ends its archive.
TEST_F(LoggerImages, AShortEntryEndsItsArchiveOnlyWhenItsHeaderIsCutShort)
{
    LoggerImage headerOnly = Version(40, 0);
    headerOnly.data.clear();
    LoggerImage format2 = Version(40, 0);
    format2.format = 2;
    const struct {
        const char* name;
        QByteArray entry;
        QStringList versions;
        bool archiveKept;
    } cases[] = {
        {"header only", headerOnly.Bytes(), {"4.0.0", "2.1.0", "2.0.1"}, true},
        {"format 2, cut after 35 bytes", format2.Bytes().left(35), {"2.1.0", "2.0.1"}, true},
        {"format 2, cut after 32 bytes", format2.Bytes().left(32), {"2.1.0", "2.0.1"}, true},
        {"format 1, cut after 40 bytes", headerOnly.Bytes().left(40), {"2.0.1"}, false},
        {"format 1, cut after 32 bytes", headerOnly.Bytes().left(32), {"2.0.1"}, false},
        {"cut before the format byte", headerOnly.Bytes().left(31), {"2.0.1"}, false},
        {"cut inside the tag text", headerOnly.Bytes().left(20), {"2.1.0", "2.0.1"}, true},
        {"empty", QByteArray(), {"2.0.1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        const QString path = QDir(caseDir.path()).filePath(QStringLiteral("a.fpg"));
        updatestest::WriteArchive(path, QStringLiteral("secret"),
                                  {{"1", Version(20, 1).Bytes()}, {"2", c.entry}, {"3", Version(21, 0).Bytes()}});
        TCzytnikAktualizacjiRejestratora caseReader(QStringLiteral("secret"));
        ASSERT_TRUE(caseReader.OpenArchive(path));
        caseReader.ProcessAll(nullptr);
        QStringList versions;
        for (std::size_t i = 0; i < caseReader.GetImageCount(); ++i)
            versions << caseReader.GetVersionText(i);
        EXPECT_EQ(versions.join(QLatin1Char(' ')).toStdString(), c.versions.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(caseReader.GetArchiveNames().size(), c.archiveKept ? 1 : 0);
    }
}

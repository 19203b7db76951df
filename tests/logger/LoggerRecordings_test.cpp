/*
 * Exercises the building of a recording list from a folder of .OSC files and its INFO.LOG, plus
 * line parsing, field splitting, deleting one recording and clearing all. The fixture installs
 * TestBrand translations for the event keys, whose values appear in the expected descriptions. It
 * also swaps in an exception reporter that collects reports and restores the previous one on
 * destruction. The helpers write files into a temporary folder, which BuildRecordingList,
 * DeleteRecording and ClearRecordings then read or change.
 */
#include "BrandTestSupport.h"
#include "ExceptionReport.h"
#include "LoggerRecordings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zefo::logger;

namespace {

// Fields are a date after '#', the logged file path, a kind, a value and one more field. The
// marker line has kind 4 and value 120.
const char* const kStartLine = "#05.03.2014 14:00:00;E:/REJESTRATOR/DANE REJESTRACJI/0001 X.OSC;1;0;1";
const char* const kMarkerLine = "#05.03.2014 14:07:09;E:/REJESTRATOR/DANE REJESTRACJI/0001 X.OSC;4;120;1";

class LoggerRecordings : public ::testing::Test {
protected:
    LoggerRecordings()
    {
        auto brand = std::make_unique<TestBrand>();
        brand->AddLanguage({}, {{"563_1", "ignition"}, {"563_4", "marker %s"}, {"563_7", "power"},
                                {"563_START", "start"}, {"563_STOP", "stop"}});
        KontrolerAplikacjiMarki = std::move(brand);
        // Reports are collected instead of shown, so tests can count them. The destructor puts the
        // previous reporter back.
        previousReporter = zefo::SetExceptionReporter([this](const QString& text) { reports << text; });
    }
    ~LoggerRecordings() override
    {
        zefo::SetExceptionReporter(previousReporter);
        KontrolerAplikacjiMarki.reset();
    }

    QString Folder() const { return dir.path(); }
    QString FileIn(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void AddFile(const QString& name) const
    {
        QFile file(FileIn(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    void WriteLog(const QStringList& lines) const
    {
        QFile file(FileIn(QStringLiteral("INFO.LOG")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toLatin1() + "\r\n");
    }
    QString ReadLog() const
    {
        QFile file(FileIn(QStringLiteral("INFO.LOG")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    QStringList reports;
    zefo::ExceptionReporter previousReporter;
};

} // namespace

TEST_F(LoggerRecordings, StartAndMarkerLinesGiveARecordingRowAndAMarkerRow)
{
    // The file on disk ends in ".osc" while the log says ".OSC" under another folder. The match
    // still holds, and the recording takes the disk path.
    AddFile(QStringLiteral("0001 X.osc"));
    WriteLog({QString::fromLatin1(kStartLine), QString::fromLatin1(kMarkerLine)});
    const RecordingList list = BuildRecordingList(Folder());
    ASSERT_EQ(list.recordings.size(), 1u);
    const TRekordRejestratora& recording = *list.recordings[0];
    // The recording's name is the part of the file name before the blank.
    EXPECT_EQ(recording.name, QStringLiteral("0001"));
    EXPECT_EQ(recording.path, FileIn(QStringLiteral("0001 X.osc")));
    // valueText is "120", the value of the marker line.
    EXPECT_EQ(recording.valueText, QStringLiteral("120"));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0]->date, QDateTime(QDate(2014, 3, 5), QTime(14, 0, 0)));
    // Row descriptions join "563_START" or "563_STOP" with the kind's text. Kind 4 fills its %s
    // with the value.
    EXPECT_EQ(list.rows[0]->description, QStringLiteral("start: ignition"));
    EXPECT_EQ(list.rows[1]->kind, kMarkerKind);
    EXPECT_EQ(list.rows[1]->value, 120);
    // line is the 0-based index of the row's line in INFO.LOG.
    EXPECT_EQ(list.rows[1]->line, 1);
    EXPECT_EQ(list.rows[1]->owner, &recording);
    EXPECT_EQ(list.rows[1]->description, QStringLiteral("stop: marker 120")) << "the marker row names its sample";
}

TEST_F(LoggerRecordings, LineFormatDecidesWhetherALineIsUsed)
{
    const struct {
        const char* line;
        bool used;
    } cases[] = {
        {kStartLine, true},
        {"#05.03.2014 14:00:00;E:/A/0001 X.OSC;1;0;1;extra", true},
        {"#05.03.2014 14:00:00;E:/A/0001 X.OSC;1;0;1;", true},
        {"#05.03.2014 14:00:00;E:/A/0001 X.OSC;1;;1", false},
        {"#05.03.2014 14:00:00;E:/A/0001 X.OSC;1;0; ;x", false},
        {"#05.03.2014 14:00:00;E:/A/0001 X.OSC;1;0", false},
        {"05.03.2014 14:00:00;E:/A/0001 X.OSC;1;0;1", false},
        {"#05.0x.2014 14:00:00;E:/A/0001 X.OSC;1;0;1", false},
        {"#05.03.2014 14:00;E:/A/0001 X.OSC;1;0;1", false},
        {"#05.03.2014 14:00:00;E:/A/;1;0;1", false},
        {"#05.03.2014 14:00:00;E:/A/..;1;0;1", false},
        {"#05.03.2014 14:00:00;E:/A/..\\..\\0001 X.OSC;1;0;1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInfoLogLine(QString::fromLatin1(c.line)).has_value(), c.used) << c.line;
}

TEST_F(LoggerRecordings, FieldsThatAreNoNumbersLeaveKindAndValueZero)
{
    const auto record = ParseInfoLogLine(QStringLiteral("#05.03.2014 14:00:00;E:/A/0001 X.OSC;x;7;1"));
    ASSERT_TRUE(record);
    // A non-numeric kind or value gives 0 instead of refusing the line.
    EXPECT_EQ(record->kind, 0);
    EXPECT_EQ(record->value, 0);
    const auto wide = ParseInfoLogLine(QStringLiteral("#05.03.2014 14:00:00;E:/A/0001 X.OSC; 260 ;x;1"));
    ASSERT_TRUE(wide);
    // " 260 " is read with its blanks, and 260 wraps to 4 as a byte.
    EXPECT_EQ(wide->kind, 4);
    EXPECT_EQ(wide->value, 0);
}

TEST_F(LoggerRecordings, SplitKeepsEmptyFieldsButNoneAfterAFinalDelimiter)
{
    // Only the empty field after the final ';' is dropped, and an empty string gives no fields.
    EXPECT_EQ(SplitText(QStringLiteral("a;;b;"), QLatin1Char(';')), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitText(QString(), QLatin1Char(';')), QStringList{});
}

TEST_F(LoggerRecordings, DateOutOfRangeIsReportedAndTheEventKept)
{
    AddFile(QStringLiteral("0001 X.OSC"));
    WriteLog({QStringLiteral("#05.13.2014 14:00:00;E:/A/0001 X.OSC;1;0;1")});
    const RecordingList list = BuildRecordingList(Folder());
    ASSERT_EQ(list.rows.size(), 1u);
    // Month 13 makes the date invalid. The row stays, and one exception is reported.
    EXPECT_FALSE(list.rows[0]->date.isValid());
    EXPECT_EQ(list.rows[0]->line, 0);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(LoggerRecordings, LinesGoToTheFirstRecordingOfTheirName)
{
    AddFile(QStringLiteral("0001 A.OSC"));
    AddFile(QStringLiteral("0001 B.OSC"));
    AddFile(QStringLiteral("NOBLANK.OSC"));
    // "0001 B.OSC" is logged, yet its line goes to "0001 A.OSC", the first recording named 0001.
    // "NOBLANK.OSC" does not take its line, and "0002 C.OSC" has no file, so its line is dropped.
    WriteLog({QStringLiteral("#05.03.2014 14:00:00;E:/A/0001 B.OSC;1;0;1"),
              QStringLiteral("#05.03.2014 14:00:00;E:/A/NOBLANK.OSC;1;0;1"),
              QStringLiteral("#05.03.2014 14:00:00;E:/A/0002 C.OSC;1;0;1")});
    const RecordingList list = BuildRecordingList(Folder());
    ASSERT_EQ(list.recordings.size(), 3u);
    for (const auto& recording : list.recordings) {
        ASSERT_EQ(recording->events.size(), 1u);
        const bool logged = recording->path.endsWith(QStringLiteral("0001 A.OSC"));
        // Recordings without a logged line still hold one event, of kind 0.
        EXPECT_EQ(recording->events[0].kind, logged ? 1 : 0) << recording->path.toStdString();
    }
}

TEST_F(LoggerRecordings, FirstAndLastEventsDescribeStartAndStop)
{
    AddFile(QStringLiteral("0002 Y.OSC"));
    AddFile(QStringLiteral("0003 Z.OSC"));
    WriteLog({QStringLiteral("#06.03.2014 10:00:00;E:/A/0002 Y.OSC;1;5;1"),
              QStringLiteral("#06.03.2014 11:00:00;E:/A/0002 Y.OSC;7;33;1")});
    const RecordingList list = BuildRecordingList(Folder());
    ASSERT_EQ(list.recordings.size(), 2u);
    // Without log lines the file's date stands in: it is today, after 2014.
    const TRekordRejestratora& logged = *list.recordings[0];
    const TRekordRejestratora& plain = *list.recordings[1];
    EXPECT_EQ(logged.events[0].description, QStringLiteral("start: ignition"));
    EXPECT_EQ(logged.events[1].description, QStringLiteral("stop: power"));
    // valueText comes from the last event, value 33 here.
    EXPECT_EQ(logged.valueText, QStringLiteral("33"));
    EXPECT_EQ(plain.events[0].description, QStringLiteral("start"));
    EXPECT_TRUE(plain.valueText.isEmpty());
    EXPECT_TRUE(plain.events[0].date.isValid());
    EXPECT_EQ(list.rows.size(), 2u);
}

TEST_F(LoggerRecordings, DeleteRemovesExactlyTheRecordingsOwnLines)
{
    AddFile(QStringLiteral("0001 A.OSC"));
    AddFile(QStringLiteral("00011 B.OSC"));
    // The comment line mentioning 0001 and the "00011" line must survive. The lower-case "0001
    // a.osc" line is removed along with the file.
    WriteLog({QStringLiteral("comment 0001"), QStringLiteral("#05.03.2014 14:00:00;E:/A/0001 a.osc;1;0;1"),
              QStringLiteral("#05.03.2014 14:00:00;E:/A/00011 B.OSC;1;0;1")});
    const RecordingList list = BuildRecordingList(Folder());
    const auto target = std::find_if(list.recordings.begin(), list.recordings.end(),
                                     [](const auto& r) { return r->name == QStringLiteral("0001"); });
    ASSERT_NE(target, list.recordings.end());
    ASSERT_TRUE(DeleteRecording(Folder(), **target));
    EXPECT_EQ(ReadLog(), QStringLiteral("comment 0001\r\n#05.03.2014 14:00:00;E:/A/00011 B.OSC;1;0;1\r\n"));
    EXPECT_FALSE(QFile::exists(FileIn(QStringLiteral("0001 A.OSC"))));
    EXPECT_TRUE(QFile::exists(FileIn(QStringLiteral("00011 B.OSC"))));
}

TEST_F(LoggerRecordings, ClearRemovesTheLogAndEveryRecording)
{
    AddFile(QStringLiteral("0001 A.OSC"));
    AddFile(QStringLiteral("notes.txt"));
    WriteLog({QString::fromLatin1(kStartLine)});
    ClearRecordings(Folder());
    // Only INFO.LOG and the .OSC recordings go, so notes.txt is left.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
    EXPECT_TRUE(BuildRecordingList(Folder()).recordings.empty());
}

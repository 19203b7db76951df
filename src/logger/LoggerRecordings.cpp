/*
 * Builds the logger's list of recordings from the recording files of a data folder and the record
 * lines of its INFO.LOG, and deletes recordings. BuildRecordingList makes one TRekordRejestratora
 * per file, and AddLogEvents attaches each parsed log line to the recording whose name matches the
 * line's file name. CompleteRecording then fills in descriptions, adding a file-date event when a
 * recording has none. The list is stable-sorted by first event date before its rows are gathered.
 * Rows point into the events vectors, so they must be rebuilt whenever a recording's events
 * change. DeleteRecording rewrites the log without the recording's own lines before removing its
 * file.
 */
#include "LoggerRecordings.h"

#include "AtomicFile.h"
#include "DateTimeText.h"
#include "ExceptionReport.h"
#include "KontrolerAplikacjiMarki.h"
#include "LoggerDetection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zefo::logger {

namespace {

const QString kInfoLog = QStringLiteral("INFO.LOG");
constexpr int kRecordFields = 5;
constexpr std::uint8_t kLastKindWithText = 11;

// Text that is empty or not a number after trimming gives nullopt; QString::toInt accepts a sign,
// so " -3" gives -3.
std::optional<int> Number(const QString& text)
{
    bool ok = false;
    const int value = TrimControl(text).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// lastIndexOf gives -1 when there is no '/', so mid(0) returns the whole path; a trailing '/'
// gives an empty name, which ParseInfoLogLine rejects.
QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Reads the whole file as Latin-1, turns CRLF into LF and drops the one empty element that split
// leaves after a final newline. It throws when the file cannot be opened; BuildRecordingList and
// DeleteRecording catch this.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// The file of `fileName` among `files`, matched case-folded; empty when none.
QString FindFile(const QStringList& files, const QString& fileName)
{
    // The first match wins, so of two files differing only in case, the earlier one in `files` is
    // returned.
    for (const QString& file : files)
        if (QFileInfo(file).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return file;
    return {};
}

void AddLogEvents(std::vector<std::shared_ptr<TRekordRejestratora>>& recordings, const QStringList& files,
                  const QStringList& lines)
{
    // `index` is zero-based and is stored as the event's line; the report below adds one to show a
    // one-based line.
    for (int index = 0; index < lines.size(); ++index) {
        const std::optional<InfoLogRecord> record = ParseInfoLogLine(lines[index]);
        if (!record)
            continue;
        // A line whose date fields are numbers but give no valid date is reported, yet it is still
        // used, with an invalid event date.
        if (!record->dateValid)
            ReportException(QStringLiteral("INFO.LOG line %1: the date and time make no date").arg(index + 1));
        // Lines naming a file that is not among the recording files are dropped, so leftover
        // entries in the log add no events.
        if (FindFile(files, record->fileName).isEmpty())
            continue;
        // Events group by the upper-cased name before the first blank, not by the whole file name:
        // a log name "rec 01" gives key "REC". It joins the first recording in the list whose name
        // is also "REC". Names without a blank give an empty key and are skipped.
        const QString key = RecordingName(record->fileName);
        if (key.isEmpty())
            continue;
        const auto owner = std::find_if(recordings.begin(), recordings.end(),
                                        [&](const auto& recording) { return recording->name == key; });
        if (owner == recordings.end())
            continue;
        // The event keeps a raw pointer to its owner; the shared_ptr keeps the recording at one
        // address while the vector grows or is sorted.
        TZdarzenieRekordu event(owner->get());
        event.date = record->date;
        event.kind = record->kind;
        event.line = index;
        event.value = record->value;
        event.dateText = zefo::DateTimeText(record->date);
        (*owner)->events.push_back(event);
    }
}

} // namespace

// Unlike QString::split, a trailing delimiter adds no empty last part. "a;b;" gives [a, b], "a;;b"
// gives [a, , b], and empty text gives no parts.
QStringList SplitText(const QString& text, QChar delimiter)
{
    QStringList parts;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype next = text.indexOf(delimiter, position);
        if (next < 0) {
            parts << text.mid(position);
            break;
        }
        parts << text.mid(position, next - position);
        position = next + 1;
    }
    return parts;
}

QString TrimControl(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // All-blank text ends with first == last, and the result is empty.
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

std::optional<InfoLogRecord> ParseInfoLogLine(const QString& line)
{
    if (!line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QStringList fields = SplitText(line, QLatin1Char(';'));
    if (fields.size() < kRecordFields)
        return std::nullopt;
    // An empty field anywhere rejects the whole line, including fields that are never read.
    if (std::any_of(fields.begin(), fields.end(), [](const QString& field) { return TrimControl(field).isEmpty(); }))
        return std::nullopt;

    // The stamp is read by fixed offsets of "DD.MM.YYYY hh:mm:ss": day at 0, month at 3, year at
    // 6, hour at 11, minute at 14, second at 17. The separators are not checked, only that each
    // slice is a number; a slice past the end is empty and fails.
    const QString stamp = TrimControl(fields[0].mid(1));
    const auto day = Number(stamp.mid(0, 2));
    const auto month = Number(stamp.mid(3, 2));
    const auto year = Number(stamp.mid(6, 4));
    const auto hour = Number(stamp.mid(11, 2));
    const auto minute = Number(stamp.mid(14, 2));
    const auto second = Number(stamp.mid(17, 2));
    if (!day || !month || !year || !hour || !minute || !second)
        return std::nullopt;

    InfoLogRecord record;
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second);
    // Numbers out of range, such as month 13 or hour 25, still yield a record, with dateValid
    // false and a null date, so the caller can report the line.
    record.dateValid = date.isValid() && time.isValid();
    if (record.dateValid)
        record.date = QDateTime(date, time);

    // The logger's own drive letter and folders mean nothing here: only the
    // file name is used, and never one that could leave the data folder.
    record.fileName = FileNameOf(TrimControl(fields[1]));
    if (record.fileName.isEmpty() || record.fileName.contains(QStringLiteral("..")) || record.fileName.contains(QLatin1Char('\\')))
        return std::nullopt;

    // A non-numeric kind leaves kind 0 and value 0. Only the low 8 bits of the kind are kept, so
    // 260 becomes 4, the marker kind. A non-numeric value becomes 0.
    if (const auto kind = Number(fields[2])) {
        record.kind = static_cast<std::uint8_t>(*kind & 0xFF);
        record.value = Number(fields[3]).value_or(0);
    }
    return record;
}

QString RecordingName(const QString& fileName)
{
    // A blank at the very end does not count.
    const qsizetype blank = fileName.indexOf(QLatin1Char(' '));
    // A name with no blank, or whose first blank is its last character, gives no recording name:
    // "AB " gives empty and "ab 1" gives "AB". A leading blank also gives empty.
    if (blank < 0 || blank == fileName.size() - 1)
        return {};
    return fileName.left(blank).toUpper();
}

QString GetEventKindText(const TZdarzenieRekordu& event)
{
    // Only kinds 1 to 11 have a text; kind 0 and any higher kind give an empty string.
    if (event.kind < 1 || event.kind > kLastKindWithText)
        return {};
    return _LANG(QStringLiteral("563_%1").arg(event.kind));
}

namespace {

// The kind text, for a marker with the sample number in place of its first "%s".
QString EventText(const TZdarzenieRekordu& event)
{
    QString text = GetEventKindText(event);
    const qsizetype placeholder = text.indexOf(QStringLiteral("%s"));
    if (event.kind == kMarkerKind && placeholder >= 0)
        text.replace(placeholder, 2, QString::number(event.value));
    return text;
}

} // namespace

// A recording without log events gets one event of kind 0, dated by the file's modification time,
// or left undated when that is unavailable. From that point front() always exists.
void CompleteRecording(TRekordRejestratora& recording)
{
    if (recording.events.empty()) {
        TZdarzenieRekordu event(&recording);
        const QDateTime modified = QFileInfo(recording.path).lastModified();
        if (modified.isValid()) {
            event.date = modified;
            event.dateText = zefo::DateTimeText(modified);
        }
        recording.events.push_back(event);
    }
    for (TZdarzenieRekordu& event : recording.events)
        event.description = EventText(event);
    TZdarzenieRekordu& first = recording.events.front();
    first.isFirst = 1;
    const QString start = _LANG(QStringLiteral("563_START"));
    // Kind 0 is only the file-date event; for a logged first event, valueText takes the value of
    // the recording's last event.
    if (first.kind == 0) {
        first.description = start;
    } else {
        first.description = first.kind == kMarkerKind ? start : start + QStringLiteral(": ") + GetEventKindText(first);
        recording.valueText = QString::number(recording.events.back().value);
    }
    // A single event keeps its start label; only a distinct last event is relabelled as the stop
    // with its own text.
    if (recording.events.size() >= 2) {
        TZdarzenieRekordu& last = recording.events.back();
        last.description = _LANG(QStringLiteral("563_STOP")) + QStringLiteral(": ") + EventText(last);
    }
}

bool CompareRecordings(const TRekordRejestratora& a, const TRekordRejestratora& b)
{
    // An empty side compares as not less either way round, so such a recording counts as equal to
    // every other.
    if (a.events.empty() || b.events.empty())
        return false;
    // An event without a date counts as the oldest.
    const auto key = [](const QDateTime& date) { return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(); };
    return key(a.events.front().date) < key(b.events.front().date);
}

RecordingList BuildRecordingList(const QString& dataFolder)
{
    RecordingList list;
    // An empty folder gives an empty list without touching the disk.
    if (dataFolder.isEmpty())
        return list;
    const QStringList files = TLoggerDetection::RecordingFiles(dataFolder);
    // A log that cannot be read discards every recording, not just its events; the loops below
    // then see an empty list.
    try {
        for (const QString& file : files) {
            auto recording = std::make_shared<TRekordRejestratora>();
            recording->path = file;
            recording->name = RecordingName(QFileInfo(file).fileName());
            list.recordings.push_back(std::move(recording));
        }
        const QString log = QDir(dataFolder).filePath(kInfoLog);
        if (QFileInfo(log).isFile())
            AddLogEvents(list.recordings, files, ReadLines(log));
    } catch (const std::exception&) {
        list.recordings.clear();
    }
    for (const auto& recording : list.recordings)
        CompleteRecording(*recording);
    // stable_sort keeps the file order among recordings with equal keys, such as two whose first
    // events have no date.
    std::stable_sort(list.recordings.begin(), list.recordings.end(),
                     [](const auto& a, const auto& b) { return CompareRecordings(*a, *b); });
    // Rows point into each recording's events vector. The sort moves only shared_ptrs, so these
    // addresses hold, but they must be gathered again if events change.
    for (const auto& recording : list.recordings) {
        list.rows.push_back(&recording->events.front());
        for (std::size_t i = 1; i < recording->events.size(); ++i)
            if (recording->events[i].kind == kMarkerKind)
                list.rows.push_back(&recording->events[i]);
    }
    return list;
}

bool DeleteRecording(const QString& dataFolder, const TRekordRejestratora& recording)
{
    const QString log = QDir(dataFolder).filePath(kInfoLog);
    if (QFileInfo(log).isFile()) {
        // Lines are matched by the whole file name, case-folded, unlike AddLogEvents, which groups
        // by recording name. Another file with the same prefix keeps its lines.
        const QString fileName = QFileInfo(recording.path).fileName();
        QByteArray kept;
        try {
            for (const QString& line : ReadLines(log)) {
                const std::optional<InfoLogRecord> record = ParseInfoLogLine(line);
                if (record && record->fileName.compare(fileName, Qt::CaseInsensitive) == 0)
                    continue;
                // Lines that fail to parse and records of other files are kept as they were, each
                // rewritten with a CRLF ending.
                kept += line.toLatin1() + "\r\n";
            }
            // The log is written only after every line was read and filtered. An exception from
            // reading or writing returns false before the recording file is removed.
            WriteFileAtomically(log, std::span(reinterpret_cast<const std::uint8_t*>(kept.constData()), static_cast<std::size_t>(kept.size())));
        } catch (const std::exception& error) {
            ReportException(error);
            return false;
        }
    }
    QFile::remove(recording.path);
    return true;
}

void ClearRecordings(const QString& dataFolder)
{
    // An empty folder is ignored, since QDir("") would point these removes at the current
    // directory.
    if (dataFolder.isEmpty())
        return;
    QFile::remove(QDir(dataFolder).filePath(kInfoLog));
    for (const QString& file : TLoggerDetection::RecordingFiles(dataFolder))
        QFile::remove(file);
}

} // namespace zefo::logger

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct TRekordRejestratora;

// One event of a recording: a line of INFO.LOG, or the file's date when the
// log has none for it.
struct TZdarzenieRekordu {
    explicit TZdarzenieRekordu(const TRekordRejestratora* owner) : owner(owner) {}

    const TRekordRejestratora* owner;
    // Invalid when the log's date or time cannot be encoded.
    QDateTime date;
    std::uint8_t kind = 0;
    std::int32_t line = 0;
    // For a marker (kind 4) the sample number inside the recording.
    std::int32_t value = 0;
    std::uint8_t isFirst = 0;
    QString dateText;
    QString description;
};

// One recording file of the logger with its events in log order.
struct TRekordRejestratora {
    // The file name up to its first blank, upper case; empty without a blank.
    QString name;
    // The file as it lies on the drive.
    QString path;
    QString valueText;
    std::vector<TZdarzenieRekordu> events;
};

namespace zefo::logger {

inline constexpr std::uint8_t kMarkerKind = 4;

// One record line of INFO.LOG:
// "#DD.MM.YYYY hh:mm:ss;<path as the logger wrote it>;<kind>;<value>;<flag>".
struct InfoLogRecord {
    QDateTime date;
    // False when the numbers of the date read but make no date.
    bool dateValid = true;
    // The file name of the path: the text after its last "/".
    QString fileName;
    std::uint8_t kind = 0;
    std::int32_t value = 0;
};

QStringList SplitText(const QString& text, QChar delimiter);
// Removes the characters with codes 0 to 32 at both ends.
QString TrimControl(const QString& text);
// Null for a line that is no usable record: no "#", fewer than five fields,
// an empty field, a date that is not numbers, or a file name that is empty or
// holds "..".
std::optional<InfoLogRecord> ParseInfoLogLine(const QString& line);
// The part of a file name before its first blank, upper case.
QString RecordingName(const QString& fileName);
QString GetEventKindText(const TZdarzenieRekordu& event);

struct RecordingList {
    std::vector<std::shared_ptr<TRekordRejestratora>> recordings;
    // A recording's first event, then each later marker; valid while
    // `recordings` lives unchanged.
    std::vector<const TZdarzenieRekordu*> rows;
};

// The "*.osc" files of `dataFolder` with the events of its INFO.LOG, oldest
// recording first. Log lines name a file by its name alone, which is looked
// up inside `dataFolder` whatever its letter case.
RecordingList BuildRecordingList(const QString& dataFolder);
void CompleteRecording(TRekordRejestratora& recording);
bool CompareRecordings(const TRekordRejestratora& a, const TRekordRejestratora& b);

// Deletes the recording's file and exactly its own lines of INFO.LOG. False,
// with nothing changed, when the log exists but cannot be read or written.
bool DeleteRecording(const QString& dataFolder, const TRekordRejestratora& recording);
// Deletes INFO.LOG and every recording file.
void ClearRecordings(const QString& dataFolder);

} // namespace zefo::logger

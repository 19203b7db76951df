// The data logger's INFO.LOG on arbitrary bytes, read beside two recording
// files: every line the reader takes names a plain file name, and every row
// of the list points into a recording of the list.

#include "ExceptionReport.h"
#include "FuzzDefinition.h"
#include "LoggerRecordings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The application object exists before any input, as RequireApplication demands of code that
    // builds timers.
    fuzz::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder and its two recordings are made once and shared by every input; only INFO.LOG is
    // rewritten for each one.
    static QTemporaryDir dir;
    static const bool prepared = [] {
        // Reports go to a lambda that discards the message.
        zefo::SetExceptionReporter([](const QString&) {});
        // The two names differ in the case of their extension; the list must still hold both.
        for (const char* name : {"0001 X.OSC", "0002 Y.osc"}) {
            QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        return true;
    }();
    (void)prepared;

    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Each line is parsed on its own first. Any record it yields must name a file with no '/' and
    // no "..".
    for (const QByteArray& line : content.split('\n')) {
        const auto record = zefo::logger::ParseInfoLogLine(QString::fromLatin1(line));
        if (record)
            fuzz::Check(!record->fileName.isEmpty() && !record->fileName.contains(QLatin1Char('/'))
                        && !record->fileName.contains(QStringLiteral("..")));
    }
    {
        QFile log(QDir(dir.path()).filePath(QStringLiteral("INFO.LOG")));
        // If the log cannot be written, the input is skipped.
        if (!log.open(QIODevice::WriteOnly))
            return 0;
        log.write(content);
    }
    const zefo::logger::RecordingList list = zefo::logger::BuildRecordingList(dir.path());
    // Whatever INFO.LOG holds, the list has exactly the two files on disk, and every row's owner
    // is one of them.
    fuzz::Check(list.recordings.size() == 2);
    for (const TZdarzenieRekordu* row : list.rows)
        fuzz::Check(std::any_of(list.recordings.begin(), list.recordings.end(),
                                [row](const auto& recording) { return row->owner == recording.get(); }));
    return 0;
}

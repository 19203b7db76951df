/*
 * Writes a buffer through QSaveFile, turning each failed step into an exception.
 */
#include "AtomicFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace zefo {

void WriteFileAtomically(const QString& path, std::span<const std::uint8_t> data)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& what) {
        // Cancelling first makes the commit a no-op that drops the temporary file, so the target
        // stays as it was; the throw then leaves the function.
        file.cancelWriting();
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2 (%3)").arg(path, what, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("open failed"));
    const auto size = static_cast<qint64>(data.size());
    // Empty data skips the write, and the commit then replaces the target with an empty file.
    if (size > 0 && file.write(reinterpret_cast<const char*>(data.data()), size) != size)
        fail(QStringLiteral("write failed"));
    if (!file.commit())
        fail(QStringLiteral("commit failed"));
}

} // namespace zefo

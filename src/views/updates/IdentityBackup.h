#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zefo::updates {

// Which controller a firmware update started on, and when: the file
// "controllerIdBackup.ust" in the settings folder, laid out as
//   0  8 bytes  the moment, local time, as days since 30 December 1899 with
//               the time of day as the fraction (little-endian IEEE double)
//   8  4 bytes  N, little-endian: the length of the serial number
//   12 N bytes  the serial number's characters
struct IdentityBackup {
    QDateTime moment;
    QByteArray serialNumber;

    // Whether the backup was made on the controller whose serial number is
    // `serialText` (every byte as two hexadecimal digits). Backups of earlier
    // builds hold the serial's raw bytes up to its first zero byte; such a
    // backup names a controller only when it holds all of them, as a prefix
    // cut at a zero byte fits any controller that shares it.
    bool Names(const QByteArray& serialText) const;

    // Through a temporary file renamed over the old one; throws
    // std::runtime_error when the file cannot be written.
    void Write(const QString& path) const;
    // Nullopt when the file is missing or shorter than its fields say.
    static std::optional<IdentityBackup> Read(const QString& path);
};

// A local date and time as a day count since 30 December 1899, and back.
double ToDayCount(const QDateTime& moment);
QDateTime FromDayCount(double days);

} // namespace zefo::updates

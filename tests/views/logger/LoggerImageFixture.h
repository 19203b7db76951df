/*
 * Builds the bytes of a data-logger image entry: a lead byte, a tag padded to 30 bytes, ten
 * one-byte header fields, then the payload. Version makes an entry with a chosen version byte and
 * build, leaving every other field at its default.
 */
#pragma once

#include "FpgFixtures.h"

#include <QByteArray>

namespace loggertest {

// A data-logger image entry as the archives carry it.
struct LoggerImage {
    int versionByte = 23;
    int build = 5;
    int format = 1;
    int day = 5, month = 3, year = 2014, hour = 14, minute = 7, second = 9;
    QByteArray data = QByteArray(100, '\x5A');
    char afterTag = 0;

    QByteArray Bytes() const
    {
        QByteArray bytes(1, '\x1A');
        const QByteArray tag("QMRejestratorFirmwareObraz");
        bytes.append(tag);
        bytes.append(afterTag);
        // The tag is 26 characters, so 30 - 26 - 1 = 3 filler bytes bring the tag, afterTag and
        // filler to exactly 30.
        bytes.append(QByteArray(30 - tag.size() - 1, '\x33'));
        // The year goes high byte first: 2014 is 0x07DE, written as 7 then 222.
        for (const int value : {format, versionByte, build, day, month, year >> 8, year & 0xFF, hour, minute, second})
            bytes.append(static_cast<char>(value));
        return bytes + data;
    }
};

inline LoggerImage Version(int versionByte, int build)
{
    LoggerImage image;
    image.versionByte = versionByte;
    image.build = build;
    return image;
}

} // namespace loggertest

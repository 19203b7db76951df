#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <zip.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace updatestest {

// A controller firmware image entry, laid out byte by byte:
//   0 tag length (21), 1..30 "QMWtryskFirmwareObraz" filled with zeros,
//   31 reserved, 32 major, 33 minor, 34 day, 35 month, 36..37 year (high
//   byte first), 38 hour, 39 minute, 40 second, 41 model, 42 type,
//   43 board, 44 reserved, 45..48 length (little-endian), then the image.
struct ImageEntry {
    int major = 10;
    int minor = 3;
    int year = 2014;
    int month = 3;
    int day = 1;
    int hour = 12;
    int minute = 30;
    int second = 15;
    int model = 5;
    int type = 2;
    int board = 1;
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(272, 0x5A);
    // Written as the length field instead of the image's size.
    std::int64_t declaredLength = -1;

    inline QByteArray Bytes() const;
};

using Entries = std::vector<std::pair<QString, QByteArray>>;


inline QByteArray ImageEntry::Bytes() const
{
    QByteArray bytes;
    const auto put = [&bytes](int value) { bytes.append(static_cast<char>(value & 0xFF)); };
    const QByteArray tag("QMWtryskFirmwareObraz");
    put(static_cast<int>(tag.size()));
    bytes.append(tag);
    bytes.append(QByteArray(30 - tag.size(), '\0'));
    put(0xEE); // reserved
    put(major);
    put(minor);
    put(day);
    put(month);
    put(year >> 8);
    put(year);
    put(hour);
    put(minute);
    put(second);
    put(model);
    put(type);
    put(board);
    put(0xEE); // reserved
    const auto length = static_cast<std::uint32_t>(declaredLength >= 0 ? declaredLength : std::int64_t(image.size()));
    for (int shift = 0; shift < 32; shift += 8)
        put(static_cast<int>(length >> shift));
    bytes.append(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    return bytes;
}

// A data-logger image entry (another tag).
inline QByteArray LoggerEntry()
{
    QByteArray bytes;
    const QByteArray tag("QMRejestratorFirmwareObraz");
    bytes.append(static_cast<char>(tag.size()));
    bytes.append(tag);
    bytes.append(QByteArray(60, '\x11'));
    return bytes;
}

// Writes a zip archive whose entries are AES-256 encrypted with `password`
// (stored in the clear when it is empty); fails the test on any error.
inline void WriteArchive(const QString& path, const QString& password, const Entries& entries)
{
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "zip_open " << error;
    const QByteArray secret = password.toUtf8();
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (!secret.isEmpty()) {
            ASSERT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, secret.constData()), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

} // namespace updatestest

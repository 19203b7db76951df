/*
 * Reads and writes the identity backup file in the layout given in IdentityBackup.h. Write packs
 * the moment as a day count, then the serial's length and bytes, and hands the result to
 * WriteFileAtomically; Read checks the header and the length before unpacking. ToDayCount and
 * FromDayCount convert between QDateTime and that day count.
 */
#include "IdentityBackup.h"

#include "AtomicFile.h"

#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <bit>
#include <span>

namespace zefo::updates {

namespace {

constexpr double kMsPerDay = 86400000.0;
// The 8-byte day count plus the 4-byte length.
constexpr std::size_t kHeader = 12;

QDate DayZero() { return QDate(1899, 12, 30); }

template <typename T>
void AppendLittleEndian(QByteArray& bytes, T value)
{
    // Bytes are appended in native order, so the build fails on a big-endian target instead of
    // writing the wrong byte order.
    static_assert(std::endian::native == std::endian::little, "the file is little-endian");
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

double ToDayCount(const QDateTime& moment)
{
    const qint64 days = DayZero().daysTo(moment.date());
    // 31 December 1899 at 06:00 gives 1 + 21600000 / 86400000 = 1.25.
    return static_cast<double>(days) + moment.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime FromDayCount(double days)
{
    // Uses floor, so the fraction stays positive for negative counts: -0.25 becomes day -1 plus
    // 0.75 of a day, 18:00 on 29 December 1899.
    const double whole = std::floor(days);
    const auto ms = static_cast<int>(std::lround((days - whole) * kMsPerDay));
    return QDateTime(DayZero().addDays(static_cast<qint64>(whole)), QTime(0, 0).addMSecs(ms));
}

void IdentityBackup::Write(const QString& path) const
{
    QByteArray bytes;
    AppendLittleEndian(bytes, ToDayCount(moment));
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(serialNumber.size()));
    bytes.append(serialNumber);
    WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())));
}

bool IdentityBackup::Names(const QByteArray& serialText) const
{
    return serialNumber == serialText || serialNumber == QByteArray::fromHex(serialText);
}

std::optional<IdentityBackup> IdentityBackup::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (static_cast<std::size_t>(bytes.size()) < kHeader)
        return std::nullopt;
    double days = 0;
    std::uint32_t length = 0;
    std::memcpy(&days, bytes.constData(), sizeof days);
    std::memcpy(&length, bytes.constData() + sizeof days, sizeof length);
    // The subtraction cannot wrap because the size was checked against kHeader above; a length
    // running past the file's end, or a NaN or infinite day count, rejects the file.
    if (static_cast<std::size_t>(bytes.size()) - kHeader < length || !std::isfinite(days))
        return std::nullopt;
    return IdentityBackup{FromDayCount(days), bytes.mid(kHeader, length)};
}

} // namespace zefo::updates

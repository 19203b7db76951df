/*
 * Turns image stamp fields into a date-time, or nullopt when they form no valid date or time.
 */
#include "ImageDate.h"

namespace zefo::updates {

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

} // namespace

std::optional<QDateTime> ImageDate(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (year < kFirstYear || year > kLastYear || !date.isValid() || !time.isValid())
        return std::nullopt;
    // In UTC, so no local time-zone rule can shift or reject the time.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime NoImageDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC); }

} // namespace zefo::updates

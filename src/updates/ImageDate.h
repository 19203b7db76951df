#pragma once

#include <QDateTime>

#include <optional>

namespace zefo::updates {

// The moment a firmware image was stamped with: a calendar date of the years
// 1 to 9999 and a time of day, taken as they stand, with no time zone, so the
// hours a change to or from summer time skips or repeats on this PC are dates
// like any other. Nullopt when the fields form no such date or time.
std::optional<QDateTime> ImageDate(int year, int month, int day, int hour, int minute, int second);

// The date of an image whose stamp is no date: 30 December 1899, 00:00.
QDateTime NoImageDate();

} // namespace zefo::updates

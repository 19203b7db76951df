/*
 * Formats dates and moments for display in the current locale.
 */
#include "DateTimeText.h"

#include <QLocale>

namespace zefo {

QString DateText(const QDate& day)
{
    if (!day.isValid())
        return {};
    return QLocale().toString(day, QLocale::ShortFormat);
}

QString DateTimeText(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    // Only the date follows the locale; the time is always 24-hour with seconds.
    return DateText(moment.date()) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace zefo

#include "DateTimeText.h"

#include <QLocale>

namespace zefo {

QString DateTimeText(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    return QLocale().toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace zefo

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zefo {

// A day as the program shows it: the current locale's short date
// ("14/03/2008" in English); empty for an invalid day.
QString DateText(const QDate& day);

// A moment as the program shows it: the current locale's short date, a blank
// and the time with its seconds ("04/03/2023 09:26:53" in English); empty for
// an invalid moment.
QString DateTimeText(const QDateTime& moment);

} // namespace zefo

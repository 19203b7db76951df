#pragma once

class QCustomPlot;
class QLocale;

namespace zefo::maps {

// A plot keeps the locale it was made with (it sets one of its own), so its
// host hands it the language's number format at a language change: the axis
// numbers are written again with the new separator.
void GiveLocale(QCustomPlot& plot, const QLocale& locale);

} // namespace zefo::maps

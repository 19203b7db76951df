/*
 * Gives a plot a new locale and queues a replot so that the axis numbers are redrawn.
 */
#include "PlotLocale.h"

#include <QLocale>
#include <qcustomplot.h>

namespace zefo::maps {

void GiveLocale(QCustomPlot& plot, const QLocale& locale)
{
    plot.setLocale(locale);
    plot.replot(QCustomPlot::rpQueuedReplot);
}

} // namespace zefo::maps

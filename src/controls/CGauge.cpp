#include "CGauge.h"

TCGauge::TCGauge(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setAlignment(Qt::AlignCenter);
    // A style sheet that colours the bar draws the text itself: the border
    // keeps the frame, the alignment above keeps the text centred.
    setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #a0a0a0; border-radius: 2px; background: white; }"
                                 "QProgressBar::chunk { background: #00C000; }"));
}

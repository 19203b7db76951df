#pragma once

// The fitter's hand on the oscilloscope: its chart clicked, and its buttons,
// which a click on the chart brings up, clicked, through the window.

#include "FrameOscyloskop.h"
#include "InputEvents.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"

#include <gtest/gtest.h>

namespace osctest {

inline void ClickChart(TFrameOscyloskop& frame)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    testinput::Click(*frame.ChartOscyloskop);
}

inline void Press(TFrameOscyloskop& frame, TQMZefoBitBtn* button)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    if (button->isHidden())
        ClickChart(frame);
    ASSERT_FALSE(button->isHidden()) << button->objectName().toStdString();
    testinput::Click(*button);
}

} // namespace osctest

#pragma once

#include "3DViewChanger.h"
#include "Clock.h"
#include "FrameWykresMap.h"
#include "GuiWykresMap.h"
#include "MapChart.h"

#include <gtest/gtest.h>

#include <memory>

namespace maptest {

// The map chart frame bound to its chart, 3D allowed, on a stepped clock.
class MapFrame : public ::testing::Test {
protected:
    MapFrame()
    {
        zefo::SetClock(clock);
        frame.resize(800, 480);
        gui().seriesBound = true;
        gui().BindChart();
        view().Enable3D();
    }
    ~MapFrame() override
    {
        GuiWykresMap.reset();
        zefo::ResetClock();
    }

    TGuiWykresMap& gui() { return *GuiWykresMap; }
    T3DViewChanger& view() { return *gui().viewChanger; }
    TMapChart& chart() { return *gui().ChartMap; }
    // One 40 ms timer step, as the owner's refresh polls it.
    void Step()
    {
        clock->Advance(41);
        view().Poll();
    }

    std::shared_ptr<zefo::ManualClock> clock = std::make_shared<zefo::ManualClock>(1000);
    TFrameWykresMap frame;
};

} // namespace maptest

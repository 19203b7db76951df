#pragma once

#include "3DViewChanger.h"
#include "Clock.h"
#include "FakeController.h"
#include "FrameWykresMap.h"
#include "GuiWykresMap.h"
#include "MapChart.h"

#include <gtest/gtest.h>

#include <memory>

namespace maptest {

// The map chart frame on a stepped clock, not attached yet.
class UnboundMapFrame : public ::testing::Test {
protected:
    UnboundMapFrame()
    {
        zefo::SetClock(clock);
        frame.resize(800, 480);
        frame.show(); // lays the chart out at its size
    }
    ~UnboundMapFrame() override
    {
        // The shown frame is the active window: its key catcher loses the
        // focus as it hides, and tells the chart's logic, which must still be there.
        frame.hide();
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

// The map chart frame bound to its chart as at the first attach, 3D allowed,
// with an engine that is not turbocharged.
class MapFrame : public UnboundMapFrame {
protected:
    MapFrame()
    {
        gui().parTurbo = &turbo;
        gui().seriesBound = true;
        gui().BindChart();
        view().Enable3D();
    }

    FakeScalarParam turbo{0.0};
};

} // namespace maptest

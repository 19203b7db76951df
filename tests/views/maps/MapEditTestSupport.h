#pragma once

#include "Clock.h"
#include "PortlessGen2TestSupport.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace maptest {

// A generation-2 definition without a port on a clock the test steps.
class PortlessControllerTest : public ::testing::Test {
protected:
    PortlessControllerTest()
    {
        zefo::SetClock(clock_);
        zefo_.GetQueue().LockAsSuccess(); // writes only build their frames
    }
    ~PortlessControllerTest() override { zefo::ResetClock(); }

    TVirtualZefoScalarParam& Scalar(unsigned number) { return zefo_.Scalar(number); }
    // The controller reports raw bytes of a parameter, as a reply decodes them.
    void Report(unsigned number, const std::vector<std::uint8_t>& raw)
    {
        auto& param = Scalar(number);
        for (std::size_t i = 0; i < raw.size(); ++i)
            param.SetRawByte(static_cast<unsigned>(i), raw[i]);
        param.DecodeRawData();
    }
    // A new cycle begins: what was written in the last one is reported now
    // (the echo), what was reported in it is no longer.
    void NewCycle(const std::vector<unsigned>& numbers)
    {
        for (unsigned number : numbers)
            Scalar(number).LatchChangeFlags();
    }
    void Step(std::uint32_t ms) { clock_->Advance(ms); }

    std::shared_ptr<zefo::ManualClock> clock_ = std::make_shared<zefo::ManualClock>(50000);
    gentest::PortlessGen2 zefo_;
};

} // namespace maptest

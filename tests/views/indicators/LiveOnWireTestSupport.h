#pragma once

#include "DefinitionOnWireTestSupport.h"

#include <gtest/gtest.h>

// A definition on the line to its simulated controller, with one live-data
// exchange run to its end as the program's ticks would run it.
template <typename Z, typename C>
class LiveOnWire : public gentest::OnWire<Z, C> {
protected:
    void Report()
    {
        gentest::EventCounter reports;
        auto& packet = *this->zefo_.GetLiveDataPacket();
        packet.SuccessEvent.Add(&reports, &gentest::EventCounter::Count);
        ASSERT_TRUE(this->zefo_.RequestLiveData());
        const bool done =
            this->RunUntil([&] { return reports.count > 0 && !this->zefo_.GetSecondQueue().IsBusy(); });
        packet.SuccessEvent.Remove(&reports, &gentest::EventCounter::Count);
        ASSERT_TRUE(done);
    }
};

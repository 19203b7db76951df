#pragma once

#include "EventCounterTestSupport.h"
#include "GenerationsTestSupport.h"

#include "InfoOFirmware.h"
#include "KontrolerZefo_v2.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoScalarParam.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace gentest {

// A definition of generation Z on the line to its simulated controller C,
// both queues and the definition's step run by the fixture.
template <typename Z, typename C>
class OnWire : public gentest::Gen2OnWire<Z, C> {
protected:
    OnWire() : gentest::Gen2OnWire<Z, C>(QString()) {}

    void RunOnce() override
    {
        this->zefo_.GetQueue().Poll();
        this->zefo_.GetSecondQueue().Poll();
        this->zefo_.Process();
    }
    TVirtualZefoScalarParam& Param(unsigned number)
    {
        auto* const found = this->zefo_.template FindParameter<TVirtualZefoScalarParam>(number);
        if (!found)
            throw std::out_of_range("no parameter " + std::to_string(number));
        return *found;
    }
    double Value(unsigned number) { return Param(number).GetValue(); }
    // The first `length` bytes of each request the device received from
    // request `from` on.
    std::vector<std::vector<std::uint8_t>> RequestHeads(std::size_t from, std::size_t length)
    {
        std::vector<std::vector<std::uint8_t>> heads;
        const auto requests = this->controller_.Simulator().Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            heads.emplace_back(requests[i].begin(),
                               requests[i].begin() + static_cast<std::ptrdiff_t>(std::min(length, requests[i].size())));
        return heads;
    }
    std::size_t RequestCount() { return this->controller_.Simulator().Requests().size(); }
    // How many requests of command `command` (the byte after the lead byte)
    // the device received.
    std::size_t Requests(std::uint8_t command)
    {
        const auto requests = this->controller_.Simulator().Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [command](const auto& request) {
            return request.size() > 2 && request[0] == 0xF0 && request[1] == command;
        }));
    }
    // The last request of command `command` (the byte after the lead byte)
    // the device received from request `from` on; empty when there is none.
    std::vector<std::uint8_t> LastRequest(std::uint8_t command, std::size_t from = 0)
    {
        const auto requests = this->controller_.Simulator().Requests();
        for (std::size_t i = requests.size(); i-- > from;) {
            if (requests[i].size() > 1 && requests[i][1] == command)
                return requests[i];
        }
        return {};
    }
    // Loads settings file `file` as the program does, the controller's image
    // read first, and runs until the writes that follow are out.
    void LoadSettingsFile(TSerializacjaDanych& file)
    {
        file.SetPosition(0);
        std::int32_t formatVersion = 0;
        TInfoOFirmware fileFirmware;
        ASSERT_EQ(this->zefo_.GetKontrolerZefo()->LoadSettings(file, formatVersion, fileFirmware), 0);
        ASSERT_TRUE(this->RunUntilIdle());
        this->RunOnce();
    }
    // Sends `packet` and runs until its outcome.
    bool Exchange(TVZTransmissionCombinedPacket_v2& packet)
    {
        gentest::EventCounter outcomes;
        packet.SuccessEvent.Add(&outcomes, &gentest::EventCounter::Count);
        packet.FailureEvent.Add(&outcomes, &gentest::EventCounter::Count);
        packet.Send();
        const bool ended = this->RunUntil([&outcomes] { return outcomes.count > 0; });
        packet.SuccessEvent.Remove(&outcomes, &gentest::EventCounter::Count);
        packet.FailureEvent.Remove(&outcomes, &gentest::EventCounter::Count);
        return ended && packet.WasSuccessful();
    }
};

} // namespace gentest

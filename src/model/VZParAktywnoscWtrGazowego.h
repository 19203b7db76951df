#pragma once

#include "VZParRemoteBit.h"

#include <cstdint>

// Activity of one gas injector. On petrol with the link open the controller's
// report says nothing useful, so the shown value stays (except for the very
// first bit received) and a write stays local; on gas, or without a link, it
// is the ordinary remote-set bit. The car is on petrol while the gas-valve
// parameter 1310 of the same definition reads other than 1.0.
//
// The subscription to the gas valve is not removed on destruction: both
// belong to the same definition and go together.
class TVZPar_AktywnoscWtrGazowego : public TVZPar_template1BitParamWithRemoteSetValue {
public:
    static constexpr unsigned GasValveNumber = 1310;

    TVZPar_AktywnoscWtrGazowego(TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted);

    void AttachToOwner(TAVirtualZefo* owner) override;
    void Send() override;
    void DecodeRawData() override;
    void SetRawBit(unsigned index, std::uint8_t source, std::uint8_t mask) override;

    void OnGasValveChanged() { MarkRemoteChanged(); }

private:
    // Without the gas-valve parameter the car counts as on gas.
    bool IsHeldOnPetrol() const;

    TAVirtualZefoScalarParam* gasValve_ = nullptr;
    std::uint8_t firstBit_ = 1;
    std::uint8_t decodeOnce_ = 0;
    std::uint8_t localWrite_ = 0;
};

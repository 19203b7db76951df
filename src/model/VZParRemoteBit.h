#pragma once

#include "VZParBits.h"

#include <cstdint>
#include <vector>

// A one-bit parameter for a state the controller decides while the user may
// ask for a change. While a controller is connected it shows what the
// controller last reported, so a request in flight does not show as done;
// without a controller it shows its ordinary value.
class TVZPar_template1BitParamWithRemoteSetValue : public TVZPar_template1BitParam {
public:
    TVZPar_template1BitParamWithRemoteSetValue(TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted);

    void AttachToOwner(TAVirtualZefo* owner) override;
    void DecodeRawData() override;
    double GetValueAt(unsigned index) const override;
    double GetValue() const override { return GetValueAt(0); }

    // Also taken while an edit holds the ordinary raw data: they only serve to
    // notice that the controller's data changed.
    void SetRawByte(unsigned index, std::uint8_t value) override;
    void SetRawBit(unsigned index, std::uint8_t source, std::uint8_t mask) override;

protected:
    // Makes the next decode with the link open refresh the shown value.
    void MarkRemoteChanged() { remoteChanged_ = 1; }

private:
    // Without an owner the parameter counts as not connected.
    bool IsConnected() const;

    std::uint8_t remoteChanged_ = 1;
    std::vector<double> remoteValues_;
    std::vector<std::uint8_t> remoteRawBytes_;
    std::vector<std::uint8_t> remoteRawBits_;
};

#pragma once

#include "VirtualZefoScalarParam.h"

// The gas correction of one injector in percent: one byte, 128 for no
// correction, 0.787 % a step. A reading is held to the decode limits; a write
// is held to +-25 %.
class TVZPar_NwKorekcjaWtryskiwaczaGazowego : public TVirtualZefoScalarParam {
public:
    static constexpr double Step = 0.787;
    static constexpr double WriteLimit = 25.0;

    explicit TVZPar_NwKorekcjaWtryskiwaczaGazowego(TVirtualZefoTransmissionPacket* packet);

    void DecodeRawData() override;
    void EncodeRawData() override;
    // Only index 0, and only with a packet to carry the write.
    void SetValueAt(unsigned index, double value) override;
    void SetValue(double value) override { SetValueAt(0, value); }
    void Increment() override { SetValue(GetValue() + Step); }
    void Decrement() override { SetValue(GetValue() - Step); }

    // The limits of a reading; the write limit stays.
    virtual void SetLimits(double lower, double upper);

private:
    double Reading(std::uint8_t raw) const;
    static std::uint8_t RawOf(double value);

    double lowerDecodeLimit_ = -100.0;
    double upperDecodeLimit_ = 100.0;
};

#pragma once

#include "VirtualZefoScalarParam.h"

#include <cstdint>

// A short run of consecutive points of a one-dimensional map: raw byte 0 is the
// index of the first point (above 250: no points available), then one byte per
// point holding Y. X of point i is (first index + i) x X step.
class TVZPar_templateMultiPointOffsetMapa : public TVirtualZefo2DParam {
public:
    TVZPar_templateMultiPointOffsetMapa(TVirtualZefoTransmissionPacket* packet, std::int32_t pointCount, double xStep,
                                        double yStep);

    void DecodeRawData() override;
    void EncodeRawData() override;
    // X values all follow from the first index: setting X of point i moves the
    // first index to X / X step - i.
    void SetX(unsigned index, double value) override;
    void SetY(unsigned index, double value) override;

private:
    std::uint8_t OffsetByteFor(unsigned index, double x) const;

    std::int32_t pointCount_;
    double xStep_;
    double yStep_;
};

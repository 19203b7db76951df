/*
 * Decodes and encodes a run of points whose X values all come from one offset byte and whose Y
 * values take one byte each. The single-point setters write the matching raw byte and send at
 * once.
 */
#include "VZParMultiPointOffsetMapa.h"

#include "RawRounding.h"

namespace {
constexpr std::uint8_t HighestOffset = 250;
}

TVZPar_templateMultiPointOffsetMapa::TVZPar_templateMultiPointOffsetMapa(TVirtualZefoTransmissionPacket* packet,
                                                                         std::int32_t pointCount, double xStep,
                                                                         double yStep)
    : TVirtualZefo2DParam(packet), pointCount_(pointCount), xStep_(xStep), yStep_(yStep)
{
    xValues.assign(pointCount_, 0.0);
    yValues.assign(pointCount_, 0.0);
    rawBytes.assign(pointCount_ + 1, 0);
}

void TVZPar_templateMultiPointOffsetMapa::DecodeRawData()
{
    if (!HasNewData())
        return;
    SetNewData(false);
    const std::uint8_t offset = rawBytes.at(0);
    // An offset above 250 leaves the previous points untouched and reports no change.
    if (offset > HighestOffset) {
        SetChanged(false);
        return;
    }
    for (std::int32_t i = 0; i < pointCount_; ++i)
        xValues[i] = (offset + i) * xStep_;
    for (std::int32_t i = 0; i < pointCount_; ++i)
        yValues[i] = rawBytes.at(i + 1) * yStep_;
    SetChanged(true);
    ChangeEvent.Fire();
}

void TVZPar_templateMultiPointOffsetMapa::EncodeRawData()
{
    if (!MustEncode())
        return;
    SetMustEncode(false);
    if (pointCount_ > 0)
        rawBytes.at(0) = OffsetByteFor(0, xValues.at(0));
    for (std::int32_t i = 0; i < pointCount_; ++i)
        rawBytes.at(i + 1) = zefo::raw::SaturatedByte(yValues[i], yStep_);
}

std::uint8_t TVZPar_templateMultiPointOffsetMapa::OffsetByteFor(unsigned index, double x) const
{
    // X minus index steps is the X of point 0. For index 2, X 1200 and step 100, that is 1000,
    // which is then encoded with step 100.
    return zefo::raw::SaturatedByte(x - index * xStep_, xStep_);
}

void TVZPar_templateMultiPointOffsetMapa::SetX(unsigned index, double value)
{
    xValues.at(index) = value;
    BeginEdit();
    rawBytes.at(0) = OffsetByteFor(index, value);
    TVirtualZefoHardParameter::Send();
}

void TVZPar_templateMultiPointOffsetMapa::SetY(unsigned index, double value)
{
    yValues.at(index) = value;
    BeginEdit();
    rawBytes.at(index + 1) = zefo::raw::SaturatedByte(value, yStep_);
    TVirtualZefoHardParameter::Send();
}

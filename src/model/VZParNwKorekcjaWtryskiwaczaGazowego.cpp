/*
 * Converts the gas correction of one injector between its raw byte and percent. A reading is held
 * to limits that can be changed. A write is held to plus or minus WriteLimit, then encoded and
 * sent.
 */
#include "VZParNwKorekcjaWtryskiwaczaGazowego.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double NoCorrection = 128.0;
// 1 / 0.787, as the controller's own tools compute the raw step.
constexpr double StepsPerPercent = 1.2706480304955527;
} // namespace

TVZPar_NwKorekcjaWtryskiwaczaGazowego::TVZPar_NwKorekcjaWtryskiwaczaGazowego(TVirtualZefoTransmissionPacket* packet)
    : TVirtualZefoScalarParam(packet)
{
    rawBytes.assign(1, 0);
    values.assign(1, 0.0);
}

void TVZPar_NwKorekcjaWtryskiwaczaGazowego::SetLimits(double lower, double upper)
{
    lowerDecodeLimit_ = lower;
    upperDecodeLimit_ = upper;
}

double TVZPar_NwKorekcjaWtryskiwaczaGazowego::Reading(std::uint8_t raw) const
{
    // Example: raw 140 reads (140 - 128) x 0.787 = 9.444 %.
    const double value = (raw - NoCorrection) * Step;
    if (value < lowerDecodeLimit_)
        return lowerDecodeLimit_;
    if (value > upperDecodeLimit_)
        return upperDecodeLimit_;
    return value;
}

std::uint8_t TVZPar_NwKorekcjaWtryskiwaczaGazowego::RawOf(double value)
{
    // Adding 0.5 before truncating rounds to the nearest step: 10 % gives 12.71 + 128.5 = 141.21,
    // so raw 141. The clamp keeps the cast within a byte.
    const double raw = std::trunc(value * StepsPerPercent + NoCorrection + 0.5);
    return static_cast<std::uint8_t>(std::clamp(raw, 0.0, 255.0));
}

void TVZPar_NwKorekcjaWtryskiwaczaGazowego::DecodeRawData()
{
    if (!HasNewData())
        return;
    SetNewData(false);
    values.at(0) = Reading(rawBytes.at(0));
    FinishDecode();
}

void TVZPar_NwKorekcjaWtryskiwaczaGazowego::EncodeRawData()
{
    if (!MustEncode())
        return;
    SetMustEncode(false);
    // A reading held to the decode limits must not replace the controller's
    // byte when another injector's correction is written with it.
    if (Reading(rawBytes.at(0)) != values.at(0))
        rawBytes.at(0) = RawOf(values.at(0));
}

void TVZPar_NwKorekcjaWtryskiwaczaGazowego::SetValueAt(unsigned index, double value)
{
    if (!GetPacket() || index != 0)
        return;
    // At the write limits, +25 % encodes to raw 160 and -25 % to raw 96.
    values.at(0) = std::clamp(value, -WriteLimit, WriteLimit);
    BeginEdit();
    rawBytes.at(0) = RawOf(values.at(0));
    TVirtualZefoScalarParam::Send();
}

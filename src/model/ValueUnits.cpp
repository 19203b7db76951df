/*
 * Holds one process-wide display unit system and converts a value between a parameter's own unit
 * and the unit that system calls for. GuiDescriptor copies a descriptor with its system swapped
 * for the display one. The two convert methods hand that copy and the descriptor to
 * tryConvertValueToLocalUnit in opposite directions. That function passes a value through
 * unchanged when IsSameUnit holds, applies one of a fixed set of metric/imperial factors
 * otherwise, and marks the result invalid when neither applies.
 */
#include "ValueUnits.h"

#include <stdexcept>

namespace {
// Shared by every descriptor; starts metric and changes only through the two setters below.
std::uint8_t guiUnitSystem = TValueUnits::Metric;
}

void TValueUnits::SetUnits(std::uint8_t metricCode, std::uint8_t imperialCode)
{
    metricUnit_ = metricCode;
    imperialUnit_ = imperialCode;
}

std::uint8_t TValueUnits::GetGuiUnitSystem() { return guiUnitSystem; }
void TValueUnits::SetGuiUnitSystemMetric() { guiUnitSystem = Metric; }
void TValueUnits::SetGuiUnitSystemImperial() { guiUnitSystem = Imperial; }

bool TValueUnits::IsSameUnit(const TValueUnits& a, const TValueUnits& b)
{
    // A descriptor whose system is None never matches, not even another None one, so converting to
    // or from it always ends in the invalid result.
    if (a.system_ == None || b.system_ == None)
        return false;
    if (a.system_ == Unitless && b.system_ == Unitless)
        return true;
    if (a.system_ == Metric && b.system_ == Metric)
        return a.metricUnit_ == b.metricUnit_;
    if (a.system_ == Imperial && b.system_ == Imperial)
        return a.imperialUnit_ == b.imperialUnit_;
    return false;
}

TValueUnits TValueUnits::tryConvertValueToLocalUnit(const TValueUnits& target, const TValueUnits& source)
{
    if (!source.valid_)
        throw std::runtime_error("TValueUnits::tryConvertValueToLocalUnit() error: nothing to convert, value not set");
    const double v = source.value_;
    // Copies the target so the result carries the target's system and unit codes together with the
    // new value.
    auto result = [&target](double value) {
        TValueUnits r = target;
        r.value_ = value;
        r.valid_ = 1;
        return r;
    };
    if (IsSameUnit(target, source))
        return result(v);

    // Only the pairs named below convert. For example, Fahrenheit 212 gives (212 - 32) * 5/9 = 100
    // Celsius, while Psi to KmPerHour falls through to the invalid result.
    if (target.system_ == Metric && source.system_ == Imperial) {
        const auto from = source.imperialUnit_;
        switch (target.metricUnit_) {
        case Celsius: if (from == Fahrenheit) return result((v - 32.0) * 0.5555555555555556); break;
        case Bar: if (from == Psi) return result(v * 0.068948); break;
        case KPa: if (from == Psi) return result(v * 6.8948); break;
        case KmPerHour: if (from == Mph) return result(v * 1.609); break;
        default: break;
        }
    } else if (target.system_ == Imperial && source.system_ == Metric) {
        const auto from = source.metricUnit_;
        switch (target.imperialUnit_) {
        case Fahrenheit: if (from == Celsius) return result(v * 1.8 + 32.0); break;
        case Psi:
            if (from == Bar) return result(v * 14.50377);
            if (from == KPa) return result(v * 0.1450377);
            break;
        case Mph: if (from == KmPerHour) return result(v * 0.621); break;
        default: break;
        }
    }
    // A default descriptor has system None and is not valid, which both convert methods turn into
    // an exception.
    return TValueUnits();
}

TValueUnits TValueUnits::GuiDescriptor() const
{
    TValueUnits g = *this;
    if (system_ == Metric || system_ == Imperial)
        g.system_ = guiUnitSystem;
    return g;
}

double TValueUnits::convertToGuiUserValue(double value)
{
    const TValueUnits gui = GuiDescriptor();
    value_ = value;
    valid_ = 1;
    const TValueUnits r = tryConvertValueToLocalUnit(gui, *this);
    if (!r.valid_)
        throw std::runtime_error("TValueUnits::convertToGuiUserValue() error");
    return r.value_;
}

double TValueUnits::convertFromGuiUserValue(double value) const
{
    TValueUnits gui = GuiDescriptor();
    gui.value_ = value;
    gui.valid_ = 1;
    const TValueUnits r = tryConvertValueToLocalUnit(*this, gui);
    if (!r.valid_)
        throw std::runtime_error("TValueUnits::convertFromGuiUserValue() error");
    return r.value_;
}

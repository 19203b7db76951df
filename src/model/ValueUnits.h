/*
 * Declares the unit descriptor: a system, one unit code per system, and an optional value with its
 * validity flag, plus static access to the shared display unit system.
 */
#pragma once

#include <cstdint>

// Unit of a value and its conversion between the parameter's own unit and the
// unit system the user interface shows (metric or imperial).
class TValueUnits {
public:
    // The codes are stored and compared as plain bytes, so SetUnits and SetSystem accept any
    // value; only these enumerators take part in conversion.
    enum System : std::uint8_t { None = 0, Metric = 1, Imperial = 2, Unitless = 3 };
    enum MetricUnit : std::uint8_t { NoMetric = 0, Celsius = 1, Bar = 2, KPa = 3, KmPerHour = 4 };
    enum ImperialUnit : std::uint8_t { NoImperial = 0, Fahrenheit = 1, Psi = 2, Mph = 3 };

    TValueUnits() = default;
    virtual ~TValueUnits() = default;
    TValueUnits(const TValueUnits&) = default;
    TValueUnits& operator=(const TValueUnits&) = default;

    void SetUnits(std::uint8_t metricCode, std::uint8_t imperialCode);
    void SetSystem(std::uint8_t system) { system_ = system; }
    std::uint8_t GetSystem() const { return system_; }
    std::uint8_t GetMetricUnit() const { return metricUnit_; }
    std::uint8_t GetImperialUnit() const { return imperialUnit_; }
    bool IsValid() const { return valid_ != 0; }
    double GetValue() const { return value_; }

    static std::uint8_t GetGuiUnitSystem();
    static void SetGuiUnitSystemMetric();
    static void SetGuiUnitSystemImperial();

    static bool IsSameUnit(const TValueUnits& a, const TValueUnits& b);
    // Returns a copy of target holding source's value in target's unit, or an invalid default
    // descriptor when no conversion applies; throws when source holds no value.
    static TValueUnits tryConvertValueToLocalUnit(const TValueUnits& target, const TValueUnits& source);

    // Throw std::runtime_error when no conversion covers this unit.
    double convertToGuiUserValue(double value);
    double convertFromGuiUserValue(double value) const;

private:
    TValueUnits GuiDescriptor() const;

    std::uint8_t system_ = None;
    std::uint8_t metricUnit_ = NoMetric;
    std::uint8_t imperialUnit_ = NoImperial;
    std::uint8_t valid_ = 0;
    double value_ = 0.0;
};

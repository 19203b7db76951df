/*
 * Checks conversion of values between their metric units and the GUI's unit system. The GUI unit
 * system is static state shared by every TValueUnits. Units builds a converter from a system and a
 * metric and imperial unit code. The guard switches the GUI back to metric at scope exit, so a
 * failing test cannot leave imperial in place for later tests. The cases cover the four pairs the
 * converters handle, the unitless pass-through, and the runtime_error raised when a converter has
 * no units or has a pair it cannot convert.
 */
#include "ValueUnits.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TValueUnits Units(std::uint8_t system, std::uint8_t metric, std::uint8_t imperial)
{
    TValueUnits u;
    u.SetSystem(system);
    u.SetUnits(metric, imperial);
    return u;
}

struct GuiSystemGuard {
    // The destructor runs even when an assertion ends the test early.
    ~GuiSystemGuard() { TValueUnits::SetGuiUnitSystemMetric(); }
};

} // namespace

TEST(ValueUnits, ConversionsToAndFromImperial)
{
    GuiSystemGuard guard;
    struct Case { std::uint8_t metric, imperial; double value, shown; };
    const Case cases[] = {
        {1, 1, 20.0, 68.0},        // Celsius -> Fahrenheit
        {2, 2, 1.0, 14.50377},     // bar -> psi
        {3, 2, 100.0, 14.50377},   // kPa -> psi
        {4, 3, 100.0, 62.1},       // km/h -> mph
    };
    for (const auto& c : cases) {
        TValueUnits u = Units(TValueUnits::Metric, c.metric, c.imperial);
        TValueUnits::SetGuiUnitSystemMetric();
        // In metric, the value is shown unchanged.
        EXPECT_DOUBLE_EQ(u.convertToGuiUserValue(c.value), c.value);
        TValueUnits::SetGuiUnitSystemImperial();
        EXPECT_NEAR(u.convertToGuiUserValue(c.value), c.shown, 1e-9);
        // The tolerance is relative, 0.1 % of the metric value.
        EXPECT_NEAR(u.convertFromGuiUserValue(c.shown), c.value, c.value * 1e-3); // factors are not exact reciprocals
    }
    TValueUnits celsius = Units(TValueUnits::Metric, 1, 1);
    // Celsius converts back to within 1e-12.
    EXPECT_NEAR(celsius.convertFromGuiUserValue(68.0), 20.0, 1e-12);
}

TEST(ValueUnits, UnitlessPassesAndUncoveredUnitsRaise)
{
    GuiSystemGuard guard;
    TValueUnits unitless = Units(TValueUnits::Unitless, 0, 0);
    TValueUnits none;
    TValueUnits kpaWithoutPsi = Units(TValueUnits::Metric, 3, 3);
    for (auto imperial : {false, true}) {
        // Unitless values pass unchanged in both systems.
        imperial ? TValueUnits::SetGuiUnitSystemImperial() : TValueUnits::SetGuiUnitSystemMetric();
        EXPECT_DOUBLE_EQ(unitless.convertToGuiUserValue(12.5), 12.5);
        EXPECT_DOUBLE_EQ(unitless.convertFromGuiUserValue(12.5), 12.5);
        try {
            none.convertToGuiUserValue(1.0);
            // A default-built converter raises in metric as well as in imperial.
            FAIL();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "TValueUnits::convertToGuiUserValue() error");
        }
    }
    // The loop leaves the GUI imperial, and kPa paired with imperial code 3 raises in both
    // directions.
    EXPECT_THROW(kpaWithoutPsi.convertToGuiUserValue(1.0), std::runtime_error);
    EXPECT_THROW(kpaWithoutPsi.convertFromGuiUserValue(1.0), std::runtime_error);
    // Converting to a default-built local unit raises.
    EXPECT_THROW(TValueUnits::tryConvertValueToLocalUnit(unitless, TValueUnits()), std::runtime_error);
}

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TZefo_v2;

// A set of injector characteristic curves, asked for by injector type code
// (the value of the injector-type parameter). A curve is its X points on the
// injection-time axis of the gas multiplier line and, in the same order, the
// multipliers at those points; only the ratios between one curve's
// multipliers matter, since the calibration scales them. A code without a
// curve is no error: HasCurve is false and both vectors are empty.
class TCharakterystykiKalibracyjneWtryskiwaczy {
public:
    virtual ~TCharakterystykiKalibracyjneWtryskiwaczy() = default;

    virtual bool HasCurve(std::int32_t code) const = 0;
    virtual std::vector<double> GetXAxis(std::int32_t code) const = 0;
    virtual std::vector<double> GetCurve(std::int32_t code) const = 0;
};

// A new set for the current definition of generation 8 or later: the set of
// its generation, the generation-8 set for any other definition and for none.
std::shared_ptr<TCharakterystykiKalibracyjneWtryskiwaczy>
CreateCharakterystykiKalibracyjneWtryskiwaczy(const TZefo_v2* definition);

/*
 * Declares the generation-11 set. It derives from the generation-8 set and overrides its three
 * public lookups and every protected builder except GetCommonXAxis. The base table holds pointers
 * to these virtual builders, so overriding a builder is enough to change that code's answer while
 * the table stays as it is.
 */
#pragma once

#include "CharakterystykiKalibracyjneWtryskiwaczy_v8.h"

// The curves of generation 11: the type codes 1, 16 and 20 besides those of
// generation 8, every code on the common seven-point X axis, and a seven-point
// curve of its own for every code.
class TCharakterystykiKalibracyjneWtryskiwaczy_v11 : public TCharakterystykiKalibracyjneWtryskiwaczy_v8 {
public:
    // Overridden to answer codes 1, 16 and 20 ahead of the inherited table.
    bool HasCurve(std::int32_t code) const override;
    std::vector<double> GetXAxis(std::int32_t code) const override;
    std::vector<double> GetCurve(std::int32_t code) const override;

protected:
    // Axis and curve overrides of the generation-8 types; the base table still finds them by code,
    // and its virtual call reaches these.
    std::vector<double> GetXAxisType11() const override;
    std::vector<double> GetCurveType11() const override;
    std::vector<double> GetXAxisType22() const override;
    std::vector<double> GetCurveType22() const override;
    std::vector<double> GetXAxisType23() const override;
    std::vector<double> GetCurveType23() const override;
    std::vector<double> GetXAxisType21() const override;
    std::vector<double> GetCurveType21() const override;
    std::vector<double> GetXAxisType25() const override;
    std::vector<double> GetCurveType25() const override;
    std::vector<double> GetXAxisType18() const override;
    std::vector<double> GetCurveType18() const override;
    std::vector<double> GetXAxisType15() const override;
    std::vector<double> GetCurveType15() const override;
    std::vector<double> GetXAxisType19() const override;
    std::vector<double> GetCurveType19() const override;
    std::vector<double> GetXAxisType26() const override;
    std::vector<double> GetCurveType26() const override;
    std::vector<double> GetXAxisType13() const override;
    std::vector<double> GetCurveType13() const override;
    std::vector<double> GetXAxisType24() const override;
    std::vector<double> GetCurveType24() const override;
    std::vector<double> GetXAxisType28() const override;
    std::vector<double> GetCurveType28() const override;
    std::vector<double> GetXAxisType29() const override;
    std::vector<double> GetCurveType29() const override;
    std::vector<double> GetXAxisType30() const override;
    std::vector<double> GetCurveType30() const override;
    std::vector<double> GetXAxisType31() const override;
    std::vector<double> GetCurveType31() const override;
    std::vector<double> GetXAxisType32() const override;
    std::vector<double> GetCurveType32() const override;
    std::vector<double> GetXAxisType33() const override;
    std::vector<double> GetCurveType33() const override;
    std::vector<double> GetXAxisType34() const override;
    std::vector<double> GetCurveType34() const override;
    std::vector<double> GetXAxisType35() const override;
    std::vector<double> GetCurveType35() const override;
    // There are no X-axis overrides for 12 and 36 to 43: their table rows already name
    // GetCommonXAxis, which this class inherits unchanged.
    std::vector<double> GetCurveType12() const override;
    std::vector<double> GetCurveType36() const override;
    std::vector<double> GetCurveType37() const override;
    std::vector<double> GetCurveType38() const override;
    std::vector<double> GetCurveType39() const override;
    std::vector<double> GetCurveType40() const override;
    std::vector<double> GetCurveType41() const override;
    std::vector<double> GetCurveType42() const override;
    std::vector<double> GetCurveType43() const override;

    // New virtual builders with no row in the base table. GetCurve calls them by code, and
    // GetXAxis answers those codes with the common axis.
    virtual std::vector<double> GetCurveType1() const;
    virtual std::vector<double> GetCurveType16() const;
    virtual std::vector<double> GetCurveType20() const;
    // Both give the common axis; no operation of the set calls them.
    virtual std::vector<double> GetSpareXAxis1() const;
    virtual std::vector<double> GetSpareXAxis2() const;
};

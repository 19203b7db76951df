#pragma once

#include "CharakterystykiKalibracyjneWtryskiwaczy.h"

// The curves of the injector types of generations 8 to 10, 28 type codes.
// Every curve has builders of its own, reached only as virtual operations, so
// that a derived set can replace the curve of one code alone; the codes 12 and
// 36 to 43 share the X builder GetCommonXAxis.
class TCharakterystykiKalibracyjneWtryskiwaczy_v8 : public TCharakterystykiKalibracyjneWtryskiwaczy {
public:
    // The code is taken as an unsigned number, so a negative code has no curve.
    bool HasCurve(std::int32_t code) const override;
    std::vector<double> GetXAxis(std::int32_t code) const override;
    std::vector<double> GetCurve(std::int32_t code) const override;

protected:
    virtual std::vector<double> GetXAxisType11() const;
    virtual std::vector<double> GetCurveType11() const;
    virtual std::vector<double> GetXAxisType22() const;
    virtual std::vector<double> GetCurveType22() const;
    virtual std::vector<double> GetXAxisType23() const;
    virtual std::vector<double> GetCurveType23() const;
    virtual std::vector<double> GetXAxisType21() const;
    virtual std::vector<double> GetCurveType21() const;
    virtual std::vector<double> GetXAxisType25() const;
    virtual std::vector<double> GetCurveType25() const;
    virtual std::vector<double> GetXAxisType18() const;
    virtual std::vector<double> GetCurveType18() const;
    virtual std::vector<double> GetXAxisType15() const;
    virtual std::vector<double> GetCurveType15() const;
    virtual std::vector<double> GetXAxisType19() const;
    virtual std::vector<double> GetCurveType19() const;
    virtual std::vector<double> GetXAxisType26() const;
    virtual std::vector<double> GetCurveType26() const;
    virtual std::vector<double> GetXAxisType13() const;
    virtual std::vector<double> GetCurveType13() const;
    virtual std::vector<double> GetXAxisType24() const;
    virtual std::vector<double> GetCurveType24() const;
    virtual std::vector<double> GetXAxisType28() const;
    virtual std::vector<double> GetCurveType28() const;
    virtual std::vector<double> GetXAxisType29() const;
    virtual std::vector<double> GetCurveType29() const;
    virtual std::vector<double> GetXAxisType30() const;
    virtual std::vector<double> GetCurveType30() const;
    virtual std::vector<double> GetXAxisType31() const;
    virtual std::vector<double> GetCurveType31() const;
    virtual std::vector<double> GetXAxisType32() const;
    virtual std::vector<double> GetCurveType32() const;
    virtual std::vector<double> GetXAxisType33() const;
    virtual std::vector<double> GetCurveType33() const;
    virtual std::vector<double> GetXAxisType34() const;
    virtual std::vector<double> GetCurveType34() const;
    virtual std::vector<double> GetXAxisType35() const;
    virtual std::vector<double> GetCurveType35() const;

    // 0, 4, 6, 8, 12, 16, 25.5
    virtual std::vector<double> GetCommonXAxis() const;

    virtual std::vector<double> GetCurveType12() const;
    virtual std::vector<double> GetCurveType36() const;
    virtual std::vector<double> GetCurveType37() const;
    virtual std::vector<double> GetCurveType38() const;
    virtual std::vector<double> GetCurveType39() const;
    virtual std::vector<double> GetCurveType40() const;
    virtual std::vector<double> GetCurveType41() const;
    virtual std::vector<double> GetCurveType42() const;
    virtual std::vector<double> GetCurveType43() const;

private:
    // A code's X builder and curve builder.
    struct CurveBuilders;
    static const CurveBuilders* FindBuilders(std::int32_t code);
};

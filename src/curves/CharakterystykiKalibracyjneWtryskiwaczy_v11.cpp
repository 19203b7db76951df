#include "CharakterystykiKalibracyjneWtryskiwaczy_v11.h"

using Set = TCharakterystykiKalibracyjneWtryskiwaczy_v11;

namespace {

// The codes this generation adds to those of generation 8.
constexpr std::int32_t kType1 = 1;
constexpr std::int32_t kType16 = 16;
constexpr std::int32_t kType20 = 20;

bool IsAddedCode(std::int32_t code) { return code == kType1 || code == kType16 || code == kType20; }

} // namespace

bool Set::HasCurve(std::int32_t code) const
{
    return IsAddedCode(code) || TCharakterystykiKalibracyjneWtryskiwaczy_v8::HasCurve(code);
}

std::vector<double> Set::GetXAxis(std::int32_t code) const
{
    return IsAddedCode(code) ? GetCommonXAxis() : TCharakterystykiKalibracyjneWtryskiwaczy_v8::GetXAxis(code);
}

std::vector<double> Set::GetCurve(std::int32_t code) const
{
    switch (code) {
    case kType1:
        return GetCurveType1();
    case kType16:
        return GetCurveType16();
    case kType20:
        return GetCurveType20();
    default:
        return TCharakterystykiKalibracyjneWtryskiwaczy_v8::GetCurve(code);
    }
}

std::vector<double> Set::GetSpareXAxis1() const { return GetCommonXAxis(); }
std::vector<double> Set::GetSpareXAxis2() const { return GetCommonXAxis(); }

std::vector<double> Set::GetXAxisType11() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType22() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType23() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType21() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType25() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType18() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType15() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType19() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType26() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType13() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType24() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType28() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType29() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType30() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType31() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType32() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType33() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType34() const { return GetCommonXAxis(); }
std::vector<double> Set::GetXAxisType35() const { return GetCommonXAxis(); }

std::vector<double> Set::GetCurveType11() const { return {1, 1, 0.99, 0.97, 0.94, 0.93, 0.92}; }
std::vector<double> Set::GetCurveType22() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType23() const { return {1, 1, 0.99, 0.96, 0.91, 0.88, 0.87}; }
std::vector<double> Set::GetCurveType21() const { return {1, 1, 0.97, 0.92, 0.85, 0.82, 0.8}; }
std::vector<double> Set::GetCurveType25() const { return {1, 1, 0.98, 0.94, 0.87, 0.84, 0.83}; }
std::vector<double> Set::GetCurveType18() const { return {1, 1, 0.98, 0.94, 0.87, 0.84, 0.83}; }
std::vector<double> Set::GetCurveType15() const { return {1, 1, 0.97, 0.93, 0.86, 0.82, 0.8}; }
std::vector<double> Set::GetCurveType19() const { return {1, 1, 0.99, 0.94, 0.85, 0.8, 0.78}; }
std::vector<double> Set::GetCurveType26() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType13() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> Set::GetCurveType24() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> Set::GetCurveType28() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType29() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType30() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> Set::GetCurveType31() const { return {1, 1, 0.99, 0.97, 0.94, 0.93, 0.92}; }
std::vector<double> Set::GetCurveType32() const { return {1, 1, 0.98, 0.94, 0.87, 0.83, 0.81}; }
std::vector<double> Set::GetCurveType33() const { return {1, 1, 0.97, 0.92, 0.84, 0.81, 0.8}; }
std::vector<double> Set::GetCurveType34() const { return {1, 1, 0.98, 0.94, 0.87, 0.84, 0.83}; }
std::vector<double> Set::GetCurveType35() const { return {1, 1, 0.97, 0.92, 0.84, 0.8, 0.78}; }
std::vector<double> Set::GetCurveType12() const { return {1, 1, 0.99, 0.96, 0.91, 0.88, 0.87}; }
std::vector<double> Set::GetCurveType36() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType37() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType38() const { return {1, 1, 0.99, 0.96, 0.89, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType39() const { return {1, 1, 0.97, 0.93, 0.86, 0.82, 0.8}; }
std::vector<double> Set::GetCurveType40() const { return {1, 1, 0.98, 0.95, 0.89, 0.86, 0.84}; }
std::vector<double> Set::GetCurveType41() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> Set::GetCurveType42() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType43() const { return {1, 1, 0.98, 0.95, 0.88, 0.85, 0.84}; }
std::vector<double> Set::GetCurveType1() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> Set::GetCurveType16() const { return {1, 1, 0.97, 0.92, 0.84, 0.8, 0.78}; }
std::vector<double> Set::GetCurveType20() const { return {1, 1, 0.99, 0.94, 0.85, 0.8, 0.78}; }

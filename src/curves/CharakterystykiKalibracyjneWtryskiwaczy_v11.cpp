/*
 * Gives generation 11 its curves by overriding the generation-8 builders. Every generation-8 code
 * keeps its row in the inherited lookup table, but the builders that row names are overridden
 * here. Each of those curves is therefore replaced with a seven-point one on the common X axis.
 * The codes 1, 16 and 20 are not in that table. Each public operation handles them first and falls
 * back to the inherited lookup otherwise. The shared axis itself comes from the generation-8
 * GetCommonXAxis, which this class does not override.
 */
#include "CharakterystykiKalibracyjneWtryskiwaczy_v11.h"

using CurvesV11 = TCharakterystykiKalibracyjneWtryskiwaczy_v11;

namespace {

// The codes this generation adds to those of generation 8.
constexpr std::int32_t kType1 = 1;
constexpr std::int32_t kType16 = 16;
constexpr std::int32_t kType20 = 20;

// These are the three codes the inherited table lacks. GetCurve tests them again in its own
// switch, so a code added here also needs a case there.
bool IsAddedCode(std::int32_t code) { return code == kType1 || code == kType16 || code == kType20; }

} // namespace

// True for the three added codes and for any code the inherited table holds; every other code
// stays false.
bool CurvesV11::HasCurve(std::int32_t code) const
{
    return IsAddedCode(code) || TCharakterystykiKalibracyjneWtryskiwaczy_v8::HasCurve(code);
}

// Example: code 16 gets the common axis directly. Code 22 goes to the base lookup, whose table row
// points at GetXAxisType22, and the virtual call lands on the override below, which also gives the
// common axis.
std::vector<double> CurvesV11::GetXAxis(std::int32_t code) const
{
    return IsAddedCode(code) ? GetCommonXAxis() : TCharakterystykiKalibracyjneWtryskiwaczy_v8::GetXAxis(code);
}

// The cases mirror IsAddedCode. The default hands every other code to the base table, whose member
// pointers call this class's overrides. Code 11 therefore yields the seven values of
// GetCurveType11 here, not the nine of generation 8.
std::vector<double> CurvesV11::GetCurve(std::int32_t code) const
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

std::vector<double> CurvesV11::GetSpareXAxis1() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetSpareXAxis2() const { return GetCommonXAxis(); }

// Each per-type axis of generation 8 becomes the common axis, so the seven curve values below line
// up with its seven points.
std::vector<double> CurvesV11::GetXAxisType11() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType22() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType23() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType21() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType25() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType18() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType15() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType19() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType26() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType13() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType24() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType28() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType29() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType30() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType31() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType32() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType33() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType34() const { return GetCommonXAxis(); }
std::vector<double> CurvesV11::GetXAxisType35() const { return GetCommonXAxis(); }

// Seven multipliers each, one per common-axis point. Several codes hold equal values, but each
// keeps a builder of its own, which a derived set can still replace alone.
std::vector<double> CurvesV11::GetCurveType11() const { return {1, 1, 0.99, 0.97, 0.94, 0.93, 0.92}; }
std::vector<double> CurvesV11::GetCurveType22() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType23() const { return {1, 1, 0.99, 0.96, 0.91, 0.88, 0.87}; }
std::vector<double> CurvesV11::GetCurveType21() const { return {1, 1, 0.97, 0.92, 0.85, 0.82, 0.8}; }
std::vector<double> CurvesV11::GetCurveType25() const { return {1, 1, 0.98, 0.94, 0.87, 0.84, 0.83}; }
std::vector<double> CurvesV11::GetCurveType18() const { return {1, 1, 0.98, 0.94, 0.87, 0.84, 0.83}; }
std::vector<double> CurvesV11::GetCurveType15() const { return {1, 1, 0.97, 0.93, 0.86, 0.82, 0.8}; }
std::vector<double> CurvesV11::GetCurveType19() const { return {1, 1, 0.99, 0.94, 0.85, 0.8, 0.78}; }
std::vector<double> CurvesV11::GetCurveType26() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType13() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> CurvesV11::GetCurveType24() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> CurvesV11::GetCurveType28() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType29() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType30() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> CurvesV11::GetCurveType31() const { return {1, 1, 0.99, 0.97, 0.94, 0.93, 0.92}; }
std::vector<double> CurvesV11::GetCurveType32() const { return {1, 1, 0.98, 0.94, 0.87, 0.83, 0.81}; }
std::vector<double> CurvesV11::GetCurveType33() const { return {1, 1, 0.97, 0.92, 0.84, 0.81, 0.8}; }
std::vector<double> CurvesV11::GetCurveType34() const { return {1, 1, 0.98, 0.94, 0.87, 0.84, 0.83}; }
std::vector<double> CurvesV11::GetCurveType35() const { return {1, 1, 0.97, 0.92, 0.84, 0.8, 0.78}; }
// Codes 12 and 36 to 43 already name GetCommonXAxis in the base table, so only their curves are
// overridden.
std::vector<double> CurvesV11::GetCurveType12() const { return {1, 1, 0.99, 0.96, 0.91, 0.88, 0.87}; }
std::vector<double> CurvesV11::GetCurveType36() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType37() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType38() const { return {1, 1, 0.99, 0.96, 0.89, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType39() const { return {1, 1, 0.97, 0.93, 0.86, 0.82, 0.8}; }
std::vector<double> CurvesV11::GetCurveType40() const { return {1, 1, 0.98, 0.95, 0.89, 0.86, 0.84}; }
std::vector<double> CurvesV11::GetCurveType41() const { return {1, 1, 0.99, 0.97, 0.91, 0.9, 0.89}; }
std::vector<double> CurvesV11::GetCurveType42() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType43() const { return {1, 1, 0.98, 0.95, 0.88, 0.85, 0.84}; }
// Curves of the added codes, reached only through the switch in GetCurve and never through the
// base table.
std::vector<double> CurvesV11::GetCurveType1() const { return {1, 1, 0.99, 0.96, 0.9, 0.86, 0.85}; }
std::vector<double> CurvesV11::GetCurveType16() const { return {1, 1, 0.97, 0.92, 0.84, 0.8, 0.78}; }
std::vector<double> CurvesV11::GetCurveType20() const { return {1, 1, 0.99, 0.94, 0.85, 0.8, 0.78}; }

/*
 * Looks up a type code in one static table of member-function pointers and calls the builders that
 * row names. HasCurve, GetXAxis and GetCurve all go through FindBuilders, so the table is the
 * single list of codes this set knows. Each builder returns a fresh vector built from a literal.
 * The X axis and the curve of one code have the same length, and their values pair up index for
 * index. The pointers name virtual members, so a derived set that overrides a builder changes the
 * answer for that code without touching the table.
 */
#include "CharakterystykiKalibracyjneWtryskiwaczy_v8.h"

#include <algorithm>
#include <iterator>

using CurvesV8 = TCharakterystykiKalibracyjneWtryskiwaczy_v8;

// One table row: a code and the two member pointers to call on the set.
struct CurvesV8::CurveBuilders {
    using Builder = std::vector<double> (CurvesV8::*)() const;

    // Kept unsigned to match the cast in FindBuilders.
    std::uint32_t code;
    Builder xAxis;
    Builder curve;
};

// Returns a pointer into the static table, valid for the life of the program, or nullptr for an
// unknown code.
const CurvesV8::CurveBuilders* CurvesV8::FindBuilders(std::int32_t code)
{
    // Built once, on the first call, as a function-local static. The search is linear, so row
    // order does not matter, but if a code were listed twice the first row would win.
    static const CurveBuilders kCurveBuilders[] = {
        {11, &CurvesV8::GetXAxisType11, &CurvesV8::GetCurveType11},
        {12, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType12},
        {13, &CurvesV8::GetXAxisType13, &CurvesV8::GetCurveType13},
        {15, &CurvesV8::GetXAxisType15, &CurvesV8::GetCurveType15},
        {18, &CurvesV8::GetXAxisType18, &CurvesV8::GetCurveType18},
        {19, &CurvesV8::GetXAxisType19, &CurvesV8::GetCurveType19},
        {21, &CurvesV8::GetXAxisType21, &CurvesV8::GetCurveType21},
        {22, &CurvesV8::GetXAxisType22, &CurvesV8::GetCurveType22},
        {23, &CurvesV8::GetXAxisType23, &CurvesV8::GetCurveType23},
        {24, &CurvesV8::GetXAxisType24, &CurvesV8::GetCurveType24},
        {25, &CurvesV8::GetXAxisType25, &CurvesV8::GetCurveType25},
        {26, &CurvesV8::GetXAxisType26, &CurvesV8::GetCurveType26},
        {28, &CurvesV8::GetXAxisType28, &CurvesV8::GetCurveType28},
        {29, &CurvesV8::GetXAxisType29, &CurvesV8::GetCurveType29},
        {30, &CurvesV8::GetXAxisType30, &CurvesV8::GetCurveType30},
        {31, &CurvesV8::GetXAxisType31, &CurvesV8::GetCurveType31},
        {32, &CurvesV8::GetXAxisType32, &CurvesV8::GetCurveType32},
        {33, &CurvesV8::GetXAxisType33, &CurvesV8::GetCurveType33},
        {34, &CurvesV8::GetXAxisType34, &CurvesV8::GetCurveType34},
        {35, &CurvesV8::GetXAxisType35, &CurvesV8::GetCurveType35},
        {36, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType36},
        {37, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType37},
        {38, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType38},
        {39, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType39},
        {40, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType40},
        {41, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType41},
        {42, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType42},
        {43, &CurvesV8::GetCommonXAxis, &CurvesV8::GetCurveType43},
    };
    // Example: code -1 becomes 4294967295, which no row holds, so the result is nullptr.
    const auto unsignedCode = static_cast<std::uint32_t>(code);
    // Compares each row's code field through the projection and returns an iterator, which for
    // this array is a plain pointer.
    const auto found = std::ranges::find(kCurveBuilders, unsignedCode, &CurveBuilders::code);
    // The end pointer is one past the last row, so it is turned into nullptr before any caller
    // dereferences it.
    return found == std::end(kCurveBuilders) ? nullptr : found;
}

// Calls no builder, so asking builds no vector.
bool CurvesV8::HasCurve(std::int32_t code) const { return FindBuilders(code) != nullptr; }

std::vector<double> CurvesV8::GetXAxis(std::int32_t code) const
{
    const CurveBuilders* builders = FindBuilders(code);
    // The member pointer is called on this object, so a derived override runs. An unknown code
    // gives an empty vector, not an error.
    return builders ? (this->*builders->xAxis)() : std::vector<double>{};
}

std::vector<double> CurvesV8::GetCurve(std::int32_t code) const
{
    const CurveBuilders* builders = FindBuilders(code);
    // Same path as GetXAxis, with the curve pointer. For code 12 the table gives GetCurveType12:
    // seven values for the seven points of GetCommonXAxis.
    return builders ? (this->*builders->curve)() : std::vector<double>{};
}

// Per-type axes, each rising from 0 to 25.5. The curve on the next line has the same number of
// values, for example nine for type 11.
std::vector<double> CurvesV8::GetXAxisType11() const { return {0, 2.4, 3.2, 4.8, 5.9, 8.2, 10.6, 15, 25.5}; }
std::vector<double> CurvesV8::GetCurveType11() const { return {1.11, 1.11, 1.12, 1.18, 1.19, 1.19, 1.15, 1.09, 1.06}; }
std::vector<double> CurvesV8::GetXAxisType22() const { return {0, 2.4, 3.9, 5.2, 7.8, 10.4, 13, 25.5}; }
std::vector<double> CurvesV8::GetCurveType22() const { return {1.17, 1.17, 1.16, 1.15, 1.1, 1.05, 1.03, 1.02}; }
std::vector<double> CurvesV8::GetXAxisType23() const { return {0, 3, 5.3, 7.9, 10.5, 13.5, 25.5}; }
std::vector<double> CurvesV8::GetCurveType23() const { return {1.2, 1.2, 1.19, 1.13, 1.09, 1.09, 1.09}; }
std::vector<double> CurvesV8::GetXAxisType21() const { return {0, 2.9, 5.1, 7.6, 12.6, 25.5}; }
std::vector<double> CurvesV8::GetCurveType21() const { return {1.42, 1.42, 1.36, 1.3, 1.21, 1.14}; }
std::vector<double> CurvesV8::GetXAxisType25() const { return {0, 2.9, 5.2, 10.1, 25.5}; }
std::vector<double> CurvesV8::GetCurveType25() const { return {1.35, 1.35, 1.25, 1.16, 1.13}; }
std::vector<double> CurvesV8::GetXAxisType18() const { return {0, 2.1, 4, 5.3, 7.9, 10.5, 14.6, 25.5}; }
std::vector<double> CurvesV8::GetCurveType18() const { return {1.12, 1.12, 1.15, 1.15, 1.12, 1.07, 0.99, 0.97}; }
std::vector<double> CurvesV8::GetXAxisType15() const { return {0, 3.2, 5.2, 7.8, 10.4, 13, 25.5}; }
std::vector<double> CurvesV8::GetCurveType15() const { return {1.3, 1.3, 1.25, 1.15, 1.09, 1.07, 1.03}; }
std::vector<double> CurvesV8::GetXAxisType19() const { return {0, 5.5, 8.2, 10.8, 15.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType19() const { return {1.35, 1.35, 1.3, 1.23, 1.1, 1.04}; }
std::vector<double> CurvesV8::GetXAxisType26() const { return {0, 2.6, 4, 5.3, 7.9, 10.5, 13.1, 14.9, 25.5}; }
std::vector<double> CurvesV8::GetCurveType26() const { return {1.39, 1.39, 1.39, 1.37, 1.33, 1.27, 1.19, 1.15, 1.09}; }
std::vector<double> CurvesV8::GetXAxisType13() const { return {0, 2.5, 5.2, 7.8, 10.4, 13, 25.5}; }
std::vector<double> CurvesV8::GetCurveType13() const { return {1.15, 1.15, 1.21, 1.19, 1.13, 1.08, 1.04}; }
std::vector<double> CurvesV8::GetXAxisType24() const { return {0, 2.9, 3.2, 4.2, 5.5, 8.2, 13.6, 25.5}; }
std::vector<double> CurvesV8::GetCurveType24() const { return {1.7, 1.7, 1.65, 1.43, 1.3, 1.22, 1.2, 1.19}; }
std::vector<double> CurvesV8::GetXAxisType28() const { return {0, 3.1, 4.8, 8, 11, 14.3, 25.5}; }
std::vector<double> CurvesV8::GetCurveType28() const { return {1.38, 1.38, 1.36, 1.3, 1.2, 1.14, 1.1}; }
std::vector<double> CurvesV8::GetXAxisType29() const { return {0, 2.9, 4.8, 6.3, 8, 10.2, 13.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType29() const { return {1.35, 1.35, 1.43, 1.44, 1.43, 1.39, 1.29, 1.27}; }
std::vector<double> CurvesV8::GetXAxisType30() const { return {0, 3, 5.3, 7.9, 10.5, 13.5, 25.5}; }
std::vector<double> CurvesV8::GetCurveType30() const { return {1.2, 1.2, 1.19, 1.13, 1.09, 1.09, 1.09}; }
std::vector<double> CurvesV8::GetXAxisType31() const { return {0, 3.2, 4.3, 6.4, 8.5, 10.6, 14.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType31() const { return {1.35, 1.35, 1.34, 1.33, 1.29, 1.24, 1.11, 1.1}; }
std::vector<double> CurvesV8::GetXAxisType32() const { return {0, 3.2, 4.3, 6.4, 8.5, 10.6, 14.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType32() const { return {1.32, 1.32, 1.32, 1.31, 1.29, 1.22, 1.06, 1.06}; }
std::vector<double> CurvesV8::GetXAxisType33() const { return {0, 3.2, 4.3, 6.4, 8.5, 10.6, 14.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType33() const { return {1.48, 1.49, 1.46, 1.4, 1.29, 1.23, 1.11, 1.11}; }
std::vector<double> CurvesV8::GetXAxisType34() const { return {0, 2.8, 3.7, 5.5, 7.3, 9.1, 11.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType34() const { return {1.3, 1.3, 1.31, 1.29, 1.25, 1.19, 0.99, 0.99}; }
std::vector<double> CurvesV8::GetXAxisType35() const { return {0, 2.8, 3.7, 5.5, 7.4, 10.4, 15.2, 25.5}; }
std::vector<double> CurvesV8::GetCurveType35() const { return {1.51, 1.51, 1.48, 1.42, 1.3, 1.24, 1.15, 1.14}; }

// The shared axis of codes 12 and 36 to 43 in this table.
std::vector<double> CurvesV8::GetCommonXAxis() const { return {0, 4, 6, 8, 12, 16, 25.5}; }

// Curves on the common axis, seven values each, starting from 1.
std::vector<double> CurvesV8::GetCurveType12() const { return {1, 1, 0.96, 0.9, 0.83, 0.8, 0.78}; }
std::vector<double> CurvesV8::GetCurveType36() const { return {1, 1, 0.97, 0.92, 0.82, 0.79, 0.78}; }
std::vector<double> CurvesV8::GetCurveType37() const { return {1, 1, 0.97, 0.92, 0.82, 0.79, 0.78}; }
std::vector<double> CurvesV8::GetCurveType38() const { return {1, 1, 0.97, 0.92, 0.82, 0.79, 0.78}; }
std::vector<double> CurvesV8::GetCurveType39() const { return {1, 1, 0.94, 0.88, 0.81, 0.79, 0.77}; }
std::vector<double> CurvesV8::GetCurveType40() const { return {1, 1, 0.96, 0.91, 0.85, 0.82, 0.81}; }
std::vector<double> CurvesV8::GetCurveType41() const { return {1, 1, 0.98, 0.94, 0.86, 0.82, 0.81}; }
std::vector<double> CurvesV8::GetCurveType42() const { return {1, 1, 0.96, 0.91, 0.83, 0.8, 0.79}; }
std::vector<double> CurvesV8::GetCurveType43() const { return {1, 1, 0.96, 0.92, 0.86, 0.85, 0.84}; }

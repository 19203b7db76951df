#include "CharakterystykiKalibracyjneWtryskiwaczy_v8.h"

#include <algorithm>
#include <iterator>

using Set = TCharakterystykiKalibracyjneWtryskiwaczy_v8;

struct Set::CurveBuilders {
    using Builder = std::vector<double> (Set::*)() const;

    std::uint32_t code;
    Builder xAxis;
    Builder curve;
};

const Set::CurveBuilders* Set::FindBuilders(std::int32_t code)
{
    static const CurveBuilders kCurveBuilders[] = {
        {11, &Set::GetXAxisType11, &Set::GetCurveType11},
        {12, &Set::GetCommonXAxis, &Set::GetCurveType12},
        {13, &Set::GetXAxisType13, &Set::GetCurveType13},
        {15, &Set::GetXAxisType15, &Set::GetCurveType15},
        {18, &Set::GetXAxisType18, &Set::GetCurveType18},
        {19, &Set::GetXAxisType19, &Set::GetCurveType19},
        {21, &Set::GetXAxisType21, &Set::GetCurveType21},
        {22, &Set::GetXAxisType22, &Set::GetCurveType22},
        {23, &Set::GetXAxisType23, &Set::GetCurveType23},
        {24, &Set::GetXAxisType24, &Set::GetCurveType24},
        {25, &Set::GetXAxisType25, &Set::GetCurveType25},
        {26, &Set::GetXAxisType26, &Set::GetCurveType26},
        {28, &Set::GetXAxisType28, &Set::GetCurveType28},
        {29, &Set::GetXAxisType29, &Set::GetCurveType29},
        {30, &Set::GetXAxisType30, &Set::GetCurveType30},
        {31, &Set::GetXAxisType31, &Set::GetCurveType31},
        {32, &Set::GetXAxisType32, &Set::GetCurveType32},
        {33, &Set::GetXAxisType33, &Set::GetCurveType33},
        {34, &Set::GetXAxisType34, &Set::GetCurveType34},
        {35, &Set::GetXAxisType35, &Set::GetCurveType35},
        {36, &Set::GetCommonXAxis, &Set::GetCurveType36},
        {37, &Set::GetCommonXAxis, &Set::GetCurveType37},
        {38, &Set::GetCommonXAxis, &Set::GetCurveType38},
        {39, &Set::GetCommonXAxis, &Set::GetCurveType39},
        {40, &Set::GetCommonXAxis, &Set::GetCurveType40},
        {41, &Set::GetCommonXAxis, &Set::GetCurveType41},
        {42, &Set::GetCommonXAxis, &Set::GetCurveType42},
        {43, &Set::GetCommonXAxis, &Set::GetCurveType43},
    };
    const auto unsignedCode = static_cast<std::uint32_t>(code);
    const auto found = std::ranges::find(kCurveBuilders, unsignedCode, &CurveBuilders::code);
    return found == std::end(kCurveBuilders) ? nullptr : found;
}

bool Set::HasCurve(std::int32_t code) const { return FindBuilders(code) != nullptr; }

std::vector<double> Set::GetXAxis(std::int32_t code) const
{
    const CurveBuilders* builders = FindBuilders(code);
    return builders ? (this->*builders->xAxis)() : std::vector<double>{};
}

std::vector<double> Set::GetCurve(std::int32_t code) const
{
    const CurveBuilders* builders = FindBuilders(code);
    return builders ? (this->*builders->curve)() : std::vector<double>{};
}

std::vector<double> Set::GetXAxisType11() const { return {0, 2.4, 3.2, 4.8, 5.9, 8.2, 10.6, 15, 25.5}; }
std::vector<double> Set::GetCurveType11() const { return {1.11, 1.11, 1.12, 1.18, 1.19, 1.19, 1.15, 1.09, 1.06}; }
std::vector<double> Set::GetXAxisType22() const { return {0, 2.4, 3.9, 5.2, 7.8, 10.4, 13, 25.5}; }
std::vector<double> Set::GetCurveType22() const { return {1.17, 1.17, 1.16, 1.15, 1.1, 1.05, 1.03, 1.02}; }
std::vector<double> Set::GetXAxisType23() const { return {0, 3, 5.3, 7.9, 10.5, 13.5, 25.5}; }
std::vector<double> Set::GetCurveType23() const { return {1.2, 1.2, 1.19, 1.13, 1.09, 1.09, 1.09}; }
std::vector<double> Set::GetXAxisType21() const { return {0, 2.9, 5.1, 7.6, 12.6, 25.5}; }
std::vector<double> Set::GetCurveType21() const { return {1.42, 1.42, 1.36, 1.3, 1.21, 1.14}; }
std::vector<double> Set::GetXAxisType25() const { return {0, 2.9, 5.2, 10.1, 25.5}; }
std::vector<double> Set::GetCurveType25() const { return {1.35, 1.35, 1.25, 1.16, 1.13}; }
std::vector<double> Set::GetXAxisType18() const { return {0, 2.1, 4, 5.3, 7.9, 10.5, 14.6, 25.5}; }
std::vector<double> Set::GetCurveType18() const { return {1.12, 1.12, 1.15, 1.15, 1.12, 1.07, 0.99, 0.97}; }
std::vector<double> Set::GetXAxisType15() const { return {0, 3.2, 5.2, 7.8, 10.4, 13, 25.5}; }
std::vector<double> Set::GetCurveType15() const { return {1.3, 1.3, 1.25, 1.15, 1.09, 1.07, 1.03}; }
std::vector<double> Set::GetXAxisType19() const { return {0, 5.5, 8.2, 10.8, 15.2, 25.5}; }
std::vector<double> Set::GetCurveType19() const { return {1.35, 1.35, 1.3, 1.23, 1.1, 1.04}; }
std::vector<double> Set::GetXAxisType26() const { return {0, 2.6, 4, 5.3, 7.9, 10.5, 13.1, 14.9, 25.5}; }
std::vector<double> Set::GetCurveType26() const { return {1.39, 1.39, 1.39, 1.37, 1.33, 1.27, 1.19, 1.15, 1.09}; }
std::vector<double> Set::GetXAxisType13() const { return {0, 2.5, 5.2, 7.8, 10.4, 13, 25.5}; }
std::vector<double> Set::GetCurveType13() const { return {1.15, 1.15, 1.21, 1.19, 1.13, 1.08, 1.04}; }
std::vector<double> Set::GetXAxisType24() const { return {0, 2.9, 3.2, 4.2, 5.5, 8.2, 13.6, 25.5}; }
std::vector<double> Set::GetCurveType24() const { return {1.7, 1.7, 1.65, 1.43, 1.3, 1.22, 1.2, 1.19}; }
std::vector<double> Set::GetXAxisType28() const { return {0, 3.1, 4.8, 8, 11, 14.3, 25.5}; }
std::vector<double> Set::GetCurveType28() const { return {1.38, 1.38, 1.36, 1.3, 1.2, 1.14, 1.1}; }
std::vector<double> Set::GetXAxisType29() const { return {0, 2.9, 4.8, 6.3, 8, 10.2, 13.2, 25.5}; }
std::vector<double> Set::GetCurveType29() const { return {1.35, 1.35, 1.43, 1.44, 1.43, 1.39, 1.29, 1.27}; }
std::vector<double> Set::GetXAxisType30() const { return {0, 3, 5.3, 7.9, 10.5, 13.5, 25.5}; }
std::vector<double> Set::GetCurveType30() const { return {1.2, 1.2, 1.19, 1.13, 1.09, 1.09, 1.09}; }
std::vector<double> Set::GetXAxisType31() const { return {0, 3.2, 4.3, 6.4, 8.5, 10.6, 14.2, 25.5}; }
std::vector<double> Set::GetCurveType31() const { return {1.35, 1.35, 1.34, 1.33, 1.29, 1.24, 1.11, 1.1}; }
std::vector<double> Set::GetXAxisType32() const { return {0, 3.2, 4.3, 6.4, 8.5, 10.6, 14.2, 25.5}; }
std::vector<double> Set::GetCurveType32() const { return {1.32, 1.32, 1.32, 1.31, 1.29, 1.22, 1.06, 1.06}; }
std::vector<double> Set::GetXAxisType33() const { return {0, 3.2, 4.3, 6.4, 8.5, 10.6, 14.2, 25.5}; }
std::vector<double> Set::GetCurveType33() const { return {1.48, 1.49, 1.46, 1.4, 1.29, 1.23, 1.11, 1.11}; }
std::vector<double> Set::GetXAxisType34() const { return {0, 2.8, 3.7, 5.5, 7.3, 9.1, 11.2, 25.5}; }
std::vector<double> Set::GetCurveType34() const { return {1.3, 1.3, 1.31, 1.29, 1.25, 1.19, 0.99, 0.99}; }
std::vector<double> Set::GetXAxisType35() const { return {0, 2.8, 3.7, 5.5, 7.4, 10.4, 15.2, 25.5}; }
std::vector<double> Set::GetCurveType35() const { return {1.51, 1.51, 1.48, 1.42, 1.3, 1.24, 1.15, 1.14}; }

std::vector<double> Set::GetCommonXAxis() const { return {0, 4, 6, 8, 12, 16, 25.5}; }

std::vector<double> Set::GetCurveType12() const { return {1, 1, 0.96, 0.9, 0.83, 0.8, 0.78}; }
std::vector<double> Set::GetCurveType36() const { return {1, 1, 0.97, 0.92, 0.82, 0.79, 0.78}; }
std::vector<double> Set::GetCurveType37() const { return {1, 1, 0.97, 0.92, 0.82, 0.79, 0.78}; }
std::vector<double> Set::GetCurveType38() const { return {1, 1, 0.97, 0.92, 0.82, 0.79, 0.78}; }
std::vector<double> Set::GetCurveType39() const { return {1, 1, 0.94, 0.88, 0.81, 0.79, 0.77}; }
std::vector<double> Set::GetCurveType40() const { return {1, 1, 0.96, 0.91, 0.85, 0.82, 0.81}; }
std::vector<double> Set::GetCurveType41() const { return {1, 1, 0.98, 0.94, 0.86, 0.82, 0.81}; }
std::vector<double> Set::GetCurveType42() const { return {1, 1, 0.96, 0.91, 0.83, 0.8, 0.79}; }
std::vector<double> Set::GetCurveType43() const { return {1, 1, 0.96, 0.92, 0.86, 0.85, 0.84}; }

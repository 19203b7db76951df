/*
 * Finds the engine's cell on the petrol 3D map and publishes how far the current petrol injection
 * time is from the time learnt in that cell. GetWorkingPoint places engine speed on the map's rows
 * and manifold pressure, converted to kPa, on its columns. OnParametersChangedRecalculate uses
 * that cell to write a percentage deviation and a validity flag. Both fall back to zero when no
 * deviation can be computed. HasWorkingPointChanged also watches the turbo setting, because
 * generation 7 moves the pressure axis when that setting changes.
 */
#include "KontrolerZefo_v7.h"

#include "GenerationNumbers.h"
#include "ParameterNumbers.h"
#include "ParameterRules.h"
#include "VZParMapa3D.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <algorithm>
#include <cmath>

// Where the engine runs on the petrol 3D map, and how far the petrol
// injection time now is from the time the map learnt for that cell.

namespace {

using zefo::gen::kPetrolMap3D;
using zefo::gen::kRpm;
constexpr unsigned kManifoldPressure = 1051;
using zefo::gen::kTurbo;
constexpr unsigned kPetrolInjectionTime = 1010;
constexpr unsigned kDeviation = 807;
constexpr unsigned kDeviationValid = 808;
// The manifold pressure is in bar, the map's pressure axis in kPa.
constexpr double kKpaPerBar = 100.0;

using zefo::rules::ValueOf;

// Computes (value − start) / step, adds 0.0001 so that a value rounded just below a boundary
// counts as that cell, then truncates and clamps to 0..count−1. Example: 0.47 bar is 47 kPa; on
// start 20, step 10 this gives 2.7, so column 2. A value below start gives 0. A zero step or an
// empty axis gives 0.
std::int32_t AxisIndex(double value, double start, double step, int count)
{
    if (step == 0.0 || count <= 0)
        return 0;
    const double index = std::trunc((value - start) / step + 0.0001);
    return static_cast<std::int32_t>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

} // namespace

void TKontrolerZefo_v7::GetWorkingPoint(std::int32_t& column, std::int32_t& row)
{
    // Cell 0,0 is also the result when there is no definition or no petrol map.
    column = 0;
    row = 0;
    TZefo_v2* const definition = GetDefinition();
    const auto* const map = definition ? definition->FindParameter<TVZPar_template3DMap>(kPetrolMap3D) : nullptr;
    if (!map)
        return;
    row = AxisIndex(ValueOf(*definition, kRpm), map->GetYStart(), map->GetYStep(), map->GetRowCount());
    column = AxisIndex(ValueOf(*definition, kManifoldPressure) * kKpaPerBar, map->GetXStart(), map->GetXStep(),
                       map->GetColumnCount());
}

bool TKontrolerZefo_v7::HasWorkingPointChanged()
{
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return false;
    return std::ranges::any_of(std::initializer_list<unsigned>{kRpm, kManifoldPressure, kTurbo}, [&](unsigned number) {
        const auto* const param = definition->FindParameter<TVirtualZefoScalarParam>(number);
        return param && param->IsChanged();
    });
}

void TKontrolerZefo_v7::OnParametersChangedRecalculate()
{
    TKontrolerZefo_v6::OnParametersChangedRecalculate();
    TZefo_v2* const definition = GetDefinition();
    // In file mode, the deviation and the validity flag keep their last values.
    if (!definition || IsFileMode())
        return;
    std::int32_t column = 0;
    std::int32_t row = 0;
    GetWorkingPoint(column, row);

    double deviation = 0.0;
    bool valid = false;
    const auto* const map = definition->FindParameter<TVZPar_template3DMap>(kPetrolMap3D);
    const double injectionTime = ValueOf(*definition, kPetrolInjectionTime);
    // A deviation is computed only when ZaworLPG_Otwarty is 1, the cell is filled and the
    // injection time is not zero; otherwise 0 and invalid are written.
    if (map && ValueOf(*definition, zefo::par::ZaworLPG_Otwarty) == 1.0 && map->IsCellFilledAt(column, row) &&
        injectionTime != 0.0) {
        const double learnt = map->GetCellValueAt(column, row);
        valid = true;
        // Percent above or below the learnt time. Example: 5.5 ms against a learnt 5.0 ms gives
        // 5.5 / 5.0 × 100 − 100 = +10; 4.5 ms gives −10.
        deviation = injectionTime / learnt * 100.0 - 100.0;
    }
    if (auto* const shown = definition->FindParameter<TVirtualZefoScalarParam>(kDeviation))
        shown->SetValue(deviation);
    if (auto* const validity = definition->FindParameter<TVirtualZefoScalarParam>(kDeviationValid))
        validity->SetValue(valid ? 1.0 : 0.0);
}

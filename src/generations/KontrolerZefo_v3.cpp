/*
 * Adds the presets of injector types 12 and 13 to the generation-2 injector-type rule. After a
 * local edit of the injector type, the matching row sets parameters 111, 116, 119 and 226.
 */
#include "KontrolerZefo_v3.h"

#include "GenerationNumbers.h"
#include "ParameterRules.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <cmath>

namespace {

using zefo::gen::kInjectorType;
constexpr unsigned kPresetNumbers[] = {111, 116, 119, 226};

constexpr TKontrolerZefo_v3::TInjectorPreset kPresets[] = {
    {12, {0.6, 2.5, 40, 2.0}},
    {13, {0.6, 3.0, 50, 2.0}},
};

} // namespace

void TKontrolerZefo_v3::OnInjectorTypeChanged()
{
    // The generation-2 table ends at code 11, so for codes 12 and 13 that call changes nothing and
    // the rows here apply. Any other code matches no row below.
    TKontrolerZefo_v2::OnInjectorTypeChanged();
    ApplyInjectorPreset(kPresets);
}

void TKontrolerZefo_v3::ApplyInjectorPreset(std::span<const TInjectorPreset> presets)
{
    TZefo_v2* const definition = GetDefinition();
    auto* const typeParam = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kInjectorType) : nullptr;
    // Only a local edit presets; a controller's reading does not.
    if (!typeParam || !typeParam->IsWriteRequested())
        return;
    const double type = std::trunc(typeParam->GetValue());
    for (const TInjectorPreset& preset : presets) {
        if (preset.type == type)
            zefo::rules::SetValues(*definition, kPresetNumbers, preset.values);
    }
}

#include "KontrolerZefo_v3.h"

#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <cmath>
#include <iterator>

namespace {

constexpr unsigned kInjectorTypeNumber = 112;

// Opening and closing time, start of the limitation, limitation duty,
// heating time.
constexpr unsigned kPresetNumbers[] = {111, 116, 119, 226};

struct TInjectorPreset {
    double type;
    double values[std::size(kPresetNumbers)];
};

constexpr TInjectorPreset kPresets[] = {
    {12, {0.6, 2.5, 40, 2.0}},
    {13, {0.6, 3.0, 50, 2.0}},
};

} // namespace

void TKontrolerZefo_v3::OnInjectorTypeChanged()
{
    TKontrolerZefo_v2::OnInjectorTypeChanged();
    TZefo_v2* const definition = GetDefinition();
    auto* const typeParam = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kInjectorTypeNumber) : nullptr;
    // Only a local edit presets; a controller's reading does not.
    if (!typeParam || !typeParam->IsWriteRequested())
        return;
    const double type = std::trunc(typeParam->GetValue());
    for (const TInjectorPreset& preset : kPresets) {
        if (preset.type != type)
            continue;
        for (std::size_t i = 0; i < std::size(kPresetNumbers); ++i) {
            if (auto* const param = definition->FindParameter<TVirtualZefoScalarParam>(kPresetNumbers[i]))
                param->SetValue(preset.values[i]);
        }
    }
}

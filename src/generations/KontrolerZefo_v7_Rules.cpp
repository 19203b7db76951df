#include "KontrolerZefo_v7.h"

#include "GenerationNumbers.h"
#include "VZParByte.h"
#include "VZParMapa3D.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <cmath>

// The rules generation 7 runs on every tick: the pressure axis of the 3D maps
// follows the turbo setting, and the OBD adaptation may not start below the
// lowest engine speed on gas.

namespace {

using zefo::gen::kTurbo;
using zefo::gen::kAdaptation3D;
constexpr unsigned kAdaptation = 720;
constexpr unsigned kLowestRpmOnGas = 117;
constexpr unsigned kObdAdaptationRpm = 1324;
constexpr double kObdAdaptationRpmMaximum = 2500;
constexpr unsigned kMaps3D[] = {1220, 1221};

struct TPressureAxis {
    double start;
    double step;
};
constexpr TPressureAxis kAspirated{10.0, 5.0};
constexpr TPressureAxis kTurbocharged{20.0, 10.0};

} // namespace

void TKontrolerZefo_v7::Attach(TZefo_v2* definition, zefo::DefinitionFactory* recogniser)
{
    TKontrolerZefo_v6::Attach(definition, recogniser);
    HookParameter(kTurbo, true, static_cast<THandler>(&TKontrolerZefo_v7::OnTurboSettingChanged));
    HookGeneration7Requests(*definition);
}

void TKontrolerZefo_v7::Process()
{
    TKontrolerZefo_v6::Process();
    adaptationPollTimer_.Poll();
    TZefo_v2* const definition = GetDefinition();
    if (!definition)
        return;
    FollowTurboSetting(*definition);
    KeepOneAdaptationOn(*definition);
    KeepObdAdaptationAboveGasRpm(*definition);
    ReadRpmCorrectionsWhenAdaptation3DSwitchedOn(*definition);
}

bool TKontrolerZefo_v7::IsChangedByProcess(unsigned number) const
{
    return number == kAdaptation3D || TKontrolerZefo_v6::IsChangedByProcess(number);
}

void TKontrolerZefo_v7::KeepOneAdaptationOn(TZefo_v2& definition)
{
    auto* const adaptation3D = definition.FindParameter<TVirtualZefoScalarParam>(kAdaptation3D);
    const auto* const adaptation = definition.FindParameter<TVirtualZefoScalarParam>(kAdaptation);
    if (!adaptation3D || !adaptation || !(adaptation3D->IsChanged() || adaptation->IsChanged()))
        return;
    if (adaptation3D->GetValue() == 1.0 && adaptation->GetValue() == 1.0)
        adaptation3D->SetValue(0.0);
}

void TKontrolerZefo_v7::OnTurboSettingChanged()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const turbo = definition ? definition->FindParameter<TVirtualZefoScalarParam>(kTurbo) : nullptr;
    // The maps were collected on the other axis: the controller starts them
    // afresh. Without a link the clears would reach nothing.
    if (!turbo || turbo->GetValue() == turboValue_ || !IsLinkUp())
        return;
    for (const auto* request : {&zefo::request::ClearPetrolMap, &zefo::request::ClearGasMap}) {
        if (TVZTransmissionCombinedPacket_v2* const clear = definition->FindPacket(*request))
            clear->Send();
    }
}

void TKontrolerZefo_v7::FollowTurboSetting(TZefo_v2& definition)
{
    const auto* const turbo = definition.FindParameter<TVirtualZefoScalarParam>(kTurbo);
    if (!turbo || !turbo->IsChanged())
        return;
    turboValue_ = turbo->GetValue();
    const TPressureAxis& axis = turboValue_ == 0.0 ? kAspirated : kTurbocharged;
    for (const unsigned number : kMaps3D) {
        if (auto* const map = definition.FindParameter<TVZPar_template3DMap>(number)) {
            map->SetXStep(axis.step);
            map->SetXStart(axis.start);
        }
    }
}

void TKontrolerZefo_v7::KeepObdAdaptationAboveGasRpm(TZefo_v2& definition)
{
    const auto* const lowest = definition.FindParameter<TVirtualZefoScalarParam>(kLowestRpmOnGas);
    auto* const threshold = definition.FindParameter<zefo::ByteCodedParam>(kObdAdaptationRpm);
    if (!lowest || !threshold || !lowest->IsChanged())
        return;
    // The lowest speed on gas rounded up to hundreds, whoever changed it: the
    // user, a settings file or the controller's own image. A threshold below
    // it is raised, and so written to the controller.
    const double minimum = std::round((lowest->GetValue() + 49.99) / 100.0) * 100.0;
    threshold->SetLimits(minimum, kObdAdaptationRpmMaximum);
    if (threshold->GetValue() < minimum)
        threshold->SetValue(minimum);
}

bool TKontrolerZefo_v7::IsAdaptationEnabled()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const adaptation3D =
        definition ? definition->FindParameter<TVirtualZefoScalarParam>(kAdaptation3D) : nullptr;
    return TKontrolerZefo_v6::IsAdaptationEnabled() || (adaptation3D && adaptation3D->GetValue() != 0.0);
}

bool TKontrolerZefo_v7::HasAdaptationStateChanged()
{
    TZefo_v2* const definition = GetDefinition();
    const auto* const adaptation3D =
        definition ? definition->FindParameter<TVirtualZefoScalarParam>(kAdaptation3D) : nullptr;
    return TKontrolerZefo_v6::HasAdaptationStateChanged() || (adaptation3D && adaptation3D->IsChanged());
}

/*
 * Steps that controllers take on parameters looked up by number through the definition's
 * FindParameter. Each step does nothing, or yields 0, when that lookup returns null, so a missing
 * parameter or one of another type is passed over. ApplyDefaultsLocally wraps ApplyDefaults in a
 * QueueAcceptingAsSuccess scope. That scope locks the definition's queue as success on
 * construction and unlocks it on destruction. Every setter call therefore runs while the lock is
 * held.
 */
#include "ParameterRules.h"

#include "VZParBits.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v2.h"

namespace zefo::rules {

void SetParameterActive(TZefo_v2& definition, unsigned number, bool active)
{
    auto* const object = definition.FindParameter<TVirtualZefoInternalParam>(number);
    if (!object)
        return;
    // Activation and deactivation both go through the registry and are keyed by the object as well
    // as its number.
    if (active)
        definition.GetRegistry().ActivateParameter(object, number);
    else
        definition.GetRegistry().DeactivateParameter(object, number);
}

void HoldBit(TZefo_v2& definition, unsigned number, std::int8_t value, bool hold)
{
    auto* const bit = definition.FindParameter<TVZPar_template1BitParam>(number);
    if (!bit)
        return;
    // Holding passes 1 and the value to SetForcedValue; letting go only calls
    // EnableForcedValue(0), so the last held value is not passed again.
    if (hold)
        bit->SetForcedValue(1, value);
    else
        bit->EnableForcedValue(0);
}

double ValueOf(const TZefo_v2& definition, unsigned number)
{
    const auto* const parameter = definition.FindParameter<TVirtualZefoScalarParam>(number);
    return parameter ? parameter->GetValue() : 0.0;
}

double DecodedValueOf(const TZefo_v2& definition, unsigned number)
{
    auto* const parameter = definition.FindParameter<TVirtualZefoScalarParam>(number);
    if (!parameter)
        return 0.0;
    // Decodes before reading, so the value reflects the raw data now held rather than what the
    // last cycle decoded.
    parameter->DecodeRawData();
    return parameter->GetValue();
}

void SetValues(TZefo_v2& definition, std::span<const unsigned> numbers, std::span<const double> values)
{
    // Stops at the shorter span: three numbers with two values set only the first two parameters.
    for (std::size_t i = 0; i < numbers.size() && i < values.size(); ++i)
        if (auto* const param = definition.FindParameter<TVirtualZefoScalarParam>(numbers[i]))
            param->SetValue(values[i]);
}

void ApplyDefaults(TZefo_v2& definition, std::span<const Default> defaults)
{
    for (const Default& entry : defaults) {
        auto* const param = definition.FindParameter<TVirtualZefoScalarParam>(entry.number);
        if (!param)
            continue;
        // A map entry takes the value in every element through SetEveryValue; a plain scalar takes
        // it once.
        if (entry.everyElement)
            param->SetEveryValue(entry.value);
        else
            param->SetValue(entry.value);
    }
}

void ApplyDefaultsLocally(TZefo_v2& definition, std::span<const Default> defaults)
{
    // The guard lives until the function returns, so the lock covers all the setter calls; because
    // its destructor unlocks, the queue is also unlocked when a setter throws.
    const QueueAcceptingAsSuccess accepting(definition.GetQueue());
    ApplyDefaults(definition, defaults);
}

QueueAcceptingAsSuccess::QueueAcceptingAsSuccess(TVirtualZefoTransmissionQueue& queue) : queue_(queue)
{
    queue_.LockAsSuccess();
}

QueueAcceptingAsSuccess::~QueueAcceptingAsSuccess() { queue_.Unlock(); }

} // namespace zefo::rules

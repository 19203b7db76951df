#pragma once

#include "ImprovedVCLTimer.h"
#include "VirtualZefoInterfaces.h"

namespace zefo::maps {

// The controller's scalar parameter `number`, or null when it lacks it.
inline TAVirtualZefoScalarParam* ScalarOf(TAVirtualZefo& controller, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    return controller.GetScalarParam(number, scalar) ? scalar : nullptr;
}

// Starts a write-back countdown again from now: the write follows the last edit.
inline void RestartCountdown(TImprovedVCLTimer& timer)
{
    timer.SetEnabled(false);
    timer.SetEnabled(true);
}

} // namespace zefo::maps

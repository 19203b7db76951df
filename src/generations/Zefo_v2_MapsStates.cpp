#include "Zefo_v2.h"

// Maps, states, current errors and auto-calibration multipliers (1200 to 1571).

void TZefo_v2::CreateMapAndStateParameters() {}

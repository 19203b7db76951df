#include "Zefo_v2.h"

// Injector corrections, multiplier map and information area (300 to 640).

void TZefo_v2::CreateCorrectionParameters() {}

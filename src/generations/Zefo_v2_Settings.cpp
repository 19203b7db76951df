#include "Zefo_v2.h"

// Settings parameters and calibration commands (101 to 226).

void TZefo_v2::CreateSettingsParameters() {}

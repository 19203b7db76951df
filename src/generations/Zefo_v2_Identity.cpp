#include "Zefo_v2.h"

// Identity and firmware-information parameters (1 to 80).

void TZefo_v2::CreateIdentityParameters() {}

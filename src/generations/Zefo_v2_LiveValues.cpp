#include "Zefo_v2.h"

// Live values (1001 to 1111).

void TZefo_v2::CreateLiveValueParameters() {}

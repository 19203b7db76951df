#include "Zefo_v2.h"

// Generation-2 packet set.

void TZefo_v2::CreatePacketSet() {}

void TZefo_v2::FinishPacketSet() {}

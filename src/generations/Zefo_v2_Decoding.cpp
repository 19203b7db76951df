#include "Zefo_v2.h"

// Decoding of the settings image, the live-data frame and the boot-loader
// information reply into the parameters' raw data.

void TZefo_v2::OnSettingsReply() {}

void TZefo_v2::OnSettingsImageReply() {}

void TZefo_v2::OnCalibrationAbortReply() {}

bool TZefo_v2::DecodeSettingsImage(const Bytes&) { return false; }

void TZefo_v2::OnLiveDataReply() {}

void TZefo_v2::OnMainQueueLiveDataReply() {}

void TZefo_v2::DecodeLiveData(const Bytes&) {}

void TZefo_v2::OnBootloaderInfoReply() {}

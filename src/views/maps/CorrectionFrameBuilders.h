#pragma once

#include "FrameBuilder.h"

namespace zefo {

// The correction frames a window hosts, each with its registrations for the
// brand's fan-out. The RPM table edits the map chart's correction map, so it
// is built after the map chart frame and must go before it.
BuiltFrame BuildFrameKorekcjaOdTemperatury(const FrameHost& host);
BuiltFrame BuildFrameKorekcjaOdObrotow(const FrameHost& host);
BuiltFrame BuildFrameKorekcjaOdCisnienia(const FrameHost& host);
// The lambda-emulation map for a host that places it (the main window does not).
BuiltFrame BuildFrameMapaEmulacjiLambda(const FrameHost& host);

} // namespace zefo

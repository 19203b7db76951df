#pragma once

#include "FrameBuilder.h"

namespace zefo {

// The parameter tab until the parameter pages exist: a button that dumps
// every parameter of the connected controller into a text field. It takes
// the parameter tab's place in the brand's fan-out for its caption.
BuiltFrame BuildParameterDumpPage(const FrameHost& host);

} // namespace zefo

#pragma once

#include "VZParByte.h"

// The lambda-probe emulation threshold: one byte, value = raw x step. Its
// top value is 256 steps, one more than the byte holds; the conversion holds
// it at 255 (the saturation of the one-byte kind), so the highest setting
// never wraps round to 0. A negative result is held at 0.
class TVZPar_ProgEmulacjiSondyLambda : public TVZPar_template1ByteParam {
public:
    using TVZPar_template1ByteParam::TVZPar_template1ByteParam;
};

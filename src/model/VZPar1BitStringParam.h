#pragma once

#include "VZParBits.h"
#include "VirtualZefoParamWithString.h"

#include <cstdint>

// An on/off setting with a name for each of its two states.
class TVZPar_template1BitStringParam : public TVZPar_template1BitParam, public TVirtualZefoParamWithString {
public:
    TVZPar_template1BitStringParam(TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted,
                                   TVirtZefoLangTranslator& translator)
        : TVZPar_template1BitParam(packet, inverted), TVirtualZefoParamWithString(translator)
    {
    }
};

#pragma once

#include "VZParBits.h"

// The kind of the gas-level sensor. Bit 1 of its code tells which way the
// sensor's signal runs, so the LED-threshold view picks its comparison sign
// from it.
class TVZPar_CzujnikPoziomuGazu_Rodzaj : public TVZPar_templateMultiBitStringParam {
public:
    TVZPar_CzujnikPoziomuGazu_Rodzaj(TVirtualZefoTransmissionPacket* packet, int bitCount,
                                     TVirtZefoLangTranslator& translator)
        : TVZPar_templateMultiBitStringParam(packet, bitCount, translator)
    {
    }

    // True for codes 0 and 1, false for 2 and 3.
    bool IsBit1Clear() const { return GetRawBit(1) == 0; }
};

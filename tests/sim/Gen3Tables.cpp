/*
 * Builds the generation-3 tables once, on first call, as a copy of the generation-2 tables with
 * only the firmware information and serial number replaced. Every later call returns the same
 * object.
 */
#include "ControllerTables.h"

namespace zefo {

const ControllerTables& Gen3Tables()
{
    static const ControllerTables tables = [] {
        // A copy, so the generation-2 tables stay as they are.
        ControllerTables t = Gen2Tables();
        // Firmware 3.1 built 2009-06-22 14:05:10 on model 1, type 1, board 2.
        t.image.firmwareInfo = {3, 1, 22, 6, 0x07, 0xD9, 14, 5, 10, 1, 1, 2};
        t.image.serialNumber = {0x10, 0x03, 0x09, 0x06, 0x15, 0x23, 0x45, 0x63, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return t;
    }();
    return tables;
}

} // namespace zefo

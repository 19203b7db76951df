#pragma once

#include "KontrolerZefo_v2.h"
#include "VZParByte.h"
#include "VirtZefoParamBucket.h"
#include "Zefo_v2.h"

#include <cstdint>
#include <vector>

namespace gentest {

// A definition built from part of the tables still gets its application-side
// controller, which refuses a definition without the packets and parameters
// it subscribes to: this adds a bare stand-in, through the definition's own
// builders, for each one the partial build left out.
template <typename AddPacket, typename AddParameter>
void AddControllerStandIns(const TZefo_v2& zefo, AddPacket addPacket, AddParameter addParameter)
{
    for (const std::vector<std::uint8_t>& request : TKontrolerZefo_v2::RequiredPackets()) {
        if (!zefo.FindPacket(request))
            addPacket(request);
    }
    for (const unsigned number : TKontrolerZefo_v2::RequiredParameters()) {
        if (!zefo.FindParameter<TVirtualZefoInternalParam>(number))
            addParameter(number);
    }
}

} // namespace gentest

#pragma once

#include "InfoOFirmware.h"

#include <cstdint>
#include <memory>

class TVirtualZefoCommPort;
class TZefo_v2;

// The generation recogniser as the definitions see it: it builds the
// definition object of a controller's generation. Definitions only keep a
// pointer to it and hand it back when they need a fresh definition of the
// same controller.
class TInicjalizatorWersji {
public:
    static constexpr std::uint32_t kHighestGeneration = 11;

    virtual ~TInicjalizatorWersji() = default;

    // Whether this program has a definition of the generation.
    virtual bool IsGenerationSupported(std::uint32_t generation) const { return generation <= kHighestGeneration; }

    // A new definition of the record's generation (its firmware major
    // version) on `port`; null for a generation without a definition. With
    // `setUp` the definition is also set up with this recogniser and given
    // the record as its controller's identity. The caller owns the result.
    virtual std::unique_ptr<TZefo_v2> CreateZefo(TInfoOFirmware record, std::shared_ptr<TVirtualZefoCommPort> port,
                                                 bool setUp)
        = 0;
};

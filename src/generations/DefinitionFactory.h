#pragma once

#include "InfoOFirmware.h"

#include <cstdint>
#include <memory>

class TVirtualZefoCommPort;
class TZefo_v2;

namespace zefo {

// The generation recogniser (TInicjalizatorWersji, in the app folder) as the
// definitions see it: the factory of a controller's definition. Definitions
// only keep a pointer to it and hand it back when they need a fresh
// definition of the same controller; the interface keeps this folder free of
// the application's units.
class DefinitionFactory {
public:
    static constexpr std::uint32_t kHighestGeneration = 11;

    virtual ~DefinitionFactory() = default;

    // Whether this program has a definition of the generation.
    virtual bool IsGenerationSupported(std::uint32_t generation) const { return generation <= kHighestGeneration; }

    // A new definition of the record's generation (its firmware major
    // version) on `port`; null for a generation without a definition. With
    // `setUp` the definition is also set up with this factory and given the
    // record as its controller's identity. The caller owns the result.
    virtual std::unique_ptr<TZefo_v2> CreateZefo(TInfoOFirmware record, std::shared_ptr<TVirtualZefoCommPort> port,
                                                 bool setUp)
        = 0;
};

} // namespace zefo

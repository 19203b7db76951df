#pragma once

#include <canberra.h>

namespace zefo {

// The functions of the event-sound library that the adaptation sounds call,
// opened when the first sound is played (see SharedLibrary).
struct CanberraFunctions {
    decltype(&::ca_context_create) context_create;
    decltype(&::ca_context_destroy) context_destroy;
    decltype(&::ca_context_play) context_play;
    decltype(&::ca_context_cancel) context_cancel;
};

// libcanberra, loaded on the first call; throws std::runtime_error saying so
// when it cannot be loaded (and tries again on the next call).
const CanberraFunctions& Canberra();

} // namespace zefo

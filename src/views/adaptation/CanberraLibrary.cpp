/*
 * Opens the event-sound library on first use and resolves the four context functions the
 * adaptation sounds call into one table, shared by every caller of Canberra().
 */
#include "CanberraLibrary.h"

#include "SharedLibrary.h"

namespace zefo {

namespace {

struct LoadedCanberra {
    SharedLibrary library{ZEFO_SONAME_CANBERRA, "to play sounds"};
    // Members initialise in declaration order, so `library` is open before these entries resolve
    // their functions from it.
    CanberraFunctions functions{
        .context_create = ZEFO_RESOLVE(library, ca_context_create),
        .context_destroy = ZEFO_RESOLVE(library, ca_context_destroy),
        .context_play = ZEFO_RESOLVE(library, ca_context_play),
        .context_cancel = ZEFO_RESOLVE(library, ca_context_cancel),
    };
};

} // namespace

const CanberraFunctions& Canberra()
{
    // A load that throws leaves this static unbuilt, so the next call tries again.
    static const LoadedCanberra canberra;
    return canberra.functions;
}

} // namespace zefo

#pragma once

// A full generation-2 definition without a port, built once per fuzzing
// process: building it takes far longer than one input. A target builds it in
// LLVMFuzzerInitialize, after MakeApplication.

#include "FuzzApplication.h"
#include "KontrolerZefo_v2.h"
#include "Zefo_v2.h"

#include <QString>

#include <cstdlib>
#include <memory>

namespace fuzz {

inline TZefo_v2& Definition()
{
    static const std::unique_ptr<TZefo_v2> definition = [] {
        RequireApplication();
        auto made = std::make_unique<TZefo_v2>(nullptr, QString());
        made->Setup(nullptr);
        return made;
    }();
    return *definition;
}

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzz

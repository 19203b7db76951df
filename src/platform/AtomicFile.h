#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace zefo {

// Writes `data` to `path` through a temporary file in the same folder that is
// renamed over the target, so a failure never leaves a half-written file.
// Throws std::runtime_error naming the file and the reason on failure; the
// previous contents of `path` are then untouched.
void WriteFileAtomically(const QString& path, std::span<const std::uint8_t> data);

} // namespace zefo

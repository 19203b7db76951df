#pragma once

#include <cstdint>

namespace osctest {

// A live recording on disk: the file header, then one record per sample.
inline constexpr std::int64_t kHeaderBytes = 527;
inline constexpr std::int64_t kRecordBytes = 185;

} // namespace osctest

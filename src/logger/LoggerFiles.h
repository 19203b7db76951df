#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// File access on the logger's drive. The logger reads and writes the medium
// behind the PC's back, so what we write must reach the medium before we wait
// for it, and what we read must come from the medium, not from our cache.
namespace zefo::logger {

// Writes `bytes` at offset 0 of an existing file and flushes them to the
// medium. False when the file cannot be opened or the write or flush fails.
bool WriteExistingSynced(const QString& path, std::span<const std::uint8_t> bytes);

// Creates or replaces the file with `bytes`, flushes it to the medium and
// reads it back; false unless every step succeeded and the copy matches.
bool WriteFileVerified(const QString& path, std::span<const std::uint8_t> bytes);

struct UncachedRead {
    // The bytes read; shorter than asked when the read stopped early.
    std::vector<std::uint8_t> bytes;
    bool opened = false;
    // The whole range lies inside the file or device and was read.
    bool complete = false;
    // errno of the failed open or read; 0 otherwise.
    int error = 0;
};

// Reads `length` bytes at `offset` past the page cache (O_DIRECT where the
// file system takes it, else after dropping the file's cached pages). A range
// that ends beyond the file's or device's size is read up to its end.
UncachedRead ReadUncached(const QString& path, std::uint64_t offset, std::size_t length);

} // namespace zefo::logger

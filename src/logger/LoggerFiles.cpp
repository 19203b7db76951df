/*
 * Implements the logger-drive file helpers on raw POSIX descriptors. Writes go through WriteAll
 * and fsync, and a failed close counts as a failure too; WriteFileVerified then reads the file
 * back through ReadUncached. ReadUncached opens with O_DIRECT where the file system accepts it,
 * widening the range to 4096-byte blocks in an aligned buffer, and otherwise drops the file's
 * cached pages with posix_fadvise before an ordinary read.
 */
#include "LoggerFiles.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace zefo::logger {

namespace {

// Direct I/O wants offset, length and buffer aligned to the device's block.
constexpr std::uint64_t kDirectAlignment = 4096;

// Owns one descriptor, -1 meaning none, and closes it on destruction unless Close already did.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closing reports the last write errors of some file systems.
    bool Close()
    {
        // The descriptor is given up before closing, so the destructor never closes it a second
        // time, even when close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

int Open(const QString& path, int flags, mode_t mode = 0)
{
    // O_CLOEXEC is always added, so a started child process does not inherit the descriptor.
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // Each chunk goes at its own offset from the start of the file, so the file position never
        // matters; bytes already past the written range stay as they were.
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, which keeps the loop from spinning forever.
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `length` bytes at `offset`, stopping once `enough` have come
// (an uncached read must ask for whole blocks but may stop at the end of the
// file, where a further read would start off a block boundary); the count
// read, or -1.
ssize_t ReadAt(int fd, void* buffer, std::size_t length, std::uint64_t offset, std::size_t enough)
{
    std::size_t done = 0;
    while (done < enough) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // End of file: the shorter count is returned as it is.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// O_DIRECT where the file system takes it; `direct` tells which came.
int OpenForUncachedRead(const QString& path, bool& direct)
{
    const QByteArray name = QFile::encodeName(path);
    direct = true;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    // Only EINVAL, the file system refusing O_DIRECT, leads to the plain open; any other failure
    // is returned with errno set.
    if (fd >= 0 || errno != EINVAL)
        return fd;
    direct = false;
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

bool WriteExistingSynced(const QString& path, std::span<const std::uint8_t> bytes)
{
    // No O_CREAT: a missing mailbox file fails instead of being created.
    FileDescriptor file(Open(path, O_RDWR));
    if (!file.IsOpen())
        return false;
    // Close is tried even after a failed write, and both it and the write with its flush must
    // succeed.
    const bool synced = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    return file.Close() && synced;
}

bool WriteFileVerified(const QString& path, std::span<const std::uint8_t> bytes)
{
    {
        // Scoped, so the file is closed before it is read back.
        FileDescriptor file(Open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644));
        if (!file.IsOpen())
            return false;
        const bool synced = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
        if (!file.Close() || !synced)
            return false;
    }
    const UncachedRead back = ReadUncached(path, 0, bytes.size());
    // std::equal over both ranges also needs equal lengths, so a shorter read-back fails.
    return back.complete && std::equal(back.bytes.begin(), back.bytes.end(), bytes.begin(), bytes.end());
}

UncachedRead ReadUncached(const QString& path, std::uint64_t offset, std::size_t length)
{
    UncachedRead result;
    bool direct = true;
    FileDescriptor file(OpenForUncachedRead(path, direct));
    if (!file.IsOpen()) {
        result.error = errno;
        return result;
    }
    result.opened = true;
    // The end offset gives the size of a regular file and of a block device alike.
    const off_t size = ::lseek(file.Get(), 0, SEEK_END);
    if (size < 0) {
        result.error = errno;
        return result;
    }
    // A range that runs past the end is read up to the end; the caller sees
    // fewer bytes and an incomplete read.
    if (offset > static_cast<std::uint64_t>(size))
        return result;

    if (!direct) {
        ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_DONTNEED);
        result.bytes.resize(length);
        const ssize_t n = ReadAt(file.Get(), result.bytes.data(), length, offset, length);
        if (n < 0) {
            result.error = errno;
            result.bytes.clear();
            return result;
        }
        result.bytes.resize(static_cast<std::size_t>(n));
        result.complete = result.bytes.size() == length;
        return result;
    }

    // Example: offset 5000, length 512 gives start 4096 and end (5000 + 512 + 4095) / 4096 * 4096
    // = 8192, one 4096-byte block.
    const std::uint64_t start = offset / kDirectAlignment * kDirectAlignment;
    const std::uint64_t end = (offset + length + kDirectAlignment - 1) / kDirectAlignment * kDirectAlignment;
    const auto span = static_cast<std::size_t>(end - start);
    const std::unique_ptr<void, FreeDeleter> buffer(std::aligned_alloc(kDirectAlignment, span));
    if (!buffer)
        return result;
    // Example: a 6000-byte file with start 4096 needs only 1904 bytes, so the read may stop there;
    // offset 5000 then yields min(512, 1904 - 904) = 512 bytes, offset 5800 only 200.
    const auto untilEnd = static_cast<std::size_t>(std::min<std::uint64_t>(span, static_cast<std::uint64_t>(size) - start));
    const ssize_t n = ReadAt(file.Get(), buffer.get(), span, start, untilEnd);
    if (n < 0) {
        result.error = errno;
        return result;
    }
    const auto* first = static_cast<const std::uint8_t*>(buffer.get()) + (offset - start);
    // When the read ended before the requested offset, nothing is available and the result is
    // incomplete.
    const std::size_t available = static_cast<std::uint64_t>(n) > offset - start
                                      ? std::min<std::size_t>(length, static_cast<std::size_t>(n) - (offset - start))
                                      : 0;
    result.bytes.assign(first, first + available);
    result.complete = available == length;
    return result;
}

} // namespace zefo::logger

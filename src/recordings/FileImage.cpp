/*
 * Maps a whole file read-only through open, fstat and mmap, and unmaps it when the last shared
 * owner releases the image. Map gives null on any failure, and the caller then reads the file
 * through a stream.
 */
#include "FileImage.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace zefo::recordings {

namespace {

// The descriptor is needed only until the mapping is made.
class Descriptor {
public:
    explicit Descriptor(const QString& fileName) : fd_(::open(QFile::encodeName(fileName).constData(), O_RDONLY)) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::shared_ptr<const FileImage> FileImage::Map(const QString& fileName)
{
    // The descriptor is closed when Map returns; the mapping stays valid without it.
    const Descriptor file(fileName);
    struct stat status {};
    // An unopenable, non-regular or empty file gives null, as does a size that the qsizetype used
    // in Bytes cannot hold.
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
        || status.st_size > std::numeric_limits<qsizetype>::max())
        return nullptr;
    const auto size = static_cast<std::size_t>(status.st_size);
    // Every page is mapped at once: one call instead of a fault per page read.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Get(), 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    // The constructor is private, so the image is made with new rather than make_shared.
    return std::shared_ptr<const FileImage>(new FileImage(static_cast<const std::uint8_t*>(mapped), size));
}

// munmap takes a non-const pointer, hence the cast.
FileImage::~FileImage() { ::munmap(const_cast<std::uint8_t*>(data_), size_); }

QByteArray FileImage::Bytes() const
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data_), static_cast<qsizetype>(size_));
}

} // namespace zefo::recordings

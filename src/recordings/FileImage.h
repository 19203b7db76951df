#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zefo::recordings {

// A whole file mapped read-only into memory. The file's pages are already in
// the page cache after a read, so mapping them costs next to nothing, while
// copying a long recording into fresh memory makes the system find and clear
// a page for every 4 KB of it. Channels read from it keep it alive. A file
// cut short by another program while mapped cannot be read past its new end,
// so the views take the values over into their series right after opening.
class FileImage {
public:
    // Null when the file cannot be mapped (missing, empty, not a plain file);
    // the caller then reads it through a stream.
    static std::shared_ptr<const FileImage> Map(const QString& fileName);

    ~FileImage();
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // The bytes, not copied: valid while this image lives.
    QByteArray Bytes() const;

private:
    FileImage(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace zefo::recordings

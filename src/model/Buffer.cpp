/*
 * Implements TBuffer's storage and its bounds-tested copies. reset reallocates the owned array,
 * and the vector and file methods fill or copy it whole. Each positional copy goes through Need,
 * which throws EEndOfBuffer before any byte is touched.
 */
#include "Buffer.h"

#include <QFile>

void TBuffer::reset(std::uint32_t size)
{
    data_.reset();
    size_ = 0;
    if (size > 0) {
        // make_unique_for_overwrite leaves the bytes unset, so each caller fills them.
        data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        size_ = size;
    }
}

void TBuffer::fromVector(const std::vector<std::uint8_t>& bytes)
{
    reset(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(data_.get(), bytes.data(), bytes.size());
}

void TBuffer::toVector(std::vector<std::uint8_t>& bytes) const
{
    bytes.assign(data_.get(), data_.get() + size_);
}

void TBuffer::fromFile(const QString& fileName, int count)
{
    QFile file(fileName);
    // A file that cannot be opened leaves the buffer as it was.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A count of 0 or less reads the whole file. A larger count than the file pads with zeros:
    // count 8 on a 5-byte file gives 5 bytes plus 3 zeros.
    std::uint32_t n = count > 0 ? static_cast<std::uint32_t>(count) : static_cast<std::uint32_t>(file.size());
    reset(n);
    if (n > 0) {
        const auto got = file.read(reinterpret_cast<char*>(data_.get()), n);
        // Bytes beyond the end of the file are left as zeros rather than
        // whatever the allocation held.
        const auto filled = static_cast<std::uint32_t>(std::max<qint64>(got, 0));
        std::memset(data_.get() + filled, 0, n - filled);
    }
}

void TBuffer::bufferFromBuffer(std::uint32_t& position, TBuffer* target) const
{
    const std::uint32_t count = target->getSize();
    Need(position, count, "Zbyt malo danych w buforze zrodlowym!");
    if (count > 0)
        std::memcpy(target->data_.get(), data_.get() + position, count);
    position += count;
}

void TBuffer::Need(std::uint32_t position, std::uint64_t count, const char* detail) const
{
    // The sum is taken in 64 bits, so a position near the uint32 maximum cannot wrap past the
    // test.
    if (std::uint64_t(position) + count > size_)
        throw EEndOfBuffer(detail);
}

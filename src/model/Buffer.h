#pragma once

#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// A block of bytes of fixed size with bounds-tested copies in and out. It keeps
// no position of its own: each copy takes the caller's position and advances it.
class TBuffer {
public:
    // The program's own exception.
    class EZefo : public std::runtime_error {
    public:
        explicit EZefo(const std::string& detail) : std::runtime_error("QM ZEFO exception; " + detail) {}
    };

    class EEndOfBuffer : public EZefo {
    public:
        explicit EEndOfBuffer(const std::string& detail) : EZefo("End of buffer exception; " + detail) {}
    };

    explicit TBuffer(std::uint32_t size = 0) { reset(size); }

    void reset(std::uint32_t size);
    std::uint32_t getSize() const { return size_; }
    std::uint8_t* getData() { return data_.get(); }
    const std::uint8_t* getData() const { return data_.get(); }

    void fromVector(const std::vector<std::uint8_t>& bytes);
    void toVector(std::vector<std::uint8_t>& bytes) const;
    void fromFile(const QString& fileName, int count);

    // Copies target->getSize() bytes from `position` into the target.
    void bufferFromBuffer(std::uint32_t& position, TBuffer* target) const;

    template <typename T>
    void valueFromBuffer(std::uint32_t& position, T& value) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Need(position, sizeof(T), "Zbyt malo danych w buforze!");
        std::memcpy(&value, data_.get() + position, sizeof(T));
        position += sizeof(T);
    }

    template <typename T>
    void valueToBuffer(std::uint32_t& position, const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Need(position, sizeof(T), "Zbyt maly bufor!");
        std::memcpy(data_.get() + position, &value, sizeof(T));
        position += sizeof(T);
    }

    // Reverses the bytes of a value in place (big-endian fields).
    template <typename T>
    static T* byteSwap(T* value)
    {
        static_assert(std::is_integral_v<T>);
        auto* bytes = reinterpret_cast<std::uint8_t*>(value);
        for (std::size_t i = 0, j = sizeof(T) - 1; i < j; ++i, --j)
            std::swap(bytes[i], bytes[j]);
        return value;
    }

private:
    void Need(std::uint32_t position, std::uint64_t count, const char* detail) const;

    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TVirtualZefoScalarParam;
class TZefo_v2;

namespace zefo::recordings {

// Reads one replayed parameter's value straight from the data of a live-data
// reply, as decoding the reply and then the parameter would give it, without
// decoding the rest of the definition. The raw data are put together from the
// reply bytes by the definition's own live-data rows; each raw data met for
// the first time is decoded once by the parameter itself and kept.
class FrameValueReader {
public:
    // Null unless every raw byte and bit of `parameter` is stored from
    // `dataSize` bytes of data by the live-data rows alone, and nothing else
    // the replay runs changes its value (the parameter keeps its raw data
    // unlocked and the controller's processing leaves it alone).
    static std::unique_ptr<FrameValueReader> For(const TZefo_v2& definition, TVirtualZefoScalarParam& parameter,
                                                 std::size_t dataSize);

    FrameValueReader(const FrameValueReader&) = delete;
    FrameValueReader& operator=(const FrameValueReader&) = delete;
    ~FrameValueReader();

    // True when the raw data take at most 16 bits: ReadRawData and TakeDecoded then serve.
    bool HasSmallRawData() const { return !dense_.empty(); }
    // The raw data in `data`, its value learnt (see TakeDecoded).
    std::uint16_t ReadRawData(const std::uint8_t* data)
    {
        const std::uint32_t key = KeyOf(data);
        if (!known_[key])
            Learn(key);
        return static_cast<std::uint16_t>(key);
    }
    // The value each raw data ReadRawData gave decodes to, indexed by the raw data; the reader
    // reads no more afterwards.
    std::vector<double> TakeDecoded() { return std::move(dense_); }
    // The value after decoding `data` (of the size given to For).
    double Read(const std::uint8_t* data)
    {
        const std::uint32_t key = KeyOf(data);
        if (!dense_.empty()) {
            if (!known_[key])
                Learn(key);
            return dense_[key];
        }
        const auto found = sparse_.find(key);
        return found != sparse_.end() ? found->second : Learn(key);
    }
    // Puts the parameter's raw data and value back as they were before the
    // first Read; the destructor does it too.
    void Restore();

private:
    // Where one bit of the key comes from: bit `mask` of data byte `offset`,
    // or a constant 0 when `mask` is 0.
    struct Source {
        std::uint16_t offset = 0;
        std::uint8_t mask = 0;
    };
    // Key bits `shift` .. `shift` + 7 as data byte `offset` holds them.
    struct WholeByte {
        std::uint16_t offset = 0;
        std::uint8_t shift = 0;
    };
    // Key bit `shift`, set when data byte `offset` holds bit `mask`.
    struct SingleBit {
        std::uint16_t offset = 0;
        std::uint8_t mask = 0;
        std::uint8_t shift = 0;
    };

    explicit FrameValueReader(TVirtualZefoScalarParam& parameter);

    // Groups the key bits' sources into whole data bytes where they can.
    void Plan(const std::vector<Source>& sources);
    // The raw bytes, low byte first and each byte's bits low bit first, then the raw bits.
    std::uint32_t KeyOf(const std::uint8_t* data) const
    {
        std::uint32_t key = 0;
        for (const WholeByte& piece : bytes_)
            key |= static_cast<std::uint32_t>(data[piece.offset]) << piece.shift;
        for (const SingleBit& piece : bits_)
            key |= static_cast<std::uint32_t>((data[piece.offset] & piece.mask) != 0) << piece.shift;
        return key;
    }
    double Learn(std::uint32_t key);
    void Decode(std::uint32_t key);

    TVirtualZefoScalarParam& parameter_;
    std::size_t rawBytes_ = 0;
    std::size_t keyBits_ = 0;
    std::vector<WholeByte> bytes_;
    std::vector<SingleBit> bits_;
    std::uint32_t savedKey_ = 0;
    bool touched_ = false;
    std::vector<double> dense_;
    std::vector<std::uint8_t> known_;
    std::unordered_map<std::uint32_t, double> sparse_;
};

} // namespace zefo::recordings

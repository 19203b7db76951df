#pragma once

#include "PortlessDefinitionTestSupport.h"
#include "PortlessGen2TestSupport.h"
#include "VZInstrukcjaIOS.h"
#include "VZParByte.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"
#include "Zefo_v2_Layout.h"

#include "Gen2SettingsImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace gen2test {

using Bytes = std::vector<std::uint8_t>;

// Raw data of a fixed size with no value of its own: stands in for a
// parameter whose table is not part of the build under test.
class StandIn final : public TVirtualZefoHardParameter {
public:
    StandIn(TVirtualZefoTransmissionPacket* packet, int bytes, int bits) : TVirtualZefoHardParameter(packet)
    {
        rawBytes.assign(static_cast<std::size_t>(bytes), 0);
        rawBits.assign(static_cast<std::size_t>(bits), 0);
    }
    void DecodeRawData() override { TakeNewData(); }
    void EncodeRawData() override {}
};

struct Size {
    int bytes = 0;
    int bits = 0;
};

// Every parameter the generation-2 layouts name, with the raw bytes and bits
// they reach.
inline std::map<unsigned, Size> LayoutSizes()
{
    std::map<unsigned, Size> sizes;
    auto add = [&](const std::vector<zefo::gen2::TDecodeRow>& rows) {
        for (const auto& row : rows) {
            if (row.ref.counter)
                continue;
            Size& size = sizes[row.ref.number];
            if (row.kind == zefo::gen2::TDecodeRow::EKind::Byte)
                size.bytes = std::max(size.bytes, row.index + 1);
            else
                size.bits = std::max(size.bits, row.index + 1);
        }
    };
    add(zefo::gen2::SettingsImageRows());
    add(zefo::gen2::LiveDataRows());
    add(zefo::gen2::BootloaderInfoRows());
    // Sent, never read back.
    sizes[183].bytes = 1;
    sizes[1091].bits = 1;
    return sizes;
}

// The packet each parameter's write queues, by request bytes.
inline const std::map<unsigned, Bytes>& SentBy()
{
    static const std::map<unsigned, Bytes> table = [] {
        std::map<unsigned, Bytes> t;
        auto put = [&](std::initializer_list<unsigned> numbers, Bytes request) {
            for (const unsigned n : numbers)
                t[n] = request;
        };
        auto range = [&](unsigned first, unsigned last, Bytes request) {
            for (unsigned n = first; n <= last; ++n)
                t[n] = request;
        };
        put({172, 1310}, {0xF0, 0x03});
        range(1061, 1068, {0xF0, 0x03});
        put({101}, {0xF0, 0x0A});
        put({405}, {0xF0, 0x0B});
        put({150, 151, 152, 153, 160}, {0xF0, 0x0D});
        put({112}, {0xF0, 0x0E});
        put({105}, {0xF0, 0x0F});
        range(1500, 1511, {0xF0, 0x10, 0x00});
        range(1521, 1528, {0xF0, 0x10, 0x00});
        put({163}, {0xF0, 0x12});
        put({161}, {0xF0, 0x13});
        put({171}, {0xF0, 0x17});
        put({162}, {0xF0, 0x18});
        put({102}, {0xF0, 0x1B});
        put({107}, {0xF0, 0x1E});
        put({108}, {0xF0, 0x1F});
        range(450, 459, {0xF0, 0x20});
        put({173}, {0xF0, 0x21});
        put({109}, {0xF0, 0x22});
        put({110}, {0xF0, 0x23});
        put({111}, {0xF0, 0x24});
        put({164}, {0xF0, 0x27});
        put({175}, {0xF0, 0x28});
        put({176}, {0xF0, 0x29});
        put({106}, {0xF0, 0x2B});
        put({177}, {0xF0, 0x2D});
        put({220}, {0xF0, 0x2E});
        put({115}, {0xF0, 0x2F});
        put({116}, {0xF0, 0x30});
        put({1091}, {0xF0, 0x31});
        put({221}, {0xF0, 0x33});
        range(300, 307, {0xF0, 0x35});
        put({118}, {0xF0, 0x37});
        put({119}, {0xF0, 0x38});
        put({120}, {0xF0, 0x39});
        put({121}, {0xF0, 0x3A});
        put({170}, {0xF0, 0x3D});
        put({1210}, {0xF0, 0x3E});
        put({1211, 1215}, {0xF0, 0x3F});
        put({103}, {0xF0, 0x40});
        put({104}, {0xF0, 0x41});
        put({117}, {0xF0, 0x42});
        put({223}, {0xF0, 0x43});
        put({226}, {0xF0, 0x44});
        put({224}, {0xF0, 0x45});
        return t;
    }();
    return table;
}

// The generation-2 definition with every table the build has; parameters a
// table does not provide yet are stood in for with raw data of the size the
// layouts need, constructed with the packet of their write.
class LayoutZefo : public TZefo_v2 {
public:
    using TZefo_v2::TZefo_v2;

    void CreateParameters() override
    {
        CreatePacketSet();
        CreateParameterGroups();
        for (const auto& [number, size] : LayoutSizes()) {
            if (FindParameter<TVirtualZefoInternalParam>(number))
                continue;
            const auto sentBy = SentBy().find(number);
            TVirtualZefoTransmissionPacket* const packet = sentBy != SentBy().end() ? &Packet(sentBy->second) : nullptr;
            Register(std::make_shared<StandIn>(packet, size.bytes, size.bits), number, "StandIn");
            standIns.push_back(number);
        }
        for (auto& counter : workTimeCounters_) {
            if (!counter)
                counter = Keep(std::make_shared<TVZPar_template4ByteParam>());
        }
        FinishPacketSet();
    }

    TVirtualZefoHardParameter& Raw(unsigned number) const
    {
        return gentest::ParameterOf<TVirtualZefoHardParameter>(*this, number);
    }
    TVirtualZefoHardParameter& Counter(std::size_t index) const { return *workTimeCounters_.at(index); }
    bool IsStandIn(unsigned number) const
    {
        return std::find(standIns.begin(), standIns.end(), number) != standIns.end();
    }

    std::vector<unsigned> standIns;
    using TZefo_v2::settingsImageLayout_;
};

// A distinct raw byte for every parameter and index, and a bit pattern.
inline std::uint8_t V(unsigned number, int index = 0) { return static_cast<std::uint8_t>(number * 31 + index * 7 + 1); }
inline std::uint8_t B(unsigned number, int index = 0) { return (number + static_cast<unsigned>(index)) % 3 != 0 ? 1 : 0; }

// Fills every laid-out parameter and the counters with V and B.
inline void FillPattern(LayoutZefo& zefo)
{
    for (const auto& [number, size] : LayoutSizes()) {
        TVirtualZefoHardParameter& raw = zefo.Raw(number);
        for (int i = 0; i < raw.GetRawByteCount(); ++i)
            raw.SetRawByte(static_cast<unsigned>(i), V(number, i));
        for (int i = 0; i < raw.GetRawBitCount(); ++i)
            raw.SetRawBit(static_cast<unsigned>(i), B(number, i), 1);
    }
    for (std::size_t c = 0; c < 5; ++c) {
        for (int i = 0; i < 4; ++i)
            zefo.Counter(c).SetRawByte(static_cast<unsigned>(i), V(static_cast<unsigned>(9000 + c), i));
    }
}

// A byte of one-bit parameters (raw bit 0 of each), bit 7 first; 0 is a 0 bit.
inline std::uint8_t FlagByte(std::array<unsigned, 8> fromBit7)
{
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        if (fromBit7[i] != 0 && B(fromBit7[i]))
            byte = static_cast<std::uint8_t>(byte | (0x80 >> i));
    }
    return byte;
}

// The eight raw bits of one parameter as one byte.
inline std::uint8_t RawBitsByte(unsigned number)
{
    std::uint8_t byte = 0;
    for (int k = 0; k < 8; ++k)
        byte = static_cast<std::uint8_t>(byte | (B(number, k) << k));
    return byte;
}

// A data byte for every offset, every bit set somewhere.
inline std::uint8_t Pattern(std::size_t offset) { return static_cast<std::uint8_t>(offset * 37 + 11); }

using gentest::WithChecksum;

// Every raw byte and bit the simulated controller keeps in its image
// equals the image byte it keeps it in.
// Every raw byte and bit that the simulated controller keeps in its image
// equals the image byte it keeps it in.
inline void ExpectImageIn(const LayoutZefo& zefo, const Bytes& image)
{
    int found = 0;
    for (unsigned number = 1; number < TVirtualZefoBase::kRegistryCapacity; ++number) {
        const auto location = zefo::Gen2SettingsImage::Find(static_cast<int>(number));
        if (!location)
            continue;
        ++found;
        SCOPED_TRACE(number);
        if (number == 160) {
            // Its two low bits only; the rest read as cleared.
            const std::uint8_t byte = image.at(location->bytes.at(0));
            for (unsigned k = 0; k < 8; ++k)
                EXPECT_EQ(zefo.Raw(160).GetRawBit(k), k < 2 ? (byte >> k) & 1 : 0) << "bit " << k;
        } else if (location->IsBit()) {
            EXPECT_EQ(zefo.Raw(number).GetRawBit(0), (image.at(location->bytes.at(0)) & location->mask) ? 1 : 0);
        } else {
            ASSERT_EQ(static_cast<std::size_t>(zefo.Raw(number).GetRawByteCount()), location->bytes.size());
            for (std::size_t i = 0; i < location->bytes.size(); ++i)
                EXPECT_EQ(zefo.Raw(number).GetRawByte(static_cast<unsigned>(i)), image.at(location->bytes[i])) 
                    << "byte " << i;
        }
    }
    EXPECT_GE(found, 100) << "the simulated image holds over a hundred parameters";
    for (std::size_t c = 0; c < 5; ++c) {
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(zefo.Counter(c).GetRawByte(i), image.at(42 + 4 * c + i)) << "counter " << c;
    }
}

// The reply frame a controller sends for `command` with `data`.
inline Bytes ReplyFrame(std::uint8_t command, const Bytes& data)
{
    const std::size_t length = data.size() + 5;
    Bytes frame{0xF0, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), command};
    frame.insert(frame.end(), data.begin(), data.end());
    return WithChecksum(frame);
}

} // namespace gen2test

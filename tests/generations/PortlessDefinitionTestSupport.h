#pragma once

#include "PortlessGen2TestSupport.h"

#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace gentest {

// A frame closed by its additive checksum.
inline std::vector<std::uint8_t> WithChecksum(std::vector<std::uint8_t> frame)
{
    frame.push_back(static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end(), 0)));
    return frame;
}

// A definition of generation Z set up without a port, its main queue locked
// as success so that writes only build their frames.
template <typename Z>
class PortlessDefinition : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    PortlessDefinition()
    {
        zefo_.Setup(nullptr);
        zefo_.GetQueue().LockAsSuccess();
    }

    template <typename T = TVirtualZefoScalarParam>
    T& Param(unsigned number)
    {
        return ParameterOf<T>(zefo_, number);
    }
    double Value(unsigned number) { return Param(number).GetValue(); }
    // The value a raw byte sequence decodes to.
    double Decoded(unsigned number, const Bytes& raw)
    {
        auto& param = Param(number);
        for (std::size_t i = 0; i < raw.size(); ++i)
            param.SetRawByte(static_cast<unsigned>(i), raw[i]);
        param.DecodeRawData();
        return param.GetValue();
    }
    // The frame a packet sends now.
    Bytes Request(const Bytes& command)
    {
        TVZTransmissionCombinedPacket_v2& packet = zefo_.Packet(command);
        packet.BuildFrame();
        return packet.GetRequest();
    }
    // A reply frame of `data` completes the packet of `request`.
    void Reply(const Bytes& request, const Bytes& data)
    {
        const std::size_t length = data.size() + 5;
        Bytes frame{request[0], static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF),
                    request[1]};
        frame.insert(frame.end(), data.begin(), data.end());
        zefo_.Packet(request).CompleteWithReply(WithChecksum(frame));
    }
    std::uint8_t RawBits(unsigned number)
    {
        auto& param = Param(number);
        std::uint8_t bits = 0;
        for (int i = param.GetRawBitCount(); i-- > 0;)
            bits = static_cast<std::uint8_t>((bits << 1) | param.GetRawBit(static_cast<unsigned>(i)));
        return bits;
    }

    Z zefo_{nullptr, {}};
};

} // namespace gentest

#pragma once

#include "VirtualZefoHardParameter.h"

#include <cstdint>
#include <vector>

// A hard parameter that is nothing but its raw bytes and bits; counts how
// often a packet asks it to encode.
class LinkTestParameter : public TVirtualZefoHardParameter {
public:
    LinkTestParameter(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> bits,
                      TVirtualZefoTransmissionPacket* packet = nullptr)
        : TVirtualZefoHardParameter(packet)
    {
        rawBytes = std::move(bytes);
        rawBits = std::move(bits);
    }
    void DecodeRawData() override {}
    void EncodeRawData() override { ++encodes; }

    // A local edit: back up, lock, change the raw byte.
    void Edit(unsigned index, std::uint8_t value)
    {
        BeginEdit();
        rawBytes.at(index) = value;
    }
    std::vector<std::uint8_t> Bytes() const { return rawBytes; }

    int encodes = 0;
};

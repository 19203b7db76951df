#pragma once

#include "VirtualZefoHardParameter.h"
#include "VirtualZefoTransmissionPacket.h"

#include <cstdint>
#include <string>
#include <vector>

// A packet that only records what the parameters ask of it; tests fire its
// outcome events by hand.
class RecordingPacket : public TVirtualZefoTransmissionPacket {
public:
    void Send() override { ++sends; }
    void Transmit(TVirtualZefoCommPortSocket*) override {}
    void Cancel() override {}
    void OnSocketDone(TVirtualZefoCommPortSocket*) override {}
    bool WasSuccessful() override { return false; }
    int sends = 0;
};

// A hard parameter with a given number of raw bytes and bits that logs the
// cycle operations the registry drives.
class RawParameter : public TVirtualZefoHardParameter {
public:
    RawParameter(int bytes, int bits, TVirtualZefoTransmissionPacket* packet = nullptr, std::string* log = nullptr)
        : TVirtualZefoHardParameter(packet), log_(log)
    {
        rawBytes.assign(bytes, 0);
        rawBits.assign(bits, 0);
    }
    void DecodeRawData() override
    {
        if (log_)
            *log_ += "d" + std::to_string(GetNumber());
        decodedNewData = HasNewData();
        SetNewData(false);
    }
    void EncodeRawData() override {}
    void LatchChangeFlags() override
    {
        if (log_)
            *log_ += "l" + std::to_string(GetNumber());
    }
    using TVirtualZefoHardParameter::HasNewData;
    using TVirtualZefoHardParameter::MustEncode;
    bool decodedNewData = false;

private:
    std::string* log_;
};

using Bytes = std::vector<std::uint8_t>;

// One processing cycle of a parameter: its change flags latched, then its
// raw data decoded.
inline void Cycle(TVirtualZefoHardParameter& p)
{
    p.LatchChangeFlags();
    p.DecodeRawData();
}

// Stores a reply's bytes into a parameter and decodes them, as a reply
// handler followed by the next cycle would.
inline void Receive(TVirtualZefoHardParameter& p, const Bytes& bytes)
{
    for (unsigned i = 0; i < bytes.size(); ++i)
        p.SetRawByte(i, bytes[i]);
    p.DecodeRawData();
}

inline Bytes RawOf(const TVirtualZefoHardParameter& p)
{
    Bytes bytes;
    for (int i = 0; i < p.GetRawByteCount(); ++i)
        bytes.push_back(p.GetRawByte(static_cast<unsigned>(i)));
    return bytes;
}

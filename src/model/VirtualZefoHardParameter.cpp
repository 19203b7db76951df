#include "VirtualZefoHardParameter.h"

#include "SerializacjaDanych.h"
#include "VirtualZefoTransmissionPacket.h"

#include <stdexcept>

TVirtualZefoHardParameter::TVirtualZefoHardParameter(TVirtualZefoTransmissionPacket* packet) : packet_(packet)
{
    Subscribe();
}

TVirtualZefoHardParameter::~TVirtualZefoHardParameter()
{
    // Packets and parameters die together with their definition, in either
    // order: a packet that outlives the parameter must never call into it, and
    // a packet already gone must not be touched.
    Unsubscribe();
}

void TVirtualZefoHardParameter::Subscribe()
{
    if (!packet_)
        return;
    packetAlive_ = packet_->LifetimeToken();
    packet_->FailureEvent.Add(this, &TVirtualZefoHardParameter::RevertEdit);
    packet_->SuccessEvent.Add(this, &TVirtualZefoHardParameter::CommitEdit);
}

void TVirtualZefoHardParameter::Unsubscribe()
{
    if (!packet_ || packetAlive_.expired())
        return;
    packet_->FailureEvent.Remove(this, &TVirtualZefoHardParameter::RevertEdit);
    packet_->SuccessEvent.Remove(this, &TVirtualZefoHardParameter::CommitEdit);
}

void TVirtualZefoHardParameter::SetPacket(TVirtualZefoTransmissionPacket* packet)
{
    Unsubscribe();
    packet_ = packet;
    packetAlive_.reset();
    Subscribe();
}

void TVirtualZefoHardParameter::AttachToOwner(TAVirtualZefo* owner)
{
    owner_ = owner;
    newData_ = 1;
    encode_ = 1;
}

void TVirtualZefoHardParameter::Send()
{
    if (packet_) {
        sendPending_ = 1;
        packet_->Send();
    } else {
        CommitEdit();
    }
    newData_ = 1;
}

void TVirtualZefoHardParameter::SetRawByte(unsigned index, std::uint8_t value)
{
    if (lock_)
        return;
    std::uint8_t& stored = rawBytes.at(index);
    if (stored != value) {
        stored = value;
        newData_ = 1;
        encode_ = 1;
    }
}

void TVirtualZefoHardParameter::SetRawBit(unsigned index, std::uint8_t source, std::uint8_t mask)
{
    if (lock_)
        return;
    std::uint8_t& stored = rawBits.at(index);
    const std::uint8_t bit = (IsSingleBitMask(mask) && (source & mask) == mask) ? 1 : 0;
    if (stored != bit) {
        stored = bit;
        newData_ = 1;
        encode_ = 1;
    }
}

std::uint8_t TVirtualZefoHardParameter::GetRawByte(unsigned index) const { return rawBytes.at(index); }

std::uint8_t TVirtualZefoHardParameter::GetRawBit(unsigned index) const { return rawBits.at(index); }

void TVirtualZefoHardParameter::PutRawBit(unsigned index, std::uint8_t& target, std::uint8_t mask) const
{
    const std::uint8_t bit = rawBits.at(index);
    if (!IsSingleBitMask(mask))
        return;
    target = bit == 1 ? std::uint8_t(target | mask) : std::uint8_t(target & ~mask);
}

int TVirtualZefoHardParameter::GetRawValue() const { return rawBytes.at(0); }

namespace {

// The counts are unsigned in the file: a "negative" one is a count far past
// the end of any stream. Skipping by it as a signed number would step back and
// let a record stream read the same bytes for ever.
void RefuseNegativeCounts(std::int32_t bitCount, std::int32_t byteCount)
{
    if (bitCount < 0 || byteCount < 0)
        throw EReadError();
}

} // namespace

void TVirtualZefoHardParameter::SaveToStream(TSerializacjaDanych& stream)
{
    stream.WriteInt(static_cast<std::int32_t>(rawBits.size()));
    stream.WriteInt(static_cast<std::int32_t>(rawBytes.size()));
    stream.WriteBuffer(rawBits.data(), static_cast<std::int32_t>(rawBits.size()));
    stream.WriteBuffer(rawBytes.data(), static_cast<std::int32_t>(rawBytes.size()));
}

void TVirtualZefoHardParameter::LoadFromStream(TSerializacjaDanych& stream)
{
    const std::int32_t bitCount = stream.ReadInt();
    const std::int32_t byteCount = stream.ReadInt();
    RefuseNegativeCounts(bitCount, byteCount);
    if (bitCount != GetRawBitCount() || byteCount != GetRawByteCount()) {
        stream.Skip(bitCount);
        stream.Skip(byteCount);
        return;
    }
    // Read into copies first: a block cut short by the end of the file must
    // leave the parameter as it was.
    std::vector<std::uint8_t> bits(rawBits.size()), bytes(rawBytes.size());
    stream.ReadBuffer(bits.data(), bitCount);
    stream.ReadBuffer(bytes.data(), byteCount);
    // Bit elements are kept as the file holds them: only an element of exactly
    // 1 counts as set, so turning a stray 2 into 1 would change a setting.
    rawBits = std::move(bits);
    rawBytes = std::move(bytes);
    newData_ = 1;
}

void TVirtualZefoHardParameter::SkipInStream(TSerializacjaDanych& stream)
{
    const std::int32_t bitCount = stream.ReadInt();
    const std::int32_t byteCount = stream.ReadInt();
    RefuseNegativeCounts(bitCount, byteCount);
    stream.Skip(bitCount);
    stream.Skip(byteCount);
}

void TVirtualZefoHardParameter::BeginEdit()
{
    if (!editing_) {
        backupBytes_ = rawBytes;
        backupBits_ = rawBits;
    }
    editing_ = 1;
    if (holdWhileEditing_ == 1)
        lock_ = 1;
}

void TVirtualZefoHardParameter::RevertEdit()
{
    if (editing_) {
        if (backupBytes_.size() == rawBytes.size())
            rawBytes = backupBytes_;
        if (backupBits_.size() == rawBits.size())
            rawBits = backupBits_;
        newData_ = 1;
    }
    editing_ = 0;
    lock_ = 0;
    sendPending_ = 0;
}

void TVirtualZefoHardParameter::CommitEdit()
{
    editing_ = 0;
    lock_ = 0;
    sendPending_ = 0;
}

#pragma once

#include "Lifetime.h"
#include "VirtZefoParamBucket.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVirtualZefoTransmissionPacket;

// A parameter that mirrors controller memory: the raw bytes and bits exactly as
// the controller holds them, the packet that writes them, and the edit lock
// that keeps a local change from being overwritten until the packet's outcome.
class TVirtualZefoHardParameter : public TVirtualZefoInternalParam {
public:
    explicit TVirtualZefoHardParameter(TVirtualZefoTransmissionPacket* packet);
    ~TVirtualZefoHardParameter() override;
    TVirtualZefoHardParameter(const TVirtualZefoHardParameter&) = delete;
    TVirtualZefoHardParameter& operator=(const TVirtualZefoHardParameter&) = delete;

    void LatchChangeFlags() override {}
    void AttachToOwner(TAVirtualZefo* owner) override;
    void SaveToStream(TSerializacjaDanych& stream) override;
    void LoadFromStream(TSerializacjaDanych& stream) override;

    virtual void SetPacket(TVirtualZefoTransmissionPacket* packet);
    virtual TVirtualZefoTransmissionPacket* GetPacket() { return packet_; }
    virtual void Send();
    virtual std::uint8_t IsSendPending() { return sendPending_; }
    virtual void SetHoldWhileEditing(std::uint8_t hold) { holdWhileEditing_ = hold; }
    virtual void UnlockRawData() { lock_ = 0; }
    virtual void SkipInStream(TSerializacjaDanych& stream);
    virtual void SetRawByte(unsigned index, std::uint8_t value);
    virtual void SetRawBit(unsigned index, std::uint8_t source, std::uint8_t mask);
    virtual void SetRawBitValue(unsigned index, std::uint8_t source) { SetRawBit(index, source, 1); }
    virtual std::uint8_t GetRawByte(unsigned index) const;
    virtual std::uint8_t GetRawBit(unsigned index) const;
    virtual void PutRawBit(unsigned index, std::uint8_t& target, std::uint8_t mask) const;
    virtual int GetRawByteCount() const { return static_cast<int>(rawBytes.size()); }
    virtual int GetRawBitCount() const { return static_cast<int>(rawBits.size()); }
    virtual int GetRawValue() const;

    void BeginEdit();
    void RevertEdit();
    void CommitEdit();

    // Expires when the parameter is destroyed (see zefo::Lifetime).
    std::weak_ptr<const void> LifetimeToken() const { return lifetime_.Token(); }

    bool IsEditing() const { return editing_ != 0; }
    bool IsLocked() const { return lock_ != 0; }
    TAVirtualZefo* GetOwner() const { return owner_; }

    static bool IsSingleBitMask(std::uint8_t mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

protected:
    bool HasNewData() const { return newData_ != 0; }
    // True once per arrival of new data: clears the mark it reports.
    bool TakeNewData()
    {
        const bool had = newData_ != 0;
        newData_ = 0;
        return had;
    }
    void SetNewData(bool value) { newData_ = value ? 1 : 0; }
    bool MustEncode() const { return encode_ != 0; }
    void SetMustEncode(bool value) { encode_ = value ? 1 : 0; }

    // Derived classes fix the sizes at construction and write their encodings here.
    std::vector<std::uint8_t> rawBytes;
    std::vector<std::uint8_t> rawBits;

private:
    void Subscribe();
    void Unsubscribe();

    std::uint8_t editing_ = 0;
    std::vector<std::uint8_t> backupBytes_;
    std::vector<std::uint8_t> backupBits_;
    TAVirtualZefo* owner_ = nullptr;
    std::uint8_t holdWhileEditing_ = 1;
    std::uint8_t lock_ = 0;
    std::uint8_t sendPending_ = 0;
    std::uint8_t newData_ = 1;
    std::uint8_t encode_ = 1;
    TVirtualZefoTransmissionPacket* packet_ = nullptr;
    std::weak_ptr<const void> packetAlive_;
    zefo::Lifetime lifetime_;
};

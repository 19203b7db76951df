#pragma once

#include "VirtualZefoScalarParam.h"

#include <cstdint>
#include <memory>

// A date and time of day in seven raw bytes: the year as an unsigned 16-bit
// little-endian number, then month, day, hour, minute and second, one byte
// each. Six values in that order.
class TVZPar_DataCzas : public TVirtualZefoScalarParam {
public:
    explicit TVZPar_DataCzas(TVirtualZefoTransmissionPacket* packet);

    // Indexes above 5 do nothing. A set whose record would have every field
    // outside its range is refused and the old value kept.
    void SetValueAt(unsigned index, double value) override;

    int GetYear() const { return FieldAt(0); }
    int GetMonth() const { return FieldAt(1); }
    int GetDay() const { return FieldAt(2); }
    int GetHour() const { return FieldAt(3); }
    int GetMinute() const { return FieldAt(4); }
    int GetSecond() const { return FieldAt(5); }
    void SetYear(std::uint32_t year) { SetValueAt(0, year); }
    void SetMonth(std::uint32_t month) { SetValueAt(1, month); }
    void SetDay(std::uint32_t day) { SetValueAt(2, day); }
    void SetHour(std::uint32_t hour) { SetValueAt(3, hour); }
    void SetMinute(std::uint32_t minute) { SetValueAt(4, minute); }
    void SetSecond(std::uint32_t second) { SetValueAt(5, second); }

    static constexpr unsigned FieldCount = 6;

protected:
    TVZPar_DataCzas(TVirtualZefoTransmissionPacket* packet, unsigned rawByteCount, unsigned valueCount);

    void DecodeValues() override;
    void EncodeValues() override { WriteDateTimeBytes(); }
    void WriteDateTimeBytes();

private:
    int FieldAt(unsigned index) const;
    bool AnyFieldInRange() const;
};

// A time area: the date and time of a record followed by four tag bytes,
// eleven raw bytes and ten values.
class TVZPar_ObszarCzas : public TVZPar_DataCzas {
public:
    explicit TVZPar_ObszarCzas(TVirtualZefoTransmissionPacket* packet);

    // Tags (indexes 6 to 9) are written without a range test; date and time
    // fields as the date-time kind does; indexes above 9 do nothing.
    void SetValueAt(unsigned index, double value) override;
    // Writes zero into every field, each one set and sent on its own.
    void ClearArea();

    static constexpr unsigned TagCount = 4;

protected:
    void DecodeValues() override;
    // Only the tags: the date and time bytes follow their values already.
    void EncodeValues() override { WriteTagBytes(); }

private:
    void WriteTagBytes();
};

// A time area that takes the controller's data once: the first eleven raw
// bytes offered after its creation, and none later. Local sets still write.
class TVZPar_ObszarCzasDataZBlokadaZapisu : public TVZPar_ObszarCzas {
public:
    explicit TVZPar_ObszarCzasDataZBlokadaZapisu(TVirtualZefoTransmissionPacket* packet)
        : TVZPar_ObszarCzas(packet)
    {
    }

    void SetRawByte(unsigned index, std::uint8_t value) override;
    void SetRawBit(unsigned, std::uint8_t, std::uint8_t) override {}
    void SetRawBitValue(unsigned, std::uint8_t) override {}

private:
    std::int32_t receivedBytes_ = 0;
};

// Shows a count of seconds held by another scalar parameter as four values:
// total seconds, seconds (0..59), minutes (0..59) and hours. It has no raw
// data of its own; cycle, sending and parameter blocks are the source's.
class TVZParConv_SekNaHHMMSS : public TVirtualZefoScalarParam {
public:
    // The source must outlive every use of the converter but its destruction.
    TVZParConv_SekNaHHMMSS(TVirtualZefoScalarParam* source, std::int32_t sourceIndex);
    ~TVZParConv_SekNaHHMMSS() override;

    void LatchChangeFlags() override;
    void AttachToOwner(TAVirtualZefo* owner) override;
    void Send() override;
    void DecodeRawData() override;
    void EncodeRawData() override;
    void SetValueAt(unsigned index, double value) override;
    void SaveToStream(TSerializacjaDanych& stream) override;
    void LoadFromStream(TSerializacjaDanych& stream) override;

    // The largest count the converter writes: 2^32 seconds, and its hours.
    static constexpr double MaxSeconds = 4294967296.0;
    static constexpr double MaxHours = 1193046.0;

private:
    void ReadSource();

    TVirtualZefoScalarParam* source_;
    std::weak_ptr<const void> sourceAlive_;
    std::int32_t sourceIndex_;
};

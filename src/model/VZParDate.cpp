/*
 * Implements the date-time parameter, a time area that adds four tag bytes to it, a time area that
 * accepts controller bytes only once, and a converter that shows another parameter's seconds count
 * as hours, minutes and seconds. A date-time set keeps the new value only if at least one field is
 * then in its accepted range. It then holds that value to what its bytes take and rewrites all
 * seven date bytes before sending, while a tag set rewrites only the tag bytes. The converter has
 * no raw data of its own: it forwards sending, encoding, streaming and owner attachment to its
 * source, and it recomputes its four values when the source's ChangeEvent fires and the source
 * reports a change.
 */
#include "VZParDate.h"

#include "RawRounding.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

struct FieldRange {
    double lowest, highest;
};

// The ranges that let a date-time set stand: one field within its range is
// enough. Day and hour carry the controller's own bounds (0..23 and 0..59).
constexpr std::array<FieldRange, TVZPar_DataCzas::FieldCount> AcceptedRanges{{
    {0, 10000}, {1, 12}, {0, 23}, {0, 59}, {0, 59}, {0, 59},
}};

constexpr std::int64_t YearMax = 0xFFFF;
constexpr std::int64_t ByteMax = 0xFF;

// The integer part of (value + 0.5), held to what the field's bytes take.
std::int64_t FieldNumber(double value, std::int64_t highest)
{
    // Example: 12.5 becomes 13 and 12.4 becomes 12; −3 becomes 0, and 70000 as a year becomes
    // 65535.
    return zefo::raw::Saturate(zefo::raw::TruncHalfUp(value), 0, highest);
}

// A stored value held to what the field's bytes take, so the value shown
// until the next decode is the one written (not a wrapped one).
double HeldToBytes(double value, std::int64_t highest)
{
    // The negated comparison sends NaN to 0 as well as negatives.
    if (!(value >= 0.0))
        return 0.0;
    return value > static_cast<double>(highest) ? static_cast<double>(highest) : value;
}

} // namespace

TVZPar_DataCzas::TVZPar_DataCzas(TVirtualZefoTransmissionPacket* packet) : TVZPar_DataCzas(packet, 7, FieldCount) {}

TVZPar_DataCzas::TVZPar_DataCzas(TVirtualZefoTransmissionPacket* packet, unsigned rawByteCount,
                                 unsigned valueCount)
    : TVirtualZefoScalarParam(packet)
{
    rawBytes.assign(rawByteCount, 0);
    values.assign(valueCount, 0.0);
}

int TVZPar_DataCzas::FieldAt(unsigned index) const
{
    return static_cast<int>(std::trunc(GetValueAt(index)));
}

void TVZPar_DataCzas::DecodeValues()
{
    // Example: bytes 0x10 and 0x02 give 16 + 256 × 2 = 528.
    values.at(0) = rawBytes.at(0) + 256.0 * rawBytes.at(1);
    for (unsigned k = 1; k < FieldCount; ++k)
        values.at(k) = rawBytes.at(k + 1);
}

void TVZPar_DataCzas::WriteDateTimeBytes()
{
    const std::int64_t year = FieldNumber(values.at(0), YearMax);
    rawBytes.at(0) = static_cast<std::uint8_t>(year & 0xFF);
    rawBytes.at(1) = static_cast<std::uint8_t>((year >> 8) & 0xFF);
    for (unsigned k = 1; k < FieldCount; ++k)
        rawBytes.at(k + 1) = static_cast<std::uint8_t>(FieldNumber(values.at(k), ByteMax));
}

bool TVZPar_DataCzas::AnyFieldInRange() const
{
    for (unsigned k = 0; k < FieldCount; ++k)
        if (values.at(k) >= AcceptedRanges[k].lowest && values.at(k) <= AcceptedRanges[k].highest)
            return true;
    return false;
}

void TVZPar_DataCzas::SetValueAt(unsigned index, double value)
{
    if (index >= FieldCount)
        return;
    const double old = values.at(index);
    values.at(index) = value;
    // The test runs with the new value already in place; on refusal the old value is restored and
    // nothing is sent.
    if (!AnyFieldInRange()) {
        values.at(index) = old;
        return;
    }
    // The stored value is held to the byte range, not the accepted range. Month 300 is stored as
    // 255 once another field passes the test.
    values.at(index) = HeldToBytes(value, index == 0 ? YearMax : ByteMax);
    BeginEdit();
    WriteDateTimeBytes();
    Send();
}

TVZPar_ObszarCzas::TVZPar_ObszarCzas(TVirtualZefoTransmissionPacket* packet)
    : TVZPar_DataCzas(packet, 7 + TagCount, FieldCount + TagCount)
{
}

void TVZPar_ObszarCzas::DecodeValues()
{
    // Tags come from raw bytes 7 to 10 into values 6 to 9, then the base decode fills values 0 to
    // 5.
    for (unsigned t = 0; t < TagCount; ++t)
        values.at(FieldCount + t) = rawBytes.at(7 + t);
    TVZPar_DataCzas::DecodeValues();
}

void TVZPar_ObszarCzas::WriteTagBytes()
{
    for (unsigned t = 0; t < TagCount; ++t)
        rawBytes.at(7 + t) = static_cast<std::uint8_t>(FieldNumber(values.at(FieldCount + t), ByteMax));
}

void TVZPar_ObszarCzas::SetValueAt(unsigned index, double value)
{
    // After writing a tag, the call still falls through to the base SetValueAt, which returns at
    // once for indexes 6 and above. Date fields take only the base path.
    if (index >= FieldCount && index < FieldCount + TagCount) {
        values.at(index) = HeldToBytes(value, ByteMax);
        BeginEdit();
        WriteTagBytes();
        Send();
    }
    TVZPar_DataCzas::SetValueAt(index, value);
}

void TVZPar_ObszarCzas::ClearArea()
{
    // Zero is inside the year's accepted range, so every date-field set in this loop passes the
    // range test.
    for (unsigned i = 0; i <= FieldCount + TagCount; ++i)
        SetValueAt(i, 0.0);
}

void TVZPar_ObszarCzasDataZBlokadaZapisu::SetRawByte(unsigned index, std::uint8_t value)
{
    // Every offered byte counts, whatever its index. Once as many bytes as the raw block holds
    // have arrived, later ones are dropped.
    if (receivedBytes_ >= GetRawByteCount())
        return;
    ++receivedBytes_;
    TVZPar_ObszarCzas::SetRawByte(index, value);
}

TVZParConv_SekNaHHMMSS::TVZParConv_SekNaHHMMSS(TVirtualZefoScalarParam* source, std::int32_t sourceIndex)
    : TVirtualZefoScalarParam(nullptr), source_(source), sourceIndex_(sourceIndex)
{
    if (!source_)
        throw std::invalid_argument("TVZParConv_SekNaHHMMSS: no source");
    values.assign(4, 0.0);
    // The lifetime token lets the destructor find out whether the source is already gone before it
    // unsubscribes.
    sourceAlive_ = source_->LifetimeToken();
    source_->ChangeEvent.Add(this, &TVZParConv_SekNaHHMMSS::DecodeRawData);
}

TVZParConv_SekNaHHMMSS::~TVZParConv_SekNaHHMMSS()
{
    // The definition destroys its parameters in any order.
    if (sourceAlive_.expired())
        return;
    source_->ChangeEvent.Remove(this, &TVZParConv_SekNaHHMMSS::DecodeRawData);
}

void TVZParConv_SekNaHHMMSS::LatchChangeFlags()
{
    TVirtualZefoScalarParam::LatchChangeFlags();
    // The source is latched too, because DecodeRawData decides on the source's change flag.
    source_->LatchChangeFlags();
}

void TVZParConv_SekNaHHMMSS::AttachToOwner(TAVirtualZefo* owner)
{
    SetChanged(true);
    source_->AttachToOwner(owner);
}

void TVZParConv_SekNaHHMMSS::Send() { source_->Send(); }

void TVZParConv_SekNaHHMMSS::EncodeRawData() { source_->EncodeRawData(); }

void TVZParConv_SekNaHHMMSS::SaveToStream(TSerializacjaDanych& stream) { source_->SaveToStream(stream); }

void TVZParConv_SekNaHHMMSS::LoadFromStream(TSerializacjaDanych& stream) { source_->LoadFromStream(stream); }

void TVZParConv_SekNaHHMMSS::DecodeRawData()
{
    source_->DecodeRawData();
    // The four values are recomputed and the decode finished only when the source reports a
    // change.
    if (!source_->IsChanged())
        return;
    ReadSource();
    FinishDecode();
}

void TVZParConv_SekNaHHMMSS::ReadSource()
{
    // Example: 3725 gives hours 1, a remainder of 125, minutes 2 and seconds 5.
    const double count = std::trunc(source_->GetValueAt(static_cast<unsigned>(sourceIndex_)));
    // The count is truncated and held to 0..0xFFFFFFFF so it fits the unsigned 32-bit arithmetic
    // below.
    const auto seconds = static_cast<std::uint32_t>(zefo::raw::Saturate(count, 0, 0xFFFFFFFF));
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t rest = seconds - hours * 3600;
    const std::uint32_t minutes = rest / 60;
    values[0] = seconds;
    values[1] = rest - minutes * 60;
    values[2] = minutes;
    values[3] = hours;
}

void TVZParConv_SekNaHHMMSS::SetValueAt(unsigned index, double value)
{
    static constexpr std::array<double, 4> highest{MaxSeconds, 60.0, 60.0, MaxHours};
    if (index >= values.size())
        throw std::out_of_range("vector");
    // The negated test maps NaN to 0 as well as negatives; each index then has its own cap.
    if (!(value >= 0.0))
        value = 0.0;
    if (value > highest[index])
        value = highest[index];
    values[index] = value;
    // A change to seconds, minutes or hours rebuilds the total: hours 1, minutes 2 and seconds 5
    // give 3725. A change to index 0 is the total itself.
    if (index != 0)
        values[0] = values[3] * 3600.0 + values[2] * 60.0 + values[1];
    source_->SetValueAt(static_cast<unsigned>(sourceIndex_), values[0]);
    // Reading back from the source normalises the parts. Minutes 60 with hours 0 and seconds 0
    // give a total of 3600, which then shows as hours 1, minutes 0.
    ReadSource();
}

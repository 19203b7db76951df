/*
 * Holds a vector of cells that share one offset, step and limits. A cell decodes as raw x step +
 * offset, and cells are encoded back through a RunEncoder. Every set stores clamped values in the
 * cells that are not held, then opens an edit, re-encodes the whole vector and sends it. The bit
 * kind keeps one raw bit per cell. It packs the bits eight to a byte when bytes are written or
 * saved, and spreads incoming bytes back onto the bits.
 */
#include "VZParVector.h"

#include "RawRounding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zefo {

CellVectorParam::CellVectorParam(TVirtualZefoTransmissionPacket* packet, int count, double offset, double step,
                                 double minimum, double maximum)
    : TVirtualZefoScalarParam(packet), offset_(offset), step_(step), count_(0)
{
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
    SetValueCount(count);
}

void CellVectorParam::SetValueAt(unsigned index, double value)
{
    double& cell = values.at(index);
    // A held cell ignores the set entirely: nothing is stored, encoded or sent.
    if (IsHeld(index))
        return;
    cell = ClampValue(value);
    EncodeAndSend();
}

template <typename ValueOfCell>
void CellVectorParam::StoreUnheld(std::size_t cells, ValueOfCell valueOf)
{
    for (std::size_t i = 0; i < cells; ++i)
        if (!IsHeld(i))
            values[i] = ClampValue(valueOf(i));
}

void CellVectorParam::SetEveryValue(double value)
{
    StoreUnheld(values.size(), [value](std::size_t) { return value; });
    EncodeAndSend();
}

void CellVectorParam::SetValues(std::span<const double> given)
{
    if (given.size() > values.size())
        throw std::out_of_range("vector");
    // With fewer values than cells, the later cells keep their values but are still re-encoded and
    // sent.
    StoreUnheld(given.size(), [given](std::size_t i) { return given[i]; });
    EncodeAndSend();
}

void CellVectorParam::HoldCells(unsigned first, unsigned count)
{
    // A new hold replaces the previous one, and a count of 0 holds no cell. IsHeld subtracts
    // rather than adding first and count, so a huge count cannot wrap. For example, first 4 and
    // count 2 hold cells 4 and 5.
    heldFirst_ = first;
    heldCount_ = count;
}

void CellVectorParam::EncodeAndSend()
{
    BeginEdit();
    WriteCells();
    Send();
}

void CellVectorParam::SetLimits(double minimum, double maximum)
{
    TVirtualZefoScalarParam::SetLimits(minimum, maximum);
    SetNewData(true);
}

double CellVectorParam::ClampValue(double value) const
{
    if (std::isnan(value) || value < GetMinValue())
        return GetMinValue();
    if (value > GetMaxValue())
        return GetMaxValue();
    return value;
}

void CellVectorParam::DecodeValues()
{
    // Decoded values are not clamped: raw 50, step 0.5 and offset -10 give 15.0 whatever the
    // limits.
    for (unsigned i = 0; i < values.size(); ++i)
        values[i] = RawCell(i) * step_ + offset_;
}

void CellVectorParam::WriteCells()
{
    const auto cells = static_cast<std::size_t>(count_);
    if (values.size() < cells || rawBytes.size() < cells)
        throw std::out_of_range("vector");
    RunEncoder encode([this](double value) { return zefo::raw::SaturatedByte(value, step_, offset_); });
    for (std::size_t i = 0; i < cells; ++i)
        if (!IsHeld(i))
            rawBytes[i] = encode(values[i]);
}

void CellVectorParam::SetValueCount(int count)
{
    if (count < 0)
        throw std::out_of_range("vector");
    // An unchanged count keeps the raw bytes; any other count clears them all.
    if (count == count_)
        return;
    values.resize(count, 0.0);
    rawBytes.assign(count, 0);
    count_ = count;
}

} // namespace zefo

TVZPar_templateMultiByteParam::TVZPar_templateMultiByteParam(TVirtualZefoTransmissionPacket* packet, int count,
                                                             double step, double minimum, double maximum)
    : CellVectorParam(packet, count, 0.0, step, minimum, maximum)
{
}

TVZPar_templateMultiByteWithOffsetParam::TVZPar_templateMultiByteWithOffsetParam(
    TVirtualZefoTransmissionPacket* packet, int count, double offset, double step, double minimum, double maximum)
    : CellVectorParam(packet, count, offset, step, minimum, maximum)
{
}

TVZPar_templateMultiBitWithOffsetParam::TVZPar_templateMultiBitWithOffsetParam(
    TVirtualZefoTransmissionPacket* packet, int count, double offset, double step, double minimum, double maximum)
    : CellVectorParam(packet, 0, offset, step, minimum, maximum)
{
    // The base constructor's virtual call can only reach the base version, which would leave
    // rawBits unsized. So the override is called here instead.
    SetValueCount(count);
}

void TVZPar_templateMultiBitWithOffsetParam::SetValueCount(int count)
{
    if (count < 0)
        throw std::out_of_range("vector");
    if (count == CellCount())
        return;
    CellVectorParam::SetValueCount(count);
    rawBits.assign(count, 0);
    // Ten cells pack into (10 + 7) / 8 = 2 bytes.
    rawBytes.assign((count + 7) / 8, 0);
}

void TVZPar_templateMultiBitWithOffsetParam::WriteCells()
{
    zefo::RunEncoder encode([this](double value) -> std::uint8_t {
        // The value is brought back to raw units as (value - offset) / step. It sets the bit when
        // that rounded figure exceeds 0.5.
        return zefo::raw::RoundHalfUp((value - GetCellOffset()) / GetCellStep()) > 0.5 ? 1 : 0;
    });
    const auto cells = static_cast<std::size_t>(CellCount());
    if (values.size() < cells || rawBits.size() < cells)
        throw std::out_of_range("vector");
    for (std::size_t i = 0; i < cells; ++i)
        rawBits[i] = encode(values[i]);
    PackAllBytes();
}

void TVZPar_templateMultiBitWithOffsetParam::SetRawByte(unsigned index, std::uint8_t value)
{
    for (unsigned j = 0; j < 8; ++j) {
        const unsigned cell = 8 * index + j;
        // Bits for cells past the count are ignored: with 10 cells, byte 1 sets only cells 8 and
        // 9.
        if (cell < static_cast<unsigned>(CellCount()))
            SetRawBit(cell, value, static_cast<std::uint8_t>(1u << j));
    }
    TVirtualZefoHardParameter::SetRawByte(index, value);
}

std::uint8_t TVZPar_templateMultiBitWithOffsetParam::PackedByte(unsigned index) const
{
    if (index >= rawBytes.size())
        throw std::out_of_range("vector");
    std::uint8_t packed = 0;
    for (unsigned j = 0; j < 8; ++j) {
        const unsigned cell = 8 * index + j;
        if (cell < rawBits.size() && rawBits[cell])
            packed = static_cast<std::uint8_t>(packed | (1u << j));
    }
    return packed;
}

std::uint8_t TVZPar_templateMultiBitWithOffsetParam::GetRawByte(unsigned index) const { return PackedByte(index); }

void TVZPar_templateMultiBitWithOffsetParam::PackAllBytes()
{
    for (unsigned i = 0; i < rawBytes.size(); ++i)
        rawBytes[i] = PackedByte(i);
}

void TVZPar_templateMultiBitWithOffsetParam::SaveToStream(TSerializacjaDanych& stream)
{
    // Incoming bits may have changed since the bytes were last packed.
    PackAllBytes();
    TVirtualZefoHardParameter::SaveToStream(stream);
}

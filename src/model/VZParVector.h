#pragma once

#include "VirtualZefoScalarParam.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace zefo {

// Encodes cell after cell, working the raw number out again only when the
// value differs from the cell before: a set of one cell re-encodes the whole
// vector, and the runs of equal values a map mostly holds cost no division
// and rounding each. Equal values have equal raw numbers (0.0 and -0.0
// included); NaN never equals the last value, so it is always encoded.
template <typename Encode>
class RunEncoder {
public:
    explicit RunEncoder(Encode encode) : encode_(std::move(encode)) {}

    std::uint8_t operator()(double value)
    {
        if (!started_ || !(value == last_)) {
            raw_ = encode_(value);
            last_ = value;
            started_ = true;
        }
        return raw_;
    }

private:
    Encode encode_;
    bool started_ = false;
    double last_ = 0.0;
    std::uint8_t raw_ = 0;
};

// What the three vector kinds share: one value per cell, the same offset, step
// and limits for every cell, and a set that re-encodes every cell and sends.
// Byte cells are the default; the bit kind replaces the raw side.
class CellVectorParam : public TVirtualZefoScalarParam {
public:
    // Clamps (NaN becomes the minimum), stores, opens the edit, encodes every
    // cell and sends. A bad index raises before anything changes.
    void SetValueAt(unsigned index, double value) override;
    void SetValue(double value) override { SetValueAt(0, value); }
    // The bytes and the send of setting each cell in turn, the cells encoded
    // and sent once; more values than cells raise before anything changes.
    void SetEveryValue(double value) override;
    void SetValues(std::span<const double> given) override;

    // New limits for every cell; the stored cells are not clamped, but the next
    // cycle decodes again so views redraw.
    void SetLimits(double minimum, double maximum);

    // The `count` cells from `first` on keep what the controller gave them:
    // a set passes them by, and their raw bytes go out as they came in.
    // Raw bytes set directly (a reply, a settings file) still reach them.
    void HoldCells(unsigned first, unsigned count);
    bool IsHeld(std::size_t cell) const { return cell >= heldFirst_ && cell - heldFirst_ < heldCount_; }

protected:
    CellVectorParam(TVirtualZefoTransmissionPacket* packet, int count, double offset, double step, double minimum,
                    double maximum);

    double ClampValue(double value) const override;
    // Opens the edit, encodes every cell and sends.
    void EncodeAndSend();
    void DecodeValues() override;
    void EncodeValues() override { WriteCells(); }

    virtual double RawCell(unsigned index) const { return rawBytes.at(index); }
    // Every cell into its raw byte, held to 0..255.
    virtual void WriteCells();
    // Resizes the cells (existing ones keep their values) and clears all raw data.
    virtual void SetValueCount(int count);

    int CellCount() const { return count_; }
    double GetCellStep() const { return step_; }
    double GetCellOffset() const { return offset_; }

private:
    // Stores the value of each of the first `cells` cells that is not held.
    template <typename ValueOfCell>
    void StoreUnheld(std::size_t cells, ValueOfCell valueOf);

    double offset_;
    double step_;
    int count_;
    std::size_t heldFirst_ = 0;
    std::size_t heldCount_ = 0;
};

} // namespace zefo

// One unsigned raw byte per cell: value = byte x step.
class TVZPar_templateMultiByteParam : public zefo::CellVectorParam {
public:
    TVZPar_templateMultiByteParam(TVirtualZefoTransmissionPacket* packet, int count, double step, double minimum,
                                  double maximum);
};

// One unsigned raw byte per cell: value = byte x step + offset.
class TVZPar_templateMultiByteWithOffsetParam : public zefo::CellVectorParam {
public:
    TVZPar_templateMultiByteWithOffsetParam(TVirtualZefoTransmissionPacket* packet, int count, double offset,
                                            double step, double minimum, double maximum);
    using zefo::CellVectorParam::SetValueCount;
};

// One raw bit per cell: value = bit x step + offset; the bits travel packed
// eight to a byte, cell 8i in bit 0 of byte i.
class TVZPar_templateMultiBitWithOffsetParam : public zefo::CellVectorParam {
public:
    TVZPar_templateMultiBitWithOffsetParam(TVirtualZefoTransmissionPacket* packet, int count, double offset,
                                           double step, double minimum, double maximum);

    void SetValueCount(int count) override;
    // Spreads the byte over the bits of its eight cells, then stores the byte.
    void SetRawByte(unsigned index, std::uint8_t value) override;
    // The packed bits of cells 8 x index .. 8 x index + 7.
    std::uint8_t GetRawByte(unsigned index) const override;
    void SaveToStream(TSerializacjaDanych& stream) override;

protected:
    double RawCell(unsigned index) const override { return rawBits.at(index); }
    void WriteCells() override;
    // The bits follow the values already: nothing to convert.
    void EncodeValues() override {}

private:
    std::uint8_t PackedByte(unsigned index) const;
    void PackAllBytes();
};

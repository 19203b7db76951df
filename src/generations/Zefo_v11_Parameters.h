#pragma once

#include "VZParByte.h"
#include "VirtualZefoScalarParam.h"

#include <cstdint>
#include <vector>

class TSerializacjaDanych;

// The injection sequence: which number (0 to 7) each of the eight sequence
// positions carries, three bits per position in a 24-bit little-endian word.
// It changes only as a whole: through SetSequence, or as raw bytes from the
// controller or a settings file. Every encoding, SetSequence's and the one a
// packet asks for after such bytes arrived, puts the positions beyond the
// engine's cylinder count back at their own numbers, and replaces a sequence
// naming a cylinder the engine lacks by the identity. The scalar setters are
// accepted and ignored so that a bound control cannot break the sequence.
class TVZPar_SekwencjaWtrysku : public TVirtualZefoScalarParam {
public:
    static constexpr unsigned kPositions = 8;
    // The 24-bit word of the positions, as the controller and a settings
    // file hold it.
    static constexpr int kRawBytes = 3;

    // `cylinderCount` (not owned) holds the number of cylinders the controller
    // is built for; without one every position counts as a cylinder.
    TVZPar_SekwencjaWtrysku(TVirtualZefoTransmissionPacket* packet, TVirtualZefoScalarParam* cylinderCount);

    void SetValueAt(unsigned, double) override {}
    void SetValue(double) override {}
    void Increment() override {}
    void Decrement() override {}

    // Takes eight numbers 0 to 7 without two equal neighbours and without a
    // number twice among the positions of the engine's cylinders, encodes
    // and sends them. Anything else is refused: false, nothing changed,
    // nothing sent.
    bool SetSequence(std::vector<double> sequence);
    std::vector<double> GetSequence() const { return values; }

    // The sequence's entry of a settings file: its three raw bytes, taken
    // unless they would leave one of the engine's cylinders without
    // injection.
    void ReadFromSettings(TSerializacjaDanych& stream);

    // An encoding that rewrote the bytes marks them as new data, so that the
    // next cycle decodes them and shows the sequence the controller gets.
    void EncodeRawData() override;

protected:
    void DecodeValues() override;
    void EncodeValues() override;

private:
    bool IsAcceptable(const std::vector<double>& sequence) const;
    // Whether the positions of the engine's cylinders (the cylinder count the
    // controller reports now) fail to name each of them once.
    bool LeavesACylinderWithoutInjection(const std::vector<double>& sequence) const;
    // The numbers at the positions of the engine's cylinders, in ascending order.
    std::vector<int> CylinderPositionNumbers(const std::vector<double>& sequence) const;
    int CylinderCount() const;

    TVirtualZefoScalarParam* cylinderCount_;
};

// The enleanment at half sequence as an on/off switch over its one-byte
// percentage (value = raw x -0.7812 + 100): any value other than 0 switches it
// on and writes 17 % (held within the limits), 0 writes 0 %; it reads 1.0
// while the percentage is not within 0.1 of 0.
class TVZPar_ZubozeniePrzyPolsekwencji : public TVZPar_template1ByteWithOffsetParam {
public:
    static constexpr double kOnPercent = 17.0;

    explicit TVZPar_ZubozeniePrzyPolsekwencji(TVirtualZefoTransmissionPacket* packet);

    void SetValueAt(unsigned index, double value) override;
    void SetValue(double value) override { SetValueAt(0, value); }
    double GetValueAt(unsigned index) const override;
    double GetValue() const override { return GetValueAt(0); }
};

// A reserved one-byte slot: the user cannot edit it, the controller reports
// whether it uses it, and a settings file restores it only while it does.
class TVZPar_reserverd1ByteForParam : public TVZPar_template1ByteParam {
public:
    explicit TVZPar_reserverd1ByteForParam(TVirtualZefoTransmissionPacket* packet);

    void SetValueAt(unsigned, double) override {}
    void SetValue(double) override {}

    void SetActive(bool active) { active_ = active; }
    bool IsActive() const { return active_; }

    // The slot's entry of a settings file: a presence byte, then the value.
    // The value is taken only when present and the slot is active.
    void ReadFromSettings(TSerializacjaDanych& stream);
    // The entry for the slot of the controller that saved the file: active
    // as the file says, with the file's value.
    void TakeFromSettings(TSerializacjaDanych& stream);

private:
    bool active_ = false;
};

#pragma once

#include "VirtualZefoParamWithString.h"
#include "VirtualZefoScalarParam.h"

#include <QString>

#include <cstdint>
#include <vector>

// The list of errors the controller registered while the car was running,
// kept as the controller stores it (a block of raw bytes, ended by 0xFF) and
// decoded into records: an error code and, for the injector errors, the
// channels concerned. Never sent by itself; the definition fills the raw bytes
// from its replies.
class TVZPar_templateListaBledow : public TVirtualZefoScalarParam {
public:
    explicit TVZPar_templateListaBledow(std::int32_t byteCount);

    void DecodeRawData() override;
    // The records are never turned back into bytes.
    void EncodeRawData() override {}
    // Index 100 gives the number of records, an index of a record its code,
    // any other index 0.0.
    double GetValueAt(unsigned index) const override;
    double GetValue() const override { return GetValueAt(0); }
    // Only (0, 0.0) does anything: it empties the stored list (raw bytes all
    // 0xFF) and leaves a single record of code 0 until the next decode.
    void SetValueAt(unsigned index, double value) override;
    void SetValue(double value) override { SetValueAt(0, value); }

    // Record accessors throw std::out_of_range("vector") for an index at or
    // beyond the number of records.
    virtual int GetErrorCount() const { return static_cast<int>(codes_.size()); }
    virtual unsigned GetErrorCode(int index) const;
    // The error's name in the current language.
    virtual QString GetErrorTextKey(int index) const;
    // The error's help text in the current language; empty for every index
    // while the list has no owner.
    virtual QString GetErrorHelpKey(int index) const;
    // The labels of the components concerned.
    virtual QString GetErrorDetails(int index) const;
    virtual void SetCodeRange(std::int32_t lowest, std::int32_t highest);
    virtual void SetRecordFormat(std::int32_t format) { recordFormat_ = format; }
    // From now on records of code 6 carry a flag byte as those of code 0 do.
    virtual void SetIgnoreError6() { code6HasFlags_ = 1; }
    // Element k set: channel k + 1 flagged. Empty for a record without flags.
    virtual std::vector<bool> GetErrorFlags(int index) const;

private:
    bool IsValidCode(std::uint8_t code) const;
    bool HasFlagByte(std::uint8_t code) const;
    // The help text of the pressure-sensor errors, naming the kind of manifold
    // sensor the owner is set to.
    QString SensorHelp() const;

    std::int32_t byteCount_;
    std::vector<std::uint32_t> codes_;
    std::vector<std::vector<bool>> flags_;
    std::int32_t lowestCode_ = 0;
    std::int32_t highestCode_ = 12;
    std::int32_t recordFormat_ = 3;
    std::uint8_t code6HasFlags_ = 0;
};

// The error list reachable through the value-name interface as well.
class TVZPar_templateListaBledowString : public TVirtualZefoParamWithString, public TVZPar_templateListaBledow {
public:
    TVZPar_templateListaBledowString(std::int32_t byteCount, TVirtZefoLangTranslator& translator)
        : TVirtualZefoParamWithString(translator), TVZPar_templateListaBledow(byteCount)
    {
    }
};

/*
 * Test doubles for the error views: parameters whose value, change flag or error records the test
 * sets directly, as if decoded from a reply. A template adds the two test fields to any parameter
 * base and overrides the getters to return them. ErrorZefo owns each added parameter by number,
 * answers lookups for them, and keeps a pointer to each change flag. A test adds parameters,
 * reports values, lets the view read them, then calls EndCycle so the next cycle sees nothing as
 * changed.
 */
#pragma once

#include "FakeController.h"
#include "VZParBladAktualny.h"
#include "VZParDisable.h"
#include "VZParListaBledow.h"
#include "VirtZefoLangTranslator.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// A parameter of the given kind whose value and change flag the test sets, as
// a decoded reply would.
template <class Base> class Reported : public Base {
public:
    using Base::Base;

    bool IsChanged() const override { return changed; }
    // Every index reads the same value, so a multi-value parameter reports one value throughout.
    double GetValueAt(unsigned) const override { return value; }
    double GetValue() const override { return value; }

    void Report(double newValue)
    {
        value = newValue;
        changed = true;
    }

    double value = 0.0;
    bool changed = false;
};

using ReportedError = Reported<TVZPar_templateBladAktualny>;
using ReportedLimit = Reported<TVZPar_template1OffsetByteWithDisable>;

struct StubRecord {
    unsigned code;
    QString details;
    QString text;
    QString help;
    std::vector<bool> flags;
};

// A recorded-error list whose records the test sets.
class ReportedErrorList : public Reported<TVZPar_templateListaBledow> {
public:
    ReportedErrorList()
        : Reported(64)
    {
    }

    int GetErrorCount() const override { return static_cast<int>(records.size()); }
    // Record getters use at(), so an index beyond the records set throws std::out_of_range instead
    // of reading past the end.
    unsigned GetErrorCode(int index) const override { return records.at(static_cast<std::size_t>(index)).code; }
    QString GetErrorTextKey(int index) const override { return records.at(static_cast<std::size_t>(index)).text; }
    QString GetErrorHelpKey(int index) const override { return records.at(static_cast<std::size_t>(index)).help; }
    QString GetErrorDetails(int index) const override { return records.at(static_cast<std::size_t>(index)).details; }
    std::vector<bool> GetErrorFlags(int index) const override
    {
        return records.at(static_cast<std::size_t>(index)).flags;
    }

    // Replaces the whole list, not appending to it, and marks it changed, so a view rereads every
    // record.
    void Report(std::vector<StubRecord> newRecords)
    {
        records = std::move(newRecords);
        changed = true;
    }

    std::vector<StubRecord> records;
};

// A controller serving the error parameters a test adds.
class ErrorZefo : public FakeController {
public:
    ReportedError& AddError(
        unsigned number, const QString& nameKey = {}, const QString& helpKey = {}, const QString& infoText = {})
    {
        // Errors get the controller's translator. It is declared before params_, so it is
        // destroyed after the parameters it was handed to.
        auto error = std::make_unique<ReportedError>(nullptr, 1, translator_);
        error->SetNameKey(nameKey);
        error->SetHelpKey(helpKey);
        error->SetInfoText(infoText);
        return Keep(number, std::move(error));
    }
    ReportedLimit& AddLimit(unsigned number)
    {
        return Keep(number, std::make_unique<ReportedLimit>(nullptr, 0, 255, 1, 0));
    }
    ReportedErrorList& AddErrorList(unsigned number) { return Keep(number, std::make_unique<ReportedErrorList>()); }

    // Unknown numbers give a null pointer and false, as a definition without that parameter would.
    bool GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& scalar) override
    {
        const auto found = params_.find(number);
        scalar = found == params_.end() ? nullptr : found->second.get();
        return scalar != nullptr;
    }
    bool HasParameter(unsigned number) override { return params_.contains(number); }
    // Clears every change flag, as the next decoding cycle does.
    void EndCycle()
    {
        for (bool* changed : changeFlags_)
            *changed = false;
    }

private:
    // The reference is taken before the unique_ptr is moved into the map. Only the pointer moves,
    // so the returned reference and the recorded flag address stay valid while the map holds the
    // object.
    template <class T> T& Keep(unsigned number, std::unique_ptr<T> param)
    {
        T& kept = *param;
        changeFlags_.push_back(&kept.changed);
        params_[number] = std::move(param);
        return kept;
    }

    TVirtZefoLangTranslator translator_{"missing.lng"};
    std::map<unsigned, std::unique_ptr<TAVirtualZefoScalarParam>> params_;
    // Points into parameters owned by params_; EndCycle writes through them.
    std::vector<bool*> changeFlags_;
};

/*
 * Names numeric parameter values for display. Entries live in three parallel vectors (kind, value,
 * name) that stay the same length and keep insertion order. Every add, change or removal rebuilds
 * a second pair of vectors whose names are resolved through the translator, and lookups read only
 * that resolved pair. Values match by exact double equality, so 0.1 and 0.1000001 are separate
 * entries.
 */
#include "VirtualZefoParamWithString.h"

#include "VirtZefoLangTranslator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero, held to the 32-bit range (a bare cast of an
// out-of-range double is undefined).
std::int32_t TruncatedInt32(double value)
{
    // NaN has no integer counterpart and compares false with both limits, so it is caught first
    // and reported as 0.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // The limits are checked on the truncated value, so 3e9 yields the maximum and -3e9 the
    // minimum instead of an undefined cast.
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

} // namespace

TVirtualZefoParamWithString::TVirtualZefoParamWithString(TVirtZefoLangTranslator& translator)
    : translator_(&translator)
{
}

int TVirtualZefoParamWithString::FindEntry(double value) const
{
    const auto it = std::find(values_.begin(), values_.end(), value);
    return it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
}

void TVirtualZefoParamWithString::AddEntry(double value, EEntryKind kind, const QString& name)
{
    // A duplicate value goes to ChangeEntry, so each value has at most one entry; a later add
    // overwrites its kind and name and keeps its position.
    if (FindEntry(value) >= 0) {
        ChangeEntry(value, kind, name);
        return;
    }
    kinds_.push_back(kind);
    values_.push_back(value);
    names_.push_back(name);
    TranslateValueNames();
}

void TVirtualZefoParamWithString::ChangeEntry(double value, EEntryKind kind, const QString& name)
{
    // The index is valid for all three vectors because every operation keeps them the same length.
    const int index = FindEntry(value);
    if (index < 0)
        return;
    kinds_[static_cast<std::size_t>(index)] = kind;
    names_[static_cast<std::size_t>(index)] = name;
    TranslateValueNames();
}

void TVirtualZefoParamWithString::AddValueNameKey(double value, const QString& key)
{
    AddEntry(value, KeyEntry, key);
}

void TVirtualZefoParamWithString::AddValueName(double value, const QString& name)
{
    AddEntry(value, LiteralEntry, name);
}

void TVirtualZefoParamWithString::RemoveValueName(double value)
{
    const int index = FindEntry(value);
    if (index < 0)
        return;
    // The same index is erased from each vector so kind, value and name stay aligned.
    kinds_.erase(kinds_.begin() + index);
    values_.erase(values_.begin() + index);
    names_.erase(names_.begin() + index);
    TranslateValueNames();
}

void TVirtualZefoParamWithString::SetValueNameKey(double value, const QString& key)
{
    ChangeEntry(value, KeyEntry, key);
}

void TVirtualZefoParamWithString::SetValueName(double value, const QString& name)
{
    ChangeEntry(value, LiteralEntry, name);
}

void TVirtualZefoParamWithString::ClearValueNames()
{
    kinds_.clear();
    values_.clear();
    names_.clear();
    // The resolved lists are cleared directly; with no entries, TranslateValueNames would give the
    // same empty result.
    translatedValues_.clear();
    translatedNames_.clear();
}

void TVirtualZefoParamWithString::TranslateValueNames()
{
    translatedValues_.clear();
    translatedNames_.clear();
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        translatedValues_.push_back(values_[i]);
        // Only key entries pass through the translator; literal names are copied as they are.
        translatedNames_.push_back(kinds_[i] == KeyEntry ? translator_->Translate(names_[i]) : names_[i]);
    }
}

void TVirtualZefoParamWithString::GetValueNames(std::vector<double>& values, std::vector<QString>& names) const
{
    values = translatedValues_;
    names = translatedNames_;
}

QString TVirtualZefoParamWithString::GetValueName(double value) const
{
    const auto it = std::find(translatedValues_.begin(), translatedValues_.end(), value);
    if (it != translatedValues_.end())
        return translatedNames_[static_cast<std::size_t>(it - translatedValues_.begin())];
    // A value without an entry yields a diagnostic text with the value truncated toward zero: 2.7
    // gives "2" and -1.5 gives "-1".
    return "TVirtualZefoParamWithString(): No translation for " + QString::number(TruncatedInt32(value));
}

QString TVirtualZefoParamWithString::GetCurrentValueName() const
{
    // The cross cast succeeds only when the full object also implements the scalar interface; its
    // first value is then the one named.
    if (const auto* scalar = dynamic_cast<const TAVirtualZefoScalarParam*>(this))
        return GetValueName(scalar->GetValue());
    return "Error!";
}

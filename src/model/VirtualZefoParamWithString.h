#pragma once

#include "VirtualZefoInterfaces.h"

#include <QString>

#include <cstdint>
#include <vector>

class TVirtZefoLangTranslator;

// Mix-in that gives a parameter names for its values. Each entry is a value
// with either a translation key, resolved through the definition's translator,
// or a literal text shown in every language. The resolved list is rebuilt
// after every change of the entries and after every language change.
class TVirtualZefoParamWithString : public virtual TAVirtualZefoParamWithString {
public:
    enum EEntryKind : std::int32_t { KeyEntry = 0, LiteralEntry = 1 };

    // The translator belongs to the definition and outlives the parameter.
    explicit TVirtualZefoParamWithString(TVirtZefoLangTranslator& translator);
    ~TVirtualZefoParamWithString() override = default;

    // A value that already has an entry keeps one entry: the name is replaced
    // in place.
    virtual void AddValueNameKey(double value, const QString& key);
    virtual void AddValueName(double value, const QString& name);
    virtual void RemoveValueName(double value);
    // Only change an existing entry; a value without one is left out.
    virtual void SetValueNameKey(double value, const QString& key);
    virtual void SetValueName(double value, const QString& name);
    virtual void ClearValueNames();
    virtual void TranslateValueNames();

    void GetValueNames(std::vector<double>& values, std::vector<QString>& names) const override;
    QString GetValueName(double value) const override;
    QString GetCurrentValueName() const override;

private:
    // Index of the entry with this value, or -1.
    int FindEntry(double value) const;
    void AddEntry(double value, EEntryKind kind, const QString& name);
    void ChangeEntry(double value, EEntryKind kind, const QString& name);

    std::vector<std::int32_t> kinds_;
    std::vector<double> values_;
    std::vector<QString> names_;
    std::vector<double> translatedValues_;
    std::vector<QString> translatedNames_;
    TVirtZefoLangTranslator* translator_;
};

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zefo {

// The table of an enumeration kind: raw codes and the values they stand for,
// index for index, no code twice, plus the default value shown for codes that
// are not in the table. Each kind applies its own decode and default rules.
class CodeTable {
public:
    // Appends unless the code is already present; the first value added becomes
    // the default unless a default was chosen before.
    void Add(std::uint8_t code, double value);
    // Removes the first entry holding the value; false when there is none.
    bool RemoveFirstWithValue(double value);
    // Empties the table and forgets that a default was chosen (the value stays).
    void Clear();

    std::optional<double> ValueOf(std::uint8_t code) const;
    bool HasCode(std::uint8_t code) const { return ValueOf(code).has_value(); }
    // First / last entry holding the value among the codes that `usable` accepts.
    template <typename Usable>
    std::optional<std::uint8_t> FirstCodeOf(double value, Usable usable) const;
    template <typename Usable>
    std::optional<std::uint8_t> LastCodeOf(double value, Usable usable) const;

    void SetDefaultValue(double value)
    {
        defaultValue = value;
        defaultSet = 1;
    }
    // A code the table lacks is the controller's own setting: both kinds keep
    // it when they encode, unless they write a default back in its place.
    bool KeepsUnknownCode() const { return writeDefault != 1 || defaultSet != 1; }

    void ForgetDefault()
    {
        defaultValue = -1.0;
        defaultSet = 0;
    }

    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    std::uint8_t writeDefault = 0;
    std::uint8_t defaultSet = 0;
    double defaultValue = -1.0;
};

inline void CodeTable::Add(std::uint8_t code, double value)
{
    if (HasCode(code))
        return;
    codes.push_back(code);
    values.push_back(value);
    if (codes.size() == 1 && defaultSet == 0)
        SetDefaultValue(value);
}

inline bool CodeTable::RemoveFirstWithValue(double value)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value) {
            codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(i));
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

inline void CodeTable::Clear()
{
    codes.clear();
    values.clear();
    defaultSet = 0;
}

inline std::optional<double> CodeTable::ValueOf(std::uint8_t code) const
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return values[i];
    return std::nullopt;
}

template <typename Usable>
std::optional<std::uint8_t> CodeTable::FirstCodeOf(double value, Usable usable) const
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value && usable(codes[i]))
            return codes[i];
    return std::nullopt;
}

template <typename Usable>
std::optional<std::uint8_t> CodeTable::LastCodeOf(double value, Usable usable) const
{
    for (std::size_t i = values.size(); i-- > 0;)
        if (values[i] == value && usable(codes[i]))
            return codes[i];
    return std::nullopt;
}

inline bool AnyCode(std::uint8_t) { return true; }

} // namespace zefo

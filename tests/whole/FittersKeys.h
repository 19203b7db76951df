#pragma once

// The keys a fitter presses without aiming at anything, and what the
// whole-program key tests look at to tell that they changed nothing: the
// requests the simulated controller took and the values of a window's inputs.

#include "CommandButton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace whole {

using Bytes = std::vector<std::uint8_t>;

// What the fitter presses. Enter is the keypad's, Return the main keyboard's.
struct Key {
    const char* name;
    int key;
    const char* text;
};
inline constexpr Key kKeys[] = {
    {"Space", Qt::Key_Space, " "}, {"Return", Qt::Key_Return, "\r"}, {"Enter", Qt::Key_Enter, "\r"},
    {"Up", Qt::Key_Up, ""},        {"Down", Qt::Key_Down, ""},       {"Left", Qt::Key_Left, ""},
    {"Right", Qt::Key_Right, ""},  {"Space again", Qt::Key_Space, " "},
};

// Long enough for an edit, which goes out a second after its last change,
// and for a command, which goes out at the next tick.
inline constexpr std::uint32_t kBeyondTheWriteMs = 1500;

// The kind of a request: its first two bytes (lead and command).
using RequestKind = std::pair<std::uint8_t, std::uint8_t>;
inline RequestKind KindOf(const Bytes& request)
{
    return {request.empty() ? 0 : request[0], request.size() > 1 ? request[1] : 0};
}

inline std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

// A widget as a failure names it.
inline std::string Described(const QWidget* widget)
{
    return widget ? widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")"
                  : std::string("nothing");
}

// A command button: what Space or Enter presses.
using zefo::controls::IsCommandButton;

// What a key could change of the inputs of the window: each input's value,
// by its name.
inline std::map<std::string, std::string> InputValues(const QWidget& window)
{
    std::map<std::string, std::string> values;
    int unnamed = 0;
    const auto name = [&unnamed](const QObject& input) {
        return input.objectName().isEmpty() ? "#" + std::to_string(++unnamed) : input.objectName().toStdString();
    };
    for (const QAbstractSpinBox* input : window.findChildren<QAbstractSpinBox*>())
        values[name(*input)] = input->text().toStdString();
    for (const QComboBox* input : window.findChildren<QComboBox*>())
        values[name(*input)] = std::to_string(input->currentIndex());
    for (const QAbstractButton* input : window.findChildren<QAbstractButton*>())
        if (input->isCheckable())
            values[name(*input)] = input->isChecked() ? "on" : "off";
    // Texts typed, not those a spin or combo box shows in its edit.
    for (const QLineEdit* input : window.findChildren<QLineEdit*>())
        if (!input->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(input->parentWidget())
            && !qobject_cast<const QComboBox*>(input->parentWidget()))
            values[name(*input)] = input->text().toStdString();
    return values;
}

inline std::string Changes(const std::map<std::string, std::string>& from, const std::map<std::string, std::string>& to)
{
    std::string changes;
    for (const auto& [name, value] : to) {
        const auto was = from.find(name);
        if (was == from.end() || was->second != value)
            changes += name + ": " + (was == from.end() ? "(none)" : was->second) + " -> " + value + "; ";
    }
    return changes;
}

} // namespace whole

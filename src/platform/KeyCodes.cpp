/*
 * Maps Windows virtual-key codes to Qt keys and back. Contiguous ranges (digits, letters, keypad
 * digits, function keys) are mapped by arithmetic, and everything else by scanning kKeys and
 * kKeypad front to back, where the first matching row wins. HeldModifierSides keeps one flag per
 * side-specific modifier code, set by Press and Release, and Override weighs those flags against
 * the modifiers an event reports.
 */
#include "KeyCodes.h"

#include <array>
#include <utility>

namespace zefo {

namespace {

struct KeyPair {
    std::uint16_t virtualKey;
    Qt::Key key;
};

// Keys that are not letters, digits or function keys. Where a code appears
// twice the first row gives its Qt key.
constexpr std::array kKeys{
    KeyPair{0x08, Qt::Key_Backspace},   KeyPair{0x09, Qt::Key_Tab},        KeyPair{0x0C, Qt::Key_Clear},
    KeyPair{0x0D, Qt::Key_Return},      KeyPair{0x0D, Qt::Key_Enter},      KeyPair{0x10, Qt::Key_Shift},
    KeyPair{0x11, Qt::Key_Control},     KeyPair{0x12, Qt::Key_Alt},        KeyPair{0x13, Qt::Key_Pause},
    KeyPair{0x14, Qt::Key_CapsLock},    KeyPair{0x1B, Qt::Key_Escape},     KeyPair{0x20, Qt::Key_Space},
    KeyPair{0x21, Qt::Key_PageUp},      KeyPair{0x22, Qt::Key_PageDown},   KeyPair{0x23, Qt::Key_End},
    KeyPair{0x24, Qt::Key_Home},        KeyPair{0x25, Qt::Key_Left},       KeyPair{0x26, Qt::Key_Up},
    KeyPair{0x27, Qt::Key_Right},       KeyPair{0x28, Qt::Key_Down},       KeyPair{0x29, Qt::Key_Select},
    KeyPair{0x2A, Qt::Key_Printer},     KeyPair{0x2B, Qt::Key_Execute},    KeyPair{0x2C, Qt::Key_Print},
    KeyPair{0x2D, Qt::Key_Insert},      KeyPair{0x2E, Qt::Key_Delete},     KeyPair{0x2F, Qt::Key_Help},
    KeyPair{0x5B, Qt::Key_Meta},        KeyPair{0x5D, Qt::Key_Menu},       KeyPair{0x5F, Qt::Key_Sleep},
    KeyPair{0x90, Qt::Key_NumLock},     KeyPair{0x91, Qt::Key_ScrollLock},
    KeyPair{0xBA, Qt::Key_Semicolon},   KeyPair{0xBA, Qt::Key_Colon},      KeyPair{0xBB, Qt::Key_Equal},
    KeyPair{0xBB, Qt::Key_Plus},        KeyPair{0xBC, Qt::Key_Comma},      KeyPair{0xBC, Qt::Key_Less},
    KeyPair{0xBD, Qt::Key_Minus},       KeyPair{0xBD, Qt::Key_Underscore}, KeyPair{0xBE, Qt::Key_Period},
    KeyPair{0xBE, Qt::Key_Greater},     KeyPair{0xBF, Qt::Key_Slash},      KeyPair{0xBF, Qt::Key_Question},
    KeyPair{0xC0, Qt::Key_QuoteLeft},   KeyPair{0xC0, Qt::Key_AsciiTilde}, KeyPair{0xDB, Qt::Key_BracketLeft},
    KeyPair{0xDB, Qt::Key_BraceLeft},   KeyPair{0xDC, Qt::Key_Backslash},  KeyPair{0xDC, Qt::Key_Bar},
    KeyPair{0xDD, Qt::Key_BracketRight}, KeyPair{0xDD, Qt::Key_BraceRight}, KeyPair{0xDE, Qt::Key_Apostrophe},
    KeyPair{0xDE, Qt::Key_QuoteDbl},
    // The shifted digits of the top row.
    KeyPair{0x30, Qt::Key_ParenRight},  KeyPair{0x31, Qt::Key_Exclam},     KeyPair{0x32, Qt::Key_At},
    KeyPair{0x33, Qt::Key_NumberSign},  KeyPair{0x34, Qt::Key_Dollar},     KeyPair{0x35, Qt::Key_Percent},
    KeyPair{0x36, Qt::Key_AsciiCircum}, KeyPair{0x37, Qt::Key_Ampersand},  KeyPair{0x38, Qt::Key_Asterisk},
    KeyPair{0x39, Qt::Key_ParenLeft},
};

// The keypad's operators, reported with Qt::KeypadModifier.
constexpr std::array kKeypad{
    KeyPair{0x6A, Qt::Key_Asterisk}, KeyPair{0x6B, Qt::Key_Plus},   KeyPair{0x6C, Qt::Key_Comma},
    KeyPair{0x6D, Qt::Key_Minus},    KeyPair{0x6E, Qt::Key_Period}, KeyPair{0x6F, Qt::Key_Slash},
};

// The native key symbols of the side-specific modifiers (X11 keysyms, which
// Wayland shares); AltGr counts as the right Alt.
constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 7> kModifierKeysyms{{
    {0xFFE1, kVkLeftShift},
    {0xFFE2, kVkRightShift},
    {0xFFE3, kVkLeftControl},
    {0xFFE4, kVkRightControl},
    {0xFFE9, kVkLeftAlt},
    {0xFFEA, kVkRightAlt},
    {0xFE03, kVkRightAlt},
}};

// The modifier keys when the platform gives no side.
constexpr std::array<std::pair<int, std::uint16_t>, 4> kModifierKeys{{
    {Qt::Key_Shift, kVkLeftShift},
    {Qt::Key_Control, kVkLeftControl},
    {Qt::Key_Alt, kVkLeftAlt},
    {Qt::Key_AltGr, kVkRightAlt},
}};

// The modifier flag behind each side-specific code, in rank order.
constexpr std::array<Qt::KeyboardModifier, 6> kSideFlags{
    Qt::ShiftModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier, Qt::AltModifier, Qt::AltModifier,
};

constexpr bool IsSideSpecific(std::uint16_t virtualKey)
{
    return virtualKey >= kVkLeftShift && virtualKey <= kVkRightAlt;
}

constexpr std::uint16_t kNumpad0 = 0x60;
constexpr std::uint16_t kF1 = 0x70;
constexpr int kFunctionKeys = 24;

} // namespace

Qt::Key QtKeyFromVirtualKey(std::uint16_t virtualKey)
{
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<Qt::Key>(virtualKey); // Qt's codes are the ASCII ones
    // Keypad digits become plain digit keys, so 0x62 gives Qt::Key_2; the keypad flag is not
    // carried back.
    if (virtualKey >= kNumpad0 && virtualKey <= kNumpad0 + 9)
        return static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - kNumpad0));
    // F1 to F24: codes 0x70 to 0x87 map to Qt::Key_F1 onward.
    if (virtualKey >= kF1 && virtualKey < kF1 + kFunctionKeys)
        return static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - kF1));
    // The shifted-digit rows of kKeys are never reached here, since codes 0x30 to 0x39 return at
    // the first test; they serve VirtualKeyFromQtKey, where Qt::Key_Exclam gives 0x31.
    for (const KeyPair& pair : kKeys)
        if (pair.virtualKey == virtualKey)
            return pair.key;
    for (const KeyPair& pair : kKeypad)
        if (pair.virtualKey == virtualKey)
            return pair.key;
    return Qt::Key_unknown;
}

std::uint16_t VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is checked first because keypad operators share Qt keys with the main
    // keyboard: Qt::Key_Plus gives 0x6B with it and 0xBB without. A keypad key in neither list
    // falls through to the general mapping.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<std::uint16_t>(kNumpad0 + (key - Qt::Key_0));
        for (const KeyPair& pair : kKeypad)
            if (pair.key == key)
                return pair.virtualKey;
    }
    // Qt's codes for digits and capital letters equal the virtual-key codes, so Qt::Key_A gives
    // 0x41 unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return static_cast<std::uint16_t>(kF1 + (key - Qt::Key_F1));
    for (const KeyPair& pair : kKeys)
        if (pair.key == key)
            return pair.virtualKey;
    return 0;
}

std::uint16_t VirtualKeyFromKeyPress(int key, Qt::KeyboardModifiers modifiers, std::uint32_t nativeVirtualKey)
{
    // The native keysym is tried first because only it tells left from right, while the Qt key of
    // both Shift keys is Qt::Key_Shift. Without a matching keysym the Qt key falls back to the
    // left code, and AltGr to the right Alt.
    for (const auto& [keysym, virtualKey] : kModifierKeysyms)
        if (keysym == nativeVirtualKey)
            return virtualKey;
    for (const auto& [qtKey, virtualKey] : kModifierKeys)
        if (qtKey == key)
            return virtualKey;
    return VirtualKeyFromQtKey(key, modifiers);
}

// Codes other than the six side-specific ones are ignored, which keeps the index into down_ within
// 0 to 5.
void HeldModifierSides::Press(std::uint16_t virtualKey)
{
    if (IsSideSpecific(virtualKey))
        down_[virtualKey - kVkLeftShift] = true;
}

void HeldModifierSides::Release(std::uint16_t virtualKey)
{
    if (IsSideSpecific(virtualKey))
        down_[virtualKey - kVkLeftShift] = false;
}

std::uint16_t HeldModifierSides::Override(std::uint16_t virtualKey, Qt::KeyboardModifiers held) const
{
    std::uint16_t result = virtualKey;
    // Every rank is visited, and a later match overwrites an earlier one, so the last-ranked held
    // side wins. Example: Shift and Ctrl held, no presses seen, virtualKey 0x41: index 0 matches
    // because left counts as seen when right is not down, then index 2 matches too, giving 162,
    // left Ctrl.
    for (std::size_t i = 0; i < down_.size(); ++i) {
        const auto code = static_cast<std::uint16_t>(kVkLeftShift + i);
        const bool left = i % 2 == 0;
        // At odd indices left is false, so down_[i + 1] is never read there and the array is not
        // overrun.
        const bool sideSeen = down_[i] || (left && !down_[i + 1]);
        if (code == virtualKey || (held.testFlag(kSideFlags[i]) && sideSeen))
            result = code;
    }
    return result;
}

} // namespace zefo

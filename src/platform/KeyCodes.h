#pragma once

#include <Qt>

#include <array>
#include <cstdint>

namespace zefo {

// Settings keep keys as Windows virtual-key codes (192 is the key left of 1
// on a US keyboard); the program sees Qt keys. Codes follow the US layout.

// The Qt key of a virtual-key code; Qt::Key_unknown for a code without one.
Qt::Key QtKeyFromVirtualKey(std::uint16_t virtualKey);

// The virtual-key code of a Qt key as a key event reports it; a shifted
// character gives the code of its key ('~' gives 192), keypad digits and
// operators the keypad codes. 0 for a key without a code.
std::uint16_t VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The side-specific codes of the modifier keys, in the order a held modifier
// is looked for: a later one outranks an earlier one.
inline constexpr std::uint16_t kVkLeftShift = 160;
inline constexpr std::uint16_t kVkRightShift = 161;
inline constexpr std::uint16_t kVkLeftControl = 162;
inline constexpr std::uint16_t kVkRightControl = 163;
inline constexpr std::uint16_t kVkLeftAlt = 164;
inline constexpr std::uint16_t kVkRightAlt = 165;

// The virtual-key code of a key press. Shift, Ctrl and Alt give their
// side-specific code, taken from the native key symbol where the platform
// reports one (X11 and Wayland do) and the left one where it does not; any
// other key gives VirtualKeyFromQtKey's code.
std::uint16_t VirtualKeyFromKeyPress(int key, Qt::KeyboardModifiers modifiers, std::uint32_t nativeVirtualKey);

// Which side of Shift, Ctrl and Alt is held, as the presses and releases one
// widget receives tell it. The modifiers a key event reports decide whether a
// modifier is held at all, so a release the widget never saw leaves nothing
// stale behind.
class HeldModifierSides {
public:
    // Codes of other keys are ignored.
    void Press(std::uint16_t virtualKey);
    void Release(std::uint16_t virtualKey);

    // The code of the held modifier that ranks last (left Shift, right Shift,
    // left Ctrl, right Ctrl, left Alt, right Alt), the pressed key counting as
    // held; `virtualKey` itself when no modifier is held. A modifier reported
    // in `held` whose side was not seen counts as its left key.
    std::uint16_t Override(std::uint16_t virtualKey, Qt::KeyboardModifiers held) const;

private:
    std::array<bool, 6> down_{};
};

} // namespace zefo

#pragma once

#include <Qt>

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

} // namespace zefo

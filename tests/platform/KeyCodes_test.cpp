/*
 * Checks the mapping between stored numeric key codes and Qt keys in both directions, the shifted
 * and keypad forms that share one code, how a modifier press picks its side from the native
 * keysym, and how HeldModifierSides replaces a key's code while a modifier is held.
 * HeldModifierSides needs its Press and Release calls before Override, as each case makes them,
 * and every case starts from a new tracker.
 */
#include "KeyCodes.h"

#include <gtest/gtest.h>

#include <vector>

using zefo::QtKeyFromVirtualKey;
using zefo::VirtualKeyFromQtKey;

// Each pair must hold both ways, so changing the table on one side alone fails here.
TEST(KeyCodes, StoredCodesBecomeQtKeysAndBack)
{
    struct Case {
        std::uint16_t virtualKey;
        Qt::Key key;
    };
    const Case cases[] = {
        {192, Qt::Key_QuoteLeft}, {0x41, Qt::Key_A},     {0x5A, Qt::Key_Z},          {0x30, Qt::Key_0},
        {0x70, Qt::Key_F1},       {0x87, Qt::Key_F24},   {0x20, Qt::Key_Space},      {0x0D, Qt::Key_Return},
        {0x1B, Qt::Key_Escape},   {0xBD, Qt::Key_Minus}, {0xDE, Qt::Key_Apostrophe}, {0x2E, Qt::Key_Delete},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtKeyFromVirtualKey(c.virtualKey), c.key) << c.virtualKey;
        EXPECT_EQ(VirtualKeyFromQtKey(c.key), c.virtualKey) << c.virtualKey;
    }
    // Codes with no mapping, 0 and 0xFF here, give Qt::Key_unknown, and Key_unknown maps back to
    // 0.
    EXPECT_EQ(QtKeyFromVirtualKey(0), Qt::Key_unknown);
    EXPECT_EQ(QtKeyFromVirtualKey(0xFF), Qt::Key_unknown);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_unknown), 0);
}

TEST(KeyCodes, ShiftedCharactersAndTheKeypadGiveTheirKeysCode)
{
    // With Shift, a character gives the code of the key it is typed on; Key_Asterisk gives 0x38
    // with Shift but 0x6A with the keypad modifier, so the modifier, not the key alone, picks the
    // code.
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_AsciiTilde, Qt::ShiftModifier), 192);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Exclam, Qt::ShiftModifier), 0x31);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Asterisk, Qt::ShiftModifier), 0x38);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Asterisk, Qt::KeypadModifier), 0x6A);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_5, Qt::KeypadModifier), 0x65);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Minus, Qt::KeypadModifier), 0x6D);
    // Without the keypad modifier, Key_Minus keeps the main-keyboard code it has in the table
    // above.
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Minus), 0xBD);
    // The reverse direction returns no modifier, so the keypad code 0x65 comes back as plain
    // Key_5.
    EXPECT_EQ(QtKeyFromVirtualKey(0x65), Qt::Key_5);
}

TEST(KeyCodes, ModifierKeysGiveTheirSideFromTheNativeSymbolOrTheLeftCode)
{
    struct Case {
        int key;
        std::uint32_t nativeKeysym;
        std::uint16_t virtualKey;
    };
    const Case cases[] = {
        {Qt::Key_Shift, 0xFFE1, 160},   {Qt::Key_Shift, 0xFFE2, 161},   {Qt::Key_Control, 0xFFE3, 162},
        {Qt::Key_Control, 0xFFE4, 163}, {Qt::Key_Alt, 0xFFE9, 164},     {Qt::Key_Alt, 0xFFEA, 165},
        {Qt::Key_AltGr, 0xFE03, 165},   {Qt::Key_Shift, 0, 160},        {Qt::Key_Control, 0, 162},
        {Qt::Key_Alt, 0, 164},          {Qt::Key_F5, 0xFFC2, 116},      {Qt::Key_QuoteLeft, 0x60, 192},
    };
    // A non-zero keysym picks the side, so 0xFFE1 gives 160 and 0xFFE2 gives 161, and AltGr's
    // keysym gives the right Alt code 165. With keysym 0, each modifier falls back to its left
    // code, and other keys such as F5 map as usual.
    for (const Case& c : cases)
        EXPECT_EQ(zefo::VirtualKeyFromKeyPress(c.key, Qt::NoModifier, c.nativeKeysym), c.virtualKey)
            << c.key << " " << c.nativeKeysym;
    // A shifted character with no keysym still reaches its key's code through the modifiers.
    EXPECT_EQ(zefo::VirtualKeyFromKeyPress(Qt::Key_AsciiTilde, Qt::ShiftModifier, 0), 192);
}

TEST(KeyCodes, AHeldModifierReplacesTheKeyTheLastInRankWinning)
{
    using Mods = Qt::KeyboardModifiers;
    struct Case {
        std::vector<std::uint16_t> pressed; // modifier keys seen going down, in order
        std::vector<std::uint16_t> released;
        std::uint16_t key;
        Mods held;
        std::uint16_t expected;
    };
    // The cases show the rank Shift < Control < Alt. With Shift and Control held, the result is
    // 162; with all three held, Alt's 165. Among seen sides the last pressed wins, and a release
    // falls back to the left code. With nothing held, the key stays, and a key that is a modifier
    // counts as held itself: 163 outranks held Shift, while held Alt replaces 160.
    const Case cases[] = {
        {{}, {}, 116, Qt::NoModifier, 116},
        {{}, {}, 0x41, Qt::ControlModifier, 162},            // held, side never seen: the left one
        {{163}, {}, 0x41, Qt::ControlModifier, 163},
        {{162, 163}, {}, 0x41, Qt::ControlModifier, 163},
        {{160}, {}, 0x41, Mods(Qt::ShiftModifier | Qt::ControlModifier), 162},
        {{161, 165}, {}, 0x41, Mods(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier), 165},
        {{162}, {}, 0x41, Qt::NoModifier, 0x41},             // released where the widget did not see it
        {{163}, {163}, 0x41, Qt::ControlModifier, 162},
        {{160}, {}, 163, Qt::ShiftModifier, 163},            // the key going down is held itself
        {{165}, {}, 160, Qt::AltModifier, 165},
    };
    for (const Case& c : cases) {
        zefo::HeldModifierSides sides;
        for (const std::uint16_t code : c.pressed)
            sides.Press(code);
        for (const std::uint16_t code : c.released)
            sides.Release(code);
        EXPECT_EQ(sides.Override(c.key, c.held), c.expected) << c.key << " with " << c.held.toInt();
    }
}

#include "KeyCodes.h"

#include <gtest/gtest.h>

using zefo::QtKeyFromVirtualKey;
using zefo::VirtualKeyFromQtKey;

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
    EXPECT_EQ(QtKeyFromVirtualKey(0), Qt::Key_unknown);
    EXPECT_EQ(QtKeyFromVirtualKey(0xFF), Qt::Key_unknown);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_unknown), 0);
}

TEST(KeyCodes, ShiftedCharactersAndTheKeypadGiveTheirKeysCode)
{
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_AsciiTilde, Qt::ShiftModifier), 192);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Exclam, Qt::ShiftModifier), 0x31);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Asterisk, Qt::ShiftModifier), 0x38);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Asterisk, Qt::KeypadModifier), 0x6A);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_5, Qt::KeypadModifier), 0x65);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Minus, Qt::KeypadModifier), 0x6D);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Minus), 0xBD);
    EXPECT_EQ(QtKeyFromVirtualKey(0x65), Qt::Key_5);
}

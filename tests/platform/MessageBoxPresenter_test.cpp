/*
 * Checks how a message-box style word yields its buttons, its default answer and its cautious
 * answer. A default-button flag past the button count falls back to the first button, and TopMost
 * or an icon flag changes no answer.
 */
#include "MessageBoxPresenter.h"

#include <gtest/gtest.h>

using namespace zefo::mb;

TEST(MessageBoxStyle, ButtonsDefaultAndCautiousAnswer)
{
    struct Case {
        std::uint32_t style;
        std::vector<int> buttons;
        int byDefault;
        int cautious;
    };
    // The cautious answer is Cancel when present, else No, else OK. An unrecognised value, 0xE
    // here, gives a lone OK.
    for (const auto& c : {Case{Ok, {IdOk}, IdOk, IdOk},
                          Case{OkCancel | IconQuestion, {IdOk, IdCancel}, IdOk, IdCancel},
                          Case{YesNoCancel | DefaultButton3, {IdYes, IdNo, IdCancel}, IdCancel, IdCancel},
                          Case{YesNo, {IdYes, IdNo}, IdYes, IdNo},
                          Case{YesNo | DefaultButton2 | TopMost, {IdYes, IdNo}, IdNo, IdNo},
                          Case{Ok | DefaultButton3, {IdOk}, IdOk, IdOk},
                          Case{0xE, {IdOk}, IdOk, IdOk}}) {
        EXPECT_EQ(Buttons(c.style), c.buttons) << c.style;
        EXPECT_EQ(DefaultAnswer(c.style), c.byDefault) << c.style;
        EXPECT_EQ(CautiousAnswer(c.style), c.cautious) << c.style;
    }
}

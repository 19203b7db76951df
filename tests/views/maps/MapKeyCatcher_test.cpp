#include "MapKeyCatcher.h"

#include "InputEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MapKeyCatcher, TakesTheFocusWhenEnabledAndHandsOnKeysAndFocusChanges)
{
    std::vector<QString> seen;
    std::vector<int> keys;
    QWidget window;
    auto* elsewhere = new QWidget(&window); // holds the focus when the window opens
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    auto* first = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa"), &window);
    auto* second = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa3D"), &window);
    ASSERT_TRUE(testinput::ShowActive(window));
    elsewhere->setFocus();
    for (TMapKeyCatcher* catcher : {first, second}) {
        catcher->OnEnter = [&seen, catcher] { seen.push_back(catcher->objectName() + QStringLiteral(" in")); };
        catcher->OnExit = [&seen, catcher] { seen.push_back(catcher->objectName() + QStringLiteral(" out")); };
    }
    first->OnKeyDown = [&keys](int key, Qt::KeyboardModifiers) { keys.push_back(key); };

    ASSERT_TRUE(first->TakeFocus());
    testinput::PressKey(*first, Qt::Key_Up, {}, Qt::ShiftModifier);
    second->setEnabled(false);
    EXPECT_FALSE(second->TakeFocus());
    second->setEnabled(true);
    EXPECT_TRUE(second->TakeFocus());

    // The keyboard sends Shift itself before the arrow.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Shift, Qt::Key_Up}));
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("KlawiaturaWykresuMapa in"),
                                          QStringLiteral("KlawiaturaWykresuMapa out"),
                                          QStringLiteral("KlawiaturaWykresuMapa3D in")}));
}

} // namespace

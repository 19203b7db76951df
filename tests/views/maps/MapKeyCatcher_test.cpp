#include "MapKeyCatcher.h"

#include "InputEvents.h"

#include <QApplication>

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

// A view that switches off the catcher holding the keys leaves them with no
// control: not with the next catcher, which edits what that view hides, nor
// with another control of the window.
TEST(MapKeyCatcher, SwitchedOffItLetsGoOfTheKeysWithoutHandingThemOn)
{
    QWidget window;
    auto* holding = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa"), &window);
    auto* next = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa3D_2"), &window);
    auto* control = new QWidget(&window);
    control->setFocusPolicy(Qt::StrongFocus);
    int keysElsewhere = 0;
    next->OnKeyDown = [&keysElsewhere](int, Qt::KeyboardModifiers) { ++keysElsewhere; };
    ASSERT_TRUE(testinput::ShowActive(window));
    ASSERT_TRUE(holding->TakeFocus());

    holding->setEnabled(false);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    testinput::TypeKeyInWindow(window, Qt::Key_Up, {}, Qt::ControlModifier);
    EXPECT_EQ(keysElsewhere, 0);

    // Switched on, a catcher still passes the focus on with Tab.
    holding->setEnabled(true);
    ASSERT_TRUE(holding->TakeFocus());
    testinput::TypeKeyInWindow(window, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

} // namespace

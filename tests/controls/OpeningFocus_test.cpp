// Where the keys land when a window opens: on no control that a key acts
// through, whether the fitter opens the window or it opens by itself.

#include "InputEvents.h"
#include "KeysAct.h"
#include "OpeningFocus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zefo::controls::KeysAct;

std::string Described(const QWidget* widget)
{
    return widget ? widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")"
                  : std::string("nothing");
}

// A dialog whose controls stand in the focus chain in the order they are added.
class Window : public QDialog {
public:
    Window()
    {
        setObjectName(QStringLiteral("window"));
        new QVBoxLayout(this);
        zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    }

    template <typename Control>
    Control& Add(const char* name)
    {
        auto* control = new Control(this);
        control->setObjectName(QString::fromLatin1(name));
        layout()->addWidget(control);
        return *control;
    }

    // Opened as the fitter meets it: shown and made the active window.
    [[nodiscard]] bool Open() { return testinput::ShowActive(*this); }
};

// Each control that a single key changes something through, in a window
// that has nothing else.
TEST(OpeningFocus, AWindowOfControlsThatKeysActThroughKeepsTheKeysItself)
{
    const std::vector<std::function<QWidget&(Window&)>> controls = {
        [](Window& w) -> QWidget& { return w.Add<QPushButton>("button"); },
        [](Window& w) -> QWidget& { return w.Add<QCheckBox>("check box"); },
        [](Window& w) -> QWidget& { return w.Add<QRadioButton>("radio button"); },
        [](Window& w) -> QWidget& { return w.Add<QSpinBox>("spin box"); },
        [](Window& w) -> QWidget& { return w.Add<QComboBox>("combo box"); },
        [](Window& w) -> QWidget& {
            auto& box = w.Add<QComboBox>("editable combo box");
            box.setEditable(true);
            return box;
        },
        [](Window& w) -> QWidget& { return w.Add<QSlider>("slider"); },
        [](Window& w) -> QWidget& { return w.Add<QLineEdit>("edit"); },
        [](Window& w) -> QWidget& {
            auto& looks = w.Add<QListWidget>("list applied at once");
            zefo::controls::MarkKeysAct(looks);
            return looks;
        },
        [](Window& w) -> QWidget& {
            auto& key = w.Add<QLineEdit>("read-only edit taking any key");
            key.setReadOnly(true);
            zefo::controls::MarkKeysAct(key);
            return key;
        },
    };
    for (const auto& add : controls) {
        Window window;
        const QWidget& control = add(window);
        SCOPED_TRACE(Described(&control));
        EXPECT_TRUE(KeysAct(control));
        ASSERT_TRUE(window.Open());
        EXPECT_EQ(QApplication::focusWidget(), &window) << "the keys went to " << Described(QApplication::focusWidget());
    }
}

// The first control that only moves or looks takes the keys, however many
// that act stand before it; a read-only edit is one.
TEST(OpeningFocus, TheFirstControlThatOnlyMovesOrLooksTakesTheKeys)
{
    Window window;
    window.Add<QCheckBox>("box");
    window.Add<QSpinBox>("number");
    window.Add<QLineEdit>("text");
    auto& shown = window.Add<QLineEdit>("shown");
    shown.setReadOnly(true);
    window.Add<QListWidget>("list");
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(QApplication::focusWidget(), &shown) << Described(QApplication::focusWidget());
}

// A control the fitter gave the keys to comes back with them when the window
// opens again, unless keys act through it: the fitter's Tab to the read-only
// edit is kept, his click on the box is not.
TEST(OpeningFocus, TheFittersOwnChoiceComesBackUnlessKeysActThroughIt)
{
    Window window;
    auto& box = window.Add<QCheckBox>("box");
    auto& shown = window.Add<QLineEdit>("shown");
    shown.setReadOnly(true);
    auto& list = window.Add<QListWidget>("list");
    ASSERT_TRUE(window.Open());
    ASSERT_EQ(QApplication::focusWidget(), &shown);
    testinput::TypeKeyInWindow(window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &list);
    window.close();
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(QApplication::focusWidget(), &list) << Described(QApplication::focusWidget());

    testinput::ClickBox(box);
    ASSERT_EQ(QApplication::focusWidget(), &box);
    window.close();
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(QApplication::focusWidget(), &shown) << Described(QApplication::focusWidget());
}

// A window that opens by itself leaves the keys with the control the fitter
// works with in the window he works in; a key then goes there.
TEST(OpeningFocus, AWindowShownByItselfLeavesTheKeysWhereTheyAre)
{
    QWidget work;
    work.setObjectName(QStringLiteral("work"));
    auto* layout = new QVBoxLayout(&work);
    auto* other = new QCheckBox(&work);
    auto* typed = new QLineEdit(&work);
    typed->setObjectName(QStringLiteral("typed"));
    layout->addWidget(other);
    layout->addWidget(typed);
    ASSERT_TRUE(testinput::ShowActive(work));
    testinput::Click(*typed);
    ASSERT_TRUE(typed->hasFocus());

    Window popUp;
    auto& adaptation = popUp.Add<QCheckBox>("adaptation on");
    adaptation.setChecked(true);
    zefo::controls::ShowLeavingTheKeysWhereTheyAre(popUp);
    // Where the window system activates it anyway, the activation comes and
    // goes by the time the window is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popUp));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &work) << Described(QApplication::activeWindow());
    EXPECT_EQ(QApplication::focusWidget(), typed) << Described(QApplication::focusWidget());
    testinput::TypeKeyInWindow(*QApplication::activeWindow(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(adaptation.isChecked());
    EXPECT_EQ(typed->text(), QStringLiteral(" "));

    // Shown already, it is left as it is.
    zefo::controls::ShowLeavingTheKeysWhereTheyAre(popUp);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &work);
}

} // namespace

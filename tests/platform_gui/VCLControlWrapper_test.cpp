/*
 * Checks TVCLControlWrapper over plain Qt widgets: colour and caption setters whose effect depends
 * on the widget kind, a single replaceable click handler fed by button clicks or raw mouse events,
 * and a deferred form close retried by a timer. The close tests call OnCloseTimer directly in
 * place of waiting for ticks, and StubbornWindow's refuse flag decides whether each attempt
 * succeeds.
 */
#include "VCLControlWrapper.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that refuses to close while told to.
class StubbornWindow : public QDialog {
public:
    // Read on every close event, so a test can flip it between attempts.
    bool refuse = false;

protected:
    // Ignoring the event keeps the window shown, which is what makes a close attempt fail.
    void closeEvent(QCloseEvent* event) override { refuse ? event->ignore() : event->accept(); }
};

} // namespace

TEST(VCLControlWrapper, ColourAndCaptionByKind)
{
    QPushButton button("b");
    QLabel label("l");
    QLineEdit edit("e");
    QComboBox combo;

    TVCLControlWrapper onButton(&button);
    onButton.SetColor(0x0000FF);
    // A button reports the button-face colour whatever is set, while its caption does take the
    // text.
    EXPECT_EQ(onButton.GetColor(), zefo::clBtnFace);
    onButton.SetText("Start");
    EXPECT_EQ(button.text(), "Start");

    TVCLControlWrapper onLabel(&label);
    // 0x00336699 holds red 0x99, green 0x66 and blue 0x33, which is how the label's Window palette
    // colour reads.
    onLabel.SetColor(0x00336699); // BBGGRR
    EXPECT_EQ(onLabel.GetColor(), 0x00336699u);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    onLabel.SetText("caption");
    EXPECT_EQ(label.text(), "caption");

    TVCLControlWrapper onEdit(&edit), onCombo(&combo);
    // An edit and a combo box keep their own contents on SetText, yet the edit still stores the
    // colour it is given.
    onEdit.SetText("ignored");
    EXPECT_EQ(edit.text(), "e");
    onEdit.SetColor(0x000000FF);
    EXPECT_EQ(onEdit.GetColor(), 0x000000FFu);
    onCombo.SetText("ignored");
    EXPECT_EQ(combo.currentText(), "");
}

TEST(VCLControlWrapper, ClickHandlerReceivesTheControlAndIsReplaced)
{
    QPushButton button;
    QLabel label;
    TVCLControlWrapper onButton(&button), onLabel(&label);
    QWidget* sender = nullptr;
    int first = 0, second = 0;
    onButton.SetOnClick([&](QWidget* w) { sender = w; ++first; });
    // The second handler replaces the first, so only second counts the click.
    onButton.SetOnClick([&](QWidget* w) { sender = w; ++second; });
    button.click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The handler receives the wrapped widget itself.
    EXPECT_EQ(sender, &button);

    int labelClicks = 0;
    onLabel.SetOnClick([&](QWidget*) { ++labelClicks; });
    // A label has no clicked signal, yet a mouse click on it still reaches the handler.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(labelClicks, 1);
}

namespace {

// What a panel receives from the mouse. A release goes to the widget the
// button was pressed on, wherever the pointer is by then.
struct MouseStep {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
};

MouseStep Press(Qt::MouseButton button, QPoint at) { return {QEvent::MouseButtonPress, button, at}; }
MouseStep Release(Qt::MouseButton button, QPoint at) { return {QEvent::MouseButtonRelease, button, at}; }

} // namespace

TEST(VCLControlWrapper, APanelIsClickedByALeftPressAndReleaseOverIt)
{
    QFrame panel;
    panel.resize(100, 20);
    TVCLControlWrapper wrapper(&panel);
    int clicks = 0;
    wrapper.SetOnClick([&](QWidget*) { ++clicks; });

    const QPoint inside(50, 10), outside(150, 10);
    // The second press of a double click arrives as a DblClick event in place of a press.
    const MouseStep secondPress{QEvent::MouseButtonDblClick, Qt::LeftButton, inside};
    const struct {
        const char* sequence;
        std::vector<MouseStep> steps;
        int clicks;
    } cases[] = {
        {"left inside", {Press(Qt::LeftButton, inside), Release(Qt::LeftButton, inside)}, 1},
        {"right", {Press(Qt::RightButton, inside), Release(Qt::RightButton, inside)}, 0},
        {"middle", {Press(Qt::MiddleButton, inside), Release(Qt::MiddleButton, inside)}, 0},
        {"left pressed inside, released outside", {Press(Qt::LeftButton, inside), Release(Qt::LeftButton, outside)}, 0},
        {"left released without a press", {Release(Qt::LeftButton, inside)}, 0},
        {"double click",
         {Press(Qt::LeftButton, inside), Release(Qt::LeftButton, inside), secondPress, Release(Qt::LeftButton, inside)},
         1},
    };
    for (const auto& c : cases) {
        // Only the counter is reset; one panel and wrapper serve every case, each sequence ending
        // with its buttons released.
        clicks = 0;
        for (const MouseStep& step : c.steps) {
            // A release reports no button still down; other steps report their own button as held.
            const Qt::MouseButtons held = step.type == QEvent::MouseButtonRelease ? Qt::NoButton : step.button;
            // The point outside lies past the panel's 100 px width, so a release there is not over
            // the panel.
            QMouseEvent event(step.type, QPointF(step.at), panel.mapToGlobal(QPointF(step.at)), step.button, held, {});
            QApplication::sendEvent(&panel, &event);
        }
        EXPECT_EQ(clicks, c.clicks) << c.sequence;
    }
}

TEST(VCLControlWrapper, DeferredCloseRetriesUntilTheWindowIsHidden)
{
    StubbornWindow window;
    window.show();
    TVCLControlWrapper wrapper(&window);
    QLabel notAWindow;
    TVCLControlWrapper onLabel(&notAWindow);
    onLabel.CloseForm(); // not a window: nothing happens
    EXPECT_FALSE(onLabel.IsCloseTimerActive());

    window.refuse = true;
    // While the window refuses, CloseForm only starts the timer.
    wrapper.CloseForm();
    EXPECT_TRUE(window.isVisible()); // the first attempt comes from the timer, not at once
    EXPECT_TRUE(wrapper.IsCloseTimerActive());
    wrapper.OnCloseTimer(); // a tick while the window still refuses
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(wrapper.IsCloseTimerActive());

    window.refuse = false;
    // Once allowed, the next tick hides the window and the timer stops.
    wrapper.OnCloseTimer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(wrapper.IsCloseTimerActive());
}

TEST(VCLControlWrapper, SecondCloseWhileRunningClosesAtOnce)
{
    StubbornWindow window;
    window.show();
    TVCLControlWrapper wrapper(&window);
    wrapper.CloseForm();
    EXPECT_TRUE(window.isVisible());
    // With refuse left false, a second CloseForm while the timer runs closes the window at once.
    wrapper.CloseForm();
    EXPECT_FALSE(window.isVisible());
    wrapper.OnCloseTimer(); // the next tick finds it hidden and stops
    EXPECT_FALSE(wrapper.IsCloseTimerActive());
}

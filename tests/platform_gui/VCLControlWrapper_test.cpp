#include "VCLControlWrapper.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window that refuses to close while told to.
class StubbornWindow : public QDialog {
public:
    bool refuse = false;

protected:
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
    EXPECT_EQ(onButton.GetColor(), zefo::clBtnFace);
    onButton.SetText("Start");
    EXPECT_EQ(button.text(), "Start");

    TVCLControlWrapper onLabel(&label);
    onLabel.SetColor(0x00336699); // BBGGRR
    EXPECT_EQ(onLabel.GetColor(), 0x00336699u);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    onLabel.SetText("caption");
    EXPECT_EQ(label.text(), "caption");

    TVCLControlWrapper onEdit(&edit), onCombo(&combo);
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
    onButton.SetOnClick([&](QWidget* w) { sender = w; ++second; });
    button.click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(sender, &button);

    int labelClicks = 0;
    onLabel.SetOnClick([&](QWidget*) { ++labelClicks; });
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(labelClicks, 1);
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
    wrapper.CloseForm();
    EXPECT_TRUE(window.isVisible()); // the first attempt comes from the timer, not at once
    EXPECT_TRUE(wrapper.IsCloseTimerActive());
    wrapper.OnCloseTimer(); // a tick while the window still refuses
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(wrapper.IsCloseTimerActive());

    window.refuse = false;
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
    wrapper.CloseForm();
    EXPECT_FALSE(window.isVisible());
    wrapper.OnCloseTimer(); // the next tick finds it hidden and stops
    EXPECT_FALSE(wrapper.IsCloseTimerActive());
}

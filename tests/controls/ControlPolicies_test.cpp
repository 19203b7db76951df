#include "DialogEnterKey.h"
#include "InputEventsTestSupport.h"
#include "LeftButtonOnly.h"
#include "PageControl.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <string>


namespace {

void Notch(QWidget& target, int delta)
{
    const QPointF centre = target.rect().center();
    QWheelEvent notch(centre, target.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &notch);
}

using controls_test::Click;
using controls_test::PressKey;

TEST(PageControlWheel, NotchOverTheTabsTurnsNoPageWhetherTheGateAllowsOrNot)
{
    for (const bool allowed : {true, false}) {
        TPageControl pages;
        for (int page = 0; page < 3; ++page)
            pages.addTab(new QWidget, QStringLiteral("Page %1").arg(page));
        pages.SetChangeGate([allowed] { return allowed; });
        pages.setCurrentIndex(1);
        pages.show();
        for (const int delta : {120, -120, 120 * 3}) {
            Notch(*pages.tabBar(), delta);
            EXPECT_EQ(pages.currentIndex(), 1) << "gate " << allowed << ", delta " << delta;
        }
    }
}

struct PickCase {
    Qt::MouseButton button;
    bool twice;
};

std::string NameOf(const PickCase& pick)
{
    return std::string(pick.button == Qt::RightButton ? "Right" : "Middle") + (pick.twice ? "DoubleClick" : "Click");
}

void PrintTo(const PickCase& pick, std::ostream* out) { *out << NameOf(pick); }

class LeftButtonOnlyList : public testing::TestWithParam<PickCase> {};

TEST_P(LeftButtonOnlyList, OtherButtonsPickNoItemAndTheLeftOneStillDoes)
{
    QListWidget list;
    list.addItems({QStringLiteral("Classic"), QStringLiteral("Grid"), QStringLiteral("Grey"), QStringLiteral("Black")});
    zefo::controls::TakeLeftButtonOnly(list);
    list.resize(200, 200);
    list.show();
    list.setCurrentRow(0);
    int changes = 0;
    QObject::connect(&list, &QListWidget::currentRowChanged, [&changes] { ++changes; });

    const QPoint third = list.visualItemRect(list.item(2)).center();
    Click(*list.viewport(), third, GetParam().button, GetParam().twice);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(changes, 0);

    Click(*list.viewport(), third, Qt::LeftButton);
    EXPECT_EQ(list.currentRow(), 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeftButtonOnlyList,
                         testing::Values(PickCase{Qt::RightButton, false}, PickCase{Qt::RightButton, true},
                                         PickCase{Qt::MiddleButton, false}, PickCase{Qt::MiddleButton, true}),
                         [](const testing::TestParamInfo<PickCase>& info) { return NameOf(info.param); });

TEST(LeftButtonOnlySlider, MiddleClickDoesNotJumpTheKnob)
{
    QSlider slider(Qt::Horizontal);
    slider.setRange(1, 129);
    slider.setValue(65);
    zefo::controls::TakeLeftButtonOnly(slider);
    slider.resize(300, 30);
    slider.show();
    int changes = 0;
    QObject::connect(&slider, &QSlider::valueChanged, [&changes] { ++changes; });

    for (const int x : {2, 150, 297})
        Click(slider, QPoint(x, 15), Qt::MiddleButton);
    EXPECT_EQ(slider.value(), 65);
    EXPECT_EQ(changes, 0);
}

// A dialog with a box to type in, shown.
struct TypingDialog {
    TypingDialog()
    {
        auto* column = new QVBoxLayout(&dialog);
        box = new QLineEdit(&dialog);
        column->addWidget(box);
        dialog.show();
        box->setFocus();
    }

    QDialog dialog;
    QLineEdit* box = nullptr;
};

TEST(DialogEscapeKey, KeepsTheDialogOpenWhereQtWouldCloseIt)
{
    TypingDialog plain;
    PressKey(*plain.box, Qt::Key_Escape);
    ASSERT_FALSE(plain.dialog.isVisible()) << "Qt no longer closes a dialog on Escape; the rule is moot";

    TypingDialog kept;
    zefo::controls::KeepOpenOnEscape(kept.dialog);
    PressKey(*kept.box, Qt::Key_Escape);
    EXPECT_TRUE(kept.dialog.isVisible());
}

} // namespace

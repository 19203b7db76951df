// The mouse wheel over the parameter pages against the simulated
// generation-2 controller (generation 11 for the acceleration track bar):
// turned over a control that does not have the focus it scrolls the page and
// neither changes nor writes a setting; with the focus a notch steps the
// control as its arrow keys do, and that is written.

#include "BrandTestSupport.h"
#include "DefinitionOnWireTestSupport.h"

#include "FrameTabParametry.h"
#include "Gen11Controller.h"
#include "Gen2Controller.h"
#include "InputEvents.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoRXSpinEdit.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v2.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One wheel notch in Qt's angle-delta units, eighths of a degree: 120 is the 15-degree step of a
// standard mouse wheel.
constexpr int kNotch = 120;

// One notch over the middle of a control, through the window.
void Notch(QWidget& control, int direction, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The sign carries the direction. +1 sends +120, which Qt reads as the wheel rolled away from
    // the user (up), and -1 sends -120 (down). The point is the control's centre in its own
    // coordinates.
    testinput::Notch(control, QPointF(control.rect().center()), kNotch * direction, modifiers);
}

// Walks up the parents to the nearest QScrollArea, the scrolling page that holds the control. It
// returns null for a control outside any scroll area, and the tests assert against that before
// they use the page.
QScrollArea* PageOf(QWidget& control)
{
    for (QWidget* parent = control.parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(parent))
            return page;
    return nullptr;
}

// What a control shows: the text of an edit, the item of a list, the
// position of a track bar.
QString Shown(const QWidget& control)
{
    // Everything is compared as text, so one equality check covers all three kinds. A list gives
    // its index and its text together, so a change of either shows. Any other widget gives an
    // empty string, which never differs before and after.
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return spin->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&control))
        return QString::number(box->currentIndex()) + QLatin1Char(' ') + box->currentText();
    if (const auto* slider = qobject_cast<const QSlider*>(&control))
        return QString::number(slider->value());
    return {};
}

// Parameterised by the pair of types handed to gentest::OnWire, so the same set-up serves the
// generation-2 and generation-11 tests below.
template <class Z, class C>
class WheelOverPagesOf : public gentest::OnWire<Z, C> {
protected:
    using OnWire = gentest::OnWire<Z, C>;

    void SetUp() override
    {
        // The base set-up must succeed before the controller thread starts; a fatal failure there
        // stops SetUp at this line.
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        this->controller_.StartThread();
        // An aliasing shared_ptr with an empty owner points at the fixture's zefo_ without owning
        // it, so the frame never deletes it. zefo_ belongs to the base class and is destroyed
        // after frame_.
        frame_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &this->zefo_));
        // The settings are read before the frame is shown, so every control starts from the
        // controller's values.
        ASSERT_NO_FATAL_FAILURE(ReadBack());
        // Lower than the pages: the longest of them scrolls.
        frame_.resize(800, 300);
        // The frame must be shown and active for wheel and key events to reach its controls and
        // for setFocus to take effect.
        ASSERT_TRUE(testinput::ShowActive(frame_));
    }

    // The controls that change a setting on the page shown now.
    std::vector<QWidget*> SettingControls()
    {
        // Only the current page's children count, and only the three kinds that write a setting
        // and are visible and enabled there. findChildren searches recursively, so controls nested
        // inside the page's scroll area are found too.
        std::vector<QWidget*> found;
        QWidget* page = frame_.PageControl1->currentWidget();
        for (QWidget* control : page->findChildren<QWidget*>()) {
            const bool setting = qobject_cast<TQMZefoRXSpinEdit*>(control) != nullptr ||
                qobject_cast<TQMZefoComboBox_2wer*>(control) != nullptr || qobject_cast<QSlider*>(control) != nullptr;
            if (setting && control->isVisibleTo(&frame_) && control->isEnabled())
                found.push_back(control);
        }
        return found;
    }
    template <typename Control>
    Control* First(const std::function<bool(Control&)>& fits)
    {
        // Pages are tried in tab order and the first fitting control is returned with its page
        // left current, so the caller can focus it at once. When nothing fits, the result is null
        // and the last page stays current.
        for (int index = 0; index < frame_.PageControl1->count(); ++index) {
            frame_.PageControl1->setCurrentIndex(index);
            for (QWidget* control : SettingControls())
                if (auto* typed = qobject_cast<Control*>(control); typed != nullptr && fits(*typed))
                    return typed;
        }
        return nullptr;
    }
    // Each step refreshes the pages too, as the program's timer does.
    void RunOnce() override
    {
        // The base step runs first, so Process shows what that step's replies brought in.
        OnWire::RunOnce();
        frame_.Process();
    }
    // Reads the controller's settings and shows them.
    void ReadBack() { ASSERT_TRUE(this->Exchange(this->zefo_.Packet(zefo::request::SettingsImage))); }

    // Members are built in declaration order and destroyed in reverse, so the brand is in place
    // for the whole life of frame_.
    ScopedTestBrand brand_;
    TFrameTabParametry frame_;
};

class WheelOverPages : public WheelOverPagesOf<TZefo_v2, zefo::Gen2Controller> {};
class WheelOverTheTrackBar : public WheelOverPagesOf<TZefo_v11, zefo::Gen11Controller> {};

TEST_F(WheelOverPages, OverAControlWithoutTheFocusTheWheelScrollsThePageAndWritesNothing)
{
    // Taken once before any notch, so a write caused by any notch on any page fails the count
    // check.
    const std::size_t requests = RequestCount();
    int controls = 0;
    int scrolled = 0;
    for (int index = 0; index < frame_.PageControl1->count(); ++index) {
        frame_.PageControl1->setCurrentIndex(index);
        for (QWidget* control : SettingControls()) {
            SCOPED_TRACE(control->objectName().toStdString());
            QScrollArea* page = PageOf(*control);
            ASSERT_NE(page, nullptr);
            page->ensureWidgetVisible(control);
            // The focus goes to the tab bar, so the control cannot keep the focus from an earlier
            // step.
            frame_.PageControl1->tabBar()->setFocus();
            ASSERT_FALSE(control->hasFocus());
            const QString before = Shown(*control);
            QScrollBar& bar = *page->verticalScrollBar();
            const int position = bar.value();
            // Down where the page can go down, else up.
            const int direction = position < bar.maximum() ? -1 : +1;
            Notch(*control, direction);
            // A second notch with Ctrl held checks that the modifier does not make the control
            // take the wheel either.
            Notch(*control, direction, Qt::ControlModifier);
            ASSERT_TRUE(RunUntilIdle());
            EXPECT_EQ(Shown(*control), before);
            EXPECT_FALSE(control->hasFocus()) << "the wheel gives no focus";
            EXPECT_EQ(RequestCount(), requests) << "nothing went to the controller";
            // Only a page taller than the 300-pixel frame has a scroll range. A page with maximum
            // 0 cannot move, so only the scroll check is skipped for it.
            if (bar.maximum() > 0) {
                EXPECT_NE(bar.value(), position) << "the page scrolled";
                ++scrolled;
            }
            ++controls;
        }
    }
    // The checks pass trivially when no control is found, so at least eleven controls must have
    // been tried.
    EXPECT_GT(controls, 10);
    EXPECT_GT(scrolled, 0) << "some page scrolls";
}

TEST_F(WheelOverPages, WithTheFocusANotchStepsAnEditAsItsArrowKeysDoAndWritesIt)
{
    TQMZefoRXSpinEdit* edit =
        First<TQMZefoRXSpinEdit>([](TQMZefoRXSpinEdit& spin) { return spin.GetIncrement() > 0.0 && spin.GetArrowKeys(); });
    ASSERT_NE(edit, nullptr);
    SCOPED_TRACE(edit->objectName().toStdString());
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    const auto press = [this, edit](Qt::Key key) {
        testinput::TypeKey(*edit, key);
        ASSERT_TRUE(RunUntilIdle());
    };
    // Down from the top of the range, or up and down from inside it.
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Up));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down));
    const QString start = edit->text();
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Up));
    const QString byKey = edit->text();
    ASSERT_NE(byKey, start);
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down));
    ASSERT_EQ(edit->text(), start);

    const std::size_t requests = RequestCount();
    // One notch up with Ctrl held must match a single Up-key step, so Ctrl must not enlarge the
    // step.
    Notch(*edit, +1, Qt::ControlModifier);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(edit->text(), byKey) << "one step, as the up arrow key, Ctrl or not";
    EXPECT_GT(RequestCount(), requests);
    // Reading the settings image again shows whether the new value is what the controller now
    // holds.
    ReadBack();
    EXPECT_EQ(edit->text(), byKey) << "what the controller holds";
}

TEST_F(WheelOverPages, WithTheFocusANotchPicksTheNextNameOfAListAndWritesIt)
{
    TQMZefoComboBox_2wer* box = First<TQMZefoComboBox_2wer>(
        [](TQMZefoComboBox_2wer& list) { return list.currentIndex() >= 0 && list.currentIndex() + 1 < list.count(); });
    ASSERT_NE(box, nullptr);
    SCOPED_TRACE(box->objectName().toStdString());
    box->setFocus();
    const int start = box->currentIndex();

    const std::size_t requests = RequestCount();
    // A notch down (-120) makes a Qt combo box take the next item, index + 1.
    Notch(*box, -1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(box->currentIndex(), start + 1);
    EXPECT_GT(RequestCount(), requests);
    ReadBack();
    EXPECT_EQ(box->currentIndex(), start + 1) << "what the controller holds";
}

// The acceleration enleanment, 20 in the controller: the track bar stands at
// 65 - 20 = 45; one position to the right writes 19, one to the left 21.
TEST_F(WheelOverTheTrackBar, WithTheFocusANotchMovesItOnePositionAsAnArrowKeyDoesAndWritesIt)
{
    // kAccel keys the setting in the simulator; kAccelWrite is the request whose count the test
    // checks.
    constexpr unsigned kAccel = 2208;
    constexpr std::uint8_t kAccelWrite = 0x7F;
    QSlider& bar = *frame_.AccelEnleanment_TrackBar;
    // Pages are switched until the bar is visible on the current one; the loop stops at the first
    // such page.
    for (int index = 0; index < frame_.PageControl1->count() && !bar.isVisibleTo(&frame_); ++index)
        frame_.PageControl1->setCurrentIndex(index);
    ASSERT_TRUE(bar.isVisibleTo(&frame_));
    PageOf(bar)->ensureWidgetVisible(&bar);
    ASSERT_TRUE(bar.isEnabled());
    ASSERT_EQ(bar.value(), 45);
    ASSERT_EQ(controller_.Setting(kAccel), 20);
    const auto press = [this, &bar](Qt::Key key) {
        testinput::TypeKey(bar, key);
        ASSERT_TRUE(RunUntilIdle());
    };

    frame_.PageControl1->tabBar()->setFocus();
    Notch(bar, +1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(bar.value(), 45) << "without the focus";
    EXPECT_EQ(Requests(kAccelWrite), 0u);

    bar.setFocus();
    ASSERT_TRUE(bar.hasFocus());
    // Right moves the bar to 46, and 65 - 46 = 19 is written; Left brings back 45 and 20.
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Right));
    ASSERT_EQ(bar.value(), 46);
    ASSERT_EQ(controller_.Setting(kAccel), 19);
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Left));
    ASSERT_EQ(controller_.Setting(kAccel), 20);

    const struct {
        int direction;
        Qt::KeyboardModifiers modifiers;
        int position;
        int written;
    } notches[] = {{+1, Qt::NoModifier, 46, 19}, {-1, Qt::NoModifier, 45, 20}, {-1, Qt::ControlModifier, 44, 21}};
    for (const auto& notch : notches) {
        SCOPED_TRACE(notch.position);
        const std::size_t writes = Requests(kAccelWrite);
        Notch(bar, notch.direction, notch.modifiers);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(bar.value(), notch.position) << "one position, as an arrow key";
        EXPECT_EQ(Requests(kAccelWrite), writes + 1);
        EXPECT_EQ(controller_.Setting(kAccel), notch.written) << "what the controller holds";
    }
    ReadBack();
    // ReadBack only reads the image; the RunOnce override then calls Process, so the bar shows the
    // value read back.
    RunOnce();
    EXPECT_EQ(bar.value(), 44) << "read back";
}

} // namespace

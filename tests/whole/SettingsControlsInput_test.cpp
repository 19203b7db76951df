/*
 * Drives the whole program with simulated mouse and key input and checks what the fitter's
 * controls do and send. Wheel notches over the main tab bar and the parameter pages' bar must
 * leave the current tab unchanged. On generation 11, middle-button clicks on the acceleration
 * enleanment track bar must neither move it nor send a write, while PageDown moves it by two and
 * sends exactly one write. That write is picked out of the recorded controller requests by its
 * first two bytes and checked against EnleanmentAt.
 */
#include "FormMain.h"
#include "InputEvents.h"
#include "WholeProgram.h"

#include <QApplication>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Time driven after an input, so the program's timers send whatever that input caused.
constexpr int kSettleMs = 500;

// The page control that holds `page`.
QTabWidget* PagesOf(QWidget& window, const QWidget& page)
{
    // Returns the first tab widget in the window whose indexOf finds the page. indexOf takes a
    // non-const pointer, hence the cast.
    for (QTabWidget* pages : window.findChildren<QTabWidget*>())
        if (pages->indexOf(const_cast<QWidget*>(&page)) >= 0)
            return pages;
    return nullptr;
}

TEST(SettingsControlsInput, WheelOverTheTabsTurnsNeitherTheMainTabsNorTheParameterPages)
{
    whole::WholeProgram program(whole::InEnglish(2));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TFormMain& window = program.MainWindow();
    QWidget* const parameters = window.Tab(TFormMain::ETab::Parametry);
    ASSERT_TRUE(window.SelectPage(window.PageControl1, parameters));
    QWidget* const gasPage = window.findChild<QWidget*>(QStringLiteral("TabUstSterownikaGazu"));
    ASSERT_NE(gasPage, nullptr);
    QTabWidget* const pages = PagesOf(window, *gasPage);
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(gasPage);
    ASSERT_TRUE(testinput::ShowActive(window));
    // Lets the window process the show and page change before any wheel event arrives.
    whole::WholeProgram::Pump(50);

    for (QTabWidget* tabs : {static_cast<QTabWidget*>(window.PageControl1), pages}) {
        const int shown = tabs->currentIndex();
        // One notch back, then two forward. If the wheel turned tabs, the index would end one step
        // from where it started, unless the bar's ends stop it.
        for (const int delta : {-120, 120, 120})
            testinput::Notch(*tabs->tabBar(), delta);
        EXPECT_EQ(tabs->currentIndex(), shown) << tabs->objectName().toStdString();
    }
}

// The value the acceleration enleanment takes at a position of its track
// bar: left of the middle (65) the enleanment, 64 down to 0; right of it the
// enrichment, 129 up to 192.
int EnleanmentAt(int position)
{
    // For example, position 60 gives 5, 66 gives 129, and 129 gives 192.
    return position <= 65 ? 65 - position : position + 63;
}

constexpr std::uint8_t kLead = 0xF0;
constexpr std::uint8_t kEnleanmentWrite = 0x7F;

// The acceleration enleanment's writes among the requests from `first` on.
std::vector<Bytes> EnleanmentWrites(const whole::WholeProgram& program, std::size_t first)
{
    std::vector<Bytes> writes;
    const std::vector<Bytes> requests = program.ControllerRequests();
    for (std::size_t i = first; i < requests.size(); ++i)
        if (requests[i].size() > 2 && requests[i][0] == kLead && requests[i][1] == kEnleanmentWrite)
            writes.push_back(requests[i]);
    return writes;
}

TEST(SettingsControlsInput, AccelerationTrackBarIgnoresTheMiddleButtonAndPagesByTwoOnTheWire)
{
    whole::WholeProgram program(whole::InEnglish(11));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TFormMain& window = program.MainWindow();
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Parametry)));
    QWidget* const advanced = window.findChild<QWidget*>(QStringLiteral("TabZaawansowane"));
    ASSERT_NE(advanced, nullptr);
    PagesOf(window, *advanced)->setCurrentWidget(advanced);
    auto* const slider = window.findChild<QSlider*>(QStringLiteral("AccelEnleanment_TrackBar"));
    ASSERT_NE(slider, nullptr);
    // Lets the program read the controller's settings before the track bar's state is checked.
    ASSERT_TRUE(program.Drive(kSettleMs));
    ASSERT_TRUE(slider->isVisible() && slider->isEnabled()) << "the controller has the enleanment switched off";
    ASSERT_TRUE(testinput::ShowActive(window));

    const int position = slider->value();
    // Requests recorded before this mark are excluded, so only those caused by the clicks count.
    std::size_t seen = program.ControllerRequests().size();
    for (const int x : {2, slider->width() / 2, slider->width() - 3})
        testinput::Click(*slider, QPoint(x, slider->height() / 2), Qt::MiddleButton);
    ASSERT_TRUE(program.Drive(kSettleMs));
    EXPECT_EQ(slider->value(), position);
    EXPECT_TRUE(EnleanmentWrites(program, seen).empty());

    seen = program.ControllerRequests().size();
    slider->setFocus(); // the fitter has tabbed to it
    // The test checks the size of the step, not its direction.
    testinput::TypeKey(*slider, Qt::Key_PageDown);
    ASSERT_TRUE(program.Drive(kSettleMs));
    EXPECT_EQ(std::abs(slider->value() - position), 2);
    const std::vector<Bytes> writes = EnleanmentWrites(program, seen);
    ASSERT_EQ(writes.size(), 1u);
    // The byte after the two lead bytes must equal the value for the new position; for example,
    // position 63 gives 2.
    EXPECT_EQ(writes.front()[2], EnleanmentAt(slider->value()));
}

} // namespace

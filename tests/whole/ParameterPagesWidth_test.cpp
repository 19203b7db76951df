// The parameter pages at the program's smallest window, 800x590: each fits the
// width of its view in each language, so that no row hides beyond a sideways
// scroll bar. The widths come from the fonts the pages paint with, whatever
// fonts the machine has.

#include "FormMain.h"
#include "FittersKeys.h"
#include "InputEvents.h"
#include "TabsAtHand.h"
#include "WholeProgram.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

// In the program tests' own namespace: no name here meets one of another
// source of this folder in a unity batch.
namespace whole {
namespace {

constexpr QSize kSmallestWindow(800, 590);

// What stands wider than the view, for a failure to name.
std::string Widest(const QWidget& content)
{
    std::string named;
    for (const QWidget* part : content.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible())
            named += Described(part) + " " + std::to_string(part->minimumSizeHint().width()) + "; ";
    return named;
}

class ParameterPagesWidth : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

// Each page shown, as the fitter shows it: its view scrolls up and down at
// most, and every control of the page lies within the view's width.
TEST_P(ParameterPagesWidth, EachPageFitsItsViewWithoutScrollingSideways)
{
    const auto [generation, language] = GetParam();
    ProgramSetup setup = InEnglish(generation);
    setup.language = QString::fromLatin1(language);
    setup.window = kSmallestWindow;
    WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TabsAtHand at(program);
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    ASSERT_TRUE(testinput::ResizeWindow(at.Window(), kSmallestWindow));
    ASSERT_TRUE(at.ClickTab(TFormMain::ETab::Parametry));
    QTabWidget& pages = *at.ParameterPages();
    for (int page = 0; page < pages.count(); ++page) {
        SCOPED_TRACE(pages.tabText(page).toStdString());
        ASSERT_TRUE(pages.currentIndex() == page || at.ClickParameterPage(page));
        WholeProgram::Pump(60);
        auto* const view = pages.currentWidget()->findChild<QScrollArea*>();
        ASSERT_NE(view, nullptr);
        QWidget& content = *view->widget();
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
            << "the view is " << view->viewport()->width() << " px wide, the page needs "
            << content.minimumSizeHint().width() << ": " << Widest(content);
        int controls = 0;
        for (const QWidget* control : content.findChildren<QWidget*>()) {
            const bool input = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractSpinBox*>(control)
                || qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSlider*>(control)
                || qobject_cast<const QLabel*>(control);
            if (!input || !control->isVisible())
                continue;
            ++controls;
            const QRect inView(control->mapTo(view->viewport(), QPoint(0, 0)), control->size());
            EXPECT_LE(inView.right(), view->viewport()->width() - 1)
                << Described(control) << " ends beyond the view's right edge";
            EXPECT_GE(inView.left(), 0) << Described(control);
        }
        EXPECT_GT(controls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(GenerationsAndLanguages, ParameterPagesWidth,
                         ::testing::Combine(::testing::Values(4, 7, 11),
                                            ::testing::Values("English", "Polish", "Russian")),
                         [](const ::testing::TestParamInfo<std::tuple<int, const char*>>& info) {
                             return "Generation" + std::to_string(std::get<0>(info.param)) + "In"
                                 + std::get<1>(info.param);
                         });

} // namespace
} // namespace whole

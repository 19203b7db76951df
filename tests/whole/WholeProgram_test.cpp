// The whole program as a fitter sees it: the main window with each of its
// tabs and sub-tabs and every window the program owns, before a controller
// is connected and with the simulated controllers of generations 2, 7 and
// 11, in each shipped language. Every screen must be readable: no missing
// text, no blank button, no text cut off, nothing out of reach.

#include "ScreenCheck.h"
#include "WholeProgram.h"

#include "FormMain.h"
#include "PageControl.h"
#include "SideTabBar.h"

#include <QComboBox>
#include <QSize>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

// 0 stands for the start-up placeholder: no controller connected. The
// window at a common laptop screen's size.
using Case = std::tuple<int, const char*, QSize>;

// The program set up for a case: 0 stands for no controller connected.
whole::ProgramSetup SetupOf(int generation, const char* language, QSize window)
{
    whole::ProgramSetup setup;
    setup.window = window;
    if (generation != 0)
        setup.generation = generation;
    setup.language = QString::fromLatin1(language);
    setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
    return setup;
}

class WholeProgramCheck : public ::testing::TestWithParam<Case> {};

TEST_P(WholeProgramCheck, EveryScreenIsReadable)
{
    const auto [generation, language, window] = GetParam();
    whole::WholeProgram program(SetupOf(generation, language, window));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();

    // Each fault once.
    QStringList faults;
    QStringList screens;
    program.Tour([&](const QString& name, QWidget& shown) {
        screens.append(name);
        for (const QString& fault : whole::FaultsOn(shown)) {
            if (!faults.contains(fault))
                faults.append(fault);
        }
    });
    EXPECT_GT(screens.size(), 5) << screens.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults on the screens " << screens.join(QLatin1Char(' ')).toStdString()
                                  << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const auto [generation, language, window] = info.param;
    return (generation == 0 ? std::string("StartUp") : "Generation" + std::to_string(generation)) + language
        + std::to_string(window.width()) + "x" + std::to_string(window.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeProgramCheck,
                         ::testing::Combine(::testing::Values(0, 2, 7, 11),
                                            ::testing::Values("English", "Polish", "Russian"),
                                            ::testing::Values(QSize(1366, 768))),
                         CaseName);

} // namespace

namespace {

// The field a combo box draws its chosen item in.
int FieldWidth(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
}

class DefaultWindowCheck : public ::testing::TestWithParam<Case> {};

} // namespace

// At the program's own first size a page may scroll, but a sub-tab bar does
// not hide its last tab, a combo box is never narrower than its chosen item,
// the logger's status texts are whole and so is every label, the
// calibration's instruction and result lines among them.
TEST_P(DefaultWindowCheck, ParameterPagesLoggerStatusAndLabelsFit)
{
    const auto [generation, language, window] = GetParam();
    whole::WholeProgram program(SetupOf(generation, language, window));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();

    QStringList faults;
    int parameterScreens = 0;
    int loggerScreens = 0;
    int calibrationLines = 0;
    program.Tour([&](const QString& name, QWidget& shown) {
        if (name.contains(QStringLiteral("-calibration-line-")))
            ++calibrationLines;
        for (const QString& fault : whole::LabelFaultsOn(shown)) {
            if (!faults.contains(fault))
                faults.append(fault);
        }
        if (name.startsWith(QStringLiteral("0-TabParametry"))) {
            ++parameterScreens;
            auto* frame = shown.findChild<QWidget*>(QStringLiteral("TabParametry"));
            ASSERT_NE(frame, nullptr);
            const QTabBar* bar = frame->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabBar();
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->rect().contains(bar->tabRect(i)))
                    faults.append(name + QStringLiteral(": sub-tab \"%1\" out of its bar").arg(bar->tabText(i)));
            }
            for (const QComboBox* combo : frame->findChildren<QComboBox*>()) {
                if (!combo->isVisible() || combo->currentText().isEmpty())
                    continue;
                const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
                if (needed > FieldWidth(*combo))
                    faults.append(name + QStringLiteral(": %1 cuts \"%2\" (%3 px in %4 px)")
                                             .arg(combo->objectName(), combo->currentText())
                                             .arg(needed)
                                             .arg(FieldWidth(*combo)));
            }
        } else if (name == QStringLiteral("4-TabRejestrator")) {
            ++loggerScreens;
            auto* logger = shown.findChild<QWidget*>(QStringLiteral("TabRejestrator"));
            ASSERT_NE(logger, nullptr);
            ASSERT_NE(logger->findChild<QWidget*>(QStringLiteral("GroupBox1")), nullptr);
            for (const QString& fault : whole::FaultsOn(shown)) {
                if (fault.contains(QStringLiteral("GroupBox1/")))
                    faults.append(name + QStringLiteral(": ") + fault);
            }
        }
    });
    EXPECT_EQ(parameterScreens, 3);
    EXPECT_EQ(loggerScreens, 1);
    // Ready, reducer, petrol, measurement, gas and result at least.
    if (generation != 0) {
        EXPECT_GE(calibrationLines, 6);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, DefaultWindowCheck,
                         ::testing::Combine(::testing::Values(0, 7, 11),
                                            ::testing::Values("English", "Polish", "Russian"),
                                            ::testing::Values(QSize(800, 590))),
                         CaseName);

namespace {

// At the program's own first size, its smallest: every main tab in sight
// beside the corner buttons, and the whole indicator column shown or within
// reach of its scroll bar.
class SmallestWindow : public ::testing::TestWithParam<Case> {};

TEST_P(SmallestWindow, KeepsTheMainTabsAndTheIndicatorColumnWhole)
{
    const auto [generation, language, window] = GetParam();
    whole::WholeProgram program(SetupOf(generation, language, window));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TFormMain& main = program.MainWindow();
    ASSERT_EQ(main.size(), window);
    const QStringList faults = whole::FaultsOn(*main.PageControl1->tabBar()) + whole::FaultsOn(*main.PanelPrawy);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Generation 11 has the most indicator rows.
INSTANTIATE_TEST_SUITE_P(Screens, SmallestWindow,
                         ::testing::Combine(::testing::Values(11), ::testing::Values("English", "Polish", "Russian"),
                                            ::testing::Values(QSize(800, 590))),
                         CaseName);

} // namespace

namespace {

// Every tab caption and every label of the main window whole, the map tab's
// side tabs included, at a laptop's screen size and at 800x600: after a
// start in a language and after switching to each other language while
// connected. The side tabs take their room from the map page beside them,
// which stays whole too.
class TabCaptionsAndLabels : public ::testing::TestWithParam<Case> {};

// The faults on the shown tab bars and labels of the main window.
QStringList TabAndLabelFaults(QWidget& window)
{
    QStringList faults = whole::LabelFaultsOn(window);
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (bar->isVisible())
            faults += whole::FaultsOn(*bar);
    }
    for (SideTabBar* bar : window.findChildren<SideTabBar*>()) {
        if (bar->isVisible())
            faults += whole::FaultsOn(*bar);
    }
    return faults;
}

TEST_P(TabCaptionsAndLabels, AreWholeAfterAStartInTheLanguageAndAfterSwitchingLanguage)
{
    const auto [generation, language, window] = GetParam();
    whole::WholeProgram program(SetupOf(generation, language, window));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();

    QStringList faults;
    int mapSideTabScreens = 0;
    const auto check = [&](const QString& shownLanguage) {
        program.TourTabs([&](const QString& name, QWidget& shown) {
            if (name.contains(QStringLiteral("TabBarMapy")))
                ++mapSideTabScreens;
            QStringList found = TabAndLabelFaults(shown);
            if (QWidget* const mapPanel = program.MainWindow().TabControlMapy; mapPanel->isVisible())
                found += whole::FaultsOn(*mapPanel);
            for (const QString& fault : found) {
                const QString line = shownLanguage + QStringLiteral(", ") + name + QStringLiteral(": ") + fault;
                if (!faults.contains(line))
                    faults.append(line);
            }
        });
    };
    check(QString::fromLatin1(language));
    for (const char* other : {"English", "Polish", "Russian"}) {
        if (QLatin1String(other) == QLatin1String(language))
            continue;
        ASSERT_TRUE(program.SwitchLanguage(QString::fromLatin1(other))) << other;
        ASSERT_EQ(program.MainWindow().size(), window);
        check(QString::fromLatin1(other));
    }
    // The map tab's sub-tabs but the first, in each of the three languages.
    EXPECT_EQ(mapSideTabScreens, 3 * (static_cast<int>(program.MainWindow().GetMapTabTypes().size()) - 1));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, TabCaptionsAndLabels,
                         ::testing::Combine(::testing::Values(2, 7, 11),
                                            ::testing::Values("English", "Polish", "Russian"),
                                            ::testing::Values(QSize(1366, 768), QSize(800, 600))),
                         CaseName);

} // namespace

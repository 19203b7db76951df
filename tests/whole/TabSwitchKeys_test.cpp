// A change of tab leaves the keys on the tabs. The fitter first gives the
// keys to a control of one page (a map anchor, an input of the parameters),
// then changes the main tab or the map sub-tab with a click on it or with its
// menu item, and goes on pressing Space, Enter and the arrows: the keys stay
// with the tab bar, no command button of the page shown takes them, and the
// simulated controller receives no command and no write.

#include "FittersKeys.h"
#include "FocusMark.h"
#include "FormMain.h"
#include "GuiWykresMap.h"
#include "InputEvents.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "SideTabBar.h"
#include "TabsAtHand.h"
#include "WholeProgram.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using whole::Bytes;
using whole::Changes;
using whole::Described;
using whole::Hex;
using whole::InputValues;
using whole::IsCommandButton;
using whole::kBeyondTheWriteMs;
using whole::kKeys;
using whole::Key;
using whole::KindOf;
using whole::RequestKind;
using MapTab = TFormMain::ETabControlMapyType;
using Tab = TFormMain::ETab;

constexpr std::uint32_t kIdleSampleMs = 3000;

// The whole program at the fitter's hands.
class ProgramAtHand : public whole::TabsAtHand {
public:
    using TabsAtHand::TabsAtHand;

    // The tab's item of the "Window" menu.
    [[nodiscard]] bool ChooseTabMenuItem(Tab tab) const
    {
        QAction* const item = Window().TabMenuItem(tab);
        return item && ChooseMenuItem(*Window().MainMenuOkno, *item)
            && Window().PageControl1->currentWidget() == Window().Tab(tab);
    }
    // A press on the multiplier anchor nearest the middle of the flat map
    // chart, which selects it and gives the chart's key catcher the keys.
    [[nodiscard]] bool TakeMapAnchor() const
    {
        if (!ClickTab(Tab::Mapa) || !ClickSubTab(MapTab::Map) || !GuiWykresMap)
            return false;
        TMapChart& chart = *GuiWykresMap->ChartMap;
        const TChartSeries& anchors = *GuiWykresMap->WykresPunktyMnoznika;
        std::optional<QPointF> nearest;
        for (int i = 0; i < anchors.Count(); ++i) {
            const QPointF at = chart.ValueToScreen(anchors, i);
            const double off = std::abs(at.x() - chart.width() / 2.0);
            if (chart.rect().contains(at.toPoint()) && (!nearest || off < std::abs(nearest->x() - chart.width() / 2.0)))
                nearest = at;
        }
        if (!nearest)
            return false;
        testinput::Click(chart, *nearest);
        return GuiWykresMap->KlawiaturaWykresuMapa->hasFocus();
    }
    // A press in the first input on show of the first parameter page.
    [[nodiscard]] bool TakeParameterInput() const
    {
        QWidget* const page = Window().Tab(Tab::Parametry);
        if (!page || !ClickTab(Tab::Parametry))
            return false;
        if (ParameterPages() && ParameterPages()->currentIndex() != 0 && !ClickParameterPage(0))
            return false;
        for (QAbstractSpinBox* input : page->findChildren<QAbstractSpinBox*>()) {
            if (!input->isVisible() || !input->isEnabled())
                continue;
            QLineEdit* const text = input->findChild<QLineEdit*>();
            QWidget& target = text ? static_cast<QWidget&>(*text) : *input;
            testinput::Click(target, QPointF(target.rect().center()));
            return KeysWithin(*page);
        }
        return false;
    }
    static bool KeysWithin(const QWidget& part)
    {
        const QWidget* const holder = QApplication::focusWidget();
        return holder && part.isAncestorOf(holder);
    }

    bool Drive(std::uint32_t ms) const { return program_.Drive(ms); }
    std::vector<Bytes> Requests() const { return program_.ControllerRequests(); }
};

// One way to a page: where the fitter gives the keys first, and the change
// that follows.
struct Route {
    std::string name;
    std::function<bool(ProgramAtHand&)> takeKeys;
    // False where the program has no such page.
    std::function<bool(ProgramAtHand&)> change;
    // The tab bar that is to hold the keys afterwards.
    std::function<QWidget&(ProgramAtHand&)> tabs;
};

std::vector<Route> Routes()
{
    const auto mainTabs = [](ProgramAtHand& at) -> QWidget& { return at.MainTabs(); };
    const auto subTabs = [](ProgramAtHand& at) -> QWidget& { return at.SubTabs(); };
    const auto anchor = [](ProgramAtHand& at) { return at.TakeMapAnchor(); };
    const auto parameter = [](ProgramAtHand& at) { return at.TakeParameterInput(); };
    const struct {
        const char* name;
        Tab tab;
    } pages[] = {{"parameters", Tab::Parametry},
                 {"auto-calibration", Tab::AutoKalibracja},
                 {"errors", Tab::Bledy},
                 {"map", Tab::Mapa},
                 {"data logger", Tab::Rejestrator}};
    std::vector<Route> routes;
    for (const auto& page : pages) {
        // The keys start on another page than the one shown.
        const std::function<bool(ProgramAtHand&)> from =
            page.tab == Tab::Mapa ? std::function<bool(ProgramAtHand&)>(parameter) : anchor;
        const std::string start = page.tab == Tab::Mapa ? "a parameter input" : "a map anchor";
        routes.push_back({"keys on " + start + ", a click on the " + page.name + " tab", from,
                          [tab = page.tab](ProgramAtHand& at) { return at.ClickTab(tab); }, mainTabs});
        routes.push_back({"keys on " + start + ", the " + page.name + " item of the Window menu", from,
                          [tab = page.tab](ProgramAtHand& at) { return at.ChooseTabMenuItem(tab); }, mainTabs});
    }
    const struct {
        const char* name;
        MapTab type;
    } subPages[] = {{"deviation", MapTab::Deviation},
                    {"temperature correction", MapTab::TemperatureCorrection},
                    {"RPM correction", MapTab::RpmCorrection},
                    {"pressure correction", MapTab::PressureCorrection}};
    for (const auto& sub : subPages)
        routes.push_back({std::string("keys on a map anchor, a click on the ") + sub.name + " sub-tab", anchor,
                          [type = sub.type](ProgramAtHand& at) { return at.ClickSubTab(type); }, subTabs});
    // The other parameter pages, each left to from an input of the first.
    for (const int page : {1, 2, 3, 4, 5, 6, 7})
        routes.push_back({"keys on a parameter input, a click on parameter page " + std::to_string(page), parameter,
                          [page](ProgramAtHand& at) { return at.ClickParameterPage(page); },
                          [](ProgramAtHand& at) -> QWidget& { return *at.ParameterPages()->tabBar(); }});
    return routes;
}

class TabSwitchKeys : public whole::GenerationAtHand<ProgramAtHand> {
protected:
    // The kinds of request the program sends anyway while the fitter takes
    // each route without pressing a key: its polls, and the reads a page
    // asks for when it shows.
    std::set<RequestKind> RequestKindsWithoutKeys(const std::vector<Route>& routes)
    {
        const std::size_t mark = at_->Requests().size();
        EXPECT_TRUE(at_->Drive(kIdleSampleMs));
        for (const Route& route : routes) {
            if (route.takeKeys(*at_) && route.change(*at_)) {
                EXPECT_TRUE(at_->Drive(kBeyondTheWriteMs));
            }
        }
        std::set<RequestKind> kinds;
        const std::vector<Bytes> requests = at_->Requests();
        for (std::size_t i = mark; i < requests.size(); ++i)
            kinds.insert(KindOf(requests[i]));
        return kinds;
    }
};

// Each change of tab the fitter makes, by a click on a tab or a menu item,
// leaves the keys on the tab bar; Space, Enter and the arrows then send the
// controller nothing but what the same route without keys asks anyway, and
// change no input.
TEST_P(TabSwitchKeys, StayOnTheTabsAndSendNothing)
{
    ProgramAtHand& at = *at_;
    const std::vector<Route> routes = Routes();
    const std::set<RequestKind> idle = RequestKindsWithoutKeys(routes);
    int changes = 0;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_TRUE(route.takeKeys(at)) << "the keys were not given";
        if (!route.change(at))
            continue;
        ++changes;
        QWidget& tabs = route.tabs(at);
        EXPECT_TRUE(tabs.hasFocus()) << "the keys went to "
                                     << (QApplication::focusWidget()
                                             ? QApplication::focusWidget()->objectName().toStdString() + " ("
                                                   + QApplication::focusWidget()->metaObject()->className() + ")"
                                             : std::string("nothing"));
        const std::map<std::string, std::string> before = InputValues(at.Window());
        const std::size_t mark = at.Requests().size();
        for (const Key& key : kKeys) {
            testinput::TypeKeyInWindow(at.Window(), key.key, QString::fromLatin1(key.text));
            const QWidget* const holder = QApplication::focusWidget();
            EXPECT_TRUE(holder == &tabs || holder == &at.MainTabs())
                << key.name << " left the keys with " << (holder ? holder->metaObject()->className() : "nothing");
        }
        EXPECT_TRUE(at.Drive(kBeyondTheWriteMs));
        const std::vector<Bytes> requests = at.Requests();
        for (std::size_t i = mark; i < requests.size(); ++i)
            EXPECT_TRUE(idle.contains(KindOf(requests[i]))) << "sent " << Hex(requests[i]);
        EXPECT_EQ(Changes(before, InputValues(at.Window())), "");
    }
    // Every main tab by both ways, and the map's sub-tabs beyond the map.
    EXPECT_GE(changes, 2 * 4 + 1);
}

// The generations a fitter met the fault on, and a late one with the map's
// correction sub-tabs and the data logger.
INSTANTIATE_TEST_SUITE_P(Generations, TabSwitchKeys, ::testing::Values(2, 3, 4, 11), whole::ByGeneration);

} // namespace


// In each look of the options, every command button the fitter can give the
// keys to on the calibration, map and logger tabs shows a mark while it
// holds them, however they came to it: the same button, without the keys and
// with them, differs in a ring round its middle. So does the main tab bar's
// current tab.
TEST(FocusMarks, EveryCommandButtonShowsItHoldsTheKeysInEachLook)
{
    whole::WholeProgram program(whole::InEnglish(11));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    ProgramAtHand at(program);
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    QWidget* options = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("FormOpcjeProgramu"))
            options = top;
    ASSERT_NE(options, nullptr);
    auto* const looks = options->findChild<QListWidget*>(QStringLiteral("ListaSkorek"));
    ASSERT_NE(looks, nullptr);
    ASSERT_EQ(looks->count(), 5);
    int buttons = 0;
    for (int look = 0; look < looks->count(); ++look) {
        SCOPED_TRACE("look " + looks->item(look)->text().toStdString());
        ASSERT_TRUE(testinput::ShowActive(*options));
        testinput::Click(*looks->viewport(), QPointF(looks->visualItemRect(looks->item(look)).center()));
        ASSERT_EQ(looks->currentRow(), look);
        options->close();
        ASSERT_TRUE(testinput::ShowActive(at.Window()));
        for (const Tab tab : {Tab::AutoKalibracja, Tab::Mapa, Tab::Rejestrator}) {
            if (!at.ClickTab(tab))
                continue;
            whole::WholeProgram::Pump(100);
            for (QAbstractButton* button : at.Window().Tab(tab)->findChildren<QAbstractButton*>()) {
                if (!IsCommandButton(button) || !button->isVisible() || !button->isEnabled()
                    || button->focusPolicy() == Qt::NoFocus)
                    continue;
                SCOPED_TRACE(Described(button));
                ++buttons;
                at.MainTabs().setFocus(Qt::OtherFocusReason);
                const QImage plain = button->grab().toImage();
                button->setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(button->hasFocus());
                EXPECT_EQ(testfocus::FocusRingProblem(plain, button->grab().toImage()), "");
            }
        }
    }
    EXPECT_GE(buttons, 5 * 2);
    // The tab bar too, round its current tab.
    const QRect current = at.MainTabs().tabRect(at.MainTabs().currentIndex());
    at.Window().Tab(Tab::Rejestrator)->findChild<QPushButton*>()->setFocus(Qt::OtherFocusReason);
    const QImage plain = at.MainTabs().grab(current).toImage();
    at.MainTabs().setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(testfocus::FocusRingProblem(plain, at.MainTabs().grab(current).toImage()), "");
}

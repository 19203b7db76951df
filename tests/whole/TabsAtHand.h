#pragma once

// The main window's tabs and menus at the fitter's hands: each tab switched
// by a click on it, each menu item chosen from its menu opened by a click, as
// the fitter does.

#include "FormMain.h"
#include "InputEvents.h"
#include "SideTabBar.h"
#include "WholeProgram.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace whole {

class TabsAtHand {
public:
    explicit TabsAtHand(WholeProgram& program) : program_(program) {}

    TFormMain& Window() const { return program_.MainWindow(); }
    QTabBar& MainTabs() const { return *Window().PageControl1->tabBar(); }
    SideTabBar& SubTabs() const { return *Window().TabBarMapy; }

    // False where the program has no such tab.
    [[nodiscard]] bool ClickTab(TFormMain::ETab tab) const
    {
        QTabWidget& tabs = *Window().PageControl1;
        const int index = tabs.indexOf(Window().Tab(tab));
        if (index < 0)
            return false;
        testinput::Click(MainTabs(), MainTabs().tabRect(index).center());
        return tabs.currentIndex() == index;
    }
    // The map tab's side tab of `type`; -1 where the controller has none.
    int SubTabIndex(TFormMain::ETabControlMapyType type) const
    {
        const std::vector<TFormMain::ETabControlMapyType>& types = Window().GetMapTabTypes();
        const auto found = std::find(types.begin(), types.end(), type);
        return found == types.end() ? -1 : static_cast<int>(found - types.begin());
    }
    // A click on the side tab of `type` while the map tab is shown; false
    // where there is none or the program refuses it.
    [[nodiscard]] bool ClickSubTab(TFormMain::ETabControlMapyType type) const
    {
        const int index = SubTabIndex(type);
        if (index < 0 || Window().PageControl1->currentWidget() != Window().Tab(TFormMain::ETab::Mapa))
            return false;
        testinput::Click(SubTabs(), SubTabs().tabRect(index).center());
        return SubTabs().currentIndex() == index;
    }
    // The page control of the parameters tab.
    QTabWidget* ParameterPages() const
    {
        QWidget* const tab = Window().Tab(TFormMain::ETab::Parametry);
        return tab ? tab->findChild<QTabWidget*>() : nullptr;
    }
    // A click on another parameter page while the parameters tab is shown;
    // false where there is none or it is shown already.
    [[nodiscard]] bool ClickParameterPage(int index) const
    {
        QTabWidget* const pages = ParameterPages();
        if (!pages || index >= pages->count() || index == pages->currentIndex()
            || Window().PageControl1->currentWidget() != Window().Tab(TFormMain::ETab::Parametry))
            return false;
        testinput::Click(*pages->tabBar(), pages->tabBar()->tabRect(index).center());
        return pages->currentIndex() == index;
    }
    // `item` chosen from `menu`, opened by a click on its title in the menu
    // bar. What the item opens modally runs its own loop before this returns.
    [[nodiscard]] bool ChooseMenuItem(QMenu& menu, QAction& item) const
    {
        QMenuBar* const bar = Window().findChild<QMenuBar*>();
        if (!bar)
            return false;
        testinput::Click(*bar, bar->actionGeometry(menu.menuAction()).center());
        if (!WholeProgram::PumpUntil([&menu] { return menu.isVisible(); }, kMenuTimeoutMs, kMenuStepMs))
            return false;
        testinput::ChooseFromMenu(menu, item);
        return WholeProgram::PumpUntil([&menu] { return !menu.isVisible(); }, kMenuTimeoutMs, kMenuStepMs);
    }
    // A click on an entry of the menu bar itself, which acts at once.
    [[nodiscard]] bool ClickMenuBarEntry(QAction& entry) const
    {
        QMenuBar* const bar = Window().findChild<QMenuBar*>();
        if (!bar || bar->actionGeometry(&entry).isEmpty())
            return false;
        testinput::Click(*bar, bar->actionGeometry(&entry).center());
        return true;
    }

protected:
    static constexpr int kMenuTimeoutMs = 2000;
    static constexpr int kMenuStepMs = 10;

    WholeProgram& program_;
};

// A test of the whole program of the generation it is given, started in
// English (or as ProgramFor sets it up), its main window shown and active,
// with `Hands` at the fitter's hands.
template <typename Hands>
class GenerationAtHand : public ::testing::TestWithParam<int> {
protected:
    virtual ProgramSetup ProgramFor(int generation) const { return InEnglish(generation); }

    void SetUp() override
    {
        program_.emplace(ProgramFor(GetParam()));
        ASSERT_TRUE(program_->Failure().isEmpty()) << program_->Failure().toStdString();
        at_.emplace(*program_);
        ASSERT_TRUE(testinput::ShowActive(at_->Window()));
    }

    std::optional<WholeProgram> program_;
    std::optional<Hands> at_;
};

inline std::string ByGeneration(const ::testing::TestParamInfo<int>& info)
{
    return "Generation" + std::to_string(info.param);
}

} // namespace whole

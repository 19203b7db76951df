#pragma once

// The main window's tabs at the fitter's hands: each switched by a click on
// its tab, as the fitter switches it.

#include "FormMain.h"
#include "InputEvents.h"
#include "SideTabBar.h"
#include "WholeProgram.h"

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

protected:
    WholeProgram& program_;
};

// A test of the whole program of the generation it is given, started in
// English, its main window shown and active, with `Hands` at the fitter's
// hands.
template <typename Hands>
class GenerationAtHand : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        program_.emplace(InEnglish(GetParam()));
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

// The map tab of the whole program against a simulated controller: with any
// side tab open, the chart in 2D or in 3D, the fitter drops the link and
// connects again, picks another language, connects a controller of another
// generation or replays the drive with the oscilloscope below the side tabs
// and goes back to the live controller. Whichever side tab the bar then
// shows, the map tab shows what that tab names: the collected maps with their
// Clear buttons, the 3D views, the deviation line on the pressure axis or a
// correction editor.

#include "TabsAtHand.h"

#include "3DViewChanger.h"
#include "FrameKorekcjaKrzywej.h"
#include "FrameKorekcjaOdObrotow.h"
#include "FrameOscyloskop.h"
#include "FrameWykresMap.h"
#include "GuiOscyloskop.h"
#include "GuiWykresMap.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "MapChart.h"
#include "MapSeries.h"
#include "OscilloscopeChart.h"
#include "OscilloscopeServices.h"
#include "QMZefoBitBtn.h"
#include "Zefo_v2.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace whole {
namespace {

using SideTab = TFormMain::ETabControlMapyType;

// The controller the program starts with: one that collects its maps while
// the engine drives, as generations 2 to 6 do, so that they reach the
// program only a while after a connection; for the pressure correction,
// which those generations lack, one that holds both 3D maps collected in
// part. Then the generation plugged in its place.
struct Controller {
    int generation;
    bool knownMaps;
    // The drive of a controller that collects its maps: long enough for both
    // to be collected and the deviation side tab to open.
    std::uint32_t collectingDriveMs;
    int otherGeneration;
};

constexpr Controller kCollecting{4, false, 67000, 11};
constexpr Controller kHolding3DMaps{11, true, 0, 7};

constexpr int kConnectTimeoutMs = 20000;
constexpr int kSettleTicks = 25;
constexpr int kTurnTimeoutMs = 2000;

enum class Chart { Flat, In3D };
// A replay ends in a re-attach of the live controller to the map chart.
enum class Reattach { Reconnection, Language, Generation, Replay };

struct Case {
    SideTab tab;
    Chart chart;
    Reattach reattach;
    // The controller holds its maps when the program connects to it again,
    // so the deviation tab stays.
    bool mapsAtHand = false;
};

const char* NameOf(SideTab tab)
{
    switch (tab) {
    case SideTab::Map:
        return "Map";
    case SideTab::Deviation:
        return "Deviation";
    case SideTab::TemperatureCorrection:
        return "TemperatureCorrection";
    case SideTab::RpmCorrection:
        return "RpmCorrection";
    case SideTab::PressureCorrection:
        return "PressureCorrection";
    }
    return "?";
}

const char* NameOf(Reattach reattach)
{
    switch (reattach) {
    case Reattach::Reconnection:
        return "Reconnection";
    case Reattach::Language:
        return "Language";
    case Reattach::Generation:
        return "Generation";
    case Reattach::Replay:
        return "Replay";
    }
    return "?";
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << NameOf(c.tab) << " side tab, chart " << (c.chart == Chart::In3D ? "in 3D" : "flat") << ", "
         << NameOf(c.reattach) << (c.mapsAtHand ? ", maps at hand" : "");
}

// What the map tab shows: the frame of its side-tab panel and, where that is
// the map chart, what the chart and the buttons below it show.
struct Shown {
    std::string frame;
    bool in3D = false;
    // The collected petrol and gas maps with their approximation curves.
    bool collectedMaps = false;
    // The Petrol and Gas Clear buttons.
    bool clearButtons = false;
    // The deviation curve and its zero line.
    bool deviationLine = false;
    // The right axis written in percent of deviation, from -30 to 30.
    bool deviationAxis = false;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << shown.frame;
    if (shown.frame != "map chart")
        return;
    *out << (shown.in3D ? " in 3D" : " flat") << (shown.collectedMaps ? ", collected maps" : "")
         << (shown.clearButtons ? ", Clear buttons" : "") << (shown.deviationLine ? ", deviation line" : "")
         << (shown.deviationAxis ? ", deviation axis" : "");
}

bool AnyActive(std::initializer_list<const TChartSeries*> series)
{
    bool any = false;
    for (const TChartSeries* one : series)
        any = any || (one && one->Active());
    return any;
}

std::string FrameName(const QWidget* frame)
{
    if (dynamic_cast<const TFrameWykresMap*>(frame))
        return "map chart";
    if (dynamic_cast<const TFrameKorekcjaOdTemperatury*>(frame))
        return "temperature correction";
    if (dynamic_cast<const zefo::maps::TFrameKorekcjaOdObrotow*>(frame))
        return "RPM correction";
    if (dynamic_cast<const TFrameKorekcjaOdCisnienia*>(frame))
        return "pressure correction";
    return frame ? "another frame" : "no frame";
}

// What the map tab of the window shows now.
Shown ShownOn(const TFormMain& window)
{
    const QWidget* frame = nullptr;
    int frames = 0;
    for (const QWidget* child : window.Panel6->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) {
            frame = child;
            ++frames;
        }
    Shown shown;
    shown.frame = frames > 1 ? "several frames" : FrameName(frame);
    if (shown.frame != "map chart")
        return shown;
    const TGuiWykresMap& chart = *GuiWykresMap;
    shown.in3D = chart.viewChanger->Is3D();
    shown.collectedMaps = AnyActive({chart.WykresMapaBenz, chart.WykresMapaBenzAproksymacja, chart.WykresMapaGaz,
                                     chart.WykresMapaGazAproksymacja});
    shown.clearButtons = chart.ButtonKasujMapeBenz->isVisible() && chart.ButtonKasujMapeGaz->isVisible();
    shown.deviationLine = AnyActive({chart.WykresOdchylka, chart.WykresOsOdchylki});
    // The 3D views title their axes anew.
    const TChartAxis& right = chart.ChartMap->RightAxis();
    shown.deviationAxis = !shown.in3D && right.Title == _LANG(QStringLiteral("443")) && right.Minimum == -30.0 &&
                          right.Maximum == 30.0;
    return shown;
}

// What the side tab names, the map chart in 2D or 3D as it is.
Shown NamedBy(SideTab tab, bool chartIn3D)
{
    switch (tab) {
    case SideTab::Map:
        // In 3D the map tab holds the 3D views: the RPM correction map first.
        return chartIn3D ? Shown{"map chart", true, false, false, false, false}
                         : Shown{"map chart", false, true, true, false, false};
    case SideTab::Deviation:
        return Shown{"map chart", false, false, false, true, true};
    case SideTab::TemperatureCorrection:
        return Shown{"temperature correction"};
    case SideTab::RpmCorrection:
        return Shown{"RPM correction"};
    case SideTab::PressureCorrection:
        return Shown{"pressure correction"};
    }
    return {};
}

// The side tab the bar shows after the attach: the one the fitter had,
// unless the controller now attached lacks it or, for the deviation, has not
// sent its maps yet; then the map tab. The controller a replay goes back to
// holds its maps all along.
SideTab TabAfter(const Case& c)
{
    const bool mapsAtHand = c.reattach == Reattach::Language || c.reattach == Reattach::Replay || c.mapsAtHand;
    const bool newControllerLacksIt = c.tab == SideTab::PressureCorrection && c.reattach == Reattach::Generation;
    if ((c.tab == SideTab::Deviation && !mapsAtHand) || newControllerLacksIt)
        return SideTab::Map;
    return c.tab;
}

Controller ControllerFor(const Case& c)
{
    return c.tab == SideTab::PressureCorrection || c.mapsAtHand ? kHolding3DMaps : kCollecting;
}

// The oscilloscope's save and open dialogs, both answered with the test's
// drive file.
class DriveFileDialogs : public zefo::OscilloscopeFileDialogs {
public:
    explicit DriveFileDialogs(QString path) : path_(std::move(path)) {}
    QString ChooseFileToOpen(const QString&, const QString&) override { return path_; }
    QString ChooseFileToSave(const QString&, const QString&) override { return path_; }

private:
    QString path_;
};

class MapSideTabAfterReattach : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Controller controller = ControllerFor(GetParam());
        ProgramSetup setup = InEnglish(controller.generation);
        setup.knownMaps = controller.knownMaps;
        setup.driveMs = controller.knownMaps ? DriveBringingKnownMaps() : controller.collectingDriveMs;
        program_.emplace(setup);
        ASSERT_TRUE(program_->Failure().isEmpty()) << program_->Failure().toStdString();
        at_.emplace(*program_);
        ASSERT_TRUE(testinput::ShowActive(at_->Window()));
        ASSERT_TRUE(at_->ClickTab(TFormMain::ETab::Mapa));
        WholeProgram::Pump(60);
    }

    TFormMain& Window() const { return at_->Window(); }

    // The chart turned to 3D with its 2D/3D button, the turn waited out.
    [[nodiscard]] bool TurnTo3D() const
    {
        const T3DViewChanger& changer = *GuiWykresMap->viewChanger;
        testinput::Click(*GuiWykresMap->Button3DView);
        return WholeProgram::PumpUntil(
            [&changer] {
                WholeProgram::ProcessTicks(1);
                return changer.Is3D() && !changer.IsAnimating();
            },
            kTurnTimeoutMs, 0);
    }

    // The side tab the bar shows.
    SideTab SelectedTab() const
    {
        return Window().GetMapTabTypes().at(static_cast<std::size_t>(Window().TabBarMapy->currentIndex()));
    }

    [[nodiscard]] bool Connected() const
    {
        WholeProgram::ProcessTicks(1);
        const auto zefo = KontrolerAplikacji->GetVirtualZefo();
        return KontrolerAplikacji->GetState() == TKontrolerAplikacji::kRunning && zefo && zefo->IsPortOpen();
    }

    [[nodiscard]] bool DropTheLink() const
    {
        return at_->ChooseMenuItem(*Window().MainMenuPort, *Window().MainMenuRozlacz) &&
               WholeProgram::PumpUntil([this] { return !Connected(); }, kConnectTimeoutMs, 0);
    }

    [[nodiscard]] bool Reattached(Reattach reattach)
    {
        switch (reattach) {
        case Reattach::Reconnection:
            if (!DropTheLink() || !at_->ChooseMenuItem(*Window().MainMenuPort, *Window().MainMenuPolacz) ||
                !WholeProgram::PumpUntil([this] { return Connected(); }, kConnectTimeoutMs, 0))
                return false;
            break;
        case Reattach::Language:
            return program_->SwitchLanguage(QStringLiteral("Polish"));
        case Reattach::Generation:
            if (!DropTheLink() || !program_->PlugIn(ControllerFor(GetParam()).otherGeneration))
                return false;
            break;
        case Reattach::Replay:
            if (!ReplayedTheDrive())
                return false;
            break;
        }
        WholeProgram::ProcessTicks(kSettleTicks);
        return true;
    }

    // The drive recorded since the connection saved with Rec, opened again
    // with Eject and left with Play, on the oscilloscope below the side tabs.
    [[nodiscard]] bool ReplayedTheDrive()
    {
        TFrameOscyloskop& oscilloscope = *Window().FrameOscyloskop;
        TGuiOscyloskop& view = oscilloscope.Gui();
        view.SetFileDialogs(std::make_unique<DriveFileDialogs>(drives_.filePath(QStringLiteral("drive.osc"))));
        // A click on its chart brings its buttons up.
        if (oscilloscope.ButtonRec->isHidden())
            testinput::Click(*oscilloscope.ChartOscyloskop);
        testinput::Click(*oscilloscope.ButtonRec);
        testinput::Click(*oscilloscope.ButtonEject);
        if (!view.IsPlayback() || !GuiWykresMap->fileMode)
            return false;
        WholeProgram::ProcessTicks(kSettleTicks);
        testinput::Click(*oscilloscope.ButtonPlay);
        return !view.IsPlayback();
    }

    QTemporaryDir drives_;
    std::optional<WholeProgram> program_;
    std::optional<TabsAtHand> at_;
};

TEST_P(MapSideTabAfterReattach, TheMapTabShowsWhatTheSelectedSideTabNames)
{
    const Case& c = GetParam();
    if (c.chart == Chart::In3D) {
        ASSERT_TRUE(TurnTo3D());
    }
    if (c.tab != SideTab::Map) {
        ASSERT_TRUE(at_->ClickSubTab(c.tab)) << NameOf(c.tab);
    }
    ASSERT_EQ(ShownOn(Window()), NamedBy(c.tab, GuiWykresMap->viewChanger->Is3D())) << "before";

    ASSERT_TRUE(Reattached(c.reattach));
    const SideTab selected = SelectedTab();
    EXPECT_EQ(NameOf(selected), std::string(NameOf(TabAfter(c))));
    EXPECT_EQ(ShownOn(Window()), NamedBy(selected, GuiWykresMap->viewChanger->Is3D()))
        << "the bar shows the " << NameOf(selected) << " tab";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(NameOf(info.param.tab)) + (info.param.chart == Chart::In3D ? "In3D" : "Flat") + "After" +
           NameOf(info.param.reattach) + (info.param.mapsAtHand ? "WithMapsAtHand" : "");
}

std::vector<Case> EveryCase()
{
    std::vector<Case> cases;
    for (const SideTab tab : {SideTab::Map, SideTab::Deviation, SideTab::TemperatureCorrection, SideTab::RpmCorrection,
                              SideTab::PressureCorrection})
        for (const Chart chart : {Chart::Flat, Chart::In3D})
            for (const Reattach reattach :
                 {Reattach::Reconnection, Reattach::Language, Reattach::Generation, Reattach::Replay})
                cases.push_back({tab, chart, reattach});
    // A controller that hands its maps over as it connects keeps the
    // deviation tab through a reconnection.
    for (const Chart chart : {Chart::Flat, Chart::In3D})
        cases.push_back({SideTab::Deviation, chart, Reattach::Reconnection, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EverySideTab, MapSideTabAfterReattach, ::testing::ValuesIn(EveryCase()), CaseName);

} // namespace
} // namespace whole

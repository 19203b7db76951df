// The map chart's key marks stand where the keys of its window are, and only
// there, when a window opens or closes in front of it: a box the program
// opens by itself while the fitter turns the 3D chart with the right button,
// which takes the button's release, and a connection made anew while the
// options window is in front, which hands the keys to the side tabs. The keys
// then act where the marks say: the multiplier line is written to the
// simulated controller only while it shows that it holds them.

#include "DialogBox.h"
#include "FittersKeys.h"
#include "FormMain.h"
#include "Gen11Controller.h"
#include "GenerationNumbers.h"
#include "InputEvents.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "MapChartAtHand.h"
#include "QtMessageBoxPresenter.h"
#include "VirtualZefoScalarParam.h"
#include "WholeProgram.h"
#include "Zefo_v2.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointF>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace key_marks_after_windows {
namespace {

using whole::KeyMarkProblems;
using whole::MapChartAtHand;
using whole::WholeProgram;

using zefo::gen::kAdaptation3D;

// The reserved-status notice and the question about the petrol map are the
// newest generation's.
constexpr int kGeneration = 11;
constexpr std::uint8_t kMultiplierWrite = 0x0B; // 405
// The controller's flag that its collected petrol map is not fit for the 3D
// adaptation.
constexpr int kPetrolMapInvalid = 831;
constexpr int kBoxTimeoutMs = 20000;
constexpr int kConnectionTimeoutMs = 20000;
constexpr int kPollMs = 10;
// An edit goes out one second after the last change.
constexpr std::uint32_t kBeyondTheWriteMs = 1100;

TZefo_v2& Definition() { return *KontrolerAplikacji->GetVirtualZefo(); }

zefo::Gen11Controller& Simulated(WholeProgram& program)
{
    return dynamic_cast<zefo::Gen11Controller&>(*program.Controller());
}

// Where the fitter presses the chart's background, which holds nothing: near
// its top, in the middle.
QPointF Background(const TMapChart& chart) { return {chart.width() * 0.5, chart.height() * 0.06}; }

// The program's message boxes as the fitter meets them, each a real modal
// box: `meanwhile` acts while one is up, then the fitter closes it with
// Enter. Their texts are kept. The boxes answer without a window again
// afterwards.
class BoxesOnTheScreen {
public:
    explicit BoxesOnTheScreen(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile))
    {
        DialogBox->SetPresenter(std::make_shared<zefo::QtMessageBoxPresenter>());
        QObject::connect(&poll_, &QTimer::timeout, [this] { CloseTheBoxOnShow(); });
        poll_.start(kPollMs);
    }
    ~BoxesOnTheScreen()
    {
        poll_.stop();
        DialogBox->SetPresenter(std::make_shared<zefo::HeadlessMessageBoxPresenter>());
    }
    BoxesOnTheScreen(const BoxesOnTheScreen&) = delete;
    BoxesOnTheScreen& operator=(const BoxesOnTheScreen&) = delete;

    const QStringList& Texts() const { return texts_; }

private:
    void CloseTheBoxOnShow()
    {
        auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || QApplication::activeWindow() != box || !box->isVisible())
            return;
        texts_ << box->text();
        if (meanwhile_)
            std::exchange(meanwhile_, nullptr)();
        testinput::TypeKeyInWindow(*box, Qt::Key_Return);
    }

    std::function<void()> meanwhile_;
    QTimer poll_;
    QStringList texts_;
};

// Up, as the fitter presses it next: the multiplier line is written where it
// shows that it holds the keys, and nowhere else, and the correction cursor
// moves where the surface shows it.
void UpActsOnlyWhereTheMarkIs(const MapChartAtHand& at, bool linkStays)
{
    TGuiWykresMap& chart = at.Chart();
    const bool lineMarked = chart.ImageLineEditionIndicator->isVisible();
    const bool surfaceMarked =
        chart.ImageSurfaceEditionIndicator->isVisible() || chart.ImageSurfaceEditionIndicator_2->isVisible();
    const int row = chart.GetCorrectionMap()->GetCursorRow();
    const std::size_t mark = at.RequestCount();
    testinput::TypeKeyInWindow(at.Window(), Qt::Key_Up);
    if (linkStays) {
        ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    }
    EXPECT_EQ(chart.GetCorrectionMap()->GetCursorRow() != row, surfaceMarked) << "Up moved the cursor";
    if (linkStays) {
        EXPECT_EQ(at.Writes(mark, {kMultiplierWrite}).empty(), !lineMarked) << "Up wrote the multiplier line";
    }
}

// A box the program opens by itself, and what sets it off.
struct BoxKind {
    const char* name;
    const char* textKey;
    std::function<void(WholeProgram&)> setOff;
    // The link stays up: what the keys write reaches the simulated controller.
    bool linkStays;
};

const BoxKind kBoxKinds[] = {
    {"LinkLost", "801", [](WholeProgram& program) { Simulated(program).Simulator().Unplug(); }, false},
    // Shown from a refresh after a reading of the settings during which the
    // controller reports a reserved status bit.
    {"ReservedStatus", "815",
     [](WholeProgram& program) {
         Simulated(program).SetReservedFlags(0x01);
         Definition().ReadAllSettingsAndWait();
     },
     true},
    // The controller's flags, read after the fitter switches the 3D
    // adaptation on, mark its petrol map unfit: the program asks whether to
    // clear it.
    {"ClearThePetrolMap", "1894",
     [](WholeProgram& program) {
         Simulated(program).SetSettingBit(kPetrolMapInvalid, true);
         if (auto* const adaptation3D = Definition().FindParameter<TVirtualZefoScalarParam>(kAdaptation3D))
             adaptation3D->SetValue(1.0);
     },
     true},
};

void PrintTo(const BoxKind& kind, std::ostream* out) { *out << kind.name; }

// The editor that holds the keys when the fitter turns the chart, given them
// by a press on it.
struct Holder {
    const char* name;
    QPointF (*pressAt)(const MapChartAtHand&);
    TMapKeyCatcher* TGuiWykresMap::*catcher;
};

void PrintTo(const Holder& holder, std::ostream* out) { *out << "keys on " << holder.name; }

const Holder kHolders[] = {
    {"Line", [](const MapChartAtHand& at) { return Background(*at.Chart().ChartMap); },
     &TGuiWykresMap::KlawiaturaWykresuMapa},
    {"Surface", [](const MapChartAtHand& at) { return at.PressedCellOnScreen(); },
     &TGuiWykresMap::KlawiaturaWykresuMapa3D_2},
};

// The program connected to the newest generation, its main window shown and
// active, at the fitter's hands.
template <typename Param>
class ProgramAtHand : public ::testing::TestWithParam<Param> {
protected:
    virtual whole::ProgramSetup Setup() const { return whole::InEnglish(kGeneration); }

    void SetUp() override
    {
        program_.emplace(Setup());
        ASSERT_TRUE(program_->Failure().isEmpty()) << program_->Failure().toStdString();
        at_.emplace(*program_);
        ASSERT_TRUE(testinput::ShowActive(at_->Window()));
    }

    std::optional<WholeProgram> program_;
    std::optional<MapChartAtHand> at_;
};

using TurnReleaseTakenByABox = ProgramAtHand<std::tuple<BoxKind, Holder>>;

// The fitter turns the 3D correction view with the right button, the keys on
// an editor; a box the program opens by itself comes up meanwhile, and he
// lets the button go over the main window, which the box blocks: Qt drops
// that release. He closes the box. The turn is over: in 3D and then flat
// again, the marks, the looks and the keys stand where the keys are.
TEST_P(TurnReleaseTakenByABox, EndsTheTurnAndLeavesTheMarksWithTheKeys)
{
    const auto& [kind, holder] = GetParam();
    MapChartAtHand& at = *at_;
    TGuiWykresMap& chart = at.Chart();
    TMapChart& plot = *chart.ChartMap;
    ASSERT_TRUE(at.ShowView(chart.ButtonShowMapa));
    testinput::Click(plot, holder.pressAt(at));
    ASSERT_EQ(at.Window().focusWidget(), chart.*holder.catcher);

    const QPointF from = Background(plot);
    const QPointF to = from + QPointF(20, 0);
    testinput::PressButton(plot, from, Qt::RightButton);
    testinput::MoveTo(plot, to);
    ASSERT_TRUE(chart.ImageRotateIndicator->isVisible());
    {
        TFormMain& window = at.Window();
        const BoxesOnTheScreen boxes([&window, &plot, to] {
            QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, plot.mapTo(&window, to.toPoint()));
        });
        kind.setOff(*program_);
        int tick = 0;
        const bool shown = WholeProgram::PumpUntil(
            [&] {
                // The live data the program asks for at its 100 ms marks
                // find the cable pulled.
                if (++tick % 5 == 0)
                    KontrolerAplikacji->MarkLiveDataDue();
                WholeProgram::ProcessTicks(1);
                return !boxes.Texts().isEmpty() && !QApplication::activeModalWidget();
            },
            kBoxTimeoutMs, 0);
        ASSERT_TRUE(shown) << "no box came";
        EXPECT_EQ(boxes.Texts().front(), _LANG(QString::fromLatin1(kind.textKey)));
    }
    // The window system gives the main window back the activation.
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    EXPECT_EQ(at.Window().focusWidget(), chart.*holder.catcher) << "the box moved the keys";
    EXPECT_EQ(KeyMarkProblems(at), "") << "in 3D";
    UpActsOnlyWhereTheMarkIs(at, kind.linkStays);

    testinput::Click(*chart.Button3DView);
    ASSERT_TRUE(at.WaitForTheTurn());
    ASSERT_FALSE(at.Views().Is3D());
    EXPECT_EQ(KeyMarkProblems(at), "") << "flat";
    UpActsOnlyWhereTheMarkIs(at, kind.linkStays);
}

INSTANTIATE_TEST_SUITE_P(Boxes, TurnReleaseTakenByABox, ::testing::Combine(::testing::ValuesIn(kBoxKinds), ::testing::ValuesIn(kHolders)),
                         [](const ::testing::TestParamInfo<std::tuple<BoxKind, Holder>>& info) {
                             return std::string(std::get<0>(info.param).name) + "KeysOn"
                                  + std::get<1>(info.param).name;
                         });


// Where the fitter works with the keys on the multiplier line.
struct Place {
    const char* name;
    bool (*show)(const MapChartAtHand&);
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

const Place kPlaces[] = {
    {"Flat", [](const MapChartAtHand& at) { return at.ShowMaps(false); }},
    {"In3D", [](const MapChartAtHand& at) { return at.ShowView(at.Chart().ButtonShowMapa); }},
    {"DeviationTab",
     [](const MapChartAtHand& at) {
         return at.ShowMaps(false) && at.ClickSubTab(TFormMain::ETabControlMapyType::Deviation) && at.WaitForTheTurn();
     }},
};

// The controller holds collected maps, so that the deviation side tab shows.
class ConnectedAnewBehindTheOptions : public ProgramAtHand<Place> {
protected:
    whole::ProgramSetup Setup() const override { return whole::InEnglishHoldingMaps(kGeneration); }
};

// The fitter leaves the keys on the multiplier line, flat, in the 3D
// correction view or beside the deviation, has the program connect again and opens the options
// window meanwhile. The new connection hands the keys of the main window to
// the side tabs while the options window is in front: the marks and the
// looks follow them there at once, and after the window closes, and the
// keys act there.
TEST_P(ConnectedAnewBehindTheOptions, LeavesTheMarksWithTheKeys)
{
    MapChartAtHand& at = *at_;
    TFormMain& window = at.Window();
    TGuiWykresMap& chart = at.Chart();
    ASSERT_TRUE(GetParam().show(at));
    ASSERT_TRUE(at.ChooseMenuItem(*window.MainMenuPort, *window.MainMenuRozlacz));
    ASSERT_TRUE(WholeProgram::PumpUntil(
        [] {
            WholeProgram::ProcessTicks(1);
            return !Definition().IsPortOpen();
        },
        kConnectionTimeoutMs, 0));
    testinput::Click(*chart.ChartMap, Background(*chart.ChartMap));
    ASSERT_EQ(window.focusWidget(), chart.KlawiaturaWykresuMapa);
    const TAVirtualZefo* const before = chart.controller.get();

    ASSERT_TRUE(at.ChooseMenuItem(*window.MainMenuPort, *window.MainMenuPolacz));
    ASSERT_TRUE(at.ClickMenuBarEntry(*window.MainMenuOpcje));
    QWidget* const options = QApplication::activeWindow();
    ASSERT_NE(options, &window);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(WholeProgram::PumpUntil(
        [&chart, before] {
            WholeProgram::ProcessTicks(1);
            return chart.controller.get() != before && Definition().IsPortOpen();
        },
        kConnectionTimeoutMs, 0))
        << "no new connection";
    WholeProgram::ProcessTicks(10);
    ASSERT_EQ(QApplication::activeWindow(), options);
    QWidget* const holder = window.focusWidget();
    EXPECT_EQ(KeyMarkProblems(at), "") << "behind the options window; the keys are on " << whole::Described(holder);

    options->close();
    // The window system gives the main window back the activation.
    ASSERT_TRUE(testinput::ShowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), holder);
    EXPECT_EQ(KeyMarkProblems(at), "") << "with the options window closed";
    UpActsOnlyWhereTheMarkIs(at, true);
}

INSTANTIATE_TEST_SUITE_P(Places, ConnectedAnewBehindTheOptions, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

} // namespace
} // namespace key_marks_after_windows

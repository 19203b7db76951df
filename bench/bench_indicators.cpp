// One refresh pass of the live views at the side of the main window (the
// indicator column with its injection times and injector switches, the
// switch replica, the car state) and of the controller dialogs that refresh
// with them, bound to a generation-7 definition: with nothing changed, and
// with every live value changed since the last pass. Cursor drags in
// playback refresh the column once per sample, so the goal is under 1 ms.

#include "FormInfoOSter.h"
#include "FormUstawCzas.h"
#include "FrameCentralka.h"
#include "FrameStanSamochoduPanel.h"
#include "FrameWskazniki.h"
#include "FrameWskaznikiCzasuWtr.h"
#include "Gen7Controller.h"
#include "Zefo_v7.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The definition without a port, fed live-data frames as their replies would be.
class FedDefinition : public TZefo_v7 {
public:
    FedDefinition() : TZefo_v7(nullptr, {}) { Setup(nullptr); }
    void Feed(const zefo::Bytes& frame)
    {
        DecodeLiveData(frame);
        Process();
    }
};

struct LiveViews {
    LiveViews()
    {
        const std::shared_ptr<TAVirtualZefo> shared(std::shared_ptr<void>(), &definition);
        for (auto* view : {static_cast<QWidget*>(&column), static_cast<QWidget*>(&switchPanel),
                           static_cast<QWidget*>(&carState)})
            view->show();
        column.SetVirtualZefo(shared);
        column.CzasyWtrysku().SetVirtualZefo(shared);
        switchPanel.SetVirtualZefo(shared);
        carState.SetVirtualZefo(shared);
        information.SetVirtualZefo(shared);
        serviceInterval.SetVirtualZefo(shared);
    }
    void Refresh()
    {
        column.Process();
        column.CzasyWtrysku().Process();
        switchPanel.Process();
        carState.Process();
        information.Process();
        serviceInterval.Process();
    }

    FedDefinition definition;
    TFrameWskazniki column;
    TFrameCentralka switchPanel;
    TFrameStanSamochoduPanel carState;
    TFormInfoOSter information;
    TFormUstawCzas serviceInterval;
};

// A frame from the simulated controller, and one with every byte different.
std::pair<zefo::Bytes, zefo::Bytes> TwoFrames();

// Feeds the two frames in turn, outside the timing: every live value changes
// from one pass to the next.
class AlternatingFeed {
public:
    explicit AlternatingFeed(FedDefinition& definition) : definition_(definition), frames_(TwoFrames()) {}
    void Next(benchmark::State& state)
    {
        state.PauseTiming();
        definition_.Feed(second_ ? frames_.second : frames_.first);
        second_ = !second_;
        state.ResumeTiming();
    }

private:
    FedDefinition& definition_;
    std::pair<zefo::Bytes, zefo::Bytes> frames_;
    bool second_ = false;
};

std::pair<zefo::Bytes, zefo::Bytes> TwoFrames()
{
    zefo::Gen7Controller controller;
    controller.SetIgnition(true);
    controller.SetRpm(2600);
    controller.Advance(45000);
    zefo::Bytes first = controller.LiveFrame();
    zefo::Bytes second = first;
    for (auto& byte : second)
        byte = static_cast<std::uint8_t>(byte ^ 0x01);
    return {first, second};
}

void RefreshWithNothingChanged(benchmark::State& state)
{
    LiveViews views;
    const auto frames = TwoFrames();
    views.definition.Feed(frames.first);
    views.definition.Process(); // the next cycle: no change left
    for (auto _ : state)
        views.Refresh();
}
BENCHMARK(RefreshWithNothingChanged)->Unit(benchmark::kMicrosecond);

void RefreshWithEveryLiveValueChanged(benchmark::State& state)
{
    LiveViews views;
    AlternatingFeed feed(views.definition);
    for (auto _ : state) {
        feed.Next(state);
        views.Refresh();
    }
}
BENCHMARK(RefreshWithEveryLiveValueChanged)->Unit(benchmark::kMicrosecond);

// The same with the painting of the three side views that follows on screen.
void RefreshAndPaintWithEveryLiveValueChanged(benchmark::State& state)
{
    LiveViews views;
    AlternatingFeed feed(views.definition);
    QImage column(views.column.size(), QImage::Format_ARGB32_Premultiplied);
    QImage switchPanel(views.switchPanel.size(), QImage::Format_ARGB32_Premultiplied);
    QImage carState(views.carState.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        feed.Next(state);
        views.Refresh();
        views.column.render(&column);
        views.switchPanel.render(&switchPanel);
        views.carState.render(&carState);
    }
    state.counters["column_px"] = column.width() * column.height();
}
BENCHMARK(RefreshAndPaintWithEveryLiveValueChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One offscreen repaint of the map chart's 3D views at 1600 x 900: the RPM
// correction map and the collection state, the two views a user turns and
// edits most. The rotation steps come every 40 ms, so a repaint should take
// well under half of that.
#include "3DViewChanger.h"
#include "FrameWykresMap.h"
#include "GuiWykresMap.h"
#include "MapChart.h"
#include "MapViewSamples.h"
#include "OffscreenBenchmarkMain.h"
#include "VZParMapa3D.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

class MapChartScene {
public:
    MapChartScene()
    {
        frame.resize(1600, 900);
        GuiWykresMap->seriesBound = true;
        GuiWykresMap->BindChart();
        GuiWykresMap->parPetrolMap3D = &petrolMap;
        GuiWykresMap->viewChanger->Enable3D();
        maptest::MapViewSamples(*GuiWykresMap).FillAll();
    }
    ~MapChartScene() { GuiWykresMap.reset(); }

    void Repaint(benchmark::State& state)
    {
        TMapChart& chart = *GuiWykresMap->ChartMap;
        chart.resize(1600, 900);
        QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            chart.render(&image);
            benchmark::DoNotOptimize(image.bits());
        }
    }

    TFrameWykresMap frame;
    TVZPar_template3DMap petrolMap{4, 19, 12};
};

void BM_RepaintCorrectionMapView(benchmark::State& state)
{
    MapChartScene scene;
    GuiWykresMap->viewChanger->SwitchTo3D(true);
    scene.Repaint(state);
}
BENCHMARK(BM_RepaintCorrectionMapView)->Unit(benchmark::kMillisecond);

void BM_RepaintCollectionStateView(benchmark::State& state)
{
    MapChartScene scene;
    GuiWykresMap->viewChanger->SwitchTo3D(true);
    GuiWykresMap->viewChanger->ShowCollectionState();
    scene.Repaint(state);
}
BENCHMARK(BM_RepaintCollectionStateView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }

// Replays in the oscilloscope as the fitter drives them through the whole program: what the chart
// draws after the program binds its views again.
#include "WholeProgram.h"

#include "FormMain.h"
#include "FrameOscyloskop.h"
#include "GuiOscyloskop.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"
#include "OscilloscopeChannels.h"
#include "OscilloscopeChart.h"

#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

whole::ProgramSetup Unconnected()
{
    whole::ProgramSetup setup;
    setup.language = QStringLiteral("English");
    setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
    return setup;
}

// The points of a channel the chart draws as points, its gaps left out.
int DrawnPoints(const zefo::OscilloscopeChart& chart, EKanal channel)
{
    int drawn = 0;
    for (const QCPGraphData& point : *chart.Graph(static_cast<int>(channel))->data())
        drawn += std::isnan(point.value) ? 0 : 1;
    return drawn;
}

} // namespace

// The adaptation channels of a data-logger recording show the recorded adaptation switch, also
// once a language switch has bound the views to the live controller again and the window moves.
TEST(OscilloscopeReplay, LoggerRecordingKeepsItsAdaptationChannelAfterTheViewsAreBoundAgain)
{
    whole::WholeProgram program(Unconnected());
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    QTemporaryDir folder;
    zefo::LoggerSimulator logger(folder.filePath(QStringLiteral("logger")).toStdString());
    zefo::LayOutSampleRecordings(logger);
    ASSERT_TRUE(program.PickLoggerFolder(QString::fromStdString(logger.DataFolder().string())));
    ASSERT_NE(program.PlayBackMarker(zefo::SampleRecordings().back().markers.back()), 0);
    TFrameOscyloskop& oscilloscope = *program.MainWindow().FrameOscyloskop;
    const zefo::OscilloscopeChart& chart = *oscilloscope.ChartOscyloskop;
    const EKanal adaptation = EKanal::VLM2_WymuszonaPracaNaBenzynie;
    const int drawnBefore = DrawnPoints(chart, adaptation);
    ASSERT_GT(drawnBefore, 0) << "the sample recordings run with the adaptation switched on";

    ASSERT_TRUE(program.SwitchLanguage(QStringLiteral("Polish")));
    oscilloscope.ScrollBar->setValue(oscilloscope.ScrollBar->value() - 50);

    EXPECT_EQ(DrawnPoints(chart, adaptation), drawnBefore);
}

// Replays in the oscilloscope as the fitter drives them through the whole program: what the chart
// draws after the program rebinds its views or opens another recording.
#include "WholeProgram.h"

#include "CzytnikPlikuOscyloskopu.h"
#include "FormMain.h"
#include "FormOscyloskopSearch.h"
#include "FrameOscyloskop.h"
#include "GuiOscyloskop.h"
#include "InputEvents.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"
#include "OscilloscopeChannels.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The points of a channel the chart draws as points, its gaps left out.
int DrawnPoints(const zefo::OscilloscopeChart& chart, EKanal channel)
{
    int drawn = 0;
    for (const QCPGraphData& point : *chart.Graph(static_cast<int>(channel))->data())
        drawn += std::isnan(point.value) ? 0 : 1;
    return drawn;
}

// A version-14 recording of `samples` samples at rest.
bool WriteRecording(const QString& path, int samples)
{
    TStrukturaPlikuOscyloskopu_ZefoOscV2_v14 recording;
    recording.BeginRecording(path);
    for (int sample = 0; sample < samples; ++sample) {
        for (const auto& field : recording.RecordFields())
            field.values->push_back(0.0);
        recording.AppendRecord();
    }
    TCzytnikPlikuOscyloskopu saver;
    return saver.Save(path, &recording);
}

} // namespace

// The adaptation channels of a data-logger recording show the recorded adaptation switch, also
// once a language switch has bound the views to the live controller again and the window moves.
TEST(OscilloscopeReplay, LoggerRecordingKeepsItsAdaptationChannelAfterTheViewsAreBoundAgain)
{
    whole::WholeProgram program(whole::InEnglish());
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

// The shading of a search marks samples of the recording searched; another recording opened
// takes it off together with the list of results.
TEST(OscilloscopeReplay, AnotherRecordingOpenedTakesTheShadingOfTheLastSearchOff)
{
    whole::WholeProgram program(whole::InEnglish());
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    QTemporaryDir folder;
    const QString searched = folder.filePath(QStringLiteral("searched.osc"));
    const QString other = folder.filePath(QStringLiteral("other.osc"));
    ASSERT_TRUE(WriteRecording(searched, 300));
    ASSERT_TRUE(WriteRecording(other, 300));
    TFrameOscyloskop& oscilloscope = *program.MainWindow().FrameOscyloskop;
    TGuiOscyloskop& view = oscilloscope.Gui();
    ASSERT_TRUE(view.OpenFile(searched));
    // The magnifier is pressed on the oscilloscope the fitter sees, its
    // buttons brought up by a click on the chart.
    ASSERT_TRUE(program.MainWindow().SelectPage(program.MainWindow().PageControl1,
                                                program.MainWindow().Tab(TFormMain::ETab::AutoKalibracja)));
    ASSERT_TRUE(testinput::ShowActive(program.MainWindow()));
    if (oscilloscope.ButtonLupka->isHidden())
        testinput::Click(*oscilloscope.ChartOscyloskop);
    testinput::Click(*oscilloscope.ButtonLupka);
    TFormOscyloskopSearch& search = oscilloscope.SearchForm();
    // All conditions (none enabled) hold at every sample: one run over the whole recording.
    search.Conditions.front()->CheckBoxEnabled->setChecked(false);
    ASSERT_TRUE(testinput::ShowActive(search));
    testinput::Click(*search.ButtonSearch);
    ASSERT_EQ(search.ResultCount, 1);
    ASSERT_GT(oscilloscope.ChartOscyloskop->HighlightBand()->dataCount(), 0);

    ASSERT_TRUE(view.OpenFile(other));

    EXPECT_EQ(search.ResultCount, 0);
    EXPECT_EQ(oscilloscope.ChartOscyloskop->HighlightBand()->dataCount(), 0);
    search.close();
}

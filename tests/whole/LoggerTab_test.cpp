// The data-logger tab of the whole program on the drive of the simulated
// logger, as the simulator tool lays it out: the folder button lists its
// recordings with their markers, and a marker plays its recording back in
// the oscilloscope at the marker's sample.

#include "WholeProgram.h"

#include "CzytnikPlikuRejestratora.h"
#include "FormMain.h"
#include "FrameOscyloskop.h"
#include "FrameRejestrator.h"
#include "FrameWskazniki.h"
#include "GuiOscyloskop.h"
#include "InicjalizatorWersji.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"
#include "OscilloscopeChart.h"
#include "ProgramRecordingServices.h"
#include "QMZefoLabelValue.h"
#include "StrukturaPlikuRejestratora.h"
#include "Zefo_v2.h"

#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A grid row as the recording's name, the event's kind and its value.
using Row = std::tuple<std::string, int, int>;

constexpr int kStartKind = 1;
constexpr int kMarkerKind = 4;

// A recording's own row, then one row per marker.
std::vector<Row> ExpectedRows()
{
    std::vector<Row> rows;
    for (const zefo::SampleRecording& recording : zefo::SampleRecordings()) {
        const std::string name = recording.fileName.substr(0, recording.fileName.find(' '));
        rows.emplace_back(name, kStartKind, recording.records);
        for (const int marker : recording.markers)
            rows.emplace_back(name, kMarkerKind, marker);
    }
    return rows;
}

std::vector<Row> ListedRows(const TFrameRejestrator& frame)
{
    std::vector<Row> rows;
    for (const TZdarzenieRekordu* event : frame.Recordings().rows) {
        const bool first = event->isFirst != 0;
        // A recording's own row tells its length, the value of its last event.
        rows.emplace_back(event->owner->name.toStdString(), event->kind,
                          first ? event->owner->valueText.toInt() : event->value);
    }
    return rows;
}

class LoggerTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        zefo::LayOutSampleRecordings(logger_);
        program_ = std::make_unique<whole::WholeProgram>(whole::InEnglish());
        ASSERT_TRUE(program_->Failure().isEmpty()) << program_->Failure().toStdString();
        frame_ = program_->ShowLoggerTab();
        ASSERT_NE(frame_, nullptr);
    }

    // The folder the simulator tool tells the fitter to pick.
    void PickTheLoggersFolder()
    {
        ASSERT_TRUE(program_->PickLoggerFolder(QString::fromStdString(logger_.DataFolder().string())));
    }

    QTemporaryDir folder_;
    zefo::LoggerSimulator logger_ {folder_.path().toStdString()};
    std::unique_ptr<whole::WholeProgram> program_;
    TFrameRejestrator* frame_ = nullptr;
};

TEST_F(LoggerTab, ListsTheRecordingsOfTwoDaysWithTheirMarkers)
{
    ASSERT_NO_FATAL_FAILURE(PickTheLoggersFolder());
    EXPECT_EQ(ListedRows(*frame_), ExpectedRows());
    std::set<QDate> days;
    for (const auto& recording : frame_->Recordings().recordings)
        days.insert(recording->events.front().date.date());
    EXPECT_GE(days.size(), 2u);
}

TEST_F(LoggerTab, AMarkerOfTheLongRecordingPlaysItBackAtItsSample)
{
    ASSERT_NO_FATAL_FAILURE(PickTheLoggersFolder());
    const zefo::SampleRecording& longest = zefo::SampleRecordings().back();
    ASSERT_FALSE(longest.markers.empty());
    const int marker = longest.markers.back();
    const int row = program_->PlayBackMarker(marker);
    ASSERT_GT(row, 0);

    TGuiOscyloskop& view = program_->MainWindow().FrameOscyloskop->Gui();
    ASSERT_TRUE(view.IsLoggerPlayback());
    EXPECT_EQ(frame_->OpenedRow(), row);
    EXPECT_TRUE(frame_->OscilloscopePanel()->isVisible());
    EXPECT_EQ(view.HistorySize, longest.records);
    EXPECT_GT(longest.records, 10 * view.WindowSize) << "long enough to scroll through";
    EXPECT_EQ(view.ChartOscyloskop->CursorX(), marker);
    EXPECT_GT(view.ScrollBar->value(), 0) << "scrolled to the marker";
}

// While a marker plays its recording back, the indicator column shows the record under the
// cursor: at the marker, after the window was scrolled far on, and after it was scrolled a little.
TEST_F(LoggerTab, TheColumnShowsTheRecordUnderTheCursorAtTheMarkerAndAfterEveryScroll)
{
    ASSERT_NO_FATAL_FAILURE(PickTheLoggersFolder());
    ASSERT_GT(program_->PlayBackMarker(zefo::SampleRecordings().back().markers.back()), 0);
    TFormMain& window = program_->MainWindow();
    TGuiOscyloskop& view = window.FrameOscyloskop->Gui();
    ASSERT_NE(view.LoggerRecording, nullptr);
    auto* const column = window.findChild<TFrameWskazniki*>();
    ASSERT_NE(column, nullptr);

    // The same recording, read on its own.
    TCzytnikPlikuRejestratora reader(
        std::make_shared<zefo::ProgramRecordingServices>(std::make_shared<TInicjalizatorWersji>()));
    ASSERT_TRUE(reader.Open(view.LoggerRecording->FileName));
    TStrukturaPlikuRejestratora_v1_0& recording = *reader.GetStruktura();
    const auto recorded = [&recording](int record, unsigned number) {
        EXPECT_TRUE(recording.ReadRecord(static_cast<std::uint32_t>(record)));
        TAVirtualZefoScalarParam* parameter = nullptr;
        EXPECT_TRUE(recording.GetDefinition()->GetScalarParam(number, parameter));
        return parameter != nullptr ? parameter->GetValue() : std::nan("");
    };
    const QLocale english(QLocale::English);
    const auto shown = [&](const char* label) {
        const auto* value = column->findChild<TQMZefoLabelValue*>(QString::fromLatin1(label));
        return value != nullptr ? english.toDouble(value->text()) : std::nan("");
    };

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    QScrollBar& scrollBar = *view.ScrollBar;
    for (const Step& step : {Step{"at the marker", [] {}},
                             Step{"scrolled far on", [&] { scrollBar.setValue(scrollBar.value() - 1500); }},
                             Step{"scrolled a little", [&] { scrollBar.setValue(scrollBar.value() + 5); }}}) {
        step.act();
        whole::WholeProgram::ProcessTicks(3);
        const int record = static_cast<int>(std::lround(view.ChartOscyloskop->CursorX()));
        EXPECT_NEAR(shown("LabelValueRPM"), recorded(record, 1030), 0.5) << step.name;
        EXPECT_NEAR(shown("LabelValueCisnienieMAP"), recorded(record, 1051), 0.005) << step.name;
        EXPECT_NEAR(shown("LabelValueGaz1"), recorded(record, 1021), 0.05) << step.name;
    }
}

} // namespace

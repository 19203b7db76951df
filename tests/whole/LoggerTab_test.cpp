// The data-logger tab of the whole program on the drive of the simulated
// logger, as the simulator tool lays it out: the folder button lists its
// recordings with their markers, and a marker plays its recording back in
// the oscilloscope at the marker's sample.

#include "WholeProgram.h"

#include "FormMain.h"
#include "FrameOscyloskop.h"
#include "FrameRejestrator.h"
#include "GuiOscyloskop.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"
#include "OscilloscopeChart.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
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
        whole::ProgramSetup setup;
        setup.language = QStringLiteral("English");
        setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
        program_ = std::make_unique<whole::WholeProgram>(setup);
        ASSERT_TRUE(program_->Failure().isEmpty()) << program_->Failure().toStdString();
        TFormMain& window = program_->MainWindow();
        QWidget* const tab = window.Tab(TFormMain::ETab::Rejestrator);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(window.SelectPage(window.PageControl1, tab));
        frame_ = qobject_cast<TFrameRejestrator*>(tab);
        if (!frame_)
            frame_ = tab->findChild<TFrameRejestrator*>();
        ASSERT_NE(frame_, nullptr);
    }

    // The folder the simulator tool tells the fitter to pick.
    void PickTheLoggersFolder()
    {
        const QString data = QString::fromStdString(logger_.DataFolder().string());
        frame_->ChooseFolder = [data] { return data; };
        frame_->ButtonFolderClick();
        // The list follows on the next status tick.
        QElapsedTimer waited;
        waited.start();
        while (frame_->Recordings().rows.empty() && waited.elapsed() < 5000)
            whole::WholeProgram::Pump(50);
    }

    QTemporaryDir folder_;
    zefo::LoggerSimulator logger_ {folder_.path().toStdString()};
    std::unique_ptr<whole::WholeProgram> program_;
    TFrameRejestrator* frame_ = nullptr;
};

TEST_F(LoggerTab, ListsTheRecordingsOfTwoDaysWithTheirMarkers)
{
    PickTheLoggersFolder();
    ASSERT_FALSE(frame_->Recordings().rows.empty());
    EXPECT_EQ(ListedRows(*frame_), ExpectedRows());
    std::set<QDate> days;
    for (const auto& recording : frame_->Recordings().recordings)
        days.insert(recording->events.front().date.date());
    EXPECT_GE(days.size(), 2u);
}

TEST_F(LoggerTab, AMarkerOfTheLongRecordingPlaysItBackAtItsSample)
{
    PickTheLoggersFolder();
    const auto& rows = frame_->Recordings().rows;
    ASSERT_FALSE(rows.empty());
    const zefo::SampleRecording& longest = zefo::SampleRecordings().back();
    ASSERT_FALSE(longest.markers.empty());
    const int marker = longest.markers.back();
    const int row = static_cast<int>(std::find_if(rows.begin(), rows.end(), [&](const TZdarzenieRekordu* event) {
                                         return event->kind == kMarkerKind && event->value == marker;
                                     }) - rows.begin()) + 1;
    ASSERT_LE(row, static_cast<int>(rows.size()));
    frame_->SelectRow(row);
    frame_->ButtonOtworzClick();

    TGuiOscyloskop& view = program_->MainWindow().FrameOscyloskop->Gui();
    ASSERT_TRUE(view.IsLoggerPlayback());
    EXPECT_EQ(frame_->OpenedRow(), row);
    EXPECT_TRUE(frame_->OscilloscopePanel()->isVisible());
    EXPECT_EQ(view.HistorySize, longest.records);
    EXPECT_GT(longest.records, 10 * view.WindowSize) << "long enough to scroll through";
    EXPECT_EQ(view.ChartOscyloskop->CursorX(), marker);
    EXPECT_GT(view.ScrollBar->value(), 0) << "scrolled to the marker";
}

} // namespace

#include "FrameOscyloskop.h"

#include "ChartSeries.h"
#include "DialogBox.h"
#include "ExceptionReport.h"
#include "FakeController.h"
#include "FormOscyloskopSearch.h"
#include "GuiOscyloskop.h"
#include "InputEvents.h"
#include "OscilloscopeInput.h"
#include "Gen2Controller.h"
#include "Gen11Controller.h"
#include "Gen7Controller.h"
#include "InicjalizatorWersji.h"
#include "LoggerRecordingImage.h"
#include "OscilloscopeChart.h"
#include "ProgramRecordingServices.h"
#include "QMZefoBitBtn.h"
#include "SeriesColours.h"
#include "StrukturaPlikuRejestratora.h"
#include "Zefo_v2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QImage>
#include <QTableView>
#include <QToolButton>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

constexpr unsigned kEngineSpeed = 1030;
constexpr unsigned kGasPressure = 1050;
constexpr unsigned kReducerTemperature = 1110;

class ScriptedDialogs : public zefo::OscilloscopeFileDialogs {
public:
    QString ChooseFileToOpen(const QString& folder, const QString&) override { return Answer(folder, toOpen); }
    QString ChooseFileToSave(const QString& folder, const QString&) override { return Answer(folder, toSave); }

    QString toOpen, toSave;
    QStringList foldersAsked;

private:
    QString Answer(const QString& folder, const QString& answer)
    {
        foldersAsked << folder;
        return answer;
    }
};

class AnsweringPresenter : public zefo::MessageBoxPresenter {
public:
    int Present(const QString&, const QString&, std::uint32_t) override
    {
        ++asked;
        return answer;
    }
    QString ApplicationTitle() const override { return {}; }
    int answer = zefo::mb::IdNo;
    int asked = 0;
};

// What the view tells its subscribers, in order.
struct EventLog {
    void Started() { events.push_back("started"); }
    void Ended() { events.push_back("ended"); }
    void Obd() { events.push_back("obd"); }
    void Logger() { events.push_back("logger"); }
    std::vector<std::string> events;
};

struct CursorReports {
    void Moved() { ++count; }
    int count = 0;
};

// A bound view that has sampled a simulated drive, with the program's recogniser behind its
// playback definitions.
class Playback : public ::testing::Test {
protected:
    Playback()
    {
        rpm = &live->Add(kEngineSpeed, 0.0);
        TGuiOscyloskop& view = View();
        view.SetVirtualZefo(live);
        zefo::OscilloscopeServices services;
        services.createPlaybackZefo = [this] { return std::shared_ptr<TZefo_v2>(recogniser->CreatePlaybackZefo()); };
        services.currentController = [this] { return live; };
        services.loggerServices = std::make_shared<zefo::ProgramRecordingServices>(recogniser);
        services.mapsFromOscFile = [this](TStrukturaPlikuOscyloskopu&) { ++mapsShown; };
        services.leaveOscFileMode = [this] { ++mapsLeft; };
        view.SetServices(std::move(services));
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        view.SetFileDialogs(std::move(scripted));
        view.OnPlaybackStarted.Add(&log, &EventLog::Started);
        view.OnPlaybackEnded.Add(&log, &EventLog::Ended);
        view.OnPlaybackObdData.Add(&log, &EventLog::Obd);
        view.OnLoggerPlaybackStarted.Add(&log, &EventLog::Logger);
        DialogBox = std::make_shared<TDialogBox>(presenter);
    }
    ~Playback() override { DialogBox.reset(); }

    TGuiOscyloskop& View() { return frame.Gui(); }

    void ClickChart() { osctest::ClickChart(frame); }
    void Press(TQMZefoBitBtn* button) { osctest::Press(frame, button); }

    // Samples a drive whose engine speed rises by 10 rpm a sample.
    void Drive(int samples)
    {
        for (int i = 0; i < samples; ++i) {
            rpm->Set(800.0 + 10.0 * i);
            View().AddSample();
        }
    }
    // Samples a drive and saves it with Rec.
    QString SavedDrive(int samples, const QString& name)
    {
        Drive(samples);
        dialogs->toSave = dir.filePath(name);
        Press(frame.ButtonRec);
        return dialogs->toSave;
    }
    int ChartPoints() { return View().Keeper(EKanal::RPM).Series->Count(); }
    double ReplayedEngineSpeed()
    {
        TAVirtualZefoScalarParam* parameter = nullptr;
        EXPECT_TRUE(View().PlaybackVirtualZefo->GetScalarParam(kEngineSpeed, parameter));
        return parameter != nullptr ? parameter->GetValue() : -1.0;
    }

    QTemporaryDir dir;
    std::shared_ptr<TInicjalizatorWersji> recogniser = std::make_shared<TInicjalizatorWersji>();
    std::shared_ptr<FakeController> live = std::make_shared<FakeController>();
    FakeScalarParam* rpm = nullptr;
    std::shared_ptr<AnsweringPresenter> presenter = std::make_shared<AnsweringPresenter>();
    ScriptedDialogs* dialogs = nullptr;
    EventLog log;
    int mapsShown = 0;
    int mapsLeft = 0;
    TFrameOscyloskop frame;
};

} // namespace

TEST_F(Playback, RecSavesTheDriveAndEjectReplaysItWithTheValuesUnderTheCursor)
{
    const QString path = SavedDrive(300, QStringLiteral("drive.osc"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ChartPoints(), 0);
    EXPECT_EQ(View().UnsavedSamples, 0);

    dialogs->toOpen = path;
    Press(frame.ButtonEject);
    EXPECT_EQ(dialogs->foldersAsked.back(), dir.path());
    ASSERT_TRUE(View().IsPlayback());
    EXPECT_FALSE(View().Running);
    EXPECT_EQ(View().HistorySize, 300);
    EXPECT_EQ(ChartPoints(), 300);
    EXPECT_EQ(View().Keeper(EKanal::FakeLine).Series->Count(), 300);
    EXPECT_FALSE(View().ScrollBar->isHidden());
    EXPECT_EQ(View().ScrollBar->maximum(), 100);
    EXPECT_TRUE(View().ChartOscyloskop->CursorActive());
    EXPECT_TRUE(View().ButtonZwieksz->isEnabled());
    EXPECT_TRUE(View().ChartOscyloskop->Title().contains(QStringLiteral("drive.osc")));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started"}));
    EXPECT_EQ(mapsShown, 1);

    for (const double sample : {0.0, 123.0, 299.0}) {
        View().GoToSample(sample);
        EXPECT_NEAR(ReplayedEngineSpeed(), 800.0 + 10.0 * sample, 1.0) << sample;
    }

    Press(frame.ButtonPlay);
    EXPECT_FALSE(View().IsPlayback());
    EXPECT_TRUE(View().Running);
    EXPECT_EQ(View().PlaybackVirtualZefo, nullptr);
    EXPECT_EQ(View().VirtualZefo, live);
    EXPECT_TRUE(View().ScrollBar->isHidden());
    EXPECT_EQ(ChartPoints(), 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(mapsLeft, 1);
}

// The title names the file and its modification date and time to the second.
TEST_F(Playback, TheTitleNamesTheFileAndWhenItWasLastWrittenToTheSecond)
{
    const QString path = SavedDrive(20, QStringLiteral("drive.osc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 11, 7), QTime(18, 5, 7)), QFileDevice::FileModificationTime));
    }
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    const bool opened = View().OpenFile(path);
    QLocale::setDefault(before);
    ASSERT_TRUE(opened);
    EXPECT_EQ(View().ChartOscyloskop->Title(), QStringLiteral("drive.osc  (07/11/2024 18:05:07)"));
}

TEST_F(Playback, AFileThatCannotBeOpenedLeavesThePlaybackShownAndItsViewsInPlayback)
{
    const QString first = SavedDrive(250, QStringLiteral("first.osc"));
    ASSERT_TRUE(View().OpenFile(first));
    QFile damaged(dir.filePath(QStringLiteral("damaged.osc")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a recording");
    damaged.close();

    EXPECT_FALSE(View().OpenFile(damaged.fileName()));
    EXPECT_FALSE(View().OpenFile(dir.filePath(QStringLiteral("missing.osc"))));
    EXPECT_TRUE(View().IsPlayback());
    EXPECT_EQ(ChartPoints(), 250);
    EXPECT_EQ(log.events, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(View().OpenAllowed);

    // Another file that opens ends the playback first.
    ASSERT_TRUE(View().OpenFile(first));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "ended", "started"}));
}

TEST_F(Playback, RecDuringTheReplayOfAnOscilloscopeFileDoesNothing)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(50, QStringLiteral("drive.osc"))));
    dialogs->foldersAsked.clear();
    Press(frame.ButtonRec);
    EXPECT_TRUE(dialogs->foldersAsked.isEmpty());
    EXPECT_EQ(ChartPoints(), 50);
}

TEST_F(Playback, AFailedSaveKeepsTheChartAndTheRecordingForAnotherTry)
{
    Drive(30);
    const std::int64_t recorded = View().Recording.Stream.GetSize();
    dialogs->toSave = dir.filePath(QStringLiteral("no/such/folder/drive.osc"));
    Press(frame.ButtonRec);
    EXPECT_EQ(ChartPoints(), 30);
    EXPECT_EQ(View().UnsavedSamples, 30);
    EXPECT_EQ(View().Recording.Stream.GetSize(), recorded);

    // A cancelled dialog changes nothing, the folder included.
    dialogs->toSave.clear();
    const QString folder = View().DialogFolder;
    Press(frame.ButtonRec);
    EXPECT_EQ(View().DialogFolder, folder);
    EXPECT_EQ(ChartPoints(), 30);
}

TEST_F(Playback, PlayAsksBeforeDroppingAnUnsavedDrive)
{
    Drive(20);
    Press(frame.ButtonStop);
    presenter->answer = zefo::mb::IdNo;
    Press(frame.ButtonPlay);
    EXPECT_EQ(presenter->asked, 1);
    EXPECT_FALSE(View().Running);
    EXPECT_EQ(View().UnsavedSamples, 20);
    EXPECT_EQ(ChartPoints(), 20);

    presenter->answer = zefo::mb::IdYes;
    Press(frame.ButtonPlay);
    EXPECT_TRUE(View().Running);
    EXPECT_EQ(View().UnsavedSamples, 0);
    EXPECT_EQ(ChartPoints(), 0);

    // Nothing unsaved: no question.
    Press(frame.ButtonPlay);
    EXPECT_EQ(presenter->asked, 2);
}

// Play during a playback goes back to live data whatever the fitter answers about the drive
// recorded before it; the answer decides only whether that drive is dropped. A kept drive stays
// in the recording, the live samples following it, and Rec saves it.
TEST_F(Playback, PlayDuringAPlaybackGoesBackToLiveDataAndTheAnswerKeepsOrDropsTheUnsavedDrive)
{
    const QString drive = SavedDrive(30, QStringLiteral("drive.osc"));
    const auto playDuringPlayback = [&](int answer) {
        ASSERT_TRUE(View().OpenFile(drive));
        Press(frame.ButtonLupka);
        ASSERT_TRUE(frame.SearchForm().isVisible());
        presenter->asked = 0;
        presenter->answer = answer;
        Press(frame.ButtonPlay);
        EXPECT_EQ(presenter->asked, 1) << answer;
        EXPECT_FALSE(View().IsPlayback()) << answer;
        EXPECT_TRUE(View().Running) << answer;
        EXPECT_EQ(View().VirtualZefo, live) << answer;
        EXPECT_FALSE(frame.SearchForm().isVisible()) << answer;
    };

    Drive(5); // not saved
    ASSERT_NO_FATAL_FAILURE(playDuringPlayback(zefo::mb::IdNo));
    EXPECT_EQ(View().UnsavedSamples, 5);
    // Rec saves the drive kept, then the live samples since Play.
    Drive(2);
    Press(frame.ButtonStop);
    dialogs->toSave = dir.filePath(QStringLiteral("kept.osc"));
    Press(frame.ButtonRec);
    ASSERT_TRUE(View().OpenFile(dialogs->toSave));
    EXPECT_EQ(View().HistorySize, 7);
    View().GoToSample(4.0);
    EXPECT_NEAR(ReplayedEngineSpeed(), 840.0, 1.0);
    View().ExitPlayback();

    Drive(5);
    ASSERT_NO_FATAL_FAILURE(playDuringPlayback(zefo::mb::IdYes));
    EXPECT_EQ(View().UnsavedSamples, 0);
}

// Nothing redraws a replayed drive by itself: the channel the indicator panel hides, shows or
// recolours changes on the chart at once.
TEST_F(Playback, AChannelHiddenShownOrRecolouredDuringAPlaybackChangesOnTheChartAtOnce)
{
    frame.resize(800, 400);
    frame.show();
    ASSERT_TRUE(View().OpenFile(SavedDrive(300, QStringLiteral("drive.osc"))));
    const QCPGraph& rpm = *View().ChartOscyloskop->Graph(static_cast<int>(EKanal::RPM));
    ASSERT_TRUE(rpm.visible());

    View().SetRPMSeries(false, osctest::kBlue);
    EXPECT_FALSE(rpm.visible());
    View().SetRPMSeries(true, osctest::kGreen);
    EXPECT_TRUE(rpm.visible());
    EXPECT_EQ(rpm.pen().color(), zefo::ToQColor(osctest::kGreen));
    // Every sample of the window, 0 to 200, is drawn again.
    EXPECT_GE(rpm.data()->size(), 201);
}

TEST_F(Playback, TheChartClickShowsTheSearchButtonsOnlyInPlayback)
{
    const auto shown = [this](TQMZefoBitBtn* button) { return !button->isHidden(); };
    ClickChart();
    EXPECT_FALSE(shown(View().ButtonPlay));
    EXPECT_FALSE(shown(View().ButtonZwieksz));
    ClickChart();
    EXPECT_TRUE(shown(View().ButtonPlay));
    EXPECT_FALSE(shown(View().ButtonLupka));

    const QString path = SavedDrive(10, QStringLiteral("drive.osc"));
    ClickChart();
    ASSERT_TRUE(View().OpenFile(path));
    EXPECT_FALSE(shown(View().ButtonLupka));
    ClickChart();
    EXPECT_TRUE(shown(View().ButtonLupka));
    EXPECT_TRUE(shown(View().ButtonSearchWPrzod));
}

// The cursor of a recording just opened stands upright on one of its samples, and the views
// that follow the playback have been given the recording's values there.
TEST_F(Playback, ARecordingOpensWithAnUprightCursorWhoseValuesAreReportedAtOnce)
{
    struct Case {
        int samples;
        double cursorAt; // the middle of the 200-sample window, or the last sample
    };
    for (const Case c : {Case{300, 100.0}, Case{50, 49.0}}) {
        Press(frame.ButtonPlay);
        const QString path = SavedDrive(c.samples, QStringLiteral("drive%1.osc").arg(c.samples));
        CursorReports reports;
        View().OnCursorMoved.Add(&reports, &CursorReports::Moved);
        frame.resize(800, 500);
        ASSERT_TRUE(View().OpenFile(path)) << c.samples;
        View().OnCursorMoved.Remove(&reports, &CursorReports::Moved);

        zefo::OscilloscopeChart& chart = *View().ChartOscyloskop;
        chart.replot();
        const QCPItemStraightLine& cursor = *chart.Cursor();
        EXPECT_TRUE(chart.CursorActive());
        EXPECT_EQ(cursor.point1->coords().x(), cursor.point2->coords().x()) << c.samples;
        EXPECT_EQ(cursor.point1->pixelPosition().x(), cursor.point2->pixelPosition().x()) << c.samples;
        EXPECT_EQ(chart.CursorX(), c.cursorAt) << c.samples;
        EXPECT_EQ(reports.count, 1) << c.samples;
        EXPECT_NEAR(ReplayedEngineSpeed(), 800.0 + 10.0 * c.cursorAt, 1.0) << c.samples;
    }
}

// Shown in imperial units, a replayed drive is drawn where the live drive was drawn, and the
// cursor still hands the replayed controller the recorded value in the controller's own unit.
TEST_F(Playback, InImperialUnitsAReplayIsDrawnAsTheLiveDriveWasAndTheCursorReportsTheRecordedValue)
{
    const ScopedImperialUnits imperial;
    FakeScalarParam& pressure =
        live->Add(kGasPressure, 0.0, FakeScalarParam::Metric(TValueUnits::Bar, TValueUnits::Psi));
    View().SetVirtualZefo(live);
    const zefo::ChartSeries& series = *View().Keeper(EKanal::CisnGazu).Series;
    std::vector<double> drawnLive;
    for (int i = 0; i < 150; ++i) {
        pressure.Set(1.0 + 0.01 * i);
        View().AddSample();
        drawnLive.push_back(series.YValue(series.Count() - 1));
    }
    dialogs->toSave = dir.filePath(QStringLiteral("drive.osc"));
    Press(frame.ButtonRec);

    ASSERT_TRUE(View().OpenFile(dialogs->toSave));
    ASSERT_EQ(series.Count(), 150);
    for (const int sample : {0, 60, 149})
        EXPECT_NEAR(series.YValue(sample), drawnLive[static_cast<std::size_t>(sample)], 1e-9) << sample;
    View().GoToSample(60.0);
    TAVirtualZefoScalarParam* replayed = nullptr;
    ASSERT_TRUE(View().PlaybackVirtualZefo->GetScalarParam(kGasPressure, replayed));
    EXPECT_NEAR(replayed->GetValue(), 1.6, 0.011) << "bar, as recorded";
}

TEST(RecordingSearch, OperatorsKeepATolerance)
{
    using zefo::ESearchOperator;
    struct Case {
        double v;
        bool greater, equal, less;
    };
    for (const Case c : {Case{50.000005, false, true, false}, Case{50.00002, true, false, false},
                         Case{49.99998, false, false, true}}) {
        EXPECT_EQ(zefo::Satisfies(c.v, ESearchOperator::Greater, 50.0), c.greater) << c.v;
        EXPECT_EQ(zefo::Satisfies(c.v, ESearchOperator::Equal, 50.0), c.equal) << c.v;
        EXPECT_EQ(zefo::Satisfies(c.v, ESearchOperator::Less, 50.0), c.less) << c.v;
        EXPECT_FALSE(zefo::Satisfies(c.v, zefo::SearchOperatorOf(QString()), 50.0));
    }
}

TEST(RecordingSearch, RunsEndAtTheFirstSampleThatDoesNotMatch)
{
    const auto inRuns = [](int i) { return (i >= 10 && i <= 19) || (i >= 21 && i <= 30) || i >= 40; };
    EXPECT_EQ(zefo::FindRuns(45, inRuns), (std::vector<zefo::FoundRun>{{10, 20}, {21, 31}, {40, 45}}));
    EXPECT_TRUE(zefo::FindRuns(0, inRuns).empty());
}

namespace {

class Search : public Playback {
protected:
    TFormOscyloskopSearch& Form() { return frame.SearchForm(); }
    // A button of the search form, on the screen, clicked.
    void PressOnForm(QToolButton* button)
    {
        ASSERT_TRUE(testinput::ShowActive(Form()));
        testinput::Click(*button);
    }
    // Chooses a channel in a condition row as its list does.
    void ChooseChannel(std::size_t row, EKanal channel)
    {
        TWarunekSzukania& condition = *Form().Conditions.at(row);
        const TOpiekunWykresu* keeper = &View().Keeper(channel);
        for (std::size_t k = 0; k < condition.ChannelMap.size(); ++k)
            if (View().Keepers.at(static_cast<std::size_t>(condition.ChannelMap[k])) == keeper)
                condition.ComboBoxChannel->setCurrentIndex(static_cast<int>(k));
        condition.SelectChannel(View());
    }
    // Chooses the RPM channel, an operator and a value in a condition row.
    void Condition(std::size_t row, const char* op, double value)
    {
        TWarunekSzukania& condition = *Form().Conditions.at(row);
        ChooseChannel(row, EKanal::RPM);
        condition.ComboBoxOperator->setCurrentText(QString::fromLatin1(op));
        condition.SpinEditValue->setRange(-1e9, 1e9);
        condition.SpinEditValue->setValue(value);
    }
    // Two rows matched by either: below 1000 rpm, or over 3000 rpm.
    void SearchBelow1000OrOver3000Rpm()
    {
        while (Form().Conditions.size() < 2)
            PressOnForm(Form().ButtonAdd);
        Condition(0, "<", 1000.0);
        Condition(1, ">", 3000.0);
        Form().RadioButtonOR->setChecked(true);
        PressOnForm(Form().ButtonSearch);
    }
    void MatchAll(bool matchAll)
    {
        Form().RadioButtonAND->setChecked(matchAll);
        Form().RadioButtonOR->setChecked(!matchAll);
        Form().MatchAll = matchAll;
    }
    // What stepping every sample through the playback definition finds with the rows as they are.
    std::vector<zefo::FoundRun> SteppedRuns()
    {
        return zefo::FindRuns(View().GetSearchSampleCount(), [this](int sample) {
            View().SetSearchSample(sample);
            return Form().IsSampleMatching();
        });
    }
    std::vector<zefo::FoundRun> Results()
    {
        std::vector<zefo::FoundRun> results;
        for (int row = 0; row < Form().ResultCount; ++row) {
            const QStringList ends =
                Form().StringGridWynik->model()->index(row, 0).data().toString().split(QStringLiteral(" - "));
            results.push_back({ends.at(0).toInt(), ends.at(1).toInt()});
        }
        return results;
    }
};

} // namespace

// The window is built when first asked for; the other search tests build it
// after the recording is applied. Built before, it is bound when it is.
TEST_F(Search, AWindowBuiltBeforeARecordingIsBoundWhenItIsApplied)
{
    EXPECT_TRUE(Form().Conditions.front()->ChannelMap.empty());
    ASSERT_TRUE(View().OpenFile(SavedDrive(20, QStringLiteral("drive.osc"))));
    EXPECT_FALSE(Form().Conditions.front()->ChannelMap.empty());
    EXPECT_EQ(Form().GetResultCount(), 0);
}

TEST_F(Search, WithNoEnabledRowAndMatchesEverythingAndOrNothing)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(120, QStringLiteral("drive.osc"))));
    Form().Conditions.front()->CheckBoxEnabled->setChecked(false);
    PressOnForm(Form().ButtonSearch);
    EXPECT_EQ(Results(), (std::vector<zefo::FoundRun>{{0, 120}}));
    Form().RadioButtonOR->setChecked(true);
    PressOnForm(Form().ButtonSearch);
    EXPECT_EQ(Form().GetResultCount(), 0);
}

TEST_F(Search, FindsWhatSteppingEverySampleThroughThePlaybackDefinitionFinds)
{
    // Engine speeds off the parameter's step and beyond its limits.
    const std::vector<double> speeds{803.7, 20000.0, -40.0, 1234.5, 1234.5, 999.99, 5000.0, 20000.0, 0.4, 2500.0};
    for (int i = 0; i < 200; ++i) {
        rpm->Set(speeds[static_cast<std::size_t>(i) % speeds.size()] + (i / 50) * 0.3);
        View().AddSample();
    }
    dialogs->toSave = dir.filePath(QStringLiteral("odd.osc"));
    Press(frame.ButtonRec);
    ASSERT_TRUE(View().OpenFile(dialogs->toSave));
    PressOnForm(Form().ButtonAdd);
    ASSERT_EQ(Form().Conditions.size(), 2u);

    struct Case {
        bool matchAll;
        const char* firstOp;
        double first;
        const char* secondOp;
        double second;
    };
    for (const Case c : {Case{true, ">", 1000.0, "<", 15000.0}, Case{false, "=", 1234.0, ">", 4999.0},
                         Case{false, "<", 1.0, "=", 20000.0}}) {
        Condition(0, c.firstOp, c.first);
        Condition(1, c.secondOp, c.second);
        MatchAll(c.matchAll);
        const auto stepped = SteppedRuns();
        ASSERT_FALSE(stepped.empty());
        View().SetSearchSample(stepped.front().first);
        const double atFirstResult = ReplayedEngineSpeed();
        View().SetSearchSample(0);

        PressOnForm(Form().ButtonSearch);
        EXPECT_EQ(Results(), stepped) << c.firstOp << c.first << c.secondOp << c.second;
        // The view then stands on the first result.
        EXPECT_EQ(ReplayedEngineSpeed(), atFirstResult);
    }

    // Without a result the replayed parameters keep the last sample's values.
    View().SetSearchSample(View().GetSearchSampleCount() - 1);
    const double atLastSample = ReplayedEngineSpeed();
    View().SetSearchSample(0);
    Condition(0, ">", 1e8);
    Form().RadioButtonAND->setChecked(true);
    PressOnForm(Form().ButtonSearch);
    EXPECT_EQ(Form().GetResultCount(), 0);
    EXPECT_EQ(ReplayedEngineSpeed(), atLastSample);
}

TEST_F(Search, EveryResultIsShadedOnTheChartAndNothingBetween)
{
    frame.resize(1366, 400);
    frame.show();
    ASSERT_TRUE(View().OpenFile(SavedDrive(300, QStringLiteral("drive.osc"))));
    // Below 1000 rpm up to sample 19, over 3000 rpm from sample 221 on.
    SearchBelow1000OrOver3000Rpm();
    ASSERT_EQ(Results(), (std::vector<zefo::FoundRun>{{0, 20}, {221, 300}}));
    zefo::OscilloscopeChart& chart = *View().ChartOscyloskop;
    chart.xAxis->setRange(0.0, 300.0);
    chart.Refresh();

    const QImage image = chart.grab().toImage();
    // The share of a pixel column, between 1 and 4 up the left axis, that is not white.
    const auto tinted = [&](double sample) {
        const int x = static_cast<int>(chart.xAxis->coordToPixel(sample));
        const int top = static_cast<int>(chart.yAxis->coordToPixel(4.0));
        const int bottom = static_cast<int>(chart.yAxis->coordToPixel(1.0));
        int count = 0;
        for (int y = top; y < bottom; ++y)
            count += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return static_cast<double>(count) / std::max(1, bottom - top);
    };
    EXPECT_GT(tinted(10.5), 0.9) << "inside the first result";
    EXPECT_GT(tinted(260.5), 0.9) << "inside the second result";
    EXPECT_LT(tinted(20.5), 0.1) << "right after the first result";
    EXPECT_LT(tinted(120.5), 0.1) << "between the results";
}

// Whichever way the fitter goes back to live data, the live chart starts
// without the replayed drive's shading.
TEST_F(Search, GoingBackToLiveDataTakesTheShadingOfTheResultsAway)
{
    struct Way {
        const char* name;
        void (TGuiOscyloskop::*leave)();
    };
    for (const Way& way : {Way{"Play", &TGuiOscyloskop::ButtonPlayClick}, Way{"exit", &TGuiOscyloskop::ExitPlayback}}) {
        ASSERT_TRUE(View().OpenFile(SavedDrive(300, QStringLiteral("drive.osc"))));
        Condition(0, ">", 1500.0);
        PressOnForm(Form().ButtonSearch);
        ASSERT_FALSE(View().ChartOscyloskop->HighlightBand()->data()->isEmpty()) << way.name;

        (View().*way.leave)();
        EXPECT_FALSE(View().IsPlayback()) << way.name;
        EXPECT_TRUE(View().ChartOscyloskop->HighlightBand()->data()->isEmpty()) << way.name;
        // A reconnection binds the live view again; the shading does not come back with it.
        View().SetVirtualZefo(live);
        EXPECT_TRUE(View().ChartOscyloskop->HighlightBand()->data()->isEmpty()) << way.name;
    }
}

// The replayed values were drawn, and are read back under the cursor, on the scale of the units
// the recording was applied in: a change of units ends the playback whatever the fitter answers
// about the unsaved drive, and the answer decides only whether that drive is dropped. A binding
// in the same units (a language change alone) leaves the playback on.
TEST_F(Search, AChangeOfUnitsEndsThePlaybackAndTheAnswerKeepsOrDropsTheUnsavedDrive)
{
    struct Restore {
        ~Restore() { TValueUnits::SetGuiUnitSystemMetric(); }
    } restore;
    const QString drive = SavedDrive(30, QStringLiteral("drive.osc"));
    struct Case {
        void (*units)();
        int answer;
        int unsavedAfter;
        double pressureScale;
    };
    int asked = 0;
    for (const Case c : {Case{&TValueUnits::SetGuiUnitSystemImperial, zefo::mb::IdNo, 5, 0.1},
                         Case{&TValueUnits::SetGuiUnitSystemMetric, zefo::mb::IdYes, 0, 1.0}}) {
        Drive(5); // not saved
        ASSERT_TRUE(View().OpenFile(drive));
        Press(frame.ButtonLupka);
        ASSERT_TRUE(Form().isVisible());
        View().SetVirtualZefo(live);
        ASSERT_TRUE(View().IsPlayback()) << "same units";
        ASSERT_EQ(presenter->asked, asked);
        log.events.clear();

        c.units();
        presenter->answer = c.answer;
        View().SetVirtualZefo(live);
        EXPECT_EQ(presenter->asked, ++asked) << "the unsaved drive is asked about";
        EXPECT_FALSE(View().IsPlayback()) << c.answer;
        EXPECT_TRUE(View().Running);
        EXPECT_EQ(View().PlaybackVirtualZefo, nullptr);
        EXPECT_EQ(View().VirtualZefo, live);
        EXPECT_TRUE(View().ChartOscyloskop->Title().isEmpty());
        EXPECT_FALSE(View().ChartOscyloskop->CursorActive());
        EXPECT_EQ(log.events, (std::vector<std::string>{"ended"}));
        EXPECT_FALSE(Form().isVisible());
        EXPECT_EQ(Form().VirtualZefo, nullptr) << "the search is bound to nothing";
        EXPECT_EQ(View().UnsavedSamples, c.unsavedAfter);
        EXPECT_EQ(View().UnitSystem, TValueUnits::GetGuiUnitSystem());
        EXPECT_DOUBLE_EQ(View().Keeper(EKanal::CisnGazu).Scale, c.pressureScale);
        // Only units that change again end a playback.
        ASSERT_TRUE(View().OpenFile(drive));
        View().SetVirtualZefo(live);
        EXPECT_TRUE(View().IsPlayback());
        EXPECT_EQ(presenter->asked, asked);
        View().ExitPlayback();
    }
}

// The field takes the chosen channel's step and limits, but the value the fitter typed stays as
// it is, more precise than the channel or beyond its limits; without a channel it stays too, and
// can still be changed.
TEST_F(Search, ChoosingAChannelLeavesTheValueAsTyped)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(20, QStringLiteral("drive.osc"))));
    TWarunekSzukania& condition = *Form().Conditions.front();
    QDoubleSpinBox& field = *condition.SpinEditValue;
    TOpiekunWykresu& lambda = View().Keeper(EKanal::Lambda1);
    TOpiekunWykresu& rpm = View().Keeper(EKanal::RPM);
    ASSERT_LT(lambda.GetMaxValue(), 1234.0);
    ASSERT_GE(rpm.GetMaxValue(), 1234.0);
    ASSERT_GE(rpm.GetStep(), 1.0);

    ChooseChannel(0, EKanal::RPM);
    EXPECT_EQ(field.decimals(), 0);
    field.setValue(1234.0);
    ChooseChannel(0, EKanal::Lambda1);
    EXPECT_EQ(condition.Value(), 1234.0) << "beyond the channel's limits";
    EXPECT_EQ(field.minimum(), lambda.GetMinValue());
    ASSERT_GE(field.decimals(), 1);

    const double finer = lambda.GetMinValue() + std::pow(10.0, -field.decimals());
    field.setValue(finer);
    ASSERT_EQ(condition.Value(), finer);
    ChooseChannel(0, EKanal::RPM);
    EXPECT_EQ(condition.Value(), finer) << "finer than the channel's step";
    EXPECT_EQ(field.singleStep(), std::pow(10.0, std::nearbyint(std::log10(rpm.GetStep()))));
    EXPECT_EQ(field.maximum(), rpm.GetMaxValue());

    condition.ComboBoxChannel->setCurrentIndex(-1);
    condition.SelectChannel(View());
    EXPECT_EQ(condition.SelectedKeeper, nullptr);
    EXPECT_EQ(condition.Value(), finer) << "no channel";
    EXPECT_LT(field.minimum(), finer);
    EXPECT_GT(field.maximum(), finer);
}

// A channel or an operator of an open list is picked with the left button
// alone, as in the program's other lists.
TEST_F(Search, AChannelOrOperatorOfTheOpenListIsPickedWithTheLeftButtonOnly)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(20, QStringLiteral("drive.osc"))));
    TWarunekSzukania& condition = *Form().Conditions.front();
    ASSERT_TRUE(testinput::ShowActive(Form()));
    for (QComboBox* list : {condition.ComboBoxChannel.data(), condition.ComboBoxOperator.data()}) {
        ASSERT_EQ(list->currentIndex(), 0);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            testinput::ClickListItem(*list, 2, button);
            EXPECT_TRUE(list->view()->isVisible()) << button;
            EXPECT_EQ(list->currentIndex(), 0) << button;
            list->hidePopup();
        }
        testinput::ClickListItem(*list, 2, Qt::LeftButton);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(list->currentIndex(), 2);
    }
    EXPECT_EQ(condition.ComboBoxOperator->currentText(), QStringLiteral("<"));
    EXPECT_EQ(condition.SelectedKeeper, View().Keepers.at(static_cast<std::size_t>(condition.ChannelMap.at(2))));
}

// The value field steps as the program's other number edits do: Ctrl with an
// arrow key, a notch of the wheel or a click on the up arrow steps one
// increment, as without it; Page Up and Page Down step ten.
TEST_F(Search, CtrlWithAnArrowKeyTheWheelOrTheUpArrowStepsTheValueByOneIncrement)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(20, QStringLiteral("drive.osc"))));
    ChooseChannel(0, EKanal::RPM);
    QDoubleSpinBox& field = *Form().Conditions.front()->SpinEditValue;
    const double start = 1000.0;
    const double increment = field.singleStep();
    ASSERT_GT(increment, 0.0);
    ASSERT_LE(field.minimum(), start - 10 * increment);
    ASSERT_GE(field.maximum(), start + 10 * increment);
    ASSERT_TRUE(testinput::ShowActive(Form()));
    testinput::Click(field, QPointF(field.rect().center() - QPoint(field.width() / 4, 0)));
    ASSERT_TRUE(field.hasFocus());

    struct Gesture {
        const char* name;
        std::function<void()> give;
        int increments;
    };
    const Gesture gestures[] = {
        {"Ctrl+Up", [&field] { testinput::TypeKey(field, Qt::Key_Up, {}, Qt::ControlModifier); }, +1},
        {"Ctrl+Down", [&field] { testinput::TypeKey(field, Qt::Key_Down, {}, Qt::ControlModifier); }, -1},
        {"Ctrl+notch away", [&field] { testinput::Notch(field, QPointF(field.rect().center()), 120, Qt::ControlModifier); }, +1},
        {"Ctrl+notch back", [&field] { testinput::Notch(field, QPointF(field.rect().center()), -120, Qt::ControlModifier); }, -1},
        {"Up", [&field] { testinput::TypeKey(field, Qt::Key_Up); }, +1},
        {"notch away", [&field] { testinput::Notch(field, 120); }, +1},
        {"Page Up", [&field] { testinput::TypeKey(field, Qt::Key_PageUp); }, +10},
        {"Page Down", [&field] { testinput::TypeKey(field, Qt::Key_PageDown); }, -10},
        {"Ctrl+click on the up arrow",
         [&field] { testinput::Click(field, testinput::UpArrowOf(field), Qt::LeftButton, Qt::ControlModifier); }, +1},
    };
    for (const Gesture& gesture : gestures) {
        field.setValue(start);
        gesture.give();
        EXPECT_DOUBLE_EQ(field.value(), start + gesture.increments * increment) << gesture.name;
    }
}

// The results list follows the keyboard as it follows the mouse: moving to a result goes there,
// and a click on the result already chosen goes there again.
TEST_F(Search, MovingThroughTheResultsWithTheKeysMovesTheViewToEach)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(300, QStringLiteral("drive.osc"))));
    Form().show();
    SearchBelow1000OrOver3000Rpm();
    ASSERT_EQ(Results(), (std::vector<zefo::FoundRun>{{0, 20}, {221, 300}}));
    QTableView& list = *Form().StringGridWynik;
    const auto press = [&list](Qt::Key key) { testinput::TypeKey(list, key); };
    ASSERT_TRUE(testinput::ShowActive(Form()));
    list.setFocus(); // the fitter has tabbed to the list
    press(Qt::Key_Down);
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_EQ(View().ChartOscyloskop->CursorX(), 221.0);
    press(Qt::Key_Up);
    EXPECT_EQ(View().ChartOscyloskop->CursorX(), 0.0);

    View().GoToSample(150.0);
    testinput::Click(*list.viewport(), QPointF(list.visualRect(list.model()->index(0, 0)).center()));
    EXPECT_EQ(View().ChartOscyloskop->CursorX(), 0.0);
}

// A search that finds nothing takes the shading of the one before off the chart at once.
TEST_F(Search, ASearchThatFindsNothingLeavesNoShadingDrawn)
{
    frame.resize(1366, 400);
    frame.show();
    ASSERT_TRUE(View().OpenFile(SavedDrive(300, QStringLiteral("drive.osc"))));
    zefo::OscilloscopeChart& chart = *View().ChartOscyloskop;
    const auto tinted = [&chart](double sample) {
        const QImage image = chart.grab().toImage();
        const int x = static_cast<int>(chart.xAxis->coordToPixel(sample));
        const int top = static_cast<int>(chart.yAxis->coordToPixel(4.0));
        const int bottom = static_cast<int>(chart.yAxis->coordToPixel(1.0));
        int count = 0;
        for (int y = top; y < bottom; ++y)
            count += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return static_cast<double>(count) / std::max(1, bottom - top);
    };
    Condition(0, ">", 3000.0);
    PressOnForm(Form().ButtonSearch);
    ASSERT_EQ(Results(), (std::vector<zefo::FoundRun>{{221, 300}}));
    QCoreApplication::processEvents();
    ASSERT_GT(tinted(260.5), 0.9);

    Condition(0, ">", 1e8);
    PressOnForm(Form().ButtonSearch);
    ASSERT_EQ(Form().GetResultCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_LT(tinted(260.5), 0.1);
}

TEST_F(Search, TheFormIsBoldOfItsDesignSizeAndHasNoMaximizeButton)
{
    TFormOscyloskopSearch& form = Form();
    EXPECT_TRUE(form.font().bold());
    EXPECT_TRUE(form.RadioButtonAND->font().bold());
    EXPECT_TRUE(form.StringGridWynik->font().bold());
    EXPECT_EQ(form.size(), QSize(650, 444));
    EXPECT_EQ(form.minimumSize(), QSize(650, 410));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(Search, ResultButtonsStepBetweenTheResultsAndStopAtTheEnds)
{
    ASSERT_TRUE(View().OpenFile(SavedDrive(300, QStringLiteral("drive.osc"))));
    Condition(0, ">", 1500.0);
    PressOnForm(Form().ButtonSearch);
    ASSERT_EQ(Form().GetResultCount(), 1);
    EXPECT_EQ(View().ChartOscyloskop->CursorX(), Form().RunStarts.front());
    Press(frame.ButtonSearchWPrzod);
    Press(frame.ButtonSearchWTyl);
    EXPECT_EQ(Form().StringGridWynik->currentIndex().row(), 0);
    EXPECT_FALSE(View().ChartOscyloskop->HighlightBand()->data()->isEmpty());
}

namespace {

constexpr int kMajorVersionParameter = 41;

// Data-logger recordings of a simulated generation-2 controller, the engine speeding up by 10 rpm
// a record.
class LoggerPlayback : public Playback {
protected:
    QString LoggerFile(const QString& name, int records, std::uint8_t generation = 2)
    {
        zefo::Gen2Controller controller;
        controller.SetSetting(kMajorVersionParameter, generation);
        const zefo::Bytes image = zefo::LoggerRecordingImage(
            controller, records, [&controller](int i) { controller.SetRpm(1000 + 10 * i); });
        return Written(name, QByteArray(reinterpret_cast<const char*>(image.data()),
                                        static_cast<qsizetype>(image.size())));
    }
    QString Written(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
};

} // namespace

TEST_F(LoggerPlayback, AnotherRecordingThatCannotBeReplayedLeavesTheShownOneReadable)
{
    const QString first = LoggerFile(QStringLiteral("first.rej"), 50);
    ASSERT_TRUE(View().OpenFile(first));
    EXPECT_TRUE(View().IsLoggerPlayback());
    EXPECT_EQ(View().HistorySize, 50);
    EXPECT_EQ(ChartPoints(), 50);
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "logger"}));
    EXPECT_EQ(mapsLeft, 1);

    // A data-logger recording of a generation without a definition: recognised, not replayable.
    EXPECT_FALSE(View().OpenFile(LoggerFile(QStringLiteral("unknown.rej"), 5, 1)));

    EXPECT_TRUE(View().IsLoggerPlayback());
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "logger"}));
    View().ReadLoggerWindow();
    EXPECT_TRUE(View().IsPlayback());
    EXPECT_EQ(ChartPoints(), 50);
    View().GoToSample(20.0);
    EXPECT_NEAR(ReplayedEngineSpeed(), 1200.0, 10.0);

    ASSERT_TRUE(View().OpenFile(LoggerFile(QStringLiteral("second.rej"), 30)));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "logger", "ended", "started", "logger"}));
    EXPECT_EQ(View().HistorySize, 30);
}

// A data-logger recording is read one window at a time, the definition left on the window's last
// record; the opening cursor in the window's middle reports its own record's values.
TEST_F(LoggerPlayback, ARecordingOpensWithTheValuesOfTheRecordUnderTheCursor)
{
    ASSERT_TRUE(View().OpenFile(LoggerFile(QStringLiteral("trip.rej"), 300)));
    const zefo::OscilloscopeChart& chart = *View().ChartOscyloskop;
    EXPECT_EQ(chart.Cursor()->point1->coords().x(), chart.Cursor()->point2->coords().x());
    EXPECT_EQ(chart.CursorX(), 100.0);
    EXPECT_NEAR(ReplayedEngineSpeed(), 2000.0, 10.0);
}

// Wherever the window is scrolled or widened to, the replayed controller holds the record under
// the cursor, not the last record the window was filled from.
TEST_F(LoggerPlayback, ScrollingOrWideningTheWindowKeepsTheValuesOfTheRecordUnderTheCursor)
{
    ASSERT_TRUE(View().OpenFile(LoggerFile(QStringLiteral("trip.rej"), 600)));
    const zefo::OscilloscopeChart& chart = *View().ChartOscyloskop;
    CursorReports reports;
    View().OnCursorMoved.Add(&reports, &CursorReports::Moved);
    struct Step {
        const char* name;
        std::function<void()> act;
        double cursorAt;
    };
    for (const Step& step : {Step{"a small change", [this] { View().ScrollBar->setValue(5); }, 105.0},
                             Step{"a long drag", [this] { View().ScrollBar->setValue(300); }, 400.0},
                             Step{"widening", [this] { View().WidenWindow(); }, 400.0}}) {
        step.act();
        ASSERT_EQ(chart.CursorX(), step.cursorAt) << step.name;
        EXPECT_NEAR(ReplayedEngineSpeed(), 1000.0 + 10.0 * step.cursorAt, 10.0) << step.name;
    }
    EXPECT_EQ(reports.count, 2) << "a report for each move of the cursor";
    View().OnCursorMoved.Remove(&reports, &CursorReports::Moved);
}

// The chart shows the recorded temperature in degrees Fahrenheit; the cursor hands the replayed
// controller the recorded degrees Celsius.
TEST_F(LoggerPlayback, InImperialUnitsTheCursorReportsTheRecordedTemperature)
{
    const ScopedImperialUnits imperial;
    View().SetVirtualZefo(live);
    zefo::Gen2Controller controller;
    const zefo::Bytes image = zefo::LoggerRecordingImage(
        controller, 300, [&controller](int i) { controller.SetReducerTemperature(20.0 + 0.25 * i); });
    ASSERT_TRUE(View().OpenFile(Written(QStringLiteral("warming.rej"),
                                        QByteArray(reinterpret_cast<const char*>(image.data()),
                                                   static_cast<qsizetype>(image.size())))));
    TAVirtualZefoScalarParam* temperature = nullptr;
    ASSERT_TRUE(View().PlaybackVirtualZefo->GetScalarParam(kReducerTemperature, temperature));
    for (const double sample : {100.0, 40.0}) {
        View().GoToSample(sample);
        EXPECT_NEAR(temperature->GetValue(), 20.0 + 0.25 * sample, 1.0) << sample;
    }
}

TEST_F(LoggerPlayback, RecCopiesTheRecordingWithItsModificationDate)
{
    const QString recording = LoggerFile(QStringLiteral("trip.rej"), 10);
    const QDateTime lastYear = QDateTime::currentDateTime().addYears(-1);
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(lastYear, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(View().OpenFile(recording));
    dialogs->toSave = dir.filePath(QStringLiteral("copy.rej"));
    Press(frame.ButtonRec);

    QFile original(recording), copy(dialogs->toSave);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    EXPECT_EQ(QFileInfo(dialogs->toSave).lastModified().toSecsSinceEpoch(), lastYear.toSecsSinceEpoch());
    EXPECT_TRUE(View().IsLoggerPlayback());
}

namespace {

// Magic, version, header bytes and identification before the first record.
constexpr std::size_t kLoggerRecordStart = 17 + 8 + 16;

class LoggerSearch : public Search {
protected:
    // A generation-7 recording whose engine speed climbs in steps of 250 rpm every 7 records and
    // falls back every 63; the records in `broken` fail the frame check, so the replay keeps the
    // values of the record before them.
    QString RecordingWithGaps(int records, const std::set<int>& broken)
    {
        zefo::Gen7Controller controller;
        zefo::Bytes image = zefo::LoggerRecordingImage(
            controller, records, [&controller](int i) { controller.SetRpm(1000 + 250 * ((i / 7) % 9)); });
        const std::size_t frame = (image.size() - kLoggerRecordStart) / static_cast<std::size_t>(records);
        for (const int record : broken)
            image.at(kLoggerRecordStart + static_cast<std::size_t>(record + 1) * frame - 1) ^= 0xFF;
        QFile file(dir.filePath(QStringLiteral("gaps.rej")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
        return file.fileName();
    }
};

} // namespace

// The values a search compares are kept after the first search; every search, the first and the
// later ones, with the rows changed in between, finds what stepping every record finds, runs
// through broken records and up to the last record included.
TEST_F(LoggerSearch, FindsWhatSteppingEveryRecordThroughTheReplayFinds)
{
    constexpr int kRecords = 200;
    ASSERT_TRUE(View().OpenFile(RecordingWithGaps(kRecords, {30, 31, 32, 90, 150, kRecords - 1})));
    ASSERT_TRUE(View().IsLoggerPlayback());
    ASSERT_EQ(View().GetSearchSampleCount(), kRecords);
    PressOnForm(Form().ButtonAdd);
    ASSERT_EQ(Form().Conditions.size(), 2u);

    struct Case {
        bool matchAll;
        const char* firstOp;
        double first;
        const char* secondOp;
        double second;
    };
    for (const Case c : {Case{true, ">", 1400.0, "<", 2600.0}, Case{false, "=", 1500.0, ">", 2900.0},
                         Case{true, ">", 1400.0, "<", 2600.0}, Case{false, "<", 1100.0, "=", 3000.0}}) {
        Condition(0, c.firstOp, c.first);
        Condition(1, c.secondOp, c.second);
        MatchAll(c.matchAll);
        const auto stepped = SteppedRuns();
        ASSERT_GT(stepped.size(), 1u);
        View().SetSearchSample(kRecords / 2);

        PressOnForm(Form().ButtonSearch);
        EXPECT_EQ(Results(), stepped) << c.firstOp << c.first << c.secondOp << c.second;
    }

    // A row switched off is left out, as stepping leaves it out.
    Form().Conditions.at(1)->CheckBoxEnabled->setChecked(false);
    Condition(0, ">", 2000.0);
    MatchAll(true);
    const auto stepped = SteppedRuns();
    PressOnForm(Form().ButtonSearch);
    EXPECT_EQ(Results(), stepped);
}

namespace {

// A recording of `records` live-data replies of a simulated controller whose data bytes are all
// random, each with its checksum made again, except the records in `broken`, which fail it.
template <typename Controller> zefo::Bytes RandomRecording(int records, const std::set<int>& broken)
{
    Controller controller;
    zefo::Bytes image = zefo::LoggerRecordingImage(controller, records, {});
    const std::size_t frame = (image.size() - kLoggerRecordStart) / static_cast<std::size_t>(records);
    std::mt19937 random(static_cast<std::uint32_t>(records));
    for (int record = 0; record < records; ++record) {
        std::uint8_t* const reply = image.data() + kLoggerRecordStart + static_cast<std::size_t>(record) * frame;
        // Lead byte, length and command stay.
        for (std::size_t i = 4; i + 1 < frame; ++i)
            reply[i] = static_cast<std::uint8_t>(random());
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i + 1 < frame; ++i)
            sum = static_cast<std::uint8_t>(sum + reply[i]);
        reply[frame - 1] = broken.contains(record) ? static_cast<std::uint8_t>(sum ^ 0xFF) : sum;
    }
    return image;
}

} // namespace

// The columns the search compares hold, for every channel the view has, what the channel's
// replayed parameter holds after stepping onto each record, whether it is read from the records'
// bytes or stepped through; the engine speed, the pressures and the injection times are read
// without stepping.
TEST_F(LoggerSearch, EveryChannelTakesTheValuesSteppingGivesInEveryGeneration)
{
    constexpr int kRecords = 300;
    const std::set<int> broken{0, 1, 57, 58, 200, kRecords - 1};
    for (const auto& [generation, image] : {std::pair{7, RandomRecording<zefo::Gen7Controller>(kRecords, broken)},
                                            std::pair{11, RandomRecording<zefo::Gen11Controller>(kRecords, broken)}}) {
        QFile file(dir.filePath(QStringLiteral("random%1.rej").arg(generation)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
        file.close();
        ASSERT_TRUE(View().OpenFile(file.fileName()));
        ASSERT_EQ(View().GetSearchSampleCount(), kRecords);

        std::vector<std::pair<const TOpiekunWykresu*, TAVirtualZefoScalarParam*>> channels;
        for (const TOpiekunWykresu* keeper : View().Keepers)
            if (keeper->PlaybackParam != nullptr)
                channels.emplace_back(keeper, keeper->PlaybackParam);
        ASSERT_GT(channels.size(), 25u);
        std::vector<std::vector<double>> stepped(channels.size());
        for (int record = 0; record < kRecords; ++record) {
            View().SetSearchSample(record);
            for (std::size_t k = 0; k < channels.size(); ++k)
                stepped[k].push_back(channels[k].second->GetValue());
        }
        // Opened afresh, the columns start from where the stepping started.
        ASSERT_TRUE(View().OpenFile(file.fileName()));
        for (auto& [keeper, parameter] : channels)
            parameter = keeper->PlaybackParam;

        zefo::recordings::LoggerRecordColumns& columns = View().LoggerRecording->SearchColumns;
        int steps = 0;
        const auto step = [&](int record) {
            ++steps;
            View().SetSearchSample(record);
        };
        const std::vector<TAVirtualZefoScalarParam*> plain{
            View().Keeper(EKanal::RPM).PlaybackParam, View().Keeper(EKanal::CisnGazu).PlaybackParam,
            View().Keeper(EKanal::CisnMAP).PlaybackParam, View().Keeper(EKanal::CzasGaz1).PlaybackParam,
            View().Keeper(EKanal::CzasBenz4).PlaybackParam};
        columns.Fill(*View().LoggerRecording, kRecords, plain, step);
        EXPECT_EQ(steps, 0) << "generation " << generation;
        std::vector<TAVirtualZefoScalarParam*> every;
        for (const auto& channel : channels)
            every.push_back(channel.second);
        columns.Fill(*View().LoggerRecording, kRecords, every, step);

        for (std::size_t k = 0; k < channels.size(); ++k) {
            const zefo::recordings::RecordValues* column = columns.Column(channels[k].second, kRecords);
            ASSERT_NE(column, nullptr) << channels[k].first->ParamNumber;
            for (std::size_t record = 0; record < stepped[k].size(); ++record) {
                if (column->At(record) != stepped[k][record]) {
                    ADD_FAILURE() << "generation " << generation << ", parameter " << channels[k].first->ParamNumber
                                  << ", record " << record << ": " << column->At(record) << " read, "
                                  << stepped[k][record] << " stepped";
                    break;
                }
            }
        }
    }
}

TEST_F(Playback, AFailureWhileApplyingARecordingIsReportedAndLeavesLiveView)
{
    const QString path = SavedDrive(40, QStringLiteral("drive.osc"));
    QStringList reported;
    const zefo::ExceptionReporter previous =
        zefo::SetExceptionReporter([&reported](const QString& text) { reported << text; });
    zefo::OscilloscopeServices failing;
    failing.createPlaybackZefo = []() -> std::shared_ptr<TZefo_v2> { throw std::runtime_error("no definition"); };
    failing.currentController = [this] { return live; };
    View().SetServices(std::move(failing));

    EXPECT_FALSE(View().OpenFile(path));
    zefo::SetExceptionReporter(previous);
    EXPECT_EQ(reported.size(), 1);
    EXPECT_FALSE(View().IsPlayback());
    EXPECT_TRUE(View().Running);
    EXPECT_TRUE(View().OpenAllowed);
    EXPECT_EQ(View().VirtualZefo, live);
    EXPECT_EQ(ChartPoints(), 0);
}

TEST_F(Playback, ADriveWithOBDDataTellsItsViewersAndDrawsOBDChannelsOnlyWhileTheAdapterWasActive)
{
    FakeScalarParam& obdActive = live->Add(680, 0.0);
    FakeScalarParam& obdSpeed = live->Add(655, 0.0);
    View().SetVirtualZefo(live);
    for (int i = 0; i < 6; ++i) {
        obdActive.Set(i % 2 == 0 ? 1.0 : 0.0);
        obdSpeed.Set(900.0 + i);
        View().AddSample();
    }
    dialogs->toSave = dir.filePath(QStringLiteral("obd.osc"));
    Press(frame.ButtonRec);
    ASSERT_TRUE(View().OpenFile(dialogs->toSave));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "obd"}));

    const zefo::ChartSeries& activity = *View().Keeper(EKanal::OBD_Aktywnosc).Series;
    const zefo::ChartSeries& speed = *View().Keeper(EKanal::OBD_Obroty).Series;
    ASSERT_EQ(speed.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(activity.IsNull(i)) << i;
        EXPECT_EQ(speed.IsNull(i), i % 2 != 0) << i;
    }

    // A drive without an active adapter carries no OBD data.
    obdActive.Set(0.0);
    Press(frame.ButtonPlay);
    View().AddSample();
    dialogs->toSave = dir.filePath(QStringLiteral("plain.osc"));
    Press(frame.ButtonRec);
    log.events.clear();
    ASSERT_TRUE(View().OpenFile(dialogs->toSave));
    EXPECT_EQ(log.events, (std::vector<std::string>{"started"}));
}

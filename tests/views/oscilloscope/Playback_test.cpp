#include "FrameOscyloskop.h"

#include "ChartSeries.h"
#include "DialogBox.h"
#include "FakeController.h"
#include "GuiOscyloskop.h"
#include "InicjalizatorWersji.h"
#include "OscilloscopeChart.h"
#include "ProgramRecordingServices.h"
#include "QMZefoBitBtn.h"
#include "Zefo_v2.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr unsigned kEngineSpeed = 1030;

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
        View().ButtonRecClick();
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
    View().ButtonEjectClick();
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

    View().ButtonPlayClick();
    EXPECT_FALSE(View().IsPlayback());
    EXPECT_TRUE(View().Running);
    EXPECT_EQ(View().PlaybackVirtualZefo, nullptr);
    EXPECT_EQ(View().VirtualZefo, live);
    EXPECT_TRUE(View().ScrollBar->isHidden());
    EXPECT_EQ(ChartPoints(), 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(mapsLeft, 1);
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
    View().ButtonRecClick();
    EXPECT_TRUE(dialogs->foldersAsked.isEmpty());
    EXPECT_EQ(ChartPoints(), 50);
}

TEST_F(Playback, AFailedSaveKeepsTheChartAndTheRecordingForAnotherTry)
{
    Drive(30);
    const std::int64_t recorded = View().Recording.Stream.GetSize();
    dialogs->toSave = dir.filePath(QStringLiteral("no/such/folder/drive.osc"));
    View().ButtonRecClick();
    EXPECT_EQ(ChartPoints(), 30);
    EXPECT_EQ(View().UnsavedSamples, 30);
    EXPECT_EQ(View().Recording.Stream.GetSize(), recorded);

    // A cancelled dialog changes nothing, the folder included.
    dialogs->toSave.clear();
    const QString folder = View().DialogFolder;
    View().ButtonRecClick();
    EXPECT_EQ(View().DialogFolder, folder);
    EXPECT_EQ(ChartPoints(), 30);
}

TEST_F(Playback, PlayAsksBeforeDroppingAnUnsavedDrive)
{
    Drive(20);
    View().ButtonStopClick();
    presenter->answer = zefo::mb::IdNo;
    View().ButtonPlayClick();
    EXPECT_EQ(presenter->asked, 1);
    EXPECT_FALSE(View().Running);
    EXPECT_EQ(View().UnsavedSamples, 20);
    EXPECT_EQ(ChartPoints(), 20);

    presenter->answer = zefo::mb::IdYes;
    View().ButtonPlayClick();
    EXPECT_TRUE(View().Running);
    EXPECT_EQ(View().UnsavedSamples, 0);
    EXPECT_EQ(ChartPoints(), 0);

    // Nothing unsaved: no question.
    View().ButtonPlayClick();
    EXPECT_EQ(presenter->asked, 2);
}

TEST_F(Playback, TheChartClickShowsTheSearchButtonsOnlyInPlayback)
{
    const auto shown = [this](TQMZefoBitBtn* button) { return !button->isHidden(); };
    View().ChartOscyloskopClick();
    EXPECT_FALSE(shown(View().ButtonPlay));
    EXPECT_FALSE(shown(View().ButtonZwieksz));
    View().ChartOscyloskopClick();
    EXPECT_TRUE(shown(View().ButtonPlay));
    EXPECT_FALSE(shown(View().ButtonLupka));

    const QString path = SavedDrive(10, QStringLiteral("drive.osc"));
    View().ChartOscyloskopClick();
    ASSERT_TRUE(View().OpenFile(path));
    EXPECT_FALSE(shown(View().ButtonLupka));
    View().ChartOscyloskopClick();
    EXPECT_TRUE(shown(View().ButtonLupka));
    EXPECT_TRUE(shown(View().ButtonSearchWPrzod));
}

// The logger tab against the simulated logger.

#include "FrameOscyloskop.h"
#include "GuiOscyloskop.h"
#include "InputEvents.h"
#include "LoggerFrameFixture.h"
#include "LoggerOscilloscope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include "IniFile.h"
#include <QImage>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

#include <string>
#include <vector>

using loggertest::FrameRejestratorTest;

namespace {

// The fitter's hand on the logger's page, through the window: a recording
// picked by a click on its row (rows count from 1), a button clicked, a key
// on the list.
QTableWidget& List(TFrameRejestrator& frame) { return *frame.findChild<QTableWidget*>(QStringLiteral("StringGrid")); }

void ClickRow(TFrameRejestrator& frame, int row)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    testinput::ClickCell(List(frame), 0, row - 1);
}
void ClickButton(TFrameRejestrator& frame, const char* name)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    auto* button = frame.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    testinput::Click(*button);
}
void KeyOnList(TFrameRejestrator& frame, int key)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    testinput::TypeKey(List(frame), key);
}

} // namespace


TEST_F(FrameRejestratorTest, MarkerOfTheOpenRecordingOnlyMovesTheCursor)
{
    ClickRow(*frame, 1);
    ClickButton(*frame, "ButtonOtworz");
    EXPECT_EQ(frame->OpenedRow(), 1);
    ClickRow(*frame, 2); // the marker at sample 120
    ClickButton(*frame, "ButtonOtworz");
    ClickRow(*frame, 3);
    ClickButton(*frame, "ButtonOtworz");
    EXPECT_EQ(playback->calls, (std::vector<std::string>{"open 0001 X.osc", "go 120", "open 0002 Y.OSC"}));
    EXPECT_EQ(frame->OpenedRow(), 3);
}

TEST_F(FrameRejestratorTest, FailedOpeningLeavesNoRowOpen)
{
    playback->opens = false;
    ClickRow(*frame, 1);
    ClickButton(*frame, "ButtonOtworz");
    EXPECT_EQ(frame->OpenedRow(), -1);
}

TEST_F(FrameRejestratorTest, EnterWithoutADataRowLeavesPlayback)
{
    // The list has the keys with no row picked: clicked below its rows.
    ASSERT_TRUE(testinput::ShowActive(*frame));
    QWidget& list = *List(*frame).viewport();
    testinput::Click(list, QPointF(list.width() / 2.0, list.height() - 3.0));
    EXPECT_FALSE(frame->findChild<QPushButton*>(QStringLiteral("ButtonOtworz"))->isEnabled());
    KeyOnList(*frame, Qt::Key_Return);
    EXPECT_EQ(playback->calls, std::vector<std::string>{"exit"});
}

TEST_F(FrameRejestratorTest, DeleteAsksWithNoAsDefaultAndRemovesOnlyItsRecording)
{
    ClickRow(*frame, 1);
    KeyOnList(*frame, Qt::Key_Delete); // the presenter takes the default answer
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2);
    EXPECT_EQ(frame->Recordings().recordings.size(), 2u);

    presenter->answers = {zefo::mb::IdYes};
    KeyOnList(*frame, Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(QString::fromStdString((sim.DataFolder() / "0001 X.osc").string())));
    ASSERT_EQ(frame->Recordings().rows.size(), 1u);
    EXPECT_EQ(frame->Recordings().recordings[0]->name, QStringLiteral("0002"));
    // The old row numbers point past the shorter list: they no longer count.
    // No hand picks a row that is gone; the frame's own numbers are set.
    frame->SelectRow(3);
    frame->DeleteSelected();
    frame->ButtonOtworzClick();
    EXPECT_EQ(presenter->boxes.size(), 2u);
    EXPECT_TRUE(playback->calls.empty());
}

TEST_F(FrameRejestratorTest, ClearAsksWithNoAsDefault)
{
    ClickButton(*frame, "ButtonClear");
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2);
    EXPECT_EQ(frame->Recordings().rows.size(), 3u);
    presenter->answers = {zefo::mb::IdYes};
    ClickButton(*frame, "ButtonClear");
    EXPECT_TRUE(frame->Recordings().rows.empty());
    EXPECT_FALSE(std::filesystem::exists(sim.DataFolder() / "INFO.LOG"));
}

TEST_F(FrameRejestratorTest, FirmwareUpdateLeavesPlaybackAndShowsTheLoggerAbsent)
{
    ClickRow(*frame, 1);
    ClickButton(*frame, "ButtonOtworz");
    frame->HandleLoggerFileOpened();
    ASSERT_TRUE(frame->OscilloscopePanel()->isVisible());
    const std::vector<std::uint8_t> image{1, 2, 3, 4};
    ASSERT_TRUE(frame->StartFirmwareUpdate(image));
    sim.WaitIdle();
    EXPECT_EQ(playback->calls.back(), "exit");
    EXPECT_EQ(frame->GetFirmwareVersionText(), QStringLiteral("-"));
    EXPECT_EQ(sim.ReceivedFirmware(), image);
    EXPECT_TRUE(frame->IsFirmwareUpdateRunning());
    EXPECT_EQ(frame->SelectedRow(), -1);
}

TEST_F(FrameRejestratorTest, LostLoggerEmptiesTheList)
{
    attached = false;
    frame->TimerRefresStatusTimer();
    EXPECT_FALSE(frame->Cycle().IsPresent());
    EXPECT_TRUE(frame->Recordings().rows.empty());
    EXPECT_EQ(frame->OpenedRow(), -1);
}

TEST_F(FrameRejestratorTest, OscilloscopePlaybackIsFollowed)
{
    TFrameOscyloskop oscilloscope;
    zefo::ConnectLoggerToOscilloscope(*frame, oscilloscope);
    oscilloscope.Gui().OnLoggerPlaybackStarted.Fire(nullptr);
    EXPECT_TRUE(frame->findChild<QPushButton*>(QStringLiteral("ButtonZamknij"))->isEnabled());
    EXPECT_TRUE(frame->OscilloscopePanel()->isVisible());
    oscilloscope.Gui().OnPlaybackEnded.Fire(nullptr);
    EXPECT_FALSE(frame->findChild<QPushButton*>(QStringLiteral("ButtonZamknij"))->isEnabled());
    EXPECT_FALSE(frame->OscilloscopePanel()->isVisible());
    // A second connection replaces the first: one call per event.
    zefo::ConnectLoggerToOscilloscope(*frame, oscilloscope);
    frame->SetPlayback(nullptr);
    oscilloscope.Gui().OnLoggerPlaybackStarted.Fire(nullptr);
    EXPECT_FALSE(frame->OscilloscopePanel()->isVisible());
}

TEST_F(FrameRejestratorTest, UpperPanelHeightComesFromTheSettingsOrHalfTheFrame)
{
    frame->OscilloscopePanel()->show();
    frame->resize(600, 510);
    QTemporaryDir settings;
    {
        zefo::IniFile ini(QDir(settings.path()).filePath(QStringLiteral("a.ini")));
        frame->LoadSettings(ini);
        frame->SaveSettings(ini);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("DataRecorder"), QStringLiteral("Splitter1Position"), 0), 255);
        ini.WriteInteger(QStringLiteral("DataRecorder"), QStringLiteral("Splitter1Position"), 120);
        frame->LoadSettings(ini);
        frame->SaveSettings(ini);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("DataRecorder"), QStringLiteral("Splitter1Position"), 0), 170);
    }
}

// With no recording open the upper panel fills the frame; the split the
// fitter set is what is kept, and it returns with the next recording.
TEST_F(FrameRejestratorTest, TheSplitOutlivesTheTimesWithoutARecording)
{
    frame->resize(600, 510);
    ASSERT_TRUE(frame->OscilloscopePanel()->isHidden());
    auto* splitter = frame->findChild<QSplitter*>(QStringLiteral("SplitterMapyIOsc"));
    QTemporaryDir settings;
    zefo::IniFile ini(QDir(settings.path()).filePath(QStringLiteral("a.ini")));
    const auto saved = [&] {
        frame->SaveSettings(ini);
        return ini.ReadInteger(QStringLiteral("DataRecorder"), QStringLiteral("Splitter1Position"), 0);
    };
    frame->LoadSettings(ini);
    EXPECT_EQ(saved(), 255);
    ini.WriteInteger(QStringLiteral("DataRecorder"), QStringLiteral("Splitter1Position"), 200);
    frame->LoadSettings(ini);
    EXPECT_EQ(saved(), 200);

    frame->HandleLoggerFileOpened();
    EXPECT_EQ(splitter->sizes().value(0), 200);
    // The fitter drags the split down, then the playback ends.
    const int shared = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({300, shared - 300});
    frame->HandlePlaybackEnded();
    EXPECT_EQ(saved(), 300);
    frame->HandleLoggerFileOpened();
    EXPECT_EQ(splitter->sizes().value(0), 300);

    // A tab never shown has no height to halve: nothing is written.
    TFrameRejestrator unseen([] { return std::vector<zefo::logger::LoggerVolume>{}; });
    zefo::IniFile fresh(QDir(settings.path()).filePath(QStringLiteral("b.ini")));
    unseen.LoadSettings(fresh);
    unseen.SaveSettings(fresh);
    EXPECT_FALSE(fresh.ValueExists(QStringLiteral("DataRecorder"), QStringLiteral("Splitter1Position")));
}

namespace {

QColor Colour(const QImage& image, QPoint point) { return image.pixelColor(point); }

} // namespace

// The selected row is light grey and the opened one light green whatever
// the style highlights, the text is black, and a marker's arrow starts at
// the middle of its cell, at the cell's top.
TEST_F(FrameRejestratorTest, RowsShowTheirOwnColoursAndTheMarkerArrowStartsMidCell)
{
    frame->resize(800, 600);
    auto* grid = frame->findChild<QTableWidget*>(QStringLiteral("StringGrid"));
    ClickRow(*frame, 1);
    ClickButton(*frame, "ButtonOtworz");
    ASSERT_EQ(frame->OpenedRow(), 1);
    // A cell as it is painted: its grid line to the right and below is not part of it.
    const auto cell = [grid](int row, int column) {
        const int line = grid->showGrid() ? 1 : 0;
        return QRect(grid->columnViewportPosition(column), grid->rowViewportPosition(row), grid->columnWidth(column) - line,
                     grid->rowHeight(row) - line);
    };
    const auto darkest = [](const QImage& image, const QRect& rect) {
        int least = 255;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };

    QImage image = grid->viewport()->grab().toImage();
    EXPECT_EQ(Colour(image, cell(0, 0).topLeft() + QPoint(2, 2)), QColor(128, 255, 128));
    EXPECT_LT(darkest(image, cell(0, 1)), 64);

    grid->setCurrentCell(2, 0);
    ASSERT_EQ(frame->SelectedRow(), 3);
    image = grid->viewport()->grab().toImage();
    EXPECT_EQ(Colour(image, cell(2, 0).topLeft() + QPoint(2, 2)), QColor(225, 225, 225));
    EXPECT_LT(darkest(image, cell(2, 1)), 64);
    EXPECT_EQ(Colour(image, cell(0, 0).topLeft() + QPoint(2, 2)), QColor(128, 255, 128));

    // Row 2 is the marker at sample 120: its arrow's shaft runs 7 pixels
    // below the top, from the middle of the 1-pixel-inset cell to the right.
    const QRect marker = cell(1, 2);
    const QPoint start(marker.left() + 1 + (marker.width() - 2) / 2, marker.top() + 1);
    EXPECT_EQ(Colour(image, start + QPoint(10, 7)), QColor(Qt::black));
    EXPECT_EQ(Colour(image, start + QPoint(0, 3)), QColor(Qt::black));
    EXPECT_EQ(Colour(image, start + QPoint(-10, 7)), QColor(Qt::white));
    EXPECT_EQ(Colour(image, start + QPoint(10, 9)), QColor(Qt::white));
}

TEST_F(FrameRejestratorTest, StatusLabelsShowTheLoggerAndItsFirmware)
{
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelStatus"))->text(), Key("551_V2"));
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelFirmware"))->text(), QStringLiteral("4.2.18"));
    EXPECT_TRUE(frame->findChild<QPushButton*>(QStringLiteral("ButtonAktualizacja"))->isEnabled());
    attached = false;
    frame->TimerRefresStatusTimer();
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelStatus"))->text(), Key("551_V1"));
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelData"))->text(), QStringLiteral("-"));
    EXPECT_FALSE(frame->findChild<QPushButton*>(QStringLiteral("ButtonAktualizacja"))->isEnabled());
    EXPECT_FALSE(frame->findChild<QPushButton*>(QStringLiteral("ButtonClear"))->isEnabled());
}

// A chosen folder is no logger: whether it holds recordings or not, the
// version and the date of the logger found before read "-".
TEST_F(FrameRejestratorTest, AChosenFolderShowsNoFirmwareAndNoDate)
{
    const auto label = [this](const char* name) { return frame->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    for (const bool withRecording : {true, false}) {
        ClickButton(*frame, "ButtonAuto");
        clock->Advance(10001);
        frame->TimerRefresStatusTimer();
        ASSERT_EQ(label("LabelFirmware"), QStringLiteral("4.2.18"));
        ASSERT_NE(label("LabelData"), QStringLiteral("-"));

        QTemporaryDir folder;
        if (withRecording) {
            QFile recording(QDir(folder.path()).filePath(QStringLiteral("0003 Z.osc")));
            ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
        }
        frame->ChooseFolder = [&folder] { return folder.path(); };
        ClickButton(*frame, "ButtonFolder");
        frame->TimerRefresStatusTimer();
        EXPECT_EQ(frame->Cycle().IsPresent(), withRecording);
        EXPECT_EQ(label("LabelFirmware"), QStringLiteral("-")) << withRecording;
        EXPECT_EQ(label("LabelData"), QStringLiteral("-")) << withRecording;
    }
}

namespace {

// What the logger tab showed each time a box came up.
class StatusAtBox : public apptest::RecordingPresenter {
public:
    struct Shown {
        QString status;
        bool statusHidden;
        QColor statusColour;
        QString firmware;
        QString date;
        bool clearEnabled;
        bool updateEnabled;
    };

    explicit StatusAtBox(const QWidget& frame)
        : RecordingPresenter(QStringLiteral("Test"), zefo::mb::CautiousAnswer), frame_(frame)
    {
    }
    int Present(const QString& text, const QString& caption, std::uint32_t style) override
    {
        const auto* status = Find<QLabel>("LabelStatus");
        shown.push_back({status->text(), status->isHidden(), status->palette().color(QPalette::WindowText),
                         Find<QLabel>("LabelFirmware")->text(), Find<QLabel>("LabelData")->text(),
                         Find<QPushButton>("ButtonClear")->isEnabled(), Find<QPushButton>("ButtonAktualizacja")->isEnabled()});
        return RecordingPresenter::Present(text, caption, style);
    }

    std::vector<Shown> shown;

private:
    template <typename Widget>
    const Widget* Find(const char* name) const
    {
        return frame_.findChild<Widget*>(QString::fromLatin1(name));
    }
    const QWidget& frame_;
};

} // namespace

// A logger found with a status to report: the tab shows it found, with its
// version and the clock just set, while the question or the notice is open.
TEST_F(FrameRejestratorTest, TheFoundLoggerIsShownWhileItsStatusIsReported)
{
    frame->Cycle().Now = [] { return QDateTime(QDate(2014, 3, 5), QTime(14, 7, 9)); };
    auto atBox = std::make_shared<StatusAtBox>(*frame);
    DialogBox->SetPresenter(atBox);
    const auto findAgain = [this] {
        attached = false;
        frame->TimerRefresStatusTimer();
        ASSERT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelStatus"))->text(), Key("551_V1"));
        attached = true;
        frame->TimerRefresStatusTimer();
        clock->Advance(10001);
        frame->TimerRefresStatusTimer();
    };
    sim.SetVersion(42, 19);
    sim.SetStatus(3, 1, 2, 0);
    atBox->answers = {zefo::mb::IdNo};
    findAgain();
    sim.SetStatus(125);
    findAgain();
    sim.WaitIdle();
    ASSERT_EQ(atBox->Texts(), (QStringList{Key("557"), Key("558")}));
    EXPECT_EQ(sim.Resets(), 1);
    for (const StatusAtBox::Shown& shown : atBox->shown) {
        EXPECT_EQ(shown.status, Key("551_V2"));
        EXPECT_FALSE(shown.statusHidden);
        EXPECT_EQ(shown.statusColour, QColor(0, 128, 0));
        EXPECT_EQ(shown.firmware, QStringLiteral("4.2.19"));
        EXPECT_TRUE(shown.date.endsWith(QStringLiteral(" 14:07:09"))) << shown.date.toStdString();
        EXPECT_TRUE(shown.clearEnabled);
        EXPECT_TRUE(shown.updateEnabled);
    }
    // The reset logger is shown absent from the next tick on.
    frame->TimerRefresStatusTimer();
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelStatus"))->text(), Key("551_V1"));
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("LabelFirmware"))->text(), QStringLiteral("-"));
}

TEST_F(FrameRejestratorTest, TheAutomaticModeButtonSpeaksTheChosenLanguage)
{
    auto& brand = static_cast<TestBrand&>(*KontrolerAplikacjiMarki);
    brand.AddLanguage(QStringLiteral("Russian.lng"), {{QStringLiteral("554"), QStringLiteral("Авто")}});
    brand.SetLanguageFile(QStringLiteral("Russian.lng"));
    frame->SetVirtualZefo(nullptr);
    EXPECT_EQ(frame->findChild<QToolButton*>(QStringLiteral("ButtonAuto"))->text(), QStringLiteral("Авто"));
}

TEST_F(FrameRejestratorTest, TheFolderDialogAsksInTheChosenLanguage)
{
    auto& brand = static_cast<TestBrand&>(*KontrolerAplikacjiMarki);
    brand.AddLanguage(QStringLiteral("Polish.lng"), {{QStringLiteral("554_1"), QStringLiteral("Wybierz folder")}});
    brand.SetLanguageFile(QStringLiteral("Polish.lng"));
    QString title;
    // The dialog waits for an answer: the title is read and the dialog
    // cancelled from inside its own event loop.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&title] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    cancel.start(10);
    ClickButton(*frame, "ButtonFolder");
    EXPECT_EQ(title, QStringLiteral("Wybierz folder"));
}

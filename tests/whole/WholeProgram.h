#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class TFormMain;
class TFrameAutoKalibracja;
class TFrameRejestrator;

namespace zefo {
class LoggerSimulator;
class ProgramControllers;
class ProgramWindows;
class SimulatedController;
} // namespace zefo

namespace whole {

// What the program is brought up with.
struct ProgramSetup {
    // nullopt: the start-up placeholder, no controller connected.
    std::optional<int> generation;
    // The controller model with the OBD adapter behind it instead of the
    // model without one.
    bool obd = false;
    // The cylinder variant the controller reports instead of its own (four).
    std::optional<std::uint8_t> cylinderVariant = std::nullopt;
    // The simulated engine stands with the ignition on, as a firmware
    // update needs.
    bool engineStopped = false;
    // The language file's name without ".lng": "English", "Polish", "Russian".
    QString language;
    QSize window {1366, 768};
    // Program time the simulated engine runs, left to itself, once the
    // program is connected and before it is handed over.
    std::uint32_t driveMs = 0;
    // The simulated controller, of generation 7 or later, holds both 3D maps
    // collected in part from the start (KnownMaps in WholeProgram.cpp), so
    // that their 3D views show surfaces; it still collects while it drives.
    bool knownMaps = false;
    // Raw setting bytes the simulated controller (of generation 2 or later)
    // holds from the start, in place of its defaults.
    struct ControllerSetting {
        int number;
        std::uint8_t raw;
    };
    std::vector<ControllerSetting> controllerSettings;
    // The folder of the built program, with its Lang/ folder.
    QString programFolder;
    // Keys the program settings file holds when the program starts.
    struct Setting {
        QString section;
        QString key;
        QString value;
    };
    std::vector<Setting> settings;
};

// The program in English, connected to the simulated controller of
// `generation` (without one, the start-up placeholder), with the language
// files of `programFolder`: by default the built program's.
inline ProgramSetup InEnglish(std::optional<int> generation = std::nullopt,
                              const QString& programFolder = QStringLiteral(ZEFO_PROGRAM_DIR))
{
    ProgramSetup setup;
    setup.generation = generation;
    setup.language = QStringLiteral("English");
    setup.programFolder = programFolder;
    return setup;
}

// Makes `folder` a program folder of the test's own: the built program's
// Lang/ folder linked in and an empty Firmware/ folder. False when it could
// not be made.
bool MakeProgramFolder(const QString& folder);

// The drive after which the 3D maps a controller holds have reached the
// program and its 3D views draw them: the views wait for two whole passes of
// the maps' blocks, which the live frames carry one at a time, and the first
// pass may begin anywhere in the cycle.
std::uint32_t DriveBringingKnownMaps();

// The program in English, connected to the simulated controller of
// `generation` (7 or later) holding both 3D maps collected in part, after the
// drive that brings them to the program: its deviation side tab shows.
inline ProgramSetup InEnglishHoldingMaps(int generation)
{
    ProgramSetup setup = InEnglish(generation);
    setup.knownMaps = true;
    setup.driveMs = DriveBringingKnownMaps();
    return setup;
}

// The program as its main() assembles it, started in a language of its own
// and, for a generation, connected over a pseudo-terminal to the simulated
// controller the simulator tool serves (a four-cylinder Nolar Velmor). Its
// settings, data and runtime folders are private to this object. One at a
// time per process.
class WholeProgram {
public:
    explicit WholeProgram(const ProgramSetup& setup);
    ~WholeProgram();
    WholeProgram(const WholeProgram&) = delete;
    WholeProgram& operator=(const WholeProgram&) = delete;

    // Why the program did not come up as asked; empty when it did.
    QString Failure() const { return failure_; }
    TFormMain& MainWindow() const;
    // The simulated controller the program was connected to; null without one.
    zefo::SimulatedController* Controller() const { return controller_.get(); }

    // Brings up every screen in turn: each main tab (the map chart also in
    // 3D where the controller has one), each sub-tab of a tab, with a
    // controller the map tab as the drive recorded since the connection has
    // just been opened for a replay, and each window the program owns, and
    // hands it to `visit` while it is shown. `name` tells the screen in a file
    // name's characters. Last come the screens that change the program's
    // state: the logger tab with the simulated logger's recordings and one
    // played back, and, with a controller, the calibration tab at each
    // instruction or result line of a whole run, then after it with the box
    // it opens.
    using Visitor = std::function<void(const QString& name, QWidget& shown)>;
    void Tour(const Visitor& visit);
    // The main tabs and their sub-tabs alone, as Tour brings them up.
    void TourTabs(const Visitor& visit);
    // Each window the program owns alone, as Tour brings it up, closed
    // after the visit.
    void TourWindows(const Visitor& visit);

    // What the fitter does with the language menu while the program runs:
    // the entry of the language file ("English", "Polish", "Russian") is
    // chosen. False when the menu has no such entry or the language did not
    // change to it.
    bool SwitchLanguage(const QString& language);

    // Lets queued events and timers run for the time, then the layouts they
    // asked to be redone follow.
    static void Pump(int milliseconds);
    // Pumps in steps of `stepMs` until `done` holds or `timeoutMs` have
    // passed; whether it holds in the end.
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs, int stepMs);
    // The program's 20 ms steps, `ticks` of them: the application
    // controller's tick, then its events and timers.
    static void ProcessTicks(int ticks);

    // What the fitter does when he plugs a controller of `generation` in
    // place of the one he was connected to, the link to that one down: the
    // program connects to the new one through its device path. False when it
    // did not connect.
    bool PlugIn(int generation);

    // Lets the simulated engine run, left to itself, for `ms` of program
    // time while the program refreshes as its timers would; false without a
    // connected controller or when the line stayed busy.
    bool Drive(std::uint32_t ms);

    // The data-logger tab's frame, shown; null where the program shows no
    // logger tab.
    TFrameRejestrator* ShowLoggerTab();
    // What the fitter does with the logger tab's folder button when the
    // simulator tool names its logger's data folder: the folder is picked and
    // its recordings are listed. False when nothing was listed in time.
    bool PickLoggerFolder(const QString& dataFolder);
    // Opens the listed row of the marker set at `record`, which plays its
    // recording back from the marker; the row opened, or 0 when no row holds
    // that marker or nothing is played back.
    int PlayBackMarker(int record);

    // The request frames the simulated controller has taken so far, oldest
    // first; none without a controller.
    std::vector<std::vector<std::uint8_t>> ControllerRequests() const;

private:
    void Start(const ProgramSetup& setup);
    void ChooseLanguage(const ProgramSetup& setup);
    void Connect(const ProgramSetup& setup);
    void TourDriveReplay(const Visitor& visit);
    void TourLoggerRecordings(const Visitor& visit);
    void TourCalibrationRun(const Visitor& visit);
    bool RunCalibrationToItsEnd(TFrameAutoKalibracja& frame, const std::function<void()>& newLines);
    bool ShowTab(QWidget* tab);
    bool OpenAsTheProgramDoes(QWidget& window);
    void LeavePlayback();

    QTemporaryDir folders_;
    QString programFolder_;
    // The drive of the logger the tour lists; kept while the frame looks at it.
    std::unique_ptr<zefo::LoggerSimulator> logger_;
    std::unique_ptr<zefo::SimulatedController> controller_;
    // The windows call the controllers: made after them, gone before them.
    std::unique_ptr<zefo::ProgramControllers> controllers_;
    std::unique_ptr<zefo::ProgramWindows> windows_;
    bool started_ = false;
    QString failure_;
};

} // namespace whole

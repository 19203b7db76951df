#include "WholeProgram.h"

#include "3DViewChanger.h"
#include "ControllerFactory.h"
#include "DialogBox.h"
#include "FormMain.h"
#include "FormMsgBoxMapaNieZebrana.h"
#include "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji.h"
#include "FormOscyloskopSearch.h"
#include "FrameAutoKalibracja.h"
#include "FrameOscyloskop.h"
#include "FrameRejestrator.h"
#include "Gen2Controller.h"
#include "Gen7Controller.h"
#include "GuiAutoKalibracja.h"
#include "GuiOscyloskop.h"
#include "GuiPortMenu.h"
#include "GuiWykresMap.h"
#include "IniFile.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarkiQuorvantel.h"
#include "LoggerSampleRecordings.h"
#include "LoggerSimulator.h"
#include "MapChart.h"
#include "MessageBoxPresenter.h"
#include "ProgramControllers.h"
#include "ProgramWindows.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLangTranslator.h"
#include "SideTabBar.h"
#include "SteppedProgramTime.h"
#include "Zefo_v2.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <utility>

namespace whole {

namespace {

// The program's brand, in the folder of the built program.
class BuiltBrand : public TKontrolerAplikacjiMarkiQuorvantel {
public:
    // The folder ends in its separator, as the program's own does.
    explicit BuiltBrand(const QString& folder) : folder_(folder + QLatin1Char('/')) {}
    QString GetProgramFolder() override { return folder_; }

private:
    QString folder_;
};

// Answers every message box with its cautious answer, so that no box waits
// for a person; the texts are kept for a failure report.
class CautiousPresenter : public zefo::MessageBoxPresenter {
public:
    int Present(const QString& text, const QString&, std::uint32_t style) override
    {
        texts.append(text);
        return zefo::mb::CautiousAnswer(style);
    }
    QString ApplicationTitle() const override { return QStringLiteral("Quorvantel Nolar"); }

    QStringList texts;
};

constexpr int kConnectTimeoutMs = 20000;
constexpr int kTickMs = 20;
// Ticks after the connection, for the live data to reach every view.
constexpr int kSettleTicks = 25;
constexpr int kScreenSettleMs = 60;
// Layouts nest a few levels deep, each level redone in a round of its own.
constexpr int kLayoutRounds = 8;
constexpr int kListingTimeoutMs = 5000;
// The kind of a marker's event in a logger's list.
constexpr int kMarkerKind = 4;
constexpr unsigned kRpm = 1030;
// Left to itself, the simulated engine idles, then speeds up to 3000 rpm and
// back: a calibration is started on its way up from the first idle.
constexpr std::uint32_t kFirstIdleMs = 40000;
constexpr double kOffIdleRpm = 1100.0;
constexpr double kWarmReducerDegC = 60.0;
constexpr std::uint32_t kCalibrationCycleMs = TGuiAutoKalibracja::kTimerMs;
constexpr int kMaxCyclesOffIdle = 200;
// A run lasts about a minute and a half.
constexpr int kMaxCalibrationCycles = 4000;
constexpr std::uint32_t kAfterCalibrationMs = 1000;
// The engine drives in steps of a live-data period.
constexpr std::uint32_t kDriveStepMs = 100;

// The data logger's status blinks while no logger is found: 0.3 s shown,
// 0.3 s hidden. A picture waits for its shown half.
void WaitForBlinkingStatus(const QWidget& page)
{
    constexpr int kBlinkMs = 300;
    const auto* status = page.findChild<QWidget*>(QStringLiteral("LabelStatus"));
    if (!status || !status->parentWidget() || !status->parentWidget()->isVisible())
        return;
    WholeProgram::PumpUntil([status] { return status->isVisible(); }, 2 * kBlinkMs, kTickMs);
}

QString FileNamePart(QString text)
{
    for (QChar& c : text) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return text;
}

QString NameOf(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
}

// A main tab's picture name: its place among the tabs and its name.
QString TabPictureName(const QTabWidget& tabs, QWidget& page)
{
    return QStringLiteral("%1-%2").arg(tabs.indexOf(&page)).arg(FileNamePart(NameOf(page)));
}

double ValueOf(TZefo_v2& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    return zefo.GetScalarParam(number, scalar) && scalar ? scalar->GetValue() : 0.0;
}

// The frame of type F that a main tab is or holds.
template <typename F>
F* FrameOn(QWidget& tab)
{
    auto* const frame = qobject_cast<F*>(&tab);
    return frame ? frame : tab.findChild<F*>();
}

template <typename W>
W* FindWindow(QWidget& main)
{
    if (W* const child = main.findChild<W*>())
        return child;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (W* const found = qobject_cast<W*>(top))
            return found;
    }
    return nullptr;
}

// The language file of the built program, by its name without ".lng".
QString LanguageFile(const QString& programFolder, const QString& language)
{
    return programFolder + QStringLiteral("/Lang/") + language + QStringLiteral(".lng");
}

bool Selectable(const QTabBar& bar, int index)
{
    return bar.isTabVisible(index) && bar.isTabEnabled(index);
}

bool Selectable(const SideTabBar& /*bar*/, int /*index*/)
{
    return true;
}

// Each sub-tab of a shown bar of several tabs but the one shown, then that
// one again.
template <typename Bar>
void TourSubTabs(Bar& bar, const QString& tabName, QWidget& window, const WholeProgram::Visitor& visit)
{
    if (!bar.isVisible() || bar.count() < 2)
        return;
    const int shown = bar.currentIndex();
    for (int sub = 0; sub < bar.count(); ++sub) {
        if (sub == shown || !Selectable(bar, sub))
            continue;
        bar.setCurrentIndex(sub);
        WholeProgram::Pump(kScreenSettleMs);
        visit(QStringLiteral("%1-%2-%3").arg(tabName, FileNamePart(NameOf(bar))).arg(sub), window);
    }
    bar.setCurrentIndex(shown);
    WholeProgram::Pump(kScreenSettleMs);
}

// The map chart in 3D, on its RPM correction map, where the controller has
// one, and on each other 3D view its buttons offer (petrol, gas, deviation,
// collection state); then back in 2D as the tour found it.
void TourMap3D(const QString& tabName, QWidget& window, const WholeProgram::Visitor& visit)
{
    if (!GuiWykresMap || !GuiWykresMap->ChartMap || !GuiWykresMap->ChartMap->isVisible())
        return;
    T3DViewChanger& changer = *GuiWykresMap->viewChanger;
    changer.SwitchTo3D(true);
    if (!changer.Is3D())
        return;
    WholeProgram::Pump(kScreenSettleMs);
    visit(tabName + QStringLiteral("-3d"), window);
    const std::pair<QToolButton*, const char*> views[] = {{GuiWykresMap->ButtonShowBenz, "petrol"},
                                                          {GuiWykresMap->ButtonShowGaz, "gas"},
                                                          {GuiWykresMap->ButtonShowOdchylka, "deviation"},
                                                          {GuiWykresMap->ButtonShowStan, "state"}};
    for (const auto& [button, name] : views) {
        if (!button || !button->isVisible())
            continue;
        button->click();
        WholeProgram::Pump(kScreenSettleMs);
        visit(tabName + QStringLiteral("-3d-") + QString::fromLatin1(name), window);
    }
    changer.SwitchTo2D(true);
    WholeProgram::Pump(kScreenSettleMs);
}

// Both 3D maps collected over 1000 to 5000 rpm and 20 to 75 kPa but for a
// gap of two cells at 3000 rpm, and one cell alone at 5500 rpm and 90 kPa,
// which no quad has all four corners in. The petrol time grows with the
// pressure and the speed; the gas time is 10 % shorter up to 3000 rpm and
// 10 % longer above, so the deviation changes its sign there.
std::pair<zefo::Gen7Map, zefo::Gen7Map> KnownMaps()
{
    zefo::Gen7Map petrol;
    zefo::Gen7Map gas;
    const auto collect = [&](std::size_t column, std::size_t row) {
        const std::size_t cell = column + zefo::Gen7Map::kColumns * row;
        const int tenths = 20 + 8 * static_cast<int>(column) + 4 * static_cast<int>(row);
        petrol.Collect(cell, static_cast<std::uint8_t>(tenths));
        gas.Collect(cell, static_cast<std::uint8_t>(tenths * (row <= 5 ? 9 : 11) / 10));
    };
    for (std::size_t row = 1; row <= 9; ++row)
        for (std::size_t column = 2; column <= 13; ++column)
            if (row != 5 || (column != 6 && column != 7))
                collect(column, row);
    collect(16, 10);
    return {petrol, gas};
}

} // namespace

std::uint32_t DriveBringingKnownMaps()
{
    return static_cast<std::uint32_t>(2 * zefo::Gen7Map::kBlocks + 1) * kDriveStepMs;
}

bool MakeProgramFolder(const QString& folder)
{
    return QFile::link(QStringLiteral(ZEFO_PROGRAM_DIR "/Lang"), folder + QStringLiteral("/Lang"))
           && QDir(folder).mkdir(QStringLiteral("Firmware"));
}

WholeProgram::WholeProgram(const ProgramSetup& setup)
{
    if (!folders_.isValid()) {
        failure_ = QStringLiteral("no private folder");
        return;
    }
    // The program's settings, data and single-instance lock stay in here.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, (folders_.path() + QLatin1Char('/') + QLatin1String(variable)).toLocal8Bit());
    QDir(folders_.path()).mkdir(QStringLiteral("XDG_RUNTIME_DIR"));
    QFile::setPermissions(folders_.path() + QStringLiteral("/XDG_RUNTIME_DIR"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    programFolder_ = setup.programFolder;
    Start(setup);
    if (failure_.isEmpty())
        ChooseLanguage(setup);
    if (failure_.isEmpty() && setup.generation)
        Connect(setup);
    if (failure_.isEmpty() && setup.driveMs > 0 && !Drive(setup.driveMs))
        failure_ = QStringLiteral("the engine did not drive");
    if (failure_.isEmpty()) {
        MainWindow().showNormal();
        MainWindow().resize(setup.window);
        ProcessTicks(kSettleTicks);
    }
}

WholeProgram::~WholeProgram()
{
    if (started_)
        KontrolerAplikacji->Shutdown();
    windows_.reset();
    controllers_.reset();
    GuiPortMenu.reset();
    if (controller_)
        controller_->StopThread();
    DialogBox.reset();
}

TFormMain& WholeProgram::MainWindow() const { return windows_->MainWindow(); }

std::vector<std::vector<std::uint8_t>> WholeProgram::ControllerRequests() const
{
    auto* const controller = dynamic_cast<zefo::Gen2Controller*>(controller_.get());
    return controller ? controller->Simulator().Requests() : std::vector<std::vector<std::uint8_t>>{};
}

bool WholeProgram::PumpUntil(const std::function<bool()>& done, int timeoutMs, int stepMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeoutMs)
        Pump(stepMs);
    return done();
}

void WholeProgram::ProcessTicks(int ticks)
{
    for (int tick = 0; tick < ticks; ++tick) {
        KontrolerAplikacji->Process();
        Pump(kTickMs);
    }
}

void WholeProgram::Pump(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    } while (elapsed.elapsed() < milliseconds);
    // On a busy machine one round may be all the time allows, and a layout
    // redone in it asks its parents to follow in later rounds: they follow
    // here, as they would before the next paint, so that a screen is looked
    // at as it is painted.
    for (int round = 0; round < kLayoutRounds; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void WholeProgram::Start(const ProgramSetup& setup)
{
    controllers_ = std::make_unique<zefo::ProgramControllers>(std::make_unique<BuiltBrand>(setup.programFolder), false);
    {
        zefo::IniFile settings(controllers_->Brand().GetSettingsFileName());
        for (const ProgramSetup::Setting& setting : setup.settings)
            settings.WriteString(setting.section, setting.key, setting.value);
    }
    DialogBox->SetPresenter(std::make_shared<CautiousPresenter>());
    windows_ = std::make_unique<zefo::ProgramWindows>(controllers_->Application(), controllers_->Brand());
    started_ = KontrolerAplikacji->StartAplikacji() == TKontrolerAplikacji::EStart::Started;
    if (!started_)
        failure_ = QStringLiteral("the program did not start");
    // After the start, as in the program, the frames and dialogs left for
    // after the first paint exist; what is built on first show is built here.
    windows_->BuildEverything();
}

void WholeProgram::ChooseLanguage(const ProgramSetup& setup)
{
    const QString file = LanguageFile(setup.programFolder, setup.language);
    if (!QFileInfo::exists(file)) {
        failure_ = QStringLiteral("no language file ") + file;
        return;
    }
    // What a click on the language menu's entry does.
    KontrolerAplikacji->SetLanguageFileName(file);
    KontrolerAplikacji->AttachVirtualZefo();
    KontrolerAplikacji->RefreshViews();
}

bool WholeProgram::SwitchLanguage(const QString& language)
{
    const QString file = LanguageFile(programFolder_, language);
    TQMZefoLangTranslator translator;
    translator.SetLanguageFileName(file);
    const QString name = translator.Translate(QStringLiteral("Language"));
    for (QAction* entry : MainWindow().MainMenuJezyk->actions()) {
        if (QString(entry->text()).remove(QLatin1Char('&')) != name)
            continue;
        entry->trigger();
        ProcessTicks(kSettleTicks);
        return QFileInfo(KontrolerAplikacji->GetLanguageFileName()) == QFileInfo(file);
    }
    return false;
}

void WholeProgram::Connect(const ProgramSetup& setup)
{
    const int generation = *setup.generation;
    controller_ = zefo::MakeController(
        generation, 1,
        {.hardware = setup.obd ? zefo::SimulatedHardware::ObdAdapter : zefo::SimulatedHardware::Velmor,
         .cylinderVariant = setup.cylinderVariant,
         .engineStopped = setup.engineStopped});
    if (!controller_) {
        failure_ = QStringLiteral("generation %1 is not simulated").arg(generation);
        return;
    }
    if (setup.knownMaps) {
        auto* const withMaps = dynamic_cast<zefo::Gen7Controller*>(controller_.get());
        if (!withMaps) {
            failure_ = QStringLiteral("generation %1 has no 3D maps").arg(generation);
            return;
        }
        const auto [petrol, gas] = KnownMaps();
        withMaps->SetMaps(petrol, gas);
    }
    if (!setup.controllerSettings.empty()) {
        auto* const withSettings = dynamic_cast<zefo::Gen2Controller*>(controller_.get());
        if (!withSettings) {
            failure_ = QStringLiteral("generation %1 holds no settings to set").arg(generation);
            return;
        }
        for (const ProgramSetup::ControllerSetting& setting : setup.controllerSettings)
            withSettings->SetSetting(setting.number, setting.raw);
    }
    controller_->StartThread();
    GuiPortMenu->ChooseDevicePath(controller_->PortName());
    const auto connected = [] {
        const auto zefo = KontrolerAplikacji->GetVirtualZefo();
        return KontrolerAplikacji->GetState() == TKontrolerAplikacji::kRunning && zefo && zefo->IsPortOpen();
    };
    QElapsedTimer waited;
    waited.start();
    while (!connected() && waited.elapsed() < kConnectTimeoutMs)
        ProcessTicks(1);
    if (!connected())
        failure_ = QStringLiteral("generation %1 did not connect").arg(generation);
}

bool WholeProgram::PlugIn(int generation)
{
    if (controller_)
        controller_->StopThread();
    ProgramSetup setup;
    setup.generation = generation;
    Connect(setup);
    return failure_.isEmpty();
}

void WholeProgram::Tour(const Visitor& visit)
{
    TourTabs(visit);
    TourDriveReplay(visit);
    TourWindows(visit);
    TourLoggerRecordings(visit);
    TourCalibrationRun(visit);
}

void WholeProgram::TourTabs(const Visitor& visit)
{
    TFormMain& window = MainWindow();
    QTabWidget* const tabs = window.PageControl1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
            continue;
        QWidget* const page = tabs->widget(i);
        if (!window.SelectPage(tabs, page))
            continue;
        Pump(kScreenSettleMs);
        WaitForBlinkingStatus(*page);
        const QString tabName = TabPictureName(*tabs, *page);
        visit(tabName, window);
        // The sub-tabs this tab shows: its tab widgets' pages, its bare tab bars and its side tabs.
        for (QTabBar* bar : page->findChildren<QTabBar*>())
            TourSubTabs(*bar, tabName, window, visit);
        for (SideTabBar* bar : page->findChildren<SideTabBar*>())
            TourSubTabs(*bar, tabName, window, visit);
        if (page == window.Tab(TFormMain::ETab::Mapa))
            TourMap3D(tabName, window, visit);
    }
}

// Shows a window the way the program brings it up; false when the program
// never shows it in this set-up.
bool WholeProgram::OpenAsTheProgramDoes(QWidget& window)
{
    const auto controller = KontrolerAplikacji->GetVirtualZefo();
    const bool connected = controller && controller->IsPortOpen();
    // Asked only when a calibration has completed, which takes a connected
    // controller, and only of one with the adaptation options.
    if (auto* optionBox = qobject_cast<TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji*>(&window)) {
        if (!connected)
            return false;
        optionBox->OnCalibrationCompleted();
        return optionBox->isVisible();
    }
    // The search runs through a replayed drive: its magnifier shows only
    // then. The drive recorded since the connection is saved and replayed.
    if (qobject_cast<TFormOscyloskopSearch*>(&window)) {
        TFrameOscyloskop* const oscilloscope = MainWindow().FrameOscyloskop;
        if (!connected || !oscilloscope)
            return false;
        TGuiOscyloskop& view = oscilloscope->Gui();
        const QString drive = folders_.filePath(QStringLiteral("drive.osc"));
        if (!view.Recording.SaveToFile(drive) || !view.OpenFile(drive))
            return false;
        oscilloscope->ButtonLupka->click();
        return window.isVisible();
    }
    // The adaptation window opens from its button alone, which a controller
    // without an adaptation does not show; the controller information only
    // with a controller connected.
    if (window.objectName() == QStringLiteral("FormAutoAdaptacja")
        && !MainWindow().ButtonAutoAdaptacja->isVisibleTo(&MainWindow()))
        return false;
    if (window.objectName() == QStringLiteral("FormInfoOSter") && !connected)
        return false;
    // The map box is never shown without its text; the program opens it
    // with one.
    if (auto* mapBox = qobject_cast<TFormMsgBoxMapaNieZebrana*>(&window))
        mapBox->ShowText(_LANG(QStringLiteral("1892")));
    window.show();
    return true;
}

// Back to the live view when the tour replayed a drive.
void WholeProgram::LeavePlayback()
{
    if (TFrameOscyloskop* const oscilloscope = MainWindow().FrameOscyloskop; oscilloscope && oscilloscope->Gui().IsPlayback())
        oscilloscope->Gui().ExitPlayback();
}

void WholeProgram::TourWindows(const Visitor& visit)
{
    std::vector<QWidget*> windows;
    std::set<QWidget*> seen;
    const auto add = [&](QWidget* widget) {
        if (seen.insert(widget).second)
            windows.push_back(widget);
    };
    for (QDialog* dialog : MainWindow().findChildren<QDialog*>())
        add(dialog);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(top) && top != &MainWindow())
            add(top);
    }
    for (QWidget* shown : windows) {
        if (!OpenAsTheProgramDoes(*shown))
            continue;
        Pump(kScreenSettleMs);
        visit(QStringLiteral("window-") + FileNamePart(NameOf(*shown)), *shown);
        shown->close();
        LeavePlayback();
        Pump(kScreenSettleMs);
    }
}

// The map tab, with the oscilloscope below it, as the drive recorded since
// the connection has just been opened, before the mouse touches the chart.
void WholeProgram::TourDriveReplay(const Visitor& visit)
{
    TFormMain& window = MainWindow();
    TFrameOscyloskop* const oscilloscope = window.FrameOscyloskop;
    QWidget* const maps = window.Tab(TFormMain::ETab::Mapa);
    const auto controller = KontrolerAplikacji->GetVirtualZefo();
    if (!oscilloscope || !controller || !controller->IsPortOpen() || !ShowTab(maps))
        return;
    TGuiOscyloskop& view = oscilloscope->Gui();
    const QString drive = folders_.filePath(QStringLiteral("drive.osc"));
    if (!view.Recording.SaveToFile(drive) || !view.OpenFile(drive))
        return;
    ProcessTicks(kSettleTicks);
    Pump(kScreenSettleMs);
    visit(TabPictureName(*window.PageControl1, *maps) + QStringLiteral("-drive-replay"), window);
    LeavePlayback();
    Pump(kScreenSettleMs);
}

// Selects a main tab the program shows and lets it be used.
bool WholeProgram::ShowTab(QWidget* tab)
{
    QTabWidget* const tabs = MainWindow().PageControl1;
    const int index = tab ? tabs->indexOf(tab) : -1;
    return index >= 0 && tabs->isTabVisible(index) && tabs->isTabEnabled(index)
        && MainWindow().SelectPage(tabs, tab);
}

TFrameRejestrator* WholeProgram::ShowLoggerTab()
{
    QWidget* const tab = MainWindow().Tab(TFormMain::ETab::Rejestrator);
    return ShowTab(tab) ? FrameOn<TFrameRejestrator>(*tab) : nullptr;
}

bool WholeProgram::PickLoggerFolder(const QString& dataFolder)
{
    TFrameRejestrator* const frame = ShowLoggerTab();
    if (!frame)
        return false;
    frame->ChooseFolder = [dataFolder] { return dataFolder; };
    frame->ButtonFolderClick();
    // The list follows on the next status tick.
    return PumpUntil([frame] { return !frame->Recordings().rows.empty(); }, kListingTimeoutMs, 50);
}

int WholeProgram::PlayBackMarker(int record)
{
    TFrameRejestrator* const frame = ShowLoggerTab();
    if (!frame)
        return 0;
    const auto& rows = frame->Recordings().rows;
    const auto marker = std::find_if(rows.begin(), rows.end(), [record](const TZdarzenieRekordu* event) {
        return event->kind == kMarkerKind && event->value == record;
    });
    if (marker == rows.end())
        return 0;
    const int row = static_cast<int>(marker - rows.begin()) + 1;
    frame->SelectRow(row);
    frame->ButtonOtworzClick();
    TFrameOscyloskop* const oscilloscope = MainWindow().FrameOscyloskop;
    return oscilloscope && oscilloscope->Gui().IsLoggerPlayback() ? row : 0;
}

// The logger tab with the simulated logger's recordings listed, then with
// a marker of the long recording played back, and the map tab beside that
// playback. The playback is left at the end.
void WholeProgram::TourLoggerRecordings(const Visitor& visit)
{
    TFormMain& window = MainWindow();
    QWidget* const tab = window.Tab(TFormMain::ETab::Rejestrator);
    if (!tab || !ShowLoggerTab())
        return;
    logger_ = std::make_unique<zefo::LoggerSimulator>(folders_.filePath(QStringLiteral("logger")).toStdString());
    zefo::LayOutSampleRecordings(*logger_);
    if (!PickLoggerFolder(QString::fromStdString(logger_->DataFolder().string())))
        return;
    const QString tabName = TabPictureName(*window.PageControl1, *tab);
    Pump(kScreenSettleMs);
    visit(tabName + QStringLiteral("-recordings"), window);
    if (PlayBackMarker(zefo::SampleRecordings().back().markers.back()) != 0) {
        Pump(kScreenSettleMs);
        visit(tabName + QStringLiteral("-marker-playback"), window);
        QWidget* const maps = window.Tab(TFormMain::ETab::Mapa);
        if (maps && window.SelectPage(window.PageControl1, maps)) {
            Pump(kScreenSettleMs);
            visit(TabPictureName(*window.PageControl1, *maps) + QStringLiteral("-marker-playback"), window);
        }
    }
    LeavePlayback();
    Pump(kScreenSettleMs);
}

bool WholeProgram::Drive(std::uint32_t ms)
{
    const std::shared_ptr<TZefo_v2> zefo = KontrolerAplikacji->GetVirtualZefo();
    if (!controller_ || !zefo || !zefo->IsPortOpen())
        return false;
    SteppedProgramTime time;
    for (std::uint32_t driven = 0; driven < ms; driven += kDriveStepMs) {
        if (!time.Run(*zefo, *controller_, std::min(kDriveStepMs, ms - driven)))
            return false;
    }
    return true;
}

// The calibration tab at each new instruction or result line of a whole
// calibration, the adaptation option box that the end of the run opens, and
// the calibration tab after that run.
void WholeProgram::TourCalibrationRun(const Visitor& visit)
{
    TFormMain& window = MainWindow();
    QWidget* const tab = window.Tab(TFormMain::ETab::AutoKalibracja);
    auto* const frame = ShowTab(tab) ? FrameOn<TFrameAutoKalibracja>(*tab) : nullptr;
    if (!frame)
        return;
    const QString tabName = TabPictureName(*window.PageControl1, *tab);
    int lines = 0;
    const auto visitLines = [&] {
        // The stepped run goes on afterwards: only the lines' layout settles.
        Pump(0);
        visit(QStringLiteral("%1-calibration-line-%2").arg(tabName).arg(++lines), window);
    };
    if (!RunCalibrationToItsEnd(*frame, visitLines))
        return;
    Pump(kScreenSettleMs);
    // The box locks the main window while it is open: the tab is pictured
    // as it is left once the box has been answered.
    auto* const optionBox = FindWindow<TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji>(window);
    if (optionBox && optionBox->isVisible()) {
        visit(QStringLiteral("window-") + FileNamePart(NameOf(*optionBox)) + QStringLiteral("-after-calibration"),
              *optionBox);
        optionBox->close();
        Pump(kScreenSettleMs);
    }
    visit(tabName + QStringLiteral("-after-calibration"), window);
}

// A whole calibration from the tab's START, as a fitter runs it on the
// simulated engine left to drive by itself with its reducer warm, in program
// time stepped so that it takes seconds; `newLines` is called whenever the
// panel's instruction or result lines have changed. False when the run did
// not end.
bool WholeProgram::RunCalibrationToItsEnd(TFrameAutoKalibracja& frame, const std::function<void()>& newLines)
{
    auto* const engine = dynamic_cast<zefo::Gen2Controller*>(controller_.get());
    const std::shared_ptr<TZefo_v2> zefo = KontrolerAplikacji->GetVirtualZefo();
    if (!engine || !zefo || !zefo->IsPortOpen())
        return false;
    engine->SetIgnition(true);
    engine->SetReducerTemperature(kWarmReducerDegC);
    engine->SetRpm(std::nullopt);
    SteppedProgramTime time;
    engine->Advance(kFirstIdleMs);
    for (int cycle = 0; cycle < kMaxCyclesOffIdle && ValueOf(*zefo, kRpm) <= kOffIdleRpm; ++cycle) {
        if (!time.Run(*zefo, *engine, kCalibrationCycleMs))
            return false;
    }
    const auto linesOf = [&frame] {
        return QStringList {frame.LabelStatusKalibracji->text(), frame.LabelInfoKalibracji->text()};
    };
    QStringList shown;
    const auto followLines = [&] {
        if (linesOf() == shown)
            return;
        shown = linesOf();
        newLines();
    };
    frame.ButtonStart->click();
    followLines();
    const TGuiAutoKalibracja& calibration = frame.Gui();
    for (int cycle = 0; cycle < kMaxCalibrationCycles && (calibration.IsRunning() || calibration.IsStopping());
         ++cycle) {
        if (!time.Run(*zefo, *engine, kCalibrationCycleMs))
            return false;
        followLines();
    }
    return !calibration.IsRunning() && !calibration.IsStopping() && time.Run(*zefo, *engine, kAfterCalibrationMs);
}

} // namespace whole

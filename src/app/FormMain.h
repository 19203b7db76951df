#pragma once

#include "FrameBuilder.h"
#include "PageControl.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QLayout;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QUrl;
class SideTabBar;
class TAVirtualZefo;
class TKontrolerAplikacji;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLangTranslator;
class TQMZefoPanel;
class TZefo_v2;

namespace zefo {
class ApplicationSubscription;
class BrandViews;
class IniFile;
} // namespace zefo

// The main window: the feature tabs, the right-hand column, the status bar
// and the main menu. It holds no connection logic: its menus call the
// application controller, the port menu and the feature windows; the brand
// controller hands it the controller, refreshes it and loads and saves its
// settings.
//
// Beside an application controller it creates the port menu (entries in
// MainMenuPort) and the status panels (PanelStatus1: connection,
// PanelStatus2: controller description); they take part in every attach.
class TFrameOscyloskop;
class TFormMain : public QMainWindow {
    Q_OBJECT
    // Cleared by the brand controller while a calibration locks the menus.
    Q_PROPERTY(bool tabChangeAllowed READ IsTabChangeAllowed WRITE SetTabChangeAllowed)

public:
    // The kind of a map sub-tab.
    enum class ETabControlMapyType : std::uint8_t {
        Map = 0,
        Deviation = 1,
        TemperatureCorrection = 2,
        RpmCorrection = 3,
        PressureCorrection = 4,
    };
    // The feature tabs, in their fixed order.
    enum class ETab : std::uint8_t { Parametry, AutoKalibracja, Bledy, Mapa, Rejestrator, Count };

    // The builder of each feature tab's frame, in the fixed tab order; a tab
    // without a builder is left out (its frame does not exist yet).
    using TabFrames = std::array<zefo::FrameBuilder, static_cast<std::size_t>(ETab::Count)>;
    // The frames of the program's tabs.
    static TabFrames ProgramTabFrames();
    // What the window builds while it is made: every frame, or only what it
    // shows when it first opens (the first tab, its first page, and the
    // right-hand column), the rest waiting for BuildOutOfSightFrames.
    enum class EFrames : std::uint8_t { All, InSightFirst };

    explicit TFormMain(QWidget* owner = nullptr, const TabFrames& frames = ProgramTabFrames(),
                       EFrames build = EFrames::All);
    ~TFormMain() override;

    // The brand controller's hooks for this window and for the frames it built.
    void RegisterIn(zefo::BrandViews& views);
    // Builds the frames out of sight when the window first opens (the
    // oscilloscope, the map panel's frames, the tabs after the first, the
    // pages behind a built frame's first) into their places and registers
    // them, a frame that grew again; does nothing once they exist.
    void BuildOutOfSightFrames(zefo::BrandViews& views);
    // Once those frames have what the others got at the start: they are
    // bound to the controller and the map panel shows its sub-tab's frame.
    void OutOfSightFramesCaughtUp();

    // Attach and re-layout; called after every attach.
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo);
    // Periodic refresh.
    void Process();
    void LoadSettings(zefo::IniFile& ini);
    void SaveSettings(zefo::IniFile& ini) const;
    void SetLanguageFile(const QString& fileName);

    // Selects the page as a click on its tab would; false when refused.
    bool SelectPage(QTabWidget* pageControl, QWidget* page);
    // The tab of a feature; null while its frame does not exist.
    QWidget* Tab(ETab tab) const;
    // The page's menu item of "2".
    QAction* TabMenuItem(ETab tab) const;

    bool IsTabChangeAllowed() const { return tabChangeAllowed_; }
    void SetTabChangeAllowed(bool allowed) { tabChangeAllowed_ = allowed; }

    // Views that take the controller on every attach, after the window's
    // own re-layout, in the order they were added (port menu, language menu,
    // version panel, connection status panel).
    using AttachHandler = std::function<void(const std::shared_ptr<TAVirtualZefo>&)>;
    void AddAttachHandler(AttachHandler handler);

    const std::vector<ETabControlMapyType>& GetMapTabTypes() const { return mapTabTypes_; }
    std::shared_ptr<TAVirtualZefo> GetVirtualZefo() const { return zefo_; }

    // --- The places other parts plug into ---
    QMenu* MainMenuPort = nullptr;
    QAction* MainMenuAutoWyszukiwanie = nullptr;
    QAction* MainMenuPolacz = nullptr;
    QAction* MainMenuRozlacz = nullptr;
    // Asks for a device path the system does not list (a pseudo-terminal).
    QAction* MainMenuSciezkaPortu = nullptr;
    QMenu* MainMenuOkno = nullptr;
    QMenu* MainMenuJezyk = nullptr;
    QMenu* MainMenuAktualizacja = nullptr;
    QAction* MainMenuAutopowiadamianie = nullptr;
    QAction* MainMenuAktualizacjaZefo = nullptr;
    QAction* MainMenuOpcje = nullptr;
    // Opens the documentation folder beside the program.
    QAction* MainMenuDokumentacja = nullptr;
    QMenu* MainMenuHelp = nullptr;
    QAction* MainMenuInformacjaosterowniku = nullptr;
    QAction* MainMenuProgramie = nullptr;

    TPageControl* PageControl1 = nullptr;
    QWidget* PanelPrawy = nullptr;
    QWidget* PanelWskazniki = nullptr;
    QWidget* PanelStanuPracy = nullptr;
    QWidget* PanelCentralka = nullptr;
    QWidget* PanelStatus4 = nullptr;
    QWidget* Panel5 = nullptr;
    QSplitter* SplitterMapyIOsc = nullptr;
    QWidget* TabControlMapy = nullptr;
    SideTabBar* TabBarMapy = nullptr;
    QWidget* Panel6 = nullptr;
    QWidget* Panel9 = nullptr;
    // The one oscilloscope frame: without a host until one of its tabs is first shown, then in the
    // host panel of the last such tab shown.
    QPointer<TFrameOscyloskop> FrameOscyloskop;
    TQMZefoBitBtn* ButtonAutoAdaptacja = nullptr;
    QWidget* ButtonInfo = nullptr;
    TQMZefoPanel* PanelStatus1 = nullptr;
    QLabel* PanelStatus2 = nullptr;
    QLabel* PanelStatus3 = nullptr;

    TQMZefoLangTranslator* LangTranslator = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;

    // Handlers.
    void FormShow();
    void PageControl1Changing(bool& allowChange);
    void PageControl1Change();
    void TabControlMapyChange();
    // Shows the map sub-tab; the map chart calls it when it opens its collection-state view.
    void ShowMapTab(void* sender);
    void MainMenuAutopowiadamianieClick();
    void MainMenuAktualizacjaZefoClick();
    void MainMenuOpcjeClick();
    void MainMenuDokumentacjaClick();
    void MainMenuProgramieClick();

    // Opens a folder or link with the desktop; tests replace it.
    std::function<void(const QUrl&)> OpenUrl;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TabPage;
    using TabPages = std::array<TabPage, static_cast<std::size_t>(ETab::Count)>;
    static const TabPages& Pages();

    void BuildMenus();
    void CreateLogicObjects();
    QWidget* BuildCentre();
    QWidget* BuildRightColumn();
    QWidget* BuildStatusBar();
    QWidget* BuildMapPanel();
    // The map chart and the correction frames, in the sub-tab panel.
    void PlaceMapFrames();
    void BuildOutOfSightFrames();
    // Puts the frame of a tab built late in place of the tab's stand-in page.
    void PlaceLateTab(std::size_t index, const zefo::FrameBuilder& builder);
    // Builds a frame into a panel of the window and keeps its registrations.
    QWidget* PlaceFrame(QWidget* panel, const zefo::FrameBuilder& builder);
    QWidget* PlaceFrameIn(QLayout* layout, const zefo::FrameBuilder& builder);
    // Keeps a built frame's registrations and the builder of what it left out of sight, for
    // BuildOutOfSightFrames.
    void KeepBuilt(zefo::BuiltFrame& built);
    void KeepRegistrations(zefo::FrameRegistrations registrations);
    // The temperature, RPM and pressure correction frames, hidden in the sub-tab panel.
    void PlaceCorrectionFrames();
    QWidget* CorrectionFrame(ETabControlMapyType type) const;
    // Shows one frame of the sub-tab panel (or none) and hides the others.
    void ShowInMapPanel(QWidget* shown);
    void ConnectIndicatorsToOscilloscope();
    void ConnectLoggerToOscilloscope();
    void ConnectErrorPage();
    // The calibration learns of a new connection and of the window closing; before that, the
    // oscilloscope asks whether an unsaved drive may go with the program, and a No keeps the
    // window open.
    void SubscribeApplicationEvents(TKontrolerAplikacji& application);
    void CalibrationConnected();
    void MainWindowClosing();
    void BuildOscilloscope();
    // The panel of the shown tab that hosts the oscilloscope; null on other tabs.
    QWidget* OscilloscopeHost() const;
    void ShowControllerInformation();
    // The auto-adaptation window, shown and restored.
    void ShowAutoAdaptation();
    void CloseAutoAdaptation();
    void BuildTabs(const TabFrames& frames);
    void TranslateCaptions();
    void RebuildMapTabs();
    bool HasMapTab(ETabControlMapyType type) const;
    // Puts the map chart frame in the sub-tab panel and shows it; hides every other frame there.
    void ShowMapChartFrame();
    // The window opens in the middle of its screen, unless it opens maximised
    // or minimised; shown again, it stays where the fitter left it.
    void CentreOnFirstShow();

    std::shared_ptr<TAVirtualZefo> zefo_;
    TZefo_v2* zefoV2_ = nullptr;
    std::vector<ETabControlMapyType> mapTabTypes_;
    bool tabChangeAllowed_ = true;
    bool placed_ = false;
    // The sub-tab whose view the panel shows; while a change runs, the one it
    // leaves, taken back when the deviation view refuses.
    int mapTabLeft_ = 0;
    QPointer<QWidget> frameWykresMap_;
    static constexpr std::size_t kCorrectionTabs = 3;
    std::array<QPointer<QWidget>, kCorrectionTabs> correctionFrames_;

    std::vector<AttachHandler> attachHandlers_;
    std::unique_ptr<zefo::ApplicationSubscription> applicationEvents_;
    zefo::FrameRegistrations frameRegistrations_;
    std::vector<QPointer<QWidget>> tabs_;
    // The tabs whose frames are still to be built, with their builders.
    std::vector<std::pair<std::size_t, zefo::FrameBuilder>> lateTabs_;
    // The out-of-sight parts of frames built in sight, still to be built.
    std::vector<std::function<zefo::FrameRegistrations()>> outOfSightParts_;
    bool outOfSightBuilt_ = false;
    std::vector<QAction*> tabMenuItems_;
};

// The main window while it exists; null otherwise.
extern QPointer<TFormMain> FormMain;

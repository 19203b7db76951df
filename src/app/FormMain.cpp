/*
 * Builds and runs the program's main window. It holds a menu bar, a tab control of feature pages
 * with corner buttons, a status bar, a right column of indicators and working state, and a map
 * panel that holds the map chart, the correction frames and the oscilloscope. Frames come from
 * builder functions; later tabs, the oscilloscope and the map frames wait for
 * BuildOutOfSightFrames, and every frame's registrations are collected and passed to the brand
 * controller by RegisterIn. SetVirtualZefo attaches a controller, retranslates the captions,
 * rebuilds the map sub-tabs and calls the attach handlers, and Process runs each tick.
 * PageControl1Change moves the single oscilloscope frame into whichever shown page has a place for
 * it.
 */
#include "FormMain.h"

#include "ApplicationServices.h"
#include "ApplicationSubscription.h"
#include "BrandViews.h"
#include "CorrectionFrameBuilders.h"
#include "DialogBox.h"
#include "FormAboutBox.h"
#include "FormAktualizacjaSter.h"
#include "FittedFont.h"
#include "ErrorsOscilloscope.h"
#include "FrameAutoKalibracja.h"
#include "FrameBledy.h"
#include "FrameCentralka.h"
#include "FrameOscyloskop.h"
#include "FrameRejestrator.h"
#include "FrameSetUp.h"
#include "LoggerOscilloscope.h"
#include "FrameStanSamochoduPanel.h"
#include "FrameTabParametry.h"
#include "FrameWskazniki.h"
#include "FrameWykresMap.h"
#include "GuiAutoKalibracja.h"
#include "GuiFrameBledy.h"
#include "GuiLanguageMenu.h"
#include "GuiOscyloskop.h"
#include "GuiPanelStatusZefoVer.h"
#include "GuiPortMenu.h"
#include "GuiStatusPolaczenia.h"
#include "GuiWykresMap.h"
#include "HiddenPart.h"
#include "KontrolerAplikacji.h"
#include "IniFile.h"
#include "InicjalizatorWersji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerAplikacjiMarkiOgolny.h"
#include "KontrolerZefo_v2.h"
#include "PageControl.h"
#include "ParameterNumbers.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoPanel.h"
#include "SideTabBar.h"
#include "VirtualZefoInterfaces.h"
#include "StartupStamps.h"
#include "StrukturaPlikuOscyloskopu.h"
#include "WindowPlace.h"
#include "Zefo_v2.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPalette>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

QPointer<TFormMain> FormMain;

namespace {

// Section and key names in the settings file that LoadSettings reads and SaveSettings writes.
const QString kMainSection = QStringLiteral("Main");
const QString kProgramOptionsSection = QStringLiteral("ProgramOptions");
const QString kSplitter2Position = QStringLiteral("Splitter2Position");
const QString kAlertAboutNewVersion = QStringLiteral("AlertAboutNewVersion");

// The design size in pixels at 96 dpi. The window's minimum size stays at this, while its first
// size is scaled to the screen's dpi.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 590;
constexpr int kRightColumnWidth = 165;
constexpr int kWorkingStateHeight = 100;
constexpr int kStatusBarHeight = 20;
constexpr int kMapTabsMinimumHeight = 200;
// The minimum height once a sub-tab has been shown; TabControlMapyChange raises it from the 200
// set at build time.
constexpr int kMapTabsMinimumHeightShown = 250;
constexpr int kOscilloscopeMinimumHeight = 100;
// The smallest point size that FittedFont::Fit may shrink a caption to.
constexpr qreal kSmallestCaptionPointSize = 7.5;

// Parameters whose presence shows the auto-adaptation button: the adaptation
// state and the 3D adaptation.
constexpr unsigned kAdaptationStateParameter = zefo::par::Sterownik_StanAdaptacji_Wlaczony;
constexpr unsigned k3DAdaptationParameter = zefo::par::Mapa_Adaptacja3dWlaczona;

// The engine-running flag: no firmware update while it is set.
constexpr unsigned kEngineRunningParameter = zefo::par::Silnik_Pracuje;

// Message-box kinds.
using zefo::box::kWarning;
using zefo::box::kInformation;

// Does nothing when no dialog box object exists; the text is looked up by its language key.
void ShowMessage(std::uint8_t kind, const char* textId)
{
    if (DialogBox)
        DialogBox->Show(kind, _LANG(QString::fromLatin1(textId)), zefo::mb::Ok);
}

// Scales design pixels by dpi over 96 and rounds the result: 800 pixels become 1000 at 120 dpi and
// 1200 at 144 dpi.
int Scaled(int pixels, double dpi)
{
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

// The adaptation button's caption: blue, green while the adaptation is on.
const QColor kAdaptationOff(0x00, 0x00, 0xFF);
const QColor kAdaptationOn(0x00, 0x80, 0x00);

// Only the caption's colour changes; a style sheet would put a style-sheet
// style over the whole button for it.
void SetCaptionColour(QWidget& button, const QColor& colour)
{
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, colour);
    button.setPalette(palette);
}

// Bold at a fixed 13 pixels, whatever the widget's own font size.
QFont BoldFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

QWidget* Panel(const char* name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// A box layout that fills its owner with no margin of its own.
template <typename Layout>
Layout* EdgeToEdge(QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// What the oscilloscope asks of the program: port-less playback definitions from the recogniser,
// the connected controller, the data-logger recordings and the map chart's file mode.
zefo::OscilloscopeServices OscilloscopeServices(TKontrolerAplikacji& application, TFormMain& window)
{
    zefo::OscilloscopeServices services;
    // Each call makes a fresh playback definition, and the shared_ptr owns what the recogniser
    // created.
    services.createPlaybackZefo = [&application] {
        return std::shared_ptr<TZefo_v2>(application.GetRecogniser().CreatePlaybackZefo());
    };
    services.currentController = [&application] { return std::shared_ptr<TAVirtualZefo>(application.GetVirtualZefo()); };
    services.loggerServices = application.GetLoggerRecordingServices();
    services.mapsToOscFile = [](TStrukturaPlikuOscyloskopu& recording) {
        // Each map hook looks up the global map chart when it is called, so it finds a chart that
        // was built or removed later.
        if (GuiWykresMap)
            GuiWykresMap->MapsToOscFile(recording);
    };
    services.mapsFromOscFile = [](TStrukturaPlikuOscyloskopu& recording) {
        if (GuiWykresMap)
            GuiWykresMap->MapsFromOscFile(recording);
    };
    // The window is held through a QPointer, so a call after the window is gone skips the tab
    // refresh.
    services.leaveOscFileMode = [window = QPointer<TFormMain>(&window)] {
        if (GuiWykresMap)
            GuiWykresMap->LeaveOscFileMode();
        // Back on the live controller the chart shows its maps, whichever
        // side tab the bar shows: the map panel shows what that tab names
        // again, as a change to it would.
        if (window)
            window->TabControlMapyChange();
    };
    return services;
}

} // namespace

// One feature tab: its names and captions.
struct TFormMain::TabPage {
    // The tab's value, cast to an index, picks its slot in tabs_, tabMenuItems_ and the frame
    // builders, so Pages() has to list the tabs in the enum's order; the keys are language keys
    // and the names are object names.
    ETab tab;
    const char* tabName;
    const char* captionKey;
    const char* menuName;
    const char* menuCaptionKey;
};

namespace {
using Tab = TFormMain::ETab;
} // namespace

// The feature tabs in their fixed order.
const TFormMain::TabPages& TFormMain::Pages()
{
    // Built on the first call; this order is the order of the tabs and of the Window menu's items.
    static const TabPages pages{{
    {Tab::Parametry, "TabParametry", "10", "MainMenuParametry", "2_V1"},
    {Tab::AutoKalibracja, "TabAutoKalibracja", "200", "MainMenuAutoKalibracja", "2_V2"},
    {Tab::Bledy, "TabBledy", "300", "MainMenuBledy", "2_V3"},
    {Tab::Mapa, "TabMapa", "400", "MainMenuMapa", "2_V4"},
    {Tab::Rejestrator, "TabRejestrator", "550", "MainMenuRejestrator", "2_V5"},
    }};
    return pages;
}

// The auto-calibration tab: the calibration panel above Panel3, where the
// oscilloscope shows while the tab is.
zefo::BuiltFrame BuildCalibrationTab(const zefo::FrameHost& host)
{
    // The frame's own page goes at the top of a new column page; PageControl1Change moves the
    // oscilloscope into Panel3 whenever this tab is shown.
    zefo::BuiltFrame built = zefo::BuildFrameAutoKalibracja(host);
    auto tab = std::make_unique<QWidget>();
    QVBoxLayout* const column = EdgeToEdge<QVBoxLayout>(tab.get());
    column->addWidget(built.page.release());
    column->addWidget(Panel("Panel3", tab.get()), 1);
    built.page = std::move(tab);
    return built;
}

// The parameter pages read, save and restore settings through the program.
zefo::BuiltFrame BuildParameterTab(const zefo::FrameHost& host)
{
    TFrameParametryActions actions;
    // The settings-file actions go through the global brand controller and do nothing without one;
    // a factory restore reports false when there are no application services.
    actions.readSettingsFile = [] {
        if (KontrolerAplikacjiMarki)
            KontrolerAplikacjiMarki->OpenSettingsFile();
    };
    actions.saveSettingsFile = [] {
        if (KontrolerAplikacjiMarki)
            KontrolerAplikacjiMarki->SaveSettingsFile();
    };
    actions.restoreFactorySettings = [] {
        zefo::ApplicationServices* const services = zefo::ApplicationServices::Current();
        return services && services->RestoreFactorySettings();
    };
    return zefo::BuildFrameTabParametry(host, std::move(actions));
}

// A frame joins the program with its line here.
TFormMain::TabFrames TFormMain::ProgramTabFrames()
{
    TabFrames frames;
    // The map tab gets no builder here, so BuildTabs gives it the window's own map panel.
    frames[static_cast<std::size_t>(Tab::Parametry)] = &BuildParameterTab;
    frames[static_cast<std::size_t>(Tab::AutoKalibracja)] = &BuildCalibrationTab;
    frames[static_cast<std::size_t>(Tab::Bledy)] = &zefo::BuildFrameBledy;
    frames[static_cast<std::size_t>(Tab::Rejestrator)] = &zefo::BuildFrameRejestrator;
    return frames;
}

TFormMain::TFormMain(QWidget* owner, const TabFrames& frames, EFrames build)
    : QMainWindow(owner), OpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    zefo::views::SetUpFrame(*this, "FormMain", LangTranslator, QMVirtualZefoSource1);

    setMinimumSize(kDesignWidth, kDesignHeight);
    const QScreen* screen = this->screen();
    // With no screen yet, 96 dpi keeps the design size.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // The first size is scaled to the screen: 800 by 590 design pixels become 1000 by 738 at 120
    // dpi.
    resize(Scaled(kDesignWidth, dpi), Scaled(kDesignHeight, dpi));

    BuildMenus();
    zefo::StartupStamp("menus");
    auto* panel11 = Panel("Panel11", this);
    auto* row = EdgeToEdge<QHBoxLayout>(panel11);
    row->setSpacing(0);
    row->addWidget(BuildCentre(), 1);
    row->addWidget(BuildRightColumn());
    setCentralWidget(panel11);
    // Tabs are built after BuildCentre, which makes Panel5 and PageControl1, and after BuildMenus,
    // which fills tabMenuItems_, since BuildTabs indexes both.
    BuildTabs(frames);

    // Until this point the change gate refuses every page change.
    tabChangeAllowed_ = true;
    // Otherwise the temporary tab pages, the oscilloscope and the map frames wait for a later
    // BuildOutOfSightFrames call.
    if (build == EFrames::All)
        BuildOutOfSightFrames();
    CreateLogicObjects();
    setWindowTitle(zefo::ApplicationServices::GetFileDescription() + QStringLiteral("  ") +
                   zefo::ApplicationServices::GetFileVersion());
}

TFormMain::~TFormMain()
{
    // Qt takes the pages down after this part of the window is gone; their
    // removal must not reach its handlers.
    PageControl1->SetChangeGate({});
    disconnect(PageControl1, nullptr, this, nullptr);
    // The RPM table lets go of the map chart's correction map while the chart still holds it.
    for (QPointer<QWidget>& frame : correctionFrames_)
        delete frame.data();
}

void TFormMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Menus and items start with empty text; TranslateCaptions fills it in when a controller
    // attaches.
    const auto menu = [bar](const char* name) {
        QMenu* made = bar->addMenu(QString());
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    const auto item = [](QMenu* parent, const char* name) {
        QAction* made = parent->addAction(QString());
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };

    MainMenuPort = menu("MainMenuPort");
    MainMenuAutoWyszukiwanie = item(MainMenuPort, "MainMenuAutoWyszukiwanie");
    MainMenuPort->addSeparator();
    MainMenuPolacz = item(MainMenuPort, "MainMenuPolacz");
    MainMenuRozlacz = item(MainMenuPort, "MainMenuRozlacz");
    MainMenuSciezkaPortu = item(MainMenuPort, "MainMenuSciezkaPortu");

    MainMenuOkno = menu("MainMenuOkno");
    for (const TabPage& page : Pages()) {
        QAction* const action = item(MainMenuOkno, page.menuName);
        // Each Window menu item selects its tab through SelectPage, so the change gate applies to
        // it as it does to a click.
        connect(action, &QAction::triggered, this,
                [this, tab = page.tab] { SelectPage(PageControl1, Tab(tab)); });
        // Items are added in Pages() order, so tabMenuItems_ shares its indices with tabs_.
        tabMenuItems_.push_back(action);
    }

    MainMenuJezyk = menu("MainMenuJezyk");

    MainMenuAktualizacja = menu("MainMenuAktualizacja");
    MainMenuAutopowiadamianie = item(MainMenuAktualizacja, "MainMenuAutopowiadamianie");
    MainMenuAutopowiadamianie->setCheckable(true);
    // Checked by default; LoadSettings replaces this with the saved value.
    MainMenuAutopowiadamianie->setChecked(true);
    connect(MainMenuAutopowiadamianie, &QAction::triggered, this, [this] { MainMenuAutopowiadamianieClick(); });
    MainMenuAktualizacja->addSeparator();
    MainMenuAktualizacjaZefo = item(MainMenuAktualizacja, "MainMenuAktualizacjaZefo");
    connect(MainMenuAktualizacjaZefo, &QAction::triggered, this, [this] { MainMenuAktualizacjaZefoClick(); });

    // Entries of the bar itself: a click acts at once.
    MainMenuOpcje = bar->addAction(QString());
    MainMenuOpcje->setObjectName(QStringLiteral("MainMenuOpcje"));
    connect(MainMenuOpcje, &QAction::triggered, this, [this] { MainMenuOpcjeClick(); });
    MainMenuDokumentacja = bar->addAction(QString());
    MainMenuDokumentacja->setObjectName(QStringLiteral("MainMenuDokumentacja"));
    connect(MainMenuDokumentacja, &QAction::triggered, this, [this] { MainMenuDokumentacjaClick(); });

    MainMenuHelp = menu("MainMenuHelp");
    MainMenuInformacjaosterowniku = item(MainMenuHelp, "MainMenuInformacjaosterowniku");
    connect(MainMenuInformacjaosterowniku, &QAction::triggered, this, [this] { ShowControllerInformation(); });
    MainMenuProgramie = item(MainMenuHelp, "MainMenuProgramie");
    connect(MainMenuProgramie, &QAction::triggered, this, [this] { MainMenuProgramieClick(); });
}

QWidget* TFormMain::BuildCentre()
{
    auto* panel10 = Panel("Panel10", nullptr);
    auto* column = EdgeToEdge<QVBoxLayout>(panel10);
    column->setSpacing(0);

    PageControl1 = new TPageControl(panel10);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setMinimumWidth(625);
    PageControl1->tabBar()->setFont(BoldFont(*PageControl1));
    // All five tabs stay in sight beside the buttons in the corner.
    zefo::indicators::FittedFont::Fit(*PageControl1->tabBar(), kSmallestCaptionPointSize);
    PageControl1->tabBar()->setMinimumHeight(30);
    // Whatever the user changes the page with asks first, and every change
    // takes the oscilloscope along.
    PageControl1->SetChangeGate([this] {
        bool allowChange = true;
        PageControl1Changing(allowChange);
        return allowChange;
    });
    // Every change of the current page, whatever causes it, moves the oscilloscope through
    // PageControl1Change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    auto* corner = new QWidget(PageControl1);
    auto* buttons = EdgeToEdge<QHBoxLayout>(corner);
    ButtonAutoAdaptacja = new TQMZefoBitBtn(corner);
    ButtonAutoAdaptacja->setObjectName(QStringLiteral("ButtonAutoAdaptacja"));
    ButtonAutoAdaptacja->SetLangTranslator(LangTranslator);
    ButtonAutoAdaptacja->SetVirtualZefoSource(QMVirtualZefoSource1);
    // A click opens the adaptation window through the handler connected below instead of sending a
    // command to the controller.
    ButtonAutoAdaptacja->SetSendCommandOnClick(false);
    ButtonAutoAdaptacja->SetCaptionTranslate(QStringLiteral("1800"));
    ButtonAutoAdaptacja->setFixedSize(121, 30);
    ButtonAutoAdaptacja->setFont(BoldFont(*ButtonAutoAdaptacja));
    // The button's size is fixed; a caption wider than it gets a smaller font.
    zefo::indicators::FittedFont::Fit(*ButtonAutoAdaptacja, kSmallestCaptionPointSize);
    SetCaptionColour(*ButtonAutoAdaptacja, kAdaptationOff);
    // Hidden until an attached controller reports an adaptation parameter.
    ButtonAutoAdaptacja->setVisible(false);
    auto* info = new QToolButton(corner);
    info->setObjectName(QStringLiteral("ButtonInfo"));
    info->setText(QStringLiteral("i"));
    info->setFixedSize(30, 30);
    // NoFocus leaves keyboard focus where it was when the info button is clicked.
    info->setFocusPolicy(Qt::NoFocus);
    ButtonInfo = info;
    connect(info, &QToolButton::clicked, this, [this] { ShowControllerInformation(); });
    connect(ButtonAutoAdaptacja, &QPushButton::clicked, this, [this] { ShowAutoAdaptation(); });
    buttons->addWidget(ButtonAutoAdaptacja);
    buttons->addWidget(ButtonInfo);
    PageControl1->setCornerWidget(corner, Qt::TopRightCorner);

    column->addWidget(PageControl1, 1);
    column->addWidget(BuildStatusBar());
    // The map panel is made here but joins the tab control only in BuildTabs.
    Panel5 = BuildMapPanel();
    return panel10;
}

QWidget* TFormMain::BuildRightColumn()
{
    PanelPrawy = Panel("PanelPrawy", nullptr);
    PanelPrawy->setFixedWidth(kRightColumnWidth);
    auto* column = EdgeToEdge<QVBoxLayout>(PanelPrawy);
    column->setSpacing(0);
    PanelWskazniki = Panel("PanelWskazniki", PanelPrawy);
    column->addWidget(PanelWskazniki, 1);
    PlaceFrame(PanelWskazniki, zefo::BuildFrameWskazniki);

    PanelStanuPracy = Panel("PanelStanuPracy", PanelPrawy);
    PanelStanuPracy->setFixedHeight(kWorkingStateHeight);
    auto* workingState = EdgeToEdge<QVBoxLayout>(PanelStanuPracy);
    workingState->setSpacing(0);
    PanelCentralka = Panel("PanelCentralka", PanelStanuPracy);
    PanelStatus4 = Panel("PanelStatus4", PanelStanuPracy);
    PanelStatus4->setFixedHeight(kStatusBarHeight);
    workingState->addWidget(PanelCentralka, 1);
    workingState->addWidget(PanelStatus4);
    PlaceFrame(PanelCentralka, zefo::BuildFrameCentralka);
    PlaceFrame(PanelStatus4, zefo::BuildFrameStanSamochoduPanel);
    column->addWidget(PanelStanuPracy);
    return PanelPrawy;
}

QWidget* TFormMain::BuildStatusBar()
{
    auto* panel12 = Panel("Panel12", nullptr);
    panel12->setFixedHeight(kStatusBarHeight);
    auto* row = EdgeToEdge<QHBoxLayout>(panel12);
    row->setSpacing(1);

    PanelStatus1 = new TQMZefoPanel(panel12);
    PanelStatus1->setObjectName(QStringLiteral("PanelStatus1"));
    PanelStatus1->setFixedWidth(140);
    PanelStatus1->setCursor(Qt::PointingHandCursor);
    const auto statusLabel = [panel12](const char* name) {
        auto* label = new QLabel(panel12);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    };
    PanelStatus2 = statusLabel("PanelStatus2");
    PanelStatus2->setFixedWidth(350);
    PanelStatus3 = statusLabel("PanelStatus3");
    PanelStatus3->setMinimumWidth(130);
    row->addWidget(PanelStatus1);
    row->addWidget(PanelStatus2);
    // PanelStatus3 takes whatever width the two fixed panels leave, but no less than 130 pixels.
    row->addWidget(PanelStatus3, 1);
    return panel12;
}

QWidget* TFormMain::BuildMapPanel()
{
    // Kept as a hidden child until the map tab takes it, so the splitter
    // position has a panel to be measured against.
    auto* panel5 = Panel("Panel5", this);
    panel5->setVisible(false);
    auto* column = EdgeToEdge<QVBoxLayout>(panel5);
    SplitterMapyIOsc = new QSplitter(Qt::Vertical, panel5);
    SplitterMapyIOsc->setObjectName(QStringLiteral("SplitterMapyIOsc"));
    SplitterMapyIOsc->setHandleWidth(4);
    // Neither pane can be dragged down to nothing.
    SplitterMapyIOsc->setChildrenCollapsible(false);

    TabControlMapy = Panel("TabControlMapy", SplitterMapyIOsc);
    TabControlMapy->setMinimumHeight(kMapTabsMinimumHeight);
    auto* tabRow = EdgeToEdge<QHBoxLayout>(TabControlMapy);
    Panel6 = Panel("Panel6", TabControlMapy);
    TabBarMapy = new SideTabBar(TabControlMapy);
    TabBarMapy->setObjectName(QStringLiteral("TabBarMapy"));
    TabBarMapy->setFont(BoldFont(*TabBarMapy));
    tabRow->addWidget(Panel6, 1);
    // The whole height of the panel: the bar lays its tabs in as many
    // columns as that needs.
    tabRow->addWidget(TabBarMapy);
    EdgeToEdge<QVBoxLayout>(Panel6);
    // Every edit on the map chart runs one application tick at once.
    TGuiWykresMap::ApplicationProcess = [] {
        if (KontrolerAplikacji)
            KontrolerAplikacji->Process();
    };
    connect(TabBarMapy, &SideTabBar::currentChanged, this, [this](int) { TabControlMapyChange(); });

    Panel9 = Panel("Panel9", SplitterMapyIOsc);
    // The splitter keeps 100 pixels below the sub-tabs, its own handle included.
    Panel9->setMinimumHeight(kOscilloscopeMinimumHeight - SplitterMapyIOsc->handleWidth());
    SplitterMapyIOsc->addWidget(TabControlMapy);
    SplitterMapyIOsc->addWidget(Panel9);
    // The sub-tabs keep the height the fitter or the settings gave them; the
    // oscilloscope takes what the window gains or loses.
    SplitterMapyIOsc->setStretchFactor(0, 0);
    SplitterMapyIOsc->setStretchFactor(1, 1);
    column->addWidget(SplitterMapyIOsc);
    return panel5;
}

void TFormMain::PlaceMapFrames()
{
    // The chart goes into Panel6 first and the correction frames after it; ShowInMapPanel keeps
    // one of them visible at a time.
    frameWykresMap_ = PlaceFrameIn(Panel6->layout(), zefo::BuildFrameWykresMap);
    PlaceCorrectionFrames();
    if (GuiWykresMap)
        GuiWykresMap->OnStateViewShown.AddNotifyEvent(this, &TFormMain::ShowMapTab);
}

void TFormMain::BuildTabs(const TabFrames& frames)
{
    // Every slot starts null, and a tab that gets no page keeps its null slot.
    tabs_.assign(Pages().size(), nullptr);
    const zefo::FrameHost host{*QMVirtualZefoSource1};
    for (std::size_t i = 0; i < Pages().size(); ++i) {
        zefo::BuiltFrame built;
        // There are three cases. The map tab without a builder takes Panel5; any other tab with a
        // builder, except the parameters tab, gets an empty page now and is queued in lateTabs_;
        // the parameters tab is built at once. A tab with no builder gets no page, and its menu
        // item is hidden.
        if (Pages()[i].tab == Tab::Mapa && !frames[i]) {
            // The window builds the map tab's panel itself.
            Panel5->setVisible(true);
            // The unique_ptr owns Panel5 only until release hands it to the tab control below.
            built.page.reset(Panel5);
        } else if (frames[i] && Pages()[i].tab != Tab::Parametry) {
            // A stand-in page keeps the tab's place and caption until its frame is built.
            built.page = std::make_unique<QWidget>();
            lateTabs_.emplace_back(i, frames[i]);
        } else if (frames[i]) {
            built = frames[i](host);
        }
        tabMenuItems_[i]->setVisible(built.page != nullptr);
        if (!built.page)
            continue;
        built.page->setObjectName(QString::fromLatin1(Pages()[i].tabName));
        // Only frames that brought registrations get a startup stamp.
        if (!built.registrations.empty())
            zefo::StartupStamp(Pages()[i].tabName);
        tabs_[i] = built.page.get();
        // The tab is added without a caption; TranslateCaptions sets it when a controller
        // attaches.
        PageControl1->addTab(built.page.release(), QString());
        KeepBuilt(built);
    }
}

void TFormMain::PlaceLateTab(std::size_t index, const zefo::FrameBuilder& builder)
{
    zefo::BuiltFrame built = builder(zefo::FrameHost{*QMVirtualZefoSource1});
    // The empty page is owned here and deleted when this function returns, after its tab has been
    // removed.
    const std::unique_ptr<QWidget> standIn(tabs_[index].data());
    const int at = PageControl1->indexOf(standIn.get());
    // Whatever caption the empty page has by now carries over to the real page.
    const QString caption = PageControl1->tabText(at);
    tabs_[index] = built.page.get();
    // A builder that returns no page leaves the tab removed and its menu item hidden.
    tabMenuItems_[index]->setVisible(built.page != nullptr);
    {
        // The shown tab stays where it is.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->removeTab(at);
        if (built.page) {
            built.page->setObjectName(QString::fromLatin1(Pages()[index].tabName));
            PageControl1->insertTab(at, built.page.release(), caption);
        }
    }
    zefo::StartupStamp(Pages()[index].tabName);
    KeepBuilt(built);
}

void TFormMain::BuildOutOfSightFrames()
{
    // Runs only once; later calls return at once.
    if (outOfSightBuilt_)
        return;
    outOfSightBuilt_ = true;
    BuildOscilloscope();
    zefo::StartupStamp("oscilloscope");
    PlaceMapFrames();
    // Late tabs are placed before the deferred parts run, so any parts those tabs add through
    // KeepBuilt also run in the next loop; each part returns registrations to keep.
    for (const auto& [index, builder] : std::exchange(lateTabs_, {}))
        PlaceLateTab(index, builder);
    for (const auto& part : std::exchange(outOfSightParts_, {}))
        KeepRegistrations(part());
    // The connections need both of their ends built, so they come after every frame has been
    // placed.
    ConnectIndicatorsToOscilloscope();
    ConnectLoggerToOscilloscope();
    ConnectErrorPage();
    // The oscilloscope's services bind to the global application controller, so without one the
    // oscilloscope gets none.
    if (FrameOscyloskop && KontrolerAplikacji)
        FrameOscyloskop->Gui().SetServices(OscilloscopeServices(*KontrolerAplikacji, *this));
}

void TFormMain::BuildOutOfSightFrames(zefo::BrandViews& views)
{
    // Only the registrations this build adds are passed on: with 4 kept before and 9 after,
    // entries 4 to 8 are registered.
    const std::size_t registered = frameRegistrations_.size();
    BuildOutOfSightFrames();
    for (std::size_t i = registered; i < frameRegistrations_.size(); ++i)
        views.Register(frameRegistrations_[i].first, frameRegistrations_[i].second);
}

void TFormMain::OutOfSightFramesCaughtUp()
{
    // Initializes the source again now that the late frames exist, then refreshes the map panel
    // for the current sub-tab.
    QMVirtualZefoSource1->Initialize();
    TabControlMapyChange();
}

QWidget* TFormMain::PlaceFrame(QWidget* panel, const zefo::FrameBuilder& builder)
{
    // Each panel gets a new edge-to-edge column for its frame.
    return PlaceFrameIn(EdgeToEdge<QVBoxLayout>(panel), builder);
}

QWidget* TFormMain::PlaceFrameIn(QLayout* layout, const zefo::FrameBuilder& builder)
{
    zefo::BuiltFrame built = builder(zefo::FrameHost{*QMVirtualZefoSource1});
    // A builder may give no page; then nothing is placed or kept.
    if (!built.page)
        return nullptr;
    QWidget* const frame = built.page.release();
    zefo::StartupStamp(frame->metaObject()->className());
    layout->addWidget(frame);
    KeepBuilt(built);
    return frame;
}

void TFormMain::KeepBuilt(zefo::BuiltFrame& built)
{
    // Deferred parts wait for BuildOutOfSightFrames; registrations are kept at once.
    if (built.outOfSight)
        outOfSightParts_.push_back(std::move(built.outOfSight));
    KeepRegistrations(std::move(built.registrations));
}

void TFormMain::KeepRegistrations(zefo::FrameRegistrations registrations)
{
    for (auto& registration : registrations)
        frameRegistrations_.push_back(std::move(registration));
}

void TFormMain::PlaceCorrectionFrames()
{
    // In sub-tab order, after the map chart: the RPM table edits the chart's correction map.
    const std::array<zefo::FrameBuilder, kCorrectionTabs> builders{
        zefo::BuildFrameKorekcjaOdTemperatury, zefo::BuildFrameKorekcjaOdObrotow, zefo::BuildFrameKorekcjaOdCisnienia};
    for (std::size_t i = 0; i < builders.size(); ++i) {
        QWidget* const frame = PlaceFrameIn(Panel6->layout(), builders[i]);
        // Each frame is hidden at once, and ShowInMapPanel later shows the one the current sub-tab
        // names; a builder that gives no frame leaves a null slot.
        if (frame)
            frame->hide();
        correctionFrames_[i] = frame;
    }
}

QWidget* TFormMain::CorrectionFrame(ETabControlMapyType type) const
{
    // The slot is the type's distance from TemperatureCorrection. A type before it wraps to a huge
    // unsigned value and gets null from the range check.
    const auto index = static_cast<std::size_t>(type) - static_cast<std::size_t>(ETabControlMapyType::TemperatureCorrection);
    return index < correctionFrames_.size() ? correctionFrames_[index].data() : nullptr;
}

void TFormMain::ShowInMapPanel(QWidget* shown)
{
    // Every other frame in the panel is hidden, so only one shows at a time; null hides them all.
    for (const QPointer<QWidget>& frame : correctionFrames_)
        if (frame && frame != shown)
            zefo::HidePart(*frame);
    if (frameWykresMap_ && frameWykresMap_ != shown)
        zefo::HidePart(*frameWykresMap_);
    if (!shown)
        return;
    // A frame that is no longer a child of Panel6 is put back into its layout first.
    if (shown->parentWidget() != Panel6)
        Panel6->layout()->addWidget(shown);
    shown->show();
}

// The indicator column shows and colours the oscilloscope's channels and
// follows its playback; either may be missing from a window under test.
void TFormMain::ConnectIndicatorsToOscilloscope()
{
    if (auto* indicators = findChild<TFrameWskazniki*>())
        indicators->SetOscilloscope({findChild<TFrameOscyloskop*>(), {}});
}

// The logger tab plays its recordings in the oscilloscope; either may be
// missing from a window under test.
void TFormMain::ConnectLoggerToOscilloscope()
{
    auto* logger = findChild<TFrameRejestrator*>();
    auto* oscilloscope = findChild<TFrameOscyloskop*>();
    if (logger && oscilloscope)
        zefo::ConnectLoggerToOscilloscope(*logger, *oscilloscope);
}

// The errors tab is filled red while the error page lists current errors and
// olive while it lists only messages, and is drawn again whenever the page
// rebuilds a list. The page's freeze-frame lines are named and coloured as the
// oscilloscope's channels.
void TFormMain::ConnectErrorPage()
{
    // Only the errors tab gets a fill, and only while the error page's GUI object exists; every
    // other tab keeps its normal look.
    PageControl1->SetTabFill([this](int index) -> std::optional<QColor> {
        if (!GuiFrameBledy || PageControl1->widget(index) != Tab(ETab::Bledy))
            return std::nullopt;
        return GuiFrameBledy->TabColour();
    });
    auto* errors = findChild<TFrameBledy*>();
    if (!errors)
        return;
    errors->Gui().OnListsChanged.Add(PageControl1, &TPageControl::RepaintTabs);
    if (auto* oscilloscope = findChild<TFrameOscyloskop*>())
        zefo::ConnectErrorsToOscilloscope(*errors, *oscilloscope);
}

// The port menu and the two status panels work for the application
// controller, so they exist only beside one.
void TFormMain::CreateLogicObjects()
{
    if (!KontrolerAplikacji)
        return;
    TKontrolerAplikacji& application = *KontrolerAplikacji;
    // The language menu first: the port menu has a thread load the USB
    // library, and a thread started while it loads waits for the loader.
    TKontrolerAplikacjiMarkiOgolny* const brand = BrandController();
    GuiLanguageMenu = std::make_shared<TGuiLanguageMenu>(
        application, brand ? brand->GetProgramFolder() : QCoreApplication::applicationDirPath() + QLatin1Char('/'),
        zefo::ApplicationServices::GetFileVersion());
    GuiLanguageMenu->SetMenuItem(MainMenuJezyk);

    GuiPortMenu = std::make_shared<TGuiPortMenu>(application);
    GuiPortMenu->SetAutoSearchItem(MainMenuAutoWyszukiwanie);
    GuiPortMenu->SetPortParentItem(MainMenuPort);
    GuiPortMenu->SetConnectMenuItem(MainMenuPolacz);
    GuiPortMenu->SetDisconnectMenuItem(MainMenuRozlacz);
    GuiPortMenu->SetDevicePathMenuItem(MainMenuSciezkaPortu, this);

    GuiPanelStatusZefoVer = std::make_shared<TGuiPanelStatusZefoVer>();
    GuiPanelStatusZefoVer->SetPanel(PanelStatus2);
    GuiStatusPolaczenia = std::make_shared<TGuiStatusPolaczenia>(application);
    GuiStatusPolaczenia->SetPanels(PanelStatus1, PanelStatus1);
    SubscribeApplicationEvents(application);

    // Each is reached through its global, which a test may have replaced.
    AddAttachHandler([](const std::shared_ptr<TAVirtualZefo>& zefo) {
        if (GuiPortMenu)
            GuiPortMenu->SetVirtualZefo(zefo);
    });
    AddAttachHandler([](const std::shared_ptr<TAVirtualZefo>& zefo) {
        if (GuiPanelStatusZefoVer)
            GuiPanelStatusZefoVer->SetVirtualZefo(zefo);
    });
    AddAttachHandler([](const std::shared_ptr<TAVirtualZefo>& zefo) {
        if (GuiStatusPolaczenia)
            GuiStatusPolaczenia->SetVirtualZefo(zefo);
    });
}

void TFormMain::RegisterIn(zefo::BrandViews& views)
{
    for (const auto& [which, frame] : frameRegistrations_)
        views.Register(which, frame);
    if (GuiPortMenu)
        views.Register(zefo::EBrandView::GuiPortMenu, GuiPortMenu->AsBrandView());
    // The language menu takes every controller first, so the views after it
    // attach in the language its rules chose.
    if (GuiLanguageMenu) {
        zefo::BrandView language;
        language.setVirtualZefo = [](const std::shared_ptr<TAVirtualZefo>& zefo) {
            if (GuiLanguageMenu)
                GuiLanguageMenu->SetVirtualZefo(zefo);
        };
        views.Register(zefo::EBrandView::LanguageMenu, std::move(language));
    }
    zefo::BrandView view;
    view.widget = this;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.process = [this] { Process(); };
    view.setLanguageFile = [this](const QString& fileName) { SetLanguageFile(fileName); };
    view.loadSettings = [this](zefo::IniFile& ini) { LoadSettings(ini); };
    view.saveSettings = [this](zefo::IniFile& ini) { SaveSettings(ini); };
    views.Register(zefo::EBrandView::FormMain, std::move(view));
}

QWidget* TFormMain::Tab(ETab tab) const
{
    const auto index = static_cast<std::size_t>(tab);
    // Both an index out of range and a page that has already been deleted give null.
    return index < tabs_.size() ? tabs_[index].data() : nullptr;
}

QAction* TFormMain::TabMenuItem(ETab tab) const
{
    const auto index = static_cast<std::size_t>(tab);
    return index < tabMenuItems_.size() ? tabMenuItems_[index] : nullptr;
}

void TFormMain::AddAttachHandler(AttachHandler handler)
{
    attachHandlers_.push_back(std::move(handler));
}

void TFormMain::SetLanguageFile(const QString& fileName)
{
    LangTranslator->SetLanguageFileName(fileName);
}

void TFormMain::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo)
{
    // The shared_ptr is kept here so the controller stays alive while the window uses it; the
    // source and the TZefo_v2 view get raw pointers.
    zefo_ = std::move(zefo);
    QMVirtualZefoSource1->SetVirtualZefo(zefo_.get());
    // Null when the controller is not a TZefo_v2; the update item's caption, the correction
    // sub-tabs and the adaptation colouring then have nothing to use.
    zefoV2_ = dynamic_cast<TZefo_v2*>(zefo_.get());

    PanelStanuPracy->setFixedHeight(kWorkingStateHeight);
    PanelPrawy->setFixedWidth(kRightColumnWidth);
    TranslateCaptions();
    RebuildMapTabs();
    // The adaptation button shows when either adaptation parameter exists; with no controller it
    // is hidden.
    ButtonAutoAdaptacja->setVisible(zefo_ && (zefo_->HasParameter(kAdaptationStateParameter) ||
                                              zefo_->HasParameter(k3DAdaptationParameter)));
    // isVisibleTo(this) reads the button's own visibility, whether or not the window is shown yet.
    if (!ButtonAutoAdaptacja->isVisibleTo(this))
        CloseAutoAdaptation();
    PanelStatus3->setText(QString());
    // The attach handlers run after the captions and map sub-tabs have been refreshed, and
    // Initialize comes last.
    for (const AttachHandler& handler : attachHandlers_)
        handler(zefo_);
    QMVirtualZefoSource1->Initialize();
}

void TFormMain::TranslateCaptions()
{
    for (std::size_t i = 0; i < Pages().size(); ++i) {
        // A tab whose page is gone gets no caption, while every menu item is retitled.
        if (QWidget* const tab = tabs_[i].data())
            PageControl1->setTabText(PageControl1->indexOf(tab), _LANG(QString::fromLatin1(Pages()[i].captionKey)));
        tabMenuItems_[i]->setText(_LANG(QString::fromLatin1(Pages()[i].menuCaptionKey)));
    }
    MainMenuPort->setTitle(_LANG(QStringLiteral("1")));
    MainMenuPolacz->setText(_LANG(QStringLiteral("1_V1")));
    MainMenuRozlacz->setText(_LANG(QStringLiteral("1_V2")));
    MainMenuOkno->setTitle(_LANG(QStringLiteral("2")));
    MainMenuJezyk->setTitle(_LANG(QStringLiteral("3")));
    MainMenuAktualizacja->setTitle(_LANG(QStringLiteral("4")));
    MainMenuAutopowiadamianie->setText(_LANG(QStringLiteral("1034")));
    TKontrolerZefo_v2* const kontroler = zefoV2_ ? zefoV2_->GetKontrolerZefo() : nullptr;
    // The controller update item shows the controller's model name, or nothing when there is no
    // TZefo_v2 controller.
    MainMenuAktualizacjaZefo->setText(kontroler ? kontroler->GetModelName() : QString());
    MainMenuDokumentacja->setText(_LANG(QStringLiteral("5")));
    MainMenuHelp->setTitle(_LANG(QStringLiteral("6")));
    MainMenuInformacjaosterowniku->setText(_LANG(QStringLiteral("6_V1")));
    MainMenuProgramie->setText(_LANG(QStringLiteral("6_V2")));
    MainMenuOpcje->setText(_LANG(QStringLiteral("7")));
}

bool TFormMain::HasMapTab(ETabControlMapyType type) const
{
    const TKontrolerZefo_v2* const kontroler = zefoV2_ ? zefoV2_->GetKontrolerZefo() : nullptr;
    switch (type) {
    // The map and deviation sub-tabs always exist; each correction sub-tab needs a TZefo_v2
    // controller that has that correction.
    case ETabControlMapyType::Map:
    case ETabControlMapyType::Deviation:
        return true;
    case ETabControlMapyType::TemperatureCorrection:
        return kontroler && kontroler->HasTemperatureCorrection();
    case ETabControlMapyType::RpmCorrection:
        return kontroler && kontroler->HasRpmCorrection();
    case ETabControlMapyType::PressureCorrection:
        return kontroler && const_cast<TKontrolerZefo_v2*>(kontroler)->HasPressureCorrection();
    }
    return false;
}

void TFormMain::RebuildMapTabs()
{
    struct MapTab {
        ETabControlMapyType type;
        const char* captionKey;
    };
    static constexpr std::array kMapTabs{
        MapTab{ETabControlMapyType::Map, "410"},
        MapTab{ETabControlMapyType::Deviation, "440"},
        MapTab{ETabControlMapyType::TemperatureCorrection, "470"},
        MapTab{ETabControlMapyType::RpmCorrection, "480"},
        MapTab{ETabControlMapyType::PressureCorrection, "475"},
    };
    // A current index from 2 to 4 is read as a correction type; if the new controller lacks it,
    // the first sub-tab is shown instead.
    int kept = TabBarMapy->currentIndex();
    if (kept >= 2 && kept <= 4 && !HasMapTab(static_cast<ETabControlMapyType>(kept)))
        kept = 0;

    // Signals stay blocked while the bar is refilled, so clearing it and adding tabs do not each
    // run TabControlMapyChange; it is called once at the end.
    const QSignalBlocker quiet(TabBarMapy);
    TabBarMapy->clear();
    mapTabTypes_.clear();
    for (const MapTab& tab : kMapTabs) {
        if (!HasMapTab(tab.type))
            continue;
        TabBarMapy->addTab(_LANG(QString::fromLatin1(tab.captionKey)));
        // Missing corrections shift the later sub-tabs, so mapTabTypes_ maps each bar index to its
        // type: without the temperature correction, index 2 is the RPM correction.
        mapTabTypes_.push_back(tab.type);
    }
    // A kept index past the new count falls back to 0, and the -1 of an empty bar also becomes 0.
    TabBarMapy->setCurrentIndex(kept < TabBarMapy->count() ? std::max(kept, 0) : 0);
    TabControlMapyChange();
}

void TFormMain::TabControlMapyChange()
{
    TabControlMapy->setMinimumHeight(kMapTabsMinimumHeightShown);
    const int index = TabBarMapy->currentIndex();
    // With no sub-tab selected or an index out of range, nothing is shown and nothing is recorded.
    if (index < 0 || static_cast<std::size_t>(index) >= mapTabTypes_.size())
        return;
    switch (mapTabTypes_[static_cast<std::size_t>(index)]) {
    case ETabControlMapyType::Map:
        if (GuiWykresMap)
            GuiWykresMap->ShowMapsView();
        ShowMapChartFrame();
        break;
    case ETabControlMapyType::Deviation:
        // ShowDeviationView reports whether the chart could switch to the deviation view.
        if (GuiWykresMap && GuiWykresMap->ShowDeviationView()) {
            ShowMapChartFrame();
        } else {
            // Without map data there is nothing to compare: the sub-tab left stays.
            const int kept = mapTabLeft_ != index && mapTabLeft_ < TabBarMapy->count() ? mapTabLeft_ : 0;
            {
                const QSignalBlocker quiet(TabBarMapy);
                TabBarMapy->setCurrentIndex(kept);
            }
            // The sub-tab left still shows its view. An attach, though, keeps
            // the deviation sub-tab that was shown, and a controller whose maps
            // have not come yet refuses it: the map sub-tab put in its place is
            // shown as a change to it shows it, and the chart leaves the
            // deviation.
            if (kept != mapTabLeft_)
                TabControlMapyChange();
            return;
        }
        break;
    case ETabControlMapyType::TemperatureCorrection:
    case ETabControlMapyType::RpmCorrection:
    case ETabControlMapyType::PressureCorrection: {
        const ETabControlMapyType type = mapTabTypes_[static_cast<std::size_t>(index)];
        ShowInMapPanel(HasMapTab(type) ? CorrectionFrame(type) : nullptr);
        break;
    }
    }
    // This is recorded only after a sub-tab has really been shown, so a refused deviation never
    // becomes the one to go back to.
    mapTabLeft_ = index;
}

void TFormMain::ShowMapChartFrame()
{
    ShowInMapPanel(frameWykresMap_);
}

void TFormMain::ShowMapTab(void* /*sender*/)
{
    // The gate may refuse the page change, but the map sub-tab is selected anyway.
    SelectPage(PageControl1, Tab(ETab::Mapa));
    const auto map = std::find(mapTabTypes_.cbegin(), mapTabTypes_.cend(), ETabControlMapyType::Map);
    if (map == mapTabTypes_.cend())
        return;
    const QSignalBlocker quiet(TabBarMapy);
    TabBarMapy->setCurrentIndex(static_cast<int>(map - mapTabTypes_.cbegin()));
    TabControlMapyChange();
}

void TFormMain::Process()
{
    QMVirtualZefoSource1->Process();
    // The caption colour follows the adaptation only while the button is shown and the controller
    // is a TZefo_v2.
    if (!ButtonAutoAdaptacja->isVisibleTo(this) || !zefoV2_)
        return;
    TKontrolerZefo_v2* const kontroler = zefoV2_->GetKontrolerZefo();
    // The button is recoloured only when the controller reports a change, not on every tick.
    if (kontroler && kontroler->HasAdaptationStateChanged())
        SetCaptionColour(*ButtonAutoAdaptacja, kontroler->IsAdaptationEnabled() ? kAdaptationOn : kAdaptationOff);
}

void TFormMain::LoadSettings(zefo::IniFile& ini)
{
    // Not shown yet: it is measured as the shown page is, with the splitter
    // laid out by hand since no layout runs on a hidden panel.
    QWidget* const shownPage = PageControl1->currentWidget();
    if (!Panel5->isVisible() && shownPage && shownPage != Panel5) {
        Panel5->resize(shownPage->size());
        SplitterMapyIOsc->setGeometry(Panel5->rect());
    }
    const int panelHeight = Panel5->height();
    // The default is 70% of the panel's height, and any value is capped so the oscilloscope keeps
    // 100 pixels. For a 600-pixel panel the default is 420, a saved 560 becomes 500, and the lower
    // pane gets 600 - 500 - 4 = 96.
    const int height = std::min(ini.ReadInteger(kMainSection, kSplitter2Position, static_cast<int>(std::lround(0.7 * panelHeight))),
                                panelHeight - kOscilloscopeMinimumHeight);
    SplitterMapyIOsc->setSizes({height, std::max(panelHeight - height - SplitterMapyIOsc->handleWidth(), 0)});

    MainMenuAutopowiadamianie->setChecked(ini.ReadBool(kProgramOptionsSection, kAlertAboutNewVersion, true));
    // The loaded choice is applied to the update window at once, as a menu click would apply it.
    MainMenuAutopowiadamianieClick();
}

void TFormMain::SaveSettings(zefo::IniFile& ini) const
{
    // Only the upper pane's height is saved; value(0) gives 0 if the splitter has no panes.
    ini.WriteInteger(kMainSection, kSplitter2Position, SplitterMapyIOsc->sizes().value(0));
    ini.WriteBool(kProgramOptionsSection, kAlertAboutNewVersion, MainMenuAutopowiadamianie->isChecked());
}

void TFormMain::MainMenuAutopowiadamianieClick()
{
    if (TKontrolerAplikacjiMarkiOgolny* brand = BrandController())
        if (auto* update = qobject_cast<TFormAktualizacjaSter*>(brand->Views().Widget(zefo::EBrandView::FormAktualizacjaSter)))
            update->Gui().SetAutoNotification(MainMenuAutopowiadamianie->isChecked());
}

// A controller without an adaptation has nothing for the adaptation window
// to show, and its button is gone: the window does not stay open empty.
void TFormMain::CloseAutoAdaptation()
{
    TKontrolerAplikacjiMarkiOgolny* const brand = BrandController();
    QWidget* const adaptation = brand ? brand->Views().Widget(zefo::EBrandView::FormAutoAdaptacja) : nullptr;
    if (adaptation && adaptation->isVisible())
        adaptation->close();
}

void TFormMain::ShowAutoAdaptation()
{
    if (TKontrolerAplikacjiMarkiOgolny* brand = BrandController())
        if (const zefo::BrandView* adaptation = brand->Views().Find(zefo::EBrandView::FormAutoAdaptacja);
            adaptation && adaptation->run)
            adaptation->run();
}

// Only a controller on an open port has information to show.
void TFormMain::ShowControllerInformation()
{
    if (!zefo_ || !zefo_->IsPortOpen())
        return;
    if (TKontrolerAplikacjiMarkiOgolny* brand = BrandController())
        if (auto* information = qobject_cast<QDialog*>(brand->Views().Widget(zefo::EBrandView::FormInfoOSter)))
            information->exec();
}

void TFormMain::MainMenuAktualizacjaZefoClick()
{
    if (!zefo_ || !zefo_->IsPortOpen()) {
        ShowMessage(kWarning, "801");
        return;
    }
    // With the engine running no update starts; a controller that lacks the parameter is not
    // blocked.
    TAVirtualZefoScalarParam* engineRunning = nullptr;
    if (zefo_->GetScalarParam(kEngineRunningParameter, engineRunning) && engineRunning->GetValue() != 0.0) {
        ShowMessage(kInformation, "1000_1");
        return;
    }
    // The update window, once the program has one.
    if (TKontrolerAplikacjiMarkiOgolny* brand = BrandController())
        if (auto* update = qobject_cast<QDialog*>(brand->Views().Widget(zefo::EBrandView::FormAktualizacjaSter)))
            update->exec();
}

void TFormMain::MainMenuOpcjeClick()
{
    if (TKontrolerAplikacjiMarkiOgolny* brand = BrandController())
        if (QWidget* options = brand->Views().Widget(zefo::EBrandView::FormOpcjeProgramu)) {
            options->show();
            options->raise();
            options->activateWindow();
        }
}

void TFormMain::MainMenuDokumentacjaClick()
{
    TKontrolerAplikacjiMarkiOgolny* const brand = BrandController();
    const QString programFolder =
        brand ? brand->GetProgramFolder() : QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString docs = programFolder + QStringLiteral("Docs");
    // Without the folder the desktop would do nothing visible.
    if (!QFileInfo(docs).isDir()) {
        ShowMessage(kInformation, "5_1");
        return;
    }
    // The folder itself is opened through OpenUrl, which defaults to the desktop's handler.
    OpenUrl(QUrl::fromLocalFile(docs));
}

void TFormMain::MainMenuProgramieClick()
{
    if (FormAboutBox)
        FormAboutBox->exec();
}

bool TFormMain::SelectPage(QTabWidget* pageControl, QWidget* page)
{
    // False for a missing control or page, or for a page that is not in that control.
    if (!pageControl || !page || pageControl->indexOf(page) < 0)
        return false;
    // Only PageControl1 asks its gate first; other tab widgets switch freely.
    if (pageControl == PageControl1 && !PageControl1->MayChangePage())
        return false;
    pageControl->setCurrentWidget(page); // PageControl1Change follows the change
    return true;
}

void TFormMain::PageControl1Changing(bool& allowChange)
{
    // The gate answers with tabChangeAllowed_, which stays false until construction sets it.
    allowChange = tabChangeAllowed_;
}

void TFormMain::PageControl1Change()
{
    QWidget* const host = OscilloscopeHost();
    // A page with no place for the oscilloscope leaves it in the previous host, out of sight along
    // with that page.
    if (!FrameOscyloskop || host == nullptr)
        return;
    // A host without a layout gets one the first time the oscilloscope moves there.
    if (host->layout() == nullptr)
        EdgeToEdge<QVBoxLayout>(host);
    // addWidget reparents the single frame, which takes it out of its previous host.
    host->layout()->addWidget(FrameOscyloskop);
    FrameOscyloskop->show();
}

void TFormMain::SubscribeApplicationEvents(TKontrolerAplikacji& application)
{
    // A new subscription replaces any earlier one, whose destructor removes its handlers while the
    // controller lives.
    applicationEvents_ = std::make_unique<zefo::ApplicationSubscription>(application.Lifetime());
    applicationEvents_->Add(application.OnConnected, this, &TFormMain::CalibrationConnected);
    applicationEvents_->Add(application.OnApplicationClosing, this, &TFormMain::MainWindowClosing);
}

void TFormMain::CalibrationConnected()
{
    if (GuiAutoKalibracja)
        GuiAutoKalibracja->OnConnected();
}

void TFormMain::MainWindowClosing()
{
    // A close refused for the drive leaves the program running, and a running
    // calibration with it: the controller is told to abort it only when the
    // window goes.
    if (FrameOscyloskop && KontrolerAplikacjiMarki && !FrameOscyloskop->Gui().MayDropUnsavedSamples()) {
        // If the user will not drop the unsaved samples, the close is cancelled and the
        // calibration is not told anything.
        KontrolerAplikacjiMarki->CancelNextClose();
        return;
    }
    if (GuiAutoKalibracja)
        GuiAutoKalibracja->OnMainWindowClosing();
}

QWidget* TFormMain::OscilloscopeHost() const
{
    QWidget* const shown = PageControl1 ? PageControl1->currentWidget() : nullptr;
    if (shown == nullptr)
        return nullptr;
    // The map page hosts the oscilloscope in Panel9 below the sub-tabs, the calibration page in
    // its Panel3, and the logger page in the panel the logger frame offers; every other page has
    // no host.
    if (shown == Tab(ETab::Mapa))
        return Panel9;
    if (shown == Tab(ETab::AutoKalibracja))
        return shown->findChild<QWidget*>(QStringLiteral("Panel3"));
    if (shown == Tab(ETab::Rejestrator)) {
        auto* logger = qobject_cast<TFrameRejestrator*>(shown);
        // The logger page may be the frame itself or a widget that contains it.
        if (logger == nullptr)
            logger = shown->findChild<TFrameRejestrator*>();
        return logger != nullptr ? logger->OscilloscopePanel() : nullptr;
    }
    return nullptr;
}

void TFormMain::BuildOscilloscope()
{
    zefo::BuiltFrame built = zefo::BuildFrameOscyloskop(zefo::FrameHost{*QMVirtualZefoSource1});
    // Null if the built page is not a TFrameOscyloskop.
    FrameOscyloskop = qobject_cast<TFrameOscyloskop*>(built.page.get());
    QWidget* const frame = built.page.release();
    // Parented to the window and kept hidden until PageControl1Change moves it into a host.
    frame->setParent(this);
    frame->hide();
    KeepBuilt(built);
}

void TFormMain::FormShow()
{
    // Every show the program makes selects the parameters tab and the first map sub-tab again.
    SelectPage(PageControl1, Tab(ETab::Parametry));
    // Signals are blocked so this sub-tab change does not run TabControlMapyChange.
    const QSignalBlocker quiet(TabBarMapy);
    TabBarMapy->setCurrentIndex(0);
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    CentreOnFirstShow();
    FormShow();
}

void TFormMain::CentreOnFirstShow()
{
    // Only the first show the program makes centres the window; later shows leave it where the
    // user put it.
    if (placed_)
        return;
    placed_ = true;
    // A maximised or minimised window has its place from the window system.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        zefo::CentreOnScreen(*this);
}

/*
 * Drives the main window and the forms and frames it hosts, mostly through a brand made by
 * MakeBrand, which also installs a presenter that records message boxes and answers them from its
 * queue. A window registers its views in brand.Views(). The brand then fans each call out to every
 * registered view: language file, controller definition, process, load and save. The tests set the
 * language first and attach a definition after it, since captions are applied at the attach. Some
 * tests run the whole program against a simulated controller and step it with RunProgramUntil, or
 * with KontrolerAplikacji->Process and event pumping, before checking what the window shows.
 */
#include "AppControllerTestSupport.h"
#include "BrandControllerTestSupport.h"
#include "CzytnikPlikuOscyloskopu.h"
#include "FormAboutBox.h"
#include "EditableMap_v2.h"
#include "FeatureDefinitionTestSupport.h"
#include "FormMain.h"
#include "FormOpcjeProgramu.h"
#include "FrameKorekcjaKrzywej.h"
#include "FrameKorekcjaOdObrotow.h"
#include "GuiKorekcjaOdObrotow.h"
#include "FrameAutoKalibracja.h"
#include "FormOscyloskopSearch.h"
#include "FrameOscyloskop.h"
#include "OscilloscopeChart.h"
#include "FrameRejestrator.h"
#include "FrameTabParametry.h"
#include "FrameWykresMap.h"
#include "Gen2Controller.h"
#include "GuiAutoKalibracja.h"
#include "GuiOscyloskop.h"
#include "GuiLanguageMenu.h"
#include "GuiPanelStatusZefoVer.h"
#include "GuiPortMenu.h"
#include "GuiStatusPolaczenia.h"
#include "GuiWykresMap.h"
#include "ProgramName.h"
#include "IniFile.h"
#include "InputEvents.h"
#include "MainWindowTestSupport.h"
#include "KontrolerAplikacji.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v11.h"
#include "KontrolerZefo_v2.h"
#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoLangTranslator.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "QMZefoComboBox_2wer.h"
#include "SideTabBar.h"
#include "VZParBladAktualny.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v11.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace {

using testinput::Click;
using brandtest::Brand;
using brandtest::BrandFixture;

using apptest::ProgramWithMainWindow;
using apptest::RunProgramUntil;
using apptest::UniqueBrand;

// The fixture supplies what is used throughout this file: MakeBrand, Lang, WriteLanguage,
// MakeDefinition, TempPath, programFolder and the recording presenter.
class MainWindow : public apptest::MainWindowFixture {};

// A window's title as a window system shows it: Qt's X11 and Wayland
// platforms add the display name the program gave the application, after an
// em dash, unless the title ends with it already.
QString TitleAsShown(const QWidget& window)
{
    // A display name the program never gave follows the application name.
    const QString name = QCoreApplication::applicationName();
    // Qt's applicationDisplayName falls back to applicationName when none was set. A display name
    // that follows a temporary rename was therefore never given, and the real name is put back at
    // once.
    QCoreApplication::setApplicationName(name + QStringLiteral(" and more"));
    const bool displayNameGiven = QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name);
    const QString displayName = QGuiApplication::applicationDisplayName();
    // Example: a title "X 1.0" with a display name "Y" given is shown as "X 1.0 — Y". With no name
    // given, or with a title that already ends in "Y", the title is returned as it is.
    if (!displayNameGiven || window.windowTitle().endsWith(displayName))
        return window.windowTitle();
    return window.windowTitle() + QString::fromUtf8(" \u2014 ") + displayName;
}

// The names a test gives the application, for the tests after it.
class KeptProgramName {
public:
    // Puts back both names captured at construction, so a test that calls NameTheProgram leaves
    // the next test the names it found.
    ~KeptProgramName()
    {
        QCoreApplication::setApplicationName(name_);
        QCoreApplication::setApplicationVersion(version_);
    }

private:
    // Read when the object is made, which is before the test renames anything.
    const QString name_ = QCoreApplication::applicationName();
    const QString version_ = QCoreApplication::applicationVersion();
};

// Menu-bar entries in bar order: a submenu's object name, or the action's own for an entry with no
// menu, such as the options entry.
QStringList MenuNames(QMainWindow& window)
{
    QStringList names;
    for (QAction* action : window.menuBar()->actions())
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    return names;
}

TEST_F(MainWindow, ShowsTheParameterTabAndTheMainMenusCaptionedOnEveryAttach)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    // The bar order is fixed at seven entries. MainMenuOpcje appears by its action name because it
    // has no submenu.
    EXPECT_EQ(MenuNames(window), (QStringList{"MainMenuPort", "MainMenuOkno", "MainMenuJezyk", "MainMenuAktualizacja",
                                              "MainMenuOpcje", "MainMenuDokumentacja", "MainMenuHelp"}));
    // Five pages in a fixed order. The map page is Panel5 itself, not a wrapper around it.
    ASSERT_EQ(window.PageControl1->count(), 5);
    EXPECT_EQ(window.PageControl1->widget(0), window.Tab(TFormMain::ETab::Parametry));
    EXPECT_EQ(window.PageControl1->widget(0)->objectName(), "TabParametry");
    EXPECT_EQ(window.PageControl1->widget(1)->objectName(), "TabAutoKalibracja");
    EXPECT_EQ(window.PageControl1->widget(2)->objectName(), "TabBledy");
    EXPECT_EQ(window.PageControl1->widget(3), window.Panel5);
    EXPECT_EQ(window.PageControl1->widget(3)->objectName(), "TabMapa");
    EXPECT_EQ(window.PageControl1->widget(4)->objectName(), "TabRejestrator");
    for (const auto tab : {TFormMain::ETab::Parametry, TFormMain::ETab::AutoKalibracja, TFormMain::ETab::Bledy,
                           TFormMain::ETab::Mapa, TFormMain::ETab::Rejestrator})
        EXPECT_TRUE(window.TabMenuItem(tab)->isVisible());
    EXPECT_TRUE(window.MainMenuAutopowiadamianie->isChecked());
    EXPECT_GE(window.width(), 800);
    EXPECT_GE(window.height(), 590);
    // Before any language or definition, the title is the file description, two spaces, then the
    // file version.
    EXPECT_EQ(window.windowTitle(), zefo::ApplicationServices::GetFileDescription() + "  " +
                                        zefo::ApplicationServices::GetFileVersion());

    brand.SetLanguageFile(Lang("Polish.lng"));
    const auto definition = MakeDefinition();
    brand.SetVirtualZefo(definition);
    // The fixture wrote this key's last letter as a Windows-1250 byte, so the expected ł shows the
    // file was decoded in its code page.
    EXPECT_EQ(window.MainMenuPort->title(), "Tak\u0142"); // "1" in the Polish file
    EXPECT_EQ(window.PageControl1->tabText(0), "Parametry");
    const auto* parameters = window.findChild<TFrameTabParametry*>();
    ASSERT_NE(parameters, nullptr);
    // The written file holds no key 11. The frame's caption is compared with whatever _LANG
    // returns for it, which checks only that both use the same lookup.
    EXPECT_EQ(parameters->PageControl1->tabText(0), _LANG("11"));
    EXPECT_EQ(window.MainMenuProgramie->text(), _LANG("6_V2"));
    // The update entry takes the attached controller's model name, so it changes with each attach.
    EXPECT_EQ(window.MainMenuAktualizacjaZefo->text(), definition->GetKontrolerZefo()->GetModelName());
    // The map sub-tabs always start with Map, then Deviation. Later entries depend on the
    // controller's corrections, as shown further below.
    EXPECT_EQ(window.GetMapTabTypes().front(), TFormMain::ETabControlMapyType::Map);
    EXPECT_EQ(window.GetMapTabTypes().at(1), TFormMain::ETabControlMapyType::Deviation);
    // The placeholder is the newest generation; its hardware type offers the
    // 3D adaptation, so the adaptation button shows.
    EXPECT_TRUE(window.ButtonAutoAdaptacja->isVisibleTo(&window));
}

// The program's name, once, then its version, in every language.
TEST_F(MainWindow, TheTitleAsShownNamesTheProgramOnceBeforeItsVersion)
{
    const KeptProgramName kept;
    zefo::NameTheProgram();
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    const QString version = zefo::ApplicationServices::GetFileVersion();
    ASSERT_FALSE(version.isEmpty());
    // The name NameTheProgram sets, two spaces, then the version. TitleAsShown appends the display
    // name only when the title does not end with it, so any repetition of the name would show
    // here.
    const std::string expected = "Quorvantel Nolar  " + version.toStdString();
    EXPECT_EQ(TitleAsShown(window).toStdString(), expected);
    // Each language switch must leave the title exactly as it was, including Russian, whose file
    // is written in another code page.
    for (const char* language : {"Polish.lng", "Russian.lng", "English.lng"}) {
        brand.SetLanguageFile(Lang(language));
        EXPECT_EQ(TitleAsShown(window).toStdString(), expected) << language;
    }
}

// Made for its first sight, the window builds the first tab and the right-hand
// column; the other tabs keep their places and captions with stand-in pages
// until their frames are built into those places, the shown tab unchanged.
TEST_F(MainWindow, OutOfSightFramesTakeTheirTabsPlacesWhenBuilt)
{
    Brand& brand = MakeBrand();
    TFormMain window(nullptr, TFormMain::ProgramTabFrames(), TFormMain::EFrames::InSightFirst);
    window.RegisterIn(brand.Views());
    brand.SetLanguageFile(Lang("Polish.lng"));
    const auto definition = MakeDefinition();
    brand.SetVirtualZefo(definition);
    ASSERT_EQ(window.PageControl1->count(), 5);
    EXPECT_NE(window.findChild<TFrameTabParametry*>(), nullptr);
    // Before the late build there is no map chart and no logger frame, the oscilloscope pointer is
    // empty, and the errors frame is not registered with the brand.
    EXPECT_EQ(window.findChild<TFrameWykresMap*>(), nullptr);
    EXPECT_EQ(window.findChild<TFrameRejestrator*>(), nullptr);
    EXPECT_FALSE(window.FrameOscyloskop);
    EXPECT_EQ(brand.Views().Find(zefo::EBrandView::FrameBledy), nullptr);
    QStringList captions;
    for (int i = 0; i < window.PageControl1->count(); ++i)
        captions << window.PageControl1->tabText(i);
    EXPECT_EQ(captions.front(), "Parametry");

    // The late build is called twice. The second call must add nothing, as the single chart and
    // oscilloscope counts below confirm.
    window.BuildOutOfSightFrames(brand.Views());
    window.BuildOutOfSightFrames(brand.Views());
    QStringList captionsAfter;
    for (int i = 0; i < window.PageControl1->count(); ++i)
        captionsAfter << window.PageControl1->tabText(i);
    EXPECT_EQ(captionsAfter, captions);
    EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    EXPECT_EQ(window.PageControl1->widget(1), window.Tab(TFormMain::ETab::AutoKalibracja));
    EXPECT_EQ(window.PageControl1->widget(1)->objectName(), "TabAutoKalibracja");
    EXPECT_NE(window.Tab(TFormMain::ETab::AutoKalibracja)->findChild<TFrameAutoKalibracja*>(), nullptr);
    EXPECT_EQ(window.PageControl1->widget(2)->objectName(), "TabBledy");
    EXPECT_EQ(window.PageControl1->widget(3), window.Panel5);
    EXPECT_EQ(qobject_cast<TFrameRejestrator*>(window.Tab(TFormMain::ETab::Rejestrator)),
              window.findChild<TFrameRejestrator*>());
    EXPECT_EQ(window.findChildren<TFrameWykresMap*>().size(), 1);
    EXPECT_EQ(window.findChildren<TFrameOscyloskop*>().size(), 1);
    // Every frame built late registers its view with the brand, so later fan-outs reach it.
    for (const auto which : {zefo::EBrandView::FrameBledy, zefo::EBrandView::FrameRejestrator,
                             zefo::EBrandView::FrameWykresMap, zefo::EBrandView::FrameOscyloskop,
                             zefo::EBrandView::FrameAutoKalibracja, zefo::EBrandView::FrameKorekcjaOdObrotow})
        EXPECT_NE(brand.Views().Find(which), nullptr) << static_cast<int>(which);
}

// The parameter tab is built with its first page only; its other pages are
// built with the frames out of sight, after the first paint, and are given
// then what the start gave the frame: the language with its charset, the
// controller, and the brand's mark on the solenoid-valve label.
TEST_F(MainWindow, ParameterPagesBuiltOutOfSightAreGivenWhatTheStartGave)
{
    // The file is rewritten with only three keys: 1 for the menu, 100 for the third parameter
    // page's tab and 120 for the valve label.
    WriteLanguage("Polish.lng", "1=Tak\r\n100=Zaawansowane\r\n120=Odcinaj zawor\r\n");
    Brand& brand = MakeBrand();
    TFormMain window(nullptr, TFormMain::ProgramTabFrames(), TFormMain::EFrames::InSightFirst);
    window.RegisterIn(brand.Views());
    // BuildLateViews later runs these two callbacks in order: the first builds the out-of-sight
    // frames, the second lets them take up the language, definition and mark that were already
    // applied.
    brand.SetLateViews({[&] { window.BuildOutOfSightFrames(brand.Views()); }, [&] { window.OutOfSightFramesCaughtUp(); }});
    brand.Initialize();
    brand.SetLanguageFile(Lang("Polish.lng"));
    const auto definition = MakeDefinition();
    brand.SetVirtualZefo(definition);
    auto* const parameters = window.findChild<TFrameTabParametry*>();
    ASSERT_NE(parameters, nullptr);
    // The valve label lives on a later page, so it does not exist yet. That page's tab caption is
    // already translated.
    EXPECT_EQ(parameters->findChild<QLabel*>(QStringLiteral("LabelWylaczajElektrozawor")), nullptr);
    EXPECT_EQ(parameters->PageControl1->tabText(2), QStringLiteral("Zaawansowane"));

    brand.BuildLateViews();
    const auto* const valve = parameters->findChild<QLabel*>(QStringLiteral("LabelWylaczajElektrozawor"));
    ASSERT_NE(valve, nullptr);
    // The language text for key 120 plus the brand's mark in parentheses.
    EXPECT_EQ(valve->text(), QStringLiteral("Odcinaj zawor (TAP)"));
    // The charset property that the language applied at start also reaches a label built after it.
    EXPECT_EQ(valve->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 238);
    TAVirtualZefoScalarParam* switchTemperature = nullptr;
    // Parameter 105 is bound to SpinEditNaGazTemp. Its value is also checked to be nonzero, so an
    // edit left unbound and reading zero cannot pass.
    ASSERT_TRUE(definition->GetScalarParam(105, switchTemperature));
    const auto* const edit = parameters->findChild<QDoubleSpinBox*>(QStringLiteral("SpinEditNaGazTemp"));
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(edit->value(), switchTemperature->GetValue());
    EXPECT_NE(switchTemperature->GetValue(), 0.0) << "a value no unbound edit shows";

    // The next attach marks the label once, as before.
    brand.SetVirtualZefo(definition);
    // A second attach must not add the mark again, which would give "Odcinaj zawor (TAP) (TAP)".
    EXPECT_EQ(valve->text(), QStringLiteral("Odcinaj zawor (TAP)"));
}

// What a frame saw of the brand's fan-out.
struct FrameCalls {
    // The last language file name the frame was given, empty until the first SetLanguageFile. The
    // counters count calls of each hook.
    QString language;
    int attaches = 0;
    int refreshes = 0;
    int loads = 0;
    int saves = 0;
};

// A later feature's frame as its own files define it: its page, the frame
// and its view logic registered with the brand's fan-out.
zefo::FrameBuilder CalibrationFrame(FrameCalls& calls)
{
    // The builder ignores its host and returns one page with two registrations. The frame view
    // carries the language, attach and process hooks; a separate logic view carries settings load
    // and save. Every hook writes through the captured reference, so calls must outlive the
    // window.
    return [&calls](const zefo::FrameHost&) {
        zefo::BuiltFrame built{std::make_unique<QWidget>(), {}};
        zefo::BrandView frame;
        frame.widget = built.page.get();
        frame.setLanguageFile = [&calls](const QString& fileName) { calls.language = fileName; };
        frame.setVirtualZefo = [&calls](const std::shared_ptr<TAVirtualZefo>&) { ++calls.attaches; };
        frame.process = [&calls] { ++calls.refreshes; };
        zefo::BrandView logic;
        logic.loadSettings = [&calls](zefo::IniFile&) { ++calls.loads; };
        logic.saveSettings = [&calls](zefo::IniFile&) { ++calls.saves; };
        // Registered under the calibration frame's and logic's keys, so the brand's fan-outs reach
        // these hooks in place of the program's calibration frame.
        built.registrations.emplace_back(zefo::EBrandView::FrameAutoKalibracja, std::move(frame));
        built.registrations.emplace_back(zefo::EBrandView::GuiAutoKalibracja, std::move(logic));
        return built;
    };
}

TEST_F(MainWindow, AFrameJoinsThroughOneBuilderLineAndTakesPartInEveryFanOut)
{
    Brand& brand = MakeBrand();
    FrameCalls calls;
    TFormMain::TabFrames frames = TFormMain::ProgramTabFrames();
    // Only the calibration slot is replaced. The other slots keep the program's builders.
    frames[static_cast<std::size_t>(TFormMain::ETab::AutoKalibracja)] = CalibrationFrame(calls);
    TFormMain window(nullptr, frames);
    window.RegisterIn(brand.Views());
    brand.Initialize();

    QWidget* const tab = window.Tab(TFormMain::ETab::AutoKalibracja);
    ASSERT_NE(tab, nullptr);
    // The tab's index comes from its slot in the fixed order, not from anything the builder
    // returns.
    EXPECT_EQ(window.PageControl1->indexOf(tab), 1) << "in the fixed order, after the parameters";
    EXPECT_EQ(tab->objectName(), "TabAutoKalibracja");
    EXPECT_TRUE(window.TabMenuItem(TFormMain::ETab::AutoKalibracja)->isVisible());

    window.show(); // the views read their settings once the window is visible
    brand.LoadSettings();
    brand.SetLanguageFile(Lang("Polish.lng"));
    brand.SetVirtualZefo(MakeDefinition());
    brand.ProcessViews();
    brand.SaveSettings();
    // Each fan-out reached the frame exactly once. ProcessViews arrives as the process hook and
    // counts as a refresh.
    EXPECT_EQ(calls.language, Lang("Polish.lng"));
    EXPECT_EQ(calls.attaches, 1);
    EXPECT_EQ(calls.refreshes, 1);
    EXPECT_EQ(calls.loads, 1);
    EXPECT_EQ(calls.saves, 1);
    // The builder set no caption, so the caption for key 200 comes from the window's handling of
    // that slot.
    EXPECT_EQ(window.PageControl1->tabText(1), _LANG("200"));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Filters the widget's events from construction on; the counter is public so the test can
    // reset it.
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returns false, so every event, paint included, still reaches the tab bar.
        return false;
    }
};

TEST_F(MainWindow, TheErrorsTabIsRedWithCurrentErrorsAndOliveWithMessagesOnly)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    WriteLanguage("Errors.lng", "Par1502_V1=Voltage error\r\nPar1511_V1=Service due\r\n");
    brand.SetLanguageFile(Lang("Errors.lng"));
    const auto definition = MakeDefinition();
    brand.SetVirtualZefo(definition);
    window.show();
    // The tab bar is painted once the window system has put it on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // As a reply would report them: a clear raw bit is a present error.
    const auto report = [&](std::initializer_list<unsigned> present) {
        // Error parameters are looked up over numbers 1500 to 1540. Numbers without a
        // current-error parameter are skipped.
        for (unsigned number = 1500; number <= 1540; ++number) {
            auto* const error = definition->FindParameter<TVZPar_templateBladAktualny>(number);
            // Bit 0 is cleared for listed numbers and set for every other one. For example,
            // report({1511}) leaves 1511 as the only present entry; Process and ProcessViews then
            // carry it to the tab.
            if (error)
                error->SetRawBitValue(0, std::find(present.begin(), present.end(), number) == present.end() ? 1 : 0);
        }
        definition->Process();
        brand.ProcessViews();
    };
    QTabBar* const tabs = window.PageControl1->tabBar();
    PaintCounter paints(tabs);
    const int errorsTab = window.PageControl1->indexOf(window.Tab(TFormMain::ETab::Bledy));
    // Samples a pixel 3 px inside the errors tab's top-left corner from a fresh grab, so the
    // colour actually drawn is read.
    const auto fill = [&] {
        const QRect tab = tabs->tabRect(errorsTab);
        return tabs->grab().toImage().pixelColor(tab.left() + 3, tab.top() + 3);
    };
    report({});
    const QColor plain = fill();
    // With nothing reported the fill must not already be red, or the later red check would prove
    // nothing.
    ASSERT_NE(plain, QColor(255, 0, 0));

    // The bar draws itself again when a list is rebuilt, not only when asked to.
    QCoreApplication::processEvents();
    // The counter is reset after pending paints are handled, so only paints caused by the report
    // are counted.
    paints.count = 0;
    report({1511});
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0) << "the tab bar is not repainted after a rebuild";
    // 1511 counts as a message, not a current error, so the tab turns olive (128, 128, 0).
    EXPECT_EQ(fill(), QColor(128, 128, 0)) << "a message only";
    report({1511, 1502});
    EXPECT_EQ(fill(), QColor(255, 0, 0)) << "a current error wins";
    report({});
    // Clearing every entry must bring back the exact colour sampled before any error.
    EXPECT_EQ(fill(), plain);
}

// A generation-2 definition whose link counts as open once the test says so.
class LinkedDefinition : public TZefo_v2 {
public:
    // Setup(nullptr) builds the parameters without a port. From then on only linkOpen decides
    // IsPortOpen.
    explicit LinkedDefinition(const QString& languageFile) : TZefo_v2(nullptr, languageFile) { Setup(nullptr); }
    bool IsPortOpen() override { return linkOpen; }

    // The engine flag as the next live-data reply would set it.
    void ReceiveEngineRunning(bool running)
    {
        // FindParameter is dereferenced unchecked, so parameter 1301 must exist in a generation-2
        // definition.
        FindParameter<TVirtualZefoHardParameter>(1301)->SetRawBitValue(0, running ? 1 : 0);
        Process();
    }

    bool linkOpen = false;
};

TEST_F(MainWindow, FirmwareUpdateIsRefusedWithoutALinkAndWhileTheEngineRuns)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    QDialog update;
    int updatesShown = 0;
    QObject::connect(&update, &QDialog::finished, [&updatesShown] { ++updatesShown; });
    brand.Views().Register(zefo::EBrandView::FormAktualizacjaSter, brandtest::FormView(&update));
    const auto definition = std::make_shared<LinkedDefinition>(Lang("English.lng"));
    brand.SetVirtualZefo(definition);

    // The first trigger has no link and is refused with 801. The second has a link but a running
    // engine and is refused with 1000_1. Neither runs the dialog.
    window.MainMenuAktualizacjaZefo->trigger();
    definition->ReceiveEngineRunning(true);
    definition->linkOpen = true;
    window.MainMenuAktualizacjaZefo->trigger();
    EXPECT_EQ(presenter->Texts(), (QStringList{_LANG("801"), _LANG("1000_1")}));
    EXPECT_EQ(updatesShown, 0);

    definition->ReceiveEngineRunning(false);
    // The queued accept runs inside the dialog's event loop and closes it, so the trigger returns.
    QTimer::singleShot(0, &update, &QDialog::accept);
    window.MainMenuAktualizacjaZefo->trigger();
    EXPECT_EQ(updatesShown, 1);
    // The allowed path adds no box: still only the two refusals.
    EXPECT_EQ(presenter->boxes.size(), 2u);
}

TEST_F(MainWindow, TheAdaptationWindowClosesWithItsButtonWhenAControllerWithoutAdaptationComes)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    QDialog adaptation;
    // A plain dialog stands in for the adaptation window; the brand finds it through this
    // registration.
    brand.Views().Register(zefo::EBrandView::FormAutoAdaptacja, brandtest::FormView(&adaptation));
    // The placeholder offers the 3D adaptation.
    brand.SetVirtualZefo(MakeDefinition());
    ASSERT_TRUE(window.ButtonAutoAdaptacja->isVisibleTo(&window));
    adaptation.show();
    brand.SetVirtualZefo(MakeDefinition());
    EXPECT_TRUE(adaptation.isVisible()) << "a controller with an adaptation keeps it open";

    // Generation 2 has neither adaptation.
    brand.SetVirtualZefo(std::make_shared<LinkedDefinition>(Lang("English.lng")));
    EXPECT_FALSE(window.ButtonAutoAdaptacja->isVisibleTo(&window));
    // When a controller without adaptation hides the button, the registered adaptation window
    // closes with it.
    EXPECT_FALSE(adaptation.isVisible());
}

// The adaptation button's caption is blue while the controller's adaptation
// is off and green while it is on, following each change it reports.
TEST_F(MainWindow, TheAdaptationButtonsCaptionIsBlueWhileTheAdaptationIsOffAndGreenWhileOn)
{
    // The 3D adaptation's scalar parameter, whose value the caption follows.
    constexpr unsigned kAdaptation3D = 1232;
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    const auto definition = MakeDefinition();
    brand.SetVirtualZefo(definition);
    ASSERT_TRUE(window.ButtonAutoAdaptacja->isVisibleTo(&window));
    const auto caption = [&] { return window.ButtonAutoAdaptacja->palette().color(QPalette::ButtonText); };
    EXPECT_EQ(caption(), blue);

    auto* const adaptation = definition->FindParameter<TVirtualZefoScalarParam>(kAdaptation3D);
    ASSERT_NE(adaptation, nullptr);
    // 1.0 then 0.0: green after switching on, then blue again after switching off. window.Process
    // carries each change to the button.
    for (const auto& [value, colour] : {std::pair{1.0, green}, std::pair{0.0, blue}}) {
        adaptation->SetValue(value);
        window.Process();
        EXPECT_EQ(caption(), colour) << "adaptation " << value;
    }
}

TEST_F(MainWindow, DocumentationOpensTheDocsFolderBesideTheProgram)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    QList<QUrl> opened;
    // OpenUrl is replaced, so nothing is opened outside the test; each requested URL is collected
    // instead.
    window.OpenUrl = [&opened](const QUrl& url) { opened << url; };
    brand.SetVirtualZefo(MakeDefinition());
    EXPECT_EQ(window.MainMenuDokumentacja->text(), _LANG("5"));

    // Without the folder the fitter is told so instead of nothing happening.
    window.MainMenuDokumentacja->trigger();
    // Without a Docs folder the only result is one box with message 5_1.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes.front().text, _LANG("5_1"));

    ASSERT_TRUE(QDir().mkpath(programFolder + "Docs"));
    window.MainMenuDokumentacja->trigger();
    // Once the folder exists, its local-file URL is opened and no further box appears.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(programFolder + "Docs")});
    EXPECT_EQ(presenter->boxes.size(), 1u);
}

TEST_F(MainWindow, TheOptionsEntryOfTheBarShowsTheOptionsDialog)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    // Parented to the window, so it is destroyed with it. The registration is how the options
    // entry finds it.
    auto* options = new TFormOpcjeProgramu(&window);
    brand.Views().Register(zefo::EBrandView::FormOpcjeProgramu, options->AsBrandView());
    brand.SetVirtualZefo(MakeDefinition());
    EXPECT_EQ(window.MainMenuOpcje->text(), _LANG("7"));
    // A plain action with no submenu; triggering it shows the dialog non-modally.
    EXPECT_EQ(window.MainMenuOpcje->menu(), nullptr);
    window.MainMenuOpcje->trigger();
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(options->isModal());
}

TEST_F(MainWindow, ATabChangeIsRefusedWhileTheMenusAreLocked)
{
    MakeBrand();
    TFormMain window;
    auto* spare = new QWidget;
    window.PageControl1->addTab(spare, QStringLiteral("spare"));
    // SelectPage reads the dynamic property tabChangeAllowed. With false it refuses and page 0
    // stays current.
    window.setProperty("tabChangeAllowed", false);
    EXPECT_FALSE(window.SelectPage(window.PageControl1, spare));
    EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    window.setProperty("tabChangeAllowed", true);
    EXPECT_TRUE(window.SelectPage(window.PageControl1, spare));
    EXPECT_EQ(window.PageControl1->currentWidget(), spare);
}

TEST_F(MainWindow, SplitterPositionAndNewVersionAlertSurviveARestart)
{
    MakeBrand();
    const QString iniName = TempPath(QStringLiteral("settings.ini"));
    int panelHeight = 0;
    {
        TFormMain window;
        zefo::IniFile ini(iniName);
        window.LoadSettings(ini); // no keys: 0.7 of the map panel, alert on
        panelHeight = window.Panel5->height();
        ASSERT_GT(panelHeight, 200);
        // With no stored keys, the first pane takes about 0.7 of the map panel's height, to within
        // a pixel.
        EXPECT_NEAR(window.SplitterMapyIOsc->sizes().value(0), 0.7 * panelHeight, 1.0);
        EXPECT_TRUE(window.MainMenuAutopowiadamianie->isChecked());

        // This leaves the oscilloscope pane 146 px, above its 100 px floor, so the split is stored
        // and restored as set.
        window.SplitterMapyIOsc->setSizes({panelHeight - 150, 146});
        window.MainMenuAutopowiadamianie->setChecked(false);
        window.SaveSettings(ini);
    }
    {
        TFormMain window;
        zefo::IniFile ini(iniName);
        window.LoadSettings(ini);
        EXPECT_EQ(window.SplitterMapyIOsc->sizes().value(0), panelHeight - 150);
        EXPECT_FALSE(window.MainMenuAutopowiadamianie->isChecked());

        // A stored height that leaves the oscilloscope under 100 pixels is cut.
        ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("Splitter2Position"), panelHeight + 500);
        window.LoadSettings(ini);
        // Example: a stored first pane of panelHeight + 500 would leave the oscilloscope nothing,
        // so it is cut to panelHeight - 100, which keeps the 100 px left over.
        EXPECT_EQ(window.SplitterMapyIOsc->sizes().value(0), panelHeight - 100);
    }
}

TEST_F(MainWindow, AboutBoxShowsTheProgramVersionAndOpensItsTwoLinks)
{
    MakeBrand();
    TFormAboutBox about;
    EXPECT_FALSE(about.LabelExeVersion->text().isEmpty());
    EXPECT_EQ(about.LabelExeVersion->text(), zefo::ApplicationServices::GetFileVersion());

    QList<QUrl> opened;
    about.OpenUrl = [&opened](const QUrl& url) { opened << url; };
    // The box must be shown and active before the clicks can reach its labels.
    ASSERT_TRUE(testinput::ShowActive(about));
    Click(*about.LabelWWW);
    Click(*about.Label7);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.quorvantel.example")));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("mailto:service@quorvantel.example")));
    // The web address the box reports is the text its label shows.
    EXPECT_EQ(about.GetWebAddress(), about.LabelWWW->text());

    // The caption follows the language at every attach.
    about.SetLanguageFile(Lang("Polish.lng"));
    // The file is rewritten after it was first loaded. The second SetLanguageFile must read the
    // new keys, and the title is checked after the attach that applies captions.
    WriteLanguage("Polish.lng", "900=O programie\r\n901=Wersja\r\n");
    about.SetLanguageFile(Lang("Polish.lng"));
    about.SetVirtualZefo(MakeDefinition());
    EXPECT_EQ(about.windowTitle(), "O programie");
}

// The white panel at the right holds the program's picture, not nothing.
TEST_F(MainWindow, AboutBoxShowsItsPictureInTheWhitePanel)
{
    MakeBrand();
    TFormAboutBox about;
    about.show();
    auto* const panel = about.findChild<QWidget*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    // A pixel with grey value under 200 counts as drawn. More than a twentieth of the panel must
    // be drawn, for example over 1000 pixels of a 200 × 100 grab.
    const QImage picture = panel->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            drawn += qGray(picture.pixel(x, y)) < 200 ? 1 : 0;
    }
    EXPECT_GT(drawn, picture.width() * picture.height() / 20);
}

// The about box opens in the middle of the screen, wherever its owner, the
// main window, stands; a second opening finds it there again.
TEST_F(MainWindow, AboutBoxOpensCentredOnTheScreen)
{
    MakeBrand();
    QWidget owner;
    // The owner sits near the available area's top-left, so a box centred on the owner would not
    // also be centred on the screen.
    const QRect area = owner.screen()->availableGeometry();
    owner.setGeometry(area.left() + 10, area.top() + 10, 200, 150);
    owner.show();
    TFormAboutBox about(&owner);
    for (int opening = 0; opening < 2; ++opening) {
        QRect shownAt;
        // Queued before exec, so it runs inside the dialog's loop. It records the frame geometry
        // once the box is shown, then closes it.
        QTimer::singleShot(0, &about, [&about, &shownAt] {
            shownAt = about.frameGeometry();
            about.reject();
        });
        about.exec();
        ASSERT_FALSE(shownAt.isEmpty()) << opening;
        ASSERT_TRUE(area.contains(shownAt)) << "the box fits the screen";
        // Left and right margins equal, top and bottom too, to a pixel for an odd difference.
        EXPECT_LE(std::abs((shownAt.left() - area.left()) - (area.right() - shownAt.right())), 1) << opening;
        EXPECT_LE(std::abs((shownAt.top() - area.top()) - (area.bottom() - shownAt.bottom())), 1) << opening;
        // The owner is moved between openings, so the second check shows the position does not
        // follow the owner.
        owner.move(owner.pos() + QPoint(30, 20));
    }
}

TEST_F(MainWindow, ConnectedToTheSimulatorByTypedPathShowsTheControllersDataAndIsPhotographed)
{
    // The simulated controller's thread runs before the program starts, so the typed path is
    // answered at once.
    zefo::Gen2Controller controller;
    controller.StartThread();
    UniqueBrand& brand = MakeBrand<UniqueBrand>();

    ProgramWithMainWindow program(brand);
    TFormMain& window = program.Window();
    ASSERT_TRUE(GuiPortMenu);
    ASSERT_EQ(program.Start(), TKontrolerAplikacji::EStart::Started);
    ASSERT_TRUE(window.isVisible());

    GuiPortMenu->ChooseDevicePath(controller.PortName());
    // Runs the program until the application reports running and its definition's port is open.
    ASSERT_TRUE(RunProgramUntil([] {
        const auto zefo = KontrolerAplikacji->GetVirtualZefo();
        return KontrolerAplikacji->GetState() == TKontrolerAplikacji::kRunning && zefo && zefo->IsPortOpen();
    }));
    // Ten process ticks, each followed by 20 ms of events, let live data reach the views before
    // they are checked.
    for (int tick = 0; tick < 10; ++tick) {
        KontrolerAplikacji->Process();
        apptest::Pump(std::chrono::milliseconds(20));
    }

    const auto zefo = KontrolerAplikacji->GetVirtualZefo();
    EXPECT_EQ(window.GetVirtualZefo(), zefo);
    EXPECT_EQ(window.MainMenuAktualizacjaZefo->text(), zefo->GetKontrolerZefo()->GetModelName());
    EXPECT_FALSE(window.PanelStatus2->text().isEmpty());
    // The parameter pages show the connected controller's settings.
    EXPECT_GT(window.findChild<TQMZefoComboBox_2wer*>("ComboBoxLiczbaCylindrow")->count(), 1);

    // Beside the test program in the build folder, never in the sources.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saved beside the test binary; a failed save fails the check without stopping the test.
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/main-window.png")));
}

// The oscilloscope's save dialog, answered with a file of the test's.
class SaveTo : public zefo::OscilloscopeFileDialogs {
public:
    // The open dialog answers nothing. The save dialog always answers the given path.
    explicit SaveTo(QString path) : path_(std::move(path)) {}
    QString ChooseFileToOpen(const QString&, const QString&) override { return {}; }
    QString ChooseFileToSave(const QString&, const QString&) override { return path_; }

private:
    QString path_;
};

std::size_t SamplesInFile(const QString& path)
{
    // 0 when the file cannot be opened or does not hold the V2 oscilloscope structure. Otherwise
    // the size of its PracaNaGazie series serves as the sample count.
    TCzytnikPlikuOscyloskopu reader;
    if (!reader.Open(path))
        return 0;
    const auto* recording = dynamic_cast<const TStrukturaPlikuOscyloskopu_ZefoOscV2_v2*>(reader.GetStructure());
    return recording ? recording->PracaNaGazie.size() : 0;
}

// Closing the program asks before a recorded drive that was never saved goes
// with it, as Play does: No keeps the window open and the whole drive, which
// Rec then saves; Yes closes. With nothing unsaved nothing is asked.
TEST_F(MainWindow, ClosingWithAnUnsavedDriveAsksAndNoKeepsTheWindowAndTheDrive)
{
    WriteLanguage("Russian.lng", "1510_1=Drive not saved\r\n");
    UniqueBrand& brand = MakeBrand<UniqueBrand>();
    // No search of this machine's ports at the start.
    zefo::IniFile(brand.GetSettingsFileName()).WriteBool(QStringLiteral("Port"), QStringLiteral("AutoSearch"), false);
    ProgramWithMainWindow program(brand);
    TFormMain& window = program.Window();
    ASSERT_EQ(program.Start(), TKontrolerAplikacji::EStart::Started);
    ASSERT_TRUE(window.isVisible());
    TGuiOscyloskop& oscilloscope = window.FrameOscyloskop->Gui();
    const QString saved = TempPath(QStringLiteral("drive.osc"));
    // Rec then saves to drive.osc without any dialog.
    oscilloscope.SetFileDialogs(std::make_unique<SaveTo>(saved));
    // Rec is pressed on the oscilloscope under the calibration's tab, whose
    // buttons a click on the chart brings up.
    const auto pressRec = [&window] {
        ASSERT_TRUE(testinput::ShowActive(window));
        ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::AutoKalibracja)));
        TFrameOscyloskop& frame = *window.FrameOscyloskop;
        // Rec is hidden until a click on the chart shows the buttons; the click is skipped if they
        // are already showing.
        if (frame.ButtonRec->isHidden())
            Click(*frame.ChartOscyloskop);
        Click(*frame.ButtonRec);
    };
    const auto record = [&brand](int samples) {
        // Each ProcessOscilloscope call adds one sample to the drive.
        for (int i = 0; i < samples; ++i)
            brand.ProcessOscilloscope();
    };

    presenter->boxes.clear(); // the start's own
    record(25);
    // Answers are used in order. This No refuses the close, and the window stays visible.
    presenter->answers = {zefo::mb::IdNo};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(presenter->Texts(), QStringList{QStringLiteral("Drive not saved")});
    pressRec();
    // Rec after the refused close saves the whole drive: all 25 samples.
    EXPECT_EQ(SamplesInFile(saved), 25u) << "the drive kept is saved whole";

    // Five new samples make the drive unsaved again. The close asks a second time, and Yes lets it
    // through: two boxes in all.
    record(5);
    presenter->answers = {zefo::mb::IdYes};
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(presenter->boxes.size(), 2u);

    // pressRec shows the window again and saves the drive, so the third close asks nothing and the
    // box count stays at two.
    pressRec();
    EXPECT_TRUE(window.close()) << "nothing unsaved";
    EXPECT_EQ(presenter->boxes.size(), 2u);
}

// The controller's request that breaks a calibration off.
constexpr std::uint8_t kCalibrationAbort = 0x05;

// A calibration runs while the drive since the connection is unsaved. A No
// to the drive keeps the program open and the calibration running, in the
// program and in the controller: the controller is told to abort it only by
// the close that goes ahead.
TEST_F(MainWindow, AClosingRefusedForTheUnsavedDriveLeavesTheCalibrationRunning)
{
    // Idle at 800 rpm with the ignition on and the reducer at 60 °C, set before the thread starts
    // so the first replies already carry them.
    zefo::Gen2Controller controller;
    controller.SetRpm(800);
    controller.SetIgnition(true);
    controller.SetReducerTemperature(60.0);
    controller.StartThread();
    const auto aborts = [&controller] {
        const auto requests = controller.Simulator().Requests();
        return std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            // Counts calibration-abort requests whose argument is 0 among everything the simulator
            // received.
            return request.size() > 2 && request[1] == kCalibrationAbort && request[2] == 0x00;
        });
    };
    UniqueBrand& brand = MakeBrand<UniqueBrand>();
    ProgramWithMainWindow program(brand);
    TFormMain& window = program.Window();
    ASSERT_EQ(program.Start(), TKontrolerAplikacji::EStart::Started);
    GuiPortMenu->ChooseDevicePath(controller.PortName());
    ASSERT_TRUE(RunProgramUntil([] {
        const auto zefo = KontrolerAplikacji->GetVirtualZefo();
        auto* const rpm = zefo ? zefo->FindParameter<TVirtualZefoScalarParam>(1030) : nullptr;
        // Waits for a reported speed of at least 500 rpm, so the calibration start finds the
        // engine running.
        return KontrolerAplikacji->GetState() == TKontrolerAplikacji::kRunning && rpm && zefo->IsPortOpen()
               && rpm->GetValue() >= 500.0;
    })) << "connected, the idling engine reported";
    presenter->boxes.clear();
    ASSERT_TRUE(testinput::ShowActive(window));
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::AutoKalibracja)));
    Click(*window.Tab(TFormMain::ETab::AutoKalibracja)->findChild<TFrameAutoKalibracja*>()->ButtonStart);
    // The recorded box texts are joined into the failure message, so a refused start shows its
    // reason.
    ASSERT_TRUE(GuiAutoKalibracja->IsRunning()) << presenter->Texts().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(RunProgramUntil([&controller] { return controller.IsCalibrating(); }));
    // Ten samples make the drive since the connection unsaved, which is what makes the close ask.
    for (int i = 0; i < 10; ++i)
        brand.ProcessOscilloscope();

    presenter->boxes.clear();
    presenter->answers = {zefo::mb::IdNo};
    EXPECT_FALSE(window.close());
    EXPECT_EQ(presenter->boxes.size(), 1u) << "the drive's question";
    EXPECT_TRUE(GuiAutoKalibracja->IsRunning());
    // The refused close sent no abort, and the controller still calibrates.
    EXPECT_EQ(aborts(), 0);
    EXPECT_TRUE(controller.IsCalibrating());

    presenter->answers = {zefo::mb::IdYes};
    EXPECT_TRUE(window.close());
    // The close that goes ahead sends exactly one abort, and the calibration stops.
    EXPECT_EQ(aborts(), 1) << "sent before the window closed";
    EXPECT_FALSE(controller.IsCalibrating());
}

} // namespace

TEST_F(MainWindow, TheOscilloscopeHasNoHostUntilTheLoggerTabIsShownAndStaysThereOnOtherTabs)
{
    // Built with no brand; the oscilloscope is created in the window and waits there hidden.
    TFormMain window;
    ASSERT_NE(window.FrameOscyloskop, nullptr);
    EXPECT_EQ(window.FrameOscyloskop->parentWidget(), &window);
    EXPECT_TRUE(window.FrameOscyloskop->isHidden());

    auto* logger = window.findChild<TFrameRejestrator*>();
    ASSERT_NE(logger, nullptr);
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Rejestrator)));
    // Showing the logger tab moves the oscilloscope into the logger's panel and shows it.
    EXPECT_EQ(window.FrameOscyloskop->parentWidget(), logger->OscilloscopePanel());
    EXPECT_FALSE(window.FrameOscyloskop->isHidden());

    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Parametry)));
    // Leaving for a tab that does not host it keeps it in the logger's panel.
    EXPECT_EQ(window.FrameOscyloskop->parentWidget(), logger->OscilloscopePanel());
}

// Ctrl+Tab and the tab bar's arrow keys change the page as a click does:
// each asks first, and the oscilloscope follows. The wheel over the tabs
// changes none.
TEST_F(MainWindow, EveryWayToAnotherTabAsksFirstAndTakesTheOscilloscopeAlong)
{
    TFormMain window;
    ASSERT_TRUE(testinput::ShowActive(window));
    QTabWidget& pages = *window.PageControl1;
    QTabBar& bar = *pages.tabBar();
    QWidget* const parameters = window.Tab(TFormMain::ETab::Parametry);
    ASSERT_EQ(pages.currentWidget(), parameters);

    // Ctrl+Tab while the fitter works on the page; the arrow once he has
    // tabbed to the tab bar.
    const auto ctrlTab = [&] {
        // Ctrl+Tab is typed with the current page focused, as a fitter working on it would do.
        pages.currentWidget()->setFocus();
        testinput::TypeKeyInWindow(window, Qt::Key_Tab, {}, Qt::ControlModifier);
    };
    const auto arrow = [&] {
        bar.setFocus();
        testinput::TypeKey(bar, Qt::Key_Right);
    };
    // One wheel notch down over the current tab.
    const auto wheel = [&] { testinput::Notch(bar, QPointF(bar.tabRect(bar.currentIndex()).center()), -120); };
    const std::pair<const char*, std::function<void()>> ways[] = {{"Ctrl+Tab", ctrlTab}, {"arrow key", arrow}};

    // With changes locked, both ways leave the parameter page current.
    window.setProperty("tabChangeAllowed", false);
    for (const auto& [way, change] : ways) {
        change();
        EXPECT_EQ(pages.currentWidget(), parameters) << way;
    }
    window.setProperty("tabChangeAllowed", true);
    // Unlocked, the wheel still changes nothing.
    wheel();
    EXPECT_EQ(pages.currentWidget(), parameters) << "wheel";
    for (const auto& [way, change] : ways) {
        change();
        // Each way moves one tab on to calibration, and the oscilloscope follows into Panel3 and
        // is shown.
        EXPECT_EQ(pages.currentWidget(), window.Tab(TFormMain::ETab::AutoKalibracja)) << way;
        ASSERT_NE(window.FrameOscyloskop->parentWidget(), nullptr) << way;
        EXPECT_EQ(window.FrameOscyloskop->parentWidget()->objectName(), QStringLiteral("Panel3")) << way;
        EXPECT_FALSE(window.FrameOscyloskop->isHidden()) << way;
        // The logger tab takes the oscilloscope away from Panel3, and the return to parameters
        // gives each way the same start.
        ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Rejestrator)));
        ASSERT_NE(window.FrameOscyloskop->parentWidget()->objectName(), QStringLiteral("Panel3"));
        ASSERT_TRUE(window.SelectPage(window.PageControl1, parameters));
    }
}

TEST_F(MainWindow, TheCalibrationTabHostsItsPanelOverTheOscilloscopeAndHearsOfEachConnection)
{
    // Made by hand so the window's views attach to this controller.
    KontrolerAplikacji = std::make_unique<TKontrolerAplikacji>(false);
    {
        TFormMain window;
        auto* frame = window.findChild<TFrameAutoKalibracja*>();
        ASSERT_NE(frame, nullptr);
        // While the window exists, the global GuiAutoKalibracja is the calibration frame's own
        // logic. It is cleared when the window goes.
        EXPECT_EQ(GuiAutoKalibracja.get(), &frame->Gui());
        ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::AutoKalibracja)));
        ASSERT_NE(window.FrameOscyloskop->parentWidget(), nullptr);
        EXPECT_EQ(window.FrameOscyloskop->parentWidget()->objectName(), QStringLiteral("Panel3"));
        EXPECT_FALSE(window.FrameOscyloskop->isHidden());

        frame->CheckBoxWszystkieWtrJedn->setChecked(true);
        KontrolerAplikacji->OnConnected.Fire(nullptr);
        // OnConnected clears the option even though it was checked before.
        EXPECT_FALSE(frame->CheckBoxWszystkieWtrJedn->isChecked()) << "a new connection starts with the option off";
    }
    EXPECT_EQ(GuiAutoKalibracja, nullptr);
    // The window's logic objects served this application controller only.
    GuiPortMenu.reset();
    GuiLanguageMenu.reset();
    GuiPanelStatusZefoVer.reset();
    GuiStatusPolaczenia.reset();
    KontrolerAplikacji.reset();
}

namespace {

TEST_F(MainWindow, TheMapTabShowsTheMapChartOverTheOscilloscopeAndTheStateViewBringsItForward)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    brand.SetVirtualZefo(MakeDefinition());
    auto* chart = window.findChild<TFrameWykresMap*>();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(GuiWykresMap, nullptr);

    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Mapa)));
    // On the map tab the oscilloscope sits in Panel9 and the map chart in Panel6, shown.
    EXPECT_EQ(window.FrameOscyloskop->parentWidget(), window.Panel9);
    EXPECT_EQ(chart->parentWidget(), window.Panel6);
    EXPECT_FALSE(chart->isHidden());

    // Without collected maps the deviation view refuses and the map sub-tab stays.
    ASSERT_EQ(window.GetMapTabTypes().at(1), TFormMain::ETabControlMapyType::Deviation);
    // Selecting Deviation without collected maps is refused, and the bar falls back to index 0.
    window.TabBarMapy->setCurrentIndex(1);
    EXPECT_EQ(window.TabBarMapy->currentIndex(), 0);
    EXPECT_FALSE(chart->isHidden());

    // The chart's collection-state view brings the map tab and its map sub-tab forward.
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Parametry)));
    // Fired from the parameter page, the event brings the map tab and its Map sub-tab forward, and
    // the oscilloscope moves with it.
    GuiWykresMap->OnStateViewShown.Fire(nullptr);
    EXPECT_EQ(window.PageControl1->currentWidget(), window.Tab(TFormMain::ETab::Mapa));
    EXPECT_EQ(window.TabBarMapy->currentIndex(), 0);
    EXPECT_EQ(window.FrameOscyloskop->parentWidget(), window.Panel9);
}

} // namespace

namespace {

using CorrectionDefinition = gentest::FeatureDefinition<TZefo_v11, TKontrolerZefo_v11, TKontrolerMarkiZefo_v11>;
using MapTab = TFormMain::ETabControlMapyType;

// The frame the map sub-tab panel shows; null when it shows none.
// The RPM table frame the window built.
zefo::maps::TFrameKorekcjaOdObrotow* RpmTableOf(const TFormMain& window)
{
    // Found by object name and cast. Null when no such child exists or it has another type.
    return dynamic_cast<zefo::maps::TFrameKorekcjaOdObrotow*>(window.findChild<QWidget*>("FrameKorekcjaOdObrotow"));
}

QWidget* ShownInMapPanel(const TFormMain& window)
{
    QWidget* shown = nullptr;
    // Only direct children of Panel6 are looked at. A second unhidden frame fails the test and
    // replaces the first as the result.
    for (QWidget* frame : window.Panel6->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!frame->isHidden()) {
            EXPECT_EQ(shown, nullptr) << "two frames shown";
            shown = frame;
        }
    return shown;
}

TEST_F(MainWindow, TheCorrectionSubTabsFollowTheControllersFeaturesAndShowTheirFrames)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    auto* const temperature = window.findChild<TFrameKorekcjaOdTemperatury*>();
    auto* const rpm = RpmTableOf(window);
    auto* const pressure = window.findChild<TFrameKorekcjaOdCisnienia*>();
    auto* const chart = window.findChild<TFrameWykresMap*>();
    ASSERT_TRUE(temperature && rpm && pressure && chart);

    struct Case {
        std::uint8_t hardwareType;
        std::vector<MapTab> tabs;
    };
    const Case cases[] = {
        {0, {MapTab::Map, MapTab::Deviation}},
        {1, {MapTab::Map, MapTab::Deviation, MapTab::TemperatureCorrection}},
        {2, {MapTab::Map, MapTab::Deviation, MapTab::PressureCorrection}},
        {3, {MapTab::Map, MapTab::Deviation, MapTab::TemperatureCorrection, MapTab::RpmCorrection,
             MapTab::PressureCorrection}},
    };
    for (const Case& c : cases) {
        const auto definition = std::make_shared<CorrectionDefinition>();
        // The hardware type alone picks the correction sub-tabs: 0 gives none, 1 temperature, 2
        // pressure, 3 all three.
        definition->kontroler->type = c.hardwareType;
        brand.SetVirtualZefo(definition);
        EXPECT_EQ(window.GetMapTabTypes(), c.tabs) << "hardware type " << int(c.hardwareType);
    }

    // With every correction each sub-tab shows its own frame alone.
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Mapa)));
    // The sequence returns to index 3 after others, so switching back to a frame is checked as
    // well.
    const std::pair<int, QWidget*> shown[] = {{2, temperature}, {3, rpm}, {4, pressure}, {0, chart}, {3, rpm}};
    for (const auto& [index, frame] : shown) {
        window.TabBarMapy->setCurrentIndex(index);
        EXPECT_EQ(ShownInMapPanel(window), frame) << "sub-tab " << index;
        EXPECT_EQ(frame->parentWidget(), window.Panel6);
    }

    // A controller without the RPM correction leaves that sub-tab for the map.
    const auto temperatureOnly = std::make_shared<CorrectionDefinition>();
    temperatureOnly->kontroler->type = 1;
    brand.SetVirtualZefo(temperatureOnly);
    // Without the RPM sub-tab the bar falls back to index 0, and the map chart alone is shown.
    EXPECT_EQ(window.TabBarMapy->currentIndex(), 0);
    EXPECT_EQ(ShownInMapPanel(window), chart);
}

TEST_F(MainWindow, BothCorrectionCurvesTitleTheirChartsInTheChosenLanguage)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    brand.SetLanguageFile(Lang("Polish.lng"));
    const auto definition = std::make_shared<CorrectionDefinition>();
    definition->kontroler->type = 3;
    brand.SetVirtualZefo(definition);
    const std::pair<TFrameKorekcjaKrzywej*, const char*> frames[] = {
        {window.findChild<TFrameKorekcjaOdTemperatury*>(), "471"}, {window.findChild<TFrameKorekcjaOdCisnienia*>(), "476"}};
    for (const auto& [frame, title] : frames) {
        ASSERT_NE(frame, nullptr);
        // The temperature curve's chart is titled with key 471 and the pressure curve's with 476.
        EXPECT_EQ(frame->Chart1->yAxis->label(), _LANG(title));
    }
}

TEST_F(MainWindow, TheRpmTableEditsTheMapChartsCorrectionMapAndKeepsItsSettingsSection)
{
    Brand& brand = MakeBrand();
    auto window = std::make_unique<TFormMain>();
    window->RegisterIn(brand.Views());
    auto* const rpm = RpmTableOf(*window);
    ASSERT_TRUE(rpm && GuiWykresMap);
    TEditableMap_v2& correction = *GuiWykresMap->GetCorrectionMap();
    ASSERT_NE(correction.GetPoint(1, 1), nullptr);
    correction.GetPoint(1, 1)->SetY(4.0); // grid cell (2, 12)
    // NotifyAll carries the changed point to the table, which shows it rounded to "4".
    correction.NotifyAll();
    EXPECT_EQ(rpm->Gui().CellText(2, 12), "4");

    const zefo::BrandView* const settings = brand.Views().Find(zefo::EBrandView::GuiKorekcjaOdObrotow);
    ASSERT_NE(settings, nullptr);
    zefo::IniFile ini(TempPath(QStringLiteral("rpm.ini")));
    // ReadBool's default here is true, so reading false proves the save wrote the unchecked box
    // under FormRPMCorrection.
    rpm->CheckBoxWyswietlWartosci()->setChecked(false);
    settings->saveSettings(ini);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("FormRPMCorrection"), QStringLiteral("ShowValues"), true));

    // The table lets go of the chart's map when the window goes.
    window.reset();
    // When the window goes, the global chart logic is cleared too.
    EXPECT_EQ(GuiWykresMap, nullptr);
}

} // namespace

namespace {

// The language files shipped with the program, in the folder the build passes as ZEFO_LANG_DIR.
QString ShippedLanguage(const char* name) { return QStringLiteral(ZEFO_LANG_DIR "/") + QLatin1String(name); }

// What the shipped file of a language says for a key.
QString ShippedText(const char* language, const char* key)
{
    TQMZefoLangTranslator translator;
    translator.SetLanguageFileName(ShippedLanguage(language));
    const QString text = translator.Translate(QString::fromLatin1(key));
    // A key the shipped file lacks comes back marked with "-Err in transl.", which fails the
    // check.
    EXPECT_FALSE(text.contains(QStringLiteral("-Err in transl."))) << language << " " << key;
    return text;
}

// A sub-tab lies wholly inside its bar where the bar is in sight: no
// scrolling is needed to reach it.
template <typename Bar>
bool InSight(const Bar& tabs, int index)
{
    const QRect tab = tabs.tabRect(index);
    // The tab's rectangle lies within the bar's bounds, and no part of it is covered.
    return tabs.rect().contains(tab) && QRegion(tab).subtracted(tabs.visibleRegion()).isEmpty();
}

// What a fitter does: a click on the sub-tab.
template <typename Bar>
void ClickTab(Bar& tabs, int index)
{
    // A click at the centre of the tab's rectangle.
    Click(tabs, QPointF(tabs.tabRect(index).center()));
}

TEST_F(MainWindow, EveryMapSubTabIsInSightAndShowsItsFrameInTheDesignSizedWindowInEachLanguage)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    brand.SetLanguageFile(ShippedLanguage("English.lng"));
    const auto definition = std::make_shared<CorrectionDefinition>();
    definition->kontroler->type = 3;
    brand.SetVirtualZefo(definition);
    // 800 × 590 is the least size the first test expects the window to have.
    window.resize(800, 590);
    ASSERT_TRUE(testinput::ShowActive(window));
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::Mapa)));
    QApplication::processEvents();

    auto& tabs = *window.TabBarMapy;
    ASSERT_EQ(tabs.count(), 5);
    // English comes first and again last, so returning to it after other languages is checked too.
    const char* const languages[] = {"English.lng", "Russian.lng", "Polish.lng", "English.lng"};
    for (std::size_t round = 0; round < std::size(languages); ++round) {
        const char* const language = languages[round];
        SCOPED_TRACE(language);
        // The first round checks the window as it was shown, attached beforehand.
        if (round > 0) {
            brand.SetLanguageFile(ShippedLanguage(language));
            brand.SetVirtualZefo(definition);
            QApplication::processEvents();
        }
        // A bar as wide as its size hint needs no scroll buttons.
        EXPECT_GE(tabs.width(), tabs.sizeHint().width());
        const char* const keys[] = {"410", "440", "470", "480", "475"};
        for (int index = 0; index < tabs.count(); ++index)
            EXPECT_EQ(tabs.tabText(index).replace(u'\n', u' '), ShippedText(language, keys[index])) << index;
        // Each sub-tab, in sight as it is, is clicked and shows its frame; every other stays in sight.
        const std::pair<int, const char*> frames[] = {{4, "FrameKorekcjaOdCisnienia"}, {0, "FrameWykresMap"},
                                                      {3, "FrameKorekcjaOdObrotow"}, {2, "FrameKorekcjaOdTemperatury"}};
        for (const auto& [index, name] : frames) {
            for (int other = 0; other < tabs.count(); ++other)
                EXPECT_TRUE(InSight(tabs, other)) << "sub-tab " << other << " out of sight before " << name;
            ClickTab(tabs, index);
            QApplication::processEvents();
            EXPECT_EQ(tabs.currentIndex(), index) << name;
            QWidget* const shown = ShownInMapPanel(window);
            ASSERT_NE(shown, nullptr) << name;
            EXPECT_EQ(shown->objectName(), name);
            EXPECT_FALSE(shown->visibleRegion().isEmpty()) << name;
        }
    }
}

} // namespace

namespace {

TEST_F(MainWindow, EveryLanguageReachesTheAdaptationButtonTheOscilloscopesHintsItsSearchFormAndQtsOwnTexts)
{
    Brand& brand = MakeBrand();
    TFormMain window;
    window.RegisterIn(brand.Views());
    auto* const oscilloscope = window.findChild<TFrameOscyloskop*>();
    ASSERT_NE(oscilloscope, nullptr);
    const std::pair<QPushButton*, const char*> hints[] = {
        {oscilloscope->ButtonPlay, "1510_H"},    {oscilloscope->ButtonStop, "1515_H"},
        {oscilloscope->ButtonRec, "1520_H"},     {oscilloscope->ButtonEject, "1525_H"},
        {oscilloscope->ButtonZmniejsz, "1530_H"}, {oscilloscope->ButtonZwieksz, "1535_H"}};
    // Qt's own "&Yes" button text in the QPlatformTheme context, as Qt's translations give it.
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };

    for (const char* language : {"Polish.lng", "Russian.lng", "English.lng"}) {
        SCOPED_TRACE(language);
        // As the language menu does: the language first, then the controller again.
        brand.SetLanguageFile(ShippedLanguage(language));
        brand.SetVirtualZefo(MakeDefinition());

        EXPECT_EQ(window.ButtonAutoAdaptacja->text(), ShippedText(language, "1800"));
        for (const auto& [button, key] : hints)
            EXPECT_EQ(button->toolTip(), ShippedText(language, key)) << key;
        const TFormOscyloskopSearch& search = oscilloscope->SearchForm();
        EXPECT_EQ(search.RadioButtonAND->text(), ShippedText(language, "1562"));
        EXPECT_EQ(search.windowTitle(), ShippedText(language, "1560"));

        const bool english = QLatin1String(language) == QLatin1String("English.lng");
        // Every language but English installs Qt's translations, so "&Yes" is translated. English
        // installs none and leaves it as it is.
        EXPECT_EQ(yes() == QStringLiteral("&Yes"), english) << yes().toStdString();
        EXPECT_EQ(brand.GetQtTranslations().Installed() != nullptr, !english);
    }
}

} // namespace

/*
 * Exercises the brand application controller through the Brand fixture: the settings file and its
 * round trip across runs, language switching with its code page, units and number format, the
 * gas/petrol hot key, and the fan-out of a definition and refreshes to registered views. Views are
 * registered per EBrandView as a BrandView of optional callbacks (loadSettings, saveSettings,
 * setLanguageFile, setVirtualZefo, process, run), and tests log the calls to check order and
 * count. The order of calls the tests follow is MakeBrand, view registration, Initialize, then
 * LoadSettings, SaveSettings or OnStarted. Ending a run is simulated by resetting
 * KontrolerAplikacjiMarki.
 */
#include "BrandControllerTestSupport.h"

#include "DialogBox.h"
#include "FormOpcjeProgramu.h"
#include "IniFile.h"
#include "InputEvents.h"
#include "KeyCodes.h"
#include "ValueUnits.h"
#include "VirtualZefoScalarParam.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

using brandtest::Brand;
using brandtest::FormView;
using brandtest::BrandFixture;
using brandtest::Services;
using zefo::BrandView;
using zefo::EBrandView;

namespace {

// Builds the settings path the brand is expected to use: its settings folder, then "Settings ",
// the file version and ".ini". Tests use it to write or read the file directly, without going
// through the brand.
QString SettingsFile(TKontrolerAplikacjiMarkiOgolny& brand)
{
    return brand.GetSettingsFolder() + QStringLiteral("Settings ") + zefo::ApplicationServices::GetFileVersion() +
           QStringLiteral(".ini");
}

} // namespace

using BrandSettings = BrandFixture;

// The folder already exists before Initialize. The ini file name is checked only after Initialize.
TEST_F(BrandSettings, SettingsFolderIsTheBrandsFolderUnderTheApplicationData)
{
    Brand& brand = MakeBrand();
    const QString folder = brand.GetSettingsFolder();
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Quorvantel/"));
    EXPECT_TRUE(QDir(folder).exists());
    brand.Initialize();
    EXPECT_EQ(brand.GetIniFile()->FileName(), SettingsFile(brand));
    EXPECT_FALSE(zefo::ApplicationServices::GetFileVersion().isEmpty());
}

// With no settings file, LoadSettings leaves the defaults: the Russian language file, its charset,
// its translation of string "1", switch key 192 and a maximized main window.
TEST_F(BrandSettings, FirstStartWithoutAFileTakesTheDefaults)
{
    Services services;
    Brand& brand = MakeBrand();
    QMainWindow main;
    brand.Views().Register(EBrandView::FormMain, FormView(&main));
    brand.Initialize();
    brand.LoadSettings();
    EXPECT_EQ(services.GetLanguageFileName(), Lang("Russian.lng"));
    EXPECT_EQ(brand.GetCharset(), 204);
    EXPECT_EQ(_LANG(QStringLiteral("1")), QString::fromUtf8("Да"));
    EXPECT_EQ(brand.GetGasPetrolSwitchKey(), 192);
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
}

// Two scopes act as two runs of the program. The first run's view writes 7, while the second run's
// view would write 0, so a 7 read back can only come from the saved file. The reader defaults to
// -1 when the key is missing.
TEST_F(BrandSettings, ProgramSettingsSurviveARestart)
{
    int viewValue = 0;
    auto settingsView = [&viewValue](int saved) {
        BrandView view;
        view.saveSettings = [saved](zefo::IniFile& ini) { ini.WriteInteger(QStringLiteral("Indicator"), QStringLiteral("Kind"), saved); };
        view.loadSettings = [&viewValue](zefo::IniFile& ini) {
            viewValue = ini.ReadInteger(QStringLiteral("Indicator"), QStringLiteral("Kind"), -1);
        };
        return view;
    };
    {
        Services services;
        Brand& brand = MakeBrand();
        QMainWindow main;
        brand.Views().Register(EBrandView::FormMain, FormView(&main));
        brand.Views().Register(EBrandView::GuiWskazniki, settingsView(7));
        brand.Initialize();
        brand.LoadSettings();
        services.SetLanguageFileName(Lang("Polish.lng"));
        brand.SetGasPetrolSwitchKey(0x71);
        main.setWindowState(Qt::WindowMinimized);
        brand.SaveSettings();
        // Ends the first run's controller so the second scope starts from the saved file alone.
        KontrolerAplikacjiMarki.reset();
    }
    Services services;
    Brand& brand = MakeBrand();
    QMainWindow main;
    brand.Views().Register(EBrandView::FormMain, FormView(&main));
    brand.Views().Register(EBrandView::GuiWskazniki, settingsView(0));
    brand.Initialize();
    brand.LoadSettings();
    EXPECT_EQ(services.GetLanguageFileName(), Lang("Polish.lng"));
    EXPECT_EQ(brand.GetGasPetrolSwitchKey(), 0x71);
    EXPECT_EQ(main.windowState(), Qt::WindowMinimized);
    EXPECT_EQ(viewValue, 0) << "views read their sections only once the main window is visible";
    main.show();
    // Once the main window is visible, the same LoadSettings reaches the view's section.
    brand.LoadSettings();
    EXPECT_EQ(viewValue, 7);
    // The language is read once per run: a later load keeps the one chosen since.
    services.SetLanguageFileName(Lang("English.lng"));
    brand.LoadSettings();
    EXPECT_EQ(services.GetLanguageFileName(), Lang("English.lng"));
}

// Only the file name of the stored language counts, and it is looked up among the brand's language
// files. A name not found there, and an empty value, both fall back to the brand's default.
TEST_F(BrandSettings, StoredLanguageCountsByItsFileNameOnly)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Other\\Lang\\Polish.lng", "Polish.lng"},
        {"/elsewhere/USA.lng", "USA.lng"},
        {"C:\\Program\\Klingon.lng", "Russian.lng"}, // no longer there: the brand's default
        {"", "Russian.lng"},
    };
    for (const Case& c : cases) {
        Services services;
        Brand& brand = MakeBrand();
        // The setting is written straight into the file before the brand reads it.
        zefo::IniFile(SettingsFile(brand)).WriteString(QStringLiteral("Main"), QStringLiteral("Language"),
                                                       QString::fromLatin1(c.stored));
        // Asked before Initialize, as the start does to make its placeholder ahead.
        EXPECT_EQ(brand.GetStoredLanguageFile(), Lang(c.expected)) << c.stored;
        brand.Initialize();
        brand.LoadSettings();
        EXPECT_EQ(services.GetLanguageFileName(), Lang(c.expected)) << c.stored;
        KontrolerAplikacjiMarki.reset();
    }
}

// The damaged file has leading NUL and 0xFE bytes, a broken section header, non-numeric values and
// a window state of 77, followed by 3000 bytes of 0xFE. Loading must not throw and must give the
// same defaults as a missing file.
TEST_F(BrandSettings, DamagedSettingsFileFallsBackToTheDefaults)
{
    Services services;
    Brand& brand = MakeBrand();
    {
        QFile file(SettingsFile(brand));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        static constexpr char damaged[] = "\x00\xFF[Main\n=\n\x01\x02GasPetrolSwitchKey=x\n[ProgramOptions]\n"
                                          "GasPetrolSwitchKey=abc\n[Main]\nWindowState=77\n";
        // The length is given explicitly, because the literal starts with a NUL. Subtracting one
        // drops only the terminator.
        file.write(damaged, sizeof damaged - 1);
        file.write(QByteArray(3000, '\xFE'));
    }
    QMainWindow main;
    brand.Views().Register(EBrandView::FormMain, FormView(&main));
    brand.Initialize();
    ASSERT_NO_THROW(brand.LoadSettings());
    EXPECT_EQ(services.GetLanguageFileName(), Lang("Russian.lng"));
    EXPECT_EQ(brand.GetGasPetrolSwitchKey(), 192);
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
    // Saving over the damaged file leaves one that reads back.
    brand.SetGasPetrolSwitchKey(0x42);
    ASSERT_NO_THROW(brand.SaveSettings());
    EXPECT_EQ(zefo::IniFile(SettingsFile(brand)).ReadInteger(QStringLiteral("ProgramOptions"),
                                                             QStringLiteral("GasPetrolSwitchKey"), 0),
              0x42);
}

// Both LoadSettings and SaveSettings throw std::logic_error until Initialize has run.
TEST_F(BrandSettings, SettingsUsedBeforeInitializeAreRefused)
{
    Brand& brand = MakeBrand();
    EXPECT_THROW(brand.LoadSettings(), std::logic_error);
    EXPECT_THROW(brand.SaveSettings(), std::logic_error);
}

// Every view that keeps settings of its own is reached, once, when the
// settings are read and when they are written: first the views of the fixed
// order (the brand's table, rows one to nine), then every other one, such as
// the update windows that read the archive password.
TEST_F(BrandSettings, EveryViewWithSettingsIsReadAndWrittenOnceTheFixedOrderFirst)
{
    Services services;
    Brand& brand = MakeBrand();
    QMainWindow main;
    std::vector<std::size_t> loaded;
    std::vector<std::size_t> saved;
    // One view is registered for every index below BrandViewCount. Only FormMain gets a real
    // window, and each callback logs its index.
    for (std::size_t i = 0; i < zefo::BrandViewCount; ++i) {
        BrandView view = static_cast<EBrandView>(i) == EBrandView::FormMain ? FormView(&main) : BrandView{};
        view.loadSettings = [&loaded, i](zefo::IniFile&) { loaded.push_back(i); };
        view.saveSettings = [&saved, i](zefo::IniFile&) { saved.push_back(i); };
        brand.Views().Register(static_cast<EBrandView>(i), view);
    }
    brand.Initialize();
    // Views read their settings only while the main window is visible, so it is shown first.
    main.show();
    brand.LoadSettings();
    brand.SaveSettings();

    std::vector<std::size_t> fixedOrder;
    for (const EBrandView which : {EBrandView::GuiKorekcjaOdObrotow, EBrandView::GuiAutoKalibracja, EBrandView::GuiPortMenu,
                                   EBrandView::GuiWskazniki, EBrandView::GuiWykresMap, EBrandView::GuiAutoAdaptacja,
                                   EBrandView::GuiOpcjeProgramu, EBrandView::FormMain, EBrandView::FrameRejestrator})
        fixedOrder.push_back(static_cast<std::size_t>(which));
    // For both passes, the first nine visits must match fixedOrder exactly. Sorting the log and
    // comparing it with 0 to BrandViewCount-1 then proves every view was visited exactly once.
    for (const auto& [pass, visited] : {std::pair{"load", &loaded}, std::pair{"save", &saved}}) {
        ASSERT_GE(visited->size(), fixedOrder.size()) << pass;
        EXPECT_EQ(std::vector<std::size_t>(visited->begin(), visited->begin() + std::ssize(fixedOrder)), fixedOrder) << pass;
        std::vector<std::size_t> each = *visited;
        std::sort(each.begin(), each.end());
        std::vector<std::size_t> every(zefo::BrandViewCount);
        std::iota(every.begin(), every.end(), std::size_t{0});
        EXPECT_EQ(each, every) << pass << ": every view once";
    }
}

using BrandLanguage = BrandFixture;

TEST_F(BrandLanguage, SwitchChangesTextsCodePageUnitsAndDecimalSeparator)
{
    Services services;
    Brand& brand = MakeBrand();
    QWidget form;
    auto* label = new QLabel(&form);
    QString formLanguage;
    BrandView formView = FormView(&form);
    formView.setLanguageFile = [&formLanguage](const QString& file) { formLanguage = file; };
    brand.Views().Register(EBrandView::FrameCentralka, formView);
    brand.Initialize();

    services.SetLanguageFileName(Lang("Polish.lng"));
    EXPECT_EQ(_LANG(QStringLiteral("1")), QString::fromUtf8("Takł"));
    EXPECT_EQ(brand.GetCharset(), 238);
    EXPECT_EQ(label->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 238);
    EXPECT_EQ(formLanguage, Lang("Polish.lng"));
    EXPECT_EQ(TValueUnits::GetGuiUnitSystem(), TValueUnits::Metric);
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(zefo::FormatFloat(1234.5, 1), QStringLiteral("1234,5"));

    services.SetLanguageFileName(Lang("USA.lng"));
    EXPECT_EQ(_LANG(QStringLiteral("1")), QStringLiteral("Yes US"));
    EXPECT_EQ(brand.GetCharset(), 0);
    EXPECT_EQ(label->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 0);
    EXPECT_EQ(TValueUnits::GetGuiUnitSystem(), TValueUnits::Imperial);
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));

    services.SetLanguageFileName(Lang("English.lng"));
    EXPECT_EQ(TValueUnits::GetGuiUnitSystem(), TValueUnits::Metric);
    EXPECT_EQ(brand.GetCharset(), 0);
}

// CharsetOfLanguageFile is decided by the file name alone. Two different names can share a value
// (186 here). A lowercase "polish.lng", an unknown name and an empty name all get the default of
// 1.
TEST(BrandCharset, TableByNameFirstMatchAndDefault)
{
    struct Case {
        const char* name;
        int charset;
    };
    const Case cases[] = {
        {"Lang/Chinese.lng", 134}, {"Lang/lietuviu LT.lng", 186}, {"Lang/Latvian.lng", 186},
        {"Lang/Russian.lng", 204}, {"Lang/Thai.lng", 222},        {"Lang/Turkish.lng", 162},
        {"Lang/USA.lng", 0},       {"Lang/polish.lng", 1},        {"Lang/Esperanto.lng", 1},
        {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKontrolerAplikacjiMarkiOgolny::CharsetOfLanguageFile(QString::fromUtf8(c.name)), c.charset) << c.name;
}

// The label named Label3 in the about box keeps 204 whatever language is chosen. Every other label
// there follows the brand's charset.
TEST_F(BrandLanguage, AboutBoxLabelKeepsTheRussianCharset)
{
    Services services;
    Brand& brand = MakeBrand();
    QWidget about;
    auto* label3 = new QLabel(&about);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* other = new QLabel(&about);
    brand.Views().Register(EBrandView::FormAboutBox, FormView(&about));
    brand.Initialize();
    for (const char* language : {"Polish.lng", "USA.lng"}) {
        services.SetLanguageFileName(Lang(language));
        EXPECT_EQ(label3->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 204) << language;
        EXPECT_EQ(other->property(TVCLControlsChanger::FontCharsetProperty).toInt(), brand.GetCharset()) << language;
    }
}

// The gas/petrol key toggles the valve parameter of the attached definition.
class BrandHotKey : public BrandFixture {
protected:
    // All widgets are children of main, and the combo box is made editable so it holds a line edit
    // of its own. ASSERT_NE here stops the test if the definition has no scalar parameter 1310.
    void SetUp() override
    {
        BrandFixture::SetUp();
        brand = &MakeBrand();
        edit = new QLineEdit(&main);
        spin = new QSpinBox(&main);
        combo = new QComboBox(&main);
        combo->setEditable(true);
        text = new QTextEdit(&main);
        button = new QPushButton(&main);
        brand->Views().Register(EBrandView::FormMain, FormView(&main));
        brand->Initialize();
        zefo = MakeDefinition();
        brand->SetVirtualZefo(zefo);
        valve = zefo->FindParameter<TVirtualZefoScalarParam>(1310);
        ASSERT_NE(valve, nullptr);
    }
    void TearDown() override
    {
        // The raw pointer is cleared ahead of the base TearDown.
        brand = nullptr;
        BrandFixture::TearDown();
    }

    // Presses the key left of 1 while `target` has the focus (the main
    // window: while nothing has it) and tells whether the valve changed;
    // `nativeKeysym` is the key's symbol where the platform reports one.
    bool Toggles(QWidget* target, Qt::Key key = Qt::Key_QuoteLeft, std::uint32_t nativeKeysym = 0,
                 bool autoRepeat = false)
    {
        // The press is sent to the target's top-level window, which must be shown and active.
        QWidget& window = *target->window();
        EXPECT_TRUE(testinput::ShowActive(window));
        // For main itself, any focus is cleared so the press lands on the window with nothing
        // focused.
        if (target != &main)
            target->setFocus();
        else if (QWidget* focused = main.focusWidget())
            focused->clearFocus();
        // A change in the valve's value is the only sign the hot key acted.
        const double before = valve->GetValue();
        if (nativeKeysym == 0) {
            testinput::PressKeyInWindow(window, key, {}, Qt::NoModifier, autoRepeat);
        } else {
            // The side of a modifier key is told by the platform's native
            // symbol, which Qt's test path to the window cannot carry: the
            // press goes to the focus widget as the window hands it on.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, nativeKeysym, 0, QString(), autoRepeat);
            // Marked spontaneous so it is handled like a press coming from the platform rather
            // than one sent by code.
            QSpontaneKeyEvent::setSpontaneous(&press);
            // Goes to the focus widget when one exists, otherwise to the window.
            QApplication::instance()->notify(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                                             &press);
        }
        return valve->GetValue() != before;
    }

    Services services;
    QMainWindow main;
    Brand* brand = nullptr;
    // These widgets are owned by main and destroyed with it. The pointers only reach them.
    QLineEdit* edit = nullptr;
    QSpinBox* spin = nullptr;
    QComboBox* combo = nullptr;
    QTextEdit* text = nullptr;
    QPushButton* button = nullptr;
    std::shared_ptr<TZefo_v2> zefo;
    TVirtualZefoScalarParam* valve = nullptr;
};

// A press on a focused button travels up to the window yet switches only once. Key A, not the
// chosen key, switches nothing.
TEST_F(BrandHotKey, WorksOutsideEditFieldsOnceEachPress)
{
    EXPECT_TRUE(Toggles(&main));
    EXPECT_TRUE(Toggles(button)) << "a key that travels up to the window acts once, not twice";
    EXPECT_FALSE(Toggles(button, Qt::Key_A));
}

// Presses marked auto-repeat never switch. The next press without the repeat mark switches again.
TEST_F(BrandHotKey, AHeldKeySwitchesOnceNotAtTheRepeatRate)
{
    EXPECT_TRUE(Toggles(button));
    for (int repeat = 0; repeat < 5; ++repeat)
        EXPECT_FALSE(Toggles(button, Qt::Key_QuoteLeft, 0, true)) << "repeat " << repeat;
    EXPECT_TRUE(Toggles(button)) << "the next press switches again";
}

// The key is ignored in a line edit, a spin box, an editable combo box and a text edit, even when
// the line edit and spin box are read-only.
TEST_F(BrandHotKey, IgnoredWhileTypingInAnEditField)
{
    EXPECT_FALSE(Toggles(edit));
    EXPECT_FALSE(Toggles(spin));
    EXPECT_FALSE(Toggles(combo));
    EXPECT_FALSE(Toggles(text));
    edit->setReadOnly(true);
    spin->setReadOnly(true);
    EXPECT_FALSE(Toggles(edit)) << "a read-only line edit may be recording a key";
    EXPECT_FALSE(Toggles(spin));
}

// With left control chosen, native symbol 0xFFE3 switches, 0xFFE4 does not, and a press with no
// native symbol counts as the left side. With right alt chosen, 0xFFE9 does not switch while
// 0xFFEA and AltGr with 0xFE03 both do.
TEST_F(BrandHotKey, AModifierKeyActsOnItsOwnSideTheLeftWhereThePlatformGivesNone)
{
    brand->SetGasPetrolSwitchKey(zefo::kVkLeftControl);
    EXPECT_TRUE(Toggles(button, Qt::Key_Control, 0xFFE3));
    EXPECT_FALSE(Toggles(button, Qt::Key_Control, 0xFFE4));
    EXPECT_TRUE(Toggles(button, Qt::Key_Control));
    brand->SetGasPetrolSwitchKey(zefo::kVkRightAlt);
    EXPECT_FALSE(Toggles(button, Qt::Key_Alt, 0xFFE9));
    EXPECT_TRUE(Toggles(button, Qt::Key_Alt, 0xFFEA));
    EXPECT_TRUE(Toggles(button, Qt::Key_AltGr, 0xFE03));
}

// Pressing F5 in the options form's switch-key edit stores 116 as the brand's key without
// switching the fuel, and pressing it again there still does not switch. The same key on a plain
// button then switches.
TEST_F(BrandHotKey, TheOptionsSwitchKeyEditRecordsTheKeyWithoutSwitchingTheFuel)
{
    auto* options = new TFormOpcjeProgramu(&main);
    options->SetVirtualZefo(zefo);
    main.show();
    options->show();
    EXPECT_FALSE(Toggles(options->EditKlawiszPrzelaczeniaGazBenzyna, Qt::Key_F5));
    EXPECT_EQ(brand->GetGasPetrolSwitchKey(), 116);
    EXPECT_FALSE(Toggles(options->EditKlawiszPrzelaczeniaGazBenzyna, Qt::Key_F5));
    EXPECT_TRUE(Toggles(button, Qt::Key_F5));
}

// Once the key is F5, the default key no longer switches. Detaching the definition leaves no
// current definition, and F5 then does nothing.
TEST_F(BrandHotKey, OnlyTheChosenKeyAndOnlyWithAGeneration2Definition)
{
    brand->SetGasPetrolSwitchKey(zefo::VirtualKeyFromQtKey(Qt::Key_F5));
    EXPECT_FALSE(Toggles(button));
    EXPECT_TRUE(Toggles(button, Qt::Key_F5));
    brand->SetVirtualZefo(nullptr);
    EXPECT_EQ(brand->GetCurrentDefinition(), nullptr);
    EXPECT_FALSE(Toggles(button, Qt::Key_F5));
}

using BrandFanOut = BrandFixture;

TEST_F(BrandFanOut, ControllerAndRefreshReachTheViewsInTheirFixedOrders)
{
    Brand& brand = MakeBrand();
    std::vector<QString> log;
    std::vector<std::unique_ptr<QWidget>> widgets;
    const std::pair<EBrandView, const char*> views[] = {
        {EBrandView::CustomDialogBox, "dialog"}, {EBrandView::FrameWykresMap, "map"},
        {EBrandView::FormMain, "main"},          {EBrandView::FormInfoOSter, "info"},
        {EBrandView::FormAutoSearch, "search"},  {EBrandView::LanguageMenu, "language"},
        {EBrandView::FormAboutBox, "about"},     {EBrandView::FormOpcjeProgramu, "options"},
    };
    // LanguageMenu and FormAutoSearch get no process callback, so they take part only in
    // attaching.
    for (const auto& [which, name] : views) {
        BrandView view;
        const QString tag = QString::fromLatin1(name);
        view.setVirtualZefo = [&log, tag](const std::shared_ptr<TAVirtualZefo>&) { log.push_back(QStringLiteral("attach ") + tag); };
        if (which != EBrandView::LanguageMenu && which != EBrandView::FormAutoSearch)
            view.process = [&log, tag] { log.push_back(QStringLiteral("process ") + tag); };
        brand.Views().Register(which, view);
    }
    // A form that has gone is skipped.
    auto gone = std::make_unique<QWidget>();
    // A view whose form has been destroyed stays registered, but it is neither attached nor
    // processed.
    BrandView goneView = FormView(gone.get());
    goneView.process = [&log] { log.push_back(QStringLiteral("process gone")); };
    brand.Views().Register(EBrandView::FrameBledy, goneView);
    gone.reset();

    brand.SetVirtualZefo(MakeDefinition());
    brand.ProcessViews();
    // Attaching and processing each follow their own fixed order, which is independent of the
    // order of registration. Views without a process callback are absent from the process part.
    const std::vector<QString> expected{
        "attach language", "attach about",   "attach search", "attach info",    "attach options",
        "attach map",      "attach main",    "attach dialog", "process about",  "process info",
        "process main",    "process options", "process map",  "process dialog",
    };
    EXPECT_EQ(log, expected);
    EXPECT_NE(brand.GetCurrentDefinition(), nullptr);
}

// DisableMainMenus finds controls by object name: the MainMenuPort menu, ButtonInfo, and
// GroupBoxAktyWtr inside the indicators frame. It also disables the whole central frame and sets
// the main window's tabChangeAllowed property false, and EnableMainMenus reverses these.
TEST_F(BrandFanOut, MenusLockDuringACalibrationAndCloseQueries)
{
    Services services;
    Brand& brand = MakeBrand();
    QMainWindow main;
    QMenu* port = main.menuBar()->addMenu(QStringLiteral("Port"));
    port->setObjectName(QStringLiteral("MainMenuPort"));
    auto* info = new QPushButton(&main);
    info->setObjectName(QStringLiteral("ButtonInfo"));
    QWidget indicators;
    auto* actuators = new QWidget(&indicators);
    actuators->setObjectName(QStringLiteral("GroupBoxAktyWtr"));
    QWidget central;
    brand.Views().Register(EBrandView::FormMain, FormView(&main));
    brand.Views().Register(EBrandView::FrameWskazniki, FormView(&indicators));
    brand.Views().Register(EBrandView::FrameCentralka, FormView(&central));
    brand.Initialize();

    brand.DisableMainMenus();
    EXPECT_FALSE(port->menuAction()->isEnabled());
    EXPECT_FALSE(info->isEnabled());
    EXPECT_FALSE(actuators->isEnabled());
    EXPECT_FALSE(central.isEnabled());
    EXPECT_FALSE(main.property("tabChangeAllowed").toBool());
    brand.EnableMainMenus();
    EXPECT_TRUE(port->menuAction()->isEnabled());
    EXPECT_TRUE(info->isEnabled());
    EXPECT_TRUE(actuators->isEnabled());
    EXPECT_TRUE(main.property("tabChangeAllowed").toBool());

    int brandCloseEvents = 0;
    brand.OnMainWindowCloseQuery.AddNotifyEvent(
        TNotifyEvent(&brandCloseEvents, 0, [&brandCloseEvents](TObject*) { ++brandCloseEvents; }));
    main.show();
    // CancelNextClose refuses just the next close. The window stays visible, and the second close
    // succeeds.
    brand.CancelNextClose();
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.close());
    // Each close attempt, refused or not, raises the brand's close-query event once and increments
    // the closing count in Services once, so both counts reach 2.
    EXPECT_EQ(brandCloseEvents, 2);
    EXPECT_EQ(services.closing, 2);
}

TEST_F(BrandFanOut, StartShowsTheMainWindowReadsTheViewsAndConnects)
{
    Services services;
    Brand& brand = MakeBrand();
    QMainWindow main;
    QWidget adaptation;
    auto* obd = new QWidget(&adaptation);
    obd->setObjectName(QStringLiteral("RadioButtonAdaptacjaOBD"));
    std::vector<QString> log;
    BrandView portMenu;
    portMenu.loadSettings = [&log, &main](zefo::IniFile&) { log.push_back(main.isVisible() ? "load shown" : "load hidden"); };
    portMenu.run = [&log] { log.push_back(QStringLiteral("connect")); };
    brand.Views().Register(EBrandView::FormMain, FormView(&main));
    brand.Views().Register(EBrandView::GuiPortMenu, portMenu);
    // The adaptation window and the map chart are left for after the first paint.
    // Drawn before what is out of sight is built.
    class PaintCount : public QObject {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } painted;
    main.installEventFilter(&painted);
    // SetLateViews takes a builder and a catch-up function, and the catch-up is empty here. The
    // builder records whether the main window was visible and had already painted when it ran.
    brand.SetLateViews({[&] {
                            log.push_back(main.isVisible() && painted.paints > 0 ? "build shown" : "build unseen");
                            brand.Views().Register(EBrandView::FormAutoAdaptacja, FormView(&adaptation));
                            BrandView mapChart;
                            mapChart.loadSettings = [&log](zefo::IniFile&) { log.push_back(QStringLiteral("map load")); };
                            brand.Views().Register(EBrandView::GuiWykresMap, mapChart);
                        },
                        {}});
    brand.Initialize();
    brand.LoadSettings();
    brand.OnStarted();
    EXPECT_TRUE(main.isVisible());
    // OnStarted shows the main window, builds the late views after its first paint, and loads
    // settings for the early and late views alike. The port menu's run comes last.
    EXPECT_EQ(log, (std::vector<QString>{"build shown", "load shown", "map load", "connect"}));
    EXPECT_TRUE(obd->isHidden()) << "no OBD forms: no OBD adaptation";
}

// Views built after the main window's first paint get, once, what the views
// registered at the start got by then; the early views get nothing twice.
TEST_F(BrandFanOut, LateViewsAreGivenWhatTheStartGaveTheOthers)
{
    Services services;
    Brand& brand = MakeBrand();
    std::vector<QString> log;
    // Builds a view that logs its language, attach and process calls under the given tag.
    const auto loggingView = [&log](QWidget* widget, const QString& tag) {
        BrandView view = FormView(widget);
        view.setLanguageFile = [&log, tag](const QString& file) {
            log.push_back(tag + QStringLiteral(" language ") + QFileInfo(file).fileName());
        };
        view.setVirtualZefo = [&log, tag](const std::shared_ptr<TAVirtualZefo>& zefo) {
            log.push_back(tag + (zefo ? QStringLiteral(" attach") : QStringLiteral(" attach nothing")));
        };
        view.process = [&log, tag] { log.push_back(tag + QStringLiteral(" process")); };
        return view;
    };
    QMainWindow main;
    QWidget indicators;
    brand.Views().Register(EBrandView::FormMain, FormView(&main));
    brand.Views().Register(EBrandView::FrameWskazniki, loggingView(&indicators, QStringLiteral("indicators")));

    QWidget errors;
    auto* errorList = new QLabel(&errors);
    QWidget corrections;
    int built = 0;
    brand.SetLateViews({[&] {
                            ++built;
                            brand.Views().Register(EBrandView::FrameBledy, loggingView(&errors, QStringLiteral("errors")));
                            brand.Views().Register(EBrandView::FormKorekcjeWtr, FormView(&corrections));
                        },
                        [&log] { log.push_back(QStringLiteral("caught up")); }});

    // Here the start gives the early views a language, attaches a definition and locks the menus.
    // The log is then cleared so that only calls caused by building the late views remain.
    brand.Initialize();
    services.SetLanguageFileName(Lang("Polish.lng"));
    services.zefo = MakeDefinition();
    services.AttachVirtualZefo();
    brand.DisableMainMenus();
    log.clear();

    // A second call builds nothing, so the builder runs only once.
    brand.BuildLateViews();
    brand.BuildLateViews();
    EXPECT_EQ(built, 1);
    // The late view receives the current language, then the definition, then a process call, and
    // the catch-up function runs after them. Its label takes the charset of Polish.
    EXPECT_EQ(log, (std::vector<QString>{"errors language Polish.lng", "errors attach", "errors process", "caught up"}));
    EXPECT_EQ(errorList->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 238);
    EXPECT_FALSE(corrections.isEnabled()) << "the menus were locked when it was built";

    // From here on it follows the language with the others.
    log.clear();
    // After being built, the late view follows later language changes once per change, like every
    // other view.
    services.SetLanguageFileName(Lang("Russian.lng"));
    EXPECT_EQ(errorList->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 204);
    EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("errors language Russian.lng")), 1);
}

// Before the start has given the views anything, a late view gets nothing.
TEST_F(BrandFanOut, LateViewsBuiltBeforeTheStartAreGivenNothing)
{
    Brand& brand = MakeBrand();
    std::vector<QString> log;
    QWidget errors;
    brand.SetLateViews({[&] {
                            BrandView view = FormView(&errors);
                            view.setLanguageFile = [&log](const QString&) { log.push_back(QStringLiteral("language")); };
                            view.setVirtualZefo = [&log](const std::shared_ptr<TAVirtualZefo>&) {
                                log.push_back(QStringLiteral("attach"));
                            };
                            brand.Views().Register(EBrandView::FrameBledy, view);
                        },
                        {}});
    // Called before Initialize: the view is built and registered, but it receives neither a
    // language nor a definition.
    brand.BuildLateViews();
    EXPECT_TRUE(log.empty());
    EXPECT_NE(brand.Views().Find(EBrandView::FrameBledy), nullptr);
}

TEST(BrandScreen, ScaleIsTheWidthOver800NeverBelowOne)
{
    // 1024/800 gives 1.28. 640/800 would be 0.8, which is raised to 1.0.
    EXPECT_DOUBLE_EQ(TKontrolerAplikacjiMarkiOgolny::ComputeScreenScale(1024, 768), 1.28);
    EXPECT_DOUBLE_EQ(TKontrolerAplikacjiMarkiOgolny::ComputeScreenScale(640, 480), 1.0);
}

TEST_F(BrandFanOut, ServedBrandMarksTheValveLabelOncePerAttach)
{
    Brand& brand = MakeBrand();
    QWidget parameters;
    auto* valveLabel = new QLabel(&parameters);
    valveLabel->setObjectName(QStringLiteral("LabelWylaczajElektrozawor"));
    BrandView view = FormView(&parameters);
    // Each attach resets the label to "Valve". After two attaches the brand's marker appears
    // exactly once, not twice.
    view.setVirtualZefo = [valveLabel](const std::shared_ptr<TAVirtualZefo>&) { valveLabel->setText(QStringLiteral("Valve")); };
    brand.Views().Register(EBrandView::FrameTabParametry, view);
    brand.SetVirtualZefo(MakeDefinition());
    brand.SetVirtualZefo(MakeDefinition());
    EXPECT_EQ(valveLabel->text(), QStringLiteral("Valve (TAP)"));
    EXPECT_EQ(brand.GetProductName(), QStringLiteral("Quorvantel Nolar"));
    EXPECT_EQ(brand.GetDefaultLanguageFile(), Lang("Russian.lng"));
}

TEST_F(BrandFanOut, ABoxThatLocksTheMainWindowStaysUsableItself)
{
    Brand& brand = MakeBrand();
    QMainWindow main;
    auto* control = new QPushButton(&main);
    // Windows the main window owns, as the program builds them.
    auto* box = new QDialog(&main);
    auto* apply = new QPushButton(box);
    auto* switchedOff = new QPushButton(box);
    switchedOff->setEnabled(false);
    auto* offWindow = new QDialog(&main);
    offWindow->setEnabled(false);
    brand.Views().Register(EBrandView::FormMain, FormView(&main));

    // Disabling the main window disables its own controls, while dialogs it owns stay usable. A
    // dialog or button that was disabled on its own stays disabled through both calls.
    brand.SetMainWindowEnabled(false);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_FALSE(switchedOff->isEnabled());
    EXPECT_FALSE(offWindow->isEnabled());

    brand.SetMainWindowEnabled(true);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_FALSE(switchedOff->isEnabled());
    EXPECT_FALSE(offWindow->isEnabled());
}

TEST_F(BrandFanOut, ServedBrandShowsNoHints)
{
    Brand& brand = MakeBrand();
    brand.Initialize();
    QPushButton button;
    button.setToolTip(QStringLiteral("A hint"));
    button.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button.mapToGlobal(QPoint(1, 1)));
    // The tooltip event is consumed, so no hint is shown.
    EXPECT_TRUE(QCoreApplication::sendEvent(&button, &help));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(BrandFanOut, ServiceIntervalOpensTheFormOnlyOnYesAndTheFirmwareUpdateGetsTheControllerFirst)
{
    Brand& brand = MakeBrand();
    QDialog serviceForm;
    int shown = 0;
    QObject::connect(&serviceForm, &QDialog::finished, [&shown] { ++shown; });
    BrandView serviceView = FormView(&serviceForm);
    brand.Views().Register(EBrandView::FormUstawCzas, serviceView);
    QTimer closer;
    // The timer accepts the service form as soon as it is visible, which lets a modal show return
    // inside the test.
    QObject::connect(&closer, &QTimer::timeout, &serviceForm, [&serviceForm] {
        if (serviceForm.isVisible())
            serviceForm.accept();
    });
    closer.start(0);
    // The presenter answers the boxes in turn. The first answer is No, so the form is not opened.
    // The second is Yes, so the form opens and is closed once by the timer.
    presenter->answers = {zefo::mb::IdNo, zefo::mb::IdYes};
    brand.OnServiceIntervalReached();
    EXPECT_EQ(shown, 0);
    brand.OnServiceIntervalReached();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(presenter->boxes.size(), 2u);
    // The first box offers Yes and No buttons.
    EXPECT_EQ(presenter->boxes[0].style & zefo::mb::ButtonsMask, zefo::mb::YesNo);

    std::vector<QString> log;
    BrandView update;
    update.setVirtualZefo = [&log](const std::shared_ptr<TAVirtualZefo>& zefo) {
        log.push_back(zefo ? QStringLiteral("controller") : QStringLiteral("none"));
    };
    update.run = [&log] { log.push_back(QStringLiteral("show when due")); };
    brand.Views().Register(EBrandView::GuiAktualizacjaSter, update);
    // The update view receives the controller through setVirtualZefo before its run callback is
    // called.
    brand.AttachFirmwareUpdate(MakeDefinition());
    EXPECT_EQ(log, (std::vector<QString>{"controller", "show when due"}));
}

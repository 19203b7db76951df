// Where the keys land when a window opens, and what a key does there. The
// fitter opens each window as he does, by its menu item or its button, or the
// program opens it by itself; right after the opening he presses Space,
// Enter and the arrows without aiming at anything. No input changes, the
// simulated controller takes no command and no write and keeps the settings
// it holds, and the program's own options stay as they were. A window that
// opens by itself while the fitter works leaves the keys where he works, and
// a question that destroys data answers No to the first key.

#include "DialogBox.h"
#include "FittersKeys.h"
#include "FocusMark.h"
#include "FormInfoOSter.h"
#include "FormMain.h"
#include "FormMsgBoxMapaNieZebrana.h"
#include "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji.h"
#include "FormOpcjeProgramu.h"
#include "FrameOscyloskop.h"
#include "FrameTabParametry.h"
#include "Gen2Controller.h"
#include "GuiOscyloskop.h"
#include "InputEvents.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "ProgramDialogs.h"
#include "QMZefoBitBtn.h"
#include "QtMessageBoxPresenter.h"
#include "TabsAtHand.h"
#include "WholeProgram.h"
#include "Zefo_v2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// In the program tests' own namespace: no name here meets one of another
// source of this folder in a unity batch.
namespace whole {
namespace {

using Tab = TFormMain::ETab;

constexpr int kPollMs = 10;
// Longer than the program's slowest poll of the controller, every 5 s.
constexpr std::uint32_t kIdleSampleMs = 6000;
constexpr int kOpeningTimeoutMs = 10000;
constexpr std::uint16_t kVkDown = 40;

// The fitter's keyboard: a key goes to the active window, whichever it is.
void TypeToTheActiveWindow(const Key& key)
{
    if (QWidget* const active = QApplication::activeWindow())
        testinput::TypeKeyInWindow(*active, key.key, QString::fromLatin1(key.text));
}

// Every window but the main one closed, as its close box closes it; a modal
// one ends its loop.
void CloseOtherWindows(const QWidget& mainWindow)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &mainWindow || !top->isVisible())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
    }
}

// Runs `act` once, as soon as `ready` holds, from whatever event loop runs
// then: a modal window's too. Gives up after a while, running `giveUp`
// instead, which may end a modal window's loop. Deleting the timer it gives
// calls it off.
QPointer<QTimer> WhenReady(QObject& owner, std::function<bool()> ready, std::function<void()> act,
                           std::function<void()> giveUp = [] {})
{
    auto* const poll = new QTimer(&owner);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, waited, ready = std::move(ready), act = std::move(act), giveUp = std::move(giveUp)] {
                         const bool now = ready();
                         if (!now && waited->elapsed() < kOpeningTimeoutMs)
                             return;
                         poll->stop();
                         poll->deleteLater();
                         if (now)
                             act();
                         else
                             giveUp();
                     });
    poll->start(kPollMs);
    return poll;
}

// The program's own options that a key could change.
struct Options {
    std::uint16_t switchKey = 0;
    QString switchKeyText;
    int look = -1;
    bool operator==(const Options&) const = default;
    friend void PrintTo(const Options& options, std::ostream* out)
    {
        *out << "switch key " << options.switchKey << " \"" << options.switchKeyText.toStdString() << "\", look "
             << options.look;
    }
};

// The whole program at the fitter's hands, with the windows he opens.
class OpeningsAtHand : public TabsAtHand {
public:
    explicit OpeningsAtHand(WholeProgram& program) : TabsAtHand(program) {}

    WholeProgram& Program() const { return program_; }
    QDialog* Dialog(const QString& name) const { return whole::Dialog(Window(), name.toLatin1().constData()); }
    TFormOpcjeProgramu* OptionsWindow() const
    {
        return qobject_cast<TFormOpcjeProgramu*>(Dialog(QStringLiteral("FormOpcjeProgramu")));
    }
    Options ProgramOptions() const
    {
        TFormOpcjeProgramu* const options = OptionsWindow();
        if (!options || !KontrolerAplikacjiMarki)
            return {};
        return {KontrolerAplikacjiMarki->GetGasPetrolSwitchKey(), options->EditKlawiszPrzelaczeniaGazBenzyna->text(),
                options->ListaSkorek->currentRow()};
    }
    TFrameTabParametry* Parameters() const
    {
        // The tab is the frame.
        return dynamic_cast<TFrameTabParametry*>(Window().Tab(Tab::Parametry));
    }
    // A click on a button, scrolled into sight first where its page scrolls,
    // as the fitter scrolls to it; false where the button is not shown.
    [[nodiscard]] bool ClickButton(QAbstractButton* button) const
    {
        if (!button || !button->isVisibleTo(&Window()) || !button->isEnabled())
            return false;
        for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(up))
                scroll->ensureWidgetVisible(button);
        WholeProgram::Pump(kPollMs);
        testinput::Click(*button);
        return true;
    }
    // A button of the gas controller's parameter page clicked.
    [[nodiscard]] bool ClickGasControllerButton(TQMZefoBitBtn* TFrameTabParametry::*button) const
    {
        TFrameTabParametry* const parameters = Parameters();
        return parameters && ClickTab(Tab::Parametry)
            && (ParameterPages()->currentIndex() == 1 || ClickParameterPage(1)) && ClickButton(parameters->*button);
    }
    // The drive recorded since the connection, opened for a replay.
    [[nodiscard]] bool ReplayTheDrive()
    {
        TFrameOscyloskop* const oscilloscope = Window().FrameOscyloskop;
        if (!oscilloscope || !folders_.isValid() || !ClickTab(Tab::Mapa))
            return false;
        TGuiOscyloskop& view = oscilloscope->Gui();
        const QString drive = folders_.filePath(QStringLiteral("drive.osc"));
        return view.Recording.SaveToFile(drive) && view.OpenFile(drive);
    }
    void LeaveTheReplay() const
    {
        if (TFrameOscyloskop* const oscilloscope = Window().FrameOscyloskop; oscilloscope && oscilloscope->Gui().IsPlayback())
            oscilloscope->Gui().ExitPlayback();
    }

    bool Drive(std::uint32_t ms) const { return program_.Drive(ms); }
    std::vector<Bytes> Requests() const { return program_.ControllerRequests(); }
    // The settings the simulated controller holds.
    Bytes ControllerImage() const
    {
        auto* const controller = dynamic_cast<zefo::Gen2Controller*>(program_.Controller());
        return controller ? controller->Image() : Bytes{};
    }

private:
    QTemporaryDir folders_;
};

// A window brought up as the fitter or the program brings it up.
struct Opening {
    std::string name;
    QString window;
    // False where the program shows no such window here. A window shown
    // modally runs its own loop before this returns.
    std::function<bool(OpeningsAtHand&)> open;
    // What the opening leaves behind, undone after the window has closed.
    std::function<void(OpeningsAtHand&)> after = [](OpeningsAtHand&) {};
};

std::vector<Opening> Openings()
{
    using P = TFrameTabParametry;
    return {
        {"the options, from the menu bar", QStringLiteral("FormOpcjeProgramu"),
         [](OpeningsAtHand& at) { return at.ClickMenuBarEntry(*at.Window().MainMenuOpcje); }},
        {"the about box, from the Help menu", QStringLiteral("FormAboutBox"),
         [](OpeningsAtHand& at) {
             return at.ChooseMenuItem(*at.Window().MainMenuHelp, *at.Window().MainMenuProgramie);
         }},
        {"the controller information, from the Help menu", QStringLiteral("FormInfoOSter"),
         [](OpeningsAtHand& at) {
             return at.ChooseMenuItem(*at.Window().MainMenuHelp, *at.Window().MainMenuInformacjaosterowniku);
         }},
        {"the service interval, from the controller information's button", QStringLiteral("FormUstawCzas"),
         [](OpeningsAtHand& at) {
             WhenReady(
                 at.Window(),
                 [&at] {
                     QDialog* const information = at.Dialog(QStringLiteral("FormInfoOSter"));
                     return information && QApplication::activeWindow() == information;
                 },
                 [&at] {
                     if (auto* information = qobject_cast<TFormInfoOSter*>(at.Dialog(QStringLiteral("FormInfoOSter"))))
                         (void)at.ClickButton(information->QMZefoBitBtn1);
                 });
             return at.ChooseMenuItem(*at.Window().MainMenuHelp, *at.Window().MainMenuInformacjaosterowniku);
         }},
        {"the controller update, from the Update menu", QStringLiteral("FormAktualizacjaSter"),
         [](OpeningsAtHand& at) {
             return at.ChooseMenuItem(*at.Window().MainMenuAktualizacja, *at.Window().MainMenuAktualizacjaZefo);
         }},
        {"the LED thresholds, from the gas controller page", QStringLiteral("FormUstawienieLED"),
         [](OpeningsAtHand& at) { return at.ClickGasControllerButton(&P::ButtonWskaznikPoziomuGazu); }},
        {"the injector corrections, from the gas controller page", QStringLiteral("FormKorekcjeWtr"),
         [](OpeningsAtHand& at) { return at.ClickGasControllerButton(&P::ButtonKorekcjeWtr); }},
        {"the adaptation window, from its button", QStringLiteral("FormAutoAdaptacja"),
         [](OpeningsAtHand& at) { return at.ClickButton(at.Window().ButtonAutoAdaptacja); }},
        {"the recording search, from the oscilloscope's magnifier", QStringLiteral("FormOscyloskopSearch"),
         [](OpeningsAtHand& at) {
             return at.ReplayTheDrive() && at.ClickButton(at.Window().FrameOscyloskop->ButtonLupka);
         },
         [](OpeningsAtHand& at) { at.LeaveTheReplay(); }},
        // The program's own calls when the 3D adaptation's assistant finds the
        // petrol map not collected, and when a calibration has completed.
        {"the map-not-collected box, by itself", QStringLiteral("FormMsgBoxMapaNieZebrana"),
         [](OpeningsAtHand& at) {
             auto* const box = qobject_cast<TFormMsgBoxMapaNieZebrana*>(at.Dialog(QStringLiteral("FormMsgBoxMapaNieZebrana")));
             if (box)
                 box->ShowText(_LANG(QStringLiteral("1892")));
             return box != nullptr;
         }},
        {"the adaptation choice after a calibration, by itself",
         QStringLiteral("FormMsgBoxWyborOpcjiVLMPoAutoKalibracji"),
         [](OpeningsAtHand& at) {
             auto* const box = qobject_cast<TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji*>(
                 at.Dialog(QStringLiteral("FormMsgBoxWyborOpcjiVLMPoAutoKalibracji")));
             if (box)
                 box->OnCalibrationCompleted();
             return box && box->isVisible();
         }},
    };
}

// Runs `act` in the window of the opening once it is shown and active, from
// the window's own loop where it is modal; then closes what the opening left
// open. False where the program shows no such window here.
bool OpenAndAct(OpeningsAtHand& at, const Opening& opening, const std::function<void(QWidget&)>& act)
{
    bool acted = false;
    const QPointer<QTimer> poll = WhenReady(
        at.Window(),
        [&at, &opening] {
            QDialog* const window = at.Dialog(opening.window);
            return window && window->isVisible() && QApplication::activeWindow() == window;
        },
        [&at, &opening, &act, &acted] {
            acted = true;
            act(*at.Dialog(opening.window));
            CloseOtherWindows(at.Window());
        },
        // A modal window that never became active ends its loop.
        [&at] { CloseOtherWindows(at.Window()); });
    const bool opened = opening.open(at);
    if (opened)
        WholeProgram::PumpUntil([&acted] { return acted; }, kOpeningTimeoutMs, kPollMs);
    delete poll.data();
    CloseOtherWindows(at.Window());
    opening.after(at);
    // The window system gives the main window back the activation.
    EXPECT_TRUE(testinput::ShowActive(at.Window()));
    return opened && acted;
}

class WindowOpenings : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ProgramSetup setup = InEnglish(GetParam());
        // The update window opens only with the engine off.
        setup.engineStopped = true;
        program_.emplace(setup);
        ASSERT_TRUE(program_->Failure().isEmpty()) << program_->Failure().toStdString();
        at_.emplace(*program_);
        ASSERT_TRUE(testinput::ShowActive(at_->Window()));
    }

    std::optional<WholeProgram> program_;
    std::optional<OpeningsAtHand> at_;
};

// Each opening, first without a key: what the program sends anyway and the
// settings the controller holds then. Then again, with Space, Enter and the
// arrows pressed right after each opening, the window opened again where a
// key closed it: the keys land on nothing a key acts through, no input and
// no option changes, nothing is sent beyond what the openings send anyway,
// and the controller's settings stay.
TEST_P(WindowOpenings, NoKeyPressedRightAfterAnOpeningChangesAnything)
{
    OpeningsAtHand& at = *at_;
    const std::vector<Opening> openings = Openings();

    const Bytes imageAtStart = at.ControllerImage();
    const std::size_t idleMark = at.Requests().size();
    int opened = 0;
    for (const Opening& opening : openings)
        if (OpenAndAct(at, opening, [](QWidget&) {}))
            ++opened;
    ASSERT_TRUE(at.Drive(kIdleSampleMs));
    std::set<RequestKind> idle;
    const std::vector<Bytes> idleRequests = at.Requests();
    for (std::size_t i = idleMark; i < idleRequests.size(); ++i)
        idle.insert(KindOf(idleRequests[i]));
    const Bytes imageWithoutKeys = at.ControllerImage();
    ASSERT_EQ(imageWithoutKeys.size(), imageAtStart.size());
    // What the controller counts by itself meanwhile changes by itself.
    std::vector<bool> counted(imageAtStart.size());
    for (std::size_t i = 0; i < imageAtStart.size(); ++i)
        counted[i] = imageAtStart[i] != imageWithoutKeys[i];

    const Options options = at.ProgramOptions();
    const std::map<std::string, std::string> mainInputs = InputValues(at.Window());
    const std::size_t mark = at.Requests().size();
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        std::size_t next = 0;
        for (int round = 0; next < std::size(kKeys) && round < static_cast<int>(std::size(kKeys)); ++round) {
            const bool shown = OpenAndAct(at, opening, [&](QWidget& window) {
                const QWidget* const holder = QApplication::focusWidget();
                EXPECT_FALSE(IsCommandButton(holder)) << "the keys went to " << Described(holder);
                const std::map<std::string, std::string> before = InputValues(window);
                while (next < std::size(kKeys) && window.isVisible()) {
                    SCOPED_TRACE(kKeys[next].name);
                    TypeToTheActiveWindow(kKeys[next++]);
                }
                EXPECT_EQ(Changes(before, InputValues(window)), "");
            });
            if (!shown)
                break;
        }
        EXPECT_EQ(Changes(mainInputs, InputValues(at.Window())), "");
        EXPECT_EQ(at.ProgramOptions(), options);
    }
    ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    const std::vector<Bytes> requests = at.Requests();
    for (std::size_t i = mark; i < requests.size(); ++i)
        EXPECT_TRUE(idle.contains(KindOf(requests[i]))) << "sent " << Hex(requests[i]);
    const Bytes image = at.ControllerImage();
    ASSERT_EQ(image.size(), imageWithoutKeys.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (!counted[i]) {
            EXPECT_EQ(image[i], imageWithoutKeys[i]) << "the controller's setting byte " << i;
        }
    }
    // Every window: the adaptation's two only where the controller has an
    // adaptation the fitter can see or a 3D one.
    EXPECT_EQ(opened, GetParam() >= 7 ? 11 : 9);
}

// The generation a fitter met the adaptation window on, and the latest.
INSTANTIATE_TEST_SUITE_P(Generations, WindowOpenings, ::testing::Values(4, 11), ByGeneration);

// Every window the program owns, shown as the program shows it and made the
// active window as the fitter meets it, holds the keys on no command button,
// and Space, Enter and the arrows change none of its inputs.
class EveryWindow : public ::testing::TestWithParam<int> {};

TEST_P(EveryWindow, OpensWhereNoKeyChangesItsInputs)
{
    WholeProgram program(InEnglish(GetParam()));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    ASSERT_TRUE(testinput::ShowActive(program.MainWindow()));
    int windows = 0;
    program.TourWindows([&](const QString& name, QWidget& shown) {
        if (!shown.isWindow())
            return;
        SCOPED_TRACE(name.toStdString());
        ++windows;
        ASSERT_TRUE(testinput::ShowActive(shown));
        const QWidget* const holder = QApplication::focusWidget();
        EXPECT_FALSE(IsCommandButton(holder)) << "the keys went to " << Described(holder);
        const std::map<std::string, std::string> before = InputValues(shown);
        for (const Key& key : kKeys) {
            if (!shown.isVisible())
                break;
            SCOPED_TRACE(key.name);
            TypeToTheActiveWindow(key);
        }
        EXPECT_EQ(Changes(before, InputValues(shown)), "");
    });
    EXPECT_GT(windows, 5);
}

INSTANTIATE_TEST_SUITE_P(Generations, EveryWindow, ::testing::Values(4, 11), ByGeneration);

// The options window, opened from the menu bar, holds the keys on neither the
// look list nor the switch-key field: Down and Enter, meant for the look
// list, leave the switch key as it was and close the window, and Down in the
// main window afterwards switches nothing. Once the fitter puts the keys on
// the field, with Tab, it shows that it holds them, and the next key becomes
// the switch key.
TEST(OptionsWindow, TheSwitchKeyTakesAKeyOnlyOnceTheFitterPutsTheKeysOnIt)
{
    WholeProgram program(InEnglish(11));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    OpeningsAtHand at(program);
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    TFormOpcjeProgramu* const options = at.OptionsWindow();
    ASSERT_NE(options, nullptr);
    QLineEdit& field = *options->EditKlawiszPrzelaczeniaGazBenzyna;
    const Options before = at.ProgramOptions();
    ASSERT_EQ(before.switchKey, 192);

    ASSERT_TRUE(at.ClickMenuBarEntry(*at.Window().MainMenuOpcje));
    ASSERT_TRUE(QTest::qWaitForWindowActive(options));
    EXPECT_FALSE(field.hasFocus());
    EXPECT_FALSE(options->ListaSkorek->hasFocus());
    TypeToTheActiveWindow({"Down", Qt::Key_Down, ""});
    TypeToTheActiveWindow({"Enter", Qt::Key_Return, "\r"});
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(at.ProgramOptions(), before);

    // The window system gives the main window back the activation.
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    const std::size_t mark = at.Requests().size();
    TypeToTheActiveWindow({"Down", Qt::Key_Down, ""});
    ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    const std::vector<Bytes> requests = at.Requests();
    for (std::size_t i = mark; i < requests.size(); ++i)
        EXPECT_NE(KindOf(requests[i]), RequestKind(0xF0, 0x03)) << "switched the fuel: " << Hex(requests[i]);

    ASSERT_TRUE(at.ClickMenuBarEntry(*at.Window().MainMenuOpcje));
    ASSERT_TRUE(QTest::qWaitForWindowActive(options));
    const QImage plain = field.grab().toImage();
    for (int tab = 0; tab < 8 && !field.hasFocus(); ++tab)
        TypeToTheActiveWindow({"Tab", Qt::Key_Tab, ""});
    ASSERT_TRUE(field.hasFocus()) << "Tab went to " << Described(QApplication::focusWidget());
    EXPECT_EQ(testfocus::FocusRingProblem(plain, field.grab().toImage()), "");
    TypeToTheActiveWindow({"Down", Qt::Key_Down, ""});
    EXPECT_EQ(KontrolerAplikacjiMarki->GetGasPetrolSwitchKey(), kVkDown);
    EXPECT_TRUE(field.text().endsWith(QStringLiteral("(40)"))) << field.text().toStdString();
    options->close();
}

// The generation-4 adaptation window opens by itself when a controller with
// an OBD link connects. The fitter, working in the main window, keeps the keys
// where he had them: his Space there switches no adaptation off. His own
// click on the adaptation button then gives the window the keys.
TEST(AdaptationWindow, OpeningByItselfLeavesTheKeysWhereTheFitterWorks)
{
    ProgramSetup setup = InEnglish(4);
    setup.obd = true;
    WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    OpeningsAtHand at(program);
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    QDialog* const adaptation = at.Dialog(QStringLiteral("FormAutoAdaptacja"));
    ASSERT_NE(adaptation, nullptr);
    auto* const adaptationOn = adaptation->findChild<QCheckBox*>(QStringLiteral("CheckBoxAdaptacjaWlaczona"));
    ASSERT_NE(adaptationOn, nullptr);
    // It opened at the connection; closed, it opens again at the next one.
    adaptation->close();
    ASSERT_TRUE(at.ClickTab(Tab::Parametry));
    QTabBar& pages = *at.ParameterPages()->tabBar();
    at.MainTabs().setFocus(Qt::OtherFocusReason);
    testinput::Click(pages, pages.tabRect(pages.currentIndex()).center());
    ASSERT_TRUE(pages.hasFocus());

    ASSERT_TRUE(at.ChooseMenuItem(*at.Window().MainMenuPort, *at.Window().MainMenuRozlacz));
    const auto disconnected = [] {
        WholeProgram::ProcessTicks(1);
        return !KontrolerAplikacji->GetVirtualZefo()->IsPortOpen();
    };
    ASSERT_TRUE(WholeProgram::PumpUntil(disconnected, 5000, 0));
    ASSERT_TRUE(at.ChooseMenuItem(*at.Window().MainMenuPort, *at.Window().MainMenuPolacz));
    const auto shown = [adaptation] {
        WholeProgram::ProcessTicks(1);
        return adaptation->isVisible();
    };
    ASSERT_TRUE(WholeProgram::PumpUntil(shown, 20000, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(adaptation));
    WholeProgram::Pump(kPollMs);
    EXPECT_EQ(QApplication::activeWindow(), &at.Window()) << Described(QApplication::activeWindow());
    EXPECT_TRUE(pages.hasFocus()) << "the keys went to " << Described(QApplication::focusWidget());

    const bool on = adaptationOn->isChecked();
    const std::size_t mark = at.Requests().size();
    TypeToTheActiveWindow({"Space", Qt::Key_Space, " "});
    ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    EXPECT_EQ(adaptationOn->isChecked(), on);
    const std::vector<Bytes> requests = at.Requests();
    for (std::size_t i = mark; i < requests.size(); ++i)
        EXPECT_NE(KindOf(requests[i]), RequestKind(0xF0, 0x4D)) << "switched the adaptation: " << Hex(requests[i]);

    ASSERT_TRUE(at.ClickButton(at.Window().ButtonAutoAdaptacja));
    EXPECT_TRUE(QTest::qWaitForWindowActive(adaptation));
}

// The question before the factory settings, put by each parameter page's
// factory button in the program's own message box, takes No from the
// fitter's first Space or Enter: the controller is not asked for its factory
// settings.
TEST(FactorySettingsQuestion, SpaceOrEnterRightAwayAnswersNo)
{
    WholeProgram program(InEnglish(11));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    OpeningsAtHand at(program);
    ASSERT_TRUE(testinput::ShowActive(at.Window()));
    DialogBox->SetPresenter(std::make_shared<zefo::QtMessageBoxPresenter>());
    TFrameTabParametry* const parameters = at.Parameters();
    ASSERT_NE(parameters, nullptr);
    ASSERT_TRUE(at.ClickTab(Tab::Parametry));

    // Every box the program puts up: the question of each round takes the
    // fitter's key, any other box is noted and closed.
    std::optional<Key> due;
    QStringList questions;
    QStringList others;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || QApplication::activeWindow() != box)
            return;
        if (!due) {
            others << box->text();
            box->reject();
            return;
        }
        questions << box->text();
        const Key key = *std::exchange(due, std::nullopt);
        TypeToTheActiveWindow(key);
        // A box the key did not close is closed by its close box.
        if (box->isVisible())
            box->reject();
    });
    boxes.start(kPollMs);

    const std::size_t mark = at.Requests().size();
    for (int page = 0; page < 3; ++page) {
        for (const Key& key : {Key{"Space", Qt::Key_Space, " "}, Key{"Enter", Qt::Key_Return, "\r"}}) {
            SCOPED_TRACE("page " + std::to_string(page) + ", " + key.name);
            ASSERT_TRUE(at.ParameterPages()->currentIndex() == page || at.ClickParameterPage(page));
            due = key;
            ASSERT_TRUE(at.ClickButton(parameters->ButtonUstawieniaFabryczne[page]));
            EXPECT_TRUE(WholeProgram::PumpUntil([&due] { return !due; }, kOpeningTimeoutMs, kPollMs));
        }
    }
    ASSERT_TRUE(at.Drive(kBeyondTheWriteMs));
    boxes.stop();
    const std::vector<Bytes> requests = at.Requests();
    for (std::size_t i = mark; i < requests.size(); ++i)
        EXPECT_NE(KindOf(requests[i]), RequestKind(0xF0, 0x26)) << "asked for the factory settings";
    EXPECT_EQ(questions, QStringList(6, _LANG(QStringLiteral("92_V1"))));
    EXPECT_TRUE(others.isEmpty()) << others.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace whole

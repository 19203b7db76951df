/*
 * Runs the general brand behaviour: a registry of views (views_) that receive the current
 * controller definition in one fixed order and are refreshed in another, the controls that follow
 * the language's charset, the main menus' enabling, the settings-file dialogs, and the main
 * window's close and key handling. The call order is Initialize (settings file, charset controls,
 * screen scale, application event filter), then OnStarted, which shows the window, waits for its
 * first paint, builds the views set by SetLateViews and loads settings again. Views registered
 * late are caught up with state the others already received: the charset list, the language, the
 * attached definition and disabled menus. An application-wide event filter turns the main window's
 * close into MainWindowCloseQuery and its key presses into the gas/petrol switch.
 */
#include "KontrolerAplikacjiMarkiOgolny.h"

#include "ApplicationServices.h"
#include "DialogBox.h"
#include "GuiCustomDialogBox.h"
#include "IniFile.h"
#include "KeyCodes.h"
#include "KontrolerZefo_v2.h"
#include "MyHintWindow.h"
#include "QMZefoLangTranslator.h"
#include "QtMessageBoxPresenter.h"
#include "Zefo_v2.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <stdexcept>

using zefo::EBrandView;

namespace {

// The order in which every view receives the current controller.
constexpr std::array kAttachOrder{
    EBrandView::LanguageMenu,
    EBrandView::FormAboutBox,
    EBrandView::FormAktualizacjaAdapteraOBD,
    EBrandView::FormAktualizacjaRejestratora,
    EBrandView::FormAktualizacjaSter,
    EBrandView::FormAutoAdaptacja,
    EBrandView::FormAutoSearch,
    EBrandView::FormBledyOBD,
    EBrandView::FormKorekcjeWtr,
    EBrandView::FormMsgBoxMapaNieZebrana,
    EBrandView::FormMsgBoxWyborOpcjiVLMPoAutoKalibracji,
    EBrandView::FormInfoOSter,
    EBrandView::FormOpcjeProgramu,
    EBrandView::FormRamkaZamrozona,
    EBrandView::FormUstawCzas,
    EBrandView::FormUstawienieLED,
    EBrandView::FrameAutoKalibracja,
    EBrandView::FrameBledy,
    EBrandView::FrameCentralka,
    EBrandView::FrameKorekcjaOdCisnienia,
    EBrandView::FrameKorekcjaOdTemperatury,
    EBrandView::FrameKorekcjaOdObrotow,
    EBrandView::FrameMapaEmulacjiLambda,
    EBrandView::FrameOscyloskop,
    EBrandView::FrameRejestrator,
    EBrandView::FrameStanSamochoduPanel,
    EBrandView::FrameTabParametry,
    EBrandView::FrameWskazniki,
    EBrandView::FrameWskaznikiCzasuWtr,
    EBrandView::FrameWykresMap,
    // The main window last but one: it reads what the frames inside it set up.
    EBrandView::FormMain,
    EBrandView::CustomDialogBox,
};

// The order of the periodic refresh; the language menu and the auto-search
// window have nothing to refresh.
constexpr std::array kRefreshOrder{
    EBrandView::FormAboutBox,
    EBrandView::FormAktualizacjaAdapteraOBD,
    EBrandView::FormAktualizacjaRejestratora,
    EBrandView::FormAktualizacjaSter,
    EBrandView::FormAutoAdaptacja,
    EBrandView::FormBledyOBD,
    EBrandView::FormKorekcjeWtr,
    EBrandView::FormMsgBoxMapaNieZebrana,
    EBrandView::FormMsgBoxWyborOpcjiVLMPoAutoKalibracji,
    EBrandView::FormInfoOSter,
    EBrandView::FormMain,
    EBrandView::FormOpcjeProgramu,
    EBrandView::FormRamkaZamrozona,
    EBrandView::FormUstawCzas,
    EBrandView::FormUstawienieLED,
    EBrandView::FrameAutoKalibracja,
    EBrandView::FrameBledy,
    EBrandView::FrameCentralka,
    EBrandView::FrameKorekcjaOdCisnienia,
    EBrandView::FrameKorekcjaOdTemperatury,
    EBrandView::FrameKorekcjaOdObrotow,
    EBrandView::FrameMapaEmulacjiLambda,
    EBrandView::FrameOscyloskop,
    EBrandView::FrameRejestrator,
    EBrandView::FrameStanSamochoduPanel,
    EBrandView::FrameTabParametry,
    EBrandView::FrameWskazniki,
    EBrandView::FrameWskaznikiCzasuWtr,
    EBrandView::FrameWykresMap,
    EBrandView::CustomDialogBox,
};

// The forms and frames whose controls follow the language's charset.
constexpr std::array kChangerForms{
    EBrandView::FormMain,
    EBrandView::FormAboutBox,
    EBrandView::FormAktualizacjaSter,
    EBrandView::FormAktualizacjaAdapteraOBD,
    EBrandView::FormAutoAdaptacja,
    EBrandView::FormAutoSearch,
    EBrandView::FormBledyOBD,
    EBrandView::FormInfoOSter,
    EBrandView::FormKorekcjeWtr,
    EBrandView::FormMsgBoxMapaNieZebrana,
    EBrandView::FormMsgBoxWyborOpcjiVLMPoAutoKalibracji,
    EBrandView::FormOpcjeProgramu,
    EBrandView::FormUstawCzas,
    EBrandView::FormUstawienieLED,
    EBrandView::FrameAutoKalibracja,
    EBrandView::FrameBledy,
    EBrandView::FrameCentralka,
    EBrandView::FrameKorekcjaOdCisnienia,
    EBrandView::FrameKorekcjaOdObrotow,
    EBrandView::FrameKorekcjaOdTemperatury,
    EBrandView::FrameMapaEmulacjiLambda,
    EBrandView::FrameOscyloskop,
    EBrandView::FrameStanSamochoduPanel,
    EBrandView::FrameTabParametry,
    EBrandView::FrameWskazniki,
    EBrandView::FrameWykresMap,
};

// Controls that keep their own font.
constexpr std::array kOscilloscopeButtons{"ButtonEject", "ButtonPlay", "ButtonRec",
                                          "ButtonStop",  "ButtonZmniejsz", "ButtonZwieksz"};
// Like the oscilloscope buttons, these labels are taken back out of the charset list after it is
// built.
constexpr std::array kCelsiusLabels{"LabelCelcius1", "LabelCelcius2", "LabelCelcius3"};

// These are looked up by object name inside the main window; a name that is not found yields null
// and is skipped.
constexpr std::array kMainMenus{"MainMenuPort",   "MainMenuOkno",         "MainMenuJezyk", "MainMenuAktualizacja",
                                "MainMenuOpcje", "MainMenuDokumentacja", "MainMenuHelp"};

// A menu is switched through its action, so its entry in the menu bar greys out too.
void SetObjectEnabled(QObject* object, bool enabled)
{
    // QMenu is tested before QWidget because a menu is also a widget. A null object matches no
    // branch and changes nothing.
    if (auto* menu = qobject_cast<QMenu*>(object))
        menu->menuAction()->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setEnabled(enabled);
}

// "Description|pattern|..." pairs, the form the language files give, as a
// file-dialog filter; a text without '|' is taken as it is.
QString DialogFilter(const QString& text)
{
    // Example: "Files|*.ust;*.bak" splits into two parts and becomes "Files (*.ust *.bak)". With
    // three parts, the last unpaired part is dropped, because the loop needs i+1 within the list.
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return text;
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QStringLiteral("(") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                                 QLatin1Char(')');
        // A description that already shows its patterns is not given them twice.
        filters << (parts[i].trimmed().endsWith(patterns) ? parts[i].trimmed() : parts[i] + QLatin1Char(' ') + patterns);
    }
    // ";;" is the separator Qt's file dialogs use between filters.
    return filters.join(QStringLiteral(";;"));
}

// Runs the event loop until `window` has been painted once, for at most
// `limit` milliseconds (a window that opens minimised is not painted).
void WaitForFirstPaint(QWidget& window, int limit)
{
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(QEventLoop& loop) : loop_(loop) {}
        bool painted = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Only the first paint quits the loop; later paints are ignored.
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                loop_.quit();
            }
            // Returning false lets the paint reach the window.
            return false;
        }

    private:
        QEventLoop& loop_;
    };
    QEventLoop loop;
    PaintWatch watch(loop);
    window.installEventFilter(&watch);
    // One pass of the event loop may already paint the window; the bounded wait below runs only if
    // it did not.
    QApplication::processEvents();
    if (!watch.painted) {
        // The timer is owned by the loop's context, so it quits after `limit` ms at the latest; a
        // paint quits the loop sooner.
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The filter must be removed before `watch` leaves scope on the stack.
    window.removeEventFilter(&watch);
}

// The hourglass while a settings file is read or written.
class WaitCursor {
public:
    WaitCursor()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Events are processed so the cursor is shown before the blocking file work starts.
        QApplication::processEvents();
    }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The hint window is made and installed only when a Qt application exists. The global DialogBox is
// created here with the Qt presenter, and the custom dialog box registers itself as a view.
TKontrolerAplikacjiMarkiOgolny::TKontrolerAplikacjiMarkiOgolny()
    : chooser_(std::make_unique<zefo::DialogSettingsFileChooser>()),
      translator_(std::make_unique<TQMZefoLangTranslator>())
{
    if (QCoreApplication::instance()) {
        hintWindow_ = std::make_unique<TMyHintWindow>();
        QCoreApplication::instance()->installEventFilter(hintWindow_.get());
    }
    DialogBox = std::make_shared<TDialogBox>(std::make_shared<zefo::QtMessageBoxPresenter>());
    customDialogBox_ = std::make_shared<TGuiCustomDialogBox>();
    views_.Register(EBrandView::CustomDialogBox, customDialogBox_->AsBrandView());
}

TKontrolerAplikacjiMarkiOgolny::~TKontrolerAplikacjiMarkiOgolny() = default;

void TKontrolerAplikacjiMarkiOgolny::Initialize()
{
    // The settings file is opened here; CatchUp relies on iniFile_ being set to know that
    // Initialize has run.
    iniFile_ = std::make_unique<zefo::IniFile>(GetSettingsFileName());

    ListCharsetControls();

    // With no primary screen, screenScale_ keeps its initial value.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenScale_ = ComputeScreenScale(screen->size().width(), screen->size().height());

    // The main window and the application filter are hooked only if a FormMain view is registered
    // by now.
    if (QWidget* main = views_.Widget(EBrandView::FormMain)) {
        hookedMainWindow_ = main;
        // One filter at the application sees the window's close and every key
        // before the control that has the focus.
        QCoreApplication::instance()->installEventFilter(this);
    }
}

// An empty filter means every charset form. The application object is added only on the first
// call, judged before anything is added, and the snapshot is taken before the main window form and
// the fixed-font controls are removed again.
void TKontrolerAplikacjiMarkiOgolny::ListCharsetControls(const ViewFilter& wanted)
{
    std::vector<QObject*> components;
    for (const EBrandView which : kChangerForms)
        if (QWidget* form = !wanted || wanted(which) ? views_.Widget(which) : nullptr)
            components.push_back(form);
    const bool first = controlsChanger_.GetControls().empty();
    if (first && QCoreApplication::instance())
        components.push_back(QCoreApplication::instance());
    controlsChanger_.AddControls(components);
    controlsChanger_.TakeSnapshot();

    controlsChanger_.RemoveControl(views_.Widget(EBrandView::FormMain));
    for (const char* name : kOscilloscopeButtons)
        if (QWidget* button = views_.Control<QWidget>(EBrandView::FrameOscyloskop, name))
            controlsChanger_.RemoveControl(button);
    for (const char* name : kCelsiusLabels)
        if (QWidget* label = views_.Control<QWidget>(EBrandView::FrameTabParametry, name))
            controlsChanger_.RemoveControl(label);
}

void TKontrolerAplikacjiMarkiOgolny::SetLateViews(LateViews late)
{
    lateViews_ = std::move(late);
}

// This does nothing unless SetLateViews gave a build function. Registration counts are taken per
// view before the build, and a view whose count changes afterwards is new. For example, a frame
// going from 0 to 1 registrations is caught up, while FormMain, unchanged, is skipped.
void TKontrolerAplikacjiMarkiOgolny::BuildLateViews()
{
    if (!lateViews_.build)
        return;
    // The exchange empties lateViews_, so a second or re-entrant call finds no build and returns.
    const LateViews late = std::exchange(lateViews_, {});
    std::array<std::size_t, zefo::BrandViewCount> earlier{};
    for (std::size_t i = 0; i < earlier.size(); ++i)
        earlier[i] = views_.Registrations(static_cast<EBrandView>(i));
    late.build();
    CatchUp([this, &earlier](EBrandView which) {
        return views_.Registrations(which) != earlier[static_cast<std::size_t>(which)];
    });
    if (late.caughtUp)
        late.caughtUp();
}

// Each step replays something earlier views already have, and only when it happened: charset after
// Initialize, language once a file name is set, the definition once SetVirtualZefo has run, and
// menus only if they are disabled.
void TKontrolerAplikacjiMarkiOgolny::CatchUp(const ViewFilter& wanted)
{
    if (iniFile_)
        ListCharsetControls(wanted);
    if (!translator_->GetLanguageFileName().isEmpty())
        GiveLanguage(wanted);
    if (attached_) {
        AttachViews(attachedZefo_.lock(), wanted);
        AfterViewsAttached(wanted);
        ProcessPickedViews(wanted);
    }
    if (!menusEnabled_)
        SetMainMenusEnabled(false);
}

// The OBD choice shows only when both OBD views are registered, and the VLM2 choice only when the
// map message box is registered.
void TKontrolerAplikacjiMarkiOgolny::ShowAdaptationChoices()
{
    using namespace zefo;
    if (!views_.Widget(EBrandView::FormAutoAdaptacja))
        return;
    if (QWidget* obd = views_.Control<QWidget>(EBrandView::FormAutoAdaptacja, "RadioButtonAdaptacjaOBD"))
        obd->setVisible(views_.Find(EBrandView::FormAktualizacjaAdapteraOBD) && views_.Find(EBrandView::FormBledyOBD));
    if (QWidget* vlm = views_.Control<QWidget>(EBrandView::FormAutoAdaptacja, "RadioButtonAdaptacjaVLM2"))
        vlm->setVisible(views_.Find(EBrandView::FormMsgBoxMapaNieZebrana) != nullptr);
}

void TKontrolerAplikacjiMarkiOgolny::OnStarted()
{
    using namespace zefo;
    LoadSettings(); // the window is hidden: the switch key and the window state only
    QApplication::processEvents();
    if (QWidget* main = views_.Widget(EBrandView::FormMain)) {
        main->setVisible(true);
        // What is out of sight is built once the window has been drawn,
        // before any view reads its settings.
        constexpr int kFirstPaintWaitMs = 150;
        WaitForFirstPaint(*main, kFirstPaintWaitMs);
    } else {
        QApplication::processEvents();
    }
    BuildLateViews();
    ShowAdaptationChoices();
    LoadSettings(); // now every view reads its section
    QApplication::processEvents();
    // The port menu runs last, after every view has read its settings.
    if (const BrandView* portMenu = views_.Find(EBrandView::GuiPortMenu); portMenu && portMenu->run)
        portMenu->run();
}

void TKontrolerAplikacjiMarkiOgolny::OnShutdown() {}

void TKontrolerAplikacjiMarkiOgolny::AttachFirmwareUpdate(std::shared_ptr<TAVirtualZefo> zefo)
{
    // Without a firmware-update view this does nothing; otherwise the view gets the definition
    // before it is run.
    if (const zefo::BrandView* update = views_.Find(EBrandView::GuiAktualizacjaSter)) {
        if (update->setVirtualZefo)
            update->setVirtualZefo(zefo);
        if (update->run)
            update->run();
    }
}

void TKontrolerAplikacjiMarkiOgolny::OnServiceIntervalReached()
{
    if (!DialogBox)
        return;
    // Only a Yes answer opens the modal time-setting dialog.
    const int answer = DialogBox->Show(3, Translate(QStringLiteral("820")), zefo::mb::YesNo);
    if (answer != zefo::mb::IdYes)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(views_.Widget(EBrandView::FormUstawCzas)))
        dialog->exec();
}

void TKontrolerAplikacjiMarkiOgolny::ProcessOscilloscope()
{
    if (const zefo::BrandView* oscilloscope = views_.Find(EBrandView::GuiOscyloskop); oscilloscope && oscilloscope->process)
        oscilloscope->process();
}

void TKontrolerAplikacjiMarkiOgolny::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo)
{
    // currentDefinition_ is set only when the definition is a TZefo_v2, and currentZefo_ is
    // cleared otherwise. attachedZefo_ and attached_ let CatchUp attach views registered later.
    currentDefinition_ = dynamic_cast<TZefo_v2*>(zefo.get());
    currentZefo_ = currentDefinition_ ? zefo : nullptr;
    attachedZefo_ = zefo;
    attached_ = true;
    AttachViews(zefo);
    AfterViewsAttached({});
}

void TKontrolerAplikacjiMarkiOgolny::AfterViewsAttached(const ViewFilter&) {}

void TKontrolerAplikacjiMarkiOgolny::ProcessViews()
{
    ProcessPickedViews();
}

void TKontrolerAplikacjiMarkiOgolny::AttachViews(const std::shared_ptr<TAVirtualZefo>& zefo, const ViewFilter& wanted)
{
    // Views without a setVirtualZefo callback are skipped; an empty filter takes every view.
    views_.ForEach(kAttachOrder, [&](EBrandView which, const zefo::BrandView& view) {
        if (view.setVirtualZefo && (!wanted || wanted(which)))
            view.setVirtualZefo(zefo);
    });
}

void TKontrolerAplikacjiMarkiOgolny::ProcessPickedViews(const ViewFilter& wanted)
{
    // The refresh order differs from the attach order: FormMain is refreshed in the middle, not
    // last but one.
    views_.ForEach(kRefreshOrder, [&](EBrandView which, const zefo::BrandView& view) {
        if (view.process && (!wanted || wanted(which)))
            view.process();
    });
}

QString TKontrolerAplikacjiMarkiOgolny::GetDefaultLanguageFile()
{
    throw std::logic_error("no body");
}

QString TKontrolerAplikacjiMarkiOgolny::Translate(const QString& key)
{
    return translator_->Translate(key);
}

QString TKontrolerAplikacjiMarkiOgolny::GetProductName()
{
    throw std::logic_error("no body");
}

QString TKontrolerAplikacjiMarkiOgolny::GetWebAddressText()
{
    // When the about box or its label is missing, the result is an empty string.
    const auto* label = views_.Control<QObject>(EBrandView::FormAboutBox, "LabelWWW");
    return label ? label->property("text").toString() : QString();
}

QString TKontrolerAplikacjiMarkiOgolny::GetExtraMessageText()
{
    return {};
}

void TKontrolerAplikacjiMarkiOgolny::EnableMainMenus()
{
    SetMainMenusEnabled(true);
}

void TKontrolerAplikacjiMarkiOgolny::DisableMainMenus()
{
    SetMainMenusEnabled(false);
}

void TKontrolerAplikacjiMarkiOgolny::SetMainMenusEnabled(bool enabled)
{
    // The state is stored even when there is no main window, so CatchUp can later disable the
    // menus of late views.
    menusEnabled_ = enabled;
    if (QWidget* main = views_.Widget(EBrandView::FormMain)) {
        for (const char* name : kMainMenus)
            SetObjectEnabled(main->findChild<QObject*>(QString::fromLatin1(name)), enabled);
        // The main window reads this property to allow or refuse tab changes.
        main->setProperty("tabChangeAllowed", enabled);
        SetObjectEnabled(main->findChild<QWidget*>(QStringLiteral("ButtonInfo")), enabled);
        SetObjectEnabled(main->findChild<QWidget*>(QStringLiteral("PanelStatus1")), enabled);
    }
    SetObjectEnabled(views_.Widget(EBrandView::FrameCentralka), enabled);
    SetObjectEnabled(views_.Control<QWidget>(EBrandView::FrameWskazniki, "GroupBoxAktyWtr"), enabled);
    SetObjectEnabled(views_.Widget(EBrandView::FormAutoAdaptacja), enabled);
    SetObjectEnabled(views_.Widget(EBrandView::FormKorekcjeWtr), enabled);
}

QString TKontrolerAplikacjiMarkiOgolny::ChooseSettingsFile(bool save)
{
    zefo::SettingsFileChooser::Request request;
    // The two filters come from the language file; "ust" is appended when a name is typed without
    // a suffix.
    request.filter = DialogFilter(Translate(save ? QStringLiteral("91_V1") : QStringLiteral("90_V1")));
    request.defaultSuffix = QStringLiteral("ust");
    request.folder = settingsFileFolder_;
    const QString path = save ? chooser_->ChooseSave(request) : chooser_->ChooseOpen(request);
    // A cancelled dialog returns an empty path and leaves the remembered folder as it was.
    if (!path.isEmpty())
        settingsFileFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void TKontrolerAplikacjiMarkiOgolny::OpenSettingsFile()
{
    const QString path = ChooseSettingsFile(false);
    if (path.isEmpty())
        return;
    // The wait cursor appears only after a path is chosen, so it is not shown over the dialog.
    const WaitCursor wait;
    if (zefo::ApplicationServices* application = zefo::ApplicationServices::Current())
        application->OpenSettingsFile(path);
}

void TKontrolerAplikacjiMarkiOgolny::SaveSettingsFile()
{
    const QString path = ChooseSettingsFile(true);
    if (path.isEmpty())
        return;
    const WaitCursor wait;
    if (zefo::ApplicationServices* application = zefo::ApplicationServices::Current())
        application->SaveSettingsFile(path);
}

void TKontrolerAplikacjiMarkiOgolny::OnSuspend()
{
    // The main window is hidden on sleep; OnResume shows it again on wake.
    if (QWidget* main = views_.Widget(EBrandView::FormMain))
        main->setVisible(false);
}

void TKontrolerAplikacjiMarkiOgolny::OnResume()
{
    if (QWidget* main = views_.Widget(EBrandView::FormMain))
        main->setVisible(true);
}

void TKontrolerAplikacjiMarkiOgolny::CancelNextClose()
{
    // This takes effect once: the next MainWindowCloseQuery refuses that close and clears the
    // flag.
    cancelNextClose_ = true;
}

double TKontrolerAplikacjiMarkiOgolny::GetScreenScale()
{
    return screenScale_;
}

double TKontrolerAplikacjiMarkiOgolny::ComputeScreenScale(int width, int height)
{
    // Worked example: 1920×1080 gives min(2.4, 1079) = 2.4; 1024×768 gives 1.28; 640 wide gives
    // 0.8, raised to 1.0.
    return std::max(1.0, std::min(width * 0.00125, height - 1.0));
}

void TKontrolerAplikacjiMarkiOgolny::SetGasPetrolSwitchKey(std::uint16_t key)
{
    gasPetrolSwitchKey_ = key;
}

std::uint16_t TKontrolerAplikacjiMarkiOgolny::GetGasPetrolSwitchKey()
{
    return gasPetrolSwitchKey_;
}

bool TKontrolerAplikacjiMarkiOgolny::IsMainWindowVisible()
{
    const QWidget* main = views_.Widget(EBrandView::FormMain);
    return main && main->isVisible();
}

void TKontrolerAplikacjiMarkiOgolny::SetSettingsFileChooser(std::unique_ptr<zefo::SettingsFileChooser> chooser)
{
    // A null chooser brings back the default file dialog.
    chooser_ = chooser ? std::move(chooser) : std::make_unique<zefo::DialogSettingsFileChooser>();
}

void TKontrolerAplikacjiMarkiOgolny::SetShowHint(bool show)
{
    if (hintWindow_)
        hintWindow_->SetShowHint(show);
}

bool TKontrolerAplikacjiMarkiOgolny::IsTypingTarget(const QWidget* focus)
{
    if (!focus)
        return false;
    // A line edit or spin box takes keys even when read-only: the options'
    // switch-key edit records the very key that would switch the fuel.
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    // A non-editable combo box does not take typing, so the switch key still works there.
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    // The viewport of a text edit can hold the focus itself.
    return focus->parentWidget() && (qobject_cast<const QTextEdit*>(focus->parentWidget()) ||
                                     qobject_cast<const QPlainTextEdit*>(focus->parentWidget()));
}

bool TKontrolerAplikacjiMarkiOgolny::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* const main = hookedMainWindow_;
    if (!main)
        return false;
    // A refused close is ignored and consumed so the main window stays open; an allowed one goes
    // on to the window.
    if (watched == main && event->type() == QEvent::Close) {
        if (!MainWindowCloseQuery()) {
            event->ignore();
            return true;
        }
        return false;
    }
    // The filter sits on the application, so a key press that travels up to each parent passes
    // through here again; only the widget it starts at is matched.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // A key travels up from the control that has the focus; it is taken
        // once, where it starts.
        QWidget* const first = main->focusWidget() ? main->focusWidget() : main;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats its press; the fuel is switched once per press,
        // not back and forth at the keyboard's repeat rate.
        if (watched == first && !key->isAutoRepeat() && !IsTypingTarget(first)) {
            MainWindowKeyDown(zefo::VirtualKeyFromKeyPress(key->key(), key->modifiers(), key->nativeVirtualKey()));
        }
    }
    return false;
}

bool TKontrolerAplikacjiMarkiOgolny::MainWindowCloseQuery()
{
    // Both notifications fire before the flag is read, so any handler can still call
    // CancelNextClose for this close.
    OnMainWindowCloseQuery.Fire(nullptr);
    if (zefo::ApplicationServices* application = zefo::ApplicationServices::Current())
        application->FireApplicationClosing();
    if (!cancelNextClose_)
        return true;
    cancelNextClose_ = false;
    return false;
}

void TKontrolerAplikacjiMarkiOgolny::MainWindowKeyDown(std::uint16_t virtualKey)
{
    // Nothing happens unless the key equals the stored switch key and a TZefo_v2 definition is
    // attached.
    if (virtualKey != gasPetrolSwitchKey_ || !currentDefinition_)
        return;
    if (TKontrolerZefo_v2* kontroler = currentDefinition_->GetKontrolerZefo())
        kontroler->ToggleGasPetrol();
}

TKontrolerAplikacjiMarkiOgolny* BrandController()
{
    // The result is null when no brand controller exists or it is of another type.
    return dynamic_cast<TKontrolerAplikacjiMarkiOgolny*>(KontrolerAplikacjiMarki.get());
}

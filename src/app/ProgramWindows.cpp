/*
 * Builds the main window at once and defers the rest. The constructor makes the main window under
 * the program style, publishes it through the FormMain global, registers it with the brand views
 * and gives the brand controller two callbacks: the first builds the out-of-sight frames and then
 * every dialog, and the second tells the window they have caught up. BuildDialogs gives each
 * dialog the main window as its parent, registers it under its EBrandView key and wires the
 * actions between windows. It keeps the connected-event subscriptions alive in members.
 * BuildEverything runs the deferred work at once.
 */
#include "ProgramWindows.h"

#include "AdaptationWindows.h"
#include "ApplicationSubscription.h"
#include "BrandViews.h"
#include "FirmwareUpdateConnection.h"
#include "FormAboutBox.h"
#include "FormAktualizacjaSter.h"
#include "FormAutoSearch.h"
#include "FormInfoOSter.h"
#include "FormKorekcjeWtr.h"
#include "FormMain.h"
#include "FormOpcjeProgramu.h"
#include "FormUstawCzas.h"
#include "FormUstawienieLED.h"
#include "FrameCentralka.h"
#include "FrameOscyloskop.h"
#include "FrameTabParametry.h"
#include "FrameView.h"
#include "GuiCentralka.h"
#include "GuiInfoOSter.h"
#include "GuiUstawCzas.h"
#include "GuiUstawienieLED.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarkiOgolny.h"
#include "ProgramStyle.h"
#include "StartupStamps.h"

namespace zefo {

namespace {

// The program's style is in force before its first window is made.
std::unique_ptr<TFormMain> MakeMainWindow()
{
    UseProgramStyle();
    return std::make_unique<TFormMain>(nullptr, TFormMain::ProgramTabFrames(), TFormMain::EFrames::InSightFirst);
}

} // namespace

ProgramWindows::ProgramWindows(TKontrolerAplikacji& application, TKontrolerAplikacjiMarkiOgolny& brand)
    : brand_(brand), window_(MakeMainWindow())
{
    // Publishes the window through the FormMain global; window_ still owns it.
    FormMain = window_.get();
    StartupStamp("main window");
    window_->RegisterIn(brand.Views());
    // The first callback holds `application` by reference, so the application controller must
    // outlive this object. Both callbacks capture this, which is why the destructor clears them.
    brand.SetLateViews({[this, &application] {
                            window_->BuildOutOfSightFrames(brand_.Views());
                            BuildDialogs(application);
                        },
                        [this] { window_->OutOfSightFramesCaughtUp(); }});
}

void ProgramWindows::BuildDialogs(TKontrolerAplikacji& application)
{
    TFormMain* const window = window_.get();
    BrandViews& registry = brand_.Views();
    // Each dialog gets the main window as its constructor's parent; only raw pointers are kept
    // here.
    FormAboutBox = new TFormAboutBox(window);
    FormAboutBox->RegisterIn(registry);
    FormAutoSearch = new TFormAutoSearch(application, window);
    registry.Register(EBrandView::FormAutoSearch, FormAutoSearch->AsBrandView());
    auto* update = new TFormAktualizacjaSter(window);
    // The update dialog's GUI gets its connection to the application only once both the
    // application and that GUI exist.
    update->Gui().SetHost(std::make_shared<FirmwareUpdateConnection>(application, update->Gui()));
    registry.Register(EBrandView::FormAktualizacjaSter, update->AsBrandView());
    registry.Register(EBrandView::GuiAktualizacjaSter, update->AsGuiBrandView());
    auto* serviceInterval = new TFormUstawCzas(window);
    registry.Register(EBrandView::FormUstawCzas, serviceInterval->AsBrandView());
    auto* ledThresholds = new TFormUstawienieLED(window);
    registry.Register(EBrandView::FormUstawienieLED, ledThresholds->AsBrandView());
    // One handler is shared by the central frame and the parameters tab, so both open the same LED
    // thresholds dialog.
    const auto showLedThresholds = [ledThresholds] { ledThresholds->Gui().ShowForm(); };
    // findChild returns null when the frame is absent, and then the handler is simply not set.
    if (auto* centralka = window->findChild<TFrameCentralka*>())
        centralka->Gui().ShowLedThresholds = showLedThresholds;
    auto* options = new TFormOpcjeProgramu(window);
    registry.Register(EBrandView::FormOpcjeProgramu, options->AsBrandView());
    registry.Register(EBrandView::GuiOpcjeProgramu, options->AsGuiBrandView());
    auto* injectorCorrections = new TFormKorekcjeWtr(window);
    registry.Register(EBrandView::FormKorekcjeWtr, views::FrameView(injectorCorrections));
    // The parameters tab is also optional; its actions are wired only when it is found.
    if (auto* parameters = window->findChild<TFrameTabParametry*>()) {
        parameters->Gui().Actions().showLedThresholds = showLedThresholds;
        parameters->Gui().Actions().showInjectorCorrections = [injectorCorrections] { injectorCorrections->show(); };
    }
    auto* information = new TFormInfoOSter(window);
    information->ShowServiceInterval = [serviceInterval] { serviceInterval->Gui().ShowForm(); };
    registry.Register(EBrandView::FormInfoOSter, information->AsBrandView());
    // The subscription is tied to the application's lifetime object and held in a member, so the
    // information dialog receives OnConnected until this object goes.
    informationConnected_ = std::make_unique<ApplicationSubscription>(application.Lifetime());
    informationConnected_->Add(application.OnConnected, &information->Gui(), &TGuiInfoOSter::OnConnected);

    // The adaptation windows return their own subscription, which is kept the same way.
    adaptationConnected_ = CreateAdaptationWindows(*window, registry, application);
}

ProgramWindows::~ProgramWindows()
{
    // The brand controller outlives this object; its late views were ours.
    brand_.SetLateViews({});
}

void ProgramWindows::BuildEverything() const
{
    // Runs the deferred callbacks now. The oscilloscope frame is checked for null before its
    // search form is built.
    brand_.BuildLateViews();
    if (window_->FrameOscyloskop)
        window_->FrameOscyloskop->SearchForm();
}

} // namespace zefo

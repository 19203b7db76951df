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
#include "StartupStamps.h"

namespace zefo {

ProgramWindows::ProgramWindows(TKontrolerAplikacji& application, TKontrolerAplikacjiMarkiOgolny& brand)
    : window_(std::make_unique<TFormMain>())
{
    TFormMain* const window = window_.get();
    FormMain = window;
    StartupStamp("main window");
    window->RegisterIn(brand.Views());
    FormAboutBox = new TFormAboutBox(window);
    FormAboutBox->RegisterIn(brand.Views());
    FormAutoSearch = new TFormAutoSearch(application, window);
    brand.Views().Register(EBrandView::FormAutoSearch, FormAutoSearch->AsBrandView());
    auto* update = new TFormAktualizacjaSter(window);
    update->Gui().SetHost(std::make_shared<FirmwareUpdateConnection>(application, update->Gui()));
    brand.Views().Register(EBrandView::FormAktualizacjaSter, update->AsBrandView());
    brand.Views().Register(EBrandView::GuiAktualizacjaSter, update->AsGuiBrandView());
    auto* serviceInterval = new TFormUstawCzas(window);
    brand.Views().Register(EBrandView::FormUstawCzas, serviceInterval->AsBrandView());
    auto* ledThresholds = new TFormUstawienieLED(window);
    brand.Views().Register(EBrandView::FormUstawienieLED, ledThresholds->AsBrandView());
    const auto showLedThresholds = [ledThresholds] { ledThresholds->Gui().ShowForm(); };
    if (auto* centralka = window->findChild<TFrameCentralka*>())
        centralka->Gui().ShowLedThresholds = showLedThresholds;
    auto* options = new TFormOpcjeProgramu(window);
    brand.Views().Register(EBrandView::FormOpcjeProgramu, options->AsBrandView());
    brand.Views().Register(EBrandView::GuiOpcjeProgramu, options->AsGuiBrandView());
    auto* injectorCorrections = new TFormKorekcjeWtr(window);
    brand.Views().Register(EBrandView::FormKorekcjeWtr, views::FrameView(injectorCorrections));
    if (auto* parameters = window->findChild<TFrameTabParametry*>()) {
        parameters->Gui().Actions().showLedThresholds = showLedThresholds;
        parameters->Gui().Actions().showInjectorCorrections = [injectorCorrections] { injectorCorrections->show(); };
    }
    auto* information = new TFormInfoOSter(window);
    information->ShowServiceInterval = [serviceInterval] { serviceInterval->Gui().ShowForm(); };
    brand.Views().Register(EBrandView::FormInfoOSter, information->AsBrandView());
    informationConnected_ = std::make_unique<ApplicationSubscription>(application.Lifetime());
    informationConnected_->Add(application.OnConnected, &information->Gui(), &TGuiInfoOSter::OnConnected);

    adaptationConnected_ = CreateAdaptationWindows(*window, brand.Views(), application);
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::BuildEverything() const
{
    if (window_->FrameOscyloskop)
        window_->FrameOscyloskop->SearchForm();
}

} // namespace zefo

/*
 * Builds the auto-adaptation window and its two message boxes as children of the main window and
 * registers each with the brand's views. It also wires their map-state callback and the controller
 * lookup, and returns a subscription that holds their connected-event handlers.
 */
#include "AdaptationWindows.h"

#include "FormAutoAdaptacja.h"
#include "FormMsgBoxMapaNieZebrana.h"
#include "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji.h"
#include "FrameOscyloskop.h"
#include "GuiAutoAdaptacja.h"
#include "GuiWykresMap.h"
#include "KontrolerAplikacji.h"
#include "Zefo_v2.h"

namespace zefo {

std::unique_ptr<ApplicationSubscription> CreateAdaptationWindows(QWidget& mainWindow, BrandViews& views,
                                                                 TKontrolerAplikacji& application)
{
    // Looks GuiWykresMap up on every call, so it does nothing while no map view exists.
    const auto showMapState = [] {
        if (GuiWykresMap)
            GuiWykresMap->ShowStan();
    };
    auto* mapBox = new TFormMsgBoxMapaNieZebrana(&mainWindow);
    mapBox->ShowMapStateView = showMapState;
    views.Register(EBrandView::FormMsgBoxMapaNieZebrana, mapBox->AsBrandView());
    auto* options = new TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji(&mainWindow);
    views.Register(EBrandView::FormMsgBoxWyborOpcjiVLMPoAutoKalibracji, options->AsBrandView());

    auto* adaptation = new TFormAutoAdaptacja(&mainWindow);
    // The oscilloscope frame is found among the main window's children, so it must already be
    // built for the window to get it.
    adaptation->SetOscilloscope({mainWindow.findChild<TFrameOscyloskop*>(), {}});
    adaptation->SetMapBox(mapBox);
    adaptation->Gui().ShowMapStateView = showMapState;
    // Asks the application on each call, so the window works with whichever definition is current
    // at that moment.
    adaptation->CurrentController = [&application]() -> std::shared_ptr<TAVirtualZefo> {
        return application.GetVirtualZefo();
    };
    views.Register(EBrandView::FormAutoAdaptacja, adaptation->AsBrandView());
    views.Register(EBrandView::GuiAutoAdaptacja, adaptation->AsGuiBrandView());

    auto connected = std::make_unique<ApplicationSubscription>(application.Lifetime());
    connected->Add(application.OnConnected, mapBox, &TFormMsgBoxMapaNieZebrana::OnConnected);
    connected->Add(application.OnConnected, &adaptation->Gui(), &TGuiAutoAdaptacja::OnConnected);
    return connected;
}

} // namespace zefo

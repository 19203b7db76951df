#include "FormAutoSearch.h"
#include "GuiPortMenu.h"
#include "GuiStatusPolaczenia.h"
#include "KontrolerAplikacji.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fires every event a view of the main window listens to.
void FireViewEvents(TKontrolerAplikacji& application)
{
    for (TNotifyEventList* event : {&application.OnConnecting, &application.OnConnected,
                                    &application.OnBootloaderFound, &application.OnDisconnected,
                                    &application.OnAutoSearchStarted, &application.OnAutoSearchProbing,
                                    &application.OnAutoSearchFound, &application.OnAutoSearchFinished})
        event->Fire(nullptr);
}

// The views a main window makes beside its application controller.
struct Views {
    explicit Views(TKontrolerAplikacji& application)
        : status(application), portMenu(application), search(new TFormAutoSearch(application, nullptr))
    {
        status.SetPanels(&panel, &panel);
    }

    QLabel panel;
    TGuiStatusPolaczenia status;
    TGuiPortMenu portMenu;
    std::unique_ptr<TFormAutoSearch> search;
};

TEST(ApplicationSubscription, ViewsThatGoLeaveTheirControllerEvenWhenAnotherControllerWasMadeLater)
{
    TKontrolerAplikacji own(false);
    TKontrolerAplikacji later(false);
    {
        Views views(own);
        FireViewEvents(own);
        EXPECT_EQ(views.status.GetState(), TGuiStatusPolaczenia::kNotConnected);
    }
    FireViewEvents(own); // reaches no view that is gone
    FireViewEvents(later);
}

TEST(ApplicationSubscription, ViewsThatOutliveTheirControllerLeaveItsEventsAlone)
{
    auto application = std::make_unique<TKontrolerAplikacji>(false);
    Views views(*application);
    application.reset(); // the program ends the controller before its windows
}

TEST(ApplicationSubscription, TheSearchWindowClosedAfterItsControllerEndedLeavesItAlone)
{
    auto application = std::make_unique<TKontrolerAplikacji>(false);
    TFormAutoSearch search(*application, nullptr);
    search.show();
    application.reset();
    // Closing stops a search of a controller that is still there; this one
    // is gone, so the window only hides.
    search.close();
    EXPECT_FALSE(search.isVisible());
}

} // namespace

#pragma once

#include "ApplicationSubscription.h"
#include "BrandViews.h"

#include <memory>

class QWidget;
class TKontrolerAplikacji;

namespace zefo {

// Makes the auto-adaptation window and its two boxes, owned by the main
// window, and registers them with the brand's views. The subscription it
// returns keeps their handlers of the connected event.
std::unique_ptr<ApplicationSubscription> CreateAdaptationWindows(QWidget& mainWindow, BrandViews& views,
                                                                 TKontrolerAplikacji& application);

} // namespace zefo

#pragma once

#include "ApplicationSubscription.h"
#include "TColor.h"
#include "VCLControlWrapper.h"

#include <cstdint>
#include <memory>

class QWidget;
class TAVirtualZefo;
class TKontrolerAplikacji;

// The connection state in the status bar: a coloured panel with the state's
// word (not connected, connecting, connected). A click on it disconnects an
// open link or lets the port menu connect.
//
// Handlers stay subscribed to the application controller until this object
// ends, unless that controller has ended already.
class TGuiStatusPolaczenia {
public:
    enum : std::uint8_t { kNotConnected = 0, kConnecting = 1, kConnected = 2 };

    static constexpr zefo::TColor kRed = 255;
    static constexpr zefo::TColor kYellow = 0xFFFF;

    explicit TGuiStatusPolaczenia(TKontrolerAplikacji& application);
    virtual ~TGuiStatusPolaczenia() = default;
    TGuiStatusPolaczenia(const TGuiStatusPolaczenia&) = delete;
    TGuiStatusPolaczenia& operator=(const TGuiStatusPolaczenia&) = delete;

    void SetPanels(QWidget* colourPanel, QWidget* textPanel);
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo);
    void ShowDisconnected();
    void ShowConnecting();
    void ShowConnected();
    void OnPanelClick();

    std::uint8_t GetState() const { return state; }

private:
    void Show(std::uint8_t newState);

    TKontrolerAplikacji& application;
    TVCLControlWrapper colourControl;
    TVCLControlWrapper textControl;
    std::shared_ptr<TAVirtualZefo> zefo;
    const zefo::TColor connectedColour = zefo::clBtnFace;
    std::uint8_t state = kNotConnected;
    zefo::ApplicationSubscription subscription;
};

// The main window's connection-state panel logic; empty while there is none.
extern std::shared_ptr<TGuiStatusPolaczenia> GuiStatusPolaczenia;

/*
 * Keeps the status-bar connection panel in step with the application controller. The constructor
 * subscribes to the connecting, connected, boot-loader-found and disconnected events, and each
 * handler goes through Show, which records the state and sets the caption and colour from tables
 * indexed by that state. SetPanels wires the panels' clicks to OnPanelClick, which disconnects an
 * open port, asks the port menu to connect, or does nothing while a connection attempt runs.
 */
#include "GuiStatusPolaczenia.h"

#include "GuiPortMenu.h"
#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "VirtualZefoInterfaces.h"

#include <QWidget>

#include <array>
#include <utility>

std::shared_ptr<TGuiStatusPolaczenia> GuiStatusPolaczenia;

namespace {

// A panel that draws its own caption takes it through its Caption property.
void SetCaption(TVCLControlWrapper& wrapper, const QString& text)
{
    // With no control, or a control without a Caption property, the wrapper's own text is set
    // instead.
    QWidget* const control = wrapper.GetControl();
    if (control && control->metaObject()->indexOfProperty("Caption") >= 0)
        control->setProperty("Caption", text);
    else
        wrapper.SetText(text);
}

} // namespace

TGuiStatusPolaczenia::TGuiStatusPolaczenia(TKontrolerAplikacji& application_)
    : application(application_), subscription(application_.Lifetime())
{
    subscription.Add(application.OnConnecting, this, &TGuiStatusPolaczenia::ShowConnecting);
    subscription.Add(application.OnConnected, this, &TGuiStatusPolaczenia::ShowConnected);
    // A found boot loader is shown in the same way as a connection.
    subscription.Add(application.OnBootloaderFound, this, &TGuiStatusPolaczenia::ShowConnected);
    subscription.Add(application.OnDisconnected, this, &TGuiStatusPolaczenia::ShowDisconnected);
}

void TGuiStatusPolaczenia::SetPanels(QWidget* colourPanel, QWidget* textPanel)
{
    colourControl.SetControl(colourPanel);
    textControl.SetControl(textPanel);
    const auto click = [this](QWidget*) { OnPanelClick(); };
    colourControl.SetOnClick(click);
    // When one widget serves as both panels it is given only the one handler set above.
    if (textPanel != colourPanel)
        textControl.SetOnClick(click);
    SetCaption(textControl, QString());
    colourControl.SetColor(kRed);
}

void TGuiStatusPolaczenia::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> newZefo)
{
    zefo = std::move(newZefo);
    Show(state);
}

void TGuiStatusPolaczenia::ShowDisconnected() { Show(kNotConnected); }
void TGuiStatusPolaczenia::ShowConnecting() { Show(kConnecting); }
void TGuiStatusPolaczenia::ShowConnected() { Show(kConnected); }

void TGuiStatusPolaczenia::Show(std::uint8_t newState)
{
    // Both tables are indexed by the state value (kNotConnected 0, kConnecting 1, kConnected 2),
    // so newState must be below 3. For example, kConnecting picks the second text key and kYellow.
    static constexpr std::array<const char*, 3> kTexts {"700_2", "700_3", "700_1"};
    // This table is not static because the connected colour is a member of each object.
    const std::array<zefo::TColor, 3> colours {kRed, kYellow, connectedColour};
    state = newState;
    SetCaption(textControl, _LANG(QString::fromLatin1(kTexts[state])));
    colourControl.SetColor(colours[state]);
    // repaint draws at once rather than waiting for the event loop.
    if (QWidget* panel = colourControl.GetControl())
        panel->repaint();
}

void TGuiStatusPolaczenia::OnPanelClick()
{
    // A click during a connection attempt is ignored.
    if (application.IsConnecting())
        return;
    if (zefo && zefo->IsPortOpen()) {
        application.Disconnect();
        return;
    }
    // Without a port menu, the click does nothing.
    if (GuiPortMenu)
        GuiPortMenu->Connect();
}

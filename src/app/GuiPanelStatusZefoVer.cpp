/*
 * Shows the attached controller's description in a status-bar label, and clears the label when the
 * attached definition is not a v2 controller.
 */
#include "GuiPanelStatusZefoVer.h"

#include "KontrolerZefo_v2.h"
#include "Zefo_v2.h"

#include <QLabel>

#include <utility>

std::shared_ptr<TGuiPanelStatusZefoVer> GuiPanelStatusZefoVer;

void TGuiPanelStatusZefoVer::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> newZefo)
{
    zefo = std::move(newZefo);
    auto* const definition = dynamic_cast<TZefo_v2*>(zefo.get());
    // The label is blanked when the definition is not a TZefo_v2 or its controller is not a
    // TKontrolerZefo_v2.
    auto* const controller = definition ? dynamic_cast<TKontrolerZefo_v2*>(definition->GetKontroler()) : nullptr;
    if (panel)
        panel->setText(controller ? controller->GetControllerDescription() : QString());
}

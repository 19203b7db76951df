#pragma once

#include <QLabel>
#include <QPointer>

#include <memory>

class TAVirtualZefo;

// The description of the attached controller in the status bar.
class TGuiPanelStatusZefoVer {
public:
    TGuiPanelStatusZefoVer() = default;
    virtual ~TGuiPanelStatusZefoVer() = default;
    TGuiPanelStatusZefoVer(const TGuiPanelStatusZefoVer&) = delete;
    TGuiPanelStatusZefoVer& operator=(const TGuiPanelStatusZefoVer&) = delete;

    void SetPanel(QLabel* newPanel) { panel = newPanel; }
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo);

private:
    QPointer<QLabel> panel;
    std::shared_ptr<TAVirtualZefo> zefo;
};

// The main window's controller-description panel logic; empty while there is none.
extern std::shared_ptr<TGuiPanelStatusZefoVer> GuiPanelStatusZefoVer;

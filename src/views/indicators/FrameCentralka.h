#pragma once

#include "FrameBuilder.h"

#include <QWidget>

#include <array>
#include <memory>

class TAVirtualZefo;
class TGuiCentralka;
class TKoloShape;
class TQMVirtualZefoSource;
class TQMZefoImage;
class TQMZefoLabel;
class TQMZefoLangTranslator;

// The on-screen replica of the car's gas/petrol switch: the fuel LED, the
// round button with its print, and the gas-level LEDs (red reserve, four
// green steps) bound to the level step the controller reports.
class TFrameCentralka : public QWidget {
    Q_OBJECT

public:
    explicit TFrameCentralka(QWidget* owner = nullptr);
    ~TFrameCentralka() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    TGuiCentralka& Gui() const { return *gui_; }

    QWidget* PanelCentralki = nullptr;
    TKoloShape* PrzyciskShape = nullptr;
    TQMZefoLabel* PrzyciskNadrukLabel = nullptr;
    TKoloShape* LedRodzajPaliwa = nullptr;
    TQMZefoImage* LED0Rezerwa = nullptr;
    std::array<TQMZefoImage*, 4> LED{};
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    std::unique_ptr<TGuiCentralka> gui_;
    // Keeps the bound controller alive while the binding source points to it.
    std::shared_ptr<TAVirtualZefo> bound_;
};

namespace zefo {
BuiltFrame BuildFrameCentralka(const FrameHost& host);
} // namespace zefo

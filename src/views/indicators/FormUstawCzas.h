/*
 * Declares the service-interval dialog, whose widgets are public pointers that the constructor
 * fills in, with the logic object reached through Gui(). SetVirtualZefo binds a controller,
 * Process refreshes the source and the logic on each tick, and AsBrandView exposes the dialog to
 * the brand layer.
 */
#pragma once

#include "BrandViews.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TAVirtualZefo;
class TGuiUstawCzas;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLabel;
class TQMZefoLangTranslator;

// The service-interval dialog: distance, distance per engine hour, the
// resulting service time and the button that writes it.
class TFormUstawCzas : public QDialog {
    Q_OBJECT

public:
    // Creates every control, lays them out and wires the source; the controller comes later
    // through SetVirtualZefo.
    explicit TFormUstawCzas(QWidget* owner = nullptr);
    ~TFormUstawCzas() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    zefo::BrandView AsBrandView();

    TGuiUstawCzas& Gui() const { return *gui_; }

    TQMZefoLabel* QMZefoLabel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* LabelKilometer1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditKilometry = nullptr;
    QLabel* LabelKilometer2 = nullptr;
    TQMZefoLabel* QMZefoLabel2 = nullptr;
    QLabel* LabelH = nullptr;
    QLabel* LabelM = nullptr;
    QLabel* LabelS = nullptr;
    TQMZefoBitBtn* UstawButton = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

protected:
    // Overridden so the logic is told each time the dialog is shown.
    void showEvent(QShowEvent* event) override;

private:
    // Owned logic that computes and writes the service time from the controls it is given.
    std::unique_ptr<TGuiUstawCzas> gui_;
    // Keeps the bound controller alive while the binding source points to it.
    std::shared_ptr<TAVirtualZefo> bound_;
};

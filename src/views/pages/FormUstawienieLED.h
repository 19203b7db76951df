/*
 * Declares the LED-threshold dialog. Its public widget pointers are filled by the constructor and
 * passed on to the logic object. The translator and value source are held as members. Gui() gives
 * access to the single logic object the form owns.
 */
#pragma once

#include "BrandViews.h"

#include <QDialog>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class TAVirtualZefo;
class TGuiUstawienieLED;
class TKoloShape;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoComboBox_2wer;
class TQMZefoLabel;
class TQMZefoLabelValue;
class TQMZefoLangTranslator;

// The LED-threshold dialog: non-modal, on top, one per program.
class TFormUstawienieLED : public QDialog {
    Q_OBJECT

public:
    explicit TFormUstawienieLED(QWidget* owner = nullptr);
    ~TFormUstawienieLED() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    zefo::BrandView AsBrandView();

    // Dereferences gui_ without a check; the constructor always creates it, so it is non-null for
    // the form's whole life.
    TGuiUstawienieLED& Gui() const { return *gui_; }

    QFrame* QMZefoPanel1 = nullptr;
    // There are five LEDs but four edits and sign labels: the layout puts one threshold between
    // each pair of neighbouring LEDs.
    std::array<TKoloShape*, 5> Shapes{};
    std::array<QLabel*, 4> LabelZnak{};
    std::array<QLineEdit*, 4> MaskEdits{};
    TQMZefoLabel* QMZefoLabel1 = nullptr;
    TQMZefoLabelValue* QMZefoLabelValue1 = nullptr;
    TQMZefoLabel* QMZefoLabel2 = nullptr;
    TQMZefoComboBox_2wer* CheckBoxTypCzujnika = nullptr;
    TQMZefoBitBtn* ButtonClose = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    std::unique_ptr<TGuiUstawienieLED> gui_;
};

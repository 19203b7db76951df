#pragma once

#include "BrandViews.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TAVirtualZefo;
class TGuiOpcjeProgramu;

// The program options dialog: non-modal, on top, one per program. Its texts
// come through _LANG; it has no translator of its own.
class TFormOpcjeProgramu : public QDialog {
    Q_OBJECT

public:
    // Makes its logic the program's options logic (GuiOpcjeProgramu).
    explicit TFormOpcjeProgramu(QWidget* owner = nullptr);
    ~TFormOpcjeProgramu() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    // The form's hooks (attach, refresh) and its logic's (settings).
    zefo::BrandView AsBrandView();
    zefo::BrandView AsGuiBrandView();

    TGuiOpcjeProgramu& Gui() const { return *gui_; }

    QGroupBox* GroupBox2 = nullptr;
    QLabel* QMZefoLabel1 = nullptr;
    QLineEdit* EditKlawiszPrzelaczeniaGazBenzyna = nullptr;
    QGroupBox* GroupBoxMapa3D = nullptr;
    QCheckBox* CheckBoxPozycjaNadKursoremMapy = nullptr;
    QCheckBox* CheckBoxPozycjaPodKursoremMyszki = nullptr;
    QCheckBox* CheckBoxPokarzLegende = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QListWidget* ListaSkorek = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* BitBtnOK = nullptr;

private:
    std::shared_ptr<TGuiOpcjeProgramu> gui_;
};

#pragma once

#include "GuiAktualizacjaAdapteraOBD.h"
#include "UpdateFormBody.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QFrame;
class TAVirtualZefo;

// The OBD adapter update window: the adapter's identification and version
// and the adapter images of the update archives, behind a wait panel while
// the adapter is searched for. The program opens none.
class TFormAktualizacjaAdapteraOBD : public QDialog {
    Q_OBJECT

public:
    static constexpr int kGridWidth = 590;
    static constexpr int kRowHeight = 18;

    explicit TFormAktualizacjaAdapteraOBD(QWidget* owner = nullptr);
    ~TFormAktualizacjaAdapteraOBD() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process();
    void Retranslate();
    TGuiAktualizacjaAdapteraOBD& Gui() { return *gui_; }

    QGroupBox* GroupBox1 = nullptr;
    QTableWidget* DrawGrid1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QTableWidget* DrawGrid2 = nullptr;
    QProgressBar* CGauge1 = nullptr;
    QPushButton* ButtonWczytajAkt = nullptr;
    QPushButton* ButtonAktualizuj = nullptr;
    QFrame* PanelProszeCzekac = nullptr;
    QLabel* LabelProszeCzekac = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    zefo::updates::UpdateFormBody body_;
    std::unique_ptr<TGuiAktualizacjaAdapteraOBD> gui_;
};

// The adapter update form while one exists; the program creates none.
extern QPointer<TFormAktualizacjaAdapteraOBD> FormAktualizacjaAdapteraOBD;

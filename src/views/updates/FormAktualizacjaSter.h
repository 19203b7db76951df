#pragma once

#include "BrandViews.h"
#include "GuiAktualizacjaSter.h"
#include "UpdateFormBody.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The controller firmware update window: the controller's identification
// and firmware above, the images on offer below with the upload's progress,
// the load and the update button. Its logic lives as long as the window.
class TFormAktualizacjaSter : public QDialog {
    Q_OBJECT

public:
    // Section and key of the archive password in the program's settings;
    // read only, never written back, logged or shown.
    static const QString kPasswordSection;
    static const QString kPasswordKey;

    explicit TFormAktualizacjaSter(QWidget* parent = nullptr);
    ~TFormAktualizacjaSter() override;

    TGuiAktualizacjaSter& Gui() { return *gui_; }

    // Hands the controller to the logic and sets the caption.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process() { gui_->Process(); }
    void Retranslate();

    // The form (attach, refresh, language, settings) and its logic (the
    // firmware-update attach of a controller found in its boot loader).
    zefo::BrandView AsBrandView();
    zefo::BrandView AsGuiBrandView();

    QTableWidget* DrawGrid1 = nullptr;
    QTableWidget* DrawGrid2 = nullptr;
    QProgressBar* CGauge1 = nullptr;
    QPushButton* ButtonWczytajAkt = nullptr;
    QPushButton* ButtonAktualizuj = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* QMZefoGroupBox1 = nullptr;
    QGroupBox* QMZefoGroupBox2 = nullptr;
    zefo::updates::UpdateFormBody body_;
    std::unique_ptr<TGuiAktualizacjaSter> gui_;
};

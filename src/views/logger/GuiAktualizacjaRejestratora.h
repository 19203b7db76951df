#pragma once

#include "CzytnikAktualizacjiRejestratora.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class TAVirtualZefo;
class TFrameRejestrator;

namespace zefo {
class IniFile;
}

// The logic of the logger firmware update window: the logger's version beside
// the images of the update archives, loading a further archive, and handing
// the chosen image to the logger frame with a progress bar.
class TGuiAktualizacjaRejestratora {
public:
    static constexpr int kProgressIntervalMs = 50;

    TGuiAktualizacjaRejestratora(TFrameRejestrator& frame, QString archivePassword = {});
    ~TGuiAktualizacjaRejestratora();
    TGuiAktualizacjaRejestratora(const TGuiAktualizacjaRejestratora&) = delete;
    TGuiAktualizacjaRejestratora& operator=(const TGuiAktualizacjaRejestratora&) = delete;

    void SetForm(QDialog* form);
    void SetGrids(QTableWidget* current, QTableWidget* images);
    void SetButtons(QPushButton* update, QPushButton* load);
    void SetProgressGauge(QProgressBar* gauge);

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void SetArchivePassword(const QString& password) { reader_.SetPassword(password); }
    // Steps the running update as the progress timer would.
    void Process();
    void RefreshImageList();
    void DisableUpdateButton();
    void ShowUpdateForm();

    void OnUpdateClick();
    void OnUpdateTimer();
    void OnLoadClick();
    void OnFormShow();

    // The folder of the update archives (the program's "Firmware" folder).
    QString firmwareFolder;
    // The file dialog of the load button; tests answer it themselves.
    std::function<QString()> ChooseArchive;

private:
    TFrameRejestrator& frame_;
    std::shared_ptr<TAVirtualZefo> controller_;
    TCzytnikAktualizacjiRejestratora reader_;
    QPointer<QDialog> form_;
    QPointer<QTableWidget> current_;
    QPointer<QTableWidget> images_;
    QPointer<QPushButton> update_;
    QPointer<QPushButton> load_;
    QPointer<QProgressBar> gauge_;
    std::unique_ptr<QTimer> progressTimer_;
};

// The window: the logger's firmware, the images on offer, the load and
// update buttons and the progress, driven by its logic object.
class TFormAktualizacjaRejestratora : public QDialog {
    Q_OBJECT

public:
    TFormAktualizacjaRejestratora(TFrameRejestrator& frame, QWidget* owner = nullptr, QString archivePassword = {});
    ~TFormAktualizacjaRejestratora() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    // The archive password: the program setting the controller update uses too.
    void LoadSettings(zefo::IniFile& ini);
    TGuiAktualizacjaRejestratora& Gui() { return *gui_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TGuiAktualizacjaRejestratora> gui_;
};

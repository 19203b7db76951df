#pragma once

#include "CzytnikAktualizacjiZefo.h"
#include "FirmwareUpdateHost.h"
#include "ImprovedVCLTimer.h"
#include "VCLControlWrapper.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TKontrolerZefo_v2;
class TZefo_v2;

// The logic of the controller firmware update window: the controller's
// identification and firmware, the images the update archives hold for it,
// and the update procedure behind the update button: the checks and
// questions, the settings and identity backups, the upload loop, the
// restoring of the settings when the same controller connects again, and the
// offer of newer firmware after a connection.
//
// Before anything is asked, backed up or sent, the chosen image must be
// non-empty, a whole number of upload segments, at most 1,000,000 bytes and
// made for the controller's model; a refused image changes nothing.
class TGuiAktualizacjaSter {
public:
    // When a failed or interrupted update's backups are still restored.
    static constexpr qint64 kRestoreWindowSeconds = 3600;
    static constexpr int kUpdateIntervalMs = 50;
    static constexpr int kNotificationIntervalMs = 500;

    TGuiAktualizacjaSter();
    ~TGuiAktualizacjaSter();
    TGuiAktualizacjaSter(const TGuiAktualizacjaSter&) = delete;
    TGuiAktualizacjaSter& operator=(const TGuiAktualizacjaSter&) = delete;

    // --- Set-up ---
    void SetHost(std::shared_ptr<zefo::FirmwareUpdateHost> host);
    // The password of the update archives (a program setting).
    void SetArchivePassword(const QString& password);
    // The wall clock of the restore window (local time); tests set it.
    void SetWallClock(std::function<QDateTime()> now);
    // Chooses an archive to load: the start folder and the filter; an empty
    // answer is a cancel. A file dialog unless replaced.
    using ArchiveChooser = std::function<QString(const QString& folder, const QString& filter)>;
    void SetArchiveChooser(ArchiveChooser chooser);
    void SetForm(QDialog* form);
    void SetGrids(QTableWidget* controllerGrid, QTableWidget* imageGrid);
    void SetButtons(QPushButton* updateButton, QPushButton* loadButton);
    void SetProgressGauge(QProgressBar* gauge);

    // --- Window ---
    // Binds the controller (a generation definition, or null) and rebuilds
    // both tables and the image list.
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo);
    // Shows the form modally when a link is up and it is not shown yet.
    void ShowUpdateForm();
    void SetAutoNotification(bool on) { autoNotification_ = on; }
    void OnFormShow();
    void OnFormClose();
    void OnLoadClick();

    // --- Procedure ---
    void OnUpdateClick();
    void OnUpdateTimer();
    // The view refresh: polls the update timer, restores the settings after
    // a new connection, shows the settings notice.
    void Process();
    void OnConnected() { newConnection_ = true; }
    void OnConnectionChanged() { connectionChanged_ = true; }
    void OnNotificationTimer();
    void OnSettingsWritten();
    void FinishSettingsRestore();

    // --- For the form and for tests ---
    const TCzytnikAktualizacjiZefo& Reader() const { return reader_; }
    QString SettingsBackupPath() const;
    QString IdentityBackupPath() const;
    TImprovedVCLTimer& UpdateTimer() { return updateTimer_; }
    TImprovedVCLTimer& NotificationTimer() { return notificationTimer_; }
    QDateTime GetFirmwareDate() const { return firmwareDate_; }

private:
    TKontrolerZefo_v2* Kontroler() const;
    void BindControllerEvents(TZefo_v2* definition);
    void FillControllerRow();
    void FillImageRows();
    // The image index of the selected row; -1 when none.
    int SelectedImage() const;
    bool IsEngineRunning() const;
    // Why image n cannot be uploaded into this controller; empty when it can.
    QString RefusalOf(int n) const;
    // The questions before an upload; false ends the click.
    bool AskBeforeUpload(int image, bool& backUpSettings);
    bool AskAboutEarlierBackup();
    void StartUpload(int image, bool backUpSettings);
    void EndUpload(bool succeeded, const QString& detail);
    void SetControlsEnabled(bool enabled);
    void RestoreAfterConnection();
    bool ShouldRestore();
    void DeleteBackups() const;
    int Show(std::uint8_t kind, const QString& key, std::uint32_t style, const QString& detail = {}) const;
    static int Truncated(const TAVirtualZefoScalarParam* param);

    std::shared_ptr<zefo::FirmwareUpdateHost> host_;
    std::shared_ptr<TAVirtualZefo> zefo_;
    TZefo_v2* definition_ = nullptr;
    TZefo_v2* subscribedDefinition_ = nullptr;
    QDateTime firmwareDate_;
    TCzytnikAktualizacjiZefo reader_;
    TAVirtualZefoScalarParam* majorParam_ = nullptr;
    TAVirtualZefoScalarParam* minorParam_ = nullptr;

    bool updateStarted_ = false;
    bool forcedRestore_ = false;
    bool lambdaKindPending_ = false;
    bool settingsNoticeDue_ = false;
    bool restorePending_ = false;
    int controllerMajorAtStart_ = 0;
    int imageMajorAtStart_ = 0;
    bool connectionChanged_ = false;
    bool newConnection_ = false;
    bool autoNotification_ = false;

    QPointer<QDialog> form_;
    QPointer<QTableWidget> controllerGrid_;
    QPointer<QTableWidget> imageGrid_;
    QPointer<QPushButton> updateButton_;
    QPointer<QPushButton> loadButton_;
    QPointer<QProgressBar> gauge_;
    TVCLControlWrapper formWrapper_;
    TImprovedVCLTimer updateTimer_;
    TImprovedVCLTimer notificationTimer_;
    std::function<QDateTime()> now_;
    ArchiveChooser chooser_;
};

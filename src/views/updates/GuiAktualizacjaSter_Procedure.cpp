/*
 * Runs a controller firmware upload from the update window: it checks the chosen image, asks the
 * fitter about backups, sends the image, and puts the settings back once the controller
 * reconnects. OnUpdateClick checks and asks, StartUpload writes the settings and identity backups
 * and starts the upload, and OnUpdateTimer drives it until EndUpload. Later, Process notices the
 * new connection and calls RestoreAfterConnection, which either loads the settings backup
 * (finished in OnSettingsWritten) or reads the controller's settings; both paths end in
 * FinishSettingsRestore. The majors saved at the start and the flags forcedRestore_,
 * updateStarted_, restorePending_, lambdaKindPending_ and settingsNoticeDue_ carry state between
 * these calls, while the two backup files carry it across the reconnection.
 */
#include "GuiAktualizacjaSter.h"

#include "ControllerImageEntry.h"
#include "DialogBox.h"
#include "IdentityBackup.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "ParameterNumbers.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <QDialog>
#include <QFile>
#include <QProgressBar>
#include <QTableWidget>

#include <cmath>
#include <stdexcept>

namespace {

// Parameter number read in StartUpload and set to kLambdaProbeKindAfterUpdate by
// FinishSettingsRestore when an update crosses into kNewSettingsMajor while it reads 0.
constexpr unsigned kLambdaProbeKind = 120;
constexpr double kLambdaProbeKindAfterUpdate = 4;
// The first major version whose settings files differ from the earlier ones.
constexpr int kNewSettingsMajor = 8;
// OnSettingsWritten raises the settings notice when the firmware major is at least
// kNewSettingsMajor but the controller reports a settings format below this.
constexpr std::int32_t kNewSettingsFormat = 8;
// Generations above this one are another line of firmware.
constexpr int kLastMajorOfFirstLine = 10;

// True when the two majors lie on different lines: 10 to 11 crosses (10 <= 10, 11 > 10), while 8
// to 10 and 11 to 12 do not.
bool CrossesLine(int fromMajor, int toMajor)
{
    return (fromMajor <= kLastMajorOfFirstLine) != (toMajor <= kLastMajorOfFirstLine);
}

// The connected controller's serial number as the identity backup keeps it.
QByteArray SerialNumberTextOf(const TKontrolerZefo_v2& kontroler) { return kontroler.GetSerialNumberText().toLatin1(); }

// A parameter the controller does not have reads as 0.0, so callers treat it like a zero value.
double ValueOf(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* param = nullptr;
    return zefo.GetScalarParam(number, param) ? param->GetValue() : 0.0;
}

} // namespace

// Running only when the parameter reads exactly 1; without a connected zefo_ the engine counts as
// stopped.
bool TGuiAktualizacjaSter::IsEngineRunning() const
{
    return zefo_ && ValueOf(*zefo_, zefo::par::Silnik_Pracuje) == 1;
}

// Empty when image n may be sent, otherwise the first reason it may not, checked in order: the
// image's own check, its length, then its model. Each later check runs only while why is still
// empty. The model parameter is rounded, so a reading of 2.9999 compares as model 3.
QString TGuiAktualizacjaSter::RefusalOf(int n) const
{
    const std::vector<std::uint8_t> image = reader_.GetImage(n);
    QString why = TKontrolerZefo_v2::CheckFirmwareImage(image);
    if (why.isEmpty() && image.size() > zefo::updates::kMaxImageLength)
        why = QStringLiteral("The firmware image is longer than %1 bytes.").arg(zefo::updates::kMaxImageLength);
    const long model = std::lround(ValueOf(*zefo_, zefo::par::InfoOBootloader_ModelSterownika));
    if (why.isEmpty() && reader_.GetModelCode(n) != model)
        why = QStringLiteral("The firmware image is made for controller model %1, the controller is model %2.")
                  .arg(reader_.GetModelCode(n))
                  .arg(model);
    return why;
}

void TGuiAktualizacjaSter::OnUpdateClick()
{
    TKontrolerZefo_v2* const kontroler = Kontroler();
    // No controller, or an upload already running, makes the click do nothing, so a second click
    // cannot start another upload.
    if (!kontroler || kontroler->IsFirmwareUpdateRunning())
        return;
    if (IsEngineRunning()) {
        Show(2, QStringLiteral("1000_1"), zefo::mb::Ok);
        return;
    }
    const int image = SelectedImage();
    // Indices outside the reader's image list are ignored.
    if (image < 0 || image >= reader_.GetImageCount())
        return;
    if (const QString why = RefusalOf(image); !why.isEmpty()) {
        Show(1, QStringLiteral("1033"), zefo::mb::Ok, why);
        return;
    }
    // Saved now because the upload changes the controller's own major; CrossesLine and the
    // new-settings checks in StartUpload, EndUpload and RestoreAfterConnection all compare these
    // saved values.
    controllerMajorAtStart_ = Truncated(majorParam_);
    imageMajorAtStart_ = reader_.GetFirmwareMajor(image);
    bool backUpSettings = false;
    // A recognition instance gets its old backups deleted without questions; with the port open
    // the fitter is asked before sending; with it closed, an existing settings backup is offered
    // for a forced restore.
    if (kontroler->IsRecognitionInstance())
        DeleteBackups();
    else if (definition_->IsPortOpen()) {
        if (!AskBeforeUpload(image, backUpSettings))
            return;
    } else if (QFile::exists(SettingsBackupPath()) && !AskAboutEarlierBackup()) {
        return;
    }
    StartUpload(image, backUpSettings);
}

// Returns false to stop the upload. The downgrade question is asked only when the image is dated
// before the controller's firmware, and the line question only when CrossesLine holds; both
// default to No. In the last question Yes means back up the settings, No means go on without a
// backup, and any other answer stops.
bool TGuiAktualizacjaSter::AskBeforeUpload(int image, bool& backUpSettings)
{
    if (firmwareDate_.isValid() && firmwareDate_ > reader_.GetImageDate(image) &&
        Show(0, QStringLiteral("1031_2"), zefo::mb::YesNo | zefo::mb::DefaultButton2) != zefo::mb::IdYes)
        return false;
    if (CrossesLine(controllerMajorAtStart_, imageMajorAtStart_) &&
        Show(0, QStringLiteral("1031_7"), zefo::mb::YesNo | zefo::mb::DefaultButton2) != zefo::mb::IdYes)
        return false;
    const int answer = Show(3, QStringLiteral("1031_5"), zefo::mb::YesNoCancel);
    if (answer != zefo::mb::IdYes && answer != zefo::mb::IdNo)
        return false;
    backUpSettings = answer == zefo::mb::IdYes;
    return true;
}

bool TGuiAktualizacjaSter::AskAboutEarlierBackup()
{
    // Yes keeps the earlier backups and forces a restore after the upload, No deletes them and
    // goes on, and any other answer stops the upload.
    const int answer = Show(3, QStringLiteral("1031_6"), zefo::mb::YesNoCancel);
    if (answer == zefo::mb::IdYes) {
        forcedRestore_ = true;
        return true;
    }
    if (answer != zefo::mb::IdNo)
        return false;
    forcedRestore_ = false;
    DeleteBackups();
    return true;
}

void TGuiAktualizacjaSter::StartUpload(int image, bool backUpSettings)
{
    // Controls go off and updateStarted_ is set first, so OnFormClose knows an upload was begun
    // even if it fails below.
    SetControlsEnabled(false);
    updateStarted_ = true;
    // A settings backup is made for this controller or none stays: an older
    // one would be restored into it under the new identity backup.
    if (!forcedRestore_)
        QFile::remove(SettingsBackupPath());
    try {
        // A failed save is thrown so that it shares the catch with the std::runtime_error that
        // IdentityBackup::Write throws.
        if (backUpSettings && !host_->SaveSettingsFile(SettingsBackupPath()))
            throw std::runtime_error("The controller's settings could not be saved.");
        // In a forced restore the earlier identity backup is kept, so ShouldRestore compares
        // against the controller that backup was made on.
        if (!forcedRestore_)
            zefo::updates::IdentityBackup{now_(), SerialNumberTextOf(*Kontroler())}.Write(IdentityBackupPath());
    } catch (const std::exception& error) {
        // Without the backups the fitter asked for, nothing is sent.
        SetControlsEnabled(true);
        // Cleared so that closing the form treats the upload as never started.
        updateStarted_ = false;
        Show(1, QStringLiteral("1032_3"), zefo::mb::Ok, QString::fromLocal8Bit(error.what()));
        return;
    }
    // Set only when going from below kNewSettingsMajor to at or above it while parameter
    // kLambdaProbeKind reads 0 (or is missing): for example 7 to 8 sets it, but 8 to 9 does not.
    lambdaKindPending_ = controllerMajorAtStart_ < kNewSettingsMajor && imageMajorAtStart_ >= kNewSettingsMajor &&
                         ValueOf(*zefo_, kLambdaProbeKind) == 0;
    // Timers stay suspended for the whole upload; EndUpload and OnFormClose resume them.
    host_->SuspendTimers();
    Kontroler()->StartFirmwareUpdate(reader_.GetModelCode(image), reader_.GetImage(image));
    // From here, OnUpdateTimer drives the upload.
    updateTimer_.SetEnabled(true);
}

// Each tick advances the upload by one step and ends it once the controller reports idle.
void TGuiAktualizacjaSter::OnUpdateTimer()
{
    TKontrolerZefo_v2* const kontroler = Kontroler();
    if (!kontroler)
        return;
    try {
        kontroler->Process();
        // Idle is checked before the progress is shown, so the tick that finishes the upload ends
        // it instead of updating the gauge.
        if (kontroler->IsFirmwareUpdateIdle()) {
            EndUpload(kontroler->IsFirmwareUpdateSucceeded(), {});
            return;
        }
        if (gauge_)
            gauge_->setValue(static_cast<int>(kontroler->GetFirmwareUpdateProgress()));
        // Keeps the window above others while the upload runs.
        if (form_)
            form_->raise();
    } catch (const std::exception& error) {
        // The upload ends; the program goes on.
        kontroler->AbortFirmwareUpdate();
        EndUpload(false, QString::fromLocal8Bit(error.what()));
    }
}

// Both outcomes stop the timer, resume the timers suspended in StartUpload and close the form.
// Success reconnects, so Process can restore the settings; failure disconnects and shows the
// detail.
void TGuiAktualizacjaSter::EndUpload(bool succeeded, const QString& detail)
{
    updateTimer_.SetEnabled(false);
    if (succeeded) {
        host_->Connect();
        host_->ResumeTimers();
        QString text = _LANG(QStringLiteral("1031_3"));
        // A line-crossing update appends a second message to the success text.
        if (CrossesLine(controllerMajorAtStart_, imageMajorAtStart_))
            text += QStringLiteral(" \n") + _LANG(QStringLiteral("1050"));
        if (DialogBox)
            DialogBox->Show(2, text, zefo::mb::Ok);
    } else {
        host_->Disconnect();
        host_->ResumeTimers();
        Show(1, QStringLiteral("1031_4"), zefo::mb::Ok, detail);
    }
    formWrapper_.CloseForm();
}

void TGuiAktualizacjaSter::OnFormClose()
{
    TKontrolerZefo_v2* const kontroler = Kontroler();
    if (!kontroler)
        return;
    // Closing mid-upload aborts it, runs one Process step so the abort reaches the controller,
    // shows the final progress and drops the connection.
    if (kontroler->IsFirmwareUpdateRunning()) {
        kontroler->AbortFirmwareUpdate();
        kontroler->Process();
        if (gauge_)
            gauge_->setValue(static_cast<int>(kontroler->GetFirmwareUpdateProgress()));
        host_->Disconnect();
        host_->ResumeTimers();
    }
    // Closing without having started an upload disconnects a controller that awaits its first
    // settings or is a recognition instance.
    if (!updateStarted_ && (kontroler->IsAwaitingFirstSettings() || kontroler->IsRecognitionInstance()))
        host_->Disconnect();
    // Reset so the next opening of the form starts clean.
    updateStarted_ = false;
}

void TGuiAktualizacjaSter::Process()
{
    updateTimer_.Poll();
    if (connectionChanged_) {
        // Cleared first, so a restore is tried once for each connection change.
        connectionChanged_ = false;
        // A restore is tried only with the port open and either an identity backup on disk or a
        // forced restore pending.
        if (definition_ && definition_->IsPortOpen() && (QFile::exists(IdentityBackupPath()) || forcedRestore_))
            RestoreAfterConnection();
    }
    // The notice waits until no other dialog is showing, so it never stacks on another message.
    if (settingsNoticeDue_ && !(DialogBox && DialogBox->IsShowing())) {
        settingsNoticeDue_ = false;
        Show(2, QStringLiteral("1829"), zefo::mb::Ok);
    }
}

// Without a forced restore, the settings come back only on the same controller and strictly before
// kRestoreWindowSeconds after the backup's moment. With one, they come back on the same controller
// or when the fitter confirms; a refusal clears forcedRestore_ so later connections do not ask
// again.
bool TGuiAktualizacjaSter::ShouldRestore()
{
    const std::optional<zefo::updates::IdentityBackup> backup =
        zefo::updates::IdentityBackup::Read(IdentityBackupPath());
    // No readable backup or no controller counts as another controller.
    const bool sameController = backup && Kontroler() && backup->Names(SerialNumberTextOf(*Kontroler()));
    if (!forcedRestore_)
        return sameController && now_() < backup->moment.addSecs(kRestoreWindowSeconds);
    // Forced: the fitter decides when the controller may be another one.
    if (sameController || Show(3, QStringLiteral("1032_1"), zefo::mb::YesNo | zefo::mb::DefaultButton2) == zefo::mb::IdYes)
        return true;
    forcedRestore_ = false;
    return false;
}

void TGuiAktualizacjaSter::RestoreAfterConnection()
{
    if (!ShouldRestore())
        return;
    // restorePending_ is set before loading, so OnSettingsWritten finishes the restore when the
    // write completes; it is cleared again if the file cannot be read or loaded.
    if (QFile::exists(SettingsBackupPath())) {
        TSerializacjaDanych stream;
        restorePending_ = true;
        Kontroler()->AllowSettingsConversion();
        if (!stream.LoadFromFile(SettingsBackupPath()) || !definition_->LoadSettings(stream)) {
            restorePending_ = false;
            Show(1, QStringLiteral("1032_4"), zefo::mb::Ok);
        }
    } else if (definition_->ReadAllSettingsAndWait()) {
        FinishSettingsRestore();
        if (controllerMajorAtStart_ < kNewSettingsMajor && imageMajorAtStart_ >= kNewSettingsMajor)
            settingsNoticeDue_ = true;
    }
    definition_->Refresh();
}

void TGuiAktualizacjaSter::OnSettingsWritten()
{
    // Completes a restore started from the settings backup in RestoreAfterConnection.
    if (restorePending_) {
        restorePending_ = false;
        FinishSettingsRestore();
    }
    // Firmware major at kNewSettingsMajor or above with a settings format below
    // kNewSettingsFormat, for example 8 with format 7, queues the notice.
    if (zefo_ && Kontroler() && ValueOf(*zefo_, zefo::par::Wersja) >= kNewSettingsMajor &&
        Kontroler()->GetSettingsFormatVersion() < kNewSettingsFormat)
        settingsNoticeDue_ = true;
}

void TGuiAktualizacjaSter::FinishSettingsRestore()
{
    // The backups are deleted once the restore is done, so no later connection restores them
    // again.
    DeleteBackups();
    forcedRestore_ = false;
    if (!lambdaKindPending_)
        return;
    lambdaKindPending_ = false;
    TAVirtualZefoScalarParam* lambdaKind = nullptr;
    // Writes kLambdaProbeKindAfterUpdate only if StartUpload found the parameter at 0 and the
    // controller has it.
    if (zefo_ && zefo_->GetScalarParam(kLambdaProbeKind, lambdaKind))
        lambdaKind->SetValue(kLambdaProbeKindAfterUpdate);
}

void TGuiAktualizacjaSter::DeleteBackups() const
{
    // Removing a file that is not there just returns false, so this is harmless when neither
    // backup exists.
    QFile::remove(SettingsBackupPath());
    QFile::remove(IdentityBackupPath());
}

void TGuiAktualizacjaSter::OnNotificationTimer()
{
    // A newer image is offered once per new connection. While the form is open, notifications are
    // off or a dialog is showing, the call returns before clearing newConnection_, so the offer is
    // only postponed.
    if ((form_ && form_->isVisible()) || !autoNotification_ || !newConnection_ || (DialogBox && DialogBox->IsShowing()))
        return;
    newConnection_ = false;
    if (!definition_ || !definition_->IsPortOpen())
        return;
    const int major = Truncated(majorParam_);
    const int minor = Truncated(minorParam_);
    for (int i = 0; i < reader_.GetImageCount(); ++i) {
        const int imageMajor = reader_.GetFirmwareMajor(i);
        // Newer means a higher major, or the same major with a higher minor: with the controller
        // at 8.3, images 7.9 and 8.3 are skipped while 8.4 and 9.0 are offered.
        if (imageMajor < major || (imageMajor == major && reader_.GetFirmwareMinor(i) <= minor))
            continue;
        if (Show(2, QStringLiteral("1035"), zefo::mb::YesNo) == zefo::mb::IdYes) {
            if (imageGrid_)
                imageGrid_->selectRow(i);
            if (form_)
                form_->exec();
        }
        // Only the first newer image in the list is offered, whatever the answer.
        return;
    }
}

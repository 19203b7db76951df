/*
 * Drives the logger's periodic status refresh on top of the mailbox and detection objects. Tick
 * asks detection for the current state and acts only when detection reports a change. It then
 * reads the config, refreshes the display and either runs the present-logger command sequence or
 * clears the texts and fires OnLoggerLost. Reset and firmware hand-over mark the logger absent and
 * tick at once, so the change shows immediately. Ticks cannot nest: the ticking_ flag, cleared by
 * a scope guard, makes an inner Tick return false.
 */
#include "LoggerStatusCycle.h"

#include "DateTimeText.h"
#include "DialogBox.h"
#include "KontrolerAplikacjiMarki.h"
#include "LoggerFiles.h"
#include "MessageBoxPresenter.h"

#include <QDir>

#include <algorithm>
#include <cmath>

using namespace zefo::logger;

namespace {

const QString kNone = QStringLiteral("-");

int Ask(std::uint8_t kind, const char* key, std::uint32_t buttons)
{
    // Without a DialogBox the answer comes from CautiousAnswer for the given buttons, so a prompt
    // still resolves.
    return DialogBox ? DialogBox->Show(kind, _LANG(QString::fromLatin1(key)), buttons) : zefo::mb::CautiousAnswer(buttons);
}

} // namespace

TLoggerStatusCycle::TLoggerStatusCycle(VolumeSource volumes) : detection_(mailbox_, std::move(volumes))
{
    mailbox_.SetDeviceFailureHandler([this](const QString& device, const QString& reason) { ReportDeviceFailure(device, reason); });
}

bool TLoggerStatusCycle::Tick()
{
    // A nested call returns false at once. One example is ResetLogger from AskStatus, which calls
    // MarkLoggerAbsent and so Tick.
    if (ticking_)
        return false;
    ticking_ = true;
    // The guard clears the flag on every return path, early return or exception.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{ticking_};

    detection_.DetectLogger();
    if (detection_.IsFolderMode())
        ForgetLoggerTexts();
    // The change flag is taken here, so a tick without a change skips the config read and every
    // callback.
    if (!detection_.TakeStatusChanged())
        return false;
    if (detection_.IsPresent())
        mailbox_.ReadConfig();
    if (OnRefresh)
        OnRefresh();
    if (detection_.IsPresent()) {
        RefreshPresent();
        OnLoggerFound.Fire(nullptr);
    } else {
        if (OnBeforeLost)
            OnBeforeLost();
        firmwareText_ = kNone;
        dateText_ = kNone;
        ShowStatus();
        OnLoggerLost.Fire(nullptr);
    }
    return true;
}

void TLoggerStatusCycle::RefreshPresent()
{
    if (detection_.IsFolderMode()) {
        ShowStatus();
        return;
    }
    ShowStatus();
    ReadFirmwareVersion();
    ShowStatus();
    SetLoggerClock();
    ShowStatus();
    if (mailbox_.SendCommand(command::Command2)) {
        std::vector<std::uint8_t> unused;
        mailbox_.ReadReply(unused);
    }
    AskStatus();
}

void TLoggerStatusCycle::ReadFirmwareVersion()
{
    if (!mailbox_.SendCommand(command::Version)) {
        firmwareText_ = kNone;
        return;
    }
    std::vector<std::uint8_t> data;
    if (!mailbox_.ReadReply(data))
        return;
    firmwareMajor = data[0];
    firmwareMinor = data[1];
    mailbox_.CheckExtendedProtocol(firmwareMajor, firmwareMinor);
    firmwareText_ = FirmwareVersionText(firmwareMajor, firmwareMinor);
}

void TLoggerStatusCycle::SetLoggerClock()
{
    const QDateTime now = Now();
    // The date text shows the time that was sent, not a time read back from the logger.
    if (!mailbox_.SendCommand(command::SetClock, ClockPayload(now))) {
        dateText_ = kNone;
        return;
    }
    dateText_ = zefo::DateTimeText(now);
}

void TLoggerStatusCycle::AskStatus()
{
    std::uint8_t code = 0;
    QString text;
    if (!mailbox_.QueryLoggerStatus(code, text))
        return;
    // A logger that asks for a reset is reset without a question, and the user is only told
    // afterwards.
    if (code == kStatusAskingReset) {
        ResetLogger();
        Ask(0, "558", zefo::mb::Ok);
        return;
    }
    if (DialogBox)
        DialogBox->AddText(QStringLiteral("%s"), text);
    // The question comes by itself while the fitter works: a key he meant
    // for something else resets nothing.
    if (Ask(0, "557", zefo::mb::YesNo | zefo::mb::DefaultButton2) == zefo::mb::IdYes)
        ResetLogger();
}

void TLoggerStatusCycle::ForgetLoggerTexts()
{
    // Only a change redraws, so folder mode does not call OnShowStatus on every tick.
    if (firmwareText_ == kNone && dateText_ == kNone)
        return;
    firmwareText_ = kNone;
    dateText_ = kNone;
    ShowStatus();
}

void TLoggerStatusCycle::MarkLoggerAbsent()
{
    mailbox_.SetNoWaitOnce();
    detection_.MarkAbsent();
    Tick();
}

void TLoggerStatusCycle::ResetLogger()
{
    // The logger is counted absent and a tick is run before the reset command goes out; inside a
    // tick, that inner tick does nothing.
    MarkLoggerAbsent();
    mailbox_.SendCommand(command::Reset);
}

bool TLoggerStatusCycle::StartFirmwareUpdate(std::span<const std::uint8_t> image)
{
    if (detection_.IsFolderMode() || !detection_.IsPresent() || mailbox_.GetFolder().isEmpty() || IsFirmwareUpdateRunning())
        return false;
    if (!WriteFileVerified(QDir(mailbox_.GetFolder()).filePath(QStringLiteral("firmware.img")), image))
        return false;
    mailbox_.SetNoWaitOnce();
    if (!mailbox_.SendCommand(command::FirmwareWaiting))
        return false;
    detection_.MarkAbsent();
    Tick();
    firmwareCounter.SetInterval(kFirmwareUpdateSeconds);
    firmwareCounter.Start();
    return true;
}

bool TLoggerStatusCycle::IsFirmwareUpdateRunning()
{
    firmwareCounter.Poll();
    return firmwareCounter.IsRunning();
}

int TLoggerStatusCycle::GetFirmwareUpdateProgress() const
{
    // Elapsed seconds map linearly onto 1 to 100. At 5 s, 5 / 10 * 99 + 1 = 50.5, truncated to 50;
    // past 10 s the value is capped at 100.
    const double progress = std::trunc(firmwareCounter.GetElapsed() / kFirmwareUpdateSeconds * 99 + 1);
    return static_cast<int>(std::min(progress, 100.0));
}

void TLoggerStatusCycle::ShowStatus() const
{
    if (OnShowStatus)
        OnShowStatus();
}

void TLoggerStatusCycle::ReportDeviceFailure(const QString& device, const QString& reason)
{
    // Without a DialogBox the failure is not shown at all; otherwise the device and reason fill
    // their placeholders before the message.
    if (!DialogBox)
        return;
    DialogBox->AddText(QStringLiteral("%device"), device);
    DialogBox->AddText(QStringLiteral("%reason"), reason);
    DialogBox->Show(1, _LANG(QStringLiteral("559")), zefo::mb::Ok);
}

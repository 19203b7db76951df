#pragma once

#include "LoggerDetection.h"
#include "LoggerMailbox.h"
#include "NotifyEventList.h"
#include "TimeCounter.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

// The logger's status refresh: detection, then for a present logger the
// command sequence (version, clock, command 2, status with its prompts), and
// the firmware hand-over. The frame ticks it once a second and shows its
// texts; the firmware window listens to OnLoggerFound and OnLoggerLost.
class TLoggerStatusCycle {
public:
    static constexpr double kFirmwareUpdateSeconds = 10.0;

    explicit TLoggerStatusCycle(zefo::logger::VolumeSource volumes = zefo::logger::MountedVolumes);
    TLoggerStatusCycle(const TLoggerStatusCycle&) = delete;
    TLoggerStatusCycle& operator=(const TLoggerStatusCycle&) = delete;

    // One status tick. True when the display was refreshed (the detection
    // result or the status changed); a tick inside a tick does nothing.
    bool Tick();

    // Resets the logger (command 254) and counts it absent until found again.
    void ResetLogger();
    void MarkLoggerAbsent();

    // Writes the image as "firmware.img" beside the mailbox, reads it back and
    // announces it (command 70); then the logger counts as absent and a 10 s
    // countdown runs. False, with nothing announced, when there is no logger
    // (or only a folder) or a step failed.
    bool StartFirmwareUpdate(std::span<const std::uint8_t> image);
    bool IsFirmwareUpdateRunning();
    // 1 at the start, 100 at the end of the countdown.
    int GetFirmwareUpdateProgress() const;

    TLoggerMailbox& Mailbox() { return mailbox_; }
    TLoggerDetection& Detection() { return detection_; }
    bool IsPresent() const { return detection_.IsPresent(); }
    // "-" while the logger did not report it or is absent.
    QString GetFirmwareVersionText() const { return firmwareText_; }
    QString GetDateText() const { return dateText_; }
    std::uint8_t GetFirmwareMajor() const { return firmwareMajor; }
    std::uint8_t GetFirmwareMinor() const { return firmwareMinor; }

    // The program's local time, for the clock command; tests set their own.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // Runs before the display refresh of a tick that changed it (the frame
    // rebuilds its list), and before OnLoggerLost (the frame leaves playback).
    std::function<void()> OnRefresh;
    std::function<void()> OnBeforeLost;
    // Runs whenever what the tab shows has changed within a tick: for a
    // present logger before its commands, after its version and after its
    // clock (so the status is up before any prompt about the logger), for an
    // absent one before OnLoggerLost.
    std::function<void()> OnShowStatus;

    TNotifyEventList OnLoggerFound;
    TNotifyEventList OnLoggerLost;

private:
    // A folder is no logger: it has no version and no date, whether or not
    // it holds recordings.
    void ForgetLoggerTexts();
    void RefreshPresent();
    void ReadFirmwareVersion();
    void SetLoggerClock();
    void AskStatus();
    void ReportDeviceFailure(const QString& device, const QString& reason);
    void ShowStatus() const;

    TLoggerMailbox mailbox_;
    TLoggerDetection detection_;
    TTimeCounter firmwareCounter;
    bool ticking_ = false;
    std::uint8_t firmwareMajor = 0;
    std::uint8_t firmwareMinor = 0;
    QString firmwareText_ = QStringLiteral("-");
    QString dateText_ = QStringLiteral("-");
};

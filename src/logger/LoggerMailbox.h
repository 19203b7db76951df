#pragma once

#include "LoggerProtocol.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

// One logger's mailbox: request blocks go to SYS.IN, replies come from
// SYS.OUT or, once the logger reported firmware newer than 42.18, from the raw
// volume at the offset CONFIG.DAT announces. An exchange blocks its caller for
// up to about a second.
class TLoggerMailbox {
public:
    // Waits `ms` milliseconds of program time; tests step their clock instead.
    using Pause = std::function<void(std::uint32_t ms)>;
    // Told once per device that cannot be opened for the extended replies.
    using DeviceFailure = std::function<void(const QString& device, const QString& reason)>;

    static constexpr std::uint32_t kReplyWaitMs = 1000;
    static constexpr std::uint32_t kSettleMs = 10;
    static constexpr std::uint32_t kPollPauseMs = 1;

    TLoggerMailbox();

    // Forms the four paths in `folder`; true when SYS.IN and SYS.OUT exist.
    bool SetDeviceFileNames(const QString& folder);
    // The raw volume that carries the extended replies.
    void SetDevicePath(const QString& device) { devicePath = device; }
    // Forgets the device: no command is sent until a logger is found again.
    void ClearDevice();

    bool IsCommandAllowed(std::uint8_t code) const;
    // One exchange; true when the logger answered with status 1 within the
    // wait (or at once after the write while noWaitOnce was set).
    bool SendCommand(std::uint8_t code, std::vector<std::uint8_t> data = {});
    // Reads the reply once; `data` receives the 509 data bytes only when the
    // block is valid.
    bool ReadReplyBlock(std::uint8_t& status, std::uint16_t& crc, std::vector<std::uint8_t>& data);
    bool ReadReply(std::vector<std::uint8_t>& data);
    // A valid CONFIG.DAT sets the reply offset; anything else keeps it.
    bool ReadConfig();
    void CheckExtendedProtocol(std::uint8_t major, std::uint8_t minor);
    // Command 69: false when refused, unanswered, invalid or code 0.
    bool QueryLoggerStatus(std::uint8_t& code, QString& text);

    bool IsExtendedProtocol() const { return extendedProtocol; }
    void SwitchExtendedProtocolOff() { extendedProtocol = false; }
    void SetNoWaitOnce() { noWaitOnce = true; }
    bool IsNoWaitOnce() const { return noWaitOnce; }
    std::uint32_t GetReplyOffset() const { return replyOffset; }
    std::uint32_t GetConfigValue() const { return configValue; }
    QString GetSysInPath() const { return sysInPath; }
    QString GetSysOutPath() const { return sysOutPath; }
    QString GetConfigPath() const { return configPath; }
    QString GetSetupPath() const { return setupPath; }
    QString GetDevicePath() const { return devicePath; }
    // The folder of the mailbox files (where "firmware.img" goes); empty
    // while no logger was found.
    QString GetFolder() const { return folder_; }

    void SetPause(Pause pause) { pause_ = std::move(pause); }
    void SetDeviceFailureHandler(DeviceFailure handler) { deviceFailure_ = std::move(handler); }

private:
    zefo::logger::ReplyBlock ReadReplySource();

    QString sysInPath;
    QString sysOutPath;
    QString configPath;
    QString setupPath;
    QString devicePath;
    QString folder_;
    bool extendedProtocol = false;
    std::uint32_t replyOffset = 0;
    std::uint32_t configValue = 0;
    bool noWaitOnce = false;

    Pause pause_;
    DeviceFailure deviceFailure_;
    std::set<QString> reportedDevices_;
};

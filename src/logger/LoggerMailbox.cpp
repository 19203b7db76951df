/*
 * Implements one logger's mailbox on top of the protocol blocks and the uncached file helpers.
 * SetDeviceFileNames and SetDevicePath point it at a found logger, and ClearDevice forgets it.
 * SendCommand writes a request block to SYS.IN, pauses kSettleMs, then polls the reply's status
 * byte every kPollPauseMs until it is nonzero or kReplyWaitMs have passed since the write began.
 * ReadReplySource picks the reply source: SYS.OUT at offset 0, or the raw device at the CONFIG.DAT
 * offset once the extended protocol is on.
 */
#include "LoggerMailbox.h"

#include "Clock.h"
#include "LoggerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

using namespace zefo::logger;

TLoggerMailbox::TLoggerMailbox()
    : pause_([](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

bool TLoggerMailbox::SetDeviceFileNames(const QString& folder)
{
    folder_ = folder;
    const QDir dir(folder);
    sysInPath = dir.filePath(QStringLiteral("SYS.IN"));
    sysOutPath = dir.filePath(QStringLiteral("SYS.OUT"));
    configPath = dir.filePath(QStringLiteral("CONFIG.DAT"));
    setupPath = dir.filePath(QStringLiteral("SETUP.DAT"));
    return QFileInfo(sysInPath).isFile() && QFileInfo(sysOutPath).isFile();
}

void TLoggerMailbox::ClearDevice()
{
    folder_.clear();
    sysInPath.clear();
    sysOutPath.clear();
    configPath.clear();
    setupPath.clear();
    devicePath.clear();
}

bool TLoggerMailbox::IsCommandAllowed(std::uint8_t code) const
{
    if (extendedProtocol)
        return true;
    // Without the extended protocol only codes 1, 2, 63 and 70 go out; Status (69) and Reset (254)
    // are refused.
    return code == command::SetClock || code == command::Command2 || code == command::Version
        || code == command::FirmwareWaiting;
}

bool TLoggerMailbox::SendCommand(std::uint8_t code, std::vector<std::uint8_t> data)
{
    // An empty SYS.IN path means no logger is known, as after ClearDevice.
    if (!IsCommandAllowed(code) || sysInPath.isEmpty())
        return false;
    const Block block = BuildRequestBlock(code, data);
    const std::uint32_t start = zefo::TickCount();
    const bool written = WriteExistingSynced(sysInPath, block);
    // The one-time flag is used up by every attempt that gets past the checks, even when the write
    // then fails.
    const bool noWait = std::exchange(noWaitOnce, false);
    if (!written)
        return false;
    pause_(kSettleMs);
    if (noWait)
        return true;

    std::uint8_t status = 0;
    for (;;) {
        status = ReadReplySource().Status();
        // The deadline counts from before the write; status 0 means not answered yet, and any
        // other status ends the wait, though only 1 counts as success.
        if (status != 0 || zefo::TickReached(zefo::TickCount(), start + kReplyWaitMs))
            break;
        pause_(kPollPauseMs);
    }
    return status == 1;
}

ReplyBlock TLoggerMailbox::ReadReplySource()
{
    const bool fromVolume = extendedProtocol;
    const QString source = fromVolume ? devicePath : sysOutPath;
    const std::uint64_t offset = fromVolume ? replyOffset : 0;
    ReplyBlock reply;
    if (source.isEmpty())
        return reply;
    const UncachedRead read = ReadUncached(source, offset, kBlockSize);
    // Reported only when the device could not be opened, and only once per path: insert succeeds
    // just for a path not seen before.
    if (!read.opened && fromVolume && deviceFailure_ && reportedDevices_.insert(source).second)
        deviceFailure_(source, QString::fromLocal8Bit(std::strerror(read.error)));
    // The read returns at most 512 bytes; bytes that did not come stay zero in the
    // zero-initialized block.
    std::copy(read.bytes.begin(), read.bytes.end(), reply.bytes.begin());
    reply.complete = read.complete;
    return reply;
}

bool TLoggerMailbox::ReadReplyBlock(std::uint8_t& status, std::uint16_t& crc, std::vector<std::uint8_t>& data)
{
    const ReplyBlock reply = ReadReplySource();
    status = reply.Status();
    crc = reply.Crc();
    // Status and CRC are filled even for an invalid block; `data` is then left untouched.
    if (!reply.IsValid())
        return false;
    data = reply.Data();
    return true;
}

bool TLoggerMailbox::ReadReply(std::vector<std::uint8_t>& data)
{
    std::uint8_t status = 0;
    std::uint16_t crc = 0;
    return ReadReplyBlock(status, crc, data);
}

bool TLoggerMailbox::ReadConfig()
{
    if (configPath.isEmpty())
        return false;
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first bytes carry the record; a huge file is not read whole.
    const QByteArray content = file.read(4096);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.constData());
    // ParseConfig wants at least 15 bytes, so a shorter file is rejected.
    const std::optional<LoggerConfig> config = ParseConfig({bytes, static_cast<std::size_t>(content.size())});
    if (!config)
        return false;
    configValue = config->configValue;
    replyOffset = config->replyOffset;
    return true;
}

void TLoggerMailbox::CheckExtendedProtocol(std::uint8_t major, std::uint8_t minor)
{
    // This only turns the protocol on; it goes off through SwitchExtendedProtocolOff.
    if (IsExtendedFirmware(major, minor))
        extendedProtocol = true;
}

bool TLoggerMailbox::QueryLoggerStatus(std::uint8_t& code, QString& text)
{
    code = 0;
    text.clear();
    if (!SendCommand(command::Status))
        return false;
    std::vector<std::uint8_t> data;
    if (!ReadReply(data))
        return false;
    // A valid reply always carries 509 data bytes, so the first one exists.
    code = data[0];
    if (code == 0)
        return false;
    text = StatusText(data);
    return true;
}

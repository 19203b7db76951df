// The data logger's mailbox on arbitrary reply files: the reply is read from
// SYS.OUT (byte 0, bit 1 clear) or from the volume (bit 1 set, the firmware
// newer than 42.18), first by the version command, then by the status query.
// Bit 0 of byte 0 puts the right CRC into bytes 510 and 511 of the rest; the
// rest may be of any length, a short one included. The wait for a reply is
// stepped on a fake clock, so an unanswered command costs one read.

#include "Clock.h"
#include "FuzzDefinition.h"
#include "LoggerMailbox.h"
#include "LoggerProtocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace zefo::logger;

bool Write(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                  == static_cast<qint64>(bytes.size());
}

void CheckReply(TLoggerMailbox& mailbox)
{
    std::uint8_t status = 0;
    std::uint16_t crc = 0;
    std::vector<std::uint8_t> data{0xEE};
    if (mailbox.ReadReplyBlock(status, crc, data)) {
        fuzz::Check(status == 1 && data.size() == kReplyDataSize);
        (void)FirmwareVersionText(data[0], data[1]);
        (void)StatusText(data);
    } else {
        fuzz::Check(data == std::vector<std::uint8_t>{0xEE});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A folder in memory where there is one: every command is written synced.
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zefo-fuzz-XXXXXX") : QString());
    static const std::shared_ptr<zefo::ManualClock> clock = [] {
        auto made = std::make_shared<zefo::ManualClock>(1000);
        zefo::SetClock(made);
        return made;
    }();
    if (size == 0)
        return 0;
    const bool fromVolume = data[0] & 2;
    std::vector<std::uint8_t> reply(data + 1, data + size);
    if ((data[0] & 1) && reply.size() >= kBlockSize) {
        const std::uint16_t crc = ComputeCrc({reply.data(), kCrcOffset});
        reply[kCrcOffset] = static_cast<std::uint8_t>(crc);
        reply[kCrcOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
    }
    const QDir folder(dir.path());
    const QString volume = folder.filePath(QStringLiteral("volume"));
    if (!Write(folder.filePath(QStringLiteral("SYS.IN")), std::vector<std::uint8_t>(kBlockSize, 0))
        || !Write(folder.filePath(QStringLiteral("SYS.OUT")), fromVolume ? std::vector<std::uint8_t>{} : reply)
        || !Write(volume, fromVolume ? reply : std::vector<std::uint8_t>{}))
        return 0;

    TLoggerMailbox mailbox;
    mailbox.SetPause([](std::uint32_t) { clock->Advance(TLoggerMailbox::kReplyWaitMs); });
    mailbox.SetDeviceFailureHandler([](const QString&, const QString&) { fuzz::Check(false); });
    fuzz::Check(mailbox.SetDeviceFileNames(dir.path()));
    mailbox.SetDevicePath(volume);
    if (fromVolume)
        mailbox.CheckExtendedProtocol(42, 19);

    const bool answered = mailbox.SendCommand(command::Version);
    fuzz::Check(answered == (!reply.empty() && reply[0] == 1));
    CheckReply(mailbox);
    if (fromVolume) {
        std::uint8_t code = 0;
        QString text;
        if (mailbox.QueryLoggerStatus(code, text))
            fuzz::Check(code != 0 && !text.isEmpty());
    }
    return 0;
}

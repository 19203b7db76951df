// The mailbox exchange against the simulated logger.

#include "LoggerFixture.h"

#include <QFile>

#include <gtest/gtest-spi.h>

#include <cerrno>
#include <cstring>
#include <fstream>

using loggertest::LoggerFixture;
using Fault = zefo::LoggerSimulator::Fault;
using ConfigFault = zefo::LoggerSimulator::ConfigFault;
using namespace zefo::logger;

namespace {

// Each test gets a fresh cycle whose mailbox is pointed at the simulator's settings folder and
// device. mailbox() depends on SetUp having made cycle.
class LoggerMailbox : public LoggerFixture {
protected:
    void SetUp() override
    {
        cycle = MakeCycle();
        // The mailbox file names come from the settings folder, and the test stops if they cannot
        // be set.
        ASSERT_TRUE(mailbox().SetDeviceFileNames(QString::fromStdString(sim.SettingsFolder().string())));
        mailbox().SetDevicePath(QString::fromStdString(sim.DevicePath().string()));
    }
    TLoggerMailbox& mailbox() { return cycle->Mailbox(); }

    // Makes the mailbox read its replies from the volume, as after a version
    // reply of firmware newer than 42.18.
    void GoExtended()
    {
        // 42.19 is the first version past 42.18, so the version reply switches the protocol.
        sim.SetVersion(42, 19);
        // ReadConfig runs first so that extended replies use the reply offset from CONFIG.DAT.
        ASSERT_TRUE(mailbox().ReadConfig());
        ASSERT_TRUE(mailbox().SendCommand(command::Version));
        std::vector<std::uint8_t> data;
        ASSERT_TRUE(mailbox().ReadReply(data));
        // The first two reply bytes are major and minor.
        mailbox().CheckExtendedProtocol(data[0], data[1]);
        ASSERT_TRUE(mailbox().IsExtendedProtocol());
    }

    std::unique_ptr<TLoggerStatusCycle> cycle;
};

} // namespace

TEST_F(LoggerMailbox, VersionReplyComesBackValid)
{
    // 42.18 keeps the mailbox on the plain protocol. Exactly one request, code 63, reaches the
    // logger.
    sim.SetVersion(42, 18);
    ASSERT_TRUE(mailbox().SendCommand(command::Version));
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(mailbox().ReadReply(data));
    ASSERT_EQ(data.size(), 509u);
    EXPECT_EQ(data[0], 42);
    EXPECT_EQ(data[1], 18);
    mailbox().CheckExtendedProtocol(data[0], data[1]);
    EXPECT_FALSE(mailbox().IsExtendedProtocol());
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].code, 63);
}

TEST_F(LoggerMailbox, FailedStatusEndsThePollAtOnce)
{
    sim.SetFault(Fault::Status2);
    // The clock moves only through mailbox pauses, so elapsed time measures how long the poll
    // waited.
    const std::uint32_t start = clock->NowMs();
    EXPECT_FALSE(mailbox().SendCommand(command::Version));
    EXPECT_LT(clock->NowMs() - start, 100u);
}

TEST_F(LoggerMailbox, SilenceEndsThePollAfterOneSecond)
{
    // With no reply, the poll waits kReplyWaitMs and gives up within 10 ms of it.
    sim.SetFault(Fault::Silent);
    const std::uint32_t start = clock->NowMs();
    EXPECT_FALSE(mailbox().SendCommand(command::Version));
    EXPECT_GE(clock->NowMs() - start, TLoggerMailbox::kReplyWaitMs);
    EXPECT_LT(clock->NowMs() - start, TLoggerMailbox::kReplyWaitMs + 10);
}

TEST_F(LoggerMailbox, WrongCrcAnswersTheCommandButGivesNoReply)
{
    sim.SetFault(Fault::WrongCrc);
    EXPECT_TRUE(mailbox().SendCommand(command::Version));
    // The sentinel {9, 9} shows that a failed read leaves data unchanged.
    std::vector<std::uint8_t> data{9, 9};
    EXPECT_FALSE(mailbox().ReadReply(data));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{9, 9}));
}

TEST_F(LoggerMailbox, RefusedCommandWritesNothingAndKeepsNoWait)
{
    // Status and Reset are refused while no-wait is set. The flag survives both refusals, and
    // WaitIdle ensures that any write would have been counted.
    mailbox().SetNoWaitOnce();
    EXPECT_FALSE(mailbox().SendCommand(command::Status));
    EXPECT_FALSE(mailbox().SendCommand(command::Reset));
    EXPECT_TRUE(mailbox().IsNoWaitOnce());
    sim.WaitIdle();
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(LoggerMailbox, NoWaitReturnsAfterTheWriteEvenWhenTheLoggerIsSilent)
{
    sim.SetFault(Fault::Silent);
    mailbox().SetNoWaitOnce();
    const std::uint32_t start = clock->NowMs();
    EXPECT_TRUE(mailbox().SendCommand(command::Version));
    // A no-wait send pauses exactly kSettleMs, even with a silent logger, and clears the flag.
    EXPECT_EQ(clock->NowMs() - start, TLoggerMailbox::kSettleMs);
    EXPECT_FALSE(mailbox().IsNoWaitOnce());
}

TEST_F(LoggerMailbox, MissingRequestFileFailsAtOnceAndClearsNoWait)
{
    // With SYS.IN gone, the send fails without any pause and clears no-wait. The request file is
    // not recreated.
    QFile::remove(SettingsFile("SYS.IN"));
    mailbox().SetNoWaitOnce();
    const std::uint32_t start = clock->NowMs();
    EXPECT_FALSE(mailbox().SendCommand(command::Version));
    EXPECT_EQ(clock->NowMs(), start);
    EXPECT_FALSE(mailbox().IsNoWaitOnce());
    EXPECT_FALSE(QFile::exists(SettingsFile("SYS.IN")));
}

TEST_F(LoggerMailbox, BrokenConfigKeepsTheReplyOffset)
{
    ASSERT_TRUE(mailbox().ReadConfig());
    EXPECT_EQ(mailbox().GetReplyOffset(), zefo::LoggerSimulator::kDefaultReplyOffset);
    // Each broken record is refused and keeps the offset read before.
    for (const ConfigFault fault : {ConfigFault::Short, ConfigFault::WrongSignature, ConfigFault::WrongCrc}) {
        sim.WriteConfig(1024, fault);
        EXPECT_FALSE(mailbox().ReadConfig());
        EXPECT_EQ(mailbox().GetReplyOffset(), zefo::LoggerSimulator::kDefaultReplyOffset);
    }
    // A missing CONFIG.DAT also fails.
    QFile::remove(SettingsFile("CONFIG.DAT"));
    EXPECT_FALSE(mailbox().ReadConfig());
}

TEST_F(LoggerMailbox, ExtendedRepliesComeFromTheVolume)
{
    GoExtended();
    sim.SetStatus(7, 3, 0x1234, 86399);
    std::uint8_t code = 0;
    QString text;
    ASSERT_TRUE(mailbox().QueryLoggerStatus(code, text));
    EXPECT_EQ(code, 7);
    // 0x1234 = 4660, and 86399 s is the last second of 1980-1-1.
    EXPECT_EQ(text, QStringLiteral("7/3/4660/1980-1-1 23:59:59"));
}

TEST_F(LoggerMailbox, StatusCodeZeroIsNothingToReport)
{
    GoExtended();
    // The sentinels show that code and text are cleared when the status code is 0.
    std::uint8_t code = 9;
    QString text = QStringLiteral("old");
    EXPECT_FALSE(mailbox().QueryLoggerStatus(code, text));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(LoggerMailbox, ReplyOffsetOffAlignmentIsRead)
{
    // Offset 1000 is written before GoExtended, which reads the config.
    sim.WriteConfig(1000);
    GoExtended();
    EXPECT_TRUE(mailbox().SendCommand(command::Command2));
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(mailbox().ReadReply(data));
    EXPECT_EQ(data[0], 0x5A);
}

// The mailbox shows no box here, so teardown only checks simulator reports.
TEST_F(LoggerMailbox, AShortReplyIsReadWithItsMissingBytesAsZero)
{
    // 511 bytes: the status is there, so the poll ends at once, but the block
    // is not valid.
    sim.SetFault(Fault::Short, 1);
    const std::uint32_t start = clock->NowMs();
    EXPECT_TRUE(mailbox().SendCommand(command::Version));
    EXPECT_LT(clock->NowMs() - start, 100u);
    std::uint8_t status = 0;
    std::uint16_t crc = 0;
    std::vector<std::uint8_t> data{7};
    // The status byte is read and returned even though the block is refused.
    EXPECT_FALSE(mailbox().ReadReplyBlock(status, crc, data));
    EXPECT_EQ(status, 1);
    QFile reply(mailbox().GetSysOutPath());
    ASSERT_TRUE(reply.open(QIODevice::ReadOnly));
    const QByteArray bytes = reply.readAll();
    ASSERT_EQ(bytes.size(), 511);
    EXPECT_EQ(crc, static_cast<std::uint8_t>(bytes[510])) << "the missing high byte of the CRC counts as 0";
    // data keeps its old content.
    EXPECT_EQ(data, std::vector<std::uint8_t>{7});
}

TEST_F(LoggerMailbox, ReplyCutShortByTheVolumeEndIsNeverValid)
{
    GoExtended();
    // The reply offset lies 100 bytes before the volume end, so a full reply cannot fit.
    // ReadConfig runs again because GoExtended already read the old one.
    sim.WriteConfig(static_cast<std::uint32_t>(zefo::LoggerSimulator::kVolumeSize - 100));
    ASSERT_TRUE(mailbox().ReadConfig());
    sim.SetFault(Fault::Silent);
    EXPECT_FALSE(mailbox().SendCommand(command::Command2));
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(mailbox().ReadReply(data));
}

TEST_F(LoggerMailbox, UnreadableVolumeIsReportedOnceByName)
{
    GoExtended();
    // Two failing sends give one box. Its text is the "559" pattern filled with the path and the
    // errno text for ENOENT.
    mailbox().SetDevicePath(dir.filePath(QStringLiteral("no-such-device")));
    sim.SetFault(Fault::Silent);
    EXPECT_FALSE(mailbox().SendCommand(command::Command2));
    EXPECT_FALSE(mailbox().SendCommand(command::Command2));
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].text, dir.filePath(QStringLiteral("no-such-device")) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// A report of the logger that the test leaves untaken fails the test.
TEST(LoggerReports, LeftUntakenTheyFailTheTestThatOwnedTheSimulator)
{
    const QTemporaryDir dir;
    // No thread is started, so ServePending takes the request file directly. The simulator is
    // destroyed inside the lambda, so its report is raised within EXPECT_NONFATAL_FAILURE.
    const auto badCrc = [&dir] {
        zefo::LoggerSimulator sim(dir.path().toStdString());
        Block block = BuildRequestBlock(command::Version, {});
        // Flipping the low CRC byte makes the request invalid.
        block[kCrcOffset] ^= 0xFF;
        std::ofstream(sim.SettingsFolder() / "SYS.IN", std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        sim.ServePending();
    };
    EXPECT_NONFATAL_FAILURE(badCrc(), "logger: request block with a wrong CRC");
}

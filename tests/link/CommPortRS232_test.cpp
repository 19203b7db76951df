// The RS-232 port on pseudo-terminals: opening, refusing, losing the device.

#include "LinkFixture.h"

#include "CSerial.h"

#include <QSerialPortInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace linktest;
using Fault = zefo::ControllerSimulator::Fault;

namespace {

class RS232Test : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        sim_.On(0xF0, 0x01, 3, [](const Bytes&) { return std::optional<Bytes>(Filled(68, 0)); });
    }
};

TEST(RS232OpenTest, MissingDeviceIsNamedWithTheReason)
{
    TCommPort_RS232 port;
    port.SetPortName("/dev/ttyUSB_missing");
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.GetLastError(), "Cannot open serial port /dev/ttyUSB_missing: No such file or directory");
}

TEST(RS232OpenTest, DeviceWithoutAccessIsNamedWithTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ttyLocked");
    const int fd = ::open(path.toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);

    // Root passes every permission check: try as an unprivileged user.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        TCommPort_RS232 port;
        port.SetPortName(path);
        const QByteArray text = port.Open() ? QByteArray("opened") : port.GetLastError().toUtf8();
        [[maybe_unused]] const auto ignored = ::write(channel[1], text.constData(), static_cast<size_t>(text.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray text;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QString::fromUtf8(text),
              "Cannot open serial port " + path
                  + ": Permission denied (the user needs access to the device, usually through the dialout group)");
}

TEST_F(RS232Test, SecondOpenerIsRefusedAsBusy)
{
    TCommPort_RS232 other;
    other.SetPortName(sim_.PortName());
    EXPECT_FALSE(other.Open());
    EXPECT_EQ(other.GetLastError(),
              "Cannot open serial port " + sim_.PortName() + ": the port is in use by another program");

    // Once the first user closes it, the port is free again.
    port_->Close();
    EXPECT_TRUE(other.Open()) << other.GetLastError().toStdString();
}

TEST_F(RS232Test, OpenDiscardsStaleBytes)
{
    port_->Close();
    sim_.SendRaw({0x01, 0x02, 0x03, 0x04, 0x05});
    ASSERT_TRUE(port_->Open());
    EXPECT_EQ(port_->BytesAvailable(), 0);
    Tick();
    EXPECT_EQ(port_->GetReceivedBacklog(), 0u);
}

TEST_F(RS232Test, CloseOfAClosedPortAndReopen)
{
    EXPECT_TRUE(port_->Close());
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_TRUE(port_->Close());
    ASSERT_TRUE(port_->Open());
    EXPECT_TRUE(port_->IsOpen());
}

TEST_F(RS232Test, UnpluggedCableMidExchangeFailsItAndClosesThePort)
{
    sim_.InjectFault(Fault::Unplug);
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    TickAt(kStart);
    sim_.ServeRequests(1);
    ASSERT_FALSE(sim_.IsPlugged());

    Tick();
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_TRUE(port_->GetLastError().startsWith("Serial port " + sim_.PortName() + " was closed: "));
    EXPECT_TRUE(socket->IsBusy());
    TickAt(socket->GetFirstByteDeadline() + 1);
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_TRUE(socket->IsFailed());

    // The cable goes back in: a fresh terminal opens and carries exchanges.
    zefo::ControllerSimulator fresh;
    fresh.On(0xF0, 0x01, 3, [](const Bytes&) { return std::optional<Bytes>(Filled(68, 0)); });
    port_->SetPortName(fresh.PortName());
    ASSERT_TRUE(port_->Open()) << port_->GetLastError().toStdString();
    TickAt(port_->GetLinkFreeTime() + 1);
    socket->Start();
    Tick();
    ASSERT_TRUE(fresh.ServeRequests(1));
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_FALSE(socket->IsFailed());
}

TEST_F(RS232Test, WriteToAnUnpluggedCableIsAShortWrite)
{
    auto socket = Exchange(kLiveRequest, 73, kLiveHeader);
    socket->Start();
    sim_.Unplug();
    TickAt(kStart);
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_TRUE(socket->IsFailed());
    EXPECT_EQ(port_->GetLinkFreeTime(), kStart + 100);
}

// A clock that moves one millisecond every time it is read.
class SteppingClock final : public zefo::Clock {
public:
    explicit SteppingClock(std::uint32_t start) : next_(start) {}
    std::uint32_t NowMs() const override
    {
        const std::uint32_t now = next_;
        next_ += step_;
        return now;
    }
    std::uint32_t Peek() const { return next_; }
    void SetStep(std::uint32_t step) { step_ = step; }

private:
    mutable std::uint32_t next_;
    std::uint32_t step_ = 1;
};

TEST_F(RS232Test, WriteGivesUpAtItsDeadlineWhenTheLineIsBlocked)
{
    auto stepping = std::make_shared<SteppingClock>(kStart + 1000);
    zefo::SetClock(stepping);

    // Nobody reads the far end: a long request fills the terminal's buffers.
    // Its write gives up after some 300 s of ticks; a second a read takes
    // them by in a few hundred stalled attempts.
    stepping->SetStep(1000);
    auto filler = Exchange(Bytes(300000, 0x55), 73, kLiveHeader);
    filler->SetTimeoutPause(0);
    filler->Start();
    Tick();
    ASSERT_TRUE(filler->IsFailed());
    stepping->SetStep(1);

    // A 6-byte request at 9600 Bd: write deadline T + 306, then the
    // time-out pause of 50 ms.
    auto socket = Exchange(WithChecksum({0xF0, 0x07, 0x01, 0x02, 0x03}), 68, {0xF0, 0x00, 0x44, 0x07});
    socket->SetTimeoutPause(50);
    socket->Start();
    // The pass reads the clock once before the write begins at T.
    const std::uint32_t T = stepping->Peek() + 1;
    Tick();
    EXPECT_FALSE(socket->IsBusy());
    EXPECT_TRUE(socket->IsFailed());
    EXPECT_EQ(port_->GetLinkFreeTime(), T + 306 + 50);
}

// The serial wrapper noting every modem-line request it makes; `answer`, when
// set, stands for what the device says.
class ModemLineRecorder : public CSerial {
public:
    struct Request {
        unsigned long request;
        int lines;
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> requests;
    std::optional<int> answer;

protected:
    int ChangeModemLines(unsigned long request, int lines) override
    {
        requests.push_back({request, lines});
        return answer ? *answer : CSerial::ChangeModemLines(request, lines);
    }
};

// A pseudo-terminal pair; the wrapper opens its far end.
class PseudoTerminal {
public:
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = ::ptsname(master_);
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    const std::string& Path() const { return path_; }

private:
    int master_;
    std::string path_;
};

TEST(SerialHandshaking, OnlyHardwareHandshakingKeepsDtrAndRtsUp)
{
    using Handshake = CSerial::Handshake;
    const int both = TIOCM_DTR | TIOCM_RTS;
    const struct {
        Handshake mode;
        ModemLineRecorder::Request request;
    } cases[] = {
        {Handshake::Off, {TIOCMBIC, both}},
        {Handshake::Hardware, {TIOCMBIS, both}},
        {Handshake::Software, {TIOCMBIC, both}},
    };
    const PseudoTerminal terminal;
    ASSERT_FALSE(terminal.Path().empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ModemLineRecorder serial;
        ASSERT_EQ(serial.Open(terminal.Path()), 0);
        // A pseudo-terminal has no modem lines: that is no failure.
        EXPECT_EQ(serial.SetupHandshaking(c.mode), 0);
        EXPECT_EQ(serial.requests, std::vector<ModemLineRecorder::Request>{c.request});

        // Any other refusal of the device is.
        serial.answer = EIO;
        EXPECT_EQ(serial.SetupHandshaking(c.mode), EIO);
        EXPECT_EQ(serial.GetLastError(), EIO);
    }
}

TEST(RS232PortListTest, DescriptionsFollowTheNames)
{
    TCommPort_RS232 port;
    const QStringList names = port.GetPortList();
    EXPECT_EQ(port.GetPortDescriptions().size(), names.size());
    EXPECT_EQ(port.GetPortList(), names);
}

// A list asked for ahead is the list the system gives, taken once: the
// next call, and a port that listed ahead and was never asked, list anew.
TEST(RS232PortListTest, AListAskedForAheadIsTheSystemsListTakenOnce)
{
    QStringList names;
    QStringList descriptions;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names << info.systemLocation();
        descriptions << info.description();
    }
    TCommPort_RS232 port;
    port.PrefetchPortList();
    port.PrefetchPortList();
    EXPECT_EQ(port.GetPortList(), names);
    EXPECT_EQ(port.GetPortDescriptions(), descriptions);
    EXPECT_EQ(port.GetPortList(), names);
    TCommPort_RS232 unasked;
    unasked.PrefetchPortList();
}

} // namespace

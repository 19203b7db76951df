/*
 * Wraps one POSIX serial descriptor, fd_, which is -1 while closed. Open takes exclusive access
 * and sets raw mode, and Setup and SetupHandshaking then change the termios settings. Every public
 * call clears lastError_ and returns 0 or an errno value, which Fail also records. Read and Write
 * share Transfer, which reports EAGAIN and EINTR as zero bytes moved.
 */
#include "CSerial.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// An unsupported rate returns false, and Setup then fails with EINVAL.
bool BaudCode(std::uint32_t baud, speed_t* code)
{
    switch (baud) {
    case 1200: *code = B1200; return true;
    case 2400: *code = B2400; return true;
    case 4800: *code = B4800; return true;
    case 9600: *code = B9600; return true;
    case 19200: *code = B19200; return true;
    case 38400: *code = B38400; return true;
    case 57600: *code = B57600; return true;
    case 115200: *code = B115200; return true;
    default: return false;
    }
}

} // namespace

CSerial::~CSerial() { Close(); }

int CSerial::Fail(int error)
{
    lastError_ = error;
    return error;
}

// If a port is already open it fails with EALREADY. O_NONBLOCK keeps open from waiting on modem
// lines, and O_NOCTTY keeps the port from becoming the controlling terminal.
int CSerial::Open(const std::string& device)
{
    lastError_ = 0;
    if (fd_ >= 0)
        return Fail(EALREADY);
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);

    termios settings {};
    int error = 0;
    // The steps stop at the first failure: read settings, advisory lock, then exclusive mode. A
    // lock held elsewhere is reported as EBUSY.
    if (::tcgetattr(fd, &settings) != 0)
        error = errno;
    // The advisory lock also holds against root, which TIOCEXCL does not.
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (::ioctl(fd, TIOCEXCL) != 0)
        error = errno;
    if (error == 0) {
        ::cfmakeraw(&settings);
        // CLOCAL ignores the modem status lines, and CREAD enables the receiver.
        settings.c_cflag |= CLOCAL | CREAD;
        // With O_NONBLOCK an empty queue then reads as EAGAIN, not as 0.
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        if (::tcsetattr(fd, TCSANOW, &settings) != 0)
            error = errno;
    }
    // On any failure the new descriptor is closed and fd_ stays -1.
    if (error != 0) {
        ::close(fd);
        return Fail(error);
    }
    fd_ = fd;
    return 0;
}

// Closing a port that is not open succeeds and does nothing.
int CSerial::Close()
{
    lastError_ = 0;
    if (fd_ < 0)
        return 0;
    // The exclusive mode belongs to the terminal, not to this descriptor: it
    // would outlive us while anyone else keeps the terminal open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    return 0;
}

// Parity 0 means none, 1 odd and anything else even. Data bits outside 5 to 7 mean 8, and stop
// bits other than 2 mean one. For example, (9600, 8, 2, 1) gives B9600, CS8, PARENB without
// PARODD, and one stop bit.
int CSerial::Setup(std::uint32_t baud, int dataBits, int parity, int stopBits)
{
    lastError_ = 0;
    if (fd_ < 0)
        return Fail(EBADF);
    termios settings {};
    if (::tcgetattr(fd_, &settings) != 0)
        return Fail(errno);
    speed_t code {};
    if (!BaudCode(baud, &code))
        return Fail(EINVAL);
    ::cfsetispeed(&settings, code);
    ::cfsetospeed(&settings, code);
    // Size, parity and stop bits are cleared first, so earlier settings do not linger.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    switch (dataBits) {
    case 5: settings.c_cflag |= CS5; break;
    case 6: settings.c_cflag |= CS6; break;
    case 7: settings.c_cflag |= CS7; break;
    default: settings.c_cflag |= CS8; break;
    }
    if (parity != 0)
        settings.c_cflag |= PARENB | (parity == 1 ? PARODD : 0);
    if (stopBits == 2)
        settings.c_cflag |= CSTOPB;
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0)
        return Fail(errno);
    return 0;
}

int CSerial::SetupHandshaking(Handshake mode)
{
    lastError_ = 0;
    if (fd_ < 0)
        return Fail(EBADF);
    termios settings {};
    if (::tcgetattr(fd_, &settings) != 0)
        return Fail(errno);
    // Both handshake kinds are cleared first, so any mode other than hardware or software ends
    // with neither.
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (mode == Handshake::Hardware)
        settings.c_cflag |= CRTSCTS;
    else if (mode == Handshake::Software)
        settings.c_iflag |= IXON | IXOFF;
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0)
        return Fail(errno);
    // Linux raises DTR and RTS at open; only hardware handshaking keeps them up.
    const unsigned long request = mode == Handshake::Hardware ? TIOCMBIS : TIOCMBIC;
    const int error = ChangeModemLines(request, TIOCM_DTR | TIOCM_RTS);
    // ENOTTY is tolerated for devices without modem lines.
    if (error != 0 && error != ENOTTY)
        return Fail(error);
    return 0;
}

// This returns errno but does not record it; the caller decides whether to call Fail.
int CSerial::ChangeModemLines(unsigned long request, int lines)
{
    return ::ioctl(fd_, request, &lines) == 0 ? 0 : errno;
}

// The moved count is zeroed before any check, so it is 0 on every failure and on a retryable
// EAGAIN or EINTR.
template <typename Io>
int CSerial::Transfer(std::int32_t* moved, Io io)
{
    lastError_ = 0;
    if (moved)
        *moved = 0;
    if (fd_ < 0)
        return Fail(EBADF);
    const ssize_t done = io();
    if (done < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : Fail(errno);
    if (moved)
        *moved = static_cast<std::int32_t>(done);
    return 0;
}

int CSerial::Write(const std::uint8_t* buffer, std::int32_t count, std::int32_t* written)
{
    return Transfer(written, [&] { return ::write(fd_, buffer, static_cast<std::size_t>(count)); });
}

int CSerial::Read(std::uint8_t* buffer, std::int32_t count, std::int32_t* read)
{
    return Transfer(read, [&]() -> ssize_t {
        const ssize_t done = ::read(fd_, buffer, static_cast<std::size_t>(count));
        // With VMIN 1 an empty non-blocking read is EAGAIN; end of file means
        // the other side hung up.
        if (done == 0 && count > 0) {
            errno = EIO;
            return -1;
        }
        return done;
    });
}

// count must not be null, because it is written before the port is checked.
int CSerial::BytesWaiting(std::int32_t* count)
{
    lastError_ = 0;
    *count = 0;
    if (fd_ < 0)
        return Fail(EBADF);
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0)
        return Fail(errno);
    *count = waiting;
    return 0;
}

// Discards both unread input and unsent output.
int CSerial::Purge()
{
    lastError_ = 0;
    if (fd_ < 0)
        return Fail(EBADF);
    if (::tcflush(fd_, TCIOFLUSH) != 0)
        return Fail(errno);
    return 0;
}

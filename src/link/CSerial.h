#pragma once

#include <cstdint>
#include <string>

// Thin wrapper of a POSIX serial device. Every operation returns 0 or the
// errno of the failing call (also kept as the last error); EBADF on a closed
// wrapper. The descriptor is non-blocking: reads and writes move what the
// driver can take or give at once.
class CSerial {
public:
    enum class Handshake { Off = 0, Hardware = 1, Software = 2 };

    CSerial() = default;
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens the device for exclusive use, in raw mode. EALREADY when this
    // wrapper is open; EBUSY when another user holds the device.
    virtual int Open(const std::string& device);
    virtual int Close();
    // Parity: 0 none, 1 odd, 2 even. Stop bits: 0 one, 2 two.
    virtual int Setup(std::uint32_t baud, int dataBits, int parity, int stopBits);
    // Off and Software drop DTR and RTS; Hardware raises both and lets the
    // driver drive RTS. A device without modem lines (a pseudo-terminal) has
    // none to set, which is no error.
    virtual int SetupHandshaking(Handshake mode);
    virtual int Write(const std::uint8_t* buffer, std::int32_t count, std::int32_t* written);
    virtual int Read(std::uint8_t* buffer, std::int32_t count, std::int32_t* read);
    // Received bytes waiting in the driver.
    virtual int BytesWaiting(std::int32_t* count);
    // Drops whatever waits in the driver in both directions.
    int Purge();

    bool IsOpen() const { return fd_ >= 0; }
    // The open device's descriptor, -1 when closed.
    int Descriptor() const { return fd_; }
    int GetLastError() const { return lastError_; }

protected:
    // Raises (TIOCMBIS) or drops (TIOCMBIC) the modem lines of `lines`
    // (TIOCM_DTR, TIOCM_RTS); 0 or the errno of the call.
    virtual int ChangeModemLines(unsigned long request, int lines);

private:
    int Fail(int error);
    // One non-blocking read or write: `io` returns what ::read/::write
    // would. EAGAIN and EINTR mean nothing moved, not an error.
    template <typename Io>
    int Transfer(std::int32_t* moved, Io io);

    int lastError_ = 0;
    int fd_ = -1;
};

/*
 * Drives a system serial device through CSerial behind the engine's port interface and turns errno
 * codes into readable texts for GetLastError. Open opens the device, configures it, waits briefly,
 * starts watching its descriptor and drains bytes left waiting. Any read, write or query error
 * that means the device is gone closes the port at once. Port names come from QSerialPortInfo,
 * either listed on the spot or taken from a listing that PrefetchPortList started on its own
 * thread.
 */
#include "CommPortRS232.h"
#include "BackgroundThread.h"

#include "ListedAhead.h"

#include <QSerialPortInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Open waits this long after configuring the device, before checking it and draining it.
constexpr auto kOpenSettle = std::chrono::milliseconds(50);
// Close waits this long only after closing a device that was open; OnDeviceError never waits.
constexpr auto kSerialCloseSettle = std::chrono::milliseconds(500);

// SetBaud passes only these rates to the device: 38400 keeps the previous rate, which is 9600 for
// a new port.
bool IsDeviceRate(std::uint32_t baud)
{
    return baud == 9600 || baud == 19200 || baud == 57600;
}

// Errors after which the device will never answer again (unplugged adapter,
// hung-up terminal).
bool MeansDeviceGone(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV;
}

// EBUSY gets its own wording in place of strerror's text; EACCES and EPERM keep strerror's text
// with a hint about device access added.
QString ErrorText(int error)
{
    if (error == EBUSY)
        return QStringLiteral("the port is in use by another program");
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (error == EACCES || error == EPERM)
        text += QStringLiteral(" (the user needs access to the device, usually through the dialout group)");
    return text;
}

} // namespace

TCommPort_RS232::~TCommPort_RS232() { WatchDescriptor(-1); }

void TCommPort_RS232::SetPortName(const QString& name) { deviceName_ = name; }

QString TCommPort_RS232::GetPortName() const { return deviceName_; }

bool TCommPort_RS232::Open()
{
    // The error text is cleared after the base Open, so a failure below leaves only its own
    // message.
    TVirtualZefoCommPort::Open();
    SetLastError({});
    const int error = serial_.Open(deviceName_.toStdString());
    if (error != 0) {
        SetLastError(QStringLiteral("Cannot open serial port %1: %2").arg(deviceName_, ErrorText(error)));
        // The open flag follows the state the device is left in, even after a failed open.
        SetOpenFlag(serial_.IsOpen());
        return false;
    }
    // Uses the rate last accepted by SetBaud, with 8 data bits.
    serial_.Setup(baudRate_, 8, 0, 0);
    serial_.SetupHandshaking(CSerial::Handshake::Off);
    std::this_thread::sleep_for(kOpenSettle);
    const bool result = serial_.IsOpen();
    WatchDescriptor(serial_.Descriptor());

    // Drains bytes already waiting. The loop stops when a read moves nothing, and also after a
    // gone-device error, because BytesAvailable then returns 0 on the closed device.
    std::vector<std::uint8_t> stale;
    for (std::int32_t waiting = BytesAvailable(); waiting > 0; waiting = BytesAvailable()) {
        stale.resize(static_cast<std::size_t>(waiting));
        if (Read(stale.data(), waiting) <= 0)
            break;
    }
    // True only if the device was open after the pause and is still open after draining, since a
    // read error while draining can close it.
    return result && serial_.IsOpen();
}

bool TCommPort_RS232::IsOpen()
{
    const bool open = serial_.IsOpen();
    SetOpenFlag(open);
    return open;
}

bool TCommPort_RS232::Close()
{
    const bool wasOpen = IsOpen();
    TVirtualZefoCommPort::Close();
    serial_.Close();
    // The pause follows only the closing of an open device, so a second Close returns at once.
    if (wasOpen)
        std::this_thread::sleep_for(kSerialCloseSettle);
    return true;
}

void TCommPort_RS232::SetBaud(std::uint32_t baud)
{
    if (IsDeviceRate(baud))
        baudRate_ = baud;
    // An open device is set up again and purged at once. The base always gets the rate asked for,
    // even one the device did not take.
    if (serial_.IsOpen()) {
        serial_.Setup(baudRate_, 8, 0, 0);
        serial_.Purge();
    }
    TVirtualZefoCommPort::SetBaud(baud);
}

std::int32_t TCommPort_RS232::Read(std::uint8_t* buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    std::int32_t done = 0;
    // done holds the bytes actually moved even when an error comes back; OnDeviceError ignores
    // errors that do not mean a gone device.
    if (const int error = serial_.Read(buffer, count, &done))
        OnDeviceError(error);
    return done;
}

std::int32_t TCommPort_RS232::Write(const std::uint8_t* buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    std::int32_t done = 0;
    if (const int error = serial_.Write(buffer, count, &done))
        OnDeviceError(error);
    return done;
}

std::int32_t TCommPort_RS232::BytesAvailable()
{
    if (!serial_.IsOpen())
        return 0;
    std::int32_t waiting = 0;
    if (const int error = serial_.BytesWaiting(&waiting))
        OnDeviceError(error);
    return waiting;
}

void TCommPort_RS232::OnDeviceError(int error)
{
    // Other errors are left as they are: no text is recorded and the port stays open.
    if (!MeansDeviceGone(error))
        return;
    // Nothing to settle on a device that is gone, so no closing pause.
    SetLastError(QStringLiteral("Serial port %1 was closed: %2").arg(deviceName_, ErrorText(error)));
    TVirtualZefoCommPort::Close();
    serial_.Close();
}

TCommPort_RS232::PortListing TCommPort_RS232::ListSystemPorts()
{
    PortListing listing;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        listing.names << info.systemLocation();
        listing.descriptions << info.description();
    }
    return listing;
}

void TCommPort_RS232::PrefetchPortList()
{
    // While a listing is pending or not yet taken, no second one starts; GetPortList's get()
    // empties the future, so the next prefetch lists again.
    if (!prefetched_.valid())
        prefetched_ = std::async(std::launch::async, [] {
            zefo::YieldToForeground();
            return ListSystemPorts();
        });
}

bool TCommPort_RS232::PortListAtHand() const
{
    return zefo::ListedAheadAtHand(prefetched_);
}

QStringList TCommPort_RS232::GetPortList()
{
    // Taking the prefetched listing uses it up, and waits for it if it is still running.
    PortListing listing = prefetched_.valid() ? prefetched_.get() : ListSystemPorts();
    // Descriptions are replaced only together with a changed name list, so they stay index-aligned
    // with portNames_.
    if (listing.names != portNames_) {
        portNames_ = listing.names;
        portDescriptions_ = listing.descriptions;
    }
    return listing.names;
}

QStringList TCommPort_RS232::GetPortDescriptions() const { return portDescriptions_; }

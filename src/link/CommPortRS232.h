#pragma once

#include "CSerial.h"
#include "CommPort.h"

#include <QString>
#include <QStringList>

#include <future>

// The port over a serial device of the system. Its name is the device path
// (/dev/ttyUSB0, /dev/ttyS0, a pseudo-terminal, ...).
class TCommPort_RS232 : public TVirtualZefoCommPort {
public:
    TCommPort_RS232() = default;
    ~TCommPort_RS232() override;

    std::int32_t Read(std::uint8_t* buffer, std::int32_t count) override;
    std::int32_t BytesAvailable() override;
    std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) override;
    // False when the device cannot be opened; GetLastError says why.
    bool Open() override;
    bool IsOpen() override;
    bool Close() override;
    // The device runs at 9600, 19200 or 57600 Bd; another rate leaves the
    // device as it was while the engine's timing follows the rate given.
    void SetBaud(std::uint32_t baud) override;

    void SetPortName(const QString& name);
    QString GetPortName() const;
    // Serial ports of the system, refreshed; descriptions follow the names.
    QStringList GetPortList();
    QStringList GetPortDescriptions() const;
    // Starts listing the system's serial ports on a thread of its own: the
    // next GetPortList takes that list rather than listing again. Asking the
    // system takes milliseconds that the program's start need not wait for.
    void PrefetchPortList();
    // False while a list asked for ahead is still being made: GetPortList
    // would wait for it.
    bool PortListAtHand() const;

private:
    struct PortListing {
        QStringList names;
        QStringList descriptions;
    };
    static PortListing ListSystemPorts();

    // Handles a device error: a device that went away closes the port.
    void OnDeviceError(int error);

    QString deviceName_;
    CSerial serial_;
    std::uint32_t baudRate_ = 9600;
    QStringList portNames_;
    QStringList portDescriptions_;
    // Last, so that a listing still running is waited for before the rest goes.
    std::future<PortListing> prefetched_;
};

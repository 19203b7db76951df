#pragma once

#include "CommPort.h"

#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <vector>

struct ftdi_context;

// The port over an FTDI USB-serial adapter, driven through libftdi and chosen
// by its serial number. A driver failure switches the port off for the rest
// of the run.
class TCommPort_FTDI : public TVirtualZefoCommPort {
public:
    TCommPort_FTDI();
    ~TCommPort_FTDI() override;

    std::int32_t Read(std::uint8_t* buffer, std::int32_t count) override;
    std::int32_t BytesAvailable() override;
    std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) override;
    // False when the adapter cannot be opened; GetLastError says why.
    bool Open() override;
    bool IsOpen() override;
    bool Close() override;
    void SetBaud(std::uint32_t baud) override;
    void ReportDriverError() override;

    void SetDevice(const QString& serialNumber);
    QString GetSerial() const;
    // The adapters attached now, at most six: serial numbers, descriptions
    // and display names USB0, USB1, ...
    void ListDevices(QStringList& serialNumbers, QStringList& descriptions, QStringList& names);
    // Starts loading libftdi and listing the attached adapters on a thread
    // of its own: the next ListDevices takes that list rather than listing
    // again, and a library that cannot be loaded is reported then, as a
    // listing of its own would report it. Loading the library and asking USB
    // take milliseconds that the program's start need not wait for.
    void PrefetchDeviceList();
    // False while a list asked for ahead is still being made: ListDevices
    // would wait for it.
    bool DeviceListAtHand() const;

private:
    struct AdapterListing {
        // One element per adapter; a serial number libusb could not read is empty.
        QStringList serialNumbers;
        QStringList descriptions;
    };
    // Nothing when USB cannot be asked; throws when libftdi cannot be loaded.
    static std::optional<AdapterListing> ListAttachedAdapters();

    struct ContextDeleter {
        void operator()(ftdi_context* context) const;
    };
    using Context = std::unique_ptr<ftdi_context, ContextDeleter>;

    bool OpenAdapter();
    void ReadAdapterList();
    void Configure();
    void CloseAdapter();
    // Handles a driver result: an adapter that went away closes the port.
    void OnDriverResult(int result);
    template <typename F>
    auto Guarded(F&& call, decltype(call()) fallback) -> decltype(call());

    bool disabled_ = false;
    Context context_;
    bool adapterOpen_ = false;
    QString serialNumber_;
    QStringList serialNumbers_;
    QStringList descriptions_;
    QStringList names_;
    std::uint32_t baudRate_ = 9600;
    // Bytes fetched from the adapter and not yet read by the engine.
    std::vector<std::uint8_t> received_;
    // Last, so that a listing still running is waited for before the rest goes.
    std::future<std::optional<AdapterListing>> prefetched_;
};

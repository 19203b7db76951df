/*
 * Drives a USB serial adapter through libftdi as the device under the shared port engine. Open
 * finds the adapter by serial number, opens and configures it, and mirrors its state into the
 * engine's open flag. BytesAvailable pulls whatever the adapter holds into `received_` and Read
 * drains that buffer before asking the driver again, so the engine's count-then-read step usually
 * reads only from memory. Every driver call runs inside Guarded: an exception there is reported,
 * and the report sets `disabled_`, after which the driver operations here do nothing. Adapter
 * listings can be fetched ahead on a background thread and are taken once by ReadAdapterList.
 */
#include "CommPortFTDI.h"
#include "BackgroundThread.h"

#include "DriverErrorPresenter.h"
#include "FtdiLibrary.h"
#include "ListedAhead.h"

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace {

using zefo::Ftdi;

// Close sleeps this long after each close, including one whose driver call threw.
constexpr auto kAdapterCloseSettle = std::chrono::milliseconds(100);
// Listings stop after this many adapters, however many the bus reports.
constexpr int kMostAdapters = 6;
constexpr int kStringSize = 64;
// Bounds how long each read_data call may wait; BytesAvailable performs one on every engine tick.
constexpr int kReadTimeoutMs = 1;
constexpr int kWriteTimeoutMs = 1500;
constexpr unsigned char kLatencyMs = 16;
// libftdi's answer when its device handle is gone.
constexpr int kDeviceUnavailable = -666;

} // namespace

// Frees a context created by new_context through the same library accessor.
void TCommPort_FTDI::ContextDeleter::operator()(ftdi_context* context) const { Ftdi().free_context(context); }

TCommPort_FTDI::TCommPort_FTDI() = default;

// Only the USB handle is closed here; the context itself goes to ContextDeleter.
TCommPort_FTDI::~TCommPort_FTDI()
{
    if (adapterOpen_)
        Ftdi().usb_close(context_.get());
}

// Runs `call` and returns its result; on any exception it keeps the message (none for a
// non-standard exception), reports it, which disables the port, and returns `fallback`. For
// example, Open passes false, so an exception while opening reads as a failed open.
template <typename F>
auto TCommPort_FTDI::Guarded(F&& call, decltype(call()) fallback) -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception& e) {
        caughtException = QString::fromLocal8Bit(e.what());
    } catch (...) {
        caughtException.reset();
    }
    ReportDriverError();
    return fallback;
}

void TCommPort_FTDI::ReportDriverError()
{
    // Off first: engine ticks that run while the box is up must not touch
    // the driver.
    disabled_ = true;
    zefo::PresentDriverError(QStringLiteral("USB FTDI hardware communication port driver problem: ")
                             + caughtException.value_or(QStringLiteral("Unknown problem")));
}

void TCommPort_FTDI::SetDevice(const QString& serialNumber) { serialNumber_ = serialNumber; }

QString TCommPort_FTDI::GetSerial() const { return serialNumber_; }

// Clears the engine's queues and deadlines before touching the adapter, and sets the open flag
// from `adapterOpen_` on every path. An Open on an already open adapter fails with a message yet
// leaves the flag true.
bool TCommPort_FTDI::Open()
{
    if (disabled_)
        return false;
    TVirtualZefoCommPort::Open();
    SetLastError({});
    if (serialNumber_.isEmpty()) {
        SetLastError(QStringLiteral("No USB adapter is selected"));
        SetOpenFlag(adapterOpen_);
        return false;
    }
    const bool opened = Guarded([this] { return OpenAdapter(); }, false);
    SetOpenFlag(adapterOpen_);
    return opened;
}

// Opens the first listed adapter whose serial string equals the selected one; `status` stays -1
// when no entry matched, which picks the "not attached" message. A matching entry that fails to
// open leaves its error code and the search continues.
bool TCommPort_FTDI::OpenAdapter()
{
    if (adapterOpen_) {
        SetLastError(QStringLiteral("USB adapter %1 is already open").arg(serialNumber_));
        return false;
    }
    if (!context_)
        context_.reset(Ftdi().new_context());
    if (!context_) {
        SetLastError(QStringLiteral("Cannot open USB adapter %1: USB is not available").arg(serialNumber_));
        return false;
    }
    ftdi_device_list* devices = nullptr;
    const int count = Ftdi().usb_find_all(context_.get(), &devices, 0, 0);
    const QByteArray wanted = serialNumber_.toUtf8();
    int status = -1;
    for (ftdi_device_list* entry = devices; count > 0 && entry && status != 0; entry = entry->next) {
        char serial[kStringSize] = {};
        if (Ftdi().usb_get_strings(context_.get(), entry->dev, nullptr, 0, nullptr, 0, serial, kStringSize) == 0
            && wanted == serial)
            status = Ftdi().usb_open_dev(context_.get(), entry->dev);
    }
    Ftdi().list_free(&devices);
    if (status != 0) {
        SetLastError(status == -1
                         ? QStringLiteral("Cannot open USB adapter %1: no such adapter is attached or the user "
                                          "has no access to it")
                               .arg(serialNumber_)
                         : QStringLiteral("Cannot open USB adapter %1: %2")
                               .arg(serialNumber_, QString::fromLocal8Bit(Ftdi().get_error_string(context_.get()))));
        return false;
    }
    adapterOpen_ = true;
    Configure();

    // Drains bytes the adapter held from before the open, stopping when none are counted or a read
    // yields nothing.
    std::vector<std::uint8_t> stale;
    for (std::int32_t waiting = BytesAvailable(); waiting > 0; waiting = BytesAvailable()) {
        stale.resize(static_cast<std::size_t>(waiting));
        if (Read(stale.data(), waiting) <= 0)
            break;
    }
    return true;
}

// Applies 8 data bits, no parity, one stop bit and no flow control at `baudRate_`, so a baud set
// while closed takes effect here.
void TCommPort_FTDI::Configure()
{
    ftdi_context* context = context_.get();
    // Set-up failures leave the adapter usable at its previous settings.
    Ftdi().set_baudrate(context, static_cast<int>(baudRate_));
    Ftdi().set_line_property(context, BITS_8, STOP_BIT_1, NONE);
    Ftdi().setflowctrl(context, SIO_DISABLE_FLOW_CTRL);
    Ftdi().usb_reset(context);
    context->usb_read_timeout = kReadTimeoutMs;
    context->usb_write_timeout = kWriteTimeoutMs;
    // One USB packet per transfer: a read that times out then loses nothing.
    Ftdi().read_data_set_chunksize(context, std::max(64u, context->max_packet_size));
    Ftdi().set_latency_timer(context, kLatencyMs);
    Ftdi().tcioflush(context);
    Ftdi().usb_reset(context);
    // Bytes buffered under earlier settings would otherwise be handed out as received on the new
    // line.
    received_.clear();
}

bool TCommPort_FTDI::IsOpen()
{
    if (disabled_)
        return false;
    // Every engine tick already asks the adapter for its bytes, and a driver
    // result that says it went away closes the port; asking again here would
    // cost a USB control transfer on every exchange started.
    const bool open = adapterOpen_;
    SetOpenFlag(open);
    return open;
}

// The engine stops watching and clears its open flag before the adapter is closed.
bool TCommPort_FTDI::Close()
{
    if (disabled_)
        return true;
    TVirtualZefoCommPort::Close();
    Guarded([this] { CloseAdapter(); return true; }, true);
    std::this_thread::sleep_for(kAdapterCloseSettle);
    return true;
}

void TCommPort_FTDI::CloseAdapter()
{
    if (adapterOpen_)
        Ftdi().usb_close(context_.get());
    adapterOpen_ = false;
    received_.clear();
}

// Stores the rate for a later Open, applies it now when open, and passes it to the engine, which
// uses it for line-time deadlines.
void TCommPort_FTDI::SetBaud(std::uint32_t baud)
{
    if (disabled_)
        return;
    baudRate_ = baud;
    if (IsOpen())
        Guarded([this] { return Ftdi().set_baudrate(context_.get(), static_cast<int>(baudRate_)); }, 0);
    TVirtualZefoCommPort::SetBaud(baud);
}

// Serves buffered bytes first and reads the remainder from the adapter. With 5 bytes buffered and
// `count` 8, it copies 5 and asks the driver for up to 3; a negative driver result adds nothing.
std::int32_t TCommPort_FTDI::Read(std::uint8_t* buffer, std::int32_t count)
{
    if (disabled_ || count <= 0)
        return 0;
    return Guarded(
        [&] {
            auto done = static_cast<std::int32_t>(std::min<std::size_t>(received_.size(), static_cast<std::size_t>(count)));
            std::copy_n(received_.begin(), done, buffer);
            received_.erase(received_.begin(), received_.begin() + done);
            if (done < count && adapterOpen_) {
                const int got = Ftdi().read_data(context_.get(), buffer + done, count - done);
                OnDriverResult(got);
                done += std::max(0, got);
            }
            return done;
        },
        0);
}

// Not a pure query: each call reads up to 4096 bytes from the adapter, appends them to `received_`
// and returns the whole buffered count.
std::int32_t TCommPort_FTDI::BytesAvailable()
{
    if (disabled_ || !adapterOpen_)
        return 0;
    return Guarded(
        [this] {
            // The adapter keeps no count of its own: fetch what it has.
            std::uint8_t chunk[4096];
            const int got = Ftdi().read_data(context_.get(), chunk, sizeof chunk);
            OnDriverResult(got);
            if (got > 0)
                received_.insert(received_.end(), chunk, chunk + got);
            return static_cast<std::int32_t>(received_.size());
        },
        0);
}

// A driver error counts as 0 bytes taken, so the engine's write loop keeps retrying until its
// write deadline.
std::int32_t TCommPort_FTDI::Write(const std::uint8_t* buffer, std::int32_t count)
{
    if (disabled_ || !adapterOpen_ || count <= 0)
        return 0;
    return Guarded(
        [&] {
            const int done = Ftdi().write_data(context_.get(), buffer, count);
            OnDriverResult(done);
            return std::max(0, done);
        },
        0);
}

// Only these two results mean the adapter is gone; they set the message, close the engine side and
// then the adapter. Other negative results change nothing here.
void TCommPort_FTDI::OnDriverResult(int result)
{
    if (result != LIBUSB_ERROR_NO_DEVICE && result != kDeviceUnavailable)
        return;
    SetLastError(QStringLiteral("USB adapter %1 was unplugged").arg(serialNumber_));
    TVirtualZefoCommPort::Close();
    CloseAdapter();
}

// Copies the members out after refreshing them; when disabled, the out-lists are left untouched,
// and a failed listing leaves the previous one in place.
void TCommPort_FTDI::ListDevices(QStringList& serialNumbers, QStringList& descriptions, QStringList& names)
{
    if (disabled_)
        return;
    Guarded([this] { ReadAdapterList(); return true; }, false);
    serialNumbers = serialNumbers_;
    descriptions = descriptions_;
    names = names_;
}

// Starts at most one background listing at a time; once ReadAdapterList takes it, the future is no
// longer valid and another can be started.
void TCommPort_FTDI::PrefetchDeviceList()
{
    if (!disabled_ && !prefetched_.valid())
        prefetched_ = std::async(std::launch::async, [] {
            // The library is loaded before the thread steps back: while it
            // loads, the loader's lock stops every other thread that starts
            // a thread or loads a library, the GUI thread too, and a thread
            // that stepped back would hold it for long.
            static_cast<void>(Ftdi());
            zefo::YieldToForeground();
            return ListAttachedAdapters();
        });
}

bool TCommPort_FTDI::DeviceListAtHand() const
{
    return zefo::ListedAheadAtHand(prefetched_);
}

// Returns nullopt when no context can be made or the bus search fails. An entry whose strings
// cannot be read still appears, with empty text.
std::optional<TCommPort_FTDI::AdapterListing> TCommPort_FTDI::ListAttachedAdapters()
{
    // A context of its own: libftdi reads the strings of the device a
    // context has open instead of the one asked for.
    const Context lister(Ftdi().new_context());
    ftdi_device_list* devices = nullptr;
    const int found = lister ? Ftdi().usb_find_all(lister.get(), &devices, 0, 0) : -1;
    if (found < 0)
        return std::nullopt;
    AdapterListing listing;
    const int count = std::min(found, kMostAdapters);
    int index = 0;
    for (ftdi_device_list* entry = devices; entry && index < count; entry = entry->next, ++index) {
        char description[kStringSize] = {};
        char serial[kStringSize] = {};
        Ftdi().usb_get_strings(lister.get(), entry->dev, nullptr, 0, description, kStringSize, serial, kStringSize);
        listing.serialNumbers << QString::fromLocal8Bit(serial);
        listing.descriptions << QString::fromLocal8Bit(description);
    }
    Ftdi().list_free(&devices);
    return listing;
}

// Rebuilds the lists at the listing's size and names entries USB0, USB1 and so on. An empty serial
// keeps whatever the member held at that index before, which is empty for an index the resize just
// added.
void TCommPort_FTDI::ReadAdapterList()
{
    // A listing asked for ahead is taken once; its failure to load the
    // library is rethrown here.
    const std::optional<AdapterListing> listing = prefetched_.valid() ? prefetched_.get() : ListAttachedAdapters();
    if (!listing)
        return;
    const auto count = listing->serialNumbers.size();
    serialNumbers_.resize(count);
    descriptions_.resize(count);
    names_.resize(count);
    for (qsizetype index = 0; index < count; ++index) {
        if (!listing->serialNumbers[index].isEmpty())
            serialNumbers_[index] = listing->serialNumbers[index];
        descriptions_[index] = listing->descriptions[index];
        names_[index] = QStringLiteral("USB%1").arg(index);
    }
}

/*
 * Loads libftdi once through SharedLibrary and resolves, from it, each function the USB port calls
 * into a single FtdiFunctions table that Ftdi hands out.
 */
#include "FtdiLibrary.h"

#include "SharedLibrary.h"

namespace zefo {

namespace {

// library is declared before functions, so it is loaded before any symbol is resolved from it; the
// designated initializers must follow FtdiFunctions' member order.
struct LoadedFtdi {
    // The second argument, with the soname, tells SharedLibrary what the library is needed for.
    SharedLibrary library{ZEFO_SONAME_FTDI1, "to use USB adapters"};
    FtdiFunctions functions{
        .new_context = ZEFO_RESOLVE(library, ftdi_new),
        .free_context = ZEFO_RESOLVE(library, ftdi_free),
        .usb_find_all = ZEFO_RESOLVE(library, ftdi_usb_find_all),
        .list_free = ZEFO_RESOLVE(library, ftdi_list_free),
        .usb_get_strings = ZEFO_RESOLVE(library, ftdi_usb_get_strings),
        .usb_open_dev = ZEFO_RESOLVE(library, ftdi_usb_open_dev),
        .usb_close = ZEFO_RESOLVE(library, ftdi_usb_close),
        .usb_reset = ZEFO_RESOLVE(library, ftdi_usb_reset),
        .get_error_string = ZEFO_RESOLVE(library, ftdi_get_error_string),
        .set_baudrate = ZEFO_RESOLVE(library, ftdi_set_baudrate),
        .set_line_property = ZEFO_RESOLVE(library, ftdi_set_line_property),
        .setflowctrl = ZEFO_RESOLVE(library, ftdi_setflowctrl),
        .read_data_set_chunksize = ZEFO_RESOLVE(library, ftdi_read_data_set_chunksize),
        .set_latency_timer = ZEFO_RESOLVE(library, ftdi_set_latency_timer),
        .tcioflush = ZEFO_RESOLVE(library, ftdi_tcioflush),
        .read_data = ZEFO_RESOLVE(library, ftdi_read_data),
        .write_data = ZEFO_RESOLVE(library, ftdi_write_data),
    };
};

} // namespace

const FtdiFunctions& Ftdi()
{
    // Built on the first call, safely across threads. If construction throws, C++ runs it again on
    // the next call, which is how a failed load is tried again.
    static const LoadedFtdi ftdi;
    return ftdi.functions;
}

} // namespace zefo

#pragma once

#include <ftdi.h>

namespace zefo {

// The functions of libftdi that the USB adapter port calls, opened when an
// adapter is first listed or opened (see SharedLibrary).
struct FtdiFunctions {
    decltype(&::ftdi_new) new_context;
    decltype(&::ftdi_free) free_context;
    decltype(&::ftdi_usb_find_all) usb_find_all;
    decltype(&::ftdi_list_free) list_free;
    decltype(&::ftdi_usb_get_strings) usb_get_strings;
    decltype(&::ftdi_usb_open_dev) usb_open_dev;
    decltype(&::ftdi_usb_close) usb_close;
    decltype(&::ftdi_usb_reset) usb_reset;
    decltype(&::ftdi_get_error_string) get_error_string;
    decltype(&::ftdi_set_baudrate) set_baudrate;
    decltype(&::ftdi_set_line_property) set_line_property;
    decltype(&::ftdi_setflowctrl) setflowctrl;
    decltype(&::ftdi_read_data_set_chunksize) read_data_set_chunksize;
    decltype(&::ftdi_set_latency_timer) set_latency_timer;
    decltype(&::ftdi_tcioflush) tcioflush;
    decltype(&::ftdi_read_data) read_data;
    decltype(&::ftdi_write_data) write_data;
};

// libftdi, loaded on the first call; throws std::runtime_error saying so when
// it cannot be loaded (and tries again on the next call).
const FtdiFunctions& Ftdi();

} // namespace zefo

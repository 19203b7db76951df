#pragma once

#include <zip.h>

namespace zefo {

// The functions of libzip that the program calls, opened when an archive is
// first read or written (see SharedLibrary).
struct ZipFunctions {
    decltype(&::zip_open) open;
    decltype(&::zip_close) close;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_get_name) get_name;
    decltype(&::zip_name_locate) name_locate;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fopen_index_encrypted) fopen_index_encrypted;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
    decltype(&::zip_file_get_error) file_get_error;
    decltype(&::zip_error_code_zip) error_code_zip;
    decltype(&::zip_source_buffer) source_buffer;
    decltype(&::zip_source_free) source_free;
    decltype(&::zip_file_add) file_add;
    decltype(&::zip_file_set_encryption) file_set_encryption;
};

// libzip, loaded on the first call; throws std::runtime_error saying so when
// it cannot be loaded (and tries again on the next call).
const ZipFunctions& Zip();

} // namespace zefo

/*
 * Loads libzip once on demand and hands out a table of its function pointers, built inside a
 * function-local static so that loading happens on first use.
 */
#include "ZipLibrary.h"

#include "SharedLibrary.h"

namespace zefo {

namespace {

struct LoadedZip {
    // It is declared before the table, so the library is loaded before any entry is resolved from
    // it.
    SharedLibrary library{ZEFO_SONAME_ZIP, "to read and write zip archives"};
    ZipFunctions functions{
        .open = ZEFO_RESOLVE(library, zip_open),
        .close = ZEFO_RESOLVE(library, zip_close),
        .discard = ZEFO_RESOLVE(library, zip_discard),
        .get_num_entries = ZEFO_RESOLVE(library, zip_get_num_entries),
        .get_name = ZEFO_RESOLVE(library, zip_get_name),
        .name_locate = ZEFO_RESOLVE(library, zip_name_locate),
        .stat_index = ZEFO_RESOLVE(library, zip_stat_index),
        .fopen_index = ZEFO_RESOLVE(library, zip_fopen_index),
        .fopen_index_encrypted = ZEFO_RESOLVE(library, zip_fopen_index_encrypted),
        .fread = ZEFO_RESOLVE(library, zip_fread),
        .fclose = ZEFO_RESOLVE(library, zip_fclose),
        .file_get_error = ZEFO_RESOLVE(library, zip_file_get_error),
        .error_code_zip = ZEFO_RESOLVE(library, zip_error_code_zip),
        .source_buffer = ZEFO_RESOLVE(library, zip_source_buffer),
        .source_free = ZEFO_RESOLVE(library, zip_source_free),
        .file_add = ZEFO_RESOLVE(library, zip_file_add),
        .file_set_encryption = ZEFO_RESOLVE(library, zip_file_set_encryption),
    };
};

} // namespace

const ZipFunctions& Zip()
{
    // If construction throws, the static stays uninitialized and the next call tries again; C++
    // also makes the first initialization thread-safe.
    static const LoadedZip zip;
    return zip.functions;
}

} // namespace zefo

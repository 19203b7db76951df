// The oscilloscope file opener on arbitrary bytes: recognition of family and
// version, then the whole file read by the class it picked. A file it
// refuses is told to the user (here: to no one); whatever it accepts holds
// the version it was recognised by.

#include "CzytnikPlikuOscyloskopu.h"
#include "FuzzDefinition.h"
#include "RecordingMessages.h"
#include "SerializacjaDanych.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silent = [] {
        zefo::recordings::SetRecordingMessenger([](const zefo::recordings::RecordingMessage&) {});
        return true;
    }();
    (void)silent;

    TSerializacjaDanych stream;
    stream.SetBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TCzytnikPlikuOscyloskopu opener;
    try {
        if (opener.CreateStructure(QString(), stream)) {
            fuzz::Check(opener.GetStructure() != nullptr);
            fuzz::Check(size >= 13 && opener.GetStructure()->VersionRead == data[11] + 256.0 * data[12]);
        }
    } catch (const std::exception&) {
        // A file that ends inside its header; the opener reports it.
    }
    return 0;
}

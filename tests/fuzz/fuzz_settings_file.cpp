// The controller settings-file reader on arbitrary bytes, into a port-less
// generation-2 definition. The first byte chooses whether a file of another
// model may be converted; a file that loads must save and load again.

#include "FuzzDefinition.h"
#include "SerializacjaDanych.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

std::int32_t Load(TKontrolerZefo_v2& kontroler, TSerializacjaDanych& stream)
{
    std::int32_t formatVersion = -1;
    TInfoOFirmware fileFirmware;
    return kontroler.LoadSettings(stream, formatVersion, fileFirmware);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    fuzz::Definition();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TKontrolerZefo_v2& kontroler = *fuzz::Definition().GetKontrolerZefo();
    if (data[0] & 1)
        kontroler.AllowSettingsConversion();
    TSerializacjaDanych stream;
    stream.SetBytes(QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1)));
    const std::int32_t code = Load(kontroler, stream);
    fuzz::Check(code == 0 || code == 1 || code == 3 || code == 4);
    if (code != 0)
        return 0;

    TSerializacjaDanych saved;
    kontroler.SaveSettings(saved);
    saved.SetPosition(0);
    kontroler.AllowSettingsConversion();
    fuzz::Check(Load(kontroler, saved) == 0);
    return 0;
}

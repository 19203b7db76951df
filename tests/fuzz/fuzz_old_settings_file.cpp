// The old 700-byte settings format on arbitrary bytes, into a port-less
// generation-2 definition. The first byte steers: bit 0 allows converting a
// file of another model, bit 1 keeps the input's own length instead of
// bringing the file to 700 bytes, bit 2 keeps the generation byte as given
// instead of 2.

#include "FuzzDefinition.h"
#include "SerializacjaDanych.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype kFileSize = 700;
constexpr qsizetype kGenerationOffset = 11;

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
    const std::uint8_t steer = data[0];
    TKontrolerZefo_v2& kontroler = *fuzz::Definition().GetKontrolerZefo();
    if (steer & 1)
        kontroler.AllowSettingsConversion();

    TSerializacjaDanych stream;
    stream.WriteShortString("ZefoUstV2", 10);
    stream.WriteBuffer(data + 1, static_cast<std::int32_t>(size - 1));
    QByteArray file = stream.GetBytes();
    if (!(steer & 2))
        file.resize(kFileSize, '\0');
    if (!(steer & 4) && file.size() > kGenerationOffset)
        file[kGenerationOffset] = 2;
    stream.SetBytes(file);

    std::int32_t formatVersion = -1;
    TInfoOFirmware fileFirmware;
    const std::int32_t code = kontroler.LoadSettings(stream, formatVersion, fileFirmware);
    fuzz::Check(code == 0 || code == 1 || code == 3);
    fuzz::Check(formatVersion == 0);
    return 0;
}

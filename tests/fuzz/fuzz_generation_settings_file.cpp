// The settings-file reader of every generation on arbitrary bytes, into a
// port-less definition. Byte 0 picks the generation, bit 0 of byte 1 allows
// converting a file of another model. A file that loads must save and load
// again, and a second save must give the bytes of the first: nothing a file
// set may be lost or changed on its way through the program.
//
// With ZEFO_FUZZ_WRITE_SEEDS set to a folder, the target first writes there
// one seed per generation: the settings file that generation's defaults save.

#include "FuzzGenerations.h"
#include "KontrolerZefo_v2.h"
#include "SerializacjaDanych.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

std::int32_t Load(TKontrolerZefo_v2& kontroler, TSerializacjaDanych& stream)
{
    std::int32_t formatVersion = -1;
    TInfoOFirmware fileFirmware;
    return kontroler.LoadSettings(stream, formatVersion, fileFirmware);
}

QByteArray Saved(TKontrolerZefo_v2& kontroler)
{
    TSerializacjaDanych stream;
    kontroler.SaveSettings(stream);
    return stream.GetBytes();
}

void WriteSeeds(const QString& folder)
{
    const zefo::GenerationRegistry& registry = zefo::GenerationRegistry::BuiltIn();
    for (std::uint32_t generation = registry.Oldest(); generation <= registry.Newest(); ++generation) {
        QByteArray seed;
        seed.append(static_cast<char>(generation - registry.Oldest()));
        seed.append('\0');
        seed.append(Saved(*fuzz::DefinitionOf(generation).GetKontrolerZefo()));
        QFile file(QDir(folder).filePath(QStringLiteral("gen%1.ust").arg(generation)));
        if (file.open(QIODevice::WriteOnly))
            file.write(seed);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    fuzz::BuildAllDefinitions();
    if (const char* folder = std::getenv("ZEFO_FUZZ_WRITE_SEEDS"))
        WriteSeeds(QString::fromLocal8Bit(folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    TKontrolerZefo_v2& kontroler = *fuzz::DefinitionOf(fuzz::GenerationFrom(data[0])).GetKontrolerZefo();
    if (data[1] & 1)
        kontroler.AllowSettingsConversion();
    TSerializacjaDanych stream;
    stream.SetBytes(QByteArray(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2)));
    const std::int32_t code = Load(kontroler, stream);
    fuzz::Check(code == 0 || code == 1 || code == 3 || code == 4);
    if (code != 0)
        return 0;

    TSerializacjaDanych saved;
    saved.SetBytes(Saved(kontroler));
    kontroler.AllowSettingsConversion();
    fuzz::Check(Load(kontroler, saved) == 0);
    fuzz::Check(Saved(kontroler) == saved.GetBytes());
    return 0;
}

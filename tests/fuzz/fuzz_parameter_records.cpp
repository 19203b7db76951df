// The parameter-record stream ([number][length][block] records) on arbitrary
// bytes, loaded into a port-less generation-2 definition and decoded.

#include "FuzzDefinition.h"
#include "SerializacjaDanych.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    fuzz::Definition();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TZefo_v2& definition = fuzz::Definition();
    TSerializacjaDanych stream;
    stream.SetBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        definition.LoadParameters(stream);
    } catch (const std::exception&) {
        // A damaged stream ends the load with a stream error; what was read
        // before it stays loaded.
    }
    definition.Refresh();
    return 0;
}

#pragma once

// Generation-2 definitions for the settings-file tests: without a port, or on
// the simulated controller over a pseudo-terminal.

#include "CommPortRS232.h"
#include "Gen2Controller.h"
#include "GenerationsTestSupport.h"
#include "KontrolerZefo_v2.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace ustest {

using Bytes = std::vector<std::uint8_t>;

// The setting parameters a ".ust" file carries, in the order of its blocks.
inline const std::vector<int>& SettingNumbers()
{
    static const std::vector<int> numbers = {
        101, 102, 103, 104, 150, 151, 152, 153, 160, 161, 162, 163, 164, 222, 171, 172, 173, 174, 175, 176, 177,
        105, 106, 180, 181, 182, 107, 108, 115, 110, 111, 112, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459,
        405, 220, 221, 170, 224, 116, 109, 300, 301, 302, 303, 304, 305, 306, 307, 117, 118, 119, 120, 121,
        1210, 1211, 1215, 223, 226};
    return numbers;
}

// Where the generation byte sits: behind the 11-byte header field and the
// 51-byte class tag field.
constexpr int kGenerationOffset = 62;

struct TIdentity {
    int model = 0;
    int type = 0;
    int board = 0;
    int cylinders = 4;
};

// The old file: the short string "ZefoUstV2" in a field of width 10, the
// generation byte 2, then every byte up to offset 699 given a value of its
// own so that a byte read from the wrong offset shows.
inline QByteArray OldFile()
{
    QByteArray file(700, '\0');
    file[0] = 9;
    std::memcpy(file.data() + 1, "ZefoUstV2", 9);
    file[11] = 2;
    for (int offset = 12; offset < 700; ++offset)
        file[offset] = static_cast<char>((offset * 7 + 3) & 0xFF);
    file[21] = char(0xFE);     // gas-level sensor: bit 0 clear, bit 1 set, the rest set
    file[26] = char(0xA5);     // 222, 172, 175, 177 set
    file[308] = char(0xF6);    // 221, 170 set; the high nibble belongs to nothing
    return file;
}

// A definition of generation Z without a port.
template <typename Z = TZefo_v2>
std::unique_ptr<Z> Offline()
{
    auto definition = std::make_unique<Z>(nullptr, QString());
    definition->Setup(nullptr);
    return definition;
}

inline TKontrolerZefo_v2& Kontroler(TZefo_v2& definition) { return *definition.GetKontrolerZefo(); }

inline TVirtualZefoHardParameter& Hard(TZefo_v2& definition, int number)
{
    auto* parameter = definition.FindParameter<TVirtualZefoHardParameter>(static_cast<unsigned>(number));
    if (!parameter)
        throw std::runtime_error("no parameter " + std::to_string(number));
    return *parameter;
}

inline double Value(TZefo_v2& definition, int number, unsigned index = 0)
{
    auto* scalar = definition.FindParameter<TVirtualZefoScalarParam>(static_cast<unsigned>(number));
    return scalar ? scalar->GetValueAt(index) : -12345.0;
}

// The raw data of one parameter, bits first.
inline Bytes Raw(TZefo_v2& definition, int number)
{
    TVirtualZefoHardParameter& parameter = Hard(definition, number);
    Bytes raw;
    for (int i = 0; i < parameter.GetRawBitCount(); ++i)
        raw.push_back(parameter.GetRawBit(static_cast<unsigned>(i)));
    for (int i = 0; i < parameter.GetRawByteCount(); ++i)
        raw.push_back(parameter.GetRawByte(static_cast<unsigned>(i)));
    return raw;
}

// Every active parameter's raw data as a record stream: equal snapshots
// mean nothing in the program changed.
inline QByteArray Snapshot(TZefo_v2& definition)
{
    TSerializacjaDanych stream;
    definition.SaveParameters(stream);
    return stream.GetBytes();
}

inline QByteArray Save(TZefo_v2& definition)
{
    TSerializacjaDanych stream;
    Kontroler(definition).SaveSettings(stream);
    return stream.GetBytes();
}

inline std::int32_t Load(TZefo_v2& definition, const QByteArray& file, TInfoOFirmware* fileFirmware = nullptr)
{
    TSerializacjaDanych stream;
    stream.SetBytes(file);
    std::int32_t formatVersion = -1;
    TInfoOFirmware record;
    const std::int32_t code = Kontroler(definition).LoadSettings(stream, formatVersion, record);
    if (fileFirmware)
        *fileFirmware = record;
    return code;
}

// A file written by a port-less definition of generation Z given this
// identity through its identity parameters (whatever hardware types the
// brand serves).
template <typename Z = TZefo_v2>
QByteArray FileOf(const TIdentity& identity, const std::function<void(TZefo_v2&)>& edit = {})
{
    const std::unique_ptr<Z> writer = Offline<Z>();
    const std::pair<int, int> values[] = {{30, identity.model}, {31, identity.type}, {32, identity.board},
                                          {48, identity.cylinders}};
    for (const auto& [number, value] : values)
        Hard(*writer, number).SetRawByte(0, static_cast<std::uint8_t>(value));
    if (edit)
        edit(*writer);
    writer->Refresh();
    return Save(*writer);
}

// A definition on the simulated controller, which serves on its own thread.
class SettingsWire : public gentest::Gen2OnWire<TZefo_v2> {
protected:
    SettingsWire() : Gen2OnWire(QString()) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Gen2OnWire::SetUp());
        controller_.StartThread();
    }

    // The simulated controller's identity, in its firmware and boot-loader
    // information alike.
    void SetControllerIdentity(const TIdentity& identity)
    {
        const std::pair<int, int> values[] = {{30, identity.model}, {31, identity.type}, {32, identity.board},
                                              {45, identity.model}, {46, identity.type}, {47, identity.board},
                                              {48, identity.cylinders}};
        for (const auto& [number, value] : values) {
            ASSERT_TRUE(zefo::Gen2SettingsImage::Find(number)) << number;
            controller_.SetSetting(number, static_cast<std::uint8_t>(value));
        }
    }

    // Reads the controller's settings into the definition.
    void ReadController() { ASSERT_TRUE(zefo_.ReadAllSettingsAndWait()); }

    // Until the settings block written after a load has been acknowledged.
    bool RunUntilSettingsWritten()
    {
        TVZTransmissionCombinedPacket_v2& write = zefo_.Packet({0xF0, 0x1A});
        return RunUntil([&] { return write.WasSuccessful() && !Kontroler(zefo_).IsSettingsWritePending(); });
    }
    // A refused load sends nothing: nothing of it is queued, nor was any
    // write taken by the controller since `from`.
    void ExpectNothingSent(std::size_t from)
    {
        EXPECT_TRUE(zefo_.GetQueue().IsEmpty());
        EXPECT_TRUE(WritesSince(from).empty());
    }

    // Command bytes of the requests the controller took from `from` on that
    // are not reads.
    std::set<int> WritesSince(std::size_t from)
    {
        static const std::set<int> reads = {0x01, 0x05, 0x08, 0x0C, 0x26};
        const std::vector<Bytes> requests = controller_.Simulator().Requests();
        std::set<int> writes;
        for (std::size_t i = from; i < requests.size(); ++i) {
            if (requests[i].size() > 1 && !reads.count(requests[i][1]))
                writes.insert(requests[i][1]);
        }
        return writes;
    }
    std::size_t RequestCount() { return controller_.Simulator().Requests().size(); }
};

} // namespace ustest

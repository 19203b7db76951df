/*
 * Converts a recording's petrol or gas map between its 256-point position and value vectors and
 * the two fixed tables a file header stores. Writers drop points into a zeroed table, so an
 * unplaced slot is written as 0. Readers resize both vectors to 256 and rebuild each point from
 * its slot.
 */
#include "MapTables.h"

#include "RawRounding.h"
#include "SerializacjaDanych.h"

#include <array>
#include <stdexcept>

namespace zefo::recordings {

namespace {

constexpr double kEmptySlot = 0.01;

// MapVectors holds references, so a const map still resizes the vectors; existing points are kept.
void MakeFull(const MapVectors& map)
{
    map.x.resize(kMapSlots, 0.0);
    map.y.resize(kMapSlots, 0.0);
}

// The double nearest to slot / 10 (0.3 for slot 3, not 3 x 0.1).
double SlotPosition(std::size_t slot) { return static_cast<double>(slot) / 10.0; }

// Saturating to -1 and 256 turns any position that rounds past slot 255 into a slot the caller
// rejects; 3.0 gives slot 30.
std::int64_t Slot(double position) { return raw::Saturate(raw::RoundHalfEven(position * 10.0), -1, kMapSlots); }

} // namespace

void CheckMapSizes(const MapVectors& petrol, const MapVectors& gas, const char* error)
{
    for (const MapVectors* map : {&petrol, &gas})
        if (map->x.size() != kMapSlots || map->y.size() != kMapSlots)
            throw std::runtime_error(error);
}

void WriteDoubleTable(TSerializacjaDanych& stream, const MapVectors& map)
{
    std::array<double, kMapSlots> table {};
    for (std::size_t i = 0; i < kMapSlots; ++i) {
        // A NaN position also fails this test; a later point on the same slot overwrites an
        // earlier one.
        if (!(map.x[i] > kEmptySlot))
            continue;
        const std::int64_t slot = Slot(map.x[i]);
        if (slot < 0 || slot >= static_cast<std::int64_t>(kMapSlots))
            throw std::out_of_range("map position beyond the table");
        table[static_cast<std::size_t>(slot)] = map.y[i];
    }
    stream.WriteBuffer(table.data(), static_cast<std::int32_t>(sizeof table));
}

void ReadDoubleTable(TSerializacjaDanych& stream, const MapVectors& map)
{
    MakeFull(map);
    stream.ReadBuffer(map.y.data(), static_cast<std::int32_t>(kMapSlots * sizeof(double)));
    for (std::size_t k = 0; k < kMapSlots; ++k)
        map.x[k] = map.y[k] > kEmptySlot ? SlotPosition(k) : 0.0;
}

void WriteByteTable(TSerializacjaDanych& stream, const MapVectors& map)
{
    std::array<std::uint8_t, kMapSlots> table {};
    for (std::size_t j = 0; j < kMapSlots; ++j) {
        // Value 3.6 with position 1.2 stores 12 at table[4].
        const auto k = raw::Saturate(raw::RoundHalfEven(map.y[j]), 0, 255);
        // A position past 25.5 is held at 25.5 instead of wrapping onto 0.0.
        table[static_cast<std::size_t>(k)]
            = static_cast<std::uint8_t>(raw::Saturate(raw::RoundHalfEven(map.x[j] * 10.0), 0, 255));
    }
    stream.WriteBuffer(table.data(), static_cast<std::int32_t>(table.size()));
}

void ReadByteTable(TSerializacjaDanych& stream, const MapVectors& map)
{
    std::array<std::uint8_t, kMapSlots> table {};
    stream.ReadBuffer(table.data(), static_cast<std::int32_t>(table.size()));
    MakeFull(map);
    for (std::size_t i = 0; i < kMapSlots; ++i) {
        map.x[i] = SlotPosition(table[i]);
        map.y[i] = static_cast<double>(i);
    }
}

} // namespace zefo::recordings

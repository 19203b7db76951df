/*
 * Moves a generation's settings-file block between the definition's parameters and a data stream
 * by walking a table of entries in order. WriteBlock puts out the entries' bytes, ReadBlock takes
 * in the same number of bytes per entry and stores them back, and PassOverBlock only checks the
 * length and skips it. Each used entry finds its parameter through Need, which throws when the
 * number is missing, so a bad table stops the save or load with an exception.
 */
#include "SettingsFileBlock.h"

#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v2.h"

#include <stdexcept>
#include <string>

namespace zefo::file {

TVirtualZefoHardParameter& Need(TZefo_v2& definition, unsigned number)
{
    if (auto* const parameter = definition.FindParameter<TVirtualZefoHardParameter>(number))
        return *parameter;
    throw std::logic_error("Settings file: no parameter " + std::to_string(number));
}

void WriteBlock(TZefo_v2& definition, std::span<const TEntry> entries, TSerializacjaDanych& stream)
{
    for (const TEntry& entry : entries) {
        // A Zero entry writes a single zero byte whatever its count, which matches the count of 1
        // the table gives it.
        if (entry.kind == TEntry::Kind::Zero) {
            stream.WriteByte(0);
            continue;
        }
        const TVirtualZefoHardParameter& parameter = Need(definition, entry.number);
        // A Bit entry writes raw bit 0 once per counted byte; with count 1 and first 0 that is
        // exactly one byte.
        for (unsigned i = entry.first; i < entry.first + entry.count; ++i)
            stream.WriteByte(entry.kind == TEntry::Kind::Bit ? parameter.GetRawBit(0) : parameter.GetRawByte(i));
    }
}

void ReadBlock(TZefo_v2& definition, std::span<const TEntry> entries, TSerializacjaDanych& stream,
               const std::function<bool(Offered)>& isOffered)
{
    for (const TEntry& entry : entries) {
        // Zero entries and entries the brand does not offer are skipped by their count without
        // looking up the parameter, so later entries keep their offsets.
        if (entry.kind == TEntry::Kind::Zero || !isOffered(entry.offered)) {
            stream.Skip(static_cast<std::int32_t>(entry.count));
            continue;
        }
        TVirtualZefoHardParameter& parameter = Need(definition, entry.number);
        for (unsigned i = entry.first; i < entry.first + entry.count; ++i) {
            // No length check happens here; an earlier PassOverBlock over the same table made sure
            // the bytes are there.
            const std::uint8_t byte = stream.ReadByte();
            if (entry.kind == TEntry::Kind::Bit)
                parameter.SetRawBitValue(0, byte);
            else
                parameter.SetRawByte(i, byte);
        }
    }
}

bool PassOverBlock(std::span<const TEntry> entries, TSerializacjaDanych& stream)
{
    // BlockSize sums the counts, so counts 4, 1 and 1 need 6 bytes; with 5 left the result is
    // false and the position does not move.
    if (stream.GetRemaining() < BlockSize(entries))
        return false;
    stream.Skip(BlockSize(entries));
    return true;
}

} // namespace zefo::file

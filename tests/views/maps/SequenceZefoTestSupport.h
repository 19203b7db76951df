#pragma once

#include "WireLayout.h"
#include "Zefo_v2.h"

#include <cstdint>
#include <vector>

namespace maptest {

// The controller's three bytes of a sequence: three bits per position,
// position 0 lowest.
inline std::vector<std::uint8_t> PackSequence(const std::vector<double>& sequence)
{
    std::uint32_t word = 0;
    for (std::size_t i = sequence.size(); i-- > 0;)
        word = (word << 3) | static_cast<std::uint32_t>(sequence[i]);
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16)};
}

// A definition of generation Base that also holds the injection sequence and
// its write request, F0 81 with the sequence's three bytes.
template <typename Base>
class WithSequence : public Base {
public:
    WithSequence() : Base(nullptr, {}) {}

protected:
    zefo::PacketRows PacketRows() const override
    {
        zefo::PacketRows rows = Base::PacketRows();
        zefo::PutRow(rows, zefo::WritePacket({0xF0, 0x81}, {zefo::layout::All(2240, 3)}));
        return rows;
    }
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override
    {
        Base::ExtendParameterRows(group, rows);
        if (group != zefo::ParameterGroup::MapsAndStates)
            return;
        const zefo::ParameterRow sequence[] = {{2240, "Par_SekwencjaWtrysku", zefo::ParameterKind::InjectionSequence,
                                                0, 0, 0, {0xF0, 0x81}, {.followedNumber = 48}}};
        zefo::MergeRows(rows, sequence);
    }
};

} // namespace maptest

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

// A definition of generation Base that also holds one parameter of a later
// generation, Extra::Row(), written whole by its own request, Extra::kRequest,
// that carries Extra::kBytes raw bytes.
template <typename Base, typename Extra>
class WithParameter : public Base {
public:
    WithParameter() : Base(nullptr, {}) {}

protected:
    zefo::PacketRows PacketRows() const override
    {
        zefo::PacketRows rows = Base::PacketRows();
        const zefo::ParameterRow row = Extra::Row();
        zefo::PutRow(rows, zefo::WritePacket(row.request, {zefo::layout::All(row.number, Extra::kBytes)}));
        return rows;
    }
    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override
    {
        Base::ExtendParameterRows(group, rows);
        if (group != zefo::ParameterGroup::MapsAndStates)
            return;
        const zefo::ParameterRow extra[] = {Extra::Row()};
        zefo::MergeRows(rows, extra);
    }
};

// The injection sequence (F0 81, three bytes, following the cylinder count).
struct SequenceParameter {
    static constexpr unsigned kBytes = 3;
    static zefo::ParameterRow Row()
    {
        return {2240, "Par_SekwencjaWtrysku", zefo::ParameterKind::InjectionSequence, 0, 0, 0, {0xF0, 0x81},
                {.followedNumber = 48}};
    }
};

// The lambda-emulation map (F0 95, 156 levels of 1.25/256).
struct LambdaMapParameter {
    static constexpr unsigned kBytes = 156;
    static zefo::ParameterRow Row()
    {
        return {905, "Par_Sonda_MapaEmulacji", zefo::ParameterKind::MultiByteWithOffset, 1.25 / 256, 0, 1.25,
                {0xF0, 0x95}, {.count = 156}};
    }
};

template <typename Base>
using WithSequence = WithParameter<Base, SequenceParameter>;

// A generation-2 definition with the lambda-emulation map.
using LambdaMapZefo = WithParameter<TZefo_v2, LambdaMapParameter>;

} // namespace maptest

// Every write payload of every generation carries the raw data of the
// parameters its table names, at their places: each parameter is filled with
// its own pattern and every frame compared with what the table asks for.

#include "PacketTable.h"
#include "VirtualZefoHardParameter.h"
#include "WireLayout.h"
#include "WireRequests.h"
#include "Zefo_v10.h"
#include "Zefo_v11.h"
#include "Zefo_v2.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"
#include "Zefo_v5.h"
#include "Zefo_v6.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"
#include "Zefo_v9.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using zefo::layout::TPayloadItem;
using zefo::layout::TRef;

// A definition whose packet table the test may read.
template <typename Z>
class Tabled : public Z {
public:
    // Builds the definition with no port. Only types derived from TZefo_v11 get the variant flag,
    // and it is set before Setup is called.
    explicit Tabled(bool variant = false) : Z(nullptr, {})
    {
        if constexpr (std::is_base_of_v<TZefo_v11, Z>)
            this->SetVariantFlag(variant);
        this->Setup(nullptr);
    }
    using Z::PacketRows;
};

// One generation under test: its label, a factory for a fresh definition, and a reader of that
// definition's packet rows.
struct GenerationCase {
    const char* name;
    std::function<std::unique_ptr<TZefo_v2>()> make;
    std::function<zefo::PacketRows(const TZefo_v2&)> rows;
};

// The rows reader casts back to Tabled<Z>. It must be handed a definition that the same case's
// make produced, or the reference dynamic_cast throws std::bad_cast.
template <typename Z>
GenerationCase Case(const char* name, bool variant = false)
{
    return {name, [variant] { return std::make_unique<Tabled<Z>>(variant); },
            [](const TZefo_v2& zefo) { return dynamic_cast<const Tabled<Z>&>(zefo).PacketRows(); }};
}

std::vector<GenerationCase> GenerationCases()
{
    // Eleven cases: generations 2 to 11, plus generation 11 with the variant flag set.
    return {Case<TZefo_v2>("2"),   Case<TZefo_v3>("3"),   Case<TZefo_v4>("4"),
            Case<TZefo_v5>("5"),   Case<TZefo_v6>("6"),   Case<TZefo_v7>("7"),
            Case<TZefo_v8>("8"),   Case<TZefo_v9>("9"),   Case<TZefo_v10>("10"),
            Case<TZefo_v11>("11"), Case<TZefo_v11>("11 variant", true)};
}

// A byte of its own for every raw byte of every parameter.
std::uint8_t PatternByte(TRef ref, int index)
{
    // Mixes counter-ness, number and byte index so that neighbouring parameters and bytes differ.
    // For example, parameter 1, byte 0, not a counter gives seed 37 (0x25) and byte 0x5A ^ 0x25 ^
    // 0 = 0x7F.
    const unsigned seed = (ref.counter ? 7919u : 0u) + ref.number * 37u + static_cast<unsigned>(index) * 11u;
    return static_cast<std::uint8_t>(0x5A ^ (seed & 0xFF) ^ (seed >> 8));
}
// Mostly set bits, never all of one kind in a group.
std::uint8_t PatternBit(TRef ref, int index)
{
    // A bit is 0 when number + 5·index is divisible by 3. For number 1, indexes 0, 1 and 2 give 1,
    // 6 and 11, which yields bits 1, 0, 1.
    return (ref.number + static_cast<unsigned>(index) * 5u) % 3u != 0 ? 1 : 0;
}

// Overwrites every raw byte and bit with its pattern, so a payload byte taken from the wrong
// parameter or index differs from the expectation.
void Fill(TVirtualZefoHardParameter& raw, TRef ref)
{
    for (int i = 0; i < raw.GetRawByteCount(); ++i)
        raw.SetRawByte(static_cast<unsigned>(i), PatternByte(ref, i));
    for (int i = 0; i < raw.GetRawBitCount(); ++i)
        raw.SetRawBitValue(static_cast<unsigned>(i), PatternBit(ref, i));
}

std::string Name(TRef ref) { return (ref.counter ? "counter " : "parameter ") + std::to_string(ref.number); }

// The payload the items describe, read from the parameters as they are now.
Bytes ExpectedPayload(const TZefo_v2& zefo, const zefo::layout::Items& items)
{
    Bytes bytes;
    for (const TPayloadItem& item : items) {
        // A bits item packs its bits into one byte, the first bit most significant: each bit
        // shifts the byte left, and a constant bit adds a 0 here.
        if (item.kind == TPayloadItem::EKind::Bits) {
            std::uint8_t byte = 0;
            for (const auto& bit : item.bits) {
                byte = static_cast<std::uint8_t>(byte << 1);
                if (!bit.IsConstant())
                    byte |= zefo::layout::Resolve(zefo, bit.ref)->GetRawBit(static_cast<unsigned>(bit.index));
            }
            bytes.push_back(byte);
            continue;
        }
        const TVirtualZefoHardParameter& raw = *zefo::layout::Resolve(zefo, item.ref);
        if (item.kind == TPayloadItem::EKind::Byte) {
            // A byte item uses count as the index of its single raw byte, not as a length.
            bytes.push_back(raw.GetRawByte(static_cast<unsigned>(item.count)));
            continue;
        }
        // Any other kind copies raw bytes 0 to count-1 in order.
        for (int i = 0; i < item.count; ++i)
            bytes.push_back(raw.GetRawByte(static_cast<unsigned>(i)));
    }
    return bytes;
}

// Lists every parameter a payload reads, skipping constant bits. A parameter may be listed more
// than once.
std::vector<TRef> RefsOf(const zefo::layout::Items& items)
{
    std::vector<TRef> refs;
    for (const TPayloadItem& item : items) {
        if (item.kind != TPayloadItem::EKind::Bits) {
            refs.push_back(item.ref);
            continue;
        }
        for (const auto& bit : item.bits) {
            if (!bit.IsConstant())
                refs.push_back(bit.ref);
        }
    }
    return refs;
}

TVZTransmissionCombinedPacket_v2& PacketOf(const TZefo_v2& zefo, const zefo::PacketRow& row)
{
    // Rows of the second queue are served by the live-data packet, and every other row by the
    // packet of its request bytes.
    return row.queue == zefo::PacketQueue::Second ? *zefo.GetLiveDataPacket() : zefo.Packet(row.request);
}

TEST(PayloadBinding, EveryFrameCarriesTheRawDataOfItsParametersAtTheirPlaces)
{
    for (const GenerationCase& generation : GenerationCases()) {
        SCOPED_TRACE("generation " + std::string(generation.name));
        const std::unique_ptr<TZefo_v2> zefo = generation.make();
        const zefo::PacketRows rows = generation.rows(*zefo);

        for (const zefo::PacketRow& row : rows) {
            // Every parameter named by any row is filled before any frame is built, so frames and
            // expectations read the same state.
            for (const TRef ref : RefsOf(row.payload)) {
                TVirtualZefoHardParameter* const raw = zefo::layout::Resolve(*zefo, ref);
                // A null resolve means the table names a parameter the definition lacks. The
                // assertion ends the whole test, not only this generation.
                ASSERT_NE(raw, nullptr) << Name(ref) << " named by " << zefo::request::Describe(row.request);
                Fill(*raw, ref);
            }
        }
        int compared = 0;
        for (const zefo::PacketRow& row : rows) {
            if (row.payload.empty())
                continue;
            Bytes frame;
            PacketOf(*zefo, row).BuildPayload(frame);
            const Bytes expected = ExpectedPayload(*zefo, row.payload);
            // The frame must start with the request bytes followed by the expected payload. Bytes
            // after that are not checked.
            ASSERT_GE(frame.size(), row.request.size() + expected.size()) << zefo::request::Describe(row.request);
            EXPECT_EQ(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(row.request.size())), row.request);
            EXPECT_EQ(Bytes(frame.begin() + static_cast<std::ptrdiff_t>(row.request.size()),
                            frame.begin() + static_cast<std::ptrdiff_t>(row.request.size() + expected.size())),
                      expected)
                << zefo::request::Describe(row.request);
            ++compared;
        }
        // More than 40 compared frames per generation shows the table really yields payloads.
        EXPECT_GT(compared, 40);
    }
}

// The 3D-map writes as the generation-7 wire has them: the command, then the
// map's 29 flag bytes and 228 cells.
TEST(PayloadBinding, TheMapWritesOfGeneration7CarryTheMaps)
{
    for (const GenerationCase& generation : {Case<TZefo_v7>("7"), Case<TZefo_v11>("11")}) {
        SCOPED_TRACE(generation.name);
        const std::unique_ptr<TZefo_v2> zefo = generation.make();
        for (const auto& [command, number] : {std::pair<std::uint8_t, unsigned>{0x5B, 1220}, {0x5C, 1221}}) {
            auto& map = *zefo->FindParameter<TVirtualZefoHardParameter>(number);
            ASSERT_EQ(map.GetRawByteCount(), 257);
            Bytes frame{0xF0, command};
            for (unsigned i = 0; i < 257; ++i) {
                // Byte i of each map is i·3 plus the command, truncated to 8 bits, so the two maps
                // differ. The frame is 0xF0, the command, then those 257 bytes.
                map.SetRawByte(i, static_cast<std::uint8_t>(i * 3 + command));
                frame.push_back(static_cast<std::uint8_t>(i * 3 + command));
            }
            Bytes built;
            zefo->Packet({0xF0, command}).BuildPayload(built);
            // The built payload must equal the whole frame, with nothing after it.
            EXPECT_EQ(built, frame) << int(command);
        }
    }
}

} // namespace

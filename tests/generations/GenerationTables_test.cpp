// A later generation changes the generation-2 tables by adding and replacing
// rows, never by copying them.

#include "PortlessGen2TestSupport.h"

#include "ParameterTable.h"
#include "VirtualZefoHardParameter.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "WireLayout.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using zefo::ParameterKind;

// Parameter number the derived generation adds; the same number links its settings row, the
// content of the new write packet and the new image decode row, so all three must agree.
constexpr unsigned kAddedNumber = 190;
// The generation-2 image read reply of 1021 bytes grows to 1024 through the layout override below.
constexpr std::int32_t kAddedSettingsBytes = 3;
const Bytes kAddedWrite{0xF0, 0x50};
const Bytes kImageRead{0xF0, 0x0C, 0x00};

// Merged into the Settings group after generation 2's rows, so row 105 replaces the existing row
// by number and row 190 is inserted in number order.
const zefo::ParameterRow kDerivedSettingsRows[] = {
    // Replaces the generation-2 row: a wider range.
    {105, "Par_ZaworLPG_ProgTemperaturyReduktora", ParameterKind::SignedByte, 1, 10, 110, {0xF0, 0x0F}},
    {kAddedNumber, "Par_Test_Added", ParameterKind::Byte, 1, 0, 255, {0xF0, 0x50}},
};

// Generation 2 with three more settings bytes at the end of the image, one
// of them a new parameter with its own write.
class TZefo_Derived : public TZefo_v2 {
public:
    // Setup runs in the most-derived constructor body, where virtual calls already reach this
    // class's overrides, so the tables built are the derived ones rather than generation 2's
    // alone.
    TZefo_Derived() : TZefo_v2(nullptr, {}) { Setup(nullptr); }

    zefo::layout::SettingsImageLayout GetSettingsImageLayout() const override
    {
        zefo::layout::SettingsImageLayout layout = TZefo_v2::GetSettingsImageLayout();
        // Only the Settings section is enlarged; every other section size stays as generation 2
        // sets it.
        layout.sectionSizes[static_cast<std::size_t>(zefo::layout::ESection::Settings)] += kAddedSettingsBytes;
        return layout;
    }

protected:
    zefo::PacketRows PacketRows() const override
    {
        zefo::PacketRows rows = TZefo_v2::PacketRows();
        // The write carries only the added parameter's byte; the test expects the packet count to
        // be one more than generation 2's.
        zefo::PutRow(rows, zefo::WritePacket(kAddedWrite, zefo::layout::Each({kAddedNumber})));
        return rows;
    }

    zefo::layout::DecodeRows SettingsImageRows() const override
    {
        zefo::layout::DecodeRows rows = TZefo_v2::SettingsImageRows();
        // The offset uses the generation-2 size explicitly, not this class's enlarged layout: with
        // 1021 the added byte decodes from offset 1022, whereas the overridden size 1024 would put
        // it at 1025, past the image's end.
        rows.push_back(zefo::layout::ByteRow(static_cast<std::size_t>(TZefo_v2::GetSettingsImageLayout().Size()) + 1,
                                             kAddedNumber));
        return rows;
    }

    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override
    {
        // Base rows first, then the merge, so the derived rows win over generation 2's for equal
        // numbers.
        TZefo_v2::ExtendParameterRows(group, rows);
        if (group == zefo::ParameterGroup::Settings)
            zefo::MergeRows(rows, kDerivedSettingsRows);
    }
};

} // namespace

TEST(GenerationTables, ADerivedGenerationAddsAndReplacesRowsAndKeepsTheRest)
{
    TZefo_Derived derived;
    const gentest::PortlessGen2 gen2;

    // The image reads follow the layout; the other packets are generation 2's.
    EXPECT_EQ(derived.Packet(kImageRead).GetReplyLength(), 1021 + kAddedSettingsBytes);
    EXPECT_EQ(derived.Packet({0xF0, 0x1A}).GetRequest(), gen2.Packet({0xF0, 0x1A}).GetRequest());
    // The added write is the only extra packet; the replaced row changes no packet count.
    EXPECT_EQ(derived.GetPacketCount(), gen2.GetPacketCount() + 1);

    // The new write carries the new parameter's raw byte (then the checksum).
    gentest::ParameterOf<TVirtualZefoHardParameter>(derived, kAddedNumber).SetRawByte(0, 42);
    TVZTransmissionCombinedPacket_v2& write = derived.Packet(kAddedWrite);
    // The frame is rebuilt after the raw byte changes, so the request holds 42; its four bytes are
    // F0 50, the data byte and the checksum.
    write.BuildFrame();
    const Bytes request = write.GetRequest();
    ASSERT_EQ(request.size(), 4u);
    EXPECT_EQ(request[2], 42);
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoScalarParam>(derived, 105).GetMaxValue(), 110.0);
    // The derived row's wider range leaves a separately built generation-2 definition at its old
    // maximum of 100.
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoScalarParam>(gen2, 105).GetMaxValue(), 100.0);

    Bytes image(1021 + kAddedSettingsBytes, 0);
    // Byte 0 feeds parameter 41 and byte 1022 the added parameter, as the two value checks below
    // show.
    image[0] = 2;
    image[1022] = 77;
    ASSERT_TRUE(derived.DecodeSettingsImage(image));
    derived.Refresh();
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoScalarParam>(derived, kAddedNumber).GetValue(), 77.0);
    EXPECT_EQ(gentest::ParameterOf<TVirtualZefoScalarParam>(derived, 41).GetValue(), 2.0);
    // A generation-2 sized image is too short for it.
    EXPECT_FALSE(derived.DecodeSettingsImage(Bytes(1021, 0)));
}

TEST(MergeRows, ReplacesBySameNumberAndInsertsInNumberOrder)
{
    // The initial rows are in number order, which the merge keeps: 5 goes before, 25 between, 40
    // after, and 20 is replaced in place.
    zefo::ParameterRows rows = {{10, "a", ParameterKind::Byte}, {20, "b", ParameterKind::Byte},
                                {30, "c", ParameterKind::Byte}};
    const zefo::ParameterRow changes[] = {
        {20, "b2", ParameterKind::TwoByte}, {25, "new", ParameterKind::Byte}, {5, "first", ParameterKind::Byte},
        {40, "last", ParameterKind::Byte}};
    zefo::MergeRows(rows, changes);

    std::vector<unsigned> numbers;
    for (const zefo::ParameterRow& row : rows)
        numbers.push_back(row.number);
    EXPECT_EQ(numbers, (std::vector<unsigned>{5, 10, 20, 25, 30, 40}));
    // Index 2 still holds number 20, now with the replacing row's name and kind.
    EXPECT_STREQ(rows[2].name, "b2");
    EXPECT_EQ(rows[2].kind, ParameterKind::TwoByte);
}

namespace {

// Generation 2 with one packet or one parameter row left out of its tables.
class TZefo_Lacking : public TZefo_v2 {
public:
    TZefo_Lacking(Bytes request, unsigned number)
        : TZefo_v2(nullptr, {}), request_(std::move(request)), number_(number)
    {
    }

protected:
    zefo::PacketRows PacketRows() const override
    {
        zefo::PacketRows rows = TZefo_v2::PacketRows();
        std::erase_if(rows, [this](const zefo::PacketRow& row) {
            // Rows for the same request on the second queue stay, so only the main-queue entry
            // goes missing.
            return row.request == request_ && row.queue != zefo::PacketQueue::Second;
        });
        return rows;
    }

    void ExtendParameterRows(zefo::ParameterGroup group, zefo::ParameterRows& rows) const override
    {
        TZefo_v2::ExtendParameterRows(group, rows);
        std::erase_if(rows, [this](const zefo::ParameterRow& row) { return row.number == number_; });
    }

private:
    Bytes request_;
    unsigned number_;
};

// Returns the logic_error message from Setup, or an empty string when Setup succeeds; other
// exception types pass through.
std::string SetupError(TZefo_v2& zefo)
{
    try {
        zefo.Setup(nullptr);
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(GenerationTables, APacketOrParameterTheControllerSubscribesToIsRequiredAtSetUp)
{
    const struct {
        Bytes request;
        unsigned number;
        const char* named;
    } cases[] = {
        // Watchdog and connection code of the main-queue live data.
        {{0xF0, 0x01, 0x01}, 0, "packet F0 01 01"},
        {{0xF0, 0x26}, 0, "packet F0 26"},
        // Loaded settings go out through the settings write.
        {{0xF0, 0x1A}, 0, "packet F0 1A"},
        {{}, 160, "parameter 160"},
        {{}, 48, "parameter 48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        TZefo_Lacking zefo(c.request, c.number);
        const std::string error = SetupError(zefo);
        // Setup must name the missing packet or parameter in its message, not merely fail.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    // With no request and number 0, nothing is removed and Setup must raise no error.
    TZefo_Lacking complete({}, 0);
    EXPECT_EQ(SetupError(complete), "");
}

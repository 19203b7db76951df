#include "ParameterTable.h"

#include "ControllerStandIns.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue_v2.h"
#include "Zefo_v11_Parameters.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using zefo::ParameterKind;
using zefo::ParameterRow;

// A definition whose whole parameter set is one table given by the test.
class OneTableZefo : public TZefo_v2 {
public:
    explicit OneTableZefo(std::vector<ParameterRow> rows) : TZefo_v2(nullptr, {}), rows_(std::move(rows)) {}

    void CreateParameters() override
    {
        // Added before the table, so rows whose request is 0xF0 0x0A find their packet. A request
        // such as 0xF0 0x77 finds none and throws.
        AddPacket({0xF0, 0x0A});
        made = CreateFromTable(rows_);
        liveDataPacket_ = std::make_shared<TVZTransmissionCombinedPacket_v2>(&GetSecondQueue(), kPacketPriority);
        gentest::AddControllerStandIns(
            *this, [this](const std::vector<std::uint8_t>& request) { AddPacket(request); },
            [this](unsigned number) {
                Register(std::make_shared<TVZPar_template1ByteParam>(nullptr, 0, 255, 1), number, "StandIn");
            });
    }

    // Filled by CreateParameters and empty until Setup runs.
    zefo::TableObjects made;

private:
    std::vector<ParameterRow> rows_;
};

const zefo::ValueList kList = zefo::CodedKeys({{0, 1, "K1"}, {1, 2, "K2"}});

TEST(ParameterTable, RowsThatTheirKindCannotTakeStopTheBuild)
{
    // Each row is invalid for its kind, so building it must throw.
    const std::vector<ParameterRow> faulty[] = {
        {{5, "byte with a code list", ParameterKind::Byte, 1, 0, 255, {}, {.values = &kList}}},
        {{5, "command without a request", ParameterKind::Command}},
        {{5, "byte with a forced value", ParameterKind::Byte, 1, 0, 255, {}, {.forcedValue = 0}}},
        {{5, "request of no packet", ParameterKind::Byte, 1, 0, 255, {0xF0, 0x77}}},
        {{5, "sequence following nothing", ParameterKind::InjectionSequence, 0, 0, 0, {}, {.followedNumber = 4}}},
    };
    for (const auto& rows : faulty) {
        SCOPED_TRACE(rows.front().name);
        OneTableZefo zefo(rows);
        EXPECT_THROW(zefo.Setup(nullptr), std::logic_error);
    }
}

TEST(ParameterTable, ObjectsAreAnsweredByNumberOnlyAsTheirKind)
{
    OneTableZefo zefo({{7, "a", ParameterKind::Byte, 1, 0, 255, {0xF0, 0x0A}}});
    zefo.Setup(nullptr);
    EXPECT_NE(zefo.made.Get<TVZPar_template1ByteParam>(7), nullptr);
    // A lookup by the wrong class or an unknown number throws rather than returning null.
    EXPECT_THROW(zefo.made.Get<TVZPar_template1ByteCustomParam>(7), std::logic_error);
    EXPECT_THROW(zefo.made.Get<TVZPar_template1ByteParam>(8), std::logic_error);
}

TEST(ParameterTable, ADefaultChosenBeforeTheCodesStaysTheDefault)
{
    OneTableZefo zefo({{7, "a", ParameterKind::ByteCode, 0, 0, 0, {}, {.values = &kList, .defaultValue = 2.0}},
                       {8, "b", ParameterKind::ByteCode, 0, 0, 0, {}, {.values = &kList}}});
    zefo.Setup(nullptr);
    auto chosen = zefo.made.Get<TVZPar_template1ByteCustomStringParam>(7);
    auto first = zefo.made.Get<TVZPar_template1ByteCustomStringParam>(8);
    // Raw byte 9 is not in the list, so decoding falls back to each parameter's default: the
    // chosen 2.0 for row 7, the first entry's 1.0 for row 8.
    chosen->SetRawByte(0, 9);
    first->SetRawByte(0, 9);
    chosen->DecodeRawData();
    first->DecodeRawData();
    EXPECT_EQ(chosen->GetValue(), 2.0);
    EXPECT_EQ(first->GetValue(), 1.0) << "without a chosen default the first entry is the default";
}

} // namespace

TEST(ParameterTable, TheInjectionSequenceReadsTheCylinderCountItFollows)
{
    OneTableZefo zefo({{4, "cylinders", ParameterKind::Byte, 1, 0, 255},
                       {5, "sequence", ParameterKind::InjectionSequence, 0, 0, 0, {0xF0, 0x0A}, {.followedNumber = 4}}});
    zefo.Setup(nullptr);
    // Sets a count of 4 on the followed parameter before the sequence is decoded.
    zefo.made.Get<TVZPar_template1ByteParam>(4)->SetRawByte(0, 4);
    auto sequence = zefo.made.Get<TVZPar_SekwencjaWtrysku>(5);
    ASSERT_TRUE(sequence->SetSequence({3, 2, 1, 0, 7, 6, 5, 4}));
    sequence->DecodeRawData();
    // With four cylinders, the first four entries keep their order and the last four come back
    // ascending, so {3,2,1,0,7,6,5,4} decodes as {3,2,1,0,4,5,6,7}.
    EXPECT_EQ(sequence->GetSequence(), (std::vector<double>{3, 2, 1, 0, 4, 5, 6, 7}));
}

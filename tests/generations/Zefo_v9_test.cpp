/*
 * Checks generation 9's definition without a port: its added injector types and names, the request
 * for the controller's maximum injector code and how that reply trims the type list, and the
 * eight-byte curve-availability reply. A test definition with its controller attached then covers
 * type presets, loading a file with an unknown type, and restoring defaults. The settings write
 * stays generation 8's 1231 bytes.
 */
#include "KontrolerZefo_v8TestSupport.h"
#include "PortlessDefinitionTestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerZefo_v9.h"
#include "SerializacjaDanych.h"
#include "VZParCodeTable.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v9.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Zefo_v9ForTests = gen8test::ZefoForTests<TZefo_v9, TKontrolerZefo_v9, TKontrolerMarkiZefo_v9>;

class Generation9 : public gentest::PortlessDefinition<TZefo_v9> {
protected:
    TKontrolerZefo_v9& Kontroler() { return *zefo_.GetKontrolerV9(); }
    // Reads the type table afresh on each call, so a trim shows at once.
    std::vector<std::uint8_t> InjectorCodes()
    {
        std::vector<std::uint8_t> codes;
        std::vector<double> values;
        Param<TVZPar_template1ByteCustomStringParam>(112).GetValueTable(codes, values);
        return codes;
    }
};

TEST(BuiltInGenerations, Generation9IsBuilt)
{
    const std::unique_ptr<TZefo_v2> ninth = zefo::GenerationRegistry::BuiltIn().Construct(9, {});
    EXPECT_NE(dynamic_cast<TZefo_v9*>(ninth.get()), nullptr);
}

TEST_F(Generation9, AddsFourInjectorTypesAndTheMaximumRequest)
{
    EXPECT_DOUBLE_EQ(Value(1), 9.0);
    auto& types = Param<TVZPar_template1ByteCustomStringParam>(112);
    EXPECT_EQ(types.GetValueName(31), QStringLiteral("MED GREEN"));
    EXPECT_EQ(types.GetValueName(34), QStringLiteral("HANA 2000/2001 BLACK"));
    // Generation 9's curve reply is eight bytes, 64 curve bits, against generation 8's five.
    EXPECT_EQ(zefo_.Packet({0xF0, 0x76, 0x00}).GetReplyLength(), 8);
    EXPECT_EQ(Request({0xF0, 0x7D, 0x00}), gentest::WithChecksum({0xF0, 0x7D, 0x00}));
    EXPECT_EQ(Request({0xF0, 0x1A}).size(), 1231u) << "generation 8's settings write";
}

TEST_F(Generation9, TheMaximumTrimsTheListForGood)
{
    const std::vector<std::uint8_t> all = InjectorCodes();
    // A maximum of 0 leaves the list whole; 30 removes every code above it but keeps 30; 40
    // afterwards restores nothing, so the trim only narrows.
    Reply({0xF0, 0x7D, 0x00}, {0});
    EXPECT_EQ(InjectorCodes(), all) << "0: the controller reported no maximum";

    Reply({0xF0, 0x7D, 0x00}, {30});
    const std::vector<std::uint8_t> trimmed = InjectorCodes();
    EXPECT_TRUE(std::none_of(trimmed.begin(), trimmed.end(), [](std::uint8_t code) { return code > 30; }));
    EXPECT_EQ(std::count(trimmed.begin(), trimmed.end(), 30), 1);

    Reply({0xF0, 0x7D, 0x00}, {40});
    EXPECT_EQ(InjectorCodes(), trimmed) << "a higher maximum brings nothing back";
}

TEST_F(Generation9, CharacteristicsOfCodes40To63)
{
    // Generation 8's reply of five bytes is not decoded at all.
    Reply({0xF0, 0x76, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // A five-byte reply is short of the eight expected, so no bit of it lands, not even curve 0.
    EXPECT_FALSE(Kontroler().IsInjectorCurveAvailable(0));

    // Bit k of byte n marks curve 8n + k: 0x80 in byte 5 is 47 and 0x01 in byte 7 is 56; indices
    // 64 and 65 lie past the reply.
    Reply({0xF0, 0x76, 0x00}, {0x01, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00, 0x01});
    for (int index = 0; index < 66; ++index)
        EXPECT_EQ(Kontroler().IsInjectorCurveAvailable(index), index == 0 || index == 39 || index == 47 || index == 56)
            << index;
}

TEST(Generation9Features, PresetsOfTheNewTypesOnALocalChoiceOnly)
{
    Zefo_v9ForTests zefo;
    zefo.GetQueue().LockAsSuccess();
    // A type chosen locally sets 116 from its preset, about 3.8 for type 34; the same type
    // received from the controller leaves 116 at the 3.0 set by hand.
    zefo.Param(112).SetValue(34);
    zefo.kontroler->OnInjectorTypeChanged();
    EXPECT_NEAR(zefo.Param(116).GetValue(), 3.8, 0.05);
    zefo.Param(116).SetValue(3.0);
    zefo.Receive(112, {34});
    zefo.kontroler->OnInjectorTypeChanged();
    EXPECT_NEAR(zefo.Param(116).GetValue(), 3.0, 0.05);
}

TEST(Generation9Features, AFileWithAnUnknownInjectorTypeLoadsType27AndDefaultsForgetTheMaximum)
{
    Zefo_v9ForTests zefo;
    zefo.GetQueue().LockAsSuccess();
    // Raw 200 is no code in the table; written to a file and read back it comes out as type 27.
    zefo.Param<TVirtualZefoHardParameter>(112).SetRawByte(0, 200);
    TSerializacjaDanych file;
    zefo.kontroler->WriteParameterBlocks(file);
    file.SetPosition(0);
    zefo.kontroler->ReadParameterBlocks(file, 9, {});
    EXPECT_DOUBLE_EQ(zefo.Param(112).GetValue(), 27.0);

    // A received maximum of 30 is reset to 0 by SetDefaults, and the unchanged pending count shows
    // the reset queues no write.
    zefo.Receive(2301, {30});
    const std::size_t pending = zefo.GetQueue().GetPendingCount();
    zefo.kontroler->SetDefaults();
    EXPECT_DOUBLE_EQ(zefo.Param(2301).GetValue(), 0.0);
    EXPECT_EQ(zefo.GetQueue().GetPendingCount(), pending);
}

} // namespace

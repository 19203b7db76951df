/*
 * Checks generation 10: the built-in registry builds it, it adds sensor kinds and injector types,
 * it takes a settings image of 1567 or 1568 bytes, and it gives presets for its new kinds and
 * types. It also checks which sensor kind and which parameter 1512 name each hardware type and
 * board gets. The fixture tests use a definition with no port. The other tests drive a
 * ZefoForTests's kontroler directly and set raw bytes of parameters 46 and 47 before
 * UpdateVersionDependentParameters.
 */
#include "KontrolerZefo_v8TestSupport.h"
#include "PortlessDefinitionTestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerZefo_v10.h"
#include "VZParCzujnikPoziomuGazu_Rodzaj.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v10.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Zefo_v10ForTests = gen8test::ZefoForTests<TZefo_v10, TKontrolerZefo_v10, TKontrolerMarkiZefo_v10>;
using Generation10 = gentest::PortlessDefinition<TZefo_v10>;

// The image must have at least this many bytes; one extra trailing byte is also accepted.
constexpr std::size_t kGeneration10ImageSize = 1567;

TEST(BuiltInGenerations, Generation10IsBuilt)
{
    // Construct returns the base TZefo_v2, so the dynamic_cast is what shows that generation 10
    // got its own class.
    const std::unique_ptr<TZefo_v2> tenth = zefo::GenerationRegistry::BuiltIn().Construct(10, {});
    EXPECT_NE(dynamic_cast<TZefo_v10*>(tenth.get()), nullptr);
}

TEST_F(Generation10, AddsSensorKindsAndInjectorTypes)
{
    EXPECT_DOUBLE_EQ(Value(1), 10.0);
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(112).GetValueName(42), QStringLiteral("IG5 RAIL (2 Ohm)"));
    EXPECT_EQ(Param<TVirtualZefoParamWithString>(160).GetValueName(17), QStringLiteral("QM-12V CNG"));
    auto& kind = Param(160);
    // Raw byte 115 is fed in bit by bit, lowest bit first, so that DecodeRawData turns it into
    // kind 17.
    for (unsigned bit = 0; bit < 8; ++bit)
        kind.SetRawBitValue(bit, (115 >> bit) & 1);
    kind.DecodeRawData();
    EXPECT_DOUBLE_EQ(kind.GetValue(), 17.0);
}

TEST_F(Generation10, ReadsAnImageOf1567Or1568BytesAndWritesTheTrailingByteBack)
{
    EXPECT_EQ(Request({0xF0, 0x1A}).size(), 1231u);
    EXPECT_FALSE(zefo_.DecodeSettingsImage(Bytes(kGeneration10ImageSize - 1, 0x55)));
    // A 1566-byte image is refused, and parameter 41's raw byte is not filled with 0x55.
    EXPECT_NE(Param(41).GetRawByte(0), 0x55) << "a short image decodes nothing";

    Bytes image(kGeneration10ImageSize, 0);
    image[0] = 10;
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    EXPECT_EQ(Request({0xF0, 0x1A}).size(), 1231u);

    // The 1568th byte makes the 0xF0 0x1A write 1232 bytes instead of 1231, and the byte goes back
    // out at index 1230.
    image.push_back(0);
    ASSERT_TRUE(zefo_.DecodeSettingsImage(image));
    const Bytes write = Request({0xF0, 0x1A});
    ASSERT_EQ(write.size(), 1232u);
    EXPECT_EQ(write[1230], 0x00);
    EXPECT_EQ(zefo_.Packet({0xF0, 0x0C, 0x01}).GetReplyLength(), 1568);
}

TEST(Generation10Features, LedPresetsOfTheNewSensorKinds)
{
    Zefo_v10ForTests zefo;
    zefo.GetQueue().LockAsSuccess();
    zefo.Param<TVirtualZefoHardParameter>(47).SetRawByte(0, 1);
    zefo.kontroler->UpdateVersionDependentParameters();
    // Kinds 17 and 16 share the first three presets (3, 1.5 and 0.75) and differ only in parameter
    // 153: 0.45 against 0.5.
    for (const auto& [kind, led4] : {std::pair{17.0, 0.45}, {16.0, 0.5}}) {
        zefo.Param(160).SetValue(kind);
        zefo.kontroler->OnGasLevelSensorKindChanged();
        EXPECT_NEAR(zefo.Param(150).GetValue(), 3.0, 0.011) << kind;
        EXPECT_NEAR(zefo.Param(151).GetValue(), 1.5, 0.011) << kind;
        EXPECT_NEAR(zefo.Param(152).GetValue(), 0.75, 0.011) << kind;
        EXPECT_NEAR(zefo.Param(153).GetValue(), led4, 0.011) << kind;
    }
}

TEST(Generation10Features, InjectorPresetsOfTheNewTypes)
{
    Zefo_v10ForTests zefo;
    zefo.GetQueue().LockAsSuccess();
    const struct {
        double type;
        unsigned number;
        double value;
    } cases[] = {{39, 111, 0.5}, {41, 119, 35.0}, {12, 116, 2.8}, {35, 226, 2.0}};
    for (const auto& c : cases) {
        zefo.Param(112).SetValue(c.type);
        zefo.kontroler->OnInjectorTypeChanged();
        EXPECT_NEAR(zefo.Param(c.number).GetValue(), c.value, 0.2) << c.type;
    }
}

TEST(Generation10Features, RochesterByHardwareAndBoardAndTheEmergencyStartsName)
{
    const struct {
        std::uint8_t type, board;
        bool rochester;
    } cases[] = {{5, 0, false}, {5, 1, true}, {3, 0, true}, {9, 0, false}, {0, 2, true}};
    for (const auto& c : cases) {
        // Each case builds a fresh controller, so one case's type and board never carry into the
        // next.
        Zefo_v10ForTests zefo;
        zefo.kontroler->type = c.type;
        zefo.Param<TVirtualZefoHardParameter>(47).SetRawByte(0, c.board);
        zefo.kontroler->UpdateVersionDependentParameters();
        std::vector<double> values;
        std::vector<QString> names;
        zefo.Param<TVirtualZefoParamWithString>(160).GetValueNames(values, names);
        EXPECT_EQ(std::count(values.begin(), values.end(), 18.0), c.rochester ? 1 : 0)
            << int(c.type) << " board " << int(c.board);
        auto& kind = zefo.Param<TVirtualZefoHardParameter>(160);
        // Raw byte 122 decodes to kind 18 only in the cases whose list offers it.
        for (unsigned bit = 0; bit < 8; ++bit)
            kind.SetRawBitValue(bit, (122 >> bit) & 1);
        kind.DecodeRawData();
        EXPECT_EQ(zefo.Param(160).GetValue() == 18.0, c.rochester) << int(c.type) << " board " << int(c.board);
    }
    // Controller type 1 in parameter 46 gives a single name for parameter 1512 starting with
    // Par1512_V2; types 0 and 2 both give Par1512_V1.
    for (const auto& [controllerType, key] : {std::pair{1, "Par1512_V2"}, {0, "Par1512_V1"}, {2, "Par1512_V1"}}) {
        Zefo_v10ForTests zefo;
        zefo.Param<TVirtualZefoHardParameter>(46).SetRawByte(0, static_cast<std::uint8_t>(controllerType));
        zefo.kontroler->UpdateVersionDependentParameters();
        std::vector<double> values;
        std::vector<QString> names;
        zefo.Param<TVirtualZefoParamWithString>(1512).GetValueNames(values, names);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].startsWith(QString::fromLatin1(key))) << controllerType << " " << names[0].toStdString();
    }
}

} // namespace

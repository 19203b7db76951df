/*
 * Checks that a generation-3 definition reports version 3, uses its own controller and brand
 * classes, and lists fourteen injector types. It also checks that picking one of the two new types
 * presets four settings only when the value is set locally, not when raw data is written and
 * processed. A last test asks the built-in registry for generations 3 and 4 and checks that each
 * comes back as its own class.
 */
#include "PortlessGen2TestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v3.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class Generation3 : public ::testing::Test {
protected:
    Generation3()
    {
        zefo_.Setup(nullptr);
        zefo_.GetQueue().LockAsSuccess();
    }

    template <typename T = TVirtualZefoScalarParam>
    T& Param(unsigned number)
    {
        return gentest::ParameterOf<T>(zefo_, number);
    }
    double Value(unsigned number) { return Param(number).GetValue(); }
    // Reads the four settings an injector-type choice presets, in the order the cases' presets
    // arrays use: 111, 116, 119, 226.
    std::array<double, 4> PresetValues() { return {Value(111), Value(116), Value(119), Value(226)}; }

    TZefo_v3 zefo_{nullptr, {}};
};

TEST_F(Generation3, IsVersionThreeWithItsOwnControllersAndTwoMoreInjectorTypes)
{
    EXPECT_DOUBLE_EQ(Value(1), 3.0);
    EXPECT_NE(dynamic_cast<TKontrolerZefo_v3*>(zefo_.GetKontrolerZefo()), nullptr);
    EXPECT_NE(dynamic_cast<TKontrolerMarkiZefo_v3*>(zefo_.GetMarki()), nullptr);

    auto& types = Param<TVZPar_template1ByteCustomStringParam>(112);
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    types.GetValueTable(codes, values);
    ASSERT_EQ(codes.size(), 14u) << "the twelve generation-2 types and two more";
    for (std::uint8_t code = 0; code < 14; ++code) {
        EXPECT_EQ(codes[code], code);
        EXPECT_DOUBLE_EQ(values[code], code);
    }
    EXPECT_EQ(types.GetValueName(12), QStringLiteral("RAIL HORIZON 2 Ohm"));
    EXPECT_EQ(types.GetValueName(13), QStringLiteral("RAIL HORIZON 2.8 Ohm"));
}

TEST_F(Generation3, NewInjectorTypesPresetTheirSettingsOnlyWhenChosenLocally)
{
    using Presets = std::array<double, 4>;
    // A reading from the controller is no choice of the user's.
    Param(111).SetValue(1.0);
    Param(116).SetValue(1.0);
    Param(119).SetValue(100);
    Param(226).SetValue(1.0);
    zefo_.Process();
    const Presets before = PresetValues();
    // Writing the raw byte and then calling Process stands for a reading. Value 112 becomes 13,
    // yet the four presets keep the 1.0, 1.0, 100, 1.0 set above.
    Param(112).SetRawByte(0, 13);
    zefo_.Process();
    ASSERT_DOUBLE_EQ(Value(112), 13);
    EXPECT_EQ(PresetValues(), before);
    EXPECT_DOUBLE_EQ(Value(111), 1.0);

    struct Case {
        double type;
        Presets presets;
    };
    const Case cases[] = {
        {13, {0.6, 3.0, 50, 2.0}},
        {12, {0.6, 2.5, 40, 2.0}},
        {1, {0.6, 3, 40, 1}}, // generation 2's own presets still apply
    };
    // Each SetValue is a local choice, so the presets follow with no Process in between. Type 1
    // shows that generation 2's presets still apply alongside the new types.
    for (const Case& c : cases) {
        Param(112).SetValue(c.type);
        ASSERT_DOUBLE_EQ(Value(112), c.type);
        EXPECT_EQ(PresetValues(), c.presets) << "type " << c.type;
    }
}

} // namespace

namespace {

TEST(BuiltInGenerations, BuildGenerations3And4)
{
    const zefo::GenerationRegistry& generations = zefo::GenerationRegistry::BuiltIn();
    const std::unique_ptr<TZefo_v2> third = generations.Construct(3, {});
    const std::unique_ptr<TZefo_v2> fourth = generations.Construct(4, {});
    EXPECT_NE(dynamic_cast<TZefo_v3*>(third.get()), nullptr);
    // This second cast makes sure generation 3 was not built as a later class that the first cast
    // would also accept.
    EXPECT_EQ(dynamic_cast<TZefo_v4*>(third.get()), nullptr);
    EXPECT_NE(dynamic_cast<TZefo_v4*>(fourth.get()), nullptr);
}

} // namespace

#include "../model/ModelTestSupport.h"
#include "BrandHooksTestSupport.h"
#include "PortlessGen2TestSupport.h"

#include "GenerationRegistry.h"
#include "KontrolerZefo_v2.h"

#include "VZParBits.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VirtualZefoTransmissionQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using brandtest::BrandZefo;

using CodeList = std::vector<std::pair<int, double>>;

template <typename List>
CodeList CodesOf(const List& list)
{
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    list.GetValueTable(codes, values);
    CodeList result;
    for (std::size_t i = 0; i < codes.size(); ++i)
        result.emplace_back(codes[i], values[i]);
    return result;
}

// The value a bit-coded list decodes a code to.
double DecodedBits(TVirtualZefoScalarParam& param, std::uint8_t code)
{
    for (int i = 0; i < param.GetRawBitCount(); ++i)
        param.SetRawBitValue(static_cast<unsigned>(i), static_cast<std::uint8_t>((code >> i) & 1));
    param.ForceUpdate();
    param.DecodeRawData();
    return param.GetValue();
}

// The gas-level sensor kinds whose codes decode to themselves.
std::set<double> GasLevelKinds(TVirtualZefoScalarParam& param)
{
    std::set<double> kinds;
    for (std::uint8_t code = 0; code < 4; ++code)
        if (DecodedBits(param, code) == code)
            kinds.insert(code);
    return kinds;
}

// The values that have a name, each checked to be named by its key: the
// prefix and the value plus the offset.
std::vector<double> NamedValues(const TVirtualZefoParamWithString& list, const QString& keyPrefix, int keyOffset = 0)
{
    std::vector<double> values;
    std::vector<QString> names;
    list.GetValueNames(values, names);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(names[i].startsWith(keyPrefix + QString::number(values[i] + keyOffset)))
            << names[i].toStdString() << " for " << values[i];
    return values;
}

// A port-less generation-2 definition whose controller reports the hardware
// type the test picks; its main queue accepts every request at once, as a
// controller would, so that edits are not rolled back.
class VariantRules : public ::testing::Test {
protected:
    VariantRules() : zefo_(std::make_unique<TKontrolerMarkiZefo_v2>()) { zefo_.GetQueue().LockAsSuccess(); }

    template <typename T = TVirtualZefoScalarParam>
    T& Param(unsigned number)
    {
        return gentest::ParameterOf<T>(zefo_, number);
    }
    double Value(unsigned number) { return Param(number).GetValue(); }
    void Set(unsigned number, double value) { Param(number).SetValue(value); }
    void UseHardware(int type, double boardVersion = 0)
    {
        zefo_.kontroler->type = static_cast<std::uint8_t>(type);
        Set(47, boardVersion);
        zefo_.kontroler->UpdateVersionDependentParameters();
    }

    BrandZefo zefo_;
};

// --- Defaults ----------------------------------------------------------------------

struct DefaultRow {
    unsigned number;
    double value;
    double tolerance = 1e-9;
};

// Each setting after the defaults, as the controller would read it back:
// 150 to 153 and 111 carry the presets of the default gas-level sensor kind
// and injector type; 121 lands on the raw step nearest 2.5.
const std::vector<DefaultRow> kDefaultsAfterPresets = {
    {1500, 0}, {1501, 0}, {1502, 0}, {1503, 0}, {1504, 0}, {1505, 0}, {1506, 0}, {1507, 0}, {1508, 0},
    {1509, 0}, {1510, 0}, {1511, 0}, {1521, 0}, {1522, 0}, {1523, 0}, {1524, 0}, {1525, 0}, {1526, 0},
    {1527, 0}, {1528, 0}, {101, 1},  {102, 4},  {103, 660}, {104, 6000}, {150, 0.6}, {151, 1.2}, {152, 1.8},
    {153, 2.4}, {160, 0}, {161, 1},  {162, 1},  {163, 4},  {164, 4},  {222, 0},  {171, 1},  {172, 0},
    {173, 0},  {174, 0},  {175, 0},  {176, 0},  {177, 0},  {105, 30}, {106, 1},  {180, 0},  {181, 0},
    {182, 30}, {107, 0.6}, {108, 300}, {110, 200}, {111, 0.9}, {112, 3}, {450, 0}, {451, 0}, {452, 0},
    {453, 0},  {454, 0},  {455, 0},  {456, 0},  {457, 0},  {458, 0},  {459, 0},  {220, 1},  {221, 0},
    {170, 0},  {224, 0},  {115, 20}, {116, 0},  {109, 3},  {300, 0},  {301, 0},  {302, 0},  {303, 0},
    {304, 0},  {305, 0},  {306, 0},  {307, 0},  {117, 0},  {118, 0},  {119, 0},  {120, 0},  {121, 2.5, 0.03},
    {223, 0},  {226, 2},
};
// 0 in the RPM correction map is the raw step nearest it.
const std::vector<DefaultRow> kMapDefaults = {{405, 1}, {1210, 0, 0.4}, {1211, 0}, {1215, -128}};

void ExpectDefaults(TZefo_v2& zefo)
{
    for (const DefaultRow& row : kDefaultsAfterPresets) {
        auto* param = zefo.FindParameter<TVirtualZefoScalarParam>(row.number);
        ASSERT_NE(param, nullptr) << row.number;
        EXPECT_NEAR(param->GetValue(), row.value, row.tolerance) << "parameter " << row.number;
    }
    for (const DefaultRow& row : kMapDefaults) {
        auto* param = zefo.FindParameter<TVirtualZefoScalarParam>(row.number);
        ASSERT_NE(param, nullptr) << row.number;
        for (int i = 0; i < param->GetValueCount(); ++i)
            ASSERT_NEAR(param->GetValueAt(static_cast<unsigned>(i)), row.value, row.tolerance)
                << "parameter " << row.number << " element " << i;
    }
}

TEST(VariantDefaults, APortlessDefinitionHoldsEveryDefaultBeforeAnyConnection)
{
    TZefo_v2 zefo(nullptr, {});
    zefo.Setup(nullptr);
    // Something other than the defaults first, so that each one is seen to be set.
    zefo.FindParameter<TVirtualZefoScalarParam>(107)->SetValue(0.5);
    const std::size_t pending = zefo.GetQueue().GetPendingCount();
    zefo.GetKontrolerZefo()->SetDefaults();
    ExpectDefaults(zefo);
    EXPECT_FALSE(zefo.GetQueue().IsLocked()) << "the main queue takes requests again";
    EXPECT_EQ(zefo.GetQueue().GetPendingCount(), pending) << "nothing more is waiting to reach a controller";

    // Without a controller a request fails and its parameter rolls back; the
    // defaults were accepted at once, so the decoding pass keeps them.
    zefo.Process();
    ExpectDefaults(zefo);
    EXPECT_EQ(zefo.FindParameter<TVirtualZefoScalarParam>(1215)->GetValueCount(), 5);
    EXPECT_EQ(zefo.FindParameter<TVirtualZefoScalarParam>(1210)->GetValueCount(), 338);
}

TEST(VariantDefaults, WorkingPressureTakesAHigherMinimumHeldBeforeTheDefaults)
{
    TZefo_v2 zefo(nullptr, {});
    zefo.Setup(nullptr);
    zefo.GetQueue().LockAsSuccess();
    zefo.FindParameter<TVirtualZefoScalarParam>(106)->SetValue(2.0);
    zefo.FindParameter<TVirtualZefoScalarParam>(107)->SetValue(1.5);
    zefo.GetQueue().Unlock();
    zefo.GetKontrolerZefo()->SetDefaults();
    EXPECT_DOUBLE_EQ(zefo.FindParameter<TVirtualZefoScalarParam>(106)->GetValue(), 1.5)
        << "106 is set to 1 while 107 still holds 1.5";
    EXPECT_DOUBLE_EQ(zefo.FindParameter<TVirtualZefoScalarParam>(107)->GetValue(), 0.6);
}

// The defaults of every generation leave each whole map holding one raw
// byte in every cell, whatever the map held before. The bytes are worked out
// from the maps' steps and offsets by hand: raw = (value - offset) / step,
// rounded half up, the value first held to the map's limits.
struct DefaultMapBytesRow {
    unsigned number;
    std::uint32_t firstGeneration;
    int cells;
    int rawBytes;
    std::uint8_t raw;
};

const DefaultMapBytesRow kDefaultMapBytes[] = {
    // multiplier: 1 / 0.01
    {405, 2, 256, 256, 100},
    // rpm correction: (0 + 99.955) / 0.78125 = 127.94
    {1210, 2, 338, 338, 128},
    // temperature correction: (0 + 128) / 1
    {1211, 2, 26, 26, 128},
    // its anchor points: -128 is the minimum, raw 0
    {1215, 2, 5, 5, 0},
    // both OBD trim banks: (0 + 99.9936) / 0.7812 = 127.999
    {750, 4, 240, 240, 128},
    {751, 4, 240, 240, 128},
    // the adaptation locks: one bit a cell, eight to a byte, all clear
    {1230, 7, 338, 43, 0},
};

// Each cell away from its default: alternately the map's minimum and maximum.
void ScrambleMap(TZefo_v2& definition, const DefaultMapBytesRow& row)
{
    auto* const map = definition.FindParameter<TVirtualZefoScalarParam>(row.number);
    ASSERT_NE(map, nullptr);
    definition.GetQueue().LockAsSuccess();
    for (int i = 0; i < map->GetValueCount(); ++i)
        map->SetValueAt(static_cast<unsigned>(i), i % 2 == 0 ? map->GetMaxValue() : map->GetMinValue());
    definition.GetQueue().Unlock();
    ASSERT_NE(RawOf(*map), std::vector<std::uint8_t>(static_cast<std::size_t>(row.rawBytes), row.raw));
}

TEST(DefaultMapBytes, EveryGenerationsDefaultsFillEachMapWithItsDefaultByte)
{
    const zefo::GenerationRegistry& generations = zefo::GenerationRegistry::BuiltIn();
    for (std::uint32_t generation = generations.Oldest(); generation <= generations.Newest(); ++generation) {
        SCOPED_TRACE("generation " + std::to_string(generation));
        const std::unique_ptr<TZefo_v2> definition = generations.Construct(generation, {});
        ASSERT_NE(definition, nullptr);
        definition->Setup(nullptr);
        for (const DefaultMapBytesRow& row : kDefaultMapBytes)
            if (generation >= row.firstGeneration)
                ScrambleMap(*definition, row);

        definition->GetKontrolerZefo()->SetDefaults();

        for (const DefaultMapBytesRow& row : kDefaultMapBytes) {
            SCOPED_TRACE("parameter " + std::to_string(row.number));
            const auto* const map = definition->FindParameter<TVirtualZefoScalarParam>(row.number);
            if (generation < row.firstGeneration) {
                EXPECT_EQ(map, nullptr);
                continue;
            }
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->GetValueCount(), row.cells);
            EXPECT_EQ(RawOf(*map), std::vector<std::uint8_t>(static_cast<std::size_t>(row.rawBytes), row.raw));
        }
    }
}

// --- Hardware type -------------------------------------------------------------------

struct HardwareRow {
    int type;
    std::set<unsigned> active;  // of 121, 171, 120, 119, 170, 177, 1041, 223, 224
    bool fullLambdaList;
    bool allGasLevelKinds;
};

const std::set<unsigned> kSwitched = {121, 171, 120, 119, 170, 177, 1041, 223, 224};

const std::vector<HardwareRow> kHardware = {
    {0, {171}, false, false},
    {1, {171, 177, 1041, 224}, true, true},
    {2, {121, 120, 119, 170, 177, 1041}, true, true},
    {3, {121, 120, 119, 170, 177, 1041, 223, 224}, true, true},
    {4, {121, 120, 119, 170, 177, 1041}, true, true},
    {5, {121, 120, 119}, false, false},
    {6, {121, 120, 119, 170, 177, 1041}, true, true},
    {7, {121, 120, 119, 170, 177, 1041}, true, true},
    {8, {121, 120, 119, 170, 177, 1041, 223, 224}, true, true},
    {9, {171}, false, false},
    {200, {171}, false, false},
};

TEST_F(VariantRules, ParametersAndValueListsFollowTheHardwareType)
{
    for (const HardwareRow& row : kHardware) {
        SCOPED_TRACE("hardware type " + std::to_string(row.type));
        UseHardware(row.type);
        for (const unsigned number : kSwitched)
            EXPECT_EQ(zefo_.HasParameter(number), row.active.count(number) == 1) << "parameter " << number;

        const auto& lambda = Param<TVZPar_template1ByteCustomStringParam>(120);
        EXPECT_EQ(CodesOf(lambda), (row.fullLambdaList ? CodeList{{0, 0}, {1, 1}, {2, 2}} : CodeList{{0, 0}}));
        EXPECT_EQ(NamedValues(lambda, "Par120_V", 1).size(), row.fullLambdaList ? 3U : 1U);

        auto& gasLevel = Param<TVZPar_templateMultiBitStringParam>(160);
        EXPECT_EQ(GasLevelKinds(gasLevel), (row.allGasLevelKinds ? std::set<double>{0, 1, 2, 3} : std::set<double>{1, 3}));
        EXPECT_EQ(NamedValues(gasLevel, "Par160_V", 1).size(), row.allGasLevelKinds ? 4U : 2U);

        const bool secondProbe = row.active.count(1041) == 1;
        EXPECT_DOUBLE_EQ(Param<TVZPar_template1ByteParam>(1041).GetStep(), secondProbe ? 0.0196 : 0.0);

        const bool controlMode = row.active.count(223) == 1;
        EXPECT_EQ(CodesOf(Param<TVZPar_template1ByteCustomStringParam>(223)),
                  (controlMode ? CodeList{{0, 0}, {1, 1}, {2, 2}} : CodeList{{0, 0}}));
        const bool heater = row.active.count(224) == 1;
        EXPECT_EQ(DecodedBits(Param(224), 1), heater ? 1.0 : 0.0) << "the heater can be on only where it exists";

        // Petrol injectors switched by the positive line: hardware without
        // them always gets 0 written.
        Set(177, 1);
        EXPECT_EQ(Value(177), row.active.count(177) == 1 ? 1.0 : 0.0);
        Set(177, 0);
    }
}

TEST_F(VariantRules, ABoardVersionGivesEveryTypeAllGasLevelSensorKinds)
{
    for (const int type : {0, 5, 9}) {
        UseHardware(type, 2);
        EXPECT_EQ(GasLevelKinds(Param(160)), (std::set<double>{0, 1, 2, 3})) << "type " << type;
        EXPECT_EQ(NamedValues(Param<TVZPar_templateMultiBitStringParam>(160), "Par160_V", 1).size(), 4U);
    }
}

TEST_F(VariantRules, NamesFollowTheirValuesThroughATypeChange)
{
    UseHardware(5);
    UseHardware(5);
    auto& gasLevel = Param<TVZPar_templateMultiBitStringParam>(160);
    std::vector<double> values;
    std::vector<QString> names;
    gasLevel.GetValueNames(values, names);
    EXPECT_EQ(values, (std::vector<double>{1, 3})) << "a second run removes nothing more";
    ASSERT_EQ(names.size(), 2U);
    EXPECT_TRUE(names[0].startsWith("Par160_V2"));
    EXPECT_TRUE(names[1].startsWith("Par160_V4"));

    EXPECT_EQ(GasLevelKinds(gasLevel), (std::set<double>{1, 3}));

    UseHardware(3);
    EXPECT_EQ(GasLevelKinds(gasLevel), (std::set<double>{0, 1, 2, 3}));
    gasLevel.GetValueNames(values, names);
    EXPECT_EQ(values, (std::vector<double>{1, 3, 0, 2})) << "kinds 0 and 2 come back behind the others";
    EXPECT_TRUE(names[2].startsWith("Par160_V1"));
    EXPECT_TRUE(names[3].startsWith("Par160_V3"));
}

TEST_F(VariantRules, OnHardwareWithOneLambdaProbeAnyOtherCodeIsReplacedAndWrittenBack)
{
    UseHardware(5);
    zefo_.Process(); // a new cycle: no local write pending
    auto& lambda = Param<TVZPar_template1ByteCustomStringParam>(120);
    ASSERT_FALSE(lambda.IsWriteRequested());
    lambda.SetRawByte(0, 2);
    lambda.DecodeRawData();
    EXPECT_EQ(lambda.GetValue(), 0);
    EXPECT_TRUE(lambda.IsWriteRequested()) << "probe type 0 goes back to the controller";
    EXPECT_EQ(lambda.GetRawByte(0), 0);
}

// --- Cylinder variant ---------------------------------------------------------------

struct CylinderRow {
    double variant;
    CodeList cylinders;
    CodeList perCoil;
};

const std::vector<CylinderRow> kCylinderVariants = {
    {3, {}, {}},
    {4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    {5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
    {6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
    {7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
    {8,
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}}},
    {12,
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}}},
};

TEST_F(VariantRules, CylinderListsFollowTheCylinderVariant)
{
    auto& cylinders = Param<TVZPar_template1ByteCustomStringParam>(102);
    auto& perCoil = Param<TVZPar_template1ByteCustomStringParam>(101);
    auto& variant = Param(48);
    for (const CylinderRow& row : kCylinderVariants) {
        SCOPED_TRACE("variant " + std::to_string(row.variant));
        // The boot loader reports the variant; its change runs the rule.
        variant.SetRawByte(0, static_cast<std::uint8_t>(row.variant));
        variant.DecodeRawData();
        EXPECT_EQ(CodesOf(cylinders), row.cylinders);
        EXPECT_EQ(CodesOf(perCoil), row.perCoil);
        EXPECT_EQ(NamedValues(cylinders, "Par102_V").size(), row.cylinders.size());
        EXPECT_EQ(NamedValues(perCoil, "Par101_V").size(), row.perCoil.size());
        if (row.cylinders.empty())
            continue;

        // A code the list does not know shows the most cylinders the variant
        // allows, and is not written back.
        zefo_.Process();
        cylinders.SetRawByte(0, 0xEE);
        cylinders.ForceUpdate();
        cylinders.DecodeRawData();
        EXPECT_EQ(cylinders.GetValue(), row.cylinders.back().second);
        EXPECT_FALSE(cylinders.IsWriteRequested()) << "the controller keeps the code it holds";
        EXPECT_EQ(cylinders.GetRawByte(0), 0xEE);
    }
}

// --- Edits --------------------------------------------------------------------------

TEST_F(VariantRules, WorkingPressureNeverBelowTheMinimum)
{
    struct Case {
        unsigned edited;
        double working;
        double minimum;
        double edit;
        double workingAfter;
        double minimumAfter;
    };
    const Case cases[] = {
        {106, 1.0, 0.6, 0.5, 0.6, 0.6},  // working below the minimum takes the minimum
        {107, 1.0, 0.6, 1.2, 1.0, 1.0},  // minimum above the working pressure takes it
        {106, 1.0, 0.6, 0.6, 0.6, 0.6},  // equal values stay
        {107, 1.0, 0.6, 1.0, 1.0, 1.0},
        {106, 1.0, 0.6, 1.5, 1.5, 0.6},  // no conflict
        {107, 1.0, 0.6, 0.4, 1.0, 0.4},
    };
    for (const Case& c : cases) {
        Set(106, c.working);
        Set(107, c.minimum);
        ASSERT_DOUBLE_EQ(Value(106), c.working);
        ASSERT_DOUBLE_EQ(Value(107), c.minimum);
        Set(c.edited, c.edit);
        EXPECT_DOUBLE_EQ(Value(106), c.workingAfter) << c.edited << " := " << c.edit;
        EXPECT_DOUBLE_EQ(Value(107), c.minimumAfter) << c.edited << " := " << c.edit;
    }
}

TEST_F(VariantRules, LedThresholdsFollowTheGasLevelSensorKind)
{
    UseHardware(3);
    // A kind no preset knows, as a later list may offer.
    Param<TVZPar_templateMultiBitStringParam>(160).AddValue(4, 4);
    struct Case {
        double kind;
        std::array<double, 4> thresholds;
    };
    const Case cases[] = {
        {3, {4, 3, 2, 1}},
        {0, {0.6, 1.2, 1.8, 2.4}},
        {2, {2.4, 1.8, 1.2, 0.6}},
        {1, {1, 2, 3, 4}},
        {4, {1, 2, 3, 4}}, // unchanged
    };
    for (const Case& c : cases) {
        Set(160, c.kind);
        ASSERT_EQ(Value(160), c.kind);
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(Value(150 + i), c.thresholds[i]) << "kind " << c.kind << ", threshold " << 150 + i;
    }
}

TEST_F(VariantRules, InjectorPresetsFollowALocalChoiceOfTheInjectorType)
{
    // 111 opening and closing time, 116 start of the limitation, 119
    // limitation duty, 226 heating time.
    const double presets[12][4] = {
        {0, 0, 100, 0.1}, {0.6, 3, 40, 1},   {1, 0, 100, 2},   {0.9, 4.8, 50, 2},
        {0.6, 4.5, 50, 2}, {0.6, 5, 50, 2},  {0.6, 3, 40, 1},  {0.6, 3, 40, 1},
        {0.6, 3, 35, 2},  {0.6, 4.5, 40, 1}, {0.9, 4.5, 50, 2}, {0.9, 4.5, 50, 2},
    };
    const unsigned numbers[4] = {111, 116, 119, 226};
    for (int code = 0; code < 12; ++code) {
        Set(112, code);
        ASSERT_EQ(Value(112), code) << "the list offers type " << code;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(Value(numbers[i]), presets[code][i]) << "type " << code << ", parameter " << numbers[i];
    }

    // A controller's reading is no choice of the user's.
    Set(111, 2.0);
    zefo_.Process();
    zefo_.kontroler->OnInjectorTypeChanged();
    EXPECT_DOUBLE_EQ(Value(111), 2.0);

    // A type beyond the presets changes nothing.
    Param<TVZPar_template1ByteCustomStringParam>(112).AddValue(12, 12);
    Set(112, 12);
    EXPECT_DOUBLE_EQ(Value(111), 2.0);
}

// --- Live values -----------------------------------------------------------------

TEST_F(VariantRules, GeneralPetrolInjectionTimeIsTheFirstCylinderThatInjects)
{
    struct Case {
        std::array<double, 8> cylinders;
        double general;
    };
    const Case cases[] = {
        {{0, 0.000005, 2.1, 3.2, 0, 0, 0, 0}, 2.1},
        {{0.00001, 0, 0, 0, 0, 0, 0, 4.5}, 4.5},
        {{1.3, 2.1, 0, 0, 0, 0, 0, 0}, 1.3},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{0.00001, 0.00001, 0, 0, 0, 0, 0, 0.00001}, 0},
    };
    Set(1010, 9.9);
    for (const Case& c : cases) {
        for (unsigned i = 0; i < 8; ++i)
            Set(1001 + i, c.cylinders[i]);
        zefo_.kontroler->UpdateGeneralPetrolInjectionTime();
        EXPECT_DOUBLE_EQ(Value(1010), c.general) << c.cylinders[0] << ", " << c.cylinders[1];
    }

    // Every decoding pass recomputes it from what the controller reported.
    for (unsigned i = 0; i < 8; ++i)
        Set(1001 + i, i == 2 ? 1.7 : 0.0);
    zefo_.Process();
    EXPECT_NEAR(Value(1010), 1.7, 1e-9);
}

} // namespace

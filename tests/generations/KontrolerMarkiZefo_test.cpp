/*
 * Checks the brand hooks of each generation that Generations() returns: which feature questions a
 * generation can answer, and how the answers follow the hardware type set on the test controller.
 * Each FlagRow pairs an operation with the generation that introduced it and the types that answer
 * true. HasOperation uses dynamic_cast to decide whether a generation's hooks object is at least
 * that class, and Ask wraps member pointers of different classes behind one function type. Later
 * tests cover model names and list parameter 112, which AddBrandInjectorTypes renames and filters
 * and which Names, Values and NameOf read back.
 */
#include "BrandHooksTestSupport.h"

#include "VZParByte.h"
#include "VZParCodeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using brandtest::BrandZefo;
using brandtest::Generation;
using brandtest::Generations;

// Hardware types the table rows below cover: every type, and two beyond 8.
const std::vector<int> kTypes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200};

// One operation's expected answers: introducedIn is the generation whose class first declares it,
// and trueFor holds the hardware types for which ask must return true. Every other type in kTypes
// must give false.
struct FlagRow {
    const char* name;
    int introducedIn;
    std::set<int> trueFor;
    // Null for generations that do not have the operation yet.
    std::function<bool(TKontrolerMarkiZefo_v2&)> ask;
};

// The reference dynamic_cast throws std::bad_cast when the object is not a Hooks, so a row's ask
// may only be called after HasOperation has confirmed the class, as the first test does.
template <typename Hooks, typename Method>
std::function<bool(TKontrolerMarkiZefo_v2&)> Ask(Method method)
{
    // The method is captured by value, so the returned function stays valid after Ask returns.
    return [method](TKontrolerMarkiZefo_v2& hooks) { return (dynamic_cast<Hooks&>(hooks).*method)(); };
}

const std::vector<FlagRow>& Flags()
{
    using V2 = TKontrolerMarkiZefo_v2;
    // The table is built on the first call and kept for the program's life, so each loop reuses
    // the same rows. For example, HasObdAdapter comes in with generation 4 and is true only for
    // types 6 and 7.
    static const std::vector<FlagRow> rows = {
        {"HasRpmCorrection", 2, {3, 8}, Ask<V2>(&V2::HasRpmCorrection)},
        {"HasTemperatureCorrection", 2, {1, 3, 8}, Ask<V2>(&V2::HasTemperatureCorrection)},
        {"HasInjectorControlMode", 2, {3, 8}, Ask<V2>(&V2::HasInjectorControlMode)},
        {"HasInjectorHeater", 2, {1, 3, 8}, Ask<V2>(&V2::HasInjectorHeater)},
        {"HasAutoCalibrationOption", 2, {2, 3, 6, 7, 8}, Ask<V2>(&V2::HasAutoCalibrationOption)},
        {"HasHalfSequenceEnleanment", 4, {3, 8},
         Ask<TKontrolerMarkiZefo_v4>(&TKontrolerMarkiZefo_v4::HasHalfSequenceEnleanment)},
        {"HasObdAdapter", 4, {6, 7}, Ask<TKontrolerMarkiZefo_v4>(&TKontrolerMarkiZefo_v4::HasObdAdapter)},
        {"HasVlm2", 7, {2, 3, 8}, Ask<TKontrolerMarkiZefo_v7>(&TKontrolerMarkiZefo_v7::HasVlm2)},
        {"HasPressureCorrection", 8, {2, 3, 4, 6, 7, 8},
         Ask<TKontrolerMarkiZefo_v8>(&TKontrolerMarkiZefo_v8::HasPressureCorrection)},
        {"IsLambdaEmulationAllowed", 6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200},
         Ask<TKontrolerMarkiZefo_v6>(&TKontrolerMarkiZefo_v6::IsLambdaEmulationAllowed)},
    };
    return rows;
}

// Whether the hooks object of a generation is (at least) the class that
// introduced an operation.
bool HasOperation(TKontrolerMarkiZefo_v2& hooks, int introducedIn)
{
    // Every hooks object is a TKontrolerMarkiZefo_v2, so generation-2 operations need no cast. Any
    // introducedIn not listed counts as absent.
    switch (introducedIn) {
    case 2:
        return true;
    case 4:
        return dynamic_cast<TKontrolerMarkiZefo_v4*>(&hooks) != nullptr;
    case 6:
        return dynamic_cast<TKontrolerMarkiZefo_v6*>(&hooks) != nullptr;
    case 7:
        return dynamic_cast<TKontrolerMarkiZefo_v7*>(&hooks) != nullptr;
    case 8:
        return dynamic_cast<TKontrolerMarkiZefo_v8*>(&hooks) != nullptr;
    default:
        return false;
    }
}

// A row must be present exactly when the generation number is at least introducedIn. For example,
// generation 5 has HasObdAdapter (5 >= 4) but not HasVlm2 (5 < 7); rows that are present must then
// answer true only for their listed types.
TEST(BrandHooks, EveryGenerationAnswersTheFeatureQuestionsByTheCurrentHardwareType)
{
    for (const Generation& generation : Generations()) {
        BrandZefo zefo(generation.make());
        TKontrolerMarkiZefo_v2& hooks = *zefo.GetMarki();
        for (const FlagRow& row : Flags()) {
            const bool has = HasOperation(hooks, row.introducedIn);
            EXPECT_EQ(has, generation.number >= row.introducedIn) << row.name << " in generation " << generation.number;
            if (!has)
                continue;
            for (const int type : kTypes) {
                // The hooks read the type from the controller at each call, so changing it here
                // changes the next answer without building anything again.
                zefo.kontroler->type = static_cast<std::uint8_t>(type);
                EXPECT_EQ(row.ask(hooks), row.trueFor.count(type) == 1)
                    << row.name << ", generation " << generation.number << ", hardware type " << type;
            }
        }
    }
}

// The connected type is fixed at 6, so a result that followed it would differ from the per-type
// expectations. Only types 1, 3 and 8 are served, whatever the generation.
TEST(BrandHooks, ServedTypesAndModelNamesDoNotDependOnTheConnectedType)
{
    const std::map<int, QString> names = {
        {0, "???"}, {1, "Quorvantel Nolar"}, {2, "???"}, {3, "Nolar Velmor"}, {4, "Nolar Velmor"}, {5, "???"},
        {6, "???"}, {7, "???"}, {8, ""},     {9, "???"},              {200, "???"},
    };
    for (const Generation& generation : Generations()) {
        BrandZefo zefo(generation.make());
        zefo.kontroler->type = 6;
        for (const int type : kTypes) {
            const auto code = static_cast<std::uint8_t>(type);
            EXPECT_EQ(zefo.GetMarki()->IsHardwareTypeSupported(code), type == 1 || type == 3 || type == 8)
                << "generation " << generation.number << ", type " << type;
            EXPECT_EQ(zefo.GetMarki()->GetModelName(code), names.at(type)) << "type " << type;
        }
    }
}

TEST(BrandHooks, FullModelNameAddsTheCylinderVariantOfTypesThatHaveOne)
{
    struct Case {
        int type;
        double variant;
        const char* expected;
    };
    const Case cases[] = {
        {3, 4, "Nolar Velmor IV"},   {3, 0, "Nolar Velmor 0"},     {3, 9, "Nolar Velmor 9"},
        {3, 8, "Nolar Velmor VIII"}, {2, 2, "??? II"},             {6, 1, "??? I"},
        {7, 7, "??? VII"},           {1, 6, "Quorvantel Nolar six"}, {1, 4, "Quorvantel Nolar four"},
        {1, 5, "Quorvantel Nolar ???"}, {4, 4, "Nolar Velmor"},     {5, 4, "???"},
        {8, 4, ""},                  {0, 6, "???"},
    };
    // Only the generation-2 hooks are built here, so these naming rules are generation 2's.
    BrandZefo zefo(std::make_unique<TKontrolerMarkiZefo_v2>());
    auto* variant = zefo.FindParameter<TVZPar_template1ByteParam>(48);
    ASSERT_NE(variant, nullptr);
    for (const Case& c : cases) {
        zefo.kontroler->type = static_cast<std::uint8_t>(c.type);
        variant->SetValue(c.variant);
        EXPECT_EQ(zefo.GetMarki()->GetFullModelName(), QString::fromLatin1(c.expected))
            << "type " << c.type << ", variant " << c.variant;
    }
}

// --- Injector types ------------------------------------------------------------

using Entries = std::vector<std::pair<double, QString>>;

// Pairs each value with its name in the order GetValueNames returns them, so a test can check
// which entry came last.
Entries Names(const TVZPar_template1ByteCustomStringParam& list)
{
    std::vector<double> values;
    std::vector<QString> names;
    list.GetValueNames(values, names);
    Entries entries;
    for (std::size_t i = 0; i < values.size(); ++i)
        entries.emplace_back(values[i], names[i]);
    return entries;
}

// Also fails the test if any raw code differs from its value. The check runs on each read of the
// list.
std::vector<double> Values(const TVZPar_template1ByteCustomStringParam& list)
{
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    list.GetValueTable(codes, values);
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], values[i]) << "every brand value stands for its own raw byte";
    return values;
}

QString NameOf(const TVZPar_template1ByteCustomStringParam& list, double value)
{
    for (const auto& [v, name] : Names(list))
        if (v == value)
            return name;
    return QStringLiteral("<none>");
}

// What a later generation's own list may hold besides generation 2's values
// 0 to 11: values the brand renames from generation 5 and 6 on.
void AddLaterGenerationValues(TVZPar_template1ByteCustomStringParam& list)
{
    // Each added value gets its own "own N" text, so a generation that renames it shows a new name
    // and one that does not leaves "own N".
    for (const int value : {15, 17, 18, 25}) {
        list.AddValue(static_cast<std::uint8_t>(value), value);
        list.AddValueName(value, QStringLiteral("own %1").arg(value));
    }
}

// With hardware type 3, every generation names values 3, 9 and 8 the same way. Value 14 exists
// only in generations 4 to 7. Value 15 is renamed from generation 5 on, and 17, 18 and 25 from
// generation 6 on.
TEST(BrandHooks, InjectorTypeNamesAndOffersPerGeneration)
{
    const QString oneOhm = QStringLiteral("Nolar / VALTEK TYPE 30/37 (1 Ohm)");
    for (const Generation& generation : Generations()) {
        BrandZefo zefo(generation.make());
        auto* list = zefo.FindParameter<TVZPar_template1ByteCustomStringParam>(112);
        ASSERT_NE(list, nullptr);
        AddLaterGenerationValues(*list);
        zefo.kontroler->type = 3;
        // The brand list is applied after the later values were added, so the renames have entries
        // to act on.
        zefo.GetMarki()->AddBrandInjectorTypes();
        const int g = generation.number;
        SCOPED_TRACE("generation " + std::to_string(g));

        EXPECT_EQ(NameOf(*list, 3), "Nolar / VALTEK TYPE 30/37 (3 Ohm)");
        EXPECT_EQ(NameOf(*list, 9), "Nolar / VALTEK TYPE 30/37 (2 Ohm)");
        EXPECT_EQ(NameOf(*list, 8), oneOhm);
        EXPECT_EQ(NameOf(*list, 0), "> 15 [Ohm]") << "values the brand does not name keep their text";
        // Generation 8 firmware no longer knows code 14.
        const bool lovato = g >= 4 && g < 8;
        EXPECT_EQ(NameOf(*list, 14), lovato ? QStringLiteral("Lovato JLP 4") : QStringLiteral("<none>"));
        const std::vector<double> values = Values(*list);
        EXPECT_EQ(std::count(values.begin(), values.end(), 14.0), lovato ? 1 : 0);
        EXPECT_EQ(NameOf(*list, 15), g >= 5 ? QStringLiteral("Nolar / VALTEK TYPE 34") : QStringLiteral("own 15"));
        EXPECT_EQ(NameOf(*list, 17),
                  g >= 6 ? QStringLiteral("Nolar / VALTEK TYPE 30/37 BFC (2 Ohm)") : QStringLiteral("own 17"));
        EXPECT_EQ(NameOf(*list, 18),
                  g >= 6 ? QStringLiteral("Nolar / VALTEK TYPE 30/37 BFC (3 Ohm)") : QStringLiteral("own 18"));
        EXPECT_EQ(NameOf(*list, 25),
                  g >= 6 ? QStringLiteral("Nolar / VALTEK TYPE 30/37 (3 Ohm)") : QStringLiteral("own 25"));
    }
}

// Without AddLaterGenerationValues the list has no 15, 17, 18 or 25. The generation-6 hooks then
// neither name these values nor add them.
TEST(BrandHooks, RenamesGiveNoTextToAValueTheListDoesNotName)
{
    BrandZefo zefo(std::make_unique<TKontrolerMarkiZefo_v6>());
    auto* list = zefo.FindParameter<TVZPar_template1ByteCustomStringParam>(112);
    zefo.GetMarki()->AddBrandInjectorTypes();
    for (const double value : {15.0, 17.0, 18.0, 25.0}) {
        EXPECT_EQ(NameOf(*list, value), "<none>") << value;
        const std::vector<double> values = Values(*list);
        EXPECT_EQ(std::count(values.begin(), values.end(), value), 0) << value;
    }
}

// Value 8 is present only for types 2, 3, 4, 5, 7 and 8, and is taken out for the other types in
// kTypes.
TEST(BrandHooks, TheOneOhmInjectorFollowsTheHardwareTypeAndComesBackAtTheEnd)
{
    BrandZefo zefo(std::make_unique<TKontrolerMarkiZefo_v4>());
    auto* list = zefo.FindParameter<TVZPar_template1ByteCustomStringParam>(112);
    ASSERT_NE(list, nullptr);
    for (const int type : kTypes) {
        zefo.kontroler->type = static_cast<std::uint8_t>(type);
        zefo.GetMarki()->AddBrandInjectorTypes();
        const std::vector<double> values = Values(*list);
        const bool offered = type == 2 || type == 3 || type == 4 || type == 5 || type == 7 || type == 8;
        EXPECT_EQ(std::count(values.begin(), values.end(), 8.0), offered ? 1 : 0) << "type " << type;
        EXPECT_EQ(NameOf(*list, 8), offered ? QStringLiteral("Nolar / VALTEK TYPE 30/37 (1 Ohm)")
                                            : QStringLiteral("<none>"))
            << "type " << type;
    }

    // Type 6 removes value 8 and type 3 puts it back. The re-added entry is appended, which is why
    // expectedValues ends with 14 then 8.
    zefo.kontroler->type = 6;
    zefo.GetMarki()->AddBrandInjectorTypes();
    zefo.kontroler->type = 3;
    zefo.GetMarki()->AddBrandInjectorTypes();
    const std::vector<double> expectedValues = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 8};
    EXPECT_EQ(Values(*list), expectedValues) << "value 8 comes back after the values above it";
    const Entries names = Names(*list);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back().first, 8.0) << "and so does its text";

    const Entries before = names;
    // A repeated call for the same type must leave both the value table and the names unchanged.
    zefo.GetMarki()->AddBrandInjectorTypes();
    EXPECT_EQ(Values(*list), expectedValues) << "a second run for the same type changes nothing";
    EXPECT_EQ(Names(*list), before);

    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    list->GetValueTable(codes, values);
    EXPECT_EQ(codes.back(), 8) << "value 8 is written as raw byte 8";
}

TEST(BrandHooks, WithoutADefinitionNothingIsServedOrOffered)
{
    TKontrolerMarkiZefo_v8 hooks;
    hooks.AddBrandInjectorTypes();
    hooks.Process();
    EXPECT_FALSE(hooks.HasRpmCorrection());
    EXPECT_FALSE(hooks.HasPressureCorrection());
    EXPECT_EQ(hooks.GetFullModelName(), "???");
    EXPECT_TRUE(hooks.IsHardwareTypeSupported(3));
}

} // namespace

// The controller settings file across generations 2 to 11: what each
// generation's blocks hold, that every setting a file carries comes back,
// and that a file of another generation is either read in line or refused
// whole. The layouts below are counted from the file format's tables, not
// from the program's own.

#include "FeatureDefinitionTestSupport.h"
#include "PortlessGen2TestSupport.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v10.h"
#include "KontrolerZefo_v11.h"
#include "KontrolerZefo_v9.h"
#include "SerializacjaDanych.h"
#include "VZParCodeTable.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v10.h"
#include "Zefo_v11.h"
#include "Zefo_v11_Parameters.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"
#include "Zefo_v5.h"
#include "Zefo_v6.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"
#include "Zefo_v9.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Brand hooks that offer every feature whose settings a file may carry, so
// that a reader takes every entry over.
template <typename Hooks>
class Offers2 : public Hooks {
public:
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasRpmCorrection() const override { return true; }
    bool HasTemperatureCorrection() const override { return true; }
};
template <typename Hooks>
class Offers4 : public Offers2<Hooks> {
public:
    bool HasObdAdapter() const override { return true; }
    bool HasHalfSequenceEnleanment() const override { return true; }
    bool HasEngineLoadLimit() const override { return true; }
    bool HasAdditionalInjectionCutOff() const override { return true; }
};
template <typename Hooks>
class Offers7 : public Offers4<Hooks> {
public:
    bool HasVlm2() const override { return true; }
};
template <typename Hooks>
class Offers8 : public Offers7<Hooks> {
public:
    bool HasPressureCorrection() const override { return true; }
};

// What a file carries of one parameter: its whole record, or some raw bits or
// raw bytes.
struct TCarried {
    enum class Kind { Record, Bits, Bytes };
    Kind kind;
    unsigned number;
    unsigned first = 0;
    unsigned count = 1;
};
using K = TCarried::Kind;

constexpr unsigned kLambdaProbeKind = 120;
constexpr unsigned kHalfSequenceEnleanment = 702;
constexpr unsigned kHalfSequenceEnleanmentOfGeneration11 = 703;
constexpr unsigned kObdAdaptationRpm = 1324;

std::vector<TCarried> Generation2Items()
{
    std::vector<TCarried> items;
    for (const unsigned number :
         {101u, 102u, 103u, 104u, 150u, 151u, 152u, 153u, 161u, 162u, 163u, 164u, 222u, 171u, 172u, 173u, 174u, 175u,
          176u, 177u, 105u, 106u, 180u, 181u, 182u, 107u, 108u, 115u, 110u, 111u, 112u, 450u, 451u, 452u, 453u, 454u,
          455u, 456u, 457u, 458u, 459u, 405u, 220u, 221u, 170u, 224u, 116u, 109u, 300u, 301u, 302u, 303u, 304u, 305u,
          306u, 307u, 117u, 118u, 119u, 120u, 121u, 1210u, 1211u, 1215u, 223u, 226u})
        items.push_back({K::Record, number});
    // Only the first two bits of the gas-level sensor kind.
    items.push_back({K::Bits, 160, 0, 2});
    return items;
}

std::vector<TCarried> Generation4Items()
{
    std::vector<TCarried> items = {
        {K::Record, 700},       {K::Record, 701},     {K::Record, 705},   {K::Record, 710},
        {K::Record, kHalfSequenceEnleanment},         {K::Bits, 160, 2, 6}, {K::Bytes, 706, 0, 61},
        {K::Bits, 715},         {K::Bytes, 723},      {K::Bits, 725},     {K::Bits, 720},
        {K::Bytes, 721, 0, 2},
    };
    for (unsigned number = 2011; number <= 2018; ++number)
        items.push_back({K::Bits, number});
    return items;
}

std::vector<TCarried> Generation5Items() { return {{K::Bytes, 730}}; }

std::vector<TCarried> Generation6Items()
{
    return {{K::Bits, 900},  {K::Bytes, 901}, {K::Bytes, 914}, {K::Bytes, 915},
            {K::Bytes, 916}, {K::Bytes, 917}, {K::Bytes, 910}, {K::Bytes, 911}};
}

std::vector<TCarried> Generation7Items()
{
    return {{K::Bytes, 1230, 0, 43}, {K::Bits, 1232},        {K::Bytes, 1320},  {K::Bytes, 1220, 0, 257},
            {K::Bytes, 1221, 0, 257}, {K::Bytes, 1324},       {K::Bits, 1326},   {K::Bytes, 1328},
            {K::Bytes, 1330},         {K::Bits, 1333},        {K::Bytes, 1334},  {K::Bits, 1336},
            {K::Bytes, 1350},         {K::Bytes, 1351},       {K::Bytes, 1352},  {K::Bytes, 1353},
            {K::Bytes, 1355},         {K::Bits, 1357},        {K::Bytes, 1380, 0, 12}, {K::Bytes, 1381, 0, 12},
            {K::Bits, 813},           {K::Bits, 815}};
}

std::vector<TCarried> Generation8Items()
{
    return {{K::Bytes, 823},  {K::Bytes, 1216, 0, 126}, {K::Bytes, 1217, 0, 10}, {K::Bytes, 194},
            {K::Bits, 825},   {K::Bits, 1400},          {K::Bytes, 1402},        {K::Bits, 1405},
            {K::Bits, 2120},  {K::Bytes, 828, 0, 96},   {K::Bytes, 2200},        {K::Bytes, 2201},
            {K::Bytes, 2202}, {K::Bits, 2205}};
}

std::vector<TCarried> Generation11Items()
{
    std::vector<TCarried> items = {{K::Bits, 2206},  {K::Bytes, 2208},       {K::Bytes, 2209},
                                   {K::Bytes, 2210}, {K::Bytes, 2240, 0, 3}, {K::Bytes, 905, 0, 156}};
    for (unsigned number = 2400; number <= 2425; ++number)
        items.push_back({K::Bytes, number});
    return items;
}

// One generation: how to build its definition, and the bytes its blocks add
// to a file of the generation before (counted from the format's tables with
// the parameters as built).
struct TGeneration {
    int number;
    std::function<std::unique_ptr<TZefo_v2>()> make;
    int addedBytes;
};

template <typename Z, typename Kontroler, typename Marki>
std::unique_ptr<TZefo_v2> Make()
{
    return std::make_unique<gentest::FeatureDefinition<Z, Kontroler, Marki>>();
}

// The generation-2 records: 46 of one byte, 4 of two, 12 of one bit, the
// multiplier map (256), the RPM correction map (338), the temperature
// correction (26) and its points (5), each behind its two counts; the
// gas-level record is 10 bytes.
constexpr int kGeneration2Blocks = 46 * 9 + 4 * 10 + 12 * 9 + (8 + 256) + (8 + 338) + (8 + 26) + (8 + 5) + 10;
// Header (11), class tag (51) and generation byte, then 13 identification
// records: 11 of one byte, the year of two.
constexpr int kGeneration2Lead = 11 + 51 + 1 + 12 * 9 + 10;
static_assert(kGeneration2Blocks == 1229);

const std::vector<TGeneration>& SettingsFileGenerations()
{
    static const std::vector<TGeneration> generations = {
        {2, Make<TZefo_v2, TKontrolerZefo_v2, Offers2<TKontrolerMarkiZefo_v2>>, kGeneration2Blocks},
        {3, Make<TZefo_v3, TKontrolerZefo_v3, Offers2<TKontrolerMarkiZefo_v3>>, 0},
        // 5 parameter blocks (4 of one byte, the address table of 256), 6 bits
        // of 160, 61 table bytes, 4 bits, 1 byte, 8 bank bits, 2 bytes.
        {4, Make<TZefo_v4, TKontrolerZefo_v4, Offers4<TKontrolerMarkiZefo_v4>>,
         4 * 9 + 264 + 6 + 61 + 1 + 1 + 1 + 1 + 8 + 2},
        {5, Make<TZefo_v5, TKontrolerZefo_v5, Offers4<TKontrolerMarkiZefo_v5>>, 1},
        {6, Make<TZefo_v6, TKontrolerZefo_v6, Offers4<TKontrolerMarkiZefo_v6>>, 8},
        // The lock map (43), 1232, 1320, both 3D maps (257 each), the zero
        // byte, seven settings, four, 1355, 1357, 1380 and 1381 (12 each),
        // 813 and 815.
        {7, Make<TZefo_v7, TKontrolerZefo_v7, Offers7<TKontrolerMarkiZefo_v7>>,
         43 + 1 + 1 + 257 + 257 + 1 + 7 + 4 + 1 + 1 + 24 + 1 + 1},
        // 823, the pressure-correction map (126 in three parts) and its
        // points (10), 194, 825, 1400, 1402, 1405, 2120, the open-loop map
        // (96), 2200, 2201, 2202 and 2205.
        {8, Make<TZefo_v8, TKontrolerZefo_v8, Offers8<TKontrolerMarkiZefo_v8>>,
         1 + 126 + 10 + 1 + 1 + 1 + 1 + 1 + 1 + 96 + 1 + 1 + 1 + 1},
        {9, Make<TZefo_v9, TKontrolerZefo_v9, Offers8<TKontrolerMarkiZefo_v9>>, 0},
        {10, Make<TZefo_v10, TKontrolerZefo_v10, Offers8<TKontrolerMarkiZefo_v10>>, 0},
        // 2206, 2208, two reserved slots with their flags, the sequence (3),
        // 26 emulation settings and the emulation map (156).
        {11, Make<TZefo_v11, TKontrolerZefo_v11, Offers8<TKontrolerMarkiZefo_v11>>,
         1 + 1 + 2 * 2 + 3 + 26 + 156},
    };
    return generations;
}

// Everything a file of the generation carries, in file order.
std::vector<TCarried> CarriedBy(int generation)
{
    std::vector<TCarried> items = Generation2Items();
    const auto append = [&items](const std::vector<TCarried>& more) {
        items.insert(items.end(), more.begin(), more.end());
    };
    if (generation >= 4)
        append(Generation4Items());
    if (generation >= 5)
        append(Generation5Items());
    if (generation >= 6)
        append(Generation6Items());
    if (generation >= 7)
        append(Generation7Items());
    if (generation >= 8)
        append(Generation8Items());
    if (generation >= 11)
        append(Generation11Items());
    return items;
}

// The parameter; generation 11 keeps the half-sequence enleanment under a
// number of its own.
TVirtualZefoHardParameter& HardOf(const TZefo_v2& zefo, unsigned number)
{
    if (number == kHalfSequenceEnleanment && !zefo.FindParameter<TVirtualZefoHardParameter>(number))
        number = kHalfSequenceEnleanmentOfGeneration11;
    return gentest::ParameterOf<TVirtualZefoHardParameter>(zefo, number);
}

// One raw bit or byte of what a file carries.
struct TRawPlace {
    unsigned number;
    bool bit;
    unsigned index;
};

std::vector<TRawPlace> PlacesOf(const TZefo_v2& zefo, const TCarried& item)
{
    std::vector<TRawPlace> places;
    if (item.kind == K::Record) {
        const TVirtualZefoHardParameter& parameter = HardOf(zefo, item.number);
        for (int i = 0; i < parameter.GetRawBitCount(); ++i)
            places.push_back({item.number, true, static_cast<unsigned>(i)});
        for (int i = 0; i < parameter.GetRawByteCount(); ++i)
            places.push_back({item.number, false, static_cast<unsigned>(i)});
        return places;
    }
    for (unsigned i = item.first; i < item.first + item.count; ++i)
        places.push_back({item.number, item.kind == K::Bits, i});
    return places;
}

std::uint8_t RawAt(const TZefo_v2& zefo, const TRawPlace& place)
{
    const TVirtualZefoHardParameter& parameter = HardOf(zefo, place.number);
    return place.bit ? parameter.GetRawBit(place.index) : parameter.GetRawByte(place.index);
}

std::string Describe(const TRawPlace& place)
{
    return std::to_string(place.number) + (place.bit ? " bit " : " byte ") + std::to_string(place.index);
}

// A raw byte for the place that differs from what a freshly loaded reader
// holds and from its neighbours: for an enumeration a code that every one of
// `readers` lists, so that no decoding or repair replaces it.
std::uint8_t DistinctByte(const std::vector<const TZefo_v2*>& readers, const TRawPlace& place, std::uint8_t unlike)
{
    const auto listed = [&readers, &place](std::uint8_t code) {
        return std::all_of(readers.begin(), readers.end(), [&place, code](const TZefo_v2* reader) {
            const auto* codes = reader->FindParameter<TVZPar_template1ByteCustomParam>(place.number);
            if (!codes)
                return false;
            std::vector<std::uint8_t> table;
            std::vector<double> values;
            codes->GetValueTable(table, values);
            return std::find(table.begin(), table.end(), code) != table.end();
        });
    };
    if (readers.front()->FindParameter<TVZPar_template1ByteCustomParam>(place.number)) {
        for (unsigned i = 0; i < 256; ++i) {
            const auto code = static_cast<std::uint8_t>(place.number + i);
            if (code != unlike && listed(code))
                return code;
        }
        return unlike;
    }
    auto byte = static_cast<std::uint8_t>(1 + (place.number * 37 + place.index * 11) % 250);
    return byte == unlike ? static_cast<std::uint8_t>(byte + 1) : byte;
}

// The controller reports both reserved slots, so that a file restores them.
void ReportReservedSlots(TZefo_v2& zefo)
{
    for (const unsigned number : {2209u, 2210u}) {
        if (auto* slot = zefo.FindParameter<TVZPar_reserverd1ByteForParam>(number))
            slot->SetActive(true);
    }
}

// Gives every place a file of the generation carries a value unlike the one
// `fresh` (a definition of the reader's generation with its defaults set, as
// a load sets them) holds; enumerations take codes that `fresh` and `others`
// list too.
void GiveDistinctValues(TZefo_v2& writer, const TZefo_v2& fresh, int generation,
                        std::vector<const TZefo_v2*> others = {})
{
    others.insert(others.begin(), {&writer, &fresh});
    for (const TCarried& item : CarriedBy(generation)) {
        for (const TRawPlace& place : PlacesOf(writer, item)) {
            TVirtualZefoHardParameter& parameter = HardOf(writer, place.number);
            const std::uint8_t unlike = RawAt(fresh, place);
            if (place.bit)
                parameter.SetRawBitValue(place.index, unlike ? 0 : 1);
            else
                parameter.SetRawByte(place.index, DistinctByte(others, place, unlike));
        }
    }
    // The injection sequence is taken only when it injects every cylinder
    // of the engine (four in a definition without a controller): the four
    // cylinders' positions in reverse order, and the four past them too.
    if (auto* sequence = writer.FindParameter<TVZPar_SekwencjaWtrysku>(2240)) {
        constexpr std::uint32_t kReversedInHalves[] = {3, 2, 1, 0, 7, 6, 5, 4};
        std::uint32_t word = 0;
        for (unsigned i = 0; i < TVZPar_SekwencjaWtrysku::kPositions; ++i)
            word |= kReversedInHalves[i] << (3 * i);
        for (unsigned i = 0; i < 3; ++i)
            sequence->SetRawByte(i, static_cast<std::uint8_t>(word >> (8 * i)));
    }
    ReportReservedSlots(writer);
    writer.Refresh();
}

std::unique_ptr<TZefo_v2> WithDefaults(const TGeneration& generation)
{
    std::unique_ptr<TZefo_v2> zefo = generation.make();
    zefo->GetKontrolerZefo()->SetDefaults();
    zefo->Refresh();
    return zefo;
}

QByteArray SavedFile(TZefo_v2& zefo)
{
    TSerializacjaDanych stream;
    zefo.GetKontrolerZefo()->SaveSettings(stream);
    return stream.GetBytes();
}

std::int32_t LoadAnyModel(TZefo_v2& zefo, const QByteArray& file)
{
    TSerializacjaDanych stream;
    stream.SetBytes(file);
    std::int32_t formatVersion = -1;
    TInfoOFirmware fileFirmware;
    // The model check is not what these files are about.
    zefo.GetKontrolerZefo()->AllowSettingsConversion();
    return zefo.GetKontrolerZefo()->LoadSettings(stream, formatVersion, fileFirmware);
}

// Every parameter's raw data: equal snapshots mean nothing changed.
QByteArray ParameterSnapshot(TZefo_v2& zefo)
{
    TSerializacjaDanych stream;
    zefo.SaveParameters(stream);
    return stream.GetBytes();
}

// Expects every place `generation`'s files carry to hold in `zefo` what it
// holds in `source`, where both generations give the parameter the same size;
// `convertedOnReading` a reader sets itself.
void ExpectCarriedEqual(const TZefo_v2& source, const TZefo_v2& zefo, int generation, const std::string& what,
                        const std::vector<unsigned>& convertedOnReading = {})
{
    for (const TCarried& item : CarriedBy(generation)) {
        if (std::find(convertedOnReading.begin(), convertedOnReading.end(), item.number) != convertedOnReading.end())
            continue;
        const TVirtualZefoHardParameter& a = HardOf(source, item.number);
        const TVirtualZefoHardParameter& b = HardOf(zefo, item.number);
        const bool sameSize = a.GetRawBitCount() == b.GetRawBitCount() && a.GetRawByteCount() == b.GetRawByteCount();
        if (item.kind == K::Record && !sameSize)
            continue;
        for (const TRawPlace& place : PlacesOf(source, item))
            EXPECT_EQ(RawAt(zefo, place), RawAt(source, place)) << what << ": " << Describe(place);
    }
}

// Expects the places `generation`'s files carry beyond `older`'s files to
// hold in `zefo` what they hold in `fresh`, but for what follows from the
// values read (`derived`).
void ExpectOwnUnread(const TZefo_v2& fresh, const TZefo_v2& zefo, int older, int generation,
                     const std::vector<unsigned>& derived)
{
    std::vector<std::pair<unsigned, std::pair<bool, unsigned>>> olderPlaces;
    for (const TCarried& item : CarriedBy(older)) {
        for (const TRawPlace& place : PlacesOf(zefo, item))
            olderPlaces.push_back({place.number, {place.bit, place.index}});
    }
    for (const TCarried& item : CarriedBy(generation)) {
        for (const TRawPlace& place : PlacesOf(zefo, item)) {
            const bool inOlder = std::find(olderPlaces.begin(), olderPlaces.end(),
                                           std::pair{place.number, std::pair{place.bit, place.index}})
                                 != olderPlaces.end();
            const bool follows = std::find(derived.begin(), derived.end(), place.number) != derived.end();
            if (!inOlder && !follows) {
                EXPECT_EQ(RawAt(zefo, place), RawAt(fresh, place)) << "not in the older file: " << Describe(place);
            }
        }
    }
}

} // namespace

TEST(SettingsFileGenerations, EachGenerationAddsExactlyItsOwnBlocksToTheFileOfTheGenerationBefore)
{
    qsizetype before = kGeneration2Lead;
    for (const TGeneration& generation : SettingsFileGenerations()) {
        SCOPED_TRACE("generation " + std::to_string(generation.number));
        const std::unique_ptr<TZefo_v2> zefo = generation.make();
        const qsizetype size = SavedFile(*zefo).size();
        EXPECT_EQ(size - before, generation.addedBytes);
        before = size;
    }
}

TEST(SettingsFileGenerations, EverySettingAFileCarriesComesBackIntoAFreshDefinitionOfTheSameGeneration)
{
    for (const TGeneration& generation : SettingsFileGenerations()) {
        SCOPED_TRACE("generation " + std::to_string(generation.number));
        const std::unique_ptr<TZefo_v2> writer = generation.make();
        GiveDistinctValues(*writer, *WithDefaults(generation), generation.number);
        const QByteArray file = SavedFile(*writer);

        const std::unique_ptr<TZefo_v2> reader = generation.make();
        ReportReservedSlots(*reader);
        ASSERT_EQ(LoadAnyModel(*reader, file), 0);
        ExpectCarriedEqual(*writer, *reader, generation.number, "loaded");
        EXPECT_EQ(SavedFile(*reader), file) << "saved again";
    }
}

TEST(SettingsFileGenerations, AFileOfAnotherGenerationIsReadInLineBothWays)
{
    for (const TGeneration& older : SettingsFileGenerations()) {
        for (const TGeneration& newer : SettingsFileGenerations()) {
            if (newer.number <= older.number)
                continue;
            SCOPED_TRACE("generation " + std::to_string(older.number) + " and " + std::to_string(newer.number));
            const std::unique_ptr<TZefo_v2> freshNewer = WithDefaults(newer);
            const std::unique_ptr<TZefo_v2> writer = older.make();
            GiveDistinctValues(*writer, *WithDefaults(older), older.number, {freshNewer.get()});
            // Files of generations before 8 knew no probe kind 4; a reader of
            // generation 8 or later sets it.
            std::vector<unsigned> converted;
            if (older.number < 8 && newer.number >= 8)
                converted.push_back(kLambdaProbeKind);

            // Into the newer controller: the older generation's settings, and
            // nothing of the newer generation's own.
            const std::unique_ptr<TZefo_v2> later = newer.make();
            ReportReservedSlots(*later);
            ASSERT_EQ(LoadAnyModel(*later, SavedFile(*writer)), 0);
            ExpectCarriedEqual(*writer, *later, older.number, "older file in the newer controller", converted);
            // The accepted correction ranges follow the adaptation threshold
            // a generation-5 file brings; the OBD adaptation speed of
            // generation 7 on is raised to the lowest speed on gas every
            // file brings.
            std::vector<unsigned> derived =
                older.number == 5 ? std::vector<unsigned>{914, 915, 916, 917} : std::vector<unsigned>{};
            if (newer.number >= 7)
                derived.push_back(kObdAdaptationRpm);
            ExpectOwnUnread(*freshNewer, *later, older.number, newer.number, derived);

            // And back: the newer file in an older controller.
            const std::unique_ptr<TZefo_v2> back = older.make();
            ASSERT_EQ(LoadAnyModel(*back, SavedFile(*later)), 0);
            ExpectCarriedEqual(*writer, *back, older.number, "newer file in the older controller", converted);
        }
    }
}

TEST(SettingsFileGenerations, AFileCutAnywhereIsRefusedWholeAndChangesNothing)
{
    for (const TGeneration& generation : SettingsFileGenerations()) {
        SCOPED_TRACE("generation " + std::to_string(generation.number));
        const std::unique_ptr<TZefo_v2> writer = generation.make();
        GiveDistinctValues(*writer, *WithDefaults(generation), generation.number);
        const QByteArray file = SavedFile(*writer);

        const std::unique_ptr<TZefo_v2> reader = generation.make();
        const QByteArray before = ParameterSnapshot(*reader);
        // A generation-7 file may lack its last byte (see below).
        const qsizetype whole = generation.number == 7 ? file.size() - 1 : file.size();
        for (qsizetype size = 0; size < whole; ++size)
            ASSERT_EQ(LoadAnyModel(*reader, file.left(size)), 1) << "cut to " << size << " of " << file.size();
        EXPECT_EQ(ParameterSnapshot(*reader), before);
    }
}

// The generation-7 block ends with 815, which a file may lack: a file of
// generation 7 that ends right after 813 loads whole, into a controller of
// generation 7 and of every later one, and 815 keeps the value it had; one
// byte less and it is refused whole.
TEST(SettingsFileGenerations, AGeneration7FileMayLackOnlyItsLast815)
{
    constexpr unsigned kAdaptationLedOff = 815;
    const TGeneration& seventh = SettingsFileGenerations().at(5);
    ASSERT_EQ(seventh.number, 7);
    for (const TGeneration& generation : SettingsFileGenerations()) {
        if (generation.number < 7)
            continue;
        SCOPED_TRACE("generation " + std::to_string(generation.number));
        const std::unique_ptr<TZefo_v2> fresh = WithDefaults(generation);
        const std::unique_ptr<TZefo_v2> writer = seventh.make();
        GiveDistinctValues(*writer, *WithDefaults(seventh), 7, {fresh.get()});
        const QByteArray file = SavedFile(*writer);
        const std::uint8_t inFile = HardOf(*writer, kAdaptationLedOff).GetRawBit(0);
        ASSERT_EQ(static_cast<std::uint8_t>(file.back()), inFile) << "815 is the file's last byte";

        const std::unique_ptr<TZefo_v2> reader = generation.make();
        ReportReservedSlots(*reader);
        HardOf(*reader, kAdaptationLedOff).SetRawBitValue(0, inFile ? 0 : 1);
        reader->Refresh();
        ASSERT_EQ(LoadAnyModel(*reader, file.left(file.size() - 1)), 0);
        EXPECT_EQ(HardOf(*reader, kAdaptationLedOff).GetRawBit(0), inFile ? 0 : 1) << "815 kept";
        std::vector<unsigned> notFromTheFile{kAdaptationLedOff};
        if (generation.number >= 8)
            notFromTheFile.push_back(kLambdaProbeKind);
        ExpectCarriedEqual(*writer, *reader, 7, "without 815", notFromTheFile);

        const std::unique_ptr<TZefo_v2> untouched = generation.make();
        const QByteArray before = ParameterSnapshot(*untouched);
        EXPECT_EQ(LoadAnyModel(*untouched, file.left(file.size() - 2)), 1) << "without 813 and 815";
        EXPECT_EQ(ParameterSnapshot(*untouched), before);
    }
}

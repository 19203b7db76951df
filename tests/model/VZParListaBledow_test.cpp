/*
 * Checks how an error-list parameter turns 40 raw bytes into records, each a code plus channel
 * flags, and how each record yields a translated text, a help text and channel labels. A walk
 * reads codes until an 0xFF end marker. After a flagged code comes a flag byte whose clear bits
 * mark channels. The record format, the code range and the code-6 setting decide which bytes are
 * read, skipped or admitted. The ErrorList fixture registers the list as parameter 80 and a
 * sensor-kind parameter as 164 on a test controller, so stored bytes become records only after a
 * cycle.
 */
#include "BrandTestSupport.h"
#include "VZParCodeTable.h"
#include "VZParListaBledow.h"
#include "VirtZefoLangTranslator.h"
#include "Zefo_v2TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Flags = std::vector<bool>;

// Records compare by code and flags. An unflagged record has an empty flag vector and a flagged
// one has eight entries, so {3, {}} never equals a record with eight false flags.
struct Record {
    unsigned code;
    Flags flags;
    bool operator==(const Record&) const = default;
};

// Lets gtest print a Record in failure messages as the code then a 0/1 string, e.g. {0,10010000}
// for channels 0 and 3.
void PrintTo(const Record& r, std::ostream* os)
{
    *os << "{" << r.code << ",";
    for (const bool f : r.flags)
        *os << (f ? '1' : '0');
    *os << "}";
}

// Element k of the result is set for each k listed.
Flags Channels(std::initializer_list<int> set)
{
    // Always eight entries, the length of a flagged record's flags; Channels({1, 3}) gives
    // 01010000.
    Flags flags(8);
    for (const int k : set)
        flags[static_cast<std::size_t>(k)] = true;
    return flags;
}

std::vector<Record> RecordsOf(const TVZPar_templateListaBledow& list)
{
    std::vector<Record> records;
    // Collects code and flags for every index below GetErrorCount, so a whole expected list can be
    // compared at once.
    for (int i = 0; i < list.GetErrorCount(); ++i)
        records.push_back({list.GetErrorCode(i), list.GetErrorFlags(i)});
    return records;
}

Bytes Padded(Bytes bytes)
{
    // Fills the rest with 0xFF, the end marker, so a short case stops right after its last byte;
    // {0x03, 0x04} becomes those two bytes followed by 38 bytes of 0xFF.
    bytes.resize(40, 0xFF);
    return bytes;
}

Bytes Fixture()
{
    QFile file(QStringLiteral(ZEFO_TEST_DATA_DIR "/error_list_40.bin"));
    // A missing file gives an empty vector, which the size assertion in the fixture test rejects
    // before any decoding.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

enum class Settings { Defaults, Format2, Range0To18, Generation11, Code6Flags };

// Generation11 combines the code range 0..18, record format 2 and code-6 flags; every other
// setting changes one rule against the defaults.
void Apply(TVZPar_templateListaBledow& list, Settings settings)
{
    switch (settings) {
    case Settings::Defaults:
        break;
    case Settings::Format2:
        list.SetRecordFormat(2);
        break;
    case Settings::Range0To18:
        list.SetCodeRange(0, 18);
        break;
    case Settings::Generation11:
        list.SetCodeRange(0, 18);
        list.SetRecordFormat(2);
        list.SetIgnoreError6();
        break;
    case Settings::Code6Flags:
        list.SetIgnoreError6();
        break;
    }
}

// The list as the generation-2 definition holds it: registered as parameter
// 80 beside the manifold sensor kind 164, bytes stored one by one.
class ErrorList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Value 1 of the sensor kind is named MAP-3, the name put into the %s places of the
        // pressure help text.
        sensorKind.AddValue(1, 1.0);
        sensorKind.AddValueName(1.0, "MAP-3");
        // Registration gives the list an owner; without one, as in ErrorListWithoutOwner, help is
        // empty.
        zefo.Register(list, 80);
        zefo.Register(sensorKind, 164);
        zefo.Attach();
        // Counts ChangeEvent firings so tests can tell a decode from a cycle that found nothing
        // new.
        list.ChangeEvent.Add(TVirtualZefoClosure(this, 1, [this] { ++changes; }));
        brand->AddLanguage("en.lng", {{"Par80_V0", "Injector error"},
                                      {"Par80_V3", "Voltage error"},
                                      {"Par80_V6", "Petrol injector error"},
                                      {"Par80_V12", "Pressure sensor error"},
                                      {"Par80_V13", "Manifold pressure error"},
                                      {"HelpForError_0_17", "Check the injector wiring."},
                                      {"HelpForError_6", "Check the petrol injector wiring."},
                                      {"HelpForError_13_14_16", "Sensor %s out of range; replace the %s."}});
        brand->SetLanguageFile("en.lng");
    }
    void Store(const Bytes& bytes)
    {
        // Writing bytes decodes nothing by itself; the Cycle afterwards turns the bytes into
        // records and fires ChangeEvent.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            list.SetRawByte(static_cast<unsigned>(i), bytes[i]);
        zefo.Cycle();
    }
    void SetSensorKindCode(std::uint8_t code)
    {
        sensorKind.SetRawByte(0, code);
        zefo.Cycle();
    }

    ScopedTestBrand brand;
    TVirtZefoLangTranslator translator{"missing.lng"};
    TVZPar_templateListaBledowString list{40, translator};
    TVZPar_template1ByteCustomStringParam sensorKind{nullptr, translator};
    TestZefo_v2 zefo;
    int changes = 0;
};

} // namespace

TEST_F(ErrorList, DecodesRecordsByTheRecordRules)
{
    struct Case {
        const char* name;
        Settings settings;
        Bytes bytes;
        std::vector<Record> records;
    };
    // By default the byte after a flag byte is skipped, and a code above the range is dropped one
    // byte at a time. For example, 0x06, 0xF5, 0x01 gives 6 then 1, because 0xF5 is just an
    // out-of-range code. With Code6Flags, 0xF5 is read as a flag byte whose clear bits 1 and 3
    // flag channels 1 and 3.
    const std::vector<Case> cases = {
        {"all end markers", Settings::Defaults, {}, {}},
        {"third byte of a flagged record skipped", Settings::Defaults, {0x03, 0x00, 0xFE, 0x05}, {{3, {}}, {0, Channels({0})}}},
        {"format 2 has no third byte", Settings::Format2, {0x03, 0x00, 0xFE, 0x05}, {{3, {}}, {0, Channels({0})}, {5, {}}}},
        {"code above the range skipped alone", Settings::Defaults, {0x0D, 0x02}, {{2, {}}}},
        {"wider range admits it", Settings::Range0To18, {0x0D, 0x02}, {{13, {}}, {2, {}}}},
        {"code 6 without flags", Settings::Defaults, {0x06, 0xF5, 0x01}, {{6, {}}, {1, {}}}},
        {"code 6 with flags", Settings::Code6Flags, {0x06, 0xF5, 0x01, 0x02}, {{6, Channels({1, 3})}, {2, {}}}},
        {"end marker stops the walk", Settings::Defaults, {0x01, 0xFF, 0x02}, {{1, {}}}},
        {"flag byte 0x00 flags every channel", Settings::Format2, {0x00, 0x00}, {{0, Channels({0, 1, 2, 3, 4, 5, 6, 7})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh, unregistered list for each case keeps settings from carrying over; it is
        // decoded directly with DecodeRawData rather than by a cycle.
        TVZPar_templateListaBledow fresh(40);
        Apply(fresh, c.settings);
        const Bytes bytes = Padded(c.bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            fresh.SetRawByte(static_cast<unsigned>(i), bytes[i]);
        fresh.DecodeRawData();
        EXPECT_EQ(RecordsOf(fresh), c.records);
    }
}

TEST_F(ErrorList, StoredListOfTheFixtureReadsPerGeneration)
{
    const Bytes fixture = Fixture();
    ASSERT_EQ(fixture.size(), 40u);

    Store(fixture);
    const std::vector<Record> generation2 = {
        {0, Channels({0, 3})}, {3, {}}, {12, {}}, {6, {}}, {0, Channels({0, 1, 2, 3})}};
    EXPECT_EQ(RecordsOf(list), generation2);

    // New settings alone keep the old records. ForceUpdate and a cycle decode the same 40 bytes
    // again under the new rules, which yields other codes and flags.
    Apply(list, Settings::Generation11);
    list.ForceUpdate();
    zefo.Cycle();
    const std::vector<Record> generation11 = {{0, Channels({0, 3})},
                                              {0, Channels({2, 3, 4, 5, 6, 7})},
                                              {13, {}},
                                              {12, {}},
                                              {6, Channels({0, 1, 2, 3, 4, 5, 6, 7})}};
    EXPECT_EQ(RecordsOf(list), generation11);
}

TEST_F(ErrorList, RecordsCarryTheirTextsHelpAndLabels)
{
    // The sensor kind is set before the bytes arrive, so the first decode already puts in MAP-3.
    SetSensorKindCode(1);
    Apply(list, Settings::Generation11);
    Store(Fixture());

    struct Texts {
        QString text, help, details;
    };
    // Labels number channels from one, with a prefix for each code: channels 0 and 3 of code 0
    // give GI-001 GI-004. Codes with a single label end in a space.
    const std::vector<Texts> expected = {
        {"Injector error", "Check the injector wiring.", "GI-001 GI-004"},
        {"Injector error", "Check the injector wiring.", "GI-003 GI-004"},
        {"Manifold pressure error", "Sensor MAP-3 out of range; replace the MAP-3.", "PS-001 "},
        {"Pressure sensor error", "Sensor MAP-3 out of range; replace the MAP-3.", "PS-002 "},
        {"Petrol injector error", "Check the petrol injector wiring.", "PI-001 PI-002 PI-003 PI-004"},
    };
    ASSERT_EQ(list.GetErrorCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.GetErrorCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.GetErrorTextKey(i), expected[i].text);
        EXPECT_EQ(list.GetErrorHelpKey(i), expected[i].help);
        EXPECT_EQ(list.GetErrorDetails(i), expected[i].details);
    }

    // The help follows the sensor kind set now, and the language.
    sensorKind.AddValueName(2.0, "TMAP");
    sensorKind.AddValue(2, 2.0);
    SetSensorKindCode(2);
    EXPECT_EQ(list.GetErrorHelpKey(2), "Sensor TMAP out of range; replace the TMAP.");
    brand->AddLanguage("pl.lng", {{"Par80_V13", "Blad MAP"}});
    brand->SetLanguageFile("pl.lng");
    EXPECT_EQ(list.GetErrorTextKey(2), "Blad MAP");
}

TEST_F(ErrorList, EveryCodeHasItsHelpKeyAndLabel)
{
    // An empty language makes every lookup miss, so a text comes back as its key followed by miss.
    // Codes above 18 give Unknown error instead, and empty help or details mean the code has none.
    brand->AddLanguage("keys", {});
    brand->SetLanguageFile("keys"); // every text shows its key
    const QString miss = " -Err in transl.";
    struct Case {
        std::uint8_t code;
        QString help;
        QString details;
    };
    const std::vector<Case> cases = {
        {1, "", ""},
        {5, "", ""},
        {7, "", ""},
        {11, "", ""},
        {14, "HelpForError_15" + miss, "CS-001 "},
        {15, "HelpForError_13_14_16" + miss, "PS-003 "},
        {16, "HelpForError_0_17" + miss, "GI-005 "},
        {17, "HelpForError_18_19" + miss, "RS-001 "},
        {18, "HelpForError_18_19" + miss, "OS-001 "},
        {19, "", ""},
        {200, "", ""},
    };
    // The range is widened to 0..250 so that code 200 is kept as a record rather than skipped.
    list.SetCodeRange(0, 250);
    Bytes bytes;
    for (const Case& c : cases)
        bytes.push_back(c.code);
    Store(Padded(bytes));
    ASSERT_EQ(list.GetErrorCount(), static_cast<int>(cases.size()));
    for (int i = 0; i < list.GetErrorCount(); ++i) {
        const Case& c = cases[static_cast<std::size_t>(i)];
        SCOPED_TRACE(c.code);
        EXPECT_EQ(list.GetErrorTextKey(i),
                  c.code > 18 ? QString("Unknown error") : QString("Par80_V%1").arg(c.code) + miss);
        EXPECT_EQ(list.GetErrorHelpKey(i), c.help);
        EXPECT_EQ(list.GetErrorDetails(i), c.details);
    }
}

TEST_F(ErrorList, FlaggedRecordInTheLastByteHasNoFlagsAndNoLabels)
{
    // Forty codes fill the list. The flagged code 0 in the last byte has no byte left for flags,
    // so its record has no flags and no labels.
    Bytes bytes(40, 0x01);
    bytes[39] = 0x00;
    Store(bytes);
    ASSERT_EQ(list.GetErrorCount(), 40);
    EXPECT_EQ(list.GetErrorCode(39), 0u);
    EXPECT_TRUE(list.GetErrorFlags(39).empty());
    EXPECT_EQ(list.GetErrorDetails(39), "");
}

TEST_F(ErrorList, EveryDecodeIsReportedEvenWithoutRecords)
{
    // Only end markers are stored: there are no records, yet the decode still fires ChangeEvent,
    // and a forced update fires it again.
    Store(Bytes(40, 0xFF));
    EXPECT_EQ(list.GetErrorCount(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(list.IsChanged());
    list.ForceUpdate();
    zefo.Cycle();
    EXPECT_EQ(changes, 2);
}

TEST_F(ErrorList, RecordIndexOutsideTheListRaises)
{
    Store(Padded({0x03, 0x04}));
    // Index 2 is one past the two records and -1 is below them; every accessor, flags included,
    // throws out_of_range for both.
    for (const int index : {2, -1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(list.GetErrorCode(index), std::out_of_range);
        EXPECT_THROW(list.GetErrorTextKey(index), std::out_of_range);
        EXPECT_THROW(list.GetErrorHelpKey(index), std::out_of_range);
        EXPECT_THROW(list.GetErrorDetails(index), std::out_of_range);
        EXPECT_THROW(list.GetErrorFlags(index), std::out_of_range);
    }
    try {
        list.GetErrorCode(2);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "vector");
    }
}

TEST(ErrorListWithoutOwner, HelpIsEmptyForEveryIndex)
{
    ScopedTestBrand brand;
    // This list is never registered. Help is empty even for index 5, past the single record,
    // without throwing, while details still work. Byte 2 is the skipped third byte of the flagged
    // record, and byte 3 ends the walk.
    TVZPar_templateListaBledow list(40);
    list.SetRawByte(0, 0x00);
    list.SetRawByte(1, 0xFE);
    list.SetRawByte(3, 0xFF);
    list.DecodeRawData();
    ASSERT_EQ(list.GetErrorCount(), 1);
    EXPECT_EQ(list.GetErrorHelpKey(0), "");
    EXPECT_EQ(list.GetErrorHelpKey(5), "");
    EXPECT_EQ(list.GetErrorDetails(0), "GI-001");
}

TEST_F(ErrorList, ValuesGiveTheCountAndTheCodes)
{
    // GetValue is the first code, GetValueAt(1) the second code, GetValueAt(2) is 0 past the
    // records, and GetValueAt(100) is the record count.
    EXPECT_EQ(list.GetValue(), 0.0);
    EXPECT_EQ(list.GetValueAt(100), 0.0);
    Store(Padded({0x03, 0x0C}));
    EXPECT_EQ(list.GetValueAt(100), 2.0);
    EXPECT_EQ(list.GetValue(), 3.0);
    EXPECT_EQ(list.GetValueAt(1), 12.0);
    EXPECT_EQ(list.GetValueAt(2), 0.0);
}

TEST_F(ErrorList, ClearingEmptiesTheStoredListAndLeavesOneReadableRecord)
{
    // Three records result: 3, code 0 flagged on channel 0, and 2, with 0x05 skipped as the third
    // byte.
    Store(Padded({0x03, 0x00, 0xFE, 0x05, 0x02}));
    list.SetValueAt(0, 1.0);
    list.SetValueAt(1, 0.0);
    EXPECT_EQ(list.GetErrorCount(), 3);
    EXPECT_EQ(list.GetRawByte(0), 0x03);

    // SetValue(0.0) clears: every raw byte becomes 0xFF, and one code-0 record without labels
    // remains.
    list.SetValue(0.0);
    EXPECT_EQ(list.GetErrorCount(), 1);
    EXPECT_EQ(list.GetErrorCode(0), 0u);
    EXPECT_EQ(list.GetErrorDetails(0), "");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(list.GetRawByte(static_cast<unsigned>(i)), 0xFF);
    // Nothing new arrived: the record stays until the controller's list is stored again.
    changes = 0;
    // A cycle with no new bytes keeps that record; only a stored list plus a forced update removes
    // it.
    zefo.Cycle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.GetErrorCount(), 1);
    Store(Bytes(40, 0xFF));
    list.ForceUpdate();
    zefo.Cycle();
    EXPECT_EQ(list.GetErrorCount(), 0);
}

TEST_F(ErrorList, ClearingAnEmptyListKeepsEveryRecordReadable)
{
    // Clearing a list that already had no records still leaves one code-0 record, whose flags,
    // details and text can all be read.
    Store(Bytes(40, 0xFF));
    list.SetValue(0.0);
    ASSERT_EQ(list.GetErrorCount(), 1);
    EXPECT_NO_THROW(list.GetErrorFlags(0));
    EXPECT_EQ(list.GetErrorDetails(0), "");
    EXPECT_EQ(list.GetErrorTextKey(0), "Injector error");
}

TEST_F(ErrorList, ReachableAsScalarAsNamedAndAsTheList)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    TAVirtualZefoParamWithString* named = nullptr;
    // Lookup by number 80 finds the same list both as a scalar parameter and as a parameter with
    // string.
    ASSERT_TRUE(zefo.GetScalarParam(80, scalar));
    ASSERT_TRUE(zefo.GetParamWithString(80, named));
    EXPECT_EQ(dynamic_cast<TVZPar_templateListaBledow*>(scalar), &list);
    EXPECT_EQ(dynamic_cast<TVZPar_templateListaBledow*>(named), &list);
}

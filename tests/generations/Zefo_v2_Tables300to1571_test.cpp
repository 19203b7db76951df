/*
 * Checks the Zefo_v2 parameter registry over numbers 300 to 1571 against a hand-built table.
 * ExpectedRows builds that table in ascending number order. The first test looks up each row
 * through Entry and checks its name and exact dynamic type, the request packet of hardware
 * parameters, and, for scalar parameters, the limits, units and the value that one raw byte
 * decodes to. The second test scans every number in the range and the registry's parameter table,
 * and both must give the table's numbers exactly and in the same order. Each test builds its own
 * PortlessGen2, so the tests share no state.
 */
#include "../model/BrandTestSupport.h"

#include "VZCmdSimple.h"
#include "VZParAktywnoscWtrGazowego.h"
#include "VZParBits.h"
#include "VZParBladAktualny.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"
#include "VZParDate.h"
#include "VZParMultiPointOffsetMapa.h"
#include "VZParNwKorekcjaWtryskiwaczaGazowego.h"
#include "VZParRemoteBit.h"
#include "PortlessGen2TestSupport.h"
#include "VZParVector.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using Gen2 = gentest::PortlessGen2;

// Picks the unit pair that ExpectUnits checks; None only requires the Unitless system.
enum class UnitKind { None, Temperature, Pressure };

// What one registered number must be. `rawOne` is the value that raw byte 0
// set to 1 (the other raw bytes 0) decodes to, where the kind has raw bytes
// and a linear conversion.
struct Expected {
    // Registry number; rows must be pushed in ascending order because the second test compares
    // against an ascending scan.
    unsigned number;
    // Must equal the registered name character for character.
    std::string name;
    // Compared with the object's dynamic type, so a subclass of the expected type fails.
    std::type_index kind;
    // Compared with exact equality, and only for scalar parameters, so these must be the same
    // literals the registry uses.
    double minimum = 0;
    double maximum = 0;
    // Leading bytes of the packet a hardware parameter must hold; an empty request means the
    // packet must be null.
    Bytes request = {};
    UnitKind units = UnitKind::None;
    // Left empty, the decode check is skipped.
    std::optional<double> rawOne = std::nullopt;
};

// Gives the type_index that row.kind is compared with.
template <typename T>
std::type_index Kind()
{
    return std::type_index(typeid(T));
}

// For example, Numbered("Par_X", 3) gives "Par_X3".
std::string Numbered(const char* prefix, unsigned n) { return prefix + std::to_string(n); }

// Every push below keeps numbers ascending, which NothingElseIsRegisteredBetween300And1571 relies
// on twice.
std::vector<Expected> ExpectedRows()
{
    std::vector<Expected> rows;
    // --- 300 to 640 ---
    for (unsigned i = 1; i <= 8; ++i)
        rows.push_back({299 + i, Numbered("Par_Wtrysk_KorekcjaWtrGazowego", i),
                        Kind<TVZPar_NwKorekcjaWtryskiwaczaGazowego>(), 0, 0, {0xF0, 0x35}});
    // The maximum 2.55 is 255 times the step 0.01 that raw 1 must decode to.
    rows.push_back({405, "Par_MapaMnoznika", Kind<TVZPar_templateMultiByteParam>(), 0, 2.55, {0xF0, 0x0B},
                    UnitKind::None, 0.01});
    // Numbers 450..459.
    for (unsigned i = 1; i <= 10; ++i)
        rows.push_back({449 + i, Numbered("Par_MapaMnoznikaPunkt", i), Kind<TVZPar_template1ByteParam>(), 0, 25.5,
                        {0xF0, 0x20}, UnitKind::None, 0.1});
    const char* const workTimes[] = {"Par_Sterownik_CzasPracyBenzyna", "Par_Sterownik_CzasPracyGaz",
                                     "Par_Sterownik_CzasPracyBenzynaDoOstPol", "Par_Sterownik_CzasPracyGazDoOstPol",
                                     "Par_Sterownik_CzasPrzegladu"};
    // Numbers 600..604 take the names in array order, each with " - format HHMMSS" appended;
    // default limits, units and packet apply.
    for (unsigned i = 0; i < 5; ++i)
        rows.push_back({600 + i, std::string(workTimes[i]) + " - format HHMMSS", Kind<TVZParConv_SekNaHHMMSS>()});
    // Numbers 616 to 619 are absent, so they must not be registered either.
    const std::pair<unsigned, const char*> areas[] = {
        {610, "Par_Sterownik_DataPierwszegoTestu"},          {611, "Par_Sterownik_DataOstatniegoTestu"},
        {612, "Par_Sterownik_DataPierwszegoPolZPC"},         {613, "Par_Sterownik_DataOstatniegoPolZPC"},
        {614, "Par_Sterownik_DataPierwszejModUst"},          {615, "Par_Sterownik_NieznanaModUst"},
        {620, "Par_Sterownik_ListModUstawien_Modyfikacja1"}, {621, "Par_Sterownik_ListModUstawien_Modyfikacja2"},
        {622, "Par_Sterownik_ListModUstawien_Modyfikacja3"}, {623, "Par_Sterownik_ListModUstawien_Modyfikacja4"},
        {624, "Par_Sterownik_ListModUstawien_Modyfikacja5"},
    };
    // Only 613 uses the write-locked area type; all eleven share the {0xF0, 0x3B} request.
    for (const auto& [number, name] : areas)
        rows.push_back({number, name,
                        number == 613 ? Kind<TVZPar_ObszarCzasDataZBlokadaZapisu>() : Kind<TVZPar_ObszarCzas>(), 0, 0,
                        {0xF0, 0x3B}});
    rows.push_back({630, "Par_Sterownik_CzasPrzegladu_Wlaczony", Kind<TVZPar_template1BitParam>(), 0, 0, {0xF0, 0x3B}});
    // No request, so if this parameter is a hardware one its packet must be null.
    rows.push_back({631, "Par_Sterownik_BylBladObszaruInfo", Kind<TVZPar_template1BitParam>()});
    // Raw 1 decodes to 1.0, so 255 is the full byte range.
    rows.push_back({640, "Par_Sterownik_KodMarki", Kind<TVZPar_template1ByteParam>(), 0, 255, {0xF0, 0x3B},
                    UnitKind::None, 1.0});

    // --- 1001 to 1111 ---
    for (unsigned i = 1; i <= 8; ++i)
        rows.push_back({1000 + i, Numbered("Par_Wtrysk_CzasWtrBenz", i), Kind<TVZPar_template2ByteParam>(), 0, 99, {},
                        UnitKind::None, 0.1});
    rows.push_back({1010, "Par_Wtrysk_CzasWtrBenzOgolny", Kind<TVZPar_template2ByteParam>(), 0, 99, {},
                    UnitKind::None, 0.1});
    for (unsigned i = 1; i <= 8; ++i)
        rows.push_back({1020 + i, Numbered("Par_Wtrysk_CzasWtrGazu", i), Kind<TVZPar_template2ByteParam>(), 0, 99, {},
                        UnitKind::None, 0.1});
    // The BCD kind still decodes raw byte 0 set to 1 as 1.
    rows.push_back({1030, "Par_Silnik_Obroty", Kind<TVZPar_template2ByteBCDParam>(), 0, 25500, {}, UnitKind::None, 1});
    rows.push_back({1040, "Par_Sonda_Lambda1Napiecie", Kind<TVZPar_template1ByteParam>(), 0, 10, {}, UnitKind::None,
                    0.0196});
    rows.push_back({1041, "Par_Sonda_Lambda2Napiecie", Kind<TVZPar_template1ByteParam>(), 0, 10, {}, UnitKind::None,
                    0.0196});
    // Pressure rows must report bar as the metric unit and psi as the imperial unit.
    rows.push_back({1050, "Par_CzujnikCisnienia_CisnienieGazu", Kind<TVZPar_template2ByteParam>(), 0, 99.99, {},
                    UnitKind::Pressure, 0.01});
    rows.push_back({1051, "Par_CzujnikCisnienia_CisnienieWKolektorze", Kind<TVZPar_template2ByteParam>(), 0, 99.99,
                    {}, UnitKind::Pressure, 0.01});
    // Numbers 1061..1068 share the {0xF0, 0x03} request.
    for (unsigned i = 1; i <= 8; ++i)
        rows.push_back({1060 + i, Numbered("Par_Wtrysk_AktywnoscWtrGazowego", i), Kind<TVZPar_AktywnoscWtrGazowego>(),
                        0, 0, {0xF0, 0x03}});
    rows.push_back({1070, "Par_Kalibracja_MnoznikAktualny", Kind<TVZPar_template1ByteParam>(), 0, 25.5, {},
                    UnitKind::None, 0.01});
    rows.push_back({1080, "Par_Sterownik_NapiecieZasilania", Kind<TVZPar_template1ByteParam>(), 0, 16, {},
                    UnitKind::None, 0.065});
    rows.push_back({1090, "Par_CzujnikPoziomuGazu_Napiecie", Kind<TVZPar_template1ByteParam>(), 0, 5.1, {},
                    UnitKind::None, 0.02});
    rows.push_back({1091, "Par_CzujnikPoziomuGazu_SzybkiOdczyt", Kind<TVZPar_template1BitParam>(), 0, 0,
                    {0xF0, 0x31}});
    rows.push_back({1100, "Par_Centralka_PrzedzialLEDPoziomuPaliwa", Kind<TVZPar_template1ByteParam>(), 0, 4, {},
                    UnitKind::None, 1});
    // Signed byte kind: the range is -128..127, and temperature units are Celsius and Fahrenheit.
    rows.push_back({1110, "Par_CzujnikTempReduktora_Wartosc", Kind<TVZPar_template1ByteZnakParam>(), -128, 127, {},
                    UnitKind::Temperature, 1});
    rows.push_back({1111, "Par_CzujnikTempGazu_Wartosc", Kind<TVZPar_template1ByteZnakParam>(), -128, 127, {},
                    UnitKind::Temperature, 1});

    // --- 1200 to 1571 ---
    rows.push_back({1200, "Par_Mapa_MapaBenzyny_Aktualizacja", Kind<TVZPar_templateMultiPointOffsetMapa>()});
    rows.push_back({1201, "Par_Mapa_MapaBenzyny_MoznaAproksymowac", Kind<TVZPar_template1BitParam>()});
    rows.push_back({1202, "Par_Mapa_MapaGazu_Aktualizacja", Kind<TVZPar_templateMultiPointOffsetMapa>()});
    rows.push_back({1203, "Par_Mapa_MapaGazu_MoznaAproksymowac", Kind<TVZPar_template1BitParam>()});
    rows.push_back({1204, "Par_Mapa_MapaBenzyny_CmdKasuj", Kind<TVZCmd_templateSimple>()});
    rows.push_back({1205, "Par_Mapa_MapaGazu_CmdKasuj", Kind<TVZCmd_templateSimple>()});
    // The expected decode is written as 0.78125 - 99.955, which is -99.17375, checked within 1e-9.
    rows.push_back({1210, "Par_MapaKorekcjiOdObrotow", Kind<TVZPar_templateMultiByteWithOffsetParam>(), -100, 100,
                    {0xF0, 0x3E}, UnitKind::None, 0.78125 - 99.955});
    // Raw 1 must decode to exactly -127; 1215 expects the same value and packet but a minimum of
    // -128.
    rows.push_back({1211, "Par_MapaKorekcjiOdTemperatury", Kind<TVZPar_templateMultiByteWithOffsetParam>(), -100, 100,
                    {0xF0, 0x3F}, UnitKind::None, -127});
    rows.push_back({1215, "Par_MapaKorekcjiOdTemperatury_PunktyZaczepienia",
                    Kind<TVZPar_templateMultiByteWithOffsetParam>(), -128, 100, {0xF0, 0x3F}, UnitKind::None, -127});
    // The exact-type check separates this remote-set bit kind from the plain bit kind used for
    // 1301.
    rows.push_back({1300, "Par_Stacyjka_Przekrecona", Kind<TVZPar_template1BitParamWithRemoteSetValue>()});
    rows.push_back({1301, "Par_Silnik_Pracuje", Kind<TVZPar_template1BitParam>()});
    rows.push_back({1310, "Par_ZaworLPG_Otwarty", Kind<TVZPar_template1BitParamWithRemoteSetValue>(), 0, 0,
                    {0xF0, 0x03}});
    rows.push_back({1311, "Par_Bledy_BladSterownika", Kind<TVZPar_template1BitParam>()});
    rows.push_back({1312, "Par_ZaworLPG_PracaAutomatyczna", Kind<TVZPar_template1BitParam>()});
    const std::pair<unsigned, const char*> errors[] = {
        {1500, "Par_Bledy_BladWtryskiwacza"},
        {1501, "Par_Bledy_BladCzasuWtryskuGazu"},
        {1502, "Par_Bledy_BladNapiecia"},
        {1503, "Par_Bledy_BladPrzekroczoneMaxCisnienie"},
        {1504, "Par_Bledy_BladPonizejMinCisnienia"},
        {1505, "Par_Bledy_BladNapiecieStacyjki"},
        {1506, "Par_Bledy_BladBrakSygnaluWtrBenz"},
        {1507, "Par_Bledy_BladBrakSterowaniaSterSamoch"},
        {1508, "Par_Bledy_BladBrakDanych"},
        {1509, "Par_Bledy_BladNapiecieZasilaniaZaNiskieDoGazu"},
        {1510, "Par_Bledy_BladCzasow"},
        {1511, "Par_Bledy_BladBrakPrzegladu"},
    };
    // Numbers 1500..1511 each expect the three-byte {0xF0, 0x10, 0x00} request.
    for (const auto& [number, name] : errors)
        rows.push_back({number, name, Kind<TVZPar_templateBladAktualny>(), 0, 0, {0xF0, 0x10, 0x00}});
    // Numbers 1521..1528; 1520 itself is absent.
    for (unsigned i = 1; i <= 8; ++i)
        rows.push_back({1520 + i, Numbered("Par_Bledy_BladWtryskiwacza", i), Kind<TVZPar_templateBladAktualny>(), 0,
                        0, {0xF0, 0x10, 0x00}});
    rows.push_back({1570, "Par_MnoznikPoczatkowyAutoKalibracjiDla_LPG", Kind<TVZPar_template1ByteParam>(), 0, 25.5, {},
                    UnitKind::None, 0.1});
    rows.push_back({1571, "Par_MnoznikPoczatkowyAutoKalibracjiDla_CNG", Kind<TVZPar_template1ByteParam>(), 0, 25.5, {},
                    UnitKind::None, 0.1});
    return rows;
}

// Returns whatever GetEntry stores in object, which starts as nullptr, so a number GetEntry leaves
// alone yields nullptr. The name is written through the out-parameter; used and state are
// discarded.
TVirtualZefoInternalParam* Entry(const TZefo_v2& zefo, unsigned number, QString& name)
{
    TVirtualZefoInternalParam* object = nullptr;
    bool used = false;
    EParamBucketInfo state = EParamBucketInfo::Free;
    zefo.GetRegistry().GetEntry(number, object, used, name, state);
    return object;
}

// number is streamed only so that failure messages name the row.
void ExpectUnits(const TValueUnits& units, UnitKind kind, unsigned number)
{
    switch (kind) {
    case UnitKind::None:
        // Unitless rows check only the system; the other kinds check only their metric and
        // imperial units.
        EXPECT_EQ(units.GetSystem(), TValueUnits::Unitless) << number;
        break;
    case UnitKind::Temperature:
        EXPECT_EQ(units.GetMetricUnit(), TValueUnits::Celsius) << number;
        EXPECT_EQ(units.GetImperialUnit(), TValueUnits::Fahrenheit) << number;
        break;
    case UnitKind::Pressure:
        EXPECT_EQ(units.GetMetricUnit(), TValueUnits::Bar) << number;
        EXPECT_EQ(units.GetImperialUnit(), TValueUnits::Psi) << number;
        break;
    }
}

// The order of checks matters: type and packet apply to every row, and limits, units and decode
// only to scalar parameters.
TEST(Zefo_v2Tables, EveryNumberFrom300To1571HasItsNameKindLimitsUnitsPacketAndStep)
{
    Gen2 zefo;
    for (const Expected& row : ExpectedRows()) {
        // Tags every failure inside the loop with the row's number.
        SCOPED_TRACE(row.number);
        QString name;
        TVirtualZefoInternalParam* const object = Entry(zefo, row.number, name);
        // ASSERT stops the whole test at the first missing number, because object is dereferenced
        // next.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(name.toStdString(), row.name);
        EXPECT_EQ(std::type_index(typeid(*object)), row.kind);

        auto* const hard = dynamic_cast<TVirtualZefoHardParameter*>(object);
        if (hard) {
            // An empty request expects a null packet; otherwise the expected packet is the one
            // zefo files under those request bytes.
            TVirtualZefoTransmissionPacket* const expected = row.request.empty() ? nullptr : &zefo.Packet(row.request);
            EXPECT_EQ(hard->GetPacket(), expected);
        }
        auto* const scalar = dynamic_cast<TVirtualZefoScalarParam*>(object);
        // Non-scalar kinds have no limits, units or raw bytes to check.
        if (!scalar)
            continue;
        EXPECT_EQ(scalar->GetMinValue(), row.minimum);
        EXPECT_EQ(scalar->GetMaxValue(), row.maximum);
        ExpectUnits(scalar->GetUnits(), row.units, row.number);
        if (row.rawOne) {
            // This changes the parameter inside this test's own zefo; the struct comment relies on
            // the other raw bytes staying 0.
            scalar->SetRawByte(0, 1);
            scalar->DecodeRawData();
            EXPECT_NEAR(scalar->GetValueAt(0), *row.rawOne, 1e-9);
        }
    }
}

TEST(Zefo_v2Tables, NothingElseIsRegisteredBetween300And1571)
{
    Gen2 zefo;
    std::vector<unsigned> expected;
    for (const Expected& row : ExpectedRows())
        expected.push_back(row.number);
    std::vector<unsigned> registered;
    // The scan is inclusive at both ends and ascending, so registered can only equal expected when
    // the table is in ascending order.
    for (unsigned number = 300; number <= 1571; ++number) {
        QString name;
        if (Entry(zefo, number, name))
            registered.push_back(number);
    }
    EXPECT_EQ(registered, expected) << "none missing or extra";

    // Passes over all parameters run in registration order: the gas-injector
    // activity bits must come before the gas valve they follow.
    std::vector<unsigned> order;
    // Null slots and numbers outside 300..1571 are skipped, so only this range's registration
    // order is compared.
    for (TVirtualZefoInternalParam* object : zefo.GetRegistry().GetParameterTable())
        if (object && object->GetNumber() >= 300 && object->GetNumber() <= 1571)
            order.push_back(static_cast<unsigned>(object->GetNumber()));
    // Passes only if registration order matches the ascending table order.
    EXPECT_EQ(order, expected);
}

} // namespace

// The generation-2 controller's identity, production date, work times and
// map collection, and its three actions on the controller.

#include "EventCounterTestSupport.h"
#include "GenerationsTestSupport.h"
#include "PortlessGen2TestSupport.h"

#include "CommPortRS232.h"
#include "Gen2Controller.h"
#include "Gen2SettingsImage.h"
#include "VirtualZefoScalarParam.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QScopeGuard>

#include <chrono>

namespace {

using Image = zefo::Gen2SettingsImage;

// Re-exports the protected work-time marking accessors, so the tests can wait on the marking or
// set it in advance.
class KontrolerForTest : public TKontrolerZefo_v2 {
public:
    using TKontrolerZefo_v2::AreWorkTimesMarked;
    using TKontrolerZefo_v2::SetWorkTimesMarked;
};

// A definition with the test controller installed, keeping a non-owning pointer to that controller
// in k.
class ZefoForTest : public TZefo_v2 {
public:
    explicit ZefoForTest(std::shared_ptr<TVirtualZefoCommPort> port) : TZefo_v2(std::move(port), {})
    {
        // k is read from the unique_ptr before it is moved into SetKontroler, because the local is
        // empty after the move.
        auto kontroler = std::make_unique<KontrolerForTest>();
        k = kontroler.get();
        SetKontroler(std::move(kontroler));
    }
    // Gives raw byte and bit access to a parameter by number, so a test can fill it as an incoming
    // frame would and then decode it.
    TVirtualZefoHardParameter& Raw(unsigned number)
    {
        return gentest::ParameterOf<TVirtualZefoHardParameter>(*this, number);
    }
    KontrolerForTest* k = nullptr;
};

// Only model, type and board are set; every other field keeps the default of TInfoOFirmware.
TInfoOFirmware FirmwareRecord(std::int32_t model, std::int32_t type, std::int32_t board)
{
    TInfoOFirmware record;
    record.model = model;
    record.type = type;
    record.board = board;
    return record;
}

// --- Without a controller ------------------------------------------------------------------

TEST(KontrolerZefo_v2Identity, HardwareTypeOfARecord)
{
    // Model 1 with type 0 maps to 2 on boards 9, 10 and 12 and to 1 on other boards. A non-zero
    // type is accepted only for models 6 and 7 with type 1; every other pairing, like models 0 and
    // 9, maps to 0.
    const struct {
        std::int32_t model, type, board;
        std::uint8_t expected;
    } cases[] = {
        {1, 0, 10, 2}, {1, 0, 9, 2}, {1, 0, 12, 2}, {1, 0, 8, 1}, {1, 0, 13, 1}, {2, 0, 0, 1}, {3, 0, 0, 3},
        {4, 0, 0, 3},  {5, 0, 0, 4}, {6, 0, 0, 6},  {7, 0, 0, 7}, {8, 0, 0, 5},  {0, 0, 0, 0}, {9, 0, 0, 0},
        {6, 1, 0, 6},  {7, 1, 0, 7}, {3, 2, 0, 0},  {1, 1, 10, 0}, {6, 2, 0, 0},
    };
    // ClassifyFirmware and BcdToInt are called on a bare controller with no definition or Setup.
    const TKontrolerZefo_v2 k;
    for (const auto& c : cases) {
        EXPECT_EQ(k.ClassifyFirmware(FirmwareRecord(c.model, c.type, c.board)), c.expected)
            << c.model << "/" << c.type << "/" << c.board;
    }
}

TEST(KontrolerZefo_v2Identity, BcdAndProductionDate)
{
    const TKontrolerZefo_v2 k;
    // High nibble times ten plus low nibble: 0x59 gives 5*10+9 = 59, and 0x1A gives 1*10+10 = 20
    // because nibbles above 9 are not rejected.
    EXPECT_EQ(k.BcdToInt(0x59), 59);
    EXPECT_EQ(k.BcdToInt(0x1A), 20) << "no digit check";

    ZefoForTest zefo(nullptr);
    zefo.Setup(nullptr);
    // Year, month and day are BCD with the year counted from 2000. An impossible date, such as
    // month 13, month 0 or 29 February 2015, comes back as 1 January 1900. 29 February 2016 is
    // kept because 2016 is a leap year.
    const struct {
        std::uint8_t year, month, day;
        QDate expected;
    } cases[] = {
        {0x14, 0x07, 0x21, QDate(2014, 7, 21)},
        {0x14, 0x13, 0x01, QDate(1900, 1, 1)},
        {0x15, 0x02, 0x29, QDate(1900, 1, 1)},
        {0x16, 0x02, 0x29, QDate(2016, 2, 29)},
        {0x14, 0x00, 0x10, QDate(1900, 1, 1)},
    };
    for (const auto& c : cases) {
        // The production date sits in bytes 2, 3 and 4 of parameter 13.
        zefo.Raw(13).SetRawByte(2, c.year);
        zefo.Raw(13).SetRawByte(3, c.month);
        zefo.Raw(13).SetRawByte(4, c.day);
        EXPECT_EQ(zefo.k->GetProductionDate(), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

// Without a link, SetFirmwareInfo writes the identity locally into both the running firmware's and
// the boot loader's copies. It raises the change event once per accepted record.
TEST(KontrolerZefo_v2Identity, AnIdentityWithoutALinkReadsAlikeInBothRecordsAndFileModeIsType8)
{
    ZefoForTest zefo(nullptr);
    zefo.Setup(nullptr);
    gentest::EventCounter changes;
    zefo.k->FirmwareInfoChangedEvent.Add(&changes, &gentest::EventCounter::Count);

    TInfoOFirmware record = FirmwareRecord(2, 0, 7);
    record.cylinderVariant = 6;
    record.generation = 9;
    zefo.k->SetFirmwareInfo(record);
    EXPECT_EQ(changes.count, 1);
    const TInfoOFirmware read = zefo.k->GetFirmwareInfo();
    EXPECT_EQ(read.model, 2);
    EXPECT_EQ(read.board, 7);
    EXPECT_EQ(read.cylinderVariant, 6);
    EXPECT_NE(read.generation, 9) << "versions are not written";
    // Parameters 30 to 32 and 45 to 47 hold model, type and board for the firmware and the boot
    // loader respectively.
    for (const auto& [firmware, bootloader] : {std::pair{30u, 45u}, {31u, 46u}, {32u, 47u}}) {
        TAVirtualZefoScalarParam* a = nullptr;
        TAVirtualZefoScalarParam* b = nullptr;
        ASSERT_TRUE(zefo.GetScalarParam(firmware, a) && zefo.GetScalarParam(bootloader, b));
        EXPECT_EQ(a->GetValue(), b->GetValue()) << firmware;
    }
    // Model 2 classifies as hardware type 1.
    EXPECT_EQ(zefo.k->GetHardwareType(), 1);
    EXPECT_FALSE(zefo.k->HasCylinderVariants());

    // Model 5 classifies as type 4, which is refused. The event count and the hardware type are
    // both unchanged.
    zefo.k->SetFirmwareInfo(FirmwareRecord(5, 0, 0));
    EXPECT_EQ(changes.count, 1) << "type 4 is not served by the brand";
    EXPECT_EQ(zefo.k->GetHardwareType(), 1);

    // Without a link, file mode forces hardware type 8 and raises the event. Records set
    // afterwards do not move it off 8.
    zefo.k->EnterFileMode();
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(zefo.k->GetHardwareType(), 8);
    zefo.k->SetFirmwareInfo(FirmwareRecord(3, 0, 0));
    EXPECT_EQ(zefo.k->GetHardwareType(), 8) << "file mode stays";
}

// Five points from a start cell, as the live frame reports them.
void Points(ZefoForTest& zefo, unsigned number, std::uint8_t start)
{
    // Byte 0 is the start cell and bytes 1 to 5 are the points. Start 3 gives the points 13, 23,
    // 33, 43 and 53 for cells 3 to 7.
    zefo.Raw(number).SetRawByte(0, start);
    for (unsigned i = 1; i <= 5; ++i)
        zefo.Raw(number).SetRawByte(i, static_cast<std::uint8_t>(10 * i + start));
    zefo.GetRegistry().LatchChangeFlags();
    zefo.Raw(number).DecodeRawData();
}

// Map 1 is fed from parameter 1200. Its "new" flag stays set after TakeMapPoints1 until the next
// Process.
TEST(KontrolerZefo_v2Maps, PointsAreKeptPerCellAndNewOnesAreFlaggedUntilTaken)
{
    ZefoForTest zefo(nullptr);
    zefo.Setup(nullptr);
    TKontrolerZefo_v2& k = *zefo.k;
    std::vector<double> values;
    std::vector<double> cells;
    EXPECT_TRUE(k.HasNewMapPoints1()) << "a reset map counts as new";
    // The taken vectors always have 256 entries, one per cell.
    k.TakeMapPoints1(values, cells);
    EXPECT_EQ(values.size(), 256u);
    zefo.GetRegistry().LatchChangeFlags();
    k.Process();
    EXPECT_FALSE(k.HasNewMapPoints1());

    // Cells 3 to 7 are filled, and each filled entry of cells holds its own cell number; cells 2
    // and 8 stay 0.
    Points(zefo, 1200, 3);
    k.UpdateCollectedMaps();
    EXPECT_TRUE(k.HasNewMapPoints1());
    EXPECT_TRUE(k.HasNewMapPoints2()) << "map 2 untouched since its reset";
    k.TakeMapPoints1(values, cells);
    for (unsigned cell = 3; cell <= 7; ++cell) {
        EXPECT_EQ(cells[cell], cell);
        EXPECT_GT(values[cell], 0) << cell;
    }
    EXPECT_EQ(values[2], 0);
    EXPECT_EQ(values[8], 0);
    zefo.GetRegistry().LatchChangeFlags();
    k.Process();
    EXPECT_FALSE(k.HasNewMapPoints1()) << "cleared one step after being taken";

    // Once the flag has been cleared, these later frames do not raise it again, yet their points
    // are still stored. Start 200 fills cells 200 to 204.
    for (const std::uint8_t start : {0, 5, 200}) {
        Points(zefo, 1200, start);
        k.UpdateCollectedMaps();
        EXPECT_FALSE(k.HasNewMapPoints1()) << int(start);
    }
    k.TakeMapPoints1(values, cells);
    EXPECT_EQ(cells[204], 204) << "stored all the same";

    EXPECT_FALSE(k.IsMap1Collected());
    TAVirtualZefoScalarParam* collected = nullptr;
    ASSERT_TRUE(zefo.GetScalarParam(1201, collected));
    // Bit 0 of parameter 1201 is what IsMap1Collected reports.
    zefo.Raw(1201).SetRawBitValue(0, 1);
    zefo.Raw(1201).DecodeRawData();
    EXPECT_TRUE(k.IsMap1Collected());
}

// A start cell above 250 is the live frame's "no points": the map decodes
// nothing from it, so no cell past the end is ever reached; 250 is the last
// start that brings points, filling cells 250 to 254.
TEST(KontrolerZefo_v2Maps, AStartCellAbove250BringsNoPointsAnd250FillsTheTopCells)
{
    ZefoForTest zefo(nullptr);
    zefo.Setup(nullptr);
    TKontrolerZefo_v2& k = *zefo.k;
    std::vector<double> values;
    std::vector<double> cells;
    // Each start from 251 up stores nothing and throws nothing, so all 256 taken values stay 0.
    for (const std::uint8_t start : {251, 253, 255}) {
        Points(zefo, 1200, start);
        EXPECT_NO_THROW(k.UpdateCollectedMaps()) << int(start);
    }
    k.TakeMapPoints1(values, cells);
    EXPECT_EQ(values, std::vector<double>(256, 0.0)) << "nothing stored";

    // Start 250 fills cells 250 to 254. Cell 255, the last, is never reached by a five-point
    // frame.
    Points(zefo, 1200, 250);
    EXPECT_NO_THROW(k.UpdateCollectedMaps());
    k.TakeMapPoints1(values, cells);
    for (unsigned cell = 250; cell <= 254; ++cell)
        EXPECT_EQ(cells[cell], cell);
    EXPECT_EQ(cells[255], 0);
}

// --- Against the simulated controller ------------------------------------------------------

class IdentityOnWire : public gentest::Gen2OnWire<ZefoForTest> {
protected:
    // Stores a 32-bit half-second counter little-endian at kCounters + 4 * index. For example, 2 *
    // 7384 = 14768 = 0x39B0 is written as B0 39 00 00.
    void SetCounter(int index, std::uint32_t halfSeconds)
    {
        for (int i = 0; i < 4; ++i) {
            controller_.SetImageByte(Image::kCounters + static_cast<std::size_t>(4 * index + i),
                                     static_cast<std::uint8_t>(halfSeconds >> (8 * i)));
        }
    }
    // Rebuilds the counter from its four image bytes, starting from the most significant byte at
    // offset 3.
    std::uint32_t Counter(int index)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | controller_.ImageByte(Image::kCounters + static_cast<std::size_t>(4 * index + i));
        return value;
    }
};

TEST_F(IdentityOnWire, IdentityAndProductionDateComeFromTheSettingsImage)
{
    // Model 1 on board 10 is hardware type 2; made on 21 July 2014.
    controller_.SetSetting(45, 1);
    // 45, 46 and 47 are model, type and board. Parameter 13 carries the BCD production date in
    // bytes 2, 3 and 4.
    controller_.SetSetting(46, 0);
    controller_.SetSetting(47, 10);
    controller_.SetSetting(13, 0x14, 2);
    controller_.SetSetting(13, 0x07, 3);
    controller_.SetSetting(13, 0x21, 4);
    controller_.StartThread();
    gentest::EventCounter changes;
    // The counter is subscribed before the image read, so the change caused by the read is
    // counted.
    zefo_.k->FirmwareInfoChangedEvent.Add(&changes, &gentest::EventCounter::Count);
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    ASSERT_TRUE(zefo_.Packet({0xF0, 0x0C, 0x00}).WasSuccessful());

    const TInfoOFirmware info = zefo_.k->GetFirmwareInfo();
    EXPECT_EQ(info.model, 1);
    EXPECT_EQ(info.type, 0);
    EXPECT_EQ(info.board, 10);
    // Cylinder variant, generation and sub-version follow settings 48, 56 and 57. The year stays 0
    // because setting 35 is never given here.
    EXPECT_EQ(info.cylinderVariant, controller_.Setting(48));
    EXPECT_EQ(info.generation, controller_.Setting(56));
    EXPECT_EQ(info.subVersion, controller_.Setting(57));
    EXPECT_EQ(info.year, 0);
    EXPECT_EQ(zefo_.k->GetHardwareType(), 2);
    EXPECT_TRUE(zefo_.k->HasCylinderVariants());
    EXPECT_GE(changes.count, 1) << "the identity read from the controller changed";
    EXPECT_EQ(zefo_.k->GetProductionDate(), QDate(2014, 7, 21));

    // With the link up, EnterFileMode leaves the hardware type read from the controller in place.
    zefo_.k->EnterFileMode();
    EXPECT_EQ(zefo_.k->GetHardwareType(), 2) << "no file mode with the link up";
}

TEST_F(IdentityOnWire, TheDescriptionNamesTheFullModelTheRunningFirmwaresVersionAndItsBuildDay)
{
    // The English language file's locale.
    const QLocale previous;
    // The en_GB locale formats the build day as dd/MM/yyyy.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    // The guard restores the previous default locale even when an assertion leaves the test early.
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    // A six-cylinder Nolar Velmor (model 3, type 0) on board 4, whose running
    // firmware 2.5 is not the boot loader's 1.2.
    const std::pair<int, std::uint8_t> identity[] = {{45, 3}, {46, 0}, {47, 4}, {48, 6},
                                                     {41, 2}, {42, 5}, {56, 1}, {57, 2}};
    for (const auto& [number, raw] : identity)
        controller_.SetSetting(number, raw);
    controller_.StartThread();

    // A valid build day is appended after the model name, the board written as 0.4 and the
    // version. An impossible day, or year 0, leaves the date off entirely.
    const struct {
        int year, month, day;
        const char* expected;
    } cases[] = {
        {2008, 3, 14, "Nolar Velmor VI  0.4  v2.5  14/03/2008"},
        {2016, 2, 29, "Nolar Velmor VI  0.4  v2.5  29/02/2016"},
        {2015, 2, 29, "Nolar Velmor VI  0.4  v2.5"}, // no such day
        {2008, 13, 1, "Nolar Velmor VI  0.4  v2.5"}, // no such month
        {0, 1, 1, "Nolar Velmor VI  0.4  v2.5"},     // no build day known
    };
    for (const auto& c : cases) {
        // The year goes little-endian into parameter 35.
        controller_.SetSetting(35, static_cast<std::uint8_t>(c.year & 0xFF), 0);
        controller_.SetSetting(35, static_cast<std::uint8_t>(c.year >> 8), 1);
        controller_.SetSetting(36, static_cast<std::uint8_t>(c.month));
        controller_.SetSetting(37, static_cast<std::uint8_t>(c.day));
        // The image is read again for each case, so the description reflects that case's bytes.
        ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
        EXPECT_EQ(zefo_.k->GetControllerDescription().toStdString(), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// Counters 0 and 1 are the petrol and gas totals; 2 and 3 are their values at the last connection.
// The times shown are the differences: petrol 7384 - 0 = 7384 s = 2 h 3 m 4 s, and gas 3761 - 100
// = 3661 s = 1 h 1 m 1 s.
TEST_F(IdentityOnWire, WorkTimesSinceTheLastConnectionThenTheConnectionIsMarkedInTheCounters)
{
    // Petrol 7384 s in total, none up to the last connection; gas 3661 s
    // since 100 s.
    SetCounter(0, 2 * 7384);
    SetCounter(1, 2 * 3761);
    SetCounter(2, 0);
    SetCounter(3, 2 * 100);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    int h = -1, m = -1, s = -1;
    zefo_.k->GetPetrolWorkTime(h, m, s);
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{2, 3, 4}));
    zefo_.k->GetGasWorkTime(h, m, s);
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{1, 1, 1}));

    // Once the connection is marked, counters 2 and 3 have been overwritten with the current
    // totals.
    ASSERT_TRUE(RunUntil([&] { return zefo_.k->AreWorkTimesMarked(); }));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Counter(2), 2u * 7384);
    EXPECT_EQ(Counter(3), 2u * 3761);
    zefo_.k->GetPetrolWorkTime(h, m, s);
    EXPECT_EQ(h, 2) << "the times shown stay those of this connection";
}

TEST_F(IdentityOnWire, ClearingErrorsAndClearingTheRpmMapReachTheController)
{
    controller_.SetError(0, true);
    controller_.SetError(11, true);
    // Each of the 338 bytes of map 1210 is filled with the non-zero pattern 40 + i % 100, so
    // clearing is visible in every cell.
    for (std::size_t i = 0; i < 338; ++i)
        controller_.SetSetting(1210, static_cast<std::uint8_t>(40 + i % 100), i);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    zefo_.k->SetWorkTimesMarked(true);
    ASSERT_NE(controller_.Live().errors, 0);

    zefo_.k->ClearErrors();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Live().errors, 0);

    zefo_.k->ClearRpmCorrectionMap();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(zefo_.Packet({0xF0, 0x3E}).WasSuccessful());
    TAVirtualZefoScalarParam* map = nullptr;
    ASSERT_TRUE(zefo_.GetScalarParam(1210, map));
    // After clearing, byte 0 is taken as the zero byte. Every cell must then match it both locally
    // and on the controller, and decode to within one half of 0.
    const std::uint8_t zero = zefo_.Raw(1210).GetRawByte(0);
    for (std::size_t i = 0; i < 338; ++i) {
        // The nearest the raw step comes to 0.
        EXPECT_NEAR(map->GetValueAt(static_cast<unsigned>(i)), 0.0, 0.5) << i;
        ASSERT_EQ(controller_.Setting(1210, i), zero) << i;
    }
}

TEST_F(IdentityOnWire, TheGasPetrolToggleReachesTheController)
{
    // A warm engine running fast enough for gas, the key on petrol: the valve
    // opens as soon as the key asks for gas.
    controller_.SetGasMode(false);
    controller_.SetIgnition(true);
    controller_.SetRpm(3000);
    controller_.SetReducerTemperature(80);
    // The engine is made warm, fast and far enough past start, so the valve can open as soon as
    // gas is chosen.
    controller_.Advance(60000); // past the simulated controller's 30 s to gas after start
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadSettingsImageAndWait());
    zefo_.k->SetWorkTimesMarked(true);
    auto* const valve = zefo_.FindParameter<TVirtualZefoScalarParam>(1310);
    ASSERT_NE(valve, nullptr);
    // The toggle turns the valve state the live data last reported.
    const auto readLiveData = [&] {
        ASSERT_TRUE(zefo_.RequestLiveData());
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_TRUE(zefo_.GetLiveDataPacket()->WasSuccessful());
    };
    readLiveData();
    ASSERT_EQ(valve->GetValue(), 0.0);

    // The first toggle switches to automatic gas with the valve open. The next live data then
    // reports the valve as 1.
    zefo_.k->ToggleGasPetrol();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(controller_.Live().automatic);
    EXPECT_TRUE(controller_.Live().valveOpen);
    readLiveData();
    EXPECT_EQ(valve->GetValue(), 1.0);

    // Toggling a second time returns the controller to petrol with the valve closed.
    zefo_.k->ToggleGasPetrol();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(controller_.Live().automatic) << "twice returns to petrol";
    EXPECT_FALSE(controller_.Live().valveOpen);
}

} // namespace

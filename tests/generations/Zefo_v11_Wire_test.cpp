// Generation 11 against its simulated controller over a pseudo-terminal: the
// full read of either variant, the generation-11 reads and writes, the error
// read the controller asks for in its live data, the general petrol time, the
// injection sequence of a loaded settings file or of the controller's image
// as the next settings write carries it, and the lambda emulation's settings
// written only where a loaded file holds them.

#include "DefinitionOnWireTestSupport.h"

#include "ControllerIdentity.h"
#include "Gen11Controller.h"
#include "KontrolerZefo_v11.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v11_Parameters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

template <typename C, bool variant>
class Gen11WireOf : public gentest::OnWire<TZefo_v11, C> {
protected:
    void SetUp() override
    {
        this->zefo_.SetVariantFlag(variant);
        gentest::OnWire<TZefo_v11, C>::SetUp();
    }
};

using Gen11Wire = Gen11WireOf<zefo::Gen11Controller, false>;
using Gen11VariantWire = Gen11WireOf<zefo::Gen11VariantController, true>;

// The controller as the simulator program plays it: the brand's
// four-cylinder model, whose hardware has the half-sequence enleanment, on
// the variant's board.
class Gen11VelmorWire : public Gen11VariantWire {
protected:
    void SetUp() override
    {
        controller_.SetIdentity(zefo::IdentityOf(11, zefo::SimulatedHardware::Velmor));
        Gen11VariantWire::SetUp();
    }
};

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kInjectionSequence = 2240;
// Where the settings write carries the sequence: frame bytes 1233 to 1235.
constexpr std::size_t kSequenceInSettingsWrite = 1233;

class Gen11SettingsFileOnWire : public Gen11VelmorWire {
protected:
    void SetControllerSequence(const Bytes& raw)
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            controller_.SetSetting(kInjectionSequence, raw[i], i);
    }
    Bytes ControllerSequence()
    {
        return {controller_.Setting(kInjectionSequence, 0), controller_.Setting(kInjectionSequence, 1),
                controller_.Setting(kInjectionSequence, 2)};
    }
    Bytes ProgramSequence()
    {
        auto& sequence = *zefo_.FindParameter<TVirtualZefoHardParameter>(kInjectionSequence);
        return {sequence.GetRawByte(0), sequence.GetRawByte(1), sequence.GetRawByte(2)};
    }
    // The sequence the last settings write from request `from` on carried.
    Bytes SequenceInLastSettingsWrite(std::size_t from)
    {
        const Bytes write = LastRequest(0x1A, from);
        if (write.size() < kSequenceInSettingsWrite + 3)
            return {};
        return Bytes(write.begin() + kSequenceInSettingsWrite, write.begin() + kSequenceInSettingsWrite + 3);
    }
    TKontrolerZefo_v2& Kontroler() { return *zefo_.GetKontrolerZefo(); }
    void Save(const QString& path)
    {
        TSerializacjaDanych file;
        Kontroler().SaveSettings(file);
        ASSERT_TRUE(file.SaveToFile(path));
        ASSERT_TRUE(RunUntilIdle());
        RunOnce();
    }
    void Load(const QString& path)
    {
        TSerializacjaDanych file;
        ASSERT_TRUE(file.LoadFromFile(path));
        ASSERT_NO_FATAL_FAILURE(LoadSettingsFile(file));
        ASSERT_TRUE(RunUntilIdle());
    }
};

} // namespace

TEST_F(Gen11Wire, AFullReadBringsTheGeneration11Settings)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(41), 11);
    EXPECT_DOUBLE_EQ(Value(2208), 20);
    EXPECT_DOUBLE_EQ(Value(2999), 3);
    EXPECT_EQ(zefo_.FindParameter<TVZPar_SekwencjaWtrysku>(2240)->GetSequence(),
              (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The errors came with their own read.
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x82, 0x00})));
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(2990), 1);
    EXPECT_DOUBLE_EQ(Value(2991), 4);
}

TEST_F(Gen11VariantWire, TheVariantReadsAndWritesOneByteLess)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(41), 11);
    EXPECT_DOUBLE_EQ(Value(2208), 20);
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x1A})));
}

TEST_F(Gen11Wire, ASequenceAndTheLambdaSettingsAreWritten)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    ASSERT_TRUE(zefo_.FindParameter<TVZPar_SekwencjaWtrysku>(2240)->SetSequence({1, 0, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Setting(2240, 0), 0x81);
    Param(2403).SetValue(-3.0);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.Setting(2403), 125);
}

TEST_F(Gen11Wire, TheControllersRequestForAnErrorReadIsServed)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    const int before = controller_.ErrorReads();
    controller_.RequestErrorSync(true);
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x01, 0x01})));
    ASSERT_TRUE(RunUntil([&] { return controller_.ErrorReads() > before; }));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(controller_.ErrorReads(), before + 1);
}

// With the half-sequence enleanment on (as this controller holds it) the
// general petrol time is the Mazda-type signal's, which follows cylinder 1:
// 8 + 6/10 of the manifold pressure in 0.1 ms, the pressure 35 + 60/4000 of
// the speed above 800 rpm in kPa (54 at 2100 rpm, 86 at 4200 rpm).
TEST_F(Gen11VelmorWire, WithTheHalfSequenceEnleanmentOnTheGeneralPetrolTimeFollowsCylinder1)
{
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    ASSERT_TRUE(zefo_.HasParameter(703));
    ASSERT_EQ(Value(703), 1.0);
    const struct {
        int rpm;
        double ms;
    } points[] = {{2100, 4.0}, {4200, 5.9}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.rpm);
        controller_.SetRpm(point.rpm);
        ASSERT_TRUE(Exchange(*zefo_.GetLiveDataPacket()));
        RunOnce();
        RunOnce();
        EXPECT_NEAR(Value(1001), point.ms, 1e-9);
        EXPECT_NEAR(Value(1601), point.ms, 1e-9);
        EXPECT_NEAR(Value(1010), point.ms, 1e-9);
    }
}

// This controller's hardware has no half-sequence enleanment for the brand:
// however the controller holds it (raw 106, 17 %, reads on), the general petrol
// time is that of the first cylinder with one (4.0 ms at 2100 rpm), not the
// Mazda-type signal's (pinned at 12.3 ms).
TEST_F(Gen11Wire, WithoutTheHalfSequenceEnleanmentForTheBrandTheGeneralPetrolTimeIsCylinder1s)
{
    controller_.SetSetting(703, 106);
    controller_.SetMazdaPetrolTime(123);
    controller_.SetRpm(2100);
    controller_.StartThread();
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    ASSERT_FALSE(zefo_.HasParameter(703));
    ASSERT_TRUE(Exchange(*zefo_.GetLiveDataPacket()));
    RunOnce();
    RunOnce();
    EXPECT_NEAR(Value(1601), 12.3, 1e-9);
    EXPECT_NEAR(Value(1001), 4.0, 1e-9);
    EXPECT_NEAR(Value(1010), 4.0, 1e-9);
}

// A settings file saved from this four-cylinder controller, loaded after the
// controller took another sequence: the file's three bytes are taken unless
// they would leave one of the engine's cylinders without injection (then the
// program and the controller keep the sequence the controller held), and the
// load's settings write gives them to the controller with the positions past
// the cylinders at their own numbers.
TEST_F(Gen11SettingsFileOnWire, TheFilesSequenceIsWrittenUnlessACylinderWouldGetNoInjection)
{
    const Bytes held = {0x53, 0xC0, 0xFA}; // 3, 2, 1, 0, 4, 5, 6, 7
    const struct {
        const char* name;
        Bytes saved;
        Bytes written;
    } cases[] = {
        {"1, 0, 2, 3, 4, 4, 5, 6: equal numbers past the cylinders", {0x81, 0x46, 0xD6}, {0x81, 0xC6, 0xFA}},
        {"0, 1, 0, 3, 4, 5, 6, 7: cylinder 1 twice, cylinder 3 never", {0x08, 0xC6, 0xFA}, held},
        {"4, 0, 1, 2, 3, 5, 6, 7: a fifth cylinder, cylinder 4 never", {0x44, 0xB4, 0xFA}, held},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    controller_.StartThread();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("car.ust"));
        SetControllerSequence(c.saved);
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        ASSERT_EQ(Value(48), 4.0);
        ASSERT_EQ(ProgramSequence(), c.saved);
        ASSERT_NO_FATAL_FAILURE(Save(path));

        SetControllerSequence(held);
        const std::size_t before = RequestCount();
        ASSERT_NO_FATAL_FAILURE(Load(path));
        EXPECT_EQ(SequenceInLastSettingsWrite(before), c.written);
        EXPECT_EQ(ControllerSequence(), c.written);
        EXPECT_EQ(ProgramSequence(), c.written);
    }
}

// The sequence a four-cylinder controller sends goes back to it with the next
// settings write with the positions past the cylinders at their own numbers,
// or as the identity when a cylinder's position names one the engine lacks.
TEST_F(Gen11SettingsFileOnWire, TheControllersSequenceGoesOutTidiedWithTheNextSettingsWrite)
{
    const struct {
        const char* name;
        Bytes held;
        Bytes written;
    } cases[] = {
        {"1, 0, 2, 3, 4, 4, 5, 6", {0x81, 0x46, 0xD6}, {0x81, 0xC6, 0xFA}},
        {"4, 0, 1, 2, 3, 5, 6, 7: a fifth cylinder", {0x44, 0xB4, 0xFA}, {0x88, 0xC6, 0xFA}},
        {"3, 2, 1, 0, 4, 5, 6, 7: tidy already", {0x53, 0xC0, 0xFA}, {0x53, 0xC0, 0xFA}},
    };
    controller_.StartThread();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetControllerSequence(c.held);
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        ASSERT_EQ(ProgramSequence(), c.held);
        const std::size_t before = RequestCount();
        ASSERT_TRUE(Exchange(zefo_.Packet(zefo::request::SettingsWrite)));
        RunOnce();
        EXPECT_EQ(SequenceInLastSettingsWrite(before), c.written);
        EXPECT_EQ(ControllerSequence(), c.written);
        EXPECT_EQ(ProgramSequence(), c.written);
    }
}

namespace {

constexpr unsigned kRpmCorrectionMap = 1210;
constexpr std::size_t kLambdaSettings = 26;
// The settings write carries them in frame bytes 310 to 335, where the first
// row of the RPM correction map would be.
constexpr std::size_t kLambdaSettingsInSettingsWrite = 310;
// The generation-11 block closes the file: 191 bytes, the 26 settings after
// its first nine (2206, 2208, two reserved slots with their flags and the
// sequence), then the emulation map's 156.
constexpr qint64 kGeneration11Block = 191;
constexpr qint64 kLambdaSettingsFromFileEnd = kGeneration11Block - 9;
// The file's generation number follows its header and class tag, short
// strings of 10 and 50 characters behind a length byte each.
constexpr qint64 kGenerationInFile = 1 + 10 + 1 + 50;

// The 26 raw bytes first, first + 1, ..., first + 25.
Bytes Rising(std::uint8_t first)
{
    Bytes bytes(kLambdaSettings);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// The lambda emulation's settings 2400 to 2425 against the simulated
// controller that emulates the probe: the program never reads them; this
// board keeps them as the first row of the RPM correction map's place, which
// the settings image and the settings write carry.
class Gen11LambdaSettingsOnWire : public Gen11SettingsFileOnWire {
protected:
    TKontrolerZefo_v11& KontrolerV11() { return dynamic_cast<TKontrolerZefo_v11&>(Kontroler()); }
    void SetControllerLambdaSettings(const Bytes& raw)
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            controller_.SetSetting(kRpmCorrectionMap, raw[i], i);
    }
    Bytes ControllerLambdaSettings()
    {
        Bytes raw(kLambdaSettings);
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = controller_.Setting(kRpmCorrectionMap, i);
        return raw;
    }
    Bytes LambdaSettingsInLastSettingsWrite(std::size_t from)
    {
        const Bytes write = LastRequest(0x1A, from);
        if (write.size() < kLambdaSettingsInSettingsWrite + kLambdaSettings)
            return {};
        const auto first = write.begin() + static_cast<std::ptrdiff_t>(kLambdaSettingsInSettingsWrite);
        return Bytes(first, first + static_cast<std::ptrdiff_t>(kLambdaSettings));
    }
    std::vector<Bytes> LambdaSettingsWrites(std::size_t from)
    {
        std::vector<Bytes> writes;
        const auto requests = controller_.Simulator().Requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            if (requests[i].size() > 1 && requests[i][1] == 0xB6)
                writes.push_back(requests[i]);
        }
        return writes;
    }
    static Bytes LambdaSettingsInFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        const QByteArray settings = bytes.mid(bytes.size() - kLambdaSettingsFromFileEnd, kLambdaSettings);
        return Bytes(settings.begin(), settings.end());
    }
    static bool PutLambdaSettingsIntoFile(const QString& path, const Bytes& raw)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() - kLambdaSettingsFromFileEnd))
            return false;
        return file.write(reinterpret_cast<const char*>(raw.data()), static_cast<qint64>(raw.size()))
               == static_cast<qint64>(raw.size());
    }
    // The file as a generation-10 program writes it: generation number 10
    // and no generation-11 block.
    static bool MakeGeneration10File(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = file.readAll();
        if (bytes.size() <= kGenerationInFile + kGeneration11Block || bytes[kGenerationInFile] != 11)
            return false;
        bytes[kGenerationInFile] = 10;
        bytes.chop(kGeneration11Block);
        return file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size();
    }
    // The first row of the RPM correction map as the last 0xF0 0x3E from
    // request `from` on carried it.
    Bytes FirstRowInLastRpmMapWrite(std::size_t from)
    {
        const Bytes write = LastRequest(0x3E, from);
        if (write.size() < 2 + kLambdaSettings)
            return {};
        return Bytes(write.begin() + 2, write.begin() + 2 + static_cast<std::ptrdiff_t>(kLambdaSettings));
    }
    // Connected: the controller's image read with its identity.
    void Connect()
    {
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        ASSERT_TRUE(KontrolerV11().IsLambdaEmulationAvailable());
    }

    QTemporaryDir folder_;
};

} // namespace

// Saved while the program does not know them, the file holds 26 zero bytes
// in their place (raw 0 would be -128 each): it carries none. Its load marks
// none known and writes none: no 0xF0 0xB6, and the settings write gives the
// controller back the bytes it holds there (values -64 to -39).
TEST_F(Gen11LambdaSettingsOnWire, AFileSavedWhileTheyAreUnknownCarriesNoneAndItsLoadWritesNone)
{
    const Bytes held = Rising(0x40);
    SetControllerLambdaSettings(held);
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_FALSE(KontrolerV11().AreLambdaSettingsKnown());
    const QString path = folder_.filePath(QStringLiteral("car.ust"));
    ASSERT_NO_FATAL_FAILURE(Save(path));
    EXPECT_EQ(LambdaSettingsInFile(path), Bytes(kLambdaSettings, 0x00));

    const std::size_t before = RequestCount();
    ASSERT_NO_FATAL_FAILURE(Load(path));
    EXPECT_FALSE(KontrolerV11().AreLambdaSettingsKnown());
    EXPECT_TRUE(LambdaSettingsWrites(before).empty());
    ASSERT_EQ(LastRequest(0x1A, before).size(), 1237u) << "the variant's settings write, checksum included";
    EXPECT_EQ(LambdaSettingsInLastSettingsWrite(before), held);
    EXPECT_EQ(ControllerLambdaSettings(), held);
}

// A file that holds them (values 0 to 25, raw 128 to 153) is loaded and
// written as it holds them, in the settings write and in its own request:
// F0 B6 80 81 ... 99 and the checksum (0xF0 + 0xB6 + 26 x 128 + 0 + ... + 25)
// mod 256 = 4075 mod 256 = 0xEB.
TEST_F(Gen11LambdaSettingsOnWire, AFileHoldingThemIsLoadedAndWrittenAsItHoldsThem)
{
    const Bytes held = Rising(0x40);
    const Bytes filed = Rising(0x80);
    SetControllerLambdaSettings(held);
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString path = folder_.filePath(QStringLiteral("car.ust"));
    ASSERT_NO_FATAL_FAILURE(Save(path));
    ASSERT_TRUE(PutLambdaSettingsIntoFile(path, filed));

    const std::size_t before = RequestCount();
    ASSERT_NO_FATAL_FAILURE(Load(path));
    EXPECT_TRUE(KontrolerV11().AreLambdaSettingsKnown());
    EXPECT_DOUBLE_EQ(Value(2400), 0.0);
    EXPECT_DOUBLE_EQ(Value(2425), 25.0);
    EXPECT_EQ(LambdaSettingsInLastSettingsWrite(before), filed);
    Bytes expected = {0xF0, 0xB6};
    expected.insert(expected.end(), filed.begin(), filed.end());
    expected.push_back(0xEB);
    EXPECT_EQ(LambdaSettingsWrites(before), std::vector<Bytes>{expected});
    EXPECT_EQ(ControllerLambdaSettings(), filed);
}

// A file that carries no emulation settings (saved while they were unknown,
// or by a generation-10 program) was saved from a controller holding
// 0x90 .. 0xA9 there; loaded into one holding 0x70 .. 0x89, the settings
// write and the next write of the RPM correction map (0xF0 0x3E, which
// carries the whole map) give the controller back its own bytes.
TEST_F(Gen11LambdaSettingsOnWire, AFileCarryingNoneLeavesTheControllersOwnInEveryWrite)
{
    const struct {
        const char* name;
        bool generation10;
    } cases[] = {{"saved while they were unknown", false}, {"saved by generation 10", true}};
    const Bytes saved = Rising(0x90);
    const Bytes held = Rising(0x70);
    ASSERT_NO_FATAL_FAILURE(Connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetControllerLambdaSettings(saved);
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        const QString path = folder_.filePath(QStringLiteral("car.ust"));
        ASSERT_NO_FATAL_FAILURE(Save(path));
        if (c.generation10) {
            ASSERT_TRUE(MakeGeneration10File(path));
        }

        SetControllerLambdaSettings(held);
        const std::size_t before = RequestCount();
        ASSERT_NO_FATAL_FAILURE(Load(path));
        EXPECT_FALSE(KontrolerV11().AreLambdaSettingsKnown());
        EXPECT_TRUE(LambdaSettingsWrites(before).empty());
        EXPECT_EQ(LambdaSettingsInLastSettingsWrite(before), held);
        EXPECT_EQ(ControllerLambdaSettings(), held);

        const std::size_t edited = RequestCount();
        Param(kRpmCorrectionMap).SetValueAt(kLambdaSettings, 5.0); // the second row's first cell
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(FirstRowInLastRpmMapWrite(edited), held);
        EXPECT_EQ(ControllerLambdaSettings(), held);
    }
}

// Once the program knows the emulation's settings, the RPM correction map's
// own write (0xF0 0x3E, the whole map) carries them in its first row as the
// settings write does: what the fitter's change (2403 to -3, raw 125) wrote
// with 0xF0 0xB6 stays on the controller when a cell of the map is written
// next, instead of the row the image brought (0x70 .. 0x89) coming back.
TEST_F(Gen11LambdaSettingsOnWire, TheRpmMapWriteCarriesTheSettingsOnceKnown)
{
    SetControllerLambdaSettings(Rising(0x70));
    ASSERT_NO_FATAL_FAILURE(Connect());
    Param(2403).SetValue(-3.0);
    ASSERT_TRUE(RunUntilIdle());
    const Bytes written = ControllerLambdaSettings();
    ASSERT_EQ(written[3], 125);

    const std::size_t edited = RequestCount();
    Param(kRpmCorrectionMap).SetValueAt(kLambdaSettings, 5.0); // the second row's first cell
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(FirstRowInLastRpmMapWrite(edited), written);
    EXPECT_EQ(ControllerLambdaSettings(), written);
}

// On the board that emulates the probe no set of the RPM correction map
// reaches the first row's place, where the settings live: the clear (the
// views' clear buttons ask for it), a clear of every cell at once (the
// calibration's finish), a list of values and a cell of that row set alone
// each write the map with the controller's own bytes there.
TEST_F(Gen11LambdaSettingsOnWire, NoSetOfTheMapReachesTheRowTheSettingsLiveIn)
{
    const Bytes held = Rising(0x70);
    SetControllerLambdaSettings(held);
    ASSERT_NO_FATAL_FAILURE(Connect());
    TVirtualZefoScalarParam& map = Param(kRpmCorrectionMap);
    const std::vector<double> tens(static_cast<std::size_t>(map.GetValueCount()), 10.0);
    const struct {
        const char* what;
        std::function<void()> set;
        std::uint8_t secondRow;
    } sets[] = {
        {"the clear", [this] { KontrolerV11().ClearRpmCorrectionMap(); }, 128},
        {"every value", [&map] { map.SetEveryValue(5.0); }, 134},
        {"a list", [&map, &tens] { map.SetValues(tens); }, 141},
        {"a cell of the row, then one above", [&map] { map.SetValueAt(3, -20.0), map.SetValueAt(kLambdaSettings, 0.0); }, 128},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.what);
        const std::size_t from = RequestCount();
        s.set();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(FirstRowInLastRpmMapWrite(from), held);
        EXPECT_EQ(ControllerLambdaSettings(), held);
        EXPECT_EQ(controller_.Setting(kRpmCorrectionMap, kLambdaSettings), s.secondRow) << "the row above is set";
    }
}

// A settings file records the identity of the controller that saved it. A
// setting that controller did not offer (held at a forced value, switched off
// or hidden by its generation, board, controller type or the brand's features
// for its hardware) holds only what that controller held. Loaded into a
// controller that offers it, against the simulated generation-11 controller on
// board 2 over a pseudo-terminal: the settings write (0xF0 0x1A) carries the
// controller's own value and the controller keeps it. A file whose controller
// offered the setting loads it as before.

#include "DefinitionOnWireTestSupport.h"
#include "SettingsFileTestSupport.h"

#include "ControllerIdentity.h"
#include "Gen11Controller.h"
#include "Gen2SettingsImage.h"
#include "KontrolerZefo_v11.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v10.h"
#include "Zefo_v11.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace not_offered_by_the_files_controller {

using Bytes = std::vector<std::uint8_t>;

// A setting's raw bit (900, 720, 2013, 1232, 2206) or one of its raw bytes.
struct TSetting {
    int number;
    bool bit;
    std::uint8_t raw;
    std::size_t byte = 0;
};

constexpr std::uint8_t kSettingsWrite = 0x1A;
// The settings write carries the emulation switch 900 in bit 7 of frame
// byte 293 and its threshold 901 in frame byte 1010; the RPM correction
// map's first row from frame byte 310 on.
constexpr std::size_t kEmulationSwitchByte = 293;
constexpr std::uint8_t kEmulationSwitchMask = 0x80;
constexpr std::size_t kEmulationThresholdByte = 1010;
constexpr std::size_t kFirstRowInSettingsWrite = 310;
constexpr int kFirstEmulationSetting = 2400;
constexpr int kRpmCorrectionMap = 1210;

// The controllers, as the brand knows them: a "Nolar Velmor" (model 3:
// hardware type 3, the VLM2 adaptation, no OBD adapter), the model with the
// OBD adapter (model 7: hardware type 7, no VLM2) and model 8 (hardware type
// 5, which never emulates the probe). Board 2 emulates the probe from
// generation 11 on; board 4 does not.
const ustest::TIdentity kVelmor{3, 0, 2};
const ustest::TIdentity kVelmorOnBoard4{3, 0, 4};
const ustest::TIdentity kHardwareType5{8, 0, 2};
const ustest::TIdentity kObdModel{7, 0, 2};
// Controller type 1 in the boot loader's identity has the gas-only mode;
// type 2 does not.
const ustest::TIdentity kGasOnlyType{3, 1, 2};
const ustest::TIdentity kWithoutGasOnly{3, 2, 2};

enum class Writer { Generation10, Generation11 };

struct TCase {
    const char* name;
    ustest::TIdentity connected;
    // What the controller holds.
    std::vector<TSetting> controllers;
    Writer writer;
    ustest::TIdentity files;
    // What the file holds.
    std::vector<TSetting> file;
    // What the controller holds after the load.
    std::vector<TSetting> expected;
    // Another hardware type: the fitter said Yes to the conversion question.
    bool conversion = false;
    friend std::ostream& operator<<(std::ostream& out, const TCase& c) { return out << c.name; }
};

// Calibrated, so that the adaptation may stay on.
const TSetting kCalibrated{174, true, 1};

const TSetting kEmulationOn{900, true, 1};
const TSetting kEmulationOff{900, true, 0};
const TSetting kControllersThreshold{901, false, 123};
const TSetting kFilesThreshold{901, false, 64};
// A board that does not emulate may still have one known emulation setting
// in its file; it is none of the emulating board's.
const TSetting kFilesEmulationSetting{kFirstEmulationSetting, false, 0x55};

const std::vector<TSetting> kControllersEmulation{kEmulationOn, kControllersThreshold};
const std::vector<TSetting> kFilesEmulation{kEmulationOff, kFilesThreshold, kFilesEmulationSetting};

// Adaptation on, injector 3 in bank 2, threshold 2.34 (raw 3); a controller
// without the OBD adapter holds them off, in bank 1 and at 0.
const std::vector<TSetting> kControllersObd{kCalibrated, {720, true, 1}, {2013, true, 0}, {730, false, 3}};
const std::vector<TSetting> kHeldObd{kCalibrated, {720, true, 0}, {2013, true, 1}, {730, false, 0}};
const std::vector<TSetting> kOtherObd{kCalibrated, {720, true, 0}, {2013, true, 1}, {730, false, 2}};

// The 3D adaptation on; the OBD adaptation, which would switch it off, off.
const std::vector<TSetting> kControllersVlm2{{720, true, 0}, {1232, true, 1}};

// Petrol injectors switched by the positive line, camshaft pulses, a Wankel
// engine: hardware type 5 has none of them and holds each off.
const std::vector<TSetting> kControllersHardware{{177, true, 1}, {1333, true, 1}, {1326, true, 1}};
const std::vector<TSetting> kHeldHardware{{177, true, 0}, {1333, true, 0}, {1326, true, 0}};

// A cell of each correction map (the RPM map's clear of the emulating
// board's first row) and a wide-band lambda probe (kind 3, code 128).
// Hardware type 5 has none of the maps, and the narrow-band probe alone, which
// it holds at code 0; the OBD model has the pressure correction alone.
const std::vector<TSetting> kControllersMaps{
    {kRpmCorrectionMap, false, 0x77, 100}, {1211, false, 0x66, 5}, {1216, false, 0x55, 3}, {120, false, 128}};
const std::vector<TSetting> kFilesMaps{
    {kRpmCorrectionMap, false, 0x11, 100}, {1211, false, 0x22, 5}, {1216, false, 0x33, 3}, {120, false, 0}};
const std::vector<TSetting> kMapsOverTheObdModelsFile{
    {kRpmCorrectionMap, false, 0x77, 100}, {1211, false, 0x66, 5}, {1216, false, 0x33, 3}, {120, false, 0}};

const TCase kCases[] = {
    {"EmulationFromAGeneration11FileOfBoard4", kVelmor, kControllersEmulation, Writer::Generation11,
     kVelmorOnBoard4, kFilesEmulation, kControllersEmulation},
    {"EmulationFromAGeneration11FileOfHardwareType5", kVelmor, kControllersEmulation, Writer::Generation11,
     kHardwareType5, kFilesEmulation, kControllersEmulation, true},
    {"EmulationFromAGeneration10FileOfBoard2", kVelmor, kControllersEmulation, Writer::Generation10, kVelmor,
     {kEmulationOff, kFilesThreshold}, kControllersEmulation},
    {"EmulationFromAFileOfAnEmulatingBoardLoads", kVelmor, kControllersEmulation, Writer::Generation11, kVelmor,
     {kEmulationOff, kFilesThreshold}, {kEmulationOff, kFilesThreshold}},

    {"GasOnlyModeFromAFileOfControllerType2", kGasOnlyType, {{2206, true, 1}}, Writer::Generation11,
     kWithoutGasOnly, {{2206, true, 0}}, {{2206, true, 1}}},
    {"GasOnlyModeFromAFileOfControllerType1Loads", kGasOnlyType, {{2206, true, 1}}, Writer::Generation11,
     kGasOnlyType, {{2206, true, 0}}, {{2206, true, 0}}},

    {"ObdAdaptationFromAFileWithoutTheAdapter", kObdModel, kControllersObd, Writer::Generation11, kVelmor,
     kHeldObd, kControllersObd, true},
    {"ObdAdaptationFromAFileOfTheAdapterLoads", kObdModel, kControllersObd, Writer::Generation11, kObdModel,
     kOtherObd, kOtherObd},

    {"Vlm2SwitchFromAFileWithoutVlm2", kVelmor, kControllersVlm2, Writer::Generation11, kObdModel,
     {{1232, true, 0}}, kControllersVlm2, true},
    {"Vlm2SwitchFromAFileWithVlm2Loads", kVelmor, kControllersVlm2, Writer::Generation11, kVelmor,
     {{1232, true, 0}}, {{1232, true, 0}}},

    {"HardwareSettingsFromAFileOfHardwareType5", kVelmor, kControllersHardware, Writer::Generation11,
     kHardwareType5, kHeldHardware, kControllersHardware, true},
    {"HardwareSettingsFromAFileOfTheSameHardwareLoad", kVelmor, kControllersHardware, Writer::Generation11,
     kVelmor, kHeldHardware, kHeldHardware},

    {"CorrectionMapsAndProbeFromAFileOfHardwareType5", kVelmor, kControllersMaps, Writer::Generation11,
     kHardwareType5, kFilesMaps, kControllersMaps, true},
    {"CorrectionMapsFromAFileOfTheObdModelOnlyThePressureMapLoads", kVelmor, kControllersMaps, Writer::Generation11,
     kObdModel, kFilesMaps, kMapsOverTheObdModelsFile, true},
    {"CorrectionMapsAndProbeFromAFileOfTheSameHardwareLoad", kVelmor, kControllersMaps, Writer::Generation11,
     kVelmor, kFilesMaps, kFilesMaps},
};

void Put(TZefo_v2& writer, const TSetting& setting)
{
    TVirtualZefoHardParameter& parameter = ustest::Hard(writer, setting.number);
    if (setting.bit)
        parameter.SetRawBitValue(0, setting.raw);
    else
        parameter.SetRawByte(static_cast<unsigned>(setting.byte), setting.raw);
}

QByteArray FileOf(const TCase& c)
{
    const auto edit = [&c](TZefo_v2& writer) {
        Put(writer, kCalibrated);
        for (const TSetting& setting : c.file)
            Put(writer, setting);
    };
    return c.writer == Writer::Generation10 ? ustest::FileOf<TZefo_v10>(c.files, edit)
                                            : ustest::FileOf<TZefo_v11>(c.files, edit);
}

class ASettingTheFilesControllerDidNotOffer : public gentest::OnWire<TZefo_v11, zefo::Gen11VariantController>,
                                              public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override
    {
        const TCase& c = GetParam();
        zefo_.SetVariantFlag(true);
        controller_.SetIdentity({static_cast<std::uint8_t>(c.connected.model),
                                 static_cast<std::uint8_t>(c.connected.type),
                                 static_cast<std::uint8_t>(c.connected.board),
                                 static_cast<std::uint8_t>(c.connected.cylinders)});
        for (const TSetting& setting : c.controllers)
            SetOnController(setting);
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
    }

    void SetOnController(const TSetting& setting)
    {
        if (setting.bit)
            controller_.SetSettingBit(setting.number, setting.raw != 0);
        else
            controller_.SetSetting(setting.number, setting.raw, setting.byte);
    }
    std::uint8_t OnController(const TSetting& setting)
    {
        return setting.bit ? static_cast<std::uint8_t>(controller_.SettingBit(setting.number))
                           : controller_.Setting(setting.number, setting.byte);
    }

    // Loads the file as the program does and answers the settings write.
    Bytes Load(const QByteArray& bytes, bool conversion)
    {
        if (conversion)
            zefo_.GetKontrolerZefo()->AllowSettingsConversion();
        TSerializacjaDanych file;
        file.SetBytes(bytes);
        const std::size_t before = RequestCount();
        EXPECT_NO_FATAL_FAILURE(LoadSettingsFile(file));
        EXPECT_TRUE(RunUntilIdle());
        return LastRequest(kSettingsWrite, before);
    }
};

TEST_P(ASettingTheFilesControllerDidNotOffer, KeepsTheControllersOwnValueWhereItOffersTheSetting)
{
    const TCase& c = GetParam();
    const Bytes write = Load(FileOf(c), c.conversion);
    ASSERT_FALSE(write.empty());
    for (const TSetting& setting : c.expected) {
        SCOPED_TRACE(testing::Message() << setting.number << " byte " << setting.byte);
        EXPECT_EQ(OnController(setting), setting.raw);
    }
}

INSTANTIATE_TEST_SUITE_P(FileKinds, ASettingTheFilesControllerDidNotOffer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As a fitter meets it: the emulating board holds the emulation on
// at 123 and its own 26 emulation settings in the map's first row (raw 0x70
// each); a file of a board 4 of the same hardware type holds the emulation
// off at 64 and one emulation setting. The settings write carries bit 7 of
// byte 293 set, 123 in byte 1010 and the controller's row; the emulating
// board's own file writes the emulation off at 64.
class TheEmulatingBoardsSettingsWrite : public gentest::OnWire<TZefo_v11, zefo::Gen11VariantController> {
protected:
    void SetUp() override
    {
        zefo_.SetVariantFlag(true);
        controller_.SetIdentity(zefo::IdentityOf(11, zefo::SimulatedHardware::Velmor));
        controller_.SetSettingBit(900, true);
        controller_.SetSetting(901, 123);
        for (std::size_t i = 0; i < kRowBytes; ++i)
            controller_.SetSetting(kRpmCorrectionMap, kControllersRowCell, i);
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        ASSERT_TRUE(zefo_.GetKontrolerZefo()->IsLambdaEmulationAvailable());
    }

    Bytes LoadFileOf(const ustest::TIdentity& identity)
    {
        TSerializacjaDanych file;
        file.SetBytes(ustest::FileOf<TZefo_v11>(identity, [](TZefo_v2& writer) {
            Put(writer, kEmulationOff);
            Put(writer, kFilesThreshold);
            Put(writer, kFilesEmulationSetting);
        }));
        const std::size_t before = RequestCount();
        EXPECT_NO_FATAL_FAILURE(LoadSettingsFile(file));
        EXPECT_TRUE(RunUntilIdle());
        return LastRequest(kSettingsWrite, before);
    }

    static constexpr std::size_t kRowBytes = 26;
    static constexpr std::uint8_t kControllersRowCell = 0x70;
};

TEST_F(TheEmulatingBoardsSettingsWrite, CarriesItsOwnEmulationOverAFileOfABoardThatDoesNotEmulate)
{
    const Bytes write = LoadFileOf(kVelmorOnBoard4);
    ASSERT_GT(write.size(), kEmulationThresholdByte);
    EXPECT_EQ(write[kEmulationSwitchByte] & kEmulationSwitchMask, kEmulationSwitchMask);
    EXPECT_EQ(write[kEmulationThresholdByte], 123);
    EXPECT_EQ(Bytes(write.begin() + kFirstRowInSettingsWrite, write.begin() + kFirstRowInSettingsWrite + kRowBytes),
              Bytes(kRowBytes, kControllersRowCell));
    EXPECT_TRUE(controller_.SettingBit(900));
    EXPECT_EQ(controller_.Setting(901), 123);
    EXPECT_EQ(Value(900), 1.0);
}

TEST_F(TheEmulatingBoardsSettingsWrite, CarriesTheEmulationOfAFileOfAnEmulatingBoard)
{
    const Bytes write = LoadFileOf(kVelmor);
    ASSERT_GT(write.size(), kEmulationThresholdByte);
    EXPECT_EQ(write[kEmulationSwitchByte] & kEmulationSwitchMask, 0);
    EXPECT_EQ(write[kEmulationThresholdByte], 64);
    EXPECT_FALSE(controller_.SettingBit(900));
    EXPECT_EQ(controller_.Setting(901), 64);
}

// Without a controller the file is the only source: the board-4 file's
// emulation settings load as they stand.
TEST(ASettingTheFilesControllerDidNotOfferWithoutAController, LoadsFromTheFile)
{
    const std::unique_ptr<TZefo_v11> offline = ustest::Offline<TZefo_v11>();
    const QByteArray file = ustest::FileOf<TZefo_v11>(kVelmorOnBoard4, [](TZefo_v2& writer) {
        Put(writer, kEmulationOff);
        Put(writer, kFilesThreshold);
    });
    ASSERT_EQ(ustest::Load(*offline, file), 0);
    EXPECT_EQ(ustest::Raw(*offline, 901), Bytes{64});
}

} // namespace not_offered_by_the_files_controller

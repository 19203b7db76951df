// A settings file changes, in the connected controller, only the settings
// that both the controller that saved it and the connected one let the
// fitter set. A setting either of them holds at a forced value, switches off,
// hides, or has not got at all by its generation keeps the connected
// controller's own value: in the settings write (0xF0 0x1A, read back through
// the simulator's own layout of the generation), on the controller after
// every write of the load, and in the program's copy that later writes are
// built from. Files are saved by the program from simulated controllers of
// each kind; the old 700-byte format, which nothing writes any more, is laid
// out by hand. Each row also names settings both controllers offer, which
// load from the file.

#include "DefinitionOnWireTestSupport.h"
#include "GenerationsTestSupport.h"
#include "SettingsFileTestSupport.h"

#include "CommPortRS232.h"
#include "ControllerFactory.h"
#include "ControllerIdentity.h"
#include "ControllerTables.h"
#include "Gen11Controller.h"
#include "Gen7Controller.h"
#include "Gen8Controller.h"
#include "GenerationRegistry.h"
#include "KontrolerZefo_v2.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v11.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace both_controllers_offer {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kSettingsWrite = 0x1A;

// A simulated controller: its generation and the identity it reports.
struct TKind {
    int generation;
    zefo::ControllerIdentity identity;
};

// Identities (model, controller type, board, cylinder variant). Model 3 is
// the brand's "Nolar Velmor", hardware type 3: every correction map, the
// injector control mode and heater, the engine-load limit, the additional
// cut-off, the half-sequence enleanment and, from generation 7 on, the VLM2
// adaptation. Model 7 has the OBD adapter instead of VLM2 (hardware type
// 7); model 8 is hardware type 5, without the RPM and temperature
// correction, the positive line, the camshaft and Wankel settings, VLM2 and
// the emulation. From generation 11 on board 2 emulates the lambda probe.
// Controller type 1 has the gas-only mode, type 2 not (both hardware type 0).
constexpr zefo::ControllerIdentity kVelmor{3, 0, 4, 4};
constexpr zefo::ControllerIdentity kVelmorOnBoard2{3, 0, 2, 4};
constexpr zefo::ControllerIdentity kObdModel{7, 0, 4, 4};
constexpr zefo::ControllerIdentity kObdModelOnBoard2{7, 0, 2, 4};
constexpr zefo::ControllerIdentity kHardwareType5{8, 0, 2, 4};
constexpr zefo::ControllerIdentity kWithGasOnly{3, 1, 2, 4};
constexpr zefo::ControllerIdentity kWithoutGasOnly{3, 2, 2, 4};
// Model 1 on board 4 is the brand's "Quorvantel Nolar", hardware type 1:
// the temperature correction and the injector heater, no VLM2.
constexpr zefo::ControllerIdentity kNolar{1, 0, 4, 4};

const TKind kVelmor4{4, kVelmor};
const TKind kObdModel4{4, kObdModel};
const TKind kVelmor6{6, kVelmor};
const TKind kVelmor7{7, kVelmor};
const TKind kVelmor10OnBoard2{10, kVelmorOnBoard2};
const TKind kEmulatingVelmor{11, kVelmorOnBoard2};
const TKind kVelmor11OnBoard4{11, kVelmor};
const TKind kObdModel11{11, kObdModelOnBoard2};
const TKind kHardwareType5Of7{7, kHardwareType5};
const TKind kHardwareType5Of11{11, kHardwareType5};
const TKind kGasOnly11{11, kWithGasOnly};
const TKind kWithoutGasOnly11{11, kWithoutGasOnly};
const TKind kNolar7{7, kNolar};

// One setting as both controllers hold it: a raw bit, or `count` raw bytes
// from `byte` on, each of the given value.
struct TSetting {
    int number;
    bool bit;
    std::uint8_t controllers;
    std::uint8_t files;
    std::size_t byte = 0;
    std::size_t count = 1;
};

// The VLM2 open-loop correction map, which the controller keeps apart from
// its settings image (read by 0xF0 0x6F, written by 0xF0 0x78).
constexpr int kOpenLoopMap = 828;
// The petrol and gas 3D maps the controller collects, also apart from its
// image (read by 0xF0 0x5A, written by 0xF0 0x5B and 0x5C): 29 flag bytes,
// then the cells.
constexpr int kPetrolMap3D = 1220;
constexpr int kGasMap3D = 1221;
constexpr std::size_t kFirstCellByte = 29;
bool IsCollectedMap(int number) { return number == kPetrolMap3D || number == kGasMap3D; }

struct TCase {
    const char* name;
    // The controller that saved the file; none: the old 700-byte format.
    std::optional<TKind> savedBy;
    TKind connected;
    // Left as the connected controller holds them.
    std::vector<TSetting> kept;
    // Taken from the file: both controllers offer them.
    std::vector<TSetting> loaded;
    // Another hardware type: the fitter said Yes to the conversion question.
    bool conversion = false;
    friend std::ostream& operator<<(std::ostream& out, const TCase& c) { return out << c.name; }
};

// Settings every controller offers.
const TSetting kReducerThreshold{105, false, 30, 40};
const TSetting kCalibrated{174, true, 1, 1};
// A cell of each correction map clear of the first row of the RPM map.
const TSetting kRpmCorrection{1210, false, 0x77, 0x11, 100};
const TSetting kTemperatureCorrection{1211, false, 0x66, 0x22, 5};
const TSetting kPressureCorrection{1216, false, 0x55, 0x33, 3};
// A wide-band probe (code 128); hardware type 5 has the narrow-band one
// alone (code 0).
const TSetting kWideBandProbe{120, false, 128, 0};
// A board that emulates the probe serves the narrow-band kind 0; a board 4
// of the same hardware with the narrow-band kind 2.
const TSetting kEmulatedProbe{120, false, 0, 128};
const TSetting kProbeKind2{120, false, 2, 0};
// The emulation switched on at 123 on the emulating board, off at 64 on
// another; a board that does not emulate holds it off.
const TSetting kEmulationOn{900, true, 1, 0};
const TSetting kEmulationThreshold{901, false, 123, 64};
const TSetting kEmulationHeldOff{900, true, 0, 1};
const TSetting kOtherThreshold{901, false, 64, 99};
// VLM2: the 3D adaptation, the adaptation assistant, the auto stop and the
// learned open-loop map; a controller without VLM2 holds the 3D switch off.
// The 3D adaptation yields to the OBD adaptation, which a controller
// without the adapter holds off: the file's, switched on, never reaches it.
const TSetting kAdaptation3D{1232, true, 1, 0};
const TSetting kObdAdaptationHeldOff{720, true, 0, 1};
const TSetting kAssistant{813, true, 1, 0};
const TSetting kAutoStop{825, true, 1, 0};
const TSetting kLearnedOpenLoopMap{kOpenLoopMap, false, 0x90, 0x70, 0, 96};
// Ten cells of each 3D map collected on the file's car at 4.4 and 2.9 ms.
// Every load starts the connected controller's maps afresh (0xF0 0x2A), as
// connecting does, so what it keeps of them is empty cells.
const TSetting kPetrolMapCells{kPetrolMap3D, false, 0, 0x2C, kFirstCellByte + 40, 10};
const TSetting kGasMapCells{kGasMap3D, false, 0, 0x1D, kFirstCellByte + 40, 10};
// The OBD adaptation on, injector 3 in bank 2, its threshold, the demanded
// corrections of both banks and the correction reduction; a controller
// without the adapter holds the adaptation off and every injector in bank 1.
const std::vector<TSetting> kObdAdaptation{
    kCalibrated,          {720, true, 1, 0},        {2013, true, 0, 1}, {730, false, 3, 2},
    {910, false, 0x90, 0x70}, {911, false, 0x91, 0x71}, {2120, true, 1, 0}};
// Held off on hardware type 5, and the reducer's pressure release, which
// the working pressure's rule sends again after the settings write
// (0xF0 0x61).
const std::vector<TSetting> kHeldOnHardwareType5{
    {177, true, 1, 0}, {1333, true, 1, 0}, {1326, true, 1, 0}, {1320, false, 0x5B, 0x64}};

std::vector<TSetting> Join(std::initializer_list<std::vector<TSetting>> parts)
{
    std::vector<TSetting> all;
    for (const std::vector<TSetting>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const TCase kCases[] = {
    // The lambda emulation: offered on generation 11's board 2 alone.
    {"AnEmulatingBoardKeepsItsEmulationAndProbeOverABoard4File", kVelmor11OnBoard4, kEmulatingVelmor,
     {kEmulationOn, kEmulationThreshold, kEmulatedProbe}, {kRpmCorrection}},
    {"AnEmulatingBoardKeepsItsEmulationOverAGeneration10Board2File", kVelmor10OnBoard2, kEmulatingVelmor,
     {kEmulationOn, kEmulationThreshold}, {kRpmCorrection}},
    {"AGeneration7BoardKeepsItsThresholdOverAnEmulatingBoardsFile", kEmulatingVelmor, kVelmor7,
     {kEmulationHeldOff, kOtherThreshold, kObdAdaptationHeldOff}, {kAdaptation3D}},
    {"ABoard4KeepsItsThresholdAndProbeOverAnEmulatingBoardsFile", kEmulatingVelmor, kVelmor11OnBoard4,
     {kEmulationHeldOff, kOtherThreshold, kObdAdaptationHeldOff, kProbeKind2},
     {kAdaptation3D, kPetrolMapCells, kGasMapCells}},
    {"ABoard4FileLoadsTheProbeIntoABoard4", kVelmor11OnBoard4, kVelmor11OnBoard4, {}, {kWideBandProbe}},

    // Hardware type 5: none of its held or missing settings reach a Velmor.
    {"AHardwareType5FileLeavesTheVelmorsHardwareMapsProbeAndOpenLoopMap", kHardwareType5Of11, kVelmor11OnBoard4,
     Join({{kRpmCorrection, kTemperatureCorrection, kPressureCorrection, kLearnedOpenLoopMap, kWideBandProbe,
            kPetrolMapCells, kGasMapCells},
           kHeldOnHardwareType5}),
     {kReducerThreshold}, true},
    // Files from before generation 8 knew no probe kind 4, which such a
    // load gives a probe of its own choice; a probe the file's controller
    // had no choice of stays as the Velmor has it.
    {"AHardwareType5FileOfGeneration7LeavesTheVelmorsProbe", kHardwareType5Of7, kVelmor11OnBoard4,
     {kWideBandProbe}, {kReducerThreshold}, true},
    // Without VLM2, the OBD model's file leaves every VLM2 setting; it has
    // the pressure correction alone of the maps.
    {"AnObdModelsFileLeavesTheVelmorsVlm2AndCorrections", kObdModel11, kEmulatingVelmor,
     {kObdAdaptationHeldOff, kAdaptation3D, kAssistant, kAutoStop, kLearnedOpenLoopMap, kRpmCorrection,
      kTemperatureCorrection},
     {kPressureCorrection, kEmulationThreshold}, true},
    {"AVelmorsFileLoadsEverythingIntoTheSameVelmor", kEmulatingVelmor, kEmulatingVelmor, {kObdAdaptationHeldOff},
     Join({{kEmulationOn, kEmulationThreshold, kAdaptation3D, kAssistant, kAutoStop, kLearnedOpenLoopMap,
            kRpmCorrection, kTemperatureCorrection, kPressureCorrection},
           kHeldOnHardwareType5})},

    // The OBD adaptation, from generation 4 on, and its settings of later
    // generations.
    {"AVelmorsFileLeavesTheObdModelsAdaptation", kEmulatingVelmor, kObdModel11, kObdAdaptation,
     {kPressureCorrection, kEmulationThreshold}, true},
    {"AnObdModelsFileLoadsItsAdaptationIntoTheObdModel", kObdModel11, kObdModel11, {}, kObdAdaptation},
    {"AVelmorsFileOfGeneration4LeavesTheObdModelsCutOffLoadLimitAndEnleanment", kVelmor4, kObdModel4,
     {{700, false, 0, 3}, {710, false, 100, 80}, {702, false, 128, 106}}, {kReducerThreshold}, true},
    {"AVelmorsFileOfGeneration4LoadsCutOffLoadLimitAndEnleanment", kVelmor4, kVelmor4, {},
     {{700, false, 0, 3}, {710, false, 100, 80}, {702, false, 128, 106}}},

    // A file of a generation before a setting's leaves it.
    {"AGeneration4FileLeavesTheAdaptation3DOfAGeneration7Board", kVelmor4, kVelmor7,
     {kObdAdaptationHeldOff, kAdaptation3D}, {kReducerThreshold}},
    {"AGeneration6FileLeavesTheAdaptation3DAndEmulationOfAGeneration11Board", kVelmor6, kEmulatingVelmor,
     {kObdAdaptationHeldOff, kAdaptation3D, kEmulationOn, kEmulationThreshold}, {kReducerThreshold}},
    {"AGeneration7FileLoadsTheAdaptation3DAssistantAndMapsIntoAGeneration7Board", kVelmor7, kVelmor7,
     {kObdAdaptationHeldOff},
     {kAdaptation3D, kAssistant, kPetrolMapCells, kGasMapCells}},
    // A controller without VLM2 collects its maps for no adaptation: none of
    // its file's map bytes reach a VLM2 board.
    {"ANolarsFileOfGeneration7LeavesNoMapCellOnAGeneration7Velmor", kNolar7, kVelmor7,
     {kObdAdaptationHeldOff, kAdaptation3D, kPetrolMapCells, kGasMapCells}, {kReducerThreshold}, true},

    // The gas-only mode: controller type 1 of generation 11.
    {"AGasOnlyControllerKeepsItsModeOverAFileOfAControllerWithoutIt", kWithoutGasOnly11, kGasOnly11,
     {{2206, true, 1, 0}}, {kReducerThreshold}},
    {"AGasOnlyControllersFileLoadsTheModeIntoAGasOnlyController", kGasOnly11, kGasOnly11, {},
     {{2206, true, 1, 0}}},

    // The old format's controller is hardware type 2 of generation 2: no
    // strong RPM signal, injector control mode or heater there, nor on
    // hardware type 3 the first; the RPM signal threshold, the positive line
    // and the Renix injectors both have.
    {"AnOldFileLeavesWhatItsControllerOrTheVelmorLacks", std::nullopt, kVelmor4,
     {{171, true, 1, 0}, {223, false, 1, 2}, {224, true, 1, 0}},
     {{121, false, 0x20, 0x30}, {177, true, 0, 1}, {170, true, 0, 1}}},
};

// Where a generation's simulated controller keeps its settings: its tables.
const zefo::ControllerTables& TablesOf(const TKind& kind)
{
    switch (kind.generation) {
    case 2: return zefo::Gen2Tables();
    case 3: return zefo::Gen3Tables();
    case 4: return zefo::Gen4Tables();
    case 5: return zefo::Gen5Tables();
    case 6: return zefo::Gen6Tables();
    case 7: return zefo::Gen7Tables();
    case 8: return zefo::Gen8Tables();
    case 9: return zefo::Gen9Tables();
    case 10: return zefo::Gen10Tables();
    default: return zefo::Gen11Tables(kind.identity.board == 2);
    }
}

// The settings a settings write carries, as the controller stores them.
struct TCarried {
    zefo::Gen2SettingsImage image;
    std::set<int> numbers;
};

// Generation 11 on board 2 is the variant whose image and settings write
// lack the petrol addition.
bool IsVariant(const TKind& kind) { return kind.generation == 11 && kind.identity.board == 2; }

std::unique_ptr<zefo::SimulatedController> SimulatedControllerOf(const TKind& kind)
{
    if (kind.generation == 11)
        return std::make_unique<zefo::Gen11Controller>(1, IsVariant(kind));
    return zefo::MakeController(kind.generation);
}

// A simulated controller of one kind and the program's definition of its
// generation on the line to it.
class ControllerOnTheLine {
public:
    explicit ControllerOnTheLine(const TKind& kind)
        : kind_(kind), controller_(SimulatedControllerOf(kind)),
          simulated_(dynamic_cast<zefo::Gen2Controller&>(*controller_))
    {
        simulated_.SetIdentity(kind.identity);
        gentest::UseProgramClock(simulated_.Simulator());
    }
    ~ControllerOnTheLine() { controller_->StopThread(); }
    ControllerOnTheLine(const ControllerOnTheLine&) = delete;
    ControllerOnTheLine& operator=(const ControllerOnTheLine&) = delete;

    void Put(const TSetting& setting, std::uint8_t raw)
    {
        if (IsCollectedMap(setting.number)) {
            collected_.push_back({setting, raw});
            return;
        }
        if (setting.number == kOpenLoopMap) {
            if (auto* const vlm2 = dynamic_cast<zefo::Gen8Controller*>(&simulated_))
                vlm2->SetOpenLoopCorrectionMap(Bytes(setting.count, raw));
            return;
        }
        for (std::size_t i = setting.byte; i < setting.byte + setting.count; ++i) {
            if (setting.bit)
                simulated_.SetSettingBit(setting.number, raw != 0);
            else
                simulated_.SetSetting(setting.number, raw, i);
        }
    }
    // What the controller holds of the setting's raw byte `byte`.
    std::uint8_t Held(const TSetting& setting, std::size_t byte) const
    {
        if (setting.number == kOpenLoopMap)
            return dynamic_cast<const zefo::Gen8Controller&>(simulated_).OpenLoopCorrectionMap().at(byte);
        if (IsCollectedMap(setting.number)) {
            const auto& maps = dynamic_cast<const zefo::Gen7Controller&>(simulated_);
            return (setting.number == kPetrolMap3D ? maps.PetrolMap() : maps.GasMap()).Image().at(byte);
        }
        return setting.bit ? static_cast<std::uint8_t>(simulated_.SettingBit(setting.number))
                           : simulated_.Setting(setting.number, byte);
    }

    // Opens the line, sets the definition up and reads every setting.
    void Connect()
    {
        port_->SetPortName(simulated_.PortName());
        port_->SetBaud(57600);
        ASSERT_TRUE(port_->Open()) << port_->GetLastError().toStdString();
        definition_ = zefo::GenerationRegistry::BuiltIn().Construct(
            static_cast<std::uint32_t>(kind_.generation), {port_, QString(), IsVariant(kind_)});
        ASSERT_NE(definition_, nullptr);
        definition_->Setup(nullptr);
        definition_->Connect();
        controller_->StartThread();
        ASSERT_TRUE(definition_->ReadAllSettingsAndWait());
        ASSERT_TRUE(RunUntilIdle());
        PutCollectedMaps();
    }
    QByteArray Save()
    {
        TSerializacjaDanych stream;
        definition_->GetKontrolerZefo()->SaveSettings(stream);
        return stream.GetBytes();
    }
    // Loads the file as the program does and runs until the writes that
    // follow, and those they bring about, are out; the settings write.
    Bytes Load(const QByteArray& file, bool conversion)
    {
        if (conversion)
            definition_->GetKontrolerZefo()->AllowSettingsConversion();
        const std::size_t before = simulated_.Simulator().Requests().size();
        TSerializacjaDanych stream;
        stream.SetBytes(file);
        std::int32_t formatVersion = 0;
        TInfoOFirmware fileFirmware;
        EXPECT_EQ(definition_->GetKontrolerZefo()->LoadSettings(stream, formatVersion, fileFirmware), 0);
        EXPECT_TRUE(RunUntilIdle());
        RunOnce();
        EXPECT_TRUE(RunUntilIdle());
        const std::vector<Bytes> requests = simulated_.Simulator().Requests();
        for (std::size_t i = requests.size(); i-- > before;) {
            if (requests[i].size() > 1 && requests[i][1] == kSettingsWrite)
                return requests[i];
        }
        return {};
    }

    // What the settings write `frame` carries, read as this controller
    // reads it.
    TCarried Carried(const Bytes& frame) const
    {
        const zefo::ControllerTables& tables = TablesOf(kind_);
        TCarried carried{zefo::Gen2SettingsImage(tables.image), {}};
        const auto write =
            std::find_if(tables.packets.begin(), tables.packets.end(),
                         [](const zefo::DevicePacket& packet) { return packet.command == kSettingsWrite; });
        if (write == tables.packets.end()) {
            ADD_FAILURE() << "no settings write in the tables";
            return carried;
        }
        EXPECT_TRUE(carried.image.Store(write->payload, frame, 2));
        for (const zefo::Gen2PayloadItem& item : write->payload) {
            carried.numbers.insert(item.number);
            carried.numbers.insert(item.bits.begin(), item.bits.end());
        }
        return carried;
    }

    TZefo_v2& Definition() { return *definition_; }
    void ExpectNoLineFaults() { gentest::ExpectNoLineFaults(simulated_.Simulator()); }

private:
    void RunOnce()
    {
        definition_->GetQueue().Poll();
        definition_->GetSecondQueue().Poll();
        definition_->Process();
    }
    bool RunUntilIdle()
    {
        // Only a failing test waits this long.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (definition_->GetQueue().IsBusy() || definition_->GetSecondQueue().IsBusy()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            RunOnce();
        }
        return true;
    }

    // Connecting starts the 3D maps afresh: cells collected since go into
    // the controller and the program's copy alike, as a drive would.
    void PutCollectedMaps()
    {
        if (collected_.empty())
            return;
        auto& maps = dynamic_cast<zefo::Gen7Controller&>(simulated_);
        zefo::Gen7Map petrol = maps.PetrolMap();
        zefo::Gen7Map gas = maps.GasMap();
        for (const auto& [setting, raw] : collected_) {
            zefo::Gen7Map& map = setting.number == kPetrolMap3D ? petrol : gas;
            Bytes image = map.Image();
            TVirtualZefoHardParameter& copy = ustest::Hard(*definition_, setting.number);
            for (std::size_t i = setting.byte; i < setting.byte + setting.count; ++i) {
                image.at(i) = raw;
                copy.SetRawByte(static_cast<unsigned>(i), raw);
            }
            map.SetImage(image);
        }
        maps.SetMaps(petrol, gas);
    }

    TKind kind_;
    std::vector<std::pair<TSetting, std::uint8_t>> collected_;
    std::unique_ptr<zefo::SimulatedController> controller_;
    zefo::Gen2Controller& simulated_;
    std::shared_ptr<TCommPort_RS232> port_ = std::make_shared<TCommPort_RS232>();
    std::unique_ptr<TZefo_v2> definition_;
};

std::vector<TSetting> AllOf(const TCase& c) { return Join({c.kept, c.loaded}); }

// The file the program saves from a simulated controller of the case's file
// kind that holds the file's value of every setting the case names.
QByteArray SavedFile(const TCase& c)
{
    ControllerOnTheLine writer(*c.savedBy);
    for (const TSetting& setting : AllOf(c))
        writer.Put(setting, setting.files);
    writer.Connect();
    const QByteArray file = writer.Save();
    writer.ExpectNoLineFaults();
    return file;
}

// Where the old 700-byte format keeps the settings the table names: a raw
// byte, or a raw bit under its mask.
struct TOldPlace {
    int number;
    int offset;
    std::uint8_t mask;
};
constexpr TOldPlace kOldPlaces[] = {{121, 325, 0}, {170, 308, 4}, {171, 26, 2},
                                    {177, 26, 128}, {223, 698, 0}, {224, 308, 8}};

// The old format: the short string "ZefoUstV2" in a field of width 10, the
// generation byte 2, and the case's file values where the layout keeps
// them.
QByteArray OldFile(const TCase& c)
{
    QByteArray file(700, '\0');
    file[0] = 9;
    std::memcpy(file.data() + 1, "ZefoUstV2", 9);
    file[11] = 2;
    for (const TSetting& setting : AllOf(c)) {
        const auto* const place = std::find_if(std::begin(kOldPlaces), std::end(kOldPlaces),
                                               [&setting](const TOldPlace& p) { return p.number == setting.number; });
        if (place == std::end(kOldPlaces))
            throw std::logic_error("no place in the old format for " + std::to_string(setting.number));
        char& byte = file[place->offset];
        if (place->mask == 0)
            byte = static_cast<char>(setting.files);
        else if (setting.files != 0)
            byte = static_cast<char>(byte | place->mask);
    }
    return file;
}

// The setting's raw bit, or its raw bytes, as `rawByte` reads them.
Bytes RawOf(const TSetting& setting, const std::function<std::uint8_t(std::size_t)>& rawByte)
{
    Bytes raw;
    for (std::size_t i = setting.byte; i < setting.byte + setting.count; ++i)
        raw.push_back(rawByte(i));
    return raw;
}

// `raw` in every byte of the setting: in the settings write where it
// carries the setting, on the controller and in the program's copy.
void ExpectHeld(ControllerOnTheLine& line, const TCarried& carried, const TSetting& setting, std::uint8_t raw)
{
    SCOPED_TRACE(testing::Message() << "setting " << setting.number);
    const Bytes expected(setting.count, raw);
    if (carried.numbers.contains(setting.number)) {
        EXPECT_EQ(RawOf(setting,
                        [&](std::size_t i) {
                            return setting.bit ? static_cast<std::uint8_t>(carried.image.RawBit(setting.number))
                                               : carried.image.RawByte(setting.number, i);
                        }),
                  expected)
            << "in the settings write";
    }
    EXPECT_EQ(RawOf(setting, [&](std::size_t i) { return line.Held(setting, i); }), expected) << "on the controller";
    const TVirtualZefoHardParameter& copy = ustest::Hard(line.Definition(), setting.number);
    EXPECT_EQ(RawOf(setting,
                    [&](std::size_t i) {
                        return setting.bit ? copy.GetRawBit(0) : copy.GetRawByte(static_cast<unsigned>(i));
                    }),
              expected)
        << "in the program";
}

class ALoad : public ::testing::TestWithParam<TCase> {};

TEST_P(ALoad, ChangesOnlyWhatBothControllersLetTheFitterSet)
{
    const TCase& c = GetParam();
    const QByteArray file = c.savedBy ? SavedFile(c) : OldFile(c);
    ControllerOnTheLine connected(c.connected);
    for (const TSetting& setting : AllOf(c))
        connected.Put(setting, setting.controllers);
    ASSERT_NO_FATAL_FAILURE(connected.Connect());
    const Bytes write = connected.Load(file, c.conversion);
    ASSERT_FALSE(write.empty());
    const TCarried carried = connected.Carried(write);
    for (const TSetting& setting : c.kept)
        ExpectHeld(connected, carried, setting, setting.controllers);
    for (const TSetting& setting : c.loaded)
        ExpectHeld(connected, carried, setting, setting.files);
    connected.ExpectNoLineFaults();
}

INSTANTIATE_TEST_SUITE_P(ControllerKinds, ALoad, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The emulation's bytes in the generation-11 settings write: the switch
// 900 in bit 7 of frame byte 293, the threshold 901 in frame byte 1010, and
// the RPM correction map's first row from frame byte 310 on.
constexpr std::size_t kEmulationSwitchByte = 293;
constexpr std::uint8_t kEmulationSwitchMask = 0x80;
constexpr std::size_t kEmulationThresholdByte = 1010;
constexpr std::size_t kFirstRowInSettingsWrite = 310;
constexpr int kFirstEmulationSetting = 2400;
constexpr int kRpmCorrectionMap = 1210;

// A board of the Velmor that does not emulate, and the emulating board.
const ustest::TIdentity kFilesVelmorOnBoard4{3, 0, 4};
const ustest::TIdentity kFilesEmulatingVelmor{3, 0, 2};

// The file's emulation: off at 64, with one emulation setting.
void PutFilesEmulation(TZefo_v2& writer)
{
    ustest::Hard(writer, 900).SetRawBitValue(0, 0);
    ustest::Hard(writer, 901).SetRawByte(0, 64);
    ustest::Hard(writer, kFirstEmulationSetting).SetRawByte(0, 0x55);
}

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
        file.SetBytes(ustest::FileOf<TZefo_v11>(identity, PutFilesEmulation));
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
    const Bytes write = LoadFileOf(kFilesVelmorOnBoard4);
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
    const Bytes write = LoadFileOf(kFilesEmulatingVelmor);
    ASSERT_GT(write.size(), kEmulationThresholdByte);
    EXPECT_EQ(write[kEmulationSwitchByte] & kEmulationSwitchMask, 0);
    EXPECT_EQ(write[kEmulationThresholdByte], 64);
    EXPECT_FALSE(controller_.SettingBit(900));
    EXPECT_EQ(controller_.Setting(901), 64);
}

// Without a controller the file is the only source: the board-4 file's
// emulation settings load as they stand.
TEST(ALoadWithoutAController, FollowsTheFile)
{
    const std::unique_ptr<TZefo_v11> offline = ustest::Offline<TZefo_v11>();
    ASSERT_EQ(ustest::Load(*offline, ustest::FileOf<TZefo_v11>(kFilesVelmorOnBoard4, PutFilesEmulation)), 0);
    EXPECT_EQ(ustest::Raw(*offline, 901), Bytes{64});
}

} // namespace both_controllers_offer

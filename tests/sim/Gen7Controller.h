#pragma once

#include "Gen56Controller.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace zefo {

// Where a generation-7 live-data frame keeps what follows the 56 bytes it
// shares with generation 2.
struct Gen7LiveFrame {
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kShared = 56;
    // In the shared heater byte: the reducer's pressure is being let out.
    static constexpr std::uint8_t kPressureRelease = 0x10;
    // Block number in bits 5..0; bits 7 (gas) and 6 (petrol) are the maps'
    // approximation flags in an even block, their status flags in an odd one.
    static constexpr std::size_t kBlockHeader = 56;
    static constexpr std::size_t kPetrolCells = 57;
    static constexpr std::size_t kGasCells = 61;
    // Collected flags of the block: petrol cell i in bit 2i, gas cell i in 2i+1.
    static constexpr std::size_t kCellFlags = 65;
    static constexpr std::size_t kEngineLoad = 66;
    static constexpr std::size_t kObdFlags = 67;
    static constexpr std::size_t kFaultCodes = 68;
    static constexpr std::size_t kObdTrims = 69;
    static constexpr std::size_t kObdEngineSpeed = 73;
    static constexpr std::size_t kControllerTrims = 75;
    static constexpr std::size_t kVlm2ShortTermTrim = 79;
    // In the shared valve byte: the car was started in emergency mode.
    static constexpr std::uint8_t kStartedInEmergency = 0x08;
};

// One 3D map as the controller collects it: 12 engine-speed rows (500 to
// 6000 rpm) by 19 manifold-pressure columns (10 to 100 kPa, or 20 to 200 on
// a turbocharged engine) of 0.1 ms, and a collected flag per cell; cell
// k = column + 19 x row.
struct Gen7Map {
    static constexpr std::size_t kColumns = 19;
    static constexpr std::size_t kRows = 12;
    static constexpr std::size_t kCells = kColumns * kRows;
    static constexpr std::size_t kFlagBytes = 29;
    static constexpr std::size_t kBlockCells = 4;
    static constexpr std::size_t kBlocks = kCells / kBlockCells;

    std::array<std::uint8_t, kCells> cells {};
    std::bitset<kCells> collected;

    // The cell a working point falls in (rpm, 0.01 bar): the row and the
    // column whose step it lies in, the first or last beyond the axes.
    static std::size_t CellAt(int rpm, int manifoldPressure, bool turbo);
    // The manifold pressure (0.01 bar) of a cell's column.
    static int PressureOf(std::size_t cell, bool turbo);

    // 29 flag bytes (cell k in bit k mod 8 of byte k div 8), then the cells.
    Bytes Image() const;
    void SetImage(const Bytes& image);
    void Collect(std::size_t cell, std::uint8_t tenths);
    bool IsComplete() const { return collected.all(); }
};

// A generation-7 controller: generation 6 (whose device is generation 5's
// on generation-6 tables) with the 3D petrol and gas maps
// (whole on 0xF0 0x5A 0x01 / 0x02, written by 0x5B / 0x5C, one block of four
// cells of each in every 80-byte live-data frame, the frames walking through
// the 57 blocks), the lock map 1230, the reducer, engine, OBD and emergency
// settings after generation 6's (1429-byte image, Gen7Tables), their writes,
// the reads 0x5D, 0x5E, 0x69 0x00, 0x6B 0x00 and 0x6E 0x00, and the limit of
// emergency starts written by 0x6A 0x00 or by 0x6A 0x01, which also clears
// the count of starts made.
// Both maps start empty. While the engine runs, the cell of its working
// point is collected with the time the engine needs at the cell's pressure:
// on the petrol map while it runs on petrol, on the gas map while it runs on
// gas. 0xF0 0x2A 0x01 / 0x02 empty a map.
class Gen7Controller : public Gen5Controller {
public:
    explicit Gen7Controller(std::uint32_t seed = 1);
    explicit Gen7Controller(ControllerSimulator& simulator, std::uint32_t seed = 1);
    ~Gen7Controller() override;

    // The maps this controller holds from now on, as if written.
    void SetMaps(const Gen7Map& petrol, const Gen7Map& gas);

    Gen7Map PetrolMap() const;
    Gen7Map GasMap() const;
    int MapClears() const;
    int StartsInEmergency() const;
    void SetStartsInEmergency(int count);
    // Whether the live data reports the reducer's pressure being let out.
    void ReportPressureRelease(bool releasing);
    // Whether the live data reports a start in emergency mode.
    void ReportStartedInEmergency(bool started);

protected:
    // A controller of a later generation on its own tables (see Gen5Controller).
    Gen7Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed);

    Bytes BuildLiveFrame() const override;
    void OnLiveFrameSent() override;
    void LearnAt(const WorkingPoint& point) override;

private:
    void RegisterGeneration7();
    std::optional<Bytes> ClearMap(const Bytes& request);
    std::optional<Bytes> ReadMap(const Bytes& request) const;
    std::optional<Bytes> WriteMap(Gen7Map& map, const Bytes& request);
    Bytes SettingBytes(int number, std::size_t count) const;

    Gen7Map petrol_;
    Gen7Map gas_;
    // The block the next live-data frame carries.
    std::size_t nextBlock_ = 0;
    int mapClears_ = 0;
    int startsInEmergency_ = 3;
    bool pressureRelease_ = false;
    bool startedInEmergency_ = false;
};

} // namespace zefo

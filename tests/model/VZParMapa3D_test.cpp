/*
 * Checks a map parameter whose 228 cells, 19 per row over 12 rows, sit in 257 raw bytes: 29 flag
 * bytes with one bit per cell, then one byte per cell read as raw × 0.1. Cells arrive either as a
 * whole image, decoded on the next Cycle, or as four-cell blocks, where SetBlockNumber(n) selects
 * cells 4n to 4n+3 and the block bytes and flag bits follow. When both arrive in one cycle, the
 * image wins and the block is dropped. Block numbers also count passes and drive the not-collected
 * event, and an axis change restarts the block position.
 */
#include "Mapa3DTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

MapImage CountingImage()
{
    // All flag bits are set and cell k holds raw k, so cell k reads k × 0.1; cell 20 reads 2.0.
    MapImage image;
    for (int i = 0; i < 29; ++i)
        image.bytes[i] = 0xFF;
    for (int k = 0; k < 228; ++k)
        image.bytes[29 + k] = static_cast<std::uint8_t>(k);
    return image;
}

// One live-data frame's items for a map, in the order the decoders pass them.
void Block(TVZPar_template3DMap& map, std::uint8_t number, const std::uint8_t (&bytes)[4], std::uint8_t flags)
{
    // Odd block numbers set the status flag and even ones the approximation flag, before the
    // bytes.
    map.SetBlockNumber(number);
    if (number % 2)
        map.SetStatusFlag(0, 0x40);
    else
        map.SetApproximationFlag(0, 0x40);
    for (int i = 0; i < 4; ++i)
        map.SetBlockByte(i, bytes[i]);
    // Flag bits for positions 3 down to 0 sit at bits 6, 4, 2 and 0 of flags, so 0b01000001 flags
    // positions 3 and 0.
    for (int i = 3; i >= 0; --i)
        map.SetBlockFlagBit(i, flags, static_cast<std::uint8_t>(1u << (2 * i)));
}

} // namespace

TEST(Mapa3D, WholeImageReadBackCellByCell)
{
    auto map = MakeCollectedMap();
    int changes = 0;
    map->ChangeEvent.Add(TVirtualZefoClosure(&changes, 1, [&changes] { ++changes; }));
    ASSERT_EQ(map->GetRawByteCount(), 257);
    ASSERT_EQ(map->GetCellCount(), 228);
    MapImage image = CountingImage();
    // Raw 255 in the last cell reads 25.5.
    image.Set(227, 255);
    image.SendTo(*map);
    Cycle(*map);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(map->IsChanged());
    // Cells are row-major: cell k is column k % 19 of row k / 19, so cell 20 is column 1 of row 1.
    for (int k = 0; k < 227; ++k) {
        EXPECT_NEAR(map->GetCellValue(k), k * 0.1, 1e-9) << k;
        EXPECT_TRUE(map->IsCellFlagSet(k)) << k;
        EXPECT_DOUBLE_EQ(map->GetCellValueAt(k % 19, k / 19), map->GetCellValue(k));
        EXPECT_EQ(map->GetCellRow(k), k / 19);
    }
    EXPECT_DOUBLE_EQ(map->GetCellValue(227), 25.5);
    EXPECT_FALSE(map->IsCellFilled(0)); // 0.0 is never filled, whatever the flag
    EXPECT_TRUE(map->IsCellFilledAt(1, 0));
    // X repeats along each row, so column 18 and cell 227 both sit at 100; Y is 1000 for row 1 and
    // 6000 for the last row.
    EXPECT_DOUBLE_EQ(map->GetX(18), 100.0);
    EXPECT_DOUBLE_EQ(map->GetY(19), 1000.0);
    EXPECT_DOUBLE_EQ(map->GetX(227), 100.0);
    EXPECT_DOUBLE_EQ(map->GetY(227), 6000.0);
    // Nothing new arrived, so this cycle reports no change.
    Cycle(*map);
    EXPECT_FALSE(map->IsChanged());
    EXPECT_THROW(map->GetCellValue(228), std::out_of_range);
    EXPECT_THROW(map->GetCellRow(-1), std::out_of_range);
}

TEST(Mapa3D, FlagAreaWalksOnlyTheCellsThatExist)
{
    auto map = MakeCollectedMap();
    MapImage image;
    // Cell k owns bit k % 8 of flag byte k / 8.
    image.bytes[0] = 0x05;  // cells 0 and 2
    image.bytes[28] = 0xF8; // cell 227; bits 4 to 7 belong to no cell
    // Raw 30 reads 3.0, but with its flag clear the cell does not count as filled.
    image.Set(5, 30, false);
    image.SendTo(*map);
    Cycle(*map);
    for (int k = 0; k < 228; ++k)
        EXPECT_EQ(map->IsCellFlagSet(k), k == 0 || k == 2 || k == 227) << k;
    EXPECT_DOUBLE_EQ(map->GetCellValue(5), 3.0);
    EXPECT_FALSE(map->IsCellFilled(5));
}

TEST(Mapa3D, FourCellsAtATimeReadBackCellByCell)
{
    auto map = MakeCollectedMap();
    MapImage image = CountingImage();
    image.bytes[28] = 0xF0; // the unused half of the last flag byte must survive
    image.SendTo(*map);
    Cycle(*map);
    const std::uint8_t raw[4] = {200, 201, 0, 255};
    // Block 5 covers cells 20 to 23, which are raw bytes 49 to 52 after the 29 flag bytes.
    Block(*map, 5, raw, 0b01000001); // positions 0 and 3 collected
    Cycle(*map);
    EXPECT_TRUE(map->IsChanged());
    EXPECT_TRUE(map->IsCellDataChanged());
    const double expected[4] = {20.0, 20.1, 0.0, 25.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(map->GetCellValue(20 + i), expected[i], 1e-9);
        EXPECT_EQ(map->GetRawByte(49 + i), raw[i]);
        EXPECT_EQ(map->IsCellFlagSet(20 + i), i == 0 || i == 3);
    }
    EXPECT_NEAR(map->GetCellValue(19), 1.9, 1e-9);
    EXPECT_NEAR(map->GetCellValue(24), 2.4, 1e-9);
    // Cells 16 to 19 keep bits 0 to 3 from the image, and cells 20 and 23 set bits 4 and 7.
    EXPECT_EQ(map->GetRawByte(2), 0b10011111); // flags of cells 16..23 packed back
    EXPECT_EQ(map->GetRawByte(28), 0xF0);      // cells 224..227 cleared by no block yet

    const std::uint8_t last[4] = {1, 2, 3, 4};
    // Block 56 covers cells 224 to 227. All four flags fill the low half of byte 28, which with
    // the kept high half gives 0xFF.
    Block(*map, 56, last, 0b01010101);
    Cycle(*map);
    EXPECT_EQ(map->GetRawByte(28), 0xFF);
    EXPECT_EQ(map->GetRawByte(256), 4);

    // The block bytes never count as a whole image on the next cycle.
    Cycle(*map);
    EXPECT_FALSE(map->IsChanged());
    EXPECT_FALSE(map->IsCellDataChanged());
    // Decoding the same block again fires a change, but cell data counts as changed only when a
    // value differs.
    Block(*map, 56, last, 0b01010101); // the same again: decoded, no cell changed
    Cycle(*map);
    EXPECT_TRUE(map->IsChanged());
    EXPECT_FALSE(map->IsCellDataChanged());
}

TEST(Mapa3D, BlockPastTheMapKeepsTheBlockBefore)
{
    auto map = MakeCollectedMap();
    Cycle(*map);
    const std::uint8_t raw[4] = {10, 11, 12, 13};
    // Block 60 would start at cell 240, past cell 227, so the start stays at block 5's cell 20 and
    // the bytes land there.
    map->SetBlockNumber(5);
    Block(*map, 60, raw, 0xFF);
    EXPECT_EQ(map->GetBlockStart(), 20);
    Cycle(*map);
    EXPECT_NEAR(map->GetCellValue(20), 1.0, 1e-9);
    EXPECT_NEAR(map->GetCellValue(23), 1.3, 1e-9);
    // Block positions run from 0 to 3.
    EXPECT_THROW(map->SetBlockByte(4, 1), std::out_of_range);
    EXPECT_THROW(map->SetBlockFlagBit(4, 1, 1), std::out_of_range);
}

TEST(Mapa3D, ImageAndBlockInOneStepDecodeTheImageOnly)
{
    auto map = MakeCollectedMap();
    Cycle(*map);
    const std::uint8_t raw[4] = {99, 99, 99, 99};
    Block(*map, 1, raw, 0xFF);
    // The image and the block arrive in one cycle: cell 4 reads 0.4, not 9.9.
    CountingImage().SendTo(*map);
    Cycle(*map);
    EXPECT_NEAR(map->GetCellValue(4), 0.4, 1e-9);
    Cycle(*map);
    EXPECT_NEAR(map->GetCellValue(4), 0.4, 1e-9); // the block was dropped, not delayed
}

TEST(Mapa3D, BlockBytesAreIgnoredWhileLocked)
{
    auto map = MakeCollectedMap();
    Cycle(*map);
    // Block bytes written during an edit are dropped, even after UnlockRawData; only bytes written
    // afterwards reach cell 4, where 50 reads 5.0.
    map->BeginEdit();
    map->SetBlockNumber(1);
    map->SetBlockByte(0, 50);
    map->UnlockRawData();
    Cycle(*map);
    EXPECT_DOUBLE_EQ(map->GetCellValue(4), 0.0);
    map->SetBlockByte(0, 50);
    Cycle(*map);
    EXPECT_DOUBLE_EQ(map->GetCellValue(4), 5.0);
}

TEST(Mapa3D, PassesAndTheNotCollectedVerdict)
{
    struct Case {
        const char* what;
        std::uint8_t approximation, status;
        int fired;
    };
    for (const Case c : {Case{"both clear", 0, 0, 1}, Case{"status only", 0, 1, 1}, Case{"both set", 1, 1, 0}}) {
        SCOPED_TRACE(c.what);
        auto map = MakeCollectedMap();
        int fired = 0;
        map->notCollectedEvent.Add(TVirtualZefoClosure(&fired, 1, [&fired] { ++fired; }));
        map->SetApproximationFlag(c.approximation, 1);
        map->SetStatusFlag(c.status, 1);
        // The first block 0 does not yet count as enough passes; the second one does.
        map->SetBlockNumber(0);
        EXPECT_FALSE(map->HasEnoughPasses());
        map->SetBlockNumber(0);
        EXPECT_TRUE(map->HasEnoughPasses());
        map->SetBlockNumber(1);
        map->SetBlockNumber(63); // past the map: still an announced block
        EXPECT_EQ(fired, 0);
        // Block 2 after block 1 fires the event unless both flags are set.
        map->SetBlockNumber(2);
        EXPECT_EQ(fired, c.fired);
        // After ClearCells, blocks 0 to 9 with the approximation flag clear fire nothing further.
        map->ClearCells();
        map->SetApproximationFlag(0, 1);
        for (int i = 0; i < 10; ++i)
            map->SetBlockNumber(static_cast<std::uint8_t>(i));
        EXPECT_EQ(fired, c.fired);
        EXPECT_TRUE(map->HasEnoughPasses());
    }
}

TEST(Mapa3D, AxisChangeMovesCellsAndRestartsTheBlock)
{
    auto map = MakeCollectedMap();
    // Block 7 starts at cell 28; SetXStart and SetXStep bring the start back to 0.
    map->SetBlockNumber(7);
    EXPECT_EQ(map->GetBlockStart(), 28);
    map->SetXStart(20.0);
    map->SetXStep(10.0);
    EXPECT_EQ(map->GetBlockStart(), 0);
    // X is start plus column × step, so 20 + 18 × 10 = 200, and cell 19 begins a new row at 20.
    EXPECT_DOUBLE_EQ(map->GetX(18), 200.0);
    EXPECT_DOUBLE_EQ(map->GetX(19), 20.0);
    EXPECT_DOUBLE_EQ(map->GetXStep(), 10.0);
    map->SetX(18, 1.0); // coordinates follow the axes only
    EXPECT_DOUBLE_EQ(map->GetX(18), 200.0);
}

TEST(Mapa3D, FreshMapDecodesItsZeroImageOnce)
{
    // Built without MakeCollectedMap. Its first cycle decodes the zero image, so each cell reads
    // the offset 2.0 raised to the range minimum 3.0.
    TVZPar_template3DMap map(4, 19, 12);
    map.SetValueOffset(2.0);
    map.SetValueStep(0.1);
    map.SetValueRange(3.0, 25.5);
    int changes = 0;
    map.ChangeEvent.Add(TVirtualZefoClosure(&changes, 1, [&changes] { ++changes; }));
    Cycle(map);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(map.GetCellValue(100), 3.0); // the offset, limited to the range
    EXPECT_FALSE(map.IsApproximated());
    // The constructor rejects a first argument of 0.
    EXPECT_THROW(TVZPar_template3DMap(0, 19, 12), std::invalid_argument);
}

TEST(Mapa3D, ClearCellsAndNeighbourQueries)
{
    auto map = MakeCollectedMap();
    MapImage image;
    // SetAt takes the column, then the row: this flags cells 18 and 5 + 3 × 19 = 62.
    image.SetAt(18, 0, 40);
    image.SetAt(5, 3, 41);
    image.SendTo(*map);
    Cycle(*map);
    EXPECT_TRUE(map->HasFlaggedNeighbour(19)); // column 0: the cell before is the last of the row above
    EXPECT_TRUE(map->HasFlaggedNeighbour(5 + 3 * 19));
    // Cell 82 lies one row down and one column right of 62 and counts; cell 83, two columns right,
    // does not.
    EXPECT_TRUE(map->HasFlaggedNeighbour(6 + 4 * 19));
    EXPECT_FALSE(map->HasFlaggedNeighbour(7 + 4 * 19));
    EXPECT_FALSE(map->HasFlaggedNeighbour(0));
    // Cell 400 lies past the map and gives false rather than throwing.
    EXPECT_FALSE(map->HasFlaggedNeighbour(400));

    // ClearCells zeroes values and flags but leaves the raw bytes.
    map->ClearCells();
    EXPECT_DOUBLE_EQ(map->GetCellValue(18), 0.0);
    EXPECT_FALSE(map->IsCellFlagSet(18));
    EXPECT_EQ(map->GetRawByte(29 + 18), 40); // the raw image stays
}

// A settings file saved on a generation-11 board that emulates the lambda
// probe (board version 2, any hardware type but 5) holds the emulation's
// settings where the RPM correction map's first row is; its own block for
// those settings stays empty, since the program never reads them on their
// own. Loaded into a controller that keeps corrections in that row, against
// the simulated controller over a pseudo-terminal: the controller's own row
// stays, in the load's settings write (frame bytes 310 to 335) and in the
// map's own write after it (0xF0 0x3E, request bytes 2 to 27), and the rest
// of the map is the file's. Files of other boards, a load into the board
// that emulates, and a load without a controller go by the file's identity.

#include "DefinitionOnWireTestSupport.h"
#include "SettingsFileTestSupport.h"

#include "ControllerIdentity.h"
#include "Gen11Controller.h"
#include "Gen9Controller.h"
#include "KontrolerZefo_v11.h"
#include "SerializacjaDanych.h"
#include "VirtualZefoHardParameter.h"
#include "Zefo_v10.h"
#include "Zefo_v11.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kMap = 1210;
constexpr std::size_t kMapBytes = 338;
constexpr std::size_t kRowBytes = 26;
// Where the settings write carries the map, and the map's own write.
constexpr std::size_t kMapInSettingsWrite = 310;
constexpr std::size_t kMapInMapWrite = 2;
constexpr std::uint8_t kSettingsWrite = 0x1A;
constexpr std::uint8_t kMapWrite = 0x3E;
// Every cell of the simulated controller's map holds raw 128 (0 %).
constexpr std::uint8_t kControllersCell = 0x80;

// The file's map: the emulation's settings 0x90, 0x91, ... 0xA9 in the first
// row, 0x84 + r in every cell of row r above it.
Bytes FilesMap()
{
    Bytes map(kMapBytes);
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<std::uint8_t>(i < kRowBytes ? 0x90 + i : 0x84 + i / kRowBytes);
    return map;
}

// The file's map with a controller's own first row of `cell` in each byte.
Bytes FilesMapUnderTheControllersRow(std::uint8_t cell = kControllersCell)
{
    Bytes map = FilesMap();
    std::fill(map.begin(), map.begin() + kRowBytes, cell);
    return map;
}

// The map as `request` carries it from byte `at` on; empty when it is
// shorter (or there was none).
Bytes MapIn(const Bytes& request, std::size_t at)
{
    if (request.size() < at + kMapBytes)
        return {};
    return Bytes(request.begin() + static_cast<std::ptrdiff_t>(at),
                 request.begin() + static_cast<std::ptrdiff_t>(at + kMapBytes));
}

// The brand's "Nolar Velmor" (model 3, controller type 0: hardware type 3)
// on the board that emulates the probe and on another; model 8 is hardware
// type 5.
const ustest::TIdentity kEmulatingBoard{3, 0, 2};
const ustest::TIdentity kOtherBoard{3, 0, 4};
const ustest::TIdentity kHardwareType5{8, 0, 2};

// A settings file as a definition of generation Z saves it without a
// controller, with this identity and the map above.
template <typename Z>
QByteArray FileSavedOn(const ustest::TIdentity& identity)
{
    return ustest::FileOf<Z>(identity, [](TZefo_v2& writer) {
        const Bytes map = FilesMap();
        for (std::size_t i = 0; i < map.size(); ++i)
            ustest::Hard(writer, kMap).SetRawByte(static_cast<unsigned>(i), map[i]);
    });
}

// A controller that keeps corrections in the first row: generation 11 on
// another board than 2, or a generation before 11, both the brand's model.
template <typename Z, typename C, int generation, std::uint8_t board>
struct NonEmulating {
    using Zefo = Z;
    using Controller = C;
    static zefo::ControllerIdentity Identity()
    {
        zefo::ControllerIdentity identity = zefo::IdentityOf(generation, zefo::SimulatedHardware::Velmor);
        identity.board = board;
        return identity;
    }
};
using PlainGeneration11Board = NonEmulating<TZefo_v11, zefo::Gen11Controller, 11, 4>;
using Generation10 = NonEmulating<TZefo_v10, zefo::Gen10Controller, 10, 4>;

template <typename Case>
class AnEmulatingBoardsFile : public gentest::OnWire<typename Case::Zefo, typename Case::Controller> {
protected:
    void SetUp() override
    {
        this->controller_.SetIdentity(Case::Identity());
        ASSERT_NO_FATAL_FAILURE((gentest::OnWire<typename Case::Zefo, typename Case::Controller>::SetUp()));
        this->controller_.StartThread();
        ASSERT_TRUE(this->zefo_.ReadAllSettingsAndWait());
        this->RunOnce();
        ASSERT_FALSE(this->zefo_.GetKontrolerZefo()->IsLambdaEmulationAvailable());
    }

    // The controller's map, as it holds it now.
    Bytes ControllersMap()
    {
        Bytes map(kMapBytes);
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = this->controller_.Setting(kMap, i);
        return map;
    }
    void SetControllersFirstRow(std::uint8_t cell)
    {
        for (std::size_t i = 0; i < kRowBytes; ++i)
            this->controller_.SetSetting(kMap, cell, i);
    }
    // Loads the file as the program does; `forced` as the firmware update's
    // restore forces its backup onto the controller.
    void Load(const QByteArray& bytes, bool forced = false)
    {
        if (forced)
            this->zefo_.GetKontrolerZefo()->AllowSettingsConversion();
        TSerializacjaDanych file;
        file.SetBytes(bytes);
        ASSERT_NO_FATAL_FAILURE(this->LoadSettingsFile(file));
        ASSERT_TRUE(this->RunUntilIdle());
    }
};

using NonEmulatingControllers = ::testing::Types<PlainGeneration11Board, Generation10>;
TYPED_TEST_SUITE(AnEmulatingBoardsFile, NonEmulatingControllers);

// The fitter then raises one cell of row 5 to 5 % (raw 134): the map's
// write still carries the controller's own first row.
TYPED_TEST(AnEmulatingBoardsFile, LeavesTheControllersFirstRowInTheSettingsWriteAndEveryMapWriteAfterIt)
{
    ASSERT_EQ(this->ControllersMap(), Bytes(kMapBytes, kControllersCell));
    const std::size_t before = this->RequestCount();
    ASSERT_NO_FATAL_FAILURE(this->Load(FileSavedOn<TZefo_v11>(kEmulatingBoard)));
    EXPECT_EQ(MapIn(this->LastRequest(kSettingsWrite, before), kMapInSettingsWrite), FilesMapUnderTheControllersRow());
    EXPECT_EQ(this->ControllersMap(), FilesMapUnderTheControllersRow());

    constexpr unsigned kEdited = 5 * kRowBytes + 3;
    const std::size_t edited = this->RequestCount();
    this->Param(kMap).SetValueAt(kEdited, 5.0);
    ASSERT_TRUE(this->RunUntilIdle());
    Bytes expected = FilesMapUnderTheControllersRow();
    expected[kEdited] = 134;
    EXPECT_EQ(MapIn(this->LastRequest(kMapWrite, edited), kMapInMapWrite), expected);
    EXPECT_EQ(this->ControllersMap(), expected);
}

// A file whose identity names no emulating board holds corrections in that
// row, and they are the controller's after the load: another board, or a
// board 2 of a generation before 11. Hardware type 5 (another model, so the
// load is forced as the firmware update's restore forces it) never emulates
// either, but has no RPM correction map at all: its file leaves the whole map
// as the controller holds it.
TYPED_TEST(AnEmulatingBoardsFile, IsToldFromFilesWhoseFirstRowHoldsCorrections)
{
    const struct {
        const char* name;
        QByteArray file;
        bool forced;
        bool mapOffered;
    } cases[] = {
        {"generation 11 on board 4", FileSavedOn<TZefo_v11>(kOtherBoard), false, true},
        {"generation 11, hardware type 5 on board 2", FileSavedOn<TZefo_v11>(kHardwareType5), true, false},
        {"generation 10 on board 2", FileSavedOn<TZefo_v10>(kEmulatingBoard), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->SetControllersFirstRow(kControllersCell);
        const Bytes controllers = this->ControllersMap();
        const std::size_t before = this->RequestCount();
        ASSERT_NO_FATAL_FAILURE(this->Load(c.file, c.forced));
        const Bytes expected = c.mapOffered ? FilesMap() : controllers;
        EXPECT_EQ(MapIn(this->LastRequest(kSettingsWrite, before), kMapInSettingsWrite), expected);
        EXPECT_EQ(this->ControllersMap(), expected);
    }
}

// The board that emulates the probe keeps its own settings in the row
// whatever the file's identity: a file of board 4, whose row holds
// corrections, and one of a board 2 like its own, whose block carries no
// emulation settings, leave the controller's 0x70 there.
class TheEmulatingBoard : public gentest::OnWire<TZefo_v11, zefo::Gen11VariantController> {
protected:
    void SetUp() override
    {
        zefo_.SetVariantFlag(true);
        controller_.SetIdentity(zefo::IdentityOf(11, zefo::SimulatedHardware::Velmor));
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
        ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
        RunOnce();
        ASSERT_TRUE(zefo_.GetKontrolerZefo()->IsLambdaEmulationAvailable());
    }
};

TEST_F(TheEmulatingBoard, KeepsItsOwnSettingsInTheRowWhateverBoardTheFileNames)
{
    constexpr std::uint8_t kHeld = 0x70;
    for (const ustest::TIdentity& identity : {kOtherBoard, kEmulatingBoard}) {
        SCOPED_TRACE(identity.board);
        for (std::size_t i = 0; i < kRowBytes; ++i)
            controller_.SetSetting(kMap, kHeld, i);
        TSerializacjaDanych file;
        file.SetBytes(FileSavedOn<TZefo_v11>(identity));
        const std::size_t before = RequestCount();
        ASSERT_NO_FATAL_FAILURE(LoadSettingsFile(file));
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(MapIn(LastRequest(kSettingsWrite, before), kMapInSettingsWrite), FilesMapUnderTheControllersRow(kHeld));
    }
}

// Without a controller the program takes the file's identity and its map
// whole: the generation-11 definition then emulates the probe with the
// file's settings in the row; a generation-10 one holds them as they came.
template <typename Z>
void ExpectTheFilesMapWholeWithoutAController(bool emulates)
{
    const std::unique_ptr<Z> offline = ustest::Offline<Z>();
    ASSERT_EQ(ustest::Load(*offline, FileSavedOn<TZefo_v11>(kEmulatingBoard)), 0);
    EXPECT_EQ(ustest::Raw(*offline, kMap), FilesMap());
    EXPECT_EQ(offline->GetKontrolerZefo()->IsLambdaEmulationAvailable(), emulates);
}

TEST(AnEmulatingBoardsFileWithoutAController, IsTakenWholeWithItsIdentity)
{
    {
        SCOPED_TRACE("generation 11");
        ExpectTheFilesMapWholeWithoutAController<TZefo_v11>(true);
    }
    {
        SCOPED_TRACE("generation 10");
        ExpectTheFilesMapWholeWithoutAController<TZefo_v10>(false);
    }
}

} // namespace

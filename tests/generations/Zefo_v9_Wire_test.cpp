// Generations 9 and 10 against their simulated controllers: the injector
// list trimmed when the controller identifies itself, and the longer image a
// generation-10 controller may send read and written back.

#include "DefinitionOnWireTestSupport.h"

#include "Gen9Controller.h"
#include "KontrolerZefo_v10.h"
#include "VZParCodeTable.h"
#include "Zefo_v10.h"

#include <gtest/gtest.h>

namespace {

class Gen9Wire : public gentest::OnWire<TZefo_v9, zefo::Gen9Controller> {};

TEST_F(Gen9Wire, TheIdentificationTrimsTheInjectorListBeforeItEnds)
{
    controller_.SetMaxInjectorIndex(30);
    controller_.StartThread();
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    std::vector<std::uint8_t> codes;
    std::vector<double> values;
    zefo_.FindParameter<TVZPar_template1ByteCustomStringParam>(112)->GetValueTable(codes, values);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 31), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 30), 1);
    EXPECT_DOUBLE_EQ(Value(2301), 30);
    ASSERT_TRUE(RunUntilIdle());
}

// A generation-10 controller that sends the longer image.
class LongImageController : public zefo::Gen10Controller {
public:
    LongImageController() : zefo::Gen10Controller(1, true) {}
};

class Gen10Wire : public gentest::OnWire<TZefo_v10, LongImageController> {};

TEST_F(Gen10Wire, TheLongerImageIsReadAndTheSettingsWriteCarriesItsTrailingByte)
{
    controller_.StartThread();
    // The connection's first image, then the full read.
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x0C, 0x00})));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(zefo_.ReadAllSettingsAndWait());
    RunOnce();
    EXPECT_DOUBLE_EQ(Value(41), 10);
    EXPECT_EQ(Param(194).GetRawByte(0), 98);
    // The controller takes the write only with its trailing byte.
    Param(2202).SetValue(4200);
    ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x1A})));
    EXPECT_EQ(controller_.Setting(2202), 42);
}

} // namespace

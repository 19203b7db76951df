// Generation 11 against its simulated controller over a pseudo-terminal: the
// full read of either variant, the generation-11 reads and writes, and the
// error read the controller asks for in its live data.

#include "DefinitionOnWireTestSupport.h"

#include "Gen11Controller.h"
#include "KontrolerZefo_v11.h"
#include "Zefo_v11.h"
#include "Zefo_v11_Parameters.h"

#include <gtest/gtest.h>

namespace {

class Gen11VariantController : public zefo::Gen11Controller {
public:
    Gen11VariantController() : Gen11Controller(1, true) {}
};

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
using Gen11VariantWire = Gen11WireOf<Gen11VariantController, true>;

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

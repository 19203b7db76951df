/*
 * Checks how the model-name parameter renames its values. SetUp registers it as parameter 30
 * beside the board version at 32 in a test generation and attaches it. Each time the followed
 * board version changes, the model's value names are replaced by the one name the connected
 * controller reports. Attaching repeatedly leaves one subscription. Without a generation, names
 * added by hand stay.
 */
#include "VZParModelSterownika.h"
#include "VirtZefoLangTranslator.h"
#include "Zefo_v2TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Parameter 30 following the board version 32, as the generation-2 definition
// registers them.
class ModelName : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every byte code from 0 to 255 gets a value, so any model code that Receive sends decodes
        // to a defined value.
        for (int code = 0; code <= 255; ++code)
            model.AddValue(static_cast<std::uint8_t>(code), code);
        zefo.Register(model, 30);
        zefo.Register(boardVersion, 32);
        // Attach subscribes the model to the board version's change event. SetUp calls it once
        // here, and the attach test counts on that.
        zefo.Attach();
        zefo.Cycle();
    }
    void Receive(std::uint8_t modelCode, std::uint8_t board)
    {
        // Both bytes are set before a single cycle, so the new code and its new name appear
        // together after one Receive.
        model.SetRawByte(0, modelCode);
        boardVersion.SetRawByte(0, board);
        zefo.Cycle();
    }
    // Counts the names GetValueNames returns. The tests expect one after each receive, which shows
    // a new name replaces the old one rather than adding to it.
    int NameCount() const
    {
        std::vector<double> values;
        std::vector<QString> names;
        model.GetValueNames(values, names);
        return static_cast<int>(names.size());
    }

    TVirtZefoLangTranslator translator{"missing.lng"};
    TVZPar_ModelSterownika model{nullptr, translator, 32};
    TVZPar_template1ByteCustomParam boardVersion{nullptr};
    TestZefo_v2 zefo;
};

} // namespace

TEST_F(ModelName, TheCurrentValueIsNamedAfterTheConnectedModel)
{
    // The board version gets the values 0 to 3, which covers the board bytes 1 and 2 this test
    // sends.
    for (int b = 0; b < 4; ++b)
        boardVersion.AddValue(static_cast<std::uint8_t>(b), b);
    // The name is read from the test controller during the cycle, so it has to be set before
    // Receive.
    zefo.kontroler.modelName = "Sequent 24";
    Receive(7, 1);
    EXPECT_EQ(model.GetValue(), 7.0);
    EXPECT_EQ(model.GetCurrentValueName(), "Sequent 24");
    EXPECT_EQ(NameCount(), 1);

    zefo.kontroler.modelName = "Sequent 32";
    Receive(9, 2);
    EXPECT_EQ(model.GetCurrentValueName(), "Sequent 32");
    EXPECT_NE(model.GetValueName(7.0), "Sequent 24"); // the old name is gone
    EXPECT_EQ(NameCount(), 1);
}

TEST_F(ModelName, AttachingAgainSubscribesOnce)
{
    // SetUp has already attached once, so after these two further attaches the event must still
    // hold exactly one handler.
    zefo.Attach();
    zefo.Attach();
    EXPECT_EQ(boardVersion.ChangeEvent.GetCount(), 1);
}

TEST(ModelNameOutsideAGeneration, KeepsItsNames)
{
    // Without a generation definition there is no controller to name the model.
    TVirtZefoLangTranslator translator{"missing.lng"};
    TVZPar_ModelSterownika model{nullptr, translator, 32};
    model.AddValue(0, 0.0);
    model.AddValueName(0.0, "kept");
    // Called directly, as a change of the followed parameter would call it. With no owner, the
    // name added above stays.
    model.OnFollowedParameterChanged();
    EXPECT_EQ(model.GetCurrentValueName(), "kept");
}

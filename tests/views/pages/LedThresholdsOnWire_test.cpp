// The LED-threshold dialog against the simulated generation-8 controller: the
// threshold edits hide while the threshold request is on the line.

#include "DefinitionOnWireTestSupport.h"

#include "ControllerSimulator.h"
#include "FormUstawienieLED.h"
#include "Gen8Controller.h"
#include "Zefo_v8.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LedThresholdsOnWire : public gentest::OnWire<TZefo_v8, zefo::Gen8Controller> {
protected:
    std::shared_ptr<TAVirtualZefo> Definition() { return {std::shared_ptr<void>(), &zefo_}; }
    bool EditsVisible() const { return !form_.MaskEdits[0]->isHidden(); }

    TFormUstawienieLED form_;
};

TEST_F(LedThresholdsOnWire, EditsHideWhileTheRequestIsOnTheLineAndReturnAfterTheReply)
{
    form_.SetVirtualZefo(Definition());
    ASSERT_TRUE(EditsVisible());
    controller_.Simulator().InjectFault(zefo::ControllerSimulator::Fault::Delay, 600000);
    TVZTransmissionCombinedPacket_v2& request = zefo_.Packet({0xF0, 0x6E, 0x00});
    request.Send();
    ASSERT_TRUE(RunUntil([this] { return !EditsVisible(); }));
    ASSERT_TRUE(controller_.ServeRequests(1));
    form_.Process();
    EXPECT_FALSE(EditsVisible());

    controller_.Simulator().FlushDelayed();
    ASSERT_TRUE(RunUntil([&request] { return request.WasSuccessful(); }));
    EXPECT_FALSE(EditsVisible());
    form_.Process();
    EXPECT_TRUE(EditsVisible());
}

} // namespace

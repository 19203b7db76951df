// The parameter pages against the simulated generation-7 controller: the
// emergency-start reset asks first and clears the controller's count.

#include "BrandTestSupport.h"
#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"

#include "DialogBox.h"
#include "FrameTabParametry.h"
#include "Gen7Controller.h"
#include "MessageBoxPresenter.h"
#include "PageInput.h"
#include "QMZefoBitBtn.h"
#include "Zefo_v7.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The parameter number that Value reads the count from, both as the frame shows it and after a
// fresh read from the controller.
constexpr unsigned kStartsMade = 1356;
// The leading bytes of the reset request. ResetSentSince looks for them among the requests
// recorded since a given index.
const std::vector<std::uint8_t> kResetRequest{0xF0, 0x6A, 0x01};

class ParameterPagesOnWire : public gentest::OnWire<TZefo_v7, zefo::Gen7Controller> {
protected:
    // DialogBox is global. It is set here so every question reaches the recording presenter, which
    // answers No unless given answers, and the destructor resets it so no later test sees this
    // presenter.
    ParameterPagesOnWire() { DialogBox = std::make_shared<TDialogBox>(presenter_); }
    ~ParameterPagesOnWire() override { DialogBox.reset(); }

    // The empty owner makes this pointer non-owning. zefo_ lives in the base, so it is destroyed
    // after frame_ and outlives the frame's use of it.
    std::shared_ptr<TAVirtualZefo> Definition() { return {std::shared_ptr<void>(), &zefo_}; }
    bool ResetSentSince(std::size_t from)
    {
        const auto heads = RequestHeads(from, kResetRequest.size());
        return std::find(heads.begin(), heads.end(), kResetRequest) != heads.end();
    }
    double CountRead()
    {
        // Asks the controller for the count, then runs one cycle so the reply is decoded before
        // Value reads it.
        EXPECT_TRUE(Exchange(zefo_.Packet({0xF0, 0x6B, 0x00})));
        RunOnce();
        return Value(kStartsMade);
    }

    ScopedTestBrand brand_;
    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QStringLiteral("test"), [](std::uint32_t) { return zefo::mb::IdNo; });
    TFrameTabParametry frame_;
};

TEST_F(ParameterPagesOnWire, TheResetButtonClearsTheControllersCountOnlyAfterYes)
{
    controller_.SetStartsInEmergency(3);
    controller_.StartThread();
    frame_.SetVirtualZefo(Definition());
    ASSERT_EQ(CountRead(), 3);

    // Requests are counted from before the first click, so the check after Yes covers what both
    // clicks sent.
    const std::size_t before = RequestCount();
    pagestest::ClickOnPage(frame_, *frame_.ButtonKasujWykonaneUruchAwaryjne);
    // The first click asks once. The default answer is No, so the controller keeps its 3 and no
    // reset goes out.
    ASSERT_EQ(presenter_->boxes.size(), 1u);
    EXPECT_TRUE(presenter_->boxes[0].text.startsWith("49_1 "));
    EXPECT_EQ(presenter_->boxes[0].style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2) << "No is the default";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(ResetSentSince(before));
    EXPECT_EQ(controller_.StartsInEmergency(), 3);

    presenter_->answers = {zefo::mb::IdYes};
    pagestest::ClickOnPage(frame_, *frame_.ButtonKasujWykonaneUruchAwaryjne);
    // The second click, answered Yes, must bring the controller's own count to 0. Idling
    // afterwards lets the frame's value catch up.
    ASSERT_TRUE(RunUntil([this] { return controller_.StartsInEmergency() == 0; }));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(ResetSentSince(before));
    EXPECT_EQ(Value(kStartsMade), 0);
    EXPECT_EQ(CountRead(), 0) << "the controller's own count";
}

} // namespace

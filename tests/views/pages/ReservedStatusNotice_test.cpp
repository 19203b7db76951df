// The reserved-status notice against the simulated generation-11 controller:
// reports become boxes at the refresh, one per refresh, and only from the
// controller attached last.

#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"

#include "DialogBox.h"
#include "Gen11Controller.h"
#include "GuiCustomDialogBox.h"
#include "Zefo_v11.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ReservedStatusNotice : public gentest::OnWire<TZefo_v11, zefo::Gen11Controller> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnWire::SetUp());
        controller_.StartThread();
        DialogBox = std::make_shared<TDialogBox>(presenter_);
    }
    void TearDown() override
    {
        DialogBox.reset();
        OnWire::TearDown();
    }
    std::shared_ptr<TAVirtualZefo> Definition() { return {std::shared_ptr<void>(), &zefo_}; }
    // One reserved-flags reply of the controller with these bits.
    void Report(std::uint8_t flags)
    {
        controller_.SetReservedFlags(flags);
        ASSERT_TRUE(Exchange(zefo_.Packet({0xF0, 0x80, 0x00})));
        RunOnce();
    }
    std::size_t Boxes() const { return presenter_->boxes.size(); }

    // Runs `onPresent` while a box is open.
    struct OpenBoxPresenter : apptest::RecordingPresenter {
        OpenBoxPresenter() : RecordingPresenter(QString(), [](std::uint32_t) { return 1; }) {}
        int Present(const QString& text, const QString& caption, std::uint32_t style) override
        {
            if (onPresent)
                onPresent();
            return RecordingPresenter::Present(text, caption, style);
        }
        std::function<void()> onPresent;
    };
    std::shared_ptr<OpenBoxPresenter> presenter_ = std::make_shared<OpenBoxPresenter>();
};

} // namespace

TEST_F(ReservedStatusNotice, ReportsBetweenRefreshesMakeOneBoxAndClearBitsNone)
{
    TGuiCustomDialogBox notice;
    // Attaching the same controller again subscribes once.
    notice.SetVirtualZefo(Definition());
    notice.SetVirtualZefo(Definition());

    ASSERT_NO_FATAL_FAILURE(Report(0x00));
    notice.Process();
    EXPECT_EQ(Boxes(), 0U);

    ASSERT_NO_FATAL_FAILURE(Report(0x01));
    ASSERT_NO_FATAL_FAILURE(Report(0x02));
    EXPECT_EQ(Boxes(), 0U) << "never from inside the reply handling";
    notice.Process();
    notice.Process();
    EXPECT_EQ(Boxes(), 1U);
    EXPECT_EQ(zefo_.ReservedFlagsEvent.GetCount(), 1);
}

TEST_F(ReservedStatusNotice, AReportWhileTheBoxIsOpenShowsAtALaterRefresh)
{
    TGuiCustomDialogBox notice;
    notice.SetVirtualZefo(Definition());
    ASSERT_NO_FATAL_FAILURE(Report(0x03));
    // The controller reports again while the first box is open.
    presenter_->onPresent = [this] {
        presenter_->onPresent = nullptr;
        Report(0x01);
    };
    notice.Process();
    EXPECT_EQ(Boxes(), 1U);
    EXPECT_TRUE(notice.IsMessageWaiting());
    notice.Process();
    EXPECT_EQ(Boxes(), 2U);
}

TEST_F(ReservedStatusNotice, AnotherControllerEndsTheSubscriptionButNotAWaitingReport)
{
    auto notice = std::make_unique<TGuiCustomDialogBox>();
    notice->SetVirtualZefo(Definition());
    ASSERT_NO_FATAL_FAILURE(Report(0x01));

    // A controller of an older generation binds nothing.
    notice->SetVirtualZefo(std::make_shared<TZefo_v8>(nullptr, QString()));
    EXPECT_EQ(zefo_.ReservedFlagsEvent.GetCount(), 0);
    notice->Process();
    EXPECT_EQ(Boxes(), 1U);
    ASSERT_NO_FATAL_FAILURE(Report(0x01));
    notice->Process();
    EXPECT_EQ(Boxes(), 1U);

    // A notice that ends leaves no subscription behind.
    notice->SetVirtualZefo(Definition());
    notice.reset();
    EXPECT_EQ(zefo_.ReservedFlagsEvent.GetCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Report(0x02));
}

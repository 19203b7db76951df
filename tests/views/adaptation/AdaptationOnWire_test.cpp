// The adaptation window against simulated controllers: the question before
// clearing the adaptation and the one request that clears it.

#include "DefinitionOnWireTestSupport.h"
#include "RecordingPresenter.h"

#include "ControllerSimulator.h"
#include "DialogBox.h"
#include "FormAutoAdaptacja.h"
#include "InputEvents.h"
#include "QMZefoBitBtn.h"

#include <QToolButton>

#include <functional>
#include "Gen3Controller.h"
#include "Gen4Controller.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the adaptation window against simulated generation-3 and generation-4 controllers on a
// gentest::OnWire link. SetUp starts the controller thread, installs a global DialogBox backed by
// a RecordingPresenter, and binds the form to the fixture's zefo without owning it. ClickAnswering
// unfolds the advanced rows if needed and queues the answer for the question. It then clicks the
// clear button and runs the link until idle, and finally checks that exactly one Yes/No box came
// up. Clears picks out the recorded requests whose second byte is the clear command.
constexpr std::uint8_t kClearAdaptation = 0x4F;

template <typename Z, typename C>
class ClearAdaptation : public gentest::OnWire<Z, C> {
protected:
    void SetUp() override
    {
        // The extra parentheses keep the comma in the template arguments from splitting the
        // macro's argument.
        ASSERT_NO_FATAL_FAILURE((gentest::OnWire<Z, C>::SetUp()));
        this->controller_.StartThread();
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        // An aliasing shared_ptr with an empty owner points at zefo_ without owning it, so the
        // form never deletes the fixture's member.
        form_.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &this->zefo_));
    }
    void TearDown() override
    {
        // The global dialog box is dropped before the base teardown, so it does not keep this
        // test's presenter past the test.
        DialogBox.reset();
        gentest::OnWire<Z, C>::TearDown();
    }
    // Answers the question, then lets the link settle.
    void ClickAnswering(int answer)
    {
        // The clear button lies in the advanced rows, which the fitter unfolds.
        ASSERT_TRUE(testinput::ShowActive(form_));
        // The advanced button toggles folding, so it is clicked only when the clear button is
        // hidden; clicking while unfolded would fold the rows.
        if (!form_.BitBtnKasujAdaptacje->isVisible())
            testinput::Click(*form_.ButtonZaawansowane);
        Answering(answer, [this] { testinput::Click(*form_.BitBtnKasujAdaptacje); });
    }
    void Answering(int answer, const std::function<void()>& clear)
    {
        // The answer is queued before the click, because the box is asked while the click is
        // handled.
        presenter_->answers.push_back(answer);
        clear();
        ASSERT_TRUE(this->RunUntilIdle());
        ASSERT_EQ(presenter_->boxes.size(), 1u);
        const std::uint32_t style = presenter_->boxes[0].style;
        EXPECT_EQ(style & zefo::mb::ButtonsMask, zefo::mb::YesNo);
        // The box must offer Yes and No with the second button as the default, so pressing Enter
        // does not clear.
        EXPECT_EQ(style & zefo::mb::DefaultButtonMask, zefo::mb::DefaultButton2);
    }
    std::vector<std::vector<std::uint8_t>> Clears()
    {
        std::vector<std::vector<std::uint8_t>> clears;
        for (const auto& request : this->controller_.Simulator().Requests())
            if (request.size() > 1 && request[1] == kClearAdaptation)
                clears.push_back(request);
        return clears;
    }

    // The callback answers IdNo whatever the box's style.
    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return zefo::mb::IdNo; });
    TFormAutoAdaptacja form_;
};

using Generation3 = ClearAdaptation<TZefo_v3, zefo::Gen3Controller>;
using Generation4 = ClearAdaptation<TZefo_v4, zefo::Gen4Controller>;

TEST_F(Generation4, YesSendsOneClearRequestAndNoSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(ClickAnswering(zefo::mb::IdNo));
    EXPECT_TRUE(Clears().empty());

    // Emptied so that the next ClickAnswering's check of exactly one box sees only the new
    // question.
    presenter_->boxes.clear();
    ASSERT_NO_FATAL_FAILURE(ClickAnswering(zefo::mb::IdYes));
    ASSERT_TRUE(RunUntil([this] { return controller_.AdaptationClears() == 1; }));
    // The last byte is the sum of the first three modulo 256: 0xF0 + 0x4F + 0xFF = 574, which is
    // 0x3E.
    const std::uint8_t checksum = static_cast<std::uint8_t>(0xF0 + kClearAdaptation + 0xFF);
    EXPECT_EQ(Clears(), (std::vector<std::vector<std::uint8_t>>{{0xF0, kClearAdaptation, 0xFF, checksum}}));
    EXPECT_EQ(presenter_->boxes.size(), 1u) << "no message after the clear";
}

// A generation without the adaptation closes the window at binding, so no
// fitter reaches its clear button; its handler sends nothing all the same.
TEST_F(Generation3, YesSendsNothing)
{
    // Binding has already closed the window, so the handler is called directly instead of through
    // a click.
    ASSERT_FALSE(form_.BitBtnKasujAdaptacje->isVisible());
    // Any request sent by the handler would raise the count; No is not tried because Yes already
    // sends nothing.
    const std::size_t before = RequestCount();
    ASSERT_NO_FATAL_FAILURE(Answering(zefo::mb::IdYes, [this] { form_.BitBtnKasujAdaptacjeClick(); }));
    EXPECT_EQ(RequestCount(), before);
}

} // namespace

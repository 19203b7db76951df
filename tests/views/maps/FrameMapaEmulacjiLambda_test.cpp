// The lambda-emulation map's frame through a test host: it is built, bound
// and refreshed as a host's fan-out does it, over a generation-2 definition
// that also holds the emulation map.

#include "FrameMapaEmulacjiLambda.h"

#include "BrandViews.h"
#include "CorrectionFrameBuilders.h"
#include "Clock.h"
#include "CorrectionGrid.h"
#include "DialogBox.h"
#include "ExtraParameterTestSupport.h"
#include "GuiMapaEmulacjiLambda.h"
#include "InputEvents.h"
#include "KontrolerAplikacjiMarki.h"
#include "PortlessGen2TestSupport.h"
#include "QMVirtualZefoSource.h"
#include "RecordingPresenter.h"
#include "VirtualZefoTransmissionQueue.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using Lambda = zefo::maps::TGuiMapaEmulacjiLambda;
using zefo::maps::TFrameMapaEmulacjiLambda;

namespace {

using maptest::LambdaMapZefo;

// A window that places the frame as a host would and serves it through the
// brand's fan-out.
class LambdaMapHost : public ::testing::Test {
protected:
    LambdaMapHost()
    {
        zefo::SetClock(clock_);
        zefo_->Setup(nullptr);
        zefo_->GetQueue().LockAsSuccess(); // writes only build their frames
        zefo::BuiltFrame built = zefo::BuildFrameMapaEmulacjiLambda(zefo::FrameHost{source_});
        frame_ = dynamic_cast<TFrameMapaEmulacjiLambda*>(built.page.get());
        auto* place = new QVBoxLayout(&window_);
        place->setContentsMargins(0, 0, 0, 0);
        place->addWidget(built.page.release());
        for (auto& [which, view] : built.registrations)
            views_.Register(which, std::move(view));
        window_.resize(736, 372);
        window_.show();
        views_.Find(zefo::EBrandView::FrameMapaEmulacjiLambda)->setVirtualZefo(zefo_);
    }
    ~LambdaMapHost() override
    {
        DialogBox.reset();
        zefo::ResetClock();
    }

    // The controller reports the map, every level `fill` but the first cells
    // `first`, and a working point of 2.5 ms at 2100 rpm.
    void Report(std::uint8_t fill, const std::vector<std::uint8_t>& first = {})
    {
        std::vector<std::uint8_t> map(156, fill);
        std::copy(first.begin(), first.end(), map.begin());
        const std::pair<unsigned, std::vector<std::uint8_t>> reports[] = {
            {Lambda::kMapNumber, map}, {Lambda::kPetrolTimeNumber, {25, 0}}, {Lambda::kRpmNumber, {0, 21}}};
        for (const auto& [number, raw] : reports) {
            auto& param = gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo_, number);
            param.LatchChangeFlags();
            for (std::size_t i = 0; i < raw.size(); ++i)
                param.SetRawByte(static_cast<unsigned>(i), raw[i]);
            param.DecodeRawData();
        }
        views_.Find(zefo::EBrandView::FrameMapaEmulacjiLambda)->process();
    }
    QTableView& Grid() { return *frame_->StringGrid(); }
    // The colour one pixel in from the cell's top left corner and at its middle.
    std::pair<QColor, QColor> Drawn(int column, int row)
    {
        const QImage image = Grid().viewport()->grab().toImage();
        const QRect rect = Grid().visualRect(Grid().model()->index(row, column));
        return {image.pixelColor(rect.topLeft() + QPoint(1, 1)), image.pixelColor(rect.center())};
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testinput::TypeKey(Grid(), key, {}, modifiers);
    }
    std::shared_ptr<apptest::RecordingPresenter> AnswerNo()
    {
        auto presenter = std::make_shared<apptest::RecordingPresenter>(
            QStringLiteral("t"), [](std::uint32_t) { return zefo::mb::IdNo; });
        DialogBox = std::make_shared<TDialogBox>(presenter);
        return presenter;
    }

    std::shared_ptr<zefo::ManualClock> clock_ = std::make_shared<zefo::ManualClock>(50000);
    std::shared_ptr<LambdaMapZefo> zefo_ = std::make_shared<LambdaMapZefo>();
    TQMVirtualZefoSource source_;
    zefo::BrandViews views_;
    QWidget window_;
    TFrameMapaEmulacjiLambda* frame_ = nullptr;
};

} // namespace

TEST_F(LambdaMapHost, TheHostsFanOutBindsAndRefreshesTheFrameWhichDrawsTheMap)
{
    ASSERT_NE(frame_, nullptr);
    Report(128, {255}); // 50 % everywhere, 99.6 % at 0 rpm and 0 ms
    EXPECT_EQ(Drawn(2, 12).first, QColor(250, 250, 250)) << "50 % is the middle of the scale";
    EXPECT_EQ(Drawn(1, 12).first, QColor(180, 0, 0));
    EXPECT_EQ(Drawn(4, 8).first, QColor(0, 0, 255)) << "the working point: 2.5 ms, 2000 rpm";
    EXPECT_TRUE(frame_->Panel2()->isHidden());
    // A column holds its grid line.
    EXPECT_EQ(Grid().columnWidth(0), 156 + 1) << "three shares of the width";
    int widths = 0;
    for (int c = 0; c < Lambda::kGridColumns; ++c)
        widths += Grid().columnWidth(c);
    EXPECT_EQ(widths, Grid().viewport()->width()) << "the columns fill the grid";
}

TEST_F(LambdaMapHost, TheGridsKeysEditTheMapAndWhatEmptiesItAsksFirst)
{
    auto presenter = AnswerNo();
    Report(128);
    ASSERT_TRUE(testinput::ShowActive(window_));
    testinput::ClickCell(Grid(), 2, 12);
    Press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frame_->Gui().CellText(2, 12), "58,0");
    EXPECT_TRUE(frame_->Gui().MapTimer().GetEnabled()) << "written a second after the last key";

    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("58,0\t\r\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7\tx\r\n"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(frame_->Gui().CellText(2, 12), "58,0");
    ASSERT_EQ(presenter->boxes.size(), 1u) << "a refused paste says so";

    // Every cell at once, by the keys or by the button, only after Yes. The
    // button's strip is hidden, as designed, so no fitter reaches it; its
    // handler asks all the same.
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    ASSERT_FALSE(frame_->ButtonKasujMape()->isVisible());
    frame_->ButtonKasujMape()->click();
    ASSERT_EQ(presenter->boxes.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(presenter->boxes[i].text, _LANG("486"));
        EXPECT_TRUE(presenter->boxes[i].style & zefo::mb::DefaultButton2) << "No is the default";
    }
    EXPECT_EQ(frame_->Gui().CellText(2, 12), "58,0") << "answered No";
    presenter->answers.push_back(zefo::mb::IdYes);
    Press(Qt::Key_Delete);
    EXPECT_EQ(frame_->Gui().CellText(2, 12), "0,0");
}

TEST(LambdaMapMarker, AnInjectionTimeMarksTheLargestColumnWithinAToleranceOfIt)
{
    EXPECT_EQ(zefo::maps::MarkerColumnOf(Lambda::kTimeAxis, 2.44), 3) << "the 2 ms column";
    EXPECT_EQ(zefo::maps::MarkerColumnOf(Lambda::kTimeAxis, 2.46), 4) << "the 2.5 ms column";
}

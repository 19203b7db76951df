// The correction curve editors without a line: selection keys, the live
// indicator, a controller without the pressure curve, and the frame's chart.

#include "FrameKorekcjaKrzywej.h"
#include "LanguageLocale.h"

#include "MapKeyCatcher.h"
#include "PortlessGen2TestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <qcustomplot.h>

namespace {

class RecordingView : public zefo::maps::TCorrectionCurveView {
public:
    void ShowXRange(double, double) override {}
    void ShowCurve(const std::vector<double>&, const std::vector<double>&) override {}
    void ShowAnchors(const std::vector<double>&, const std::vector<double>&) override {}
    void ShowActiveAnchor(double, double) override {}
    void ShowReadout(const QString& x, const QString& y) override
    {
        readoutX = x;
        readoutY = y;
    }
    void ShowIndicator(double x, double y, double line) override
    {
        markX = x;
        markY = y;
        lineX = line;
    }
    QString readoutX;
    QString readoutY;
    double markX = 0;
    double markY = 0;
    double lineX = 0;
};

class CorrectionCurveEditor : public ::testing::Test {
protected:
    CorrectionCurveEditor()
    {
        temperature_.SetView(&view_);
        temperature_.SetVirtualZefo(zefo_);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { temperature_.OnKeyDown(key, modifiers); }
    double ActiveX() const { return temperature_.ActivePoint() ? temperature_.ActivePoint()->GetX() : -1000.0; }

    std::shared_ptr<gentest::PortlessGen2> zefo_ = std::make_shared<gentest::PortlessGen2>();
    RecordingView view_;
    TGuiKorekcjaOdTemperatury temperature_;
};

} // namespace

TEST_F(CorrectionCurveEditor, CtrlArrowsWalkTheAnchorsFromTheOppositeEnd)
{
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(ActiveX(), 95.0) << "nothing selected: Ctrl+Left takes the right end";
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(ActiveX(), -30.0);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(temperature_.ActivePoint(), nullptr);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(ActiveX(), -30.0) << "nothing selected: Ctrl+Right takes the left end";
    EXPECT_EQ(view_.readoutX, QStringLiteral("-30"));
}

TEST_F(CorrectionCurveEditor, DeleteOnAnEndPointKeepsItAndMovesTheSelectionRight)
{
    Key(Qt::Key_Right, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(temperature_.Anchor(0).IsAttached());
    EXPECT_DOUBLE_EQ(ActiveX(), 95.0);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(temperature_.Anchor(1).IsAttached());
    EXPECT_EQ(temperature_.ActivePoint(), nullptr);
}

TEST_F(CorrectionCurveEditor, InsertPastTheFreeAnchorsSelectsNothing)
{
    Key(Qt::Key_Right, Qt::ControlModifier);
    for (int k = 0; k < 5; ++k)
        Key(Qt::Key_Insert);
    EXPECT_DOUBLE_EQ(ActiveX(), -5.0);
    Key(Qt::Key_Insert);
    EXPECT_EQ(temperature_.ActivePoint(), nullptr);
}

TEST_F(CorrectionCurveEditor, TheIndicatorLineStaysOnTheAxisWhileTheMarkFollowsTheCurve)
{
    // The controller's curve rises by one percent per grid point.
    auto& curve = zefo_->Scalar(1211);
    for (unsigned i = 0; i < 26; ++i)
        curve.SetRawByte(i, static_cast<std::uint8_t>(128 + i));
    curve.LatchChangeFlags();
    curve.DecodeRawData();
    temperature_.Process();
    curve.LatchChangeFlags();
    struct Case {
        int degrees;
        double lineX;
        double markY;
    };
    for (const Case& c : {Case{120, 95.0, 30.0}, Case{-40, -30.0, -2.0}, Case{0, 0.0, 6.0}}) {
        auto& live = zefo_->Scalar(1111);
        live.SetRawByte(0, static_cast<std::uint8_t>(static_cast<std::int8_t>(c.degrees)));
        live.LatchChangeFlags();
        live.DecodeRawData();
        temperature_.Process();
        EXPECT_DOUBLE_EQ(view_.lineX, c.lineX) << c.degrees;
        EXPECT_DOUBLE_EQ(view_.markX, c.lineX) << c.degrees;
        EXPECT_NEAR(view_.markY, c.markY, 1e-9) << c.degrees;
    }
}

TEST_F(CorrectionCurveEditor, WithoutThePressureCurveEditsStayOnTheScreen)
{
    TGuiKorekcjaOdCisnienia pressure;
    pressure.SetVirtualZefo(zefo_);
    EXPECT_DOUBLE_EQ(pressure.XAxisMinimum(), 0.5);
    EXPECT_DOUBLE_EQ(pressure.XAxisMaximum(), 3.0);
    pressure.OnKeyDown(Qt::Key_Right, Qt::ControlModifier);
    pressure.OnKeyDown(Qt::Key_Insert, Qt::NoModifier);
    ASSERT_NE(pressure.ActivePoint(), nullptr);
    EXPECT_NEAR(pressure.ActivePoint()->GetX(), 0.58, 1e-9) << "four grid steps right";
    pressure.OnKeyDown(Qt::Key_Up, Qt::NoModifier);
    pressure.CurveTimer().Fire();
    pressure.AnchorTimer().Fire();
    EXPECT_DOUBLE_EQ(pressure.Line().GetValue(4), 1.0);
}

TEST(CorrectionCurveFrame, ARightClickOnTheChartPlacesAnAnchorAtTheNearestGridX)
{
    TFrameKorekcjaOdTemperatury frame;
    frame.resize(600, 400);
    frame.SetVirtualZefo(std::make_shared<gentest::PortlessGen2>());
    frame.show();
    frame.Chart1->replot();
    const double pixelX = frame.Chart1->xAxis->coordToPixel(21.0);
    const double pixelY = frame.Chart1->yAxis->coordToPixel(20.0);
    frame.ChartPressed(Qt::RightButton, QPointF(pixelX, pixelY));
    ASSERT_NE(frame.Gui().ActivePoint(), nullptr);
    EXPECT_DOUBLE_EQ(frame.Gui().ActivePoint()->GetX(), 20.0);
    EXPECT_EQ(frame.LebelPozycjaWskX->text(), QStringLiteral("20"));
    frame.Chart1->replot();
    const double anchorPixel = frame.Chart1->xAxis->coordToPixel(20.0);
    const double zeroPixel = frame.Chart1->yAxis->coordToPixel(0.0);
    frame.ChartPressed(Qt::LeftButton, QPointF(pixelX, pixelY + 100));
    EXPECT_EQ(frame.Gui().ActivePoint(), nullptr);
    frame.ChartPressed(Qt::LeftButton, QPointF(anchorPixel, zeroPixel));
    ASSERT_NE(frame.Gui().ActivePoint(), nullptr) << "a press on an anchor selects it";
    EXPECT_DOUBLE_EQ(frame.Gui().ActivePoint()->GetX(), 20.0);
}

// A left press on the curve or on the live indicator is a press on a series
// other than the anchors: the selected anchor stays selected. Only one on the
// background clears it.
TEST(CorrectionCurveFrame, ALeftClickOnTheCurveOrTheIndicatorKeepsTheSelection)
{
    auto zefo = std::make_shared<gentest::PortlessGen2>();
    // The curve rises by one percent per grid point; the gas is at 40 degrees.
    auto& curve = zefo->Scalar(1211);
    for (unsigned i = 0; i < 26; ++i)
        curve.SetRawByte(i, static_cast<std::uint8_t>(128 + i));
    auto& live = zefo->Scalar(1111);
    live.SetRawByte(0, 40);
    for (auto* parameter : {&curve, &live}) {
        parameter->LatchChangeFlags();
        parameter->DecodeRawData();
    }
    TFrameKorekcjaOdTemperatury frame;
    frame.resize(600, 400);
    frame.SetVirtualZefo(zefo);
    frame.Process();
    frame.show();
    frame.Chart1->replot();
    const auto at = [&frame](double x, double y) {
        return QPointF(frame.Chart1->xAxis->coordToPixel(x), frame.Chart1->yAxis->coordToPixel(y));
    };
    // An anchor at 20 degrees, on the curve at 10 percent.
    frame.ChartPressed(Qt::RightButton, at(20.0, 10.0));
    ASSERT_NE(frame.Gui().ActivePoint(), nullptr);
    frame.Chart1->replot();

    struct Case {
        const char* what;
        double x, y;
        bool keeps;
    };
    for (const Case& c : {Case{"the curve at 70 degrees", 70.0, 20.0, true},
                          Case{"the indicator's mark", 40.0, 14.0, true},
                          Case{"the indicator's line", 40.0, -40.0, true},
                          Case{"the background", 70.0, -40.0, false}}) {
        frame.ChartPressed(Qt::LeftButton, at(c.x, c.y));
        if (c.keeps) {
            ASSERT_NE(frame.Gui().ActivePoint(), nullptr) << c.what;
            EXPECT_DOUBLE_EQ(frame.Gui().ActivePoint()->GetX(), 20.0) << c.what;
        } else {
            EXPECT_EQ(frame.Gui().ActivePoint(), nullptr) << c.what;
        }
    }
}

TEST(CorrectionCurveFrame, TheChartWritesItsNumbersWithTheLanguagesSeparator)
{
    TFrameKorekcjaOdTemperatury frame;
    frame.resize(600, 400);
    QCustomPlot& chart = *frame.Chart1;
    chart.xAxis->setRange(0.0, 2.5);
    for (const auto& [locale, half] : {std::pair{"ru_RU", "0,5"}, std::pair{"en_GB", "0.5"}, std::pair{"pl_PL", "0,5"}}) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(locale)));
        chart.replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_TRUE(chart.xAxis->tickVectorLabels().contains(QString::fromLatin1(half))) << locale;
    }
    zefo::ApplyLanguageLocale(QLocale::c());
}

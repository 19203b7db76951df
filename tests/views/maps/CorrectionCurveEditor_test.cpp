// The correction curve editors without a line: selection keys, the live
// indicator, a controller without the pressure curve, and the frame's chart.

#include "FrameKorekcjaKrzywej.h"
#include "InputEvents.h"
#include "LanguageLocale.h"

#include "MapKeyCatcher.h"
#include "PortlessGen2TestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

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

namespace {

// The temperature editor in a window beside another control that takes the
// keyboard, as the main window holds it, shown and active. The controller's
// curve rises by one percent per grid point, from 0 at -30 degrees to 25 at
// 95 degrees, and the gas is at 40 degrees, where the curve is at 14.
class CorrectionCurveFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& live = zefo_->Scalar(1111);
        live.SetRawByte(0, 40);
        live.LatchChangeFlags();
        live.DecodeRawData();
        elsewhere_->setObjectName(QStringLiteral("elsewhere"));
        auto* column = new QVBoxLayout(&window_);
        column->addWidget(frame_, 1);
        column->addWidget(elsewhere_);
        window_.resize(600, 430);
        frame_->SetVirtualZefo(zefo_);
        SendRisingCurve();
        ASSERT_TRUE(testinput::ShowActive(window_));
        frame_->Chart1->replot();
    }

    // The controller reports its curve, which the editor loads over any edit.
    void SendRisingCurve()
    {
        auto& curve = zefo_->Scalar(1211);
        for (unsigned i = 0; i < 26; ++i)
            curve.SetRawByte(i, static_cast<std::uint8_t>(128 + i));
        curve.LatchChangeFlags();
        curve.DecodeRawData();
        curve.ForceUpdate();
        frame_->Process();
    }

    // The chart pixel of a value pair.
    QPointF At(double x, double y) const
    {
        return {frame_->Chart1->xAxis->coordToPixel(x), frame_->Chart1->yAxis->coordToPixel(y)};
    }
    // A click on the chart where the pair is drawn; the chart is drawn again
    // as the event loop would, so that the next click finds what it shows.
    void ClickChart(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        testinput::Click(*frame_->Chart1, At(x, y), button);
        frame_->Chart1->replot();
    }
    // The keys go to another control, as when the fitter clicks one.
    void FocusElsewhere()
    {
        testinput::Click(*elsewhere_, QPointF(elsewhere_->rect().center()));
        ASSERT_TRUE(elsewhere_->hasFocus());
    }
    double ActiveX() const
    {
        return frame_->Gui().ActivePoint() ? frame_->Gui().ActivePoint()->GetX() : -1000.0;
    }
    double CurveAt(double degrees) const { return frame_->Gui().Line().Interpolate(degrees); }

    std::shared_ptr<gentest::PortlessGen2> zefo_ = std::make_shared<gentest::PortlessGen2>();
    QWidget window_;
    TFrameKorekcjaOdTemperatury* frame_ = new TFrameKorekcjaOdTemperatury(&window_);
    QLineEdit* elsewhere_ = new QLineEdit(&window_);
};

} // namespace

TEST_F(CorrectionCurveFrame, ARightClickOnTheChartPlacesAnAnchorAtTheNearestGridX)
{
    ClickChart(21.0, 20.0, Qt::RightButton);
    EXPECT_DOUBLE_EQ(ActiveX(), 20.0);
    EXPECT_EQ(frame_->LebelPozycjaWskX->text(), QStringLiteral("20"));
    ClickChart(21.0, -30.0);
    EXPECT_EQ(frame_->Gui().ActivePoint(), nullptr) << "a left click on the background";
    ClickChart(20.0, CurveAt(20.0));
    EXPECT_DOUBLE_EQ(ActiveX(), 20.0) << "a press on an anchor selects it";
}

// A left press on the curve or on the live indicator is a press on a series
// other than the anchors: the selected anchor stays selected and the keys
// stay with it. Only one on the background clears it.
TEST_F(CorrectionCurveFrame, ALeftClickOnTheCurveOrTheIndicatorKeepsTheSelection)
{
    ClickChart(20.0, 10.0, Qt::RightButton); // an anchor at 20 degrees, on the curve at 10 percent
    ASSERT_DOUBLE_EQ(ActiveX(), 20.0);

    struct Case {
        const char* what;
        double x, y;
        bool keeps;
    };
    for (const Case& c : {Case{"the curve at 70 degrees", 70.0, 20.0, true},
                          Case{"the indicator's mark", 40.0, 14.0, true},
                          Case{"the indicator's line", 40.0, -40.0, true},
                          Case{"the background", 70.0, -40.0, false}}) {
        ClickChart(c.x, c.y);
        EXPECT_TRUE(frame_->KlawiaturaWykresuMapa->hasFocus()) << c.what;
        if (c.keeps)
            EXPECT_DOUBLE_EQ(ActiveX(), 20.0) << c.what;
        else
            EXPECT_EQ(frame_->Gui().ActivePoint(), nullptr) << c.what;
    }
}

// A right press on the curve places an anchor as one on the background does,
// and the arrows then move it, whichever control had the keys before; leaving
// the keyboard edit clears the selection.
TEST_F(CorrectionCurveFrame, AnAnchorPlacedWithTheRightButtonTakesTheArrows)
{
    struct Case {
        const char* what;
        double x, y;
        double value;
    };
    for (const Case& c : {Case{"on the curve", 60.0, 18.0, 18.0}, Case{"on the background", 85.0, -30.0, 23.0}}) {
        SendRisingCurve();
        FocusElsewhere();
        ClickChart(c.x, c.y, Qt::RightButton);
        EXPECT_DOUBLE_EQ(ActiveX(), c.x) << c.what;
        EXPECT_EQ(frame_->LebelPozycjaWskY->text(), QString::number(c.value)) << c.what;
        testinput::TypeKey(*frame_->KlawiaturaWykresuMapa, Qt::Key_Up);
        EXPECT_DOUBLE_EQ(CurveAt(c.x), c.value + 1.0) << c.what;
        EXPECT_EQ(frame_->LebelPozycjaWskY->text(), QString::number(c.value + 1.0)) << c.what;
        FocusElsewhere();
        EXPECT_EQ(frame_->Gui().ActivePoint(), nullptr) << c.what << ": the keyboard edit was left";
    }
}

TEST_F(CorrectionCurveFrame, TheChartWritesItsNumbersWithTheLanguagesSeparator)
{
    QCustomPlot& chart = *frame_->Chart1;
    chart.xAxis->setRange(0.0, 2.5);
    for (const auto& [locale, half] : {std::pair{"ru_RU", "0,5"}, std::pair{"en_GB", "0.5"}, std::pair{"pl_PL", "0,5"}}) {
        zefo::ApplyLanguageLocale(QLocale(QString::fromLatin1(locale)));
        chart.replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_TRUE(chart.xAxis->tickVectorLabels().contains(QString::fromLatin1(half))) << locale;
    }
    zefo::ApplyLanguageLocale(QLocale::c());
}

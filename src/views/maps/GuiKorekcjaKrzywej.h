#pragma once

#include "ImprovedVCLTimer.h"
#include "LibLinia.h"
#include "ValueUnits.h"

#include <QString>
#include <QtCore/qnamespace.h>

#include <memory>
#include <vector>

class TAVirtualZefo;
class TAVirtualZefoScalarParam;

namespace zefo::maps {

// What tells one correction curve from the other: its parameters, its grid in
// the controller's units and how its anchors behave.
struct TCorrectionCurveShape {
    unsigned curveNumber;
    unsigned anchorNumber;
    unsigned liveNumber;
    std::int32_t gridPoints;
    double firstX; // controller units
    double lastX;
    int movableAnchors;
    // An anchor entry at or below this value holds no point.
    double noPointValue;
    double parkedX;
    std::uint32_t insertSteps;
    int readoutDecimals;
    // The curve and its anchors are loaded and written only when the
    // controller has the curve parameter.
    bool optionalCurve;
};

// Where the editor's drawing goes: the frame's chart, or nothing.
class TCorrectionCurveView {
public:
    virtual ~TCorrectionCurveView() = default;
    virtual void ShowXRange(double minimum, double maximum) = 0;
    virtual void ShowCurve(const std::vector<double>& xs, const std::vector<double>& ys) = 0;
    // Anchors off the line come at (kOffChart, kOffChart), outside both axes.
    virtual void ShowAnchors(const std::vector<double>& xs, const std::vector<double>& ys) = 0;
    virtual void ShowActiveAnchor(double x, double y) = 0;
    virtual void ShowReadout(const QString& x, const QString& y) = 0;
    // The mark on the curve and the vertical line through it.
    virtual void ShowIndicator(double markX, double markY, double lineX) = 0;
};

// A correction curve over temperature or pressure, edited through anchors on
// a TLibLinia. The curve and the anchor positions reach the controller one
// second after the last change, each on its own countdown; a report from the
// controller replaces the line and stops the countdown. Temperatures and
// pressures are shown in the program's unit system and sent back in the
// controller's.
class TGuiKorekcjaKrzywej {
public:
    static constexpr std::int32_t kWriteDelayMs = 1000;
    static constexpr double kMinimumY = -50.0;
    static constexpr double kMaximumY = 50.0;
    static constexpr double kOffChart = -100.0;

    explicit TGuiKorekcjaKrzywej(const TCorrectionCurveShape& shape);
    virtual ~TGuiKorekcjaKrzywej();
    TGuiKorekcjaKrzywej(const TGuiKorekcjaKrzywej&) = delete;
    TGuiKorekcjaKrzywej& operator=(const TGuiKorekcjaKrzywej&) = delete;

    // Null draws nothing; the view must outlive the editor or be unset.
    void SetView(TCorrectionCurveView* view) { view_ = view; }

    // Rebuilds the grid, the axis and the end anchors for the controller; an
    // edit not yet written belongs to the controller it was made for and is
    // dropped.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    // The chart's key catcher, the clicks and the loss of focus.
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnClickBackground(Qt::MouseButton button, double x);
    void OnClickAnchors(Qt::MouseButton button, double anchorX, double clickedX);
    // A press on the curve, the selected anchor or the live indicator.
    void OnClickOtherSeries(Qt::MouseButton button, double clickedX);
    void OnExit() { Select(nullptr); }

    const TCorrectionCurveShape& Shape() const { return shape_; }
    TLibLinia& Line() { return *line; }
    const TLibLinia& Line() const { return *line; }
    // Anchor 0 sits on the first grid x, anchor 1 on the last; anchor k + 2
    // is entry k of the anchor parameter.
    TLibPunktNaLinii& Anchor(int i) { return *points.at(static_cast<std::size_t>(i)); }
    int AnchorCount() const { return static_cast<int>(points.size()); }
    TLibPunktNaLinii* ActivePoint() const { return activePoint; }
    TImprovedVCLTimer& CurveTimer() { return curveTimer; }
    TImprovedVCLTimer& AnchorTimer() { return anchorTimer; }
    double XAxisMinimum() const { return xAxisMinimum; }
    double XAxisMaximum() const { return xAxisMaximum; }

private:
    void SendCurve();
    void SendAnchors();
    void RestartCurveTimer();
    void RestartAnchorTimer();
    void RedrawCurve();
    void RedrawPoints();
    void RedrawIndicator();
    void LoadCurve();
    void LoadAnchors();
    void Select(TLibPunktNaLinii* point);
    void AttachNearest(double x);
    double ToShown(double controllerValue);
    double ToController(double shownValue) const;

    const TCorrectionCurveShape shape_;
    TCorrectionCurveView* view_ = nullptr;
    std::shared_ptr<TAVirtualZefo> controller;
    TImprovedVCLTimer curveTimer;
    TImprovedVCLTimer anchorTimer;
    std::unique_ptr<TLibLinia> line;
    std::vector<std::unique_ptr<TLibPunktNaLinii>> points;
    TLibPunktNaLinii* activePoint = nullptr;
    TAVirtualZefoScalarParam* curveParam = nullptr;
    TAVirtualZefoScalarParam* anchorParam = nullptr;
    TAVirtualZefoScalarParam* liveParam = nullptr;
    TValueUnits units;
    bool hasUnits = false;
    double xAxisMinimum = 0.0;
    double xAxisMaximum = 0.0;
};

} // namespace zefo::maps

// The correction by gas temperature: 26 values from -30 to 95 degrees Celsius.
class TGuiKorekcjaOdTemperatury : public zefo::maps::TGuiKorekcjaKrzywej {
public:
    static const zefo::maps::TCorrectionCurveShape kShape;
    TGuiKorekcjaOdTemperatury() : TGuiKorekcjaKrzywej(kShape) {}
};

// The correction by gas pressure: 126 values from 0.5 to 3.0 bar, from
// generation 8 on.
class TGuiKorekcjaOdCisnienia : public zefo::maps::TGuiKorekcjaKrzywej {
public:
    static const zefo::maps::TCorrectionCurveShape kShape;
    TGuiKorekcjaOdCisnienia() : TGuiKorekcjaKrzywej(kShape) {}
};

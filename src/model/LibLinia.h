#pragma once

#include "NotifyEventList.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLibPunktNaLinii;

// A curve sampled on a fixed x grid, each value kept within a y range. Users
// edit it through anchor points: moving an anchor vertically refills the
// values between it and its neighbouring anchors linearly.
//
// The caller owns the curve and its points. Either may be destroyed first: a
// destroyed point leaves the curve and its neighbours, a destroyed curve
// leaves its points unbound.
class TLibLinia {
public:
    TLibLinia();
    ~TLibLinia();
    TLibLinia(const TLibLinia&) = delete;
    TLibLinia& operator=(const TLibLinia&) = delete;

    void SetResolutionX(std::int32_t n, double firstX, double lastX);
    void SetResolutionY(std::int32_t m, double minimum, double maximum);

    void AddPoint(TLibPunktNaLinii* point);
    void RemovePoint(TLibPunktNaLinii* point);

    void SetValues(const std::vector<double>& newValues);
    double GetValue(std::uint32_t i) const;
    double Interpolate(double x) const;
    std::int32_t XToIndex(double x) const;
    double IndexToX(std::uint32_t i) const;
    void ShiftUp(std::uint32_t k);
    void ShiftDown(std::uint32_t k);

    TLibPunktNaLinii* GetPointAt(double x) const;
    TLibPunktNaLinii* GetPointLeftOf(double x);
    TLibPunktNaLinii* GetPointRightOf(double x);
    TLibPunktNaLinii* GetNearestPoint(double x);
    TLibPunktNaLinii* AttachPointAt(double x);

    double GetXStart() const { return xStart; }
    double GetXEnd() const { return xEnd; }
    double GetYMin() const { return yMin; }
    double GetYMax() const { return yMax; }
    std::int32_t GetCount() const { return count; }
    double GetXStep() const { return xStep; }
    double GetYStep() const { return yStep; }

    TNotifyEventList OnPointAttached;
    TNotifyEventList OnValuesChanged;
    TNotifyEventList OnValuesReplaced;

private:
    void OnPointYChanged(TObject* sender);
    void InterpolateSegment(const TLibPunktNaLinii& a, const TLibPunktNaLinii& b);
    void SortPoints();
    void Shift(double delta);
    double GridX(std::int32_t i) const { return i * xStep + xStart; }
    double& ValueAt(std::int32_t i);

    double xStart = 0;
    double xEnd = 0;
    double yMin = 0;
    double yMax = 0;
    std::int32_t count = 0;
    double xStep = 0;
    double yStep = 0;
    std::vector<TLibPunktNaLinii*> points;
    std::vector<double> values;
    // Handlers the curve leaves in its points' events check this first.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

// An anchor point on a TLibLinia. Detached after construction; it sits on the
// curve after SetX or TLibLinia::AttachPointAt and leaves it through Detach.
class TLibPunktNaLinii {
public:
    TLibPunktNaLinii();
    ~TLibPunktNaLinii();
    TLibPunktNaLinii(const TLibPunktNaLinii&) = delete;
    TLibPunktNaLinii& operator=(const TLibPunktNaLinii&) = delete;

    void SetLineSource(TLibLinia* curve);
    TLibLinia* GetLineSource() const { return line; }

    bool SetX(double newX);
    void SetY(double newY);
    void MoveUp(std::uint32_t k);
    void MoveDown(std::uint32_t k);
    void MoveLeft(std::uint32_t k);
    void MoveRight(std::uint32_t k);
    void Detach();
    void SetDetachedPosition(double newX, double newY);
    void SnapToLine(double newX);
    void SetLeftNeighbour(TLibPunktNaLinii* point) { left = point; }
    void SetRightNeighbour(TLibPunktNaLinii* point) { right = point; }

    double GetX() const { return x; }
    double GetY() const { return y; }
    bool IsAttached() const { return attached; }

    TNotifyEventList OnMovedLeft;
    TNotifyEventList OnMovedRight;
    TNotifyEventList OnYRose;
    TNotifyEventList OnYChanged;
    TNotifyEventList OnDetached;
    TNotifyEventList OnAttached;
    TNotifyEventList OnChanged;

private:
    friend class TLibLinia;

    void OnLineValuesReplaced(TObject* sender);
    void JoinNeighbours();
    bool OnCurve() const { return attached && line != nullptr; }

    double x = 0;
    double y = 0;
    double xStep = 0;
    double yStep = 0;
    double detachedX = 0;
    double detachedY = 0;
    double xStart = 0;
    double xEnd = 0;
    TLibPunktNaLinii* left = nullptr;
    TLibPunktNaLinii* right = nullptr;
    TLibLinia* line = nullptr;
    bool attached = false;
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

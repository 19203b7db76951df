#include "MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
double Radians(int degrees) { return (degrees - 360) * std::numbers::pi / 180.0; }
} // namespace

void TMapProjection::SetBox(const QRectF& plot, double depth)
{
    plot_ = plot;
    depth_ = depth;
}

void TMapProjection::SetView(int elevation, int rotation, int zoom, int perspective)
{
    sinRotation_ = std::sin(Radians(rotation));
    cosRotation_ = std::cos(Radians(rotation));
    sinElevation_ = std::sin(Radians(elevation));
    cosElevation_ = std::cos(Radians(elevation));
    zoom_ = zoom / 100.0;
    perspective_ = std::clamp(perspective, 0, 100) / 100.0;
}

TMapProjection::Turned TMapProjection::Turn(double x, double y, double z) const
{
    const QPointF centre = plot_.center();
    const double right = x - centre.x();
    const double up = centre.y() - y;
    const double away = z - depth_ / 2;
    // About the vertical axis, then tilted about the horizontal one.
    const double turnedRight = right * cosRotation_ + away * sinRotation_;
    const double turnedAway = -right * sinRotation_ + away * cosRotation_;
    return {turnedRight, up * cosElevation_ - turnedAway * sinElevation_,
            up * sinElevation_ + turnedAway * cosElevation_};
}

QPointF TMapProjection::ToScreen(double x, double y, double z) const
{
    const Turned t = Turn(x, y, z);
    // The viewer stands two box sizes in front of the centre; full
    // perspective shrinks what lies behind the centre accordingly.
    const double viewerDistance = 2.0 * std::max({plot_.width(), plot_.height(), depth_, 1.0});
    const double scale = zoom_ * viewerDistance / (viewerDistance + perspective_ * t.away);
    const QPointF centre = plot_.center();
    return {centre.x() + t.right * scale, centre.y() - t.up * scale};
}

double TMapProjection::Depth(double x, double y, double z) const { return Turn(x, y, z).away; }

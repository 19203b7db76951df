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

void TMapProjection::SetFit(double scale, QPointF shift)
{
    fitScale_ = scale;
    fitShift_ = shift;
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

// The viewer stands three box sizes in front of the centre, far enough that
// the far rows of a deep box are not crowded together; full perspective
// shrinks what lies behind the centre accordingly.
double TMapProjection::ViewerDistance() const { return 3.0 * std::max({plot_.width(), plot_.height(), depth_, 1.0}); }

QPointF TMapProjection::ToScreen(double x, double y, double z) const
{
    const Turned t = Turn(x, y, z);
    const double viewerDistance = ViewerDistance();
    const double scale = fitScale_ * zoom_ * viewerDistance / (viewerDistance + perspective_ * t.away);
    const QPointF centre = plot_.center();
    return QPointF(centre.x() + t.right * scale, centre.y() - t.up * scale) + fitShift_;
}

double TMapProjection::Depth(double x, double y, double z) const { return Turn(x, y, z).away; }

bool TMapProjection::ToBox(QPointF screen, double y, double& x, double& z) const
{
    // Both screen equations, multiplied out by the perspective divisor, are
    // linear in the unknown offsets u (right) and w (away) from the centre.
    const QPointF centre = plot_.center();
    const QPointF unfitted = (screen - fitShift_ - centre) / fitScale_;
    const double a = unfitted.x();
    const double b = -unfitted.y();
    const double v = centre.y() - y;
    const double d = ViewerDistance();
    const double k = zoom_ * d;
    const double p = perspective_;
    const double sR = sinRotation_;
    const double cR = cosRotation_;
    const double sE = sinElevation_;
    const double cE = cosElevation_;
    const double u1 = -a * p * sR * cE - k * cR;
    const double w1 = a * p * cR * cE - k * sR;
    const double r1 = -a * d - a * p * v * sE;
    const double u2 = -b * p * sR * cE - k * sR * sE;
    const double w2 = b * p * cR * cE + k * cR * sE;
    const double r2 = -b * d - b * p * v * sE + k * v * cE;
    const double determinant = u1 * w2 - w1 * u2;
    if (std::abs(determinant) < 1e-9 * k * k)
        return false;
    const double u = (r1 * w2 - w1 * r2) / determinant;
    const double w = (u1 * r2 - r1 * u2) / determinant;
    x = centre.x() + u;
    z = w + depth_ / 2;
    return true;
}

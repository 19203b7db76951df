#pragma once

#include <QPointF>
#include <QRectF>

// Turns box coordinates of the map chart's 3D view into widget pixels.
//
// Box coordinates are pixels of the flat plot: x grows to the right across
// the plot rectangle, y grows downwards (the plot's top edge is the largest
// value), z is the depth, 0 at the front and `depth` at the back. The view
// turns the box about its centre: the rotation (degrees, 360 = seen from the
// front) about the vertical axis, then the elevation (360 = level, 270 = seen
// from above) about the horizontal one; zoom is a percentage and perspective
// 0 (parallel) to 100 (strong). At elevation 360, rotation 360, zoom 100 and
// perspective 0 every point lands on its flat plot position.
class TMapProjection {
public:
    void SetBox(const QRectF& plot, double depth);
    void SetView(int elevation, int rotation, int zoom, int perspective);
    // Scale (at most 1 shrinks) and shift of the projected picture; 1 and no
    // shift leave it as the view makes it.
    void SetFit(double scale, QPointF shift);

    QRectF Plot() const { return plot_; }
    double BoxDepth() const { return depth_; }

    QPointF ToScreen(double x, double y, double z) const;
    // Distance from the viewer along the line of sight; larger is farther.
    double Depth(double x, double y, double z) const;
    // The box point at height y that lands on a screen point; false when the
    // view looks along that plane.
    bool ToBox(QPointF screen, double y, double& x, double& z) const;

private:
    struct Turned {
        double right;
        double up;
        double away;
    };
    Turned Turn(double x, double y, double z) const;
    double ViewerDistance() const;

    QRectF plot_{0, 0, 100, 100};
    double depth_ = 50;
    double sinRotation_ = 0;
    double cosRotation_ = 1;
    double sinElevation_ = 0;
    double cosElevation_ = 1;
    double zoom_ = 1;
    double perspective_ = 0;
    double fitScale_ = 1;
    QPointF fitShift_;
};

#pragma once

#include "TColor.h"

#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;
class TMapProjection;

enum class EBrushStyle : std::uint8_t { Solid, Clear, DiagonalCross };

// The drawing calls the map chart's paint handlers use in its 3D view. Box
// coordinates (see TMapProjection) are projected here; MoveTo, LineTo,
// Rectangle and TextOut take widget pixels. Valid only while the chart paints.
class TMapCanvas3D {
public:
    TMapCanvas3D(QPainter& painter, const TMapProjection& projection);

    struct PenState {
        zefo::TColor colour = 0x000000;
        int width = 1;
        bool visible = true;
    };
    struct BrushState {
        zefo::TColor colour = 0xFFFFFF;
        EBrushStyle style = EBrushStyle::Solid;
    };
    struct FontState {
        zefo::TColor colour = 0x000000;
        int size = 9;
    };
    PenState Pen;
    BrushState Brush;
    FontState Font;

    // A horizontal rectangle at height `top`, from x `left` to `right` and
    // from depth z0 to z1.
    void RectangleY(int left, int top, int right, int z0, int z1);
    void HorizLine3D(int left, int right, int y, int z);
    void VertLine3D(int x, int top, int bottom, int z);
    void ZLine3D(int x, int y, int z0, int z1);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Filled with the brush and outlined with the pen, covering exactly `box`.
    void Rectangle(const QRect& box);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;

private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();

    QPainter& painter_;
    const TMapProjection& projection_;
    int penX_ = 0;
    int penY_ = 0;
};

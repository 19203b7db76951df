#pragma once

#include "MapSeries.h"

// Puts the two points of a line series, adding them when it has fewer.
inline void SetLinePoints(TPoint3DSeries* line, double x0, double y0, double z0, double x1, double y1, double z1)
{
    if (!line)
        return;
    while (line->Count() < 2)
        line->AddXYZ(0.0, 0.0, 0.0);
    line->SetXValue(0, x0);
    line->SetYValue(0, y0);
    line->SetZValue(0, z0);
    line->SetXValue(1, x1);
    line->SetYValue(1, y1);
    line->SetZValue(1, z1);
}

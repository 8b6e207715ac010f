/*
 * Stores a label's angle and mark inside a drawing object and finds a point inside a region where
 * a label can stand. The nesting code turns the angle with the part and reads it when it writes
 * the text.
 */
#include "nesting/NestLabels.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Words 5 and 6 hold the angle; words 0 to 4 are the drawing's own.
constexpr int kAngleWord = 5;
} // namespace

double GetLabelAngle(const CCadObject& o)
{
    double angle = 0.0;
    // Copied bytewise, since the double spans two words of the block and need not be aligned for a
    // double.
    std::memcpy(&angle, &o.runtimeBlock[kAngleWord], sizeof angle);
    return angle;
}

void SetLabelAngle(CCadObject* o, double angle)
{
    std::memcpy(&o->runtimeBlock[kAngleWord], &angle, sizeof angle);
}

std::int32_t GetLabelMark(const CCadObject& o)
{
    return o.sourceValue;
}

void SetLabelMark(CCadObject* o, std::int32_t mark)
{
    if (o)
        o->sourceValue = mark;
}

VERTEX GetRegionInnerPoint(CCadObject* region, int* outsideFlag)
{
    // Stays 1 on each path that returns (0, 0) for want of a point, so the flag tells that apart
    // from a real point at the origin.
    if (outsideFlag)
        *outsideFlag = 1;
    if (!region || region->GetType() != CAD_OBJ_REGION)
        return MakeVertex(0.0, 0.0);
    CRectD e;
    region->GetExtents(&e);
    const VERTEX c = e.CenterPoint();
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return MakeVertex(0.0, 0.0);
    const QPainterPath path = region->GetRegionPath();
    if (path.contains(QPointF(c.x, c.y)))
    {
        if (outsideFlag)
            *outsideFlag = 0;
        return c;
    }
    // Crossings of the horizontal line through the centre with every contour.
    std::vector<double> xs;
    for (const QPolygonF& poly : path.toSubpathPolygons())
    {
        for (int i = 0; i + 1 < poly.size(); ++i)
        {
            const QPointF a = poly[i];
            const QPointF b = poly[i + 1];
            // Counts an edge just when one end is above the line and the other is not. A corner
            // shared by two edges is thus not counted twice where the contour crosses, and
            // horizontal edges drop out, which would divide by zero below.
            if ((a.y() <= c.y) == (b.y() <= c.y))
                continue;
            xs.push_back(a.x() + (c.y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
    }
    if (xs.size() < 2)
        return MakeVertex(0.0, 0.0);
    std::sort(xs.begin(), xs.end());
    if (outsideFlag)
        *outsideFlag = 0;
    // The span between the first two crossings is inside: crossings at 0, 4, 6 and 10 give x = 2.
    return MakeVertex((xs[0] + xs[1]) / 2, c.y);
}

// Snapping a bridge onto the nearest pass of a toolpath.
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/BridgeArray.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <cmath>

namespace
{
// The foot of (x, y) on the pass: point, segment and the position along the pass.
bool Project(CCadObject* pass, double x, double y, VERTEX* foot, int* segment, double* param)
{
    double fx, fy, t = 0;
    int seg = 0;
    if (pass->GetNearestPointParam(x, y, &fx, &fy, nullptr, &seg, &t))
    {
        foot->x = fx;
        foot->y = fy;
        *segment = seg;
        *param = seg + std::clamp(t, 0.0, 1.0);
        return true;
    }
    // Not a located curve: its nearest vertex, the segment index as parameter.
    VERTEX v;
    int index = 0;
    if (!pass->FindNearestVertex(x, y, &v, &index))
        return false;
    *foot = v;
    *segment = index;
    *param = index;
    return true;
}
} // namespace

void CBridge::SnapToPass(CCadObject* region, double a, int toolpathId)
{
    Placed = 0;
    if (!region || !region->cam || !region->cam->CurvesA)
        return;
    double best = (a + 1) * 10;
    bool found = false;
    CCadObject* bestPass = nullptr;
    for (CCadObject* pass : *region->cam->CurvesA)
    {
        if (!pass || pass->IsErased() || pass->layer != -toolpathId)
            continue;
        VERTEX foot;
        int segment = 0;
        double param = 0;
        if (!Project(pass, Anchor.x, Anchor.y, &foot, &segment, &param))
            continue;
        const double d = std::hypot(foot.x - Anchor.x, foot.y - Anchor.y);
        if (d < best)
        {
            PassPoint = foot;
            PassSegment = segment;
            PassParam = param;
            PassId = pass->id;
            Used = 0;
            best = d;
            found = true;
            bestPass = pass;
        }
    }
    if (!found || std::hypot(PassPoint.x - Anchor.x, PassPoint.y - Anchor.y) >= 1.2 * a)
        return;
    Placed = 1;
    // Never across the start of the pass: L/2 after it on the first segment, else L/2
    // before its end.
    GeoPoint start;
    if (!bestPass->GetEndPoint(0, &start))
        return;
    if (std::hypot(PassPoint.x - start.x, PassPoint.y - start.y) >= Length / 2)
        return;
    const double distance = PassSegment == 0 ? Length / 2 : bestPass->GetLength() - Length / 2;
    double x, y;
    if (!bestPass->GetPointAtDistance(distance, &x, &y, nullptr))
        return;
    VERTEX foot;
    int segment = 0;
    double param = 0;
    if (Project(bestPass, x, y, &foot, &segment, &param))
    {
        PassPoint = foot;
        PassSegment = segment;
        PassParam = param;
    }
}

#pragma once
// Builders of the wing slot tests: box solids, region measures and a message recorder.
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "stl/StlSolid.h"

#include <cmath>
#include <string>
#include <vector>

// The closed box [x0, x1] x [y0, y1] x [z0, z1] appended to the solid.
inline bool AddBoxSolid(CStlSolid* s, double x0, double x1, double y0, double y1, double z0, double z1)
{
    CCadObject line;
    line.BeginPolylineSized(x0, y0, 5);
    line.AppendPoint(x1, y0);
    line.AppendPoint(x1, y1);
    line.AppendPoint(x0, y1);
    line.AppendPoint(x0, y0);
    const bool ok = s->ExtrudeOutline(&line, z0, z1 - z0, 0.02) != 0;
    s->InvalidateCache();
    return ok;
}

struct Extent
{
    double x0, y0, x1, y1;
};

inline Extent ExtentOf(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

inline double AreaSum(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += std::fabs(o->GetArea());
    return a;
}

// Every message box answered with OK, its text kept.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                texts.push_back(text.GetString());
                return IDOK;
            });
    }
    ~MessageRecorder() { SetMessageBoxHandler({}); }
    std::vector<std::string> texts;
};

#pragma once
// A small CAM project for the laser export: a material sheet, parts with hand-made toolpath
// curves (contours in the first curve list, path pieces in the second) and the toolpath
// records that name them.
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/Toolpath.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace laserfixture
{

// An open or closed polyline through the points.
inline void SetPolyline(CCadObject* o, std::initializer_list<std::pair<double, double>> points)
{
    auto it = points.begin();
    o->BeginPolyline(it->first, it->second);
    for (++it; it != points.end(); ++it)
        o->AppendPoint(it->first, it->second);
}

// The closed square [x0, x0 + size]², counter-clockwise from (x0, y0).
inline void SetSquare(CCadObject* o, double x0, double y0, double size)
{
    SetPolyline(o, {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}});
}

// A curve tagged for the toolpath in one of the object's curve lists; colour = pass index.
inline CCadObject* AddTagged(CGVKCurves* list, int toolpathId, int pass)
{
    CCadObject* c = list->AddNew();
    c->layer = static_cast<std::int16_t>(-toolpathId);
    c->color = static_cast<std::int16_t>(pass);
    c->lineweight = 7;
    return c;
}

inline CCadObject* AddSquareContour(CCadObject* part, int toolpathId, int pass, double x0, double y0,
                                    double size)
{
    CCadObject* c = AddTagged(part->GetCamAttributes(TRUE)->CurvesA.get(), toolpathId, pass);
    SetSquare(c, x0, y0, size);
    return c;
}

// A project of a material sheet (id 1) and the parts added by the tests.
struct Project
{
    CCamDrawing cam;
    std::vector<CToolpath> toolpaths;

    Project()
    {
        cam.curves = std::make_unique<CGVKCurves>();
        CCadObject* sheet = cam.GetCurves()->AddNew();
        CCadObject outline;
        SetSquare(&outline, -50, -50, 400);
        sheet->SetRegionFrom(outline, FALSE, FALSE, FALSE);
        // A light sheet seen through, as the CAM view shows it.
        sheet->SetRegionFillColor(254);
        sheet->SetRegionTransparency(75);
    }
    CGVKCurves& C() { return *cam.GetCurves(); }

    // A square part of the size at (x0, y0) with CAM attributes and no curves yet.
    CCadObject* AddPart(double x0, double y0, double size)
    {
        CCadObject* p = C().AddNew();
        SetSquare(p, x0, y0, size);
        p->GetCamAttributes(TRUE);
        return p;
    }

    // A part cut by profiling toolpath t: a hole contour inside (pass 0) and the outer
    // contour 2 units outside (pass 1), with path pieces when asked: the hole whole, the
    // outer in one piece that starts at the middle of its first edge.
    CCadObject* AddProfiledPart(int t, double x0, double y0, bool pieces, double offset = 2.0)
    {
        CCadObject* p = AddPart(x0, y0, 100);
        AddSquareContour(p, t, 0, x0 + 40, y0 + 40, 20);
        const double a = x0 - offset, b = y0 - offset, s = 100 + 2 * offset;
        AddSquareContour(p, t, 1, a, b, s);
        if (pieces)
        {
            CGVKCurves* list = p->cam->CurvesB.get();
            SetSquare(AddTagged(list, t, 0), x0 + 40, y0 + 40, 20);
            SetPolyline(AddTagged(list, t, 1),
                        {{a + s / 2, b}, {a + s, b}, {a + s, b + s}, {a, b + s}, {a, b}, {a + s / 2 - 3, b}});
        }
        return p;
    }

    // A part engraved by toolpath t: one open tagged curve across it.
    CCadObject* AddEngravedPart(int t, double x0, double y0)
    {
        CCadObject* p = AddPart(x0, y0, 50);
        SetPolyline(AddTagged(p->cam->CurvesA.get(), t, 0), {{x0 + 5, y0 + 25}, {x0 + 45, y0 + 25}});
        return p;
    }

    CToolpath& AddToolpath(int type, int id, bool enabled, std::vector<std::int32_t> objects)
    {
        CToolpath t;
        t.Type = type;
        t.Id = id;
        t.Enabled = enabled ? 1 : 0;
        t.ObjectIds = std::move(objects);
        toolpaths.push_back(t);
        return toolpaths.back();
    }
};

} // namespace laserfixture

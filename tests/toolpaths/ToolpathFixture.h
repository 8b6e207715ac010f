#pragma once
// A small CAM project for the generation tests: a material sheet, regions and curves with
// CAM attributes, tools of the common kinds and toolpath records that machine them.
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Tool.h"
#include "toolpaths/Toolpath.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tpfixture
{
using Points = std::vector<std::pair<double, double>>;

inline void SetPolyline(CCadObject* o, const Points& points, bool close)
{
    o->BeginPolyline(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i)
        o->AppendPoint(points[i].first, points[i].second);
    if (close)
        o->AppendPoint(points[0].first, points[0].second);
}

// The counter-clockwise square [x0, x0 + size] x [y0, y0 + size] from (x0, y0).
inline Points Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

inline Points Reversed(Points p)
{
    return Points(p.rbegin(), p.rend());
}

// A region of the outline with the holes.
inline bool SetRegion(CCadObject* o, const Points& outline, const std::vector<Points>& holes = {})
{
    CCadObject contour;
    SetPolyline(&contour, outline, true);
    if (!o->SetRegionFrom(contour, FALSE, FALSE, FALSE))
        return false;
    for (const Points& h : holes)
    {
        CCadObject hole;
        SetPolyline(&hole, h, true);
        if (!o->AddRegionHole(hole, FALSE, FALSE, FALSE))
            return false;
    }
    return true;
}

inline CTool Tool(int kind, double diameter, double stepDown, double stepOver)
{
    CTool t;
    t.Tipo = kind;
    t.Nome = "tool";
    t.DD_par_mm = diameter;
    t.StepDown_mm = stepDown;
    t.StepOver_mm = stepOver;
    t.A_par_mm = 90;
    t.R_par_mm = diameter / 4;
    return t;
}

inline CTool SlotDrill(double diameter, double stepDown = 2, double stepOver = 2)
{
    return Tool(TOOL_SLOT_DRILL, diameter, stepDown, stepOver);
}

// A CAM project: the sheet is object 1, parts come after it.
struct Project
{
    CCamDrawing cam;
    Project()
    {
        cam.curves = std::make_unique<CGVKCurves>();
        CCadObject* sheet = C().AddNew();
        SetRegion(sheet, Square(-100, -100, 400));
    }
    CGVKCurves& C() { return *cam.GetCurves(); }

    CCadObject* AddRegion(const Points& outline, const std::vector<Points>& holes = {})
    {
        CCadObject* p = C().AddNew();
        SetRegion(p, outline, holes);
        p->GetCamAttributes(TRUE);
        return p;
    }
    CCadObject* AddPolyline(const Points& points, bool close)
    {
        CCadObject* p = C().AddNew();
        SetPolyline(p, points, close);
        p->GetCamAttributes(TRUE);
        return p;
    }
    CCadObject* AddPoint(double x, double y)
    {
        CCadObject* p = C().AddNew();
        CCadPointParams params;
        params.x = x;
        params.y = y;
        params.size = 5;
        p->SetPointObject(params);
        p->GetCamAttributes(TRUE);
        return p;
    }
    // A toolpath of the kind over the objects, with a slot drill of 6 by default.
    CToolpath* AddToolpath(int type, std::initializer_list<const CCadObject*> objects,
                           CTool tool = SlotDrill(6))
    {
        CToolpath* t = cam.toolpaths.AddNew();
        t->Type = type;
        t->Name = "job";
        t->MainTool = tool;
        t->PreDrillTool = SlotDrill(3);
        t->StartDepth = 0;
        t->FinalDepth = 4;
        t->SafeZ = 10;
        t->HomeZ = 20;
        t->Tolerance = 0;
        for (const CCadObject* o : objects)
            t->ObjectIds.push_back(o->id);
        return t;
    }
    void Generate(CToolpath* t)
    {
        t->BuildPasses(&C());
        t->CutPassesAtBridges(&C());
        t->BuildPreDrillPoints(&C());
    }
};

// The curves of the toolpath in a list.
inline std::vector<CCadObject*> Tagged(CGVKCurves* list, int toolpathId)
{
    std::vector<CCadObject*> out;
    if (list)
        for (CCadObject* o : *list)
            if (o->layer == -toolpathId)
                out.push_back(o);
    return out;
}

inline CRectD Extents(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return r;
}

inline VERTEX Start(CCadObject* o)
{
    VERTEX v = MakeVertex(NAN, NAN);
    CurveStart(o, &v);
    return v;
}

inline VERTEX End(CCadObject* o)
{
    VERTEX v = MakeVertex(NAN, NAN);
    CurveEnd(o, &v);
    return v;
}
} // namespace tpfixture

/*
 * Turns plain point lists into region objects and picks a drawing's entities by layer, for use by
 * the nesting and draw-export tests. Points pass through MakeClosed into a temporary contour, from
 * which MakeRegion fills the region it hands to the caller. NestTest installs the GEOS context
 * before each test body.
 */
#pragma once
// Small part outlines for the nesting tests: closed polygons as regions (with holes).
#include "CadTestSupport.h"

#include "core/GeosContext.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "nesting/DrawExport.h"
#include "nesting/Nesting.h"

#include <memory>
#include <utility>
#include <vector>

// Needs at least one point. The first is appended again to close the line, so four corners become
// five points.
inline void MakeClosed(CCadObject* o, const std::vector<GeoPoint>& pts)
{
    o->BeginPolyline(pts.front().x, pts.front().y);
    for (size_t i = 1; i < pts.size(); ++i)
        o->AppendPoint(pts[i].x, pts[i].y);
    o->AppendPoint(pts.front().x, pts.front().y);
}

inline std::vector<GeoPoint> RectPoints(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// A region of the outline, with the holes (clockwise or not: the region orders them).
inline std::unique_ptr<CCadObject> MakeRegion(const std::vector<GeoPoint>& outer,
                                              const std::vector<std::vector<GeoPoint>>& holes = {})
{
    CCadObject contour;
    MakeClosed(&contour, outer);
    auto r = std::make_unique<CCadObject>();
    r->SetRegionFrom(contour, FALSE, FALSE, FALSE);
    for (const auto& h : holes)
    {
        CCadObject hole;
        MakeClosed(&hole, h);
        r->AddRegionHole(hole, FALSE, FALSE, FALSE);
    }
    return r;
}

inline std::unique_ptr<CCadObject> MakeRect(double w, double h)
{
    return MakeRegion(RectPoints(0, 0, w, h));
}

// The parts-layer entities of a drawing.
inline std::vector<CCadObject*> LayerEntities(CCadDrawing* d, const char* layer)
{
    // The drawing keeps ownership, so the pointers must not outlive it.
    std::vector<CCadObject*> out;
    CGVKCurves* c = d->GetCurves();
    const int index = c->GetLayers()->FindByName(layer);
    for (CCadObject* o : *c)
        if (o->GetLayer() == index)
            out.push_back(o);
    return out;
}

class NestTest : public CadTest
{
protected:
    // A fatal failure here makes the test framework skip the test body.
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
};

/*
 * Builds small in-memory outline drawings for tests and reads the resulting geometry back out of
 * them. A drawing gets its layers first, because the entity helpers look a layer up by name and
 * store its index on the new object. The drawing creates the entities and the helpers hand back
 * raw pointers to them, which the reading helpers then turn into plain coordinates for comparison.
 */
#pragma once
// Small builders of the fuselage model tests: an outline drawing with its layers, points
// and splines on a layer.
#include "CadTestSupport.h"

#include "core/GeosContext.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/GVKCurves.h"
#include "project/OutlineShared.h"

#include <initializer_list>
#include <memory>
#include <vector>

// With the program's GEOS context, as the shell makes it at start-up.
class ProjectTest : public CadTest
{
protected:
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
};

inline VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// A drawing with the named layers (after layer "0").
inline std::unique_ptr<CGVKCurves> DrawingWithLayers(std::initializer_list<const char*> names)
{
    auto c = std::make_unique<CGVKCurves>();
    for (const char* n : names)
        c->GetLayers()->Add(CCadLayer(n), FALSE);
    return c;
}

inline std::unique_ptr<CGVKCurves> OutlineDrawing()
{
    return DrawingWithLayers({"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT", "FORMERS"});
}

inline short LayerOf(const CGVKCurves& c, const char* name)
{
    return static_cast<short>(c.GetLayers()->FindByName(name));
}

inline CCadObject* AddPoint(CGVKCurves* c, const char* layer, double x, double y)
{
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = 5.0;
    CCadObject* o = c->AddNew();
    o->SetPointObject(p);
    o->SetLayer(LayerOf(*c, layer));
    return o;
}

// Passing no tangents still takes the tangent path, with zero vectors; it takes tangents = false
// to reach SetSpline, which gets nothing but the points.
inline CCadObject* AddSpline(CGVKCurves* c, const char* layer, std::initializer_list<GeoPoint> points,
                             GeoPoint startTangent = {0, 0}, GeoPoint endTangent = {0, 0},
                             bool tangents = true)
{
    CVertexList list;
    for (const GeoPoint& p : points)
        list.AddVertex(p.x, p.y, 1);
    CCadObject* o = c->AddNew();
    if (tangents)
        o->SetSplineFromPoints(&list, startTangent, endTangent);
    else
        o->SetSpline(&list);
    o->SetLayer(LayerOf(*c, layer));
    return o;
}

// The live entities of a layer in array order.
inline std::vector<CCadObject*> LiveOn(const CGVKCurves& c, const char* layer)
{
    std::vector<CCadObject*> out;
    for (CCadObject* o : c)
        if (o->layer == LayerOf(c, layer) && !o->IsErased())
            out.push_back(o);
    return out;
}

inline std::vector<GeoPoint> ControlPointsOf(const CCadObject* spline)
{
    std::vector<GeoPoint> out;
    // An object without spline data yields an empty list, so a caller sees a size mismatch instead
    // of a null access.
    if (CCadSplineData* d = spline->GetSplineData())
        for (VERTEX* v : d->points)
            out.push_back({v->x, v->y});
    return out;
}

inline GeoPoint PointPos(CCadObject* point)
{
    // The position is read back as the centre of the extents, which works because the marker's
    // size spreads evenly around the point.
    CRectD r;
    point->GetExtents(&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The side-slot stage of a former: one or two tabs per side that pass through the side
// sheetings, so that the lateral side plates can lock onto the former.
#include "project/Ordinata.h"

#include "core/VertexList.h"
#include "drawgeom/Extrusion.h"
#include "elements/Group3D.h"
#include "elements/GroupToSolid.h"
#include "project/FormerCutTools.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

namespace
{
// Neither a tab nor a plate of a former gets anywhere near this.
constexpr double kMaxTabMM = 1e6;

COrdinata::TabGroupObserver& TabObserver()
{
    static COrdinata::TabGroupObserver observer;
    return observer;
}

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

bool Usable(double v)
{
    return std::isfinite(v) && std::fabs(v) < kMaxTabMM;
}

// The tab rectangle before its turn: across from 0.1 inside the side line to 0.1 beyond the
// outer face of the sheetings (depth wide), length long about the line's height 0.
bool MakeTabRectangle(CCadObject* rect, double depth, double length)
{
    return rect->SetRectangle(At(-0.1, -length / 2), depth, length, 0, 0) != 0;
}

// The rectangle made a region, turned by angle about the origin and moved to position.
bool PlaceTab(CCadObject* region, const CCadObject& rectangle, double angle, VERTEX position)
{
    if (!region->SetRegionFrom(rectangle, FALSE, FALSE, FALSE))
        return false;
    if (std::fabs(angle) > 1e-7)
        region->Rotate(At(0, 0), angle);
    region->Move(position.x, position.y);
    return true;
}
} // namespace

void COrdinata::SetTabGroupObserver(TabGroupObserver observer)
{
    TabObserver() = std::move(observer);
}

BOOL COrdinata::PointOnLineAtY(const CCadObject* line, double y, VERTEX* out)
{
    if (!line || !out || !std::isfinite(y))
        return FALSE;
    CCadObject work;
    work.Copy(*line);
    CRectD e;
    work.GetExtents(&e);
    if (!std::isfinite(e.left) || !std::isfinite(e.right))
        return FALSE;
    CCadObject probe;
    probe.SetLineSegment(e.left - 10, y, e.right + 10, y);
    CVertexList points;
    work.Intersect(&probe, &points, FALSE);
    if (points.GetSize() == 0)
        return FALSE;
    *out = *points.GetAt(0);
    return TRUE;
}

void COrdinata::StoreTabSolid(const CCadObject& rectangle, double angle, double plateZ, VERTEX position)
{
    CCadObject region;
    if (!PlaceTab(&region, rectangle, angle, position))
        return;
    CGroup3D group;
    CExtrusionParams p;
    p.target = &group.polylines;
    p.z = plateZ;
    p.thickness = SpessoreMM;
    p.axis = 3;
    p.capColor = RGB(0, 0, 255);
    p.wallColor = RGB(0, 255, 0);
    // The extrusion makes caps only when asked; a tab solid is closed at both faces.
    p.bottomCap = TRUE;
    p.topCap = TRUE;
    if (!region.ExtrudeToTriangles(p))
        return;
    if (TabObserver())
        TabObserver()(group);
    AddGroupAsSolid(&SideSlotTabSolids, &group, TRUE);
}

BOOL COrdinata::ApplySideSlots(double plateZ)
{
    auto restore = [this]()
    {
        CurvesSideSlots.Copy(CurvesBoxes);
        CurvesSideSlots.RecalcExtents(FALSE);
    };
    restore();
    SideSlotTabSolids.solids.RemoveAll();
    try
    {
        const bool single = ApplicaSideSlotsSingle != 0;
        const bool twin = ApplicaSideSlotsDouble != 0;
        const double side = SheetThicknessMM[2], internal = SheetThicknessMM[3];
        if (!(single || twin) || (!(side >= 0.05) && !(internal >= 0.05)))
            return TRUE;
        const double b = (TipoCoperturaParte[3] == 1 ? internal : 0.0) +
                         (TipoCoperturaParte[2] == 1 && !ApplicaSideSlotsOnlyToInternal ? side : 0.0);
        if (!Usable(b) || !Usable(plateZ) || !Usable(SpessoreMM))
        {
            // Values no construction can use: nothing is cut.
            restore();
            return FALSE;
        }
        if (b < 0.5)
            return TRUE;

        CCadObject& line = RightInternalInner;
        GeoPoint s, e;
        if (!line.curve || !line.GetEndPoint(0, &s) || !line.GetEndPoint(1, &e))
            return FALSE;
        const GeoPoint top = s.y > e.y ? s : e;
        const GeoPoint bottom = s.y > e.y ? e : s;
        const VERTEX mid = At((top.x + bottom.x) / 2, (top.y + bottom.y) / 2);
        const double angle = std::atan2(top.y - bottom.y, top.x - bottom.x) - std::numbers::pi / 2;
        const double len = line.GetLength();
        if (!Usable(len) || !Usable(mid.x) || !Usable(mid.y))
        {
            restore();
            return FALSE;
        }
        if (len < 5)
            return TRUE;
        const double depth = b + 0.2;

        CGVKCurves tabs(&CurvesSideSlots);
        auto addTab = [&](double length, VERTEX centre)
        {
            CCadObject rect;
            CCadObject region;
            if (!MakeTabRectangle(&rect, depth, length) || !PlaceTab(&region, rect, angle, centre))
                return;
            tabs.AddCopy(&region, nullptr, kCurrentLayer);
            region.Mirror(At(0, 0), At(0, 10));
            tabs.AddCopy(&region, nullptr, kCurrentLayer);
            StoreTabSolid(rect, angle, plateZ, centre);
        };
        if (single && SideSlotsSingleLenPerc > 0.01 && Usable(SideSlotsSingleLenPerc))
            addTab(SideSlotsSingleLenPerc * len, mid);
        if (twin && SideSlotsDoubleLenPerc > 0.01 && Usable(SideSlotsDoubleLenPerc) &&
            Usable(SideSlotsDoubleDistancePerc))
        {
            const double l = SideSlotsDoubleLenPerc * len;
            const double u = std::cos(angle) * l / 2;
            const double dist = len * SideSlotsDoubleDistancePerc;
            VERTEX p;
            if (PointOnLineAtY(&line, top.y - dist - u, &p))
                addTab(l, p);
            if (PointOnLineAtY(&line, bottom.y + dist + u, &p))
                addTab(l, p);
        }
        if (tabs.GetSize() == 0)
            return TRUE;
        for (CCadObject* piece : CurvesBoxes)
            if (!piece->IsErased())
                tabs.AddCopy(piece, nullptr, kKeepLayer);
        CurvesSideSlots.DeleteContents();
        // Every tab merges with the piece it overlaps.
        if (!CurvesSideSlots.UniteRegions(&tabs))
        {
            restore();
            return FALSE;
        }
        formercuts::Recolour(&CurvesSideSlots);
        CurvesSideSlots.RecalcExtents(FALSE);
        return TRUE;
    }
    catch (const std::exception&)
    {
        restore();
        return FALSE;
    }
}

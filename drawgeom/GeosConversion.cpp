// Entities to GEOS geometries and back, and the container operations built on GEOS: unions,
// buffers, intersections and differences. Every geometry made here is destroyed on every
// path; a GEOS error (a null result, its message recorded by the context) ends the
// operation with its failure result.
#include "drawgeom/GeosConversion.h"
#include "core/Finite.h"
#include "drawgeom/KindTables.h"

#include "core/GeosGeometryArray.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <vector>

namespace
{
// Stays -1 when Z is asked for as well: GeosKind adds 1000 only to real kinds, so 999 never comes
// out.
constexpr int kGeosNone = -1;
// These codes belong to this program and are not GEOS type ids; GEOS itself numbers a point 0, a
// line string 1 and a polygon 3.
constexpr int kGeosPoint = 1;
constexpr int kGeosLineString = 2;
constexpr int kGeosPolygon = 3;
// The Region bit of the type masks.
constexpr int kRegionMask = 2048;

// Indexed by CCadObject::type, so the rows must follow the kind numbers. A kind added to the count
// without a row here would read 0, which CreateGeosGeometry answers with null.
constexpr int kGeosKindByKind[kCadObjectKindCount] = {
    kGeosNone,       // 0
    kGeosLineString, // 1 Line
    kGeosNone,       // 2 Construction line
    kGeosNone,       // 3 Ray
    kGeosLineString, // 4 Arc
    kGeosLineString, // 5 Circle
    kGeosLineString, // 6 Polyline
    kGeosLineString, // 7 Spline
    kGeosLineString, // 8 Ellipse
    kGeosLineString, // 9 Elliptical arc
    kGeosPoint,      // 10 Point
    kGeosLineString, // 11 Smart shape
    kGeosPolygon,    // 12 Region
    kGeosNone,       // 13 Text
    kGeosNone,       // 14 Text on a path
    kGeosNone,       // 15 Rich-text box
    kGeosPoint,      // 16 Raster image
    kGeosNone,       // 17 Linear dimension
    kGeosNone,       // 18 Arc length
    kGeosNone,       // 19 Ordinate
    kGeosNone,       // 20 Angular
    kGeosNone,       // 21 Radial
    kGeosNone,       // 22 Tolerance frame
    kGeosNone,       // 23 Leader
    kGeosNone,       // 24
    kGeosPoint,      // 25 Block insert
    kGeosNone,       // 26 Attribute
    kGeosNone,       // 27 External reference
    kGeosNone,       // 28 Print area
};

// The coordinates of a polyline-kind or other curve, arcs approximated by lines at the
// global tolerance. False on a point that is not finite.
bool CurvePoints(GeoCurve* own, CCadObject& o, std::vector<GeoPoint>* pts)
{
    const double tol = CadTolerance();
    if (own && own->type == GEO_POLYLINE)
    {
        // A polyline goes segment by segment, so its straight parts keep their exact end points
        // and only its arcs are approximated.
        CSegmentPath path;
        if (!o.GetSegments(&path, TRUE, own) || path.GetSize() == 0)
            return false;
        // Just the first start is stored; each segment then adds its end, so three straight
        // segments give four points.
        pts->push_back({path.GetSegment(0)->startX, path.GetSegment(0)->startY});
        for (INT_PTR i = 0; i < path.GetSize(); ++i)
        {
            const CSegment& s = *path.GetSegment(i);
            if (!s.isArc)
            {
                pts->push_back({s.endX, s.endY});
                continue;
            }
            // The sign of the sweep becomes the direction and its size the angle: a sweep of -1.5
            // is passed as 1.5 with direction -1.
            GeoCurvePtr arc(GeoArcNew({s.centerX, s.centerY}, s.radius, s.startAngle, std::fabs(s.sweep),
                                      s.sweep >= 0 ? 1 : -1));
            GeoCurvePtr lines(arc ? ApproximateByLines(arc.get(), tol) : nullptr);
            CSegmentPath pieces;
            if (!lines || !o.GetSegments(&pieces, TRUE, lines.get()))
                return false;
            // The start of the first piece is left out, because the previous segment has already
            // stored that point.
            for (INT_PTR k = 0; k < pieces.GetSize(); ++k)
                pts->push_back({pieces.GetSegment(k)->endX, pieces.GetSegment(k)->endY});
            // the approximation ends on the arc's end exactly
            pts->back() = {s.endX, s.endY};
        }
    }
    else
    {
        // Other kinds are approximated in one go from the curve that GetGeometry gives, not from
        // the own argument.
        GeoCurve* drawn = o.GetGeometry(0);
        GeoCurvePtr lines(drawn ? ApproximateByLines(drawn, tol) : nullptr);
        CSegmentPath pieces;
        if (!lines || !o.GetSegments(&pieces, TRUE, lines.get()) || pieces.GetSize() == 0)
            return false;
        pts->push_back({pieces.GetSegment(0)->startX, pieces.GetSegment(0)->startY});
        for (INT_PTR k = 0; k < pieces.GetSize(); ++k)
            pts->push_back({pieces.GetSegment(k)->endX, pieces.GetSegment(k)->endY});
    }
    // One NaN or infinite coordinate rejects the whole curve before GEOS sees any of it.
    for (const GeoPoint& p : *pts)
        if (!Finite(p))
            return false;
    return pts->size() >= 2;
}

// Gives a linear ring for a closed entity and a line string for an open one. RingOf relies on this
// difference when it tests the type. The caller owns the result.
GEOSGeometry* LineStringOf(CCadObject& o, unsigned dims)
{
    GEOSContextHandle_t ctx = GeosContext();
    std::vector<GeoPoint> pts;
    if (!ctx || !CurvePoints(o.curve.get(), o, &pts))
        return nullptr;
    const bool closed = o.IsClosed();
    if (closed)
    {
        // A ring repeats its first point at the end, so the smallest one, a triangle, has the four
        // points A, B, C, A.
        if (pts.size() < 4)
            return nullptr;
        // GEOS accepts a ring only if its ends are identical, and a computed end can differ from
        // the start in its last digits.
        pts.back() = pts.front();
    }
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(pts.size()), dims);
    if (!seq)
        return nullptr;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        GEOSCoordSeq_setX_r(ctx, seq, static_cast<unsigned>(i), pts[i].x);
        GEOSCoordSeq_setY_r(ctx, seq, static_cast<unsigned>(i), pts[i].y);
    }
    // The new geometry owns the sequence, also when GEOS refuses it.
    return closed ? GEOSGeom_createLinearRing_r(ctx, seq) : GEOSGeom_createLineString_r(ctx, seq);
}

// The kinds that become points keep their position in different places: a Point as the centre of
// its curve, a raster image in its data, and a block insert in its insertion point.
GEOSGeometry* PointOf(CCadObject& o, unsigned dims)
{
    GEOSContextHandle_t ctx = GeosContext();
    GeoPoint p{0, 0};
    if (o.type == CAD_OBJ_POINT)
    {
        if (!GeoArcGetCentre(o.curve.get(), &p))
            return nullptr;
    }
    else if (o.type == CAD_OBJ_RASTER)
    {
        const CCadRasterData* r = o.GetRasterData();
        if (!r)
            return nullptr;
        p = {r->insertion.x, r->insertion.y};
    }
    else
    {
        const VERTEX v = o.GetInsertionPoint();
        p = {v.x, v.y};
    }
    // Tested before the sequence is created, so there is nothing to destroy on this return.
    if (!ctx || !Finite(p))
        return nullptr;
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 1, dims);
    if (!seq)
        return nullptr;
    GEOSCoordSeq_setX_r(ctx, seq, 0, p.x);
    GEOSCoordSeq_setY_r(ctx, seq, 0, p.y);
    if (dims == 3)
        GEOSCoordSeq_setZ_r(ctx, seq, 0, 0.0);
    return GEOSGeom_createPoint_r(ctx, seq);
}

// A ring of one region contour, or null when it makes none.
GEOSGeometry* RingOf(const CCadObject& contour)
{
    GEOSContextHandle_t ctx = GeosContext();
    // The polyline copy also stops an endless recursion: a Region passed straight to
    // CreateGeosGeometry would go to PolygonOf and from there back here.
    CCadObject poly;
    const_cast<CCadObject&>(contour).CopyAsPolyline(&poly);
    CGeosGeometryPtr ring(poly.curve ? poly.CreateGeosGeometry(FALSE) : nullptr);
    // GEOSisRing_r gives 1 for yes, 0 for no and 2 for an exception, so only 1 will do. A contour
    // that crosses itself is not simple and ends here.
    if (!ring || GEOSisEmpty_r(ctx, ring.Get()) != 0 || GEOSisRing_r(ctx, ring.Get()) != 1 ||
        GEOSGeomTypeId_r(ctx, ring.Get()) != GEOS_LINEARRING)
        return nullptr;
    return ring.Release();
}

// The entity itself supplies the shell, and without one there is no polygon. A hole that makes no
// ring is left out and the rest is still built.
GEOSGeometry* PolygonOf(CCadObject& o)
{
    GEOSContextHandle_t ctx = GeosContext();
    GEOSGeometry* shell = ctx ? RingOf(o) : nullptr;
    if (!shell)
        return nullptr;
    std::vector<GEOSGeometry*> holes;
    for (int i = 0; i < o.GetRegionHoleCount(); ++i)
        if (CCadObject* h = o.GetRegionHole(i))
            if (GEOSGeometry* r = RingOf(*h))
                holes.push_back(r);
    // GEOS owns the rings from here, also when it refuses them.
    return GEOSGeom_createPolygon_r(ctx, shell, holes.empty() ? nullptr : holes.data(),
                                    static_cast<unsigned>(holes.size()));
}

// Kinds from 1000 up are the Z forms that GeosKind gives: 1003 asks for a polygon with Z, 3 for
// one without.
GEOSGeometry* BuildForArray(const CCadObject* entity, int kind)
{
    return const_cast<CCadObject*>(entity)->CreateGeosGeometry(kind >= 1000 ? TRUE : FALSE);
}

// Null counts as empty, and so does a failed test, for which GEOS returns 2.
bool IsEmptyGeometry(const GEOSGeometry* g)
{
    return !g || GEOSisEmpty_r(GeosContext(), g) != 0;
}

// The three outcomes of a GEOS step.
enum class GeosOutcome
{
    Added,
    Empty,    // an operand has no geometry
    Vanished, // the result is empty
    // An operand or the context is missing, GEOS gave null, or the result could not be fully
    // turned into entities.
    Failed,
};

// Appends a minus b, or the part they share, behind what the container already holds. After
// Failed, some pieces of a result with several parts may remain, so a caller that needs the old
// state must cut them off, as SubtractEntity does.
GeosOutcome AddBoolean(CGVKCurves* into, const CCadObject* a, const CCadObject* b, bool difference)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!ctx || !a || !b)
        return GeosOutcome::Failed;
    CGeosGeometryPtr ga(const_cast<CCadObject*>(a)->CreateGeosGeometry(FALSE));
    CGeosGeometryPtr gb(const_cast<CCadObject*>(b)->CreateGeosGeometry(FALSE));
    if (IsEmptyGeometry(ga.Get()) || IsEmptyGeometry(gb.Get()))
        return GeosOutcome::Empty;
    CGeosGeometryPtr r(difference ? GEOSDifference_r(ctx, ga.Get(), gb.Get())
                                  : GEOSIntersection_r(ctx, ga.Get(), gb.Get()));
    if (!r)
        return GeosOutcome::Failed;
    if (IsEmptyGeometry(r.Get()))
        return GeosOutcome::Vanished;
    return into->AddGeosGeometry(r.Get()) ? GeosOutcome::Added : GeosOutcome::Failed;
}

// Works only while the entities to drop are the last ones, which holds for pieces that AddBoolean
// has just appended.
void RemoveFrom(CGVKCurves* c, int from)
{
    while (c->GetSize() > from)
        c->RemoveLast();
}
} // namespace

// Every kind has its GEOS kind (-1: none).
bool HasGeosRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount;
}

// A Line gives 2, or 1002 with Z. A type outside the table gives -1 instead of reading past its
// end.
int CCadObject::GeosKind(BOOL withZ) const
{
    if (type < 0 || type >= kCadObjectKindCount)
        return kGeosNone;
    const int k = kGeosKindByKind[type];
    return k != kGeosNone && withZ ? k + 1000 : k;
}

// The caller must destroy the result. Null can mean a kind without a GEOS form as well as a
// geometry that could not be built.
GEOSGeometry* CCadObject::CreateGeosGeometry(BOOL withZ)
{
    if (!GeosContext())
        return nullptr;
    const unsigned dims = withZ ? 3 : 2;
    switch (GeosKind(FALSE))
    {
    case kGeosPoint:
        return PointOf(*this, dims);
    case kGeosLineString:
        return curve ? LineStringOf(*this, dims) : nullptr;
    case kGeosPolygon:
        return PolygonOf(*this);
    default:
        return nullptr;
    }
}

// The result is a Polyline even when there is nothing to copy; it then has no curve, which is what
// RingOf tests for.
void CCadObject::CopyAsPolyline(CCadObject* out)
{
    if (!out)
        return;
    out->Clear(FALSE, FALSE);
    out->type = CAD_OBJ_POLYLINE;
    GeoCurve* drawn = GetGeometry(0);
    if (!drawn)
        return;
    if (drawn->type == GEO_POLYLINE)
    {
        out->SetCurve(GeoCurveCopy(drawn), FALSE, CAD_OBJ_POLYLINE);
        return;
    }
    CSegmentPath path;
    if (!GetSegments(&path, TRUE, drawn) || path.GetSize() == 0)
        return;
    out->BeginPolyline(path.GetSegment(0)->startX, path.GetSegment(0)->startY);
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        out->AppendSegment(*path.GetSegment(i));
}

BOOL CCadObject::ExplodeToLines(CGVKCurves* out, BOOL keepLinetype)
{
    if (!out || !CanExplode())
        return FALSE;
    // All changes are made to a copy, so this entity keeps its linetype and its geometry.
    CCadObject copy;
    copy.Copy(*this);
    if (!keepLinetype)
    {
        copy.linetype = -3;
        copy.InvalidateCache();
    }
    if (copy.type == CAD_OBJ_LINE)
    {
        out->AddCopy(&copy, nullptr, kKeepLayer);
        return TRUE;
    }
    CGVKCurves work(out);
    work.AddCopy(&copy, nullptr, kKeepLayer);
    // Each pass explodes the first entity that is not a Line; a conversion in place is
    // exploded again. The passes end: every explosion leaves simpler kinds behind.
    for (int guard = 0; guard < 1000000; ++guard)
    {
        // Every pass searches from the front again, and the work is done once only Lines are
        // found.
        int i = 0;
        while (i < work.GetSize() && work.GetAt(i)->type == CAD_OBJ_LINE)
            ++i;
        if (i == work.GetSize())
            break;
        CCadObject* e = work.GetAt(i);
        CGVKCurves pieces(out);
        BOOL appended = FALSE;
        // Explode can convert the entity in place and append nothing, so it gets up to four tries
        // to deliver pieces.
        if (e->CanExplode())
            for (int k = 0; k < 4 && !appended; ++k)
                appended = e->Explode(&pieces, nullptr, 1);
        // Going backwards while inserting at the same place keeps the order: C, then B, then A at
        // i + 1 reads A, B, C.
        for (int k = pieces.GetSize() - 1; k >= 0; --k)
            work.InsertCopyAt(i + 1, pieces.GetAt(k));
        // The entity goes even if it gave no pieces. Otherwise the next pass would find it again
        // and the loop would make no progress.
        work.RemoveAt(i);
    }
    for (CCadObject* l : work)
        out->AddCopy(l, nullptr, kKeepLayer);
    return work.GetSize() > 0;
}

BOOL CCadObject::SetRegionFromContour(const CCadObject* contour)
{
    if (!contour)
        return FALSE;
    // The old geometry goes before the new one is known to work, so a failure leaves this entity
    // without a shape. The contour must therefore be a different entity.
    ClearGeometry();
    CCadObject made;
    if (!made.SetRegionFrom(*contour, FALSE, FALSE, FALSE))
        return FALSE;
    // Copy overwrites the identity and drawing properties too, so they are saved here and put back
    // afterwards.
    const int keepId = id;
    const std::int16_t l = layer, c = color, lt = linetype, lw = lineweight;
    Copy(made);
    id = keepId;
    layer = l;
    color = c;
    linetype = lt;
    lineweight = lw;
    type = CAD_OBJ_REGION;
    SetModified(TRUE);
    return curve != nullptr;
}

// Handles one simple geometry; collections are taken apart by CGVKCurves::AddGeosGeometry. The
// entity's old contents are lost even when the conversion fails.
bool SetEntityFromGeos(const GEOSGeometry* g, CCadObject* e)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!g || !e || !ctx)
        return false;
    // Only repeated points are dropped, not those closer than the start-up point tolerance.
    GeoToleranceScope scope(1e-7, 10.0);
    e->Clear(FALSE, FALSE);
    const int kind = GEOSGeomTypeId_r(ctx, g);
    if (kind == GEOS_POINT || kind == GEOS_LINESTRING || kind == GEOS_LINEARRING)
    {
        const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, g);
        unsigned size = 0, dims = 0;
        if (!seq || !GEOSCoordSeq_getSize_r(ctx, seq, &size) ||
            !GEOSCoordSeq_getDimensions_r(ctx, seq, &dims) || size == 0)
            return false;
        std::vector<GeoPoint> pts(size);
        // The GEOS getters return 0 on an error. Only X and Y are read, so a Z coordinate is
        // dropped.
        for (unsigned i = 0; i < size; ++i)
            if (!GEOSCoordSeq_getX_r(ctx, seq, i, &pts[i].x) ||
                !GEOSCoordSeq_getY_r(ctx, seq, i, &pts[i].y) || !Finite(pts[i]))
                return false;
        if (kind == GEOS_POINT)
        {
            CCadPointParams p;
            p.x = pts[0].x;
            p.y = pts[0].y;
            p.size = 5.0;
            e->SetPointObject(p);
            return true;
        }
        e->BeginPolyline(pts[0].x, pts[0].y);
        for (unsigned i = 1; i < size; ++i)
            e->AppendPoint(pts[i].x, pts[i].y);
        return true;
    }
    if (kind != GEOS_POLYGON)
        return false;
    // The ring still belongs to g and must not be destroyed. Being a linear ring, it takes the
    // polyline branch above, so this recursion is one level deep.
    std::unique_ptr<CCadObject> shell = CreateEntityFromGeos(GEOSGetExteriorRing_r(ctx, g));
    if (!shell || !e->SetRegionFromContour(shell.get()))
    {
        e->Clear(FALSE, FALSE);
        return false;
    }
    const int holes = GEOSGetNumInteriorRings_r(ctx, g);
    // A hole that yields no entity is skipped; the shell alone is enough for success.
    for (int i = 0; i < holes; ++i)
        if (std::unique_ptr<CCadObject> h = CreateEntityFromGeos(GEOSGetInteriorRingN_r(ctx, g, i)))
            e->AddRegionHole(*h, FALSE, FALSE, FALSE);
    // Comes last so that it works on the shell together with its holes.
    e->NormalizeRegionOrientation();
    return true;
}

std::unique_ptr<CCadObject> CreateEntityFromGeos(const GEOSGeometry* g)
{
    if (IsEmptyGeometry(g))
        return nullptr;
    auto e = std::make_unique<CCadObject>(-1);
    if (!SetEntityFromGeos(g, e.get()))
        return nullptr;
    return e;
}

std::unique_ptr<CGVKCurves> CreateContainerFromGeos(const GEOSGeometry* g)
{
    if (IsEmptyGeometry(g))
        return nullptr;
    auto c = std::make_unique<CGVKCurves>();
    // The result is not needed: parts that could be converted are kept, and only an empty
    // container counts as failure.
    c->AddGeosGeometry(g);
    if (c->GetSize() == 0)
        return nullptr;
    return c;
}

void InstallGeosEntityGeometryBuilder()
{
    SetGeosEntityGeometryBuilder(&BuildForArray);
}

// Appends without clearing. FALSE means that at least one part failed, but the parts that did
// convert stay in the container.
BOOL CGVKCurves::AddGeosGeometry(const GEOSGeometry* g)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!g || !ctx)
        return FALSE;
    const int kind = GEOSGeomTypeId_r(ctx, g);
    // GEOS returns -1 for an error, and ids above that of the collection, 7, are not handled here.
    if (kind < 0 || kind > GEOS_GEOMETRYCOLLECTION)
        return FALSE;
    // The ids from 4 up to 7 are the multi-part types and the collection, whose members are
    // converted one by one.
    if (kind >= GEOS_MULTIPOINT)
    {
        BOOL ok = TRUE;
        const int n = GEOSGetNumGeometries_r(ctx, g);
        for (int i = 0; i < n; ++i)
        {
            const GEOSGeometry* member = GEOSGetGeometryN_r(ctx, g, i);
            if (IsEmptyGeometry(member))
                continue;
            if (GEOSGeomTypeId_r(ctx, member) >= GEOS_MULTIPOINT)
            {
                // The call stands before && ok so that it runs even after an earlier member has
                // failed.
                ok = AddGeosGeometry(member) && ok;
                continue;
            }
            // The entity is already in the container while it is being filled, so a failure has to
            // take it out again.
            if (!SetEntityFromGeos(member, AddNew()))
            {
                RemoveLast();
                ok = FALSE;
            }
        }
        return ok;
    }
    if (!SetEntityFromGeos(g, AddNew()))
    {
        RemoveLast();
        return FALSE;
    }
    return TRUE;
}

void CGVKCurves::AddGeosGeometries(CGeosGeometryArray* geometries)
{
    DeleteContents();
    GEOSContextHandle_t ctx = GeosContext();
    if (!geometries || !ctx)
        return;
    for (INT_PTR i = 0; i < geometries->GetSize(); ++i)
    {
        const GEOSGeometry* g = geometries->GetGeometry(i);
        // Empty slots are normal here: UnionGeometries leaves a null where a geometry was merged
        // into another.
        if (IsEmptyGeometry(g))
            continue;
        // GEOS counts a simple geometry as one, so this covers a plain polygon and a multipolygon
        // with one member. The latter is unwrapped, because CreateEntityFromGeos refuses
        // multi-part types.
        if (GEOSGetNumGeometries_r(ctx, g) == 1)
        {
            const GEOSGeometry* only =
                GEOSGeomTypeId_r(ctx, g) >= GEOS_MULTIPOINT ? GEOSGetGeometryN_r(ctx, g, 0) : g;
            if (std::unique_ptr<CCadObject> e = CreateEntityFromGeos(only))
                AddCopy(e.get(), nullptr, kCurrentLayer);
            continue;
        }
        if (std::unique_ptr<CGVKCurves> c = CreateContainerFromGeos(g))
            for (CCadObject* e : *c)
                AddCopy(e, nullptr, kCurrentLayer);
    }
}

void CGVKCurves::CollectGeosGeometries(CGeosGeometryArray* out, BOOL selectedOnly, int mask) const
{
    if (!out)
        return;
    out->RemoveAll();
    for (CCadObject* o : *this)
    {
        // A mask of 0 means that entities are not filtered by type.
        if (o->IsErased() || (selectedOnly && !o->IsSelected()) || (mask != 0 && !o->IsTypeInMask(mask)))
            continue;
        GEOSGeometry* g = o->CreateGeosGeometry(FALSE);
        // The array takes over the geometries it is given, so only those left out are destroyed
        // here.
        if (IsEmptyGeometry(g))
            GeosDestroy(g);
        else
            out->Add(g);
    }
}

void CGVKCurves::UnionRegions(const CGVKCurves* source, BOOL selectedOnly)
{
    // This container is emptied before source is read, so source must be another one.
    DeleteContents();
    if (!source)
        return;
    CGeosGeometryArray geometries;
    source->CollectGeosGeometries(&geometries, selectedOnly, kRegionMask);
    if (geometries.GetSize() > 0)
        UnionGeometries(&geometries);
    geometries.RemoveAll();
}

// Merges geometries that meet until none do, then replaces the contents with the result. The array
// is changed on the way, and on FALSE this container is left empty.
BOOL CGVKCurves::UnionGeometries(CGeosGeometryArray* a)
{
    DeleteContents();
    GEOSContextHandle_t ctx = GeosContext();
    if (!a || !ctx)
        return FALSE;
    // One pass can be too few. Take A and B apart and C touching both: the first pass finds A and
    // B separate and joins C to A; only the second sees that the union meets B.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (INT_PTR i = 0; i < a->GetSize(); ++i)
        {
            for (INT_PTR j = i + 1; j < a->GetSize(); ++j)
            {
                // Read again for each j, because a merge may just have put a union into slot i.
                GEOSGeometry* gi = a->GetGeometry(i);
                GEOSGeometry* gj = a->GetGeometry(j);
                if (!gi || !gj)
                    continue;
                // The answer is 1 for yes, 0 for no and 2 for an exception.
                const char meets = GEOSIntersects_r(ctx, gi, gj);
                if (meets == 2)
                    return FALSE;
                if (meets != 1)
                    continue;
                GEOSGeometry* u = GEOSUnion_r(ctx, gi, gj);
                if (!u)
                    return FALSE;
                // Both operands stay as they are and merged is not set; a pass that reduces
                // nothing must not ask for another.
                if (IsEmptyGeometry(u))
                {
                    GeosDestroy(u);
                    continue;
                }
                a->SetAt(i, u);
                // The slot is nulled and not removed, so that i and j stay valid. Each merge
                // leaves one geometry fewer, which is why the passes end.
                a->SetAt(j, nullptr);
                merged = true;
            }
        }
    }
    AddGeosGeometries(a);
    return TRUE;
}

BOOL CGVKCurves::AddGeosBufferOf(const CCadObject* entity, double distance, int quadrantSegments)
{
    // The entity must not belong to this container, whose contents go before it is read.
    DeleteContents();
    GEOSContextHandle_t ctx = GeosContext();
    if (!entity || !ctx || !std::isfinite(distance))
        return FALSE;
    CGeosGeometryPtr g(const_cast<CCadObject*>(entity)->CreateGeosGeometry(FALSE));
    if (!g)
        return FALSE;
    // A negative distance shrinks a polygon. quadrantSegments is the number of lines per quarter
    // circle: 8 draws a full circle with 32.
    CGeosGeometryPtr b(GEOSBuffer_r(ctx, g.Get(), distance, quadrantSegments));
    if (!b)
        return FALSE;
    return AddGeosGeometry(b.Get());
}

BOOL CGVKCurves::AddGeosBuffer(const CGVKCurves* entities, double distance, int quadrantSegments,
                               BOOL selectedOnly)
{
    DeleteContents();
    GEOSContextHandle_t ctx = GeosContext();
    if (!entities || !ctx || entities == this || !std::isfinite(distance))
        return FALSE;
    // The result is that of the last entity buffered, and FALSE if none had a geometry.
    BOOL last = FALSE;
    for (CCadObject* o : *entities)
    {
        if (selectedOnly && !o->IsSelected())
            continue;
        CGeosGeometryPtr g(o->CreateGeosGeometry(FALSE));
        if (!g)
            continue;
        CGeosGeometryPtr b(GEOSBuffer_r(ctx, g.Get(), distance, quadrantSegments));
        if (!b)
            return FALSE;
        last = AddGeosGeometry(b.Get());
    }
    return last;
}

BOOL CGVKCurves::AddGeosIntersection(const CCadObject* a, const CCadObject* b)
{
    if (!a || !b || a->type == CAD_OBJ_EMPTY || b->type == CAD_OBJ_EMPTY)
        return FALSE;
    // Entities that share nothing also give FALSE, not just a failure.
    return AddBoolean(this, a, b, false) == GeosOutcome::Added;
}

// FALSE also covers the case where b swallows a completely; SubtractEntity uses AddBoolean
// directly to tell the two apart.
BOOL CGVKCurves::AddGeosDifference(const CCadObject* a, const CCadObject* b)
{
    return AddBoolean(this, a, b, true) == GeosOutcome::Added;
}

// Pieces are appended behind the originals, which are removed only once every cut has worked, so a
// failure is undone by cutting back to the old size. With P and Q, where the cutter covers Q, the
// list grows to P, Q, P1 and ends as P1.
BOOL CGVKCurves::SubtractEntity(const CCadObject* cutter)
{
    if (!cutter || !GeosContext())
        return FALSE;
    // Fixed before the loop, because the container grows while pieces are added.
    const int n = GetSize();
    int vanished = 0;
    for (int j = 0; j < n; ++j)
    {
        const GeosOutcome r = AddBoolean(this, GetAt(j), cutter, true);
        if (r == GeosOutcome::Vanished)
        {
            // The cutter swallows entity j: it leaves no piece, the others keep theirs.
            ++vanished;
            continue;
        }
        if (r != GeosOutcome::Added)
        {
            // An entity without geometry, or GEOS failed: the container goes back as it was.
            RemoveFrom(this, n);
            // A missing geometry counts as nothing to cut and succeeds; a GEOS failure does not.
            return r == GeosOutcome::Empty;
        }
    }
    // A cutter that swallows everything leaves the container as it was.
    if (vanished == n)
        return TRUE;
    // The originals are still in front, so removing the first entity n times leaves just the
    // pieces.
    for (int j = 0; j < n; ++j)
        RemoveAt(0);
    return TRUE;
}

// Each cutter works on what the one before it left. If one fails, the earlier cuts stay. The
// cutters must be in another container, since this one changes during the loop.
BOOL CGVKCurves::SubtractEntities(const CGVKCurves* cutters)
{
    if (!cutters)
        return FALSE;
    for (CCadObject* c : *cutters)
        if (!SubtractEntity(c))
            return FALSE;
    return TRUE;
}

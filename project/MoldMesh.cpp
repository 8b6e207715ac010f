// The fuselage mold mesh: sampled halves joined former to former, side strips and caps.
// A mesh point is (station along the fuselage, x across it, y up).
#include "project/MoldSettings.h"
#include "project/Ordinate.h"

#include "core/ModelProgress.h"
#include "core/Polyline3D.h"
#include "drawgeom/Extrusion.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/StringTable.h"
#include "stl/StlSolid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace
{
// Lengths and fractions up to this size count as zero: the extents of a shape, the length of a
// side, PosPerc at the nose, the gap between two cap points.
constexpr double kSmall = 1e-7;
// The steps a run without curves is shared out over in MatchCurveRuns. It does not follow the
// sample count, so the index worked out from it is clamped to the list there.
constexpr int kCurveBasis = 50;
constexpr UINT kTessellationTextId = 64468;

// A tenth of around, cut to a whole number: 100 gives 10. Below 20 there is at most one point,
// which makes no quad.
int SideCount(int around)
{
    return static_cast<int>(around * 0.1);
}

// 100 gives 40. An around below 5 gives 0 or 1, and the samplers refuse a count under 2, so the
// bands then get no points.
int HalfCount(int around)
{
    return static_cast<int>(around * 0.4);
}

// x mirrored about the axis; 0 stays +0 so that mirrored points on the axis are the same
// bytes in the written file.
double Mirrored(double x)
{
    return 0.0 - x;
}

void SetFacet(CFacet3D* f, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    f->p[0] = a;
    f->p[1] = b;
    f->p[2] = c;
    f->Reset();
}

// -0 becomes +0 in every corner: the mirrors and turns make both, and an STL file compares
// corners by their bytes.
void NormaliseZeros(CStlSolid* solid)
{
    for (const auto& f : solid->facets)
        for (CPoint3D& p : f->p)
        {
            // In IEEE arithmetic -0 + 0 is +0 and other values stay as they are. A compiler mode
            // that ignores signed zeros could drop these additions.
            p.x += 0.0;
            p.y += 0.0;
            p.z += 0.0;
        }
}

bool ShapeHasArea(COrdinata& f)
{
    if (!f.Shape.curve)
        return false;
    CRectD e;
    f.Shape.GetExtents(&e);
    // Both extents must exceed 1e-7, since an outline collapsed to a point or a line has no face
    // to close. The absolute value makes the test independent of the direction of y.
    return std::fabs(e.right - e.left) > kSmall && std::fabs(e.top - e.bottom) > kSmall;
}

bool FrontCapWanted(COrdinata& f)
{
    // PosPerc is a fraction of the fuselage length, so a first former at 0.05 gets no cap and the
    // mesh stays open there.
    return f.PosPerc < kSmall && ShapeHasArea(f);
}

bool RearCapWanted(COrdinata& f)
{
    // The same tolerance at the far end: 1 - 1e-7.
    return f.PosPerc > 0.9999999 && ShapeHasArea(f);
}

// count points of part appended to out when the part is longer than 1e-7.
void AppendSidePoints(CCadObject& part, int count, CVertexList* out)
{
    // The negated comparison also refuses a length that is not a number.
    if (!part.curve || !(part.GetLength() > kSmall))
        return;
    CVertexList points;
    part.Divide(&points, count);
    out->CopyFrom(points, TRUE);
}

// The points of a former's side part for its strip; a side that gives no points (the
// collapsed outline of a pointed nose or tail) stands as the corner where its lower and
// upper halves meet, repeated, so that the strip closes the mesh there.
void SideStripPoints(COrdinata& f, int side, int count, CVertexList* out)
{
    CCadObject& part = f.OutlinePart[side];
    if (part.curve)
        part.Divide(out, count);
    if (out->GetSize() > 0 || count <= 0)
        return;
    // Side 1 takes the end of the lower half, side 2 its start. Without a lower half, out stays
    // empty and StripsOnSide passes over the pair.
    GeoPoint corner;
    // The lower half runs from the -x side to the +x side.
    if (!f.OutlinePart[3].curve || !f.OutlinePart[3].GetEndPoint(side == 1 ? 1 : 0, &corner))
        return;
    // With a count of 10 the corner stands ten times. Joined to ten distinct points, each quad
    // keeps one facet with area and the other collapses.
    for (int i = 0; i < count; ++i)
        out->AddVertex(corner.x, corner.y, 1);
}

// The quads between two point runs at xa and xb.
void JoinRuns(CStlSolid* solid, const CVertexList& a, const CVertexList& b, double xa, double xb,
              BOOL reversed)
{
    const int n = static_cast<int>(std::min(a.GetSize(), b.GetSize()));
    // n points give n - 1 quads: 10 points make 9 quads, which is 18 facets. A run of 0 or 1 point
    // makes none.
    for (int k = 0; k + 1 < n; ++k)
        COrdinate::AddMoldQuad(solid, xa, xb, *a.GetAt(k), *a.GetAt(k + 1), *b.GetAt(k), *b.GetAt(k + 1),
                               reversed);
}

void StripsOnSide(COrdinate& list, CStlSolid* solid, int side, int count, BOOL reversed)
{
    for (int i = 0; i + 1 < list.GetSize(); ++i)
    {
        COrdinata* a = list.GetAt(i);
        COrdinata* b = list.GetAt(i + 1);
        // A station that is not finite would end up in the corners of the facets, so the strips on
        // both sides of such a former are left out and the others are still built.
        if (!std::isfinite(a->PosMM) || !std::isfinite(b->PosMM))
            continue;
        CVertexList pa, pb;
        SideStripPoints(*a, side, count, &pa);
        SideStripPoints(*b, side, count, &pb);
        // Points are joined by index, so runs of different length are skipped, not cut to the
        // shorter one.
        if (pa.GetSize() == 0 || pb.GetSize() == 0 || pa.GetSize() != pb.GetSize())
            continue;
        JoinRuns(solid, pa, pb, a->PosMM, b->PosMM, reversed);
    }
}
} // namespace

// Works in two passes, lower half then upper half, because both use the same sample lists of the
// formers. The rim of each cap is gathered across the passes: lower samples, +x side, upper
// samples. With fewer than two formers it returns FALSE, but the solid already has its name.
BOOL COrdinate::BuildMold(CStlSolid* solid, int around)
{
    if (!solid)
        return FALSE;
    solid->name = "Mold";
    if (GetSize() < 2)
        return FALSE;
    const int sideCount = SideCount(around);
    const int halfCount = HalfCount(around);
    COrdinata* first = GetAt(0);
    COrdinata* last = GetAt(GetSize() - 1);
    const bool frontCap = FrontCapWanted(*first);
    const bool rearCap = RearCapWanted(*last);

    SampleLowerOutlines(halfCount);
    TessellateMoldBand(solid, TRUE, TRUE);
    CVertexList front, rear;
    if (frontCap)
    {
        // EqualiseMoldSamples pads the first former's MoldSamplesCopy and the last former's
        // MoldSamples, so the caps take the other run of each, as it was sampled. The copy has to
        // be made now, because sampling the upper half clears both runs.
        front.Copy(first->MoldSamples);
        AppendSidePoints(first->OutlinePart[1], sideCount, &front);
    }
    if (rearCap)
    {
        rear.Copy(last->MoldSamplesCopy);
        AppendSidePoints(last->OutlinePart[1], sideCount, &rear);
    }

    SampleUpperOutlines(halfCount);
    TessellateMoldBand(solid, TRUE, TRUE);
    if (frontCap)
    {
        // The upper run goes from the +x side to the axis, so the rim now reaches from axis to
        // axis, which AddMoldCap needs to mirror it.
        front.CopyFrom(first->MoldSamples, TRUE);
        AddMoldCap(solid, &front, first->PosMM, TRUE, TRUE);
    }
    if (rearCap)
    {
        rear.CopyFrom(last->MoldSamplesCopy, TRUE);
        AddMoldCap(solid, &rear, last->PosMM, FALSE, TRUE);
    }
    // The sides belong to neither sampled half and are joined on their own. The -x side has its
    // own outline part and is not a mirror of the +x one.
    AddRightSideStrips(solid, sideCount);
    AddLeftSideStrips(solid, sideCount);
    NormaliseZeros(solid);
    // Pointed ends leave facets without area: they go when the mold is closed without them.
    solid->facets.DropDegenerateIfClosed();
    solid->InvalidateCache();
    return TRUE;
}

// Follows the two passes of BuildMold, but meshes the +x half alone, then adds walls and, on
// request, a back or a block. The whole solid is turned, and mirrored for the other side, as the
// last change of its position.
BOOL COrdinate::BuildHalfMold(CStlSolid* solid, int around, double extrusion, BOOL closedBack, BOOL keepSide,
                              BOOL block, double blockLength, double blockWidth, double blockHeight,
                              BOOL negative)
{
    if (!solid)
        return FALSE;
    solid->name = "Half Mold";
    if (GetSize() < 2)
        return FALSE;
    const int sideCount = SideCount(around);
    const int halfCount = HalfCount(around);
    COrdinata* first = GetAt(0);
    COrdinata* last = GetAt(GetSize() - 1);
    const bool frontCap = FrontCapWanted(*first);
    const bool rearCap = RearCapWanted(*last);

    SampleLowerOutlines(halfCount);
    TessellateMoldBand(solid, TRUE, FALSE);
    CVertexList front, rear;
    if (frontCap)
    {
        // The half rim starts on the axis at the height of the first lower sample and ends on the
        // axis at that of the last upper one, so its closing edge runs along the axis. A sample
        // already standing there is doubled, and RemoveClosePoints in AddMoldCap takes the double
        // out.
        front.AddVertex(0.0, first->MoldLowerFirst.y, 1);
        front.CopyFrom(first->MoldSamples, TRUE);
        AppendSidePoints(first->OutlinePart[1], sideCount, &front);
    }
    if (rearCap)
    {
        rear.AddVertex(0.0, last->MoldLowerFirst.y, 1);
        rear.CopyFrom(last->MoldSamplesCopy, TRUE);
        AppendSidePoints(last->OutlinePart[1], sideCount, &rear);
    }

    SampleUpperOutlines(halfCount);
    TessellateMoldBand(solid, TRUE, FALSE);
    if (frontCap)
    {
        front.CopyFrom(first->MoldSamples, TRUE);
        front.AddVertex(0.0, first->MoldUpperLast.y, 1);
        AddMoldCap(solid, &front, first->PosMM, TRUE, FALSE);
    }
    if (rearCap)
    {
        rear.CopyFrom(last->MoldSamplesCopy, TRUE);
        rear.AddVertex(0.0, last->MoldUpperLast.y, 1);
        AddMoldCap(solid, &rear, last->PosMM, FALSE, FALSE);
    }
    AddRightSideStrips(solid, sideCount);

    // The walls down to the parting face, the face itself, the block, then the turn.
    AddHalfMoldWalls(solid, extrusion);
    if (closedBack)
        AddHalfMoldBack(solid, extrusion);
    if (block)
    {
        // negative has an effect only together with block. This mirror comes before the block is
        // added and the second one after it, so the block goes through the second alone.
        if (negative)
            solid->MirrorY(FALSE);
        AddHalfMoldBlock(solid, extrusion, blockLength, blockWidth, blockHeight, negative);
        if (negative)
            solid->MirrorZ(TRUE);
    }
    // Turn and mirror act on everything added so far, walls and block included. Facets added after
    // this point would stand in other axes than the rest.
    solid->RotateAboutX90();
    if (!keepSide)
        solid->MirrorY(TRUE);
    NormaliseZeros(solid);
    // Pointed ends leave facets without area: they go when the mold is closed without them.
    solid->facets.DropDegenerateIfClosed();
    solid->InvalidateCache();
    return TRUE;
}

// Any kind other than 0 builds a half. A halfKind of 3, for example, becomes closedBack FALSE,
// block TRUE and negative TRUE, while 0 sets none of the three.
BOOL COrdinate::BuildMoldCustom(CStlSolid* solid, int around, const CMoldSettings& settings)
{
    if (settings.kind == 0)
        return BuildMold(solid, around);
    const int half = settings.halfKind;
    return BuildHalfMold(solid, around, settings.extrusionMM, half == 1, settings.leftSide != 0,
                         half == 2 || half == 3, settings.blockLengthMM, settings.blockWidthMM,
                         settings.blockHeightMM, half == 3);
}

// The result of each former's sampling is not looked at: a former that cannot be sampled has empty
// runs, and the bands next to it get no quads.
void COrdinate::SampleLowerOutlines(int count)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SampleLowerOutline(count);
    EqualiseMoldSamples(kCurveBasis);
}

// Clears the lower samples of every former, so the lower band and the lower part of the cap rims
// must be taken before this call.
void COrdinate::SampleUpperOutlines(int count)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SampleUpperOutline(count);
    EqualiseMoldSamples(kCurveBasis);
}

// Each former has two runs: MoldSamples faces the former before it, MoldSamplesCopy the one after
// it. Padding one run for one neighbour therefore leaves the joint with the other neighbour as it
// was.
void COrdinate::EqualiseMoldSamples(int basis)
{
    for (int i = 0; i + 1 < GetSize(); ++i)
    {
        COrdinata* p = GetAt(i);
        COrdinata* q = GetAt(i + 1);
        const int pCurves = p->MoldControlCurves.GetSize();
        const int qCurves = q->MoldControlCurves.GetSize();
        // Matching by curve applies when exactly one of the two formers has two or more curves.
        // Other pairs go straight to the padding below, which also evens out what the matching
        // leaves.
        if (pCurves < 2 && qCurves >= 2)
            MatchCurveRuns(basis, &p->MoldSamplesCopy, &q->MoldSamples, q->MoldControlCurves);
        else if (qCurves < 2 && pCurves >= 2)
            MatchCurveRuns(basis, &q->MoldSamples, &p->MoldSamplesCopy, p->MoldControlCurves);
        CVertexList* a = &p->MoldSamplesCopy;
        CVertexList* b = &q->MoldSamples;
        if (a->GetSize() < b->GetSize())
            ResizeSampleRun(a, static_cast<int>(b->GetSize()), 0, -1, 0);
        else if (b->GetSize() < a->GetSize())
            ResizeSampleRun(b, static_cast<int>(a->GetSize()), 0, -1, 0);
    }
}

// Cuts the plain run into stretches proportional to the curve lengths and pads the shorter of each
// pair, so that the joints between curves fall on the same index in both runs. Both lists are
// changed.
void COrdinate::MatchCurveRuns(int basis, CVertexList* plain, CVertexList* curved, const CGVKCurves& curves)
{
    if (!plain || !curved)
        return;
    const int n = curves.GetSize();
    double total = 0;
    for (int j = 0; j < n; ++j)
        total += curves.GetAt(j)->GetLength();
    // Without a positive, finite total there are no proportions to divide by.
    if (!(total > 0) || !std::isfinite(total))
        return;
    for (int j = 0; j < n; ++j)
    {
        const double length = curves.GetAt(j)->GetLength();
        int k = 0, f = -1;
        // The last curve has no higher tag after it, so its stretch runs to the end of the list.
        // The search below relies on tags that rise along the run, the order in which the samplers
        // append them.
        int e = static_cast<int>(curved->GetSize()) - 1;
        for (int i = 0; i < curved->GetSize(); ++i)
        {
            const int tag = curved->GetAt(i)->tag;
            if (tag == j)
            {
                ++k;
                if (f < 0)
                    f = i;
            }
            else if (tag > j)
            {
                e = i - 1;
                break;
            }
        }
        // Tag -1 marks samples not yet given to a curve. Copies inserted for an earlier curve
        // carry that curve's tag, so the search passes over them.
        int g = -1;
        for (int i = 0; i < plain->GetSize(); ++i)
            if (plain->GetAt(i)->tag == -1)
            {
                g = i;
                break;
            }
        if (g < 0)
            return;
        const int lastIndex = static_cast<int>(plain->GetSize()) - 1;
        // Take basis 50, lengths 30 and 70, 40 plain points and 20 samples on each curve. Curve 0
        // gets indices 0 to 15, and these 16 points are padded to 20. Curve 1 gets the remaining
        // 24, so its 20 samples are padded to 24, and both runs end with 44 points.
        int end = j < n - 1 ? g + static_cast<int>(basis * length / total) : lastIndex;
        end = std::min(end, lastIndex);
        for (int i = g; i <= end; ++i)
            plain->GetAt(i)->tag = j;
        const int m = end - g + 1;
        if (k > m)
            ResizeSampleRun(plain, k, g, end, j);
        else if (k < m)
            ResizeSampleRun(curved, m, f, e, j);
    }
}

// Brings the stretch from first to last to target points by repeating or removing points at even
// steps. Going from 38 to 40 over a whole list gives step 38 / 3 = 12, so the points at 25 and
// then 13 are doubled.
void COrdinate::ResizeSampleRun(CVertexList* list, int target, int first, int last, int tag)
{
    if (!list || list->GetSize() == 0)
        return;
    // A negative last means the end of the list.
    if (last < 0)
        last = static_cast<int>(list->GetUpperBound());
    const int span = last - first + 1;
    const int d = target - span;
    const int n = std::abs(d);
    const int step = span / (n + 1);
    // The work goes from the back to the front, so an insertion or removal does not shift the
    // positions still to come.
    int position = last - step;
    for (int t = 0; t < n && list->GetSize() > 0; ++t, position -= step)
    {
        const int upper = static_cast<int>(list->GetUpperBound());
        const int index = position <= 0 ? 0 : std::min(position, upper);
        if (d > 0)
        {
            // The copy takes the new tag while the point it was made from keeps its own.
            VERTEX copy = *list->GetAt(index);
            copy.tag = tag;
            list->Insert(index, &copy);
        }
        else
            list->RemoveAt(index);
    }
}

// Joins the run of each former that faces forward with the facing run of the next one.
// EqualiseMoldSamples must have been called since the last sampling, because points are paired by
// index.
void COrdinate::TessellateMoldBand(CStlSolid* solid, BOOL plain, BOOL mirrored)
{
    if (!solid)
        return;
    CModelProgressRequest request;
    request.text = LoadResString(kTessellationTextId);
    std::unique_ptr<CModelProgress> progress = MakeModelProgress(request);
    const int n = GetSize();
    for (int i = 0; i + 1 < n; ++i)
    {
        const COrdinata* p = GetAt(i);
        const COrdinata* q = GetAt(i + 1);
        // A station that is not a number joins nothing.
        if (std::isfinite(p->PosMM) && std::isfinite(q->PosMM))
        {
            const CVertexList& a = p->MoldSamplesCopy;
            const CVertexList& b = q->MoldSamples;
            const int count = static_cast<int>(std::min(a.GetSize(), b.GetSize()));
            for (int k = 0; k + 1 < count; ++k)
            {
                const VERTEX& a0 = *a.GetAt(k);
                const VERTEX& a1 = *a.GetAt(k + 1);
                const VERTEX& b0 = *b.GetAt(k);
                const VERTEX& b1 = *b.GetAt(k + 1);
                if (plain)
                    AddMoldQuad(solid, p->PosMM, q->PosMM, a0, a1, b0, b1, FALSE);
                if (mirrored)
                {
                    VERTEX ma0 = a0, ma1 = a1, mb0 = b0, mb1 = b1;
                    // Mirroring reverses the sense of a facet, so the mirrored quad is added with
                    // reversed TRUE to keep its normal pointing outward.
                    for (VERTEX* v : {&ma0, &ma1, &mb0, &mb1})
                        v->x = Mirrored(v->x);
                    AddMoldQuad(solid, p->PosMM, q->PosMM, ma0, ma1, mb0, mb1, TRUE);
                }
            }
        }
        if (progress)
            progress->Step(i, n - 1);
    }
}

// A run that rises on the +x side, from (1, 0) to (1, 1), between stations 0 and 1 gives a normal
// toward +x when reversed is FALSE. Both cases split the quad along a1 to b0, so mirrored halves
// have mirrored facets.
void COrdinate::AddMoldQuad(CStlSolid* solid, double x0, double x1, const VERTEX& a0, const VERTEX& a1,
                            const VERTEX& b0, const VERTEX& b1, BOOL reversed)
{
    if (!solid)
        return;
    const CPoint3D pa0(x0, a0.x, a0.y), pa1(x0, a1.x, a1.y), pb0(x1, b0.x, b0.y), pb1(x1, b1.x, b1.y);
    if (!reversed)
    {
        SetFacet(solid->facets.AddNew(), pa0, pa1, pb0);
        SetFacet(solid->facets.AddNew(), pa1, pb1, pb0);
    }
    else
    {
        SetFacet(solid->facets.AddNew(), pa0, pb0, pa1);
        SetFacet(solid->facets.AddNew(), pa1, pb0, pb1);
    }
}

void COrdinate::AddRightSideStrips(CStlSolid* solid, int count)
{
    if (solid)
        StripsOnSide(*this, solid, 1, count, FALSE);
}

void COrdinate::AddLeftSideStrips(CStlSolid* solid, int count)
{
    if (solid)
        StripsOnSide(*this, solid, 2, count, TRUE);
}

void COrdinate::AddOutlineStrip(CStlSolid* solid, CCadObject* a, CCadObject* b, double xa, double xb,
                                int count, BOOL reversed)
{
    if (!solid || !a || !b)
        return;
    CVertexList pa, pb;
    if (a->curve)
        a->Divide(&pa, count);
    if (b->curve)
        b->Divide(&pb, count);
    if (pa.GetSize() == 0 || pb.GetSize() == 0 || pa.GetSize() != pb.GetSize())
        return;
    JoinRuns(solid, pa, pb, xa, xb, reversed);
}

// Closes one end with a flat sheet at station x. The caller's list loses its close points here,
// and it must run from axis to axis. With full the other half is added by mirroring, otherwise the
// outline closes along the axis.
void COrdinate::AddMoldCap(CStlSolid* solid, CVertexList* list, double x, BOOL front, BOOL full)
{
    if (!solid || !list || !std::isfinite(x))
        return;
    list->RemoveClosePoints(kSmall);
    const int n = static_cast<int>(list->GetSize());
    if (n < 2)
        return;
    try
    {
        // The outline, its region and its tessellation keep every point, however close (the
        // kernel's point tolerance of the program, 0.01 mm, would merge the points of a finely
        // sampled corner): the cap shares its corners with the bands.
        const GeoToleranceScope exact(1e-12, 10.0);
        CCadObject outline;
        outline.BeginPolyline(list->GetAt(0)->x, list->GetAt(0)->y);
        for (int i = 1; i < n; ++i)
            outline.AppendPoint(list->GetAt(i)->x, list->GetAt(i)->y);
        // The mirrored points follow in reverse from the last but one, so the end on the axis is
        // not doubled. A rim (0, -5), (4, 0), (0, 5) goes on with (-4, 0) and (0, -5), which
        // closes it.
        if (full)
            for (int i = n - 2; i >= 0; --i)
                outline.AppendPoint(Mirrored(list->GetAt(i)->x), list->GetAt(i)->y);
        else
            outline.AppendPoint(list->GetAt(0)->x, list->GetAt(0)->y);
        outline.UpdateCurveBox();
        outline.PolylineToPoint();
        CCadObject region;
        if (!region.SetRegionFrom(outline, FALSE, FALSE, FALSE))
            return;
        CPolylineList3D scratch;
        CExtrusionParams params;
        // The station goes in as z. Thickness 0 with one of the two caps asked for gives a single
        // sheet, not two on the same station.
        params.target = &scratch;
        params.z = x;
        params.thickness = 0.0;
        params.axis = 3;
        params.capColor = 0;
        params.wallColor = 0;
        params.bottomCap = TRUE;
        params.topCap = FALSE;
        if (!region.ExtrudeToTriangles(params))
            return;
        // The winding that comes out of the tessellation does not matter, because each facet is
        // turned by its normal after it is added.
        const auto add = [&](const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2)
        {
            CFacet3D* f = solid->facets.AddNew();
            SetFacet(f, p0, p1, p2);
            OrientCapFacet(f, front);
        };
        for (int s = 0; s < scratch.GetSize(); ++s)
        {
            const CPolyline3D* poly = scratch.GetAt(s);
            const CPointList3D& p = poly->vertices;
            const int count = p.GetSize();
            if (poly->mode == 0)
            {
                // Separate triangles, three points each. Points left over at the end are ignored:
                // 7 points give 2 triangles.
                for (int j = 0; j + 2 < count; j += 3)
                    add(*p.GetAt(j), *p.GetAt(j + 1), *p.GetAt(j + 2));
            }
            else if (poly->mode == 1 || poly->mode == 3)
            {
                // In a strip each new point makes a triangle with the two before it, and the sense
                // alternates, so even and odd k take the points in opposite order. 5 points give 3
                // triangles.
                for (int k = 2; k < count; ++k)
                    if (k % 2 == 1)
                        add(*p.GetAt(k - 2), *p.GetAt(k - 1), *p.GetAt(k));
                    else
                        add(*p.GetAt(k), *p.GetAt(k - 1), *p.GetAt(k - 2));
            }
            else if (poly->mode == 2)
            {
                // In a fan every triangle shares point 0.
                for (int k = 2; k < count; ++k)
                    add(*p.GetAt(0), *p.GetAt(k), *p.GetAt(k - 1));
            }
        }
    }
    catch (const std::exception&)
    {
        // A cap that cannot be made leaves the mesh open there.
    }
}

// Front facets must not face +x and rear facets must. A normal with x of exactly 0 is left alone
// at the front and flipped at the rear.
void COrdinate::OrientCapFacet(CFacet3D* facet, BOOL front)
{
    if (!facet)
        return;
    CPoint3D normal;
    facet->GetNormal(&normal);
    if ((front && normal.x > 0) || (!front && normal.x <= 0))
    {
        facet->Flip();
        facet->Reset();
    }
}

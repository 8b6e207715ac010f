// The fairing ribs: their frames, the sections of the wing elements in their planes, the
// flat pieces with the former slots cut out and split, and their solids.
#include "core/RectD.h"
#include "core/Transform3D.h"
#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/FairingRibPlanes.h"
#include "elements/Group3D.h"
#include "elements/GroupToSolid.h"
#include "elements/SplitLine.h"
#include "elements/SplitLines.h"
#include "elements/WingFairingBase.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/ContourList3D.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr COLORREF kRibCapColor = 0xffc0;
constexpr COLORREF kRibWallColor = 0x80ff;
// A rib thicker than this (or not finite) is out of all measure: nothing is built of it.
constexpr double kMaxRibThickness = 1000.0;

// The absolute value is tested, so zero and negative thicknesses pass; NaN and infinity do not.
bool UsableThickness(double t)
{
    return std::isfinite(t) && std::fabs(t) <= kMaxRibThickness;
}

const CElementoQuellix* Element(const CElementiQuellix& list, int i)
{
    return list.GetAt(i);
}

int RibFlag(const CElementoQuellix& e, int kind)
{
    return kind == 0 ? e.APPLY_TO_EXTERNAL_RIB : kind == 1 ? e.APPLY_TO_INTERNAL_RIB : e.APPLY_TO_CENTRAL_RIB;
}

// The pieces: the base outline minus the union of the cuts, or the base outline itself.
void MakePieces(const CCadObject& base, CGVKCurves* cuts, CGVKCurves* pieces)
{
    // The pieces are regions (a closed base outline becomes one) so that the splits and the
    // fill apply to them.
    CCadObject region;
    const bool isRegion = base.GetRegionData() != nullptr;
    if (isRegion)
        region.Copy(base);
    const bool hasRegion = isRegion || region.SetRegionFrom(base, FALSE, FALSE, FALSE);
    if (cuts->GetSize() > 0)
    {
        // A base that cannot be made a region leaves nothing to subtract from, so no piece is
        // added. Without cuts the same base is still copied as it is.
        if (hasRegion)
            pieces->SubtractRegionsFromEntity(&region, cuts);
    }
    else
        pieces->AddCopy(hasRegion ? &region : &base, nullptr, kCurrentLayer);
    for (int i = 0; i < pieces->GetSize(); ++i)
    {
        pieces->GetAt(i)->SetRegionFillColor(40);
        pieces->GetAt(i)->SetRegionTransparency(0);
    }
    pieces->RecalcExtents(FALSE);
}

// Every piece extruded from level z through t along the axis, as one solid each, facets
// turned, then all carried by the transform.
void ExtrudePieces(CGVKCurves* pieces, CStlSolidList* solids, double z, double t, int axis,
                   const CTransform3D& fn)
{
    for (int i = 0; i < pieces->GetSize(); ++i)
    {
        CGroup3D group;
        CExtrusionParams p;
        p.target = &group.polylines;
        p.z = z;
        p.thickness = t;
        p.axis = axis;
        p.capColor = kRibCapColor;
        p.wallColor = kRibWallColor;
        p.bottomCap = p.topCap = TRUE;
        CCadObject copy;
        // A copy is extruded so that the flat piece, which stays in the fairing's own list, is not
        // touched.
        copy.Copy(*pieces->GetAt(i));
        copy.ExtrudeToTriangles(p);
        CStlFile one;
        AddGroupAsSolid(&one, &group, FALSE);
        CStlSolid* s = one.solids.GetAt(0);
        if (!s)
            continue;
        s->facets.FlipAll();
        solids->AddCopy(*s);
    }
    // This moves the whole list and not just the new solids, so the list has to be empty on entry;
    // BuildRibs sees to that.
    solids->Transform(fn);
}
} // namespace

BOOL IntersectPolylineWithPlane(CCadObject* polyline, double x0, const CPoint3D& q, const CPoint3D& n,
                                CPointList3D* points)
{
    if (!polyline || !points)
        return FALSE;
    CVertexList v;
    polyline->GetVertexList(&v);
    // No closing side is added: the list has to repeat its first vertex for that side to be
    // crossed, which makes a closed triangle 4 vertices.
    if (v.GetSize() < 4)
        return FALSE;
    for (INT_PTR i = 0; i + 1 < v.GetSize(); ++i)
    {
        const CPoint3D p0(x0, v[i]->x, v[i]->y);
        const CPoint3D d(0, v[i + 1]->x - v[i]->x, v[i + 1]->y - v[i]->y);
        // The crossing is p0 + t d with t = num / den. With n = (0, 1, 0), q.y = 5 and a segment
        // from y = 2 to y = 8, num is 3, den is 6 and t is 0.5.
        const double num = -(n.x * (p0.x - q.x) + n.y * (p0.y - q.y) + n.z * (p0.z - q.z));
        const double den = n.x * d.x + n.y * d.y + n.z * d.z;
        if (std::fabs(den) < 1e-7 && num != 0)
            continue;
        // A segment lying in the plane (0 over 0) gives its start point.
        const double t = num == 0 ? 0.0 : num / den;
        // The small margin keeps a crossing at a vertex from falling between two segments. Such a
        // vertex can come out twice, which FindRibCrossing can bear since it takes just the
        // highest and lowest points.
        if (t >= -1e-9 && t <= 1.000000001)
            points->Add(p0.x + t * d.x, p0.y + t * d.y, p0.z + t * d.z);
    }
    return TRUE;
}

CPoint3D CWingFairingBase::GetRibReference(int kind) const
{
    // The first point of the rib's contour stands for its position. An empty contour or another
    // kind gives the origin.
    const CPointList3D* c = kind == 0   ? &RootFace
                            : kind == 1 ? &InternalSection
                            : kind == 2 ? &CentralSection
                                        : nullptr;
    if (!c || c->GetSize() == 0)
        return CPoint3D(0, 0, 0);
    return *c->GetAt(0);
}

CPoint3D CWingFairingBase::GetExternalRibTrailingPoint() const
{
    CPoint3D best(0, 0, 0);
    // The strict comparison keeps the first of several points with equal x. An empty root face
    // gives the origin.
    double x = -1e20;
    for (int i = 0; i < RootFace.GetSize(); ++i)
        if (RootFace.GetAt(i)->x > x)
        {
            x = RootFace.GetAt(i)->x;
            best = *RootFace.GetAt(i);
        }
    return best;
}

void CWingFairingBase::GetRibTransforms(int kind, CTransform3D* f0, CTransform3D* fn,
                                        CTransform3D* fnInverse) const
{
    // The three are built side by side: a turns directions, such as a plane's normal, about the
    // origin; b makes the same turns about the nose and puts flat ribs in place; c undoes b.
    CTransform3D a, b, c;
    const CPoint3D& N = PosNasoMM;
    const double v = AngoloVerticale, p = AngoloPianta, dw = AngoloDiedroWing, df = AngoloDiedroFairing,
                 i = AngoloIncidenza;
    // One rotation step about an axis through the origin and through the nose.
    auto step = [&](int axis, double angle)
    {
        switch (axis)
        {
        case 0:
            a.RotateX(angle, false);
            b.RotateXAbout(angle, N.x, N.y, N.z, false);
            break;
        case 1:
            a.RotateY(angle, false);
            b.RotateYAbout(angle, N.x, N.y, N.z, false);
            break;
        default:
            a.RotateZ(angle, false);
            b.RotateZAbout(angle, N.x, N.y, N.z, false);
            break;
        }
    };
    auto back = [&](int axis, double angle)
    {
        if (axis == 0)
            c.RotateXAbout(angle, N.x, N.y, N.z, false);
        else if (axis == 1)
            c.RotateYAbout(angle, N.x, N.y, N.z, false);
        else
            c.RotateZAbout(angle, N.x, N.y, N.z, false);
    };
    if (!m_vertical)
    {
        if (kind == 0)
        {
            step(0, -v), step(2, p), step(0, dw), step(1, i);
            // Undoing takes the same angles negated and in reverse order. A change to a step has
            // to be matched here, or the flat outlines would no longer agree with the placed ribs.
            back(1, -i), back(0, -dw), back(2, -p), back(0, v);
        }
        else if (kind == 1)
        {
            step(0, df), step(1, i);
            back(1, -i), back(0, -df);
        }
        else if (kind == 2)
        {
            step(1, i);
            back(1, -i);
        }
    }
    else if (kind == 0)
    {
        step(0, -v), step(1, -p), step(0, -dw), step(2, i);
        back(2, -i), back(0, dw), back(1, p), back(0, v);
    }
    else if (kind == 1)
    {
        step(0, -df), step(2, i);
        back(2, -i), back(0, df);
    }
    if (f0)
        *f0 = a;
    if (fn)
        *fn = b;
    if (fnInverse)
        *fnInverse = c;
}

BOOL CWingFairingBase::SliceSolidAtRib(int kind, CStlSolid* solid, const CPoint3D& point,
                                       CCadObject* outline) const
{
    if (!outline)
        return FALSE;
    // Cleared before the checks, so a refused slice does not hand back an old outline.
    outline->Clear(FALSE, FALSE);
    if (!solid || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return FALSE;
    CTransform3D f0, fn, back;
    GetRibTransforms(kind, &f0, &fn, &back);
    CPoint3D normal = m_vertical ? CPoint3D(0, 0, 1) : CPoint3D(0, 1, 0);
    // The solid is cut where it stands: the normal is turned to the rib's tilt, and only the
    // resulting contour is brought back to the flat frame.
    f0.TransformPoint(normal);
    CStlSlicer slicer;
    CContourList3D contours;
    if (!slicer.SliceByPlane(solid, point, normal, &contours) || contours.GetSize() == 0)
        return FALSE;
    contours.Sort(0);
    // Just the first contour after the sort is used; further loops of the section are dropped.
    CContour3D* c = contours.GetAt(0);
    c->Transform(back);
    if (m_vertical)
        c->ToCurveXY(outline);
    else
        c->ToCurveXZ(outline);
    // Fewer than 3 vertices enclose no area. The outline keeps them, so callers must go by the
    // result.
    return outline->GetVertexCount() >= 3 ? TRUE : FALSE;
}

BOOL CWingFairingBase::AddRibSectionRegion(CStlSolid* solid, const CPoint3D& point, CGVKCurves* container,
                                           int kind) const
{
    if (!container)
        return FALSE;
    CCadObject outline, region;
    if (!SliceSolidAtRib(kind, solid, point, &outline))
        return FALSE;
    if (!region.SetRegionFrom(outline, TRUE, FALSE, FALSE))
        return FALSE;
    container->AddCopy(&region, nullptr, kCurrentLayer);
    return TRUE;
}

namespace
{
// The sections of the taking-part elements in the rib plane through p, into cuts.
void AddElementSections(const CWingFairingBase& f, int kind, const CPoint3D& p, CGVKCurves* cuts)
{
    for (int i = 0; i < f.Elementi.GetSize(); ++i)
    {
        const CElementoQuellix* e = Element(f.Elementi, i);
        // Unlike in CutLoop, type 0 gives nothing here, and the solid is the one at
        // IndStlSolidClip instead of IndStlSolid.
        if (!e || e->TipoElemento == 0 || !e->EXTENDED || !RibFlag(*e, kind))
            continue;
        CStlSolid* s = f.WingSolids.solids.GetAt(e->IndStlSolidClip);
        if (s)
            f.AddRibSectionRegion(s, p, cuts, kind);
    }
}

// Plain cuts of the pieces along the lines from each bottom point towards its top point.
void SplitRibAtFormers(CGVKCurves* pieces, const CVertexList& bottoms, const CVertexList& tops)
{
    // Bottom and top points are paired by index, so lists of different lengths are refused as a
    // whole.
    if (bottoms.GetSize() == 0 || bottoms.GetSize() != tops.GetSize())
        return;
    CSplitLines lines;
    for (INT_PTR i = 0; i < bottoms.GetSize(); ++i)
    {
        CSplitLine* l = lines.AddNew();
        l->Pc = *bottoms[i];
        l->Angolo = std::atan2(tops[i]->y - bottoms[i]->y, tops[i]->x - bottoms[i]->x);
        l->SLOTTED = 0;
        l->NumSlots = 0;
    }
    // All lines are computed on the pieces as they stand before the first split.
    lines.ComputeAll(pieces);
    // Each line splits only the pieces it runs across (a piece wholly on one side would come
    // back whole), and the lines go middle first, then the middles of either side and so on,
    // so that no piece is split again by more than a few lines: many formers stay cheap.
    std::vector<int> along(static_cast<size_t>(lines.GetSize()));
    for (size_t i = 0; i < along.size(); ++i)
        along[i] = static_cast<int>(i);
    // Indices are sorted and not the lines, since an index has to go on matching both lists.
    std::sort(along.begin(), along.end(), [&](int a, int b) { return bottoms[a]->x < bottoms[b]->x; });
    std::vector<int> order;
    order.reserve(along.size());
    std::vector<std::pair<size_t, size_t>> spans{{0, along.size()}};
    for (size_t k = 0; k < spans.size(); ++k)
    {
        // This must be a copy and not a reference, because emplace_back below can move the
        // vector's storage. Seven lines sorted as 0 to 6 are taken in the order 3, 1, 5, 0, 2, 4,
        // 6.
        const auto [from, to] = spans[k];
        if (from >= to)
            continue;
        const size_t mid = from + (to - from) / 2;
        order.push_back(along[mid]);
        spans.emplace_back(from, mid);
        spans.emplace_back(mid + 1, to);
    }
    for (int index : order)
    {
        const CSplitLine* line = lines.GetAt(index);
        const double c = std::cos(line->Angolo), s = std::sin(line->Angolo);
        CGVKCurves across(pieces);
        // Runs backwards because RemoveAt shifts the pieces that follow.
        for (int i = pieces->GetSize() - 1; i >= 0; --i)
        {
            CCadObject* o = pieces->GetAt(i);
            CRectD r;
            o->GetExtents(&r);
            double lo = 0, hi = 0;
            bool first = true;
            for (double x : {r.left, r.right})
                for (double y : {r.top, r.bottom})
                {
                    // The signed distance of a corner of the extents from the line. For an upright
                    // line at x = 10, s is 1 and c is 0, so d = x - 10: a piece from 12 to 20
                    // gives lo = 2 and stays where it is.
                    const double d = (x - line->Pc.x) * s - (y - line->Pc.y) * c;
                    lo = first ? d : std::min(lo, d);
                    hi = first ? d : std::max(hi, d);
                    first = false;
                }
            // The extents can reach further than the piece itself, so this may pick a piece that
            // the line does not meet, but it does not leave out one that is crossed.
            if (!(lo > 1e-9 || hi < -1e-9))
            {
                across.AddCopy(o, nullptr, kKeepLayer);
                pieces->RemoveAt(i);
            }
        }
        if (across.GetSize() == 0)
            continue;
        line->Apply(&across);
        // The results go to the end of the list, so a piece's index does not survive a split.
        for (CCadObject* o : across)
            pieces->AddCopy(o, nullptr, kKeepLayer);
    }
    pieces->RecalcExtents(FALSE);
}
} // namespace

BOOL CWingFairingBase::BuildExternalRib(const CProgetto& project)
{
    const double T = SpessoreCentinaEsternaMM;
    // A rib that is switched off or has an unusable thickness is no failure: the result is TRUE
    // and nothing is added.
    if (!APPLICA_CENTINA_ESTERNA || !UsableThickness(T))
        return TRUE;
    const CPoint3D R = GetRibReference(0);
    CPoint3D P = R;
    // The solid runs from R - T to R, so the wing elements are sliced in its middle, 1.5 below R
    // for T = 3. A very thin rib is still sliced 0.1 away from the reference.
    const double depth = T / 2 > 0.1 ? T / 2 : 0.1;
    (m_vertical ? P.z : P.y) -= depth;
    CGVKCurves cuts(&FlatExternalRibs);
    AddElementSections(*this, 0, P, &cuts);
    const CElementoQuellix* first = Element(Elementi, 0);
    // The external rib's former slots depend on the first element's flag for formers; the internal
    // and central ribs do not ask for it.
    if (first && first->APPLY_TO_FORMERS)
        for (int i = 0; i < project.Formers.GetSize(); ++i)
            AddExternalRibSlots(project, i, &cuts);
    MakePieces(RootInnerOutline, &cuts, &FlatExternalRibs);
    CTransform3D fn;
    GetRibTransforms(0, nullptr, &fn, nullptr);
    ExtrudePieces(&FlatExternalRibs, &ExternalRibs, (m_vertical ? R.z : R.y) - T, T, m_vertical ? 0 : 1, fn);
    return TRUE;
}

BOOL CWingFairingBase::BuildInternalRib(const CProgetto& project)
{
    const double T = SpessoreCentinaInternaMM;
    if (!APPLICA_CENTINA_INTERNA || !UsableThickness(T))
        return TRUE;
    const CPoint3D R = GetRibReference(1);
    CPoint3D P = R;
    // The elements are sliced outside the rib's own thickness, on its far side.
    (m_vertical ? P.z : P.y) -= T > 0.1 ? T : 0.1;
    CGVKCurves cuts(&FlatInternalRibs);
    AddElementSections(*this, 1, P, &cuts);
    // Only slots of type 2 fill these. Otherwise they stay empty and SplitRibAtFormers returns at
    // once.
    CVertexList bottoms, tops;
    for (int i = 0; i < project.Formers.GetSize(); ++i)
        AddInternalRibSlots(project, i, &cuts, &bottoms, &tops);
    MakePieces(InternalInnerOutline, &cuts, &FlatInternalRibs);
    // Comes after the cuts, so that the windows are already in the pieces, and before the
    // extrusion, which makes a separate solid of each piece.
    SplitRibAtFormers(&FlatInternalRibs, bottoms, tops);
    CTransform3D fn;
    GetRibTransforms(1, nullptr, &fn, nullptr);
    // The rib grows from R to the side away from the slice: for T = 3 the solid fills R to R + 3,
    // while the elements were cut at R - 3.
    ExtrudePieces(&FlatInternalRibs, &InternalRibs, m_vertical ? R.z : R.y, T, m_vertical ? 0 : 1, fn);
    return TRUE;
}

BOOL CWingFairingBase::BuildCentralRib(const CProgetto& project)
{
    const double T = SpessoreCentinaCentraleMM;
    // A vertical fairing has no central rib, whatever its settings say.
    if (m_vertical || !APPLICA_CENTINA_CENTRALE || !UsableThickness(T))
        return TRUE;
    const CPoint3D R = GetRibReference(2);
    CPoint3D P = R;
    // The level is set outright and not shifted from R as for the other ribs: T = 3 slices at y =
    // 1.5, and any T up to 1 at y = 0.5.
    P.y = T / 2 > 0.5 ? T / 2 : 0.5;
    CGVKCurves cuts(&FlatCentralRibs);
    AddElementSections(*this, 2, P, &cuts);
    CVertexList bottoms, tops;
    for (int i = 0; i < project.Formers.GetSize(); ++i)
        AddCentralRibSlots(project, i, &cuts, &bottoms, &tops);
    MakePieces(CentralInnerOutline, &cuts, &FlatCentralRibs);
    SplitRibAtFormers(&FlatCentralRibs, bottoms, tops);
    CTransform3D fn;
    GetRibTransforms(2, nullptr, &fn, nullptr);
    // Centred on R.y: T = 3 fills R.y - 1.5 to R.y + 1.5.
    ExtrudePieces(&FlatCentralRibs, &CentralRibs, R.y - T / 2, T, 1, fn);
    return TRUE;
}

BOOL CWingFairingBase::BuildRibs(const CProgetto& project)
{
    // Emptied first because the builds append, and ExtrudePieces would otherwise move the old
    // solids a second time.
    for (CStlSolidList* l : {&ExternalRibs, &InternalRibs, &CentralRibs})
        l->RemoveAll();
    for (CGVKCurves* c : {&FlatExternalRibs, &FlatInternalRibs, &FlatCentralRibs})
        c->DeleteContents();
    if (TipoProfilo == kQuellix)
        LoadPanelSolid(project);
    // Besides the ribs, these builds leave the former slots in RibSlots for
    // CollectFormerSlotRegions to read.
    BuildExternalRib(project);
    BuildInternalRib(project);
    BuildCentralRib(project);
    return TRUE;
}

// The computation of a wing or rudder slot: its section, region and solids.
#include "core/Transform3D.h"
#include "elements/FuselageHalfWidth.h"
#include "elements/PlaneSections.h"
#include "elements/WingSlotBase.h"
#include "platform/ui/MessageBox.h"
#include "project/IniLists.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr const char* kDatNotLoaded = "DAT file not loaded";
constexpr const char* kDatNotCorrect = "Error: the DAT file is probably not correct";

// The limit itself still passes; NaN and both infinities do not.
bool Usable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= inilists::kMaxMagnitude;
}

// The braces zero the other members of VERTEX, so no caller passes on uninitialised values.
VERTEX Vx(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// The entity's vertices, arcs replaced by straight segments.
void StraightVertices(const CCadObject& entity, CVertexList* out)
{
    // FlattenArcs changes the object it is called on, so the work is done on a copy and the
    // caller's entity keeps its arcs.
    CCadObject copy;
    copy.Copy(entity);
    copy.FlattenArcs(CadTolerance());
    copy.GetPolylineVertices(out);
}

// An empty list passes, so the caller has to check the number of points itself.
bool AllFinite(const CVertexList& points)
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        if (!Usable(points.GetAt(i)->x) || !Usable(points.GetAt(i)->y))
            return false;
    return true;
}
} // namespace

// The top view shows y negated: a rudder slot with its nose at y = 30 is drawn at v = -30.
// BuildPrism negates v again, which brings the solid back to y = 30, so the two signs must change
// together.
VERTEX CWingSlotBase::ViewOffset() const
{
    return m_vertical ? Vx(PosNasoMM.x, -PosNasoMM.y) : Vx(PosNasoMM.x, PosNasoMM.z);
}

// Runs the steps in a fixed order, as each reads what the one before left: the section fills
// Outline and OutlinePoints, the region is made from Outline, and the prism needs the points and,
// for a wing slot, the region's extents. m_computed is set last, so a slot that failed at one of
// these steps is never marked as computed.
BOOL CWingSlotBase::Compute(CProgetto& project)
{
    ClearComputed();
    Project = &project;
    // Values out of all measure (a dialog's NaN, a far nose) make no section at all.
    if (!Usable(PosNasoMM.x) || !Usable(PosNasoMM.y) || !Usable(PosNasoMM.z) || !Usable(CordaMM) ||
        !Usable(SpessRettMM) || !Usable(DiameterMM) || !Usable(AngoloIncidenza))
    {
        AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!BuildSection(project))
    {
        ClearComputed();
        return FALSE;
    }
    if (!BuildSectionRegion())
    {
        ClearComputed();
        return FALSE;
    }
    // A linked wing gets no prism, because its solids come from the panel file during
    // BuildSection.
    if (TipoProfilo != kLinked && !BuildSlotSolid(project))
    {
        ClearComputed();
        return FALSE;
    }
    m_computed = 1;
    return TRUE;
}

BOOL CWingSlotBase::BuildSection(CProgetto& project)
{
    switch (TipoProfilo)
    {
    case kRect:
        return BuildRectSection();
    case kTube:
        return BuildTubeSection();
    case kDat:
        return BuildDatSection();
    // The outline built first is what BuildSectionRegion later turns into SlotRegion. The result
    // returned here is that of the panel file: without its solids a linked slot fails.
    case kLinked:
        if (ALA_A_TAVOLETTAQuellix && !HA_PROFILIQuellix)
            BuildRectSection();
        else
            BuildDatSection();
        if (m_vertical)
            return LoadPanelSolid(project);
        return BuildLinkedSection(project);
    default:
        return FALSE;
    }
}

// The origin is the middle of the front edge and the chord runs towards +x. With a chord of 200
// and a thickness of 8 the corners are (200, 4), (0, 4), (0, -4) and (200, -4); the fifth point
// repeats the first to close the outline.
BOOL CWingSlotBase::BuildRectSection()
{
    const double c = CordaMM, h = SpessRettMM / 2;
    Outline.Clear(FALSE, FALSE);
    Outline.BeginPolylineSized(c, h, 5);
    Outline.AppendPoint(0, h);
    Outline.AppendPoint(0, -h);
    Outline.AppendPoint(c, -h);
    Outline.AppendPoint(c, h);
    if (std::fabs(AngoloIncidenza) > 1e-7)
        Outline.Rotate(Vx(0, 0), -AngoloIncidenza);
    // The move comes after the rotation because the rotation turns about (0, 0), which is the nose
    // only until the outline is moved.
    const VERTEX o = ViewOffset();
    Outline.Move(o.x, o.y);
    Outline.GetPolylineVertices(&OutlinePoints);
    return TRUE;
}

// PosNasoMM is the centre of the circle here, not its front edge, and neither chord nor incidence
// has a part in it.
BOOL CWingSlotBase::BuildTubeSection()
{
    Outline.Clear(FALSE, FALSE);
    OutlinePoints.RemoveAll();
    const double r = DiameterMM / 2;
    // A tube without a diameter has no section; the region step reports it.
    if (!(r > 0))
        return TRUE;
    const VERTEX o = ViewOffset();
    GeoPoint centre;
    centre.x = o.x;
    centre.y = o.y;
    Outline.SetCircle(centre, r);
    // The circle as straight segments within the global tolerance.
    if (GeoCurve* lines = ApproximateByLines(Outline.curve.get(), CadTolerance()))
        Outline.SetPolylineCurve(lines, TRUE);
    Outline.GetPolylineVertices(&OutlinePoints);
    return TRUE;
}

// Scales the profile points by the chord, so (0.5, 0.06) with a chord of 200 becomes (100, 12),
// then closes, turns and places the outline like the rectangle.
BOOL CWingSlotBase::BuildDatSection()
{
    Outline.Clear(FALSE, FALSE);
    OutlinePoints.RemoveAll();
    // Fewer than three points cannot enclose an area.
    if (XYProfilo.GetSize() < 3)
    {
        AfxMessageBox(kDatNotLoaded, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CVertexList points;
    for (INT_PTR i = 0; i < XYProfilo.GetSize(); ++i)
        points.AddVertex(XYProfilo.GetAt(i)->x * CordaMM, XYProfilo.GetAt(i)->y * CordaMM, 1);
    // Tested after scaling, because a coordinate and a chord that are each within the limit can
    // have a product beyond it.
    if (!AllFinite(points))
    {
        AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (SMOOTH)
    {
        if (!Outline.SetSpline(&points) || !Outline.ConvertToPolyline())
        {
            Outline.Clear(FALSE, FALSE);
            AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
            return FALSE;
        }
    }
    else
    {
        // The extra place is for the closing point that may be appended below.
        Outline.BeginPolylineSized(points.GetAt(0)->x, points.GetAt(0)->y,
                                   static_cast<int>(points.GetSize()) + 1);
        for (INT_PTR i = 1; i < points.GetSize(); ++i)
            Outline.AppendPoint(points.GetAt(i)->x, points.GetAt(i)->y);
    }
    // The comparison is exact: a profile whose ends coincide gets no duplicate point, while an
    // open trailing edge is closed by a straight segment.
    GeoPoint s, e;
    if (Outline.GetEndPoint(0, &s) && Outline.GetEndPoint(1, &e) && (s.x != e.x || s.y != e.y))
        Outline.AppendPoint(s.x, s.y);
    if (std::fabs(AngoloIncidenza) > 1e-7)
        Outline.Rotate(Vx(0, 0), -AngoloIncidenza);
    const VERTEX o = ViewOffset();
    Outline.Move(o.x, o.y);
    // Outline may keep its arcs, but BuildPrism joins OutlinePoints by straight edges and so needs
    // the flattened vertices.
    StraightVertices(Outline, &OutlinePoints);
    return TRUE;
}

// Takes the section where the wing meets the fuselage side, by slicing the first solid at y = half
// width. Only OutlinePoints and LinkedSectionRegion come from the slice; Outline keeps the profile
// built before.
BOOL CWingSlotBase::BuildLinkedSection(CProgetto& project)
{
    const double w = GetFuselageHalfWidth(project, PosNasoMM.x, CordaMM);
    if (!LoadPanelSolid(project))
        return FALSE;
    // LoadPanelSolid returns TRUE only with at least one solid held, so index 0 exists.
    CCadObject cut;
    if (!SliceSolidAtY(Solids.solids.GetAt(0), CPoint3D(PosNasoMM.x, w, 0), 0.0, &cut))
        return FALSE;
    LinkedSectionRegion.SetRegionFrom(cut, FALSE, FALSE, FALSE);
    cut.GetPolylineVertices(&OutlinePoints);
    return TRUE;
}

// Flattens and closes a copy, so Outline itself stays as the section step left it.
BOOL CWingSlotBase::BuildSectionRegion()
{
    CCadObject copy;
    copy.Copy(Outline);
    const double tol = CadTolerance();
    if (TipoProfilo == kDat && SMOOTH)
        copy.FlattenArcs(tol);
    GeoPoint s, e;
    if (copy.GetEndPoint(0, &s) && copy.GetEndPoint(1, &e))
    {
        // A gap wider than the tolerance gets its own closing segment; a smaller one is closed by
        // moving the end point, which avoids a sliver of an edge.
        if (std::hypot(e.x - s.x, e.y - s.y) > tol)
            copy.AppendPoint(s.x, s.y);
        else
            copy.CloseByMovingEnd(TRUE);
    }
    // Written as a negated "greater than" so that a NaN area fails too. A tube without a diameter
    // also ends here, as its outline is empty.
    if (!SlotRegion.SetRegionFrom(copy, TRUE, FALSE, FALSE) || !(std::fabs(SlotRegion.GetArea()) > 1e-9))
    {
        SlotRegion.Clear(FALSE, FALSE);
        AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    SlotRegion.SetRegionFillColor(30);
    SlotRegion.SetRegionTransparency(25);
    return TRUE;
}

// Takes the widest right edge among the formers within 10 mm of the slot's x range, times 1.5. For
// a slot from x = 200 to 400, formers at 195 and 390 with right edges 40 and 50 give 75; one at
// 600 with right edge 70 is out of reach. Were it the only former, the result would be 70 + 10 =
// 80.
double CWingSlotBase::EstimateSlotSolidLength(const COrdinate& formers) const
{
    CRectD r;
    const_cast<CCadObject&>(SlotRegion).GetExtents(&r);
    const double x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
    if (formers.GetSize() == 0)
        return 10;
    double all = 0, near = 0;
    for (int i = 0; i < formers.GetSize(); ++i)
    {
        COrdinata* f = formers.GetAt(i);
        // A former without its shape yet has no width to offer.
        if (f->Shape.GetType() == CAD_OBJ_EMPTY)
            continue;
        CRectD e;
        f->Shape.GetExtents(&e);
        const double right = std::max(e.left, e.right);
        if (!std::isfinite(right))
            continue;
        all = std::max(all, right);
        if (f->PosMM + 10 > x0 && f->PosMM - 10 < x1)
            near = std::max(near, right);
    }
    return near >= 1e-7 ? 1.5 * near : all + 10;
}

BOOL CWingSlotBase::BuildSlotSolid(CProgetto& project)
{
    // Keeps a direct call from throwing away the panel solids of a linked wing.
    if (TipoProfilo == kLinked)
        return TRUE;
    // BuildPrism appends, and ReduceElementsToSurface refers to solid 0, so the list must be empty
    // first.
    Solids.solids.RemoveAll();
    if (!BuildPrism(project))
    {
        // A half-built solid must not stay, since LoadPanelSolid takes any solid held as already
        // loaded.
        Solids.solids.RemoveAll();
        return FALSE;
    }
    ReduceElementsToSurface();
    return TRUE;
}

BOOL CWingSlotBase::BuildPrism(const CProgetto& project)
{
    double h0, h1;
    if (m_vertical)
    {
        // With the nose at z = -20 and a height of 100 the prism runs from -20.1 to 100. The 0.1
        // below the nose, used for the wing slot too, keeps a cut exactly at nose level from
        // falling on the end cap.
        h1 = PosNasoMM.z + 1.2 * project.AltezzaApproxMM;
        h0 = PosNasoMM.z - 0.1;
    }
    else
    {
        h1 = PosNasoMM.y + EstimateSlotSolidLength(project.Formers);
        h0 = PosNasoMM.y - 0.1;
    }
    if (OutlinePoints.GetSize() < 3 || !(h1 > h0))
        return FALSE;
    // The section mirrored in its second coordinate and extruded along the local z, with
    // both end caps so that every plane section closes: a point (u, v) at level h becomes
    // (u, -v, h), which for the wing slot is then turned so the level runs along y.
    CCadObject line;
    line.BeginPolylineSized(OutlinePoints.GetAt(0)->x, -OutlinePoints.GetAt(0)->y,
                            static_cast<int>(OutlinePoints.GetSize()) + 1);
    for (INT_PTR i = 1; i < OutlinePoints.GetSize(); ++i)
        line.AppendPoint(OutlinePoints.GetAt(i)->x, -OutlinePoints.GetAt(i)->y);
    line.CloseByMovingEnd(TRUE);
    CStlSolid* solid = Solids.solids.AddNew();
    solid->name = Nome;
    if (!solid->ExtrudeOutline(&line, h0, h1 - h0, CadTolerance()))
    {
        // Walls only, as a section that is no simple region still deserves its prism.
        for (INT_PTR i = 0; i + 1 < OutlinePoints.GetSize(); ++i)
        {
            const VERTEX& p = *OutlinePoints.GetAt(i);
            const VERTEX& q = *OutlinePoints.GetAt(i + 1);
            solid->AddQuad(CPoint3D(p.x, -p.y, h1), CPoint3D(q.x, -q.y, h1), CPoint3D(q.x, -q.y, h0),
                           CPoint3D(p.x, -p.y, h0));
        }
    }
    // The turn takes (u, -v, h) to (u, h, v): outline point (200, 30) at level 50 goes from (200,
    // -30, 50) to (200, 50, 30). A rudder slot already has its level along z.
    if (!m_vertical)
    {
        CTransform3D t;
        t.RotateX(-std::numbers::pi / 2, false);
        solid->Transform(t);
    }
    solid->facets.CheckAndRepair();
    solid->InvalidateCache();
    return solid->facets.GetSize() > 0 ? TRUE : FALSE;
}

// Removes from the end so that entry 0 survives with its other stored settings; only the name,
// type and indices are overwritten to describe the single prism.
void CWingSlotBase::ReduceElementsToSurface()
{
    while (Elementi.GetSize() > 1)
        Elementi.RemoveLast();
    if (Elementi.GetSize() == 0)
        Elementi.AddNew();
    CElementoQuellix* e = Elementi.GetAt(0);
    e->Nome = "External surface";
    e->TipoElemento = CElementoQuellix::kExternalSurface;
    e->IndStlSolid = 0;
    e->IndElemento = -1;
}

// Compares the y of a unit chord turned by dihedral and incidence in both orders. The size is
// asin(sin(incidence) * sin(dihedral)): about 0.01 rad for 0.1 rad each, and zero if either is
// zero. For a flat wing the point is left untouched, so the caller must initialise it.
void CWingSlotBase::GetSweepCorrection(CPoint3D* point, double* angle) const
{
    *angle = 0;
    if (ALA_A_TAVOLETTAQuellix)
        return;
    CPoint3D a(1, 0, 0), b(1, 0, 0);
    CTransform3D ta, tb;
    ta.RotateX(AngoloDiedroQuellix, false);
    ta.RotateY(AngoloIncidenzaQuellix, false);
    tb.RotateY(AngoloIncidenzaQuellix, false);
    tb.RotateX(AngoloDiedroQuellix, false);
    ta.TransformPoint(a);
    tb.TransformPoint(b);
    *angle = std::asin(std::clamp(b.y - a.y, -1.0, 1.0));
    *point = PosNasoMM;
    // The pivot is the quarter chord: nose x = 200 and chord 200 give 250.
    point->x += CordaMM / 4;
}

BOOL CWingSlotBase::LoadPanelSolid(const CProgetto& project) const
{
    // Placing the solids again would shift them twice. It also means that after a change of nose
    // or incidence the held solids must be dropped first, or the old placement stays.
    if (Solids.solids.GetSize() > 0)
        return TRUE;
    const CString path = GetPanelStlFileName(project, project.UseWorkFolder != 0, false);
    if (!HasPanelStlFile(project, project.UseWorkFolder != 0, false))
        return FALSE;
    if (!Solids.Load(path) || Solids.solids.GetSize() == 0)
    {
        // Whatever a failed load left is removed, so that the next call tries the file again.
        Solids.solids.RemoveAll();
        return FALSE;
    }
    const CPoint3D& n = PosNasoMM;
    CTransform3D t;
    if (m_vertical)
    {
        t.RotateZ(-std::numbers::pi / 2, false);
        t.RotateX(-std::numbers::pi / 2, false);
        t.Translate(CordaQuellixMM + n.x, Z3DCorrectionMMQuellixMM + n.y,
                    n.z - DistanzaFraSemialiQuellixMM / 2 - 0.1, false);
        t.RotateZAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, 0, 0, false);
    }
    else
    {
        t.RotateZ(-std::numbers::pi / 2, false);
        t.MirrorYAbout(0, false);
        t.Translate(CordaQuellixMM + n.x, -0.1, Z3DCorrectionMMQuellixMM + n.z, false);
        // Only the difference of the two incidences is turned: 0.05 rad here against 0.02 for the
        // linked wing turns it by 0.03.
        t.RotateYAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
        // For a flat wing these zeros remain and the last rotation changes nothing.
        CPoint3D q(0, 0, 0);
        double a = 0;
        GetSweepCorrection(&q, &a);
        t.RotateZAbout(-a, q.x, q.y, q.z, false);
    }
    Solids.solids.Transform(t);
    // Cached data would still describe the solids in the file's own position.
    for (const auto& s : Solids.solids)
        s->InvalidateCache();
    return TRUE;
}

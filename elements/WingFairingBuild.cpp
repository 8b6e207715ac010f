// The construction of a wing or rudder fairing: root section, region, wing stub, sheeting
// contours, surfaces and the clearance check; the placement of an imported wing.
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Transform2D.h"
#include "core/Transform3D.h"
#include "elements/FairingContours.h"
#include "elements/FuselageHalfWidth.h"
#include "elements/PlaneSections.h"
#include "elements/WingFairing.h"
#include "elements/WingFairingBase.h"
#include "elements/WingFairingVert.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/ContourList3D.h"
#include "stl/StlSolid.h"
#include "stl/Tessellator3D.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr const char* kDatNotLoaded = "DAT file not loaded";
constexpr const char* kDatNotCorrect = "Error: the DAT file is probably not correct";
constexpr UINT kIdsExternalSurface = 64893;
constexpr UINT kIdsThicknessCorrected = 64906;
constexpr UINT kIdsHalfWingInside = 64907;
constexpr UINT kIdsUpdateFromQuellix = 64908;
constexpr UINT kIdsLargerHalfWing = 64909;
constexpr UINT kIdsRudderInside = 64916;
constexpr double kHalfPi = std::numbers::pi / 2;

// Angles that enter a tangent or a cosine stop short of a right angle.
double Lim(double angle)
{
    return std::clamp(angle, -CTransform2D::kMaxShearAngle, CTransform2D::kMaxShearAngle);
}

// NaN and infinities fail the first test and oversized values the second; a magnitude exactly at
// the bound still passes.
bool Usable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= inilists::kMaxMagnitude;
}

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
    // The arcs are flattened on a copy, so the caller's entity keeps them.
    CCadObject copy;
    copy.Copy(entity);
    copy.FlattenArcs(CadTolerance());
    copy.GetPolylineVertices(out);
}

double ExtentZ(const CPointList3D& c)
{
    // An empty contour has no height. In BuildSheetingContours a depth of 0 brings any positive
    // sheeting thickness down to 0.
    if (c.GetSize() == 0)
        return 0;
    double lo = c.GetAt(0)->z, hi = lo;
    for (int i = 1; i < c.GetSize(); ++i)
    {
        lo = std::min(lo, c.GetAt(i)->z);
        hi = std::max(hi, c.GetAt(i)->z);
    }
    return hi - lo;
}

// The coordinate of the first point of greatest x.
double AtGreatestX(const CPointList3D& c, bool second)
{
    // -1 marks that no point is taken yet and survives only for an empty contour, which yields 0.
    // The strict comparison below keeps the first point when several share the greatest x.
    int k = -1;
    for (int i = 0; i < c.GetSize(); ++i)
        if (k < 0 || c.GetAt(i)->x > c.GetAt(k)->x)
            k = i;
    if (k < 0)
        return 0;
    return second ? c.GetAt(k)->y : c.GetAt(k)->z;
}

// translate -centre, the vertical shear (height by the first 2D axis), the plan shear (height
// by x), translate +centre; the angles limited to 88.2 degrees.
CTransform3D TiltShear(const CPoint3D& centre, double vertical, double plan)
{
    // The shears leave the origin fixed, so the centre is brought there first and put back last.
    // With both angles below 1e-7 the two translations cancel and the transform changes nothing
    // but rounding.
    CTransform3D t;
    t.Translate(-centre.x, -centre.y, -centre.z, false);
    if (std::fabs(vertical) > 1e-7)
        t.ShearYByZ(vertical, false);
    if (std::fabs(plan) > 1e-7)
        t.ShearYByX(-plan, false);
    t.Translate(centre.x, centre.y, centre.z, false);
    return t;
}

void ReduceToExternalSurface(CElementiQuellix* list)
{
    // Elements go from the end, so the first one survives if there is one, and an empty list gets
    // a new one. Index 0 therefore exists below, where only its name, type and two indices are
    // overwritten; its other settings stay.
    while (list->GetSize() > 1)
        list->RemoveLast();
    if (list->GetSize() == 0)
        list->AddNew();
    CElementoQuellix* e = list->GetAt(0);
    e->Nome = LoadResString(kIdsExternalSurface);
    e->TipoElemento = CElementoQuellix::kExternalSurface;
    e->IndStlSolid = 0;
    e->IndElemento = -1;
}

BOOL Exists(const CString& path)
{
    // A folder of that name does not count as the file. The path's bytes are read as UTF-8.
    return QFileInfo(QString::fromUtf8(path.GetString())).isFile() ? TRUE : FALSE;
}

void AppendReversed(CFacetList3D* to, const CFacetList3D& from, bool reverse)
{
    // Swapping the second and third corner turns the winding round: A, B, C becomes A, C, B and
    // the facet faces the other way. Facets already in the target list stay.
    for (const auto& f : from)
    {
        CFacet3D* n = to->AddNew();
        n->p[0] = f->p[0];
        n->p[1] = reverse ? f->p[2] : f->p[1];
        n->p[2] = reverse ? f->p[1] : f->p[2];
    }
}

// The contour closed by repeating its first point (the tessellator asks for it).
void Closed(const CPointList3D& in, CPointList3D* out)
{
    out->Copy(in);
    if (in.GetSize() == 0)
        return;
    // The comparison is exact, so a last point even slightly off the first gets a closing point of
    // its own, while a contour already closed or of a single point gains none.
    const CPoint3D &a = *in.GetAt(0), &b = *in.GetAt(in.GetSize() - 1);
    if (a.x != b.x || a.y != b.y || a.z != b.z)
        out->AddCopy(a);
}

bool RingInto(CFacetList3D* facets, const CPointList3D& outer, const CPointList3D& inner, bool reverse)
{
    // Fills the flat strip between two contours. Facets are appended only after the tessellation
    // succeeds, so a failure leaves the target list as it was.
    CPointList3D a, b;
    Closed(outer, &a);
    Closed(inner, &b);
    CTessellator3D tess;
    if (!TessellateRing(tess, a, b))
        return false;
    AppendReversed(facets, tess.TessResultFacets, reverse);
    return true;
}
} // namespace

BOOL CWingFairing::Apply(CProgetto& project)
{
    return Build(project);
}

BOOL CWingFairingVert::Apply(CProgetto& project)
{
    return Build(project);
}

// ---- driver ----

BOOL CWingFairingBase::Build(CProgetto& project)
{
    // Clearing comes first so that every early return below leaves the fairing marked as not
    // built. Geometry made by the steps before a failure stays in the members, so callers must go
    // by the built flag and not by whether a list is filled.
    ClearWorkingGeometry();
    // Values out of all measure (a dialog's NaN, a far nose) make no section at all.
    for (double v : {PosNasoMM.x,
                     PosNasoMM.y,
                     PosNasoMM.z,
                     CordaMM,
                     SpessRettMM,
                     AngoloIncidenza,
                     AngoloDiedroWing,
                     AngoloDiedroFairing,
                     AngoloVerticale,
                     AngoloPianta,
                     AngoloLE,
                     AngoloTE,
                     SpessoreCoperturaMM,
                     YCentinaInternaMM,
                     ZCentinaInternaMM,
                     CordaQuellixMM,
                     AngoloIncidenzaQuellix,
                     AngoloDiedroQuellix,
                     DistanzaFraSemialiQuellixMM,
                     Z3DCorrectionMMQuellixMM})
        if (!Usable(v))
        {
            AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
            return FALSE;
        }
    // The order matters, as each step reads what earlier ones left: the region comes from
    // SectionOutline, the stub from SectionPoints and the region's x range, the surfaces from the
    // contours. BuildSheetingContours may also lower SpessoreCoperturaMM, which BuildSurfaces then
    // tests. The first failure skips the rest.
    if (!BuildSection() || !BuildSectionRegion() || !BuildWingStub(project) ||
        !BuildSheetingContours(project) || !BuildSurfaces(project) || !BuildRibs(project))
        return FALSE;
    // This needs OuterSurface, so it must follow BuildSurfaces. It reports nothing itself; the
    // message is chosen here by fairing and section kind.
    if (!CheckRootClearance(project))
    {
        if (m_vertical)
            AfxMessageBox(LoadResString(kIdsRudderInside), MB_OK | MB_ICONERROR);
        else
        {
            AfxMessageBox(LoadResString(kIdsHalfWingInside), MB_OK | MB_ICONERROR);
            if (TipoProfilo == kQuellix)
                AfxMessageBox(FormatString(LoadResString(kIdsUpdateFromQuellix).GetString(),
                                           NomeVersioneQuellix.GetString(),
                                           NomeProgettoSelezionatoQuellix.GetString()),
                              MB_OK | MB_ICONINFORMATION);
            else
                AfxMessageBox(LoadResString(kIdsLargerHalfWing), MB_OK | MB_ICONINFORMATION);
        }
        return FALSE;
    }
    if (!BuildSlottedSheetings(project))
        return FALSE;
    m_built = 1;
    return TRUE;
}

// ---- root section ----

BOOL CWingFairingBase::BuildSection()
{
    SectionPoints.RemoveAll();
    SectionOutline.Clear(FALSE, FALSE);
    bool rectangle;
    switch (TipoProfilo)
    {
    case kRect:
        rectangle = true;
        break;
    case kDat:
        rectangle = false;
        break;
    case kQuellix:
        // An imported wing gets the rectangle only as a flat plate without profiles; in the other
        // cases it needs points in XYProfilo, like a DAT section.
        rectangle = ALA_A_TAVOLETTAQuellix && !HA_PROFILIQuellix;
        break;
    default:
        return FALSE;
    }
    // The nose in the section's view: (x, z) of the side view, (x, -y) of the top view.
    const VERTEX nose = m_vertical ? Vx(PosNasoMM.x, -PosNasoMM.y) : Vx(PosNasoMM.x, PosNasoMM.z);
    CCadObject& o = SectionOutline;
    if (rectangle)
    {
        // The rectangle starts and ends at the middle of its front edge and has a vertex at mid
        // height of the rear edge. With chord 200 and thickness 8 the wing's runs (0,0), (0,-4),
        // (200,-4), (200,0), (200,4), (0,4), (0,0). The rudder's runs the other way round.
        // BuildSheetingContours recognises the rectangle by these seven vertices.
        const double c = CordaMM, h = SpessRettMM / 2, s = m_vertical ? 1 : -1;
        o.BeginPolylineSized(0, 0, 7);
        o.AppendPoint(0, s * h);
        o.AppendPoint(c, s * h);
        o.AppendPoint(c, 0);
        o.AppendPoint(c, -s * h);
        o.AppendPoint(0, -s * h);
        o.AppendPoint(0, 0);
    }
    else
    {
        if (XYProfilo.GetSize() < 3)
        {
            AfxMessageBox(kDatNotLoaded, MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
        CVertexList points;
        for (INT_PTR i = 0; i < XYProfilo.GetSize(); ++i)
        {
            // Profile points are fractions of the chord: 0.25 at a chord of 200 gives 50 mm. They
            // are checked here because Build looks only at the scalar fields, not at XYProfilo.
            const double x = XYProfilo.GetAt(i)->x * CordaMM, y = XYProfilo.GetAt(i)->y * CordaMM;
            if (!Usable(x) || !Usable(y))
            {
                AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
                return FALSE;
            }
            points.AddVertex(x, y, 1);
        }
        if (SMOOTH)
        {
            if (!o.SetSpline(&points) || !o.ConvertToPolyline())
            {
                // The outline is emptied so that a half-made curve is not taken for a section
                // later.
                o.Clear(FALSE, FALSE);
                AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
                return FALSE;
            }
        }
        else
        {
            o.BeginPolylineSized(points.GetAt(0)->x, points.GetAt(0)->y,
                                 static_cast<int>(points.GetSize()) + 1);
            for (INT_PTR i = 1; i < points.GetSize(); ++i)
                o.AppendPoint(points.GetAt(i)->x, points.GetAt(i)->y);
        }
        GeoPoint s, e;
        if (o.GetEndPoint(0, &s) && o.GetEndPoint(1, &e) && (s.x != e.x || s.y != e.y))
            o.AppendPoint(s.x, s.y);
        // Done while the section still lies at the origin, where (0, 0) is the nose. The mirror
        // for the rudder's view must also precede the move, since its axis has to pass through the
        // nose.
        o.StartAtNearestPoint(0, 0);
        if (m_vertical)
            o.Mirror(Vx(0, 0), Vx(10, 0));
    }
    o.Move(nose.x, nose.y);
    // The vertices are taken between the move and the rotation. The 3D construction starts from
    // them and applies the incidence itself, so taking them after the rotation would turn the
    // section twice.
    if (rectangle)
        o.GetPolylineVertices(&SectionPoints);
    else
        StraightVertices(o, &SectionPoints);
    if (std::fabs(AngoloIncidenza) > 1e-7)
        o.Rotate(nose, -AngoloIncidenza);
    return TRUE;
}

BOOL CWingFairingBase::BuildSectionRegion()
{
    SectionRegion.Clear(FALSE, FALSE);
    CCadObject copy;
    copy.Copy(SectionOutline);
    const double tol = CadTolerance();
    if (TipoProfilo == kDat && SMOOTH)
        copy.FlattenArcs(tol);
    GeoPoint s, e;
    if (copy.GetEndPoint(0, &s) && copy.GetEndPoint(1, &e))
    {
        // A gap wider than the tolerance gets a closing segment; a smaller one is closed by
        // shifting the end point, which avoids a tiny extra edge.
        if (std::hypot(e.x - s.x, e.y - s.y) > tol)
            copy.AppendPoint(s.x, s.y);
        else
            copy.CloseByMovingEnd(TRUE);
    }
    // The area test is written as a negated "greater than" so that a NaN area is refused too,
    // along with a section collapsed to a line.
    if (!SectionRegion.SetRegionFrom(copy, FALSE, FALSE, FALSE) ||
        !(std::fabs(SectionRegion.GetArea()) > 1e-9))
    {
        SectionRegion.Clear(FALSE, FALSE);
        AfxMessageBox(kDatNotCorrect, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    SectionRegion.SetRegionFillColor(30);
    SectionRegion.SetRegionTransparency(25);
    return TRUE;
}

// ---- wing stub ----

double CWingFairingBase::EstimateStubLength(const COrdinate& formers) const
{
    CRectD r;
    const_cast<CCadObject&>(SectionRegion).GetExtents(&r);
    const double x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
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
        // A former counts as near when it lies less than 10 mm outside the section's x range: for
        // a section from 100 to 300, one at 91 counts and one at 90 does not.
        if (f->PosMM + 10 > x0 && f->PosMM - 10 < x1)
            near = std::max(near, right);
    }
    // A widest near former reaching 60 mm gives a stub of 90 mm. With none near, the widest former
    // of the whole fuselage plus 10 mm is used, and with no formers at all the result is 10 mm.
    if (formers.GetSize() > 0 && near >= 1e-7)
        return 1.5 * near;
    return all + 10;
}

BOOL CWingFairingBase::BuildWingStub(const CProgetto& project)
{
    // Returns before the list is emptied: for an imported wing WingSolids belongs to
    // LoadPanelSolid, and Elementi keeps its imported elements.
    if (TipoProfilo == kQuellix)
        return TRUE;
    WingSolids.solids.RemoveAll();
    if (SectionPoints.GetSize() < 3)
        return FALSE;
    const CPoint3D& n = PosNasoMM;
    const double length = EstimateStubLength(project.Formers);
    // The far end across the span (y of the wing, height of the rudder).
    double far = (m_vertical ? n.z : n.y) + length;
    // Adds the plan shear's shift over one chord, so that the slanted root end keeps its distance
    // from the far end: 0.1 rad over a chord of 200 adds about 20 mm.
    if (AngoloPianta > 0)
        far += std::tan(std::min(AngoloPianta, CTransform2D::kMaxShearAngle)) * CordaMM;
    CPointList3D a, b;
    // The root end is made at span 0, sheared there about the nose and then moved to the nose's
    // span less 0.1 mm, so that the stub slightly overlaps the root plane. The far end stays
    // square.
    ContourFromVertices(&a, SectionPoints, 0);
    ContourFromVertices(&b, SectionPoints, far);
    // The shear centre: the nose in the section's frame (x, span, section's 2D y).
    const double v = m_vertical ? -n.y : n.z;
    CTransform3D t = TiltShear(CPoint3D(n.x, 0, v), AngoloVerticale, AngoloPianta);
    t.Translate(0, (m_vertical ? n.z : n.y) - 0.1, 0, false);
    TransformContour(&a, t);
    CStlSolid* solid = WingSolids.solids.AddNew();
    solid->name = Nome;
    if (!LoftContours(solid, a, b, false, true))
    {
        WingSolids.solids.RemoveAll();
        return FALSE;
    }
    CTransform3D place;
    if (m_vertical)
    {
        // The rudder's section runs round in the opposite sense (see BuildSection), which reverses
        // the winding of its loft; the flip makes up for it. The quarter turn then stands the span
        // upright, so it must precede the turns about the nose, which are given in fuselage axes.
        solid->facets.FlipAll();
        place.RotateX(kHalfPi, false);
        // One direction for the stub and the contours: a positive dihedral leans the fin's
        // top towards +y.
        place.RotateXAbout(-AngoloDiedroWing, n.x, n.y, n.z, false);
        place.RotateZAbout(AngoloIncidenza, n.x, n.y, n.z, false);
    }
    else
    {
        place.RotateXAbout(AngoloDiedroWing, n.x, n.y, n.z, false);
        place.RotateYAbout(AngoloIncidenza, n.x, n.y, n.z, false);
    }
    solid->Transform(place);
    solid->InvalidateCache();
    ReduceToExternalSurface(&Elementi);
    return TRUE;
}

// ---- sheeting contours ----

BOOL CWingFairingBase::BuildSheetingContours(const CProgetto& project)
{
    // All sections are first made without incidence or dihedral: the root, then the internal and
    // central sections as scaled and shifted copies of it, each with its inner offset. Only at the
    // end are they turned into place, so the offsets can work in the plain section planes.
    // Emptying everything first keeps an early return from leaving contours of the previous build.
    for (CPointList3D* c : {&RootSection, &RootFace, &RootInner, &InternalSection, &InternalInner,
                            &CentralSection, &CentralInner, &RootHalf1, &RootHalf2, &EndHalf1, &EndHalf2})
        c->RemoveAll();
    RootInnerOutline.Clear(FALSE, FALSE);
    InternalInnerOutline.Clear(FALSE, FALSE);
    CentralInnerOutline.Clear(FALSE, FALSE);
    const CPoint3D& nose = PosNasoMM;
    // The rudder works in a frame where its span takes the place of the wing's y and the
    // section's 2D y (minus the fuselage y) its z.
    const CPoint3D n = m_vertical ? CPoint3D(nose.x, nose.z, -nose.y) : nose;
    const double span = n.y, c = CordaMM;
    // Seven vertices are what BuildSection makes for the rectangle; the resampling and offset
    // calls then get -1 in place of a point count.
    const int count = SectionPoints.GetSize() == 7 ? -1 : static_cast<int>(SectionPoints.GetSize());
    if (TipoProfilo == kQuellix)
    {
        CContourList3D root;
        if (!LoadRootContours(project, &root))
            return FALSE;
        if (m_vertical && DistanzaFraSemialiQuellixMM > 1e-7)
        {
            CTransform3D t;
            // Takes off half the gap between the two half wings along the span: a distance of 10
            // mm shifts the contours by -5.
            t.Translate(0, -DistanzaFraSemialiQuellixMM / 2, 0, false);
            for (const auto& k : root)
                TransformContour(k.get(), t);
        }
        // LoadRootContours accepts exactly four contours, so these indices exist. Contours 1 and 0
        // join into the plain root section, 3 and 2 into the root face.
        if (!JoinContours(&RootSection, *root.GetAt(1), *root.GetAt(0)) ||
            !JoinContours(&RootFace, *root.GetAt(3), *root.GetAt(2)))
            return FALSE;
        ResampleContour(&RootSection, count);
        ResampleContourTilted(&RootFace, count, n, AngoloVerticale, AngoloPianta);
        RootHalf2.Copy(*root.GetAt(2));
        RootHalf1.Copy(*root.GetAt(3));
    }
    else
    {
        ContourFromVertices(&RootSection, SectionPoints, span);
        // Only the face is sheared. RootSection stays square to the span because the internal and
        // central sections are copied from it.
        RootFace.Copy(RootSection);
        TransformContour(&RootFace, TiltShear(n, AngoloVerticale, AngoloPianta));
        SplitSectionContour(&RootHalf1, &RootHalf2, SectionPoints, span);
    }
    ThinContourPair(&RootHalf1, &RootHalf2);

    double t = SpessoreCoperturaMM;
    const double depth = ExtentZ(RootFace);
    // For a root 24 mm deep the limit is 8 mm, and a sheeting of 10 mm becomes min(4.8, 3) = 3 mm;
    // at a depth of 10 mm, 4 mm becomes 2. The corrected value replaces the stored field, so later
    // builds use it, and at the same depth it passes this test without a message.
    if (t > depth / 3)
    {
        t = std::min(0.2 * depth, 3.0);
        SpessoreCoperturaMM = t;
        CDialUnitaMisura unit;
        AfxMessageBox(FormatString(LoadResString(kIdsThicknessCorrected).GetString(),
                                   unit.FormatWithUnit(t, 2, 3).GetString()),
                      MB_OK | MB_ICONINFORMATION);
    }
    if (!OffsetContourTilted(RootFace, &RootInner, t, n, AngoloVerticale, AngoloPianta, count,
                             &RootInnerOutline))
        return FALSE;
    // The inner contours of all three stations are reversed alike: BuildSurfaces lofts RootInner
    // with one of the others, and both must run the same way round.
    ReverseContour(&RootInner);
    if (m_vertical)
        RootInnerOutline.Mirror(Vx(0, 0), Vx(10, 0));
    // Copied before the root halves get their final turn, so they can be moved to the end station
    // with the same transform as the section there.
    EndHalf1.Copy(RootHalf1);
    EndHalf2.Copy(RootHalf2);
    const double teSpan = AtGreatestX(RootFace, true);
    const bool central = !m_vertical && APPLICA_CENTINA_CENTRALE;

    // At the internal rib.
    const double ribAt = m_vertical ? ZCentinaInternaMM : YCentinaInternaMM;
    {
        // The leading edge moves by dx and the scale makes up the chord. With chord 200, leading
        // angle 0.1, trailing angle 0 and the rib 30 mm inboard of the nose, dx is about -3 and s
        // about 1.015: the nose goes 3 mm forward and the trailing edge keeps its x. Scaling about
        // the nose comes first, so that the shift itself is not scaled.
        const double d = span - ribAt, dx = -std::tan(Lim(AngoloLE)) * d;
        const double s = ((teSpan - ribAt) * std::tan(Lim(AngoloTE)) + c - dx) / c;
        CTransform3D tr;
        tr.ScaleAbout(s, s, s, n.x, n.y, n.z, false);
        tr.Translate(dx, -d, 0, false);
        InternalSection.Copy(RootSection);
        TransformContour(&InternalSection, tr);
        if (!central)
        {
            TransformContour(&EndHalf1, tr);
            TransformContour(&EndHalf2, tr);
        }
        if (!OffsetSectionContour(InternalSection, &InternalInner, t, count, &InternalInnerOutline))
            return FALSE;
        ReverseContour(&InternalInner);
        if (m_vertical)
            InternalInnerOutline.Mirror(Vx(0, 0), Vx(10, 0));
    }
    // Just past the centre line.
    if (!m_vertical)
    {
        // The same scheme over the whole span down to y = 0, and 0.1 mm beyond so that the fairing
        // reaches across the centre line. A fairing inclined by its dihedral and cut by an upright
        // plane is taller by 1/cos, hence the separate z scale: about 1.005 at 0.1 rad. The
        // dihedral also lowers the section by dz.
        const double dx = -span * std::tan(Lim(AngoloLE)), dz = -span * std::tan(Lim(AngoloDiedroFairing));
        const double s = (teSpan * std::tan(Lim(AngoloTE)) + c - dx) / c;
        CTransform3D tr;
        tr.ScaleAbout(s, s, s / std::cos(Lim(AngoloDiedroFairing)), n.x, n.y, n.z, false);
        tr.Translate(dx, -span - 0.1, dz, false);
        CentralSection.Copy(RootSection);
        TransformContour(&CentralSection, tr);
        // The central section is made for every wing fairing; the central rib option only decides
        // whether the end halves, and later the surfaces, go that far.
        if (central)
        {
            TransformContour(&EndHalf1, tr);
            TransformContour(&EndHalf2, tr);
        }
        if (!OffsetSectionContour(CentralSection, &CentralInner, t, count, &CentralInnerOutline))
            return FALSE;
        ReverseContour(&CentralInner);
    }

    // The final placement: the rudder's dihedral leans like its stub (see BuildWingStub).
    const auto turn = [&n, this](double dihedral)
    {
        CTransform3D tr;
        if (m_vertical)
        {
            // Here the turns come before the quarter turn, in the working frame, so the incidence
            // goes about that frame's y, which becomes the fuselage's z. BuildWingStub stands the
            // solid up first and therefore turns about z directly.
            tr.RotateXAbout(-dihedral, n.x, n.y, n.z, false);
            tr.RotateYAbout(AngoloIncidenza, n.x, n.y, n.z, false);
            tr.RotateX(kHalfPi, false);
        }
        else
        {
            tr.RotateXAbout(dihedral, n.x, n.y, n.z, false);
            tr.RotateYAbout(AngoloIncidenza, n.x, n.y, n.z, false);
        }
        return tr;
    };
    // The root takes the wing's dihedral, the internal rib the fairing's, and the centre section
    // the incidence alone. The end halves follow whichever station ends the fairing.
    const CTransform3D atRoot = turn(AngoloDiedroWing), atRib = turn(AngoloDiedroFairing), atCentre = turn(0);
    for (CPointList3D* k : {&RootSection, &RootFace, &RootInner, &RootHalf1, &RootHalf2})
        TransformContour(k, atRoot);
    for (CPointList3D* k : {&InternalSection, &InternalInner})
        TransformContour(k, atRib);
    for (CPointList3D* k : {&CentralSection, &CentralInner})
        TransformContour(k, atCentre);
    for (CPointList3D* k : {&EndHalf1, &EndHalf2})
        TransformContour(k, central ? atCentre : atRib);
    return TRUE;
}

// ---- surfaces ----

BOOL CWingFairingBase::BuildSurfaces(const CProgetto& project)
{
    (void)project;
    OuterSurface.RemoveAll();
    InnerSurface.RemoveAll();
    Sheeting.RemoveAll();
    // The same condition as in BuildSheetingContours; the two must agree, or EndHalf1 and EndHalf2
    // would lie at a different station from the end of these surfaces.
    const bool central = !m_vertical && APPLICA_CENTINA_CENTRALE;
    const CPointList3D& endSection = central ? CentralSection : InternalSection;
    const CPointList3D& endInner = central ? CentralInner : InternalInner;
    CStlSolid* outer = OuterSurface.AddNew();
    outer->name = Nome;
    if (!LoftContours(outer, endSection, RootFace, false, false))
    {
        OuterSurface.RemoveAll();
        return FALSE;
    }
    CStlSolid* inner = InnerSurface.AddNew();
    inner->name = Nome;
    if (!LoftContours(inner, endInner, RootInner, false, false))
    {
        InnerSurface.RemoveAll();
        return FALSE;
    }
    // Without a thickness there is no solid to close, so Sheeting stays empty while the two
    // surfaces are still made.
    if (SpessoreCoperturaMM > 1e-7)
    {
        CStlSolid* shell = Sheeting.AddNew();
        shell->name = Nome;
        // The shell takes the facets before outer and inner are flipped below, and is then flipped
        // once as a whole with its end rings. Flipping the surfaces first would turn their copies
        // in the shell twice.
        shell->facets.Append(outer->facets);
        shell->facets.Append(inner->facets);
        // The two rings close the shell at opposite ends and have to face opposite ways, so just
        // one of them is reversed.
        if (!RingInto(&shell->facets, RootFace, RootInner, true) ||
            !RingInto(&shell->facets, endSection, endInner, false))
        {
            Sheeting.RemoveAll();
            OuterSurface.RemoveAll();
            InnerSurface.RemoveAll();
            return FALSE;
        }
        if (m_vertical)
            shell->facets.FlipAll();
        shell->InvalidateCache();
    }
    if (m_vertical)
    {
        outer->facets.FlipAll();
        inner->facets.FlipAll();
    }
    outer->facets.CheckAndRepair();
    inner->facets.CheckAndRepair();
    outer->InvalidateCache();
    inner->InvalidateCache();
    return TRUE;
}

BOOL CWingFairingBase::BuildRibs(const CProgetto& project)
{
    for (CStlSolidList* l : {&ExternalRibs, &InternalRibs, &CentralRibs})
        l->RemoveAll();
    for (CGVKCurves* c : {&FlatExternalRibs, &FlatInternalRibs, &FlatCentralRibs})
        c->DeleteContents();
    // The result is not tested here, so a missing panel does not stop this step.
    // CheckRootClearance asks again and, thanks to m_panelLoadFailed, gets its answer without a
    // second read.
    if (TipoProfilo == kQuellix)
        LoadPanelSolid(project);
    return TRUE;
}

BOOL CWingFairingBase::BuildSlottedSheetings(const CProgetto& project)
{
    (void)project;
    SheetingUpper.DeleteContents();
    SheetingLower.DeleteContents();
    return TRUE;
}

// ---- the imported wing ----

void CWingFairingBase::GetSweepCorrection(CPoint3D* point, double* angle) const
{
    *angle = 0;
    // For a flat plate the angle is 0 and the caller's point is left alone.
    if (ALA_A_TAVOLETTAQuellix)
        return;
    // A unit chord is turned by dihedral and incidence in both orders, and the sideways difference
    // between the results is the sine of the yaw. Its size is sin(dihedral) times sin(incidence):
    // about 0.01 rad when both are 0.1, and nothing when either is 0. The clamp keeps rounding
    // from taking the arcsine out of its range.
    CPoint3D a(1, 0, 0), b(1, 0, 0);
    CTransform3D ta, tb;
    ta.RotateX(AngoloDiedroQuellix, false);
    ta.RotateY(AngoloIncidenzaQuellix, false);
    tb.RotateY(AngoloIncidenzaQuellix, false);
    tb.RotateX(AngoloDiedroQuellix, false);
    ta.TransformPoint(a.x, a.y, a.z);
    tb.TransformPoint(b.x, b.y, b.z);
    *angle = std::asin(std::clamp(b.y - a.y, -1.0, 1.0));
    // The point's flag is put back after the assignment, so only the coordinates change.
    const std::uint8_t flag = point->flag;
    *point = PosNasoMM;
    point->flag = flag;
    point->x += CordaMM / 4;
}

BOOL CWingFairingBase::LoadPanelSolid(const CProgetto& project) const
{
    // A wing stub held in WingSolids counts as well, so a rectangle or DAT fairing that has its
    // stub never looks for a panel file.
    if (WingSolids.solids.GetSize() > 0)
        return TRUE;
    if (m_panelLoadFailed)
        return FALSE;
    const CString path = GetPanelStlFileName(project, false);
    if (!Exists(path) || !WingSolids.Load(path) || WingSolids.solids.GetSize() == 0)
    {
        // Whatever a failed load left behind is dropped, or the next call would take it for a
        // loaded panel.
        WingSolids.solids.RemoveAll();
        m_panelLoadFailed = true;
        return FALSE;
    }
    const CPoint3D& n = PosNasoMM;
    CPoint3D q(0, 0, 0);
    double a = 0;
    GetSweepCorrection(&q, &a);
    CTransform3D t;
    t.RotateZ(-kHalfPi, false);
    if (m_vertical)
    {
        t.RotateX(-kHalfPi, false);
        t.Translate(CordaQuellixMM + n.x, Z3DCorrectionMMQuellixMM + n.y,
                    n.z - DistanzaFraSemialiQuellixMM / 2 - 0.1, false);
        t.RotateZAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
        t.RotateYAbout(-a, q.x, q.y, q.z, false);
    }
    else
    {
        t.MirrorYAbout(0, false);
        t.Translate(CordaQuellixMM + n.x, -0.1, Z3DCorrectionMMQuellixMM + n.z, false);
        // Only the difference of the two incidences is applied: 0.05 here against 0.03 in the
        // imported wing turns the panel by 0.02.
        t.RotateYAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
        t.RotateZAbout(-a, q.x, q.y, q.z, false);
    }
    WingSolids.solids.Transform(t);
    // Must follow the transform, since the mirroring in the wing's branch turns the facets inside
    // out.
    WingSolids.solids.OrientOutward();
    for (const auto& s : WingSolids.solids)
        s->InvalidateCache();
    return TRUE;
}

BOOL CWingFairingBase::LoadRootContours(const CProgetto& project, CContourList3D* contours) const
{
    const CString path = GetRootFileName(project, false);
    if (!Exists(path))
        return FALSE;
    // Exactly four are required because BuildSheetingContours addresses contours 0 to 3 without
    // further checks.
    if (!contours->LoadFile(path.GetString()) || contours->GetSize() != 4)
        return FALSE;
    const CPoint3D& n = PosNasoMM;
    CTransform3D t;
    // Unlike the panel solid, the contours get no incidence here; BuildSheetingContours turns them
    // together with the rest of its sections.
    t.RotateZ(-kHalfPi, false);
    if (m_vertical)
    {
        t.MirrorZAbout(0, false);
        t.MirrorYAbout(0, false);
        // The nose's section coordinate, as the rudder's own section has it (minus y).
        t.Translate(CordaQuellixMM + n.x, n.z, -n.y, false);
    }
    else
    {
        t.MirrorYAbout(0, false);
        t.Translate(CordaQuellixMM + n.x, -0.1, n.z, false);
    }
    for (const auto& c : *contours)
    {
        TransformContour(c.get(), t);
        c->Invalidate();
    }
    return TRUE;
}

double CWingFairingBase::GetFuselageHalfWidth(const CProgetto& project) const
{
    // The leading :: picks the free function; without it the name would resolve to this member.
    if (!m_vertical)
        return ::GetFuselageHalfWidth(project, PosNasoMM.x, CordaMM);
    // The rudder: the fuselage top height over the root chord, by the same rule.
    const double a = PosNasoMM.x, b = a + CordaMM;
    double sum = 0, best = 1e30, nearest = 0;
    int count = 0;
    for (int i = 0; i < project.Formers.GetSize(); ++i)
    {
        const COrdinata* f = project.Formers.GetAt(i);
        // The small margin takes in a former standing exactly at either end of the chord.
        if (f->PosMM > a - 1e-7 && f->PosMM < b + 1e-7)
        {
            sum += f->YUpperMM;
            ++count;
        }
        const double d = std::fabs(f->PosMM - (a + b) / 2);
        if (d < best)
        {
            best = d;
            nearest = f->YUpperMM;
        }
    }
    // Formers of height 60 and 64 over the chord give 62. With none there, the one nearest to mid
    // chord decides, and without any formers the result is 0.
    return count > 0 ? sum / count : nearest;
}

BOOL CWingFairingBase::CheckRootClearance(const CProgetto& project)
{
    SideRegion.Clear(FALSE, FALSE);
    SidePoints.RemoveAll();
    const double w = GetFuselageHalfWidth(project);
    CStlSolid* outer = OuterSurface.GetAt(0);
    if (!outer)
        return FALSE;
    CCadObject cut;
    // The wing fairing is cut by the plane y = w and the rudder fairing by z = w. No section means
    // that the outer surface does not reach the fuselage there.
    const BOOL sliced = m_vertical ? SliceSolidAtZ(outer, CPoint3D(PosNasoMM.x, 0, w), 0.0, &cut)
                                   : SliceSolidAtY(outer, CPoint3D(PosNasoMM.x, w, 0), 0.0, &cut);
    if (!sliced)
        return FALSE;
    SideRegion.SetRegionFrom(cut, FALSE, FALSE, FALSE);
    cut.GetPolylineVertices(&SidePoints);
    // A rectangle or DAT fairing passes here at once, as its stub is already held; an imported
    // wing passes only with its panel loaded.
    return LoadPanelSolid(project);
}

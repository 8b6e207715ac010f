// A spar in the plane of one former: where its section lies, the section and the slot
// outlines, the tagged cut-out and the slot cut out of the pieces.
#include "project/Ordinata.h"

#include "core/GeosContext.h"
#include "core/Segment.h"
#include "drawgeom/GeosConversion.h"
#include "elements/Spar.h"
#include "geokernel/GeoMemory.h"
#include "project/Ordinate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Degrees in one radian: multiply to get degrees, divide to get radians. The stored rotations are
// in degrees, while the placing functions take radians unless a parameter is called angleDeg.
constexpr double kDeg = 180.0 / std::numbers::pi;
// The link entry of a region that carries its spar's id. BuildShapedSpar stores the id negated on
// the slot region, which tells it from the section.
constexpr int kOwnerTag = 4;

VERTEX Vx(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

bool InList(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The intersections of a horizontal line at y (from x = -100 to 100, extended) with a curve.
void HorizontalHits(CCadObject* curve, double y, CVertexList* hits)
{
    CCadObject probe;
    probe.SetLineSegment(-100, y, 100, y);
    probe.Intersect(curve, hits, TRUE);
}

// Every piece minus the cutter (GEOS); a piece inside the cutter goes, one GEOS cannot work
// stays whole and makes the result false.
bool SubtractFromPieces(CGVKCurves* pieces, const CCadObject* cutter)
{
    GEOSContextHandle_t ctx = GeosContext();
    // The cast is there because the conversion is not a const call. Without a context or a usable
    // cutter the function leaves before touching the pieces.
    CGeosGeometryPtr c(ctx ? const_cast<CCadObject*>(cutter)->CreateGeosGeometry(FALSE) : nullptr);
    if (!c)
        return false;
    bool ok = true;
    // The results gather in a separate container, since one piece may be cut into several and the
    // loop must not change the list it walks.
    CGVKCurves result;
    for (CCadObject* p : *pieces)
    {
        CGeosGeometryPtr g(p->CreateGeosGeometry(FALSE));
        CGeosGeometryPtr d(g ? GEOSDifference_r(ctx, g.Get(), c.Get()) : nullptr);
        if (!d)
        {
            ok = false;
            result.AddCopy(p, nullptr, kCurrentLayer);
            continue;
        }
        if (GEOSisEmpty_r(ctx, d.Get()) != 0)
            continue;
        CGVKCurves made;
        if (!made.AddGeosGeometry(d.Get()))
        {
            ok = false;
            result.AddCopy(p, nullptr, kCurrentLayer);
            continue;
        }
        for (CCadObject* m : made)
            result.AddCopy(m, nullptr, kCurrentLayer);
    }
    // The pieces are replaced only now, after all of them have been worked.
    pieces->DeleteContents();
    pieces->Append(&result, FALSE, nullptr, FALSE);
    return ok;
}
// The slot out of every piece, the pieces coloured and the chips below the area dropped;
// false when the slot is no region or GEOS could not cut a piece.
bool CutSparSlot(CGVKCurves* pieces, const CCadObject& slot, double chip)
{
    CCadObject cutter;
    const bool ok = cutter.SetRegionFrom(slot, FALSE, FALSE, FALSE) && SubtractFromPieces(pieces, &cutter);
    // This runs even after a failed cut, so the remaining pieces are still coloured and sifted. It
    // goes backwards so that a removal does not shift pieces not yet visited.
    for (int i = pieces->GetSize() - 1; i >= 0; --i)
    {
        CCadObject* p = pieces->GetAt(i);
        p->SetRegionFillColor(40);
        if (p->GetArea() < chip)
            pieces->RemoveAt(i);
    }
    return ok;
}
} // namespace

// The spar's position between its two end formers, 0 at the first and 1 at the last. With ends at
// 0.2 and 0.6, a former at 0.3 gives (0.3 - 0.2) / 0.4 = 0.25. It is not clamped, so a former
// outside the range extrapolates. A missing end former or two ends at one position give 0, which
// means the start values apply. The spar must not be null.
double COrdinata::GetSparFraction(COrdinate* formers, const CSpar* spar) const
{
    COrdinata* first = formers ? formers->GetAt(spar->IndOrdinataFrom) : nullptr;
    COrdinata* last = formers ? formers->GetAt(spar->IndOrdinataTo) : nullptr;
    if (!first || !last)
        return 0.0;
    const double d = last->PosPerc - first->PosPerc;
    return std::fabs(d) > 1e-7 ? (PosPerc - first->PosPerc) / d : 0.0;
}

void COrdinata::GetSparSectionSize(COrdinate* formers, const CSpar* spar, double* w, double* h) const
{
    *w = spar->WidthMM;
    *h = spar->HeightMM;
    // An untapered spar keeps its start size all along. A width going from 10 to 6 is 10 + 0.25 *
    // (6 - 10) = 9 at a fraction of 0.25.
    if (spar->Tapered)
    {
        const double t = GetSparFraction(formers, spar);
        *w = spar->WidthMM + t * (spar->WidthEndMM - spar->WidthMM);
        *h = spar->HeightMM + t * (spar->HeightEndMM - spar->HeightMM);
    }
}

double COrdinata::GetSparInwardOffset(COrdinate* formers, const CSpar* spar) const
{
    const double t = GetSparFraction(formers, spar);
    return spar->OffsetStartMM + t * (spar->OffsetEndMM - spar->OffsetStartMM);
}

// Centre and angle are interpolated separately and linearly. The angle is not wrapped, so 350 to
// 10 degrees turns back through 180 and not forward through 0.
void COrdinata::GetSparFreeCentre(COrdinate* formers, const CSpar* spar, VERTEX* centre,
                                  double* angleDeg) const
{
    const double t = GetSparFraction(formers, spar);
    *centre = Vx(spar->PosXMM_From + t * (spar->PosXMM_To - spar->PosXMM_From),
                 spar->PosYMM_From + t * (spar->PosYMM_To - spar->PosYMM_From));
    *angleDeg = spar->Angolo_From + t * (spar->Angolo_To - spar->Angolo_From);
}

// The angle points from the contact point into the former, in radians. The centre lies along it by
// the offset plus half the width, so the near edge is at the offset from the line. From (0, 50)
// with an angle of 270 degrees, no offset and a width of 10, the centre is (0, 45).
// BuildSparSection relies on this: it draws the width along x and then turns it by the same angle,
// which brings the low-x edge to face the contact point.
void COrdinata::PlaceSparAt(VERTEX p, double a, double offset, double effectiveWidth)
{
    const double e = offset + effectiveWidth / 2;
    SparContactPoint = Vx(p.x, p.y);
    SparCentre = Vx(p.x + e * std::cos(a), p.y + e * std::sin(a));
    SparRotationDeg = a * kDeg;
    SparPlacementValid = 1;
}

BOOL COrdinata::PlaceSparTopCentre(double effectiveWidth, double offset)
{
    (void)offset;
    if (!UpperInner.curve)
        return FALSE;
    CRectD e;
    UpperInner.GetExtents(&e);
    PlaceSparAt(Vx(0, e.top), 1.5 * std::numbers::pi, 0, effectiveWidth);
    return TRUE;
}

// The counterpart at the lowest point, with the inward direction straight up.
BOOL COrdinata::PlaceSparBottomCentre(double effectiveWidth, double offset)
{
    (void)offset;
    if (!LowerInner.curve)
        return FALSE;
    CRectD e;
    LowerInner.GetExtents(&e);
    PlaceSparAt(Vx(0, e.bottom), 0.5 * std::numbers::pi, 0, effectiveWidth);
    return TRUE;
}

BOOL COrdinata::PlaceSparAlongLine(CCadObject* reference, const CSpar* spar, double h, double effectiveWidth,
                                   double offset, BOOL turnedNormal)
{
    if (!reference || !reference->curve)
        return FALSE;
    // A quarter turn from the tangent gives the normal. Which side is inside depends on the
    // direction the line runs in, so the caller chooses the sign.
    const double turn = (turnedNormal ? -0.5 : 0.5) * std::numbers::pi;
    // A point has no tangent, so the rotation already stored in the former is used for the inward
    // direction.
    if (reference->type == CAD_OBJ_POINT)
    {
        VERTEX p = reference->GetInsertionPoint();
        PlaceSparAt(p, SparRotationDeg / kDeg, offset, effectiveWidth);
        return TRUE;
    }
    const double L = reference->GetLength();
    // On an open line the range is shortened by half the height at both ends, so that the section
    // does not run past them: with L = 100 and h = 10, the fractions 0 and 1 give 5 and 95. A
    // closed region has no ends and uses its full length.
    const double s = reference->type == CAD_OBJ_REGION ? L * spar->PosPerc : (L - h) * spar->PosPerc + h / 2;
    double x = 0, y = 0, tangent = 0;
    if (!std::isfinite(L) || !reference->GetPointAtDistance(s, &x, &y, &tangent))
        return FALSE;
    PlaceSparAt(Vx(x, y), tangent + turn, offset, effectiveWidth);
    return TRUE;
}

// The ray starts at SparContactPoint, which must hold the spar's free point before the call;
// placing then overwrites it with the point found on the reference.
BOOL COrdinata::PlaceSparRadial(CCadObject* reference, double angleDeg, double effectiveWidth, double offset,
                                BOOL turnedNormal)
{
    if (!reference || !reference->curve)
        return FALSE;
    CRectD ext;
    Shape.GetExtents(&ext);
    // Width plus height is never shorter than the diagonal of the shape, so a ray from inside its
    // extents reaches their far side.
    const double len = ext.Width() + ext.Height();
    // From the free point of the spar step.
    const VERTEX from = SparContactPoint;
    const double a = angleDeg / kDeg;
    CCadObject probe;
    probe.SetLineSegment(from.x, from.y, from.x + len * std::cos(a), from.y + len * std::sin(a));
    CVertexList hits;
    probe.Intersect(reference, &hits, FALSE);
    int best = -1;
    double far = -1;
    // The hit farthest from the start wins, measured as |dx| + |dy|. That sum grows steadily along
    // a straight ray, so it ranks the hits as the true distance would.
    for (int i = 0; i < hits.GetSize(); ++i)
    {
        const double d = std::fabs(hits[i]->x - from.x) + std::fabs(hits[i]->y - from.y);
        if (d > far)
        {
            far = d;
            best = i;
        }
    }
    if (best < 0)
        return FALSE;
    // The ray only finds the point. The direction of the spar comes from the tangent of the
    // reference there, so the section lies against the line and not along the ray.
    double nx = 0, ny = 0, tangent = 0;
    if (!reference->GetNearestPoint(hits[best]->x, hits[best]->y, &nx, &ny, &tangent))
        return FALSE;
    const double turn = (turnedNormal ? -0.5 : 0.5) * std::numbers::pi;
    PlaceSparAt(Vx(hits[best]->x, hits[best]->y), tangent + turn, offset, effectiveWidth);
    return TRUE;
}

// The caller gives the angle, so no tangent is needed here, and the first intersection is taken. A
// height at which the line is not met fails.
BOOL COrdinata::PlaceSparSideAtHeight(CCadObject* side, double y, double angleDeg, double effectiveWidth,
                                      double offset)
{
    if (!side || !side->curve)
        return FALSE;
    CVertexList hits;
    HorizontalHits(side, y, &hits);
    if (hits.GetSize() == 0)
        return FALSE;
    PlaceSparAt(Vx(hits[0]->x, hits[0]->y), angleDeg / kDeg, offset, effectiveWidth);
    return TRUE;
}

BOOL COrdinata::PlaceSparCurveAtHeight(CCadObject* curve, double y, BOOL negateX, double effectiveWidth,
                                       double offset)
{
    if (!curve || !curve->curve)
        return FALSE;
    CVertexList hits;
    HorizontalHits(curve, y, &hits);
    if (hits.GetSize() == 0)
        return FALSE;
    // The last point along the line: the rightmost, or the leftmost for the side at -x.
    int best = 0;
    for (int i = 1; i < hits.GetSize(); ++i)
        if (negateX ? hits[i]->x < hits[best]->x : hits[i]->x > hits[best]->x)
            best = i;
    const VERTEX p = *hits[best];
    double nx = 0, ny = 0, tangent = 0;
    // When no nearest point is found, the tangent comes from whichever end of the curve is closer
    // to the hit.
    if (!curve->GetNearestPoint(p.x, p.y, &nx, &ny, &tangent))
    {
        GeoPoint s, e;
        if (!curve->GetEndPoint(0, &s) || !curve->GetEndPoint(1, &e))
            return FALSE;
        const bool nearStart = std::hypot(p.x - s.x, p.y - s.y) <= std::hypot(p.x - e.x, p.y - e.y);
        if (!curve->GetEndAngle(nearStart ? 0 : 1, &tangent))
            return FALSE;
    }
    PlaceSparAt(p, tangent + 0.5 * std::numbers::pi, offset, effectiveWidth);
    return TRUE;
}

// The fraction is measured along the closed outline, from its top or bottom on the axis and in the
// direction the outline runs. The work is done on a polyline copy, so the piece itself stays as it
// is.
BOOL COrdinata::PlaceSparAroundContour(CCadObject* piece, BOOL fromTop, double fraction,
                                       double effectiveWidth, double offset)
{
    if (!piece || piece->type != CAD_OBJ_REGION || !piece->curve)
        return FALSE;
    CCadObject contour;
    contour.SetCurve(GeoCurveCopy(piece->curve.get()), FALSE, CAD_OBJ_POLYLINE);
    CRectD e;
    contour.GetExtents(&e);
    const double L = contour.GetLength();
    // Written in this form so that a length that is not a number fails as well.
    if (!(L > CadTolerance()))
        return FALSE;
    // The contour's start moved to its top (bottom) on the axis side: the distance of that
    // point along the contour.
    double tx = 0, ty = 0, angle = 0, t = 0;
    int segment = 0;
    // The probe point lies 1 beyond the extents on x = 0, so the nearest point of the contour is
    // the one facing it at the top or bottom.
    if (!contour.GetNearestPointParam(0, fromTop ? e.top + 1 : e.bottom - 1, &tx, &ty, &angle, &segment, &t))
        return FALSE;
    CSegmentPath path;
    if (!contour.GetSegments(&path, TRUE) || segment < 0 || segment >= path.GetSize())
        return FALSE;
    // The distance of the start point is the length of the segments before its own plus the part
    // covered within that segment.
    double s0 = 0;
    for (int i = 0; i < segment; ++i)
        s0 += path.GetSegment(i)->Length();
    const CSegment* g = path.GetSegment(segment);
    if (g->isArc)
    {
        // On an arc the covered angle is counted in the direction of the sweep and brought into 0
        // to 2 pi. For a clockwise arc starting at 0 with the point at -90 degrees, the difference
        // -pi/2 changes sign to pi/2, and a radius of 10 adds about 15.7.
        double a = std::atan2(ty - g->centerY, tx - g->centerX) - g->startAngle;
        const double turn = 2 * std::numbers::pi;
        a = std::fmod(g->sweep < 0 ? -a : a, turn);
        if (a < 0)
            a += turn;
        s0 += g->radius * a;
    }
    else
        s0 += std::hypot(tx - g->startX, ty - g->startY);
    // The distance wraps past the end of the contour: with L = 400, a start at 350 and a fraction
    // of 0.25, 450 becomes 50.
    const double s = std::fmod(s0 + L * fraction, L);
    double x = 0, y = 0;
    if (!contour.GetPointAtDistance(s, &x, &y, &angle))
        return FALSE;
    // The outer contour runs counter-clockwise: its left is inside.
    const double turn = (CCadObject::IsClockwise(contour.curve.get()) ? -0.5 : 0.5) * std::numbers::pi;
    PlaceSparAt(Vx(x, y), angle + turn, offset, effectiveWidth);
    return TRUE;
}

// Callers must look at SparPlacementValid as well as the result: TRUE with the flag at 0 means
// that this former is meant to have no spar. On entry SparContactPoint must hold the spar's free
// point, which the free, radial and at-height kinds read. A successful placement of any kind but 0
// replaces it with the contact on the line, so the point has to be set again before another call.
BOOL COrdinata::PlaceSpar(COrdinate* formers, CSpar* spar)
{
    SparPlacementValid = 0;
    if (!spar)
        return FALSE;
    const int kind = spar->TipoPosizionamento;
    // Free spars do not look at the exception list.
    if (kind != 0)
    {
        if (InList(spar->ArrayIdOrdinateEccezione, Id))
            return TRUE;
        if (Densified && formers)
        {
            // A densified former follows the exceptions of a real one: the next real former after
            // it, or the nearest before it when none follows. If it is not in the list at all, me
            // is -1 and neither loop runs.
            const int me = formers->FindIndexById(Id);
            COrdinata* real = nullptr;
            for (int i = me + 1; me >= 0 && i < formers->GetSize() && !real; ++i)
                if (!formers->GetAt(i)->Densified)
                    real = formers->GetAt(i);
            for (int i = me - 1; me >= 0 && i >= 0 && !real; --i)
                if (!formers->GetAt(i)->Densified)
                    real = formers->GetAt(i);
            if (real && InList(spar->ArrayIdOrdinateEccezione, real->Id))
                return TRUE;
        }
    }
    double w = 0, h = 0;
    GetSparSectionSize(formers, spar, &w, &h);
    const double offset = GetSparInwardOffset(formers, spar);
    VERTEX freeCentre;
    double freeAngle = 0;
    GetSparFreeCentre(formers, spar, &freeCentre, &freeAngle);
    const bool nearZero = std::fabs(offset) < 0.1;
    // For all shapes but the rectangle the width used for placing is 0.01 smaller, which moves the
    // centre 0.005 closer to the line. The section itself is still drawn at full width.
    const double we = spar->Forma == 0 ? w : w - 0.01;
    const bool middle = std::fabs(spar->PosPerc - 0.5) <= 1e-7;
    const bool atEnd = std::fabs(spar->PosPerc) <= 1e-7 || std::fabs(spar->PosPerc - 1) <= 1e-7;
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(offset))
        return FALSE;
    if (kind == 0)
    {
        // The centre is the contact point as it stands, and only the angle is taken from the
        // interpolation. Clearing SparAligned makes the slot equal to the section, without an
        // opening to the edge.
        SparCentre = SparContactPoint;
        SparRotationDeg = freeAngle;
        SparAligned = 0;
        SparPlacementValid = 1;
        return TRUE;
    }
    // Aligned and contour spars need one piece to lie against.
    if (CurvesSheeted.GetSize() != 1)
        return FALSE;
    BOOL placed = FALSE;
    const BOOL radial = spar->INTERPOLA_RADIAL != 0;
    switch (kind)
    {
    // A spar in the middle with almost no offset goes exactly on the axis, without relying on the
    // line's length or tangent. This comes before the radial choice, so such a spar is never
    // placed by a ray.
    case 1:
        if (nearZero && middle)
            placed = PlaceSparTopCentre(we, offset);
        else
            placed = radial ? PlaceSparRadial(&UpperInner, 270, we, offset, FALSE)
                            : PlaceSparAlongLine(&UpperInner, spar, h, we, offset, FALSE);
        break;
    case 2:
        if (nearZero && middle)
            placed = PlaceSparBottomCentre(we, offset);
        else
            placed = radial ? PlaceSparRadial(&LowerInner, 90, we, offset, FALSE)
                            : PlaceSparAlongLine(&LowerInner, spar, h, we, offset, FALSE);
        break;
    case 3:
        placed = radial ? PlaceSparRadial(&RightInternalInner, 90 - SlantAngle, we, offset, FALSE)
                        : PlaceSparAlongLine(&RightInternalInner, spar, h, we, offset, FALSE);
        // The rotation is then set from the former's slant and no longer from the tangent. The
        // centre stays where the normal of the line put it.
        if (placed)
            SparRotationDeg = 180 - SlantAngle;
        break;
    case 4:
        placed = radial ? PlaceSparRadial(&LeftInternalInner, SlantAngle + 90, we, offset, TRUE)
                        : PlaceSparAlongLine(&LeftInternalInner, spar, h, we, offset, TRUE);
        if (placed)
            SparRotationDeg = SlantAngle;
        break;
    case 5:
    case 6:
    {
        // Kind 5 counts the contour from its top, so 0 and 1 mean the top and 0.5 the bottom; kind
        // 6 counts from the bottom and swaps them. Those positions go straight to the axis when
        // there is almost no offset.
        const bool top = kind == 5 ? atEnd : middle;
        const bool bottom = kind == 5 ? middle : atEnd;
        if (nearZero && top)
            placed = PlaceSparTopCentre(we, offset);
        else if (nearZero && bottom)
            placed = PlaceSparBottomCentre(we, offset);
        else if (radial)
        {
            // The ray is intersected with the piece's outline taken as a polyline copy, here at an
            // angle of 0 degrees.
            CCadObject contour;
            contour.SetCurve(GeoCurveCopy(CurvesSheeted.GetAt(0)->curve.get()), FALSE, CAD_OBJ_POLYLINE);
            placed = PlaceSparRadial(&contour, 0, we, offset, FALSE);
        }
        else
            placed = PlaceSparAroundContour(CurvesSheeted.GetAt(0), kind == 5, spar->PosPerc, we, offset);
        break;
    }
    case 7:
    case 8:
    {
        // The height is read before placing, which overwrites the contact point.
        const double y = SparContactPoint.y;
        CCadObject* side = kind == 7 ? &RightInternalInner : &LeftInternalInner;
        const double sideAngle = kind == 8 ? SlantAngle : 180 - SlantAngle;
        const BOOL left = kind == 8;
        if (TipoOrdinata == 0)
        {
            // A height beyond the former is no failure: the spar just does not touch it, and the
            // placement stays invalid.
            if (y > YUpperMM + 1e-7 || y < YLowerMM - 1e-7)
                return TRUE;
            // Between the corner radii the straight side is used, above them the upper line and
            // below them the lower one. With YLowerMM = -50, RadiusMM[3] = 10, YUpperMM = 40 and
            // RadiusMM[1] = 8, the side serves from -40 to 32.
            if (y >= YLowerMM + RadiusMM[3] - 1e-7 && y <= YUpperMM - RadiusMM[1] + 1e-7)
                placed = PlaceSparSideAtHeight(side, y, sideAngle, we, offset);
            else if (y > YUpperMM - RadiusMM[1])
                placed = PlaceSparCurveAtHeight(&UpperInner, y, left, we, offset);
            else
                placed = PlaceSparCurveAtHeight(&LowerInner, y, left, we, offset);
        }
        else if (TipoOrdinata == 1)
        {
            // Here the joint height divides the upper line from the lower one, and the joint
            // itself belongs to the upper. A height outside both ranges is tried on the side line.
            if (y >= YJointMM && y <= YUpperMM)
                placed = PlaceSparCurveAtHeight(&UpperInner, y, left, we, offset);
            else if (y >= YLowerMM && y < YJointMM)
                placed = PlaceSparCurveAtHeight(&LowerInner, y, left, we, offset);
            else
                placed = PlaceSparSideAtHeight(side, y, sideAngle, we, offset);
        }
        else
            return TRUE;
        if (placed && kind == 8)
            SparRotationDeg = SlantAngle;
        break;
    }
    default:
        return FALSE;
    }
    if (!placed)
    {
        SparPlacementValid = 0;
        return FALSE;
    }
    SparAligned = 1;
    return TRUE;
}

// PlaceSpar must have run for the same spar on this former, since centre, rotation, contact point
// and alignment are read from its results. The section is added to the spar's own list, and the
// outline for cutting stays in SparSlot.
BOOL COrdinata::BuildSparSection(COrdinate* formers, CSpar* spar)
{
    if (!SparPlacementValid || !spar)
        return FALSE;
    CCadObject* section = spar->Sections.AddNew();
    SparSlot.Clear(FALSE, FALSE);
    double w = 0, h = 0;
    GetSparSectionSize(formers, spar, &w, &h);
    const double offset = GetSparInwardOffset(formers, spar);
    // The slot may open towards the edge only when the spar lies within 0.5 of the line. The
    // negated comparison also closes it for an offset that is not a number.
    if (!(std::fabs(offset) < 0.5) || SparNoOpening)
        SparAligned = 0;
    // The outlines are drawn upright about the centre and turned afterwards, so x0 is the edge
    // that will face the contact line.
    const double x0 = SparCentre.x - w / 2, y0 = SparCentre.y - h / 2;
    const double x1 = x0 + w, y1 = y0 + h;
    auto polygon = [](CCadObject* o, std::initializer_list<GeoPoint> pts)
    {
        bool first = true;
        for (const GeoPoint& p : pts)
        {
            if (first)
                o->BeginPolyline(p.x, p.y);
            else
                o->AppendPoint(p.x, p.y);
            first = false;
        }
        o->AppendPoint(pts.begin()->x, pts.begin()->y);
    };
    const int shape = spar->Forma;
    switch (shape)
    {
    case 1:
        polygon(section, {{x0, y0}, {x1, y0}, {x0, y1}});
        break;
    case 2:
        polygon(section, {{x0, y0}, {x1, y0}, {x1, y1}});
        break;
    case 3:
        polygon(section, {{x0, y0}, {x1, y1}, {x0, y1}});
        break;
    case 4:
        polygon(section, {{x1, y0}, {x1, y1}, {x0, y1}});
        break;
    case 5:
        section->SetEllipse({SparCentre.x, SparCentre.y}, w / 2, h / 2, 0);
        break;
    default:
        polygon(section, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        break;
    }
    // These three shapes have their whole x0 edge against the line, so their slot is carried 2
    // further out and cuts through the material left there: with x0 = -5 it starts at -7. Shapes 2
    // and 4 touch x0 with a corner only, and the ellipse at one point, so they use the section as
    // it is.
    if (SparAligned && (shape == 0 || shape == 1 || shape == 3))
    {
        if (shape == 0)
            polygon(&SparSlot, {{x0 - 2, y0}, {x1, y0}, {x1, y1}, {x0 - 2, y1}});
        else if (shape == 1)
            polygon(&SparSlot, {{x0 - 2, y0}, {x1, y0}, {x0, y1}, {x0 - 2, y1}});
        else
            polygon(&SparSlot, {{x0 - 2, y0}, {x0, y0}, {x1, y1}, {x0 - 2, y1}});
    }
    else
        SparSlot.Copy(*section);
    if (std::fabs(SparRotationDeg) > 1e-7)
    {
        section->Rotate(SparCentre, SparRotationDeg / kDeg);
        SparSlot.Rotate(SparCentre, SparRotationDeg / kDeg);
    }
    // Where the surface slopes along the former's axis, a spar crosses the plane at an angle and
    // its cut is longer by 1 / cos: a slope of 60 degrees doubles it. Scaling from the contact
    // point keeps an aligned spar on its line, while a free one grows about its centre. This has
    // to follow the turn, because the factors belong to the former's axes and not to the
    // section's.
    if (std::fabs(SparSideSlope) > 1e-7 || std::fabs(SparTopSlope) > 1e-7)
    {
        const double ct = std::cos(SparTopSlope), cs = std::cos(SparSideSlope);
        const double sx = ct > 1e-7 ? 1 / ct : 1, sy = cs > 1e-7 ? 1 / cs : 1;
        const VERTEX base = spar->TipoPosizionamento == 0 ? SparCentre : SparContactPoint;
        section->ScaleXY(base, sx, sy, nullptr, nullptr, 0);
        SparSlot.ScaleXY(base, sx, sy, nullptr, nullptr, 0);
    }
    // One id and one station are added for every section made above, so the three lists match by
    // index. Densified formers are recorded too, which is why the exit for them comes after this.
    spar->SectionFormerIds.push_back(Id);
    spar->SectionStations.push_back(PosMM);
    if (Densified)
        return TRUE;
    BOOL ok = TRUE;
    CCadObject region;
    if (region.SetRegionFrom(*section, FALSE, FALSE, FALSE))
    {
        region.links[kOwnerTag] = spar->GetId();
        region.SetRegionFillColor(150);
        region.SetRegionTransparency(spar->Phantom ? 100 : 0);
        CurvesSpars.AddCopy(&region, nullptr, kCurrentLayer);
    }
    else
        ok = FALSE;
    // Pieces smaller than a thousandth of half width times height are dropped as chips: 50 by 100
    // gives a limit of 5. The slot is cut even when the section could not be made a region.
    if (ApplicaSparSlots && !CutSparSlot(&CurvesSparSlots, SparSlot, HalfWidthMM * HeightMM * 0.001))
        ok = FALSE;
    return ok;
}

namespace
{
// The corners may come in either order; swapped x values, as for a mirrored side spar, only
// reverse the direction of the outline.
void Band(CCadObject* o, double x1, double y1, double x2, double y2)
{
    o->BeginPolyline(x1, y1);
    o->AppendPoint(x2, y1);
    o->AppendPoint(x2, y2);
    o->AppendPoint(x1, y2);
    o->AppendPoint(x1, y1);
}
} // namespace

// The outlines arrive finished, so neither PlaceSpar nor SparPlacementValid plays a part, and
// nothing is added to the spar's section lists. Section and slot are stored together or not at
// all. The spar is used unchecked here, so the callers test it for null.
BOOL COrdinata::BuildShapedSpar(CSpar* spar, const CCadObject& section, const CCadObject& slot)
{
    SparSlot.Copy(slot);
    if (Densified)
        return TRUE;
    BOOL ok = TRUE;
    CCadObject region, kept;
    if (region.SetRegionFrom(section, FALSE, FALSE, FALSE) && kept.SetRegionFrom(slot, FALSE, FALSE, FALSE))
    {
        region.links[kOwnerTag] = spar->GetId();
        region.SetRegionFillColor(150);
        CurvesSpars.AddCopy(&region, nullptr, kCurrentLayer);
        kept.links[kOwnerTag] = -spar->GetId();
        kept.SetRegionFillColor(252);
        CurvesSpars.AddCopy(&kept, nullptr, kCurrentLayer);
    }
    else
        ok = FALSE;
    if (ApplicaSparSlots && !CutSparSlot(&CurvesSparSlots, slot, HalfWidthMM * HeightMM * 0.001))
        ok = FALSE;
    return ok;
}

// The band stands on the axis, and the from and to values are heights: a thickness of 3 covers x
// from -1.5 to 1.5.
BOOL COrdinata::BuildShapedSparUpperLower(CSpar* spar, double slotFrom, double slotTo, double sectionFrom,
                                          double sectionTo)
{
    if (!spar)
        return FALSE;
    const double h = spar->ShapedThicknessMM / 2;
    CCadObject section, slot;
    Band(&slot, -h, slotFrom, h, slotTo);
    Band(&section, -h, sectionFrom, h, sectionTo);
    return BuildShapedSpar(spar, section, slot);
}

BOOL COrdinata::BuildShapedSparSide(CSpar* spar, double height, double slotFrom, double slotTo,
                                    double sectionFrom, double sectionTo)
{
    if (!spar)
        return FALSE;
    const double h = spar->ShapedThicknessMM / 2;
    // The distances are given for the side at +x, and kind 12 mirrors them to -x.
    const double s = spar->TipoPosizionamento == 12 ? -1 : 1;
    CCadObject section, slot;
    Band(&slot, s * slotFrom, height - h, s * slotTo, height + h);
    Band(&section, s * sectionFrom, height - h, s * sectionTo, height + h);
    return BuildShapedSpar(spar, section, slot);
}

// Finds where the spar's inward line, carried on from its centre, crosses an axis of the former.
// It places the spar as a side effect, so the former's contact point, centre and rotation are
// changed afterwards.
BOOL COrdinata::GetSparRadialOrigin(CSpar* spar, COrdinate* formers, VERTEX* out, double* angle)
{
    if (!spar || !out)
        return FALSE;
    const int radial = spar->INTERPOLA_RADIAL;
    // The radial mode is switched off for this one placement, because it would need the very
    // origin sought here. It is put back before the result is tested, so a failed placement leaves
    // the spar's setting as it was.
    spar->INTERPOLA_RADIAL = 0;
    const BOOL placed = PlaceSpar(formers, spar) && SparPlacementValid;
    spar->INTERPOLA_RADIAL = radial;
    if (!placed)
        return FALSE;
    const double turn = 2 * std::numbers::pi;
    // The direction is turned by half a circle and brought into 0 to 2 pi.
    double a = std::fmod(SparRotationDeg / kDeg + std::numbers::pi, turn);
    if (a < 0)
        a += turn;
    const double dx = std::cos(a), dy = std::sin(a);
    double t = 0;
    // A line within 60 degrees of the horizontal is followed to x = 0, a steeper one to y = 0, so
    // the divisor never comes near zero. From a centre at (40, 10) with a rotation of 0, a is pi,
    // dx is -1 and t is 40, which gives (0, 10). A negative t is valid and just goes the other
    // way. The last branch is met only when the angle is not a finite number.
    if (std::fabs(dx) >= 0.5)
        t = -SparCentre.x / dx;
    else if (std::fabs(dy) > 1e-12)
        t = -SparCentre.y / dy;
    else
        return FALSE;
    *out = Vx(SparCentre.x + t * dx, SparCentre.y + t * dy);
    // The angle is optional and in radians, unlike the stored rotation.
    if (angle)
        *angle = a;
    return TRUE;
}

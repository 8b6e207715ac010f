/*
 * Builds the triangles and point strips of the 3D preview between the curves of two neighbouring
 * formers, each placed at its own station along the fuselage. Both curves are divided into the
 * same number of points, and points of equal index are joined, so a pair whose counts differ is
 * not lofted. LoftOuterSheeting3D picks the curves of a sheeting and passes them to LoftCurves3D,
 * while LoftSides3D and CloseLoftEnds3D fill polyline objects for the sides and the ends. The flip
 * arguments reverse the order of the points and with it the side a face shows. Input that cannot
 * be measured or is not finite mostly leads to missing geometry, not to an error report.
 */
#include "project/Loft3D.h"

#include "core/Finite.h"
#include "core/Globals.h"
#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Group3D.h"
#include "project/Ordinata.h"
#include "project/PreviewCustomization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
// Points of a division; the preview asks for a few hundred, so anything beyond this is a
// corrupt count, not a finer preview.
constexpr long long kMaxPoints = 1000000;

// samples x the preview resolution, or 0 when that is no usable count.
int PointCount(int samples)
{
    // Multiplied as long long, since the product of two ints could overflow before the limit is
    // tested. With a resolution of 4, 50 samples give 200 points.
    const long long n = static_cast<long long>(samples) * g_nRisoluzionePreview3D;
    return n > 0 && n <= kMaxPoints ? static_cast<int>(n) : 0;
}

// The curves are the former's own; dividing and measuring only read them, but the drawing
// model's accessors are not const.
CCadObject* Mutable(const CCadObject* e)
{
    return const_cast<CCadObject*>(e);
}

// Returns the count only if it matches the size of the list, so callers may index the points up to
// it. A 0 covers a null curve, an unusable count and a failed division alike.
int DivideCurve(const CCadObject* e, int n, CVertexList* out)
{
    out->RemoveAll();
    if (!e || n <= 0)
        return 0;
    const int got = Mutable(e)->Divide(out, n);
    return got == out->GetSize() ? got : 0;
}

double Length(const CCadObject* e)
{
    return e ? Mutable(e)->GetLength() : 0.0;
}

bool EndPoint(const CCadObject* e, int which, VERTEX* out)
{
    if (!e || e->type == CAD_OBJ_EMPTY)
        return false;
    GeoPoint p{};
    if (!Mutable(e)->GetEndPoint(which, &p))
        return false;
    out->x = p.x;
    out->y = p.y;
    return true;
}

// A distance that cannot be had counts as infinite.
double DistanceFrom(const VERTEX& p, const VERTEX& centre)
{
    const double d = std::hypot(p.x - centre.x, p.y - centre.y);
    return std::isfinite(d) ? d : std::numeric_limits<double>::infinity();
}

// The station becomes the 3D x, and the curve's own x and y become y and z. AddPoint uses the same
// mapping, so triangles and strips fit together.
void SetCorner(CPoint3D* p, double s, const VERTEX& v)
{
    p->x = s;
    p->y = v.x;
    p->z = v.y;
}

// Flipping swaps the second and third corners. The triangle stays in place but winds the other
// way.
void AddTriangle(CPart3D* part, double s0, const VERTEX& v0, double s1, const VERTEX& v1, double s2,
                 const VERTEX& v2, BOOL flip)
{
    CFacet3D* f = part->facets.AddNew();
    SetCorner(&f->p[0], s0, v0);
    SetCorner(&f->p[1], flip ? s2 : s1, flip ? v2 : v1);
    SetCorner(&f->p[2], flip ? s1 : s2, flip ? v1 : v2);
}

void AddPoint(CPolyline3D* obj, double s, const VERTEX& v)
{
    obj->vertices.Add(s, v.x, v.y);
}
} // namespace

// Each pair of neighbouring points on a and b spans a four-cornered field that is split into two
// triangles. FALSE means that no steep field was left out, and it is also the answer when nothing
// could be lofted, so it does not tell success from failure.
BOOL LoftCurves3D(CPart3D* part, const CCadObject* a, const CCadObject* b, double sa, double sb, int samples,
                  BOOL flip, BOOL skipSteep, const VERTEX& centre)
{
    // A station that is not a number gives triangles no view can place.
    if (!part || !a || !b || !std::isfinite(sa) || !std::isfinite(sb))
        return FALSE;
    const int n = PointCount(samples);
    CVertexList pa, pb;
    const int na = DivideCurve(a, n, &pa);
    const int nb = DivideCurve(b, n, &pb);
    if (na == 0 || na != nb)
        return FALSE;
    const bool dropSteep = skipSteep && g_bEliminaQuasiVerticali;
    const double ds = std::fabs(sb - sa);
    BOOL skipped = FALSE;
    for (int h = 0; h + 1 < na; ++h)
    {
        const VERTEX& A = *pa[h];
        const VERTEX& A1 = *pa[h + 1];
        const VERTEX& B = *pb[h];
        const VERTEX& B1 = *pb[h + 1];
        if (dropSteep)
        {
            const double dA = DistanceFrom(A, centre);
            const double dB = DistanceFrom(B, centre);
            // Two infinite distances subtract to NaN, which would compare false below and let the
            // field through. Made infinite, it is dropped as steep.
            double rise = std::fabs(dB - dA);
            if (std::isnan(rise))
                rise = std::numeric_limits<double>::infinity();
            // Compares the change of distance from the centre with the station gap. A rise of 10
            // with a tangent of 5 gives 2, so the field is dropped at a gap of 1.5 and kept at 3.
            // Only the points at h decide, not those at h + 1.
            if (rise / g_dTangAngoloEliminaVerticali > ds)
            {
                skipped = TRUE;
                continue;
            }
        }
        if (!Finite(A) || !Finite(A1) || !Finite(B) || !Finite(B1))
            continue;
        // Both triangles share the diagonal from A1 to B and wind the same way, so the field faces
        // one side as a whole.
        AddTriangle(part, sa, A, sa, A1, sb, B, flip);
        AddTriangle(part, sa, A1, sb, B1, sb, B, flip);
    }
    return skipped;
}

// Three shapes are possible. If one line has no length, its start point is joined to the other
// line, by a single triangle or, with divide, by a fan over the divided points. If both have a
// length, their points alternate in a strip. With no length on either side no object is added.
void LoftSides3D(CGroup3D* group, const CCadObject* a, const CCadObject* b, double sa, double sb, int samples,
                 COLORREF colour, int innerMark, BOOL flip, BOOL divide)
{
    if (!group || !a || !b)
        return;
    const double La = Length(a);
    const double Lb = Length(b);
    if (La < 1e-7 && Lb < 1e-7)
        return;
    // From here on the group holds the new object, and a later return leaves it there without
    // points.
    CPolyline3D* obj = group->polylines.AddNew();
    obj->color = colour;
    obj->innerMark = innerMark;
    obj->doubleSided = 0;
    if (!std::isfinite(sa) || !std::isfinite(sb))
        return;
    const int n = PointCount(samples);
    // True when flip and divide are both set or both clear. Dividing thus reverses the order for
    // the same flip, and every branch below takes its point order from this one value.
    const bool o = (flip != FALSE) == (divide != FALSE);
    if (La < 1e-7)
    {
        VERTEX P, B0, B1;
        if (!EndPoint(a, 0, &P))
            return;
        if (!divide)
        {
            if (!EndPoint(b, 0, &B0) || !EndPoint(b, 1, &B1))
                return;
            obj->mode = 0;
            obj->flip = 1;
            AddPoint(obj, sa, P);
            AddPoint(obj, sb, o ? B1 : B0);
            AddPoint(obj, sb, o ? B0 : B1);
            return;
        }
        CVertexList pb;
        const int nb = DivideCurve(b, n, &pb);
        if (nb == 0)
            return;
        obj->mode = 2;
        AddPoint(obj, sa, P);
        for (int t = 0; t < nb; ++t)
            AddPoint(obj, sb, *pb[o ? nb - 1 - t : t]);
        return;
    }
    if (Lb < 1e-7)
    {
        VERTEX Q, A0, A1;
        if (!EndPoint(b, 0, &Q))
            return;
        if (!divide)
        {
            if (!EndPoint(a, 0, &A0) || !EndPoint(a, 1, &A1))
                return;
            obj->mode = 0;
            obj->flip = 1;
            // The mirror of the case above: the line now lies at sa and the single point at sb, so
            // the line has to be run the opposite way to keep the same winding.
            AddPoint(obj, sa, A0);
            if (o)
            {
                AddPoint(obj, sa, A1);
                AddPoint(obj, sb, Q);
            }
            else
            {
                AddPoint(obj, sb, Q);
                AddPoint(obj, sa, A1);
            }
            return;
        }
        CVertexList pa;
        const int na = DivideCurve(a, n, &pa);
        if (na == 0)
            return;
        obj->mode = 2;
        AddPoint(obj, sb, Q);
        for (int t = 0; t < na; ++t)
            AddPoint(obj, sa, *pa[o ? t : na - 1 - t]);
        return;
    }
    CVertexList pa, pb;
    const int na = DivideCurve(a, n, &pa);
    const int nb = DivideCurve(b, n, &pb);
    if (na == 0 || na != nb)
        return;
    obj->mode = 3;
    // The line that comes first in each pair decides which way the strip faces, so flipping
    // exchanges the two instead of running backwards.
    for (int t = 0; t < na; ++t)
    {
        if (o)
        {
            AddPoint(obj, sb, *pb[t]);
            AddPoint(obj, sa, *pa[t]);
        }
        else
        {
            AddPoint(obj, sa, *pa[t]);
            AddPoint(obj, sb, *pb[t]);
        }
    }
}

void CloseLoftEnds3D(CPolyline3D* obj, const CCadObject* outerA, const CCadObject* innerA,
                     const CCadObject* outerB, const CCadObject* innerB, double sa, double sb, BOOL flip)
{
    if (!obj || !std::isfinite(sa) || !std::isfinite(sb))
        return;
    // Index 0 the start points of the four lines, 1 their end points.
    VERTEX OA[2], IA[2], OB[2], IB[2];
    // All eight end points are fetched before anything is added, so a missing one leaves the
    // object unchanged instead of half closed.
    for (int w = 0; w < 2; ++w)
        if (!EndPoint(outerA, w, &OA[w]) || !EndPoint(innerA, w, &IA[w]) || !EndPoint(outerB, w, &OB[w]) ||
            !EndPoint(innerB, w, &IB[w]))
            return;
    for (int w = 0; w < 2; ++w)
    {
        // The end points wind the other way round, so both closings face outwards.
        const bool reversed = (w == 1) != (flip != FALSE);
        // Unreversed, the six points are OA, IA, IB and OA, IB, OB: two triangles over the
        // diagonal from OA to IB. Reversed, the last two points of each triangle change places.
        AddPoint(obj, sa, OA[w]);
        AddPoint(obj, reversed ? sb : sa, reversed ? IB[w] : IA[w]);
        AddPoint(obj, reversed ? sa : sb, reversed ? IA[w] : IB[w]);
        AddPoint(obj, sa, OA[w]);
        AddPoint(obj, sb, reversed ? OB[w] : IB[w]);
        AddPoint(obj, sb, reversed ? IB[w] : OB[w]);
    }
}

BOOL LoftOuterSheeting3D(CPart3D* part, COrdinata& a, COrdinata& b, double sa, double sb, BOOL lower)
{
    if (!part)
        return FALSE;
    const int k = lower ? 3 : 0;
    // The centre for the steepness test comes from former a alone and serves both curves, so the
    // distances of a and b are comparable.
    CRectD extents;
    a.Shape.GetExtents(&extents);
    const VERTEX centre = extents.CenterPoint();
    const CControlPoints& pa = lower ? a.Lower : a.Upper;
    const CControlPoints& pb = lower ? b.Lower : b.Upper;
    // Custom curves are used only if both formers are of type 0 with round type 2 on this side and
    // have equally many control points. Otherwise curves of the same index would not belong
    // together.
    const bool customA = a.TipoOrdinata == 0 && (lower ? a.TipoRound1 : a.TipoRound0) == 2;
    const bool customB = b.TipoOrdinata == 0 && (lower ? b.TipoRound1 : b.TipoRound0) == 2;
    if (customA && customB && pa.GetSize() == pb.GetSize())
    {
        CGVKCurves ca, cb;
        const bool built = lower ? a.AddLowerCustomCurve(&ca) && b.AddLowerCustomCurve(&cb)
                                 : a.AddUpperCustomCurve(&ca) && b.AddUpperCustomCurve(&cb);
        const double L = a.OutlinePart[k].GetLength();
        // Without curves or a reference length the pairs cannot be sampled: the outline
        // part stands in.
        if (built && std::isfinite(L) && L > 1e-7)
        {
            BOOL skipped = FALSE;
            const int pairs = std::min(ca.GetSize(), cb.GetSize());
            for (int i = 0; i < pairs; ++i)
            {
                // Shares the 50 samples out by length: a corner curve of 20 on an outline of 100
                // gets 20 * 50 / 100 + 2 = 12. The added 2 keeps very short curves divisible. The
                // length on former a sets the number for both curves of the pair.
                const double samples = ca.GetAt(i)->GetLength() * 50.0 / L + 2.0;
                // Tested while still a double, because converting a value outside the range of int
                // is undefined.
                if (!std::isfinite(samples) || samples > static_cast<double>(kMaxPoints))
                    continue;
                if (LoftCurves3D(part, ca.GetAt(i), cb.GetAt(i), sa, sb, static_cast<int>(samples), FALSE,
                                 TRUE, centre))
                    skipped = TRUE;
            }
            return skipped;
        }
    }
    return LoftCurves3D(part, &a.OutlinePart[k], &b.OutlinePart[k], sa, sb, 50, FALSE, TRUE, centre);
}

BOOL SheetingShown3D(const CPreviewCustomization* options, int tipoCopertura, int kind)
{
    if (!options)
        return tipoCopertura == 1 || tipoCopertura == 2;
    if (options->SwitchOffSheetings3D != 0)
        return FALSE;
    const bool upper = options->Shows(CPreviewCustomization::kUpperSheetings);
    const bool lower = options->Shows(CPreviewCustomization::kLowerSheetings);
    const bool sides = options->Shows(CPreviewCustomization::kSideSheetings);
    // In mode 1 the kind is ignored and any one of the three switches shows the sheeting. Only
    // mode 2 ties each kind to its own switch.
    if (tipoCopertura == 1)
        return upper || lower || sides;
    if (tipoCopertura == 2)
        return kind == 0 ? upper : kind == 1 ? lower : sides;
    return FALSE;
}

void NameSheetingObjects3D(CGroup3D* group, int firstPart, int firstStrip, const char* name, int visible,
                           int source)
{
    if (!group)
        return;
    // A caller that passes the counts from before its additions names just the new objects; a
    // negative index counts as 0.
    for (int i = std::max(firstPart, 0); i < group->parts.GetSize(); ++i)
    {
        CPart3D* part = group->parts.GetAt(i);
        part->name = name;
        part->visible = visible;
        part->sourceId = source;
    }
    for (int i = std::max(firstStrip, 0); i < group->polylines.GetSize(); ++i)
    {
        CPolyline3D* obj = group->polylines.GetAt(i);
        obj->name = name;
        obj->visible = visible;
        obj->sourceId = source;
    }
}

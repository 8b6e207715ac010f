// A former cut by its sheeting: the inner boundaries of the sheeting parts, their regions
// and the pieces of the former inside them.
#include "project/Ordinata.h"

#include "core/GeosContext.h"
#include "core/RectD.h"
#include "geokernel/GeoTolerance.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kSmall = 1e-7;
// Thicknesses and former sizes past this are not model parts; they would overflow the
// geometry built from them.
constexpr double kMaxMM = 1e6;
constexpr double kPointSize = 5.0;
constexpr double kPolylineLengthening = 0.1;
// A curved inner line is tried only where the part is wider than this many thicknesses: at 3 mm
// the part must be wider than 6.6 mm, otherwise its inner line shrinks to a point.
constexpr double kNarrowFactor = 2.2;
constexpr double kChipFraction = 0.005;
constexpr short kFillColour = 40;
constexpr int kQuadrantSegments = 10;
// Level lines and strips run this far past the former, so that they cross the outline completely
// instead of ending on it.
constexpr double kLineOvershoot = 10.0;

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Changes only the sign of x, so a mirrored side line still runs from the same level to the same
// level. The code that trims or joins side lines relies on both sides having the same direction.
void MirrorAboutAxis(CCadObject* e)
{
    e->Mirror(At(0, 0), At(0, 1));
}

void SetSegment(CCadObject* e, double x1, double y1, double x2, double y2)
{
    e->SetLine(At(x1, y1), At(x2, y2), CAD_OBJ_LINE);
}

void SetPoint(CCadObject* e, double x, double y)
{
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = kPointSize;
    e->SetPointObject(p);
}

CRectD ExtentsOf(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

bool IsLine(const CCadObject& e)
{
    return e.type == CAD_OBJ_LINE;
}

// Start (0) or end (1) of a curve; a point entity's position for both.
GeoPoint EndOf(CCadObject& e, int which)
{
    // The side parts of an elliptical former are points, not lines. Taking the middle of the
    // extents gives both ends the same position, so callers need no case of their own.
    if (e.type == CAD_OBJ_POINT)
    {
        const CRectD r = ExtentsOf(e);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    GeoPoint p{0, 0};
    e.GetEndPoint(which, &p);
    return p;
}

// The crossings of two entities, points closer than the kernel's point tolerance counted
// once (a line through a vertex meets both segments there).
std::vector<GeoPoint> Crossings(CCadObject& a, CCadObject& b)
{
    CVertexList found;
    a.Intersect(&b, &found, FALSE);
    std::vector<GeoPoint> out;
    // The floor keeps the comparison usable if the kernel's tolerance is zero. The tolerance is
    // tested on x and y separately, not on the distance.
    const double tol = std::max(GeoGetPointTolerance(), 1e-9);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
    {
        const VERTEX& v = *found[i];
        bool seen = false;
        for (const GeoPoint& p : out)
            seen = seen || (std::fabs(p.x - v.x) <= tol && std::fabs(p.y - v.y) <= tol);
        if (!seen)
            out.push_back({v.x, v.y});
    }
    return out;
}

// Zero is valid and means no sheeting of that part; the comparisons alone would also reject NaN,
// but the finite test states the rule.
bool ValidThickness(double t)
{
    return std::isfinite(t) && t >= 0 && t <= kMaxMM;
}

// Each piece replaced by its GEOS difference with the cutter; a piece wholly inside the
// cutter goes. False, the pieces as they were, when GEOS fails.
bool SubtractFromEach(CGVKCurves* pieces, const CCadObject& cutter)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!ctx)
        return false;
    CGeosGeometryPtr b(const_cast<CCadObject&>(cutter).CreateGeosGeometry(FALSE));
    if (!b)
        return false;
    // The new pieces are gathered apart and replace the old ones only after the last difference
    // has succeeded, so a failure halfway leaves the caller's list whole.
    CGVKCurves result;
    for (CCadObject* piece : *pieces)
    {
        CGeosGeometryPtr a(piece->CreateGeosGeometry(FALSE));
        if (!a)
        {
            // A piece that gives no GEOS geometry is kept uncut; this does not count as a failure.
            result.AddCopy(piece, nullptr, kKeepLayer);
            continue;
        }
        CGeosGeometryPtr d(GEOSDifference_r(ctx, a.Get(), b.Get()));
        if (!d)
            return false;
        // GEOS answers 1 for empty, 0 for not empty and 2 for an error, so the result can't be
        // used as a plain boolean.
        const char empty = GEOSisEmpty_r(ctx, d.Get());
        if (empty == 2)
            return false;
        if (empty == 1)
            continue;
        if (!result.AddGeosGeometry(d.Get()))
            return false;
    }
    pieces->DeleteContents();
    for (CCadObject* piece : result)
        pieces->AddCopy(piece, nullptr, kKeepLayer);
    return true;
}

// a and b intersected: GEOS unless withGeos is off or GEOS gives nothing, then the kernel's
// polygon booleans. The first piece, when it is a region, goes into out. False when the
// kernel failed.
bool IntersectInto(const CCadObject& a, const CCadObject& b, bool withGeos, CCadObject* out)
{
    out->Clear(FALSE, FALSE);
    CGVKCurves result;
    // The caller switches GEOS off once an earlier step has failed. An empty GEOS result also
    // comes here, so the kernel has the last word on whether the two really don't meet.
    if (!withGeos || !result.AddGeosIntersection(&a, &b))
    {
        result.DeleteContents();
        CGVKCurves first;
        first.AddCopy(&a, nullptr, kKeepLayer);
        CCadObject second;
        second.Copy(b);
        if (!result.IntersectWithEntity(&first, &second))
            return false;
    }
    // No piece, or a first piece that is not a region, leaves out empty and still returns true:
    // not meeting is a valid outcome, and callers test the type of out.
    CCadObject* piece = result.GetAt(0);
    if (piece && piece->type == CAD_OBJ_REGION)
        out->Copy(*piece);
    return true;
}

// The band between a line and its copy moved by 2 t along b, the line first lengthened at
// both ends by grow (negative shortens). False when no region can be made.
bool SideBand(const CCadObject& line, double grow, double t, double b, CCadObject* band)
{
    CCadObject l;
    l.Copy(line);
    l.ExtendByLength(grow, FALSE);
    l.ExtendByLength(grow, TRUE);
    const GeoPoint s = EndOf(l, 0), e = EndOf(l, 1);
    const double dx = 2 * t * std::cos(b), dy = 2 * t * std::sin(b);
    CCadObject p;
    p.BeginPolyline(s.x, s.y);
    p.AppendPoint(e.x, e.y);
    p.AppendPoint(e.x + dx, e.y + dy);
    p.AppendPoint(s.x + dx, s.y + dy);
    p.AppendPoint(s.x, s.y);
    return band->SetRegionFrom(p, TRUE, FALSE, FALSE) != FALSE;
}
} // namespace

// Needs the outline and its four parts from CreateShape. It first makes the inner lines, sides
// before upper and lower because a flat strip trims the side lines, then cuts the regions along
// them. Indices in type and t are 0 upper, 1 lower, 2 sides, 3 internal sides. FALSE means some
// step or thickness failed, yet the results made up to then stay in place.
BOOL COrdinata::ApplySheeting(CProgetto& project)
{
    CurvesSheeted.DeleteContents();
    CCadObject* inner[] = {&UpperInner, &RightInner,         &LeftInner,
                           &LowerInner, &RightInternalInner, &LeftInternalInner};
    CCadObject* regions[] = {&OuterRegion,     &SheetingRing,   &UpperSheetingRegion, &LowerSheetingRegion,
                             &RightSideRegion, &LeftSideRegion, &RightInternalRegion, &LeftInternalRegion};
    for (CCadObject* e : inner)
        e->Clear(FALSE, FALSE);
    for (CCadObject* e : regions)
        e->Clear(FALSE, FALSE);
    // Nothing applied until the parts are known: no stale value for the later stages.
    for (double& applied : SheetThicknessMM)
        applied = 0;
    if (Shape.type == CAD_OBJ_EMPTY)
        return FALSE;
    // A failure here doesn't stop the inner lines from being built; it makes the result FALSE and
    // skips the region work further down.
    const bool outerMade = OuterRegion.SetRegionFrom(Shape, FALSE, FALSE, FALSE) != FALSE;

    const int mode = project.TipoCopertura;
    // Without sheeting: the outline itself, the inner lines on the outline parts.
    auto noSheeting = [&]()
    {
        CCadObject* whole = CurvesSheeted.AddNew();
        if (whole->SetRegionFrom(Shape, FALSE, FALSE, FALSE))
        {
            whole->SetRegionFillColor(kFillColour);
            whole->SetRegionTransparency(0);
        }
        else
            CurvesSheeted.RemoveLast();
        UpperInner.Copy(OutlinePart[0]);
        RightInner.Copy(OutlinePart[1]);
        LeftInner.Copy(OutlinePart[2]);
        LowerInner.Copy(OutlinePart[3]);
        RightInternalInner.Copy(OutlinePart[1]);
        LeftInternalInner.Copy(OutlinePart[2]);
    };
    // A mode other than 1 or 2 means no sheeting, and an outline that is a single point has
    // nothing to cut. Both count as success.
    if ((mode != 1 && mode != 2) || Shape.type == CAD_OBJ_POINT)
    {
        noSheeting();
        return TRUE;
    }

    const CRectD box = ExtentsOf(Shape);
    // Checked before any geometry is built from these values. On failure the outer region is
    // cleared too, so that no region remains of a former that was refused.
    for (double v : {box.left, box.right, box.top, box.bottom, HeightMM, HalfWidthMM, HalfWidthUpperMM,
                     HalfWidthLowerMM, YUpperMM, YLowerMM, SlantAngle, RadiusMM[1], RadiusMM[3]})
        if (!std::isfinite(v) || std::fabs(v) > kMaxMM)
        {
            OuterRegion.Clear(FALSE, FALSE);
            return FALSE;
        }

    int type[4] = {0, 0, 0, 0};
    double t[4] = {0, 0, 0, 0};
    bool badInput = false;
    if (mode == 1)
    {
        const double u = project.SpessoreCoperturaUniformeMM;
        if (!ValidThickness(u))
        {
            noSheeting();
            return FALSE;
        }
        // Uniform sheeting is written into the former's own part settings, replacing what they
        // held: with 2 mm the thicknesses become 2, 2, 2 and 0. From here on, both modes read the
        // same fields.
        const int uniform[4] = {2, 2, 1, 0};
        for (int k = 0; k < 4; ++k)
        {
            TipoCoperturaParte[k] = uniform[k];
            SpessoreCoperturaParteMM[k] = k < 3 ? u : 0.0;
        }
    }
    // A part that is off or invalid keeps thickness 0, so later sums such as t[2] + t[3] need no
    // test of the type.
    for (int k = 0; k < 4; ++k)
    {
        type[k] = TipoCoperturaParte[k];
        if (type[k] <= 0)
        {
            type[k] = 0;
            continue;
        }
        if (!ValidThickness(SpessoreCoperturaParteMM[k]))
        {
            // That part is left out; the former reports the failure.
            type[k] = 0;
            badInput = true;
            continue;
        }
        t[k] = SpessoreCoperturaParteMM[k];
    }
    // Stores what is really applied: a part switched off with 3 mm still in its setting gives 0
    // here.
    for (int k = 0; k < 4; ++k)
        SheetThicknessMM[k] = t[k];

    // The kernel's point tolerance follows the former's size for this former only.
    GeoToleranceScope toleranceScope;
    GeoSetToleranceFactor(HeightMM + HalfWidthMM);

    const double a = SlantAngle * M_PI / 180.0;
    const double globalTol = CadTolerance();

    // Side lines: each side moved inwards by d, both on the axis when they would meet.
    auto sideLines = [&](double d, CCadObject* left, CCadObject* right)
    {
        // With a width of 100 and d = 50 the moved sides would coincide, so both become the same
        // line on the axis. Their levels come from the left outline part.
        if (box.Width() < 2 * d + kSmall)
        {
            const GeoPoint s = EndOf(OutlinePart[2], 0), e = EndOf(OutlinePart[2], 1);
            SetSegment(left, 0, s.y, 0, e.y);
            SetSegment(right, 0, s.y, 0, e.y);
            return;
        }
        left->Copy(OutlinePart[2]);
        // The move is square to the slanted side, so d is the true thickness and not the
        // horizontal distance. At angle 0 and d = 2, the left line moves by +2 in x and the right
        // one by -2.
        left->Move(d * std::cos(a), d * std::sin(a));
        right->Copy(OutlinePart[1]);
        right->Move(-d * std::cos(a), d * std::sin(a));
        // Slanted sides moved inwards can cross before their ends. Side lines run from bottom to
        // top: with a positive angle they converge downwards, so the start is cut back to the
        // crossing, otherwise the end is. Without this the two would swap sides beyond the
        // crossing.
        if (std::fabs(a) > kSmall && IsLine(*left))
        {
            const std::vector<GeoPoint> x = Crossings(*left, *right);
            if (x.size() == 1)
            {
                const GeoPoint s = EndOf(*left, 0), e = EndOf(*left, 1);
                if (a > 0)
                    SetSegment(left, x[0].x, x[0].y, e.x, e.y);
                else
                    SetSegment(left, s.x, s.y, x[0].x, x[0].y);
                right->Copy(*left);
                MirrorAboutAxis(right);
            }
        }
    };
    if (type[2] < 1)
    {
        LeftInner.Copy(OutlinePart[2]);
        RightInner.Copy(OutlinePart[1]);
    }
    else
        sideLines(t[2], &LeftInner, &RightInner);
    // The internal line is measured from the outline, not from the side's inner line: 2 mm of side
    // sheeting and 3 mm of internal give a move of 5 mm. Without internal sheeting both lines
    // coincide.
    if (type[3] < 1)
    {
        LeftInternalInner.Copy(LeftInner);
        RightInternalInner.Copy(RightInner);
    }
    else
        sideLines(t[2] + t[3], &LeftInternalInner, &RightInternalInner);

    // A flat strip: the side lines end on the level; the inner line joins the internal ends.
    // upper: keep the side lines below the level, else above it.
    auto flatStrip = [&](double level, double halfWidth, bool upper, CCadObject* target)
    {
        CCadObject cut;
        SetSegment(&cut, halfWidth + kLineOvershoot, level, -(halfWidth + kLineOvershoot), level);
        auto cutPair = [&](CCadObject* left, CCadObject* right, GeoPoint* leftEnd, GeoPoint* rightEnd)
        {
            // Only the left line is intersected; the right end is taken as its mirror image, which
            // keeps the pair exactly symmetric. Points, and lines that don't meet the level, keep
            // their ends as they are.
            const std::vector<GeoPoint> x = IsLine(*left) ? Crossings(*left, cut) : std::vector<GeoPoint>{};
            if (x.size() == 1)
            {
                const GeoPoint ls = EndOf(*left, upper ? 0 : 1), rs = EndOf(*right, upper ? 0 : 1);
                if (upper)
                {
                    SetSegment(left, ls.x, ls.y, x[0].x, x[0].y);
                    SetSegment(right, rs.x, rs.y, -x[0].x, x[0].y);
                }
                else
                {
                    SetSegment(left, x[0].x, x[0].y, ls.x, ls.y);
                    SetSegment(right, -x[0].x, x[0].y, rs.x, rs.y);
                }
                *leftEnd = x[0];
                *rightEnd = {-x[0].x, x[0].y};
                return;
            }
            const int which = upper ? 1 : 0;
            *leftEnd = EndOf(*left, left->type == CAD_OBJ_POINT ? 0 : which);
            *rightEnd = EndOf(*right, right->type == CAD_OBJ_POINT ? 0 : which);
        };
        GeoPoint l, r;
        // The second call overwrites l and r on purpose of the order: the target then joins the
        // internal ends. The first call is still needed, as it trims the side lines themselves.
        cutPair(&LeftInner, &RightInner, &l, &r);
        cutPair(&LeftInternalInner, &RightInternalInner, &l, &r);
        if (upper)
            SetSegment(target, r.x, r.y, l.x, l.y);
        else
            SetSegment(target, l.x, l.y, r.x, r.y);
    };

    BOOL ok = outerMade ? TRUE : FALSE;
    bool offsetFailed = false;
    // One curve of the offset by -d, oriented by its ends; false when the offset failed.
    auto curvedInner = [&](CCadObject& part, double d, bool rightToLeft, CCadObject* target)
    {
        CCadObject line;
        line.Copy(part);
        if (!line.ConvertToPolyline())
            return false;
        CGVKCurves out;
        if (!line.OffsetClosedCurve(&out, -d, line.GetGeometry(0)))
            return false;
        // With no curve or several, the target stays empty and the call still succeeds; the caller
        // then puts a point in its place. Only a failed conversion or offset returns false.
        if (out.GetSize() == 1)
        {
            target->Copy(*out.GetAt(0));
            const GeoPoint s = EndOf(*target, 0), e = EndOf(*target, 1);
            // The upper inner line must run right to left and the lower one left to right, because
            // the strips are closed from its end back to its start. The wrong direction would make
            // their outline cross itself.
            if (rightToLeft ? s.x < e.x : s.x > e.x)
                target->Reverse();
        }
        return true;
    };
    // A straight inner line: the level line's two crossings with the part.
    auto straightInner =
        [&](CCadObject& part, double level, double halfWidth, bool rightToLeft, CCadObject* target)
    {
        CCadObject cut;
        SetSegment(&cut, halfWidth + kLineOvershoot, level, -(halfWidth + kLineOvershoot), level);
        const std::vector<GeoPoint> x = Crossings(cut, part);
        // Any count other than two, such as one where the level just touches the part, leaves the
        // target empty for the caller's fallback to a point.
        if (x.size() != 2)
            return;
        const double ax = std::fabs(x[0].x), y = x[0].y;
        if (rightToLeft)
            SetSegment(target, ax, y, -ax, y);
        else
            SetSegment(target, -ax, y, ax, y);
    };

    // With levels 3 and -3 and thicknesses 5 and 2, the height 6 is less than 7. The inner levels
    // would be -2 and -1, the upper below the lower, so both lines go to the mean, -1.5.
    if (box.Height() < t[0] + t[1] + kSmall)
    {
        // Too low for both: the two inner lines meet at the middle level.
        const double y = ((YUpperMM - t[0]) + (YLowerMM + t[1])) / 2;
        const double x = std::fabs(EndOf(LeftInternalInner, 0).x);
        SetSegment(&UpperInner, x, y, -x, y);
        SetSegment(&LowerInner, -x, y, x, y);
    }
    else
    {
        CCadObject& U = OutlinePart[0];
        const CRectD ub = ExtentsOf(U);
        // Without a thickness the inner line is the outline part itself, so the line exists for
        // later stages whether the part is sheeted or not.
        if (type[0] < 1 || !(t[0] > kSmall))
            UpperInner.Copy(U);
        else if (ub.Height() > t[0])
        {
            // Type 2 follows the curve of the part, type 1 is a straight line at the inner level.
            // This branch needs a part higher than the sheeting; a flatter one, such as a straight
            // top, goes to flatStrip.
            if (type[0] == 2 && ub.Width() > kNarrowFactor * t[0])
            {
                if (!curvedInner(U, t[0], true, &UpperInner))
                    offsetFailed = true;
            }
            else if (type[0] == 1)
                straightInner(U, YUpperMM - t[0], HalfWidthUpperMM, true, &UpperInner);
            if (UpperInner.type == CAD_OBJ_EMPTY)
                SetPoint(&UpperInner, 0, ub.bottom);
        }
        else
            flatStrip(RadiusMM[1] > t[0] ? YUpperMM - RadiusMM[1] : YUpperMM - t[0], HalfWidthUpperMM, true,
                      &UpperInner);

        CCadObject& L = OutlinePart[3];
        const CRectD lb = ExtentsOf(L);
        if (type[1] < 1 || !(t[1] > kSmall))
            LowerInner.Copy(L);
        else if (lb.Height() > t[1])
        {
            // After a failed upper offset the lower one isn't tried; a curved lower part then gets
            // the point below instead.
            if (type[1] == 2 && lb.Width() > kNarrowFactor * t[1] && !offsetFailed)
            {
                if (!curvedInner(L, t[1], false, &LowerInner))
                    offsetFailed = true;
            }
            else if (type[1] == 1)
                straightInner(L, YLowerMM + t[1], HalfWidthLowerMM, false, &LowerInner);
            if (LowerInner.type == CAD_OBJ_EMPTY)
                SetPoint(&LowerInner, 0, lb.top);
        }
        else
            flatStrip(RadiusMM[3] > t[1] ? YLowerMM + RadiusMM[3] : YLowerMM + t[1], HalfWidthLowerMM, false,
                      &LowerInner);
    }
    if (offsetFailed)
        ok = FALSE;

    // The inner lines are complete here. A former thinner than the tolerance, or one without an
    // outer region, gives no basis for the polygon operations.
    if (!(box.Width() > globalTol && box.Height() > globalTol) || !outerMade)
        return ok && !badInput;

    if (mode == 1)
    {
        // Clearing the error first lets an empty buffer be told from a failed one. A sheeting that
        // uses up the whole former, such as 5 mm on one 8 mm wide, leaves nothing and is no
        // failure.
        ClearGeosError();
        if (!CurvesSheeted.AddGeosBufferOf(&OuterRegion, -t[0], kQuadrantSegments) &&
            !GeosLastError().empty())
            ok = FALSE;
        // Runs backwards so that a removal doesn't shift the indices still to be visited.
        for (int i = CurvesSheeted.GetSize() - 1; i >= 0; --i)
            if (CurvesSheeted.GetAt(i)->type != CAD_OBJ_REGION)
                CurvesSheeted.RemoveAt(i);
        // The ring is the outline with the first remaining piece as its hole. When nothing
        // remains, the ring stays the full outline: the former is all sheeting.
        SheetingRing.Copy(OuterRegion);
        if (CurvesSheeted.GetSize() > 0)
            SheetingRing.AddRegionHole(*CurvesSheeted.GetAt(0), FALSE, FALSE, FALSE);
    }
    else
    {
        CurvesSheeted.AddCopy(&OuterRegion, nullptr, kKeepLayer);
        // Cuts a strip out of the pieces while nothing has failed.
        auto cutPieces = [&](const CCadObject& strip)
        {
            // After the first failure the pieces stay as they are, whereas the regions below are
            // still tried with the kernel's booleans.
            if (ok && !SubtractFromEach(&CurvesSheeted, strip))
                ok = FALSE;
        };
        auto intersect = [&](const CCadObject& x, const CCadObject& y, CCadObject* out)
        {
            if (!IntersectInto(x, y, ok != FALSE, out))
                ok = FALSE;
        };

        // Upper (upper true) or lower strip above or below its inner line.
        auto strip = [&](int part, CCadObject& innerLine, bool upper, CCadObject* target)
        {
            if (type[part] < 1 || !(t[part] > globalTol) || innerLine.type == CAD_OBJ_EMPTY)
                return;
            const double halfWidth = upper ? HalfWidthUpperMM : HalfWidthLowerMM;
            CCadObject p;
            if (innerLine.type == CAD_OBJ_POLYLINE)
            {
                // The lengthened copy pushes the ends through the outline, so the strip cuts it
                // cleanly; the stored inner line isn't changed.
                p.Copy(innerLine);
                p.ExtendByLength(kPolylineLengthening, FALSE);
                p.ExtendByLength(kPolylineLengthening, TRUE);
            }
            const GeoPoint s = EndOf(innerLine.type == CAD_OBJ_POLYLINE ? p : innerLine, 0);
            const GeoPoint e = EndOf(innerLine.type == CAD_OBJ_POLYLINE ? p : innerLine, 1);
            if (innerLine.type != CAD_OBJ_POLYLINE)
            {
                p.BeginPolyline(s.x, s.y);
                p.AppendPoint(e.x, e.y);
            }
            const double sign = upper ? 1.0 : -1.0;
            if (type[part] == 1)
            {
                // Type 1 is a box with sides parallel to the axes. For the upper strip with a half
                // width of 40 and an end at x = -38, it reaches to -88, then goes up by the full
                // height. The sign turns the same steps round for the lower strip.
                const double far = halfWidth + kLineOvershoot;
                p.AppendPoint(e.x - sign * far, e.y);
                p.AppendPoint(e.x - sign * far, e.y + sign * HeightMM);
                p.AppendPoint(s.x + sign * far, e.y + sign * HeightMM);
                p.AppendPoint(s.x + sign * far, s.y);
            }
            else
            {
                // Other types leave the inner line's end square to the slanted side. With 2 mm and
                // a half width of 40 the reach is 44, so at angle 0 an upper end at x = -40 leads
                // to -84. The far corner is mirrored with -qx, which relies on the inner line
                // being symmetric about the axis.
                const double reach = 2 * t[part] + halfWidth;
                const double dir = upper ? a + M_PI : -a;
                const double qx = e.x + reach * std::cos(dir), qy = e.y + reach * std::sin(dir);
                const double level = upper ? YUpperMM + kLineOvershoot : YLowerMM - kLineOvershoot;
                p.AppendPoint(qx, qy);
                p.AppendPoint(qx, level);
                p.AppendPoint(-qx, level);
                p.AppendPoint(-qx, qy);
            }
            p.AppendPoint(s.x, s.y);
            CCadObject r;
            if (!r.SetRegionFrom(p, TRUE, FALSE, FALSE))
            {
                ok = FALSE;
                return;
            }
            cutPieces(r);
            // Taken from the whole outline and not from the pieces left, so the region doesn't
            // depend on which strips were cut before.
            intersect(OuterRegion, r, target);
        };
        strip(0, UpperInner, true, &UpperSheetingRegion);
        strip(1, LowerInner, false, &LowerSheetingRegion);

        // The direction -a points outwards from the right side, opposite to the inward move made
        // in sideLines.
        const double b = -a;
        double sides = 0;
        for (int k : {2, 3})
            if (type[k] > 0 && t[k] > globalTol)
                sides += t[k];
        // One band from the internal line removes side and internal sheeting together: 2 and 3 mm
        // give a band 10 mm wide, 5 of it inside the outline. Sides that are points are passed
        // over.
        if (sides > kSmall && IsLine(RightInternalInner))
        {
            CCadObject band;
            if (SideBand(RightInternalInner, globalTol / 2, sides, b, &band))
            {
                cutPieces(band);
                // The band itself is turned over after its first use, so the second cut takes the
                // left side.
                MirrorAboutAxis(&band);
                cutPieces(band);
            }
            else
                ok = FALSE;
        }

        // A separate copy of the outline, from which only the right side sheeting is removed. It
        // limits the internal region, and the left regions come from mirroring.
        CGVKCurves work;
        work.AddCopy(&OuterRegion, nullptr, kKeepLayer);
        if (type[2] > 0 && t[2] > globalTol && IsLine(RightInner))
        {
            CCadObject band;
            if (SideBand(RightInner, globalTol / 2, t[2], b, &band))
            {
                if (!SubtractFromEach(&work, band))
                    ok = FALSE;
                intersect(band, OuterRegion, &RightSideRegion);
                if (RightSideRegion.type == CAD_OBJ_REGION)
                {
                    LeftSideRegion.Copy(RightSideRegion);
                    MirrorAboutAxis(&LeftSideRegion);
                }
            }
            else
                ok = FALSE;
            work.SortCurvesByArea(FALSE);
        }
        if (type[3] > 0 && t[3] > globalTol && IsLine(RightInternalInner) && work.GetSize() > 0)
        {
            CCadObject band;
            // The band is 2 t[3] wide and would run into the side sheeting: with 2 mm outside and
            // 3 mm inside it starts 5 mm deep and passes the outline by 1 mm. The piece in work
            // has lost the outer 2 mm, so 3 mm remain.
            if (SideBand(RightInternalInner, -globalTol / 2, t[3], b, &band))
            {
                intersect(band, *work.GetAt(0), &RightInternalRegion);
                if (RightSideRegion.type == CAD_OBJ_REGION && RightInternalRegion.type == CAD_OBJ_REGION)
                {
                    LeftInternalRegion.Copy(RightInternalRegion);
                    MirrorAboutAxis(&LeftInternalRegion);
                }
            }
            else
                ok = FALSE;
        }
    }

    CurvesSheeted.SetRegionColorAndTransparencyAll(kFillColour, 0);
    // Pieces below this area are waste from the cuts. A height of 100 and a half width of 40 give
    // a limit of 20 square millimetres. The ring and the part regions are already made and keep
    // their shape.
    const double chip = kChipFraction * HeightMM * HalfWidthMM;
    for (int i = CurvesSheeted.GetSize() - 1; i >= 0; --i)
        if (CurvesSheeted.GetAt(i)->GetArea() < chip)
            CurvesSheeted.RemoveAt(i);
    // An invalid thickness on one part still lets the others be built, but the former reports
    // failure.
    return ok && !badInput;
}

BOOL COrdinate::ApplySheeting(BOOL showProgress)
{
    // Without an owner a default project supplies the settings. It is held here because the step
    // below keeps only a reference to it, so it must live until RunStep returns.
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    return RunStep("Applying sheeting.....", showProgress,
                   [&p](COrdinata& f, int) { return f.ApplySheeting(p); });
}

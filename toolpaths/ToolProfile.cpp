// The side profile of every tool kind and its width at a depth.
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/Tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Slack in millimetres for the width checks below, so that a tool whose parts add up exactly to D
// is not refused by rounding.
constexpr double e = 1e-7;
constexpr double kDeg = std::numbers::pi / 180.0;

// A polyline being built in a container, in millimetres.
class CProfileLine
{
public:
    // The container owns the new polyline, and it stays there even if the kind is refused later;
    // BuildProfile takes it out again. The outline starts at the tip unless another point is
    // given.
    explicit CProfileLine(CGVKCurves* c, double x = 0.0, double y = 0.0) : m_obj(c->AddNew())
    {
        m_obj->type = CAD_OBJ_POLYLINE;
        m_obj->AppendPoint(x, y);
    }
    CProfileLine& To(double x, double y)
    {
        m_obj->AppendPoint(x, y);
        return *this;
    }
    // Centre, radius, start angle and signed sweep in degrees.
    CProfileLine& Arc(double cx, double cy, double r, double startDeg, double sweepDeg)
    {
        m_obj->AppendArc({cx, cy}, r, startDeg * kDeg, sweepDeg * kDeg, sweepDeg < 0 ? -1 : 1);
        return *this;
    }
    CCadObject* Get() const { return m_obj; }

private:
    CCadObject* m_obj;
};

// The side of the engraving kinds: from t at 90 - A degrees, 100 mm long, against the
// vertical x = D/2 from y 0 to 100. FALSE when they do not meet.
bool SideMeets(double tx, double ty, double A, double D, double* ix, double* iy)
{
    // A is measured from the tool axis, so the side leaves the tip in direction (sin A, cos A). At
    // A near 0 it runs parallel to x = D/2 and cannot meet it.
    const double dx = std::sin(A * kDeg), dy = std::cos(A * kDeg);
    if (std::fabs(dx) < 1e-12)
        return false;
    // The length along the side up to x = D/2. From (0, 0) with A = 30 and D = 10 it is 10, and
    // the side meets the vertical at y = 8.66.
    const double s = (D / 2 - tx) / dx;
    if (s < -1e-9 || s > 100.0 + 1e-9)
        return false;
    const double y = ty + s * dy;
    if (y < -1e-9 || y > 100.0 + 1e-9)
        return false;
    *ix = D / 2;
    *iy = y;
    return true;
}

// Points of an arc appended to a point list, start excluded.
void ArcPoints(std::vector<GeoPoint>* out, double cx, double cy, double r, double startDeg, double sweepDeg)
{
    constexpr int n = 16;
    for (int i = 1; i <= n; ++i)
    {
        const double a = (startDeg + sweepDeg * i / n) * kDeg;
        out->push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// The right half; FALSE when the geometry is invalid.
bool BuildHalf(const CTool& t, CGVKCurves* c)
{
    // The cases draw the outline from the tip outwards and up to the outer edge, using diameters D
    // and d halved. A false result may leave a partial polyline in c.
    const double D = t.DD_par_mm, R = t.R_par_mm, A = t.A_par_mm, F = t.F_par_mm, d = t.d_par_mm,
                 s = t.s_par_mm, H = t.HH_par_mm, h = t.h_par_mm;
    switch (t.Tipo)
    {
    case TOOL_BALL_NOSE:
        // With D = 10 the arc about (0, 5) runs from the tip to (5, 5), and the shank goes on to
        // (5, 10).
        CProfileLine(c).Arc(0, D / 2, D / 2, -90, 90).To(D / 2, D);
        return true;
    case TOOL_SLOT_DRILL:
        CProfileLine(c).To(D / 2, 0).To(D / 2, D);
        return true;
    case TOOL_RADIUSED_SLOT_DRILL:
        if (D + e < 2 * R)
            return false;
        // With D = 10 and R = 2 the bottom is flat to x = 3, the corner rounds up to (5, 2) and
        // the shank ends at (5, 7).
        CProfileLine(c).To(D / 2 - R, 0).Arc(D / 2 - R, R, R, -90, 90).To(D / 2, D / 2 + R);
        return true;
    case TOOL_V_BIT:
    {
        // A is the full angle between both sides here, unlike in the engraving kinds. D = 10 and A
        // = 90 give a cone height of 5.
        const double M = (D / 2) * std::tan((90 - A / 2) * kDeg);
        CProfileLine(c).To(D / 2, M).To(D / 2, D / 2 + M);
        return true;
    }
    case TOOL_RADIUSED_ENGRAVING:
    case TOOL_FLAT_ENGRAVING:
    case TOOL_RADIUSED_FLAT_ENGRAVING:
    {
        // One path serves three kinds: flat is the half width of the flat tip and tip the corner
        // radius, each 0 where the kind has none.
        const double flat = t.Tipo == TOOL_RADIUSED_ENGRAVING ? 0.0 : F;
        const double tip = t.Tipo == TOOL_FLAT_ENGRAVING ? 0.0 : R;
        if (D + e < 2 * (tip + flat))
            return false;
        CProfileLine line(c);
        if (t.Tipo != TOOL_RADIUSED_ENGRAVING)
            line.To(F, 0);
        double tx = flat, ty = 0;
        if (t.Tipo != TOOL_FLAT_ENGRAVING)
        {
            // A sweep of 90 - A ends the arc where its tangent has the direction of the side, so
            // the two join without a corner. With R = 2, A = 30 and no flat, that point is (1.73,
            // 1).
            line.Arc(flat, R, R, -90, 90 - A);
            tx = flat + R * std::cos(A * kDeg);
            ty = R - R * std::sin(A * kDeg);
        }
        double ix, iy;
        if (!SideMeets(tx, ty, A, D, &ix, &iy))
            return false;
        line.To(ix, iy).To(ix, iy + D / 2);
        return true;
    }
    case TOOL_OGEE:
        // Two quarter arcs, each R wide, lie on both sides of the flat of diameter d, hence 4 * R.
        // They meet at (d/2 + R, R), and the curve ends at height 2 * R.
        if (D + e < 4 * R + d)
            return false;
        CProfileLine(c)
            .To(d / 2, 0)
            .Arc(d / 2, R, R, -90, 90)
            .Arc(d / 2 + 2 * R, R, R, 180, -90)
            .To(D / 2, 2 * R + D / 2);
        return true;
    case TOOL_ROMAN_OGEE:
        // The same two arcs in the opposite order, convex towards the other side, followed by a
        // shoulder at height 2 * R that is at least s wide.
        if (D + e < d + 2 * s + 4 * R)
            return false;
        CProfileLine(c)
            .To(d / 2, 0)
            .Arc(d / 2 + R, 0, R, 180, -90)
            .Arc(d / 2 + R, 2 * R, R, -90, 90)
            .To(D / 2, 2 * R)
            .To(D / 2, 2 * R + D / 2);
        return true;
    case TOOL_ROUNDOVER:
        if (D + e < 2 * R + d)
            return false;
        CProfileLine(c).To(d / 2, 0).Arc(d / 2 + R, 0, R, 180, -90).To(D / 2, D / 2 + R);
        return true;
    case TOOL_RAISED_PANEL_OGEE:
    {
        // With no height left for the curve the outline becomes that of a plain straight cutter.
        if (H < e || std::fabs(H - h) < e)
        {
            CProfileLine(c).To(D / 2, 0).To(D / 2, D / 2);
            return true;
        }
        // The horizontal run of the slanted top part, which is h high and leans A degrees from the
        // axis.
        const double a = h * std::tan(A * kDeg);
        if (D + e < 2 * a + d || D < d)
            return false;
        // What remains of the half width is shared by two arcs of radius tt; b is half the height
        // available to them. D = 40, d = 10, a = 5 give tt = 5. With H - h = 20, b is 10 and a
        // vertical piece of 10 joins the arcs; with H - h = 6, b is 3 and the curve is squeezed.
        const double tt = (D - d - 2 * a) / 4, b = (H - h) / 2;
        if (tt >= b)
        {
            // The S-curve squeezed to height H - h: kept as points, an arc scaled in one
            // direction being no arc.
            std::vector<GeoPoint> pts;
            pts.push_back({d / 2, 0});
            ArcPoints(&pts, d / 2, tt, tt, -90, 90);
            ArcPoints(&pts, D / 2 - a, tt, tt, 180, -90);
            // Scales the curve's height of 2 * tt to H - h: tt = 5 and b = 3 give 0.6. A radius
            // near zero has no height to scale and would make the division useless.
            const double k = tt > e ? b / tt : 0.0;
            CProfileLine line(c);
            for (const GeoPoint& p : pts)
                line.To(p.x, p.y * k);
            // The slanted top and the shank form a second polyline here, so the right half of a
            // tool can consist of more than one object.
            CProfileLine(c, D / 2 - a, H - h).To(D / 2, H).To(D / 2, D / 2 + H);
        }
        else
        {
            CProfileLine(c)
                .To(d / 2, 0)
                .Arc(d / 2, tt, tt, -90, 90)
                .To(D / 2 - tt - a, H - h - tt)
                .Arc(D / 2 - a, H - h - tt, tt, 180, -90)
                .To(D / 2, H)
                .To(D / 2, D / 2 + H);
        }
        return true;
    }
    case TOOL_RAISED_PANEL_COVE:
    {
        // The quarter arc about (d/2, R) from its bottom to its right against x = D/2.
        if (R < e)
            return false;
        // The share of R that the arc has to cover sideways from d/2 to reach x = D/2; beyond 1 it
        // would never get there.
        const double u = (D - d) / 2 / R;
        if (u < -1e-12 || u > 1 + 1e-12)
            return false;
        // The clamp matters because the tolerance above lets u pass slightly over 1, where acos
        // has no value. D = 30, d = 10, R = 20 give u = 0.5, theta = -60 degrees and a sweep of
        // 30.
        const double theta = -std::acos(std::clamp(u, 0.0, 1.0));
        CProfileLine(c).To(d / 2, 0).Arc(d / 2, R, R, -90, theta / kDeg + 90).To(D / 2, D / 6 + R);
        return true;
    }
    case TOOL_RAISED_PANEL_STRAIGHT:
    {
        const double G = h * std::tan(A * kDeg);
        if (D + e < 2 * G + d || D < d)
            return false;
        // With D = 40, d = 10, H = 10, h = 5 and A = 45, G is 5 and the outline passes (5, 0),
        // (15, 5), (20, 10) and (20, 30).
        CProfileLine(c).To(d / 2, 0).To(D / 2 - G, H - h).To(D / 2, H).To(D / 2, D / 2 + H);
        return true;
    }
    // Groups and unknown kinds have no outline, so BuildProfile adds nothing for them.
    default:
        return false;
    }
}
} // namespace

void CTool::BuildProfile(CGVKCurves* c) const
{
    if (!c || DD_par_mm < e)
        return;
    // The container may already hold other curves; this mark limits both the rollback and the
    // mirroring to what is added here.
    const int before = c->GetSize();
    if (!BuildHalf(*this, c))
    {
        while (c->GetSize() > before)
            c->RemoveLast();
        return;
    }
    // Fixed before the copies are appended, otherwise the loop would go on to mirror its own
    // copies.
    const int half = c->GetSize();
    VERTEX p1, p2;
    p2.y = 1.0;
    for (int i = before; i < half; ++i)
    {
        CCadObject* src = c->GetAt(i);
        if (!src || src->IsErased())
            continue;
        CCadObject* copy = c->GetAt(c->AddCopy(src, nullptr, kKeepLayer));
        copy->Mirror(p1, p2);
    }
    c->RecalcExtents(FALSE);
}

void CTool::BuildProfile(CCadDrawing* drawing) const
{
    if (drawing && drawing->curves)
        BuildProfile(drawing->curves.get());
}

// The depth is in millimetres whatever inches says; the flag converts just the result. A ball nose
// of diameter 10 at depth 1 crosses at x = 3 and gives 6.
double CTool::GetCuttingWidth(double depth, BOOL inches) const
{
    CGVKCurves profile;
    BuildProfile(&profile);
    CCadObject line;
    line.SetLineSegment(-10000, depth, 10000, depth);
    double x = 0.0;
    for (int i = 0; i < profile.GetSize(); ++i)
    {
        CCadObject* o = profile.GetAt(i);
        if (!o || o->IsErased())
            continue;
        CVertexList points;
        o->Intersect(&line, &points, FALSE);
        for (const VERTEX* v : points)
            x = std::max(x, v->x);
    }
    double width = 2 * x;
    // Nothing crossed to the right of the axis, as for a depth beyond the top of the outline: the
    // full width of the profile is taken, or 0 when the tool has none.
    if (x < 1e-7)
    {
        CRectD r;
        profile.GetExtents(&r, FALSE);
        width = profile.GetSize() ? r.right - r.left : 0.0;
    }
    return inches ? width * 0.03937007874015748 : width;
}

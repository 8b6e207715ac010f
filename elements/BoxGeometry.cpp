// A box's solid geometry: its formers, stations, corners and front tilt, its panels' corners
// and view outlines, its section by a plane; then the flat panels with their finger joints,
// slot cuts, holes and splits.
#include "core/ModelProgress.h"
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "elements/Box.h"
#include "elements/CanopySlots.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

namespace
{
constexpr short kPanelColour = 211;
constexpr int kPanelTransparency = 25;

VERTEX V(double x, double y)
{
    return MakeVertex(x, y);
}

bool Finite(const CPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Colour(CGVKCurves& c)
{
    c.SetRegionColorAndTransparencyAll(kPanelColour, kPanelTransparency);
}

void SubtractOrCopy(CGVKCurves& target, CCadObject& region, CGVKCurves& cutters)
{
    if (cutters.GetSize() == 0)
        target.AddCopy(&region, nullptr, kCurrentLayer);
    else
        target.AddDifference(&region, &cutters);
}

// The contours of the panel minus the cutters, in place.
void SubtractFromPanel(CGVKCurves& panel, CGVKCurves& cutters)
{
    // The result is gathered apart because the panel is being walked, and the panel is emptied
    // only after the last difference. Objects that are not regions are not carried over.
    CGVKCurves result;
    for (CCadObject* o : panel)
        if (o->type == CAD_OBJ_REGION)
            result.AddDifference(o, &cutters);
    panel.DeleteContents();
    panel.Append(&result, FALSE, nullptr, FALSE);
}

// The first object's rectangle is taken as it is, so the default rectangle does not enter the
// union; an empty list returns that default.
CRectD Extents(const CGVKCurves& c)
{
    CRectD r;
    bool first = true;
    for (CCadObject* o : c)
    {
        CRectD e;
        o->GetExtents(&e);
        if (first)
            r = e;
        else
            r.UnionRect(r, e);
        first = false;
    }
    return r;
}
} // namespace

BOOL IntersectLinePlane(CPoint3D& out, const CPoint3D& planePoint, const CPoint3D& normal, const CPoint3D& a,
                        const CPoint3D& b, BOOL segment)
{
    // The point is a + t * (b - a). For a.x 0, b.x 10 and a plane at x 4 with normal (1, 0, 0),
    // w.x is -4 and d is 10, so t is 0.4 and the crossing lies at x 4.
    const CPoint3D u = b - a, w = a - planePoint;
    const double d = DotProduct(u, normal);
    // Written as a negated >= so that a NaN also counts as no crossing.
    if (!(std::fabs(d) >= 1e-7))
        return FALSE;
    const double t = -DotProduct(w, normal) / d;
    // Both ends belong to the segment: a plane through a corner of the box can hit each edge that
    // meets there, and GetSection has to merge those hits.
    if (!std::isfinite(t) || (segment && (t < 0 || t > 1)))
        return FALSE;
    out.x = a.x + t * u.x;
    out.y = a.y + t * u.y;
    out.z = a.z + t * u.z;
    return TRUE;
}

BOOL MakeQuadRegion(CCadObject& out, VERTEX a, VERTEX b, VERTEX c, VERTEX d)
{
    // A quadrilateral without area or with corners out of all measure makes no region.
    const double area =
        (a.x * b.y - b.x * a.y) + (b.x * c.y - c.x * b.y) + (c.x * d.y - d.x * c.y) + (d.x * a.y - a.x * d.y);
    // out is emptied before the check, so a refusal leaves no earlier region behind. area is twice
    // the signed area, and either winding passes; a bow-tie whose halves cancel is refused too, so
    // the corners must go round the outline.
    out.Clear(FALSE, FALSE);
    if (!std::isfinite(area) || std::fabs(area) < 1e-12)
        return FALSE;
    CCadObject line;
    line.BeginPolylineSized(a.x, a.y, 5);
    line.AppendPoint(b.x, b.y);
    line.AppendPoint(c.x, c.y);
    line.AppendPoint(d.x, d.y);
    line.AppendPoint(a.x, a.y);
    return out.SetRegionFrom(line, FALSE, FALSE, FALSE);
}

namespace
{
VERTEX Projected(const CPoint3D& q, int projection)
{
    return projection == 0 ? V(q.x, q.y) : projection == 1 ? V(q.x, q.z) : V(q.y, q.z);
}

// Closed, with area, and no two edges that do not share a corner crossing or touching.
bool IsSimplePolygon(const VERTEX* p, int n)
{
    if (n < 3)
        return false;
    const auto orient = [](const VERTEX& a, const VERTEX& b, const VERTEX& c)
    {
        const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return v > 1e-12 ? 1 : v < -1e-12 ? -1 : 0;
    };
    // Compares bounds only, so it tells whether c lies on a-b just when orient has already given
    // 0.
    const auto within = [](const VERTEX& a, const VERTEX& b, const VERTEX& c)
    {
        return std::min(a.x, b.x) - 1e-12 <= c.x && c.x <= std::max(a.x, b.x) + 1e-12 &&
               std::min(a.y, b.y) - 1e-12 <= c.y && c.y <= std::max(a.y, b.y) + 1e-12;
    };
    const auto cross = [&](const VERTEX& a, const VERTEX& b, const VERTEX& c, const VERTEX& d)
    {
        const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
        if (o1 != o2 && o3 != o4)
            return true;
        return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
               (o4 == 0 && within(c, d, b));
    };
    // Edge i and its successor share a corner, so j starts two further on; the first and last
    // edges share corner 0 and are skipped too. With four points this leaves the pairs 0-2 and
    // 1-3.
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j)
        {
            if (i == 0 && j == n - 1)
                continue;
            if (cross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                return false;
        }
    double area = 0;
    for (int i = 0; i < n; ++i)
        area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return std::fabs(area) > 1e-12;
}
} // namespace

BOOL IsProjectedPolygonSimple(const CPointList3D& points, int projection)
{
    std::vector<VERTEX> p;
    for (const auto& q : points)
        p.push_back(Projected(*q, projection));
    return IsSimplePolygon(p.data(), static_cast<int>(p.size())) ? TRUE : FALSE;
}

// An id that is found wins; otherwise the stored index is used, clamped to the list, which must
// not be empty for that. The two are then put in order and the ids rewritten to match, so ends
// found at 5 and 2 become 2 and 5.
void CBox::ResolveFormers(COrdinate& formers)
{
    const int n = formers.GetSize();
    if (n == 0)
        return;
    int a = formers.FindIndexById(IdOrdinataFrom);
    int b = formers.FindIndexById(IdOrdinataTo);
    if (a < 0)
        a = std::clamp(IndOrdinataFrom, 0, n - 1);
    if (b < 0)
        b = std::clamp(IndOrdinataTo, 0, n - 1);
    IndOrdinataFrom = std::min(a, b);
    IndOrdinataTo = std::max(a, b);
    IdOrdinataFrom = formers.GetAt(IndOrdinataFrom)->GetId();
    IdOrdinataTo = formers.GetAt(IndOrdinataTo)->GetId();
}

// Reads the working angles, not the settings, so ComputeCorners has to set them first.
// BuildUntiltTransform undoes it by the opposite turns in the opposite order; change one and the
// other must follow.
void CBox::BuildTiltTransform(CTransform3D& out, const CPoint3D& p) const
{
    out.SetIdentity();
    out.RotateYAbout(-WorkDownAngle, p.x, p.y, p.z, false);
    out.RotateZAbout(-WorkRightAngle, p.x, p.y, p.z, false);
}

void CBox::BuildUntiltTransform(CTransform3D& out, const CPoint3D& p) const
{
    out.SetIdentity();
    out.RotateZAbout(WorkRightAngle, p.x, p.y, p.z, false);
    out.RotateYAbout(WorkDownAngle, p.x, p.y, p.z, false);
}

void CBox::BuildPreviewTransform(CTransform3D& out, const CPoint3D& tilt, double flatAngle,
                                 const CPoint3D& flat) const
{
    out.SetIdentity();
    out.RotateXAbout(-flatAngle, flat.x, flat.y, flat.z, false);
    out.RotateYAbout(-WorkDownAngle, tilt.x, tilt.y, tilt.z, false);
    out.RotateZAbout(WorkRightAngle, tilt.x, tilt.y, tilt.z, false);
}

// Sets the corners of a box with upright ends, then slides the front four along the long edges
// onto the tilted plane; the rear end stays upright. On FALSE the corners keep their earlier
// values, though the former indices may already have been resolved.
BOOL CBox::ComputeCorners(CProgetto* project)
{
    if (!project || project->Formers.GetSize() == 0)
        return FALSE;
    ResolveFormers(project->Formers);
    const COrdinata* front = project->Formers.GetAt(IndOrdinataFrom);
    const COrdinata* rear = project->Formers.GetAt(IndOrdinataTo);
    if (!front || !rear)
        return FALSE;
    for (double v : {PFrontPosMM.x, PFrontPosMM.y, PRearPosMM.x, PRearPosMM.y, FrontWidthMM, FrontHeightMM,
                     RearWidthMM, RearHeightMM, GetFrontExtraLength(), GetRearExtraLength(), SpessoreMM,
                     DownAngle, RightAngle, front->PosMM, rear->PosMM})
        if (!inilists::IsSane(v))
            return FALSE;
    // The added material moves both ends outwards: formers at 100 and 200 with 10 at each end give
    // 90 and 210.
    FrontX = front->PosMM - GetFrontExtraLength();
    RearX = rear->PosMM + GetRearExtraLength();
    const double fx = PFrontPosMM.x, fy = PFrontPosMM.y, rx = PRearPosMM.x, ry = PRearPosMM.y;
    const double fw = FrontWidthMM / 2, fh = FrontHeightMM / 2, rw = RearWidthMM / 2, rh = RearHeightMM / 2;
    // The index tables below rely on this numbering: 0 to 3 front, 4 to 7 rear, with i + 4 behind
    // i; even numbers are the upper corners, odd the lower; 0, 1, 4 and 5 lie at the smaller y.
    Corners[0] = {FrontX, fx - fw, fy + fh};
    Corners[1] = {FrontX, fx - fw, fy - fh};
    Corners[2] = {FrontX, fx + fw, fy + fh};
    Corners[3] = {FrontX, fx + fw, fy - fh};
    Corners[4] = {RearX, rx - rw, ry + rh};
    Corners[5] = {RearX, rx - rw, ry - rh};
    Corners[6] = {RearX, rx + rw, ry + rh};
    Corners[7] = {RearX, rx + rw, ry - rh};
    WorkRightAngle = RightAngle;
    WorkDownAngle = DownAngle;
    if (std::fabs(DownAngle) > 1e-7 || std::fabs(RightAngle) > 1e-7)
    {
        const CPoint3D origin(0, 0, 0);
        // With both angles set, the slope of the turned normal in the x-z plane can differ from
        // DownAngle. Each pass adds what is still missing to WorkDownAngle.
        for (int i = 0; i < 100; ++i)
        {
            CTransform3D t;
            BuildTiltTransform(t, origin);
            CPoint3D d(1, 0, 0);
            t.TransformPoint(d);
            WorkDownAngle += DownAngle - std::atan2(d.z, d.x);
        }
        CPoint3D m;
        // Corners 0 and 3 are diagonal, so this is the centre of the front face, about which it
        // tilts.
        m.Midpoint(Corners[0], Corners[3]);
        CTransform3D t;
        BuildTiltTransform(t, origin);
        CPoint3D n(1, 0, 0);
        t.TransformPoint(n);
        const int pairs[4][2] = {{0, 4}, {2, 6}, {3, 7}, {1, 5}};
        CPoint3D hits[4];
        bool all = std::isfinite(WorkDownAngle);
        // The crossings are taken with the whole lines (FALSE), as a tilt moves some corners
        // beyond the front end of their edges. They are kept apart until all four exist, so a
        // failure leaves the upright face complete.
        for (int k = 0; k < 4 && all; ++k)
            all = IntersectLinePlane(hits[k], m, n, Corners[pairs[k][0]], Corners[pairs[k][1]], FALSE) &&
                  Finite(hits[k]);
        if (all)
            for (int k = 0; k < 4; ++k)
                Corners[pairs[k][0]] = hits[k];
        else
        {
            // The box goes on with an upright front and the result is still TRUE; with the working
            // angles at 0 the tilt transforms turn nothing.
            AfxMessageBox(64884, MB_OK | MB_ICONERROR);
            WorkRightAngle = WorkDownAngle = 0;
        }
    }
    SetupSides();
    return TRUE;
}

void CBox::SetupSides()
{
    // Each row goes round the panel's outline, as MakeQuadRegion needs, and BuildPanels names its
    // edges by this order: for the upper panel 0-4 is the left edge, 4-6 the rear, 6-2 the right
    // and 2-0 the front.
    static constexpr int kCorners[6][4] = {{0, 4, 6, 2}, {1, 5, 7, 3}, {1, 5, 4, 0},
                                           {3, 7, 6, 2}, {3, 1, 0, 2}, {5, 7, 6, 4}};
    const CPoint3D* c = Corners;
    // The slope of one long edge of each panel, in radians; the end panels are not stretched and
    // get 0. An upper edge rising 10 over 100 gives about 0.0997.
    const double slopes[6] = {std::atan2(c[4].z - c[0].z, c[4].x - c[0].x),
                              std::atan2(c[5].z - c[1].z, c[5].x - c[1].x),
                              std::atan2(c[5].y - c[1].y, c[5].x - c[1].x),
                              std::atan2(c[7].y - c[3].y, c[7].x - c[3].x),
                              0,
                              0};
    for (int i = 0; i < 6; ++i)
    {
        CBoxSide& s = Sides[i];
        s.Box = this;
        s.SideType = i;
        for (int k = 0; k < 4; ++k)
            s.Corners3D[k] = Corners[kCorners[i][k]];
        s.SlopeAngle = slopes[i];
        s.RefPoint = CPoint3D(FrontX, PFrontPosMM.x, PFrontPosMM.y);
    }
}

BOOL CBox::BuildViewOutlines()
{
    SideOutline.Clear(FALSE, FALSE);
    TopOutline.Clear(FALSE, FALSE);
    const CPoint3D* c = Corners;
    auto make = [](CCadObject& out, VERTEX a, VERTEX b, VERTEX d, VERTEX e)
    {
        if (MakeQuadRegion(out, a, b, d, e))
        {
            out.SetRegionFillColor(kPanelColour);
            out.SetRegionTransparency(kPanelTransparency);
        }
        else
            out.Clear(FALSE, FALSE);
    };
    // A tilted front can make the long edges unequal, so the outline is taken from one side: the
    // corners of smaller y for a positive RightAngle, else those of larger y. The top view chooses
    // likewise between upper and lower corners by DownAngle.
    if (RightAngle > 0)
        make(SideOutline, V(c[1].x, c[1].z), V(c[5].x, c[5].z), V(c[4].x, c[4].z), V(c[0].x, c[0].z));
    else
        make(SideOutline, V(c[3].x, c[3].z), V(c[7].x, c[7].z), V(c[6].x, c[6].z), V(c[2].x, c[2].z));
    if (DownAngle > 0)
        make(TopOutline, V(c[0].x, c[0].y), V(c[4].x, c[4].y), V(c[6].x, c[6].y), V(c[2].x, c[2].y));
    else
        make(TopOutline, V(c[1].x, c[1].y), V(c[5].x, c[5].y), V(c[7].x, c[7].y), V(c[3].x, c[3].y));
    return TRUE;
}

BOOL CBox::GetSection(CPointList3D& out, const CPoint3D& planePoint, const CPoint3D& planeNormal) const
{
    static constexpr int kEdges[12][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}, {0, 2}, {0, 1},
                                          {3, 1}, {3, 2}, {4, 6}, {4, 5}, {7, 5}, {7, 6}};
    if (!Finite(planePoint) || !Finite(planeNormal))
        return FALSE;
    const double tol = CadTolerance();
    CPoint3D pts[12];
    int n = 0;
    for (const auto& e : kEdges)
    {
        CPoint3D p;
        if (!IntersectLinePlane(p, planePoint, planeNormal, Corners[e[0]], Corners[e[1]], TRUE))
            continue;
        // A plane through a corner can meet three edges there and would give the same point three
        // times.
        bool seen = false;
        for (int k = 0; k < n && !seen; ++k)
            seen = p.ManhattanDistance(pts[k]) < tol;
        if (!seen)
            pts[n++] = p;
    }
    int order[12];
    for (int i = 0; i < n; ++i)
        order[i] = i;
    const auto write = [&]()
    {
        for (int i = 0; i < n; ++i)
            out.Add(pts[order[i]].x, pts[order[i]].y, pts[order[i]].z);
    };
    // A touched corner or edge gives one or two points; they are still appended although the
    // result is FALSE.
    if (n < 3)
    {
        write();
        return FALSE;
    }
    if (n == 3)
    {
        write();
        return TRUE;
    }
    const double ax = std::fabs(planeNormal.x), ay = std::fabs(planeNormal.y), az = std::fabs(planeNormal.z);
    // Drops the axis nearest the normal, so that the projection keeps as much area as possible. A
    // tie takes (x, y): for a normal of (1, 1, 0) that view is a line, the orders below all fail,
    // and the angular sort does the work.
    const int projection = az > ax && az > ay ? 0 : ay > ax && ay > az ? 1 : ax > ay && ax > az ? 2 : 0;
    if (n == 4)
    {
        // Four points can be joined in a ring in three ways, and these orders cover them; the
        // first without a crossing is taken.
        static constexpr int kOrders[4][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}};
        for (const auto& o : kOrders)
        {
            const VERTEX q[4] = {Projected(pts[o[0]], projection), Projected(pts[o[1]], projection),
                                 Projected(pts[o[2]], projection), Projected(pts[o[3]], projection)};
            if (IsSimplePolygon(q, 4))
            {
                std::copy(std::begin(o), std::end(o), order);
                write();
                return TRUE;
            }
        }
    }
    // The box is convex, so is its section: the points in angular order about their centre
    // in the plane make the polygon (also for the five and six points of oblique planes).
    CPoint3D nn = planeNormal;
    Normalize(nn);
    CPoint3D u;
    // The helper axis must not be near the normal, or the cross product would be close to zero;
    // hence y when the normal runs mostly along x.
    CrossProduct(u, nn, std::fabs(nn.x) < 0.9 ? CPoint3D(1, 0, 0) : CPoint3D(0, 1, 0));
    Normalize(u);
    CPoint3D v;
    CrossProduct(v, nn, u);
    CPoint3D c;
    for (int i = 0; i < n; ++i)
        c = c + Scaled(pts[i], 1.0 / n);
    double angle[12];
    for (int i = 0; i < n; ++i)
        angle[i] = std::atan2(DotProduct(pts[i] - c, v), DotProduct(pts[i] - c, u));
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && angle[order[j]] < angle[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    write();
    return TRUE;
}

BOOL CBox::SectionByPlane(CPointList3D* out, const CPoint3D& planePoint, const CPoint3D& planeNormal) const
{
    if (!out)
        return FALSE;
    out->RemoveAll();
    return GetSection(*out, planePoint, planeNormal);
}

// ---- panels ----

double CBoxSide::GetSlopeFactor() const
{
    if (!(std::fabs(SlopeAngle) > 1e-7))
        return 1.0;
    const double c = std::cos(SlopeAngle);
    return std::fabs(c) > 1e-12 ? 1 / c : 1.0;
}

// Stretches x from the front station, so that point stays where it is and the panel gets its true
// length along the slope. With RefPoint.x 90 and a rise of 10 over 100, the factor is about
// 1.00499 and x 190 goes to about 190.5.
double CBoxSide::DevelopX(double x) const
{
    return RefPoint.x + (x - RefPoint.x) * GetSlopeFactor();
}

void CBoxSide::Develop()
{
    const bool tilted = Box && (std::fabs(Box->DownAngle) > 1e-7 || std::fabs(Box->RightAngle) > 1e-7);
    CTransform3D untilt;
    // Of the panels, only the front lies in the tilted plane. Turning it back about the face
    // centre makes it upright, so that y and z then give its true shape; the rear is upright
    // already.
    if (SideType == kFront && tilted)
        Box->BuildUntiltTransform(untilt, RefPoint);
    for (int i = 0; i < 4; ++i)
    {
        CPoint3D c = Corners3D[i];
        switch (SideType)
        {
        case kUpper:
        case kLower:
            Flat[i] = V(DevelopX(c.x), c.y);
            break;
        case kLeft:
        case kRight:
            Flat[i] = V(DevelopX(c.x), c.z);
            break;
        case kFront:
            if (tilted)
                untilt.TransformPoint(c);
            Flat[i] = V(c.y, c.z);
            break;
        default:
            Flat[i] = V(c.y, c.z);
            break;
        }
    }
}

// Each edge is split into fifths of length s. Phase 0 notches the second and fourth, phase 1 the
// first, third and fifth, so two panels with opposite phases interlock. For L 100 and thickness 3,
// phase 0 gives 20 to 40 and 60 to 80, phase 1 gives -3 to 20, 40 to 60 and 80 to 103. A disabled
// neighbour leaves the edge straight.
void CBox::AddEdgeJoints(CGVKCurves& out, VERTEX a, VERTEX b, BOOL neighbourEnabled, int phase) const
{
    if (!neighbourEnabled)
        return;
    const double L = std::hypot(b.x - a.x, b.y - a.y), s = 0.2 * L, t = SpessoreMM;
    const int first = out.GetSize();
    auto notch = [&](double x0, double x1)
    {
        CCadObject r;
        if (MakeQuadRegion(r, V(x0, a.y - t), V(x1, a.y - t), V(x1, a.y + t), V(x0, a.y + t)))
            out.AddCopy(&r, nullptr, kCurrentLayer);
    };
    if (phase == 0)
    {
        notch(a.x + s, a.x + 2 * s);
        notch(a.x + 3 * s, a.x + 4 * s);
    }
    else
    {
        notch(a.x - t, a.x + s);
        notch(a.x + 2 * s, a.x + 3 * s);
        notch(a.x + 4 * s, a.x + 5 * s + t);
    }
    // The notches were laid out level from a, so they are now turned onto the edge. first keeps
    // those of earlier edges in out untouched, and walking backwards keeps the indices valid when
    // one is removed.
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    for (int i = out.GetSize() - 1; i >= first; --i)
    {
        CCadObject* o = out.GetAt(i);
        if (o->type != CAD_OBJ_REGION)
            out.RemoveAt(i);
        else if (std::fabs(angle) > 0)
            o->Rotate(a, angle);
    }
}

void CBox::BuildPanels(CProgetto* project)
{
    // The neighbour and phase of each edge 0-1, 1-2, 2-3, 3-0, by panel.
    static constexpr int kNeighbour[6][4] = {{2, 5, 3, 4}, {2, 5, 3, 4}, {1, 5, 0, 4},
                                             {1, 5, 0, 4}, {1, 2, 0, 3}, {1, 3, 0, 2}};
    // The two panels at a shared edge must have opposite phases: the upper panel's edges are 0,
    // and the edges that the side and end panels turn to it are 1.
    static constexpr int kPhase[6][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 1, 0},
                                         {1, 0, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    const VERTEX yAxis0 = V(0, 0), yAxis1 = V(0, 1);
    for (int i = 0; i < 6; ++i)
    {
        CBoxSide& s = Sides[i];
        // Emptied before the tests below, so a disabled or degenerate panel keeps no old curves.
        s.Panel.DeleteContents();
        if (!s.ENABLED)
            continue;
        s.Develop();
        CCadObject region;
        if (!MakeQuadRegion(region, s.Flat[0], s.Flat[1], s.Flat[2], s.Flat[3]))
            continue;
        CGVKCurves notches;
        for (int e = 0; e < 4; ++e)
            AddEdgeJoints(notches, s.Flat[e], s.Flat[(e + 1) % 4], Sides[kNeighbour[i][e]].ENABLED,
                          kPhase[i][e]);
        SubtractOrCopy(s.Panel, region, notches);
        if (i == CBoxSide::kFront)
        {
            for (CCadObject* o : s.Panel)
                o->Mirror(yAxis0, yAxis1);
            // Flat is not mirrored, so this is the slope of the lower edge before the mirroring,
            // which has reversed it: an edge rising by 0.1 now falls by 0.1, and the turn by +0.1
            // makes it level.
            s.FlatAngle = std::atan2(s.Flat[0].y - s.Flat[1].y, s.Flat[0].x - s.Flat[1].x);
            const CRectD r = Extents(s.Panel);
            s.FlatCentre = V((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            for (CCadObject* o : s.Panel)
                o->Rotate(s.FlatCentre, s.FlatAngle);
        }
        else if (i == CBoxSide::kRear)
            for (CCadObject* o : s.Panel)
                o->Mirror(yAxis0, yAxis1);
    }
    Sides[CBoxSide::kUpper].CutSlotsTopBottom(project);
    Sides[CBoxSide::kLower].CutSlotsTopBottom(project);
    Sides[CBoxSide::kLeft].CutSlotsLeftRight(project);
    Sides[CBoxSide::kRight].CutSlotsLeftRight(project);
    Sides[CBoxSide::kFront].CutSlotsFrontRear(project);
    Sides[CBoxSide::kRear].CutSlotsFrontRear(project);
    // CutSlots colours only the panels it has cut, so the others get their colour here.
    for (CBoxSide& s : Sides)
        Colour(s.Panel);
}

namespace
{
enum class PanelCut
{
    kTopBottom,
    kLeftRight,
    kFrontRear
};

void CutSlots(CBoxSide& side, CProgetto* project, PanelCut kind)
{
    if (!project)
        return;
    CGVKCurves cuts;
    // Slots and fairings name their methods differently, hence the two helpers; both gather into
    // cuts, so the subtraction is done once.
    auto slot = [&](const auto& element)
    {
        switch (kind)
        {
        case PanelCut::kTopBottom:
            element.SectionsForBoxTopBottom(side, &cuts);
            break;
        case PanelCut::kLeftRight:
            element.SectionsForBoxLeftRight(side, &cuts);
            break;
        default:
            element.SectionsForBoxFrontRear(side, &cuts);
            break;
        }
    };
    auto fairing = [&](const auto& element)
    {
        switch (kind)
        {
        case PanelCut::kTopBottom:
            element.CutBoxTopBottom(side, &cuts);
            break;
        case PanelCut::kLeftRight:
            element.CutBoxLeftRight(side, &cuts);
            break;
        default:
            element.CutBoxFrontRear(side, &cuts);
            break;
        }
    };
    for (const CWingSlot* e : project->WingSlots)
        slot(*e);
    for (const CWingSlotVert* e : project->WingSlotsVert)
        slot(*e);
    for (const CWingFairing* e : project->WingFairings)
        fairing(*e);
    for (const CWingFairingVert* e : project->WingFairingsVert)
        fairing(*e);
    for (const CCanopySlot* e : project->CanopySlots)
        slot(*e);
    if (cuts.GetSize() == 0)
        return;
    SubtractFromPanel(side.Panel, cuts);
    Colour(side.Panel);
}
} // namespace

void CBoxSide::CutSlotsTopBottom(CProgetto* project)
{
    CutSlots(*this, project, PanelCut::kTopBottom);
}

void CBoxSide::CutSlotsLeftRight(CProgetto* project)
{
    CutSlots(*this, project, PanelCut::kLeftRight);
}

void CBoxSide::CutSlotsFrontRear(CProgetto* project)
{
    CutSlots(*this, project, PanelCut::kFrontRear);
}

BOOL CBoxSide::ApplyCutOuts()
{
    PanelCut.DeleteContents();
    // Works on a copy, so Panel stays without the holes and serves as the fallback when applying
    // them throws.
    PanelCut.Copy(Panel);
    if (Alleggs.GetSize() == 0)
        return TRUE;
    try
    {
        Alleggs.ApplyTo(&PanelCut, kPanelColour, FALSE);
        Colour(PanelCut);
        return TRUE;
    }
    catch (const std::exception&)
    {
        PanelCut.Copy(Panel);
        return FALSE;
    }
}

BOOL CBoxSide::ApplySplits()
{
    Pieces.DeleteContents();
    Pieces.Copy(PanelCut);
    BOOL ok = TRUE;
    if (SplitLines.GetSize() > 0)
    {
        try
        {
            // The lines are computed from the panel without its holes, then applied to the pieces
            // that have them.
            SplitLines.ComputeAll(&Panel);
            if (!SplitLines.ApplyAll(&Pieces))
                ok = FALSE;
        }
        catch (const std::exception&)
        {
            Pieces.Copy(PanelCut);
            ok = FALSE;
        }
    }
    // Scraps under 200 in area go, but a panel in one piece stays whatever its size: 150 alone is
    // kept, beside a piece of 5000 it is removed.
    if (Pieces.GetSize() > 1)
        for (int i = Pieces.GetSize() - 1; i >= 0; --i)
            if (std::fabs(Pieces.GetAt(i)->GetArea()) < 200.0)
                Pieces.RemoveAt(i);
    Colour(Pieces);
    return ok;
}

BOOL CBox::ApplySideCutOuts()
{
    BOOL ok = TRUE;
    for (CBoxSide& s : Sides)
        if (!s.ApplyCutOuts())
            ok = FALSE;
    return ok;
}

BOOL CBox::ApplySideSplits()
{
    BOOL ok = TRUE;
    for (CBoxSide& s : Sides)
        if (!s.ApplySplits())
            ok = FALSE;
    return ok;
}

// The order matters: the outlines and panels need the corners, the cut-outs start from the panels
// and the splits from the cut-outs. A stage that fails does not stop the ones after it; it only
// makes the result FALSE.
BOOL CBox::Process(CProgetto* project, BOOL showProgress)
{
    for (CBoxSide& s : Sides)
        s.Box = this;
    std::unique_ptr<CModelProgress> progress;
    if (showProgress)
    {
        CModelProgressRequest request;
        request.text = LoadResString(64557);
        progress = MakeModelProgress(request);
        if (progress)
            progress->Step(0, 5);
    }
    BOOL ok = ComputeCorners(project);
    const auto step = [&](int k, BOOL result)
    {
        if (!result)
            ok = FALSE;
        if (progress)
            progress->Step(k, 5);
    };
    step(1, ok);
    step(2, BuildViewOutlines());
    BuildPanels(project);
    step(3, TRUE);
    step(4, ApplySideCutOuts());
    step(5, ApplySideSplits());
    return ok;
}

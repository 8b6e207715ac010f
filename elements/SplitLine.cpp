/*
 * Cuts parts in two along a line, straight or with dovetail tabs, in two stages. Compute meets the
 * line with the parts to get the end points A and B, builds the cut between them and closes it
 * against each side of a frame around the parts, giving two half regions. Apply then intersects
 * the parts with both halves and puts the pieces in their place. The stages share the derived
 * members, with valid as the gate: Compute clears it first and sets it only once both halves
 * exist, so Compute must run before Apply.
 */
#include "elements/SplitLine.h"

#include "core/GeosContext.h"
#include "core/IniFile.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "project/IniLists.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kHalfPi = 1.570796326794897;
// Steeper lines than this order their crossings by y; 45 degrees itself among them.
constexpr double kQuarterPi = 0.78539816339744830962;
// Construction lines and the frame reach this far beyond the parts.
constexpr double kFrameMargin = 10.0;
// Pieces of the frame shorter than this are no side.
constexpr double kShortSide = 0.02;
// The smallest tab pitch, in global tolerances.
constexpr double kMinPitchTolerances = 10.0;

VERTEX At(double x, double y)
{
    return MakeVertex(x, y);
}

double Dist(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

double Dist(const VERTEX& a, const GeoPoint& b)
{
    return Dist(a.x, a.y, b.x, b.y);
}

// A value a construction can work with: finite and within the sane magnitude.
bool Usable(double v)
{
    return inilists::IsSane(v);
}

// The closed frame around the parts as its five corner points (the last is the first).
struct Frame
{
    GeoPoint p[5];

    // Corners start at the lower left, so edge 0 is the bottom, 1 the right, 2 the top and 3 the
    // left. Extents of -50..50 by -20..20 give a frame of -60..60 by -30..30.
    explicit Frame(const CRectD& e)
    {
        const double l = e.left - kFrameMargin, r = e.right + kFrameMargin;
        const double b = e.bottom - kFrameMargin, t = e.top + kFrameMargin;
        p[0] = {l, b};
        p[1] = {r, b};
        p[2] = {r, t};
        p[3] = {l, t};
        p[4] = {l, b};
    }

    // The point at perimeter parameter u (edge index + fraction along it), 0 <= u <= 4.
    GeoPoint Point(double u) const
    {
        // The edge index stops at 3 so that u = 4 gives the end of the last edge, with f = 1,
        // instead of reading past p[4].
        const int i = std::clamp(static_cast<int>(std::floor(u)), 0, 3);
        const double f = u - i;
        return {p[i].x + f * (p[i + 1].x - p[i].x), p[i].y + f * (p[i + 1].y - p[i].y)};
    }

    // The frame from parameter a to parameter b (a <= b) as its points.
    std::vector<GeoPoint> Piece(double a, double b) const
    {
        std::vector<GeoPoint> out{Point(a)};
        // Starts at the first corner strictly after a and stops before b, so a corner that is
        // itself an end is not added twice. Piece(0.5, 2.5) gives Point(0.5), p[1], p[2] and
        // Point(2.5).
        for (int k = static_cast<int>(std::floor(a)) + 1; k < b && k <= 4; ++k)
            out.push_back(p[k]);
        out.push_back(Point(b));
        return out;
    }

    // Parameters where the unbounded line through c along u crosses the frame, ascending.
    std::vector<double> Crossings(GeoPoint c, GeoPoint u) const
    {
        std::vector<double> t;
        for (int i = 0; i < 4; ++i)
        {
            const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
            // Cross product of edge and line direction; close to zero means parallel, and such an
            // edge is skipped before the division. The bound scales with the edge length because u
            // has length 1.
            const double den = dx * u.y - dy * u.x;
            if (std::fabs(den) <= 1e-12 * std::hypot(dx, dy))
                continue;
            const double s = ((c.x - p[i].x) * u.y - (c.y - p[i].y) * u.x) / den;
            if (s >= -1e-12 && s <= 1 + 1e-12)
                t.push_back(i + std::clamp(s, 0.0, 1.0));
        }
        std::sort(t.begin(), t.end());
        return t;
    }
};

double PathLength(const std::vector<GeoPoint>& pts)
{
    double l = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        l += Dist(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    return l;
}

void MakePolylineOf(CCadObject* e, const std::vector<GeoPoint>& pts)
{
    e->BeginPolyline(pts.front().x, pts.front().y);
    for (size_t i = 1; i < pts.size(); ++i)
        e->AppendPoint(pts[i].x, pts[i].y);
}

// What a piece keeps of the part it came from besides its outline.
void TakeAttributes(CCadObject* piece, const CCadObject* part)
{
    piece->layer = part->layer;
    piece->color = part->color;
    piece->linetype = part->linetype;
    piece->lineweight = part->lineweight;
    for (int i = 0; i < 5; ++i)
        piece->links[i] = part->links[i];
    piece->extra1 = part->extra1;
    piece->extra2 = part->extra2;
    piece->sourceValue = part->sourceValue;
    if (piece->type == CAD_OBJ_REGION && part->type == CAD_OBJ_REGION)
    {
        piece->SetRegionFillColor(part->GetRegionFillColor());
        piece->SetRegionTransparency(part->GetRegionTransparency());
    }
}
} // namespace

CSplitLine::CSplitLine() : Angolo(kHalfPi)
{
    Pc = At(0, 0);
    A = At(0, 0);
    B = At(0, 0);
}

void CSplitLine::CopyFrom(const CSplitLine& src)
{
    if (&src == this)
        return;
    Pc = src.Pc;
    Angolo = src.Angolo;
    SLOTTED = src.SLOTTED;
    NumSlots = src.NumSlots;
    TipoAltezza = src.TipoAltezza;
    TipoFilletting = src.TipoFilletting;
    valid = src.valid;
    A = src.A;
    B = src.B;
    SlotHeight = src.SlotHeight;
    FilletRadius = src.FilletRadius;
    LineEntity.Copy(src.LineEntity);
    CutEntity.Copy(src.CutEntity);
    Halves.Copy(src.Halves);
}

void CSplitLine::LoadIni(CIniFile& ini, const CString& section, const CString& prefix)
{
    // Values are kept as stored: Compute refuses those it cannot work with.
    Pc = At(ini.GetDouble(section, prefix + "Pcx", 0.0), ini.GetDouble(section, prefix + "Pcy", 0.0));
    Angolo = ini.GetDouble(section, prefix + "Angolo", kHalfPi);
    SLOTTED = ini.GetInt(section, prefix + "SLOTTED", 0);
    NumSlots = ini.GetInt(section, prefix + "NumSlots", 2);
    TipoAltezza = ini.GetInt(section, prefix + "TipoAltezza", 1);
    TipoFilletting = ini.GetInt(section, prefix + "TipoFilletting", 2);
    // The cut and halves of an earlier Compute stay in memory, but the cleared flag keeps Apply
    // from using them with the new values.
    valid = 0;
}

void CSplitLine::SaveIni(CIniFile& ini, const CString& section, const CString& prefix) const
{
    ini.WriteDouble(section, prefix + "Pcx", Pc.x);
    ini.WriteDouble(section, prefix + "Pcy", Pc.y);
    ini.WriteDouble(section, prefix + "Angolo", Angolo);
    ini.WriteInt(section, prefix + "SLOTTED", SLOTTED);
    ini.WriteInt(section, prefix + "NumSlots", NumSlots);
    ini.WriteInt(section, prefix + "TipoAltezza", TipoAltezza);
    ini.WriteInt(section, prefix + "TipoFilletting", TipoFilletting);
}

int CSplitLine::TabsThatFit(int wanted, double length)
{
    const int n = std::max(wanted, 1);
    const double minPitch = kMinPitchTolerances * std::max(CadTolerance(), 1e-4);
    if (!std::isfinite(length) || !(length > 0))
        return 1;
    // e = L / (n + 0.5) >= minPitch
    const double most = std::floor(length / minPitch - 0.5);
    // The limit is held to 1..kMaxSplitTabs while still a double, since converting a huge quotient
    // to int would be undefined. With a tolerance of 0.01 the smallest pitch is 0.1, so a cut of
    // length 1 allows floor(10 - 0.5) = 9 tabs.
    const double cap = std::clamp(most, 1.0, static_cast<double>(kMaxSplitTabs));
    return static_cast<double>(n) > cap ? static_cast<int>(cap) : n;
}

void CSplitLine::Compute(const CGVKCurves* parts)
{
    valid = 0;
    LineEntity.Clear(FALSE, FALSE);
    CutEntity.Clear(FALSE, FALSE);
    Halves.DeleteContents();
    if (!parts || !std::isfinite(Angolo) || !Usable(Pc.x) || !Usable(Pc.y))
        return;
    WrapIntoRange(&Angolo, -kHalfPi, kHalfPi);
    CRectD ext;
    parts->MeasureExtents(&ext, FALSE);
    if (!Usable(ext.left) || !Usable(ext.right) || !Usable(ext.top) || !Usable(ext.bottom))
        return;

    const GeoPoint u{std::cos(Angolo), std::sin(Angolo)};
    LineEntity.SetLine(Pc, At(Pc.x + 50 * u.x, Pc.y + 50 * u.y), CAD_OBJ_CONSTRUCTION_LINE);
    // The line taken as unbounded: a segment through Pc reaching past every part.
    double reach = kFrameMargin;
    for (double x : {ext.left, ext.right})
        for (double y : {ext.bottom, ext.top})
            reach = std::max(reach, Dist(Pc.x, Pc.y, x, y) + kFrameMargin);
    CCadObject across;
    across.SetLine(At(Pc.x - reach * u.x, Pc.y - reach * u.y), At(Pc.x + reach * u.x, Pc.y + reach * u.y),
                   CAD_OBJ_LINE);
    CVertexList hits;
    for (CCadObject* part : *parts)
        if (!part->IsErased() && part->type != CAD_OBJ_EMPTY)
            part->Intersect(&across, &hits, FALSE);
    // The crossings of a steep line hardly differ in x, and at 90 degrees only by rounding, so y
    // decides there; the slack of 1e-12 keeps a computed 45 degrees on that side.
    if (std::fabs(Angolo) >= kQuarterPi - 1e-12)
        hits.SortByY(TRUE);
    else
        hits.SortByX(TRUE);
    if (hits.GetSize() < 2)
        return;
    // Only the outermost crossings count, so holes and gaps between parts are bridged by one cut
    // from A to B.
    A = *hits.GetAt(0);
    B = *hits.GetLast();
    if (Dist(A.x, A.y, B.x, B.y) < CadTolerance())
        return;
    BuildCutLine();

    const Frame frame(ext);
    std::vector<double> all = frame.Crossings({Pc.x, Pc.y}, u);
    std::vector<double> t;
    // A line through a corner between two edges is reported by both, for example as 1 from edge 0
    // and again from edge 1; of such near-equal neighbours the last is kept.
    for (size_t i = 0; i < all.size(); ++i)
        if (i + 1 == all.size() || all[i + 1] - all[i] >= 1e-7)
            t.push_back(all[i]);
    if (t.size() < 2)
        return;
    const double t1 = t.front(), t2 = t.back();
    // The two crossings split the frame into s before t1, r between them and q after t2. For an
    // upright line through the middle, t1 = 0.5 and t2 = 2.5, so r goes round the right-hand side,
    // while q and s together cover the left.
    const std::vector<GeoPoint> s = frame.Piece(0, t1), r = frame.Piece(t1, t2), q = frame.Piece(t2, 4);
    if (PathLength(r) < kShortSide)
        return;
    std::vector<GeoPoint> p;
    const bool sShort = PathLength(s) < kShortSide, qShort = PathLength(q) < kShortSide;
    // q comes before s because q ends at corner 0 (u = 4) and s starts there (u = 0), which makes
    // one unbroken path from t2 round to t1.
    if (!qShort)
        p = q;
    if (!sShort)
        p.insert(p.end(), s.begin(), s.end());
    if (p.size() < 2 || PathLength(p) < kShortSide)
        return;
    CCadObject sideP, sideR;
    MakePolylineOf(&sideP, p);
    MakePolylineOf(&sideR, r);
    const BOOL madeP = MakeHalf(sideP);
    const BOOL madeR = MakeHalf(sideR);
    valid = madeP && madeR ? 1 : 0;
}

void CSplitLine::ComputeFromEntity(const CCadObject* entity)
{
    CGVKCurves single;
    if (entity)
        single.AddCopy(entity, nullptr, kKeepLayer);
    Compute(entity ? &single : nullptr);
}

int CSplitLine::BuildCutLine()
{
    SlotHeight = 0;
    FilletRadius = 0;
    if (!SLOTTED)
    {
        CutEntity.BeginPolyline(A.x, A.y);
        CutEntity.AppendPoint(B.x, B.y);
        return 1;
    }
    const double L = Dist(A.x, A.y, B.x, B.y);
    const int n = TabsThatFit(NumSlots, L);
    // The reduced count replaces the stored one, so NumSlots keeps the smaller value for later
    // calls and for SaveIni.
    NumSlots = n;
    // The pitch e shares L among n tabs and half a pitch more, which leaves equal straight runs of
    // e/2 + h/4 at both ends. L = 100 with n = 2 gives e = 40; TipoAltezza 1 then gives h = 13.33
    // and TipoFilletting 2 gives r = 2.22.
    const double e = L / (n + 0.5);
    double h = 0;
    switch (TipoAltezza)
    {
    case 0:
        h = 0.2 * e;
        break;
    case 1:
        h = e / 3;
        break;
    case 2:
        h = e / 2;
        break;
    default:
        break;
    }
    double r = 0;
    switch (TipoFilletting)
    {
    case 1:
        r = h / 8;
        break;
    case 2:
        r = h / 6;
        break;
    case 3:
        r = h / 4;
        break;
    default:
        break;
    }
    SlotHeight = h;
    FilletRadius = r;
    // Built along +x from A, then turned about A onto A -> B; the tabs stand on +y, the left.
    const auto to = [this](double x, double y) { CutEntity.AppendPoint(A.x + x, A.y + y); };
    CutEntity.BeginPolylineSized(A.x, A.y, 6 * n);
    // The sides of a tab lean outwards by h/2, so its top, e/2 + h/2 wide, is broader than its
    // foot of e/2 - h/2, and this locks the pieces. With e = 40 and h = 13.33, the first tab runs
    // from (23.33, 0) over (16.67, 13.33) and (43.33, 13.33) to (36.67, 0).
    double x = e / 2 + h / 4;
    to(x, 0);
    for (int k = 1; k <= n; ++k)
    {
        to(x - h / 2, h);
        to(x + e / 2, h);
        to(x + e / 2 - h / 2, 0);
        if (k < n)
        {
            x += e;
            to(x, 0);
        }
        else
            to(L, 0);
    }
    if (FilletRadius > CadTolerance())
        FilletCutLine();
    CutEntity.Rotate(A, std::atan2(B.y - A.y, B.x - A.x));
    return 1;
}

BOOL CSplitLine::FilletCutLine()
{
    if (CutEntity.type != CAD_OBJ_POLYLINE)
        return FALSE;
    CSegmentPath path;
    if (!CutEntity.GetSegments(&path, TRUE) || path.GetSize() < 2)
        return FALSE;
    // Each corner is rounded on a path of its two segments alone, so that the work stays
    // linear in the number of corners; a rounded corner moves the next segment's start.
    std::vector<CSegment> out;
    CSegment current = *path.GetSegment(0);
    int made = 0;
    for (INT_PTR i = 1; i < path.GetSize(); ++i)
    {
        const CSegment next = *path.GetSegment(i);
        if (!current.isArc && !next.isArc)
        {
            CSegmentPath pair;
            pair.Add(current);
            pair.Add(next);
            // A rounded pair comes back as three segments: the shortened first, the arc and the
            // shortened second. The first two are finished, while the third becomes current
            // because its far end may still have a corner to round. If rounding fails, the corner
            // stays sharp.
            if (CutEntity.FilletSegmentCorner(&pair, 0, FilletRadius) && pair.GetSize() == 3)
            {
                out.push_back(*pair.GetSegment(0));
                out.push_back(*pair.GetSegment(1));
                current = *pair.GetSegment(2);
                ++made;
                continue;
            }
        }
        out.push_back(current);
        current = next;
    }
    out.push_back(current);
    if (made == 0)
        return FALSE;
    CutEntity.BeginPolyline(out.front().startX, out.front().startY);
    for (const CSegment& s : out)
        CutEntity.AppendSegment(s);
    return TRUE;
}

BOOL CSplitLine::MakeHalf(const CCadObject& sideIn)
{
    CCadObject side;
    side.Copy(sideIn);
    GeoPoint s0, s1;
    if (!side.GetEndPoint(0, &s0) || !side.GetEndPoint(1, &s1))
        return FALSE;
    // The outline runs along the cut from A to B, so the side must go from near B back to near A.
    // Comparing the two pairings shows whether it lies the other way round; without the reversal
    // the joining lines could cross.
    if (Dist(A, s0) + Dist(B, s1) < Dist(A, s1) + Dist(B, s0))
    {
        side.Reverse();
        if (!side.GetEndPoint(0, &s0) || !side.GetEndPoint(1, &s1))
            return FALSE;
    }
    if (CutEntity.type != CAD_OBJ_POLYLINE || !CutEntity.curve)
        return FALSE;
    CCadObject outline;
    outline.Copy(CutEntity);
    outline.AppendPoint(s0.x, s0.y);
    CCadObject::AppendCurve(side.GetGeometry(0), outline.curve.get());
    outline.AppendPoint(A.x, A.y);
    outline.UpdateCurveBox();
    outline.InvalidateCache();
    CCadObject* half = Halves.AddNew();
    if (!half->SetRegionFrom(outline, TRUE, FALSE, FALSE))
    {
        Halves.RemoveLast();
        return FALSE;
    }
    half->NormalizeRegionOrientation();
    return TRUE;
}

// The halves reach no further than the frame Compute laid around its parts, so the container must
// hold those parts or pieces of them; whatever lies outside would be cut off or count as a
// failure.
BOOL CSplitLine::Apply(CGVKCurves* parts) const
{
    if (!parts)
        return FALSE;
    if (!valid || Halves.GetSize() != 2)
        return TRUE;
    for (CCadObject* h : Halves)
        if (h->type != CAD_OBJ_REGION)
            return TRUE;
    CGVKCurves before(parts);
    for (CCadObject* p : *parts)
        before.AddCopy(p, nullptr, kKeepLayer);
    // Emptied entity by entity: the container keeps its tables.
    while (parts->GetSize() > 0)
        parts->RemoveLast();
    BOOL ok = TRUE;
    for (CCadObject* part : before)
    {
        if (part->IsErased() || part->type == CAD_OBJ_EMPTY)
        {
            parts->AddCopy(part, nullptr, kKeepLayer);
            continue;
        }
        // n marks where this part's pieces begin; the clean-up, area check and rollback below
        // touch only entries from there on.
        const int n = parts->GetSize();
        // Cleared per part, so an error left by an earlier part does not mark this one as failed.
        ClearGeosError();
        for (CCadObject* half : Halves)
            parts->AddGeosIntersection(part, half);
        // A degenerate ring may come back as a region without an outline.
        for (int i = parts->GetSize() - 1; i >= n; --i)
        {
            CCadObject* piece = parts->GetAt(i);
            if (piece->type == CAD_OBJ_EMPTY || !piece->curve || piece->GetVertexCount() == 0)
                parts->RemoveAt(i);
        }
        // Every part lies in one half at least: nothing back means the operation failed.
        bool failed = !GeosLastError().empty() || parts->GetSize() == n;
        if (!failed && part->type == CAD_OBJ_REGION)
        {
            // The pieces must make up the part: a piece lost to a failed conversion
            // keeps the part whole instead.
            double pieces = 0;
            for (int i = n; i < parts->GetSize(); ++i)
                pieces += parts->GetAt(i)->GetArea();
            const double whole = part->GetArea();
            // One percent of the area is allowed, plus a tiny amount so that a part of area 0 can
            // pass. For an area of 1000, pieces adding up to 985 fail and 995 pass.
            failed = std::fabs(pieces - whole) > 0.01 * whole + 1e-9;
        }
        if (failed)
        {
            while (parts->GetSize() > n)
                parts->RemoveLast();
            parts->AddCopy(part, nullptr, kKeepLayer);
            ok = FALSE;
            continue;
        }
        for (int i = n; i < parts->GetSize(); ++i)
            TakeAttributes(parts->GetAt(i), part);
    }
    parts->RecalcExtents(FALSE);
    return ok;
}

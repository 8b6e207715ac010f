/*
 * Keeps a curve as a list of control points and converts it between absolute positions, a
 * normalised frame and drawn entities. Entities and edits supply absolute positions and handles,
 * which Normalize reduces to a frame with the first point at (0, 0) and the last at (1, 1). That
 * frame is what the ini file stores and what Interpolate blends. To draw, Denormalize lays it
 * between two given points, BuildCurves makes a spline between each two successive tangent points,
 * with the through points inside it, and BuildPolyline joins the splines. Loading and
 * interpolating set normalised values, so positions must be laid out before they are read.
 */
#include "project/ControlPoints.h"

#include "core/IniFile.h"
#include "drawing/CadObjectData.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "project/IniLists.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr UINT kMsgCannotAddHere = 64429;
constexpr UINT kMsgTooNear = 64104;

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// t is not clamped, so a value outside 0 to 1 extrapolates.
double Lerp(double p, double q, double t)
{
    return p + t * (q - p);
}

// The extents grown on every side by 10 % of their width and height.
CRectD Grown(const CRectD& r)
{
    CRectD g = r;
    g.InflateRect(r.Width() * 0.1, r.Height() * 0.1);
    return g;
}

bool Inside(const CRectD& r, double x, double y)
{
    return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

// With strict bounds a rectangle of no width or height contains nothing; FindInsertIndex widens
// its box for that reason.
bool StrictlyInside(const CRectD& r, double x, double y)
{
    return x > r.left && x < r.right && y > r.bottom && y < r.top;
}

// An axis without extent gets the factor 0 instead of a division by zero, so its coordinates and
// handles normalise to 0.
double Scale(double span)
{
    return span == 0.0 ? 0.0 : 1.0 / span;
}
} // namespace

// ---- CControlPoint ----

CString CControlPoint::GetKeyPrefix(const CString& prefix, int index)
{
    // For prefix "XRCP" and index 2 the keys begin with "XRCP_#2_". Loading and saving both build
    // their keys here, so a change makes stored points unreadable.
    return FormatString("%s_#%i_", prefix.GetString(), index);
}

// Reads the type and the normalised values; the absolute ones are left alone and need Denormalize.
// It returns false when no key exists or when a number fails the sanity test.
bool CControlPoint::LoadIni(CIniFile& ini, const CString& section, const CString& prefix, int index)
{
    const CString p = GetKeyPrefix(prefix, index);
    // A point of which no key is stored lies beyond the stored list.
    bool any = false;
    // One stored key is enough for the point to count; the missing ones read as 0.
    for (const char* key :
         {"PuntoNormX", "PuntoNormY", "TipoPunto", "Tang0XNorm", "Tang0YNorm", "Tang1XNorm", "Tang1YNorm"})
        any = any || inilists::HasKey(ini, section, p + key);
    if (!any)
        return false;
    norm.x = ini.GetDouble(section, p + "PuntoNormX", 0.0);
    norm.y = ini.GetDouble(section, p + "PuntoNormY", 0.0);
    type = ini.GetInt(section, p + "TipoPunto", 0);
    tang0XNorm = ini.GetDouble(section, p + "Tang0XNorm", 0.0);
    tang0YNorm = ini.GetDouble(section, p + "Tang0YNorm", 0.0);
    tang1XNorm = ini.GetDouble(section, p + "Tang1XNorm", 0.0);
    tang1YNorm = ini.GetDouble(section, p + "Tang1YNorm", 0.0);
    return inilists::IsSane(norm.x) && inilists::IsSane(norm.y) && inilists::IsSane(tang0XNorm) &&
           inilists::IsSane(tang0YNorm) && inilists::IsSane(tang1XNorm) && inilists::IsSane(tang1YNorm);
}

// Absolute positions are not written, so after an edit Normalize must have run or the old shape is
// saved.
void CControlPoint::SaveIni(CIniFile& ini, const CString& section, const CString& prefix, int index) const
{
    const CString p = GetKeyPrefix(prefix, index);
    ini.WriteDouble(section, p + "PuntoNormX", norm.x);
    ini.WriteDouble(section, p + "PuntoNormY", norm.y);
    ini.WriteInt(section, p + "TipoPunto", type);
    ini.WriteDouble(section, p + "Tang0XNorm", tang0XNorm);
    ini.WriteDouble(section, p + "Tang0YNorm", tang0YNorm);
    ini.WriteDouble(section, p + "Tang1XNorm", tang1XNorm);
    ini.WriteDouble(section, p + "Tang1YNorm", tang1YNorm);
}

// ---- the list ----

CControlPoint* CControlPoints::GetAt(int index) const
{
    // An index out of range gives null, which the editing methods use as their validity test.
    return index >= 0 && index < GetSize() ? m_points[static_cast<size_t>(index)].get() : nullptr;
}

void CControlPoints::LoadIni(CIniFile& ini, const CString& section, const CString& name)
{
    Clear();
    const CString prefix = name + "RCP";
    // Never more points than the section has keys: a stored count sizes nothing.
    const int count = inilists::BoundedCount(ini, section, prefix + "Num");
    for (int i = 0; i < count; ++i)
    {
        // The point is read into a local first, so a rejected one adds nothing to the list and the
        // later points move up by one.
        CControlPoint read;
        if (!read.LoadIni(ini, section, prefix, i))
            continue;
        *Add() = read;
    }
}

void CControlPoints::SaveIni(CIniFile& ini, const CString& section, const CString& name) const
{
    const CString prefix = name + "RCP";
    ini.WriteInt(section, prefix + "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SaveIni(ini, section, prefix, i);
}

void CControlPoints::CopyFrom(const CControlPoints& src)
{
    // Clearing first would empty the source when a list is copied onto itself.
    if (&src == this)
        return;
    Clear();
    // Each point is duplicated, so the two lists share no points.
    for (const auto& p : src.m_points)
        m_points.push_back(std::make_unique<CControlPoint>(*p));
    m_normalized = src.m_normalized;
}

// The list owns the point. The returned pointer stays valid while the list grows, because the
// points are held by pointer, and ends with RemoveAt or Clear.
CControlPoint* CControlPoints::Add()
{
    m_points.push_back(std::make_unique<CControlPoint>());
    m_normalized = 0;
    return m_points.back().get();
}

// Inserts before an existing point. An index equal to the size is refused, so appending goes
// through Add.
CControlPoint* CControlPoints::InsertAt(int index)
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    auto it = m_points.insert(m_points.begin() + index, std::make_unique<CControlPoint>());
    m_normalized = 0;
    return it->get();
}

void CControlPoints::Clear()
{
    m_points.clear();
    m_normalized = 0;
}

void CControlPoints::RemoveAt(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    m_points.erase(m_points.begin() + index);
    m_normalized = 0;
}

CControlPoint* CControlPoints::GetLastItem() const
{
    return m_points.empty() ? nullptr : m_points.back().get();
}

int CControlPoints::AddThroughPoint(VERTEX v)
{
    CControlPoint* p = Add();
    p->type = kControlPointThrough;
    p->pos = V(v.x, v.y);
    return GetSize() - 1;
}

// An end call appends a point with its arriving tangent tang1. A start call on a list that has
// points sets the leaving tangent tang0 on the last one, so an end call followed by a start call
// makes one inner tangent point with both handles.
int CControlPoints::AddTangentPoint(VERTEX point, VERTEX handle, BOOL isEnd)
{
    CControlPoint* p = nullptr;
    if (isEnd || m_points.empty())
    {
        p = Add();
        p->pos = V(point.x, point.y);
    }
    else
        p = GetLastItem();
    if (isEnd)
    {
        // Tangents are stored relative to the point: for an end point (10, 0) with its handle at
        // (13, 0), tang1 is (3, 0).
        p->tang1X = handle.x - point.x;
        p->tang1Y = handle.y - point.y;
    }
    else
    {
        p->tang0X = handle.x - point.x;
        p->tang0Y = handle.y - point.y;
    }
    p->type = kControlPointTangent;
    return GetSize() - 1;
}

void CControlPoints::Normalize()
{
    // Fewer than two points span no frame, so the list is emptied, and pointers to its point
    // become invalid.
    if (GetSize() < 2)
    {
        Clear();
        m_normalized = 1;
        return;
    }
    const VERTEX p0 = m_points.front()->pos, pn = m_points.back()->pos;
    // For ends (10, 5) and (30, 25) both factors are 1/20, and a point at (20, 10) becomes (0.5,
    // 0.25). Handles are differences, so they are scaled without the shift.
    const double sx = Scale(pn.x - p0.x), sy = Scale(pn.y - p0.y);
    for (auto& p : m_points)
    {
        p->norm = V((p->pos.x - p0.x) * sx, (p->pos.y - p0.y) * sy);
        p->tang0XNorm = p->tang0X * sx;
        p->tang0YNorm = p->tang0Y * sy;
        p->tang1XNorm = p->tang1X * sx;
        p->tang1YNorm = p->tang1Y * sy;
    }
    m_normalized = 1;
}

// Computes absolute positions and handles from the normalised ones, which stay unchanged, so the
// same list can be laid out again between other points.
int CControlPoints::Denormalize(VERTEX a, VERTEX b)
{
    double w = b.x - a.x, h = b.y - a.y;
    VERTEX origin = a;
    // When b is lower than a, the frame starts at b, so its y axis still points up. With a = (0,
    // 10) and b = (20, 0) the origin is (20, 0), w is -20 and h is 10, and (0.5, 0.25) lands at
    // (10, 2.5).
    if (h < 0)
    {
        origin = b;
        w = -w;
        h = -h;
    }
    for (auto& p : m_points)
    {
        p->pos = V(origin.x + w * p->norm.x, origin.y + h * p->norm.y);
        p->tang0X = p->tang0XNorm * w;
        p->tang0Y = p->tang0YNorm * h;
        p->tang1X = p->tang1XNorm * w;
        p->tang1Y = p->tang1YNorm * h;
    }
    return 1;
}

CRectD CControlPoints::GetExtents() const
{
    CRectD r;
    r.SetRectEmpty();
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        const VERTEX& p = m_points[i]->pos;
        if (i == 0)
            r.SetRect(p.x, p.y, p.x, p.y);
        else
            r.SetRect(std::min(r.left, p.x), std::min(r.bottom, p.y), std::max(r.right, p.x),
                      std::max(r.top, p.y));
    }
    return r;
}

// An index out of range gives the empty rectangle.
CRectD CControlPoints::GetPairExtents(int i, int j) const
{
    CRectD r;
    r.SetRectEmpty();
    const CControlPoint* a = GetAt(i);
    const CControlPoint* b = GetAt(j);
    if (a && b)
        r.SetRect(a->pos.x, a->pos.y, b->pos.x, b->pos.y);
    return r;
}

// ---- from entities ----

BOOL CControlPoints::FromEntity(CCadObject* entity, int n)
{
    // Clearing comes before the checks, so an entity that cannot be converted leaves an empty
    // list.
    Clear();
    if (!entity)
        return FALSE;
    if (entity->type == CAD_OBJ_POLYLINE)
        return FromPolyline(entity, n);
    if (entity->type == CAD_OBJ_SPLINE)
        return FromSpline(entity, n);
    return FALSE;
}

namespace
{
// Start, n inner points evenly along the entity, end; the handles at k times the tangents.
BOOL FromEnds(CControlPoints* c, CCadObject* entity, int n, GeoPoint ts, GeoPoint te)
{
    GeoPoint s, e;
    if (!entity->GetEndPoint(0, &s) || !entity->GetEndPoint(1, &e))
        return FALSE;
    n = std::max(n, 0);
    // n inner points cut the curve into n + 1 spans, and the handles shrink to match: 3 inner
    // points give k = 0.25.
    const double k = 1.0 / (n + 1);
    c->AddStartPoint(V(s.x, s.y), V(s.x + k * ts.x, s.y + k * ts.y));
    if (n > 0)
    {
        // The division is asked for n + 2 points because it counts both ends. Entry 0 is skipped
        // as the start is already added, and the second bound covers a shorter result.
        CVertexList inner;
        entity->Divide(&inner, n + 2);
        for (INT_PTR i = 1; i <= n && i < inner.GetSize(); ++i)
            c->AddThroughPoint(*inner.GetAt(i));
    }
    c->AddEndPoint(V(e.x, e.y), V(e.x + k * te.x, e.y + k * te.y));
    // The ends must both be in the list by now, since they define the frame.
    c->Normalize();
    return TRUE;
}
} // namespace

BOOL CControlPoints::FromSpline(CCadObject* entity, int n)
{
    Clear();
    CCadSplineData* d = entity ? entity->GetSplineData() : nullptr;
    if (!d)
        return FALSE;
    // The spline's own end tangents become the handles.
    return FromEnds(this, entity, n, {d->startTangentX, d->startTangentY}, {d->endTangentX, d->endTangentY});
}

BOOL CControlPoints::FromPolyline(CCadObject* entity, int n)
{
    Clear();
    if (!entity)
        return FALSE;
    // No tangents are taken from a polyline; zero vectors put the handles on the end points.
    return FromEnds(this, entity, n, {0, 0}, {0, 0});
}

// ---- building entities ----

int CControlPoints::BuildCurves(CGVKCurves* container, VERTEX a, VERTEX b)
{
    // Laying out comes before the container test, so a call with a null container still updates
    // the absolute positions.
    Denormalize(a, b);
    if (!container)
        return 1;
    // This must be the same test as in Denormalize. There a falling pair puts the first point at
    // b, so walking the list backwards makes the pieces run from a to b.
    const bool reverse = b.y - a.y < 0;
    const int n = GetSize();
    CVertexList run;
    GeoPoint startTangent{0, 0};
    int runFirst = -1;
    // A tangent point closes the open run and starts the next, so it belongs to both splines. The
    // order tangent, through, tangent, tangent gives two splines, of three and two points. Through
    // points outside such a pair are not drawn, and a list with no tangent points gives no pieces.
    for (int k = 0; k < n; ++k)
    {
        const int index = reverse ? n - 1 - k : k;
        const CControlPoint* p = GetAt(index);
        if (p->type == kControlPointTangent)
        {
            if (run.GetSize() > 0)
            {
                run.AddVertex(p->pos.x, p->pos.y, 1);
                // Walking backwards swaps the roles of the two tangents and turns their direction.
                const GeoPoint endTangent =
                    reverse ? GeoPoint{-p->tang0X, -p->tang0Y} : GeoPoint{p->tang1X, p->tang1Y};
                CCadObject* piece = container->AddNew();
                if (!piece->SetSplineFromPoints(&run, startTangent, endTangent))
                {
                    // The end of higher list index stands for the piece that cannot be made.
                    const VERTEX at = GetAt(std::max(index, runFirst))->pos;
                    CCadPointParams params;
                    params.x = at.x;
                    params.y = at.y;
                    params.size = 5.0;
                    piece->SetPointObject(params);
                }
                run.RemoveAll();
            }
            // The run is empty here, either from the start or because the finished piece cleared
            // it.
            run.AddVertex(p->pos.x, p->pos.y, 1);
            runFirst = index;
            startTangent = reverse ? GeoPoint{-p->tang1X, -p->tang1Y} : GeoPoint{p->tang0X, p->tang0Y};
        }
        else if (p->type == kControlPointThrough && run.GetSize() > 0)
            run.AddVertex(p->pos.x, p->pos.y, 1);
    }
    return 1;
}

// Returns FALSE with the entity unchanged when no piece can be made. The control points themselves
// are laid out between a and b as a side effect.
BOOL CControlPoints::BuildPolyline(CCadObject* entity, VERTEX a, VERTEX b)
{
    if (!entity)
        return FALSE;
    CGVKCurves pieces;
    BuildCurves(&pieces, a, b);
    for (int i = 0; i < pieces.GetSize();)
    {
        CCadObject* p = pieces.GetAt(i);
        // This drops the point objects that BuildCurves leaves in place of splines it could not
        // make. The index stays put after a removal, as the next piece has moved into its place.
        if (p->type != CAD_OBJ_SPLINE)
        {
            pieces.RemoveAt(i);
            continue;
        }
        p->Explode(nullptr, nullptr, 1);
        // A piece that did not become a polyline with a curve is dropped, since the joining below
        // reads its curve.
        if (p->type != CAD_OBJ_POLYLINE || !p->curve)
        {
            pieces.RemoveAt(i);
            continue;
        }
        ++i;
    }
    if (pieces.GetSize() == 0)
        return FALSE;
    // Copy would replace the caller's id with that of the first piece, so it is kept and put back.
    const int id = entity->id;
    entity->Copy(*pieces.GetAt(0));
    entity->id = id;
    for (int i = 1; i < pieces.GetSize(); ++i)
        CCadObject::AppendCurve(pieces.GetAt(i)->curve.get(), entity->curve.get());
    // The curve has grown past the first piece, so the box and the cached data no longer match it.
    entity->UpdateCurveBox();
    entity->InvalidateCache();
    return TRUE;
}

bool CControlPoints::BuildBetween(CCadObject* target, const VERTEX& start, const VERTEX& end) const
{
    // Laying out overwrites absolute positions, so this const method works on a copy.
    CControlPoints laid;
    laid.CopyFrom(*this);
    return laid.BuildPolyline(target, start, end) != FALSE;
}

// ---- editing ----

BOOL CControlPoints::MovePoint(int index, double x, double y)
{
    CControlPoint* p = GetAt(index);
    if (!p)
        return FALSE;
    p->pos = V(-x, y);
    // Moving the first or last point changes the frame itself, so the whole list is normalised
    // again.
    Normalize();
    return TRUE;
}

BOOL CControlPoints::SetStartHandle(int index, double hx, double hy)
{
    CControlPoint* p = GetAt(index);
    if (!p)
        return FALSE;
    p->tang0X = p->pos.x - hx;
    p->tang0Y = p->pos.y - hy;
    Normalize();
    return TRUE;
}

BOOL CControlPoints::SetEndHandle(int index, double hx, double hy)
{
    CControlPoint* p = GetAt(index);
    if (!p)
        return FALSE;
    p->tang1X = hx - p->pos.x;
    p->tang1Y = hy - p->pos.y;
    Normalize();
    return TRUE;
}

BOOL CControlPoints::InsertPoint(VERTEX v, int type)
{
    // A valid result means that points i and i + 1 both exist, so the lines below need no null
    // checks. The user has already been told about a failure.
    const int i = FindInsertIndex(v.x, v.y);
    if (i < 0)
        return FALSE;
    // The neighbours are copied before the insertion, which moves the second one to i + 2.
    const VERTEX before = GetAt(i)->pos, after = GetAt(i + 1)->pos;
    CControlPoint* p = InsertAt(i + 1);
    p->type = type;
    p->pos = V(v.x, v.y);
    if (type == kControlPointTangent)
    {
        // A new tangent point gets the chord between its neighbours on both sides, so the curve
        // passes it without a corner. Neighbours (0, 0) and (10, 4) give (10, 4).
        p->tang0X = p->tang1X = after.x - before.x;
        p->tang0Y = p->tang1Y = after.y - before.y;
    }
    Normalize();
    return TRUE;
}

BOOL CControlPoints::InsertThroughPoint(VERTEX v)
{
    return InsertPoint(v, kControlPointThrough);
}

BOOL CControlPoints::InsertTangentPoint(VERTEX v)
{
    return InsertPoint(v, kControlPointTangent);
}

// Deletes in two steps: a tangent point first becomes a through point, and a second call removes
// it. FindPointNear does not return the end points, so the frame and the other points' normalised
// values stay valid.
BOOL CControlPoints::DeleteNear(double x, double y, double tolerance)
{
    const int i = FindPointNear(x, y, tolerance);
    CControlPoint* p = GetAt(i);
    if (!p)
        return FALSE;
    if (p->type == kControlPointTangent)
    {
        p->type = kControlPointThrough;
        p->tang0XNorm = p->tang0YNorm = p->tang1XNorm = p->tang1YNorm = 0;
        p->tang0X = p->tang0Y = p->tang1X = p->tang1Y = 0;
    }
    else
        RemoveAt(i);
    return TRUE;
}

// Returns the lower index of the pair that the new point falls between, or -1 after a message.
int CControlPoints::FindInsertIndex(double x, double y) const
{
    CRectD r = Grown(GetExtents());
    CRectD outer = r;
    // Without this margin a perfectly level or upright curve, whose box has no height or width,
    // would reject every position.
    outer.InflateRect(0.001, 0.001);
    if (!StrictlyInside(outer, x, y) || GetSize() < 2)
    {
        AfxMessageBox(kMsgCannotAddHere, MB_ICONINFORMATION);
        return -1;
    }
    // The smallest distance to an existing point follows the curve's size. Points spanning 100 by
    // 50 give a grown box of 120 by 60 and a distance of 1.8.
    const double d = (r.Width() + r.Height()) * 0.01;
    for (const auto& p : m_points)
        if (std::hypot(p->pos.x - x, p->pos.y - y) < d)
        {
            AfxMessageBox(kMsgTooNear, MB_ICONINFORMATION);
            return -1;
        }
    // The exact boxes of neighbouring points are tried first, and where boxes overlap the lowest
    // index wins.
    for (int i = 0; i + 1 < GetSize(); ++i)
        if (Inside(GetPairExtents(i, i + 1), x, y))
            return i;
    // The second pass widens the boxes to catch positions just beside a flat or steep span. A box
    // of 30 by 10 grows by 2 on every side.
    for (int i = 0; i + 1 < GetSize(); ++i)
    {
        CRectD pair = GetPairExtents(i, i + 1);
        const double g = (pair.Width() + pair.Height()) * 0.05;
        pair.InflateRect(g, g);
        if (Inside(pair, x, y))
            return i;
    }
    AfxMessageBox(kMsgCannotAddHere, MB_ICONINFORMATION);
    return -1;
}

// Returns the first point in list order within the tolerance, which need not be the nearest. The
// two end points are skipped.
int CControlPoints::FindPointNear(double x, double y, double tolerance) const
{
    if (!Inside(Grown(GetExtents()), x, y))
        return -1;
    for (int i = 1; i + 1 < GetSize(); ++i)
        if (std::hypot(GetAt(i)->pos.x - x, GetAt(i)->pos.y - y) < tolerance)
            return i;
    return -1;
}

int CControlPoints::CountTangentPoints() const
{
    int n = 0;
    for (const auto& p : m_points)
        n += p->type == kControlPointTangent ? 1 : 0;
    return n;
}

void CControlPoints::GetTangentPointIndices(CDWordArray* out) const
{
    out->RemoveAll();
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->type == kControlPointTangent)
            out->Add(static_cast<DWORD>(i));
}

// ---- interpolation and resampling ----

void CControlPoints::Interpolate(const CControlPoints& a, const CControlPoints& b, double t)
{
    // Clear below would erase an input that is this same list, so the work is repeated from
    // copies.
    if (&a == this || &b == this)
    {
        CControlPoints copyA, copyB;
        copyA.CopyFrom(a);
        copyB.CopyFrom(b);
        Interpolate(copyA, copyB, t);
        return;
    }
    Clear();
    const int na = a.CountTangentPoints(), nb = b.CountTangentPoints();
    // With the same number of tangent points, more than two, each stretch between them is blended
    // with its counterpart, so tangent points meet tangent points. Otherwise the whole lists are
    // blended as one section.
    if (na != nb || na <= 2)
        InterpolateSection(a, 0, a.GetSize() - 1, b, 0, b.GetSize() - 1, t);
    else
    {
        CDWordArray ia, ib;
        a.GetTangentPointIndices(&ia);
        b.GetTangentPointIndices(&ib);
        for (INT_PTR k = 0; k + 1 < ia.GetSize(); ++k)
            InterpolateSection(a, static_cast<int>(ia.GetAt(k)), static_cast<int>(ia.GetAt(k + 1)), b,
                               static_cast<int>(ib.GetAt(k)), static_cast<int>(ib.GetAt(k + 1)), t);
    }
    m_normalized = 1;
}

void CControlPoints::InterpolateSection(const CControlPoints& a, int a0, int a1, const CControlPoints& b,
                                        int b0, int b1, double t)
{
    const bool aValid = a.GetAt(a0) && a.GetAt(a1) && a0 <= a1;
    const bool bValid = b.GetAt(b0) && b.GetAt(b1) && b0 <= b1;
    // Sections with equally many points are blended point by point, which keeps the handles.
    if (aValid && bValid && a1 - a0 == b1 - b0)
    {
        const int last = a1 - a0;
        for (int k = 0; k <= last; ++k)
        {
            const CControlPoint* pa = a.GetAt(a0 + k);
            const CControlPoint* pb = b.GetAt(b0 + k);
            // A later section begins at the point where the previous one ended, so that point is
            // reused and not added twice.
            CControlPoint* p = k == 0 && GetSize() > 0 ? GetLastItem() : Add();
            p->type = kControlPointThrough;
            p->norm = V(Lerp(pa->norm.x, pb->norm.x, t), Lerp(pa->norm.y, pb->norm.y, t));
            if (pa->type == kControlPointTangent && pb->type == kControlPointTangent)
            {
                p->type = kControlPointTangent;
                // The last point's leaving tangent belongs to the next section, which sets it when
                // it reuses the point at k = 0. The arriving tangent is likewise skipped at k = 0.
                if (k == 0 || k != last)
                {
                    p->tang0XNorm = Lerp(pa->tang0XNorm, pb->tang0XNorm, t);
                    p->tang0YNorm = Lerp(pa->tang0YNorm, pb->tang0YNorm, t);
                }
                if (k > 0)
                {
                    p->tang1XNorm = Lerp(pa->tang1XNorm, pb->tang1XNorm, t);
                    p->tang1YNorm = Lerp(pa->tang1YNorm, pb->tang1YNorm, t);
                }
            }
        }
        m_normalized = 1;
        return;
    }
    // With different point counts both sections are resampled to ten points per span of the longer
    // one: 4 spans against 6 give 60 points each.
    const int m = std::max(a1 - a0, b1 - b0);
    CVertexList ra, rb;
    if (aValid && bValid && m > 0 && a.Resample(a0, a1, &ra, m * 10) && b.Resample(b0, b1, &rb, m * 10))
    {
        // Resample accepts a result that is off by one, so the two lists can differ in length.
        const INT_PTR n = std::min(ra.GetSize(), rb.GetSize());
        for (INT_PTR i = GetSize() > 0 ? 1 : 0; i < n; ++i)
        {
            CControlPoint* p = Add();
            // The ends become tangent points because BuildCurves opens and closes its splines
            // there.
            p->type = i == 0 || i == n - 1 ? kControlPointTangent : kControlPointThrough;
            p->norm = V(Lerp(ra.GetAt(i)->x, rb.GetAt(i)->x, t), Lerp(ra.GetAt(i)->y, rb.GetAt(i)->y, t));
        }
    }
    else
    {
        // If the sections cannot be blended, the nearer one is copied unchanged: t = 0.3 takes a,
        // and t = 0.5 already takes b.
        const bool fromA = t < 0.5;
        const CControlPoints& src = fromA ? a : b;
        const int s0 = fromA ? a0 : b0, s1 = fromA ? a1 : b1;
        for (int i = std::max(s0, 0); i <= s1 && i < src.GetSize(); ++i)
            m_points.push_back(std::make_unique<CControlPoint>(*src.GetAt(i)));
    }
    m_normalized = 1;
}

// Fills the list with about count points along the curve from point s to point e. The results are
// in the frame of the whole curve, not of the section, so sections of one curve still fit
// together.
BOOL CControlPoints::Resample(int s, int e, CVertexList* out, int count) const
{
    if (!out)
        return FALSE;
    out->RemoveAll();
    const int n = GetSize();
    if (s < 0 || s >= n || e < 0 || e >= n || count < 1 || count > 100000)
        return FALSE;
    // A working copy: the source keeps its absolute values. A curve not laid out yet is
    // laid in its own normalised frame.
    CControlPoints work;
    work.CopyFrom(*this);
    VERTEX first = work.GetAt(0)->pos, last = work.GetAt(n - 1)->pos;
    if (first.x == last.x && first.y == last.y)
    {
        work.Denormalize(V(0, 0), V(1, 1));
        first = work.GetAt(0)->pos;
        last = work.GetAt(n - 1)->pos;
    }
    CCadObject entity;
    if (s == 0 && e == n - 1)
        work.BuildPolyline(&entity, first, last);
    else
    {
        CVertexList points;
        // A section is drawn as a spline of its own, starting with the leaving tangent of its
        // first point.
        GeoPoint startTangent{work.GetAt(s)->tang0X, work.GetAt(s)->tang0Y};
        points.AddVertex(work.GetAt(s)->pos.x, work.GetAt(s)->pos.y, 1);
        for (int i = s + 1; i <= e; ++i)
        {
            const CControlPoint* p = work.GetAt(i);
            if (p->type == kControlPointThrough)
                points.AddVertex(p->pos.x, p->pos.y, 1);
            else if (p->type == kControlPointTangent)
            {
                // Each tangent point reached sets the entity from the points gathered since s, so
                // the last one in the section decides the result.
                points.AddVertex(p->pos.x, p->pos.y, 1);
                if (!entity.SetSplineFromPoints(&points, startTangent, {p->tang1X, p->tang1Y}))
                    return FALSE;
            }
        }
    }
    if (entity.type != CAD_OBJ_EMPTY)
        entity.Divide(out, count);
    // If no curve came out, for example because the section has no tangent point after s, evenly
    // spaced points on the straight line from s to e stand in. A count of 5 gives steps of 0.25; a
    // count of 1 gives just the start.
    if (out->GetSize() == 0)
    {
        const VERTEX ps = work.GetAt(s)->pos, pe = work.GetAt(e)->pos;
        const double step = count > 1 ? 1.0 / (count - 1) : 0.0;
        for (int i = 0; i < count; ++i)
            out->AddVertex(ps.x + i * step * (pe.x - ps.x), ps.y + i * step * (pe.y - ps.y), 1);
    }
    const double sx = Scale(last.x - first.x), sy = Scale(last.y - first.y);
    for (VERTEX* v : *out)
    {
        v->x = (v->x - first.x) * sx;
        v->y = (v->y - first.y) * sy;
    }
    // The division may miss the count by one; a larger difference is reported as failure, though
    // the points stay in the list.
    return std::abs(static_cast<int>(out->GetSize()) - count) < 2 ? TRUE : FALSE;
}

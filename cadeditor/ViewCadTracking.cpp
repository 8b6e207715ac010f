// The CAD view: the smart tracking elements through chosen points and the snap onto them
// and onto the crossing of two.
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kNearTolerance = 1e-7;

struct Foot
{
    double x = 0, y = 0, distance = 0;
    bool ok = false;
};

// The nearest point of the element's infinite line or circle.
Foot FootOn(const CSmartElement& e, double x, double y)
{
    Foot f;
    if (e.shape == 1)
    {
        const double dx = x - e.point1.x, dy = y - e.point1.y, r = std::hypot(dx, dy);
        if (!(r > 0) || !std::isfinite(e.radius))
            return f;
        f.x = e.point1.x + dx / r * e.radius;
        f.y = e.point1.y + dy / r * e.radius;
    }
    else
    {
        const double ux = e.point2.x - e.point1.x, uy = e.point2.y - e.point1.y, l2 = ux * ux + uy * uy;
        if (!(l2 > 0))
            return f;
        const double t = ((x - e.point1.x) * ux + (y - e.point1.y) * uy) / l2;
        f.x = e.point1.x + t * ux;
        f.y = e.point1.y + t * uy;
    }
    f.distance = std::hypot(f.x - x, f.y - y);
    f.ok = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.distance);
    return f;
}

void LineCircle(const CSmartElement& line, const CSmartElement& circle, std::vector<VERTEX>* out)
{
    const Foot f = FootOn(line, circle.point1.x, circle.point1.y);
    if (!f.ok || f.distance > circle.radius)
        return;
    const double ux = line.point2.x - line.point1.x, uy = line.point2.y - line.point1.y;
    const double l = std::hypot(ux, uy);
    const double h = std::sqrt(circle.radius * circle.radius - f.distance * f.distance);
    for (double s : {-1.0, 1.0})
        out->push_back(VERTEX{f.x + s * h * ux / l, f.y + s * h * uy / l, 1});
}

// The crossings of two elements (lines and circles).
std::vector<VERTEX> Crossings(const CSmartElement& a, const CSmartElement& b)
{
    std::vector<VERTEX> out;
    if (a.shape != 1 && b.shape != 1)
    {
        const double ax = a.point2.x - a.point1.x, ay = a.point2.y - a.point1.y;
        const double bx = b.point2.x - b.point1.x, by = b.point2.y - b.point1.y;
        const double den = ax * by - ay * bx;
        if (std::fabs(den) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by))
            return out;
        const double t = ((b.point1.x - a.point1.x) * by - (b.point1.y - a.point1.y) * bx) / den;
        out.push_back(VERTEX{a.point1.x + t * ax, a.point1.y + t * ay, 1});
    }
    else if (a.shape != 1)
        LineCircle(a, b, &out);
    else if (b.shape != 1)
        LineCircle(b, a, &out);
    else
    {
        const double dx = b.point1.x - a.point1.x, dy = b.point1.y - a.point1.y, d = std::hypot(dx, dy);
        if (!(d > 0) || d > a.radius + b.radius || d < std::fabs(a.radius - b.radius))
            return out;
        const double m = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
        const double h = std::sqrt(std::max(0.0, a.radius * a.radius - m * m));
        const double cx = a.point1.x + m * dx / d, cy = a.point1.y + m * dy / d;
        for (double s : {-1.0, 1.0})
            out.push_back(VERTEX{cx - s * h * dy / d, cy + s * h * dx / d, 1});
    }
    return out;
}

void Highlight(CSmartElement* e, bool on)
{
    e->object.color = on ? 252 : 251;
    e->marker = on ? 1 : 0;
}
} // namespace

void CViewCad::ClearSmartElements()
{
    m_pSmartElements->RemoveAll();
}

void CViewCad::AddGripTracking(BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    CGVKCurves* c = SnapContainer();
    if (!c)
        return;
    for (INT_PTR i = 0; i < m_gripHitIds.GetSize() && i < m_gripHitIndices.GetSize(); ++i)
        if (CCadObject* o = c->FindById(static_cast<int>(m_gripHitIds[i])))
            o->AddGripTrackingElements(static_cast<int>(m_gripHitIndices[i]), m_pSmartElements.get(), TRUE,
                                       &m_snap);
    for (INT_PTR i = 0; i < m_charHitIds.GetSize() && i < m_charHitIndices.GetSize(); ++i)
        if (CCadObject* o = c->FindById(static_cast<int>(m_charHitIds[i])))
            o->AddType2GripTrackingElements(static_cast<int>(m_charHitIndices[i]), m_pSmartElements.get(),
                                            TRUE, &m_snap);
}

void CViewCad::AddPolarTracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_pSmartElements->AddLine(x, y, m_dLastSegmentAngle, TRACK_TANGENT);
    m_pSmartElements->AddLine(x, y, m_dLastSegmentAngle + kPi / 2, TRACK_PERPENDICULAR);
    m_pSmartElements->AddLine(x, y, 0, TRACK_ORTHO);
    m_pSmartElements->AddLine(x, y, kPi / 2, TRACK_ORTHO);
}

void CViewCad::AddOrthoTracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_pSmartElements->AddLine(x, y, 0, TRACK_ORTHO);
    m_pSmartElements->AddLine(x, y, kPi / 2, TRACK_ORTHO);
}

void CViewCad::Add45Tracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_pSmartElements->AddLine(x, y, kPi / 4, TRACK_45);
    m_pSmartElements->AddLine(x, y, 3 * kPi / 4, TRACK_45);
}

void CViewCad::AddObjectTracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    CGVKCurves* c = SnapContainer();
    if (!c || !std::isfinite(x) || !std::isfinite(y))
        return;
    CDWordArray ids;
    c->CollectPicked(x, y, kNearTolerance, &ids, nullptr, nullptr, nullptr, FALSE);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    {
        CCadObject* o = c->FindById(static_cast<int>(ids[i]));
        double nx = 0, ny = 0, angle = 0;
        if (!o || !o->GetNearestPoint(x, y, &nx, &ny, &angle) || !std::isfinite(angle))
            continue;
        m_pSmartElements->AddLine(x, y, angle, TRACK_TANGENT);
        m_pSmartElements->AddLine(x, y, angle + kPi / 2, TRACK_PERPENDICULAR);
    }
}

BOOL CViewCad::SnapToSmartElements(VERTEX* point)
{
    // Emptied first: the crossing and the snapped element set it below.
    m_strSmartTooltip.Empty();
    if (!point || !std::isfinite(point->x) || !std::isfinite(point->y))
        return FALSE;
    const VERTEX p0 = *point;
    const double d = std::fabs(m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel));
    double best = d;
    VERTEX p = p0;
    CSmartElement* snapped = nullptr;
    std::vector<CSmartElement*> near;
    for (int i = 0; i < m_pSmartElements->GetSize(); ++i)
    {
        CSmartElement* e = m_pSmartElements->GetAt(i);
        if (!e)
            continue;
        Highlight(e, false);
        const Foot f = FootOn(*e, p.x, p.y);
        if (!f.ok)
            continue;
        if (f.distance <= d)
            near.push_back(e);
        if (f.distance < best)
        {
            p.x = f.x;
            p.y = f.y;
            const double fromStart = std::hypot(f.x - p0.x, f.y - p0.y);
            if (fromStart < best)
            {
                best = fromStart;
                snapped = e;
            }
        }
    }
    if (near.size() == 2)
    {
        Highlight(near[0], true);
        Highlight(near[1], true);
        double nearest = -1;
        VERTEX crossing{};
        for (const VERTEX& v : Crossings(*near[0], *near[1]))
        {
            const double dist = std::hypot(v.x - p0.x, v.y - p0.y);
            if (std::isfinite(dist) && (nearest < 0 || dist < nearest))
            {
                nearest = dist;
                crossing = v;
            }
        }
        if (nearest >= 0 && nearest <= d)
        {
            p.x = crossing.x;
            p.y = crossing.y;
        }
        m_strSmartTooltip.Format("Inters: %s/%s", near[0]->GetKindName().GetString(),
                                 near[1]->GetKindName().GetString());
    }
    else if (snapped)
    {
        Highlight(snapped, true);
        m_strSmartTooltip = snapped->GetKindName();
    }
    if (!snapped)
        return FALSE;
    point->x = p.x;
    point->y = p.y;
    return TRUE;
}

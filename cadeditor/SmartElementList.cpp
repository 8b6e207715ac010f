/*
 * Keeps the lines and circles a point can be tracked along, without duplicates. AddLine,
 * AddLineThroughPoints and AddCircle check their input and fill a candidate; AddCandidate asks
 * Contains whether an equal element exists and otherwise has AddCopy store a copy and build its
 * drawing object. They return the new index, or -1 for bad input or a duplicate. The list owns its
 * elements, so a pointer from GetAt is valid until RemoveAll or the end of the list.
 */
#include "cadeditor/SmartElementList.h"

#include "core/Finite.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/StringTable.h"

#include <cmath>

namespace
{
// Serves both as a distance and as an angle in radians.
constexpr double kEqual = 1e-7;
constexpr double kPi = 3.14159265358979323846;
constexpr short kSmartColor = 251;

VERTEX Vertex(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

double DirectionOf(const CSmartElement& e)
{
    return std::atan2(e.point2.y - e.point1.y, e.point2.x - e.point1.x);
}
} // namespace

void CSmartElement::BuildObject()
{
    // Cleared first, so a rebuilt element keeps nothing of its former geometry. The colour set at
    // the end is also the one of an element that is not highlighted.
    object.Clear(FALSE, FALSE);
    if (shape == 0)
        object.SetLine(point1, point2, CAD_OBJ_CONSTRUCTION_LINE);
    else if (shape == 1)
        object.SetCircle({point1.x, point1.y}, radius);
    object.Select(TRUE, 0);
    object.SetColor(kSmartColor);
}

CString CSmartElement::GetKindName() const
{
    switch (kind)
    {
    case TRACK_CIRCLE:
        return LoadResString(63204);
    case TRACK_ORTHO:
        return LoadResString(63556);
    case TRACK_PERPENDICULAR:
        return LoadResString(63557);
    case TRACK_TANGENT:
        return LoadResString(63558);
    case TRACK_45:
        return LoadResString(63781);
    default:
        return CString();
    }
}

CSmartElementList::~CSmartElementList() = default;

CSmartElement* CSmartElementList::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_elements[static_cast<size_t>(index)].get() : nullptr;
}

int CSmartElementList::AddLineThroughPoints(const VERTEX& p1, const VERTEX& p2, int kind)
{
    // Two identical points define no direction.
    if (!Finite(p1) || !Finite(p2) || (p1.x == p2.x && p1.y == p2.y))
        return -1;
    auto e = std::make_unique<CSmartElement>();
    e->shape = 0;
    e->kind = kind;
    e->point1 = p1;
    e->point2 = p2;
    return AddCandidate(std::move(e));
}

int CSmartElementList::AddLine(double x, double y, double angle, int kind)
{
    if (!std::isfinite(angle))
        return -1;
    // The length only sets where the second point lies; for tracking, the direction counts. An
    // angle of pi/2 puts it straight above the first.
    const double length = GeoGetToleranceFactor();
    return AddLineThroughPoints(Vertex(x, y),
                                Vertex(x + length * std::cos(angle), y + length * std::sin(angle)), kind);
}

int CSmartElementList::AddCircle(const VERTEX& centre, double radius)
{
    if (!Finite(centre) || !std::isfinite(radius))
        return -1;
    auto e = std::make_unique<CSmartElement>();
    e->shape = 1;
    e->kind = TRACK_CIRCLE;
    e->point1 = centre;
    e->radius = radius;
    return AddCandidate(std::move(e));
}

// Besides searching, this may turn the candidate: an ortho line is rotated by the grid angle in
// place, and AddCandidate then stores the turned line. Calling it twice on one candidate would
// turn it twice.
bool CSmartElementList::Contains(CSmartElement& c) const
{
    const double grid = g_Opzioni.m_dGridAngle;
    if (c.shape == 0 && c.kind == TRACK_ORTHO && !(std::fabs(grid) < kEqual))
    {
        // For a line along an axis one of the two terms is zero, up to rounding, so the sum is its
        // length.
        const double l = std::fabs(c.point2.x - c.point1.x) + std::fabs(c.point2.y - c.point1.y);
        const double a = DirectionOf(c) + grid;
        c.point2.x = c.point1.x + l * std::cos(a);
        c.point2.y = c.point1.y + l * std::sin(a);
    }
    for (const auto& e : m_elements)
    {
        if (e->shape != c.shape)
            continue;
        if (c.shape == 1)
        {
            if (std::hypot(e->point1.x - c.point1.x, e->point1.y - c.point1.y) < kEqual &&
                std::fabs(e->radius - c.radius) < kEqual)
                return true;
        }
        else if (c.shape == 0)
        {
            double d = std::fabs(DirectionOf(*e) - DirectionOf(c));
            // The directions can differ by up to 2 pi. 3pi/4 and -3pi/4 differ by 3pi/2, which
            // becomes pi/2: not parallel. A difference of pi is the same line drawn backwards.
            while (d > kPi + kEqual)
                d -= kPi;
            const bool parallel = d < kEqual || std::fabs(d - kPi) < kEqual;
            // Parallel and through a point of the existing line means the same line. The kind is
            // not compared, so the element added first keeps its own.
            if (parallel && e->object.HitTest(c.point1.x, c.point1.y, kEqual, FALSE))
                return true;
        }
    }
    return false;
}

int CSmartElementList::AddCopy(const CSmartElement& src)
{
    auto e = std::make_unique<CSmartElement>();
    e->shape = src.shape;
    e->kind = src.kind;
    e->point1 = src.point1;
    e->point2 = src.point2;
    e->radius = src.radius;
    e->object.Copy(src.object);
    e->marker = src.marker;
    // Builds the drawing object from the copied points; Contains relies on it for its hit test of
    // later candidates.
    e->BuildObject();
    m_elements.push_back(std::move(e));
    return GetSize() - 1;
}

void CSmartElementList::RemoveAll()
{
    m_elements.clear();
}

int CSmartElementList::AddCandidate(std::unique_ptr<CSmartElement> candidate)
{
    candidate->marker = 0;
    if (Contains(*candidate))
        return -1;
    return AddCopy(*candidate);
}

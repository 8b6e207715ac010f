// The CAD view: the cursor's snapped point (object snap, grid, smart tracking, polar,
// parallel, ortho, radial, grips) and the tracking rays, circles and markers it shows.
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/CursorAngles.h"
#include "cadeditor/ViewCad.h"
#include "core/Finite.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObjectKinds.h"

#include <QCursor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace cursorangles;

// Returns null when the view has no drawing, so callers test the result before using it.
CGVKCurves* CViewCad::SnapContainer() const
{
    CCadDrawing* d = GetDrawing();
    return d ? d->GetCurves() : nullptr;
}

BOOL CViewCad::SnapToGrid(VERTEX* point)
{
    return SnapGridPoint(point);
}

BOOL CViewCad::SnapOrtho(VERTEX* point, const VERTEX& base)
{
    return SnapOrthoPoint(point, base);
}

BOOL CViewCad::SnapPolar(VERTEX* point, const VERTEX& base)
{
    return SnapPolarPoint(point, base, m_dLastSegmentAngle);
}

// Turns the point around base onto the direction of the remembered parallel candidate, keeping its
// distance from base. The old marker and indicator are dropped first, so a failed attempt leaves
// neither behind.
BOOL CViewCad::SnapParallel(VERTEX* point, const VERTEX& base)
{
    const BOOL was = m_bParallelMarker;
    m_bParallelMarker = FALSE;
    m_pParallelIndicator.reset();
    CGVKCurves* c = SnapContainer();
    if (!point || !c)
        return FALSE;
    CSnapCandidateList* list = c->GetSnapCandidates();
    const CSnapCandidate* candidate = list->GetAt(list->FindByKind(SNAP_PARALLEL, 1));
    if (!candidate)
        return FALSE;
    const double r = std::hypot(point->x - base.x, point->y - base.y);
    const double direction = std::atan2(candidate->data.values[1], candidate->data.values[0]);
    // Written as a negated comparison so that a NaN distance is refused along with one that is too
    // short to have a direction.
    if (!(r >= kTiny) || !std::isfinite(direction))
        return FALSE;
    const double a = DirectionOf(base, *point);
    // Picks whichever of the two opposite ways along the direction lies nearer to the cursor. With
    // direction 0 and a = 3.0, (3.0 + 6.283 + 1.571) / 3.1416 is about 3.45, trunc gives 3, and 3
    // * kPi points the same way as kPi.
    const double turned = std::trunc((a + kTwoPi - direction + kPi / 2) / kPi) * kPi + direction;
    // The angular gap becomes an arc length so it can be compared with a pixel tolerance: 0.02
    // radians at distance 100 is 2 units. Far from base, the same angle is therefore harder to
    // catch.
    const double off = r * AngleBetween(turned, a);
    const double tolerance = std::fabs(m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel));
    if (!(off >= kTiny && off <= tolerance))
        return FALSE;
    if (!Take(point, base.x + r * std::cos(turned), base.y + r * std::sin(turned)))
        return FALSE;
    m_bParallelMarker = TRUE;
    // The indicator runs along the remembered direction through the base point.
    m_pParallelIndicator = std::make_unique<CCadObject>();
    // Take has already moved the point, so this line passes through the snapped position and not
    // the raw cursor.
    m_pParallelIndicator->SetLine(base, *point, CAD_OBJ_CONSTRUCTION_LINE);
    if (!was)
        viewport()->update();
    return TRUE;
}

// Keeps the cursor's direction from base and rounds its distance to a multiple of the radial
// spacing. A spacing or distance below kTiny, or NaN, gives no snap.
BOOL CViewCad::SnapRadial(VERTEX* point, const VERTEX& base)
{
    const double s = g_Opzioni.m_dRadialSnapSpace;
    if (!point || !(s >= kTiny))
        return FALSE;
    const double r = std::hypot(point->x - base.x, point->y - base.y);
    if (!(r >= kTiny))
        return FALSE;
    // Rounds to the nearest ring but never to ring zero, which would put the point on base. With
    // spacing 5, a distance of 12.4 gives trunc(2.98) * 5 = 10, and a distance of 1 gives 0,
    // raised to 5.
    const double snapped = std::max(std::trunc(r / s + 0.5) * s, s);
    const double tolerance = std::fabs(m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel));
    if (!(std::fabs(r - snapped) <= tolerance))
        return FALSE;
    const double a = std::atan2(point->y - base.y, point->x - base.x);
    return Take(point, base.x + snapped * std::cos(a), base.y + snapped * std::sin(a));
}

// Adds a diamond with a cross inside it, sized in pixels and converted to world units so it looks
// the same at each zoom. The first corner is appended again at the end to close the outline.
// Nothing is added if the container is null or a value is not finite.
void CViewCad::AddTrackingMarker(CGVKCurves* container, double x, double y, int pixels)
{
    const double d = std::fabs(m_mapping.PixelsToLength(pixels));
    if (!container || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(d))
        return;
    CCadObject* diamond = container->AddNew();
    diamond->BeginPolyline(x, y + d);
    diamond->AppendPoint(x + d, y);
    diamond->AppendPoint(x, y - d);
    diamond->AppendPoint(x - d, y);
    diamond->AppendPoint(x, y + d);
    container->AddNew()->SetLine(MakeVertex(x - d, y), MakeVertex(x + d, y), CAD_OBJ_LINE);
    container->AddNew()->SetLine(MakeVertex(x, y + d), MakeVertex(x, y - d), CAD_OBJ_LINE);
}

// Runs the snaps in a fixed order, each starting from the point the one before it left, so a later
// snap can override an earlier one. Both point and pixel are updated in place. The return value is
// not about snapping: it is 1 when the movement counts as a drag, otherwise 0.
int CViewCad::SnapCursorPoint(VERTEX* point, CPoint* pixel, BOOL keepObjectSnap)
{
    if (!pixel || !point)
        return 0;
    double wx = 0, wy = 0;
    ClientToWorld(pixel->x, pixel->y, &wx, &wy);
    const bool mapped = Take(point, wx, wy);
    int drag = 1;
    // Without a drag in progress, a cursor less than 35 pixels from the press on both axes still
    // counts as a click: 34 gives 0, 35 on either axis gives 1.
    if (!m_bCursorValid)
        drag = 0;
    else if (m_nDragKind == 0 && std::abs(pixel->x - m_ptLeftPress.x) < 35 &&
             std::abs(pixel->y - m_ptLeftPress.y) < 35)
        drag = 0;
    if (!mapped)
        return drag;

    const COpzioni& o = g_Opzioni;
    const CCadViewHooks& hooks = CadViewHooks();
    const bool ctrl = hooks.ctrlDown && hooks.ctrlDown();
    // Holding Ctrl widens the reach for the grips being edited, at the end of this method. The max
    // keeps a magnify factor of 0 from shrinking it to nothing.
    const double aperture = std::fabs(m_mapping.PixelsToLength(o.m_iPickBoxSizePixel + 1)) *
                            (ctrl ? std::max(1, o.m_iMagnifyFactor) : 1);
    const double markerRadius = std::fabs(m_mapping.PixelsToLength(o.m_iAutosnapmarkerSizePixel));
    // Kept to tell at the end whether a snap moved the pixel.
    const CPoint start = *pixel;
    // Must be called after each accepted snap, or pixel would lag behind point and the mouse
    // cursor would be put in the wrong place.
    const auto follow = [&]
    {
        const QPoint q = WorldToClient(point->x, point->y);
        pixel->x = q.x();
        pixel->y = q.y();
    };
    const VERTEX base = m_ptReference;
    const bool haveBase = m_bPointAccepted && Finite(base);
    // Polar, ortho and radial snaps need both a base point and one of these two input modes.
    const bool directional = m_nPointInput == 2 || m_nPointInput == 3;
    CGVKCurves* container = SnapContainer();

    // Object snap from the candidates the search keeps.
    m_bObjectSnapActive = FALSE;
    if (m_bPointRequested && m_snap.m_bObjectSnap && container)
    {
        CSnapCandidateList* list = container->GetSnapCandidates();
        double sx = point->x, sy = point->y;
        int kind = 0, id = -1;
        if (list->FindNearest(&sx, &sy, markerRadius, &kind, &id) && Take(point, sx, sy))
        {
            m_bObjectSnapActive = TRUE;
            m_ptObjectSnap = *point;
            m_nObjectSnapKind = kind;
            m_nObjectSnapId = id;
            follow();
            // The caller is accepting the point. A deferred perpendicular or tangent cannot be
            // settled yet, so its object and point are stored for later. The candidates are then
            // emptied and flagged as changed, so they do not carry over to the next point.
            if (keepObjectSnap)
            {
                if (kind == SNAP_DEFERRED_PERPENDICULAR || kind == SNAP_DEFERRED_TANGENT)
                {
                    m_bDeferredPerpendicular = kind == SNAP_DEFERRED_PERPENDICULAR;
                    m_bDeferredTangent = kind == SNAP_DEFERRED_TANGENT;
                    m_nDeferredObjectId = id;
                    m_ptDeferredReference = *point;
                }
                list->RemoveAll();
                list->SetChanged(1);
            }
        }
    }

    if (m_snap.m_bGridSnap && m_nPointInput >= 1 && m_nPointInput <= 3 && SnapToGrid(point))
        follow();

    // Markers and helper objects belong to one cursor position, so they are cleared before the
    // tracking snaps set them afresh.
    m_bTrackingMark = m_bPolarMarker = m_bOrthoMarker = m_bRadialMarker = m_bSmartMarker = FALSE;
    m_pTrackingHelpers->DeleteContents();

    if ((m_bPointRequested || m_nCommand == 6) && m_snap.m_bSmartPolarSnap && SnapToSmartElements(point))
    {
        m_bSmartMarker = TRUE;
        follow();
    }
    if (m_snap.m_bPolarSnap && haveBase && directional && SnapPolar(point, base))
    {
        m_bPolarMarker = m_bTrackingMark = TRUE;
        follow();
    }
    if (m_bPointRequested && m_snap.m_bObjectSnap && haveBase && SnapParallel(point, base))
    {
        m_bTrackingMark = TRUE;
        // The parallel direction has replaced the polar one, so the polar marker would now be
        // misleading.
        m_bPolarMarker = FALSE;
        follow();
    }
    if (m_snap.m_bOrthoSnap && haveBase && directional && SnapOrtho(point, base))
    {
        m_bOrthoMarker = m_bTrackingMark = TRUE;
        follow();
    }
    if (m_snap.m_bReserved && haveBase && directional)
    {
        if (SnapRadial(point, base))
        {
            m_bRadialMarker = TRUE;
            m_ptRadialResult = *point;
            follow();
        }
        const double r = std::hypot(point->x - base.x, point->y - base.y);
        // The circle passes through the current point whether or not the radial snap took hold.
        // The minimum radius avoids a degenerate circle when the cursor sits on base.
        if (r > o.m_dTollUnits)
        {
            CCadObject* circle = m_pTrackingHelpers->AddNew();
            circle->SetCircle(GeoPoint{base.x, base.y}, r);
            circle->Select(TRUE, 0);
            m_bTrackingMark = TRUE;
        }
    }
    if (m_bTrackingMark)
    {
        const VERTEX reference = m_ptBase;
        const short din = m_pCurvaDin1 ? m_pCurvaDin1->GetType() : 0;
        // True when m_ptBase differs from base, the command is not 23 to 25, and the object being
        // drawn is of a kind from line to ray, or a polyline outside steps 118 to 135.
        const bool away = std::hypot(reference.x - base.x, reference.y - base.y) > kTiny &&
                          (m_nCommand < 23 || m_nCommand > 25) &&
                          ((din >= CAD_OBJ_LINE && din <= CAD_OBJ_RAY) ||
                           (din == CAD_OBJ_POLYLINE && (m_nStep < 118 || m_nStep > 135)));
        CCadObject* ray = m_pTrackingHelpers->AddNew();
        // The ray starts at the point and leads away from base: base (0,0) and point (3,4) give a
        // second point of (6,8). In the other case it starts at base and runs through the point.
        if (away)
            ray->SetLine(*point, MakeVertex(2 * point->x - base.x, 2 * point->y - base.y), CAD_OBJ_RAY);
        else
            ray->SetLine(base, *point, CAD_OBJ_RAY);
        ray->Select(TRUE, 0);
        AddTrackingMarker(m_pTrackingHelpers.get(), point->x, point->y, 8);
    }
    if (m_bPolarMarker || m_bOrthoMarker || m_bRadialMarker)
        m_ptTrackingBase = *point;

    // Grips: the hovered grip of an entity showing grips, then the grips being edited.
    m_bGripHover = FALSE;
    // An object snap takes precedence: a hovered grip must not pull the point off it.
    if (!m_bObjectSnapActive && container)
    {
        int g1 = -1, g2 = -1, g4 = -1;
        double hx = point->x, hy = point->y;
        const double tolerance = std::fabs(m_mapping.PixelsToLength(o.m_iGripSizePixel));
        if (container->FindGripEntity(point->x, point->y, tolerance, &g1, &g2, &g4, &hx, &hy, &m_dc) &&
            Take(point, hx, hy))
        {
            follow();
            // The indexes start at -1, so a search that succeeds without setting one still moves
            // the point but does not count as hovering a grip.
            if (g1 >= 0 || g2 >= 0 || g4 >= 0)
            {
                m_bGripHover = TRUE;
                m_ptHoveredGrip = *point;
            }
        }
    }
    // There is no break, so each later grip is tested against the point as already moved by an
    // earlier match, and the last match wins.
    if (m_nDragKind != 0 || m_bMultiGrip)
        for (INT_PTR i = 0; i < m_pSelectedVertices->GetSize(); ++i)
        {
            const VERTEX& grip = m_pSelectedVertices->GetRecord(i)->vertex;
            if (std::hypot(grip.x - point->x, grip.y - point->y) < aperture && Take(point, grip.x, grip.y))
            {
                follow();
                m_bGripHover = TRUE;
                m_ptHoveredGrip = *point;
            }
        }

    // The mouse cursor is moved only if a snap changed the pixel. A hook in m_moveCursor replaces
    // the real move; otherwise the position is mapped from the viewport, because QCursor::setPos
    // expects screen coordinates.
    if (pixel->x != start.x || pixel->y != start.y)
    {
        const QPoint q(pixel->x, pixel->y);
        if (m_moveCursor)
            m_moveCursor(this, q);
        else
            QCursor::setPos(viewport()->mapToGlobal(q));
    }
    return drag;
}

/*
 * Lets the user add, delete and drag the control points of a spar's path in top and side view,
 * over an outline drawing. The spar's two lists hold points relative to each view's nose marker;
 * RebuildPaths turns them into one spline and a set of point objects in world coordinates, which
 * are what gets drawn, snapped to and hit. TrovaCosaHoCliccato leaves the hit lists and flags that
 * ProcessClick then acts on. ResetCommand stores the lists as the state AbortCommand returns to,
 * so every finished edit must end in it.
 */
#include "shapeeditors/ChildViewCustomPath.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/OutlineShared.h"
#include "project/Progetto.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A NaN scale compares unequal to 0, so the isfinite tests are needed to turn it away too.
bool Usable(const CViewMapping& m)
{
    return m.scaleX != 0 && m.scaleY != 0 && std::isfinite(m.scaleX) && std::isfinite(m.scaleY);
}

// Only the last entry of a hit list stays.
void KeepLast(CDWordArray* ids, CDWordArray* indices)
{
    // The two arrays run in parallel, so an entry must leave both at the same position.
    while (ids->GetSize() > 1)
    {
        ids->RemoveAt(0);
        indices->RemoveAt(0);
    }
}
} // namespace

// Looks for the two marker points of a layer and tells them apart by x alone. The outputs are
// written only on success, so the caller's earlier values survive a missing layer or a wrong
// number of points.
bool FindReferencePoints(const CGVKCurves& curves, const char* layer, VERTEX* nose, VERTEX* tail)
{
    const short index = outline::FindLayer(curves, layer);
    if (index < 0)
        return false;
    std::vector<VERTEX> points;
    for (CCadObject* o : curves)
        if (!o->IsErased() && o->layer == index && o->type == CAD_OBJ_POINT)
            points.push_back(outline::PointPosition(o));
    // One marker or three give no clear pair, so exactly two are required.
    if (points.size() != 2)
        return false;
    // The order of the objects in the drawing does not matter: points at x 900 and 50 give a nose
    // at 50 and a tail at 900.
    if (points[1].x < points[0].x)
        std::swap(points[0], points[1]);
    *nose = points[0];
    *tail = points[1];
    return true;
}

// Takes the extents of the curves, then widens them to hold the grip points of the closed splines,
// since a grip can lie off its curve. The rectangle only grows, with y pointing up: bottom takes
// the minimum and top the maximum.
void GetOutlineExtents(const CGVKCurves& curves, CRectD* out)
{
    // Recalculating the extents needs a non-const object.
    auto& c = const_cast<CGVKCurves&>(curves);
    c.RecalcExtents(FALSE);
    c.GetExtents(out, FALSE);
    const short topLeft = outline::FindLayer(curves, kLayerTopLeft);
    for (CCadObject* o : curves)
    {
        if (o->IsErased() || o->type != CAD_OBJ_SPLINE || o->layer == topLeft || !o->IsClosed())
            continue;
        CVertexList grips;
        if (!o->GetGripPoints(&grips, TRUE))
            continue;
        for (INT_PTR i = 0; i < grips.GetSize(); ++i)
        {
            const VERTEX* p = grips.GetAt(i);
            if (!std::isfinite(p->x) || !std::isfinite(p->y))
                continue;
            out->left = std::min(out->left, p->x);
            out->right = std::max(out->right, p->x);
            out->bottom = std::min(out->bottom, p->y);
            out->top = std::max(out->top, p->y);
        }
    }
}

CChildViewCustomPath::CChildViewCustomPath(CProgetto* project, CSpar* spar, CCadDrawing* outline,
                                           QWidget* parent)
    : CShapeEditorWnd(parent), m_pProject(project), m_pOutline(outline), m_pSpar(spar),
      m_pTopPaths(std::make_unique<CCadDrawing>()), m_pSidePaths(std::make_unique<CCadDrawing>())
{
    // Both drawings get a curve set at once, because RebuildPaths and the hit search use it
    // without a null test.
    m_pTopPaths->SetCurves("", std::make_unique<CGVKCurves>());
    m_pSidePaths->SetCurves("", std::make_unique<CGVKCurves>());
    ReadReferencePoints();
}

CChildViewCustomPath::~CChildViewCustomPath() = default;

// Refreshes the nose and tail of both views. A view whose markers are not found keeps its previous
// ones.
void CChildViewCustomPath::ReadReferencePoints()
{
    if (!m_pOutline || !m_pOutline->curves)
        return;
    FindReferencePoints(*m_pOutline->curves, kLayerSideUpper, &m_sideNose, &m_sideTail);
    FindReferencePoints(*m_pOutline->curves, kLayerTopRight, &m_topNose, &m_topTail);
}

void CChildViewCustomPath::SelectEditableObjects()
{
    if (m_pOutline && m_pOutline->curves)
        m_pOutline->curves->SelectAll(FALSE, 1);
}

void CChildViewCustomPath::GetDrawingExtents(CRectD* out)
{
    // Without an outline the caller gets this empty rectangle.
    out->SetRectEmpty();
    if (!m_pOutline || !m_pOutline->curves)
        return;
    GetOutlineExtents(*m_pOutline->curves, out);
    // The base grows it by 5 percent; the paths may reach beyond the outlines.
    out->InflatePercent(10.0);
}

// Brings both path drawings in line with the spar's lists. In each drawing object 0 is the spline
// and object i + 1 is the control point i, so three control points make four objects.
void CChildViewCustomPath::RebuildPaths()
{
    CGVKCurves* top = m_pTopPaths->curves.get();
    CGVKCurves* side = m_pSidePaths->curves.get();
    if (!m_pSpar)
    {
        top->DeleteContents();
        side->DeleteContents();
        // The cached positions must go with the objects; otherwise a later rebuild would take
        // deleted points for present ones.
        m_builtTop.clear();
        m_builtSide.clear();
        return;
    }
    // Object 0 of each drawing is its path spline.
    for (CGVKCurves* c : {top, side})
        if (c->GetSize() == 0)
            c->AddNew();
    CCadObject* topPath = top->GetAt(0);
    CCadObject* sidePath = side->GetAt(0);
    m_pSpar->BuildCustomPathCurves(m_pProject ? &m_pProject->Formers : nullptr, topPath, sidePath);
    for (CCadObject* o : {topPath, sidePath})
    {
        o->SetColor(7);
        o->penWidth = 2;
    }
    // The spline is built relative to the nose, so it is shifted to its world place here, as the
    // points are below.
    topPath->Move(m_topNose.x, m_topNose.y);
    sidePath->Move(m_sideNose.x, m_sideNose.y);
    // The Point objects of the control points at their world places. A drag moves one point:
    // the others keep their objects.
    auto syncPoints = [](CGVKCurves* c, const CSparPath& list, VERTEX nose, std::vector<VERTEX>* built)
    {
        const size_t n = list.size();
        // A changed count means an insert or delete may have shifted the indices, so all points
        // are dropped and made anew. The loop removes from the end and spares the spline at 0.
        if (built->size() != n || static_cast<size_t>(c->GetSize()) != n + 1)
        {
            while (c->GetSize() > 1)
                c->RemoveAt(c->GetSize() - 1);
            built->clear();
        }
        for (size_t i = 0; i < n; ++i)
        {
            const VERTEX w{list[i].x + nose.x, list[i].y + nose.y, 0, 0};
            // The comparison is on world positions, so a moved nose marker also refreshes the
            // points.
            if (i < built->size() && (*built)[i].x == w.x && (*built)[i].y == w.y)
                continue;
            CCadObject* o = i < built->size() ? c->GetAt(static_cast<int>(i) + 1) : c->AddNew();
            CCadPointParams p;
            p.x = w.x;
            p.y = w.y;
            p.size = 5.0;
            o->SetPointObject(p);
            o->Select(TRUE, 1);
            // The list index travels with the object; deleting and dragging read it back to find
            // the entry to change.
            o->extra1 = static_cast<std::int32_t>(i);
            if (i < built->size())
                (*built)[i] = w;
            else
                built->push_back(w);
        }
    };
    syncPoints(top, m_pSpar->CustomPathPointsTopMM, m_topNose, &m_builtTop);
    syncPoints(side, m_pSpar->CustomPathPointsSideMM, m_sideNose, &m_builtSide);
}

// Also serves as the commit: the present lists become the backup, so an edit made before this call
// can no longer be aborted.
void CChildViewCustomPath::ResetCommand(bool recalc, bool redraw, bool atOnce)
{
    if (m_pSpar)
    {
        m_backupSide = m_pSpar->CustomPathPointsSideMM;
        m_backupTop = m_pSpar->CustomPathPointsTopMM;
    }
    m_bTopHit = m_bSideHit = 0;
    RebuildPaths();
    CShapeEditorWnd::ResetCommand(recalc, redraw, atOnce);
}

void CChildViewCustomPath::AbortCommand()
{
    // The lists must be restored before ResetCommand runs, as that overwrites the backup with
    // whatever the lists then hold.
    if (m_pSpar)
    {
        m_pSpar->CustomPathPointsSideMM = m_backupSide;
        m_pSpar->CustomPathPointsTopMM = m_backupTop;
    }
    RebuildPaths();
    ResetCommand(false, true, true);
}

void CChildViewCustomPath::StartAddControlPoint()
{
    ResetCommand(false, false, false);
    SetStatusTextId(64450);
    // ProcessClick tests the click state and the command together, so both are set, and only after
    // the reset.
    m_nClickState = kClickAddPoint;
    m_nCommand = kCmdAddPoint;
    // The rebuilt control points take part in the hover search once they are drawn.
    viewport()->repaint();
}

void CChildViewCustomPath::StartDeleteControlPoint()
{
    ResetCommand(false, false, false);
    SetStatusTextId(64451);
    m_nClickState = kClickDeletePoint;
    m_nCommand = kCmdDeletePoint;
    // The rebuilt control points take part in the hover search once they are drawn.
    viewport()->repaint();
}

void CChildViewCustomPath::DrawGVK_Video(QImage& target, QPoint origin)
{
    try
    {
        CShapeEditorWnd::DrawGVK_Video(target, origin);
        if (m_pOutline && m_pOutline->curves && Usable(m_mapping))
            DrawDrawing(m_pOutline, target, origin);
        // Runs even without an outline or a usable mapping, so the path objects follow the spar at
        // each redraw of the background.
        RebuildPaths();
    }
    catch (const std::exception& e)
    {
        Report("DrawGVK_Video", e);
    }
}

void CChildViewCustomPath::DisegnaElementiDinamici(QImage& target, QPoint origin)
{
    try
    {
        if (!Usable(m_mapping))
            return;
        int cx = 0, cy = 0;
        WorldToClient(m_ptCurrent.x, m_ptCurrent.y, &cx, &cy);
        {
            // This painter lives in its own block so that it has ended before the curves are
            // drawn: Qt allows one active painter on an image at a time.
            QPainter p(&target);
            if (m_ptCursorPixel.x() >= 0)
                DrawCursor(p, cx, cy);
        }
        DrawOwnCurves(target, origin);
        DrawDrawing(m_pSidePaths.get(), target, origin);
        DrawDrawing(m_pTopPaths.get(), target, origin);
        QPainter p(&target);
        DrawInteractionMarks(p);
        DrawCoordinates(p);
    }
    catch (const std::exception& e)
    {
        Report("DisegnaElementiDinamici", e);
    }
}

// Sets the current point to the world position under the mouse, or to a path grip within
// tolerance. Snapping happens only with no command running or while a delete click is awaited, so
// a dragged or added point follows the mouse freely.
void CChildViewCustomPath::SnapToGrip(QPoint point)
{
    ClientToWorld(point.x(), point.y(), &m_ptCurrent.x, &m_ptCurrent.y);
    m_bHover = 0;
    if (!Usable(m_mapping) || (m_nCommand != kCmdNone && !WaitsForDeleteClick()))
        return;
    // Both searches start from the unsnapped position; a hit on the side path must not shift the
    // search on the top path.
    const VERTEX cursor = m_ptCurrent;
    for (CCadDrawing* d : {m_pSidePaths.get(), m_pTopPaths.get()})
    {
        int g1 = -1, g2 = -1, g4 = -1;
        double hx = cursor.x, hy = cursor.y;
        CCadObject* o = d->curves->FindGripEntity(cursor.x, cursor.y, GripTolerance(), &g1, &g2, &g4, &hx,
                                                  &hy, m_dc.get());
        if (!o || !std::isfinite(hx) || !std::isfinite(hy))
            continue;
        // A grip of the top path wins over one of the side path.
        m_ptCurrent.x = hx;
        m_ptCurrent.y = hy;
        m_bHover = 1;
        m_ptHover = m_ptCurrent;
    }
}

// Records which path lies under the current point. The side path is searched only when the top
// path gives nothing, so at most one of the two flags is set. Hit state 2 makes ProcessClick start
// a drag and keeps TrackMouse from panning.
void CChildViewCustomPath::TrovaCosaHoCliccato(QPoint)
{
    try
    {
        if (m_nCommand != kCmdNone && m_nCommand != kCmdDeletePoint)
        {
            m_nHitState = 0;
            return;
        }
        m_nHitState = 0;
        m_bTopHit = m_bSideHit = 0;
        ClearHits();
        if (!Usable(m_mapping))
            return;
        auto collect = [&](CCadDrawing* d)
        {
            d->curves->CollectGrips(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &m_gripIds, &m_gripIndices,
                                    &m_segmentIds, &m_segmentIndices, &m_radiusIds, &m_radiusIndices, nullptr,
                                    nullptr, m_dc.get());
            return HasHits();
        };
        if (collect(m_pTopPaths.get()))
            m_bTopHit = 1;
        else if (collect(m_pSidePaths.get()))
            m_bSideHit = 1;
        KeepLast(&m_gripIds, &m_gripIndices);
        KeepLast(&m_segmentIds, &m_segmentIndices);
        if (m_bTopHit || m_bSideHit)
            m_nHitState = 2;
    }
    catch (const std::exception& e)
    {
        Report("TrovaCosaHoCliccato", e);
    }
}

// Adds a point to a list kept in ascending x and returns 1, or returns 0 and leaves the list
// alone. The world point is tested against the placed spline; the local one, relative to the nose,
// is what gets stored.
int CChildViewCustomPath::InsertControlPoint(CCadObject* spline, CSparPath* list, VERTEX world, VERTEX local)
{
    if (!spline || !list || spline->GetType() == 0 || !std::isfinite(local.x) || !std::isfinite(local.y))
        return 0;
    if (!spline->HitTest(world.x, world.y, kMinimumGap, FALSE))
        return 0;
    CRectD e;
    spline->GetExtents(&e);
    // The point must also keep the minimum gap from both ends of the path, with 1e-7 of slack for
    // rounding.
    if (!(e.left + kMinimumGap <= world.x + 1e-7 && world.x - 1e-7 <= e.right - kMinimumGap))
        return 0;
    const CSparPathPoint q{local.x, local.y};
    CSparPath& L = *list;
    // A gap of exactly the minimum passes, whatever the rounding of the local point.
    constexpr double eps = 1e-7;
    if (L.empty())
        L.push_back(q);
    else if (q.x + kMinimumGap < L.front().x)
        L.insert(L.begin(), q);
    else if (q.x - kMinimumGap > L.back().x)
        L.push_back(q);
    else
    {
        // With neighbours at 100 and 200 and a gap g, x must lie from 100 + g to 200 - g. A point
        // too close to a neighbour, or to the only point in the list, matches no interval and is
        // refused.
        for (size_t i = 0; i + 1 < L.size(); ++i)
            if (L[i].x + kMinimumGap <= q.x + eps && q.x - eps <= L[i + 1].x - kMinimumGap)
            {
                L.insert(L.begin() + static_cast<std::ptrdiff_t>(i + 1), q);
                return 1;
            }
        return 0;
    }
    return 1;
}

void CChildViewCustomPath::DeletePointAt()
{
    if (!m_pSpar || m_gripIds.GetSize() == 0)
        return;
    const int id = static_cast<int>(m_gripIds[m_gripIds.GetSize() - 1]);
    CCadDrawing* d = m_bTopHit ? m_pTopPaths.get() : m_bSideHit ? m_pSidePaths.get() : nullptr;
    CSparPath* list = m_bTopHit    ? &m_pSpar->CustomPathPointsTopMM
                      : m_bSideHit ? &m_pSpar->CustomPathPointsSideMM
                                   : nullptr;
    const CCadObject* o = d ? d->curves->FindById(id) : nullptr;
    // The path spline has grips as well; a hit on one of those is no control point and deletes
    // nothing.
    if (!o || o->type != CAD_OBJ_POINT || o->extra1 < 0 || o->extra1 >= static_cast<int>(list->size()))
        return;
    list->erase(list->begin() + o->extra1);
    // The reset makes the deletion final and rebuilds the points, which renumbers those after the
    // gap.
    ResetCommand(true, true, true);
}

// Turns the last hit into a list index and works out the x range allowed for the drag. A grip that
// belongs to no control point clears its flag, and without a flag left no drag starts.
void CChildViewCustomPath::StartPointDrag()
{
    ReadReferencePoints();
    if (m_gripIds.GetSize() == 0 || !m_pSpar)
        return;
    const int id = static_cast<int>(m_gripIds[m_gripIds.GetSize() - 1]);
    auto pick = [&](CCadDrawing* d, const CSparPath& list, int* index) -> bool
    {
        const CCadObject* o = d->curves->FindById(id);
        if (!o || o->type != CAD_OBJ_POINT || o->extra1 < 0 || o->extra1 >= static_cast<int>(list.size()))
            return false;
        *index = o->extra1;
        return true;
    };
    if (m_bTopHit && !pick(m_pTopPaths.get(), m_pSpar->CustomPathPointsTopMM, &m_nTopIndex))
        m_bTopHit = 0;
    if (m_bSideHit && !pick(m_pSidePaths.get(), m_pSpar->CustomPathPointsSideMM, &m_nSideIndex))
        m_bSideHit = 0;
    if (!m_bTopHit && !m_bSideHit)
        return;
    // Each view's own markers bound the drag of its point.
    const VERTEX nose = m_bTopHit ? m_topNose : m_sideNose;
    const VERTEX tail = m_bTopHit ? m_topTail : m_sideTail;
    m_dX0 = 0;
    m_dY0 = nose.y;
    const double L = std::fabs(tail.x - nose.x);
    m_bLimitX = 1;
    m_bLimitY = 0;
    // Keeps one percent of the length clear at each end: a nose at 100 and a tail at 1100 give 110
    // to 1090.
    m_dMinX = nose.x + 0.01 * L;
    m_dMaxX = tail.x - 0.01 * L;
    // And the spar's former span, so that the point is never dropped in mid-drag.
    const COrdinata* s = m_pProject ? m_pProject->Formers.GetAt(m_pSpar->IndOrdinataFrom) : nullptr;
    const COrdinata* e = m_pProject ? m_pProject->Formers.GetAt(m_pSpar->IndOrdinataTo) : nullptr;
    if (s && e)
    {
        // Former positions count from the nose, and either former may come first: positions 600
        // and 200 with the nose at 100 give 300 to 700, less the margin at each end.
        double a = std::min(s->PosMM, e->PosMM) + nose.x + kSpanMargin;
        double b = std::max(s->PosMM, e->PosMM) + nose.x - kSpanMargin;
        // A span narrower than two margins would turn the range inside out, so it shrinks to its
        // middle.
        if (a > b)
            a = b = (a + b) / 2;
        m_dMinX = std::max(m_dMinX, a);
        m_dMaxX = std::min(m_dMaxX, b);
        // If the two ranges do not overlap, the span wins and the point is held at its middle.
        if (m_dMinX > m_dMaxX)
            m_dMinX = m_dMaxX = (a + b) / 2;
    }
    m_nClickState = kClickDragPoint;
    m_nCommand = kCmdDragPoint;
}

// Writes the dragged position straight into the spar's list; the backup stays untouched, so
// AbortCommand can still undo the drag. Only x is limited.
void CChildViewCustomPath::MoveDraggedPoint(VERTEX world)
{
    if (!m_pSpar || !std::isfinite(world.x) || !std::isfinite(world.y))
        return;
    double x = world.x;
    // std::clamp requires an upper bound no lower than the lower one, which the inner max ensures.
    if (m_bLimitX)
        x = std::clamp(x, m_dMinX, std::max(m_dMinX, m_dMaxX));
    CSparPath& top = m_pSpar->CustomPathPointsTopMM;
    CSparPath& side = m_pSpar->CustomPathPointsSideMM;
    // With the nose at 100 and a lower limit of 110, a mouse at 95 stores a local x of 10.
    if (m_bTopHit && m_nTopIndex >= 0 && m_nTopIndex < static_cast<int>(top.size()))
        top[static_cast<size_t>(m_nTopIndex)] = {x - m_topNose.x, world.y - m_topNose.y};
    if (m_bSideHit && m_nSideIndex >= 0 && m_nSideIndex < static_cast<int>(side.size()))
        side[static_cast<size_t>(m_nSideIndex)] = {x - m_sideNose.x, world.y - m_sideNose.y};
    // The current point takes the limited x, so it stays on the dragged point.
    m_ptCurrent.x = x;
    RebuildPaths();
}

// Dragging takes two clicks: the first on a control point starts it, the next one drops the point
// through ResetCommand.
void CChildViewCustomPath::ProcessClick(QPoint point, UINT flags)
{
    if (m_nCommand == kCmdMeasure)
    {
        CShapeEditorWnd::ProcessClick(point, flags);
        return;
    }
    if (m_nClickState == kClickAddPoint && m_nCommand == kCmdAddPoint)
    {
        const VERTEX p = m_ptCurrent;
        const VERTEX topLocal{p.x - m_topNose.x, p.y - m_topNose.y, 0, 0};
        const VERTEX sideLocal{p.x - m_sideNose.x, p.y - m_sideNose.y, 0, 0};
        // The top path is tried first, and the side path only if that refuses, so one click adds
        // at most one point. The message appears when both refuse.
        if (m_pSpar && (InsertControlPoint(m_pTopPaths->curves->GetAt(0), &m_pSpar->CustomPathPointsTopMM, p,
                                           topLocal) ||
                        InsertControlPoint(m_pSidePaths->curves->GetAt(0), &m_pSpar->CustomPathPointsSideMM,
                                           p, sideLocal)))
            ResetCommand(true, true, true);
        else
            AfxMessageBox(64430, MB_OK | MB_ICONINFORMATION);
    }
    else if (WaitsForDeleteClick())
        DeletePointAt();
    else if (m_nClickState == kClickDragPoint && m_nCommand == kCmdDragPoint)
        ResetCommand(false, true, true);
    else if (m_nClickState == 0 && m_nHitState == 2)
    {
        m_nHitState = 0;
        StartPointDrag();
    }
    TrackMouse(point, flags);
}

void CChildViewCustomPath::TrackMouse(QPoint point, UINT flags)
{
    if (m_nCommand == kCmdMeasure)
    {
        CShapeEditorWnd::TrackMouse(point, flags);
        return;
    }
    m_strBalloon.Empty();
    if (m_nCommand == kCmdDragPoint && m_nClickState == kClickDragPoint)
        MoveDraggedPoint(m_ptCurrent);
    else if (m_bPressed && (flags & kMkLButton) && m_nHitState != 2)
    {
        const QPoint d = m_ptPanAnchor - point;
        // Moves of up to 4 pixels do not pan. The anchor stays put until then, so slow moves add
        // up.
        if (std::abs(d.x()) > 4 || std::abs(d.y()) > 4)
        {
            const QPoint pos = GetScrollPosition();
            // Moving the mouse 10 pixels right gives -10 here, so the content follows the pointer.
            ScrollToPos(pos.x() + d.x(), pos.y() + d.y(), false);
            m_bPanned = 1;
            m_ptPanAnchor = point;
        }
    }
    UpdateBalloons();
    viewport()->repaint();
}

// Builds the 3D preview with the edited spar brought up to date from the formers, then puts the
// spar back from a copy, so that the update does not stay in it.
void CChildViewCustomPath::Show3DPreview(QWidget*)
{
    if (!m_pProject || !m_pSpar)
        return;
    CSpar copy;
    copy.CopyFrom(*m_pSpar);
    // The flags are cleared first, as clearing them later would wipe the mark set on this spar.
    m_pProject->Spars.ClearModifiedFlags();
    m_pSpar->Modified = 1;
    m_pSpar->UpdateFromFormers(&m_pProject->Formers);
    m_pProject->Clear3DLayersFrom(10);
    m_pProject->Spars.ApplyAll(*m_pProject, TRUE, m_pProject->FAST_SPAR_PREVIEW ? TRUE : FALSE);
    m_pProject->Create3DPreviewFormersSpars(nullptr);
    m_pSpar->CopyFrom(copy);
}

// The CAD view: the drawing commands that make objects from others: offsets, regions and
// hatches inside a closed boundary.
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/StringTable.h"
#include "styles/HatchPattern.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace drawcmd;

namespace
{
// The distance from the point to the object's outline; infinite when it has none.
double DistanceTo(CCadObject* o, const VERTEX& p)
{
    // The infinite result for a missing object or outline lets such candidates lose every
    // "nearest" comparison without a separate test.
    int segment = 0;
    double t = 0;
    GeoPoint foot{};
    if (!o || !o->GetPointOnCurve(p.x, p.y, &segment, &t, &foot))
        return std::numeric_limits<double>::infinity();
    return std::hypot(foot.x - p.x, foot.y - p.y);
}

// Objects that can bound a region or a hatch.
bool IsBoundary(CCadObject* o)
{
    if (o->IsErased() || !o->GetGeometry(0))
        return false;
    // Only closed outlines enclose an area. Lines and arcs fall to the default, and an open
    // polyline or spline fails the IsClosed test.
    switch (o->GetType())
    {
    case CAD_OBJ_CIRCLE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_SPLINE:
        return o->IsClosed() != FALSE;
    default:
        return false;
    }
}
} // namespace

// ---- OFFSET ----

BOOL CViewCad::OffsetStep(const VERTEX* p, const CString* word)
{
    const CString w = word ? *word : CString();
    const auto selectPrompt = [this] { return SetStepId(791, 65174, FALSE); };
    switch (m_nStep)
    {
    case 790:
    {
        if (p)
        {
            PrintPaneMessage(m_strPrompt);
            return TRUE;
        }
        if (IsOption(w, "THROUGH"))
        {
            // A negative distance is the mark for "through"; step 791 and the next start of the
            // command test for it.
            m_dOffsetDistance = -1.0;
            return selectPrompt();
        }
        // Enter keeps the earlier setting, be it a distance or the "through" mode.
        double v = m_dOffsetDistance;
        if (w.IsEmpty())
            return selectPrompt();
        if (!DrawValue(w, &v))
            return FALSE;
        if (!(v > kMinSize))
        {
            DrawInvalid(65107);
            return TRUE;
        }
        m_dOffsetDistance = v;
        return selectPrompt();
    }
    case 791:
    {
        if (!p)
        {
            if (!w.IsEmpty())
                return FALSE;
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        CCadObject* o = PickDrawingObject(*p);
        if (!o)
        {
            DrawInvalid(65108);
            return TRUE;
        }
        // The id is kept, not the pointer, and step 792 or 793 looks it up again. If the object is
        // gone by then, the command asks for another one.
        m_nDrawPicked = o->id;
        return m_dOffsetDistance < 0 ? SetStepId(793, 65176, FALSE) : SetStepId(792, 65175, FALSE);
    }
    case 792:
    case 793:
    {
        if (!p)
            return FALSE;
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        CCadObject* source = c ? c->FindById(m_nDrawPicked) : nullptr;
        if (!source)
            return selectPrompt();
        // In "through" mode the distance is measured from the source to the point. A point on the
        // source itself gives 0 and is refused.
        const double distance = m_nStep == 792 ? m_dOffsetDistance : DistanceTo(source, *p);
        if (!(distance > kMinSize) || !std::isfinite(distance))
        {
            DrawInvalid(65107);
            return TRUE;
        }
        // Both sides into one container; the side point chooses.
        CGVKCurves both;
        // Closed and open outlines use different offset calls; each is made with both signs
        // because the sign alone does not tell which side the user means.
        const bool closed = source->IsClosed() != FALSE;
        if (closed)
        {
            source->Offset(&both, distance, TRUE);
            source->Offset(&both, -distance, FALSE);
        }
        else
        {
            // A line as a polyline of one segment: its curve offset is the parallel line.
            CCadObject asPolyline;
            CCadObject* curve = source;
            GeoPoint s{}, e{};
            if (source->GetType() == CAD_OBJ_LINE && source->GetEndPoint(0, &s) && source->GetEndPoint(1, &e))
            {
                asPolyline.BeginPolyline(s.x, s.y);
                asPolyline.AppendPoint(e.x, e.y);
                curve = &asPolyline;
            }
            curve->OffsetByCurve(&both, distance, TRUE);
            curve->OffsetByCurve(&both, -distance, FALSE);
        }
        CCadObject* chosen = nullptr;
        double best = std::numeric_limits<double>::infinity();
        // The result nearest to the side point wins. For a line on y = 0, distance 2 and the point
        // (5,3), the candidates y = 2 and y = -2 lie 1 and 5 away, so y = 2 is stored.
        for (CCadObject* o : both)
        {
            const double dist = DistanceTo(o, *p);
            if (dist < best)
            {
                best = dist;
                chosen = o;
            }
        }
        // An offset may leave no curve at all; the command then goes back to choosing an object.
        if (!chosen)
        {
            DrawInvalid(65111);
            return selectPrompt();
        }
        // Copied because the candidates belong to a container that is local to this step.
        m_pCurvaDin1->Copy(*chosen);
        InsertDrawnObjectIds(65199, 65200, TRUE);
        return selectPrompt();
    }
    default:
        return FALSE;
    }
}

// ---- REGION and HATCH ----

BOOL CViewCad::RegionStep(const VERTEX* p, const CString* word)
{
    const bool hatch = m_nCommand == kDrawHatch;
    const int step = hatch ? 810 : 800;
    if (m_nStep != step)
        return FALSE;
    if (!p)
    {
        if (!word->IsEmpty())
            return FALSE;
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return TRUE;
    m_pCurvaDin1->Clear(FALSE, FALSE);
    if (!hatch)
    {
        CCadObject* o = PickDrawingObject(*p);
        if (!o)
        {
            DrawInvalid(65108);
            return TRUE;
        }
        // An object that is no boundary is refused before a region is tried, and a failed try is
        // cleared so no half-built curve remains.
        if (!IsBoundary(o) || !m_pCurvaDin1->SetRegionFrom(*o, TRUE, FALSE, FALSE))
        {
            m_pCurvaDin1->Clear(FALSE, FALSE);
            DrawInvalid(65110);
            return TRUE;
        }
        InsertDrawnObjectIds(65201, 65202, TRUE);
        SetStepId(800, 65179, FALSE);
        return TRUE;
    }
    // The boundary: the smallest closed object around the point; the holes: the closed
    // objects inside it that do not hold the point, outermost ones only.
    CCadObject* outer = nullptr;
    double outerArea = std::numeric_limits<double>::infinity();
    std::vector<CCadObject*> closed;
    for (CCadObject* o : *c)
    {
        if (!IsBoundary(o))
            continue;
        // Every closed object is collected, whether or not it holds the point, because the others
        // are the candidates for holes.
        closed.push_back(o);
        if (o->ContainsPoint(p->x, p->y))
        {
            // The absolute value is taken so that an outline's direction cannot decide. With the
            // point inside a rectangle of area 400 and a circle of area 100, the circle becomes
            // the boundary.
            const double area = std::fabs(o->GetArea());
            if (area < outerArea)
            {
                outerArea = area;
                outer = o;
            }
        }
    }
    if (!outer || !m_pCurvaDin1->SetRegionFrom(*outer, TRUE, FALSE, FALSE))
    {
        m_pCurvaDin1->Clear(FALSE, FALSE);
        DrawInvalid(65109);
        return TRUE;
    }
    // Comparing boxes is a cheap first test that spares most distant objects the exact
    // ContainsObject check.
    CRectD box;
    outer->GetExtents(&box);
    const auto within = [&box](CCadObject* o)
    {
        CRectD e;
        o->GetExtents(&e);
        // The smaller and larger of each pair are taken, so it does not matter which way round top
        // and bottom are stored.
        return std::min(e.left, e.right) >= std::min(box.left, box.right) &&
               std::max(e.left, e.right) <= std::max(box.left, box.right) &&
               std::min(e.top, e.bottom) >= std::min(box.top, box.bottom) &&
               std::max(e.top, e.bottom) <= std::max(box.top, box.bottom);
    };
    std::vector<CCadObject*> inside;
    for (CCadObject* o : closed)
        if (o != outer && within(o) && !o->ContainsPoint(p->x, p->y) && outer->ContainsObject(o))
            inside.push_back(o);
    for (CCadObject* h : inside)
    {
        // If B lies in the boundary and C lies in B, only B is a hole. C is already inside the
        // area B cuts out.
        bool nested = false;
        for (CCadObject* other : inside)
            if (other != h && other->ContainsObject(h))
                nested = true;
        if (!nested)
            m_pCurvaDin1->AddRegionHole(*h, FALSE, FALSE, FALSE);
    }
    // The current hatch pattern, else the drawing's first one, else a solid fill.
    CHatchTable* patterns = c->GetHatches();
    short pattern = m_dc.newHatch;
    if (!patterns || !patterns->GetAt(pattern))
        pattern = patterns && patterns->GetSize() > 0 ? 0 : -1;
    m_pCurvaDin1->SetRegionHatch(pattern);
    InsertDrawnObjectIds(65203, 65204, TRUE);
    SetStepId(810, 65180, FALSE);
    return TRUE;
}

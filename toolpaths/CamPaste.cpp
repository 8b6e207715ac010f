// Objects pasted into a CAM drawing become the kinds the toolpaths handle, with the CAM look.
#include "toolpaths/CamPaste.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Segment.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Distance of p from the segment a-b.
double DistanceToChord(GeoPoint p, GeoPoint a, GeoPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // When a and b coincide there is no direction to project on; t = 0 then gives the distance
    // from a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    // Beyond an end the distance is measured to that end, so a run that overshoots its chord and
    // turns back is not taken for straight. For the chord (0, 0)-(10, 0) and the point (13, 4), t
    // drops from 1.3 to 1 and the distance is 5, not 4.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Rebuilds the polyline in a temporary object, one run at a time, and replaces the curve only if
// at least one run was merged. Arcs are copied as they are and end a run.
void MergeStraightSegments(CCadObject* o, double tolerance)
{
    CSegmentPath path;
    if (o->type != CAD_OBJ_POLYLINE || !o->curve || !cadcurve::IsPolyline(o->curve.get()) ||
        !o->GetSegments(&path, TRUE, o->curve.get()) || path.GetSize() <= 3)
        return;
    const INT_PTR n = path.GetSize();
    CCadObject out;
    out.type = CAD_OBJ_POLYLINE;
    out.AppendPoint(path.GetSegment(0)->startX, path.GetSegment(0)->startY);
    bool merged = false;
    INT_PTR i = 0;
    while (i < n)
    {
        const CSegment& s = *path.GetSegment(i);
        if (s.isArc)
        {
            out.AppendSegment(s);
            ++i;
            continue;
        }
        // The longest run of straight segments whose inner vertices lie near its chord.
        const GeoPoint a{s.startX, s.startY};
        INT_PTR last = i;
        // Each further end point turns the chord, so all vertices passed so far are tested again.
        // From (0, 0) through (1, 0.01) to (2, 0) with tolerance 0.05 the vertex is 0.01 off and
        // the run grows; going on to (2, 1) leaves it about 0.44 off, so the run stops at (2, 0).
        for (INT_PTR j = i + 1; j < n && !path.GetSegment(j)->isArc; ++j)
        {
            const GeoPoint b{path.GetSegment(j)->endX, path.GetSegment(j)->endY};
            bool near = true;
            for (INT_PTR k = i; k < j && near; ++k)
                near =
                    DistanceToChord({path.GetSegment(k)->endX, path.GetSegment(k)->endY}, a, b) <= tolerance;
            if (!near)
                break;
            last = j;
        }
        merged = merged || last > i;
        out.AppendPoint(path.GetSegment(last)->endX, path.GetSegment(last)->endY);
        // At least segment i is consumed, since last starts at i, so the loop always advances.
        i = last + 1;
    }
    if (merged && out.curve)
    {
        // The new curve passes to the object, so what was cached for the old one has to be
        // dropped.
        o->curve.reset(out.curve.release());
        o->InvalidateCache();
        o->SetModified(TRUE);
    }
}
} // namespace

void ArcFitPolylines(CGVKCurves* c, double tolerance)
{
    if (!c)
        return;
    for (CCadObject* o : *c)
        if (o->type == CAD_OBJ_POLYLINE)
            o->FitArcs(tolerance, nullptr, FALSE);
}

void MergeStraightSegmentsAll(CGVKCurves* c, double tolerance)
{
    if (!c)
        return;
    for (CCadObject* o : *c)
        MergeStraightSegments(o, tolerance);
}

void ConvertPastedToCam(CGVKCurves* pasted)
{
    if (!pasted)
        return;
    const double toll = g_Opzioni.m_dTollUnits;
    // Outlines of texts are collected apart, so the loop over the pasted objects does not run into
    // them.
    CGVKCurves textParts;
    // Backwards, so that removing an object does not shift those still to be visited.
    for (int i = pasted->GetSize() - 1; i >= 0; --i)
    {
        CCadObject* o = pasted->GetAt(i);
        switch (o->type)
        {
        case CAD_OBJ_SPLINE:
        case CAD_OBJ_ELLIPSE:
        case CAD_OBJ_ELLIPTICAL_ARC:
        case CAD_OBJ_SMART_SHAPE:
        {
            CCadObject poly;
            o->CopyAsPolyline(&poly);
            // An object that yields no polyline is removed from the paste.
            if (!poly.curve)
            {
                pasted->RemoveAt(i);
                break;
            }
            // The object itself stays in the list and changes kind: its old data goes, the
            // polyline's curve moves in, and the type follows.
            o->data.reset();
            o->curve.reset(poly.curve.release());
            o->type = CAD_OBJ_POLYLINE;
            o->InvalidateCache();
            break;
        }
        case CAD_OBJ_REGION:
            o->SortRegionHoles(TRUE);
            o->NormalizeRegionOrientation();
            if (g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI)
                o->FitArcs(toll, nullptr, FALSE);
            break;
        case CAD_OBJ_LINE:
        case CAD_OBJ_ARC:
        case CAD_OBJ_POLYLINE:
            break;
        case CAD_OBJ_TEXT:
        case CAD_OBJ_PATH_TEXT:
        {
            // Glyphs, then their outlines.
            CGVKCurves first;
            o->Explode(&first, nullptr, 0);
            for (CCadObject* part : first)
            {
                CGVKCurves second;
                // A part that does not explode further is kept as a copy of itself.
                if (part->Explode(&second, nullptr, 0) && second.GetSize() > 0)
                    textParts.Append(&second, FALSE, nullptr, FALSE);
                else
                    textParts.AddCopy(part, nullptr, kKeepLayer);
            }
            pasted->RemoveAt(i);
            break;
        }
        default:
            pasted->RemoveAt(i);
            break;
        }
    }
    // Joined before the fitting and the look below, so the outlines of texts get both.
    pasted->Append(&textParts, FALSE, nullptr, FALSE);
    if (g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE)
    {
        // Arcs are fitted first, while all vertices are still there; the merging then thins out
        // only the segments left straight.
        ArcFitPolylines(pasted, toll);
        MergeStraightSegmentsAll(pasted, toll);
    }
    // Last, because ApplyCamLook goes by the type: a spline that is now a polyline is also marked
    // as arc fitted when the polyline option is on.
    for (CCadObject* o : *pasted)
        o->ApplyCamLook();
}

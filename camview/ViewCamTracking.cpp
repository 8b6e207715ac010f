// The CAM view: the smart tracking lines through a point or the grips under the cursor, and
// the snap onto them and onto the crossing of two.
#include "cadeditor/SelectionRules.h"
#include "cadeditor/SmartElementList.h"
#include "camview/ViewCam.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

namespace
{
// Null when the view has no drawing.
CGVKCurves* CurvesOf(const CViewCam* v)
{
    CCamDrawing* d = v->GetDrawing();
    return d ? d->GetCurves() : nullptr;
}
} // namespace

void CViewCam::ClearSmartElements()
{
    SmartElements().RemoveAll();
}

// With clearFirst FALSE the lines are added to those already in the list. The acquired points come
// first, then the grips under the cursor.
void CViewCam::RebuildSmartElements(BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    for (const VERTEX& p : m_acquiredPoints)
        AddAcquiredPointTrackingLines(&SmartElements(), p, false);
    // The grips' snap points are built first.
    if (CGVKCurves* c = CurvesOf(this))
        for (INT_PTR i = 0; i < m_gripHitIds[1].GetSize(); ++i)
            if (CCadObject* o = c->FindById(static_cast<int>(m_gripHitIds[1][i])))
                o->BuildType2Grips(&m_dc);
    // Reads the grips of the second id list, which the loop above has just built; in the other
    // order it would work on missing or outdated snap points.
    AddGripTrackingLines(&SmartElements(), CurvesOf(this), m_gripHitIds[0], m_gripHitIndices[0],
                         m_gripHitIds[1], m_gripHitIndices[1], &m_snap);
}

// The angle of the last drawn segment goes in too, so the polar lines can relate to it and not
// only to the point.
void CViewCam::AddSmartPolarLines(const VERTEX& point, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddPolarTrackingLines(&SmartElements(), point.x, point.y, m_dLastSegmentAngle);
}

void CViewCam::AddSmartOrthoLines(const VERTEX& point, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddOrthoTrackingLines(&SmartElements(), point.x, point.y);
}

void CViewCam::AddSmartDiagonalLines(const VERTEX& point, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddDiagonalTrackingLines(&SmartElements(), point.x, point.y);
}

// Unlike the polar, orthogonal and diagonal lines, tangents depend on the existing curves, so
// these are passed along.
void CViewCam::AddSmartTangentLines(const VERTEX& point, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddTangentTrackingLines(&SmartElements(), CurvesOf(this), point.x, point.y);
}

// Returns 1 on a snap and 0 otherwise. The point and the label m_strSmartLabel are handed over as
// outputs of the search.
int CViewCam::SnapToSmartElements(VERTEX* point)
{
    return SnapToTrackingElements(&SmartElements(), SmartSnapTolerance(), point, &m_strSmartLabel) ? 1 : 0;
}

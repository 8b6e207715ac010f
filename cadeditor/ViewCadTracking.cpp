// The CAD view: the smart tracking elements through chosen points and the snap onto them
// and onto the crossing of two.
#include "cadeditor/SelectionRules.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"

// Keeps the view's shared list of smart elements: the Add methods fill it with tracking lines
// through a given point or the hit grips, and SnapToSmartElements then pulls a point onto them.
// Each Add method empties the list first when clearFirst is set; without it, several kinds of line
// can build up for the same snap.
void CViewCad::ClearSmartElements()
{
    m_pSmartElements->RemoveAll();
}

void CViewCad::AddGripTracking(BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddGripTrackingLines(m_pSmartElements.get(), SnapContainer(), m_gripHitIds, m_gripHitIndices,
                         m_charHitIds, m_charHitIndices, &m_snap);
}

void CViewCad::AddPolarTracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddPolarTrackingLines(m_pSmartElements.get(), x, y, m_dLastSegmentAngle);
}

void CViewCad::AddOrthoTracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddOrthoTrackingLines(m_pSmartElements.get(), x, y);
}

void CViewCad::Add45Tracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddDiagonalTrackingLines(m_pSmartElements.get(), x, y);
}

void CViewCad::AddObjectTracking(double x, double y, int, BOOL clearFirst)
{
    if (clearFirst)
        ClearSmartElements();
    AddTangentTrackingLines(m_pSmartElements.get(), SnapContainer(), x, y);
}

BOOL CViewCad::SnapToSmartElements(VERTEX* point)
{
    // Twice the pick box size, turned from pixels into drawing length so that the catch distance
    // looks the same on screen at different zooms. A pick box of 5 gives 10 pixels.
    const double tolerance = m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel);
    return SnapToTrackingElements(m_pSmartElements.get(), tolerance, point, &m_strSmartTooltip) ? TRUE
                                                                                                : FALSE;
}

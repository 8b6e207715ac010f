// The CAM view: the inquiries ID (a point), DIST (two points) and AREA (a polygon of
// points or picked objects, with a running total in the add and subtract modes).
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ViewCam.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "platform/ui/StringTable.h"

#include <cmath>

namespace
{
// The output is skipped when the view has no command pane; the inquiry itself still runs.
void Show(CViewCam& v, const CString& text)
{
    if (v.GetCommandPane())
        v.GetCommandPane()->PrintMessage(text, FALSE, 1000);
}

// The area and perimeter of a closed polygon of points.
void PolygonMeasures(const CVertexList& points, double* area, double* perimeter)
{
    *area = 0.0;
    *perimeter = 0.0;
    // An empty list never enters the loop, so both results stay 0.
    const INT_PTR n = points.GetSize();
    for (INT_PTR i = 0; i < n; ++i)
    {
        const VERTEX& a = *points.GetAt(i);
        // The modulo joins the last vertex to the first. For (0,0), (4,0), (4,3) the cross terms
        // sum to 12, giving area 6, and the perimeter is 4 + 3 + 5 = 12. Clockwise points give the
        // same area through the absolute value below.
        const VERTEX& b = *points.GetAt((i + 1) % n);
        *area += a.x * b.y - b.x * a.y;
        *perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    *area = std::fabs(*area) / 2.0;
}

UINT FirstVertexPrompt(int mode)
{
    return mode == 1 ? 63608 : mode == 2 ? 63609 : 63607;
}
} // namespace

// The step alone selects the inquiry; FALSE tells the caller that the step is not one of these.
BOOL CViewCam::AnswerInquiryPoint(const VERTEX& point)
{
    CString text;
    switch (m_nStep)
    {
    case 318:
        text.Format(LoadResString(63605).GetString(), point.x, point.y);
        Show(*this, text);
        EndCommand(FALSE, TRUE, TRUE, TRUE);
        return TRUE;
    case 319:
        m_ptFirst = point;
        SetBasePoint(point);
        AskStepId(320, 63355, FALSE);
        return TRUE;
    case 320:
    {
        // The angle lies between -180 and 180 degrees. From (1,1) to (4,5), dx is 3 and dy is 4,
        // so the distance is 5 and the angle about 53.13.
        const double dx = point.x - m_ptFirst.x, dy = point.y - m_ptFirst.y;
        text.Format(LoadResString(63606).GetString(), std::hypot(dx, dy), std::atan2(dy, dx) * 180.0 / M_PI,
                    dx, dy);
        Show(*this, text);
        EndCommand(FALSE, TRUE, TRUE, TRUE);
        return TRUE;
    }
    case 321:
    case 323:
        // Step 321 takes the first vertex and drops the previous polygon; step 323 takes each
        // further one and repeats itself until Enter.
        if (m_nStep == 321)
            m_areaPoints.RemoveAll();
        m_areaPoints.AddVertex(point.x, point.y, 0);
        SetBasePoint(point);
        AskStepId(323, 63616, FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

// Words are compared exactly, in capitals. An unknown word returns FALSE and leaves the step
// unchanged.
BOOL CViewCam::AnswerInquiryWord(const CString& word)
{
    if (m_nStep == 321)
    {
        if (word == "O")
        {
            const CString text = LoadResString(m_nAreaMode == 2 ? 63611 : 63610) + LoadResString(63612);
            AskStep(322, text, TRUE);
            return TRUE;
        }
        if (word == "A" || word == "S")
        {
            m_nAreaMode = word == "A" ? 1 : 2;
            AskStepId(321, FirstVertexPrompt(m_nAreaMode), FALSE);
            return TRUE;
        }
        return FALSE;
    }
    // Beyond the first-vertex step only a bare Enter, which arrives as an empty word, has a
    // meaning.
    if (!word.IsEmpty())
        return FALSE;
    if (m_nStep == 322)
    {
        // Enter instead of a pick returns to plain point input; the running total is not touched.
        m_nAreaMode = 0;
        AskStepId(321, 63607, FALSE);
        return TRUE;
    }
    if (m_nStep != 323)
        return FALSE;
    // Enter closes the polygon of the typed or clicked vertices.
    if (m_areaPoints.GetSize() < 3)
    {
        Show(*this, LoadResString(63617));
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    double area = 0, perimeter = 0;
    PolygonMeasures(m_areaPoints, &area, &perimeter);
    CString text;
    text.Format(LoadResString(63613).GetString(), area, perimeter);
    Show(*this, text);
    m_areaPoints.RemoveAll();
    if (m_nAreaMode == 0)
    {
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    // The measured area is never negative, so the mode alone decides the sign: adding 20 and then
    // subtracting 6 leaves 14.
    m_dAreaTotal += m_nAreaMode == 1 ? area : -area;
    text.Format(LoadResString(63615).GetString(), m_dAreaTotal);
    Show(*this, text);
    AskStepId(321, FirstVertexPrompt(m_nAreaMode), FALSE);
    return TRUE;
}

void CViewCam::ShowAreaOf(CCadObject* picked)
{
    // A null pick gets type -1, which fails the test below like an open object does.
    const int type = picked ? picked->GetType() : -1;
    const bool closed = type == CAD_OBJ_REGION || type == CAD_OBJ_CIRCLE;
    if (!closed)
    {
        Show(*this, LoadResString(63617));
        // A wrong pick does not end the inquiry: the same step is asked again with the last
        // prompt.
        AskStep(322, m_strLastPrompt, TRUE);
        return;
    }
    const double area = std::fabs(picked->GetArea());
    const double perimeter = picked->GetLength();
    CString text;
    text.Format(LoadResString(type == CAD_OBJ_CIRCLE ? 63614 : 63613).GetString(), area, perimeter);
    Show(*this, text);
    if (m_nAreaMode == 0)
    {
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return;
    }
    m_dAreaTotal += m_nAreaMode == 1 ? area : -area;
    text.Format(LoadResString(63615).GetString(), m_dAreaTotal);
    Show(*this, text);
    // In the add and subtract modes the pick is asked again, so several objects can go into one
    // total.
    AskStep(322, LoadResString(m_nAreaMode == 2 ? 63611 : 63610) + LoadResString(63612), TRUE);
}

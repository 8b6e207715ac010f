// The CAD view: the prompt steps that the command line answers itself.
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <cmath>

namespace
{
// Degrees in one radian: angles held in radians are multiplied by it for a prompt, and typed
// degrees are divided by it.
constexpr double kDegPerRad = 57.29577951308232;
// Below it a scale factor or length collapses the objects.
constexpr double kMinimumScale = 1e-7;

// The resource string is used as the format, so it must hold exactly two floating-point
// conversions, in the order a, b.
CString Format2(UINT id, double a, double b)
{
    CString s;
    s.Format(LoadResString(id).GetString(), a, b);
    return s;
}
} // namespace

// Answers a typed word according to the current step. Returning TRUE means the word was dealt
// with, even if the question stays open; FALSE leaves it to the caller. The drawing and inquiry
// handlers are asked first and may change *result, which the steps below leave at TRUE.
BOOL CViewCad::HandleStepWord(const CString& word, BOOL* result)
{
    *result = TRUE;
    if (DrawCommandWord(word, result))
        return TRUE;
    if (InquiryStepWord(word, result))
        return TRUE;
    const bool enter = word.IsEmpty();
    switch (m_nStep)
    {
    case 163:
        if (word != "M")
            return FALSE;
        // The step stays the same and only the prompt changes; the flag is read at step 164 to
        // decide whether to go on copying.
        m_bMultipleOption = TRUE;
        SetStepId(163, 63087, FALSE);
        return TRUE;
    case 164:
    {
        if (!enter && word != "E")
            return FALSE;
        // The first point is the displacement.
        CopySelectionToCurveDin();
        CGVKCurves* dyn = CurveDin();
        dyn->SelectAll(TRUE, 0);
        // The reference point's coordinates serve as an offset: (10, 5) puts the copies 10 along x
        // and 5 along y from the originals.
        dyn->MoveAll(m_ptReference.x, m_ptReference.y);
        CommitDynamicCopies(LoadResString(63081), LoadResString(63089), dyn->GetSize());
        // With the multiple option the step is asked again for a further copy instead of ending
        // the command.
        if (m_bMultipleOption)
            SetStepId(164, 63088, FALSE);
        else
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 167:
        // "Y", "N" by their first letter, or Enter for the answer shown.
        return MirrorAnswer(word);
    // Steps 177 to 180 each store one kind of answer for a suspended command, which is resumed
    // whether or not the word could be parsed.
    case 177:
        ParseInt(word, &m_nAnswerInt);
        ResumeCommand(TRUE);
        return TRUE;
    case 178:
        ParseLong(word, &m_lAnswerLong);
        ResumeCommand(TRUE);
        return TRUE;
    case 179:
        ParseDouble(word, &m_dAnswerDouble, 1.0);
        ResumeCommand(TRUE);
        return TRUE;
    case 180:
    {
        CString w = word;
        w.MakeUpper();
        ParseWord(w, &m_strAnswerText);
        ResumeCommand(TRUE);
        return TRUE;
    }
    case 182:
    {
        CString name = word;
        name.MakeUpper();
        name.Trim();
        // Tested after trimming, so a name of nothing but spaces also becomes UNNAMED.
        if (name.IsEmpty())
            name = "UNNAMED";
        if (CCadDrawing* d = GetDrawing())
            d->SaveSelectionSet(name);
        EndCommand(FALSE, FALSE, TRUE, TRUE);
        return TRUE;
    }
    case 194:
        if (word == "U")
        {
            // The first vertex is never removed. After the removal the new last vertex becomes the
            // accepted point, so drawing goes on from there: with three vertices, the second takes
            // over.
            if (m_polygon.GetSize() > 1)
            {
                m_polygon.RemoveAt(m_polygon.GetSize() - 1);
                m_ptAccepted = *m_polygon.GetAt(m_polygon.GetSize() - 1);
                Redraw(true);
            }
            SetStepId(194, 63218, FALSE);
            return TRUE;
        }
        // An area needs at least three vertices. The first is appended again to close the outline,
        // so three become four. With fewer, the command ends without selecting by polygon.
        if (m_polygon.GetSize() > 2)
        {
            m_polygon.AddCopy(m_polygon.GetAt(0));
            SelectWithPolygon();
        }
        ClearRubberObjects();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 199:
        if (word == "ON" || word == "OFF")
        {
            const int wanted = word == "ON" ? 1 : 0;
            // Both sides are reduced to true or false before comparing. The grid command is sent
            // only if the state must change, so typing ON while it is on has no effect.
            if ((m_snap.m_bGridSnap != 0) != (wanted != 0))
            {
                OnCommand(ID_CAD_GRID_SNAP);
                EndCommand(FALSE, TRUE, FALSE, TRUE);
            }
            else
                EndCommand(FALSE, FALSE, TRUE, TRUE);
            return TRUE;
        }
        if (word == "O")
        {
            SetStepText(203, Format2(63307, g_Opzioni.m_dGridOffsetX, g_Opzioni.m_dGridOffsetY), FALSE);
            return TRUE;
        }
        if (word == "A")
        {
            SetStepNumber(200, 63308, g_Opzioni.m_dGridSizeX, TRUE);
            return TRUE;
        }
        if (word == "R")
        {
            // The angle is held in radians and offered in degrees: 0.5236 is shown as 30.
            SetStepNumber(202, 63310, g_Opzioni.m_dGridAngle * kDegPerRad, TRUE);
            return TRUE;
        }
        // Any other word is tried as a spacing for both axes at once. If it gives no length, the
        // old spacing stays.
        if (double v = 0.0; EvaluateLength(word, &v))
            g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = v;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 200:
    {
        // A word that gives no length keeps the X spacing, and the Y spacing is asked for either
        // way.
        if (double v = 0.0; EvaluateLength(word, &v))
            g_Opzioni.m_dGridSizeX = v;
        SetStepNumber(201, 63309, g_Opzioni.m_dGridSizeY, TRUE);
        return TRUE;
    }
    case 201:
    {
        if (double v = 0.0; EvaluateLength(word, &v))
            g_Opzioni.m_dGridSizeY = v;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 202:
        ParseAngle(word, &g_Opzioni.m_dGridAngle);
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 203:
        EndCommand(FALSE, FALSE, TRUE, TRUE);
        return TRUE;
    case 204:
        // The target may be null, and a word other than ON or OFF leaves its value alone. The step
        // finishes in each case.
        if (m_pToggleTarget && (word == "ON" || word == "OFF"))
            *m_pToggleTarget = word == "ON" ? 1 : 0;
        // The toggle may have been asked for in the middle of another command, which then has to
        // be resumed and not ended.
        if (m_bSuspended)
            ResumeCommand(TRUE);
        else
            EndCommand(FALSE, TRUE, FALSE, TRUE);
        Redraw(false);
        if (CadViewSeams().refreshSnapBar)
            CadViewSeams().refreshSnapBar(this);
        return TRUE;
    case 208:
        return ZoomStep(word);
    case 210:
    {
        double h = 0.0;
        const CRectD visible = GetVisibleWorldRect();
        // The typed number is the height of the new view, with its sign ignored. Zero is refused,
        // and the visible height is checked because it is the divisor below.
        if (ParseDouble(word, &h, 1.0) && std::fabs(h) > 0.0 && visible.Height() > 0.0)
        {
            h = std::fabs(h);
            // Width scales by the same ratio, so the proportions are kept: a 200 by 100 view with
            // 50 typed gives r = 0.5 and a 100 by 50 window around the zoom centre.
            const double r = h / visible.Height();
            CRectD window;
            window.SetRect(m_dZoomCentreX - r * visible.Width() / 2, m_dZoomCentreY - h / 2,
                           m_dZoomCentreX + r * visible.Width() / 2, m_dZoomCentreY + h / 2);
            if (r > 1.0)
                ZoomBy(r, false);
            ZoomWindow(window, true);
        }
        EndCommand(FALSE, FALSE, TRUE, TRUE);
        return TRUE;
    }
    // Whatever is typed at these two steps applies the rectangle that ZoomStep prepared for its D
    // option.
    case 211:
    case 212:
        ZoomWindow(m_rcDynamicZoom, true);
        EndCommand(FALSE, TRUE, TRUE, TRUE);
        return TRUE;
    case 246:
    {
        const CString pending = m_strPendingWord;
        // The step is cleared before parsing so that the pending word cannot land in this same
        // case again.
        m_nStep = 0;
        ParseCommand(pending, false);
        return TRUE;
    }
    case 247:
        if (!enter && word != "D")
            return FALSE;
        SetStepText(248, Format2(63467, m_dDispX, m_dDispY), FALSE);
        return TRUE;
    // Enter repeats the displacement shown in the prompt. Typed values go into locals first, so a
    // bad coordinate ends the command without spoiling the stored displacement.
    case 248:
        if (!enter)
        {
            double x = m_dDispX;
            double y = m_dDispY;
            if (!ParseCoordinate(word, &x, &y))
            {
                EndCommand(TRUE, TRUE, FALSE, TRUE);
                return FALSE;
            }
            m_dDispX = x;
            m_dDispY = y;
        }
        MoveSelection(m_dDispX, m_dDispY);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 249:
        if (!enter)
            return FALSE;
        // Enter takes the coordinates of the first point as the displacement, and storing them
        // makes them the default offered by the D option next time.
        m_dDispX = m_ptWork1.x;
        m_dDispY = m_ptWork1.y;
        MoveSelection(m_dDispX, m_dDispY);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 251:
        return RotateStep(word);
    case 252:
    {
        double degrees = m_dRefAngle * kDegPerRad;
        if (ParseDouble(word, &degrees, 1.0))
            m_dRefAngle = degrees / kDegPerRad;
        // Set even if the word did not parse, since the reference angle already held is then used.
        // RotateStep subtracts it from the new angle.
        m_bRefAngleSet = TRUE;
        SetStepId(251, 63478, FALSE);
        return TRUE;
    }
    case 256:
        return ScaleStep(word);
    case 257:
    {
        double v = m_dRefLength;
        if (ParseDouble(word, &v, 1.0))
            m_dRefLength = std::fabs(v);
        // The reference length is the divisor at step 259, so a value near zero is refused here
        // and put back to 1.
        if (m_dRefLength > kMinimumScale)
        {
            SetStepNumber(259, 63489, m_dNewLength, FALSE);
            return TRUE;
        }
        m_dRefLength = 1.0;
        return FALSE;
    }
    case 259:
    {
        if (word == "P")
        {
            SetStepId(260, 63354, FALSE);
            return TRUE;
        }
        double v = m_dNewLength;
        if (ParseDouble(word, &v, 1.0))
            m_dNewLength = std::fabs(v);
        if (m_dNewLength > kMinimumScale)
        {
            // The factor is the new length over the reference length: 5 over 2 scales by 2.5. It
            // is also remembered as the next default.
            m_dLastScale = m_dNewLength / m_dRefLength;
            ScaleSelection(m_ptWork3, m_dLastScale, m_bCopyOption);
            // Scaling changes the size of the drawing, so the extents last shown no longer hold.
            m_bExtentsShown = FALSE;
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        m_dNewLength = 1.0;
        return FALSE;
    }
    case 305:
    case 306:
        // Each step writes straight through its target pointer if one is set. The stored command
        // word is then parsed again, so the command starts over with the new value.
        if (m_nStep == 305 && m_pLengthTarget)
            ParseDouble(word, m_pLengthTarget, 1.0);
        if (m_nStep == 306 && m_pAngleTarget)
            ParseAngle(word, m_pAngleTarget);
        ParseCommand(m_strCommandWord, false);
        return TRUE;
    case 321:
        if (word == "A" || word == "S")
        {
            // The sign is the mode: 1 after A, -1 after S, 0 for neither. It selects the text put
            // before the object prompt below; at 0 that prompt stands alone.
            m_nAreaMode = word == "A" ? 1 : -1;
            SetStepId(321, word == "A" ? 63608 : 63609, FALSE);
            return TRUE;
        }
        if (word == "O")
        {
            CString prompt;
            if (m_nAreaMode > 0)
                prompt = LoadResString(63610);
            else if (m_nAreaMode < 0)
                prompt = LoadResString(63611);
            prompt += LoadResString(63612);
            SetStepText(322, prompt, TRUE);
            return TRUE;
        }
        return FALSE;
    case 322:
        // Leaving object selection drops the add or subtract mode, so it has to be chosen again.
        m_nAreaMode = 0;
        SetStepId(321, 63607, FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

// Answers the zoom question. Only an empty word and one that looks like a point return FALSE; a
// number that cannot be parsed returns TRUE, so the question stays open.
BOOL CViewCad::ZoomStep(const CString& word)
{
    if (word == "A")
    {
        // ZOOM A takes in what was drawn since the extents were last shown.
        if (ExtentsChangedSinceShown())
            m_bExtentsShown = FALSE;
        ZoomExtents();
        EndCommand(FALSE, FALSE, TRUE, TRUE);
        return TRUE;
    }
    if (word == "P")
    {
        ZoomPrevious();
        EndCommand(FALSE, FALSE, TRUE, TRUE);
        return TRUE;
    }
    if (word == "C")
    {
        SetStepId(209, 63327, FALSE);
        return TRUE;
    }
    if (word == "D")
    {
        // Seam: the cursor drawing, the capture, the cursor and the box drag come with the
        // mouse logic.
        m_rcDynamicZoom = GetVisibleWorldRect();
        // The visible rectangle and its centre must be saved before ZoomExtents, which changes the
        // view they are read from.
        m_ptDynamicZoomCentre = m_rcDynamicZoom.CenterPoint();
        ZoomExtents();
        const CRectD all = GetVisibleWorldRect();
        // Shrinks the box about its centre until it fits within the extents. Each pass takes a
        // tenth off every side, leaving 80 percent: a width of 100 becomes 80, then 64. The pass
        // limit ends the loop even if the box can never fit.
        for (int i = 0;
             i < 200 && (m_rcDynamicZoom.Width() > all.Width() || m_rcDynamicZoom.Height() > all.Height());
             ++i)
        {
            const double dx = m_rcDynamicZoom.Width() * 0.1;
            const double dy = m_rcDynamicZoom.Height() * 0.1;
            m_rcDynamicZoom.SetRect(m_rcDynamicZoom.left + dx, m_rcDynamicZoom.bottom + dy,
                                    m_rcDynamicZoom.right - dx, m_rcDynamicZoom.top - dy);
        }
        m_dDynamicZoomWidth = m_rcDynamicZoom.Width();
        SetStepId(211, 63329, FALSE);
        return TRUE;
    }
    // A typed point is the window's first corner, for the default handling; a bare number
    // is the factor.
    if (word.IsEmpty() || drawcmd::LooksLikePoint(word))
        return FALSE;
    double f = 0.0;
    if (!ParseDouble(word, &f, 1.0))
    {
        // The evaluator has shown its message; the question stays.
        if (m_pPane)
            m_pPane->PrintMessage(m_strPrompt, FALSE, 1000);
        return TRUE;
    }
    // The sign is dropped and the factor kept at 0.001 or more, so typing 0 zooms by 0.001 and -2
    // zooms by 2.
    f = std::fabs(f);
    if (f < 0.001)
        f = 0.001;
    ZoomBy(f, false);
    EndCommand(FALSE, FALSE, TRUE, TRUE);
    return TRUE;
}

// C and R change an option and ask again, and P moves on to step 253; a typed angle performs the
// rotation and ends the command. Enter is left to the caller.
BOOL CViewCad::RotateStep(const CString& word)
{
    if (word == "C")
    {
        m_bCopyOption = TRUE;
        PrintPaneMessage(LoadResString(63473));
        SetStepNumber(251, 63474, m_dLastRotation * kDegPerRad, FALSE);
        return TRUE;
    }
    if (word == "R")
    {
        SetStepNumber(252, 63477, m_dRefAngle * kDegPerRad, TRUE);
        return TRUE;
    }
    if (word == "P")
    {
        SetStepId(253, 63354, FALSE);
        return TRUE;
    }
    if (word.IsEmpty())
        return FALSE;
    double degrees = 0.0;
    if (ParseDouble(word, &degrees, 1.0))
        m_dLastRotation = degrees / kDegPerRad;
    // The typed angle is remembered as it was entered, and the reference is taken off a copy: a
    // reference of 30 degrees and an answer of 90 turn the selection by 60, while 90 stays the
    // next default.
    double angle = m_dLastRotation;
    if (m_bRefAngleSet)
        angle -= m_dRefAngle;
    RotateSelection(m_ptWork3, angle, m_bCopyOption);
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return TRUE;
}

// C switches to copying and asks for the factor again, R goes on to ask for a reference length,
// and Enter is left to the caller.
BOOL CViewCad::ScaleStep(const CString& word)
{
    if (word == "C")
    {
        m_bCopyOption = TRUE;
        PrintPaneMessage(LoadResString(63490));
        SetStepNumber(256, 63487, m_dLastScale, FALSE);
        return TRUE;
    }
    if (word == "R")
    {
        SetStepNumber(257, 63488, m_dRefLength, TRUE);
        return TRUE;
    }
    if (word.IsEmpty())
        return FALSE;
    // The factor is parsed into a local, so a word that fails or a factor that is too small leaves
    // the remembered scale unchanged. Returning TRUE after a failed parse keeps the step open.
    double f = m_dLastScale;
    if (!ParseDouble(word, &f, 1.0))
        return TRUE;
    // Only the size counts: -2 scales by 2 and does not mirror.
    f = std::fabs(f);
    if (f < kMinimumScale)
    {
        // A factor of about 0 would collapse the objects: ask again.
        PrintPaneMessage("The scale factor must be at least 0.0000001");
        SetStepNumber(256, 63487, m_dLastScale, FALSE);
        return TRUE;
    }
    m_dLastScale = f;
    ScaleSelection(m_ptWork3, f, m_bCopyOption);
    m_bExtentsShown = FALSE;
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return TRUE;
}

// A registered seam replaces the view's own selection and receives the closed polygon, with the
// window mode reduced to true or false.
void CViewCad::SelectWithPolygon()
{
    if (CadViewSeams().selectPolygon)
        CadViewSeams().selectPolygon(this, m_polygon, m_nPolygonWindow != 0);
    else
        SelezionaPoligonale();
}

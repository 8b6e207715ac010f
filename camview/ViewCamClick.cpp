// The CAM view: the click engine. A left click (or a typed point) answers the running
// prompt step; the release finishes a window, a pan or a drag. The typed answers of the
// dialogue's own steps (zoom, grid, snap, the on/off questions, move, rotate, scale).
#include "cadeditor/EditScope.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ViewCam.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"

#include <QCursor>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace
{
// Distances, grid sizes and reference lengths up to this limit are treated as zero by the steps
// below.
constexpr double kTiny = 1e-7;
// Angles are computed and held in radians, but m_dLastRotation is kept in degrees, so it is
// converted whenever it is stored or reused.
constexpr double kDegreesPerRadian = 57.29577951308232;

double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The result is in radians, from -pi to pi; from (0,0) to (0,5) it is pi/2, or 90 degrees. Two
// equal points give 0, which looks like a real direction, so the rotate steps check the distance
// as well.
double Direction(const VERTEX& from, const VERTEX& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

// The text behind the id must hold one conversion for an int.
CString Counted(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}
} // namespace

// Rebuilds m_pCopies, the objects that go with a move, rotation or scaling while it is being
// shown. The set is created on first use and emptied before each filling, so calling this again at
// a later step doesn't pile up duplicates. Without a drawing it is left empty.
void CViewCam::CopySelectionToCopies()
{
    if (!m_pCopies)
        m_pCopies = std::make_unique<CGVKCurves>();
    m_pCopies->DeleteContents();
    CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;
    if (!c)
        return;
    m_pCopies->Append(c, TRUE, nullptr, FALSE);
    m_pCopies->SelectAll(FALSE, 0);
    // The fresh copies are neither turned nor scaled, so the shown values go back to 0 and 1 with
    // them. The click at step 256 scales by m_dShownFactor, so a value left from an earlier
    // command must not survive here.
    m_dShownAngle = 0.0;
    m_dShownFactor = 1.0;
}

// Works in two stages. With dragged false the point first answers the running step, and most steps
// return there; a step that breaks out goes on to the second switch, which finishes the running
// command. With dragged true the first stage is skipped.
void CViewCam::HandleClick(const VERTEX& point, CPoint pixel, UINT flags, BOOL dragged)
{
    if (!m_bPressRegistered)
        return;
    try
    {
        // Must be read before m_ptPrevious is overwritten just below, since the angle is that of
        // the segment from the previous point to this one.
        if (m_nPointMode == 2 && !dragged)
            m_dLastSegmentAngle = Direction(m_ptPrevious, point);
        m_ptCursor = point;
        m_ptClick = point;
        m_bHasLastPoint = TRUE;
        // While a saved state is held, the previous point stays as it was.
        if (!m_bStateSaved)
            m_ptPrevious = point;
        if (!dragged)
        {
            if (m_nPointMode == 2)
                AddSmartPolarLines(point, TRUE);
            else if (m_nPointMode == 1)
            {
                AddSmartOrthoLines(point, TRUE);
                if (m_snap.m_bSmartPolarSnap45)
                    AddSmartDiagonalLines(point, FALSE);
            }
            AddSmartTangentLines(point, FALSE);
            SetLastPoint(point);
        }
        // A pixel of (-1, -1) means the point came without a screen position. It is worked out
        // from the world point, because the window start, the pan and the dynamics below need a
        // pixel.
        if (pixel.x == -1 && pixel.y == -1)
        {
            const QPoint q = WorldToClient(point.x, point.y);
            pixel = CPoint(q.x(), q.y());
        }
        CString trace;
        trace.Format("%.7lf, %.7lf", point.x, point.y);
        TraceCall(trace.GetString());
        CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;
        const bool shift = (flags & 0x0004) != 0 || ShiftHeld();

        if (!dragged)
        {
            const int step = m_nStep;
            // A click is a plain selection when no command runs and no step waits. Marker 246 lets
            // it through during a step as well, for commands that collect objects first.
            if (m_nCommand == 0 && m_nDragMode != 2 && (step == 0 || m_nSelectionMarker == 246))
            {
                const int r =
                    SelezionaEx(point.x, point.y, shift ? TRUE : FALSE, m_strPendingWord.IsEmpty() ? 0 : 1);
                if (r == 0)
                {
                    // Empty space: a selection window from the click.
                    m_nCommand = 4;
                    // Both forms of the first corner are kept: the pixel and the world point. The
                    // world point is the one Seleziona receives when the window closes.
                    m_ptPressPixel = pixel;
                    m_ptFirst = point;
                    Prompt(2, 62929, TRUE);
                    UpdateDynamics(m_ptCursor, pixel, flags, FALSE);
                    return;
                }
                // Results other than 0 and 1 change nothing more here; the click is used up by the
                // return below.
                if (r == 1)
                {
                    Ridisegna();
                    if (m_pPane && c)
                        m_pPane->PrintMessage(Counted(62937, c->CountSelected()), FALSE, 1000);
                    // During a selection pass the prompt is shown again and the pass goes on, so
                    // several objects can be clicked. Outside it, and with no two-point question
                    // open, the click ends the command.
                    if (m_nSelectionMarker == 246)
                    {
                        ClearDynamicObjects();
                        Ridisegna();
                        PromptText(m_nStep, m_strSelectionPrompt, TRUE);
                    }
                    else if (m_nTwoPointStep != 0)
                    {
                        ClearDynamicObjects();
                        Ridisegna();
                    }
                    else
                        EndCommand(FALSE, FALSE, TRUE, TRUE);
                }
                return;
            }
            // The bridge-parameter steps take a bridge or the corners of a rectangle.
            if ((step >= 161 && step <= 167) || (step >= 318 && step <= 323) || step == 351 || step == 437 ||
                step == 438)
            {
                AnswerCommandStep(point, pixel, flags);
                UpdateDynamics(m_ptCursor, pixel, flags, FALSE);
                return;
            }
            // Steps 437 and 438 lie in this range too, but the test above has already taken them,
            // so 429 to 436 arrive here. The order of the two tests matters.
            if (step >= 429 && step <= 438)
            {
                CCadObject* picked = nullptr;
                int id = -1;
                // The id is used only when the pick reports 1. Otherwise picked stays null and the
                // click is refused, with the step still waiting.
                if (SelezionaEx(point.x, point.y, FALSE, 1, &id) == 1 && c)
                    picked = c->FindById(id);
                if (!picked || !AnswerPickStep(picked, point))
                    RefuseEdit();
                Ridisegna();
                return;
            }
            switch (step)
            {
            case 2:
                // The window closes at this corner (the release below).
                m_nStep = 0;
                // Breaks instead of returning: commands 3 and 4 in the second switch act when the
                // step is 0, so the window is finished within this same call.
                break;
            case 194:
                // The step stays at 194 and collects a corner with each click; the polygon is
                // closed by a typed answer in AnswerDialogueWord.
                m_polygonPoints.AddVertex(point.x, point.y, 0);
                SetPrompt(194, m_strLastPrompt, FALSE);
                return;
            case 203:
                g_Opzioni.m_dGridOffsetX = point.x;
                g_Opzioni.m_dGridOffsetY = point.y;
                EndCommand(FALSE, TRUE, FALSE, TRUE);
                return;
            case 208:
                // Command 3 makes the window a zoom, where 4 makes it a selection. Both share step
                // 2 for the second corner.
                m_nCommand = 3;
                m_ptFirst = point;
                m_ptPressPixel = pixel;
                Prompt(2, 62929, FALSE);
                return;
            case 209:
                m_ptFirst = point;
                PromptFormat(210, 63328, GetVisibleWorldRect().Height());
                return;
            case 211:
            case 212:
            {
                // Dynamic zoom: moving and sizing in turn; the cursor jumps onto the frame.
                const bool sizing = step == 211;
                viewport()->setCursor(sizing ? Qt::SizeHorCursor : Qt::SizeAllCursor);
                Prompt(sizing ? 212 : 211, 63329, FALSE);
                const CRectD& r = m_rcDynamicZoom;
                const double cy = (r.top + r.bottom) / 2;
                const QPoint q = sizing ? WorldToClient(std::max(r.left, r.right), cy)
                                        : WorldToClient((r.left + r.right) / 2, cy);
                QCursor::setPos(viewport()->mapToGlobal(q));
                return;
            }
            case 247:
                SetBasePoint(point);
                m_ptPrevious = point;
                CopySelectionToCopies();
                Prompt(249, 63468);
                return;
            case 249:
                // The displacement is remembered only after a successful move, because step 248
                // offers it as the default. With the base at (10,5) and a click at (25,5) it
                // becomes (15,0).
                if (MoveSelected(point.x - m_ptBase.x, point.y - m_ptBase.y, m_bCopyMode))
                    m_ptLastDisplacement = MakeVertex(point.x - m_ptBase.x, point.y - m_ptBase.y);
                EndCommand(TRUE, TRUE, FALSE, TRUE);
                return;
            case 250:
                SetBasePoint(point);
                CopySelectionToCopies();
                PromptFormat(251, 63470, m_dLastRotation);
                return;
            case 251:
                // A click on the base point has no direction, so it is ignored and the step keeps
                // waiting.
                if (Distance(m_ptBase, point) > kTiny)
                {
                    // In reference mode the click gives the final direction and the reference is
                    // taken off. With a reference of 30 degrees and a click at 90 degrees the
                    // objects turn by 60.
                    const double angle =
                        Direction(m_ptBase, point) - (m_bReferenceMode ? m_dReferenceAngle : 0.0);
                    if (RotateSelected(m_ptBase, angle, m_bCopyMode))
                        m_dLastRotation = angle * kDegreesPerRadian;
                    EndCommand(TRUE, TRUE, FALSE, TRUE);
                }
                return;
            case 252:
                // One step number serves two clicks. The first is told apart by the point mode or
                // the prompt text; it stores m_ptFirst and asks again with text 63355. The second
                // then measures the reference, so that text must stay the same in both places.
                if (m_nPointMode != 2 || m_strLastPrompt != LoadResString(63355))
                {
                    m_ptFirst = point;
                    Prompt(252, 63355);
                }
                else if (Distance(m_ptFirst, point) > g_Opzioni.m_dTollUnits)
                {
                    m_dReferenceAngle = Direction(m_ptFirst, point);
                    m_bReferenceMode = TRUE;
                    CopySelectionToCopies();
                    Prompt(251, 63478);
                }
                return;
            case 253:
            case 260:
            case 257:
                m_ptFirst = point;
                // The second point belongs to the next step number: 253 leads to 254, 257 to 258
                // and 260 to 261. These pairs must stay adjacent.
                Prompt(step + 1, 63355);
                return;
            case 254:
            {
                const double angle =
                    Direction(m_ptFirst, point) + (m_bReferenceMode ? m_dReferenceAngle : 0.0);
                // The distance is tested first, so two equal points rotate nothing. The command
                // ends in that case too, unlike at step 251.
                if (Distance(m_ptFirst, point) > kTiny && RotateSelected(m_ptBase, angle, m_bCopyMode))
                    m_dLastRotation = angle * kDegreesPerRadian;
                EndCommand(TRUE, TRUE, FALSE, TRUE);
                return;
            }
            case 255:
                SetBasePoint(point);
                CopySelectionToCopies();
                PromptFormat(256, 63482, m_dLastScale);
                return;
            case 256:
                // The factor is the one already shown, not one worked out from this click. If it
                // is practically zero the click is ignored and the step goes on.
                if (m_dShownFactor > 1e-6)
                {
                    if (ScaleSelected(m_ptBase, m_dShownFactor, m_bCopyMode))
                        m_dLastScale = m_dShownFactor;
                    EndCommand(TRUE, TRUE, FALSE, TRUE);
                }
                return;
            case 258:
            {
                const double d = Distance(m_ptFirst, point);
                if (d > kTiny)
                {
                    // Only a length above the limit is stored, since the next steps divide by it.
                    m_dReferenceLength = d;
                    PromptFormat(259, 63489, d);
                }
                return;
            }
            case 261:
            {
                // The factor is the measured length over the reference: 100 measured against a
                // reference of 50 scales by 2. Points closer than the tolerance are ignored and
                // the step waits for another.
                const double d = Distance(m_ptFirst, point);
                if (d > g_Opzioni.m_dTollUnits)
                {
                    if (ScaleSelected(m_ptBase, d / m_dReferenceLength, m_bCopyMode))
                        m_dLastScale = d / m_dReferenceLength;
                    EndCommand(TRUE, TRUE, FALSE, TRUE);
                }
                return;
            }
            case 274:
            {
                // The value of two points, typed at the step that asked for it.
                const double value = m_bTwoPointDistance ? Distance(m_ptFirst, point)
                                                         : Direction(m_ptFirst, point) * kDegreesPerRadian;
                CString typed;
                // This format writes six decimals, so 12.3456789 is passed on as 12.345679.
                typed.Format("%lf", value);
                // The asking step must be current again before the text is interpreted, because
                // typed answers are matched by m_nStep. The two-point mark is cleared first, so
                // the answer isn't taken as part of the measurement.
                m_nStep = m_nTwoPointStep;
                m_nTwoPointStep = 0;
                ClearRubberBands();
                InterpretaSingoloComandoUtente(typed);
                Ridisegna();
                return;
            }
            default:
                break;
            }
        }

        // What the release finishes, by command kind.
        switch (m_nCommand)
        {
        case 3:
            // While the step is still 2 the second corner is missing, so the release of the first
            // click does nothing here.
            if (m_nStep == 0)
            {
                CRectD r(m_ptFirst, point);
                // Adds a small margin, so objects at the edge of the window don't touch the border
                // of the view.
                r.InflatePercent(5);
                m_nCommand = 0;
                ZoomWindow(r, true);
                EndCommand(FALSE, TRUE, FALSE, FALSE);
            }
            break;
        case 4:
            if (m_nStep == 0)
            {
                Seleziona(m_ptFirst, point, shift ? TRUE : FALSE, 0);
                // Done before the count is shown, so the material sheet isn't included in the
                // number of selected objects.
                ClearSelectionOfSheet();
                if (m_pPane && c)
                    m_pPane->PrintMessage(Counted(62937, c->CountSelected()), FALSE, 1000);
                // The window ran on top of another command, whose number is put back before
                // EndCommand is called.
                m_nCommand = m_nSavedCommand;
                m_nSavedCommand = 0;
                EndCommand(FALSE, FALSE, TRUE, TRUE);
                Ridisegna();
            }
            break;
        case 5:
        {
            const CPoint s = GetScrollPosition();
            // The view scrolls by press minus release, so the drawing follows the pointer: pressed
            // at x 300 and released at 260, the scroll position grows by 40.
            ScrollTo(s.x + m_ptPressPixel.x - pixel.x, s.y + m_ptPressPixel.y - pixel.y, TRUE);
            m_nCommand = m_nSavedCommand;
            m_nSavedCommand = 0;
            Ridisegna();
            break;
        }
        case 6:
            // Without copies there is no drag to finish, and the command is left as it is.
            if (m_pCopies && m_pCopies->GetSize() > 0)
            {
                m_nCommand = m_nSavedCommand;
                m_nSavedCommand = 0;
                // The shift runs from the drag start to m_ptPrevious, which was set to this point
                // above unless a saved state holds it. The last argument is FALSE, so a drag moves
                // the objects whatever m_bCopyMode says.
                MoveSelected(m_ptPrevious.x - m_ptDragStart.x, m_ptPrevious.y - m_ptDragStart.y, FALSE);
                m_pCopies->DeleteContents();
                m_nDragMode = 0;
                EndCommand(TRUE, TRUE, FALSE, TRUE);
            }
            break;
        case 7:
            // Grip dragging takes two passes: the first only turns 7 into 8, and the next one
            // moves the grips.
            m_nCommand = 8;
            break;
        case 8:
            m_nCommand = m_nSavedCommand;
            m_nSavedCommand = 0;
            FinishGripDrag(point);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            break;
        default:
            break;
        }
        // Reached by the calls that didn't return earlier; the steps that return take care of
        // their own prompt and redraw.
        m_bAutoScroll = FALSE;
        UpdateDynamics(m_ptCursor, pixel, flags, FALSE);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::HandleClick", e.what());
    }
}

// Moves every grip that was hit to one point, as a single undo step. Returns the number of grips,
// not of objects, and 0 when the drag point isn't finite, no object is found or the edit throws.
int CViewCam::FinishGripDrag(const VERTEX& point)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || !std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    std::vector<CCadObject*> objects;
    int grips = 0;
    for (const CDWordArray& ids : m_gripHitIds)
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            if (CCadObject* o = c->FindById(static_cast<int>(ids[i])))
            {
                ++grips;
                // An object hit at several grips is listed once. Two grips of one polyline count
                // as 2 in the message but give one saved object.
                if (std::find(objects.begin(), objects.end(), o) == objects.end())
                    objects.push_back(o);
            }
    if (objects.empty())
        return 0;
    try
    {
        d->BeginUndo(4);
        CEditScope scope(d);
        CUndoStep* step = d->GetCurrentStep();
        // The objects are saved before the first grip moves. Saving inside the drag loop would
        // store an object hit twice in its half-moved state.
        for (CCadObject* o : objects)
            step->SaveObject(o, static_cast<int>(objects.size()));
        if (m_editFaultHook)
            m_editFaultHook("CViewCam::FinishGripDrag");
        for (int list = 0; list < 3; ++list)
            for (INT_PTR i = 0; i < m_gripHitIds[list].GetSize(); ++i)
                if (CCadObject* o = c->FindById(static_cast<int>(m_gripHitIds[list][i])))
                {
                    // The ids and the grip indices are parallel lists, read at the same position.
                    // For list 1 the index goes in the second index argument and the first is -1;
                    // for lists 0 and 2 it is the other way round.
                    const int grip = static_cast<int>(m_gripHitIndices[list][i]);
                    o->DragGrip(point.x, point.y, list == 1 ? -1 : grip, list == 1 ? grip : -1, &m_dc,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
                    // Long polylines and texts on a path keep a cached outline; a polyline
                    // left with one vertex is a point.
                    const int type = o->GetType();
                    if ((type == CAD_OBJ_POLYLINE || type == CAD_OBJ_PATH_TEXT) &&
                        o->GetVertexCount() > g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo)
                        o->UpdateCurveBox();
                    if (type == CAD_OBJ_POLYLINE && o->GetVertexCount() == 1)
                        o->PolylineToPoint();
                    o->SetModified(TRUE);
                }
        // The order is fixed: the scope is unlocked before the commit and marked done only after
        // it, so an exception on the way never reaches Done.
        scope.Unlock();
        CommitUndo(Counted(62944, grips), Counted(62945, grips), TRUE);
        scope.Done();
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::FinishGripDrag", e.what());
        return 0;
    }
    // Emptied once the edit is committed, so the next drag doesn't move these grips again.
    for (int list = 0; list < 3; ++list)
    {
        m_gripHitIds[list].RemoveAll();
        m_gripHitIndices[list].RemoveAll();
    }
    m_nDragMode = 0;
    return grips;
}

// Returns TRUE when the word has been used up and FALSE when the step doesn't take it. Typed
// coordinates are left to the caller that way at the steps where a point is a valid answer.
BOOL CViewCam::AnswerDialogueWord(const CString& word)
{
    const CString upper = [&]
    {
        CString u = word;
        u.MakeUpper();
        return u;
    }();
    double value = 0.0;
    // A comma, an angle sign or an at sign marks a coordinate: 10,5 and @3<45 are points, while
    // 12.5 is a plain value.
    const bool isPoint = word.Find(',') >= 0 || word.Find('<') >= 0 || word.Find('@') >= 0;
    switch (m_nStep)
    {
    case 194:
        if (upper == "U")
        {
            // The first corner can't be taken back: with three corners two undos work and a third
            // changes nothing, though the prompt is still repeated.
            if (m_polygonPoints.GetSize() > 1)
                m_polygonPoints.RemoveAt(m_polygonPoints.GetSize() - 1);
            SetPrompt(194, m_strLastPrompt, FALSE);
            return TRUE;
        }
        if (!word.IsEmpty() && isPoint)
            return FALSE;
        // An empty answer closes the polygon, and so does a word that is neither U nor a point.
        // Fewer than three corners enclose nothing, so the command then ends without selecting.
        if (m_polygonPoints.GetSize() > 2)
            SelezionaPoligonale();
        if (m_pPolygonCurves)
            m_pPolygonCurves->DeleteContents();
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 199:
        // One prompt takes a switch, a letter leading to a further question, or a number. A number
        // such as 10 sets both spacings, giving a 10 by 10 grid; a value that can't be used
        // changes nothing, and the command ends.
        if (upper == "ON" || upper == "OFF")
            m_snap.m_bGridSnap = upper == "ON" ? 1 : 0;
        else if (upper == "O")
            return PromptFormat(203, 63307, g_Opzioni.m_dGridOffsetX, g_Opzioni.m_dGridOffsetY);
        else if (upper == "A")
            return PromptFormat(200, 63308, g_Opzioni.m_dGridSizeX);
        else if (upper == "R")
            return PromptFormat(202, 63310, g_Opzioni.m_dGridAngle * kDegreesPerRadian);
        else if (ParseDouble(word, &value, 1.0) && value > kTiny)
            g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = value;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        RefreshSnapBar();
        return TRUE;
    case 200:
        // An empty or unusable answer keeps the present x spacing and still goes on to ask for y.
        if (ParseDouble(word, &value, 1.0) && value > kTiny)
            g_Opzioni.m_dGridSizeX = value;
        return PromptFormat(201, 63309, g_Opzioni.m_dGridSizeY);
    case 201:
        if (ParseDouble(word, &value, 1.0) && value > kTiny)
            g_Opzioni.m_dGridSizeY = value;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 202:
        if (ParseAngle(word, &value))
            g_Opzioni.m_dGridAngle = value;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 203:
        // A typed point is left to the caller, since a point at step 203 sets the offset in
        // HandleClick. Other answers end the command with the offset unchanged.
        if (!word.IsEmpty() && isPoint)
            return FALSE;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 204:
        if (m_pOnOffSwitch && (upper == "ON" || upper == "OFF"))
            *m_pOnOffSwitch = upper == "ON" ? 1 : 0;
        // The pointer serves a single question. Clearing it keeps a later answer from writing to
        // the switch of an earlier one.
        m_pOnOffSwitch = nullptr;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        RefreshSnapBar();
        return TRUE;
    case 208:
        if (upper == "A" || upper == "P")
        {
            EndCommand(FALSE, FALSE, FALSE, TRUE);
            if (upper == "A")
                ZoomExtents();
            else
                ZoomPrevious();
            Ridisegna();
            return TRUE;
        }
        if (upper == "C")
            return Prompt(209, 63327);
        if (upper == "D")
        {
            // The frame starts as the rectangle visible now, so it must be read before ZoomExtents
            // changes the view.
            m_rcDynamicZoom = GetVisibleWorldRect();
            ZoomExtents();
            const CRectD v = GetVisibleWorldRect();
            // Shrinks the frame until it fits the new view in both directions. The limit of 100
            // rounds keeps the loop from running forever if the sizes never meet the test.
            for (int i = 0;
                 i < 100 && (m_rcDynamicZoom.Width() > v.Width() || m_rcDynamicZoom.Height() > v.Height());
                 ++i)
                m_rcDynamicZoom.InflatePercent(-10);
            viewport()->setCursor(Qt::SizeAllCursor);
            Prompt(211, 63329);
            return TRUE;
        }
        if (!word.IsEmpty() && isPoint)
            return FALSE;
        if (!word.IsEmpty() && ParseDouble(word, &value, 1.0))
        {
            EndCommand(FALSE, FALSE, FALSE, TRUE);
            // The sign is dropped and the factor has a lower limit: -2 zooms by 2, and 0 by 0.001.
            ZoomBy(std::max(std::fabs(value), 0.001), true);
            Ridisegna();
            return TRUE;
        }
        if (word.IsEmpty())
        {
            EndCommand(FALSE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        return FALSE;
    case 210:
    {
        const CRectD v = GetVisibleWorldRect();
        double h = v.Height();
        // An empty answer keeps the present height, so the zoom just moves the chosen point to the
        // centre.
        if (!word.IsEmpty() && !ParseDouble(word, &h, 1.0))
            return FALSE;
        h = std::fabs(h);
        // Written as negated comparisons so that a NaN height is refused too, before the division
        // below.
        if (!(h > kTiny) || !(v.Height() > 0))
            return FALSE;
        // The width follows the height, so the view keeps its proportions. In a view of 200 by 100
        // a height of 50 gives r = 0.5 and a width of 100; around (30,20) the window runs from
        // (-20,-5) to (80,45).
        const double r = h / v.Height();
        const double w = r * v.Width();
        const VERTEX c = m_ptFirst;
        EndCommand(FALSE, FALSE, FALSE, TRUE);
        ZoomWindow(CRectD(MakeVertex(c.x - w / 2, c.y - h / 2), MakeVertex(c.x + w / 2, c.y + h / 2)), true);
        Ridisegna();
        return TRUE;
    }
    case 211:
    case 212:
    {
        // Whatever is typed accepts the frame as it stands. It is copied first, so the zoom
        // doesn't depend on what EndCommand resets.
        const CRectD r = m_rcDynamicZoom;
        m_pAidObjects[0].reset();
        EndCommand(FALSE, FALSE, FALSE, TRUE);
        ZoomWindow(r, true);
        Ridisegna();
        return TRUE;
    }
    case 247:
        if (word.IsEmpty() || upper == "D")
            return PromptFormat(248, 63467, m_ptLastDisplacement.x, m_ptLastDisplacement.y);
        return FALSE;
    case 248:
    {
        // An empty answer repeats the last displacement, the values shown in the prompt.
        double x = m_ptLastDisplacement.x, y = m_ptLastDisplacement.y;
        if (!word.IsEmpty())
        {
            x = y = 0.0;
            m_ptAccepted = MakeVertex(0, 0);
            // Text that isn't a coordinate ends the command without moving anything, and still
            // counts as handled.
            if (!ParseCoordinate(word, &x, &y))
            {
                EndCommand(FALSE, TRUE, FALSE, TRUE);
                return TRUE;
            }
        }
        if (MoveSelected(x, y, m_bCopyMode))
            m_ptLastDisplacement = MakeVertex(x, y);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 249:
        if (!word.IsEmpty())
            return FALSE;
        // An empty answer takes the base point itself as the displacement: with the base at (10,5)
        // the selection moves by 10 and 5.
        if (MoveSelected(m_ptBase.x, m_ptBase.y, m_bCopyMode))
            m_ptLastDisplacement = m_ptBase;
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 251:
        if (upper == "C")
        {
            // The letter only switches the mode; step 251 is asked again, and the rotation that
            // follows receives the copy flag.
            m_bCopyMode = TRUE;
            if (m_pPane)
                m_pPane->PrintMessage(LoadResString(63473), FALSE, 1000);
            return PromptFormat(251, 63474, m_dLastRotation);
        }
        if (upper == "R")
            return PromptFormat(252, 63477, m_dReferenceAngle * kDegreesPerRadian);
        if (upper == "P")
            return Prompt(253, 63354);
        if (isPoint)
            return FALSE;
        // An empty answer repeats the last rotation, which is kept in degrees and turned back into
        // radians here.
        if (word.IsEmpty())
            value = m_dLastRotation / kDegreesPerRadian;
        else if (!ParseAngle(word, &value))
            return FALSE;
        if (!std::isfinite(value))
        {
            RefuseEdit();
            return TRUE;
        }
        {
            const double angle = value - (m_bReferenceMode ? m_dReferenceAngle : 0.0);
            if (RotateSelected(m_ptBase, angle, m_bCopyMode))
                m_dLastRotation = angle * kDegreesPerRadian;
        }
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 252:
        // A typed angle settles the reference in one answer, where clicking needs two points. A
        // point is left to the caller for that path.
        if (isPoint || word.IsEmpty() || !ParseAngle(word, &value))
            return FALSE;
        m_dReferenceAngle = value;
        m_bReferenceMode = TRUE;
        CopySelectionToCopies();
        return Prompt(251, 63478);
    case 256:
        if (upper == "C")
        {
            m_bCopyMode = TRUE;
            if (m_pPane)
                m_pPane->PrintMessage(LoadResString(63490), FALSE, 1000);
            return PromptFormat(256, 63487, m_dLastScale);
        }
        if (upper == "R")
            return PromptFormat(257, 63488, m_dReferenceLength);
        if (isPoint)
            return FALSE;
        // An empty answer repeats the last factor. A typed one is used without its sign, so -2
        // scales by 2 and doesn't mirror.
        if (word.IsEmpty())
            value = m_dLastScale;
        else if (!ParseDouble(word, &value, 1.0))
            return FALSE;
        // A refused factor asks again.
        if (!ScaleSelected(m_ptBase, std::fabs(value), m_bCopyMode))
            return PromptFormat(256, 63482, m_dLastScale);
        // Reached only after a successful scaling, so the default offered next time is a factor
        // that worked.
        m_dLastScale = std::fabs(value);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 257:
        if (isPoint || word.IsEmpty() || !ParseDouble(word, &value, 1.0))
            return FALSE;
        // The reference length is a divisor at step 259, so a value near zero is not taken; the
        // length goes to 1.0 and the answer counts as not accepted.
        if (std::fabs(value) > kTiny)
        {
            m_dReferenceLength = std::fabs(value);
            return PromptFormat(259, 63489, m_dReferenceLength);
        }
        m_dReferenceLength = 1.0;
        return FALSE;
    case 259:
        if (upper == "P")
            return Prompt(260, 63354);
        if (isPoint || word.IsEmpty() || !ParseDouble(word, &value, 1.0))
            return FALSE;
        if (std::fabs(value) > kTiny)
        {
            // The typed length is divided by the reference: 100 against 40 scales by 2.5. A
            // scaling that fails leaves the remembered factor alone, and the command ends all the
            // same, whereas step 256 asks again.
            if (ScaleSelected(m_ptBase, std::fabs(value) / m_dReferenceLength, m_bCopyMode))
                m_dLastScale = std::fabs(value) / m_dReferenceLength;
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The CAD view: accepted points, the point steps of the editing and dimension commands and
// the previews that follow the cursor between their points.
#include "cadeditor/ViewCad.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "dimensions/DimKinds.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "platform/ui/StringTable.h"
#include "styles/DimStyle.h"

#include <cmath>

namespace
{
// Points closer together than this give no usable direction or length, so steps 251, 254, 258 and
// 261 ignore such a point and keep waiting for another.
constexpr double kMinDistance = 1e-7;
// Angles are held in radians throughout and are converted only for the text of a prompt.
constexpr double kDegreesPerRadian = 57.29577951308232;

double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The result is in radians from -pi to pi, counterclockwise from the positive x axis: from (0,0)
// to (0,2) it is pi/2. Two equal points have no direction, which is why the rotation steps test
// the distance first.
double AngleOf(const VERTEX& from, const VERTEX& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

VERTEX Point(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// The format must hold exactly one floating-point conversion, since a single double is passed.
CString Formatted(const char* format, double value)
{
    CString s;
    s.Format(format, value);
    return s;
}

// The lower-left corner of a container's extents.
VERTEX LowerLeft(CGVKCurves* c)
{
    // The extents are recalculated first because the preview moves the copies between calls, and
    // stale extents would shift the next move.
    c->RecalcExtents(FALSE);
    CRectD e;
    c->GetExtents(&e, FALSE);
    return Point(std::min(e.left, e.right), std::min(e.top, e.bottom));
}

// The modes whose points the idle outcomes complete: none, the windows, pan, drags and
// grips, the multi-grip stretch.
bool IsIdleMode(int mode)
{
    return mode == 0 || (mode >= 3 && mode <= 8) || mode == 80;
}

const char* const kCopySecondPrompt =
    "Specify displacement point or <Enter> to use first point as displacement: ";
const char* const kSecondPointPrompt = "Specify second point: ";
} // namespace

// One function-local static serves all views, so the offset stored by step 162 in one view is the
// one that step 161 uses in another.
VERTEX& CViewCad::PasteOffset()
{
    static VERTEX offset;
    return offset;
}

// The container is made on first use, so callers here need no null test. PasteAtOriginal and
// DrawEditPreview look at m_pCurveDin itself, so that counting or drawing doesn't create an empty
// one.
CGVKCurves* CViewCad::CurveDin()
{
    if (!m_pCurveDin)
        m_pCurveDin = std::make_unique<CGVKCurves>();
    return m_pCurveDin.get();
}

void CViewCad::CopySelectionToCurveDin()
{
    CGVKCurves* dyn = CurveDin();
    dyn->DeleteContents();
    CCadDrawing* d = GetDrawing();
    if (d && d->GetCurves())
        dyn->Append(d->GetCurves(), TRUE, nullptr, FALSE);
    // Fresh copies are unrotated. The preview turns them by the difference from this value, so it
    // has to start again from zero with them.
    m_dAppliedRotation = 0.0;
}

void CViewCad::SetRubberLine(const VERTEX& from, const VERTEX& to)
{
    if (!m_pRubberLine)
        m_pRubberLine = std::make_unique<CCadObject>();
    m_pRubberLine->SetLine(from, to, 1);
}

// Commits the copies where they stand now, so step 161 first moves them to the point. The count
// for both texts is read before the commit.
BOOL CViewCad::PasteAtOriginal()
{
    const int n = m_pCurveDin ? m_pCurveDin->GetSize() : 0;
    CString report, name;
    report.Format(LoadResString(63083).GetString(), n);
    name.Format(LoadResString(63084).GetString(), n);
    return CommitCurveDin(report, name);
}

// Takes a clicked, typed or dragged point through the view: it stores the point, hands it to the
// running step and, in the idle modes, to ProcessIdlePoint, then refreshes the preview. Nothing
// happens while point entry is off.
void CViewCad::ProcessPoint(const VERTEX& point, int px, int py, UINT flags, BOOL drag)
{
    try
    {
        if (!m_bPointEntry)
            return;
        // Must come before m_ptReference is overwritten below, because the angle runs from the
        // previous point to this one. With the reference at (0,0) and a point at (3,3) it is pi/4.
        if (m_nPointInput == 2 && !drag)
            m_dLastSegmentAngle = AngleOf(m_ptReference, point);
        m_bPointAccepted = TRUE;
        m_ptCursorWorld.x = point.x;
        m_ptCursorWorld.y = point.y;
        m_ptAccepted = m_ptCursorWorld;
        // A drag leaves reference and base where they are, so rubber lines stay anchored at the
        // last point that was really placed.
        if (!drag)
        {
            if (!m_bSuspended)
                m_ptReference = m_ptAccepted;
            // Seam: the tracking lines through the accepted point come with the snapping.
            m_ptBase = m_ptAccepted;
        }
        // A pixel position of (-1,-1) means that the caller has only the world point, so the pixel
        // is worked out from it.
        if (px == -1 && py == -1)
        {
            const QPoint q = WorldToClient(point.x, point.y);
            px = q.x();
            py = q.y();
        }
        TracePoint(point.x, point.y);
        m_ptPointPixel = CPoint(px, py);
        // Read before the step runs, since the step may end the command and change m_nCommand.
        const int modeBefore = m_nCommand;
        if (m_nCommand == 8)
        {
            // Grips placed: the point ends the edit and is no click of the idle view.
            ApplyGripEdit(m_ptAccepted);
        }
        else
        {
            if (!drag)
                RunPointStep(m_ptAccepted);
            // A point that a command's step took is no click of the idle view, also when
            // the step ended the command.
            if (drag || IsIdleMode(modeBefore))
                ProcessIdlePoint(m_ptAccepted, px, py, flags, drag);
        }
        // Runs after the step, so a step that has just begun gets its preview from the same point.
        UpdateEditPreview(m_ptCursorWorld);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::ProcessPoint", e.what());
    }
}

// The drawing commands are asked first, then the view steps; either one ends the search by
// returning true. What remains is chosen by m_nStep, and steps not listed go to the dimension
// commands.
void CViewCad::RunPointStep(const VERTEX& p)
{
    if (DrawCommandPoint(p))
        return;
    if (RunViewPointStep(p))
        return;
    const double toll = g_Opzioni.m_dTollUnits;
    CCadDrawing* d = GetDrawing();
    switch (m_nStep)
    {
    case 161:
        // A typed point places the copies where a click there would.
        UpdateEditPreview(p);
        PasteAtOriginal();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return;
    case 162:
    {
        // Stores how far the base point lies from the selection's lower-left corner. With the
        // corner at (10,20) and the point at (12,25) the offset is (2,5), and a paste at (100,100)
        // puts the corner at (98,95), so the base point lands on the cursor.
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (c)
        {
            c->RecalcExtents(TRUE);
            CRectD e;
            c->GetExtents(&e, FALSE);
            PasteOffset() = Point(p.x - std::min(e.left, e.right), p.y - std::min(e.top, e.bottom));
            CopyBasePoint() = PasteOffset();
            if (m_copyToClipboard)
                m_copyToClipboard(this);
            else
                CopyCurvesMapFile();
            c->RecalcExtents(FALSE);
        }
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return;
    }
    case 163:
    {
        // m_ptWork3 holds the base point relative to the copies' lower-left corner, not a
        // position. It therefore stays valid wherever the preview has moved the copies.
        m_ptReference = p;
        CopySelectionToCurveDin();
        CurveDin()->SelectAll(TRUE, 0);
        const VERTEX ll = LowerLeft(CurveDin());
        m_ptWork3 = Point(p.x - ll.x, p.y - ll.y);
        SetStepText(164, kCopySecondPrompt, FALSE);
        return;
    }
    case 164:
    {
        // A typed point places the copies where a click there would.
        UpdateEditPreview(p);
        // The spare set is taken before the commit, so that a multiple copy can fill the preview
        // again with the same objects for its next placement.
        CGVKCurves spare;
        spare.Append(CurveDin(), FALSE, nullptr, FALSE);
        const int count = CurveDin()->GetSize();
        CommitDynamicCopies(LoadResString(63081), LoadResString(63089), count);
        if (!m_bMultipleOption)
        {
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return;
        }
        CurveDin()->Append(&spare, FALSE, nullptr, FALSE);
        SetStepText(164, kCopySecondPrompt, FALSE);
        return;
    }
    case 165:
        m_ptWork1 = p;
        SetStepText(166, "Specify second point of mirror line: ", FALSE);
        return;
    case 166:
        m_ptWork2 = p;
        // Two points this close define no mirror line, so the same question is asked again and the
        // first point is kept.
        if (Distance(m_ptWork2, m_ptWork1) <= toll)
        {
            SetStepText(166, "Specify second point of mirror line: ", FALSE);
            return;
        }
        {
            CString prompt;
            prompt.Format("Copy to new objects? [Yes/No] <%s>: ", m_bCopyOption ? "Y" : "N");
            SetStepText(167, prompt, FALSE);
        }
        // The preview goes away while the yes/no question is open. UpdateEditPreview has no case
        // for step 167, so nothing fills it again; the axis stays in m_ptWork1 and m_ptWork2.
        CurveDin()->DeleteContents();
        return;
    case 247:
        // The three start equal but part ways: m_ptWork1 is the origin of the final displacement,
        // m_ptReference the start of the rubber line, and m_ptDrag2 follows the cursor.
        m_ptWork1 = m_ptReference = m_ptDrag2 = p;
        CopySelectionToCurveDin();
        SetStepText(249, "Specify second point or <use first point as displacement>: ", FALSE);
        return;
    case 248:
        // Here the point itself is the displacement: (10,5) moves the selection by 10 in x and 5
        // in y.
        m_dDispX = p.x;
        m_dDispY = p.y;
        MoveSelection(m_dDispX, m_dDispY);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return;
    case 249:
        m_ptWork2 = p;
        // Measured from the two points, not summed from the preview's small moves: (2,3) to (7,1)
        // gives (5,-2).
        m_dDispX = m_ptWork2.x - m_ptWork1.x;
        m_dDispY = m_ptWork2.y - m_ptWork1.y;
        MoveSelection(m_dDispX, m_dDispY);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return;
    case 250:
        m_ptWork3 = m_ptReference = p;
        CopySelectionToCurveDin();
        SetStepText(251,
                    Formatted("Specify rotation angle or [Copy/Reference/Points] <%.2f°>: ",
                              m_dLastRotation * kDegreesPerRadian),
                    FALSE);
        return;
    case 251:
        if (Distance(p, m_ptWork3) > kMinDistance)
        {
            // The direction is remembered as picked, before the reference angle is taken off. With
            // a reference of 30 degrees and a point at 90 degrees, the selection turns by 60.
            m_dLastRotation = AngleOf(m_ptWork3, p);
            const double rotation = m_dLastRotation - (m_bRefAngleSet ? m_dRefAngle : 0.0);
            RotateSelection(m_ptWork3, rotation, m_bCopyOption);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        }
        return;
    case 252:
        // This step runs twice, and m_bRefFirstPoint tells the first point of the reference line
        // from the second.
        if (!m_bRefFirstPoint)
        {
            m_bRefFirstPoint = TRUE;
            m_ptRefFirst = p;
            SetStepText(252, kSecondPointPrompt, FALSE);
            m_ptReference = m_ptRefFirst;
            return;
        }
        if (Distance(p, m_ptRefFirst) > toll)
        {
            m_dRefAngle = AngleOf(m_ptRefFirst, p);
            m_bRefAngleSet = TRUE;
            m_bRefFirstPoint = FALSE;
            // Step 251 may already have turned the copies before the reference was asked for, so
            // they are rebuilt unrotated.
            CopySelectionToCurveDin();
            SetStepText(251, "Specify new angle or [Points]: ", FALSE);
            // Seam: horizontal and vertical tracking lines through the centre.
            m_ptReference = m_ptBase = m_ptWork3;
        }
        return;
    case 253:
        m_ptWork1 = m_ptReference = p;
        CopySelectionToCurveDin();
        SetStepText(254, kSecondPointPrompt, FALSE);
        return;
    case 254:
        if (Distance(p, m_ptWork1) > kMinDistance)
        {
            const double rotation = AngleOf(m_ptWork1, p) + (m_bRefAngleSet ? m_dRefAngle : 0.0);
            RotateSelection(m_ptWork3, rotation, m_bCopyOption);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        }
        return;
    case 255:
        m_ptWork3 = m_ptReference = p;
        // m_dScaleProduct is the product of the factors applied to the copies so far, so it
        // returns to 1 whenever they are rebuilt.
        m_dScaleProduct = 1.0;
        CopySelectionToCurveDin();
        SetStepText(256, Formatted("Specify scale factor or [Copy/Reference] <%.2f>: ", m_dLastScale), FALSE);
        return;
    case 256:
        // The factor is the one the preview has built up, so the selection takes the size that the
        // copies show. A product near zero would collapse the objects and is refused.
        if (m_dScaleProduct > 1e-6)
        {
            m_dLastScale = m_dScaleProduct;
            ScaleSelection(m_ptWork3, m_dScaleProduct, m_bCopyOption);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        }
        return;
    case 257:
        m_ptWork1 = m_ptReference = p;
        SetStepText(258, kSecondPointPrompt, FALSE);
        return;
    case 258:
        if (Distance(p, m_ptWork1) > kMinDistance)
        {
            ClearRubberObjects();
            // Step 261 divides by this length; the distance test above keeps it above zero.
            m_dRefLength = Distance(p, m_ptWork1);
            // The typed new length scales about the centre, not the reference's end.
            m_ptBase = m_ptWork3;
            SetStepText(259, Formatted("Specify new length or [Points] <%.3f>: ", m_dNewLength), FALSE);
        }
        return;
    case 260:
        m_ptWork1 = m_ptReference = p;
        m_dScaleProduct = 1.0;
        CopySelectionToCurveDin();
        SetStepText(261, kSecondPointPrompt, FALSE);
        return;
    case 261:
        if (Distance(p, m_ptWork1) > kMinDistance)
        {
            // Taken from the points and not from m_dScaleProduct, since the preview skips
            // distances up to the tolerance. A reference length of 4 and a new one of 10 give 2.5.
            m_dNewLength = Distance(p, m_ptWork1);
            const double factor = m_dNewLength / m_dRefLength;
            m_dLastScale = factor;
            ScaleSelection(m_ptWork3, factor, m_bCopyOption);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        }
        return;
    default:
        if (m_nCommand >= kDimLinearCommand && m_nCommand <= kToleranceCommand)
            DimensionPoint(p);
        return;
    }
}

// Steps 161 and 164 place the copies absolutely, step 166 rebuilds them, and the other moving
// steps apply just the change since the last call. For those, the stored state must match what the
// copies have been through.
void CViewCad::UpdateEditPreview(const VERTEX& cursor)
{
    UpdateDrawPreview(cursor);
    const double toll = g_Opzioni.m_dTollUnits;
    CGVKCurves* dyn = CurveDin();
    switch (m_nStep)
    {
    case 161:
    {
        const VERTEX ll = LowerLeft(dyn);
        dyn->MoveAll(cursor.x - PasteOffset().x - ll.x, cursor.y - PasteOffset().y - ll.y);
        return;
    }
    case 164:
    {
        const VERTEX ll = LowerLeft(dyn);
        // The corner is measured anew, so a second call with the same cursor moves by zero and no
        // rounding error builds up.
        dyn->MoveAll(cursor.x - m_ptWork3.x - ll.x, cursor.y - m_ptWork3.y - ll.y);
        SetRubberLine(m_ptReference, cursor);
        return;
    }
    case 166:
        // A mirror image can't be carried from one axis to the next by a small change, so each
        // call starts again from the unmirrored selection.
        CopySelectionToCurveDin();
        dyn->SelectAll(TRUE, 0);
        dyn->MirrorAll(cursor, m_ptWork1);
        SetRubberLine(m_ptWork1, cursor);
        return;
    case 249:
        // Moves by the last cursor step only, so m_ptDrag2 has to be updated afterwards: from
        // (0,0) to (5,0) and on to (7,0) the moves are 5 and 2.
        dyn->MoveAll(cursor.x - m_ptDrag2.x, cursor.y - m_ptDrag2.y);
        SetRubberLine(m_ptReference, cursor);
        m_ptDrag2 = cursor;
        return;
    case 251:
        if (Distance(cursor, m_ptWork3) > kMinDistance)
        {
            const double a = AngleOf(m_ptWork3, cursor) - (m_bRefAngleSet ? m_dRefAngle : 0.0);
            // If the copies stand at 0.5 radians and the cursor asks for 0.7, they are turned by
            // 0.2.
            dyn->RotateAll(m_ptWork3, a - m_dAppliedRotation);
            m_dAppliedRotation = a;
            SetRubberLine(m_ptReference, cursor);
        }
        return;
    case 252:
        if (m_bRefFirstPoint)
            SetRubberLine(m_ptRefFirst, cursor);
        return;
    case 254:
        if (Distance(cursor, m_ptWork1) > kMinDistance)
        {
            const double a = AngleOf(m_ptWork1, cursor) + (m_bRefAngleSet ? m_dRefAngle : 0.0);
            dyn->RotateAll(m_ptWork3, a - m_dAppliedRotation);
            m_dAppliedRotation = a;
            SetRubberLine(m_ptReference, cursor);
        }
        return;
    case 256:
    {
        // Seam: the smart elements are cleared here once they exist.
        const double dist = Distance(m_ptWork3, cursor);
        if (dist > toll)
        {
            dyn->RecalcExtents(FALSE);
            CRectD e;
            dyn->GetExtents(&e, FALSE);
            const double span = std::fabs(e.Width()) + std::fabs(e.Height());
            if (span > 0)
            {
                // Scales the copies until width plus height is four times the cursor's distance
                // from the centre. Copies of 10 by 10 with the cursor 10 away get 40/20 = 2 and
                // become 20 by 20; a second call there gives 1. A span of zero is skipped, as it
                // can't be divided by.
                const double f = 4 * dist / span;
                dyn->ScaleAll(m_ptWork3, f);
                m_dScaleProduct *= f;
            }
            SetRubberLine(m_ptReference, cursor);
        }
        return;
    }
    case 261:
    {
        const double dist = Distance(m_ptWork1, cursor);
        if (dist > toll && m_dRefLength > 0 && m_dScaleProduct > 0)
        {
            // Divides out the scale already applied. With a reference length of 4, a distance of 8
            // scales by 2, and a following distance of 6 scales by 1.5/2 = 0.75.
            dyn->ScaleAll(m_ptWork3, (dist / m_dRefLength) / m_dScaleProduct);
            m_dScaleProduct = dist / m_dRefLength;
            SetRubberLine(m_ptReference, cursor);
        }
        return;
    }
    default:
        return;
    }
}

// Borrows the view's own draw context, so target, mapping and layers are saved and put back. The
// mapping is a local copy, and m_dc must not keep pointing at it after the return.
void CViewCad::DrawEditPreview(CDrawSink* sink, const CViewMapping& mapping)
{
    if (!sink || !CursorDrawingFlag())
        return;
    CDrawSink* const savedTarget = m_dc.target;
    CViewMapping* const savedMapping = m_dc.mapping;
    CViewMapping target = mapping;
    CCadLayers* const savedLayers = m_dc.layers;
    m_dc.target = sink;
    m_dc.mapping = &target;
    if (m_pCurveDin)
    {
        // The copies live in their own container and are drawn with its layers, not with those of
        // the drawing.
        m_dc.layers = m_pCurveDin->GetLayers();
        for (CCadObject* o : *m_pCurveDin)
            o->Draw(&m_dc);
    }
    m_dc.layers = nullptr;
    if (m_pRubberLine && m_pRubberLine->GetGeometry(0))
        m_pRubberLine->Draw(&m_dc);
    m_dc.target = savedTarget;
    m_dc.mapping = savedMapping;
    m_dc.layers = savedLayers;
}

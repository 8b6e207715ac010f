// The CAD view: the drawing commands (the words that start them, the hand-off of points
// and words to the step of the running one, the rubber band), LINE and the polylines.
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>

using namespace drawcmd;

namespace
{
// Used by NormalizeAngle and for the quarter turn of the ellipse preview, both of which work in
// radians.
constexpr double kPi = 3.14159265358979323846;

// Brings an angle into the half-open range from -pi (excluded) to pi (included) by whole turns, so
// 3*pi/2 becomes -pi/2, the short way round. Exactly pi stays pi, and that is the case for which
// TangentBulge returns an enormous value.
double NormalizeAngle(double a)
{
    while (a > kPi)
        a -= 2 * kPi;
    while (a <= -kPi)
        a += 2 * kPi;
    return a;
}
} // namespace

// Starts a drawing command from its table row: ends what was running, resets the state the steps
// share, then sets the first step. From there DrawCommandPoint and DrawCommandWord feed the step
// method of m_nCommand, which reads m_nStep to know what the input means.
int CViewCad::StartDrawRow(CViewCad& v, const CString& word, const CCadCommandRow& w)
{
    // A value of 0 or more is a word-splitting mode put aside by the text step; -1 means nothing
    // is put aside. If TEXT was left at its last step, the mode has to come back here or the new
    // command would get whole lines instead of words.
    if (v.m_nSavedMultipleWords >= 0)
    {
        v.m_bMultipleWords = v.m_nSavedMultipleWords;
        v.m_nSavedMultipleWords = -1;
    }
    // A running command ends as Esc ends it: LINE keeps its lines, a polyline is stored.
    if (v.m_nCommand != 0 && !v.m_bSuspended)
        v.CancelCommand(FALSE);
    // The resets below must stay after this call and the cancel above it: ending a polyline stores
    // it, and that needs its points and bulges still in place.
    v.EndCommand(FALSE, TRUE, TRUE, FALSE);
    v.m_strCommandWord = word;
    v.m_nCommand = w.command;
    v.m_Punti.RemoveAll();
    v.m_drawBulges.clear();
    v.m_drawLineIds.clear();
    // Mirrors the size of m_drawLineIds while LINE runs, so both are reset together.
    v.m_nLinesStored = 0;
    v.m_bPolyArc = FALSE;
    // Negative means no width was given; InsertDrawnPolyline then leaves the current lineweight
    // alone.
    v.m_dPolyWidth = -1.0;
    // Object ids, with -1 for nothing picked. The steps keep ids and look the objects up again
    // when they need them.
    v.m_nDrawPicked = v.m_nDrawPicked2 = -1;
    if (v.m_pCurvaDin1)
        v.m_pCurvaDin1->Clear(FALSE, FALSE);
    // OFFSET offers the distance of the previous run, since m_dOffsetDistance is not reset here. A
    // negative value stands for the "through a point" mode, which has no number to show and so
    // gets another prompt.
    if (w.command == kDrawOffset)
    {
        if (v.m_dOffsetDistance < 0)
            v.SetStepId(w.firstStep, 65173, TRUE);
        else
            v.SetStepNumber(w.firstStep, 65172, v.m_dOffsetDistance, TRUE);
    }
    else
        v.SetStepId(w.firstStep, w.prompt, FALSE);
    return 1;
}

// Hands a point to the step method of the running command. The step methods take a point or a word
// and get nullptr for the other. TRUE means the point was consumed, even when it was refused with
// a message; FALSE leaves it to the caller.
BOOL CViewCad::DrawCommandPoint(const VERTEX& p)
{
    switch (m_nCommand)
    {
    case kDrawLine:
        return LineStep(&p, nullptr);
    case kDrawPolyline:
    case kDrawDoublePolyline:
        return PolylineStep(&p, nullptr);
    case kDrawCircle:
        return CircleStep(&p, nullptr);
    case kDrawArc:
        return ArcStep(&p, nullptr);
    case kDrawEllipse:
        return EllipseStep(&p, nullptr);
    case kDrawRectangle:
        return RectangleStep(&p, nullptr);
    case kDrawPoint:
        return PointStep(&p, nullptr);
    case kDrawSpline:
        return SplineStep(&p, nullptr);
    case kDrawText:
        return TextStep(&p, nullptr);
    case kDrawOffset:
        return OffsetStep(&p, nullptr);
    case kDrawRegion:
    case kDrawHatch:
        return RegionStep(&p, nullptr);
    default:
        return ModifyCommandPoint(p);
    }
}

// Counterpart of DrawCommandPoint for typed input. The result is written only when the word is
// taken, so on FALSE the caller's value is unchanged and the word is still free for another use.
BOOL CViewCad::DrawCommandWord(const CString& typed, BOOL* result)
{
    if (m_nSavedMultipleWords >= 0 && !TakesFreeText())
    {
        // The text step took whole lines; a line typed after it ended is cut into words again.
        m_bMultipleWords = m_nSavedMultipleWords;
        // Cleared before the line is interpreted again, so that a nested call does not come back
        // into this branch.
        m_nSavedMultipleWords = -1;
        if (m_bMultipleWords && typed.Find(' ') >= 0)
        {
            *result = InterpretaComandoUtente(typed);
            return TRUE;
        }
    }
    // Options are compared in upper case, which is why CircleStep can test for "3P" directly. Free
    // text keeps its case because it goes into the drawing as typed.
    const CString word = TakesFreeText() ? typed : Upper(typed);
    BOOL taken = FALSE;
    switch (m_nCommand)
    {
    case kDrawLine:
        taken = LineStep(nullptr, &word);
        break;
    case kDrawPolyline:
    case kDrawDoublePolyline:
        taken = PolylineStep(nullptr, &word);
        break;
    case kDrawCircle:
        taken = CircleStep(nullptr, &word);
        break;
    case kDrawArc:
        taken = ArcStep(nullptr, &word);
        break;
    case kDrawEllipse:
        taken = EllipseStep(nullptr, &word);
        break;
    case kDrawRectangle:
        taken = RectangleStep(nullptr, &word);
        break;
    case kDrawPoint:
        taken = PointStep(nullptr, &word);
        break;
    case kDrawSpline:
        taken = SplineStep(nullptr, &word);
        break;
    case kDrawText:
        taken = TextStep(nullptr, &word);
        break;
    case kDrawOffset:
        taken = OffsetStep(nullptr, &word);
        break;
    case kDrawRegion:
    case kDrawHatch:
        taken = RegionStep(nullptr, &word);
        break;
    default:
        // The dimension commands see the word only if the modify commands decline it.
        taken = ModifyCommandWord(word) || DimensionWord(word);
        break;
    }
    if (taken)
        *result = TRUE;
    return taken;
}

// Rebuilds m_pCurvaDin1 as the object that a click at the cursor would give, then lets
// ShowDrawPreview copy it for painting. Nothing is stored, and the points collected so far stay as
// they are. The step numbers and formulas here must match those of the step methods, or the
// preview would differ from the stored object.
void CViewCad::UpdateDrawPreview(const VERTEX& cursor)
{
    if (!m_pCurvaDin1)
        return;
    const VERTEX* c = &cursor;
    switch (m_nCommand)
    {
    case kDrawLine:
        // With the cursor practically on the start point there is no line to show, and the curve
        // keeps its earlier content.
        if (m_nStep == 701 && Dist(m_ptDraw[0], cursor) > kMinSize)
            m_pCurvaDin1->SetLine(m_ptDraw[0], cursor, CAD_OBJ_LINE);
        break;
    case kDrawPolyline:
    case kDrawDoublePolyline:
        // The emptiness test comes before the access to the last point. In step 118 the segment to
        // the cursor is an arc tangent to the previous segment, in step 116 a straight one with
        // bulge 0.
        if ((m_nStep == 116 || m_nStep == 118) && !m_Punti.IsEmpty() &&
            Dist(*m_Punti[m_Punti.GetSize() - 1], cursor) > kMinSize)
            RebuildDrawnPolyline(c, m_nStep == 118 ? TangentBulge(cursor) : 0.0);
        break;
    case kDrawCircle:
    case kDrawArc:
    case kDrawEllipse:
    case kDrawRectangle:
    case kDrawSpline:
    {
        // The object the next point would make, with the cursor as that point.
        const int step = m_nStep;
        const int command = m_nCommand;
        // Starts from an empty curve, so a step with no branch below, or a shape that cannot be
        // built, shows nothing instead of an outdated shape.
        m_pCurvaDin1->Clear(FALSE, FALSE);
        BOOL shown = FALSE;
        // The distance to the cursor is the radius in step 721 but the diameter in step 722, hence
        // the division by 2 there. The comma joins the shape and the flag into one statement under
        // the unbraced if.
        if (command == kDrawCircle && step == 721)
            m_pCurvaDin1->SetCircle(Gp(m_ptDraw[0]), Dist(m_ptDraw[0], cursor)), shown = TRUE;
        else if (command == kDrawCircle && step == 722)
            m_pCurvaDin1->SetCircle(Gp(m_ptDraw[0]), Dist(m_ptDraw[0], cursor) / 2), shown = TRUE;
        else if (command == kDrawCircle && step == 724)
            m_pCurvaDin1->SetCircle(GeoPoint{(m_ptDraw[0].x + cursor.x) / 2, (m_ptDraw[0].y + cursor.y) / 2},
                                    Dist(m_ptDraw[0], cursor) / 2),
                shown = TRUE;
        else if (command == kDrawCircle && step == 727)
        {
            // Filled in by CircleThroughPoints, which fails when the points lie on one line; shown
            // then stays FALSE.
            GeoPoint centre;
            if (CircleThroughPoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(cursor), &centre))
                m_pCurvaDin1->SetCircle(centre, std::hypot(centre.x - cursor.x, centre.y - cursor.y)),
                    shown = TRUE;
        }
        else if (command == kDrawArc && step == 742)
        {
            GeoPoint centre;
            shown = CircleThroughPoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(cursor), &centre) &&
                    m_pCurvaDin1->SetArcThreePoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(cursor));
        }
        else if (command == kDrawArc && step == 746)
            shown = m_pCurvaDin1->SetArcFromPoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(cursor));
        else if (command == kDrawEllipse && step == 752)
        {
            // The half-length of the first axis, from the centre in m_ptDraw[0] to the axis end in
            // m_ptDraw[1]. The cursor gives the second half-length by its distance alone, whatever
            // its direction.
            const double a = Dist(m_ptDraw[0], m_ptDraw[1]);
            const double b = Dist(m_ptDraw[0], cursor);
            if (a > kMinSize && b > kMinSize)
            {
                const double rot = std::atan2(m_ptDraw[1].y - m_ptDraw[0].y, m_ptDraw[1].x - m_ptDraw[0].x);
                // The longer half-axis is passed first. When the second one is longer, the two
                // swap and the rotation turns by a quarter so that the ellipse keeps its place.
                if (b > a)
                    m_pCurvaDin1->SetEllipse(Gp(m_ptDraw[0]), b, a, rot + kPi / 2);
                else
                    m_pCurvaDin1->SetEllipse(Gp(m_ptDraw[0]), a, b, rot);
                shown = TRUE;
            }
        }
        else if (command == kDrawRectangle && step == 761)
        {
            // Signed sizes: they are negative when the cursor is left of or below the first
            // corner. RectangleStep passes them the same way.
            const double w = cursor.x - m_ptDraw[0].x, h = cursor.y - m_ptDraw[0].y;
            shown = (m_dRectFillet > 0 ? m_pCurvaDin1->SetRoundedRectangle(m_ptDraw[0], w, h, m_dRectFillet)
                                       : m_pCurvaDin1->SetRectangle(m_ptDraw[0], w, h, m_dRectChamfer1,
                                                                    m_dRectChamfer2)) != 0;
        }
        else if (command == kDrawSpline && step == 776 && m_Punti.GetSize() >= 1)
        {
            // A copy, so that the cursor can be appended without becoming a real point of the
            // spline.
            CVertexList pts;
            pts.Copy(m_Punti);
            pts.AddCopy(&cursor);
            shown = m_pCurvaDin1->SetSpline(&pts);
        }
        if (!shown)
            m_pCurvaDin1->Clear(FALSE, FALSE);
        break;
    }
    default:
        break;
    }
    // Runs for the other commands too, so that a preview left by an earlier drawing command is
    // removed.
    ShowDrawPreview();
}

// Copies m_pCurvaDin1 into the painted scratch object, or takes the old preview away when there is
// nothing to draw. m_bDrawPreviewShown records that the content came from here.
void CViewCad::ShowDrawPreview()
{
    // Scratch object 2 is what the painting shows of the object being drawn.
    if (!m_scratch[1])
        m_scratch[1] = std::make_unique<CCadObject>();
    const bool drawing = m_nCommand == kDrawLine || m_nCommand == kDrawPolyline ||
                         m_nCommand == kDrawDoublePolyline || m_nCommand == kDrawCircle ||
                         m_nCommand == kDrawArc || m_nCommand == kDrawEllipse ||
                         m_nCommand == kDrawRectangle || m_nCommand == kDrawSpline;
    if (drawing && m_pCurvaDin1 && m_pCurvaDin1->GetGeometry(0))
    {
        m_scratch[1]->Copy(*m_pCurvaDin1);
        // The preview appears in the colour set for new objects.
        m_scratch[1]->SetColor(m_dc.newColor);
        m_bDrawPreviewShown = TRUE;
    }
    else if (m_bDrawPreviewShown)
    {
        // Only what this preview put there: the point steps show their own objects in it.
        m_bDrawPreviewShown = FALSE;
        if (m_scratch[1]->GetGeometry(0))
            m_scratch[1]->Clear(FALSE, FALSE);
    }
}

// ---- shared steps ----

BOOL CViewCad::DrawValue(const CString& word, double* value)
{
    // Empty input and coordinates are not values. With FALSE the output is untouched, so a default
    // the caller has put in it survives.
    if (word.IsEmpty() || LooksLikePoint(word))
        return FALSE;
    double v = 0.0;
    // Infinite and not-a-number results are refused here, so callers only have to check the range.
    if (!EvaluateLength(word, &v) || !std::isfinite(v))
        return FALSE;
    *value = v;
    return TRUE;
}

// Reports refused input and repeats the current prompt. It does not change the step, so a caller
// that returns TRUE afterwards lets the user try again at the same place.
void CViewCad::DrawInvalid(UINT id)
{
    PrintPaneMessage(LoadResString(id));
    if (m_pPane)
        m_pPane->PrintMessage(m_strPrompt, TRUE, 1000);
}

// Stores the object a step has built in m_pCurvaDin1 and clears the painted preview, whether or
// not the insert succeeded. It does not end the command; POINT relies on that to go on.
BOOL CViewCad::StoreDrawn(UINT reportId, UINT undoNameId)
{
    const BOOL stored = InsertDrawnObjectIds(reportId, undoNameId, TRUE);
    if (m_scratch[1])
        m_scratch[1]->Clear(FALSE, FALSE);
    return stored;
}

// Finds the object whose outline is nearest to the point, within the pick box, or returns nullptr.
// A click in the middle of a large circle therefore picks nothing unless some outline passes
// there.
CCadObject* CViewCad::PickDrawingObject(const VERTEX& p)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return nullptr;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The pick box is in pixels and distances are in drawing units, so two client points are
    // converted and measured. With a box of 5 pixels at 0.2 units per pixel the tolerance is 1.0;
    // zooming in makes it smaller. The lower limits keep it above zero.
    ClientToWorld(0, 0, &x0, &y0);
    ClientToWorld(std::max(1, g_Opzioni.m_iPickBoxSizePixel), 0, &x1, &y1);
    const double tolerance = std::max(std::hypot(x1 - x0, y1 - y0), 1e-6);
    CCadObject* best = nullptr;
    double bestDistance = tolerance;
    for (CCadObject* o : *c)
    {
        if (o->IsErased() || o->GetType() == CAD_OBJ_PRINT_AREA || !o->GetGeometry(0))
            continue;
        int segment = 0;
        double t = 0;
        GeoPoint foot{};
        if (!o->GetPointOnCurve(p.x, p.y, &segment, &t, &foot))
            continue;
        const double dist = std::hypot(foot.x - p.x, foot.y - p.y);
        // Accepts an object exactly at the tolerance, and among equally near ones the last in the
        // list wins.
        if (dist <= bestDistance)
        {
            bestDistance = dist;
            best = o;
        }
    }
    return best;
}

// ---- LINE ----

BOOL CViewCad::LineStep(const VERTEX* p, const CString* word)
{
    const auto nextPrompt = [this] { SetStepId(701, m_drawLineIds.size() >= 2 ? 65102 : 65101, FALSE); };
    const auto addLine = [this](const VERTEX& a, const VERTEX& b)
    {
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return false;
        m_pCurvaDin1->SetLine(a, b, CAD_OBJ_LINE);
        // The id is read from the last entry of the list below, so the list must really have
        // grown; otherwise an older object would be recorded, and UNDO would delete it.
        const int before = c->GetSize();
        // The lines stay in the open undo step until the command ends.
        if (!InsertDrawnObject(CString(), CString(), FALSE) || c->GetSize() == before)
            return false;
        m_drawLineIds.push_back(c->GetAt(c->GetSize() - 1)->id);
        ++m_nLinesStored;
        // The stored lines show while the command goes on.
        RefreshLater();
        return true;
    };
    if (p)
    {
        if (m_nStep == 700)
        {
            m_ptDrawFirst = m_ptDraw[0] = *p;
            m_drawLineIds.clear();
            nextPrompt();
            return TRUE;
        }
        if (m_nStep != 701)
            return FALSE;
        // A zero-length line is refused but the point counts as handled, so the step goes on
        // waiting.
        if (Dist(*p, m_ptDraw[0]) <= kMinSize)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        // Only a stored line moves the start point on. After a failed insert the next point still
        // continues from the old end.
        if (addLine(m_ptDraw[0], *p))
        {
            m_ptDraw[0] = *p;
            // Sets the LINE prompt only if LINE is still the running command once the insert is
            // done.
            if (m_nCommand == kDrawLine)
                nextPrompt();
        }
        return TRUE;
    }
    if (m_nStep != 701)
        return FALSE;
    if (IsOption(*word, "UNDO"))
    {
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        // With no line left to take back, UNDO gives up the first point and returns to step 700.
        if (m_drawLineIds.empty() || !c)
        {
            SetStepId(700, 65100, FALSE);
            return TRUE;
        }
        if (CCadObject* last = c->FindById(m_drawLineIds.back()))
        {
            GeoPoint start{};
            // End 0 of the removed line becomes the start again. After (0,0), (10,0), (10,5), UNDO
            // deletes the second line and drawing goes on from (10,0).
            last->GetEndPoint(0, &start);
            m_ptDraw[0] = MakeVertex(start.x, start.y);
            c->RemoveById(m_drawLineIds.back());
        }
        m_drawLineIds.pop_back();
        m_nLinesStored = static_cast<int>(m_drawLineIds.size());
        nextPrompt();
        RefreshLater();
        return TRUE;
    }
    // Needs two lines, since with one the closing line would only run back over it. With fewer,
    // the word is declined.
    if (IsOption(*word, "CLOSE") && m_drawLineIds.size() >= 2)
    {
        if (addLine(m_ptDraw[0], m_ptDrawFirst))
        {
            // The lines were inserted into an open undo step; it is committed before the
            // bookkeeping is emptied and the command ends, so one undo covers the whole run.
            CommitStepIds(62948, 62949, TRUE);
            m_nLinesStored = 0;
            m_drawLineIds.clear();
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        }
        return TRUE;
    }
    return FALSE;
}

// ---- polylines ----

double CViewCad::TangentBulge(const VERTEX& to) const
{
    const INT_PTR n = m_Punti.GetSize();
    if (n < 1)
        return 0.0;
    const VERTEX& from = *m_Punti[n - 1];
    // The direction in which the last segment arrives (the x axis before any).
    double tangent = 0.0;
    if (n >= 2)
    {
        const VERTEX& before = *m_Punti[n - 2];
        // The entry at index n - 1 belongs to the segment that ends at the last point. An arc's
        // direction at its end differs from its chord by 2 * atan(bulge); for a straight segment
        // that is 0.
        const double b = m_drawBulges[static_cast<size_t>(n - 1)];
        tangent = std::atan2(from.y - before.y, from.x - before.x) + 2 * std::atan(b);
    }
    const double chord = std::atan2(to.y - from.y, to.x - from.x);
    // The angle between tangent and chord is half the arc's angle, so half of it again is the
    // quarter the bulge needs. Near pi the tangent grows without a useful limit, and PolylineStep
    // rejects the point.
    return std::tan(NormalizeAngle(chord - tangent) / 2);
}

// Builds m_pCurvaDin1 again from the collected points. m_drawBulges has an entry for each point,
// describing the segment that arrives there; entry 0 is only a filler. The tail is the preview
// segment to the cursor and is not collected.
void CViewCad::RebuildDrawnPolyline(const VERTEX* tail, double tailBulge)
{
    m_pCurvaDin1->Clear(FALSE, FALSE);
    if (m_Punti.IsEmpty())
        return;
    m_pCurvaDin1->BeginPolyline(m_Punti[0]->x, m_Punti[0]->y);
    for (INT_PTR i = 1; i < m_Punti.GetSize(); ++i)
        m_pCurvaDin1->AppendPointWithBulge(m_Punti[i]->x, m_Punti[i]->y,
                                           m_drawBulges[static_cast<size_t>(i)]);
    if (tail)
        m_pCurvaDin1->AppendPointWithBulge(tail->x, tail->y, tailBulge);
    m_pCurvaDin1->UpdateCurveBox();
}

// Stores the polyline in m_pCurvaDin1, which must already hold the final points without a cursor
// tail. The caller ends the command.
BOOL CViewCad::InsertDrawnPolyline()
{
    // The width is the polyline's lineweight (hundredths of a unit).
    const std::int16_t saved = m_dc.newLineWeight;
    // The insert reads the lineweight from m_dc, so it is replaced for this one call and put back
    // afterwards. A width of 0.25 becomes 25; the limit of 32000 keeps the value within 16 bits.
    if (m_dPolyWidth >= 0)
        m_dc.newLineWeight = static_cast<std::int16_t>(std::lround(std::min(m_dPolyWidth * 100, 32000.0)));
    const BOOL stored = InsertDrawnObjectIds(63041, 63042, TRUE);
    m_dc.newLineWeight = saved;
    if (m_scratch[1])
        m_scratch[1]->Clear(FALSE, FALSE);
    return stored;
}

// Steps: 115 takes the first point, 116 a line's end, 118 an arc's end, 136 the width and 138 the
// total width of a double polyline. In contrast to LINE nothing is stored until the end, so UNDO
// only shortens the lists.
BOOL CViewCad::PolylineStep(const VERTEX* p, const CString* word)
{
    const auto pointPrompt = [this]
    {
        if (m_Punti.IsEmpty())
            SetStepId(115, 65115, FALSE);
        else
            SetStepId(m_bPolyArc ? 118 : 116, m_bPolyArc ? 65118 : 65116, FALSE);
    };
    const auto addPoint = [this](const VERTEX& q, double bulge)
    {
        // Point and bulge are always added together; the two lists must keep the same length. The
        // rebuild without a tail drops the cursor segment.
        m_Punti.AddCopy(&q);
        m_drawBulges.push_back(bulge);
        RebuildDrawnPolyline(nullptr, 0.0);
    };
    if (p)
    {
        if (m_nStep == 115)
        {
            m_Punti.RemoveAll();
            m_drawBulges.clear();
            addPoint(*p, 0.0);
            pointPrompt();
            return TRUE;
        }
        // A click while a width is asked for is swallowed without effect.
        if (m_nStep != 116 && m_nStep != 118)
            return m_nStep == 136 || m_nStep == 138;
        if (Dist(*p, *m_Punti[m_Punti.GetSize() - 1]) <= kMinSize)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        const double bulge = m_nStep == 118 ? TangentBulge(*p) : 0.0;
        // An arc that would turn back on its tangent has no finite bulge.
        if (!(std::fabs(bulge) < 1e6))
        {
            DrawInvalid(65103);
            return TRUE;
        }
        addPoint(*p, bulge);
        pointPrompt();
        return TRUE;
    }
    const CString& w = *word;
    if (m_nStep == 136 || m_nStep == 138)
    {
        // Enter keeps the value offered. A width not yet given is -1 and is offered as 0.
        double v = m_nStep == 136 ? std::max(0.0, m_dPolyWidth) : m_dDoubleOffset1 + m_dDoubleOffset2;
        if (!w.IsEmpty() && !DrawValue(w, &v))
            return FALSE;
        // A width of 0 is accepted, but a double polyline needs some distance between its sides.
        if (v < 0 || (m_nStep == 138 && v <= kMinSize))
        {
            DrawInvalid(65104);
            return TRUE;
        }
        // The total of a double polyline is split evenly: 0.4 gives offsets of 0.2 and 0.2.
        if (m_nStep == 136)
            m_dPolyWidth = v;
        else
            m_dDoubleOffset1 = m_dDoubleOffset2 = v / 2;
        pointPrompt();
        return TRUE;
    }
    if (m_nStep != 116 && m_nStep != 118 && m_nStep != 115)
        return FALSE;
    if (w.IsEmpty())
        return FALSE;
    if (m_nStep != 115 && IsOption(w, "ARC"))
    {
        m_bPolyArc = TRUE;
        pointPrompt();
        return TRUE;
    }
    if (m_nStep != 115 && IsOption(w, "LINE"))
    {
        m_bPolyArc = FALSE;
        pointPrompt();
        return TRUE;
    }
    // Also allowed before the first point. pointPrompt later finds the way back, to step 115 while
    // the list is empty and otherwise to the line or arc step.
    if (IsOption(w, "WIDTH"))
    {
        if (m_nCommand == kDrawDoublePolyline)
            SetStepNumber(138, 65120, m_dDoubleOffset1 + m_dDoubleOffset2, TRUE);
        else
            SetStepNumber(136, 65119, std::max(0.0, m_dPolyWidth), TRUE);
        return TRUE;
    }
    if (m_nStep != 115 && IsOption(w, "UNDO"))
    {
        // Steps 116 and 118 imply at least one point, so the list is not empty here. Removing the
        // only point leads back to step 115 through pointPrompt.
        m_Punti.RemoveAt(m_Punti.GetSize() - 1);
        m_drawBulges.pop_back();
        RebuildDrawnPolyline(nullptr, 0.0);
        pointPrompt();
        return TRUE;
    }
    if (m_nStep != 115 && IsOption(w, "CLOSE"))
    {
        // Held by value because addPoint extends the list they are read from.
        const VERTEX first = *m_Punti[0];
        const VERTEX last = *m_Punti[m_Punti.GetSize() - 1];
        // A line back needs two segments before it, an arc back one.
        if (m_Punti.GetSize() < (m_bPolyArc ? 2 : 3) || Dist(first, last) <= kMinSize)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        const double bulge = m_bPolyArc ? TangentBulge(first) : 0.0;
        // Written as a negation so that a not-a-number bulge is refused too.
        if (!(std::fabs(bulge) < 1e6))
        {
            DrawInvalid(65103);
            return TRUE;
        }
        // Closing repeats the first point as the last one, so a closed triangle has four entries.
        addPoint(first, bulge);
        InsertDrawnPolyline();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    return FALSE;
}

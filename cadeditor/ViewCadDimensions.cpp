// The CAD view: the dimension commands, one per kind: linear, angular, radius, diameter,
// ordinate, arc length, leader and tolerance frame, each with the current dimension style.
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
#include "core/Segment.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/StringTable.h"
#include "styles/DimStyle.h"

#include <cmath>

using namespace drawcmd;

namespace
{
// Points no further apart than this count as one. A repeated click is then ignored, and the
// division by the distance in step 621 is kept away from zero.
constexpr double kMinDistance = 1e-7;

double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Centre, radius and (for an arc) its ends in counter-clockwise order.
struct MeasuredArc
{
    VERTEX centre{};
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// Writes to out only once all tests have passed. An arc is read from its segment 0; a circle gives
// centre and radius only, and its angles stay 0.
bool ArcOrCircleOf(CCadObject& o, bool arcOnly, MeasuredArc* out)
{
    if (o.type != CAD_OBJ_ARC && (arcOnly || o.type != CAD_OBJ_CIRCLE))
        return false;
    GeoPoint c{};
    double r = 0;
    CSegment s;
    if (o.type == CAD_OBJ_ARC)
    {
        if (!o.curve || !o.GetSegment(&s, 0, FALSE, o.curve.get()) || !s.isArc)
            return false;
        c = {s.centerX, s.centerY};
        r = s.radius;
    }
    else if (!o.curve || !GeoArcGetCentre(o.curve.get(), &c) || !GeoArcGetRadius(o.curve.get(), &r))
        return false;
    // Written as a negation so that a radius that is not a number is refused too.
    if (!(r > 0))
        return false;
    out->centre = MakeVertex(c.x, c.y);
    out->radius = r;
    if (o.type == CAD_OBJ_ARC)
    {
        double a = std::atan2(s.startY - c.y, s.startX - c.x);
        double b = std::atan2(s.endY - c.y, s.endX - c.x);
        // A clockwise arc has its ends swapped, then the end is lifted by a full turn if it is not
        // above the start. Ends at 170 and -170 degrees become 170 and 190, a span of 20. Equal
        // ends give a full turn.
        if (s.sweep < 0)
            std::swap(a, b);
        if (b <= a)
            b += 2 * 3.14159265358979323846;
        out->startAngle = a;
        out->endAngle = b;
    }
    return true;
}
} // namespace

int CViewCad::StartDimensionRow(CViewCad& v, const CString& word, const CCadCommandRow& row)
{
    // A running command ends as any other command word ends it: LINE keeps its lines.
    if (v.m_nCommand != 0 && !v.m_bSuspended)
        v.CancelCommand(FALSE);
    v.EndCommand(FALSE, TRUE, TRUE, FALSE);
    v.m_strCommandWord = word;
    v.m_nCommand = row.command;
    // The member has two uses: the id of the picked arc or circle, or the axis forced for an
    // ordinate dimension, 1 or 2. With -1 no axis is forced.
    v.m_nDimPicked = -1;
    v.m_dimPoints.RemoveAll();
    v.m_dimLines.clear();
    v.m_strDimTolerance.Empty();
    if (row.command == kDimLinearCommand)
        v.SetStepText(row.firstStep, "Specify first extension line origin: ", FALSE);
    else if (row.command == kDimAngularCommand)
        v.SetStepText(row.firstStep, "Specify angle vertex: ", FALSE);
    else
        v.SetStepId(row.firstStep, row.prompt, FALSE);
    return 1;
}

// m_nStep tells what the point means: 600 on is linear, 610 angular, 620 radius and diameter, 630
// ordinate, 640 arc length, 650 leader, 661 the place of the tolerance frame. A point that is
// refused as too close leaves the step as it was, so the next point is tried for the same purpose.
void CViewCad::DimensionPoint(const VERTEX& p)
{
    switch (m_nStep)
    {
    case 600:
        m_ptDim[0] = p;
        SetStepText(601, "Specify second extension line origin: ", FALSE);
        return;
    case 601:
        if (Distance(p, m_ptDim[0]) <= kMinDistance)
            return;
        m_ptDim[1] = p;
        SetStepText(602, "Specify dimension line location: ", FALSE);
        return;
    case 602:
    {
        LinearDimParams params;
        params.first = m_ptDim[0];
        params.second = m_ptDim[1];
        params.placement = p;
        params.kind = 0;
        // Capturing by reference works because AddDimension calls the function before it returns.
        // The style is filled in there, since AddDimension is what chooses it.
        AddDimension(
            [&](CCadObject& o, const CDimStyle* style)
            {
                params.style = style;
                SetLinearDim(o, params);
            });
        return;
    }
    case 610:
        m_ptDim[0] = p;
        SetStepText(611, "Specify first angle endpoint: ", FALSE);
        return;
    case 611:
        if (Distance(p, m_ptDim[0]) <= kMinDistance)
            return;
        m_ptDim[1] = p;
        SetStepText(612, "Specify second angle endpoint: ", FALSE);
        return;
    case 612:
        if (Distance(p, m_ptDim[0]) <= kMinDistance)
            return;
        m_ptDim[2] = p;
        SetStepText(613, "Specify dimension arc line location: ", FALSE);
        return;
    case 613:
    {
        AngularDimParams params;
        params.vertex = m_ptDim[0];
        params.first = m_ptDim[1];
        params.second = m_ptDim[2];
        params.placement = p;
        const bool control = CadViewHooks().ctrlDown && CadViewHooks().ctrlDown();
        AddDimension(
            [&](CCadObject& o, const CDimStyle* style)
            {
                params.style = style;
                SetAngularDim(o, params, control);
            });
        return;
    }
    case 620:
    case 640:
    {
        // The arc or circle to measure.
        CCadObject* o = PickDrawingObject(p);
        MeasuredArc arc;
        if (!o || !ArcOrCircleOf(*o, m_nStep == 640, &arc))
        {
            DrawInvalid(m_nStep == 640 ? 65297 : 65293);
            return;
        }
        m_nDimPicked = o->id;
        m_ptDim[0] = arc.centre;
        // The point slots carry plain numbers from here on: the radius in x of slot 1, the start
        // and end angles in x and y of slot 2. Steps 621 and 641 unpack them.
        m_ptDim[1] = MakeVertex(arc.radius, 0);
        m_ptDim[2] = MakeVertex(arc.startAngle, arc.endAngle);
        SetStepId(m_nStep + 1, m_nStep == 640 ? 65289 : 65285, FALSE);
        return;
    }
    case 621:
    {
        const double r = m_ptDim[1].x;
        const double d = Distance(m_ptDim[0], p);
        if (d <= kMinDistance)
            return;
        RadialDimParams params;
        params.centre = m_ptDim[0];
        // Moves the clicked point onto the circle along the line from the centre. With centre 0,0,
        // radius 5 and a click at 6,8 the distance is 10 and the result is 3,4.
        params.circlePoint = MakeVertex(m_ptDim[0].x + r * (p.x - m_ptDim[0].x) / d,
                                        m_ptDim[0].y + r * (p.y - m_ptDim[0].y) / d);
        params.textPoint = p;
        params.diameter = m_nCommand == kDimDiameterCommand ? 1 : 0;
        AddDimension(
            [&](CCadObject& o, const CDimStyle* style)
            {
                params.style = style;
                SetRadialDim(o, params);
            });
        return;
    }
    case 630:
        m_ptDim[0] = p;
        SetStepId(631, 65287, FALSE);
        return;
    case 631:
    {
        if (Distance(p, m_ptDim[0]) <= kMinDistance)
            return;
        OrdinateDimParams params;
        params.origin = MakeVertex(0, 0);
        params.feature = m_ptDim[0];
        params.leaderEnd = p;
        // 0: the leader's direction chooses; the keywords force an axis.
        params.axis = static_cast<std::int16_t>(m_nDimPicked == 1 || m_nDimPicked == 2 ? m_nDimPicked : 0);
        AddDimension(
            [&](CCadObject& o, const CDimStyle* style)
            {
                params.style = style;
                SetOrdinateDim(o, params);
            });
        return;
    }
    case 641:
    {
        ArcLengthDimParams params;
        params.centre = m_ptDim[0];
        params.radius = m_ptDim[1].x;
        params.startAngle = m_ptDim[2].x;
        params.endAngle = m_ptDim[2].y;
        params.dimensionArcPoint = p;
        AddDimension(
            [&](CCadObject& o, const CDimStyle* style)
            {
                params.style = style;
                SetArcLengthDim(o, params);
            });
        return;
    }
    case 650:
    case 651:
        // Only the last point is compared, so a leader may come back to an earlier one. The size
        // test guards the index for the first point.
        if (m_dimPoints.GetSize() > 0 &&
            Distance(p, *m_dimPoints.GetAt(m_dimPoints.GetSize() - 1)) <= kMinDistance)
            return;
        m_dimPoints.AddCopy(&p);
        SetStepId(651, 65291, FALSE);
        return;
    case 661:
    {
        CToleranceCells cells;
        cells.tolerance[0][0] = m_strDimTolerance;
        // For a tolerance frame m_dimLines holds the datums, and the first row has cells for
        // three.
        for (size_t i = 0; i < m_dimLines.size() && i < 3; ++i)
            cells.datum[0][i] = m_dimLines[i];
        AddDimension([&](CCadObject& o, const CDimStyle* style)
                     { SetToleranceFrame(o, p, 0.0, &cells, style); });
        return;
    }
    default:
        return;
    }
}

// TRUE means the word has been used up here; FALSE leaves it to the caller. An empty word is
// meaningful: it ends the leader's points, its text lines and the list of datums.
BOOL CViewCad::DimensionWord(const CString& word)
{
    if (m_nCommand < kDimRadiusCommand || m_nCommand > kToleranceCommand)
        return FALSE;
    switch (m_nStep)
    {
    case 631:
        if (IsOption(word, "XDATUM") || IsOption(word, "YDATUM"))
        {
            // The keyword only notes the axis. The step stays 631, and the dimension is made when
            // the point arrives.
            m_nDimPicked = word[0] == 'X' ? 1 : 2;
            SetStepId(631, 65287, FALSE);
            return TRUE;
        }
        return FALSE;
    case 651:
        if (!word.IsEmpty())
            return FALSE;
        if (m_dimPoints.GetSize() < 2)
        {
            DrawInvalid(65298);
            return TRUE;
        }
        // The setting is put aside for the text lines and restored by the empty word that ends
        // them. In the saved member -1 stands for nothing saved.
        m_nSavedMultipleWords = m_bMultipleWords;
        m_bMultipleWords = FALSE;
        SetStepId(652, 65292, FALSE);
        return TRUE;
    case 652:
    {
        if (!word.IsEmpty())
        {
            m_dimLines.push_back(word);
            SetStepId(652, 65292, FALSE);
            return TRUE;
        }
        // Restored before AddDimension runs, because that call can return early or throw.
        if (m_nSavedMultipleWords >= 0)
        {
            m_bMultipleWords = m_nSavedMultipleWords;
            m_nSavedMultipleWords = -1;
        }
        const std::vector<CString> lines = m_dimLines;
        AddDimension(
            [&](CCadObject& o, const CDimStyle* style)
            {
                SetLeader(o, &m_dimPoints, FALSE, style, nullptr);
                if (CCadLeaderData* data = GetLeaderData(o))
                {
                    // The leader is first built without text; UpdateLeader has to follow once the
                    // lines are in its data.
                    data->lines = lines;
                    UpdateLeader(o);
                }
            });
        return TRUE;
    }
    case 660:
        // An empty word is refused and used up, while a word that looks like a point is handed
        // back to the caller.
        if (word.IsEmpty() || LooksLikePoint(word))
        {
            if (word.IsEmpty())
                DrawInvalid(65299);
            return word.IsEmpty();
        }
        m_strDimTolerance = word;
        SetStepId(662, 65295, FALSE);
        return TRUE;
    case 662:
        if (!word.IsEmpty())
        {
            // The steps run 660, 662, 661. Datums A and B keep step 662 open; C makes three and
            // goes on to the placement without waiting for an empty word. An empty word goes on at
            // once, even with no datum.
            if (m_dimLines.size() < 3)
                m_dimLines.push_back(word);
            if (m_dimLines.size() < 3)
            {
                SetStepId(662, 65295, FALSE);
                return TRUE;
            }
        }
        SetStepId(661, 65296, FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

void CViewCad::AddDimension(const std::function<void(CCadObject&, const CDimStyle*)>& set)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || !CheckLayerPermissions(CString()))
        return;
    CDimStyleTable* styles = c->GetDimStyles();
    const CDimStyle* style = nullptr;
    // An index outside the table falls back to the first style; with an empty table the style
    // stays null and is passed on as such.
    if (styles && styles->GetSize() > 0)
        style = styles->GetAt(
            m_nCurrentDimStyle >= 0 && m_nCurrentDimStyle < styles->GetSize() ? m_nCurrentDimStyle : 0);
    c->SetModifiedAll(FALSE);
    d->Lock();
    CCadObject* o = nullptr;
    try
    {
        // Called inside the try block, so an exception from the hook takes the same way out as a
        // real failure. The object is still null then and there is nothing to remove.
        if (m_editFaultHook)
            m_editFaultHook("CViewCad::AddDimension");
        o = c->AddNew(&m_dc);
        o->SetLayer(static_cast<short>(c->GetLayers() ? c->GetLayers()->GetCurrent() : 0));
        set(*o, style);
    }
    catch (...)
    {
        // Nothing half-made stays behind.
        if (o)
            c->RemoveById(o->id);
        d->Unlock();
        d->ResetUndoStep();
        throw;
    }
    d->Unlock();
    // Reached only when the object is complete and the drawing unlocked; the step is committed
    // before EndCommand closes the command.
    CommitStepIds(63100, 63101, TRUE);
    EndCommand(TRUE, TRUE, FALSE, TRUE);
}

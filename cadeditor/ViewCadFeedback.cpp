// The CAD view: the cursor tooltip (active snap, distance and angle from the base point) and
// the reference lines of a dimension from the reference point to the cursor.
#include "cadeditor/ViewCad.h"
#include "controls/BalloonTip.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawing/CadObjectKinds.h"
#include "platform/ui/StringTable.h"

#include <cmath>

namespace
{
// Shows where the cursor stands relative to the reference point, as a tooltip beside the cursor
// and as dimension-like lines in the drawing. ShowCursorFeedback throws away the old tips, leaves
// early when no point is being asked for, and then works out one distance and one angle that both
// displays share. The tooltip and the lines have separate options, and the lines also need a
// preview curve. Texts go through AddBalloon into m_balloonTips, lines into m_pReferenceLines.
constexpr double kDegrees = 57.29577951308232;
// In radians, equal to 9 degrees. Below it the arc is too flat to carry the angle label.
constexpr double kSmallAngle = 0.15707963267948966;

// Steps that show neither tooltip nor reference lines although a point may be expected.
bool IsQuietStep(int step)
{
    for (int s : {167, 245, 331, 347, 354, 363, 368, 372, 376, 409, 416})
        if (step == s)
            return true;
    return false;
}
} // namespace

// The tip belongs to m_balloonTips and lives until the next ShowCursorFeedback empties the list.
// The last parameter is not used.
void CViewCad::AddBalloon(const CString& text, int x, int y, int)
{
    auto tip = std::make_unique<CBalloonTip>();
    tip->m_lines.Add(text);
    tip->m_nLeft = x;
    tip->m_nTop = y;
    m_balloonTips.push_back(std::move(tip));
}

void CViewCad::ShowCursorFeedback()
{
    m_balloonTips.clear();
    if ((m_bPaintSuspended && m_nCommand != 6) || m_nCommand == 10)
        return;
    CGVKCurves* lines = m_pReferenceLines.get();
    const bool hasPreview = (m_pCurvaDin1 && m_pCurvaDin1->curve) || (m_pRubberLine && m_pRubberLine->curve);
    // Here the old reference lines are removed too, so none stay behind once the step no longer
    // asks for a point.
    if (m_nPointInput == 0 || ((m_nCommand == 0 || m_nCommand == 5) && !hasPreview) || IsQuietStep(m_nStep))
    {
        if (lines)
            lines->DeleteContents();
        return;
    }
    const COpzioni& o = g_Opzioni;
    const VERTEX base = m_ptReference;
    const VERTEX cursor = m_ptCursorWorld;
    const double dx = cursor.x - base.x, dy = cursor.y - base.y;
    const double r = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    // Coordinates that are infinite or not a number would spoil the texts and the geometry, so
    // nothing is drawn for them.
    if (!std::isfinite(r) || !std::isfinite(angle))
        return;

    if (o.m_bVisualizzaTooltipSuCursore)
    {
        CString first;
        if (m_bDeferredPerpendicular)
            first = LoadResString(64024);
        else if (m_bDeferredTangent)
            first = LoadResString(64023);
        // The first matching marker gives the name, so an object snap wins over ortho, polar,
        // smart and parallel. It is joined to a deferred snap with a dash, while the others
        // replace that text.
        if (m_bObjectSnapActive)
        {
            if (!first.IsEmpty())
                first += " - ";
            first += GetSnapKindName(m_nObjectSnapKind);
        }
        else if (m_bOrthoMarker)
            first = "Ortho Snap";
        else if (m_bPolarMarker)
            first = "Polar Snap";
        else if (m_bSmartMarker)
            first = m_strSmartTooltip.IsEmpty() ? CString("Smart Polar Snap")
                                                : CString("Smart Polar Snap (") + m_strSmartTooltip + ")";
        else if (m_bParallelMarker)
            first = "Parallel Object Snap";
        CString second;
        if (m_bRadialMarker)
        {
            second = "Radial Snap";
            if (!first.IsEmpty())
                second += " / ";
        }
        if (!first.IsEmpty() || !second.IsEmpty())
            first += " : ";
        CString text;
        // For dx = 3 and dy = 4 with ortho active this gives "Ortho Snap : 5.0000 < 53.13°". A
        // radial snap goes in front, as in "Radial Snap / Ortho Snap : ".
        text.Format("%s%s%.4lf < %.2lf°", second.GetString(), first.GetString(), r, angle * kDegrees);
        const int characters = static_cast<int>(text.ToQString().length());
        int x = m_cursor.x() + 10;
        // The width is estimated at 7 pixels a character. With the cursor at 700, 20 characters
        // and a view 800 wide, 710 + 140 + 10 passes the edge, so the tip starts at 560, left of
        // the cursor.
        if (x + 7 * characters + 10 > viewport()->width())
            x = m_cursor.x() - 7 * characters;
        AddBalloon(text, x, m_cursor.y() + 10, 0);
    }

    // Five percent of the visible width, so the figure keeps its size on screen at any zoom. With
    // 200 units visible L is 10, and distances up to 1 get no lines.
    const double L = 0.05 * GetVisibleWorldRect().Width();
    if (!lines || !o.m_bVisualizzaLineediRiferimento || !hasPreview || !(r > 0.1 * L))
        return;
    lines->DeleteContents();
    const VERTEX end = MakeVertex(base.x + r, base.y);
    // At an angle of zero the horizontal line and the arc would fall onto the measured line, so
    // both are left out.
    if (std::fabs(angle) > 1e-7)
    {
        lines->AddNew()->SetLine(base, end, CAD_OBJ_LINE);
        CCadObject* arc = lines->AddNew();
        // The sweep is passed as a positive size and the direction apart from it: -30 degrees
        // becomes 0.5236 with -1.
        arc->SetArc(GeoPoint{base.x, base.y}, r, 0.0, std::fabs(angle), angle > 0 ? 1 : -1);
        if (arc->curve)
            arc->type = CAD_OBJ_ARC;
        else
            lines->RemoveLast();
    }
    // The distance line is moved to the side turned away from the arc, so the two do not cross.
    const double side = angle >= 0 ? angle + 3.14159265358979323846 / 2 : angle - 3.14159265358979323846 / 2;
    const double nx = L * std::cos(side), ny = L * std::sin(side);
    const VERTEX baseOut = MakeVertex(base.x + nx, base.y + ny),
                 cursorOut = MakeVertex(cursor.x + nx, cursor.y + ny);
    lines->AddNew()->SetLine(base, baseOut, CAD_OBJ_LINE);
    lines->AddNew()->SetLine(cursor, cursorOut, CAD_OBJ_LINE);
    lines->AddNew()->SetLine(baseOut, cursorOut, CAD_OBJ_LINE);
    for (const VERTEX& p : {base, cursor, end})
    {
        CCadPointParams marker;
        marker.x = p.x;
        marker.y = p.y;
        marker.size = L / 10;
        lines->AddNew()->SetPointObject(marker);
    }

    CString distance;
    distance.Format("%.4lf", r);
    const QPoint middle = WorldToClient((baseOut.x + cursorOut.x) / 2, (baseOut.y + cursorOut.y) / 2);
    AddBalloon(distance, middle.x(), middle.y(), 0);
    CString degrees;
    degrees.Format("%.2lf°", angle * kDegrees);
    // Larger angles get their label at the middle of the arc: 90 degrees with r = 10 puts it 7.07
    // right of and above the base. Small ones get it just past the end of the horizontal line.
    QPoint at = std::fabs(angle) < kSmallAngle
                    ? WorldToClient(end.x + L / 3, end.y)
                    : WorldToClient(base.x + r * std::cos(angle / 2), base.y + r * std::sin(angle / 2));
    at += QPoint(2 * L < r ? -15 : 5, -10);
    AddBalloon(degrees, at.x(), at.y(), 0);
}

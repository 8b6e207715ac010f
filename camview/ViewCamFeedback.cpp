// The CAM view: the balloon at the cursor (snap kind, distance and angle from the last
// point), the reference lines of a dimension from the base point to the cursor, and the
// dialogue's layer of the picture: dragged copies, rubber bands, aids and tracking.
#include "camview/ViewCam.h"
#include "controls/BalloonTip.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

#include <cmath>

namespace
{
constexpr double kDegrees = 57.29577951308232;
// Nine degrees (pi / 20) in radians. Below it the angle's label leaves the arc and moves to the
// end of the horizontal line.
constexpr double kSmallAngle = 0.15707963267948966;
constexpr double kPi = 3.14159265358979323846;

// Steps that ask for no point of their own: no balloon, no reference lines.
bool IsQuietStep(int step)
{
    for (int s : {167, 245, 331, 347, 354, 363, 368, 372, 376, 409, 416, 429})
        if (step == s)
            return true;
    return false;
}
} // namespace

// x and y are client pixels, as WorldToClient returns them. The view owns the tip until the list
// is cleared, as happens at the start of UpdateCursorFeedback.
void CViewCam::AddBalloonTip(const CString& text, int x, int y, BOOL)
{
    auto tip = std::make_unique<CBalloonTip>();
    tip->m_lines.Add(text);
    tip->m_nLeft = x;
    tip->m_nTop = y;
    m_balloonTips.push_back(std::move(tip));
}

// Rebuilds the balloons at each call. The cursor's balloon measures from m_ptLast but the
// reference lines from m_ptBase, so the two can show different distances.
void CViewCam::UpdateCursorFeedback()
{
    m_balloonTips.clear();
    // Command 10 keeps the highlights that are already there, whereas the quiet cases below delete
    // them.
    if (m_nCommand == 10)
        return;
    if (!m_pHighlights)
        m_pHighlights = std::make_unique<CGVKCurves>();
    CGVKCurves* lines = m_pHighlights.get();
    const bool hasBand =
        (m_pRubberBand && m_pRubberBand->curve) || (m_pAidObjects[0] && m_pAidObjects[0]->curve);
    // Commands 0 and 5 get feedback only while the rubber band or the first aid object has a
    // curve.
    if (m_nPointMode == 0 || ((m_nCommand == 0 || m_nCommand == 5) && !hasBand) || IsQuietStep(m_nStep))
    {
        lines->DeleteContents();
        return;
    }
    const COpzioni& o = g_Opzioni;
    const VERTEX cursor = m_ptCursor;
    const QPoint at = WorldToClient(cursor.x, cursor.y);
    if (o.m_bVisualizzaTooltipSuCursore)
    {
        const double dx = cursor.x - m_ptLast.x, dy = cursor.y - m_ptLast.y;
        const double d = std::hypot(dx, dy);
        const double angle = std::atan2(dy, dx) * kDegrees;
        CString prefix;
        CCamDrawing* drawing = GetDrawing();
        CSnapCandidateList* candidates =
            drawing && drawing->GetCurves() ? drawing->GetCurves()->GetSnapCandidates() : nullptr;
        // The first snap candidate names the balloon. The ortho and polar markers come next, and
        // the smart label is used only when none of these applies.
        if (candidates && candidates->GetSize() > 0 && candidates->GetAt(0))
            prefix = GetSnapKindName(candidates->GetAt(0)->kind);
        else if (m_bOrthoMarker)
            prefix = "Ortho Snap";
        else if (m_bPolarMarker)
            prefix = "Polar Snap";
        else if (!m_strSmartLabel.IsEmpty())
            prefix = CString("Smart Polar Snap (") + m_strSmartLabel + ")";
        CString text;
        if (std::isfinite(d) && std::isfinite(angle))
        {
            // With dx = 3, dy = 4 and no prefix the text reads 5.0000 < 53.13, followed by the
            // degree sign, which is written as its two UTF-8 bytes.
            text.Format("%s%s%.4lf < %.2lf\xC2\xB0", prefix.GetString(), prefix.IsEmpty() ? "" : " : ", d,
                        angle);
            // The width is estimated at 7 pixels a character, and a balloon that would cross the
            // right edge goes to the left of the cursor. With the cursor at 950, 20 characters and
            // a viewport of 1000, 960 + 140 + 10 is too wide, so x becomes 810.
            const int characters = static_cast<int>(text.ToQString().length());
            int x = at.x() + 10;
            if (x + 7 * characters + 10 > viewport()->width())
                x = at.x() - 7 * characters;
            AddBalloonTip(text, x, at.y() + 10, FALSE);
        }
    }
    // Cleared before the option is read, so that switching the reference lines off also removes
    // those drawn earlier.
    lines->DeleteContents();
    if (!o.m_bVisualizzaLineediRiferimento || !m_pRubberBand || !m_pRubberBand->curve)
    {
        if (!o.m_bVisualizzaLineediRiferimento || !(m_pAidObjects[0] && m_pAidObjects[0]->curve))
            return;
    }
    // Five percent of the visible width, so the offset of the dimension line looks the same at
    // every zoom. A width of 200 gives s = 10, and a distance of 1 or less then draws nothing.
    const double s = 0.05 * GetVisibleWorldRect().Width();
    const VERTEX base = m_ptBase;
    const double d2 = std::hypot(cursor.x - base.x, cursor.y - base.y);
    // The negated comparison also catches a distance that is not a number.
    if (!(d2 > 0.1 * s) || !std::isfinite(d2))
        return;
    const double a = std::atan2(cursor.y - base.y, cursor.x - base.x);
    const VERTEX end = MakeVertex(base.x + d2, base.y);
    if (std::fabs(a) > 1e-7)
    {
        CCadObject* horizontal = lines->AddNew();
        horizontal->SetLine(base, end, CAD_OBJ_LINE);
        horizontal->Select(TRUE, 0);
        CCadObject* arc = lines->AddNew();
        // The sweep stays positive on both sides of the horizontal: for a = -0.5 the arc starts at
        // -0.5 and runs 0.5 back to the horizontal line.
        if (a > 0)
            arc->SetArc(GeoPoint{base.x, base.y}, d2, 0.0, a, 1);
        else
            arc->SetArc(GeoPoint{base.x, base.y}, d2, a, -a, 1);
        // An arc left without a curve is the last object added, so RemoveLast takes it away and
        // keeps the horizontal line.
        if (arc->curve)
        {
            arc->type = CAD_OBJ_ARC;
            arc->Select(TRUE, 0);
        }
        else
            lines->RemoveLast();
    }
    // The dimension line is set off at right angles, on the side away from the angle's arc: 45
    // degrees is offset towards 135, and -45 towards -135.
    const double side = a < 1e-7 ? a - kPi / 2 : a + kPi / 2;
    const double ox = s * std::cos(side), oy = s * std::sin(side);
    const VERTEX baseOut = MakeVertex(base.x + ox, base.y + oy),
                 cursorOut = MakeVertex(cursor.x + ox, cursor.y + oy);
    // Two extension lines from the measured points, then the dimension line that joins their outer
    // ends.
    for (const auto& [p, q] :
         {std::pair{base, baseOut}, std::pair{cursor, cursorOut}, std::pair{baseOut, cursorOut}})
    {
        CCadObject* l = lines->AddNew();
        l->SetLine(p, q, CAD_OBJ_LINE);
        l->Select(TRUE, 0);
    }
    for (const VERTEX& p : {baseOut, cursorOut})
    {
        CCadPointParams marker;
        marker.x = p.x;
        marker.y = p.y;
        marker.size = 2.0;
        lines->AddNew()->SetPointObject(marker);
    }
    CString length;
    length.Format("%.4lf", d2);
    const QPoint middle = WorldToClient((baseOut.x + cursorOut.x) / 2, (baseOut.y + cursorOut.y) / 2);
    AddBalloonTip(length, middle.x() - 25, middle.y() - 10, FALSE);
    CString degrees;
    degrees.Format("%.2lf\xC2\xB0", a * kDegrees);
    // From nine degrees up the label sits halfway along the arc, at a / 2. For smaller angles it
    // goes a third of s off the end of the horizontal line, on the side away from the cursor.
    QPoint anchor = std::fabs(a) >= kSmallAngle
                        ? WorldToClient(base.x + d2 * std::cos(a / 2), base.y + d2 * std::sin(a / 2))
                        : WorldToClient(end.x, end.y + (a > 0 ? -s / 3 : s / 3));
    anchor += QPoint(2 * s < d2 ? -15 : 5, -10);
    AddBalloonTip(degrees, anchor.x(), anchor.y(), FALSE);
}

// The dc holds pointers to the locals map and visible, so both must live until EndDraw. Later
// lists are drawn over earlier ones, which puts the highlights on top. Without a drawing the
// layers and the colour table are null.
void CViewCam::DrawDialogueLayer(CDrawSink* sink, const CViewMapping& mapping)
{
    CViewMapping map = mapping;
    CCamDrawing* d = GetDrawing();
    CGVKCurves* curves = d ? d->GetCurves() : nullptr;
    CCadDC dc;
    dc.target = sink;
    dc.mapping = &map;
    dc.backgroundColor = m_crPaintBackground;
    dc.forcedColor = static_cast<COLORREF>(-1);
    dc.colorTable = d ? &d->colorTable : nullptr;
    dc.forcedWidth = 0;
    CRectD visible = mapping.ToWorldRect(CRect(0, 0, viewport()->width(), viewport()->height()));
    dc.visibleArea = &visible;
    dc.BeginDraw();
    dc.layers = curves ? curves->GetLayers() : nullptr;
    const auto drawAll = [&](CGVKCurves* c)
    {
        if (c && c->GetSize() > 0)
        {
            // The layers pointer is put back after each list, so that a change made to it while
            // drawing one list does not reach the next.
            CCadLayers* layers = dc.layers;
            c->Draw(&dc);
            dc.layers = layers;
        }
    };
    const auto draw = [&](CCadObject* o)
    {
        if (o && o->curve)
            o->Draw(&dc);
    };
    // The dragged copies as outlines: a fill of hundreds of parts at every move would cost
    // more than the move itself.
    dc.drawFills = 0;
    drawAll(m_pCopies.get());
    dc.drawFills = 1;
    drawAll(m_pPolygonCurves.get());
    draw(m_pRubberBand.get());
    for (auto& aid : m_pAidObjects)
        draw(aid.get());
    drawAll(m_pTracking.get());
    drawAll(m_pHighlights.get());
    dc.EndDraw();
}

// The building jigs: their minimum sizes, the jig spars split into overlapping pieces with a
// slot at every former, and the foot and legs of every vertical element.
#include "project/Progetto.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace
{
VERTEX Vx(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

// An index other than 1 becomes 0, so the arrays kept per jig are read at 0 or 1 whatever the
// caller passes.
int ValidJig(int jig)
{
    return jig == 1 ? 1 : 0;
}
} // namespace

// Raises the jig's sizes to their minimums and derives the base line and foot points from them; a
// size that is already larger stays. If a reference spar is missing it returns false before
// writing anything. The margin, gap, split flag, base and three points have no jig index, so they
// describe the jig computed last.
bool CProgetto::ComputeJigSizes(int jig)
{
    const int j = ValidJig(jig);
    if (!Spars.GetById(m_ScalettoRefSparIdA[j]) || !Spars.GetById(m_ScalettoRefSparIdB[j]))
        return false;
    const double m = 10.0, s = 3.0;
    const double T = ScalettoThicknessVertMM[j], Ts = ScalettoThicknessSparsMM[j], SW = Scaletto_SWMM[j];
    JigMarginMM = m;
    JigGapMM = s;
    // The split is decided on the maximum length as it stands on entry, before the end of the
    // method raises it. The 30 equals three margins of 10.
    JigSplitSpars = Scaletto_SMaxLengthMM[j] < LunghezzaMM + T + 30 ? 1 : 0;
    // With c as the foot height, the side notches of AddJigLegFoot leave 2 * Ts of material above
    // and below them. For Ts = 3 a split jig gets 24, and its notches reach 6 from the middle out
    // of 12; an unsplit one gets 15, and its notch reaches 1.5 out of 7.5.
    const double c = (JigSplitSpars ? 8 : 5) * Ts;
    Scaletto_FHMM[j] = std::max(Scaletto_FHMM[j], c);
    Scaletto_LWMM[j] = std::max(Scaletto_LWMM[j], c);
    Scaletto_FWMM[j] = std::max(Scaletto_FWMM[j], Scaletto_LWMM[j]);
    // The side notches take SW / 2 from each edge, so at least SW + c of the foot remains between
    // them.
    Scaletto_FWMM[j] = std::max(Scaletto_FWMM[j], 2 * SW + c);
    Scaletto_LHMM[j] = std::max(Scaletto_LHMM[j], 2.7 * SW + s);
    // A leg height below the foot height would put the foot top on the wrong side of the base
    // line.
    Scaletto_LHMM[j] = std::max(Scaletto_LHMM[j], Scaletto_FHMM[j]);

    CRectD e;
    if (j == 0)
    {
        SideLowerCurves.GetExtents(&e, FALSE);
        JigBaseMM = e.bottom - 20;
    }
    else
    {
        SideUpperCurves.GetExtents(&e, FALSE);
        JigBaseMM = e.top + 20;
    }
    // The sign makes offsets point away from the curves: down for jig 0, up for jig 1.
    const double sign = j == 0 ? 1 : -1;
    // The foot lies at the far end of the leg height. For jig 0 with base -50, LH 60 and FH 20,
    // its top is at -90 and its outer edge at -110.
    const double yF = JigBaseMM - sign * (Scaletto_LHMM[j] - Scaletto_FHMM[j]);
    JigPoint1 = Vx(Scaletto_LWMM[j] / 2, yF);
    JigPoint2 = Vx(Scaletto_FWMM[j] / 2, yF);
    JigPoint3 = Vx(Scaletto_FWMM[j] / 2, yF - sign * Scaletto_FHMM[j]);

    double gap = 0;
    for (int i = 1; i < Formers.GetSize(); ++i)
        gap = std::max(gap, Formers.GetAt(i)->PosMM - Formers.GetAt(i - 1)->PosMM);
    Scaletto_SMaxLengthMM[j] = std::max(Scaletto_SMaxLengthMM[j], 3 * m * T + gap);
    return true;
}

// ComputeJigSizes can raise the foot and leg sizes but not lower them, so they are first reset
// here to small or zero values. The maximum spar length is not reset.
bool CProgetto::ComputeAppropriateJigSizes(int jig)
{
    const int j = ValidJig(jig);
    Scaletto_FWMM[j] = 2 * LarghezzaApproxMM;
    Scaletto_FHMM[j] = 0;
    Scaletto_LWMM[j] = 0;
    Scaletto_LHMM[j] = LarghezzaApproxMM;
    return ComputeJigSizes(j);
}

// Rebuilds one jig: old curves and elements go first, then the spars are placed, then the vertical
// elements are built. With computeSizes false it works with the margin, split flag and points left
// by the last ComputeJigSizes, so that call must have been for the same jig.
bool CProgetto::BuildJig(int jig, bool computeSizes)
{
    const int j = ValidJig(jig);
    JigCurves[j].DeleteContents();
    const int n = Formers.GetSize();
    for (int i = 0; i < n; ++i)
    {
        COrdinata* f = Formers.GetAt(i);
        (j == 0 ? f->JigElement0 : f->JigElement1).Clear(FALSE, FALSE);
        f->JigSparJoints = 0;
    }
    // The flag stays 0 on the failing return below, when the old contents are already gone.
    JigReady[j] = 0;
    CSpar* a = Spars.GetById(m_ScalettoRefSparIdA[j]);
    CSpar* b = Spars.GetById(m_ScalettoRefSparIdB[j]);
    if (computeSizes ? !ComputeJigSizes(j) : (!a || !b))
        return false;
    JigReady[j] = 1;
    if (n == 0)
        return true;
    const double m = JigMarginMM, T = ScalettoThicknessVertMM[j], SMax = Scaletto_SMaxLengthMM[j];
    auto x = [this](int i) { return Formers.GetAt(i)->PosMM; };
    if (!JigSplitSpars)
        PlaceJigSpar(j, 0, n - 1, 1);
    else
    {
        // Example with m = 10, T = 3, SMax = 250 and formers every 100 from 0 to 400: the pieces
        // cover formers 0-2, 1-3 and 2-4.
        int start = 0, piece = 1;
        for (;;)
        {
            // The 3 * m + T is what a piece measures beyond its former span: the pointed edge, the
            // margin before the first former, the last slot and the margin after it.
            int last = n - 1;
            for (int i = start; i < n; ++i)
                if (x(i) - x(start) + 3 * m + T >= SMax)
                {
                    last = i - 1;
                    break;
                }
            // A piece spans at least two formers, so that the walk moves on.
            last = std::min(n - 1, std::max(last, start + 1));
            PlaceJigSpar(j, start, last, piece++);
            if (last >= n - 1)
                break;
            // If the piece has no former between its ends, the next one starts at its last former,
            // and the two share just that one.
            int next = last;
            if (last - 1 > start)
            {
                next = -1;
                // The overlap shrinks until a former stands far enough before the end; formers
                // sharing the last one's station end the search with the last former itself.
                for (double e = 0.2 * SMax; next < 0 && e > 1e-9; e *= 0.75)
                    for (int i = last - 1; i > start; --i)
                        if (x(last) - x(i) > e)
                        {
                            next = i;
                            break;
                        }
                if (next < 0)
                    next = last;
            }
            start = next;
        }
    }
    for (int i = 0; i < n; ++i)
    {
        COrdinata* f = Formers.GetAt(i);
        // PlaceJigSpar has marked the formers even for the single spar; 0 keeps the marks for
        // split pieces.
        if (!JigSplitSpars)
            f->JigSparJoints = 0;
        try
        {
            f->BuildJigElement(this, j, a, b, i);
        }
        catch (const std::exception&)
        {
            // The element stays as far as it was made.
        }
    }
    return true;
}

// Draws one spar piece flat, with x along the stations and y from 0 to SW, and adds it to the
// jig's curves as a region. An invalid range or piece number draws nothing.
void CProgetto::PlaceJigSpar(int jig, int fromFormer, int toFormer, int piece)
{
    const int j = ValidJig(jig);
    const int n = Formers.GetSize();
    if (fromFormer < 0 || toFormer >= n || fromFormer > toFormer || piece < 1)
        return;
    const double m = JigMarginMM, SW = Scaletto_SWMM[j], h = ScalettoThicknessVertMM[j];
    // Neighbouring pieces alternate between bits 1 and 2, so a former in an overlap carries both,
    // which makes 3.
    const int mark = piece % 2 == 1 ? 1 : 2;
    CCadObject outline;
    double x0 = 0, slotEnd = -1e300;
    for (int i = fromFormer; i <= toFormer; ++i)
    {
        COrdinata* f = Formers.GetAt(i);
        f->JigSparJoints |= mark;
        const double xi = f->PosMM;
        if (i == fromFormer)
        {
            x0 = xi - m;
            outline.BeginPolyline(x0, 0);
            double y = 0;
            // The start edge shows the piece number as that many points. Piece 3 with SW = 12 has
            // a step of 2 and peaks at y = 2, 6 and 10, and ends at 12, where the slots begin.
            const double step = SW / (2.0 * piece);
            for (int k = 0; k < piece; ++k)
            {
                outline.AppendPoint(x0 - m, y + step);
                outline.AppendPoint(x0, y + 2 * step);
                y += 2 * step;
            }
        }
        else if (xi < slotEnd)
            continue;
        // p is the left edge of the slot. At the first and last former of the whole list it moves
        // inward by half the former's thickness.
        double p = xi;
        if (i == 0)
            p += f->SpessoreMM / 2;
        if (i == n - 1)
            p -= f->SpessoreMM / 2;
        const int shape = f->ShapeScaletto_Local[j];
        if (shape == 5 || shape == 6)
            p += (h + f->SpessoreMM) / 2;
        // The slot goes down from the top edge to half the spar width.
        outline.AppendPoint(p, SW);
        outline.AppendPoint(p, SW / 2);
        outline.AppendPoint(p + h, SW / 2);
        outline.AppendPoint(p + h, SW);
        slotEnd = p + h;
    }
    outline.AppendPoint(slotEnd + m, SW);
    outline.AppendPoint(slotEnd + m, 0);
    outline.AppendPoint(x0, 0);
    if (outline.curve)
        RemoveZeroLengthSegments(outline.curve.get());
    CCadObject region;
    if (!region.SetRegionFrom(outline, FALSE, FALSE, FALSE))
        return;
    region.SetRegionFillColor(3);
    region.links[1] = piece;
    JigCurves[j].AddCopy(&region, nullptr, kCurrentLayer);
}

// Adds three sides of a rectangle that starts on the edge at (x, y); the signs of dx and dy choose
// the side and the walking direction.
void CProgetto::AppendJigSideNotch(CCadObject* e, double x, double y, double dx, double dy)
{
    e->AppendPoint(x, y);
    e->AppendPoint(x + dx, y);
    e->AppendPoint(x + dx, y + dy);
    e->AppendPoint(x, y + dy);
}

// Here the walk runs from x to x - dx, because the foot's outer edge is drawn from right to left.
void CProgetto::AppendJigBottomNotch(CCadObject* e, double x, double y, double dx, double dy)
{
    e->AppendPoint(x, y);
    e->AppendPoint(x, y + dy);
    e->AppendPoint(x - dx, y + dy);
    e->AppendPoint(x - dx, y);
}

// Continues an outline whose last point is at the right, walks round the foot and closes at the
// outline's first point. The foot heights come from the shared points, so ComputeJigSizes must
// last have run for this jig.
void CProgetto::AddJigLegFoot(int jig, CCadObject* e, int crossing, int number, BOOL legs) const
{
    const int j = ValidJig(jig);
    if (!e || !e->curve)
        return;
    GeoPoint start{0, 0};
    e->GetEndPoint(0, &start);
    const double sign = j == 0 ? 1 : -1;
    const double LW = Scaletto_LWMM[j], FW = Scaletto_FWMM[j], SW = Scaletto_SWMM[j];
    const double Ts = ScalettoThicknessSparsMM[j], s = JigGapMM;
    const double yF = JigPoint1.y, yB = JigPoint3.y, d = (yF + yB) / 2;
    // Side notch spans, (near the foot top, near the board) in walking order down the right side.
    struct Span
    {
        double from, to;
    };
    std::vector<Span> spans;
    if (crossing == 0)
        spans.push_back({d + sign * Ts / 2, d - sign * Ts / 2});
    // Bit 1 cuts nearer the foot top and bit 2 nearer the outer edge. With d = -100, Ts = 3 and
    // jig 0 the spans are -94 to -97 and -103 to -106.
    if (crossing & 1)
        spans.push_back({d + sign * 2 * Ts, d + sign * Ts});
    if (crossing & 2)
        spans.push_back({d - sign * Ts, d - sign * 2 * Ts});
    if (legs)
        e->AppendPoint(LW / 2, yF);
    e->AppendPoint(FW / 2, yF);
    for (const Span& sp : spans)
        AppendJigSideNotch(e, FW / 2, sp.from, -SW / 2, sp.to - sp.from);
    e->AppendPoint(FW / 2, yB);
    // These notches are deeper than half the spar width by the gap.
    const double depth = sign * (SW / 2 + s);
    if (crossing == 0)
        AppendJigBottomNotch(e, Ts / 2, yB, Ts, depth);
    // Bit 2 comes before bit 1 here because its notch lies further right, and the walk goes left.
    if (crossing & 2)
        AppendJigBottomNotch(e, 2 * Ts, yB, Ts, depth);
    if (crossing & 1)
        AppendJigBottomNotch(e, -Ts, yB, Ts, depth);
    e->AppendPoint(-FW / 2, yB);
    // The left side is walked back up, so both the order of the spans and their ends are swapped.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        AppendJigSideNotch(e, -FW / 2, it->to, SW / 2, it->from - it->to);
    e->AppendPoint(-FW / 2, yF);
    if (legs)
    {
        e->AppendPoint(-LW / 2, yF);
        if (SCALETTO_ADD_MARKERS[j])
        {
            // The left leg gets number + 1 peaks that fit its height. With 60 of height, number 9
            // gives a step of 3 and ten peaks of 6; number 2 would give 10, is capped at 4, and
            // its three peaks take 24.
            double step = std::fabs(start.y - yF) / (number + 1) / 2;
            step = std::min(step, 4.0) * sign;
            double y = yF;
            for (int k = 0; k <= number; ++k)
            {
                e->AppendPoint(-LW / 2 - std::fabs(step), y + step);
                e->AppendPoint(-LW / 2, y + 2 * step);
                y += 2 * step;
            }
        }
    }
    e->AppendPoint(start.x, start.y);
}

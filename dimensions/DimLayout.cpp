/*
 * Places the texts of a dimension's text block, turns them into drawing objects and supplies the
 * geometry, linetype and colour helpers that go with them. LayoutDimTextBlock fills a list of
 * items from measured sizes; MakeDimTextObjects later reads the tail's list and has the current
 * text maker fill an object for each item, and DrawDimGeneratedObjects draws those objects. The
 * list therefore has to be filled before objects are made, and remade objects replace the earlier
 * ones. The maker pointer is the one piece of state shared by all callers.
 */
#include "dimensions/DimLayout.h"

#include "core/Finite.h"
#include "dimensions/DimData.h"
#include "dimensions/DimLinks.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <algorithm>
#include <cmath>

namespace
{
// Width 0: the text kind measures the text for these alignments.
void MakeDimTextEntity(CCadObject* target, const CDimTextItem& item, const CTextStyle& style)
{
    target->SetText(item.text, item.position, item.angle, 0.0, item.alignment, item.height, style);
}

DimTextMaker g_textMaker = &MakeDimTextEntity;

double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

VERTEX Rotated(const VERTEX& p, const VERTEX& about, double c, double s)
{
    const double dx = p.x - about.x, dy = p.y - about.y;
    return DimPoint(about.x + dx * c - dy * s, about.y + dx * s + dy * c);
}
} // namespace

// Hands back the replaced maker, so a caller that swaps it for a while can restore it; until then
// the swap affects every dimension.
DimTextMaker SetDimTextMaker(DimTextMaker maker)
{
    DimTextMaker before = g_textMaker;
    g_textMaker = maker;
    return before;
}

DimTextMaker GetDimTextMaker()
{
    return g_textMaker;
}

VERTEX DimPoint(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

double DimDistance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

bool SameDimPoint(const VERTEX& a, const VERTEX& b, double tolerance)
{
    // The comparison is strict: with tolerance 0 even identical points differ.
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < tolerance;
}

bool IsTickArrow(int kind)
{
    return kind == 4 || kind == 5 || kind == 18 || kind == 19;
}

double WrapRange(double value, double lo, double hi)
{
    // The negated test also sends NaN to 0, and the limit keeps the loops below short; an infinite
    // value would never leave them. hi has to exceed lo. With 0 .. 2 pi, 7.0 becomes about 0.717,
    // while a value equal to hi stays as it is.
    if (!(value >= -100.0 && value <= 100.0))
        return 0.0;
    const double width = hi - lo;
    while (value < lo)
        value += width;
    while (value > hi)
        value -= width;
    return value;
}

bool IntersectSegments(const VERTEX& a1, const VERTEX& a2, const VERTEX& b1, const VERTEX& b2, VERTEX* out)
{
    const double rx = a2.x - a1.x, ry = a2.y - a1.y;
    const double sx = b2.x - b1.x, sy = b2.y - b1.y;
    // Solves a1 + t r = b1 + u s. The parallel test is relative to both lengths, so it does not
    // depend on the drawing's scale, and a segment of zero length is refused. Example:
    // (0,0)-(10,0) against (4,-2)-(4,2) gives d = 40, t = 0.4, u = 0.5 and the point (4,0).
    const double d = Cross(rx, ry, sx, sy);
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    if (!(std::fabs(d) > 1e-12 * scale) || scale == 0.0)
        return false;
    const double qx = b1.x - a1.x, qy = b1.y - a1.y;
    const double t = Cross(qx, qy, sx, sy) / d;
    const double u = Cross(qx, qy, rx, ry) / d;
    // A little slack on the fractions, so that segments which only touch at an end still count as
    // crossing.
    const double eps = 1e-9;
    if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)
        return false;
    if (out)
        *out = DimPoint(a1.x + t * rx, a1.y + t * ry);
    return true;
}

void CDimBox::Corners(VERTEX out[4]) const
{
    // The corners run around the outline in order; Intersect and MakeCurve rely on neighbours in
    // the array being joined by an edge.
    const double c = std::cos(angle), s = std::sin(angle);
    const double xs[4] = {-hw, hw, hw, -hw};
    const double ys[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i)
        out[i] = DimPoint(this->c.x + xs[i] * c - ys[i] * s, this->c.y + xs[i] * s + ys[i] * c);
}

bool CDimBox::Contains(const VERTEX& p) const
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - this->c.x, dy = p.y - this->c.y;
    // Turns the point back into the box's own axes, where the test is a plain comparison. Points
    // on the outline count as inside.
    const double lx = dx * c + dy * s, ly = -dx * s + dy * c;
    return std::fabs(lx) <= hw && std::fabs(ly) <= hh;
}

int CDimBox::Intersect(const VERTEX& a, const VERTEX& b, VERTEX out[2]) const
{
    VERTEX k[4];
    Corners(k);
    std::vector<std::pair<double, VERTEX>> hits;
    const double len = DimDistance(a, b);
    for (int i = 0; i < 4; ++i)
    {
        VERTEX p;
        if (!IntersectSegments(a, b, k[i], k[(i + 1) % 4], &p))
            continue;
        // A segment through a corner meets two edges at the same point; it is kept once, or it
        // would pass for both an entry and an exit.
        bool dup = false;
        for (const auto& h : hits)
            if (SameDimPoint(h.second, p, 1e-9 * (1.0 + len)))
                dup = true;
        if (!dup)
            hits.push_back({DimDistance(a, p), p});
    }
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    const int n = static_cast<int>(std::min<size_t>(hits.size(), 2));
    for (int i = 0; i < n; ++i)
        out[i] = hits[static_cast<size_t>(i)].second;
    return static_cast<int>(hits.size());
}

GeoCurve* CDimBox::MakeCurve() const
{
    VERTEX k[4];
    Corners(k);
    GeoCurve* curve = GeoPolylineNew({k[0].x, k[0].y});
    for (int i = 1; i < 4; ++i)
        GeoPolylineLineTo(curve, {k[i].x, k[i].y});
    GeoPolylineLineTo(curve, {k[0].x, k[0].y});
    return curve;
}

void LayoutDimTextBlock(const CDimStyle& st, const VERTEX& p, double a, const CString texts[8],
                        const double w[9], const double h[9], std::vector<CDimTextItem>& out)
{
    out.clear();
    const double hm = static_cast<double>(st.overallScale) * static_cast<double>(st.textHeight);
    const double ht = hm * static_cast<double>(st.toleranceHeightFactor);
    // Slots 0 to 3 are the primary row and 4 to 7 the alternate one: main text, upper and lower
    // tolerance, trailing text. The tolerances share a column, so only the wider counts: widths
    // 20, 6, 4 and 3 give 29.
    const double wp = w[0] + std::max(w[1], w[2]) + w[3];
    const double hp = std::max(h[0], h[1] + h[2]);
    const double wa = w[4] + std::max(w[5], w[6]) + w[7];
    const double ha = std::max(h[4], h[5] + h[6]);
    VERTEX centre[2] = {p, p};
    if (st.altUnits)
    {
        if (st.altTextBelow != 0)
        {
            // Each row moves by half the other's height, so they touch and the pair stays centred
            // on p: with hp 4 and ha 2 the primary row spans -1 .. 3 and the alternate -3 .. -1.
            centre[0] = DimPoint(p.x, p.y + ha / 2);
            centre[1] = DimPoint(p.x, p.y - hp / 2);
        }
        else
        {
            centre[0] = DimPoint(p.x - wa / 2, p.y);
            centre[1] = DimPoint(p.x + wp / 2, p.y);
        }
    }
    auto add = [&](int slot, double x, double y, int alignment, double height)
    {
        if (texts[slot].IsEmpty())
            return;
        CDimTextItem item;
        item.text = texts[slot];
        item.position = DimPoint(x, y);
        item.angle = a;
        item.height = height;
        item.alignment = alignment;
        out.push_back(item);
    };
    // Both rows are laid out even with altUnits off, when both sit on p, so slots 4 to 7 must then
    // be empty.
    for (int row = 0; row < 2; ++row)
    {
        const int m = row * 4, u = m + 1, l = m + 2, s = m + 3;
        const double cx = centre[row].x, cy = centre[row].y;
        const double hrow = row == 0 ? hp : ha;
        const double ws = w[s];
        const double wt = std::max(w[u], w[l]);
        if (!texts[m].IsEmpty() && texts[u].IsEmpty() && texts[l].IsEmpty())
        {
            add(m, cx - ws / 2, cy, kTextMiddleCentre, hm);
        }
        else if (texts[m].IsEmpty() && !texts[u].IsEmpty())
        {
            add(u, cx - ws / 2, cy + h[u] / 2, kTextMiddleCentre, ht);
            add(l, cx - ws / 2, cy - h[u] / 2, kTextMiddleCentre, ht);
        }
        else
        {
            add(m, cx - wt / 2 - ws / 2, cy, kTextMiddleCentre, hm);
            // Centre of the tolerance column, right after the main text. With widths 20, 6 and 3
            // the main text spans cx - 14.5 .. cx + 5.5, the column runs to cx + 11.5 and the
            // trailing text to cx + 14.5.
            const double tx = cx + w[m] / 2 - ws / 2;
            if (!texts[l].IsEmpty())
            {
                add(u, tx, cy + hrow / 2, kTextTopCentre, ht);
                add(l, tx, cy - hrow / 2, kTextBottomCentre, ht);
            }
            else if (st.toleranceAlignment == 0)
            {
                add(u, tx, cy - 0.4 * hrow, kTextBottomCentre, ht);
            }
            else if (st.toleranceAlignment == 2)
            {
                add(u, tx, cy + hrow / 2, kTextTopCentre, ht);
            }
            else
            {
                // 1, and every value outside 0..2: on the row's middle.
                add(u, tx, cy, kTextMiddleCentre, ht);
            }
        }
        add(s, cx + (wt + w[m]) / 2, cy, kTextMiddleCentre, hm);
    }
    // Everything above is placed unturned; the whole block is turned about p in one go, matching
    // the angle each item already carries.
    const double c = std::cos(a), sn = std::sin(a);
    for (CDimTextItem& item : out)
        item.position = Rotated(item.position, p, c, sn);
}

const CLineType* ResolveDimLinetype(CCadDC* dc, const CCadObject* obj, int mode, const CLineType& embedded)
{
    if (mode == -3)
        return nullptr;
    if (mode == -2)
        return dc ? dc->GetObjectLinetype(obj) : nullptr;
    if (mode == -1)
    {
        if (!dc || !dc->layers || !obj || obj->layer < 0 || obj->layer >= dc->layers->GetSize())
            return nullptr;
        return dc->GetLinetype(dc->layers->GetAt(obj->layer)->linetype);
    }
    // The result points into the caller's linetype, which has to outlive it.
    return &embedded;
}

COLORREF ResolveDimColor(CCadDC* dc, const CCadObject* obj, int color)
{
    if (!dc)
        return 0;
    if (color == -2 || !obj)
        return dc->ResolveColor(obj);
    // A temporary object with the owner's layer and the style's colour lets the context apply its
    // usual colour rules without touching the owner.
    CCadObject probe;
    probe.layer = obj->layer;
    probe.color = static_cast<short>(color);
    return dc->ResolveColor(&probe);
}

void MakeDimTextObjects(CDimTail& tail, const CCadObject& owner)
{
    // Emptied before the maker is checked, so no old texts remain when there is no maker.
    tail.generated->DeleteContents();
    DimTextMaker maker = GetDimTextMaker();
    if (!maker)
        return;
    const short color = tail.style->textColor == -2 ? owner.color : tail.style->textColor;
    for (const CDimTextItem& item : tail.textItems)
    {
        CCadObject* text = tail.generated->AddNew();
        maker(text, item, tail.style->textStyle);
        text->color = color;
        text->layer = owner.layer;
    }
}

void DrawDimGeneratedObjects(CCadDC* dc, const CCadObject& owner, const CDimTail& tail)
{
    if (!dc || !dc->target || tail.generated->GetSize() == 0)
        return;
    CDrawSink* sink = dc->target;
    CDrawStateSaver saver(dc, CDrawStateSaver::kBackground);
    int mode = sink->GetBkMode();
    COLORREF color = sink->GetBkColor();
    if (GetDimTextBackground(owner, dc, &mode, &color))
    {
        sink->SetBkMode(mode);
        if (mode == OPAQUE)
            sink->SetBkColor(color);
    }
    const BOOL selected = owner.IsSelected();
    for (const auto& o : *tail.generated)
    {
        // Generated objects carry their own selection state, so the owner's is copied before each
        // draw.
        o->Select(selected, 0);
        o->Draw(dc);
    }
}

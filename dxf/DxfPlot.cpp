/*
 * Draws the entities of a DXF drawing on a draw sink, in pixels through the scale, zoom and origin
 * of the drawing's view. Plot paints the background, sets the clip and walks the main list;
 * PlotEntity culls by EntityBox, settles layer, colour, pen and linetype, and breaks curves into
 * LineTo calls, while PlotBlock recurses into blocks with a composed placement. Line points gather
 * in m_run and leave as one Polyline, so polygons, points, text and pen changes must flush first.
 * The dash position, the current pen and the stack of open blocks sit in the context's plot state,
 * which these methods share.
 */
#include "dxf/DxfPlot.h"

#include "drawgeom/CadColorTable.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfImport.h"
#include "platform/gdi/Font.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// Beyond these a hostile store is cut short: nesting, entities drawn in one plot, the
// boundaries of one dashed segment, and font heights in pixels.
constexpr size_t kMaxNesting = 32;
// Compared with m_budget, which counts both the entities drawn and the entities BlockBox looks at
// while culling, so one insert can use it up twice over.
constexpr int64_t kMaxVisits = 20'000'000;
constexpr double kMaxDashes = 200'000;
constexpr int kMaxFontPixels = 20'000;

// Truncation toward zero into the range a device takes; NaN gives 0.
int devicePixel(double v)
{
    // NaN is the only value unequal to itself. It has to go before the clamp, which would let it
    // through to an integer conversion that is undefined for it.
    if (!(v == v))
        return 0;
    // The limit fits a 32-bit int and leaves room for the view's edge that Pixel adds or subtracts
    // afterwards.
    v = std::clamp(v, -1e8, 1e8);
    return int(std::trunc(v));
}

// Scales first, then turns counter-clockwise by degrees, then moves. With sx 2, rotation 90 and
// origin (10, 5), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 7).
DxfPoint2 place(double x, double y, const DxfPlacement& p)
{
    const double c = std::cos(p.rotation * kDeg), s = std::sin(p.rotation * kDeg);
    return {p.ox + p.sx * x * c - p.sy * y * s, p.oy + p.sx * x * s + p.sy * y * c};
}

double patternLength(const DXF_LTYPE* lt)
{
    return lt ? lt->length : 0.0;
}

} // namespace

// Index 7 and everything outside 1 to 255 come out white. Rgb turns that white to black on a light
// background, so entities with such an index stay visible on both.
COLORREF DxfPaletteRgb(int color)
{
    if (color <= 0 || color == 7 || color > 255)
        return RGB(255, 255, 255);
    return CCadColorTable::DefaultRGB(color);
}

CDxfPlot::CDxfPlot(HDXF h, CDrawSink* dc, DxfContext* ctx) : m_h(h), m_dc(dc), m_ctx(ctx ? *ctx : m_ownCtx)
{
    // The view is read once, so the whole plot keeps one scale. m_ppu is pixels per drawing unit.
    DxfGetView(h, &m_view);
    m_ppu = m_view.scale * m_view.zoom;
    // With a scale of 0 each point lands on the view's left bottom pixel and MakeFont refuses
    // texts for being too small, so no NaN or infinity spreads from here.
    if (!std::isfinite(m_ppu))
        m_ppu = 0;
}

// A pending run still goes to the sink here, so the sink must outlive this object.
CDxfPlot::~CDxfPlot()
{
    Flush();
}

// Drawing y grows upwards and device y downwards, hence the subtraction from the bottom edge. With
// left 0, bottom 600, origin (0, 0) and 2 pixels per unit, (10, 20) gives pixel (20, 560).
CDrawPoint CDxfPlot::Pixel(double x, double y, const DxfPlacement& p) const
{
    const DxfPoint2 d = place(x, y, p);
    return {m_view.left + devicePixel((d.x - m_view.originX) * m_ppu),
            m_view.bottom - devicePixel((d.y - m_view.originY) * m_ppu)};
}

// Monochrome ignores the index altogether. Otherwise only a colour exactly equal to the background
// is swapped for its opposite; near blacks and near whites pass unchanged.
COLORREF CDxfPlot::Rgb(int color) const
{
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    if (m_view.monochrome)
        return m_view.blackBackground ? white : black;
    const COLORREF rgb = DxfPaletteRgb(color);
    if (m_view.blackBackground && rgb == black)
        return white;
    if (!m_view.blackBackground && rgb == white)
        return black;
    return rgb;
}

// Settles both the colour index and whether the entity shows at all; on false, color is left
// untouched and the caller must draw nothing. A negative byBlockColor means that no enclosing
// block supplies a colour.
bool CDxfPlot::ResolveColor(const DXF_ENTITY& head, int byBlockColor, int* color) const
{
    int c = head.color;
    // Done before the layer is consulted, so the insert's colour wins: an entity set to BYBLOCK
    // inside an insert resolved to 3 is drawn in 3. Without such a colour BYBLOCK falls through to
    // the layer's colour below, as BYLAYER does.
    if (c == DXF_COLOR_BYBLOCK && byBlockColor >= 0)
        c = byBlockColor;
    DXF_LAYER l{};
    l.id = head.layerId;
    if (DxfFindTableEntry(m_h, DXF_TABLE_LAYER, DXF_FIND_BYID, &l))
    {
        if (l.on == 0 || (l.flags & 1))
            return false;
        if (c == DXF_COLOR_BYLAYER || c == DXF_COLOR_BYBLOCK)
            c = l.color;
        else if (l.color < 0)
            return false;
    }
    else if (c >= 256)
        c = 0;
    *color = c;
    return true;
}

// LineToPixel puts two points into an empty run, so the size test in effect skips an empty run,
// and calling this repeatedly costs nothing.
void CDxfPlot::Flush()
{
    if (m_run.size() >= 2)
        m_dc->Polyline(m_run.data(), int(m_run.size()));
    m_run.clear();
}

void CDxfPlot::MoveToPixel(CDrawPoint p)
{
    Flush();
    m_cur = p;
}

// The first line of a run also stores the position it starts from. m_cur survives a Flush, so a
// path interrupted by one goes on where it stopped. A move to (0, 0) and lines to (5, 0) and (5,
// 5) make one run of three points.
void CDxfPlot::LineToPixel(CDrawPoint p)
{
    if (m_run.empty())
        m_run.push_back(m_cur);
    m_run.push_back(p);
    m_cur = p;
}

// Changes the sink's pen only when colour or width differ from the ones recorded in the plot
// state. m_rgb is set before that test because LineTo paints single pixels with it.
void CDxfPlot::SelectPen(COLORREF rgb, int width)
{
    m_rgb = rgb;
    if (rgb == m_ctx.plot.penRgb && width == m_ctx.plot.penWidth)
        return;
    // The pending run belongs to the old pen and must be out before the new one is set.
    Flush();
    m_dc->SetPen(PS_SOLID, width, rgb);
    m_ctx.plot.penRgb = rgb;
    m_ctx.plot.penWidth = width;
}

// Moves to a point or draws to it through the dash pattern. Positions and lengths are kept in the
// caller's units, before the placement, so one path must use the same lt, s and p from its move to
// its last point. The pattern runs on across vertices: with elements 3 and -1, length 4, a segment
// of 10 draws 0 to 3, 4 to 7 and 8 to 10 and leaves walked at 2, so the next segment starts with
// the remaining 1 unit of dash.
void CDxfPlot::LineTo(const DXF_LTYPE* lt, double x, double y, double s, const DxfPlacement& p, bool move)
{
    DxfPlotState& st = m_ctx.plot;
    if (move)
    {
        st.lastX = x;
        st.lastY = y;
        st.walked = 0;
        MoveToPixel(Pixel(x, y, p));
        // Decided once per path and kept until the next move. A period under 5 pixels is drawn
        // solid: length 4 at scale 1 is solid at 1 pixel per unit and dashed at 2. Only a linetype
        // that is not null can set this, and the code below relies on that when it reads lt.
        st.patterned = lt && lt->count > 0 && s * patternLength(lt) * m_ppu >= 5.0;
        return;
    }
    if (!st.patterned)
    {
        LineToPixel(Pixel(x, y, p));
        st.lastX = x;
        st.lastY = y;
        return;
    }
    const double dx = x - st.lastX, dy = y - st.lastY;
    const double d = std::hypot(dx, dy);
    // Written as a negation so that NaN enters too. For a merely tiny step the last point stays as
    // it was, so a series of tiny steps adds up until it is long enough to walk.
    if (!(d >= 0.001))
    {
        if (!std::isfinite(d))
        {
            // A point at infinity: nothing sensible to walk, start again from it.
            st.lastX = x;
            st.lastY = y;
            MoveToPixel(Pixel(x, y, p));
        }
        return;
    }
    const double period = std::fabs(s * patternLength(lt));
    const int count = std::min<int>(lt->count, DXF_LTYPE_ELEMENTS);
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += std::fabs(s * lt->elements[i]);
    // d / sum * count estimates the number of elements crossed: a length of 3000 over a pattern of
    // 0.01 with 2 elements would be 600,000, so it is drawn solid. These tests also rule out the
    // zero period that fmod and the loops below could not handle.
    if (!(sum > 0) || d / sum * count > kMaxDashes || !std::isfinite(period) || period <= 0)
    {
        // No walkable pattern, or more dashes than a screen shows: drawn solid.
        LineToPixel(Pixel(x, y, p));
        st.lastX = x;
        st.lastY = y;
        return;
    }
    // Finds the element in which the previous segment stopped, and how far into it. The guard ends
    // the search after one pass, in case the stated length of the pattern is greater than the sum
    // of its elements.
    double r = std::fmod(st.walked, period);
    int e = 0;
    for (int guard = 0; guard < count && r >= std::fabs(s * lt->elements[e]); ++guard)
    {
        r -= std::fabs(s * lt->elements[e]);
        e = (e + 1) % count;
    }
    const double ux = dx / d, uy = dy / d;
    // Progress is measured on the longer axis, where the unit vector's component is at least about
    // 0.7, so a nearly vertical or horizontal segment is never judged by a component close to
    // zero.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const double end = alongX ? std::fabs(dx) : std::fabs(dy);
    const double axisUnit = alongX ? std::fabs(ux) : std::fabs(uy);
    // Distance from the segment's start to the end of the current element, of which r has already
    // been used up.
    double at = std::fabs(s * lt->elements[e]) - r; // distance along the segment
    while (at * axisUnit < end)
    {
        const CDrawPoint b = Pixel(st.lastX + ux * at, st.lastY + uy * at, p);
        // The element that ends at b decides: positive or zero draws up to it, negative is a gap
        // and only moves.
        if (lt->elements[e] >= 0)
            LineToPixel(b);
        else
        {
            MoveToPixel(b);
            // Marks the start of the next element, so with the thinnest pen a zero-length element
            // after a gap leaves a dot even where a line with equal ends paints nothing.
            if (st.penWidth == 0)
                m_dc->SetPixel(b.x, b.y, m_rgb);
        }
        e = (e + 1) % count;
        at += std::fabs(s * lt->elements[e]);
    }
    const CDrawPoint to = Pixel(x, y, p);
    // The segment's end cuts the current element short; walked then records how far into the
    // pattern this was.
    if (lt->elements[e] >= 0)
        LineToPixel(to);
    else
        MoveToPixel(to);
    st.walked = std::fmod(st.walked + d, period);
    st.lastX = x;
    st.lastY = y;
}

// Draws from angle t0 to t1, upwards or, with down, downwards. The step comes from a full turn, so
// it does not depend on the span, and the last chord takes what is left: with 36 chords per turn,
// a span of 25 degrees gives points at 0, 10, 20 and 25. With move false the start is joined to
// the previous point.
void CDxfPlot::Chords(const DXF_LTYPE* lt, double s, double cx, double cy, double rx, double ry, double t0,
                      double t1, bool down, double turnLength, const DxfPlacement& p, bool move)
{
    // More than about two turns is refused, which bounds the loop below; callers bring their
    // angles into range first.
    if (!std::isfinite(t0) || !std::isfinite(t1) || std::fabs(t1 - t0) > 4 * kPi + 1)
        return;
    const int n = DxfChordCount(turnLength * p.sx, m_ppu);
    const double step = 2 * kPi / n;
    auto at = [&](double t, bool first)
    { LineTo(lt, cx + rx * std::cos(t), cy + ry * std::sin(t), s, p, first); };
    // Steps counted, so that rounding cannot add a sliver before the end.
    const double span = std::fabs(t1 - t0);
    at(t0, move);
    for (int k = 1; k * step < span - 1e-9 * step; ++k)
        at(down ? t0 - k * step : t0 + k * step, false);
    at(t1, false);
}

// Draws counter-clockwise from a0 to a1, in radians. From 350 to 10 degrees, a1 is raised to 370
// and 20 degrees are drawn.
void CDxfPlot::Arc(const DXF_LTYPE* lt, double s, double cx, double cy, double r, double a0, double a1,
                   const DxfPlacement& p, bool move)
{
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return;
    // Cuts a difference of many turns down first, so the loop after it runs only a few times.
    if (a1 - a0 < -4 * kPi)
        a1 = a0 + std::fmod(a1 - a0, 2 * kPi);
    while (a1 < a0)
        a1 += 2 * kPi;
    // The tolerance keeps a full circle whole: without it a rounding error just above one turn
    // would be reduced to almost nothing.
    if (a1 - a0 > 2 * kPi + 1e-9)
        a1 = a0 + std::fmod(a1 - a0, 2 * kPi);
    Chords(lt, s, cx, cy, r, r, a0, a1, false, 2 * kPi * r, p, move);
}

// Takes the box of the full circle or ellipse and the two end points, and gets the angles from the
// centre. The side that must be larger is raised by full turns: clockwise from 0 to 90 degrees
// becomes 360 down to 90, an arc of 270.
void CDxfPlot::BulgeArc(const DXF_LTYPE* lt, double s, double left, double bottom, double right, double top,
                        double x0, double y0, double x1, double y1, const DxfPlacement& p, bool ccw,
                        bool move)
{
    const double cx = (left + right) / 2, cy = (bottom + top) / 2;
    const double rx = std::fabs(right - left) / 2, ry = std::fabs(top - bottom) / 2;
    double a0 = std::atan2(y0 - cy, x0 - cx), a1 = std::atan2(y1 - cy, x1 - cx);
    if (ccw)
        while (a1 < a0)
            a1 += 2 * kPi;
    else
        while (a0 < a1)
            a0 += 2 * kPi;
    Chords(lt, s, cx, cy, rx, ry, a0, a1, !ccw, kPi * (rx + ry), p, move);
}

// Chords has no turned axes, so the curve goes through an ellipse record and DxfEllipsePoints. A
// zero major axis gives ratio 0 instead of a division by zero.
void CDxfPlot::Ellipse(const DXF_LTYPE* lt, double s, double cx, double cy, double a, double b, double t0,
                       double t1, double axis, const DxfPlacement& p, bool move)
{
    DXF_ELLIPSE_DATA d{};
    d.centre = {cx, cy, 0};
    d.major = {a * std::cos(axis), a * std::sin(axis), 0};
    d.ratio = a != 0 ? b / a : 0;
    d.start = t0;
    d.end = t1;
    std::vector<DxfPoint2> pts;
    DxfEllipsePoints(d, DxfChordCount(kPi * (a + b) * p.sx, m_ppu), &pts);
    for (size_t i = 0; i < pts.size(); ++i)
        LineTo(lt, pts[i].x, pts[i].y, s, p, i == 0 ? move : false);
}

BOOL DxfPlot(HDXF h, CDrawSink* dc, DxfContext* ctx)
{
    if (!DxfLockDrawing(h) || !dc)
        return FALSE;
    CDxfPlot plot(h, dc, ctx);
    const BOOL ok = plot.Plot();
    // Plot has sent its last run by now, so the destructor, which runs after the unlock, finds
    // nothing left to draw.
    DxfUnlockDrawing(h);
    return ok;
}

// Runs between SaveState and RestoreState, so the clip, brushes, pens and fonts set here do not
// stay on the sink. Returns TRUE also when the stop callback or the budget ended the walk early.
BOOL CDxfPlot::Plot()
{
    if (!m_h)
        return FALSE;
    const int state = m_dc->SaveState();
    m_dc->SetBrush(m_view.blackBackground ? RGB(0, 0, 0) : RGB(255, 255, 255));
    // Painted before the clip is set, so the background fills the whole view even when the clip
    // window is smaller.
    m_dc->Rectangle(m_view.left - 1, m_view.top - 1, m_view.right + 1, m_view.bottom + 1);
    const DxfPlacement identity;
    const CDrawPoint a = Pixel(m_view.clipLeft, m_view.clipTop, identity);
    const CDrawPoint b = Pixel(m_view.clipRight, m_view.clipBottom, identity);
    m_dc->IntersectClip(CRect(a.x - 1, a.y - 1, b.x + 1, b.y + 1));
    // Outlines stay unfilled by default. Filled shapes set their own brush and must put the null
    // brush back afterwards.
    m_dc->SetNullBrush();
    PlotEntities();
    // Has to precede RestoreState, or a remaining run would be drawn without this clip and pen.
    Flush();
    m_dc->RestoreState(state);
    return TRUE;
}

void CDxfPlot::PlotEntities()
{
    if (!DxfIsValid(m_h))
        return;
    auto head = std::make_unique<DXF_ENTITY>();
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    // Each walk keeps its search position in a context of its own, so the walks that PlotBlock and
    // BlockBox start for an entity do not disturb this one.
    DxfContext walk;
    const DxfPlacement identity;
    for (int32_t id = DxfFindEntity(m_h, nullptr, head.get(), data.get(), DXF_FIND_FIRST, nullptr, &walk); id;
         id = DxfFindEntity(m_h, nullptr, head.get(), data.get(), DXF_FIND_NEXT, nullptr, &walk))
    {
        // Asked before the entity but acted on after it, so the entity already fetched is still
        // drawn.
        const bool stop = m_ctx.plot.stop && m_ctx.plot.stop();
        PlotEntity(*head, *data, identity, false);
        if (stop || m_budget > kMaxVisits)
            break;
    }
}

// Draws one entity under the placement p. nested is true for the contents of blocks, and
// byBlockColor is then the resolved colour of the insert or dimension that holds them. Erased and
// paper space entities are left out before they count against the budget.
void CDxfPlot::PlotEntity(const DXF_ENTITY& head, const DXF_ENTITY_DATA& d, const DxfPlacement& p,
                          bool nested, int byBlockColor)
{
    if (head.erased || head.paperSpace > 0 || ++m_budget > kMaxVisits)
        return;
    if (!nested)
    {
        // Only top-level entities are culled: the test applies the scale and offset of p but not
        // its rotation, which suffices for the identity placement they are drawn with. When
        // EntityBox returns false the extents are unknown and the entity is drawn.
        DxfBox box;
        if (EntityBox(head, d, &box))
        {
            const double x0 = box.minX * p.sx + p.ox, x1 = box.maxX * p.sx + p.ox;
            const double y0 = box.minY * p.sy + p.oy, y1 = box.maxY * p.sy + p.oy;
            if (x1 < m_view.clipLeft || x0 > m_view.clipRight || y1 < m_view.clipBottom ||
                y0 > m_view.clipTop)
                return;
        }
    }
    // Texts leave here because they settle their own colour and font and need no pen or linetype.
    if (head.kind == DXF_TEXT)
        return PlotText(head, d.text, p, byBlockColor);
    if (head.kind == DXF_MTEXT)
        return PlotMText(head, d.text, p, byBlockColor);
    int color;
    if (!ResolveColor(head, byBlockColor, &color))
        return;
    const COLORREF rgb = Rgb(color);
    DXF_LAYER layer{};
    layer.id = head.layerId;
    const bool hasLayer = DxfFindTableEntry(m_h, DXF_TABLE_LAYER, DXF_FIND_BYID, &layer) != 0;
    int width = 0;
    if (m_view.showLineweights)
    {
        // Lineweights are hundredths of a millimetre, and -1 takes the layer's; a positive entity
        // width replaces either. A lineweight of 50 is 0.5, which at 4 pixels per unit and unit
        // factor 1 gives a pen 2 pixels wide. Zero, negative and NaN results give width 0.
        double mm = (head.lineweight == -1 ? (hasLayer ? layer.lineweight : 0) : head.lineweight) * 0.01;
        if (head.width > 0)
            mm = head.width;
        const double unit = m_view.unitFactor > 0 ? m_view.unitFactor : 1.0;
        const double px = m_ppu * mm / unit;
        width = px > 0 ? int(std::min(px, 1000.0)) : 0;
    }
    SelectPen(rgb, width);
    DXF_LTYPE ltype{};
    // The entity's own linetype goes before the layer's. An id that is 0 or not in the table
    // leaves lt null, which LineTo draws solid.
    ltype.id = head.ltypeId ? head.ltypeId : (hasLayer ? layer.ltypeId : 0);
    const DXF_LTYPE* lt =
        ltype.id && DxfFindTableEntry(m_h, DXF_TABLE_LTYPE, DXF_FIND_BYID, &ltype) ? &ltype : nullptr;
    const double s = head.ltscale;
    switch (head.kind)
    {
    case DXF_LINE:
        LineTo(lt, d.line.start.x, d.line.start.y, s, p, true);
        LineTo(lt, d.line.end.x, d.line.end.y, s, p, false);
        break;
    case DXF_POINT:
    {
        Flush();
        const CDrawPoint px = Pixel(d.point.pos.x, d.point.pos.y, p);
        m_dc->SetPixel(px.x, px.y, rgb);
        break;
    }
    case DXF_CIRCLE:
        Arc(lt, s, d.circle.centre.x, d.circle.centre.y, d.circle.radius, 0, 2 * kPi, p, true);
        break;
    case DXF_ARC:
        Arc(lt, s, d.arc.centre.x, d.arc.centre.y, d.arc.radius, d.arc.start * kDeg, d.arc.end * kDeg, p,
            true);
        break;
    case DXF_ELLIPSE:
    {
        const double a = std::hypot(d.ellipse.major.x, d.ellipse.major.y);
        Ellipse(lt, s, d.ellipse.centre.x, d.ellipse.centre.y, a, a * d.ellipse.ratio, d.ellipse.start,
                d.ellipse.end, std::atan2(d.ellipse.major.y, d.ellipse.major.x), p, true);
        break;
    }
    case DXF_SOLID:
    {
        Flush();
        // A SOLID stores its corners in zigzag order, so the last two are swapped to go round the
        // outline. Corners (0,0), (1,0), (0,1), (1,1) would otherwise make a bow tie instead of a
        // square.
        const int order[4] = {0, 1, 3, 2};
        CDrawPoint pts[4];
        for (int i = 0; i < 4; ++i)
            pts[i] = Pixel(d.solid.corner[order[i]].x, d.solid.corner[order[i]].y, p);
        m_dc->SetBrush(rgb);
        m_dc->Polygon(pts, 4);
        m_dc->SetNullBrush();
        break;
    }
    case DXF_POLYLINE:
        PlotPolyline(lt, s, d.polyline, p);
        break;
    case DXF_SPLINE:
    {
        bool first = true;
        DxfSplinePoints(d.spline,
                        [&](double x, double y)
                        {
                            LineTo(lt, x, y, s, p, first);
                            first = false;
                        });
        break;
    }
    case DXF_LEADER:
    {
        const DXF_LEADER_DATA& ld = d.leader;
        if (!ld.vertices || ld.count < 1)
            break;
        // Runs from the last vertex to the first, so a dash pattern starts at the last one.
        for (int32_t i = ld.count - 1; i >= 0; --i)
            LineTo(lt, ld.vertices[i].x, ld.vertices[i].y, s, p, i == ld.count - 1);
        DxfPoint2 c[3];
        const DXF_HEADER* hdr = DxfHeader(m_h);
        if (DxfLeaderArrow(ld, hdr ? hdr->dimasz : 0, c))
        {
            Flush();
            CDrawPoint pts[3];
            for (int i = 0; i < 3; ++i)
                pts[i] = Pixel(c[i].x, c[i].y, p);
            m_dc->SetBrush(rgb);
            m_dc->Polygon(pts, 3);
            m_dc->SetNullBrush();
        }
        break;
    }
    case DXF_INSERT:
    {
        const DXF_INSERT_DATA& in = d.insert;
        const double u = in.rotation * kDeg;
        const double tbx = in.scale[0], tby = in.scale[1];
        DXF_BLOCK b{};
        b.id = in.blockId;
        // A blockId of -1 means the insert knows its block by name only.
        if (in.blockId == -1)
            DxfCopyString(b.name, in.blockName, sizeof b.name);
        if (!(in.blockId == -1 ? DxfFindBlock(m_h, DXF_FIND_BYNAME, &b)
                               : DxfFindBlock(m_h, DXF_FIND_BYID, &b)))
            break;
        const double bx = tbx * b.base[0], by = tby * b.base[1];
        // Shifts the origin so that the block's base point lands on the insertion point. With base
        // (2, 0), scale 3, rotation 90 and insertion (10, 10), the scaled base (6, 0) turns to (0,
        // 6) and the origin becomes (10, 4); placing the base from there gives (10, 10) again.
        const double qx = in.insert.x - (bx * std::cos(u) - by * std::sin(u));
        const double qy = in.insert.y - (bx * std::sin(u) + by * std::cos(u));
        const DxfPoint2 o = place(qx, qy, p);
        DxfPlacement inner{o.x, o.y, p.sx * tbx, p.sy * tby, p.rotation + in.rotation};
        // The insert's resolved colour goes along as the colour for BYBLOCK entities inside.
        PlotBlock(b.id, b.name, inner, color);
        break;
    }
    case DXF_DIMENSION:
        // The placement is passed on unchanged: the parts in a dimension's block already have
        // their final coordinates.
        PlotBlock(d.dimension.blockId, d.dimension.blockName, p, color);
        break;
    default:
        break;
    }
    Flush();
}

// Only the first vertex is a move, so a dash pattern runs on through all segments, straight or
// curved. A bulge belongs to the vertex where its segment starts; positive turns
// counter-clockwise. From (0, 0) to (2, 0) with bulge 1 it is a half circle through (1, -1).
void CDxfPlot::PlotPolyline(const DXF_LTYPE* lt, double s, const DXF_POLYLINE_DATA& d, const DxfPlacement& p)
{
    const std::vector<const DXF_VERTEX*> v = DxfPolylineFileOrder(d);
    if (v.empty())
        return;
    LineTo(lt, v[0]->x, v[0]->y, s, p, true);
    auto segment = [&](const DXF_VERTEX& a, const DXF_VERTEX& b, double q)
    {
        DxfPoint2 c;
        double r;
        if (!DxfBulgeArc(a, b, q, &c, &r))
            return LineTo(lt, b.x, b.y, s, p, false);
        BulgeArc(lt, s, c.x - r, c.y - r, c.x + r, c.y + r, a.x, a.y, b.x, b.y, p, q > 0, false);
    };
    for (size_t i = 1; i < v.size(); ++i)
        segment(*v[i - 1], *v[i], v[i - 1]->bulge);
    // The closing segment takes the bulge of the last vertex.
    if ((d.flags & 1) && v.size() > 1)
        segment(*v.back(), *v[0], v.back()->bulge);
}

// Finds the block by id, or by name when the id is not positive or unknown, and draws its entities
// under p. Does nothing when neither finds it.
void CDxfPlot::PlotBlock(int32_t blockId, const char* blockName, const DxfPlacement& p, int color)
{
    DXF_BLOCK b{};
    b.id = blockId;
    if (!(blockId > 0 && DxfFindBlock(m_h, DXF_FIND_BYID, &b)))
    {
        DxfCopyString(b.name, blockName, sizeof b.name);
        if (!b.name[0] || !DxfFindBlock(m_h, DXF_FIND_BYNAME, &b))
            return;
    }
    auto& stack = m_ctx.plot.blocks;
    // A block that reaches itself is drawn once, at its outermost use.
    if (b.entityCount == 0 || stack.size() >= kMaxNesting ||
        std::find(stack.begin(), stack.end(), b.id) != stack.end())
        return;
    // Must be matched by the pop at the end: an id left on the stack would keep the block from
    // being drawn again.
    stack.push_back(b.id);
    // Held on the heap because this method and PlotEntity call each other for nested blocks, which
    // keeps the stack frames small.
    auto head = std::make_unique<DXF_ENTITY>();
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext walk;
    for (int32_t id = DxfFindEntity(m_h, b.name, head.get(), data.get(), DXF_FIND_FIRST, nullptr, &walk);
         id && m_budget <= kMaxVisits;
         id = DxfFindEntity(m_h, b.name, head.get(), data.get(), DXF_FIND_NEXT, nullptr, &walk))
        PlotEntity(*head, *data, p, true, color);
    stack.pop_back();
}

namespace
{

// Widens the box to hold the point. The first point replaces whatever the box held, so callers may
// pass one that was never set, with any at false.
void grow(DxfBox* b, bool* any, double x, double y)
{
    if (!*any)
    {
        *b = {x, y, x, y};
        *any = true;
        return;
    }
    b->minX = std::min(b->minX, x);
    b->minY = std::min(b->minY, y);
    b->maxX = std::max(b->maxX, x);
    b->maxY = std::max(b->maxY, y);
}

// The box of the arc from a0 to a1 (radians, counter-clockwise).
void growArc(DxfBox* b, bool* any, double cx, double cy, double r, double a0, double a1)
{
    if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(r))
        return grow(b, any, cx, cy);
    a0 = std::fmod(a0, 2 * kPi);
    if (a0 < 0)
        a0 += 2 * kPi;
    a1 = std::fmod(a1, 2 * kPi);
    if (a1 < 0)
        a1 += 2 * kPi;
    // Equal angles count as a full turn. From 350 to 10 degrees a1 becomes 370.
    if (a1 <= a0)
        a1 += 2 * kPi;
    grow(b, any, cx + r * std::cos(a0), cy + r * std::sin(a0));
    grow(b, any, cx + r * std::cos(a1), cy + r * std::sin(a1));
    // Besides its ends, an arc reaches its extremes only where it crosses an axis direction. After
    // the step above a1 can be almost two turns, so eight quarter turns are tried; for 350 to 370
    // the one at 360 adds the rightmost point.
    for (int q = 0; q < 8; ++q)
    {
        const double t = q * kPi / 2;
        if (t > a0 && t < a1)
            grow(b, any, cx + r * std::cos(t), cy + r * std::sin(t));
    }
}

} // namespace

// Gives the extents in the entity's own coordinates, before any placement. False means that no box
// is known, and kinds without a case here end up there, so PlotEntity draws them wherever they
// are.
bool CDxfPlot::EntityBox(const DXF_ENTITY& head, const DXF_ENTITY_DATA& d, DxfBox* box)
{
    bool any = false;
    switch (head.kind)
    {
    case DXF_LINE:
        grow(box, &any, d.line.start.x, d.line.start.y);
        grow(box, &any, d.line.end.x, d.line.end.y);
        break;
    case DXF_CIRCLE:
        grow(box, &any, d.circle.centre.x - d.circle.radius, d.circle.centre.y - d.circle.radius);
        grow(box, &any, d.circle.centre.x + d.circle.radius, d.circle.centre.y + d.circle.radius);
        break;
    case DXF_ARC:
        growArc(box, &any, d.arc.centre.x, d.arc.centre.y, d.arc.radius, d.arc.start * kDeg,
                d.arc.end * kDeg);
        break;
    case DXF_SOLID:
        for (const auto& c : d.solid.corner)
            grow(box, &any, c.x, c.y);
        break;
    case DXF_POLYLINE:
    {
        const auto v = DxfPolylineFileOrder(d.polyline);
        for (size_t i = 0; i < v.size(); ++i)
        {
            grow(box, &any, v[i]->x, v[i]->y);
            const bool closing = i + 1 == v.size();
            if (closing && !(d.polyline.flags & 1))
                break;
            const DXF_VERTEX& a = *v[i];
            const DXF_VERTEX& b = *v[closing ? 0 : i + 1];
            DxfPoint2 c;
            double r;
            if (DxfBulgeArc(a, b, a.bulge, &c, &r))
            {
                double a0 = std::atan2(a.y - c.y, a.x - c.x), a1 = std::atan2(b.y - c.y, b.x - c.x);
                // growArc expects counter-clockwise, so a clockwise arc is passed with its ends
                // exchanged.
                if (a.bulge < 0)
                    std::swap(a0, a1);
                growArc(box, &any, c.x, c.y, r, a0, a1);
            }
        }
        break;
    }
    case DXF_LEADER:
        for (int32_t i = 0; d.leader.vertices && i < d.leader.count; ++i)
            grow(box, &any, d.leader.vertices[i].x, d.leader.vertices[i].y);
        break;
    case DXF_SPLINE:
        // A B-spline stays within the hull of its control points, so their box is enough, though
        // often larger than the curve.
        for (int32_t i = 0; d.spline.ctrl && i < d.spline.ctrlCount; ++i)
            grow(box, &any, d.spline.ctrl[i].x, d.spline.ctrl[i].y);
        break;
    case DXF_INSERT:
    {
        const DXF_INSERT_DATA& in = d.insert;
        DxfBox inner;
        if (!BlockBox(in.blockId, in.blockId == -1 ? in.blockName : nullptr, &inner))
            return false;
        DXF_BLOCK b{};
        b.id = in.blockId;
        if (in.blockId == -1)
            DxfCopyString(b.name, in.blockName, sizeof b.name);
        if (!(in.blockId == -1 ? DxfFindBlock(m_h, DXF_FIND_BYNAME, &b)
                               : DxfFindBlock(m_h, DXF_FIND_BYID, &b)))
            return false;
        // Relative to the base point and scaled. A negative scale puts the larger value first,
        // which grow sorts out.
        double xs[2] = {(inner.minX - b.base[0]) * in.scale[0], (inner.maxX - b.base[0]) * in.scale[0]};
        double ys[2] = {(inner.minY - b.base[1]) * in.scale[1], (inner.maxY - b.base[1]) * in.scale[1]};
        const bool turned = std::fabs(in.rotation) > 1;
        const double c = std::cos(in.rotation * kDeg), s = std::sin(in.rotation * kDeg);
        // Takes all four corners, since two do not bound a turned box. A box of 2 by 1 at the
        // origin, turned by 90 degrees and inserted at (10, 0), covers 9 to 10 in x and 0 to 2 in
        // y.
        for (double x : xs)
            for (double y : ys)
                if (turned)
                    grow(box, &any, in.insert.x + x * c - y * s, in.insert.y + x * s + y * c);
                else
                    grow(box, &any, in.insert.x + x, in.insert.y + y);
        break;
    }
    // A box larger than any view, so a dimension is not culled.
    case DXF_DIMENSION:
        *box = {-1e300, -1e300, 1e300, 1e300};
        return true;
    default:
        return false;
    }
    // A box with NaN in it says nothing: never culled.
    return any && box->minX == box->minX && box->minY == box->minY && box->maxX == box->maxX &&
           box->maxY == box->maxY;
}

// Joins the boxes of the block's entities, in block coordinates, and calls back into EntityBox for
// nested inserts. Uses the same stack as PlotBlock, so a block that contains itself ends with
// false here too.
bool CDxfPlot::BlockBox(int32_t blockId, const char* name, DxfBox* box)
{
    DXF_BLOCK b{};
    b.id = blockId;
    if (name)
        DxfCopyString(b.name, name, sizeof b.name);
    if (!(name ? DxfFindBlock(m_h, DXF_FIND_BYNAME, &b) : DxfFindBlock(m_h, DXF_FIND_BYID, &b)))
        return false;
    auto& stack = m_ctx.plot.blocks;
    if (stack.size() >= kMaxNesting || std::find(stack.begin(), stack.end(), b.id) != stack.end())
        return false;
    stack.push_back(b.id);
    auto head = std::make_unique<DXF_ENTITY>();
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext walk;
    bool any = false;
    for (int32_t id = DxfFindEntity(m_h, b.name, head.get(), data.get(), DXF_FIND_FIRST, nullptr, &walk);
         id && ++m_budget <= kMaxVisits;
         id = DxfFindEntity(m_h, b.name, head.get(), data.get(), DXF_FIND_NEXT, nullptr, &walk))
    {
        DxfBox e;
        if (EntityBox(*head, *data, &e))
        {
            grow(box, &any, e.minX, e.minY);
            grow(box, &any, e.maxX, e.maxY);
        }
    }
    stack.pop_back();
    return any;
}

// Texts.

namespace
{

// Left and top are the absence of the other bits, so one horizontal and one vertical value combine
// with a bitwise or; DrawTextAt tests only centre, right and bottom.
enum TextAlign
{
    kLeft = 0,
    kCentre = 1,
    kRight = 2,
    kTop = 0,
    kBottom = 4,
};

// The Windows alignment of a DXF code and the drawing position around the reference pixel.
int alignFor(int code, double px, double py, double cx, double cy, double a, int* x, int* y)
{
    // On the screen y grows downwards, so (s, c) points from the top of the text to its bottom. At
    // angle 0 with a cell height of 20, the default case moves the bottom edge 4 pixels down,
    // which puts the reference point on the baseline, 20 percent up the cell.
    const double s = std::sin(a), c = std::cos(a);
    const double h = int(cx) / 2, v = int(cy) / 2;
    double X = px, Y = py;
    int align;
    switch (code)
    {
    case 1:
        align = kCentre | kBottom;
        X = px + 0.2 * cy * s;
        Y = py + 0.2 * cy * c;
        break;
    case 2:
        align = kLeft | kTop;
        X = px - cx * c - 0.8 * cy * s;
        Y = py + cx * s - 0.8 * cy * c;
        break;
    case 4:
        align = kLeft | kTop;
        // Goes back half the width and up half the height, so the text is centred on the point: a
        // text of 100 by 20 at angle 0 starts at (-50, -10) from it.
        X = px - h * c - v * s;
        Y = py + h * s - v * c;
        break;
    case 256:
        align = kLeft | kBottom;
        break;
    case 257:
        align = kCentre | kBottom;
        break;
    case 258:
        align = kRight | kBottom;
        break;
    case 512:
    case 513:
    case 514:
        align = (code == 512 ? kLeft : code == 513 ? kCentre : kRight) | kTop;
        X = px - v * s;
        Y = py - v * c;
        break;
    case 768:
    case 769:
    case 770:
        align = (code == 768 ? kLeft : code == 769 ? kCentre : kRight) | kTop;
        X = px - 0.17 * cy * s;
        Y = py - 0.17 * cy * c;
        break;
    default:
        align = kLeft | kBottom;
        X = px + 0.2 * cy * s;
        Y = py + 0.2 * cy * c;
        break;
    }
    *x = devicePixel(X);
    *y = devicePixel(Y);
    return align;
}

// Tells which point the text hangs on: the alignment point for these codes, the insertion point
// for the others. The list has to match the cases of alignFor.
bool alignUsesAlignPoint(int code)
{
    switch (code)
    {
    case 1:
    case 2:
    case 4:
    case 256:
    case 257:
    case 258:
    case 512:
    case 513:
    case 514:
    case 768:
    case 769:
    case 770:
        return true;
    default:
        return false;
    }
}

// A point of a text: turned by the placement's rotation, then scaled and moved.
DxfPoint2 placeText(double x, double y, const DxfPlacement& p)
{
    const double c = std::cos(p.rotation * kDeg), s = std::sin(p.rotation * kDeg);
    return {p.ox + p.sx * (x * c - y * s), p.oy + p.sy * (x * s + y * c)};
}

// The font used for measuring, built from the same LOGFONT that is drawn. The size is kept at 1 or
// more because Qt does not accept a pixel size of 0.
QFont qfontOf(const LOGFONT& lf)
{
    CFont f;
    f.CreateFontIndirect(&lf);
    QFont q = f.ToQFont();
    q.setPixelSize(std::max(1, int(std::abs(lf.lfHeight))));
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

} // namespace

// Fills the font and the horizontal stretch that DrawTextAt needs. False when the text would be
// under 2 pixels high or above the cap, and the caller then draws nothing; lf is not complete in
// that case.
bool CDxfPlot::MakeFont(const DXF_TEXT_DATA& d, const DxfPlacement& p, bool mtext, double rotation,
                        LOGFONT* lf, double* stretch)
{
    std::memset(lf, 0, sizeof *lf);
    // A text of height 2.5 at 4 pixels per unit gives 15, so lfHeight is -15; a negative value
    // asks Windows for that character height rather than cell height.
    const double px = 1.5 * d.height * p.sy * m_ppu;
    double height = -double(devicePixel(px));
    DXF_STYLE style{};
    style.id = d.styleId;
    if (d.height <= 0 && d.styleId && DxfFindTableEntry(m_h, DXF_TABLE_STYLE, DXF_FIND_BYID, &style))
    {
        int dpi = m_dc->GetDeviceCaps(LOGPIXELSY);
        if (dpi <= 0)
            dpi = 96;
        height = -std::round(double(devicePixel(p.sy * style.height * m_ppu)) * dpi / 72.0);
    }
    if (!(std::fabs(height) >= 2) || std::fabs(height) > kMaxFontPixels)
        return false;
    lf->lfHeight = LONG(height);
    // For TEXT, d.width is a factor on the character width; for MTEXT it is the wrapping width, so
    // it must not enter the font. An lfWidth of 0 leaves the natural width.
    lf->lfWidth = !mtext && d.width > 0 ? LONG(devicePixel(d.width * std::fabs(height) * 0.5)) : 0;
    // LOGFONT angles are tenths of a degree. The MTEXT angle comes in radians, and the factor is
    // 1800 / pi; TEXT rotations are degrees, so 30 becomes 300.
    const double esc = mtext ? rotation * 572.9577951308232 : (p.rotation + d.rotation) * 10;
    lf->lfEscapement = lf->lfOrientation = devicePixel(esc);
    lf->lfOutPrecision = 4;
    lf->lfQuality = 3;
    std::strcpy(lf->lfFaceName, "Times New Roman");
    *stretch = 1;
    if (lf->lfWidth > 0)
    {
        // Ratio of the wanted average width to the font's own: 9 wanted and 6 natural give a
        // stretch of 1.5.
        const double natural = QFontMetricsF(qfontOf(*lf)).averageCharWidth();
        if (natural > 0)
            *stretch = lf->lfWidth / natural;
    }
    return true;
}

// Draws one line of text turned about (x, y) by putting the move, rotation and stretch in front of
// the sink's transform, which is restored afterwards. cx is the width after stretching, and
// stretch must not be 0.
void CDxfPlot::DrawTextAt(int x, int y, const std::string& text, int align, double angleDeg, double stretch,
                          double cx, double cy)
{
    const double dx = (align & kCentre) ? -cx / 2 : (align & kRight) ? -cx : 0;
    const double dy = (align & kBottom) ? -cy : 0;
    const QTransform before = m_dc->GetWorldTransform();
    QTransform t;
    t.translate(x, y);
    // Negated because Qt turns clockwise for positive angles on a screen whose y grows downwards.
    t.rotate(-angleDeg);
    t.scale(stretch, 1);
    m_dc->SetWorldTransform(t * before);
    // The transform stretches the offset as well, so it is divided out first: a centred text 120
    // wide with stretch 1.5 is drawn at -40, which lands at -60.
    m_dc->TextOut(devicePixel(dx / stretch), devicePixel(dy), CString(text.c_str()));
    m_dc->SetWorldTransform(before);
}

void CDxfPlot::PlotText(const DXF_ENTITY& head, const DXF_TEXT_DATA& d, const DxfPlacement& p,
                        int byBlockColor)
{
    int color;
    if (!ResolveColor(head, byBlockColor, &color))
        return;
    LOGFONT lf;
    double stretch;
    if (!MakeFont(d, p, false, 0, &lf, &stretch))
        return;
    // Lines still pending go out first, so the text lies over what was drawn before it.
    Flush();
    char raw[DXF_TEXT_SIZE];
    DxfCopyString(raw, d.text, sizeof raw);
    const std::string text = DxfDecodeControlCodes(raw);
    const QFont font = qfontOf(lf);
    const QFontMetricsF fm(font);
    const double cx = fm.horizontalAdvance(QString::fromUtf8(text.c_str())) * stretch, cy = fm.height();
    const bool atAlign = alignUsesAlignPoint(d.align);
    const DxfPoint2 ref =
        placeText(atAlign ? d.alignPt.x : d.insert.x, atAlign ? d.alignPt.y : d.insert.y, p);
    // The reference point has already been placed, so an identity placement is used here; passing
    // p would apply it twice.
    const CDrawPoint px = Pixel(ref.x, ref.y, DxfPlacement{});
    int x, y;
    const int align = alignFor(d.align, px.x, px.y, cx, cy, d.rotation * kDeg, &x, &y);
    m_dc->SetFont(lf);
    m_dc->SetTextColor(Rgb(color));
    m_dc->SetBkMode(TRANSPARENT);
    DrawTextAt(x, y, text, align, lf.lfEscapement / 10.0, stretch, cx, cy);
}

void CDxfPlot::PlotMText(const DXF_ENTITY& head, const DXF_TEXT_DATA& d, const DxfPlacement& p,
                         int byBlockColor)
{
    int color;
    if (!ResolveColor(head, byBlockColor, &color))
        return;
    const double angle = DxfMTextAngle(d);
    LOGFONT lf;
    double stretch;
    if (!MakeFont(d, p, true, angle, &lf, &stretch))
        return;
    Flush();
    char raw[DXF_TEXT_SIZE];
    DxfCopyString(raw, d.text, sizeof raw);
    const QFont font = qfontOf(lf);
    const QFontMetricsF fm(font);
    const double cy = fm.height();
    // The wrapping width in pixels, the same unit in which the callback below measures each piece
    // of text.
    const double wrap = double(devicePixel(d.width * p.sx * m_ppu));
    const auto lines = DxfMTextLines(DxfDecodeControlCodes(raw), wrap,
                                     [&](const std::string& t)
                                     { return fm.horizontalAdvance(QString::fromUtf8(t.c_str())); });
    // One line step is 1.5 text heights at right angles to the text. With height 2 at angle 0 it
    // is (0, -3), so line number 2 sits 6 units below the insertion point.
    const double stepX = 1.5 * d.height * std::sin(angle), stepY = -1.5 * d.height * std::cos(angle);
    m_dc->SetFont(lf);
    m_dc->SetTextColor(Rgb(color));
    m_dc->SetBkMode(TRANSPARENT);
    for (const DxfMTextLine& line : lines)
    {
        const DxfPoint2 ref =
            placeText(d.insert.x + line.number * stepX, d.insert.y + line.number * stepY, p);
        const CDrawPoint px = Pixel(ref.x, ref.y, DxfPlacement{});
        int x, y;
        const int align = alignFor(d.align, px.x, px.y, line.width, cy, angle, &x, &y);
        // The stretch is 1 because MakeFont sets no character width for MTEXT.
        DrawTextAt(x, y, line.text, align, lf.lfEscapement / 10.0, 1.0, line.width, cy);
    }
}

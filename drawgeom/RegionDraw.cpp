// Region fills: solid, transparent and hatched, and the region's drawing row.
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/HatchEdgeIndex.h"
#include "drawgeom/LineTypePath.h"
#include "drawgeom/RegionTextDraw.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Families of a pattern stop after this many lines: a spacing thousands of times finer
// than the region would otherwise fill the memory with strokes no one can see.
constexpr int kMaxHatchLinesPerFamily = 20000;
// And all families of one region together after this many: a pattern of a thousand
// families would otherwise take minutes to draw.
constexpr int kMaxHatchLinesPerRegion = 50000;

// Pixel = (world - origin) * scale, so with scaleX 2 and originX 10 the world x 15 lands on 10.
// The result stays in floating point, which keeps mapped contours smooth where whole-pixel points
// would step.
QTransform WorldToDevice(const CViewMapping& m)
{
    return QTransform(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX, -m.originY * m.scaleY);
}

// The lattice point nearest the centre c for a period a along direction f, a spacing b
// across, an origin o and a shift e along per line.
GeoPoint LatticeBase(const VERTEX& c, double ox, double oy, double a, double b, double e, double f)
{
    // The centre is expressed in the pattern's own frame: t runs along the lines, v across them,
    // both measured from the origin. Each is then cut to a whole number of periods or spacings.
    // trunc cuts towards zero, so t = 27 with a = 10 gives 20, a point on the origin's side of the
    // centre.
    const double cf = std::cos(f), sf = std::sin(f);
    double t = (c.x - ox) * cf + (c.y - oy) * sf;
    double v = -(c.x - ox) * sf + (c.y - oy) * cf;
    if (std::fabs(a) > 1e-6)
        t = a * std::trunc(t / a);
    if (std::fabs(b) > 1e-6)
        v = b * std::trunc(v / b);
    // v / b is the number of lines between the origin and this one, and each of them adds e along.
    // With v = 30, b = 10 and e = 4 the shift is 12; a period of 10 reduces it to 2, which keeps
    // the point near the centre.
    if (std::fabs(e) > 1e-7 && std::fabs(b) > 1e-6)
    {
        const double w = v * e / b;
        t += std::fabs(a) > 1e-6 ? w - a * std::trunc(w / a) : w;
    }
    return {ox + t * cf - v * sf, oy + t * sf + v * cf};
}

// The crossings of the line a-b with the region's contours, merged within 1e-7 and
// sorted by distance from `from`.
std::vector<GeoPoint> Crossings(CCadObject* region, GeoPoint a, GeoPoint b, GeoPoint from)
{
    // The line is wrapped in a temporary object so that the general object intersection can cut it
    // with the outline.
    CCadObject line;
    line.SetLineSegment(a.x, a.y, b.x, b.y);
    CVertexList hits;
    region->Intersect(&line, &hits, FALSE);
    std::vector<GeoPoint> pts;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
        pts.push_back({hits.GetAt(i)->x, hits.GetAt(i)->y});
    auto d2 = [&](const GeoPoint& p)
    { return (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y); };
    // Both callers pass an end of the line as `from`, so sorting by distance gives the order along
    // the line. Squared distances sort the same way and save the root.
    std::sort(pts.begin(), pts.end(), [&](const GeoPoint& p, const GeoPoint& q) { return d2(p) < d2(q); });
    // A line through a corner can hit both edges that meet there. Left as two points, the pair
    // would upset the inside-outside pairing done by the callers. Sorting has to come first, since
    // each point is compared with the last kept one alone.
    std::vector<GeoPoint> merged;
    for (const GeoPoint& p : pts)
        if (merged.empty() || std::hypot(p.x - merged.back().x, p.y - merged.back().y) >= 1e-7)
            merged.push_back(p);
    return merged;
}

// Adds the strokes of one line family to the path. Lines are taken outwards from a lattice point
// near the region's centre, first k = 0, 1, 2, ..., then k = -1, -2, .... linesLeft is shared by
// the families of a region and drops by one for each line tried, also for one that misses.
void BuildPatternLine(CCadObject* o, CCadDC* dc, const CHatchPattern& pattern, const CHatchLine& line,
                      CLineTypePath* path, int& linesLeft)
{
    CCadRegionData* d = o->GetRegionData();
    CRectD e;
    o->GetExtents(&e);
    const CLineType* lt = line.lineType.get();
    const double ltScale = lt ? lt->scale : 1.0;
    // Factor from pattern units to drawing units; a unit factor of 0 counts as 1 to avoid the
    // division by zero.
    const double S = o->linetypeScale * ltScale * d->hatchScale * dc->reservedFactor * pattern.scale /
                     (dc->unitFactor != 0 ? dc->unitFactor : 1.0) * dc->drawingScale;
    path->AddPenChange(line.color, line.lineweight);
    const double dx = S * line.shift;
    double dy = S * line.spacing;
    // A spacing near zero would lay the lines on top of each other without leaving the region. The
    // sign is kept because it decides on which side line k = 1 lies: -0.03 becomes -0.1, and 0
    // becomes 0.1.
    if (std::fabs(dy) < 0.1)
        dy = dy < 0 ? -0.1 : 0.1;
    const double turn = d->hatchAngle + pattern.angle;
    double lox = S * line.originX, loy = S * line.originY;
    if (std::fabs(turn) > 1e-7)
    {
        // The new x needs a temporary, as the next line still reads the unturned lox.
        const double x = lox * std::cos(turn) - loy * std::sin(turn);
        loy = lox * std::sin(turn) + loy * std::cos(turn);
        lox = x;
    }
    const VERTEX ho = o->GetRegionHatchOrigin();
    const double ox = ho.x + lox, oy = ho.y + loy;
    const double f = turn + line.angle;
    const double cf = std::cos(f), sf = std::sin(f);
    const bool continuous = !lt || lt->solid || lt->patternLength <= 1e-9;
    const double period = continuous ? 0.0 : S * lt->patternLength;
    // Half the length of a trial line. Ten times the larger side takes both ends well beyond the
    // region from a point near its centre.
    const double L = 10 * std::max(e.Width(), e.Height());
    const GeoPoint base = LatticeBase(e.CenterPoint(), ox, oy, period, dy, dx, f);
    const double bx = base.x, by = base.y;
    const double tol = CadTolerance();
    // Each line meets only the edges that reach it; a contour the index cannot take is
    // intersected whole.
    CHatchEdgeIndex index;
    // The index is built for the direction f, so each family needs its own. A failed build is no
    // error: Crossings then does the same job on the whole contour.
    const bool indexed = linesLeft > 0 && index.Build(o, f);
    int k = 0;
    int step = 1;
    // The limit counts both directions together, hence twice the family constant.
    for (int lines = 0; lines < 2 * kMaxHatchLinesPerFamily && linesLeft > 0; ++lines, --linesLeft)
    {
        // The shift is reduced by whole periods, which leaves the dashes where they are but keeps
        // R close to the base. For k = 7, a shift of 3 and a period of 10, 21 becomes 1.
        double along = k * dx;
        if (std::fabs(period) > 1e-9)
            along = std::fmod(along, period);
        GeoPoint R{bx + along * cf - k * dy * sf, by + along * sf + k * dy * cf};
        std::vector<GeoPoint> pts;
        for (int tries = 0; tries < 20; ++tries)
        {
            // The ends are computed again on every try because the nudge below moves R.
            const GeoPoint a{R.x - L * cf, R.y - L * sf}, b{R.x + L * cf, R.y + L * sf};
            // An even number of crossings can be paired into stretches inside the region; an odd
            // one cannot, and the line is tried again.
            pts = indexed ? index.Crossings(R, b) : Crossings(o, a, b, b);
            if (pts.size() % 2 == 0)
                break;
            // A tangent crossing: nudge the line off the vertex.
            R.x += tol;
            // The two steps differ so that lines at 45 degrees are also moved sideways, not just
            // along themselves.
            R.y += 0.5678 * tol;
            pts.clear();
        }
        // The first line without crossings ends the upward run and the walk resumes at k = -1; the
        // next one ends the family. The continue passes over the step at the loop's end, so line
        // -1 itself is tried.
        if (pts.empty())
        {
            if (step > 0)
            {
                step = -1;
                k = -1;
                continue;
            }
            break;
        }
        const GeoPoint start{R.x - L * cf, R.y - L * sf};
        // Crossings 0-1, 2-3 and so on bound the inside stretches. The gaps between the pairs,
        // such as holes, stay empty.
        for (size_t i = 0; i + 1 < pts.size(); i += 2)
        {
            const GeoPoint p = pts[i], q = pts[i + 1];
            if (continuous)
                path->AddLine(p.x, p.y, q.x, q.y, -99, FALSE);
            else
            {
                // The phase ties the dashes to R instead of to the contour, so stretches on both
                // sides of a hole stay in step. It is positive while q lies before R and negative
                // beyond it: with L = 100, a q at 80 from the start gives 20, one at 130 gives
                // -30.
                double phase = std::hypot(R.x - q.x, R.y - q.y);
                if (std::hypot(q.x - start.x, q.y - start.y) > L)
                    phase = -phase;
                path->AddPatternLineWithPhase(q.x, q.y, p.x, p.y, lt, S, -99, phase);
            }
        }
        k += step;
    }
}

// The grid of rubber-band drawing: lines every 30 pixels, cut to the region.
void DrawFillGrid(CCadObject* o, CCadDC* dc, const CRect& pr)
{
    const CViewMapping& m = *dc->mapping;
    auto segment = [&](GeoPoint a, GeoPoint b)
    {
        // Counted from a, the crossings come in drawing order; a last one without a partner is
        // dropped.
        std::vector<GeoPoint> pts = Crossings(o, a, b, a);
        for (size_t i = 0; i + 1 < pts.size(); i += 2)
        {
            CDrawPoint p[2] = {{m.ToPixelX(pts[i].x), m.ToPixelY(pts[i].y)},
                               {m.ToPixelX(pts[i + 1].x), m.ToPixelY(pts[i + 1].y)}};
            dc->target->Polyline(p, 2);
        }
    };
    // Steps are counted in pixels, so the number of lines depends on the size on screen and not on
    // the drawing's scale. The segments reach one pixel beyond the box on either side so that they
    // cross contours lying on its edge.
    for (int x = pr.left; x <= pr.right; x += 30)
        segment({m.ToWorldX(x), m.ToWorldY(pr.top - 1)}, {m.ToWorldX(x), m.ToWorldY(pr.bottom + 1)});
    for (int y = pr.top; y <= pr.bottom; y += 30)
        segment({m.ToWorldX(pr.left - 1), m.ToWorldY(y)}, {m.ToWorldX(pr.right + 1), m.ToWorldY(y)});
}
// A stamp ready to place: the parts of the symbol image at their offsets from the hot spot.
// Images drawn smaller than asked are scaled up once here, in parts below 3000 pixels.
struct CReadyStamp
{
    struct Part
    {
        // Offset in pixels from the hot spot to the part's top left corner.
        int dx;
        int dy;
        QImage image;
    };
    std::vector<Part> parts;
    // The background colour of the images, handed to the keyed drawing with every part.
    COLORREF key = 0;
    int halfSize = 0; // pixels from the hot spot to the image's edge
};

// Turns a rendered symbol into parts that can be placed by adding offsets. Scaling happens here
// and not per stamp, as one stamp may be placed many thousands of times.
CReadyStamp PrepareStamp(const CStampingResult& r)
{
    CReadyStamp stamp;
    stamp.key = r.key;
    stamp.halfSize = r.centre * r.factor;
    if (r.factor <= 1)
    {
        stamp.parts.push_back({-r.centre, -r.centre, r.image});
        return stamp;
    }
    // A size of 500 with factor 13 gives 6500 pixels and n = 3. The source is cut at 0, 166, 333
    // and 500, and with a centre of 250 the parts start at -3250, -1092 and 1079.
    const int dest = r.size * r.factor;
    const int n = dest / 3000 + 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            // The end of one slice is computed like the start of the next, so integer rounding
            // leaves neither gap nor overlap.
            const int sx0 = r.size * i / n, sx1 = r.size * (i + 1) / n;
            const int sy0 = r.size * j / n, sy1 = r.size * (j + 1) / n;
            // With more slices than source pixels some come out empty: size 2 in three slices is
            // cut at 0, 0, 1 and 2.
            if (sx1 <= sx0 || sy1 <= sy0)
                continue;
            // The fast mode repeats pixels without blending them. Smoothing would mix the key
            // colour into the symbol's edge and leave a fringe that the keyed drawing no longer
            // recognises.
            QImage part = r.image.copy(sx0, sy0, sx1 - sx0, sy1 - sy0)
                              .scaled((sx1 - sx0) * r.factor, (sy1 - sy0) * r.factor, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
            stamp.parts.push_back({sx0 * r.factor - stamp.halfSize, sy0 * r.factor - stamp.halfSize, part});
        }
    return stamp;
}

void PlaceStamp(CCadDC* dc, const CReadyStamp& stamp, double x, double y)
{
    // The position is rounded once for the whole stamp; rounding per part could open seams between
    // them.
    const int px = dc->mapping->ToPixelX(x), py = dc->mapping->ToPixelY(y);
    for (const CReadyStamp::Part& p : stamp.parts)
        dc->target->DrawColorKeyed(px + p.dx, py + p.dy, p.image, stamp.key);
}

// No family places more stamps than this: a spacing far below a pixel would otherwise
// stamp without end.
constexpr int kMaxStampsPerFamily = 200000;

// One family of stamps: rows k * across from the base (k = 0, 1, ... then -1, -2, ...),
// each shifted along by k * shift reduced modulo the period, stamps at offset + n * period
// along both ways from the row's start. Only inside the extents grown by twice the symbol
// size, and no farther than 0.8 times their larger side from the base.
void StampLattice(CCadDC* dc, const CReadyStamp& stamp, const CRectD& extents, double symbolSize,
                  GeoPoint base, double f, double period, double across, double shift, double offset)
{
    CRectD grown = extents;
    grown.InflateRect(2 * std::fabs(symbolSize), 2 * std::fabs(symbolSize));
    CRectD shown = grown;
    // Stamps outside the visible area are skipped, with one symbol size of margin for those that
    // reach into it. Under a turned view this shortcut is left out and the region's extents alone
    // decide.
    if (dc->visibleArea && !dc->viewRotated)
    {
        CRectD visible = *dc->visibleArea;
        visible.InflateRect(std::fabs(symbolSize), std::fabs(symbolSize));
        if (!shown.IntersectRect(grown, visible))
            return;
    }
    // The corner of a box is at most 0.71 times its larger side from the centre, so 0.8 leaves
    // some room for a base off the centre. The grown box is used, not the visible part, because
    // the base belongs to the whole region.
    const double bound = 0.8 * std::max(grown.Width(), grown.Height());
    const double cf = std::cos(f), sf = std::sin(f);
    const bool repeats = std::fabs(period) > 1e-9;
    int placed = 0;
    auto row = [&](int k)
    {
        double along = k * shift;
        if (repeats)
            along = std::fmod(along, period);
        const double rx = base.x - k * across * sf + along * cf;
        const double ry = base.y + k * across * cf + along * sf;
        auto at = [&](double t)
        {
            const double x = rx + t * cf, y = ry + t * sf;
            if (x >= shown.left && x <= shown.right && y >= shown.bottom && y <= shown.top)
            {
                PlaceStamp(dc, stamp, x, y);
                // Just the stamps really drawn count towards the limit, not the positions passed
                // over.
                ++placed;
            }
        };
        // Without a period a row holds a single stamp, at its offset.
        if (!repeats)
        {
            at(offset);
            return;
        }
        const double step = std::fabs(period);
        for (int n = 0; std::fabs(offset + n * step) < bound && placed < kMaxStampsPerFamily; ++n)
            at(offset + n * step);
        // Starts at 1, since n = 0 was placed by the loop before.
        for (int n = 1; std::fabs(offset - n * step) < bound && placed < kMaxStampsPerFamily; ++n)
            at(offset - n * step);
    };
    const double a = std::fabs(across);
    // Without a row distance all rows would share one line and the loops below would not reach
    // their bound.
    if (a < 1e-9)
    {
        row(0);
        return;
    }
    for (int k = 0; k * a <= bound && placed < kMaxStampsPerFamily; ++k)
        row(k);
    for (int k = -1; - k * a <= bound && placed < kMaxStampsPerFamily; --k)
        row(k);
}

// The symbol to stamp: the pattern's own copy when it has a drawing, else the drawing's.
const CSymbol* StampSymbol(CCadDC* dc, const CSymbol* symbol)
{
    // A symbol without a name is not stamped, even if it has a drawing of its own. The returned
    // pointer is borrowed; null tells the caller to skip the symbol.
    if (!symbol || symbol->name.IsEmpty())
        return nullptr;
    if (SymbolHasDrawing(*symbol))
        return symbol;
    const CSymbol* known = dc->FindSymbol(symbol->name);
    return known && SymbolHasDrawing(*known) ? known : nullptr;
}

// Larger side of the symbol's drawing in its own units. 0 for a symbol without one makes
// RenderStamp give up, as the size falls below a pixel.
double SymbolLargerSide(const CSymbol& symbol)
{
    CGVKCurves* c = GetSymbolContainer(symbol);
    if (!c)
        return 0.0;
    CRectD r;
    c->GetExtents(&r, FALSE);
    return std::max(r.Width(), r.Height());
}

// Renders the symbol once at its pixel size, rotation, colour and lineweight.
bool RenderStamp(CCadDC* dc, const CSymbol& symbol, double worldSize, double angle, COLORREF colour,
                 short lineweight, CReadyStamp* out)
{
    const int pixels = dc->mapping->LengthToPixels(std::fabs(worldSize));
    if (pixels < 1)
        return false;
    CStampingResult r;
    BOOL ok = FALSE;
    {
        // The inner block limits the forced colour and width to the rendering of this symbol.
        // Values already forced by the caller win over those of the pattern.
        CDrawStateSaver saver(dc, CDrawStateSaver::kForcedColor | CDrawStateSaver::kForcedWidth);
        if (dc->forcedColor == static_cast<COLORREF>(-1))
            dc->forcedColor = colour;
        if (lineweight > 0 && dc->forcedWidth == -1)
            dc->forcedWidth = dc->LineWeightToPixels(lineweight);
        ok = RenderSymbolForStamping(symbol, dc, pixels, angle, FALSE, &r);
    }
    if (!ok)
        return false;
    *out = PrepareStamp(r);
    return true;
}

// A colour number of 0 or below means the region's own colour, as does a context without a colour
// table.
COLORREF StampColour(CCadObject* o, CCadDC* dc, short colour)
{
    if (colour <= 0 || !dc->colorTable)
        return dc->ResolveColor(o);
    return dc->PaletteRGB(colour);
}

// Looks at the linetypes alone, not at whether the symbols can be drawn; a true result may still
// lead to no stamp.
bool HasLineSymbols(const CHatchPattern& pattern)
{
    for (const auto& line : pattern.lines)
        if (line->lineType && !line->lineType->symbols.empty())
            return true;
    return false;
}

bool HasSymbolCells(const CHatchPattern& pattern)
{
    for (const auto& cell : pattern.symbols)
        if (cell->symbol && !cell->symbol->name.IsEmpty())
            return true;
    return false;
}

// Symbols of the pattern lines' linetypes, along the lattice lines of each family.
void StampLineSymbols(CCadObject* o, CCadDC* dc, const CHatchPattern& pattern)
{
    CCadRegionData* d = o->GetRegionData();
    CRectD e;
    o->GetExtents(&e);
    const VERTEX ho = o->GetRegionHatchOrigin();
    for (const auto& line : pattern.lines)
    {
        const CLineType* lt = line->lineType.get();
        if (!lt || lt->symbols.empty())
            continue;
        // The scale and the smallest spacing below have to match those in BuildPatternLine, or the
        // symbols drift off the strokes they belong to.
        const double S = o->linetypeScale * lt->scale * d->hatchScale * dc->reservedFactor * pattern.scale /
                         (dc->unitFactor != 0 ? dc->unitFactor : 1.0) * dc->drawingScale;
        double dy = S * line->spacing;
        if (std::fabs(dy) < 0.1)
            dy = dy < 0 ? -0.1 : 0.1;
        const double dx = S * line->shift;
        double lox = S * line->originX, loy = S * line->originY;
        if (std::fabs(pattern.angle) > 1e-7)
        {
            const double x = lox * std::cos(pattern.angle) - loy * std::sin(pattern.angle);
            loy = lox * std::sin(pattern.angle) + loy * std::cos(pattern.angle);
            lox = x;
        }
        const double f = d->hatchAngle + pattern.angle + line->angle;
        const COLORREF colour = StampColour(o, dc, line->color);
        // Each symbol of the linetype forms a lattice of its own, with its own period and offset
        // along the same lines.
        for (const auto& element : lt->symbols)
        {
            const CSymbol* symbol = StampSymbol(dc, element->symbol.get());
            if (!symbol)
                continue;
            const double size = S * element->scale * SymbolLargerSide(*symbol);
            // An aligned symbol turns with its line, the others just with the pattern and the
            // region's hatch angle.
            const double angle =
                d->hatchAngle + element->angle + pattern.angle + (element->align ? line->angle : 0.0);
            CReadyStamp stamp;
            if (!RenderStamp(dc, *symbol, size, angle, colour, line->lineweight, &stamp))
                continue;
            const double period = S * element->spacing;
            const GeoPoint base = LatticeBase(e.CenterPoint(), ho.x + lox, ho.y + loy, period, dy, dx, f);
            StampLattice(dc, stamp, e, size, base, f, period, dy, dx, S * element->offset);
        }
    }
}

// The pattern's symbol cells: rows of symbols across the region.
void StampSymbolCells(CCadObject* o, CCadDC* dc, const CHatchPattern& pattern)
{
    CCadRegionData* d = o->GetRegionData();
    CRectD e;
    o->GetExtents(&e);
    const VERTEX ho = o->GetRegionHatchOrigin();
    // Cells do not belong to a linetype, so the linetype scales are missing from this factor.
    const double C =
        d->hatchScale * pattern.scale / (dc->unitFactor != 0 ? dc->unitFactor : 1.0) * dc->drawingScale;
    // Keeps the size at 1 or more with the sign unchanged: 0.2 becomes 1 and -0.2 becomes -1.
    // Neither the period nor the row distance passed to StampLattice can therefore be 0.
    auto atLeastOne = [](double v) { return std::fabs(v) >= 1.0 ? v : (v < 0 ? -1.0 : 1.0); };
    for (const auto& cell : pattern.symbols)
    {
        const CSymbol* symbol = StampSymbol(dc, cell->symbol.get());
        if (!symbol)
            continue;
        const double along = atLeastOne(cell->spacing * C);
        const double across = atLeastOne(cell->rowSpacing * C);
        const double f = d->hatchAngle + pattern.angle + cell->rowAngle;
        // The skew is an angle: at 45 degrees and a row distance of 10 each row starts 10 further
        // along than the one before.
        const double shift = std::tan(cell->skew) * across;
        const double size = cell->scale * SymbolLargerSide(*symbol) * C;
        const double angle = d->hatchAngle + pattern.angle + cell->rotation;
        CReadyStamp stamp;
        if (!RenderStamp(dc, *symbol, size, angle, StampColour(o, dc, cell->color), cell->lineweight, &stamp))
            continue;
        const GeoPoint base = LatticeBase(e.CenterPoint(), ho.x + cell->originX * C, ho.y + cell->originY * C,
                                          along, across, shift, f);
        StampLattice(dc, stamp, e, size, base, f, along, across, shift, 0.0);
    }
}
} // namespace

// Narrows the target's clip and does not restore it. The caller has to hold a CDrawStateSaver with
// kClip beforehand, as both callers here do.
void CCadObject::ClipToRegion(CCadDC* dc)
{
    if (!dc || !dc->mapping || !dc->target || !GetRegionData())
        return;
    dc->target->IntersectClipPath(WorldToDevice(*dc->mapping).map(GetRegionPath()));
    if (!dc->clipRect)
        return;
    // The print area's rectangle is in device pixels; under a turned view it is taken back
    // through the view's transform so that it lands on the same pixels.
    QPainterPath area;
    area.addRect(QRectF(dc->clipRect->left, dc->clipRect->top, dc->clipRect->right - dc->clipRect->left,
                        dc->clipRect->bottom - dc->clipRect->top));
    if (dc->viewRotated)
    {
        bool invertible = false;
        const QTransform back = dc->target->GetWorldTransform().inverted(&invertible);
        if (invertible)
            area = back.map(area);
    }
    dc->target->IntersectClipPath(area);
}

int CCadObject::DrawRegionFill(CCadDC* dc)
{
    CCadRegionData* d = GetRegionData();
    if (!dc || !dc->drawFills || !d || !dc->mapping || !dc->target)
        return 0;
    CRectD e;
    GetExtents(&e);
    // 64 bits, because the product of two pixel lengths can exceed an int when zoomed in: 100000 x
    // 100000 is 10^10. A scale that flips y may make the height negative, hence the absolute
    // value.
    const long long w = dc->mapping->LengthToPixels(e.Width());
    const long long h = dc->mapping->LengthToPixelsY(e.Height());
    if (std::llabs(w * h) < g_MinFillSize)
        return 0;
    // A negative index stands for a solid fill, any other for a pattern in the context's hatch
    // table.
    if (d->hatchIndex < 0)
        DrawRegionSolid(dc, FALSE);
    else
        DrawRegionHatch(dc);
    return 1;
}

// Fills the region with one colour, or with a grid where no real fill can be shown. fromHatch
// tells that the caller has already set the clip. A negative transparency takes the region's own
// value.
void CCadObject::DrawRegionSolid(CCadDC* dc, BOOL fromHatch, COLORREF* colorIn, int transparency)
{
    CCadRegionData* d = GetRegionData();
    if (!d || !dc->mapping || !dc->target)
        return;
    const int t = transparency >= 0 ? transparency : d->transparency;
    if (t >= 100)
        return;
    CRectD e;
    GetExtents(&e);
    // Also cuts e down to its visible part, so the grid below does not run over the rest of a
    // large region.
    if (dc->visibleArea && !e.IntersectRect(e, *dc->visibleArea))
        return;
    const CRect pr = dc->mapping->ToPixelRect(e);
    COLORREF colour;
    // Order of precedence: the forced colour, the caller's, the region's fill colour, the current
    // pen, the region's resolved colour. Without a colour table it is a plain grey.
    if (dc->forcedColor != static_cast<COLORREF>(-1))
        colour = dc->forcedColor;
    else if (colorIn)
        colour = *colorIn;
    else if (dc->colorTable)
        colour = d->fillColor >= 0
                     ? dc->PaletteRGB(d->fillColor)
                     : (dc->GetPenColor() != static_cast<COLORREF>(-1) ? dc->GetPenColor()
                                                                       : dc->ResolveColor(this));
    else
        colour = 0x808080;
    if (!dc->colorTable || dc->target->GetRasterOp() != R2_COPYPEN || (flags & CADOBJ_HOVER))
    {
        DrawFillGrid(this, dc, pr);
        dc->ForgetPen();
        return;
    }
    CDrawStateSaver clip(dc, fromHatch ? 0u : CDrawStateSaver::kClip);
    if (!fromHatch)
        ClipToRegion(dc);
    const QPainterPath device = WorldToDevice(*dc->mapping).map(GetRegionPath());
    int alpha = 255;
    // 30 percent transparency gives 70 * 255 / 100 = 178; selecting the region halves that to 89.
    if (t > 0)
        alpha = (100 - t) * 255 / 100;
    // A selected region shows a half-covering pattern of its colour.
    if (IsSelected() && !dc->IsPrinting())
        alpha = alpha / 2;
    dc->target->FillPath(device, colour, alpha);
    clip.Restore();
    dc->ForgetPen();
}

// Builds the strokes on first use and keeps them with the region. They contain the scales, angles
// and origin of that moment and are reused as they are, so a change to one of these shows once
// hatchStrokes has been reset. False means there is nothing to draw: no pattern, or no lines left
// in this pass.
bool BuildRegionHatchStrokes(CCadObject* o, CCadDC* dc)
{
    CCadRegionData* d = o && dc ? o->GetRegionData() : nullptr;
    CHatchPattern* pattern = d ? dc->GetHatch(d->hatchIndex) : nullptr;
    if (!pattern)
        return false;
    if (!d->hatchStrokes)
    {
        // The pass has cut its share of lines: this region waits for a later one.
        const bool bounded = dc->hatchLinesLeft >= 0;
        if (bounded && dc->hatchLinesLeft == 0)
            return false;
        auto strokes = std::make_unique<CLineTypePath>();
        int linesLeft = kMaxHatchLinesPerRegion;
        for (const auto& line : pattern->lines)
            BuildPatternLine(o, dc, *pattern, *line, strokes.get(), linesLeft);
        // A region is built in full even if it exceeds what the pass has left. With 1000 left and
        // 1500 used the rest becomes 0 and not -500, since a negative count means no limit.
        if (bounded)
            dc->hatchLinesLeft = std::max(0, dc->hatchLinesLeft - (kMaxHatchLinesPerRegion - linesLeft));
        d->hatchStrokes = std::move(strokes);
    }
    return true;
}

void CCadObject::DrawRegionHatch(CCadDC* dc)
{
    CCadRegionData* d = GetRegionData();
    CHatchPattern* pattern = d ? dc->GetHatch(d->hatchIndex) : nullptr;
    if (!pattern)
        return;
    const bool stamps = HasLineSymbols(*pattern) || HasSymbolCells(*pattern);
    // The strokes already end at the contour and need no clip. The ground and the stamps do, as a
    // stamp is kept whole even when it overhangs the edge.
    const bool clipped = pattern->solidFill || stamps;
    CDrawStateSaver clip(dc, clipped ? CDrawStateSaver::kClip : 0u);
    if (clipped)
        ClipToRegion(dc);
    if (pattern->solidFill)
    {
        COLORREF bg = dc->colorTable ? dc->PaletteRGB(pattern->fillColor) : 0x808080;
        // The ground goes down before strokes and stamps, which would otherwise be covered.
        DrawRegionSolid(dc, TRUE, &bg, pattern->transparency);
    }
    // If the strokes have to wait for a later pass, the ground painted above stays and the stamps
    // wait too.
    if (!BuildRegionHatchStrokes(this, dc))
    {
        clip.Restore();
        return;
    }
    {
        // The override colour applies to the strokes alone; the block ends before the stamps,
        // which get their colours through StampColour.
        CDrawStateSaver saver(dc, CDrawStateSaver::kOverride);
        if (dc->forcedColor == static_cast<COLORREF>(-1))
        {
            dc->overrideRgb = dc->ResolveColor(this);
            dc->overrideByLayer = 1;
        }
        d->hatchStrokes->Draw(dc, this);
    }
    // Stamps need a pen-changing context of their own and the rubber band shows no symbols.
    if (stamps && dc->target->GetRasterOp() == R2_COPYPEN)
    {
        StampLineSymbols(this, dc, *pattern);
        StampSymbolCells(this, dc, *pattern);
    }
    clip.Restore();
    dc->ForgetPen();
}

void DrawRegionKind(CCadObject* o, CCadDC* dc)
{
    CCadRegionData* d = o->GetRegionData();
    if (!d)
        return;
    // The result is ignored on purpose of the outline: a region too small to fill, or with fills
    // switched off, still shows its contour.
    o->DrawRegionFill(dc);
    if (!d->outline)
        return;
    if (o->IsSelected() && !dc->IsPrinting())
        dc->SelectPen(PS_DOT, 0, dc->ResolveColor(o));
    else
        dc->SelectObjectPen(o);
    CLineType* lt = dc->GetObjectLinetype(o);
    // A solid linetype that carries symbols also needs the linetype drawing, since a plain path
    // would lose them.
    const bool patterned = lt && (!lt->solid || !lt->symbols.empty());
    if (patterned)
        dc->overrideRgb = dc->ResolveColor(o);
    auto contour = [&](GeoCurve* c)
    {
        if (!c)
            return;
        if (patterned)
        {
            // Strokes are built per contour on a stand-in polyline with the region's look.
            CCadObject stand;
            stand.SetCurve(c, TRUE, CAD_OBJ_POLYLINE);
            stand.layer = o->layer;
            stand.color = o->color;
            stand.linetype = o->linetype;
            stand.lineweight = o->lineweight;
            stand.linetypeScale = o->linetypeScale;
            // When the linetype drawing yields nothing, the contour falls through to the plain
            // path below instead of disappearing.
            if (stand.DrawWithLinetype(dc, lt) > 0)
                return;
        }
        o->DrawCurvePath(dc, c);
    };
    // The outer contour comes first, then each hole with the same pen and linetype.
    contour(o->curve.get());
    for (int i = 0; i < o->GetRegionHoleCount(); ++i)
        if (CCadObject* h = o->GetRegionHole(i))
            contour(h->curve.get());
}

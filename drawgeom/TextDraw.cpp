// Texts drawn as glyph outlines: one raw font per face at height 100, scaled into the
// drawing, so what is drawn and what is picked do not depend on the screen.
#include "core/FontRatioCache.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/RegionTextDraw.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "platform/gdi/PainterSink.h"
#include "styles/TextStyle.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Fonts are cached by face name and boldness, invalid ones included, so callers test isValid
// themselves. Entries of a std::map do not move, which keeps the returned reference good and lets
// GlyphPath use its address as a key.
const QRawFont& GlyphFont(const CTextStyle& style)
{
    static std::map<std::tuple<std::string, bool>, QRawFont> cache;
    const bool bold = style.fontStyle == 1 || style.fontStyle == 3;
    const auto key = std::make_tuple(style.fontName.str(), bold);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    double ratio = g_FontRatios.GetRatio(style.fontName.GetString());
    // Written as a negation so that a NaN ratio also falls back to 1.
    if (!(ratio > 0.01 && ratio < 100))
        ratio = 1.0;
    QFont font(QString::fromUtf8(style.fontName.GetString()));
    // QFont takes whole pixels here, so the exact size is set on the raw font afterwards: a ratio
    // of 1.104 asks for 110, then 110.4.
    font.setPixelSize(static_cast<int>(std::lround(100 * ratio)));
    font.setWeight(bold ? QFont::Black : QFont::Normal);
    // Without merging, a missing glyph is not borrowed from another face; the glyph indexes must
    // belong to this one raw font.
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        raw.setPixelSize(100 * ratio);
    return cache.emplace(key, raw).first->second;
}

// Glyph outlines of one raw font, made once: the outline loader hints every call.
const QPainterPath& GlyphPath(const QRawFont& raw, quint32 glyph)
{
    static std::map<std::pair<const QRawFont*, quint32>, QPainterPath> cache;
    const auto key = std::make_pair(&raw, glyph);
    auto it = cache.find(key);
    if (it == cache.end())
    {
        // Flattened once, finely enough for texts some hundreds of pixels high, so that
        // fills do not flatten the curves again at every pass.
        const QTransform up = QTransform::fromScale(8, 8);
        QPainterPath flat;
        // Flattening works to a fixed tolerance in path units, so enlarging the glyph 8 times
        // first makes the polygons finer; the inverse transform brings them back to the font's own
        // size.
        for (const QPolygonF& ring : up.map(raw.pathForGlyph(glyph)).toSubpathPolygons())
        {
            flat.addPolygon(ring);
            flat.closeSubpath();
        }
        it = cache.emplace(key, up.inverted().map(flat)).first;
    }
    return it->second;
}

// The fields that texts and attributes have in common. The style pointer refers into the object's
// own data, so a placement must not outlive the object.
struct TextPlacement
{
    CString text;
    VERTEX insertion;
    double rotation = 0;
    double width = 0;
    int alignment = 0;
    const CTextStyle* style = nullptr;
};

bool PlacementOf(CCadObject* o, TextPlacement* p)
{
    if (CCadTextData* d = o->GetTextData())
    {
        *p = {d->text, d->insertion, d->rotation, d->width, d->alignment, &d->style};
        return true;
    }
    // An attribute is drawn by its tag. When neither kind of data exists, the placement is left
    // untouched.
    if (CCadAttributeData* a = o->GetAttributeData())
    {
        *p = {a->tag, a->insertion, a->rotation, a->width, a->alignment, &a->style};
        return true;
    }
    return false;
}

// Share of the stored width by which the run is moved along its baseline. Alignment 5 with a width
// of 40 starts at -40, so the text ends at the insertion point.
double XFactor(int a)
{
    if (a == 3 || a == 4 || a == 8 || a == 11 || a == 14)
        return -0.5;
    if (a == 5 || a == 9 || a == 12 || a == 15)
        return -1.0;
    return 0.0;
}

// Bottom of the text box relative to the insertion point, in text heights, from ascent A and
// descent D. The caller adds D to reach the baseline, so the final case puts the baseline on the
// insertion point and 13 to 15 put the bottom of the descent there.
double BottomFactor(int a, double A, double D)
{
    if (a == 4)
        return -(D + 0.4 * A);
    if (a >= 7 && a <= 9)
        return -(D + A);
    if (a >= 10 && a <= 12)
        return -(D + 0.5 * A);
    if (a >= 13 && a <= 15)
        return 0.0;
    return -D;
}

// Below this height in pixels letters have strokes thinner than a pixel.
constexpr int kSmallTextPixels = 24;

void FillTextGlyphs(CCadDC* dc, const QPainterPath& glyphs, int heightPixels, COLORREF color)
{
    if (heightPixels < kSmallTextPixels)
        dc->target->FillGlyphs(glyphs, color);
    else
        dc->target->FillPath(glyphs, color, 255);
}

// Text coordinates (units of the raw font, y down, baseline 0) to the drawing.
QTransform TextToWorld(const TextPlacement& p, double k, double originU, double baselineV)
{
    const CTextStyle& s = *p.style;
    // QTransform applies the last call to the points first: glyphs are scaled and turned y up,
    // slanted, moved to their alignment, mirrored, rotated and finally placed. Mirroring therefore
    // happens about the insertion point, and the slant does not shift the baseline.
    QTransform t;
    t.translate(p.insertion.x, p.insertion.y);
    t.rotate(p.rotation * 180 / kPi);
    t.scale(s.backwards ? -1 : 1, s.upsideDown ? -1 : 1);
    t.translate(originU, baselineV);
    // Obliquing leans the glyphs to the right above the baseline.
    t.shear(std::tan(s.obliqueAngle), 0);
    t.scale(k * s.widthFactor, -k);
    return t;
}
} // namespace

namespace
{
// Slot in the object's data that both path builders read and fill. The stored path is in drawing
// coordinates, so after a change of text, style or placement it is out of date until the slot is
// emptied.
std::shared_ptr<const QPainterPath>* GlyphCacheOf(CCadObject* o)
{
    if (CCadTextData* d = o->GetTextData())
        return &d->glyphs;
    if (CCadAttributeData* a = o->GetAttributeData())
        return &a->glyphs;
    return nullptr;
}
} // namespace

QPainterPath CCadObject::BuildTextPath()
{
    std::shared_ptr<const QPainterPath>* cache = GlyphCacheOf(this);
    if (cache && *cache)
        return **cache;
    QPainterPath out;
    out.setFillRule(Qt::OddEvenFill);
    TextPlacement p;
    if ((type != CAD_OBJ_TEXT && type != CAD_OBJ_ATTRIBUTE) || !PlacementOf(this, &p))
        return out;
    const QRawFont& raw = GlyphFont(*p.style);
    if (!raw.isValid())
        return out;
    const double H = p.style->height;
    const double k = std::fabs(H / 100.0);
    const CTextExtent e = MeasureText(*p.style, p.text, 100);
    // Measured at height 100, so the division gives ascent and descent as fractions of the text
    // height.
    const double A = e.metrics.ascent / 100, D = e.metrics.descent / 100;
    const double x0 = XFactor(p.alignment) * p.width;
    // With A 0.8, D 0.2, height 5 and alignment 8 this is (-1 + 0.2) * 5 = -4: the ascent line
    // touches the insertion point.
    const double baseline = (BottomFactor(p.alignment, A, D) + D) * H;
    // Pieces between underline switches.
    std::vector<std::pair<QString, bool>> pieces;
    {
        const std::string& s = p.text.str();
        size_t at = 0;
        bool underline = false;
        while (true)
        {
            // Each code flips the underline and is itself left out: "ab%%ucd%%u" yields "ab"
            // plain, "cd" underlined and a last empty piece.
            const size_t next = s.find("%%u", at);
            pieces.emplace_back(QString::fromUtf8(s.substr(at, next == std::string::npos ? next : next - at)),
                                underline);
            if (next == std::string::npos)
                break;
            underline = !underline;
            at = next + 3;
        }
    }
    // The first pass only measures, because the spacing needs the total advance and glyph count
    // before anything can be placed.
    int glyphCount = 0;
    double natural = 0;
    std::vector<QList<quint32>> glyphs;
    std::vector<QList<QPointF>> advances;
    for (const auto& piece : pieces)
    {
        glyphs.push_back(raw.glyphIndexesForString(piece.first));
        advances.push_back(raw.advancesForGlyphIndexes(glyphs.back()));
        glyphCount += static_cast<int>(glyphs.back().size());
        for (const QPointF& a : advances.back())
            natural += a.x();
    }
    // Alignment 6 spreads its characters over the stored width.
    double extra = 0;
    const double scaleX = k * p.style->widthFactor;
    // The width is converted to font units before the natural run is subtracted, and the rest is
    // shared among the gaps. Width 30 at scale 0.05 is 600 units; with 500 natural and 5 glyphs
    // each gap grows by 25. A run that is too long gets a negative value and is squeezed.
    if (p.alignment == 6 && glyphCount >= 2 && std::fabs(scaleX) > 1e-12)
        extra = (p.width / scaleX - natural) / (glyphCount - 1);
    QPainterPath local;
    double pen = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const double from = pen;
        for (qsizetype g = 0; g < glyphs[i].size(); ++g)
        {
            local.addPath(GlyphPath(raw, glyphs[i][g]).translated(pen, 0));
            pen += advances[i][g].x() + extra;
        }
        if (pieces[i].second && pen > from)
        {
            const double y = raw.underlinePosition();
            const double h = std::max(1.0, raw.lineThickness());
            // The last glyph's added spacing is taken off, so the line ends with that glyph's own
            // advance. An empty piece did not move the pen and gets no line.
            local.addRect(QRectF(from, y, pen - extra - from, h));
        }
    }
    // With codes the output starts at the anchor's x; without, the output alignment puts
    // the natural run at the same place.
    out = TextToWorld(p, k, x0, baseline).map(local);
    // The assignment replaced the path together with its fill rule, so the rule is set again.
    out.setFillRule(Qt::OddEvenFill);
    if (cache)
        *cache = std::make_shared<const QPainterPath>(out);
    return out;
}

// Places characters by their centres along the object's curve. Distances are measured from the
// curve's start, and characters whose centre falls off the curve are left out of the result.
std::vector<CPathTextCharacter> LayOutPathText(CCadObject* o)
{
    std::vector<CPathTextCharacter> out;
    CCadTextData* d = o->GetTextData();
    if (!d || o->type != CAD_OBJ_PATH_TEXT || !o->curve)
        return out;
    const QString text = QString::fromUtf8(d->text.GetString());
    std::vector<QString> chars;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        // A character outside the basic plane takes two UTF-16 units, which must stay together to
        // find its glyph.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
        {
            chars.push_back(text.mid(i, 2));
            ++i;
        }
        else
            chars.push_back(text.mid(i, 1));
    }
    const int n = static_cast<int>(chars.size());
    if (n == 0)
        return out;
    const double P = GeoCurveLength(o->curve.get());
    const bool closed = GeoCurveIsClosed(o->curve.get());
    const int a = d->alignment;
    const double W = d->width;
    const bool fitting = a == 0 || a == 1 || a == 6;
    double pitch = W;
    // The pitch is used below for the start of alignment 1: width 100 with 5 characters gives 25
    // on an open curve and a start of 10, or 20 and 8 on a closed one.
    if (n > 1)
        pitch = W / (fitting ? (closed ? n : n - 1) : (closed ? n + 1 : n));
    const bool backwardsRun = a == 5 || a == 9 || a == 12 || a == 15;
    double start = 0;
    if (a == 1)
        start = 0.4 * pitch;
    else if (a == 3 || a == 4 || a == 8 || a == 11 || a == 14)
        start = (P - W) / 2;
    else if (backwardsRun)
        start = P;
    const double dir = backwardsRun ? -1.0 : 1.0;
    // A run laid from the curve's end places its last character first, so that it still reads
    // along the curve. A backwards style swaps the order once more, hence the inequality.
    const bool reverseOrder = backwardsRun != (d->style.backwards != 0);
    // Advances of the single characters at a height of at least 30, scaled back.
    const double H = d->style.height;
    double scaled = H;
    int doublings = 0;
    // Height 2.5 doubles to 40 and the widths are scaled back by 2.5 / 40. The limit on doublings
    // ends the loop for a height of 0, which is then measured at 1 and gives zero advances.
    while (std::fabs(scaled) < 30 && doublings < 60)
    {
        scaled *= 2;
        ++doublings;
    }
    const int nh = std::max(1, static_cast<int>(std::lround(std::fabs(scaled))));
    std::vector<double> adv(static_cast<size_t>(n));
    double sum = 0;
    for (int i = 0; i < n; ++i)
    {
        const CTextExtent e = MeasureText(d->style, CString::FromQString(chars[static_cast<size_t>(i)]), nh);
        adv[static_cast<size_t>(i)] = e.width * std::fabs(H) / nh;
        sum += adv[static_cast<size_t>(i)];
    }
    // Width 100 with 5 characters totalling 80 gives gaps of 4, one of them left over after the
    // last character. Characters wider than the stored width give a negative gap and move closer
    // together.
    const double gap = (W - sum) / n * dir;
    const double offset = d->anchor.y;
    double centre = 0, previousAdvance = 0;
    for (int step = 0; step < n; ++step)
    {
        const int i = reverseOrder ? n - 1 - step : step;
        // The advance carries the direction's sign, as the gap does, so the same centre formula
        // serves both directions.
        const double advance = adv[static_cast<size_t>(i)] * dir;
        if (step == 0)
            centre = start + advance / 2;
        else
            centre += previousAdvance / 2 + advance / 2 + gap;
        // Updated before the range test, so a character that is dropped still takes up its room
        // for the next one.
        previousAdvance = advance;
        if (centre < -1e-9 || centre > P + 1e-9)
            continue;
        double x = 0, y = 0, t = 0;
        // The test above lets a centre overshoot by 1e-9 from rounding; clamping brings it back
        // onto the curve.
        if (!o->GetPointAtDistance(std::clamp(centre, 0.0, P), &x, &y, &t, o->curve.get()))
            continue;
        CPathTextCharacter c;
        c.character = chars[static_cast<size_t>(i)];
        // Moves the point at right angles to the curve's direction t. With t = 0 and an offset of
        // 2, x stays and y grows by 2, so a positive offset lies to the left of the direction.
        c.x = x - offset * std::cos(t - kPi / 2);
        c.y = y - offset * std::sin(t - kPi / 2);
        c.angle = t;
        c.distance = centre;
        out.push_back(c);
    }
    return out;
}

// Joins the characters from LayOutPathText into one path in drawing coordinates, each drawn about
// its own centre and turned to its angle on the curve.
QPainterPath CCadObject::BuildPathTextPath()
{
    std::shared_ptr<const QPainterPath>* cache = GlyphCacheOf(this);
    if (type == CAD_OBJ_PATH_TEXT && cache && *cache)
        return **cache;
    QPainterPath out;
    out.setFillRule(Qt::OddEvenFill);
    CCadTextData* d = GetTextData();
    if (!d || type != CAD_OBJ_PATH_TEXT)
        return out;
    const QRawFont& raw = GlyphFont(d->style);
    if (!raw.isValid())
        return out;
    const double k = std::fabs(d->style.height / 100.0);
    const bool top = d->alignment >= 7 && d->alignment <= 9;
    for (const CPathTextCharacter& c : LayOutPathText(this))
    {
        const QList<quint32> g = raw.glyphIndexesForString(c.character);
        const QList<QPointF> a = raw.advancesForGlyphIndexes(g);
        QPainterPath glyph;
        double pen = 0;
        // One character can map to several glyphs, so the pen adds up their advances to find the
        // width to centre.
        for (qsizetype i = 0; i < g.size(); ++i)
        {
            glyph.addPath(GlyphPath(raw, g[i]).translated(pen, 0));
            pen += a[i].x();
        }
        QTransform t;
        t.translate(c.x, c.y);
        t.rotate(c.angle * 180 / kPi);
        t.scale(d->style.backwards ? -1 : 1, d->style.upsideDown ? -1 : 1);
        t.shear(std::tan(d->style.obliqueAngle), 0);
        t.scale(k * d->style.widthFactor, -k);
        // Applied to the glyph first, in font units with y down: half the width goes left of the
        // layout point, and for alignments 7 to 9 the ascent line is brought down onto it.
        t.translate(-pen / 2, top ? raw.ascent() : 0);
        out.addPath(t.map(glyph));
    }
    if (cache)
        *cache = std::make_shared<const QPainterPath>(out);
    return out;
}

void CCadObject::DrawText(CCadDC* dc)
{
    TextPlacement p;
    if (!dc || !dc->mapping || !dc->target || !dc->drawTexts || !PlacementOf(this, &p))
        return;
    const int px = std::abs(dc->mapping->LengthToPixels(p.style->height));
    // Below the smallest size nothing is written; above 10000 pixels no font is made.
    if (px < dc->minTextPixels || px > 10000)
        return;
    // Drawing to pixels as (x - origin) * scale: with origin 10 and scale 4, x = 15 lands on pixel
    // 20.
    const QTransform m(dc->mapping->scaleX, 0, 0, dc->mapping->scaleY,
                       -dc->mapping->originX * dc->mapping->scaleX,
                       -dc->mapping->originY * dc->mapping->scaleY);
    FillTextGlyphs(dc, m.map(BuildTextPath()), px, dc->ResolveColor(this));
    // The curve is an extra mark of the selection on screen and is kept out of prints.
    if (IsSelected() && !dc->IsPrinting())
        DrawCurvePath(dc, curve.get());
}

BOOL CCadObject::DrawPathText(CCadDC* dc)
{
    CCadTextData* d = GetTextData();
    if (!d)
        return FALSE;
    // Without a device context only the layout runs, and the result tells that the object has text
    // data.
    if (!dc)
    {
        (void)LayOutPathText(this);
        return TRUE;
    }
    if (!dc->mapping || !dc->target)
        return FALSE;
    const int px = std::abs(dc->mapping->LengthToPixels(d->style.height));
    // The curve stands in for letters that are too small or switched off, and accompanies selected
    // text. Above 10000 pixels the letters are skipped as well, without the curve taking their
    // place.
    if (px < 8 || !dc->drawTexts || IsSelected())
        DrawCurvePath(dc, curve.get());
    if (px < 8 || !dc->drawTexts || px > 10000)
        return TRUE;
    const QTransform m(dc->mapping->scaleX, 0, 0, dc->mapping->scaleY,
                       -dc->mapping->originX * dc->mapping->scaleX,
                       -dc->mapping->originY * dc->mapping->scaleY);
    if (IsSelected() && !dc->IsPrinting())
    {
        CDrawStateSaver clip(dc, CDrawStateSaver::kClip);
        // ReleaseClip passes the saved state on, so DrawTextSelection restores it and this saver
        // no longer does.
        DrawTextSelection(dc, clip.ReleaseClip(), m.map(BuildPathTextPath()));
        return TRUE;
    }
    FillTextGlyphs(dc, m.map(BuildPathTextPath()), px, dc->ResolveColor(this));
    return TRUE;
}

// Shows selected text as a checkerboard of text and background colours: the glyphs become the
// clip, and a checkered image is painted over their bounds.
void CCadObject::DrawTextSelection(CCadDC* dc, int savedState, const QPainterPath& glyphs)
{
    // The saved state goes back on every way out.
    CDrawStateSaver clip(dc, CDrawStateSaver::AdoptedClip{savedState});
    CTextStyle* style = GetTextStyle();
    if (!dc || !dc->mapping || !dc->target || !style)
        return;
    dc->target->IntersectClipPath(glyphs);
    CRectD e;
    GetExtents(&e);
    const QRectF g = glyphs.boundingRect();
    const double grow = std::fabs(style->height);
    e.InflateRect(grow, grow);
    const CRect pe = dc->mapping->ToPixelRect(e);
    // The glyph bounds get a pixel on each side for rounding, and the overlap with the enlarged
    // extents keeps the image small.
    QRect r = QRect(QPoint(pe.left, pe.top), QPoint(pe.right, pe.bottom)) &
              g.toAlignedRect().adjusted(-1, -1, 1, 1);
    // Only what the device shows, unless a view transform moves the pixels about.
    const int w = dc->target->GetDeviceCaps(HORZRES), h = dc->target->GetDeviceCaps(VERTRES);
    // Under a view transform the rectangle is not in device pixels, so comparing it with the
    // device size would cut off the wrong part.
    if (dc->target->GetWorldTransform().isIdentity() && w > 0 && h > 0)
        r &= QRect(0, 0, w, h);
    // Limits the image to 64 Mi pixels, 256 MiB at four bytes each; the product is formed in 64
    // bits because it can exceed an int. A larger rectangle gets no checkerboard.
    if (!r.isEmpty() && static_cast<long long>(r.width()) * r.height() <= 64LL * 1024 * 1024)
    {
        // Rows 0xAA and 0x55 from the device origin: the set bits in the background colour,
        // the others in the text's colour.
        const QRgb ink = QColorFromRef(dc->ResolveColor(this)).rgb();
        const QRgb paper = QColorFromRef(dc->backgroundColor).rgb();
        COLORREF key = 0x010203;
        // The key must match neither colour of the pattern, or those pixels would count as keyed.
        // With two colours to avoid, at most two steps are needed.
        while (QColorFromRef(key).rgb() == ink || QColorFromRef(key).rgb() == paper)
            ++key;
        QImage checker(r.size(), QImage::Format_RGB32);
        for (int y = 0; y < r.height(); ++y)
        {
            auto* line = reinterpret_cast<QRgb*>(checker.scanLine(y));
            // Parity comes from the absolute position, not the place in the image, so the pattern
            // stays put when the rectangle is clipped differently.
            for (int x = 0; x < r.width(); ++x)
                line[x] = ((r.left() + x + r.top() + y) & 1) == 0 ? paper : ink;
        }
        dc->target->DrawColorKeyed(r.left(), r.top(), checker, key);
    }
}

// Tests for ink by painting the glyphs into a small bitmap and looking for a black pixel in the
// square of the tolerance around the point. The gaps inside and between letters therefore do not
// count, unless ink lies within the tolerance.
BOOL CCadObject::IsTextInkAt(double x, double y, double tolerance)
{
    if ((type != CAD_OBJ_TEXT && type != CAD_OBJ_PATH_TEXT && type != CAD_OBJ_ATTRIBUTE) || !(tolerance > 0))
        return FALSE;
    const QPainterPath glyphs = type == CAD_OBJ_PATH_TEXT ? BuildPathTextPath() : BuildTextPath();
    if (glyphs.isEmpty())
        return FALSE;
    CRectD e;
    GetExtents(&e);
    const QRectF g = glyphs.boundingRect();
    e.UnionRect(e, CRectD().SetRect(g.left(), g.top(), g.right(), g.bottom()));
    const double larger = std::max(e.Width(), e.Height());
    if (!(larger > 0))
        return FALSE;
    // Aims at 10 pixels per tolerance, with the longer side held to 400. A size of 50 with
    // tolerance 2 gives 250 pixels, 5 per unit; a size of 100 with 0.5 would need 2000 and gets
    // 400, leaving 2 pixels per tolerance.
    const double k = std::min(400.0, 10 * larger / tolerance);
    const int w = std::max(1, static_cast<int>(std::lround(e.Width() * k / larger)));
    const int h = std::max(1, static_cast<int>(std::lround(e.Height() * k / larger)));
    const double s = k / larger;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        // Smoothed edges would be grey, and the search below accepts pure black only.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QTransform m(s, 0, 0, -s, -e.left * s, e.top * s);
        painter.fillPath(m.map(glyphs), Qt::black);
    }
    // The window is rounded outwards and cut to the image. A point far outside leaves a first
    // index above the last, so the loops do not run.
    const int x1 = std::max(0, static_cast<int>(std::floor((x - tolerance - e.left) * s)));
    const int x2 = std::min(w - 1, static_cast<int>(std::ceil((x + tolerance - e.left) * s)));
    const int y1 = std::max(0, static_cast<int>(std::floor((e.top - y - tolerance) * s)));
    const int y2 = std::min(h - 1, static_cast<int>(std::ceil((e.top - y + tolerance) * s)));
    for (int py = y1; py <= y2; ++py)
    {
        // The mask used on these pixels drops the unused top byte of the RGB32 format.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(py));
        for (int px = x1; px <= x2; ++px)
            if ((line[px] & 0xFFFFFF) == 0)
                return TRUE;
    }
    return FALSE;
}

void DrawTextKind(CCadObject* o, CCadDC* dc)
{
    o->DrawText(dc);
}

// Gives the member call the same signature as DrawTextKind by dropping its BOOL result.
void DrawPathTextKind(CCadObject* o, CCadDC* dc)
{
    o->DrawPathText(dc);
}

/*
 * Turns one glyph of a font into a byte stream of contours made of lines and quadratic curves. The
 * glyph's path is walked element by element, each point passes through the caller's matrix with y
 * flipped upward, and cubics are split into quadratics on the way to the writer. The writer
 * appends to one byte buffer and patches lengths and counts in place once they are known. A
 * contour must be begun before lines or curves are added to it.
 */
#include "platform/gdi/GlyphOutline.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
struct Pt
{
    double x, y;
};

Pt Lerp(Pt a, Pt b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Quadratics closer than this (pixels) to a cubic of the font count as the same curve.
constexpr double kQuadTolerance = 1.0 / 64.0;

// Rounds to the nearest 1/65536: 1.5 gives 98304. Values must stay within about 32768 either side
// of zero to fit the integer part.
std::int32_t ToFixed(double v)
{
    return static_cast<std::int32_t>(std::lround(v * 65536.0));
}

// Remembers where the current contour header and curve record start as offsets, not pointers,
// because the buffer moves as it grows.
class OutlineWriter
{
public:
    void BeginContour(Pt start)
    {
        // The previous contour needs its length written before m_header moves on to the new one.
        EndContour();
        m_header = m_bytes.size();
        TTPOLYGONHEADER h{};
        h.dwType = TT_POLYGON_TYPE;
        h.pfxStart = Fx(start);
        Put(&h, sizeof h);
        m_start = start;
        m_kind = 0;
        m_open = true;
    }
    void Line(Pt p)
    {
        // Consecutive lines share one record; a change of kind starts another.
        if (m_kind != TT_PRIM_LINE)
            BeginRecord(TT_PRIM_LINE);
        AddPoint(p);
    }
    void Quad(Pt control, Pt end)
    {
        // One record carries a run of quadratics whose joins are the midpoints of their
        // controls, the implied on-curve points of the format.
        bool join = false;
        if (m_kind == TT_PRIM_QSPLINE)
        {
            // With control 1, end 2 and new control 3, 1 + 3 equals 2 * 2, so the end is implied
            // and the new control overwrites it: the record goes from 1, 2 to 1, 3 and the new
            // end. The tolerance of one unit absorbs fixed-point rounding, and the sums are made
            // in double so that they cannot overflow.
            const POINTFX& c = m_lastControl;
            POINTFX e = PointAt(m_points - 1);
            POINTFX cn = Fx(control);
            join = std::abs(static_cast<double>(FixedToLong(c.x)) + FixedToLong(cn.x) -
                            2.0 * FixedToLong(e.x)) <= 1 &&
                   std::abs(static_cast<double>(FixedToLong(c.y)) + FixedToLong(cn.y) -
                            2.0 * FixedToLong(e.y)) <= 1;
        }
        if (join)
            SetPoint(m_points - 1, Fx(control));
        else
        {
            BeginRecord(TT_PRIM_QSPLINE);
            AddPoint(control);
        }
        m_lastControl = Fx(control);
        AddPoint(end);
    }
    void EndContour()
    {
        if (!m_open)
            return;
        // The size covers the header and all its records; cb is the header's first field, so it is
        // written at m_header itself.
        DWORD cb = static_cast<DWORD>(m_bytes.size() - m_header);
        std::memcpy(m_bytes.data() + m_header, &cb, sizeof cb);
        m_open = false;
        m_kind = 0;
    }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    Pt Start() const { return m_start; }

private:
    static POINTFX Fx(Pt p) { return {LongToFixed(ToFixed(p.x)), LongToFixed(ToFixed(p.y))}; }
    void Put(const void* p, size_t n)
    {
        auto* b = static_cast<const unsigned char*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void BeginRecord(WORD type)
    {
        m_record = m_bytes.size();
        WORD head[2] = {type, 0};
        Put(head, sizeof head);
        m_kind = type;
        m_points = 0;
    }
    void AddPoint(Pt p)
    {
        POINTFX f = Fx(p);
        Put(&f, sizeof f);
        ++m_points;
        WORD n = static_cast<WORD>(m_points);
        // The count sits two bytes into the record, after the type, and is rewritten with each
        // point so that the record is complete at any time.
        std::memcpy(m_bytes.data() + m_record + 2, &n, sizeof n);
    }
    POINTFX PointAt(int i) const
    {
        POINTFX f;
        // Four bytes of type and count come before the points, which take 8 bytes each. memcpy is
        // used because a byte buffer gives no promise of alignment.
        std::memcpy(&f, m_bytes.data() + m_record + 4 + 8 * i, sizeof f);
        return f;
    }
    void SetPoint(int i, POINTFX f) { std::memcpy(m_bytes.data() + m_record + 4 + 8 * i, &f, sizeof f); }

    std::vector<unsigned char> m_bytes;
    size_t m_header = 0;
    size_t m_record = 0;
    int m_points = 0;
    WORD m_kind = 0;
    bool m_open = false;
    Pt m_start{};
    POINTFX m_lastControl{};
};

// A cubic as quadratics: a cubic that is an elevated quadratic (the TrueType case) gives
// that quadratic; any other is halved until each half lies within the tolerance of one.
void CubicToQuads(OutlineWriter& out, Pt p0, Pt c1, Pt c2, Pt p3, int depth = 0)
{
    // The third difference is zero exactly when the cubic is a raised quadratic. Points 0, 2, 4, 6
    // on one axis give 6 - 12 + 6 - 0 = 0, and the control comes out as (3 * 6 - 6) / 4 = 3.
    double ex = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
    double ey = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    double error = std::sqrt(3.0) / 36.0 * std::hypot(ex, ey);
    // Each halving divides the error by eight, so the depth limit is only reached by extreme
    // curves; it bounds the recursion all the same.
    if (error <= kQuadTolerance || depth >= 10)
    {
        Pt q{(3 * (c1.x + c2.x) - p0.x - p3.x) / 4, (3 * (c1.y + c2.y) - p0.y - p3.y) / 4};
        out.Quad(q, p3);
        return;
    }
    // Halving at the midpoint: both halves share m, so the pieces join without a gap.
    Pt a = Lerp(p0, c1, 0.5), b = Lerp(c1, c2, 0.5), c = Lerp(c2, p3, 0.5);
    Pt d = Lerp(a, b, 0.5), e = Lerp(b, c, 0.5), m = Lerp(d, e, 0.5);
    CubicToQuads(out, p0, a, d, m, depth + 1);
    CubicToQuads(out, m, e, c, p3, depth + 1);
}

double FixedToDouble(FIXED f)
{
    return FixedToLong(f) / 65536.0;
}

bool SamePoint(Pt a, Pt b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}
} // namespace

DWORD GetFontGlyphOutline(const CFont& font, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size,
                          void* buffer, const MAT2* matrix)
{
    if (!font.IsValid() || (format != GGO_NATIVE && format != GGO_METRICS))
        return GDI_ERROR;
    QRawFont raw = font.ToRawFont();
    if (!raw.isValid())
        return GDI_ERROR;
    char32_t code = ch;
    QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
    // Glyph 0 stands for a missing character; the space is let through because it has no outline
    // to get wrong.
    if (glyphs.size() != 1 || (glyphs[0] == 0 && ch != ' '))
        return GDI_ERROR;

    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
    if (matrix)
    {
        m11 = FixedToDouble(matrix->eM11);
        m12 = FixedToDouble(matrix->eM12);
        m21 = FixedToDouble(matrix->eM21);
        m22 = FixedToDouble(matrix->eM22);
    }
    // Qt's y axis points down; the outline's points up.
    auto map = [&](QPointF p) { return Pt{m11 * p.x() - m21 * p.y(), m12 * p.x() - m22 * p.y()}; };

    QPainterPath path = raw.pathForGlyph(glyphs[0]);
    if (metrics)
    {
        // The black box of the turned outline, y up.
        QTransform turn(m11, m12, -m21, -m22, 0, 0);
        // With y up, the rectangle's bottom() is its largest y, that is, the top edge of the
        // glyph: 7.4 gives an origin of 8.
        QRectF box = turn.map(path).boundingRect();
        QPointF advance = raw.advancesForGlyphIndexes(QList<quint32>{glyphs[0]}).value(0);
        // The advance is negated first because map flips y, so both axes are turned by the
        // caller's matrix alone.
        Pt inc = map(QPointF(advance.x(), -advance.y()));
        *metrics = {};
        if (!path.isEmpty())
        {
            metrics->gmBlackBoxX = static_cast<UINT>(std::ceil(box.width()));
            metrics->gmBlackBoxY = static_cast<UINT>(std::ceil(box.height()));
            metrics->gmptGlyphOrigin = {static_cast<LONG>(std::floor(box.left())),
                                        static_cast<LONG>(std::ceil(box.bottom()))};
        }
        // Cell increments in device units, y down.
        metrics->gmCellIncX = static_cast<std::int16_t>(std::lround(inc.x));
        metrics->gmCellIncY = static_cast<std::int16_t>(std::lround(-inc.y));
    }
    if (format == GGO_METRICS)
        return 0;

    OutlineWriter out;
    Pt current{};
    bool open = false;
    auto closeContour = [&]()
    {
        out.EndContour();
        open = false;
    };
    for (int i = 0; i < path.elementCount(); ++i)
    {
        QPainterPath::Element e = path.elementAt(i);
        switch (e.type)
        {
        case QPainterPath::MoveToElement:
            // Before the first contour nothing is open and this does nothing.
            closeContour();
            current = map(e);
            out.BeginContour(current);
            open = true;
            break;
        case QPainterPath::LineToElement:
        {
            Pt p = map(e);
            // Contours close by themselves: the line back to the start is left out.
            bool last =
                i + 1 == path.elementCount() || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
            if (open && !SamePoint(p, current) && !(last && SamePoint(p, out.Start())))
                out.Line(p);
            current = p;
            break;
        }
        case QPainterPath::CurveToElement:
        {
            if (i + 2 >= path.elementCount())
                return GDI_ERROR;
            // Qt stores a cubic as three elements, the second control and the end following the
            // first, hence the skip by two below.
            Pt c1 = map(e), c2 = map(path.elementAt(i + 1)), p3 = map(path.elementAt(i + 2));
            if (open)
                CubicToQuads(out, current, c1, c2, p3);
            current = p3;
            i += 2;
            break;
        }
        default:
            break;
        }
    }
    closeContour();

    const std::vector<unsigned char>& bytes = out.Bytes();
    DWORD needed = static_cast<DWORD>(bytes.size());
    // Lets the caller ask for the size first, then call again with a buffer. A glyph without
    // contours, such as a space, needs 0 bytes.
    if (!buffer || size == 0)
        return needed;
    if (size < needed)
        return GDI_ERROR;
    std::memcpy(buffer, bytes.data(), needed);
    return needed;
}

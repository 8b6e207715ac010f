/*
 * Turns stored DXF curve, polyline, leader and MTEXT data into plain points, arcs and lines of
 * text. The functions keep no state and mostly stand alone; the text wrapping builds on the word
 * splitter. Vertex and spline point lists are stored last point first, so the functions that walk
 * them reverse the order or count from the end. Degenerate input gives an empty result, false or a
 * default value.
 */
#include "dxf/DxfCurves.h"

#include "dxf/DxfImport.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
}

// One chord per 5 pixels of length, held between 8 and 100: 10 units at 20 pixels per unit are 200
// pixels and give 40 chords. The negated test also sends NaN to 8.
int DxfChordCount(double turnLength, double pixelsPerUnit)
{
    const double n = std::ceil(std::fabs(turnLength * pixelsPerUnit) * 0.2);
    if (!(n >= 8))
        return 8;
    return n > 100 ? 100 : int(n);
}

// Points along an elliptical arc from the start to the end parameter. n is the number of steps in
// a full turn, not in the arc: from 0 to pi with n = 8 the step is pi / 4, giving four points and
// then the end. Values that are not finite leave out empty.
void DxfEllipsePoints(const DXF_ELLIPSE_DATA& d, int n, std::vector<DxfPoint2>* out)
{
    out->clear();
    const double a = std::hypot(d.major.x, d.major.y);
    const double b = a * d.ratio;
    const double phi = std::atan2(d.major.y, d.major.x);
    double t0 = d.start, t1 = d.end;
    if (!std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(a) || !std::isfinite(b))
        return;
    // A huge range becomes one full turn, which also bounds the two loops below.
    if (std::fabs(t1 - t0) > 1e6)
        t1 = t0 + 2 * kPi;
    // The arc runs counter-clockwise, so an end before the start moves on by whole turns: 270 to
    // 90 degrees becomes 270 to 450.
    while (t1 < t0)
        t1 += 2 * kPi;
    const double step = 2 * kPi / std::max(n, 1);
    const double c = std::cos(phi), s = std::sin(phi);
    auto at = [&](double t)
    {
        const double x = a * std::cos(t), y = b * std::sin(t);
        out->push_back({d.centre.x + x * c - y * s, d.centre.y + x * s + y * c});
    };
    // The small margin stops a step that lands on t1 through rounding from repeating the end
    // point, which is added on its own to be exact.
    for (int k = 0; k * step < (t1 - t0) - 1e-9 * step; ++k)
        at(t0 + k * step);
    at(t1);
}

// Draws a smooth curve through the fit points, or through the control points when there are none,
// and hands each point to the callback. Fewer than two points draw nothing.
void DxfSplinePoints(const DXF_SPLINE_DATA& d, const std::function<void(double, double)>& point)
{
    const bool fit = d.fit && d.fitCount > 0;
    const DXF_POINT3* src = fit ? d.fit : d.ctrl;
    const int count = fit ? d.fitCount : (d.ctrl ? d.ctrlCount : 0);
    if (!src || count < 2)
        return;
    std::vector<DxfPoint2> p;
    p.reserve(size_t(count) + 2);
    const bool closed = d.flags & 1;
    const bool before = closed || std::fabs(d.startTangent.x) > 1e-6;
    const bool after = closed || std::fabs(d.endTangent.x) > 1e-6;
    // The store holds the last point first.
    std::vector<DxfPoint2> q(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        q[size_t(i)] = {src[count - 1 - i].x, src[count - 1 - i].y};
    const size_t n = q.size();
    if (before)
    {
        // A closed curve takes its neighbours from the other end, q[n - 2] before the first point
        // and q[1] after the last, which makes the curve run on smoothly where the last point
        // repeats the first.
        if (closed)
            p.push_back(q[n - 2]);
        else
        {
            // The added point lies back along the start tangent, as far away as the next point
            // when the tangent has unit length.
            const double len = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y);
            p.push_back({q[0].x - len * d.startTangent.x, q[0].y - len * d.startTangent.y});
        }
    }
    p.insert(p.end(), q.begin(), q.end());
    if (after)
    {
        if (closed)
            p.push_back(q[1]);
        else
        {
            const double len = std::hypot(q[n - 1].x - q[n - 2].x, q[n - 1].y - q[n - 2].y);
            p.push_back({q[n - 1].x + len * d.endTangent.x, q[n - 1].y + len * d.endTangent.y});
        }
    }
    const size_t m = p.size();
    std::vector<DxfPoint2> D(m - 1);
    // r[i] is the length of chord i over that of chord i + 1. The last entry has no following
    // chord and stays 1, which the last span relies on.
    std::vector<double> r(m - 1, 1.0);
    for (size_t i = 0; i + 1 < m; ++i)
        D[i] = {p[i + 1].x - p[i].x, p[i + 1].y - p[i].y};
    for (size_t i = 0; i + 2 < m; ++i)
    {
        const double next = std::hypot(D[i + 1].x, D[i + 1].y);
        const double v = std::hypot(D[i].x, D[i].y) / next;
        // A zero chord after this one gives infinity or NaN; 1 treats the two as equally long.
        r[i] = std::isfinite(v) ? v : 1.0;
    }
    // Tangents from the tridiagonal system of second-derivative continuity, solved exactly
    // (ten Jacobi sweeps diverge on unevenly spaced points), x and y alike:
    //   2 T0 + r0 T1 = 3 D0
    //   T(i) + 2 r(i) (r(i) + 1) T(i+1) + r(i)^2 r(i+1) T(i+2) = 3 (D(i) + r(i)^2 D(i+1))
    //   T(m-2) + 2 T(m-1) = 3 D(m-2)
    std::vector<double> lower(m, 0), diag(m), upper(m, 0);
    std::vector<DxfPoint2> rhs(m), T(m);
    diag[0] = 2;
    upper[0] = r[0];
    rhs[0] = {3 * D[0].x, 3 * D[0].y};
    for (size_t i = 0; i + 2 < m; ++i)
    {
        lower[i + 1] = 1;
        diag[i + 1] = 2 * r[i] * (r[i] + 1);
        upper[i + 1] = r[i] * r[i] * r[i + 1];
        rhs[i + 1] = {3 * (D[i].x + r[i] * r[i] * D[i + 1].x), 3 * (D[i].y + r[i] * r[i] * D[i + 1].y)};
    }
    lower[m - 1] = 1;
    diag[m - 1] = 2;
    rhs[m - 1] = {3 * D[m - 2].x, 3 * D[m - 2].y};
    for (size_t i = 1; i < m; ++i)
    {
        // A repeated point makes r zero and with it a diagonal entry; the test here and the one in
        // the back substitution avoid dividing by it.
        const double w = diag[i - 1] != 0 ? lower[i] / diag[i - 1] : 0;
        diag[i] -= w * upper[i - 1];
        rhs[i] = {rhs[i].x - w * rhs[i - 1].x, rhs[i].y - w * rhs[i - 1].y};
    }
    for (size_t k = m; k-- > 0;)
    {
        const DxfPoint2 next = k + 1 < m ? T[k + 1] : DxfPoint2{0, 0};
        const double dd = diag[k] != 0 ? diag[k] : 1;
        T[k] = {(rhs[k].x - upper[k] * next.x) / dd, (rhs[k].y - upper[k] * next.y) / dd};
    }
    // Hermite spans, those of the added points left out.
    const size_t first = before ? 1 : 0;
    // Four points with both neighbours added make m = 6, so the spans are 1, 2 and 3.
    const size_t last = m - 1 - (after ? 1 : 0); // spans first .. last-1
    bool any = false;
    DxfPoint2 prev{0, 0};
    // A span starts where the last one ended, so its start is sent only when it differs. Three
    // joined spans give 31 points, not 33.
    auto addStart = [&](double x, double y)
    {
        if (any && std::fabs(x - prev.x) <= 1e-8 && std::fabs(y - prev.y) <= 1e-8)
            return;
        prev = {x, y};
        any = true;
        point(x, y);
    };
    for (size_t i = first; i < last; ++i)
    {
        // T[i + 1] is scaled to the length of the span that starts there; r[i] rescales it to this
        // span, so the direction carries on across the joint.
        const DxfPoint2 a = p[i], b = p[i + 1], ta = T[i], tb = {r[i] * T[i + 1].x, r[i] * T[i + 1].y};
        addStart(a.x, a.y);
        for (int k = 1; k <= 10; ++k)
        {
            const double t = k * 0.1, t2 = t * t, t3 = t2 * t;
            const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2,
                         h11 = t3 - t2;
            const double x = h00 * a.x + h10 * ta.x + h01 * b.x + h11 * tb.x;
            const double y = h00 * a.y + h10 * ta.y + h01 * b.y + h11 * tb.y;
            prev = {x, y};
            any = true;
            point(x, y);
        }
    }
}

// The vertices from first to last, as pointers into d.vertices that hold only as long as that
// array does.
std::vector<const DXF_VERTEX*> DxfPolylineFileOrder(const DXF_POLYLINE_DATA& d)
{
    std::vector<const DXF_VERTEX*> v;
    if (!d.vertices || d.count < 1)
        return v;
    v.reserve(size_t(d.count));
    for (int32_t i = d.count - 1; i >= 0; --i)
        v.push_back(&d.vertices[i]);
    // Applies only when flags is exactly 64: of six vertices in file order, 0, 4 and 5 remain.
    if (d.flags == 64 && v.size() >= 4)
        v.erase(v.begin() + 1, v.begin() + 4);
    return v;
}

// Centre and radius of the arc from a to b with bulge q, the tangent of a quarter of its angle.
// Returns false for a straight segment (a bulge below 0.0001 either way) or coinciding ends, and
// then leaves the outputs alone.
bool DxfBulgeArc(const DXF_VERTEX& a, const DXF_VERTEX& b, double q, DxfPoint2* centre, double* radius)
{
    if (!std::isfinite(q) || std::trunc(q * 10000.0) == 0)
        return false;
    const double t = 4 * std::atan(q);
    const double half = std::hypot(b.x - a.x, b.y - a.y) / 2;
    // r takes the sign of q, which puts the centre on the other side of the chord for a clockwise
    // arc. From (0, 0) to (2, 0), q = 1 gives centre (1, 0) and radius 1.
    const double r = half / std::sin(t / 2);
    if (!std::isfinite(r) || half == 0)
        return false;
    const double g = std::atan2(b.y - a.y, b.x - a.x) + (kPi - t) / 2;
    *centre = {a.x + r * std::cos(g), a.y + r * std::sin(g)};
    *radius = std::fabs(r);
    return true;
}

// The corners of the leader's arrowhead, tip first. The sides have length size and open 10 degrees
// each way: a leader from (0, 0) along +x with size 1 gives (0.985, -0.174) and (0.985, 0.174).
bool DxfLeaderArrow(const DXF_LEADER_DATA& d, double headerArrowSize, DxfPoint2 c[3])
{
    if (!d.vertices || d.count < 2)
        return false;
    const double size = d.arrowSize > 1e-6 ? d.arrowSize : headerArrowSize;
    if (!(size >= 1e-6) || !std::isfinite(size))
        return false;
    const DXF_VERTEX& first = d.vertices[d.count - 1];
    const DXF_VERTEX& second = d.vertices[d.count - 2];
    const double dir = std::atan2(second.y - first.y, second.x - first.x);
    const double ten = 10 * kPi / 180;
    c[0] = {first.x, first.y};
    c[1] = {first.x + size * std::cos(dir - ten), first.y + size * std::sin(dir - ten)};
    c[2] = {first.x + size * std::cos(dir + ten), first.y + size * std::sin(dir + ten)};
    return true;
}

// Repeated spaces give empty words, so joining with single spaces restores the text: "a  b" gives
// "a", "" and "b". An empty text gives one empty word, which keeps blank paragraphs as lines.
std::vector<std::string> DxfSplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t from = 0;
    for (;;)
    {
        const size_t at = text.find(' ', from);
        if (at == std::string::npos)
        {
            words.push_back(text.substr(from));
            return words;
        }
        words.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

std::vector<DxfMTextLine> DxfMTextLines(const std::string& decoded, double wrapWidth,
                                        const std::function<double(const std::string&)>& measure)
{
    std::vector<DxfMTextLine> lines;
    int number = 0;
    for (const std::string& paragraph : DxfSplitMTextLines(decoded))
    {
        std::vector<std::string> words =
            wrapWidth > 0 ? DxfSplitWords(paragraph) : std::vector<std::string>{paragraph};
        size_t at = 0;
        bool firstOfParagraph = true;
        while (at < words.size())
        {
            // The first word is taken unmeasured against the limit, so a word wider than wrapWidth
            // gets a line of its own and the loop always advances.
            std::string line = words[at];
            double width = measure(line);
            size_t next = at + 1;
            while (next < words.size())
            {
                const std::string longer = line + " " + words[next];
                const double w = measure(longer);
                if (w > wrapWidth)
                    break;
                line = longer;
                width = w;
                ++next;
            }
            if (!firstOfParagraph)
                ++number;
            firstOfParagraph = false;
            lines.push_back({line, number, width});
            at = next;
        }
        ++number;
    }
    return lines;
}

// The angle in radians. A rotation that is not zero wins; otherwise alignPt is read as a
// direction, so (0, 1) gives pi / 2.
double DxfMTextAngle(const DXF_TEXT_DATA& d)
{
    // Group 50 of an MTEXT is in degrees, like every DXF angle.
    if (std::fabs(d.rotation) > 1e-6)
        return d.rotation * kPi / 180.0;
    if (std::fabs(d.alignPt.x) > 1e-6)
        return std::atan2(d.alignPt.y, d.alignPt.x);
    if (std::fabs(d.alignPt.y) > 1e-6)
        return std::atan2(d.alignPt.y, d.alignPt.x);
    return 0;
}

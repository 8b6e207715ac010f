// Our own strokes for the symbol characters of tolerance frames: characteristics, the
// diameter sign, material conditions and the projected zone, drawn one em high about the
// middle line.
#include "dimensions/DimTolerance.h"

#include <cmath>
#include <map>
#include <numbers>

namespace
{
using Stroke = std::vector<CToleranceGlyph::Point>;

Stroke Circle(double cx, double cy, double r, double from = 0.0, double sweep = 2 * std::numbers::pi)
{
    Stroke s;
    const int n = std::max(4, static_cast<int>(std::ceil(24 * std::fabs(sweep) / (2 * std::numbers::pi))));
    for (int i = 0; i <= n; ++i)
    {
        const double a = from + sweep * i / n;
        s.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return s;
}

// A letter inside a circle (material conditions and the projected zone), with room on both
// sides so that it keeps clear of the value before it.
CToleranceGlyph Circled(std::vector<Stroke> letter)
{
    constexpr double kBearing = 0.1;
    CToleranceGlyph g;
    g.advance = 1.0 + 2 * kBearing;
    g.strokes.push_back(Circle(0.5 + kBearing, 0.0, 0.42));
    for (Stroke& s : letter)
    {
        for (CToleranceGlyph::Point& p : s)
            p.x += kBearing;
        g.strokes.push_back(std::move(s));
    }
    return g;
}

std::map<BYTE, CToleranceGlyph> MakeGlyphs()
{
    constexpr double pi = std::numbers::pi;
    std::map<BYTE, CToleranceGlyph> m;
    auto add = [&](char code, double advance, std::vector<Stroke> strokes) {
        m[static_cast<BYTE>(code)] = CToleranceGlyph{advance, std::move(strokes)};
    };
    add('a', 1.0, {{{0.1, 0.0}, {0.9, 0.0}}});                                             // straightness
    add('b', 1.0, {{{0.1, -0.25}, {0.7, -0.25}, {0.9, 0.25}, {0.3, 0.25}, {0.1, -0.25}}}); // flatness
    add('c', 1.0, {Circle(0.5, 0.0, 0.4)});                                                // circularity
    add('d', 1.0, {Circle(0.5, 0.0, 0.28), {{0.15, -0.4}, {0.45, 0.4}}, {{0.55, -0.4}, {0.85, 0.4}}});
    add('e', 1.0, {Circle(0.5, -0.25, 0.4, 0.0, pi)}); // profile of a line
    {
        Stroke s = Circle(0.5, -0.25, 0.4, 0.0, pi);
        s.push_back(s.front());
        add('f', 1.0, {s}); // profile of a surface
    }
    add('g', 1.0, {{{0.9, -0.4}, {0.1, -0.4}, {0.8, 0.3}}});                // angularity
    add('h', 1.0, {{{0.1, -0.4}, {0.9, -0.4}}, {{0.5, -0.4}, {0.5, 0.4}}}); // perpendicularity
    add('i', 1.0, {{{0.1, -0.4}, {0.5, 0.4}}, {{0.5, -0.4}, {0.9, 0.4}}});  // parallelism
    add('j', 1.0, {Circle(0.5, 0.0, 0.28), {{0.1, 0.0}, {0.9, 0.0}}, {{0.5, -0.4}, {0.5, 0.4}}}); // position
    add('k', 1.0, {Circle(0.5, 0.0, 0.4), Circle(0.5, 0.0, 0.2)}); // concentricity
    add('l', 1.0, {{{0.1, 0.0}, {0.9, 0.0}}, {{0.25, 0.25}, {0.75, 0.25}}, {{0.25, -0.25}, {0.75, -0.25}}});
    add('m', 1.0, {{{0.25, -0.4}, {0.7, 0.35}}, {{0.5, 0.3}, {0.7, 0.35}, {0.68, 0.14}}}); // circular runout
    add('n', 1.2,
        {{{0.1, -0.4}, {1.1, -0.4}},
         {{0.25, -0.4}, {0.6, 0.35}},
         {{0.42, 0.28}, {0.6, 0.35}, {0.6, 0.15}},
         {{0.65, -0.4}, {1.0, 0.35}},
         {{0.82, 0.28}, {1.0, 0.35}, {1.0, 0.15}}});                                    // total runout
    add('o', 1.0, {Circle(0.5, 0.0, 0.3), {{0.15, -0.4}, {0.85, 0.4}}});                // diameter
    m['p'] = Circled({{{0.3, -0.2}, {0.3, 0.2}, {0.5, 0.0}, {0.7, 0.2}, {0.7, -0.2}}}); // maximum material
    m['q'] = Circled({{{0.38, 0.22}, {0.38, -0.2}, {0.66, -0.2}}});                     // least material
    m['r'] = Circled({{{0.66, 0.16},
                       {0.6, 0.22},
                       {0.4, 0.22},
                       {0.34, 0.14},
                       {0.36, 0.04},
                       {0.64, -0.04},
                       {0.66, -0.14},
                       {0.6, -0.22},
                       {0.4, -0.22},
                       {0.34, -0.16}}}); // regardless of size
    m['s'] = Circled({{{0.38, -0.22},
                       {0.38, 0.22},
                       {0.58, 0.22},
                       {0.66, 0.14},
                       {0.66, 0.06},
                       {0.58, 0.0},
                       {0.38, 0.0}}}); // projected zone
    return m;
}

// A code without a symbol of its own shows as an empty box.
const CToleranceGlyph& UnknownGlyph()
{
    static const CToleranceGlyph box{0.8, {{{0.1, -0.4}, {0.7, -0.4}, {0.7, 0.4}, {0.1, 0.4}, {0.1, -0.4}}}};
    return box;
}
} // namespace

const CToleranceGlyph& GetToleranceGlyph(BYTE code)
{
    static const std::map<BYTE, CToleranceGlyph> glyphs = MakeGlyphs();
    const auto it = glyphs.find(code);
    return it != glyphs.end() ? it->second : UnknownGlyph();
}

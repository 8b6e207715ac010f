#include "core/Glyph.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
POINTFX Midpoint(const POINTFX& a, const POINTFX& b)
{
    return {LongToFixed((FixedToLong(a.x) + FixedToLong(b.x)) / 2),
            LongToFixed((FixedToLong(a.y) + FixedToLong(b.y)) / 2)};
}

double FixedToUnits(FIXED f)
{
    return FixedToLong(f) / 65536.0;
}

FIXED DoubleToFixed(double v)
{
    return LongToFixed(static_cast<std::int32_t>(v * 65536.0));
}
} // namespace

CGlyph::CGlyph()
    : m_dScale(0.75), m_bValid(0), m_nOutlineSize(0), m_dAngle(0.0), m_Metrics{}, m_Matrix{}, m_nChar(0)
{
}

CGlyph::~CGlyph()
{
    Free();
}

void CGlyph::Free()
{
    m_Metrics = {};
    m_Outline.clear();
    m_Outline.shrink_to_fit();
    m_nOutlineSize = 0;
    m_bValid = 0;
}

BOOL CGlyph::Create(int ch, CDC* dc, const LOGFONT* font)
{
    m_nChar = ch;
    return GetOutline(dc, font);
}

BOOL CGlyph::GetOutline(CDC* dc, const LOGFONT* font)
{
    if (m_bValid)
        Free();
    double a = m_dAngle * std::numbers::pi / 180.0;
    m_Matrix.eM11 = DoubleToFixed(std::cos(a));
    m_Matrix.eM12 = DoubleToFixed(std::sin(a));
    m_Matrix.eM21 = DoubleToFixed(-std::sin(a));
    m_Matrix.eM22 = DoubleToFixed(std::cos(a));
    if (!font || !dc)
        return FALSE;

    CFont created;
    if (!created.CreateFontIndirect(font))
        return FALSE;
    CFont* old = dc->SelectObject(&created);
    UINT ch = static_cast<UINT>(m_nChar);
    DWORD size = dc->GetGlyphOutline(ch, GGO_NATIVE, &m_Metrics, 0, nullptr, &m_Matrix);
    if (size == GDI_ERROR)
    {
        dc->SelectObject(old);
        Free();
        return FALSE;
    }
    m_Outline.assign(size, 0);
    DWORD got = size ? dc->GetGlyphOutline(ch, GGO_NATIVE, &m_Metrics, size, m_Outline.data(), &m_Matrix) : 0;
    dc->SelectObject(old);
    if (got != size)
    {
        Free();
        return FALSE;
    }
    m_nOutlineSize = static_cast<int>(size);
    m_bValid = 1;
    return TRUE;
}

POINTFX CGlyph::MapPoint(const POINTFX& p, double x, double y) const
{
    // Only the whole font units count; the result is truncated to whole drawing units.
    double mx = std::trunc(p.x.value * m_dScale + x);
    double my = std::trunc(p.y.value * m_dScale + y);
    return {DoubleToFixed(mx), DoubleToFixed(my)};
}

void SubdivideQuadratic(CGlyphPolylineTarget& target, const POINTFX& p0, const POINTFX& p1, const POINTFX& p2,
                        int depth)
{
    if (depth == 3)
    {
        target.AppendPoint(FixedToUnits(p0.x), FixedToUnits(p0.y));
        target.AppendPoint(FixedToUnits(p2.x), FixedToUnits(p2.y));
        return;
    }
    POINTFX m01 = Midpoint(p0, p1);
    POINTFX m12 = Midpoint(p1, p2);
    POINTFX m = Midpoint(m01, m12);
    SubdivideQuadratic(target, p0, m01, m, depth + 1);
    SubdivideQuadratic(target, m, m12, p2, depth + 1);
}

void CGlyph::ToPolylines(CGlyphPolylineTarget& target, double x, double y)
{
    if (!m_bValid || m_nOutlineSize < static_cast<int>(sizeof(TTPOLYGONHEADER)))
        return;
    const BYTE* base = m_Outline.data();
    size_t total = static_cast<size_t>(m_nOutlineSize);
    size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= total)
    {
        TTPOLYGONHEADER header;
        std::memcpy(&header, base + at, sizeof header);
        // A header that does not fit the buffer ends the outline.
        if (header.dwType != TT_POLYGON_TYPE || header.cb < sizeof header || header.cb > total - at)
            return;
        size_t end = at + header.cb;
        POINTFX start = MapPoint(header.pfxStart, x, y);
        target.BeginPolyline(FixedToUnits(start.x), FixedToUnits(start.y));
        POINTFX current = start;
        size_t rec = at + sizeof header;
        while (rec + 4 <= end)
        {
            WORD type, count;
            std::memcpy(&type, base + rec, 2);
            std::memcpy(&count, base + rec + 2, 2);
            size_t pointsAt = rec + 4;
            if (pointsAt + 8 * static_cast<size_t>(count) > end)
                return;
            auto point = [&](int i)
            {
                POINTFX p;
                std::memcpy(&p, base + pointsAt + 8 * static_cast<size_t>(i), sizeof p);
                return p;
            };
            if (type == TT_PRIM_LINE)
            {
                for (int i = 0; i < count; ++i)
                {
                    current = MapPoint(point(i), x, y);
                    target.AppendPoint(FixedToUnits(current.x), FixedToUnits(current.y));
                }
            }
            else if (type == TT_PRIM_QSPLINE)
            {
                for (int i = 0; i + 1 < count; ++i)
                {
                    POINTFX control = point(i);
                    // The implied on-curve point between two controls, in font units.
                    POINTFX endPoint = i + 2 == count ? point(i + 1) : Midpoint(point(i), point(i + 1));
                    POINTFX c = MapPoint(control, x, y);
                    POINTFX e = MapPoint(endPoint, x, y);
                    SubdivideQuadratic(target, current, c, e);
                    current = e;
                }
            }
            else
                return;
            rec = pointsAt + 8 * static_cast<size_t>(count);
        }
        target.AppendPoint(FixedToUnits(start.x), FixedToUnits(start.y));
        at = end;
    }
}

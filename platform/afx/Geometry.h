/*
 * Provides value types for pixel arithmetic, most of it usable in constant expressions. Points and
 * sizes combine as positions and distances: the difference of two points is a size, and a point
 * plus a size is a point. A rectangle stores its four edges as given, with no check that they are
 * in order, so code that builds one from two arbitrary corners calls NormalizeRect before testing
 * or combining it.
 */
#pragma once
// Integer point, size and rectangle of the window system (y grows downwards).
#include <algorithm>

struct CSize
{
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : cx(x), cy(y) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CPoint
{
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    CPoint& operator+=(const CSize& s)
    {
        x += s.cx;
        y += s.cy;
        return *this;
    }
    CPoint& operator-=(const CSize& s)
    {
        x -= s.cx;
        y -= s.cy;
        return *this;
    }
    friend constexpr CPoint operator+(CPoint p, CSize s) { return CPoint(p.x + s.cx, p.y + s.cy); }
    // Components may be negative: (2,3) - (5,1) is (-3,2).
    friend constexpr CSize operator-(CPoint a, CPoint b) { return CSize(a.x - b.x, a.y - b.y); }
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy)
    {
    }

    // Negative while the edges are reversed: left 10 and right 4 give -6.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // Halves round towards zero: edges 1 and 4 give 2, edges -3 and 0 give -1.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Reversed edges count as empty too. Null is narrower: (5,5,5,5) is empty but not null.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom edges are outside, as in the window system.
    constexpr bool PtInRect(CPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Each side moves, so the width grows by twice dx.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Deflating by more than half the width reverses the edges: 10 wide deflated by 6 has width -2
    // and counts as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    bool IntersectRect(const CRect& a, const CRect& b)
    {
        // Built apart from this object, so a or b may be the rectangle being assigned. Ranges 0 to
        // 10 and 10 to 20 only touch, which leaves width 0 and returns false.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty())
        {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    bool UnionRect(const CRect& a, const CRect& b)
    {
        // An empty rectangle is left out, as its coordinates would stretch the result: (0,0,0,0)
        // with (50,50,60,60) gives the latter, not (0,0,60,60). If both are empty, b is copied and
        // the result is false.
        if (a.IsRectEmpty())
        {
            *this = b;
            return !IsRectEmpty();
        }
        if (b.IsRectEmpty())
        {
            *this = a;
            return !IsRectEmpty();
        }
        // The result is the bounding box, so it also covers any gap between the two.
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
        return true;
    }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

#pragma once
// CRectD: an axis-aligned rectangle of doubles in world units, y pointing up. The setters
// normalise, plain member writes do not. In files it is four little-endian doubles in
// the order left, right, bottom, top (32 bytes), not the member order.
#include "core/VertexList.h"

#include <algorithm>
#include <cmath>

class CFile;

class CRectD
{
public:
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    CRectD() = default;
    CRectD(VERTEX a, VERTEX b) { SetRect(a.x, a.y, b.x, b.y); }

    CRectD& SetRect(double x1, double y1, double x2, double y2)
    {
        left = std::min(x1, x2);
        right = std::max(x1, x2);
        top = std::max(y1, y2);
        bottom = std::min(y1, y2);
        return *this;
    }
    void SetRectEmpty() { left = top = right = bottom = 0.0; }

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    bool IsRectNull() const { return std::fabs(Width()) < 0.00001 && std::fabs(Height()) < 0.00001; }
    bool IsAllZero() const
    {
        return std::fabs(left) < 0.00001 && std::fabs(top) < 0.00001 && std::fabs(right) < 0.00001 &&
               std::fabs(bottom) < 0.00001;
    }
    VERTEX CenterPoint() const
    {
        VERTEX v;
        v.x = (left + right) / 2;
        v.y = (top + bottom) / 2;
        v.flag = 1;
        return v;
    }

    void OffsetRect(double dx, double dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void InflateRect(double dx, double dy)
    {
        left -= dx;
        right += dx;
        top += dy;
        bottom -= dy;
    }
    // Each side moves out by percent of the width or height: 5 makes it 10% larger.
    void InflatePercent(double percent)
    {
        double dx = Width() * percent * 0.01;
        double dy = Height() * percent * 0.01;
        InflateRect(dx, dy);
    }
    // An all-zero rectangle takes part as the point (0, 0).
    void UnionRect(CRectD a, CRectD b)
    {
        left = std::min(a.left, b.left);
        right = std::max(a.right, b.right);
        top = std::max(a.top, b.top);
        bottom = std::min(a.bottom, b.bottom);
    }
    // Rectangles that share only an edge intersect; otherwise this becomes all zero.
    bool IntersectRect(CRectD a, CRectD b)
    {
        left = std::max(a.left, b.left);
        right = std::min(a.right, b.right);
        top = std::min(a.top, b.top);
        bottom = std::max(a.bottom, b.bottom);
        if (right - left > -0.0001 && top - bottom > -0.0001)
            return true;
        SetRectEmpty();
        return false;
    }
    bool Intersects(CRectD other) const
    {
        return std::min(right, other.right) - std::max(left, other.left) > -0.0001 &&
               std::min(top, other.top) - std::max(bottom, other.bottom) > -0.0001;
    }
    // Strictly inside the rectangle grown by 0.001 on every side.
    bool PtInRect(double x, double y) const
    {
        return left - 0.001 < x && x < right + 0.001 && bottom - 0.001 < y && y < top + 0.001;
    }
    bool ContainsRect(CRectD r) const { return PtInRect(r.left, r.bottom) && PtInRect(r.right, r.top); }

    int Read(CFile* f);
    int Write(CFile* f) const;
};

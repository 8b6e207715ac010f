/*
 * Moves the anchors of a bridge array along with their region. Each operation hands its formula to
 * one shared loop, which applies it to the anchor in place and clears Placed, because the stored
 * pass point does not move with the anchor. SnapAll has to run again before the bridges count as
 * placed.
 */
#include "core/Transform2D.h"
#include "toolpaths/BridgeArray.h"

#include <cmath>

namespace
{
template <class Fn> void EachAnchor(const CBridgeArray& bridges, Fn fn)
{
    for (const auto& b : bridges)
    {
        fn(b->Anchor);
        b->Placed = 0;
    }
}
} // namespace

void CBridgeArray::MoveBy(double dx, double dy)
{
    EachAnchor(*this,
               [&](VERTEX& p)
               {
                   p.x += dx;
                   p.y += dy;
               });
}

void CBridgeArray::RotateAbout(const VERTEX& centre, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    EachAnchor(*this,
               [&](VERTEX& p)
               {
                   // Both offsets are taken before p.x is overwritten. A quarter turn about (1, 1)
                   // takes (3, 1) to (1, 3).
                   const double x = p.x - centre.x, y = p.y - centre.y;
                   p.x = centre.x + x * c - y * s;
                   p.y = centre.y + x * s + y * c;
               });
}

void CBridgeArray::ScaleAbout(const VERTEX& base, double factor)
{
    ScaleXYAbout(base, factor, factor);
}

void CBridgeArray::MirrorAbout(const VERTEX& p1, const VERTEX& p2)
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double len2 = dx * dx + dy * dy;
    // Returning here keeps the placements and avoids dividing by zero below; the negated test also
    // stops a NaN length.
    if (!(std::sqrt(len2) >= 1e-7))
        return;
    EachAnchor(*this,
               [&](VERTEX& p)
               {
                   // The foot on the line is the midpoint between point and image: for the line
                   // (0, 0)-(2, 0) and the point (1, 3), t = 0.5, the foot is (1, 0) and the image
                   // (1, -3).
                   const double t = ((p.x - p1.x) * dx + (p.y - p1.y) * dy) / len2;
                   const double fx = p1.x + t * dx, fy = p1.y + t * dy;
                   p.x = 2 * fx - p.x;
                   p.y = 2 * fy - p.y;
               });
}

void CBridgeArray::ScaleXYAbout(const VERTEX& base, double sx, double sy)
{
    EachAnchor(*this,
               [&](VERTEX& p)
               {
                   p.x = base.x + (p.x - base.x) * sx;
                   p.y = base.y + (p.y - base.y) * sy;
               });
}

void CBridgeArray::TransformBy(const CTransform2D& t)
{
    EachAnchor(*this, [&](VERTEX& p) { t.TransformPoint(p.x, p.y); });
}

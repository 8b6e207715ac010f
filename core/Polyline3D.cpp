/*
 * Turns a list of points into the byte blocks that the 3D scene draws: vertices with position,
 * normal and colour, and edge lines as pairs of positions. The size methods come first in each
 * build, because they settle the cached counts that the rest of the build relies on. Normals are
 * worked out into a temporary array by the rule of the mode and then written out with the points
 * and one colour. Recolouring patches the finished vertex block in place, and freeing resets the
 * counts so that the next build counts the lists again.
 */
#include "core/Polyline3D.h"

#include "core/SceneVertex3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

QVector3D TriangleNormal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    const QVector3D u(float(b.x - a.x), float(b.y - a.y), float(b.z - a.z));
    const QVector3D w(float(c.x - a.x), float(c.y - a.y), float(c.z - a.z));
    const QVector3D n = QVector3D::crossProduct(u, w);
    const float length = n.length();
    // A cross product this short is returned undivided, which avoids a division by zero; callers
    // recognise such a triangle by its near-zero normal.
    return length >= 1e-10f ? n / length : n;
}

std::uint32_t SceneVertexColour(COLORREF colour, int alpha)
{
    // Truncated, not rounded: 255 * 0.7 = 178.5 gives 178, so pure red at alpha 255 becomes
    // 0xFFB20000.
    const auto scaled = [](unsigned int c) { return static_cast<std::uint32_t>(c * 0.7); };
    const std::uint32_t r = scaled(GetRValue(colour)), g = scaled(GetGValue(colour)),
                        b = scaled(GetBValue(colour));
    return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | (r << 16) | (g << 8) | b;
}

std::size_t CPolyline3D::GetVertexDataSize()
{
    // A positive count is kept, so points added later do not change the size until FreeDrawingData
    // has zeroed the count.
    if (vertexCount <= 0)
        vertexCount = vertices.GetSize();
    return static_cast<std::size_t>(vertexCount) * kVertexBytes;
}

std::size_t CPolyline3D::GetLineDataSize()
{
    if (lineCount <= 0)
        lineCount = lineStarts.GetSize();
    return static_cast<std::size_t>(lineCount) * kLineBytes;
}

int CPolyline3D::GetPrimitiveCount()
{
    // Called for its side effect: it fills in vertexCount when that is still 0.
    GetVertexDataSize();
    switch (mode)
    {
    case 0:
        return vertexCount / 3;
    case 1:
    case 2:
    case 3:
        return vertexCount > 2 ? vertexCount - 2 : 0;
    default:
        return 0;
    }
}

namespace
{
// The first normal of consecutive triples that is not degenerate (the last one computed
// when none is); odd triples turned for a strip.
QVector3D SearchNormal(const CPointList3D& v, int count, bool strip)
{
    // Stays the zero vector when there are fewer than three points.
    QVector3D n;
    for (int j = 2; j < count; ++j)
    {
        n = strip && (j % 2) ? TriangleNormal(*v.GetAt(j - 1), *v.GetAt(j - 2), *v.GetAt(j))
                             : TriangleNormal(*v.GetAt(j - 2), *v.GetAt(j - 1), *v.GetAt(j));
        // The components of a unit vector add up to at least 1 in absolute value and those of a
        // degenerate one to almost 0, so 0.5 separates the two.
        if (std::fabs(n.x()) + std::fabs(n.y()) + std::fabs(n.z()) > 0.5f)
            break;
    }
    return n;
}
} // namespace

bool CPolyline3D::BuildVertexData(int alpha)
{
    const std::size_t size = GetVertexDataSize();
    if (!AllocDataBlock(vertexData, size))
        return false;
    const int count = vertexCount;
    // The count can differ from the list size, so points are read only up to the smaller of the
    // two.
    const int points = std::min(count, vertices.GetSize());
    std::vector<QVector3D> normals(static_cast<std::size_t>(count));
    const auto at = [&](int i) -> const CPoint3D& { return *vertices.GetAt(i); };
    if (fixedNormal)
    {
        const QVector3D n(float(normal.x), float(normal.y), float(normal.z));
        // A fixed normal is negated when flip is 0 and used as stored otherwise.
        std::fill(normals.begin(), normals.end(), flip ? n : -n);
    }
    else if (mode == 0 || mode == 3)
    {
        for (int i = 2; i < points; ++i)
        {
            // A normal is computed only at the third corner of each triangle and shared by all
            // three; with 7 points, index 6 completes no triangle and keeps its zero normal.
            if (mode == 0 && i % 3 == 2)
            {
                const QVector3D n = flip ? TriangleNormal(at(i - 2), at(i - 1), at(i))
                                         : TriangleNormal(at(i - 1), at(i - 2), at(i));
                normals[i - 2] = normals[i - 1] = normals[i] = n;
            }
            else if (mode == 3)
            {
                QVector3D n = flip ? TriangleNormal(at(i - 1), at(i - 2), at(i))
                                   : TriangleNormal(at(i - 2), at(i - 1), at(i));
                // The winding of a strip alternates, so the odd triples are negated to face the
                // same side as the even ones.
                if (i % 2)
                    n = -n;
                normals[i] = n;
                // The first two vertices end no triple of their own and take the normal of the
                // first one.
                if (i == 2)
                    normals[0] = normals[1] = n;
            }
        }
    }
    else if (mode == 1 || mode == 2)
    {
        // The object is flat, so one normal serves every vertex, and leading degenerate triples do
        // not spoil it.
        QVector3D n = SearchNormal(vertices, points, mode == 1);
        if (flip)
            n = -n;
        std::fill(normals.begin(), normals.end(), n);
    }
    const std::uint32_t colour = SceneVertexColour(color, alpha);
    for (int i = 0; i < count; ++i)
    {
        std::uint8_t* v = vertexData.data() + static_cast<std::size_t>(i) * kVertexBytes;
        if (i < points)
            PutScenePoint(v, at(i));
        // Offsets within the 28 bytes: position at 0, normal at 12, colour at 24.
        PutSceneNormal(v + 12, normals[static_cast<std::size_t>(i)]);
        PutSceneColour(v + 24, colour);
    }
    return true;
}

bool BuildSceneLineData(CDataBlock& block, std::size_t size, int count, const CPointList3D& starts,
                        const CPointList3D& ends)
{
    if (!AllocDataBlock(block, size))
        return false;
    // The shortest of the three decides, so a start without an end is left out. The loop also
    // stops at the block's end: 48 bytes hold two lines at most.
    const int n = std::min({count, starts.GetSize(), ends.GetSize()});
    // Two positions of three floats per line.
    for (int i = 0; i < n && static_cast<std::size_t>(i + 1) * 24 <= size; ++i)
    {
        std::uint8_t* l = block.data() + static_cast<std::size_t>(i) * 24;
        PutScenePoint(l, *starts.GetAt(i));
        PutScenePoint(l + 12, *ends.GetAt(i));
    }
    return true;
}

bool CPolyline3D::BuildLineData()
{
    // The size first: it settles the line count.
    const std::size_t size = GetLineDataSize();
    return BuildSceneLineData(lineData, size, lineCount, lineStarts, lineEnds);
}

void CPolyline3D::SetAlphaColours(int alpha)
{
    // BuildVertexData writes the object colour even while highlighted, so the red appears only
    // after this call.
    const std::uint32_t colour = SceneVertexColour(highlighted ? RGB(255, 0, 0) : color, alpha);
    // Walks the block by its own size, not by vertexCount, so an empty block is left alone.
    for (std::size_t at = 24; at + 4 <= vertexData.size(); at += kVertexBytes)
        PutSceneColour(vertexData.data() + at, colour);
}

void CPolyline3D::FreeDrawingData()
{
    FreeDataBlock(vertexData);
    FreeDataBlock(lineData);
    vertexCount = 0;
    lineCount = 0;
}

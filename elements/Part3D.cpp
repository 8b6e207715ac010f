/*
 * Turns a faceted surface into byte blocks for drawing and reads its record from a scene file.
 * Corners at one position share an entry in a vertex index, where facet normals are summed;
 * BuildVertexData then writes position, normal and colour for each corner. Read fills either the
 * facets and line lists or, for a packed record, the finished blocks. The two counts are shared by
 * the size, build and read paths.
 */
#include "elements/Part3D.h"

#include "core/FileString.h"
#include "core/SceneVertex3D.h"
#include "elements/SceneRead3D.h"
#include "elements/Solid3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "stl/VertexIndex3D.h"

#include <algorithm>

void CPart3D::ComputeVertexNormals()
{
    CVertexIndex3D index;
    for (const auto& f : facets)
        for (const CPoint3D& c : f->p)
            index.Insert(c, CPoint3D());
    for (const auto& f : facets)
    {
        int at[3];
        bool all = true;
        for (int k = 0; k < 3 && all; ++k)
        {
            bool found = false;
            at[k] = index.Find(f->p[k], &found);
            all = found;
        }
        if (!all)
            continue;
        // Each corner records the other two in the facet's turning order.
        for (int k = 0; k < 3; ++k)
        {
            // The list holds pairs: for a facet (p0, p1, p2), p0 stores p1, p2; p1 stores p2, p0;
            // p2 stores p0, p1. The summing loop steps by 2 and relies on this.
            auto& n = index.GetAt(at[k])->neighbours;
            n.push_back(static_cast<unsigned int>(at[(k + 1) % 3]));
            n.push_back(static_cast<unsigned int>(at[(k + 2) % 3]));
        }
    }
    for (int i = 0; i < index.GetSize(); ++i)
    {
        VertexIndexEntry* e = index.GetAt(i);
        for (size_t k = 0; k + 1 < e->neighbours.size(); k += 2)
        {
            const CPoint3D& a = index.GetAt(static_cast<int>(e->neighbours[k]))->position;
            const CPoint3D& b = index.GetAt(static_cast<int>(e->neighbours[k + 1]))->position;
            // Minus the normal of (a, v, b) is the facet's own unit normal.
            const QVector3D n = -TriangleNormal(a, e->position, b);
            // The sum is left unnormalised; BuildVertexData scales it to length 1. Each facet
            // weighs the same whatever its area.
            e->payload = e->payload + CPoint3D(n.x(), n.y(), n.z());
        }
    }
    for (const auto& f : facets)
        for (int k = 0; k < 3; ++k)
        {
            bool found = false;
            const int at = index.Find(f->p[k], &found);
            f->vertexNormals[k] = found ? index.GetAt(at)->payload : CPoint3D();
        }
}

std::size_t CPart3D::GetVertexDataSize()
{
    // A positive count is kept even if facets has changed since, so call FreeDrawingData before
    // rebuilding after a change.
    if (triangleCount <= 0)
        triangleCount = facets.GetSize();
    // One triangle takes 3 * 28 = 84 bytes, so 10 triangles need 840; casting first keeps the
    // product out of int.
    return static_cast<std::size_t>(triangleCount) * 3 * kVertexBytes;
}

std::size_t CPart3D::GetLineDataSize()
{
    if (lineCount <= 0)
        lineCount = lineStarts.GetSize();
    return static_cast<std::size_t>(lineCount) * kLineBytes;
}

bool CPart3D::BuildVertexData(int alpha)
{
    ComputeVertexNormals();
    if (!AllocDataBlock(vertexData, GetVertexDataSize()))
        return false;
    const std::uint32_t colour = SceneVertexColour(color, alpha);
    // triangleCount sized the block and may differ from the list, so the smaller bound keeps
    // writes inside the block and GetAt inside the list.
    const int n = std::min(triangleCount, facets.GetSize());
    std::uint8_t* v = vertexData.data();
    for (int i = 0; i < n; ++i)
    {
        const CFacet3D* f = facets.GetAt(i);
        for (int k = 0; k < 3; ++k, v += kVertexBytes)
        {
            const CPoint3D& c = f->vertexNormals[k];
            PutScenePoint(v, f->p[k]);
            // Bytes 0 to 11 hold the position, 12 to 23 the normal and 24 to 27 the colour.
            // Opposed facets can sum to zero, which normalized() leaves as a zero vector.
            PutSceneNormal(v + 12, QVector3D(float(c.x), float(c.y), float(c.z)).normalized());
            PutSceneColour(v + 24, colour);
        }
    }
    return true;
}

bool CPart3D::BuildLineData()
{
    // The size first: it settles the line count.
    const std::size_t size = GetLineDataSize();
    return BuildSceneLineData(lineData, size, lineCount, lineStarts, lineEnds);
}

void CPart3D::SetAlphaColours(int alpha)
{
    const std::uint32_t colour = SceneVertexColour(highlighted ? RGB(255, 0, 0) : color, alpha);
    // Only the colour bytes change: with one triangle of 84 bytes they sit at 24, 52 and 80. An
    // empty block is left alone.
    for (std::size_t at = 24; at + 4 <= vertexData.size(); at += kVertexBytes)
        PutSceneColour(vertexData.data() + at, colour);
}

void CPart3D::FreeDrawingData()
{
    FreeDataBlock(vertexData);
    FreeDataBlock(lineData);
    triangleCount = 0;
    lineCount = 0;
}

bool CPart3D::Read(CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v3.00"))
            return false;
        const bool v2 = SceneVersionAtLeast(version, "v2.00"), v3 = SceneVersionAtLeast(version, "v3.00");
        if (v3)
        {
            name = ReadCFileString(file);
            visible = ReadInt32(*file);
        }
        color = static_cast<COLORREF>(ReadInt32(*file));
        doubleSided = ReadInt32(*file);
        drawPass = ReadInt32(*file);
        // Records before v2.00 carry no packed flag and are read as loose facets.
        const int packed = v2 ? ReadInt32(*file) : 0;
        if (packed)
        {
            triangleCount = ReadInt32(*file);
            // The block must hold exactly the triangles it announces.
            if (triangleCount < 0 || !ReadDataBlock(file, vertexData) ||
                vertexData.size() != static_cast<std::size_t>(triangleCount) * 3 * kVertexBytes)
                return false;
        }
        else if (!facets.Read(file))
            return false;
        // A record before v3.00 has no mirror flag, transform or lines, so reading stops here and
        // defaults are set.
        if (!v3)
        {
            mirrorX = 0;
            transform.SetIdentity();
            return true;
        }
        mirrorX = ReadInt32(*file);
        if (!transform.Read(file))
            return false;
        if (packed)
        {
            lineCount = ReadInt32(*file);
            return lineCount >= 0 && ReadDataBlock(file, lineData) &&
                   lineData.size() == static_cast<std::size_t>(lineCount) * kLineBytes;
        }
        return lineStarts.Read(file, 0) && lineEnds.Read(file, 0);
    }
    catch (const CFileException&)
    {
        // Fields read before the failure keep their new values, so a false result can leave the
        // part half filled.
        return false;
    }
}

/*
 * Reads a polyline record and turns loose points into facets and edge lines. A record from v2.00
 * on brings its lines along, loose or packed; for an older one ReadPolyline3D sends the points
 * through PolylineFacets and the resulting facets through BuildEdgeLinesFromFacets. That chain
 * needs loose vertices, which holds because a packed block is accepted only from v2.00 on.
 */
#include "elements/PolylineScene3D.h"

#include "core/FileString.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "stl/EdgeMap3D.h"
#include "stl/FacetList3D.h"

void PolylineFacets(const CPolyline3D& line, CFacetList3D& out)
{
    out.RemoveAll();
    const int n = line.vertices.GetSize();
    const auto v = [&](int i) -> const CPoint3D& { return *line.vertices.GetAt(i); };
    const auto add = [&](const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    {
        CFacet3D* f = out.AddNew();
        f->p[0] = a, f->p[1] = b, f->p[2] = c;
    };
    switch (line.mode)
    {
    case 0:
        // Separate triangles: 7 points give (0, 1, 2) and (3, 4, 5), and point 6 is ignored.
        for (int i = 0; i + 2 < n; i += 3)
            add(v(i), v(i + 1), v(i + 2));
        break;
    case 1:
        // In a strip the turning order alternates, so odd steps swap two points: 5 points give (0,
        // 1, 2), (2, 1, 3) and (2, 3, 4).
        for (int i = 2; i < n; ++i)
            if (i % 2)
                add(v(i - 1), v(i - 2), v(i));
            else
                add(v(i - 2), v(i - 1), v(i));
        break;
    case 2:
        // A fan around point 0: 4 points give (0, 1, 2) and (0, 2, 3).
        for (int i = 2; i < n; ++i)
            add(v(0), v(i - 1), v(i));
        break;
    default:
        break;
    }
}

void BuildEdgeLinesFromFacets(CPolyline3D& line, CFacetList3D& facets)
{
    line.lineStarts.RemoveAll();
    line.lineEnds.RemoveAll();
    CEdgeMap3D map;
    map.Build(facets, 1);
    for (int s = 0; s < map.Capacity(); ++s)
    {
        CFacet3D* first = map.m_first[static_cast<size_t>(s)];
        CFacet3D* second = map.m_second[static_cast<size_t>(s)];
        // Skips empty slots and edges with a facet on one side only, so an open border gets no
        // line.
        if (!first || !second)
            continue;
        const CPoint3D sum = first->GetNormal() + second->GetNormal();
        // Two unit normals at angle t sum to length 2 cos(t / 2): 2 when flat, about 1.41 at 90
        // degrees. Below 1.8 the fold is sharp enough for a line.
        if (VectorLength(sum) >= 1.8)
            continue;
        const int k = map.m_firstEdge[static_cast<size_t>(s)];
        line.lineStarts.AddCopy(first->p[k]);
        // Edge k runs from corner k to the next; for k = 2 the modulo leads back to corner 0.
        line.lineEnds.AddCopy(first->p[(k + 1) % 3]);
    }
}

bool ReadPolyline3D(CPolyline3D& line, CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v2.00"))
            return false;
        const bool v2 = SceneVersionAtLeast(version, "v2.00");
        if (v2)
        {
            line.name = ReadCFileString(file);
            line.visible = ReadInt32(*file);
        }
        line.color = static_cast<COLORREF>(ReadInt32(*file));
        line.mode = ReadInt32(*file);
        line.flip = ReadInt32(*file);
        line.doubleSided = ReadInt32(*file);
        line.cullCounterClockwise = ReadInt32(*file);
        line.drawPass = ReadInt32(*file);
        line.fixedNormal = ReadInt32(*file);
        line.normal.x = ReadDouble(*file);
        line.normal.y = ReadDouble(*file);
        line.normal.z = ReadDouble(*file);
        const int packed = v2 ? ReadInt32(*file) : 0;
        if (packed)
        {
            line.vertexCount = ReadInt32(*file);
            if (line.vertexCount < 0 || !ReadDataBlock(file, line.vertexData) ||
                line.vertexData.size() !=
                    static_cast<std::size_t>(line.vertexCount) * CPolyline3D::kVertexBytes)
                return false;
        }
        else if (!line.vertices.Read(file, 0))
            return false;
        if (!v2)
        {
            line.flip = line.flip ? 0 : 1;
            line.mirrorX = 0;
            line.transform.SetIdentity();
            // The facets are only a step towards the edge lines and go when this block ends.
            CFacetList3D facets;
            PolylineFacets(line, facets);
            BuildEdgeLinesFromFacets(line, facets);
            return true;
        }
        line.mirrorX = ReadInt32(*file);
        if (!line.transform.Read(file))
            return false;
        if (packed)
        {
            line.lineCount = ReadInt32(*file);
            return line.lineCount >= 0 && ReadDataBlock(file, line.lineData) &&
                   line.lineData.size() == static_cast<std::size_t>(line.lineCount) * CPolyline3D::kLineBytes;
        }
        return line.lineStarts.Read(file, 0) && line.lineEnds.Read(file, 0);
    }
    catch (const CFileException&)
    {
        return false;
    }
}

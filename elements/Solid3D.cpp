#include "elements/Solid3D.h"

#include "core/FileString.h"
#include "core/SceneVertex3D.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "stl/EdgeMap3D.h"
#include "stl/StlSolid.h"
#include "stl/VertexKeyMap3D.h"

#include <algorithm>
#include <cmath>

bool CSolid3D::SetFacets(CStlSolid* mesh, BOOL share)
{
    if (!mesh)
        return true;
    if (share)
    {
        facetsInUse = &mesh->facets;
        m_sharedLife = mesh->life;
    }
    else
    {
        ownFacets.Copy(mesh->facets);
        facetsInUse = nullptr;
        m_sharedLife.reset();
    }
    facetCountInUse = mesh->facets.GetSize();
    BuildEdgeLines();
    return true;
}

bool CSolid3D::CheckFacetsInUse()
{
    if (!facetsInUse || facetsInUse == &ownFacets)
        return true;
    // A shared list whose solid has gone is never read again.
    if (!m_sharedLife.expired() && facetsInUse->GetSize() == facetCountInUse)
        return true;
    facetsInUse = nullptr;
    m_sharedLife.reset();
    return false;
}

void CSolid3D::BuildEdgeLines()
{
    if (!edgeLines)
        return;
    CheckFacetsInUse();
    edgeStarts.RemoveAll();
    edgeEnds.RemoveAll();
    CFacetList3D& list = facetsInUse ? *facetsInUse : ownFacets;
    CEdgeMap3D map;
    map.Build(list, 1);
    const auto length = [](const CPoint3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    for (int s = 0; s < map.Capacity(); ++s)
    {
        CFacet3D* first = map.m_first[static_cast<size_t>(s)];
        CFacet3D* second = map.m_second[static_cast<size_t>(s)];
        if (!first || !second)
            continue;
        const CPoint3D u = first->GetNormal(), w = second->GetNormal();
        if (length(u) < 0.5 || length(w) < 0.5 || length(u + w) >= 1.8)
            continue;
        const int k = map.m_firstEdge[static_cast<size_t>(s)];
        edgeStarts.AddCopy(first->p[k]);
        edgeEnds.AddCopy(first->p[(k + 1) % 3]);
    }
}

std::size_t CSolid3D::GetVertexDataSize()
{
    if (vertexCount <= 0)
        vertexCount = 3 * FacetsInUse().GetSize();
    return static_cast<std::size_t>(vertexCount) * kVertexBytes;
}

std::size_t CSolid3D::GetLineDataSize()
{
    if (lineCount <= 0)
        lineCount = edgeStarts.GetSize();
    return static_cast<std::size_t>(lineCount) * kLineBytes;
}

bool CSolid3D::BuildVertexData(int alpha)
{
    CFacetList3D& list = FacetsInUse();
    if (!AllocDataBlock(vertexData, GetVertexDataSize()))
        return false;
    CVertexKeyMap3D uses;
    if (smooth)
        uses.Build(list);
    const std::uint32_t diffuse = SceneVertexColour(color, alpha);
    const std::uint32_t specular = (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | kSpecularGrey << 16 |
                                   kSpecularGrey << 8 | kSpecularGrey;
    const int n = std::min(vertexCount / 3, list.GetSize());
    const auto length = [](const CPoint3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    std::uint8_t* v = vertexData.data();
    for (int i = 0; i < n; ++i)
    {
        CFacet3D* f = list.GetAt(i);
        const CPoint3D normal = f->GetNormal();
        const bool axisAligned = std::fabs(normal.x) >= 0.9999999 || std::fabs(normal.y) >= 0.9999999 ||
                                 std::fabs(normal.z) >= 0.9999999;
        const bool smoothed = smooth && length(normal) > 0.5 && !axisAligned;
        for (int k = 0; k < 3; ++k, v += kVertexBytes)
        {
            CPoint3D sum = normal;
            if (smoothed)
                if (const CVertexKeyMap3D::UseList* at = uses.Find(f->p[k]))
                {
                    int last = -1;
                    for (std::uint32_t code : *at)
                    {
                        int w = 0, corner = 0;
                        CVertexKeyMap3D::DecodeUse(code, &w, &corner);
                        if (w == i || w == last)
                            continue;
                        last = w;
                        const CPoint3D m = list.GetAt(w)->GetNormal();
                        if (length(m) > 0.5 && length(normal + m) > 1.95)
                            sum = sum + m;
                    }
                }
            PutScenePoint(v, f->p[k]);
            PutSceneNormal(v + 12, QVector3D(float(sum.x), float(sum.y), float(sum.z)).normalized());
            PutSceneColour(v + 24, diffuse);
            PutSceneColour(v + 28, specular);
        }
    }
    return true;
}

bool CSolid3D::BuildLineData()
{
    if (!AllocDataBlock(lineData, GetLineDataSize()))
        return false;
    const int n = std::min({lineCount, edgeStarts.GetSize(), edgeEnds.GetSize()});
    for (int i = 0; i < n; ++i)
    {
        std::uint8_t* l = lineData.data() + static_cast<std::size_t>(i) * kLineBytes;
        PutScenePoint(l, *edgeStarts.GetAt(i));
        PutScenePoint(l + 12, *edgeEnds.GetAt(i));
    }
    return true;
}

void CSolid3D::SetAlphaColours(int alpha)
{
    const std::uint32_t diffuse = SceneVertexColour(highlighted ? RGB(255, 0, 0) : color, alpha);
    for (std::size_t at = 24; at + 8 <= vertexData.size(); at += kVertexBytes)
    {
        PutSceneColour(vertexData.data() + at, diffuse);
        const std::uint32_t grey = GetSceneColour(vertexData.data() + at + 4) & 0x00FFFFFFu;
        PutSceneColour(vertexData.data() + at + 4, (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | grey);
    }
}

void CSolid3D::FreeDrawingData()
{
    FreeDataBlock(vertexData);
    FreeDataBlock(lineData);
    vertexCount = 0;
    lineCount = 0;
}

bool CSolid3D::Read(CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v2.00"))
            return false;
        name = ReadCFileString(file);
        visible = ReadInt32(*file);
        color = static_cast<COLORREF>(ReadInt32(*file));
        doubleSided = ReadInt32(*file);
        cullCounterClockwise = ReadInt32(*file);
        drawPass = ReadInt32(*file);
        const int packed = ReadInt32(*file);
        facetsInUse = nullptr;
        if (packed)
        {
            vertexCount = ReadInt32(*file);
            if (vertexCount < 0 || !ReadDataBlock(file, vertexData) ||
                vertexData.size() != static_cast<std::size_t>(vertexCount) * kVertexBytes)
                return false;
        }
        else
        {
            if (!ownFacets.Read(file))
                return false;
            facetCountInUse = ownFacets.GetSize();
        }
        mirrorX = ReadInt32(*file);
        edgeLines = ReadInt32(*file);
        smooth = ReadInt32(*file);
        if (!transform.Read(file))
            return false;
        if (packed)
        {
            lineCount = ReadInt32(*file);
            return lineCount >= 0 && ReadDataBlock(file, lineData) &&
                   lineData.size() == static_cast<std::size_t>(lineCount) * kLineBytes;
        }
        return edgeStarts.Read(file, 0) && edgeEnds.Read(file, 0);
    }
    catch (const CFileException&)
    {
        return false;
    }
}

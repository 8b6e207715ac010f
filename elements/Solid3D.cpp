/*
 * Holds a solid's facets, either its own copy or a list borrowed from an STL solid, and turns them
 * into byte blocks of vertices and lines for drawing. The builders reach the facets through
 * CheckFacetsInUse, which drops a borrowed list that can no longer be relied on. SetFacets and
 * Read supply the input, BuildVertexData and BuildLineData fill the blocks, and SetAlphaColours
 * later patches only the colours in place. The vertex and line counts are cached and fix the block
 * sizes, so FreeDrawingData must zero them before changed facets are measured anew.
 */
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
#include <cstdint>
#include <tuple>
#include <vector>

// A null mesh changes nothing and still counts as success. The crease lines are rebuilt last
// because they are read from whichever list has just been chosen.
bool CSolid3D::SetFacets(CStlSolid* mesh, BOOL share)
{
    if (!mesh)
        return true;
    if (share)
    {
        // The pointer does not keep the mesh alive; the weak reference beside it only lets
        // CheckFacetsInUse notice that the mesh has gone.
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
    // From here on the own facets are used, whatever they hold. The loss is reported once: the
    // next call finds no shared list and returns true.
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
    // Each slot of the map stands for an edge with up to two facets; an edge that has only one
    // gives no line.
    for (int s = 0; s < map.Capacity(); ++s)
    {
        CFacet3D* first = map.m_first[static_cast<size_t>(s)];
        CFacet3D* second = map.m_second[static_cast<size_t>(s)];
        if (!first || !second)
            continue;
        const CPoint3D u = first->GetNormal(), w = second->GetNormal();
        // A normal shorter than 0.5 marks a facet without a usable direction. For unit normals at
        // angle t the sum has length 2 cos(t / 2): facets in one plane give 2 and are skipped, a
        // right angle gives about 1.41 and is kept.
        if (length(u) < 0.5 || length(w) < 0.5 || length(u + w) >= 1.8)
            continue;
        // Edge k runs from corner k to the next one round the facet, so edge 2 goes from p[2] back
        // to p[0].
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

namespace
{
// For every corner of the facets, the corners at its position (as the mesh keys tell
// positions apart: coordinates rounded to the key decimals), as runs of use codes facet x 3
// + corner. Empty when the coordinates are too large for integer keys.
struct CornerKey
{
    std::int64_t x, y, z;
    // Facet 7, corner 2 is stored as 23; dividing by 3 gives the facet back and the remainder the
    // corner. The ordering ignores this field, so corners at one place compare as equal.
    std::uint32_t use;
    bool operator<(const CornerKey& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    bool SamePlace(const CornerKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

using CornerKeys = std::vector<CornerKey>;

// The key of a corner: its coordinates x 10^decimals of the mesh keys, rounded; false when
// they are too large for integer keys.
bool MakeCornerKey(const CPoint3D& p, double scale, std::uint32_t use, CornerKey& out)
{
    const double c[3] = {p.x * scale, p.y * scale, p.z * scale};
    // The negated comparison also rejects NaN. The limit lies just below 2^53, up to which a
    // double holds every whole number exactly, and well within the range of a 64-bit integer.
    for (double v : c)
        if (!(std::fabs(v) < 9e15))
            return false;
    out = {std::llround(c[0]), std::llround(c[1]), std::llround(c[2]), use};
    return true;
}
} // namespace

// Works in two passes: the first writes positions and colours and starts each corner's normal sum,
// the last writes the normalised sums, with the smoothing between them. Smoothing adds the stored
// facet normals, never sums already smoothed, so one corner's result does not feed into another's.
// False means that the block could not be allocated.
bool CSolid3D::BuildVertexData(int alpha)
{
    CFacetList3D& list = FacetsInUse();
    if (!AllocDataBlock(vertexData, GetVertexDataSize()))
        return false;
    // The cached vertex count may come from an earlier list, so the smaller of the two counts
    // keeps the walk inside both the block and the facets.
    const int n = std::min(vertexCount / 3, list.GetSize());
    const std::uint32_t diffuse = SceneVertexColour(color, alpha);
    const std::uint32_t specular = (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | kSpecularGrey << 16 |
                                   kSpecularGrey << 8 | kSpecularGrey;
    // The facets' unit normals, and whether each may be smoothed and may smooth others.
    struct FacetNormal
    {
        double x, y, z;
        bool usable, smoothable;
    };
    std::vector<FacetNormal> normals(static_cast<std::size_t>(n));
    // Each corner's normal starts as its facet's; the sums are kept in double.
    std::vector<double> sums(static_cast<std::size_t>(n) * 9);
    CornerKeys keys;
    bool keyed = false;
    double scale = 1;
    if (smooth)
    {
        CBox3D box;
        list.GetBounds(&box);
        CMeshKeyFormat format;
        format.SetPrecision(box);
        scale = std::pow(10.0, format.Decimals());
        keys.resize(static_cast<std::size_t>(n) * 3);
        keyed = true;
    }
    // One walk over the facets: positions, colours, normals and corner keys.
    std::uint8_t* v = vertexData.data();
    for (int i = 0; i < n; ++i)
    {
        CFacet3D* f = list.GetAt(i);
        const CPoint3D u = f->GetNormal();
        const bool usable = u.x * u.x + u.y * u.y + u.z * u.z > 0.25;
        // Facets facing exactly along an axis stay flat.
        const bool axis =
            std::fabs(u.x) >= 0.9999999 || std::fabs(u.y) >= 0.9999999 || std::fabs(u.z) >= 0.9999999;
        // The two flags differ for a facet facing along an axis: its own corners keep the flat
        // normal, yet it still adds that normal to its neighbours' corners.
        normals[static_cast<std::size_t>(i)] = {u.x, u.y, u.z, usable, usable && !axis};
        for (int k = 0; k < 3; ++k, v += kVertexBytes)
        {
            double* sum = &sums[static_cast<std::size_t>(9 * i + 3 * k)];
            sum[0] = u.x, sum[1] = u.y, sum[2] = u.z;
            PutScenePoint(v, f->p[k]);
            PutSceneColour(v + 24, diffuse);
            PutSceneColour(v + 28, specular);
            // One corner too large for a key turns keying off for the whole solid, and the key map
            // further down then does the grouping.
            if (keyed)
                keyed = MakeCornerKey(f->p[k], scale, static_cast<std::uint32_t>(3 * i + k),
                                      keys[static_cast<std::size_t>(3 * i + k)]);
        }
    }
    // Every other facet with a corner at the corner's position adds its normal when the two
    // differ by less than about 25.7 degrees (|n + m| > 1.95).
    const auto gather = [&](int i, int k, const std::vector<int>& others)
    {
        const FacetNormal& own = normals[static_cast<std::size_t>(i)];
        if (!own.smoothable)
            return;
        double* sum = &sums[static_cast<std::size_t>(9 * i + 3 * k)];
        int last = -1;
        for (int w : others)
        {
            // The corner's sum already began with its own facet's normal, so that facet must not
            // be added again.
            if (w == i || w == last)
                continue;
            last = w;
            const FacetNormal& m = normals[static_cast<std::size_t>(w)];
            const double x = own.x + m.x, y = own.y + m.y, z = own.z + m.z;
            // Facets 20 degrees apart give a sum of length 1.97 and blend; at 30 degrees it is
            // 1.93 and the edge stays sharp.
            if (m.usable && x * x + y * y + z * z > 1.95 * 1.95)
                sum[0] += m.x, sum[1] += m.y, sum[2] += m.z;
        }
    };
    std::vector<int> facets;
    if (keyed)
    {
        // Sorting brings the corners of one place next to each other, so each run a to b is one
        // shared position.
        std::sort(keys.begin(), keys.end());
        for (std::size_t a = 0; a < keys.size();)
        {
            std::size_t b = a;
            facets.clear();
            while (b < keys.size() && keys[b].SamePlace(keys[a]))
                facets.push_back(static_cast<int>(keys[b++].use / 3));
            if (facets.size() > 1)
                for (std::size_t c = a; c < b; ++c)
                    gather(static_cast<int>(keys[c].use / 3), static_cast<int>(keys[c].use % 3), facets);
            a = b;
        }
        // Swapping with an empty vector gives the memory back at once, which clear() need not do.
        CornerKeys().swap(keys);
    }
    else if (smooth)
    {
        CVertexKeyMap3D uses;
        uses.Build(list);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                if (const CVertexKeyMap3D::UseList* at = uses.Find(list.GetAt(i)->p[k]))
                {
                    facets.clear();
                    for (std::uint32_t code : *at)
                    {
                        int w = 0, c = 0;
                        CVertexKeyMap3D::DecodeUse(code, &w, &c);
                        facets.push_back(w);
                    }
                    gather(i, k, facets);
                }
    }
    v = vertexData.data();
    for (std::size_t c = 0; c < static_cast<std::size_t>(n) * 3; ++c, v += kVertexBytes)
    {
        const double* sum = &sums[3 * c];
        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        // A facet without a direction can leave a zero sum; it is written as a zero normal instead
        // of dividing by zero.
        const double inverse = length > 0 ? 1 / length : 0;
        PutSceneFloats(v + 12, float(sum[0] * inverse), float(sum[1] * inverse), float(sum[2] * inverse));
    }
    return true;
}

bool CSolid3D::BuildLineData()
{
    // The size first: it settles the line count.
    const std::size_t size = GetLineDataSize();
    return BuildSceneLineData(lineData, size, lineCount, edgeStarts, edgeEnds);
}

// Diffuse sits at byte 24 of a vertex and specular at 28, after position and normal. Only the top
// byte of the specular slot is replaced, so a grey read from a file survives: alpha 128 over
// B2B2B2 gives 80B2B2B2. An empty block is left alone.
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

// The order of the reads is the record's layout and must not change. A failure part way leaves the
// fields read so far already overwritten, so the object should not be used after false.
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
        // A packed record carries finished vertex and line blocks in place of facets and edge
        // points. Each block must match its count exactly, so 36 vertices need 1152 bytes; a
        // negative count is refused before it is cast to an unsigned size.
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

// The drawing data of parts, solids and polylines as bytes: sizes, normals, colours with
// alpha, the solids' smoothing threshold and crease lines, the polyline modes, and a
// solid whose shared STL facets go away.
#include "core/SceneVertex3D.h"
#include "elements/Part3D.h"
#include "elements/PolylineScene3D.h"
#include "elements/Solid3D.h"
#include "stl/StlSolid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A vertex opens with its position as three floats, 12 bytes, so the normal sits at 12 and the
// first colour at 24. The stride is 28 with one colour (parts, polylines) and 32 with two
// (solids).
QVector3D NormalAt(const CDataBlock& block, int stride, int vertex)
{
    return GetSceneFloats(block.data() + vertex * stride + 12);
}
// Slot 1 is valid with stride 32 only. With 28 it would read the next vertex's position as a
// colour.
std::uint32_t ColourAt(const CDataBlock& block, int stride, int vertex, int slot = 0)
{
    return GetSceneColour(block.data() + vertex * stride + 24 + 4 * slot);
}
void ExpectNear(const QVector3D& a, const QVector3D& b, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-5) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-5) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-5) << what;
}
// The corner order sets the normal by the right-hand rule: (0,0,0), (4,0,0), (0,3,0) faces +z.
void SetFacet(CFacet3D* f, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    f->p[0] = a, f->p[1] = b, f->p[2] = c;
}
// Two facets on the edge (0,0,0)-(10,0,0), folded by degrees between their normals; the
// first may lie flat.
void Hinge(CFacetList3D& list, double degrees, bool firstFlat = false)
{
    // An even fold tilts each facet by half the angle, hence 360 and not 180: 20 degrees gives 10
    // on each side, and the two normals average to +z. With firstFlat the second facet takes the
    // whole angle and the first keeps +z as its normal.
    const double a = firstFlat ? 0 : degrees * kPi / 360, b = firstFlat ? degrees * kPi / 180 : a;
    SetFacet(list.AddNew(), {0, 0, 0}, {10, 0, 0}, {5, 10 * std::cos(a), 10 * std::sin(a)});
    // The shared edge is walked the other way round here, so that both normals point up. In the
    // same direction the second normal would point down, and the angle between the normals would
    // no longer be the fold.
    SetFacet(list.AddNew(), {10, 0, 0}, {0, 0, 0}, {5, -10 * std::cos(b), 10 * std::sin(b)});
}
QVector3D Unit(const CPoint3D& p)
{
    return QVector3D(float(p.x), float(p.y), float(p.z)).normalized();
}
} // namespace

TEST(SceneVertexColour, SeventyPercentOfTheColourUnderTheAlpha)
{
    // Alpha fills the top byte, then red, green and blue: 200, 100 and 50 become 140, 70 and 35,
    // which is 8C, 46, 23. White gives 178.5, cut to 178 or B2, the value that recurs in the tests
    // below.
    EXPECT_EQ(SceneVertexColour(RGB(200, 100, 50), 128), 0x808C4623u);
    EXPECT_EQ(SceneVertexColour(RGB(255, 255, 255), 255), 0xFFB2B2B2u);
    EXPECT_EQ(SceneVertexColour(RGB(1, 2, 3), 0), 0x00000102u) << "truncated, not rounded";
}

TEST(PartVertexData, SizesNormalsAndColours)
{
    CPart3D part;
    part.color = RGB(200, 100, 50);
    SetFacet(part.facets.AddNew(), {0, 0, 0}, {4, 0, 0}, {0, 3, 0});
    ASSERT_TRUE(part.BuildVertexData(128));
    EXPECT_EQ(part.triangleCount, 1);
    // Three vertices of 28 bytes.
    ASSERT_EQ(part.vertexData.size(), 84u);
    for (int v = 0; v < 3; ++v)
    {
        ExpectNear(NormalAt(part.vertexData, 28, v), {0, 0, 1}, "a single facet's own normal");
        EXPECT_EQ(ColourAt(part.vertexData, 28, v), 0x808C4623u);
    }
    EXPECT_EQ(GetSceneFloats(part.vertexData.data() + 28), QVector3D(4, 0, 0));

    // A second facet meets the first within 0.00001 at two corners: the normals are shared.
    CPart3D two;
    SetFacet(two.facets.AddNew(), {0, 0, 0}, {4, 0, 0}, {0, 3, 0});
    // This facet's normal is +y, a right angle to the first one's +z, and still the shared corners
    // average. Parts have no angle limit, unlike the solids below. The 0.000004 in z keeps corner
    // 1 apart from its partner as an exact value but within the grouping distance.
    SetFacet(two.facets.AddNew(), {0, 0, 0}, {4, 0, 0.000004}, {2, 0, -3});
    ASSERT_TRUE(two.BuildVertexData(255));
    const QVector3D shared = (QVector3D(0, 0, 1) + QVector3D(0, 1, 0)).normalized();
    ExpectNear(NormalAt(two.vertexData, 28, 0), shared, "corner 0 of the first");
    ExpectNear(NormalAt(two.vertexData, 28, 1), shared, "corner 1 of the first");
    ExpectNear(NormalAt(two.vertexData, 28, 2), {0, 0, 1}, "corner 2 touches one facet");
    ExpectNear(NormalAt(two.vertexData, 28, 3), shared, "corner 0 of the second");
    ExpectNear(NormalAt(two.vertexData, 28, 5), {0, 1, 0}, "corner 2 of the second");

    // Highlighting reaches the colours only through the alpha update.
    two.highlighted = 1;
    // One line packs into two bare positions of 12 bytes with no colour, so the block is 24 bytes
    // and the end point starts at 12.
    two.lineStarts.Add(0, 0, 0);
    two.lineEnds.Add(1, 2, 3);
    ASSERT_TRUE(two.BuildLineData());
    EXPECT_EQ(two.lineData.size(), 24u);
    EXPECT_EQ(GetSceneFloats(two.lineData.data() + 12), QVector3D(1, 2, 3));
    // The block was built before the flag was set and BuildLineData leaves it alone, so the vertex
    // still has the unset colour, black, under alpha 255.
    EXPECT_EQ(ColourAt(two.vertexData, 28, 4), 0xFF000000u);
    two.SetAlphaColours(64);
    // Alpha 64 is 40 in hex, and the highlight is full red put through the same 70 percent, B2.
    EXPECT_EQ(ColourAt(two.vertexData, 28, 4), 0x40B20000u);
    two.FreeDrawingData();
    EXPECT_TRUE(two.vertexData.empty());
    EXPECT_EQ(two.triangleCount, 0);
}

// |n + m| > 1.95: facets less than about 25.7 degrees apart are smoothed.
TEST(SolidVertexData, SmoothingThreshold)
{
    // For unit normals |n + m| is 2 cos(angle / 2): 25 degrees gives 1.953 and is smoothed, 26
    // gives 1.949 and is not. The last case is well under the limit, yet its first facet, whose
    // normal lies along an axis, must keep that normal while the second still takes the average.
    struct Case
    {
        double degrees;
        bool firstFlat;
        bool smoothed;
    };
    const Case cases[] = {
        {20, false, true}, {25, false, true}, {26, false, false}, {40, false, false}, {10, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        CSolid3D solid;
        solid.color = RGB(10, 20, 30);
        Hinge(solid.ownFacets, c.degrees, c.firstFlat);
        ASSERT_TRUE(solid.BuildVertexData(200));
        // Two facets of three vertices each, not shared between them, at 32 bytes a vertex.
        ASSERT_EQ(solid.vertexData.size(), 6u * 32);
        // The expected normals come from the facets themselves, so the comparison doesn't depend
        // on how Hinge splits the angle.
        const QVector3D a = Unit(solid.ownFacets.GetAt(0)->GetNormal());
        const QVector3D b = Unit(solid.ownFacets.GetAt(1)->GetNormal());
        const QVector3D both = (a + b).normalized();
        // Shared corners: 0 and 1 of the first facet, 0 and 1 of the second.
        if (c.firstFlat)
            ExpectNear(NormalAt(solid.vertexData, 32, 0), a, "a facet along an axis stays flat");
        else
            ExpectNear(NormalAt(solid.vertexData, 32, 0), c.smoothed ? both : a, "first facet");
        // Vertex 4 is corner 1 of the second facet and lies at (0,0,0), the same point as vertex
        // 0.
        ExpectNear(NormalAt(solid.vertexData, 32, 4), c.smoothed ? both : b, "second facet");
        ExpectNear(NormalAt(solid.vertexData, 32, 2), a, "the free corner");
        EXPECT_EQ(ColourAt(solid.vertexData, 32, 0), SceneVertexColour(RGB(10, 20, 30), 200));
        EXPECT_EQ(ColourAt(solid.vertexData, 32, 0, 1), 0xC8B2B2B2u) << "specular: grey under the alpha";
    }
    CSolid3D flat;
    // A fold of 10 degrees would be smoothed by the threshold, so an unchanged facet normal here
    // can only come from the switch.
    flat.smooth = 0;
    Hinge(flat.ownFacets, 10);
    ASSERT_TRUE(flat.BuildVertexData(255));
    ExpectNear(NormalAt(flat.vertexData, 32, 0), Unit(flat.ownFacets.GetAt(0)->GetNormal()), "smooth off");
    flat.highlighted = 1;
    flat.SetAlphaColours(16);
    // The highlight turns the first colour red. The second stays grey and takes over the new alpha
    // only.
    EXPECT_EQ(ColourAt(flat.vertexData, 32, 5), 0x10B20000u);
    EXPECT_EQ(ColourAt(flat.vertexData, 32, 5, 1), 0x10B2B2B2u);
}

TEST(SolidEdgeLines, CreasesOverAboutFiftyTwoDegrees)
{
    struct Case
    {
        const char* what;
        std::function<void(CFacetList3D&)> make;
        int lines;
    };
    // Corners run counterclockwise seen from outside, so all normals point outwards and
    // neighbouring faces differ by 90 degrees. Each square is cut along the diagonal from its
    // first to its third corner. The 6 diagonals join coplanar triangles and must give no line,
    // which leaves the 12 real edges.
    const auto cube = [](CFacetList3D& l)
    {
        const CPoint3D p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& f : q)
        {
            SetFacet(l.AddNew(), p[f[0]], p[f[1]], p[f[2]]);
            SetFacet(l.AddNew(), p[f[0]], p[f[2]], p[f[3]]);
        }
    };
    const Case cases[] = {
        {"flat", [](CFacetList3D& l) { Hinge(l, 0); }, 0},
        {"45 degrees", [](CFacetList3D& l) { Hinge(l, 45); }, 0},
        {"60 degrees", [](CFacetList3D& l) { Hinge(l, 60); }, 1},
        {"cube", cube, 12},
    };
    for (const Case& c : cases)
    {
        CStlSolid mesh;
        c.make(mesh.facets);
        CSolid3D solid;
        // SetFacets already works out the edge lines; BuildLineData below only packs them. The
        // outer edges of a hinge belong to one facet each and give no line, so the 60 degree case
        // counts 1 and not 5.
        solid.SetFacets(&mesh, FALSE);
        EXPECT_EQ(solid.edgeStarts.GetSize(), c.lines) << c.what;
        EXPECT_EQ(solid.edgeEnds.GetSize(), c.lines) << c.what;
        EXPECT_EQ(solid.BuildLineData(), c.lines > 0) << "no block of 0 bytes";
        EXPECT_EQ(solid.lineData.size(), std::size_t(c.lines) * 24) << c.what;
    }
}

// A solid that draws an STL solid's own facets falls back to its own when that solid
// changes its size or goes.
TEST(SolidSharedFacets, FallsBackWhenTheMeshChangesOrGoes)
{
    CSolid3D solid;
    SetFacet(solid.ownFacets.AddNew(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    {
        // Held by pointer inside this block so that the mesh is destroyed at the closing brace
        // while the solid lives on.
        auto mesh = std::make_unique<CStlSolid>();
        Hinge(mesh->facets, 90);
        // With TRUE the solid refers to the mesh's own list, as the address comparison shows,
        // instead of holding facets of its own for it.
        solid.SetFacets(mesh.get(), TRUE);
        EXPECT_EQ(&solid.FacetsInUse(), &mesh->facets);
        EXPECT_EQ(solid.edgeStarts.GetSize(), 1);
        SetFacet(mesh->facets.AddNew(), {0, 0, 0}, {0, 0, 1}, {0, 1, 1});
        // The check both reports the change of size and switches the solid back to its own facets,
        // so it has to run before the facets are used.
        EXPECT_FALSE(solid.CheckFacetsInUse());
        EXPECT_EQ(&solid.FacetsInUse(), &solid.ownFacets);

        // Setting the mesh again takes its present three facets as the new reference, and the
        // check passes until the mesh goes.
        solid.SetFacets(mesh.get(), TRUE);
        EXPECT_TRUE(solid.CheckFacetsInUse());
    }
    // The mesh is gone: nothing of it is read again.
    EXPECT_FALSE(solid.CheckFacetsInUse());
    ASSERT_TRUE(solid.BuildVertexData(255));
    // Three vertices of 32 bytes.
    EXPECT_EQ(solid.vertexData.size(), 96u) << "the own single facet";
}

TEST(PolylineVertexData, NormalsPerMode)
{
    // The normals are listed one per point. With fixed set, they come from the line's own normal,
    // +z in each case: flip 0 in mode 0 gives it negated, flip 1 in mode 2 gives it as set.
    struct Case
    {
        const char* what;
        int mode, flip, fixed;
        std::vector<CPoint3D> points;
        std::vector<QVector3D> normals;
    };
    const CPoint3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), xy(1, 1, 0);
    const QVector3D up(0, 0, 1), down(0, 0, -1);
    const Case cases[] = {
        // Mode 0: flip 0 gives the left-handed normal of each triangle.
        {"list", 0, 0, 0, {o, x, y, o, y, x}, {down, down, down, up, up, up}},
        {"list flipped", 0, 1, 0, {o, x, y, o, y, x}, {up, up, up, down, down, down}},
        {"fixed", 0, 0, 1, {o, x, y}, {down, down, down}},
        {"fixed flipped", 2, 1, 1, {o, x, y}, {up, up, up}},
        // Fan: the collinear first triple is passed over.
        {"fan", 2, 0, 0, {o, x, {2, 0, 0}, {2, 2, 0}}, {up, up, up, up}},
        {"fan flipped", 2, 1, 0, {o, x, xy, y}, {down, down, down, down}},
        // Strip: odd triples turned, so one normal for the whole strip.
        {"strip", 1, 0, 0, {o, x, y, xy}, {up, up, up, up}},
        {"strip with normals per vertex", 3, 0, 0, {o, x, y, xy}, {up, up, up, up}},
        {"strip with normals per vertex flipped", 3, 1, 0, {o, x, y, xy}, {down, down, down, down}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPolyline3D line;
        line.mode = c.mode, line.flip = c.flip, line.fixedNormal = c.fixed;
        line.normal = CPoint3D(0, 0, 1);
        line.color = RGB(255, 0, 0);
        for (const CPoint3D& p : c.points)
            line.vertices.AddCopy(p);
        ASSERT_TRUE(line.BuildVertexData(255));
        // One vertex per point in each mode: strips and fans aren't unrolled into separate
        // triangles.
        ASSERT_EQ(line.vertexData.size(), c.points.size() * 28);
        for (std::size_t v = 0; v < c.normals.size(); ++v)
            ExpectNear(NormalAt(line.vertexData, 28, int(v)), c.normals[v], c.what);
        EXPECT_EQ(ColourAt(line.vertexData, 28, 0), 0xFFB20000u);
    }
}

TEST(PolylineVertexData, PrimitiveCountsAndEdgeLinesFromFacets)
{
    // A list of 7 points makes 2 triangles and leaves one point over. Strips and fans make two
    // fewer than their points, and 2 points give 0. An unknown mode such as 4 gives nothing.
    struct Case
    {
        int mode, points, primitives, facets;
    };
    // Mode 3 has no facets of its own for edge lines.
    const Case cases[] = {{0, 7, 2, 2}, {1, 2, 0, 0}, {1, 5, 3, 3}, {2, 4, 2, 2}, {3, 3, 1, 0}, {4, 6, 0, 0}};
    for (const Case& c : cases)
    {
        CPolyline3D line;
        line.mode = c.mode;
        // The zigzag in y keeps neighbouring points off one straight line, so none of the
        // triangles is degenerate.
        for (int i = 0; i < c.points; ++i)
            line.vertices.Add(i, i % 2, 0);
        EXPECT_EQ(line.GetPrimitiveCount(), c.primitives) << c.mode << " " << c.points;
        CFacetList3D facets;
        PolylineFacets(line, facets);
        EXPECT_EQ(facets.GetSize(), c.facets) << c.mode << " " << c.points;
    }
    // A folded fan: the edge lines follow the fold only.
    CPolyline3D fan;
    fan.mode = 2;
    for (const CPoint3D& p : {CPoint3D(0, 0, 0), CPoint3D(10, 0, 0), CPoint3D(10, 10, 0), CPoint3D(0, 10, 0),
                              CPoint3D(-10, 10, 0)})
        fan.vertices.AddCopy(p);
    CFacetList3D facets;
    PolylineFacets(fan, facets);
    BuildEdgeLinesFromFacets(fan, facets);
    EXPECT_EQ(fan.lineStarts.GetSize(), 0) << "a flat fan";
    // The last point moves to (0,10,10), which stands the last triangle upright in the plane x =
    // 0. Its normal +x is 90 degrees from the +z of the others, so the edge from the origin to
    // (0,10,0) becomes the one crease.
    fan.vertices.GetAt(4)->x = 0, fan.vertices.GetAt(4)->y = 10, fan.vertices.GetAt(4)->z = 10;
    PolylineFacets(fan, facets);
    BuildEdgeLinesFromFacets(fan, facets);
    EXPECT_EQ(fan.lineStarts.GetSize(), 1);
}

// Far from the origin the corners are grouped by the mesh's text keys instead: the same
// normals.
TEST(SolidVertexData, FarCoordinatesSmoothAlike)
{
    CSolid3D near, far;
    Hinge(near.ownFacets, 20);
    Hinge(far.ownFacets, 20);
    // The shift runs along the hinge edge and moves all corners alike, so the true normals stay
    // the same.
    for (const auto& f : far.ownFacets)
        for (CPoint3D& p : f->p)
            p.x += 1e5;
    ASSERT_TRUE(near.BuildVertexData(255));
    ASSERT_TRUE(far.BuildVertexData(255));
    for (int v = 0; v < 6; ++v)
        ExpectNear(NormalAt(far.vertexData, 32, v), NormalAt(near.vertexData, 32, v), "same normal");
    // The loop above would also pass if neither solid were smoothed. A 20 degree fold tilts each
    // facet by 10, and only their average is exactly +z.
    ExpectNear(NormalAt(far.vertexData, 32, 0), QVector3D(0, 0, 1), "smoothed");
}

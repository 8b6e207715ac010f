// Extrusion of drawing regions into closed slabs: caps tessellated with their holes,
// walls along every contour, facing outward. admesh is the peer: every extruded solid of
// seeded random regions must pass its checks without a change, with the volume of the
// region's area (GEOS) times the height.
#include "stl/RegionExtrusion.h"
#include "PolygonFixtures.h"
#include "RegionFixtures.h"
#include "TempDir.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "stl/StlFile.h"
#include "stl/Tessellator3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
using namespace regionfix;

// Runs each test in its own tolerance scope, with a message box handler that answers IDOK and
// keeps the text in shown, so that a test can assert that the extrusion stayed quiet.
class RegionExtrusion : public ::testing::Test
{
protected:
    RegionExtrusion() : m_scope(1e-6, 10000.0)
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                shown.push_back(text.str());
                return IDOK;
            });
    }
    // The handler holds this, so it is replaced here, before the members and with them shown are
    // destroyed.
    ~RegionExtrusion() override { SetMessageBoxHandler({}); }
    std::vector<std::string> shown;

private:
    GeoToleranceScope m_scope;
};

// The area of the facets lying at height z.
double CapArea(const CStlSolid& s, double z)
{
    double a = 0;
    // Wall facets have corners at both heights and are not counted. The comparison is exact, so it
    // relies on cap corners carrying the extrusion height without rounding.
    for (const auto& f : s.facets)
        if (f->p[0].z == z && f->p[1].z == z && f->p[2].z == z)
            a += polyfix::FacetArea(*f);
    return a;
}

TEST_F(RegionExtrusion, SquareSlab)
{
    CCadObject square;
    ASSERT_TRUE(MakeRegion(&square, Rect(0, 0, 10, 10)));
    CVertexList before;
    square.GetPolylineVertices(&before);
    CStlSolid s;
    ASSERT_EQ(ExtrudeRegion(&s, square, 0, 3, 0.01, 0.01), 1);
    EXPECT_EQ(s.facets.GetSize(), 12) << "two caps of two facets and four walls of two";
    EXPECT_EQ(OpenOrMisorientedEdges(s.facets), 0);
    EXPECT_NEAR(s.GetVolume(0), 300, 1e-9) << "facing outward";
    CBox3D box;
    s.GetBounds(&box);
    EXPECT_EQ(box.maxZ, 3);
    EXPECT_EQ(box.maxX, 10);
    CVertexList after;
    square.GetPolylineVertices(&after);
    ASSERT_EQ(after.GetSize(), before.GetSize());
    for (int i = 0; i < after.GetSize(); ++i)
        EXPECT_EQ(after.GetAt(i)->x, before.GetAt(i)->x) << "the caller's region is not changed";
}

// The measures do not depend on how the caps are cut into facets: closed edges, equal cap areas
// and a volume of cap area times height. A hole takes its own area off the cap, so the 4 x 4 hole
// in the 10 x 10 square leaves 84.
TEST_F(RegionExtrusion, RegionsWithHolesAndArcs)
{
    const struct
    {
        const char* name;
        Loop outline;
        std::vector<Loop> holes;
        double z1, z2;
        double area; // NAN: not a plain polygon
    } rows[] = {
        {"square", Rect(0, 0, 10, 10), {}, 0, 3, 100},
        {"square turning the other way", Backwards(Rect(0, 0, 10, 10)), {}, 0, 3, 100},
        {"square with a hole", Rect(0, 0, 10, 10), {Rect(3, 3, 4, 4)}, -1, 2, 84},
        {"hole turning the same way", Rect(0, 0, 10, 10), {Backwards(Rect(3, 3, 4, 4))}, 0, 1, 84},
        {"two holes", Rect(0, 0, 20, 10), {Rect(2, 2, 5, 5), Rect(10, 3, 4, 4)}, 5, 6.5, 200 - 25 - 16},
        {"heights the other way round", Rect(0, 0, 10, 10), {Rect(3, 3, 4, 4)}, 2, -1, 84},
        {"an arc on the outline", {{0, 0}, {10, 0}, {10, 10, 0.5}, {0, 10}}, {}, 0, 2, NAN},
        {"a circular hole of two arcs", Rect(0, 0, 10, 10), {Circle(5, 5, 2)}, 0, 4, NAN},
        {"a round disc with an arc hole", Circle(0, 0, 10), {Backwards(Circle(1, 1, 3))}, 0, 1, NAN},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CCadObject region;
        ASSERT_TRUE(MakeRegion(&region, r.outline, r.holes));
        CStlSolid s;
        ASSERT_EQ(ExtrudeRegion(&s, region, r.z1, r.z2, 0.01, 0.01), 1);
        EXPECT_EQ(OpenOrMisorientedEdges(s.facets), 0) << "closed";
        // The heights may come in either order: 2 and -1 give lo = -1 and hi = 2, and the volume
        // must still be positive, 84 x 3 = 252.
        const double lo = std::min(r.z1, r.z2), hi = std::max(r.z1, r.z2);
        const double top = CapArea(s, hi), bottom = CapArea(s, lo);
        EXPECT_NEAR(top, bottom, 1e-9 * top);
        if (!std::isnan(r.area))
        {
            EXPECT_NEAR(top, r.area, 1e-9 * r.area);
        }
        else
        {
            // The arcs are replaced by chords of at most the flattening tolerance.
            EXPECT_GT(s.facets.GetSize(), 40);
        }
        EXPECT_NEAR(s.GetVolume(0), top * (hi - lo), 1e-9 * top * (hi - lo)) << "facing outward";
        for (const auto& f : s.facets)
            EXPECT_FALSE(f->HasZeroNormal());
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(RegionExtrusion, OutlineOfAClosedPolyline)
{
    CCadObject outline;
    MakeLoop(&outline, Rect(1, 1, 4, 2));
    CStlSolid s;
    // Unlike in ExtrudeRegion, the numbers are a base and a height, not two levels: 2 and 5 reach
    // from 2 to 7, and 4 x 2 x 5 gives 40. The plain closed polyline taken here is refused by
    // ExtrudeRegion.
    ASSERT_EQ(s.ExtrudeOutline(&outline, 2, 5, 0.01), 1);
    EXPECT_NEAR(s.GetVolume(0), 40, 1e-9);
    CBox3D box;
    s.GetBounds(&box);
    EXPECT_EQ(box.minZ, 2);
    EXPECT_EQ(box.maxZ, 7);
}

TEST_F(RegionExtrusion, PartsRefuseWhatTheyCannotUse)
{
    CVertexList four, five, two;
    for (int i = 0; i < 5; ++i)
    {
        if (i < 4)
            four.AddVertex(i, i * i, 1);
        five.AddVertex(i, i * i, 1);
        if (i < 2)
            two.AddVertex(i, 0, 1);
    }
    CStlSolid s;
    EXPECT_EQ(LoftVertexLists(&s, four, five, 0, 1), 0);
    EXPECT_EQ(LoftVertexLists(&s, two, two, 0, 1), 0);
    EXPECT_EQ(s.facets.GetSize(), 0);
    EXPECT_EQ(LoftVertexLists(&s, four, four, 0, 1), 1);
    // Four vertices make three spans of two facets each. The last vertex is not joined to the
    // first, so a closed wall needs the first vertex repeated at the end.
    EXPECT_EQ(s.facets.GetSize(), 6);
    // vertex i of one list goes to vertex i of the other
    EXPECT_EQ(s.facets.GetAt(0)->p[2], CPoint3D(1, 1, 1));

    CCadObject polyline;
    MakeLoop(&polyline, Rect(0, 0, 1, 1));
    EXPECT_EQ(AddRegionCap(&s, polyline, 0, 0), 0);
    CCadObject arc;
    // The bulge of 0.3 makes one segment an arc. The conversion refuses it, so arcs must be
    // flattened first.
    MakeLoop(&arc, {{0, 0}, {4, 0, 0.3}, {4, 4}});
    CContour3D c;
    EXPECT_EQ(PolylineToContour3D(arc, &c, 0, 0), 0);
    CCadObject line;
    line.BeginPolyline(0, 0);
    line.AppendPoint(1, 0);
    EXPECT_EQ(PolylineToContour3D(line, &c, 0, 0), 0);
    EXPECT_EQ(c.GetSize(), 0);
    CContour3D back;
    // The square comes out at z = 7 with its first corner repeated, hence 5 points. With the last
    // argument 1 the order is (0,0), (0,1), (1,1), (1,0), (0,0).
    ASSERT_EQ(PolylineToContour3D(polyline, &back, 7, 1), 1);
    ASSERT_EQ(back.GetSize(), 5);
    EXPECT_EQ(*back.GetAt(1), CPoint3D(0, 1, 7)) << "from the last vertex to the first";
    EXPECT_EQ(s.facets.GetSize(), 6);
}

// Bad regions and heights give 0 and append nothing.
TEST_F(RegionExtrusion, BadInputAppendsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        Loop outline;
        std::vector<Loop> holes;
        double z1, z2;
    } rows[] = {
        {"self-crossing outline", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, 0, 1},
        {"zero area", {{0, 0}, {5, 0}, {10, 0}}, {}, 0, 1},
        {"hole outside the outline", Rect(0, 0, 10, 10), {Rect(20, 20, 2, 2)}, 0, 1},
        {"holes overlapping", Rect(0, 0, 10, 10), {Rect(2, 2, 4, 4), Rect(4, 4, 4, 4)}, 0, 1},
        {"coordinates of 1e300", Rect(0, 0, 1e300, 1e300), {}, 0, 1},
        {"a coordinate not a number", {{0, 0}, {10, 0}, {10, nan}, {0, 10}}, {}, 0, 1},
        {"equal heights", Rect(0, 0, 10, 10), {}, 2, 2},
        {"a height not a number", Rect(0, 0, 10, 10), {}, 0, nan},
        {"an infinite height", Rect(0, 0, 10, 10), {}, 0, std::numeric_limits<double>::infinity()},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CCadObject region;
        // The result is not asserted because a bad outline or hole may already be refused here.
        // Whatever is then left in region, ExtrudeRegion has to answer 0.
        MakeRegion(&region, r.outline, r.holes);
        CStlSolid s;
        // A facet already in the solid tells appending nothing apart from clearing the list: the
        // count must stay 1, not drop to 0.
        s.facets.AddNew()->p[1] = CPoint3D(1, 0, 0);
        EXPECT_EQ(ExtrudeRegion(&s, region, r.z1, r.z2, 0.01, 0.01), 0);
        EXPECT_EQ(s.facets.GetSize(), 1);
    }
    CCadObject empty;
    CStlSolid s;
    EXPECT_EQ(ExtrudeRegion(&s, empty, 0, 1, 0.01, 0.01), 0);
    CCadObject polyline;
    MakeLoop(&polyline, Rect(0, 0, 1, 1));
    EXPECT_EQ(ExtrudeRegion(&s, polyline, 0, 1, 0.01, 0.01), 0) << "not a region";
    EXPECT_EQ(s.facets.GetSize(), 0);
    EXPECT_LE(shown.size(), 1u);
}

// ---- admesh as the peer ----

const char* kAdmesh = "/usr/bin/admesh";

// What was read from one run. The test looks labels up with at(), which throws on a missing one,
// and a volume left at NAN fails EXPECT_NEAR, so output that could not be parsed does not pass as
// zeros.
struct AdmeshReport
{
    std::map<std::string, std::pair<int, int>> counts; // label: original, final
    std::map<std::string, int> stats;
    double volume = NAN;
};

// Runs the tool through a pipe, with its error output joined to the normal output, and sorts the
// lines by their shape: two numbers after the colon go to counts, a single one to stats.
AdmeshReport RunAdmesh(const std::string& path)
{
    AdmeshReport r;
    FILE* pipe = ::popen((std::string(kAdmesh) + " '" + path + "' 2>&1").c_str(), "r");
    if (!pipe)
        return r;
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string label = line.substr(0, colon);
        while (!label.empty() && label.back() == ' ')
            label.pop_back();
        int a = -1, b = -1;
        // The number of values read tells the lines apart: 0 0 after the colon gives two, 0 gives
        // one, and plain text gives none and is passed over. The number of parts goes to stats
        // even if a second number is read.
        const int n = std::sscanf(line.c_str() + colon + 1, "%d %d", &a, &b);
        if (n == 2 && label.rfind("Number of parts", 0) != 0)
            r.counts[label] = {a, b};
        else if (n >= 1)
            r.stats[label] = a;
        // The volume can stand behind another label on the same line, so its colon is looked for
        // from the word onwards, not taken from the first colon.
        const size_t v = line.find("Volume");
        if (v != std::string::npos)
            std::sscanf(line.c_str() + line.find(':', v) + 1, "%lf", &r.volume);
    }
    return r;
}

// A star-shaped outline with holes on a ring inside it; some outline segments bulge out.
void RandomRegion(std::mt19937& rng, CCadObject* region, GEOSGeometry** flatArea, int* corners)
{
    std::uniform_int_distribution<int> n(6, 48), holes(0, 5), holeCorners(3, 10);
    const polyfix::Polygon p = polyfix::RandomPolygon(rng, n(rng), holes(rng), holeCorners(rng));
    *corners = static_cast<int>(p.outer.size());
    Loop outline;
    // Vertices 2, 7, 12 and so on carry a bulge, each for the segment ending there. The smallest
    // outline, of six corners, gets one arc, at vertex 2.
    for (size_t i = 0; i < p.outer.size(); ++i)
        outline.push_back({p.outer[i].x, p.outer[i].y, i % 5 == 2 ? 0.1 : 0.0});
    std::vector<Loop> holeLoops;
    for (const auto& h : p.holes)
    {
        Loop l;
        for (const polyfix::Pt& q : h)
            l.push_back({q.x, q.y});
        holeLoops.push_back(l);
    }
    // A failure here leaves only this function, with flatArea still null; the caller's check of
    // the area then stops the test.
    ASSERT_TRUE(MakeRegion(region, outline, holeLoops));
    // The area the slab must have: the region with its arcs flattened, by GEOS.
    CCadObject flat;
    flat.Copy(*region);
    // The same 0.01 as in the extrusion below. With other chords the areas could differ by more
    // than the 1e-9 allowed for the volume.
    flat.FlattenRegionArcs(0.01);
    const auto ring = [](CCadObject& e)
    {
        CVertexList v;
        e.GetPolylineVertices(&v);
        polyfix::Ring r;
        // The last vertex repeats the first and is left out, so a closed square of five vertices
        // gives a ring of four.
        for (int i = 0; i + 1 < v.GetSize(); ++i)
            r.push_back({v.GetAt(i)->x, v.GetAt(i)->y});
        return r;
    };
    polyfix::Polygon fp;
    fp.outer = ring(flat);
    for (int i = 0; i < flat.GetRegionHoleCount(); ++i)
        fp.holes.push_back(ring(*flat.GetRegionHole(i)));
    *flatArea = polyfix::GeosPolygon(fp);
}

TEST_F(RegionExtrusion, AdmeshAcceptsEverySlabUnchanged)
{
    if (::access(kAdmesh, X_OK) != 0)
        GTEST_SKIP() << "admesh is not installed";
    ASSERT_TRUE(InstallGeosContext());
    TempDir dir;
    std::mt19937 rng(20261229);
    std::uniform_real_distribution<double> base(-2, 2), height(0.5, 5);
    for (int trial = 0; trial < 30; ++trial)
    {
        SCOPED_TRACE(trial);
        CCadObject region;
        GEOSGeometry* raw = nullptr;
        int corners = 0;
        RandomRegion(rng, &region, &raw, &corners);
        CGeosGeometryPtr area(raw);
        ASSERT_TRUE(area.Get());
        // The height is at least 0.5, so the two caps never fall together.
        const double z1 = base(rng), h = height(rng);
        CStlFile doc;
        CStlSolid* s = doc.solids.AddNew();
        ASSERT_EQ(ExtrudeRegion(s, region, z1, z1 + h, 0.01, 0.01), 1);
        const std::string path = dir.file("slab.stl");
        ASSERT_EQ(doc.SaveBinary(path.c_str()), 1);
        const AdmeshReport r = RunAdmesh(path);
        const int facets = s->facets.GetSize();
        EXPECT_EQ(r.counts.at("Number of facets"), std::make_pair(facets, facets));
        EXPECT_EQ(r.counts.at("Total disconnected facets"), std::make_pair(0, 0));
        // A slab is one connected part even with holes, since the hole walls join both caps. The
        // other figures count defects or repairs and must be 0.
        for (const char* stat : {"Number of parts", "Degenerate facets", "Edges fixed", "Facets removed",
                                 "Facets added", "Facets reversed", "Backwards edges", "Normals fixed"})
            EXPECT_EQ(r.stats.at(stat), std::string(stat) == "Number of parts" ? 1 : 0) << stat;
        const double expected = polyfix::GeosArea(area.Get()) * h;
        // Looser than the check of the solid in memory, because the file read by admesh is binary
        // STL, which stores coordinates as 32-bit floats.
        EXPECT_NEAR(r.volume, expected, 1e-6 * expected);
        EXPECT_NEAR(s->GetVolume(0), expected, 1e-9 * expected);
    }
    EXPECT_TRUE(shown.empty());
}
} // namespace

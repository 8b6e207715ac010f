// Curves from POLYLINE entities (vertex blocks, spline frames) and extended entity data.
#include "DxfTestFiles.h"
#include "TempDir.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfXdata.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{

// The curve of the first POLYLINE of a file made of the given entity groups.
GeoCurve* polylineCurve(const DxfGroups& entities, bool binary = false)
{
    TempDir dir;
    const DxfGroups file = DxfEntitiesFile(entities);
    WriteWholeFile(dir.file("p.dxf"), binary ? DxfBinary(file) : DxfAscii(file));
    GeoDxfFile* h = GeoDxfOpen(dir.file("p.dxf").c_str(), GEO_DXF_READ);
    // A null result therefore means either that the file did not open or that no curve could be
    // built, so a test expecting null cannot tell the two apart.
    if (!h)
        return nullptr;
    GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK);
    GeoCurve* c = GeoDxfReadCurve(h, nullptr);
    // The curve stays usable after the reader is closed and the temporary directory is gone. The
    // caller owns it and releases it with GeoCurveFree.
    GeoDxfClose(h);
    return c;
}

// Flattens the block chain into one vector: the curve's own data comes first, then the entries of
// its `more` list in order. The pointers are borrowed from the curve and must not be used after
// GeoCurveFree.
std::vector<const GeoPolylineData*> blocksOf(const GeoCurve* c)
{
    auto* d = static_cast<const GeoPolylineData*>(c->data);
    std::vector<const GeoPolylineData*> blocks{d};
    for (GeoListNode* n = GeoListFirst(d->more); n; n = GeoNodeNext(n))
        blocks.push_back(static_cast<const GeoPolylineData*>(GeoNodeData(n)));
    return blocks;
}

} // namespace

TEST(DxfPolyline, OpenAndClosedPolylines)
{
    // Each row is x, y, bulge, where the bulge belongs to the segment that starts at that vertex.
    const std::vector<std::vector<double>> v{{0, 0, 0.5}, {4, 0, 0}, {4, 3, -0.25}};
    for (int closed : {0, 1})
    {
        SCOPED_TRACE(closed);
        for (bool binary : {false, true})
        {
            GeoCurve* c = polylineCurve(DxfPolyline(v, closed), binary);
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->type, GEO_POLYLINE);
            auto* d = static_cast<const GeoPolylineData*>(c->data);
            // Closing is stored as a repeated first vertex, so three file vertices become four and
            // no special closing segment is needed.
            ASSERT_EQ(d->count, 3 + closed);
            EXPECT_DOUBLE_EQ(c->start.t, 0);
            // The parameter advances by one per segment, and the end index names the last segment
            // counted from zero. Three open vertices give t from 0 to 2 and index 1; closed, they
            // give t up to 3 and index 2.
            EXPECT_DOUBLE_EQ(c->end.t, 2 + closed);
            EXPECT_EQ(c->end.index, 1 + closed);
            EXPECT_DOUBLE_EQ(d->vertices[0].bulge, 0.5);
            // Open: the last vertex's bulge is not used. Closed: it bends the closing segment.
            EXPECT_DOUBLE_EQ(d->vertices[2].bulge, closed ? -0.25 : 0.0);
            if (closed)
            {
                EXPECT_DOUBLE_EQ(d->vertices[3].x, 0);
                // The repeated vertex has a bulge of 0 rather than the 0.5 of the vertex it
                // copies, because no segment starts there.
                EXPECT_DOUBLE_EQ(d->vertices[3].bulge, 0);
            }
            EXPECT_DOUBLE_EQ(c->box.xmax, 4);
            GeoCurveFree(c);
        }
    }
}

TEST(DxfPolyline, LongPolylinesSplitIntoBlocks)
{
    struct Case
    {
        int vertices;
        int closed;
        std::vector<int> counts;
    };
    // Neighbouring blocks share a vertex, so the counts add up to more than the vertices in the
    // file: 10000 + 10000 + 5003 is 25003, less two shared ones is 25001. Closing adds one stored
    // vertex, which is why 9999 closed vertices just fill a block and 10000 closed ones spill into
    // a second block of 2.
    const Case cases[] = {
        {25001, 0, {10000, 10000, 5003}},
        {10000, 0, {10000}},
        {10001, 0, {10000, 2}}, // no block holds more than 10000 vertices
        {9999, 1, {10000}},
        {10000, 1, {10000, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertices);
        std::vector<std::vector<double>> v;
        for (int i = 0; i < c.vertices; ++i)
            v.push_back({double(i), double(i % 7), i % 3 ? 0.0 : 0.125});
        GeoCurve* curve = polylineCurve(DxfPolyline(v, c.closed));
        ASSERT_NE(curve, nullptr);
        const std::vector<const GeoPolylineData*> blocks = blocksOf(curve);
        ASSERT_EQ(blocks.size(), c.counts.size());
        int index = 0; // vertex number of each block's first vertex
        for (size_t b = 0; b < blocks.size(); ++b)
        {
            EXPECT_EQ(blocks[b]->count, c.counts[b]) << b;
            EXPECT_LE(blocks[b]->count, blocks[b]->capacity);
            EXPECT_DOUBLE_EQ(blocks[b]->vertices[0].x, double(index % c.vertices)) << b;
            EXPECT_DOUBLE_EQ(blocks[b]->vertices[0].bulge, index % 3 ? 0.0 : 0.125) << b;
            // A shared vertex keeps its bulge only in the block where its segment starts. Vertex
            // 9999 has bulge 0.125 at the start of the second block but 0 at the end of the first.
            EXPECT_DOUBLE_EQ(blocks[b]->vertices[blocks[b]->count - 1].bulge, 0.0) << b;
            // Steps by one less than the count because the last vertex is met again as the next
            // block's first. For 25001 vertices the starts are 0, 9999 and 19998, and the final
            // value is 25000.
            index += blocks[b]->count - 1;
        }
        EXPECT_EQ(index, c.vertices - 1 + c.closed);
        EXPECT_DOUBLE_EQ(curve->end.t, c.vertices - 1 + c.closed);
        EXPECT_DOUBLE_EQ(curve->box.xmax, c.vertices - 1);
        GeoCurveFree(curve);
    }
}

TEST(DxfPolyline, EmptyPolylineGivesNoCurve)
{
    EXPECT_EQ(polylineCurve(DxfPolyline({}, 1)), nullptr);
}

TEST(DxfPolyline, SplineFrames)
{
    struct Case
    {
        int surface;
        int closed;
        int flagged;
        int expectedPoints; // 0: no curve
        int expectedOrder;
    };
    // Surface type 5 gives order 3 and type 6 gives order 4. An open frame keeps its control
    // points as they are, while a closed one gains order - 1 more: 5 + 3 = 8 for order 4, and 4 +
    // 2 = 6 for order 3.
    const Case cases[] = {
        {6, 1, 5, 8, 4}, {6, 0, 5, 5, 4}, {5, 0, 4, 4, 3},
        {5, 1, 4, 6, 3}, {7, 0, 5, 0, 0}, // not a spline type
        {6, 0, 3, 0, 0},                  // fewer control points than the order
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.surface) + " " + std::to_string(c.closed) + " " +
                     std::to_string(c.flagged));
        std::vector<std::vector<double>> v;
        for (int i = 0; i < c.flagged; ++i)
        {
            v.push_back({double(i), double(i * i), 0, 16});
            v.push_back({100.0 + i, -50.0, 0, 8}); // fitted vertices are not control points
        }
        // In DXF polyline flags, 1 marks a closed polyline and 4 says that spline-fit vertices are
        // present.
        GeoCurve* curve = polylineCurve(DxfPolyline(v, c.closed | 4, c.surface));
        if (!c.expectedPoints)
        {
            EXPECT_EQ(curve, nullptr);
            continue;
        }
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->type, GEO_SPLINE);
        auto* s = static_cast<const GeoSplineData*>(curve->data);
        EXPECT_EQ(s->n, c.expectedPoints);
        EXPECT_EQ(s->k, c.expectedOrder);
        // With three doubles per point, index 3 is the x of the second control point and index 5
        // is its third value, expected to be 1.
        EXPECT_DOUBLE_EQ(s->points[3], 1.0);
        EXPECT_DOUBLE_EQ(s->points[5], 1.0);
        // The fitted vertices lie at x = 100 and beyond, so a box ending at flagged - 1 shows that
        // none of them got in.
        EXPECT_DOUBLE_EQ(curve->box.xmax, c.flagged - 1);
        GeoCurveFree(curve);
    }
}

TEST(DxfPolyline, ExtendedDataOfRegisteredApplications)
{
    // The group codes expected in the application's data: a string, an integer and two reals. The
    // code 1040 appears twice because there are two reals, and the count passed at registration
    // must match the array.
    const int hollam[] = {1000, 1070, 1040, 1040};
    const int spare[] = {1000};
    struct Case
    {
        bool filter;
        std::vector<const char*> wanted;
        int keepAll;
        std::vector<std::string> expected;
    };
    // Without a filter the data of both registered applications is kept. With one, only the names
    // added to it pass, so an empty list keeps nothing unless keepAllApplications is set.
    const Case cases[] = {
        {false, {}, 0, {"HOLLAM", "SPARE"}},
        {true, {"SPARE"}, 0, {"SPARE"}},
        {true, {}, 0, {}},
        {true, {}, 1, {"HOLLAM", "SPARE"}},
    };
    for (const Case& c : cases)
    {
        GeoDxfFile* h = GeoDxfOpen(DxfFixture("xdata.dxf").c_str(), GEO_DXF_READ);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(GeoDxfRegisterApp(h, "HOLLAM", hollam, 4));
        ASSERT_TRUE(GeoDxfRegisterApp(h, "SPARE", spare, 1));
        GeoDxfFilter* filter = c.filter ? GeoDxfFilterNew(-1, nullptr, GEO_DXF_ANY_COLOUR) : nullptr;
        if (filter)
        {
            filter->keepAllApplications = c.keepAll;
            for (const char* name : c.wanted)
                GeoDxfFilterAddApp(filter, name);
        }
        ASSERT_TRUE(GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK));
        GeoDxfEntity* e = GeoDxfReadEntity(h, filter);
        ASSERT_NE(e, nullptr);
        std::vector<std::string> apps;
        for (GeoListNode* n = GeoListFirst(e->xdata); n; n = GeoNodeNext(n))
            apps.push_back(GeoDxfXdataApp(static_cast<const GeoDxfXdata*>(GeoNodeData(n))));
        EXPECT_EQ(apps, c.expected);
        if (!c.expected.empty() && c.expected[0] == "HOLLAM")
        {
            auto* x = static_cast<const GeoDxfXdata*>(GeoListFirstData(e->xdata));
            EXPECT_STREQ(GeoDxfXdataString(x, 1001), "HOLLAM");
            EXPECT_STREQ(GeoDxfXdataString(x, 1000), "rib");
            EXPECT_EQ(GeoDxfXdataInt(x, 1070), 12);
            EXPECT_DOUBLE_EQ(GeoDxfXdataReal(x, 1040, 0), 0.25);
            // The last argument picks the occurrence of a repeated code, counted from zero.
            EXPECT_DOUBLE_EQ(GeoDxfXdataReal(x, 1040, 1), 0.75);
        }
        EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 11), 1.0); // the entity's own groups are intact
        GeoDxfEntityFree(e);
        // Null with a status of 0 means that the entities ran out, not that reading failed.
        EXPECT_EQ(GeoDxfReadEntity(h, filter), nullptr);
        EXPECT_EQ(GeoDxfReadStatus(h), 0);
        GeoDxfFilterFree(filter);
        GeoDxfClose(h);
    }
}

TEST(DxfPolyline, ExtendedDataWithoutRegistrationIsSkipped)
{
    GeoDxfFile* h = GeoDxfOpen(DxfFixture("xdata.dxf").c_str(), GEO_DXF_READ);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK));
    GeoDxfEntity* e = GeoDxfReadEntity(h, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(GeoListCount(e->xdata), 0);
    GeoDxfEntityFree(e);
    // Registration refuses an empty name, and also code 10, an ordinary coordinate group outside
    // the extended data range that starts at 1000.
    EXPECT_FALSE(GeoDxfRegisterApp(h, "", nullptr, 0));
    const int bad[] = {10};
    EXPECT_FALSE(GeoDxfRegisterApp(h, "X", bad, 1));
    GeoDxfClose(h);
}

TEST(PolylineData, GrowthPastTheLargestCountFails)
{
    GeoPolylineData* data = GeoPolylineDataNew(4);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(GeoPolylineDataAppend(data, {0, 0}, 0));
    ASSERT_TRUE(GeoPolylineDataAppend(data, {1, 0}, 0));
    // The argument is the number of extra vertices, to which the current count and ten spare are
    // added. With two vertices present, even the maximum less 10 comes to two more than an int can
    // hold.
    for (int n : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 10})
        EXPECT_EQ(GeoPolylineDataGrow(data, n), nullptr) << n;
    // A refused growth leaves the block intact, with its vertices still counted and able to grow
    // by a reasonable amount.
    EXPECT_EQ(GeoDataCount(data), 2);
    EXPECT_EQ(GeoPolylineDataGrow(data, 100), data);
    GeoPolylineDataFree(data);
}

// A block built one vertex at a time is reallocated a few dozen times, not once every ten
// vertices (which makes building a long polyline quadratic).
TEST(PolylineData, AppendingOneByOneGrowsGeometrically)
{
    GeoPolylineData* data = GeoPolylineDataNew(1);
    ASSERT_NE(data, nullptr);
    constexpr int kCount = 200000;
    int changes = 0, capacity = GeoDataCapacity(data);
    for (int i = 0; i < kCount; ++i)
    {
        ASSERT_TRUE(GeoPolylineDataLineTo(data, {double(i), double(i % 7)}));
        if (GeoDataCapacity(data) != capacity)
        {
            ++changes;
            capacity = GeoDataCapacity(data);
        }
    }
    // Doubling from 1 passes 200000 after 18 steps, so 40 leaves room for a smaller growth factor,
    // whereas steps of ten would need about 20000.
    EXPECT_LE(changes, 40);
    ASSERT_EQ(GeoDataCount(data), kCount);
    for (int i : {0, 1, 12345, kCount - 1})
    {
        EXPECT_EQ(data->vertices[i].x, double(i));
        EXPECT_EQ(data->vertices[i].y, double(i % 7));
        EXPECT_EQ(data->vertices[i].bulge, 0.0);
    }
    // a request for a known count still gets all of it, with the spare ten
    const int count = GeoDataCount(data);
    ASSERT_EQ(GeoPolylineDataGrow(data, 1000000), data);
    EXPECT_GE(GeoDataCapacity(data), count + 1000000 + 10);
    GeoPolylineDataFree(data);
}

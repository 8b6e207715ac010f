// Curves of huge coordinates: their line approximation stays within a bounded number of
// points, so a drawing holding one loads in a bounded time.
#include "RecordBytes.h"

#include "core/MioMemFile.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class HugeCurveTest : public RecordTest
{
};

// A file that cannot be opened gives an empty vector and no error, so each caller checks the size
// before using the bytes.
std::vector<unsigned char> ReadFixture(const std::string& name)
{
    const char* dir = std::getenv("HOLLAM_FIXTURES");
    std::ifstream in(std::string(dir ? dir : "") + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A null curve counts as 0 points; any other must be a polyline.
int Count(const GeoCurve* c)
{
    return c ? GeoPolylineGetCount(c) : 0;
}

TEST_F(HugeCurveTest, DrawingWithAHugeDerivedCurveLoads)
{
    // first byte: the container mode of the block reader's fuzz target
    const std::vector<unsigned char> bytes = ReadFixture("drawing/slow_derived_curve.bin");
    ASSERT_GT(bytes.size(), 1u);
    CMioMemFile file(bytes.data() + 1, static_cast<UINT>(bytes.size() - 1), 0);
    // The first byte holds two switches. Bit 1 clear marks the data as a file image, and bit 0 set
    // loads into the borrowing container. A byte of 0 gives a file image read into owner; a byte
    // of 3 gives no file image, read into borrowed.
    file.m_bFileImage = (bytes[0] & 2) ? 0 : 1;
    CGVKCurves owner;
    // Declared after owner, so it is destroyed first and never outlives the container it borrows
    // from.
    CGVKCurves borrowed(&owner);
    CGVKCurves& c = (bytes[0] & 1) ? borrowed : owner;
    // Refusing the data is as good as loading it, provided a message says so. What matters is that
    // the call comes to an end.
    if (!c.Load(&file, FALSE, TRUE, FALSE, FALSE))
    {
        EXPECT_FALSE(messages.empty());
        return;
    }
    ASSERT_GT(c.GetSize(), 0);
    for (int i = 0; i < c.GetSize(); ++i)
    {
        CCadObject* o = c.GetAt(i);
        const GeoCurve* d = o->derivedCurve.get();
        if (d)
        {
            // The limit is worked out from the source curve, so each object is measured against
            // its own.
            EXPECT_LE(Count(d), MaxApproximationPoints(o->curve.get())) << i;
        }
    }
}

TEST_F(HugeCurveTest, DrawingWithASplineThatNeverFlattensLoads)
{
    // A spline record whose control values never come out flat: the sampling of one
    // curve is bounded, so the load ends.
    const std::vector<unsigned char> bytes = ReadFixture("drawing/slow_spline_sample.bin");
    ASSERT_GT(bytes.size(), 1u);
    CMioMemFile file(bytes.data() + 1, static_cast<UINT>(bytes.size() - 1), 0);
    file.m_bFileImage = (bytes[0] & 2) ? 0 : 1;
    CGVKCurves owner;
    CGVKCurves borrowed(&owner);
    CGVKCurves& c = (bytes[0] & 1) ? borrowed : owner;
    if (!c.Load(&file, FALSE, TRUE, FALSE, FALSE))
        return;
    for (CCadObject* o : c)
    {
        // Inserts are expanded before derivedCurve is read, so the point limit is checked on what
        // the object holds afterwards.
        if (o->type == CAD_OBJ_BLOCK_INSERT)
            o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        if (const GeoCurve* d = o->derivedCurve.get())
        {
            EXPECT_LE(Count(d), MaxApproximationPoints(o->curve.get()));
        }
    }
}

TEST_F(HugeCurveTest, ApproximationIsCappedAndKeepsTheEnds)
{
    struct Row
    {
        const char* name;
        double size;
    };
    // At a tolerance of 0.02 a circle of radius 1e9 would take about half a million chords, and
    // one of 1e14 about 157 million. Both sizes therefore need the cap.
    const Row rows[] = {{"huge", 1e9}, {"hostile", 1e14}};
    for (const Row& r : rows)
    {
        const double s = r.size;
        GeoCurvePtr ellipse(GeoEllipseNew({s, -s}, s, s / 3, 0.3));
        const GeoPoint pts[] = {{0, 0}, {s, s}, {2 * s, -s}, {3 * s, 2 * s}, {4 * s, 0}};
        GeoCurvePtr spline(GeoSplineInterpolatePoints(pts, 5));
        for (const GeoCurve* curve : {ellipse.get(), spline.get()})
        {
            ASSERT_NE(curve, nullptr) << r.name;
            GeoCurvePtr lines(ApproximateByLines(curve, 0.02));
            ASSERT_NE(lines, nullptr) << r.name;
            EXPECT_LE(Count(lines.get()), MaxApproximationPoints(curve)) << r.name;
            // The lower bound rules out a cap that is kept by reducing the curve to a handful of
            // points.
            EXPECT_GT(Count(lines.get()), 100) << r.name;
            GeoPoint a, b, p, q;
            ASSERT_TRUE(GeoCurveStartPoint(curve, &a) && GeoCurveEndPoint(curve, &b));
            ASSERT_TRUE(GeoCurveStartPoint(lines.get(), &p) && GeoCurveEndPoint(lines.get(), &q));
            // The allowance grows with the curve, because the rounding of doubles does too: it is
            // 1 unit at size 1e9 and 100,000 units at 1e14.
            EXPECT_NEAR(p.x, a.x, 1e-9 * s) << r.name;
            EXPECT_NEAR(p.y, a.y, 1e-9 * s) << r.name;
            EXPECT_NEAR(q.x, b.x, 1e-9 * s) << r.name;
            EXPECT_NEAR(q.y, b.y, 1e-9 * s) << r.name;
        }
    }
}

TEST_F(HugeCurveTest, NormalCurvesKeepTheirToleranceWithinTheCap)
{
    GeoCurvePtr ellipse(GeoEllipseNew({0, 0}, 1000, 400, 0.2));
    GeoCurvePtr lines(ApproximateByLines(ellipse.get(), 0.02));
    ASSERT_NE(lines, nullptr);
    const int n = Count(lines.get());
    // Staying below the cap shows that the tolerance, and not the cap, decided the number of
    // points.
    EXPECT_LT(n, kMaxApproximationPoints);
    // every chord's middle lies within the tolerance of the ellipse
    int far = 0;
    // n points make n - 1 segments, hence the i + 1.
    for (int i = 0; i + 1 < n; ++i)
    {
        int isArc = 0;
        GeoPoint p1, p2, centre;
        double bulge = 0, radius = 0, sweep = 0;
        ASSERT_TRUE(
            GeoPolylineGetSegment(lines.get(), i, &isArc, &p1, &p2, &bulge, &centre, &radius, &sweep));
        const GeoPoint m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
        GeoParam t;
        GeoPoint foot;
        // The middle of a short chord is about where it strays furthest from the curve. A middle
        // that cannot be located on the ellipse counts as too far, so a failed search cannot hide
        // an error; 1e-9 allows for rounding.
        if (!GeoCurveLocatePoint(ellipse.get(), m, &t, &foot) ||
            std::hypot(foot.x - m.x, foot.y - m.y) > 0.02 + 1e-9)
            ++far;
    }
    EXPECT_EQ(far, 0);
}
} // namespace

namespace
{
// A tolerance far finer than the curve shows is bounded by a millionth of the curve's size:
// the line stays within that bound of the curve and takes a few thousand points, not the
// cap's hundred thousand walked four times over.
TEST_F(HugeCurveTest, AFineToleranceIsBoundedByTheCurvesSize)
{
    GeoCurvePtr ellipse(GeoEllipseNew({0, 0}, 1000, 400, 0.2));
    const GeoPoint pts[] = {{0, 0}, {10, 10}, {20, -10}, {30, 20}, {40, 0}};
    GeoCurvePtr spline(GeoSplineInterpolatePoints(pts, 5));
    for (const GeoCurve* curve : {ellipse.get(), spline.get()})
    {
        ASSERT_NE(curve, nullptr);
        GeoCurvePtr lines(ApproximateByLines(curve, 1e-12));
        ASSERT_NE(lines, nullptr);
        const int n = Count(lines.get());
        EXPECT_GT(n, 100);
        // 20,000 is well under the cap, so a line that merely ran into the cap would fail here.
        EXPECT_LT(n, 20000);
        // The size is the longer side of the bounding box. For a curve 2000 wide, a millionth of
        // it is 0.002, and the check below allows twice that, 0.004.
        const double size = std::max(curve->box.xmax - curve->box.xmin, curve->box.ymax - curve->box.ymin);
        int far = 0;
        for (int i = 0; i + 1 < n; ++i)
        {
            GeoPoint p1, p2;
            ASSERT_TRUE(
                GeoPolylineGetSegment(lines.get(), i, nullptr, &p1, &p2, nullptr, nullptr, nullptr, nullptr));
            const GeoPoint m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
            GeoParam t;
            GeoPoint foot;
            if (!GeoCurveLocatePoint(curve, m, &t, &foot) ||
                std::hypot(foot.x - m.x, foot.y - m.y) > 2e-6 * size)
                ++far;
        }
        EXPECT_EQ(far, 0);
    }
}
} // namespace

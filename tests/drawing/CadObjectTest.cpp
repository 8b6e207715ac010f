// The entity: kind table, masks, closedness, names, colour, copy, selection and building.
#include "CadTestSupport.h"

#include "drawing/CadObject.h"
#include "drawing/OwnedPtrArray.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// in is the expected answer to whether the kind's bit is present in the mask.
struct MaskCase
{
    int type;
    int mask;
    bool in;
};

class MaskTest : public CadTestWithParam<MaskCase>
{
};

TEST_P(MaskTest, TypeBitInMask)
{
    CCadObject e;
    e.type = static_cast<short>(GetParam().type);
    EXPECT_EQ(e.IsTypeInMask(GetParam().mask) != 0, GetParam().in) << "type " << GetParam().type;
}

// Kinds 1 to 12 use bit type - 1, so 12 gives 0x800. The texts 13 to 15 are found by 0x7000, and
// 14 also by 0x1000 alone. Kind 24 has no bit, so from 25 on the bit is type - 2: 25 gives
// 0x800000. Kinds 0, 24, 29 and -3 fail even against -1, which has all bits set.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MaskTest,
    ::testing::Values(MaskCase{1, 0x1, true}, MaskCase{1, 0x2, false}, MaskCase{6, 0x20, true},
                      MaskCase{9, 0x100, true}, MaskCase{12, 0x800, true}, MaskCase{12, 0x7000, false},
                      MaskCase{13, 0x7000, true}, MaskCase{14, 0x7000, true}, MaskCase{15, 0x7000, true},
                      MaskCase{14, 0x1000, true}, MaskCase{16, 0x8000, true}, MaskCase{16, 0x7000, false},
                      MaskCase{17, 0x10000, true}, MaskCase{23, 0x7F0000, true}, MaskCase{25, 0x800000, true},
                      MaskCase{26, 0x1000000, true}, MaskCase{27, 0x2000000, true},
                      MaskCase{28, 0x4000000, true}, MaskCase{0, -1, false}, MaskCase{24, -1, false},
                      MaskCase{29, -1, false}, MaskCase{-3, -1, false}));

TEST_F(CadTest, FirstTwelveKindsEachOwnOneBit)
{
    for (int t = 1; t <= 12; ++t)
    {
        CCadObject e;
        e.type = static_cast<short>(t);
        EXPECT_TRUE(e.IsTypeInMask(1 << (t - 1))) << t;
        // The complement holds the other 31 bits, so a kind that answered to a second bit would be
        // caught here.
        EXPECT_FALSE(e.IsTypeInMask(~(1 << (t - 1)))) << t;
    }
}

TEST(CadObjectKinds, TableIsIndexedByTagAndNamesTheDisplayedKinds)
{
    // Every entry must stand at the index equal to its tag; an entry added out of place would give
    // a kind the properties of another.
    for (int t = 0; t < kCadObjectKindCount; ++t)
        ASSERT_EQ(FindCadObjectKind(t)->tag, t);
    EXPECT_EQ(FindCadObjectKind(29), nullptr);
    EXPECT_EQ(FindCadObjectKind(-1), nullptr);
    // Kinds 0 and 24 have entries, unlike 29 and -1, but they carry no name and no curve. A caller
    // has to allow for both a null entry and a nameId of 0.
    EXPECT_EQ(FindCadObjectKind(0)->nameId, 0u);
    EXPECT_EQ(FindCadObjectKind(24)->nameId, 0u);
    EXPECT_EQ(FindCadObjectKind(14)->nameId, 63451u);
    EXPECT_EQ(FindCadObjectKind(15)->nameId, 63451u);
    EXPECT_FALSE(FindCadObjectKind(0)->hasCurve);
    EXPECT_FALSE(FindCadObjectKind(24)->hasCurve);
    EXPECT_TRUE(FindCadObjectKind(28)->hasCurve);
    // Only the kinds with a record of their own in this build make one.
    for (int t : {7, 9, 10})
    {
        ASSERT_NE(FindCadObjectKind(t)->makeData, nullptr) << t;
        EXPECT_NE(FindCadObjectKind(t)->makeData(), nullptr) << t;
    }
    // A line needs no record, so its makeData is null and must be tested before it is called.
    EXPECT_EQ(FindCadObjectKind(1)->makeData, nullptr);
}

struct NameCase
{
    int type;
    const char* name;
};

class TypeNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(TypeNameTest, DisplayName)
{
    // The string starts filled, so that the rows expecting an empty name prove the old text is
    // overwritten and not merely left alone.
    CString s("stale");
    GetCadObjectTypeName(&s, GetParam().type);
    EXPECT_STREQ(s.GetString(), GetParam().name);
}

// Several kinds share a name: 13 to 15 are all Text, and 17 and 23 are both Dimension. The name
// therefore cannot be used to find the kind again.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypeNameTest,
    ::testing::Values(NameCase{0, ""}, NameCase{1, "Line"}, NameCase{2, "Construction line"},
                      NameCase{3, "Ray"}, NameCase{4, "Arc"}, NameCase{5, "Circle"}, NameCase{6, "Polyline"},
                      NameCase{7, "Spline"}, NameCase{8, "Ellipse"}, NameCase{9, "Elliptical Arc"},
                      NameCase{10, "Point"}, NameCase{11, "Smart Shape"}, NameCase{12, "Region"},
                      NameCase{13, "Text"}, NameCase{14, "Text"}, NameCase{15, "Text"},
                      NameCase{16, "Raster image"}, NameCase{17, "Dimension"}, NameCase{23, "Dimension"},
                      NameCase{24, ""}, NameCase{25, "Block"}, NameCase{26, "Attribute"},
                      NameCase{27, "External Reference file (XRef)"}, NameCase{28, "Print area"},
                      NameCase{29, ""}, NameCase{-1, ""}));

struct ColorCase
{
    int in;
    int stored;
};

class ColorTest : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorTest, StoredOnlyWithinRange)
{
    CCadObject e;
    e.SetColor(static_cast<short>(GetParam().in));
    EXPECT_EQ(e.color, GetParam().stored);
}

// Values from -2 to 255 are stored as given and others become 7. The rows take both sides of each
// limit, -3 and -2, 255 and 256, and the lowest value a short can hold.
INSTANTIATE_TEST_SUITE_P(Values, ColorTest,
                         ::testing::Values(ColorCase{300, 7}, ColorCase{-2, -2}, ColorCase{-1, -1},
                                           ColorCase{-3, 7}, ColorCase{0, 0}, ColorCase{255, 255},
                                           ColorCase{256, 7}, ColorCase{-32768, 7}));

// The dimension kinds hear of the new colour; other kinds' data does not.
class ColorListener : public CCadObjectData
{
public:
    // seen belongs to the test and must outlive the listener. A clone shares the same pointer, so
    // it would report to the same variable.
    explicit ColorListener(int* seen) : m_seen(seen) {}
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<ColorListener>(m_seen); }
    void SetGeneratedTextColor(short c) override { *m_seen = c; }

private:
    int* m_seen;
};

TEST(CadObject, SetColorPassesTheColourToDimensionTextsOnly)
{
    // -100 is no colour that SetColor would store, so finding it unchanged means that the hook was
    // not called.
    int seen = -100;
    CCadObject dim;
    dim.type = CAD_OBJ_DIM_LINEAR;
    dim.data = std::make_unique<ColorListener>(&seen);
    dim.SetColor(300);
    // The listener receives the colour after the range check, 7, and not the 300 that was passed
    // in.
    EXPECT_EQ(seen, 7);
    seen = -100;
    CCadObject poly;
    poly.type = CAD_OBJ_POLYLINE;
    poly.data = std::make_unique<ColorListener>(&seen);
    // 3 is a valid colour, so it is the kind of the entity and not the value that keeps the hook
    // from being called.
    poly.SetColor(3);
    EXPECT_EQ(seen, -100);
}

enum class Shape
{
    Empty,
    Line,
    ConstructionLine,
    Arc,
    Circle,
    ClosedSquare,
    OpenPolyline,
    // The last point misses the first by 0.01 here and by 0.03 in the next shape, which places the
    // two on either side of the closing tolerance.
    AlmostClosed001,
    AlmostClosed003,
    Ellipse,
    FullEllipticalArc,
    HalfEllipticalArc,
    ClosedSpline,
    OpenSpline,
    Point,
};

struct ClosedCase
{
    Shape shape;
    bool closed;
};

// Expects a fresh entity, since Shape::Empty leaves e untouched and relies on its initial state.
void Build(CCadObject* e, Shape s)
{
    CVertexList pts;
    switch (s)
    {
    case Shape::Empty:
        break;
    case Shape::Line:
        e->SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
        break;
    case Shape::ConstructionLine:
        e->SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_CONSTRUCTION_LINE);
        break;
    case Shape::Arc:
        e->SetArcFromPoints({5, 0}, {0, 0}, {0, 5});
        break;
    case Shape::Circle:
        e->SetCircle({0, 0}, 5);
        break;
    case Shape::ClosedSquare:
        MakePolyline(e, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        break;
    case Shape::OpenPolyline:
        MakePolyline(e, {{0, 0}, {10, 0}, {10, 10}});
        break;
    case Shape::AlmostClosed001:
        MakePolyline(e, {{0, 0}, {10, 0}, {10, 10}, {0.01, 0}});
        break;
    case Shape::AlmostClosed003:
        MakePolyline(e, {{0, 0}, {10, 0}, {10, 10}, {0.03, 0}});
        break;
    case Shape::Ellipse:
        e->SetEllipse({0, 0}, 10, 5, 0);
        break;
    case Shape::FullEllipticalArc:
        // The angles span a whole turn, so the start and end coincide and the arc counts as
        // closed; the half arc below is the counterpart.
        e->SetEllipticalArc({0, 0}, 10, 5, 0, 0, 2 * kPi, TRUE, TRUE);
        break;
    case Shape::HalfEllipticalArc:
        e->SetEllipticalArc({0, 0}, 10, 5, 0, 0, kPi, TRUE, TRUE);
        break;
    case Shape::ClosedSpline:
        pts.AddVertex(0, 0, 1);
        pts.AddVertex(10, 0, 1);
        pts.AddVertex(10, 10, 1);
        pts.AddVertex(0, 10, 1);
        // The four points do not repeat the first one, yet the result is expected to be closed.
        // The closing is thus done by SetSplineFromList, while SetSpline, used for the open shape,
        // leaves the ends apart.
        e->SetSplineFromList(&pts);
        break;
    case Shape::OpenSpline:
        pts.AddVertex(0, 0, 1);
        pts.AddVertex(10, 5, 1);
        pts.AddVertex(20, 0, 1);
        e->SetSpline(&pts);
        break;
    case Shape::Point:
    {
        CCadPointParams p;
        p.x = 3;
        p.y = 4;
        e->SetPointObject(p);
        break;
    }
    }
}

class ClosedTest : public CadTestWithParam<ClosedCase>
{
};

TEST_P(ClosedTest, ByKind)
{
    CCadObject e;
    Build(&e, GetParam().shape);
    EXPECT_EQ(e.IsClosed() != 0, GetParam().closed) << static_cast<int>(GetParam().shape);
}

// Closedness is judged with a tolerance, as a gap of 0.01 passes and one of 0.03 does not. A point
// counts as closed too, so code that picks closed entities will also meet points.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClosedTest,
    ::testing::Values(ClosedCase{Shape::Empty, false}, ClosedCase{Shape::Line, false},
                      ClosedCase{Shape::ConstructionLine, false}, ClosedCase{Shape::Arc, false},
                      ClosedCase{Shape::Circle, true}, ClosedCase{Shape::ClosedSquare, true},
                      ClosedCase{Shape::OpenPolyline, false}, ClosedCase{Shape::AlmostClosed001, true},
                      ClosedCase{Shape::AlmostClosed003, false}, ClosedCase{Shape::Ellipse, true},
                      ClosedCase{Shape::FullEllipticalArc, true}, ClosedCase{Shape::HalfEllipticalArc, false},
                      ClosedCase{Shape::ClosedSpline, true}, ClosedCase{Shape::OpenSpline, false},
                      ClosedCase{Shape::Point, true}));

TEST_F(CadTest, CopyIsDeepKeepsTheIdAndIsNeverErased)
{
    CCadObject src(5);
    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(10, 5, 1);
    pts.AddVertex(20, 0, 1);
    ASSERT_TRUE(src.SetSpline(&pts));
    // The source gets values that a copy must not take over, this mark and the grips below, next
    // to those that it must.
    src.erased = 3;
    src.layer = 4;
    src.name = "part";
    src.links[1] = 77;
    src.GetCamAttributes(TRUE)->Bridges.AddBridge(VERTEX{1, 2}, 3.0, -1, 0.5);
    src.type2Grips.AddVertex(1, 1, 1);

    CCadObject dst(9);
    // Copy carries over kind, layer, name and links, and duplicates the curve, spline record and
    // cam attributes. The id stays 9, erased becomes 0, and type2Grips stays empty.
    dst.Copy(src);
    EXPECT_EQ(dst.id, 9);
    EXPECT_EQ(dst.erased, 0);
    EXPECT_EQ(dst.type, CAD_OBJ_SPLINE);
    EXPECT_EQ(dst.layer, 4);
    EXPECT_STREQ(dst.name.GetString(), "part");
    EXPECT_EQ(dst.links[1], 77);
    EXPECT_EQ(dst.type2Grips.GetSize(), 0);
    ASSERT_NE(dst.curve.get(), nullptr);
    EXPECT_NE(dst.curve.get(), src.curve.get());
    ASSERT_NE(dst.GetSplineData(), nullptr);
    EXPECT_NE(dst.GetSplineData(), src.GetSplineData());
    ASSERT_NE(dst.cam, nullptr);
    EXPECT_NE(dst.cam.get(), src.cam.get());
    EXPECT_EQ(dst.cam->Bridges.GetSize(), 1);

    // The copy owns its own record: changing the source leaves it alone.
    src.GetSplineData()->points.RemoveAll();
    // Had both entities shared one record, emptying the source would have left no points here. The
    // Bridges check after it does the same for the cam attributes.
    EXPECT_EQ(dst.GetSplineData()->points.GetSize(), 3);
    src.cam->Bridges.RemoveAll();
    EXPECT_EQ(dst.cam->Bridges.GetSize(), 1);
}

// before and after are the whole flag byte, so a bit changed by mistake fails the test as well.
struct SelectCase
{
    BOOL select;
    int mode;
    BYTE before;
    BYTE after;
};

class SelectTest : public ::testing::TestWithParam<SelectCase>
{
};

TEST_P(SelectTest, FlagBits)
{
    CCadObject e;
    e.flags = GetParam().before;
    e.Select(GetParam().select, GetParam().mode);
    EXPECT_EQ(e.flags, GetParam().after);
}

// Selecting sets 0x01, together with 0x08 in mode 1 or 0x20 in mode 2; mode 0 drops an earlier
// 0x08 or 0x20. Deselecting in mode 1 clears these three and keeps the rest: 0x2B, which is 0x20 +
// 0x08 + 0x02 + 0x01, becomes 0x02. Deselecting in mode 0 clears 0x04 as well.
INSTANTIATE_TEST_SUITE_P(Modes, SelectTest,
                         ::testing::Values(SelectCase{FALSE, 0, 0x05, 0x00}, SelectCase{FALSE, 1, 0x05, 0x04},
                                           SelectCase{TRUE, 1, 0x00, 0x09}, SelectCase{TRUE, 0, 0x08, 0x01},
                                           SelectCase{TRUE, 2, 0x00, 0x21}, SelectCase{TRUE, 0, 0x20, 0x01},
                                           SelectCase{FALSE, 1, 0x2B, 0x02}));

TEST(CadObject, ErasedEntityIsNeitherSelectedNorShowsGrips)
{
    CCadObject e;
    e.Select(TRUE, 1);
    EXPECT_TRUE(e.IsSelected());
    EXPECT_TRUE(e.ShowsGrips());
    e.erased = 1;
    EXPECT_FALSE(e.IsSelected());
    EXPECT_FALSE(e.ShowsGrips());
    // With -1 the entity answers as selected again without another Select. So erased only hides
    // the flag bits and does not clear them, and a plain test for nonzero would give the wrong
    // answer here.
    e.erased = -1;
    EXPECT_TRUE(e.IsSelected());
}

TEST_F(CadTest, AppendPointSkipsARepeatedPointAndAppendPointFastDoesNot)
{
    CCadObject slow;
    slow.AppendPoint(1, 2);
    slow.AppendPoint(1, 2);
    EXPECT_EQ(GeoPolylineGetCount(slow.curve.get()), 1);

    CCadObject fast;
    fast.AppendPointFast(1, 2);
    fast.AppendPointFast(1, 2);
    // The fast variant stores the repeated point, so a caller that must not have segments of zero
    // length has to filter the points or use AppendPoint.
    EXPECT_EQ(GeoPolylineGetCount(fast.curve.get()), 2);
    // The end parameter equals the number of segments, here 2 points and 1 segment. The fast path
    // has to advance it along with the vertex count.
    EXPECT_DOUBLE_EQ(fast.curve->end.t, 1.0);
}

TEST_F(CadTest, AppendPointFastFallsBackWhenTheArrayIsFull)
{
    CCadObject e;
    // The curve starts with one point and is sized for very few, so the 25 points that follow
    // outgrow the array and take the fallback.
    e.BeginPolylineSized(0, 0, 1);
    for (int i = 1; i <= 25; ++i)
        e.AppendPointFast(i, i % 2);
    EXPECT_EQ(GeoPolylineGetCount(e.curve.get()), 26);
    // 26 points make 25 segments. Points added by the fallback must keep the count, the end
    // parameter and the end point in step just as the fast path does.
    EXPECT_DOUBLE_EQ(e.curve->end.t, 25.0);
    GeoPoint last;
    ASSERT_TRUE(e.GetEndPoint(1, &last));
    EXPECT_DOUBLE_EQ(last.x, 25);
}

struct SweepCase
{
    double radius;
    bool arc;
};

class FlatArcTest : public CadTestWithParam<SweepCase>
{
};

TEST_P(FlatArcTest, ShortFlatArcsBecomeChords)
{
    // With a sweep of 0.05 an arc of radius 5 is 0.25 long and rises about 0.0016 above its chord;
    // at radius 30 it is 1.5 long and rises about 0.0094. The first is stored as a straight
    // segment, the second as an arc.
    const double r = GetParam().radius, sweep = 0.05;
    CCadObject e;
    e.AppendArcSegment({0, 0}, r, 0.0, sweep, 1, FALSE);
    ASSERT_EQ(GeoPolylineGetCount(e.curve.get()), 2);
    CSegment s;
    ASSERT_TRUE(e.GetSegment(&s, 0, TRUE, e.curve.get()));
    EXPECT_EQ(s.isArc != 0, GetParam().arc);
    // The end point is the same in either case, so replacing an arc by its chord opens no gap to
    // the next segment.
    EXPECT_NEAR(s.endX, r * std::cos(sweep), 1e-9);
    EXPECT_NEAR(s.endY, r * std::sin(sweep), 1e-9);

    // The same rule for the free curve builder.
    GeoCurvePtr c(NewPolylineAt(r, 0));
    CurveAppendBulgeSegment(c.get(), {0, 0}, {r * std::cos(sweep), r * std::sin(sweep)}, r, 0.0, sweep, 1);
    // Starts at a value that is neither answer. The null arguments are results this check does not
    // need.
    int isArc = -1;
    ASSERT_TRUE(
        GeoPolylineGetSegment(c.get(), 0, &isArc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(isArc != 0, GetParam().arc);
}

INSTANTIATE_TEST_SUITE_P(Radii, FlatArcTest, ::testing::Values(SweepCase{5.0, false}, SweepCase{30.0, true}));

TEST_F(CadTest, InsertedVertexSplitsAnArcIntoTwoArcsOfTheSameCircle)
{
    CCadObject e;
    e.SetArcFromPoints({5, 0}, {0, 0}, {-5, 0}); // upper half circle
    // The new vertex lies on the arc at 60 degrees, so the half circle splits into pi / 3 and 2 pi
    // / 3, both with the old radius of 5.
    const double c = std::cos(kPi / 3) * 5, s = std::sin(kPi / 3) * 5;
    e.InsertPolylineVertex(c, s, 0, 0, nullptr);
    // The entity began as a single arc, so the insertion must also have given it a curve that can
    // hold two segments.
    ASSERT_EQ(e.GetSegmentCount(e.curve.get()), 2);
    CSegment a, b;
    ASSERT_TRUE(e.GetSegment(&a, 0, TRUE, e.curve.get()));
    ASSERT_TRUE(e.GetSegment(&b, 1, TRUE, e.curve.get()));
    EXPECT_TRUE(a.isArc && b.isArc);
    EXPECT_NEAR(a.radius, 5, 1e-6);
    EXPECT_NEAR(b.radius, 5, 1e-6);
    EXPECT_NEAR(a.sweep, kPi / 3, 1e-6);
    EXPECT_NEAR(b.sweep, 2 * kPi / 3, 1e-6);
}

TEST_F(CadTest, SplineNeedsTwoDistinctPointsAndThenHasNoData)
{
    CCadObject e;
    CVertexList pts;
    pts.AddVertex(1, 1, 1);
    // The two points are 0.001 apart, which counts as the same point and leaves too few for a
    // spline.
    pts.AddVertex(1.001, 1, 1);
    EXPECT_FALSE(e.SetSpline(&pts));
    // A refused spline leaves no record behind, so a caller has to test the result before using
    // GetSplineData.
    EXPECT_EQ(e.data, nullptr);
    EXPECT_FALSE(e.SetSpline(nullptr));
}

TEST_F(CadTest, EllipticalArcAnglesAreWrappedWithTheEndNotBelowTheStart)
{
    CCadObject e;
    e.SetEllipticalArc({0, 0}, 10, 5, 0, 5.0, 1.0, TRUE, TRUE);
    ASSERT_NE(e.GetEllipticalArcData(), nullptr);
    EXPECT_DOUBLE_EQ(e.GetEllipticalArcData()->startAngle, 5.0);
    // An end below the start is raised by a full turn, 1.0 to about 7.28, so endAngle - startAngle
    // is the sweep and never negative. The end may therefore exceed 2 pi.
    EXPECT_NEAR(e.GetEllipticalArcData()->endAngle, 1.0 + 2 * kPi, 1e-12);

    // A polar angle of 45 degrees on a 10 x 5 ellipse is the parameter atan(2).
    e.SetEllipticalArc({0, 0}, 10, 5, 0, kPi / 4, kPi, FALSE, TRUE);
    // At 45 degrees x equals y, so 10 cos t = 5 sin t and tan t = 2.
    EXPECT_NEAR(e.GetEllipticalArcData()->startAngle, std::atan(2.0), 1e-12);

    // A value that is not finite becomes 0 rather than hanging the wrap.
    e.SetEllipticalArc({0, 0}, 10, 5, 0, std::nan(""), 1.0, TRUE, TRUE);
    EXPECT_DOUBLE_EQ(e.GetEllipticalArcData()->startAngle, 0.0);
}

// An arc given with its second axis the longer one still runs between the points its angles
// name: the kernel keeps the longer axis first, so the frame is turned and the angles follow.
TEST_F(CadTest, EllipticalArcWithTheLongerSecondAxisRunsBetweenItsPoints)
{
    // With polar TRUE the angles are taken directly as the parameter of the ellipse; with FALSE
    // they are directions from the centre and have to be converted first.
    struct Case
    {
        double a, b, rotation, start, end;
        BOOL polar;
    };
    // Four rows have the longer second axis, one of them with its end angle below its start. The
    // last row, 3 x 1, has the longer axis first and serves as the control.
    const Case cases[] = {
        {1, 3, 0, 0, kPi / 2, TRUE},  {1, 3, 0.4, 0.3, 2.5, TRUE}, {2, 5, -1.0, 4.0, 1.0, TRUE},
        {1, 3, 0.4, 0.3, 2.5, FALSE}, {3, 1, 0.4, 0.3, 2.5, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " from " << c.start);
        CCadObject e;
        e.type = CAD_OBJ_ELLIPTICAL_ARC;
        e.SetEllipticalArc({1, 2}, c.a, c.b, c.rotation, c.start, c.end, c.polar, c.polar);
        // Works out the expected point from the axes as given, apart from the entity's own angles.
        // For a direction, atan2(sin / b, cos / a) yields the parameter whose point lies that way;
        // the point is then turned by rotation and moved to the centre (1, 2).
        auto at = [&](double angle)
        {
            double t = angle;
            if (!c.polar)
                t = std::atan2(std::sin(angle) / c.b, std::cos(angle) / c.a);
            const double x = c.a * std::cos(t), y = c.b * std::sin(t);
            return GeoPoint{1 + std::cos(c.rotation) * x - std::sin(c.rotation) * y,
                            2 + std::sin(c.rotation) * x + std::cos(c.rotation) * y};
        };
        GeoPoint first{}, last{};
        ASSERT_TRUE(e.GetEndPoint(0, &first));
        ASSERT_TRUE(e.GetEndPoint(1, &last));
        // Points are compared and not the stored angles, because these change when the frame is
        // turned. A full turn added to the end angle makes no difference here either.
        const GeoPoint s = at(c.start), f = at(c.end);
        EXPECT_NEAR(first.x, s.x, 1e-6);
        EXPECT_NEAR(first.y, s.y, 1e-6);
        EXPECT_NEAR(last.x, f.x, 1e-6);
        EXPECT_NEAR(last.y, f.y, 1e-6);
    }
}

TEST_F(CadTest, PointAccessorsDefaultWithoutData)
{
    CCadObject e;
    e.type = CAD_OBJ_POINT;
    // A point without a record, such as one whose type was just set, answers with defaults: symbol
    // flag 0 and size 1.
    EXPECT_EQ(e.GetPointSymbolFlag(), 0);
    EXPECT_DOUBLE_EQ(e.GetPointSize(), 1.0);
    CCadPointParams p;
    p.x = 1;
    p.y = 2;
    p.size = 3.5;
    p.symbolName = "cross";
    e.SetPointObject(p);
    EXPECT_DOUBLE_EQ(e.GetPointSize(), 3.5);
    CString name;
    e.GetPointSymbolName(&name);
    EXPECT_STREQ(name.GetString(), "cross");
    // SetPointObject fills in size but leaves effectiveSize at 0, so the two must not be used for
    // one another.
    EXPECT_DOUBLE_EQ(e.GetPointData()->effectiveSize, 0.0);
}

// COwnedPtrArray deletes every item once and skips nulls.
class Counted : public CObject
{
public:
    // The counter belongs to the test and is declared before the array, since the destructor
    // writes to it when the array goes out of scope.
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST(OwnedPtrArray, DeletesEachItemOnceAndSkipsNulls)
{
    int deaths = 0;
    {
        COwnedPtrArray a;
        a.Add(std::make_unique<Counted>(&deaths));
        a.Add(nullptr);
        a.Add(std::make_unique<Counted>(&deaths));
        a.Add(nullptr);
        a.Add(std::make_unique<Counted>(&deaths));
        EXPECT_EQ(a.GetAt(1), nullptr);
        // An index past the end gives null just as the stored null at 1 does, so null alone does
        // not tell a caller which of the two it met.
        EXPECT_EQ(a.GetAt(7), nullptr);
        // Adding and reading must not destroy anything; the three deaths come when the array
        // leaves its scope.
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 3);
}

TEST(OwnedPtrArray, RemovedItemBelongsToTheCaller)
{
    int deaths = 0;
    // Declared outside the inner block, so that the removed item can outlive the array it came
    // from.
    std::unique_ptr<CObject> kept;
    {
        COwnedPtrArray a;
        a.Add(std::make_unique<Counted>(&deaths));
        a.Add(std::make_unique<Counted>(&deaths));
        kept = a.RemoveAt(0);
        EXPECT_EQ(a.GetSize(), 1);
        // Removing at an index that does not exist gives null and leaves the array as it is.
        EXPECT_EQ(a.RemoveAt(5), nullptr);
    }
    // The array destroyed the one item it still held. The removed one dies at kept.reset(), and a
    // count of 2 at this point would mean it had been freed too early.
    EXPECT_EQ(deaths, 1);
    kept.reset();
    EXPECT_EQ(deaths, 2);
    COwnedPtrArray empty; // destroying an empty array deletes nothing
}

TEST(SplineWorkBuffers, AllocatesTwelveArraysAndNullOnesDestroyQuietly)
{
    CSplineWorkBuffers none;
    // Before Allocate each slot is null, and destroying such an object at the end of the test must
    // do no harm.
    EXPECT_EQ(none.Array(0), nullptr);
    CSplineWorkBuffers b;
    // A length of 0 is refused, and the object can still be allocated with a valid length
    // afterwards.
    EXPECT_FALSE(b.Allocate(0));
    ASSERT_TRUE(b.Allocate(5));
    for (int i = 0; i < CSplineWorkBuffers::kArrayCount; ++i)
    {
        ASSERT_NE(b.Array(i), nullptr);
        // Index 4 is the last of the 5 elements, so the write touches the far end of every array.
        b.Array(i)[4] = i;
    }
    // Valid indexes run from 0 to 11; 12 gives null instead of reading past the table.
    EXPECT_EQ(b.Array(12), nullptr);
    EXPECT_EQ(b.count, 5);
}
} // namespace

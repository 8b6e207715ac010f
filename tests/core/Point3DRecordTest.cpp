// 3D point arithmetic, predicates and the point list record. The record fixtures are laid
// out byte by byte here from the record layout: "v1.00" as an int32 length and five bytes,
// an int32 count, then x, y, z as little-endian doubles and, with the flag, one byte.
#include "core/FileString.h"
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Builds record bytes for the fixtures. The numbers are split by shifts, lowest byte first, so the
// result does not depend on the byte order of the machine. The methods return the object itself,
// so a record can be written as one chain.
struct Bytes
{
    std::string b;
    Bytes& I32(std::int32_t v)
    {
        // The cast to unsigned comes before the shift, so negative values are well defined: -1
        // gives four bytes FF.
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& F64(double v)
    {
        std::uint64_t u;
        // Copies the bit pattern of the double; a cast would convert the value instead.
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            b.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& U8(int v)
    {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    // Length first, then the characters without a terminating zero: "v1.00" takes 4 + 5 = 9 bytes.
    Bytes& Text(const char* s)
    {
        I32(static_cast<std::int32_t>(std::strlen(s)));
        b += s;
        return *this;
    }
};

// Uses the length and not a terminator, because the records contain zero bytes. The file position
// plays no part.
std::string Contents(CMemFile& f)
{
    return std::string(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
}

// Collects message box texts instead of showing windows. The destructor clears the handler and
// does not bring back an earlier one, so two of these must not overlap.
class Messages
{
public:
    Messages()
    {
        // The handler holds a pointer to this object, so a copy would not receive messages.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                shown.push_back(text.str());
                return IDOK;
            });
    }
    ~Messages() { SetMessageBoxHandler({}); }
    std::vector<std::string> shown;
};

TEST(Point3D, RoundingHalvesAwayFromZero)
{
    // The negative halves tell the rule apart from adding 0.5 and rounding down, which would turn
    // -2.5 into -2.
    const struct
    {
        double v, rounded;
    } rows[] = {{2.5, 3}, {-2.5, -3}, {-2.7, -3}, {-2.3, -2}, {2.49, 2}, {0.5, 1}, {-0.5, -1}, {0, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(RoundHalfAway(r.v), r.rounded) << r.v;
    CPoint3D p(1.26, -1.26, -1.24);
    p.flag = 1;
    // Each coordinate is divided by the step, rounded and multiplied back: 1.26 / 0.5 = 2.52 gives
    // 3 * 0.5 = 1.5, and -1.24 / 0.5 = -2.48 gives -2 * 0.5 = -1.
    p.RoundToStep(0.5);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, -1.5);
    EXPECT_DOUBLE_EQ(p.z, -1.0);
}

TEST(Point3D, MidpointAndTransformClearTheFlag)
{
    CPoint3D a(0, 0, 0), b(2, 4, -6);
    a.flag = b.flag = 1;
    CPoint3D m;
    // Set beforehand, so that the cleared flag must come from Midpoint.
    m.flag = 1;
    m.Midpoint(a, b);
    EXPECT_EQ(m, CPoint3D(1, 2, -3));
    EXPECT_EQ(m.flag, 0);

    CTransform3D t;
    t.RotateZ(std::numbers::pi / 2, false);
    // The rotation acts first: (1, 0, 5) turns to (0, 1, 5) and moves to (10, 1, 5). In the other
    // order the point would end at (0, 11, 5).
    t.Translate(10, 0, 0, false);
    CPoint3D p(1, 0, 5);
    p.flag = 1;
    p.Transform(t);
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(p.z, 5, 1e-12);
    EXPECT_EQ(p.flag, 0);
}

TEST(Point3D, VectorOperations)
{
    CPoint3D out(9, 9, 9);
    out.flag = 1;
    CrossProduct(out, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    EXPECT_EQ(out, CPoint3D(0, 0, 1));
    EXPECT_EQ(out.flag, 1) << "the cross product leaves the flag";
    // out may be one of the operands
    CPoint3D a(1, 2, 3);
    // Gives (2, -1, 0). Writing x before y is worked out would spoil the operand: y would be 3 * 0
    // - 2 * 1 = -2 instead of -1.
    CrossProduct(a, a, CPoint3D(0, 0, 1));
    EXPECT_EQ(a, CPoint3D(2, -1, 0));

    // Too short to have a usable direction, so Normalize leaves it as it is instead of dividing by
    // almost nothing.
    CPoint3D tiny(0, 0, 1e-11);
    Normalize(tiny);
    EXPECT_EQ(tiny.z, 1e-11);
    CPoint3D v(3, 0, 4);
    Normalize(v);
    EXPECT_DOUBLE_EQ(VectorLength(v), 1);
    EXPECT_DOUBLE_EQ(v.x, 0.6);

    // The limit itself, 1e-10, still counts as zero.
    EXPECT_TRUE(CPoint3D(0, 0, 1e-10).IsZero());
    EXPECT_FALSE(CPoint3D(0, 0, 2e-10).IsZero());
    // Point equality has a tolerance just below 1e-7, a good deal wider than that of IsZero. The
    // EXPECT_EQ checks on whole points in these tests are therefore not exact.
    EXPECT_EQ(CPoint3D(0, 0, 0), CPoint3D(0.9e-7, 0, 0));
    EXPECT_NE(CPoint3D(0, 0, 0), CPoint3D(1e-7, 0, 0));
}

TEST(Point3D, PointAndSegmentPredicates)
{
    const CPoint3D a(0, 0, 0), b(10, 0, 0);
    // The two predicates differ at the ends and in width. IsPointOnSegment takes in the ends,
    // while IsPointBetween leaves them out together with a margin, as the 0.05 row shows. Sideways
    // a distance of 5e-11 gives a cross length of 5e-10, which passes both; 5e-9 gives 5e-8, which
    // passes IsPointBetween alone.
    const struct
    {
        const char* name;
        CPoint3D q;
        bool onSegment, between;
    } rows[] = {
        {"middle", {5, 0, 0}, true, true},
        {"at an end", {0, 0, 0}, true, false},
        {"near an end", {0.05, 0, 0}, true, false},
        {"past the end", {10.1, 0, 0}, false, false},
        {"beside", {5, 1e-6, 0}, false, false},
        // the cross length is the distance times |b - a| = 10
        {"within the cross tolerance", {5, 5e-11, 0}, true, true},
        {"within the cross tolerance of IsPointBetween only", {5, 5e-9, 0}, false, true},
        {"just before the start", {-1e-11, 0, 0}, true, false},
        {"before the start", {-1e-9, 0, 0}, false, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsPointOnSegment(r.q, a, b), r.onSegment);
        // Mind the order of arguments: here the tested point stands between the ends, in the call
        // above it comes first.
        EXPECT_EQ(IsPointBetween(a, r.q, b), r.between);
    }
    double cross = -1;
    EXPECT_TRUE(ProjectsOntoSegment(CPoint3D(3, 2, 0), a, b, &cross));
    // The value is the cross length and not the distance: 2 beside a segment of length 10 gives
    // 20.
    EXPECT_DOUBLE_EQ(cross, 20);
    EXPECT_FALSE(ProjectsOntoSegment(CPoint3D(11, 2, 0), a, b, &cross));
    // The tolerance is compared with the cross length as well: 0.1 * 10 = 1 lies within 1.0001 and
    // outside 0.9999.
    EXPECT_TRUE(IsPointOnSegmentTol(CPoint3D(5, 0.1, 0), a, b, 1.0001));
    EXPECT_FALSE(IsPointOnSegmentTol(CPoint3D(5, 0.1, 0), a, b, 0.9999));
}

TEST(Point3D, TurnAngleAboutTheNormal)
{
    const CPoint3D up(0, 0, 1), o(0, 0, 0), x(1, 0, 0);
    // The angle is pi for going straight on, less by the turn to the left and more by the turn to
    // the right, as seen with the normal pointing at the viewer. A left turn by pi / 2 leaves pi /
    // 2; turning the normal round makes it 3 * pi / 2. Going back gives 2 * pi and not 0.
    const struct
    {
        const char* name;
        CPoint3D next;
        CPoint3D normal;
        double angle;
    } rows[] = {
        {"straight on", {2, 0, 0}, up, std::numbers::pi},
        {"left turn", {1, 1, 0}, up, std::numbers::pi / 2},
        {"right turn", {1, -1, 0}, up, 3 * std::numbers::pi / 2},
        {"left turn seen from below", {1, 1, 0}, {0, 0, -1}, 3 * std::numbers::pi / 2},
        {"turning back", {0, 0, 0}, up, 2 * std::numbers::pi},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        // The corner x is passed twice, as the end of the first segment and the start of the
        // second.
        EXPECT_NEAR(TurnAngle(o, x, x, r.next, r.normal), r.angle, 1e-12);
    }
    // Parallel unit vectors whose dot product rounds past 1 still give a number.
    const CPoint3D p(0.1, 0.7, 0.3), q = p + CPoint3D(0.1, 0.7, 0.3) + CPoint3D(0.1, 0.7, 0.3);
    // The arc cosine of a number even slightly above 1 is not a number, so the rounding has to be
    // dealt with before it.
    EXPECT_FALSE(std::isnan(TurnAngle(CPoint3D(), p, p, q, up)));
}

TEST(PointList3D, InsertCopyAtKeepsTheFlag)
{
    CPointList3D l;
    l.Add(0, 0, 0);
    l.Add(2, 0, 0);
    CPoint3D p(1, 0, 0);
    p.flag = 1;
    l.InsertCopyAt(1, p);
    // An index past the end appends and a negative one inserts at the front, so neither is an
    // error.
    l.InsertCopyAt(99, CPoint3D(3, 0, 0));
    l.InsertCopyAt(-4, CPoint3D(-1, 0, 0));
    ASSERT_EQ(l.GetSize(), 5);
    // The final order is -1, 0, 1, 2, 3, so x is the index less 1. The flagged point went in at 1
    // and was pushed to 2 by the insertion at the front.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(l.GetAt(i)->x, i - 1);
    EXPECT_EQ(l.GetAt(2)->flag, 1);
}

// Two points with flags 1 and 0.
Bytes TwoPoints(bool withFlag, const char* version = "v1.00")
{
    Bytes b;
    b.Text(version).I32(2).F64(1.5).F64(-2).F64(1e-3);
    // The flag byte follows its own point; the flags are not gathered at the end.
    if (withFlag)
        b.U8(1);
    b.F64(4).F64(5).F64(6);
    if (withFlag)
        b.U8(0);
    return b;
}

TEST(PointList3D, WritesTheRecordByteForByte)
{
    CPointList3D l;
    l.AddFlagged(1.5, -2, 1e-3, 1);
    l.AddFlagged(4, 5, 6, 0);
    for (bool withFlag : {true, false})
    {
        CMemFile f;
        EXPECT_EQ(l.Write(&f, withFlag), 1);
        const std::string expected = TwoPoints(withFlag).b;
        // 9 bytes of version, 4 of count and 2 * 24 of coordinates make 61; two flag bytes make
        // 63.
        EXPECT_EQ(expected.size(), withFlag ? 63u : 61u);
        EXPECT_EQ(Contents(f), expected);
    }
    // A null file is answered with 0.
    EXPECT_EQ(l.Write(nullptr, 0), 0);
}

TEST(PointList3D, ReadsTheRecordWithAndWithoutFlags)
{
    for (bool withFlag : {true, false})
    {
        const std::string bytes = TwoPoints(withFlag).b;
        CMemFile f(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CPointList3D l;
        // An old point that must be gone after a successful read, which replaces the list and does
        // not append.
        l.Add(7, 7, 7);
        ASSERT_EQ(l.Read(&f, withFlag), 1);
        ASSERT_EQ(l.GetSize(), 2) << "the old points go";
        EXPECT_EQ(*l.GetAt(0), CPoint3D(1.5, -2, 1e-3));
        // Without flag bytes in the record the flag comes out as 0.
        EXPECT_EQ(l.GetAt(0)->flag, withFlag ? 1 : 0);
        EXPECT_EQ(*l.GetAt(1), CPoint3D(4, 5, 6));
        // The record is read to its last byte and no further, so data behind it could be read
        // next.
        EXPECT_EQ(f.GetPosition(), f.GetLength());
    }
}

TEST(PointList3D, VersionGate)
{
    const struct
    {
        const char* version;
        // Versions up to v1.00 pass, including the short "v1"; anything higher is refused.
        bool accepted;
    } rows[] = {{"v1.00", true}, {"v0.99", true}, {"v1", true}, {"v1.01", false}, {"v2.00", false}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.version);
        // Made anew for each row, so the count of messages starts at 0.
        Messages m;
        const std::string bytes = TwoPoints(false, r.version).b;
        CMemFile f(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CPointList3D l;
        l.Add(7, 7, 7);
        bool refused = false;
        // The third argument tells a refused version apart from other failures, which also return
        // 0.
        EXPECT_EQ(l.Read(&f, 0, &refused), r.accepted ? 1 : 0);
        EXPECT_EQ(refused, !r.accepted);
        EXPECT_EQ(l.GetSize(), r.accepted ? 2 : 1) << "a refused record leaves the list";
        ASSERT_EQ(m.shown.size(), r.accepted ? 0u : 1u);
        if (!r.accepted)
        {
            EXPECT_NE(m.shown[0].find("invalid format version"), std::string::npos) << m.shown[0];
        }
    }
}

// Nothing is sized from a count the bytes left cannot hold, and nothing is appended.
TEST(PointList3D, BadCountsAndTruncationReadNothing)
{
    // Without flags a point takes 24 bytes. The last row claims 3 * 24 = 72 bytes where 48 are
    // stored, and even the two complete points must not be taken.
    const struct
    {
        const char* name;
        std::int32_t count;
        int points;
    } rows[] = {
        {"negative", -1, 0},
        {"most negative", std::numeric_limits<std::int32_t>::min(), 0},
        {"huge", std::numeric_limits<std::int32_t>::max(), 1},
        {"one more than stored", 3, 2},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        Bytes b;
        b.Text("v1.00").I32(r.count);
        for (int i = 0; i < r.points; ++i)
            b.F64(1).F64(2).F64(3);
        CMemFile f(reinterpret_cast<const BYTE*>(b.b.data()), static_cast<UINT>(b.b.size()));
        CPointList3D l;
        EXPECT_EQ(l.Read(&f, 0), 0);
        EXPECT_EQ(l.GetSize(), 0);
    }
    for (bool withFlag : {true, false})
    {
        const std::string whole = TwoPoints(withFlag).b;
        // Cuts the record at each possible length, from nothing up to one byte short of the whole.
        for (size_t n = 0; n < whole.size(); ++n)
        {
            SCOPED_TRACE(n);
            CMemFile f(reinterpret_cast<const BYTE*>(whole.data()), static_cast<UINT>(n));
            CPointList3D l;
            l.Add(7, 7, 7);
            EXPECT_EQ(l.Read(&f, withFlag), 0);
            // Cut in the version string: untouched; later: emptied.
            EXPECT_EQ(l.GetSize(), n < 9 ? 1 : 0);
        }
    }
}
} // namespace

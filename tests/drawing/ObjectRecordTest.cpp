// Object records in container blocks: the bytes of heads and bodies, counted by hand from
// the record layout, the three block formats, the refusals, and truncation of every kind.
#include "RecordBytes.h"

#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectRecord.h"
#include "geokernel/GeoCurve.h"

#include <array>
#include <cmath>
#include <functional>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A block of a container that borrows its tables: no tables in the bytes.
Bytes Block(const std::vector<Bytes>& records, const std::string& version = "V0.03")
{
    // The version changes only the header. The caller has to supply records in the layout of that
    // version, since nothing here converts them.
    Bytes b = layout::Units(version);
    b.I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}

// A Line record of a file: head, CAM byte 0, two points.
Bytes LineRecord(std::int32_t id, double x1, double y1, double x2, double y2)
{
    // 20 bytes of head, the zero byte and two points of 16 bytes make 53. The zero byte is part of
    // the V0.03 layout only, so this record does not fit an older block.
    Bytes b = layout::Head(id, 1);
    b.I8(0).Pt(x1, y1).Pt(x2, y2);
    return b;
}

// Curve record: start point, count, vertices (x, y, bulge), box.
Bytes CurveRecord(const std::vector<std::array<double, 3>>& v, const std::array<double, 4>& box)
{
    // The bulge of a vertex describes the segment that leaves it: 0 is straight, and -1 is a
    // clockwise half circle.
    Bytes b;
    b.Pt(v.empty() ? 0 : v[0][0], v.empty() ? 0 : v[0][1]).I32(static_cast<std::int32_t>(v.size()));
    for (const auto& p : v)
        b.F64(p[0]).F64(p[1]).F64(p[2]);
    for (double d : box)
        b.F64(d);
    return b;
}

// The block is built with the address of the owner, so the owner has to be declared first: members
// are constructed in this order and destroyed in reverse.
class ObjectRecordTest : public RecordTest
{
protected:
    CGVKCurves owner;
    CGVKCurves block{&owner};
};

TEST_F(ObjectRecordTest, LineRecordIs53BytesInAFileAnd55InAnUndoImage)
{
    CGVKCurves c;
    CCadObject* line = c.AddNew();
    line->type = CAD_OBJ_LINE;
    line->SetLineSegment(1, 2, 3, 4);
    // An undo image holds this value as two extra bytes between the head and the zero byte, hence
    // 55 instead of 53. The file form leaves it out.
    line->erased = -3;
    struct Case
    {
        bool undo;
        Bytes expected;
    } cases[] = {
        {false, Bytes().Add(layout::Head(1, 1)).I8(0).Pt(1, 2).Pt(3, 4)},
        {true, Bytes().Add(layout::Head(1, 1)).I16(-3).I8(0).Pt(1, 2).Pt(3, 4)},
    };
    for (const Case& k : cases)
    {
        auto f = NewMem(k.undo);
        line->Write(f.get());
        EXPECT_EQ(f->GetLength(), k.undo ? 55u : 53u);
        EXPECT_EQ(BytesOf(*f), k.expected.s) << (k.undo ? "undo image" : "file");
    }
}

TEST_F(ObjectRecordTest, CurveBodyHoldsStartCountVerticesAndBox)
{
    // The fixed part is 20 + 1 + 16 + 4 + 32 = 73 bytes and each vertex adds 24, so one vertex
    // gives 97 and seven give 241. BeginPolyline already places the first vertex, which is why the
    // inner loop starts at 1.
    for (int n : {1, 2, 3, 7})
    {
        CGVKCurves c;
        CCadObject* poly = c.AddNew();
        poly->BeginPolyline(0, 0);
        for (int i = 1; i < n; ++i)
            poly->AppendPoint(i, i * i);
        auto f = NewMem();
        poly->Write(f.get());
        EXPECT_EQ(f->GetLength(), 20u + 1u + 16u + 4u + 24u * n + 32u) << n << " vertices";
    }
    // The exact bytes of an arc segment followed by a straight one.
    CGVKCurves c;
    CCadObject* poly = c.AddNew();
    poly->type = CAD_OBJ_POLYLINE;
    auto* curve = GeoPolylineNew({0, 0});
    // The arc goes from (0, 0) through (5, 5) to (10, 0), a clockwise half circle of radius 5. Its
    // bulge is the tangent of a quarter of the angle, tan 45 degrees = 1, negative because it
    // turns clockwise.
    GeoPolylineArcTo(curve, {5, 5}, {10, 0});
    GeoPolylineLineTo(curve, {10, -4});
    poly->SetCurve(curve, FALSE, CAD_OBJ_POLYLINE);
    auto f = NewMem();
    poly->Write(f.get());
    Bytes expected = layout::Head(1, 6);
    // The box top of 5 comes from the crest of the arc, where there is no vertex, while the bottom
    // of -4 comes from the last vertex. A box built from vertices alone would end at 0.
    expected.I8(0).Add(CurveRecord({{0, 0, -1.0}, {10, 0, 0}, {10, -4, 0}}, {0, -4, 10, 5}));
    EXPECT_EQ(BytesOf(*f), expected.s);
}

TEST_F(ObjectRecordTest, EachBlockFormatReadsItsOwnHead)
{
    struct Case
    {
        const char* version;
        // The same line in three layouts: 18 + 32 = 50 bytes, 20 + 32 = 52 bytes, and 53 bytes
        // with the extra zero byte after the head.
        Bytes record;
    } cases[] = {
        // 18-byte head: the two high bytes of the scale are the new entity's (1.0f).
        {"V0.01", Bytes().Raw(layout::Head(9, 1, 2).s.substr(0, 18)).Pt(1, 1).Pt(2, 2)},
        {"V0.02", Bytes().Add(layout::Head(9, 1, 2)).Pt(1, 1).Pt(2, 2)},
        {"V0.03", Bytes().Add(layout::Head(9, 1, 2)).I8(0).Pt(1, 1).Pt(2, 2)},
    };
    for (const Case& k : cases)
    {
        CGVKCurves target(&owner);
        auto f = MemOf(Block({k.record}, k.version).s);
        ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE)) << k.version;
        ASSERT_EQ(target.GetSize(), 1) << k.version;
        CCadObject* o = target.GetAt(0);
        EXPECT_EQ(o->id, 9);
        EXPECT_EQ(o->type, CAD_OBJ_LINE);
        EXPECT_EQ(o->layer, 2);
        EXPECT_EQ(o->linetypeScale, 1.0f);
        // A head read two bytes too long or too short would leave the position off the end, or
        // shift the points.
        EXPECT_EQ(f->GetPosition(), f->GetLength()) << k.version << ": every byte read";
        EXPECT_EQ(target.GetFormatVersion(), "V0.03") << "the format returns after the read";
        EXPECT_TRUE(messages.empty());
    }
}

// Refusal has to happen before anything is stored in the container, so each case starts with a
// filled container and a block whose content differs from it.
TEST_F(ObjectRecordTest, NewerOrForeignBlocksAreRefusedAndChangeNothing)
{
    struct Case
    {
        Bytes header;
        const char* message;
    } cases[] = {
        {layout::Header("V0.04"),
         "The file '' has an invalid format version, you need to get a newer version of Tarnel to open it."},
        {layout::Header("V1.00"),
         "The file '' has an invalid format version, you need to get a newer version of Tarnel to open it."},
        {layout::Header("V0.03", "pqj"), "Unknown file format"},
    };
    for (const Case& k : cases)
    {
        messages.clear();
        CGVKCurves target(&owner);
        // This object must still be there after the refusal, which shows that the container is not
        // cleared before the header is accepted.
        target.AddNew()->SetLineSegment(0, 0, 1, 1);
        Bytes bytes = k.header;
        // The rest of the block is well formed and names inches, so a unit name that is still
        // "millimeter" shows that reading stopped at the header.
        bytes.F64(1.0).Str("inch").Str("in").F64(25.4).F64(1.0).I32(0);
        auto f = MemOf(bytes.s);
        EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], k.message);
        // The mask picks the icon bits out of the message box style, so the buttons do not affect
        // the comparison.
        EXPECT_EQ(types[0] & 0xF0, MB_ICONERROR);
        EXPECT_EQ(target.GetSize(), 1) << "the container is untouched";
        EXPECT_EQ(target.unitName, "millimeter");
    }
}

TEST_F(ObjectRecordTest, LastStoredIdGivesTheNextOne)
{
    // The stored ids 5 and 57 leave a gap. New ids continue after 57 and do not fill it.
    auto f = MemOf(Block({LineRecord(5, 0, 0, 1, 0), LineRecord(57, 0, 0, 0, 1)}).s);
    ASSERT_TRUE(block.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    EXPECT_EQ(block.lastId, 57);
    EXPECT_EQ(block.AddNew()->id, 58);
}

TEST_F(ObjectRecordTest, RecordOfTypeZeroIsSkipped)
{
    // The record has a head and the zero byte but no body. All of its bytes must be consumed
    // though no object is made, or the third record would be read from the wrong place.
    Bytes empty = layout::Head(2, 0);
    empty.I8(0);
    auto f = MemOf(Block({LineRecord(1, 0, 0, 1, 0), empty, LineRecord(3, 0, 0, 2, 0)}).s);
    ASSERT_TRUE(block.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(block.GetSize(), 2);
    EXPECT_EQ(block.GetAt(0)->id, 1);
    EXPECT_EQ(block.GetAt(1)->id, 3);
}

TEST_F(ObjectRecordTest, KindWithoutItsBodyEndsTheReadWithAClearError)
{
    // Here an unreadable kind sits between two good lines. The load reports failure but keeps the
    // first line, and lastId stays 1 because the failed record with id 2 does not count.
    Bytes shape = layout::Head(2, 29);
    shape.I8(0).I32(0);
    auto f = MemOf(Block({LineRecord(1, 0, 0, 1, 0), shape, LineRecord(3, 0, 0, 2, 0)}).s);
    EXPECT_FALSE(block.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("type 29"), std::string::npos) << messages[0];
    ASSERT_EQ(block.GetSize(), 1) << "the records before stay";
    EXPECT_EQ(block.lastId, 1);
}

TEST_F(ObjectRecordTest, HostileCountsAllocateNothing)
{
    Bytes poly = layout::Head(1, 6);
    poly.I8(0).Pt(0, 0).I32(0x7FFFFFFF);
    Bytes spline = layout::Head(1, 7);
    spline.I8(0).I32(0x40000000);
    // The first string swaps the last four bytes of an empty block, its object count, for
    // 0x7FFFFFFF in little-endian order. The others place a huge count in a polyline and in a
    // spline. For the spline, 0x40000000 points of 16 bytes are 2^34 bytes, which wraps to 0 in
    // 32-bit arithmetic, so a size test done in 32 bits would let it pass.
    for (const std::string& b : std::vector<std::string>{Block({}).s.substr(0, Block({}).size() - 4) +
                                                             std::string("\xff\xff\xff\x7f", 4),
                                                         Block({poly}).s, Block({spline}).s})
    {
        messages.clear();
        CGVKCurves target(&owner);
        auto f = MemOf(b);
        EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(target.GetSize(), 0);
    }
}

// Hand-made bodies of every kind the record reads, with a check of what they make.
struct KindCase
{
    std::int16_t type;
    Bytes body;
    std::function<void(CCadObject&)> check;
    // Where this is false the record written must still have the same length as the hand-made one;
    // only the content may differ.
    bool sameBytesWhenWritten;
};

// Covers types 1 to 10. The checks look at derived values such as length and area, so a field read
// from the wrong offset shows up as a wrong measure.
std::vector<KindCase> KindCases()
{
    std::vector<KindCase> k;
    k.push_back(
        {1, Bytes().Pt(0, 0).Pt(10, 0), [](CCadObject& o) { EXPECT_NEAR(o.GetLength(), 10, 1e-9); }, true});
    k.push_back({2, Bytes().Pt(1, 1).Pt(2, 3), [](CCadObject& o) { EXPECT_TRUE(o.IsInfiniteLine()); }, true});
    k.push_back({3, Bytes().Pt(1, 1).Pt(2, 3), [](CCadObject& o) { EXPECT_TRUE(o.IsInfiniteLine()); }, true});
    // A half circle over a chord of 10 has radius 5, so its length is 5 pi. A reader that dropped
    // the bulge would report the chord, 10.
    k.push_back({4, CurveRecord({{0, 0, -1.0}, {10, 0, 0}}, {0, 0, 10, 5}),
                 [](CCadObject& o) { EXPECT_NEAR(o.GetLength(), 5 * kPi, 1e-6); }, true});
    // Centre, radius 2 and a full turn from 0 to 2 pi give an area of 4 pi.
    k.push_back({5, Bytes().Pt(5, 5).F64(2).F64(0).F64(2 * kPi).I32(1),
                 [](CCadObject& o) { EXPECT_NEAR(o.GetArea(), kPi * 4, 1e-6); }, false});
    k.push_back({6, CurveRecord({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {0, 0, 4, 3}),
                 [](CCadObject& o)
                 {
                     EXPECT_EQ(GeoPolylineGetCount(o.curve.get()), 3);
                     EXPECT_NEAR(o.GetLength(), 7, 1e-9);
                 },
                 true});
    k.push_back({7, Bytes().I32(3).Pt(0, 0).Pt(5, 5).Pt(10, 0).I32(0).I32(0).F64(0).F64(0).F64(0).F64(0),
                 [](CCadObject& o)
                 {
                     ASSERT_NE(o.GetSplineData(), nullptr);
                     EXPECT_EQ(o.GetSplineData()->points.GetSize(), 3);
                 },
                 true});
    // The two sizes 4 and 2 act as half axes: the area is pi * 4 * 2. The tolerance of 0.1 is much
    // wider than for the circle.
    k.push_back({8, Bytes().Pt(1, 2).F64(4).F64(2).F64(0),
                 [](CCadObject& o) { EXPECT_NEAR(o.GetArea(), kPi * 8, 0.1); }, false});
    // The last two doubles bound the arc; the second of them, pi, is the end angle checked below.
    k.push_back({9, Bytes().Pt(1, 2).F64(4).F64(2).F64(0).F64(0).F64(kPi),
                 [](CCadObject& o)
                 {
                     ASSERT_NE(o.GetEllipticalArcData(), nullptr);
                     EXPECT_NEAR(o.GetEllipticalArcData()->endAngle, kPi, 1e-9);
                 },
                 false});
    // The double 2.5 is the size. The 0.5 behind it does not end up in the effective size, which
    // is 0 after a read.
    k.push_back({10, Bytes().Pt(3, 4).I32(1).I32(0).F64(2.5).F64(0.5).Str("Cross"),
                 [](CCadObject& o)
                 {
                     ASSERT_NE(o.GetPointData(), nullptr);
                     EXPECT_EQ(o.GetPointData()->symbolName, "Cross");
                     EXPECT_EQ(o.GetPointData()->size, 2.5);
                     EXPECT_EQ(o.GetPointData()->effectiveSize, 0.0);
                 },
                 true});
    return k;
}

Bytes KindRecord(const KindCase& k)
{
    // Id 4 and layer 0 are the same for every kind, so just the type and the body vary between the
    // records.
    Bytes b = layout::Head(4, k.type, 0);
    b.I8(0).Add(k.body);
    return b;
}

TEST_F(ObjectRecordTest, EveryKindReadsItsBodyAndWritesItBack)
{
    for (const KindCase& k : KindCases())
    {
        SCOPED_TRACE(testing::Message() << "type " << k.type);
        CGVKCurves target(&owner);
        const Bytes record = KindRecord(k);
        auto f = MemOf(Block({record}).s);
        ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
        ASSERT_EQ(target.GetSize(), 1);
        CCadObject& o = *target.GetAt(0);
        EXPECT_EQ(o.type, k.type);
        k.check(o);
        auto out = NewMem();
        o.Write(out.get());
        if (k.sameBytesWhenWritten)
            EXPECT_EQ(BytesOf(*out), record.s);
        else
            EXPECT_EQ(out->GetLength(), record.size());
    }
}

TEST_F(ObjectRecordTest, EveryKindTruncatedAtEveryLengthFailsCleanly)
{
    for (const KindCase& k : KindCases())
    {
        const Bytes whole = Block({KindRecord(k)});
        // Starts at length 0, so the cuts also fall in the units header and the object count. Even
        // an empty file must give exactly one message and no object.
        for (size_t length = 0; length < whole.size(); ++length)
        {
            messages.clear();
            CGVKCurves target(&owner);
            auto f = MemOf(whole.s.substr(0, length));
            EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE)) << k.type << " at " << length;
            EXPECT_EQ(messages.size(), 1u) << k.type << " at " << length;
            EXPECT_EQ(target.GetSize(), 0);
        }
    }
}
} // namespace

// Object records of smart shapes, regions, texts, path texts and attributes: bodies put
// together by hand from the record layout, read, checked and written back; every one cut
// at every length fails the block read with one message and no entity.
#include "RecordBytes.h"

#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"

#include <array>
#include <functional>

namespace
{
// Puts the units header and the object count before the records. The count comes from the list, so
// Block({}) is the shortest complete block, and its size marks where the first record begins.
Bytes Block(const std::vector<Bytes>& records)
{
    Bytes b = layout::Units("V0.03");
    b.I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}

// The first vertex is written twice, once as the start point and once in the list. For n vertices
// the record takes 16 + 4 + 24n + 32 bytes; an empty list gets the start point (0, 0).
Bytes CurveRecord(const std::vector<std::array<double, 3>>& v, const std::array<double, 4>& box)
{
    Bytes b;
    b.Pt(v.empty() ? 0 : v[0][0], v.empty() ? 0 : v[0][1]).I32(static_cast<std::int32_t>(v.size()));
    for (const auto& p : v)
        b.F64(p[0]).F64(p[1]).F64(p[2]);
    for (double d : box)
        b.F64(d);
    return b;
}

// Five vertices, the last equal to the first, so the outline is closed. It runs clockwise from the
// lower left corner, and the box follows as left, bottom, right, top.
Bytes Square(double x0, double y0, double s)
{
    return CurveRecord({{x0, y0, 0}, {x0, y0 + s, 0}, {x0 + s, y0 + s, 0}, {x0 + s, y0, 0}, {x0, y0, 0}},
                       {x0, y0, x0 + s, y0 + s});
}

// The text-style record: version, font, style byte, height, mirror bytes, width factor,
// oblique, name.
Bytes Style(float height)
{
    Bytes b;
    b.Str("v1.00").Str("Arial").I8(0).F32(height).I8(0).I8(0).F32(1.0f).F32(0.0f).Str("Standard");
    return b;
}

// The 40 bytes of region data: origin, its flag, fill colour, transparency with the low
// byte of the hatch index, the hatch index, outline, scale, angle.
Bytes RegionData(std::int16_t hatch, std::uint8_t transparency)
{
    // The low byte of the hatch index is written twice: 0x0205 gives a lone 0x05 and then the
    // whole 16-bit value. A reader that took the index from the lone byte would lose the high
    // byte.
    Bytes b;
    b.Pt(1.5, 2.5).I8(1).I16(3).I8(transparency).I8(static_cast<std::uint8_t>(hatch & 0xFF)).I16(hatch).I8(1);
    b.F64(2.0).F64(0.25);
    return b;
}

// One hand-made body with the check of the object it must produce. The check runs on the first
// read and again on what was written back, so it may only test values that survive a write.
struct KindCase
{
    const char* name;
    std::int16_t type;
    Bytes body;
    std::function<void(CCadObject&)> check;
    // False where the written bytes are not compared with the hand-made ones; the second read and
    // its check still apply.
    bool sameBytesWhenWritten;
};

std::vector<KindCase> Cases()
{
    std::vector<KindCase> k;
    {
        Bytes b;
        // The body holds just the kind and four corners, each a point with two more doubles: 4 + 4
        // * 32 = 132 bytes. No curve is stored, so the closed geometry checked below has to be
        // built from the corners, and the fields beyond kind and corners get their values without
        // the file.
        b.I32(2);
        const double c[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (auto& p : c)
            b.Pt(p[0], p[1]).F64(5).F64(5);
        k.push_back({"smart shape", 11, b,
                     [](CCadObject& o)
                     {
                         CCadSmartShapeData* d = o.GetSmartShapeData();
                         ASSERT_NE(d, nullptr);
                         EXPECT_EQ(d->shapeKind, 2);
                         EXPECT_EQ(d->corners.GetSize(), 4);
                         EXPECT_EQ(d->symmetric, 1);
                         EXPECT_EQ(d->owner, 1);
                         EXPECT_EQ(d->mode01, 0);
                         ASSERT_NE(o.GetGeometry(0), nullptr);
                         EXPECT_TRUE(GeoCurveIsClosed(o.GetGeometry(0)));
                     },
                     true});
    }
    {
        Bytes b = RegionData(0x0205, 40);
        // The outer outline comes first, then the hole count, then one curve record per hole.
        b.Add(Square(0, 0, 10)).I32(2).Add(Square(1, 1, 2)).Add(Square(5, 5, 2));
        k.push_back({"region with two holes", 12, b,
                     [](CCadObject& o)
                     {
                         CCadRegionData* d = o.GetRegionData();
                         ASSERT_NE(d, nullptr);
                         EXPECT_EQ(d->hatchIndex, 0x0205) << "the index survives its doubled low byte";
                         EXPECT_EQ(d->transparency, 40);
                         EXPECT_EQ(d->fillColor, 3);
                         EXPECT_EQ(d->hatchOrigin.flag, 1);
                         EXPECT_EQ(d->hatchScale, 2.0);
                         ASSERT_EQ(o.GetRegionHoleCount(), 2);
                         for (int i = 0; i < 2; ++i)
                             EXPECT_EQ(o.GetRegionHole(i)->type, CAD_OBJ_POLYLINE);
                         // Both holes are squares of side 2 inside the square of side 10, so the
                         // net area is 92.
                         EXPECT_NEAR(o.GetArea(), 100 - 4 - 4, 1e-9);
                     },
                     true});
    }
    {
        // The stored 101 lies outside the percent range and is reported as 100.
        Bytes b = RegionData(-1, 101);
        b.Add(Square(0, 0, 10)).I32(0);
        k.push_back({"region stored 101 percent transparent", 12, b,
                     [](CCadObject& o) { EXPECT_EQ(o.GetRegionTransparency(), 100); }, false});
    }
    {
        Bytes b = Square(0, 0, 1);
        // The degree sign is two bytes in UTF-8, C2 B0. The double 20 before the alignment is the
        // width that the check expects back.
        b.Str("10\xC2\xB0").Pt(0, 0).Pt(0, 0).F64(0).F64(20).I32(6).Add(Style(2.5f));
        k.push_back({"text", 13, b,
                     [](CCadObject& o)
                     {
                         ASSERT_NE(o.GetTextData(), nullptr);
                         EXPECT_EQ(o.GetText(), "10\xC2\xB0");
                         EXPECT_EQ(o.GetTextData()->alignment, 6);
                         EXPECT_EQ(o.GetTextData()->width, 20) << "alignment 6 keeps its width";
                         EXPECT_FLOAT_EQ(o.GetTextStyle()->height, 2.5f);
                     },
                     false});
    }
    {
        Bytes b = Square(0, 0, 1);
        // A lone B0 is not valid UTF-8, so the text is taken as Windows-1252, where B0 is the
        // degree sign, and it is held in memory as C2 B0. The check also runs after the rewrite,
        // so the converted text must not be converted a second time.
        b.Str("10\xB0").Pt(0, 0).Pt(0, 0).F64(0).F64(20).I32(6).Add(Style(2.5f));
        k.push_back({"text of an old file", 13, b,
                     [](CCadObject& o) { EXPECT_EQ(o.GetText(), "10\xC2\xB0") << "Windows-1252 read"; },
                     false});
    }
    {
        // The path is 30 long but the stored text width is 12. The length expected below is 12, so
        // it follows the text and not the curve.
        Bytes b = CurveRecord({{0, 0, 0}, {30, 0, 0}}, {0, 0, 30, 0});
        b.Str("path").Pt(0, 0).Pt(0, 0).F64(0).F64(12).I32(2).Add(Style(3.0f));
        k.push_back({"path text", 14, b,
                     [](CCadObject& o)
                     {
                         ASSERT_NE(o.GetTextData(), nullptr);
                         EXPECT_EQ(o.GetText(), "path");
                         EXPECT_NEAR(o.GetLength(), 12, 1e-9);
                         EXPECT_EQ(GeoPolylineGetCount(o.curve.get()), 2) << "the path is the own curve";
                     },
                     true});
    }
    {
        Bytes b = Square(0, 0, 1);
        // Tag, prompt and value are followed by five flag bytes and two 16-bit numbers. The 7 and
        // 9 are values other than 0 and 1, which shows that the fourth and fifth flags are kept as
        // numbers and not reduced to a truth value.
        b.Str("LEN").Str("Length?").Str("12.500").I8(1).I8(0).I8(1).I8(7).I8(9).I16(2).I16(-4);
        b.Pt(3, 4).Pt(3, 4).F64(0.5).F64(8).I32(0).Add(Style(2.0f));
        k.push_back({"attribute", 26, b,
                     [](CCadObject& o)
                     {
                         CCadAttributeData* a = o.GetAttributeData();
                         ASSERT_NE(a, nullptr);
                         EXPECT_EQ(a->tag, "LEN");
                         EXPECT_EQ(a->prompt, "Length?");
                         EXPECT_EQ(a->flag4, 7);
                         EXPECT_EQ(a->flag5, 9);
                         EXPECT_EQ(a->spare, -4);
                         EXPECT_TRUE(o.IsConstantAttribute());
                         // Only the display text drops the trailing zeros. The stored "12.500"
                         // must stay as it is, because this case demands identical bytes when
                         // written.
                         EXPECT_EQ(GetAttributeDisplayText(*a), "12.5");
                         EXPECT_EQ(a->insertion.flag, 1) << "vertex flags are not stored";
                     },
                     true});
    }
    return k;
}

// A file record in the newest format: head with id 4 and layer 0, one zero byte, then the body of
// the kind.
Bytes Record(const KindCase& k)
{
    Bytes b = layout::Head(4, k.type, 0);
    b.I8(0).Add(k.body);
    return b;
}

// The owner supplies the tables that each target container borrows, which is why the blocks carry
// none. It belongs to the fixture and so outlives the containers made inside the tests.
class AreasTextsRecordTest : public RecordTest
{
protected:
    CGVKCurves owner;
};

// Each body goes through read, check, write, read and check. The second read matters most for the
// kinds whose bytes may differ, since it shows that the rewritten form means the same.
TEST_F(AreasTextsRecordTest, EveryKindReadsItsBodyAndWritesItBack)
{
    for (const KindCase& k : Cases())
    {
        SCOPED_TRACE(k.name);
        CGVKCurves target(&owner);
        const Bytes record = Record(k);
        auto f = MemOf(Block({record}).s);
        ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
        ASSERT_EQ(target.GetSize(), 1);
        CCadObject& o = *target.GetAt(0);
        EXPECT_EQ(o.type, k.type);
        k.check(o);
        auto out = NewMem();
        o.Write(out.get());
        if (k.sameBytesWhenWritten)
        {
            EXPECT_EQ(BytesOf(*out), record.s);
        }
        // Whatever was written reads back to the same kind.
        CGVKCurves again(&owner);
        // Raw adds the written bytes without a length prefix, so the new block holds the record
        // just as Write left it.
        auto back = MemOf(Block({Bytes().Raw(BytesOf(*out))}).s);
        ASSERT_TRUE(again.Load(back.get(), FALSE, TRUE, FALSE, FALSE));
        ASSERT_EQ(again.GetSize(), 1);
        k.check(*again.GetAt(0));
    }
}

TEST_F(AreasTextsRecordTest, EveryKindTruncatedAtEveryLengthFailsCleanly)
{
    for (const KindCase& k : Cases())
    {
        const Bytes whole = Block({Record(k)});
        // Cutting starts right behind the object count. At the first length the count promises one
        // record and no byte of it follows; at the last length a single byte is missing.
        const size_t head = Block({}).size();
        for (size_t length = head; length < whole.size(); ++length)
        {
            // The message list belongs to the fixture, so it is emptied for each cut; otherwise
            // the count of one would include earlier failures.
            messages.clear();
            CGVKCurves target(&owner);
            auto f = MemOf(whole.s.substr(0, length));
            EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE)) << k.name << " at " << length;
            EXPECT_EQ(messages.size(), 1u) << k.name << " at " << length;
            EXPECT_EQ(target.GetSize(), 0);
        }
    }
}

TEST_F(AreasTextsRecordTest, HostileHoleCountAllocatesNothing)
{
    Bytes b = layout::Head(1, 12);
    // The body is complete up to the hole count, which claims 2147483647 holes with no bytes
    // behind it. The read must refuse the count rather than size anything by it.
    b.I8(0).Add(RegionData(-1, 0)).Add(Square(0, 0, 10)).I32(0x7FFFFFFF);
    CGVKCurves target(&owner);
    auto f = MemOf(Block({b}).s);
    EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(target.GetSize(), 0);
}

TEST_F(AreasTextsRecordTest, PointKeepsItsSymbolNameThroughAWriteAndRead)
{
    CCadObject p(3);
    CCadPointParams params;
    params.x = 1;
    params.y = 2;
    params.symbolFlag = 1;
    params.size = 4;
    params.symbolName = "Target";
    p.SetPointObject(params);
    // Set to a nonzero value before writing, so the 0 expected after the read shows that this size
    // is not carried through the record.
    p.GetPointData()->effectiveSize = 7;
    auto out = NewMem();
    p.Write(out.get());
    CGVKCurves target(&owner);
    auto f = MemOf(Block({Bytes().Raw(BytesOf(*out))}).s);
    ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(target.GetSize(), 1);
    ASSERT_NE(target.GetAt(0)->GetPointData(), nullptr);
    EXPECT_EQ(target.GetAt(0)->GetPointData()->symbolName, "Target");
    EXPECT_EQ(target.GetAt(0)->GetPointData()->effectiveSize, 0.0);
}
} // namespace

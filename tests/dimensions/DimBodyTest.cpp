// The record bodies of the dimension kinds, the tolerance frame and the leader: bytes
// composed by hand from their layouts read back and written again byte for byte; every
// cut fails the read with an exception, leaves no half-read record and never crashes.
#include "../styles/StyleTestSupport.h"
#include "TempDir.h"
#include "dimensions/DimData.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/Exception.h"
#include "styles/DimStyle.h"

#include <functional>

namespace
{
// Bytes of a complete style record. Every case below appends them last, because these bodies end
// with the style; the linear case finds the name "Standard" in it after the read.
std::string Golden()
{
    return ReadWholeFile(std::string(HOLLAM_STYLE_FIXTURES) + "DefaultDimStyle.bin");
}

// A point takes 16 bytes, x before y, with no flag stored beside it. The linear case still expects
// flag 1 on a point it has read, so that value comes from the reader and not from the bytes.
// Returning the builder lets further fields be chained on.
Bytes& Pt(Bytes& b, double x, double y)
{
    return b.F64(x).F64(y);
}

// One record body with its expected fields. The bytes serve twice, as the input of the read and as
// the exact output wanted from the write, so a case needs no second description of its layout.
struct BodyCase
{
    const char* name;
    int type;
    std::string bytes;
    // Runs on the object after the read and before the write. An ASSERT that fails inside it
    // leaves just this function, which keeps a null cast result from being dereferenced; the test
    // around it carries on.
    std::function<void(CCadObject&)> check;
};

std::vector<BodyCase> Cases()
{
    const std::string golden = Golden();
    std::vector<BodyCase> cases;
    {
        Bytes b;
        Pt(b, 0, 0);
        Pt(b, 10, 5);
        // Four integers that the reader keeps without a meaning of their own. They are given
        // different values so that a lost or swapped one changes the bytes written back.
        b.I32(1).I32(2).I32(3).I32(4);
        Pt(b, 0, 20);
        Pt(b, 10, 20);
        Pt(b, 3, 20);
        Pt(b, 7, 20);
        Pt(b, 0, 0);
        Pt(b, 0, 0);
        // Small fields of mixed width lie back to back without padding: the 16-bit kind is
        // followed directly by the 8-byte oblique angle. Reading one field at the wrong width
        // shifts everything after it.
        b.F64(0.0).I16(1).F64(0.5).U8(1).U8(0).F64(0.25).U8(1);
        Pt(b, 5, 20);
        b.Str("%%c20").Append(golden);
        cases.push_back({"linear", CAD_OBJ_DIM_LINEAR, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadLinearDimData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->second.x, 10.0);
                             EXPECT_EQ(d->second.flag, 1);
                             EXPECT_EQ(d->reserved[3], 4);
                             EXPECT_EQ(d->lineEnd.y, 20.0);
                             EXPECT_EQ(d->kind, 1);
                             EXPECT_EQ(d->obliqueAngle, 0.5);
                             EXPECT_EQ(d->textAngle, 0.25);
                             EXPECT_EQ(d->userTextPosition, 1);
                             EXPECT_EQ(d->textPosition.x, 5.0);
                             EXPECT_EQ(d->textOverride, "%%c20");
                             EXPECT_EQ(d->style->name, "Standard");
                             // Reading restores the stored fields only; the generated parts of the
                             // dimension are not built yet at this point.
                             EXPECT_FALSE(d->IsBuilt());
                             double len = 0;
                             // The length is available before building. The measured points are
                             // (0,0) and (10,5); kind 1 gives their distance along x, 10, and not
                             // the slanted 11.18.
                             EXPECT_TRUE(d->GetKindLength(&len));
                             EXPECT_DOUBLE_EQ(len, 10.0);
                             EXPECT_EQ(GeoPolylineGetCount(o.curve.get()), 4);
                         }});
    }
    {
        Bytes b;
        b.F64(5).F64(0).F64(1.5);
        Pt(b, 1, 2);
        // The two integers stand between the centre and the radius of the dimension arc. After
        // that radius, 7, come the angles where the gap for the text starts and ends, 0.2 and 0.4.
        b.I32(0).I32(0).F64(7).F64(0.2).F64(0.4);
        Pt(b, 1, 1);
        Pt(b, 2, 2);
        b.U8(0).F64(0.1).U8(1);
        Pt(b, 3, 4);
        b.Str("").Append(golden);
        cases.push_back({"arc length", CAD_OBJ_DIM_ARC_LENGTH, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadArcLengthDimData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->radius, 5.0);
                             EXPECT_EQ(d->endAngle, 1.5);
                             EXPECT_EQ(d->centre.y, 2.0);
                             EXPECT_EQ(d->dimArcRadius, 7.0);
                             EXPECT_EQ(d->gapEndAngle, 0.4);
                             EXPECT_EQ(d->connectorEnd.x, 2.0);
                             EXPECT_EQ(d->textPosition.y, 4.0);
                         }});
    }
    {
        Bytes b;
        Pt(b, 0, 0);
        Pt(b, 4, 6);
        Pt(b, 4, 12);
        // This body holds no text position: the flag for a given text angle and the angle itself
        // lead straight to the override text. The last of the three integers is the axis.
        b.I32(0).I32(0).I32(1).U8(1).F64(1.25).Str("X").Append(golden);
        cases.push_back({"ordinate", CAD_OBJ_DIM_ORDINATE, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadOrdinateDimData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->feature.y, 6.0);
                             EXPECT_EQ(d->leaderEnd.y, 12.0);
                             EXPECT_EQ(d->axis, 1);
                             EXPECT_EQ(d->textAngleGiven, 1);
                             EXPECT_EQ(d->textAngle, 1.25);
                             EXPECT_EQ(d->textOverride, "X");
                         }});
    }
    {
        Bytes b;
        Pt(b, 0, 0);
        Pt(b, 10, 0);
        Pt(b, 0, 0);
        Pt(b, 0, 10);
        // The form is a 16-bit value, followed by four integers and three single-byte flags. Flags
        // one and three are set and the middle one is clear, so a read that is off by one byte
        // fails the checks on linesExchanged and line2Reversed.
        b.I16(2).I32(0).I32(0).I32(0).I32(0).U8(1).U8(0).U8(1);
        Pt(b, 0, 0);
        // Arc radius 8, then the sweep from 0 to a quarter turn, matching the two lines along the
        // x and y axes, then the gap from 0.5 to 0.9 inside that sweep.
        b.F64(8).F64(0).F64(1.5707963267948966).F64(0.5).F64(0.9);
        Pt(b, 0, 0);
        Pt(b, 0, 0);
        b.U8(0).F64(0).U8(0);
        Pt(b, 5.6, 5.6);
        b.Str("").Append(golden);
        cases.push_back({"angular", CAD_OBJ_DIM_ANGULAR, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadAngularDimData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->line2End.y, 10.0);
                             EXPECT_EQ(d->form, 2);
                             EXPECT_EQ(d->linesExchanged, 1);
                             EXPECT_EQ(d->line2Reversed, 1);
                             EXPECT_EQ(d->arcRadius, 8.0);
                             EXPECT_EQ(d->gapEndAngle, 0.9);
                             EXPECT_EQ(d->textPosition.x, 5.6);
                         }});
    }
    {
        Bytes b;
        b.F64(3).F64(6).F64(0.7);
        Pt(b, 1, 1);
        // The diameter flag comes right after the centre here, ahead of the two integers.
        b.U8(1).I32(0).I32(0);
        Pt(b, 5, 5);
        Pt(b, 6, 6);
        b.U8(0).F64(0).U8(1);
        Pt(b, 8, 7);
        b.Str("").Append(golden);
        cases.push_back({"radial", CAD_OBJ_DIM_RADIAL, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadRadialDimData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->leaderDistance, 6.0);
                             EXPECT_EQ(d->dimAngle, 0.7);
                             EXPECT_EQ(d->diameter, 1);
                             EXPECT_EQ(d->connectorEnd.x, 6.0);
                             double len = 0;
                             d->GetKindLength(&len);
                             EXPECT_EQ(len, 6.0);
                         }});
    }
    // The cell block is shared by the tolerance frame and the leader, which store it in the same
    // layout, so it is composed once and appended to both bodies.
    Bytes cells;
    // symbols, diameters, row 1's material pair twice
    cells.U8(1).U8(2).U8(0xD8).U8(0).U8(0).U8(0xD8).U8('M').U8('L').U8('M').U8('L');
    // The tolerance values go column by column: "0.1" and "0.2" are the first value of rows 1 and
    // 2, and "0.3" is the second value of row 1. The empty last string still takes its place in
    // the file.
    cells.Str("0.1").Str("0.2").Str("0.3").Str("");
    // Unlike the strings around them, the datum materials go row by row, three for row 1 and then
    // three for row 2. That puts 'S', the fifth byte, at [1][1].
    cells.U8('M').U8(0).U8(0).U8(0).U8('S').U8(0);
    // Datums are column by column again: A and D, B and an empty one, C and E. So "D" lands at
    // [1][0] and "C" at [0][2].
    cells.Str("A").Str("D").Str("B").Str("").Str("C").Str("E");
    cells.Str("12").Str("G").U8('P');
    {
        Bytes b;
        Pt(b, 2, 3);
        b.F64(0.5).Append(cells).Append(golden);
        cases.push_back({"tolerance frame", CAD_OBJ_TOLERANCE_FRAME, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadToleranceData*>(o.data.get());
                             ASSERT_TRUE(d);
                             const CToleranceCells& c = d->cells;
                             EXPECT_EQ(d->angle, 0.5);
                             EXPECT_EQ(c.symbol[1], 2);
                             EXPECT_EQ(c.diameter[1][1], 0xD8);
                             EXPECT_EQ(c.material[0][0], 'M');
                             EXPECT_EQ(c.material[1][0], 0) << "row 2's pair is not in the file";
                             EXPECT_EQ(c.tolerance[0][0], "0.1");
                             EXPECT_EQ(c.tolerance[1][0], "0.2");
                             EXPECT_EQ(c.tolerance[0][1], "0.3");
                             EXPECT_EQ(c.datum[1][0], "D");
                             EXPECT_EQ(c.datum[0][2], "C");
                             EXPECT_EQ(c.datumMaterial[1][1], 'S');
                             EXPECT_EQ(c.height, "12");
                             EXPECT_EQ(c.datumIdentifier, "G");
                             EXPECT_EQ(c.projectedZone, 'P');
                         }});
    }
    {
        Bytes b;
        // The vertex count comes first and decides how many points follow, so the position of the
        // later fields depends on it.
        b.I32(3);
        Pt(b, 0, 0);
        Pt(b, 5, 5);
        Pt(b, 9, 5);
        b.U8(0).I16(0).I16(0).I16(0).U8(0).I32(3).I16(1).I16(2).U8(0).U8(1).U8(0);
        // Line count, the lines, and then a byte telling whether a cell block follows. The
        // annotation angle and the style come after the optional block.
        b.I32(2).Str("first").Str("second").U8(1).Append(cells).F64(0.3).Append(golden);
        cases.push_back({"leader", CAD_OBJ_LEADER, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadLeaderData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->vertices.GetSize(), 3);
                             EXPECT_EQ(d->vertices.GetAt(2)->x, 9.0);
                             EXPECT_EQ(d->options.rightAttachment, 2);
                             EXPECT_EQ(d->options.drawFrame, 1);
                             ASSERT_EQ(d->lines.size(), 2u);
                             EXPECT_EQ(d->lines[1], "second");
                             ASSERT_TRUE(d->cells);
                             EXPECT_EQ(d->cells->datumIdentifier, "G");
                             EXPECT_EQ(d->annotationAngle, 0.3);
                             EXPECT_EQ(GeoPolylineGetCount(o.curve.get()), 3);
                         }});
    }
    {
        Bytes b;
        // The smallest leader: no vertices, no lines and a zero in place of the cell block. The
        // zero counts must be accepted as valid and written back as they are.
        b.I32(0).U8(0).I16(0).I16(0).I16(0).U8(0).I32(3).I16(1).I16(1).U8(0).U8(0).U8(0);
        b.I32(0).U8(0).F64(0).Append(golden);
        cases.push_back({"empty leader", CAD_OBJ_LEADER, b.str(),
                         [](CCadObject& o)
                         {
                             auto* d = dynamic_cast<CCadLeaderData*>(o.data.get());
                             ASSERT_TRUE(d);
                             EXPECT_EQ(d->vertices.GetSize(), 0);
                             EXPECT_FALSE(d->cells);
                         }});
    }
    return cases;
}

// Adds nothing to StyleTest; it gives these tests a suite name of their own while they use its
// set-up and its list of messages.
class DimBodyTest : public StyleTest
{
};

TEST_F(DimBodyTest, ReadBackWritesTheSameBytes)
{
    for (const BodyCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        CCadObject o;
        // The type has to be set before the read, because the body does not name its own kind and
        // ReadDimBody has just the object to learn it from.
        o.type = static_cast<std::int16_t>(c.type);
        CMemFile in = MemFileOf(c.bytes);
        ASSERT_TRUE(ReadDimBody(o, in, nullptr, FALSE));
        // A reader that stops early would leave bytes for whatever follows in a drawing, so the
        // position must be exactly at the end.
        EXPECT_EQ(in.GetPosition(), in.GetLength());
        c.check(o);
        CMemFile out;
        WriteDimBody(o, out);
        EXPECT_EQ(BytesOf(out), c.bytes);
        // A copy of the entity writes the same bytes too.
        std::unique_ptr<CCadObject> copy = o.Clone();
        CMemFile again;
        WriteDimBody(*copy, again);
        // Comparing the copy's bytes covers fields that the check functions leave out, such as the
        // reserved integers apart from the last.
        EXPECT_EQ(BytesOf(again), c.bytes);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(DimBodyTest, EveryCutFailsTheReadAndKeepsNothing)
{
    for (const BodyCase& c : Cases())
    {
        // Runs over the proper prefixes, from nothing at all to one byte short. The full length is
        // left out since it must succeed. Cuts inside the trailing style are covered too.
        for (size_t length = 0; length < c.bytes.size(); ++length)
        {
            CCadObject o;
            o.type = static_cast<std::int16_t>(c.type);
            CMemFile in = MemFileOf(c.bytes.substr(0, length));
            bool threw = false;
            try
            {
                ReadDimBody(o, in, nullptr, FALSE);
            }
            catch (const CFileException&)
            {
                // Three exception types count as a proper refusal. Another type is not caught here
                // and fails the test through the framework.
                threw = true;
            }
            catch (const CCadRecordRefused&)
            {
                threw = true;
            }
            catch (const CCadRecordError&)
            {
                threw = true;
            }
            EXPECT_TRUE(threw) << c.name << " cut at " << length;
            // The object starts without data and must end without it, so a record that was begun
            // before the exception may not stay attached.
            EXPECT_FALSE(o.data) << c.name << " cut at " << length;
        }
    }
}

TEST_F(DimBodyTest, HugeCountsAreRefusedBeforeAnythingIsMade)
{
    Bytes b;
    // The first field of a leader is its vertex count. The largest 32-bit value is followed by no
    // points at all.
    b.I32(0x7FFFFFFF);
    CCadObject o;
    o.type = CAD_OBJ_LEADER;
    CMemFile in = MemFileOf(b.str());
    EXPECT_ANY_THROW(ReadDimBody(o, in, nullptr, FALSE));
    Bytes lines;
    // The same start as the empty leader, with no vertices, up to the line count, which is
    // negative here. It shows that the second count of the record is checked as well as the first.
    lines.I32(0).U8(0).I16(0).I16(0).I16(0).U8(0).I32(3).I16(1).I16(1).U8(0).U8(0).U8(0).I32(-5);
    CMemFile in2 = MemFileOf(lines.str());
    EXPECT_ANY_THROW(ReadDimBody(o, in2, nullptr, FALSE));
}

TEST_F(DimBodyTest, RowTwoMaterialDoesNotSurviveASave)
{
    CToleranceCells cells;
    cells.material[0][0] = 'M';
    cells.material[1][0] = 'L';
    cells.material[1][1] = 'S';
    CMemFile out;
    // The file has room for two material pairs, but row 1's pair is written into both. With 'M'
    // and 0 in row 1, the values 'L' and 'S' of row 2 do not reach the bytes.
    cells.Write(out);
    CToleranceCells back;
    CMemFile in = MemFileOf(BytesOf(out));
    back.Read(in);
    EXPECT_EQ(back.material[0][0], 'M');
    // Reading leaves row 2 at zero; it does not take over the repeated pair, which would give 'M'
    // here.
    EXPECT_EQ(back.material[1][0], 0);
    EXPECT_EQ(back.material[1][1], 0);
}
} // namespace

// Drawing and CAM project files made by hand from the stored layout
// (tests/fixtures/drawing/make_drawing_files.py): what a reader finds in them.
#include "DrawingTestSupport.h"

#include "drawing/CadLayers.h"
#include "drawing/CadObjectData.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The folder comes from HOLLAM_FIXTURES. When the variable is not set, "." takes its place and the
// path is relative to the working directory, for example "./drawing/small.tn1".
std::string Fixture(const char* name)
{
    const char* dir = std::getenv("HOLLAM_FIXTURES");
    return std::string(dir ? dir : ".") + "/drawing/" + name;
}

// The container, the colour and lineweight blocks and the limits are the same in both files.
void ExpectCommonContent(CDrawingModel& d)
{
    CGVKCurves& c = *d.GetCurves();
    EXPECT_EQ(c.unitAbbreviation, "mm");
    CCadLayers& layers = *c.GetLayers();
    // An ASSERT in this helper ends only the helper, not the test that called it, so checks after
    // the call still run. It also guards the GetAt(1) lines below, which need a second layer.
    ASSERT_EQ(layers.GetSize(), 2);
    EXPECT_EQ(layers.GetCurrent(), 1);
    EXPECT_EQ(layers.GetAt(1)->name, "Ribs");
    EXPECT_EQ(layers.GetAt(1)->color, 3);

    ASSERT_EQ(c.GetSize(), 3);
    CCadObject* line = c.GetAt(0);
    EXPECT_EQ(line->id, 1);
    EXPECT_EQ(line->GetType(), CAD_OBJ_LINE);
    EXPECT_EQ(line->layer, 1);
    EXPECT_EQ(line->color, 5);
    EXPECT_EQ(line->lineweight, 35);
    CRectD e;
    line->GetExtents(&e);
    EXPECT_DOUBLE_EQ(e.right, 100.0);
    EXPECT_DOUBLE_EQ(e.top, 40.0);

    CCadObject* poly = c.GetAt(1);
    EXPECT_EQ(poly->GetType(), CAD_OBJ_POLYLINE);
    EXPECT_FLOAT_EQ(poly->linetypeScale, 2.0f);
    // Three points must be there before segment 1, the one from the second vertex to the third, is
    // asked for. The outputs that no check needs are passed as null.
    ASSERT_EQ(GeoPolylineGetCount(poly->curve.get()), 3);
    int isArc = 0;
    GeoPoint p1, p2;
    double bulge = 0;
    ASSERT_TRUE(
        GeoPolylineGetSegment(poly->curve.get(), 1, &isArc, &p1, &p2, &bulge, nullptr, nullptr, nullptr));
    EXPECT_TRUE(isArc) << "the second vertex carries the bulge";
    EXPECT_DOUBLE_EQ(bulge, 0.5);
    EXPECT_DOUBLE_EQ(p2.y, 10.0);

    CCadObject* point = c.GetAt(2);
    EXPECT_EQ(point->id, 7);
    EXPECT_EQ(point->GetType(), CAD_OBJ_POINT);
    ASSERT_NE(point->GetPointData(), nullptr);
    EXPECT_DOUBLE_EQ(point->GetPointData()->size, 2.5);
    // The stored ids have a gap: three objects, the last with id 7. A new object therefore gets 8,
    // not 4. AddNew changes the model, so this stands after the size check and after the last use
    // of the stored objects.
    EXPECT_EQ(c.AddNew()->id, 8) << "new ids continue after the last stored one";

    EXPECT_EQ(d.colorTable.GetRGB(1), 0x0000FFu);
    EXPECT_EQ(d.colorTable.GetRGB(2), 0x00FF00u);
    // 0xC8 is 200, so entry 200 is a grey whose three bytes equal its own index.
    EXPECT_EQ(d.colorTable.GetRGB(200), 0xC8C8C8u);
    // Index 5 is the last of six entries, so a shorter table has to end the helper before it is
    // read.
    ASSERT_EQ(d.lineWeights.GetCount(), 6);
    EXPECT_EQ(d.lineWeights.GetAt(5), 70);
    EXPECT_EQ(d.lineWeights.GetColorLineWeight(1), 50);
    EXPECT_EQ(d.lineWeights.GetColorLineWeight(2), 25);
    EXPECT_EQ(d.lineWeights.defaultWeight, 35);

    // The y axis points up: top is the larger value. These limits span 220 by 155.
    EXPECT_EQ(d.useLimits, 1);
    EXPECT_DOUBLE_EQ(d.limits.left, -10.0);
    EXPECT_DOUBLE_EQ(d.limits.right, 210.0);
    EXPECT_DOUBLE_EQ(d.limits.top, 150.0);
    EXPECT_DOUBLE_EQ(d.limits.bottom, -5.0);
    // The stored extents end where the line's own extents end, at 100 and 40.
    EXPECT_DOUBLE_EQ(d.extents.right, 100.0);
    EXPECT_DOUBLE_EQ(d.extents.top, 40.0);
}
} // namespace

class DrawingFixtureTest : public DrawingTest
{
};

TEST_F(DrawingFixtureTest, HandMadeDrawingFile)
{
    CCadDrawing d;
    ASSERT_TRUE(d.LoadFile(Fixture("small.tn1").c_str(), TRUE, FALSE));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(d.history.created, 1700000000);
    ASSERT_EQ(d.history.GetSize(), 2);
    // The list counts from zero while the entries are numbered from one, so the second entry
    // carries number 2, the same as lastNumber.
    EXPECT_EQ(d.history.GetAt(1).number, 2);
    EXPECT_EQ(d.history.GetAt(1).path, "wing2.tn1");
    EXPECT_EQ(d.history.lastNumber, 2);
    EXPECT_DOUBLE_EQ(d.settings.baseX, 5.0);
    EXPECT_DOUBLE_EQ(d.settings.baseY, 7.0);
    ExpectCommonContent(d);
}

TEST_F(DrawingFixtureTest, HandMadeCamProjectReadsItsEmptyToolpathList)
{
    CCamDrawing d;
    ASSERT_TRUE(d.LoadFile(Fixture("small.tn2").c_str(), TRUE, FALSE));
    EXPECT_TRUE(messages.empty());
    EXPECT_DOUBLE_EQ(d.settings.sheetWidth, 400.0);
    EXPECT_DOUBLE_EQ(d.settings.sheetHeight, 250.0);
    EXPECT_DOUBLE_EQ(d.settings.sheetThickness, 6.0);
    EXPECT_EQ(d.settings.zOrigin, 1);
    ExpectCommonContent(d);
    EXPECT_EQ(d.toolpaths.GetSize(), 0);
}

// Every cut of a hand-made file is refused with a message and opens nothing.
TEST_F(DrawingFixtureTest, EveryCutOfTheHandMadeFilesIsRefused)
{
    for (const char* name : {"small.tn1", "small.tn2"})
    {
        const std::string whole = ReadWholeFile(Fixture(name));
        // A fixture that is absent or nearly empty must stop here: the size is unsigned, and
        // taking 13 from a smaller one would wrap round to a huge end.
        ASSERT_GT(whole.size(), 100u);
        const bool cam = std::string(name).ends_with(".tn2");
        // The toolpath list is the last block and kept as bytes, so its cuts read.
        const size_t end = cam ? whole.size() - 13 : whole.size();
        // The first 64 lengths are tried one by one, starting with an empty file, and then every
        // seventh: 62, 63, 64, 71, 78 and so on. The full length is never tried, since that is the
        // file that loads.
        for (size_t cut = 0; cut < end; cut += (cut < 64 ? 1 : 7))
        {
            const std::string path = dir.file(std::string("cut") + (cam ? ".tn2" : ".tn1"));
            WriteWholeFile(path, whole.substr(0, cut));
            // Cleared for each cut, so that the message checked below must come from this load and
            // not from the one before.
            messages.clear();
            BOOL ok = FALSE;
            if (cam)
            {
                // A new model for each cut keeps anything that a refused load left behind out of
                // the next round.
                CCamDrawing d;
                ok = d.LoadFile(path.c_str(), TRUE, FALSE);
            }
            else
            {
                CCadDrawing d;
                ok = d.LoadFile(path.c_str(), TRUE, FALSE);
            }
            EXPECT_FALSE(ok) << name << " cut at " << cut;
            EXPECT_FALSE(messages.empty()) << name << " cut at " << cut;
        }
    }
}

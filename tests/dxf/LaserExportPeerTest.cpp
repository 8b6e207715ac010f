// The saves of the export for laser cutting, read back by dxflib and by the drawing model.
#include "LaserExportFixture.h"
#include "TempDir.h"

#include "drawing/CadDrawing.h"
#include "dxf/LaserExportBuilder.h"
#include "platform/ui/MessageBox.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using laserfixture::Project;

namespace
{

// Saves one small laser export as DXF and as TN1 and reads each back, the DXF through dxflib and
// the TN1 through CCadDrawing. Saved sets up two parts, two toolpaths and the settings;
// BuildExportDrawing runs before SaveDxf or BuildPreview, and SaveTn1 stores the preview drawing
// that BuildPreview filled. The last test checks that a failed save leaves no file behind and
// shows a message only when a path was given.
const std::string kArrows = std::string(HOLLAM_SOURCE_TREE) + "/resources/dxf/DimArrows.dxf";

struct Curve
{
    std::string layer;
    int color;
    int lineweight;
    bool operator==(const Curve&) const = default;
};

// gtest finds this through the namespace of Curve and prints a mismatch as, say, JOB_1/3/50
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Curve& c)
{
    return os << c.layer << "/" << c.color << "/" << c.lineweight;
}

// Layer, colour and lineweight (group 370, hundredths of a millimetre) as dxflib gives them.
struct Reader : DL_CreationAdapter
{
    std::vector<Curve> curves;
    bool inBlock = false;
    void addBlock(const DL_BlockData&) override { inBlock = true; }
    void endBlock() override { inBlock = false; }
    // The entities section only: the arrowhead blocks come with every export.
    void add()
    {
        if (inBlock)
            return;
        // dxflib sets the attributes before it calls an add function, so they belong to the entity
        // being reported.
        const DL_Attributes a = getAttributes();
        curves.push_back({a.getLayer(), a.getColor(), a.getWidth()});
    }
    // Called once per polyline; the vertices arrive through addVertex, which stays the adapter's
    // empty version, so a polyline gives one curve.
    void addPolyline(const DL_PolylineData&) override { add(); }
    void addLine(const DL_LineData&) override { add(); }
};

// A profiled part (hole, contour head, outer piece) and an engraved one on two toolpaths.
struct Saved
{
    Project p;
    // Declared after p because it is given pointers to p.cam and p.toolpaths: members are
    // destroyed in reverse order, so the builder goes first.
    std::unique_ptr<CLaserExportBuilder> builder;
    Saved()
    {
        const int a = p.AddProfiledPart(1, 0, 0, true)->id;
        const int b = p.AddEngravedPart(2, 150, 0)->id;
        p.AddToolpath(TOOLPATH_PROFILING, 1, true, {a});
        p.AddToolpath(TOOLPATH_ALONG_VECTOR, 2, true, {b});
        builder = std::make_unique<CLaserExportBuilder>(&p.cam, &p.toolpaths, -1);
        CLaserExportSettings& s = builder->settings;
        s.iColoreContorni = 1;
        s.iColoreIsole = 3;
        s.iColoreEngraving = 5;
        s.IndSpessoreContorni = 4;   // 25
        s.IndSpessoreIsole = 8;      // 50
        s.IndSpessoreEngraving = 13; // 100
    }
};

} // namespace

TEST(LaserExportSave, DxflibReadsEachKindsColourLineweightAndLayer)
{
    for (int layers : {1, 0})
    {
        Saved s;
        s.builder->settings.UsaLivelli = layers;
        s.builder->BuildExportDrawing();
        TempDir dir;
        const std::string path = dir.file("Cutting.dxf");
        ASSERT_TRUE(s.builder->SaveDxf(path.c_str(), kArrows.c_str()));
        Reader r;
        DL_Dxf dxf;
        ASSERT_TRUE(dxf.in(path, &r));
        const std::string job1 = layers ? "JOB_1" : "0", job2 = layers ? "JOB_2" : "0";
        // The order counts too. The first curve has iColoreIsole, 3, and index 8, which is 50; the
        // next two have iColoreContorni, 1, and index 4, which is 25. The engraving comes last,
        // with 5 and 100, on the second toolpath's layer.
        const std::vector<Curve> expected = {{job1, 3, 50}, {job1, 1, 25}, {job1, 1, 25}, {job2, 5, 100}};
        EXPECT_EQ(r.curves, expected) << "layers " << layers;
    }
}

TEST(LaserExportSave, Tn1HoldsWhatThePreviewShows)
{
    Saved s;
    s.builder->BuildExportDrawing();
    CCadDrawing preview;
    s.builder->BuildPreview(&preview);
    TempDir dir;
    const std::string path = dir.file("Cutting.tn1");
    ASSERT_TRUE(CLaserExportBuilder::SaveTn1(&preview, path.c_str()));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    char magic[2] = {0, 0};
    EXPECT_EQ(std::fread(magic, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_EQ(std::string(magic, 2), "PK"); // packed
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(path.c_str(), TRUE, 0));
    // The sheet, the two parts and the four exported curves.
    ASSERT_EQ(back.GetCurves()->GetSize(), 7);
    EXPECT_EQ(back.GetCurves()->GetAt(0)->GetType(), CAD_OBJ_REGION);
    CString layer;
    back.GetCurves()->GetLayerName(&layer, back.GetCurves()->GetAt(6)->layer);
    EXPECT_EQ(layer, CString("JOB_2"));
    EXPECT_EQ(back.GetCurves()->GetAt(6)->color, 5);
}

TEST(LaserExportSave, EmptyOrUnwritablePathWritesNothing)
{
    Saved s;
    s.builder->BuildExportDrawing();
    TempDir dir;
    std::vector<CString> messages;
    // push_back returns nothing, so the comma makes IDOK the handler's answer. The handler holds
    // messages by reference and is removed before the test ends.
    SetMessageBoxHandler([&](const CString& text, UINT) { return messages.push_back(text), IDOK; });
    EXPECT_FALSE(s.builder->SaveDxf(CString(), kArrows.c_str()));
    EXPECT_TRUE(messages.empty());
    const std::string bad = dir.file("no/such/folder/Cutting.dxf");
    EXPECT_FALSE(s.builder->SaveDxf(bad.c_str(), kArrows.c_str()));
    EXPECT_FALSE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(bad));
    CCadDrawing preview;
    s.builder->BuildPreview(&preview);
    // Cleared after BuildPreview, so that only what SaveTn1 shows is counted.
    messages.clear();
    EXPECT_FALSE(CLaserExportBuilder::SaveTn1(&preview, CString()));
    EXPECT_TRUE(messages.empty());
    const std::string badTn1 = dir.file("no/such/folder/Cutting.tn1");
    EXPECT_FALSE(CLaserExportBuilder::SaveTn1(&preview, badTn1.c_str()));
    EXPECT_FALSE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(badTn1));
    SetMessageBoxHandler({});
    // Nothing but the test's own folder was made.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

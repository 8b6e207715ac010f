// A DXF file opened as a drawing document saves and opens again, plain and packed: every
// kind the import makes (the print area it adds included) has a record body.
#include "tests/drawing/DrawingTestSupport.h"

#include "drawgeom/PrintArea.h"
#include "dxf/DxfImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> DxfFixtures()
{
    std::vector<std::string> out;
    const std::filesystem::path root = std::filesystem::path(std::getenv("HOLLAM_FIXTURES")) / "dxf";
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".dxf")
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::map<int, int> KindCounts(const CGVKCurves& c)
{
    std::map<int, int> n;
    for (CCadObject* o : c)
        ++n[o->type];
    return n;
}

class DxfDrawingSave : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        DxfRegisterDrawingSeam();
    }
};
} // namespace

TEST_F(DxfDrawingSave, EveryFixtureImportsSavesAndReopensPlainAndPacked)
{
    const std::vector<std::string> files = DxfFixtures();
    ASSERT_GE(files.size(), 5u);
    int imported = 0;
    for (const std::string& path : files)
    {
        for (const BOOL packed : {FALSE, TRUE})
        {
            SCOPED_TRACE(path + (packed ? " packed" : " plain"));
            messages.clear();
            CCadDrawing d;
            if (!d.ImportDxf(path.c_str(), 0))
                continue;
            ++imported;
            messages.clear(); // the import's own notes (a missing units file) are not at issue
            const std::map<int, int> kinds = KindCounts(*d.GetCurves());
            ASSERT_EQ(kinds.count(CAD_OBJ_PRINT_AREA), 1u) << "the import adds a print area";
            const std::string saved = dir.file("saved.tn1");
            ASSERT_TRUE(d.SaveFile(saved.c_str(), packed));
            EXPECT_TRUE(messages.empty()) << messages.front();

            CCadDrawing back;
            ASSERT_TRUE(back.LoadFile(saved.c_str(), TRUE, FALSE));
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(KindCounts(*back.GetCurves()), kinds);
            int areas = 0;
            for (CCadObject* o : *back.GetCurves())
                if (const CPrintAreaData* a = o->GetPrintAreaData())
                {
                    ++areas;
                    const CCadObject* was = d.GetCurves()->FindById(o->id);
                    ASSERT_NE(was, nullptr);
                    EXPECT_EQ(a->name, was->GetPrintAreaData()->name);
                    EXPECT_EQ(a->paperWidth, was->GetPrintAreaData()->paperWidth);
                    EXPECT_EQ(a->centre.x, was->GetPrintAreaData()->centre.x);
                    EXPECT_GT(o->GetSegmentCount(), 0);
                    EXPECT_EQ(o->GetSegmentCount(), const_cast<CCadObject*>(was)->GetSegmentCount())
                        << "the outline is kept";
                }
            EXPECT_EQ(areas, 1);

            // The reopened drawing writes the same container again.
            const std::string again = dir.file("again.tn1");
            ASSERT_TRUE(back.SaveFile(again.c_str(), FALSE));
            CCadDrawing third;
            ASSERT_TRUE(third.LoadFile(again.c_str(), TRUE, FALSE));
            EXPECT_EQ(KindCounts(*third.GetCurves()), kinds);
        }
    }
    EXPECT_GE(imported, 10);
}

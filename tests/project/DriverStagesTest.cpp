// The driver's stage run on the box fixture through its real sheeting: the standard hole and
// the vertical split of the former at 0.5, the files of every former's parts and jig
// elements, and a folder that cannot be written.
#include "DriverStages.h"
#include "BoxFixture.h"

#include "core/Globals.h"
#include "core/RectD.h"
#include "drawing/CadDrawing.h"
#include "elements/Spars.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinate.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

class DriverStages : public BoxProjectTest
{
protected:
    // The box fixture with its formers computed, shaped and sheeted; every former gets the
    // standard hole, the one at 0.5 the vertical split too.
    std::unique_ptr<CProgetto> LoadBox()
    {
        auto p = BoxProjectTest::LoadBox();
        if (!p)
            return nullptr;
        fs::create_directories(dir.file("out"));
        EXPECT_TRUE(p->Formers.CreateShapes(FALSE));
        EXPECT_TRUE(p->Formers.ApplySheeting(FALSE));
        for (int i = 0; i < p->Formers.GetSize(); ++i)
        {
            COrdinata* f = p->Formers.GetAt(i);
            f->APPLICA_ALLEGG = 1;
            f->SpessoreAlleggMM = 8;
            if (std::fabs(f->PosPerc - 0.5) < 1e-9)
                middle = f;
        }
        EXPECT_NE(middle, nullptr);
        if (middle)
        {
            middle->APPLICA_SPLIT_VERT = 1;
            middle->SplitOffsetMM = 10;
        }
        return p;
    }
    bool Written(int former, const char* kind) const
    {
        const std::string base = dir.file("out/") + FormatString("former_%02d_%s", former, kind).GetString();
        for (const char* ext : {".tn1", ".dxf", ".png"})
            if (!fs::is_regular_file(base + ext) || fs::file_size(base + ext) == 0)
                return false;
        return true;
    }
    COrdinata* middle = nullptr;
};

// The former at 0.5 with a standard hole (v = 8) gets a 58 x 78 hole with corners of radius 8
// in its 74 x 94 piece; split vertically (offset 10) its halves lie 5 mm off x = 0.
TEST_F(DriverStages, BoxFormerHoleAndSplitThroughTheRealSheeting)
{
    auto p = LoadBox();
    ASSERT_TRUE(p && middle);
    ASSERT_EQ(middle->CurvesSheeted.GetSize(), 1);
    CRectD piece = Extents(*middle->CurvesSheeted.GetAt(0));
    ASSERT_NEAR(piece.Width(), 74, 1e-6);
    ASSERT_NEAR(piece.Height(), 94, 1e-6);

    testing::internal::CaptureStdout();
    const bool ok = WriteFormerStages(*p, dir.file("out/"));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << printed;

    ASSERT_EQ(middle->CurvesLightening.GetSize(), 1);
    CCadObject* holed = middle->CurvesLightening.GetAt(0);
    ASSERT_EQ(holed->GetRegionHoleCount(), 1);
    CRectD hole = Extents(*holed->GetRegionHole(0));
    EXPECT_NEAR(hole.Width(), 58, 0.01);
    EXPECT_NEAR(hole.Height(), 78, 0.01);
    const double rounded = 58 * 78 - (4 - std::numbers::pi) * 64;
    EXPECT_NEAR(std::fabs(CCadObject::ContourArea(holed->GetRegionHole(0)->curve.get(), TRUE)), rounded,
                rounded * 0.001);
    EXPECT_NEAR(holed->GetArea(), 74 * 94 - rounded, rounded * 0.001);

    ASSERT_EQ(middle->CurvesSplit.GetSize(), 2);
    CRectD left = Extents(*middle->CurvesSplit.GetAt(0)), right = Extents(*middle->CurvesSplit.GetAt(1));
    EXPECT_NEAR(left.right, -5, 1e-6);
    EXPECT_NEAR(right.left, 5, 1e-6);
    EXPECT_NEAR(left.left, -42, 1e-6);
    EXPECT_NEAR(right.right, 42, 1e-6);
    double area = 0;
    for (CCadObject* half : middle->CurvesSplit)
        area += half->GetArea();
    EXPECT_NEAR(area, holed->GetArea(), 1e-3 * area);

    // Every former's parts written, the drawing holding the two halves (the split crosses
    // the hole); no jig without its spars.
    for (int i = 1; i <= p->Formers.GetSize(); ++i)
    {
        EXPECT_TRUE(Written(i, "split")) << i;
        EXPECT_FALSE(fs::exists(dir.file("out/") + FormatString("former_%02d_jig0.tn1", i).GetString()));
    }
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(dir.file("out/former_03_split.tn1").c_str(), TRUE, 0));
    ASSERT_TRUE(back.curves);
    ASSERT_EQ(back.curves->GetSize(), 2);
    EXPECT_NEAR(Extents(*back.curves->GetAt(0)).right, -5, 1e-6);
    EXPECT_NEAR(back.curves->GetAt(1)->GetArea(), middle->CurvesSplit.GetAt(1)->GetArea(), 1e-6);
    const std::string dxf = ReadWholeFile(dir.file("out/former_03_split.dxf"));
    EXPECT_NE(dxf.find("ENTITIES"), std::string::npos);
    EXPECT_NE(dxf.rfind("EOF"), std::string::npos);

    EXPECT_NE(printed.find("former 3: 2 parts ->"), std::string::npos) << printed;
    EXPECT_NE(printed.find("jig 0: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("jig 1: "), std::string::npos) << printed;
    EXPECT_EQ(printed.find("not written"), std::string::npos) << printed;
}

// Two free spars low in the formers make jig 0: every former's element written beside its
// parts. A folder that cannot be written gives false and a line per file set.
TEST_F(DriverStages, JigElementsAndAFolderThatCannotBeWritten)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    for (double x : {-20.0, 20.0})
    {
        CSpar* s = p->Spars.AddNew();
        s->IndOrdinataFrom = 0;
        s->IndOrdinataTo = p->Formers.GetSize() - 1;
        s->IdOrdinataFrom = p->Formers.GetAt(s->IndOrdinataFrom)->GetId();
        s->IdOrdinataTo = p->Formers.GetAt(s->IndOrdinataTo)->GetId();
        s->PosXMM_From = s->PosXMM_To = x;
        s->PosYMM_From = s->PosYMM_To = -40;
        s->WidthMM = s->HeightMM = 6;
    }
    p->m_ScalettoRefSparIdA[0] = 1;
    p->m_ScalettoRefSparIdB[0] = 2;

    testing::internal::CaptureStdout();
    const bool ok = WriteFormerStages(*p, dir.file("out/"));
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << printed;
    for (int i = 1; i <= p->Formers.GetSize(); ++i)
    {
        EXPECT_TRUE(Written(i, "split")) << i;
        EXPECT_TRUE(Written(i, "jig0")) << i;
        EXPECT_FALSE(fs::exists(dir.file("out/") + FormatString("former_%02d_jig1.tn1", i).GetString()));
    }
    EXPECT_EQ(printed.find("jig 0: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("jig 1: "), std::string::npos) << printed;
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(dir.file("out/former_03_jig0.tn1").c_str(), TRUE, 0));
    ASSERT_TRUE(back.curves);
    ASSERT_EQ(back.curves->GetSize(), 1);
    EXPECT_EQ(back.curves->GetAt(0)->type, CAD_OBJ_REGION);

    std::vector<std::string> messages;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteFormerStages(*p, dir.file("missing/")));
    printed = testing::internal::GetCapturedStdout();
    SetMessageBoxHandler({});
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find("former_01_split"), std::string::npos) << messages.front();
    EXPECT_NE(printed.find("former 1: 1 part ->"), std::string::npos) << printed;
    EXPECT_NE(printed.find("(not written)"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}
} // namespace

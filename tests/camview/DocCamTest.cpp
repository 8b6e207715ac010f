// The CAM document: new projects from a job, opening and saving ".tn2" files, bridge counts.
#include "camview/DocCam.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/BridgeArray.h"

#include <cmath>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Set up in the constructor and undone in the destructor. Options, seams and the message handler
// are global, so each test has to leave them as they were.
class DocCamTest : public ::testing::Test
{
protected:
    DocCamTest()
    {
        // The whole options object is saved because creating a project writes its tolerance there.
        saved = g_Opzioni;
        g_Opzioni.m_bCAD_BACKUP = 0;
        // A default-constructed set of seams has no dialogs attached, so a test attaches only
        // those it needs.
        CamDocumentSeams() = CCamDocumentSeams();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    ~DocCamTest() override
    {
        SetMessageBoxHandler({});
        // Some tests attach lambdas that refer to their own locals. Resetting here keeps them from
        // being called after those locals are gone.
        CamDocumentSeams() = CCamDocumentSeams();
        g_Opzioni = saved;
    }
    // Without an argument the project uses the default job, whose sheet measures 300 by 200. A
    // failed creation is reported as a test failure, but the document is returned all the same.
    static std::unique_ptr<CDocCam> NewProject(const CNewCamJob& job = CNewCamJob())
    {
        auto doc = std::make_unique<CDocCam>();
        EXPECT_TRUE(doc->NewFromJob(job));
        return doc;
    }
    COpzioni saved;
    std::vector<std::string> messages;
};

struct SheetCase
{
    // For each axis 0 means left or bottom, 1 the centre and 2 right or top.
    int ox, oy;
    double left, bottom, right, top;
};

class SheetRectTest : public ::testing::TestWithParam<SheetCase>
{
};

TEST_P(SheetRectTest, ChosenOriginSpotLiesAtZero)
{
    const SheetCase& c = GetParam();
    // Left is -ox * 300 / 2 and bottom is -oy * 200 / 2. For the origin (2, 0) the sheet runs from
    // -300 to 0 across and from 0 to 200 upwards.
    const CRectD r = CDocCam::SheetRect(300, 200, c.ox, c.oy);
    EXPECT_DOUBLE_EQ(r.left, c.left);
    EXPECT_DOUBLE_EQ(r.bottom, c.bottom);
    EXPECT_DOUBLE_EQ(r.right, c.right);
    EXPECT_DOUBLE_EQ(r.top, c.top);
}

// The last two cases use a different origin for each axis and would fail if x and y were swapped.
INSTANTIATE_TEST_SUITE_P(Origins, SheetRectTest,
                         ::testing::Values(SheetCase{0, 0, 0, 0, 300, 200},
                                           SheetCase{1, 1, -150, -100, 150, 100},
                                           SheetCase{2, 2, -300, -200, 0, 0},
                                           SheetCase{2, 0, -300, 0, 0, 200},
                                           SheetCase{0, 1, 0, -100, 300, 100}));

struct BridgeCase
{
    const char* what;
    double length, f;
    // The values of a rule are, in order, whether to count by distance, the distance in mm, the
    // minimum, the maximum and the fixed count.
    CBridgeCountRule rule;
    int expected;
};

class BridgeCountTest : public ::testing::TestWithParam<BridgeCase>
{
};

TEST_P(BridgeCountTest, CountFollowsTheRule)
{
    const BridgeCase& c = GetParam();
    // By distance, the count is the length over the distance in drawing units, raised to the
    // minimum and then cut to the maximum. The cut comes last, so a maximum of 2 beats a minimum
    // of 4.
    EXPECT_EQ(CDocCam::BridgeCount(c.length, c.f, c.rule), c.expected) << c.what;
}

// 150 / 100 gives 1, which is raised to 3, and 5000 / 100 = 50 is cut to 8. In an inch drawing
// 25.4 mm is 1 unit, so a length of 10 gives 10 bridges. A distance of 0 cannot be divided by and
// gives the minimum. A fixed count ignores the length.
INSTANTIATE_TEST_SUITE_P(
    Rules, BridgeCountTest,
    ::testing::Values(BridgeCase{"by distance", 1000, 1.0, {true, 100, 2, 20, 4}, 10},
                      BridgeCase{"raised to the minimum", 150, 1.0, {true, 100, 3, 20, 4}, 3},
                      BridgeCase{"cut to the maximum", 5000, 1.0, {true, 100, 2, 8, 4}, 8},
                      BridgeCase{"maximum wins over minimum", 1000, 1.0, {true, 100, 4, 2, 4}, 2},
                      BridgeCase{"inch document divides the distance", 10, 25.4, {true, 25.4, 1, 50, 4}, 10},
                      BridgeCase{"distance 0 gives the minimum", 1000, 1.0, {true, 0, 3, 20, 4}, 3},
                      BridgeCase{"fixed count", 1000, 1.0, {false, 100, 2, 20, 5}, 5}));

TEST(ProposedNameTest, TitleIsCutAtTheFirstStopCharacter)
{
    // A space, '#', ';' and '/' each end the name. In "x;y z" the semicolon comes before the
    // space, so only "x" remains.
    const std::vector<std::pair<const char*, const char*>> cases = {{"Untitled", "Untitled.tn2"},
                                                                    {"my job", "my.tn2"},
                                                                    {"a#b", "a.tn2"},
                                                                    {"x;y z", "x.tn2"},
                                                                    {"p/q", "p.tn2"}};
    for (const auto& [title, name] : cases)
        EXPECT_EQ(CDocCam::ProposedFileName(title), name) << title;
}

TEST_F(DocCamTest, NewProjectHoldsTheSheetAsObjectZero)
{
    CNewCamJob job;
    // The sizes of the job are in the unit of the drawing, not in mm. The width of 12 is stored as
    // 12 and not multiplied by the factor of 25.4.
    job.unitFactor = 25.4;
    job.unitName = "inch";
    job.unitAbbreviation = "in";
    job.width = 12;
    job.height = 8;
    job.thickness = 0.5;
    job.zOrigin = 1;
    job.originX = 1;
    job.originY = 1;
    job.tolerance = 0.002;
    auto doc = NewProject(job);
    CCamDrawing* d = doc->GetDrawing();
    CGVKCurves* curves = d->GetCurves();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->unitName, "inch");
    EXPECT_DOUBLE_EQ(curves->unitFactor, 25.4);
    EXPECT_DOUBLE_EQ(d->settings.sheetWidth, 12);
    EXPECT_DOUBLE_EQ(d->settings.sheetThickness, 0.5);
    EXPECT_EQ(d->settings.zOrigin, 1);
    EXPECT_DOUBLE_EQ(d->settings.tolerance, 0.002);
    // The tolerance is also copied to the global options, which the fixture restores afterwards.
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.002);
    ASSERT_GE(curves->GetSize(), 1);
    CCadObject* sheet = curves->GetAt(0);
    ASSERT_NE(sheet, nullptr);
    CRectD r;
    sheet->GetExtents(&r);
    // The origin is the centre of the sheet, so the 12 by 8 rectangle reaches from -6 to 6 and
    // from -4 to 4.
    EXPECT_NEAR(r.left, -6, 1e-9);
    EXPECT_NEAR(r.right, 6, 1e-9);
    EXPECT_NEAR(r.bottom, -4, 1e-9);
    EXPECT_NEAR(r.top, 4, 1e-9);
    EXPECT_EQ(sheet->GetLayer(), -1);
    EXPECT_EQ(sheet->GetRegionTransparency(), g_Opzioni.m_iCamMaterialBlockTransparency);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    // Adding the sheet while the project is created does not count as a change by the user.
    EXPECT_FALSE(doc->IsDrawingModified());
}

TEST_F(DocCamTest, CancelledOrMissingJobDialogMakesNoProject)
{
    CDocCam doc;
    // No job dialog is attached yet, and this must fail in the same way as a cancelled one.
    EXPECT_FALSE(doc.OnNewDocument());
    CamDocumentSeams().chooseJob = [](CNewCamJob*) { return false; };
    EXPECT_FALSE(doc.OnNewDocument());
    CamDocumentSeams().chooseJob = [](CNewCamJob* job)
    {
        // The dialog is accepted here, but a sheet without width is rejected afterwards.
        job->width = 0;
        return true;
    };
    EXPECT_FALSE(doc.OnNewDocument());
    CamDocumentSeams().chooseJob = [](CNewCamJob* job)
    {
        // The same document is used after three refusals, so a failed attempt must not stop a
        // later valid job.
        job->width = 500;
        return true;
    };
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_DOUBLE_EQ(doc.GetDrawing()->settings.sheetWidth, 500);
}

TEST_F(DocCamTest, SavedProjectOpensAgainWithItsSheet)
{
    TempDir dir;
    auto doc = NewProject();
    CamDocumentSeams().chooseSavePath = [&dir](const CString& proposed, const CString& filter)
    {
        EXPECT_EQ(proposed, "Untitled.tn2");
        EXPECT_NE(filter.Find("*.tn2"), -1);
        // The returned name differs from the proposed one, so the title checked below must come
        // from the chosen path.
        return CString(dir.file("JOB.TN2").c_str());
    };
    ASSERT_TRUE(doc->DoFileSaveAs());
    EXPECT_EQ(doc->GetTitle(), "JOB.TN2");
    EXPECT_FALSE(doc->IsModified());
    // Capital extensions open too.
    CDocCam again;
    CString path = dir.file("JOB.TN2").c_str();
    // If opening fails, the first recorded message is printed as the reason.
    ASSERT_TRUE(again.OnOpenDocument(path)) << (messages.empty() ? "" : messages[0]);
    CRectD r;
    ASSERT_TRUE(again.GetDrawing()->GetCurves() && again.GetDrawing()->GetCurves()->GetSize() >= 1);
    again.GetDrawing()->GetCurves()->GetAt(0)->GetExtents(&r);
    // The extents are read from the reopened document, so the default 300 by 200 sheet has
    // survived the trip through the file.
    EXPECT_NEAR(r.right - r.left, 300, 1e-6);
    EXPECT_NEAR(r.top - r.bottom, 200, 1e-6);
    EXPECT_EQ(g_strActiveCadPath, path);
}

TEST_F(DocCamTest, OtherExtensionsAndDamagedFilesOpenNothing)
{
    TempDir dir;
    // Two names have the wrong or no extension, although one of them holds the start of a project.
    // The other two have the right extension but truncated or empty content.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"drawing.dxf", "0\nSECTION\n"}, {"noext", "tn2V"}, {"cut.tn2", "tn2V 1"}, {"empty.tn2", ""}};
    for (const auto& [name, bytes] : files)
    {
        messages.clear();
        WriteWholeFile(dir.file(name), bytes);
        CDocCam doc;
        CString path = dir.file(name).c_str();
        EXPECT_FALSE(doc.OnOpenDocument(path)) << name;
        EXPECT_FALSE(messages.empty()) << name;
        // A refused file must keep its bytes, so opening may not repair or rewrite it.
        EXPECT_EQ(ReadWholeFile(dir.file(name)), bytes) << name;
    }
    CDocCam doc;
    CString dxf = dir.file("drawing.dxf").c_str();
    messages.clear();
    // The DXF file written in the loop is opened again to check the exact wording of the message
    // and that it appears just once.
    doc.OnOpenDocument(dxf);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Invalid file format");
}

// A failed save keeps the old file, the modified state and the document's name.
TEST_F(DocCamTest, FailedSaveKeepsTheOldFileAndTheModifiedState)
{
    TempDir dir;
    const std::string folder = dir.file("locked/");
    std::filesystem::create_directories(folder);
    const std::string target = folder + "old.tn2";
    WriteWholeFile(target, "the old project");
    auto doc = NewProject();
    // The modified state is kept both in the document flag and in the drawing's counter. A failed
    // save must reset neither.
    doc->SetModifiedFlag(TRUE);
    doc->GetDrawing()->modifiedCount = 2;
    // The folder is locked only after the old file was written. This object is declared after dir
    // and is therefore destroyed before it.
    ReadOnlyFolder locked(folder);
    // A privileged user can write in spite of the permissions. The failure could not be provoked
    // then, so the test is skipped.
    if (locked.writable())
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    CamDocumentSeams().chooseSavePath = [&target](const CString&, const CString&)
    { return CString(target.c_str()); };
    EXPECT_FALSE(doc->DoFileSaveAs());
    EXPECT_EQ(ReadWholeFile(target), "the old project");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetDrawing()->modifiedCount, 2);
    // The project was never saved, so its path stays empty and must not take the name of the
    // failed target.
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
}

TEST_F(DocCamTest, RunningScriptKeepsTheDocumentOpen)
{
    auto doc = NewProject();
    // A count above zero blocks closing. Once it is back at 0 the same call succeeds.
    doc->m_nRunningScripts = 1;
    EXPECT_FALSE(doc->OnCloseDocument());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("a script is running"), std::string::npos);
    doc->m_nRunningScripts = 0;
    EXPECT_TRUE(doc->OnCloseDocument());
}
} // namespace

namespace
{
// Bridges along a circle of radius 100 (length 200 pi) from its start at angle 0.
TEST(ContourBridgesTest, BridgesLieEvenlyHalfASpacingFromTheStart)
{
    struct Case
    {
        double f;
        CBridgeCountRule rule;
        int expected;
    };
    // The circle is 628.3 long, so a distance of 100 gives 6 bridges. With the factor 25.4 a
    // distance of 2540 mm is also 100 units and gives 6 again.
    const std::vector<Case> cases = {{1.0, {false, 0, 0, 0, 4}, 4},
                                     {1.0, {true, 100, 2, 20, 4}, 6},
                                     {1.0, {true, 0, 3, 20, 4}, 3},
                                     {25.4, {true, 2540, 1, 20, 4}, 6}};
    for (const Case& c : cases)
    {
        CCadObject circle;
        circle.SetCircle({0, 0}, 100);
        CBridgeArray list;
        EXPECT_EQ(CDocCam::AddBridgesToContour(&circle, &list, c.rule, 5.08, 2.54, 3, c.f), c.expected);
        ASSERT_EQ(list.GetSize(), c.expected);
        for (int i = 0; i < c.expected; ++i)
        {
            const CBridge* b = list.GetAt(i);
            // Bridge i lies at (i + 0.5) / n of the contour. With four bridges the angles are 45,
            // 135, 225 and 315 degrees, so none sits on the start point.
            const double a = (2 * i + 1) * cadcurve::kPi / c.expected;
            EXPECT_NEAR(b->Anchor.x, 100 * std::cos(a), 1e-6) << c.expected << " " << i;
            EXPECT_NEAR(b->Anchor.y, 100 * std::sin(a), 1e-6) << c.expected << " " << i;
            // The bridge length is passed in mm and stored in drawing units: 5.08 becomes 0.2 in
            // an inch drawing.
            EXPECT_DOUBLE_EQ(b->Length, 5.08 / c.f);
            EXPECT_EQ(b->Contour, 3);
        }
    }
}

TEST(ContourBridgesTest, HolesGetBridgesOnlyWhenAskedAndLongEnough)
{
    struct Case
    {
        bool apply;
        double length, minMM, f;
        bool expected;
    };
    // The hole length is in drawing units and the minimum in mm. In inches 0.5 is 12.7 mm and
    // falls short of 25.4, while 1 equals the minimum and is accepted. With the option off even a
    // length of 500 gets no bridges.
    const std::vector<Case> cases = {{false, 500, 10, 1, false},     {true, 500, 10, 1, true},
                                     {true, 9.99, 10, 1, false},     {true, 10, 10, 1, true},
                                     {true, 0.5, 25.4, 25.4, false}, {true, 1, 25.4, 25.4, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CDocCam::HoleGetsBridges(c.apply, c.length, c.minMM, c.f), c.expected)
            << c.apply << " " << c.length << " " << c.minMM;
}
} // namespace

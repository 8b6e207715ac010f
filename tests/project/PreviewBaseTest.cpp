// The base of the 3D preview: the layers in order, the side, top and former pictures as
// image planes, the visibility of a layer and the preview window's seam.
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "core/ModelProgress.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class StepLog : public CModelProgress
{
public:
    explicit StepLog(std::vector<long long>* log) : m_log(log) {}
    bool Step(long long done, long long total) override
    {
        m_log->push_back(done * 1000 + total);
        return true;
    }

private:
    std::vector<long long>* m_log;
};

class PreviewBase : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        fs::create_directory(dir.file("work"));
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(static_cast<const char*>(text));
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        SetModelProgressFactory({});
        CProgetto::SetPreviewDialog({});
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }
    std::string Work(const char* name) const { return dir.file("work/") + name; }
    void WritePicture(const char* name, int w, int h)
    {
        QImage img(w, h, QImage::Format_Mono);
        img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        img.fill(1);
        WriteWholeFile(Work(name), EncodeImage(img, IMAGE_TYPE_GIF).toStdString());
    }
    static const CImagePlaneSet3D* SetAt(const CGroup3D* g, size_t i)
    {
        return i < g->imagePlaneSets.size()
                   ? dynamic_cast<const CImagePlaneSet3D*>(g->imagePlaneSets[i].get())
                   : nullptr;
    }

    TempDir dir;
    std::vector<std::string> messages;
};

void ExpectCorners(const CImagePlaneSet3D* set, CPoint3D p, CPoint3D q)
{
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->cornerP, p) << set->cornerP.x << " " << set->cornerP.y << " " << set->cornerP.z;
    EXPECT_EQ(set->cornerQ, q) << set->cornerQ.x << " " << set->cornerQ.y << " " << set->cornerQ.z;
}
} // namespace

// An 800 x 200 picture with its nose at (100, 50) and 600 px nose to tail for 300 mm:
// 0.5 mm a pixel, left -50, right 350, top 25, bottom -75, the nose on the origin.
TEST_F(PreviewBase, TheViewPlanesPutTheNoseOnTheOrigin)
{
    struct Case
    {
        bool side;
        const char* file;
        const char* name;
        int kind;
        CPoint3D p, q;
    };
    const Case cases[] = {
        {true, kProjectSideViewFile, "Side View", CImagePlaneSet3D::kPlaneXZ, {-50, 0, -75}, {350, 0, 25}},
        {false, kProjectTopViewFile, "Top View", CImagePlaneSet3D::kPlaneXY, {-50, 75, 0}, {350, -25, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        p.LunghezzaMM = 300;
        p.Punto1ImmagineSidePixel = p.Punto1ImmagineTopPixel = {100, 50};
        p.Punto2ImmagineSidePixel = p.Punto2ImmagineTopPixel = {700, 50};
        CGroup3D layer;
        EXPECT_FALSE(p.AddViewImagePlane(&layer, c.side));
        EXPECT_TRUE(layer.imagePlaneSets.empty());
        WritePicture(c.file, 800, 200);
        ASSERT_TRUE(p.AddViewImagePlane(&layer, c.side));
        ASSERT_EQ(layer.imagePlaneSets.size(), 1u);
        const CImagePlaneSet3D* set = SetAt(&layer, 0);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->name, CString(c.name));
        EXPECT_EQ(set->kind, c.kind);
        EXPECT_EQ(set->picturePath, CString(Work(c.file).c_str()));
        ExpectCorners(set, c.p, c.q);
    }
    EXPECT_TRUE(messages.empty());
}

// The scale divides by nose-to-tail: without that distance the picture gets no plane.
TEST_F(PreviewBase, AViewWhoseNoseAndTailShareXHasNoPlane)
{
    CProgetto p;
    p.Punto1ImmagineSidePixel = {100, 50};
    p.Punto2ImmagineSidePixel = {100, 80};
    WritePicture(kProjectSideViewFile, 800, 200);
    CGroup3D layer;
    EXPECT_FALSE(p.AddViewImagePlane(&layer, true));
    EXPECT_TRUE(layer.imagePlaneSets.empty());
}

// Reference points from the settings at the ends of int are clamped into the picture with
// a message, instead of overflowing in nose to tail.
TEST_F(PreviewBase, ReferencePointsOutsideThePictureAreClamped)
{
    CProgetto p;
    p.LunghezzaMM = 300;
    p.Punto1ImmagineSidePixel = {INT_MIN, INT_MAX};
    p.Punto2ImmagineSidePixel = {INT_MAX, INT_MIN};
    WritePicture(kProjectSideViewFile, 800, 200);
    CGroup3D layer;
    ASSERT_TRUE(p.AddViewImagePlane(&layer, true));
    // Nose (0, 200), tail (800, 0): 0.375 mm a pixel.
    ExpectCorners(SetAt(&layer, 0), {0, 0, 0}, {300, 0, 75});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Work(kProjectSideViewFile)), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("800 x 200"), std::string::npos) << messages[0];
}

// The box project without a top picture: "Raster Plans" holds the side plane and the
// picture of its third former, the layers 0 .. 11 exist in order and the progress runs
// over formers + 3 steps.
TEST_F(PreviewBase, TheBaseOfTheBoxProject)
{
    const char* root = std::getenv("HOLLAM_FIXTURES");
    ASSERT_NE(root, nullptr);
    fs::create_directory(dir.file("archive"));
    fs::create_directory(dir.file("user"));
    g_strUserDataFolder = (dir.file("user") + "/").c_str();
    fs::copy(fs::path(root) / "project" / "box", dir.file("archive/box"));
    CProgetto p((dir.file("archive") + "/").c_str(), "box", 1);
    ASSERT_EQ(p.Formers.GetSize(), 5);
    p.LunghezzaMM = 300;
    p.Punto1ImmagineSidePixel = {100, 50};
    p.Punto2ImmagineSidePixel = {700, 50};
    WritePicture(kProjectSideViewFile, 800, 200);
    // Former 3 (Id 3): 60 mm between the points 120 px apart at x = 500.
    COrdinata* f = p.Formers.GetAt(2);
    f->PosMM = 500;
    f->YUpperMM = 80;
    f->YLowerMM = 20;
    f->PuntoUpperImmaginePixelX = f->PuntoLowerImmaginePixelX = 40;
    f->PuntoUpperImmaginePixelY = 30;
    f->PuntoLowerImmaginePixelY = 150;
    WritePicture("BackImOrdId3.gif", 80, 200);
    // Former 4's points share a row: its scale would divide by zero, so it gets no plane.
    COrdinata* flat = p.Formers.GetAt(3);
    flat->PuntoUpperImmaginePixelY = flat->PuntoLowerImmaginePixelY = 30;
    WritePicture("BackImOrdId4.gif", 80, 200);
    // An old preview is dropped.
    p.Preview3D.groups.FindOrAdd("Wing", true);
    p.Preview3D.AddScene();

    std::vector<long long> steps;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            EXPECT_EQ(r.text, CString("Creating 3D Preview..."));
            return std::make_unique<StepLog>(&steps);
        });
    ASSERT_TRUE(p.Create3DPreviewBase());
    EXPECT_EQ(steps, (std::vector<long long>{8, 1008, 2008, 3008, 4008, 5008, 6008, 7008}));
    ASSERT_EQ(p.Preview3D.groups.GetSize(), 12);
    EXPECT_TRUE(p.Preview3D.scenes.empty());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.Preview3D.groups.GetAt(i)->name, CProgetto::Get3DLayerName(i));
    const CGroup3D* plans = p.Preview3D.groups.GetAt(0);
    ASSERT_EQ(plans->imagePlaneSets.size(), 2u);
    EXPECT_EQ(SetAt(plans, 0)->name, CString("Side View"));
    const CImagePlaneSet3D* former = SetAt(plans, 1);
    EXPECT_EQ(former->name, CString("Former N.3"));
    EXPECT_EQ(former->kind, CImagePlaneSet3D::kPlaneYZ);
    // 0.5 mm a pixel: top = 80 + 15, bottom = top - 100, left -20, right 20.
    ExpectCorners(former, {500, -20, -5}, {500, 20, 95});
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewBase, VisibilityOfALayer)
{
    CProgetto p;
    CGroup3D* g = p.Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(3), true);
    for (int source : {1, 2, 2})
    {
        g->polylines.AddNew()->sourceId = source;
    }
    const auto visible = [&]
    {
        std::vector<int> v;
        for (auto& o : g->polylines)
            v.push_back(o->visible);
        return v;
    };
    EXPECT_TRUE(p.SetPreviewLayerVisibleFor(3, 2, false));
    EXPECT_EQ(visible(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(p.SetPreviewLayerVisible(3, false));
    EXPECT_EQ(visible(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(p.SetPreviewLayerVisible(3, true));
    EXPECT_EQ(visible(), (std::vector<int>{1, 1, 1}));
    for (int bad : {-1, 16})
    {
        EXPECT_FALSE(p.SetPreviewLayerVisible(bad, true));
        EXPECT_FALSE(p.SetPreviewLayerVisibleFor(bad, 1, true));
    }
}

TEST_F(PreviewBase, ThePreviewDialogIsCalledOnTheProjectsData)
{
    CProgetto p;
    p.Show3DPreviewDialog();
    std::vector<CSceneData3D*> calls;
    CProgetto::SetPreviewDialog([&](CSceneData3D& data) { calls.push_back(&data); });
    p.Show3DPreviewDialog();
    EXPECT_EQ(calls, (std::vector<CSceneData3D*>{&p.Preview3D}));
}

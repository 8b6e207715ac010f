// The preview's settings in section "CDati3DView", its bounds and view extents.
#include "scene3d/Dati3DView.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/SceneData3D.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Points the user data folder at a temporary directory for the length of each test, so the views
// built in a test read and write their settings there and not in the real folder. The tests change
// a view's public fields and check the stored keys, a second view's values, or the extents and
// target worked out from the bounds. Settings reach the file when a view is destroyed, so a view
// must leave its scope before its keys are read.
class PreviewSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = g_strUserDataFolder;
        g_strUserDataFolder = dir.path().c_str();
    }
    void TearDown() override { g_strUserDataFolder = m_saved; }
    // Every key of the section as stored.
    std::map<std::string, std::string> Stored()
    {
        // Stays empty when the section is absent, so a comparison with expected keys fails instead
        // of reading another section.
        std::map<std::string, std::string> keys;
        const std::string text = ReadWholeFile(dir.file("HollamCam.ini"));
        std::size_t at = text.find("[CDati3DView]");
        if (at == std::string::npos)
            return keys;
        at = text.find('\n', at);
        // Here `at` is the newline before the next line. The loop ends at the end of the text or
        // at a line opening another section with '['.
        while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != '[')
        {
            const std::size_t end = text.find('\n', at + 1);
            // The last line may lack a newline; npos as the count then takes the rest of the text.
            std::string line = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
            // Lines are split at '\n' only, so a CRLF file leaves a '\r' that would become part of
            // the value.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos)
                keys[line.substr(0, eq)] = line.substr(eq + 1);
            at = end;
        }
        return keys;
    }

    // Being a member, it exists before SetUp and outlives TearDown, so the global is restored
    // while the directory object is still alive.
    TempDir dir;

private:
    CString m_saved;
};
} // namespace

TEST_F(PreviewSettings, AFreshPreviewWritesAllFifteenKeys)
{
    {
        CDati3DView view;
        EXPECT_EQ(view.alpha, 255);
        EXPECT_EQ(view.GetFormatVersion(), std::string("v4.00"));
    }
    const std::map<std::string, std::string> expected = {
        {"DRAW_ALSO_X_MIRROR", "0"},   {"DRAW_ALSO_Y_MIRROR", "0"},   {"SHOW_XY_GRID", "1"},
        {"SHOW_XZ_GRID", "1"},         {"SHOW_YZ_GRID", "1"},         {"SET_Z_GRID_OFFSET_UNDER_PARTS", "1"},
        {"xGridStep", "50.00000000"},  {"yGridStep", "50.00000000"},  {"zGridStep", "50.00000000"},
        {"xGridOffset", "0.00000000"}, {"yGridOffset", "0.00000000"}, {"zGridOffset", "-40.00000000"},
        {"xyRGBGrid", "12632256"},     {"xzRGBGrid", "12632256"},     {"yzRGBGrid", "12632256"},
    };
    // Comparing whole maps catches a surplus key as well as a missing or changed one.
    EXPECT_EQ(Stored(), expected);
}

TEST_F(PreviewSettings, ChangedSettingsReadBack)
{
    {
        CDati3DView view;
        view.drawMirrorY = 1;
        view.show = {0, 1, 0};
        view.autoZOffset = 0;
        // 20.5 and 3.25 are exact in binary and fit in eight decimals, so exact comparison after
        // the text round trip holds.
        view.steps = {10, 20.5, 30};
        view.offsets = {1, -2, 3.25};
        view.colours = {0x0000FF, 0x00FF00, 0xFF0000};
    }
    CDati3DView back;
    EXPECT_EQ(back.drawMirrorX, 0);
    EXPECT_EQ(back.drawMirrorY, 1);
    EXPECT_EQ(back.show, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(back.autoZOffset, 0);
    EXPECT_EQ(back.steps, (std::array<double, 3>{10, 20.5, 30}));
    EXPECT_EQ(back.offsets, (std::array<double, 3>{1, -2, 3.25}));
    EXPECT_EQ(back.colours, (std::array<COLORREF, 3>{0x0000FF, 0x00FF00, 0xFF0000}));
}

// Bounds 10..110 x, -20..80 y, 5..45 z from one part; the extents and targets per flag.
TEST_F(PreviewSettings, ViewExtentsAndTargetsPerMirrorFlagAndShift)
{
    struct Case
    {
        int mirrorX, mirrorY;
        bool shift;
        // Minimum and maximum in turn for x, y and z.
        std::array<float, 6> extents;
        std::array<float, 3> target;
    };
    const Case cases[] = {
        {0, 0, false, {10, 110, -20, 80, 5, 45}, {60, 30, 25}},
        {0, 0, true, {10, 110, -20, 80, 5, 45}, {40, 30, 25}},
        {1, 0, false, {-110, 110, -20, 80, 5, 45}, {0, 30, 25}},
        {1, 0, true, {-110, 110, -20, 80, 5, 45}, {-44, 30, 25}},
        {0, 1, false, {10, 110, -80, 80, 5, 45}, {60, 0, 25}},
        {1, 1, true, {-110, 110, -80, 80, 5, 45}, {-44, 0, 25}},
    };
    CSceneData3D content;
    CPart3D* part = content.groups.FindOrAdd("Parts", true)->parts.AddNew();
    CFacet3D* f = part->facets.AddNew();
    // The first two points are opposite corners of the box; the third lies inside and does not
    // widen it.
    f->p[0] = CPoint3D(10, -20, 5), f->p[1] = CPoint3D(110, 80, 45), f->p[2] = CPoint3D(50, 0, 20);
    content.ComputeBounds();
    for (const Case& c : cases)
    {
        CDati3DView view(content);
        // Both flags are set in every case, so no value left by an earlier view can affect the
        // result.
        view.drawMirrorX = c.mirrorX;
        view.drawMirrorY = c.mirrorY;
        // Mirroring makes an axis symmetric about zero: y -20..80 becomes -80..80. The shift moves
        // the x target down by a fifth of the x extent: 60 - 100/5 = 40, or mirrored 0 - 220/5 =
        // -44.
        view.UpdateViewExtents(c.shift);
        EXPECT_EQ(view.viewExtents, c.extents) << c.mirrorX << c.mirrorY << c.shift;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(view.viewTarget[k], c.target[k], 1e-4) << c.mirrorX << c.mirrorY << c.shift << k;
    }
}

TEST_F(PreviewSettings, AnEmptyPreviewKeepsItsBoundsAndTheZOffsetFollowsTheParts)
{
    CDati3DView view;
    view.drawMirrorX = 1;
    // Also refreshes the extents and target, with the shift: x spans -1000..1000, so the target is
    // 0 - 2000/5 = -400.
    view.ComputeBounds();
    EXPECT_EQ(view.Data().bounds, (std::array<float, 6>{0, 1000, 0, 1000, 0, 1000}));
    EXPECT_EQ(view.viewExtents[0], -1000);
    EXPECT_FLOAT_EQ(view.viewTarget[0], -400);
    EXPECT_EQ(view.offsets[2], 0.0) << "the setting puts the Z grid at the bottom";

    // A loaded scene does not count; a picture in the first group lowers the Z grid by 2
    // unless the setting puts it at the bottom.
    CGroup3D* g = view.Data().groups.AddNew();
    g->AddImagePlaneSet();
    CSolid3D* s = g->solids.AddNew();
    CFacet3D* f = s->ownFacets.AddNew();
    f->p[0] = CPoint3D(0, 0, -7), f->p[1] = CPoint3D(1, 0, -7), f->p[2] = CPoint3D(0, 1, 3);
    s->drawPass = 4;
    // Pass 9 is above the solid's 4, so a highest own pass of 4 shows that the added scene was
    // left out.
    view.Data().AddScene()->groups.AddNew()->parts.AddNew()->drawPass = 9;
    view.ComputeBounds();
    EXPECT_EQ(view.Data().highestOwnDrawPass, 4);
    EXPECT_EQ(view.Data().bounds, (std::array<float, 6>{0, 1, 0, 1, -7, 3}));
    EXPECT_EQ(view.offsets[2], -7.0);
    // With the setting off, the picture's gap applies: lowest z -7 minus 2 gives -9.
    view.autoZOffset = 0;
    view.ComputeBounds();
    EXPECT_EQ(view.offsets[2], -9.0);
}

// The rendered outline copies and the outline measures of a project.
#include "ProjectTestSupport.h"

#include "drawing/CadDrawing.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <functional>
#include <vector>

namespace
{
using RenderedOutlines = ProjectTest;

// Captures message box texts for as long as it lives. The handler holds this object's address, so
// a recorder must stay where it was built, and the destructor must clear the handler before texts
// is gone. It clears instead of restoring an earlier handler, so two recorders must not overlap.
struct Recorder
{
    std::vector<CString> texts;
    Recorder()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                texts.push_back(text);
                return IDOK;
            });
    }
    ~Recorder() { SetMessageBoxHandler({}); }
};

// Replaces whatever outline drawing the project had. The returned pointer belongs to
// p.OutlineDrawing and goes stale when that is replaced or the project ends.
CGVKCurves* NewOutlineDrawing(CProgetto& p)
{
    p.OutlineDrawing = std::make_unique<CCadDrawing>();
    CProgetto::EnsureOutlineContainer(*p.OutlineDrawing);
    return p.OutlineDrawing->curves.get();
}

// Every layer with its two end points and one spline; the side nose at (20, 35).
CGVKCurves* FourLayers(CProgetto& p)
{
    CGVKCurves* c = NewOutlineDrawing(p);
    // The tail point goes in before the nose point, so the nose has to be found by position and
    // not by order. Measured from the first point added, the curve would start at (-500, 0)
    // instead of (0, 0). The order of all entities below matters too, since
    // BrokenLayerFailsWithMessage picks them by index.
    AddPoint(c, "SIDE_UPPER", 520, 35);
    AddPoint(c, "SIDE_UPPER", 20, 35);
    AddSpline(c, "SIDE_UPPER", {{20, 35}, {270, 100}, {520, 35}});
    AddPoint(c, "SIDE_LOWER", 20, 35);
    AddPoint(c, "SIDE_LOWER", 520, 35);
    AddSpline(c, "SIDE_LOWER", {{20, 35}, {270, -10}, {520, 35}});
    for (const char* layer : {"TOP_LEFT", "TOP_RIGHT"})
    {
        AddPoint(c, layer, 0, 0);
        AddPoint(c, layer, 500, 0);
        // Index 4 is the first letter after "TOP_", so the left outline bulges to y = -40 and the
        // right one to y = 40.
        AddSpline(c, layer, {{0, 0}, {250, layer[4] == 'L' ? -40.0 : 40.0}, {500, 0}});
    }
    return c;
}
void ExpectPoints(const CCadObject* spline, const std::vector<GeoPoint>& want)
{
    const std::vector<GeoPoint> got = ControlPointsOf(spline);
    // The size check guards the indexing below. A failed ASSERT leaves this helper alone; the
    // calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}
} // namespace

TEST_F(RenderedOutlines, CurvesStartAtTheNose)
{
    CProgetto p;
    FourLayers(p);
    ASSERT_TRUE(p.CreaCurveRenderedOutlines(true));
    ASSERT_EQ(p.SideUpperCurves.GetSize(), 1);
    // Each copy is shifted so that its nose is the origin: (270, 100) less (20, 35) gives (250,
    // 65), and on the lower side (270, -10) gives (250, -45). The top outlines already start at
    // (0, 0) and keep their numbers.
    ExpectPoints(p.SideUpperCurves.GetAt(0), {{0, 0}, {250, 65}, {500, 0}});
    ASSERT_EQ(p.SideLowerCurves.GetSize(), 1);
    ExpectPoints(p.SideLowerCurves.GetAt(0), {{0, 0}, {250, -45}, {500, 0}});
    ASSERT_EQ(p.TopLeftCurves.GetSize(), 1);
    ExpectPoints(p.TopLeftCurves.GetAt(0), {{0, 0}, {250, -40}, {500, 0}});
    ASSERT_EQ(p.TopRightCurves.GetSize(), 1);
    ExpectPoints(p.TopRightCurves.GetAt(0), {{0, 0}, {250, 40}, {500, 0}});
    // A second rendering replaces the copies.
    ASSERT_TRUE(p.CreaCurveRenderedOutlines(true));
    EXPECT_EQ(p.SideUpperCurves.GetSize(), 1);
}

TEST_F(RenderedOutlines, BrokenLayerFailsWithMessage)
{
    struct Case
    {
        const char* what;
        std::function<void(CGVKCurves*)> spoil;
    };
    // Each case breaks one layer's rule of exactly two points and one spline. FourLayers adds
    // three entities per layer, so indices 9 to 11 are the TOP_RIGHT layer: 9 is its first point
    // and 11 its spline.
    const Case cases[] = {
        {"three points", [](CGVKCurves* c) { AddPoint(c, "SIDE_LOWER", 300, 35); }},
        {"one point", [](CGVKCurves* c) { c->GetAt(9)->erased = 1; }},
        {"no spline", [](CGVKCurves* c) { c->GetAt(11)->erased = 1; }},
    };
    for (const Case& k : cases)
    {
        CProgetto p;
        CGVKCurves* c = FourLayers(p);
        k.spoil(c);
        Recorder r;
        EXPECT_FALSE(p.CreaCurveRenderedOutlines(true)) << k.what;
        ASSERT_EQ(r.texts.size(), 1u) << k.what;
        EXPECT_EQ(r.texts[0],
                  CString("Internal error in function: 'CProgetto::CreaCurveRenderedOutlines()'"));
        r.texts.clear();
        // With false the failure is still reported through the result, but no message is shown.
        // The texts were cleared first so that the message of the call before cannot be mistaken
        // for a new one.
        EXPECT_FALSE(p.CreaCurveRenderedOutlines(false)) << k.what;
        EXPECT_TRUE(r.texts.empty()) << k.what;
    }
}

TEST_F(RenderedOutlines, NothingWithoutOutlineDrawing)
{
    CProgetto p;
    Recorder r;
    EXPECT_FALSE(p.CreaCurveRenderedOutlines(true));
    EXPECT_EQ(p.MeasureOutlines(), 0);
    EXPECT_EQ(p.AltezzaApproxMM, 150.0);
    EXPECT_EQ(p.LarghezzaApproxMM, 100.0);
}

TEST_F(RenderedOutlines, MeasuresTruncateToHundredths)
{
    struct Case
    {
        double height, width;
        int wantHeight, wantWidth;
    };
    // The sizes are cut, not rounded: 45.678 gives 4567 and 30.999 gives 3099. Values such as
    // 16.06 and 1.13 have no exact binary form, so their product with 100 can land just below the
    // whole number; they must still give 1606 and 113, not one less.
    const Case cases[] = {{45.678, 25.0, 4567, 2500},
                          {45.67, 30.999, 4567, 3099},
                          {80.0, 12.34, 8000, 1234},
                          {16.06, 1.13, 1606, 113}};
    for (const Case& k : cases)
    {
        CProgetto p;
        CGVKCurves* c = NewOutlineDrawing(p);
        for (const char* layer : {"SIDE_UPPER", "SIDE_LOWER", "TOP_LEFT", "TOP_RIGHT"})
        {
            AddPoint(c, layer, 0, 0);
            AddPoint(c, layer, 100, 0);
        }
        // Straight splines across the end points set the spans.
        AddSpline(c, "SIDE_UPPER", {{50, -10}, {50, k.height - 10}}, {0, 1}, {0, 1});
        AddSpline(c, "SIDE_LOWER", {{40, -1}, {60, -1}}, {1, 0}, {1, 0});
        AddSpline(c, "TOP_LEFT", {{50, -k.width / 2}, {50, 0}}, {0, 1}, {0, 1});
        AddSpline(c, "TOP_RIGHT", {{50, 0}, {50, k.width / 2}}, {0, 1}, {0, 1});
        // The call returns the width in hundredths; the height can be checked just through the
        // field it fills, so this line must come before the two below.
        EXPECT_EQ(p.MeasureOutlines(), k.wantWidth) << k.height;
        EXPECT_DOUBLE_EQ(p.AltezzaApproxMM, k.wantHeight / 100.0) << k.height;
        EXPECT_DOUBLE_EQ(p.LarghezzaApproxMM, k.wantWidth / 100.0) << k.width;
    }
}

// The drawing of toolpaths over the parts, by its primitives: each option at none,
// selected and all; half width under the bridges; the centre line; the plunge radius; the
// labels.
#include "RecordingSink.h"
#include "ToolpathFixture.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ScopedTolerance.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "toolpaths/ToolpathList.h"

#include <gtest/gtest.h>

using namespace tpfixture;

namespace
{
// The CAM options of the "Toolpath" page, put back after each test.
struct OptionsSaver
{
    // Copied by the member initialiser, before the constructor body changes anything, so it holds
    // the options as they were.
    COpzioni saved = g_Opzioni;
    OptionsSaver()
    {
        // The starting point for the tests here: nothing is shown, but the width is on for every
        // toolpath. A test then turns on just what it looks at, and other primitives do not get
        // into its counts.
        g_Opzioni.m_iCam_ShowWorkingToolpath_Type = 0;
        g_Opzioni.m_iCam_ShowRapidMoves_Type = 0;
        g_Opzioni.m_iCam_ShowPlunge_Type = 0;
        g_Opzioni.m_iCam_ShowPoints_Type = 0;
        g_Opzioni.m_iCam_ApplyThickness_Type = 2;
        g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER = 0;
    }
    // The whole struct goes back, so options that a test sets later, such as the grip size, are
    // undone too.
    ~OptionsSaver() { g_Opzioni = saved; }
};

// A part with a profiling toolpath (a slot drill of 6), generated, drawn at the scale.
struct Scene
{
    // Kept as the first member: it is built before the project and destroyed after it, so the
    // options hold for the whole life of the scene.
    OptionsSaver options;
    CScopedTolerance toll{0.02};
    Project p;
    CCadObject* part;
    CToolpath* t;
    CViewMapping m;
    explicit Scene(bool bridges = false)
    {
        // The square runs from 10 to 110. The bridge's point at y = 7 is 3 below the lower edge,
        // about where the centre of a tool of 6 passes.
        part = p.AddRegion(Square(10, 10, 100));
        if (bridges)
            part->cam->Bridges.AddBridge(MakeVertex(60, 7), 4, -1, 1.0);
        t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        t->PreDrill = 1;
        t->HomeX = -20;
        // Generated last, since the passes depend on the bridges and on the toolpath's settings
        // above.
        p.cam.GenerateToolpaths(FALSE);
        m.scaleX = 2;
        // Negative because y grows upwards in the drawing and downwards in pixels.
        m.scaleY = -2;
        m.originX = -50;
        m.originY = 200;
    }
    // The scene has one toolpath, so selected is 0 for that one or -1 for none. The primitives are
    // returned as a copy, since the sink that recorded them ends with the call.
    std::vector<RecordedPrimitive> Draw(int selected, double scale = 2, int startPoints = 0)
    {
        // Overwrites the scale of the constructor and stays in m afterwards, so a test can still
        // map points with s.m to the pixels of this drawing.
        m.scaleX = scale;
        m.scaleY = -scale;
        CRecordingSink sink(&m);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.highlightedToolpaths[0] = selected;
        dc.showCamStartPoints = startPoints;
        dc.BeginDraw();
        p.cam.toolpaths.DrawAll(&dc, &p.C());
        dc.EndDraw();
        return sink.primitives;
    }
};

// Counts primitives by kind and colour. A path carries its colour in color, the other kinds in
// penColor. Any negative width matches every pen; 0 cannot serve for that, as it is a real width
// that a test counts.
int Count(const std::vector<RecordedPrimitive>& prims, const char* kind, COLORREF colour, int width = -1)
{
    int n = 0;
    for (const RecordedPrimitive& r : prims)
        if (r.kind == kind && (r.kind == "path" ? r.color : r.penColor) == colour &&
            (width < 0 || r.penWidth == width))
            ++n;
    return n;
}
} // namespace

// Goes through 3 options x 3 values x 2 selections. The pointers to members let one loop body set
// each option and read its two colours.
TEST(ToolpathDrawTest, EachOptionAtNoneSelectedAndAll)
{
    struct Option
    {
        const char* what;
        int COpzioni::*option;
        const char* kind;
        COLORREF COpzioni::*colour;
        COLORREF COpzioni::*selectedColour;
    };
    const Option options[] = {
        {"working", &COpzioni::m_iCam_ShowWorkingToolpath_Type, "polyline",
         &COpzioni::m_crCam_RGBWorkingToolpath, &COpzioni::m_crCam_RGBWorkingToolpathSel},
        {"rapid", &COpzioni::m_iCam_ShowRapidMoves_Type, "polyline", &COpzioni::m_crCam_RGBRapidMoves,
         &COpzioni::m_crCam_RGBRapidMovesSel},
        {"plunges", &COpzioni::m_iCam_ShowPlunge_Type, "ellipse", &COpzioni::m_crCam_RGBPlunges,
         &COpzioni::m_crCam_RGBPlungesSel},
    };
    for (const Option& o : options)
        for (int value = 0; value <= 2; ++value)
            for (int selected : {-1, 0})
            {
                // A new scene for each combination: the one before has put the options back, so
                // the option tried earlier is off again.
                Scene s;
                g_Opzioni.*o.option = value;
                const auto prims = s.Draw(selected);
                // At 1 the answer depends on the selection: shown with selected 0, hidden with -1.
                // At 0 and 2 the selection changes the colour only.
                const bool shown = value == 2 || (value == 1 && selected == 0);
                const COLORREF colour = selected == 0 ? g_Opzioni.*o.selectedColour : g_Opzioni.*o.colour;
                EXPECT_EQ(Count(prims, o.kind, colour) > 0, shown)
                    << o.what << " at " << value << (selected == 0 ? ", selected" : ", not selected");
                // With a single toolpath just one of the two colours may turn up, whatever the
                // value. This needs the two colours of an option to differ, or the check fails as
                // soon as something is shown.
                const COLORREF other = selected == 0 ? g_Opzioni.*o.colour : g_Opzioni.*o.selectedColour;
                EXPECT_EQ(Count(prims, o.kind, other), 0) << o.what << " at " << value;
            }
}

TEST(ToolpathDrawTest, HalfWidthOverTheBridgesAndTheCentreLine)
{
    struct Case
    {
        bool bridges;
        double scale;
        int fullWidth;
        bool half, centre;
    };
    // At scale 2 the tool of 6 is 12 pixels; at 0.3 it is 2 and has no centre line.
    for (const Case c :
         {Case{false, 2, 12, false, true}, Case{true, 2, 12, true, true}, Case{true, 0.3, 2, true, false}})
    {
        // The bridges go in before the passes are generated, which is why they are a constructor
        // argument and not set here.
        Scene s(c.bridges);
        g_Opzioni.m_iCam_ShowWorkingToolpath_Type = 2;
        const auto prims = s.Draw(-1, c.scale);
        const COLORREF green = g_Opzioni.m_crCam_RGBWorkingToolpath;
        EXPECT_GT(Count(prims, "polyline", green, c.fullWidth), 0) << c.bridges << " " << c.scale;
        // Half of 12 is 6 and half of 2 is 1. Without bridges no line of the half width may
        // appear.
        EXPECT_EQ(Count(prims, "polyline", green, c.fullWidth / 2) > 0, c.half)
            << c.bridges << " " << c.scale;
        int centre = 0;
        // The centre line is told from the working lines by its pen: white, dotted and of width 0.
        // Each match adds 1.
        for (const RecordedPrimitive& r : prims)
            centre += r.kind == "polyline" && r.penColor == RGB(255, 255, 255) && r.penStyle == PS_DOT &&
                      r.penWidth == 0;
        EXPECT_EQ(centre > 0, c.centre) << c.bridges << " " << c.scale;
    }
}

// A wide line is 6 x 2 = 12 pixels at the default scale, a narrow one has width 0. Both are
// counted, so a toolpath drawn in both ways, or in neither, fails.
TEST(ToolpathDrawTest, ToolpathWidthAtNoneSelectedAndAll)
{
    for (int value = 0; value <= 2; ++value)
        for (int selected : {-1, 0})
        {
            Scene s;
            g_Opzioni.m_iCam_ShowWorkingToolpath_Type = 2;
            g_Opzioni.m_iCam_ApplyThickness_Type = value;
            const auto prims = s.Draw(selected);
            const COLORREF colour = selected == 0 ? g_Opzioni.m_crCam_RGBWorkingToolpathSel
                                                  : g_Opzioni.m_crCam_RGBWorkingToolpath;
            const bool wide = value == 2 || (value == 1 && selected == 0);
            EXPECT_EQ(Count(prims, "polyline", colour, 12) > 0, wide) << value << " " << selected;
            EXPECT_EQ(Count(prims, "polyline", colour, 0) > 0, !wide) << value << " " << selected;
        }
}

TEST(ToolpathDrawTest, StartPointMarkersAtNoneSelectedAndAll)
{
    for (int value = 0; value <= 2; ++value)
        for (int selected : {-1, 0})
        {
            Scene s;
            g_Opzioni.m_iCam_ShowWorkingToolpath_Type = 2;
            g_Opzioni.m_iCam_ShowPoints_Type = value;
            // The third argument switches the start points on in the device context, besides the
            // option; the other tests leave it at 0.
            const auto prims = s.Draw(selected, 2, 1);
            int marks = 0;
            for (const RecordedPrimitive& r : prims)
                marks += r.brush == g_Opzioni.m_crCam_RGBStartPoint;
            EXPECT_EQ(marks > 0, value == 2 || (value == 1 && selected == 0)) << value << " " << selected;
        }
}

TEST(ToolpathDrawTest, PlungeCirclesTakeTheLargerOfGripAndHalfWidth)
{
    struct Case
    {
        double scale;
        int radius, preDrillRadius;
    };
    // Grip size 3 shows 1.5 x 3 = 4 pixels; half the tool of 6 is 6 pixels at scale 2 and
    // half the pre-drilling tool of 3 is 3; at 0.1 both are below the grip.
    for (const Case c : {Case{2, 6, 4}, Case{0.1, 4, 4}})
    {
        Scene s;
        g_Opzioni.m_iCam_ShowPlunge_Type = 2;
        // Fixed here so that the expected 4 pixels do not depend on the user's options.
        g_Opzioni.m_iCam_GripSizePixel = 3;
        const auto prims = s.Draw(-1, c.scale);
        std::vector<int> diameters;
        for (const RecordedPrimitive& r : prims)
            if (r.kind == "ellipse" && r.penColor == g_Opzioni.m_crCam_RGBPlunges)
            {
                // The two points are opposite corners of the ellipse's box, so their distance in x
                // is the diameter: 8 and then 12 at scale 2, 8 and 8 at 0.1.
                diameters.push_back(r.points[1].x - r.points[0].x);
                EXPECT_EQ(r.brush, g_Opzioni.m_crCam_RGBPlunges) << "filled";
            }
        // The pre-drilling point first, then the pass start.
        EXPECT_EQ(diameters, (std::vector<int>{2 * c.preDrillRadius, 2 * c.radius})) << c.scale;
    }
}

TEST(ToolpathDrawTest, LabelsOfTheSelectedToolpathsObjects)
{
    for (int shown = 0; shown <= 1; ++shown)
        for (int selected : {-1, 0})
        {
            Scene s;
            g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER = shown;
            const auto prims = s.Draw(selected);
            // A label leaves two paths, a white halo and black glyphs. The toolpath machines one
            // object, so one of each is expected, and none when the toolpath is not selected, even
            // with the option on.
            const int halos = Count(prims, "path", RGB(255, 255, 255));
            const int glyphs = Count(prims, "path", RGB(0, 0, 0));
            const bool expected = shown && selected == 0;
            EXPECT_EQ(halos, expected ? 1 : 0) << shown << " " << selected;
            EXPECT_EQ(glyphs, expected ? 1 : 0) << shown << " " << selected;
            for (const RecordedPrimitive& r : prims)
                if (r.kind == "path" && r.color == RGB(0, 0, 0))
                {
                    // Right of and above the object's start, in pixels.
                    const VERTEX start = Start(s.part);
                    EXPECT_GT(r.points[0].x, s.m.ToPixelX(start.x));
                    // Pixel y grows downwards, so above means a smaller value.
                    EXPECT_LT(r.points[1].y, s.m.ToPixelY(start.y));
                }
        }
}

TEST(ToolpathDrawTest, DisabledToolpathsAndOtherKindsDrawNothing)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        Scene s;
        g_Opzioni.m_iCam_ShowWorkingToolpath_Type = 2;
        g_Opzioni.m_iCam_ShowRapidMoves_Type = 2;
        g_Opzioni.m_iCam_ShowPlunge_Type = 2;
        // Changed after the generation, so the passes already exist and it is the drawing that
        // must skip them. Variant 2 changes nothing: it must draw something, which shows that the
        // empty results come from the change.
        if (variant == 0)
            s.t->Enabled = 0;
        else if (variant == 1)
            s.t->Type = 7;
        const auto prims = s.Draw(0);
        EXPECT_EQ(prims.empty(), variant < 2) << variant;
    }
}

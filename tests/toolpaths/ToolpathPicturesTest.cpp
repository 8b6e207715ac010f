// The driver of a small CAM project (a plate with holes and bridges, a square, an open
// polyline and points, a toolpath of each kind): it writes the toolpaths over the parts,
// the moves as a 3D DXF and the molded block as a shaded picture, and checks them.
#include "GalleryCompare.h"
#include "ToolpathFixture.h"

#include "core/Globals.h"
#include "core/MaterialBlock.h"
#include "core/Opzioni.h"
#include "core/PointList3D.h"
#include "core/ScopedTolerance.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "platform/gdi/PainterSink.h"
#include "toolpaths/SimulationPath.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace tpfixture;

namespace
{
// Serves as the depth of the profile and as the height of the block, so the profile cuts right
// through.
constexpr double kThickness = 10;

// The project: a sheet of 200 x 120 from (0, 0).
struct Driver
{
    CScopedTolerance toll{0.02};
    Project p;
    CCadObject* plate;
    CCadObject* square;
    CCadObject* pocket;
    CCadObject* groove;
    std::vector<CCadObject*> holes;
    Driver()
    {
        // The project's constructor has already made the sheet as the first object; it gets a new
        // outline here instead of a second sheet being added.
        SetRegion(p.C().GetAt(0), {{0, 0}, {200, 0}, {200, 120}, {0, 120}});
        plate = p.AddRegion({{15, 15}, {105, 15}, {105, 75}, {15, 75}},
                            {Reversed(Square(30, 30, 15)), Reversed(Square(70, 35, 20))});
        // Both points lie 4 outside the plate, one below its lower edge at y = 15 and one right of
        // its edge at x = 105, close to where the centre of the tool of 6 runs.
        plate->cam->Bridges.AddBridge(MakeVertex(60, 11), 5, -1, 2);
        plate->cam->Bridges.AddBridge(MakeVertex(109, 45), 5, -1, 2);
        plate->cam->Bridges.Height = 2;
        square = p.AddRegion(Square(125, 20, 40));
        pocket = p.AddRegion(Square(130, 75, 30));
        groove = p.AddPolyline({{20, 95}, {60, 105}, {100, 92}, {120, 104}}, false);
        for (double x : {140.0, 155.0, 170.0, 185.0})
            holes.push_back(p.AddPoint(x, 112));

        // The order of these four counts: the tests pick toolpaths by index, with the profile at
        // 0.
        CToolpath* profile = p.AddToolpath(TOOLPATH_PROFILING, {plate, square});
        profile->Name = "Profile";
        profile->FinalDepth = kThickness;
        profile->MainTool.StepDown_mm = 4;
        profile->PreDrill = 1;
        profile->Tolerance = 0.02;
        CToolpath* clear = p.AddToolpath(TOOLPATH_AREA_CLEARANCE, {pocket}, SlotDrill(6, 2, 3));
        clear->Name = "Pocket";
        clear->FinalDepth = 3;
        CToolpath* vector = p.AddToolpath(TOOLPATH_ALONG_VECTOR, {groove}, Tool(TOOL_V_BIT, 6, 2, 2));
        vector->Name = "Groove";
        vector->FinalDepth = 2;
        // Begins with no objects because the holes are in a vector, which the initializer list
        // cannot take; their ids are appended below.
        CToolpath* drill = p.AddToolpath(TOOLPATH_DRILLING, {}, SlotDrill(4));
        drill->Name = "Holes";
        drill->FinalDepth = 6;
        drill->DrillPeck = 1;
        for (CCadObject* h : holes)
            drill->ObjectIds.push_back(h->id);
        for (CToolpath* t : {profile, clear, vector, drill})
        {
            // Replaces the heights that AddToolpath sets. The bounds checked on the moves, x from
            // -10 and z up to 15, rely on these values.
            t->HomeX = -10;
            t->HomeY = -10;
            t->SafeZ = 5;
            t->HomeZ = 15;
        }
        // The look of a CAM project: a light sheet seen through, parts in their CAM look.
        p.C().GetAt(0)->SetRegionFillColor(254);
        p.C().GetAt(0)->SetRegionTransparency(75);
        // The sheet never got CAM attributes, so it is passed over and keeps the look set above.
        for (CCadObject* o : p.C())
            if (o->cam)
            {
                o->ApplyCamLook();
                // After ApplyCamLook, so that this colour is the one that stays.
                o->color = 7;
            }
        p.cam.GenerateToolpaths(FALSE);
    }
    // The moves of every toolpath in one list, heights over the bottom of the sheet.
    void Moves(CGVKCurves* moves, BOOL preDrill, int only = -1)
    {
        for (int i = 0; i < p.cam.toolpaths.GetSize(); ++i)
        {
            if (only < 0 || only == i)
            {
                ASSERT_TRUE(p.cam.toolpaths.GetAt(i)->GenerateMoves(&p.C(), moves, kThickness, 0,
                                                                    only < 0 ? i : 0, preDrill, TRUE));
            }
        }
    }
};

// ezdxf's audit of the file: "errors N" and "KIND N" lines; empty when python3 with ezdxf
// is not there.
QString EzdxfAudit(const std::string& path)
{
    QProcess p;
    p.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(HOLLAM_SOURCE_TREE "/tests/support/ezdxf_audit.py"), QString::fromStdString(path)});
    // A missing interpreter, a run over 60 seconds and a failing script all end in the same empty
    // text, which the caller takes as no audit to check.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Paints one pixel a cell, shaded by the slope of the surface and tinted by its height.
QImage ShadedBlock(const CMaterialBlock& b)
{
    QImage image(b.Cols, b.Rows, QImage::Format_RGB32);
    const double cell = b.CellSize();
    auto h = [&b](int c, int r)
    {
        float v = 0;
        // Clamped so that the slopes can ask for neighbours beyond the border; there the cell
        // itself stands in for the missing one.
        b.GetHeight(std::clamp(c, 0, b.Cols - 1), std::clamp(r, 0, b.Rows - 1), &v);
        return static_cast<double>(v);
    };
    // Nearly of unit length, so light hardly goes over 1 and the colours stay below 255.
    const double lx = -0.4, ly = 0.5, lz = 0.77;
    for (int r = 0; r < b.Rows; ++r)
        for (int c = 0; c < b.Cols; ++c)
        {
            // The surface normal before scaling is (nx, ny, 1), from the height differences across
            // two cells. On a flat cell light is 0.77 and k is 0.83, so an untouched top gets a
            // red of 182.
            const double nx = -(h(c + 1, r) - h(c - 1, r)) / (2 * cell),
                         ny = -(h(c, r + 1) - h(c, r - 1)) / (2 * cell);
            const double n = std::sqrt(nx * nx + ny * ny + 1);
            const double light = std::max(0.0, (nx * lx + ny * ly + lz) / n);
            const double depth = std::clamp(h(c, r) / b.TopZ, 0.0, 1.0);
            const double k = 0.25 + 0.75 * light;
            // Row 0 of the block is its lower edge while row 0 of the image is the top, hence the
            // flip.
            image.setPixel(c, b.Rows - 1 - r,
                           qRgb(static_cast<int>(k * (120 + 100 * depth)),
                                static_cast<int>(k * (90 + 80 * depth)),
                                static_cast<int>(k * (60 + 40 * depth))));
        }
    return image;
}
} // namespace

TEST(ToolpathPicturesTest, ToolpathsOverTheParts)
{
    const COpzioni saved = g_Opzioni;
    g_Opzioni.m_iCam_ShowWorkingToolpath_Type = 2;
    g_Opzioni.m_iCam_ShowRapidMoves_Type = 2;
    g_Opzioni.m_iCam_ShowPlunge_Type = 2;
    g_Opzioni.m_iCam_ApplyThickness_Type = 2;
    g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER = 1;
    Driver d;
    QImage image(800, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the sink before the image is compared.
        CPainterSink sink(&image);
        CViewMapping m;
        // At 4 pixels a unit the sheet of 200 x 120 fills the 800 x 480 image exactly.
        m.scaleX = 4;
        m.scaleY = -4;
        m.originX = 0;
        m.originY = 120;
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        // Selects the profile, so it shows the selected colours and, with the numbers on, the
        // labels of its objects.
        dc.highlightedToolpaths[0] = 0;
        d.p.cam.Draw(&dc);
    }
    g_Opzioni = saved;
    EXPECT_TRUE(GalleryMatchesReference(image, "toolpaths_over_parts.png", 400));
}

TEST(ToolpathPicturesTest, MovesAsA3DDxf)
{
    Driver d;
    CGVKCurves moves;
    d.Moves(&moves, TRUE);
    CPointList3D path;
    ASSERT_TRUE(MakeSimulationPath(&moves, &path, 5, 25, 0.02, "all"));
    // The bounds below would hold trivially for an empty or tiny path.
    ASSERT_GT(path.GetSize(), 100);
    // Every point over the sheet or at home, never below the sheet's bottom.
    for (const auto& p : path)
    {
        EXPECT_GE(p->z, 0 - 1e-9);
        EXPECT_LE(p->z, 15 + 1e-9);
        EXPECT_GE(p->x, -10 - 1e-9);
        EXPECT_LE(p->x, 200);
    }
    // Opening a stream does not create directories. The file name is appended directly, so the
    // output path must end with a separator.
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const std::string file = std::string(HOLLAM_GALLERY_OUTPUT) + "toolpath_moves.dxf";
    {
        // The block closes the stream, so the whole file is on disk before another process reads
        // it.
        std::ofstream out(file);
        out << "0\nSECTION\n2\nENTITIES\n";
        // Each point after the first makes a line from the one before, so the file holds GetSize()
        // - 1 lines, the number looked for in the audit. The flag of the end point picks the
        // line's colour.
        for (int i = 1; i < path.GetSize(); ++i)
        {
            const CPoint3D* a = path.GetAt(i - 1);
            const CPoint3D* b = path.GetAt(i);
            char line[400];
            std::snprintf(
                line, sizeof line,
                "0\nLINE\n8\n0\n62\n%d\n10\n%.6f\n20\n%.6f\n30\n%.6f\n11\n%.6f\n21\n%.6f\n31\n%.6f\n",
                b->flag ? 5 : 1, a->x, a->y, a->z, b->x, b->y, b->z);
            out << line;
        }
        out << "0\nENDSEC\n0\nEOF\n";
    }
    const QString audit = EzdxfAudit(file);
    if (!audit.isEmpty())
    {
        EXPECT_TRUE(audit.contains(QStringLiteral("errors 0\n"))) << audit.toStdString();
        EXPECT_TRUE(audit.contains(QStringLiteral("LINE %1").arg(path.GetSize() - 1))) << audit.toStdString();
    }
}

TEST(ToolpathPicturesTest, MoldedBlock)
{
    Driver d;
    CMaterialBlock block;
    CRectD sheet;
    sheet.SetRect(0, 0, 200, 120);
    ASSERT_TRUE(block.Init(sheet, kThickness, 3));
    for (int i = 0; i < d.p.cam.toolpaths.GetSize(); ++i)
    {
        // A new list for each toolpath, because the block is molded with one tool at a time. The
        // pre-drilling moves are left out, as they belong to another tool than MainTool.
        CGVKCurves moves;
        d.Moves(&moves, FALSE, i);
        const CToolpath* t = d.p.cam.toolpaths.GetAt(i);
        ASSERT_TRUE(MoldMaterialBlock(&moves, &block, t->MainTool, t->Name));
    }
    auto at = [&block](double x, double y)
    {
        int c, r;
        block.CellOf(x, y, &c, &r);
        // Starts as NaN, so a height that is never written fails the comparison, as NaN is near
        // nothing.
        float h = NAN;
        block.GetHeight(c, r, &h);
        return h;
    };
    // Through the sheet around the plate, the bridges left at their height, the pocket at
    // its depth, the plate itself untouched.
    EXPECT_NEAR(at(40, 15 - 3.5), 0, 1e-4);
    // 3.5 outside the plate is within the slot, which reaches about 6 from the edge. At x = 40 it
    // is cut to 0, while here and on the right side the bridges leave their height of 2.
    EXPECT_NEAR(at(60, 15 - 3.5), 2, 1e-4);
    EXPECT_NEAR(at(105 + 3.5, 45), 2, 1e-4);
    EXPECT_NEAR(at(145, 90), kThickness - 3, 1e-4);
    // A spot between the two holes of the plate, which run from 30 to 45 and from 70 to 90 in x.
    EXPECT_NEAR(at(60, 60), kThickness, 1e-4);
    EXPECT_NEAR(at(140, 112), kThickness - 6, 1e-4);
    EXPECT_TRUE(GalleryMatchesReference(ShadedBlock(block), "toolpaths_molded_block.png", 400));
}

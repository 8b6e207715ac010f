// Pictures to look at: extruded regions with holes and arcs, and a holed solid cut by three
// planes with its section contours drawn on it (side view above top view), written to the
// artifacts folder.
#include "../project/WireframePicture.h"
#include "RegionFixtures.h"
#include "TempDir.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "stl/RegionExtrusion.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

namespace
{
using namespace regionfix;

// A contour as a mesh of flat triangles, so the wireframe draws its edges.
void ContourAsMesh(CContour3D& c, CStlSolid* out)
{
    for (int i = 0; i + 1 < c.GetSize(); ++i)
    {
        CFacet3D* f = out->facets.AddNew();
        f->p[0] = *c.GetAt(i);
        f->p[1] = *c.GetAt(i + 1);
        f->p[2] = *c.GetAt(i + 1);
    }
}

// Coloured pixels (not the white background).
int InkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    return n;
}

TEST(ExtrusionPicture, RegionsAndSections)
{
    GeoToleranceScope scope(1e-6, 10000.0);
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    std::vector<std::unique_ptr<CStlSolid>> solids;
    const auto add = [&](const Loop& outline, const std::vector<Loop>& holes, double z1, double z2)
    {
        CCadObject region;
        EXPECT_TRUE(MakeRegion(&region, outline, holes));
        solids.push_back(std::make_unique<CStlSolid>());
        EXPECT_EQ(ExtrudeRegion(solids.back().get(), region, z1, z2, 0.05, 0.05), 1);
    };
    add(Rect(0, 0, 30, 20), {Rect(4, 4, 6, 6), Circle(20, 10, 4)}, 0, 4);
    add({{40, 0}, {70, 0, 0.4}, {70, 20}, {40, 20, 0.4}}, {Circle(55, 10, 5)}, 0, 8);
    add(Circle(95, 10, 10), {Rect(90, 5, 4, 4), Backwards(Circle(99, 13, 3))}, 2, 6);
    std::vector<CWireMesh> meshes;
    for (size_t i = 0; i < solids.size(); ++i)
        meshes.push_back({solids[i].get(), WireColor(static_cast<int>(i))});
    const QImage regions = RenderWireframes(meshes, 1200, 600);
    EXPECT_GT(InkedPixels(regions), 5000);
    EXPECT_TRUE(regions.save(QString::fromStdString(ArtifactsFolder() + "stl_extruded_regions.png")));

    // The holed solid cut by a level, an upright and a tilted plane.
    CStlSolid& holed = *solids[0];
    const struct
    {
        CPoint3D point, normal;
    } planes[] = {{{0, 0, 2}, {0, 0, 1}}, {{7, 0, 0}, {1, 0, 0}}, {{20, 10, 2}, {0.05, 0.05, 1}}};
    std::vector<std::unique_ptr<CStlSolid>> cuts;
    std::vector<CWireMesh> withCuts{{&holed, QColor(170, 170, 170)}};
    int contours = 0;
    for (const auto& p : planes)
    {
        CSolidSection3D cut;
        CContourList3D result;
        EXPECT_EQ(cut.Cut(&holed, p.point, p.normal, &result), 1);
        contours += result.GetSize();
        cuts.push_back(std::make_unique<CStlSolid>());
        for (const auto& c : result)
            ContourAsMesh(*c, cuts.back().get());
        withCuts.push_back({cuts.back().get(), WireColor(static_cast<int>(cuts.size()))});
    }
    EXPECT_EQ(contours, 3 + 2 + 3)
        << "outer and two holes; two upright pieces beside the square hole; outer and two holes";
    const QImage sections = RenderWireframes(withCuts, 900, 700);
    EXPECT_TRUE(sections.save(QString::fromStdString(ArtifactsFolder() + "stl_holed_solid_sections.png")));
    SetMessageBoxHandler({});
}
} // namespace

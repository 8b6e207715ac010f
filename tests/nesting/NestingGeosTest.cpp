// GEOS checks the nesting on seeded random part sets: the placed parts never overlap and
// keep the spacing (less two cells), never cross a sheet line and stay in the material.
#include "FormerFixture.h"
#include "NestFixture.h"
#include "TempDir.h"

#include <cmath>
#include <random>

namespace
{
struct GeosCase
{
    // The cases at the end of the file fill these fields by position, so a field moved or inserted
    // here shifts the values in each of them.
    unsigned seed;
    int precision;
    int placement;
    int rotate180;
    int partInPart;
    int sheetColumns, sheetRows;
    double spacing;
};

class NestGeos : public NestTest, public ::testing::WithParamInterface<GeosCase>
{
};

// A star-shaped polygon around the origin, sometimes with a square hole.
std::unique_ptr<CCadObject> RandomPart(std::mt19937& rng)
{
    std::uniform_real_distribution<double> size(8, 90), wobble(0.45, 1.0);
    const double rx = size(rng), ry = size(rng);
    // Gives 5 to 13 corners.
    const int n = 5 + static_cast<int>(rng() % 9);
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i)
    {
        // The angle only grows and the radius stays above zero, so the outline cannot cross itself
        // however the corners wobble.
        const double a = 2 * 3.14159265358979323846 * i / n;
        const double k = wobble(rng);
        pts.push_back({rx * k * std::cos(a), ry * k * std::sin(a)});
    }
    if (rng() % 3 == 0 && rx > 30 && ry > 30)
    {
        // The hole stays clear of the outline. With a smaller radius of 40 its side is 12 and its
        // corners lie 8.5 from the centre, while even a five-cornered part with all corners at
        // 0.45 keeps its edges at least 14.5 away.
        const double h = std::min(rx, ry) * 0.3;
        return MakeRegion(pts, {RectPoints(-h / 2, -h / 2, h, h)});
    }
    return MakeRegion(pts);
}

TEST_P(NestGeos, PlacedPartsKeepTheirDistances)
{
    const GeosCase c = GetParam();
    GEOSContextHandle_t ctx = GeosContext();
    ASSERT_NE(ctx, nullptr);
    const double width = 600, height = 400;
    CNesting n(c.spacing, width, height);
    n.precision = c.precision;
    n.placement = c.placement;
    n.rotate180 = c.rotate180;
    n.partInPart = c.partInPart;
    n.sheetColumns = c.sheetColumns;
    n.sheetRows = c.sheetRows;
    std::mt19937 rng(c.seed);
    const int kinds = 12;
    for (int i = 0; i < kinds; ++i)
    {
        // The part is destroyed at the end of each pass, so the nesting cannot count on this
        // pointer once the loop moves on.
        auto p = RandomPart(rng);
        n.AddPart(p.get(), (rng() % 4) * 3.14159265358979323846 / 2, 1 + static_cast<int>(rng() % 4),
                  FormatString("P%i", i), static_cast<int>(rng() % 3));
    }
    n.Run();
    const double cell = n.cellSize;
    CCadDrawingList list;
    n.BuildDrawings(&list, "Parts", "Labels", TRUE, nullptr);
    ASSERT_GT(list.GetSize(), 0);
    int placed = 0;
    for (int d = 0; d < list.GetSize(); ++d)
    {
        auto on = LayerEntities(list.GetAt(d), "Parts");
        // Runs parallel to the list of entities, so one index gives both the geometry and the name
        // for a message. The wrappers free the geometries with each drawing.
        std::vector<CGeosGeometryPtr> geoms;
        for (CCadObject* o : on)
        {
            geoms.emplace_back(o->CreateGeosGeometry(FALSE));
            ASSERT_NE(geoms.back().Get(), nullptr);
            CRectD e;
            o->GetExtents(&e);
            EXPECT_GE(e.left, 0.0);
            EXPECT_GE(e.bottom, 0.0);
            EXPECT_LE(e.right, width);
            EXPECT_LE(e.top, height);
        }
        placed += static_cast<int>(on.size());
        // The sheets of the first seed as a picture.
        if (c.seed == 1)
        {
            CRectD view;
            view.SetRect(-5, height + 5, width + 5, -5);
            const QImage picture = RenderFormerDrawings({{list.GetAt(d)->GetCurves(), 0, 0}}, view, 920, 620);
            const std::string name = "random_nested_" + std::to_string(d + 1) + ".png";
            // Saved before the comparison, so the picture is there to look at when it does not
            // match.
            picture.save(QString::fromStdString(ArtifactsFolder() + name));
            std::string why;
            EXPECT_TRUE(MatchesReference(picture, "nesting/reference/" + name, &why)) << why;
        }
        for (size_t i = 0; i < geoms.size(); ++i)
            for (size_t j = i + 1; j < geoms.size(); ++j)
            {
                // Two checks are needed. With spacing 3 and a cell of 2 the spacing limit would be
                // 3 - 4 = -1, which overlapping parts also meet, so the test for a distance above
                // 0 has to catch them.
                double dist = 0;
                ASSERT_EQ(GEOSDistance_r(ctx, geoms[i].Get(), geoms[j].Get(), &dist), 1);
                EXPECT_GT(dist, 0.0) << on[i]->name << " overlaps " << on[j]->name;
                EXPECT_GE(dist, c.spacing - 2 * cell)
                    << "drawing " << d << " parts " << on[i]->name << " " << on[j]->name;
            }
        // Inner sheet lines.
        std::vector<CGeosGeometryPtr> lines;
        auto line = [&](double x1, double y1, double x2, double y2)
        {
            // The line string takes over the sequence, so only the line needs an owner.
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 2, 2);
            GEOSCoordSeq_setXY_r(ctx, seq, 0, x1, y1);
            GEOSCoordSeq_setXY_r(ctx, seq, 1, x2, y2);
            lines.emplace_back(GEOSGeom_createLineString_r(ctx, seq));
        };
        // Starts at 1 to leave out the outer border: three columns on 600 give lines at x = 200
        // and 400, one column gives none.
        for (int s = 1; s < c.sheetColumns; ++s)
            line(s * width / c.sheetColumns, 0, s * width / c.sheetColumns, height);
        for (int s = 1; s < c.sheetRows; ++s)
            line(0, s * height / c.sheetRows, width, s * height / c.sheetRows);
        // GEOS answers 2 when the test itself fails, so comparing with 0 catches that as well as a
        // crossing.
        for (auto& l : lines)
            for (size_t i = 0; i < geoms.size(); ++i)
                EXPECT_EQ(GEOSIntersects_r(ctx, l.Get(), geoms[i].Get()), 0) << on[i]->name;
    }
    // Every part fits a sheet here: all are placed.
    int expected = 0;
    // A part that was not placed keeps a negative pass. The first check below ties the drawn
    // entities to the placed parts, the second demands that none was left over.
    for (int i = 0; i < n.parts.GetSize(); ++i)
        expected += n.parts.GetAt(i)->pass >= 0 ? 1 : 0;
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(expected, n.parts.GetSize());
}

// The narrowest sheets measure 200 (600 / 3 or 400 / 2), and a part is at most 180 across, so each
// one can be placed. Changing the values of seed 1 can also change the picture it is compared
// with.
INSTANTIATE_TEST_SUITE_P(Seeds, NestGeos,
                         ::testing::Values(GeosCase{1, 1, 0, 0, 0, 1, 1, 6}, GeosCase{2, 0, 1, 1, 0, 2, 1, 5},
                                           GeosCase{3, 2, 2, 1, 1, 2, 2, 4}, GeosCase{4, 3, 3, 0, 1, 1, 2, 3},
                                           GeosCase{5, 1, 0, 1, 1, 3, 1, 10},
                                           GeosCase{6, 0, 0, 0, 0, 1, 1, 3}));
} // namespace

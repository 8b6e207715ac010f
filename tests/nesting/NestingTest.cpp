// The nesting engine: cell sizes, order, scan orders, fits, sheets, rotation, holes and the
// drawings it builds.
#include "NestFixture.h"

#include "drawing/CadTextData.h"
#include "nesting/NestLabels.h"
#include "styles/TextStyle.h"

#include <cmath>

namespace
{
// Used both as the turn passed to AddPart and as the expected label angle, so angles in this file
// are in radians.
constexpr double kPi = 3.14159265358979323846;

struct CellCase
{
    // With a spacing of 10, settings 0 to 3 start from cells of 2.0, 1.5, 1.0 and 0.5, so a higher
    // number means a finer raster.
    int precision;
    double spacing;
    double width, height;
    double cell;
    // The count is the whole cells in the length plus one: 1200 / 2.0 + 1 = 601 columns and 600 /
    // 2.0 + 1 = 301 rows.
    int columns, rows;
};

class NestCells : public NestTest, public ::testing::WithParamInterface<CellCase>
{
};

// Runs the engine on one part too large to place: only the raster of the run is kept.
TEST_P(NestCells, CellAndRasterSize)
{
    // No part is added before Run, so the case also shows that the cell size and raster are
    // settled for an empty part list.
    const CellCase c = GetParam();
    CNesting n(c.spacing, c.width, c.height);
    n.precision = c.precision;
    n.Run();
    EXPECT_NEAR(n.cellSize, c.cell, 1e-12);
    EXPECT_EQ(n.Columns(), c.columns);
    EXPECT_EQ(n.Rows(), c.rows);
}

// Spacing 1.5 at setting 0 gives the 1.5 cell of setting 1 and spacing 1.0 gives the 1.0 cell of
// setting 2, while 1.7 keeps 2.0. For the 20 by 20 sheet, 2.0 * 0.8^8 is about 0.3355, and 20 /
// 0.3355 = 59.6 gives 59 + 1 = 60; one shrink fewer would give only 48. For the huge sheet, 0.5 *
// 1.5^6 is about 5.695 and gives 3511 + 1 = 3512 a side, or some 12.3 million cells.
INSTANTIATE_TEST_SUITE_P(
    Table, NestCells,
    ::testing::Values(CellCase{0, 10, 1200, 600, 2.0, 601, 301}, CellCase{1, 10, 1200, 600, 1.5, 801, 401},
                      CellCase{2, 10, 1200, 600, 1.0, 1201, 601}, CellCase{3, 10, 1200, 600, 0.5, 2401, 1201},
                      // The precision bump of small spacings.
                      CellCase{0, 1.0, 1200, 600, 1.0, 1201, 601}, CellCase{0, 1.5, 1200, 600, 1.5, 801, 401},
                      CellCase{3, 1.0, 1200, 600, 0.5, 2401, 1201},
                      CellCase{0, 1.7, 1200, 600, 2.0, 601, 301},
                      // The 0.8 shrink: eight times down to 60 cells.
                      CellCase{0, 10, 20, 20, 2.0 * std::pow(0.8, 8), 60, 60},
                      // The budget: a huge area makes the cell grow instead.
                      CellCase{3, 10, 20000, 20000, 0.5 * std::pow(1.5, 6), 3512, 3512}));

// The areas are 100, 1000, 800 and 900 for A to D, which gives the order B, D, C, A. Order matters
// because the engine places parts in list order, so a big part gets its place before small ones
// break up the material.
TEST_F(NestTest, SortIsLargestFirstAndKeepsEqualAreasInOrder)
{
    // SortByArea is called directly, without Run, so the test sees the sort alone. The names given
    // to AddPart end up on the first outline object and serve to identify the parts.
    CNesting n(2, 500, 500);
    auto a = MakeRect(10, 10);
    auto b = MakeRect(50, 20);
    auto c = MakeRect(20, 40);
    auto d = MakeRect(30, 30);
    n.AddPart(a.get(), 0, 1, "A", 0);
    n.AddPart(b.get(), 0, 1, "B", 0);
    n.AddPart(c.get(), 0, 1, "C", 0);
    n.AddPart(d.get(), 0, 1, "D", 0);
    n.parts.SortByArea();
    std::vector<CString> order;
    for (int i = 0; i < n.parts.GetSize(); ++i)
        order.push_back(n.parts.GetAt(i)->outline->GetAt(0)->name);
    EXPECT_EQ(order, (std::vector<CString>{"B", "D", "C", "A"}));

    // E and F both have an area of 400 but different shapes. A sort that isn't stable could swap
    // them and make the layout depend on the sort's internals.
    CNesting equal(2, 500, 500);
    auto e = MakeRect(40, 10);
    auto f = MakeRect(10, 40);
    equal.AddPart(e.get(), 0, 1, "E", 0);
    equal.AddPart(f.get(), 0, 1, "F", 0);
    equal.parts.SortByArea();
    EXPECT_EQ(equal.parts.GetAt(0)->outline->GetAt(0)->name, "E");
    EXPECT_EQ(equal.parts.GetAt(1)->outline->GetAt(0)->name, "F");
}

// The parts are inspected straight after AddPart: turning, naming, measuring and shifting are done
// when a part is added, not in Run.
TEST_F(NestTest, PrepareRotatesLabelsAndMovesToHalfSpacing)
{
    // Half of the spacing of 4 is 2, which is where the lower left corner of the outline must
    // land.
    CNesting n(4, 500, 500);
    auto r = MakeRect(40, 10);
    // A group keeps its curves together as one part. The second copy is moved up by 20 so that the
    // two 10 high rectangles don't overlap.
    CGVKCurves group;
    group.AddCopy(r.get(), nullptr, kCurrentLayer);
    group.AddCopy(r.get(), nullptr, kCurrentLayer);
    group.GetAt(1)->Move(0, 20);
    n.AddPart(r.get(), kPi / 2, 1, "F1", 0);
    n.AddPartGroup(&group, 0, 1, "S", 0);
    // A quantity of zero adds no part, which is why the list holds two parts and not three.
    n.AddPart(r.get(), 0, 0, "none", 0);
    ASSERT_EQ(n.parts.GetSize(), 2);
    CNestPart* p = n.parts.GetAt(0);
    EXPECT_NEAR(p->outline->extents.left, 2, 1e-9);
    EXPECT_NEAR(p->outline->extents.bottom, 2, 1e-9);
    // The quarter turn swaps the 40 by 10 rectangle to 10 by 40, while the area stays 400.
    EXPECT_NEAR(p->outline->extents.Width(), 10, 1e-9);
    EXPECT_NEAR(p->outline->extents.Height(), 40, 1e-9);
    EXPECT_NEAR(p->area, 400, 1e-9);
    // The label angle is kept on the outline object itself, so the label can later be drawn in
    // line with the turned part.
    EXPECT_NEAR(GetLabelAngle(*p->outline->GetAt(0)), kPi / 2, 1e-12);
    EXPECT_EQ(p->outline->GetAt(0)->name, "F1");
    CNestPart* g = n.parts.GetAt(1);
    // The members of a group share one part but get their own names: the group's name with a
    // letter added, "Sa" and "Sb".
    ASSERT_EQ(g->outline->GetSize(), 2);
    EXPECT_EQ(g->outline->GetAt(0)->name, "Sa");
    EXPECT_EQ(g->outline->GetAt(1)->name, "Sb");
}

// The four scan orders: where the first part goes and where the second, equal one goes.
struct ScanCase
{
    // Selects the scan order; the table below covers 0 to 3.
    int placement;
    // expected corner of the first part: 0 left/bottom, 1 right/top
    int firstRight, firstTop;
    // the second is beside the first (1) or above/below it (0)
    int beside;
};

class NestScan : public NestTest, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(NestScan, PlacesInScanOrder)
{
    const ScanCase c = GetParam();
    CNesting n(2, 200, 200);
    n.placement = c.placement;
    auto r = MakeRect(30, 30);
    // A quantity of 2 makes two separate entries in the part list, each with its own position and
    // pass.
    n.AddPart(r.get(), 0, 2, "", 0);
    n.Run();
    CNestPart* a = n.parts.GetAt(0);
    CNestPart* b = n.parts.GetAt(1);
    // Both parts must be on the first pass, otherwise their positions would belong to different
    // layouts and couldn't be compared.
    ASSERT_EQ(a->pass, 0);
    ASSERT_EQ(b->pass, 0);
    // 100 is the middle of the 200 wide material, so the comparison only asks which half the first
    // part is in and doesn't depend on the cell size.
    EXPECT_EQ(a->x > 100, c.firstRight != 0) << a->x;
    EXPECT_EQ(a->y > 100, c.firstTop != 0) << a->y;
    if (c.beside)
    {
        EXPECT_NEAR(a->y, b->y, 1e-9);
        // The ideal step is 30 for the part plus 2 for the spacing. The tolerance of 3.5 is there
        // because positions snap to whole cells.
        EXPECT_NEAR(std::fabs(b->x - a->x), 32, 3.5);
    }
    else
    {
        EXPECT_NEAR(a->x, b->x, 1e-9);
        EXPECT_NEAR(std::fabs(b->y - a->y), 32, 3.5);
    }
}

// Order 0 starts at the bottom left and goes sideways, 1 starts there and goes up, 2 starts at the
// top left and goes sideways, and 3 starts at the bottom right and goes up or down.
INSTANTIATE_TEST_SUITE_P(Orders, NestScan,
                         ::testing::Values(ScanCase{0, 0, 0, 1}, ScanCase{1, 0, 0, 0}, ScanCase{2, 0, 1, 1},
                                           ScanCase{3, 1, 0, 0}));

// A placement outside 0 to 3 must end the run with nothing placed, and a run with nothing placed
// yields an empty list rather than a blank drawing.
TEST_F(NestTest, UnknownPlacementPlacesNothing)
{
    CNesting n(2, 200, 200);
    n.placement = 7;
    auto r = MakeRect(30, 30);
    n.AddPart(r.get(), 0, 1, "", 0);
    n.Run();
    CCadDrawingList list;
    n.BuildDrawings(&list, "Parts", "Labels", TRUE, nullptr);
    EXPECT_EQ(list.GetSize(), 0);
}

// The material raster: border, sheet lines, and the fit test at its edges.
TEST_F(NestTest, SheetRasterHasBorderAndSheetLines)
{
    // Spacing 10 at setting 0 gives a cell of 2, hence 200 / 2 + 1 = 101 columns and 100 / 2 + 1 =
    // 51 rows.
    CNesting n(10, 200, 100);
    n.precision = 0;
    n.sheetColumns = 2;
    n.sheetRows = 2;
    // BuildSheetRaster is called without Run so that the raster holds only the border and the
    // sheet lines, with no parts painted in.
    ASSERT_TRUE(n.BuildSheetRaster());
    const int cols = n.Columns(), rows = n.Rows();
    EXPECT_EQ(cols, 101);
    EXPECT_EQ(rows, 51);
    // A pixel of 0 is blocked and 255 is free. The four outer edges are blocked, which keeps parts
    // inside the material.
    EXPECT_EQ(n.PixelAt(0, 10), 0);
    EXPECT_EQ(n.PixelAt(cols - 1, 10), 0);
    EXPECT_EQ(n.PixelAt(10, 0), 0);
    EXPECT_EQ(n.PixelAt(10, rows - 1), 0);
    // With two columns and two rows the dividing lines lie at column 101 / 2 = 50 and row 51 - 1 -
    // 25 = 25. They are blocked like the border, so no part can lie across two sheets.
    EXPECT_EQ(n.PixelAt(cols / 2, 10), 0);
    EXPECT_EQ(n.PixelAt(10, rows - 1 - rows / 2), 0);
    EXPECT_EQ(n.PixelAt(10, 10), 255);
    // Column 51 is free again, so the line takes up nothing to the right of column 50.
    EXPECT_EQ(n.PixelAt(cols / 2 + 1, 10), 255);

    CNestPart p;
    // A hand-made part whose two index lists name the four cells of a 2 by 2 block, so the fit
    // test can be checked without rasterising an outline.
    p.pixels = std::make_shared<CNestPixels>(CNestPixels{2, 2, {0, 0, 1, 1}, {0, 1, 0, 1}, {}, {}});
    EXPECT_TRUE(n.FitsAt(p, 1, 1));
    // At column 0 the block touches the border. At column 49 it covers 49 and 50 and hits the
    // sheet line, and at column 100 it also reaches past the raster, which has to count as no fit.
    EXPECT_FALSE(n.FitsAt(p, 0, 1));
    EXPECT_FALSE(n.FitsAt(p, cols / 2 - 1, 1));
    EXPECT_FALSE(n.FitsAt(p, cols - 1, 1));
    EXPECT_FALSE(n.FitsAt(p, 1, rows - 1));
    // Painting at 5, 5 blocks cells 5 and 6 both ways. A block at 6, 6 shares one cell with it,
    // while one at 7, 7 shares none.
    n.PaintPart(p, 5, 5);
    EXPECT_FALSE(n.FitsAt(p, 6, 6));
    EXPECT_TRUE(n.FitsAt(p, 7, 7));
}

TEST_F(NestTest, PartLargerThanOneSheetIsLeftOutOthersGoOn)
{
    // Two columns split the 400 wide material into sheets of 200. The 250 wide part would fit the
    // material as a whole but not one sheet.
    CNesting n(2, 400, 200);
    n.sheetColumns = 2;
    auto big = MakeRect(250, 100);
    auto small = MakeRect(50, 50);
    n.AddPart(big.get(), 0, 1, "big", 0);
    n.AddPart(small.get(), 0, 1, "small", 0);
    n.Run();
    // A pass of -1 marks a part that wasn't placed. It must not stop the run, so the small part
    // still gets pass 0.
    EXPECT_EQ(n.parts.GetAt(0)->pass, -1);
    EXPECT_EQ(n.parts.GetAt(1)->pass, 0);
    CCadDrawingList list;
    n.BuildDrawings(&list, "Parts", "Labels", TRUE, nullptr);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(LayerEntities(list.GetAt(0), "Parts").size(), 1u);
}

TEST_F(NestTest, RotatedCopyFillsTheGapWithLabelAtTheOppositeCorner)
{
    // Two upright copies can't share the 100 by 50 sheet, but an upright and a turned one fit
    // together along their long sides.
    auto tri = MakeRegion({{0, 0}, {80, 0}, {0, 40}});
    for (int rot : {0, 1})
    {
        CNesting n(2, 100, 50);
        n.precision = 2;
        n.rotate180 = rot;
        n.AddPart(tri.get(), 0, 2, "T", 1);
        n.Run();
        CNestPart* a = n.parts.GetAt(0);
        CNestPart* b = n.parts.GetAt(1);
        EXPECT_EQ(a->pass, 0);
        EXPECT_EQ(a->rotated, 0);
        // Without turning, the second copy has to wait for pass 1, a fresh sheet. With turning, it
        // joins the first on pass 0.
        EXPECT_EQ(b->pass, rot ? 0 : 1) << "rotate180 " << rot;
        EXPECT_EQ(b->rotated, rot);
        // The checks below expect both copies in one drawing, which holds only for the turned
        // case.
        if (!rot)
            continue;
        // The half turn is also recorded in the label angle, so the text turns with its part.
        EXPECT_NEAR(GetLabelAngle(*b->outline->GetAt(0)), kPi, 1e-12);
        CTextStyle style;
        style.height = 5;
        CCadDrawingList list;
        n.BuildDrawings(&list, "Parts", "Labels", TRUE, &style);
        ASSERT_EQ(list.GetSize(), 1);
        auto partsOn = LayerEntities(list.GetAt(0), "Parts");
        auto labels = LayerEntities(list.GetAt(0), "Labels");
        ASSERT_EQ(partsOn.size(), 2u);
        ASSERT_EQ(labels.size(), 2u);
        // The extents are paired with the labels by index, so parts and labels must come out in
        // the same order, upright copy first.
        CRectD e0, e1;
        partsOn[0]->GetExtents(&e0);
        partsOn[1]->GetExtents(&e1);
        // Kind 1: top left upright, bottom right turned.
        EXPECT_NEAR(labels[0]->GetTextData()->insertion.x, e0.left + 3, 1e-9);
        // The insertion point is the text's base line: one text height of 5 and a margin of 3
        // below the top edge, so a part reaching up to 40 gets its label at 32.
        EXPECT_NEAR(labels[0]->GetTextData()->insertion.y, e0.top - 5 - 3, 1e-9);
        EXPECT_NEAR(labels[1]->GetTextData()->insertion.x, e1.right - 3, 1e-9);
        // The same offsets mirrored by the half turn: 3 in from the right edge, and 5 + 3 up from
        // the bottom because the text now hangs down from its insertion point.
        EXPECT_NEAR(labels[1]->GetTextData()->insertion.y, e1.bottom + 5 + 3, 1e-9);
        EXPECT_NEAR(labels[1]->GetTextData()->rotation, kPi, 1e-12);
        // The turned copy lies in the material and does not overlap the upright one.
        EXPECT_GE(e1.left, -1e-9);
        EXPECT_LE(e1.right, 100 + 1e-9);
        EXPECT_LE(e1.top, 50 + 1e-9);
    }
}

TEST_F(NestTest, PartInPartUsesTheHoleOnlyWhenAllowed)
{
    // The 90 by 90 frame leaves at most 10 beside it on the 100 by 100 sheet, so its hole is the
    // only place on the first sheet for a 30 by 30 square.
    auto frame = MakeRegion(RectPoints(0, 0, 90, 90), {RectPoints(15, 15, 60, 60)});
    auto small = MakeRect(30, 30);
    for (int pip : {0, 1})
    {
        CNesting n(2, 100, 100);
        n.partInPart = pip;
        n.AddPart(frame.get(), 0, 1, "", 0);
        n.AddPart(small.get(), 0, 1, "", 0);
        n.Run();
        EXPECT_EQ(n.parts.GetAt(0)->pass, 0);
        // With the option off the hole counts as taken and the square moves to the next pass.
        EXPECT_EQ(n.parts.GetAt(1)->pass, pip ? 0 : 1) << "part in part " << pip;
    }
}

TEST_F(NestTest, DrawingsCarryLayersGridAndLabels)
{
    CNesting n(2, 400, 200);
    n.sheetColumns = 2;
    auto r = MakeRect(40, 20);
    auto s = MakeRect(30, 30);
    n.AddPart(r.get(), 0, 1, "R1", 0);
    // An empty name switches the label off whatever the label kind is; this part asks for kind 2.
    n.AddPart(s.get(), 0, 1, "", 2);
    n.Run();
    CTextStyle style;
    style.height = 4;
    CCadDrawingList list;
    n.BuildDrawings(&list, "Parts", "Labels", TRUE, &style);
    ASSERT_EQ(list.GetSize(), 1);
    CCadDrawing* d = list.GetAt(0);
    CCadLayers* layers = d->GetCurves()->GetLayers();
    const int g = layers->FindByName("GridLayer_Reserved");
    ASSERT_GE(g, 0);
    // The grid layer isn't selectable, so the sheet lines stay apart from the parts.
    EXPECT_EQ(layers->GetAt(g)->select, 0);
    auto grid = LayerEntities(d, "GridLayer_Reserved");
    // The three entities are the outline of the whole material and one line at the right edge of
    // each of the two columns, at 200 and 400. With a single row there are no horizontal lines.
    ASSERT_EQ(grid.size(), 3u);
    CRectD e;
    grid[0]->GetExtents(&e);
    EXPECT_NEAR(e.Width(), 400, 1e-9);
    EXPECT_NEAR(e.Height(), 200, 1e-9);
    grid[1]->GetExtents(&e);
    EXPECT_NEAR(e.left, 200, 1e-9);
    grid[2]->GetExtents(&e);
    EXPECT_NEAR(e.left, 400, 1e-9);
    auto labels = LayerEntities(d, "Labels");
    // The unlabelled part gets none.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetText(), "R1");
    // The mark tells a nesting label from ordinary text, and links[3] holds the id of the object
    // that it labels.
    EXPECT_NE(GetLabelMark(*labels[0]), 0);
    CCadObject* labelled = d->GetCurves()->FindById(labels[0]->links[3]);
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(labelled->name, "R1");
    // Kind 0: the region's inner point, the centre of a rectangle.
    labelled->GetExtents(&e);
    EXPECT_NEAR(labels[0]->GetTextData()->insertion.x, (e.left + e.right) / 2, 1e-9);
    EXPECT_NEAR(labels[0]->GetTextData()->insertion.y, (e.top + e.bottom) / 2, 1e-9);
    EXPECT_NEAR(labels[0]->GetTextData()->style.height, 4, 1e-6);

    // Without labels no text and no labels layer.
    CCadDrawingList bare;
    // BuildDrawings is called a second time on the same run, so it must leave the placed parts as
    // they were.
    n.BuildDrawings(&bare, "Parts", "Labels", FALSE, &style);
    ASSERT_EQ(bare.GetSize(), 1);
    EXPECT_LT(bare.GetAt(0)->GetCurves()->GetLayers()->FindByName("Labels"), 0);
    EXPECT_EQ(bare.GetAt(0)->GetCurves()->CountOfType(CAD_OBJ_TEXT), 0);
}

TEST_F(NestTest, BadInputGivesNoDrawingAndNoCrash)
{
    // No parts.
    {
        CNesting n(2, 400, 200);
        n.Run();
        CCadDrawingList list;
        n.BuildDrawings(&list, "Parts", "Labels", TRUE, nullptr);
        EXPECT_EQ(list.GetSize(), 0);
    }
    // A part without a region (a text), a NaN outline, zero spacing, bad material sizes.
    for (double width : {400.0, 0.0, -5.0, std::nan("")})
    {
        // Zero spacing is used in all four cases. Only the width of 400 is usable; zero, negative
        // and NaN widths must yield no drawing.
        CNesting n(0, width, 200);
        CCadObject text;
        text.SetText("x", MakeVertex(0, 0), 0, 0, 2, 5, CTextStyle());
        // One NaN coordinate is enough to spoil the extents and area, so the whole part has to be
        // dropped before sorting and placing.
        auto nanPart = MakeRegion({{0, 0}, {std::nan(""), 0}, {10, 10}});
        auto good = MakeRect(20, 20);
        n.AddPart(&text, 0, 1, "t", 0);
        n.AddPart(nanPart.get(), 0, 1, "n", 0);
        n.AddPart(good.get(), 0, 1, "g", 0);
        n.Run();
        CCadDrawingList list;
        n.BuildDrawings(&list, "Parts", "Labels", TRUE, nullptr);
        if (width == 400.0)
        {
            ASSERT_EQ(list.GetSize(), 1);
            auto on = LayerEntities(list.GetAt(0), "Parts");
            // The text and the NaN outline are left out without taking the good part with them.
            ASSERT_EQ(on.size(), 1u);
            EXPECT_EQ(on[0]->name, "g");
        }
        else
            EXPECT_EQ(list.GetSize(), 0);
    }
}

TEST_F(NestTest, TenThousandCopiesFillSheetsInPasses)
{
    CNesting n(2, 1200, 600);
    n.precision = 0;
    auto r = MakeRect(10, 10);
    n.AddPart(r.get(), 0, 10000, "c", 0);
    n.Run();
    // Starts at -1, the value of an unplaced part, so it would stay there if nothing were placed.
    int placed = 0, lastPass = -1;
    for (int i = 0; i < n.parts.GetSize(); ++i)
        if (n.parts.GetAt(i)->pass >= 0)
        {
            ++placed;
            lastPass = std::max(lastPass, n.parts.GetAt(i)->pass);
        }
    // Running out of room must open another pass rather than drop copies. About 99 x 49 = 4851 fit
    // a sheet, so two sheets hold some 9700 and the rest needs a third, which is pass 2 counted
    // from 0.
    EXPECT_EQ(placed, 10000);
    // 12 mm cells of footprint: about 99 x 49 on a sheet.
    EXPECT_EQ(lastPass, 2);
}
} // namespace

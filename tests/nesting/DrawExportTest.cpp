// The draw-export layouts over a settings record and hand-made part lists.
#include "NestFixture.h"

#include "drawing/CadTextData.h"

namespace
{
// Two formers 100 and 80 mm wide, 50 high, their own y = 0 axis through the middle.
struct Parts
{
    // The items below hold plain pointers to these curves, so a Parts object has to outlive each
    // CDrawExport that works on its items. Copying the items copies the pointers, not the
    // geometry.
    CGVKCurves f1, f2, deck, face;
    CDrawExportItems items;
    Parts()
    {
        f1.Adopt(MakeRegion(RectPoints(-50, -25, 100, 50)));
        f2.Adopt(MakeRegion(RectPoints(-40, -25, 80, 50)));
        // The three pieces start at x = 300, 340 and 380, well away from the origin, so a layout
        // that moved the originals instead of its own copies would show in their extents.
        for (int i = 0; i < 3; ++i)
            deck.Adopt(MakeRegion(RectPoints(300 + i * 40, 0, 30, 20)));
        face.Adopt(MakeRegion(RectPoints(0, 0, 60, 40)));
        CDrawExportFormer a;
        a.partOutline = &f1;
        a.fullOutline = &f1;
        a.top = 25;
        // The copy takes over top = 25, which is right for both formers since each outline runs
        // from y = -25 to 25. Only the two outline pointers have to be replaced.
        CDrawExportFormer b = a;
        b.partOutline = &f2;
        b.fullOutline = &f2;
        items.formers = {a, b};
        items.plainFormers = 2;
        items.decksHoriz = {&deck};
        CDrawExportBox box1, box2;
        box1.name = "B1";
        box2.name = "B2";
        // Both boxes point to the same face curves, so one source outline has to appear twice in
        // the drawing, once for each box.
        box1.faces[0] = {1, "Left", &face};
        box2.faces[0] = {1, "Left", &face};
        items.boxes = {box1, box2};
    }
};

// Base settings for the tests that need formers. The range is zero-based and includes both ends,
// so 0 to 1 takes both formers of Parts, and a test that sets formersTo to 0 gets the first one
// alone.
CDrawExportSettings FormersOnly()
{
    CDrawExportSettings s;
    s.formers = 1;
    s.formersFrom = 0;
    s.formersTo = 1;
    s.spacing = 10;
    s.applyFillColour = 1;
    return s;
}

// Collects the regions in drawing order, leaving out labels and axis lines. The drawing still owns
// the objects, so the pointers are good only as long as the list that holds the drawing.
std::vector<CCadObject*> Regions(CCadDrawing* d)
{
    std::vector<CCadObject*> out;
    for (CCadObject* o : *d->GetCurves())
        if (o->GetType() == CAD_OBJ_REGION)
            out.push_back(o);
    return out;
}

TEST_F(NestTest, FreeLayoutPutsFormersSideBySideOnTheRowLine)
{
    Parts p;
    CDrawExportSettings s = FormersOnly();
    s.drawFormerAxes = 1;
    CCadDrawingList list;
    CDrawExport e(s, p.items, &list);
    e.LayoutFree();
    ASSERT_EQ(list.GetSize(), 1);
    auto r = Regions(list.GetAt(0));
    ASSERT_EQ(r.size(), 2u);
    CRectD a, b;
    r[0]->GetExtents(&a);
    r[1]->GetExtents(&b);
    // The first former starts one spacing in from x = 0. The second follows after the first one's
    // width and another spacing: 10 + 100 + 10 = 120.
    EXPECT_NEAR(a.left, 10, 1e-9);
    EXPECT_NEAR(b.left, 120, 1e-9);
    // The own y = 0 axis on the row line y = 0.
    EXPECT_NEAR((a.top + a.bottom) / 2, 0, 1e-9);
    // Axes: from left - 3.33 to right + 3.33, and through the own x = 0.
    std::vector<CRectD> lines;
    // With labels not switched on, whatever is not a region here is an axis line.
    for (CCadObject* o : *list.GetAt(0)->GetCurves())
        if (o->GetType() != CAD_OBJ_REGION)
        {
            CRectD e2;
            o->GetExtents(&e2);
            lines.push_back(e2);
        }
    // Two formers with two axes each. The checks below rely on the order within a former:
    // horizontal axis first, then the vertical one.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[0].left, 10 - 10.0 / 3, 1e-9);
    EXPECT_NEAR(lines[0].right, 110 + 10.0 / 3, 1e-9);
    // The first outline runs from x = -50 to 50 and was placed with its left edge at 10, so its
    // own x = 0 lands at 10 + 50 = 60.
    EXPECT_NEAR(lines[1].left, 60, 1e-9);
}

TEST_F(NestTest, ListLabelsAndTheDrawLabelsSwitch)
{
    Parts p;
    for (int labels : {0, 1})
    {
        CDrawExportSettings s;
        // No range is set here, and the defaults still reach the first and only deck list with all
        // three of its pieces.
        s.decksHoriz = 1;
        s.drawLabels = labels;
        s.textStyle.height = 5;
        CCadDrawingList list;
        CDrawExport(s, p.items, &list).LayoutFree();
        ASSERT_EQ(list.GetSize(), 1);
        std::vector<CString> texts;
        for (CCadObject* o : *list.GetAt(0)->GetCurves())
            if (o->GetType() == CAD_OBJ_TEXT)
                texts.push_back(o->GetText());
        // The number in a label counts deck lists from 1 and the letter counts the pieces inside a
        // list, so one list of three pieces gives DH-1-a to DH-1-c.
        if (labels)
            EXPECT_EQ(texts, (std::vector<CString>{"DH-1-a", "DH-1-b", "DH-1-c"}));
        else
            EXPECT_TRUE(texts.empty());
        // The deck keeps its own copy: the project's pieces do not move.
        CRectD e;
        p.deck.MeasureExtents(&e, FALSE);
        EXPECT_NEAR(e.left, 300, 1e-9);
    }
}

TEST_F(NestTest, PaperLayoutWrapsRowsAndDrawings)
{
    // Elements 100 wide, 70 high on 297 x 210 with spacing 10: two per row (a third would
    // need 320 > 288.09), and two rows (70 + 70 + 10 <= 203.7; a third row would need
    // 70 + 150 + 10 > 203.7).
    CGVKCurves pieces[6];
    // The list takes addresses of elements of the pieces array, which therefore has to stay alive
    // until the export below is done.
    CDrawExportItems items;
    for (auto& c : pieces)
    {
        c.Adopt(MakeRegion(RectPoints(0, 0, 100, 70)));
        items.decksHoriz.push_back(&c);
    }
    CDrawExportSettings s;
    s.decksHoriz = 1;
    // The last index is included, so 5 takes in all six deck lists.
    s.decksHorizTo = 5;
    // Paper mode makes GenerateDrawings break rows and drawings at 97 % of the paper size, which
    // is where the 288.09 and 203.7 above come from.
    s.paperMode = 1;
    s.paperWidth = 297;
    s.paperHeight = 210;
    s.applyFillColour = 1;
    CCadDrawingList list;
    CDrawExport(s, items, &list).GenerateDrawings();
    // Two rows of two make four pieces a drawing, so six pieces fill the first drawing and leave
    // two for the second.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(Regions(list.GetAt(0)).size(), 4u);
    EXPECT_EQ(Regions(list.GetAt(1)).size(), 2u);
    CRectD e = list.GetAt(0)->extents;
    // GenerateDrawings leaves the content with its lower left corner at 0, 0, so width and height
    // can be compared with the usable paper directly.
    EXPECT_NEAR(e.left, 0, 1e-9);
    EXPECT_NEAR(e.bottom, 0, 1e-9);
    EXPECT_LE(e.Width(), 0.97 * 297);
    EXPECT_LE(e.Height(), 0.97 * 210);
}

TEST_F(NestTest, DrawingPerItemTypeAndRowsOfBoxes)
{
    Parts p;
    // Runs the same selection twice: first with formers and boxes sharing one drawing, then with a
    // drawing for each of the two kinds.
    for (int perType : {0, 1})
    {
        CDrawExportSettings s = FormersOnly();
        s.boxes = 1;
        s.boxesTo = 1;
        s.drawingPerItemType = perType;
        s.drawLabels = 1;
        CCadDrawingList list;
        CDrawExport(s, p.items, &list).LayoutFree();
        ASSERT_EQ(list.GetSize(), perType ? 2 : 1);
        // The boxes come after the formers, so the last drawing holds them in both runs: index 0
        // when shared, index 1 when split.
        CCadDrawing* d = list.GetAt(list.GetSize() - 1);
        std::vector<CRectD> boxes;
        std::vector<CString> texts;
        // The layer is what tells boxes from formers. In the shared drawing the formers are
        // regions with labels too, and filtering by type alone would count them.
        const int layer = d->GetCurves()->GetLayers()->FindByName("Boxes");
        for (CCadObject* o : *d->GetCurves())
            if (o->GetLayer() == layer && o->GetType() == CAD_OBJ_REGION)
            {
                CRectD e;
                o->GetExtents(&e);
                boxes.push_back(e);
            }
            else if (o->GetType() == CAD_OBJ_TEXT && o->GetLayer() == layer)
                texts.push_back(o->GetText());
        // Each box has a single face set, so two regions mean one face for each box. The check is
        // fatal because both entries are indexed next.
        ASSERT_EQ(boxes.size(), 2u);
        // The second box's row lies below the first.
        EXPECT_LE(boxes[1].top, boxes[0].bottom - 10 + 1e-9);
        EXPECT_EQ(texts, (std::vector<CString>{"B1-Left", "B2-Left"}));
    }
}

TEST_F(NestTest, InchesFillsOffAndTheOrigin)
{
    CGVKCurves wide;
    // 254 mm is exactly 10 inches, and starting at x = -127 shows that the result is moved to the
    // origin and not just scaled.
    wide.Adopt(MakeRegion(RectPoints(-127, 0, 254, 20)));
    CDrawExportItems items;
    CDrawExportFormer f;
    // Only partOutline is set. The width measured below shows that this is enough for the former
    // to be drawn.
    f.partOutline = &wide;
    items.formers = {f};
    CDrawExportSettings s = FormersOnly();
    s.formersTo = 0;
    s.inch = 1;
    s.applyFillColour = 0;
    CCadDrawingList list;
    CDrawExport(s, items, &list).GenerateDrawings();
    ASSERT_EQ(list.GetSize(), 1);
    CGVKCurves* c = list.GetAt(0)->GetCurves();
    EXPECT_NEAR(c->extents.Width(), 10, 1e-9);
    // LayoutFree called by itself leaves the first former one spacing in, at x = 10 in the first
    // test. After GenerateDrawings the content starts at 0.
    EXPECT_NEAR(c->extents.left, 0, 1e-9);
    // The factor is the number of millimetres in one drawing unit, so the curves still tell their
    // real size after being scaled by 1 / 25.4.
    EXPECT_NEAR(c->unitFactor, 25.4, 1e-12);
    EXPECT_EQ(c->unitAbbreviation, "in");
    // Switching the fill off does not turn the parts into plain lines: they stay regions, with
    // their transparency set to 100.
    for (CCadObject* r : Regions(list.GetAt(0)))
        EXPECT_EQ(r->GetRegionTransparency(), 100);
}

TEST_F(NestTest, ViewsDrawingComesLastWithItsImageInInches)
{
    Parts p;
    CCadDrawing outline;
    // A drawing needs its curves set before GetCurves can be used to fill them, so this has to
    // come before the Adopt call.
    outline.SetCurves(CString(), std::make_unique<CGVKCurves>());
    outline.GetCurves()->Adopt(MakeRegion(RectPoints(100, 100, 254, 25.4)));
    outline.background.imageFile = "FullView.gif";
    // The arguments are left, top, right and bottom with y pointing up: an image 508 mm wide and
    // 254 mm high, which should become 20 by 10 inches.
    outline.background.imageRect.SetRect(0, 254, 508, 0);
    p.items.outlineDrawing = &outline;
    CDrawExportSettings s = FormersOnly();
    s.viewsDrawing = 1;
    s.inch = 1;
    CCadDrawingList list;
    CDrawExport(s, p.items, &list).GenerateDrawings();
    ASSERT_EQ(list.GetSize(), 2);
    CCadDrawing* views = list.GetAt(1);
    // The views keep their position and are only scaled: left stays at 100 mm, about 3.94 inches,
    // and is not moved to 0 as the parts drawing is. Moving the curves alone would also shift them
    // against the background image.
    EXPECT_NEAR(views->GetCurves()->extents.left, 100 / 25.4, 1e-9);
    EXPECT_EQ(views->background.imageFile, "FullView.gif");
    const CRectD& r = views->background.imageRect;
    EXPECT_NEAR(r.left, 0, 1e-12);
    EXPECT_NEAR(r.right, 20, 1e-9);
    EXPECT_NEAR(r.top, 10, 1e-9);
    EXPECT_NEAR(r.bottom, 0, 1e-12);
    // Nothing chosen but the views: the views drawing alone, never removed.
    CDrawExportSettings none;
    none.viewsDrawing = 1;
    CCadDrawingList only;
    CDrawExport(none, p.items, &only).GenerateDrawings();
    EXPECT_EQ(only.GetSize(), 1);
}

TEST_F(NestTest, NothingChosenGivesNoDrawing)
{
    Parts p;
    CDrawExportSettings s;
    CCadDrawingList list;
    CDrawExport e(s, p.items, &list);
    e.GenerateDrawings();
    EXPECT_EQ(list.GetSize(), 0);
    // Starting from 0 shows that the -1 below is written by the call. It marks an empty selection,
    // which a size of 0 would not make clear.
    double w = 0, h = 0;
    e.GetLargestElementSize(&w, &h);
    EXPECT_EQ(w, -1.0);
    s.formers = 1;
    s.formersTo = 1;
    // A new export object is built after the settings changed, so the result does not depend on
    // whether e keeps a copy of them. The widest former gives 100 and both give the height 50.
    CDrawExport(s, p.items, &list).GetLargestElementSize(&w, &h);
    EXPECT_NEAR(w, 100, 1e-9);
    EXPECT_NEAR(h, 50, 1e-9);
}
} // namespace

namespace
{
TEST_F(NestTest, JigElementsAndTheirLabels)
{
    Parts p;
    // The formers get only raw pointers to these regions, so v1 and v2 have to stay in scope until
    // the layout has run.
    auto v1 = MakeRegion(RectPoints(-10, 0, 20, 60));
    auto v2 = MakeRegion(RectPoints(-10, 0, 20, 80));
    p.items.formers[0].jigVertical[1] = v1.get();
    p.items.formers[1].jigVertical[1] = v2.get();
    CGVKCurves spars;
    spars.Adopt(MakeRegion(RectPoints(0, 0, 200, 8)));
    spars.Adopt(MakeRegion(RectPoints(0, 20, 150, 8)));
    p.items.jigSpars[0] = &spars;
    CDrawExportSettings s;
    // Index 1 is the top-down jig, whose labels start with TD, and index 0 the building jig. The
    // flags, ranges and part slots share this index, so a jig needs the same one in all of them.
    s.jigVertical[1] = 1;
    s.jigTo[1] = 1;
    s.jigSpars[0] = 1;
    s.drawLabels = 1;
    s.applyFillColour = 1;
    CCadDrawingList list;
    CDrawExport(s, p.items, &list).LayoutFree();
    ASSERT_EQ(list.GetSize(), 1);
    std::vector<CString> texts;
    int sparPieces = 0;
    std::vector<double> sparTops;
    CGVKCurves* c = list.GetAt(0)->GetCurves();
    const int sparLayer = c->GetLayers()->FindByName("JigSpars");
    for (CCadObject* o : *c)
    {
        // Texts are sorted out before the layer is looked at, so that a label lying on the spar
        // layer is not counted as a spar piece.
        if (o->GetType() == CAD_OBJ_TEXT)
            texts.push_back(o->GetText());
        else if (o->GetLayer() == sparLayer)
        {
            ++sparPieces;
            CRectD e;
            o->GetExtents(&e);
            sparTops.push_back(e.top);
        }
    }
    // Each spar element four times, each on a row of its own.
    EXPECT_EQ(sparPieces, 8);
    // Only the first four pieces are compared. With y pointing up, a falling top edge means each
    // copy sits on a lower row than the one before.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_LT(sparTops[i], sparTops[i - 1]);
    // The building jig first, then the top-down jig.
    EXPECT_EQ(texts, (std::vector<CString>{"S - a", "S - a", "S - a", "S - a", "S - b", "S - b", "S - b",
                                           "S - b", "TD - V-1", "TD - V-2"}));
}
} // namespace

namespace
{
TEST_F(NestTest, SheetingPartsOnTheirSideLayers)
{
    Parts p;
    CGVKCurves upper, lower;
    upper.Adopt(MakeRegion(RectPoints(0, 0, 300, 40)));
    upper.Adopt(MakeRegion(RectPoints(300, 0, 300, 40)));
    lower.Adopt(MakeRegion(RectPoints(0, -50, 500, 30)));
    // The second entry uses the same curves as the first but has its leading flag at 0, so it must
    // leave neither pieces nor an "Off" label. The third value picks the side layer: 0 for upper,
    // 1 for lower.
    p.items.sheetings = {{1, "Top", 0, &upper}, {0, "Off", 0, &upper}, {1, "Belly", 1, &lower}};
    CDrawExportSettings s;
    s.upperLowerSides = 1;
    s.drawLabels = 1;
    CCadDrawingList list;
    CDrawExport(s, p.items, &list).LayoutFree();
    ASSERT_EQ(list.GetSize(), 1);
    CCadDrawing* d = list.GetAt(0);
    EXPECT_EQ(LayerEntities(d, "Upper_sheeting").size(), 4u); // two pieces and their labels
    EXPECT_EQ(LayerEntities(d, "Lower_sheeting").size(), 2u);
    std::vector<CString> texts;
    for (CCadObject* o : *d->GetCurves())
        if (o->GetType() == CAD_OBJ_TEXT)
            texts.push_back(o->GetText());
    // Sheeting pieces are numbered from 1, unlike the letters of decks and spars, and a sheeting
    // of one piece keeps its bare name.
    EXPECT_EQ(texts, (std::vector<CString>{"Top-1", "Top-2", "Belly"}));
}
} // namespace

namespace
{
// A wing fairing without internal rib, a rudder fairing (its central rib is not drawn) and
// a canopy slot with two covers and one cutting element that are regions.
struct FairingParts
{
    CGVKCurves ext, central, upper, lower, rExt, rInt, rCentral, right, left;
    // Stays an object without a region, which the layouts have to pass over just as they do a null
    // pointer.
    CCadObject noRegion;
    std::unique_ptr<CCadObject> front = MakeRegion(RectPoints(0, 0, 80, 40));
    std::unique_ptr<CCadObject> slot = MakeRegion(RectPoints(500, 200, 90, 30));
    std::unique_ptr<CCadObject> vertical = MakeRegion(RectPoints(-70, 0, 30, 100));
    CDrawExportItems items;
    FairingParts()
    {
        ext.Adopt(MakeRegion(RectPoints(0, 0, 60, 30)));
        central.Adopt(MakeRegion(RectPoints(0, 0, 40, 30)));
        central.Adopt(MakeRegion(RectPoints(50, 0, 40, 30)));
        upper.Adopt(MakeRegion(RectPoints(0, 0, 200, 20)));
        lower.Adopt(MakeRegion(RectPoints(0, -100, 150, 20)));
        // Together with the piece above, this list spans x = 0 to 350: 150, a gap of 50, and 150
        // again. The largest-element test relies on that sum.
        lower.Adopt(MakeRegion(RectPoints(200, -100, 150, 20)));
        rExt.Adopt(MakeRegion(RectPoints(0, 0, 50, 50)));
        rInt.Adopt(MakeRegion(RectPoints(0, 0, 45, 45)));
        // Far larger than the other parts, so that drawing or measuring it by mistake would show
        // at once in the sizes.
        rCentral.Adopt(MakeRegion(RectPoints(0, 0, 999, 999)));
        right.Adopt(MakeRegion(RectPoints(0, 0, 120, 20)));
        left.Adopt(MakeRegion(RectPoints(0, 0, 120, 20)));
        // The first group holds the external, internal and central rib in that order, the second
        // the two sheetings. A null entry is a part the fairing does not have.
        items.wingFairings = {{"WF", {&ext, nullptr, &central}, {&upper, &lower}}};
        items.rudderFairings = {{"RF", {&rExt, &rInt, &rCentral}, {&right, &left}}};
        items.canopySlots = {
            {"CS", {front.get(), nullptr, slot.get()}, {&noRegion, vertical.get(), nullptr}}};
    }
};

TEST_F(NestTest, FairingsAndCanopySlotsInBothLayouts)
{
    FairingParts p;
    CDrawExportSettings s;
    s.wingFairings = s.rudderFairings = s.canopySlots = 1;
    s.drawLabels = 1;
    s.spacing = 10;
    // Large enough for the paper layout to keep everything on one drawing, so both layouts can be
    // held to the same counts.
    s.paperWidth = s.paperHeight = 3000;
    const std::vector<CString> canopy = {"CS-Front cover", "CS-Canopy Slot", "CS-Vertical cutting element"};
    // The layouts differ in a single detail: the free one joins the central rib's letter with a
    // dash, the paper one with a space. Sheeting letters have the dash in both.
    const struct
    {
        int paper;
        std::vector<CString> wing;
    } cases[] = {
        {0,
         {"WF-External Rib", "WF-Central Rib-a", "WF-Central Rib-b", "WF-Upper sheeting",
          "WF-Lower sheeting-a", "WF-Lower sheeting-b"}},
        {1,
         {"WF-External Rib", "WF-Central Rib a", "WF-Central Rib b", "WF-Upper sheeting",
          "WF-Lower sheeting-a", "WF-Lower sheeting-b"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.paper);
        s.paperMode = c.paper;
        CCadDrawingList list;
        CDrawExport(s, p.items, &list).GenerateDrawings();
        ASSERT_EQ(list.GetSize(), 1);
        CCadDrawing* d = list.GetAt(0);
        std::vector<CString> texts;
        for (CCadObject* o : *d->GetCurves())
            if (o->GetType() == CAD_OBJ_TEXT)
                texts.push_back(o->GetText());
        std::vector<CString> expected = c.wing;
        for (const char* t : {"RF-External Rib", "RF-Internal Rib", "RF-Right sheeting", "RF-Left sheeting"})
            expected.push_back(t);
        expected.insert(expected.end(), canopy.begin(), canopy.end());
        EXPECT_EQ(texts, expected);
        // Each piece and its label on its kind's layer; no rudder central rib.
        EXPECT_EQ(LayerEntities(d, "Wing Fairing").size(), 12u);
        EXPECT_EQ(LayerEntities(d, "Rudder Fairing").size(), 8u);
        EXPECT_EQ(LayerEntities(d, "Canopy Slot").size(), 6u);
        std::vector<CRectD> boxes;
        for (CCadObject* o : Regions(d))
        {
            CRectD e;
            o->GetExtents(&e);
            boxes.push_back(e);
        }
        // Six wing pieces, four rudder pieces and three canopy pieces. The regions follow the
        // label order, so 0 to 5 are wing, 6 to 9 rudder and 10 to 12 canopy.
        ASSERT_EQ(boxes.size(), 13u);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
            {
                // Width and height of the area two extents share. Ranges 0 to 60 and 70 to 110
                // give 60 - 70 = -10, so they are apart, and only a pair positive in both
                // directions overlaps. Boxes that merely touch give 0 and pass.
                const double w =
                    std::min(boxes[i].right, boxes[j].right) - std::max(boxes[i].left, boxes[j].left);
                const double h =
                    std::min(boxes[i].top, boxes[j].top) - std::max(boxes[i].bottom, boxes[j].bottom);
                EXPECT_FALSE(w > 1e-6 && h > 1e-6) << i << " overlaps " << j;
            }
        // The ribs' row lies above the sheetings' row; covers above cutting elements.
        EXPECT_GE(boxes[0].bottom, boxes[3].top + 10 - 1e-6);
        // Index 11 is the canopy slot, the last of the covers, and 12 the vertical cutting
        // element.
        EXPECT_GE(boxes[11].bottom, boxes[12].top + 10 - 1e-6);
    }
}

// A drawing per item type: the free layout starts one before each kind of fairing but not
// before the canopy slots; the paper layout before none of them.
TEST_F(NestTest, DrawingPerItemTypeAndFairings)
{
    FairingParts p;
    Parts formers;
    // These entries still point into the curves of the local formers object, which is why it is a
    // named variable that lives as long as the test.
    p.items.formers = formers.items.formers;
    p.items.plainFormers = formers.items.plainFormers;
    // In the first case formers, wing and rudder get a drawing each and the canopy slot joins the
    // rudder's, which makes 3. Without any fairing it joins the formers, which leaves 1.
    const struct
    {
        int paper, wing, rudder, canopy, drawings;
    } cases[] = {
        {0, 1, 1, 1, 3},
        {0, 1, 0, 1, 2},
        {0, 0, 0, 1, 1},
        {1, 1, 1, 1, 1},
    };
    for (const auto& c : cases)
    {
        CDrawExportSettings s = FormersOnly();
        s.drawingPerItemType = 1;
        s.paperMode = c.paper;
        s.paperWidth = s.paperHeight = 5000;
        s.wingFairings = c.wing;
        s.rudderFairings = c.rudder;
        s.canopySlots = c.canopy;
        CCadDrawingList list;
        CDrawExport(s, p.items, &list).GenerateDrawings();
        ASSERT_EQ(list.GetSize(), c.drawings) << c.paper << c.wing << c.rudder;
        // Labels are off here, so the three entities are the three canopy regions themselves.
        EXPECT_EQ(LayerEntities(list.GetAt(list.GetSize() - 1), "Canopy Slot").size(), 3u);
    }
}

TEST_F(NestTest, LargestElementTakesFairingsAndCanopySlots)
{
    FairingParts p;
    // Width and height are maxima taken separately and may come from different parts: the rudder's
    // 120 is a sheeting and its 50 the external rib, while the canopy's 90 is the slot and its 100
    // the vertical element.
    const struct
    {
        int wing, rudder, canopy;
        double w, h;
    } cases[] = {
        {1, 0, 0, 350, 30}, // the lower sheeting list as a whole; the ribs' height
        {0, 1, 0, 120, 50}, // the central rib of a rudder fairing is not drawn
        {0, 0, 1, 90, 100}, // regions only
        {0, 0, 0, -1, -1},
    };
    for (const auto& c : cases)
    {
        CDrawExportSettings s;
        s.wingFairings = c.wing;
        s.rudderFairings = c.rudder;
        s.canopySlots = c.canopy;
        CCadDrawingList list;
        double w = 0, h = 0;
        CDrawExport(s, p.items, &list).GetLargestElementSize(&w, &h);
        EXPECT_DOUBLE_EQ(w, c.w);
        EXPECT_DOUBLE_EQ(h, c.h);
    }
}
} // namespace

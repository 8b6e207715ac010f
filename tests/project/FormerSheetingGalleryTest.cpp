// Pictures of the formers that follow the outlines, against the references: the box formers'
// sheeting regions in their preview colours and their sheeted pieces beside a custom-cornered,
// custom-sheeted former; the former and control lines of the outline drawing and its shapes
// view; the developed sheeting strips.
#include "BoxFixture.h"
#include "GalleryCompare.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class FormerSheetingGallery : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = OpenBox();
        ASSERT_NE(project, nullptr);
        ASSERT_TRUE(project->CreaCurveRenderedOutlines(false));
    }
    void TearDown() override
    {
        project.reset();
        BoxProjectTest::TearDown();
    }
    // Key formers 1, 3 and 5 with their own radii, the middle one slanted; the others follow.
    void KeysAndRecompute()
    {
        const double perc[3][4] = {{0.2, 0.2, 0.2, 0.2}, {0.5, 0.4, 0.3, 0.2}, {0.3, 0.3, 0.1, 0.1}};
        for (int i = 0; i < List().GetSize(); ++i)
        {
            COrdinata* f = List().GetAt(i);
            const bool key = i % 2 == 0;
            for (int k = 0; k < 4; ++k)
            {
                f->TipoInterpRaggio[k] = key ? 0 : 2;
                if (key)
                    f->m_RaggioPerc[k] = perc[i / 2][k];
            }
            f->InterpSlantAngle = key ? 0 : 1;
            f->SlantAngle = i == 2 ? 6 : 0;
        }
        ASSERT_TRUE(List().Recompute(-1, TRUE));
        ASSERT_TRUE(List().CreateShapes(FALSE));
    }
    COrdinate& List() { return project->Formers; }
    CGVKCurves& Drawing() { return *project->GetOutlineDrawing()->curves; }

    std::unique_ptr<CProgetto> project;
};

// A copy of the drawing whose construction lines are cut to the frame, as a view shows them.
std::unique_ptr<CGVKCurves> Shown(CGVKCurves& c, const CRectD& frame)
{
    auto out = std::make_unique<CGVKCurves>();
    for (CCadObject* o : c)
    {
        CCadObject* copy = out->GetAt(out->AddCopy(o, nullptr, kKeepLayer));
        GeoPoint p;
        if (copy->type == CAD_OBJ_CONSTRUCTION_LINE && copy->GetEndPoint(0, &p))
            copy->SetLine(MakeVertex(p.x, frame.bottom), MakeVertex(p.x, frame.top), CAD_OBJ_LINE);
    }
    return out;
}

CRectD Around(CGVKCurves& c, double margin)
{
    c.RecalcExtents(FALSE);
    CRectD e;
    c.GetExtents(&e, FALSE);
    e.InflateRect(margin, margin);
    return e;
}
} // namespace

TEST_F(FormerSheetingGallery, SheetingRegionsAndPiecesOfTheBoxAndACustomFormer)
{
    KeysAndRecompute();
    ASSERT_TRUE(List().ApplySheeting(FALSE));

    // Rounded corners, the upper ones custom; custom sheeting: straight top 3, curved bottom 3,
    // sides 2 and internal 1.
    COrdinata custom;
    const double radii[4] = {22, 30, 15, 18};
    SetRounded(&custom, *project, 40, -50, 50, 6, radii);
    custom.Id = 6;
    for (int& k : custom.TipoInterpRaggio)
        k = 0;
    custom.TipoRound0 = 2;
    custom.Upper.AddStartPoint(V(0, 0), V(0, 0.4));
    custom.Upper.AddThroughPoint(V(0.2, 0.75));
    custom.Upper.AddTangentPoint(V(0.55, 0.95), V(0.75, 1.0), TRUE);
    custom.Upper.AddEndPoint(V(1, 1), V(1.3, 1));
    custom.Upper.Normalize();
    const int kinds[4] = {1, 2, 1, 1};
    const double thickness[4] = {3, 3, 2, 1};
    for (int k = 0; k < 4; ++k)
    {
        custom.TipoCoperturaParte[k] = kinds[k];
        custom.SpessoreCoperturaParteMM[k] = thickness[k];
    }
    ASSERT_TRUE(custom.CreateShape(*project));

    std::vector<std::unique_ptr<CGVKCurves>> keep;
    std::vector<PlacedCurves> placed;
    auto add = [&](COrdinata& f, int column)
    {
        auto regions = std::make_unique<CGVKCurves>();
        f.AddPreviewEntities(*project, regions.get(), nullptr, FALSE, FALSE, FALSE, FALSE);
        EXPECT_GT(regions->GetSize(), 0) << "former " << column + 1;
        EXPECT_GT(f.CurvesSheeted.GetSize(), 0) << "former " << column + 1;
        placed.push_back({regions.get(), column * 120.0, 0});
        placed.push_back({&f.CurvesSheeted, column * 120.0, -130});
        keep.push_back(std::move(regions));
    };
    for (int i = 0; i < List().GetSize(); ++i)
        add(*List().GetAt(i), i);
    project->TipoCopertura = 2;
    ASSERT_TRUE(custom.ApplySheeting(*project));
    add(custom, 5);
    CRectD world;
    world.SetRect(-70, -200, 670, 70);
    EXPECT_TRUE(GalleryMatchesReference(RenderFormerDrawings(placed, world, 900, 330),
                                        "project_sheeting_regions.png", 60));
}

TEST_F(FormerSheetingGallery, FormerAndControlLines)
{
    KeysAndRecompute();
    List().UpdateFormerLines();
    List().UpdateControlLines();
    const CRectD frame = Around(Drawing(), 30);
    EXPECT_TRUE(GalleryMatchesReference(
        RenderFormerDrawings({{Shown(Drawing(), frame).get(), 0, 0}}, frame, 900, 600),
        "project_former_lines.png", 60));

    List().UpdateFormerLinesWithShapes(2);
    List().UpdateControlLines();
    EXPECT_TRUE(
        GalleryMatchesReference(RenderFormerDrawings({{&Drawing(), 0, 0}}, Around(Drawing(), 30), 900, 700),
                                "project_former_shapes_view.png", 60));
}

TEST_F(FormerSheetingGallery, DevelopedStrips)
{
    KeysAndRecompute();
    ASSERT_TRUE(List().ApplySheeting(FALSE));
    List().ApplyLofting(20, FALSE);
    // Each strip as the closed outline of its two edges: the edge of the next former lies the
    // distance in space between the two formers' axis points further on. The strips are laid
    // one after the other 10 mm apart, the upper ones above, the lower ones below.
    CGVKCurves strips;
    double at[2] = {0, 0};
    for (int i = 0; i + 1 < List().GetSize(); ++i)
        for (int side = 0; side < 2; ++side)
        {
            const COrdinata &f = *List().GetAt(i), &n = *List().GetAt(i + 1);
            const CVertexList& a = f.LoftRear[side];
            const CVertexList& b = n.LoftFront[side];
            EXPECT_GE(a.GetSize(), 2) << "former " << i + 1 << " side " << side;
            if (a.GetSize() < 2 || b.GetSize() < 2)
                continue;
            const double rise = side == 0 ? n.YUpperMM - f.YUpperMM : n.YLowerMM - f.YLowerMM;
            const double l = std::hypot(n.PosMM - f.PosMM, rise);
            const double dx = at[side], dy = side == 0 ? 0 : -120;
            at[side] += l + 10;
            CCadObject* o = strips.AddNew();
            o->BeginPolyline(a[0]->x + dx, a[0]->y + dy);
            for (INT_PTR j = 1; j < a.GetSize(); ++j)
                o->AppendPoint(a[j]->x + dx, a[j]->y + dy);
            for (INT_PTR j = b.GetSize(); j-- > 0;)
                o->AppendPoint(b[j]->x + dx + l, b[j]->y + dy);
            o->AppendPoint(a[0]->x + dx, a[0]->y + dy);
            o->color = side == 0 ? 4 : 1;
        }
    ASSERT_GT(strips.GetSize(), 0);
    EXPECT_TRUE(
        GalleryMatchesReference(RenderFormerDrawings({{&strips, 0, 0}}, Around(strips, 20), 1000, 400),
                                "project_developed_strips.png", 60));
}

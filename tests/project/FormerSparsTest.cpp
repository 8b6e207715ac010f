// Spars in a former: placement against the sheeting lines, the section and its slot, the
// tagged cut-out, chips, phantom spars, oblique paths, and the spar step over the project.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"

#include "core/RectD.h"
#include "elements/Spars.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

CCadObject* AddRect(CGVKCurves* c, double x1, double y1, double x2, double y2)
{
    CCadObject outline;
    outline.BeginPolyline(x1, y1);
    outline.AppendPoint(x2, y1);
    outline.AppendPoint(x2, y2);
    outline.AppendPoint(x1, y2);
    outline.AppendPoint(x1, y1);
    CCadObject region;
    EXPECT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, FALSE));
    return c->GetAt(c->AddCopy(&region, nullptr, kCurrentLayer));
}

void Polyline(CCadObject* o, std::initializer_list<GeoPoint> pts)
{
    bool first = true;
    for (const GeoPoint& p : pts)
    {
        if (first)
            o->BeginPolyline(p.x, p.y);
        else
            o->AppendPoint(p.x, p.y);
        first = false;
    }
}

// The box former (80 x 100) with a 3 mm sheeting all round, built by hand: the inner lines
// run as the sheeting makes them (upper right to left, lower left to right, sides upwards).
void BoxFormer(COrdinata* f, CProgetto& p)
{
    SetRounded(f, p, 40, -50, 50);
    f->CreateShape(p);
    Polyline(&f->UpperInner, {{37, 47}, {-37, 47}});
    Polyline(&f->LowerInner, {{-37, -47}, {37, -47}});
    Polyline(&f->RightInternalInner, {{37, -47}, {37, 47}});
    Polyline(&f->LeftInternalInner, {{-37, -47}, {-37, 47}});
    AddRect(&f->CurvesSheeted, -37, -47, 37, 47);
    f->CurvesSparSlots.Copy(f->CurvesSheeted);
}

class FormerSpars : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        BoxFormer(&f, project);
        spar.Id = 7;
        spar.IndOrdinataFrom = spar.IndOrdinataTo = 0;
        spar.TipoPosizionamento = 1;
        spar.WidthMM = 10;
        spar.HeightMM = 6;
        spar.PosPerc = 0.5;
    }
    BOOL Build()
    {
        if (!f.PlaceSpar(nullptr, &spar))
            return FALSE;
        return f.BuildSparSection(nullptr, &spar);
    }
    CProgetto project;
    COrdinata f;
    CSpar spar;
};

TEST_F(FormerSpars, UpperAlignedSparOpensThroughTheSheetingLine)
{
    ASSERT_TRUE(Build());
    EXPECT_NEAR(f.SparCentre.x, 0, 1e-9);
    EXPECT_NEAR(f.SparCentre.y, 42, 1e-9);
    EXPECT_NEAR(f.SparRotationDeg, 270, 1e-9);
    EXPECT_TRUE(f.SparAligned);
    CRectD section = Extents(*spar.Sections.GetAt(0));
    EXPECT_NEAR(section.Width(), 6, 1e-6);
    EXPECT_NEAR(section.top, 47, 1e-6);
    CRectD slot = Extents(f.SparSlot);
    EXPECT_NEAR(slot.top, 49, 1e-6);
    EXPECT_NEAR(slot.bottom, 37, 1e-6);
    ASSERT_EQ(f.CurvesSpars.GetSize(), 1);
    EXPECT_EQ(f.CurvesSpars.GetAt(0)->links[4], 7);
    EXPECT_EQ(f.CurvesSpars.GetAt(0)->GetRegionFillColor(), 150);
    // An open notch: no hole, 60 mm² less.
    ASSERT_EQ(f.CurvesSparSlots.GetSize(), 1);
    CCadObject* piece = f.CurvesSparSlots.GetAt(0);
    EXPECT_EQ(piece->GetRegionHoleCount(), 0);
    EXPECT_NEAR(piece->GetArea(), 74 * 94 - 60, 1e-6);
    EXPECT_EQ(piece->GetRegionFillColor(), 40);
}

TEST_F(FormerSpars, PlacementVariants)
{
    struct Case
    {
        const char* name;
        int kind, shape;
        double offset, posPerc;
        double cx, cy, rotation;
        int holes;
    };
    const Case cases[] = {
        {"offset 0.6 closes the slot", 1, 0, 0.6, 0.5, 0, 41.4, 270, 1},
        {"triangle 0.005 closer", 1, 1, 0, 0.5, 0, 47 - 4.995, 270, 0},
        {"lower aligned", 2, 0, 0, 0.5, 0, -42, 90, 0},
        {"upper along the line", 1, 0, 0, 0.25, 37 - 0.25 * 68 - 3, 42, 270, 0},
        {"left aligned", 3, 0, 0, 0.5, 32, 0, 180, 0},
        {"right aligned", 4, 0, 0, 0.5, -32, 0, 0, 0},
        {"around from the top", 5, 0, 0, 0.25, -32, 0, 0, 0},
        {"around from the bottom", 6, 0, 0, 0.25, 32, 0, 180, 0},
        {"around, bottom centre", 5, 0, 0, 0.5, 0, -42, 90, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.CurvesSpars.DeleteContents();
        f.CurvesSparSlots.Copy(f.CurvesSheeted);
        spar.TipoPosizionamento = c.kind;
        spar.Forma = c.shape;
        spar.OffsetStartMM = spar.OffsetEndMM = c.offset;
        spar.PosPerc = c.posPerc;
        ASSERT_TRUE(Build());
        EXPECT_NEAR(f.SparCentre.x, c.cx, 1e-6);
        EXPECT_NEAR(f.SparCentre.y, c.cy, 1e-6);
        EXPECT_NEAR(std::fmod(f.SparRotationDeg + 360, 360), c.rotation, 1e-6);
        ASSERT_EQ(f.CurvesSparSlots.GetSize(), 1);
        EXPECT_EQ(f.CurvesSparSlots.GetAt(0)->GetRegionHoleCount(), c.holes);
    }
}

// Shaped spars: the section tagged with the spar's id, the part staying in the former with
// its negative id, the slot band cut from the pieces.
TEST_F(FormerSpars, ShapedSpars)
{
    spar.ShapedThicknessMM = 5;
    spar.TipoPosizionamento = CSpar::kUpperShaped;
    ASSERT_TRUE(f.BuildShapedSparUpperLower(&spar, 40, 50, 47, 60));
    ASSERT_EQ(f.CurvesSpars.GetSize(), 2);
    EXPECT_EQ(f.CurvesSpars.GetAt(0)->links[4], 7);
    EXPECT_EQ(f.CurvesSpars.GetAt(0)->GetRegionFillColor(), 150);
    EXPECT_EQ(f.CurvesSpars.GetAt(1)->links[4], -7);
    EXPECT_EQ(f.CurvesSpars.GetAt(1)->GetRegionFillColor(), 252);
    EXPECT_NEAR(f.CurvesSparSlots.GetAt(0)->GetArea(), 74 * 94 - 5 * 7, 1e-6);
    f.CurvesSpars.RemoveByOwnerTag(7);
    EXPECT_EQ(f.CurvesSpars.GetSize(), 0);

    // The right shaped spar lies at -x.
    spar.TipoPosizionamento = 12;
    ASSERT_TRUE(f.BuildShapedSparSide(&spar, 0, 30, 40, 37, 45));
    CRectD slot = Extents(f.SparSlot);
    EXPECT_NEAR(slot.left, -40, 1e-6);
    EXPECT_NEAR(slot.right, -30, 1e-6);
    EXPECT_NEAR(slot.Height(), 5, 1e-6);
    EXPECT_NEAR(f.CurvesSparSlots.GetAt(0)->GetArea(), 74 * 94 - 35 - 35, 1e-6);
}

// The radial origin: backwards from the centre along the section's direction to an axis.
TEST_F(FormerSpars, RadialOrigin)
{
    spar.PosPerc = 0.25;
    spar.INTERPOLA_RADIAL = 1;
    VERTEX o;
    double a = 0;
    ASSERT_TRUE(f.GetSparRadialOrigin(&spar, nullptr, &o, &a));
    EXPECT_EQ(spar.INTERPOLA_RADIAL, 1);
    EXPECT_NEAR(o.x, 17, 1e-6);
    EXPECT_NEAR(o.y, 0, 1e-6);
    EXPECT_NEAR(a, std::numbers::pi / 2, 1e-9);
    // Left aligned: the section points to -x, the origin lies on x = 0.
    spar.TipoPosizionamento = 3;
    spar.PosPerc = 0.75;
    ASSERT_TRUE(f.GetSparRadialOrigin(&spar, nullptr, &o, &a));
    EXPECT_NEAR(o.x, 0, 1e-6);
    EXPECT_NEAR(o.y, 22, 1e-6);
}

// A path climbing 30° seen from the side makes the slot 1 / cos 30° taller.
TEST_F(FormerSpars, ObliquePathStretchesTheSlot)
{
    spar.TipoPosizionamento = 0;
    f.SparContactPoint = V(0, 0);
    f.SparSideSlope = 30 * std::numbers::pi / 180;
    ASSERT_TRUE(Build());
    EXPECT_NEAR(Extents(f.SparSlot).Height(), 6 / std::cos(std::numbers::pi / 6), 1e-6);
    EXPECT_NEAR(Extents(f.SparSlot).Height() / 6, 1.1547, 1e-4);
    EXPECT_NEAR(Extents(f.SparSlot).Width(), 10, 1e-6);
    EXPECT_EQ(f.CurvesSparSlots.GetAt(0)->GetRegionHoleCount(), 1);
}

TEST_F(FormerSpars, ChipsDisappearAndPhantomsStillCut)
{
    // The slot leaves a strip 0.02 wide at the right edge: 1.9 mm², under 40 x 100 x 0.001.
    spar.TipoPosizionamento = 0;
    spar.WidthMM = 1.96;
    spar.HeightMM = 120;
    spar.Phantom = 1;
    f.SparContactPoint = V(36, 0);
    ASSERT_TRUE(Build());
    ASSERT_EQ(f.CurvesSparSlots.GetSize(), 1);
    EXPECT_LT(Extents(*f.CurvesSparSlots.GetAt(0)).right, 35.1);
    EXPECT_EQ(f.CurvesSpars.GetAt(0)->GetRegionTransparency(), 100);
}

// The height of kinds 7 and 8 in the chamfered upper corner: the point on the corner line,
// the section turned inwards.
TEST_F(FormerSpars, StraightHeightSparsInACorner)
{
    Polyline(&f.UpperInner, {{37, 37}, {27, 47}, {-27, 47}, {-37, 37}});
    f.RadiusMM[1] = 10;
    spar.WidthMM = 4;
    for (int kind : {7, 8})
    {
        SCOPED_TRACE(kind);
        spar.TipoPosizionamento = kind;
        f.SparContactPoint = V(0, 44);
        ASSERT_TRUE(f.PlaceSpar(nullptr, &spar));
        ASSERT_TRUE(f.SparPlacementValid);
        const double s = kind == 7 ? 1 : -1;
        EXPECT_NEAR(f.SparContactPoint.x, s * 30, 1e-6);
        EXPECT_NEAR(f.SparContactPoint.y, 44, 1e-6);
        // Two millimetres inwards at 45°.
        EXPECT_NEAR(f.SparCentre.x, s * (30 - std::sqrt(2.0)), 1e-6);
        EXPECT_NEAR(f.SparCentre.y, 44 - std::sqrt(2.0), 1e-6);
        if (kind == 8)
        {
            EXPECT_NEAR(f.SparRotationDeg, 0, 1e-9);
        }
    }
    // Above the former: no placement, no failure.
    f.SparContactPoint = V(0, 60);
    EXPECT_TRUE(f.PlaceSpar(nullptr, &spar));
    EXPECT_FALSE(f.SparPlacementValid);
}

TEST_F(FormerSpars, ExceptionsAndBadInput)
{
    spar.ArrayIdOrdinateEccezione = {f.Id};
    EXPECT_TRUE(f.PlaceSpar(nullptr, &spar));
    EXPECT_FALSE(f.SparPlacementValid);
    EXPECT_FALSE(f.BuildSparSection(nullptr, &spar));
    spar.ArrayIdOrdinateEccezione.clear();

    spar.WidthMM = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(f.PlaceSpar(nullptr, &spar));
    spar.WidthMM = 10;

    // Two pieces: nothing to align to.
    AddRect(&f.CurvesSheeted, 50, 0, 60, 10);
    EXPECT_FALSE(f.PlaceSpar(nullptr, &spar));

    // A free spar wider than the former takes every piece away and ends.
    spar.TipoPosizionamento = 0;
    spar.WidthMM = 200;
    spar.HeightMM = 200;
    f.SparContactPoint = V(0, 0);
    EXPECT_TRUE(Build());
    EXPECT_EQ(f.CurvesSparSlots.GetSize(), 0);
}

TEST_F(FormerSpars, SparStepOverTheProject)
{
    CProgetto p;
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* g = p.Formers.AddNew();
        BoxFormer(g, p);
        g->PosPerc = 0.25 * (i + 1);
        g->PosMM = 1000 * g->PosPerc;
        g->CurvesSparSlots.DeleteContents();
        g->CurvesBoxes.Copy(g->CurvesSheeted);
    }
    COrdinataAngled* a = p.FormersAngled.AddNew();
    AddRect(&a->CurvesBoxes, -10, -10, 10, 10);

    // The empty list: the pieces before spars pass on.
    EXPECT_TRUE(p.Spars.ApplyAll(p, FALSE));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(p.Formers.GetAt(i)->CurvesSideSlots.GetSize(), 1);
        EXPECT_EQ(p.Formers.GetAt(i)->CurvesSparSlots.GetSize(), 1);
    }
    ASSERT_EQ(a->CurvesSparSlots.GetSize(), 1);
    EXPECT_EQ(a->CurvesSparSlots.GetAt(0)->GetRegionFillColor(), 40);

    CSpar* s = p.Spars.AddNew();
    EXPECT_EQ(s->GetId(), 1);
    EXPECT_EQ(p.Spars.GetById(1), s);
    EXPECT_EQ(p.Spars.GetById(2), nullptr);
    s->TipoPosizionamento = 1;
    s->PosPerc = 0.5;
    s->WidthMM = 10;
    s->HeightMM = 6;
    s->IndOrdinataFrom = 0;
    s->IndOrdinataTo = 1;
    // Twice: one set of sections remains.
    for (int run = 0; run < 2; ++run)
    {
        EXPECT_TRUE(p.Spars.ApplyAll(p, FALSE));
        EXPECT_EQ(s->Sections.GetSize(), 2);
        EXPECT_EQ(p.Formers.GetAt(0)->CurvesSpars.GetSize(), 1);
        EXPECT_EQ(p.Formers.GetAt(1)->CurvesSpars.GetSize(), 1);
        EXPECT_EQ(p.Formers.GetAt(2)->CurvesSpars.GetSize(), 0);
        EXPECT_NEAR(p.Formers.GetAt(1)->CurvesSparSlots.GetAt(0)->GetArea(), 74 * 94 - 60, 1e-6);
    }
    // An end former that vanished falls back to its stored index, clamped into the list.
    s->IdOrdinataTo = 99;
    s->IndOrdinataTo = 9;
    EXPECT_TRUE(p.Spars.ApplyAll(p, FALSE));
    EXPECT_EQ(s->IndOrdinataTo, 2);
    EXPECT_EQ(s->Sections.GetSize(), 3);
}
} // namespace

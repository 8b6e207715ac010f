// Picture of the box formers' final parts: a fake wing slot across each former, the standard
// holes, vertical splits on the middle three, two free reference spars through them, and two
// of them standing in their jig 0 elements (U and T shaped), against the reference.
#include "BoxFixture.h"
#include "DriverStages.h"
#include "GalleryCompare.h"

#include "core/Globals.h"
#include "elements/Spars.h"
#include "elements/WingSlot.h"
#include "elements/WingSlots.h"
#include "project/Ordinate.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using FormerStagesGallery = BoxProjectTest;

// A wing slot 6 high across every former, from 0.4 of its upper height up.
class FakeWingSlot : public CWingSlot
{
public:
    BOOL Apply(CProgetto&) override { return TRUE; }
    bool CutsForFormer(const COrdinata& f, CGVKCurves* cuts) const override
    {
        const double y0 = 0.4 * f.YUpperMM, x = f.HalfWidthMM + 10;
        CCadObject* o = cuts->AddNew();
        const int id = o->id;
        MakePolyline(o, {{-x, y0}, {x, y0}, {x, y0 + 6}, {-x, y0 + 6}, {-x, y0}});
        o->id = id;
        return true;
    }
};
} // namespace

TEST_F(FormerStagesGallery, BoxFormersFinalPartsAndJigElements)
{
    {
        auto box = OpenBox();
        ASSERT_NE(box, nullptr);
        fs::create_directories(dir.file("out"));
        CProgetto& p = *box;
        ASSERT_TRUE(ComputeFormers(p));
        ASSERT_TRUE(p.Formers.CreateShapes(FALSE));
        ASSERT_TRUE(p.Formers.ApplySheeting(FALSE));
        p.WingSlots.Add(std::make_unique<FakeWingSlot>());
        const int n = p.Formers.GetSize();
        ASSERT_EQ(n, 5);
        for (int i = 0; i < n; ++i)
        {
            COrdinata* f = p.Formers.GetAt(i);
            f->APPLICA_ALLEGG = 1;
            f->SpessoreAlleggMM = 8;
            f->APPLICA_SPLIT_VERT = i >= 1 && i <= 3 ? 1 : 0;
            f->SplitOffsetMM = 10;
        }
        // The spars through the three large formers.
        for (double x : {-20.0, 20.0})
        {
            CSpar* s = p.Spars.AddNew();
            s->IndOrdinataFrom = 1;
            s->IndOrdinataTo = 3;
            // The range is found by the formers' Ids.
            s->IdOrdinataFrom = p.Formers.GetAt(1)->GetId();
            s->IdOrdinataTo = p.Formers.GetAt(3)->GetId();
            s->PosXMM_From = s->PosXMM_To = x;
            s->PosYMM_From = s->PosYMM_To = -40;
            s->WidthMM = s->HeightMM = 6;
        }
        p.m_ScalettoRefSparIdA[0] = 1;
        p.m_ScalettoRefSparIdB[0] = 2;
        p.Formers.GetAt(1)->ShapeScaletto_Local[0] = 3;
        p.Formers.GetAt(2)->ShapeScaletto_Local[0] = 2;
        testing::internal::CaptureStdout();
        const bool written = WriteFormerStages(p, dir.file("out/"));
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(written) << printed;

        // The slot parts each former in two, the splits the middle three in four (through
        // their holes); the end formers' upper pieces are too low for a hole.
        for (int i = 0; i < n; ++i)
        {
            COrdinata* f = p.Formers.GetAt(i);
            ASSERT_EQ(f->CurvesSplit.GetSize(), f->APPLICA_SPLIT_VERT ? 4 : 2) << i;
            int holes = 0;
            for (CCadObject* part : f->CurvesSplit)
                holes += part->GetRegionHoleCount();
            // The split halves keep the spar slots.
            EXPECT_EQ(holes, f->APPLICA_SPLIT_VERT ? 2 : 1) << i;
            EXPECT_EQ(f->CurvesSpars.GetSize(), f->APPLICA_SPLIT_VERT ? 2 : 0) << i;
            EXPECT_EQ(f->JigElement0.type, CAD_OBJ_REGION) << i;
        }

        std::vector<std::unique_ptr<CGVKCurves>> drawings;
        std::vector<PlacedCurves> placed;
        auto add = [&](std::vector<const CCadObject*> objects, double dx, double dy)
        {
            auto c = std::make_unique<CGVKCurves>();
            for (const CCadObject* o : objects)
                c->AddCopy(o, nullptr, kCurrentLayer);
            placed.push_back({c.get(), dx, dy});
            drawings.push_back(std::move(c));
        };
        auto parts = [](const CGVKCurves& c)
        {
            std::vector<const CCadObject*> v;
            for (CCadObject* o : c)
                v.push_back(o);
            return v;
        };
        for (int i = 0; i < n; ++i)
            add(parts(p.Formers.GetAt(i)->CurvesSplit), (i - 2) * 110.0, 0);
        // Formers 2 and 3 before their splits, standing in their elements: the spar slots
        // over the notches.
        for (int k : {1, 2})
        {
            COrdinata* f = p.Formers.GetAt(k);
            const double dx = k == 1 ? -120.0 : 120.0;
            add({&f->JigElement0}, dx, -130);
            add(parts(f->CurvesLightening), dx, -130);
        }
        CRectD world;
        world.SetRect(-280, -316, 280, 64);
        EXPECT_TRUE(GalleryMatchesReference(RenderFormerDrawings(placed, world, 700, 475),
                                            "project_former_final_parts.png", 60));
    }
}

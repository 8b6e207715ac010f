// Picture of the former drawings: the five formers of the box fixture and a former with
// custom corners, each with its label, centre lines and grips, against the reference.
#include "BoxFixture.h"
#include "GalleryCompare.h"

#include "core/Globals.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
using FormerGallery = BoxProjectTest;
}

TEST_F(FormerGallery, BoxFormersAndACustomCorneredOne)
{
    {
        auto box = OpenBox();
        ASSERT_NE(box, nullptr);
        CProgetto& p = *box;
        ASSERT_TRUE(ComputeFormers(p));
        ASSERT_TRUE(p.Formers.CreateShapes(FALSE));

        // Rounded corners, the upper ones custom, the lower ones custom from the fillet.
        COrdinata custom;
        const double radii[4] = {22, 30, 15, 18};
        SetRounded(&custom, p, 40, -50, 50, 6, radii);
        custom.Id = 6;
        for (int& k : custom.TipoInterpRaggio)
            k = 0;
        custom.InterpSlantAngle = 0;
        custom.TipoRound0 = 2;
        custom.TipoRound1 = 2;
        custom.Upper.AddStartPoint(V(0, 0), V(0, 0.4));
        custom.Upper.AddThroughPoint(V(0.2, 0.75));
        custom.Upper.AddTangentPoint(V(0.55, 0.95), V(0.75, 1.0), TRUE);
        custom.Upper.GetLastItem()->tang0X = 0.2;
        custom.Upper.GetLastItem()->tang0Y = 0.05;
        custom.Upper.AddEndPoint(V(1, 1), V(1.3, 1));
        custom.Upper.Normalize();
        ASSERT_TRUE(custom.CreateShape(p));

        std::vector<std::unique_ptr<CGVKCurves>> drawings;
        std::vector<PlacedCurves> placed;
        auto add = [&](COrdinata& f, int index, double dx, double dy)
        {
            auto c = std::make_unique<CGVKCurves>();
            f.AddShapeToCurves(c.get(), index, TRUE, FALSE, FALSE);
            f.AddControlLines(c.get());
            placed.push_back({c.get(), dx, dy});
            drawings.push_back(std::move(c));
        };
        for (int i = 0; i < p.Formers.GetSize(); ++i)
            add(*p.Formers.GetAt(i), i, (i % 3) * 120.0, i < 3 ? 0.0 : -130.0);
        add(custom, 5, 240, -130);
        CRectD world;
        world.SetRect(-70, -200, 310, 70);
        EXPECT_TRUE(GalleryMatchesReference(RenderFormerDrawings(placed, world, 760, 540),
                                            "project_former_drawings.png", 60));
    }
}

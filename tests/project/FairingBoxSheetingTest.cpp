// A rectangular wing fairing on the box fixture whose root lies on the fuselage side: the
// formers that cross it are extruded into slotting solids whose caps hold facets with their
// corners on one line, and the sheeting patterns still come out slotted.
#include "BoxFixture.h"
#include "FormerCutFixture.h"

#include "../elements/WingSlotSupport.h"

#include "elements/WingFairings.h"
#include "project/Ordinate.h"

#include <filesystem>
#include <fstream>

namespace
{
using FairingBoxSheeting = BoxProjectTest;

TEST_F(FairingBoxSheeting, PatternsOfAFairingOnTheFuselageSideAreSlotted)
{
    namespace fs = std::filesystem;
    const char* root = std::getenv("HOLLAM_FIXTURES");
    ASSERT_NE(root, nullptr);
    for (int withSlots : {0, 1})
    {
        SCOPED_TRACE(withSlots ? "slotted" : "plain");
        fs::remove_all(dir.file("archive"));
        fs::create_directories(dir.file("archive"));
        fs::create_directories(dir.file("work"));
        fs::copy(fs::path(root) / "project" / "box_marked", dir.file("archive/box_marked"));
        {
            std::ofstream ini(dir.file("archive/box_marked/Settings.ini"), std::ios::app);
            ini << "[WingFairings]\nNum=1\n[WingFairing_#0]\nId=1\nNome=Wing root\nTipoProfilo=0\n"
                   "CordaMM=200.0\nSpessRettMM=12.0\nPosNasoMMx=400.0\nPosNasoMMy=50.0\nPosNasoMMz=0.0\n"
                   "SpessoreCoperturaMM=2.0\nYCentinaInternaMM=20.0\nAPPLY_SLOTS_TO_COPERTURE="
                << withSlots << "\n";
        }
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        CProgetto p(CString((dir.file("archive") + "/").c_str()), CString("box_marked"), 1);
        ASSERT_EQ(p.WingFairings.GetSize(), 1);
        ASSERT_TRUE(p.CreaCurveRenderedOutlines(true));
        ASSERT_TRUE(ComputeFormers(p));
        p.Formers.Recompute(-1, TRUE);
        p.Formers.CreateShapes(FALSE);
        ASSERT_TRUE(p.Formers.ApplySheeting(FALSE));
        // The first build grows the formers; the second slots the sheeting with the grown
        // formers, which reach the fairing's inner surface.
        CWingFairing* f = p.WingFairings.GetAt(0);
        {
            MessageRecorder first;
            p.ApplyAllPages();
        }
        MessageRecorder m;
        ASSERT_TRUE(f->Build(p));
        EXPECT_EQ(m.texts, std::vector<std::string>{});
        // One piece each (the former at 500 notches the strip, it does not cut it through);
        // the slotted one smaller by the notch.
        ASSERT_EQ(f->SheetingUpper.GetSize(), 1);
        ASSERT_EQ(f->SheetingLower.GetSize(), 1);
        static double plain[2];
        for (int k = 0; k < 2; ++k)
        {
            const double area = TotalArea(k == 0 ? f->SheetingUpper : f->SheetingLower);
            EXPECT_GT(area, 1000);
            if (!withSlots)
                plain[k] = area;
            else
                EXPECT_LT(area, plain[k] - 50) << k;
        }
    }
}
} // namespace

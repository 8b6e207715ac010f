// The driver's fairing files on the box with a rectangular fairing: every rib, former slot
// picture, sheeting pattern and the rib solids written; the pictures kept in the gallery.
#include "DriverFairingRibs.h"

#include "../elements/FairingSupport.h"

#include "drawing/CadDrawing.h"
#include "drawing/CadTextData.h"
#include "stl/StlFile.h"

#include <filesystem>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace
{
using DriverFairingRibs = ProjectTest;

// Builds one fairing, writes its files to the gallery and reads the ribs and solids back, then
// repeats the run with a folder that is missing.
TEST_F(DriverFairingRibs, WritesRibsSlotsPatternsAndSolids)
{
    CProgetto p;
    AddBoxFormers(p);
    CWingFairing* f = AddRectFairing(p);
    f->APPLICA_CENTINA_CENTRALE = 1;
    f->APPLY_SLOTS_TO_COPERTURE = 1;
    f->InternalRibTipoSlot = 0;
    MessageRecorder m;
    ASSERT_TRUE(f->Build(p));
    // The middle former drawn with rounded corners, as real formers are.
    CCadSmartShapeData rounded;
    // The shape is exchanged after Build, so the rounding affects the drawing of the former and
    // not the fairing already built.
    for (const auto& [x, y] : {std::pair{-40.0, -50.0}, {40.0, -50.0}, {40.0, 50.0}, {-40.0, 50.0}})
        rounded.corners.AddVertex(x, y, 1);
    // A radius of 10 at each corner of the 80 x 100 rectangle leaves straight edges of 60 and 80.
    for (int i = 0; i < 4; ++i)
        rounded.radiusX[i] = rounded.radiusY[i] = 10;
    rounded.symmetric = 1;
    rounded.mode01 = rounded.mode23 = 1;
    p.Formers.GetAt(1)->Shape.SetSmartShape(rounded);
    // The curve held beside the shape is dropped, so one derived from the former's earlier outline
    // cannot be drawn.
    p.Formers.GetAt(1)->Shape.derivedCurve.reset();
    const std::string out = std::string(HOLLAM_GALLERY_OUTPUT) + "fairing_ribs/";
    fs::create_directories(out);
    ASSERT_TRUE(WriteFairingRibs(p, out));
    for (const char* name : {"fairing_01_ribs", "fairing_01_sheeting_1", "fairing_01_sheeting_2"})
        for (const char* ext : {".tn1", ".dxf", ".png"})
            EXPECT_TRUE(fs::exists(out + name + ext)) << name << ext;
    // No rib cuts the first former, so it has no picture. The second one, index 1 above, has all
    // three files.
    EXPECT_FALSE(fs::exists(out + "fairing_01_former_01.tn1"));
    for (const char* ext : {".tn1", ".dxf", ".png"})
        EXPECT_TRUE(fs::exists(out + "fairing_01_former_02" + ext)) << ext;
    CCadDrawing ribs;
    ASSERT_TRUE(ribs.LoadFile((out + "fairing_01_ribs.tn1").c_str(), TRUE, 0));
    ASSERT_TRUE(ribs.curves);
    // The three kinds of rib share one drawing, so its count must be the sum of the three lists.
    EXPECT_EQ(ribs.curves->GetSize(),
              f->FlatExternalRibs.GetSize() + f->FlatInternalRibs.GetSize() + f->FlatCentralRibs.GetSize());
    CStlFile solids;
    ASSERT_TRUE(solids.Load((out + "fairing_01_rib_solids.stl").c_str()));
    EXPECT_GT(solids.solids.GetSize(), 0);
    TempDir tmp;
    // Neither missing nor the folder inside it exists, so the files cannot be opened and the
    // result must be false.
    EXPECT_FALSE(WriteFairingRibs(p, tmp.file("missing/folder") + "/"));
}
} // namespace

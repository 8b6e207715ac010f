// The canopy slot dialog on the box project (a straight box 80 wide from -50 to 50 between
// the stations 100 and 900): new corners from the outlines and from the formers' extent, the
// read clamps, the parts layout of the covers and jig previews, automatic holes through
// their seam, the 3D preview leaving the list as it was, the STL export of one and of several
// solids with admesh as the peer on the written canopy, and pictures.
#include "BoxFixture.h"
#include "ModalRun.h"
#include "MoldTestSupport.h"
#include "TempDir.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "partdialogs/DialCanopySlot.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"
#include "stl/StlSolid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using C = CDialCanopySlot;

class DialCanopyTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // The texts are kept in order, so a test can check the last message. OK is returned so
        // that nothing waits for a click.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->Formers.CreateShapes(FALSE));
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
        CDialCanopySlot::SetPreview3DBuilder(
            [this](CProgetto& p, const CPreviewCustomization*, int, int index) {
                // Notes the list's length at the moment of the call and the index to be shown,
                // which reveals a slot put in just for the preview.
                sizes.push_back({p.CanopySlots.GetSize(), index});
            });
    }
    void TearDown() override
    {
        CDialCanopySlot::SetPreview3DBuilder({});
        CDialCanopySlot::SetAutomaticHoles({});
        SetSaveFileChooserHandler({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        project.reset();
        BoxProjectTest::TearDown();
    }
    INT_PTR Run(int index, std::function<void(CDialCanopySlot&)> actions, int button = IDCANCEL)
    {
        CDialCanopySlot d(&options);
        d.m_pProgetto = project.get();
        d.m_bNewSlot = index < 0 ? 1 : 0;
        d.m_nIndex = index;
        return RunModal(d,
                        [&]
                        {
                            actions(d);
                            // The script may have closed the dialog itself; the button is clicked
                            // only while it is still open.
                            if (d.isVisible())
                                d.GetDlgItemAs<QPushButton>(button)->click();
                        });
    }
    // Only the text changes here. The slot takes the value when the dialog next reads its edits,
    // for instance in OnApply.
    static void Set(CDialCanopySlot& d, int id, const char* text)
    {
        qobject_cast<QLineEdit*>(d.GetDlgItem(id))->setText(text);
    }
    // Reads the text as the user sees it, rounding included. Text that isn't a number reads as 0.
    static double Shown(CDialCanopySlot& d, int id)
    {
        return qobject_cast<QLineEdit*>(d.GetDlgItem(id))->text().toDouble();
    }
    // The corners of the parts tests of the canopy slot: the fuselage above them is 10 high.
    static void PlaceBoxCorners(CDialCanopySlot& d, const char* rearX = "700")
    {
        // All four values are typed first and applied once, so the canopy isn't built from a
        // half-set pair of corners. The corners lie at height 40 under a top edge of 50, between
        // the stations 100 and 900.
        Set(d, C::IDC_FRONT_X, "300");
        Set(d, C::IDC_FRONT_Y, "40");
        Set(d, C::IDC_REAR_X, rearX);
        Set(d, C::IDC_REAR_Y, "40");
        d.OnApply();
    }

    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> sizes;
};
} // namespace

TEST_F(DialCanopyTest, NewCornersFromTheOutlinesOrTheFormers)
{
    const double length = project->LunghezzaMM;
    // The expected height is worked out from the same outlines that the dialog uses, at 22 percent
    // of the length, where the rear corner starts.
    VERTEX up{}, low{};
    ASSERT_TRUE(project->SideUpperCurves.GetPointAtX(0.22 * length, &up));
    ASSERT_TRUE(project->SideLowerCurves.GetPointAtX(0.22 * length, &low));
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            EXPECT_EQ(d.m_slot.Nome, "New Canopy Slot");
            EXPECT_DOUBLE_EQ(d.m_slot.PRearMM.x, 0.22 * length);
            // Through the edits: two decimals.
            EXPECT_NEAR(d.m_slot.PRearMM.y, (up.y + low.y) / 2 + (up.y - low.y) * 0.1, 0.005);
            // The default front angle is 45 degrees, held in the slot as radians.
            EXPECT_NEAR(d.m_slot.AngleFront, 0.7853981633974483, 1e-12);
        });
    // Without outlines the formers' vertical extent stands in.
    project->SideUpperCurves.DeleteContents();
    double lowest = 0, highest = 0;
    project->GetFormersVerticalExtent(&lowest, &highest);
    Run(-1, [&](CDialCanopySlot& d)
        { EXPECT_NEAR(d.m_slot.PFrontMM.y, (highest + lowest) / 2 + (highest - lowest) / 15.0, 0.005); });
    // Both dialogs were cancelled, so neither may leave a slot in the project.
    EXPECT_EQ(project->CanopySlots.GetSize(), 0);
}

TEST_F(DialCanopyTest, ReadClamps)
{
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            struct Case
            {
                int id;
                const char* typed;
                double shown;
            };
            // Thicknesses have lower limits, 0.1 for the front and 1 for the holes and the jig.
            // The jig height has at least 10, and the angles stay within 80 degrees either way.
            // The values 2.5 and -3 are in range and must come back unchanged, the latter showing
            // that this edit accepts negatives.
            const Case cases[] = {
                {C::IDC_FRONT_T, "0", 0.1},        {C::IDC_HOLES_THICKNESS, "0.5", 1.0},
                {C::IDC_JIG_T, "0", 1.0},          {C::IDC_BOTTOM_T, "2.5", 2.5},
                {C::IDC_JIG_H, "4", 10.0},         {C::IDC_FRONT_ANGLE, "85", 80.0},
                {C::IDC_REAR_ANGLE, "-95", -80.0}, {C::IDC_REAR_E, "-3", -3.0},
            };
            // Distinct edits, one Apply: the canopy build is slow.
            for (const Case& c : cases)
                Set(d, c.id, c.typed);
            // The limits are applied while the edits are read, and the corrected numbers are
            // written back, so the user sees the value in use.
            d.OnApply();
            for (const Case& c : cases)
                EXPECT_NEAR(Shown(d, c.id), c.shown, 1e-9) << c.id << " " << c.typed;
        });
}

TEST_F(DialCanopyTest, PartsLaidOutInARowAndAutomaticHoles)
{
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            PlaceBoxCorners(d);
            // Mode 1 shows the covers and mode 2 the jig; both use the same row layout.
            for (int mode : {1, 2})
            {
                d.SetPreviewOf(mode);
                CGVKCurves& c = *d.GetPartsDrawing()->curves;
                ASSERT_GT(c.GetSize(), 1) << mode;
                // Each part starts 10 to the right of the one before and stands on the same base
                // line: if one ends at 120, the next starts at 130. The minimum and maximum are
                // taken because extents may come with their sides in either order.
                for (int i = 1; i < c.GetSize(); ++i)
                {
                    CRectD a, b;
                    c.GetAt(i - 1)->GetExtents(&a);
                    c.GetAt(i)->GetExtents(&b);
                    EXPECT_NEAR(std::min(b.left, b.right), std::max(a.left, a.right) + 10.0, 1e-6)
                        << mode << " " << i;
                    EXPECT_NEAR(std::min(b.top, b.bottom), std::min(a.top, a.bottom), 1e-6)
                        << mode << " " << i;
                }
            }
            EXPECT_TRUE(d.GetDlgItem(C::IDC_FRONT_AUTO)->isEnabled()) << "the project's pattern";
        });
    int calls = 0;
    CDialCanopySlot::SetAutomaticHoles(
        [&calls](CAlleggs& holes, int type, double thickness, const CRectD& area)
        {
            ++calls;
            // The dialog must empty the cover's hole list before asking for new ones, or repeated
            // clicks would pile holes on top of each other.
            EXPECT_EQ(holes.GetSize(), 0) << "the old holes are gone";
            EXPECT_EQ(type, 2);
            EXPECT_EQ(thickness, 7.0);
            EXPECT_GT(area.Width(), 0.0);
            return true;
        });
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            PlaceBoxCorners(d);
            d.GetDlgItemAs<QComboBox>(C::IDC_HOLES_TYPE)->setCurrentIndex(2);
            Set(d, C::IDC_HOLES_THICKNESS, "7");
            ASSERT_TRUE(d.GetDlgItem(C::IDC_BOTTOM_AUTO)->isEnabled());
            d.GetDlgItemAs<QPushButton>(C::IDC_BOTTOM_AUTO)->click();
            // The click switches to the covers preview, so the new holes come into view.
            EXPECT_EQ(d.GetPreviewOf(), 1) << "the covers are shown";
        });
    // One click makes one call, for the bottom cover alone.
    EXPECT_EQ(calls, 1);
}

TEST_F(DialCanopyTest, ThePreviewLeavesTheListAsItWas)
{
    Run(
        -1,
        [&](CDialCanopySlot& d)
        {
            PlaceBoxCorners(d);
            d.On3DPreview();
            ASSERT_EQ(sizes.size(), 1u);
            // During the preview the edited slot is in the project as its only entry, at index 0;
            // straight afterwards it is gone.
            EXPECT_EQ(sizes[0], std::make_pair(1, 0));
            EXPECT_EQ(project->CanopySlots.GetSize(), 0);
        },
        IDOK);
    // A builder that throws checks the other way out: the slot put in for the preview has to be
    // removed even when the call ends in an exception.
    CDialCanopySlot::SetPreview3DBuilder([](CProgetto&, const CPreviewCustomization*, int, int)
                                         { throw std::runtime_error("no 3D"); });
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            // The exception must reach the caller, and it is caught here, inside the script,
            // before it could pass through the event loop.
            EXPECT_THROW(d.On3DPreview(), std::runtime_error);
            EXPECT_EQ(project->CanopySlots.GetSize(), 0);
        });
}

TEST_F(DialCanopyTest, ExportWritesOneFileOrOnePerSolid)
{
    TempDir out;
    // Stands in for the save dialog: it fills in a path in the temporary folder and returns true,
    // as if the user had accepted.
    SetSaveFileChooserHandler(
        [&out](CString* path, const CString&)
        {
            *path = out.file("Mold.stl").c_str();
            return true;
        });
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            EXPECT_FALSE(d.GetDlgItem(C::IDC_EXPORT)->isEnabled()) << "off without the STL switch";
            // Ticking the box by a click runs the dialog's own handler, which is what enables the
            // export button.
            d.GetDlgItemAs<QCheckBox>(C::IDC_CREATE_STL)->click();
            EXPECT_TRUE(d.GetDlgItem(C::IDC_EXPORT)->isEnabled());
            // A short canopy: the mold build is the slow part of this test.
            PlaceBoxCorners(d, "420");
            // The count decides how the file is written: a single solid goes under the chosen
            // name, without a number.
            ASSERT_EQ(d.m_slot.MoldParts.solids.GetSize(), 1) << "a bulk canopy is one solid";
            ASSERT_TRUE(d.OnExportStl());
        });
    ASSERT_TRUE(fs::exists(out.file("Mold.stl")));
    const AdmeshReport report = RunAdmesh(out.file("Mold.stl"));
    // Without this check a missing admesh would look like an empty report rather than a test that
    // couldn't be made.
    ASSERT_TRUE(report.ran);
    EXPECT_TRUE(report.Closed()) << "facets " << report.facets << " parts " << report.parts;
    EXPECT_GT(report.volume, 0.0);

    // Three solids: three files numbered before the extension, after a message.
    messages.clear();
    // This dialog is never shown; it only provides a slot whose mold can be filled by hand.
    CDialCanopySlot d(&options);
    d.m_pProgetto = project.get();
    // Empty solids are enough here, since only the number and names of the files are checked.
    for (int i = 0; i < 3; ++i)
        d.m_slot.Mold.solids.Add(std::make_unique<CStlSolid>());
    // The number goes in front of the extension and counts from 1: "Parts.stl" becomes
    // "Parts#1.stl" to "Parts#3.stl". A result of 1 means success.
    ASSERT_EQ(d.m_slot.Mold.SaveSplit(out.file("Parts.stl").c_str(), 0), 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(fs::exists(out.file("Parts#" + std::to_string(i) + ".stl"))) << i;
}

TEST_F(DialCanopyTest, NoSolidNoFile)
{
    TempDir out;
    // The chooser would hand over a usable path, so a missing file can only come from the missing
    // solid and not from a cancelled save.
    SetSaveFileChooserHandler(
        [&out](CString* path, const CString&)
        {
            *path = out.file("Mold.stl").c_str();
            return true;
        });
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            // Without "Create the Stl file of the Canopy" the build makes no canopy solid.
            messages.clear();
            // The export has to report failure as well as show the message, so a caller can tell
            // that nothing was written.
            EXPECT_FALSE(d.OnExportStl());
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), "No Canopy parts created");
        });
    EXPECT_FALSE(fs::exists(out.file("Mold.stl")));
}

TEST_F(DialCanopyTest, Pictures)
{
    Run(-1,
        [&](CDialCanopySlot& d)
        {
            // The corners are set before the first picture, so all three views show the same
            // canopy inside the box.
            PlaceBoxCorners(d);
            d.resize(1300, 800);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            const char* names[3] = {"side", "covers", "jig"};
            // The mode is also the index into the names, so the two must stay in the same order:
            // side, covers, jig.
            for (int mode : {0, 1, 2})
            {
                d.SetPreviewOf(mode);
                EXPECT_TRUE(
                    d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog571_" + names[mode] + ".png"));
            }
        });
}

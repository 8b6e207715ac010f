// The box dialog on the box project (five formers): new-box defaults and Cancel in both
// modes, the angle clamp, the handle table with and without Ctrl, the face list and
// preview, the former combo, and the face editors reached through their seams.
#include "BoxFixture.h"
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialBox.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Gives each test a freshly loaded project and helpers that play a script inside the running
// dialog. The project outlives the dialogs, so a test can run several in turn and compare what
// each one left behind.
class DialBoxTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // Message boxes are answered with OK at once; a real one would wait for a click and hang
        // the test.
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->Formers.CreateShapes(FALSE));
        // Several tests use fixed former numbers, such as the clamp to 5, so the count is checked
        // here first.
        ASSERT_EQ(project->Formers.GetSize(), 5);
        // The dialog's unit edits work through this global, so the test's own units are swapped in
        // and the old pointer is kept for TearDown.
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        options.Switches[CPreviewCustomization::kBoxes] = 1;
    }
    // The seams and the message handler are shared by the whole program, and some of them capture
    // locals of a test by reference. They are cleared here so that a later test can't call into
    // variables that are gone.
    void TearDown() override
    {
        ShapeEditorDialogs().customHoles = {};
        ShapeEditorDialogs().splitLines = {};
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        project.reset();
        BoxProjectTest::TearDown();
    }
    // The dialog run in new-box (index -1) or edit mode, the actions played, then closed
    // with the given button.
    INT_PTR Run(int editIndex, std::function<void(CDialBox&)> actions, int button = IDCANCEL)
    {
        // The new-box flag is derived from the index, so the two can't disagree. A new box starts
        // with index -1, and the dialog puts in the real one when it adds the box.
        CDialBox d(&options);
        d.m_pProgetto = project.get();
        d.m_nNewBox = editIndex < 0 ? 1 : 0;
        d.m_nBoxIndex = editIndex;
        // The script runs while the dialog is open, followed by a click on the closing button.
        // Anything that Cancel would undo must therefore be checked inside the script, and final
        // results after Run returns.
        return RunModal(d,
                        [&]
                        {
                            actions(d);
                            d.GetDlgItemAs<QPushButton>(button)->click();
                        });
    }
    // A box between formers 2 and 4 added to the project and built.
    int AddBox()
    {
        // Each end of the box is stored twice, as a zero-based index and as the former's id. Both
        // must name the same former: index 1 is the one shown as 2, and index 3 the one shown as
        // 4.
        CBox* b = project->Boxes.AddNew();
        b->Nome = "Motor";
        b->IndOrdinataFrom = 1;
        b->IndOrdinataTo = 3;
        b->IdOrdinataFrom = project->Formers.GetAt(1)->GetId();
        b->IdOrdinataTo = project->Formers.GetAt(3)->GetId();
        // Tests below rely on these sizes: a rear height of 40 after Cancel, and a front width of
        // 30 in the unit test.
        b->FrontWidthMM = b->RearWidthMM = 30.0;
        b->FrontHeightMM = b->RearHeightMM = 40.0;
        // Builds the faces and their pieces, which the face preview needs, before the dialog
        // opens.
        b->Process(project.get(), FALSE);
        return project->Boxes.GetSize() - 1;
    }
    // Short ways to the typed edits. The unit edits hand out millimetres by default, whatever unit
    // they show.
    static CEditDoubleUM* UM(CDialBox& d, int id) { return d.GetDlgItemAs<CEditDoubleUM>(id); }
    static CEditDouble* Dbl(CDialBox& d, int id) { return d.GetDlgItemAs<CEditDouble>(id); }
    static CEditIntPos* Int(CDialBox& d, int id) { return d.GetDlgItemAs<CEditIntPos>(id); }
    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
};

TEST_F(DialBoxTest, NewBoxDefaultsAndCancelLeavesTheListAsItWas)
{
    struct Case
    {
        int formers;
        int front, rear; // 1-based, as shown
    };
    // Two or three formers still give a box of some length.
    const Case cases[] = {{5, 1, 2}, {3, 1, 2}, {2, 1, 2}};
    for (const Case& c : cases)
    {
        // The project is cut down further with each case and not reloaded, so the cases have to
        // run from many formers to few.
        while (project->Formers.GetSize() > c.formers)
            project->Formers.RemoveAt(project->Formers.GetSize() - 1);
        const int before = project->Boxes.GetSize();
        Run(-1,
            [&](CDialBox& d)
            {
                // The dialog puts the new box into the project's list while it is open and works
                // on that entry. Cancel therefore has to take it out again, which is checked after
                // Run.
                EXPECT_EQ(project->Boxes.GetSize(), before + 1);
                EXPECT_EQ(d.m_nBoxIndex, before);
                EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(CDialBox::IDC_NAME)->text(), "New Box");
                EXPECT_EQ(Int(d, CDialBox::IDC_FROM)->GetValue(), c.front) << c.formers;
                EXPECT_EQ(Int(d, CDialBox::IDC_TO)->GetValue(), c.rear) << c.formers;
                // The starting size is half of the project's approximate width and height, and the
                // material is 3 thick.
                EXPECT_DOUBLE_EQ(d.m_Box.FrontWidthMM, project->LarghezzaApproxMM * 0.5);
                EXPECT_DOUBLE_EQ(d.m_Box.RearHeightMM, project->AltezzaApproxMM * 0.5);
                EXPECT_DOUBLE_EQ(d.m_Box.SpessoreMM, 3.0);
                EXPECT_EQ(d.GetFaceList()->topLevelItemCount(), 6);
            });
        EXPECT_EQ(project->Boxes.GetSize(), before) << c.formers;
    }
}

TEST_F(DialBoxTest, OkKeepsTheNewBoxWithWhatWasTyped)
{
    // The closing button's code comes back as the result of Run, which shows that the dialog
    // accepted the values and closed.
    EXPECT_EQ(Run(
                  -1,
                  [&](CDialBox& d)
                  {
                      d.GetDlgItemAs<QLineEdit>(CDialBox::IDC_NAME)->setText("Tank");
                      Int(d, CDialBox::IDC_TO)->SetValue(4);
                      UM(d, CDialBox::IDC_FRONT_WIDTH)->SetValue(22.0);
                  },
                  IDOK),
              IDOK);
    ASSERT_EQ(project->Boxes.GetSize(), 1);
    const CBox& b = *project->Boxes.GetAt(0);
    EXPECT_STREQ(b.Nome.GetString(), "Tank");
    // The edit counts formers from 1 and the box from 0, so a typed 4 is stored as 3. The id must
    // be renewed with it, or the box would still point to its old former.
    EXPECT_EQ(b.IndOrdinataTo, 3);
    EXPECT_EQ(b.IdOrdinataTo, project->Formers.GetAt(3)->GetId());
    EXPECT_DOUBLE_EQ(b.FrontWidthMM, 22.0);
}

TEST_F(DialBoxTest, CancelInEditModeRestoresTheBoxAndItsFacesAfterApplies)
{
    const int index = AddBox();
    // One hole exists before the dialog opens, so the test can tell a restored list from an
    // emptied one: 1 before, 2 after the edit, 1 again after Cancel.
    project->Boxes.GetAt(index)->Sides[2].Alleggs.AddNew();
    // Stands in for the hole editor: it adds one hole to the list handed over and returns IDOK, so
    // the dialog takes the change as accepted.
    ShapeEditorDialogs().customHoles = [](CElementEditRequest& r)
    {
        r.holes->AddNew();
        return static_cast<INT_PTR>(IDOK);
    };
    Run(index,
        [&](CDialBox& d)
        {
            d.GetDlgItemAs<QLineEdit>(CDialBox::IDC_NAME)->setText("Changed");
            UM(d, CDialBox::IDC_REAR_HEIGHT)->SetValue(77.0);
            d.GetFaceList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            // Apply writes into the project's box at once. Cancel can't simply discard the
            // dialog's copy, but has to put back the state from before the first Apply.
            d.GetDlgItemAs<QPushButton>(CDialBox::IDC_APPLY)->click();
            // The hole button works on the current face, so the face must be selected before the
            // click.
            d.GetFaceList()->setCurrentItem(d.GetFaceList()->topLevelItem(2));
            d.GetDlgItemAs<QPushButton>(CDialBox::IDC_ADD_HOLES)->click();
            // Column 1 of the face list shows the number of holes; it follows the edit without
            // waiting for Apply.
            EXPECT_EQ(d.GetFaceList()->topLevelItem(2)->text(1), "2");
            d.GetDlgItemAs<QPushButton>(CDialBox::IDC_APPLY)->click();
            const CBox& applied = *project->Boxes.GetAt(index);
            EXPECT_STREQ(applied.Nome.GetString(), "Changed");
            EXPECT_DOUBLE_EQ(applied.RearHeightMM, 77.0);
            EXPECT_EQ(applied.Sides[0].ENABLED, 0);
            EXPECT_EQ(applied.Sides[2].Alleggs.GetSize(), 2);
        });
    const CBox& b = *project->Boxes.GetAt(index);
    EXPECT_STREQ(b.Nome.GetString(), "Motor");
    EXPECT_DOUBLE_EQ(b.RearHeightMM, 40.0);
    EXPECT_EQ(b.Sides[0].ENABLED, 1);
    // The holes are a list inside the face, so the saved state needs its own copy of them and not
    // only the plain fields.
    EXPECT_EQ(b.Sides[2].Alleggs.GetSize(), 1);
}

TEST_F(DialBoxTest, AnglesAndFormerNumbersAreClampedOnApply)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double typed;
        double shown;
    };
    // Angles are held within 45 degrees either way: 90 becomes 45, -60 becomes -45, and 12.5
    // passes unchanged. NaN fails ordinary comparisons, so it needs its own rule and becomes 0.
    const Case cases[] = {{90.0, 45.0}, {-60.0, -45.0}, {12.5, 12.5}, {nan, 0.0}, {1e300, 45.0}};
    const int index = AddBox();
    // Each pass ends with Cancel, which restores the box, so the cases don't build on one another.
    for (const Case& c : cases)
        Run(index,
            [&](CDialBox& d)
            {
                Dbl(d, CDialBox::IDC_DOWN_ANGLE)->SetValue(c.typed);
                // The opposite sign goes into the second angle, so both ends of the range are
                // tested in one run.
                Dbl(d, CDialBox::IDC_RIGHT_ANGLE)->SetValue(-c.typed);
                Int(d, CDialBox::IDC_FROM)->SetValue(9);
                Int(d, CDialBox::IDC_TO)->SetValue(0);
                d.GetDlgItemAs<QPushButton>(CDialBox::IDC_APPLY)->click();
                EXPECT_NEAR(Dbl(d, CDialBox::IDC_DOWN_ANGLE)->GetValue(), c.shown, 1e-9) << c.typed;
                EXPECT_NEAR(Dbl(d, CDialBox::IDC_RIGHT_ANGLE)->GetValue(), c.shown == 0 ? 0 : -c.shown, 1e-9);
                // The edits show degrees, but the box stores radians: a shown 45 is stored as
                // about 0.785.
                EXPECT_NEAR(project->Boxes.GetAt(index)->DownAngle, c.shown * M_PI / 180.0, 1e-9);
                // 9 and 0 clamp to 5 and 1, then swap into order.
                EXPECT_EQ(Int(d, CDialBox::IDC_FROM)->GetValue(), 1);
                EXPECT_EQ(Int(d, CDialBox::IDC_TO)->GetValue(), 5);
            });
}

// A drag is accepted only in a preview that has that handle. Without Ctrl the new value is applied
// to the project at once; with Ctrl it stays in the dialog.
TEST_F(DialBoxTest, HandleTableWithAndWithoutCtrl)
{
    struct Row
    {
        int id;
        int mode;        // preview with the handle
        double reported; // what the preview reports on the drop
        double expected; // the edit's value after it
        // Null for the four position edits, where only the edit's own value is compared.
        double CBox::*field;
    };
    // Heights and widths are measured from the middle of the box, so the drop reports half the
    // size: 12 becomes 24. A negative half size ends at 0, so -3 doesn't become -6. Extras and
    // positions are taken as reported, and positions may be negative.
    const Row rows[] = {
        {CDialBox::IDC_FRONT_HEIGHT, 0, 12.0, 24.0, &CBox::FrontHeightMM},
        {CDialBox::IDC_REAR_HEIGHT, 0, 7.0, 14.0, &CBox::RearHeightMM},
        {CDialBox::IDC_FRONT_WIDTH, 1, 12.0, 24.0, &CBox::FrontWidthMM},
        {CDialBox::IDC_REAR_WIDTH, 1, -3.0, 0.0, &CBox::RearWidthMM},
        {CDialBox::IDC_FRONT_EXTRA, 0, 6.0, 6.0, &CBox::LenMaterialFrontMM},
        {CDialBox::IDC_REAR_EXTRA, 1, 8.0, 8.0, &CBox::LenMaterialRearMM},
        {CDialBox::IDC_FRONT_H, 0, -11.0, -11.0, nullptr},
        {CDialBox::IDC_REAR_H, 0, 9.0, 9.0, nullptr},
        {CDialBox::IDC_FRONT_W, 1, 5.0, 5.0, nullptr},
        {CDialBox::IDC_REAR_W, 1, -4.0, -4.0, nullptr},
    };
    const int index = AddBox();
    for (const Row& r : rows)
        for (bool ctrl : {false, true})
            Run(index,
                [&](CDialBox& d)
                {
                    const int other = r.mode == 0 ? 1 : 0;
                    // The two material extras run along the length, so they have a handle in both
                    // the side and the top view. The others have one in a single view.
                    const bool both = r.id == CDialBox::IDC_FRONT_EXTRA || r.id == CDialBox::IDC_REAR_EXTRA;
                    d.SetPreviewMode(other);
                    EXPECT_EQ(d.ShowHandle(r.id, false), both) << r.id;
                    // The edit's "handle" property follows the current preview and must agree with
                    // the answer of ShowHandle.
                    EXPECT_EQ(d.GetHandleEdit(r.id)->property("handle").toBool(), both);
                    // The face preview has no size handles, so a drop there must be refused and
                    // leave the value alone.
                    d.SetPreviewMode(2);
                    EXPECT_FALSE(d.DropHandle(r.id, r.reported, ctrl)) << r.id;
                    d.SetPreviewMode(r.mode);
                    EXPECT_TRUE(d.GetHandleEdit(r.id)->property("handle").toBool()) << r.id;
                    // Read before the drop, because without Ctrl the drop overwrites it.
                    const double stored = r.field ? project->Boxes.GetAt(index)->*r.field : 0.0;
                    ASSERT_TRUE(d.DropHandle(r.id, r.reported, ctrl)) << r.id;
                    EXPECT_NEAR(UM(d, r.id)->GetValue(), r.expected, 1e-9) << r.id;
                    if (r.field)
                    {
                        // The dialog's own copy of the box takes the new value in both cases; only
                        // the project's box depends on Ctrl.
                        EXPECT_NEAR(d.m_Box.*r.field, r.expected, 1e-9);
                        EXPECT_NEAR(project->Boxes.GetAt(index)->*r.field, ctrl ? stored : r.expected, 1e-9)
                            << r.id << " ctrl " << ctrl;
                    }
                });
}

TEST_F(DialBoxTest, FacePreviewShowsTheAppliedStateAndItsMessage)
{
    const int index = AddBox();
    Run(index,
        [&](CDialBox& d)
        {
            d.GetFaceList()->setCurrentItem(d.GetFaceList()->topLevelItem(0));
            d.SetPreviewMode(2);
            // The reference is taken once and used to the end, so the preview must refill this
            // same list rather than replace it.
            CGVKCurves& c = *d.GetFaceDrawing()->curves;
            // Whether this face has pieces is read from the built box, so the test holds for a
            // face that is drawn as well as for one that shows the message.
            const bool pieces = project->Boxes.GetAt(index)->Sides[0].Pieces.GetSize() > 0;
            ASSERT_GT(c.GetSize(), 0);
            auto isMessage = [&]
            { return c.GetSize() == 1 && c.GetAt(0)->GetText() == "Box face not enabled or not available"; };
            EXPECT_EQ(isMessage(), !pieces);
            // Unticking changes nothing until Apply.
            d.GetFaceList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            // The preview is rebuilt by hand to show that it reads the project's box: the box in
            // the list is unticked, but the applied face is still enabled.
            d.MakeFacePreview();
            EXPECT_EQ(isMessage(), !pieces);
            d.GetDlgItemAs<QPushButton>(CDialBox::IDC_APPLY)->click();
            EXPECT_TRUE(isMessage());
        });
}

TEST_F(DialBoxTest, FormerComboListsTheBoxFormersOrAll)
{
    const int index = AddBox();
    Run(index,
        [&](CDialBox& d)
        {
            // The box runs from former 2 to former 4, so the combo starts with the three numbers
            // 2, 3 and 4.
            QComboBox* combo = d.GetFormerCombo();
            ASSERT_EQ(combo->count(), 3);
            EXPECT_EQ(combo->itemText(0), "2");
            EXPECT_EQ(combo->itemText(2), "4");
            combo->setCurrentIndex(2);
            d.GetDlgItemAs<QCheckBox>(CDialBox::IDC_LIST_ALL)->setChecked(true);
            // Listing all the formers refills the combo and moves "4" from position 2 to position
            // 3. The choice has to be kept by former number, not by position.
            EXPECT_EQ(combo->count(), 5);
            EXPECT_EQ(combo->currentText(), "4");
            // Preview 3 is drawn into the same drawing as the face preview.
            d.SetPreviewMode(3);
            EXPECT_GT(d.GetFaceDrawing()->curves->GetSize(), 2);
        });
}

TEST_F(DialBoxTest, FaceEditorsGetTheFaceKindAndCountsShowInTheList)
{
    const int index = AddBox();
    std::vector<int> kinds;
    // The hole editor is cancelled and the split editor accepted, so the hole count must stay 0
    // while the split count becomes 1.
    ShapeEditorDialogs().customHoles = [&](CElementEditRequest& r)
    {
        kinds.push_back(r.elementKind);
        EXPECT_NE(r.holes, nullptr);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    ShapeEditorDialogs().splitLines = [&](CElementEditRequest& r)
    {
        // The 10 is added only to tell the split editor's calls from the hole editor's in one
        // list, so a kind of 4 shows up as 14.
        kinds.push_back(10 + r.elementKind);
        r.splits->AddNew();
        return static_cast<INT_PTR>(IDOK);
    };
    Run(
        index,
        [&](CDialBox& d)
        {
            for (int face : {0, 3, 4, 5})
            {
                d.GetFaceList()->setCurrentItem(d.GetFaceList()->topLevelItem(face));
                d.GetDlgItemAs<QPushButton>(CDialBox::IDC_ADD_HOLES)->click();
                d.GetDlgItemAs<QPushButton>(CDialBox::IDC_SPLIT_FACE)->click();
                EXPECT_EQ(d.GetFaceList()->topLevelItem(face)->text(2), "1") << face;
                EXPECT_EQ(d.GetFaceList()->topLevelItem(face)->text(1), "0") << face;
            }
        },
        IDOK);
    // Two entries for each face, holes first. Faces 0 and 3 are passed on as kind 1, and faces 4
    // and 5 as kind 4.
    EXPECT_EQ(kinds, (std::vector<int>{1, 11, 1, 11, 4, 14, 4, 14}));
    // The dialog was closed with OK, so the split made in the editor is now part of the project's
    // box.
    EXPECT_EQ(project->Boxes.GetAt(index)->Sides[5].SplitLines.GetSize(), 1);
}

TEST_F(DialBoxTest, SizesShowInTheCurrentUnit)
{
    const int index = AddBox();
    for (int code : {CDialUnitaMisura::kMillimetres, CDialUnitaMisura::kInches})
    {
        // The unit is set before the dialog is created, so its labels and edits come up in that
        // unit.
        units.SetUnitCode(code);
        Run(index,
            [&](CDialBox& d)
            {
                const bool inch = code == CDialUnitaMisura::kInches;
                EXPECT_EQ(d.GetDlgItemAs<QLabel>(1300)->text(), inch ? "in" : "mm");
                EXPECT_EQ(d.GetDlgItemAs<QLabel>(1644)->text(), inch ? "in" : "mm");
                // GetValue(TRUE) gives the number as shown: 30 / 25.4 is about 1.181 in inches.
                // The plain call below still gives 30 millimetres, so box sizes don't depend on
                // the unit.
                EXPECT_NEAR(UM(d, CDialBox::IDC_FRONT_WIDTH)->GetValue(TRUE), inch ? 30.0 / 25.4 : 30.0,
                            1e-3);
                EXPECT_NEAR(UM(d, CDialBox::IDC_FRONT_WIDTH)->GetValue(), 30.0, 1e-2);
            });
    }
    units.SetUnitCode(CDialUnitaMisura::kMillimetres);
}

TEST_F(DialBoxTest, PicturesOfTheThreePreviews)
{
    const int index = AddBox();
    Run(index,
        [&](CDialBox& d)
        {
            d.resize(1300, 760);
            d.GetFaceList()->setCurrentItem(d.GetFaceList()->topLevelItem(2));
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            // These are appended directly to the output folder, so that path has to end with its
            // own separator.
            const char* names[3] = {"dialog566_side.png", "dialog566_top.png", "dialog566_face.png"};
            for (int mode = 0; mode < 3; ++mode)
            {
                d.SetPreviewMode(mode);
                if (mode == 0)
                {
                    // The handle goes with the focused edit, so the side view is pictured with one
                    // handle showing.
                    d.GetHandleEdit(CDialBox::IDC_FRONT_HEIGHT)->setFocus();
                    d.ShowHandle(CDialBox::IDC_FRONT_HEIGHT, true);
                }
                // A failed save counts as a failure, for example when the folder couldn't be made.
                EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + names[mode]));
            }
        });
}
} // namespace

// Pages 18 and 19 on the box project: the global and local couples (Ids kept whole, either
// order), no couple disabling the sizes, the shapes offered inside and outside spar A's range
// with the fallback stored, the top/down turn, the stacked spars preview, Apply raising sizes.
#include "WizardTestSupport.h"

#include "controls/EditDouble.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "wizard/ProgettoPageScaletto.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>

#include <gtest/gtest.h>

namespace
{
using P = CProgettoPageScaletto;

// Drives the two jig pages through their own controls and then checks both the widgets and what
// the project stored. The tests set up spars, couple Ids or former shapes on the project before
// the page is reached, because the page reads them when it is shown. The control work happens
// inside the modal run of the sheet, so values needed afterwards are carried out through captured
// variables.
class JigPage : public WizardTest
{
protected:
    // A free spar at x over formers from..to; its Id given when id > 0.
    CSpar* AddSpar(double x, int from, int to, int id = 0)
    {
        // The spar belongs to the project's list; the returned pointer is only borrowed.
        CSpar* s = project->Spars.AddNew();
        // %g drops trailing zeros, so 10 gives "S10" and -10 gives "S-10", the names the couple
        // texts are compared with.
        s->Nome = FormatString("S%g", x);
        s->TipoPosizionamento = 0;
        // Both ends get the same x, so the spar runs parallel to the axis and mirrors a spar added
        // at -x.
        s->PosXMM_From = s->PosXMM_To = x;
        s->IndOrdinataFrom = from;
        s->IndOrdinataTo = to;
        // The former is held both by index and by Id, and the two must agree. from and to must be
        // valid indexes, as the result of GetAt is used unchecked.
        s->IdOrdinataFrom = project->Formers.GetAt(from)->GetId();
        s->IdOrdinataTo = project->Formers.GetAt(to)->GetId();
        // With id left at 0 the spar keeps the Id it got from AddNew, and the tests read it back
        // with GetId.
        if (id > 0)
            s->SetId(id);
        return s;
    }
    // Walks the sheet forward to the page and runs actions there, inside the modal loop. A failed
    // ASSERT leaves just the lambda it stands in, so actions is skipped when the page is not
    // reached, while the code after Run still goes on.
    void OnPage(int index, const std::function<void(P&)>& actions)
    {
        Run(
            [&]
            {
                NextUntil(index);
                ASSERT_EQ(sheet->GetActiveIndex(), index);
                actions(*PageAs<P>(index));
            });
    }
    static QComboBox* Combo(P& p, int id) { return p.GetDlgItemAs<QComboBox>(id); }
    // The two Ids of an entry sit under two neighbouring user roles, one whole int each, so
    // neither is cut to fit beside the other.
    static void Couple(QComboBox* c, int i, int* a, int* b)
    {
        *a = c->itemData(i, Qt::UserRole).toInt();
        *b = c->itemData(i, Qt::UserRole + 1).toInt();
    }
    // Opens the wizard with the given pictures folder and expects the sizes drawing to hold curves
    // when filled is true and none when it is false.
    void ExpectDimensionPicture(const std::string& folder, bool filled);
    static void SelectElement(P& p, int row)
    {
        // Cleared first so that exactly one row ends up selected, even in a list that lets several
        // rows be selected at once.
        p.GetElementList()->clearSelection();
        p.GetElementList()->topLevelItem(row)->setSelected(true);
    }
};

TEST_F(JigPage, GlobalCouplesInEitherOrderWithLargeIds)
{
    ASSERT_TRUE(OpenWizard());
    AddSpar(10, 0, 4, 1);
    AddSpar(-10, 0, 4, 2);
    // 40000 does not fit a signed 16-bit value and 70001 does not fit 16 bits at all: its low half
    // would be 70001 - 65536 = 4465. An entry that packed both Ids into one 32-bit number would
    // lose them.
    AddSpar(20, 0, 4, 40000);
    AddSpar(-20, 0, 4, 70001);
    // Stored the other way round from the list, which shows 40000 before 70001, so the page has to
    // match the couple in either order.
    project->m_ScalettoRefSparIdA[0] = 70001;
    project->m_ScalettoRefSparIdB[0] = 40000;
    OnPage(CPageState::kJig,
           [&](P& p)
           {
               QComboBox* g = Combo(p, P::IDC_GLOBAL);
               // Four spars give two mirrored couples, 10/-10 and 20/-20; spars at different
               // distances are not paired.
               ASSERT_EQ(g->count(), 2);
               EXPECT_EQ(g->itemText(0), QString("#1 & #2 - S10/S-10"));
               // The reversed stored couple is found as the second entry instead of falling back
               // to the first.
               EXPECT_EQ(g->currentIndex(), 1);
               int a = 0, b = 0;
               Couple(g, 1, &a, &b);
               EXPECT_EQ(a, 40000);
               EXPECT_EQ(b, 70001);
               EXPECT_TRUE(p.GetDlgItem(P::IDC_APPLY)->isEnabled());
               // Apply stores the couple as it is listed.
               p.GetDlgItemAs<QPushButton>(P::IDC_APPLY)->click();
               // The project held 70001 and 40000 before the click, so the swapped values show
               // that Apply wrote them.
               EXPECT_EQ(project->m_ScalettoRefSparIdA[0], 40000);
               EXPECT_EQ(project->m_ScalettoRefSparIdB[0], 70001);
               EXPECT_TRUE(project->Modified);
           });
}

TEST_F(JigPage, NoCoupleDisablesTheSizesAndBuildsNothing)
{
    ASSERT_TRUE(OpenWizard());
    project->Spars.RemoveAll();
    OnPage(CPageState::kJig,
           [&](P& p)
           {
               QComboBox* g = Combo(p, P::IDC_GLOBAL);
               // The single entry is the message itself, not a couple, so a count of 1 does not
               // mean that a couple was found.
               ASSERT_EQ(g->count(), 1);
               EXPECT_EQ(g->itemText(0), QString("No valid mirrored Spar couples found - Press F1 for Help"));
               for (int id : {int(P::IDC_THICKNESS_VERT), int(P::IDC_MAX_LENGTH), int(P::IDC_MARKERS),
                              int(P::IDC_APPLY), int(P::IDC_COMPUTE), int(P::IDC_3D)})
                   EXPECT_FALSE(p.GetDlgItem(id)->isEnabled()) << id;
               // -1 is the stored mark for no couple; it must not be taken for a spar Id.
               EXPECT_EQ(project->m_ScalettoRefSparIdA[0], -1);
               EXPECT_EQ(project->JigCurves[0].GetSize(), 0);
           });
}

TEST_F(JigPage, LocalCouplesAndShapesPerElement)
{
    ASSERT_TRUE(OpenWizard());
    // The global couple covers formers 2 to 4 only.
    AddSpar(10, 1, 3);
    // Indexes 1 to 3 count from zero, so the formers at 0 and 4 lie outside the couple's range and
    // those at 1, 2 and 3 inside it.
    AddSpar(-10, 1, 3);
    // The couple is taken by position in the list, so this rests on the two added spars standing
    // at 0 and 1.
    project->m_ScalettoRefSparIdA[0] = project->Spars.GetAt(0)->GetId();
    project->m_ScalettoRefSparIdB[0] = project->Spars.GetAt(1)->GetId();
    // The same shape is stored on a former outside the range and on one inside it, so that the
    // fallback can be told from a shape that is kept.
    project->Formers.GetAt(0)->ShapeScaletto_Local[0] = 3;
    project->Formers.GetAt(2)->ShapeScaletto_Local[0] = 3;
    OnPage(CPageState::kJig,
           [&](P& p)
           {
               QComboBox* local = Combo(p, P::IDC_LOCAL);
               QComboBox* shape = Combo(p, P::IDC_SHAPE);
               struct Row
               {
                   int element;
                   int shapes;
                   int stored;
               };
               // Outside the range "U shaped" falls back to "Truncated".
               const Row rows[] = {{0, 4, 0}, {2, 7, 3}, {4, 4, 0}};
               // Element 0 starts with shape 3, lies outside the range, offers 4 shapes and is
               // stored back as 0. Element 2 lies inside, offers all 7 and keeps its 3. Element 4
               // is outside too and ends at 0.
               for (const Row& r : rows)
               {
                   SCOPED_TRACE(r.element);
                   // Selecting the row is what fills both combos and writes the fallback shape; no
                   // Apply is pressed.
                   SelectElement(p, r.element);
                   // Stops here if the two fixed entries are missing, before their texts are read.
                   ASSERT_GE(local->count(), 2);
                   EXPECT_EQ(local->itemText(0), QString("Use Global Spars couple"));
                   EXPECT_EQ(local->itemText(1), QString("No Spars couple selected here"));
                   // The third entry is the spar couple itself, listed just where both spars reach
                   // the element.
                   EXPECT_EQ(local->count(), r.element == 2 ? 3 : 2);
                   EXPECT_EQ(shape->count(), r.shapes);
                   EXPECT_EQ(project->Formers.GetAt(r.element)->ShapeScaletto_Local[0], r.stored);
               }
               // No couple on element 3: only the four basic shapes, and a marked change.
               SelectElement(p, 2);
               // Both marks are cleared after the selection, so the checks below see the combo
               // change alone.
               project->PageState.Pages[CPageState::kJig].Modified = 0;
               project->Modified = 0;
               local->setCurrentIndex(1);
               // setCurrentIndex does not emit activated, the signal Qt keeps for a user's pick,
               // so the handler is called by hand.
               p.OnLocalCoupleChanged();
               EXPECT_EQ(project->Formers.GetAt(2)->ScalettoRefSparIdA_Local[0], P::kNoCouple);
               // The list shrinks from 7 shapes to 4 although the element still lies inside the
               // global couple's range: the local choice wins.
               EXPECT_EQ(shape->count(), 4);
               EXPECT_TRUE(project->Modified);
               EXPECT_TRUE(p.IsModified());
           });
}

TEST_F(JigPage, TopDownTurnsTheElementAndSparsPreviewStacks)
{
    ASSERT_TRUE(OpenWizard());
    AddSpar(15, 0, 4);
    AddSpar(-15, 0, 4);
    for (int j = 0; j < 2; ++j)
    {
        // Entry 0 belongs to the jig page and entry 1 to the top/down page, so both get the same
        // couple and their pictures can be compared.
        project->m_ScalettoRefSparIdA[j] = project->Spars.GetAt(0)->GetId();
        project->m_ScalettoRefSparIdB[j] = project->Spars.GetAt(1)->GetId();
    }
    CRectD normal{}, turned{};
    CRectD element[2]{};
    // Stays false when the lambda below stops early or no curve matches, and the check after Run
    // then ends the test before unset extents are used.
    bool found[2] = {false, false};
    Run(
        [&]
        {
            for (int index : {int(CPageState::kJig), int(CPageState::kJigTopDown)})
            {
                NextUntil(index);
                ASSERT_EQ(sheet->GetActiveIndex(), index);
                P& p = *PageAs<P>(index);
                SelectElement(p, 2);
                // Borrowed from the drawing, which keeps ownership, and taken after the row is
                // selected so that it holds that element's preview.
                CGVKCurves* c = p.GetPreviewDrawing()->curves.get();
                ASSERT_GT(c->GetSize(), 0);
                // The extents are a stored value, so they are recalculated before being read.
                c->RecalcExtents(FALSE);
                (index == CPageState::kJig ? normal : turned) = c->extents;
                // The element's top, the highest point of the jig element copy (transparency 25).
                for (int i = 0; i < c->GetSize(); ++i)
                    if (c->GetAt(i)->GetRegionTransparency() == 25)
                    {
                        // Slot 0 is the normal page and slot 1 the turned one. If several curves
                        // match, the last one found is kept.
                        const int k = index == CPageState::kJig ? 0 : 1;
                        c->GetAt(i)->GetExtents(&element[k]);
                        found[k] = true;
                    }
                if (index == CPageState::kJig)
                {
                    // Four copies of every jig spar, one above the other.
                    QTimer::singleShot(0,
                                       []
                                       {
                                           // Queued before OnSparsPreview because that call blocks
                                           // in a modal window. The timer fires inside the
                                           // window's own event loop and closes it, which lets the
                                           // test go on.
                                           if (QWidget* w = QApplication::activeModalWidget())
                                               w->close();
                                       });
                    p.OnSparsPreview();
                    ASSERT_TRUE(p.GetSparsDrawing());
                    EXPECT_EQ(p.GetSparsDrawing()->curves->GetSize(), 4 * project->JigCurves[0].GetSize());
                    // Without this check an empty jig would pass the line above, since 4 * 0
                    // equals 0.
                    EXPECT_GT(project->JigCurves[0].GetSize(), 0);
                    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                    EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page18_jig.png"));
                }
                else
                    EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page19_jig.png"));
            }
        });
    // The top/down element is its jig element turned about the preview's centre.
    ASSERT_TRUE(found[0] && found[1]);
    CRectD built;
    // The untouched element as the project built it, in the position it has before any turn.
    project->Formers.GetAt(2)->JigElement1.GetExtents(&built);
    // A half turn about a centre c takes x to 2c - x, and left + right is already 2c. With a
    // preview from -30 to 50 the sum is 20, so an element from 5 to 40 lands on -20 to 15.
    const double cx = turned.left + turned.right, cy = turned.top + turned.bottom;
    // The turn swaps the ends: the new smallest x comes from the old largest. min and max are used
    // so that the check does not depend on which side a rectangle stores first.
    EXPECT_NEAR(std::min(element[1].left, element[1].right), cx - std::max(built.left, built.right), 1e-6);
    EXPECT_NEAR(std::min(element[1].top, element[1].bottom), cy - std::max(built.top, built.bottom), 1e-6);
    EXPECT_NEAR(std::max(element[1].top, element[1].bottom), cy - std::min(built.top, built.bottom), 1e-6);
    // An element lying evenly about the centre would meet the checks above without being turned;
    // this one has to have moved.
    EXPECT_NE(std::min(element[1].top, element[1].bottom), std::min(built.top, built.bottom));
    EXPECT_GT(normal.Width(), 0.0);
}

TEST_F(JigPage, ApplyRaisesSizesToTheirMinimums)
{
    ASSERT_TRUE(OpenWizard());
    AddSpar(15, 0, 4);
    AddSpar(-15, 0, 4);
    OnPage(CPageState::kJig,
           [&](P& p)
           {
               // Zero lies below the smallest size accepted, so Apply has to raise it.
               p.GetDlgItemAs<CEditDoubleUMPos>(P::IDC_FH)->SetValue(0.0);
               p.GetDlgItemAs<QPushButton>(P::IDC_APPLY)->click();
               EXPECT_GT(project->Scaletto_FHMM[0], 0.0);
               // The raised value goes back into the edit too, so the page does not go on showing
               // the typed 0.
               EXPECT_NEAR(p.GetDlgItemAs<CEditDoubleUMPos>(P::IDC_FH)->GetValue(), project->Scaletto_FHMM[0],
                           1e-6);
           });
}
TEST_F(JigPage, NewProjectTakesTheFuselageLengthAsMaximumSparLength)
{
    ASSERT_TRUE(OpenWizard());
    AddSpar(15, 0, 4);
    AddSpar(-15, 0, 4);
    // Set before the pages are reached, as the length is taken over for a new project when its
    // page is shown.
    project->NewProject = 1;
    project->LunghezzaMM = 777.0;
    Run(
        [&]
        {
            for (int index : {int(CPageState::kJig), int(CPageState::kJigTopDown)})
            {
                NextUntil(index);
                ASSERT_EQ(sheet->GetActiveIndex(), index);
                const int j = index == CPageState::kJig ? 0 : 1;
                // 777 + 50 = 827: the stored maximum is the fuselage length with 50 mm added, and
                // each page fills its own entry.
                EXPECT_NEAR(project->Scaletto_SMaxLengthMM[j], 827.0, 1e-9);
                EXPECT_EQ(sheet->windowTitle(),
                          QString(j ? "Building jig setting: - Top/Down" : "Building jig setting:"));
                EXPECT_NEAR(PageAs<P>(index)->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_MAX_LENGTH)->GetValue(),
                            827.0, 1e-6);
            }
        });
}

// The picture of the sizes is loaded from the pictures folder when the page is made; a
// broken or missing file leaves the window empty.
void JigPage::ExpectDimensionPicture(const std::string& folder, bool filled)
{
    // Has to come before the wizard opens, since a later change would not reach a picture that is
    // already loaded.
    g_strPicsFolder = folder.c_str();
    ASSERT_TRUE(OpenWizard());
    OnPage(CPageState::kJig,
           [&](P& p)
           {
               // The curves object exists in every case; a picture that could not be loaded shows
               // as an empty one, not as null.
               ASSERT_TRUE(p.GetDimensionsDrawing()->curves);
               EXPECT_EQ(p.GetDimensionsDrawing()->curves->GetSize() > 0, filled);
               if (filled)
               {
                   QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                   EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page18_jig_sizes.png"));
               }
           });
    // The folder is a global that outlives this test, so it is emptied again for the tests that
    // follow.
    g_strPicsFolder = "";
}

TEST_F(JigPage, DimensionPictureShipped)
{
    ExpectDimensionPicture(HOLLAM_SHIPPED_PICS, true);
}

TEST_F(JigPage, DimensionPictureBrokenOrMissing)
{
    // The trailing slash matters: file names are appended to the folder directly.
    const std::string broken = ::testing::TempDir() + "jig_pics/";
    QDir().mkpath(broken.c_str());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // page looks for it.
    std::ofstream(broken + "Jig1.tn1") << "not a drawing at all";
    ExpectDimensionPicture(broken, false);
}

TEST_F(JigPage, DimensionPictureFolderMissing)
{
    // Nothing here creates this folder, so the load fails on the path and not on the contents.
    ExpectDimensionPicture(::testing::TempDir() + "no_such_folder/", false);
}
} // namespace

// The lightening-hole editor (dialog 559) on the box fixture's parts: adding each kind in
// each mode, the list texts and the weight saving in mm and inches, Apply with moves below
// and above the tolerance, a grip drag, pattern cycling, removing, copy and paste between
// two dialogs, Cancel, the preview's reference lines per mode and its stacked numbers, and
// bad input.
#include "BoxFixture.h"
#include "EditorDialogDriver.h"

#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewSideAllegg.h"
#include "shapeeditors/DialCustomAlleggs.h"
#include "shapeeditors/ShapeEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Tests edit a list of holes owned by the fixture, on a plain rectangular plate unless sideCurves
// names another outline. Run builds a dialog on that list through Make, and the inherited driver
// helpers press buttons, read fields and click in the preview while it is open. Results are read
// from the hole list, the dialog's widgets and the preview's curves. The project starts out null,
// so each test that needs one opens it first.
class HoleEditorTest : public BoxProjectTest, protected EditorDialogDriver<CDialCustomAlleggs>
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
        m_savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        // A 200 x 100 plate centred on the origin: area 20 000 mm2.
        plate.SetRectangle(VERTEX{-100, -50, 0, 0}, 200, 100, 0, 0);
        // The hole clipboard outlives the dialogs, so it is emptied before and after each test;
        // otherwise the Paste button's state would depend on which test ran earlier.
        GetHoleClipboard().RemoveAll();
    }
    void TearDown() override
    {
        // The dialog holds raw pointers to the project, the holes and the plate. It is an
        // inherited member and would be destroyed after the fixture's own members, so it has to be
        // released here.
        dialog.reset();
        project.reset();
        GetHoleClipboard().RemoveAll();
        g_pUnitHelper = m_savedUnits;
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    // Builds a dialog without running it, so a caller can still change the outline, origin or
    // scale before it opens. Exactly one kind of outline is set: the curves if sideCurves is
    // given, otherwise the plate.
    std::unique_ptr<CDialCustomAlleggs> Make(int mode, CAlleggs* list)
    {
        auto d = std::make_unique<CDialCustomAlleggs>();
        d->m_pProject = project.get();
        d->m_pHoles = list;
        if (sideCurves)
            d->m_pOutlineCurves = sideCurves;
        else
            d->m_pOutlineObject = &plate;
        d->m_nMode = mode;
        d->resize(1100, 700);
        return d;
    }
    // The hole list is not cleared here. Several runs in one test continue with what the previous
    // one left, unless the test empties the list itself.
    INT_PTR Run(int mode, std::function<void()> actions)
    {
        dialog = Make(mode, &holes);
        return RunOpen(actions);
    }
    // The red dotted reference lines of the preview.
    std::vector<CCadObject*> ReferenceLines() const
    {
        std::vector<CCadObject*> out;
        // The preview mixes the part, holes, reference lines and numbers in one list, so the lines
        // are recognised by type, colour and pen style together.
        for (CCadObject* o : *dialog->GetPreview()->curves)
            if (o->type == CAD_OBJ_LINE && o->color == 1 && o->penStyle == 2)
                out.push_back(o);
        return out;
    }
    std::vector<CCadObject*> Texts() const
    {
        std::vector<CCadObject*> out;
        for (CCadObject* o : *dialog->GetPreview()->curves)
            if (o->type == CAD_OBJ_TEXT)
                out.push_back(o);
        return out;
    }
    // Puts a hole centred on (cx, cy) straight into the list, bypassing the dialog. A dialog that
    // is already open has to be told with FillList before its rows match.
    void AddRectangleHole(double cx, double cy, double w, double h, int xMirror = 0)
    {
        CAllegg* a = holes.AddNew();
        a->limitEntity = &plate;
        a->AlsoXMirrored = xMirror;
        a->SetRectangleShape(VERTEX{cx, cy, 0, 0}, w, h, 0);
    }

    CCadObject plate;
    // Borrowed, not owned. Null means the plate serves as the outline.
    CGVKCurves* sideCurves = nullptr;
    CAlleggs holes;
    std::unique_ptr<CProgetto> project;
    std::vector<std::string> messages;
    int answer = IDYES;
    CDialUnitaMisura units;
    CDialUnitaMisura* m_savedUnits = nullptr;
};

TEST_F(HoleEditorTest, EmptyListShowsThePartAndDisablesTheListButtons)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    Run(2,
        [&]
        {
            EXPECT_EQ(dialog->windowTitle(), QString("Customization of lightening holes"));
            EXPECT_EQ(dialog->GetList()->topLevelItemCount(), 0);
            // These buttons remove the selected hole (1106), remove all (1109), apply (1065), copy
            // (2165) and paste (1299). The first four need a hole; paste is off because the
            // clipboard was emptied in SetUp.
            for (int id : {1106, 1109, 1065, 2165, 1299})
                EXPECT_FALSE(Item(id)->isEnabled()) << id;
            EXPECT_TRUE(qobject_cast<QLabel*>(Item(1196))->text().isEmpty());
            EXPECT_NEAR(dialog->GetPartArea(), 20000, 1e-6);
            // With no hole selected, the fields show the starting values for the next hole: centre
            // x in 1257, centre y in 1071 and width in 2064.
            EXPECT_EQ(Text(1257), "0.00");
            EXPECT_EQ(Text(1071), "0.00");
            EXPECT_EQ(Text(2064), "30.00");
            EXPECT_EQ(Text(1755), "5.00");
            EXPECT_EQ(qobject_cast<QComboBox*>(Item(1245))->currentIndex(), 1);
            EXPECT_EQ(ReferenceLines().size(), 2u);
            EXPECT_TRUE(Item(1261)->isVisibleTo(dialog.get()));
        });
}

TEST_F(HoleEditorTest, EachKindIsAddedInEachModeAndDrawnLastFilledAndSelected)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    struct Case
    {
        int button;
        int kind;
    };
    const Case kinds[] = {
        {1104, kAlleggHole}, {1108, kAlleggShapedHole}, {1105, kAlleggRectangle}, {1107, kAlleggEllipse}};
    // Five modes times four kinds gives twenty runs on the same list, which is why it is emptied
    // at the start of each.
    for (int mode : {0, 1, 2, 4, -1})
        for (const Case& c : kinds)
        {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " button " << c.button);
            holes.RemoveAll();
            // The plate is 200 x 100: kind 0 in mode 2 is 0.4 W x 0.4 H in the middle; elsewhere a
            // square of 0.7 H standing on the top edge.
            Run(mode,
                [&]
                {
                    // A hole that is already there makes the checks below meaningful: the new one
                    // must be appended at index 1 and take the selection, which an empty list
                    // could not show.
                    AddRectangleHole(60, 0, 10, 10);
                    // The hole above was added behind the open dialog's back, so the rows are
                    // rebuilt before the button is pressed.
                    dialog->FillList(false);
                    Press(c.button);
                    ASSERT_EQ(holes.GetSize(), 2);
                    const CAllegg* h = holes.GetAt(1);
                    EXPECT_EQ(h->TipoGeom, c.kind);
                    EXPECT_TRUE(h->valid);
                    EXPECT_EQ(dialog->GetSelectedHole(), 1);
                    EXPECT_EQ(dialog->GetList()->topLevelItemCount(), 2);
                    EXPECT_EQ(qobject_cast<QLabel*>(Item(1007))->text(),
                              "Move the Hole to the right position and size/shape it....");
                    // In mode 2 the width is 0.4 x 200 = 80 and the height 0.4 x 100 = 40, centred
                    // on the plate's own centre.
                    if (c.kind == kAlleggHole && mode == 2)
                    {
                        EXPECT_NEAR(h->PcMM.x, 0, 1e-6);
                        EXPECT_NEAR(h->PcMM.y, 0, 1e-6);
                        EXPECT_NEAR(h->Value1MM, 80, 1e-6);
                        EXPECT_NEAR(h->Value2MM, 40, 1e-6);
                    }
                    else if (c.kind == kAlleggHole)
                    {
                        // The square's side is 0.7 x 100 = 70. It stands on the top edge at y =
                        // 50, so its centre lies half a side higher, at 85.
                        EXPECT_NEAR(h->PcMM.y, 50 + 35, 1e-6);
                        EXPECT_NEAR(h->Value1MM, 70, 1e-6);
                        EXPECT_NEAR(h->Value2MM, 70, 1e-6);
                    }
                    // The selected hole's regions come last but one, filled red, then its
                    // shape, the only selected object.
                    CGVKCurves* p = dialog->GetPreview()->curves.get();
                    const CCadObject* shape = p->FindById(dialog->GetPreviewShapeId());
                    ASSERT_NE(shape, nullptr);
                    // Drawing order matters here: the selected shape has to be the very last
                    // object and its filled regions the one just before it.
                    EXPECT_EQ(p->GetAt(p->GetSize() - 1), shape);
                    int selected = 0;
                    for (CCadObject* o : *p)
                        selected += o->IsSelected() ? 1 : 0;
                    EXPECT_EQ(selected, 1);
                    EXPECT_EQ(p->GetAt(p->GetSize() - 2)->GetRegionFillColor(), 1);
                    Press(IDOK);
                });
        }
}

TEST_F(HoleEditorTest, ListTextsAndWeightSavingInMillimetresAndInches)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    struct Case
    {
        int unit;
        std::vector<QString> heights;
    };
    for (const Case& c :
         {Case{0, {"50.00 mm", "50.00 mm", "50.00 mm"}}, Case{1, {"1.969 in", "1.969 in", "1.969 in"}}})
    {
        SCOPED_TRACE(c.unit);
        // Set before the dialog opens, so that the rows are built with this unit from the start.
        // 50 mm / 25.4 = 1.9685, shown as "1.969 in".
        units.SetUnitCode(c.unit);
        holes.RemoveAll();
        // 10 %, 5 % and 2.5 % of the 20 000 mm2 plate.
        AddRectangleHole(-50, 0, 40, 50);
        AddRectangleHole(10, 0, 20, 50);
        AddRectangleHole(60, 0, 10, 50);
        Run(2,
            [&]
            {
                QTreeWidget* list = dialog->GetList();
                ASSERT_EQ(list->topLevelItemCount(), 3);
                const QString shares[] = {"10.0%", "5.0%", "2.5%"};
                for (int r = 0; r < 3; ++r)
                {
                    EXPECT_EQ(list->topLevelItem(r)->text(0), QString::number(r + 1));
                    EXPECT_EQ(list->topLevelItem(r)->text(1), c.heights[static_cast<size_t>(r)]);
                    EXPECT_EQ(list->topLevelItem(r)->text(2), shares[r]);
                    // The icon number is kept as user data on column 1. Rectangles use 9, which
                    // lies outside the web patterns 0 to 8.
                    EXPECT_EQ(list->topLevelItem(r)->data(1, Qt::UserRole).toInt(), 9) << "rectangle icon";
                }
                EXPECT_EQ(qobject_cast<QLabel*>(Item(1196))->text(), "( Extimated weight saving = 17.5% )");
                EXPECT_TRUE(list->topLevelItem(0)->isSelected());
                EXPECT_EQ(qobject_cast<QGroupBox*>(Item(1011))->title(), " Selected Rectangle settings : ");
                EXPECT_EQ(qobject_cast<QLabel*>(Item(1052))->text(), "Width:");
                // The web pattern box is hidden for a rectangle, while the width field stays in
                // view.
                EXPECT_FALSE(Item(1245)->isVisibleTo(dialog.get()));
                EXPECT_TRUE(Item(2064)->isVisibleTo(dialog.get()));
            });
    }
    units.SetUnitCode(0);
}

TEST_F(HoleEditorTest, ApplyMovesAQuadrilateralOnlyBeyondTheTolerance)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    const double toll = g_Opzioni.m_dTollUnits;
    struct Case
    {
        double dx;
        bool moves;
    };
    // A shift of half the tolerance must be ignored, twice the tolerance must count. The added
    // 0.01 keeps the second shift a real one even if the configured tolerance is tiny.
    for (const Case& c : {Case{toll * 0.5, false}, Case{toll * 2 + 0.01, true}, Case{25, true}})
    {
        SCOPED_TRACE(c.dx);
        holes.RemoveAll();
        Run(2,
            [&]
            {
                Press(1104);
                ASSERT_EQ(holes.GetSize(), 1);
                const VERTEX before = holes.GetAt(0)->PcMM;
                qobject_cast<CEditDoubleUM*>(Item(1257))->SetValue(before.x + c.dx, 6, TRUE);
                // The pattern changes together with the position. It must be taken over in all
                // three cases, including the one where the shift is too small to move the hole.
                qobject_cast<QComboBox*>(Item(1245))->setCurrentIndex(4);
                Press(1065);
                ASSERT_EQ(holes.GetSize(), 1);
                const CAllegg* h = holes.GetAt(0);
                EXPECT_NEAR(h->PcMM.x, c.moves ? before.x + c.dx : before.x, 1e-6);
                EXPECT_EQ(h->TipoWeb, 4);
                EXPECT_TRUE(dialog->IsModified());
            });
    }
}

TEST_F(HoleEditorTest, DraggingTheSelectedShapeSendsOneMessageAndTakesTheNewParameters)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    AddRectangleHole(0, 0, 60, 40);
    // The helper is used only to get a hole bound to the plate; its shape is replaced at once by a
    // 60 x 40 ellipse with the same centre.
    holes.GetAt(0)->SetEllipseShape(VERTEX{0, 0, 0, 0}, 60, 40, 0);
    Run(2,
        [&]
        {
            int dragEnds = 0;
            // The editor's callback is wrapped rather than replaced. Without passing the message
            // on, the dialog would not hear that the drag ended and the hole would keep its old
            // size.
            const auto forward = editor()->m_notify;
            editor()->m_notify = [&](UINT m)
            {
                dragEnds += m == kMsgGripDragEnded ? 1 : 0;
                forward(m);
            };
            ASSERT_GE(dialog->GetPreviewShapeId(), 0);
            // The ellipse's first grip is the end of its x axis at (30, 0).
            Click(Pixel(30, 0));
            EXPECT_EQ(editor()->m_nCommand, kCmdGripDrag);
            Move(Pixel(45, 0));
            Click(Pixel(45, 0));
            EXPECT_EQ(dragEnds, 1);
            const CAllegg* h = holes.GetAt(0);
            // The grip goes from x = 30 to 45. The new width would be 75 with the opposite end
            // held and 90 with the centre held; both pass, while the untouched 60 does not. The
            // height has to stay near 40.
            EXPECT_GT(h->Value1MM, 70);
            EXPECT_NEAR(h->Value2MM, 40, 1.0);
            CDialUnitaMisura mm;
            EXPECT_EQ(Text(2064), QString::number(h->Value1MM, 'f', 2));
            EXPECT_EQ(Text(1257), QString::number(h->PcMM.x, 'f', 2));
            EXPECT_TRUE(dialog->IsModified());
            // The rebuild selected the new shape again.
            const CCadObject* shape = dialog->GetPreview()->curves->FindById(dialog->GetPreviewShapeId());
            ASSERT_NE(shape, nullptr);
            EXPECT_TRUE(shape->IsSelected());
            // A move with nothing running shows the position in the status line.
            Move(Pixel(-20, 10));
            EXPECT_TRUE(qobject_cast<QLabel*>(Item(1007))->text().contains(" mm, "));
            // Esc with nothing running leaves the hole without grips.
            editor()->AbortCommand();
            EXPECT_FALSE(shape->IsSelected());
        });
}

TEST_F(HoleEditorTest, DoubleClicksCycleTheWebPatternAndRectanglesKeepTheirIcon)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    Run(2,
        [&]
        {
            Press(1104);
            AddRectangleHole(0, -40, 10, 10);
            // The rectangle was added directly to the list, so the rows must be refreshed before
            // row 1 can be selected further down.
            dialog->FillList(false);
            QTreeWidget* list = dialog->GetList();
            list->setCurrentItem(list->topLevelItem(0));
            const int first = holes.GetAt(0)->TipoWeb;
            std::vector<int> icons;
            // Nine steps are one full round of the patterns 0 to 8, so the last step must bring
            // the hole back to its first pattern.
            for (int i = 0; i < 9; ++i)
            {
                dialog->OnCyclePattern();
                icons.push_back(list->topLevelItem(0)->data(1, Qt::UserRole).toInt());
            }
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(icons[static_cast<size_t>(i)], (first + i + 1) % 9) << i;
            EXPECT_EQ(holes.GetAt(0)->TipoWeb, first);
            list->setCurrentItem(list->topLevelItem(1));
            // On a rectangle the same command must leave the icon at 9.
            dialog->OnCyclePattern();
            EXPECT_EQ(list->topLevelItem(1)->data(1, Qt::UserRole).toInt(), 9);
        });
}

TEST_F(HoleEditorTest, RemovingAndCancelAfterDeletesRestoresTheList)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    AddRectangleHole(-50, 0, 40, 50);
    AddRectangleHole(10, 0, 20, 50);
    AddRectangleHole(60, 0, 10, 50);
    struct Case
    {
        int answerRemoveAll;
        int answerCancel;
        INT_PTR result;
        int left;
    };
    // In the first pass both questions are answered no: the dialog stays open, one hole is left,
    // and the run reports -99 because nothing closed the dialog. In the second both are answered
    // yes, and Cancel brings all three holes back.
    for (const Case& c : {Case{IDNO, IDNO, -99, 1}, Case{IDYES, IDYES, IDCANCEL, 3}})
    {
        SCOPED_TRACE(c.answerRemoveAll);
        messages.clear();
        const INT_PTR r = Run(2,
                              [&]
                              {
                                  Press(1106);
                                  // The second press works without selecting a row: after a
                                  // removal the next hole takes the selection. So -50 goes first,
                                  // then 10, and the hole at 60 remains.
                                  Press(1106);
                                  ASSERT_EQ(holes.GetSize(), 1);
                                  EXPECT_NEAR(holes.GetAt(0)->PcMM.x, 60, 1e-9);
                                  // The reply is set just before each button, since Remove all and
                                  // Cancel each raise their own question.
                                  answer = c.answerRemoveAll;
                                  Press(1109);
                                  EXPECT_EQ(holes.GetSize(), c.answerRemoveAll == IDYES ? 0 : 1);
                                  answer = c.answerCancel;
                                  Press(IDCANCEL);
                              });
        EXPECT_EQ(r, c.result);
        ASSERT_EQ(holes.GetSize(), c.left);
        // Two messages in total: removing single holes asks nothing.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "Are you sure ?");
        EXPECT_EQ(messages[1], "Do you really want to exit without saving actual data?");
        constexpr double kCentres[] = {-50, 10, 60};
        // The centres are compared only in the pass that restores the list; the other one ends
        // with a single hole.
        for (int i = 0; c.left == 3 && i < 3; ++i)
            EXPECT_NEAR(holes.GetAt(i)->PcMM.x, kCentres[i], 1e-9);
        // Rebuilds the starting list, because the first pass ends with only one hole in it.
        holes.RemoveAll();
        AddRectangleHole(-50, 0, 40, 50);
        AddRectangleHole(10, 0, 20, 50);
        AddRectangleHole(60, 0, 10, 50);
    }
}

TEST_F(HoleEditorTest, CopiedHolesPasteIntoAnotherPartBoundToItsOutline)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    AddRectangleHole(-50, 0, 40, 50);
    // Turns the first hole into one shaped after the part's outline, so pasting has to fit it to
    // the new part instead of only copying numbers.
    holes.GetAt(0)->SetQuadShape(VERTEX{-80, -30, 0, 0}, VERTEX{-20, -30, 0, 0}, VERTEX{-20, 30, 0, 0},
                                 VERTEX{-80, 30, 0, 0}, 5, 1, kAlleggShapedHole, 0);
    AddRectangleHole(40, 0, 20, 20);
    Run(2,
        [&]
        {
            // The clipboard is still empty at this point; pressing Copy must enable Paste in the
            // same dialog straight away.
            EXPECT_FALSE(Item(1299)->isEnabled());
            Press(2165);
            EXPECT_TRUE(Item(1299)->isEnabled());
            Press(IDOK);
        });
    ASSERT_EQ(GetHoleClipboard().GetSize(), 2);
    // A second part, 400 x 300: the shaped hole follows its outline.
    CCadObject other;
    other.SetRectangle(VERTEX{-200, -150, 0, 0}, 400, 300, 0, 0);
    CAlleggs second;
    dialog = Make(2, &second);
    // Make always sets the fixture's outline, so it is overridden here before the dialog runs.
    // RunModal is called directly because Run would use the fixture's hole list.
    dialog->m_pOutlineObject = &other;
    RunModal(*dialog,
             [&]
             {
                 EXPECT_TRUE(Item(1299)->isEnabled());
                 Press(1299);
                 ASSERT_EQ(second.GetSize(), 2);
                 for (int i = 0; i < 2; ++i)
                 {
                     // Pasted holes must refer to the outline of the part they land in. A pointer
                     // still naming the first plate would limit them by the wrong shape.
                     EXPECT_EQ(second.GetAt(i)->limitEntity, &other);
                     EXPECT_TRUE(second.GetAt(i)->valid);
                 }
                 EXPECT_EQ(dialog->GetList()->topLevelItemCount(), 2);
                 Press(IDOK);
             });
    EXPECT_EQ(GetHoleClipboard().GetSize(), 2) << "the clipboard outlives the dialogs";
}

TEST_F(HoleEditorTest, ReferenceLinesPerModeAndStackedFormerNumbers)
{
    project = LoadBox();
    ASSERT_TRUE(project);
    const int n = project->Formers.GetSize();
    ASSERT_GE(n, 3);
    struct Case
    {
        int mode;
        size_t lines;
        size_t numbers;
    };
    // Modes 0 and 1 draw one line more than there are formers and one number for each; with five
    // formers that is six lines and five numbers. Modes 2 and 4 draw two lines without numbers,
    // and mode -1 draws neither.
    for (const Case& c : {Case{0, static_cast<size_t>(n + 1), static_cast<size_t>(n)},
                          Case{1, static_cast<size_t>(n + 1), static_cast<size_t>(n)}, Case{2, 2, 0},
                          Case{4, 2, 0}, Case{-1, 0, 0}})
    {
        SCOPED_TRACE(c.mode);
        Run(c.mode,
            [&]
            {
                EXPECT_EQ(ReferenceLines().size(), c.lines);
                EXPECT_EQ(Texts().size(), c.numbers);
                // The check box hides the reference lines, whatever the mode.
                qobject_cast<QCheckBox*>(Item(1340))->click();
                EXPECT_EQ(ReferenceLines().size(), 0u) << "only the part and the holes";
            });
    }
    // Scale 0 puts every former at the origin: each number one text height lower.
    dialog = Make(1, &holes);
    dialog->m_dOriginX = 120;
    dialog->m_dScale = 0;
    RunModal(*dialog,
             [&]
             {
                 std::vector<double> levels;
                 for (CCadObject* t : Texts())
                 {
                     // With a scale of 0 the former's own position drops out, and only the origin
                     // of 120 is left as x.
                     EXPECT_NEAR(t->GetTextData()->insertion.x, 120, 1e-9);
                     levels.push_back(t->GetTextData()->insertion.y);
                 }
                 ASSERT_EQ(static_cast<int>(levels.size()), n);
                 // Text height max(0.02 W, 0.05 H) of the 200 x 100 plate: 5.
                 EXPECT_NEAR(levels[0], -50 - 5, 1e-9);
                 for (size_t i = 1; i < levels.size(); ++i)
                     EXPECT_NEAR(levels[i - 1] - levels[i], 5, 1e-9) << i;
             });
}

TEST_F(HoleEditorTest, ModeZeroWithoutFormersDrawsNoReferenceLines)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    // The count of formers plus one does not hold for an empty list: no formers must give no
    // lines, not a single one.
    project->Formers.RemoveAll();
    Run(0, [&] { EXPECT_EQ(ReferenceLines().size(), 0u); });
}

TEST_F(HoleEditorTest, HoleNumbersSitAtTheCentreOfBothMirroredCopies)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    // The mirrored hole has copies at x = 50 and x = -50. It gets a single number at their common
    // centre, x = 0, while y stays at 20.
    AddRectangleHole(50, 20, 20, 10, 1);
    AddRectangleHole(0, -30, 10, 10);
    Run(2,
        [&]
        {
            // Mode 2 shows no numbers until this box is ticked.
            qobject_cast<QCheckBox*>(Item(1244))->click();
            std::vector<VERTEX> at;
            for (CCadObject* t : Texts())
                at.push_back(t->GetTextData()->insertion);
            // The numbers follow the drawing order, in which the selected hole comes last, so the
            // second hole's number is found first.
            ASSERT_EQ(at.size(), 2u);
            // The unselected second hole first, then the selected first one.
            EXPECT_NEAR(at[0].x, 0, 1e-6);
            EXPECT_NEAR(at[1].x, 0, 1e-6);
            EXPECT_NEAR(at[1].y, 20, 1e-6);
        });
}

TEST_F(HoleEditorTest, BadInputLosesNothing)
{
    // A missing project where the mode needs one: nothing is set up, the list stays.
    AddRectangleHole(0, 0, 20, 20);
    Run(0,
        [&]
        {
            // Called directly instead of through a button press, because the return value shows
            // that the command was refused.
            EXPECT_FALSE(dialog->OnCommand(1104));
            EXPECT_EQ(holes.GetSize(), 1);
            Press(IDCANCEL);
        });
    EXPECT_EQ(holes.GetSize(), 1);
    project = OpenBox();
    ASSERT_TRUE(project);
    // An invalid hole leaves the list at the first fill, without a message.
    holes.AddNew()->SetQuadShape(VERTEX{0, 0, 0, 0}, VERTEX{2, 0, 0, 0}, VERTEX{2, 2, 0, 0},
                                 VERTEX{0, 2, 0, 0}, 5, 0, kAlleggHole, 0);
    Run(2,
        [&]
        {
            EXPECT_EQ(holes.GetSize(), 1);
            EXPECT_EQ(dialog->GetList()->topLevelItemCount(), 1);
            // NaN and huge values in the edits.
            for (const char* v : {"nan", "1e300", "-1e300"})
            {
                SetText(1257, v);
                SetText(2064, v);
                SetText(2067, v);
                Press(1065);
                Press(1105);
                Press(1104);
            }
            Press(IDOK);
        });
    // Covers both runs above: neither the missing project nor the bad values may raise a message
    // box.
    EXPECT_TRUE(messages.empty());
    // Whatever the attempts added or changed, each hole left in the list must be valid and have a
    // finite centre.
    for (int i = 0; i < holes.GetSize(); ++i)
    {
        EXPECT_TRUE(std::isfinite(holes.GetAt(i)->PcMM.x)) << i;
        EXPECT_TRUE(holes.GetAt(i)->valid) << i;
    }
    // An empty outline: the preview shows no part, no crash.
    CCadObject empty;
    CAlleggs none;
    dialog = Make(2, &none);
    dialog->m_pOutlineObject = &empty;
    RunModal(*dialog,
             [&]
             {
                 Press(1104);
                 Press(1107);
                 Press(IDOK);
             });
}

TEST_F(HoleEditorTest, PictureOfTheBoxSideWithAHoleInADrag)
{
    project = LoadBox();
    ASSERT_TRUE(project);
    // The fixture is unsheeted: a uniform sheeting gives it its lateral sides.
    if (project->TipoCopertura == 0)
        project->TipoCopertura = 1;
    // The lateral sides are created from the sheeted project, so the sheeting has to be applied
    // before the next call.
    ASSERT_TRUE(project->ApplySheetingThroughDenseFormers(false));
    project->CreateLateralSidesStep1(0, false);
    // Checked before the side is used as the outline; with no curves its extents would give no
    // useful positions for the holes.
    ASSERT_GT(project->LateralSides[0].GetSize(), 0);
    sideCurves = &project->LateralSides[0];
    // Cleared first, so the check after installing proves that the installation itself filled the
    // seam.
    ShapeEditorDialogs().customHoles = nullptr;
    InstallShapeEditorDialogs();
    ASSERT_TRUE(static_cast<bool>(ShapeEditorDialogs().customHoles));
    Run(0,
        [&]
        {
            CRectD e;
            sideCurves->GetExtents(&e, FALSE);
            // The fields are filled before any hole exists: they supply the position and size of
            // the next ellipse or rectangle.
            qobject_cast<CEditDoubleUM*>(Item(1257))->SetValue(e.CenterPoint().x - 150);
            qobject_cast<CEditDoubleUM*>(Item(1071))->SetValue(e.CenterPoint().y);
            qobject_cast<CEditDoubleUMPos*>(Item(2064))->SetValue(60);
            qobject_cast<CEditDoubleUMPos*>(Item(2067))->SetValue(0.5 * e.Height());
            Press(1107);
            Press(1105);
            ASSERT_EQ(holes.GetSize(), 2);
            // The rectangle was added last and is the selected one, so Apply moves it alone. The
            // ellipse stays 150 left of the middle, which leaves the two centres 300 apart.
            qobject_cast<CEditDoubleUM*>(Item(1257))->SetValue(e.CenterPoint().x + 150);
            Press(1065);
            editor()->Zoom(2.25, false);
            const CAllegg* h = holes.GetAt(1);
            // Take the rectangle's top edge grip and drag it upwards.
            const VERTEX grip{h->PcMM.x, h->PcMM.y + h->Value2MM / 2, 0, 0};
            Click(Pixel(grip.x, grip.y));
            // Stops here if the click missed the grip, since the picture would then show no drag.
            ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
            // There is no second click, so the drag is still running when the picture is taken.
            Move(Pixel(grip.x, grip.y + 0.15 * e.Height()));
            // Lets the pending repaint happen before the dialog is captured.
            QApplication::processEvents();
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            const QPixmap shot = dialog->grab();
            ASSERT_FALSE(shot.isNull());
            shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "dial_custom_alleggs.png");
            shot.save("/tmp/dial_custom_alleggs.png");
        });
}
} // namespace

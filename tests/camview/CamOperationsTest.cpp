// The CAM view's editing operations behind the steps and words: layer rights, copies and
// mirrors, the clipboard file (CAM to CAM, CAD to CAM, inches, base point, foreign and cut
// files), the origin, object properties, start points and senses of rotation, bridges
// (automatic, add, move, delete, parameters), new and modified toolpaths, the inquiries.
#include "CamProjectFixture.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamCommands.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DlgBridges.h"
#include "camview/DlgToolpathParams.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoMemory.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/CadObjectCam.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

using namespace camfixture;

namespace
{
// Fixture that drives a real CAM child frame without user input. Words go in through ParseCommand,
// points and typed answers through the view's step methods, and dialogs are answered by hooks.
// Results are read from the drawing, from the undo list and from the text of the edit pane. The
// drawing comes from the project fixture, so the tests rely on its fixed geometry: the square, for
// example, spans 125 to 165 in x and 20 to 60 in y.
class CamOperationsTest : public ::testing::Test
{
protected:
    CamOperationsTest()
    {
        // Message boxes are answered with OK and their text is collected in boxes, so a refusal
        // does not block the run and its wording can be checked. The handler captures this, which
        // is why the destructor has to replace it before the fixture goes away.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                boxes += text;
                boxes += "\n";
                return IDOK;
            });
        // The global folder must be read before the next line overwrites it, since the destructor
        // puts this value back. The tests then work with a temporary folder that lives as long as
        // the fixture.
        savedShared = g_strSharedDataFolder;
        g_strSharedDataFolder = (shared.path() + "/").toUtf8().constData();
        area.resize(1000, 700);
        area.show();
        // The object pointers are copied here for short access. They point into the document that
        // is moved into the frame below and are used throughout the tests, so the document must
        // keep the same objects when it changes hands.
        square = p.square;
        plate = p.plate;
        groove = p.groove;
        frame = new CChildFrameCam(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        // The sub-window now belongs to the MDI area, so the fixture holds frame, view, pane, d
        // and c as plain pointers and deletes none of them. They are valid until area is
        // destroyed, which happens after the destructor body has run.
        area.addSubWindow(frame);
        frame->showMaximized();
        // Lets Qt deliver the pending show and resize events, so that the view has its final size
        // before a test zooms or measures pixels.
        QApplication::processEvents();
        view = frame->GetView();
        pane = frame->GetPane();
        d = view->GetDrawing();
        c = d->GetCurves();
        // Comes last, so that whatever building the project and opening the view recorded does not
        // mix with the undo steps a test makes.
        d->ResetUndoStep();
    }
    ~CamOperationsTest() override
    {
        // The seams, the shared folder, the clipboard base offset and the message box handler are
        // global state. They must all be put back here, or the next test would start with hooks
        // whose captured variables no longer exist or with another test's paste offset.
        CamViewCommandSeams().runDialog = {};
        // Clears the count of changes while the drawing still exists; the frame is destroyed with
        // area right after this body.
        d->modifiedCount = 0;
        g_strSharedDataFolder = savedShared;
        CClipboardFile::BaseOffset() = VERTEX{};
        SetMessageBoxHandler({});
    }
    static CRectD Box(CCadObject* o)
    {
        CRectD r;
        o->GetExtents(&r);
        return r;
    }
    CString UndoName() const
    {
        CString s;
        d->undo.GetUndoName(&s);
        return s;
    }
    // Deselects the whole drawing first, so the result does not depend on what an earlier step of
    // the same test left selected.
    void SelectOnly(std::initializer_list<CCadObject*> objects)
    {
        c->SelectAll(FALSE, 0);
        for (CCadObject* o : objects)
            o->Select(TRUE, 0);
    }
    bool PaneHas(const char* text) const { return pane->GetText().Find(text) != -1; }
    // Runs a command word as the command line would. The pane is emptied first, so a later PaneHas
    // sees text written since this word and not a leftover. The return value 1 means the word was
    // recognised and handled, not that it changed something: words refused by a locked layer or a
    // bad clipboard file return 1 as well.
    void Word(const char* word)
    {
        pane->SetText(CString());
        ASSERT_EQ(view->ParseCommand(word, false), 1) << word;
    }
    // Answers the current step with world coordinates directly, without a mouse event, so the
    // outcome does not depend on zoom or window size. What it does depends on the step the
    // preceding word has set.
    void Click(double x, double y) { view->AnswerCommandStep(MakeVertex(x, y), CPoint(-1, -1), 0); }
    // Counts objects that are not marked erased. Erased objects can still be in the list, as ERASE
    // and CUTCLIP show, so after an undo or an erase this count tells more than GetSize.
    int Alive() const
    {
        int n = 0;
        for (CCadObject* o : *c)
            n += o->IsErased() ? 0 : 1;
        return n;
    }
    // The object at the end of the list, which is where copies and pasted objects are added. It
    // does not skip erased objects, so it is meaningful right after an addition or its redo, and
    // the list must not be empty.
    CCadObject* Last() const { return c->GetAt(c->GetSize() - 1); }

    // Declared before area and therefore destroyed after it, so the window and its document go
    // first.
    CamProject p;
    QTemporaryDir shared;
    CString savedShared;
    CString boxes;
    QMdiArea area;
    CChildFrameCam* frame = nullptr;
    CViewCam* view = nullptr;
    CViewCam_EditPanel* pane = nullptr;
    CCamDrawing* d = nullptr;
    CGVKCurves* c = nullptr;
    CCadObject* square = nullptr;
    CCadObject* plate = nullptr;
    CCadObject* groove = nullptr;
};

// The numbers are given in the order left, bottom, right, top. Bottom and top are compared through
// min and max, so the check holds whichever way up the rectangle stores its y values.
void ExpectBox(const CRectD& r, double l, double b, double rt, double t, const std::string& what)
{
    EXPECT_NEAR(r.left, l, 1e-6) << what;
    EXPECT_NEAR(r.right, rt, 1e-6) << what;
    EXPECT_NEAR(std::min(r.top, r.bottom), b, 1e-6) << what;
    EXPECT_NEAR(std::max(r.top, r.bottom), t, 1e-6) << what;
}

// ---- layer rights ----

TEST_F(CamOperationsTest, LayerRightsPerKindOfCommand)
{
    // The cases change the flags of the current layer, while words such as ERASE concern the layer
    // of the selected object. The check that both are the same layer lets one pair of flags serve
    // every case.
    CCadLayer* layer = c->GetLayers()->GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(c->GetObjectLayer(square), layer);
    struct Case
    {
        const char* name;
        int add, lock, command;
        const char* word;
        int expected;
        const char* message;
    };
    // Each row sets the layer flags, a running command and a word, then names the expected answer.
    // Either the word or the command can trigger a refusal: TEXTM is refused by its word with
    // command 0, rotate by its number 65 with an empty word. Add off stops new objects but not a
    // move (64), and a lock does not matter while nothing is being run.
    const Case cases[] = {
        {"all on", 1, 0, 64, "", 1, nullptr},
        {"TEXTM with Add off", 0, 0, 0, "TEXTM", 0, "cannot add new objects"},
        {"adding kind with Add off", 0, 0, 10, "", 0, "cannot add new objects"},
        {"move with Add off", 0, 0, 64, "", 1, nullptr},
        {"ERASE on a locked layer", 1, 1, 0, "ERASE", 0, "'Lock=on'"},
        {"CUTCLIP on a locked layer", 1, 1, 0, "CUTCLIP", 0, "'Lock=on'"},
        {"rotate on a locked layer", 1, 1, 65, "", 0, "'Lock=on'"},
        {"idle on a locked layer", 1, 1, 0, "", 1, nullptr},
        {"paste on an Edit=off layer", 0, 0, 26, "", 0, "(Edit=off)"},
    };
    for (const Case& k : cases)
    {
        // Selection, flags, command and collected boxes are set anew in every round, so no case
        // depends on the one before it.
        SelectOnly({square});
        layer->add = k.add;
        layer->lock = k.lock;
        view->m_nCommand = k.command;
        boxes.Empty();
        EXPECT_EQ(view->CheckLayerRights(k.word), k.expected) << k.name;
        if (k.message)
        {
            EXPECT_NE(boxes.Find(k.message), -1) << k.name << ": " << boxes.GetString();
            // A refusal must also end the running command; otherwise the next click would go on
            // with an edit the layer does not permit.
            EXPECT_EQ(view->m_nCommand, 0) << k.name;
        }
        else
            EXPECT_TRUE(boxes.IsEmpty()) << k.name;
    }
    // The guarded words stop at a refusal.
    SelectOnly({square});
    // After the table, this goes through the command words themselves, to show that they ask for
    // the rights before they touch the object.
    layer->lock = 1;
    Word("ERASE");
    Word("CUTCLIP");
    EXPECT_FALSE(square->IsErased());
    layer->add = 1;
    layer->lock = 0;
}

// ---- copy, mirror and the selection pass ----

TEST_F(CamOperationsTest, WordsWithoutSelectionStartASelectionPass)
{
    const struct
    {
        const char* word;
        const char* verb;
    } cases[] = {{"COPY", "copy"},   {"MIRROR", "mirror"},   {"ERASE", "remove"},
                 {"MOVE", "moving"}, {"ROTATE", "rotating"}, {"SCALE", "scaling"}};
    for (const auto& k : cases)
    {
        c->SelectAll(FALSE, 0);
        Word(k.word);
        // With nothing selected the word is not started. It is kept as the pending word, the
        // marker 246 says that a selection pass is on, and the command number stays 0 until Enter
        // runs the word again.
        EXPECT_STREQ(view->m_strPendingWord.GetString(), k.word);
        EXPECT_EQ(view->m_nSelectionMarker, 246);
        EXPECT_EQ(view->m_nCommand, 0);
        CString expected;
        expected.Format("Select objects for %s, then press 'Enter'", k.verb);
        EXPECT_TRUE(PaneHas(expected.GetString())) << pane->GetText().GetString();
    }
}

// Plays the whole selection pass: a word without a selection, then a selection, then an empty line
// as Enter. The marker must be cleared and the pending word started as if the objects had been
// selected beforehand.
TEST_F(CamOperationsTest, EnterInASelectionPassRerunsTheWordThroughTheSharedCommandLine)
{
    const struct
    {
        const char* word;
        int command, step;
    } cases[] = {{"MOVE", 64, 247}, {"COPY", 28, 163}, {"ERASE", 0, 0}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.word);
        c->SelectAll(FALSE, 0);
        view->RunCommandWord(k.word);
        // The body's marker is the one the shared command line reads.
        ASSERT_EQ(static_cast<CDrawingView*>(view)->m_nSelectionMarker, 246);
        square->Select(TRUE, 0);
        const int alive = Alive();
        view->RunCommandWord("");
        EXPECT_EQ(view->m_nSelectionMarker, 0);
        EXPECT_EQ(view->m_nCommand, k.command);
        EXPECT_EQ(view->m_nStep, k.step);
        // ERASE needs no points, so it is finished as soon as Enter is pressed and leaves command
        // 0. MOVE and COPY now wait for their first point.
        if (k.command == 0)
        {
            EXPECT_EQ(Alive(), alive - 1) << "erased";
        }
        // MOVE and COPY are still waiting for a point here, so the command is cancelled before the
        // next word starts.
        view->CancelCommand(FALSE);
    }
}

TEST_F(CamOperationsTest, CopyByPointsAndMultipleCopies)
{
    SelectOnly({square});
    const int before = Alive();
    Word("COPY");
    EXPECT_EQ(view->m_nCommand, 28);
    EXPECT_EQ(view->m_nStep, 163);
    // The copy is shifted by the second point minus the first: (225, 30) - (125, 20) = (100, 10).
    // The box 125..165 by 20..60 therefore becomes 225..265 by 30..70, and the source stays where
    // it was.
    Click(125, 20);
    EXPECT_EQ(view->m_nStep, 164);
    Click(225, 30);
    EXPECT_EQ(Alive(), before + 1);
    ExpectBox(Box(Last()), 225, 30, 265, 70, "copy");
    ExpectBox(Box(square), 125, 20, 165, 60, "source");
    EXPECT_FALSE(Last()->IsSelected());
    EXPECT_TRUE(PaneHas("Copied 1 object"));
    EXPECT_STREQ(UndoName().GetString(), "Copy of 1 objects");
    EXPECT_EQ(view->m_nCommand, 0);
    view->UndoWithReport();
    EXPECT_EQ(Alive(), before);
    view->RedoWithReport();
    EXPECT_EQ(Alive(), before + 1);

    // Multiple: the step stays until Esc; Enter uses the base point as the displacement.
    Word("COPY");
    EXPECT_TRUE(view->AnswerTypedStep("M"));
    EXPECT_TRUE(view->m_bCopyMultiple);
    Click(125, 20);
    Click(125, 120);
    // Both copies are measured from the base point (125, 20), not from the previous click. The
    // second one is shifted by (100, 100) and lands at 225..265 by 120..160. The count is three
    // above the start because the redone first copy is still there.
    Click(225, 120);
    EXPECT_EQ(view->m_nStep, 164);
    EXPECT_EQ(Alive(), before + 3);
    ExpectBox(Box(Last()), 225, 120, 265, 160, "second multiple copy");
    view->EndCommand(FALSE, FALSE, FALSE, FALSE);
    Word("COPY");
    Click(10, 0);
    // Enter in place of a second point takes the base point itself as the shift, so the base (10,
    // 0) moves the copy by 10 in x, from 125..165 to 135..175.
    EXPECT_TRUE(view->AnswerTypedStep(""));
    ExpectBox(Box(Last()), 135, 20, 175, 60, "copy by the base point as displacement");
}

// Mirrors the square about the vertical line x = 120, where x becomes 240 - x: 125 turns into 115
// and 165 into 75, while y is unchanged. An empty answer counts as No, the default shown in the
// prompt, and then the object itself is mirrored.
TEST_F(CamOperationsTest, MirrorAsksForCopyAndRefusesOnePointLines)
{
    const struct
    {
        const char* answer;
        bool copy;
    } cases[] = {{"Y", true}, {"N", false}, {"", false}};
    for (const auto& k : cases)
    {
        SelectOnly({square});
        const int before = Alive();
        const int steps = d->undo.GetUndoCount();
        Word("MIRROR");
        EXPECT_EQ(view->m_nStep, 165);
        Click(120, 0);
        // The second point equals the first, which gives no direction to mirror about. It is
        // refused and the step stays at 166, so the next click can still supply a proper second
        // point.
        Click(120, 0);
        EXPECT_EQ(view->m_nStep, 166) << "a line of one point asks again";
        Click(120, 50);
        EXPECT_EQ(view->m_nStep, 167);
        EXPECT_TRUE(PaneHas("Copy to new objects? [Yes/No] <N>: "));
        EXPECT_TRUE(view->AnswerTypedStep(k.answer));
        EXPECT_EQ(Alive(), before + (k.copy ? 1 : 0)) << k.answer;
        ExpectBox(Box(k.copy ? Last() : square), 75, 20, 115, 60, k.answer);
        EXPECT_STREQ(UndoName().GetString(), "Mirroring of 1 objects");
        view->UndoWithReport();
        ExpectBox(Box(square), 125, 20, 165, 60, k.answer);
        // Each answer makes a single undo step, so one undo must bring the count back to its old
        // value with or without a new object.
        EXPECT_EQ(d->undo.GetUndoCount(), steps);
    }
}

// An edit whose result would leave the coordinate range must be refused as a whole: it returns
// false, reports in the pane, adds no object, records no undo step and leaves the square
// untouched. The range has to be checked before the first change is made.
TEST_F(CamOperationsTest, EditsThatWouldLeaveTheCoordinateRangeAreRefused)
{
    SelectOnly({square});
    const int steps = d->undo.GetUndoCount(), count = c->GetSize();
    const struct
    {
        const char* name;
        std::function<bool()> run;
    } cases[] = {
        {"move", [this] { return view->MoveSelected(1e200, 0); }},
        {"move a copy", [this] { return view->MoveSelected(0, -1e300, TRUE); }},
        {"scale", [this] { return view->ScaleSelected(MakeVertex(0, 0), 1e150, FALSE); }},
    };
    for (const auto& k : cases)
    {
        pane->SetText(CString());
        EXPECT_FALSE(k.run()) << k.name;
        EXPECT_TRUE(PaneHas("Impossible to apply the command")) << k.name;
        EXPECT_EQ(d->undo.GetUndoCount(), steps) << k.name;
        EXPECT_EQ(c->GetSize(), count) << k.name;
        ExpectBox(Box(square), 125, 20, 165, 60, k.name);
    }
    // Copies placed past the range are not added either.
    Word("COPY");
    Click(0, 0);
    Click(1e200, 0);
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
    // GetSize is used here and not Alive, because an object that was added and then marked erased
    // could still sit in the list and would show up in this count.
    EXPECT_EQ(c->GetSize(), count);
}

// ---- clipboard ----

TEST_F(CamOperationsTest, ClipboardCamToCamDropsGeneratedCurves)
{
    // The passes must exist before the copy. Without this and the check after it, the later test
    // for empty CurvesA would pass even if the clipboard did carry generated curves.
    d->GenerateToolpaths(FALSE);
    ASSERT_GT(plate->cam->CurvesA->GetSize(), 0);
    SelectOnly({plate, square});
    Word("COPYCLIP");
    EXPECT_TRUE(PaneHas("Copied 2 objects"));
    ASSERT_TRUE(CCadDrawing::IsClipboardFile(CCadDrawing::GetClipboardFilePath()));

    const int before = c->GetSize();
    Word("PASTEORIG");
    ASSERT_EQ(c->GetSize(), before + 2);
    EXPECT_TRUE(PaneHas("Pasted 2 objects"));
    EXPECT_STREQ(UndoName().GetString(), "Pasting of 2 objects");
    for (int i = before; i < c->GetSize(); ++i)
    {
        CCadObject* o = c->GetAt(i);
        ASSERT_NE(o->cam, nullptr);
        EXPECT_EQ(o->cam->CurvesA->GetSize(), 0) << "generated passes come along";
        EXPECT_FALSE(o->IsSelected());
    }
    // The pasted objects follow one another at the end of the list: the plate at index before, the
    // square after it. PASTEORIG asks for no point and keeps the source coordinates.
    ExpectBox(Box(c->GetAt(before + 1)), 125, 20, 165, 60, "pasted at its place");
    EXPECT_EQ(c->GetAt(before)->cam->Bridges.GetSize(), 1) << "bridges come along";
    view->UndoWithReport();
    EXPECT_EQ(Alive(), before);

    // PASTECLIP places the lower-left corner at the click; COPYBASE gives the offset.
    SelectOnly({square});
    Word("COPYBASE");
    EXPECT_EQ(view->m_nStep, 162);
    // The offset is the picked base point minus the lower-left corner of the selection: (130, 25)
    // - (125, 20) = (5, 5). It is kept in static state shared by the clipboard commands, not in
    // the view.
    Click(130, 25);
    EXPECT_NEAR(CClipboardFile::BaseOffset().x, 5, 1e-9);
    EXPECT_NEAR(CClipboardFile::BaseOffset().y, 5, 1e-9);
    Word("PASTECLIP");
    EXPECT_EQ(view->m_nCommand, 26);
    EXPECT_EQ(view->m_nStep, 161);
    // The corner goes to the click minus the offset, 200 - 5 = 195, and the square with side 40
    // reaches 235. The point picked as the base thus ends up under the click.
    Click(200, 200);
    ExpectBox(Box(Last()), 195, 195, 235, 235, "pasted by the base point");
    // COPYCLIP after a copy with base point writes the offset 0.
    SelectOnly({square});
    Word("COPYCLIP");
    Word("PASTECLIP");
    // With the offset back at 0 the corner lands exactly on the click. Had the earlier 5 remained,
    // the box would start at 295.
    Click(300, 300);
    ExpectBox(Box(Last()), 300, 300, 340, 340, "pasted at its corner");
}

TEST_F(CamOperationsTest, ClipboardFromAnInchCadDrawingIsScaledAndMadeReadyForCam)
{
    CGVKCurves cad;
    cad.SetUnit("inch", "in", 25.4);
    // A square from (1, 1) to (3, 3) in inches. It is made in a plain curve list, outside the open
    // drawing, to stand for a part copied in the CAD view.
    CCadObject* part = cad.AddNew();
    SetRegion(part, Square(1, 1, 2));
    part->Select(TRUE, 0);
    ASSERT_TRUE(CClipboardFile::Store(&cad, MakeVertex(1, 1), CClipboardFile::kFromCad));
    const int before = c->GetSize();
    Word("PASTEORIG");
    ASSERT_EQ(c->GetSize(), before + 1);
    // Scaled by 25.4 about the base point (1, 1).
    ExpectBox(Box(Last()), 1, 1, 1 + 2 * 25.4, 1 + 2 * 25.4, "inch part");
    EXPECT_NE(Last()->cam, nullptr) << "the CAM look is applied";
}

TEST_F(CamOperationsTest, ForeignCutOrHugeClipboardFilesChangeNothing)
{
    const CString path = CCadDrawing::GetClipboardFilePath();
    SelectOnly({square});
    Word("COPYCLIP");
    // The bytes of a valid clipboard file serve as the source of the damaged ones, so each case
    // differs from a readable file in just the one way its name tells.
    std::string good;
    ASSERT_TRUE(LoadFileBytes(path.GetString(), good));
    CGVKCurves huge;
    huge.SetUnit("inch", "in", 25.4);
    CCadObject* far = huge.AddNew();
    // In inches the far corner is at 1.1e149, and writing it must succeed. Converted to
    // millimetres it reaches about 2.8e150, so the reading side must check the coordinates after
    // the scaling, not before.
    SetRegion(far, Square(1e149, 1e149, 1e148));
    far->Select(TRUE, 0);
    std::vector<BYTE> hugeBytes;
    ASSERT_TRUE(CClipboardFile::Write(&huge, path, VERTEX{}, CClipboardFile::kFromCad, &hugeBytes));

    std::string foreign = good;
    foreign[0] = static_cast<char>(foreign[0] + 1);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"foreign stamp", foreign},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut before the flag", good.substr(0, good.size() - 2)},
        {"only the stamp", good.substr(0, 4)},
        {"past the coordinate range in mm", std::string(hugeBytes.begin(), hugeBytes.end())},
    };
    for (const auto& k : cases)
    {
        ASSERT_TRUE(SaveFileBytes(path.GetString(), k.bytes.data(), k.bytes.size())) << k.name;
        const int before = c->GetSize(), steps = d->undo.GetUndoCount();
        // Both words must find the damage before they do anything. PASTECLIP in particular must
        // refuse before it asks for a point, hence the check that no command is left running.
        for (const char* word : {"PASTEORIG", "PASTECLIP"})
        {
            Word(word);
            EXPECT_TRUE(PaneHas("Action cannot be completed")) << k.name << " " << word;
            EXPECT_EQ(c->GetSize(), before) << k.name;
            EXPECT_EQ(d->undo.GetUndoCount(), steps) << k.name;
            EXPECT_EQ(view->m_nCommand, 0) << k.name;
        }
    }
}

TEST_F(CamOperationsTest, CutclipErasesWhatItWrote)
{
    SelectOnly({square});
    Word("CUTCLIP");
    EXPECT_TRUE(square->IsErased());
    EXPECT_TRUE(PaneHas("Cut 1 object"));
    EXPECT_STREQ(UndoName().GetString(), "Cutting of 1 objects");
    view->UndoWithReport();
    EXPECT_FALSE(square->IsErased());
    const int before = c->GetSize();
    // Undo brings the cut object back but leaves the clipboard file alone, so what was cut can
    // still be pasted afterwards.
    Word("PASTEORIG");
    EXPECT_EQ(c->GetSize(), before + 1);
}

// ---- origin, properties ----

TEST_F(CamOperationsTest, OriginMoveShiftsObjectsAndRectangles)
{
    d->namedViews.Set("Front", CRectD(MakeVertex(0, 0), MakeVertex(100, 50)));
    const CRectD limits = d->limits;
    const int steps = d->undo.GetUndoCount();
    // Refused origins return false and leave neither a shift nor an undo step: a shift of about
    // 6.4e-8 is too small to count, NaN is no position, and 1e200 would throw the objects out of
    // range.
    EXPECT_FALSE(view->MoveOrigin(5e-8, 4e-8));
    EXPECT_FALSE(view->MoveOrigin(std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_FALSE(view->MoveOrigin(0, 1e200)) << "past the coordinate limit";
    ExpectBox(Box(square), 125, 20, 165, 60, "refused origins");
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
    Word("MOVE_UCS_ORIGIN");
    EXPECT_EQ(view->m_nCommand, 93);
    EXPECT_EQ(view->m_nStep, 351);
    // The clicked point becomes (0, 0), so its coordinates are subtracted everywhere: the square
    // goes from 125, 20 to 115, 15. Named views and the drawing limits must follow, or they would
    // frame a different part of the drawing.
    Click(10, 5);
    ExpectBox(Box(square), 115, 15, 155, 55, "moved");
    EXPECT_STREQ(UndoName().GetString(), "New origin point");
    EXPECT_NEAR(d->namedViews.Find("Front")->rect.left, -10, 1e-9);
    EXPECT_NEAR(d->limits.left, limits.left - 10, 1e-9);
    view->UndoWithReport();
    ExpectBox(Box(square), 125, 20, 165, 60, "undone");
    view->RedoWithReport();
    ExpectBox(Box(square), 115, 15, 155, 55, "redone");
}

// The rectangles are not drawing objects, so undo and redo have to carry them separately. All
// comparisons are made against the values from before the move, which also shows up a shift that
// is applied twice.
TEST_F(CamOperationsTest, UndoAndRedoOfAnOriginMoveCarryTheRectanglesAndTheVisibleArea)
{
    d->namedViews.Set("Front", CRectD(MakeVertex(0, 0), MakeVertex(100, 50)));
    // Values unlike the other rectangles, so that mixing up the peeked extents with the extents or
    // the limits would be noticed.
    d->peekedExtents = CRectD(MakeVertex(1, 2), MakeVertex(3, 4));
    // Zoomed in, so that the view has room to follow.
    view->ZoomWindow(CRectD(MakeVertex(60, 30), MakeVertex(120, 70)), false);
    const CRectD limits = d->limits, extents = d->extents, peeked = d->peekedExtents;
    const CRectD visible = view->GetVisibleWorldRect();
    ASSERT_TRUE(view->MoveOrigin(10, 5));
    const auto expectShifted = [&](double dx, double dy, const char* when)
    {
        SCOPED_TRACE(when);
        const CRectD front(MakeVertex(0, 0), MakeVertex(100, 50));
        // The visible area follows to the pixel its scroll bars allow.
        const double pixel = 3 * view->PixelsToWorld(1);
        struct Pair
        {
            CRectD now, was;
            double tolerance;
        };
        for (const Pair& p :
             {Pair{d->limits, limits, 1e-6}, Pair{d->extents, extents, 1e-6},
              Pair{d->peekedExtents, peeked, 1e-6}, Pair{d->namedViews.Find("Front")->rect, front, 1e-6},
              Pair{view->GetVisibleWorldRect(), visible, pixel}})
        {
            EXPECT_NEAR(p.now.left, p.was.left + dx, p.tolerance);
            EXPECT_NEAR(p.now.bottom, p.was.bottom + dy, p.tolerance);
            EXPECT_NEAR(p.now.right, p.was.right + dx, p.tolerance);
            EXPECT_NEAR(p.now.top, p.was.top + dy, p.tolerance);
        }
    };
    expectShifted(-10, -5, "moved");
    view->UndoWithReport();
    expectShifted(0, 0, "undone");
    view->RedoWithReport();
    expectShifted(-10, -5, "redone");
    // Another kind of step moves none of them.
    SelectOnly({square});
    Word("ERASE");
    view->UndoWithReport();
    // Undoing an erase must leave the earlier origin move in force, so the expected shift is still
    // (-10, -5) and not (-10, -5) applied or taken back once more.
    expectShifted(-10, -5, "an erase undone");
}

TEST_F(CamOperationsTest, PropertiesStepOnlyWhenTheDialogChangedSomething)
{
    SelectOnly({square});
    const short colour = square->color;
    // The hook stands in for the dialog and changes the object itself. The old state must
    // therefore be saved for undo before the hook is called, otherwise the undo below could not
    // return the former colour.
    view->m_editHooks.properties = [this](CViewCam*)
    {
        square->SetColor(3);
        return TRUE;
    };
    Word("PROPERTY");
    EXPECT_EQ(square->color, 3);
    // The texts as the string table gives them.
    EXPECT_TRUE(PaneHas("Modifying 1 object"));
    EXPECT_STREQ(UndoName().GetString(), "Modifed 1 objects");
    view->UndoWithReport();
    EXPECT_EQ(square->color, colour);

    const int steps = d->undo.GetUndoCount();
    SelectOnly({square});
    // FALSE means that nothing was changed; the state saved in advance must then not remain as an
    // undo step.
    view->m_editHooks.properties = [](CViewCam*) { return FALSE; };
    Word("PROPERTY");
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
}

TEST_F(CamOperationsTest, ColourAndLayerDialogs)
{
    view->m_editHooks.chooseColor = [](CViewCam*, int* colour)
    {
        *colour = 5;
        return TRUE;
    };
    // The menu item runs the word.
    EXPECT_TRUE(IsCamCommandBuilt(33742));
    EXPECT_TRUE(RunCamCommand(frame, 33742));
    EXPECT_EQ(view->m_nCurrentColor, 5);
    // The hook writes 2 but reports Cancel. The value must be taken over on TRUE alone, and the
    // current colour must not be handed to the dialog as the variable it writes to.
    view->m_editHooks.chooseColor = [](CViewCam*, int* colour)
    {
        *colour = 2;
        return FALSE;
    };
    Word("COLOR");
    EXPECT_EQ(view->m_nCurrentColor, 5) << "Cancel keeps the colour";
    SelectOnly({square});
    view->m_editHooks.layersManager = [this](CViewCam*)
    {
        // Hides the layer while the square is selected. Selected objects that cannot be seen must
        // be dropped from the selection, or the next edit would change them unnoticed. The layer
        // is shown again at the end.
        c->GetObjectLayer(square)->on = 0;
        return TRUE;
    };
    Word("LAYER");
    EXPECT_FALSE(square->IsSelected()) << "objects on hidden layers are deselected";
    c->GetObjectLayer(square)->on = 1;
}

TEST_F(CamOperationsTest, PrintLayoutIsOneStepOnThePrintArea)
{
    CCadObject* edited = nullptr;
    // The hook receives the print area object to edit, and its address is kept to check the type.
    // The parameter area hides the fixture's MDI area inside this lambda.
    view->m_editHooks.printLayout = [&edited](CViewCam*, CCadObject* area)
    {
        edited = area;
        return TRUE;
    };
    SelectOnly({square});
    Word("LAYOUT");
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetType(), CAD_OBJ_PRINT_AREA);
    EXPECT_FALSE(square->IsSelected());
    EXPECT_TRUE(PaneHas("Printing layout modified"));
    EXPECT_STREQ(UndoName().GetString(), "Modifying printing layout");
    EXPECT_TRUE(view->m_bPrintAreaEdited);
    const int steps = d->undo.GetUndoCount();
    view->m_editHooks.printLayout = [](CViewCam*, CCadObject*) { return FALSE; };
    Word("LAYOUT");
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
}

// ---- start points and senses of rotation ----

TEST_F(CamOperationsTest, StartPointAndReverseAreStepsOnThePickedCurve)
{
    // The start is remembered so that the undo can be compared with it. The groove is open, so its
    // start can only change ends: a pick near x = 120 reverses the curve instead of moving the
    // start along it.
    GeoPoint start;
    ASSERT_TRUE(groove->GetEndPoint(0, &start));
    Word("MOVE_START_POINT");
    EXPECT_EQ(view->m_nCommand, 117);
    EXPECT_EQ(view->m_nStep, 429);
    EXPECT_TRUE(view->m_dc.showCamStartPoints);
    ASSERT_TRUE(view->AnswerPickStep(groove, MakeVertex(120, 104)));
    GeoPoint now;
    ASSERT_TRUE(groove->GetEndPoint(0, &now));
    EXPECT_NEAR(now.x, 120, 1e-6) << "an open curve is reversed";
    EXPECT_TRUE(PaneHas("Starting point moved"));
    EXPECT_STREQ(UndoName().GetString(), "Moving starting point");
    EXPECT_EQ(view->m_nStep, 429) << "the step is asked again";
    view->UndoWithReport();
    ASSERT_TRUE(groove->GetEndPoint(0, &now));
    EXPECT_NEAR(now.x, start.x, 1e-6);

    // A new word replaces the running command, so MOVE_START_POINT, still waiting for a curve,
    // need not be ended first.
    Word("INVERT_ROT");
    EXPECT_EQ(view->m_nStep, 430);
    const BOOL clockwise = CCadObject::IsClockwise(square->GetGeometry(0));
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(145, 20)));
    // The sense is compared with its earlier value and not with a fixed one, so the test does not
    // depend on how the fixture draws the square. The geometry is fetched again for each check.
    EXPECT_NE(CCadObject::IsClockwise(square->GetGeometry(0)), clockwise);
    EXPECT_STREQ(UndoName().GetString(), "Inverting sense of rotation of curve");
    view->UndoWithReport();
    EXPECT_EQ(CCadObject::IsClockwise(square->GetGeometry(0)), clockwise);
    // A click on nothing says so and asks again.
    Word("INVERT_ROT");
    Click(500, 500);
    EXPECT_TRUE(PaneHas("Impossible to apply the command"));
    EXPECT_EQ(view->m_nStep, 430);
}

// ---- bridges ----

TEST_F(CamOperationsTest, AddMoveAndDeleteBridges)
{
    // This reference is read again after undo and redo, so the test depends on those restoring the
    // bridges inside the same cam object.
    CBridgeArray& bridges = square->cam->Bridges;
    ASSERT_EQ(bridges.GetSize(), 0);
    Word("ADD_BRIDGE");
    EXPECT_EQ(view->m_nCommand, 120);
    EXPECT_EQ(view->m_nStep, 431);
    EXPECT_TRUE(view->m_bShowBridges);
    EXPECT_TRUE(PaneHas("[Len<5.0>/Height<2.0>]"));
    // Length and thickness typed, the minimum kept.
    EXPECT_TRUE(view->AnswerTypedStep("L"));
    EXPECT_EQ(view->m_nStep, 432);
    EXPECT_TRUE(view->AnswerTypedStep("8"));
    EXPECT_TRUE(view->AnswerTypedStep("H"));
    // A thickness below the minimum is not refused but raised to it, and the command goes back to
    // step 431 so that a bridge can be placed at once.
    EXPECT_TRUE(view->AnswerTypedStep("0.001"));
    EXPECT_EQ(view->m_nStep, 431);
    EXPECT_DOUBLE_EQ(view->m_dDefaultBridgeLength, 8);
    EXPECT_DOUBLE_EQ(view->m_dDefaultBridgeThickness, view->m_dMinBridgeThickness);
    EXPECT_TRUE(view->AnswerTypedStep("H"));
    EXPECT_TRUE(view->AnswerTypedStep("1.5"));

    // The click lies 2 below the square and is brought onto its bottom edge, y = 20. The length is
    // stored in each bridge, while the height belongs to the array and so holds for all bridges of
    // the region.
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(145, 18)));
    ASSERT_EQ(bridges.GetSize(), 1);
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.x, 145, 1e-6);
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.y, 20, 1e-6) << "on the contour nearest to the click";
    EXPECT_DOUBLE_EQ(bridges.GetAt(0)->Length, 8);
    EXPECT_DOUBLE_EQ(bridges.Height, 1.5);
    EXPECT_STREQ(UndoName().GetString(), "Adding a new bridge to region");
    EXPECT_EQ(view->m_nStep, 431);
    // An island of the plate gets its own contour index.
    ASSERT_TRUE(view->AnswerPickStep(plate, MakeVertex(31, 29)));
    EXPECT_GE(plate->cam->Bridges.GetAt(1)->Contour, 0);
    view->UndoWithReport();
    EXPECT_EQ(plate->cam->Bridges.GetSize(), 1);

    // Move: onto another region refused, along the same region done.
    Word("MOVE_BRIDGE");
    EXPECT_EQ(view->m_nStep, 434);
    pane->SetText(CString());
    // The pick hits the square but no bridge. It still counts as an answer and returns true; the
    // miss is told in the pane.
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(130, 40)));
    EXPECT_TRUE(PaneHas("No bridge selected"));
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(145.2, 20.1)));
    EXPECT_EQ(view->m_nStep, 435);
    pane->SetText(CString());
    // A bridge stays with its region, since it is stored in that region's array. The refusal keeps
    // step 435, so the chosen bridge remains picked and the next click can give a valid place.
    ASSERT_TRUE(view->AnswerPickStep(plate, MakeVertex(50, 15)));
    EXPECT_TRUE(PaneHas("Error: you must specify a point on a contour of the SAME region"));
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.x, 145, 1e-6);
    EXPECT_EQ(view->m_nStep, 435);
    // The click at x = 167 is brought onto the right edge at 165. After the move the bridge is
    // deselected and the command returns to step 434 to pick another one.
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(167, 40)));
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.x, 165, 1e-6);
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.y, 40, 1e-6);
    EXPECT_EQ(bridges.CountSelected(), 0);
    EXPECT_STREQ(UndoName().GetString(), "Moving bridge");
    EXPECT_EQ(view->m_nStep, 434);
    view->UndoWithReport();
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.x, 145, 1e-6);
    // The redo is needed for the next part, which looks for the bridge at its moved place (165,
    // 40).
    view->RedoWithReport();

    // Delete.
    Word("DEL_BRIDGE");
    EXPECT_EQ(view->m_nStep, 436);
    pane->SetText(CString());
    view->AnswerPickStep(square, MakeVertex(130, 40));
    EXPECT_TRUE(PaneHas("No bridge selected"));
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(165, 40)));
    EXPECT_EQ(bridges.GetSize(), 0);
    EXPECT_STREQ(UndoName().GetString(), "Deleting bridge");
    view->UndoWithReport();
    EXPECT_EQ(bridges.GetSize(), 1);
}

TEST_F(CamOperationsTest, BridgeParametersOnTheSelectedBridges)
{
    // The bridges are put in directly, without a command and so without an undo step. Together
    // with the plate's own bridge that makes the 3 that "A" selects below.
    square->cam->Bridges.AddBridge(MakeVertex(145, 20), 5, -1, 2);
    square->cam->Bridges.AddBridge(MakeVertex(165, 40), 5, -1, 2);
    square->cam->Bridges.Height = 2;
    Word("BRIDGES_PAR");
    EXPECT_EQ(view->m_nStep, 437);
    EXPECT_TRUE(view->AnswerTypedStep("A"));
    EXPECT_TRUE(PaneHas("3 bridges selected"));
    EXPECT_TRUE(view->AnswerTypedStep("N"));
    EXPECT_TRUE(PaneHas("0 bridges selected"));
    // A click on a bridge toggles it; a click beside starts a rectangle.
    pane->SetText(CString());
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(145, 20)));
    EXPECT_TRUE(PaneHas("1 bridges selected"));
    // No bridge lies at (160, 35), so the click becomes the first corner of a rectangle. The
    // rectangle to (170, 45) holds the bridge at (165, 40) and adds it to the one already
    // selected, which makes 2.
    Click(160, 35);
    EXPECT_EQ(view->m_nStep, 438);
    Click(170, 45);
    EXPECT_EQ(view->m_nStep, 437);
    EXPECT_EQ(square->cam->Bridges.CountSelected(), 2);

    double shownLength = 0;
    // Answers the dialog in code. The cast to a reference throws if the command opens a different
    // dialog, so a wrong one cannot go unnoticed. The length shown at the start is kept to check
    // that it was filled in from the selected bridges.
    CamViewCommandSeams().runDialog = [&shownLength](CDialog& dialog)
    {
        auto& params = dynamic_cast<CDlgBridgeParams&>(dialog);
        shownLength = params.BridgeLength;
        params.BridgeLength = 7;
        params.BridgeHeight = 3;
        params.ApplyLength = TRUE;
        // The height is set to 3 but its switch is off, so the region must keep 2. Each value is
        // applied under its own switch.
        params.ApplyHeight = FALSE;
        return static_cast<INT_PTR>(IDOK);
    };
    pane->SetText(CString());
    EXPECT_TRUE(view->AnswerTypedStep(""));
    EXPECT_DOUBLE_EQ(shownLength, 5);
    EXPECT_DOUBLE_EQ(square->cam->Bridges.GetAt(0)->Length, 7);
    EXPECT_DOUBLE_EQ(square->cam->Bridges.GetAt(1)->Length, 7);
    EXPECT_DOUBLE_EQ(plate->cam->Bridges.GetAt(0)->Length, 5) << "not selected";
    EXPECT_DOUBLE_EQ(square->cam->Bridges.Height, 2) << "the height switch was off";
    EXPECT_TRUE(PaneHas("Updated parameters of 2 bridge(s)"));
    EXPECT_STREQ(UndoName().GetString(), "Updating parameters of 2 bridge(s)");
    EXPECT_EQ(square->cam->Bridges.CountSelected(), 0);
    EXPECT_EQ(view->m_nCommand, 0);
    view->UndoWithReport();
    EXPECT_DOUBLE_EQ(square->cam->Bridges.GetAt(0)->Length, 5);

    // Nothing selected: said, and no step.
    const int steps = d->undo.GetUndoCount();
    Word("BRIDGES_PAR");
    EXPECT_TRUE(view->AnswerTypedStep(""));
    EXPECT_TRUE(PaneHas("No Bridges selected!"));
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
}

TEST_F(CamOperationsTest, AutomaticBridgesCountsAndPlaces)
{
    struct Case
    {
        const char* name;
        int mode, count;
        double spacing;
        int minCount, maxCount, target, existing;
        int squareBridges, plateBridges, regions;
    };
    // The square's outline is 160 long, the plate's 300 with islands of 60 and 80.
    const Case cases[] = {
        {"count 2, all, replace", 0, 2, 0, 1, 10, 0, 1, 2, 6, 3},
        {"spacing 150", 1, 0, 150, 1, 10, 0, 1, 1, 2 + 1 + 1, 3},
        {"spacing 50 up to 3", 1, 0, 50, 1, 3, 0, 1, 3, 3 + 1 + 1, 3},
        {"regions with bridges left", 0, 2, 0, 1, 10, 0, 0, 2, 1, 2},
        {"selected only", 0, 2, 0, 1, 10, 1, 1, 2, 1, 1},
    };
    for (const Case& k : cases)
    {
        SelectOnly({square});
        CamViewCommandSeams().runDialog = [&k](CDialog& dialog)
        {
            auto& add = dynamic_cast<CDlgAddBridgesRegions&>(dialog);
            add.Mode = k.mode;
            add.Count = k.count;
            add.Spacing = k.spacing;
            add.MinCount = k.minCount;
            add.MaxCount = k.maxCount;
            add.Target = k.target;
            add.Existing = k.existing;
            add.BridgeLength = 4;
            add.BridgeHeight = 1;
            return static_cast<INT_PTR>(IDOK);
        };
        const int steps = d->undo.GetUndoCount();
        Word("ADD_BRIDGES");
        EXPECT_EQ(square->cam->Bridges.GetSize(), k.squareBridges) << k.name;
        EXPECT_EQ(plate->cam->Bridges.GetSize(), k.plateBridges) << k.name;
        CString text;
        text.Format("Added bridges to %i region(s)", k.regions);
        EXPECT_TRUE(PaneHas(text.GetString())) << k.name << ": " << pane->GetText().GetString();
        EXPECT_TRUE(view->m_bShowBridges);
        EXPECT_EQ(c->typeMask, -1) << "the pick filter comes back";
        // However many regions get bridges, the word makes one undo step. The undo after it
        // returns the square to none and the plate to its single bridge, which is the state every
        // case starts from.
        EXPECT_EQ(d->undo.GetUndoCount(), steps + 1);
        view->UndoWithReport();
        EXPECT_EQ(square->cam->Bridges.GetSize(), 0) << k.name;
        EXPECT_EQ(plate->cam->Bridges.GetSize(), 1) << k.name;
    }
    // Two bridges on the square lie 40 and 120 along the outline from its start.
    CamViewCommandSeams().runDialog = [](CDialog& dialog)
    {
        auto& add = dynamic_cast<CDlgAddBridgesRegions&>(dialog);
        add.Mode = 0;
        add.Count = 2;
        add.Target = 0;
        add.Existing = 1;
        return static_cast<INT_PTR>(IDOK);
    };
    Word("ADD_BRIDGES");
    CCadObject outline;
    // A polyline made from a copy of the square's contour, used to measure distances along it
    // independently of the bridge code.
    outline.SetCurve(GeoCurveCopy(square->GetGeometry(0)), FALSE, CAD_OBJ_POLYLINE);
    for (int i = 0; i < 2; ++i)
    {
        double x = 0, y = 0, angle = 0;
        // The outline of 160 is cut into two equal parts of 80 and each bridge sits in the middle
        // of its part, at 40 and 120. Starting at half a part keeps the bridges off the start
        // point of the contour.
        ASSERT_TRUE(outline.GetPointAtDistance(40 + 80 * i, &x, &y, &angle));
        EXPECT_NEAR(square->cam->Bridges.GetAt(i)->Anchor.x, x, 1e-6) << i;
        EXPECT_NEAR(square->cam->Bridges.GetAt(i)->Anchor.y, y, 1e-6) << i;
    }
    // Cancel: nothing changes and the command ends.
    const int steps = d->undo.GetUndoCount();
    CamViewCommandSeams().runDialog = [](CDialog&) { return static_cast<INT_PTR>(IDCANCEL); };
    Word("ADD_BRIDGES");
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
    EXPECT_EQ(c->typeMask, -1);
    // The select button: a selection pass for the word, Regions only.
    CamViewCommandSeams().runDialog = [](CDialog&)
    { return static_cast<INT_PTR>(CDlgAddBridgesRegions::IDC_SELECT); };
    Word("ADD_BRIDGES");
    EXPECT_EQ(c->typeMask, 2048);
    EXPECT_STREQ(view->m_strPendingWord.GetString(), "ADD_BRIDGES");
    EXPECT_TRUE(PaneHas("Select objects for Adding Bridges"));
}

// ---- toolpaths ----

TEST_F(CamOperationsTest, NewAndModifiedToolpaths)
{
    const int count = d->toolpaths.GetSize();
    SelectOnly({square, groove});
    // The hook works on the base class of the toolpath dialogs, so it can serve different kinds of
    // toolpath. It also runs checks at the moment the dialog opens, when the open groove must
    // already be deselected.
    CamViewCommandSeams().runDialog = [this](CDialog& dialog)
    {
        auto& tp = dynamic_cast<CDlgToolpathBase&>(dialog);
        EXPECT_FALSE(groove->IsSelected()) << "only regions stay selected";
        tp.m_Toolpath.Name = "Outline";
        tp.m_Toolpath.ObjectIds = {square->id};
        return static_cast<INT_PTR>(IDOK);
    };
    Word("ADD_PROFILING_TP");
    ASSERT_EQ(d->toolpaths.GetSize(), count + 1);
    CToolpath* made = d->toolpaths.GetAt(count);
    EXPECT_STREQ(made->Name.GetString(), "Outline");
    EXPECT_EQ(made->Type, TOOLPATH_PROFILING);
    EXPECT_TRUE(PaneHas("Created Toolpath 'Outline'"));
    EXPECT_STREQ(UndoName().GetString(), "Creating Toolpath 'Outline'");
    // The new toolpath is appended, so its index equals the old count, and the tree must have it
    // selected.
    EXPECT_EQ(view->GetTree()->GetSelectedToolpath(FALSE), count);
    view->UndoWithReport();
    EXPECT_EQ(d->toolpaths.GetSize(), count);
    view->RedoWithReport();
    EXPECT_EQ(d->toolpaths.GetSize(), count + 1);

    CamViewCommandSeams().runDialog = [](CDialog& dialog)
    {
        auto& tp = dynamic_cast<CDlgToolpathBase&>(dialog);
        tp.m_Toolpath.Name = "Vector";
        return static_cast<INT_PTR>(IDOK);
    };
    Word("ADD_MACHINE_ALONG_VECTOR_TP");
    ASSERT_EQ(d->toolpaths.GetSize(), count + 2);
    EXPECT_EQ(d->toolpaths.GetAt(count + 1)->Type, TOOLPATH_ALONG_VECTOR);

    // Modify the first toolpath (Profile).
    view->GetTree()->FillTree(0);
    CamViewCommandSeams().runDialog = [](CDialog& dialog)
    {
        auto& tp = dynamic_cast<CDlgToolpathBase&>(dialog);
        EXPECT_STREQ(tp.m_Toolpath.Name.GetString(), "Profile");
        tp.m_Toolpath.FinalDepth = 7;
        return static_cast<INT_PTR>(IDOK);
    };
    Word("MOD_TP");
    CToolpath* profile = d->toolpaths.GetAt(0);
    EXPECT_DOUBLE_EQ(profile->FinalDepth, 7);
    EXPECT_TRUE(plate->IsSelected()) << "the toolpath's objects are selected";
    EXPECT_TRUE(PaneHas("Modified Toolpath 'Profile'"));
    EXPECT_STREQ(UndoName().GetString(), "Modifying Toolpath 'Profile'");
    view->UndoWithReport();
    // The toolpath is fetched again instead of going through the earlier pointer, so the check
    // holds even if undo puts another object in its place.
    EXPECT_DOUBLE_EQ(d->toolpaths.GetAt(0)->FinalDepth, 10);

    // Cancel changes nothing.
    const int steps = d->undo.GetUndoCount();
    CamViewCommandSeams().runDialog = [](CDialog&) { return static_cast<INT_PTR>(IDCANCEL); };
    Word("ADD_PROFILING_TP");
    view->GetTree()->FillTree(0);
    Word("MOD_TP");
    EXPECT_EQ(d->undo.GetUndoCount(), steps);
    EXPECT_EQ(d->toolpaths.GetSize(), count + 2);
}

// ---- inquiries ----

TEST_F(CamOperationsTest, InquiriesShowPointsDistancesAndAreas)
{
    Word("ID");
    EXPECT_EQ(view->m_nStep, 318);
    Click(1, 2);
    EXPECT_TRUE(PaneHas("X = 1.000    Y = 2.000"));
    EXPECT_EQ(view->m_nCommand, 0);

    Word("DIST");
    Click(0, 0);
    EXPECT_EQ(view->m_nStep, 320);
    // The points form a 3-4-5 triangle, so the distance is exactly 5 and the angle is atan(4/3),
    // or 53.13 degrees.
    Click(3, 4);
    EXPECT_TRUE(PaneHas("Distance = 5.000    Angle = 53.13°    Delta X = 3.000    Delta Y = 4.000"));

    Word("AREA");
    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    // Enter closes the figure back to its first point. The right triangle has the area 10 * 10 / 2
    // = 50, and the closing side of 14.142 is part of the perimeter: 10 + 10 + 14.142 = 34.142.
    EXPECT_TRUE(view->AnswerTypedStep(""));
    EXPECT_TRUE(PaneHas("Area = 50.000    Perimeter = 34.142"));
    EXPECT_EQ(view->m_nCommand, 0);

    // Objects added up.
    Word("AREA");
    EXPECT_TRUE(view->AnswerTypedStep("A"));
    EXPECT_TRUE(view->AnswerTypedStep("O"));
    EXPECT_EQ(view->m_nStep, 322);
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(125, 40)));
    EXPECT_TRUE(PaneHas("Area = 1600.000    Perimeter = 160.000"));
    // The total runs on from object to object: the square's 40 * 40 = 1600 plus 900 for the pocket
    // gives 2500.
    ASSERT_TRUE(view->AnswerPickStep(p.pocket, MakeVertex(130, 90)));
    EXPECT_TRUE(PaneHas("Total Area = 2500.000"));
    pane->SetText(CString());
    // The groove is open and encloses nothing, so it is reported as invalid instead of being added
    // to the total.
    ASSERT_TRUE(view->AnswerPickStep(groove, MakeVertex(20, 95)));
    EXPECT_TRUE(PaneHas("Invalid area"));
}

// ---- the picture ----

TEST_F(CamOperationsTest, BridgeEditingPicture)
{
    square->cam->Bridges.AddBridge(MakeVertex(145, 20), 5, -1, 2);
    Word("MOVE_BRIDGE");
    // Picks the bridge and stops there, so the picture is drawn while the bridge is chosen and
    // waits for its new place.
    ASSERT_TRUE(view->AnswerPickStep(square, MakeVertex(145, 20)));
    view->ZoomExtents();
    // Pending events are handled before the image is made from the view's size, so that image and
    // view agree.
    QApplication::processEvents();
    QImage shot(view->size(), QImage::Format_RGB32);
    view->RenderTo(shot);
    EXPECT_FALSE(shot.isNull());
    // The picture is written to disk only if this environment variable names a folder. An ordinary
    // run still goes through the drawing code but leaves no file behind.
    const char* out = std::getenv("HOLLAM_SHOT_DIR");
    if (out)
        shot.save(QString(out) + "/cam_bridge_editing.png");
}
} // namespace

// The commands that change drawn objects (TRIM, BREAK, FILLET, EXPLODE, JOIN, DIVIDE) and
// the dimension commands, typed as command lines on a shown view. Invariants:
// - a command that changes objects makes one undo step under its name; undo gives back the
//   drawing as it was, redo the changed one;
// - a refused pick or value leaves the drawing and the undo history as they were and the
//   command at its step, with a line in the pane that says why.
#include "EditingFixture.h"
#include "cadeditor/CadCommands.h"
#include "core/Segment.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawing/CadBlocks.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/StringTable.h"

#include <QApplication>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Adds typed input and ways to compare drawings to the editing fixture. The helpers are public
// because RunChangeCases, a free function, calls them from outside the class.
class ModifyCommandsTest : public EditingFixture
{
public:
    // Each test starts on an empty drawing. Tests that loop over cases call Open({}) again, so
    // that no case sees the objects or the undo steps of the one before.
    void SetUp() override { Open({}); }

    // Feeds each string as one typed line. An empty string is the Enter key, which ends a LINE or
    // a selection, and one string may hold a command word followed by several answers separated by
    // spaces.
    void Run(const std::vector<const char*>& lines)
    {
        for (const char* l : lines)
            view->InterpretaComandoUtente(l);
    }
    // Erased objects can still be in the collection, so they have to be filtered out, as does the
    // print area, which is not drawn geometry. The result keeps the order of the collection.
    std::vector<CCadObject*> Live() const
    {
        std::vector<CCadObject*> out;
        for (CCadObject* o : *curves)
            if (!o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                out.push_back(o);
        return out;
    }
    int LiveOf(int type) const
    {
        int n = 0;
        for (CCadObject* o : Live())
            n += o->GetType() == type;
        return n;
    }
    // The boxes of the live objects, sorted, rounded to 1e-3.
    using Box = std::array<long, 4>;
    // Gives a picture of the drawing that does not depend on object order or on which way top and
    // bottom run. Rounding to whole thousandths allows exact comparison: 7.0710678 becomes 7071.
    // Only extents are compared, so objects of different shape with the same box look equal here.
    std::vector<Box> Boxes() const
    {
        std::vector<Box> out;
        for (CCadObject* o : Live())
        {
            CRectD e;
            o->GetExtents(&e);
            auto r = [](double v) { return std::lround(v * 1e3); };
            out.push_back({r(std::min(e.left, e.right)), r(std::min(e.top, e.bottom)),
                           r(std::max(e.left, e.right)), r(std::max(e.top, e.bottom))});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Rounds and sorts just as Boxes does, so a case may list its pieces in any order. The corners
    // are not reordered, so each box must be written as smallest x, smallest y, largest x, largest
    // y.
    static std::vector<Box> Expected(std::vector<std::array<double, 4>> boxes)
    {
        std::vector<Box> out;
        for (const auto& b : boxes)
            out.push_back({std::lround(b[0] * 1e3), std::lround(b[1] * 1e3), std::lround(b[2] * 1e3),
                           std::lround(b[3] * 1e3)});
        std::sort(out.begin(), out.end());
        return out;
    }
    // Both the command and its step return to zero when a command has ended.
    bool Idle() const { return view->m_nCommand == 0 && view->m_nStep == 0; }
    // Undo gives back the drawing before the command, redo the one after it.
    void ExpectUndoRedo(const std::vector<Box>& before, const std::string& where)
    {
        // The state after the command is taken before anything is undone. The drawing ends in the
        // redone state, so a caller can go on from there or undo once more.
        const auto after = Boxes();
        drawing->Undo();
        EXPECT_EQ(Boxes(), before) << where << " undone";
        drawing->Redo();
        EXPECT_EQ(Boxes(), after) << where << " redone";
    }
    // Reads the first segment of the object, from which the radius and centre helpers below take
    // their values. A failed read is reported but does not stop the test.
    static CSegment ArcOf(CCadObject* o)
    {
        CSegment s;
        EXPECT_TRUE(o->GetSegment(&s, 0, FALSE, o->curve.get()));
        return s;
    }
    static double RadiusOf(CCadObject* o) { return ArcOf(o).radius; }
    static GeoPoint CentreOf(CCadObject* o) { return {ArcOf(o).centerX, ArcOf(o).centerY}; }
    // Returns null when no live object has the type, so callers check the result before using it.
    CCadObject* FirstOf(int type) const
    {
        for (CCadObject* o : Live())
            if (o->GetType() == type)
                return o;
        return nullptr;
    }
};

// One command run. The setup draws the objects, the command lines change them, the boxes describe
// everything that must be left (cutting edges included), and undoName is the name of the single
// undo step.
struct ChangeCase
{
    const char* name;
    std::vector<const char*> setup;
    std::vector<const char*> command;
    std::vector<std::array<double, 4>> boxes;
    const char* undoName;
};

// Declared ahead because the test below uses it before its definition.
void RunChangeCases(ModifyCommandsTest* t, const std::vector<ChangeCase>& cases);

// ---- TRIM, BREAK, FILLET: boxes of what is left, one undo step ----

TEST_F(ModifyCommandsTest, TrimBreakAndFilletLeaveTheExpectedPiecesAsOneUndoStep)
{
    // The 45-degree point on a circle of radius 10 has both coordinates equal to 10 / sqrt(2) =
    // sqrt(50), about 7.071.
    const double s = std::sqrt(50.0);
    const std::vector<ChangeCase> cases = {
        // TRIM: Enter takes every object as a cutting edge.
        {"trim a line between two crossings",
         {"LINE 0,0 30,0", "", "LINE 10,-5 10,5", "", "LINE 20,-5 20,5", ""},
         {"TRIM", "", "15,0", ""},
         {{0, 0, 10, 0}, {20, 0, 30, 0}, {10, -5, 10, 5}, {20, -5, 20, 5}},
         "Trimming an object"},
        {"trim a line end beyond its last crossing",
         {"LINE 0,0 30,0", "", "LINE 10,-5 10,5", ""},
         {"TRIM", "", "25,0", ""},
         {{0, 0, 10, 0}, {10, -5, 10, 5}},
         "Trimming an object"},
        {"trim an arc",
         {"ARC 10,0 0,10 -10,0", "LINE 0,-5 0,20", ""},
         {"TRIM", "", "7.0710678,7.0710678", ""},
         {{-10, 0, 0, 10}, {0, -5, 0, 20}},
         "Trimming an object"},
        {"trim a polyline segment",
         {"PLINE 0,0 20,0 20,10", "", "LINE 10,-5 10,5", ""},
         {"TRIM", "", "5,0", ""},
         {{10, 0, 20, 10}, {10, -5, 10, 5}},
         "Trimming an object"},
        {"trim a circle between two lines",
         {"CIRCLE 0,0 10", "LINE -20,0 20,0", "", "LINE 0,-20 0,20", ""},
         {"TRIM", "", "7.0710678,7.0710678", ""},
         {{-10, -10, 10, 10}, {-20, 0, 20, 0}, {0, -20, 0, 20}},
         "Trimming an object"},
        {"trim only at the picked edge",
         {"LINE 0,0 30,0", "", "LINE 10,-5 10,5", "", "LINE 20,-5 20,5", ""},
         {"TRIM", "20,3", "", "5,0", ""},
         {{20, 0, 30, 0}, {10, -5, 10, 5}, {20, -5, 20, 5}},
         "Trimming an object"},
        // BREAK: the object, the first point, the second point.
        {"break a line",
         {"LINE 0,0 30,0", ""},
         {"BREAK", "15,0", "10,0", "20,0"},
         {{0, 0, 10, 0}, {20, 0, 30, 0}},
         "Breaking an object"},
        {"break a line at one point",
         {"LINE 0,0 30,0", ""},
         {"BREAK", "15,0", "10,0", "@"},
         {{0, 0, 10, 0}, {10, 0, 30, 0}},
         "Breaking an object"},
        {"break an arc",
         {"ARC 10,0 0,10 -10,0"},
         {"BREAK", "0,10", "7.0710678,7.0710678", "-7.0710678,7.0710678"},
         {{s, 0, 10, s}, {-10, 0, -s, s}},
         "Breaking an object"},
        {"break a circle: the part from the first point to the second goes",
         {"CIRCLE 0,0 10"},
         {"BREAK", "10,0", "0,10", "0,-10"},
         {{0, -10, 10, 10}},
         "Breaking an object"},
        // FILLET.
        {"fillet two lines at radius 5",
         {"LINE 0,0 20,0", "", "LINE 0,0 0,20", ""},
         {"FILLET", "R", "5", "10,0", "0,10"},
         {{5, 0, 20, 0}, {0, 5, 0, 20}, {0, 0, 5, 5}},
         "Filleting two objects"},
        {"fillet at radius 0 joins the corner",
         {"LINE 2,0 20,0", "", "LINE 0,3 0,20", ""},
         {"FILLET", "R", "0", "10,0", "0,10"},
         {{0, 0, 20, 0}, {0, 0, 0, 20}},
         "Filleting two objects"},
        {"fillet two crossing lines keeps the picked sides",
         {"LINE -10,0 20,0", "", "LINE 0,-10 0,20", ""},
         {"FILLET", "R", "2", "10,0", "0,10"},
         {{2, 0, 20, 0}, {0, 2, 0, 20}, {0, 0, 2, 2}},
         "Filleting two objects"},
    };
    RunChangeCases(this, cases);
}

TEST_F(ModifyCommandsTest, FilletTwoSegmentsOfOnePolyline)
{
    const double pi = 3.14159265358979323846;
    struct Case
    {
        const char* name;
        std::vector<const char*> lines;
        double length;
    };
    // The rectangle measures 2 * (40 + 20) = 120. The fillet takes 5 from each of the two sides
    // and adds a quarter circle of pi * 5 / 2 = 7.854, which leaves 117.854. The second case does
    // the same where the last segment meets the first, so the closing vertex must be treated like
    // any other corner.
    const Case cases[] = {
        {"a corner inside", {"RECTANGLE 0,0 40,20", "FILLET R 5 20,0 40,10"}, 120 - 10 + pi * 5 / 2},
        {"the corner at the closing vertex",
         {"RECTANGLE 0,0 40,20", "FILLET R 5 0,10 20,0"},
         120 - 10 + pi * 5 / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({});
        Run({c.lines[0]});
        // Taken between the drawing line and the command line, so that undo is compared with the
        // plain rectangle.
        const auto before = Boxes();
        Run({c.lines[1]});
        EXPECT_TRUE(Idle()) << pane->GetText().GetString();
        // The arc becomes a segment of the same polyline, so there is still one object and it
        // stays closed. Two separate lines would gain a third object instead.
        ASSERT_EQ(Live().size(), 1u);
        CCadObject* p = Live().front();
        EXPECT_EQ(p->GetType(), CAD_OBJ_POLYLINE);
        EXPECT_TRUE(p->IsClosed());
        EXPECT_NEAR(p->GetLength(), c.length, 1e-3);
        EXPECT_EQ(UndoName(), CString("Filleting two objects"));
        ExpectUndoRedo(before, c.name);
    }
    // Segments that do not meet: refused, nothing changed.
    Open({});
    // The picks hit the first and third segments, which have the second one between them and share
    // no vertex.
    Run({"PLINE 0,0 20,0 20,10 0,10", "", "FILLET R 2 10,0 10,10"});
    // The first pick was accepted, so the command waits at the step for the second one.
    EXPECT_EQ(view->m_nStep, 841);
    EXPECT_TRUE(PaneHas("cannot be filleted"));
}

// Draws the setup, runs the command and compares what is left with the expected pieces. The setup
// made undo steps of its own, so a single undo that leads back to the state after the setup shows
// that the command made exactly one.
void RunChangeCases(ModifyCommandsTest* t, const std::vector<ChangeCase>& cases)
{
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        t->Open({});
        t->Run(c.setup);
        // Must be read after the setup and before the command, as it is the state that undo has to
        // reach.
        const auto before = t->Boxes();
        t->Run(c.command);
        EXPECT_EQ(t->view->m_nCommand, 0) << t->pane->GetText().GetString();
        EXPECT_EQ(t->Boxes(), ModifyCommandsTest::Expected(c.boxes));
        EXPECT_EQ(t->UndoName(), CString(c.undoName));
        t->ExpectClean(c.name);
        t->ExpectUndoRedo(before, c.name);
    }
}

TEST_F(ModifyCommandsTest, FilletOfALineAndAnArcIsTangentToBoth)
{
    // The circle of the arc (centre (0, 3), radius 5) crosses the line at x = 4.
    Run({"LINE -20,0 20,0", "", "ARC C 0,3 -5,3 5,3", "FILLET R 1 10,0 4.9,2"});
    EXPECT_TRUE(Idle()) << pane->GetText().GetString();
    ASSERT_EQ(LiveOf(CAD_OBJ_ARC), 2);
    CCadObject* fillet = nullptr;
    // The original arc and the new one are both live, so the fillet is recognised by its radius of
    // 1.
    for (CCadObject* o : Live())
        if (o->GetType() == CAD_OBJ_ARC && std::fabs(RadiusOf(o) - 1) < 1e-6)
            fillet = o;
    ASSERT_NE(fillet, nullptr);
    const GeoPoint c = CentreOf(fillet);
    // Tangent to the line (1 above it) and outside the circle (5 + 1 from its centre).
    EXPECT_NEAR(c.y, 1.0, 1e-6);
    // With the centre at height 1 and 6 away from (0, 3), x is sqrt(36 - 4), about 5.657. A fillet
    // on the inner side of the circle would be 5 - 1 = 4 away.
    EXPECT_NEAR(std::hypot(c.x, c.y - 3), 6.0, 1e-6);
    // The mirrored solution at x = -5.657 meets the two conditions above as well, so this check
    // makes sure the side that was picked is used.
    EXPECT_GT(c.x, 4.0);
}

TEST_F(ModifyCommandsTest, TrimUndoKeywordTakesBackTheLastCutOnly)
{
    // The long line is crossed at x = 10, 20 and 25. The pick at 15 removes 10 to 20, and the pick
    // at 27 then removes 25 to the end.
    Run({"LINE 0,0 30,0", "", "LINE 10,-5 10,5", "", "LINE 20,-5 20,5", "", "LINE 25,-5 25,5", ""});
    const auto before = Boxes();
    Run({"TRIM", "", "15,0"});
    const auto one = Boxes();
    Run({"27,0"});
    EXPECT_NE(Boxes(), one);
    Run({"U"});
    EXPECT_EQ(Boxes(), one);
    // Taking back a cut does not end TRIM, which goes on asking for parts to remove.
    EXPECT_EQ(view->m_nStep, 821);
    Run({"U"});
    EXPECT_EQ(Boxes(), before);
    // Nothing left of this command to undo: the earlier drawing stays.
    Run({"U"});
    // The lines were drawn by earlier commands and have undo steps of their own. The keyword must
    // not reach past the start of this TRIM and take those back.
    EXPECT_EQ(Boxes(), before);
    EXPECT_TRUE(PaneHas("Nothing to undo"));
}

// What the user sees while TRIM asks for the parts to remove: the picked edge highlighted,
// the prompt with its keyword in the pane.
TEST_F(ModifyCommandsTest, TrimPromptAndPickedEdgeOnScreen)
{
    // The pick at 20,3 chooses a single cutting edge, and the last Enter ends the choice of edges,
    // so the command now asks for the parts to trim.
    Run({"LINE 0,0 30,0", "", "LINE 10,-5 10,5", "", "LINE 20,-5 20,5", "", "TRIM", "20,3", ""});
    EXPECT_EQ(view->m_nStep, 821);
    EXPECT_EQ(view->m_strPrompt, CString("Select objects to trim or [Undo]: "));
    view->ZoomExtents();
    view->Redraw(false);
    // Lets pending paint events run, so that the picture shows the redrawn view.
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_trim_prompt.png"), "PNG"));
}

// ---- refusals: a line that says why, the step kept, nothing changed ----

TEST_F(ModifyCommandsTest, BadPicksAndValuesAreRefusedAtTheirStep)
{
    // The step is the one at which the command must still be waiting after the refusal, and the
    // message is a part of the line expected in the pane.
    struct Case
    {
        const char* name;
        std::vector<const char*> setup;
        std::vector<const char*> command;
        int step;
        const char* message;
    };
    const Case cases[] = {
        {"trim in empty space", {"LINE 0,0 10,0", ""}, {"TRIM", "", "50,50"}, 821, "No object there"},
        {"trim without a crossing",
         {"LINE 0,0 10,0", "", "LINE 0,5 10,5", ""},
         {"TRIM", "", "5,0"},
         821,
         "does not cross a cutting edge"},
        {"trim a circle crossed once",
         {"CIRCLE 0,0 10", "LINE 10,-5 10,5", ""},
         {"TRIM", "", "-10,0"},
         821,
         "does not cross a cutting edge"},
        {"break a circle at one point",
         {"CIRCLE 0,0 10"},
         {"BREAK", "10,0", "0,10", "@"},
         832,
         "two different break points"},
        {"break in empty space", {"LINE 0,0 10,0", ""}, {"BREAK", "50,50"}, 830, "No object there"},
        {"fillet parallel lines",
         {"LINE 0,0 10,0", "", "LINE 0,5 10,5", ""},
         {"FILLET", "5,0", "5,5"},
         841,
         "The lines are parallel"},
        {"fillet radius too large",
         {"LINE 0,0 10,0", "", "LINE 0,0 0,10", ""},
         {"FILLET", "R", "50", "5,0", "0,5"},
         841,
         "The radius is too large"},
        {"fillet a negative radius", {"LINE 0,0 10,0", ""}, {"FILLET", "R", "-1"}, 842, "zero or more"},
        {"fillet a circle", {"CIRCLE 0,0 10"}, {"FILLET", "10,0"}, 840, "cannot be filleted"},
        {"divide into one segment", {"LINE 0,0 10,0", ""}, {"DIVIDE", "5,0", "1"}, 871, "2 to 32767"},
        {"radius of a line", {"LINE 0,0 10,0", ""}, {"DIMRADIUS", "5,0"}, 620, "Pick an arc or a circle"},
        {"arc length of a circle", {"CIRCLE 0,0 10"}, {"DIMARC", "10,0"}, 640, "Pick an arc"},
        {"leader of one point", {}, {"LEADER", "0,0", ""}, 651, "A leader needs two points"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({});
        Run(c.setup);
        const auto before = Boxes();
        // Read after the setup, whose commands leave their own undo names behind.
        CString undoBefore = UndoName();
        // The pane is emptied, so that a message found later comes from the tested command and not
        // from the setup.
        pane->SetText(CString());
        Run(c.command);
        EXPECT_EQ(view->m_nStep, c.step);
        EXPECT_TRUE(PaneHas(c.message)) << pane->GetText().GetString();
        EXPECT_EQ(Boxes(), before);
        EXPECT_EQ(UndoName(), undoBefore);
        // A refusal must also release whatever lock the command took on the drawing.
        EXPECT_EQ(drawing->lock.GetLockCount(), 0);
        // The refused command is still active at its step, so it is ended before the next case
        // opens a drawing.
        Run({"ESC"});
    }
}

// A locked layer keeps its objects; a layer that takes no new objects refuses the commands
// that add to it.
TEST_F(ModifyCommandsTest, LockedAndAddOffLayersAreRespected)
{
    Run({"LINE 0,0 30,0", "", "LINE 10,-5 10,5", ""});
    const auto before = Boxes();
    const CString undoBefore = UndoName();
    // The lines were drawn on the current layer, so locking that layer protects both of them.
    curves->GetLayers()->GetCurrentLayer()->lock = 1;
    messages.clear();
    // The Enter after the refused pick ends TRIM, so that FILLET is read as a new command and not
    // as an answer. FILLET and BREAK carry their picks on the same line.
    Run({"TRIM", "", "25,0", "", "FILLET 5,0 10,3", "BREAK 5,0 2,0 4,0"});
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ(UndoName(), undoBefore);
    EXPECT_FALSE(messages.empty());
    // Ends a command that may still be waiting after its refused pick, before the layer is
    // unlocked for the second part.
    Run({"ESC"});
    curves->GetLayers()->GetCurrentLayer()->lock = 0;
    // These commands add objects, so they are refused as soon as the word is typed: no step is
    // entered, and exactly one message names the Add setting.
    for (const char* word :
         {"DIVIDE", "DIMRADIUS", "DIMDIAMETER", "DIMORDINATE", "DIMARC", "LEADER", "TOLERANCE"})
    {
        curves->GetLayers()->GetCurrentLayer()->add = FALSE;
        // Cleared for each word, so that the count of one below belongs to that word alone.
        messages.clear();
        Run({word});
        EXPECT_TRUE(Idle()) << word;
        ASSERT_EQ(messages.size(), 1u) << word;
        EXPECT_NE(messages[0].find("Add=off"), std::string::npos) << word;
    }
    EXPECT_EQ(Boxes(), before);
}

// A fault inside the change leaves the drawing whole.
TEST_F(ModifyCommandsTest, AFaultWhileReplacingLeavesNothingHalfChanged)
{
    Run({"LINE 0,0 30,0", "", "LINE 10,-5 10,5", ""});
    const auto before = Boxes();
    const CString undoBefore = UndoName();
    // Stands in for a failure in the middle of an edit. Nothing in the test catches the exception,
    // so the view has to handle it and put the drawing back.
    view->m_editFaultHook = [](const char*) { throw std::runtime_error("disk full"); };
    Run({"TRIM", "", "25,0"});
    // The hook is removed before the checks, so that it cannot disturb later edits.
    view->m_editFaultHook = nullptr;
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ(UndoName(), undoBefore);
    ExpectClean("fault");
}

// ---- EXPLODE, JOIN, DIVIDE ----

TEST_F(ModifyCommandsTest, ExplodeAPolylineABlockInsertAndADimension)
{
    // minPieces is a lower bound, since the number of parts can depend on how an object is drawn.
    // The type is that of the original, which must be gone after the explode and back after undo.
    struct Case
    {
        const char* name;
        std::vector<const char*> setup;
        int minPieces;
        int type;
    };
    const Case cases[] = {
        {"polyline", {"RECTANGLE 0,0 10,5"}, 4, CAD_OBJ_POLYLINE},
        {"dimension", {"DIMLINEAR 0,0 10,0 5,5"}, 2, CAD_OBJ_DIM_LINEAR},
        {"block insert", {}, 2, CAD_OBJ_BLOCK_INSERT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({});
        Run(c.setup);
        // This case has no setup lines. Its block of two slanted lines, and the insert of it at
        // (10, 5), are built directly on the drawing's collections.
        if (c.type == CAD_OBJ_BLOCK_INSERT)
        {
            CCadBlock* b = curves->GetBlocks()->AddNew(curves, "BRACKET");
            for (double y : {0.0, 3.0})
            {
                CCadObject* l = b->objects->AddNew();
                l->type = CAD_OBJ_LINE;
                l->SetLineSegment(0, y, 4, y + 1);
            }
            CCadObject* o = curves->AddNew();
            o->SetBlockInsert(*b, curves, V(10, 5), V(0, 0), 1, 1, 0);
            // The block and its insert were added without a command, so the undo history is reset
            // before the explode is tested.
            drawing->ResetUndo(10);
        }
        ASSERT_EQ(LiveOf(c.type), 1);
        const auto before = Boxes();
        // With objects already selected, EXPLODE acts at once and asks nothing.
        Run({"AI_SELALL", "EXPLODE"});
        EXPECT_EQ(LiveOf(c.type), 0);
        EXPECT_GE(static_cast<int>(Live().size()), c.minPieces);
        EXPECT_EQ(UndoName(), CString("Exploding objects"));
        ExpectUndoRedo(before, c.name);
        // ExpectUndoRedo left the explode redone. One more undo shows that the original type comes
        // back, which boxes alone could not tell.
        drawing->Undo();
        EXPECT_EQ(LiveOf(c.type), 1);
    }
}

TEST_F(ModifyCommandsTest, ExplodeWithoutASelectionAsksForOne)
{
    // Nothing is selected, so the command stops at its prompt and waits. The selection made
    // afterwards takes effect with the Enter below.
    Run({"RECTANGLE 0,0 10,5", "EXPLODE"});
    EXPECT_EQ(view->m_strPrompt,
              CString("Select objects for explode, then press 'Enter' or 'Esc' to cancel the action...."));
    SelectAllObjects();
    Run({""});
    EXPECT_EQ(LiveOf(CAD_OBJ_POLYLINE), 0);
    EXPECT_EQ(static_cast<int>(Live().size()), 4);
}

TEST_F(ModifyCommandsTest, JoinFourLinesIntoAClosedPolyline)
{
    // The lines do not run head to tail: the third goes from 0,5 to 10,5 and the fourth from 0,0
    // to 0,5. JOIN therefore has to match either end of a line and turn some of them round.
    Run({"LINE 0,0 10,0", "", "LINE 10,0 10,5", "", "LINE 0,5 10,5", "", "LINE 0,0 0,5", ""});
    const auto before = Boxes();
    Run({"AI_SELALL", "JOIN"});
    ASSERT_EQ(Live().size(), 1u);
    CCadObject* p = Live().front();
    EXPECT_EQ(p->GetType(), CAD_OBJ_POLYLINE);
    EXPECT_TRUE(p->IsClosed());
    // The closed outline measures 2 * (10 + 5) = 30.
    EXPECT_NEAR(p->GetLength(), 30.0, 1e-6);
    EXPECT_EQ(UndoName(), CString("Joining objects"));
    ExpectUndoRedo(before, "join");
    // Two lines apart join nothing.
    Open({});
    // The gap from x = 10 to x = 20 leaves no shared end point, so both lines stay and the pane
    // says so.
    Run({"LINE 0,0 10,0", "", "LINE 20,0 30,0", "", "AI_SELALL", "JOIN"});
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_TRUE(PaneHas("nothing joined"));
}

// Seven equal parts of an open curve need six points between them, as the two ends get none. A
// closed curve has no ends, so it needs seven.
TEST_F(ModifyCommandsTest, DivideBySevenPlacesSixPointsOnALineAndSevenOnACircle)
{
    Run({"LINE 0,0 14,0", ""});
    const auto before = Boxes();
    Run({"DIVIDE", "7,0", "7"});
    EXPECT_TRUE(Idle());
    std::vector<double> xs;
    for (CCadObject* o : Live())
        if (o->GetType() == CAD_OBJ_POINT)
        {
            CRectD e;
            o->GetExtents(&e);
            // The middle of the extents gives the position even if the box of a point object has a
            // width.
            xs.push_back((e.left + e.right) / 2);
        }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 6u);
    // Each part is 14 / 7 = 2 long, so the points lie at 2, 4, 6, 8, 10 and 12. The list was
    // sorted first because the order in the collection is not part of the rule.
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 2.0 * (i + 1), 1e-6);
    EXPECT_EQ(UndoName(), CString("Dividing an object"));
    ExpectUndoRedo(before, "divide");
    Open({});
    Run({"CIRCLE 0,0 10", "DIVIDE 10,0 7"});
    EXPECT_EQ(LiveOf(CAD_OBJ_POINT), 7);
}

// ---- dimensions ----

TEST_F(ModifyCommandsTest, EveryDimensionCommandPlacesItsKind)
{
    // The measured value is -1 for the leader and the tolerance frame, which measure nothing;
    // their branches below check text and vertices instead.
    struct Case
    {
        const char* name;
        std::vector<const char*> setup;
        std::vector<const char*> command;
        int type;
        double measured;
    };
    const double kPi = 3.14159265358979323846;
    // The arc is a half circle of radius 10, so its length is 10 * pi. For the ordinate at (7, 3),
    // a leader going straight up to (7, 13) measures x = 7 and one going right to (17, 3) measures
    // y = 3. The Y keyword gives 3 even with the upward leader.
    const Case cases[] = {
        {"radius of a circle", {"CIRCLE 0,0 10"}, {"DIMRADIUS", "10,0", "20,5"}, CAD_OBJ_DIM_RADIAL, 10},
        {"radius of an arc", {"ARC 10,0 0,10 -10,0"}, {"DIMRADIUS", "0,10", "5,15"}, CAD_OBJ_DIM_RADIAL, 10},
        {"diameter of a circle", {"CIRCLE 0,0 10"}, {"DIMDIAMETER", "10,0", "20,5"}, CAD_OBJ_DIM_RADIAL, 20},
        {"diameter of an arc",
         {"ARC 10,0 0,10 -10,0"},
         {"DIMDIAMETER", "0,10", "5,15"},
         CAD_OBJ_DIM_RADIAL,
         20},
        {"arc length of an arc",
         {"ARC 10,0 0,10 -10,0"},
         {"DIMARC", "0,10", "0,15"},
         CAD_OBJ_DIM_ARC_LENGTH,
         10 * kPi},
        {"ordinate: the leader's direction picks x",
         {},
         {"DIMORDINATE", "7,3", "7,13"},
         CAD_OBJ_DIM_ORDINATE,
         7},
        {"ordinate: the leader's direction picks y",
         {},
         {"DIMORDINATE", "7,3", "17,3"},
         CAD_OBJ_DIM_ORDINATE,
         3},
        {"ordinate: Ydatum forces y", {}, {"DIMORDINATE", "7,3", "Y", "7,13"}, CAD_OBJ_DIM_ORDINATE, 3},
        {"leader through a point list",
         {},
         {"LEADER", "0,0", "5,5", "10,5", "", "HOLE", ""},
         CAD_OBJ_LEADER,
         -1},
        {"tolerance frame", {}, {"TOLERANCE", "0.05", "A", "", "10,10"}, CAD_OBJ_TOLERANCE_FRAME, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({});
        Run(c.setup);
        const auto before = Boxes();
        Run(c.command);
        EXPECT_TRUE(Idle()) << pane->GetText().GetString();
        CCadObject* dim = FirstOf(c.type);
        ASSERT_NE(dim, nullptr);
        if (c.type == CAD_OBJ_DIM_RADIAL)
        {
            ASSERT_NE(GetRadialDimData(*dim), nullptr);
            const CCadRadialDimData* d = GetRadialDimData(*dim);
            // Radius and diameter share one object type and both store the radius. The flag
            // doubles it, so a circle of radius 10 reads 20 as a diameter.
            EXPECT_NEAR(d->radius * (d->diameter ? 2 : 1), c.measured, 1e-6);
        }
        else if (c.type == CAD_OBJ_DIM_ARC_LENGTH)
        {
            const CCadArcLengthDimData* d = GetArcLengthDimData(*dim);
            ASSERT_NE(d, nullptr);
            // The angles are in radians, so the radius times their difference is the arc length.
            EXPECT_NEAR(d->radius * (d->endAngle - d->startAngle), c.measured, 1e-6);
        }
        else if (c.type == CAD_OBJ_DIM_ORDINATE)
            EXPECT_NEAR(GetOrdinateDimValue(*dim), c.measured, 1e-6);
        else if (c.type == CAD_OBJ_LEADER)
        {
            const CCadLeaderData* d = GetLeaderData(*dim);
            ASSERT_NE(d, nullptr);
            // Three points were typed before the first Enter. The lines after it are the text,
            // which the second Enter ends.
            EXPECT_EQ(d->vertices.GetSize(), 3);
            ASSERT_EQ(d->lines.size(), 1u);
            EXPECT_EQ(d->lines[0], CString("HOLE"));
        }
        else
        {
            const CCadToleranceData* d = GetToleranceData(*dim);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->cells.tolerance[0][0], CString("0.05"));
            EXPECT_EQ(d->cells.datum[0][0], CString("A"));
        }
        EXPECT_EQ(UndoName(), CString("Inserting a new dimension"));
        // The extents of a dimension read back count its text unmeasured: kinds and counts.
        const int count = static_cast<int>(Live().size());
        // Undo can still be compared by boxes, since the state before the command holds no
        // dimension.
        drawing->Undo();
        EXPECT_EQ(Boxes(), before);
        drawing->Redo();
        EXPECT_EQ(static_cast<int>(Live().size()), count);
        EXPECT_EQ(LiveOf(c.type), 1);
    }
}

// Every command word has its menu item, and a menu item starts its word.
TEST_F(ModifyCommandsTest, MenuItemsStartTheirCommands)
{
    struct Case
    {
        UINT id;
        int command;
        int step;
    };
    // Radius and diameter begin at the same step, 620, and are told apart only by the command
    // number.
    const Case cases[] = {
        {ID_CAD_TRIM, CViewCad::kModTrim, 820},
        {ID_CAD_BREAK, CViewCad::kModBreak, 830},
        {ID_CAD_FILLET, CViewCad::kModFillet, 840},
        {ID_CAD_DIVIDE, CViewCad::kModDivide, 870},
        {ID_CAD_DIMLINEAR, CViewCad::kDimLinearCommand, 600},
        {ID_CAD_DIMANGULAR, CViewCad::kDimAngularCommand, 610},
        {ID_CAD_DIMRADIUS, CViewCad::kDimRadiusCommand, 620},
        {ID_CAD_DIMDIAMETER, CViewCad::kDimDiameterCommand, 620},
        {ID_CAD_DIMORDINATE, CViewCad::kDimOrdinateCommand, 630},
        {ID_CAD_DIMARC, CViewCad::kDimArcCommand, 640},
        {ID_CAD_LEADER, CViewCad::kLeaderCommand, 650},
        {ID_CAD_TOLERANCE, CViewCad::kToleranceCommand, 660},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Ends the command started by the previous item, so that each one begins from the idle
        // state.
        Run({"ESC"});
        EXPECT_TRUE(view->OnCommand(c.id));
        EXPECT_EQ(view->m_nCommand, c.command);
        EXPECT_EQ(view->m_nStep, c.step);
    }
    // The prompt options of the context menu, "@" among them.
    using Options = std::vector<std::pair<CString, CString>>;
    // Each option is a pair of the shown label and the text to enter, so "Xdatum" goes with "X".
    // The parentheses around the expected value are needed because the preprocessor would
    // otherwise split the macro argument at the commas inside the braces.
    EXPECT_EQ(CViewCad::ParsePromptOptions(LoadResString(65256)), (Options{{"@", "@"}}));
    EXPECT_EQ(CViewCad::ParsePromptOptions(LoadResString(65287)),
              (Options{{"Xdatum", "X"}, {"Ydatum", "Y"}}));
    // Words are unique in the table, and so are menu items.
    const auto table = CViewCad::CommandTable();
    // Starting j at i + 1 compares each pair once and never an entry with itself.
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
        {
            EXPECT_NE(CString(table[i].word), CString(table[j].word));
            // A menu id of zero means that the entry has no menu item, so several entries may
            // share it.
            if (table[i].menuId)
            {
                EXPECT_NE(table[i].menuId, table[j].menuId) << table[i].word;
            }
        }
}
} // namespace

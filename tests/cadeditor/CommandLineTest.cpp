// The command line of the CAD view: typed lines, transparent words, the steps it answers
// itself and the command words, typed into the real pane.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/CommandAliases.h"
#include "platform/ui/Help.h"

#include <QSplitter>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace
{
// Runs the command line of the CAD view against a drawing of three lines that span 0,0 to 20,20.
// Input goes in at three levels: Type sends keys to the pane, InterpretaComandoUtente takes a
// whole line and splits it at blanks, and ParseCommand takes one command word. Results are read
// from the view, where m_nCommand is 0 when idle and m_nStep tells which answer is awaited, and
// from the pane text, the drawing and its undo list. A probe in the view records the command words
// and their echo flags in words and echoes. Editing commands need a selection first, so most tests
// of them begin with SelectAll.
class CommandLineTest : public CadEditorTest
{
protected:
    void SetUp() override
    {
        frame = Show(DocumentWithLines({{0, 0, 10, 0}, {0, 0, 0, 10}, {5, 5, 20, 20}}));
        view = frame->GetView();
        pane = frame->GetPane();
        curves = view->GetDrawing()->GetCurves();
        // The probe sees command words only; an answer to a step, such as the 5 in "SNAP 5", does
        // not reach it.
        view->m_wordProbe = [this](const CString& word, bool echo)
        {
            words.push_back(word.GetString());
            echoes.push_back(echo);
        };
        // The grid options are global and SNAP changes them, so each test starts from 10, 10 and
        // 0.
        g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 10.0;
        g_Opzioni.m_dGridAngle = 0.0;
    }
    // Types the text into the pane and presses Enter.
    void Type(const char* text)
    {
        // The keys go to the pane itself, so a test takes the same path as a user. An empty text
        // presses Enter alone, which repeats the last command or accepts a default.
        pane->setFocus();
        if (*text)
            QTest::keyClicks(pane, text);
        QTest::keyClick(pane, Qt::Key_Return);
    }
    // Types each line in turn.
    void TypeAll(const std::vector<const char*>& lines)
    {
        for (const char* l : lines)
            Type(l);
    }
    // The drawing's objects, print areas aside.
    int Objects() const
    {
        // Erased objects stay in the list until they are dropped, so they have to be skipped for
        // the count to follow undo and redo.
        int n = 0;
        for (CCadObject* o : *curves)
            n += !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA ? 1 : 0;
        return n;
    }
    CRectD Extents() const
    {
        // Recalculated before it is read, so the result reflects the edit just made.
        curves->RecalcExtents(FALSE);
        CRectD r;
        curves->GetExtents(&r, FALSE);
        return r;
    }
    void SelectAll() { curves->SelectAll(TRUE, 0); }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CViewCad_EditPanel* pane = nullptr;
    CGVKCurves* curves = nullptr;
    std::vector<std::string> words;
    std::vector<bool> echoes;
};

// ---- the word loop ----

TEST_F(CommandLineTest, LineIsCutIntoWordsAndTwoTrailingBlanksGiveOneEnter)
{
    // SNAP, 5, then one Enter: the Enter on the idle view repeats SNAP.
    view->InterpretaComandoUtente("SNAP 5  ");
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 5.0);
    EXPECT_EQ(g_Opzioni.m_dGridSizeY, 5.0);
    // The second SNAP comes from the Enter at the end of the line. A word from the line is not
    // echoed, but a repeated one is, as nobody typed it.
    EXPECT_EQ(words, (std::vector<std::string>{"SNAP", "SNAP"}));
    EXPECT_EQ(echoes, (std::vector<bool>{false, true}));
    EXPECT_EQ(view->m_nCommand, kCadCmdSnap);
    EXPECT_EQ(view->m_nStep, 199);
    EXPECT_FALSE(view->m_bTypedLineRunning);

    // One trailing blank gives no word.
    view->CancelCommand(FALSE);
    words.clear();
    view->InterpretaComandoUtente("SNAP 7 ");
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 7.0);
    EXPECT_EQ(words, std::vector<std::string>{"SNAP"});
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(CommandLineTest, EnterAndEscInsideALine)
{
    // ENTER on the idle view stops the line.
    view->InterpretaComandoUtente("ENTER SNAP 3");
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 10.0);
    // ENTER in a command is Enter: SNAP A 2 then Enter keeps Y.
    view->InterpretaComandoUtente("SNAP A 2 ENTER");
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 2.0);
    EXPECT_EQ(g_Opzioni.m_dGridSizeY, 10.0);
    EXPECT_EQ(view->m_nCommand, 0);
    // ESC cancels and drops the rest of the line.
    view->InterpretaComandoUtente("SNAP ESC 4");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 2.0);
}

TEST_F(CommandLineTest, EmptyLineRepeatsTheLastCommand)
{
    // Lower-case input reaches the probe and the pane in capitals.
    Type("snap");
    EXPECT_EQ(view->m_nStep, 199);
    Type("4");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 4.0);
    Type("");
    EXPECT_EQ(view->m_nCommand, kCadCmdSnap);
    EXPECT_EQ(view->m_nStep, 199);
    EXPECT_EQ(words.back(), "SNAP");
    // The repeated word was not typed, so it is echoed for the transcript to show what runs.
    EXPECT_TRUE(echoes.back());
    // The pane shows the typed words after the prompts.
    EXPECT_NE(pane->GetText().Find("Command: SNAP"), -1);
}

TEST_F(CommandLineTest, UnknownWordsAskAgainAndChangeNothing)
{
    SelectAll();
    Type("MOVE");
    ASSERT_EQ(view->m_nStep, 247);
    // The prompt is kept so that the check can tell that exactly the same question is asked again,
    // without a message box.
    const CString prompt = view->m_strPrompt;
    Type("FOO");
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    EXPECT_EQ(view->m_nStep, 247);
    EXPECT_EQ(pane->GetCurrentLine(), prompt);
    EXPECT_TRUE(messages.empty());
    // On the idle view too: nothing starts.
    view->CancelCommand(FALSE);
    Type("FOO");
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(CommandLineTest, ShortAliasesOnlyWhenIdle)
{
    TempDir dir;
    // One alias of one letter and one of three, both for ZOOM, to show that the length decides
    // inside a command.
    WriteWholeFile(dir.file("test.als"), "\"ZOOM\",\"Z\"\n\"ZOOM\",\"ZZZ\"\n");
    CCommandAliases::Instance().LoadFile(CString(dir.file("test.als").c_str()));
    Type("Z");
    EXPECT_EQ(view->m_nCommand, kCadCmdZoom);
    // Typed as a word, ESC cancels like the key.
    Type("ESC");
    SelectAll();
    Type("MOVE");
    // One or two letters inside a command are no alias: asked again.
    Type("Z");
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    EXPECT_EQ(view->m_nStep, 247);
    // Longer ones are: ZOOM runs over the suspended MOVE.
    Type("ZZZ");
    EXPECT_EQ(view->m_nCommand, kCadCmdZoom);
    EXPECT_TRUE(view->m_bSuspended);
    // A missing file empties the alias table, which is shared, so Z and ZZZ do not reach later
    // tests.
    CCommandAliases::Instance().LoadFile(CString(dir.file("none.als").c_str()));
}

TEST_F(CommandLineTest, TransparentWordsInsideMove)
{
    SelectAll();
    Type("MOVE");
    ASSERT_EQ(view->m_nCommand, kCadCmdMove);
    // The snap words flip bits instead of setting them, so the expected values are worked out from
    // the starting state. ENDP flips 0x1 and MID 0x2: starting from 1, the kinds become 0 and then
    // 2.
    const int snaps = view->m_snap.m_iObjectSnapKinds;
    Type("ENDP");
    EXPECT_EQ(view->m_snap.m_iObjectSnapKinds, snaps ^ 0x1);
    Type("MID");
    EXPECT_EQ(view->m_snap.m_iObjectSnapKinds, snaps ^ 0x3);
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    EXPECT_EQ(view->m_nStep, 247);
    EXPECT_EQ(pane->GetCurrentLine(), view->m_strPrompt);
    Type("NON");
    // NON clears every kind, whatever was set before.
    EXPECT_EQ(view->m_snap.m_iObjectSnapKinds, 0);

    // GRID suspends MOVE, asks ON/OFF and gives MOVE back.
    const BOOL grid = view->m_bShowGrid;
    view->m_snap.m_bPolarSnap = 1;
    Type("GRID");
    EXPECT_TRUE(view->m_bSuspended);
    EXPECT_EQ(view->m_nStep, 204);
    // Polar snap goes off as soon as GRID asks, before the answer is given.
    EXPECT_EQ(view->m_snap.m_bPolarSnap, 0);
    Type(grid ? "OFF" : "ON");
    EXPECT_EQ(view->m_bShowGrid, grid ? 0 : 1);
    EXPECT_FALSE(view->m_bSuspended);
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    EXPECT_EQ(view->m_nStep, 247);

    // SNAP and ZOOM take their own code and step over the suspended MOVE.
    Type("SNAP");
    EXPECT_TRUE(view->m_bSuspended);
    EXPECT_EQ(view->m_nCommand, kCadCmdSnap);
    EXPECT_EQ(view->m_nStep, 199);
    EXPECT_EQ(view->m_suspended.command, kCadCmdMove);
    EXPECT_EQ(view->m_suspended.step, 247);
    // A second suspension is ignored: MOVE stays the one that comes back.
    view->SuspendCommand();
    EXPECT_EQ(view->m_suspended.command, kCadCmdMove);
    view->ResumeCommand(TRUE);
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    Type("ZOOM");
    EXPECT_EQ(view->m_nCommand, kCadCmdZoom);
    EXPECT_EQ(view->m_nStep, 208);
}

TEST_F(CommandLineTest, ExceptionInACommandLeavesTheViewIdle)
{
    // Replaces the recording probe with one that throws while ZOOM is being handled. The exception
    // has to be caught in the view, since Qt does not support exceptions that leave an event
    // handler.
    view->m_wordProbe = [](const CString& word, bool)
    {
        if (word == "ZOOM")
            throw std::runtime_error("fault");
    };
    SelectAll();
    Type("MOVE");
    Type("ESC");
    Type("ZOOM");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    // The drawing's lock must be released on this path too, and the failed word must not become
    // the last command, or an empty line would run it again.
    EXPECT_EQ(view->GetDrawing()->lock.GetLockCount(), 0);
    EXPECT_NE(view->m_strLastCommandWord, "ZOOM");
    // The view goes on working.
    Type("SNAP");
    EXPECT_EQ(view->m_nStep, 199);
}

// ---- the steps answered by the command line ----

TEST_F(CommandLineTest, SnapSettings)
{
    // Holds a whole typed line and the grid spacing and angle expected after it, starting from 10,
    // 10 and 0.
    struct Case
    {
        const char* line;
        double x, y, angleDegrees;
    };
    // A single value sets both spacings, A sets them one by one, and R sets the angle. Values may
    // be expressions, so 2*3 gives 6, and 1 with an inch mark gives 25.4.
    const Case cases[] = {
        {"SNAP 5", 5, 5, 0},         {"SNAP A 2 3", 2, 3, 0},     {"SNAP R 30", 10, 10, 30},
        {"SNAP A 2*3 1+1", 6, 2, 0}, {"SNAP 1\"", 25.4, 25.4, 0}, {"SNAP O", 10, 10, 0},
    };
    for (const Case& c : cases)
    {
        g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 10.0;
        g_Opzioni.m_dGridAngle = 0.0;
        view->InterpretaComandoUtente(c.line);
        EXPECT_EQ(g_Opzioni.m_dGridSizeX, c.x) << c.line;
        EXPECT_EQ(g_Opzioni.m_dGridSizeY, c.y) << c.line;
        // The angle is stored in radians, so 30 degrees becomes about 0.5236.
        EXPECT_NEAR(g_Opzioni.m_dGridAngle, c.angleDegrees * 0.017453292519943295, 1e-15) << c.line;
        // "SNAP O" is still waiting for a point here and would take the next line as its answer.
        view->CancelCommand(FALSE);
    }
    // Origin waits for its point at step 203 and then ends without a change.
    view->InterpretaComandoUtente("SNAP O");
    EXPECT_EQ(view->m_nStep, 203);
    EXPECT_EQ(view->m_strPrompt, "Specify grid base point <0.0000,0.0000>: ");
    view->InterpretaComandoUtente("X");
    EXPECT_EQ(view->m_nCommand, 0);

    // ON and OFF switch grid snap.
    view->m_snap.m_bGridSnap = 0;
    view->InterpretaComandoUtente("SNAP ON");
    EXPECT_EQ(view->m_snap.m_bGridSnap, 1);
    // A second ON keeps the snap on, so the word sets the state and does not toggle it.
    view->InterpretaComandoUtente("SNAP ON");
    EXPECT_EQ(view->m_snap.m_bGridSnap, 1);
    view->InterpretaComandoUtente("SNAP OFF");
    EXPECT_EQ(view->m_snap.m_bGridSnap, 0);
}

TEST_F(CommandLineTest, ExpressionErrorKeepsTheValue)
{
    // A start value of 3 differs from the fixture's 10, so a fall back to 10 would show.
    g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 3.0;
    Type("SNAP");
    Type("2+");
    EXPECT_EQ(g_Opzioni.m_dGridSizeX, 3.0);
    EXPECT_EQ(g_Opzioni.m_dGridSizeY, 3.0);
    ASSERT_EQ(messages.size(), 1u);
    // The message begins with the expression as typed, followed by a blank line.
    EXPECT_EQ(messages[0].substr(0, 4), "2+\n\n");
}

TEST_F(CommandLineTest, ZoomFactors)
{
    // The width the view shows after ZOOM with each factor, from the extents.
    const auto widthAfter = [this](const char* factor)
    {
        view->ZoomExtents();
        Type("ZOOM");
        EXPECT_EQ(view->m_nStep, 208) << factor;
        Type(factor);
        EXPECT_EQ(view->m_nCommand, 0) << factor;
        return view->GetVisibleWorldRect().Width();
    };
    view->ZoomExtents();
    const double all = view->GetVisibleWorldRect().Width();
    const double in2 = widthAfter("2");
    // The limits are loose on purpose: factor 2 should show about half the width and 0.5 about
    // twice, and the exact figure is not fixed here.
    EXPECT_LT(in2, all * 0.6);
    // The sign is dropped, and an expression is worked out before it is used, so -2 and 4/2 both
    // act like 2.
    EXPECT_DOUBLE_EQ(widthAfter("-2"), in2);
    EXPECT_DOUBLE_EQ(widthAfter("4/2"), in2);
    EXPECT_GT(widthAfter("0.5"), all * 1.5);
    // 0 zooms by 0.001, as far out as that goes.
    const double far = widthAfter("0.001");
    EXPECT_GT(far, all * 100);
    // Factors below 0.001 are raised to it, which also keeps 0 from giving an endless width.
    EXPECT_DOUBLE_EQ(widthAfter("0"), far);
    EXPECT_DOUBLE_EQ(widthAfter("0.0000001"), far);

    // All and Previous.
    view->InterpretaComandoUtente("ZOOM 4");
    view->InterpretaComandoUtente("ZOOM A");
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), all, all * 0.02);
    view->InterpretaComandoUtente("ZOOM C");
    EXPECT_EQ(view->m_nStep, 209);
}

TEST_F(CommandLineTest, PolygonUndoAndConfirm)
{
    // Gives the number of vertices entered, the word typed, the vertices left, whether the command
    // ends and whether a selection is made.
    struct Polygon
    {
        int vertices;
        const char* word;
        int left;
        bool ended;
        bool selects;
    };
    // U takes back the last vertex but never the first. Enter closes three vertices by adding the
    // first again, which makes four, and then selects. Two vertices enclose nothing, so the
    // command ends without a selection.
    const Polygon cases[] = {{3, "U", 2, false, false},
                             {1, "U", 1, false, false},
                             {3, "", 4, true, true},
                             {2, "", 2, true, false}};
    for (const Polygon& c : cases)
    {
        int selections = 0;
        // The hook stands in for the real polygon selection and only counts calls. It also checks
        // that the polygon arrives closed and in window mode.
        CadViewSeams().selectPolygon = [&](CViewCad*, const CVertexList& polygon, bool window)
        {
            ++selections;
            EXPECT_TRUE(window);
            EXPECT_EQ(polygon.GetAt(0)->x, polygon.GetAt(polygon.GetSize() - 1)->x);
        };
        view->ParseCommand("WPOLYGON", true);
        ASSERT_EQ(view->m_nStep, 194);
        for (int i = 0; i < c.vertices; ++i)
        {
            // Gives 0,0 then 10,1 then 20,4, so the points do not lie on one line.
            view->m_polygon.AddVertex(i * 10.0, i * i, 1);
        }
        view->InterpretaComandoUtente(c.word);
        EXPECT_EQ(view->m_polygon.GetSize(), c.left) << c.vertices << c.word;
        EXPECT_EQ(view->m_nCommand == 0, c.ended) << c.vertices << c.word;
        EXPECT_EQ(selections, c.selects ? 1 : 0) << c.vertices << c.word;
        if (!c.ended)
        {
            EXPECT_EQ(view->m_nStep, 194);
            if (c.vertices > 1)
            {
                // After U the accepted point goes back to the last vertex left, 10,1. With a
                // single vertex nothing was taken back, so there is nothing to check.
                EXPECT_EQ(view->m_ptAccepted.x, 10.0);
            }
        }
        view->CancelCommand(FALSE);
    }
}

TEST_F(CommandLineTest, ScaleRefusesAFactorThatCollapses)
{
    SelectAll();
    Type("SCALE");
    ASSERT_EQ(view->m_nStep, 255);
    Type("0,0");
    ASSERT_EQ(view->m_nStep, 256);
    // A known last scale is set so that a refused factor which still got stored would be noticed.
    view->m_dLastScale = 2.0;
    // These are zero or so close to it that the objects would shrink to a point. The command stays
    // at step 256 and asks again.
    for (const char* factor : {"0", "0.00000001", "-0"})
    {
        Type(factor);
        EXPECT_EQ(view->m_nCommand, kCadCmdScale) << factor;
        EXPECT_EQ(view->m_nStep, 256) << factor;
        EXPECT_EQ(view->m_dLastScale, 2.0) << factor;
    }
    Type("-3");
    // The sign is dropped before the factor is stored, so -3 becomes 3.
    EXPECT_EQ(view->m_dLastScale, 3.0);
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(CommandLineTest, ScaleReference)
{
    SelectAll();
    Type("SCALE");
    Type("0,0");
    Type("R");
    EXPECT_EQ(view->m_nStep, 257);
    // The reference length loses its sign, and the factor is new length over reference: 10 / 4 =
    // 2.5.
    Type("-4");
    EXPECT_EQ(view->m_dRefLength, 4.0);
    EXPECT_EQ(view->m_nStep, 259);
    Type("10");
    EXPECT_EQ(view->m_dNewLength, 10.0);
    EXPECT_EQ(view->m_dLastScale, 2.5);
    EXPECT_EQ(view->m_nCommand, 0);

    // A reference of 0 becomes 1 and the word goes on as a point or Enter.
    Type("SCALE");
    Type("0,0");
    Type("R");
    Type("0");
    EXPECT_EQ(view->m_dRefLength, 1.0);
    // Without a usable reference the command does not go on to step 259, where the new length is
    // asked.
    EXPECT_NE(view->m_nStep, 259);
}

TEST_F(CommandLineTest, RotateAngleReferenceAndCopy)
{
    SelectAll();
    Type("ROTATE");
    ASSERT_EQ(view->m_nStep, 250);
    Type("0,0");
    ASSERT_EQ(view->m_nStep, 251);
    // C only switches the copy option on. The command still waits for an angle or another option,
    // so R can follow at once.
    Type("C");
    EXPECT_TRUE(view->m_bCopyOption);
    EXPECT_NE(pane->GetText().Find("Rotate a copy of selected objects"), -1);
    Type("R");
    EXPECT_EQ(view->m_nStep, 252);
    Type("30");
    EXPECT_TRUE(view->m_bRefAngleSet);
    // Giving the reference angle returns to the same step 251, with a prompt that now asks for the
    // new angle.
    EXPECT_EQ(view->m_nStep, 251);
    EXPECT_EQ(view->m_strPrompt, "Specify new angle or [Points]: ");
    EXPECT_EQ(pane->GetCurrentLine(), "Specify new angle or [Points]: ");
    Type("90");
    // The last rotation holds the typed 90 degrees in radians, not the 60 degrees between it and
    // the reference.
    EXPECT_NEAR(view->m_dLastRotation, 3.141592653589793 / 2, 1e-15);
    EXPECT_EQ(view->m_nCommand, 0);
    // The options are cleared when ROTATE starts again.
    Type("ROTATE");
    EXPECT_FALSE(view->m_bCopyOption);
    EXPECT_FALSE(view->m_bRefAngleSet);
}

TEST_F(CommandLineTest, MoveDisplacementStep)
{
    SelectAll();
    Type("MOVE");
    // Enter accepts the default shown in the prompt, Displacement, and leads to the same step as
    // typing D.
    Type("");
    EXPECT_EQ(view->m_nStep, 248);
    EXPECT_EQ(view->m_strPrompt, "Specify displacement <0.000,0.000>: ");
    Type("3,4");
    EXPECT_EQ(view->m_dDispX, 3.0);
    EXPECT_EQ(view->m_dDispY, 4.0);
    EXPECT_EQ(view->m_nCommand, 0);
    // Enter keeps the last displacement, shown in the prompt.
    Type("MOVE");
    Type("D");
    EXPECT_EQ(view->m_strPrompt, "Specify displacement <3.000,4.000>: ");
    // A word that is no point ends MOVE and then runs as a word of its own.
    Type("SNAP");
    EXPECT_EQ(view->m_nCommand, kCadCmdSnap);
    // The refused word must not touch the remembered displacement, which serves as the next
    // default.
    EXPECT_EQ(view->m_dDispX, 3.0);
}

TEST_F(CommandLineTest, ValueStepsOfASuspendedCommand)
{
    struct Case
    {
        int step;
        const char* word;
    };
    SelectAll();
    Type("MOVE");
    const Case cases[] = {{177, "12"}, {178, "-7"}, {179, "2*3"}, {180, "name"}};
    for (const Case& c : cases)
    {
        // No command word leads to these steps here, so the test suspends MOVE and sets the step
        // by hand. One answer is enough to end the step and bring MOVE back at 247.
        view->SuspendCommand();
        view->m_nStep = c.step;
        view->InterpretaComandoUtente(c.word);
        EXPECT_FALSE(view->m_bSuspended) << c.step;
        EXPECT_EQ(view->m_nStep, 247) << c.step;
    }
    // Checked after the loop, so the four answers must live in separate fields. The double takes
    // an expression, 2*3, and the text arrives in capitals.
    EXPECT_EQ(view->m_nAnswerInt, 12);
    EXPECT_EQ(view->m_lAnswerLong, -7);
    EXPECT_EQ(view->m_dAnswerDouble, 6.0);
    EXPECT_EQ(view->m_strAnswerText, "NAME");
}

TEST_F(CommandLineTest, AreaModes)
{
    Type("AREA");
    EXPECT_EQ(view->m_nStep, 321);
    // A and S set the mode to 1 and -1. O asks for objects in the current mode, and X returns to
    // the first step with the mode back at 0.
    Type("A");
    EXPECT_EQ(view->m_nAreaMode, 1);
    Type("O");
    EXPECT_EQ(view->m_nStep, 322);
    EXPECT_EQ(view->m_strPrompt, "(Mode ADD) Select objects: ");
    Type("X");
    EXPECT_EQ(view->m_nAreaMode, 0);
    EXPECT_EQ(view->m_nStep, 321);
    Type("S");
    EXPECT_EQ(view->m_nAreaMode, -1);
}

// ---- command words ----

TEST_F(CommandLineTest, SelectionWordsReportAndLimitGrips)
{
    view->ParseCommand("AI_SELALL", true);
    EXPECT_EQ(curves->CountSelected(), 3);
    EXPECT_NE(pane->GetText().Find("Selected 3 objects"), -1);
    EXPECT_EQ(view->m_strLastCommandWord, "AI_SELALL");
    // All three lines were selected, so inverting leaves none, and the report is still written for
    // 0.
    view->ParseCommand("AI_SELINV", true);
    EXPECT_EQ(curves->CountSelected(), 0);
    EXPECT_NE(pane->GetText().Find("Selected 0 objects"), -1);

    // Twelve objects last modified: the grips fall back to selection mode 0.
    for (int i = 0; i < 12; ++i)
        MakePolyline(curves->AddNew(), {{0.0, double(i)}, {1.0, double(i)}});
    // The three lines are marked as well, so AI_SELLAST takes 15 objects, and then none of them
    // shows grips.
    for (CCadObject* o : *curves)
        o->SetModified(TRUE);
    view->ParseCommand("AI_SELLAST", true);
    EXPECT_EQ(curves->CountSelected(), 15);
    for (CCadObject* o : *curves)
        EXPECT_FALSE(o->ShowsGrips());
}

TEST_F(CommandLineTest, EchoPendingAndLastWord)
{
    // From a menu with echo: the word follows the idle prompt.
    view->ParseCommand("ZOOM", true);
    EXPECT_NE(pane->GetText().Find("Command: ZOOM"), -1);
    EXPECT_EQ(view->m_strLastCommandWord, "ZOOM");
    // HELP is no word of the table: FALSE, the last word stays.
    view->CancelCommand(FALSE);
    int helps = 0;
    // The handler refers to a local counter, so it is taken out again right after the call.
    SetWinHelpHandler([&helps](DWORD, UINT) { ++helps; });
    EXPECT_FALSE(view->ParseCommand("HELP", false));
    SetWinHelpHandler({});
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(view->m_strLastCommandWord, "ZOOM");
    // SMART_POLAR is taken but not kept.
    EXPECT_TRUE(view->ParseCommand("SMART_POLAR", false));
    EXPECT_EQ(view->m_strLastCommandWord, "ZOOM");
    EXPECT_FALSE(view->ParseCommand("NOTAWORD", false));
    // The pending word survives only the selection phase.
    view->m_strPendingWord = "MOVE";
    // The value 246 marks the selection phase. While it is set, another command word leaves the
    // pending word alone; with 0 the next word clears it.
    view->m_nSelectionMarker = 246;
    view->ParseCommand("ZOOM", false);
    EXPECT_EQ(view->m_strPendingWord, "MOVE");
    view->m_nSelectionMarker = 0;
    view->ParseCommand("ZOOM", false);
    EXPECT_TRUE(view->m_strPendingWord.IsEmpty());
}

TEST_F(CommandLineTest, UndoAndRedoReportsWithoutSteps)
{
    // Starts with an empty undo list, so both U and REDO have nothing to apply and must say so
    // without starting a command.
    view->GetDrawing()->ResetUndo(10);
    Type("U");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_NE(pane->GetText().Find("Command: U\r\nImpossible to apply the command"), -1);
    Type("REDO");
    EXPECT_NE(pane->GetText().Find("Command: REDO\r\nImpossible to apply the command"), -1);
    // A word that could do nothing is still kept as the last one.
    EXPECT_EQ(view->m_strLastCommandWord, "REDO");
    // The two dimension words start their commands from the typed line.
    Type("DIMLINEAR");
    EXPECT_EQ(view->m_nCommand, CViewCad::kDimLinearCommand);
    Type("ESC");
    Type("DIMANGULAR");
    EXPECT_EQ(view->m_nCommand, CViewCad::kDimAngularCommand);
}

TEST_F(CommandLineTest, TheUndoReportIsFollowedByAFreshPrompt)
{
    view->GetDrawing()->ResetUndo(10);
    for (const char* word : {"U", "REDO"})
    {
        SCOPED_TRACE(word);
        Type(word);
        EXPECT_EQ(pane->GetCurrentLine(), pane->m_strDefaultPrompt);
        // The next text goes after the prompt, not onto the report.
        pane->AppendText("ZOOM", 1000);
        EXPECT_EQ(pane->GetCurrentLine(), pane->m_strDefaultPrompt + "ZOOM");
        EXPECT_NE(pane->GetText().Find("Impossible to apply the command\r\n"), -1);
        Type("ESC");
    }
    // From the menu too.
    view->UndoWithReport();
    EXPECT_EQ(pane->GetCurrentLine(), pane->m_strDefaultPrompt);
}

TEST_F(CommandLineTest, SelectionVerbsWithNothingSelected)
{
    // Pairs a command word with the verb expected in its selection prompt.
    struct Case
    {
        const char* word;
        const char* verb;
    };
    const Case cases[] = {{"ERASE", "remove"}, {"COPY", "copy"},       {"MIRROR", "mirror"},
                          {"MOVE", "moving"},  {"ROTATE", "rotating"}, {"SCALE", "scaling"}};
    for (const Case& c : cases)
    {
        view->CancelCommand(FALSE);
        // The word is accepted although its command cannot start yet. The view asks for objects
        // first.
        EXPECT_TRUE(view->ParseCommand(c.word, false));
        EXPECT_EQ(view->m_strPrompt, CString("Select objects for ") + c.verb +
                                         ", then press 'Enter' or 'Esc' to cancel the action....")
            << c.word;
        EXPECT_EQ(view->m_strLastCommandWord, c.word);
    }
}

TEST_F(CommandLineTest, CommandsStartWithTheirSteps)
{
    struct Case
    {
        const char* word;
        int command;
        int step;
    };
    const Case cases[] = {
        {"COPY", kCadCmdCopy, 163},     {"MIRROR", kCadCmdMirror, 165},    {"MOVE", kCadCmdMove, 247},
        {"ROTATE", kCadCmdRotate, 250}, {"SCALE", kCadCmdScale, 255},      {"ID", kCadCmdId, 318},
        {"DIST", kCadCmdDist, 319},     {"AREA", kCadCmdArea, 321},        {"ZOOM", kCadCmdZoom, 208},
        {"SNAP", kCadCmdSnap, 199},     {"WPOLYGON", kCadCmdPolygon, 194}, {"CPOLYGON", kCadCmdPolygon, 194}};
    for (const Case& c : cases)
    {
        // Commands with a selection go straight to their first step, so every case starts idle and
        // with everything selected.
        view->CancelCommand(FALSE);
        SelectAll();
        EXPECT_TRUE(view->ParseCommand(c.word, false)) << c.word;
        EXPECT_EQ(view->m_nCommand, c.command) << c.word;
        EXPECT_EQ(view->m_nStep, c.step) << c.word;
    }
    // WPOLYGON and CPOLYGON share command and step, and this flag tells them apart. The last case
    // was CPOLYGON, which leaves it at 0.
    EXPECT_EQ(view->m_nPolygonWindow, 0);
}

TEST_F(CommandLineTest, SwitchWordsAskOnOff)
{
    // Both are on at the start, so that ORTHO ON can be seen to switch them off. POLAR ON then
    // switches ortho off in turn.
    view->m_snap.m_bGridSnap = view->m_snap.m_bPolarSnap = 1;
    view->InterpretaComandoUtente("ORTHO ON");
    EXPECT_EQ(view->m_snap.m_bOrthoSnap, 1);
    EXPECT_EQ(view->m_snap.m_bGridSnap, 0);
    EXPECT_EQ(view->m_snap.m_bPolarSnap, 0);
    view->InterpretaComandoUtente("POLAR");
    EXPECT_EQ(view->m_strPrompt, "Specify on/off grid mode [ON/OFF] <OFF>: ");
    view->InterpretaComandoUtente("ON");
    EXPECT_EQ(view->m_snap.m_bPolarSnap, 1);
    EXPECT_EQ(view->m_snap.m_bOrthoSnap, 0);
    view->InterpretaComandoUtente("GRID ON");
    EXPECT_EQ(view->m_bShowGrid, 1);
    view->InterpretaComandoUtente("FULL_UNDO_SCRIPT ON");
    EXPECT_EQ(CViewCad::FullUndoScript(), 1);
    // The switch is static in the view class, so it is turned off again and does not stay on for
    // later tests.
    view->InterpretaComandoUtente("FULL_UNDO_SCRIPT OFF");
    EXPECT_EQ(CViewCad::FullUndoScript(), 0);
    // Another answer leaves the switch.
    view->InterpretaComandoUtente("GRID MAYBE");
    EXPECT_EQ(view->m_bShowGrid, 1);
}
// A picture of the pane after MOVE, ROTATE and an expression error, for a person to look at.
TEST_F(CommandLineTest, PaneScreenshot)
{
    SelectAll();
    Type("MOVE");
    Type("D");
    Type("10,5");
    Type("ROTATE");
    Type("0,0");
    Type("45");
    Type("ZOOM");
    // The unfinished expression raises one message and leaves ZOOM waiting at step 208, so the
    // picture also shows an open prompt.
    Type("2*(3+");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(view->m_nStep, 208);
    EXPECT_NE(pane->GetText().Find("Command: MOVE"), -1);
    EXPECT_NE(pane->GetText().Find("Rotated 3 objects"), -1);
    // A taller pane shows the whole dialogue.
    frame->resize(900, 900);
    // The cast gives null if the pane's parent is no splitter, and the picture is then taken at
    // the height it has.
    if (auto* splitter = qobject_cast<QSplitter*>(pane->parentWidget()))
        splitter->setSizes({300, 600});
    // The new sizes take effect only when the pending layout and paint events are handled, so this
    // must come before the grab.
    QApplication::processEvents();
    const QString path = QString::fromStdString(ArtifactsFolder() + "cad_command_pane.png");
    EXPECT_TRUE(pane->grab().save(path, "PNG"));
}
// The editing commands typed in full: what they do, their undo steps, undo and redo.
TEST_F(CommandLineTest, TypedEditingCommandsUndoAndRedo)
{
    // Lists the lines to type, then the live objects, the extents and the undo name expected
    // afterwards. A null name means that the name is not compared.
    struct Case
    {
        std::vector<const char*> lines;
        int objects;
        double left, bottom, right, top;
        const char* undoName;
    };
    // The extents start as 0,0 to 20,20. Enter as the second point of MOVE or COPY uses the first
    // point as the displacement, so "4,1" gives 4,1 to 24,21. "1<0" is length 1 at angle 0, and
    // "@2,0" counts from the point before. The scale reference 5 with 2.5 gives 0.5. MIRROR with
    // Enter leaves three objects; with y the sources stay and there are six.
    const Case cases[] = {
        {{"MOVE", "0,0", "5,5"}, 3, 5, 5, 25, 25, "Moving 3 objects"},
        {{"MOVE", "", "2,3"}, 3, 2, 3, 22, 23, "Moving 3 objects"},
        {{"MOVE", "D", "1<0"}, 3, 1, 0, 21, 20, "Moving 3 objects"},
        {{"MOVE", "4,1", ""}, 3, 4, 1, 24, 21, "Moving 3 objects"},
        {{"MOVE", "1,1", "@2,0"}, 3, 2, 0, 22, 20, "Moving 3 objects"},
        {{"ROTATE", "0,0", "90"}, 3, -20, 0, 0, 20, "Rotating 3 objects"},
        {{"ROTATE", "0,0", "C", "180"}, 6, -20, -20, 20, 20, "Copying and rotating 3 objects"},
        {{"SCALE", "0,0", "2"}, 3, 0, 0, 40, 40, "Scaling 3 objects"},
        {{"SCALE", "0,0", "R", "5", "2.5"}, 3, 0, 0, 10, 10, "Scaling 3 objects"},
        {{"MIRROR", "0,0", "0,10", ""}, 3, -20, 0, 0, 20, "Mirroring of 3 objects"},
        {{"MIRROR", "0,0", "0,10", "y"}, 6, -20, 0, 20, 20, nullptr},
        {{"COPY", "1,1", ""}, 6, 0, 0, 21, 21, "Copy of 3 objects"},
    };
    for (const Case& c : cases)
    {
        const std::string what = c.lines[0] + std::string(" ") + c.lines[1];
        view->CancelCommand(FALSE);
        // Selected anew for each case, so that the command acts on all three lines whatever the
        // case before left selected.
        SelectAll();
        const CRectD before = Extents();
        // Taken before typing, so that the check below proves one undo step per command, however
        // many objects or answers it had.
        const int steps = view->GetDrawing()->undo.GetUndoCount();
        TypeAll(c.lines);
        EXPECT_EQ(view->m_nCommand, 0) << what;
        EXPECT_EQ(Objects(), c.objects) << what;
        const CRectD after = Extents();
        EXPECT_NEAR(after.left, c.left, 1e-9) << what;
        EXPECT_NEAR(after.bottom, c.bottom, 1e-9) << what;
        EXPECT_NEAR(after.right, c.right, 1e-9) << what;
        EXPECT_NEAR(after.top, c.top, 1e-9) << what;
        EXPECT_EQ(view->GetDrawing()->undo.GetUndoCount(), steps + 1) << what;
        CString name;
        // Read while the step is still on the undo list, because U must report this very name.
        view->GetDrawing()->undo.GetUndoName(&name);
        if (c.undoName)
        {
            EXPECT_EQ(name, c.undoName) << what;
        }
        // Undo gives the drawing back, redo the change again.
        Type("U");
        EXPECT_EQ(pane->GetText().Find("Cancelled: " + name) >= 0, true) << what;
        EXPECT_EQ(Objects(), 3) << what;
        EXPECT_NEAR(Extents().left, before.left, 1e-9) << what;
        EXPECT_NEAR(Extents().top, before.top, 1e-9) << what;
        Type("REDO");
        EXPECT_EQ(Objects(), c.objects) << what;
        EXPECT_NEAR(Extents().left, c.left, 1e-9) << what;
        EXPECT_NEAR(Extents().top, c.top, 1e-9) << what;
        // The last undo puts the three original lines back, and the next case relies on starting
        // from them.
        Type("U");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandLineTest, SelectionPhaseRunsThePendingWordOnce)
{
    // Nothing is selected, so the view remembers the word and asks for objects. The Enter after
    // SelectAll runs it.
    Type("MOVE");
    EXPECT_EQ(view->m_nCommand, 0);
    const CString prompt = "Select objects for moving, then press 'Enter' or 'Esc' to cancel the action....";
    // Only the beginning of the line is compared, so text after the prompt does not matter.
    EXPECT_EQ(pane->GetCurrentLine().Left(prompt.GetLength()), prompt);
    SelectAll();
    Type("");
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    EXPECT_EQ(view->m_nStep, 247);
    // The word passes the probe twice, once typed and once when the selection is confirmed.
    // Neither is echoed, which is why the transcript shows it once.
    EXPECT_EQ(words, (std::vector<std::string>{"MOVE", "MOVE"}));
    EXPECT_EQ(echoes, (std::vector<bool>{false, false}));
    // The word stands once in the transcript.
    const CString text = pane->GetText();
    ASSERT_GE(text.Find("MOVE"), 0);
    EXPECT_EQ(text.Find("MOVE", text.Find("MOVE") + 1), -1);
}

TEST_F(CommandLineTest, TransparentZoomGivesMoveBack)
{
    SelectAll();
    Type("MOVE");
    Type("ZOOM");
    EXPECT_EQ(view->m_nCommand, kCadCmdZoom);
    // Once ZOOM has its factor it ends and resumes MOVE, which asks its question again on a new
    // line.
    Type("2");
    EXPECT_FALSE(view->m_bSuspended);
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    EXPECT_EQ(view->m_nStep, 247);
    EXPECT_EQ(pane->GetCurrentLine(), "Specify base point or [Displacement] <Displacement>: ");
    // Esc in a transparent command gives the outer one back too.
    Type("SNAP");
    // This is the real Escape key, not the typed word. It ends SNAP only, and MOVE still takes its
    // two points and shifts the drawing by 1.
    QTest::keyClick(pane, Qt::Key_Escape);
    EXPECT_EQ(view->m_nCommand, kCadCmdMove);
    Type("0,0");
    Type("1,0");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_NEAR(Extents().left, 1.0, 1e-9);
}

TEST_F(CommandLineTest, FaultInsideAnEditLeavesNothingPending)
{
    // Throws in the middle of the edit, after the answers have been taken. The view must end idle,
    // with the lock released and no undo step added.
    view->m_editFaultHook = [](const char*) { throw std::runtime_error("fault"); };
    SelectAll();
    const int steps = view->GetDrawing()->undo.GetUndoCount();
    TypeAll({"MOVE", "0,0", "5,5"});
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_EQ(view->GetDrawing()->lock.GetLockCount(), 0);
    EXPECT_EQ(view->GetDrawing()->undo.GetUndoCount(), steps);
    view->m_editFaultHook = {};
    TypeAll({"MOVE", "0,0", "5,5"});
    // The left edge ends at 5 and not 10, so the failed MOVE had not shifted anything. The
    // selection also outlived the fault, as it is not made again.
    EXPECT_NEAR(Extents().left, 5.0, 1e-9);
}
} // namespace

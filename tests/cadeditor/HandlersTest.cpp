// The CAD view's command handlers, their menu states and the context menu.
#include "CadEditorTestSupport.h"
#include "platform/ui/Help.h"

#include <QMenu>

namespace
{
// Each test starts with one shown, empty drawing. Two probes record what a command id turns into:
// lines holds what runs as a line of the command pane, words holds what reaches the dispatcher.
class HandlersTest : public CadEditorTest
{
protected:
    void SetUp() override
    {
        frame = Show(NewDocument());
        view = frame->GetView();
        pane = frame->GetPane();
        view->m_lineProbe = [this](const CString& line) { lines.push_back(line.GetString()); };
        view->m_wordProbe = [this](const CString& word, bool fromMenu)
        {
            words.push_back(word.GetString());
            fromMenus.push_back(fromMenu);
        };
    }
    // Besides reading the check mark, this expects the view to know the id, so an id without an
    // update handler fails here instead of passing as unchecked.
    bool Checked(UINT id)
    {
        CCmdUI ui;
        ui.id = id;
        EXPECT_TRUE(view->OnUpdateCommand(&ui)) << id;
        return ui.checked;
    }
    // Returns the whole state, enabled flag and text included, and leaves aside whether the id was
    // handled.
    CCmdUI State(UINT id)
    {
        CCmdUI ui;
        ui.id = id;
        view->OnUpdateCommand(&ui);
        return ui;
    }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CViewCad_EditPanel* pane = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> words;
    // Runs parallel to words: the flag at an index belongs to the word at the same index.
    std::vector<bool> fromMenus;
};

TEST_F(HandlersTest, WordsGoToTheDispatcherOrThroughThePane)
{
    struct Case
    {
        UINT id;
        const char* word;
        bool typed;
    };
    const Case cases[] = {{ID_CAD_SEL_ALL, "AI_SELALL", false}, {ID_CAD_UNDO, "U", true},
                          {ID_CAD_ERASE, "ERASE", false},       {ID_CAD_MOVE, "MOVE", true},
                          {ID_CAD_REGEN, "REGEN", false},       {ID_CAD_ZOOM_DYNAMIC, "ZOOM D", true}};
    // The table mixes both routes. An untyped id hands its whole word straight to the dispatcher
    // as coming from the menu; a typed one goes through the pane as if entered there.
    for (const Case& c : cases)
    {
        // Ends the command started by the case before, so that the next id meets an idle view.
        view->CancelCommand(FALSE);
        lines.clear();
        words.clear();
        fromMenus.clear();
        pane->PrintMessage(CString(), FALSE, 1000);
        ASSERT_TRUE(view->OnCommand(c.id));
        if (c.typed)
        {
            ASSERT_EQ(lines.size(), 1u) << c.word;
            EXPECT_EQ(lines[0], c.word);
            EXPECT_NE(pane->GetText().Find(CString("Command: ") + c.word), -1) << c.word;
            // The typed word reaches the dispatcher without echo.
            ASSERT_FALSE(words.empty()) << c.word;
            // The line is split at its blank before dispatch: "ZOOM D" is one line, but the first
            // word to arrive is "ZOOM". Later words are not compared, as the option may follow as
            // a word of its own.
            CString first = c.word;
            if (const int blank = first.Find(' '); blank >= 0)
                first = first.Left(blank);
            EXPECT_EQ(CString(words[0].c_str()), first);
            EXPECT_FALSE(fromMenus[0]);
        }
        else
        {
            ASSERT_EQ(words.size(), 1u) << c.word;
            EXPECT_EQ(words[0], c.word);
            EXPECT_TRUE(fromMenus[0]);
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(HandlersTest, DynamicZoomIsGreyedAndIgnoredWhileACommandIsSuspended)
{
    EXPECT_TRUE(State(ID_CAD_ZOOM_DYNAMIC).enabled);
    view->m_bSuspended = TRUE;
    EXPECT_FALSE(State(ID_CAD_ZOOM_DYNAMIC).enabled);
    // The command is sent directly, past the greyed item, so the handler itself has to refuse it.
    view->OnCommand(ID_CAD_ZOOM_DYNAMIC);
    EXPECT_TRUE(lines.empty());
}

TEST_F(HandlersTest, SnapSwitchesExcludeEachOther)
{
    // Polar, ortho and grid are switched on in turn, and after each step the kind before it must
    // be off. Polar comes twice to show that the exclusion works in both directions.
    view->OnCommand(ID_CAD_POLAR_SNAP);
    ASSERT_TRUE(Checked(ID_CAD_POLAR_SNAP));
    view->OnCommand(ID_CAD_ORTHO_SNAP);
    EXPECT_TRUE(Checked(ID_CAD_ORTHO_SNAP));
    EXPECT_FALSE(Checked(ID_CAD_POLAR_SNAP));
    view->OnCommand(ID_CAD_POLAR_SNAP);
    EXPECT_TRUE(Checked(ID_CAD_POLAR_SNAP));
    EXPECT_FALSE(Checked(ID_CAD_ORTHO_SNAP));
    view->OnCommand(ID_CAD_GRID_SNAP);
    EXPECT_TRUE(Checked(ID_CAD_GRID_SNAP));
    EXPECT_FALSE(Checked(ID_CAD_POLAR_SNAP));
    EXPECT_FALSE(Checked(ID_CAD_SMART_POLAR));
    // None clears every kind; End Point afterwards stands alone.
    view->OnCommand(ID_CAD_SNAP_MID);
    view->OnCommand(ID_CAD_SNAP_NONE);
    EXPECT_TRUE(Checked(ID_CAD_SNAP_NONE));
    EXPECT_FALSE(Checked(ID_CAD_GRID_SNAP));
    view->OnCommand(ID_CAD_SNAP_END);
    EXPECT_TRUE(Checked(ID_CAD_SNAP_END));
    EXPECT_FALSE(Checked(ID_CAD_SNAP_MID));
    EXPECT_FALSE(Checked(ID_CAD_SNAP_NONE));
    // The whole mask is compared, so a bit left over from Mid or any other kind would show up
    // here.
    EXPECT_EQ(view->m_snap.m_iObjectSnapKinds, 0x1);
}

TEST_F(HandlersTest, DisplaySwitchesToggleAndTilingBringsThePrintArea)
{
    struct Case
    {
        UINT id;
        // A pointer to member lets one loop read a different switch of the same view in each case.
        BOOL CViewCad::*flag;
    };
    const Case cases[] = {{ID_CAD_SHOW_GRID, &CViewCad::m_bShowGrid},
                          {ID_CAD_SHOW_OBJECTS, &CViewCad::m_bShowObjects},
                          {ID_CAD_LINEWEIGHT, &CViewCad::m_bLineWeights},
                          {ID_CAD_RENDER_HATCHES, &CViewCad::m_bRenderHatches},
                          {ID_CAD_SHOW_ORIGIN, &CViewCad::m_bShowOrigin},
                          {ID_CAD_SHOW_PRINT_AREA, &CViewCad::m_bShowPrintArea}};
    for (const Case& c : cases)
    {
        const BOOL before = view->*c.flag;
        const int paints = view->m_nPaintCount;
        view->OnCommand(c.id);
        EXPECT_NE(view->*c.flag, before) << c.id;
        EXPECT_EQ(Checked(c.id), view->*c.flag != 0) << c.id;
        // No events are processed between the command and this check, so the handler has to
        // repaint before it returns.
        EXPECT_GT(view->m_nPaintCount, paints) << c.id;
        // The second call puts the switch back, so each case starts from the view's initial
        // display.
        view->OnCommand(c.id);
    }
    // The print area is turned off first so that tiling has something to bring up. The link works
    // one way: switching tiling off leaves the print area shown.
    view->m_bShowPrintArea = FALSE;
    view->OnCommand(ID_CAD_SHOW_TILING);
    EXPECT_TRUE(view->m_bShowTiling);
    EXPECT_TRUE(view->m_bShowPrintArea);
    view->OnCommand(ID_CAD_SHOW_TILING);
    EXPECT_FALSE(view->m_bShowTiling);
    EXPECT_TRUE(view->m_bShowPrintArea);
}

TEST_F(HandlersTest, HelpOpensTheFinderOrTheLastCommandsPage)
{
    std::vector<std::pair<DWORD, UINT>> help;
    SetWinHelpHandler([&help](DWORD data, UINT command) { help.emplace_back(data, command); });
    std::vector<std::string> pages;
    CadViewSeams().showHelpPage = [&pages](const CString& page) { pages.push_back(page.GetString()); };
    // The help file name is a global, so it is kept here and put back at the end for the tests
    // that follow.
    const CString file = g_strContextHelpFile;
    g_strContextHelpFile = "/help/cshelp.chm";
    view->OnCommand(ID_CAD_HELP);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0], (std::pair<DWORD, UINT>{0, HELP_FINDER}));
    // With a command running, help goes to that command's page instead of the finder. The address
    // is built from the help file, "::/ACR.", the last command word and ".htm", which gives
    // ACR.MOVE.htm for MOVE.
    view->m_nCommand = 12;
    view->m_strLastCommandWord = "MOVE";
    view->OnCommand(ID_CAD_HELP);
    EXPECT_EQ(help.size(), 1u);
    EXPECT_EQ(pages, std::vector<std::string>{"/help/cshelp.chm::/ACR.MOVE.htm"});
    g_strContextHelpFile = file;
    // The handler refers to the local list help and must not outlive this test.
    SetWinHelpHandler({});
}

TEST_F(HandlersTest, EnterRunsTheLineUnlessAButtonIsHeld)
{
    pane->AppendText("LINE", 1000);
    // While a button counts as held, Enter does nothing and the typed text stays in the pane. That
    // is why the second Enter can still run "LINE" without typing it again.
    buttons = true;
    view->OnCommand(ID_CAD_ENTER);
    EXPECT_TRUE(lines.empty());
    buttons = false;
    view->OnCommand(ID_CAD_ENTER);
    EXPECT_EQ(lines, std::vector<std::string>{"LINE"});
}

TEST_F(HandlersTest, UndoAndRedoStatesCarryTheStepNames)
{
    CCmdUI undo = State(ID_CAD_UNDO);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo\tCtrl+Z");
    CCadDrawing* d = view->GetDrawing();
    // One complete step: the object is added between BeginUndo and CommitUndo with the drawing
    // locked. The name is set after the commit, once the step is there to carry it.
    d->BeginUndo(0);
    d->Lock();
    MakePolyline(d->GetCurves()->AddNew(), {{0, 0}, {1, 1}});
    d->Unlock();
    d->CommitUndo();
    d->undo.SetUndoName("Added 1 objects");
    undo = State(ID_CAD_UNDO);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo: Added 1 object\tCtrl+Z") << "a count of one in the singular";
    EXPECT_EQ(State(ID_CAD_REDO).text, "Redo\tCtrl+Y");
    // Undoing moves the step to the redo side together with its name, so the redo text shows the
    // same singular form.
    d->Undo();
    const CCmdUI redo = State(ID_CAD_REDO);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.text, "Redo: Added 1 object\tCtrl+Y");
}

TEST_F(HandlersTest, SelectionEnablesCopyAndPropertiesAndExportIsAlwaysThere)
{
    EXPECT_FALSE(State(ID_CAD_COPYCLIP).enabled);
    EXPECT_FALSE(State(ID_CAD_PROPERTIES).enabled);
    CCadObject* e = view->GetDrawing()->GetCurves()->AddNew();
    MakePolyline(e, {{0, 0}, {1, 1}});
    e->Select(TRUE, 0);
    // The states are asked for afresh at each call, so selecting the object is enough to change
    // them; no refresh comes in between.
    EXPECT_TRUE(State(ID_CAD_COPYCLIP).enabled);
    EXPECT_TRUE(State(ID_CAD_PROPERTIES).enabled);
    EXPECT_TRUE(State(ID_CAD_EXPORT_DXF).enabled);
    e->Select(FALSE, 0);
    EXPECT_TRUE(State(ID_CAD_EXPORT_DXF).enabled) << "the whole drawing goes out, selected or not";
}

std::vector<QString> Texts(QMenu* menu)
{
    std::vector<QString> out;
    // Separators are left out, so the indices used by the tests count the entries with a text
    // alone.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            out.push_back(a->text());
    return out;
}

TEST_F(HandlersTest, ContextMenuOffersTheOptionsOfThePrompt)
{
    pane->PrintMessage(
        "Specify corner of window, enter a scale factor [All/Center/Dynamic/Previous] <real time>", TRUE,
        1000);
    // Building the menu also stores the keywords of the prompt. The option ids are looked up by
    // position in that list, so the menu has to be built before an option id is sent.
    std::unique_ptr<QMenu> menu = view->BuildContextMenu();
    std::vector<QString> texts = Texts(menu.get());
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<QString>(texts.begin(), texts.begin() + 4),
              (std::vector<QString>{"All", "Center", "Dynamic", "Previous"}));
    EXPECT_EQ(view->GetPromptKeywords(), (std::vector<CString>{"A", "C", "D", "P"}));
    // First plus 1 picks the second keyword, and "C" is run as a line of the pane, not the full
    // text "Center".
    view->OnCommand(ID_CAD_PROMPT_OPTION_FIRST + 1);
    EXPECT_EQ(lines, std::vector<std::string>{"C"});

    // Without brackets: the fixed items alone, nothing left from before.
    pane->PrintMessage("Select objects", TRUE, 1000);
    menu = view->BuildContextMenu();
    texts = Texts(menu.get());
    EXPECT_EQ(texts.front(), "Enter");
    EXPECT_TRUE(view->GetPromptKeywords().empty());

    // Twelve options: the first ten.
    pane->PrintMessage("Pick [A1/B2/C3/D4/E5/F6/G7/H8/I9/J10/K11/L12]", TRUE, 1000);
    menu = view->BuildContextMenu();
    // Keywords and menu entries are cut alike: J10 is the tenth, K11 and L12 are dropped, and the
    // fixed item Enter follows at index 10.
    EXPECT_EQ(view->GetPromptKeywords().size(), 10u);
    EXPECT_EQ(Texts(menu.get())[9], "J10");
    EXPECT_EQ(Texts(menu.get())[10], "Enter");
}

TEST_F(HandlersTest, ContextMenuKeywordsAreTheCapitalsOfTheOptions)
{
    // The keyword consists of the capitals wherever they stand: "ON" keeps both letters and "eXit"
    // gives "X". The default in angle brackets is no option, and a bracket that is never closed
    // gives no options at all.
    const auto options = CViewCad::ParsePromptOptions("Enter option [Displacement/ON/Aspect/eXit] <D>: ");
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].second, "D");
    EXPECT_EQ(options[1].second, "ON");
    EXPECT_EQ(options[2].second, "A");
    EXPECT_EQ(options[3].second, "X");
    EXPECT_TRUE(CViewCad::ParsePromptOptions("no options here").empty());
    EXPECT_TRUE(CViewCad::ParsePromptOptions("half [open").empty());
}

TEST_F(HandlersTest, ContextMenuChecksTheSnapsAndGreysProperties)
{
    view->OnCommand(ID_CAD_SNAP_END);
    std::unique_ptr<QMenu> menu = view->BuildContextMenu();
    QMenu* snaps = nullptr;
    for (QAction* a : menu->actions())
    {
        // The snap kinds are in a submenu, the one entry kind here with a menu of its own; the
        // other items are told apart by the command id in their data.
        if (a->menu())
            snaps = a->menu();
        if (a->data().toUInt() == ID_CAD_PROPERTIES)
        {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    ASSERT_NE(snaps, nullptr);
    for (QAction* a : snaps->actions())
    {
        if (a->data().toUInt() == ID_CAD_SNAP_END)
        {
            EXPECT_TRUE(a->isChecked());
        }
        else if (a->data().toUInt() == ID_CAD_SNAP_MID)
        {
            EXPECT_FALSE(a->isChecked());
        }
    }
}

TEST_F(HandlersTest, ZoomWindowAsksForTheFirstCorner)
{
    view->OnCommand(ID_CAD_ZOOM_WINDOW);
    EXPECT_EQ(view->m_nCommand, 3);
    EXPECT_EQ(view->m_nStep, 1);
    EXPECT_EQ(pane->GetCurrentLine(), "Click a corner of the area you are going to select....");
    EXPECT_FALSE(view->m_bSuspended);
    // The first call has already started command 3, so asking again while it waits for its corner
    // suspends it.
    view->OnCommand(ID_CAD_ZOOM_WINDOW);
    EXPECT_TRUE(view->m_bSuspended);
}
} // namespace

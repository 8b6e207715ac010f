// The CAM view: the command words that are built, the interpreter of one typed word and
// the command line's Enter. The line loop, the aliases, the typed values and the undo words
// are the view body's, shared with the CAD view.
#include "cadeditor/CadCommands.h"
#include "cadeditor/CommandAliases.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamViewCommands.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/CrashReport.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <cmath>
#include <exception>
#include <iterator>
#include <vector>

namespace
{
using V = CViewCam;
using R = CCommandRow<CViewCam>;

// The string under id must be a format with one integer placeholder, which takes the count.
CString Formatted(UINT id, int count)
{
    CString s;
    s.Format(LoadResString(id).GetString(), count);
    return s;
}

CGVKCurves* CurvesOf(V& v)
{
    CCamDrawing* d = v.GetDrawing();
    return d ? d->GetCurves() : nullptr;
}

// AI_SELALL and AI_SELINV: the material block is never selected.
int SelectAllRow(V& v, const CString& word, const R&)
{
    // Without a drawing the word still counts as handled: the command is reset and 1 is returned.
    if (CGVKCurves* c = CurvesOf(v))
    {
        if (word == "AI_SELINV")
            c->InvertSelection();
        else
            c->SelectAll(TRUE, 0);
        // Both calls above can select the sheet, so it is taken out afterwards and before
        // counting. With five curves and the sheet all selected, the pane reports 5.
        v.ClearSelectionOfSheet();
        if (v.GetCommandPane())
            v.GetCommandPane()->PrintMessage(Formatted(62937, c->CountSelected()), FALSE, 1000);
    }
    v.m_nCommand = v.m_nStep = 0;
    v.Redraw(false);
    return 1;
}

// The object-snap words run the menu commands of the view body.
int SnapWordRow(V& v, const CString& word, const R&)
{
    // NON is not tested by name: any word that is not one of the four before it switches to no
    // snap. A new snap word in the table therefore needs its own case here.
    const UINT id = word == "ENDP"  ? ID_CAD_SNAP_END
                    : word == "VER" ? ID_CAD_SNAP_VERTEX
                    : word == "MID" ? ID_CAD_SNAP_MID
                    : word == "NEA" ? ID_CAD_SNAP_NEAREST
                                    : ID_CAD_SNAP_NONE;
    // This row itself leaves m_nCommand and m_nStep alone, unlike the selection and display rows.
    v.OnViewCommand(id);
    return 1;
}

// SHOW_START_POINT, SHOW_VERTICES, SHOW_BRIDGES: the display switches of the render context.
int ShowRow(V& v, const CString& word, const R&)
{
    // A reference, so the toggle below changes the render context itself. SHOW_BRIDGES is the
    // fallback of the chain.
    int& flag = word == "SHOW_START_POINT" ? v.m_dc.showCamStartPoints
                : word == "SHOW_VERTICES"  ? v.m_dc.showCamVertices
                                           : v.m_dc.showCamBridges;
    flag = flag ? 0 : 1;
    // The view keeps its own copy of the bridge switch. It is refreshed for all three words, which
    // keeps both values equal whichever one was typed.
    v.m_bShowBridges = v.m_dc.showCamBridges ? TRUE : FALSE;
    v.m_nCommand = v.m_nStep = 0;
    v.Redraw(false);
    return 1;
}

// Starts MOVE, ROTATE or SCALE. With objects selected it sets the command kind and asks for the
// first point or value; with none it starts a selection pass that runs the same word again. In
// both cases it returns 1, because the word has been understood.
int TransformWordRow(V& v, const CString& word, const R& row)
{
    CGVKCurves* c = CurvesOf(v);
    // Done before the count: if the sheet is the only selected object, the count becomes 0 and the
    // user is asked to pick.
    v.ClearSelectionOfSheet();
    v.m_nCommand = v.m_nStep = 0;
    if (!c)
        return 1;
    if (c->CountSelected() == 0)
    {
        // The objects are picked first; Enter runs the word again.
        const UINT verb = row.command == 64 ? 63465 : row.command == 65 ? 63480 : 63481;
        CString prompt;
        prompt.Format(LoadResString(62930).GetString(), LoadResString(verb).GetString());
        v.BeginSelectionFor(word, prompt);
        return 1;
    }
    // Ends any selection pass. ExecuteCommandLine treats the marker 246 as a running pass and
    // would keep that pass's prompt.
    v.m_nSelectionMarker = 0;
    v.m_nCommand = row.command;
    // Copy and reference mode may still be on from an earlier transform and must not carry over
    // into this one.
    v.m_bCopyMode = v.m_bReferenceMode = FALSE;
    v.Prompt(row.firstStep, row.prompt);
    return 1;
}

// Each row starts with the word and its menu command id (0 for none), and ends with the function
// that ParseCommand calls. Between them are the command kind, the first step and the prompt, which
// TransformWordRow reads: MOVE gives kind 64, step 247 and prompt 63466. A start function returns
// nonzero when it has handled the word.
const R kWords[] = {
    {"AI_SELNONE", ID_CAD_SEL_NONE, false, 0, 0, 0, 0,
     [](V& v, const CString&, const R&)
     {
         // Passes TRUE so that the number of objects being deselected is reported in the pane.
         v.UnselectAll(TRUE);
         v.m_nCommand = v.m_nStep = 0;
         return 1;
     }},
    {"AI_SELINV", ID_CAD_SEL_INV, false, 0, 0, 0, 0, &SelectAllRow},
    {"AI_SELALL", ID_CAD_SEL_ALL, false, 0, 0, 0, 0, &SelectAllRow},
    {"U", ID_CAD_UNDO, true, 0, 0, 0, 0,
     [](V& v, const CString&, const R&)
     {
         v.UndoWithReport();
         return 1;
     }},
    {"REDO", ID_CAD_REDO, false, 0, 0, 0, 0,
     [](V& v, const CString&, const R&)
     {
         v.RedoWithReport();
         return 1;
     }},
    {"ENDP", 0, false, 0, 0, 0, 0, &SnapWordRow},
    {"VER", 0, false, 0, 0, 0, 0, &SnapWordRow},
    {"MID", 0, false, 0, 0, 0, 0, &SnapWordRow},
    {"NEA", 0, false, 0, 0, 0, 0, &SnapWordRow},
    {"NON", 0, false, 0, 0, 0, 0, &SnapWordRow},
    // MOVE, ROTATE and SCALE on the selection (command kinds 64, 65, 66).
    {"MOVE", 0, false, 64, 247, 63466, 0, &TransformWordRow},
    {"ROTATE", 0, false, 65, 250, 63469, 0, &TransformWordRow},
    {"SCALE", 0, false, 66, 255, 63479, 0, &TransformWordRow},
    {"ERASE", 0, false, 0, 0, 0, 0,
     [](V& v, const CString& word, const R&)
     {
         // Any running command is dropped first, even if the layer check then refuses the erase.
         v.m_nCommand = v.m_nStep = 0;
         CGVKCurves* c = CurvesOf(v);
         v.ClearSelectionOfSheet();
         if (!c || !v.CheckLayerRights(word))
             return 1;
         // As with the transforms, an empty selection starts a pass and the word runs again after
         // it.
         if (c->CountSelected() == 0)
         {
             CString prompt;
             prompt.Format(LoadResString(62930).GetString(), LoadResString(63085).GetString());
             v.BeginSelectionFor(word, prompt);
             return 1;
         }
         v.m_nSelectionMarker = 0;
         v.EraseSelected();
         // FillTree leaves out erased objects, so the rebuild removes their items from under the
         // toolpaths.
         if (v.GetTree())
             v.GetTree()->FillTree(-1);
         v.m_nCommand = v.m_nStep = 0;
         return 1;
     }},
    {"OPTIONS", 34061, false, 0, 0, 0, 0,
     [](V& v, const CString&, const R&)
     {
         OpenCamOptions(&v);
         v.m_nCommand = v.m_nStep = 0;
         return 1;
     }},
    {"SHOW_START_POINT", 34091, true, 0, 0, 0, 0, &ShowRow},
    {"SHOW_VERTICES", 34094, true, 0, 0, 0, 0, &ShowRow},
    {"SHOW_BRIDGES", 34095, true, 0, 0, 0, 0, &ShowRow},
    // Copies, clipboard, inquiries, dialogs, curves, bridges and toolpaths.
    {"COPY", 0, false, 28, 163, 63086, 0, &V::EditWordRow},
    {"MIRROR", 0, false, 29, 165, 63092, 0, &V::EditWordRow},
    {"COPYCLIP", 0, false, 0, 0, 0, 0, &V::EditWordRow},
    {"CUTCLIP", 0, false, 0, 0, 0, 0, &V::EditWordRow},
    {"COPYBASE", 0, false, 27, 162, 63082, 0, &V::EditWordRow},
    {"PASTECLIP", 0, false, 26, 161, 63082, 0, &V::EditWordRow},
    {"PASTEORIG", 0, false, 26, 0, 0, 0, &V::EditWordRow},
    {"PROPERTY", 34071, true, 0, 0, 0, 0, &V::EditWordRow},
    {"ID", 0, false, 81, 318, 63029, 0, &V::EditWordRow},
    {"DIST", 0, false, 82, 319, 63354, 0, &V::EditWordRow},
    {"AREA", 0, false, 83, 321, 63607, 0, &V::EditWordRow},
    {"MOVE_UCS_ORIGIN", 0, false, 93, 351, 63732, 0, &V::EditWordRow},
    {"LAYOUT", 0, false, 0, 0, 0, 0, &V::EditWordRow},
    {"COLOR", 33742, true, 0, 0, 0, 0, &V::EditWordRow},
    {"LAYER", 33749, true, 0, 0, 0, 0, &V::EditWordRow},
    {"MOVE_START_POINT", 0, false, 117, 429, 64042, 0, &V::EditWordRow},
    {"INVERT_ROT", 0, false, 118, 430, 64045, 0, &V::EditWordRow},
    {"ADD_BRIDGES", 0, false, 119, 0, 0, 0, &V::EditWordRow},
    {"ADD_BRIDGE", 0, false, 120, 431, 64052, 0, &V::EditWordRow},
    {"MOVE_BRIDGE", 0, false, 121, 434, 64058, 0, &V::EditWordRow},
    {"DEL_BRIDGE", 0, false, 122, 436, 64064, 0, &V::EditWordRow},
    {"BRIDGES_PAR", 0, false, 123, 437, 64272, 0, &V::EditWordRow},
    {"MOD_TP", 0, false, 124, 0, 0, 0, &V::EditWordRow},
    {"ADD_PROFILING_TP", 0, false, 125, 0, 0, 0, &V::EditWordRow},
    {"ADD_MACHINE_ALONG_VECTOR_TP", 0, false, 125, 0, 0, 0, &V::EditWordRow},
};
} // namespace

// The joined table is built at the first call and kept for the life of the program. It is const
// and never grows, so the returned span and pointers to its rows stay valid.
std::span<const CCommandRow<CViewCam>> CViewCam::CommandTable()
{
    // The editing words above, then the words of the prompt dialogue (zoom, grid, snap).
    static const std::vector<R> table = []
    {
        std::vector<R> rows(std::begin(kWords), std::end(kWords));
        const std::span<const R> engine = EngineCommandWords();
        rows.insert(rows.end(), engine.begin(), engine.end());
        return rows;
    }();
    return std::span<const CCommandRow<CViewCam>>(table.data(), table.size());
}

// Deselects every object, the sheet included. The report is given only if asked for and if there
// is a pane.
void CViewCam::UnselectAll(BOOL report)
{
    CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;
    if (!c)
        return;
    // The count has to be taken before SelectAll(FALSE), after which it would be 0.
    if (report && m_pPane)
        m_pPane->PrintMessage(Formatted(63316, c->CountSelected()), FALSE, 1000);
    c->SelectAll(FALSE, 0);
    Redraw(false);
}

// The sheet is the object with id 1. Rows that act on the whole selection call this first, so that
// the sheet is not moved, erased or counted with the curves; without a drawing or sheet nothing
// happens.
void CViewCam::ClearSelectionOfSheet()
{
    CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;
    if (CCadObject* sheet = c ? c->FindById(1) : nullptr)
        sheet->Select(FALSE, 0);
}

// Returns 1 when a row has handled the word and 0 when the word is unknown, has no start function
// or was declined by it, so that the caller can try another meaning.
int CViewCam::ParseCommand(const CString& word, bool echo)
{
    try
    {
        TraceCall(("CViewCam::ParseCommand " + word).GetString());
        // The word is echoed only while no command is active; during one the pane is left to that
        // command's prompt.
        if (echo && m_nCommand == 0 && m_pPane && !word.IsEmpty())
            m_pPane->PrintMessage(word, FALSE, 1000);
        const CCommandRow<CViewCam>* row = FindCommandWord(CommandTable(), word);
        if (!row || !row->start)
            return 0;
        const int result = row->start(*this, word, *row);
        // Only a handled word becomes the last command. A mistyped word leaves the earlier one in
        // place, and so does one that throws.
        if (result != 0)
            m_strLastCommandWord = word;
        return result != 0 ? 1 : 0;
    }
    catch (const std::exception& e)
    {
        // A failing command is reported and still counts as handled, so its word is not tried
        // again as some other input.
        ReportViewException(("CViewCam::ParseCommand - " + word).GetString(), e.what());
        return 1;
    }
}

// Puts the word into the pane and then does what Enter does, so it takes the same path as a typed
// word. Without a pane ExecuteCommandLine returns at once and the word is not run.
void CViewCam::RunCommandWord(const CString& word)
{
    if (m_pPane)
        m_pPane->AppendText(word, 1000);
    ExecuteCommandLine();
}

bool CViewCam::ExecuteCommandLine()
{
    if (!m_pPane)
        return false;
    // The text is read before NewLine opens a fresh line, which would leave nothing to read.
    const CString typed = m_pPane->GetTypedText();
    m_pPane->NewLine();
    const BOOL result = InterpretaComandoUtente(typed);
    // A selection pass keeps its own prompt.
    if (m_nCommand == 0 && m_nStep == 0 && m_nSelectionMarker != 246)
        m_pPane->PrintMessage(CString(), FALSE, 1000);
    return result != FALSE;
}

// FillTree(-1) keeps the tree's selection where it still exists. Command and step then return to
// 0, so that a command begun before the undo does not continue on the restored state.
void CViewCam::AfterUndoStep()
{
    // The tree shows the toolpaths of the state the undo left.
    if (m_pTree)
        m_pTree->FillTree(-1);
    m_nCommand = m_nStep = 0;
    Redraw(false);
}

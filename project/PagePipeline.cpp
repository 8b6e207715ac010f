// The page moves of the project wizard and the steps each page runs: a forward move runs
// the steps of every dirty page it reaches or passes, in page order, and ends on the first
// page whose data is not usable.
#include "project/Progetto.h"

#include "core/Globals.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/ProjectFolder.h"

#include <cmath>
#include <filesystem>

#include <utility>

namespace
{
// Larger than any model aircraft: a dimension beyond it is a damaged value.
constexpr double kMaxDimensionMM = 1e6;

// The static inside the function is built on first use, so the dialog can be set before this
// file's globals exist. One dialog serves all projects.
CProgetto::InitialFormersDialog& InitialFormers()
{
    static CProgetto::InitialFormersDialog dialog;
    return dialog;
}

// Whether the composed background picture is there to fit the outlines onto.
bool HasFullPicture()
{
    // With the error code a folder that cannot be read counts as no picture and does not throw.
    std::error_code ec;
    const CString path = g_strProjectWorkFolder + kProjectFullViewFile;
    return std::filesystem::is_regular_file(static_cast<const char*>(path), ec);
}

// The crossings of the upper and lower side outlines between nose and tail.
int CountSideCrossings(CProgetto& p)
{
    // One list gathers the hits of all pairs of curves, so the count covers the whole outline and
    // not just the last pair.
    CVertexList points;
    for (CCadObject* upper : p.SideUpperCurves)
        for (CCadObject* lower : p.SideLowerCurves)
            upper->Intersect(lower, &points, FALSE);
    int n = 0;
    for (int i = 0; i < points.GetSize(); ++i)
    {
        // Both limits are strict because the contours normally meet at the nose and at the tail:
        // hits at x 0 or at LunghezzaMM are not counted, one at half the length is.
        const double x = points.GetAt(i)->x;
        if (x > 0.0000001 && x < p.LunghezzaMM)
            ++n;
    }
    return n;
}

// " #2, #5" of the formers with a severe error; empty when none has one.
CString SevereFormerList(const COrdinate& formers)
{
    CString text;
    for (int i = 0; i < formers.GetSize(); ++i)
        if (formers.GetAt(i)->HasError)
            text += FormatString(" #%i,", i + 1);
    // Each entry ends in a comma, so " #2, #5," loses its last one here. The numbers count from 1:
    // the former at index 1 is shown as #2.
    while (!text.IsEmpty() && text[text.GetLength() - 1] == ',')
        text = text.Left(text.GetLength() - 1);
    return text;
}

// Keeps the walk's page for the step recorder while the page's steps run.
class WalkPage
{
public:
    // The old page is restored by the destructor, so it comes back on every early return of the
    // walk. Copying is ruled out because a copy would restore it a second time.
    WalkPage(CPageState& s, int page) : m_state(s), m_saved(s.WalkPage) { s.WalkPage = page; }
    ~WalkPage() { m_state.WalkPage = m_saved; }
    WalkPage(const WalkPage&) = delete;
    WalkPage& operator=(const WalkPage&) = delete;

private:
    CPageState& m_state;
    int m_saved;
};
} // namespace

void CProgetto::SetInitialFormersDialog(InitialFormersDialog dialog)
{
    InitialFormers() = std::move(dialog);
}

// Each of the three edits is judged by itself: a length of 1200 is taken even if the height next
// to it is 0 and is skipped. An edit without a value, one that is not finite and one of 1e6 or
// more are skipped too.
void CProgetto::TakeDimensionEdits()
{
    // A dimension no construction can use leaves the project's own in place.
    for (auto [edit, value] : {std::pair{&PageState.LengthEdit, &LunghezzaMM},
                               {&PageState.HeightEdit, &AltezzaApproxMM},
                               {&PageState.WidthEdit, &LarghezzaApproxMM}})
        if (*edit && std::isfinite(**edit) && **edit > 0 && **edit < kMaxDimensionMM)
            *value = **edit;
}

// With no dialog set the answer is the same as if the user had cancelled.
INT_PTR CProgetto::RunInitialFormersDialog()
{
    return InitialFormers() ? InitialFormers()(*this) : static_cast<INT_PTR>(IDCANCEL);
}

// GoToPage returns 1 on all its paths, so Direction becomes 1 here even when the move is refused
// or stops early.
int CProgetto::GoNext()
{
    const int result = GoToPage(PageState.ActivePage + 1);
    if (result)
        PageState.Direction = 1;
    return result;
}

int CProgetto::GoBack()
{
    const int result = GoToPage(PageState.ActivePage - 1);
    if (result)
        PageState.Direction = -1;
    return result;
}

// A move back runs no steps; it only changes the page, after passing on the dirty marks. A move
// forward starts its walk at the current page, so that the checks for leaving it are made. The
// result does not tell whether the page changed; PageState.ActivePage does.
int CProgetto::GoToPage(int target)
{
    const int index = PageState.ActivePage;
    // No page there (Next on the last page, Back on the first): nothing to move to.
    if (target == index || !CPageState::IsPage(target) || !CPageState::IsPage(index))
        return 1;
    CWizardPage& active = PageState.Pages[index];
    // If page 3 was modified, all pages from 4 to the last become dirty, even on a move back to
    // page 2. A later forward move then runs their steps again.
    if (active.Modified)
    {
        for (int k = index + 1; k < CPageState::kPageCount; ++k)
            PageState.Pages[k].Dirty = 1;
        // Its change is passed on once; a later move from it marks nothing again.
        active.Modified = 0;
    }
    // The current page counts as up to date, so the walk below starts with its checks and not with
    // its dirty steps.
    active.Dirty = 0;
    int stop = -1;
    // The order of the test matters: for a move back ApplyPages is not called at all and stop is
    // not needed.
    if (target < index || ApplyPages(index, target, &stop))
    {
        PageState.Direction = target < index ? -1 : 1;
        PageState.ActivePage = target;
    }
    else if (stop != index && CPageState::IsPage(stop))
    {
        // The walk ended early on another page, which becomes the active one: a jump from 2 to 8
        // that is held up at 5 lands on 5. If it was held up on the current page, nothing moves.
        PageState.Direction = 1;
        PageState.ActivePage = stop;
    }
    return 1;
}

// Runs the dirty pages from the first to the last without touching ActivePage. The return value of
// ApplyPages is not needed, because the last page has no check that can fail: stop reaches kLast
// only on success.
bool CProgetto::ApplyAllPages()
{
    int stop = -1;
    ApplyPages(0, CPageState::kLast, &stop);
    return stop == CPageState::kLast;
}

// For each page the dirty steps run first, then Dirty is cleared, then come the checks for leaving
// it. Those checks apply only to pages being passed, so landing on a page with bad data is
// allowed. On false, stopPage holds the page to land on. Dirty is cleared before the checks, so a
// failed check does not make the same steps run again on the next try.
bool CProgetto::ApplyPages(int from, int to, int* stopPage)
{
    int ownStop = -1;
    // The reference lets a caller pass null and still gives the code below one variable to set.
    int& stop = stopPage ? *stopPage : ownStop;
    stop = to;
    for (int a = from; a <= to; ++a)
    {
        stop = a;
        if (!CPageState::IsPage(a))
            return false;
        WalkPage walk(PageState, a);
        CWizardPage& page = PageState.Pages[a];
        const bool dirty = page.Dirty != 0;
        const bool passing = a < to;
        const BOOL show = TRUE;
        // The availability check of the lateral-side pages, after their steps.
        auto sidesAvailable = [&]()
        {
            // Missing side panels stop only a move that ends on such a page; a walk going further
            // passes through. When refused, the move lands on the boxes page and not on the page
            // where the check failed.
            if (HasLateralPanels() || a != to)
                return true;
            stop = CPageState::kBoxes;
            AfxMessageBox("Page not available, I go to the previous available page!",
                          MB_OK | MB_ICONINFORMATION);
            return false;
        };
        // The step is recorded once for each side, so its name appears twice in a row, for side 0
        // and then for side 1.
        auto bothSides = [&](const char* name, void (CProgetto::*step)(int, bool))
        {
            for (int side = 0; side < 2; ++side)
            {
                RecordPipelineStep(name);
                (this->*step)(side, true);
            }
        };
        switch (a)
        {
        case CPageState::kGeneral:
            page.Dirty = 0;
            if (passing)
            {
                if (ProjectName.IsEmpty())
                {
                    AfxMessageBox(LoadResString(64073), MB_OK);
                    PageState.FocusNameField = 1;
                    return false;
                }
                if (!ConfirmOverwrite())
                {
                    PageState.FocusNameField = 1;
                    return false;
                }
                // The typed dimensions are taken only after both checks have passed, so a refused
                // move leaves the project's own in place. They have to be there before the
                // outlines page, which may fit the outlines to them.
                TakeDimensionEdits();
            }
            break;
        case CPageState::kImages:
        case CPageState::kThickness:
        case CPageState::kLast:
            page.Dirty = 0;
            break;
        case CPageState::kOutlines:
            if (dirty)
            {
                // Composing comes first because HasFullPicture below looks for the picture file.
                // The flag is cleared even after a failure, so the message does not return until
                // the pictures change again.
                if (PageState.PicturesChanged)
                {
                    RecordPipelineStep("CProgetto::ComposeFullBackgroundImage");
                    if (!ComposeFullBackgroundImage(true))
                        AfxMessageBox(
                            "Internal error: impossible to generate the final background image.\nImage "
                            "ignored",
                            MB_OK | MB_ICONERROR);
                    PageState.PicturesChanged = 0;
                }
                RecordPipelineStep("CProgetto::FitOutlinesToImage");
                UpdateFullImageMM();
                SetOutlineBackground();
                // Without a picture a stored project keeps its outlines as drawn; a new one
                // takes the dimensions typed on the first page.
                if (HasFullPicture() || NewProject)
                {
                    FitSideOutlinesToImage(false);
                    FitTopOutlinesToImage(false);
                }
            }
            RecordPipelineStep("COrdinate::UpdateFormerLines");
            // Runs on a clean page as well, and after the fits, because those may have moved the
            // outlines.
            Formers.UpdateFormerLines();
            page.Dirty = 0;
            if (passing)
            {
                RecordPipelineStep("CProgetto::MeasureOutlines");
                MeasureOutlines();
                RecordPipelineStep("CProgetto::CreaCurveRenderedOutlines");
                if (!CreaCurveRenderedOutlines(true))
                    return false;
                // The count works on the rendered curves, so the rendering has to come first. A
                // single crossing is enough to hold the move on this page.
                const int n = CountSideCrossings(*this);
                if (n > 0)
                {
                    AfxMessageBox(
                        FormatString("The Upper and Lower contours of the side view are intersecting in "
                                     "%i point(s).\nPlease fix this problem by the 'Edit actual "
                                     "outlines graphically'....",
                                     n),
                        MB_OK | MB_ICONINFORMATION);
                    return false;
                }
            }
            break;
        case CPageState::kFormers:
            // Fewer than two formers bring up the dialog even on a clean page. Its result is not
            // looked at, so the update and the preview follow after a cancel too, and if there are
            // still fewer than two the next walk asks again.
            if (dirty || Formers.GetSize() < 2)
            {
                if (Formers.GetSize() < 2)
                {
                    Formers.RemoveAll();
                    // The dense copy follows the formers it was made from.
                    DenseFormers.RemoveAll();
                    RecordPipelineStep("CDialInitialFormers");
                    RunInitialFormersDialog();
                }
                UpdateFormers(true, -1);
                RecordPipelineStep("CProgetto::Create3DPreviewBase");
                Create3DPreviewBase();
            }
            page.Dirty = 0;
            if (passing)
            {
                // Checked on a clean page too, so a severe error left standing stops each forward
                // move that passes here.
                const CString list = SevereFormerList(Formers);
                if (!list.IsEmpty())
                {
                    AfxMessageBox(
                        FormatString("There are severe errors on Formers:\n      %s\n\nPlease fix them "
                                     "before going on....'",
                                     list.GetString()),
                        MB_OK | MB_ICONINFORMATION);
                    return false;
                }
            }
            break;
        case CPageState::kSheetings:
            if (dirty)
            {
                RecordPipelineStep("COrdinate::ApplySheeting");
                Formers.ApplySheeting(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kAngled:
            if (dirty)
            {
                // The three steps keep this order: the formers' sheeting by way of the dense copy,
                // the sheeting of the angled formers, and last the cuts that these make in the
                // formers.
                ApplySheetingThroughDenseFormers(true);
                RecordPipelineStep("COrdinateAngled::ApplySheeting");
                FormersAngled.ApplySheeting(show);
                RecordPipelineStep("COrdinate::ApplyAngledCuts");
                Formers.ApplyAngledCuts(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kSlots:
            if (dirty)
                ApplySlotsAndFairings(true);
            page.Dirty = 0;
            break;
        case CPageState::kBoxes:
            if (dirty)
            {
                // A change of slots alone also reaches this page, so they are applied again before
                // the sides and boxes are built. Clearing the flag keeps the next visit from
                // repeating it.
                if (PageState.SlotsChanged)
                {
                    ApplySlotsAndFairings(true);
                    PageState.SlotsChanged = 0;
                }
                bothSides("CProgetto::CreateLateralSidesStep1", &CProgetto::CreateLateralSidesStep1);
                // No later layer outlives a change: the boxes' old solids go with it.
                Clear3DLayersFrom(9);
                RecordPipelineStep("CBoxes::Apply");
                Boxes.Apply(TRUE);
                RecordPipelineStep("COrdinate::ApplyBoxSlots");
                Formers.ApplyBoxSlots(show);
                RecordPipelineStep("COrdinateAngled::ApplyBoxSlots");
                FormersAngled.ApplyBoxSlots(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kSideSlots:
            if (dirty)
            {
                // Step 1 is done for both sides before step 2 starts on either, and it runs again
                // here even if the boxes page has just done it.
                bothSides("CProgetto::CreateLateralSidesStep1", &CProgetto::CreateLateralSidesStep1);
                bothSides("CProgetto::CreateLateralSidesStep2", &CProgetto::CreateLateralSidesStep2);
            }
            page.Dirty = 0;
            if (!sidesAvailable())
                return false;
            break;
        case CPageState::kSideSplits:
            if (dirty)
                bothSides("CProgetto::CreateLateralSidesStep3", &CProgetto::CreateLateralSidesStep3);
            page.Dirty = 0;
            if (!sidesAvailable())
                return false;
            break;
        case CPageState::kSideLightening:
            if (dirty)
                bothSides("CProgetto::ApplySideLightening", &CProgetto::ApplySideLightening);
            page.Dirty = 0;
            if (!sidesAvailable())
                return false;
            break;
        case CPageState::kSpars:
            if (dirty)
                ApplySpars();
            page.Dirty = 0;
            break;
        case CPageState::kDecksVert:
            if (dirty)
            {
                RecordPipelineStep("CDecksVert::ApplyAll");
                DecksVert.ApplyAll(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kDecks:
            if (dirty)
            {
                // The slots are cut into the straight and the angled formers before the decks
                // themselves are made.
                RecordPipelineStep("COrdinate::ApplyDeckSlots");
                Formers.ApplyDeckSlots(show);
                RecordPipelineStep("COrdinateAngled::ApplyDeckSlots");
                FormersAngled.ApplyDeckSlots(show);
                RecordPipelineStep("CDecks::ApplyAll");
                Decks.ApplyAll(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kLightening:
            if (dirty)
            {
                // The deck slots of the decks page are applied again here, followed by the
                // horizontal ones and last by the holes, each time on the straight formers and
                // then on the angled ones. With both pages dirty the first two steps run twice in
                // one walk.
                RecordPipelineStep("COrdinate::ApplyDeckSlots");
                Formers.ApplyDeckSlots(show);
                RecordPipelineStep("COrdinateAngled::ApplyDeckSlots");
                FormersAngled.ApplyDeckSlots(show);
                RecordPipelineStep("COrdinate::ApplyDeckSlotsHoriz");
                Formers.ApplyDeckSlotsHoriz(show);
                RecordPipelineStep("COrdinateAngled::ApplyDeckSlotsHoriz");
                FormersAngled.ApplyDeckSlotsHoriz(show);
                RecordPipelineStep("COrdinate::ApplyLighteningHoles");
                Formers.ApplyLighteningHoles(show);
                RecordPipelineStep("COrdinateAngled::ApplyLighteningHoles");
                FormersAngled.ApplyLighteningHoles(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kSplits:
            if (dirty)
            {
                RecordPipelineStep("COrdinate::ApplySplits");
                Formers.ApplySplits(show);
                RecordPipelineStep("COrdinateAngled::ApplySplits");
                FormersAngled.ApplySplits(show);
            }
            page.Dirty = 0;
            break;
        case CPageState::kJig:
        case CPageState::kJigTopDown:
            if (dirty)
            {
                RecordPipelineStep("CProgetto::BuildJig");
                // The two jig pages share this step, but Jig is a member of the page, so each
                // builds with its own.
                BuildJig(page.Jig, true);
            }
            page.Dirty = 0;
            break;
        default:
            // A page number that passes IsPage but has no case ends the walk there, so a new page
            // needs a case of its own even if it has no steps.
            return false;
        }
    }
    return true;
}

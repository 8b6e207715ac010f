/*
 * Puts the lists of wing items behind one interface per kind and draws the fuselage preview from
 * them. RegisterWingItemKinds fills a table indexed by kind code, and GetWingItemKind hands out
 * its entries, which hold no project data and work on the project passed in. BuildWingItemsPreview
 * walks the table to draw the items. PlaceWingItemsPicture then lays the picture under that
 * drawing, and ShowWingItemsDrawing hands the result to a viewer. The dialogs go through
 * RunWingDialog, where a replacement runner can step in.
 */
#include "partdialogs/WingItems.h"

#include "controls/ChildCadViewer.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "partdialogs/DialCanopySlot.h"
#include "partdialogs/DialFairing.h"
#include "partdialogs/DialSlot.h"
#include "partdialogs/WorkFileBackup.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <array>
#include <cmath>

namespace
{
constexpr int kDottedStyle = 2;

// The table owns the interfaces. An entry stays null until a kind is set, and callers have to
// allow for that.
std::array<std::unique_ptr<CWingItemKind>, kWingItemKinds>& Kinds()
{
    static std::array<std::unique_ptr<CWingItemKind>, kWingItemKinds> kinds;
    return kinds;
}

WingDialogRunner& RunnerHook()
{
    static WingDialogRunner runner;
    return runner;
}

// Remembers the target's size before appending, so only the new objects are recoloured. With 12
// objects in the target and 5 appended, the loop covers 12 to 16.
void AppendCopies(CGVKCurves& target, const CGVKCurves& source, short colour)
{
    const int first = target.GetSize();
    target.Append(&source, FALSE, nullptr, FALSE);
    for (int i = first; i < target.GetSize(); ++i)
        target.GetAt(i)->SetColor(colour);
}

// The slot lists: kinds 0 and 1, with dialogs 166 and 602.
template <class Dialog, class List> class SlotItemKind : public CWingItemKind
{
public:
    // The pointer to member names the list inside CProgetto without tying the object to one
    // project, so a single registered instance serves whichever project is passed in.
    explicit SlotItemKind(List CProgetto::*list) : m_list(list) {}

    int Count(const CProgetto& project) const override { return (project.*m_list).GetSize(); }
    CWingItemRow RowTexts(const CProgetto& project, int index) const override
    {
        CWingItemRow row;
        const CWingSlotBase* s = (project.*m_list).GetAt(index);
        // No item at the index gives a row of empty texts.
        if (!s)
            return row;
        row.name = s->Nome;
        // A vertical slot leaves the incidence column empty.
        const bool incidence = !s->IsVertical();
        switch (s->TipoProfilo)
        {
        case CWingSlotBase::kRect:
            row.airfoil = LoadResString(64505);
            row.size = FormatWingLength(s->CordaMM) + " x " + FormatWingLength(s->SpessRettMM);
            if (incidence)
                row.incidence = FormatWingAngle(s->AngoloIncidenza);
            break;
        // A tube is described by its diameter alone, so its incidence stays empty even in a slot
        // that is not vertical.
        case CWingSlotBase::kTube:
            row.airfoil = LoadResString(64509);
            row.size = LoadResString(64511) + FormatWingLength(s->DiameterMM);
            break;
        case CWingSlotBase::kDat:
        case CWingSlotBase::kLinked:
            row.airfoil = s->NomeProfilo;
            row.size = LoadResString(64510) + FormatWingLength(s->CordaMM);
            if (incidence)
                row.incidence = FormatWingAngle(s->AngoloIncidenza);
            break;
        // Another profile type still shows its name, with the remaining columns empty.
        default:
            break;
        }
        return row;
    }
    void AddViewEntities(CProgetto& project, CGVKCurves* container, bool side, int selected,
                         int skip) const override
    {
        List& list = project.*m_list;
        // The list takes a single index, and the flag after it tells whether that item is skipped
        // or highlighted. Skip wins: selected 2 with skip -1 passes 2 and false, while selected 2
        // with skip 3 passes 3 and true.
        const int current = skip >= 0 ? skip : selected;
        if (side)
            list.AddSideViewEntities(project, container, current, false, skip >= 0);
        else
            list.AddTopViewEntities(project, container, current, false, skip >= 0);
    }
    INT_PTR RunDialog(CProgetto& project, CPreviewCustomization& options, int index,
                      QWidget* parent) const override
    {
        // The dialog lives on the stack and its slot is copied into the list only on IDOK, so any
        // other result leaves this function without a write to the list.
        Dialog d(&options, parent);
        d.m_pProgetto = &project;
        d.m_bNewSlot = index < 0 ? 1 : 0;
        d.m_nIndex = index;
        const INT_PTR result = RunWingDialog(d);
        if (result == IDOK)
        {
            List& list = project.*m_list;
            // A negative index means a new item, which is appended; otherwise the item is looked
            // up again after the dialog has closed and skipped if it is no longer there.
            if (index < 0)
                list.AddCopy(d.m_slot);
            else if (CWingSlotBase* s = list.GetAt(index))
                s->CopyFrom(d.m_slot);
        }
        return result;
    }
    void Apply(CProgetto& project) const override { (project.*m_list).Apply(TRUE); }
    void DeleteWorkFiles(CProgetto& project, int index) const override
    {
        // The file names are asked of the item itself, so this has to run before RemoveAt.
        // Afterwards the index would stand for another item or for none.
        if (const CWingSlotBase* s = (project.*m_list).GetAt(index))
            for (const CString& f :
                 {s->GetSceneFileName(project, true, false), s->GetRootFileName(project, true, false),
                  s->GetPanelStlFileName(project, true, false)})
                DeleteFileIfExists(f);
    }
    void RemoveAt(CProgetto& project, int index) const override { (project.*m_list).RemoveAt(index); }

private:
    List CProgetto::*m_list;
};

// The fairing lists: kinds 2 and 3, with dialogs 605 and 606.
template <class Dialog, class List> class FairingItemKind : public CWingItemKind
{
public:
    explicit FairingItemKind(List CProgetto::*list) : m_list(list) {}

    int Count(const CProgetto& project) const override { return (project.*m_list).GetSize(); }
    CWingItemRow RowTexts(const CProgetto& project, int index) const override
    {
        CWingItemRow row;
        const CWingFairingBase* f = (project.*m_list).GetAt(index);
        if (!f)
            return row;
        row.name = f->Nome;
        switch (f->TipoProfilo)
        {
        case CWingFairingBase::kRect:
            row.airfoil = LoadResString(64505);
            row.size = FormatWingLength(f->CordaMM) + " x " + FormatWingLength(f->SpessRettMM);
            // The incidence is filled in for both fairing lists, with no test for vertical items
            // as the slots have.
            row.incidence = FormatWingAngle(f->AngoloIncidenza);
            break;
        case CWingFairingBase::kDat:
        case CWingFairingBase::kQuellix:
            row.airfoil = f->NomeProfilo;
            row.size = LoadResString(64510) + FormatWingLength(f->CordaMM);
            row.incidence = FormatWingAngle(f->AngoloIncidenza);
            break;
        default:
            break;
        }
        return row;
    }
    void AddViewEntities(CProgetto& project, CGVKCurves* container, bool side, int selected,
                         int skip) const override
    {
        const List& list = project.*m_list;
        const int current = skip >= 0 ? skip : selected;
        if (side)
            list.AddSideViewEntities(project, container, current, false, skip >= 0);
        else
            list.AddTopViewEntities(project, container, current, skip >= 0, false);
    }
    INT_PTR RunDialog(CProgetto& project, CPreviewCustomization& options, int index,
                      QWidget* parent) const override
    {
        Dialog d(&options, parent);
        d.m_pProgetto = &project;
        // The dialog learns from this flag whether it starts a new fairing; the index alone would
        // be -1 or another negative value then.
        d.m_bNewFairing = index < 0 ? 1 : 0;
        d.m_nIndex = index;
        const INT_PTR result = RunWingDialog(d);
        if (result == IDOK)
        {
            List& list = project.*m_list;
            if (index < 0)
                list.AddCopy(d.m_fairing);
            else if (auto* f = list.GetAt(index))
                *f = d.m_fairing;
        }
        return result;
    }
    void Apply(CProgetto& project) const override { (project.*m_list).Apply(TRUE); }
    void DeleteWorkFiles(CProgetto& project, int index) const override
    {
        // As with the slots, the names come from the fairing, so the files are deleted while it is
        // still in the list.
        if (const CWingFairingBase* f = (project.*m_list).GetAt(index))
            for (const CString& file :
                 {f->GetSceneFileName(project, false), f->GetRootFileName(project, false),
                  f->GetPanelStlFileName(project, false)})
                DeleteFileIfExists(file);
    }
    void RemoveAt(CProgetto& project, int index) const override { (project.*m_list).RemoveAt(index); }

private:
    List CProgetto::*m_list;
};

// The canopy slots: kind 4, dialog 571; no work files, no top view.
class CanopyItemKind : public CWingItemKind
{
public:
    int Count(const CProgetto& project) const override { return project.CanopySlots.GetSize(); }
    CWingItemRow RowTexts(const CProgetto& project, int index) const override
    {
        CWingItemRow row;
        // Canopy slots have a name only; the other three columns stay empty.
        if (const CCanopySlot* s = project.CanopySlots.GetAt(index))
            row.name = s->Nome;
        return row;
    }
    void AddViewEntities(CProgetto& project, CGVKCurves* container, bool side, int selected,
                         int skip) const override
    {
        // The top view request is accepted and adds nothing, so callers need not treat this kind
        // apart.
        if (side)
            project.CanopySlots.AddSideViewEntities(*container, skip >= 0 ? skip : selected, FALSE,
                                                    skip >= 0 ? TRUE : FALSE);
    }
    INT_PTR RunDialog(CProgetto& project, CPreviewCustomization& options, int index,
                      QWidget* parent) const override
    {
        CDialCanopySlot d(&options, parent);
        d.m_pProgetto = &project;
        d.m_bNewSlot = index < 0 ? 1 : 0;
        d.m_nIndex = index;
        const INT_PTR result = RunWingDialog(d);
        if (result == IDOK)
        {
            if (index < 0)
                project.CanopySlots.AddCopy(d.m_slot);
            else if (CCanopySlot* s = project.CanopySlots.GetAt(index))
                s->CopyFrom(d.m_slot);
        }
        return result;
    }
    void Apply(CProgetto& project) const override { project.CanopySlots.Apply(TRUE); }
    void DeleteWorkFiles(CProgetto&, int) const override {}
    void RemoveAt(CProgetto& project, int index) const override { project.CanopySlots.RemoveAt(index); }
};
} // namespace

const CWingItemKind* GetWingItemKind(int kind)
{
    // Codes outside 0 to 4 give null, the same answer as a kind that is not registered, so one
    // null test covers both. The pointer is borrowed and stays valid until SetWingItemKind
    // replaces that entry.
    return kind >= 0 && kind < kWingItemKinds ? Kinds()[static_cast<size_t>(kind)].get() : nullptr;
}

// Takes ownership and destroys the interface that was there. A null pointer clears the entry, and
// a code out of range is ignored, which also destroys the interface passed in.
void SetWingItemKind(int kind, std::unique_ptr<CWingItemKind> interface)
{
    if (kind >= 0 && kind < kWingItemKinds)
        Kinds()[static_cast<size_t>(kind)] = std::move(interface);
}

void RegisterWingItemKinds()
{
    // The test before each registration keeps an interface that was set earlier, and makes a
    // repeated call change nothing.
    if (!GetWingItemKind(kWingSlotItem))
        SetWingItemKind(kWingSlotItem,
                        std::make_unique<SlotItemKind<CDialWingSlot, CWingSlots>>(&CProgetto::WingSlots));
    if (!GetWingItemKind(kRudderSlotItem))
        SetWingItemKind(kRudderSlotItem, std::make_unique<SlotItemKind<CDialRudderSlot, CWingSlotsVert>>(
                                             &CProgetto::WingSlotsVert));
    if (!GetWingItemKind(kWingFairingItem))
        SetWingItemKind(kWingFairingItem, std::make_unique<FairingItemKind<CDialWingFairing, CWingFairings>>(
                                              &CProgetto::WingFairings));
    if (!GetWingItemKind(kRudderFairingItem))
        SetWingItemKind(kRudderFairingItem,
                        std::make_unique<FairingItemKind<CDialRudderFairing, CWingFairingsVert>>(
                            &CProgetto::WingFairingsVert));
    if (!GetWingItemKind(kCanopySlotItem))
        SetWingItemKind(kCanopySlotItem, std::make_unique<CanopyItemKind>());
}

void SetWingDialogRunner(WingDialogRunner runner)
{
    RunnerHook() = std::move(runner);
}

INT_PTR RunWingDialog(CContextDialog& dialog)
{
    // An empty runner means the dialog's own DoModal; setting an empty one brings that behaviour
    // back.
    return RunnerHook() ? RunnerHook()(dialog) : dialog.DoModal();
}

CString FormatWingLength(double mm)
{
    // With a unit helper the text follows its unit. Without one the length is written in
    // millimetres, so 12.5 gives "12.50 mm".
    if (g_pUnitHelper)
        return g_pUnitHelper->FormatWithUnit(mm, 2, 3);
    return FormatString("%.2f mm", mm);
}

CString FormatWingAngle(double radians)
{
    // The factor is 180 divided by pi: 0.05 radians gives "2.86°".
    return FormatString("%.2lf°", radians * 57.29577951308232);
}

void BuildWingItemsPreview(CGVKCurves& c, CProgetto& project, const CPreviewCustomization* options,
                           const CWingItemsPreviewRequest& request, CRectD* extents, bool* taken)
{
    // The container is rebuilt from nothing on every call, so objects a caller added earlier are
    // lost.
    c.DeleteContents();
    c.RecalcExtents(FALSE);
    AppendCopies(c, request.side ? project.SideUpperCurves : project.TopLeftCurves, 5);
    AppendCopies(c, request.side ? project.SideLowerCurves : project.TopRightCurves, 5);
    CCadObject* axis = c.AddNew();
    axis->SetLine(MakeVertex(0.0, 0.0), MakeVertex(project.LunghezzaMM, 0.0), CAD_OBJ_LINE);
    axis->SetColor(1);
    axis->penStyle = kDottedStyle;
    // The caller keeps extents and taken between calls. The frame is measured while taken is false
    // and reused afterwards, so it stays put while items are edited; setting taken to false makes
    // the next call measure again.
    if (!*taken)
    {
        // The frame covers the outlines and the axis, not the wing items.
        c.RecalcExtents(FALSE);
        *extents = c.extents;
    }
    // Null options count as every switch being on, here and for the reference lines below.
    if (!options || options->Shows(CPreviewCustomization::kWingSlotsFairingsCanopy))
    {
        for (int k = 0; k < kWingItemKinds; ++k)
        {
            const CWingItemKind* kind = GetWingItemKind(k);
            // The kind may be unregistered, and canopy slots belong to the side view only.
            if (!kind || (!request.side && k == kCanopySlotItem))
                continue;
            // An index means something only within its own kind, so the other kinds get -1. With
            // selectedKind 2 and selectedIndex 3, kind 2 receives 3 and kinds 0, 1, 3 and 4
            // receive -1.
            kind->AddViewEntities(project, &c, request.side,
                                  request.selectedKind == k ? request.selectedIndex : -1,
                                  request.skipKind == k ? request.skipIndex : -1);
        }
        // Inside the same switch as the lists, so the item being edited disappears together with
        // them when wing items are turned off.
        if (request.working)
            request.working(&c);
    }
    // The formers are given the stored frame and not the container's current extents, which are
    // not recomputed until the end.
    if (!options || options->Shows(CPreviewCustomization::kReferenceLines))
    {
        if (request.side)
            project.AddFormersSideViewEntities(&c, *extents);
        else
            project.AddFormersTopViewEntities(&c, *extents);
    }
    c.RecalcExtents(FALSE);
    *taken = true;
}

bool PlaceWingItemsPicture(CCadDrawing& drawing, const CProgetto& project, bool side, bool* loaded)
{
    const CCadDrawing* outline = project.GetOutlineDrawing();
    const double scale = project.GetFullImageMMPerPixel();
    // The picture is borrowed from the outline drawing, so there must be one with an image. The
    // scale must be positive and finite.
    if (!outline || !outline->background.HasImage() || !(scale > 0) || !std::isfinite(scale))
    {
        // Resetting loaded together with the background makes the next call with a usable picture
        // load it anew.
        drawing.ClearBackground();
        *loaded = false;
        return false;
    }
    // The image is set once per drawing as long as the caller keeps loaded. A caller that switches
    // to another picture has to reset it to false.
    if (!*loaded)
    {
        drawing.ClearBackground();
        drawing.background.imageFile = outline->background.imageFile;
        drawing.SetBackgroundImage(scale);
        *loaded = true;
    }
    // Here the picture moves and the curves stay, the reverse of PlaceViewBackground. With
    // x1ImmagineFullMM at 120 the picture goes to -120, which brings its point at 120 to the
    // fuselage origin. It is repeated on every call because the side and top views use different
    // heights.
    drawing.background.MoveTo(-project.x1ImmagineFullMM,
                              -(side ? project.yImmagineFullSideMM : project.yImmagineFullTopMM),
                              drawing.curves.get(), &drawing.extents);
    return drawing.background.HasImage();
}

void ShowWingItemsDrawing(CChildCadViewer* viewer, CCadDrawing* drawing, const CRectD& frame)
{
    viewer->m_pDrawing = drawing;
    // The curves were not moved, so the viewer's origin is zero and its points are already in
    // fuselage coordinates.
    viewer->m_ptOrigin = VERTEX{};
    CRectD view = frame;
    view.InflatePercent(5.0);
    // A null drawing is accepted and leaves the fixed view off. The view settings are all in place
    // before ZoomFit and Redraw run.
    viewer->m_bFixedView = drawing && drawing->background.HasImage() ? TRUE : FALSE;
    viewer->m_rectFixedView = view;
    viewer->ZoomFit();
    viewer->Redraw();
}

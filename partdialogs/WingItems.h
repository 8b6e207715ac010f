#pragma once
// The five kinds of wing items of a fuselage (wing slots, rudder slots, wing fairings,
// rudder fairings, canopy slots) as the wings page and the part dialogs see them: one small
// interface per kind, registered by the code that holds its list and dialog, so a kind
// whose list is not built yet simply has none; and the side and top preview of the
// fuselage with all of them.
#include "core/RectD.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CContextDialog;
class CGVKCurves;
class CProgetto;
struct CPreviewCustomization;
class QWidget;

enum WingItemKindCode : int
{
    kWingSlotItem = 0,
    kRudderSlotItem = 1,
    kWingFairingItem = 2,
    kRudderFairingItem = 3,
    kCanopySlotItem = 4,
    kWingItemKinds = 5,
};

// The page's texts of one row (columns 1 to 4).
struct CWingItemRow
{
    CString name, airfoil, size, incidence;
};

class CWingItemKind
{
public:
    virtual ~CWingItemKind() = default;
    virtual int Count(const CProgetto& project) const = 0;
    virtual CWingItemRow RowTexts(const CProgetto& project, int index) const = 0;
    // The side (top) view entities of every item but skip; selected drawn highlighted.
    virtual void AddViewEntities(CProgetto& project, CGVKCurves* container, bool side, int selected,
                                 int skip) const = 0;
    // The kind's dialog on a new item (index < 0) or on the item at index; on OK the item is
    // in the project's list (appended, or copied back at index). The dialog's result.
    virtual INT_PTR RunDialog(CProgetto& project, CPreviewCustomization& options, int index,
                              QWidget* parent) const = 0;
    // The list applied with its progress window.
    virtual void Apply(CProgetto& project) const = 0;
    // The item's three work files deleted where they exist (none for canopy slots).
    virtual void DeleteWorkFiles(CProgetto& project, int index) const = 0;
    virtual void RemoveAt(CProgetto& project, int index) const = 0;
};

// The kind's interface, null while none is registered for it.
const CWingItemKind* GetWingItemKind(int kind);
void SetWingItemKind(int kind, std::unique_ptr<CWingItemKind> interface);
// Registers the five kinds where nothing is registered for them yet.
void RegisterWingItemKinds();

// The part dialogs are run modally through this (the real DoModal unless a test replaces it).
using WingDialogRunner = std::function<INT_PTR(CContextDialog& dialog)>;
void SetWingDialogRunner(WingDialogRunner runner);
INT_PTR RunWingDialog(CContextDialog& dialog);

// Lengths as the page writes them (value, blank, unit) and angles in degrees ("%.2lf°").
CString FormatWingLength(double mm);
CString FormatWingAngle(double radians);

// What a preview of the wing items draws besides the lists: the item the dialog is
// editing (drawn as selected) and the list item it stands for (skipped).
struct CWingItemsPreviewRequest
{
    bool side = true;
    int selectedKind = -1;
    int selectedIndex = -1;
    int skipKind = -1;
    int skipIndex = -1;
    // The working item's own entities, drawn after the lists; may be empty.
    std::function<void(CGVKCurves* container)> working;
};
// The side (top) view: the outlines in colour 5, the fuselage axis, the frame taken once
// (extents, taken), the wing items when the switch is on (the canopy slots only in the
// side view), the formers' reference lines when that switch is on.
void BuildWingItemsPreview(CGVKCurves& c, CProgetto& project, const CPreviewCustomization* options,
                           const CWingItemsPreviewRequest& request, CRectD* extents, bool* taken);

// The project's full-view picture under a side (top) preview drawing, at its own scale and
// moved so that it lies in fuselage coordinates (loaded once: *loaded); cleared when the
// project has none. True when the drawing shows a picture.
bool PlaceWingItemsPicture(CCadDrawing& drawing, const CProgetto& project, bool side, bool* loaded);
// The viewer shows the drawing: kept to the frame grown by 5 % when it shows a picture, else
// fitted to the drawing.
void ShowWingItemsDrawing(CChildCadViewer* viewer, CCadDrawing* drawing, const CRectD& frame);

/*
 * Declares a modal dialog that edits the caller's list of split lines through an editor view, a
 * tree list and input fields. It works on the caller's own list, keeping a by-value copy to put
 * back, so the opener must keep the list alive until the dialog closes. Placing the editor, Escape
 * and the Cancel question come from the base class, which reaches this class through ListEditor
 * and RestoreBackup.
 */
#pragma once
// CDialSplitLines: dialog 561 "Adding and managing parts splitting". The caller's split
// lines listed, added, changed and removed, over the part's outline with reference marks;
// the selected line also moves and turns with the mouse. Cancel puts the list back.
#include <QDialog>

#include "elements/SplitLines.h"
#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"
#include "shapeeditors/ElementListDialog.h"

#include <memory>

class CCadDrawing;
class CChildViewSplitLines;
class CEditDouble;
class CGVKCurves;
class CProgetto;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

class CDialSplitLines : public CElementListDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 561,
        IDC_LIST = 1188,
        IDC_ADD = 1104,
        IDC_REMOVE = 1106,
        IDC_REMOVE_ALL = 1109,
        IDC_APPLY = 1065,
        IDC_X = 1257,
        IDC_Y = 1071,
        IDC_ANGLE = 1755,
        IDC_DOVETAIL = 1254,
        IDC_SLOTS = 1255,
        IDC_HEIGHT = 1256,
        IDC_ROUNDING = 1258,
        IDC_SHOW_INDEX = 1244,
        // Must stay equal to kPlaceholderId in ElementListDialog.cpp, because the base class finds
        // the control to cover by that number.
        IDC_PLACEHOLDER = 1010,
        IDC_STATUS = 1007,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
    };

    explicit CDialSplitLines(QWidget* parent = nullptr);
    // Defined out of line because CCadDrawing is only forward-declared here and unique_ptr needs
    // the complete type to delete it.
    ~CDialSplitLines() override;

    // Set by the opener before DoModal.
    CProgetto* m_pProject = nullptr;
    CSplitLines* m_pSplitLines = nullptr;
    const CGVKCurves* m_pOutline = nullptr;
    int m_nMode = -1;
    double m_dOriginX = 0.0;
    double m_dScale = 1.0;

    bool OnCommand(UINT id);
    LRESULT OnEditorMessage(UINT message);
    CChildViewSplitLines* GetEditor() const { return m_pEditor; }
    // The dialog keeps ownership, so the pointer must not be deleted or kept beyond the dialog's
    // life.
    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    QTreeWidget* GetList() const { return m_pList; }
    int GetConstructionCopyId() const { return m_nConstructionId; }

    void AddSplitLine();
    void ApplyToSelected();
    void RemoveSelectedSplitLine();
    void RemoveAllSplitLines();
    void RebuildDrawing();
    void UpdateControls();
    void FillList(bool selectLast);
    void OnConstructionLineMoved();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    CShapeEditorWnd* ListEditor() const override;
    void RestoreBackup() override;

private:
    void OnSplitLineSelected();
    void ReadControls(CSplitLine* line) const;
    int SelectedRow() const;

    std::unique_ptr<CCadDrawing> m_pDrawing;
    // Has to be filled before m_bInitialised is set, since from then on Cancel calls
    // RestoreBackup.
    CSplitLines m_backup;
    CString m_strUnit;
    CChildViewSplitLines* m_pEditor = nullptr;
    QTreeWidget* m_pList = nullptr;
    CEditDouble* m_pX = nullptr;
    CEditDouble* m_pY = nullptr;
    CEditDouble* m_pAngle = nullptr;
    QLineEdit* m_pSlots = nullptr;
    QCheckBox* m_pDovetail = nullptr;
    QCheckBox* m_pShowIndex = nullptr;
    QComboBox* m_pHeight = nullptr;
    QComboBox* m_pRounding = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pUnitX = nullptr;
    QLabel* m_pUnitY = nullptr;
    int m_nSelected = -1;
    int m_nConstructionId = -1;
    bool m_bFilling = false;
};

// Dialog 561 on an element's list; the seam the part dialogs call.
struct CElementEditRequest;
INT_PTR RunSplitLines(CElementEditRequest& request);

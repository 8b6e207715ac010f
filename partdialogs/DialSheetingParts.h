/*
 * Declares a dialog whose results outlive its display: the parts stay in the object, so a caller
 * can show it, close it and then read the choices through GetParts. The project is borrowed, while
 * the parts, the refined former copy and the preview drawing belong to the dialog.
 */
#pragma once
// CDialSheetingParts: dialog 164, the upper and lower sheeting parts of the project: which
// are produced, their names, forced splits and slot cutting, and the developed pieces of
// the selected one. The object also carries the parts list for the dialogs that show it.
#include "controls/ContextDialog.h"
#include "elements/SheetingPieces.h"
#include "project/Ordinate.h"

#include <QtGlobal>

#include "platform/afx/String.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDoubleUMPos;
class CEditInt;
class CProgetto;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

class CDialSheetingParts : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 164,
        IDC_PREVIEW = 999,
        IDC_3D = 1020,
        IDC_APPLY_PART = 1065,
        IDC_APPLY_GLOBAL = 1066,
        IDC_NAME = 1106,
        IDC_SPLITS = 1108,
        IDC_LIST = 1188,
        IDC_SHOW_PARTS = 1226,
        IDC_SHOW_LINES = 1227,
        IDC_SHOW_BOTH = 1228,
        IDC_LENGTH_POINTS = 1229,
        IDC_WIDTH_POINTS = 1230,
        IDC_CUT_NEAR_FORMERS = 1231,
        IDC_UNIT = 1299,
        IDC_TOLERANCE = 2187,
    };
    explicit CDialSheetingParts(QWidget* pParentWnd = nullptr);
    ~CDialSheetingParts() override;

    // Must be called before the dialog is shown, as OnInitDialog stops early without a project;
    // the pointer must stay valid while the dialog is in use.
    void SetProject(CProgetto* project) { m_pProgetto = project; }
    // Filled when the dialog is first initialised with a project.
    CSheetingPieces& GetParts() { return m_parts; }
    const COrdinate& GetDenseCopy() const { return m_dense; }

    void RebuildPieces();
    void RefreshPartsList();
    void ShowSelectedPart();
    void ShowPartSettings();
    void OnApplyPart();
    void OnApplyGlobal();
    void OnToggleSelected();
    void On3DPreview();
    int GetSelectedRow() const;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    // Point counts for the next RebuildPieces; OnApplyGlobal keeps them within its limits.
    int m_nLengthPoints = 50;
    int m_nWidthPoints = 50;
    int m_nDisplay = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CProgetto* m_pProgetto = nullptr;
    CSheetingPieces m_parts;
    COrdinate m_dense;
    // Set after the first successful initialisation, so that showing the dialog again does not
    // rebuild m_parts.
    bool m_bInitialised = false;
    QTreeWidget* m_pList = nullptr;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pSplits = nullptr;
    CEditDoubleUMPos* m_pTolerance = nullptr;
    QCheckBox* m_pCutNear = nullptr;
    CEditInt* m_pLength = nullptr;
    CEditInt* m_pWidth = nullptr;
    QButtonGroup* m_pDisplay = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    // Owned here and only borrowed by m_pPreview, which the destructor detaches.
    std::unique_ptr<CCadDrawing> m_pDrawing;
};

#pragma once
// CProgettoPageSidesBreaks: page 11 of the wizard, the split lines across the developed
// lateral sides (outer and internal), straight or dovetailed. Every change rebuilds the split
// panels of the side; the preview shows the developed side, the formers and the selected cut.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDouble;
class CEditDoubleUMPos;
class CEditIntPos;
class CSplitLine;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

class CProgettoPageSidesBreaks : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 557,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_APPLY = 1026,
        IDC_REMOVE = 1066,
        IDC_POSITION = 1070,
        IDC_ADD = 1104,
        IDC_LIST = 1188,
        IDC_DOVETAIL = 1254,
        IDC_SLOTS = 1255,
        IDC_HEIGHT = 1256,
        IDC_ROUNDING = 1257,
        IDC_SIDE = 1322,
        IDC_UNIT = 1643,
        IDC_ANGLE = 1755,
    };
    CProgettoPageSidesBreaks();
    ~CProgettoPageSidesBreaks() override;

    int GetSelectedSplit() const;
    void ShowPreview();
    void UpdateControls();
    void RefreshSplitsList();
    void ReadSplit(CSplitLine* split);
    void SyncPreviewHandles();
    void OnAddSplit();
    void OnApplySplit();
    void OnRemoveSplit();
    void OnDovetailChanged();
    void OnSideChanged();
    void OnSplitsItemChanged();
    // The viewer's drop of the point (1029) or of the rotation handle (1030).
    bool OnPointMessage(double x, bool ctrl);
    bool OnAngleMessage(double degrees, bool ctrl);
    void OnEditTyped();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }
    CChildCadViewer* GetPreview() const { return m_pPreview; }
    // The edit whose handle the preview offers (1070, 1755 or 0).
    int GetHandleEdit() const { return m_nHandleEdit; }

    int m_nSide = 0;
    int m_bDovetail = 1;
    int m_nSlotsHeight = 1, m_nSlotsRounding = 1;
    double m_dMaxPosition = 0.0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadControls();
    void OnPreviewNotify(UINT message);

    QComboBox* m_pSide = nullptr;
    QComboBox* m_pHeight = nullptr;
    QComboBox* m_pRounding = nullptr;
    QCheckBox* m_pDovetail = nullptr;
    CEditDoubleUMPos* m_pPosition = nullptr;
    CEditDouble* m_pAngle = nullptr;
    CEditIntPos* m_pSlots = nullptr;
    QLabel* m_pUnit = nullptr;
    CColorButton* m_pAdd = nullptr;
    CColorButton* m_pApply = nullptr;
    CColorButton* m_pRemove = nullptr;
    QTreeWidget* m_pList = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    int m_nFocusedEdit = 0;
    int m_nHandleEdit = 0;
    bool m_bFilling = false;
};

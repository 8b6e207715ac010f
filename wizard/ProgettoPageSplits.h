#pragma once
// CProgettoPageSplits: page 17 of the wizard, the cuts that make a former of several pieces
// (a centred vertical cut, a horizontal cut, or both) over the standard and the angled
// formers in one list; every change is applied at once.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDoubleUM;
class CEditDoubleUMPos;
class CEditIntPos;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

class CProgettoPageSplits : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 501,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_APPLY_SELECTED = 1026,
        IDC_LIST = 1046,
        IDC_APPLY_RANGE = 1066,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_HOR_KIND = 1134,
        IDC_HOR_Y = 1135,
        IDC_OFFSET = 1136,
        IDC_SPLIT_VERT = 1137,
        IDC_SPLIT_HOR = 1138,
        IDC_CUSTOMIZE = 1284,
        IDC_UNIT = 1299,
        IDC_UNIT_Y = 1300,
    };
    CProgettoPageSplits();
    ~CProgettoPageSplits() override;

    void RefreshFormersList();
    void UpdateControls();
    void ShowValues();
    void ReadValues();
    void ReadRange();
    // 0-based list indices: standard formers first, then the angled ones.
    void ApplyToFormers(int from, int to);
    void ShowCurrentFormer();
    void OnApplySelected();
    void OnApplyRange();
    int GetSelectedRow() const;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    int m_bSplitVert = 0, m_bSplitHor = 0, m_nHorKind = 0;
    double m_dHorY = 0.0, m_dOffset = 10.0;
    int m_nFrom = 0, m_nTo = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    QCheckBox* m_pSplitVert = nullptr;
    QCheckBox* m_pSplitHor = nullptr;
    QComboBox* m_pHorKind = nullptr;
    CEditDoubleUM* m_pHorY = nullptr;
    QLabel* m_pUnitY = nullptr;
    CEditDoubleUMPos* m_pOffset = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CColorButton* m_pApplySelected = nullptr;
    CColorButton* m_pApplyRange = nullptr;
    CColorButton* m_pCustomize = nullptr;
    CColorButton* m_p3D = nullptr;
    QTreeWidget* m_pList = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    bool m_bFilling = false;
};

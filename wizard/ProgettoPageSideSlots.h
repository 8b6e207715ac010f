/*
 * Declares a wizard page whose settings are plain public members, kept apart from the private Qt
 * controls, so other code can read or set them without touching a widget. Slots can be applied to
 * the selection or to a range, and ApplyToFormers takes its bounds as arguments, not from m_nFrom
 * and m_nTo. The page owns its preview drawing through a unique_ptr and holds the viewer and the
 * other controls as raw pointers.
 */
#pragma once
// CProgettoPageSideSlots: page 10 of the wizard, the slots where the formers cross the
// lateral sides, set per former or over a range, with the selected former or a developed
// side with the formers' positions in the preview.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDoublePos;
class CEditIntPos;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QTreeWidget;

class CProgettoPageSideSlots : public CProgettoPageBase
{
    Q_OBJECT
public:
    // Control ids are scoped to the class, so values such as 999, 1066 and 1087 can be used again
    // by another page without a name clash.
    enum : int
    {
        IDD = 567,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_APPLY_SELECTED = 1026,
        IDC_LIST = 1046,
        IDC_APPLY_RANGE = 1066,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_SHOW_FORMER = 1279,
        IDC_SHOW_SIDE = 1280,
        IDC_SINGLE = 1281,
        IDC_DOUBLE = 1282,
        IDC_SINGLE_LEN = 1283,
        IDC_DOUBLE_LEN = 1284,
        IDC_DISTANCE = 1285,
        IDC_SHOW_INTERNAL = 1286,
        IDC_SLOTS_3D = 1310,
        IDC_ONLY_INTERNAL = 1320,
    };
    CProgettoPageSideSlots();
    // Must be defined where CCadDrawing is a complete type, because the unique_ptr member deletes
    // it and this header only forward declares it.
    ~CProgettoPageSideSlots() override;

    void ShowValues();
    void ReadValues();
    void ReadRange();
    void RefreshFormersList();
    void UpdateControls();
    void ApplyToFormers(int from, int to);
    void ShowCurrentFormer();
    void OnApplySelected();
    void OnApplyRange();
    void OnApplySlotsToSidePreview();
    void On3DPreview();
    int GetSelectedRow() const;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    // The page keeps ownership; the pointer is good only while the page lives.
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    int m_nPreviewKind = 0;
    int m_bSingle = 0, m_bDouble = 0, m_bOnlyInternal = 0;
    double m_dSingleLen = 0.3, m_dDoubleLen = 0.2, m_dDistance = 0.1;
    int m_nFrom = 0, m_nTo = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    void AddSidePreview(int side);

    QCheckBox* m_pSingle = nullptr;
    QCheckBox* m_pDouble = nullptr;
    QCheckBox* m_pOnlyInternal = nullptr;
    QCheckBox* m_pSlots3D = nullptr;
    CEditDoublePos* m_pSingleLen = nullptr;
    CEditDoublePos* m_pDoubleLen = nullptr;
    CEditDoublePos* m_pDistance = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CColorButton* m_pApplySelected = nullptr;
    CColorButton* m_pApplyRange = nullptr;
    CColorButton* m_p3D = nullptr;
    QButtonGroup* m_pKind = nullptr;
    QTreeWidget* m_pList = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    bool m_bFilling = false;
};

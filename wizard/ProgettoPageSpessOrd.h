/*
 * The public value members stand between the widgets and the project's formers: UpdateControls
 * shows them, ReadControls takes them in, and ApplyToFormers stores thickness and switches in a
 * run of formers.
 */
#pragma once
// CProgettoPageSpessOrd: page 5 of the wizard, each former's thickness and its two
// construction switches (wing/rudder/canopy slots, spar slots), set on the selected former
// or on a range of formers.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDoubleUMPos;
class CEditIntPos;
class QCheckBox;
class QTreeWidget;

class CProgettoPageSpessOrd : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 554,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_APPLY_SELECTED = 1026,
        IDC_LIST = 1046,
        IDC_APPLY_RANGE = 1066,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_SLOTS = 1248,
        IDC_SPAR_SLOTS = 1249,
        IDC_CUSTOMIZE = 1284,
        IDC_UNIT = 1299,
        IDC_THICKNESS = 1755,
    };
    CProgettoPageSpessOrd();
    ~CProgettoPageSpessOrd() override;

    void UpdateControls();
    void ReadControls();
    // Both indexes are zero-based and inclusive; the last read of the controls supplies the
    // values.
    void ApplyToFormers(int first, int last);
    void FillFormersList();
    void ShowCurrentFormer();
    void OnApplySelected();
    void OnApplyRange();
    void OnCustomize();
    void On3DPreview();
    int GetSelectedRow() const;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    // Zero means off; any other value shows as a checked box.
    int m_nSlots = 0;
    int m_nSparSlots = 0;
    // Millimetres, as it is copied to and from SpessoreMM unchanged.
    double m_dThickness = 3.0;
    // First and last index of the range, one less than the numbers in the boxes.
    int m_nFirst = 0;
    int m_nLast = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CColorButton* m_pApplyRange = nullptr;
    CColorButton* m_pApplySelected = nullptr;
    QTreeWidget* m_pList = nullptr;
    QCheckBox* m_pSlots = nullptr;
    QCheckBox* m_pSparSlots = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CColorButton* m_pCustomize = nullptr;
    CColorButton* m_p3D = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    // Owned here, while m_pPreview keeps a plain pointer to it that the destructor clears.
    std::unique_ptr<CCadDrawing> m_pDrawing;
};

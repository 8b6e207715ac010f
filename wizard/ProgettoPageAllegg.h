/*
 * Declares a wizard page that edits hole settings for a list of formers on top of what
 * CProgettoPageBase supplies: the project pointer, the page flags and the navigation column. The
 * settings are plain public members with defaults, kept apart from the private pointers to the
 * controls that present them. The page owns the preview drawing, while the viewer and the other
 * controls are held as raw pointers that stay null until they are built.
 */
#pragma once
// CProgettoPageAllegg: page 16 of the wizard, the lightening holes of the standard and the
// angled formers in one list: none, automatic with a rim and optional webs, or custom shapes
// drawn in the hole editor; every change is applied at once.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDoubleUM;
class CEditDoubleUMPos;
class CEditIntPos;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

class CProgettoPageAllegg : public CProgettoPageBase
{
    Q_OBJECT
public:
    // Control ids need to be unique only within one page: 999, 1010, 1020 and 1284 also occur on
    // the boxes page. They must stay clear of 1666 to 1687, which the base gives to its navigation
    // column.
    enum : int
    {
        IDD = 500,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_APPLY_SELECTED = 1026,
        IDC_CUSTOMIZE_HOLES = 1027,
        IDC_LIST = 1046,
        IDC_APPLY_RANGE = 1066,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_NONE = 1129,
        IDC_AUTO = 1130,
        IDC_THICKNESS = 1131,
        IDC_KEEP_VERT = 1132,
        IDC_KEEP_HOR = 1133,
        IDC_HOR_KIND = 1134,
        IDC_HOR_Y = 1135,
        IDC_CUSTOM = 1136,
        IDC_CUSTOMIZE = 1284,
        IDC_UNIT = 1299,
        IDC_UNIT_Y = 1300,
    };
    CProgettoPageAllegg();
    // Declared here and defined elsewhere because CCadDrawing is incomplete in this header, and
    // the unique_ptr needs the full type to delete it.
    ~CProgettoPageAllegg() override;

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
    void OnCustomizeHoles();
    int GetSelectedRow() const;

    BOOL OnSetActive() override;
    // The base calls this virtual before a jump to another page, and a FALSE result cancels the
    // jump.
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    int m_nMode = 0;
    int m_bKeepVert = 0, m_bKeepHor = 0, m_nHorKind = 0;
    double m_dThickness = 8.0, m_dHorY = 0.0;
    int m_nFrom = 0, m_nTo = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    QButtonGroup* m_pMode = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    QCheckBox* m_pKeepVert = nullptr;
    QCheckBox* m_pKeepHor = nullptr;
    QComboBox* m_pHorKind = nullptr;
    CEditDoubleUM* m_pHorY = nullptr;
    QLabel* m_pUnitY = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CColorButton* m_pApplySelected = nullptr;
    CColorButton* m_pCustomizeHoles = nullptr;
    CColorButton* m_pApplyRange = nullptr;
    CColorButton* m_pCustomize = nullptr;
    CColorButton* m_p3D = nullptr;
    QTreeWidget* m_pList = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    bool m_bFilling = false;
};

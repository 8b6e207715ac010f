/*
 * Declares a wizard page that works directly on the holes held by the project and keeps only view
 * state and input values of its own. The public members mirror the controls: ShowValues writes
 * them out and ReadValues takes them in, while ReadSide keeps m_nSide valid for the methods that
 * index by side. Changes to the holes pass through ChangedHoles, which drops the derived shapes
 * and refreshes the page.
 */
#pragma once
// CProgettoPageSidesAllegg: page 12 of the wizard, the lightening holes of the lateral sides:
// automatic holes in the bays of a range of formers, their shape mode, removal, the hole
// editor, and each hole's saved area beside the side's.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDoubleUMPos;
class CEditIntPos;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

class CProgettoPageSidesAllegg : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 558,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_ADVANCED = 1021,
        IDC_CREATE = 1066,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_REMOVE = 1106,
        IDC_REMOVE_ALL = 1109,
        IDC_LIST = 1188,
        IDC_SAVING = 1196,
        IDC_SHOW_INDEX = 1244,
        IDC_HOLES_3D = 1311,
        IDC_SIDE = 1322,
        IDC_UNIT = 1643,
        IDC_THICKNESS = 1755,
    };
    CProgettoPageSidesAllegg();
    // Defined in the source file, where CCadDrawing is complete, as the unique_ptr member
    // requires.
    ~CProgettoPageSidesAllegg() override;

    int GetSelectedHole() const;
    void ShowValues();
    void ReadValues();
    void ReadRange();
    void ShowPreview();
    void UpdateControls();
    void RefreshHolesList();
    void OnCreateHoles();
    void OnAdvancedEditing();
    void OnRemoveHole();
    void OnRemoveAllHoles();
    void OnApplyHolesToSidePreview();
    void On3DPreview();
    void OnSideChanged();
    void OnHolesDblClk();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    // Either 0 for the lateral sides or 1 for the internal ones; 1 is kept only while the project
    // has internal sides.
    int m_nSide = 0;
    int m_bShowIndex = 0;
    // In millimetres, and at least 3 once ReadValues has run.
    double m_dThickness = 10.0;
    // Zero-based and inclusive former indices; the edit fields show them plus 1.
    int m_nFrom = 0, m_nTo = 0;
    // Developed position of the last former, set by each redraw of the preview.
    double m_dMaxPosition = 0.0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    void ReadSide();
    // Pass true when the holes of both sides may have changed, false for the current side only.
    void ChangedHoles(bool bothSides);

    QComboBox* m_pSide = nullptr;
    QLabel* m_pSaving = nullptr;
    QLabel* m_pUnit = nullptr;
    QTreeWidget* m_pList = nullptr;
    CColorButton* m_pAdvanced = nullptr;
    CColorButton* m_pRemove = nullptr;
    CColorButton* m_pRemoveAll = nullptr;
    CColorButton* m_pCreate = nullptr;
    CColorButton* m_p3D = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    QCheckBox* m_pShowIndex = nullptr;
    QCheckBox* m_pHoles3D = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    // Lent to the viewer as a raw pointer, which the destructor clears before this member goes.
    std::unique_ptr<CCadDrawing> m_pDrawing;
    // True while the list is being rebuilt, so that selection signals do not redraw a half-filled
    // state.
    bool m_bFilling = false;
};

#pragma once
// CProgettoPageOrdinate: page 4 of the wizard, the list of formers beside the outline
// drawing with one line per former and the section of the selected former. The formers
// are edited in dialog 492 and laid out anew in dialog 137.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class QLabel;
class QSlider;
class QTreeWidget;

class CProgettoPageOrdinate : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 491,
        IDC_FORMER_PREVIEW = 998,
        IDC_OUTLINE_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_OUTLINE_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_3D = 1020,
        IDC_EDIT = 1021,
        IDC_RESET = 1022,
        IDC_FORMER_PLACEHOLDER = 1038,
        IDC_LIST = 1046,
        IDC_FORMER_LABEL = 1052,
    };
    CProgettoPageOrdinate();
    ~CProgettoPageOrdinate() override;

    // One row per former: "#n", the distance from the nose and width x height.
    void FillFormersList();
    void OnSelectionChanged();
    void OnEditFormers();
    void OnResetFormers();
    void On3DPreview();
    // The selected row, -1 for none.
    int GetSelectedRow() const;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CChildCadViewer* GetFormerPreview() const { return m_pFormerPreview; }
    CChildCadViewer* GetOutlinePreview() const { return m_pOutlinePreview; }
    CCadDrawing* GetFormerDrawing() const { return m_pFormerDrawing.get(); }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    void SetPreviewsFocus(bool take);

    CColorButton* m_pReset = nullptr;
    CColorButton* m_pEdit = nullptr;
    CColorButton* m_p3D = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pTransparencyLabel = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pOutlinePreview = nullptr;
    CChildCadViewer* m_pFormerPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pFormerDrawing;
};

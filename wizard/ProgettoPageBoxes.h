#pragma once
// CProgettoPageBoxes: page 9 of the wizard, the project's boxes listed, added, modified and
// deleted through the box dialog, with the fuselage and its boxes in a side or top preview.
#include "core/RectD.h"
#include "partdialogs/ViewPreview.h"
#include "wizard/ProgettoPageBase.h"

#include <functional>
#include <memory>

class CBox;
class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CDialBox;
class QButtonGroup;
class QLabel;
class QSlider;
class QTreeWidget;

class CProgettoPageBoxes : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 565,
        IDC_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY = 1011,
        IDC_3D = 1020,
        IDC_ADD = 1104,
        IDC_MODIFY = 1105,
        IDC_DELETE = 1106,
        IDC_LIST = 1188,
        IDC_SIDE = 1263,
        IDC_TOP = 1264,
        IDC_CUSTOMIZE = 1284,
    };
    CProgettoPageBoxes();
    ~CProgettoPageBoxes() override;

    // The box dialog run modally (the real one unless a test replaces it); its result.
    using BoxDialogRunner = std::function<INT_PTR(CDialBox& dialog)>;
    static void SetBoxDialogRunner(BoxDialogRunner runner);

    int GetSelectedBox() const;
    void UpdateButtons();
    void FillBoxList();
    void MakeSidePreview();
    void MakeTopPreview();
    void ApplyPreviewView();
    void OnAddBox();
    void OnModifyBox();
    void OnDeleteBox();
    void On3DPreview();
    void SetView(int view);
    // "L x W x H" of the box in the current unit.
    static CString SizeText(const CBox& box);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetSideDrawing() const { return m_pSideDrawing.get(); }
    CCadDrawing* GetTopDrawing() const { return m_pTopDrawing.get(); }
    CChildCadViewer* GetPreview() const { return m_pPreview; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    void AfterChange();
    INT_PTR RunBoxDialog(CDialBox& dialog);

    QTreeWidget* m_pList = nullptr;
    CColorButton* m_pAdd = nullptr;
    CColorButton* m_pModify = nullptr;
    CColorButton* m_pDelete = nullptr;
    CColorButton* m_pCustomize = nullptr;
    CColorButton* m_p3D = nullptr;
    QButtonGroup* m_pView = nullptr;
    QLabel* m_pTransparency = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pTopDrawing;
    CRectD m_rectSide, m_rectTop;
    bool m_bSideTaken = false, m_bTopTaken = false;
    CViewBackground m_sideBackground, m_topBackground;
    int m_nView = 0;
};

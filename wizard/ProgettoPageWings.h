#pragma once
// CProgettoPageWings: page 8 of the wizard, the wing slots, rudder slots, wing and rudder
// fairings and canopy slots of the project in one list, added, modified and deleted through
// the dialog of each kind, with the fuselage and all of them in a side or top preview.
#include "core/RectD.h"
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QSlider;
class QTreeWidget;

class CProgettoPageWings : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 556,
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
        IDC_SLOTS_TO_SHEETINGS = 1309,
        ID_ADD_WING_SLOT = 32821,
        ID_ADD_CANOPY_SLOT = 32825,
        IDR_ADD_MENU = 178,
    };
    // Item roles of a row: the kind and the index in its list, each a value of its own.
    static constexpr int kKindRole = Qt::UserRole;
    static constexpr int kIndexRole = Qt::UserRole + 1;

    CProgettoPageWings();
    ~CProgettoPageWings() override;

    // The selected row's kind and index; both -1 without a selection.
    bool GetSelectedItem(int* kind, int* index) const;
    void UpdateButtons();
    void FillItemList();
    void MakeSidePreview();
    void MakeTopPreview();
    void ApplyPreviewView();
    // The "Add" menu; an item whose kind has no dialog yet is disabled.
    std::unique_ptr<QMenu> MakeAddMenu();
    void OnAddItem(int kind);
    void OnModifyItem();
    void OnDeleteItem();
    void On3DPreview();
    void OnApplySlotsToSheetings();
    void SetView(int view);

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
    void SelectRow(int row);
    void AfterChange();
    void MakeViewPreview(bool side);

    QTreeWidget* m_pList = nullptr;
    CColorButton* m_pAdd = nullptr;
    CColorButton* m_pModify = nullptr;
    CColorButton* m_pDelete = nullptr;
    CColorButton* m_pCustomize = nullptr;
    CColorButton* m_p3D = nullptr;
    QCheckBox* m_pSlotsToSheetings = nullptr;
    QButtonGroup* m_pView = nullptr;
    QLabel* m_pTransparency = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pTopDrawing;
    CRectD m_rectSide, m_rectTop;
    bool m_bSideTaken = false, m_bTopTaken = false;
    bool m_bSidePicture = false, m_bTopPicture = false;
    int m_nView = 0;
};

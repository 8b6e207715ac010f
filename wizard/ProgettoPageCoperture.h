#pragma once
// CProgettoPageCoperture: page 6 of the wizard, how the fuselage is sheeted (none, one
// uniform thickness, or custom per part and range of formers through the four sheeting
// dialogs), each former's four sheeting cells and the selected former with its sheetings.
#include "wizard/ProgettoPageBase.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDoubleUMPos;
class QCheckBox;
class QRadioButton;
class QTreeWidget;

class CProgettoPageCoperture : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 493,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_LIST = 1046,
        IDC_NONE = 1081,
        IDC_UNIFORM = 1082,
        IDC_THICKNESS = 1083,
        IDC_APPLY_UNIFORM = 1084,
        IDC_CUSTOM = 1085,
        IDC_UPPER = 1086,
        IDC_SIDE = 1087,
        IDC_LOWER = 1088,
        IDC_INTERNAL_SIDE = 1089,
        IDC_CUSTOMIZE = 1284,
        IDC_UNIT = 1299,
        IDC_ADVANCED_PREVIEW = 1308,
    };
    CProgettoPageCoperture();
    ~CProgettoPageCoperture() override;

    void RefreshFormersList();
    void UpdateControls();
    void OnSheetingTypeChanged();
    void OnApplyUniform();
    // Runs the sheeting dialog of the part (0 upper .. 3 internal side); re-applies when it
    // wrote into the project.
    void OnSetSheeting(int part);
    void OnAdvancedPreview();
    void On3DPreview();
    void OnPreviewCustomization();
    void ShowFormerPreview();
    int GetSelectedRow() const;

    // The sheeting dialog run for a part; true when it applied. The real dialog unless a
    // test replaces it.
    using SheetingDialogRunner = std::function<bool(int part, CProgetto& project, QWidget* parent)>;
    static void SetSheetingDialogRunner(SheetingDialogRunner runner);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    // Controls into the project: the sheeting type and the advanced preview flag.
    void ReadType();
    void Reapply(bool updateControls);

    QRadioButton* m_pType[3] = {};
    CEditDoubleUMPos* m_pThickness = nullptr;
    CColorButton* m_pApplyUniform = nullptr;
    CColorButton* m_pPart[4] = {};
    QCheckBox* m_pAdvanced = nullptr;
    CColorButton* m_pCustomize = nullptr;
    CColorButton* m_p3D = nullptr;
    QTreeWidget* m_pList = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
};

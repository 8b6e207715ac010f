#pragma once
// CProgettoPageLast: page 20 of the wizard, the 3D views of the finished fuselage, the
// weight and size computation and Finish, which saves the project.
#include "wizard/ProgettoPageBase.h"

#include <functional>

class CColorButton;

class CProgettoPageLast : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 489,
        IDC_VIEW_EXTERNAL = 1079,
        IDC_VIEW_JIG = 1080,
        IDC_VIEW_JIG_TOP_DOWN = 1081,
        IDC_VIEW_FORMERS_SPARS = 1082,
        IDC_WEIGHT = 1083,
    };
    CProgettoPageLast();

    // The weight and size dialog 601; true when it changed project data. Empty until the
    // dialog is installed, and its button stays disabled.
    using WeightDialog = std::function<bool(CProgetto& project)>;
    static void SetWeightDialog(WeightDialog dialog);

    void OnViewExternal();
    void OnViewFormersSpars();
    void OnViewJig(int jig);
    void OnWeight();

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;

protected:
    BOOL OnInitDialog() override;

private:
    CColorButton* m_pWeight = nullptr;
    CColorButton* m_pFormersSpars = nullptr;
    CColorButton* m_pJigTopDown = nullptr;
    CColorButton* m_pJig = nullptr;
    CColorButton* m_pExternal = nullptr;
};

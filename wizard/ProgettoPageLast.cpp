/*
 * Offers 3D previews and the weight computation for the whole project and decides whether Finish
 * may close the wizard. The weight dialog is installed from outside through SetWeightDialog and
 * lives in one static slot shared by all instances of the page. OnSetActive turns the installed
 * dialogs into button states when the page is shown, so a weight dialog installed while the page
 * is visible enables its button at the next activation.
 */
#include "wizard/ProgettoPageLast.h"

#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{
// A local static is constructed on first use, so the dialog can be installed before a page exists,
// even during static initialisation.
CProgettoPageLast::WeightDialog& WeightDialogSeam()
{
    static CProgettoPageLast::WeightDialog dialog;
    return dialog;
}
} // namespace

void CProgettoPageLast::SetWeightDialog(WeightDialog dialog)
{
    WeightDialogSeam() = std::move(dialog);
}

CProgettoPageLast::CProgettoPageLast() : CProgettoPageBase(IDD, "20 - Last page of the Wizard!")
{
    auto* box = new QVBoxLayout(Body());
    box->addWidget(new QLabel(
        "This is the Final page of the Wizard, pressing Finish you will save the actual settings.", Body()));
    box->addWidget(new QLabel("You can here use the 3D buttons to check if all is OK.", Body()));
    auto* note =
        new QLabel("After finishing, the Projects manager exports the parts as drawings, DXF and STL files\n"
                   "and prepares their cutting paths for the milling machine.",
                   Body());
    box->addWidget(note);
    box->addSpacing(12);
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        b->setMinimumWidth(380);
        box->addWidget(b, 0, Qt::AlignLeft);
        return b;
    };
    m_pExternal = button(IDC_VIEW_EXTERNAL, "View 3D - External Shape");
    m_pFormersSpars = button(IDC_VIEW_FORMERS_SPARS, "View 3D - Fomers and Spars");
    m_pJig = button(IDC_VIEW_JIG, "View 3D - Building Jig");
    m_pJigTopDown = button(IDC_VIEW_JIG_TOP_DOWN, "View 3D - Building Jig Top-Down");
    box->addSpacing(12);
    m_pWeight = button(IDC_WEIGHT, "Go to compute Weight and Size of the Fuselage...");
    box->addStretch(1);
    connect(m_pExternal, &QPushButton::clicked, this, [this] { OnViewExternal(); });
    connect(m_pFormersSpars, &QPushButton::clicked, this, [this] { OnViewFormersSpars(); });
    connect(m_pJig, &QPushButton::clicked, this, [this] { OnViewJig(0); });
    connect(m_pJigTopDown, &QPushButton::clicked, this, [this] { OnViewJig(1); });
    connect(m_pWeight, &QPushButton::clicked, this, [this] { OnWeight(); });
}

BOOL CProgettoPageLast::OnInitDialog()
{
    InitPage(&GetWizard()->GetProject());
    for (CColorButton* b : {m_pExternal, m_pFormersSpars, m_pJig, m_pJigTopDown})
    {
        b->SetIcon(kIcon3D, 0);
        b->SetFlat(FALSE);
    }
    m_pWeight->SetIcon(kIconWeight, 0);
    m_pWeight->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageLast::OnSetActive()
{
    TraceCall("CProgettoPageLast::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_FINISH, 2);
    const bool preview = CProgetto::HasPreviewDialog();
    for (CColorButton* b : {m_pExternal, m_pFormersSpars, m_pJig, m_pJigTopDown})
        b->setEnabled(preview);
    m_pWeight->setEnabled(static_cast<bool>(WeightDialogSeam()));
    return CProgettoPageBase::OnSetActive();
}

LRESULT CProgettoPageLast::OnWizardBack()
{
    TraceCall("CProgettoPageLast::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

// A successful save finishes at once. After a failed one the user is asked, and only Yes lets the
// wizard finish; any other answer returns FALSE.
BOOL CProgettoPageLast::OnWizardFinish()
{
    TraceCall("CProgettoPageLast::OnWizardFinish()");
    if (m_pProgetto->SaveChecked(false))
        return TRUE;
    return AfxMessageBox(LoadResString(64620), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CProgettoPageLast::OnViewExternal()
{
    // The options are passed by address, and the other views get the same object, so whatever a
    // preview changes in it is there for the next one.
    m_pProgetto->Create3DPreviewExternalShape(&m_previewOptions, nullptr, -1);
}

void CProgettoPageLast::OnViewFormersSpars()
{
    m_pProgetto->Create3DPreviewWithDecks(&m_previewOptions, -1, -1, -1);
}

// jig is 0 for the building jig and 1 for the top-down one, as wired in the constructor.
void CProgettoPageLast::OnViewJig(int jig)
{
    m_pProgetto->Create3DPreviewJig(&m_previewOptions, jig);
}

// The test for an installed dialog comes first because calling an empty std::function throws. The
// page is marked modified only when the dialog reports a change.
void CProgettoPageLast::OnWeight()
{
    if (WeightDialogSeam() && WeightDialogSeam()(*m_pProgetto))
        SetModified(TRUE);
}

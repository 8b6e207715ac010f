/*
 * Shows the project's name, description and three fuselage dimensions, and writes edits back to
 * the project. Name and description travel through DoDataExchange in both directions, while the
 * dimensions are set in OnSetActive and read back in StoreValues. A change to either text stores
 * the whole page at once; leaving the page or pressing Next stores it too. The m_bReady flag
 * separates the user's typing from text the code itself puts in, so it must be 0 around any code
 * that fills the controls.
 */
#include "wizard/ProgettoPageGen.h"

#include "controls/EditDouble.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "project/Progetto.h"
#include "wizard/ProgettoSheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

CProgettoPageGen::CProgettoPageGen() : CProgettoPageBase(IDD, "1 - General settings:")
{
    // The unit is read once here, so the labels keep it for the life of the page.
    m_strUnit = CDialUnitaMisura().GetUnitAbbrev();
    auto* grid = new QGridLayout(Body());
    grid->addWidget(new QLabel("Project name :", Body()), 0, 0);
    m_pName = new QLineEdit(Body());
    SetDlgCtrlID(m_pName, IDC_NAME);
    grid->addWidget(m_pName, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Description :", Body()), 1, 0, Qt::AlignTop);
    m_pDescription = new QPlainTextEdit(Body());
    SetDlgCtrlID(m_pDescription, IDC_DESCRIPTION);
    // Tab moves to the next control instead of being typed into the description.
    m_pDescription->setTabChangesFocus(true);
    grid->addWidget(m_pDescription, 1, 1, 1, 3);
    auto* rule = new QFrame(Body());
    rule->setFrameShape(QFrame::HLine);
    grid->addWidget(rule, 2, 0, 1, 4);
    // Builds one row of label, edit and unit; a null note pointer, as for the length, leaves out
    // the fourth column and makes noteId irrelevant.
    auto dimensionRow = [&](int row, const char* label, int editId, int unitId, int noteId,
                            CEditDoubleUMPos** edit, QLabel** note)
    {
        grid->addWidget(new QLabel(label, Body()), row, 0);
        *edit = new CEditDoubleUMPos(Body());
        SetDlgCtrlID(*edit, editId);
        (*edit)->setMaximumWidth(110);
        grid->addWidget(*edit, row, 1);
        auto* unit = new QLabel(m_strUnit.ToQString(), Body());
        SetDlgCtrlID(unit, unitId);
        grid->addWidget(unit, row, 2);
        if (note)
        {
            *note = new QLabel("(approximate)", Body());
            SetDlgCtrlID(*note, noteId);
            grid->addWidget(*note, row, 3);
        }
    };
    dimensionRow(3, "Fuselage length :", IDC_LENGTH, IDC_LENGTH_UNIT, 0, &m_pLength, nullptr);
    dimensionRow(4, "Fuselage height :", IDC_HEIGHT, IDC_HEIGHT_UNIT, IDC_HEIGHT_NOTE, &m_pHeight,
                 &m_pHeightNote);
    dimensionRow(5, "Fuselage width :", IDC_WIDTH, IDC_WIDTH_UNIT, IDC_WIDTH_NOTE, &m_pWidth, &m_pWidthNote);
    grid->setColumnStretch(3, 1);
    // Spare height is shared one to two between the description and the empty row 6, which keeps
    // the dimension rows together.
    grid->setRowStretch(1, 1);
    grid->setRowStretch(6, 2);
    // Only the two texts are connected; a dimension typed alone reaches the project at the next
    // StoreValues.
    connect(m_pName, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, [this] { OnTextChanged(); });
}

void CProgettoPageGen::DoDataExchange(CDataExchange* pDX)
{
    CProgettoPageBase::DoDataExchange(pDX);
    if (!m_pProgetto)
        return;
    DDX_Text(pDX, IDC_NAME, m_pProgetto->ProjectName);
    DDX_Text(pDX, IDC_DESCRIPTION, m_pProgetto->Descrizione);
    // The unit labels are output only, so they are written when loading and never read back.
    if (!pDX->m_bSaveAndValidate)
        for (int id : {IDC_LENGTH_UNIT, IDC_HEIGHT_UNIT, IDC_WIDTH_UNIT})
            SetDlgItemText(id, m_strUnit);
}

BOOL CProgettoPageGen::OnInitDialog()
{
    InitPage(&GetWizard()->GetProject());
    return TRUE;
}

void CProgettoPageGen::StoreValues()
{
    if (!m_pProgetto || !IsInitialised())
        return;
    // Reading the texts must not count as the user's change.
    const int ready = m_bReady;
    // The former value is put back afterwards, not 1, so a call made while the page is being
    // filled does not enable change handling early.
    m_bReady = 0;
    UpdateData(TRUE);
    m_bReady = ready;
    CPageState& state = m_pProgetto->PageState;
    state.LengthEdit = m_pLength->GetValue();
    state.HeightEdit = m_pHeight->GetValue();
    state.WidthEdit = m_pWidth->GetValue();
    // Must follow the three assignments above, since it works from the edits held in PageState.
    m_pProgetto->TakeDimensionEdits();
}

BOOL CProgettoPageGen::OnSetActive()
{
    TraceCall("CProgettoPageGen::OnSetActive()");
    SetWizardState(PSWIZB_NEXT, 0);
    m_bReady = 0;
    if (m_pProgetto)
    {
        m_pLength->SetValue(m_pProgetto->LunghezzaMM);
        m_pHeight->SetValue(m_pProgetto->AltezzaApproxMM);
        m_pWidth->SetValue(m_pProgetto->LarghezzaApproxMM);
        // The notes go for good once the user comes back to the page.
        if (!m_pProgetto->NewProject || m_pProgetto->PageState.Direction == -1)
        {
            m_pHeightNote->hide();
            m_pWidthNote->hide();
        }
    }
    const BOOL result = CProgettoPageBase::OnSetActive();
    m_bReady = 1;
    return result;
}

BOOL CProgettoPageGen::OnKillActive()
{
    TraceCall("CProgettoPageGen::OnKillActive()");
    StoreValues();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageGen::OnWizardNext()
{
    TraceCall("CProgettoPageGen::OnWizardNext()");
    if (!m_pProgetto)
        return -1;
    // Direction and values are stored before GoNext, so the step starts from what the page shows.
    m_pProgetto->PageState.Direction = 1;
    StoreValues();
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

void CProgettoPageGen::OnTextChanged()
{
    if (!m_bReady || !m_pProgetto)
        return;
    m_pProgetto->Modified = 1;
    StoreValues();
}

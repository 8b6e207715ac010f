/*
 * Builds the page's controls, then passes the buttons' work on to the project object, which owns
 * the outlines and their drawing. An import runs in a fixed order: ask for a file, read the check
 * boxes into the members, let the project import and fit the outlines, then show the drawing again
 * and mark project and page as modified. File dialogs and the outline editor run with the
 * preview's focus taking switched off, and it is switched back on afterwards.
 */
#include "wizard/ProgettoPageOutlines.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace
{
constexpr UINT kOutlineFilter = 64100;
constexpr const char* kOutlineExtension = ".hln";
} // namespace

CProgettoPageOutlines::CProgettoPageOutlines() : CProgettoPageBase(IDD, "3 - Fuselage outlines setting:")
{
    // Column 0 holds the buttons over three rows; the label, preview and slider share columns 1
    // and 2. Only row 1 and column 2 stretch, so the preview takes the spare space.
    auto* grid = new QGridLayout(Body());
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    m_pEdit = button(IDC_EDIT, "Edit actual outlines\ngraphically");
    m_pImportSide = button(IDC_IMPORT_SIDE, "Import Side outlines from file");
    m_pImportTop = button(IDC_IMPORT_TOP, "Import Top outlines from file");
    m_pImportBoth = button(IDC_IMPORT_BOTH, "Import Both outlines from file");
    m_pExport = button(IDC_EXPORT, "Export outlines to file");
    // No member keeps the two check boxes. DoDataExchange reaches them by control id, so the ids
    // set here must match the ones used there.
    auto* keepSide = new QCheckBox("Keep the original aspect ratio\nwhen importing Side outlines", Body());
    SetDlgCtrlID(keepSide, IDC_KEEP_SIDE);
    auto* keepTop = new QCheckBox("Keep the original aspect ratio\nwhen importing Top outlines", Body());
    SetDlgCtrlID(keepTop, IDC_KEEP_TOP);
    auto* column = new QVBoxLayout;
    column->addWidget(m_pEdit);
    column->addSpacing(8);
    column->addWidget(m_pImportSide);
    column->addWidget(m_pImportTop);
    column->addWidget(m_pImportBoth);
    column->addWidget(keepSide);
    column->addWidget(keepTop);
    column->addSpacing(8);
    column->addWidget(m_pExport);
    column->addStretch(1);
    grid->addLayout(column, 0, 0, 3, 1);
    grid->addWidget(new QLabel("Actual Outlines preview :", Body()), 0, 1, 1, 2);
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    grid->addWidget(m_pPreview, 1, 1, 1, 2);
    m_pTransparencyLabel = new QLabel("Transparency :", Body());
    SetDlgCtrlID(m_pTransparencyLabel, IDC_TRANSPARENCY_LABEL);
    grid->addWidget(m_pTransparencyLabel, 2, 1);
    m_pSlider = MakeTransparencySlider(Body(), IDC_SLIDER, m_pPreview);
    grid->addWidget(m_pSlider, 2, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    connect(m_pImportSide, &QPushButton::clicked, this, [this] { OnImportSide(); });
    connect(m_pImportTop, &QPushButton::clicked, this, [this] { OnImportTop(); });
    connect(m_pImportBoth, &QPushButton::clicked, this, [this] { OnImportBoth(); });
    connect(m_pExport, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEditOutlines(); });
}

// The aspect flags follow the check boxes only when UpdateData runs, so a handler must call
// UpdateData(TRUE) before it imports.
void CProgettoPageOutlines::DoDataExchange(CDataExchange* pDX)
{
    CProgettoPageBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_KEEP_SIDE, m_bKeepSideAspect);
    DDX_Check(pDX, IDC_KEEP_TOP, m_bKeepTopAspect);
}

BOOL CProgettoPageOutlines::OnInitDialog()
{
    TraceCall("CProgettoPageOutlines::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    m_pImportSide->SetIcon(kIconImport, 0);
    m_pImportTop->SetIcon(kIconImport, 0);
    m_pImportBoth->SetIcon(kIconImport, 0);
    m_pExport->SetIcon(kIconExport, 0);
    m_pEdit->SetIcon(kIconEdit, 0);
    for (CColorButton* b : {m_pImportSide, m_pImportTop, m_pImportBoth, m_pExport, m_pEdit})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageOutlines::OnSetActive()
{
    TraceCall("CProgettoPageOutlines::OnSetActive()");
    ShowPreviewDrawing(m_pPreview, m_pProgetto->GetOutlineDrawing());
    m_pProgetto->SetFormersLayerState(0, 0);
    // The transparency controls are shown only while the outline drawing has a background picture;
    // this is checked again at each activation.
    const bool picture = HasBackgroundPicture(m_pProgetto->GetOutlineDrawing());
    m_pTransparencyLabel->setVisible(picture);
    m_pSlider->setVisible(picture);
    m_pProgetto->Formers.UpdateFormerLines();
    // The editor is a replaceable callback; with none installed the button stays disabled.
    m_pEdit->setEnabled(static_cast<bool>(ShapeEditorDialogs().editOutlines));
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 0);
    return CProgettoPageBase::OnSetActive();
}

LRESULT CProgettoPageOutlines::OnWizardBack()
{
    TraceCall("CProgettoPageOutlines::OnWizardBack()");
    // The project makes its step first, because ShowProjectPage is called to show the page that
    // results from it.
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageOutlines::OnWizardNext()
{
    TraceCall("CProgettoPageOutlines::OnWizardNext()");
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageOutlines::PreTranslateMessage(QObject* target, QEvent* event)
{
    // The type test must come first, since the cast is valid only for key events. Returning TRUE
    // consumes Escape, so it cancels the preview's interaction and does not reach the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

void CProgettoPageOutlines::SetPreviewFocus(bool take)
{
    m_pPreview->m_bTakeFocus = take ? TRUE : FALSE;
}

CString CProgettoPageOutlines::AskOutlineFile()
{
    SetPreviewFocus(false);
    // The path goes in as a search pattern and comes out as the chosen file. After a cancel an
    // empty string is returned instead, so callers never take the pattern for a file.
    CString path = g_strOutlineTemplatesFolder + "*" + kOutlineExtension;
    const bool chosen = AfxChooseOpenFile(&path, LoadResString(kOutlineFilter));
    SetPreviewFocus(true);
    return chosen ? path : CString();
}

bool CProgettoPageOutlines::ImportSide(const CString& path)
{
    // Fitting runs only after a successful import; a failure returns false and AfterImport is not
    // reached from OnImportSide.
    if (!m_pProgetto->ImportSideOutlines(path))
        return false;
    m_pProgetto->FitSideOutlinesToImage(m_bKeepSideAspect != 0);
    return true;
}

bool CProgettoPageOutlines::ImportTop(const CString& path)
{
    if (!m_pProgetto->ImportTopOutlines(path))
        return false;
    m_pProgetto->FitTopOutlinesToImage(m_bKeepTopAspect != 0);
    return true;
}

void CProgettoPageOutlines::AfterImport()
{
    ShowPreviewDrawing(m_pPreview, m_pProgetto->GetOutlineDrawing());
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageOutlines::OnImportSide()
{
    const CString path = AskOutlineFile();
    if (path.IsEmpty())
        return;
    // Read after the file dialog, so a cancel returns before the members are touched.
    UpdateData(TRUE);
    if (ImportSide(path))
        AfterImport();
}

void CProgettoPageOutlines::OnImportTop()
{
    const CString path = AskOutlineFile();
    if (path.IsEmpty())
        return;
    UpdateData(TRUE);
    if (ImportTop(path))
        AfterImport();
}

void CProgettoPageOutlines::OnImportBoth()
{
    const CString path = AskOutlineFile();
    if (path.IsEmpty())
        return;
    UpdateData(TRUE);
    // The same file is imported twice, once per view, and each view is fitted with its own aspect
    // flag.
    ImportSide(path);
    ImportTop(path);
    AfterImport();
}

void CProgettoPageOutlines::OnExport()
{
    SetPreviewFocus(false);
    CString path = g_strOutlineTemplatesFolder + "*" + kOutlineExtension;
    // Exporting leaves the modified flags alone, as the project itself is not changed here.
    if (AfxChooseSaveFile(&path, LoadResString(kOutlineFilter), kOutlineExtension))
        m_pProgetto->ExportOutlineTemplate(path);
    SetPreviewFocus(true);
}

void CProgettoPageOutlines::OnEditOutlines()
{
    const ProjectEditorDialog& editor = ShapeEditorDialogs().editOutlines;
    // The handler is public and can be called without the button, so the empty callback is tested
    // here too.
    if (!editor)
        return;
    SetPreviewFocus(false);
    const INT_PTR result = editor(*m_pProgetto);
    // Restored whatever the editor returned, and before the redraw, so the preview is drawn with
    // this page's layer state.
    m_pProgetto->SetFormersLayerState(0, 0);
    if (result == IDOK)
    {
        m_pPreview->Redraw();
        m_pProgetto->Modified = 1;
        SetModified(TRUE);
    }
    SetPreviewFocus(true);
}

/*
 * Lists the formers and shows two drawings: the outline drawing obtained from the project and a
 * section drawing owned by the page. Selecting a row drives both: OnSelectionChanged puts the
 * former's shape into the section drawing and updates the former lines in the outline.
 * FillFormersList selects the first row and so starts that chain, which is why OnSetActive
 * attaches the drawings to the viewers before it fills the list. Editing and resetting go through
 * dialogs, after which lines and viewers are brought up to date again.
 */
#include "wizard/ProgettoPageOrdinate.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
constexpr const char* kFormersLayer = "FORMERS";
constexpr const char* kControlLinesLayer = "CONTROL_LINES";
} // namespace

CProgettoPageOrdinate::CProgettoPageOrdinate()
    : CProgettoPageBase(IDD, "4 - Former's sections setting:"),
      m_pFormerDrawing(std::make_unique<CCadDrawing>())
{
    auto* grid = new QGridLayout(Body());
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Formers list:", Body()));
    m_pList = new QTreeWidget(Body());
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({LoadResString(64115).ToQString(), LoadResString(64116).ToQString(),
                              LoadResString(64117).ToQString()});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->header()->resizeSection(0, 60);
    m_pList->header()->resizeSection(1, 60);
    m_pList->header()->resizeSection(2, 100);
    m_pList->setMinimumWidth(240);
    left->addWidget(m_pList, 1);
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    m_pEdit = button(IDC_EDIT, "Edit Formers");
    m_pReset = button(IDC_RESET, "Reset all Formers");
    left->addWidget(m_pEdit);
    left->addWidget(m_pReset);
    auto* formerLabel = new QLabel("Preview of selected Former:", Body());
    SetDlgCtrlID(formerLabel, IDC_FORMER_LABEL);
    left->addWidget(formerLabel);
    m_pFormerPreview = MakePagePreview(Body(), IDC_FORMER_PREVIEW);
    m_pFormerPreview->setFixedHeight(170);
    m_pFormerPreview->m_bStatic = TRUE;
    left->addWidget(m_pFormerPreview);
    grid->addLayout(left, 0, 0, 2, 1);

    m_pOutlinePreview = MakePagePreview(Body(), IDC_OUTLINE_PREVIEW);
    grid->addWidget(m_pOutlinePreview, 0, 1, 1, 3);
    m_p3D = button(IDC_3D, "3D Preview");
    m_p3D->setMinimumWidth(120);
    grid->addWidget(m_p3D, 1, 1);
    m_pTransparencyLabel = new QLabel("Transparency :", Body());
    SetDlgCtrlID(m_pTransparencyLabel, IDC_TRANSPARENCY_LABEL);
    grid->addWidget(m_pTransparencyLabel, 1, 2, Qt::AlignRight);
    m_pSlider = MakeTransparencySlider(Body(), IDC_SLIDER, m_pOutlinePreview);
    grid->addWidget(m_pSlider, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(0, 1);

    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEditFormers(); });
    connect(m_pReset, &QPushButton::clicked, this, [this] { OnResetFormers(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
}

// Members are destroyed before the base class part, and the viewer was created under the base's
// Body(), so it can outlive m_pFormerDrawing and must not keep the pointer.
CProgettoPageOrdinate::~CProgettoPageOrdinate()
{
    // The previews let go of the drawing before it goes.
    m_pFormerPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageOrdinate::OnInitDialog()
{
    TraceCall("CProgettoPageOrdinate::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    m_pFormerDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pEdit->SetIcon(kIconEdit, 0);
    m_pReset->SetIcon(kIconReset, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pEdit, m_pReset, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageOrdinate::OnSetActive()
{
    TraceCall("CProgettoPageOrdinate::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
    ShowPreviewDrawing(m_pOutlinePreview, m_pProgetto->GetOutlineDrawing());
    ShowPreviewDrawing(m_pFormerPreview, m_pFormerDrawing.get());
    // Transparency applies to the background picture, so without one its label and slider are
    // hidden.
    const bool picture = HasBackgroundPicture(m_pProgetto->GetOutlineDrawing());
    m_pTransparencyLabel->setVisible(picture);
    m_pSlider->setVisible(picture);
    m_pProgetto->SetFormersLayerState(1, 0);
    // Looked up at each activation, because the dialog is installed from outside and may arrive
    // after the page was built.
    m_pEdit->setEnabled(static_cast<bool>(ShapeEditorDialogs().editFormers));
    // Comes after the viewers have their drawings, since selecting the first row redraws both.
    FillFormersList();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageOrdinate::OnKillActive()
{
    m_pOutlinePreview->FreeBackBuffer();
    m_pFormerPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageOrdinate::OnWizardNext()
{
    TraceCall("CProgettoPageOrdinate::OnWizardNext()");
    // At least two formers are needed to go on. Both ways out return 1, so the value does not tell
    // whether the page changed; ShowProjectPage does the switching.
    if (m_pProgetto->Formers.GetSize() < 2)
    {
        AfxMessageBox(LoadResString(64112), MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageOrdinate::OnWizardBack()
{
    TraceCall("CProgettoPageOrdinate::OnWizardBack()");
    // The drawing belongs to the project's side and not to this page, so former lines and control
    // lines would stay in it after going back.
    if (CCadDrawing* drawing = m_pProgetto->GetOutlineDrawing(); drawing && drawing->curves)
    {
        drawing->curves->DeleteLayerEntities(kFormersLayer);
        drawing->curves->DeleteLayerEntities(kControlLinesLayer);
    }
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageOrdinate::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape stops here: it resets the outline viewer's interaction and is not passed to the base
    // class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pOutlinePreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

// Rebuilds the rows from the project, so the earlier selection is lost and the first row becomes
// current.
void CProgettoPageOrdinate::FillFormersList()
{
    m_pList->clear();
    const CDialUnitaMisura unit;
    const COrdinate& formers = m_pProgetto->Formers;
    for (int i = 0; i < formers.GetSize(); ++i)
    {
        const COrdinata& f = *formers.GetAt(i);
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(0, QString("#%1").arg(i + 1));
        // The former stores half its width: 60 gives 120, shown with a height of 150 as "120 x 150
        // mm", or as "4.72 x 5.91 in" after division by 25.4.
        const double width = 2.0 * f.HalfWidthMM;
        if (unit.IsInch())
        {
            row->setText(1, FormatString("%.2lf in", f.PosMM / 25.4).ToQString());
            row->setText(2, FormatString("%.2lf x %.2lf in", width / 25.4, f.HeightMM / 25.4).ToQString());
        }
        else
        {
            row->setText(1, FormatString("%.0lf mm", f.PosMM).ToQString());
            row->setText(2, FormatString("%.0lf x %.0lf mm", width, f.HeightMM).ToQString());
        }
    }
    // The list's signals are on, so this runs OnSelectionChanged, which draws the first former. An
    // empty list skips it.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
    // Same limit as in On3DPreview: a shape needs two formers or more.
    m_p3D->setEnabled(formers.GetSize() > 1 && CProgetto::HasPreviewDialog());
}

int CProgettoPageOrdinate::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

void CProgettoPageOrdinate::OnSelectionChanged()
{
    const int row = GetSelectedRow();
    // Covers a list without a selection, where the row is -1; the test further down covers a row
    // beyond the formers.
    if (row < 0 || !m_pProgetto)
        return;
    COrdinate& formers = m_pProgetto->Formers;
    if (row < formers.GetSize() && m_pFormerDrawing->curves)
    {
        formers.GetAt(row)->AddShapeToCurves(m_pFormerDrawing->curves.get(), row, TRUE, FALSE, FALSE);
        m_pFormerDrawing->curves->RecalcExtents(FALSE);
    }
    formers.UpdateFormerLinesWithShapes(row);
    m_pOutlinePreview->Redraw();
    m_pFormerPreview->ZoomFit();
    m_pFormerPreview->Redraw();
}

// Called with false before a dialog and with true after it, so the viewers do not take the focus
// while the dialog is open.
void CProgettoPageOrdinate::SetPreviewsFocus(bool take)
{
    m_pOutlinePreview->m_bTakeFocus = take ? TRUE : FALSE;
    m_pFormerPreview->m_bTakeFocus = take ? TRUE : FALSE;
}

// UpdateFormers and the redraw run after a cancelled dialog too; only IDOK empties DenseFormers,
// refills the list and marks the project modified.
void CProgettoPageOrdinate::OnEditFormers()
{
    const ProjectEditorDialog& editor = ShapeEditorDialogs().editFormers;
    if (!editor)
        return;
    SetPreviewsFocus(false);
    if (editor(*m_pProgetto) == IDOK)
    {
        m_pProgetto->DenseFormers.RemoveAll();
        FillFormersList();
        m_pProgetto->Modified = 1;
        SetModified(TRUE);
    }
    SetPreviewsFocus(true);
    // The row is read after the list was refilled, so after IDOK it is the newly selected one and
    // not the row from before the dialog.
    m_pProgetto->UpdateFormers(true, GetSelectedRow());
    if (CCadDrawing* drawing = m_pProgetto->GetOutlineDrawing(); drawing && drawing->curves)
        drawing->curves->DeleteLayerEntities(kControlLinesLayer);
    m_pOutlinePreview->Redraw();
    m_pFormerPreview->Redraw();
}

void CProgettoPageOrdinate::OnResetFormers()
{
    SetPreviewsFocus(false);
    if (m_pProgetto->RunInitialFormersDialog() == IDOK)
    {
        m_pProgetto->DenseFormers.RemoveAll();
        // Passes -1 instead of a row, as the list still holds the old rows until FillFormersList
        // has run.
        m_pProgetto->UpdateFormers(true, -1);
        FillFormersList();
    }
    SetPreviewsFocus(true);
    m_pProgetto->UpdateFormers(false, GetSelectedRow());
    m_pOutlinePreview->ZoomFit();
    m_pFormerPreview->ZoomFit();
    m_pOutlinePreview->Redraw();
    m_pFormerPreview->Redraw();
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageOrdinate::On3DPreview()
{
    if (m_pProgetto->Formers.GetSize() < 2)
        return;
    m_pProgetto->Create3DPreviewExternalShape(&m_previewOptions, nullptr, -1);
}

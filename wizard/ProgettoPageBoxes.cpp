/*
 * Lists the project's boxes and lets the user add, modify or delete them, with a side and a top
 * drawing kept side by side and one of them shown in a single viewer. The project holds the boxes;
 * list rows carry only an index into that collection, so FillBoxList must run after a change to
 * it. Each edit also renews the box slots in both the standard and the angled formers, and
 * AfterChange then rebuilds the drawings and marks the project modified. The page needs
 * OnInitDialog to have stored the project before it is activated.
 */
#include "wizard/ProgettoPageBoxes.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialBox.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "platform/ui/MessageBox.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The runner is a function-local static, built on first use and shared by all instances of the
// page. While it is empty, RunBoxDialog opens the real dialog.
CProgettoPageBoxes::BoxDialogRunner& RunnerHook()
{
    static CProgettoPageBoxes::BoxDialogRunner runner;
    return runner;
}

// Pages 10 to 12 edit the lateral sides; without them Next lands on page 13.
constexpr int kSidePagesSkip = 4;
} // namespace

// Passing an empty function brings the real dialog back.
void CProgettoPageBoxes::SetBoxDialogRunner(BoxDialogRunner runner)
{
    RunnerHook() = std::move(runner);
}

CProgettoPageBoxes::CProgettoPageBoxes()
    : CProgettoPageBase(IDD, "9 - Boxes setting:"), m_pSideDrawing(std::make_unique<CCadDrawing>()),
      m_pTopDrawing(std::make_unique<CCadDrawing>())
{
    m_pSideDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pTopDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    using S = CPreviewCustomization;
    // Starting choice for the drawings and the 3D preview: formers, boxes and the wing slot group
    // shown, sheetings hidden. The customization dialog works on the same options.
    m_previewOptions.Switches[S::kFormers] = 1;
    m_previewOptions.Switches[S::kUpperSheetings] = 0;
    m_previewOptions.Switches[S::kLowerSheetings] = 0;
    m_previewOptions.Switches[S::kSideSheetings] = 0;
    m_previewOptions.Switches[S::kWingSlotsFairingsCanopy] = 1;
    m_previewOptions.Switches[S::kBoxes] = 1;
    // These two are static members of the viewer class, so building this page sets them for all
    // viewers, not just for its own.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;

    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto* grid = new QGridLayout(Body());
    m_pList = MakePageList(Body(), IDC_LIST);
    m_pList->setHeaderLabels(
        {"Name:", "Total size (L x W x H):", "Upper", "Lower", "Left", "Right", "Front", "Rear"});
    m_pList->header()->resizeSection(0, 130);
    m_pList->header()->resizeSection(1, 120);
    // Columns 2 to 7 hold the six side marks that FillBoxList writes.
    for (int c = 2; c < 8; ++c)
        m_pList->header()->resizeSection(c, 50);
    grid->addWidget(m_pList, 0, 0, 1, 5);
    m_pAdd = button(IDC_ADD, "Add new Box");
    m_pModify = button(IDC_MODIFY, "Modify selected Box");
    m_pDelete = button(IDC_DELETE, "Delete selected Box");
    m_pCustomize = button(IDC_CUSTOMIZE, "Preview picture custom.");
    m_p3D = button(IDC_3D, "3D Preview");
    int column = 0;
    for (CColorButton* b : {m_pAdd, m_pModify, m_pDelete, m_pCustomize, m_p3D})
        grid->addWidget(b, 1, column++);
    auto* row = new QHBoxLayout;
    m_pView = new QButtonGroup(this);
    AddSideTopRadios(Body(), row, m_pView, IDC_SIDE, IDC_TOP);
    m_pTransparency = new QLabel("Transparency :", Body());
    SetDlgCtrlID(m_pTransparency, IDC_TRANSPARENCY);
    row->addWidget(m_pTransparency);
    // Created before the slider, which is handed the viewer, although the grid places it in the
    // row below.
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    m_pSlider = MakeTransparencySlider(Body(), IDC_SLIDER, m_pPreview);
    row->addWidget(m_pSlider, 1);
    grid->addLayout(row, 2, 0, 1, 5);
    grid->addWidget(m_pPreview, 3, 0, 1, 5);
    grid->setRowStretch(3, 2);
    grid->setRowStretch(0, 1);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAddBox(); });
    connect(m_pModify, &QPushButton::clicked, this, [this] { OnModifyBox(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDeleteBox(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(m_pCustomize, &QPushButton::clicked, this,
            [this]
            {
                // Both drawings depend on the options, so both are rebuilt on OK; otherwise the
                // view that is not shown would be out of date when the user switches to it.
                CDialPreviewCustomization d(m_previewOptions, this);
                if (d.DoModal() == IDOK)
                {
                    MakeSidePreview();
                    MakeTopPreview();
                }
            });
    connect(m_pView, &QButtonGroup::idClicked, this, [this](int view) { SetView(view); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnModifyBox(); });
    // The signal can arrive before the project is set or when no row is selected, and then only
    // the buttons are updated.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                UpdateButtons();
                if (m_pProgetto && GetSelectedBox() >= 0)
                {
                    MakeSidePreview();
                    MakeTopPreview();
                }
            });
}

// The viewer is a child widget and is deleted by the Qt base class, after the unique_ptr members
// have released the drawings. Clearing its pointer keeps it from holding a drawing that no longer
// exists.
CProgettoPageBoxes::~CProgettoPageBoxes()
{
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageBoxes::OnInitDialog()
{
    TraceCall("CProgettoPageBoxes::OnInitDialog()");
    // GetWizard is dereferenced without a test, so the page must already belong to a
    // CProgettoSheet.
    InitPage(&GetWizard()->GetProject());
    m_pPreview->m_pDrawing = m_pSideDrawing.get();
    m_pPreview->SetTransparency(128);
    m_pAdd->SetIcon(kIconAdd, 0);
    m_pModify->SetIcon(kIconEdit, 0);
    m_pDelete->SetIcon(kIconRemove, 0);
    m_pCustomize->SetIcon(kIconWeight, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pAdd, m_pModify, m_pDelete, m_pCustomize, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageBoxes::OnSetActive()
{
    TraceCall("CProgettoPageBoxes::OnSetActive()");
    // The transparency controls are of use only with a background picture, so one loaded image,
    // side or top, is enough to show them.
    const bool picture = m_pProgetto->SideImageLoaded || m_pProgetto->TopImageLoaded;
    m_pTransparency->setVisible(picture);
    m_pSlider->setVisible(picture);
    // Reset before FillBoxList, which may build the drawings and passes these flags on by address.
    m_bSideTaken = m_bTopTaken = false;
    FillBoxList();
    // FillBoxList draws the previews only when it has a row to select; with no boxes the fuselage
    // still has to be drawn here.
    if (m_pList->topLevelItemCount() == 0)
    {
        MakeSidePreview();
        MakeTopPreview();
    }
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageBoxes::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageBoxes::OnWizardNext()
{
    TraceCall("CProgettoPageBoxes::OnWizardNext()");
    // Page indices are zero-based: from page 9, index 8, the skip of 4 gives index 12, which is
    // page 13.
    if (m_pProgetto->HasLateralPanels())
        m_pProgetto->GoNext();
    else
        m_pProgetto->GoToPage(m_pProgetto->PageState.ActivePage + kSidePagesSkip);
    ShowProjectPage();
    // The project has already moved and the sheet has followed, so the result differs from the 0
    // with which the base leaves the move undone.
    return 1;
}

LRESULT CProgettoPageBoxes::OnWizardBack()
{
    TraceCall("CProgettoPageBoxes::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageBoxes::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Escape ends the current interaction in the viewer, and TRUE keeps the key from going any
        // further.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

// Returns the index into the project's Boxes stored in the row, or -1 when nothing is selected.
int CProgettoPageBoxes::GetSelectedBox() const
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

void CProgettoPageBoxes::UpdateButtons()
{
    const bool selected = GetSelectedBox() >= 0;
    m_pModify->setEnabled(selected);
    m_pDelete->setEnabled(selected);
    // A box lies between two formers.
    m_pAdd->setEnabled(m_pProgetto && m_pProgetto->Formers.GetSize() >= 2);
}

// Width and height are the larger of the front and rear values, so a tapered box is listed by its
// greatest extent. For example, FrontX 100, RearX 350, widths 60 and 80 and heights 40 and 30 give
// "250 x 80 x 40 mm".
CString CProgettoPageBoxes::SizeText(const CBox& box)
{
    const double length = box.RearX - box.FrontX;
    const double width = std::max(box.FrontWidthMM, box.RearWidthMM);
    const double height = std::max(box.FrontHeightMM, box.RearHeightMM);
    // Dimensions are stored in millimetres, and without a unit helper they are shown that way.
    if (g_pUnitHelper && g_pUnitHelper->IsInch())
    {
        const double k = 1.0 / 25.4;
        return FormatString("%.2f x %.2f x, %.2f in", length * k, width * k, height * k);
    }
    return FormatString("%.0f x %.0f x %.0f mm", length, width, height);
}

void CProgettoPageBoxes::FillBoxList()
{
    // The row number is taken before the list is cleared, because clear() deletes the items.
    const QList<QTreeWidgetItem*> before = m_pList->selectedItems();
    const int remembered = before.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(before.first());
    {
        // Keeps the handler of itemSelectionChanged from running while the rows are being
        // replaced. The block ends with this scope, so the selection made below is signalled
        // normally.
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        const CBoxes& boxes = m_pProgetto->Boxes;
        for (int i = 0; i < boxes.GetSize(); ++i)
        {
            const CBox& b = *boxes.GetAt(i);
            auto* row = new QTreeWidgetItem(m_pList);
            row->setData(0, Qt::UserRole, i);
            row->setText(0, b.Nome.ToQString());
            row->setText(1, SizeText(b).ToQString());
            // Side f goes to column 2 + f: index 0 is "Upper" in column 2 and index 5 is "Rear" in
            // column 7.
            for (int f = 0; f < 6; ++f)
                row->setText(2 + f, b.Sides[f].ENABLED ? "X" : "");
        }
    }
    const int count = m_pList->topLevelItemCount();
    if (count > 0)
    {
        // Keeps the selection near its old place. If row 2 of 3 was selected and one box is
        // deleted, the clamp gives row 1; with no earlier selection, -1 becomes row 0. The test
        // for count > 0 is needed because the upper limit may not be below the lower one.
        QTreeWidgetItem* item = m_pList->topLevelItem(std::clamp(remembered, 0, count - 1));
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
        MakeSidePreview();
        MakeTopPreview();
    }
    UpdateButtons();
}

void CProgettoPageBoxes::MakeSidePreview()
{
    // Renews only the side drawing with its rectangle and background. ApplyPreviewView then shows
    // whichever view is chosen, so this is also correct while the top view is on screen.
    m_sideBackground = BuildBoxesViewPreview(*m_pSideDrawing, *m_pProgetto, &m_previewOptions,
                                             GetSelectedBox(), true, &m_rectSide, &m_bSideTaken);
    ApplyPreviewView();
}

void CProgettoPageBoxes::MakeTopPreview()
{
    m_topBackground = BuildBoxesViewPreview(*m_pTopDrawing, *m_pProgetto, &m_previewOptions, GetSelectedBox(),
                                            false, &m_rectTop, &m_bTopTaken);
    ApplyPreviewView();
}

void CProgettoPageBoxes::ApplyPreviewView()
{
    // Drawing, rectangle and background must come from the same view, or the picture would not
    // match the curves over it.
    const bool side = m_nView == 0;
    ApplyViewBackground(*m_pPreview, side ? m_pSideDrawing.get() : m_pTopDrawing.get(),
                        side ? m_rectSide : m_rectTop, side ? m_sideBackground : m_topBackground);
    ShowPreviewDrawing(m_pPreview, side ? m_pSideDrawing.get() : m_pTopDrawing.get());
}

void CProgettoPageBoxes::SetView(int view)
{
    m_nView = std::clamp(view, 0, 1);
    // setChecked does not emit idClicked, so a call from code brings the radio button into step
    // without coming back here.
    if (QAbstractButton* b = m_pView->button(m_nView))
        b->setChecked(true);
    ApplyPreviewView();
}

INT_PTR CProgettoPageBoxes::RunBoxDialog(CDialBox& dialog)
{
    // The viewer's focus flag is off while the dialog runs and is set again whatever the dialog
    // returns.
    m_pPreview->m_bTakeFocus = FALSE;
    const INT_PTR result = RunnerHook() ? RunnerHook()(dialog) : dialog.DoModal();
    m_pPreview->m_bTakeFocus = TRUE;
    return result;
}

void CProgettoPageBoxes::AfterChange()
{
    MakeSidePreview();
    MakeTopPreview();
    // SetModified marks the project only if the page index is valid; this line marks it in any
    // case.
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageBoxes::OnAddBox()
{
    // Checked again although the button is disabled below two formers, since the method is public
    // and can be called directly.
    if (m_pProgetto->Formers.GetSize() < 2)
        return;
    CDialBox dialog(&m_previewOptions, this);
    dialog.m_nNewBox = 1;
    dialog.m_pProgetto = m_pProgetto;
    if (RunBoxDialog(dialog) != IDOK)
        return;
    FillBoxList();
    // The new box is taken to be the last one, in the list as well as in the project. FillBoxList
    // has just restored the earlier selection, so the new row is selected explicitly.
    const int last = m_pList->topLevelItemCount() - 1;
    if (QTreeWidgetItem* item = m_pList->topLevelItem(last))
    {
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
    if (CBox* b = m_pProgetto->Boxes.GetAt(m_pProgetto->Boxes.GetSize() - 1))
        b->Process(m_pProgetto, TRUE);
    // The slots are cut after the box has been processed, and AfterChange comes last so that the
    // previews show the result; those drawn by FillBoxList above came before both steps.
    m_pProgetto->Formers.ApplyBoxSlots(TRUE);
    m_pProgetto->FormersAngled.ApplyBoxSlots(TRUE);
    AfterChange();
}

void CProgettoPageBoxes::OnModifyBox()
{
    const int i = GetSelectedBox();
    // A double click on the list also leads here, so the index is checked rather than relying on
    // the state of the button.
    if (i < 0 || i >= m_pProgetto->Boxes.GetSize())
        return;
    CDialBox dialog(&m_previewOptions, this);
    dialog.m_nNewBox = 0;
    dialog.m_nBoxIndex = i;
    dialog.m_pProgetto = m_pProgetto;
    if (RunBoxDialog(dialog) != IDOK)
        return;
    // The slots come before FillBoxList, which already redraws the previews from the formers.
    m_pProgetto->Formers.ApplyBoxSlots(TRUE);
    m_pProgetto->FormersAngled.ApplyBoxSlots(TRUE);
    FillBoxList();
    AfterChange();
}

void CProgettoPageBoxes::OnDeleteBox()
{
    const int i = GetSelectedBox();
    if (i < 0 || i >= m_pProgetto->Boxes.GetSize())
        return;
    if (AfxMessageBox("Are you sure you want remove this item?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Later boxes move down by one, so the indices stored in the rows are wrong until FillBoxList
    // has run. After removing box 1 of three, the former box 2 is found at index 1.
    m_pProgetto->Boxes.RemoveAt(i);
    m_pProgetto->Formers.ApplyBoxSlots(TRUE);
    m_pProgetto->FormersAngled.ApplyBoxSlots(TRUE);
    FillBoxList();
    AfterChange();
    // Override cursors are stacked, so each set needs its restore; a return added between the two
    // would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

void CProgettoPageBoxes::On3DPreview()
{
    // With no selection the box index passed is -1.
    m_pProgetto->Create3DPreviewBoxItem(&m_previewOptions, GetSelectedBox(), -1);
}

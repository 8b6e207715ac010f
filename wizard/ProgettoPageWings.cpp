/*
 * Runs a wizard page that lists wing items of several kinds in one tree and draws them over a side
 * and a top view. A row stores its kind number and its index within that kind; the handlers turn
 * the number into a CWingItemKind, which does the counting, dialog, apply and removal work.
 * OnInitDialog has to come first, because the other steps use the project handed over there.
 * Adding, modifying or deleting raises PageState.SlotsChanged, and OnWizardNext and On3DPreview
 * apply the slots and fairings when it is set, then clear it. Both drawings are rebuilt after a
 * change, while m_nView decides which one the viewer shows.
 */
#include "wizard/ProgettoPageWings.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>

namespace
{
// One entry of the Add menu. Its position in kAddMenu is the kind it adds; the command is merely
// stored as the action's data and does not choose the handler.
struct AddMenuItem
{
    int command;
    const char* text;
};
// Needs at least kWingItemKinds rows, in the order of the kind numbers, because MakeAddMenu reads
// it by kind.
constexpr AddMenuItem kAddMenu[] = {
#include "resources/menus/WingItems.inc"
};
// Column 0 of a row, by kind.
constexpr UINT kKindText[kWingItemKinds] = {64898, 64899, 64905, 64918, 64951};
} // namespace

CProgettoPageWings::CProgettoPageWings()
    : CProgettoPageBase(IDD, "8 - Slots and Fairings for wings, rudder and canopy setting:"),
      m_pSideDrawing(std::make_unique<CCadDrawing>()), m_pTopDrawing(std::make_unique<CCadDrawing>())
{
    // The kinds are registered before anything on this page looks one up with GetWingItemKind.
    RegisterWingItemKinds();
    // MakeViewPreview dereferences a drawing's curves, so both drawings get a container before the
    // first build.
    m_pSideDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pTopDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    using S = CPreviewCustomization;
    // Starting options: formers and wing items on, the three sheetings off. The customization
    // dialog works on this same object.
    m_previewOptions.Switches[S::kFormers] = 1;
    m_previewOptions.Switches[S::kUpperSheetings] = 0;
    m_previewOptions.Switches[S::kLowerSheetings] = 0;
    m_previewOptions.Switches[S::kSideSheetings] = 0;
    m_previewOptions.Switches[S::kWingSlotsFairingsCanopy] = 1;
    // These are static members of the viewer class, so they affect other CChildCadViewer objects
    // as well as this page's.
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
    grid->addWidget(m_pList, 0, 0, 1, 5);
    m_pAdd = button(IDC_ADD, "Add new ");
    m_pModify = button(IDC_MODIFY, "Modify selected");
    m_pDelete = button(IDC_DELETE, "Delete selected");
    m_pCustomize = button(IDC_CUSTOMIZE, "Preview picture custom.");
    m_p3D = button(IDC_3D, "3D Preview");
    // The five buttons fill columns 0 to 4 of row 1, which is why the list, the radio row and the
    // preview span five columns.
    int column = 0;
    for (CColorButton* b : {m_pAdd, m_pModify, m_pDelete, m_pCustomize, m_p3D})
        grid->addWidget(b, 1, column++);
    auto* row = new QHBoxLayout;
    // The group's button ids are used directly as view numbers: 0 shows the side drawing, any
    // other the top one.
    m_pView = new QButtonGroup(this);
    AddSideTopRadios(Body(), row, m_pView, IDC_SIDE, IDC_TOP);
    m_pSlotsToSheetings = new QCheckBox("Apply Slots to sheetings 3D preview", Body());
    SetDlgCtrlID(m_pSlotsToSheetings, IDC_SLOTS_TO_SHEETINGS);
    row->addWidget(m_pSlotsToSheetings);
    m_pTransparency = new QLabel("Transparency :", Body());
    SetDlgCtrlID(m_pTransparency, IDC_TRANSPARENCY);
    row->addWidget(m_pTransparency);
    // Created before it is placed in the grid, because the slider made next needs the pointer.
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    m_pSlider = MakeTransparencySlider(Body(), IDC_SLIDER, m_pPreview);
    row->addWidget(m_pSlider, 1);
    grid->addLayout(row, 2, 0, 1, 5);
    grid->addWidget(m_pPreview, 3, 0, 1, 5);
    grid->setRowStretch(3, 2);
    grid->setRowStretch(0, 1);

    connect(m_pAdd, &QPushButton::clicked, this,
            [this]
            {
                // exec() blocks until the menu closes, so the menu and its actions outlive the
                // handler they trigger and are freed afterwards.
                const std::unique_ptr<QMenu> menu = MakeAddMenu();
                menu->exec(QCursor::pos());
            });
    connect(m_pModify, &QPushButton::clicked, this, [this] { OnModifyItem(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDeleteItem(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(m_pSlotsToSheetings, &QCheckBox::clicked, this, [this] { OnApplySlotsToSheetings(); });
    connect(m_pCustomize, &QPushButton::clicked, this,
            [this]
            {
                CDialPreviewCustomization d(m_previewOptions, this);
                if (d.DoModal() == IDOK)
                {
                    // Both drawings are rebuilt, not just the visible one, because SetView swaps
                    // drawings without rebuilding them.
                    MakeSidePreview();
                    MakeTopPreview();
                }
            });
    connect(m_pView, &QButtonGroup::idClicked, this, [this](int view) { SetView(view); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnModifyItem(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                UpdateButtons();
                int kind = -1, index = -1;
                // The selected item is part of what the previews are built from, so a new
                // selection rebuilds both. Losing the selection changes the buttons and leaves the
                // drawings as they are.
                if (m_pProgetto && GetSelectedItem(&kind, &index))
                {
                    MakeSidePreview();
                    MakeTopPreview();
                }
            });
}

CProgettoPageWings::~CProgettoPageWings()
{
    // The viewer holds a plain pointer to a drawing owned by this page. The drawings are destroyed
    // as members, before Qt deletes the child widgets, so the pointer must be cleared first.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageWings::OnInitDialog()
{
    TraceCall("CProgettoPageWings::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    // The side drawing matches the initial m_nView of 0.
    m_pPreview->m_pDrawing = m_pSideDrawing.get();
    m_pPreview->SetTransparency(128);
    const char* headers[5] = {"Type:", "Name:", "Airfoil:", "Size:", "Incidence:"};
    const UINT headerIds[5] = {64179, 64180, 64502, 64503, 64504};
    QStringList labels;
    for (int c = 0; c < 5; ++c)
    {
        // A header missing from the string table falls back to the English text in headers.
        const CString text = LoadResString(headerIds[c]);
        labels << (text.IsEmpty() ? QString(headers[c]) : text.ToQString());
    }
    m_pList->setHeaderLabels(labels);
    const int widths[5] = {100, 150, 150, 150, 100};
    for (int c = 0; c < 5; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    m_pAdd->SetIcon(kIconAdd, 0);
    m_pModify->SetIcon(kIconEdit, 0);
    m_pDelete->SetIcon(kIconRemove, 0);
    m_pCustomize->SetIcon(kIconWeight, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pAdd, m_pModify, m_pDelete, m_pCustomize, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageWings::OnSetActive()
{
    TraceCall("CProgettoPageWings::OnSetActive()");
    // The transparency controls matter only with a background picture, so they are hidden without
    // one.
    const bool picture = HasBackgroundPicture(m_pProgetto->GetOutlineDrawing());
    m_pTransparency->setVisible(picture);
    m_pSlider->setVisible(picture);
    m_pSlotsToSheetings->setChecked(m_pProgetto->APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE != 0);
    // Must precede FillItemList, which may already build the previews: the first build of each
    // view on this visit then starts with its flag false.
    m_bSideTaken = m_bTopTaken = false;
    FillItemList();
    // With rows present FillItemList has built both previews; an empty list skips that, so the
    // fuselage is drawn here.
    if (m_pList->topLevelItemCount() == 0)
    {
        MakeSidePreview();
        MakeTopPreview();
    }
    // A pending SlotsChanged survives entry when Direction is -1; with any other direction it is
    // dropped.
    if (m_pProgetto->PageState.Direction != -1)
        m_pProgetto->PageState.SlotsChanged = 0;
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageWings::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageWings::OnWizardNext()
{
    TraceCall("CProgettoPageWings::OnWizardNext()");
    // Pending changes are applied before the project moves on, and clearing the flag keeps the
    // work from being repeated.
    if (m_pProgetto->PageState.SlotsChanged)
    {
        m_pProgetto->ApplySlotsAndFairings(true);
        m_pProgetto->PageState.SlotsChanged = 0;
    }
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageWings::OnWizardBack()
{
    TraceCall("CProgettoPageWings::OnWizardBack()");
    // Going back applies nothing and leaves SlotsChanged as it was.
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageWings::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Escape resets the viewer's interaction and is consumed here, so the base class does not
        // see it.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

bool CProgettoPageWings::GetSelectedItem(int* kind, int* index) const
{
    *kind = *index = -1;
    // The index counts within the kind, not down the list. With two items of kind 0 and one of
    // kind 1, the third row yields kind 1, index 0.
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return false;
    *kind = selected.first()->data(0, kKindRole).toInt();
    *index = selected.first()->data(0, kIndexRole).toInt();
    return true;
}

void CProgettoPageWings::UpdateButtons()
{
    int kind = -1, index = -1;
    const bool selected = GetSelectedItem(&kind, &index);
    m_pModify->setEnabled(selected);
    m_pDelete->setEnabled(selected);
    // Hidden too while no project is set, as this can run from the selection signal.
    m_pSlotsToSheetings->setVisible(m_pProgetto && m_pProgetto->USA_STL_PER_PREVIEW_FIANCATE != 0);
}

void CProgettoPageWings::SelectRow(int row)
{
    const int count = m_pList->topLevelItemCount();
    if (count == 0)
        return;
    // Out-of-range rows move to the nearest end: with three rows, 5 selects row 2 and -1 selects
    // row 0. The empty list has to return earlier, since std::clamp needs an upper bound not below
    // the lower one.
    QTreeWidgetItem* item = m_pList->topLevelItem(std::clamp(row, 0, count - 1));
    m_pList->setCurrentItem(item);
    item->setSelected(true);
    m_pList->scrollToItem(item);
}

void CProgettoPageWings::FillItemList()
{
    const QList<QTreeWidgetItem*> before = m_pList->selectedItems();
    // The row number is kept rather than the item, because clear() deletes the items.
    const int remembered = before.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(before.first());
    {
        // Keeps clear() from sending selection changes that would rebuild previews in mid-fill.
        // The block ends with this scope, so SelectRow below signals normally.
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        for (int k = 0; k < kWingItemKinds; ++k)
        {
            const CWingItemKind* kind = GetWingItemKind(k);
            if (!kind)
                continue;
            for (int i = 0; i < kind->Count(*m_pProgetto); ++i)
            {
                const CWingItemRow texts = kind->RowTexts(*m_pProgetto, i);
                auto* row = new QTreeWidgetItem(m_pList);
                row->setData(0, kKindRole, k);
                row->setData(0, kIndexRole, i);
                row->setText(0, LoadResString(kKindText[k]).ToQString());
                row->setText(1, texts.name.ToQString());
                row->setText(2, texts.airfoil.ToQString());
                row->setText(3, texts.size.ToQString());
                row->setText(4, texts.incidence.ToQString());
            }
        }
    }
    if (m_pList->topLevelItemCount() > 0)
    {
        // Without an earlier selection the first row is taken. If the last of four rows was
        // deleted, the remembered 3 is clamped to 2, the new last row.
        SelectRow(std::max(remembered, 0));
        MakeSidePreview();
        MakeTopPreview();
    }
    // Needed for an empty list, where the blocked signals would otherwise leave Modify and Delete
    // enabled.
    UpdateButtons();
}

void CProgettoPageWings::MakeViewPreview(bool side)
{
    CCadDrawing& drawing = side ? *m_pSideDrawing : *m_pTopDrawing;
    CWingItemsPreviewRequest request;
    request.side = side;
    // Without a selection both fields become -1.
    GetSelectedItem(&request.selectedKind, &request.selectedIndex);
    // Each view has its own rectangle and flag, so building one does not disturb the other.
    BuildWingItemsPreview(*drawing.curves, *m_pProgetto, &m_previewOptions, request,
                          side ? &m_rectSide : &m_rectTop, side ? &m_bSideTaken : &m_bTopTaken);
    PlaceWingItemsPicture(drawing, *m_pProgetto, side, side ? &m_bSidePicture : &m_bTopPicture);
}

void CProgettoPageWings::MakeSidePreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MakeViewPreview(true);
    // Shows the view chosen in m_nView, so building the side drawing while the top view is
    // selected leaves the top view on screen.
    ApplyPreviewView();
    QApplication::restoreOverrideCursor();
}

void CProgettoPageWings::MakeTopPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MakeViewPreview(false);
    ApplyPreviewView();
    QApplication::restoreOverrideCursor();
}

void CProgettoPageWings::ApplyPreviewView()
{
    ShowWingItemsDrawing(m_pPreview, m_nView == 0 ? m_pSideDrawing.get() : m_pTopDrawing.get(),
                         m_nView == 0 ? m_rectSide : m_rectTop);
}

void CProgettoPageWings::SetView(int view)
{
    m_nView = std::clamp(view, 0, 1);
    // setChecked() does not emit the clicked signal, so this does not call SetView again.
    if (QAbstractButton* b = m_pView->button(m_nView))
        b->setChecked(true);
    ApplyPreviewView();
}

std::unique_ptr<QMenu> CProgettoPageWings::MakeAddMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setTitle("Add");
    for (int k = 0; k < kWingItemKinds; ++k)
    {
        QAction* action = menu->addAction(kAddMenu[k].text);
        action->setData(kAddMenu[k].command);
        action->setEnabled(GetWingItemKind(k) != nullptr);
        // The kind is captured by value, since the action fires after the loop has ended.
        connect(action, &QAction::triggered, this, [this, k] { OnAddItem(k); });
    }
    return menu;
}

// Does not touch SlotsChanged; the callers set that themselves.
void CProgettoPageWings::AfterChange()
{
    MakeSidePreview();
    MakeTopPreview();
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageWings::OnAddItem(int k)
{
    const CWingItemKind* kind = GetWingItemKind(k);
    if (!kind)
        return;
    // Keeps the viewer from taking the focus while the dialog is open; it is switched back on
    // after OK and after cancel.
    m_pPreview->m_bTakeFocus = FALSE;
    // Index -1 asks for a new item, where OnModifyItem passes an existing one.
    if (kind->RunDialog(*m_pProgetto, m_previewOptions, -1, this) == IDOK)
    {
        FillItemList();
        SelectRow(m_pList->topLevelItemCount() - 1);
        kind->Apply(*m_pProgetto);
        AfterChange();
    }
    // Cancelled or not, the slots and fairings are applied again before the next step.
    m_pProgetto->PageState.SlotsChanged = 1;
    m_pPreview->m_bTakeFocus = TRUE;
}

void CProgettoPageWings::OnModifyItem()
{
    int k = -1, index = -1;
    if (!GetSelectedItem(&k, &index))
        return;
    m_pPreview->m_bTakeFocus = FALSE;
    const CWingItemKind* kind = GetWingItemKind(k);
    // The index dates from the last fill, so it is checked against the current count before the
    // dialog gets it.
    if (kind && index >= 0 && index < kind->Count(*m_pProgetto) &&
        kind->RunDialog(*m_pProgetto, m_previewOptions, index, this) == IDOK)
    {
        // Applied before the refill, so the new row texts and previews are made from the applied
        // state. The refill keeps the same row selected.
        kind->Apply(*m_pProgetto);
        FillItemList();
        AfterChange();
    }
    m_pProgetto->PageState.SlotsChanged = 1;
    m_pPreview->m_bTakeFocus = TRUE;
}

void CProgettoPageWings::OnDeleteItem()
{
    int k = -1, index = -1;
    if (!GetSelectedItem(&k, &index))
        return;
    if (AfxMessageBox(64190, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CWingItemKind* kind = GetWingItemKind(k);
    if (kind && index >= 0 && index < kind->Count(*m_pProgetto))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The work files go first, while the index still names this item. After removing item 1 of
        // 0 to 2, index 1 would mean the former item 2.
        kind->DeleteWorkFiles(*m_pProgetto, index);
        kind->RemoveAt(*m_pProgetto, index);
        kind->Apply(*m_pProgetto);
        QApplication::restoreOverrideCursor();
    }
    // Refilling also renumbers the stored indices of the rows behind the removed one.
    FillItemList();
    m_pProgetto->PageState.SlotsChanged = 1;
    AfterChange();
}

void CProgettoPageWings::On3DPreview()
{
    // Brings the project up to date first, so that the 3D preview is made with the latest items; a
    // later Next then has nothing left to apply.
    if (m_pProgetto->PageState.SlotsChanged)
    {
        m_pProgetto->ApplySlotsAndFairings(true);
        m_pProgetto->PageState.SlotsChanged = 0;
    }
    int kind = -1, index = -1;
    GetSelectedItem(&kind, &index);
    m_pProgetto->Create3DPreviewWingItem(&m_previewOptions, kind, index);
}

void CProgettoPageWings::OnApplySlotsToSheetings()
{
    // Stored before the preprocessing call, which is not given the check box state as an argument.
    m_pProgetto->APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = m_pSlotsToSheetings->isChecked() ? 1 : 0;
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
    m_pProgetto->PreprocessLateralSides3D(1, true);
}

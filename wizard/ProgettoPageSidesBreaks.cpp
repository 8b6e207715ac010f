/*
 * Keeps the split lines of a lateral side in step between the project, a list, the edit controls
 * and a preview. Adding or applying runs from the controls through ReadSplit into a CSplitLine,
 * then CreateLateralSidesStep3, then RefreshSplitsList; selecting a row runs the other way,
 * through OnSplitsItemChanged into the controls. ShowPreview draws the side and also sets
 * m_dMaxPosition, the upper limit in ReadSplit, so it has to run before a split is read. The edit
 * with the focus decides which handle the preview offers, and a drop of that handle comes back
 * through OnPreviewNotify.
 */
#include "wizard/ProgettoPageSidesBreaks.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/SplitLines.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDottedStyle = 2;
constexpr int kLabelAlignment = 2;
constexpr double kDegToRad = 0.017453292519943295;

void AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(1);
    o->penStyle = kDottedStyle;
}

// Without a unit helper the page works in millimetres.
bool IsInch()
{
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}
} // namespace

CProgettoPageSidesBreaks::CProgettoPageSidesBreaks()
    : CProgettoPageBase(IDD, "11 - Apply optional splittings to lateral sides:"),
      m_pDrawing(std::make_unique<CCadDrawing>())
{
    // ShowPreview dereferences m_pDrawing->curves with no test, so the drawing needs its curve set
    // from the start.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto combo = [&](int id, const QStringList& items)
    {
        auto* c = new QComboBox(Body());
        c->addItems(items);
        SetDlgCtrlID(c, id);
        return c;
    };
    auto* grid = new QGridLayout(Body());
    auto* left = new QGridLayout;
    left->addWidget(new QLabel("List of actual splittings of", Body()), 0, 0);
    // The entry index becomes m_nSide and then the index into LateralSides, LateralSidesSlotted
    // and LateralSidesSplit, so the order of the two texts must stay.
    m_pSide = combo(IDC_SIDE, {"Lateral Sides", "Internal lateral Sides"});
    left->addWidget(m_pSide, 0, 1, 1, 3);
    m_pList = MakePageList(Body(), IDC_LIST);
    m_pList->setHeaderLabels({"#", "Position:", "Angle:", "Num. Slots", "(1)", "(2)"});
    const int widths[6] = {20, 80, 70, 70, 25, 25};
    for (int c = 0; c < 6; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    left->addWidget(m_pList, 1, 0, 1, 4);
    left->addWidget(new QLabel("X Position :", Body()), 2, 0);
    m_pPosition = new CEditDoubleUMPos(Body());
    // eventFilter and SyncPreviewHandles recognise the position and angle edits by their ids;
    // without its id an edit would get no handle.
    SetDlgCtrlID(m_pPosition, IDC_POSITION);
    left->addWidget(m_pPosition, 2, 1);
    m_pUnit = new QLabel(Body());
    SetDlgCtrlID(m_pUnit, IDC_UNIT);
    left->addWidget(m_pUnit, 2, 2);
    left->addWidget(new QLabel("Angle :", Body()), 3, 0);
    m_pAngle = new CEditDouble(Body());
    SetDlgCtrlID(m_pAngle, IDC_ANGLE);
    left->addWidget(m_pAngle, 3, 1);
    left->addWidget(new QLabel("°", Body()), 3, 2);
    m_pDovetail = new QCheckBox("Use a Dovetail shaped cutting line with ", Body());
    SetDlgCtrlID(m_pDovetail, IDC_DOVETAIL);
    left->addWidget(m_pDovetail, 4, 0);
    m_pSlots = new CEditIntPos(Body());
    SetDlgCtrlID(m_pSlots, IDC_SLOTS);
    left->addWidget(m_pSlots, 4, 1);
    left->addWidget(new QLabel("slots", Body()), 4, 2);
    left->addWidget(new QLabel("Slots Height (1): ", Body()), 5, 0);
    // The index is stored in TipoAltezza and listed as 'a' plus the index, so the letters must
    // follow the order: index 1 is (b) Medium and shows as b. The rounding combo works the same
    // way with TipoFilletting.
    m_pHeight = combo(IDC_HEIGHT, {"(a) Small", "(b) Medium", "(c) Large"});
    left->addWidget(m_pHeight, 5, 1, 1, 2);
    left->addWidget(new QLabel("Slots rounding (2): ", Body()), 6, 0);
    m_pRounding = combo(IDC_ROUNDING, {"(a) No rounding", "(b) Small", "(c) Medium", "(d) Large"});
    left->addWidget(m_pRounding, 6, 1, 1, 2);
    m_pAdd = button(IDC_ADD, "Add new Splitting");
    m_pApply = button(IDC_APPLY, "Apply to selected");
    m_pApply->setDefault(true);
    m_pRemove = button(IDC_REMOVE, "Remove selected");
    auto* buttons = new QHBoxLayout;
    for (CColorButton* b : {m_pAdd, m_pApply, m_pRemove})
        buttons->addWidget(b);
    left->addLayout(buttons, 7, 0, 1, 4);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    auto* title = new QLabel("Selected sides preview:", Body());
    SetDlgCtrlID(title, IDC_PLACEHOLDER);
    right->addWidget(title);
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    right->addWidget(m_pPreview, 1);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(1, 1);

    for (QWidget* e : {static_cast<QWidget*>(m_pPosition), static_cast<QWidget*>(m_pAngle)})
        e->installEventFilter(this);
    for (CNotifyEdit* e : {static_cast<CNotifyEdit*>(m_pPosition), static_cast<CNotifyEdit*>(m_pAngle)})
        connect(e, &CNotifyEdit::Notify1031, this, [this] { OnEditTyped(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAddSplit(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApplySplit(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemoveSplit(); });
    // setChecked and setCurrentIndex do not emit clicked and activated, so UpdateControls and
    // OnSplitsItemChanged can set these widgets without starting the handlers again.
    connect(m_pDovetail, &QCheckBox::clicked, this, [this] { OnDovetailChanged(); });
    connect(m_pSide, &QComboBox::activated, this, [this] { OnSideChanged(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                if (!m_bFilling)
                    OnSplitsItemChanged();
            });
}

// The viewer is a child widget and goes with the base class, after the member m_pDrawing has been
// destroyed. Its pointer to the drawing and its callback, which holds this, are cut first.
CProgettoPageSidesBreaks::~CProgettoPageSidesBreaks()
{
    m_pPreview->m_pDrawing = nullptr;
    m_pPreview->m_notify = {};
}

BOOL CProgettoPageSidesBreaks::OnInitDialog()
{
    TraceCall("CProgettoPageSidesBreaks::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    // The members go into the widgets before UpdateControls, because that calls ReadControls,
    // which copies the widgets back into the members. Without this step m_nSlotsHeight would fall
    // from its default 1 to the combo's first entry, 0.
    m_pHeight->setCurrentIndex(m_nSlotsHeight);
    m_pRounding->setCurrentIndex(m_nSlotsRounding);
    m_pDovetail->setChecked(m_bDovetail != 0);
    m_pSide->setCurrentIndex(m_nSide);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pPreview->m_pDrawing = m_pDrawing.get();
    m_pPreview->m_notify = [this](UINT message) { OnPreviewNotify(message); };
    // Starting values for a new split: the middle of LunghezzaMM (600 for a length of 1200), a cut
    // at 90 degrees and three slots.
    m_pPosition->SetValue(m_pProgetto->LunghezzaMM * 0.5);
    m_pAngle->SetValue(90.0, 2);
    m_pSlots->SetValue(3);
    UpdateControls();
    m_pPosition->SetColorType(1);
    m_pAngle->SetColorType(2);
    m_pAdd->SetIcon(kIconAdd, 0);
    m_pApply->SetIcon(kIconApply, 0);
    m_pRemove->SetIcon(kIconRemove, 0);
    for (CColorButton* b : {m_pAdd, m_pApply, m_pRemove})
        b->SetFlat(FALSE);
    QApplication::restoreOverrideCursor();
    return TRUE;
}

BOOL CProgettoPageSidesBreaks::OnSetActive()
{
    TraceCall("CProgettoPageSidesBreaks::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    RefreshSplitsList();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageSidesBreaks::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageSidesBreaks::OnWizardNext()
{
    TraceCall("CProgettoPageSidesBreaks::OnWizardNext()");
    // The project moves first and ShowProjectPage then shows the page it stands on, so the two
    // calls cannot be swapped. OnWizardBack keeps the same order.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageSidesBreaks::OnWizardBack()
{
    TraceCall("CProgettoPageSidesBreaks::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageSidesBreaks::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Escape ends the interaction in the preview, and TRUE keeps the key from the base class.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

bool CProgettoPageSidesBreaks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    {
        auto* w = qobject_cast<QWidget*>(watched);
        // This groups as (FocusIn and w) ? id : 0, so losing the focus removes the handle. Moving
        // between the two edits sends FocusOut before FocusIn, so the id of the new edit is what
        // remains.
        m_nFocusedEdit = event->type() == QEvent::FocusIn && w ? GetDlgCtrlID(w) : 0;
        if (m_pProgetto)
            SyncPreviewHandles();
    }
    return CProgettoPageBase::eventFilter(watched, event);
}

// Returns the index RefreshSplitsList stored with the row, which is the position in
// GetSideBreaks(m_nSide), or -1 with nothing selected. Callers pass the -1 on to GetAt and count
// on a null result.
int CProgettoPageSidesBreaks::GetSelectedSplit() const
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

void CProgettoPageSidesBreaks::ReadControls()
{
    // A combo without a current entry reports -1; it becomes 0 so that m_nSide stays usable as an
    // array index.
    m_nSide = std::max(m_pSide->currentIndex(), 0);
    m_bDovetail = m_pDovetail->isChecked() ? 1 : 0;
    m_nSlotsHeight = std::max(m_pHeight->currentIndex(), 0);
    m_nSlotsRounding = std::max(m_pRounding->currentIndex(), 0);
}

void CProgettoPageSidesBreaks::ReadSplit(CSplitLine* split)
{
    ReadControls();
    const double x = m_pPosition->GetValue();
    // With m_dMaxPosition 1200, an entry of 1500 is stored as 1200 and -5 as 0. The inner max
    // keeps the upper limit from falling below the lower one, which std::clamp does not allow; a
    // value that is not finite becomes 0.
    split->Pc.x = std::isfinite(x) ? std::clamp(x, 0.0, std::max(m_dMaxPosition, 0.0)) : 0.0;
    split->Pc.y = 0.0;
    const double a = m_pAngle->GetValue();
    // The edit holds degrees and the split radians: 90 is stored as about 1.5708.
    split->Angolo = std::isfinite(a) ? a * kDegToRad : 0.0;
    split->SLOTTED = m_bDovetail;
    const int tabs = m_pSlots->GetValue();
    split->NumSlots = tabs <= 0 ? 1 : tabs;
    split->TipoAltezza = m_nSlotsHeight;
    split->TipoFilletting = m_nSlotsRounding;
}

void CProgettoPageSidesBreaks::RefreshSplitsList()
{
    ReadControls();
    if (m_pProgetto->LateralSides[1].GetSize() == 0 && m_nSide == 1)
    {
        m_nSide = 0;
        m_pSide->setCurrentIndex(0);
    }
    // The row number is taken before clear() removes the items, so that the same row can be
    // selected again after the rebuild.
    const int remembered = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    const bool inch = IsInch();
    const CSplitLines& lines = m_pProgetto->GetSideBreaks(m_nSide);
    m_bFilling = true;
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        for (int i = 0; i < lines.GetSize(); ++i)
        {
            const CSplitLine& s = *lines.GetAt(i);
            auto* row = new QTreeWidgetItem(m_pList);
            row->setData(0, Qt::UserRole, i);
            row->setText(0, FormatString("%i", i + 1).ToQString());
            // Pc.x is in millimetres whatever unit is shown: 254 reads as 10.000 in or 254.00 mm.
            row->setText(1,
                         (inch ? FormatString("%.3lf in", s.Pc.x / 25.4) : FormatString("%.2lf mm", s.Pc.x))
                             .ToQString());
            row->setText(2, FormatString("%.2lf°", s.Angolo / kDegToRad).ToQString());
            if (s.SLOTTED)
            {
                row->setText(3, FormatString("%i", s.NumSlots).ToQString());
                row->setText(4, FormatString("%c", 'a' + s.TipoAltezza).ToQString());
                row->setText(5, FormatString("%c", 'a' + s.TipoFilletting).ToQString());
            }
        }
    }
    m_bFilling = false;
    // Signals are on again here, so a row that becomes selected fills the edits and draws the
    // preview through OnSplitsItemChanged. If the call returns false, the preview is drawn
    // directly.
    if (!SelectListRow(m_pList, remembered, false))
        ShowPreview();
    UpdateControls();
}

void CProgettoPageSidesBreaks::UpdateControls()
{
    ReadControls();
    const bool selected = GetSelectedSplit() >= 0;
    m_pApply->setEnabled(selected);
    m_pRemove->setEnabled(selected);
    for (QWidget* w : {static_cast<QWidget*>(m_pSlots), static_cast<QWidget*>(m_pHeight),
                       static_cast<QWidget*>(m_pRounding)})
        w->setEnabled(m_bDovetail != 0);
    const bool internal = m_pProgetto->LateralSides[1].GetSize() > 0;
    m_pSide->setEnabled(internal);
    // Without internal sides the page falls back to side 0, so the breaks and the preview never
    // stay on a side that has no curves to choose.
    if (!internal && m_nSide == 1)
    {
        m_nSide = 0;
        m_pSide->setCurrentIndex(0);
    }
    m_pUnit->setText(IsInch() ? "in" : "mm");
    SyncPreviewHandles();
}

void CProgettoPageSidesBreaks::ShowPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadControls();
    CGVKCurves& c = *m_pDrawing->curves;
    c.DeleteContents();
    c.RecalcExtents(FALSE);
    // The furthest worked version of the side is shown: the split curves if there are any, else
    // the slotted ones, else the plain side.
    const CGVKCurves* side = &m_pProgetto->LateralSidesSplit[m_nSide];
    if (side->GetSize() == 0)
        side = &m_pProgetto->LateralSidesSlotted[m_nSide];
    if (side->GetSize() == 0)
        side = &m_pProgetto->LateralSides[m_nSide];
    c.Append(side, FALSE, nullptr, FALSE);
    c.RecalcExtents(FALSE);
    // This is a copy taken before the base line, the former lines and the labels are added, so
    // they do not change the measures that place them.
    const CRectD r = c.extents;
    const COrdinate& formers = m_pProgetto->Formers;
    const int n = formers.GetSize();
    // The developed length at the last former is the far end for splits. Without formers it is 0,
    // and ReadSplit then stores each position as 0.
    m_dMaxPosition = n > 0 ? formers.GetDevelopedLength(formers.GetAt(n - 1)->PosMM) : 0.0;
    AddLine(c, 0.0, 0.0, m_dMaxPosition, 0.0);
    const double height = std::fabs(r.Height()), width = std::fabs(r.Width());
    // The label height is the larger of 5% of the height and 2% of the width: a side 1000 wide and
    // 100 high gives 20, not 5.
    const double t = 0.05 * height >= 0.02 * width ? 0.05 * height : 0.02 * width;
    const double bottom = std::min(r.top, r.bottom), top = std::max(r.top, r.bottom);
    double previousX = 0.0, y = bottom - t;
    for (int i = 0; i < n; ++i)
    {
        const double x = m_pProgetto->GetFormerDevelopedPosition(i);
        // Close formers take their labels one row lower.
        y = i > 0 && std::fabs(x - previousX) < t / 2.0 ? y - t : bottom - t;
        AddLine(c, x, y, x, top);
        CCadObject* label = c.AddNew();
        label->SetText(FormatString("%i", i + 1), MakeVertex(x, y), 0.0, 0.0, kLabelAlignment, t,
                       CTextStyle());
        previousX = x;
    }
    const CSplitLines& lines = m_pProgetto->GetSideBreaks(m_nSide);
    if (const CSplitLine* s = lines.GetAt(GetSelectedSplit()); s && s->CutEntity.type != 0)
    {
        const int added = c.AddCopy(&s->CutEntity, nullptr, kCurrentLayer);
        if (CCadObject* cut = c.GetAt(added))
            cut->SetColor(1);
    }
    c.RecalcExtents(FALSE);
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    QApplication::restoreOverrideCursor();
}

void CProgettoPageSidesBreaks::OnAddSplit()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CSplitLine split;
    // The split is read before RefreshSplitsList, because reselecting the old row there puts that
    // row's values back into the edits.
    ReadSplit(&split);
    m_pProgetto->GetSideBreaks(m_nSide).AddCopy(split);
    // The side is rebuilt before the refresh, since ShowPreview reads the LateralSidesSplit curves
    // and the CutEntity of the split.
    m_pProgetto->CreateLateralSidesStep3(m_nSide, true);
    RefreshSplitsList();
    if (const int count = m_pList->topLevelItemCount(); count > 0)
    {
        QTreeWidgetItem* last = m_pList->topLevelItem(count - 1);
        m_pList->clearSelection();
        m_pList->setCurrentItem(last);
        last->setSelected(true);
        m_pList->scrollToItem(last);
    }
    SetModified(TRUE);
    QApplication::restoreOverrideCursor();
}

void CProgettoPageSidesBreaks::OnApplySplit()
{
    ReadControls();
    // ReadControls has just updated m_nSide, so the split comes from the side the combo shows.
    // With nothing selected the edits are left alone, ready for OnAddSplit.
    CSplitLine* split = m_pProgetto->GetSideBreaks(m_nSide).GetAt(GetSelectedSplit());
    if (!split)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadSplit(split);
    m_pProgetto->CreateLateralSidesStep3(m_nSide, true);
    RefreshSplitsList();
    SetModified(TRUE);
    QApplication::restoreOverrideCursor();
}

void CProgettoPageSidesBreaks::OnRemoveSplit()
{
    ReadControls();
    CSplitLines& lines = m_pProgetto->GetSideBreaks(m_nSide);
    const int index = GetSelectedSplit();
    if (!lines.GetAt(index))
        return;
    lines.RemoveAt(index);
    m_pProgetto->CreateLateralSidesStep3(m_nSide, true);
    RefreshSplitsList();
    SetModified(TRUE);
}

void CProgettoPageSidesBreaks::OnDovetailChanged()
{
    UpdateControls();
}

void CProgettoPageSidesBreaks::OnSideChanged()
{
    ReadControls();
    RefreshSplitsList();
    ShowPreview();
}

void CProgettoPageSidesBreaks::OnSplitsItemChanged()
{
    ReadControls();
    if (const CSplitLine* s = m_pProgetto->GetSideBreaks(m_nSide).GetAt(GetSelectedSplit()))
    {
        m_pPosition->SetValue(s->Pc.x);
        m_pAngle->SetValue(s->Angolo / kDegToRad, 2);
        m_pDovetail->setChecked(s->SLOTTED != 0);
        m_pSlots->SetValue(s->NumSlots);
        // The clamps match the three and four entries of the combos.
        m_pHeight->setCurrentIndex(std::clamp(s->TipoAltezza, 0, 2));
        m_pRounding->setCurrentIndex(std::clamp(s->TipoFilletting, 0, 3));
        // This follows the changes above because the slot fields are enabled by the check box just
        // set.
        UpdateControls();
    }
    ShowPreview();
}

void CProgettoPageSidesBreaks::SyncPreviewHandles()
{
    // The old handle goes first. If neither edit has the focus, m_nHandleEdit stays 0 and
    // OnPointMessage and OnAngleMessage refuse a drop.
    m_pPreview->ClearControlPoint();
    m_nHandleEdit = 0;
    const double x = m_pPosition->GetValue();
    const double position = std::isfinite(x) ? x : 0.0;
    if (m_nFocusedEdit == IDC_POSITION)
    {
        // These limits leave the drag practically free along both axes; ReadSplit brings the
        // position back into range when it is stored.
        m_pPreview->SetMovePoint(position, 0.0, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
        m_nHandleEdit = IDC_POSITION;
    }
    else if (m_nFocusedEdit == IDC_ANGLE)
    {
        const double a = m_pAngle->GetValue();
        m_pPreview->SetRotatePoint(position, 0.0, 0.0, std::isfinite(a) ? a : 0.0, FALSE, TRUE, -180.0,
                                   180.0);
        m_nHandleEdit = IDC_ANGLE;
    }
    for (QWidget* e : {static_cast<QWidget*>(m_pPosition), static_cast<QWidget*>(m_pAngle)})
    {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, GetDlgCtrlID(e) == m_nHandleEdit ? QColor(255, 0, 0) : QColor(0, 0, 0));
        e->setPalette(p);
    }
    m_pPreview->Redraw();
}

bool CProgettoPageSidesBreaks::OnPointMessage(double x, bool ctrl)
{
    if (m_nHandleEdit != IDC_POSITION || !std::isfinite(x))
        return false;
    DoubleBeep();
    m_pPosition->SetValue(x);
    // With Ctrl held, the dropped value only lands in the edit; without it, the selected split is
    // changed at once. OnAngleMessage does the same.
    if (!ctrl)
        OnApplySplit();
    return true;
}

bool CProgettoPageSidesBreaks::OnAngleMessage(double degrees, bool ctrl)
{
    if (m_nHandleEdit != IDC_ANGLE || !std::isfinite(degrees))
        return false;
    DoubleBeep();
    m_pAngle->SetValue(degrees, 2);
    if (!ctrl)
        OnApplySplit();
    return true;
}

void CProgettoPageSidesBreaks::OnEditTyped()
{
    SyncPreviewHandles();
    m_pPreview->Redraw();
}

// Passes a drop on to the method for its handle. The viewer's angle is in radians and is turned
// into degrees on the way: about 1.5708 arrives as 90.
void CProgettoPageSidesBreaks::OnPreviewNotify(UINT message)
{
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (message == kViewerNotifyPoint)
        OnPointMessage(m_pPreview->m_ptResult.x, ctrl);
    else if (message == kViewerNotifyControl)
        OnAngleMessage(m_pPreview->m_dAngle / kDegToRad, ctrl);
}

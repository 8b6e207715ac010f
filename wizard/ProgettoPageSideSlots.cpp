/*
 * Edits the optional slots on the lateral sides, stores them per former and previews either a
 * former or a whole side. The members such as m_bSingle and m_dSingleLen sit between controls and
 * project: ReadValues fills them from the controls, ApplyToFormers copies them into formers, and
 * ShowCurrentFormer loads them from the selected former and writes them back through ShowValues.
 * Lengths and distance are fractions in the members and percentages in the edits; former numbers
 * count from 0 inside and from 1 on screen. Values typed but not applied last only until the next
 * ShowCurrentFormer.
 */
#include "wizard/ProgettoPageSideSlots.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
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
#include "project/Progetto.h"
#include "styles/TextStyle.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDottedStyle = 2;
constexpr int kLabelAlignment = 2;
constexpr double kInchPerMM = 0.03937007874015748;

// Adds the line to c, which keeps it; the returned pointer serves only for further styling.
CCadObject* AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2, short colour)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(colour);
    o->penStyle = kDottedStyle;
    return o;
}

// The edit's percentage as a fraction within lo..hi; NaN reads as lo.
double Fraction(const CEditDoublePos* e, double lo, double hi)
{
    // Percent to fraction: an entry of 30 becomes 0.30. ShowValues multiplies by 100 on the way
    // back.
    const double v = e->GetValue() * 0.01;
    // std::clamp is undefined when the upper limit is below the lower one, so hi is raised to at
    // least lo. Infinity reads as lo too.
    return std::isfinite(v) ? std::clamp(v, lo, std::max(lo, hi)) : lo;
}
} // namespace

CProgettoPageSideSlots::CProgettoPageSideSlots()
    : CProgettoPageBase(IDD, "10 - Apply optional slots at lateral sides/former crossings"),
      m_pDrawing(std::make_unique<CCadDrawing>())
{
    // The curve set must exist from the start, since ShowCurrentFormer and AddSidePreview
    // dereference it without asking.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    auto button = [&](QWidget* parent, int id, const char* text)
    {
        auto* b = new CColorButton(parent);
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto edit = [&](QWidget* parent, int id)
    {
        auto* e = new CEditDoublePos(parent);
        SetDlgCtrlID(e, id);
        return e;
    };
    auto* grid = new QGridLayout(Body());
    auto* settings = new QGridLayout;
    m_pSingle = new QCheckBox("Apply a single centered slot on lateral sides (1)", Body());
    SetDlgCtrlID(m_pSingle, IDC_SINGLE);
    settings->addWidget(m_pSingle, 0, 0, 1, 4);
    settings->addWidget(new QLabel("Slot length: ", Body()), 1, 0);
    m_pSingleLen = edit(Body(), IDC_SINGLE_LEN);
    settings->addWidget(m_pSingleLen, 1, 1);
    settings->addWidget(new QLabel("%", Body()), 1, 2);
    m_pDouble = new QCheckBox("Apply two slots on lateral sides (2)", Body());
    SetDlgCtrlID(m_pDouble, IDC_DOUBLE);
    settings->addWidget(m_pDouble, 2, 0, 1, 4);
    settings->addWidget(new QLabel("Slots length: ", Body()), 3, 0);
    m_pDoubleLen = edit(Body(), IDC_DOUBLE_LEN);
    settings->addWidget(m_pDoubleLen, 3, 1);
    settings->addWidget(new QLabel("%", Body()), 3, 2);
    settings->addWidget(new QLabel("Distance from contours:", Body()), 4, 0);
    m_pDistance = edit(Body(), IDC_DISTANCE);
    settings->addWidget(m_pDistance, 4, 1);
    settings->addWidget(new QLabel("%", Body()), 4, 2);
    settings->addWidget(
        new QLabel("Note: Length and distance are specified as a percentage of the local lateral side Height",
                   Body()),
        5, 0, 1, 4);
    m_pOnlyInternal = new QCheckBox("Apply Slot ONLY to Internal Lateral Sides", Body());
    SetDlgCtrlID(m_pOnlyInternal, IDC_ONLY_INTERNAL);
    settings->addWidget(m_pOnlyInternal, 6, 0, 1, 4);
    m_pApplySelected = button(Body(), IDC_APPLY_SELECTED, "Apply to the selected Former");
    settings->addWidget(m_pApplySelected, 7, 0, 1, 2);
    m_pApplyRange = button(Body(), IDC_APPLY_RANGE, "Apply to the  Formers range :");
    settings->addWidget(m_pApplyRange, 8, 0);
    QHBoxLayout* range = MakeFormerRangeRow(Body(), "from #", IDC_FROM, IDC_TO, &m_pFrom, &m_pTo);
    settings->addLayout(range, 8, 1, 1, 3);
    m_pSlots3D = new QCheckBox("Apply Slots to Side sheetings 3D preview", Body());
    SetDlgCtrlID(m_pSlots3D, IDC_SLOTS_3D);
    settings->addWidget(m_pSlots3D, 9, 0, 1, 4);
    grid->addLayout(settings, 0, 0);

    auto* formers = new QGroupBox(" Formers: ", Body());
    auto* formersGrid = new QVBoxLayout(formers);
    formersGrid->addWidget(new QLabel("Formers list:", formers));
    m_pList = MakePageList(formers, IDC_LIST);
    // The captions (1) and (2) refer to the numbers in the two check box texts, the single and the
    // double slots. RefreshFormersList fills the columns by these positions.
    m_pList->setHeaderLabels({"Number:", "Position:", "Size: ", "(1)", "(2)"});
    const int widths[5] = {60, 60, 100, 40, 40};
    for (int c = 0; c < 5; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    formersGrid->addWidget(m_pList);
    m_p3D = button(formers, IDC_3D, "3D Preview");
    formersGrid->addWidget(m_p3D);
    grid->addWidget(formers, 1, 0);

    auto* right = new QVBoxLayout;
    auto* radios = new QHBoxLayout;
    m_pKind = new QButtonGroup(this);
    const std::pair<int, const char*> kinds[3] = {{IDC_SHOW_FORMER, "Show selected former"},
                                                  {IDC_SHOW_SIDE, "Show lateral side"},
                                                  {IDC_SHOW_INTERNAL, "Show Internal lateral side"}};
    for (int k = 0; k < 3; ++k)
    {
        auto* r = new QRadioButton(kinds[k].second, Body());
        SetDlgCtrlID(r, kinds[k].first);
        // The button id is the preview kind itself, 0 to 2. ShowCurrentFormer and UpdateControls
        // depend on this order: kind 1 shows lateral side 0, kind 2 lateral side 1.
        m_pKind->addButton(r, k);
        radios->addWidget(r);
    }
    m_pKind->button(0)->setChecked(true);
    right->addLayout(radios);
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    right->addWidget(m_pPreview, 1);
    grid->addLayout(right, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_pKind, &QButtonGroup::idClicked, this, [this] { ShowCurrentFormer(); });
    // The clicked signal is not sent by setChecked, so ShowValues can set the check boxes without
    // re-entering these handlers.
    connect(m_pSingle, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_pDouble, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_pSlots3D, &QCheckBox::clicked, this, [this] { OnApplySlotsToSidePreview(); });
    connect(m_pApplySelected, &QPushButton::clicked, this, [this] { OnApplySelected(); });
    connect(m_pApplyRange, &QPushButton::clicked, this, [this] { OnApplyRange(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // Changes during a refill are ignored, as the rows may not match the formers yet;
                // RefreshFormersList draws once itself when it has finished. A change that leaves
                // nothing selected keeps the last picture.
                if (!m_bFilling && GetSelectedRow() >= 0)
                    ShowCurrentFormer();
            });
}

CProgettoPageSideSlots::~CProgettoPageSideSlots()
{
    // The viewer is a child widget and is deleted after the drawing member, so it must let go of
    // the drawing first.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageSideSlots::OnInitDialog()
{
    TraceCall("CProgettoPageSideSlots::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    m_pPreview->m_pDrawing = m_pDrawing.get();
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange})
        b->SetIcon(kIconApply, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageSideSlots::OnSetActive()
{
    TraceCall("CProgettoPageSideSlots::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
    // Each visit starts with the full range: five formers give 0 to 4, shown as 1 to 5. Without
    // formers the upper end stays at 0. ShowValues must then write the range to the edits before
    // UpdateControls reads them back.
    m_nFrom = 0;
    m_nTo = std::max(m_pProgetto->Formers.GetSize() - 1, 0);
    ShowValues();
    RefreshFormersList();
    UpdateControls();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageSideSlots::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageSideSlots::OnWizardNext()
{
    TraceCall("CProgettoPageSideSlots::OnWizardNext()");
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageSideSlots::OnWizardBack()
{
    TraceCall("CProgettoPageSideSlots::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageSideSlots::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape only resets the viewer; returning TRUE keeps the key from the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

int CProgettoPageSideSlots::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

void CProgettoPageSideSlots::ShowValues()
{
    m_pSingle->setChecked(m_bSingle != 0);
    m_pDouble->setChecked(m_bDouble != 0);
    m_pOnlyInternal->setChecked(m_bOnlyInternal != 0);
    m_pSlots3D->setChecked(m_pProgetto && m_pProgetto->APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE != 0);
    m_pSingleLen->SetValue(m_dSingleLen * 100.0, 2);
    m_pDoubleLen->SetValue(m_dDoubleLen * 100.0, 2);
    m_pDistance->SetValue(m_dDistance * 100.0, 2);
    m_pFrom->SetValue(m_nFrom + 1);
    m_pTo->SetValue(m_nTo + 1);
    // checkedId gives -1 when no button is checked, which counts as the former view, kind 0.
    m_nPreviewKind = std::max(m_pKind->checkedId(), 0);
}

void CProgettoPageSideSlots::ReadRange()
{
    // Hands the clamping to Formers, which knows how many there are; the results land in m_nFrom
    // and m_nTo, counted from 0.
    ReadFormerRange(
        m_pFrom, m_pTo, [this](int* first, int* last) { m_pProgetto->Formers.ClampRange(first, last); },
        &m_nFrom, &m_nTo);
}

void CProgettoPageSideSlots::ReadValues()
{
    m_bSingle = m_pSingle->isChecked();
    m_bDouble = m_pDouble->isChecked();
    m_bOnlyInternal = m_pOnlyInternal->isChecked();
    m_nPreviewKind = std::max(m_pKind->checkedId(), 0);
    // A single slot is held between 0.2 and 99 percent of the side's height.
    m_dSingleLen = Fraction(m_pSingleLen, 0.002, 0.99);
    m_dDoubleLen = Fraction(m_pDoubleLen, 0.002, 0.45);
    // Uses m_dDoubleLen, so it must come after the line that reads it. Two slots and their
    // distance together have to leave 0.2 percent of the height: with slots of 45 percent the
    // limit is 1 - 0.9 - 0.002 = 0.098, and an entry of 20 becomes 9.8 percent. Since the slot
    // length stops at 0.45, the limit stays positive.
    m_dDistance = Fraction(m_pDistance, 0.0, 1.0 - 2.0 * m_dDoubleLen - 0.002);
    ReadRange();
}

void CProgettoPageSideSlots::RefreshFormersList()
{
    // Must be taken before clear() removes the rows; SelectListRow gets it back at the end.
    const int remembered = GetSelectedRow();
    const bool inch = g_pUnitHelper && g_pUnitHelper->IsInch();
    m_bFilling = true;
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        const COrdinate& formers = m_pProgetto->Formers;
        for (int i = 0; i < formers.GetSize(); ++i)
        {
            const COrdinata& f = *formers.GetAt(i);
            auto* row = new QTreeWidgetItem(m_pList);
            row->setText(0, QString("#%1").arg(i + 1));
            // The project stores half the width, so it is doubled for the size column: a half
            // width of 50 reads as 100 mm.
            const double w = 2.0 * f.HalfWidthMM, h = f.HeightMM;
            row->setText(
                1, (inch ? FormatString("%.2lf in", f.PosMM * kInchPerMM) : FormatString("%.0lf mm", f.PosMM))
                       .ToQString());
            row->setText(2, (inch ? FormatString("%.2lf x %.2lf in", w * kInchPerMM, h * kInchPerMM)
                                  : FormatString("%.0lf x %.0lf mm", w, h))
                                .ToQString());
            row->setText(3, f.ApplicaSideSlotsSingle ? "X" : "");
            row->setText(4, f.ApplicaSideSlotsDouble ? "X" : "");
        }
    }
    m_bFilling = false;
    SelectListRow(m_pList, remembered, true);
    // Called explicitly because selecting a row need not send a signal, for instance when the list
    // is empty. ShowCurrentFormer copes with having no former.
    ShowCurrentFormer();
}

void CProgettoPageSideSlots::UpdateControls()
{
    // Read first, so that the edits are enabled by the check boxes as they are now and not by the
    // last stored state.
    ReadValues();
    m_pSingleLen->setEnabled(m_bSingle != 0);
    m_pDoubleLen->setEnabled(m_bDouble != 0);
    m_pDistance->setEnabled(m_bDouble != 0);
    m_pSlots3D->setVisible(m_pProgetto->USA_STL_PER_PREVIEW_FIANCATE != 0);
    // A side view can be chosen only when the project has curves for that side.
    m_pKind->button(1)->setEnabled(m_pProgetto->LateralSides[0].GetSize() > 0);
    m_pKind->button(2)->setEnabled(m_pProgetto->LateralSides[1].GetSize() > 0);
}

void CProgettoPageSideSlots::ApplyToFormers(int from, int to)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repeats the read done by the callers, so the function also works when called alone. The
    // range arrives by value and is not affected.
    ReadValues();
    COrdinate& formers = m_pProgetto->Formers;
    // Both ends are included and cut to the existing formers: 3 to 9 with six formers touches 3, 4
    // and 5. If from lies above to, no former changes.
    for (int i = std::max(from, 0); i <= to && i < formers.GetSize(); ++i)
    {
        COrdinata& f = *formers.GetAt(i);
        // All six settings are copied together, including the lengths of a slot kind that is
        // switched off, so they are still there when it is switched on later.
        f.ApplicaSideSlotsSingle = m_bSingle;
        f.SideSlotsSingleLenPerc = m_dSingleLen;
        f.ApplicaSideSlotsDouble = m_bDouble;
        f.SideSlotsDoubleLenPerc = m_dDoubleLen;
        f.SideSlotsDoubleDistancePerc = m_dDistance;
        f.ApplicaSideSlotsOnlyToInternal = m_bOnlyInternal;
    }
    // Both sides are processed after the loop has stored the settings. The list is refreshed last,
    // so that its marks and the picture come from the finished state.
    m_pProgetto->CreateLateralSidesStep2(0, true);
    m_pProgetto->CreateLateralSidesStep2(1, true);
    SetModified(TRUE);
    RefreshFormersList();
    QApplication::restoreOverrideCursor();
}

void CProgettoPageSideSlots::OnApplySelected()
{
    // Without a selected former nothing is stored and the project is not marked.
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    ReadValues();
    ApplyToFormers(row, row);
}

void CProgettoPageSideSlots::OnApplyRange()
{
    // Needed before the call, because m_nFrom and m_nTo are passed as arguments and must already
    // hold what the range edits show.
    ReadValues();
    ApplyToFormers(m_nFrom, m_nTo);
}

void CProgettoPageSideSlots::OnApplySlotsToSidePreview()
{
    // The option belongs to the whole project and takes effect at once, without Apply. It has to
    // be stored before the 3D sides are preprocessed again.
    m_pProgetto->APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE = m_pSlots3D->isChecked() ? 1 : 0;
    SetModified(TRUE);
    m_pProgetto->PreprocessLateralSides3DStep2(1, true);
}

void CProgettoPageSideSlots::On3DPreview()
{
    // The builder's index names an angled former, and this list holds the standard ones
    // only: no angled former is highlighted.
    m_pProgetto->Create3DPreviewSideSlots(&m_previewOptions, -1);
}

// Draws a whole lateral side, side 0 or 1, with a numbered line for each former, and leaves the
// selected one in a different colour. ShowCurrentFormer must have emptied the drawing before, as
// everything here is added to it.
void CProgettoPageSideSlots::AddSidePreview(int side)
{
    CGVKCurves& c = *m_pDrawing->curves;
    const CGVKCurves& slotted = m_pProgetto->LateralSidesSlotted[side];
    // The slotted outline is preferred; the plain one stands in when the slotted set is empty.
    c.Append(slotted.GetSize() > 0 ? &slotted : &m_pProgetto->LateralSides[side], FALSE, nullptr, FALSE);
    c.RecalcExtents(FALSE);
    // Measured before the axis, former lines and labels are added, so these do not influence the
    // text size.
    const CRectD r = c.extents;
    const COrdinate& formers = m_pProgetto->Formers;
    const int n = formers.GetSize();
    if (n > 0)
        AddLine(c, 0.0, 0.0, formers.GetDevelopedLength(formers.GetAt(n - 1)->PosMM), 0.0, 1);
    const double height = std::fabs(r.Height()), width = std::fabs(r.Width());
    // The label height is the larger of 5 percent of the height and 2 percent of the width. A side
    // 300 high and 1200 wide gives 15 and 24, so t is 24, and it also sets the row spacing.
    const double t = 0.05 * height >= 0.02 * width ? 0.05 * height : 0.02 * width;
    // The rectangle may have either edge on top, so the ends are sorted by value.
    const double bottom = std::min(r.top, r.bottom), top = std::max(r.top, r.bottom);
    const int selected = GetSelectedRow();
    double previousX = 0.0, y = bottom - t;
    for (int i = 0; i < n; ++i)
    {
        // Formers are placed at their developed position, the same measure as the end of the axis
        // line above, not at their plain distance along the model.
        const double x = m_pProgetto->GetFormerDevelopedPosition(i);
        // Close formers take their labels one row lower.
        y = i > 0 && std::fabs(x - previousX) < t / 2.0 ? y - t : bottom - t;
        const short colour = i == selected ? 1 : 0;
        // The line starts at the label's height, so for a label in a lower row it reaches down to
        // its number. With t = 24 and the bottom at 0, three formers less than 12 apart get labels
        // at -24, -48 and -72; the next one further away returns to -24.
        AddLine(c, x, y, x, top, colour);
        CCadObject* label = c.AddNew();
        label->SetText(FormatString("%i", i + 1), MakeVertex(x, y), 0.0, 0.0, kLabelAlignment, t,
                       CTextStyle());
        label->SetColor(colour);
        previousX = x;
    }
}

void CProgettoPageSideSlots::ShowCurrentFormer()
{
    if (!m_pProgetto)
        return;
    m_nPreviewKind = std::max(m_pKind->checkedId(), 0);
    // Taken from the check box, because no handler stores a click on it and ShowValues below would
    // otherwise put the old state back. Unlike the slot settings it is not loaded from the
    // selected former.
    m_bOnlyInternal = m_pOnlyInternal->isChecked();
    // Cursors form a stack, and ApplyToFormers may already have set one, so each set needs its own
    // restore. The return for a missing project comes before this line and leaves the stack
    // balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CGVKCurves& c = *m_pDrawing->curves;
    c.DeleteContents();
    const int row = GetSelectedRow();
    COrdinata* f = m_pProgetto->Formers.GetAt(row);
    if (m_nPreviewKind == 0 && f)
    {
        // The former is drawn with its stored slots on top. The two axes through the origin extend
        // past the outline by a tenth of its size on each side, so an outline 200 wide gets 20
        // more left and right.
        f->AddPreviewEntities(*m_pProgetto, &c, nullptr, FALSE, FALSE, FALSE, FALSE);
        c.Append(&f->CurvesSideSlots, FALSE, nullptr, FALSE);
        CRectD r;
        f->Shape.GetExtents(&r);
        const double dx = 0.1 * std::fabs(r.Width()), dy = 0.1 * std::fabs(r.Height());
        AddLine(c, std::min(r.left, r.right) - dx, 0.0, std::max(r.left, r.right) + dx, 0.0, 1);
        AddLine(c, 0.0, std::min(r.top, r.bottom) - dy, 0.0, std::max(r.top, r.bottom) + dy, 1);
    }
    else if (m_nPreviewKind == 1 || m_nPreviewKind == 2)
        AddSidePreview(m_nPreviewKind - 1);
    c.RecalcExtents(FALSE);
    // Loads the selected former's settings into the page, also in the side views. Without a
    // selected former the members keep their values.
    if (f)
    {
        m_bSingle = f->ApplicaSideSlotsSingle;
        m_dSingleLen = f->SideSlotsSingleLenPerc;
        m_bDouble = f->ApplicaSideSlotsDouble;
        m_dDoubleLen = f->SideSlotsDoubleLenPerc;
        m_dDistance = f->SideSlotsDoubleDistancePerc;
    }
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    // ShowValues must come before UpdateControls, which reads the controls back into the members;
    // the other way round the values just loaded from the former would be lost.
    ShowValues();
    UpdateControls();
    QApplication::restoreOverrideCursor();
}

/*
 * Sets how formers are cut into pieces, by a vertical cut, a horizontal cut or both, and previews
 * the result. Straight and angled formers share one running index, straight ones first, and the
 * list rows, the range and the apply loop all depend on that order. ReadValues moves the widgets
 * into members, ApplyToFormers stores them and has each former apply its splits, and
 * ShowCurrentFormer draws the selected former and loads its settings back. UpdateControls starts
 * by reading the widgets, so members changed by code must go through ShowValues first.
 * OnInitDialog supplies the project before any of this can run.
 */
#include "wizard/ProgettoPageSplits.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/ModelProgress.h"
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
constexpr int kDottedStyle = 2;
// The position in this table is the value stored in TipoSplitOrizz, so reordering the entries
// would change the meaning of stored settings. Entry 0 is the one that uses the typed Y.
const char* const kHorKinds[4] = {"placed at Y =", "placed at upper lateral side",
                                  "placed at the center of lateral side", "placed at lower lateral side"};
// Follows the order of kHorKinds. The first cell is blank because FillRow prints the Y value for
// that kind.
const char* const kHorCells[4] = {"", "upper lateral side", "center of lateral side", "lower lateral side"};

void AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(1);
    o->penStyle = kDottedStyle;
}

// The split settings both former kinds share, written by name.
template <class F> void Store(F& f, int vert, int hor, int kind, double y, double offset)
{
    // Kind, Y and offset are stored even when the cuts are off, so a former whose cut is switched
    // off still carries its position.
    f.APPLICA_SPLIT_ORIZZ = hor;
    f.APPLICA_SPLIT_VERT = vert;
    f.TipoSplitOrizz = kind;
    f.YSplitOrizzMM = y;
    f.SplitOffsetMM = offset;
}

// Serves both former types, which share these field names. Column 0 is left to the caller;
// position stays blank without a horizontal cut, and offset stays blank without any cut.
template <class F> void FillRow(QTreeWidgetItem* row, const F& f, const CDialUnitaMisura& unit)
{
    const bool vert = f.APPLICA_SPLIT_VERT != 0, hor = f.APPLICA_SPLIT_ORIZZ != 0;
    // Each cut adds its own bit: 0 for none, 1 for vertical, 2 for horizontal, 3 for both.
    const int image = (vert ? 1 : 0) + (hor ? 2 : 0);
    SetRowImage(row, kFormerSplitImages, image);
    row->setText(1, vert ? "Yes" : "No");
    row->setText(2, hor ? "Yes" : "No");
    if (hor)
    {
        // Keeps the index inside the four cell texts: a stored 7 reads as 3 and -1 as 0.
        const int kind = std::clamp(f.TipoSplitOrizz, 0, 3);
        row->setText(3, kind == 0 ? unit.FormatWithUnit(f.YSplitOrizzMM, 2, 3).ToQString()
                                  : QString(kHorCells[kind]));
    }
    if (vert || hor)
        row->setText(4, unit.FormatWithUnit(f.SplitOffsetMM, 2, 3).ToQString());
}
} // namespace

CProgettoPageSplits::CProgettoPageSplits()
    : CProgettoPageBase(IDD, "17 - Formers splitting:"), m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    using S = CPreviewCustomization;
    // If kSwitchCount grows, the entries not listed here become 0 and not -1, so the list has to
    // be extended with it.
    const int switches[S::kSwitchCount] = {1, 1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < S::kSwitchCount; ++i)
        m_previewOptions.Switches[i] = switches[i];
    // A missing unit helper counts as millimetres. The same test is made in RefreshFormersList.
    const CString unit = g_pUnitHelper && g_pUnitHelper->IsInch() ? "in" : "mm";
    auto button = [&](QWidget* parent, int id, const char* text)
    {
        auto* b = new CColorButton(parent);
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto* grid = new QGridLayout(Body());
    auto* settings = new QGridLayout;
    m_pSplitVert = new QCheckBox("Split the formers with a centered vertical cut", Body());
    SetDlgCtrlID(m_pSplitVert, IDC_SPLIT_VERT);
    settings->addWidget(m_pSplitVert, 0, 0, 1, 4);
    m_pSplitHor = new QCheckBox("Split the formers with a horizontal cut", Body());
    SetDlgCtrlID(m_pSplitHor, IDC_SPLIT_HOR);
    settings->addWidget(m_pSplitHor, 1, 0);
    m_pHorKind = new QComboBox(Body());
    SetDlgCtrlID(m_pHorKind, IDC_HOR_KIND);
    for (const char* k : kHorKinds)
        m_pHorKind->addItem(k);
    settings->addWidget(m_pHorKind, 1, 1);
    m_pHorY = new CEditDoubleUM(Body());
    SetDlgCtrlID(m_pHorY, IDC_HOR_Y);
    settings->addWidget(m_pHorY, 1, 2);
    m_pUnitY = new QLabel(unit.ToQString(), Body());
    SetDlgCtrlID(m_pUnitY, IDC_UNIT_Y);
    settings->addWidget(m_pUnitY, 1, 3);
    settings->addWidget(
        new QLabel("Move apart the splitted pieces on the drawing using an offset value = ", Body()), 2, 0);
    m_pOffset = new CEditDoubleUMPos(Body());
    SetDlgCtrlID(m_pOffset, IDC_OFFSET);
    settings->addWidget(m_pOffset, 2, 1);
    auto* unitLabel = new QLabel(unit.ToQString(), Body());
    SetDlgCtrlID(unitLabel, IDC_UNIT);
    settings->addWidget(unitLabel, 2, 2);
    m_pApplySelected = button(Body(), IDC_APPLY_SELECTED, "Apply to the selected Former");
    settings->addWidget(m_pApplySelected, 3, 0);
    m_pApplyRange = button(Body(), IDC_APPLY_RANGE, "Apply to the  Formers range :");
    settings->addWidget(m_pApplyRange, 4, 0);
    QHBoxLayout* range = MakeFormerRangeRow(Body(), "from #", IDC_FROM, IDC_TO, &m_pFrom, &m_pTo);
    settings->addLayout(range, 4, 1, 1, 3);
    grid->addLayout(settings, 0, 0);

    auto* formers = new QGroupBox(" Formers: ", Body());
    auto* formersBox = new QVBoxLayout(formers);
    formersBox->addWidget(new QLabel("Formers list:", formers));
    m_pList = MakePageList(formers, IDC_LIST);
    m_pList->setHeaderLabels(
        {"Number:", "Apply Vert. Split:", "Apply Hor. Split:", "Hor. Position:", "Split Offset:"});
    const int widths[5] = {90, 95, 95, 110, 75};
    for (int c = 0; c < 5; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    m_pList->setIconSize(QSize(16, 16));
    formersBox->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    m_pCustomize = button(formers, IDC_CUSTOMIZE, "Preview picture customization");
    m_p3D = button(formers, IDC_3D, "3D Preview");
    buttons->addWidget(m_pCustomize);
    buttons->addWidget(m_p3D);
    formersBox->addLayout(buttons);
    grid->addWidget(formers, 1, 0);
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    grid->addWidget(m_pPreview, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);

    // clicked and activated come from user actions and not from setChecked or setCurrentIndex, so
    // ShowValues can fill these widgets without triggering UpdateControls halfway.
    connect(m_pSplitVert, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_pSplitHor, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_pHorKind, qOverload<int>(&QComboBox::activated), this, [this] { UpdateControls(); });
    connect(m_pApplySelected, &QPushButton::clicked, this, [this] { OnApplySelected(); });
    connect(m_pApplyRange, &QPushButton::clicked, this, [this] { OnApplyRange(); });
    connect(m_p3D, &QPushButton::clicked, this,
            [this] { m_pProgetto->Create3DPreviewWithDecks(&m_previewOptions, 0, -1, -1); });
    connect(m_pCustomize, &QPushButton::clicked, this,
            [this]
            {
                CDialPreviewCustomization d(m_previewOptions, this);
                if (d.DoModal() == IDOK)
                    ShowCurrentFormer();
            });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // When the selection becomes empty, the last picture and values stay; calling
                // ShowCurrentFormer without a row would clear the drawing.
                if (!m_bFilling && GetSelectedRow() >= 0)
                    ShowCurrentFormer();
            });
}

CProgettoPageSplits::~CProgettoPageSplits()
{
    // The child viewer outlives m_pDrawing during destruction, so its borrowed pointer is cleared
    // first.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageSplits::OnInitDialog()
{
    TraceCall("CProgettoPageSplits::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    m_pPreview->m_pDrawing = m_pDrawing.get();
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange})
        b->SetIcon(kIconApply, 0);
    m_pCustomize->SetIcon(kIconWeight, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange, m_pCustomize, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageSplits::OnSetActive()
{
    TraceCall("CProgettoPageSplits::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    m_nFrom = 0;
    // Last index over both kinds of former: 10 straight and 3 angled give 12, shown as 13. A
    // project with none gives 0 and not -1.
    m_nTo = std::max(m_pProgetto->Formers.GetSize() + m_pProgetto->FormersAngled.GetSize() - 1, 0);
    m_dHorY = 0.0;
    m_dOffset = 10.0;
    // Puts the defaults into the widgets before anything reads them back; UpdateControls would
    // otherwise replace them with the old contents. The two cut switches and the kind are not
    // reset and keep their last values.
    ShowValues();
    RefreshFormersList();
    UpdateControls();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageSplits::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageSplits::OnWizardNext()
{
    TraceCall("CProgettoPageSplits::OnWizardNext()");
    // Nothing is read from the widgets on leaving; settings reach the formers through the two
    // apply buttons.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageSplits::OnWizardBack()
{
    TraceCall("CProgettoPageSplits::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageSplits::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape is consumed here to reset the viewer's interaction, and the base class does not see
    // it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

int CProgettoPageSplits::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

void CProgettoPageSplits::RefreshFormersList()
{
    const int remembered = GetSelectedRow();
    CDialUnitaMisura unit;
    unit.SetUnitCode(g_pUnitHelper && g_pUnitHelper->IsInch() ? CDialUnitaMisura::kInches
                                                              : CDialUnitaMisura::kMillimetres);
    // The flag and the signal blocker both cover the rebuild, so no former is drawn while the list
    // is half filled. Both have ended when the row is selected again below.
    m_bFilling = true;
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        const int n = m_pProgetto->Formers.GetSize();
        for (int i = 0; i < n; ++i)
        {
            auto* row = new QTreeWidgetItem(m_pList);
            row->setText(0, QString("#%1").arg(i + 1));
            FillRow(row, *m_pProgetto->Formers.GetAt(i), unit);
        }
        for (int j = 0; j < m_pProgetto->FormersAngled.GetSize(); ++j)
        {
            auto* row = new QTreeWidgetItem(m_pList);
            // Numbering carries on after the straight formers: with 10 of them the first angled
            // one is "#11(A)" in row 10.
            row->setText(0, QString("#%1(A)").arg(n + j + 1));
            FillRow(row, *m_pProgetto->FormersAngled.GetAt(j), unit);
        }
    }
    m_bFilling = false;
    if (SelectListRow(m_pList, remembered, true))
        ShowCurrentFormer();
}

void CProgettoPageSplits::UpdateControls()
{
    // Runs first so that the states below follow what the user has just clicked. The offset
    // matters for either cut, the position just for the horizontal one, and the Y box with its
    // unit is shown for kind 0 alone.
    ReadValues();
    m_pOffset->setEnabled(m_bSplitVert || m_bSplitHor);
    m_pHorKind->setEnabled(m_bSplitHor != 0);
    m_pHorY->setEnabled(m_bSplitHor != 0);
    m_pHorY->setVisible(m_nHorKind == 0);
    m_pUnitY->setVisible(m_nHorKind == 0);
}

void CProgettoPageSplits::ShowValues()
{
    m_pSplitVert->setChecked(m_bSplitVert != 0);
    m_pSplitHor->setChecked(m_bSplitHor != 0);
    // A stored kind outside the table still selects a valid entry.
    m_pHorKind->setCurrentIndex(std::clamp(m_nHorKind, 0, 3));
    m_pFrom->SetValue(m_nFrom + 1);
    m_pTo->SetValue(m_nTo + 1);
    m_pHorY->SetValue(m_dHorY);
    m_pOffset->SetValue(m_dOffset);
}

void CProgettoPageSplits::ReadRange()
{
    // Uses the project's own clamp and not the one of Formers, since the range on this page runs
    // on into the angled formers.
    ReadFormerRange(
        m_pFrom, m_pTo, [this](int* first, int* last) { m_pProgetto->ClampFormerRange(first, last); },
        &m_nFrom, &m_nTo);
}

void CProgettoPageSplits::ReadValues()
{
    m_bSplitVert = m_pSplitVert->isChecked();
    m_bSplitHor = m_pSplitHor->isChecked();
    // A combo box without a current entry reports -1, which is taken as kind 0.
    m_nHorKind = std::max(m_pHorKind->currentIndex(), 0);
    ReadRange();
    // NaN and overflow keep no meaning: the cut at 0, the pieces together.
    const double y = m_pHorY->GetValue();
    // The cut may lie below the origin, so a negative Y such as -12.5 is kept.
    m_dHorY = std::isfinite(y) ? y : 0.0;
    const double offset = m_pOffset->GetValue();
    // Pieces are moved apart by a positive distance or not at all: -5 becomes 0.
    m_dOffset = std::isfinite(offset) && offset > 0.0 ? offset : 0.0;
}

void CProgettoPageSplits::ApplyToFormers(int from, int to)
{
    // Qt keeps override cursors on a stack, so this call needs the matching restore at the end; an
    // early return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = m_pProgetto->Formers.GetSize();
    const int total = n + m_pProgetto->FormersAngled.GetSize();
    {
        // Declared in its own block so that the progress object is gone before the list is
        // rebuilt.
        auto progress = MakeModelProgress("Applying splitting.....", true);
        const int first = std::max(from, 0);
        for (int i = first; i <= to && i < total; ++i)
        {
            // Counts from the first former handled: a range of 2 to 5 reports 0, 1, 2, 3 out of 4.
            StepModelProgress(progress.get(), i - first, to - first + 1);
            // Caught per former, so one that fails does not stop the rest of the range. Its
            // settings are already stored when ApplySplits runs.
            try
            {
                if (i < n)
                {
                    COrdinata& f = *m_pProgetto->Formers.GetAt(i);
                    Store(f, m_bSplitVert, m_bSplitHor, m_nHorKind, m_dHorY, m_dOffset);
                    f.ApplySplits();
                }
                else
                {
                    // Indexes from n on belong to the angled formers: with 10 straight ones, 12 is
                    // angled former 2. Their ApplySplits also takes the project.
                    COrdinataAngled& a = *m_pProgetto->FormersAngled.GetAt(i - n);
                    Store(a, m_bSplitVert, m_bSplitHor, m_nHorKind, m_dHorY, m_dOffset);
                    a.ApplySplits(*m_pProgetto);
                }
            }
            catch (const std::exception&)
            {
                // The former keeps its settings; its pieces are rebuilt by the next pass.
            }
        }
    }
    // Must come after the loop, because showing the selected former loads its settings into the
    // members that the loop is writing out.
    RefreshFormersList();
    SetModified(TRUE);
    QApplication::restoreOverrideCursor();
}

void CProgettoPageSplits::OnApplySelected()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    ReadValues();
    ApplyToFormers(row, row);
}

void CProgettoPageSplits::OnApplyRange()
{
    // The edit boxes have no handler of their own, so text typed since the last click is picked up
    // here.
    ReadValues();
    ApplyToFormers(m_nFrom, m_nTo);
}

void CProgettoPageSplits::ShowCurrentFormer()
{
    CGVKCurves& c = *m_pDrawing->curves;
    c.DeleteContents();
    const int row = GetSelectedRow();
    const int n = m_pProgetto->Formers.GetSize();
    COrdinata* f = row >= 0 && row < n ? m_pProgetto->Formers.GetAt(row) : nullptr;
    // At most one of the two pointers is set. Row -1 fails both tests, since n is never negative,
    // and leaves both null.
    COrdinataAngled* a = row >= n ? m_pProgetto->FormersAngled.GetAt(row - n) : nullptr;
    const bool formers = m_previewOptions.Shows(CPreviewCustomization::kFormers);
    CRectD r;
    bool haveExtents = false;
    if (f)
    {
        if (formers)
            c.Append(&f->CurvesSplit, FALSE, nullptr, FALSE);
        // The size comes from Shape while CurvesSplit is what gets drawn, so the reference lines
        // are not measured on the drawn pieces.
        f->Shape.GetExtents(&r);
        haveExtents = true;
    }
    else if (a)
    {
        if (formers)
            c.Append(&a->CurvesSplit, FALSE, nullptr, FALSE);
        // The extents are recalculated before they are read. An angled former without cut curves
        // has no size, and its reference lines are skipped.
        a->CurvesFormerCuts.RecalcExtents(FALSE);
        r = a->CurvesFormerCuts.extents;
        haveExtents = a->CurvesFormerCuts.GetSize() > 0;
    }
    if (haveExtents && m_previewOptions.Shows(CPreviewCustomization::kReferenceLines))
    {
        // Absolute values and min/max make the lines independent of which edge is the larger. Left
        // -50 and right 50 give a margin of 10 and a line from -60 to 60.
        const double dx = 0.1 * std::fabs(r.Width()), dy = 0.1 * std::fabs(r.Height());
        AddLine(c, std::min(r.left, r.right) - dx, 0.0, std::max(r.left, r.right) + dx, 0.0);
        AddLine(c, 0.0, std::min(r.top, r.bottom) - dy, 0.0, std::max(r.top, r.bottom) + dy);
    }
    c.RecalcExtents(FALSE);
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    // A generic lambda, because the two former classes are read through the same field names.
    auto load = [this](const auto& g)
    {
        m_bSplitVert = g.APPLICA_SPLIT_VERT;
        m_bSplitHor = g.APPLICA_SPLIT_ORIZZ;
        m_nHorKind = std::clamp(g.TipoSplitOrizz, 0, 3);
        m_dHorY = g.YSplitOrizzMM;
        m_dOffset = g.SplitOffsetMM;
    };
    if (f)
        load(*f);
    else if (a)
        load(*a);
    // This order matters: UpdateControls reads the widgets back into the members, so calling it
    // first would overwrite the values just loaded. Without a selected former the members keep
    // their values and are simply shown again.
    ShowValues();
    UpdateControls();
}

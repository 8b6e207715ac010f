/*
 * Lets the user set the lightening holes of the project's formers, one at a time or over a range,
 * and previews the selected one. Plain and angled formers share one index, plain ones first, and
 * the list rows, the range and the apply loop all use it. Settings travel from the controls
 * through ReadValues into the members, from there into the formers, and back through
 * ShowCurrentFormer and ShowValues. The members are the shared state, so the order of these calls
 * decides which side wins.
 */
#include "wizard/ProgettoPageAllegg.h"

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
#include "partdialogs/ShapeEditorSeams.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
constexpr double kMinThicknessMM = 1.0;
const char* const kHorKinds[4] = {"placed at Y =", "placed at upper lateral side",
                                  "placed at the center of lateral side", "placed at lower lateral side"};
// Indexed by the stored kind 0 to 3, in the order of the combo entries above. Kind 0 is empty
// because FillRow writes the Y value in its place.
const char* const kHorCells[4] = {"", "upper lateral side", "center of lateral side", "lower lateral side"};

void AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(1);
    o->penStyle = kDottedStyle;
}

// The hole settings both former kinds share, read and written by name.
template <class F> void Store(F& f, int mode, double thickness, int vert, int hor, int kind, double y)
{
    // Writes the settings alone; the hole curves follow only when the caller runs
    // ApplyLighteningHoles afterwards.
    f.APPLICA_ALLEGG = mode;
    f.SpessoreAlleggMM = thickness;
    f.ALLEGG_KEEP_VERT = vert;
    f.ALLEGG_KEEP_ORIZZ = hor;
    f.TipoAlleggOrizz = kind;
    f.YAlleggOrizzMM = y;
}

// Fills the cells of one former's row. Columns 2 to 5 describe the automatic holes and stay empty
// in the other modes.
template <class F> void FillRow(QTreeWidgetItem* row, const F& f, const CDialUnitaMisura& unit)
{
    // A stored mode outside 0 to 2 is shown as the nearest valid one, so 5 reads as custom.
    const int mode = std::clamp(f.APPLICA_ALLEGG, 0, 2);
    int image = 0;
    // Automatic rows pick the image from what is kept: nothing gives 1, horizontal only 2,
    // vertical only 3, both 4. Custom shares image 1, and 0 is left for no holes.
    if (mode == 2)
        image = 1;
    else if (mode == 1)
        image = 1 + (f.ALLEGG_KEEP_ORIZZ ? 1 : 0) + (f.ALLEGG_KEEP_VERT ? 2 : 0);
    SetRowImage(row, kFormerHoleImages, image);
    row->setText(1, mode == 0 ? "No" : mode == 2 ? "Custom" : "Auto");
    if (mode != 1)
        return;
    row->setText(2, unit.FormatWithUnit(f.SpessoreAlleggMM, 2, 3).ToQString());
    row->setText(3, f.ALLEGG_KEEP_VERT ? "Yes" : "No");
    row->setText(4, f.ALLEGG_KEEP_ORIZZ ? "Yes" : "No");
    if (f.ALLEGG_KEEP_ORIZZ)
    {
        const int kind = std::clamp(f.TipoAlleggOrizz, 0, 3);
        row->setText(5, kind == 0 ? unit.FormatWithUnit(f.YAlleggOrizzMM, 2, 3).ToQString()
                                  : QString(kHorCells[kind]));
    }
}
} // namespace

// Builds the controls and their connections only. The project is first used after OnInitDialog has
// run InitPage, so nothing here may depend on it.
CProgettoPageAllegg::CProgettoPageAllegg()
    : CProgettoPageBase(IDD, "16 - Lightening holes setting:"), m_pDrawing(std::make_unique<CCadDrawing>())
{
    // ShowCurrentFormer dereferences the drawing's curves without a check, so the set has to exist
    // from the start.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    using S = CPreviewCustomization;
    const int switches[S::kSwitchCount] = {1, 1, 1, 1, 1, -1, -1, 1, -1, -1};
    for (int i = 0; i < S::kSwitchCount; ++i)
        m_previewOptions.Switches[i] = switches[i];
    // The unit labels take their text once, when the page is built, while the list asks for the
    // unit again at every refill.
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
    m_pMode = new QButtonGroup(this);
    const std::pair<int, const char*> radios[3] = {
        {IDC_NONE, "No lightening holes"},
        {IDC_AUTO, "Apply lightening holes with a former edge thickness = "},
        {IDC_CUSTOM, "Apply custom lightening holes  "}};
    for (int r = 0; r < 3; ++r)
    {
        auto* radio = new QRadioButton(radios[r].second, Body());
        SetDlgCtrlID(radio, radios[r].first);
        // The button ids 0, 1 and 2 are the hole modes themselves, which lets ReadValues take
        // checkedId as the mode.
        m_pMode->addButton(radio, r);
    }
    settings->addWidget(m_pMode->button(0), 0, 0, 1, 4);
    settings->addWidget(m_pMode->button(1), 1, 0);
    m_pThickness = new CEditDoubleUMPos(Body());
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    settings->addWidget(m_pThickness, 1, 1);
    auto* unitLabel = new QLabel(unit.ToQString(), Body());
    SetDlgCtrlID(unitLabel, IDC_UNIT);
    settings->addWidget(unitLabel, 1, 2);
    m_pKeepVert = new QCheckBox("Keep a vertical centered part of material", Body());
    SetDlgCtrlID(m_pKeepVert, IDC_KEEP_VERT);
    settings->addWidget(m_pKeepVert, 2, 0, 1, 4);
    m_pKeepHor = new QCheckBox("Keep a horizontal part of material", Body());
    SetDlgCtrlID(m_pKeepHor, IDC_KEEP_HOR);
    settings->addWidget(m_pKeepHor, 3, 0);
    m_pHorKind = new QComboBox(Body());
    SetDlgCtrlID(m_pHorKind, IDC_HOR_KIND);
    for (const char* k : kHorKinds)
        m_pHorKind->addItem(k);
    settings->addWidget(m_pHorKind, 3, 1);
    m_pHorY = new CEditDoubleUM(Body());
    SetDlgCtrlID(m_pHorY, IDC_HOR_Y);
    settings->addWidget(m_pHorY, 3, 2);
    m_pUnitY = new QLabel(unit.ToQString(), Body());
    SetDlgCtrlID(m_pUnitY, IDC_UNIT_Y);
    settings->addWidget(m_pUnitY, 3, 3);
    settings->addWidget(m_pMode->button(2), 4, 0, 1, 4);
    m_pApplySelected = button(Body(), IDC_APPLY_SELECTED, "Apply to the selected Former");
    settings->addWidget(m_pApplySelected, 5, 0);
    m_pCustomizeHoles = button(Body(), IDC_CUSTOMIZE_HOLES, "Customize holes of selected");
    settings->addWidget(m_pCustomizeHoles, 5, 1, 1, 3);
    m_pApplyRange = button(Body(), IDC_APPLY_RANGE, "Apply to the  Formers range :");
    settings->addWidget(m_pApplyRange, 6, 0);
    QHBoxLayout* range = MakeFormerRangeRow(Body(), "from #", IDC_FROM, IDC_TO, &m_pFrom, &m_pTo);
    settings->addLayout(range, 6, 1, 1, 3);
    grid->addLayout(settings, 0, 0);

    auto* formers = new QGroupBox(" Formers: ", Body());
    auto* formersBox = new QVBoxLayout(formers);
    formersBox->addWidget(new QLabel("Formers list:", formers));
    m_pList = MakePageList(formers, IDC_LIST);
    m_pList->setHeaderLabels(
        {"Number:", "Apply:", "Thickness:", "Keep Vert.:", "Keep Hor.:", "Hor. Position:"});
    const int widths[6] = {80, 50, 80, 70, 70, 110};
    for (int c = 0; c < 6; ++c)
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

    // These three signals fire on user action only, not when code sets a control. ShowValues
    // depends on that: with toggled or currentIndexChanged, UpdateControls would run halfway
    // through it and read controls not yet filled back into the members.
    connect(m_pMode, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    connect(m_pKeepHor, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_pHorKind, qOverload<int>(&QComboBox::activated), this, [this] { UpdateControls(); });
    connect(m_pApplySelected, &QPushButton::clicked, this, [this] { OnApplySelected(); });
    connect(m_pApplyRange, &QPushButton::clicked, this, [this] { OnApplyRange(); });
    connect(m_pCustomizeHoles, &QPushButton::clicked, this, [this] { OnCustomizeHoles(); });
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
                // A selection change during a refill is ignored, because the rows are then
                // incomplete; RefreshFormersList draws the former itself once it is done.
                if (!m_bFilling && GetSelectedRow() >= 0)
                    ShowCurrentFormer();
            });
}

// The viewer is a child widget and is destroyed by the QWidget base, after the members of this
// class. Its pointer is cleared first so that it does not outlive the drawing held by m_pDrawing.
CProgettoPageAllegg::~CProgettoPageAllegg()
{
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageAllegg::OnInitDialog()
{
    TraceCall("CProgettoPageAllegg::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    m_pPreview->m_pDrawing = m_pDrawing.get();
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange})
        b->SetIcon(kIconApply, 0);
    m_pCustomizeHoles->SetIcon(kIconEdit, 0);
    m_pCustomize->SetIcon(kIconWeight, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange, m_pCustomizeHoles, m_pCustomize, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

// Resets the range to all formers and the thickness and Y to defaults at each visit.
// RefreshFormersList then selects a row and loads that former's settings over the defaults, which
// therefore remain only when the project has no formers.
BOOL CProgettoPageAllegg::OnSetActive()
{
    TraceCall("CProgettoPageAllegg::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    m_nFrom = 0;
    // A 0-based last index over both kinds: 5 plain and 2 angled formers give 6, shown as 7. The
    // floor keeps it at 0 when there are none.
    m_nTo = std::max(m_pProgetto->Formers.GetSize() + m_pProgetto->FormersAngled.GetSize() - 1, 0);
    m_dThickness = 8.0;
    m_dHorY = 0.0;
    ShowValues();
    RefreshFormersList();
    UpdateControls();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageAllegg::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageAllegg::OnWizardNext()
{
    TraceCall("CProgettoPageAllegg::OnWizardNext()");
    // The project holds the current step, so it has to move before ShowProjectPage is called.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageAllegg::OnWizardBack()
{
    TraceCall("CProgettoPageAllegg::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

// Escape cancels what the user is doing in the preview; returning TRUE keeps the key from the base
// class handling.
BOOL CProgettoPageAllegg::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

int CProgettoPageAllegg::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

// Rebuilds all rows from the formers and keeps the selection by index. It ends in
// ShowCurrentFormer, so settings typed but not applied are replaced by those stored in the
// selected former.
void CProgettoPageAllegg::RefreshFormersList()
{
    const int remembered = GetSelectedRow();
    CDialUnitaMisura unit;
    unit.SetUnitCode(g_pUnitHelper && g_pUnitHelper->IsInch() ? CDialUnitaMisura::kInches
                                                              : CDialUnitaMisura::kMillimetres);
    m_bFilling = true;
    {
        // Clearing the list would otherwise report a selection change while the old rows are going
        // away.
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
            // Angled formers continue the count: after 5 plain ones the first is "#6(A)", the same
            // number the range edits expect.
            row->setText(0, QString("#%1(A)").arg(n + j + 1));
            FillRow(row, *m_pProgetto->FormersAngled.GetAt(j), unit);
        }
    }
    m_bFilling = false;
    SelectListRow(m_pList, remembered, true);
    // The selection above was made with signals held, so the preview has to be refreshed by hand.
    ShowCurrentFormer();
}

// Enables and shows the controls that fit the chosen mode. It reads the controls into the members
// first, so a caller that has changed members must run ShowValues before it or lose the change.
// The range edits may also be rewritten, as ReadRange clamps them.
void CProgettoPageAllegg::UpdateControls()
{
    ReadValues();
    const bool automatic = m_nMode == 1;
    m_pThickness->setEnabled(automatic);
    m_pKeepVert->setEnabled(automatic);
    m_pKeepHor->setEnabled(automatic);
    m_pHorKind->setEnabled(automatic && m_bKeepHor);
    m_pHorY->setEnabled(automatic && m_bKeepHor);
    // The Y value counts only for kind 0; the other kinds take their place from the lateral side.
    m_pHorY->setVisible(m_nHorKind == 0);
    m_pUnitY->setVisible(m_nHorKind == 0);
}

// Writes the members into the controls, the reverse of ReadValues. Mode and kind are clamped
// because they serve as a button id and a combo index; the range goes from 0-based to 1-based.
void CProgettoPageAllegg::ShowValues()
{
    if (QAbstractButton* b = m_pMode->button(std::clamp(m_nMode, 0, 2)))
        b->setChecked(true);
    m_pKeepVert->setChecked(m_bKeepVert != 0);
    m_pKeepHor->setChecked(m_bKeepHor != 0);
    m_pHorKind->setCurrentIndex(std::clamp(m_nHorKind, 0, 3));
    m_pFrom->SetValue(m_nFrom + 1);
    m_pTo->SetValue(m_nTo + 1);
    m_pThickness->SetValue(m_dThickness);
    m_pHorY->SetValue(m_dHorY);
}

void CProgettoPageAllegg::ReadRange()
{
    // Typed numbers 3 and 7 reach the project's clamp as 2 and 6, and the clamped pair ends up
    // both in the members and in the edits.
    ReadFormerRange(
        m_pFrom, m_pTo, [this](int* first, int* last) { m_pProgetto->ClampFormerRange(first, last); },
        &m_nFrom, &m_nTo);
}

void CProgettoPageAllegg::ReadValues()
{
    // checkedId is -1 when no button is checked, which counts as no holes.
    m_nMode = std::max(m_pMode->checkedId(), 0);
    m_bKeepVert = m_pKeepVert->isChecked();
    m_bKeepHor = m_pKeepHor->isChecked();
    m_nHorKind = std::max(m_pHorKind->currentIndex(), 0);
    ReadRange();
    const double t = m_pThickness->GetValue();
    // NaN and overflow read as the floor.
    m_dThickness = std::isfinite(t) && t > kMinThicknessMM ? t : kMinThicknessMM;
    const double y = m_pHorY->GetValue();
    // Negative positions are allowed; only a value that is not finite is replaced.
    m_dHorY = std::isfinite(y) ? y : 0.0;
}

// Stores the current members in each former from one combined index to the other, both included,
// and rebuilds its holes. Indexes outside the list are skipped. Callers run ReadValues first,
// since the controls are not read here.
void CProgettoPageAllegg::ApplyToFormers(int from, int to)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = m_pProgetto->Formers.GetSize();
    const int total = n + m_pProgetto->FormersAngled.GetSize();
    {
        // The inner block ends the progress display before the list is refilled.
        auto progress = MakeModelProgress("Applying lightening holes.....", true);
        const int first = std::max(from, 0);
        for (int i = first; i <= to && i < total; ++i)
        {
            // Progress is relative to the range: for 2 to 6, index 4 reports step 2 of 5.
            StepModelProgress(progress.get(), i - first, to - first + 1);
            if (i < n)
            {
                COrdinata& f = *m_pProgetto->Formers.GetAt(i);
                Store(f, m_nMode, m_dThickness, m_bKeepVert, m_bKeepHor, m_nHorKind, m_dHorY);
                // Has to follow Store, as the holes are computed from the settings held in the
                // former.
                f.ApplyLighteningHoles(*m_pProgetto);
            }
            else
            {
                // Past the plain formers the index is taken back by n: with n = 5, row 6 is angled
                // former 1.
                COrdinataAngled& a = *m_pProgetto->FormersAngled.GetAt(i - n);
                Store(a, m_nMode, m_dThickness, m_bKeepVert, m_bKeepHor, m_nHorKind, m_dHorY);
                a.ApplyLighteningHoles(*m_pProgetto);
            }
        }
    }
    m_pProgetto->Modified = 1;
    // The later pages build on the holed formers: they must be rebuilt.
    SetModified(TRUE);
    RefreshFormersList();
    QApplication::restoreOverrideCursor();
}

// Applies the settings to the selected former and, when custom was chosen but it has no custom
// holes yet, goes straight on to the hole editor.
void CProgettoPageAllegg::OnApplySelected()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    ReadValues();
    ApplyToFormers(row, row);
    const int n = m_pProgetto->Formers.GetSize();
    const CAlleggs& holes = row < n ? m_pProgetto->Formers.GetAt(row)->CustomAlleggs
                                    : m_pProgetto->FormersAngled.GetAt(row - n)->CustomAlleggs;
    // ApplyToFormers has reloaded the members from this same row, so m_nMode is still the mode
    // just applied.
    if (m_nMode == 2 && holes.GetSize() == 0)
        OnCustomizeHoles();
}

void CProgettoPageAllegg::OnApplyRange()
{
    ReadValues();
    ApplyToFormers(m_nFrom, m_nTo);
}

// Opens the custom hole editor on the selected former and rebuilds its holes from the result. The
// former is switched to custom mode before the editor opens and stays in it however the editor
// ends.
void CProgettoPageAllegg::OnCustomizeHoles()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    // Held off for as long as the editor is open and turned on again below, so that the preview
    // does not take the focus from it.
    m_pPreview->m_bTakeFocus = FALSE;
    const int n = m_pProgetto->Formers.GetSize();
    CElementEditRequest request;
    request.project = m_pProgetto;
    request.elementKind = 2;
    // Exactly one of the two pointers is set for a valid row; the kinds are separate classes and
    // need their own branches.
    COrdinata* f = row < n ? m_pProgetto->Formers.GetAt(row) : nullptr;
    COrdinataAngled* a = row < n ? nullptr : m_pProgetto->FormersAngled.GetAt(row - n);
    if (f)
    {
        f->APPLICA_ALLEGG = 2;
        f->SpessoreAlleggMM = m_dThickness;
        // The request points at the former's own hole list, not at a copy, so the former must stay
        // in place during the edit.
        request.holes = &f->CustomAlleggs;
        request.outline = &f->Shape;
    }
    else if (a)
    {
        a->APPLICA_ALLEGG = 2;
        request.holes = &a->CustomAlleggs;
        // An angled former is outlined by its first cut curve, and the outline is null while it
        // has none.
        request.outline = a->CurvesFormerCuts.GetSize() > 0 ? a->CurvesFormerCuts.GetAt(0) : nullptr;
    }
    if (request.holes)
    {
        // The editor is optional; without one the holes are still rebuilt for the custom mode set
        // above.
        if (const ElementEditDialog& editor = ShapeEditorDialogs().customHoles)
            editor(request);
        if (f)
            f->ApplyLighteningHoles(*m_pProgetto);
        else
            a->ApplyLighteningHoles(*m_pProgetto);
    }
    m_pPreview->m_bTakeFocus = TRUE;
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
    RefreshFormersList();
}

// Redraws the preview for the selected former and loads its settings into the members and
// controls. Without a selection the drawing is left empty and the members keep their values.
void CProgettoPageAllegg::ShowCurrentFormer()
{
    CGVKCurves& c = *m_pDrawing->curves;
    c.DeleteContents();
    const int row = GetSelectedRow();
    const int n = m_pProgetto->Formers.GetSize();
    COrdinata* f = row >= 0 && row < n ? m_pProgetto->Formers.GetAt(row) : nullptr;
    // Row -1 leaves both pointers null, even with no plain formers, because the row is compared
    // with n and n is never below 0.
    COrdinataAngled* a = row >= n ? m_pProgetto->FormersAngled.GetAt(row - n) : nullptr;
    const bool formers = m_previewOptions.Shows(CPreviewCustomization::kFormers);
    CRectD r;
    bool haveExtents = false;
    if (f)
    {
        f->AddPreviewEntities(*m_pProgetto, &c, &m_previewOptions, FALSE, FALSE, FALSE, FALSE);
        if (formers)
            c.Append(&f->CurvesLightening, FALSE, nullptr, FALSE);
        // The spar sections themselves: the slotted stage is the whole part without its
        // holes, and laid over the holed part it filled the openings.
        if (m_previewOptions.Shows(CPreviewCustomization::kSpars))
            c.Append(&f->CurvesSpars, FALSE, nullptr, FALSE);
        f->Shape.GetExtents(&r);
        haveExtents = true;
    }
    else if (a)
    {
        if (formers)
            c.Append(&a->CurvesLightening, FALSE, nullptr, FALSE);
        // Unlike the plain former's shape, the cuts are measured afresh here, and without any cut
        // there is no extent to draw reference lines for.
        a->CurvesFormerCuts.RecalcExtents(FALSE);
        r = a->CurvesFormerCuts.extents;
        haveExtents = a->CurvesFormerCuts.GetSize() > 0;
    }
    if (haveExtents && m_previewOptions.Shows(CPreviewCustomization::kReferenceLines))
    {
        // Each axis line runs a tenth of the size past the outline at both ends: from -100 to 100
        // the width is 200, dx is 20 and the line goes from -120 to 120. The absolute sizes and
        // the min and max make this work whichever way up the rectangle is.
        const double dx = 0.1 * std::fabs(r.Width()), dy = 0.1 * std::fabs(r.Height());
        AddLine(c, std::min(r.left, r.right) - dx, 0.0, std::max(r.left, r.right) + dx, 0.0);
        AddLine(c, 0.0, std::min(r.top, r.bottom) - dy, 0.0, std::max(r.top, r.bottom) + dy);
    }
    // Comes after the last curve is added, so that the fit in ShowPreviewDrawing takes in the
    // reference lines too.
    c.RecalcExtents(FALSE);
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    // Generic because both former classes use the same field names.
    auto load = [this](const auto& g)
    {
        m_nMode = std::clamp(g.APPLICA_ALLEGG, 0, 2);
        m_bKeepVert = g.ALLEGG_KEEP_VERT;
        m_bKeepHor = g.ALLEGG_KEEP_ORIZZ;
        m_nHorKind = std::clamp(g.TipoAlleggOrizz, 0, 3);
        // Taken as stored; the floor is applied when UpdateControls reads the edit back, so a
        // stored 0.5 ends as 1.0 in m_dThickness.
        m_dThickness = g.SpessoreAlleggMM;
        m_dHorY = g.YAlleggOrizzMM;
    };
    if (f)
        load(*f);
    else if (a)
        load(*a);
    // This order matters: UpdateControls reads the controls, and run first it would overwrite the
    // loaded settings with those of the former shown before.
    ShowValues();
    UpdateControls();
}

/*
 * Lets the user give straight formers a thickness and two slot switches, either on the selected
 * former or on a range. The values travel through five members: ReadControls fills them from the
 * widgets, ApplyToFormers writes three of them to the formers, and ShowCurrentFormer loads those
 * three back from the selected row and draws its outline. FillFormersList rebuilds the table from
 * the project after a change and ends by showing the selected former again. OnInitDialog has to
 * run before the page is used, because it sets the project pointer that these methods follow.
 */
#include "wizard/ProgettoPageSpessOrd.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Lower limit for what ReadControls accepts: an entry of 0.05 becomes 0.1, while 0.1 itself
// passes.
constexpr double kMinThicknessMM = 0.1;
constexpr int kUnselectedLineStyle = 2;

// Reference lines y = 0 and x = 0 across the extents grown by 10 %.
void AddReferenceLines(CGVKCurves* target, CRectD extents)
{
    // The rectangle is passed by value, so growing it leaves the caller's extents as they were.
    extents.InflatePercent(10.0);
    auto horizontal = std::make_unique<CCadObject>();
    horizontal->SetLine(MakeVertex(extents.left, 0.0), MakeVertex(extents.right, 0.0), CAD_OBJ_LINE);
    auto vertical = std::make_unique<CCadObject>();
    vertical->SetLine(MakeVertex(0.0, extents.bottom), MakeVertex(0.0, extents.top), CAD_OBJ_LINE);
    // Colour and pen are set while the two pointers still own the lines; after the moves below
    // both are empty and the curves own the objects.
    for (auto* line : {horizontal.get(), vertical.get()})
    {
        line->SetColor(1);
        line->penStyle = kUnselectedLineStyle;
    }
    target->Adopt(std::move(horizontal));
    target->Adopt(std::move(vertical));
}
} // namespace

CProgettoPageSpessOrd::CProgettoPageSpessOrd()
    : CProgettoPageBase(IDD, "5 - Formers thickness and advanced options setting :"),
      m_pDrawing(std::make_unique<CCadDrawing>())
{
    // The curve container is created once here. ShowCurrentFormer empties and refills it for each
    // former instead of replacing it.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    const CDialUnitaMisura unit;
    auto* grid = new QGridLayout(Body());
    auto* settings = new QVBoxLayout;
    auto* thicknessRow = new QHBoxLayout;
    thicknessRow->addWidget(new QLabel("Thickness:", Body()));
    m_pThickness = new CEditDoubleUMPos(Body());
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    thicknessRow->addWidget(m_pThickness);
    auto* unitLabel = new QLabel(unit.GetUnitAbbrev().ToQString(), Body());
    SetDlgCtrlID(unitLabel, IDC_UNIT);
    thicknessRow->addWidget(unitLabel);
    thicknessRow->addStretch(1);
    settings->addLayout(thicknessRow);
    settings->addWidget(new QLabel("Note:", Body()));
    auto* note =
        new QLabel("Setting the formers thickness is required  only if you then will apply Shaped spars or "
                   "crossing Angled Formers.",
                   Body());
    note->setWordWrap(true);
    settings->addWidget(note);
    settings->addWidget(new QLabel("Advanced settings:", Body()));
    m_pSlots = new QCheckBox("Affected by Wing/Rudder Slots and Fairings and by Canopy Slots(1)", Body());
    SetDlgCtrlID(m_pSlots, IDC_SLOTS);
    settings->addWidget(m_pSlots);
    m_pSparSlots = new QCheckBox("Apply Spar slots (2)", Body());
    SetDlgCtrlID(m_pSparSlots, IDC_SPAR_SLOTS);
    settings->addWidget(m_pSparSlots);
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    m_pApplySelected = button(IDC_APPLY_SELECTED, "Apply to the selected Former");
    settings->addWidget(m_pApplySelected);
    m_pApplyRange = button(IDC_APPLY_RANGE, "Apply to the  Formers range :");
    settings->addWidget(m_pApplyRange);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel("from #", Body()));
    m_pFrom = new CEditIntPos(Body());
    SetDlgCtrlID(m_pFrom, IDC_FROM);
    rangeRow->addWidget(m_pFrom);
    rangeRow->addWidget(new QLabel("to #", Body()));
    m_pTo = new CEditIntPos(Body());
    SetDlgCtrlID(m_pTo, IDC_TO);
    rangeRow->addWidget(m_pTo);
    settings->addLayout(rangeRow);
    settings->addStretch(1);
    grid->addLayout(settings, 0, 0);

    auto* group = new QGroupBox(" Formers: ", Body());
    auto* inner = new QGridLayout(group);
    inner->addWidget(new QLabel("Formers list:", group), 0, 0);
    m_pList = new QTreeWidget(group);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setColumnCount(6);
    m_pList->setHeaderLabels({LoadResString(64115).ToQString(), LoadResString(64116).ToQString(),
                              LoadResString(64117).ToQString(), LoadResString(64213).ToQString(), "(1)",
                              "(2)"});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One width per column. A new column also needs a higher column count, a header label and a
    // setText call in FillFormersList.
    const int widths[6] = {60, 60, 100, 100, 40, 40};
    for (int c = 0; c < 6; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    m_pList->setMinimumWidth(400);
    inner->addWidget(m_pList, 1, 0, 2, 1);
    inner->addWidget(new QLabel("Preview of selected Former:", group), 0, 1);
    m_pPreview = MakePagePreview(group, IDC_PREVIEW);
    inner->addWidget(m_pPreview, 1, 1);
    auto* previewButtons = new QHBoxLayout;
    m_pCustomize = button(IDC_CUSTOMIZE, "Preview picture customization");
    m_p3D = button(IDC_3D, "3D Preview");
    previewButtons->addWidget(m_pCustomize);
    previewButtons->addWidget(m_p3D);
    inner->addLayout(previewButtons, 2, 1);
    inner->setColumnStretch(1, 1);
    inner->setRowStretch(1, 1);
    grid->addWidget(group, 0, 1);
    grid->setColumnStretch(1, 1);

    // The tree sends this signal for selection changes made by code as well as by the user, which
    // is why FillFormersList blocks it during a rebuild.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowCurrentFormer(); });
    connect(m_pApplySelected, &QPushButton::clicked, this, [this] { OnApplySelected(); });
    connect(m_pApplyRange, &QPushButton::clicked, this, [this] { OnApplyRange(); });
    connect(m_pCustomize, &QPushButton::clicked, this, [this] { OnCustomize(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
}

CProgettoPageSpessOrd::~CProgettoPageSpessOrd()
{
    // The viewer is a child widget, deleted by the QWidget base after this class's own members are
    // gone. Clearing its plain pointer keeps it from reaching a drawing that no longer exists.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageSpessOrd::OnInitDialog()
{
    TraceCall("CProgettoPageSpessOrd::OnInitDialog()");
    // Comes first because it hands the page its project; until then ShowCurrentFormer returns
    // early on a null m_pProgetto.
    InitPage(&GetWizard()->GetProject());
    m_nSlots = 1;
    m_nSparSlots = 1;
    // The viewer borrows the drawing; m_pDrawing stays the owner.
    m_pPreview->m_pDrawing = m_pDrawing.get();
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange})
        b->SetIcon(kIconApply, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pApplySelected, m_pApplyRange, m_p3D, m_pCustomize})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageSpessOrd::OnSetActive()
{
    TraceCall("CProgettoPageSpessOrd::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
    m_nFirst = 0;
    // Zero-based and inclusive: 12 formers give 0 to 11, shown as 1 to 12. With no formers it is
    // -1, and the apply loop then does nothing.
    m_nLast = m_pProgetto->Formers.GetSize() - 1;
    m_dThickness = 3.0;
    m_nSlots = 1;
    m_nSparSlots = 1;
    // The defaults are shown before the list is filled, because filling it ends in
    // ShowCurrentFormer, which replaces thickness and switches with those of a selected former.
    // With no row selected, 3 mm and both switches on remain.
    UpdateControls();
    FillFormersList();
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageSpessOrd::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageSpessOrd::OnWizardNext()
{
    TraceCall("CProgettoPageSpessOrd::OnWizardNext()");
    // The project takes its step before ShowProjectPage is called. The controls are not read here,
    // so values that were typed but not applied never reach the formers, and OnSetActive resets
    // them on return.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageSpessOrd::OnWizardBack()
{
    TraceCall("CProgettoPageSpessOrd::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageSpessOrd::PreTranslateMessage(QObject* target, QEvent* event)
{
    // The event type is tested before the cast, since only key events may be treated as QKeyEvent.
    // Returning TRUE ends the handling here, so Escape resets the viewer and does not go on to the
    // base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

void CProgettoPageSpessOrd::UpdateControls()
{
    m_pSlots->setChecked(m_nSlots != 0);
    m_pSparSlots->setChecked(m_nSparSlots != 0);
    // The boxes count formers from 1 like the "#1" labels in the list, while the members count
    // from 0.
    m_pFrom->SetValue(m_nFirst + 1);
    m_pTo->SetValue(m_nLast + 1);
    m_pThickness->SetValue(m_dThickness);
}

void CProgettoPageSpessOrd::ReadControls()
{
    m_nSlots = m_pSlots->isChecked() ? 1 : 0;
    m_nSparSlots = m_pSparSlots->isChecked() ? 1 : 0;
    // The range is limited by Formers alone, as this page does not list the angled formers.
    ReadFormerRange(
        m_pFrom, m_pTo, [this](int* first, int* last) { m_pProgetto->Formers.ClampRange(first, last); },
        &m_nFirst, &m_nLast);
    const double t = m_pThickness->GetValue();
    // NaN and overflow are no thickness: they read as the floor.
    m_dThickness = std::isfinite(t) && t >= kMinThicknessMM ? t : kMinThicknessMM;
}

void CProgettoPageSpessOrd::ApplyToFormers(int first, int last)
{
    COrdinate& formers = m_pProgetto->Formers;
    // Both ends are limited again, so a range reaching outside the list touches just the formers
    // that exist: -2 to 3 in a list of three changes 0, 1 and 2.
    for (int i = std::max(first, 0); i <= last && i < formers.GetSize(); ++i)
    {
        COrdinata* f = formers.GetAt(i);
        f->SpessoreMM = m_dThickness;
        f->SplittedByWingSlots = m_nSlots;
        f->ApplicaSparSlots = m_nSparSlots;
    }
    // Has to follow the loop: it ends in ShowCurrentFormer, which overwrites m_dThickness,
    // m_nSlots and m_nSparSlots with the selected former's values.
    FillFormersList();
    m_pProgetto->DenseFormers.RemoveAll();
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageSpessOrd::FillFormersList()
{
    // Taken before clear(), which drops the selection. It is a row number, so the same position is
    // selected again after the rebuild.
    const int remembered = GetSelectedRow();
    // Stays in force until the method returns, so clearing, adding and reselecting rows do not
    // each redraw the preview. The handler therefore has to be called by hand at the end.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    const CDialUnitaMisura unit;
    const COrdinate& formers = m_pProgetto->Formers;
    for (int i = 0; i < formers.GetSize(); ++i)
    {
        const COrdinata& f = *formers.GetAt(i);
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(0, QString("#%1").arg(i + 1));
        // The former stores half its width. HalfWidthMM 50 and HeightMM 80 read "100 x 80 mm", or
        // "3.94 x 3.15 in" after dividing by 25.4.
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
        row->setText(3, unit.FormatWithUnit(f.SpessoreMM, 2, 3).ToQString());
        row->setText(4, f.SplittedByWingSlots ? "X" : "");
        row->setText(5, f.ApplicaSparSlots ? "X" : "");
    }
    SelectListRow(m_pList, remembered, false);
    // A 3D view needs at least two formers as well as an available preview dialog; On3DPreview
    // checks the number of formers again.
    m_p3D->setEnabled(formers.GetSize() > 1 && CProgetto::HasPreviewDialog());
    ShowCurrentFormer();
}

int CProgettoPageSpessOrd::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

void CProgettoPageSpessOrd::ShowCurrentFormer()
{
    const int row = GetSelectedRow();
    // With no row selected the method leaves the picture and the control values untouched.
    if (row < 0 || !m_pProgetto || !m_pDrawing->curves)
        return;
    const COrdinata* f = m_pProgetto->Formers.GetAt(row);
    if (!f)
        return;
    CGVKCurves* target = m_pDrawing->curves.get();
    target->DeleteContents();
    // The region is built from a copy, so the project's own shape is not handed to the drawing
    // code.
    const std::unique_ptr<CCadObject> outline = f->Shape.Clone();
    if (m_previewOptions.Shows(CPreviewCustomization::kFormers))
    {
        auto region = std::make_unique<CCadObject>();
        // A former without a shape shows no region.
        if (region->SetRegionFrom(*outline, FALSE, FALSE, TRUE))
        {
            region->SetRegionFillColor(40);
            target->Adopt(std::move(region));
        }
    }
    if (m_previewOptions.Shows(CPreviewCustomization::kReferenceLines))
    {
        // The shape is measured in a container of its own, so the reference lines get the same
        // length whether or not the former's region is being drawn.
        CGVKCurves measure;
        measure.Adopt(f->Shape.Clone());
        measure.RecalcExtents(FALSE);
        const CRectD extents = measure.extents;
        // An empty or non-finite outline has no usable size, and the lines are then left out.
        if (std::isfinite(extents.Width()) && !extents.IsRectNull())
            AddReferenceLines(target, extents);
    }
    // Runs after the reference lines are added, so the extents include them when the view is
    // fitted.
    target->RecalcExtents(FALSE);
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
    // Loads the former's settings into the members and then the widgets, so an apply without
    // further edits writes back what this former already has, subject to the thickness floor. The
    // range members are not touched.
    m_dThickness = f->SpessoreMM;
    m_nSlots = f->SplittedByWingSlots;
    m_nSparSlots = f->ApplicaSparSlots;
    UpdateControls();
}

void CProgettoPageSpessOrd::OnApplySelected()
{
    // The row number is also the index in Formers, because the list is filled in that order.
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    ReadControls();
    ApplyToFormers(row, row);
}

void CProgettoPageSpessOrd::OnApplyRange()
{
    // Reads the widgets at the moment of the click, since no signal of the edit boxes or check
    // boxes updates the members earlier.
    ReadControls();
    ApplyToFormers(m_nFirst, m_nLast);
}

void CProgettoPageSpessOrd::OnCustomize()
{
    CDialPreviewCustomization dialog(m_previewOptions, this);
    // Redrawing also reloads the three settings from the selected former, so entries not yet
    // applied are replaced.
    if (dialog.DoModal() == IDOK)
        ShowCurrentFormer();
}

void CProgettoPageSpessOrd::On3DPreview()
{
    if (m_pProgetto->Formers.GetSize() < 2)
        return;
    m_pProgetto->Create3DPreviewExternalShape(&m_previewOptions, nullptr, -1);
}

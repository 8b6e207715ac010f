/*
 * Builds the wizard page that sets how the fuselage is sheeted and keeps the project, the formers
 * list and the former preview in step. A change to the type, the uniform thickness or a part goes
 * into the project first; Reapply then drops the dense formers, applies the sheeting to the
 * formers again, refills the list and marks the project modified. The list selection drives
 * ShowFormerPreview, which redraws the chosen former into m_pDrawing, the drawing shown by the
 * viewer. OnInitDialog has to run before the handlers, because it sets the project they write to.
 */
#include "wizard/ProgettoPageCoperture.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/EditDouble.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/DialSheeting.h"
#include "project/Progetto.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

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
// Floor in millimetres for the uniform thickness, applied in OnApplyUniform.
constexpr double kMinUniformMM = 0.5;
constexpr int kDottedPen = 2;

// Holds the replaceable dialog runner in a function-local static, so it is constructed on first
// use whatever the order of static initialisation. It starts empty, and empty selects the real
// dialog.
CProgettoPageCoperture::SheetingDialogRunner& RunnerHook()
{
    static CProgettoPageCoperture::SheetingDialogRunner runner;
    return runner;
}

// The answer comes from m_bApplied and not from the result of DoModal, so what counts is whether
// the dialog applied its values, not how it was closed.
bool RunSheetingDialog(int part, CProgetto& project, QWidget* parent)
{
    CDialSheeting dialog(part, parent);
    dialog.m_pProgetto = &project;
    dialog.DoModal();
    return dialog.m_bApplied != 0;
}

// Text of one list cell under custom sheeting. Type 1 and type 2 show the thickness, with the
// shape name in front when withPrefix is set; other types give "No sheeting" and ignore the
// thickness.
CString PartCell(const CDialUnitaMisura& unit, int type, double thickness, bool withPrefix)
{
    const CString value = unit.FormatWithUnit(thickness, 2, 3);
    switch (type)
    {
    case 1:
        return withPrefix ? FormatString("Straight - %s", value.GetString()) : value;
    case 2:
        return withPrefix ? FormatString("Curved - %s", value.GetString()) : value;
    default:
        return "No sheeting";
    }
}
} // namespace

void CProgettoPageCoperture::SetSheetingDialogRunner(SheetingDialogRunner runner)
{
    // Passing an empty function brings the real dialog back, since OnSetSheeting tests the hook
    // before calling it.
    RunnerHook() = std::move(runner);
}

// Creates the controls and their connections without touching the project, which is not known
// until OnInitDialog.
CProgettoPageCoperture::CProgettoPageCoperture()
    : CProgettoPageBase(IDD, "6 - Sheetings setting:"), m_pDrawing(std::make_unique<CCadDrawing>())
{
    // The drawing needs a curve list from the start: ShowFormerPreview returns without drawing
    // when curves is null.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_previewOptions.Switches[CPreviewCustomization::kUpperSheetings] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kLowerSheetings] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kSideSheetings] = 1;
    m_previewOptions.SwitchOffSheetings3D = 0;
    const CDialUnitaMisura unit;
    auto button = [&](QWidget* parent, int id, const char* text)
    {
        auto* b = new CColorButton(parent);
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto* grid = new QGridLayout(Body());
    auto* typeBox = new QGroupBox(" Sheeting type: ", Body());
    auto* typeGrid = new QGridLayout(typeBox);
    auto* group = new QButtonGroup(this);
    const std::pair<int, const char*> radios[3] = {{IDC_NONE, "No Sheeting at all"},
                                                   {IDC_UNIFORM, "Uniform Sheeting. Thickness = "},
                                                   {IDC_CUSTOM, "Custom Sheeting :"}};
    // The index r is the button's id in the group and also the value ReadType stores in
    // TipoCopertura, so the order of the radios is part of the project data.
    for (int r = 0; r < 3; ++r)
    {
        m_pType[r] = new QRadioButton(radios[r].second, typeBox);
        SetDlgCtrlID(m_pType[r], radios[r].first);
        group->addButton(m_pType[r], r);
    }
    typeGrid->addWidget(m_pType[0], 0, 0, 1, 4);
    typeGrid->addWidget(m_pType[1], 1, 0);
    m_pThickness = new CEditDoubleUMPos(typeBox);
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    typeGrid->addWidget(m_pThickness, 1, 1);
    auto* unitLabel = new QLabel(unit.GetUnitAbbrev().ToQString(), typeBox);
    SetDlgCtrlID(unitLabel, IDC_UNIT);
    typeGrid->addWidget(unitLabel, 1, 2);
    m_pApplyUniform = button(typeBox, IDC_APPLY_UNIFORM, "<- Apply");
    typeGrid->addWidget(m_pApplyUniform, 1, 3);
    typeGrid->addWidget(m_pType[2], 2, 0, 1, 4);
    // The position in this array is the part number used for the project's per-part arrays and for
    // the list columns. The control ids do not follow it (side is 1087, lower is 1088), so a part
    // can't be worked out from its id.
    const std::pair<int, const char*> parts[4] = {{IDC_UPPER, "Set Upper sheeting"},
                                                  {IDC_LOWER, "Set Lower sheeting"},
                                                  {IDC_SIDE, "Set Side sheeting"},
                                                  {IDC_INTERNAL_SIDE, "Set Internal Side sheeting"}};
    // Two buttons per row, each two columns wide: part 0 lands on row 3 column 1, part 1 on row 3
    // column 3, part 2 on row 4 column 1 and part 3 on row 4 column 3.
    for (int p = 0; p < 4; ++p)
    {
        m_pPart[p] = button(typeBox, parts[p].first, parts[p].second);
        typeGrid->addWidget(m_pPart[p], 3 + p / 2, 1 + (p % 2) * 2, 1, 2);
    }
    grid->addWidget(typeBox, 0, 0);
    auto* previewButtons = new QVBoxLayout;
    m_pAdvanced = new QCheckBox("Use advanced Sheeting 3D preview", Body());
    SetDlgCtrlID(m_pAdvanced, IDC_ADVANCED_PREVIEW);
    previewButtons->addWidget(m_pAdvanced);
    m_pCustomize = button(Body(), IDC_CUSTOMIZE, "Preview picture customization");
    previewButtons->addWidget(m_pCustomize);
    m_p3D = button(Body(), IDC_3D, "3D Preview");
    previewButtons->addWidget(m_p3D);
    previewButtons->addStretch(1);
    grid->addLayout(previewButtons, 0, 1);

    auto* previewBox = new QGroupBox(" Preview: ", Body());
    auto* previewGrid = new QGridLayout(previewBox);
    previewGrid->addWidget(new QLabel("Formers list:", previewBox), 0, 0);
    m_pList = new QTreeWidget(previewBox);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setColumnCount(5);
    m_pList->setHeaderLabels(
        {"Number:", "Upper sheeting:", "Lower sheeting:", "Side sheeting:", "Internal Side sheeting:"});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->header()->resizeSection(0, 60);
    for (int c = 1; c < 5; ++c)
        m_pList->header()->resizeSection(c, 120);
    m_pList->setMinimumWidth(420);
    previewGrid->addWidget(m_pList, 1, 0);
    previewGrid->addWidget(new QLabel("Preview of selected Former:", previewBox), 0, 1);
    m_pPreview = MakePagePreview(previewBox, IDC_PREVIEW);
    previewGrid->addWidget(m_pPreview, 1, 1);
    previewGrid->setColumnStretch(1, 1);
    grid->addWidget(previewBox, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // idClicked reports user clicks and not setChecked, so OnSetActive can set the radio without
    // reapplying the sheeting.
    connect(group, &QButtonGroup::idClicked, this, [this] { OnSheetingTypeChanged(); });
    connect(m_pApplyUniform, &QPushButton::clicked, this, [this] { OnApplyUniform(); });
    for (int p = 0; p < 4; ++p)
        connect(m_pPart[p], &QPushButton::clicked, this, [this, p] { OnSetSheeting(p); });
    connect(m_pAdvanced, &QCheckBox::clicked, this, [this] { OnAdvancedPreview(); });
    connect(m_pCustomize, &QPushButton::clicked, this, [this] { OnPreviewCustomization(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    // Unlike the click signals, this one also fires on changes made by code, which is why
    // RefreshFormersList blocks it while refilling.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowFormerPreview(); });
}

CProgettoPageCoperture::~CProgettoPageCoperture()
{
    // m_pDrawing is a member and dies before the base class deletes the child widgets. Clearing
    // the pointer keeps the viewer from holding a destroyed drawing in between.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageCoperture::OnInitDialog()
{
    TraceCall("CProgettoPageCoperture::OnInitDialog()");
    // Comes first because the next line already reads m_pProgetto.
    InitPage(&GetWizard()->GetProject());
    m_pThickness->SetValue(m_pProgetto->SpessoreCoperturaUniformeMM);
    m_pPreview->m_pDrawing = m_pDrawing.get();
    for (CColorButton* b : {m_pApplyUniform, m_pPart[0], m_pPart[1], m_pPart[2], m_pPart[3]})
        b->SetIcon(kIconApply, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    m_pCustomize->SetIcon(kIconWeight, 0);
    for (CColorButton* b :
         {m_pApplyUniform, m_pPart[0], m_pPart[1], m_pPart[2], m_pPart[3], m_p3D, m_pCustomize})
        b->SetFlat(FALSE);
    return TRUE;
}

// Copies the project into the radios and the check box before UpdateControls runs. UpdateControls
// reads those same controls back into the project, so the other order would overwrite the stored
// type and preview flag with stale control states.
BOOL CProgettoPageCoperture::OnSetActive()
{
    TraceCall("CProgettoPageCoperture::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
    // Keeps the index inside the three radios: a stored 5 selects "Custom".
    const int type = std::clamp(m_pProgetto->TipoCopertura, 0, 2);
    m_pType[type]->setChecked(true);
    m_pAdvanced->setChecked(m_pProgetto->USA_STL_PER_PREVIEW_FIANCATE != 0);
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    RefreshFormersList();
    UpdateControls();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageCoperture::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageCoperture::OnWizardNext()
{
    TraceCall("CProgettoPageCoperture::OnWizardNext()");
    // The project moves to its next step first, so that ShowProjectPage finds the new step.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageCoperture::OnWizardBack()
{
    TraceCall("CProgettoPageCoperture::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageCoperture::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Escape ends the viewer's interaction and is consumed here, so the base class does not
        // get to act on the key.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

int CProgettoPageCoperture::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

// Rebuilds the rows from the project, puts the selection back on the same row and redraws the
// preview once.
void CProgettoPageCoperture::RefreshFormersList()
{
    // Has to be read before clear() removes the selection.
    const int remembered = GetSelectedRow();
    {
        // Without the blocker, clearing the list would call ShowFormerPreview in the middle of the
        // rebuild.
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        const CDialUnitaMisura unit;
        const COrdinate& formers = m_pProgetto->Formers;
        const int type = m_pProgetto->TipoCopertura;
        const CString uniform = FormatString(
            "Uniform - %s", unit.FormatWithUnit(m_pProgetto->SpessoreCoperturaUniformeMM, 2, 3).GetString());
        for (int i = 0; i < formers.GetSize(); ++i)
        {
            const COrdinata& f = *formers.GetAt(i);
            auto* row = new QTreeWidgetItem(m_pList);
            row->setText(0, QString("#%1").arg(i + 1));
            // With a uniform type and a former whose TipoOrdinata is 1, the four cells read
            // uniform, uniform, "Not Available" and "No sheeting": the internal side has no
            // uniform value, so it keeps the default text.
            for (int p = 0; p < 4; ++p)
            {
                CString cell = "No sheeting";
                if (type == 1 && p < 2)
                    cell = uniform;
                else if (type == 1 && p == 2)
                    cell = f.TipoOrdinata == 1 ? CString("Not Available") : uniform;
                else if (type == 2)
                    cell = PartCell(unit, f.TipoCoperturaParte[p], f.SpessoreCoperturaParteMM[p], p < 2);
                // Column 0 holds the former number, hence the shift by one.
                row->setText(1 + p, cell.ToQString());
            }
        }
    }
    SelectListRow(m_pList, remembered, false);
    // Called directly so that the picture is redrawn even when the restored selection raises no
    // signal, for example after a thickness change on the same row.
    ShowFormerPreview();
}

void CProgettoPageCoperture::ReadType()
{
    // The group lets one radio be checked at a time. With none checked the stored type stays as it
    // is.
    for (int r = 0; r < 3; ++r)
        if (m_pType[r]->isChecked())
            m_pProgetto->TipoCopertura = r;
    m_pProgetto->USA_STL_PER_PREVIEW_FIANCATE = m_pAdvanced->isChecked() ? 1 : 0;
}

// Reads the controls into the project first, so the enabled states follow what the user sees. It
// does not mark the project modified; the callers do that where a real change was made.
void CProgettoPageCoperture::UpdateControls()
{
    ReadType();
    const int type = m_pProgetto->TipoCopertura;
    m_pThickness->setEnabled(type == 1);
    m_pApplyUniform->setEnabled(type == 1);
    m_pPart[0]->setEnabled(type == 2);
    m_pPart[1]->setEnabled(type == 2);
    const COrdinate& formers = m_pProgetto->Formers;
    // The two side buttons need at least one former with TipoOrdinata 0. An empty formers list
    // leaves them disabled.
    bool rounded = false;
    for (int i = 0; i < formers.GetSize(); ++i)
        rounded = rounded || formers.GetAt(i)->TipoOrdinata == 0;
    m_pPart[2]->setEnabled(type == 2 && rounded);
    m_pPart[3]->setEnabled(type == 2 && rounded);
}

// The sequence matters: the dense formers are emptied so that On3DPreview builds them again, and
// the sheeting is applied before the list and preview are drawn from it.
void CProgettoPageCoperture::Reapply(bool updateControls)
{
    m_pProgetto->DenseFormers.RemoveAll();
    m_pProgetto->Formers.ApplySheeting(TRUE);
    RefreshFormersList();
    if (updateControls)
        UpdateControls();
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageCoperture::OnSheetingTypeChanged()
{
    // The new type must be in the project before Reapply, which fills the list cells according to
    // TipoCopertura.
    ReadType();
    Reapply(true);
}

void CProgettoPageCoperture::OnApplyUniform()
{
    // A typed 1.5 mm is stored as 1.5, while 0.3 becomes 0.5. The type itself does not change
    // here, so Reapply is told to leave the enabled states alone.
    const double t = m_pThickness->GetValue();
    // NaN and overflow read as the floor; the edit keeps what was typed.
    m_pProgetto->SpessoreCoperturaUniformeMM = std::isfinite(t) && t > kMinUniformMM ? t : kMinUniformMM;
    Reapply(false);
}

void CProgettoPageCoperture::OnSetSheeting(int part)
{
    // The viewer is kept from taking the focus while the dialog is up, and gets that ability back
    // afterwards whether or not the dialog applied.
    m_pPreview->m_bTakeFocus = FALSE;
    const bool applied =
        RunnerHook() ? RunnerHook()(part, *m_pProgetto, this) : RunSheetingDialog(part, *m_pProgetto, this);
    if (applied)
        Reapply(true);
    m_pPreview->m_bTakeFocus = TRUE;
}

// Does the project side of Reapply but skips the list, since the preview flag does not appear in
// its cells.
void CProgettoPageCoperture::OnAdvancedPreview()
{
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
    ReadType();
    m_pProgetto->DenseFormers.RemoveAll();
    m_pProgetto->Formers.ApplySheeting(TRUE);
}

void CProgettoPageCoperture::On3DPreview()
{
    // The dense formers are built on demand and reused by later previews until Reapply or
    // OnAdvancedPreview empties them.
    if (m_pProgetto->DenseFormers.GetSize() == 0)
        m_pProgetto->ApplySheetingThroughDenseFormers(true);
    m_pProgetto->Create3DPreviewSheetings(&m_previewOptions);
}

void CProgettoPageCoperture::OnPreviewCustomization()
{
    CDialPreviewCustomization dialog(m_previewOptions, this);
    if (dialog.DoModal() == IDOK)
        ShowFormerPreview();
}

void CProgettoPageCoperture::ShowFormerPreview()
{
    const int row = GetSelectedRow();
    // With no row selected the previous picture stays in place.
    if (row < 0 || !m_pProgetto || !m_pDrawing->curves)
        return;
    const COrdinata* f = m_pProgetto->Formers.GetAt(row);
    if (!f)
        return;
    CGVKCurves* target = m_pDrawing->curves.get();
    target->DeleteContents();
    if (m_previewOptions.Shows(CPreviewCustomization::kFormers))
    {
        // A clone is drawn because the colour is changed and the list takes ownership; the
        // project's own shape must stay untouched.
        std::unique_ptr<CCadObject> copy = f->Shape.Clone();
        copy->SetRegionFillColor(40);
        target->Adopt(std::move(copy));
    }
    f->AddPreviewEntities(*m_pProgetto, target, &m_previewOptions, FALSE, FALSE, FALSE, FALSE);
    // The former's outline is measured in a list of its own, so the length of the axis lines
    // depends on the shape alone and not on the sheetings just added.
    CGVKCurves measure;
    measure.Adopt(f->Shape.Clone());
    measure.RecalcExtents(FALSE);
    CRectD extents = measure.extents;
    if (m_previewOptions.Shows(CPreviewCustomization::kReferenceLines) && std::isfinite(extents.Width()) &&
        !extents.IsRectNull())
    {
        // Widens the box so that the axis lines run past the outline.
        extents.InflatePercent(10.0);
        auto horizontal = std::make_unique<CCadObject>();
        horizontal->SetLine(MakeVertex(extents.left, 0.0), MakeVertex(extents.right, 0.0), CAD_OBJ_LINE);
        auto vertical = std::make_unique<CCadObject>();
        vertical->SetLine(MakeVertex(0.0, extents.bottom), MakeVertex(0.0, extents.top), CAD_OBJ_LINE);
        // The lines are styled through raw pointers while the unique_ptrs still own them; after
        // the two Adopt calls below, horizontal and vertical are empty.
        for (auto* line : {horizontal.get(), vertical.get()})
        {
            line->SetColor(1);
            line->penStyle = kDottedPen;
        }
        target->Adopt(std::move(horizontal));
        target->Adopt(std::move(vertical));
    }
    // The extents are taken again once the last entity is in, ahead of the zoom.
    target->RecalcExtents(FALSE);
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

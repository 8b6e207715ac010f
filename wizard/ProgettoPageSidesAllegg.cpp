/*
 * Edits the lightening holes that the project keeps for each lateral side, and shows them as a
 * list and a drawing. Handlers first read the controls into members, then change the project's
 * holes and end in ChangedHoles, which empties the derived final sides and refreshes the list; the
 * refresh in turn redraws the preview and updates the buttons. An empty final side means it has to
 * be built, which happens on going forward or opening the 3D preview. The methods share m_nSide,
 * so ReadSide has to run before the side's arrays are indexed.
 */
#include "wizard/ProgettoPageSidesAllegg.h"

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
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/StringTable.h"
#include "project/Alleggs.h"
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
// Lower limit in millimetres; ReadValues also falls back to it when the field gives no finite
// number.
constexpr double kMinThicknessMM = 3.0;
// This is 1 / (25.4 * 25.4), so 645.16 mm2 is shown as 1.000 in2.
constexpr double kSquareInchPerMM2 = 0.0015500031000062;
// The text of this resource is used as a format string with one double, so each translation must
// keep exactly one floating point conversion.
constexpr UINT kMsgWeightSaving = 64518;
// Double clicks cycle TipoWeb through 0 to 8. The list uses images 9 and 10 for other geometry
// kinds, so a larger count would make a web mode share an image with them.
constexpr int kAutoModes = 9;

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

CProgettoPageSidesAllegg::CProgettoPageSidesAllegg()
    : CProgettoPageBase(IDD, "12 - Apply optional lightening to lateral sides:"),
      m_pDrawing(std::make_unique<CCadDrawing>())
{
    // ShowPreview dereferences the drawing's curves without a test, so the container has to exist
    // before the first redraw.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto* grid = new QGridLayout(Body());
    auto* left = new QGridLayout;
    left->addWidget(new QLabel("List of lightening holes of", Body()), 0, 0);
    m_pSide = new QComboBox(Body());
    m_pSide->addItems({"Lateral Sides", "Internal lateral Sides"});
    SetDlgCtrlID(m_pSide, IDC_SIDE);
    left->addWidget(m_pSide, 0, 1, 1, 3);
    m_pSaving = new QLabel(Body());
    SetDlgCtrlID(m_pSaving, IDC_SAVING);
    left->addWidget(m_pSaving, 1, 0, 1, 4);
    m_pList = MakePageList(Body(), IDC_LIST);
    m_pList->setHeaderLabels({"#", "Thickness:", "Saved area:", "%"});
    for (int c = 0; c < 4; ++c)
        m_pList->header()->resizeSection(c, c == 0 ? 50 : 80);
    m_pList->setIconSize(QSize(16, 16));
    left->addWidget(m_pList, 2, 0, 1, 4);
    left->addWidget(new QLabel("(Double click an item to change mode)", Body()), 3, 0, 1, 4);
    m_pAdvanced = button(IDC_ADVANCED, "Go to advanced editing...");
    m_pRemove = button(IDC_REMOVE, "Remove selected hole");
    m_pRemoveAll = button(IDC_REMOVE_ALL, "Remove all holes");
    auto* buttons = new QHBoxLayout;
    for (CColorButton* b : {m_pAdvanced, m_pRemove, m_pRemoveAll})
        buttons->addWidget(b);
    left->addLayout(buttons, 4, 0, 1, 4);
    m_pCreate = button(IDC_CREATE, "Automatically create lightening holes in the  Formers range :");
    left->addWidget(m_pCreate, 5, 0, 1, 4);
    QHBoxLayout* range = MakeFormerRangeRow(Body(), "from #", IDC_FROM, IDC_TO, &m_pFrom, &m_pTo);
    range->addWidget(new QLabel("thickness =", Body()));
    m_pThickness = new CEditDoubleUMPos(Body());
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    range->addWidget(m_pThickness);
    m_pUnit = new QLabel(Body());
    SetDlgCtrlID(m_pUnit, IDC_UNIT);
    range->addWidget(m_pUnit);
    left->addLayout(range, 6, 0, 1, 4);
    m_pShowIndex = new QCheckBox("Show Hole index", Body());
    SetDlgCtrlID(m_pShowIndex, IDC_SHOW_INDEX);
    left->addWidget(m_pShowIndex, 7, 0, 1, 2);
    m_pHoles3D = new QCheckBox("Apply Lightening holes to Side sheetings 3D preview", Body());
    SetDlgCtrlID(m_pHoles3D, IDC_HOLES_3D);
    left->addWidget(m_pHoles3D, 8, 0, 1, 4);
    m_p3D = button(IDC_3D, "3D Preview");
    left->addWidget(m_p3D, 9, 0, 1, 2);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    auto* title = new QLabel("Lateral sides preview:", Body());
    SetDlgCtrlID(title, IDC_PLACEHOLDER);
    right->addWidget(title);
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    right->addWidget(m_pPreview, 1);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(1, 1);

    connect(m_pCreate, &QPushButton::clicked, this, [this] { OnCreateHoles(); });
    connect(m_pAdvanced, &QPushButton::clicked, this, [this] { OnAdvancedEditing(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemoveHole(); });
    connect(m_pRemoveAll, &QPushButton::clicked, this, [this] { OnRemoveAllHoles(); });
    // The clicked signal of a check box and the activated signal of a combo box come from the
    // user, not from setChecked or setCurrentIndex. ShowValues and ReadSide can therefore write to
    // these controls without starting the handlers.
    connect(m_pShowIndex, &QCheckBox::clicked, this, [this] { ShowPreview(); });
    connect(m_pHoles3D, &QCheckBox::clicked, this, [this] { OnApplyHolesToSidePreview(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(m_pSide, &QComboBox::activated, this, [this] { OnSideChanged(); });
    // A selection change while the list is being filled, or one that leaves no row selected, does
    // not redraw; RefreshHolesList draws once itself when it is done.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                if (!m_bFilling && GetSelectedHole() >= 0)
                    ShowPreview();
            });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnHolesDblClk(); });
}

CProgettoPageSidesAllegg::~CProgettoPageSidesAllegg()
{
    // The drawing is destroyed with this class's members, before any base class is torn down. The
    // viewer may outlive it and must not keep the pointer.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageSidesAllegg::OnInitDialog()
{
    TraceCall("CProgettoPageSidesAllegg::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    m_pSide->setCurrentIndex(m_nSide);
    // The viewer only borrows the drawing; the page stays its owner and takes the pointer back in
    // the destructor.
    m_pPreview->m_pDrawing = m_pDrawing.get();
    m_pAdvanced->SetIcon(kIconWeight, 0);
    m_pRemove->SetIcon(kIconRemove, 0);
    m_pRemoveAll->SetIcon(kIconRemove, 0);
    m_pCreate->SetIcon(kIconApply, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    for (CColorButton* b : {m_pAdvanced, m_pRemove, m_pRemoveAll, m_pCreate, m_p3D})
        b->SetFlat(FALSE);
    return TRUE;
}

BOOL CProgettoPageSidesAllegg::OnSetActive()
{
    TraceCall("CProgettoPageSidesAllegg::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    // Each visit starts with the whole range again. Indices are zero-based: 12 formers give 0 to
    // 11, shown as 1 to 12, and the max keeps the end at 0 when there are no formers.
    m_nFrom = 0;
    m_nTo = std::max(m_pProgetto->Formers.GetSize() - 1, 0);
    // Must come before the refresh, which reads the side and the index check box back from the
    // controls and would otherwise overwrite the members with old control states.
    ShowValues();
    RefreshHolesList();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageSidesAllegg::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageSidesAllegg::OnWizardNext()
{
    TraceCall("CProgettoPageSidesAllegg::OnWizardNext()");
    // Only empty final sides are built; one that is still filled has not been dropped since its
    // last build and is kept.
    for (int side = 0; side < 2; ++side)
        if (m_pProgetto->LateralSidesFinal[side].GetSize() == 0)
            m_pProgetto->ApplySideLightening(side, true);
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

// Going back does not build the final sides; one left empty here stays so until the user goes
// forward or opens the 3D preview.
LRESULT CProgettoPageSidesAllegg::OnWizardBack()
{
    TraceCall("CProgettoPageSidesAllegg::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageSidesAllegg::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Returning TRUE after the reset keeps Escape from reaching the base class.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

// Returns the hole index stored in the row, or -1 without a selection. The index matches the
// project's holes only until one is removed, so the list must be refreshed after every removal.
int CProgettoPageSidesAllegg::GetSelectedHole() const
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

void CProgettoPageSidesAllegg::ReadSide()
{
    // A combo box without a current item reports -1, which becomes 0. The result is always 0 or 1
    // and can index the per-side arrays.
    m_nSide = std::clamp(m_pSide->currentIndex(), 0, 1);
    // The internal side can be chosen only if it has geometry; otherwise both the member and the
    // combo box go back to side 0, so they stay in agreement.
    if (m_nSide == 1 && m_pProgetto->LateralSides[1].GetSize() == 0)
    {
        m_nSide = 0;
        m_pSide->setCurrentIndex(0);
    }
}

void CProgettoPageSidesAllegg::ShowValues()
{
    m_pSide->setCurrentIndex(m_nSide);
    m_pShowIndex->setChecked(m_bShowIndex != 0);
    m_pHoles3D->setChecked(m_pProgetto->APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE != 0);
    // The fields count formers from 1, while the members count from 0.
    m_pFrom->SetValue(m_nFrom + 1);
    m_pTo->SetValue(m_nTo + 1);
    m_pThickness->SetValue(m_dThickness);
    m_pUnit->setText(IsInch() ? "in" : "mm");
}

void CProgettoPageSidesAllegg::ReadRange()
{
    // The limits come from the project's current formers, passed in as a callback that adjusts
    // both ends together.
    ReadFormerRange(
        m_pFrom, m_pTo, [this](int* first, int* last) { m_pProgetto->Formers.ClampRange(first, last); },
        &m_nFrom, &m_nTo);
}

void CProgettoPageSidesAllegg::ReadValues()
{
    ReadSide();
    m_bShowIndex = m_pShowIndex->isChecked() ? 1 : 0;
    ReadRange();
    const double t = m_pThickness->GetValue();
    // The finite test is needed for infinity, which would pass the comparison. An entry of 1.5
    // gives 3, and 10 stays 10.
    m_dThickness = std::isfinite(t) && t >= kMinThicknessMM ? t : kMinThicknessMM;
}

// Rebuilds the list from the project and also deletes invalid holes from the project on the way,
// so it is more than a display update. It ends by redrawing the preview and updating the controls,
// so callers need not do either.
void CProgettoPageSidesAllegg::RefreshHolesList()
{
    ReadSide();
    // Taken before the clear, which removes the current item; it is used below to select the same
    // row position again.
    const int remembered = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    const bool inch = IsInch();
    CAlleggs& holes = m_pProgetto->GetSideAlleggs(m_nSide);
    const double sideArea = m_pProgetto->LateralSidesArea[m_nSide];
    double total = 0.0;
    m_bFilling = true;
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        int number = 1;
        // The index moves on only for a kept hole. With A, an invalid B and C, removing B at index
        // 1 brings C to index 1, and a plain increment would skip it.
        for (int i = 0; i < holes.GetSize();)
        {
            const CAllegg& h = *holes.GetAt(i);
            if (!h.valid)
            {
                holes.RemoveAt(i);
                continue;
            }
            auto* row = new QTreeWidgetItem(m_pList);
            // The row number and the index advance together, so the number shown is the index plus
            // 1, the same as the label in the preview.
            row->setData(0, Qt::UserRole, i);
            // A hole of kind kAlleggHole shows its web mode as the image; kinds 1 and 2 have fixed
            // images, and any other kind gets image 0.
            const int image = h.TipoGeom == kAlleggHole ? h.TipoWeb
                              : h.TipoGeom == 1         ? 9
                              : h.TipoGeom == 2         ? 10
                                                        : 0;
            row->setData(1, Qt::UserRole, image);
            SetRowImage(row, kSideHoleImages, image);
            row->setText(0, FormatString("%i", number++).ToQString());
            row->setText(1, (inch ? FormatString("%.3lf in", h.ThicknessMM / 25.4)
                                  : FormatString("%.2lf mm", h.ThicknessMM))
                                .ToQString());
            row->setText(2, (inch ? FormatString("%.3lf in2", h.area * kSquareInchPerMM2)
                                  : FormatString("%.1lf mm2", h.area))
                                .ToQString());
            // A side without area gives 0 instead of a division by zero. A hole of 5000 mm2 in a
            // side of 200000 mm2 gives 2.5%.
            const double percent = sideArea > 0.0 ? h.area / sideArea * 100.0 : 0.0;
            row->setText(3, FormatString("%.1lf%%", percent).ToQString());
            total += h.area;
            ++i;
        }
    }
    m_bFilling = false;
    // The text is cleared when there is no hole area or no side area to compare it with.
    m_pSaving->setText(
        total > 1e-7 && sideArea > 0.0
            ? FormatString(LoadResString(kMsgWeightSaving).GetString(), total / sideArea * 100.0).ToQString()
            : QString());
    // Signals are active again here, so selecting a row may already redraw; the call that follows
    // also covers the case where no row gets selected.
    SelectListRow(m_pList, remembered, false);
    ShowPreview();
    UpdateControls();
}

void CProgettoPageSidesAllegg::UpdateControls()
{
    const bool selected = GetSelectedHole() >= 0;
    m_pRemove->setEnabled(selected);
    m_pRemoveAll->setEnabled(selected);
    m_pHoles3D->setVisible(m_pProgetto->USA_STL_PER_PREVIEW_FIANCATE != 0);
    // The choice of side is open only while an internal side exists. The ReadSide at the end
    // brings the selection back to 0 if that side has gone.
    m_pSide->setEnabled(m_pProgetto->LateralSides[1].GetSize() > 0);
    ReadSide();
}

// Rebuilds the whole drawing: the side, its holes with optional numbers, then the base line and
// one numbered line per former. The order matters, because the label size and rows are taken from
// the side alone.
void CProgettoPageSidesAllegg::ShowPreview()
{
    if (!m_pProgetto)
        return;
    // Qt stacks override cursors, so this one nests inside that of OnCreateHoles. A return added
    // further down would have to restore it first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadSide();
    m_bShowIndex = m_pShowIndex->isChecked() ? 1 : 0;
    CGVKCurves& c = *m_pDrawing->curves;
    c.DeleteContents();
    c.RecalcExtents(FALSE);
    // The split form of the side is drawn if there is one, otherwise the plain side.
    const CGVKCurves* side = &m_pProgetto->LateralSidesSplit[m_nSide];
    if (side->GetSize() == 0)
        side = &m_pProgetto->LateralSides[m_nSide];
    c.Append(side, FALSE, nullptr, FALSE);
    c.RecalcExtents(FALSE);
    // A copy taken before holes and labels are added, so they do not affect the text size or the
    // position of the former labels.
    const CRectD r = c.extents;
    const double height = std::fabs(r.Height()), width = std::fabs(r.Width());
    // Label height and row spacing: the larger of 5% of the height and 2% of the width. A side
    // 1000 wide and 100 high gives 20, not 5.
    const double t = 0.05 * height >= 0.02 * width ? 0.05 * height : 0.02 * width;
    const CAlleggs& holes = m_pProgetto->GetSideAlleggs(m_nSide);
    const int selected = GetSelectedHole();
    for (int i = 0; i < holes.GetSize(); ++i)
    {
        const CAllegg& h = *holes.GetAt(i);
        if (!h.valid)
            continue;
        // Remembers where this hole's objects begin, so that only they are recoloured when the
        // hole is selected.
        const int first = c.GetSize();
        c.Append(&h.outlines, FALSE, nullptr, FALSE);
        if (i == selected)
            for (int k = first; k < c.GetSize(); ++k)
            {
                // Regions are filled red; a plain outline is drawn red.
                CCadObject* o = c.GetAt(k);
                if (o->type == CAD_OBJ_REGION)
                    o->SetRegionFillColor(1);
                else
                    o->SetColor(1);
            }
        if (m_bShowIndex && h.outlines.GetSize() > 0)
        {
            // The extents are calculated on a copy, which leaves the project's outlines untouched;
            // the number goes at the centre of the box.
            CGVKCurves copy;
            copy.Append(&h.outlines, FALSE, nullptr, FALSE);
            copy.RecalcExtents(FALSE);
            const CRectD e = copy.extents;
            CCadObject* label = c.AddNew();
            label->SetText(FormatString("%i", i + 1),
                           MakeVertex((e.left + e.right) / 2, (e.top + e.bottom) / 2), 0.0, 0.0,
                           kLabelAlignment, t, CTextStyle());
        }
    }
    const COrdinate& formers = m_pProgetto->Formers;
    const int n = formers.GetSize();
    // The formers are placed along the developed length, so the base line ends at the developed
    // position of the last one, or at 0 without formers.
    m_dMaxPosition = n > 0 ? formers.GetDevelopedLength(formers.GetAt(n - 1)->PosMM) : 0.0;
    AddLine(c, 0.0, 0.0, m_dMaxPosition, 0.0);
    // Min and max are used so that the result does not depend on which way up the rectangle stores
    // its edges.
    const double bottom = std::min(r.top, r.bottom), top = std::max(r.top, r.bottom);
    double previousX = 0.0, y = bottom - t;
    for (int i = 0; i < n; ++i)
    {
        // With t = 20, formers at 100, 105 and 200 get their labels at bottom - 20, bottom - 40
        // and bottom - 20, since only the second is closer than 10 to its neighbour. A run of
        // close formers keeps stepping down, and each line starts at its own label.
        const double x = m_pProgetto->GetFormerDevelopedPosition(i);
        // Close formers take their labels one row lower.
        y = i > 0 && std::fabs(x - previousX) < t / 2.0 ? y - t : bottom - t;
        AddLine(c, x, y, x, top);
        CCadObject* label = c.AddNew();
        label->SetText(FormatString("%i", i + 1), MakeVertex(x, y), 0.0, 0.0, kLabelAlignment, t,
                       CTextStyle());
        previousX = x;
    }
    // Former lines and labels reach below the side, so the extents are taken again before the
    // drawing is shown.
    c.RecalcExtents(FALSE);
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    QApplication::restoreOverrideCursor();
}

// Call this after every change to the holes. It empties the final shape of the current side, or of
// both, so that the next step forward or 3D preview builds it again, then refreshes the page and
// marks it as modified.
void CProgettoPageSidesAllegg::ChangedHoles(bool bothSides)
{
    for (int side = 0; side < 2; ++side)
        if (bothSides || side == m_nSide)
            m_pProgetto->LateralSidesFinal[side].DeleteContents();
    RefreshHolesList();
    SetModified(TRUE);
}

// If the range holds a single former, or the project reports that it created nothing, the list,
// the final side and the modified state stay as they are.
void CProgettoPageSidesAllegg::OnCreateHoles()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadValues();
    // Holes lie between consecutive formers: a range needs two.
    if (m_nFrom < m_nTo && m_pProgetto->CreateSideLighteningHoles(m_nSide, m_nFrom, m_nTo, m_dThickness))
        ChangedHoles(false);
    QApplication::restoreOverrideCursor();
}

void CProgettoPageSidesAllegg::OnAdvancedEditing()
{
    ReadSide();
    // Kept off while the editor is open and turned on again on the way out, so a return added in
    // between must restore it.
    m_pPreview->m_bTakeFocus = FALSE;
    CElementEditRequest request;
    request.project = m_pProgetto;
    // The editor receives a pointer to the project's own holes, not a copy.
    request.holes = &m_pProgetto->GetSideAlleggs(m_nSide);
    request.outline = m_pProgetto->LateralSides[m_nSide].GetAt(0);
    request.elementKind = 0;
    request.area = m_pProgetto->LateralSidesArea[m_nSide];
    // The editor is a callback that may be unset, in which case nothing happens. Only IDOK counts
    // as a change, and then the final shapes of both sides are dropped.
    if (const ElementEditDialog& editor = ShapeEditorDialogs().customHoles)
        if (editor(request) == IDOK)
            ChangedHoles(true);
    m_pPreview->m_bTakeFocus = TRUE;
}

void CProgettoPageSidesAllegg::OnRemoveHole()
{
    ReadSide();
    CAlleggs& holes = m_pProgetto->GetSideAlleggs(m_nSide);
    const int index = GetSelectedHole();
    // This also handles the -1 of an empty selection, so it relies on GetAt giving null for an
    // index out of range.
    if (!holes.GetAt(index))
        return;
    holes.RemoveAt(index);
    ChangedHoles(false);
}

void CProgettoPageSidesAllegg::OnRemoveAllHoles()
{
    ReadSide();
    m_pProgetto->GetSideAlleggs(m_nSide).RemoveAll();
    ChangedHoles(false);
}

void CProgettoPageSidesAllegg::OnApplyHolesToSidePreview()
{
    m_pProgetto->APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = m_pHoles3D->isChecked() ? 1 : 0;
    // The holes themselves are unchanged, so the list is not refreshed; only the final sides are
    // dropped, to be built again under the new setting.
    for (int side = 0; side < 2; ++side)
        m_pProgetto->LateralSidesFinal[side].DeleteContents();
    SetModified(TRUE);
}

void CProgettoPageSidesAllegg::On3DPreview()
{
    // Builds what is still empty, as OnWizardNext does, so the preview has both final sides to
    // work from.
    for (int side = 0; side < 2; ++side)
        if (m_pProgetto->LateralSidesFinal[side].GetSize() == 0)
            m_pProgetto->ApplySideLightening(side, true);
    m_pProgetto->Create3DPreviewSidesAllegg(&m_previewOptions);
}

// Changes only what is shown; the final sides are kept and the page is not marked as modified.
void CProgettoPageSidesAllegg::OnSideChanged()
{
    ReadSide();
    RefreshHolesList();
}

void CProgettoPageSidesAllegg::OnHolesDblClk()
{
    ReadSide();
    CAllegg* h = m_pProgetto->GetSideAlleggs(m_nSide).GetAt(GetSelectedHole());
    // Only holes of kind kAlleggHole have a web mode to cycle; a double click on other kinds does
    // nothing.
    if (!h || h->TipoGeom != kAlleggHole)
        return;
    // The mode wraps around: 8 is followed by (8 + 1) % 9 = 0. The outline is built afterwards
    // because it has to follow the new mode.
    h->TipoWeb = (h->TipoWeb + 1) % kAutoModes;
    h->BuildOutline();
    // The new mode is a change of the project: the holed side is built again and the
    // change is saved.
    ChangedHoles(false);
}

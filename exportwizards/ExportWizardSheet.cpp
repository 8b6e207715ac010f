/*
 * Collects the pieces of a built project, lets the user pick kinds, ranges, sheet size and style
 * on three wizard pages, and turns the choice into drawings that go to an installed callback. The
 * pages share the settings and the drawing list held by the sheet: pages 1 and 2 store their
 * controls there on Next, and page 3 generates the drawings from them each time it becomes active.
 * Collected items largely point into the project and the sides dialog, so those must outlive them.
 * The project's CamWizardDirection holds the last move, 1 forward or -1 back, and page 2 reads it
 * to decide whether to refill its paper list.
 */
#include "exportwizards/ExportWizardSheet.h"

#include "cadeditor/DialTextStyle.h"
#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "controls/PaperSizes.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "nesting/CutPartList.h"
#include "partdialogs/DialSheetingParts.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace
{
// The slot is a function-local static, so it is built on first use and a shell may install a
// handover during start-up. Until then it is empty, which HandOverDrawings tests before it gives
// anything away.
CadDrawingHandover& Handover()
{
    static CadDrawingHandover handover;
    return handover;
}

constexpr const char* kSection = "Export";

const CGVKCurves* FormerOutline(COrdinata& f)
{
    // The former as cut: the last construction stage that holds pieces.
    CGVKCurves* stages[] = {&f.CurvesSplit,       &f.CurvesLightening, &f.CurvesDeckSlots, &f.CurvesSparSlots,
                            &f.CurvesCanopySlots, &f.CurvesAngledCuts, &f.CurvesSheeted};
    // The array runs from the latest stage back to the earliest, so the first non-empty entry
    // wins: with CurvesSplit and CurvesLightening empty and pieces in CurvesDeckSlots, the deck
    // slot stage is returned. A new stage must be inserted at its place in this order.
    for (CGVKCurves* s : stages)
        if (s->GetSize() > 0)
            return s;
    // A former without pieces in any stage has no outline; callers get null and must allow for it.
    return nullptr;
}

// Walks the stages upward until GetStageCurves returns null and remembers the last one with
// pieces. An empty stage does not end the walk: sizes 3, 0, 5, 0 give stage 2. The result is null
// when no stage holds pieces.
const CGVKCurves* LastStage(COrdinataAngled& f)
{
    const CGVKCurves* last = nullptr;
    for (int i = 0; CGVKCurves* s = f.GetStageCurves(i); ++i)
        if (s->GetSize() > 0)
            last = s;
    return last;
}

bool IsChecked(const CDialog* d, int id)
{
    return d->IsDlgButtonChecked(id) == BST_CHECKED;
}
} // namespace

// Replaces the callback installed before. Passing an empty function switches the hand-over off,
// and the drawings then keep their curves.
void SetCadDrawingHandover(CadDrawingHandover handover)
{
    Handover() = std::move(handover);
}

namespace
{
// A fairing's flat ribs (null when not applied) and sheetings as its record holds them.
CDrawExportFairing FairingPieces(const CWingFairingBase& f)
{
    // The record points into the fairing and copies no curves, so it must not outlive the
    // project's fairing lists.
    CDrawExportFairing d;
    d.name = f.Nome;
    d.ribs[0] = f.APPLICA_CENTINA_ESTERNA ? &f.FlatExternalRibs : nullptr;
    d.ribs[1] = f.APPLICA_CENTINA_INTERNA ? &f.FlatInternalRibs : nullptr;
    // A vertical fairing gets no central rib here, even when its central rib flag is set.
    d.ribs[2] = !f.IsVertical() && f.APPLICA_CENTINA_CENTRALE ? &f.FlatCentralRibs : nullptr;
    // The two sheetings are listed without a condition, unlike the ribs, so a fairing with no ribs
    // applied still yields a record.
    d.sheetings = {&f.SheetingUpper, &f.SheetingLower};
    return d;
}
} // namespace

// Appends to the lists in items and clears nothing; a second call on the same object would list
// every fairing and canopy slot twice.
void CollectFairingPieces(CProgetto& project, CDrawExportItems* items)
{
    for (const CWingFairing* f : project.WingFairings)
        items->wingFairings.push_back(FairingPieces(*f));
    for (const CWingFairingVert* f : project.WingFairingsVert)
        items->rudderFairings.push_back(FairingPieces(*f));
    for (const CCanopySlot* c : project.CanopySlots)
    {
        CDrawExportCanopySlot d;
        d.name = c->Nome;
        for (size_t k = 0; k < 3; ++k)
        {
            // Cover k and jig part k of a slot share one index, so the two arrays must stay
            // parallel.
            d.covers[k] = &c->CoversCut[k];
            d.cuttingElements[k] = &c->JigParts[k];
        }
        items->canopySlots.push_back(d);
    }
}

// Takes a snapshot of pointers into the project: it is valid only while the project lives and its
// lists are not changed. The upper and lower sheetings are not included, because they come from
// the sides dialog and are added by CollectItems.
CDrawExportItems CollectDrawExportItems(CProgetto& p)
{
    CDrawExportItems items;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        CDrawExportFormer d;
        // Both outlines are the same container. Spar sections and sheeting travel beside it in
        // their own fields and are not merged into the curves.
        d.partOutline = FormerOutline(*f);
        d.fullOutline = d.partOutline;
        d.shape = &f->Shape;
        d.sparSections = &f->CurvesSpars;
        d.top = f->YUpperMM;
        d.jigVertical[0] = &f->JigElement0;
        d.jigVertical[1] = &f->JigElement1;
        // Cover type 1 contributes one ring, type 2 six separate regions, and any other value
        // leaves the sheeting list empty.
        if (p.TipoCopertura == 1)
            d.sheeting.push_back({&f->SheetingRing, 4});
        else if (p.TipoCopertura == 2)
        {
            const CCadObject* six[] = {&f->UpperSheetingRegion, &f->RightSideRegion,
                                       &f->LeftSideRegion,      &f->LowerSheetingRegion,
                                       &f->RightInternalRegion, &f->LeftInternalRegion};
            // Parallel to the region array: the first four regions get fill 4, and the two
            // internal ones at indexes 4 and 5 get 171. Reordering one array means reordering the
            // other.
            const short fills[] = {4, 4, 4, 4, 171, 171};
            for (int k = 0; k < 6; ++k)
                d.sheeting.push_back({six[k], fills[k]});
        }
        items.formers.push_back(d);
    }
    // Marks where the angled formers begin, since they are appended to the same vector. With 8
    // plain and 2 angled formers, indexes 0 to 7 are plain and 8 and 9 angled, which is also the
    // numbering behind the former ranges of page 1.
    items.plainFormers = p.Formers.GetSize();
    for (int i = 0; i < p.FormersAngled.GetSize(); ++i)
    {
        COrdinataAngled* f = p.FormersAngled.GetAt(i);
        CDrawExportFormer d;
        d.angled = 1;
        d.partOutline = LastStage(*f);
        d.fullOutline = d.partOutline;
        CRectD e;
        // An angled former's top is measured from its outline, where a plain one brings YUpperMM.
        // Without an outline the rectangle stays as constructed.
        if (d.fullOutline)
            d.fullOutline->MeasureExtents(&e, FALSE);
        d.top = e.top;
        items.formers.push_back(d);
    }
    items.sides = &p.LateralSides[0];
    items.sidesInternal = &p.LateralSides[1];
    // Null spars are skipped, so a position in items.spars may differ from the one in the
    // project's list; the positioning type and the name are carried along with the pieces.
    for (int i = 0; i < p.Spars.GetSize(); ++i)
        if (CSpar* s = p.Spars.GetAt(i))
            items.spars.push_back({s->TipoPosizionamento, s->Nome, &s->ShapedParts});
    for (const auto* d : p.DecksVert)
        items.decksVert.push_back(&d->Parts);
    for (const auto* d : p.Decks)
        items.decksHoriz.push_back(&d->Parts);
    for (const auto* b : p.Boxes)
    {
        CDrawExportBox box;
        box.name = b->Nome;
        // Disabled faces are recorded too, with their flag, so that index k means the same face
        // here as in the box.
        for (int k = 0; k < 6; ++k)
            box.faces[static_cast<size_t>(k)] = {b->Sides[k].ENABLED, b->Sides[k].Nome, &b->Sides[k].Pieces};
        items.boxes.push_back(box);
    }
    CollectFairingPieces(p, &items);
    items.jigSpars[0] = &p.JigCurves[0];
    items.jigSpars[1] = &p.JigCurves[1];
    // A borrowed pointer, null when the project has no outline drawing; the project keeps the
    // ownership.
    items.outlineDrawing = p.OutlineDrawing.get();
    return items;
}

// ---- the sheet ----

CExportWizardSheet::CExportWizardSheet(QWidget* parent) : CPropertySheet(107, parent)
{
    // The sheet's unique_ptr members own the pages and AddPage only receives raw pointers. The
    // order of the AddPage calls is the order of the wizard steps.
    m_sidesDialog = std::make_unique<CDialSheetingParts>();
    m_page1 = std::make_unique<CExportWizardPage1>(this);
    m_page2 = std::make_unique<CExportWizardPage2>(this);
    m_page3 = std::make_unique<CExportWizardPage3>(this);
    AddPage(m_page1.get());
    AddPage(m_page2.get());
    AddPage(m_page3.get());
    SetWizardMode();
}

CExportWizardSheet::~CExportWizardSheet()
{
    // The pages must leave the sheet before the unique_ptr members delete them, otherwise the base
    // class would be left with pointers to destroyed pages.
    RemovePage(m_page3.get());
    RemovePage(m_page2.get());
    RemovePage(m_page1.get());
}

// Needs a project, since it is dereferenced without a test; both callers check it first. Adds the
// sheetings of the sides dialog, the disabled ones included with their flag, as pointers into the
// dialog's own list.
CDrawExportItems CExportWizardSheet::CollectItems() const
{
    CDrawExportItems items = CollectDrawExportItems(*project);
    CSheetingPieces& parts = m_sidesDialog->GetParts();
    for (int i = 0; i < parts.GetSize(); ++i)
        if (const CSheetingPiece* part = parts.GetAt(i))
            items.sheetings.push_back({part->Enabled, part->Name, part->Side, &part->Pieces});
    return items;
}

// Measures with the current settings, so page 1 must have stored its choice before page 2 asks.
// Without a project both sizes stay -1.
void CExportWizardSheet::GetLargestElementSize(double* width, double* height)
{
    *width = -1.0;
    *height = -1.0;
    if (!project)
        return;
    const CDrawExportItems items = CollectItems();
    CDrawExport(settings, items, &drawings).GetLargestElementSize(width, height);
}

void CExportWizardSheet::GenerateDrawings()
{
    // The unit is read again at each generation, and a missing unit helper counts as millimetres.
    settings.inch = g_pUnitHelper && g_pUnitHelper->IsInch() ? 1 : 0;
    if (!project)
    {
        // With no project the list is emptied, so that results of an earlier run can neither be
        // previewed nor handed over.
        while (drawings.GetSize() > 0)
            drawings.RemoveAt(drawings.GetSize() - 1);
        return;
    }
    const CDrawExportItems items = CollectItems();
    CDrawExport(settings, items, &drawings).GenerateDrawings();
}

// Numbers come from the list position and the count includes drawings without curves. Three
// drawings of project "Model" become Model_1, Model_2 and Model_3; if the second has no curves it
// is skipped and the others keep _1 and _3. A single drawing gets the plain name.
void CExportWizardSheet::HandOverDrawings()
{
    const int n = drawings.GetSize();
    const CString name = project ? project->ProjectName : CString();
    for (int i = 0; i < n; ++i)
    {
        CCadDrawing* d = drawings.GetAt(i);
        if (!d->curves)
            continue;
        d->curves->RecalcExtents(FALSE);
        const CString title = n == 1 ? name : FormatString("%s_%i", name.GetString(), i + 1);
        // The test has to come before release(): with no callback installed, a released container
        // would have no owner left to delete it.
        if (!Handover())
            continue;
        // The new document owns the container from here on.
        CGVKCurves* curves = d->curves.release();
        // The image rectangle is passed by address and lies inside the drawing, which stays with
        // the sheet, so the receiver may not keep that pointer beyond the sheet's life. The
        // drawing's own curves are null from here on.
        Handover()(title, curves, d->background.imageFile, &d->background.imageRect);
    }
}

// Returns false without opening the wizard when the project fails the former check. The sheet is
// created without a parent, and the answer comes from the finished flag set by page 3's Finish,
// not from DoModal's return value.
bool RunDrawExportWizard(CProgetto& project, QWidget* parent)
{
    (void)parent;
    if (!CheckProjectHasFormers(project))
        return false;
    CExportWizardSheet sheet(nullptr);
    sheet.project = &project;
    sheet.DoModal();
    return sheet.finished != 0;
}

// ---- page 1: items ----

CExportWizardPage1::CExportWizardPage1(CExportWizardSheet* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("Draw-Export wizard: items selection"));
    auto* grid = new QGridLayout(this);
    struct Row
    {
        int check, from, to;
        const char* text;
    };
    // One row per kind of item. A zero in the from column means that the kind has no range, and
    // the loop below then creates only the check box.
    const Row rows[] = {
        {IDC_FORMERS, IDC_FORMERS_FROM, IDC_FORMERS_TO, "Formers (without sheeting and spars)     from #"},
        {IDC_FULL_FORMERS, IDC_FULL_FROM, IDC_FULL_TO, "Formers (sheeting and spars included)   from #"},
        {IDC_SIDES, 0, 0, "Lateral sides of the fuselage (if available)"},
        {IDC_UPPER_LOWER, 0, 0, "Upper-lower sides of the fuselage  ->"},
        {IDC_SPARS_UL, 0, 0, "Upper/lower Shaped spars (if available)"},
        {IDC_SPARS_LR, 0, 0, "Left/right Shaped spars (if available)"},
        {IDC_DECKS_H, IDC_DECKS_H_FROM, IDC_DECKS_H_TO,
         "Horizontal Decks                                  from #"},
        {IDC_DECKS_V, IDC_DECKS_V_FROM, IDC_DECKS_V_TO,
         "Vertical Decks                                      from #"},
        {IDC_BOXES, IDC_BOXES_FROM, IDC_BOXES_TO,
         "Boxes                                                    from #"},
        {IDC_WING_FAIRINGS, 0, 0, "Wing Fairings"},
        {IDC_RUDDER_FAIRINGS, 0, 0, "Rudder Fairings"},
        {IDC_CANOPY_SLOTS, 0, 0, "Canopy Slots"},
        {IDC_JIG, IDC_JIG_FROM, IDC_JIG_TO, "Vertical elements of the building Jig      from #"},
        {IDC_JIG_SPARS, 0, 0, "Spars elements of the building Jig"},
        {IDC_JIG_TD, IDC_JIG_TD_FROM, IDC_JIG_TD_TO, "Vertical elements of the Top-Down Jig  from #"},
        {IDC_JIG_TD_SPARS, 0, 0, "Spars elements of the Top-Down building Jig"},
        {IDC_VIEWS, 0, 0, "Top and Side views and Formers reference lines (on a separate drawing)"},
    };
    int r = 0;
    for (const Row& row : rows)
    {
        auto* c = new QCheckBox(QString::fromUtf8(row.text), this);
        SetDlgCtrlID(c, row.check);
        grid->addWidget(c, r, 0);
        if (row.check == IDC_UPPER_LOWER)
        {
            // Qt emits clicked for a user's click but not for setChecked, so ticking the box
            // through setChecked does not bring up the sides dialog.
            connect(c, &QCheckBox::clicked, this, [this] { OnUpperLower(); });
            auto* choose = new QPushButton(QStringLiteral("Select and customize Upper-Lower sides"), this);
            SetDlgCtrlID(choose, IDC_SIDES_DIALOG);
            grid->addWidget(choose, r, 1, 1, 3);
            connect(choose, &QPushButton::clicked, this, [this] { m_sheet->SidesDialog()->DoModal(); });
        }
        else
            connect(c, &QCheckBox::clicked, this, [this] { EnableRanges(); });
        if (row.from)
        {
            // The first field goes to column 1 and the second to column 3, leaving column 2 for
            // the "to #" label.
            for (int k = 0; k < 2; ++k)
            {
                auto* e = new CEditIntPos(this);
                SetDlgCtrlID(e, k == 0 ? row.from : row.to);
                e->setMaximumWidth(60);
                grid->addWidget(e, r, 1 + 2 * k);
            }
            grid->addWidget(new QLabel(QStringLiteral("to #"), this), r, 2);
        }
        ++r;
    }
    grid->setRowStretch(r, 1);
}

void CExportWizardPage1::OnUpperLower()
{
    // Only ticking the box matters; unticking it leaves the dialog's selection as it is. The
    // dialog then opens only if no part is enabled yet, so an earlier choice is not asked for
    // again.
    if (!IsChecked(this, IDC_UPPER_LOWER))
        return;
    CSheetingPieces& parts = m_sheet->SidesDialog()->GetParts();
    bool any = false;
    for (int i = 0; i < parts.GetSize(); ++i)
        any |= parts.GetAt(i) && parts.GetAt(i)->Enabled;
    // Its result is not examined: the chosen list is what counts.
    if (!any)
        m_sheet->SidesDialog()->DoModal();
}

// A range can be edited only while its check box is both enabled and ticked. It therefore has to
// run after every change of either state: at the end of OnInitDialog, on each click and when the
// page becomes active again.
void CExportWizardPage1::EnableRanges()
{
    const int pairs[][3] = {
        {IDC_FORMERS, IDC_FORMERS_FROM, IDC_FORMERS_TO}, {IDC_FULL_FORMERS, IDC_FULL_FROM, IDC_FULL_TO},
        {IDC_DECKS_H, IDC_DECKS_H_FROM, IDC_DECKS_H_TO}, {IDC_DECKS_V, IDC_DECKS_V_FROM, IDC_DECKS_V_TO},
        {IDC_BOXES, IDC_BOXES_FROM, IDC_BOXES_TO},       {IDC_JIG, IDC_JIG_FROM, IDC_JIG_TO},
        {IDC_JIG_TD, IDC_JIG_TD_FROM, IDC_JIG_TD_TO}};
    for (const auto& p : pairs)
    {
        QWidget* check = GetDlgItem(p[0]);
        const bool on = check && check->isEnabled() && IsChecked(this, p[0]);
        for (int k = 1; k < 3; ++k)
            if (QWidget* w = GetDlgItem(p[k]))
                w->setEnabled(on);
    }
}

// Derives the defaults from the project, then enables the boxes, then copies the settings into the
// controls. The settings of a previous run are overwritten for the kinds and ranges set here.
BOOL CExportWizardPage1::OnInitDialog()
{
    TraceCall("CExportWizardPage1::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    CDrawExportSettings& s = m_sheet->settings;
    CProgetto* p = m_sheet->project;
    m_sheet->SidesDialog()->SetProject(p);
    s.upperLowerSides = 0;
    const int formers = p ? p->Formers.GetSize() : 0;
    const int all = p ? formers + p->FormersAngled.GetSize() : 0;
    const int decksH = p ? p->Decks.GetSize() : 0;
    const int decksV = p ? p->DecksVert.GetSize() : 0;
    const int boxes = p ? p->Boxes.GetSize() : 0;
    s.formers = 1;
    s.formersFrom = s.fullFormersFrom = 0;
    // The default range covers plain and angled formers together: 8 plain and 2 angled give 0 to
    // 9. The max keeps an empty project at 0 to 0 instead of ending at -1.
    s.formersTo = s.fullFormersTo = std::max(0, all - 1);
    s.fullFormers = 0;
    s.lateralSides = 0;
    s.shapedSparsUpperLower = s.shapedSparsLeftRight = 0;
    s.decksHoriz = decksH > 0 ? 1 : 0;
    s.decksHorizFrom = 0;
    s.decksHorizTo = std::max(0, decksH - 1);
    s.decksVert = decksV > 0 ? 1 : 0;
    s.decksVertFrom = 0;
    s.decksVertTo = std::max(0, decksV - 1);
    s.boxes = boxes > 0 ? 1 : 0;
    s.boxesFrom = 0;
    s.boxesTo = std::max(0, boxes - 1);
    // Only kinds whose pieces the project hands out can be chosen.
    const CDrawExportItems pieces = p ? CollectDrawExportItems(*p) : CDrawExportItems();
    // These flags depend on records being present, not on their contents: a fairing whose ribs are
    // all switched off still makes its kind available, and a kind that is available starts ticked.
    const bool wingFairings = !pieces.wingFairings.empty();
    const bool rudderFairings = !pieces.rudderFairings.empty();
    const bool canopySlots = !pieces.canopySlots.empty();
    s.wingFairings = wingFairings ? 1 : 0;
    s.rudderFairings = rudderFairings ? 1 : 0;
    s.canopySlots = canopySlots ? 1 : 0;
    s.viewsDrawing = 0;
    for (int jig = 0; jig < 2; ++jig)
    {
        s.jigVertical[jig] = s.jigSpars[jig] = 0;
        s.jigFrom[jig] = 0;
        // The jig ranges count the plain formers only, so with 8 plain and 2 angled formers they
        // end at 7 while the former ranges end at 9.
        s.jigTo[jig] = std::max(0, formers - 1);
    }
    bool upperLower = false, leftRight = false;
    if (p)
        for (int i = 0; i < p->Spars.GetSize(); ++i)
            if (CSpar* sp = p->Spars.GetAt(i))
            {
                // Positioning types 9 and 10 count as upper or lower spars, 11 and 12 as left or
                // right. One matching spar is enough to enable the box, which still starts
                // unticked.
                upperLower |= sp->TipoPosizionamento == 9 || sp->TipoPosizionamento == 10;
                leftRight |= sp->TipoPosizionamento == 11 || sp->TipoPosizionamento == 12;
            }
    GetDlgItem(IDC_SPARS_UL)->setEnabled(upperLower);
    GetDlgItem(IDC_SPARS_LR)->setEnabled(leftRight);
    GetDlgItem(IDC_DECKS_H)->setEnabled(decksH > 0);
    GetDlgItem(IDC_DECKS_V)->setEnabled(decksV > 0);
    GetDlgItem(IDC_BOXES)->setEnabled(boxes > 0);
    GetDlgItem(IDC_WING_FAIRINGS)->setEnabled(wingFairings);
    GetDlgItem(IDC_RUDDER_FAIRINGS)->setEnabled(rudderFairings);
    GetDlgItem(IDC_CANOPY_SLOTS)->setEnabled(canopySlots);
    const std::pair<int, int> checks[] = {{IDC_FORMERS, s.formers},
                                          {IDC_FULL_FORMERS, s.fullFormers},
                                          {IDC_SIDES, s.lateralSides},
                                          {IDC_UPPER_LOWER, s.upperLowerSides},
                                          {IDC_SPARS_UL, s.shapedSparsUpperLower},
                                          {IDC_SPARS_LR, s.shapedSparsLeftRight},
                                          {IDC_DECKS_H, s.decksHoriz},
                                          {IDC_DECKS_V, s.decksVert},
                                          {IDC_BOXES, s.boxes},
                                          {IDC_WING_FAIRINGS, s.wingFairings},
                                          {IDC_RUDDER_FAIRINGS, s.rudderFairings},
                                          {IDC_CANOPY_SLOTS, s.canopySlots},
                                          {IDC_JIG, s.jigVertical[0]},
                                          {IDC_JIG_SPARS, s.jigSpars[0]},
                                          {IDC_JIG_TD, s.jigVertical[1]},
                                          {IDC_JIG_TD_SPARS, s.jigSpars[1]},
                                          {IDC_VIEWS, s.viewsDrawing}};
    for (const auto& [id, on] : checks)
        CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    const std::pair<int, int> ranges[] = {
        {IDC_FORMERS_FROM, s.formersFrom},    {IDC_FORMERS_TO, s.formersTo},
        {IDC_FULL_FROM, s.fullFormersFrom},   {IDC_FULL_TO, s.fullFormersTo},
        {IDC_DECKS_H_FROM, s.decksHorizFrom}, {IDC_DECKS_H_TO, s.decksHorizTo},
        {IDC_DECKS_V_FROM, s.decksVertFrom},  {IDC_DECKS_V_TO, s.decksVertTo},
        {IDC_BOXES_FROM, s.boxesFrom},        {IDC_BOXES_TO, s.boxesTo},
        {IDC_JIG_FROM, s.jigFrom[0]},         {IDC_JIG_TO, s.jigTo[0]},
        {IDC_JIG_TD_FROM, s.jigFrom[1]},      {IDC_JIG_TD_TO, s.jigTo[1]}};
    // The settings count from 0 and the fields from 1, so a range of 0 to 9 is shown as 1 to 10.
    // OnWizardNext takes the 1 off again; the two places must change together.
    for (const auto& [id, value] : ranges)
        GetDlgItemAs<CEditIntPos>(id)->SetValue(value + 1);
    // Has to come last, because it reads the enabled states and ticks set above.
    EnableRanges();
    return TRUE;
}

BOOL CExportWizardPage1::OnSetActive()
{
    TraceCall("CExportWizardPage1::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_NEXT);
    EnableRanges();
    return CPropertyPage::OnSetActive();
}

LRESULT CExportWizardPage1::OnWizardNext()
{
    TraceCall("CExportWizardPage1::OnWizardNext()");
    CDrawExportSettings& s = m_sheet->settings;
    CProgetto* p = m_sheet->project;
    // Marks a forward move, which makes page 2 measure the largest element again for the new
    // selection. A -1 left from an earlier Back would keep the old paper list on display.
    if (p)
        p->CamWizardDirection = 1;
    s.formers = IsChecked(this, IDC_FORMERS);
    s.fullFormers = IsChecked(this, IDC_FULL_FORMERS);
    s.lateralSides = IsChecked(this, IDC_SIDES);
    s.upperLowerSides = IsChecked(this, IDC_UPPER_LOWER);
    s.shapedSparsUpperLower = IsChecked(this, IDC_SPARS_UL);
    s.shapedSparsLeftRight = IsChecked(this, IDC_SPARS_LR);
    s.decksHoriz = IsChecked(this, IDC_DECKS_H);
    s.decksVert = IsChecked(this, IDC_DECKS_V);
    s.boxes = IsChecked(this, IDC_BOXES);
    s.wingFairings = IsChecked(this, IDC_WING_FAIRINGS);
    s.rudderFairings = IsChecked(this, IDC_RUDDER_FAIRINGS);
    s.canopySlots = IsChecked(this, IDC_CANOPY_SLOTS);
    s.viewsDrawing = IsChecked(this, IDC_VIEWS);
    s.jigVertical[0] = IsChecked(this, IDC_JIG);
    s.jigSpars[0] = IsChecked(this, IDC_JIG_SPARS);
    s.jigVertical[1] = IsChecked(this, IDC_JIG_TD);
    s.jigSpars[1] = IsChecked(this, IDC_JIG_TD_SPARS);
    // Turns the shown number into an index. A 0 in a field comes out as -1, which the clamping of
    // the deck, box and jig ranges raises to 0.
    auto read = [&](int id) { return GetDlgItemAs<CEditIntPos>(id)->GetValue() - 1; };
    // Each pair is clamped into its list and put in order.
    auto clamp = [](int* from, int* to, int count)
    {
        *from = std::clamp(*from, 0, std::max(0, count - 1));
        *to = std::clamp(*to, 0, std::max(0, count - 1));
        // The swap comes after the clamping. With 4 decks, fields 9 and 2 are read as 8 and 1,
        // clamped to 3 and 1, and stored as 1 to 3. An empty list gives 0 to 0.
        if (*from > *to)
            std::swap(*from, *to);
    };
    s.formersFrom = read(IDC_FORMERS_FROM);
    s.formersTo = read(IDC_FORMERS_TO);
    s.fullFormersFrom = read(IDC_FULL_FROM);
    s.fullFormersTo = read(IDC_FULL_TO);
    s.decksHorizFrom = read(IDC_DECKS_H_FROM);
    s.decksHorizTo = read(IDC_DECKS_H_TO);
    s.decksVertFrom = read(IDC_DECKS_V_FROM);
    s.decksVertTo = read(IDC_DECKS_V_TO);
    s.boxesFrom = read(IDC_BOXES_FROM);
    s.boxesTo = read(IDC_BOXES_TO);
    // The former ranges go through the project's own clamp. Without a project they stay as read,
    // while the other ranges fall to 0 to 0.
    if (p)
    {
        p->ClampFormerRange(&s.formersFrom, &s.formersTo);
        p->ClampFormerRange(&s.fullFormersFrom, &s.fullFormersTo);
    }
    clamp(&s.decksHorizFrom, &s.decksHorizTo, p ? p->Decks.GetSize() : 0);
    clamp(&s.decksVertFrom, &s.decksVertTo, p ? p->DecksVert.GetSize() : 0);
    clamp(&s.boxesFrom, &s.boxesTo, p ? p->Boxes.GetSize() : 0);
    s.jigFrom[0] = read(IDC_JIG_FROM);
    s.jigTo[0] = read(IDC_JIG_TO);
    s.jigFrom[1] = read(IDC_JIG_TD_FROM);
    s.jigTo[1] = read(IDC_JIG_TD_TO);
    // Limited to the plain formers, matching the defaults of OnInitDialog.
    for (int jig = 0; jig < 2; ++jig)
        clamp(&s.jigFrom[jig], &s.jigTo[jig], p ? p->Formers.GetSize() : 0);
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportWizardPage1::OnWizardBack()
{
    TraceCall("CExportWizardPage1::OnWizardBack()");
    if (m_sheet->project)
        m_sheet->project->CamWizardDirection = -1;
    return CPropertyPage::OnWizardBack();
}

// ---- page 2: size and properties ----

CExportWizardPage2::CExportWizardPage2(CExportWizardSheet* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("Draw-Export wizard: drawing(s) size and properties"));
    auto* box = new QVBoxLayout(this);
    auto* free = new QRadioButton(QStringLiteral("Only one drawing with free size"), this);
    SetDlgCtrlID(free, IDC_FREE);
    box->addWidget(free);
    auto* paperRow = new QHBoxLayout;
    // Both radio buttons have the page as parent, so Qt makes them exclude each other although
    // this one sits in a nested row layout.
    auto* paper = new QRadioButton(QStringLiteral("One or more drawings of size :"), this);
    SetDlgCtrlID(paper, IDC_PAPER);
    paperRow->addWidget(paper);
    auto* list = new QComboBox(this);
    SetDlgCtrlID(list, IDC_PAPER_LIST);
    list->setMinimumWidth(260);
    paperRow->addWidget(list, 1);
    box->addLayout(paperRow);
    // Reacts to clicks only. Code that sets the radio buttons has to set the list's enabled state
    // itself, as OnInitDialog and FillPaperList do.
    auto onMode = [this] { PaperList()->setEnabled(IsChecked(this, IDC_PAPER)); };
    connect(free, &QRadioButton::clicked, this, onMode);
    connect(paper, &QRadioButton::clicked, this, onMode);
    auto* spacingRow = new QHBoxLayout;
    spacingRow->addWidget(new QLabel(QStringLiteral("Min. space between the elements : "), this));
    auto* spacing = new CEditDoubleUM(this);
    SetDlgCtrlID(spacing, IDC_SPACING);
    spacingRow->addWidget(spacing);
    auto* unit = new QLabel(this);
    SetDlgCtrlID(unit, IDC_UNIT);
    spacingRow->addWidget(unit);
    spacingRow->addStretch();
    box->addLayout(spacingRow);
    const std::pair<int, const char*> checks[] = {
        {IDC_LABELS, "Apply a text Label at every element"},
        {IDC_AXES, "Draw the formers reference axis"},
        {IDC_FILL, "Apply an internal color to the elements (uncheck to save ink when printing)"},
        {IDC_PER_TYPE, "Create a drawing for every type of items"}};
    for (const auto& [id, text] : checks)
    {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        SetDlgCtrlID(c, id);
        box->addWidget(c);
    }
    auto* style = new QPushButton(QStringLiteral("Set Text style"), this);
    SetDlgCtrlID(style, IDC_TEXT_STYLE);
    box->addWidget(style, 0, Qt::AlignLeft);
    // The dialog's result is not examined: the style keeps what the dialog left in it.
    connect(style, &QPushButton::clicked, this,
            [this]
            {
                // The dialog edits the shared settings directly, so OnWizardNext does not gather
                // the text style and only writes it to the ini file.
                CDialTextStyle d(&m_sheet->settings.textStyle, this);
                d.DoModal();
            });
    box->addStretch();
}

QComboBox* CExportWizardPage2::PaperList() const
{
    return GetDlgItemAs<QComboBox>(IDC_PAPER_LIST);
}

BOOL CExportWizardPage2::OnInitDialog()
{
    TraceCall("CExportWizardPage2::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    CDrawExportSettings& s = m_sheet->settings;
    s.textStyle.name = "Standard";
    // Paper mode is reset on each start and is not among the stored values, so the wizard opens
    // with one drawing of free size whatever was used last.
    s.paperMode = 0;
    CIniFile ini;
    // Section and key names must match those written in OnWizardNext; renaming one on one side
    // only would silently bring back the default given here.
    s.spacing = ini.GetDouble(kSection, "SpazioMM", 10.0);
    s.drawLabels = ini.GetInt(kSection, "DisegnaLabels", 1);
    s.textStyle.height = static_cast<float>(ini.GetDouble(kSection, "StileTesto.Altezza", 8.0));
    s.textStyle.fontName = ini.GetString(kSection, "StileTesto.NomeFont", "Verdana");
    s.textStyle.fontStyle = static_cast<BYTE>(ini.GetInt(kSection, "StileTesto.StileFont", 0));
    s.drawFormerAxes = ini.GetInt(kSection, "DisegnaAssiOrdinate", 1);
    s.applyFillColour = ini.GetInt(kSection, "ApplicaColoreFloodfill", 1);
    s.drawingPerItemType = ini.GetInt(kSection, "NewDrawingForEveryItemType", 0);
    CheckDlgButton(IDC_FREE, BST_CHECKED);
    CheckDlgButton(IDC_PAPER, BST_UNCHECKED);
    PaperList()->setEnabled(false);
    GetDlgItemAs<CEditDoubleUM>(IDC_SPACING)->SetValue(s.spacing);
    SetDlgItemText(IDC_UNIT, g_pUnitHelper ? g_pUnitHelper->GetUnitAbbrev().GetString() : "mm");
    CheckDlgButton(IDC_LABELS, s.drawLabels ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_AXES, s.drawFormerAxes ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FILL, s.applyFillColour ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PER_TYPE, s.drawingPerItemType ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CExportWizardPage2::FillPaperList()
{
    double w = -1, h = -1;
    m_sheet->GetLargestElementSize(&w, &h);
    CPaperSizes papers;
    QComboBox* list = PaperList();
    // The choice is remembered by its text, because its index can shift when the new selection
    // admits more or fewer formats.
    const QString before = list->currentText();
    list->clear();
    // The factor equals 1/0.97, so the paper is asked to be about 3 percent larger than the
    // largest element in both directions: an element of 290 by 200 asks for about 298.97 by
    // 206.19.
    papers.FillFittingCombo(list, false, w * 1.0309278350515465, h * 1.0309278350515465);
    const int again = list->findText(before);
    if (again >= 0)
        list->setCurrentIndex(again);
    // Applies only when filling and the search for the former text have left no current entry; the
    // last format is then taken.
    if (list->count() > 0 && list->currentIndex() < 0)
        list->setCurrentIndex(list->count() - 1);
    const bool any = list->count() > 0;
    GetDlgItem(IDC_PAPER)->setEnabled(any);
    // When no format fits, the mode is forced back to free size. Otherwise a tick left from a
    // smaller selection would keep paper mode on with nothing in the list to choose.
    if (!any)
    {
        CheckDlgButton(IDC_PAPER, BST_UNCHECKED);
        CheckDlgButton(IDC_FREE, BST_CHECKED);
    }
    list->setEnabled(any && IsChecked(this, IDC_PAPER));
}

BOOL CExportWizardPage2::OnSetActive()
{
    TraceCall("CExportWizardPage2::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // Coming back from the preview leaves the selection of page 1 unchanged, so the list and the
    // chosen format are kept. After a forward move, or without a project, the fitting formats are
    // worked out again.
    if (!m_sheet->project || m_sheet->project->CamWizardDirection != -1)
        FillPaperList();
    return CPropertyPage::OnSetActive();
}

LRESULT CExportWizardPage2::OnWizardNext()
{
    TraceCall("CExportWizardPage2::OnWizardNext()");
    if (m_sheet->project)
        m_sheet->project->CamWizardDirection = 1;
    CDrawExportSettings& s = m_sheet->settings;
    s.paperMode = IsChecked(this, IDC_PAPER) ? 1 : 0;
    s.drawLabels = IsChecked(this, IDC_LABELS);
    s.drawFormerAxes = IsChecked(this, IDC_AXES);
    s.applyFillColour = IsChecked(this, IDC_FILL);
    s.drawingPerItemType = IsChecked(this, IDC_PER_TYPE);
    // Spacing never goes below 1: an entry of 0.2 becomes 1.0. A value above a million is treated
    // as unusable and replaced by 10.0, not by the limit.
    s.spacing = std::max(1.0, GetDlgItemAs<CEditDoubleUM>(IDC_SPACING)->GetValue());
    if (!(s.spacing <= 1e6))
        s.spacing = 10.0;
    CPaperSizes papers;
    CString name;
    double w = 0, h = 0;
    bool rotated = false;
    // The format is stored even in free size mode, where paperMode tells that it was not chosen.
    // If the list yields no format, the paper fields keep their previous values.
    if (papers.GetChosenFormat(PaperList(), &name, &w, &h, &rotated))
    {
        s.paperName = name;
        s.paperWidth = w;
        s.paperHeight = h;
        s.paperRotated = rotated ? 1 : 0;
    }
    // The properties are saved on Next and not on Finish, so they are remembered even if the
    // wizard is cancelled at the preview. Going Back from this page saves nothing.
    CIniFile ini;
    ini.WriteDouble(kSection, "SpazioMM", s.spacing);
    ini.WriteInt(kSection, "DisegnaLabels", s.drawLabels);
    ini.WriteDouble(kSection, "StileTesto.Altezza", s.textStyle.height);
    ini.WriteString(kSection, "StileTesto.NomeFont", s.textStyle.fontName);
    ini.WriteInt(kSection, "StileTesto.StileFont", s.textStyle.fontStyle);
    ini.WriteInt(kSection, "DisegnaAssiOrdinate", s.drawFormerAxes);
    ini.WriteInt(kSection, "ApplicaColoreFloodfill", s.applyFillColour);
    ini.WriteInt(kSection, "NewDrawingForEveryItemType", s.drawingPerItemType);
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportWizardPage2::OnWizardBack()
{
    TraceCall("CExportWizardPage2::OnWizardBack()");
    if (m_sheet->project)
        m_sheet->project->CamWizardDirection = -1;
    return CPropertyPage::OnWizardBack();
}

// ---- page 3: preview ----

CExportWizardPage3::CExportWizardPage3(CExportWizardSheet* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("Draw-Export wizard: preview"));
    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Preview of drawing #"), this));
    auto* combo = new QComboBox(this);
    SetDlgCtrlID(combo, IDC_DRAWING);
    row->addWidget(combo);
    row->addStretch();
    box->addLayout(row);
    auto* frame = new QWidget(this);
    SetDlgCtrlID(frame, IDC_PREVIEW_FRAME);
    frame->setMinimumSize(560, 380);
    box->addWidget(frame, 1);
    // The viewer is a child of the page but not part of the layout. The empty frame widget
    // reserves the space, PlaceOnControl lays the viewer over it, and raise() keeps it above the
    // frame.
    m_viewer = new CChildCadViewer(this);
    SetDlgCtrlID(m_viewer, IDC_PREVIEW);
    m_viewer->raise();
    m_viewer->show();
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { ShowDrawing(i); });
}

CExportWizardPage3::~CExportWizardPage3()
{
    // The viewer only borrows a drawing that the sheet owns. The pointer is cleared here while the
    // viewer still exists, since Qt deletes child widgets later, in the base class destructor.
    m_viewer->m_pDrawing = nullptr;
}

BOOL CExportWizardPage3::OnInitDialog()
{
    TraceCall("CExportWizardPage3::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    // Forces the layout to compute its geometry now; without it the frame might not have its final
    // position and size when the viewer is placed on it.
    layout()->activate();
    m_viewer->m_pDrawing = nullptr;
    m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
    return TRUE;
}

void CExportWizardPage3::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, and the viewer then follows the frame by hand because no layout
    // manages it.
    CPropertyPage::resizeEvent(event);
    if (m_viewer)
        m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
}

void CExportWizardPage3::wheelEvent(QWheelEvent* event)
{
    // Wheel events that reach the page are passed on to the viewer with the position in screen
    // coordinates. Qt reports 120 for one notch of a common mouse wheel.
    m_viewer->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    CPropertyPage::wheelEvent(event);
}

BOOL CExportWizardPage3::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Esc ends the preview's measuring or dragging and does not close the wizard.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_viewer->ResetInteraction();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(target, event);
}

// Takes any index: -1 from an empty combo box, or one past the end, shows no drawing. The repaint
// is requested in that case too, so that the previous drawing disappears.
void CExportWizardPage3::ShowDrawing(int index)
{
    const bool valid = index >= 0 && index < m_sheet->drawings.GetSize();
    m_viewer->m_pDrawing = valid ? m_sheet->drawings.GetAt(index) : nullptr;
    if (valid)
        m_viewer->ZoomFit();
    m_viewer->update();
}

BOOL CExportWizardPage3::OnSetActive()
{
    TraceCall("CExportWizardPage3::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // Must precede GenerateDrawings, which may replace the drawings; a repaint in between would
    // otherwise use a pointer to a deleted one.
    m_viewer->m_pDrawing = nullptr;
    m_sheet->GenerateDrawings();
    QComboBox* combo = GetDlgItemAs<QComboBox>(IDC_DRAWING);
    {
        // Clearing and filling the combo box would emit currentIndexChanged and call ShowDrawing
        // on the way. The signals are blocked for this block, and the one call after it shows the
        // first drawing, or none if the list is empty.
        const QSignalBlocker block(combo);
        combo->clear();
        for (int i = 0; i < m_sheet->drawings.GetSize(); ++i)
            combo->addItem(QString::number(i + 1));
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    ShowDrawing(combo->currentIndex());
    return CPropertyPage::OnSetActive();
}

BOOL CExportWizardPage3::OnWizardFinish()
{
    TraceCall("CExportWizardPage3::OnWizardFinish()");
    m_sheet->finished = 1;
    // HandOverDrawings takes the curves out of the drawings, so the viewer has to let go of its
    // drawing before that.
    m_viewer->m_pDrawing = nullptr;
    m_sheet->HandOverDrawings();
    return CPropertyPage::OnWizardFinish();
}

LRESULT CExportWizardPage3::OnWizardNext()
{
    TraceCall("CExportWizardPage3::OnWizardNext()");
    if (m_sheet->project)
        m_sheet->project->CamWizardDirection = 1;
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportWizardPage3::OnWizardBack()
{
    TraceCall("CExportWizardPage3::OnWizardBack()");
    // Tells page 2 to keep its paper list and the chosen format.
    if (m_sheet->project)
        m_sheet->project->CamWizardDirection = -1;
    // The drawings are generated anew on the next visit, so the viewer keeps no pointer to them
    // while the page is hidden.
    m_viewer->m_pDrawing = nullptr;
    return CPropertyPage::OnWizardBack();
}

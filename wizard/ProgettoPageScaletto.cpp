/*
 * Lets the user set up one kind of building jig and keeps the choices in the project, in arrays
 * indexed by m_nJig. The Fill and Show methods push project values into the controls; ReadValues
 * pulls the sizes, the marker flag and the global couple back before BuildJig runs. Selecting a
 * former refills its couple and shape combos, rebuilds that one element and redraws m_pDrawing,
 * which the preview window displays without owning. The global combo must be filled before
 * ReadValues, because ReadValues stores whatever the combo shows.
 */
#include "wizard/ProgettoPageScaletto.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/DialCadPreview.h"
#include "controls/EditDouble.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double kInchPerMM = 0.03937007874015748;
// A couple item carries two Ids, A under this role and B under the next one. The shape combo keeps
// its shape number under Qt::UserRole as well, as the user data of addItem.
constexpr int kRoleA = Qt::UserRole;
constexpr int kRoleB = Qt::UserRole + 1;
// Free space between neighbouring outlines in the stack of OnSparsPreview, added to the height of
// the outline itself.
constexpr double kSparsGapMM = 10.0;
constexpr int kCopiesPerSpar = 4;
constexpr int kDottedPen = 2;

// The sizes in the order of the edits 1141, 1142, 1145, 1144, 1143, 1146, 1147, 1148.
constexpr int kSizeIds[8] = {1141, 1142, 1145, 1144, 1143, 1146, 1147, 1148};

// Pairs a shape number, as stored in ShapeScaletto_Local, with its combo text. The number travels
// as item data, so reordering a table does not change what a stored number means.
struct ShapeItem
{
    int value;
    const char* text;
};
// Offered for every former. The numbers do not follow the list position, the third entry being 5,
// so a stored shape has to be looked up with findData and not used as an index.
constexpr ShapeItem kBasicShapes[4] = {
    {0, "Truncated"}, {1, "Delta shaped"}, {5, "External of Shape"}, {6, "External of Former"}};
// Appended only when the former lies within the range of the couple's first spar, see
// FillElementShapes.
constexpr ShapeItem kInRangeShapes[3] = {{2, "T shaped"}, {3, "U shaped"}, {4, "External"}};

// Takes positions in the spar list, not Ids, and shows them from 1: positions 0 and 3 read "#1 &
// #4" followed by the two names. Both positions must be valid, because the result of GetAt is
// dereferenced directly.
QString CoupleText(const CSpars& spars, int a, int b)
{
    return FormatString("#%i & #%i - %s/%s", a + 1, b + 1, spars.GetAt(a)->Nome.GetString(),
                        spars.GetAt(b)->Nome.GetString())
        .ToQString();
}

// A couple has no order: Ids 7 and 9 match a stored 9 and 7, so the stored couple is found
// whichever way round it was saved.
bool SameCouple(int a, int b, int x, int y)
{
    return (a == x && b == y) || (a == y && b == x);
}
} // namespace

// Any nonzero jigKind becomes 1, so m_nJig is always 0 or 1 and can serve as the index of the
// per-kind values. Only the controls are built here; the project values reach them in OnInitDialog
// and OnSetActive.
CProgettoPageScaletto::CProgettoPageScaletto(int jigKind)
    : CProgettoPageBase(IDD, jigKind ? "19 - Building Jig Top/Down" : "18 - Building Jig"),
      m_nJig(jigKind ? 1 : 0), m_pDrawing(std::make_unique<CCadDrawing>()),
      m_pDimensionsDrawing(std::make_unique<CCadDrawing>())
{
    // Both drawings get an empty curve set at once. ShowCurrentElement needs one as its target,
    // and the dimensions window keeps its set when no picture gets loaded.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pDimensionsDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    for (auto& s : m_previewOptions.Switches)
        s = -1;
    // The three switches that ShowCurrentElement consults start at 1, the others stay at -1. The
    // customization dialog edits this same options object, which On3DPreview also hands on.
    m_previewOptions.Switches[CPreviewCustomization::kFormers] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kReferenceLines] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kSpars] = 1;

    const QString um = CDialUnitaMisura().GetUnitAbbrev().ToQString();
    auto button = [&](QWidget* parent, int id, const char* text, UINT icon)
    {
        auto* b = new CColorButton(parent);
        b->setText(text);
        b->SetIcon(icon, 0);
        b->SetFlat(FALSE);
        SetDlgCtrlID(b, id);
        return b;
    };
    // Builds one row of label, edit and unit. The control id ties the edit to its project size
    // through kSizeIds, so rows can be moved on screen without touching ShowValues or ReadValues.
    auto sizeEdit = [&](QWidget* parent, QGridLayout* g, int row, const char* text, int id, int unitId)
    {
        g->addWidget(new QLabel(text, parent), row, 0, Qt::AlignRight);
        auto* e = new CEditDoubleUMPos(parent);
        SetDlgCtrlID(e, id);
        g->addWidget(e, row, 1);
        auto* u = new QLabel(um, parent);
        SetDlgCtrlID(u, unitId);
        g->addWidget(u, row, 2);
    };

    auto* grid = new QGridLayout(Body());
    grid->addWidget(
        new QLabel("Global Reference Spars couple (you must specify a couple of mirrored Spars):", Body()), 0,
        0, 1, 2);
    m_pGlobal = new QComboBox(Body());
    SetDlgCtrlID(m_pGlobal, IDC_GLOBAL);
    grid->addWidget(m_pGlobal, 0, 2, 1, 2);

    auto* vert = new QGroupBox(" Building jig Vertical elements : ", Body());
    auto* vg = new QGridLayout(vert);
    sizeEdit(vert, vg, 0, "Plywood thickness :", IDC_THICKNESS_VERT, 1299);
    sizeEdit(vert, vg, 1, "Leg Width (LW) :", IDC_LW, 1300);
    sizeEdit(vert, vg, 2, "Leg Height (LH) :", IDC_LH, 1301);
    sizeEdit(vert, vg, 3, "Foot Width (FW) :", IDC_FW, 1302);
    sizeEdit(vert, vg, 4, "Foot Height (FH) :", IDC_FH, 1303);
    auto* markers = new QCheckBox("Add Num. element markers on legs", vert);
    SetDlgCtrlID(markers, IDC_MARKERS);
    vg->addWidget(markers, 5, 0, 1, 3);
    vg->addWidget(button(vert, IDC_COMPUTE, "Compute appropriate sizes", kIconEdit), 6, 0, 1, 3);
    m_pDimensions = MakePagePreview(vert, IDC_DIMENSIONS);
    m_pDimensions->m_bStatic = TRUE;
    m_pDimensions->setMinimumSize(160, 140);
    vg->addWidget(m_pDimensions, 0, 3, 7, 1);
    grid->addWidget(vert, 1, 0, 1, 2);

    auto* spars = new QGroupBox(" Building jig Spars : ", Body());
    auto* sg = new QGridLayout(spars);
    sizeEdit(spars, sg, 0, "Plywood thickness :", IDC_THICKNESS_SPARS, 1304);
    sizeEdit(spars, sg, 1, "Spar Width :", IDC_SW, 1305);
    sizeEdit(spars, sg, 2, "Max. Spar Length :", IDC_MAX_LENGTH, 1306);
    auto* note = new QPlainTextEdit(spars);
    SetDlgCtrlID(note, IDC_NOTE);
    note->setReadOnly(true);
    note->setMaximumHeight(60);
    sg->addWidget(note, 3, 0, 1, 3);
    grid->addWidget(spars, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(Body(), IDC_CUSTOMIZE, "Preview picture customization", kIconWeight));
    buttons->addWidget(button(Body(), IDC_3D, "3D Preview", kIcon3D));
    buttons->addWidget(button(Body(), IDC_SPARS_PREVIEW, "Spars Preview", kIcon3D));
    CColorButton* apply = button(Body(), IDC_APPLY, "&Apply", kIconApply);
    apply->setDefault(true);
    buttons->addWidget(apply);
    grid->addLayout(buttons, 3, 0, 1, 2);

    auto* elements = new QGroupBox(" Vertical elements preview: ", Body());
    SetDlgCtrlID(elements, IDC_ELEMENTS_GROUP);
    auto* eg = new QGridLayout(elements);
    m_pElements = new QTreeWidget(elements);
    SetDlgCtrlID(m_pElements, IDC_ELEMENTS);
    m_pElements->setColumnCount(2);
    m_pElements->setHeaderLabels({"Number:", "Position:"});
    m_pElements->header()->resizeSection(0, 60);
    m_pElements->header()->resizeSection(1, 80);
    m_pElements->setRootIsDecorated(false);
    m_pElements->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pElements->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pElements->setMaximumWidth(170);
    eg->addWidget(m_pElements, 0, 0);
    m_pPreview = MakePagePreview(elements, IDC_PREVIEW);
    eg->addWidget(m_pPreview, 0, 1);
    eg->setColumnStretch(1, 1);
    auto* localLabel = new QLabel("Spars couple applied to this element (local):", elements);
    SetDlgCtrlID(localLabel, IDC_LOCAL_LABEL);
    eg->addWidget(localLabel, 1, 0);
    m_pLocal = new QComboBox(elements);
    SetDlgCtrlID(m_pLocal, IDC_LOCAL);
    m_pLocal->view()->setMinimumWidth(400);
    eg->addWidget(m_pLocal, 1, 1);
    auto* shapeLabel = new QLabel("Element type/shape:", elements);
    SetDlgCtrlID(shapeLabel, IDC_SHAPE_LABEL);
    eg->addWidget(shapeLabel, 2, 0);
    m_pShape = new QComboBox(elements);
    SetDlgCtrlID(m_pShape, IDC_SHAPE);
    eg->addWidget(m_pShape, 2, 1);
    grid->addWidget(elements, 0, 4, 4, 1);
    grid->setColumnStretch(4, 1);

    // Finds the button by its id, so a button can be connected only after SetDlgCtrlID has given
    // it one.
    auto clicked = [this](int id, void (CProgettoPageScaletto::*handler)())
    {
        connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    clicked(IDC_APPLY, &CProgettoPageScaletto::OnApplyJig);
    clicked(IDC_COMPUTE, &CProgettoPageScaletto::OnComputeSizes);
    clicked(IDC_3D, &CProgettoPageScaletto::On3DPreview);
    clicked(IDC_SPARS_PREVIEW, &CProgettoPageScaletto::OnSparsPreview);
    connect(GetDlgItemAs<QPushButton>(IDC_CUSTOMIZE), &QPushButton::clicked, this,
            [this]
            {
                // Confirming the dialog only redraws: the options decide what is shown and leave
                // the jig in the project alone, so the project is not marked as modified.
                CDialPreviewCustomization dialog(m_previewOptions, this);
                if (dialog.DoModal() == IDOK)
                    ShowCurrentElement();
            });
    // The activated signal comes from a choice by the user and not from setCurrentIndex. That lets
    // FillLocalCouples and FillElementShapes refill the combos without running the handlers that
    // write into the former.
    connect(m_pLocal, qOverload<int>(&QComboBox::activated), this, [this] { OnLocalCoupleChanged(); });
    connect(m_pShape, qOverload<int>(&QComboBox::activated), this, [this] { OnElementShapeChanged(); });
    // Unlike activated, this signal also fires when code changes the selection.
    // RefreshElementsList relies on that to bring up the couple, the shape and the picture of the
    // row it selects.
    connect(m_pElements, &QTreeWidget::itemSelectionChanged, this, [this] { OnElementSelected(); });
}

CProgettoPageScaletto::~CProgettoPageScaletto()
{
    // The viewers are child widgets, deleted by the base class only after the members of this
    // class, and with them the drawings, are gone. Clearing the pointers first keeps a viewer from
    // holding a freed drawing in between.
    m_pPreview->m_pDrawing = nullptr;
    m_pDimensions->m_pDrawing = nullptr;
}

CEditDoubleUMPos* CProgettoPageScaletto::SizeEdit(int index) const
{
    return GetDlgItemAs<CEditDoubleUMPos>(kSizeIds[index]);
}

// The order must match kSizeIds entry by entry: index 2 is edit 1145 and Scaletto_FHMM, index 4 is
// edit 1143 and Scaletto_LHMM. A mismatch would silently swap two sizes. The pointer leads
// straight into the project, so reading and writing share one mapping; index must be 0 to 7.
double* CProgettoPageScaletto::Size(int index) const
{
    CProgetto& p = *m_pProgetto;
    double* sizes[8] = {p.ScalettoThicknessVertMM, p.Scaletto_FWMM,        p.Scaletto_FHMM,
                        p.Scaletto_LWMM,           p.Scaletto_LHMM,        p.ScalettoThicknessSparsMM,
                        p.Scaletto_SWMM,           p.Scaletto_SMaxLengthMM};
    return &sizes[index][m_nJig];
}

void CProgettoPageScaletto::AddCouple(QComboBox* combo, const QString& text, int a, int b)
{
    combo->addItem(text);
    // addItem appends, so the new entry is at count() - 1 and both Ids must go there.
    combo->setItemData(combo->count() - 1, a, kRoleA);
    combo->setItemData(combo->count() - 1, b, kRoleB);
}

void CProgettoPageScaletto::ReadCouple(const QComboBox* combo, int* a, int* b)
{
    // An empty combo yields 0 and 0, the same pair as the placeholder of the global combo, so
    // ReadValues handles both cases alike.
    const int i = combo->currentIndex();
    *a = i >= 0 ? combo->itemData(i, kRoleA).toInt() : 0;
    *b = i >= 0 ? combo->itemData(i, kRoleB).toInt() : 0;
}

// The row doubles as the index in Formers, because RefreshElementsList adds one row per former in
// order. Without a selection the result is -1; callers pass it to Formers.GetAt and stop when they
// get null.
int CProgettoPageScaletto::GetSelectedElement() const
{
    const QList<QTreeWidgetItem*> items = m_pElements->selectedItems();
    return items.isEmpty() ? -1 : m_pElements->indexOfTopLevelItem(items.first());
}

void CProgettoPageScaletto::ShowValues()
{
    CheckDlgButton(IDC_MARKERS, m_pProgetto->SCALETTO_ADD_MARKERS[m_nJig] ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        SizeEdit(i)->SetValue(*Size(i));
}

void CProgettoPageScaletto::ReadValues()
{
    CProgetto& p = *m_pProgetto;
    p.SCALETTO_ADD_MARKERS[m_nJig] = IsDlgButtonChecked(IDC_MARKERS) ? 1 : 0;
    int a = 0, b = 0;
    // Ids can be zero or negative, so the sign alone does not prove that a couple is missing. The
    // pair is replaced by kNoCouple only when both are zero or below and no spar has Id a; with 0
    // and -3 the pair survives if spar 0 exists.
    ReadCouple(m_pGlobal, &a, &b);
    // The placeholder (0) carries no couple.
    if (a <= 0 && b <= 0 && !p.Spars.GetById(a))
        a = b = kNoCouple;
    p.m_ScalettoRefSparIdA[m_nJig] = a;
    p.m_ScalettoRefSparIdB[m_nJig] = b;
    for (int i = 0; i < 8; ++i)
    {
        // An edit that yields NaN or infinity stores 0, so no such value gets into the sizes the
        // jig is computed from.
        const double v = SizeEdit(i)->GetValue();
        *Size(i) = std::isfinite(v) ? v : 0.0;
    }
    // On a true result the edits are filled again, so that they show the sizes now held by the
    // project and not the ones typed.
    if (p.ComputeJigSizes(m_nJig))
        ShowValues();
}

void CProgettoPageScaletto::RefreshElementsList()
{
    // Must be read before clear(), which drops the selection.
    const int remembered = GetSelectedElement();
    const bool inch = CDialUnitaMisura().IsInch();
    {
        // Keeps clear() from sending selection changes while the rows are incomplete. The block
        // ends before a row is selected below, so that change does reach OnElementSelected.
        const QSignalBlocker block(m_pElements);
        m_pElements->clear();
        for (int i = 0; i < m_pProgetto->Formers.GetSize(); ++i)
        {
            // Converted for display only, the project stays in millimetres: 254 mm reads "10.00
            // in" or "254 mm".
            const double pos = m_pProgetto->Formers.GetAt(i)->PosMM;
            auto* item = new QTreeWidgetItem(m_pElements);
            item->setText(0, FormatString("#%i", i + 1).ToQString());
            item->setText(1,
                          (inch ? FormatString("%.2lf in", pos * kInchPerMM) : FormatString("%.0lf mm", pos))
                              .ToQString());
        }
    }
    const int n = m_pElements->topLevelItemCount();
    if (n == 0)
        return;
    // No earlier selection, -1, becomes row 0; a remembered row 9 with six formers left becomes
    // row 5.
    QTreeWidgetItem* item = m_pElements->topLevelItem(std::clamp(remembered, 0, n - 1));
    m_pElements->setCurrentItem(item);
    item->setSelected(true);
    m_pElements->scrollToItem(item);
}

// Collects with -1 where FillLocalCouples passes the selected former. A choice in this combo has
// no handler of its own: it reaches the project at the next ReadValues, for example through Apply.
void CProgettoPageScaletto::FillGlobalCouples()
{
    const CSpars& spars = m_pProgetto->Spars;
    m_pGlobal->clear();
    std::vector<std::pair<int, int>> couples;
    spars.CollectMirroredCouples(&couples, -1);
    // When the stored couple is not among those collected, entry 0 stays selected and the next
    // ReadValues stores that one.
    int selected = 0;
    for (const auto& [a, b] : couples)
    {
        // CollectMirroredCouples gives list positions. They serve for the text, while the items
        // and the project hold Ids.
        const int ia = spars.GetAt(a)->GetId(), ib = spars.GetAt(b)->GetId();
        if (SameCouple(ia, ib, m_pProgetto->m_ScalettoRefSparIdA[m_nJig],
                       m_pProgetto->m_ScalettoRefSparIdB[m_nJig]))
            selected = m_pGlobal->count();
        AddCouple(m_pGlobal, CoupleText(spars, a, b), ia, ib);
    }
    const bool any = !couples.empty();
    // The placeholder keeps the combo from being empty. The sizes, the markers, Apply, Compute and
    // the 3D preview are then disabled, and a later fill that finds a couple enables them again,
    // since any is passed both ways.
    if (!any)
        AddCouple(m_pGlobal, LoadResString(64225).ToQString(), 0, 0);
    m_pGlobal->setCurrentIndex(selected);
    for (int id : kSizeIds)
        GetDlgItem(id)->setEnabled(any);
    for (int id : {int(IDC_MARKERS), int(IDC_APPLY), int(IDC_COMPUTE), int(IDC_3D)})
        GetDlgItem(id)->setEnabled(any);
}

void CProgettoPageScaletto::FillLocalCouples()
{
    COrdinata* f = m_pProgetto->Formers.GetAt(GetSelectedElement());
    if (!f)
        return;
    const CSpars& spars = m_pProgetto->Spars;
    const int la = f->ScalettoRefSparIdA_Local[m_nJig], lb = f->ScalettoRefSparIdB_Local[m_nJig];
    m_pLocal->clear();
    AddCouple(m_pLocal, LoadResString(64456).ToQString(), kUseGlobal, kUseGlobal);
    AddCouple(m_pLocal, LoadResString(64457).ToQString(), kNoCouple, kNoCouple);
    // The two special entries have fixed places, 0 for the global couple and 1 for none, so they
    // must be added first and in this order. Real couples start at index 2, and a match in the
    // loop overrides this choice.
    int selected = la == kNoCouple ? 1 : 0;
    std::vector<std::pair<int, int>> couples;
    spars.CollectMirroredCouples(&couples, GetSelectedElement());
    for (const auto& [a, b] : couples)
    {
        const int ia = spars.GetAt(a)->GetId(), ib = spars.GetAt(b)->GetId();
        if (SameCouple(ia, ib, la, lb))
            selected = m_pLocal->count();
        AddCouple(m_pLocal, CoupleText(spars, a, b), ia, ib);
    }
    m_pLocal->setCurrentIndex(selected);
}

void CProgettoPageScaletto::FillElementShapes()
{
    const int e = GetSelectedElement();
    COrdinata* f = m_pProgetto->Formers.GetAt(e);
    if (!f)
        return;
    m_pShape->clear();
    for (const ShapeItem& s : kBasicShapes)
        m_pShape->addItem(s.text, s.value);
    // An element that follows the global couple is judged by the first spar of that couple. With
    // kNoCouple, or with an Id that no spar has, only the basic shapes are offered.
    int a = f->ScalettoRefSparIdA_Local[m_nJig];
    if (a == kUseGlobal)
        a = m_pProgetto->m_ScalettoRefSparIdA[m_nJig];
    if (a != kNoCouple)
        if (const CSpar* s = m_pProgetto->Spars.GetById(a))
            if (e >= s->IndOrdinataFrom && e <= s->IndOrdinataTo)
                for (const ShapeItem& item : kInRangeShapes)
                    m_pShape->addItem(item.text, item.value);
    // findData gives -1 for a shape that is not offered here, and the combo then falls back to
    // entry 0, "Truncated". The former still holds its old shape at this point; the calling
    // handlers store the shown one.
    const int found = m_pShape->findData(f->ShapeScaletto_Local[m_nJig]);
    m_pShape->setCurrentIndex(std::max(found, 0));
}

void CProgettoPageScaletto::RebuildElement()
{
    const int e = GetSelectedElement();
    COrdinata* f = m_pProgetto->Formers.GetAt(e);
    if (!f)
        return;
    // Both spars come from the global couple, even for an element with a couple of its own; the
    // local Ids are in the former that does the building. Only this element is rebuilt, while
    // BuildJig in ApplyAndShow covers the jig.
    CSpar* a = m_pProgetto->Spars.GetById(m_pProgetto->m_ScalettoRefSparIdA[m_nJig]);
    CSpar* b = m_pProgetto->Spars.GetById(m_pProgetto->m_ScalettoRefSparIdB[m_nJig]);
    f->BuildJigElement(m_pProgetto, m_nJig, a, b, e);
}

void CProgettoPageScaletto::ShowCurrentElement()
{
    COrdinata* f = m_pProgetto->Formers.GetAt(GetSelectedElement());
    CGVKCurves* target = m_pDrawing->curves.get();
    if (!f || !target)
        return;
    target->DeleteContents();
    if (m_previewOptions.Shows(CPreviewCustomization::kFormers))
        target->Append(&f->CurvesSparSlots, FALSE, nullptr, FALSE);
    if (m_previewOptions.Shows(CPreviewCustomization::kSpars))
        target->Append(&f->CurvesSpars, FALSE, nullptr, FALSE);
    const CCadObject& element = m_nJig ? f->JigElement1 : f->JigElement0;
    // The transparency goes to the copy in the drawing, so the element kept by the former is
    // unchanged.
    if (element.GetVertexCount() > 0)
        if (CCadObject* copy = target->GetAt(target->AddCopy(&element, nullptr, kCurrentLayer)))
            copy->SetRegionTransparency(25);
    if (m_previewOptions.Shows(CPreviewCustomization::kReferenceLines))
    {
        // The two axes are measured on the former's outline alone, in a scratch set, so that spars
        // and jig element do not lengthen them. A null or non-finite extent gets no axes.
        CGVKCurves measure;
        measure.Adopt(f->Shape.Clone());
        measure.RecalcExtents(FALSE);
        CRectD r = measure.extents;
        if (std::isfinite(r.Width()) && !r.IsRectNull())
        {
            r.InflatePercent(10.0);
            for (const auto& [p, q] : {std::pair{MakeVertex(r.left, 0.0), MakeVertex(r.right, 0.0)},
                                       std::pair{MakeVertex(0.0, r.bottom), MakeVertex(0.0, r.top)}})
            {
                auto line = std::make_unique<CCadObject>();
                line->SetLine(p, q, CAD_OBJ_LINE);
                line->SetColor(1);
                line->penStyle = kDottedPen;
                target->Adopt(std::move(line));
            }
        }
    }
    target->RecalcExtents(FALSE);
    if (m_nJig == 1)
    {
        // The top/down element is seen the way it is built.
        const CRectD r = target->extents;
        // Half a turn about the centre of the extents keeps the picture in its box. With x from
        // -100 to 100 and y from 0 to 60 the centre is (0, 30), and the corner (100, 0) lands on
        // (-100, 60).
        target->RotateAll(MakeVertex((r.left + r.right) / 2, (r.top + r.bottom) / 2), M_PI);
        target->RecalcExtents(FALSE);
    }
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

void CProgettoPageScaletto::ApplyAndShow()
{
    // The edits are read first so that BuildJig works with what they show. The project is not
    // marked here, because OnSetActive also comes this way and merely entering the page is no
    // edit.
    ReadValues();
    m_pProgetto->BuildJig(m_nJig, false);
    ShowCurrentElement();
}

void CProgettoPageScaletto::OnApplyJig()
{
    ApplyAndShow();
    SetModified(TRUE);
}

void CProgettoPageScaletto::OnComputeSizes()
{
    m_pProgetto->ComputeAppropriateJigSizes(m_nJig);
    // The computed sizes must be in the edits before OnApplyJig, which starts by reading the edits
    // back. Without this line the old entries would overwrite them.
    ShowValues();
    OnApplyJig();
}

void CProgettoPageScaletto::On3DPreview()
{
    // Both previews apply the page first, so they show the current entries, and they mark the
    // project as modified even when nothing was changed.
    OnApplyJig();
    m_pProgetto->Create3DPreviewJig(&m_previewOptions, m_nJig);
}

void CProgettoPageScaletto::OnSparsPreview()
{
    OnApplyJig();
    // Kept in a member so that the stack outlives the dialog and GetSparsDrawing can still return
    // it.
    m_pSparsDrawing = std::make_unique<CCadDrawing>();
    m_pSparsDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    CGVKCurves* target = m_pSparsDrawing->curves.get();
    const CGVKCurves& jigSpars = m_pProgetto->JigCurves[m_nJig];
    double offset = 0.0;
    for (int i = jigSpars.GetSize() - 1; i >= 0; --i)
    {
        CCadObject* spar = jigSpars.GetAt(i);
        // The scratch copy serves only to measure the height of this one outline.
        CGVKCurves one;
        one.AddCopy(spar, nullptr, kKeepLayer);
        one.RecalcExtents(FALSE);
        const double h = std::fabs(one.extents.top - one.extents.bottom);
        for (int c = 0; c < kCopiesPerSpar; ++c)
        {
            if (CCadObject* copy = target->GetAt(target->AddCopy(spar, nullptr, kKeepLayer)))
                copy->Move(0.0, offset);
            // The offset runs on across spars. An outline 30 mm high gets its four copies at 0,
            // 40, 80 and 120, and the next spar starts at 160.
            offset += h + kSparsGapMM;
        }
    }
    target->RecalcExtents(FALSE);
    // Both page viewers give up taking the focus while the modal dialog is open. The flags are set
    // back at the end, so an early return added in between would leave them off.
    m_pPreview->m_bTakeFocus = FALSE;
    m_pDimensions->m_bTakeFocus = FALSE;
    CDialCadPreview dialog(this);
    dialog.m_viewer->m_pDrawing = m_pSparsDrawing.get();
    dialog.DoModal();
    // The drawing belongs to this page, so the dialog's viewer lets go of it before the dialog is
    // destroyed.
    dialog.m_viewer->m_pDrawing = nullptr;
    m_pPreview->m_bTakeFocus = TRUE;
    m_pDimensions->m_bTakeFocus = TRUE;
}

void CProgettoPageScaletto::OnLocalCoupleChanged()
{
    COrdinata* f = m_pProgetto->Formers.GetAt(GetSelectedElement());
    if (!f)
        return;
    int a = 0, b = 0;
    ReadCouple(m_pLocal, &a, &b);
    // Compared before the stores below overwrite the old pair; picking the same entry again
    // rebuilds the element without marking the project.
    const bool changed = f->ScalettoRefSparIdA_Local[m_nJig] != a || f->ScalettoRefSparIdB_Local[m_nJig] != b;
    f->ScalettoRefSparIdA_Local[m_nJig] = a;
    f->ScalettoRefSparIdB_Local[m_nJig] = b;
    // Must follow the two stores, because the shapes offered depend on the couple now in the
    // former. If the new couple's first spar does not reach this former, "T shaped" is no longer
    // offered, and "Truncated" is shown and stored instead.
    FillElementShapes();
    // The shape offered may have changed with the couple.
    f->ShapeScaletto_Local[m_nJig] = m_pShape->currentIndex() >= 0 ? m_pShape->currentData().toInt() : 0;
    RebuildElement();
    ShowCurrentElement();
    // A changed couple is a change of the project: closing the wizard must ask about it.
    if (changed)
        SetModified(TRUE);
}

void CProgettoPageScaletto::OnElementShapeChanged()
{
    COrdinata* f = m_pProgetto->Formers.GetAt(GetSelectedElement());
    if (!f)
        return;
    const int shape = m_pShape->currentIndex() >= 0 ? m_pShape->currentData().toInt() : 0;
    const bool changed = f->ShapeScaletto_Local[m_nJig] != shape;
    f->ShapeScaletto_Local[m_nJig] = shape;
    RebuildElement();
    ShowCurrentElement();
    if (changed)
        SetModified(TRUE);
}

void CProgettoPageScaletto::OnElementSelected()
{
    // Runs for a click and for the selection made by RefreshElementsList. Both fills stop by
    // themselves when no former is selected.
    FillLocalCouples();
    FillElementShapes();
    COrdinata* f = m_pProgetto->Formers.GetAt(GetSelectedElement());
    if (!f)
        return;
    // An element whose shape is not offered takes the fallback; the project is not marked.
    f->ShapeScaletto_Local[m_nJig] = m_pShape->currentIndex() >= 0 ? m_pShape->currentData().toInt() : 0;
    RebuildElement();
    ShowCurrentElement();
}

BOOL CProgettoPageScaletto::OnInitDialog()
{
    TraceCall("CProgettoPageScaletto::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    // A new project starts with a maximum spar length 50 mm above LunghezzaMM: 1200 gives 1250.
    if (m_pProgetto->NewProject)
        m_pProgetto->Scaletto_SMaxLengthMM[m_nJig] = m_pProgetto->LunghezzaMM + 50.0;
    // The picture of the element's sizes; without it the window stays empty.
    const CString picture = g_strPicsFolder + "Jig1.tn1";
    // An empty folder setting or a missing file skips the load and keeps the set from the
    // constructor. A load that fails or leaves no curves gets a fresh empty set, so the drawing
    // has curves in each case.
    if (!g_strPicsFolder.IsEmpty() && QFileInfo(picture.ToQString()).isFile() &&
        (!m_pDimensionsDrawing->LoadFile(picture, TRUE, 0) || !m_pDimensionsDrawing->curves))
        m_pDimensionsDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    ShowValues();
    const CString title = "Building jig setting:";
    GetWizard()->SetTitle(m_nJig ? FormatString("%s - Top/Down", title.GetString()).GetString()
                                 : title.GetString());
    return TRUE;
}

BOOL CProgettoPageScaletto::OnSetActive()
{
    TraceCall("CProgettoPageScaletto::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    ShowPreviewDrawing(m_pDimensions, m_pDimensionsDrawing.get());
    // The order matters. The global combo is filled first, then selecting a row loads the local
    // combos through the signal, and ApplyAndShow finally reads the page and builds the jig.
    // Reading before the fill would store a missing couple.
    FillGlobalCouples();
    RefreshElementsList();
    ApplyAndShow();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageScaletto::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    m_pDimensions->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageScaletto::OnWizardNext()
{
    TraceCall("CProgettoPageScaletto::OnWizardNext()");
    // The project holds the current page: GoNext moves it, and ShowProjectPage then shows the page
    // it arrived at.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageScaletto::OnWizardBack()
{
    TraceCall("CProgettoPageScaletto::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageScaletto::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape is used up here to reset both viewers. Returning TRUE keeps the key from the base
    // class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        m_pDimensions->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

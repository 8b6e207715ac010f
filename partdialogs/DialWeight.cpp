/*
 * Lists the parts of the fuselage project in a checkable tree, weighs them and lets the user
 * change their materials. BuildTree fills the tree and pairs its part items with weight records in
 * m_items, while the root items carry the index of a default material in the project.
 * ComputeTotals weighs the parts and rewrites the labels; ComputeCheckedTotals only adds up the
 * weights stored there, so it has to follow a weighing. Selecting an item drives the preview and
 * the material list. Materials are written straight into the project, and m_bModified records this
 * for the caller of RunWeightDialog.
 */
#include "partdialogs/DialWeight.h"

#include "controls/CheckTreeCtrl.h"
#include "controls/ChildCadViewer.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/Box.h"
#include "elements/DeckVert.h"
#include "elements/SheetingPiece.h"
#include "elements/Spar.h"
#include "partdialogs/DialMaterials.h"
#include "partdialogs/DialSheetingParts.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoPageLast.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Weights are computed in grams and converted only when shown: 100 g becomes 3.5274 oz.
constexpr double kGramsToOunces = 0.035274;
// The slot index of a root, beside the tree's own item data.
constexpr int kSlotRole = Qt::UserRole + 1;
// Marks a material whose id the loaded database does not hold, both in the tree labels and in the
// material list.
constexpr const char* kNotInDb = "Not in DB";
// Pen style value of the dotted marks, and the alignment of the former numbers.
constexpr int kDottedStyle = 2;
constexpr int kLabelAlignment = 8;

// The last construction stage of a former that holds outlines.
const CGVKCurves& FinalCurves(const COrdinata& f)
{
    // The fallback may be empty too, so BuildTree tests the size before it adds a part. The result
    // refers into the former and lives no longer than it.
    return f.CurvesSplit.GetSize() > 0 ? f.CurvesSplit : f.CurvesSheeted;
}

// Same choice for an angled former, whose earlier stage is CurvesFormerCuts.
const CGVKCurves& FinalCurves(const COrdinataAngled& a)
{
    return a.CurvesSplit.GetSize() > 0 ? a.CurvesSplit : a.CurvesFormerCuts;
}
} // namespace

// Only builds the widgets and their connections; the tree and the totals wait for OnInitDialog.
// m_pSides lives as long as this dialog, so the sheeting parts set up in it last from one opening
// to the next.
CDialWeight::CDialWeight(CProgetto* project, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pProgetto(project),
      m_pSides(std::make_unique<CDialSheetingParts>(this)), m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pSides->SetProject(project);
    // BuildPreview dereferences the curves of this drawing without a test, so the empty list has
    // to be there from the start.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    // The side view shows the boxes and the horizontal decks as well.
    m_previewOptions.Switches[CPreviewCustomization::kBoxes] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kSpars] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kHorizontalDecks] = 1;
    setWindowTitle("Weight and size");
    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Tree list of the available parts:", this));
    m_pTree = new CCheckTreeCtrl(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setMinimumWidth(380);
    left->addWidget(m_pTree, 1);
    auto* treeButtons = new QGridLayout;
    treeButtons->addWidget(MakeButton(IDC_CHECK_ALL, "Check all Parts"), 0, 0);
    treeButtons->addWidget(MakeButton(IDC_UNCHECK_ALL, "Uncheck all Parts"), 0, 1);
    treeButtons->addWidget(MakeButton(IDC_EXPAND_ALL, "Expand all"), 1, 0);
    treeButtons->addWidget(MakeButton(IDC_COLLAPSE_ALL, "Collapse all"), 1, 1);
    treeButtons->addWidget(MakeButton(IDC_MATERIAL_DB, "Go to Material database..."), 2, 0);
    treeButtons->addWidget(MakeButton(IDC_APPLY_DB, "Apply actual Material database"), 2, 1);
    treeButtons->addWidget(MakeButton(IDC_CUSTOMIZE_SIDES, "Customize Upper-Lower sides"), 3, 0, 1, 2);
    left->addLayout(treeButtons);
    left->addWidget(new QLabel("Material of selected Element:", this));
    auto* materialRow = new QHBoxLayout;
    m_pMaterial = new QComboBox(this);
    SetDlgCtrlID(m_pMaterial, IDC_MATERIAL);
    materialRow->addWidget(m_pMaterial, 1);
    materialRow->addWidget(MakeButton(IDC_APPLY_MATERIAL, "<- Apply"));
    left->addLayout(materialRow);
    auto* report = new QGroupBox(" Report: ", this);
    auto* reportBox = new QVBoxLayout(report);
    m_pTotal = new QLabel(report);
    m_pFullChecked = new QLabel(report);
    m_pChecked = new QLabel(report);
    SetDlgCtrlID(m_pTotal, IDC_TOTAL);
    SetDlgCtrlID(m_pFullChecked, IDC_FULL_CHECKED);
    SetDlgCtrlID(m_pChecked, IDC_CHECKED);
    for (QLabel* l : {m_pTotal, m_pFullChecked, m_pChecked})
        reportBox->addWidget(l);
    left->addWidget(report);
    grid->addLayout(left, 0, 0);
    m_pPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setMinimumSize(360, 300);
    auto* right = new QVBoxLayout;
    right->addWidget(m_pPreview, 1);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(MakeButton(IDC_3D, "3D Preview"));
    m_pTransparencyLabel = new QLabel("Transparency :", this);
    SetDlgCtrlID(m_pTransparencyLabel, IDC_TRANSPARENCY_LABEL);
    previewRow->addWidget(m_pTransparencyLabel);
    m_pSlider = MakeTransparencySlider(this, IDC_SLIDER, m_pPreview);
    previewRow->addWidget(m_pSlider);
    previewRow->addStretch(1);
    right->addLayout(previewRow);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->addLayout(MakeButtonRow({{IDCANCEL, "Exit"}, {IDHELP, "&Help"}}), 1, 0, 1, 2);

    // Looks the button up by its id, so it can be used only after MakeButton has created that
    // button.
    auto on = [this](int id, auto f)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, f); };
    on(IDC_CHECK_ALL,
       [this]
       {
           m_pTree->CheckAll(TRUE);
           ComputeCheckedTotals();
       });
    on(IDC_UNCHECK_ALL,
       [this]
       {
           m_pTree->CheckAll(FALSE);
           ComputeCheckedTotals();
       });
    on(IDC_EXPAND_ALL, [this] { m_pTree->ExpandAll(TRUE); });
    on(IDC_COLLAPSE_ALL, [this] { m_pTree->ExpandAll(FALSE); });
    on(IDC_MATERIAL_DB, [this] { OnMaterialDatabase(); });
    on(IDC_APPLY_DB, [this] { OnApplyMaterialDatabase(); });
    on(IDC_CUSTOMIZE_SIDES, [this] { OnCustomizeSides(); });
    on(IDC_APPLY_MATERIAL, [this] { OnApplyMaterial(); });
    on(IDC_3D, [this] { m_pProgetto->Create3DPreviewWithDecks(nullptr, -1, -1, -1); });
    // Ticking a box changes no weight, so the stored weights are summed again without a new
    // weighing.
    connect(m_pTree, &CCheckTreeCtrl::checkChanged, this, [this] { ComputeCheckedTotals(); });
    // The preview and the material list both depend on the current item and have to change
    // together; otherwise Apply would offer materials meant for another item.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            [this]
            {
                BuildPreview();
                FillMaterialCombo();
            });
}

CDialWeight::~CDialWeight()
{
    // The viewer is a child widget and is destroyed by the base class, after the drawings owned by
    // this dialog are gone. Clearing its raw pointer here keeps it from outliving them.
    m_pPreview->m_pDrawing = nullptr;
    // The tree lets go of its items before the parts they show go.
    m_pTree->DeleteAllItems();
}

// The order matters: ComputeTotals looks ids up in the database for its labels and needs the items
// BuildTree makes. Without a project it stops before any of them is touched.
BOOL CDialWeight::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_pProgetto)
        return FALSE;
    m_db.Load();
    m_pPreview->m_pDrawing = m_pDrawing.get();
    BuildTree();
    ComputeTotals();
    BuildPreview();
    CenterWindow();
    return TRUE;
}

// Gives a pointer into the project's own default materials, so writing through it changes the
// project. A slot out of range gives null, which callers have to test.
CMaterial* CDialWeight::SlotMaterial(int slot) const
{
    return slot >= 0 && slot < CProgetto::kDefaultMaterials ? &m_pProgetto->MatDef[slot] : nullptr;
}

// The slot stored here is read back by AddPart, ComputeTotals, FillMaterialCombo and
// OnApplyMaterial. Several roots may share one: Upper sides and Lower sides both use slot 3, so a
// new default set on one applies to the other as well.
QTreeWidgetItem* CDialWeight::AddRoot(const char* name, int slot)
{
    QTreeWidgetItem* root = m_pTree->InsertItem(name);
    root->setData(0, kSlotRole, slot);
    return root;
}

// Null means that the item has no weight record, which is how callers tell a root, or no
// selection, from a part.
CWeightPart* CDialWeight::PartOf(QTreeWidgetItem* item) const
{
    for (const Item& i : m_items)
        if (i.tree == item)
            return i.part.get();
    return nullptr;
}

// Makes the weight record and its tree item together. The own material is kept as a pointer into
// the project, so parts given the same pointer change material together. The returned record stays
// at its address when m_items grows, because the vector holds only a pointer to it; AddSparItems
// uses it to adjust the record.
CWeightPart* CDialWeight::AddPart(QTreeWidgetItem* root, const CString& name, const CGVKCurves& outlines,
                                  double thicknessMM, CMaterial* own, int count)
{
    auto part = std::make_unique<CWeightPart>();
    part->Nome = name;
    part->Regions.Append(&outlines, FALSE, nullptr, FALSE);
    // The area comes from the regions, so they have to be in place first.
    part->ComputeArea();
    part->SetThickness(thicknessMM);
    part->Count = count;
    const int slot = root->data(0, kSlotRole).toInt();
    part->DefaultMaterial = SlotMaterial(slot);
    part->OwnMaterial = own;
    // One bit for each way a material can state its weight. FillMaterialCombo offers a database
    // material only when the bit of its TipoPeso is set here.
    part->TypeMask = 1 << CMaterial::kWeightPerVolume | 1 << CMaterial::kWeightPerArea;
    Item item;
    // The tree item's address is the key PartOf searches by, so the record has to leave m_items
    // whenever its item is deleted.
    item.tree = m_pTree->InsertItem(name, root, true);
    item.part = std::move(part);
    m_items.push_back(std::move(item));
    return m_items.back().part.get();
}

// Builds the whole tree anew from the project. The roots appear in the order of the calls, and
// most of them are added even when they get no children.
void CDialWeight::BuildTree()
{
    m_pTree->DeleteAllItems();
    m_items.clear();
    QTreeWidgetItem* formers = AddRoot("Formers", 0);
    for (int i = 0; i < m_pProgetto->Formers.GetSize(); ++i)
    {
        // The number in the label is the position in the project, not a running count: if the
        // second of three formers has no outlines, the tree shows #1 and #3.
        COrdinata& f = *m_pProgetto->Formers.GetAt(i);
        if (FinalCurves(f).GetSize() > 0)
            AddPart(formers, FormatString("Former #%i", i + 1), FinalCurves(f), f.SpessoreMM, &f.Material, 1);
    }
    QTreeWidgetItem* angled = AddRoot("Angled Formers", 1);
    for (int i = 0; i < m_pProgetto->FormersAngled.GetSize(); ++i)
    {
        COrdinataAngled& a = *m_pProgetto->FormersAngled.GetAt(i);
        if (FinalCurves(a).GetSize() > 0)
            AddPart(angled, FormatString("Former #%i", i + 1), FinalCurves(a), a.SpessoreMM, &a.Material, 1);
    }
    AddLateralSideItems();
    // AddSheetingPartItems clears and fills these four roots, so they have to exist before it
    // runs. Their order is fixed by the index it computes: normal before thin, upper before lower.
    m_pSideRoots[0] = AddRoot("Upper sides", 3);
    m_pSideRoots[1] = AddRoot("Lower sides", 3);
    m_pSideRoots[2] = AddRoot("Thin Upper sides", 4);
    m_pSideRoots[3] = AddRoot("Thin Lower sides", 4);
    AddSheetingPartItems();
    AddSparItems();
    QTreeWidgetItem* vertical = AddRoot("Vertical Decks", 8);
    for (int i = 0; i < m_pProgetto->DecksVert.GetSize(); ++i)
    {
        CDeckVert& d = *m_pProgetto->DecksVert.GetAt(i);
        AddLetteredPieces(vertical, FormatString("DV-%i", i + 1), d.Parts, d.SpessoreMM, &d.Material);
    }
    QTreeWidgetItem* horizontal = AddRoot("Horizontal Decks", 7);
    for (int i = 0; i < m_pProgetto->Decks.GetSize(); ++i)
    {
        CDeck& d = *m_pProgetto->Decks.GetAt(i);
        AddLetteredPieces(horizontal, FormatString("DV-%i", i + 1), d.Parts, d.SpessoreMM, &d.Material);
    }
    QTreeWidgetItem* boxes = AddRoot("Boxes", 5);
    for (int i = 0; i < m_pProgetto->Boxes.GetSize(); ++i)
    {
        const CBox& b = *m_pProgetto->Boxes.GetAt(i);
        // Only enabled faces count. Their own material is MatSides, the same object the outer
        // lateral sides use, so applying a material to a box face changes those sides too.
        for (const CBoxSide& face : b.Sides)
            if (face.ENABLED)
                AddLetteredPieces(boxes, FormatString("%s-%s", b.Nome.GetString(), face.Nome.GetString()),
                                  face.Pieces, b.SpessoreMM, &m_pProgetto->MatSides);
    }
    // The fairing and canopy slot records build no rib or cover pieces yet: their
    // categories show alone.
    const std::pair<const char*, int> later[] = {{"Wing Fairing Ribs", 0},
                                                 {"Wing Fairing Sheeting", 3},
                                                 {"Rudder Fairing Ribs", 0},
                                                 {"Rudder Fairing Sheeting", 3},
                                                 {"Canopy Slots", 0}};
    // These roots have no children and add nothing to the total, but ComputeTotals still labels
    // them with the default material of their slot.
    for (const auto& [name, slot] : later)
        AddRoot(name, slot);
}

// AddPart takes a list of outlines, so the single piece is wrapped in a list of its own.
void CDialWeight::AddPiece(QTreeWidgetItem* root, const CString& name, const CCadObject& piece,
                           double thicknessMM, CMaterial* own, int count)
{
    CGVKCurves outline;
    outline.AddCopy(&piece, nullptr, kKeepLayer);
    AddPart(root, name, outline, thicknessMM, own, count);
}

// Adds one part for each piece that is not erased. The pieces are gathered first because their
// number decides the labels: with three pieces, one of them erased, DV-1 gives "DV-1 a" and "DV-1
// b", while a single remaining piece is plain "DV-1".
void CDialWeight::AddLetteredPieces(QTreeWidgetItem* root, const CString& name, const CGVKCurves& pieces,
                                    double thicknessMM, CMaterial* own)
{
    std::vector<const CCadObject*> shown;
    for (const CCadObject* o : pieces)
        if (!o->IsErased())
            shown.push_back(o);
    for (size_t k = 0; k < shown.size(); ++k)
    {
        // The remainder keeps the suffix a letter, so the 27th piece is "a" again. Repeated labels
        // do no harm to the lookup, which goes by tree item and not by text.
        const CString label = shown.size() == 1
                                  ? name
                                  : FormatString("%s %c", name.GetString(), static_cast<char>('a' + k % 26));
        AddPiece(root, label, *shown[k], thicknessMM, own, 1);
    }
}

void CDialWeight::AddLateralSideItems()
{
    // The last stage of a side that holds panels.
    auto last = [this](int side) -> const CGVKCurves&
    {
        for (const CGVKCurves* stage :
             {&m_pProgetto->LateralSidesFinal[side], &m_pProgetto->LateralSidesSplit[side],
              &m_pProgetto->LateralSidesSlotted[side]})
            if (stage->GetSize() > 0)
                return *stage;
        return m_pProgetto->LateralSides[side];
    };
    // The outer side decides for both: without panels there, the internal sides are not listed
    // either.
    if (last(0).GetSize() == 0)
        return;
    const char* roots[2] = {"Lateral sides", "Internal lateral sides"};
    const char* labels[2] = {"LS-%i", "ILS-%i"};
    const int rootSlot[2] = {2, 9};
    CMaterial* materials[2] = {&m_pProgetto->MatSides, &m_pProgetto->MatSidesInternal};
    for (int side = 0; side < 2; ++side)
    {
        const CGVKCurves& pieces = last(side);
        if (pieces.GetSize() == 0)
            continue;
        QTreeWidgetItem* root = AddRoot(roots[side], rootSlot[side]);
        // Counts only the panels shown, so erased ones leave no gap in the numbers, unlike the
        // formers above.
        int n = 0;
        // Each panel brings its own thickness and counts twice: one of 10 g adds 20 g to the full
        // weight.
        for (const CCadObject* o : pieces)
            if (!o->IsErased())
                AddPiece(root, FormatString(labels[side], ++n), *o, CProgetto::GetPanelThickness(*o),
                         materials[side], 2);
    }
}

// A spar with shaped pieces is weighed piece by piece from their outlines and the shaped
// thickness; one without them is weighed from its volume. Phantom spars are left out of the tree
// and so out of the total.
void CDialWeight::AddSparItems()
{
    QTreeWidgetItem* root = AddRoot("Spars", 6);
    for (int i = 0; i < m_pProgetto->Spars.GetSize(); ++i)
    {
        CSpar& spar = *m_pProgetto->Spars.GetAt(i);
        if (spar.Phantom)
            continue;
        std::vector<const CCadObject*> pieces;
        for (const CCadObject* o : spar.ShapedParts)
            if (!o->IsErased())
                pieces.push_back(o);
        if (pieces.empty())
        {
            // Weighed by its volume alone.
            CWeightPart* part = AddPart(root, spar.Nome, CGVKCurves(), 0.0, &spar.Material, 1);
            // With no outline there is no area to weigh by, so only materials given per volume may
            // be offered. These values replace what AddPart has just set and so have to come after
            // it.
            part->TypeMask = 1 << CMaterial::kWeightPerVolume;
            part->Area = 0.0;
            const double volume = spar.GetVolume(*m_pProgetto) * 1e-6;
            // A volume that is infinite or not a number becomes zero, so the spar stays in the
            // list and weighs nothing.
            part->Volume = std::isfinite(volume) ? volume : 0.0;
            continue;
        }
        for (size_t k = 0; k < pieces.size(); ++k)
        {
            // Several pieces are numbered from 1, as in "name-1" and "name-2"; a single one keeps
            // the bare name of the spar.
            const CString label = pieces.size() == 1
                                      ? spar.Nome
                                      : FormatString("%s-%i", spar.Nome.GetString(), static_cast<int>(k) + 1);
            AddPiece(root, label, *pieces[k], spar.ShapedThicknessMM, &spar.Material, 1);
        }
    }
}

// Can run again at any time after BuildTree: it empties the four sheeting roots and fills them
// from the current parts, leaving the other roots and their check marks alone. The new items do
// not take over the check marks of the old ones.
void CDialWeight::AddSheetingPartItems()
{
    for (QTreeWidgetItem* root : m_pSideRoots)
    {
        // Runs backwards because deleting a child shifts the indexes of those after it.
        for (int c = root->childCount() - 1; c >= 0; --c)
        {
            QTreeWidgetItem* child = root->child(c);
            // The record goes before the tree item, so m_items never holds the address of a
            // deleted item.
            std::erase_if(m_items, [child](const Item& i) { return i.tree == child; });
            m_pTree->DeleteItem(child);
        }
    }
    CSheetingPieces& parts = m_pSides->GetParts();
    // Builds the parts only when there are none, so that what the user set in the sides dialog is
    // not overwritten.
    if (parts.GetSize() == 0)
        parts.Build(*m_pProgetto, 1.0);
    for (int i = 0; i < parts.GetSize(); ++i)
    {
        CSheetingPiece& p = *parts.GetAt(i);
        if (!p.Enabled)
            continue;
        // A part exactly kThinMM thick counts as normal.
        const bool thin = p.Thickness < kThinMM;
        // The index follows the order of the roots in BuildTree: a thin lower part gives 2 + 1 =
        // 3, Thin Lower sides.
        QTreeWidgetItem* root = m_pSideRoots[(thin ? 2 : 0) + (p.Side == 0 ? 0 : 1)];
        // The pieces share one of two project materials, so applying a material to one normal
        // piece changes all normal pieces, upper and lower alike.
        CMaterial* own = thin ? &m_pProgetto->MatCopertureSottili : &m_pProgetto->MatCoperture;
        const char* prefix = p.Side == 0 ? "US" : "LS";
        for (int k = 0; k < p.Pieces.GetSize(); ++k)
        {
            CGVKCurves one;
            one.InsertCopyAt(0, p.Pieces.GetAt(k));
            // The number belongs to the sheeting part, so several pieces of one part start with
            // the same name.
            AddPart(root, FormatString("%s-%i", prefix, i + 1), one, p.Thickness, own, 1);
        }
    }
}

// The unit setting is read at each call. 100 g reads "100.000000 gr", or "3.527400 oz" when inches
// are in use.
CString CDialWeight::Grams(double grams) const
{
    return CDialUnitaMisura().IsInch() ? FormatString("%.6lf %s", grams * kGramsToOunces, "oz")
                                       : FormatString("%.6lf %s", grams, "gr");
}

// The check goes by id alone: a material whose values differ from the database entry with the same
// id gets no mark.
CString CDialWeight::GetMaterialLabel(const CMaterial& m) const
{
    CString label = FormatString("#%li %s", static_cast<long>(m.Id), m.Nome.GetString());
    if (!m_db.GetById(m.Id))
        label += FormatString(" (%s)", kNotInDb);
    return label;
}

// Weighs all parts and rewrites the texts of roots and parts. It has to run after each change of a
// material or of the list of parts, since the checked sums use the weights it stores.
void CDialWeight::ComputeTotals()
{
    m_dTotal = 0.0;
    const bool inches = CDialUnitaMisura().IsInch();
    for (int r = 0; r < m_pTree->topLevelItemCount(); ++r)
    {
        QTreeWidgetItem* root = m_pTree->topLevelItem(r);
        const int slot = root->data(0, kSlotRole).toInt();
        QString text = root->text(0);
        // From the second call on, the text already ends with the material label of the call
        // before. Cutting at the first " - " keeps the labels from piling up, and it means a root
        // name must not contain that sequence itself.
        const int cut = text.indexOf(" - ");
        if (cut >= 0)
            text.truncate(cut);
        if (const CMaterial* m = SlotMaterial(slot))
            text += " - " + GetMaterialLabel(*m).ToQString();
        root->setText(0, text);
        for (int c = 0; c < root->childCount(); ++c)
            if (CWeightPart* part = PartOf(root->child(c)))
            {
                part->ComputeWeight();
                // A material with a value that is no number weighs nothing rather than
                // spoiling every total.
                if (!std::isfinite(part->Weight))
                    part->Weight = 0.0;
                // The weight is for one piece, and Count brings in its copies: a lateral panel of
                // 10 g with a count of 2 adds 20 g.
                m_dTotal += part->Count * part->Weight;
                CString label = part->GetWeightText(inches);
                label += FormatString(" x %i", part->Count);
                if (!m_db.GetById(part->Material.Id))
                    label += FormatString(" (%s)", kNotInDb);
                root->child(c)->setText(0, label.ToQString());
            }
    }
    m_pTotal->setText(FormatString("Full Fuselage Weight = %s", Grams(m_dTotal).GetString()).ToQString());
    // Comes last because the checked sums need the weights just computed.
    ComputeCheckedTotals();
}

// Forms two sums over the checked parts: one takes each part once, the other multiplies it by its
// count. A checked lateral panel of 10 g adds 10 g to the first and 20 g to the second.
void CDialWeight::ComputeCheckedTotals()
{
    double sum = 0.0, full = 0.0;
    for (const Item& i : m_items)
        if (m_pTree->GetCheck(i.tree))
        {
            sum += i.part->Weight;
            full += i.part->Count * i.part->Weight;
        }
    m_pChecked->setText(FormatString("Checked parts Weight = %s", Grams(sum).GetString()).ToQString());
    m_pFullChecked->setText(
        FormatString("Full Fuselage Checked parts Weight = %s", Grams(full).GetString()).ToQString());
}

// Shows the outline of the selected part, or the side view of the fuselage when a root or nothing
// is selected. The transparency controls are visible only with the side view.
void CDialWeight::BuildPreview()
{
    CWeightPart* part = PartOf(m_pTree->currentItem());
    m_pSlider->setVisible(!part);
    m_pTransparencyLabel->setVisible(!part);
    if (part)
    {
        CGVKCurves& c = *m_pDrawing->curves;
        // One drawing serves all parts in turn, so the outline of the part shown before has to go
        // first.
        c.DeleteContents();
        c.Append(&part->Regions, FALSE, nullptr, FALSE);
        c.RecalcExtents(FALSE);
        m_pPreview->m_pDrawing = m_pDrawing.get();
        m_pPreview->m_bFixedView = FALSE;
    }
    else
    {
        BuildSideView();
        m_pPreview->m_pDrawing = m_pSideDrawing.get();
        // The side view is framed by the rectangle BuildSideView worked out rather than by all
        // that is drawn, so that rectangle has to be set before the zoom below.
        m_pPreview->m_bFixedView = TRUE;
        m_pPreview->m_rectFixedView = m_rectSideView;
    }
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

// Built at the first need and then kept, so later changes to the project's geometry or to the
// preview switches would not show in it.
void CDialWeight::BuildSideView()
{
    if (m_pSideDrawing)
        return;
    m_pSideDrawing = std::make_unique<CCadDrawing>();
    m_pSideDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    CGVKCurves& c = *m_pSideDrawing->curves;
    auto line = [&c](VERTEX a, VERTEX b, short colour, bool dotted)
    {
        CCadObject* o = c.AddNew();
        o->SetLine(a, b, CAD_OBJ_LINE);
        o->SetColor(colour);
        if (dotted)
            o->penStyle = kDottedStyle;
        return o;
    };
    c.Append(&m_pProgetto->SideUpperCurves, FALSE, nullptr, FALSE);
    c.Append(&m_pProgetto->SideLowerCurves, FALSE, nullptr, FALSE);
    // Only the outlines are in the list at this point, so the loop leaves the colours of
    // everything added later alone.
    for (CCadObject* o : c)
        o->SetColor(5);
    if (m_previewOptions.Shows(CPreviewCustomization::kHorizontalDecks))
        for (int i = 0; i < m_pProgetto->Decks.GetSize(); ++i)
        {
            CDeck& d = *m_pProgetto->Decks.GetAt(i);
            CCadObject* o = c.AddNew();
            d.MakeSideLine(*m_pProgetto, *o);
            o->SetColor(5);
            CCadPointParams point;
            point.x = d.RefFrom.x;
            point.y = d.RefFrom.y;
            CCadObject* p = c.AddNew();
            p->SetPointObject(point);
            p->SetColor(5);
        }
    line(MakeVertex(0, 0), MakeVertex(m_pProgetto->LunghezzaMM, 0), 1, true);
    if (m_previewOptions.Shows(CPreviewCustomization::kBoxes))
        for (int i = 0; i < m_pProgetto->Boxes.GetSize(); ++i)
        {
            // A box whose side outline is not a region with geometry is left out of the view.
            CCadObject& region = m_pProgetto->Boxes.GetAt(i)->SideOutline;
            if (region.type == CAD_OBJ_REGION && region.GetGeometry(0))
                c.AddCopy(&region, nullptr, kKeepLayer);
        }
    const bool references = m_previewOptions.Shows(CPreviewCustomization::kReferenceLines);
    if (references)
        for (int i = 0; i < m_pProgetto->FormersAngled.GetSize(); ++i)
        {
            const COrdinataAngled& a = *m_pProgetto->FormersAngled.GetAt(i);
            line(a.TopEnd, a.BottomEnd, 5, true);
        }
    // The size of the former numbers and the visible frame both come from these extents, so they
    // are taken before the numbers and the picture are added.
    c.RecalcExtents(FALSE);
    const CRectD e = c.extents;
    if (references)
    {
        // For an outline 1000 wide and 150 high, the text height is the larger of 20 and 7.5, so
        // 20. The absolute values keep it positive whichever way the rectangle's axes run.
        const double h = std::max(0.02 * std::fabs(e.Width()), 0.05 * std::fabs(e.Height()));
        double previousX = 0.0, previousY = 0.0;
        for (int i = 0; i < m_pProgetto->Formers.GetSize(); ++i)
        {
            // With h = 20, formers closer than 10 to the one before step down. Positions 100, 108
            // and 115 put the labels 20, 40 and 60 below the bottom edge, and one at 130 returns
            // to 20.
            const double x = m_pProgetto->Formers.GetAt(i)->PosMM;
            // Close formers take their labels one level lower.
            const double y = i > 0 && std::fabs(x - previousX) < h / 2.0 ? previousY - h : e.bottom - h;
            line(MakeVertex(x, e.top), MakeVertex(x, y), 1, true);
            CCadObject* label = c.AddNew();
            label->SetText(FormatString("%i", i + 1), MakeVertex(x, y), 0.0, 0.0, kLabelAlignment, h,
                           CTextStyle());
            previousX = x;
            previousY = y;
        }
    }
    // The project's full picture at its scale, moved so that the nose and the side reference
    // line meet the outlines' origin (the picture moves rather than the entities: the same
    // view).
    const CCadDrawing* outline = m_pProgetto->GetOutlineDrawing();
    const double scale = m_pProgetto->GetFullImageMMPerPixel();
    // Without a picture, or with a scale that is zero, negative or not finite, the view keeps only
    // its lines.
    if (HasBackgroundPicture(outline) && scale > 0 && std::isfinite(scale))
    {
        m_pSideDrawing->background.imageFile = outline->background.imageFile;
        m_pSideDrawing->SetBackgroundImage(scale);
        m_pSideDrawing->background.MoveTo(-m_pProgetto->x1ImmagineFullMM, -m_pProgetto->yImmagineFullSideMM,
                                          &c, &m_pSideDrawing->extents);
    }
    c.RecalcExtents(FALSE);
    // Uses the extents saved earlier, so neither the numbers nor a large picture can shrink the
    // fuselage in the view. The margin is added to that frame.
    m_rectSideView = e;
    m_rectSideView.InflatePercent(5.0);
}

// Fills the list for the current item and selects the material in use. Database entries carry
// their id as item data and the default entry carries -1; OnApplyMaterial works from these values
// alone.
void CDialWeight::FillMaterialCombo()
{
    m_pMaterial->clear();
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item)
        return;
    auto entry = [](const CMaterial& m)
    {
        return FormatString("#%li %s - %s", static_cast<long>(m.Id), m.Nome.GetString(),
                            m.GetWeightUnitText().GetString());
    };
    if (CWeightPart* part = PartOf(item))
    {
        // Leaves the list empty, and OnApplyMaterial then does nothing because no entry is
        // current.
        if (!part->OwnMaterial || !part->DefaultMaterial)
            return;
        m_pMaterial->addItem(
            FormatString("%s = %s", "Default", entry(*part->DefaultMaterial).GetString()).ToQString(), -1);
        for (int i = 0; i < m_db.GetSize(); ++i)
            if (part->TypeMask & (1 << m_db.GetAt(i)->TipoPeso))
                m_pMaterial->addItem(entry(*m_db.GetAt(i)).ToQString(), m_db.GetAt(i)->Id);
        const int own = part->OwnMaterial->Id;
        // An own material with id -1 matches the default entry added first, so that entry is
        // selected.
        int found = m_pMaterial->findData(own);
        if (found < 0)
        {
            m_pMaterial->addItem(
                FormatString("%s: %s", kNotInDb, entry(*part->OwnMaterial).GetString()).ToQString(),
                part->DefaultMaterial->Id);
            found = m_pMaterial->count() - 1;
        }
        m_pMaterial->setCurrentIndex(found);
        return;
    }
    // A root stands for a default material and not for one part, so there is no type mask to go by
    // and only materials weighed per volume are offered.
    const CMaterial* slot = SlotMaterial(item->data(0, kSlotRole).toInt());
    for (int i = 0; i < m_db.GetSize(); ++i)
        if (m_db.GetAt(i)->TipoPeso == CMaterial::kWeightPerVolume)
            m_pMaterial->addItem(entry(*m_db.GetAt(i)).ToQString(), m_db.GetAt(i)->Id);
    if (slot)
        m_pMaterial->setCurrentIndex(std::max(m_pMaterial->findData(slot->Id), 0));
}

// For a part, writes the chosen material into the project object the part points to; for a root,
// into the default material of its slot. Cases that change nothing return early, so m_bModified is
// set here only after a write.
void CDialWeight::OnApplyMaterial()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item || m_pMaterial->currentIndex() < 0)
        return;
    const int id = m_pMaterial->currentData().toInt();
    const CMaterial* chosen = m_db.GetById(id);
    if (CWeightPart* part = PartOf(item))
    {
        if (!part->OwnMaterial)
            return;
        // -1 stands for the default entry and not for a database material, so it is handled before
        // the lookup result is used.
        if (id == -1)
            part->OwnMaterial->Reset();
        else if (chosen)
            part->OwnMaterial->CopyFrom(*chosen);
        else
            return;
    }
    else if (CMaterial* slot = SlotMaterial(item->data(0, kSlotRole).toInt()); slot && chosen)
        slot->CopyFrom(*chosen);
    else
        return;
    ComputeTotals();
    m_bModified = 1;
}

// Does nothing more when the materials dialog reports false. Otherwise the database is loaded
// again before anything uses it, and the material list is refilled even when the user declines to
// apply the changes to the project.
void CDialWeight::OnMaterialDatabase()
{
    if (!RunMaterialsDialog(this))
        return;
    m_db.Load();
    if (AfxMessageBox("Do you want to apply the new Material settings to the actual Project!", MB_YESNO) ==
        IDYES)
        OnApplyMaterialDatabase();
    FillMaterialCombo();
}

void CDialWeight::OnApplyMaterialDatabase()
{
    // Declared outside the loop so that a choice made for all parts can carry over from one part's
    // check to the next.
    int skipAll = 0, addAll = 0;
    for (Item& i : m_items)
        i.part->CheckMaterials(m_db, skipAll, addAll);
    ComputeTotals();
    m_bModified = 1;
}

// The sheeting items are made anew however the sides dialog was closed. The new items have no
// weights until ComputeTotals runs, and the preview is refreshed because the part it showed may
// have been replaced.
void CDialWeight::OnCustomizeSides()
{
    m_pSides->DoModal();
    AddSheetingPartItems();
    ComputeTotals();
    BuildPreview();
}

// Escape ends the current action in the preview and goes no further; passed on, it could close the
// dialog as Cancel does.
BOOL CDialWeight::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}

// The dialog closes through its Exit button, which carries the Cancel id and undoes nothing, so
// its result says nothing about changes. The flag tells the caller whether materials were applied
// to the project.
bool RunWeightDialog(CProgetto& project)
{
    CDialWeight dialog(&project);
    dialog.DoModal();
    return dialog.m_bModified != 0;
}

// Has to run before the wizard's last page opens the weight dialog through this callback.
void InstallWeightDialog()
{
    CProgettoPageLast::SetWeightDialog([](CProgetto& project) { return RunWeightDialog(project); });
}

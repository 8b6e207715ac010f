/*
 * Shows the properties of the selected objects in a tree, grouped by type, and writes edited rows
 * back on Apply. BuildGroups sorts the selection into m_groups and fills the combo; ShowGroup then
 * builds the tree for the chosen entry and records it in m_nShown. Edits wait in the tree and in
 * the group's modified flags until ApplyToObjects reads them into the group and writes them to the
 * matching objects. A false sameValue flag marks a row on which the objects differ. Changing the
 * group or cancelling with edits pending asks first.
 */
#include "cadeditor/DialObjectProperties.h"

#include "cadeditor/ObjectPropertyValues.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/PropertyItemKinds.h"
#include "drawing/CadLayers.h"
#include "drawing/DrawingModel.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "platform/win/RegistryProfile.h"
#include "styles/DimStyle.h"
#include "styles/TextStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// "WindowPositions\ID=0x%08lx": the profile file cannot hold '=' in a section name, so it
// is stored as '_'.
CString PlacementSection()
{
    CString section =
        FormatString("WindowPositions\\ID=0x%08lx", static_cast<unsigned long>(CDialObjectProperties::IDD));
    section.Replace("=", "_");
    return section;
}

CString WithArgument(UINT id, const CString& argument)
{
    CString text = LoadResString(id);
    text.Replace("%1", argument);
    return text;
}
} // namespace

// Without a model m_pCurves is null. BuildGroups then makes no groups, ShownGroup returns null and
// the handlers leave before they touch the curves.
CDialObjectProperties::CDialObjectProperties(CDrawingModel* model, BOOL cam, QWidget* parent)
    : CContextDialog(IDD, parent), m_pDrawing(model), m_bCam(cam),
      m_pCurves(model ? model->GetCurves() : nullptr)
{
    setWindowTitle(QStringLiteral("Selected object(s) properties"));
    setSizeGripEnabled(true);
    auto* box = new QVBoxLayout(this);
    m_pType = new QComboBox(this);
    SetDlgCtrlID(m_pType, IDC_TYPE);
    box->addWidget(m_pType);
    m_pPlaceholder = new QLabel(this);
    SetDlgCtrlID(m_pPlaceholder, IDC_PLACEHOLDER);
    m_pPlaceholder->hide();
    m_pTree = new CKeyedPropertyTree(this);
    m_pTree->Create(QRect(0, 0, 280, 300), this, IDC_TREE,
                    CPropertyTree::PTS_NOTIFY | CPropertyTree::PTS_CATEGORYCOLORS);
    m_pTree->SetColumn(130);
    box->addWidget(m_pTree, 1);
    // The buttons keep to the bottom and to the middle of the width.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (auto [id, text] :
         {std::pair<int, const char*>{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDC_APPLY, "&Apply"}})
        row->addWidget(MakeButton(id, text));
    row->addStretch(1);
    box->addLayout(row);
    m_pApply = GetDlgItemAs<QPushButton>(IDC_APPLY);
    m_pApply->setEnabled(false);
    resize(kOpeningWidth, kOpeningHeight);
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pType, &QComboBox::currentIndexChanged, this, [this](int) { OnTypeChanged(); });
    connect(m_pTree, &CPropertyTree::itemCommitted, this,
            [this](CPropertyItem* item) { OnTreeNotify(item); });
}

CDialObjectProperties::~CDialObjectProperties()
{
    // The tree's items call back into the panel while they go.
    m_pTree->SetNotify(FALSE, nullptr);
    // Left to Qt, the tree would be deleted in the QWidget destructor, when this class's own
    // members are already gone.
    delete m_pTree;
    m_pTree = nullptr;
}

// Maps an object's type to the key of the group it is shown in. Text and path text share 13 and
// dimensions share 17; other types keep their own number. Callers skip objects with key -1.
int CDialObjectProperties::GroupKey(const CCadObject& object)
{
    const int t = object.GetType();
    if (t == CAD_OBJ_TEXT || t == CAD_OBJ_PATH_TEXT)
        return 13;
    // Tested before IsDimension, so type 22 keeps a group of its own even if that test would hold
    // for it.
    if (t == 22 || t == -1)
        return t;
    if (IsDimension(object))
        return 17;
    return t;
}

BOOL CDialObjectProperties::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_strVaries = LoadResString(63986);
    m_strDefault = LoadResString(63266);
    m_strAreaSuffix = LoadResString(64007);
    m_nComboItemHeight = std::max(20, m_pType->sizeHint().height());
    m_bObjectsModified = FALSE;
    RestorePlacement();
    BuildGroups();
    // BuildGroups fills the combo with its signals blocked, so the first group has to be shown
    // explicitly.
    ShowGroup();
    return TRUE;
}

// Finds the group the tree stands for, which during OnTypeChanged is not yet the combo's entry.
// The lookup goes by key because the orders differ: with types 5 and 12 selected, m_groups holds
// 5, 12, all, while the combo lists all, 5, 12.
CPropertyGroup* CDialObjectProperties::ShownGroup() const
{
    if (m_nShown < 0 || m_nShown >= m_pType->count())
        return nullptr;
    const int key = m_pType->itemData(m_nShown).toInt();
    for (const auto& g : m_groups)
        if (g->typeKey == key)
            return g.get();
    return nullptr;
}

CString CDialObjectProperties::GroupName(const CPropertyGroup& group) const
{
    if (group.typeKey == kAllKey)
        return LoadResString(63926);
    CString name;
    GetCadObjectTypeName(&name, group.typeKey);
    if (group.typeKey == 15)
        name += " RTF";
    return name;
}

CString CDialObjectProperties::ShownGroupName() const
{
    const CPropertyGroup* g = ShownGroup();
    return g ? GroupName(*g) : CString("Undefined");
}

void CDialObjectProperties::BuildGroups()
{
    m_groups.clear();
    {
        const QSignalBlocker block(m_pType);
        m_pType->clear();
    }
    if (!m_pCurves)
        return;
    const int n = m_pCurves->CountSelected();
    if (n == 0)
    {
        m_pType->setEnabled(false);
        return;
    }
    // Above the limit the objects within a group are not compared, so differences among them go
    // unmarked. Counts and totals are still kept, and the group for all types still compares the
    // representatives.
    const bool compare = n <= kCompareLimit;
    for (CCadObject* o : *m_pCurves)
    {
        if (!o->IsSelected() || o->GetType() <= 0)
            continue;
        const int key = GroupKey(*o);
        if (key == -1)
            continue;
        CPropertyGroup* group = nullptr;
        for (const auto& g : m_groups)
            if (g->typeKey == key)
                group = g.get();
        if (group)
        {
            ++group->count;
            if (compare)
                CompareWithObject(*group, *o);
            // The totals grow while length and area stay those of the first object: lengths 3 and
            // 4 give a total of 7 beside a length of 3.
            group->totalLength += o->GetLength();
            group->totalArea += o->GetArea();
            continue;
        }
        auto g = std::make_unique<CPropertyGroup>();
        // The first object of a type stands for its group. It is cloned because ApplyToObjects
        // writes to representatives, which must not alter the drawing's object by that route.
        g->representative = o->Clone();
        g->count = 1;
        g->typeKey = key;
        g->SetRowsOfKey(key);
        g->length = g->totalLength = o->GetLength();
        g->area = g->totalArea = o->GetArea();
        if (key == 5)
            g->radius = objprops::CircleRadius(*o);
        m_groups.push_back(std::move(g));
    }
    if (m_groups.empty())
    {
        m_pType->setEnabled(false);
        return;
    }
    // Adding the first item to an empty combo makes it current, which would call OnTypeChanged
    // before the list is complete.
    const QSignalBlocker block(m_pType);
    if (m_groups.size() > 1)
    {
        auto all = std::make_unique<CPropertyGroup>();
        all->representative = m_groups.front()->representative->Clone();
        all->count = n;
        all->typeKey = kAllKey;
        all->SetRowsOfKey(kAllKey);
        // The clone came from group 0, so comparing starts at 1.
        for (size_t i = 1; i < m_groups.size(); ++i)
            CompareWithObject(*all, *m_groups[i]->representative);
        m_pType->addItem(FormatString("%s (%d)", LoadResString(63926).GetString(), n).ToQString(),
                         int(kAllKey));
        // Appended after the loop, so it is not compared with itself and m_groups.front() stays a
        // real type, on which ApplyToObjects relies.
        m_groups.push_back(std::move(all));
    }
    for (const auto& g : m_groups)
        if (g->typeKey != kAllKey)
            m_pType->addItem(FormatString("%s (%d)", GroupName(*g).GetString(), g->count).ToQString(),
                             g->typeKey);
    m_pType->setCurrentIndex(0);
    m_pType->setEnabled(m_groups.size() > 1);
}

// Clears flags and sets none, so the result builds up over many calls: with colours 1, 2, 1 the
// second object clears the flag and the third leaves it cleared. A caller that compares afresh
// must first set the flags to true.
void CDialObjectProperties::CompareWithObject(CPropertyGroup& group, const CCadObject& other)
{
    const CCadObject& c = *group.representative;
    auto differs = [&](int id, bool d)
    {
        // Rows the group does not have are left alone, so callers may compare objects of different
        // types.
        if (d && group.Has(id))
            group.sameValue[static_cast<size_t>(id)] = false;
    };
    differs(PROP_LAYER, c.layer != other.layer);
    differs(PROP_COLOR, c.color != other.color);
    differs(PROP_LINETYPE, c.linetype != other.linetype);
    differs(PROP_LINEWEIGHT, c.lineweight != other.lineweight);
    // Measured values differ from a tolerance upwards: scales 1.0 and 1.0005 count as the same,
    // 1.0 and 1.002 do not.
    differs(PROP_LINETYPE_SCALE, std::fabs(c.linetypeScale - other.linetypeScale) >= 0.001);
    using namespace objprops;
    if (group.Has(PROP_POINT_SYMBOL))
    {
        differs(PROP_POINT_SYMBOL, PointSymbolWord(c) != PointSymbolWord(other));
        differs(PROP_POINT_SIZE_TYPE, PointSizeType(c) != PointSizeType(other));
        differs(PROP_POINT_SIZE, std::fabs(PointSize(c) - PointSize(other)) >= 0.0001);
        differs(PROP_POINT_SYMBOL_NAME, PointSymbolName(c) != PointSymbolName(other));
        differs(PROP_POINT_ROTATION, std::fabs(PointRotation(c) - PointRotation(other)) >= 0.01);
    }
    if (group.Has(PROP_TEXT_STYLE))
    {
        differs(PROP_TEXT_STYLE, TextStyleName(c) != TextStyleName(other));
        differs(PROP_TEXT_STYLE_LOCAL, !SameTextStyle(c, other));
        differs(PROP_TEXT, c.GetText() != other.GetText());
    }
    if (group.Has(PROP_HATCH_STYLE))
    {
        differs(PROP_HATCH_STYLE, c.GetRegionHatchIndex() != other.GetRegionHatchIndex());
        differs(PROP_HATCH_SCALE, c.GetRegionHatchScale() != other.GetRegionHatchScale());
        differs(PROP_HATCH_ANGLE, c.GetRegionHatchAngle() != other.GetRegionHatchAngle());
        differs(PROP_FILL_COLOR, c.GetRegionFillColor() != other.GetRegionFillColor());
        differs(PROP_FILL_TRANSPARENCY, c.GetRegionTransparency() != other.GetRegionTransparency());
    }
    if (group.Has(PROP_RADIUS))
        differs(PROP_RADIUS, std::fabs(group.radius - CircleRadius(other)) >= 0.0001);
    if (group.Has(PROP_RTF_ROTATION))
    {
        const CCadRichTextData* a = RichText(c);
        const CCadRichTextData* b = RichText(other);
        if (a && b)
        {
            differs(PROP_RTF_ROTATION, std::fabs(a->rotation - b->rotation) >= 0.0001);
            differs(PROP_RTF_MARGIN, a->margin != b->margin);
            differs(PROP_RTF_SCALE, a->textScale != b->textScale);
            differs(PROP_RTF_BACKGROUND, a->opaque != b->opaque);
        }
    }
    if (group.Has(PROP_DIM_STYLE))
    {
        differs(PROP_DIM_STYLE, DimStyleName(c) != DimStyleName(other));
        differs(PROP_DIM_STYLE_LOCAL, !SameDimStyle(c, other));
    }
}

// Rebuilds the tree for the combo's current entry and drops whatever was not applied: the local
// styles, the editors and the modified flags. Callers must ask the user beforehand if edits are
// pending.
void CDialObjectProperties::ShowGroup()
{
    const int index = m_pType->currentIndex();
    if (index < 0)
    {
        m_nShown = -1;
        m_pTree->DeleteAll();
        return;
    }
    // Has to be set before ShownGroup is called, which looks the group up by this index.
    m_nShown = index;
    m_pLocalTextStyle.reset();
    m_pLocalDimStyle.reset();
    // Painting is held back while rows are deleted and added; it must be switched on again on the
    // way out, or the tree stays frozen.
    m_pTree->setUpdatesEnabled(false);
    m_pTree->DeleteAll();
    m_pApply->setEnabled(false);
    if (CPropertyGroup* g = ShownGroup())
    {
        g->modified.fill(false);
        ShowGeneralRows(*g);
        switch (g->typeKey)
        {
        case 5:
            ShowCirclePage(*g);
            break;
        case 10:
            ShowPointPage(*g);
            break;
        case 12:
            ShowRegionPage(*g);
            break;
        case 13:
            ShowTextPage(*g);
            break;
        case 15:
            ShowRichTextPage(*g);
            break;
        case 17:
        case 22:
            ShowDimensionPage(*g);
            break;
        default:
            ShowGeometryPage(*g);
            break;
        }
        m_pTree->ExpandAll();
        m_pTree->LayoutRows();
    }
    m_pTree->setUpdatesEnabled(true);
    m_pTree->update();
}

bool CDialObjectProperties::ReadEditors(bool write)
{
    CPropertyGroup* g = ShownGroup();
    if (!g)
        return false;
    // In each line below the call stands left of ||. The other way round, a change found in the
    // general rows would end the expression early and the type's own rows would not be read.
    bool any = ReadGeneralRows(*g, write);
    switch (g->typeKey)
    {
    case 5:
        any = ReadCircleRows(*g, write) || any;
        break;
    case 10:
        any = ReadPointRows(*g, write) || any;
        break;
    case 12:
        any = ReadRegionRows(*g, write) || any;
        break;
    case 13:
        any = ReadTextRows(*g, write) || any;
        break;
    case 15:
        any = ReadRichTextRows(*g, write) || any;
        break;
    case 17:
    case 22:
        any = ReadDimensionRows(*g, write) || any;
        break;
    default:
        break;
    }
    return any;
}

BOOL CDialObjectProperties::HasPendingChanges()
{
    CPropertyGroup* g = ShownGroup();
    if (!g)
        return FALSE;
    if (ReadEditors(false))
        return TRUE;
    // For these rows the modified flag is tested directly, in addition to what ReadEditors finds.
    for (int id : {PROP_TEXT_STYLE_LOCAL, PROP_RTF_TEXT, PROP_TOLERANCE})
        if (g->Has(id) && g->Modified(id))
            return TRUE;
    return FALSE;
}

void CDialObjectProperties::OnTypeChanged()
{
    const int index = m_pType->currentIndex();
    if (index == m_nShown)
        return;
    // The combo has already moved on while the tree still shows the old group, so the question
    // names the old one. Refusing puts the combo back and leaves the tree with its edits.
    if (m_nShown >= 0 && HasPendingChanges())
    {
        if (AfxMessageBox(WithArgument(63932, ShownGroupName()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        {
            const QSignalBlocker block(m_pType);
            m_pType->setCurrentIndex(m_nShown);
            return;
        }
    }
    ShowGroup();
}

void CDialObjectProperties::OnTreeNotify(CPropertyItem* item)
{
    CPropertyGroup* g = ShownGroup();
    if (!g || !item)
        return;
    // The row's key tells which of radius and diameter was edited, so that UpdateCircleRows knows
    // which one to start from.
    const int id = m_pTree->GetItemKeyInt(item);
    if (g->typeKey == 5 && (id == PROP_RADIUS || id == PROP_DIAMETER))
        UpdateCircleRows(id);
    if (g->typeKey == 12 && id == PROP_HATCH_STYLE)
        UpdateHatchEnabling();
    m_pApply->setEnabled(HasPendingChanges() != FALSE);
}

void CDialObjectProperties::OnApply()
{
    CPropertyGroup* g = ShownGroup();
    if (!g || !HasPendingChanges())
        return;
    if (AfxMessageBox(WithArgument(63933, ShownGroupName()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Set on success and not cleared by a later Apply that writes nothing, so it covers the whole
    // time the dialog is open.
    if (ApplyToObjects())
        m_bObjectsModified = TRUE;
    m_pCurves->RebuildDerivedObjects();
    if (m_redrawView)
        m_redrawView();
    // The page shows the written values as the common ones now.
    ShowGroup();
}

// Writes the shown group's modified rows to the matching selected objects, then brings the groups'
// representatives and flags into line. Returns whether any object was changed.
bool CDialObjectProperties::ApplyToObjects()
{
    CPropertyGroup* g = ShownGroup();
    if (!g)
        return false;
    // The Write methods are handed the group, so the edits must be read into it before the loop
    // starts.
    ReadEditors(true);
    g->totalLength = 0.0;
    g->totalArea = 0.0;
    CCadLayers* layers = m_pCurves->GetLayers();
    bool any = false;
    for (CCadObject* o : *m_pCurves)
    {
        if (!o->IsSelected() || o->GetType() <= 0)
            continue;
        // The order of the tests matters: the layer index is checked before GetAt uses it. The
        // object's present layer decides, before WriteGeneralRows can give it another.
        if (!layers || !layers->IsNamedLayer(o->layer) || layers->GetAt(o->layer)->lock)
            continue;
        const int key = GroupKey(*o);
        // The group for all types takes every key, any other group just its own: with 17 shown, an
        // object with key 22 is passed over.
        if (key == -1 || (g->typeKey != kAllKey && key != g->typeKey))
            continue;
        bool written = WriteGeneralRows(*g, *o);
        switch (g->typeKey)
        {
        case 5:
            written = WriteCircle(*g, *o) || written;
            break;
        case 10:
            written = WritePoint(*g, *o) || written;
            break;
        case 12:
            written = WriteRegion(*g, *o) || written;
            break;
        case 13:
            written = WriteText(*g, *o) || written;
            break;
        case 15:
            written = WriteRichText(*g, *o) || written;
            break;
        case 17:
        case 22:
            written = WriteDimension(*g, *o) || written;
            break;
        default:
            break;
        }
        if (written)
        {
            // Objects to which nothing was written are not marked as modified.
            o->SetModified(TRUE);
            any = true;
        }
        g->totalLength += o->GetLength();
        g->totalArea += o->GetArea();
    }
    CPropertyGroup* all = nullptr;
    for (const auto& other : m_groups)
        if (other->typeKey == kAllKey)
            all = other.get();
    if (g->typeKey == kAllKey)
    {
        for (const auto& other : m_groups)
        {
            if (other.get() == g)
                continue;
            // The other groups keep clones, which the loop over the drawing does not reach. They
            // need the new values too, or their pages would show the old ones.
            WriteGeneralRows(*g, *other->representative);
            // Every object of that type holds the written value now.
            for (int id = PROP_LAYER; id <= PROP_LINETYPE_SCALE; ++id)
                if (g->Has(id) && g->Modified(id) && other->Has(id))
                    other->sameValue[static_cast<size_t>(id)] = true;
        }
    }
    else if (all)
    {
        // The first group's representative stands for all of them: take its values again
        // before comparing, or a change of the first group reads as a difference.
        const CCadObject& first = *m_groups.front()->representative;
        CCadObject& rep = *all->representative;
        rep.layer = first.layer;
        rep.color = first.color;
        rep.linetype = first.linetype;
        rep.lineweight = first.lineweight;
        rep.linetypeScale = first.linetypeScale;
        // CompareWithObject can only clear flags, so they start as true again. If layers 0 and 3
        // differed and the first group now has 3 as well, the comparison finds 3 and 3 and the row
        // counts as common again.
        all->sameValue.fill(true);
        for (size_t i = 1; i < m_groups.size(); ++i)
            if (m_groups[i].get() != all)
                CompareWithObject(*all, *m_groups[i]->representative);
    }
    for (int id = 0; id < PROP_ROW_COUNT; ++id)
        if (g->Has(id) && g->Modified(id))
            g->sameValue[static_cast<size_t>(id)] = true;
    // Cleared last, because the steps above still ask which rows were modified.
    g->modified.fill(false);
    return any;
}

// With edits pending, OnApply asks for confirmation. The dialog closes after either answer, and a
// No leaves the objects unwritten.
void CDialObjectProperties::OnOK()
{
    if (ShownGroup() && HasPendingChanges())
        OnApply();
    EndDialog(IDOK);
}

// Drops just the pending edits; what Apply wrote earlier stays in the drawing. Answering No keeps
// the dialog open.
void CDialObjectProperties::OnCancel()
{
    if (ShownGroup() && HasPendingChanges() &&
        AfxMessageBox(WithArgument(63932, ShownGroupName()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDCANCEL);
}

void CDialObjectProperties::done(int result)
{
    // Stored before the base class closes the dialog, while its geometry is still the one the user
    // left.
    SavePlacement();
    CContextDialog::done(result);
}

void CDialObjectProperties::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    // Resize and move events can arrive while there is no tree, so both handlers test the pointer.
    if (m_pTree)
    {
        m_pTree->setUpdatesEnabled(true);
        m_pTree->update();
    }
}

void CDialObjectProperties::moveEvent(QMoveEvent* event)
{
    CContextDialog::moveEvent(event);
    if (m_pTree)
        m_pTree->update();
}

void CDialObjectProperties::SavePlacement()
{
    // Qt packs position and size into one byte array that restoreGeometry can read back, so it is
    // stored as it is.
    const QByteArray geometry = saveGeometry();
    CRegistryProfile::WriteProfileBinary(PlacementSection(), "Placement",
                                         reinterpret_cast<const BYTE*>(geometry.constData()),
                                         static_cast<UINT>(geometry.size()));
}

void CDialObjectProperties::RestorePlacement()
{
    std::vector<BYTE> data;
    const bool stored =
        CRegistryProfile::GetProfileBinary(PlacementSection(), "Placement", data) && !data.empty();
    // restoreGeometry returns false for data it cannot use; that case is treated like a first
    // opening.
    if (!stored || !restoreGeometry(
                       QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()))))
    {
        // Centring fits the panel to its hint, which leaves the tree too short for its
        // rows: the first opening keeps the panel's own size.
        const QSize opening = size().expandedTo(QSize(kOpeningWidth, kOpeningHeight));
        CenterWindow();
        if (width() < opening.width() || height() < opening.height())
        {
            // resize keeps the top left corner, so the centre is noted first and the panel moved
            // back around it. A 200 x 100 panel at (400, 300) has its centre at (499, 349); grown
            // to 300 x 300 it moves to (349, 199).
            const QPoint centre = geometry().center();
            resize(size().expandedTo(opening));
            move(centre - QPoint(width() / 2, height() / 2));
        }
    }
}

// The general rows and the pages of the geometric kinds.
#include "cadeditor/DialLineWeights.h"
#include "cadeditor/DialObjectProperties.h"
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/ObjectPropertyValues.h"
#include "controls/ComboBoxSuper.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/LineTypePickers.h"
#include "controls/PropertyItemKinds.h"
#include "controls/StyleCombos.h"
#include "drawgeom/CadColorTable.h"
#include "drawing/CadLayers.h"
#include "drawing/DrawingModel.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

QComboBox* ComboOf(CPropertyItem* item)
{
    if (!item)
        return nullptr;
    if (item->GetKind() == CPropertyItem::KIND_SUPERCOMBO)
        return static_cast<CPropertyItemSuperCombo*>(item)->GetCombo();
    if (item->GetKind() == CPropertyItem::KIND_COMBO)
        return static_cast<CPropertyItemCombo*>(item)->GetCombo();
    return nullptr;
}

int EntryValue(CPropertyItem* item, int index)
{
    QComboBox* combo = ComboOf(item);
    if (!combo || index < 0 || index >= combo->count())
        return 0;
    if (item->GetKind() == CPropertyItem::KIND_SUPERCOMBO)
        return static_cast<CComboBoxSuper*>(combo)->GetItemValue(index);
    return combo->itemData(index).toInt();
}

void RemoveEntryOfValue(CPropertyItem* item, int value)
{
    QComboBox* combo = ComboOf(item);
    for (int i = combo ? combo->count() - 1 : -1; i >= 0; --i)
        if (EntryValue(item, i) == value)
            combo->removeItem(i);
}

CPropertyItemEdit* EditOf(CPropertyItem* item)
{
    return item && item->GetKind() == CPropertyItem::KIND_EDIT ? static_cast<CPropertyItemEdit*>(item)
                                                               : nullptr;
}

// The number of an edit: unreadable text counts as 0.
double NumberOf(const CString& text)
{
    return CPropertyItemEdit::IsNumberText(text) ? std::atof(text) : 0.0;
}
} // namespace

// ---- row helpers ----

CPropertyItem* CDialObjectProperties::AddCategory(UINT nameId)
{
    return AddCategory(LoadResString(nameId));
}

CPropertyItem* CDialObjectProperties::AddCategory(const CString& name)
{
    return m_pTree->AddCategory(name);
}

CPropertyItem* CDialObjectProperties::AddComboRow(CPropertyItem* category, int id, const CString& label,
                                                  bool super)
{
    if (super)
    {
        auto* item = new CPropertyItemSuperCombo;
        m_pTree->AddItem(item, category, id, label, nullptr);
        item->SetLineHeight(m_nComboItemHeight);
        item->SetDropHeight(200);
        item->CreateControl();
        CComboBoxSuper* combo = item->GetCombo();
        combo->SetItemHeight(m_nComboItemHeight);
        combo->SetColumnCount(1);
        combo->SetColumnWidth(0, 100);
        return item;
    }
    auto* item = new CPropertyItemCombo;
    m_pTree->AddItem(item, category, id, label, nullptr);
    item->SetDropHeight(200);
    item->CreateControl();
    return item;
}

void CDialObjectProperties::FinishComboRow(CPropertyItem* item, bool same, int value)
{
    QComboBox* combo = ComboOf(item);
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    if (!same)
    {
        if (item->GetKind() == CPropertyItem::KIND_SUPERCOMBO)
        {
            auto* super = static_cast<CComboBoxSuper*>(combo);
            const int entry = super->AddString(m_strVaries);
            super->SetItemValue(entry, kVariesValue);
            super->setCurrentIndex(entry);
        }
        else
        {
            combo->addItem(m_strVaries.ToQString(), int(kVariesValue));
            combo->setCurrentIndex(combo->count() - 1);
        }
        return;
    }
    combo->setCurrentIndex(-1);
    for (int i = 0; i < combo->count(); ++i)
        if (EntryValue(item, i) == value)
        {
            combo->setCurrentIndex(i);
            break;
        }
}

CPropertyItem* CDialObjectProperties::AddEditRow(CPropertyItem* category, int id, const CString& label,
                                                 DWORD flags)
{
    auto* item = new CPropertyItemEdit;
    m_pTree->AddItem(item, category, id, label, nullptr);
    item->CreateControl(flags);
    return item;
}

void CDialObjectProperties::SetEditValue(CPropertyItem* item, bool same, double value, int decimals)
{
    if (CPropertyItemEdit* edit = EditOf(item))
    {
        if (same)
            edit->SetValueDouble(value, decimals);
        else
            edit->SetText(m_strVaries);
    }
}

CPropertyItem* CDialObjectProperties::AddReadOnlyRow(CPropertyItem* category, int id, const CString& label,
                                                     const CString& text)
{
    auto* item = new CPropertyItemEdit;
    m_pTree->AddItem(item, category, id, label, nullptr);
    item->CreateControl(CPropertyItemEdit::EDIT_DECIMAL);
    item->SetText(text);
    item->SetReadOnly(TRUE);
    return item;
}

CPropertyItem* CDialObjectProperties::AddButtonRow(CPropertyItem* category, int id, const CString& text,
                                                   UINT command)
{
    auto* item = new CPropertyItemButton;
    m_pTree->AddItem(item, category, id, "", nullptr);
    item->CreateControl();
    item->SetCommand([this](UINT c, INT_PTR) { OnButtonCommand(c); }, command, 0);
    item->GetButton()->setText(text.ToQString());
    return item;
}

bool CDialObjectProperties::SelectedValue(int id, int* value, CString* text) const
{
    CPropertyItem* item = m_pTree->FindItem(id);
    QComboBox* combo = ComboOf(item);
    if (!combo || combo->currentIndex() < 0)
        return false;
    *value = EntryValue(item, combo->currentIndex());
    if (text)
        *text = CString::FromQString(combo->currentText());
    return true;
}

bool CDialObjectProperties::EditText(int id, CString* text) const
{
    CPropertyItemEdit* edit = EditOf(m_pTree->FindItem(id));
    if (!edit)
        return false;
    *text = edit->GetText();
    return true;
}

bool CDialObjectProperties::ShowsVaries(const CString& text) const
{
    return text.ToQString().trimmed().compare(m_strVaries.ToQString().trimmed(), Qt::CaseInsensitive) == 0;
}

bool CDialObjectProperties::ComboRowChanged(CPropertyGroup& group, int id, int c, int* value) const
{
    int v = 0;
    if (!group.Has(id) || !SelectedValue(id, &v))
        return false;
    const bool same = group.Same(id);
    if (v == kVariesValue && !same)
        return false;
    if (v == c && same)
        return false;
    *value = v;
    return true;
}

CString CDialObjectProperties::UnitLabel(UINT id) const
{
    return LoadResString(id) + " (" + m_pCurves->unitAbbreviation + ")";
}

CString CDialObjectProperties::AreaLabel(UINT id) const
{
    return LoadResString(id) + " (" + m_pCurves->unitAbbreviation + m_strAreaSuffix + ")";
}

CString CDialObjectProperties::DegreeLabel(UINT id) const
{
    return LoadResString(id) + " (\xC2\xB0)";
}

// ---- general rows ----

void CDialObjectProperties::ShowGeneralRows(CPropertyGroup& group)
{
    CCadObject& rep = *group.representative;
    CPropertyItem* cat = AddCategory(63927);
    AddReadOnlyRow(cat, PROP_LENGTH, "Id", group.count == 1 ? FormatString("%d", rep.id) : m_strVaries);
    if (group.Has(PROP_COLOR))
    {
        CPropertyItem* item = AddComboRow(cat, PROP_COLOR, LoadResString(63931), true);
        auto* combo = static_cast<CComboBoxSuper*>(ComboOf(item));
        CDialSelectColor::FillColorCombo(m_pDrawing->colorTable, combo, 7, TRUE);
        RemoveEntryOfValue(item, -4);
        FinishComboRow(item, group.Same(PROP_COLOR), rep.color);
    }
    if (group.Has(PROP_LAYER))
    {
        CPropertyItem* item = AddComboRow(cat, PROP_LAYER, LoadResString(63930), false);
        QComboBox* combo = ComboOf(item);
        CCadLayers* layers = m_pCurves->GetLayers();
        for (int i = 0; layers && i < layers->GetSize(); ++i)
            if (layers->IsNamedLayer(i))
                combo->addItem(layers->GetAt(i)->name.ToQString(), i);
        FinishComboRow(item, group.Same(PROP_LAYER), rep.layer);
    }
    if (group.Has(PROP_LINETYPE))
    {
        CPropertyItem* item = AddComboRow(cat, PROP_LINETYPE, LoadResString(63934), true);
        if (CLineTypeTable* table = m_pCurves->GetLinetypes())
            FillLineTypeCombo(static_cast<CComboBoxSuper*>(ComboOf(item)), *table, -3, 75);
        FinishComboRow(item, group.Same(PROP_LINETYPE), rep.linetype);
    }
    if (group.Has(PROP_LINEWEIGHT))
    {
        CPropertyItem* item = AddComboRow(cat, PROP_LINEWEIGHT, LoadResString(63935), true);
        CDialLineWeights::FillLineWeightCombo(
            m_pDrawing->lineWeights, static_cast<CComboBoxSuper*>(ComboOf(item)), FALSE, 75, 20, 0, 0, 0);
        RemoveEntryOfValue(item, -6);
        FinishComboRow(item, group.Same(PROP_LINEWEIGHT), rep.lineweight);
    }
    if (group.Has(PROP_LINETYPE_SCALE))
    {
        CPropertyItem* item =
            AddEditRow(cat, PROP_LINETYPE_SCALE, LoadResString(63936), CPropertyItemEdit::EDIT_DECIMAL);
        SetEditValue(item, group.Same(PROP_LINETYPE_SCALE), rep.linetypeScale, 3);
    }
}

bool CDialObjectProperties::ReadGeneralRows(CPropertyGroup& group, bool write)
{
    CCadObject& rep = *group.representative;
    bool any = false;
    struct Field
    {
        int id;
        std::int16_t* value;
    };
    for (const Field& f : {Field{PROP_LAYER, &rep.layer}, Field{PROP_COLOR, &rep.color},
                           Field{PROP_LINETYPE, &rep.linetype}, Field{PROP_LINEWEIGHT, &rep.lineweight}})
    {
        int v = 0;
        if (!ComboRowChanged(group, f.id, *f.value, &v))
            continue;
        any = true;
        if (write)
        {
            group.SetModified(f.id, true);
            *f.value = static_cast<std::int16_t>(v);
        }
    }
    CString text;
    if (group.Has(PROP_LINETYPE_SCALE) && EditText(PROP_LINETYPE_SCALE, &text))
    {
        const bool same = group.Same(PROP_LINETYPE_SCALE);
        if (same || !ShowsVaries(text))
        {
            double v = NumberOf(text);
            if (v <= 0.001)
                v = 0.001;
            if (std::fabs(v - rep.linetypeScale) >= 0.001 || !same)
            {
                any = true;
                if (write)
                {
                    group.SetModified(PROP_LINETYPE_SCALE, true);
                    rep.linetypeScale = static_cast<float>(v);
                }
            }
        }
    }
    return any;
}

bool CDialObjectProperties::WriteGeneralRows(const CPropertyGroup& group, CCadObject& object)
{
    const CCadObject& rep = *group.representative;
    auto wants = [&](int id) { return group.Has(id) && group.Modified(id); };
    bool written = false;
    if (wants(PROP_COLOR))
    {
        object.SetColor(rep.color);
        written = true;
    }
    if (wants(PROP_LAYER))
    {
        object.SetLayer(rep.layer);
        written = true;
    }
    if (wants(PROP_LINETYPE))
    {
        object.linetype = rep.linetype;
        written = true;
    }
    if (wants(PROP_LINEWEIGHT))
    {
        object.lineweight = rep.lineweight;
        written = true;
    }
    if (wants(PROP_LINETYPE_SCALE))
    {
        object.linetypeScale = rep.linetypeScale;
        written = true;
    }
    if (written && (wants(PROP_LINETYPE) || wants(PROP_LINETYPE_SCALE)))
        object.DropDisplayCaches();
    return written;
}

// ---- measurements and the vertex list ----

void CDialObjectProperties::ShowMeasureRows(CPropertyGroup& group, CPropertyItem* category, bool perimeter,
                                            bool areaAlways)
{
    auto number = [](double v) { return FormatString("%.4f", v); };
    if (group.count < 2)
    {
        AddReadOnlyRow(category, PROP_LENGTH, UnitLabel(perimeter ? 63995 : 63992), number(group.length));
        if (areaAlways)
            AddReadOnlyRow(category, PROP_AREA, AreaLabel(63973), number(group.area));
        return;
    }
    AddReadOnlyRow(category, PROP_LENGTH, UnitLabel(63993), number(group.totalLength));
    if (areaAlways)
        AddReadOnlyRow(category, PROP_AREA, AreaLabel(group.typeKey == 11 ? 63973 : 63994),
                       number(group.totalArea));
}

void CDialObjectProperties::ShowGeometryPage(CPropertyGroup& group)
{
    const int key = group.typeKey;
    CCadObject& rep = *group.representative;
    const bool one = group.count < 2;
    switch (key)
    {
    case CAD_OBJ_LINE:
    {
        CPropertyItem* cat = AddCategory(63943);
        ShowMeasureRows(group, cat, false, false);
        if (one)
            ShowVertexList(rep, cat, true);
        break;
    }
    case CAD_OBJ_ARC:
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    {
        CPropertyItem* cat = AddCategory(63943);
        ShowMeasureRows(group, cat, false, one && rep.IsClosed());
        if (one)
            ShowVertexList(rep, cat, false);
        break;
    }
    case CAD_OBJ_POLYLINE:
    {
        CPropertyItem* cat = AddCategory(63943);
        const bool closed = rep.IsClosed() != FALSE;
        ShowMeasureRows(group, cat, one && closed, !one || closed);
        if (one)
            ShowVertexList(rep, cat, true);
        break;
    }
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_SMART_SHAPE:
    {
        CPropertyItem* cat = AddCategory(63943);
        ShowMeasureRows(group, cat, true, true);
        if (one)
            ShowVertexList(rep, cat, false);
        break;
    }
    default:
        break;
    }
}

void CDialObjectProperties::ShowVertexList(CCadObject& object, CPropertyItem* category, bool extraColumns)
{
    auto* item = new CPropertyItemList;
    m_pTree->AddItem(item, category, PROP_VERTICES, LoadResString(63998), nullptr);
    item->CreateControl();
    QTableWidget* list = item->GetList();
    if (!list)
        return;
    const CString unit = " (" + m_pCurves->unitAbbreviation + ")";
    QStringList headers{LoadResString(63999).ToQString(), (LoadResString(64000) + unit).ToQString(),
                        (LoadResString(64001) + unit).ToQString()};
    if (extraColumns)
    {
        headers << DegreeLabel(64003).ToQString();
        headers << (LoadResString(64004) + unit).ToQString();
    }
    list->setColumnCount(static_cast<int>(headers.size()));
    list->setHorizontalHeaderLabels(headers);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->show();
    list->verticalHeader()->hide();
    list->verticalHeader()->setMinimumSectionSize(16);
    list->verticalHeader()->setDefaultSectionSize(18);
    list->horizontalHeader()->setMinimumSectionSize(16);
    CVertexList vertices;
    object.GetVertexList(&vertices);
    int island = 0;
    int number = 0;
    const VERTEX* previous = nullptr;
    auto cell = [list](int row, int column, const CString& text, Qt::Alignment align)
    {
        auto* c = new QTableWidgetItem(text.ToQString());
        c->setTextAlignment(align | Qt::AlignVCenter);
        list->setItem(row, column, c);
    };
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i)
    {
        const VERTEX* v = vertices[i];
        if (v->flag == 0 && i > 0)
        {
            const int row = list->rowCount();
            list->insertRow(row);
            cell(row, 0, FormatString(LoadResString(64005), ++island), Qt::AlignLeft);
            number = 0;
            previous = nullptr;
        }
        const int row = list->rowCount();
        list->insertRow(row);
        cell(row, 0, FormatString("%d ", ++number), Qt::AlignHCenter);
        cell(row, 1, FormatString("%.4f", v->x), Qt::AlignRight);
        cell(row, 2, FormatString("%.4f", v->y), Qt::AlignRight);
        if (extraColumns)
        {
            double angle = 0.0;
            double length = 0.0;
            if (previous)
            {
                angle = std::atan2(v->y - previous->y, v->x - previous->x) * 180.0 / kPi;
                length = std::hypot(v->x - previous->x, v->y - previous->y);
            }
            cell(row, 3, previous ? FormatString("%.4f", angle) : CString("0.0000"), Qt::AlignRight);
            cell(row, 4, previous ? FormatString("%15.4f", length) : CString("0.0000"), Qt::AlignRight);
        }
        previous = v;
    }
    list->resizeColumnsToContents();
    const int rowHeight = list->rowCount() > 0 ? list->rowHeight(0) : 0;
    const int height = list->horizontalHeader()->sizeHint().height() + rowHeight * list->rowCount() +
                       list->horizontalScrollBar()->sizeHint().height() + 4;
    item->SetHeight(std::min(100, height));
}

// ---- circles ----

void CDialObjectProperties::ShowCirclePage(CPropertyGroup& group)
{
    CPropertyItem* cat = AddCategory(63943);
    const double r = group.radius;
    CPropertyItem* radius = AddEditRow(cat, PROP_RADIUS, UnitLabel(63970), CPropertyItemEdit::EDIT_DECIMAL);
    SetEditValue(radius, group.Same(PROP_RADIUS), r, 4);
    auto number = [](double v) { return FormatString("%.4f", v); };
    if (group.count < 2)
    {
        group.rowExists[PROP_DIAMETER] = true;
        CPropertyItem* d = AddEditRow(cat, PROP_DIAMETER, UnitLabel(63971), CPropertyItemEdit::EDIT_DECIMAL);
        SetEditValue(d, true, 2 * r, 4);
        AddReadOnlyRow(cat, PROP_CIRCUMFERENCE, UnitLabel(63972), number(2 * kPi * r));
        AddReadOnlyRow(cat, PROP_AREA, AreaLabel(63973), number(kPi * r * r));
        GeoPoint c{};
        group.representative->GetCentre(0, &c);
        AddReadOnlyRow(cat, PROP_POS_X, UnitLabel(63974), number(c.x));
        AddReadOnlyRow(cat, PROP_POS_Y, UnitLabel(63975), number(c.y));
        return;
    }
    AddReadOnlyRow(cat, PROP_LENGTH, UnitLabel(63993), number(group.totalLength));
    AddReadOnlyRow(cat, PROP_AREA, AreaLabel(63973), number(group.totalArea));
}

void CDialObjectProperties::UpdateCircleRows(int editedRow)
{
    CPropertyGroup* g = ShownGroup();
    CString text;
    if (!g || !EditText(editedRow, &text))
        return;
    if (ShowsVaries(text) && !g->Same(PROP_RADIUS))
        return;
    if (!CPropertyItemEdit::IsNumberText(text))
        return;
    const double typed = std::atof(text);
    const double r = editedRow == PROP_DIAMETER ? typed / 2 : typed;
    auto set = [this](int id, double v)
    {
        if (CPropertyItemEdit* edit = EditOf(m_pTree->FindItem(id)))
            edit->SetValueDouble(v, 4);
    };
    set(PROP_RADIUS, r);
    set(PROP_DIAMETER, 2 * r);
    set(PROP_CIRCUMFERENCE, kPi * 2 * r);
    set(PROP_AREA, kPi * r * r);
    m_pTree->RefreshItems();
}

bool CDialObjectProperties::ReadCircleRows(CPropertyGroup& group, bool write)
{
    CString text;
    if (!group.Has(PROP_RADIUS) || !EditText(PROP_RADIUS, &text))
        return false;
    const bool same = group.Same(PROP_RADIUS);
    if ((ShowsVaries(text) && !same) || !CPropertyItemEdit::IsNumberText(text))
        return false;
    const double v = std::atof(text);
    if (std::fabs(v - group.radius) < 0.0001 && same)
        return false;
    if (write)
    {
        group.SetModified(PROP_RADIUS, true);
        group.radius = v;
    }
    return true;
}

bool CDialObjectProperties::WriteCircle(const CPropertyGroup& group, CCadObject& object)
{
    if (!group.Has(PROP_RADIUS) || !group.Modified(PROP_RADIUS) || std::fabs(group.radius) < 0.0001)
        return false;
    if (std::fabs(objprops::CircleRadius(*group.representative) - group.radius) < 0.0001 &&
        group.Same(PROP_RADIUS))
        return false;
    GeoPoint centre{};
    if (!object.GetCentre(0, &centre))
        return false;
    object.SetCircle(centre, group.radius);
    object.Select(TRUE, 1);
    return true;
}

// ---- points ----

void CDialObjectProperties::ShowPointPage(CPropertyGroup& group)
{
    CCadObject& rep = *group.representative;
    CString typeName;
    GetCadObjectTypeName(&typeName, CAD_OBJ_POINT);
    CPropertyItem* cat = AddCategory(typeName);
    {
        CPropertyItem* item = AddComboRow(cat, PROP_POINT_SYMBOL, LoadResString(63937), true);
        static_cast<CPropertyItemSuperCombo*>(item)->SetLineHeight(32);
        auto* combo = static_cast<CComboBoxSuper*>(ComboOf(item));
        combo->SetItemHeight(32);
        QList<QPixmap>& images = combo->GetImageList();
        images.clear();
        const int def = combo->AddString(m_strDefault);
        combo->SetItemValue(def, -1);
        int position = 0;
        // A symbol the library lacks selects nothing, which reads back as unchanged.
        int shown = objprops::PointSymbolWord(rep) != 0 ? -2 : -1;
        for (const auto& symbol : SymbolLibrary())
        {
            images.append(QPixmap::fromImage(MakeSymbolPreview(*symbol, 32, 32, 4)));
            const int entry = combo->AddString(symbol->name);
            combo->SetItemValue(entry, position);
            combo->SetItemImage(entry, static_cast<int>(images.size()) - 1);
            if (objprops::PointSymbolWord(rep) != 0 && symbol->name == objprops::PointSymbolName(rep) &&
                shown == -2)
                shown = position;
            ++position;
        }
        FinishComboRow(item, group.Same(PROP_POINT_SYMBOL) && group.Same(PROP_POINT_SYMBOL_NAME), shown);
    }
    {
        CPropertyItem* item = AddComboRow(cat, PROP_POINT_SIZE_TYPE, LoadResString(63938), false);
        QComboBox* combo = ComboOf(item);
        combo->addItem(LoadResString(63939).ToQString(), 0);
        combo->addItem(LoadResString(63940).ToQString(), 1);
        FinishComboRow(item, group.Same(PROP_POINT_SIZE_TYPE), objprops::PointSizeType(rep));
    }
    SetEditValue(AddEditRow(cat, PROP_POINT_SIZE, LoadResString(63941), CPropertyItemEdit::EDIT_DECIMAL),
                 group.Same(PROP_POINT_SIZE), objprops::PointSize(rep), 4);
    SetEditValue(AddEditRow(cat, PROP_POINT_ROTATION, DegreeLabel(63942), CPropertyItemEdit::EDIT_DECIMAL),
                 group.Same(PROP_POINT_ROTATION), objprops::PointRotation(rep) * 180.0 / kPi, 2);
    if (group.count < 2)
    {
        CPropertyItem* geometry = AddCategory(63943);
        GeoPoint c{};
        if (!rep.curve || !GeoArcGetCentre(rep.curve.get(), &c))
            c = GeoPoint{};
        AddReadOnlyRow(geometry, PROP_POS_X, UnitLabel(63944), FormatString("%.4f", c.x));
        AddReadOnlyRow(geometry, PROP_POS_Y, UnitLabel(63945), FormatString("%.4f", c.y));
    }
}

bool CDialObjectProperties::ReadPointRows(CPropertyGroup& group, bool write)
{
    CCadObject& rep = *group.representative;
    CCadPointData* data = rep.GetPointData();
    bool any = false;
    // "Default" is word 0 without a name; a library symbol is word 1 with its name.
    int shown = -1;
    if (objprops::PointSymbolWord(rep) != 0)
    {
        int position = 0;
        shown = -2;
        for (const auto& symbol : SymbolLibrary())
        {
            if (symbol->name == objprops::PointSymbolName(rep))
            {
                shown = position;
                break;
            }
            ++position;
        }
    }
    int v = 0;
    CString entryText;
    CPropertyGroup probe = group;
    probe.sameValue[PROP_POINT_SYMBOL] = group.Same(PROP_POINT_SYMBOL) && group.Same(PROP_POINT_SYMBOL_NAME);
    if (ComboRowChanged(probe, PROP_POINT_SYMBOL, shown, &v))
    {
        SelectedValue(PROP_POINT_SYMBOL, &v, &entryText);
        const int word = v >= 0 ? 1 : 0;
        const CString name = v >= 0 ? entryText : CString();
        any = true;
        if (write && data)
        {
            group.SetModified(PROP_POINT_SYMBOL, true);
            group.SetModified(PROP_POINT_SYMBOL_NAME, true);
            data->symbolFlag = word;
            data->symbolName = name;
        }
    }
    if (ComboRowChanged(group, PROP_POINT_SIZE_TYPE, objprops::PointSizeType(rep), &v))
    {
        any = true;
        if (write && data)
        {
            group.SetModified(PROP_POINT_SIZE_TYPE, true);
            data->absoluteSize = v;
        }
    }
    CString text;
    if (group.Has(PROP_POINT_SIZE) && EditText(PROP_POINT_SIZE, &text))
    {
        const bool same = group.Same(PROP_POINT_SIZE);
        if (same || !ShowsVaries(text))
        {
            double size = NumberOf(text);
            if (size <= 0.0001)
                size = 0.0001;
            if (std::fabs(size - objprops::PointSize(rep)) >= 0.0001 || !same)
            {
                any = true;
                if (write && data)
                {
                    group.SetModified(PROP_POINT_SIZE, true);
                    data->size = size;
                }
            }
        }
    }
    if (group.Has(PROP_POINT_ROTATION) && EditText(PROP_POINT_ROTATION, &text))
    {
        const bool same = group.Same(PROP_POINT_ROTATION);
        if (same || !ShowsVaries(text))
        {
            double angle = NumberOf(text) / 180.0 * kPi;
            if (angle <= 0)
                angle = 0;
            if (std::fabs(angle - objprops::PointRotation(rep)) >= 0.01 || !same)
            {
                any = true;
                if (write && data)
                {
                    group.SetModified(PROP_POINT_ROTATION, true);
                    data->rotation = angle;
                }
            }
        }
    }
    return any;
}

bool CDialObjectProperties::WritePoint(const CPropertyGroup& group, CCadObject& object)
{
    CCadPointData* to = object.GetPointData();
    const CCadPointData* from = group.representative->GetPointData();
    if (!to || !from)
        return false;
    bool written = false;
    auto wants = [&](int id) { return group.Has(id) && group.Modified(id); };
    if (wants(PROP_POINT_SYMBOL))
        to->symbolFlag = from->symbolFlag, written = true;
    if (wants(PROP_POINT_SIZE_TYPE))
        to->absoluteSize = from->absoluteSize, written = true;
    if (wants(PROP_POINT_SIZE))
        to->size = from->size, written = true;
    if (wants(PROP_POINT_SYMBOL_NAME))
        to->symbolName = from->symbolName, written = true;
    if (wants(PROP_POINT_ROTATION))
        to->rotation = from->rotation, written = true;
    if (written)
        object.InvalidateCache();
    return written;
}

// ---- regions ----

void CDialObjectProperties::ShowRegionPage(CPropertyGroup& group)
{
    CCadObject& rep = *group.representative;
    CString typeName;
    GetCadObjectTypeName(&typeName, CAD_OBJ_REGION);
    CPropertyItem* cat = AddCategory(typeName);
    {
        CPropertyItem* item = AddComboRow(cat, PROP_HATCH_STYLE, LoadResString(63965), true);
        static_cast<CPropertyItemSuperCombo*>(item)->SetLineHeight(40);
        auto* combo = static_cast<CComboBoxSuper*>(ComboOf(item));
        combo->SetItemHeight(40);
        if (CHatchTable* table = m_pCurves->GetHatches())
            FillHatchCombo(combo, *table, &m_pDrawing->colorTable);
        RemoveEntryOfValue(item, -4);
        FinishComboRow(item, group.Same(PROP_HATCH_STYLE), rep.GetRegionHatchIndex());
    }
    SetEditValue(AddEditRow(cat, PROP_HATCH_SCALE, LoadResString(63966), CPropertyItemEdit::EDIT_DECIMAL),
                 group.Same(PROP_HATCH_SCALE), rep.GetRegionHatchScale(), 4);
    SetEditValue(AddEditRow(cat, PROP_HATCH_ANGLE, DegreeLabel(63967), CPropertyItemEdit::EDIT_DECIMAL),
                 group.Same(PROP_HATCH_ANGLE), rep.GetRegionHatchAngle() * 180.0 / kPi, 2);
    {
        CPropertyItem* item = AddComboRow(cat, PROP_FILL_COLOR, LoadResString(63968), true);
        CDialSelectColor::FillFillColorCombo(m_pDrawing->colorTable,
                                             static_cast<CComboBoxSuper*>(ComboOf(item)), TRUE);
        RemoveEntryOfValue(item, -4);
        FinishComboRow(item, group.Same(PROP_FILL_COLOR), rep.GetRegionFillColor());
    }
    {
        CPropertyItem* item = AddComboRow(cat, PROP_FILL_TRANSPARENCY, LoadResString(63969), false);
        QComboBox* combo = ComboOf(item);
        for (int p = 0; p <= 100; p += p < 85 ? 5 : (p < 90 ? 5 : 1))
            combo->addItem(FormatString("%i%%", p).ToQString(), p);
        FinishComboRow(item, group.Same(PROP_FILL_TRANSPARENCY), rep.GetRegionTransparency());
    }
    CPropertyItem* geometry = AddCategory(63943);
    ShowMeasureRows(group, geometry, true, true);
    if (group.count < 2)
        ShowVertexList(rep, geometry, false);
    UpdateHatchEnabling();
}

void CDialObjectProperties::UpdateHatchEnabling()
{
    int v = 0;
    if (!SelectedValue(PROP_HATCH_STYLE, &v))
        return;
    const bool none = v == -1;
    const bool varies = v == kVariesValue;
    auto setReadOnly = [this](int id, bool ro)
    {
        if (CPropertyItem* item = m_pTree->FindItem(id))
            item->SetReadOnly(ro ? TRUE : FALSE);
    };
    setReadOnly(PROP_HATCH_SCALE, !varies && none);
    setReadOnly(PROP_HATCH_ANGLE, !varies && none);
    setReadOnly(PROP_FILL_COLOR, !varies && !none);
    setReadOnly(PROP_FILL_TRANSPARENCY, !varies && !none);
    m_pTree->RefreshItems();
}

bool CDialObjectProperties::ReadRegionRows(CPropertyGroup& group, bool write)
{
    CCadObject& rep = *group.representative;
    bool any = false;
    int v = 0;
    if (ComboRowChanged(group, PROP_HATCH_STYLE, rep.GetRegionHatchIndex(), &v))
    {
        any = true;
        if (write)
        {
            group.SetModified(PROP_HATCH_STYLE, true);
            rep.SetRegionHatch(static_cast<short>(v));
        }
    }
    if (ComboRowChanged(group, PROP_FILL_COLOR, rep.GetRegionFillColor(), &v))
    {
        any = true;
        if (write)
        {
            group.SetModified(PROP_FILL_COLOR, true);
            rep.SetRegionFillColor(static_cast<short>(v));
        }
    }
    if (ComboRowChanged(group, PROP_FILL_TRANSPARENCY, rep.GetRegionTransparency(), &v))
    {
        any = true;
        if (write)
        {
            group.SetModified(PROP_FILL_TRANSPARENCY, true);
            rep.SetRegionTransparency(v);
        }
    }
    CString text;
    if (group.Has(PROP_HATCH_SCALE) && EditText(PROP_HATCH_SCALE, &text))
    {
        const bool same = group.Same(PROP_HATCH_SCALE);
        if ((same || !ShowsVaries(text)) && CPropertyItemEdit::IsNumberText(text))
        {
            const double scale = std::atof(text);
            if (std::fabs(scale - rep.GetRegionHatchScale()) >= 0.0001 || !same)
            {
                any = true;
                if (write)
                {
                    group.SetModified(PROP_HATCH_SCALE, true);
                    rep.SetRegionHatchScale(scale);
                }
            }
        }
    }
    if (group.Has(PROP_HATCH_ANGLE) && EditText(PROP_HATCH_ANGLE, &text))
    {
        const bool same = group.Same(PROP_HATCH_ANGLE);
        if ((same || !ShowsVaries(text)) && CPropertyItemEdit::IsNumberText(text))
        {
            const double angle = std::atof(text) / 180.0 * kPi;
            if (std::fabs(angle - rep.GetRegionHatchAngle()) >= 0.01 || !same)
            {
                any = true;
                if (write)
                {
                    group.SetModified(PROP_HATCH_ANGLE, true);
                    rep.SetRegionHatchAngle(angle);
                }
            }
        }
    }
    return any;
}

bool CDialObjectProperties::WriteRegion(const CPropertyGroup& group, CCadObject& object)
{
    const CCadObject& rep = *group.representative;
    auto wants = [&](int id) { return group.Has(id) && group.Modified(id); };
    bool written = false;
    if (wants(PROP_HATCH_STYLE))
    {
        object.SetRegionHatch(rep.GetRegionHatchIndex());
        written = true;
    }
    const int index = wants(PROP_HATCH_STYLE) ? rep.GetRegionHatchIndex() : object.GetRegionHatchIndex();
    if (index == -1)
    {
        if (wants(PROP_FILL_COLOR))
            object.SetRegionFillColor(rep.GetRegionFillColor()), written = true;
        if (wants(PROP_FILL_TRANSPARENCY))
            object.SetRegionTransparency(std::min(100, rep.GetRegionTransparency())), written = true;
    }
    else
    {
        if (wants(PROP_HATCH_SCALE))
            object.SetRegionHatchScale(rep.GetRegionHatchScale()), written = true;
        if (wants(PROP_HATCH_ANGLE))
            object.SetRegionHatchAngle(rep.GetRegionHatchAngle()), written = true;
    }
    if (written)
        object.InvalidateCache();
    return written;
}

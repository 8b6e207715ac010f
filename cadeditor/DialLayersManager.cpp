/*
 * Shows the layers of several sources in one list and edits the real records behind it. Opening
 * the dialog counts layer use, gathers the layers of external references and other drawings into
 * two maps, and fills the list. Commands that change layers write to the real records and then
 * call Refresh, which rebuilds a working copy and the rows from it. A row leads back to its record
 * through m_sources, which runs parallel to the working copy: an empty path marks a layer of the
 * drawing itself, otherwise the key finds the records in the maps. A memory snapshot taken at
 * opening lets Cancel restore the drawing's own table.
 */
#include "cadeditor/DialLayersManager.h"

#include "cadeditor/DialogUnits.h"

#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "core/Globals.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace
{
constexpr const char* kLayerFilter = "Layers file (*.lay)|*.lay||";

// Button, bitmap, switch column, value, tooltip.
struct SwitchButton
{
    int id;
    UINT bitmap;
    int column;
    int value;
    const char* tip;
};
// The entries come in pairs, first the button that sets a switch, then the one that clears it. The
// constructor places the buttons by index and relies on this order, so a new switch needs both
// entries side by side and a larger count in the constructor's loop.
constexpr SwitchButton kSwitches[12] = {
    {1851, 393, CLayerListCtrl::COL_ON, 1, "Turn On "},
    {1852, 394, CLayerListCtrl::COL_ON, 0, "Turn Off "},
    {1853, 401, CLayerListCtrl::COL_ADD, 1, "Switch to 'Add on' "},
    {1854, 399, CLayerListCtrl::COL_ADD, 0, "Switch to 'Add off' "},
    {1855, 400, CLayerListCtrl::COL_LOCK, 1, "Switch to 'Lock on' "},
    {1856, 398, CLayerListCtrl::COL_LOCK, 0, "Switch to 'Lock off' "},
    {1857, 391, CLayerListCtrl::COL_SELECT, 1, "Switch to 'Select on' "},
    {1858, 396, CLayerListCtrl::COL_SELECT, 0, "Switch to 'Select off' "},
    {1859, 390, CLayerListCtrl::COL_SNAP, 1, "Switch to 'Snap on' "},
    {1860, 395, CLayerListCtrl::COL_SNAP, 0, "Switch to 'Snap off' "},
    {1861, 392, CLayerListCtrl::COL_PRINT, 1, "Switch to 'Print on' "},
    {1862, 397, CLayerListCtrl::COL_PRINT, 0, "Switch to 'Print off' "},
};

// The three frames (normal, pressed, hovered) of a switch button: the letter of the
// switch, green with a plus to set it, grey with a minus to clear it.
QImage SwitchBitmap(int column, int value)
{
    // Indexed by the distance of the column from COL_ON, so the switch columns must be consecutive
    // and in this order: on, add, lock, select, snap, print. Snap takes N because S already stands
    // for select.
    static const char* letters = "OALSNP";
    QImage image(45, 14, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int frame = 0; frame < 3; ++frame)
    {
        const QRect r(frame * 15, 0, 15, 14);
        p.setPen(QColor(80, 80, 80));
        p.setBrush(value ? QColor(frame == 2 ? 170 : 140, 220, 140)
                         : QColor(frame == 2 ? 230 : 200, 200, 200));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        const QString text = QString(QLatin1Char(letters[column - CLayerListCtrl::COL_ON])) +
                             (value ? QLatin1Char('+') : QLatin1Char('-'));
        // The pressed frame draws its text one pixel to the right and down, which makes the button
        // seem to sink. The hovered frame differs in its fill colour alone.
        p.drawText(r.translated(frame == 1 ? 1 : 0, frame == 1 ? 1 : 0), Qt::AlignCenter, text);
    }
    return image;
}

// The layers of every external reference of the container and of those they reference.
void CollectXRefLayers(CGVKCurves* curves, CLayerEntityMap& map,
                       std::map<CString, std::pair<CString, CString>>& parts, int depth)
{
    // The depth limit ends the recursion when files reference each other in a ring. Levels 0 to 32
    // are read and anything deeper is left out.
    if (!curves || depth > 32)
        return;
    for (int i = 0; i < curves->GetSize(); ++i)
    {
        CCadObject* o = curves->GetAt(i);
        if (!o || o->type != CAD_OBJ_XREF)
            continue;
        CCadXRefData* d = o->GetXRefData();
        CGVKCurves* content = d ? d->GetContainer() : nullptr;
        if (!content || !content->GetLayers())
            continue;
        // The path where the file was found wins over the stored one. It becomes part of the key,
        // so the same file reached through two references gives the same key if both resolve to
        // the same path.
        const CString path = d->foundPath.IsEmpty() ? d->path : d->foundPath;
        CCadLayers* layers = content->GetLayers();
        CLineTypeTable* linetypes = content->GetLinetypes();
        for (int k = 0; k < layers->GetSize(); ++k)
        {
            CCadLayer* l = layers->GetAt(k);
            if (l->name.IsEmpty())
                continue;
            // A linetype number has a meaning only within its own container, so the name is looked
            // up in the table of the referenced file and not in that of the main drawing.
            if (linetypes)
                linetypes->GetLineTypeName(l->linetypeName, l->linetype);
            // For layer Walls of /a/plan.dwg the key is "/a/plan.dwg|Walls". A file referenced
            // twice adds a second record under that key, and OnSwitch later changes them together.
            // The two halves are kept in parts, so the key never has to be split again.
            const CString key = path + "|" + l->name;
            map[key].push_back(l);
            parts[key] = {path, l->name};
        }
        CollectXRefLayers(content, map, parts, depth + 1);
    }
}

// Calls CopyXRefLayers on each external reference, the outer one before those nested in it, with
// the same depth limit as CollectXRefLayers. OnOK is the one caller, so a cancelled dialog does
// not reach this step.
void StoreXRefLayerStates(CGVKCurves* curves, int depth)
{
    if (!curves || depth > 32)
        return;
    for (int i = 0; i < curves->GetSize(); ++i)
    {
        CCadObject* o = curves->GetAt(i);
        if (!o || o->type != CAD_OBJ_XREF)
            continue;
        o->CopyXRefLayers();
        if (CCadXRefData* d = o->GetXRefData())
            StoreXRefLayerStates(d->GetContainer(), depth + 1);
    }
}
} // namespace

CDialLayersManager::CDialLayersManager(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Layers manager"));
    SetDialogUnitsFont(this);
    setFixedSize(DialogUnitsRect(0, 0, 472, 286).size());
    auto button = [this](int id, const char* text, QRect r)
    {
        QPushButton* b = MakeButton(id, text);
        b->setGeometry(r);
        // Qt makes push buttons in a dialog auto-default, so the focused one would answer the
        // Enter key. Turning this off leaves Enter to the OK button, which is made the default
        // further down.
        b->setAutoDefault(false);
        return b;
    };
    auto* byName = new QRadioButton(QStringLiteral("Sort by File name / Layer name"), this);
    SetDlgCtrlID(byName, IDC_SORT_NAME);
    byName->setGeometry(DialogUnitsRect(23, 3, 140, 10));
    // One of the two must be checked before OnInitDialog, because Refresh reads the sort mode from
    // these buttons. With this one checked the first fill sorts by name.
    byName->setChecked(true);
    auto* byId = new QRadioButton(QStringLiteral("Sort by File name / Id layer"), this);
    SetDlgCtrlID(byId, IDC_SORT_ID);
    byId->setGeometry(DialogUnitsRect(179, 3, 115, 10));
    m_pList = new CLayerListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(DialogUnitsRect(19, 18, 451, 190));
    auto* l = new QLabel(QStringLiteral("Current layer name: "), this);
    l->setGeometry(DialogUnitsRect(19, 213, 75, 8));
    auto* current = new QLabel(this);
    SetDlgCtrlID(current, IDC_CURRENT_NAME);
    current->setGeometry(DialogUnitsRect(101, 213, 163, 8));
    auto* status = new QLabel(this);
    SetDlgCtrlID(status, IDC_STATUS);
    status->setGeometry(DialogUnitsRect(275, 213, 195, 8));
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    button(IDC_NEW, "New Layer", DialogUnitsRect(19, 228, 85, 14));
    button(IDC_REMOVE, "Remove selected", DialogUnitsRect(19, 245, 85, 14));
    button(IDC_SELECT_ALL, "Select All", DialogUnitsRect(119, 228, 85, 14));
    button(IDC_UNSELECT_ALL, "Unselect All", DialogUnitsRect(119, 245, 85, 14));
    button(IDC_SAVE, "Save Layers to file", DialogUnitsRect(219, 228, 85, 14));
    button(IDC_LOAD, "Load Layers from file", DialogUnitsRect(219, 245, 85, 14));
    button(IDC_MAKE_CURRENT, "Make selected layer current (or double click Current field)",
           DialogUnitsRect(19, 263, 285, 14));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(DialogUnitsRect(353, 228, 118, 31));
    for (int i = 0; i < 12; ++i)
    {
        auto* b = new CHoverButton(this);
        SetDlgCtrlID(b, kSwitches[i].id);
        // Each pair shares a column, with the setting button above the clearing one. Index 5, for
        // example, gives x = 355 + 20 * 2 = 395 and y = 245, right below index 4 at y = 230.
        b->setGeometry(DialogUnitsRect(355 + 20 * (i / 2), i % 2 == 0 ? 230 : 245, 15, 14));
        const SwitchButton s = kSwitches[i];
        connect(b, &QPushButton::clicked, this, [this, s] { OnSwitch(s.id); });
    }
    button(IDOK, "OK", DialogUnitsRect(353, 263, 55, 14))->setDefault(true);
    button(IDCANCEL, "Cancel", DialogUnitsRect(415, 263, 55, 14));
    button(IDHELP, "Help", DialogUnitsRect(419, 1, 50, 14));

    connect(GetDlgItemAs<QPushButton>(IDC_NEW), &QPushButton::clicked, this, [this] { OnNewLayer(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this,
            [this] { OnRemoveSelected(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SELECT_ALL), &QPushButton::clicked, this,
            [this]
            {
                m_pList->SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_SELECTED);
                m_pList->setFocus();
                UpdateStatus();
            });
    connect(GetDlgItemAs<QPushButton>(IDC_UNSELECT_ALL), &QPushButton::clicked, this,
            [this]
            {
                m_pList->SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_UNSELECTED);
                UpdateStatus();
            });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(IDC_MAKE_CURRENT), &QPushButton::clicked, this,
            [this] { OnMakeCurrent(); });
    for (QRadioButton* r : {byName, byId})
        connect(r, &QRadioButton::clicked, this, [this] { Refresh(TRUE); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateStatus(); });
    // The current layer is polled four times a second, so the label follows a change however it
    // was made, also one that does not pass through a command of this dialog.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

// Defined here because the header only forward-declares CMemFile, and the unique_ptr member needs
// the complete type to delete it.
CDialLayersManager::~CDialLayersManager() = default;

CCadLayers* CDialLayersManager::Layers() const
{
    return m_pCurves ? m_pCurves->GetLayers() : nullptr;
}

BOOL CDialLayersManager::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // Without a drawing, a device context or categories the dialog opens with an empty list: no
    // snapshot is taken and the timer does not start. The commands therefore test Layers()
    // themselves.
    if (!m_pCurves || !Layers() || !m_pDC || !m_pCategories)
        return TRUE;
    // OnRemoveSelected decides by useCount whether a layer may go, so the counts must be fresh
    // before the user can act. Every step below that replaces or merges the table counts again for
    // the same reason.
    m_pCurves->CountLayerUse(TRUE);
    for (auto& other : m_otherDrawings)
        if (other.first)
            other.first->CountLayerUse(TRUE);
    PrepareLayerMaps();
    m_pList->SetupColumns();
    // The list gets pointers to members of this dialog, not copies, and must have them before
    // Refresh calls Fill. Rebuilding the working table later changes what the list reads without
    // setting the pointers again.
    m_pList->m_pWorking = &m_working;
    m_pList->m_pLayers = Layers();
    m_pList->m_pCurves = m_pCurves;
    m_pList->m_pDC = m_pDC;
    m_pList->m_pXRefMap = &m_xrefMap;
    m_pList->m_pFilesMap = &m_filesMap;
    m_pList->m_pSources = &m_sources;
    m_pList->m_bLinetypeColumn = m_bLinetypeColumn;
    m_pList->m_bLineWeightColumn = m_bLineWeightColumn;
    Refresh(FALSE);
    // The snapshot is taken before the user can change anything and holds the drawing's own layers
    // alone. Layers of external references and other drawings are not in it, so Cancel cannot
    // bring those back.
    m_pSaved = std::make_unique<CMemFile>();
    Layers()->Write(m_pSaved.get());
    for (const SwitchButton& s : kSwitches)
    {
        // A drawn picture is registered only where no image exists under that number, so a real
        // resource image takes precedence.
        if (LoadResImage(s.bitmap).isNull())
            RegisterResImage(s.bitmap, SwitchBitmap(s.column, s.value));
        auto* b = GetDlgItemAs<CHoverButton>(s.id);
        b->LoadBitmap(s.bitmap);
        const CString tip = CString(s.tip) + " selected Layers";
        b->SetToolTipText(&tip, TRUE);
    }
    // Forgetting the last index makes the call below write the name at once instead of a quarter
    // of a second later.
    m_nLastCurrent = -1;
    OnTimer();
    m_timer.start();
    m_bInitialised = true;
    return TRUE;
}

void CDialLayersManager::OnTimer()
{
    CCadLayers* layers = Layers();
    if (!layers || layers->GetCurrent() == m_nLastCurrent)
        return;
    m_nLastCurrent = layers->GetCurrent();
    SetDlgItemText(IDC_CURRENT_NAME, layers->GetCurrentLayer()->name);
}

void CDialLayersManager::PrepareLayerMaps()
{
    CCadLayers* layers = Layers();
    CLineTypeTable* linetypes = m_pCurves->GetLinetypes();
    for (int i = 0; i < layers->GetSize(); ++i)
    {
        CCadLayer* l = layers->GetAt(i);
        if (linetypes)
            linetypes->GetLineTypeName(l->linetypeName, l->linetype);
        else if (l->linetype == -3)
            l->linetypeName = "Solid line";
    }
    // The maps hold pointers to the live layer records of the other containers, not copies. They
    // are filled once at opening, so if one of those layer tables were reallocated while the
    // dialog is open, this method would have to run again before the next Refresh.
    m_xrefMap.clear();
    m_filesMap.clear();
    m_keyParts.clear();
    CollectXRefLayers(m_pCurves, m_xrefMap, m_keyParts, 0);
    for (auto& other : m_otherDrawings)
    {
        CCadLayers* otherLayers = other.first ? other.first->GetLayers() : nullptr;
        if (!otherLayers)
            continue;
        for (int k = 0; k < otherLayers->GetSize(); ++k)
        {
            CCadLayer* l = otherLayers->GetAt(k);
            if (l->name.IsEmpty())
                continue;
            const CString key = other.second + "|" + l->name;
            m_filesMap[key].push_back(l);
            m_keyParts[key] = {other.second, l->name};
        }
    }
}

// Builds the flat table the list shows: the drawing's own layers first, then those of external
// references, then those of other drawings. The records added are copies, so a change made here is
// lost at the next rebuild and must go to the real layer instead.
void CDialLayersManager::RebuildWorkingTable()
{
    m_working.RemoveAll();
    m_sources.clear();
    CCadLayers* layers = Layers();
    std::vector<int> own;
    for (int i = 0; i < layers->GetSize(); ++i)
        if (layers->IsNamedLayer(i))
            own.push_back(i);
    // Sorts slot numbers, not records, and ignores case: slots 0 Walls, 1 axes, 2 Doors become the
    // order 1, 2, 0. In the other mode the slots keep their order in the table.
    if (m_nSortMode == 0)
        std::stable_sort(own.begin(), own.end(),
                         [layers](int a, int b)
                         {
                             return layers->GetAt(a)->name.ToQString().compare(
                                        layers->GetAt(b)->name.ToQString(), Qt::CaseInsensitive) < 0;
                         });
    // A source entry is pushed only when the record was accepted. Code that finds a record in
    // m_working uses the same index in m_sources, so an entry pushed for a refused record would
    // shift all the later ones. The empty entry marks an own layer.
    for (int i : own)
        if (m_working.Add(*layers->GetAt(i), TRUE) >= 0)
            m_sources.push_back({});
    const CCadLayer* current = layers->GetCurrentLayer();
    // The current layer is found again by name because sorting moves it. In the example above,
    // current slot 0 (Walls) ends up at working index 2.
    const int workingCurrent = current ? m_working.FindByName(current->name) : -1;
    if (workingCurrent >= 0)
        m_working.SetCurrent(workingCurrent);

    auto addExternal = [this](const CLayerEntityMap& map, const char* kind)
    {
        struct Entry
        {
            QString sortKey;
            CString key;
            CCadLayer* layer;
        };
        std::vector<Entry> entries;
        for (const auto& [key, records] : map)
        {
            if (records.empty())
                continue;
            CString id;
            // Zero padding makes text order agree with number order: 9 becomes 00000009 and sorts
            // before 00000012, where the plain texts "9" and "12" would sort the other way. The
            // key follows the number and settles equal ids.
            id.Format("%8.8i", records.front()->id);
            const QString sortKey =
                m_nSortMode == 0 ? key.ToQString().toUpper() : (id + key).ToQString().toUpper();
            entries.push_back({sortKey, key, records.front()});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
        for (const Entry& e : entries)
        {
            const auto& parts = m_keyParts[e.key];
            CCadLayer record = *e.layer;
            // Layer Walls of /a/plan.v2.dwg is shown as "XRef|plan.v2|Walls", since
            // completeBaseName drops just the last suffix. The full path stays in the source
            // entry, because the shown name alone does not tell two folders apart.
            record.name = CString(kind) + "|" +
                          CString::FromQString(QFileInfo(parts.first.ToQString()).completeBaseName()) + "|" +
                          parts.second;
            // These values are for display and are set on the copy; the record in the other file
            // keeps its own. They match OnSwitch, which refuses to change add, lock and select for
            // such rows.
            record.add = 0;
            record.select = 0;
            record.lock = 1;
            if (m_working.Add(record, TRUE) >= 0)
                m_sources.push_back({parts.first, e.key});
        }
    };
    addExternal(m_xrefMap, "XRef");
    addExternal(m_filesMap, "MFile");
}

// Must run after every change to the records: it reads the sort mode, rebuilds the working copy,
// fills the rows from it and then counts them for the status line. Each step uses the result of
// the one before.
void CDialLayersManager::Refresh(BOOL keepSelection)
{
    if (!Layers())
        return;
    m_nSortMode = IsDlgButtonChecked(IDC_SORT_ID) ? 1 : 0;
    RebuildWorkingTable();
    m_pList->Fill(keepSelection);
    UpdateStatus();
}

void CDialLayersManager::UpdateStatus()
{
    const int selected = m_pList->CountItems(CEditableListCtrl::LIS_SELECTED);
    CString text;
    text.Format("Selected %i Layers of %i.", selected, m_pList->GetItemCount());
    SetDlgItemText(IDC_STATUS, text);
    GetDlgItem(IDC_MAKE_CURRENT)->setEnabled(selected == 1);
}

// Translates a list row into a slot of the drawing's own table, or -1 for a layer of another file
// or an unknown name. The name finds the working record, its source tells whose layer it is, and
// the id stored with the row finds the slot. The row number itself is useless for this, as sorting
// changes it.
int CDialLayersManager::OwnIndexOfRow(int row) const
{
    const int w = m_working.FindByName(m_pList->GetItemText(row, CLayerListCtrl::COL_NAME));
    if (w < 0 || w >= static_cast<int>(m_sources.size()) || !m_sources[static_cast<size_t>(w)].path.IsEmpty())
        return -1;
    const int id = static_cast<int>(m_pList->GetItemData(row));
    CCadLayers* layers = Layers();
    for (int i = 0; i < layers->GetSize(); ++i)
        if (layers->IsNamedLayer(i) && layers->GetAt(i)->id == id)
            return i;
    return -1;
}

void CDialLayersManager::OnNewLayer()
{
    CCadLayers* layers = Layers();
    if (!layers)
        return;
    int n = layers->GetSize();
    CString name;
    // Starts at the table size and counts up until the name is free. With 5 slots it tries Layer5,
    // and if that exists, Layer6.
    for (name.Format("Layer%i", n); layers->FindByName(name) >= 0; name.Format("Layer%i", ++n))
    {
    }
    CCadLayer record;
    const int sel = m_pList->FindNextItem(CEditableListCtrl::LIS_SELECTED);
    // The first selected row serves as a template if it is an own layer. With no selection, or a
    // layer of another file, the new layer starts from the default record.
    const int source = sel >= 0 ? OwnIndexOfRow(sel) : -1;
    if (source >= 0)
        record = *layers->GetAt(source);
    record.name = name;
    // A copied template brings its use count along, which would keep the new, empty layer from
    // being removed.
    record.useCount = 0;
    layers->Add(record, FALSE);
    Refresh(FALSE);
    const int row = m_pList->FindRowByName(name);
    if (row >= 0)
    {
        m_pList->SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_UNSELECTED);
        m_pList->SetItemStates(row, CEditableListCtrl::LIS_SELECTED | CEditableListCtrl::LIS_FOCUSED);
        m_pList->scrollToItem(m_pList->topLevelItem(row));
    }
    UpdateStatus();
}

// Removes first and asks afterwards, because the question states how many layers really could be
// removed. With three own layers selected and one of them in use, it reports 3 requested, 2
// deletable and 1 not. Selected layers of other files are skipped and not counted.
void CDialLayersManager::OnRemoveSelected()
{
    CCadLayers* layers = Layers();
    if (!layers)
        return;
    CMemFile before;
    layers->Write(&before);
    int considered = 0, removed = 0;
    std::vector<int> targets;
    for (int r = m_pList->FindNextItem(CEditableListCtrl::LIS_SELECTED); r >= 0;
         r = m_pList->FindNextItem(CEditableListCtrl::LIS_SELECTED, r))
    {
        const int index = OwnIndexOfRow(r);
        if (index < 0)
            continue;
        ++considered;
        targets.push_back(index);
    }
    for (int index : targets)
        if (layers->GetAt(index)->useCount == 0 && index != layers->GetCurrent() &&
            layers->RemoveLayer(index))
            ++removed;
    if (removed == 0)
        AfxMessageBox("No deleted Layers!\nYou can delete only empty and not current Layers.",
                      MB_ICONINFORMATION);
    else
    {
        const CString question =
            FormatString("Deleting request for %i Layers:\n- %i Layers can be deleted\n- %i "
                         "Layers cannot be deleted as current or not empty\n\nDo you confirm "
                         "this action?",
                         considered, removed, considered - removed);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO)
        {
            // Writing left the position at the end of the memory file, so it must be rewound
            // before the table is read back. The use counts are then taken anew for the restored
            // records.
            before.SeekToBegin();
            layers->Read(&before);
            m_pCurves->CountLayerUse(TRUE);
        }
        Refresh(FALSE);
    }
    UpdateStatus();
}

// Applies one switch value to the whole selection. The list is refreshed once after the loop,
// because Refresh rebuilds the rows and the working table that the loop is still reading.
void CDialLayersManager::OnSwitch(int buttonId)
{
    const SwitchButton* s = nullptr;
    for (const SwitchButton& b : kSwitches)
        if (b.id == buttonId)
            s = &b;
    if (!s || !Layers())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int r = m_pList->FindNextItem(CEditableListCtrl::LIS_SELECTED); r >= 0;
         r = m_pList->FindNextItem(CEditableListCtrl::LIS_SELECTED, r))
    {
        const int own = OwnIndexOfRow(r);
        if (own >= 0)
        {
            CCadLayer* l = Layers()->GetAt(own);
            if (s->column == CLayerListCtrl::COL_SELECT)
                l->SetSelect(s->value);
            else if (s->column == CLayerListCtrl::COL_SNAP)
                l->SetSnap(s->value);
            else if (std::int32_t* v = CLayerListCtrl::SwitchOf(*l, s->column))
                *v = s->value;
            continue;
        }
        // For layers of other files just on, snap and print can be changed; the other buttons pass
        // over such rows without a message.
        if (s->column != CLayerListCtrl::COL_ON && s->column != CLayerListCtrl::COL_SNAP &&
            s->column != CLayerListCtrl::COL_PRINT)
            continue;
        const int w = m_working.FindByName(m_pList->GetItemText(r, CLayerListCtrl::COL_NAME));
        if (w < 0 || w >= static_cast<int>(m_sources.size()))
            continue;
        const CString& key = m_sources[static_cast<size_t>(w)].key;
        // The key is looked up in both maps and the value goes to every record stored under it, so
        // a file referenced several times keeps the same state in all its references. The row
        // shows the first of these records.
        for (CLayerEntityMap* map : {&m_xrefMap, &m_filesMap})
        {
            auto it = map->find(key);
            if (it != map->end())
                for (CCadLayer* l : it->second)
                    if (std::int32_t* v = CLayerListCtrl::SwitchOf(*l, s->column))
                        *v = s->value;
        }
    }
    QApplication::restoreOverrideCursor();
    Refresh(TRUE);
}

void CDialLayersManager::OnMakeCurrent()
{
    if (m_pList->CountItems(CEditableListCtrl::LIS_SELECTED) != 1)
        return;
    const int row = m_pList->FindNextItem(CEditableListCtrl::LIS_SELECTED);
    const int own = OwnIndexOfRow(row);
    if (own < 0)
        return;
    // The name is kept because Refresh fills the list again and the old row number may no longer
    // belong to this layer. It is then used to scroll the layer back into view.
    const CString name = Layers()->GetAt(own)->name;
    Layers()->SetCurrent(own);
    Refresh(TRUE);
    const int r = m_pList->FindRowByName(name);
    if (r >= 0)
        m_pList->scrollToItem(m_pList->topLevelItem(r));
}

void CDialLayersManager::OnSave()
{
    // The pattern only opens the file dialog in the user data folder; the dialog replaces it with
    // the chosen path. Just the drawing's own layers are written.
    CString path = g_strUserDataFolder + "*.lay";
    if (Layers() && AfxChooseSaveFile(&path, kLayerFilter, ".lay"))
        Layers()->SaveToFile(path);
}

void CDialLayersManager::OnLoad()
{
    CString path = g_strUserDataFolder + "*.lay";
    if (!Layers() || !AfxChooseOpenFile(&path, kLayerFilter))
        return;
    // A file that cannot be read leaves the loaded table empty: the merge then changes nothing.
    CCadLayers loaded;
    // Emptied first, so that nothing but layers from the file can reach the merge.
    loaded.RemoveAll();
    loaded.LoadFromFile(path);
    Layers()->MergeLoaded(loaded, m_pCurves);
    m_pCurves->CountLayerUse(TRUE);
    Refresh(FALSE);
}

void CDialLayersManager::OnOK()
{
    // The drawing's own layers were changed in place, so accepting them needs no copying. Only the
    // states of external references still have to be stored.
    m_timer.stop();
    StoreXRefLayerStates(m_pCurves, 0);
    EndDialog(IDOK);
}

void CDialLayersManager::OnCancel()
{
    m_timer.stop();
    if (m_pSaved && Layers())
    {
        // The snapshot was left at its end by the write in OnInitDialog. If that method returned
        // early there is no snapshot, and nothing was changed that would need one.
        m_pSaved->SeekToBegin();
        Layers()->Read(m_pSaved.get());
        m_pCurves->CountLayerUse(TRUE);
    }
    EndDialog(IDCANCEL);
}

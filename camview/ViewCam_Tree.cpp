/*
 * Shows the drawing's toolpaths as top-level items with their objects as children, and turns
 * clicks, drags and menu choices into changes of the drawing. The toolpath list is the only model:
 * items carry just an index or an object id, and FillTree rebuilds them from the list after a
 * change of content or order. Toggling and reordering first open an undo step, then change the
 * list under the drawing's lock, commit, name the step and mark the document modified. A selection
 * change passes through RedrawView, which hands the selected index to the view before it redraws.
 * Menu entries run here, through the view's commands or through the hooks in CamTreeSeams.
 */
#include "camview/ViewCam_Tree.h"

#include "camview/CamViewCommands.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/Toolpath.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QPainter>

namespace
{
// Uses the fallback when the string table has no text for id, so labels and formats are not blank.
CString StringOr(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

// Small pictures: a coloured tile per kind, pale when disabled; objects a dot.
QIcon MakeImage(int index)
{
    // The pixmap is cleared first because a new QPixmap holds undefined pixels.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Odd indices are the enabled pictures. 0 and 1 are the object dots, and from 2 on each kind
    // has a pair, in the layout that ToolpathImage computes.
    const bool enabled = index % 2 == 1;
    if (index < 2)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? QColor(0, 128, 0) : QColor(170, 170, 170));
        p.drawEllipse(QRectF(4, 4, 8, 8));
        return QIcon(pm);
    }
    static const QColor kinds[4] = {QColor(200, 60, 40), QColor(40, 110, 200), QColor(150, 60, 170),
                                    QColor(200, 140, 0)};
    static const char letters[4] = {'P', 'A', 'V', 'D'};
    // Index 7, for example, gives (7 - 2) / 2 = 2, the tile with the letter V, and is odd, so it
    // is drawn enabled. Index 9 is the highest that the two tables cover.
    const int kind = (index - 2) / 2;
    QColor c = kinds[kind];
    if (!enabled)
        c = QColor(190, 190, 190);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(letters[kind])));
    if (!enabled)
    {
        p.setPen(QPen(QColor(120, 0, 0), 1.5));
        p.drawLine(3, 13, 13, 3);
    }
    return QIcon(pm);
}

// Top-level items hold a toolpath index. The placeholder of an empty list is also top-level but
// holds -1, so it does not count as a toolpath.
bool IsToolpathItem(const QTreeWidgetItem* item)
{
    return item && !item->parent() && item->data(0, CViewCam_Tree::kDataRole).toInt() >= 0;
}
} // namespace

// One shared set of hooks for the commands that are not run here. Either hook may be unset, so it
// is tested before each call.
CCamTreeSeams& CamTreeSeams()
{
    static CCamTreeSeams seams;
    return seams;
}

CViewCam_Tree::CViewCam_Tree(CDocCam* document, QWidget* parent) : QTreeWidget(parent), m_pDocument(document)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // A double click toggles the toolpath, so it must not fold the branch as well.
    setExpandsOnDoubleClick(false);
    setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
    // Ten pictures: two dots and four pairs of tiles. The position in m_images is the index that
    // SetImage receives.
    for (int i = 0; i < 10; ++i)
        m_images.push_back(MakeImage(i));
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { RedrawView(); });
}

CCamDrawing* CViewCam_Tree::Drawing() const
{
    return m_pDocument ? m_pDocument->GetDrawing() : nullptr;
}

// The index is stored before the redraw because the view draws with it. With an object item
// selected it is that object's toolpath; with no selection it is -1.
void CViewCam_Tree::RedrawView()
{
    if (m_pView)
    {
        m_pView->m_nSelectedToolpath = GetSelectedToolpath(TRUE);
        m_pView->Ridisegna();
    }
}

int CViewCam_Tree::ToolpathImage(int type, bool enabled)
{
    // A type outside 1 to 4 takes the nearest picture instead of running past the table. Type 3
    // enabled gives 2 + 2 * 2 + 1 = 7, and type 9 disabled is treated as 4 and gives 8.
    const int kind = std::clamp(type, 1, 4) - 1;
    return 2 + 2 * kind + (enabled ? 1 : 0);
}

void CViewCam_Tree::SetImage(QTreeWidgetItem* item, int image)
{
    // The index is also kept in the item's data, so the state of an item can be read without
    // comparing icons. An index out of range is stored but leaves the icon unchanged.
    item->setData(0, kImageRole, image);
    if (image >= 0 && image < static_cast<int>(m_images.size()))
        item->setIcon(0, m_images[image]);
}

void CViewCam_Tree::OnInitialUpdate()
{
    FillTree(-1);
}

// Rebuilds all items. A select of 0 or more picks the toolpath at that index; a negative one
// restores the earlier selection, by list position for a toolpath and by position and object id
// for an object.
void CViewCam_Tree::FillTree(int select)
{
    // Both are read before clear() deletes the items they come from.
    const int wasToolpath = GetSelectedToolpath(TRUE);
    const int wasObject = GetSelectedObjectId();
    // Without the block, clearing and refilling would fire itemSelectionChanged and redraw the
    // view from a half-built tree. It also silences the final setCurrentItem, so a caller that
    // needs the view to follow must redraw it itself, as MoveItem does.
    QSignalBlocker block(this);
    clear();
    CCamDrawing* d = Drawing();
    if (!d || d->toolpaths.GetSize() == 0)
    {
        auto* placeholder = new QTreeWidgetItem(this);
        placeholder->setText(0, StringOr(64334, "Empty Toolpath list...").ToQString());
        // -1 keeps the placeholder from passing as toolpath 0 in IsToolpathItem and
        // GetSelectedToolpath.
        placeholder->setData(0, kDataRole, -1);
        placeholder->setData(0, kImageRole, -1);
        placeholder->setFlags(Qt::ItemIsEnabled);
        return;
    }
    CGVKCurves* curves = d->GetCurves();
    const CString format = StringOr(64326, "#%i - %s Id=%li");
    QTreeWidgetItem* toSelect = nullptr;
    for (int i = 0; i < d->toolpaths.GetSize(); ++i)
    {
        CToolpath* tp = d->toolpaths.GetAt(i);
        auto* root = new QTreeWidgetItem(this);
        root->setText(0, tp->Name.ToQString());
        root->setData(0, kDataRole, i);
        root->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                       Qt::ItemIsDropEnabled);
        SetImage(root, ToolpathImage(tp->Type, tp->Enabled != 0));
        bool childSelected = false;
        for (size_t j = 0; j < tp->ObjectIds.size(); ++j)
        {
            // Ids with no live object are skipped on screen but stay in ObjectIds, so that an undo
            // of the erase can bring the item back.
            CCadObject* obj = curves ? curves->FindById(tp->ObjectIds[j]) : nullptr;
            if (!obj || obj->IsErased())
                continue;
            auto* child = new QTreeWidgetItem(root);
            const CString label = obj->GetCamLabel();
            // The number is the position in ObjectIds, not the row: if the second of three objects
            // is erased, the items shown are numbered 1 and 3.
            child->setText(0, FormatString(format, static_cast<int>(j + 1), label.GetString(),
                                           static_cast<long>(obj->id))
                                  .ToQString());
            child->setData(0, kDataRole, obj->id);
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                            Qt::ItemIsDropEnabled);
            SetImage(child, tp->Enabled ? 1 : 0);
            if (select < 0 && i == wasToolpath && obj->id == wasObject)
            {
                toSelect = child;
                childSelected = true;
            }
        }
        root->setExpanded(true);
        // When an object was selected and no longer exists, its toolpath is not chosen in its
        // place; toSelect stays null.
        if (select == i || (select < 0 && i == wasToolpath && wasObject < 0 && !childSelected))
            toSelect = root;
    }
    if (toSelect)
        setCurrentItem(toSelect);
}

// Returns the list index of the selected toolpath, or -1. An object item gives its parent's index
// if allowChild is set and -1 otherwise, which lets callers insist on the toolpath item itself.
int CViewCam_Tree::GetSelectedToolpath(BOOL allowChild) const
{
    const QTreeWidgetItem* item = currentItem();
    // In Qt an item can be current without being selected, so both are tested.
    if (!item || !item->isSelected())
        return -1;
    if (item->parent())
        return allowChild ? item->parent()->data(0, kDataRole).toInt() : -1;
    return item->data(0, kDataRole).toInt();
}

// Returns -1 unless an object item is selected; a toolpath item holds an index, which must not be
// read as an object id.
int CViewCam_Tree::GetSelectedObjectId() const
{
    const QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() && item->parent() ? item->data(0, kDataRole).toInt() : -1;
}

// Changes the existing items in place instead of calling FillTree, so the selection and the folded
// branches stay as they are. An index without a toolpath returns before an undo step is opened.
void CViewCam_Tree::ToggleToolpath(int index)
{
    CCamDrawing* d = Drawing();
    CToolpath* tp = d ? d->toolpaths.GetAt(index) : nullptr;
    if (!tp)
        return;
    d->BeginCamUndo(19);
    d->Lock();
    tp->Enabled = tp->Enabled ? 0 : 1;
    d->Unlock();
    d->CommitUndo();
    d->undo.SetUndoName(
        FormatString(StringOr(64327, "Toggle Enable/Disable Toolpath '%s'"), tp->Name.GetString()));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(TRUE);
    // FillTree adds one top-level item per toolpath in list order, so the row number equals the
    // toolpath index.
    if (QTreeWidgetItem* root = topLevelItem(index))
    {
        SetImage(root, ToolpathImage(tp->Type, tp->Enabled != 0));
        for (int c = 0; c < root->childCount(); ++c)
            SetImage(root->child(c), tp->Enabled ? 1 : 0);
    }
    RedrawView();
}

void CViewCam_Tree::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    // Only a selected toolpath item toggles; a double click on an object or on the placeholder
    // changes nothing.
    if (IsToolpathItem(currentItem()) && currentItem()->isSelected())
        ToggleToolpath(currentItem()->data(0, kDataRole).toInt());
}

// Toolpaths go only onto toolpaths. An object goes onto a sibling or onto its own toolpath; the
// placeholder can be neither dragged nor a target.
bool CViewCam_Tree::CanDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const
{
    if (!dragged || !target || dragged == target)
        return false;
    if (IsToolpathItem(dragged))
        return IsToolpathItem(target);
    if (!dragged->parent())
        return false;
    // An object item stays in its toolpath.
    return target->parent() == dragged->parent() || target == dragged->parent();
}

// Moves the entry in the drawing's list, then rebuilds the tree from it. All lookups that can fail
// come before BeginCamUndo, so a false result leaves no open step and no change.
bool CViewCam_Tree::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    CCamDrawing* d = Drawing();
    if (!d || !CanDrop(dragged, target))
        return false;
    if (IsToolpathItem(dragged))
    {
        const int from = dragged->data(0, kDataRole).toInt(), to = target->data(0, kDataRole).toInt();
        if (!d->toolpaths.GetAt(from) || !d->toolpaths.GetAt(to))
            return false;
        d->BeginCamUndo(19);
        d->Lock();
        // Detach runs first, being an argument, so the target index applies to the shortened list.
        // In A, B, C, dragging A onto C gives B, C, A, and dragging C onto A gives C, A, B: the
        // dragged one takes the target's old position.
        d->toolpaths.InsertAt(to, d->toolpaths.Detach(from));
    }
    else
    {
        CToolpath* tp = d->toolpaths.GetAt(dragged->parent()->data(0, kDataRole).toInt());
        if (!tp)
            return false;
        std::vector<std::int32_t>& ids = tp->ObjectIds;
        const int draggedId = dragged->data(0, kDataRole).toInt();
        const auto from = std::find(ids.begin(), ids.end(), draggedId);
        if (from == ids.end())
            return false;
        // A drop on the toolpath item itself sends the object to the end of the list.
        ptrdiff_t at = static_cast<ptrdiff_t>(ids.size()) - 1;
        if (target->parent())
        {
            const auto t = std::find(ids.begin(), ids.end(), target->data(0, kDataRole).toInt());
            if (t == ids.end())
                return false;
            // Taken before the erase, as for toolpaths. With ids 10, 20, 30, dragging 10 onto 30
            // gives position 2 and the order 20, 30, 10; dragging 30 onto 10 gives position 0 and
            // 30, 10, 20.
            at = t - ids.begin();
        }
        d->BeginCamUndo(19);
        d->Lock();
        // The erase invalidates the iterators, so the insertion works from the number at, limited
        // to the new size.
        ids.erase(from);
        ids.insert(ids.begin() + std::min<ptrdiff_t>(at, static_cast<ptrdiff_t>(ids.size())), draggedId);
    }
    // Deletes the items behind dragged and target; neither pointer may be used after this.
    FillTree(-1);
    d->Unlock();
    d->CommitUndo();
    d->undo.SetUndoName(StringOr(64333, "Modifying Toolpath order"));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(TRUE);
    RedrawView();
    return true;
}

// The widget allows one selected item, so the current item is the one being dragged. Refusing here
// shows the user where a drop is impossible.
void CViewCam_Tree::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (CanDrop(currentItem(), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not called. With the action set to ignore, the drag does not end as a move,
// and Qt does not remove the source row on its own after MoveItem has rebuilt the tree.
void CViewCam_Tree::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // The list is the model: the items are rebuilt from it, never moved by the widget.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    MoveItem(currentItem(), target);
}

// The caller owns the returned menu and deletes it. The entries sit in one submenu, and their
// enabled and checked states are worked out now, so the menu must be built anew for each use.
QMenu* CViewCam_Tree::BuildToolpathMenu()
{
    auto* menu = new QMenu(this);
    QMenu* popup = menu->addMenu(QStringLiteral("Toolpaths"));
    CCamDrawing* d = Drawing();
    int regions = 0, paths = 0;
    if (d && d->GetCurves())
        for (int i = 0; i < d->GetCurves()->GetSize(); ++i)
        {
            const CCadObject* o = d->GetCurves()->GetAt(i);
            if (!o || o->IsErased())
                continue;
            // Type 12 counts both as a region and as a path. Erased objects count as neither.
            regions += o->type == 12;
            paths += o->type == 1 || o->type == 2 || o->type == 6 || o->type == 12;
        }
    // FALSE means that the toolpath item itself must be selected; with an object item selected,
    // the entries that need a toolpath are disabled.
    const int selected = GetSelectedToolpath(FALSE);
    const CToolpath* tp = d && selected >= 0 ? d->toolpaths.GetAt(selected) : nullptr;
    const auto has = [](UINT id)
    { return IsCamViewCommand(id) || (CamTreeSeams().hasCommand && CamTreeSeams().hasCommand(id)); };
    const auto add = [this, has](QMenu* into, UINT id, const char* text, bool enabled, int checked = -1)
    {
        QAction* a = into->addAction(QString::fromLatin1(text));
        a->setData(id);
        // An entry needs its own condition and also something that can run it: one of the three
        // ids handled below, a view command or a hook. Others appear greyed out.
        a->setEnabled(enabled && (id == ID_CAM_TOGGLE_TOOLPATH || id == ID_CAM_SHOW_PRE_DRILLING ||
                                  id == ID_CAM_SHOW_MAIN || has(id)));
        // The default -1 makes a plain entry; 0 and 1 make a checkable one, unchecked or checked.
        if (checked >= 0)
        {
            a->setCheckable(true);
            a->setChecked(checked != 0);
        }
        // The selected toolpath is read when the entry is chosen, not when the menu is built. The
        // view's own commands are tried before the runCommand hook.
        connect(a, &QAction::triggered, this,
                [this, id]
                {
                    if (id == ID_CAM_TOGGLE_TOOLPATH)
                        ToggleToolpath(GetSelectedToolpath(FALSE));
                    else if (id == ID_CAM_SHOW_PRE_DRILLING && m_pView)
                        m_pView->m_bShowPreDrilling = !m_pView->m_bShowPreDrilling, m_pView->Ridisegna();
                    else if (id == ID_CAM_SHOW_MAIN && m_pView)
                        m_pView->m_bShowMainToolpath = !m_pView->m_bShowMainToolpath, m_pView->Ridisegna();
                    else if (RunCamViewCommand(m_pView, id))
                        return;
                    else if (CamTreeSeams().runCommand)
                        CamTreeSeams().runCommand(m_pView, id);
                });
    };
    // At least two regions are required here, and at least two paths for the next entry; a single
    // one leaves the entry disabled.
    add(popup, ID_CAM_NEW_PROFILING, "New Profiling Toolpath", regions > 1);
    add(popup, ID_CAM_NEW_ALONG_VECTOR, "New Machine along Vector Toolpath", paths > 1);
    add(popup, ID_CAM_MODIFY_TOOLPATH, "Modify selected Toolpath", tp != nullptr);
    add(popup, ID_CAM_DELETE_TOOLPATH, "Delete selected Toolpath", tp != nullptr);
    add(popup, ID_CAM_TOGGLE_TOOLPATH, "Toggle Enable/Disable selected Toolpath", tp != nullptr);
    popup->addSeparator();
    QMenu* sort = popup->addMenu(QStringLiteral("Sort Items in selected Toolpath...."));
    add(sort, ID_CAM_SORT_INNER_FIRST, "Inner first (Profiling and Area Clearance only)",
        tp && (tp->Type == TOOLPATH_PROFILING || tp->Type == TOOLPATH_AREA_CLEARANCE));
    add(sort, ID_CAM_SORT_RAPID, "Optimize Rapid moves", tp != nullptr);
    add(sort, ID_CAM_SORT_BY_ID, "By Id  (Importing  order)", tp != nullptr);
    QMenu* sense = popup->addMenu(QStringLiteral("Set sense of rotation of all Profiling Toolpath..."));
    add(sense, ID_CAM_ROTATION_CW, "Contours CW - Islands CCW", true);
    add(sense, ID_CAM_ROTATION_CCW, "Contours CCW - Islands CW", true);
    add(popup, ID_CAM_SHOW_PRE_DRILLING, "Show Pre Drilling Toolpath", m_pView != nullptr,
        m_pView && m_pView->m_bShowPreDrilling);
    add(popup, ID_CAM_SHOW_MAIN, "Show Main ToolPath", m_pView != nullptr,
        m_pView && m_pView->m_bShowMainToolpath);
    add(popup, ID_CAM_SHOW_NUMBERS, "Show Number and Id of Items in selected Toolpath", true,
        g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER != 0);
    add(popup, ID_CAM_SHOW_THICKNESS, "Show Toolpath thickness of selected Items", true,
        g_Opzioni.m_iCam_ApplyThickness_Type != 0);
    popup->addSeparator();
    add(popup, ID_CAM_SAVE_MACHINING, "Save Toolpaths in Machining code", true);
    add(popup, ID_CAM_EXPORT_3D_DXF, "Export to 3D DXF file", true);
    popup->addSeparator();
    add(popup, ID_CAM_MATERIAL_SETUP, "Material setup", true);
    add(popup, ID_CAM_TOOL_DATABASE, "Tool database", true);
    return menu;
}

void CViewCam_Tree::contextMenuEvent(QContextMenuEvent* event)
{
    // The item under the cursor becomes current first, because the menu takes its states from the
    // selection. A click on empty space keeps the selection as it was.
    if (QTreeWidgetItem* item = itemAt(event->pos()))
        setCurrentItem(item);
    QMenu* menu = BuildToolpathMenu();
    // The menu's one popup is what the right button shows.
    menu->actions().first()->menu()->exec(event->globalPos());
    // exec returns only once the menu is closed, so the chosen entry has already run. The tree is
    // the menu's parent, and without the delete every right click would leave one more menu behind
    // until the tree goes.
    delete menu;
    viewport()->update();
}

// The check tree of the 3D preview: one branch per own group and per loaded scene, the
// objects below; objects whose names are equal apart from case share one item.
#include "controls/CheckTreeCtrl.h"
#include "core/SortedArrays.h"
#include "elements/SceneData3D.h"
#include "scene3d/Dati3DView.h"

#include <QTreeWidgetItem>

namespace
{
// Item data are packed numbers. A scene is kSceneBase plus its index, a group its bare index, an
// object its kind shifted by 24 bits plus its index: polyline 5 gives 0x2000005. Kinds must stay
// below 8 and indexes within 24 bits, or the ranges run into each other.
// CDialPreview3D::OnTreeSelChanged subtracts the same base.
constexpr UINT_PTR kSceneBase = 0x8000000;
constexpr UINT_PTR kKindShift = 24;
constexpr UINT_PTR kIndexMask = 0xFFFFFF;

QTreeWidgetItem* AddItem(CCheckTreeCtrl& tree, QTreeWidgetItem* parent, const CString& text, int image,
                         UINT_PTR data, bool checked)
{
    QTreeWidgetItem* item = tree.InsertItem(text, parent, checked);
    tree.SetItemData(item, data);
    // The image number has a role of its own beside the item data: 0 for top branches, 1 for
    // groups in a scene and for objects, 2 for image plane sets.
    item->setData(0, Qt::UserRole + 1, image);
    return item;
}

// The objects of one group under its item; true when at least one is checked.
bool ListGroup(CCheckTreeCtrl& tree, QTreeWidgetItem* groupItem, CGroup3D& g, int showImagePlanes)
{
    // One list of names serves parts, polylines and solids together, so a solid named like a part
    // gets no second item.
    CSortedStringArray names(1);
    bool allUnchecked = true;
    const auto named = [&](const CString& name, int visible, UINT_PTR kind, int index)
    {
        if (names.Contains(name))
            return;
        // The first object of a name gives the item its index and its check; later ones are
        // skipped whatever their visibility.
        AddItem(tree, groupItem, name, 1, (kind << kKindShift) + static_cast<UINT_PTR>(index), visible != 0);
        names.Add(name);
        allUnchecked = allUnchecked && visible == 0;
    };
    for (int i = 0; i < g.parts.GetSize(); ++i)
        named(g.parts.GetAt(i)->name, g.parts.GetAt(i)->visible, 1, i);
    for (int i = 0; i < g.polylines.GetSize(); ++i)
        named(g.polylines.GetAt(i)->name, g.polylines.GetAt(i)->visible, 2, i);
    for (int i = 0; i < g.imagePlaneSets.GetSize(); ++i)
    {
        CImagePlaneSet3D* set = g.imagePlaneSets.GetAt(i);
        // Image plane sets take the common setting in place of their own flag, and each gets its
        // own item even when names repeat.
        set->visible = showImagePlanes;
        AddItem(tree, groupItem, set->name, 2, (UINT_PTR(3) << kKindShift) + static_cast<UINT_PTR>(i),
                showImagePlanes != 0);
        allUnchecked = allUnchecked && showImagePlanes == 0;
    }
    for (int i = 0; i < g.solids.GetSize(); ++i)
        named(g.solids.GetAt(i)->name, g.solids.GetAt(i)->visible, 4, i);
    groupItem->setExpanded(true);
    // Replaces the check given when the item was made: the group is checked when at least one
    // listed object is.
    tree.SetCheck(groupItem, !allUnchecked);
    return !allUnchecked;
}
} // namespace

void CDati3DView::FillSceneTree(CCheckTreeCtrl& tree)
{
    // The data are indexes, not objects the tree would free.
    tree.SetItemObjectKind(2);
    tree.DeleteAllItems();
    CSceneData3D& d = *m_data;
    for (int i = 0; i < d.groups.GetSize(); ++i)
    {
        CGroup3D* g = d.groups.GetAt(i);
        // Skipped groups make the row differ from the group's index, which is why the index is
        // kept as item data.
        if (g->IsEmpty() || !g->visible)
            continue;
        QTreeWidgetItem* item = AddItem(tree, nullptr, g->name, 0, static_cast<UINT_PTR>(i), g->visible != 0);
        ListGroup(tree, item, *g, showImagePlanes);
    }
    for (int s = 0; s < d.scenes.GetSize(); ++s)
    {
        CScene3D* scene = d.scenes.GetAt(s);
        QTreeWidgetItem* sceneItem =
            AddItem(tree, nullptr, scene->name, 0, kSceneBase + static_cast<UINT_PTR>(s), true);
        for (int i = 0; i < scene->groups.GetSize(); ++i)
        {
            CGroup3D* g = scene->groups.GetAt(i);
            if (g->IsEmpty() || !g->visible)
                continue;
            QTreeWidgetItem* item =
                AddItem(tree, sceneItem, g->name, 1, static_cast<UINT_PTR>(i), g->visible != 0);
            const bool any = ListGroup(tree, item, *g, showImagePlanes);
            // ListGroup has unfolded the group; inside a scene it is folded again, so that only
            // the scene's list of groups is open at first.
            item->setExpanded(false);
            sceneItem->setExpanded(true);
            tree.SetCheck(sceneItem, any);
        }
    }
}

// Takes the checks of the object items back into the content; those of group and scene items are
// not read themselves. The result is always 0.
int CDati3DView::ApplySceneTree(CCheckTreeCtrl& tree)
{
    CSceneData3D& d = *m_data;
    for (int r = 0; r < tree.topLevelItemCount(); ++r)
    {
        QTreeWidgetItem* item = tree.topLevelItem(r);
        const UINT_PTR data = tree.GetItemData(item);
        // Tells scenes from own groups, whose bare indexes lie far below the base.
        if (data >= kSceneBase)
        {
            CScene3D* scene = d.scenes.GetAt(static_cast<int>(data - kSceneBase));
            if (!scene)
                continue;
            for (int c = 0; c < item->childCount(); ++c)
            {
                QTreeWidgetItem* groupItem = item->child(c);
                // The item holds an index and no pointer, so a group that is no longer in the list
                // is passed over.
                if (scene->groups.GetAt(static_cast<int>(tree.GetItemData(groupItem))))
                    ApplyGroupTreeChecks(tree, groupItem, scene->groups);
            }
        }
        else if (d.groups.GetAt(static_cast<int>(data)))
            ApplyGroupTreeChecks(tree, item, d.groups);
    }
    return 0;
}

// The group index in the item counts within the list passed in, so the caller must give the list
// of the branch the item stands in.
void CDati3DView::ApplyGroupTreeChecks(CCheckTreeCtrl& tree, QTreeWidgetItem* groupItem, CGroupList3D& groups)
{
    CGroup3D* g = groups.GetAt(static_cast<int>(tree.GetItemData(groupItem)));
    if (!g)
        return;
    for (int c = 0; c < groupItem->childCount(); ++c)
    {
        QTreeWidgetItem* item = groupItem->child(c);
        const UINT_PTR data = tree.GetItemData(item);
        // Undoes the packing of ListGroup: 0x3000002 gives kind 3 and index 2.
        const int kind = static_cast<int>(data >> kKindShift);
        const int index = static_cast<int>(data & kIndexMask);
        const int check = tree.GetCheck(item) ? 1 : 0;
        const CString text(item->text(0).toUtf8().constData());
        // Found by name and not by index, so that objects sharing the item follow its check
        // together.
        for (const auto& o : g->parts)
            if (o->name == text)
                o->visible = check;
        for (const auto& o : g->polylines)
            if (o->name == text)
                o->visible = check;
        for (const auto& o : g->solids)
            if (o->name == text)
                o->visible = check;
        if (kind == 3)
            if (CImagePlaneSet3D* set = g->imagePlaneSets.GetAt(index))
            {
                set->visible = check;
                // Kept in the view as well, because ListGroup gives this value to every set when
                // the tree is filled again.
                showImagePlanes = check;
            }
    }
}

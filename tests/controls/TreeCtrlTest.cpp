/*
 * Drives the tree controls through real mouse and key events and through direct calls. The
 * checking tests work on ShownTree, a visible tree of four items, and compare the check states and
 * the number of checkChanged signals. The ownership tests attach Counted objects to items and
 * follow g_alive to see which deletions destroy an object and which leave it to its owner.
 */
#include "controls/CheckTreeCtrl.h"
#include "controls/TreeCtrlEx.h"
#include "platform/afx/Object.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Shared by the ownership tests, so they set it to 0 before they create an object.
int g_alive = 0;
struct Counted : CObject
{
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
};

// Converts to CObject* before the cast to an integer, so that the number can be cast back to
// CObject* even if the derived object starts at another address.
UINT_PTR Data(CObject* o)
{
    return reinterpret_cast<UINT_PTR>(o);
}

// The tree is "Ribs" > "Wing" > "R1", with "Formers" beside "Ribs" as the item that a click on the
// group must not touch.
struct ShownTree
{
    QWidget window;
    CCheckTreeCtrl* tree;
    QTreeWidgetItem* group;
    QTreeWidgetItem* sub;
    QTreeWidgetItem* leaf;
    QTreeWidgetItem* other;
    ShownTree()
    {
        window.resize(300, 300);
        // The window is the Qt parent and deletes the tree, so no destructor is needed here.
        tree = new CCheckTreeCtrl(&window);
        tree->resize(300, 300);
        group = tree->InsertItem("Ribs");
        sub = tree->InsertItem("Wing", group);
        leaf = tree->InsertItem("R1", sub);
        other = tree->InsertItem("Formers");
        // Items under a collapsed parent have no visual rectangle, and Box could not aim at them.
        tree->ExpandAll(TRUE);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Ten pixels in from the item's left edge lies on the check box, while the centre of the
    // rectangle lies on the text.
    QPoint Box(QTreeWidgetItem* item) const
    {
        const QRect r = tree->visualItemRect(item);
        return QPoint(r.left() + 10, r.center().y());
    }
    std::vector<BOOL> Checks() const
    {
        return {tree->GetCheck(group), tree->GetCheck(sub), tree->GetCheck(leaf), tree->GetCheck(other)};
    }
};
} // namespace

TEST(CCheckTreeCtrl, ClickOnAGroupChecksItsSubtree)
{
    ShownTree t;
    QSignalSpy changed(t.tree, &CCheckTreeCtrl::checkChanged);
    QTest::mouseClick(t.tree->viewport(), Qt::LeftButton, {}, t.Box(t.group));
    EXPECT_EQ(t.Checks(), std::vector<BOOL>({TRUE, TRUE, TRUE, FALSE}));
    // Three items changed, yet the signal comes once per click.
    EXPECT_EQ(changed.count(), 1);
    // A click on the text does not check.
    QTest::mouseClick(t.tree->viewport(), Qt::LeftButton, {}, t.tree->visualItemRect(t.other).center());
    EXPECT_FALSE(t.tree->GetCheck(t.other));
    EXPECT_EQ(changed.count(), 1);
    // A double click on the box (press, release, double click) inverts twice.
    QTest::mouseClick(t.tree->viewport(), Qt::LeftButton, {}, t.Box(t.sub));
    QTest::mouseDClick(t.tree->viewport(), Qt::LeftButton, {}, t.Box(t.sub));
    // The click turns "Wing" and its child off and the double click turns them on again. With the
    // click on the group that makes three signals.
    EXPECT_EQ(t.Checks(), std::vector<BOOL>({TRUE, TRUE, TRUE, FALSE}));
    EXPECT_EQ(changed.count(), 3);
}

TEST(CCheckTreeCtrl, SpaceChecksTheCaretItemAndItsDescendants)
{
    ShownTree t;
    QSignalSpy changed(t.tree, &CCheckTreeCtrl::checkChanged);
    t.tree->setCurrentItem(t.sub);
    t.tree->setFocus();
    QTest::keyClick(t.tree, Qt::Key_Space);
    // Checking spreads downwards: "R1" follows "Wing", but the parent "Ribs" stays unchecked.
    EXPECT_EQ(t.Checks(), std::vector<BOOL>({FALSE, TRUE, TRUE, FALSE}));
    EXPECT_EQ(changed.count(), 1);
    // The right button makes the clicked item the caret item.
    QTest::mouseClick(t.tree->viewport(), Qt::RightButton, {}, t.tree->visualItemRect(t.other).center());
    EXPECT_EQ(t.tree->currentItem(), t.other);
    t.tree->CheckAll(TRUE);
    EXPECT_EQ(t.Checks(), std::vector<BOOL>({TRUE, TRUE, TRUE, TRUE}));
    t.tree->ExpandAll(FALSE);
    EXPECT_FALSE(t.sub->isExpanded());
}

TEST(CCheckTreeCtrl, OwnsTheObjectsOfRegisteredItems)
{
    g_alive = 0;
    {
        CCheckTreeCtrl tree;
        tree.SetItemObjectKind(1);
        QTreeWidgetItem* group = tree.InsertItem("group");
        // The group is registered with a plain number as its data, so deleting it later must not
        // treat the 7 as a pointer.
        tree.SetItemData(group, 7);
        tree.RegisterItem(group);
        QTreeWidgetItem* a = tree.InsertItem("a", group);
        QTreeWidgetItem* b = tree.InsertItem("b", group);
        QTreeWidgetItem* loose = tree.InsertItem("loose");
        auto* objA = new Counted;
        tree.SetItemData(a, Data(objA));
        tree.SetItemData(b, Data(new Counted));
        tree.RegisterItem(a);
        tree.RegisterItem(b);
        // Lives on the stack, so a delete by the tree would be fatal; its item is therefore left
        // unregistered.
        Counted ownerKeeps;
        tree.SetItemData(loose, Data(&ownerKeeps));
        EXPECT_EQ(g_alive, 3);

        // A tag is no object.
        EXPECT_EQ(tree.GetItemObject(group), nullptr);
        EXPECT_EQ(tree.GetItemObject(nullptr), nullptr);
        // Registered entries are numbered in the order of registration: group 0, a 1, b 2.
        EXPECT_EQ(tree.GetRegisteredData(0), 7u);
        EXPECT_EQ(tree.GetRegisteredObject(1), objA);
        tree.setCurrentItem(a);
        EXPECT_EQ(tree.GetSelectedData(), objA);

        // Destroys objA along with its item, so neither pointer may be used from here on. The
        // object of b and ownerKeeps remain.
        tree.DeleteItem(a);
        EXPECT_EQ(g_alive, 2);
        EXPECT_EQ(tree.GetRegisteredCount(), 2);
        // Deleting the group takes its registered child with it: freed and forgotten,
        // so the tree keeps no handle to a deleted item.
        tree.DeleteItem(group);
        EXPECT_EQ(g_alive, 1);
        EXPECT_EQ(tree.GetRegisteredCount(), 0);
        // Objects of items never registered stay with their owner.
        tree.DeleteAllItems();
        EXPECT_EQ(g_alive, 1);
        EXPECT_EQ(tree.topLevelItemCount(), 0);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(CCheckTreeCtrl, OtherObjectKindsLeaveTheObjectsAlone)
{
    g_alive = 0;
    // Declared outside the block so that it outlives the tree; a count of 1 afterwards shows that
    // the tree did not delete it.
    Counted keep;
    {
        CCheckTreeCtrl tree;
        tree.SetItemObjectKind(2);
        QTreeWidgetItem* item = tree.InsertItem("x");
        tree.SetItemData(item, Data(&keep));
        tree.RegisterItem(item);
        // With kind 2 this clears the item's data to 0 and leaves the object alone.
        tree.FreeItemData(item);
        EXPECT_EQ(tree.GetItemData(item), 0u);
        EXPECT_EQ(g_alive, 1);
    }
    // Destruction frees registered objects of kind 0.
    {
        CCheckTreeCtrl tree;
        QTreeWidgetItem* item = tree.InsertItem("y");
        tree.SetItemData(item, Data(new Counted));
        tree.RegisterItem(item);
        EXPECT_EQ(g_alive, 2);
    }
    EXPECT_EQ(g_alive, 1);
}

TEST(CTreeCtrlEx, BoldItemsAndDeletion)
{
    CTreeCtrlEx tree;
    // The constructors attach the items to their parents, which then own them. After DeleteItem
    // the pointer b is dangling, so the check goes through the parent's child count.
    auto* a = new QTreeWidgetItem(&tree, {"Tools"});
    auto* b = new QTreeWidgetItem(a, {"End mill 3 mm"});
    tree.SetItemBold(a, TRUE);
    EXPECT_TRUE(tree.GetItemBold(a));
    EXPECT_FALSE(tree.GetItemBold(b));
    tree.SetItemBold(a, FALSE);
    EXPECT_FALSE(tree.GetItemBold(a));
    EXPECT_FALSE(tree.GetItemBold(nullptr));
    tree.DeleteItem(b);
    EXPECT_EQ(a->childCount(), 0);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

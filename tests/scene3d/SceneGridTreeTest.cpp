// The preview's grid lines from the settings and extents, and the check tree filled from a
// scene and applied back (no device needed).
#include "controls/CheckTreeCtrl.h"
#include "elements/SceneData3D.h"
#include "scene3d/Dati3DView.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
struct Span
{
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, z = 0;
    int lines = 0;
};

// The x lines (constant x) of the XY grid.
Span XLines(CDati3DView& v)
{
    Span s;
    CPolyline3D* g = v.GetGridObject(CDati3DView::kXY);
    for (int i = 0; i < g->lineStarts.GetSize(); ++i)
    {
        const CPoint3D* a = g->lineStarts.GetAt(i);
        const CPoint3D* b = g->lineEnds.GetAt(i);
        if (a->x != b->x)
            continue;
        ++s.lines;
        s.minX = std::min(s.minX, a->x), s.maxX = std::max(s.maxX, a->x);
        s.minY = std::min({s.minY, a->y, b->y}), s.maxY = std::max({s.maxY, a->y, b->y});
        s.z = a->z;
    }
    return s;
}

TEST(SceneGrids, LinesFollowStepsOffsetsAndExtents)
{
    struct Case
    {
        double offsetX;
        double minX, maxX, minY, maxY;
    } cases[] = {
        // The worked example: b = 110, x lines from -50 to 1100 spanning y -150 .. 150.
        {0, -50, 1100, -150, 150},
        // An offset beyond the extents widens the range to it.
        {1500, -50, 1500, -150, 150},
    };
    for (const Case& c : cases)
    {
        CDati3DView v;
        v.autoZOffset = 0;
        v.steps = {50, 50, 50};
        v.offsets = {c.offsetX, 0, -40};
        v.viewExtents = {0, 1000, -50, 50, -40, 60};
        v.BuildGrids();
        const Span s = XLines(v);
        EXPECT_DOUBLE_EQ(s.minX, c.minX) << c.offsetX;
        EXPECT_DOUBLE_EQ(s.maxX, c.maxX) << c.offsetX;
        EXPECT_DOUBLE_EQ(s.minY, c.minY) << c.offsetX;
        EXPECT_DOUBLE_EQ(s.maxY, c.maxY) << c.offsetX;
        EXPECT_DOUBLE_EQ(s.z, -40) << c.offsetX;
        EXPECT_EQ(s.lines, static_cast<int>((c.maxX - c.minX) / 50) + 1) << c.offsetX;
        EXPECT_EQ(v.GetGridObject(CDati3DView::kXY)->edgesColoured, 1);
    }
    // Extents that are not numbers leave the grids empty.
    CDati3DView bad;
    bad.viewExtents[1] = std::numeric_limits<float>::infinity();
    bad.BuildGrids();
    EXPECT_EQ(bad.GetGridObject(CDati3DView::kXY)->lineStarts.GetSize(), 0);
}

CPart3D* Part(CGroup3D* g, const char* name, int visible)
{
    CPart3D* p = g->parts.AddNew();
    p->name = name;
    p->visible = visible;
    return p;
}

TEST(SceneTree, ScenesGroupsAndImagePlanes)
{
    CDati3DView v;
    CGroup3D* own = v.Data().groups.FindOrAdd("Formers", true);
    Part(own, "A", 1);
    own->AddImagePlaneSet()->name = "Side";
    CScene3D* scene = v.Data().AddScene();
    scene->name = "Wing";
    Part(scene->groups.FindOrAdd("Ribs", true), "R", 1);
    Part(scene->groups.FindOrAdd("Spars", true), "S", 0);
    CCheckTreeCtrl tree;
    v.FillSceneTree(tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* wing = tree.topLevelItem(1);
    EXPECT_EQ(tree.GetItemData(wing), 0x8000000u);
    ASSERT_EQ(wing->childCount(), 2);
    // The scene item ends with the state of its last group, fully hidden here.
    EXPECT_FALSE(tree.GetCheck(wing));
    EXPECT_TRUE(tree.GetCheck(wing->child(0)));
    EXPECT_FALSE(wing->child(0)->isExpanded());
    QTreeWidgetItem* formers = tree.topLevelItem(0);
    ASSERT_EQ(formers->childCount(), 2);
    EXPECT_EQ(tree.GetItemData(formers->child(1)), 0x3000000u);
    // Unchecking the picture set turns every set off at the next fill.
    tree.SetCheck(formers->child(1), FALSE);
    tree.SetCheck(wing->child(0)->child(0), FALSE);
    EXPECT_EQ(v.ApplySceneTree(tree), 0);
    EXPECT_EQ(v.showImagePlanes, 0);
    EXPECT_EQ(scene->groups.GetAt(0)->parts.GetAt(0)->visible, 0);
    EXPECT_EQ(own->parts.GetAt(0)->visible, 1);
    v.FillSceneTree(tree);
    EXPECT_FALSE(tree.GetCheck(tree.topLevelItem(0)->child(1)));
    v.showImagePlanes = 1;
}
} // namespace

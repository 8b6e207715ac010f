/*
 * Checks the named layers of a project's 3D preview, the group list that holds them and the texts
 * posted about formers. A layer index leads to a name through Get3DLayerName, and that name finds
 * the group in Preview3D.groups. Two of the clearing tests first fill all layers and add a scene,
 * so that both emptied layers and dropped scenes can be seen. The last two tests drive
 * CGroupList3D and PostFormerMessageText directly.
 */
#include "elements/GroupList3D.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
void AddObject(CGroup3D* g, int sourceId = -1)
{
    g->polylines.AddNew()->sourceId = sourceId;
}

// One polyline in each layer tells a cleared layer from an untouched one, and the single scene
// shows whether clearing dropped the scenes.
void FillAllLayers(CProgetto& p)
{
    for (int i = 0; i < CProgetto::k3DLayerCount; ++i)
        AddObject(p.Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(i), true));
    p.Preview3D.AddScene()->name = "Wing";
}
} // namespace

TEST(PreviewLayers, Names)
{
    // Index 15 is the last one with a name; its neighbour 16 and the negative -1 give an empty
    // string.
    const std::pair<int, const char*> cases[] = {{0, "Raster Plans"},
                                                 {3, "Angled Formers"},
                                                 {11, "Phantom Spars"},
                                                 {12, "Vertical Decks"},
                                                 {15, "Jig - spars"},
                                                 {-1, ""},
                                                 {16, ""}};
    for (const auto& [layer, name] : cases)
        EXPECT_EQ(CProgetto::Get3DLayerName(layer), CString(name)) << layer;
}

TEST(PreviewLayers, ClearFromEmptiesUpToEleven)
{
    struct Case
    {
        int first, lowestCleared, highestCleared;
        bool scenesDropped;
    };
    // 12 and later are emptied one by one by their builders.
    const Case cases[] = {{4, 4, 11, true}, {0, 0, 11, true}, {12, -1, -1, false}, {-3, 0, 11, true}};
    for (const Case& c : cases)
    {
        CProgetto p;
        FillAllLayers(p);
        EXPECT_TRUE(p.Clear3DLayersFrom(c.first));
        for (int i = 0; i < CProgetto::k3DLayerCount; ++i)
        {
            // Both ends are inclusive. For a start of 12 the range is -1 to -1, which no i
            // matches, so all layers and the scene must stay. A start of -3 acts like 0.
            const bool cleared = i >= c.lowestCleared && i <= c.highestCleared;
            EXPECT_EQ(p.Is3DLayerEmpty(i), cleared ? TRUE : FALSE) << c.first << " layer " << i;
        }
        EXPECT_EQ(p.Preview3D.scenes.empty(), c.scenesDropped) << c.first;
        EXPECT_EQ(p.Preview3D.groups.GetSize(), CProgetto::k3DLayerCount);
    }
}

TEST(PreviewLayers, LayerWithoutName)
{
    CProgetto p;
    FillAllLayers(p);
    EXPECT_FALSE(p.Clear3DLayer(16));
    EXPECT_FALSE(p.Clear3DLayer(-1));
    // An index without a name is not reported as empty, and the two refused clears must leave the
    // scene in place.
    EXPECT_FALSE(p.Is3DLayerEmpty(16));
    EXPECT_EQ(p.Preview3D.scenes.size(), 1u);
    EXPECT_EQ(p.Preview3D.groups.GetSize(), CProgetto::k3DLayerCount);

    EXPECT_TRUE(p.Clear3DLayer(13));
    EXPECT_TRUE(p.Is3DLayerEmpty(13));
    EXPECT_FALSE(p.Is3DLayerEmpty(12));
    EXPECT_TRUE(p.Preview3D.scenes.empty());
}

TEST(PreviewLayers, MissingLayerIsCreatedEmpty)
{
    CProgetto p;
    // Asking creates the group: the lookup below passes false for adding, yet finds "Rudder
    // slots".
    EXPECT_TRUE(p.Is3DLayerEmpty(5));
    ASSERT_NE(p.Preview3D.groups.FindOrAdd("Rudder slots", false), nullptr);
    EXPECT_TRUE(p.Clear3DLayer(7));
    // One group comes from the query on layer 5, the other from clearing layer 7.
    EXPECT_EQ(p.Preview3D.groups.GetSize(), 2);
}

TEST(SceneGroups, FindRemoveAndVisibility)
{
    CGroupList3D list;
    EXPECT_EQ(list.FindOrAdd("Spars", false), nullptr);
    CGroup3D* a = list.FindOrAdd("Spars", true);
    EXPECT_EQ(list.FindOrAdd("Spars", true), a);
    // AddNew does no lookup by name, so this makes a second "Spars". With "spars", kept apart by
    // its case, the list holds three, and one RemoveByName takes both duplicates.
    list.AddNew()->name = "Spars";
    list.FindOrAdd("spars", true);
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_TRUE(list.RemoveByName("Spars"));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->name, CString("spars"));
    EXPECT_FALSE(list.RemoveByName("Spars"));

    CGroup3D* g = list.GetAt(0);
    AddObject(g, 4);
    AddObject(g, 5);
    g->SetVisibleFor(0, 9);
    EXPECT_EQ(g->polylines.GetAt(0)->visible, 1);
    EXPECT_EQ(g->polylines.GetAt(1)->visible, 1);
    g->SetVisibleFor(0, 5);
    EXPECT_EQ(g->polylines.GetAt(0)->visible, 1);
    EXPECT_EQ(g->polylines.GetAt(1)->visible, 0);
    g->SetVisible(0);
    EXPECT_EQ(g->polylines.GetAt(0)->visible, 0);
    EXPECT_FALSE(g->IsEmpty());
    g->RemoveAll();
    EXPECT_TRUE(g->IsEmpty());
    // An index past the end is ignored; the one remaining group goes with the next call.
    list.DeleteAt(5);
    list.DeleteAt(0);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(FormerMessages, PrefixAndCollecting)
{
    struct Case
    {
        int collect, index;
        const char* line;
        const char* kept;
    };
    // The index counts from 0 and the prefix from 1, so 3 gives "Former #4". With four formers, 4
    // is out of range and the line stays plain. The former keeps its own copy, with a trailing
    // space, only while collecting is on.
    const Case cases[] = {
        {1, 3, "Former #4: too thin", "too thin "},
        {1, -1, "too thin", ""},
        {1, 4, "too thin", ""},
        {0, 3, "too thin", ""},
    };
    for (const Case& c : cases)
    {
        CProgetto p;
        for (int i = 0; i < 4; ++i)
            p.Formers.AddNew();
        p.CollectFormerMessages = c.collect;
        p.PostFormerMessageText("too thin", c.index);
        ASSERT_EQ(p.FormerMessages.GetSize(), 1);
        EXPECT_EQ(p.FormerMessages.GetAt(0), CString(c.line)) << c.index;
        EXPECT_EQ(p.Formers.GetAt(3)->Messages, CString(c.kept)) << c.index;
    }
}

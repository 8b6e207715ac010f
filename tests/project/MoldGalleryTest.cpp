// Pictures of the box fixture in 3D: its full mold, closed half shell and half sunk into a
// block, and the scene of the preview with decks, each as side and top wireframes against
// the committed references.
#include "BoxFixture.h"
#include "GalleryCompare.h"
#include "WireframePicture.h"

#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"
#include "project/MoldSettings.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <QPainter>

#include <vector>

namespace
{
using MoldGallery = BoxProjectTest;

QImage Wireframes(CStlFile& stl, int width, int height)
{
    std::vector<CWireMesh> meshes;
    for (int i = 0; i < stl.solids.GetSize(); ++i)
        meshes.push_back({stl.solids.GetAt(i), WireColor(i)});
    return RenderWireframes(meshes, width, height);
}
} // namespace

TEST_F(MoldGallery, BoxMolds)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    struct Kind
    {
        int kind;
        int halfKind;
        double extrusion;
    };
    const Kind kinds[] = {{0, 0, 0.0}, {1, 1, 0.0}, {1, 3, 5.0}};
    QImage gallery(600, 3 * 400, QImage::Format_RGB32);
    gallery.fill(Qt::white);
    QPainter painter(&gallery);
    int row = 0;
    for (const Kind& k : kinds)
    {
        CMoldSettings s;
        s.kind = k.kind;
        s.halfKind = k.halfKind;
        s.extrusionMM = k.extrusion;
        s.blockLengthMM = 1040;
        s.blockWidthMM = 140;
        s.blockHeightMM = 60;
        CStlFile stl;
        ASSERT_TRUE(p->CreateMoldCustom(&stl, 20, 100, s)) << row;
        ASSERT_EQ(stl.solids.GetSize(), 1);
        EXPECT_GT(stl.solids.GetAt(0)->facets.GetSize(), 100);
        painter.drawImage(0, 400 * row++, Wireframes(stl, 600, 400));
    }
    painter.end();
    EXPECT_TRUE(GalleryMatchesReference(gallery, "project_box_molds.png", 400));
}

TEST_F(MoldGallery, BoxPreviewWithDecks)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    // The sheeting bodies rather than the prepared meshes.
    p->USA_STL_PER_PREVIEW_FIANCATE = 0;
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    ASSERT_TRUE(p->ApplyAllPages());
    SetMessageBoxHandler({});
    CProgetto::SetPreviewDialog([](CSceneData3D&) {});
    p->Create3DPreviewWithDecks(nullptr, -1, -1, -1);
    CProgetto::SetPreviewDialog({});
    CStlFile stl;
    AppendSceneAsStlSolids(p->Preview3D, &stl);
    ASSERT_GE(stl.solids.GetSize(), 2);
    EXPECT_TRUE(GalleryMatchesReference(Wireframes(stl, 800, 500), "project_with_decks_scene.png", 400));
}

// The box fixture's decks alone in side and top wireframe: a level horizontal deck from
// former 2 to 4 split at the middle former, and a vertical deck beside the centre plane
// over the same formers that slots it.
TEST_F(MoldGallery, BoxDecksWireframes)
{
    auto p = OpenBox();
    ASSERT_NE(p, nullptr);
    p->USA_STL_PER_PREVIEW_FIANCATE = 0;
    CDeck* d = p->Decks.AddNew();
    CDeckVert* v = p->DecksVert.AddNew();
    for (CDeckBase* deck : {static_cast<CDeckBase*>(d), static_cast<CDeckBase*>(v)})
    {
        deck->IndOrdinataFrom = 1;
        deck->IndOrdinataTo = 3;
        deck->IdOrdinataFrom = p->Formers.GetAt(1)->GetId();
        deck->IdOrdinataTo = p->Formers.GetAt(3)->GetId();
    }
    d->TipoSplit = 0;
    v->TipoSplit = 7;
    v->PosXMM = 15;
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    ASSERT_TRUE(p->ApplyAllPages());
    SetMessageBoxHandler({});
    CProgetto::SetPreviewDialog([](CSceneData3D&) {});
    p->Create3DPreviewWithDecks(nullptr, -1, -1, -1);
    CProgetto::SetPreviewDialog({});
    CStlFile stl;
    for (int layer : {12, 13})
        ASSERT_TRUE(AppendGroupAsStlSolid(
            *p->Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(layer), true), &stl))
            << layer;
    EXPECT_TRUE(GalleryMatchesReference(Wireframes(stl, 800, 500), "project_box_decks.png", 400));
}

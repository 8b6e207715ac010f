// The box fixture's 3D previews, one of every builder family, shown through the real
// dialog 572 and saved as pictures (artifacts folder): the free view of each, and the
// with-decks preview also in the orthographic top view with a read-out.
#include "../project/BoxFixture.h"
#include "elements/SceneData3D.h"
#include "project/Progetto.h"
#include "scene3d/ChildView3D.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/DialPreview3D.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace
{
// Runs the preview builders of a loaded box project one after another and opens a real dialog on
// each scene that reaches the installed handler. The builders do not say which of them is calling,
// so the loop puts the family's name in a shared variable before each build and the handler reads
// it there. Inside the handler a zero-delay timer does the checks once the modal loop runs, then
// closes the dialog so that the loop can go on. Names that got that far are collected, and three
// of them are required at the end.
class BoxPreviews : public AnsweredBoxProjectTest
{
};

// Pixels that differ from the frame's corner colour.
int Drawn(const QImage& frame)
{
    // The lower right corner serves as the background sample, so the count means something only
    // while the scene leaves that corner free.
    const QRgb bg = frame.pixel(frame.width() - 1, frame.height() - 1);
    int n = 0;
    // Steps of 2 in both directions look at one pixel in four: the limit of 500 used below stands
    // for roughly 2000 drawn pixels.
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            n += frame.pixel(x, y) != bg;
    return n;
}

TEST_F(BoxPreviews, EveryFamilyInTheRealDialog)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->ApplyAllPages());
    std::string current;
    std::set<std::string> shown;
    CProgetto::SetPreviewDialog(
        [&](CSceneData3D& data)
        {
            CDati3DView scene(data);
            scene.ComputeBounds();
            CDialPreview3D dialog;
            dialog.SetScene(&scene);
            // Queued before DoModal, which does not return until the dialog is closed.
            QTimer::singleShot(
                0, &dialog,
                [&]
                {
                    QApplication::processEvents();
                    CChildView3D* view = dialog.GetView();
                    ASSERT_NE(view, nullptr);
                    view->Render3DEnvironment();
                    const std::string base = ArtifactsFolder() + "/box_" + current;
                    EXPECT_GT(Drawn(view->GetPresentedFrame()), 500) << current;
                    dialog.grab().toImage().save(QString::fromStdString(base + ".png"));
                    if (current == "with_decks")
                    {
                        QTest::mouseClick(dialog.GetDlgItemAs<QCheckBox>(1318), Qt::LeftButton);
                        QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(1307), Qt::LeftButton);
                        // The dialog's message procedure takes points in dialog coordinates, so
                        // the view's point is mapped first.
                        const QPoint at = view->mapTo(&dialog, QPoint(view->width() / 2, view->height() / 3));
                        dialog.WindowProc(kMsgMouseMove, 0, MakePointParam(at.x(), at.y()));
                        // Finding the text at position 0 is a test that the read-out starts with
                        // it.
                        EXPECT_EQ(std::string(scene.readOut.GetString()).rfind("x: ", 0), 0u);
                        view->Render3DEnvironment();
                        dialog.grab().toImage().save(QString::fromStdString(base + "_top.png"));
                    }
                    shown.insert(current);
                    dialog.done(IDCANCEL);
                });
            dialog.DoModal();
        });
    const struct
    {
        const char* name;
        std::function<void()> build;
    } families[] = {
        {"external_shape", [&] { p->Create3DPreviewExternalShape(nullptr, nullptr, -1); }},
        {"sheetings", [&] { p->Create3DPreviewSheetings(nullptr); }},
        {"formers_spars", [&] { p->Create3DPreviewFormersSpars(nullptr); }},
        {"with_decks", [&] { p->Create3DPreviewWithDecks(nullptr, -1, -1, -1); }},
        {"jig", [&] { p->Create3DPreviewJig(nullptr, 0); }},
        {"wing_item", [&] { p->Create3DPreviewWingItem(nullptr, 0, -1); }},
        {"angled", [&] { p->Create3DPreviewAngled(nullptr, -1); }},
        {"decks", [&] { p->Create3DPreviewDecks(nullptr, -1); }},
        {"decks_vert", [&] { p->Create3DPreviewDecksVert(nullptr, -1); }},
        {"box_item", [&] { p->Create3DPreviewBoxItem(nullptr, -1, 0); }},
        {"side_slots", [&] { p->Create3DPreviewSideSlots(nullptr, 0); }},
        {"sides_allegg", [&] { p->Create3DPreviewSidesAllegg(nullptr); }},
    };
    for (const auto& f : families)
    {
        current = f.name;
        f.build();
        // A family that brings up no dialog is only printed here; it fails the test only if it is
        // among the three checked below.
        std::printf("%s: %s\n", f.name, shown.count(f.name) ? "shown" : "not shown");
    }
    // The handler refers to locals of this test, so it has to go before they do.
    CProgetto::SetPreviewDialog({});
    EXPECT_TRUE(shown.count("external_shape"));
    EXPECT_TRUE(shown.count("with_decks"));
    EXPECT_TRUE(shown.count("formers_spars"));
}
} // namespace

// The profiles of the thirteen kinds against a committed picture, the kind pictures, and the
// installation's tool database.
#include "GalleryCompare.h"

#include "camview/ToolPictures.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/Tool.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace
{
// Builds a tool with just the parameters its kind needs for a profile that can be drawn. Kinds
// without a case of their own, which land in default, get by with DD_par_mm alone.
CTool Sample(int kind)
{
    CTool t;
    t.Tipo = kind;
    t.DD_par_mm = 20;
    switch (kind)
    {
    case TOOL_RADIUSED_SLOT_DRILL:
        t.R_par_mm = 4;
        break;
    case TOOL_V_BIT:
        t.A_par_mm = 60;
        break;
    case TOOL_RADIUSED_ENGRAVING:
        t.A_par_mm = 20, t.R_par_mm = 2;
        break;
    case TOOL_FLAT_ENGRAVING:
        t.A_par_mm = 20, t.F_par_mm = 3;
        break;
    case TOOL_RADIUSED_FLAT_ENGRAVING:
        t.A_par_mm = 20, t.R_par_mm = 2, t.F_par_mm = 2;
        break;
    case TOOL_OGEE:
        t.R_par_mm = 3, t.d_par_mm = 8;
        break;
    case TOOL_ROMAN_OGEE:
        t.R_par_mm = 2.5, t.s_par_mm = 1, t.d_par_mm = 8;
        break;
    case TOOL_ROUNDOVER:
        t.R_par_mm = 5, t.d_par_mm = 8;
        break;
    case TOOL_RAISED_PANEL_OGEE:
        t.HH_par_mm = 12, t.A_par_mm = 15, t.h_par_mm = 4, t.d_par_mm = 6;
        break;
    case TOOL_RAISED_PANEL_COVE:
        t.R_par_mm = 8, t.d_par_mm = 8;
        break;
    case TOOL_RAISED_PANEL_STRAIGHT:
        t.HH_par_mm = 12, t.A_par_mm = 20, t.h_par_mm = 6, t.d_par_mm = 6;
        break;
    default:
        break;
    }
    return t;
}

TEST(ToolGalleryTest, TheThirteenProfiles)
{
    // Five columns by three rows give 15 cells, enough for the thirteen kinds; the unused ones
    // stay light grey. A change of cell size or order changes the whole picture and so needs a new
    // reference.
    constexpr int cell = 120, columns = 5;
    QImage gallery(columns * cell, 3 * cell, QImage::Format_RGB32);
    gallery.fill(Qt::lightGray);
    QPainter p(&gallery);
    for (int k = 0; k < kToolKindCount; ++k)
    {
        CGVKCurves profile;
        Sample(k).BuildProfile(&profile);
        ASSERT_GT(profile.GetSize(), 0) << k;
        const QImage img = ToolProfileImage(profile, QSize(cell - 4, cell - 4));
        // Each image is 116 pixels wide in a 120 pixel cell, and the offset of 2 leaves a grey
        // edge all round. Kind 7, for example, falls in column 2 of row 1 and is drawn at (242,
        // 122).
        p.drawImage((k % columns) * cell + 2, (k / columns) * cell + 2, img);
    }
    // The painter must finish with the image before the image is compared.
    p.end();
    EXPECT_TRUE(GalleryMatchesReference(gallery, "tool_profiles.png", 150));
}

TEST(ToolGalleryTest, KindPicturesAndDiagramsAreDrawn)
{
    const QList<QPixmap> pictures = ToolListPictures();
    // There are fewer pictures than kinds, so some kinds share one and ToolPictureIndex does the
    // mapping. Its results must stay within 0 to 8; -1, which stands for a group, gives the first
    // picture.
    ASSERT_EQ(pictures.size(), 9);
    for (const QPixmap& pm : pictures)
        EXPECT_EQ(pm.size(), QSize(20, 20));
    EXPECT_EQ(ToolPictureIndex(-1), 0);
    EXPECT_EQ(ToolPictureIndex(6), 7);
    EXPECT_EQ(ToolPictureIndex(12), 8);
    // Each diagram differs from the blank and the kinds' shapes differ from each other.
    const QImage ball = ToolKindDiagram(0, QSize(100, 100)), vbit = ToolKindDiagram(3, QSize(100, 100));
    QImage blank(100, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The diagrams have 10,000 pixels, so more than 500 differing ones means over 5 percent is
    // drawn on. The two kinds are compared with a lower bound because their shapes may overlap.
    EXPECT_GT(CountDifferingPixels(ball, blank, 32, nullptr), 500);
    EXPECT_GT(CountDifferingPixels(ball, vbit, 32, nullptr), 100);
    EXPECT_EQ(ToolKindDiagram(-1, QSize(100, 100)), ball) << "a group shows the first kind";
}

TEST(ToolGalleryTest, TheInstalledDatabaseHoldsValidTools)
{
    // Answers any message box during loading, so that the test cannot stop at a modal window.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    CToolList db;
    ASSERT_TRUE(db.LoadFile(HOLLAM_DEFAULT_TOOLS));
    SetMessageBoxHandler({});
    int tools = 0;
    for (const auto& group : db)
    {
        EXPECT_TRUE(group->IsGroup());
        for (const auto& t : group->Children)
        {
            ++tools;
            CGVKCurves profile;
            t->BuildProfile(&profile);
            EXPECT_GT(profile.GetSize(), 0) << t->Nome.str();
            for (double v :
                 {t->DD_par_mm, t->StepDown_mm, t->StepOver_mm, t->SpindleSpeed, t->FeedRate, t->PlungRate})
                EXPECT_GT(v, 1e-7) << t->Nome.str();
        }
    }
    // Without a minimum count an empty database would pass, since the loops above would check
    // nothing.
    EXPECT_GE(tools, 5);
}
} // namespace

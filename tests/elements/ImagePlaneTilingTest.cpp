// Pictures cut into planes of 1024 x 1024 BMP tiles in the raster folder: tile counts and
// source columns around 1024 pixels and at 1500, the corners of the three plane kinds, the
// bottom row first, grey for true colour, and the tiles going with their planes.
#include "TempDir.h"
#include "core/Globals.h"
#include "elements/ImagePlaneSet3D.h"
#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Redirects the global raster folder to a temporary one, so counting the files there counts the
// tiles that currently exist.
class Tiling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        // The folder name is global to the program; TearDown puts the saved value back for the
        // tests that follow.
        m_saved = g_strRasterFolder;
        // Must exist before a picture is cut, and Tiles() needs it too, since directory_iterator
        // throws on a missing folder.
        fs::create_directories(raster);
        g_strRasterFolder = raster.c_str();
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_strRasterFolder = m_saved;
    }
    // A palette picture: index 1 (red) left of column split, 2 (blue) from it on; the top
    // rows above row top are index 3 (green).
    std::string Picture(int w, int h, int split, int top = 0)
    {
        QImage img(w, h, QImage::Format_Indexed8);
        img.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, y < top ? 3 : (x < split ? 1 : 2));
        const std::string path = dir.file("picture.png");
        // EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(img.save(QString::fromStdString(path)));
        return path;
    }
    int Tiles() const
    {
        int n = 0;
        for (const auto& e : fs::directory_iterator(raster))
            n += e.is_regular_file();
        return n;
    }

    TempDir dir;
    // Has to follow dir, as members are initialised in order of declaration.
    std::string raster = dir.file("Raster/");
    std::vector<std::string> messages;

private:
    CString m_saved;
};

// Reads the tile back from disk through the plane's pictureFile, so it checks the written file and
// not a copy in memory.
QRgb TilePixel(const CImagePlane3D* plane, int x, int y)
{
    const QImage tile(plane->pictureFile.ToQString());
    EXPECT_EQ(tile.size(), QSize(1024, 1024));
    return tile.pixel(x, y);
}
} // namespace

TEST_F(Tiling, TileCountsAroundTheLimit)
{
    struct Case
    {
        int w, h, planes;
    };
    // The count is the width and the height each divided by 1024 and rounded up, then multiplied:
    // 2049 x 2048 gives 3 * 2 = 6, and 1500 x 10 gives 2 * 1 = 2.
    const Case cases[] = {{1024, 1024, 1}, {1025, 1024, 2}, {1500, 10, 2},
                          {1024, 1025, 2}, {2049, 2048, 6}, {1, 1, 1}};
    for (const Case& c : cases)
    {
        // The set lives for one pass of the loop. Its tiles must be gone before the next case, or
        // the file count below would include them.
        CImagePlaneSet3D set;
        ASSERT_TRUE(set.AddImage(Picture(c.w, c.h, c.w).c_str(), {0, 0, 0}, {1, 1, 0}, 0))
            << c.w << "x" << c.h;
        EXPECT_EQ(set.GetSize(), c.planes) << c.w << "x" << c.h;
        EXPECT_EQ(Tiles(), c.planes);
        for (int i = 0; i < set.GetSize(); ++i)
        {
            // Two triangles of three corners make up each rectangle.
            EXPECT_EQ(set.GetAt(i)->vertexCount, 6);
            EXPECT_EQ(set.GetAt(i)->imageName, CString("Piano.bmp"));
        }
    }
    EXPECT_EQ(Tiles(), 0) << "the tiles went with their planes";
    EXPECT_TRUE(messages.empty());
}

// 1025 columns: the first tile takes columns 0 - 511, the second 512 - 1024, each
// stretched to 1024; 1500 columns: 750 each.
TEST_F(Tiling, TilesTakeTheirShareOfColumns)
{
    for (const auto& [w, split] : {std::pair{1025, 512}, std::pair{1500, 750}})
    {
        SCOPED_TRACE(w);
        CImagePlaneSet3D set;
        ASSERT_TRUE(set.AddImage(Picture(w, 100, split).c_str(), {0, 0, 0}, {1, 1, 0}, 0));
        ASSERT_EQ(set.GetSize(), 2);
        // Column 1020 of the tile comes from about column 747 of 1500 (1020 * 750 / 1024), just
        // left of the colour change at 750. Had the cut been at column 1024, this pixel would be
        // blue.
        EXPECT_EQ(TilePixel(set.GetAt(0), 1020, 500), qRgb(255, 0, 0)) << "first tile: red to its right edge";
        EXPECT_EQ(TilePixel(set.GetAt(1), 3, 500), qRgb(0, 0, 255)) << "second tile: blue from its left edge";
    }
    // A set of another picture replaces the tiles.
    CImagePlaneSet3D set;
    ASSERT_TRUE(set.AddImage(Picture(1500, 100, 750).c_str(), {0, 0, 0}, {1, 1, 0}, 0));
    // The first picture made two tiles; the one left at the end shows that they were deleted and
    // not merely dropped from the set.
    ASSERT_TRUE(set.AddImage(Picture(10, 10, 5).c_str(), {0, 0, 0}, {1, 1, 0}, 0));
    EXPECT_EQ(set.GetSize(), 1);
    EXPECT_EQ(Tiles(), 1);
}

// Row 0 is the bottom of the picture, at corner P's side; the corners per plane kind.
TEST_F(Tiling, CornersOfTheThreeKinds)
{
    struct Case
    {
        int kind;
        CPoint3D p, q;
        CPoint3D a, b, c, d; // of tile row 0
    };
    // 1500 pixels of height make two rows, so row 0 covers half of the 40 units between P and Q
    // and ends at 20. Kind 5 is none of the three planes: its corners stay at the origin, but the
    // picture is still cut into tiles.
    const Case cases[] = {
        {0, {0, 0, 5}, {10, 40, 5}, {0, 0, 5}, {10, 0, 5}, {10, 20, 5}, {0, 20, 5}},
        {1, {0, 7, 0}, {10, 7, 40}, {0, 7, 0}, {10, 7, 0}, {10, 7, 20}, {0, 7, 20}},
        {2, {3, 0, 0}, {3, 10, 40}, {3, 0, 0}, {3, 10, 0}, {3, 10, 20}, {3, 0, 20}},
        {5, {3, 0, 0}, {3, 10, 40}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CImagePlaneSet3D set;
        // 10 x 1500: two rows, the top 750 rows green.
        ASSERT_TRUE(set.AddImage(Picture(10, 1500, 10, 750).c_str(), c.p, c.q, c.kind));
        ASSERT_EQ(set.GetSize(), 2);
        const CImagePlane3D* row0 = set.GetAt(0);
        // The rectangle is split along the diagonal from a to c: the first triangle is a, b, c and
        // the second a, c, d.
        EXPECT_EQ(row0->triangles[0].p[0], c.a);
        EXPECT_EQ(row0->triangles[0].p[1], c.b);
        EXPECT_EQ(row0->triangles[0].p[2], c.c);
        EXPECT_EQ(row0->triangles[1].p[0], c.a);
        EXPECT_EQ(row0->triangles[1].p[1], c.c);
        EXPECT_EQ(row0->triangles[1].p[2], c.d);
        EXPECT_EQ(TilePixel(row0, 5, 5), qRgb(255, 0, 0)) << "the bottom strip comes first";
        // Read from the top down, tile row 1018 is about picture row 745 (1018 * 750 / 1024),
        // still above the colour change at row 750.
        EXPECT_EQ(TilePixel(set.GetAt(1), 5, 1018), qRgb(0, 255, 0));
    }
}

TEST_F(Tiling, TrueColourIsShownGrey)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(img.save(QString::fromStdString(dir.file("red.png"))));
    CImagePlaneSet3D set;
    ASSERT_TRUE(set.AddImageXY(dir.file("red.png").c_str(), {0, 0, 0}, {2, 1, 0}, 0));
    const QRgb p = TilePixel(set.GetAt(0), 500, 500);
    // Equal channels are all that is asked; the grey level itself is left open.
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
    EXPECT_EQ(set.GetAt(0)->triangles[0].p[2], CPoint3D(2, -1, 0)) << "XY puts (a, b) at y = -b";
}

TEST_F(Tiling, MissingAndInvalidPicturesLeaveTheSetEmpty)
{
    WriteWholeFile(dir.file("bad.bmp"), "BM not really");
    struct Case
    {
        std::string path, message;
    };
    // A folder given as the picture is reported as not found, not as an invalid file.
    const Case cases[] = {{dir.file("none.png"), dir.file("none.png") + " - File not found"},
                          {dir.file("bad.bmp"), dir.file("bad.bmp") + " - Invalid file"},
                          {dir.path(), dir.path() + " - File not found"}};
    for (const Case& c : cases)
    {
        messages.clear();
        CImagePlaneSet3D set;
        // Gives the set a plane and a tile, so the failed call has to remove both.
        ASSERT_TRUE(set.AddImage(Picture(4, 4, 2).c_str(), {0, 0, 0}, {1, 1, 0}, 0));
        EXPECT_FALSE(set.AddImage(c.path.c_str(), {0, 0, 0}, {1, 1, 0}, 0));
        EXPECT_EQ(set.GetSize(), 0);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Tiles(), 0);
    }
}

// Without a raster folder the planes are made but have no picture file.
TEST_F(Tiling, NoRasterFolderNoTiles)
{
    // Replaces the folder chosen in SetUp; TearDown still restores the value saved there.
    g_strRasterFolder = dir.file("missing/").c_str();
    CImagePlaneSet3D set;
    ASSERT_TRUE(set.AddImage(Picture(4, 4, 2).c_str(), {0, 0, 0}, {1, 1, 0}, 0));
    ASSERT_EQ(set.GetSize(), 1);
    EXPECT_TRUE(set.GetAt(0)->pictureFile.IsEmpty());
    // The missing folder must not be created on the way.
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST(MakeNumberedFileName, FreeNamesInTheFolder)
{
    TempDir dir;
    EXPECT_EQ(MakeNumberedFileName(dir.file("nope/").c_str(), "a.bmp"), CString());
    EXPECT_EQ(MakeNumberedFileName(dir.path().c_str(), "a.bmp"), CString(dir.file("a.bmp").c_str()));
    WriteWholeFile(dir.file("a.bmp"), "x");
    WriteWholeFile(dir.file("a1.bmp"), "x");
    EXPECT_EQ(MakeNumberedFileName(dir.path().c_str(), "a.bmp"), CString(dir.file("a2.bmp").c_str()));
    WriteWholeFile(dir.file("plain"), "x");
    EXPECT_EQ(MakeNumberedFileName(dir.path().c_str(), "plain"), CString(dir.file("plain1").c_str()));
}

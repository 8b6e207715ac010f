// A former's background picture: its files, its place behind the former and the stretch.
#include "TempDir.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Sets up a project with its own temporary folders and a former whose picture is calibrated: 100 x
// 100 pixels, axis on column 50, upper point on row 10 and lower point on row 90. Each test writes
// the picture files it needs itself and changes single values from this usable state.
class FormerImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the work folder is made on disk. The archive folder is just a path here, enough for
        // comparing file names.
        fs::create_directory(dir.file("work"));
        // Both folder paths end in a slash because names are put straight behind them.
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        p.ArchiveFolder = (dir.file("archive") + "/").c_str();
        p.ProjectName = "Cub";
        f.Id = 7;
        f.PuntoUpperImmaginePixelX = f.PuntoLowerImmaginePixelX = 50;
        f.PuntoUpperImmaginePixelY = 10;
        f.PuntoLowerImmaginePixelY = 90;
        f.ImageWidth = 100;
        f.ImageHeight = 100;
        f.HeightMM = 40;
        f.YLowerMM = -15;
    }
    // The folder name is a global that outlives the fixture, so it is reset before dir is
    // destroyed.
    void TearDown() override { g_strProjectWorkFolder = ""; }

    std::string Work(const char* name) const { return dir.file("work/") + name; }
    // Writes an indexed GIF filled with entry 1, white, and a black column at w / 2 that marks the
    // axis. In this format fill and setPixel take table indices, not colours, so the table is set
    // first.
    void WritePicture(const std::string& path, int w, int h)
    {
        QImage img(w, h, QImage::Format_Indexed8);
        img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)});
        img.fill(1);
        for (int y = 0; y < h; ++y)
            img.setPixel(w / 2, y, 0);
        WriteWholeFile(path, EncodeImage(img, IMAGE_TYPE_GIF).toStdString());
    }
    // Reads the size back from the file, so a test sees what was written and not what the former
    // has stored.
    QSize SizeOf(const std::string& path) const
    {
        return LoadImageFile(QString::fromStdString(path), IMAGE_TYPE_GIF).size();
    }

    // Declared first and so destroyed last: the folder object outlives the project and the former
    // that use its paths.
    TempDir dir;
    CProgetto p;
    COrdinata f;
};
} // namespace

// The first flag chooses the work folder over the project's folder in the archive, the second the
// temporary copy. The former's Id is part of each name, which keeps the pictures of different
// formers apart.
TEST_F(FormerImage, FileNames)
{
    EXPECT_EQ(f.GetBackImagePath(p, true, true), CString(Work("TempBackImOrdId7.gif").c_str()));
    EXPECT_EQ(f.GetBackImagePath(p, true, false), CString(Work("BackImOrdId7.gif").c_str()));
    EXPECT_EQ(f.GetBackImagePath(p, false, false),
              CString((dir.file("archive/Cub/") + "BackImOrdId7.gif").c_str()));
}

// Any stretch moves at least 2 pixels and always an even number, so the axis stays centred.
TEST_F(FormerImage, StretchesOfTheTemporaryCopy)
{
    struct Case
    {
        double percent;
        int width;
    };
    // 7 percent of 100 would give 107 but comes out at the even 106, and -7 at 94. Half a percent
    // is raised to the 2 pixel minimum. Zero is not left alone: it goes the shrinking way, to 98.
    const Case cases[] = {{0.5, 102}, {-0.5, 98}, {7, 106}, {-7, 94}, {0, 98}, {20, 120}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        // The stretch before changed both the stored width and the file, so both go back to 100
        // for each case.
        f.ImageWidth = 100;
        WritePicture(Work("TempBackImOrdId7.gif"), 100, 100);
        ASSERT_TRUE(f.StretchBackImage(p, 0.5, c.percent));
        EXPECT_EQ(f.ImageWidth, c.width);
        EXPECT_EQ(f.ImageHeight, 100);
        EXPECT_EQ(SizeOf(Work("TempBackImOrdId7.gif")), QSize(c.width, 100));
        // The axis is placed at the given fraction of the new width and rounded: 102 x 0.5 + 0.5 =
        // 51.5 gives column 51. Both points get the same column, so the axis stays upright.
        EXPECT_EQ(f.PuntoUpperImmaginePixelX, static_cast<int>(c.width * 0.5 + 0.5));
        EXPECT_EQ(f.PuntoLowerImmaginePixelX, f.PuntoUpperImmaginePixelX);
        // The image itself is not touched.
        EXPECT_FALSE(fs::exists(Work("BackImOrdId7.gif")));
    }
}

TEST_F(FormerImage, AStretchWithoutAUsablePictureChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        int lowerY;
    };
    // Null bytes leave the file missing, text is written raw as a broken picture, and a pointer to
    // no text asks for a real one. Rows count downwards, so a lower point on row 5 lies above the
    // upper one on row 10.
    const Case cases[] = {{"missing file", nullptr, 90},
                          {"unreadable file", "GIF89a?", 90},
                          {"lower point above the upper", "", 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(Work("TempBackImOrdId7.gif"));
        if (c.bytes && *c.bytes)
            WriteWholeFile(Work("TempBackImOrdId7.gif"), c.bytes);
        else if (c.bytes)
            WritePicture(Work("TempBackImOrdId7.gif"), 100, 100);
        f.PuntoLowerImmaginePixelY = c.lowerY;
        // The former is not set up again between the cases, because a refused stretch must leave
        // its width and points as they were.
        EXPECT_FALSE(f.StretchBackImage(p, 0.5, 7));
        EXPECT_EQ(f.ImageWidth, 100);
        EXPECT_EQ(f.PuntoUpperImmaginePixelX, 50);
    }
}

// The stretch works on the temporary copy alone, so the picture keeps its 100 columns until
// RestoreBackImageCopy writes the copy over it. Without that last call the stretch would have no
// effect on the picture.
TEST_F(FormerImage, TheTemporaryCopyComesAndGoesBack)
{
    WritePicture(Work("BackImOrdId7.gif"), 100, 100);
    f.SaveBackImageCopy(p);
    ASSERT_TRUE(fs::exists(Work("TempBackImOrdId7.gif")));
    ASSERT_TRUE(f.StretchBackImage(p, 0.5, 7));
    EXPECT_EQ(SizeOf(Work("BackImOrdId7.gif")), QSize(100, 100));
    f.RestoreBackImageCopy(p);
    EXPECT_EQ(SizeOf(Work("BackImOrdId7.gif")), QSize(106, 100));
}

// 40 mm between the points 80 pixels apart: 0.5 mm a pixel; the axis at x = 0 and the lower
// point at YLowerMM.
TEST_F(FormerImage, ThePictureStandsBehindTheFormer)
{
    WritePicture(Work("BackImOrdId7.gif"), 100, 100);
    CCadDrawing drawing;
    ASSERT_TRUE(f.LoadBackImage(p, &drawing, true, false));
    const CBackgroundImage& b = drawing.background;
    ASSERT_TRUE(b.HasImage());
    // 100 columns at 0.5 mm are 50 mm, and the axis on column 50 splits them evenly about x = 0.
    EXPECT_DOUBLE_EQ(b.imageRect.left, -25);
    EXPECT_DOUBLE_EQ(b.imageRect.right, 25);
    // Ten rows lie below the lower point on row 90, 5 mm of picture, so the bottom edge is at -20
    // and the top edge 50 mm higher at 30.
    EXPECT_DOUBLE_EQ(b.imageRect.bottom, -15 - 0.5 * 10);
    EXPECT_DOUBLE_EQ(b.imageRect.top, -15 - 0.5 * 10 + 50);
    // The lower point (90 rows down) lands on YLowerMM, the upper one on the top.
    EXPECT_DOUBLE_EQ(b.imageRect.top - 0.5 * 90, -15);
    EXPECT_DOUBLE_EQ(b.imageRect.top - 0.5 * 10, -15 + 40);
    EXPECT_DOUBLE_EQ(b.imageMapping.originX, b.imageRect.left);
    EXPECT_DOUBLE_EQ(b.imageMapping.originY, b.imageRect.bottom);
}

TEST_F(FormerImage, WithoutAUsablePictureThereIsNoBackground)
{
    struct Case
    {
        const char* name;
        int upperY, lowerY, width, height;
        double heightMM;
        const char* bytes;
    };
    // Each case spoils one input and keeps the others usable, so a failure points at the check
    // concerned. Two points on one row, for example, would spread the 40 mm over zero rows.
    const Case cases[] = {
        {"lower point above the upper", 90, 10, 100, 100, 40, ""},
        {"both points on one row", 50, 50, 100, 100, 40, ""},
        {"no image size", 10, 90, 0, 0, 40, ""},
        {"no former height", 10, 90, 100, 100, 0, ""},
        {"missing file", 10, 90, 100, 100, 40, nullptr},
        {"unreadable file", 10, 90, 100, 100, 40, "not a picture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before may have left a good picture under this name, and then "missing file"
        // would load it.
        fs::remove(Work("BackImOrdId7.gif"));
        if (c.bytes && *c.bytes)
            WriteWholeFile(Work("BackImOrdId7.gif"), c.bytes);
        else if (c.bytes)
            WritePicture(Work("BackImOrdId7.gif"), 100, 100);
        f.PuntoUpperImmaginePixelY = c.upperY;
        f.PuntoLowerImmaginePixelY = c.lowerY;
        f.ImageWidth = c.width;
        f.ImageHeight = c.height;
        f.HeightMM = c.heightMM;
        // A background shown before is removed.
        CCadDrawing drawing;
        WritePicture(Work("other.gif"), 10, 10);
        drawing.background.imageFile = Work("other.gif").c_str();
        drawing.SetBackgroundImage(1.0);
        // Without this check the last expectation would also hold for a background that never
        // loaded.
        ASSERT_TRUE(drawing.background.HasImage());
        EXPECT_FALSE(f.LoadBackImage(p, &drawing, true, false));
        EXPECT_FALSE(drawing.background.HasImage());
    }
}

// Reference points from a hostile settings file at the ends of int: taken onto the picture's
// edge with one message naming it, and the picture placed by the clamped points (no
// difference of them overflows).
TEST_F(FormerImage, PointsAtTheEndsOfIntAreTakenOntoThePicture)
{
    // imageHeight is the height stored in the former; the file on disk stays at 100 rows. The
    // expected bottom and top are compared only when the two agree.
    struct Case
    {
        const char* name;
        int upperX, upperY, lowerY, imageHeight;
        double left, right, bottom, top;
    };
    // 100 x 100 pixels; HeightMM 40 over the clamped rows, YLowerMM -15.
    const Case cases[] = {
        {"upper far up and left, lower far down", INT_MIN, INT_MIN, INT_MAX, 100, 0, 40, -15, 25},
        {"axis far right, upper on row 50", INT_MAX, 50, INT_MAX, 100, -80, 0, -15, 65},
        {"stored height far below", 50, INT_MIN, 100, INT_MIN, -20, 20, 0, 0},
    };
    WritePicture(Work("BackImOrdId7.gif"), 100, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        // The handler collects the messages, so that they can be counted and no box has to be
        // answered.
        SetMessageBoxHandler(
            [&messages](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        f.PuntoUpperImmaginePixelX = f.PuntoLowerImmaginePixelX = c.upperX;
        f.PuntoUpperImmaginePixelY = c.upperY;
        f.PuntoLowerImmaginePixelY = c.lowerY;
        f.ImageHeight = c.imageHeight;
        CCadDrawing drawing;
        const bool loaded = f.LoadBackImage(p, &drawing, true, false);
        // Taken off before the first ASSERT: a failed one leaves the test at once, and the handler
        // would keep a reference to the destroyed vector.
        SetMessageBoxHandler({});
        ASSERT_TRUE(loaded);
        const CRectD& r = drawing.background.imageRect;
        EXPECT_DOUBLE_EQ(r.left, c.left);
        EXPECT_DOUBLE_EQ(r.right, c.right);
        if (c.imageHeight == 100)
        {
            EXPECT_DOUBLE_EQ(r.bottom, c.bottom);
            EXPECT_DOUBLE_EQ(r.top, c.top);
        }
        else
        {
            // placed far off by the stored height, as it says, but at a finite place
            EXPECT_TRUE(std::isfinite(r.bottom) && std::isfinite(r.top));
            // At 0.4 mm a pixel a stored height of about -2.1e9 rows moves the bottom edge up to
            // roughly 8.6e8 mm.
            EXPECT_GT(r.bottom, 1e8);
        }
        // The first case has three values out of range and still gives one message, not one for
        // each value.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("BackImOrdId7.gif"), std::string::npos) << messages[0];
        // the former's own calibration is left as stored
        EXPECT_EQ(f.PuntoUpperImmaginePixelY, c.upperY);
    }
}

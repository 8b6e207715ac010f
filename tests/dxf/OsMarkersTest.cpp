// The shipped marker shapes: the committed "OSMarkers.dxf" is what the generator writes, the
// kernel reader loads every shape on its layer inside the marker square, a damaged file
// leaves the loaded shapes as they were, and the gallery of markers is looked at as a PNG.
#include "drawgeom/OsMarkers.h"
#include "GalleryCompare.h"
#include "TempDir.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "resources/markers/OsMarkerShapes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Checks the marker shapes that ship as a DXF file, from generator to screen. The generator's
// output is compared with the shipped file byte for byte, the file is read back to see that each
// layer named here has shapes within the marker square, and a damaged file must not replace the
// set already loaded. Finally the 21 markers are painted as a picture and compared with a
// reference, in the order of this table.
const char* const kLayers[] = {"1",     "2",     "4",     "8",       "16",    "32",    "64",
                               "128",   "256",   "512",   "1024",    "2048",  "4096",  "8192",
                               "16384", "32768", "65536", "ORIGINE", "ORTHO", "POLAR", "RADIAL"};

// Binary mode keeps the line ends as they are, which a comparison byte for byte needs. A file that
// cannot be opened gives an empty string, so the caller checks for that first.
std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const std::string kShipped = std::string(HOLLAM_RESOURCES) + "OSMarkers.dxf";
} // namespace

TEST(OsMarkers, TheShippedFileIsTheGeneratorsOutput)
{
    TempDir dir;
    const std::string path = dir.file("OSMarkers.dxf");
    ASSERT_TRUE(WriteOsMarkers(path.c_str()));
    const std::string shipped = ReadAll(kShipped);
    ASSERT_FALSE(shipped.empty()) << kShipped;
    EXPECT_EQ(ReadAll(path), shipped) << "run hollam_make_os_markers resources/OSMarkers.dxf";
}

TEST(OsMarkers, EveryShapeLoadsOnItsLayerInsideTheMarkerSquare)
{
    CGVKCurves markers;
    ASSERT_TRUE(markers.LoadDxfR12(kShipped.c_str()));
    for (const char* name : kLayers)
    {
        int count = 0;
        for (CCadObject* o : markers)
        {
            // Objects refer to layers by index, so the name is looked up for each one; the file's
            // layer order need not match the table's.
            if (markers.GetLayers()->GetAt(o->layer)->name != name)
                continue;
            ++count;
            CRectD e;
            o->GetExtents(&e);
            EXPECT_GE(e.left, -5 - 1e-9) << name;
            EXPECT_LE(e.right, 5 + 1e-9) << name;
            // Takes the smaller and the larger of top and bottom, so the check holds whichever way
            // the rectangle's y axis runs.
            EXPECT_GE(std::min(e.top, e.bottom), -5 - 1e-9) << name;
            EXPECT_LE(std::max(e.top, e.bottom), 5 + 1e-9) << name;
        }
        EXPECT_GT(count, 0) << "layer " << name;
    }
}

TEST(OsMarkers, ADamagedFileLeavesTheLoadedShapes)
{
    ASSERT_TRUE(LoadOsMarkers(kShipped.c_str()));
    const int before = OsMarkers().GetSize();
    // There are 21 layers with at least one shape each, so a good load gives more than 20 objects.
    ASSERT_GT(before, 20);
    TempDir dir;
    const std::string shipped = ReadAll(kShipped);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The first case keeps three quarters of the file and ends with a coordinate that is not a
    // number, so reading fails after shapes have been met. The second is well formed but has no
    // entities.
    const Case cases[] = {
        {"cut in the entities", shipped.substr(0, shipped.size() * 3 / 4) + "\n 10\nabc\n"},
        {"no entities section", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.file("bad.dxf");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<CString> shown;
        SetMessageBoxHandler(
            [&](const CString& text, UINT)
            {
                shown.push_back(text);
                return IDOK;
            });
        EXPECT_FALSE(LoadOsMarkers(path.c_str())) << c.name;
        SetMessageBoxHandler({});
        EXPECT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(OsMarkers().GetSize(), before) << c.name;
    }
}

TEST(OsMarkers, GalleryOfTheMarkers)
{
    CGVKCurves markers;
    ASSERT_TRUE(markers.LoadDxfR12(kShipped.c_str()));
    const int cell = 80, columns = 7;
    QImage img(columns * cell, 3 * cell, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The sink lives in its own block so that painting has ended before the image is compared.
        CPainterSink sink(&img);
        CViewMapping view; // pixels are world units here
        view.scaleX = 1;
        view.scaleY = 1;
        for (int i = 0; i < static_cast<int>(std::size(kLayers)); ++i)
        {
            // The centre of the marker's cell: index 8 is column 1, row 1, so it is drawn at (120,
            // 120).
            const int cx = (i % columns) * cell + cell / 2, cy = (i / columns) * cell + cell / 2;
            markers.DrawMarker(&sink, &view, cx, cy, kLayers[i], 30, RGB(0, 0, 160));
        }
    }
    EXPECT_TRUE(GalleryMatchesReference(img, "os_markers.png", 40));
}

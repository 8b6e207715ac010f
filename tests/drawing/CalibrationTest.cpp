// "Calibrazioni.ini": the pixel size of background images, read by the drawing models.
#include "DrawingTestSupport.h"
#include "core/CalibrationFile.h"

#include <QImage>

namespace
{
// Points the global user data folder at the test's temporary directory, so that a
// "Calibrazioni.ini" written there is the one found by both CCalibrationFile and a drawing loading
// its background. The saved folder goes back in TearDown, because the global outlives the test.
class CalibrationTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        m_savedUserData = g_strUserDataFolder;
        g_strUserDataFolder = dir.path().c_str();
    }
    void TearDown() override
    {
        g_strUserDataFolder = m_savedUserData;
        DrawingTest::TearDown();
    }
    // A 300 dpi image of 600 x 300 pixels.
    std::string Image(const char* name)
    {
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        // PNG stores whole dots per metre: 300 / 0.0254 is 11811.02, and adding 0.5 before the
        // cast rounds it to 11811.
        image.setDotsPerMeterX(static_cast<int>(300 / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(300 / 0.0254 + 0.5));
        const std::string path = dir.file(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "png"));
        return path;
    }
    double PixelWidth(const std::string& image, bool inches)
    {
        CCadDrawing d;
        d.SetCurves("", nullptr);
        if (inches)
            d.GetCurves()->SetUnit("inch", "in", 25.4);
        d.background.imageFile = image.c_str();
        d.LoadBackground(TRUE);
        // The rectangle is in drawing units, so dividing by the 600 pixels Image() gives each
        // picture yields the size of one pixel.
        return d.background.imageRect.Width() / 600;
    }

private:
    CString m_savedUserData;
};
} // namespace

TEST_F(CalibrationTest, PixelDimensionOrTheDefault)
{
    const std::string image = Image("plan.png");
    WriteWholeFile(dir.file("Calibrazioni.ini"),
                   "[" + image + "]\nPixelDimension=0.5\n[other.png]\nPixelDimension=9\n");
    CCalibrationFile calibration;
    EXPECT_EQ(calibration.GetPath(), CString((dir.path() + "Calibrazioni.ini").c_str()));
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension(1.0, image.c_str()), 0.5);
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension(1.0, "missing.png"), 1.0);
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension(2.0, ""), 2.0);
    EXPECT_NEAR(PixelWidth(image, false), 0.5, 1e-9);
    // The entry is in millimetres: with an inch of 25.4 mm, 0.5 becomes about 0.0197 drawing
    // units.
    EXPECT_NEAR(PixelWidth(image, true), 0.5 / 25.4, 1e-9);
}

TEST_F(CalibrationTest, WithoutAnEntryTheResolutionDecides)
{
    // With no entry, one pixel measures 25.4 / 300, about 0.0847 mm; the tolerance absorbs the
    // rounded dots per metre.
    const std::string image = Image("scan.png");
    // No file at all, then a file without the image's section, then a section without the key.
    EXPECT_NEAR(PixelWidth(image, false), 25.4 / 300, 1e-4);
    WriteWholeFile(dir.file("Calibrazioni.ini"), "[elsewhere.png]\nPixelDimension=3\n");
    EXPECT_NEAR(PixelWidth(image, false), 25.4 / 300, 1e-4);
    WriteWholeFile(dir.file("Calibrazioni.ini"), "[" + image + "]\nOther=3\n");
    EXPECT_NEAR(PixelWidth(image, false), 25.4 / 300, 1e-4);
    g_strUserDataFolder.Empty();
    // With an empty folder name the caller's default comes back.
    EXPECT_DOUBLE_EQ(CCalibrationFile().GetPixelDimension(4.0, image.c_str()), 4.0);
}

// Backups and their names, the drawing lock across threads, the background image, the
// selection set file and the reference drawing lists.
#include "DrawingTestSupport.h"
#include "RecordingSink.h"

#include "drawgeom/CadDC.h"

#include "drawing/SymbolObjects.h"
#include "styles/StyleLibraries.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <condition_variable>
#include <mutex>
#include <thread>

// Drives CCadDrawing, CCamDrawing and CCadDrawingList through the work that surrounds a model:
// backups, locking, background images, selection files, DXF import, library symbols and reference
// drawings. Most tests fill a drawing after SetCurves has given it a container, call one entry
// point and then read the files, the messages or the drawn primitives it leaves. Dialogs, the DXF
// reader, entity moves and lock polling are replaced through process-wide hooks, so a test that
// installs one puts the default back before it ends.
class DrawingEntryTest : public DrawingTest
{
};

TEST_F(DrawingEntryTest, BackupReplacesOnlyTheFileNamesExtension)
{
    // The folder name has a dot of its own, so a search for the last dot in the whole path would
    // find one even when the file name has none.
    const std::string folder = dir.file("plans.v1/");
    ::mkdir(folder.c_str(), 0700);
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    // A backup is written only while backupCount is not 0; counting a modification makes this one
    // due, and the successful write takes the count back to 0.
    d.IncrementModified();
    d.pathName = (folder + "wing.v2.tn1").c_str();
    // TRUE asks for the name used while writing, with .temp at the end; the finished backup is
    // read below without it. Only the last extension goes, so wing.v2 keeps its inner dot.
    EXPECT_EQ(d.GetBackupPath(TRUE), CString((folder + "wing.v2.bck1.temp").c_str()));
    d.Backup();
    EXPECT_EQ(ReadWholeFile(folder + "wing.v2.bck1").substr(0, 8), "tn1V0.03");
    EXPECT_EQ(d.backupCount, 0);
    d.pathName = (folder + "noextension").c_str();
    EXPECT_TRUE(d.GetBackupPath(FALSE).IsEmpty()) << "a dotted folder is no extension";
}

TEST_F(DrawingEntryTest, UnnamedModelsAndUnchangedModels)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    d.IncrementModified();
    d.Backup();
    EXPECT_FALSE(ReadWholeFile(dir.file("unnamed.bck1")).empty());
    // The CAM model writes bck2 where the CAD model writes bck1, so two unnamed models of
    // different kinds do not overwrite each other's backup.
    CCamDrawing p;
    p.SetCurves("", nullptr);
    p.IncrementModified();
    p.Backup();
    EXPECT_EQ(ReadWholeFile(dir.file("unnamed.bck2")).substr(0, 4), "tn2V");
    // backupCount 0: nothing written, only the time moves.
    std::remove(dir.file("unnamed.bck1").c_str());
    // Set to 0 so that any other value afterwards shows that Backup moved the time, although it
    // had nothing to write.
    d.lastBackupTime = 0;
    d.Backup();
    EXPECT_TRUE(ReadWholeFile(dir.file("unnamed.bck1")).empty());
    EXPECT_NE(d.lastBackupTime.load(), 0);
    EXPECT_EQ(d.backupRunning, 0);
}

TEST_F(DrawingEntryTest, FailingBackupClearsRunningAndKeepsCount)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    d.IncrementModified();
    // The folder missing is not created, so the backup file cannot be opened.
    d.pathName = dir.file("missing/x.tn1").c_str();
    d.Backup();
    EXPECT_EQ(d.backupRunning, 0);
    EXPECT_GT(d.backupCount, 0) << "the next interval tries again";
    // Has to return at once: a running mark left behind by the failed backup would keep this call
    // waiting.
    d.WaitForBackup();
}

TEST_F(DrawingEntryTest, BackupWaitsForTheSharedLockWithoutSleeping)
{
    std::mutex m;
    std::condition_variable cv;
    int polls = 0;
    // The hook runs in the thread that is waiting for the lock. Counting under the mutex and
    // notifying lets the test sleep until the other thread has really met the lock, with no
    // guessed delay.
    SetDrawingLockPollHook(
        [&]
        {
            std::unique_lock<std::mutex> l(m);
            ++polls;
            cv.notify_all();
        });
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.IncrementModified();
    d.pathName = dir.file("locked.tn1").c_str();
    // Taken before the thread starts, so Backup is bound to find the model held and to poll.
    d.Lock();
    std::thread backup([&] { d.Backup(); });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return polls > 0; });
    }
    EXPECT_TRUE(ReadWholeFile(dir.file("locked.bck1")).empty())
        << "nothing written while a view holds the model";
    // Must come before the join: the backup thread cannot finish while this lock is held.
    d.Unlock();
    backup.join();
    EXPECT_FALSE(ReadWholeFile(dir.file("locked.bck1")).empty());
    EXPECT_FALSE(d.lock.IsBusy());
    // The other way: a view waits while the backup holds the model.
    d.LockExclusive();
    // The backup thread has been joined and the view thread does not exist yet, so the counter
    // needs no mutex here.
    polls = 0;
    std::thread view([&] { d.Lock(); });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return polls > 0; });
    }
    // The view has polled at least once but holds nothing yet; its lock is counted only after
    // UnlockExclusive, when the count becomes 1.
    EXPECT_EQ(d.lock.GetLockCount(), 0);
    d.UnlockExclusive();
    view.join();
    EXPECT_EQ(d.lock.GetLockCount(), 1);
    d.Unlock();
    // The hook refers to locals of this test and must not outlive them.
    SetDrawingLockPollHook({});
}

TEST_F(DrawingEntryTest, BackgroundImageIsPlacedByResolutionAndUnit)
{
    QImage image(1000, 500, QImage::Format_Indexed8);
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(200, 100, 0));
    image.fill(1);
    // 100 dots per inch is 3937.008 per metre, stored as the whole number 3937. The width is then
    // 1000 / 3937 m = 254.0005 mm, which is why the checks below allow 0.01.
    image.setDotsPerMeterX(static_cast<int>(100 / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(100 / 0.0254 + 0.5));
    const std::string path = dir.file("plan.tif");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "tiff"));
    for (bool inches : {false, true})
    {
        CCadDrawing d;
        d.SetCurves("", nullptr);
        if (inches)
            d.GetCurves()->SetUnit("inch", "in", 25.4);
        d.background.imageFile = path.c_str();
        d.LoadBackground(TRUE);
        // The rectangle is in drawing units: 1000 pixels at 100 dpi are 10 inches, so right is 254
        // in a millimetre drawing and 10 in an inch drawing.
        const double k = inches ? 1 / 25.4 : 1;
        EXPECT_NEAR(d.background.imageRect.right, 254 * k, 1e-2);
        EXPECT_NEAR(d.background.imageRect.top, 127 * k, 1e-2);
        EXPECT_EQ(d.background.image.format(), QImage::Format_Indexed8) << "stays indexed";
    }
}

TEST_F(DrawingEntryTest, BackgroundImageWithoutResolutionMeasuresOneMillimetreAPixel)
{
    // Encodes a 40 x 20 picture in memory, so that header bytes can be changed before the file is
    // written.
    auto encoded = [](const char* format, int dotsPerMeter)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(qRgb(200, 100, 0));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    // The writers always store a resolution: each case takes it out of the header.
    QByteArray png = encoded("png", 3780);
    const qsizetype phys = png.indexOf("pHYs");
    ASSERT_GT(phys, 4);
    // The name pHYs stands after the chunk's 4 length bytes, hence the step back. Length, name, 9
    // data bytes and 4 checksum bytes go together, 21 in all; removing fewer would break the chunk
    // sequence of the PNG.
    png.remove(phys - 4, 4 + 4 + 9 + 4);
    QByteArray bmp = encoded("bmp", 3780);
    // Bytes 38 to 45 of a BMP file hold the horizontal and vertical pixels per metre, 4 bytes
    // each; 0 means not given.
    for (int i = 38; i < 46; ++i)
        bmp[i] = 0;
    QByteArray jpg = encoded("jpg", 3780);
    ASSERT_EQ(jpg.mid(6, 4), QByteArray("JFIF"));
    jpg[13] = 0; // density without unit: an aspect only
    struct Case
    {
        const char* name;
        QByteArray bytes;
        double width;
    };
    const Case cases[] = {
        {"none.png", png, 40.0},
        {"none.bmp", bmp, 40.0},
        {"none.jpg", jpg, 40.0},
        // The screen's 96 dpi when the file says so.
        {"screen.png", encoded("png", 3780), 40 * 25.4 / 96},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        {
            // The inner block closes the file, so all bytes are on disk before LoadBackground
            // opens it.
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        CCadDrawing d;
        d.SetCurves("", nullptr);
        d.background.imageFile = path.c_str();
        d.LoadBackground(TRUE);
        ASSERT_TRUE(d.background.HasImage());
        EXPECT_NEAR(d.background.imageRect.right, c.width, 0.01);
        EXPECT_NEAR(d.background.imageRect.top, c.width / 2, 0.01);
    }
}

TEST_F(DrawingEntryTest, FadingWorksOnTheShownCopyAndSurvivesASave)
{
    QImage image(8, 4, QImage::Format_Indexed8);
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(100, 50, 200));
    image.fill(1);
    const std::string path = dir.file("small.tif");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "tiff"));
    CCadDrawing d;
    d.SetCurves("", nullptr);
    d.background.imageFile = path.c_str();
    d.LoadBackground(TRUE);
    d.background.Fade(RGB(0, 0, 0));
    EXPECT_EQ(d.background.bitmap.color(1), qRgb(100, 50, 200)) << "level 0 keeps the colours";
    d.background.Fade(RGB(255, 255, 255));
    EXPECT_EQ(d.background.bitmap.color(1), qRgb(255, 255, 255)) << "level 255 is white";
    EXPECT_EQ(d.background.image.color(1), qRgb(100, 50, 200)) << "the image itself is never faded";
    // Only the field is set and Fade is not called, so the shown copy is still white from the step
    // above. Finding the old colours after reopening proves that the save took image and not
    // bitmap.
    d.background.fadeColor = RGB(128, 128, 128);
    const std::string saved = dir.file("faded.tn1");
    ASSERT_TRUE(d.SaveFile(saved.c_str(), FALSE));
    EXPECT_TRUE(FilesWith("raster").empty()) << "the block goes through memory";
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(saved.c_str(), TRUE, FALSE));
    ASSERT_TRUE(back.background.HasImage());
    EXPECT_EQ(back.background.image.color(1), qRgb(100, 50, 200)) << "the unfaded image is stored";
    EXPECT_EQ(back.background.fadeColor, static_cast<std::int32_t>(RGB(128, 128, 128)));
    // Level 128 goes about half way to white and drops the fraction: 100 + 155 x 128 / 255 = 177.8
    // gives 177, and in the same way 50 gives 152 and 200 gives 227.
    EXPECT_EQ(back.background.bitmap.color(1), qRgb(177, 152, 227)) << "the same fade after reopening";
}

TEST_F(DrawingEntryTest, HighZoomIsDrawnInTilesWithoutGaps)
{
    const auto tiles = BackgroundTiles(0, 0, 40000, 3000, 1000, 500);
    ASSERT_EQ(tiles.size(), 40u * 3u);
    EXPECT_EQ(BackgroundTiles(0, 0, 800, 600, 1000, 500).size(), 1u);
    // The first 40 tiles form the top row of the result, left to right. Each must reach at least
    // the left edge of the next; an overlap is allowed, a gap is not.
    for (size_t i = 0; i + 1 < 40; ++i)
        EXPECT_GE(tiles[i].dstLeft + tiles[i].dstWidth, tiles[i + 1].dstLeft);
}

TEST_F(DrawingEntryTest, SelectionSetBytesAndSafeNames)
{
    CCadDrawing d;
    d.documentNumber = 3;
    d.SetCurves("", nullptr);
    for (int i = 0; i < 4; ++i)
        AddLine(*d.GetCurves(), i, 0, i + 1, 1);
    d.GetCurves()->GetAt(1)->flags |= CADOBJ_SELECTED;
    d.GetCurves()->GetAt(3)->flags |= CADOBJ_SELECTED;
    ASSERT_TRUE(d.SaveSelectionSet("../../etc/evil name"));
    const CString path = d.GetSelectionSetPath("../../etc/evil name", TRUE);
    EXPECT_EQ(path.Find((dir.path() + "Doc#3/").c_str()), 0);
    // The search starts behind the 6 characters of Doc#3/, so a slash found there could only come
    // from the set's name.
    EXPECT_EQ(path.Find("/", static_cast<int>(dir.path().size()) + 6), -1) << "no folder inside the name";
    // The count comes first, then one number for each selected entity: 2 and 4 for those at index
    // 1 and 3.
    EXPECT_EQ(ReadWholeFile(path.GetString()), Bytes().I32(2).I32(2).I32(4).s);
}

TEST_F(DrawingEntryTest, ReferenceDrawingsCycleTheirColours)
{
    EXPECT_EQ(CCadDrawingList::CycleColorIndex(0), 1);
    EXPECT_EQ(CCadDrawingList::CycleColorIndex(1), 2);
    EXPECT_EQ(CCadDrawingList::CycleColorIndex(2), 3);
    // Seven colours take turns, so index 7 wraps round to the first.
    EXPECT_EQ(CCadDrawingList::CycleColorIndex(7), 1) << "the eighth takes colour 1 again";
}

TEST_F(DrawingEntryTest, DxfEntryPointsWithoutTheReader)
{
    CCadDrawing d;
    EXPECT_EQ(d.GetDxfExportName(), "file.dxf");
    d.pathName = "/x/plan.tn1";
    EXPECT_EQ(d.GetDxfExportName(), "/x/plan.dxf");
    EXPECT_FALSE(d.ImportDxf("/x/plan.dxf", 1));
    EXPECT_TRUE(Saw("Error while loading the DXF file!"));
    // Stands in for the DXF reader: it adds one line to the container it is given and reports
    // success.
    DxfSeam().import = [](const char*, CGVKCurves* into, int)
    {
        CCadObject* o = into->AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(0, 0, 5, 5);
        return TRUE;
    };
    EXPECT_TRUE(d.ImportDxf("/x/plan.dxf", 1));
    // An import leaves the drawing's own name alone, so a later save does not go to the DXF file.
    EXPECT_EQ(d.pathName, "/x/plan.tn1");
    ASSERT_EQ(d.GetCurves()->GetSize(), 2) << "the print area made for the import, then the line";
    EXPECT_EQ(d.GetCurves()->GetAt(0)->GetType(), CAD_OBJ_PRINT_AREA);
    EXPECT_EQ(d.limits.right, 5);
    // A drawing in inches opened again from DXF keeps its unit.
    d.GetCurves()->SetUnit("inch", "in", 25.4);
    EXPECT_TRUE(d.ImportDxf("/x/plan.dxf", 1));
    EXPECT_TRUE(d.GetCurves()->IsInches());
    DxfSeam().import = {};
}

TEST_F(DrawingEntryTest, SelectionBecomesALibrarySymbol)
{
    const CString savedFolder = g_strSymbolsFolder;
    g_strSymbolsFolder = dir.path().c_str();
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 10, 10, 12, 11)->flags |= CADOBJ_SELECTED;
    AddLine(*d.GetCurves(), 50, 50, 60, 60);
    EXPECT_FALSE(d.SaveSelectionAsSymbol(10, 10)) << "no dialog: nothing is saved";
    SetSymbolNameSeam(
        [](CString* name)
        {
            *name = "Hinge";
            return true;
        });
    // Moves an entity by rebuilding it from its extents, which suits a line rising from left to
    // right like the one selected here. From (10, 10)-(12, 11) with base point (10, 10) it becomes
    // (0, 0)-(2, 1), hence left 0 and top 1 below.
    UndoEntityOps().move = [](CCadObject* o, double dx, double dy)
    {
        CRectD r;
        o->GetExtents(&r);
        o->SetLineSegment(r.left + dx, r.bottom + dy, r.right + dx, r.top + dy);
    };
    ASSERT_TRUE(d.SaveSelectionAsSymbol(10, 10));
    const CSymbol* s = SymbolLibrary().Find("Hinge");
    ASSERT_NE(s, nullptr) << "the library is loaded again from the folder";
    auto* objects = dynamic_cast<CContainerSymbolObjects*>(s->GetObjects());
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->GetContainer()->GetSize(), 1) << "only the selection";
    CRectD r;
    objects->GetContainer()->GetAt(0)->GetExtents(&r);
    EXPECT_NEAR(r.left, 0, 1e-12);
    EXPECT_NEAR(r.top, 1, 1e-12);
    SetSymbolNameSeam({});
    // Symbol folder, name hook and entity operations are shared by the whole process and are put
    // back for the tests that follow.
    UndoEntityOps() = CUndoEntityOps();
    g_strSymbolsFolder = savedFolder;
}

TEST_F(DrawingEntryTest, ReferenceListDrawsInCyclingColours)
{
    CViewMapping mapping;
    mapping.scaleX = 20;
    mapping.scaleY = -20;
    mapping.originY = 40;
    CRecordingSink sink{&mapping};
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    // An unusual colour, so the check at the end can tell that Draw restored the caller's value
    // after forcing its own for each drawing.
    dc.forcedColor = RGB(1, 2, 3);
    dc.showPrintArea = 1;
    CCadDrawingList list;
    list.cycleColors = 1;
    for (int i = 0; i < 8; ++i)
    {
        CCadDrawing* d = list.AddNew();
        d->SetCurves("", nullptr);
        CCadObject* o = AddLine(*d->GetCurves(), i, 0, i + 1, 1);
        // Every line has the same colour of its own; different pens in the sink can therefore come
        // only from the list's cycling.
        o->color = 250;
        o->linetype = -3;
        o->lineweight = 0;
    }
    list.Draw(&dc);
    std::vector<COLORREF> colours;
    for (const auto& p : sink.primitives)
        if (colours.empty() || colours.back() != p.penColor)
            colours.push_back(p.penColor);
    const CCadColorTable& t = list.GetAt(0)->colorTable;
    ASSERT_EQ(colours.size(), 8u);
    EXPECT_EQ(colours[0], t.GetRGB(1));
    EXPECT_EQ(colours[1], t.GetRGB(2));
    EXPECT_EQ(colours[2], t.GetRGB(3));
    EXPECT_EQ(colours[7], t.GetRGB(1)) << "the eighth takes colour 1 again";
    EXPECT_EQ(dc.forcedColor, RGB(1, 2, 3)) << "restored";
    EXPECT_EQ(dc.showPrintArea, 1);
}

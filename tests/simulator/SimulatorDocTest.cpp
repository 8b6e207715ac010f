// The simulator's document, settings, strings, bitmap reader and page placement.
#include "SimulatorFixture.h"

#include "TempDir.h"
#include "core/MioMemFile.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/win/RegistryProfile.h"
#include "platform/win/SharedMemory.h"
#include "simulator/BroluxApp.h"
#include "simulator/BroluxDoc.h"
#include "simulator/BroluxSettings.h"
#include "simulator/BroluxStrings.h"
#include "simulator/BroluxView.h"
#include "simulator/Dib.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{
// Checks the simulator from its document down to its printing, by handing it records, files and
// bitmaps built in the test and comparing what comes out. Messages stands in for the message box:
// while it lives, each text shown is kept in seen and answered with IDOK, and its destructor takes
// the handler away. That handler is shared by the whole program, so a test needs a live Messages
// before any call that may show a box. Records reach a document either through named shared memory
// or through a temporary file, and RecordBytes gives the bytes they are compared with.
struct Messages
{
    std::vector<std::string> seen;
    Messages()
    {
        InstallBroluxStrings();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                seen.push_back(text.GetString());
                return IDOK;
            });
    }
    ~Messages() { SetMessageBoxHandler({}); }
};

// Serializes the record through a memory file, so two records can be compared byte by byte, with
// no field-by-field check.
std::string RecordBytes(const CSimulationData& d)
{
    CMioMemFile f(1024);
    d.Write(&f);
    const std::vector<BYTE> bytes = f.Detach();
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(SimulatorDoc, NoMappingGivesAnEmptyUntitledDocumentWithoutAWord)
{
    Messages m;
    CBroluxDoc doc;
    // A missing mapping still counts as success here, while OnStartDocument returns false for the
    // same case and shows a message.
    EXPECT_TRUE(doc.OnNewDocument("BroluxTestNoSuchMapping"));
    EXPECT_FALSE(doc.Data().loaded);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_TRUE(m.seen.empty());
    EXPECT_FALSE(doc.IsModified());
}

// Started with nothing handed over, the simulator says how to give it data; with a record
// in the shared memory it says nothing. File - New stays silent either way.
TEST(SimulatorDoc, StartWithoutDataSaysHowToGiveIt)
{
    Messages m;
    CBroluxDoc doc;
    EXPECT_FALSE(doc.OnStartDocument("BroluxTestNoSuchStartMapping"));
    EXPECT_FALSE(doc.Data().loaded);
    ASSERT_EQ(m.seen.size(), 1u);
    EXPECT_EQ(m.seen[0], LoadResString(61453).GetString());
    EXPECT_NE(m.seen[0].find("*.blx"), std::string::npos);

    CSimulationData d;
    simfixture::BuiltRecord(d);
    const std::string bytes = RecordBytes(d);
    const char* name = "BroluxTestStartMapping";
    CSharedMemory mapping;
    ASSERT_TRUE(mapping.Create(name, bytes.size() + 4));
    auto* block = static_cast<unsigned char*>(mapping.Data());
    // The block starts with its total length in four bytes, lowest byte first, and the length
    // counts those four bytes too: a record of 1000 bytes gives 1004, stored as EC 03 00 00.
    const std::uint32_t total = static_cast<std::uint32_t>(bytes.size() + 4);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<unsigned char>(total >> (8 * i));
    std::memcpy(block + 4, bytes.data(), bytes.size());
    // Drops the message from the first document, so the later check sees only what the second one
    // says.
    m.seen.clear();
    CBroluxDoc given;
    EXPECT_TRUE(given.OnStartDocument(name));
    mapping.Close();
    CSharedMemory::Remove(name);
    EXPECT_TRUE(given.Data().loaded);
    EXPECT_TRUE(m.seen.empty());
}

TEST(SimulatorDoc, TheMappingIsReadAndAFileSavesAndReopensToTheSameBytes)
{
    Messages m;
    CSimulationData d;
    simfixture::BuiltRecord(d);
    const std::string bytes = RecordBytes(d);
    const char* name = "BroluxTestMapping";
    CSharedMemory mapping;
    ASSERT_TRUE(mapping.Create(name, bytes.size() + 4));
    auto* block = static_cast<unsigned char*>(mapping.Data());
    const std::uint32_t total = static_cast<std::uint32_t>(bytes.size() + 4);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<unsigned char>(total >> (8 * i));
    std::memcpy(block + 4, bytes.data(), bytes.size());

    CBroluxDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(name));
    // The mapping goes away before the document is examined, so everything checked below must come
    // from the document's own copy.
    mapping.Close();
    CSharedMemory::Remove(name);
    ASSERT_TRUE(doc.Data().loaded);
    EXPECT_EQ(doc.Data().points.GetSize(), d.points.GetSize());

    TempDir dir;
    const CString path(dir.file("run.blx"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The file holds the bare record, without the four length bytes that precede it in shared
    // memory.
    EXPECT_EQ(ReadWholeFile(dir.file("run.blx")), bytes);
    CBroluxDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(RecordBytes(again.Data()), bytes);
    EXPECT_EQ(again.GetTitle(), CString("run.blx"));
    EXPECT_FALSE(again.IsModified()) << "nothing asks to save";
    EXPECT_TRUE(m.seen.empty());
}

TEST(SimulatorDoc, DamagedFilesSaySoAndLeaveAnEmptyScene)
{
    CSimulationData d;
    simfixture::BuiltRecord(d);
    const std::string bytes = RecordBytes(d);
    TempDir dir;
    const std::string path = dir.file("cut.blx");
    // Every length through the header and the first points, then in growing strides.
    for (size_t n = 0; n < bytes.size(); n += n < 300 ? 1 : n / 4)
    {
        // Lengths run 0, 1, 2 up to 300, then 375, 468, 585 and so on, always short of the full
        // record, so each file written here is cut.
        WriteWholeFile(path, bytes.substr(0, n));
        Messages m;
        CBroluxDoc doc;
        // A file that exists but is damaged still opens, as an empty document with one message;
        // only the missing file at the end of this test makes the call return false.
        ASSERT_TRUE(doc.OnOpenDocument(CString(path)));
        EXPECT_FALSE(doc.Data().loaded) << n;
        EXPECT_EQ(doc.Data().points.GetSize(), 0) << n;
        EXPECT_EQ(m.seen.size(), 1u) << n;
    }
    // A lying count, and a newer version.
    std::string lying = bytes;
    // The point count follows the point list's own version string.
    const size_t countAt = bytes.find("v1.00", bytes.find("v1.00") + 5) + 5;
    ASSERT_LT(countAt + 4, bytes.size());
    // The count is stored lowest byte first, so this changes its top byte and makes it at least
    // 0x7F000000, over two thousand million points. The value stays positive even when read as a
    // signed number, so a check for negative counts alone would not catch it.
    lying[countAt + 3] = 0x7F;
    WriteWholeFile(path, lying);
    {
        Messages m;
        CBroluxDoc doc;
        doc.OnOpenDocument(CString(path));
        EXPECT_FALSE(doc.Data().loaded);
        EXPECT_EQ(m.seen.size(), 1u);
    }
    std::string newer = bytes;
    // Turns the first version string, the record's own, into v9.00.
    newer[bytes.find("v1.00") + 1] = '9';
    WriteWholeFile(path, newer);
    {
        Messages m;
        CBroluxDoc doc;
        doc.OnOpenDocument(CString(path));
        EXPECT_FALSE(doc.Data().loaded);
        ASSERT_EQ(m.seen.size(), 1u) << "the version message alone";
        EXPECT_NE(m.seen[0].find("newer version of Brolux"), std::string::npos) << m.seen[0];
    }
    // Each inner Messages removed the handler when its block ended, so a new one is needed to
    // catch this message.
    Messages m;
    CBroluxDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(CString(dir.file("missing.blx"))));
    EXPECT_EQ(m.seen.size(), 1u);
}

TEST(SimulatorSettings, ColoursAreWrittenAsRgbNumbers)
{
    TempDir dir;
    const CString ini = BroluxIniPath(CString(dir.path()), "Brolux");
    EXPECT_EQ(ini, CString(dir.file("Brolux.INI")));
    EXPECT_EQ(BroluxIniPath("x/", "Brolux", "given.ini"), CString("given.ini"));
    // The file has no such key yet, so the default comes back: 16776960 is 0xFFFF00, yellow as
    // red, green, blue.
    EXPECT_EQ(BroluxGetIniInt(ini, "Options", "RGBBlock", kDefaultBlockColour), 16776960);
    ASSERT_TRUE(BroluxWriteIniInt(ini, "Options", "RGBSfondo", 0xFF0000));
    EXPECT_NE(ReadWholeFile(dir.file("Brolux.INI")).find("RGBSfondo=16711680"), std::string::npos);
    EXPECT_EQ(BroluxGetIniInt(ini, "Options", "RGBSfondo", 0), 16711680);
    EXPECT_EQ(SwapRedBlue(0x112233u), 0x332211u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0xABCDEFu)), 0xABCDEFu);
}

TEST(SimulatorStrings, TheProgramsOwnTableComesBeforeTheBuiltInOne)
{
    // Empties the program's table first, so that before holds the built-in text whatever an
    // earlier test installed.
    InstallProgramStrings(nullptr, 0);
    const CString before = LoadResString(61449);
    const ProgramString own[] = {{61449, "own %.2lf"}, {4242424, "only here"}};
    InstallProgramStrings(own, 2);
    EXPECT_EQ(LoadResString(61449), CString("own %.2lf"));
    EXPECT_TRUE(HasResString(4242424));
    InstallProgramStrings(nullptr, 0);
    EXPECT_EQ(LoadResString(61449), before);
    EXPECT_FALSE(HasResString(4242424));
    InstallBroluxStrings();
    EXPECT_NE(LoadResString(61449).Find("Graphic Card"), -1);
    // The table outlives the test, so it is emptied again for the tests that follow.
    InstallProgramStrings(nullptr, 0);
}

TEST(SimulatorDib, ReadsWhatItCanAndRefusesTheRest)
{
    TempDir dir;
    // At 24 bits a pixel, a row of 7 takes 21 bytes and is padded to 24; a reader that ignored the
    // padding would get the upper rows wrong.
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("a.bmp")), "BMP"));
    CDib dib;
    ASSERT_EQ(dib.Load(dir.file("a.bmp").c_str()), 1);
    EXPECT_FALSE(dib.IsCoreHeader());
    EXPECT_EQ(dib.Width(), 7);
    EXPECT_EQ(dib.Height(), 3);
    const QImage back = dib.ToImage();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0)) << "bottom-up rows come out top first";
    EXPECT_EQ(back.pixel(6, 2), qRgb(10, 20, 30));

    // An 8-bit core-header bitmap of 2 x 2 with its colour table, made by hand.
    std::string core = "BM";
    // The rest of the 14-byte file header stays zero, including the offset of the pixels, so the
    // reader has to work out their place from the bitmap header and the colour table.
    core.append(12, '\0');
    // Header size 12, width 2, height 2, one plane and 8 bits a pixel; all but the size are 16-bit
    // values.
    const unsigned char header[12] = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 8, 0};
    core.append(reinterpret_cast<const char*>(header), 12);
    std::string table(256 * 3, '\0');
    // Entries are three bytes in the order blue, green, red, so entry 1 starts at byte 3 and its
    // red is byte 5.
    table[3 + 2] = char(200); // entry 1: red
    core += table;
    // Each row of two pixels is padded to four bytes and the bottom row comes first: 01 00 puts
    // red at (0, 1), and 00 01 puts it at (1, 0). The explicit length is needed because the
    // literal contains zero bytes.
    core += std::string("\x01\x00\x00\x00\x00\x01\x00\x00", 8);
    WriteWholeFile(dir.file("core.bmp"), core);
    ASSERT_EQ(dib.Load(dir.file("core.bmp").c_str()), 1);
    EXPECT_TRUE(dib.IsCoreHeader());
    EXPECT_EQ(dib.NumColours(), 256);
    // Counted from the bitmap header, without the 14 bytes of the file header.
    EXPECT_EQ(dib.PixelOffset(), 12u + 256 * 3);
    const QImage c = dib.ToImage();
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.pixel(0, 1), qRgb(200, 0, 0));
    EXPECT_EQ(c.pixel(1, 0), qRgb(200, 0, 0));

    // Not "BM", short of its pixels, missing.
    WriteWholeFile(dir.file("x.bmp"), "XM" + std::string(60, '\0'));
    EXPECT_EQ(dib.Load(dir.file("x.bmp").c_str()), 0);
    // Thirty bytes hold both headers, 14 + 12, and only four bytes of the colour table. Load
    // accepts that, and the shortage shows up in ToImage as a null image.
    WriteWholeFile(dir.file("short.bmp"), core.substr(0, 30));
    EXPECT_EQ(dib.Load(dir.file("short.bmp").c_str()), 1);
    EXPECT_TRUE(dib.ToImage().isNull());
    EXPECT_EQ(dib.Load(dir.file("none.bmp").c_str()), 0);
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter p(&target);
    EXPECT_EQ(dib.Draw(&p, 0, 0), 0);
}

TEST(SimulatorPrint, TheImageFillsThePageCentredWithItsProportions)
{
    struct Case
    {
        int W, H, w, h;
        QRectF target;
    } cases[] = {
        {1000, 2000, 500, 250, QRectF(0, 750, 1000, 500)},
        {2000, 1000, 500, 500, QRectF(500, 0, 1000, 1000)},
        {100, 100, 100, 100, QRectF(0, 0, 100, 100)},
        {100, 100, 0, 10, QRectF()},
    };
    // The scale is the smaller of W / w and H / h. In the first case that is min(2, 8) = 2, giving
    // 1000 x 500 with (2000 - 500) / 2 = 750 above it; an image without width gives an empty
    // rectangle.
    for (const Case& c : cases)
        EXPECT_EQ(CBroluxView::PrintTarget(c.W, c.H, c.w, c.h), c.target) << c.W << "x" << c.H;
}

TEST(SimulatorSettings, ColourDialogsSwapRedAndBlueAndTheViewWritesThemAtTheEnd)
{
    TempDir dir;
    const CString ini(dir.file("Brolux.INI"));
    CBroluxDoc doc;
    simfixture::MakeRecord(doc.Data(), 0, 0);
    COLORREF offered = 0;
    SetColorChooserHandler(
        [&](COLORREF* colour)
        {
            // Keeps the colour the view offers before replacing it with the choice. A COLORREF has
            // red in its lowest byte, while the view keeps red in the highest, so both directions
            // of the swap are tested.
            offered = *colour;
            *colour = 0x0000FF; // red, in the dialog's order
            return true;
        });
    {
        CBroluxView view(&doc, ini);
        EXPECT_EQ(view.GetBlockColour(), 0xFFFF00u) << "yellow by default";
        EXPECT_EQ(view.GetClearColour(), 0u) << "black by default";
        view.OnSetBlockColour();
        EXPECT_EQ(offered, 0x00FFFFu) << "yellow in the dialog's order";
        EXPECT_EQ(view.GetBlockColour(), 0xFF0000u);
        ASSERT_EQ(view.Scene().box.size(), 24u);
        // The mask drops the top byte, leaving only red, green and blue to compare.
        EXPECT_EQ(view.Scene().box[0].colour & 0xFFFFFF, 0xFF0000u) << "the box is built again";
        view.OnSetBackgroundColour();
        EXPECT_EQ(view.GetBackgroundColour(), 0xFF0000u);
        EXPECT_EQ(view.GetClearColour(), 0xFF0000u);
    }
    // The handler refers to the local variable offered, so it must be removed before this test
    // returns.
    SetColorChooserHandler({});
    // Read only after the block has destroyed the view, since the colours are expected in the file
    // by then.
    const std::string text = ReadWholeFile(dir.file("Brolux.INI"));
    EXPECT_NE(text.find("RGBBlock=16711680"), std::string::npos) << text;
    EXPECT_NE(text.find("RGBSfondo=16711680"), std::string::npos) << text;
    CBroluxView again(&doc, ini);
    EXPECT_EQ(again.GetBlockColour(), 0xFF0000u);
}

TEST(SimulatorApp, ChoosingALanguageStoresItAndStartsTheProgramAgain)
{
    // A key of its own keeps the language codes stored here apart from those of other programs.
    CRegistryProfile::SetRegistryKey("TarnelTeam software", "BroluxTest");
    CBroluxApp app;
    QString started;
    // Takes the place of the real restart, so the test only notes which program would be started;
    // returning true reports success.
    app.restart = [&](const QString& program)
    {
        started = program;
        return true;
    };
    app.SetLanguage(0);
    // The default of -1 tells a language that was never stored from a stored 0.
    EXPECT_EQ(CRegistryProfile::GetProfileInt("Impostazioni", "CodiceLingua", -1), 0);
    EXPECT_EQ(started, QCoreApplication::applicationFilePath());
    app.SetLanguage(1);
    EXPECT_EQ(CRegistryProfile::GetProfileInt("Impostazioni", "CodiceLingua", -1), 1);
    const int fallback = CBroluxApp::DefaultLanguage();
    EXPECT_TRUE(fallback == 0 || fallback == 1);
}

// The .tn1 and .tn2 files: byte layout around the container block, refusals, old
// versions, packed files, failed saves, damaged files, tolerance rescaling, circular
// references and the small records the files carry.
#include "DrawingTestSupport.h"

#include "core/MemSnapshot.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/File.h"
#include "toolpaths/Toolpath.h"

#include <map>
#include <sys/stat.h>

namespace
{
// The container block of an empty drawing, from the container's own writer (its bytes
// have hand-made fixtures of their own).
std::string EmptyContainerBlock()
{
    CGVKCurves c;
    auto f = NewMem();
    c.Save(f.get(), FALSE, FALSE);
    return BytesOf(*f);
}

// Gives the bytes any table with a Write method produces, for use as a building stone or as the
// result under test.
template <class T> std::string BlockOf(const T& table)
{
    auto f = NewMem();
    table.Write(f.get());
    return BytesOf(*f);
}

// The colour table needs a helper of its own because its writer is called WriteTable, which
// BlockOf does not call.
std::string ColourBlock()
{
    CCadColorTable t;
    auto f = NewMem();
    t.WriteTable(f.get());
    return BytesOf(*f);
}

// Everything after the container of an empty model, from the background image on.
Bytes EmptyTail()
{
    // The blocks must stay in this order, as the whole string is compared with a saved file byte
    // by byte.
    Bytes b;
    b.I32(0);                             // no background image
    b.Str("v1.00").I32(0);                // symbols
    b.F64(0).F64(0).F64(0).F64(0);        // drawing rectangle
    b.Str("v1.00").I32(0);                // named views
    b.Raw(ColourBlock());                 // colour table
    b.Raw(BlockOf(CLineWeightTable()));   // lineweights
    b.Str("v1.00").I32(0);                // layer categories
    b.F64(0).F64(0).F64(0).F64(0).I32(0); // limits
    return b;
}

Bytes EmptyTn1(std::int32_t created, const std::string& version = "V0.03", double tolerance = 0.02)
{
    Bytes b;
    // Tag and version take 8 bytes and the zero makes 9; the four extents add 32. Whatever follows
    // therefore begins at offset 41.
    b.Raw("tn1" + version).I8(0);
    b.F64(0).F64(0).F64(0).F64(0);
    // Comparing as text works because the version strings have the same length and differ only in
    // digits.
    if (version >= "V0.03")
        b.Str("v1.00").I32(created).I32(2).I32(1).I32(0).I32(1).Str("").I32(0);
    b.Str("v1.01").F64(0).F64(0).F64(tolerance);
    b.Raw(EmptyContainerBlock());
    b.Add(EmptyTail());
    return b;
}
} // namespace

class DrawingFileTest : public DrawingTest
{
};

TEST_F(DrawingFileTest, EmptyDrawingIsByteExactAndReopensEqual)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    // Extents, creation value and tolerance are given fixed values, so that every byte of the file
    // can be foretold by EmptyTn1.
    d.extents = CRectD();
    d.history.created = 1234567;
    d.settings.tolerance = 0.02;
    const std::string path = dir.file("empty.tn1");
    ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(bytes, EmptyTn1(1234567).s) << "header, extents, history, settings and tail by the layout";

    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(path.c_str(), TRUE, FALSE));
    EXPECT_EQ(back.history.created, 1234567);
    EXPECT_EQ(back.GetCurves()->GetSize(), 0);
    const std::string again = dir.file("again.tn1");
    back.history.created = 1234567;
    ASSERT_TRUE(back.SaveFile(again.c_str(), FALSE));
    EXPECT_EQ(ReadWholeFile(again), bytes);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DrawingFileTest, HeadersAreRefusedByTagAndVersion)
{
    struct Case
    {
        std::string head;
        bool cam;
        const char* message;
    } cases[] = {
        {"tn1V0.04", false, "invalid format version"}, {"abcV0.03", false, "Unknown file format"},
        {"tn1V0.03", true, "Unknown file format"},     {"tn2V0.03", false, "Unknown file format"},
        {"tn2V0.04", true, "invalid format version"},
    };
    for (const Case& c : cases)
    {
        messages.clear();
        // The rest of the file is a valid empty drawing, so only the 8 replaced bytes can cause
        // the refusal.
        Bytes b = EmptyTn1(1);
        b.s.replace(0, 8, c.head);
        const std::string path = dir.file("refused.bin");
        WriteWholeFile(path, b.s);
        std::unique_ptr<CDrawingModel> m;
        if (c.cam)
            m = std::make_unique<CCamDrawing>();
        else
            m = std::make_unique<CCadDrawing>();
        EXPECT_FALSE(m->LoadFile(path.c_str(), TRUE, FALSE)) << c.head;
        EXPECT_TRUE(Saw(c.message)) << c.head;
        // A refused load still leaves the model with a container that can be asked for its size.
        EXPECT_EQ(m->GetCurves()->GetSize(), 0);
    }
}

TEST_F(DrawingFileTest, OldVersionLoadsAndIsSavedAsCurrent)
{
    const std::string path = dir.file("old.tn1");
    Bytes b = EmptyTn1(0, "V0.02");
    // A line in the container of the old file.
    CGVKCurves c;
    AddLine(c, 0, 0, 10, 5);
    c.formatVersion = "V0.02";
    WriteWholeFile(path, b.s);
    CCadDrawing d;
    ASSERT_TRUE(d.LoadFile(path.c_str(), TRUE, FALSE));
    // V0.02 has no history block, so the list stays empty, yet the save below writes one in the
    // current layout.
    EXPECT_EQ(d.history.GetSize(), 0);
    const std::string saved = dir.file("saved.tn1");
    ASSERT_TRUE(d.SaveFile(saved.c_str(), FALSE));
    const std::string bytes = ReadWholeFile(saved);
    // The length is given because the text ends in a zero byte, which a plain literal conversion
    // would drop.
    EXPECT_EQ(bytes.substr(0, 9), std::string("tn1V0.03\0", 9));
    EXPECT_EQ(bytes.substr(41, 9), Bytes().Str("v1.00").s) << "a history block follows the extents";
}

TEST_F(DrawingFileTest, SettingsOfVersion100TakeTheToleranceInForce)
{
    // The v1.00 block ends after the two base coordinates, so the tolerance must come from this
    // global option; 0.5 differs from the 0.02 used elsewhere and cannot be mistaken for it.
    g_Opzioni.m_dTollUnits = 0.5;
    Bytes b;
    b.Str("v1.00").F64(3).F64(4);
    auto f = MemOf(b.s);
    CCadDrawingSettings s;
    ASSERT_TRUE(s.Read(f.get()));
    EXPECT_EQ(s.baseX, 3);
    EXPECT_EQ(s.baseY, 4);
    EXPECT_EQ(s.tolerance, 0.5);
    // Marks that the tolerance was filled in and did not come from the file.
    EXPECT_EQ(s.notStored, 1);
    Bytes newer;
    newer.Str("v1.02").F64(0).F64(0).F64(0);
    auto g = MemOf(newer.s);
    EXPECT_FALSE(s.Read(g.get()));
    EXPECT_TRUE(Saw("invalid format version"));
}

TEST_F(DrawingFileTest, CamSettingsTravelWhole)
{
    CCamDrawingSettings s;
    s.reserved1 = 1.5;
    s.sheetWidth = 310;
    s.sheetHeight = 190;
    s.sheetThickness = 6;
    s.zOrigin = 2;
    s.tolerance = 0.01;
    auto f = NewMem();
    s.Write(f.get());
    Bytes expected;
    // The 0 after 1.5 belongs to a field this test leaves alone. zOrigin is the one 4-byte integer
    // among the doubles, so a change of its type would shift the tolerance behind it.
    expected.Str("v1.00").F64(1.5).F64(0).F64(310).F64(190).F64(6).I32(2).F64(0.01);
    EXPECT_EQ(BytesOf(*f), expected.s);
}

TEST_F(DrawingFileTest, HistoryKeepsItsEntriesAndNumbers)
{
    Bytes b;
    b.Str("v1.00").I32(99).I32(7).I32(3).I32(1).I32(0).Str("/custom/").I32(3);
    // The numbers have gaps on purpose: entries keep their own numbers, and lastNumber follows the
    // last one, 12, not the count of 3.
    for (int n : {4, 9, 12})
        b.Str("v1.00").I32(n).I32(1000 + n).Str("/h/" + std::to_string(n));
    auto f = MemOf(b.s);
    CFileHistory h;
    ASSERT_TRUE(h.Read(f.get()));
    EXPECT_EQ(h.GetSize(), 3);
    EXPECT_EQ(h.lastNumber, 12);
    // The limit in the file is 7 and is replaced by 2, but reading does not shorten the list: all
    // three entries stay.
    EXPECT_EQ(h.NumMaxItems, 2) << "whatever the file held";
    EXPECT_EQ(h.CartellaCustom, "/custom/");
    auto g = NewMem();
    h.Write(g.get());
    Bytes out = b;
    // Offset 13 is behind the 4 length bytes, the 5 characters of the version and the 4-byte
    // creation value. Only the limit changes there, from 7 to 2; everything else is written back
    // as read.
    out.s.replace(4 + 5 + 4, 4, Bytes().I32(2).s);
    EXPECT_EQ(BytesOf(*g), out.s);
}

TEST_F(DrawingFileTest, NamedViewsWriteVersionAndCount)
{
    CNamedViews v;
    EXPECT_EQ(BlockOf(v), Bytes().Str("v1.00").I32(0).s);
    CRectD r;
    r.SetRect(1, 2, 3, 4);
    v.Set("Front", r);
    // Setting a name that exists replaces its rectangle and adds no second entry.
    v.Set("Front", r);
    EXPECT_EQ(v.GetCount(), 1);
    // The rectangle is stored as 1, 3, 2, 4, which is not the order of the SetRect arguments; both
    // horizontal values come first.
    EXPECT_EQ(BlockOf(v), Bytes().Str("v1.00").I32(1).Str("Front").F64(1).F64(3).F64(2).F64(4).s);
}

TEST_F(DrawingFileTest, LayerCategoriesAreKeptAsRead)
{
    Bytes b;
    b.Str("v1.00").I32(1);
    b.Str("v1.00").Str("Cut").I32(1);
    b.Str("v1.00").I32(1);
    b.Str("v1.00").I32(2).I32(-1).Str("W*").I32(1).I32(-1).I32(-1).I32(-1).I32(-1).I32(0).I32(7);
    b.Str("*").I32(25).Str("Current drawing").I32(0);
    auto f = MemOf(b.s);
    CLayerCategories c;
    ASSERT_EQ(c.Read(f.get()), 1);
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(c.GetAt(0)->filters.GetAt(0)->name, "W*");
    // Writing back the same bytes proves that values the program does not interpret are carried
    // through too.
    EXPECT_EQ(BlockOf(c), b.s);
}

TEST_F(DrawingFileTest, PackedFileOpensLikeItsContentAndLeavesNoTemporaryFile)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 40, 30);
    const std::string packed = dir.file("packed.tn1");
    ASSERT_TRUE(d.SaveFile(packed.c_str(), TRUE));
    // PK opens every ZIP archive, so the file is packed although it has the usual extension.
    EXPECT_EQ(ReadWholeFile(packed).substr(0, 2), "PK");
    // Listed after the save, so the packed file itself is included and any further name after
    // loading would be a leftover.
    const auto before = FilesWith("packed");
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(packed.c_str(), TRUE, FALSE));
    ASSERT_EQ(back.GetCurves()->GetSize(), 1);
    EXPECT_EQ(FilesWith("packed"), before) << "the unpacked temporary file is removed";
    EXPECT_TRUE(messages.empty());
}

TEST_F(DrawingFileTest, FailedSaveKeepsTheOldFileAndTheModifiedCount)
{
    // A target that cannot be replaced: a folder of that name holding a file.
    const std::string path = dir.file("keep.tn1");
    ::mkdir(path.c_str(), 0700);
    WriteWholeFile(path + "/inside", "old bytes");
    CCadDrawing d;
    d.SetCurves("", nullptr);
    d.IncrementModified();
    // Both ways of saving must fail alike: the folder's content stays, the modified count stays at
    // 1 and the user gets a message.
    for (BOOL packed : {FALSE, TRUE})
    {
        messages.clear();
        EXPECT_FALSE(d.SaveFile(path.c_str(), packed)) << packed;
        EXPECT_EQ(ReadWholeFile(path + "/inside"), "old bytes");
        EXPECT_EQ(d.modifiedCount, 1) << "reset only after success";
        EXPECT_FALSE(messages.empty());
    }
    EXPECT_TRUE(d.SaveFile(dir.file("fine.tn1").c_str(), FALSE));
    EXPECT_EQ(d.modifiedCount, 0);
}

TEST_F(DrawingFileTest, DamagedFilesGiveAMessageAndOpenNothing)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 40, 30);
    AddLine(*d.GetCurves(), 5, 5, 10, 10);
    const std::string plain = dir.file("whole.tn1");
    ASSERT_TRUE(d.SaveFile(plain.c_str(), FALSE));
    const std::string bytes = ReadWholeFile(plain);
    const std::string cut = dir.file("cut.tn1");
    // Begins with an empty file and goes on in steps of 7 bytes. As 7 is odd, the cuts fall at
    // changing places inside the 4-byte and 8-byte fields and not just between them. Each cut is
    // shorter than the whole, so none may load.
    for (size_t n = 0; n < bytes.size(); n += 7)
    {
        messages.clear();
        WriteWholeFile(cut, bytes.substr(0, n));
        CCadDrawing m;
        EXPECT_FALSE(m.LoadFile(cut.c_str(), TRUE, FALSE)) << n;
        EXPECT_FALSE(messages.empty()) << "cut at " << n;
        EXPECT_EQ(ReadWholeFile(cut), bytes.substr(0, n)) << "the file is not touched";
    }
    // A packed file whose archive is damaged.
    const std::string packed = dir.file("whole2.tn1");
    ASSERT_TRUE(d.SaveFile(packed.c_str(), TRUE));
    std::string zip = ReadWholeFile(packed);
    // The first cut leaves just the letters PK, the second ends soon after the start and the third
    // in the middle. A ZIP archive keeps its directory at the end, so all three lose it.
    for (size_t n : {size_t(2), size_t(40), zip.size() / 2})
    {
        messages.clear();
        WriteWholeFile(cut, zip.substr(0, n));
        CCadDrawing m;
        EXPECT_FALSE(m.LoadFile(cut.c_str(), TRUE, FALSE)) << n;
        EXPECT_FALSE(messages.empty());
    }
    EXPECT_TRUE(FilesWith("cut1").empty()) << "no temporary file is left";
}

TEST_F(DrawingFileTest, CamProjectKeepsItsToolpathList)
{
    CCamDrawing p;
    p.SetCurves("", nullptr);
    AddLine(*p.GetCurves(), 0, 0, 300, 200);
    CToolpath* t = p.toolpaths.AddNew();
    t->Name = "cut";
    // No object has the id 999. It is saved with the toolpath and dropped when the loaded list is
    // linked to the objects again.
    t->ObjectIds = {p.GetCurves()->GetAt(0)->id, 999};
    const std::string path = dir.file("job.tn2");
    ASSERT_TRUE(p.SaveFile(path.c_str(), FALSE));
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(bytes.substr(0, 9), std::string("tn2V0.03\0", 9));
    // The 22 bytes are the list's version, a count of 1 and the version of its first record, each
    // text led by its 4-byte length. The size is passed because the literal is full of zero bytes.
    EXPECT_NE(bytes.find(std::string("\x05\0\0\0v1.00\x01\0\0\0\x05\0\0\0v1.01", 22)), std::string::npos)
        << "the list block with its one record";
    CCamDrawing back;
    ASSERT_TRUE(back.LoadFile(path.c_str(), TRUE, FALSE));
    ASSERT_EQ(back.toolpaths.GetSize(), 1);
    EXPECT_EQ(back.toolpaths.GetAt(0)->Name, "cut");
    EXPECT_EQ(back.toolpaths.GetAt(0)->ObjectIds, std::vector<std::int32_t>{p.GetCurves()->GetAt(0)->id})
        << "relinked: the missing object is dropped";
    CRectD sheet;
    ASSERT_TRUE(back.GetSheetRect(&sheet));
    // Since -0.0 equals 0 in a comparison, this check accepts either sign.
    EXPECT_EQ(back.GetSheetOffset().x, -0.0);
    // The sheet depends on the object with id 1: once that is removed there is no rectangle to
    // return and the offset falls back to 0.
    back.GetCurves()->RemoveById(1);
    EXPECT_FALSE(back.GetSheetRect(&sheet));
    EXPECT_EQ(back.GetSheetOffset().x, 0);
}

// One line's corners, the factor in force before reading, and the factor and tolerance expected
// after each of the two rescaling stages.
struct RescaleCase
{
    double left, bottom, right, top;
    double startFactor;
    double headFactor, headTolerance;     // after the head extents
    double containerFactor, containerTol; // after the container rescaling
};

class ToleranceTest : public DrawingTest, public ::testing::WithParamInterface<RescaleCase>
{
};

TEST_P(ToleranceTest, CadRescaling)
{
    const RescaleCase c = GetParam();
    GeoSetTolerance(1e-6);
    GeoSetToleranceFactor(c.startFactor);
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), c.left, c.bottom, c.right, c.top);
    const std::string path = dir.file("tol.tn1");
    ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    // Tolerance and factor are global to the geometry kernel. They are set again so that nothing
    // done while building and saving the drawing reaches the reading stage.
    GeoSetTolerance(1e-6);
    GeoSetToleranceFactor(c.startFactor);
    CFile f(path.c_str(), CFile::modeRead);
    CString version;
    // Header and extents are read from the same open file, so ReadHeader must go first to leave
    // the position at the extents.
    ASSERT_TRUE(d.ReadHeader(&f, &version));
    d.ReadExtents(&f);
    EXPECT_NEAR(GeoGetToleranceFactor(), c.headFactor, c.headFactor * 1e-9);
    EXPECT_NEAR(GeoGetTolerance(), c.headTolerance, c.headTolerance * 1e-9);
    // The second stage measures the entities in the container and does not use the extents stored
    // in the file.
    d.RescaleToleranceFromContainer();
    EXPECT_NEAR(GeoGetToleranceFactor(), c.containerFactor, c.containerFactor * 1e-9);
    EXPECT_NEAR(GeoGetTolerance(), c.containerTol, c.containerTol * 1e-9);
}

// In the first case both stages agree. In the second the head leaves 10000 and 1e-6 alone, while
// the container stage lowers them to 1000 and 1e-7.
INSTANTIATE_TEST_SUITE_P(Drawings, ToleranceTest,
                         ::testing::Values(
                             // x reaching 250000: factor 250000, 0.02 / 250000 x 0.01 = 8e-10.
                             RescaleCase{0, 0, 250000, 10, 10000, 250000, 8e-10, 250000, 8e-10},
                             // Within TollUnits: S = 1000 leaves a factor of 10000 alone.
                             RescaleCase{1, 1, 1.01, 1.01, 10000, 10000, 1e-6, 1000, 1e-7}));

TEST_F(DrawingFileTest, CamRescalingDoublesTheFactor)
{
    GeoSetTolerance(1e-6);
    CCamDrawing p;
    p.SetCurves("", nullptr);
    AddLine(*p.GetCurves(), 0, 0, 300, 200);
    p.CommitUndo();
    // The longest reach is 300, and committing doubles it. 0.02 / 300 x 0.01 is about 6.7e-7, so
    // the cap of 1e-9 decides the tolerance.
    EXPECT_NEAR(GeoGetToleranceFactor(), 600, 1e-9);
    EXPECT_NEAR(GeoGetTolerance(), 1e-9, 1e-21) << "min(0.02 / 300 x 0.01, 1e-9)";
    const std::string path = dir.file("cam.tn2");
    ASSERT_TRUE(p.SaveFile(path.c_str(), FALSE));
    CFile f(path.c_str(), CFile::modeRead);
    CString version;
    ASSERT_TRUE(p.ReadHeader(&f, &version));
    p.ReadExtents(&f);
    // Reading the extents takes 300 without doubling and has the higher cap of 1e-8, which again
    // is less than 6.7e-7.
    EXPECT_NEAR(GeoGetToleranceFactor(), 300, 1e-9);
    EXPECT_NEAR(GeoGetTolerance(), std::min(0.02 / 300 * 0.01, 1e-8), 1e-20);
}

namespace
{
// A drawing whose references are loaded while its own load runs, as external references
// load the drawings they show.
class ReferringDrawing : public CCadDrawing
{
public:
    // Keeps a reference to the map and no copy, so the map must outlive the drawing and the inner
    // drawings made from it.
    explicit ReferringDrawing(const std::map<std::string, std::vector<std::string>>& refs) : m_refs(refs) {}
    int loadedReferences = 0;

protected:
    // Runs while this drawing's own load is still under way, so its path is still on the loading
    // stack when the references are opened; that is how a circle can be noticed.
    void AfterRead(BOOL ok) override
    {
        if (!ok)
            return;
        // The key is the path exactly as it was given to LoadFile; a drawing without an entry has
        // no references.
        auto it = m_refs.find(pathName.str());
        if (it == m_refs.end())
            return;
        for (const std::string& ref : it->second)
        {
            ReferringDrawing inner(m_refs);
            // A loaded reference counts as 1 plus those it loaded itself, a refused one as 0. Here
            // B gets 1 from C and nothing from A, so the outermost drawing gets 1 + 1 = 2.
            loadedReferences += inner.LoadFile(ref.c_str(), FALSE, TRUE) ? 1 + inner.loadedReferences : 0;
        }
    }

private:
    const std::map<std::string, std::vector<std::string>>& m_refs;
};
} // namespace

TEST_F(DrawingFileTest, CircularReferenceIsReportedOncePerPath)
{
    const std::string a = dir.file("a.tn1"), b = dir.file("b.tn1"), c = dir.file("c.tn1");
    // The files themselves are empty drawings; who refers to whom stands only in the map below.
    for (const std::string& p : {a, b, c})
    {
        CCadDrawing d;
        d.SetCurves("", nullptr);
        ASSERT_TRUE(d.SaveFile(p.c_str(), FALSE));
    }
    // A shows B; B shows A twice and C.
    const std::map<std::string, std::vector<std::string>> refs = {{a, {b}}, {b, {a, a, c}}};
    auto count = [&]
    {
        int shown = 0;
        for (const auto& m : messages)
            shown += m.find("circular reference") != std::string::npos;
        return shown;
    };
    ReferringDrawing top(refs);
    ASSERT_TRUE(top.LoadFile(a.c_str(), TRUE, TRUE));
    EXPECT_EQ(count(), 1) << "once for A";
    EXPECT_EQ(top.loadedReferences, 2) << "B and C load, the inner A does not";
    EXPECT_NE(messages.front().find(a), std::string::npos) << "the message names the path";
    ReferringDrawing again(refs);
    ASSERT_TRUE(again.LoadFile(a.c_str(), TRUE, TRUE));
    // The messages were not cleared, so 2 means one more report in the second load.
    EXPECT_EQ(count(), 2) << "a new load resets the warned list";
    // The stack is shared by all drawings. A path left on it would make a later load of the same
    // file look circular.
    EXPECT_EQ(CCadDrawing::CadLoadingStack().GetSize(), 0) << "every path leaves the stack";
}

// The CAD document: new drawings, opening drawings and DXF files, saving and the backup.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadDocTemplate.h"
#include "geokernel/GeoTolerance.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/TextStyle.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <thread>

namespace
{
using DocCadTest = CadEditorTest;

// Documents are created, opened, saved, backed up and closed, and their drawing, title, path and
// modified state are checked. File choosing, the recent list, the default sheet and the hand-over
// of a drawing go through CadDocumentSeams, whose functions the tests replace with lambdas that
// record calls or return fixed answers. Files are written to temporary folders, often as copies of
// fixtures. Tests that alter the style libraries or count windows also watch state outside the
// document, since that is shared with other drawings.
struct UnitCase
{
    int unitCode;
    const char* name;
    const char* abbreviation;
    double factor;
    double right, top, tolerance;
};

// The parameter interface is mixed in separately because CadEditorTest already supplies the test
// base class.
class DocCadUnitTest : public CadEditorTest, public ::testing::WithParamInterface<UnitCase>
{
};

TEST_P(DocCadUnitTest, NewDrawingTakesTheUnitHelpersUnitAndSheet)
{
    const UnitCase& c = GetParam();
    // Has to be set before OnNewDocument, which takes the unit while it builds the drawing.
    units.SetUnitCode(c.unitCode);
    CDocCad doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CCadDrawing* d = doc.GetDrawing();
    ASSERT_NE(d->GetCurves(), nullptr);
    EXPECT_EQ(d->GetCurves()->unitName, c.name);
    EXPECT_EQ(d->GetCurves()->unitAbbreviation, c.abbreviation);
    EXPECT_DOUBLE_EQ(d->GetCurves()->unitFactor, c.factor);
    EXPECT_DOUBLE_EQ(d->extents.left, 0);
    EXPECT_DOUBLE_EQ(d->extents.bottom, 0);
    EXPECT_DOUBLE_EQ(d->extents.right, c.right);
    EXPECT_DOUBLE_EQ(d->extents.top, c.top);
    EXPECT_DOUBLE_EQ(d->settings.tolerance, c.tolerance);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
}

// The sheet is the same in both rows, 297 by 210 mm, but its extents are in drawing units: 297 /
// 25.4 = 11.6929 and 210 / 25.4 = 8.2677 inches.
INSTANTIATE_TEST_SUITE_P(Units, DocCadUnitTest,
                         ::testing::Values(UnitCase{CDialUnitaMisura::kInches, "inch", "in", 25.4,
                                                    11.692913385826772, 8.267716535433072, 0.001},
                                           UnitCase{0, "millimeters", "mm", 1.0, 297, 210, 0.02}));

TEST_F(DocCadTest, DefaultSheetOfTheApplicationLeavesTheUnitAlone)
{
    // A hand-over of a sheet size: the drawing keeps the container's own unit.
    CadDocumentSeams().defaultSheetWidth = [] { return 500.0; };
    // Inches are chosen so that the "mm" found below proves this setting was not used.
    units.SetUnitCode(CDialUnitaMisura::kInches);
    CDocCad doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetDrawing()->GetCurves()->unitAbbreviation, "mm");
    // This differs from the 0.02 that a millimetre drawing gets when the unit helper decides.
    EXPECT_DOUBLE_EQ(doc.GetDrawing()->settings.tolerance, 0.001);
}

TEST_F(DocCadTest, UntitledTitleHasItsBlanksReplaced)
{
    // The string table's text with blanks, as a translation may have it.
    CDocCad doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle().Find(' '), -1);
}

// The libraries hold more than a new drawing takes; the drawing gets the first ones in order.
TEST_F(DocCadTest, NewDrawingSeedsAtMost70Linetypes11HatchesAnd2TextStyles)
{
    CLineTypeTable& lt = LineTypeLibrary();
    CHatchTable& hs = HatchLibrary();
    CTextStyleTable& ts = TextStyleLibrary();
    // The libraries outlive this test, so their sizes are kept in order to take the added entries
    // off again at the end.
    const int savedLt = lt.GetSize(), savedHs = hs.GetSize(), savedTs = ts.GetSize();
    // 75, 14 and 4 additions exceed the limits of 70, 11 and 2 even if the libraries were empty
    // before.
    for (int i = 0; i < 75; ++i)
    {
        CLineType t;
        t.name = FormatString("SEED_LT_%02d", i);
        lt.Add(t);
    }
    for (int i = 0; i < 14; ++i)
    {
        CHatchPattern p;
        p.name = FormatString("SEED_HS_%02d", i);
        hs.Add(p);
    }
    for (int i = 0; i < 4; ++i)
    {
        CTextStyle s;
        s.name = FormatString("SEED_TS_%02d", i);
        ts.Add(s);
    }
    // What the libraries hold first decides; remember those names.
    std::vector<CString> firstLt, firstHs, firstTs;
    for (int i = 0; i < 70; ++i)
        firstLt.push_back(lt.GetAt(i)->name);
    for (int i = 0; i < 11; ++i)
        firstHs.push_back(hs.GetAt(i)->name);
    for (int i = 0; i < 2; ++i)
        firstTs.push_back(ts.GetAt(i)->name);
    // A fresh container may bring entries of its own, so the limits below are counted on top of
    // these sizes.
    const int ltBefore = CGVKCurves().GetLinetypes()->GetSize();
    const int hsBefore = CGVKCurves().GetHatches()->GetSize();

    CDocCad doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CGVKCurves* c = doc.GetDrawing()->GetCurves();
    // An upper bound rather than an exact count, which also holds if a library name is already in
    // the container.
    EXPECT_LE(c->GetLinetypes()->GetSize(), ltBefore + 70);
    EXPECT_LE(c->GetHatches()->GetSize(), hsBefore + 11);
    for (const CString& n : firstLt)
        EXPECT_GE(c->GetLinetypes()->FindIndex(n), 0) << n.GetString();
    for (const CString& n : firstHs)
        EXPECT_GE(c->GetHatches()->FindIndex(n), 0) << n.GetString();
    for (const CString& n : firstTs)
        EXPECT_GE(c->GetTextStyles()->FindIndex(n), 0) << n.GetString();
    // The 71st linetype, the 12th hatch and the 3rd text style stay in the libraries.
    EXPECT_LT(c->GetLinetypes()->FindIndex(lt.GetAt(70)->name), 0);
    EXPECT_LT(c->GetHatches()->FindIndex(hs.GetAt(11)->name), 0);
    EXPECT_LT(c->GetTextStyles()->FindIndex(ts.GetAt(2)->name), 0);

    // Entries are removed from the end, where Add put them, until the remembered size is reached;
    // the earlier entries keep their positions.
    while (lt.GetSize() > savedLt)
        lt.RemoveAt(lt.GetSize() - 1);
    while (hs.GetSize() > savedHs)
        hs.RemoveAt(hs.GetSize() - 1);
    while (ts.GetSize() > savedTs)
        ts.RemoveAt(ts.GetSize() - 1);
}

TEST_F(DocCadTest, NewDrawingHoldsAPrintArea)
{
    CDocCad doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The print area is an ordinary object in the curve container, recognised by its non-null
    // print area data. A new drawing is therefore not empty.
    int areas = 0;
    for (CCadObject* o : *doc.GetDrawing()->GetCurves())
        areas += o->GetPrintAreaData() ? 1 : 0;
    EXPECT_EQ(areas, 1);
}

TEST_F(DocCadTest, HandoverSlotIsTakenOnceAndMarksTheDocumentModified)
{
    auto slot = std::make_unique<CGVKCurves>();
    MakePolyline(slot->AddNew(), {{0, 0}, {10, 10}});
    CString slotName = "Part_3";
    // Stands in for the sender. The name is written only while the slot is filled, and the move
    // empties the slot, so a second call returns null and leaves the name alone.
    CadDocumentSeams().takeHandover = [&slot, &slotName](CString* name)
    {
        if (slot)
            *name = slotName;
        // The explicit move is needed: slot is captured by reference, so it is not moved
        // implicitly, and a unique_ptr cannot be copied.
        return std::move(slot);
    };
    CDocCad first;
    ASSERT_TRUE(first.OnNewDocument());
    EXPECT_EQ(first.GetTitle(), "Part_3");
    EXPECT_TRUE(first.IsModified());
    // The document's flag and the drawing's own counter are separate, and a hand-over sets both.
    EXPECT_EQ(first.GetDrawing()->modifiedCount, 1);
    EXPECT_EQ(slot, nullptr);
    EXPECT_GE(first.GetDrawing()->GetCurves()->GetSize(), 1);

    // With the slot now empty, the next document starts as a plain new drawing.
    CDocCad second;
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(second.GetTitle(), "Untitled");
    EXPECT_FALSE(second.IsModified());
}

struct NameCase
{
    const char* title;
    const char* proposed;
};
class ProposedNameTest : public ::testing::TestWithParam<NameCase>
{
};
TEST_P(ProposedNameTest, TitleIsCutAtTheFirstForbiddenCharacter)
{
    EXPECT_EQ(CDocCad::ProposedFileName(GetParam().title), GetParam().proposed);
}
// The cut falls at a blank, #, %, semicolon, slash or backslash, and the extension follows what is
// left: "Part#2" becomes "Part.tn1". An empty title leaves the extension alone.
INSTANTIATE_TEST_SUITE_P(Names, ProposedNameTest,
                         ::testing::Values(NameCase{"Untitled", "Untitled.tn1"},
                                           NameCase{"Wing rib", "Wing.tn1"}, NameCase{"Part#2", "Part.tn1"},
                                           NameCase{"a%b", "a.tn1"}, NameCase{"a;b", "a.tn1"},
                                           NameCase{"dir/name", "dir.tn1"}, NameCase{"dir\\name", "dir.tn1"},
                                           NameCase{"", ".tn1"}));

// ---- open ----

struct OpenCase
{
    const char* fixture;
    const char* copyAs;
    bool opens;
    const char* title;
};
class DocCadOpenTest : public CadEditorTest, public ::testing::WithParamInterface<OpenCase>
{
};
// Each fixture is copied byte for byte under another name, so only the name varies. A valid DXF
// called notes.txt is refused, while BASIC.DXF opens.
TEST_P(DocCadOpenTest, ExtensionDecidesWithoutRegardToCase)
{
    const OpenCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.copyAs);
    WriteWholeFile(path, ReadWholeFile(Fixture(c.fixture)));
    std::vector<std::string> recent;
    CadDocumentSeams().addToRecentFiles = [&recent](const CString& p) { recent.push_back(p.GetString()); };
    CDocCad doc;
    CString p = path.c_str();
    EXPECT_EQ(doc.OnOpenDocument(p) != FALSE, c.opens);
    if (c.opens)
    {
        // The import may tell what it left out; nothing else is said.
        for (const std::string& m : messages)
            EXPECT_NE(m.find("not imported"), std::string::npos) << m;
        EXPECT_EQ(doc.GetTitle(), c.title);
        EXPECT_GT(doc.GetDrawing()->GetCurves()->GetSize(), 0);
        // The full path is recorded exactly once, while the title is the file name with its case
        // kept.
        EXPECT_EQ(recent, std::vector<std::string>{path});
        EXPECT_EQ(g_strActiveCadPath, path.c_str());
    }
    else
    {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Invalid file format");
        // A refused file must not enter the recent list.
        EXPECT_TRUE(recent.empty());
    }
}
INSTANTIATE_TEST_SUITE_P(Files, DocCadOpenTest,
                         ::testing::Values(OpenCase{"drawing/small.tn1", "small.tn1", true, "small.tn1"},
                                           OpenCase{"drawing/small.tn1", "SMALL.TN1", true, "SMALL.TN1"},
                                           OpenCase{"dxf/basic.dxf", "basic.dxf", true, "basic.dxf"},
                                           OpenCase{"dxf/basic.dxf", "BASIC.DXF", true, "BASIC.DXF"},
                                           OpenCase{"dxf/basic.dxf", "notes.txt", false, ""}));

TEST_F(DocCadTest, ImportedDxfIsSavedAsANewDrawingNotOverItsFile)
{
    TempDir dir;
    const std::string dxf = dir.file("part.dxf");
    WriteWholeFile(dxf, ReadWholeFile(Fixture("dxf/basic.dxf")));
    CDocCad doc;
    CString p = dxf.c_str();
    ASSERT_TRUE(doc.OnOpenDocument(p));
    std::vector<std::string> proposed;
    // An empty path stands for a cancelled dialog, so the save stops after the proposed name has
    // been recorded.
    CadDocumentSeams().chooseSavePath = [&proposed](const CString& name, const CString&)
    {
        proposed.push_back(name.GetString());
        return CString();
    };
    EXPECT_FALSE(doc.DoFileSave());
    ASSERT_EQ(proposed.size(), 1u);
    // The proposal keeps the folder and base name of the import and changes only the extension.
    EXPECT_EQ(proposed[0], dir.file("part.tn1"));
    // Comparing with the fixture shows that the imported file was not written to.
    EXPECT_EQ(ReadWholeFile(dxf), ReadWholeFile(Fixture("dxf/basic.dxf")));
}

// A damaged or truncated file: the reader's message, no window, the open drawing and the
// program-wide values unchanged.
TEST_F(DocCadTest, DamagedFilesOpenNoWindowAndChangeNoOpenDrawing)
{
    // A healthy drawing is open and active during all the failed attempts, so any damage to shared
    // state would show in it.
    CChildFrameCad* open = Show(DocumentWithLines({{0, 0, 1000, 1000}}));
    open->OnMDIActivate(true);
    // These values are program-wide, so a reader that sets them before it fails would alter the
    // open drawing too. They are compared exactly, as they must not change at all.
    const double toll = g_Opzioni.m_dTollUnits;
    const double kernel = GeoGetTolerance();
    const double factor = GeoGetToleranceFactor();
    const int objects = open->GetDocument()->GetDrawing()->GetCurves()->GetSize();
    const std::string good = ReadWholeFile(Fixture("drawing/small.tn1"));
    const std::string dxf = ReadWholeFile(Fixture("dxf/basic.dxf"));
    TempDir dir;
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    // The damage ranges from a drawing cut in half, or after 12 bytes, to an empty file. The
    // binary DXF text needs its explicit length of 22, because it ends in a zero byte that would
    // otherwise be dropped.
    const Case cases[] = {
        {"half.tn1", good.substr(0, good.size() / 2)},
        {"head.tn1", good.substr(0, 12)},
        {"garbage.tn1", std::string(300, '\x7f')},
        {"empty.tn1", std::string()},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\x00", 22) + std::string(40, '\xff')},
    };
    for (const Case& c : cases)
    {
        messages.clear();
        const std::string path = dir.file(c.name);
        WriteWholeFile(path, c.bytes);
        EXPECT_EQ(CCadDocTemplate::OpenDocument(area.get(), path.c_str()), nullptr) << c.name;
        EXPECT_FALSE(messages.empty()) << c.name;
        // The one window is that of the drawing opened at the start.
        EXPECT_EQ(area->subWindowList().size(), 1) << c.name;
        EXPECT_EQ(g_Opzioni.m_dTollUnits, toll) << c.name;
        EXPECT_EQ(GeoGetTolerance(), kernel) << c.name;
        EXPECT_EQ(GeoGetToleranceFactor(), factor) << c.name;
        EXPECT_EQ(open->GetDocument()->GetDrawing()->GetCurves()->GetSize(), objects) << c.name;
    }
}

TEST_F(DocCadTest, OpeningAnOpenPathActivatesItsWindow)
{
    TempDir dir;
    const std::string path = dir.file("a.tn1");
    WriteWholeFile(path, ReadWholeFile(Fixture("drawing/small.tn1")));
    // A new area without windows makes the count of 1 below refer to this file alone.
    area = std::make_unique<QMdiArea>();
    area->resize(800, 600);
    area->show();
    CChildFrameCad* first = CCadDocTemplate::OpenDocument(area.get(), path.c_str());
    ASSERT_NE(first, nullptr);
    // The same frame pointer comes back, so the second call neither reads the file into another
    // document nor adds a window.
    EXPECT_EQ(CCadDocTemplate::OpenDocument(area.get(), path.c_str()), first);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

// ---- save ----

TEST_F(DocCadTest, SaveAsWritesTheDrawingAndReadsBackTheSameObjects)
{
    TempDir dir;
    auto doc = DocumentWithLines({{0, 0, 10, 0}, {0, 0, 0, 10}});
    // Marked as changed first; otherwise the unmodified state after saving would prove nothing.
    doc->GetDrawing()->modifiedCount = 1;
    const std::string target = dir.file("saved.tn1");
    CadDocumentSeams().chooseSavePath = [&target](const CString&, const CString&)
    { return CString(target.c_str()); };
    ASSERT_TRUE(doc->DoFileSaveAs());
    // Saving under a new name moves the document to it: the path becomes the target and the title
    // its file name.
    EXPECT_EQ(doc->GetPathName(), target.c_str());
    EXPECT_EQ(doc->GetTitle(), "saved.tn1");
    EXPECT_FALSE(doc->IsDrawingModified());
    CDocCad back;
    CString p = target.c_str();
    ASSERT_TRUE(back.OnOpenDocument(p));
    // Only the number of objects is compared, not their geometry.
    EXPECT_EQ(back.GetDrawing()->GetCurves()->GetSize(), doc->GetDrawing()->GetCurves()->GetSize());
}

TEST_F(DocCadTest, CancelledSaveDialogWritesNothing)
{
    TempDir dir;
    auto doc = NewDocument();
    CadDocumentSeams().chooseSavePath = [](const CString&, const CString&) { return CString(); };
    EXPECT_FALSE(doc->DoFileSaveAs());
    // The folder must be completely empty, which rules out temporary files as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A failed save keeps the old file and the modified flag (the save used to clear the flag
// first and delete the chosen file afterwards).
TEST_F(DocCadTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    TempDir dir;
    const std::string folder = dir.file("locked/");
    std::filesystem::create_directories(folder);
    const std::string target = folder + "old.tn1";
    // The old file has to be written before the folder is locked.
    WriteWholeFile(target, "the old drawing");
    auto doc = DocumentWithLines({{0, 0, 5, 5}});
    // Flag and counter are both set, since a failed save must leave each of them as it was.
    doc->SetModifiedFlag(TRUE);
    doc->GetDrawing()->modifiedCount = 3;
    ReadOnlyFolder locked(folder);
    // Some accounts, such as root, can write in spite of the permissions; the save would then
    // succeed and the test would have nothing to show.
    if (locked.writable())
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    CadDocumentSeams().chooseSavePath = [&target](const CString&, const CString&)
    { return CString(target.c_str()); };
    EXPECT_FALSE(doc->DoFileSaveAs());
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(ReadWholeFile(target), "the old drawing");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsDrawingModified());
    EXPECT_EQ(doc->GetDrawing()->modifiedCount, 3);
    // The document had no path before, and a failed save must not give it the chosen one.
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
}

// ---- backup ----

TEST_F(DocCadTest, BackupRunsOnceAtATimeAndClosingWaitsForIt)
{
    auto doc = NewDocument();
    // StartBackup marks the backup active and hands its body to the fixture's threads list instead
    // of running it. The state therefore holds still for the checks, and a second start is
    // refused.
    EXPECT_TRUE(doc->StartBackup());
    EXPECT_TRUE(doc->IsBackupActive());
    EXPECT_FALSE(doc->StartBackup());
    ASSERT_EQ(threads.size(), 1u);
    // The body runs on "its thread" while the document closes.
    std::thread worker(std::move(threads[0]));
    threads.clear();
    doc->OnCloseDocument();
    EXPECT_FALSE(doc->IsBackupActive());
    // A std::thread that is destroyed while still joinable ends the program, so the join is
    // required even though the backup is over.
    worker.join();
}
} // namespace

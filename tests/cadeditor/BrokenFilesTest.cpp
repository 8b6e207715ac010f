// Files that are not what their names say: each opens no drawing, or a partial one only
// when the user asks for it, with one message that names the file and what is wrong, and
// none of them enters the recent-file list.
#include "CadEditorTestSupport.h"

#include <filesystem>
#include <random>

namespace
{
// The base constructor has already reset the seams and installed a handler that answers IDOK to
// all boxes. This fixture puts its own recorders on top, so a test can read what the user would
// have seen and steer the reply through answer.
class BrokenFilesTest : public CadEditorTest
{
protected:
    // SetUp runs after the base constructor, so these two assignments win over its defaults. The
    // base destructor clears both again, which matters because the lambdas hold this.
    void SetUp() override
    {
        CadDocumentSeams().addToRecentFiles = [this](const CString& path)
        { recent.push_back(path.GetString()); };
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                // The low four bits of the type hold the button set and the icon flags lie above
                // them, so they are masked off first: MB_YESNO with MB_ICONWARNING is 0x34, and
                // 0x34 & 0xF is 4, which is MB_YESNO.
                return (type & 0xF) == MB_YESNO ? answer : IDOK;
            });
    }
    // Opens the file as the Open command does; true when a drawing opened.
    bool Open(const std::string& path)
    {
        // The document lives for this call alone, so the objects have to be counted here, before
        // it is destroyed. Each Open starts from a fresh document and cannot see what an earlier
        // one read.
        CDocCad doc;
        CString p = path.c_str();
        opened = doc.OnOpenDocument(p) != FALSE;
        objects = 0;
        // Null entries, erased objects and the print area are left out, so the count can be
        // compared with the entities written to the file.
        if (CGVKCurves* c = doc.GetDrawing()->GetCurves())
            for (CCadObject* o : *c)
                objects += o && !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA ? 1 : 0;
        return opened;
    }
    // The standard fixes the sequence of mt19937 for a given seed, so the same bytes come back in
    // each run and a failure can be repeated.
    static std::string Random(size_t n, unsigned seed)
    {
        std::string s(n, '\0');
        std::mt19937 rng(seed);
        for (char& c : s)
            c = static_cast<char>(rng() & 0xFF);
        return s;
    }
    // Three lines, as a writer of another program would leave them.
    static std::string ThreeLines()
    {
        // There is an ENTITIES section but no header or tables. The lines run from (0, 0) to (5,
        // 5), from (10, 0) to (15, 5) and from (20, 0) to (25, 5).
        std::string s = "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 3; ++i)
            s += "0\nLINE\n8\n0\n10\n" + std::to_string(i * 10) + "\n20\n0\n11\n" +
                 std::to_string(i * 10 + 5) + "\n21\n5\n";
        return s + "0\nENDSEC\n0\nEOF\n";
    }

    TempDir dir;
    std::vector<std::string> recent;
    // The reply to yes/no boxes. With No as the default, a partial drawing opens only in a test
    // that asks for it.
    int answer = IDNO;
    bool opened = false;
    int objects = 0;
};
} // namespace

TEST_F(BrokenFilesTest, DxfThatIsNoDxfOpensNothingWithOneMessage)
{
    // A directory with a DXF name: the path exists, so this is a different failure from the
    // missing file.
    std::filesystem::create_directory(dir.file("folder.dxf"));
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty.dxf", "", "empty"},
        {"random.dxf", Random(5000, 7), "not a DXF file"},
        {"letter.dxf", "Dear builder,\nthe plans follow.\n", "DXF"},
        {"missing.dxf", "", "No such file"},
        {"folder.dxf", "", "not a regular file"},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.file(c.name);
        // The missing file must not be created, and the folder already stands under its name, so
        // neither is written.
        if (std::string(c.name) != "missing.dxf" && std::string(c.name) != "folder.dxf")
            WriteWholeFile(path, c.bytes);
        messages.clear();
        EXPECT_FALSE(Open(path)) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.says), std::string::npos) << messages[0];
    }
    EXPECT_TRUE(recent.empty());
}

TEST_F(BrokenFilesTest, CutDxfIsOfferedWithAWarningAndStaysOutOfTheRecentList)
{
    const std::string whole = ThreeLines();
    WriteWholeFile(dir.file("whole.dxf"), whole);
    // The control case: the uncut text opens without a message, so a later failure comes from the
    // cut. It also leaves one entry in recent, the baseline for the last check.
    ASSERT_TRUE(Open(dir.file("whole.dxf")));
    EXPECT_EQ(objects, 3);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(recent.size(), 1u) << "a whole file enters the list";

    // Cut after the second line: the warning names the file; No opens nothing.
    const std::string cut = whole.substr(0, whole.find("0\nLINE", whole.find("0\nLINE", 30) + 1));
    // The first LINE starts at position 21, so a search from 30 finds the second, at 52, and the
    // outer search finds the third. The cut text holds two whole lines and has neither ENDSEC nor
    // EOF.
    WriteWholeFile(dir.file("cut.dxf"), cut);
    messages.clear();
    answer = IDNO;
    EXPECT_FALSE(Open(dir.file("cut.dxf")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(dir.file("cut.dxf")), std::string::npos);
    EXPECT_NE(messages[0].find("not complete"), std::string::npos) << messages[0];
    // Yes opens what was read, and only that.
    messages.clear();
    answer = IDYES;
    EXPECT_TRUE(Open(dir.file("cut.dxf")));
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(messages.size(), 1u) << "the warning and nothing more";
    EXPECT_EQ(recent.size(), 1u) << "a partial read does not enter the list";
}

TEST_F(BrokenFilesTest, BrokenDrawingFilesSayWhatIsWrong)
{
    const std::string good = ReadWholeFile(Fixture("drawing/small.tn1"));
    // Guards the cuts below: with fewer than three bytes, size() - 3 would wrap round and substr
    // would return the whole text.
    ASSERT_GT(good.size(), 200u);
    WriteWholeFile(dir.file("good.tn1"), good);
    ASSERT_TRUE(Open(dir.file("good.tn1")));
    ASSERT_TRUE(messages.empty());
    // Forgets whatever opening the good file added, so the final check speaks of the broken files
    // alone.
    recent.clear();
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The cuts come from a file that has just opened without a message. The one that lacks only
    // its last three bytes shows that damage at the very end is noticed too.
    const Case cases[] = {
        {"half.tn1", good.substr(0, good.size() / 2)},
        {"nearly.tn1", good.substr(0, good.size() - 3)},
        {"empty.tn1", ""},
        {"random.tn1", Random(3000, 11)},
    };
    for (const Case& c : cases)
    {
        WriteWholeFile(dir.file(c.name), c.bytes);
        messages.clear();
        EXPECT_FALSE(Open(dir.file(c.name))) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        // The user must be told about the file, not about a handle that was used after the open or
        // read had failed.
        EXPECT_EQ(messages[0].find("Invalid file handle"), std::string::npos)
            << c.name << ": " << messages[0];
        EXPECT_NE(messages[0].find(c.name), std::string::npos) << messages[0];
    }
    EXPECT_TRUE(recent.empty());
}

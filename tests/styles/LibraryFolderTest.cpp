// Library folders: missing folders, file names made from style names, saves through
// temporary files, the listing order, the installation copies and the start-up loader.
#include "StyleTestSupport.h"
#include "TempDir.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"
#include "styles/StyleLibraries.h"
#include "styles/TextStyle.h"

#include <dirent.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// Lists folders as well as files, by bare name. The set makes comparisons independent of the order
// in which the directory is walked.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Makes a linetype of two equal steps, flagged 1 and 0. It has to be non-solid, since a solid one
// ignores its dashes. The length is derived, so it is worked out after both steps are in: a dash
// of 2 gives 4.
std::unique_ptr<CLineType> Dashed(const char* name, double dash)
{
    auto lineType = std::make_unique<CLineType>(name);
    lineType->solid = 0;
    lineType->AddDash(dash, 0, 1);
    lineType->AddDash(dash, 0, 0);
    lineType->CalcPatternLength();
    return lineType;
}
} // namespace

class LibraryFolderTest : public StyleTest
{
};

TEST_F(LibraryFolderTest, MissingFolderChangesNothing)
{
    const CString missing = "/nonexistent-hollam-folder/LinePatterns/";
    CLineTypeTable lineTypes;
    // This entry shows that a failed load does not clear the table first. The text and dimension
    // tables below keep the one entry they start with.
    lineTypes.Add(CLineType("Kept"));
    EXPECT_FALSE(lineTypes.LoadLibraryFolder(missing));
    EXPECT_EQ(lineTypes.GetSize(), 1);
    CHatchTable hatches;
    EXPECT_FALSE(hatches.LoadLibraryFolder(missing));
    CTextStyleTable texts;
    EXPECT_FALSE(texts.LoadLibraryFolder(missing));
    EXPECT_EQ(texts.GetSize(), 1);
    CDimStyleTable dims;
    EXPECT_FALSE(dims.LoadLibraryFolder(missing));
    EXPECT_EQ(dims.GetSize(), 1);
    CSymbolTable symbols;
    EXPECT_FALSE(symbols.LoadLibraryFolder(missing));
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryFolderTest, UnsafeNamesNeverReachAPath)
{
    TempDir dir;
    // The library lies one level below the temporary folder, so a name such as "../Escape" taken
    // literally would leave a file in a place the test can list.
    fs::create_directories(dir.file("lib"));
    const std::string lib = dir.file("lib/");
    // Covers both kinds of slash, the drive colon, a parent folder name, the escape character
    // itself and an empty name. "plain.name" is the ordinary case, whose single dot needs no
    // escape.
    const char* names[] = {"../Escape", "a/b", "back\\slash", "C:drive", "..", "50%", "", "plain.name"};
    CLineTypeTable lineTypes;
    for (const char* name : names)
    {
        auto lineType = Dashed(name, 2);
        lineTypes.AddOwned(lineType);
    }
    ASSERT_TRUE(lineTypes.SaveLibraryFolder(lib.c_str()));
    EXPECT_EQ(FilesIn(dir.path()), std::set<std::string>{"lib"}) << "nothing written beside the folder";
    for (const std::string& file : FilesIn(lib))
        EXPECT_EQ(file.find('/'), std::string::npos) << file;

    CLineTypeTable read;
    ASSERT_TRUE(read.LoadLibraryFolder(lib.c_str()));
    EXPECT_EQ(read.GetSize(), lineTypes.GetSize());
    for (const char* name : names)
    {
        BOOL found = FALSE;
        // An empty name is looked for by walking the table, the others through the name map.
        if (*name)
            read.FindIndex(name, &found);
        else
            for (const auto& lt : read)
                found = found || lt->name.IsEmpty();
        EXPECT_TRUE(found) << "the style keeps its own name: '" << name << "'";
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryFolderTest, TitlesAndNamesRoundTrip)
{
    struct Case
    {
        const char* name;
        const char* title;
    };
    // Special characters become % and two hex digits. In "../x" the first dot stays, the second
    // becomes %2E and the slash %2F, giving ".%2E%2Fx". A single dot as in "x.y" is kept, % itself
    // is escaped so that decoding is unambiguous, and an empty name gets the title "%00".
    const Case cases[] = {{"Dashed", "Dashed"}, {"../x", ".%2E%2Fx"}, {"a:b\\c", "a%3Ab%5Cc"}, {"", "%00"},
                          {"...", ".%2E%2E"},   {"5%", "5%25"},       {"x.y", "x.y"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(StyleFileTitle(c.name), c.title) << c.name;
        EXPECT_EQ(StyleNameFromPath(CString("/lib/") + c.title + ".lnp"), c.name) << c.title;
    }
    // Titles of files made elsewhere keep their text.
    EXPECT_EQ(StyleNameFromPath("/lib/100%.lnp"), "100%");
    // Decoding %41 would give "aA", a name whose letters need no escape and which would not lead
    // back to this title. Such a sequence is therefore left as text.
    EXPECT_EQ(StyleNameFromPath("/lib/a%41.lnp"), "a%41");
}

TEST_F(LibraryFolderTest, SaveRemovesOnlyTheFilesOfRemovedStyles)
{
    TempDir dir;
    WriteWholeFile(dir.file("Old.lnp"), "stale");
    // Differs from the style "Dashed" in case alone. After the save just the spelling of the
    // style's name may remain.
    WriteWholeFile(dir.file("dashed.lnp"), "other spelling");
    WriteWholeFile(dir.file("Notes.txt"), "kept");
    // A folder with the library extension is no style file, so the clean-up has to leave it alone.
    fs::create_directories(dir.file("Sub.lnp"));
    CLineTypeTable lineTypes;
    for (const char* name : {"Dashed", "Dotted"})
    {
        auto lt = Dashed(name, 1);
        lineTypes.AddOwned(lt);
    }
    ASSERT_TRUE(lineTypes.SaveLibraryFolder(dir.path().c_str()));
    EXPECT_EQ(FilesIn(dir.path()),
              (std::set<std::string>{"Dashed.lnp", "Dotted.lnp", "Notes.txt", "Sub.lnp"}));

    lineTypes.RemoveByName("Dotted");
    ASSERT_TRUE(lineTypes.SaveLibraryFolder(dir.path().c_str()));
    EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"Dashed.lnp", "Notes.txt", "Sub.lnp"}));
}

TEST_F(LibraryFolderTest, FailedSaveKeepsTheFolder)
{
    TempDir dir;
    CLineTypeTable lineTypes;
    for (const char* name : {"A", "B", "C"})
    {
        auto lt = Dashed(name, 1);
        lineTypes.AddOwned(lt);
    }
    ASSERT_TRUE(lineTypes.SaveLibraryFolder(dir.path().c_str()));
    std::string before = ReadWholeFile(dir.file("A.lnp"));
    // "C" leaves the table, so a successful save would delete C.lnp. That file is the sign of
    // whether removal began.
    lineTypes.RemoveByName("C");
    // Without a change the new A.lnp would have the same bytes as the old one, and the last check
    // could not tell whether it had been written.
    lineTypes.Find("A")->description = "changed";
    // B's place is taken by a folder, so B cannot be written.
    fs::remove(dir.file("B.lnp"));
    fs::create_directories(dir.file("B.lnp"));
    EXPECT_FALSE(lineTypes.SaveLibraryFolder(dir.path().c_str()));
    EXPECT_TRUE(SawFileError());
    EXPECT_TRUE(fs::exists(dir.file("B.lnp")));
    EXPECT_TRUE(fs::exists(dir.file("C.lnp"))) << "no removal before every file is written";
    EXPECT_NE(ReadWholeFile(dir.file("A.lnp")), before) << "A was written whole before the failure";
}

TEST_F(LibraryFolderTest, SaveWritesNoPlantedLinkAndKeepsTheMode)
{
    TempDir dir;
    CLineTypeTable lineTypes;
    auto lt = Dashed("A", 1);
    lineTypes.AddOwned(lt);
    ASSERT_TRUE(lineTypes.SaveLibraryFolder(dir.path().c_str()));
    ::chmod(dir.file("A.lnp").c_str(), 0600);
    // Should a save open one of the linked names below for writing, its output would land in this
    // file and replace "keep".
    WriteWholeFile(dir.file("victim"), "keep");
    // Links at every name a writer might take beside the file.
    for (const char* name : {"A.lnp.~tmp", "A.lnp.tmp", "A.lnp.temp"})
        fs::create_symlink(dir.file("victim"), dir.file(name));
    lineTypes.Find("A")->description = "changed";
    ASSERT_TRUE(lineTypes.SaveLibraryFolder(dir.path().c_str()));
    EXPECT_EQ(ReadWholeFile(dir.file("victim")), "keep");
    struct stat st;
    ASSERT_EQ(::stat(dir.file("A.lnp").c_str(), &st), 0);
    // The mask drops the file type bits. A file newly put in the old one's place would get default
    // permissions, so finding 0600 shows that the mode was carried over.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CLineTypeTable back;
    ASSERT_TRUE(back.LoadLibraryFolder(dir.path().c_str()));
    EXPECT_EQ(back.Find("A")->description, CString("changed"));
}

TEST_F(LibraryFolderTest, PipesInAFolderAreRefusedWithoutBlocking)
{
    TempDir dir;
    ASSERT_TRUE(Dashed("Good", 1)->SaveToFile(dir.file("Good.lnp").c_str()));
    // Opening a pipe for reading normally waits for a writer, and none comes here. A loader that
    // simply opened each match would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("Pipe.lnp").c_str(), 0600), 0);
    CLineTypeTable lineTypes;
    lineTypes.LoadLibraryFolder(dir.path().c_str());
    EXPECT_NE(lineTypes.Find("Good"), nullptr);
    EXPECT_EQ(lineTypes.Find("Pipe"), nullptr);
    // The family file is opened under a fixed name, not through the folder listing, so it needs
    // its own check against pipes.
    ASSERT_EQ(::mkfifo(dir.file(kFamiliesFileName).c_str(), 0600), 0);
    CHatchTable hatches;
    EXPECT_FALSE(hatches.ReadFamilies(dir.path().c_str()));
}

TEST_F(LibraryFolderTest, FilesLoadInNameOrder)
{
    TempDir dir;
    // Made in an order the listing would not keep.
    for (const char* name : {"delta", "Bravo", "alpha", "Charlie", "bravo2"})
    {
        ASSERT_TRUE(Dashed(name, 1)->SaveToFile(dir.file(std::string(name) + ".lnp").c_str()));
    }
    // The extension matches without regard to case. The bytes are those of "alpha", but library
    // files hold no name, so the style is called "Upper" after its file.
    WriteWholeFile(dir.file("Upper.LNP"), ReadWholeFile(dir.file("alpha.lnp")));
    CLineTypeTable lineTypes;
    ASSERT_TRUE(lineTypes.LoadLibraryFolder(dir.path().c_str()));
    std::vector<std::string> order;
    for (const auto& lt : lineTypes)
        order.push_back(lt->name.str());
    // The order ignores case. Plain byte order would put "Bravo" and "Charlie" before "alpha".
    EXPECT_EQ(order, (std::vector<std::string>{"alpha", "Bravo", "bravo2", "Charlie", "delta", "Upper"}));
}

TEST_F(LibraryFolderTest, DuplicateAndBrokenFilesAreDropped)
{
    TempDir dir;
    ASSERT_TRUE(Dashed("Dash", 1)->SaveToFile(dir.file("Dash.lnp").c_str()));
    // The length says 5 but four bytes follow: "v1." and the literal's closing zero. The explicit
    // size of 8 is needed because the string would otherwise end at the first zero byte.
    WriteWholeFile(dir.file("Broken.lnp"), std::string("\x05\x00\x00\x00v1.", 8));
    CLineTypeTable lineTypes;
    ASSERT_TRUE(lineTypes.LoadLibraryFolder(dir.path().c_str()));
    ASSERT_EQ(lineTypes.GetSize(), 1);
    EXPECT_EQ(lineTypes.GetAt(0)->name, "Dash");
    EXPECT_TRUE(SawFileError());
}

TEST_F(LibraryFolderTest, InstallationCopiesAreTheWritersOutput)
{
    TempDir dir;
    // Writes the libraries afresh for comparison with the installed copies. A change in the
    // writers' output or in the supplied styles therefore means making the installed files again.
    ASSERT_TRUE(WriteInstallationLibraries(dir.path().c_str()));
    const std::string installed = HOLLAM_STYLE_INSTALLATION;
    for (const char* folder : {"LinePatterns", "HatchStyles", "TextStyles", "DimensionStyles"})
    {
        std::set<std::string> made = FilesIn(dir.file(folder));
        // Two empty sets would compare equal below, so an empty folder has to fail here.
        EXPECT_FALSE(made.empty()) << folder;
        EXPECT_EQ(FilesIn(installed + folder), made) << folder;
        for (const std::string& name : made)
            EXPECT_EQ(ReadWholeFile(installed + folder + "/" + name),
                      ReadWholeFile(dir.file(folder) + "/" + name))
                << folder << "/" << name;
    }
}

TEST_F(LibraryFolderTest, LoaderFillsTheFiveLibraries)
{
    const std::string installed = HOLLAM_STYLE_INSTALLATION;
    TempDir emptySymbols;
    LoadStyleLibrary(StyleLibrary::LineTypes, (installed + "LinePatterns/").c_str());
    LoadStyleLibrary(StyleLibrary::Hatches, (installed + "HatchStyles/").c_str());
    LoadStyleLibrary(StyleLibrary::TextStyles, (installed + "TextStyles/").c_str());
    LoadStyleLibrary(StyleLibrary::DimensionStyles, (installed + "DimensionStyles/").c_str());
    LoadStyleLibrary(StyleLibrary::Symbols, emptySymbols.path().c_str());
    EXPECT_TRUE(messages.empty());

    // The counts here and below follow the installed files, so adding or removing a style there
    // changes them.
    EXPECT_EQ(LineTypeLibrary().GetSize(), 11);
    EXPECT_EQ(LineTypeLibrary().GetAt(0)->name, "Border");
    EXPECT_DOUBLE_EQ(LineTypeLibrary().Find("Dashed")->patternLength, 18.0);
    EXPECT_EQ(LineTypeLibrary().Find("Zig zag")->hasOffsets, 1);
    EXPECT_EQ(HatchLibrary().GetSize(), 9);
    EXPECT_EQ(HatchLibrary().Find("Brick")->lines.GetSize(), 2);
    EXPECT_EQ(HatchLibrary().GetFamilies().GetSize(), 4);
    ASSERT_EQ(TextStyleLibrary().GetSize(), 2);
    EXPECT_EQ(TextStyleLibrary().GetAt(0)->name, "Notes");
    EXPECT_EQ(TextStyleLibrary().GetAt(1)->name, "Standard");
    ASSERT_EQ(DimStyleLibrary().GetSize(), 1);
    // IsEqual ignores the name, so this compares the installed values with the constructor's
    // defaults. It relies on the unit factor being 1.0, as another factor would divide those
    // defaults.
    EXPECT_TRUE(DimStyleLibrary().GetAt(0)->IsEqual(CDimStyle()));
    // Symbols have no built-in entry: an empty folder gives an empty table, where a dimension
    // style table would gain its "Standard".
    EXPECT_EQ(SymbolLibrary().GetSize(), 0);
}

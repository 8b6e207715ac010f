// The project object: defaults, the exit question, and load and save through the project
// folder's settings file and outline drawing.
#include "FileSizeLimit.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/MessageBox.h"
#include "project/IniLists.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Drives CProgetto against a temporary folder tree and judges it by the files it leaves, the
// message boxes it raises and the values it holds. SetUp points the program's global folder names
// into dir and replaces the message box by a handler that logs the text in messages and returns
// answer. A test therefore sets answer before the call that may ask, and clears messages before it
// counts. The parameterised suites below derive from this class to share the folders and the log.
// TearDown undoes the global settings, which outlive the fixture object.
class Project : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        fs::create_directory(dir.file("archive"));
        fs::create_directory(dir.file("work"));
        fs::create_directory(dir.file("user"));
        fs::create_directory(dir.file("templates"));
        // The global folder names and archive end in a slash, and so does the result of Folder(),
        // so a name can be appended directly.
        g_strOutlineTemplatesFolder = (dir.file("templates") + "/").c_str();
        archive = (dir.file("archive") + "/").c_str();
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        g_strUserDataFolder = (dir.file("user") + "/").c_str();
        // The handler captures this, so it must be taken out again before the fixture object is
        // destroyed; TearDown does that.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                // Stored as a std::string, so the text outlasts the CString passed to the handler.
                messages.push_back(static_cast<const char*>(text));
                return answer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
        g_strOutlineTemplatesFolder = "";
        // Some tests install a progress factory or a name dialog whose lambda refers to locals of
        // the test body. Those locals are gone by now, so both hooks must be emptied before
        // another test opens or saves a project.
        SetModelProgressFactory({});
        CProgetto::SetNewNameDialog({});
    }
    std::string Template(const char* name) const { return dir.file("templates/") + name; }
    std::string Folder(const char* name) const { return dir.file("archive/") + name + "/"; }
    // Gives the raw bytes of the file, so two results can be compared to show that a save changed
    // nothing at all.
    std::string Settings(const char* name) const { return ReadWholeFile(Folder(name) + "Settings.ini"); }
    // A saved project of that name with a few formers.
    void MakeSaved(const char* name)
    {
        // An empty name makes a new project; the folder appears in the archive with the save. The
        // project ends with this helper, so a test that opens the name afterwards gets its values
        // from disk.
        CProgetto p(archive, "", 1);
        p.ProjectName = name;
        p.LunghezzaMM = 800;
        p.Formers.AddNew()->PosPerc = 0.1;
        p.Formers.AddNew()->PosPerc = 0.9;
        // A failed ASSERT leaves just this helper and not the calling test, which then goes on
        // with its own checks.
        ASSERT_TRUE(p.SaveChecked(false));
    }

    TempDir dir;
    CString archive;
    std::vector<std::string> messages;
    // What the next message box returns. The start value is neither IDYES nor IDNO, so a test that
    // depends on one of these sets it itself.
    int answer = IDOK;
};
} // namespace

TEST_F(Project, NewProjectDefaults)
{
    CProgetto p(archive, "", 1);
    // An empty name marks the project as new; one opened by name from the archive has 0 here.
    EXPECT_EQ(p.NewProject, 1);
    EXPECT_EQ(p.LunghezzaMM, 1000.0);
    EXPECT_EQ(p.AltezzaApproxMM, 150.0);
    EXPECT_EQ(p.LarghezzaApproxMM, 100.0);
    EXPECT_EQ(p.Punto2ImmagineSidePixel.x, 900);
    EXPECT_EQ(p.yImmagineFullTopPixel, 500);
    EXPECT_EQ(p.ImmagineFullSizePixelCy, 800);
    EXPECT_EQ(p.x2ImmagineFullMM, 1100.0);
    EXPECT_EQ(p.Scaletto_FWMM[1], 200.0);
    EXPECT_EQ(p.Scaletto_SMaxLengthMM[0], 500.0);
    EXPECT_EQ(p.m_ScalettoRefSparIdB[1], 0);
    EXPECT_EQ(p.USA_STL_PER_PREVIEW_FIANCATE, 1);
    EXPECT_EQ(p.SpessoreCoperturaUniformeMM, 3.0);
    // The expected Id by position in MatDef. The index is streamed into the failure text because
    // several entries share the same Id.
    const int ids[10] = {9, 9, 5, 3, 23, 9, 12, 9, 9, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p.MatDef[i].Id, ids[i]) << i;
    // An ASSERT, since the next line dereferences the drawing.
    ASSERT_NE(p.GetOutlineDrawing(), nullptr);
    // A borrowed pointer: the drawing owns its curves, so c is good for as long as p keeps that
    // drawing.
    CGVKCurves* c = p.GetOutlineDrawing()->curves.get();
    for (const char* layer :
         {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT", "FORMERS", "WING_FAIRINGS_VERT"})
        EXPECT_GE(outline::FindLayer(*c, layer), 0) << layer;
    // FindLayer returns an index from 0 up for a layer that exists and a negative number for one
    // that doesn't. The canopy layer isn't among those a new project starts with.
    EXPECT_LT(outline::FindLayer(*c, "CANOPY_SLOTS"), 0);
    EXPECT_FALSE(LiveOn(*c, "SIDE_UPPER").empty());
    // The two former lists differ here: Formers points back to its project, DenseFormers has no
    // owner.
    EXPECT_EQ(p.Formers.Owner, &p);
    EXPECT_EQ(p.DenseFormers.Owner, nullptr);
}

// One row of the exit table: the state and the user's answer go in; the return value, the
// SaveOnExit flag and the number of questions are expected out.
struct ExitCase
{
    const char* name;
    int modified;
    int answer;
    BOOL result;
    int saveOnExit;
    size_t questions;
};

class ExitQuestion : public Project, public testing::WithParamInterface<ExitCase>
{
};

TEST_P(ExitQuestion, AsksOnlyWhenModified)
{
    CProgetto p(archive, "", 0);
    // Set after construction, because this flag decides whether QueryExit asks at all.
    p.Modified = GetParam().modified;
    answer = GetParam().answer;
    // The answer has two effects: the return value says whether the exit goes on, SaveOnExit
    // whether the data is to be saved. "No" gives TRUE with 0, "Cancel" gives FALSE with 0.
    EXPECT_EQ(p.QueryExit(), GetParam().result);
    EXPECT_EQ(p.SaveOnExit, GetParam().saveOnExit);
    ASSERT_EQ(messages.size(), GetParam().questions);
    // The unmodified case raises no question, so there is no first message to look at.
    if (!messages.empty())
    {
        EXPECT_EQ(messages[0], "You asked to exit the Wizard, do you want to save actual data?");
    }
}

// The unmodified row answers IDCANCEL on purpose: if the question were asked after all, the result
// would be FALSE instead of the expected TRUE.
INSTANTIATE_TEST_SUITE_P(Cases, ExitQuestion,
                         testing::Values(ExitCase{"unmodified", 0, IDCANCEL, TRUE, 0, 0},
                                         ExitCase{"yes", 1, IDYES, TRUE, 1, 1},
                                         ExitCase{"no", 1, IDNO, TRUE, 0, 1},
                                         ExitCase{"cancel", 1, IDCANCEL, FALSE, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Project, FastSparPreviewIsFoundAgainByTheNextProject)
{
    {
        // The block ends p before q is made, so the 1 that q finds must have been kept outside the
        // project object.
        CProgetto p(archive, "", 0);
        EXPECT_EQ(p.FAST_SPAR_PREVIEW, 0);
        p.FAST_SPAR_PREVIEW = 1;
    }
    CProgetto q(archive, "", 0);
    EXPECT_EQ(q.FAST_SPAR_PREVIEW, 1);
    // A bare project touches no program setting.
    {
        // A default-constructed project belongs to no archive. If its 0 reached the program
        // settings, r below would read 0 instead of 1.
        CProgetto bare;
        bare.FAST_SPAR_PREVIEW = 0;
    }
    CProgetto r(archive, "", 0);
    EXPECT_EQ(r.FAST_SPAR_PREVIEW, 1);
}

TEST_F(Project, StatusColourIsLimited)
{
    CProgetto p;
    // The limits are 0 and 2: the setter stores 5 as 2 and -1 as 0. The getter limits as well, so
    // a 7 written straight into the field still reads as 2.
    p.SetStatusColour(5);
    EXPECT_EQ(p.StatusColour, 2);
    p.SetStatusColour(-1);
    EXPECT_EQ(p.StatusColour, 0);
    p.StatusColour = 7;
    EXPECT_EQ(p.GetStatusColour(), 2);
}

TEST_F(Project, SaveAndLoadKeepEveryValueAndUnreadKeys)
{
    MakeSaved("Box");
    // Keys a later list will read, written by hand into the file.
    {
        // Edits the file between two project lives. The block ends before the project is opened,
        // and Save must have succeeded or the open would see none of the added keys.
        CIniFile ini((Folder("Box") + "Settings.ini").c_str(), 1);
        ASSERT_EQ(ini.Load(), 1);
        ini.WriteString("WingSlots", "Num", "2");
        // The value contains both '=' and ';'. It survives intact only if the key ends at the
        // first '=' and the ';' doesn't cut the value short.
        ini.WriteString("WingSlots", "Odd Key", "a=b;c");
        ini.WriteString("Project", "SidesBreaks_NumItems", "0");
        // Box has two formers, in sections #0 and #1, so this one lies past the end of the list. A
        // save drops such a leftover, while it keeps the other keys written here.
        ini.WriteString("Ordinata_#7", "Id", "99");
        ASSERT_EQ(ini.Save(), 1);
    }
    {
        CProgetto p(archive, "Box", 1);
        EXPECT_EQ(p.NewProject, 0);
        EXPECT_EQ(p.LunghezzaMM, 800.0);
        ASSERT_EQ(p.Formers.GetSize(), 2);
        // Compared exactly: 0.9 must come back from its text as the very same number.
        EXPECT_EQ(p.Formers.GetAt(1)->PosPerc, 0.9);
        // A line break can't stand inside an ini value, so the file holds <BR> in its place.
        // Loading turns it back into CR LF, and GetProjectDescription gives a blank for it, which
        // makes one line.
        p.Descrizione = "first\r\nsecond";
        p.ExpertMode = 1;
        p.Scaletto_LHMM[1] = 77;
        p.x1ImmagineFullPixel = 12;
        p.FormersAngled.AddNew()->Angolo = 0.25;
        p.MatSides.Id = 3;
        p.MatSides.Nome = "Ply 3";
        ASSERT_TRUE(p.SaveChecked(false));
        EXPECT_EQ(p.Saved, 1);
    }
    // Taken once the changed project is saved and gone; it also serves as the reference for the
    // repeated save at the end of the test.
    const std::string text = Settings("Box");
    EXPECT_NE(text.find("Descrizione=first<BR>second"), std::string::npos);
    EXPECT_NE(text.find("Odd Key=a=b;c"), std::string::npos) << text;
    EXPECT_NE(text.find("SidesBreaks_NumItems=0"), std::string::npos);
    // The leftover former section is gone, although keys that the project doesn't read were
    // carried over.
    EXPECT_EQ(text.find("Ordinata_#7"), std::string::npos);

    CProgetto q(archive, "Box", 1);
    EXPECT_EQ(q.Descrizione, CString("first\r\nsecond"));
    EXPECT_EQ(GetProjectDescription(archive, "Box"), CString("first second"));
    EXPECT_EQ(q.ExpertMode, 1);
    EXPECT_EQ(q.Scaletto_LHMM[1], 77.0);
    EXPECT_EQ(q.x1ImmagineFullPixel, 12);
    ASSERT_EQ(q.FormersAngled.GetSize(), 1);
    EXPECT_EQ(q.FormersAngled.GetAt(0)->Angolo, 0.25);
    EXPECT_EQ(q.MatSides.Nome, CString("Ply 3"));
    // The work folder holds the project's files.
    EXPECT_TRUE(fs::exists(dir.file("work/MainDraw.tn1")));
    // Saving again without a change gives the same file.
    ASSERT_TRUE(q.SaveChecked(false));
    // Compares the whole file, so a change in key order, number format or line ends would show up,
    // not just a changed value.
    EXPECT_EQ(Settings("Box"), text);
}

TEST_F(Project, WithoutFullLoadOnlyTheGeneralData)
{
    MakeSaved("Box");
    // The 0 as third argument skips the lists and the drawing: the length is read, the two saved
    // formers are not, and no file is put into the work folder.
    CProgetto p(archive, "Box", 0);
    EXPECT_EQ(p.LunghezzaMM, 800.0);
    EXPECT_EQ(p.Formers.GetSize(), 0);
    // MakeSaved's project used the same work folder, so this also requires that it left nothing
    // behind.
    EXPECT_TRUE(fs::is_empty(dir.file("work")));
}

TEST_F(Project, SettingsWithoutGenAndHostileValues)
{
    fs::create_directory(Folder("Bad"));
    // The file has no [Gen] section, and the values it does have are not a number, infinite, far
    // too large, negative, too small or no number at all.
    WriteWholeFile(Folder("Bad") + "Settings.ini",
                   "[Immagini]\nx1ImmagineFullMM=nan\nx2ImmagineFullMM=1e308\n[Ordinate]\nNum=999999999\n"
                   "[Ordinata_#0]\nPosPerc=../\n[OrdinateAngled]\nNum=-3\n[Coperture]\n"
                   "SpessoreCoperturaUniformeMM=0.2\n[Scaletto]\nScaletto_FWMM_0=inf\n");
    WriteWholeFile(Folder("Bad") + "MainDraw.tn1", "tn1V garbage");
    CProgetto p(archive, "Bad", 1);
    // A settings file without these keys doesn't give the values of a new project: the length is
    // 150 here against 1000, the height 100 against 150 and the width 10 against 100.
    EXPECT_EQ(p.LunghezzaMM, 150.0);
    EXPECT_EQ(p.AltezzaApproxMM, 100.0);
    EXPECT_EQ(p.LarghezzaApproxMM, 10.0);
    // nan is replaced by a default, and so is 1e308, although that is a finite number. The second
    // one comes back as 1100, the same as in a new project.
    EXPECT_EQ(p.x1ImmagineFullMM, 100.0);
    EXPECT_EQ(p.x2ImmagineFullMM, 1100.0);
    // The file claims 999999999 formers but has a section for one. The check leaves the exact
    // count open and demands just that the claim isn't followed.
    EXPECT_LE(p.Formers.GetSize(), 8);
    // A negative count reads as an empty list.
    EXPECT_EQ(p.FormersAngled.GetSize(), 0);
    // Too small a value is raised to the lower limit, 0.2 to 0.5, and not replaced by the default
    // of 3.
    EXPECT_EQ(p.SpessoreCoperturaUniformeMM, 0.5);
    EXPECT_EQ(p.Scaletto_FWMM[0], 200.0);
    // A damaged drawing gives the default outlines.
    ASSERT_NE(p.GetOutlineDrawing(), nullptr);
    EXPECT_FALSE(LiveOn(*p.GetOutlineDrawing()->curves, "TOP_RIGHT").empty());
    // Nothing was written into the archive.
    EXPECT_EQ(ReadWholeFile(Folder("Bad") + "MainDraw.tn1"), "tn1V garbage");
}

struct NameCase
{
    const char* name;
    const char* typed;
    const char* folder; // empty: refused
};

class SaveNames : public Project, public testing::WithParamInterface<NameCase>
{
};

TEST_P(SaveNames, NameIsMadeValid)
{
    CProgetto p(archive, "", 1);
    p.ProjectName = GetParam().typed;
    const bool ok = p.SaveChecked(false);
    const std::string folder = GetParam().folder;
    // An empty folder in the table means refused, so the save has to succeed exactly when a folder
    // name is given.
    EXPECT_EQ(ok, !folder.empty());
    if (folder.empty())
    {
        // An ASSERT, because the next line indexes the log.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "You must insert a name for this Project");
        EXPECT_TRUE(fs::is_empty(dir.file("archive")));
        return;
    }
    EXPECT_TRUE(fs::exists(dir.file("archive/") + folder + "/Settings.ini"));
    EXPECT_TRUE(fs::exists(dir.file("archive/") + folder + "/MainDraw.tn1"));
    // LoadedName takes the name made valid, not the typed one: for "a:b" it is "a-b".
    EXPECT_EQ(p.LoadedName, CString(folder.c_str()));
}

// In "  x?y. " the outer blanks go, then '?' and the final dot each become '-', which gives
// "x-y-". The accented letter is two bytes in UTF-8 but yields one '-'. In "../up" both dots and
// the slash are replaced, so the folder lies inside the archive. Three blanks leave nothing, and
// the save is refused.
INSTANTIATE_TEST_SUITE_P(Cases, SaveNames,
                         testing::Values(NameCase{"colon", "a:b", "a-b"},
                                         NameCase{"marks", "  x?y. ", "x-y-"},
                                         NameCase{"accent", "Caf\xc3\xa9", "Caf-"},
                                         NameCase{"slashes", "../up", "---up"},
                                         NameCase{"blanks", "   ", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Project, RenameSaveAsAndATakenName)
{
    MakeSaved("Old");
    MakeSaved("Other");
    {
        // Rename: the old folder goes.
        CProgetto p(archive, "Old", 1);
        p.ProjectName = "New";
        // The argument selects what happens to the folder of the loaded name: false with a changed
        // name is a rename and removes it, true is a save-as and keeps it.
        ASSERT_TRUE(p.SaveChecked(false));
        EXPECT_FALSE(fs::exists(Folder("Old")));
        EXPECT_TRUE(fs::exists(Folder("New") + "Settings.ini"));
        // Save as: the old folder stays.
        p.ProjectName = "Newer";
        ASSERT_TRUE(p.SaveChecked(true));
        EXPECT_TRUE(fs::exists(Folder("New")));
        EXPECT_EQ(p.LoadedName, CString("Newer"));
        EXPECT_TRUE(messages.empty());
        // A plain save under the loaded name asks nothing.
        ASSERT_TRUE(p.SaveChecked(false));
        EXPECT_TRUE(messages.empty());
        // Another project's name: the question; No stops.
        p.ProjectName = "Other";
        answer = IDNO;
        // The name belongs to the project saved at the top of the test. The "No" makes the save
        // return false.
        EXPECT_FALSE(p.SaveChecked(true));
        EXPECT_EQ(messages.size(), 1u);
        // Folder names compare exactly: "other" is a project of its own.
        p.ProjectName = "other";
        answer = IDOK;
        EXPECT_TRUE(p.SaveChecked(true));
        // Still one message, the one from the refused save: "other" raised no question of its own.
        EXPECT_EQ(messages.size(), 1u);
    }
    // Neither the refused save nor the one under "other" has removed the project "Other".
    EXPECT_TRUE(fs::exists(Folder("Other") + "Settings.ini"));
}

TEST_F(Project, RenamingToAnotherCaseMovesTheFolder)
{
    MakeSaved("Foo");
    CProgetto p(archive, "Foo", 1);
    p.ProjectName = "foo";
    ASSERT_TRUE(p.SaveChecked(false));
    EXPECT_TRUE(fs::exists(Folder("foo") + "Settings.ini"));
    // This needs a file system that tells upper from lower case; otherwise "Foo" would be found
    // through "foo".
    EXPECT_FALSE(fs::exists(Folder("Foo")));
    EXPECT_TRUE(messages.empty());
}

// Files of the project that are there but cannot be read: the open says so and opens with
// the defaults; the save asks before it replaces them and keeps them on "No".
TEST_F(Project, UnreadableFilesAreNotReplacedWithoutAQuestion)
{
    // The ways in which a file is made unreadable: wrong contents, a folder in its place, or a
    // size past the bound.
    enum Make
    {
        Damaged,
        AFolder,
        Huge
    };
    struct Case
    {
        const char* name;
        const char* file;
        Make make;
        // The reason expected in the message directly after the path and " cannot be read: ".
        const char* cause;
    };
    // beyond the bound, as a sparse file
    const std::uintmax_t huge = CProgetto::kMaxSettingsFileBytes + 1;
    // The bound is 32 MB, that is 32 * 1024 * 1024 = 33554432 bytes. The huge file has one byte
    // more, hence the 33554433 in the text.
    for (const Case& c : {Case{"damaged drawing", "MainDraw.tn1", Damaged, "its contents are damaged"},
                          Case{"settings that are a folder", "Settings.ini", AFolder, "it is a folder"},
                          Case{"settings larger than the bound", "Settings.ini", Huge,
                               "it holds 33554433 bytes, more than the 32 MB"}})
    {
        SCOPED_TRACE(c.name);
        // Every round starts from a freshly saved project, because the round before left its
        // broken file in the folder.
        fs::remove_all(Folder("Box"));
        MakeSaved("Box");
        const std::string path = Folder("Box") + c.file;
        // The good file has to go first: create_directory can't make a folder where a file of that
        // name stands.
        fs::remove(path);
        if (c.make == AFolder)
            fs::create_directory(path);
        else if (c.make == Huge)
        {
            // The file begins with a well-formed length of 321, so the later check can tell a file
            // that was refused whole from one that was read in part. Growing it with resize_file
            // adds zero bytes.
            WriteWholeFile(path, "[Gen]\nLunghezzaMM=321\n");
            fs::resize_file(path, huge);
        }
        else
            WriteWholeFile(path, "not a drawing at all");
        // Drops what the preparation may have logged, so that the next checks see the messages of
        // the open alone.
        messages.clear();
        CProgetto p(archive, "Box", 1);
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find(path + " cannot be read: " + c.cause), std::string::npos)
            << messages.back();

        messages.clear();
        // The "No" must leave the unreadable thing exactly as it was: still a folder, still the
        // full size, or still the same text.
        answer = IDNO;
        EXPECT_FALSE(p.SaveChecked(false));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        if (c.make == AFolder)
            EXPECT_TRUE(fs::is_directory(path));
        else if (c.make == Huge)
        {
            EXPECT_NE(p.LunghezzaMM, 321) << "nothing of it was read";
            EXPECT_EQ(fs::file_size(path), huge);
        }
        else
            EXPECT_EQ(ReadWholeFile(path), "not a drawing at all");
        // The answer is a member shared by all rounds, so the "No" must not carry over into the
        // next one.
        answer = IDOK;
    }
    // "Yes" saves over the damaged drawing.
    fs::remove_all(Folder("Box"));
    MakeSaved("Box");
    WriteWholeFile(Folder("Box") + "MainDraw.tn1", "not a drawing at all");
    CProgetto p(archive, "Box", 1);
    answer = IDYES;
    EXPECT_TRUE(p.SaveChecked(false));
    // The old bytes are gone, so the agreed save really replaced the drawing.
    EXPECT_NE(ReadWholeFile(Folder("Box") + "MainDraw.tn1"), "not a drawing at all");
    answer = IDOK;
}

// A save on a full disk gives the cause after the failure's text, and keeps the project.
TEST_F(Project, SaveOnAFullDiskSaysWhy)
{
    MakeSaved("Box");
    const std::string before = Settings("Box");
    CProgetto p(archive, "Box", 1);
    // A length that differs from the stored 800, so a write that got through would show in the
    // comparison with before.
    p.LunghezzaMM = 333;
    messages.clear();
    {
        // The block keeps the limit to the one save that is meant to fail.
        FileSizeLimit full(1);
        EXPECT_FALSE(p.SaveChecked(false));
    }
    ASSERT_FALSE(messages.empty());
    // rfind with start position 0 can match at the very beginning only, so this tests what the
    // message starts with. The cause is then looked for anywhere in it.
    EXPECT_EQ(messages.back().rfind("I cannot save this project, severe error on Folder creation\n", 0), 0u);
    EXPECT_NE(messages.back().find("File too large"), std::string::npos) << messages.back();
    EXPECT_EQ(Settings("Box"), before);
}

// A count of formers far beyond any fuselage reads only up to the bound.
TEST_F(Project, FormerCountsAreBounded)
{
    MakeSaved("Box");
    std::string settings = Settings("Box");
    // The closing bracket belongs to the search text; without it "[OrdinateAngled]" would match
    // too.
    const size_t at = settings.find("[Ordinate]");
    ASSERT_NE(at, std::string::npos);
    // The count claims a million, and 1100 sections really exist. Both are above the limit of
    // 1000, so it is the limit that ends the reading and not a lack of sections.
    std::string many = "[Ordinate]\r\nNum=1000000\r\n";
    for (int i = 0; i < 1100; ++i)
        many += "[Ordinata_#" + std::to_string(i) + "]\r\nPosPerc=0.5\r\n";
    // The new list comes first and is followed by the old file from the next section header after
    // [Ordinate]. What stood in front of [Ordinate] is left out.
    const std::string stored = many + settings.substr(settings.find('[', at + 1));
    WriteWholeFile(Folder("Box") + "Settings.ini", stored);
    messages.clear();
    CProgetto p(archive, "Box", 1);
    EXPECT_EQ(p.Formers.GetSize(), inilists::kMaxFormers);
    // Said once with the number left out, and a save asks before it writes the shorter list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("it lists more formers than the 1000 of each kind"), std::string::npos)
        << messages[0];
    messages.clear();
    answer = IDNO;
    EXPECT_FALSE(p.SaveChecked(false));
    EXPECT_EQ(messages.size(), 1u);
    // After the "No" the long list is still on disk, byte for byte, although the project in memory
    // holds the shorter one.
    EXPECT_EQ(Settings("Box"), stored);
    answer = IDOK;
}

TEST_F(Project, SaveIntoAReadOnlyArchiveKeepsTheOldProject)
{
    MakeSaved("Box");
    const std::string before = Settings("Box");
    CProgetto p(archive, "Box", 1);
    p.LunghezzaMM = 333;
    // The folder is locked after the project has been opened, so it is the save that meets the
    // obstacle.
    ReadOnlyFolder lock(Folder("Box"));
    // File permissions don't hold back every account, root for one. The folder then stays writable
    // and the save couldn't fail as the test needs, so the test is skipped.
    if (lock.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(p.SaveChecked(false));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("I cannot save this project, severe error on Folder creation\n", 0), 0u);
    // The cause follows, naming the folder.
    EXPECT_NE(messages.back().find(Folder("Box").substr(0, Folder("Box").size() - 1)), std::string::npos)
        << messages.back();
    EXPECT_EQ(p.Saved, 0);
    EXPECT_EQ(Settings("Box"), before);
}

TEST_F(Project, AFailedSaveKeepsTheRenamedProjectsOldFolder)
{
    MakeSaved("Old");
    MakeSaved("New");
    const std::string before = Settings("New");
    CProgetto p(archive, "Old", 1);
    p.ProjectName = "New";
    // Agrees to replace the taken name, so that the save gets past the question and fails at the
    // writing.
    answer = IDYES;
    ReadOnlyFolder lock(Folder("New"));
    if (lock.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(p.SaveChecked(false));
    // The old folder may be removed only after the new one is written. Removing it earlier would
    // lose the project in just this case.
    EXPECT_TRUE(fs::exists(Folder("Old") + "Settings.ini"));
    EXPECT_EQ(Settings("New"), before);
    // The project still belongs to the old folder, so a later save starts from the right place.
    EXPECT_EQ(p.LoadedName, CString("Old"));
    EXPECT_EQ(p.Saved, 0);
}

namespace
{
// The name selects the folder to copy and also names the test; the two numbers are what must be
// read from it.
struct FixtureCase
{
    const char* name;
    int formers;
    int sheeting;
};

class ProjectFixtures : public Project, public testing::WithParamInterface<FixtureCase>
{
protected:
    void CopyFixture(const char* name)
    {
        const char* root = std::getenv("HOLLAM_FIXTURES");
        // ASSERT macros return without a value, so this helper has to be void. The caller isn't
        // stopped by a failure in here.
        ASSERT_NE(root, nullptr);
        // Works on a copy in the temporary archive, because the test saves over the project.
        fs::copy(fs::path(root) / "project" / name, Folder(name));
    }
};
} // namespace

TEST_P(ProjectFixtures, SaveLoadSaveGivesOneSettingsFile)
{
    const char* name = GetParam().name;
    CopyFixture(name);
    std::string first;
    {
        CProgetto p(archive, name, 1);
        EXPECT_EQ(p.LunghezzaMM, 1000.0);
        EXPECT_EQ(p.Formers.GetSize(), GetParam().formers);
        EXPECT_EQ(p.TipoCopertura, GetParam().sheeting);
        ASSERT_TRUE(p.SaveChecked(false));
        // The first save may write the copied settings in another form. What counts is that this
        // result is stable: loading it and saving again must give the same bytes.
        first = Settings(name);
    }
    CProgetto q(archive, name, 1);
    ASSERT_TRUE(q.SaveChecked(false));
    EXPECT_EQ(Settings(name), first);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectFixtures,
                         testing::Values(FixtureCase{"new", 0, 0}, FixtureCase{"box", 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Project, TheBoxOutlinesAreReadFromItsDrawing)
{
    const char* root = std::getenv("HOLLAM_FIXTURES");
    ASSERT_NE(root, nullptr);
    fs::copy(fs::path(root) / "project" / "box", Folder("box"));
    CProgetto p(archive, "box", 1);
    ASSERT_NE(p.GetOutlineDrawing(), nullptr);
    CGVKCurves* c = p.GetOutlineDrawing()->curves.get();
    // The two size checks are ASSERTs that also pin the outlines to one object each.
    ASSERT_EQ(LiveOn(*c, "SIDE_UPPER").size(), 1u);
    ASSERT_EQ(LiveOn(*c, "TOP_LEFT").size(), 1u);
    EXPECT_EQ(ControlPointsOf(LiveOn(*c, "SIDE_LOWER")[0])[1].y, 350.0);
    EXPECT_EQ(ControlPointsOf(LiveOn(*c, "TOP_RIGHT")[0])[2].y, 40.0);
    EXPECT_EQ(p.Descrizione, CString("Box fuselage\r\nstraight outlines"));
    EXPECT_EQ(p.Formers.GetAt(2)->PosPerc, 0.5);
    // The former lines are not saved with the drawing.
    AddPoint(c, "FORMERS", 500, 400);
    ASSERT_TRUE(p.SaveChecked(false));
    CProgetto q(archive, "box", 1);
    EXPECT_TRUE(LiveOn(*q.GetOutlineDrawing()->curves, "FORMERS").empty());
    EXPECT_EQ(LiveOn(*q.GetOutlineDrawing()->curves, "SIDE_UPPER").size(), 1u);
}

// ---- outline templates ----

namespace
{
using Splines = std::vector<std::string>;

// The control points of every live spline of a layer, one text per spline.
Splines Curves(const CProgetto& p, const char* layer)
{
    Splines out;
    // A layer holds points beside its splines; the type test keeps these out of the text.
    for (CCadObject* o : LiveOn(*p.GetOutlineDrawing()->curves, layer))
        if (o->type == CAD_OBJ_SPLINE)
        {
            std::string text;
            // Every point ends in a blank, so the expected texts do too: "0,400 300,480 1000,420 "
            // is one spline through three points.
            for (const GeoPoint& v : ControlPointsOf(o))
                text += FormatString("%g,%g ", v.x, v.y).GetString();
            out.push_back(text);
        }
    return out;
}

// Replaces the layer's splines by one through the points.
void Redraw(CProgetto& p, const char* layer, std::initializer_list<GeoPoint> points)
{
    CGVKCurves* c = p.GetOutlineDrawing()->curves.get();
    // The position is looked up from the id for each removal, as removing one object can shift
    // those after it. Points of the layer stay.
    for (CCadObject* o : LiveOn(*c, layer))
        if (o->type == CAD_OBJ_SPLINE)
            c->RemoveAt(c->IndexOfId(o->id));
    // Comes after the loop, which would otherwise remove the new spline along with the old ones.
    AddSpline(c, layer, points);
}

// A drawing holding only the named layers, each with one spline.
void WriteDrawingWithLayers(const std::string& path, std::initializer_list<const char*> layers)
{
    CCadDrawing d;
    d.SetCurves("", DrawingWithLayers(layers));
    for (const char* l : layers)
    {
        // Each layer gets two end points and a spline. The middle height of 77 marks it, so an
        // outline taken from this file would show up in a comparison.
        AddPoint(d.curves.get(), l, 0, 0);
        AddPoint(d.curves.get(), l, 1000, 0);
        AddSpline(d.curves.get(), l, {{0, 0}, {500, 77}, {1000, 0}});
    }
    ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
}
} // namespace

TEST_F(Project, ANewProjectTakesTheDefaultTemplate)
{
    {
        // This project is made while the templates folder is empty. Its redrawn outlines go into
        // Default.hln, which q then finds when it is created.
        CProgetto p(archive, "", 0);
        Redraw(p, "SIDE_UPPER", {{0, 400}, {300, 480}, {1000, 420}});
        Redraw(p, "TOP_LEFT", {{0, 0}, {400, -60}, {1000, 0}});
        ASSERT_TRUE(p.ExportOutlineTemplate(Template("Default.hln").c_str()));
    }
    CProgetto q(archive, "", 0);
    EXPECT_EQ(Curves(q, "SIDE_UPPER"), Splines{"0,400 300,480 1000,420 "});
    EXPECT_EQ(Curves(q, "TOP_LEFT"), Splines{"0,0 400,-60 1000,0 "});
    // One spline, as checked above, plus two objects of another kind: the layer arrives complete
    // and not just with its curve.
    EXPECT_EQ(LiveOn(*q.GetOutlineDrawing()->curves, "SIDE_UPPER").size(), 3u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Project, ASideOnlyTemplateGivesTheBuiltInOutlinesAndTwoMessages)
{
    // Recorded before any template exists, as the measure for the fallback.
    Splines builtInUpper, builtInRight;
    {
        CProgetto p(archive, "", 0);
        builtInUpper = Curves(p, "SIDE_UPPER");
        builtInRight = Curves(p, "TOP_RIGHT");
    }
    // Without these outlines the comparisons below could pass on two empty lists.
    ASSERT_FALSE(builtInUpper.empty());
    WriteDrawingWithLayers(Template("Default.hln"), {"SIDE_UPPER", "SIDE_LOWER"});
    CProgetto p(archive, "", 0);
    const std::string text = "The file '" + Template("Default.hln") + "' is not a right outline template";
    EXPECT_EQ(messages, (std::vector<std::string>{text, text}));
    // The file does contain a SIDE_UPPER spline, yet the built-in one is used: a default template
    // without the top layers is not taken in part.
    EXPECT_EQ(Curves(p, "SIDE_UPPER"), builtInUpper);
    EXPECT_EQ(Curves(p, "TOP_RIGHT"), builtInRight);
}

TEST_F(Project, ImportingATemplateIntoOneViewLeavesTheOther)
{
    CProgetto p(archive, "", 0);
    Redraw(p, "SIDE_LOWER", {{0, 400}, {500, 300}, {1000, 400}});
    Redraw(p, "TOP_RIGHT", {{0, 0}, {500, 55}, {1000, 0}});
    ASSERT_TRUE(p.ExportOutlineTemplate(Template("mine.hln").c_str()));
    const auto lower = Curves(p, "SIDE_LOWER");
    const auto right = Curves(p, "TOP_RIGHT");

    // Overwrites both views with flat marker lines, so an import is visible as the old curve
    // coming back and a view left alone as its marker staying.
    Redraw(p, "SIDE_LOWER", {{0, 1}, {1000, 1}});
    Redraw(p, "TOP_RIGHT", {{0, 2}, {1000, 2}});
    ASSERT_TRUE(p.ImportSideOutlines(Template("mine.hln").c_str()));
    EXPECT_EQ(Curves(p, "SIDE_LOWER"), lower);
    EXPECT_EQ(Curves(p, "TOP_RIGHT"), Splines{"0,2 1000,2 "});
    ASSERT_TRUE(p.ImportTopOutlines(Template("mine.hln").c_str()));
    EXPECT_EQ(Curves(p, "TOP_RIGHT"), right);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Project, ABadTemplateChangesNothing)
{
    CProgetto p(archive, "", 0);
    ASSERT_TRUE(p.ExportOutlineTemplate(Template("good.hln").c_str()));
    const std::string good = ReadWholeFile(Template("good.hln"));
    // The first half of a good template: it starts correctly and breaks off inside.
    WriteWholeFile(Template("half.hln"), good.substr(0, good.size() / 2));
    WriteWholeFile(Template("text.hln"), "not a drawing");
    // Has both side layers but no top ones, and even an import of the side alone refuses it.
    WriteDrawingWithLayers(Template("side.hln"), {"SIDE_UPPER", "SIDE_LOWER"});
    // A flat line at height 7, which would disappear if one of the bad files were taken even in
    // part.
    Redraw(p, "SIDE_UPPER", {{0, 7}, {1000, 7}});
    const auto upper = Curves(p, "SIDE_UPPER");
    for (const char* name : {"missing.hln", "half.hln", "text.hln", "side.hln"})
    {
        messages.clear();
        EXPECT_FALSE(p.ImportSideOutlines(Template(name).c_str())) << name;
        EXPECT_EQ(Curves(p, "SIDE_UPPER"), upper) << name;
        // A missing file is silent; a damaged one gets the reader's message, a drawing without
        // the outline layers the template's.
        const std::string n = name;
        ASSERT_EQ(messages.size(), n == "missing.hln" ? 0u : 1u) << name;
        if (n != "missing.hln")
        {
            // Compares two truth values: the template message must appear for side.hln and must
            // not appear for the damaged files.
            EXPECT_EQ(messages[0].find("is not a right outline template") != std::string::npos,
                      n == "side.hln")
                << messages[0];
        }
    }
    // A default-constructed project refuses both directions, even with a good file, and the
    // refused export creates no file.
    CProgetto bare;
    EXPECT_FALSE(bare.ImportSideOutlines(Template("good.hln").c_str()));
    EXPECT_FALSE(bare.ExportOutlineTemplate(Template("none.hln").c_str()));
    EXPECT_FALSE(fs::exists(Template("none.hln")));
}

// ---- save commands ----

namespace
{
struct SaveCommandCase
{
    const char* name;
    // A pointer to a member function, so one test body can run all three save commands.
    bool (CProgetto::*command)();
    bool oldFolderStays;
    const char* nameAfter;
    int modifiedAfter;
};

class SaveCommands : public Project, public testing::WithParamInterface<SaveCommandCase>
{
};
} // namespace

TEST_P(SaveCommands, SaveUnderTheTypedName)
{
    const SaveCommandCase& c = GetParam();
    MakeSaved("Old");
    std::vector<std::string> asked;
    CProgetto::SetNewNameDialog(
        [&asked](const CString& folder, CString* name)
        {
            // Logs the folder and the proposed name before the name is overwritten: the same
            // parameter brings the present name in and takes the typed one out.
            asked.push_back(std::string(folder) + "|" + std::string(*name));
            *name = "Ne:w";
            return true;
        });
    CProgetto p(archive, "Old", 1);
    p.LunghezzaMM = 640;
    // Set by hand, so the test can see which commands clear the flag.
    p.Modified = 1;
    ASSERT_TRUE((p.*c.command)());
    // The dialog came up exactly once and proposed the name of the open project.
    EXPECT_EQ(asked, (std::vector<std::string>{std::string(archive) + "|Old"}));
    EXPECT_EQ(fs::exists(Folder("Old")), c.oldFolderStays);
    // The typed "Ne:w" goes through the same name rules as any save and ends up as "Ne-w". The
    // length shows that the unsaved change was written there, for the copy as well.
    EXPECT_NE(Settings("Ne-w").find("LunghezzaMM=640"), std::string::npos);
    EXPECT_EQ(p.ProjectName, CString(c.nameAfter));
    EXPECT_EQ(p.LoadedName, CString(c.nameAfter));
    EXPECT_EQ(p.Saved, 1);
    EXPECT_EQ(p.Modified, c.modifiedAfter);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveCommands,
                         testing::Values(SaveCommandCase{"rename", &CProgetto::OnRenameAndSave, false, "Ne-w",
                                                         0},
                                         SaveCommandCase{"saveAs", &CProgetto::OnSaveAs, true, "Ne-w", 0},
                                         // The open project keeps its name and its unsaved changes.
                                         SaveCommandCase{"copy", &CProgetto::OnSaveCopyAs, true, "Old", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Project, SaveCommandsCancelledOrRefused)
{
    MakeSaved("Old");
    MakeSaved("Other");
    CString typed;
    bool ok = false;
    // Captures typed and ok by reference, so the steps below change what the dialog returns
    // without installing it again.
    CProgetto::SetNewNameDialog(
        [&](const CString&, CString* name)
        {
            *name = typed;
            return ok;
        });
    CProgetto p(archive, "Old", 1);
    // Cancelled: nothing is written.
    EXPECT_FALSE(p.OnSaveAs());
    EXPECT_EQ(p.ProjectName, CString("Old"));
    // A taken name refused: the old name comes back.
    typed = "Other";
    ok = true;
    answer = IDNO;
    EXPECT_FALSE(p.OnRenameAndSave());
    EXPECT_EQ(p.ProjectName, CString("Old"));
    EXPECT_TRUE(fs::exists(Folder("Old")));
    // The dialog still gives "Other" and the answer is still "No", so the copy is refused like the
    // rename.
    EXPECT_FALSE(p.OnSaveCopyAs());
    EXPECT_EQ(p.ProjectName, CString("Old"));
    EXPECT_EQ(p.LoadedName, CString("Old"));
    // One question for the rename and one for the copy; the cancelled save-as got no further than
    // the dialog.
    EXPECT_EQ(messages.size(), 2u);
    // A plain save needs no name.
    EXPECT_TRUE(p.OnSave());
    EXPECT_EQ(p.Saved, 1);
}

// ---- progress ----

namespace
{
// Writes each step as "text done/total" into a log that it doesn't own, so the vector must outlive
// the recorder.
class StepRecorder : public CModelProgress
{
public:
    StepRecorder(std::vector<std::string>* log, std::string text) : m_log(log), m_text(std::move(text)) {}
    bool Step(long long done, long long total) override
    {
        m_log->push_back(m_text + " " + std::to_string(done) + "/" + std::to_string(total));
        return true;
    }

private:
    std::vector<std::string>* m_log;
    std::string m_text;
};

// Builds the expected log with the fixed total of 11: the steps 0 and 1 of a load give "Loading
// project... 0/11" and "Loading project... 1/11".
std::vector<std::string> Steps(const char* text, std::initializer_list<int> steps)
{
    std::vector<std::string> out;
    for (int s : steps)
        out.push_back(std::string(text) + " " + std::to_string(s) + "/11");
    return out;
}
} // namespace

TEST_F(Project, LoadAndSaveCountTheirElevenSteps)
{
    MakeSaved("Box");
    std::vector<std::string> log;
    // Installed after MakeSaved, so that save isn't recorded. The recorders share one log, and the
    // text of the request tells a load from a save.
    SetModelProgressFactory([&log](const CModelProgressRequest& r) -> std::unique_ptr<CModelProgress>
                            { return std::make_unique<StepRecorder>(&log, std::string(r.text)); });
    {
        CProgetto p(archive, "Box", 1);
        EXPECT_EQ(log, Steps("Loading project...", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        log.clear();
        ASSERT_TRUE(p.SaveChecked(false));
        // The save reports its last step as 10 of 11, whereas the load goes up to 11.
        EXPECT_EQ(log, Steps("Saving project...", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
    log.clear();
    // Opened without the full load, the project reports no progress.
    CProgetto general(archive, "Box", 0);
    EXPECT_TRUE(log.empty());
}

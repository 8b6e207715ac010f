// A CAM project of four toolpaths on disk: the fixture file, the packed option, the automatic
// backup and its recovery, and damaged files.
#include "CamProjectFixture.h"
#include "TempDir.h"
#include "camview/DocCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace camfixture;

namespace
{
// Saves sample projects to a temporary folder, opens them again and compares toolpath names,
// object counts and ids with the project they came from. The fixture collects message boxes, so a
// test can demand silence or a complaint, and it restores the global options that the tests
// change. The stored project at this path is read by two tests and written by WriteFixture alone,
// which has to be run when CamProject changes, or the comparison of the two fails.
const std::string kFixture = std::string(HOLLAM_FIXTURES_DIR) + "/camview/four_toolpaths.tn2";

class CamProjectFilesTest : public ::testing::Test
{
protected:
    CamProjectFilesTest()
    {
        // A copy of the complete options, because tests change packing and backup settings that
        // other tests share.
        saved = g_Opzioni;
        CamDocumentSeams() = CCamDocumentSeams();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    ~CamProjectFilesTest() override
    {
        SetMessageBoxHandler({});
        CamDocumentSeams() = CCamDocumentSeams();
        g_Opzioni = saved;
    }
    // Keeps the drawing's order, so comparing with four checks the sequence of the toolpaths as
    // well as their names.
    static std::vector<std::string> Names(CDocCam& doc)
    {
        std::vector<std::string> names;
        for (const auto& t : doc.GetDrawing()->toolpaths)
            names.push_back(t->Name.GetString());
        return names;
    }
    // Gives null when the document refuses the file; the half-opened document is destroyed on the
    // way out.
    std::unique_ptr<CDocCam> Open(const std::string& path)
    {
        auto doc = std::make_unique<CDocCam>();
        CString p = path.c_str();
        if (!doc->OnOpenDocument(p))
            return nullptr;
        return doc;
    }
    COpzioni saved;
    std::vector<std::string> messages;
    TempDir dir;
    // Must match the names and the order in which the CamProject constructor adds its toolpaths.
    const std::vector<std::string> four = {"Profile", "Pocket", "Groove", "Holes"};
};

TEST_F(CamProjectFilesTest, FixtureHoldsTheFourToolpathsOfTheProject)
{
    // The fixture is the test project as saved; it opens with its toolpaths and objects.
    std::unique_ptr<CDocCam> doc = Open(kFixture);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Names(*doc), four);
    CamProject p;
    EXPECT_EQ(doc->GetDrawing()->GetCurves()->GetSize(), p.C().GetSize());
    for (const auto& t : doc->GetDrawing()->toolpaths)
        for (int id : t->ObjectIds)
            EXPECT_NE(doc->GetDrawing()->GetCurves()->FindById(id), nullptr) << id;
}

TEST_F(CamProjectFilesTest, PackedOptionWritesAnArchiveThatOpensAgain)
{
    for (int packed : {0, 1})
    {
        g_Opzioni.m_bZIPPA_CAM_FILE = packed;
        CamProject p;
        const std::string path = dir.file(packed ? "packed.tn2" : "plain.tn2");
        ASSERT_TRUE(p.doc->OnSaveDocument(path.c_str()));
        // A zip archive starts with the letters PK, so this must hold for the packed file and must
        // not hold for the plain one.
        EXPECT_EQ(ReadWholeFile(path).substr(0, 2) == "PK", packed == 1) << packed;
        std::unique_ptr<CDocCam> again = Open(path);
        ASSERT_NE(again, nullptr) << packed;
        EXPECT_EQ(Names(*again), four);
    }
}

TEST_F(CamProjectFilesTest, BackupTickWritesTheBackupUnlessAScriptRuns)
{
    CamProject p;
    const std::string path = dir.file("wing.tn2");
    // Saving gives the document its path, from which the backup takes its folder and the name
    // wing.bck2.
    ASSERT_TRUE(p.doc->OnSaveDocument(path.c_str()));
    const std::string backup = dir.file("wing.bck2");
    p.cam().IncrementModified();

    // A running script holds the tick back even though the project has changed since it was saved.
    p.doc->m_nRunningScripts = 1;
    p.doc->AutoBackupTick();
    EXPECT_FALSE(std::filesystem::exists(backup));
    p.doc->m_nRunningScripts = 0;
    // the option and the interval decide when the view's timer starts one
    g_Opzioni.m_bCAM_BACKUP = 0;
    // With the option off no backup falls due, even 1000 seconds ahead.
    EXPECT_FALSE(p.doc->IsBackupDue(std::time(nullptr) + 1000));
    g_Opzioni.m_bCAM_BACKUP = 1;
    g_Opzioni.m_iSecondsBetweenBackupsCam = 60;
    // With a last backup now and an interval of 60 seconds, 30 seconds ahead is too early and 61
    // is due. The clock is read again in each line, and a second passing in between changes
    // neither answer.
    p.cam().lastBackupTime = std::time(nullptr);
    EXPECT_FALSE(p.doc->IsBackupDue(std::time(nullptr) + 30));
    EXPECT_TRUE(p.doc->IsBackupDue(std::time(nullptr) + 61));
    p.doc->AutoBackupTick();
    ASSERT_TRUE(std::filesystem::exists(backup));

    // Recovery: the backup under a ".tn2" name opens as the project it was made of.
    const std::string restored = dir.file("wing_1.tn2");
    std::filesystem::copy_file(backup, restored);
    std::unique_ptr<CDocCam> doc = Open(restored);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Names(*doc), four);
    EXPECT_EQ(doc->GetDrawing()->GetCurves()->GetSize(), p.C().GetSize());
    EXPECT_TRUE(messages.empty());
}

TEST_F(CamProjectFilesTest, DamagedProjectsOpenNothingAndSay)
{
    const std::string whole = ReadWholeFile(kFixture);
    // Makes sure that half of the file is longer than the 12 bytes of the next case, so the two
    // stay different kinds of damage.
    ASSERT_GT(whole.size(), 200u);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {{"cut in half", whole.substr(0, whole.size() / 2)},
                          {"only the head", whole.substr(0, 12)},
                          {"empty", std::string()},
                          {"not a project", std::string(400, 'x')}};
    for (const Case& c : cases)
    {
        // Cleared for each case, so every damaged file has to bring its own message.
        messages.clear();
        const std::string path = dir.file("damaged.tn2");
        WriteWholeFile(path, c.bytes);
        EXPECT_EQ(Open(path), nullptr) << c.what;
        EXPECT_FALSE(messages.empty()) << c.what;
    }
}

TEST_F(CamProjectFilesTest, ToolpathIdsOfMissingObjectsAreDropped)
{
    CamProject p;
    // No object has the id 9999. Saving still succeeds, and the id must be gone once the file has
    // been opened.
    p.cam().toolpaths.GetAt(0)->ObjectIds.push_back(9999);
    const std::string path = dir.file("missing.tn2");
    ASSERT_TRUE(p.doc->OnSaveDocument(path.c_str()));
    std::unique_ptr<CDocCam> doc = Open(path);
    ASSERT_NE(doc, nullptr);
    const std::vector<std::int32_t>& ids = doc->GetDrawing()->toolpaths.GetAt(0)->ObjectIds;
    // The first toolpath is the profile, which cuts the plate and the square; their own ids come
    // back unchanged and in order.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{p.plate->id, p.square->id}));
}

// Writes the fixture again when the test project changes: HOLLAM_WRITE_FIXTURES=1.
TEST_F(CamProjectFilesTest, WriteFixture)
{
    // Only the presence of the variable counts, not its value, so setting it to 0 also rewrites
    // the file.
    if (!std::getenv("HOLLAM_WRITE_FIXTURES"))
        GTEST_SKIP() << "HOLLAM_WRITE_FIXTURES not set";
    // Stored unpacked whatever the current option says.
    g_Opzioni.m_bZIPPA_CAM_FILE = 0;
    CamProject p;
    std::filesystem::create_directories(std::filesystem::path(kFixture).parent_path());
    ASSERT_TRUE(p.doc->OnSaveDocument(kFixture.c_str()));
}
} // namespace

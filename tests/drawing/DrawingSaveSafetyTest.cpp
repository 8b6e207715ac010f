// Saves and backups beside each other and beside hostile files: planted links, pipes,
// killed writers, file-size limits, packed files that unpack without bound.
#include "DrawingTestSupport.h"
#include "FileSizeLimit.h"

#include "drawing/SymbolObjects.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"

#include <minizip/zip.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace
{
// The bytes as the single entry "a.dat" of a ZIP archive at path.
void WriteZip(const std::string& path, const std::string& bytes)
{
    // The ASSERT macros need a function that returns void, so a failure here is recorded by the
    // test framework and not handed back to the caller.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    // Deflate at level 9 shrinks a long run of zeros to about a thousandth, which the ratio test
    // relies on. The last argument turns on the zip64 fields.
    ASSERT_EQ(zipOpenNewFileInZip64(zip, "a.dat", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Sets the access and modification times ten minutes back, so that a temporary file looks
// abandoned. One written without this call looks as if its writer were still at work.
void MakeOld(const std::string& path)
{
    struct timeval times[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
    ::utimes(path.c_str(), times);
}

// Only the permission bits are kept, so the result compares directly with values such as 0600.
// stat follows links, so for a link this is the mode of its target. The zeroed struct makes a
// missing file give 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st
    {
    };
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}
} // namespace

class DrawingSaveSafetyTest : public DrawingTest
{
protected:
    // The hooks are set through free functions and would outlive the test. The failure hook holds
    // a reference to a vector local to the test, so it must be gone before another test can
    // trigger it.
    void TearDown() override
    {
        SetBackupFailureHook({});
        SetDrawingLockPollHook({});
        DrawingTest::TearDown();
    }
};

TEST_F(DrawingSaveSafetyTest, SaveDuringABackupLeavesTheModelWhole)
{
    // The symbol library is shared, not part of one drawing. Its content is kept here and copied
    // back at the end of the test.
    CSymbolTable saved;
    saved.CopyFrom(SymbolLibrary());
    auto symbol = std::make_unique<CSymbol>();
    symbol->name = "Target";
    if (auto* objects = dynamic_cast<CContainerSymbolObjects*>(symbol->GetObjects()))
        AddLine(*objects->GetContainer(), 0, 0, 1, 1);
    SymbolLibrary().AddOwned(symbol);
    // Yielding gives the other thread a chance to run, so that saves and backups overlap more
    // often.
    SetDrawingLockPollHook([] { std::this_thread::yield(); });

    CCadDrawing d;
    d.SetCurves("", nullptr);
    // Each round adds one point and one line, which makes the 80 objects counted after the load.
    // The points refer to their symbol by name only; the drawing's own table never receives it.
    for (int i = 0; i < 40; ++i)
    {
        CCadPointParams p;
        p.x = i;
        p.symbolFlag = 1;
        p.symbolName = "Target";
        d.GetCurves()->AddNew()->SetPointObject(p);
        AddLine(*d.GetCurves(), i, 0, i, 10);
    }
    d.pathName = dir.file("busy.tn1").c_str();
    // Atomic because the backup thread reads it while this thread writes it.
    std::atomic<bool> stop{false};
    std::thread backups(
        [&]
        {
            while (!stop)
                d.Backup();
        });
    const std::string path = dir.file("saved.tn1");
    for (int i = 0; i < 60; ++i)
    {
        // Changes come from this thread, as from the views; each one asks for a backup.
        d.IncrementModified();
        // The second argument alternates between plain and packed. The last round has i = 59, so
        // the file loaded at the end is a packed one.
        EXPECT_TRUE(d.SaveFile(path.c_str(), i % 2)) << i;
        // Drawing reads the model's own table while the backup runs.
        EXPECT_EQ(d.symbols.Find("Target"), nullptr);
    }
    // The flag must be set before the join, or the loop in the thread would never end. The thread
    // uses d and stop by reference, so it has to be joined while both still exist.
    stop = true;
    backups.join();
    d.WaitForBackup();
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(path.c_str(), TRUE, FALSE));
    EXPECT_EQ(back.GetCurves()->GetSize(), 80);
    // The lookups in the loop found no "Target" in the model in memory. That the loaded drawing
    // has it shows that saving adds the symbols to the file without changing the model.
    EXPECT_NE(back.symbols.Find("Target"), nullptr) << "the file holds the symbols its points show";
    SymbolLibrary().CopyFrom(saved);
}

TEST_F(DrawingSaveSafetyTest, BackupWritesNoPlantedLinkKeepsTheModeAndReportsFailures)
{
    std::vector<std::string> reports;
    SetBackupFailureHook([&](const CString& what) { reports.push_back(what.str()); });
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.pathName = dir.file("wing.tn1").c_str();
    WriteWholeFile(dir.file("victim"), "keep");
    // The link stands at a name that is easy to predict for a temporary file. A backup writing
    // through it would replace "keep" in the victim file.
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("wing.bck1.temp").c_str()), 0);
    WriteWholeFile(dir.file("wing.bck1"), "old");
    ::chmod(dir.file("wing.bck1").c_str(), 0600);
    d.IncrementModified();
    d.Backup();
    EXPECT_EQ(ReadWholeFile(dir.file("victim")), "keep");
    // The first eight characters are the signature of a plain drawing file, so "old" has really
    // been replaced.
    EXPECT_EQ(ReadWholeFile(dir.file("wing.bck1")).substr(0, 8), "tn1V0.03");
    // The mode is that of the backup file that stood there before, not one that follows from the
    // umask.
    EXPECT_EQ(ModeOf(dir.file("wing.bck1")), 0600u);
    EXPECT_TRUE(reports.empty());

    // A backup that cannot replace its file says so and leaves nothing beside it.
    std::remove(dir.file("wing.bck1").c_str());
    ::mkdir(dir.file("wing.bck1").c_str(), 0700);
    // A directory now has the backup's name, and a file cannot be renamed over a directory. The
    // listing is taken after mkdir, so it differs from the later one only if the failed backup
    // adds or removes something.
    const auto before = FilesWith("wing");
    d.IncrementModified();
    d.Backup();
    EXPECT_EQ(FilesWith("wing"), before);
    // The first backup reported nothing, as checked above, so this single report belongs to the
    // failed one.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("wing.bck1"), std::string::npos);
    EXPECT_GT(d.backupCount, 0);
}

// A link planted at the backup's own name is replaced by the backup; the file it leads to,
// read-only to others or not, keeps its bytes and mode. Temporaries of a killed backup go
// at the next backup.
TEST_F(DrawingSaveSafetyTest, BackupReplacesALinkAtItsNameAndOldTemporaries)
{
    std::vector<std::string> reports;
    SetBackupFailureHook([&](const CString& what) { reports.push_back(what.str()); });
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.pathName = dir.file("wing.tn1").c_str();
    WriteWholeFile(dir.file("victim"), "keep");
    ::chmod(dir.file("victim").c_str(), 0640);
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("wing.bck1").c_str()), 0);
    // The name is that of the backup file with ".tmp-" and a suffix added. Together with its age
    // this marks it as the leftover of a writer that is gone.
    WriteWholeFile(dir.file("wing.bck1.tmp-Kill01"), "half a backup");
    MakeOld(dir.file("wing.bck1.tmp-Kill01"));
    d.IncrementModified();
    d.Backup();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ReadWholeFile(dir.file("victim")), "keep");
    EXPECT_EQ(ModeOf(dir.file("victim")), 0640u);
    struct stat st
    {
    };
    // lstat looks at the name itself. stat would follow a link that was still there, find the
    // regular victim file behind it, and let the next check pass.
    ASSERT_EQ(::lstat(dir.file("wing.bck1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadWholeFile(dir.file("wing.bck1")).substr(0, 8), "tn1V0.03");
    // The drawing itself was never saved, so "wing.tn1" is not in the list. The backup stands
    // alone, and the old temporary is gone.
    EXPECT_EQ(FilesWith("wing"), (std::vector<std::string>{"wing.bck1"}));
}

TEST_F(DrawingSaveSafetyTest, SaveRemovesTemporariesLeftByAKilledSave)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    const std::string path = dir.file("plan.tn1");
    WriteWholeFile(path + ".tmp-AbC123", "half");
    MakeOld(path + ".tmp-AbC123");
    // This one has the right name but is young, and the next has the right age but belongs to
    // another drawing. A save may remove neither.
    WriteWholeFile(path + ".tmp-Live12", "a running save");
    WriteWholeFile(dir.file("other.tn1.tmp-AbC123"), "not ours");
    MakeOld(dir.file("other.tn1.tmp-AbC123"));
    for (BOOL packed : {FALSE, TRUE})
    {
        ASSERT_TRUE(d.SaveFile(path.c_str(), packed));
        EXPECT_TRUE(ReadWholeFile(path + ".tmp-AbC123").empty());
        EXPECT_EQ(ReadWholeFile(path + ".tmp-Live12"), "a running save") << "young: a live writer's";
        EXPECT_EQ(ReadWholeFile(dir.file("other.tn1.tmp-AbC123")), "not ours");
        // The first pass has removed the old temporary, so it is put back for the packed pass to
        // have something to remove.
        WriteWholeFile(path + ".tmp-AbC123", "half");
        MakeOld(path + ".tmp-AbC123");
    }
}

TEST_F(DrawingSaveSafetyTest, FailedSaveNamesAFileSizeLimit)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    // With 500 lines, a little over 8 bytes for each is enough to pass the 4096 allowed below.
    for (int i = 0; i < 500; ++i)
        AddLine(*d.GetCurves(), i, 0, i, 1);
    const std::string path = dir.file("big.tn1");
    BOOL ok = TRUE;
    {
        // The limit object lives only in this block, so the checks run after it is destroyed. The
        // result is declared outside to outlast it.
        FileSizeLimit limit(4096);
        ok = d.SaveFile(path.c_str(), FALSE);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.size(), 1u);
    // The message must contain the system's own text for EFBIG, so the user learns the cause and
    // not just that the save failed.
    EXPECT_NE(messages[0].find(std::strerror(EFBIG)), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("Unhandled error"), std::string::npos);
    EXPECT_EQ(FilesWith("big"), std::vector<std::string>{}) << "no partial file stays";
}

TEST_F(DrawingSaveSafetyTest, PipesAreRefusedWithoutBlocking)
{
    const std::string path = dir.file("pipe.tn1");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CCadDrawing d;
    // The pipe has no writer, so a plain blocking open for reading would wait forever. That the
    // call returns at all is part of what is tested, here and for PeekFileExtents below.
    EXPECT_FALSE(d.LoadFile(path.c_str(), TRUE, FALSE));
    EXPECT_FALSE(messages.empty());
    CRectD r;
    EXPECT_FALSE(d.PeekFileExtents(path.c_str(), &r));
}

TEST_F(DrawingSaveSafetyTest, PackedFileUnpacksWithinItsRatio)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 40, 30);
    const std::string plain = dir.file("plain.tn1");
    ASSERT_TRUE(d.SaveFile(plain.c_str(), FALSE));
    const std::string bytes = ReadWholeFile(plain);
    // The drawing with trailing bytes that pack a thousand to one.
    const std::string packedSmall = dir.file("small.tn1"), packedBomb = dir.file("bomb.tn1");
    WriteZip(packedSmall, bytes + std::string(100000, '\0'));
    // This tail is 8 MiB of zeros against 100,000 in the small file. The small one must load, its
    // tail ignored, and the large one must be refused, so the bound lies between them.
    WriteZip(packedBomb, bytes + std::string(8u << 20, '\0'));
    CCadDrawing back;
    EXPECT_TRUE(back.LoadFile(packedSmall.c_str(), TRUE, FALSE));
    // Checked before the second load, so that the message expected after it can only come from the
    // refused file.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(back.LoadFile(packedBomb.c_str(), TRUE, FALSE));
    EXPECT_FALSE(messages.empty());
    EXPECT_TRUE(FilesWith("bomb").size() == 1u) << "no unpacked temporary stays";
}

TEST_F(DrawingSaveSafetyTest, UnpackReadsTheFileThatWasOpened)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 40, 30);
    const std::string path = dir.file("first.tn1");
    ASSERT_TRUE(d.SaveFile(path.c_str(), TRUE));
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    ASSERT_TRUE(CDrawingModel::IsPackedFile(&file));
    // Another writer replaces the file between the check and the unpack.
    WriteWholeFile(dir.file("other"), "not a drawing at all");
    // rename changes only what the path leads to; the open handle still refers to the drawing.
    // Unpacking has to read through the handle, because opening the path again would give the text
    // written above.
    ASSERT_EQ(std::rename(dir.file("other").c_str(), path.c_str()), 0);
    const CString temp = CDrawingModel::UnpackToTempFile(&file);
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_EQ(ReadWholeFile(temp.str()).substr(0, 8), "tn1V0.03");
    // The unpacked file belongs to the caller, who has to delete it.
    std::remove(temp.GetString());
}

TEST_F(DrawingSaveSafetyTest, PlainFileLargerThanAnyDrawingIsRefusedUnread)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 40, 30);
    const std::string path = dir.file("huge.tn1");
    // The file starts as a valid drawing, so after truncate stretches it only its length can be
    // the reason for the refusal.
    ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    // Sparse: the length of a file past the limit without its disk space.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxDrawingFileBytes + 4096)), 0);
    CCadDrawing back;
    EXPECT_FALSE(back.LoadFile(path.c_str(), TRUE, FALSE));
    EXPECT_FALSE(messages.empty());
}

// A pipe and a file larger than any drawing are refused, each with its own cause in the
// message instead of a bare "Invalid file handle".
TEST_F(DrawingSaveSafetyTest, RefusedFilesSayWhy)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    AddLine(*d.GetCurves(), 0, 0, 40, 30);
    const std::string huge = dir.file("huge.tn1");
    ASSERT_TRUE(d.SaveFile(huge.c_str(), FALSE));
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kMaxDrawingFileBytes + 4096)), 0);
    const std::string pipe = dir.file("pipe.tn1");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        const char* cause;
    };
    // Both files fail to load, but for different reasons: the pipe for its kind, the other for its
    // length. The message must name the path and the matching cause.
    for (const Case& c : {Case{pipe, "not a regular file"}, Case{huge, "more than any drawing holds"}})
    {
        SCOPED_TRACE(c.path);
        // Cleared for each case, because exactly one message is expected from each load.
        messages.clear();
        CCadDrawing back;
        EXPECT_FALSE(back.LoadFile(c.path.c_str(), TRUE, FALSE));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.path), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.cause), std::string::npos) << messages[0];
    }
}

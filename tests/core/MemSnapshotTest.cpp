/*
 * Fills a memory snapshot with plain bytes, packs it into a ZIP archive in memory, on the calling
 * thread or in the background, and checks what comes back. Data goes in through Fill and is
 * compared on the way out: through Contents for the file handed out, UnpackSnapshotEntry for the
 * packed bytes and ReadZipEntry for a saved archive. The pack hook, progress factory, message box
 * handler and report clock are shared by the whole program, so a test that sets one clears it at
 * the end. The hook also runs on worker threads, so a pack must have ended before the objects its
 * hook refers to go away.
 */
#include "core/MemSnapshot.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
// Bytes that look like a drawing's records: repeated structure, varying numbers.
std::vector<BYTE> DrawingLikeBytes(size_t n)
{
    // A fixed seed gives the same bytes in each run, so sizes and offsets in the packed form are
    // repeatable.
    std::vector<BYTE> bytes;
    unsigned seed = 12345;
    while (bytes.size() < n)
    {
        // Unsigned arithmetic wraps, which is defined. With 32 bits the first step gives
        // 3554416254, hence the record "LINE layer0 16254 3389".
        seed = seed * 1103515245 + 12345;
        std::string record =
            "LINE layer0 " + std::to_string(seed % 100000) + " " + std::to_string(seed >> 20) + "\n";
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // The last record is cut so that the length is exactly n; the threshold test depends on single
    // bytes.
    bytes.resize(n);
    return bytes;
}

// Leaves the file position behind the last byte written, so a later Contents passes only if
// GetFile has rewound the file.
void Fill(CMemSnapshot& s, const std::vector<BYTE>& bytes)
{
    CMioMemFile* file = s.CreateFile(1024);
    file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Expects the file at position 0 and leaves it at its end, so a second call on the same file needs
// a GetFile before it. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
std::vector<BYTE> Contents(CMioMemFile* file)
{
    std::vector<BYTE> out(static_cast<size_t>(file->GetLength()));
    EXPECT_EQ(file->GetPosition(), 0u);
    EXPECT_EQ(file->Read(out.data(), static_cast<UINT>(out.size())), out.size());
    return out;
}

// A pack hook that holds packs on worker threads until released; packs on the test's own
// thread pass.
class HeldPacks
{
public:
    HeldPacks()
    {
        // A pack an earlier test left running would count here and be held.
        WaitForSnapshotPacks();
        // The hook keeps a pointer to this object, so the destructor has to remove it before the
        // members are gone.
        SetSnapshotPackHook(
            [this]
            {
                // Counted before the thread is looked at, so that a pack on the test's own thread
                // shows up in the number as well.
                ++entered;
                // The test's thread is the one that calls Release; holding it here would block for
                // good.
                if (std::this_thread::get_id() == m_main)
                    return;
                std::unique_lock<std::mutex> guard(m_mutex);
                m_held = true;
                m_changed.notify_all();
                // Waiting gives up the mutex, so WaitUntilHeld and Release can take it meanwhile.
                // Since m_released is not set back, packs that come after Release go straight
                // through.
                m_changed.wait(guard, [this] { return m_released; });
            });
    }
    // The order matters: a held worker must be released before it can be waited for, and it must
    // have ended before the hook and the members it uses are taken away.
    ~HeldPacks()
    {
        Release();
        WaitForSnapshotPacks();
        SetSnapshotPackHook({});
    }
    // Returns once a worker has reached the hook, also if that was before the call. Without a
    // background pack under way it would wait forever.
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_changed.wait(guard, [this] { return m_held; });
    }
    // May be called repeatedly: the save test does so from the event loop and from the progress
    // object, and the destructor once more.
    void Release()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Atomic because workers increment it outside the mutex while the test reads it.
    std::atomic<int> entered{0};

private:
    // Taken when the object is constructed, so it must be constructed on the thread whose packs
    // are to pass.
    std::thread::id m_main = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

// Returns the content of the first entry, or an empty vector if a step fails. Comparing the result
// with non-empty bytes therefore also catches an archive that cannot be opened.
std::vector<BYTE> ReadZipEntry(const std::string& path)
{
    std::vector<BYTE> out;
    unzFile unz = unzOpen64(path.c_str());
    if (!unz)
        return out;
    unz_file_info64 info{};
    if (unzGoToFirstFile(unz) == UNZ_OK &&
        unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(unz) == UNZ_OK)
    {
        out.resize(info.uncompressed_size);
        // A short read or a negative error code differs from the size asked for, and then no
        // partial content is returned.
        if (unzReadCurrentFile(unz, out.data(), static_cast<unsigned>(out.size())) !=
            static_cast<int>(out.size()))
            out.clear();
        unzCloseCurrentFile(unz);
    }
    unzClose(unz);
    return out;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// After "abc" the position equals the length, 3, and the empty write moves neither. A read there
// returns 0 and stays at 3; after the rewind a request for 4 bytes returns the 3 that exist.
TEST(MioMemFile, ReadAtTheEndAndEmptyWrite)
{
    CMioMemFile file(16);
    file.Write("abc", 3);
    file.Write("zzz", 0);
    EXPECT_EQ(file.GetLength(), 3u);
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, 4), 3u);
    EXPECT_EQ(file.m_bFileImage, 0);
}

TEST(MemSnapshot, PacksOnlyAboveTheThreshold)
{
    // The two sizes sit on either side of the limit: 1000 bytes stay plain, 1001 are packed.
    for (size_t n : {size_t{1000}, size_t{1001}})
    {
        SCOPED_TRACE(n);
        CMemSnapshot s;
        EXPECT_FALSE(s.HasData());
        std::vector<BYTE> bytes = DrawingLikeBytes(n);
        // Done by hand instead of with Fill, because HasData must already be true between
        // CreateFile and the first write.
        CMioMemFile* file = s.CreateFile(1024);
        EXPECT_TRUE(s.HasData());
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        s.Pack();
        bool packs = n > 1000;
        EXPECT_EQ(s.IsPacked(), packs);
        EXPECT_EQ(s.GetState(), packs ? CMemSnapshot::kPacked : CMemSnapshot::kWriting);
        CMioMemFile* out = s.GetFile();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Contents(out), bytes);
        // Handing out the file leads to the same state whether the bytes had been packed or not.
        EXPECT_EQ(s.GetState(), CMemSnapshot::kHandedOut);
    }
}

TEST(MemSnapshot, SecondGetFileOnlyRewinds)
{
    CMemSnapshot s;
    Fill(s, DrawingLikeBytes(5000));
    s.Pack();
    ASSERT_TRUE(s.IsPacked());
    CMioMemFile* first = s.GetFile();
    ASSERT_NE(first, nullptr);
    // Moves away from the start, so that the rewind by the second GetFile can be seen.
    first->Seek(100, CFile::begin);
    EXPECT_EQ(s.GetFile(), first);
    EXPECT_EQ(first->GetPosition(), 0u);
    // The packed bytes stay; packing again does nothing.
    EXPECT_GT(s.GetPackedLength(), 0u);
    // A pack after the file was handed out must not replace it: the caller still holds the
    // pointer, and the next GetFile has to return the same one.
    s.Pack();
    EXPECT_EQ(s.GetFile(), first);
    s.Free();
    EXPECT_FALSE(s.HasData());
    EXPECT_EQ(s.GetState(), CMemSnapshot::kEmpty);
}

TEST(MemSnapshot, PackedArchiveHoldsOnlyThePlainBytesAsADotDat)
{
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(20000);
    Fill(s, bytes);
    s.Pack();
    std::vector<BYTE> archive = s.GetPackedData();
    // Shows that the bytes really were compressed: 20000 bytes of repeated text must take less
    // than 10000.
    EXPECT_LT(archive.size(), bytes.size() / 2);
    std::vector<BYTE> out(bytes.size());
    EXPECT_TRUE(UnpackSnapshotEntry(archive, out.data(), static_cast<UINT>(out.size())));
    EXPECT_EQ(out, bytes);
    // A wrong length is not taken for the entry.
    EXPECT_FALSE(UnpackSnapshotEntry(archive, out.data(), static_cast<UINT>(out.size() - 1)));
}

TEST(MemSnapshot, DamagedPackedBytesAreAnError)
{
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(20000);
    Fill(s, bytes);
    s.Pack();
    std::vector<BYTE> archive = s.GetPackedData();
    // Has the true length, so a refusal below comes from the damage and not from the size asked
    // for.
    std::vector<BYTE> out(bytes.size());
    struct Damage
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Damage> cases;
    std::vector<BYTE> flipped = archive;
    // Inside the compressed data, past the 30-byte local header and the name.
    flipped[200] ^= 0x5A;
    cases.push_back({"flipped byte", flipped});
    // A ZIP archive has its central directory at the end, so half of the file has lost it.
    cases.push_back({"cut short", std::vector<BYTE>(archive.begin(), archive.begin() + archive.size() / 2)});
    cases.push_back({"not an archive", std::vector<BYTE>(100, 7)});
    cases.push_back({"empty", {}});
    for (const Damage& d : cases)
    {
        SCOPED_TRACE(d.name);
        EXPECT_FALSE(UnpackSnapshotEntry(d.bytes, out.data(), static_cast<UINT>(out.size())));
    }
}

// An archive with the one entry "a.dat" holding the bytes, made by the ZIP library itself.
std::vector<BYTE> ZipOf(const std::vector<BYTE>& bytes, int method)
{
    // The archive takes a detour over a disk file and is read back as bytes.
    TempDir dir;
    std::string path = dir.file("a.zip");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    zip_fileinfo info{};
    // Method 0 stores the bytes unchanged and goes with level 0; Z_DEFLATED compresses with the
    // default level.
    zipOpenNewFileInZip64(zip, "a.dat", &info, nullptr, 0, nullptr, 0, nullptr, method,
                          method ? Z_DEFAULT_COMPRESSION : 0, 0);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
    // Writes the central directory, so the file is complete only after this call and must not be
    // read before it.
    zipClose(zip, nullptr);
    std::string text = ReadText(path);
    return std::vector<BYTE>(text.begin(), text.end());
}

// Overwrites four bytes in the little-endian order of ZIP headers: 3100 becomes 1C 0C 00 00. The
// caller must ensure that at + 4 does not pass the end.
void PutUint32(std::vector<BYTE>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// Each of the two checks of the packed bytes catches a damage the other lets through.
TEST(MemSnapshot, EachCheckOfThePackedBytesCatchesItsOwnDamage)
{
    std::vector<BYTE> bytes = DrawingLikeBytes(3000);
    std::vector<BYTE> out(bytes.size());
    const UINT length = static_cast<UINT>(bytes.size());

    // Stored entry with one data byte changed: the size is right, only the check sum
    // tells. The data starts after the 30-byte local header and the 5-byte name.
    std::vector<BYTE> stored = ZipOf(bytes, 0);
    // The untouched archive is accepted first, so the refusal after the change is due to that one
    // byte.
    ASSERT_TRUE(UnpackSnapshotEntry(stored, out.data(), length));
    stored[30 + 5 + 1000] ^= 0x01;
    EXPECT_FALSE(UnpackSnapshotEntry(stored, out.data(), length));

    // Sizes in both headers claim 100 bytes more than the data holds: the data and its
    // check sum are whole, but the entry is not the length asked for.
    std::vector<BYTE> longer = ZipOf(bytes, Z_DEFLATED);
    ASSERT_TRUE(UnpackSnapshotEntry(longer, out.data(), length));
    // The uncompressed size is at offset 22 of the local header, which starts the archive. It now
    // claims 3100 instead of 3000.
    PutUint32(longer, 22, length + 100);
    const BYTE central[] = {'P', 'K', 1, 2};
    // The central header has no fixed place, because the compressed length comes before it; it is
    // found by its signature.
    auto at = std::search(longer.begin(), longer.end(), std::begin(central), std::end(central));
    ASSERT_NE(at, longer.end());
    // In the central header the same field is at offset 24. Both get the same number, so that a
    // disagreement between the headers is not what gets the entry refused.
    PutUint32(longer, static_cast<size_t>(at - longer.begin()) + 24, length + 100);
    EXPECT_FALSE(UnpackSnapshotEntry(longer, out.data(), length));
}

TEST(MemSnapshot, BackgroundPackIsWaitedFor)
{
    CMemSnapshot s;
    s.SetLock(std::make_shared<std::mutex>());
    std::vector<BYTE> bytes = DrawingLikeBytes(300000);
    Fill(s, bytes);
    s.PackInBackground();
    // Nothing here waits for the worker, so GetFile has to: right after it the snapshot must count
    // as packed and the bytes must be complete.
    CMioMemFile* file = s.GetFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(s.IsPacked());
    EXPECT_EQ(Contents(file), bytes);
}

TEST(MemSnapshot, FreeWhileAPackWaitsForTheLockIsSafe)
{
    // The test keeps its own reference, so the mutex outlives the snapshot.
    CSnapshotLock lock = std::make_shared<std::mutex>();
    auto s = std::make_unique<CMemSnapshot>();
    s->SetLock(lock);
    Fill(*s, DrawingLikeBytes(50000));
    {
        std::lock_guard<std::mutex> owner(*lock);
        s->PackInBackground();
        // The snapshot is destroyed while this thread owns the lock. If the destructor waited for
        // a pack that needs the same lock, neither would get any further.
        s.reset();
    }
    // The pack goes on with data of its own; a new snapshot is unaffected.
    CMemSnapshot t;
    EXPECT_FALSE(t.HasData());
    {
        // Taking the lock once more shows that it is still usable and was not left locked.
        std::lock_guard<std::mutex> again(*lock);
    }
    // The pack ends here, not inside the hooks of a later test.
    WaitForSnapshotPacks();
}

TEST(MemSnapshot, FaultWhilePackingIsReportedAndLeavesTheBufferPlain)
{
    std::int64_t clock = 10'000'000;
    // The clock stands still at a fixed value. Like the handler below it refers to a local
    // variable, so it has to be removed before the test returns.
    SetCrashReportClock([&] { return clock; });
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text.str());
            // Answers No at once, so no window opens and the text can be checked afterwards.
            return IDNO;
        });
    // Runs where the pack runs, here on a worker. An exception that left the thread would end the
    // whole program, so the pack has to catch it.
    SetSnapshotPackHook([] { throw std::runtime_error("pack failed"); });

    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(5000);
    Fill(s, bytes);
    s.PackInBackground();
    // Waits for the failed pack as for a good one, and then hands out the plain bytes that were
    // left in place.
    CMioMemFile* file = s.GetFile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(s.IsPacked());
    EXPECT_EQ(Contents(file), bytes);
    // Runs the events queued for this thread, so that a report posted by the worker has arrived
    // before shown is looked at.
    QCoreApplication::processEvents();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], LoadResString(63916).str());
    EXPECT_EQ(CallTrace.GetTail().str(), "pack failed");

    SetSnapshotPackHook({});
    SetMessageBoxHandler({});
    SetCrashReportClock({});
}

TEST(MemSnapshot, PackAskedWhileOneRunsLeavesItAlone)
{
    HeldPacks held;
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(50000);
    Fill(s, bytes);
    s.PackInBackground();
    // Without this the calls below could come before the worker has begun, and the test would not
    // show two packs meeting.
    held.WaitUntilHeld();
    // Neither packs beside the running one, which still holds the plain bytes.
    s.Pack();
    s.PackInBackground();
    held.Release();
    CMioMemFile* file = s.GetFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(s.IsPacked());
    EXPECT_EQ(Contents(file), bytes);
    // One entry in total: a pack started by either extra call would have been counted, on this
    // thread too.
    EXPECT_EQ(held.entered, 1);
}

TEST(MemSnapshot, SaveDuringABackgroundPackWaitsForIt)
{
    TempDir dir;
    std::string path = dir.file("wing.tn1");
    HeldPacks held;
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(300000);
    Fill(s, bytes);
    s.PackInBackground();
    // Makes sure that the save begins while the pack is under way and cannot finish by itself.
    held.WaitUntilHeld();
    // The pack is let go from the event loop, or at the latest once the save is under
    // way; then the save goes on only after the pack has ended.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { held.Release(); }, Qt::QueuedConnection);
    SetSnapshotProgressFactory(
        [&](UINT)
        {
            struct Progress : CSnapshotProgress
            {
                HeldPacks* held;
                CMemSnapshot* s;
                void SetProgress(int step, int) override
                {
                    if (step != 1)
                        return;
                    held->Release();
                    // Keeps the save at step 1 until the pack has ended, so the change from plain
                    // to packed falls into the middle of the save.
                    while (!s->IsPacked())
                        std::this_thread::yield();
                }
            };
            auto p = std::make_unique<Progress>();
            p->held = &held;
            p->s = &s;
            return p;
        });
    bool saved = s.SaveAsZipFile(path.c_str(), true);
    // Removed before the ASSERT, which returns on failure; the factory refers to locals of this
    // test.
    SetSnapshotProgressFactory({});
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadZipEntry(path), bytes);
    // The pack that ended during the save must not have cost the snapshot its content.
    EXPECT_EQ(Contents(s.GetFile()), bytes);
}

TEST(MemSnapshot, StateQueriesDuringABackgroundPack)
{
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(400000);
    Fill(s, bytes);
    s.PackInBackground();
    int queries = 0;
    // Asks for the state over and over while the worker changes it. The loop ends only when the
    // pack succeeds.
    while (!s.IsPacked())
    {
        queries += s.HasData() ? 1 : 0;
        queries += s.GetState() >= 0 ? 1 : 0;
        queries += static_cast<int>(s.GetPackedLength() + s.GetPlainLength() > 0);
        std::this_thread::yield();
    }
    EXPECT_GT(s.GetPackedLength(), 0u);
    EXPECT_EQ(Contents(s.GetFile()), bytes);
    // Holds for any number of rounds, also none when the pack ended before the first query. The
    // sum merely makes use of the results; the point is that the calls run beside the pack.
    EXPECT_GE(queries, 0);
}

TEST(MemSnapshot, ZipSaveCreatesNoFixedTemporaryName)
{
    TempDir dir;
    std::string path = dir.file("wing.tn1");
    std::string victim = dir.file("victim.txt");
    std::ofstream(victim) << "keep me";
    // Another user of a shared folder plants the names a save might use for its temporary file.
    std::filesystem::create_symlink(victim, path + ".tmp");
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(5000);
    Fill(s, bytes);
    ASSERT_TRUE(s.SaveAsZipFile(path.c_str(), false));
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_EQ(ReadZipEntry(path), bytes);
    // The link must also not have been replaced or removed.
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp"));
}

TEST(MemSnapshot, ZipSaveKeepsTheModeAndWritesThroughALink)
{
    TempDir dir;
    std::string real = dir.file("real.tn1");
    std::string link = dir.file("link.tn1");
    std::ofstream(real) << "old";
    // Readable and writable by the owner only, which differs from the mode a new file usually
    // gets, so a lost mode is noticed.
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    std::filesystem::create_symlink(real, link);
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(5000);
    Fill(s, bytes);
    ASSERT_TRUE(s.SaveAsZipFile(link.c_str(), false));
    // Renaming a finished file onto the link's own name would have put a regular file in its
    // place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadZipEntry(real), bytes);
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(MemSnapshot, FailedZipSaveKeepsTheOldFile)
{
    TempDir dir;
    std::string path = dir.file("wing.tn1");
    std::ofstream(path) << "the old drawing";
    CMemSnapshot s;
    // Numbers that do not pack well, so that the archive passes the limit.
    std::vector<BYTE> bytes(200000);
    unsigned seed = 99;
    // Takes the top eight bits of the generator, which show less of a pattern than the low ones.
    for (BYTE& b : bytes)
        b = static_cast<BYTE>((seed = seed * 1103515245 + 12345) >> 24);
    Fill(s, bytes);
    {
        // The limit lives only in this block, around the save; 200000 bytes that hardly compress
        // go far beyond 4096.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(s.SaveAsZipFile(path.c_str(), false));
    }
    EXPECT_EQ(ReadText(path), "the old drawing");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    // Only the old file is there, so the failed save left no partial file behind.
    EXPECT_EQ(entries, 1);
}

TEST(MemSnapshot, SavedZipFileHasOneEntryWithThePlainBytes)
{
    TempDir dir;
    std::string path = dir.file("wing.tn1");
    CMemSnapshot s;
    std::vector<BYTE> bytes = DrawingLikeBytes(250000);
    Fill(s, bytes);
    int steps = 0;
    SetSnapshotProgressFactory(
        [&](UINT caption)
        {
            EXPECT_EQ(caption, 63226u);
            struct Progress : CSnapshotProgress
            {
                // A local struct cannot use the variables of the function around it, so the
                // counter is passed in as a pointer.
                int* steps;
                void SetProgress(int, int total) override
                {
                    EXPECT_EQ(total, 30);
                    ++*steps;
                }
            };
            auto p = std::make_unique<Progress>();
            p->steps = &steps;
            return p;
        });
    ASSERT_TRUE(s.SaveAsZipFile(path.c_str(), true));
    SetSnapshotProgressFactory({});
    // The number of calls matches the total that was announced, so the display reaches its end.
    EXPECT_EQ(steps, 30);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    unzFile unz = unzOpen64(path.c_str());
    ASSERT_NE(unz, nullptr);
    unz_global_info64 global{};
    ASSERT_EQ(unzGetGlobalInfo64(unz, &global), UNZ_OK);
    EXPECT_EQ(global.number_entry, 1u);
    ASSERT_EQ(unzGoToFirstFile(unz), UNZ_OK);
    char name[64] = {};
    unz_file_info64 info{};
    ASSERT_EQ(unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_STREQ(name, "a.dat");
    // An ASSERT, because the buffer below is sized from the expected bytes and must fit the entry.
    ASSERT_EQ(info.uncompressed_size, bytes.size());
    ASSERT_EQ(unzOpenCurrentFile(unz), UNZ_OK);
    std::vector<BYTE> out(bytes.size());
    EXPECT_EQ(unzReadCurrentFile(unz, out.data(), static_cast<unsigned>(out.size())),
              static_cast<int>(out.size()));
    // After a complete read minizip compares the check sum here, so this tests more than the
    // closing.
    EXPECT_EQ(unzCloseCurrentFile(unz), UNZ_OK);
    unzClose(unz);
    EXPECT_EQ(out, bytes);
    // The snapshot keeps its plain bytes.
    EXPECT_EQ(Contents(s.GetFile()), bytes);
}

TEST(MemSnapshot, FailedZipSaveSaysSo)
{
    TempDir dir;
    CMemSnapshot s;
    // A snapshot without data has nothing to save and reports failure.
    EXPECT_FALSE(s.SaveAsZipFile(dir.file("empty.tn1").c_str(), false));
    Fill(s, DrawingLikeBytes(2000));
    EXPECT_FALSE(s.SaveAsZipFile(dir.file("missing/folder/x.tn1").c_str(), false));
    // Checked before the good save below: neither failure may have left a file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // The same snapshot can still be saved after a failed attempt.
    EXPECT_TRUE(s.SaveAsZipFile(dir.file("x.tn1").c_str(), false));
}
} // namespace

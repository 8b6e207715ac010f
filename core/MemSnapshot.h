#pragma once
// CMemSnapshot: a memory file that can trade its bytes for an in-memory ZIP archive with
// the single entry "a.dat", packed on a worker thread, and rebuild them on demand. The
// undo history keeps its buffers so; the packed save writes one to disk.
#include "core/MioMemFile.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The lock that the buffers of one undo step share, so that they pack one after the
// other; the owner takes it before it frees them. Shared, so that a pack still waiting
// for it never outlives it.
using CSnapshotLock = std::shared_ptr<std::mutex>;

// The working window of a long packed save, caption string 63226, without a stop button;
// the shell installs the factory of its progress window. Without one no window shows.
class CSnapshotProgress
{
public:
    virtual ~CSnapshotProgress() = default;
    // step of steps done; waiting messages are pumped here.
    virtual void SetProgress(int step, int steps) = 0;
};
using SnapshotProgressFactory = std::function<std::unique_ptr<CSnapshotProgress>(UINT captionId)>;
void SetSnapshotProgressFactory(SnapshotProgressFactory factory);

class CMemSnapshot
{
public:
    enum State
    {
        kEmpty = 0,
        kWriting = 1,
        kHandedOut = 2,
        kPacked = 3,
    };
    // Buffers of this size or smaller stay plain.
    static constexpr UINT kPackThreshold = 1000;
    // Above this size a packed save with progress shows the working window.
    static constexpr UINT kProgressThreshold = 200000;

    CMemSnapshot();
    virtual ~CMemSnapshot();
    CMemSnapshot(const CMemSnapshot&) = delete;
    CMemSnapshot& operator=(const CMemSnapshot&) = delete;

    void SetLock(CSnapshotLock lock) { m_lock = std::move(lock); }
    const CSnapshotLock& GetLock() const { return m_lock; }

    // Frees what is held and gives a new file to write into.
    CMioMemFile* CreateFile(UINT growBytes);
    bool HasData() const;
    bool IsPacked() const;
    // Packs on a worker thread; nothing without data, when packed already or while a
    // pack or save of this buffer runs.
    void PackInBackground();
    // Packs here; buffers of kPackThreshold bytes or less stay plain, and a buffer that
    // cannot be packed stays plain and complete. Nothing while a pack runs already.
    void Pack();
    // The plain bytes at position 0, unpacked when needed. Waits for a running pack while
    // pumping the user interface's events. Null when there is no data or the packed
    // bytes are damaged.
    CMioMemFile* GetFile();
    // Writes the plain bytes as a ZIP file with the one entry "a.dat", through a
    // temporary file; false when nothing could be written. Waits for a running pack.
    bool SaveAsZipFile(const char* path, bool showProgress);
    void Free();

    int GetState() const;
    UINT GetPackedLength() const;
    UINT GetPlainLength() const;
    // Copy of the packed archive's bytes.
    std::vector<BYTE> GetPackedData() const;

    // The part that a worker thread shares with the snapshot.
    struct Data;

private:
    std::shared_ptr<Data> m_data;
    CSnapshotLock m_lock;
};

// Runs on a pack's worker thread: takes the lock, packs, releases it. A fault while
// packing leaves the buffer plain and is reported on the user interface's thread.
int PackThreadProc(std::shared_ptr<CMemSnapshot::Data> data, CSnapshotLock lock);

// Unpacks the single entry of a packed archive into out; false when the archive is
// damaged or its entry does not hold exactly length bytes with a matching check sum.
bool UnpackSnapshotEntry(const std::vector<BYTE>& archive, BYTE* out, UINT length);

// Test hook: called inside every pack before the archive is made.
void SetSnapshotPackHook(std::function<void()> hook);

// Waits until every background pack has ended; also done at exit.
void WaitForSnapshotPacks();

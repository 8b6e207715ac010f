#include "core/MemSnapshot.h"

#include "core/CrashReport.h"

#include "platform/afx/File.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>
#include <thread>

// Every member is guarded by mutex. While busy, a pack owns the plain bytes of file: no
// other call reads or frees them, and Free and CreateFile leave the data to the pack.
struct CMemSnapshot::Data
{
    std::unique_ptr<CMioMemFile> file;
    int state = kEmpty;
    bool busy = false;
    bool packed = false;
    bool unpacked = false;
    std::vector<BYTE> packedData;
    UINT packedLength = 0;
    UINT plainLength = 0;

    mutable std::mutex mutex;
    std::condition_variable busyDone;

    // Takes busy; false when a pack or save holds it already.
    bool TryTakeBusy()
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (busy)
            return false;
        busy = true;
        return true;
    }
    void ClearBusy()
    {
        {
            std::lock_guard<std::mutex> guard(mutex);
            busy = false;
        }
        busyDone.notify_all();
    }
    // Waits until busy is clear and takes it; on the user interface's thread its events
    // are handled meanwhile.
    void TakeBusy();
    void Reset()
    {
        file.reset();
        state = kEmpty;
        packed = unpacked = false;
        packedData.clear();
        packedData.shrink_to_fit();
        packedLength = plainLength = 0;
    }
    // The pack itself; the caller holds busy.
    void PackBody();
};

namespace
{
std::mutex g_hookMutex;
SnapshotProgressFactory g_progressFactory;
std::function<void()> g_packHook;

// Background packs still running. Defined after what they use, so that at exit its
// destructor waits for them before the rest goes.
class WorkerCount
{
public:
    void Enter()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_running;
    }
    void Leave()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (--m_running == 0)
            m_done.notify_all();
    }
    void WaitForAll()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_done.wait(guard, [this] { return m_running == 0; });
    }
    ~WorkerCount() { WaitForAll(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_running = 0;
};
WorkerCount g_workers;

// A ZIP archive in a growable block of memory, for minizip's file functions.
struct MemoryStream
{
    std::vector<BYTE>* bytes;
    size_t position = 0;
    size_t readLimit = 0;
    bool readOnly = false;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    size_t length = s->bytes->size();
    if (s->position >= length)
        return 0;
    size_t n = std::min<size_t>(size, length - s->position);
    std::memcpy(buf, s->bytes->data() + s->position, n);
    s->position += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    if (s->readOnly)
        return 0;
    size_t end = s->position + size;
    if (end > s->bytes->size())
        s->bytes->resize(end);
    std::memcpy(s->bytes->data() + s->position, buf, size);
    s->position = end;
    return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream)
{
    return static_cast<MemoryStream*>(stream)->position;
}

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(stream);
    ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? s->position
                    : origin == ZLIB_FILEFUNC_SEEK_END ? s->bytes->size()
                                                       : 0;
    ZPOS64_T target = base + offset;
    if (target > s->bytes->size() && s->readOnly)
        return -1;
    s->position = static_cast<size_t>(target);
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf)
{
    return 0;
}
int ZCALLBACK MemError(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc64_def MemoryFunctions(MemoryStream& stream)
{
    zlib_filefunc64_def f{};
    f.zopen64_file = MemOpen;
    f.zread_file = MemRead;
    f.zwrite_file = MemWrite;
    f.ztell64_file = MemTell;
    f.zseek64_file = MemSeek;
    f.zclose_file = MemClose;
    f.zerror_file = MemError;
    f.opaque = &stream;
    return f;
}

zip_fileinfo EntryInfo()
{
    zip_fileinfo info{};
    // 1 January 2000, so that the archive's bytes depend only on the data.
    info.tmz_date.tm_year = 2000;
    info.tmz_date.tm_mday = 1;
    return info;
}

// Adds the bytes as the entry "a.dat" of an open archive; false when it fails.
bool AddEntry(zipFile zip, const BYTE* data, UINT length, CSnapshotProgress* progress)
{
    zip_fileinfo info = EntryInfo();
    if (zipOpenNewFileInZip64(zip, "a.dat", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
        return false;
    bool ok = true;
    const int steps = progress ? 30 : 1;
    UINT done = 0;
    for (int step = 1; step <= steps && ok; ++step)
    {
        UINT until = step == steps
                         ? length
                         : static_cast<UINT>(static_cast<unsigned long long>(length) * step / steps);
        ok = zipWriteInFileInZip(zip, data + done, until - done) == ZIP_OK;
        done = until;
        if (progress)
            progress->SetProgress(step, steps);
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

} // namespace

bool UnpackSnapshotEntry(const std::vector<BYTE>& archive, BYTE* out, UINT length)
{
    // Read only: the stream never writes through the pointer.
    MemoryStream stream{const_cast<std::vector<BYTE>*>(&archive)};
    stream.readOnly = true;
    zlib_filefunc64_def functions = MemoryFunctions(stream);
    unzFile unz = unzOpen2_64("", &functions);
    if (!unz)
        return false;
    bool ok = false;
    unz_file_info64 info{};
    if (unzGoToFirstFile(unz) == UNZ_OK &&
        unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size == length && unzOpenCurrentFile(unz) == UNZ_OK)
    {
        UINT got = 0;
        int n = 1;
        while (got < length && n > 0)
        {
            n = unzReadCurrentFile(unz, out + got, length - got);
            if (n > 0)
                got += static_cast<UINT>(n);
        }
        BYTE extra;
        // The check sum is tested when the whole entry has been read.
        ok = got == length && unzReadCurrentFile(unz, &extra, 1) == 0;
        ok = unzCloseCurrentFile(unz) == UNZ_OK && ok;
    }
    unzClose(unz);
    return ok;
}
void SetSnapshotProgressFactory(SnapshotProgressFactory factory)
{
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_progressFactory = std::move(factory);
}

void SetSnapshotPackHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_packHook = std::move(hook);
}

void WaitForSnapshotPacks()
{
    g_workers.WaitForAll();
}

void CMemSnapshot::Data::TakeBusy()
{
    while (!TryTakeBusy())
    {
        QCoreApplication* app = QCoreApplication::instance();
        bool uiThread = app && app->thread() == QThread::currentThread();
        if (uiThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::unique_lock<std::mutex> guard(mutex);
        if (uiThread)
            busyDone.wait_for(guard, std::chrono::milliseconds(2), [&] { return !busy; });
        else
            busyDone.wait(guard, [&] { return !busy; });
    }
}

void CMemSnapshot::Data::PackBody()
{
    const BYTE* bytes;
    UINT length;
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (packed || !file || file->GetLength() <= kPackThreshold)
            return;
        bytes = file->GetData();
        length = static_cast<UINT>(file->GetLength());
    }
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(g_hookMutex);
        hook = g_packHook;
    }
    if (hook)
        hook();
    // Busy keeps the bytes still; the archive is made outside the mutex so that the
    // state queries do not wait for it.
    std::vector<BYTE> archive;
    archive.reserve(static_cast<size_t>(length) + 1000);
    MemoryStream stream{&archive};
    zlib_filefunc64_def functions = MemoryFunctions(stream);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return;
    bool added = AddEntry(zip, bytes, length, nullptr);
    bool closed = zipClose(zip, nullptr) == ZIP_OK;
    // The plain bytes go only once the archive is complete.
    if (!added || !closed)
        return;
    archive.shrink_to_fit();
    std::unique_ptr<CMioMemFile> plain;
    std::lock_guard<std::mutex> guard(mutex);
    plainLength = length;
    plain = std::move(file);
    packedData = std::move(archive);
    packedLength = static_cast<UINT>(packedData.size());
    state = kPacked;
    unpacked = false;
    packed = true;
}

int PackThreadProc(std::shared_ptr<CMemSnapshot::Data> data, CSnapshotLock lock)
{
    // Busy was taken for this pack by PackInBackground.
    try
    {
        std::unique_lock<std::mutex> guard;
        if (lock)
            guard = std::unique_lock<std::mutex>(*lock);
        data->PackBody();
    }
    catch (...)
    {
        // The buffer stays plain; the report belongs to the user interface's thread,
        // posted before the buffer is free so that a waiting GetFile sees it next.
        std::exception_ptr fault = std::current_exception();
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [fault]() { ReportException("PackThreadProc", fault); }, Qt::QueuedConnection);
    }
    data->ClearBusy();
    return 1;
}

CMemSnapshot::CMemSnapshot() : m_data(std::make_shared<Data>()) {}

CMemSnapshot::~CMemSnapshot()
{
    Free();
}

CMioMemFile* CMemSnapshot::CreateFile(UINT growBytes)
{
    Free();
    std::lock_guard<std::mutex> guard(m_data->mutex);
    m_data->state = kWriting;
    m_data->file = std::make_unique<CMioMemFile>(growBytes);
    return m_data->file.get();
}

bool CMemSnapshot::HasData() const
{
    std::lock_guard<std::mutex> guard(m_data->mutex);
    return m_data->packedLength > 0 || m_data->plainLength > 0 || m_data->file != nullptr;
}

bool CMemSnapshot::IsPacked() const
{
    std::lock_guard<std::mutex> guard(m_data->mutex);
    return m_data->packed && m_data->plainLength > 0;
}

void CMemSnapshot::PackInBackground()
{
    if (!HasData() || IsPacked())
        return;
    // A pack or save running already keeps the buffer; none is started beside it.
    // Taken here, so that a GetFile right after this call waits for the pack.
    if (!m_data->TryTakeBusy())
        return;
    g_workers.Enter();
    std::shared_ptr<Data> data = m_data;
    CSnapshotLock lock = m_lock;
    try
    {
        std::thread(
            [data, lock]() mutable
            {
                // The data and lock go with the call, before the worker counts as ended.
                PackThreadProc(std::move(data), std::move(lock));
                g_workers.Leave();
            })
            .detach();
    }
    catch (...)
    {
        g_workers.Leave();
        m_data->ClearBusy();
        throw;
    }
}

void CMemSnapshot::Pack()
{
    // A pack running already does the work.
    if (!m_data->TryTakeBusy())
        return;
    struct Clear
    {
        Data* d;
        ~Clear() { d->ClearBusy(); }
    } clear{m_data.get()};
    m_data->PackBody();
}

CMioMemFile* CMemSnapshot::GetFile()
{
    Data& d = *m_data;
    d.TakeBusy();
    struct Clear
    {
        Data* d;
        ~Clear() { d->ClearBusy(); }
    } clear{&d};
    std::lock_guard<std::mutex> guard(d.mutex);
    if (!d.packed || d.unpacked)
    {
        d.state = kHandedOut;
        if (d.file)
            d.file->SeekToBegin();
        return d.file.get();
    }
    if (d.packedData.empty())
        return nullptr;
    auto file = std::make_unique<CMioMemFile>(static_cast<UINT>(0));
    file->SetLength(d.plainLength);
    if (!UnpackSnapshotEntry(d.packedData, file->GetData(), d.plainLength))
        return nullptr;
    file->SeekToBegin();
    d.file = std::move(file);
    d.unpacked = true;
    d.state = kHandedOut;
    return d.file.get();
}

bool CMemSnapshot::SaveAsZipFile(const char* path, bool showProgress)
{
    if (!path || !*path)
        return false;
    // A running pack is waited for, so that the bytes stay while they are written.
    Data& d = *m_data;
    d.TakeBusy();
    struct Clear
    {
        Data* d;
        ~Clear() { d->ClearBusy(); }
    } clear{&d};
    const BYTE* bytes = nullptr;
    UINT length = 0;
    std::vector<BYTE> unpacked;
    {
        std::lock_guard<std::mutex> guard(d.mutex);
        if (d.file && (!d.packed || d.unpacked))
        {
            bytes = d.file->GetData();
            length = static_cast<UINT>(d.file->GetLength());
            d.plainLength = length;
        }
        else if (d.packed && d.plainLength > 0)
        {
            // Packed meanwhile: the bytes are those of the archive's entry.
            unpacked.resize(d.plainLength);
            if (!UnpackSnapshotEntry(d.packedData, unpacked.data(), d.plainLength))
                return false;
            bytes = unpacked.data();
            length = d.plainLength;
        }
    }
    if (length == 0)
        return false;
    std::unique_ptr<CSnapshotProgress> progress;
    if (showProgress && length > kProgressThreshold)
    {
        SnapshotProgressFactory factory;
        {
            std::lock_guard<std::mutex> guard(g_hookMutex);
            factory = g_progressFactory;
        }
        if (factory)
            progress = factory(63226);
    }

    // The archive is made in memory and written through an exclusive temporary file.
    std::vector<BYTE> archive;
    archive.reserve(static_cast<size_t>(length / 2) + 1000);
    MemoryStream stream{&archive};
    zlib_filefunc64_def functions = MemoryFunctions(stream);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return false;
    bool added = AddEntry(zip, bytes, length, progress.get());
    bool closed = zipClose(zip, nullptr) == ZIP_OK;
    return added && closed && SaveFileBytes(path, archive.data(), archive.size());
}

void CMemSnapshot::Free()
{
    // A pack still running or waiting for the lock keeps the old data to itself.
    {
        std::lock_guard<std::mutex> guard(m_data->mutex);
        if (!m_data->busy)
        {
            m_data->Reset();
            return;
        }
    }
    m_data = std::make_shared<Data>();
}

int CMemSnapshot::GetState() const
{
    std::lock_guard<std::mutex> guard(m_data->mutex);
    return m_data->state;
}
UINT CMemSnapshot::GetPackedLength() const
{
    std::lock_guard<std::mutex> guard(m_data->mutex);
    return m_data->packedLength;
}
UINT CMemSnapshot::GetPlainLength() const
{
    std::lock_guard<std::mutex> guard(m_data->mutex);
    return m_data->plainLength;
}
std::vector<BYTE> CMemSnapshot::GetPackedData() const
{
    std::lock_guard<std::mutex> guard(m_data->mutex);
    return m_data->packedData;
}

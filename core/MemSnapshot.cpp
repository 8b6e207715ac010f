#include "core/MemSnapshot.h"

#include "core/CrashReport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

struct CMemSnapshot::Data
{
    std::unique_ptr<CMioMemFile> file;
    int state = kEmpty;
    std::atomic<bool> busy{false};
    bool packed = false;
    bool unpacked = false;
    std::vector<BYTE> packedData;
    UINT packedLength = 0;
    UINT plainLength = 0;

    std::mutex busyMutex;
    std::condition_variable busyDone;

    void SetBusy(bool value)
    {
        {
            std::lock_guard<std::mutex> guard(busyMutex);
            busy = value;
        }
        if (!value)
            busyDone.notify_all();
    }
    void Reset()
    {
        file.reset();
        state = kEmpty;
        packed = unpacked = false;
        packedData.clear();
        packedData.shrink_to_fit();
        packedLength = plainLength = 0;
    }
    // Packs with busy set around it.
    void Pack();
    // The pack itself; busy is the caller's.
    void PackBody();
};

namespace
{
SnapshotProgressFactory g_progressFactory;
std::function<void()> g_packHook;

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
    g_progressFactory = std::move(factory);
}

void SetSnapshotPackHook(std::function<void()> hook)
{
    g_packHook = std::move(hook);
}

void CMemSnapshot::Data::Pack()
{
    SetBusy(true);
    struct ClearBusy
    {
        Data* d;
        ~ClearBusy() { d->SetBusy(false); }
    } clear{this};
    PackBody();
}

void CMemSnapshot::Data::PackBody()
{
    if (packed || !file || file->GetLength() <= kPackThreshold)
        return;
    if (g_packHook)
        g_packHook();
    UINT length = static_cast<UINT>(file->GetLength());
    std::vector<BYTE> archive;
    archive.reserve(static_cast<size_t>(length) + 1000);
    MemoryStream stream{&archive};
    zlib_filefunc64_def functions = MemoryFunctions(stream);
    zipFile zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return;
    bool added = AddEntry(zip, file->GetData(), length, nullptr);
    bool closed = zipClose(zip, nullptr) == ZIP_OK;
    // The plain bytes go only once the archive is complete.
    if (!added || !closed)
        return;
    plainLength = length;
    file.reset();
    archive.shrink_to_fit();
    packedData = std::move(archive);
    packedLength = static_cast<UINT>(packedData.size());
    state = kPacked;
    unpacked = false;
    packed = true;
}

int PackThreadProc(std::shared_ptr<CMemSnapshot::Data> data, CSnapshotLock lock)
{
    try
    {
        std::unique_lock<std::mutex> guard;
        if (lock)
            guard = std::unique_lock<std::mutex>(*lock);
        data->SetBusy(true);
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
    data->SetBusy(false);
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
    m_data->state = kWriting;
    m_data->file = std::make_unique<CMioMemFile>(growBytes);
    return m_data->file.get();
}

bool CMemSnapshot::HasData() const
{
    return m_data->packedLength > 0 || m_data->plainLength > 0 || m_data->file != nullptr;
}

bool CMemSnapshot::IsPacked() const
{
    return m_data->packed && m_data->plainLength > 0;
}

void CMemSnapshot::PackInBackground()
{
    if (!HasData() || m_data->packed)
        return;
    // Set here, so that a GetFile right after this call waits for the pack.
    m_data->SetBusy(true);
    std::thread(PackThreadProc, m_data, m_lock).detach();
}

void CMemSnapshot::Pack()
{
    m_data->Pack();
}

CMioMemFile* CMemSnapshot::GetFile()
{
    Data& d = *m_data;
    while (d.busy)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::unique_lock<std::mutex> guard(d.busyMutex);
        d.busyDone.wait_for(guard, std::chrono::milliseconds(2), [&] { return !d.busy; });
    }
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
    Data& d = *m_data;
    d.SetBusy(true);
    struct ClearBusy
    {
        Data* d;
        ~ClearBusy() { d->SetBusy(false); }
    } clear{&d};
    if (d.packed || !d.file || d.file->GetLength() == 0 || !path || !*path)
        return false;
    d.plainLength = static_cast<UINT>(d.file->GetLength());
    std::unique_ptr<CSnapshotProgress> progress;
    if (showProgress && d.plainLength > kProgressThreshold && g_progressFactory)
        progress = g_progressFactory(63226);

    CString temp = CString(path) + ".tmp";
    zipFile zip = zipOpen64(temp, APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool added = AddEntry(zip, d.file->GetData(), d.plainLength, progress.get());
    bool closed = zipClose(zip, nullptr) == ZIP_OK;
    if (!added || !closed || std::rename(temp, path) != 0)
    {
        ::unlink(temp);
        return false;
    }
    return true;
}

void CMemSnapshot::Free()
{
    // A pack still running or waiting for the lock keeps the old data to itself.
    if (m_data->busy)
        m_data = std::make_shared<Data>();
    else
        m_data->Reset();
}

int CMemSnapshot::GetState() const
{
    return m_data->state;
}
UINT CMemSnapshot::GetPackedLength() const
{
    return m_data->packedLength;
}
UINT CMemSnapshot::GetPlainLength() const
{
    return m_data->plainLength;
}
std::vector<BYTE> CMemSnapshot::GetPackedData() const
{
    return m_data->packedData;
}

// The drawing model shared by CAD drawings and CAM projects: files, loading, tolerance,
// undo bookkeeping, the drawing lock and the automatic backup.
#include "drawing/DrawingModel.h"
#include "drawing/DrawingHandover.h"

#include "core/CrashReport.h"
#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/Globals.h"
#include "core/MioMemFile.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/DrawingReadReport.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"
#include "styles/StyleLibraries.h"
#include "styles/SymbolDrawing.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <thread>
#include <unistd.h>

namespace
{
constexpr UINT kUnknownFormat = 62981;
constexpr UINT kCircular = 63824;
// LoadFile adds the path first and compares afterwards, so the path that brings the loading stack
// to 51 entries is refused.
constexpr int kMaxNesting = 50;
constexpr const char* kFileVersion = "V0.03";

DrawingLockPollHook& PollHook()
{
    // A static inside a function is built on first use, so the hook can be installed during static
    // initialisation too.
    static DrawingLockPollHook hook;
    return hook;
}

BackupFailureHook& FailureHook()
{
    static BackupFailureHook hook;
    return hook;
}

void ReportBackupFailure(const CString& what)
{
    // Without an installed hook the text is dropped; no message box takes its place.
    if (FailureHook())
        FailureHook()(what);
}

void Poll()
{
    // An installed hook replaces the sleep altogether and so sets the pace of the lock loops: one
    // that returns at once makes them spin.
    if (PollHook())
        PollHook()();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The cause by its errno: a full disk, a file-size limit and a refused name each say so.
void ReportSaveFailure(const char* path, int err)
{
    const int cause = CFileException::CauseFromErrno(err);
    // Error 0, a file-size limit and causes with no mapping of their own skip the file exception
    // report and get the general save text below.
    if (err != 0 && err != EFBIG && cause != CFileException::genericException)
    {
        CFileException e(cause, err, path);
        ReportFileException(path, &e);
        return;
    }
    CString text = LoadResString(61456);
    // The path is spliced in by hand rather than through a format call, so a percent sign in a
    // file name stays plain text.
    const int at = text.Find("%s");
    if (at >= 0)
    {
        text.Delete(at, 2);
        text.Insert(at, path);
    }
    text += err ? std::strerror(err) : LoadResString(62457).GetString();
    AfxMessageBox(text, MB_ICONWARNING);
}

void ReportDamaged(const CString& path, const char* detail = nullptr)
{
    ReportDrawingReadFailure(path, CFileException(CFileException::invalidFile, 0, path, detail));
}

// Removes a temporary file on every way out.
struct TempFileGuard
{
    CString path;
    ~TempFileGuard()
    {
        // An empty path stands for a failed unpacking, which left nothing to remove.
        if (!path.IsEmpty())
            std::remove(path.GetString());
    }
};

UINT GrowFor(const CGVKCurves* c)
{
    // Counted in long long so that the product can't overflow before the cap. 1000 objects give
    // 200 * 1000 + 100000 = 300000 bytes; no container gives 100000.
    const long long n = c ? c->GetSize() : 0;
    return static_cast<UINT>(std::min<long long>(n * 200 + 100000, 0x7fffffff));
}

CString TempFolder()
{
    // This folder is returned as it stands. MakeTempFileName appends the file name directly, so it
    // must already end in a slash.
    if (!g_strTempFolder.IsEmpty())
        return g_strTempFolder;
    const char* t = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also keeps the last-character test below off an empty
    // string.
    CString f = t && *t ? t : "/tmp";
    if (f[f.GetLength() - 1] != '/')
        f += '/';
    return f;
}
} // namespace

void SetDrawingLockPollHook(DrawingLockPollHook hook)
{
    PollHook() = std::move(hook);
}

void SetBackupFailureHook(BackupFailureHook hook)
{
    FailureHook() = std::move(hook);
}

// ---- lock ----

bool CDrawingLock::TryLock()
{
    std::lock_guard<std::mutex> g(m_mutex);
    // Shared holders don't keep each other out; they are merely counted. The mutex guards the two
    // counters for the length of the call and is not held while the drawing is in use.
    if (m_busy)
        return false;
    ++m_lockCount;
    return true;
}

bool CDrawingLock::TryLockExclusive()
{
    std::lock_guard<std::mutex> g(m_mutex);
    // Needs the model free of shared and exclusive holders alike, so a thread that already holds
    // either lock fails here as well.
    if (m_lockCount > 0 || m_busy)
        return false;
    m_busy = 1;
    return true;
}

void CDrawingLock::Lock()
{
    // Must not be called by a thread that holds the exclusive lock: it would wait for itself
    // without end.
    while (!TryLock())
        Poll();
}

void CDrawingLock::Unlock()
{
    std::lock_guard<std::mutex> g(m_mutex);
    // A surplus Unlock leaves the count at zero; a negative count would hide the next shared
    // holder from TryLockExclusive.
    if (m_lockCount > 0)
        --m_lockCount;
}

void CDrawingLock::LockExclusive()
{
    // The caller must first give back any shared lock of its own, because its own count would keep
    // this loop waiting.
    while (!TryLockExclusive())
        Poll();
}

void CDrawingLock::UnlockExclusive()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_busy = 0;
}

BYTE CDrawingLock::IsBusy() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_busy;
}

int CDrawingLock::GetLockCount() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_lockCount;
}

bool BackupStem(const CString& path, CString* stem)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    // The dot has to belong to the file name. In "/a.b/name" the dot is at 2 and the last slash at
    // 4, so there is no stem; "/a/part.x" gives "/a/part". On failure the output is not written.
    if (dot < 0 || dot < slash)
        return false;
    *stem = path.Left(dot);
    return true;
}

// ---- model ----

CDrawingModel::CDrawingModel()
    : currentStep(std::make_unique<CUndoStep>()), lastBackupTime(std::time(nullptr))
{
    currentStep->initial = 1;
    // The application's colours until the file brings its own.
    colorTable = DefaultColorTable();
}

CDrawingModel::~CDrawingModel()
{
    // A running backup reads the members of this object, so they must not be destroyed until it
    // has ended.
    WaitForBackup();
}

void CDrawingModel::NewContainer()
{
    // Destroys the previous container, so pointers into it end here. The open undo step has to be
    // linked to the new one before it records anything.
    curves = std::make_unique<CGVKCurves>();
}

void CDrawingModel::WriteHeader(CFile* file) const
{
    char head[9] = {};
    std::memcpy(head, Tag(), 4);
    // The version starts on the tag's fourth byte. ReadHeader compares all four tag bytes, so a
    // tag must end in 'V' to match. The ninth byte stays zero.
    std::memcpy(head + 3, kFileVersion, 5);
    file->Write(head, 9);
}

BOOL CDrawingModel::ReadHeader(CFile* file, CString* version) const
{
    char head[10] = {};
    const UINT got = file->Read(head, 9);
    // An empty file gets the end-of-file report; a short head or a wrong tag gets the
    // unknown-format text.
    if (got == 0)
    {
        ReportDrawingReadFailure(file->GetFilePath(), CFileException(CFileException::endOfFile), file);
        return FALSE;
    }
    if (got != 9 || std::memcmp(head, Tag(), 4) != 0)
    {
        // The text of the string table, with the file it is about.
        AfxMessageBox(LoadResString(kUnknownFormat) + ": " + file->GetFilePath(), MB_ICONERROR);
        return FALSE;
    }
    *version = CString(head + 3, 5);
    // The comparison is by characters, which works while versions keep the same width: "V0.10"
    // sorts after "V0.03" and is refused as newer.
    if (version->Compare(kFileVersion) > 0)
    {
        ReportNewerVersion(*file);
        return FALSE;
    }
    return TRUE;
}

BOOL CDrawingModel::WriteExtents(CFile* file)
{
    if (!file)
        return FALSE;
    // Without a container the default rectangle is written, so the head keeps its length and what
    // follows stays in place.
    CRectD r;
    if (curves)
        curves->MeasureExtents(&r, TRUE);
    WriteDouble(*file, r.left);
    WriteDouble(*file, r.right);
    WriteDouble(*file, r.top);
    WriteDouble(*file, r.bottom);
    return TRUE;
}

CRectD CDrawingModel::ReadExtents(CFile* file)
{
    CRectD r;
    r.left = ReadDouble(*file);
    r.right = ReadDouble(*file);
    r.top = ReadDouble(*file);
    r.bottom = ReadDouble(*file);
    // Reading the head also changes global state: it may raise the tolerance factor, and this
    // holds for a mere peek at the extents too.
    RescaleFromHead(r);
    return r;
}

double CDrawingModel::ScaleOf(const CRectD& r)
{
    const double toll = g_Opzioni.m_dTollUnits;
    // The scale is the largest absolute coordinate, not the size: x from 900 to 1000 and y from 0
    // to 50 give 1000. A rectangle no larger than the tolerance both ways tells nothing about
    // scale and gets the fixed value.
    if (std::fabs(r.Width()) > toll || std::fabs(r.Height()) > toll)
        return std::max({std::fabs(r.left), std::fabs(r.right), std::fabs(r.top), std::fabs(r.bottom)});
    return 1000.0;
}

void CDrawingModel::RescaleFromHead(const CRectD& r)
{
    const double s = ScaleOf(r);
    // A file head may raise the factor but not lower it, so a small referenced drawing doesn't
    // undo the scale of a large one that is already loaded.
    if (s > 0 && GeoGetToleranceFactor() < s)
    {
        GeoSetToleranceFactor(s);
        // With 0.001 tolerance units and s = 200 this is 0.001 / 200 * 0.01 = 5e-8; the cap of
        // 1e-7 takes over for smaller scales.
        GeoSetTolerance(std::min(g_Opzioni.m_dTollUnits / s * 0.01, 1e-7));
    }
}

void CDrawingModel::RescaleFromContainer(const CRectD& r)
{
    const double s = ScaleOf(r);
    if (s <= 0)
        return;
    // Unlike the head's version, this sets the factor in both directions, because the container
    // shows the true size of what is loaded.
    GeoSetToleranceFactor(s);
    GeoSetTolerance(std::min(g_Opzioni.m_dTollUnits / s * 0.01, 1e-7));
}

void CDrawingModel::RescaleToleranceFromContainer()
{
    CRectD r;
    if (curves)
        curves->GetExtents(&r, TRUE);
    RescaleFromContainer(r);
}

BOOL CDrawingModel::WriteLimits(CFile* file) const
{
    if (!file)
        return FALSE;
    // The order of these fields is the file format; ReadLimits takes them back in the same
    // sequence.
    WriteDouble(*file, limits.left);
    WriteDouble(*file, limits.right);
    WriteDouble(*file, limits.top);
    WriteDouble(*file, limits.bottom);
    WriteInt32(*file, useLimits);
    return TRUE;
}

BOOL CDrawingModel::ReadLimits(CFile* file)
{
    if (!file)
        return FALSE;
    limits.left = ReadDouble(*file);
    limits.right = ReadDouble(*file);
    limits.top = ReadDouble(*file);
    limits.bottom = ReadDouble(*file);
    useLimits = ReadInt32(*file);
    return TRUE;
}

void CDrawingModel::RebuildSymbols(CSymbolTable* table) const
{
    // Emptied before the test for a container, so a model without one yields an empty table rather
    // than the old entries.
    table->RemoveAll();
    if (!curves)
        return;
    std::vector<const CSymbol*> used;
    curves->CollectPointSymbols(&used);
    for (const CSymbol* s : used)
        table->AddCopy(*s);
}

void CDrawingModel::SaveTail(CFile* file)
{
    // The blocks have no index here, so their order must match the reader. LoadTail begins at the
    // symbols, which means the background block has to be behind the file position by then.
    background.Write(file);
    // Built aside: views draw with the model's table while a backup writes.
    CSymbolTable used;
    RebuildSymbols(&used);
    used.Write(file);
    WriteRectRecord(file, extents);
    namedViews.Write(file);
    colorTable.WriteTable(file);
    lineWeights.Write(file);
    layerFilters.Write(file);
    WriteLimits(file);
}

void CDrawingModel::LoadTail(CFile* file)
{
    // The results decide nothing, but a block cut short is a damaged file.
    symbols.RemoveAll();
    const BOOL ok = symbols.Read(file);
    extents = ReadRectRecord(file);
    // The chain reads in file order and stops at the first block that fails, so nothing after it
    // is read from a wrong position.
    if (!ok || !namedViews.Read(file) || !colorTable.ReadTable(file) || !lineWeights.Read(file) ||
        !layerFilters.Read(file) || !ReadLimits(file))
        throw CFileException(CFileException::invalidFile, 0, file->GetFilePath());
}

BOOL CDrawingModel::Load(CFile* file, int withFilePath)
{
    BOOL ok = FALSE;
    try
    {
        CString version;
        if (ReadHeader(file, &version))
        {
            // The rectangle itself is dropped. The call moves the file past it and sets the
            // tolerance before the blocks are read.
            ReadExtents(file);
            ok = LoadBlocks(file, version, withFilePath);
        }
    }
    catch (const CFileException& e)
    {
        ReportDrawingReadFailure(e.m_strFileName.IsEmpty() ? file->GetFilePath() : e.m_strFileName, e, file);
        ok = FALSE;
    }
    catch (const std::bad_alloc&)
    {
        // Not damage: the drawing is more than the memory left can hold.
        const CFileException e(CFileException::genericException, 0, file->GetFilePath(),
                               "not enough memory to read it");
        ReportFileException(file->GetFilePath(), &e);
        ok = FALSE;
    }
    catch (const CCadRecordRefused&)
    {
        // A refusal ends the load quietly here, unlike the branches that show a message.
        ok = FALSE;
    }
    catch (const CStyleRecordRefused&)
    {
        ok = FALSE;
    }
    catch (const CCadRecordError& e)
    {
        // Only a model read inside another file's record (an external reference) gets here:
        // its damage ends its own load, not the host's.
        AfxMessageBox(e.message, MB_ICONERROR);
        ok = FALSE;
    }
    // Reached after success and failure alike, so the caller gets its file back closed. Abort, as
    // in MFC, closes without throwing, which keeps the result found above.
    file->Abort();
    return ok;
}

BOOL CDrawingModel::IsPackedFile(CFile* file)
{
    char two[2] = {};
    file->Seek(0, CFile::begin);
    const UINT n = file->Read(two, 2);
    // Back to the start, because Load expects the header there and not two bytes further on.
    file->Seek(0, CFile::begin);
    return n == 2 && two[0] == 'P' && two[1] == 'K';
}

CString CDrawingModel::MakeTempFileName(const char* path)
{
    CString p = path;
    const int slash = p.ReverseFind('/');
    CString name = p.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    const CString title = dot >= 0 ? name.Left(dot) : name;
    const CString ext = dot >= 0 ? name.Mid(dot) : CString();
    // "/x/part.ext" becomes "part1.ext" in the temporary folder, then "part2.ext" if that is
    // taken. A free name is not reserved by this test, so the caller still has to create the file
    // exclusively.
    for (int n = 1;; ++n)
    {
        CString candidate =
            FormatString("%s%s%i%s", TempFolder().GetString(), title.GetString(), n, ext.GetString());
        if (!CFile::Exists(candidate))
            return candidate;
    }
}

namespace
{
// The unpacked drawing may hold this much, and past its first MiB no more than this many
// bytes for each packed byte.
constexpr std::uint64_t kMaxUnpackedBytes = kMaxDrawingFileBytes;
constexpr std::uint64_t kUnpackSlack = std::uint64_t{1} << 20;
constexpr std::uint64_t kMaxUnpackRatio = 200;

// The archive reader on an open descriptor: the file checked is the file unpacked.
struct DescriptorStream
{
    int fd;
};

voidpf ZCALLBACK FdOpen(voidpf opaque, const void*, int)
{
    // The opaque pointer is the DescriptorStream, and returning it as the stream hands the
    // descriptor to the other callbacks. The name is ignored, so no second open takes place.
    return opaque;
}

uLong ZCALLBACK FdRead(voidpf, voidpf stream, void* buf, uLong size)
{
    const int fd = static_cast<DescriptorStream*>(stream)->fd;
    uLong done = 0;
    // A single read may return less than asked, so it is repeated until the request is filled. End
    // of file and an error both show as a short count.
    while (done < size)
    {
        const ssize_t n = ::read(fd, static_cast<char*>(buf) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<uLong>(n);
    }
    return done;
}

uLong ZCALLBACK FdWrite(voidpf, voidpf, const void*, uLong)
{
    // The archive is opened for reading alone; zero tells the library that nothing was written.
    return 0;
}

ZPOS64_T ZCALLBACK FdTell(voidpf, voidpf stream)
{
    const off_t at = ::lseek(static_cast<DescriptorStream*>(stream)->fd, 0, SEEK_CUR);
    return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long ZCALLBACK FdSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                       : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                          : SEEK_SET;
    // A larger offset would turn negative in the cast to off_t and seek to the wrong side.
    if (offset > static_cast<ZPOS64_T>(INT64_MAX))
        return -1;
    return ::lseek(static_cast<DescriptorStream*>(stream)->fd, static_cast<off_t>(offset), whence) < 0 ? -1
                                                                                                       : 0;
}

int ZCALLBACK FdClose(voidpf, voidpf)
{
    // The descriptor belongs to the CFile, which closes it; closing it here as well would leave
    // the CFile with a dead or reused number.
    return 0;
}

int ZCALLBACK FdError(voidpf, voidpf)
{
    // No error state is kept, since a failed read has already shown itself by its short count.
    return 0;
}
} // namespace

CString CDrawingModel::UnpackToTempFile(CFile* file)
{
    // A file held in memory has no descriptor and can't be unpacked this way.
    if (!file || file->GetDescriptor() < 0)
        return CString();
    DescriptorStream stream{file->GetDescriptor()};
    zlib_filefunc64_def functions{};
    functions.zopen64_file = FdOpen;
    functions.zread_file = FdRead;
    functions.zwrite_file = FdWrite;
    functions.ztell64_file = FdTell;
    functions.zseek64_file = FdSeek;
    functions.zclose_file = FdClose;
    functions.zerror_file = FdError;
    functions.opaque = &stream;
    std::uint64_t archiveBytes = 0;
    try
    {
        archiveBytes = file->GetLength();
        // The library is told nothing about the current position, so the descriptor starts at the
        // first byte.
        file->SeekToBegin();
    }
    catch (const CFileException&)
    {
        return CString();
    }
    const CString path = file->GetFilePath();
    // The path is passed on for form; FdOpen works with the descriptor in opaque.
    unzFile zip = unzOpen2_64(path.GetString(), &functions);
    if (!zip)
        return CString();
    CString out;
    unz_file_info64 info{};
    // The drawing is the entry "a.dat", matched with its case. If any of the three steps fails,
    // the result stays empty.
    if (unzLocateFile(zip, "a.dat", 1) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK)
    {
        // What the entry may unpack to: bounded, and by its packed size as the file holds it.
        const std::uint64_t packed = std::min<std::uint64_t>(info.compressed_size, archiveBytes);
        // A packed size of 10000 bytes allows 1048576 + 10000 * 200 = 3048576 bytes. The packed
        // size is first cut to the archive's length, so an inflated figure in the directory can't
        // raise the limit.
        const std::uint64_t limit = std::min(kMaxUnpackedBytes, kUnpackSlack + packed * kMaxUnpackRatio);
        // Created exclusively, so that no other file of that name is ever written.
        CString name;
        int fd = -1;
        for (int n = 1; n < 10000 && fd < 0; ++n)
        {
            name = MakeTempFileName(path);
            fd = ::open(name.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            // Another process can take the name between the test and the open. That case tries the
            // next name; any other error would come back with each name, so it ends the loop.
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd >= 0)
        {
            bool good = true;
            std::uint64_t written = 0;
            char buffer[65536];
            int got;
            while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            {
                // Counts the bytes that really come out, before they are written, and doesn't rely
                // on the size the archive states.
                written += static_cast<std::uint64_t>(got);
                if (written > limit || ::write(fd, buffer, static_cast<size_t>(got)) != got)
                {
                    good = false;
                    break;
                }
            }
            if (got < 0)
                good = false;
            // For an entry read to its end, this is where the library reports a wrong checksum.
            if (unzCloseCurrentFile(zip) != UNZ_OK)
                good = false;
            // Some file systems report a failed write as late as the close.
            if (::close(fd) != 0)
                good = false;
            if (good)
                out = name;
            else
                std::remove(name.GetString());
        }
        else
            unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return out;
}

BOOL CDrawingModel::ReadFile(const char* path, int withFilePath)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        ReportFileException(path, &error);
        return FALSE;
    }
    BOOL packed = FALSE;
    try
    {
        packed = IsPackedFile(&file);
    }
    catch (const CFileException& e)
    {
        ReportFileException(path, &e);
        return FALSE;
    }
    if (!packed)
        return Load(&file, withFilePath);
    // Declared before the inner file, so on return the inner file is destroyed first and the
    // temporary is removed after it.
    TempFileGuard temp{UnpackToTempFile(&file)};
    file.Close();
    if (temp.path.IsEmpty())
    {
        ReportDamaged(path);
        return FALSE;
    }
    CFile inner;
    if (!inner.Open(temp.path, CFile::modeRead, &error))
    {
        // Reported under the path the user opened, as the temporary name would mean nothing to
        // them.
        ReportFileException(path, &error);
        return FALSE;
    }
    // An archive inside the archive is not unpacked again.
    if (IsPackedFile(&inner))
    {
        ReportDamaged(path);
        return FALSE;
    }
    return Load(&inner, withFilePath);
}

BOOL CDrawingModel::SaveFile(const char* path, BOOL packed)
{
    // Temporaries of this target left by a killed save.
    RemoveStaleSaveTemporaries(path);
    BOOL ok = FALSE;
    int err = 0;
    try
    {
        // The model is read under its lock, so that a backup never writes beside it.
        struct Shared
        {
            CDrawingModel& m;
            explicit Shared(CDrawingModel& model) : m(model) { m.Lock(); }
            ~Shared() { m.Unlock(); }
        };
        if (packed)
        {
            CMemSnapshot snapshot;
            CMioMemFile* f = nullptr;
            {
                Shared shared(*this);
                // The buffer is sized inside the lock because GrowFor reads the container.
                f = snapshot.CreateFile(GrowFor(curves.get()));
                if (f)
                {
                    f->m_bFileImage = 1;
                    Save(f, 0);
                }
            }
            if (f)
            {
                // Cleared so that a failure without a system error leaves 0 and gets the general
                // text, not some older error.
                errno = 0;
                ok = snapshot.SaveAsZipFile(path, false) ? TRUE : FALSE;
                err = errno;
            }
        }
        else
        {
            std::vector<BYTE> bytes;
            {
                // The lock covers the copy into memory alone; the disk is written after it is
                // released, so a slow disk doesn't hold up a backup.
                Shared shared(*this);
                CMioMemFile f(GrowFor(curves.get()));
                f.m_bFileImage = 1;
                Save(&f, 1);
                const ULONGLONG n = f.GetLength();
                bytes.resize(static_cast<size_t>(n));
                f.SeekToBegin();
                if (n)
                    ReadExact(f, bytes.data(), static_cast<UINT>(n));
            }
            errno = 0;
            ok = SaveFileBytes(path, bytes.data(), bytes.size()) ? TRUE : FALSE;
            err = errno;
        }
    }
    catch (const CFileException& e)
    {
        err = e.m_lOsError;
        ok = FALSE;
    }
    catch (const std::bad_alloc&)
    {
        err = ENOMEM;
        ok = FALSE;
    }
    if (!ok)
    {
        ReportSaveFailure(path, err);
        return FALSE;
    }
    // Reset after a successful save only; a failed one leaves the drawing marked as modified.
    modifiedCount = 0;
    return TRUE;
}

void CDrawingModel::ResetLoadingStack()
{
    LoadingStack().RemoveAll();
    WarnedList().RemoveAll();
}

BOOL CDrawingModel::LoadFile(const char* path, BOOL resetStack, int withFilePath)
{
    if (resetStack)
        ResetLoadingStack();
    // Made before the refusals below, so the model has an empty container even when the load is
    // turned down.
    NewContainer();
    CSortedStringArray& stack = LoadingStack();
    CSortedStringArray& warned = WarnedList();
    // If A refers to B and B to A, the stack holds A and B when A comes up again, and that load is
    // refused. The warned list keeps the message to one for each path.
    if (stack.Contains(path))
    {
        if (!warned.Contains(path))
        {
            warned.Add(path);
            CString text = LoadResString(kCircular);
            const int at = text.Find("%s");
            if (at >= 0)
            {
                text.Delete(at, 2);
                text.Insert(at, path);
            }
            AfxMessageBox(text, MB_ICONINFORMATION);
        }
        return FALSE;
    }
    stack.Add(path);
    if (stack.GetSize() > kMaxNesting || warned.Contains(path))
        return FALSE;
    // The references of this open share what they read.
    CXRefOpenScope references;
    BOOL ok = FALSE;
    {
        // A referenced file nests its blocks afresh; the loading stack limits the chain.
        CFreshBlockNesting fresh;
        ok = ReadFile(path, withFilePath);
    }
    if (ok)
    {
        pathName = path;
        MergeLoadedSymbols();
        colorTable.MarkUsedColors(std::vector<const CCadObject*>(curves->begin(), curves->end()));
        if (!background.imageFile.IsEmpty())
            background.Load(FALSE, curves.get(), &extents);
        // The step has to know the new container before AfterRead or CommitUndo can work with it.
        currentStep->Link(curves.get());
        AfterRead(TRUE);
        // With an empty history the loaded state is committed as its first step, the point that
        // later undos lead back to.
        if (!undo.CanUndo() && undo.GetUndoCount() == 0)
            CommitUndo();
    }
    else
        AfterRead(FALSE);
    // Cleared after CommitUndo, which counts the first step as a change; otherwise a drawing just
    // opened would look modified.
    modifiedCount = 0;
    backupCount = 0;
    // The head could only raise the tolerance factor; this sets it from the objects actually
    // loaded.
    RescaleToleranceFromContainer();
    // Taken off again so that two references side by side to the same file are not mistaken for a
    // circle.
    stack.Remove(path);
    return ok;
}

void CDrawingModel::SetCurves(const CString& title, std::unique_ptr<CGVKCurves> taken)
{
    if (!title.IsEmpty())
        pathName = title;
    // Fetched for both cases: the picture serves a container handed in, the size serves a new
    // empty drawing.
    const CDrawingHandover handover = ReadDrawingHandover();
    if (taken)
    {
        curves = std::move(taken);
        curves->GetExtents(&extents, TRUE);
        if (!handover.imageFile.IsEmpty())
        {
            background.imageFile = handover.imageFile;
            background.imageRect = handover.imageRect;
            LoadHandoverImage();
            // Makes the picture's rectangle count in the container's extents, which on their own
            // cover the objects.
            curves->extraExtents = background.imageRect;
        }
    }
    else
    {
        NewContainer();
        extents = CRectD();
        // Both sizes must be positive; with 200 and 0 the extents stay at their default.
        if (handover.newWidth > 0 && handover.newHeight > 0)
            extents.SetRect(0, 0, handover.newWidth, handover.newHeight);
    }
    currentStep->Link(curves.get());
    CommitUndo();
    // CommitUndo has just raised both counters, so they are cleared after it.
    modifiedCount = 0;
    backupCount = 0;
}

void CDrawingModel::LoadHandoverImage()
{
    background.Load(FALSE, curves.get(), &extents);
}

void CDrawingModel::MergeLoadedSymbols()
{
    if (symbols.GetSize() == 0)
        return;
    MergeSymbolsIntoLibrary(symbols, SymbolLibrary(), g_strSymbolsFolder,
                            [] { return AfxMessageBox(63168, MB_YESNO | MB_ICONQUESTION) == IDYES; });
}

BOOL CDrawingModel::PeekFileExtents(const char* path, CRectD* out)
{
    if (!path || !*path)
        return FALSE;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        ReportFileException(path, &error);
        return FALSE;
    }
    try
    {
        if (IsPackedFile(&file))
        {
            TempFileGuard temp{UnpackToTempFile(&file)};
            file.Close();
            // The result is worked out before the guard goes out of scope, so the temporary still
            // exists while its head is read.
            return !temp.path.IsEmpty() && PeekFileExtents(temp.path, out);
        }
        CString version;
        // ReadHeader shows its own message, so none is added here. The output rectangle is not
        // written on this way out.
        if (!ReadHeader(&file, &version))
            return FALSE;
        *out = ReadExtents(&file);
        return TRUE;
    }
    catch (const CFileException& e)
    {
        ReportFileException(path, &e);
        return FALSE;
    }
}

void CDrawingModel::GetExtents(CRectD* out)
{
    if (curves && curves->GetSize() > 0)
    {
        curves->GetExtents(out, TRUE);
        return;
    }
    // A successful peek is remembered; after a failure the file is tried again on the next call,
    // and the stored default is returned meanwhile.
    if (!peeked)
        peeked = PeekFileExtents(pathName, &peekedExtents) ? 1 : 0;
    *out = peekedExtents;
}

void CDrawingModel::GetZoomExtents(CRectD* out)
{
    // Limits switched on by the user win over objects and picture.
    if (useLimits)
    {
        *out = limits;
        return;
    }
    CRectD e;
    if (curves)
    {
        curves->RecalcExtents(FALSE);
        curves->GetExtents(&e, TRUE);
    }
    const BOOL image = !background.imageFile.IsEmpty();
    // Both sides must exceed 1. A lone horizontal line of 100 by 0 fails, and then the picture is
    // used if there is one. With neither, the output keeps what the caller put in it, so it has to
    // be set beforehand.
    if (e.Width() > 1 && e.Height() > 1)
    {
        if (image)
            e.UnionRect(e, background.imageRect);
        *out = e;
    }
    else if (image)
        *out = background.imageRect;
}

// ---- undo ----

std::int16_t CDrawingModel::NextEraseSerial()
{
    // kUnsteppedEraseMark is kept out of the round.
    eraseSerial = eraseSerial >= kUnsteppedEraseMark - 1 || eraseSerial < 0
                      ? 1
                      : static_cast<std::int16_t>(eraseSerial + 1);
    // The serials run from 1 to kUnsteppedEraseMark - 1 and then start at 1 again; 0 is not handed
    // out.
    return eraseSerial;
}

void CDrawingModel::BeginUndo(int kind)
{
    if (!currentStep)
        currentStep = std::make_unique<CUndoStep>();
    // A repeated call with the same kind carries on the open step, so several erases before a
    // commit share one mark and are undone together.
    if (currentStep->kind == kind)
        return;
    currentStep->kind = kind;
    LinkStepOnBegin();
    // These kinds get a fresh mark, which tells the objects erased by this step from those erased
    // earlier.
    if (kind == 3 || kind == 13 || kind == 16)
        currentStep->eraseMark = NextEraseSerial();
}

void CDrawingModel::CommitUndo()
{
    // Push takes over the finished step and returns the one to record into next, which must be
    // linked before use.
    currentStep = undo.Push(curves.get(), std::move(currentStep), Toolpaths(), nullptr);
    currentStep->Link(curves.get());
    ++modifiedCount;
    ++backupCount;
    RescaleToleranceFromContainer();
}

namespace
{
// The shift an origin move's step applies when replayed forward; zero for other kinds.
VERTEX OriginShiftOf(const CUndoStep* step)
{
    VERTEX v;
    // Values that are not finite count as no shift, since adding them would spoil the stored
    // rectangles for good.
    if (step && step->valid && step->kind == 12 && std::isfinite(step->value1) && std::isfinite(step->value2))
    {
        v.x = step->value1;
        v.y = step->value2;
    }
    return v;
}
} // namespace

void CDrawingModel::ShiftStoredRectangles(double dx, double dy)
{
    // These rectangles are kept outside the container, so replaying a step on the objects doesn't
    // move them. If they stayed behind, the views and limits would no longer fit the drawing.
    for (CRectD* r : {&extents, &peekedExtents, &limits})
        r->OffsetRect(dx, dy);
    for (const auto& [name, view] : namedViews)
        view->rect.OffsetRect(dx, dy);
}

void CDrawingModel::Undo()
{
    if (!undo.CanUndo())
        return;
    // Read before the replay, after which another step is at the top. A step that moved by (10, 5)
    // is undone with (-10, -5); other kinds give zero and shift nothing.
    const VERTEX shift = OriginShiftOf(undo.GetUndoStep(0));
    undo.Undo(curves.get(), Toolpaths(), nullptr);
    replayedShift.x = -shift.x;
    replayedShift.y = -shift.y;
    ShiftStoredRectangles(replayedShift.x, replayedShift.y);
    currentStep->Link(curves.get());
    // May go below zero: an undo right after a save gives -1, which still differs from the saved
    // state, and the redo brings it back to 0.
    --modifiedCount;
    --backupCount;
    ValidateStyleIndices();
}

void CDrawingModel::Redo()
{
    if (!undo.CanRedo())
        return;
    // Taken while the step is still the next one to redo; the shift is applied forward, with its
    // sign unchanged.
    replayedShift = OriginShiftOf(undo.GetRedoStep());
    undo.Redo(curves.get(), Toolpaths(), nullptr);
    ShiftStoredRectangles(replayedShift.x, replayedShift.y);
    currentStep->Link(curves.get());
    ++modifiedCount;
    ++backupCount;
    ValidateStyleIndices();
}

void CDrawingModel::ValidateStyleIndices()
{
    if (!curves)
        return;
    // Replaying a step can leave objects pointing at table entries that are gone. An entry without
    // a name counts as gone, and the index becomes -1.
    const CLineTypeTable* lt = curves->GetLinetypes();
    const CHatchTable* hatches = curves->GetHatches();
    for (CCadObject* o : *curves)
    {
        if (lt && o->linetype >= 0)
        {
            const CLineType* t = lt->GetAt(o->linetype);
            if (!t || t->name.IsEmpty())
            {
                o->linetype = -1;
                // The cached look was made with the old style, so it has to be built again.
                o->InvalidateCache();
            }
        }
        const int hatch = o->GetRegionHatchIndex();
        if (hatches && hatch >= 0)
        {
            const CHatchPattern* p = hatches->GetAt(hatch);
            if (!p || p->name.IsEmpty())
            {
                o->SetRegionHatch(-1);
                o->InvalidateCache();
            }
        }
    }
}

void CDrawingModel::ResetUndoStep()
{
    // The open step is dropped without being pushed, so what it recorded can't be undone.
    currentStep = std::make_unique<CUndoStep>();
    currentStep->Link(curves.get());
}

void CDrawingModel::IncrementModified()
{
    ++modifiedCount;
    ++backupCount;
}

int CDrawingModel::EraseSelected(BOOL withPrintAreas)
{
    if (!curves)
        return 0;
    // Must come first: it opens the step and supplies the mark that the erased objects get.
    BeginUndo(3);
    return curves->EraseSelected(currentStep->eraseMark, &currentStep->reErased, withPrintAreas);
}

int CDrawingModel::EraseObject(int id)
{
    if (!curves)
        return 0;
    if (currentStep->kind != 3)
        BeginUndo(3);
    curves->MarkErasedById(id, currentStep->eraseMark, &currentStep->reErased);
    return 1;
}

// ---- backup ----

CString CDrawingModel::GetBackupPath(BOOL temporary) const
{
    const CString name = pathName.IsEmpty() ? g_strDocumentsFolder + UnnamedName() : pathName;
    CString stem;
    // A name without an extension has no stem, and the empty result makes Backup give up.
    if (!BackupStem(name, &stem))
        return CString();
    CString out = stem + BackupExtension();
    if (temporary)
        out += ".temp";
    return out;
}

void CDrawingModel::Backup()
{
    std::int32_t expected = 0;
    // The count is tested first, so with no changes the running flag is not touched. The exchange
    // lets one backup in; a second caller leaves before the guard below exists and so can't clear
    // the first one's flag.
    if (backupCount.load() == 0 || !backupRunning.compare_exchange_strong(expected, 1))
    {
        lastBackupTime = std::time(nullptr);
        return;
    }
    struct Finish
    {
        CDrawingModel& m;
        ~Finish()
        {
            m.lastBackupTime = std::time(nullptr);
            // Cleared last: once it is zero, WaitForBackup returns and the destructor may go on,
            // so the model must not be touched after this.
            m.backupRunning = 0;
        }
    } finish{*this};
    try
    {
        std::vector<BYTE> bytes;
        {
            // Exclusive, so that no shared holder works on the model during the copy. The block
            // ends before the disk is written, which keeps the lock short.
            LockExclusive();
            struct Release
            {
                CDrawingModel& m;
                ~Release() { m.UnlockExclusive(); }
            } release{*this};
            // Sized under the lock: the container may change until it is taken.
            CMioMemFile memory(GrowFor(curves.get()));
            memory.m_bFileImage = 1;
            Save(&memory, 0);
            const ULONGLONG n = memory.GetLength();
            bytes.resize(static_cast<size_t>(n));
            memory.SeekToBegin();
            if (n)
                ReadExact(memory, bytes.data(), static_cast<UINT>(n));
        }
        const CString target = GetBackupPath(FALSE);
        if (target.IsEmpty())
            return;
        // An exclusive temporary beside the backup, renamed over it in one step; a
        // failure leaves the old backup and no temporary. The name is the program's own:
        // a link planted there is replaced, never written through.
        RemoveStaleSaveTemporaries(target, SaveLink::replaceLink);
        if (!SaveFileBytes(target, bytes.data(), bytes.size(), SaveLink::replaceLink))
        {
            // Kept at once, because the calls that build the message may change errno.
            const int err = errno;
            ReportBackupFailure(FormatString("Backup: %s: %s", target.GetString(), std::strerror(err)));
            return;
        }
        // Reached after a successful write; a failure keeps the count, so the next call tries
        // again.
        backupCount = 0;
    }
    catch (const CException& e)
    {
        CString what;
        e.GetErrorMessage(what);
        what = "Backup: " + what;
        ReportBackupFailure(what);
    }
    catch (const std::exception& e)
    {
        ReportBackupFailure(CString("Backup: ") + e.what());
    }
    catch (...)
    {
        // Nothing may escape from here: an exception leaving a thread function would end the whole
        // program.
        ReportBackupFailure("Backup: unknown failure");
    }
}

void CDrawingModel::WaitForBackup()
{
    // A closing document tests every 250 ms.
    while (backupRunning.load())
    {
        if (PollHook())
            PollHook()();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

// ---- drawing ----

int CDrawingModel::Draw(CCadDC* dc)
{
    if (!curves)
        return 0;
    // An empty drawing counts as drawn. Zero is returned for no container, for a drawing outside
    // the visible area and for a draw cut short by lack of memory.
    if (curves->GetSize() == 0)
        return 1;
    if (dc->visibleArea)
    {
        CRectD e;
        GetExtents(&e);
        if (!e.Intersects(*dc->visibleArea))
            return 0;
    }
    // The device context gets plain pointers into this model and its container, so both must stay
    // alive and in place until the draw is over.
    dc->symbols = &symbols;
    dc->linetypes = curves->GetLinetypes();
    dc->hatches = curves->GetHatches();
    dc->colorTable = &colorTable;
    dc->lineWeights = &lineWeights;
    dc->reservedFactor = curves->reserved;
    dc->unitFactor = curves->unitFactor;
    dc->drawingScale = curves->scaleDrawing;
    CDrawStateSaver saver(dc, CDrawStateSaver::kCollector);
    dc->BeginDraw();
    int drawn = 1;
    try
    {
        curves->Draw(dc);
    }
    catch (const std::bad_alloc&)
    {
        // The draw ends with what it drew; the user hears of it once.
        drawn = 0;
        // The exchange returns the old value, so the first failing draw shows the message and
        // later ones stay silent.
        if (!toldDrawMemory.exchange(true))
            AfxMessageBox("There is not enough memory to draw the whole drawing.", MB_ICONWARNING);
    }
    // Also reached after the memory failure, so the BeginDraw above is still matched.
    dc->EndDraw();
    return drawn;
}

int CDrawingModel::DrawWithBackground(CCadDC* dc, int level)
{
    // Drawn first, so that the objects lie on top of it.
    background.DrawBackground(dc, level);
    return Draw(dc);
}

namespace
{
DrawingHandoverReader& HandoverReader()
{
    static DrawingHandoverReader reader;
    return reader;
}
} // namespace

void SetDrawingHandoverReader(DrawingHandoverReader reader)
{
    HandoverReader() = std::move(reader);
}

CDrawingHandover ReadDrawingHandover()
{
    // Without a reader the result has an empty file name and zero sizes, which SetCurves takes as
    // no picture and no given size.
    return HandoverReader() ? HandoverReader()() : CDrawingHandover();
}

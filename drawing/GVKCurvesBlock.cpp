// The container block: units, the six tables and the entity records of a container.
#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/MioMemFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/CadRasterData.h"
#include "drawing/DrawingReadReport.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"
#include "styles/TextStyle.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace
{
constexpr UINT kWritingText = 63226; // "File writing in progess..."
constexpr UINT kLoadingText = 62876; // "Loading in progress..."

// Containers being written, on any thread.
std::atomic<int> g_busyContainers{0};

// A load's progress takes the click of its stop button only while no container is being
// written; meanwhile it shows itself again and keeps an earlier stop.
bool LoadStep(CModelProgress& progress, long long done, long long total)
{
    if (g_busyContainers.load() == 0)
        return progress.Step(done, total);
    return progress.Refresh();
}

// Depth of the container blocks being read on this thread.
thread_local int t_loadDepth = 0;

struct LoadDepth
{
    LoadDepth() { ++t_loadDepth; }
    ~LoadDepth() { --t_loadDepth; }
    LoadDepth(const LoadDepth&) = delete;
    LoadDepth& operator=(const LoadDepth&) = delete;
    bool Outermost() const { return t_loadDepth == 1; }
};

struct BusyScope
{
    explicit BusyScope(std::atomic<int>& flag) : busy(flag)
    {
        busy.store(1);
        ++g_busyContainers;
    }
    ~BusyScope()
    {
        busy.store(0);
        --g_busyContainers;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    std::atomic<int>& busy;
};

void Refused()
{
    throw CCadRecordRefused{};
}

// A block is put together in memory and leaves in one write, and read from memory, so
// that a disk file sees two calls instead of several per entity. It answers with the
// disk file's path, as the messages and the external references need it.
class CBlockBuffer : public CMioMemFile
{
public:
    explicit CBlockBuffer(const CString& path) : CMioMemFile(1 << 20)
    {
        m_bFileImage = 1;
        m_path = path;
    }
    CBlockBuffer(const BYTE* data, UINT size, const CString& path) : CMioMemFile(data, size, 0)
    {
        m_bFileImage = 1;
        m_path = path;
    }
};

bool IsMemoryFile(const CFile* f)
{
    return dynamic_cast<const CMemFile*>(f) != nullptr;
}
} // namespace

CFreshBlockNesting::CFreshBlockNesting() : m_saved(t_loadDepth)
{
    t_loadDepth = 0;
}

CFreshBlockNesting::~CFreshBlockNesting()
{
    t_loadDepth = m_saved;
}

BOOL CGVKCurves::KeepsLoadedEntity(BOOL readOk, const CCadObject& obj)
{
    // An external reference that could not be loaded stays, with its path.
    return readOk && obj.type > 0;
}

BOOL CGVKCurves::IsSaved(const CCadObject* o, BOOL selectedOnly)
{
    if (o->IsErased() || o->type <= 0)
        return FALSE;
    return !selectedOnly || (o->IsSelected() && o->type != CAD_OBJ_PRINT_AREA);
}

int CGVKCurves::CountToSave(BOOL selectedOnly) const
{
    int count = 0;
    for (CCadObject* o : *this)
        count += IsSaved(o, selectedOnly) ? 1 : 0;
    return count;
}

void CGVKCurves::WriteHeader(CFile* f) const
{
    BYTE header[9] = {'p', 'q', 'k', 0, 0, 0, 0, 0, 0};
    std::memcpy(header + 3, kContainerBlockVersion, 5);
    f->Write(header, sizeof header);
}

BOOL CGVKCurves::CheckHeader(CFile* f, CString* version) const
{
    char header[9];
    ReadExact(*f, header, sizeof header);
    if (std::memcmp(header, "pqk", 3) != 0)
    {
        ReportNotADrawing(f->GetFilePath());
        return FALSE;
    }
    const size_t length = strnlen(header + 3, 6);
    const CString stored(std::string(header + 3, length).c_str());
    if (stored.Compare(kContainerBlockVersion) > 0)
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    if (version)
        *version = stored;
    return TRUE;
}

void CGVKCurves::WriteUnitsAndTables(CFile* f, BOOL tables, BOOL includeErased) const
{
    WriteHeader(f);
    WriteDouble(*f, reserved);
    WriteCFileString(f, unitName);
    WriteCFileString(f, unitAbbreviation);
    WriteDouble(*f, unitFactor);
    WriteDouble(*f, scaleDrawing);
    if (!tables)
        return;
    linetypes->Write(f);
    hatches->Write(f);
    textStyles->Write(f);
    dimStyles->Write(f);
    layers->Write(f);
    blocks->Write(f, includeErased);
}

BOOL CGVKCurves::Save(CFile* f, BOOL selectedOnly, BOOL showProgress)
{
    if (!IsMemoryFile(f))
    {
        CBlockBuffer buffer(f->GetFilePath());
        const BOOL ok = Save(&buffer, selectedOnly, showProgress);
        f->Write(buffer.GetData(), static_cast<UINT>(buffer.GetLength()));
        return ok;
    }
    WriteUnitsAndTables(f, !TablesBorrowed() && layers, FALSE);
    const int count = CountToSave(selectedOnly);
    WriteInt32(*f, count);
    std::unique_ptr<CModelProgress> progress;
    if (showProgress && count > 5000)
        progress = MakeModelProgress({CModelProgressRequest::kWorking, LoadResString(kWritingText)});
    BusyScope scope(busy);
    const int step = count / 50 + 1;
    int written = 0;
    for (CCadObject* o : *this)
    {
        if (IsSaved(o, selectedOnly))
        {
            o->Write(f);
            ++written;
        }
        if (progress && written % step == 0)
            progress->Step(written, count);
    }
    return TRUE;
}

BOOL CGVKCurves::SaveTail(CFile* f, int fromId)
{
    WriteUnitsAndTables(f, layers != nullptr, TRUE);
    const int first = IndexOfId(fromId + 1);
    if (first < 0)
    {
        WriteInt32(*f, 0);
        return FALSE;
    }
    WriteInt32(*f, GetSize() - first);
    BusyScope scope(busy);
    for (int i = first; i < GetSize(); ++i)
        m_objects[static_cast<size_t>(i)]->Write(f);
    return TRUE;
}

BOOL CGVKCurves::Load(CFile* f, BOOL showProgress, BOOL clearFirst, BOOL tablesOnly, BOOL withFilePath)
{
    if (!IsMemoryFile(f))
    {
        // The rest of the file goes to memory; the file is left just after the block.
        std::vector<BYTE> bytes;
        const ULONGLONG start = f->GetPosition();
        try
        {
            const ULONGLONG size = f->GetLength();
            const ULONGLONG rest = size > start ? size - start : 0;
            // No drawing is that large: refused before anything is read.
            if (rest > kMaxDrawingFileBytes)
                throw CFileException(
                    CFileException::invalidFile, EFBIG, f->GetFilePath(),
                    FormatString("larger than %llu MB, more than any drawing holds",
                                 static_cast<unsigned long long>(kMaxDrawingFileBytes >> 20)));
            bytes.resize(static_cast<size_t>(rest));
            if (!bytes.empty())
                ReadExact(*f, bytes.data(), static_cast<UINT>(bytes.size()));
        }
        catch (const CFileException& e)
        {
            if (t_loadDepth > 0)
                throw;
            ReportFileException(f->GetFilePath(), &e);
            return FALSE;
        }
        CBlockBuffer buffer(bytes.data(), static_cast<UINT>(bytes.size()), f->GetFilePath());
        const BOOL ok = Load(&buffer, showProgress, clearFirst, tablesOnly, withFilePath);
        f->Seek(static_cast<LONGLONG>(start + buffer.GetPosition()), CFile::begin);
        return ok;
    }
    LoadDepth depth;
    if (depth.Outermost())
    {
        // The images of this drawing, with those of the drawings it references, share a limit.
        CRasterReadScope images;
        try
        {
            CString version;
            if (!CheckHeader(f, &version))
                return FALSE;
            if (clearFirst)
                DeleteContents();
            return LoadBody(f, version, showProgress, tablesOnly, withFilePath);
        }
        catch (const CCadRecordRefused&)
        {
        }
        catch (const CCadRecordError& e)
        {
            AfxMessageBox(e.message, MB_ICONERROR);
        }
        catch (const CFileException& e)
        {
            ReportDrawingReadFailure(e.m_strFileName.IsEmpty() ? f->GetFilePath() : e.m_strFileName, e, f);
        }
        catch (const std::bad_alloc&)
        {
            CFileException e(CFileException::invalidFile, 0, f->GetFilePath(),
                             "not enough memory to read it");
            ReportFileException(f->GetFilePath(), &e);
        }
        return FALSE;
    }
    // Nested inside a record: failures travel to the outermost reader.
    if (t_loadDepth > kMaxBlockNesting)
        throw CCadRecordError{
            FormatString("The file '%s' nests its drawings too deeply.", f->GetFilePath().GetString())};
    CString version;
    if (!CheckHeader(f, &version))
        Refused();
    if (clearFirst)
        DeleteContents();
    return LoadBody(f, version, showProgress, tablesOnly, withFilePath);
}

BOOL CGVKCurves::LoadBody(CFile* f, const CString& version, BOOL showProgress, BOOL tablesOnly,
                          BOOL withFilePath)
{
    reserved = ReadDouble(*f);
    unitName = ReadCFileString(f);
    unitAbbreviation = ReadCFileString(f);
    unitFactor = ReadDouble(*f);
    scaleDrawing = ReadDouble(*f);
    if (!TablesBorrowed() && layers)
    {
        if (!linetypes->Read(f) || !hatches->Read(f) || !textStyles->Read(f) || !dimStyles->Read(f) ||
            !layers->Read(f) || !blocks->Read(f, this))
            Refused();
    }
    if (tablesOnly)
        return TRUE;
    const std::int32_t count =
        ReadCheckedCount(*f, static_cast<std::uint32_t>(MinObjectRecordSize(version, IsUndoImage(f))));
    std::unique_ptr<CModelProgress> progress;
    if (showProgress && count > 1000)
        progress = MakeModelProgress({CModelProgressRequest::kLoading, LoadResString(kLoadingText), true});

    // Whatever happens, the format returns to the current one and the ids and extents
    // follow what was read.
    struct Finish
    {
        CGVKCurves& c;
        ~Finish()
        {
            c.ResetFormatVersion();
            c.RecalcExtents(FALSE);
            c.ResetLastId();
        }
    } finish{*this};
    formatVersion = version;

    const int step = count / 50 + 1;
    bool cancelled = false;
    for (std::int32_t i = 0; i < count && !cancelled; ++i)
    {
        CCadObject* o = AddNew();
        BOOL ok = FALSE;
        try
        {
            ok = o->Read(f, this, withFilePath);
        }
        catch (...)
        {
            RemoveLast();
            throw;
        }
        if (!KeepsLoadedEntity(ok, *o))
        {
            RemoveLast();
            continue;
        }
        if (progress && i % step == 0)
            cancelled = !LoadStep(*progress, static_cast<long long>(f->GetPosition()),
                                  static_cast<long long>(f->GetLength()));
    }
    return cancelled ? FALSE : TRUE;
}

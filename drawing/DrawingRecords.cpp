// Settings, file history and named views of the drawing files.
#include "drawing/DrawingRecords.h"

#include "core/FileString.h"
#include "core/IniFile.h"
#include "drawing/CadObject.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"

#include <ctime>

namespace
{
constexpr const char* kV100 = "v1.00";
constexpr const char* kV101 = "v1.01";

// Cut to 32 bits because the records store times with WriteInt32.
std::int32_t Now32()
{
    return static_cast<std::int32_t>(std::time(nullptr));
}
} // namespace

// The versions are compared as text, which works because they share one form: a stored "v1.01"
// against a current "v1.00" compares greater and is refused. Older strings pass, so a caller whose
// layout has grown must look at *stored to know which fields follow.
BOOL ReadRecordVersion(CFile* file, const char* current, CString* stored)
{
    *stored = ReadCFileString(file);
    if (stored->Compare(current) > 0)
    {
        ReportNewerVersion(*file);
        return FALSE;
    }
    return TRUE;
}

// Four doubles, 32 bytes, in an order that ReadRectRecord must repeat exactly; CNamedViews::Read
// counts on this size too.
void WriteRectRecord(CFile* file, const CRectD& r)
{
    WriteDouble(*file, r.left);
    WriteDouble(*file, r.right);
    WriteDouble(*file, r.bottom);
    WriteDouble(*file, r.top);
}

CRectD ReadRectRecord(CFile* file)
{
    CRectD r;
    r.left = ReadDouble(*file);
    r.right = ReadDouble(*file);
    r.bottom = ReadDouble(*file);
    r.top = ReadDouble(*file);
    return r;
}

// ---- settings ----

CCadDrawingSettings::CCadDrawingSettings() : tolerance(CadTolerance()) {}

int CCadDrawingSettings::Write(CFile* file) const
{
    WriteCFileString(file, kV101);
    WriteDouble(*file, baseX);
    WriteDouble(*file, baseY);
    WriteDouble(*file, tolerance);
    return 1;
}

BOOL CCadDrawingSettings::Read(CFile* file)
{
    CString version;
    if (!ReadRecordVersion(file, kV101, &version))
        return FALSE;
    // Set before reading because a v1.00 record has no tolerance; without this a reused object
    // would keep the one from an earlier read.
    tolerance = CadTolerance();
    baseX = ReadDouble(*file);
    baseY = ReadDouble(*file);
    // "v1.01" compares greater than "v1.00", so the third double is read; for a v1.00 record it
    // would already belong to the next block.
    if (version.Compare(kV100) > 0)
        tolerance = ReadDouble(*file);
    return TRUE;
}

CCamDrawingSettings::CCamDrawingSettings() : tolerance(CadTolerance()) {}

int CCamDrawingSettings::Write(CFile* file) const
{
    WriteCFileString(file, kV100);
    WriteDouble(*file, reserved1);
    WriteDouble(*file, reserved2);
    WriteDouble(*file, sheetWidth);
    WriteDouble(*file, sheetHeight);
    WriteDouble(*file, sheetThickness);
    WriteInt32(*file, zOrigin);
    WriteDouble(*file, tolerance);
    return 1;
}

// The fields follow in the order of Write, with nothing between them to resynchronise on. A
// refused version returns before any member is changed.
BOOL CCamDrawingSettings::Read(CFile* file)
{
    CString version;
    if (!ReadRecordVersion(file, kV100, &version))
        return FALSE;
    reserved1 = ReadDouble(*file);
    reserved2 = ReadDouble(*file);
    sheetWidth = ReadDouble(*file);
    sheetHeight = ReadDouble(*file);
    sheetThickness = ReadDouble(*file);
    zOrigin = ReadInt32(*file);
    tolerance = ReadDouble(*file);
    return TRUE;
}

// ---- file history ----

CFileHistoryEntry::CFileHistoryEntry() : time(Now32()) {}

int CFileHistoryEntry::Write(CFile* file) const
{
    WriteCFileString(file, kV100);
    WriteInt32(*file, number);
    WriteInt32(*file, time);
    WriteCFileString(file, path);
    return 1;
}

BOOL CFileHistoryEntry::Read(CFile* file)
{
    CString version;
    if (!ReadRecordVersion(file, kV100, &version))
        return FALSE;
    number = ReadInt32(*file);
    time = ReadInt32(*file);
    path = ReadCFileString(file);
    return TRUE;
}

// The INI values are the defaults of a new history; a successful Read replaces them with those
// stored in the file.
CFileHistory::CFileHistory() : created(Now32())
{
    CIniFile ini;
    TipoCartella = ini.GetInt("FileHistory", "TipoCartella", 1);
    CartellaCustom = ini.GetString("FileHistory", "CartellaCustom", "");
    TipoSave = ini.GetInt("FileHistory", "TipoSave", 0);
    TipoSaveAs = ini.GetInt("FileHistory", "TipoSaveAs", 1);
}

int CFileHistory::Write(CFile* file) const
{
    WriteCFileString(file, kV100);
    WriteInt32(*file, created);
    WriteInt32(*file, NumMaxItems);
    WriteInt32(*file, TipoCartella);
    WriteInt32(*file, TipoSave);
    WriteInt32(*file, TipoSaveAs);
    WriteCFileString(file, CartellaCustom);
    WriteInt32(*file, static_cast<std::int32_t>(m_entries.size()));
    for (const auto& e : m_entries)
        e->Write(file);
    return 1;
}

// Old entries go first, even if the version is then refused; the other settings keep their values
// in that case.
BOOL CFileHistory::Read(CFile* file)
{
    RemoveAll();
    CString version;
    if (!ReadRecordVersion(file, kV100, &version))
        return FALSE;
    created = ReadInt32(*file);
    ReadInt32(*file); // always 2 in the program
    TipoCartella = ReadInt32(*file);
    TipoSave = ReadInt32(*file);
    TipoSaveAs = ReadInt32(*file);
    CartellaCustom = ReadCFileString(file);
    // An entry is at least its version string, two numbers and an empty path.
    const std::int32_t count = ReadStoredCount(*file, 4 + 5 + 4 + 4 + 4);
    BOOL ok = TRUE;
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto entry = std::make_unique<CFileHistoryEntry>();
        // A provisional number that Read replaces. If the entry's version is refused it stays:
        // after entry 3 the refused one is number 4.
        entry->number = lastNumber + 1;
        CFileHistoryEntry* e = entry.get();
        // Added before it is read, so a refused entry remains as the last one and lastNumber takes
        // account of it.
        m_entries.push_back(std::move(entry));
        if (!e->Read(file))
        {
            // An entry stores no length, so the start of the next one cannot be found after a
            // refusal.
            ok = FALSE;
            break;
        }
        lastNumber = e->number;
    }
    lastNumber = m_entries.empty() ? 0 : m_entries.back()->number;
    NumMaxItems = 2;
    return ok;
}

void CFileHistory::RemoveAll()
{
    m_entries.clear();
    lastNumber = 0;
}

// ---- named views ----

void CNamedViews::Set(const CString& name, const CRectD& rect)
{
    // A view already stored under this name is destroyed and replaced, so a pointer that Find gave
    // for it must not be used afterwards.
    auto view = std::make_unique<CNamedView>();
    view->rect = rect;
    m_views[name.GetString()] = std::move(view);
}

const CNamedView* CNamedViews::Find(const CString& name) const
{
    auto it = m_views.find(name.GetString());
    return it == m_views.end() ? nullptr : it->second.get();
}

// The map keeps its keys sorted, so views are written in name order, whatever order they were set
// in.
int CNamedViews::Write(CFile* file) const
{
    WriteCFileString(file, kV100);
    WriteInt32(*file, static_cast<std::int32_t>(m_views.size()));
    for (const auto& [name, view] : m_views)
    {
        WriteCFileString(file, CString(name.c_str()));
        WriteRectRecord(file, view->rect);
    }
    return 1;
}

// Views already held stay unless the file has one of the same name; of two equal names in the file
// the later wins.
BOOL CNamedViews::Read(CFile* file)
{
    CString version;
    if (!ReadRecordVersion(file, kV100, &version))
        return FALSE;
    // A view takes at least 36 bytes: 4 for the length of an empty name and 32 for its rectangle.
    const std::int32_t count = ReadStoredCount(*file, 4 + 32);
    for (std::int32_t i = 0; i < count; ++i)
    {
        const CString name = ReadCFileString(file);
        const CRectD r = ReadRectRecord(file);
        Set(name, r);
    }
    return TRUE;
}

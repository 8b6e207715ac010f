/*
 * Keeps symbols, each a name with a container of drawing objects, and the table that holds them
 * sorted by name without regard to case. Symbols are read and written as a version, the object
 * block and, inside a table, the name; a symbol in its own file takes its name from the path. The
 * table finds both matches and insertion places by binary search through FindPos, so every way of
 * filling it has to keep the order. Containers come from a replaceable factory function, which the
 * symbol constructor calls.
 */
#include "styles/Symbol.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "drawing/SymbolObjects.h"
#include "styles/StyleIO.h"

// Returned by reference so that the factory can be exchanged. A change affects symbols constructed
// later, while existing ones keep the container they have.
CSymbolObjectsSeam& SymbolObjectsSeam()
{
    static CSymbolObjectsSeam seam{&MakeContainerSymbolObjects};
    return seam;
}

const char* GetSymbolFileExt()
{
    return kSymbolFileExt;
}

// Without a factory the symbol has no container. It can still be named and copied, but ReadBody
// and Write throw for it.
CSymbol::CSymbol()
{
    if (SymbolObjectsSeam().make)
        m_objects = SymbolObjectsSeam().make();
}

CSymbol::~CSymbol() = default;

std::unique_ptr<CSymbol> CSymbol::Clone() const
{
    auto copy = std::make_unique<CSymbol>();
    copy->Copy(*this);
    return copy;
}

// Makes a deep copy, so the two symbols share no objects. A source without a container also
// removes the one this symbol had.
void CSymbol::Copy(const CSymbol& src)
{
    if (&src == this)
        return;
    name = src.name;
    m_objects = src.m_objects ? src.m_objects->Clone() : nullptr;
}

// The order must match Write. The name is read last, so a block that fails to load leaves the old
// name in place.
void CSymbol::ReadBody(CFile& file, BOOL withName)
{
    ReadStyleVersion(file);
    // Without a container the block cannot be placed, so the record is refused.
    if (!m_objects)
        throw CFileException(CFileException::invalidFile, 0, file.GetFilePath());
    if (!m_objects->Load(file))
        throw CStyleRecordRefused{};
    if (withName)
        name = ReadCFileString(&file);
}

BOOL CSymbol::Read(CFile* file, BOOL withName)
{
    if (!file)
        return FALSE;
    return GuardedStyleRead(*file, [&] { ReadBody(*file, withName); });
}

BOOL CSymbol::Write(CFile* file, BOOL withName) const
{
    if (!file)
        return FALSE;
    // Tested before the first byte is written, so a symbol without a container leaves no partial
    // record in the file.
    if (!m_objects)
        throw CFileException(CFileException::invalidFile, 0, file->GetFilePath());
    WriteCFileString(file, kStyleVersion);
    m_objects->Save(*file);
    if (withName)
        WriteCFileString(file, name);
    return TRUE;
}

BOOL CSymbol::LoadFromFile(const CString& path)
{
    // The file holds no name, hence withName is FALSE below. The name is set before loading and
    // stays changed even if the load fails.
    name = StyleNameFromPath(path);
    return LoadStyleFile(path, [this](CFile& file) { return Read(&file, FALSE); });
}

BOOL CSymbol::SaveToFile(const CString& path) const
{
    // The result of Write can be dropped: it is FALSE just for a null file, and a missing
    // container is reported by an exception.
    return SaveStyleFile(path, [this](CFile& file) { Write(&file, FALSE); });
}

CString CSymbol::GetFilePath(const CString& folder) const
{
    return MakeUniqueFileName(JoinStylePath(folder, StyleFileTitle(name) + kSymbolFileExt));
}

CSymbol* CSymbolTable::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_symbols[static_cast<size_t>(index)].get() : nullptr;
}

// Binary search over the range from lo up to but not including hi. Without a match it returns the
// place where the name belongs: in Arc, Bolt, Nut a search for Gear passes Bolt, stops before Nut
// and returns 2. It relies on the sort order, so renaming a symbol inside the table would break
// later searches.
int CSymbolTable::FindPos(const CString& name, BOOL* found) const
{
    int lo = 0, hi = GetSize();
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        int c = m_symbols[static_cast<size_t>(mid)]->name.CompareNoCase(name);
        if (c == 0)
        {
            if (found)
                *found = TRUE;
            return mid;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (found)
        *found = FALSE;
    return lo;
}

CSymbol* CSymbolTable::Find(const CString& name) const
{
    BOOL found = FALSE;
    int pos = FindPos(name, &found);
    return found ? GetAt(pos) : nullptr;
}

int CSymbolTable::AddCopy(const CSymbol& symbol)
{
    std::unique_ptr<CSymbol> copy = symbol.Clone();
    return AddOwned(copy);
}

// The pointer is moved from only on success; on -1 the caller still owns the symbol. An insertion
// moves up the indices of all symbols behind it. An empty name is treated like any other, so the
// table takes one unnamed symbol at most.
int CSymbolTable::AddOwned(std::unique_ptr<CSymbol>& symbol)
{
    if (!symbol)
        return -1;
    BOOL found = FALSE;
    int pos = FindPos(symbol->name, &found);
    if (found)
        return -1;
    m_symbols.insert(m_symbols.begin() + pos, std::move(symbol));
    return pos;
}

void CSymbolTable::CopyFrom(const CSymbolTable& other)
{
    RemoveAll();
    // The other table is already sorted and free of duplicates, so appending keeps the order
    // without a search.
    for (const auto& symbol : other.m_symbols)
        m_symbols.push_back(symbol->Clone());
}

BOOL CSymbolTable::Read(CFile* file)
{
    if (!file)
        return FALSE;
    // A symbol that fails to read leaves the lambda by a plain return, which the guard alone would
    // not show as a failure. The flag is set only after the last record, so FALSE also covers a
    // table cut short. Symbols read before that point stay in the table.
    BOOL complete = FALSE;
    BOOL read = GuardedStyleRead(*file,
                                 [&]
                                 {
                                     ReadStyleVersion(*file);
                                     RemoveAll();
                                     // A symbol record is a version string and a block.
                                     bool damaged = false;
                                     std::int32_t count = ReadTableCount(*file, 8, damaged);
                                     for (std::int32_t i = 0; i < count; ++i)
                                     {
                                         auto symbol = std::make_unique<CSymbol>();
                                         if (!symbol->Read(file, TRUE))
                                             return;
                                         // The result is ignored: a symbol whose name is already
                                         // present is dropped and reading goes on.
                                         AddOwned(symbol);
                                     }
                                     // A damaged count is raised only after the loop, so the
                                     // records that could be read are kept.
                                     ThrowIfDamaged(*file, damaged);
                                     complete = TRUE;
                                 });
    return read && complete;
}

BOOL CSymbolTable::Write(CFile* file) const
{
    if (!file)
        return FALSE;
    WriteCFileString(file, kStyleVersion);
    WriteInt32(*file, GetSize());
    for (const auto& symbol : m_symbols)
        symbol->Write(file, TRUE);
    return TRUE;
}

BOOL CSymbolTable::LoadLibraryFolder(const CString& folder)
{
    if (!StyleFolderExists(folder))
        return FALSE;
    // Clearing comes after the folder check, so a missing folder leaves the table as it was, while
    // an existing folder without symbol files empties it. Files that fail to load are skipped, and
    // of two names differing only in case the first one listed is kept.
    RemoveAll();
    for (const CString& file : ListStyleFiles(folder, kSymbolFileExt))
    {
        auto symbol = std::make_unique<CSymbol>();
        if (symbol->LoadFromFile(JoinStylePath(folder, file)))
            AddOwned(symbol);
    }
    return TRUE;
}

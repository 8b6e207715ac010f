#pragma once
// Symbols: a name and the small drawing stamped by symbol points, repeated along curves
// by linetypes and stamped in grids by hatch patterns; and the symbol table, kept in name
// order without regard to case.
//
// The drawing is an entity container, whose block the container itself reads and writes;
// SymbolObjectsSeam() makes it (drawing/SymbolObjects.h). Without a maker a symbol has no
// drawing: reading a symbol record fails (it is never taken as an empty symbol) and
// writing one throws.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>
#include <memory>
#include <vector>

class CFile;

// The objects of a symbol, in symbol coordinates around (0, 0).
class CSymbolObjects
{
public:
    virtual ~CSymbolObjects() = default;
    virtual std::unique_ptr<CSymbolObjects> Clone() const = 0;
    // The container block, for all objects; the read empties the container first and
    // gives FALSE when the block fails to load.
    virtual BOOL Load(CFile& file) = 0;
    virtual void Save(CFile& file) const = 0;
};

struct CSymbolObjectsSeam
{
    // A new empty container with its own tables.
    std::function<std::unique_ptr<CSymbolObjects>()> make;
};
CSymbolObjectsSeam& SymbolObjectsSeam();

inline constexpr const char* kSymbolFileExt = ".dcs";
const char* GetSymbolFileExt();

class CSymbol
{
public:
    CSymbol();
    virtual ~CSymbol();
    CSymbol(const CSymbol&) = delete;
    CSymbol& operator=(const CSymbol&) = delete;

    std::unique_ptr<CSymbol> Clone() const;
    // The name and the whole drawing.
    void Copy(const CSymbol& src);

    // The symbol record: version, the container block, the name when asked. FALSE for a
    // null file, a newer version (message 64033), a damaged record (the file-error
    // report) or a drawing that cannot be read yet. Write throws the file exception of a
    // failed write, and when the symbol has no drawing to write.
    BOOL Read(CFile* file, BOOL withName);
    BOOL Write(CFile* file, BOOL withName) const;
    // Name = the file's title; the record without its name.
    BOOL LoadFromFile(const CString& path);
    BOOL SaveToFile(const CString& path) const;
    // A path of the folder that does not exist yet, made from the safe file title of the
    // name and ".dcs".
    CString GetFilePath(const CString& folder) const;

    // Null until the container fills the seam.
    CSymbolObjects* GetObjects() const { return m_objects.get(); }

    CString name = "Still unnamed";

private:
    // Throws; the guarded Read catches.
    void ReadBody(CFile& file, BOOL withName);

    std::unique_ptr<CSymbolObjects> m_objects;
};

class CSymbolTable
{
public:
    CSymbolTable() = default;
    virtual ~CSymbolTable() = default;
    CSymbolTable(const CSymbolTable&) = delete;
    CSymbolTable& operator=(const CSymbolTable&) = delete;

    int GetSize() const { return static_cast<int>(m_symbols.size()); }
    CSymbol* GetAt(int index) const;
    // Binary search without regard to case: the index of the name, or where it would go.
    int FindPos(const CString& name, BOOL* found) const;
    CSymbol* Find(const CString& name) const;
    // -1 for a name the table holds; else inserted at its sorted place.
    int AddCopy(const CSymbol& symbol);
    // On -1 the caller keeps the symbol.
    int AddOwned(std::unique_ptr<CSymbol>& symbol);
    void RemoveAll() { m_symbols.clear(); }
    void CopyFrom(const CSymbolTable& other);

    // The table block: "v1.00", count, the symbols with their names. A newer block
    // version leaves the table as it was; a failed symbol ends the read keeping the ones
    // before it; a name present twice is dropped.
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;
    // Every ".dcs" file of the folder; FALSE and no change for a missing folder.
    BOOL LoadLibraryFolder(const CString& folder);

    auto begin() const { return m_symbols.begin(); }
    auto end() const { return m_symbols.end(); }

private:
    std::vector<std::unique_ptr<CSymbol>> m_symbols;
};

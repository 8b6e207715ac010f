#pragma once
// Hatch patterns: an optional solid fill, families of parallel lines each stroked with
// its own linetype, and grids of symbols; and the hatch table with its sorted list of
// family names.
#include "core/SortedArrays.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "styles/LineType.h"
#include "styles/StyleTable.h"
#include "styles/Symbol.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFile;

inline constexpr const char* kHatchFileExt = ".hst";
inline constexpr const char* kFamiliesFileName = "Families.txt";
const char* GetHatchFileExt();

class CHatchLine
{
public:
    CHatchLine();
    virtual ~CHatchLine();
    CHatchLine(const CHatchLine&) = delete;
    CHatchLine& operator=(const CHatchLine&) = delete;
    std::unique_ptr<CHatchLine> Clone() const;

    // The line-family record; a failed read has already been reported.
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;

    std::unique_ptr<CLineType> lineType;
    std::int16_t color = 7;
    std::int16_t lineweight = 0; // hundredths of a millimetre
    double angle = 0.0;          // radians, added to the pattern's angle
    // Along the line direction from one line to the next.
    double shift = 0.0;
    // Across the lines.
    double spacing = 10.0;
    double originX = 0.0;
    double originY = 0.0;
};

class CHatchSymbol
{
public:
    CHatchSymbol();
    virtual ~CHatchSymbol();
    CHatchSymbol(const CHatchSymbol&) = delete;
    CHatchSymbol& operator=(const CHatchSymbol&) = delete;
    std::unique_ptr<CHatchSymbol> Clone() const;

    // The symbol-grid record (rotation stored before scale).
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;

    std::unique_ptr<CSymbol> symbol;
    // 0 or below: the region's colour.
    std::int16_t color = 0;
    // Above 0: the lineweight of the stamped symbols.
    std::int16_t lineweight = 0;
    double scale = 1.0;
    double rotation = 0.0; // radians
    double rowAngle = 0.0; // radians
    double skew = 0.0;     // radians
    double spacing = 0.0;
    double rowSpacing = 20.0;
    double originX = 0.0;
    double originY = 0.0;
};

// The owned lists of a pattern, stored as "v1.00", a count and the elements.
template <class T> class CHatchElementList
{
public:
    CHatchElementList() = default;
    CHatchElementList(const CHatchElementList&) = delete;
    CHatchElementList& operator=(const CHatchElementList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    T* GetAt(int i) const
    {
        return i >= 0 && i < GetSize() ? m_items[static_cast<size_t>(i)].get() : nullptr;
    }
    void AddCopy(const T& item) { m_items.push_back(item.Clone()); }
    T* AddNew()
    {
        m_items.push_back(std::make_unique<T>());
        return m_items.back().get();
    }
    void CopyFrom(const CHatchElementList& other)
    {
        m_items.clear();
        for (const auto& item : other.m_items)
            m_items.push_back(item->Clone());
    }
    void RemoveAll() { m_items.clear(); }
    // Empties the list; FALSE after a refused or damaged element (already reported).
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
using CHatchLineList = CHatchElementList<CHatchLine>;
using CHatchSymbolList = CHatchElementList<CHatchSymbol>;

class CHatchPattern
{
public:
    CHatchPattern();
    virtual ~CHatchPattern();
    CHatchPattern(const CHatchPattern&) = delete;
    CHatchPattern& operator=(const CHatchPattern&) = delete;
    std::unique_ptr<CHatchPattern> Clone() const;
    void Copy(const CHatchPattern& src);

    // The pattern record (the name, when asked, comes second). FALSE for a null file, a
    // newer version anywhere inside (message 64033) or a damaged record (the file-error
    // report). Write throws a failed write's exception.
    BOOL Read(CFile* file, BOOL withName);
    BOOL Write(CFile* file, BOOL withName) const;
    // Name = the file's title; the record without its name.
    BOOL LoadFromFile(const CString& path);
    BOOL SaveToFile(const CString& path) const;

    CString name;
    CString description;
    CString family;
    double scale = 1.0;
    double angle = 0.0; // radians
    std::int32_t solidFill = 0;
    std::int16_t fillColor = 1;
    BYTE transparency = 50; // percent
    CHatchLineList lines;
    CHatchSymbolList symbols;

private:
    void ReadBody(CFile& file, BOOL withName);
};

class CHatchTable : public CStyleTable<CHatchPattern>
{
public:
    CHatchTable();

    // The table block; its version is read and not compared. A refused or damaged
    // pattern ends the read with FALSE keeping the patterns before it. The families of
    // the patterns read make the family list.
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;
    // "Families.txt" makes the family list, then every ".hst" file of the folder in name
    // order; FALSE and no change for a missing folder.
    BOOL LoadLibraryFolder(const CString& folder);
    // One family a line, sorted without case, duplicates dropped; FALSE without a
    // message when the file cannot be opened.
    BOOL ReadFamilies(const CString& folder);
    static CString GetFamiliesPath(const CString& folder);
    // The copy and the family list.
    int CopyFrom(const CHatchTable& other);

    const CSortedStringArray& GetFamilies() const { return m_families; }

private:
    CSortedStringArray m_families;
};

#pragma once
// Linetypes: a continuous line, a pattern of pen-down and pen-up steps (each may move the
// pen sideways) and symbols repeated along the curve; and the linetype table of every
// entity container and of the linetype library.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "styles/StyleTable.h"
#include "styles/Symbol.h"

#include <memory>
#include <vector>

class CFile;
class QImage;

inline constexpr const char* kLineTypeFileExt = ".lnp";

// Reserved linetype indices, valid wherever a linetype index is stored.
inline constexpr int kLineTypeByLayer = -1;
inline constexpr int kLineTypeByBlock = -2;
inline constexpr int kLineTypeSolid = -3;

class CLineTypeSymbol
{
public:
    CLineTypeSymbol();
    virtual ~CLineTypeSymbol();
    CLineTypeSymbol(const CLineTypeSymbol&) = delete;
    CLineTypeSymbol& operator=(const CLineTypeSymbol&) = delete;
    std::unique_ptr<CLineTypeSymbol> Clone() const;

    std::unique_ptr<CSymbol> symbol;
    double scale = 1.0;
    // Along the curve from its start to the first symbol, then between symbols.
    double offset = 0.0;
    double spacing = 10.0;
    double angle = 0.0; // radians
    // The symbol turns with the tangent of the curve.
    std::int32_t align = 1;
};

class CLineType
{
public:
    CLineType();
    explicit CLineType(const CString& lineTypeName);
    virtual ~CLineType();
    CLineType(const CLineType&) = delete;
    CLineType& operator=(const CLineType&) = delete;

    std::unique_ptr<CLineType> Clone() const;
    // Every field; dashes and symbol elements (each with a copy of its symbol) deep.
    void Copy(const CLineType& src);

    // The linetype record. Read empties the dashes and symbols first and gives FALSE for
    // a null file, a newer version (message 64033), a damaged record (the file-error
    // report) or a symbol that fails to read. Write throws the file exception of a
    // failed write.
    BOOL Read(CFile* file, BOOL withName);
    BOOL Write(CFile* file, BOOL withName) const;
    // Name = the file's title; the record without its name.
    BOOL LoadFromFile(const CString& path);
    BOOL SaveToFile(const CString& path) const;

    // Pattern length and has-offsets from the dashes, or from the first symbol's spacing
    // when the linetype is solid or has no dashes.
    void CalcPatternLength();
    // Every dash after the first has the pen down.
    BOOL IsContinuous() const;
    // Appends a dash step: flag 1 pen down, 0 pen up.
    void AddDash(double length, double sideways, int penDown);
    CLineTypeSymbol* AddSymbol();
    // Replaces the bitmap with a cx x cy picture of this linetype; FALSE when it cannot be
    // made (styles/StylePreviews.cpp).
    BOOL MakePreviewBitmap(QImage& bitmap, int cx, int cy) const;

    CString name = "Unnamed";
    CString description;
    double scale = 1.0;
    // Millimetres: the "Lineweight ByLineType" value.
    double lineweight = 0.25;
    std::int32_t solid = 1;
    // x the step along the curve, y the sideways offset at its end, flag 1 pen down.
    CVertexList dashes;
    double patternLength = 0.0;
    std::int32_t hasOffsets = 0;
    std::vector<std::unique_ptr<CLineTypeSymbol>> symbols;
    std::int32_t adjustPatternLength = 0;

private:
    void ReadBody(CFile& file, BOOL withName);
};

class CLineTypeTable : public CStyleTable<CLineType>
{
public:
    // The table block: "v1.00", count, the linetypes with their names. A newer block
    // version leaves the table empty; a refused or damaged record ends the read with
    // FALSE keeping the records before it. Names present twice get "_1", "_2" ...
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;
    // Every ".lnp" file of the folder in name order; FALSE and no change for a missing
    // folder. Files that fail and names already loaded are dropped.
    BOOL LoadLibraryFolder(const CString& folder);
    // One file per named linetype, each through a temporary name; the files of removed
    // linetypes go only once all are written.
    BOOL SaveLibraryFolder(const CString& folder) const;
    // -3 "Solid line", -2 ByBlock, -1 ByLayer, a table index its name, else empty.
    void GetLineTypeName(CString& out, int index) const;
};

#pragma once
// Text styles: font, font style, height, width factor, oblique angle and the two mirror
// effects; and the text-style table, which always holds a style "Standard".
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "styles/StyleTable.h"

#include <cstdint>
#include <memory>

class CFile;

inline constexpr const char* kTextStyleFileExt = ".tst";
inline constexpr const char* kDimStyleFileExt = ".qst";
inline constexpr const char* kStandardStyleName = "Standard";
const char* GetTextStyleFileExt();
const char* GetDimStyleFileExt();

class CTextStyle
{
public:
    // Height 5 mm in the unit of the active drawing (5 / 25.4 in an inch drawing).
    CTextStyle();
    virtual ~CTextStyle();
    CTextStyle(const CTextStyle&) = default;
    CTextStyle& operator=(const CTextStyle&) = default;
    std::unique_ptr<CTextStyle> Clone() const { return std::make_unique<CTextStyle>(*this); }

    // The text-style record; FALSE for a null file, a newer version (message 64033) or a
    // damaged record (the file-error report). Write throws a failed write's exception.
    BOOL Read(CFile* file, BOOL withName);
    BOOL Write(CFile* file, BOOL withName) const;
    // Name = the file's title; the record without its name.
    BOOL LoadFromFile(const CString& path);
    BOOL SaveToFile(const CString& path) const;
    // Names and fonts with case; a height of 0 matches every height.
    BOOL IsEqual(const CTextStyle& other) const;

    CString name;
    CString fontName = "Arial";
    // 0 normal, 1 bold, 2 italic, 3 bold italic.
    BYTE fontStyle = 0;
    float height;
    BYTE backwards = 0;
    BYTE upsideDown = 0;
    float widthFactor = 1.0f;
    float obliqueAngle = 0.0f; // radians

private:
    void ReadBody(CFile& file, BOOL withName);
};

class CTextStyleTable : public CStyleTable<CTextStyle>
{
public:
    // Holds "Standard".
    CTextStyleTable();

    // Adds a default "Standard" when no style has that name (any case).
    void EnsureStandard();
    // The table block. A newer block version leaves the table empty, without
    // "Standard"; a refused or damaged record ends the read with FALSE, keeping the
    // styles before it. A read that reaches its end ensures "Standard".
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;
    // Every ".tst" file of the folder in name order, then "Standard"; FALSE and no
    // change for a missing folder.
    BOOL LoadLibraryFolder(const CString& folder);
};

#pragma once
// The 256 CAD colours of a drawing and the default table of the program, with the 1024-byte
// block of the drawing files and of ".cco" files, the colour names and the marks of the
// colours in use. The "Select Color" dialog edits a table of this kind.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <array>
#include <vector>

class CFile;
class CCadObject;

class CCadColorTable
{
public:
    CCadColorTable();
    virtual ~CCadColorTable() = default;

    // The default palette; entry 7 black until SetForegroundWhite.
    void ResetToDefault();
    static COLORREF DefaultRGB(int index);
    // 0 for an index outside 0..255.
    COLORREF GetRGB(int index) const;
    void SetRGB(int index, COLORREF color);
    // Entries 0 and 7: white when set, else black.
    void SetForegroundWhite(BOOL white);
    BOOL ContainsRGB(COLORREF color) const;

    // The 1024 bytes at the file's position. In a drawing's block fewer bytes than that
    // left is a damaged block: 0, nothing read (partial FALSE). A ".cco" file may be short:
    // with partial set the entries it covers are replaced. 0 for no file.
    int ReadTable(CFile* file, BOOL partial = FALSE);
    int WriteTable(CFile* file) const;
    // Open failures show the file-error report and give 0.
    int LoadFromFile(const CString& path);
    int SaveToFile(const CString& path) const;

    // Marks the colours in use of the entities and the fill colours of the regions
    // (0..255 only).
    void MarkUsedColors(const std::vector<const CCadObject*>& objects);
    void MarkColorUsed(int index, BOOL fill);
    BOOL IsColorUsed(int index) const { return index >= 0 && index < 256 && m_used[index]; }
    BOOL IsFillColorUsed(int index) const { return index >= 0 && index < 256 && m_usedFill[index]; }

    // Index 7: "White/Black", or "Black" with the flag; outside 0..9 "Color %i".
    static CString GetColorName(int index, BOOL plainBlack);

private:
    std::array<COLORREF, 256> m_palette{};
    std::array<BYTE, 256> m_used{};
    std::array<BYTE, 256> m_usedFill{};
};

// The program-wide table and the table render contexts use when they have none.
CCadColorTable& DefaultColorTable();
CCadColorTable*& CurrentColorTable();

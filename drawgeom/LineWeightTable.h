#pragma once
// The lineweight settings of a drawing: the list of lineweights (five symbolic entries
// first, then widths in 0.01 mm ascending), the default weight, the weight of every colour
// index, the unit they are shown in and the screen and print switches; with the block of
// the drawing files and of ".lwe" files. The "Lineweight manager" dialog edits a table of
// this kind.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <array>
#include <cstdint>
#include <vector>

class CFile;

inline constexpr std::int16_t kLineWeightByLayer = -1;
inline constexpr std::int16_t kLineWeightByBlock = -2;
inline constexpr std::int16_t kLineWeightDefault = -3;
inline constexpr std::int16_t kLineWeightByLinetype = -4;
inline constexpr std::int16_t kLineWeightByColor = -5;

class CLineWeightTable
{
public:
    CLineWeightTable();
    virtual ~CLineWeightTable() = default;

    // The block. A newer version shows message 64033 and gives 0 (refused set); a count
    // or a block longer than the bytes left is damaged: 0 too. Either way the table is
    // unchanged.
    int Read(CFile* file, BOOL* refused = nullptr);
    int Write(CFile* file) const;
    // A file that cannot be opened or holds a damaged block gets the file-error report.
    int LoadFromFile(const CString& path);
    int SaveToFile(const CString& path) const;

    // 0 outside 0..255.
    std::int16_t GetColorLineWeight(int index) const;
    void SetColorLineWeight(int index, std::int16_t weight);
    int GetCount() const { return static_cast<int>(m_weights.size()); }
    // 0 outside the list.
    int GetAt(int index) const;
    // Empty outside the list.
    CString GetName(int index) const;
    int FindLineWeight(int value) const;
    // 0 when the value is already listed.
    int InsertLineWeight(int value);
    void RemoveAt(int index);
    void RebuildNames();

    // unit -1: the table's unit.
    double ToDisplayUnits(int value, int unit = -1) const;
    double FromDisplayUnits(double x, int unit = -1) const;

    std::int32_t unit = 0;
    std::int16_t defaultWeight = 25;
    BOOL screenRendering = TRUE;
    BOOL plotByColor = FALSE;

private:
    std::vector<std::int32_t> m_weights;
    std::vector<CString> m_names;
    std::array<std::int16_t, 256> m_byColor{};
};

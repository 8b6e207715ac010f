/*
 * Keeps the drawing's lineweight list, its weight per colour index and its display settings, and
 * moves them to and from a binary block. Read and Write must agree field by field, and
 * LoadFromFile and SaveToFile wrap them for files on disk. The names shown for the weights are a
 * cached list parallel to m_weights, so changes to the list end in RebuildNames.
 */
#include "drawgeom/LineWeightTable.h"

#include "core/FileString.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/Exception.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleIO.h"

namespace
{
const char* kVersion = "v1.00";
// Associations, unit, default and the two switches after the list.
constexpr ULONGLONG kTailBytes = 512 + 4 + 2 + 4 + 4;
} // namespace

// The five symbolic entries lead the 30 defaults; InsertLineWeight counts on the widths after them
// ascending.
CLineWeightTable::CLineWeightTable()
    : m_weights{-1, -2, -3, -4, -5,  0,   5,   10,  15,  20,  25,  30,  35,  40,  50,
                60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300}
{
    m_byColor.fill(25);
    RebuildNames();
}

// Reads into locals and assigns the members after the last field has arrived, so a failure halfway
// leaves the table as it was. The file position does move.
int CLineWeightTable::Read(CFile* file, BOOL* refused)
{
    if (refused)
        *refused = FALSE;
    if (!file)
        return 0;
    try
    {
        CString version = ReadCFileString(file);
        if (IsNewerStyleVersion(version, kVersion))
        {
            ReportNewerVersion(*file);
            if (refused)
                *refused = TRUE;
            return 0;
        }
        std::int32_t count = ReadInt32(*file);
        // Checked before the vector is sized, so a damaged count cannot ask for huge memory. The
        // product is taken in 64 bits and cannot overflow: 30 weights need 30 * 2 + 526 = 586
        // bytes.
        if (count < 0 || static_cast<ULONGLONG>(count) * 2 + kTailBytes > BytesLeft(*file))
            return 0;
        std::vector<std::int32_t> weights(static_cast<size_t>(count));
        for (auto& w : weights)
            w = ReadLE<std::int16_t>(*file);
        std::array<std::int16_t, 256> byColor{};
        for (auto& w : byColor)
            w = ReadLE<std::int16_t>(*file);
        std::int32_t u = ReadInt32(*file);
        std::int16_t def = ReadLE<std::int16_t>(*file);
        std::int32_t screen = ReadInt32(*file);
        std::int32_t plot = ReadInt32(*file);
        m_weights = std::move(weights);
        m_byColor = byColor;
        unit = u;
        defaultWeight = def;
        screenRendering = screen;
        plotByColor = plot;
        // Must follow unit and defaultWeight, since the names depend on both.
        RebuildNames();
        return 1;
    }
    catch (const CFileException&)
    {
        return 0;
    }
}

// The order is the one Read expects. Weights are 32-bit in memory but 16-bit in the block.
int CLineWeightTable::Write(CFile* file) const
{
    if (!file)
        return 0;
    WriteCFileString(file, kVersion);
    WriteInt32(*file, static_cast<std::int32_t>(m_weights.size()));
    for (std::int32_t w : m_weights)
        WriteLE(*file, static_cast<std::int16_t>(w));
    for (std::int16_t w : m_byColor)
        WriteLE(*file, w);
    WriteInt32(*file, unit);
    WriteLE(*file, defaultWeight);
    WriteInt32(*file, screenRendering);
    WriteInt32(*file, plotByColor);
    return 1;
}

int CLineWeightTable::LoadFromFile(const CString& path)
{
    return LoadStyleFile(path,
                         [this, &path](CFile& f)
                         {
                             BOOL refused = FALSE;
                             if (Read(&f, &refused))
                                 return TRUE;
                             // A refused version has already been reported inside Read, so a
                             // second message is held back.
                             if (!refused)
                                 ReportStyleFileError(
                                     path, CFileException(CFileException::invalidFile, 0, path.GetString()));
                             return FALSE;
                         })
               ? 1
               : 0;
}

int CLineWeightTable::SaveToFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& f) { Write(&f); }) ? 1 : 0;
}

std::int16_t CLineWeightTable::GetColorLineWeight(int index) const
{
    return index >= 0 && index < 256 ? m_byColor[static_cast<size_t>(index)] : 0;
}

void CLineWeightTable::SetColorLineWeight(int index, std::int16_t weight)
{
    if (index >= 0 && index < 256)
        m_byColor[static_cast<size_t>(index)] = weight;
}

// 0 is also a listed width, so it does not by itself tell a bad index.
int CLineWeightTable::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_weights[static_cast<size_t>(index)] : 0;
}

CString CLineWeightTable::GetName(int index) const
{
    return index >= 0 && index < static_cast<int>(m_names.size()) ? m_names[static_cast<size_t>(index)]
                                                                  : CString();
}

int CLineWeightTable::FindLineWeight(int value) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_weights[static_cast<size_t>(i)] == value)
            return i;
    return -1;
}

// Expects a width of 0 or more, which passes the negative symbolic entries and stops at the first
// larger width: 45 goes between 40 and 50.
int CLineWeightTable::InsertLineWeight(int value)
{
    size_t i = 0;
    while (i < m_weights.size() && value >= m_weights[i])
    {
        if (m_weights[i] == value)
            return 0;
        ++i;
    }
    m_weights.insert(m_weights.begin() + static_cast<std::ptrdiff_t>(i), value);
    RebuildNames();
    return 1;
}

// Later entries move down one index. Colours and the default hold weight values, not indices, so
// they need no change.
void CLineWeightTable::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_weights.erase(m_weights.begin() + index);
    RebuildNames();
}

// Converts hundredths of a millimetre to inches (u 1) or millimetres, plus a small rounding nudge
// that vanishes in the printed digits: 25 gives 0.2549, shown as 0.25.
double CLineWeightTable::ToDisplayUnits(int value, int u) const
{
    if (u == -1)
        u = unit;
    return u == 1 ? value * 0.0003937007874015748 + 0.00049 : value * 0.01 + 0.0049;
}

// The added 0.49 lets a caller truncate to the nearest weight: 0.25 mm gives 25.49, hence 25.
double CLineWeightTable::FromDisplayUnits(double x, int u) const
{
    if (u == -1)
        u = unit;
    return u == 1 ? x * 2540 + 0.49 : x * 100 + 0.49;
}

// Call this after setting unit or defaultWeight directly, as both are public and shape the text.
// With unit 0 and default 25, the entry 25 becomes "0.25 mm (Default)".
void CLineWeightTable::RebuildNames()
{
    m_names.clear();
    for (std::int32_t w : m_weights)
    {
        CString name;
        switch (w)
        {
        case -5:
            name = "ByColor";
            break;
        case -4:
            name = "ByLinetype";
            break;
        case -3:
            name = "Default";
            break;
        case -2:
            name = LoadResString(63386);
            break;
        case -1:
            name = LoadResString(63385);
            break;
        default:
            if (unit == 1)
                name.Format("%.3lf''", ToDisplayUnits(w));
            else
                name.Format("%.2lf mm", ToDisplayUnits(w));
            if (w == defaultWeight)
                name += " (Default)";
            break;
        }
        m_names.push_back(name);
    }
}

/*
 * Reads the paper formats into two parallel lists, names and sizes, and offers them in combo
 * boxes. An entry's item data is the list index plus one, negated for the rotated sheet, and
 * GetChosenFormat turns that number back into a name and a size. The plus one is needed because
 * index 0 has no negative. Both fill methods read the old choice before clearing the box, so that
 * a refill can restore it. The lists hold millimetres throughout; inches appear only in item
 * texts.
 */
#include "controls/PaperSizes.h"

#include "core/DialUnitaMisura.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "platform/afx/Exception.h"
#include "platform/afx/StdioFile.h"
#include "platform/ui/StringTable.h"

#include <QComboBox>

#include <charconv>
#include <cmath>

namespace
{
constexpr UINT IDS_ROTATED_MM = 63875;
constexpr UINT IDS_ROTATED_IN = 64366;
constexpr double kInchPerMM = 0.03937007874015748;

// One comma-separated field from pos: a quoted text runs to its closing quote, whatever
// follows up to the comma is dropped. False at the end of the line or for an open quote.
bool NextField(const std::string& line, size_t& pos, std::string& field, bool& quoted)
{
    // A position one past the end means the line is used up, while a position equal to the size
    // still gives an empty last field. For the text A4, with its trailing comma the calls give A4,
    // then an empty field, then false.
    if (pos > line.size())
        return false;
    quoted = false;
    field.clear();
    size_t p = pos;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
        ++p;
    if (p < line.size() && line[p] == '"')
    {
        const size_t close = line.find('"', p + 1);
        if (close == std::string::npos)
            return false;
        // Commas between the quotes belong to the text, and blanks there are kept.
        field = line.substr(p + 1, close - p - 1);
        quoted = true;
        p = close + 1;
    }
    const size_t comma = line.find(',', p);
    if (!quoted)
    {
        field = line.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.pop_back();
    }
    pos = comma == std::string::npos ? line.size() + 1 : comma + 1;
    return true;
}

// Succeeds only when the whole text is a number: 210mm fails because parsing stops before the end.
// from_chars ignores the locale, so the decimal sign is a point.
template <class T> bool ReadNumber(const std::string& text, T& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Areas come from subtractions on doubles, so an exact comparison could miss a match through
// rounding.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-7;
}

// No entry carries 0 as its data, so 0 can stand for no previous choice.
int PreviousData(QComboBox* combo)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}
} // namespace

CPaperSizes::CPaperSizes()
{
    Load(g_strUserDataFolder + "PSize.ini");
}

CPaperSizes::CPaperSizes(const CString& path)
{
    Load(path);
}

CPaperSizes::~CPaperSizes()
{
    m_names.RemoveAll();
    m_sizes.clear();
}

// Appends to both lists together, and a line with a missing or bad field is skipped whole. This
// keeps the name and the size of a format at the same index.
void CPaperSizes::Load(const CString& path)
{
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error))
    {
        ReportFileException(path, &error);
        return;
    }
    CString text;
    while (file.ReadString(text))
    {
        text.Trim();
        if (text.IsEmpty())
            continue;
        const std::string& line = text.str();
        size_t pos = 0;
        std::string name, width, height, common;
        bool quoted = false;
        bool dummy = false;
        // The calls must run in this order because each one moves pos on to the next field. Text
        // after the fourth field is ignored.
        if (!NextField(line, pos, name, quoted) || name.empty() || !NextField(line, pos, width, dummy) ||
            !NextField(line, pos, height, dummy) || !NextField(line, pos, common, dummy))
            continue;
        VERTEX v;
        long flag = 0;
        // The negated comparisons also refuse a NaN, which from_chars can read and which v.x <= 0
        // would let through.
        if (!ReadNumber(width, v.x) || !ReadNumber(height, v.y) || !ReadNumber(common, flag) || !(v.x > 0) ||
            !(v.y > 0))
            continue;
        v.flag = static_cast<BYTE>(flag);
        m_names.Add(CString(name));
        m_sizes.push_back(v);
    }
}

// The first of several equal names wins. When nothing matches, width and height are still filled
// but common keeps the caller's value.
bool CPaperSizes::LookUpFormat(const char* name, double* width, double* height, int* common) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_names[i].CompareNoCase(name) == 0)
        {
            *width = m_sizes[static_cast<size_t>(i)].x;
            *height = m_sizes[static_cast<size_t>(i)].y;
            if (common)
                *common = m_sizes[static_cast<size_t>(i)].flag;
            return true;
        }
    *width = 210.0;
    *height = 297.0;
    return false;
}

// An upright 210 x 297 sheet gives 195 x 257, and the same sheet rotated gives 257 x 195. A square
// sheet counts as wide.
void CPaperSizes::PrintAreaOfPaper(double width, double height, double* areaWidth, double* areaHeight)
{
    if (width >= height)
    {
        *areaWidth = width - 40;
        *areaHeight = height - 15;
    }
    else
    {
        *areaWidth = width - 15;
        *areaHeight = height - 40;
    }
}

void CPaperSizes::FillFormatCombo(QComboBox* combo, bool commonOnly, const char* currentName,
                                  double areaWidth, double areaHeight) const
{
    const int previous = PreviousData(combo);
    combo->clear();
    int select = -1;
    int byPrevious = -1;
    for (int i = 0; i < GetCount(); ++i)
    {
        const VERTEX& v = m_sizes[static_cast<size_t>(i)];
        if (commonOnly && v.flag == 0)
            continue;
        const bool sameName = m_names[i].CompareNoCase(currentName ? currentName : "") == 0;
        combo->addItem(FormatString("%s : %.0f x %.0f", m_names[i].GetString(), v.x, v.y).ToQString(), i + 1);
        // The name alone cannot tell upright from rotated, so the area decides. For a 210 x 297
        // format, an area of 195 x 257 selects this entry and 257 x 195 the rotated one below.
        if (select < 0 && sameName && Near(areaWidth, v.x - 15) && Near(areaHeight, v.y - 40))
            select = combo->count() - 1;
        if (byPrevious < 0 && previous == i + 1)
            byPrevious = combo->count() - 1;
        combo->addItem(
            FormatString(LoadResString(IDS_ROTATED_MM), m_names[i].GetString(), v.y, v.x).ToQString(),
            -(i + 1));
        if (select < 0 && sameName && Near(areaHeight, v.x - 15) && Near(areaWidth, v.y - 40))
            select = combo->count() - 1;
        if (byPrevious < 0 && previous == -(i + 1))
            byPrevious = combo->count() - 1;
    }
    // With neither a match nor a previous entry this is -1, which leaves the box without a
    // selection.
    combo->setCurrentIndex(select >= 0 ? select : byPrevious);
}

// The sheet must be strictly larger than the minimum on both sides, and each orientation is tested
// by itself. A minimum of 200 x 250 offers 210 x 297 upright only, since rotated its height of 210
// is below 250.
void CPaperSizes::FillFittingCombo(QComboBox* combo, bool commonOnly, double minWidth, double minHeight) const
{
    const int previous = PreviousData(combo);
    combo->clear();
    const bool inch = g_pUnitHelper && g_pUnitHelper->IsInch();
    // Scales the displayed numbers only: 210 mm is shown as 8.27 in. The minimum sizes are
    // compared unscaled and so must come in millimetres.
    const double k = inch ? kInchPerMM : 1.0;
    const CString upright = inch ? "%s : %.2f x %.2f in" : "%s : %.0f x %.0f mm";
    const CString rotated = LoadResString(inch ? IDS_ROTATED_IN : IDS_ROTATED_MM);
    int byPrevious = -1;
    for (int i = 0; i < GetCount(); ++i)
    {
        const VERTEX& v = m_sizes[static_cast<size_t>(i)];
        if (commonOnly && v.flag == 0)
            continue;
        if (v.x > minWidth && v.y > minHeight)
        {
            combo->addItem(FormatString(upright, m_names[i].GetString(), v.x * k, v.y * k).ToQString(),
                           i + 1);
            if (byPrevious < 0 && previous == i + 1)
                byPrevious = combo->count() - 1;
        }
        if (v.x > minHeight && v.y > minWidth)
        {
            combo->addItem(FormatString(rotated, m_names[i].GetString(), v.y * k, v.x * k).ToQString(),
                           -(i + 1));
            if (byPrevious < 0 && previous == -(i + 1))
                byPrevious = combo->count() - 1;
        }
    }
    combo->setCurrentIndex(byPrevious);
}

bool CPaperSizes::GetChosenFormat(QComboBox* combo, CString* name, double* width, double* height,
                                  bool* rotated) const
{
    if (combo->currentIndex() < 0)
        return false;
    const int data = combo->currentData().toInt();
    // Undoes the coding of the fill methods: -3 becomes index 2, rotated. Data of 0 becomes -1 and
    // is refused below, with the outputs left untouched.
    const int index = (data < 0 ? -data : data) - 1;
    if (index < 0 || index >= GetCount())
        return false;
    const VERTEX& v = m_sizes[static_cast<size_t>(index)];
    *name = m_names[index];
    *rotated = data < 0;
    *width = *rotated ? v.y : v.x;
    *height = *rotated ? v.x : v.y;
    return true;
}

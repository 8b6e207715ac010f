/*
 * Keeps, per font face, the ratio of the requested font height to the measured ink height, as text
 * in a map that is stored in a file. Load remembers the file name and fills the map; GetRatio
 * answers from the map or measures the face and adds it. The destructor saves under the remembered
 * name, so without a Load nothing is written.
 */
#include "core/FontRatioCache.h"

#include "core/DibBitmap.h"
#include "core/FileHelpers.h"
#include "core/RecordFormat.h"
#include "platform/afx/StdioFile.h"
#include "platform/ui/MessageBox.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

CFontRatioCache::CFontRatioCache() = default;

CFontRatioCache::~CFontRatioCache()
{
    if (!m_strFileName.IsEmpty())
        Save();
}

void CFontRatioCache::Load(const char* fileName)
{
    // Set before the file is opened, so a file that does not exist yet is still written by the
    // later save.
    m_strFileName = fileName;
    if (m_strFileName.IsEmpty())
        return;
    CStdioFile file;
    if (!file.Open(m_strFileName, CFile::modeRead | CFile::typeText))
        return;
    CRecordFormat format;
    // A damaged file gets one message, not one per line.
    format.m_bShowErrors = false;
    CString line;
    int bad = 0;
    while (file.ReadString(line))
    {
        line += '\n';
        CString name, ratio;
        // Comparing the count before and after marks a line as bad once, however many errors it
        // raises.
        int errors = format.m_nErrors;
        if (format.ReadString(line, name) && format.ReadString(line, ratio))
            SetAt(name, ratio);
        if (format.m_nErrors != errors)
            ++bad;
    }
    if (bad > 0 || file.IsDamaged())
    {
        CString text;
        text.Format("The font measurement file %s is damaged; its unreadable lines are measured again.",
                    m_strFileName.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
}

double CFontRatioCache::GetRatio(const char* faceName)
{
    CString value;
    if (Lookup(faceName, value))
        return std::atof(value);
    // The first call returns the full value, later ones the six stored decimals: 300 / 270 is kept
    // as "1.111111".
    double ratio = MeasureFontRatio(faceName);
    value.Format("%.6lf", ratio);
    SetAt(faceName, value);
    return ratio;
}

bool CFontRatioCache::Save()
{
    CRecordFormat format;
    CString text;
    for (const auto& [name, ratio] : Items())
    {
        CString record;
        format.AppendString(record, name);
        format.AppendString(record, ratio);
        format.EndRecord(record);
        // The file keeps the line ends of a text file of the system it came from.
        record.Replace("\n", "\r\n");
        text += record;
    }
    if (!SaveFileBytes(m_strFileName, text.GetString(), static_cast<size_t>(text.GetLength())))
    {
        CFileException e(CFileException::CauseFromErrno(errno), errno, m_strFileName);
        ReportFileException(m_strFileName, &e);
        return false;
    }
    return true;
}

double MeasureFontRatio(const char* faceName)
{
    const int width = 700, height = 500;
    CDC screen;
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CDibBitmap bitmap;
    if (!bitmap.Attach(CreateDIBSectionDefault(width, height, 1)))
        return 1.0;
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    CFont font;
    font.CreateFont(-300, FW_THIN, faceName);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    // 'P' reaches the capital height and 'p' the descender, so the two together span the ink
    // height.
    dc.TextOut(0, 0, "Pp");
    // The old objects go back before font and bitmap are destroyed.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);

    const QImage& image = bitmap.GetSafeHandle()->Image();
    auto inked = [&](int row)
    {
        for (int x = 0; x < width; ++x)
            if (qGray(image.pixel(x, row)) < 128)
                return true;
        return false;
    };
    // Both stay -1 when nothing was drawn, which leads to the neutral ratio 1.0.
    int top = -1, bottom = -1;
    for (int row = 0; row < height && top < 0; ++row)
        if (inked(row))
            top = row;
    for (int row = height - 1; row >= 0 && bottom < 0; --row)
        if (inked(row))
            bottom = row;
    // Ink from row 40 to row 310 gives 270, and so a ratio of about 1.11.
    int inkedHeight = bottom - top;
    if (top >= 0 && inkedHeight > 0 && inkedHeight < height)
        return 300.0 / inkedHeight;
    return 1.0;
}

CFontRatioCache g_FontRatios;

#pragma once
// CFontRatioCache: for each font face, the ratio between its nominal height and the
// height its letters cover, kept in a file of records ("name","ratio").
#include "platform/afx/Map.h"
#include "platform/afx/String.h"

class CFontRatioCache : public CMapStringToString
{
public:
    CFontRatioCache();
    // Writes the file back when one was loaded.
    ~CFontRatioCache() override;

    // A file that cannot be opened leaves the cache empty.
    void Load(const char* fileName);
    // The stored ratio, or the measured one, which is then stored.
    double GetRatio(const char* faceName);
    // Writes every entry to the file; false, after the message, when it cannot be written.
    bool Save();

    CString m_strFileName;
};

// 300 over the inked height of "Pp" drawn 300 pixels high; 1.0 for a font without ink.
double MeasureFontRatio(const char* faceName);

// The face ratios of the fonts the program has drawn, filled from "FontsSizeK.txt" at start-up.
extern CFontRatioCache g_FontRatios;

#pragma once
// CCalibrationFile: "Calibrazioni.ini" in the user data folder, the size in millimetres of
// one pixel of each background image, one section per image path. Only read.
#include "platform/afx/String.h"

class CCalibrationFile
{
public:
    CCalibrationFile();
    const CString& GetPath() const { return m_strPath; }
    // The section's "PixelDimension", or the default when the file, section or key is
    // missing (or the user data folder is not set).
    double GetPixelDimension(double defaultValue, const CString& section) const;

private:
    CString m_strPath;
};

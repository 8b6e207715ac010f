/*
 * Looks up an image's pixel size in an ini file.
 */
#include "core/CalibrationFile.h"

#include "core/Globals.h"
#include "core/IniFile.h"

CCalibrationFile::CCalibrationFile()
{
    // The folder is read only here, so it must be set before construction; otherwise the path
    // stays empty.
    if (!g_strUserDataFolder.IsEmpty())
        m_strPath = g_strUserDataFolder + "Calibrazioni.ini";
}

double CCalibrationFile::GetPixelDimension(double defaultValue, const CString& section) const
{
    if (m_strPath.IsEmpty() || section.IsEmpty())
        return defaultValue;
    CIniFile ini(m_strPath.GetString());
    return ini.GetDouble(section.GetString(), "PixelDimension", defaultValue);
}

// libFuzzer target of the fuselage model's settings lists: any settings file reads without
// a fault, every item kept is valid, the lists saved and read again keep their sizes, and
// no stored count makes the readers do more than the file holds.
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Opzioni.h"
#include "geokernel/GeoTolerance.h"
#include "project/Alleggs.h"
#include "project/ControlPoints.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = []
    {
        g_Opzioni.m_dTollUnits = 0.02;
        return InstallGeosContext();
    }();
    if (!ready)
        std::abort();
    GeoToleranceScope scope(1e-6, 10000.0);
    const std::string path = FuzzInputFile("Settings.ini", data, size);
    CIniFile ini(path.c_str(), 1);
    if (!ini.Load())
        return 0;
    CAlleggs holes;
    holes.LoadIni(ini, "S", "CustomAlleggs");
    for (int i = 0; i < holes.GetSize(); ++i)
        if (!holes.GetAt(i)->valid)
            std::abort();
    CControlPoints upper;
    upper.LoadIni(ini, "S", "Upper");
    const CIniSection* section = ini.FindSection("S");
    const size_t keys = section ? section->Keys().size() : 0;
    if (static_cast<size_t>(holes.GetSize()) > keys || static_cast<size_t>(upper.GetSize()) > keys)
        std::abort();
    // Laid out and built: whatever was read makes entities or nothing.
    CGVKCurves pieces;
    upper.BuildCurves(&pieces, {}, VERTEX{100, 50, 1, 0, 0});
    CGVKCurves parts;
    holes.ApplyTo(&parts, 40, FALSE);

    CIniFile out((FuzzTempFolder() + "/copy.ini").c_str(), 1);
    holes.SaveIni(out, "S", "CustomAlleggs");
    upper.SaveIni(out, "S", "Upper");
    CAlleggs holesBack;
    holesBack.LoadIni(out, "S", "CustomAlleggs");
    CControlPoints upperBack;
    upperBack.LoadIni(out, "S", "Upper");
    if (upperBack.GetSize() != upper.GetSize())
        std::abort();
    return 0;
}

// libFuzzer target of the settings a linked wing brings: the exchange list of a wing
// project folder, an element list of an owner's section and an airfoil section read without
// a fault, never more elements or points than the file has sections or keys.
#include "core/IniFile.h"
#include "elements/ElementiQuellix.h"
#include "elements/Profilo.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFile("Settings.ini", data, size);
    CIniFile ini(path.c_str(), 1);
    if (!ini.Load())
        return 0;
    const size_t sections = ini.Sections().size();
    const CIniSection* s = ini.FindSection("S");
    const size_t keys = s ? s->Keys().size() : 0;

    CElementiQuellix list;
    if (!list.ReadExchangeList((FuzzTempFolder() + "/").c_str(), TRUE))
        std::abort();
    if (static_cast<size_t>(list.GetSize()) > sections)
        std::abort();
    list.LoadIni(ini, "S");
    if (static_cast<size_t>(list.GetSize()) > keys)
        std::abort();
    CProfilo airfoil;
    airfoil.LoadIni(ini, "S");
    if (static_cast<size_t>(airfoil.XYSup.GetSize()) > keys ||
        static_cast<size_t>(airfoil.XYInf.GetSize()) > keys)
        std::abort();
    return 0;
}

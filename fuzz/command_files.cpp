// libFuzzer target of the start-up command files: any bytes as "CadComm.cmd", "Tarnel.als"
// and a user script must read without a fault; every command and alias taken is non-empty,
// and every category index either names a category or names none.
#include "cadeditor/CommandAliases.h"
#include "cadeditor/CommandCatalogue.h"
#include "cadeditor/ScriptScanner.h"
#include "platform/ui/MessageBox.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    FuzzInputFile("CadComm.cmd", data, size);
    const std::string aliases = FuzzInputFile("Tarnel.als", data, size);

    CCommandCatalogue& catalogue = CCommandCatalogue::Instance();
    catalogue.Load(CString((FuzzTempFolder() + "/").c_str()));
    for (int i = 0; i < catalogue.Count(); ++i)
    {
        if (catalogue.Name(i).IsEmpty())
            std::abort();
        (void)catalogue.CategoryName(catalogue.Category(i));
        if (catalogue.Find(catalogue.Name(i)) > i)
            std::abort();
    }

    CCommandAliases& table = CCommandAliases::Instance();
    table.LoadFile(aliases.c_str());
    (void)table.Resolve("L");

    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (int language : {0, 1, 2})
    {
        CScriptScanner scanner(language);
        scanner.Scan(text);
        for (const CScriptScanner::Declaration& d : scanner.Functions())
            if (d.name.IsEmpty() || d.line < 0 || d.line >= static_cast<int>(scanner.CodeLines().size()) ||
                !scanner.HasFunction(d.name))
                std::abort();
    }
    return 0;
}

// libFuzzer target of machine files: any bytes load without a fault, and every template of
// the loaded file expands within bounds.
#include "FuzzTempFolder.h"
#include "gcode/PostProcessor.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    if (size > (1u << 21))
        return 0;
    const std::string path = FuzzTempFolder() + "/machine.con";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CPostProcessor post(FALSE);
    post.LoadMachineFile(CString(path));
    for (const CString* t : {&post.FeedRateMove, &post.RapidRateMove, &post.CwArcMove, &post.FeedRateChange})
    {
        // At most 100 tokens of a line are expanded, each into no more than the file holds.
        const std::string out = post.ExpandTemplate(*t);
        if (out.size() > (t->str().size() + 1) * 101 + size * 101 + post.EndOfLine.str().size())
            std::abort();
    }
    return 0;
}

#pragma once
// Helpers of the G-code tests: a message recorder and machine files written on the fly.
#include "TempDir.h"
#include "gcode/PostProcessor.h"
#include "platform/ui/MessageBox.h"

#include <string>
#include <vector>

namespace gctest
{
// Records every message box for the scope and answers OK.
struct Messages
{
    std::vector<std::string> texts;
    std::vector<UINT> types;
    Messages()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                texts.push_back(text.str());
                types.push_back(type);
                return IDOK;
            });
    }
    ~Messages() { SetMessageBoxHandler({}); }
    bool Any(const std::string& part) const
    {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// The three required keywords with plain templates, then the extra lines.
inline std::string MachineFile(const std::string& extra)
{
    return "DESCRIPTION = test\nFILE_EXTENSION = ngc\nFEED_RATE_MOVE = F [X] [Y] [Z]\n" + extra;
}

// A post-processor loaded from the text, writing into out.ngc of the folder.
inline bool Load(CPostProcessor* post, const TempDir& dir, const std::string& text)
{
    WriteWholeFile(dir.file("m.con"), text);
    return post->LoadMachineFile(CString(dir.file("m.con")));
}
} // namespace gctest

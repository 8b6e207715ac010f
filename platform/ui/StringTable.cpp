#include "platform/ui/StringTable.h"

#include <unordered_map>

namespace
{
struct Entry
{
    UINT id;
    const char* text;
};

const Entry kEnglish[] = {
#include "resources/strings/english.inc"
};

const std::unordered_map<UINT, const char*>& English()
{
    static const std::unordered_map<UINT, const char*> table = [] {
        std::unordered_map<UINT, const char*> t;
        for (const Entry& e : kEnglish)
            t.emplace(e.id, e.text);
        return t;
    }();
    return table;
}
} // namespace

CString LoadResString(UINT id)
{
    auto it = English().find(id);
    return it == English().end() ? CString() : CString(it->second);
}

bool HasResString(UINT id) { return English().count(id) != 0; }

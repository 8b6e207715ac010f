/*
 * Keeps a list of split lines and runs loading, saving, computing and applying over it in list
 * order. The item count is stored under its own key, and each item writes its values under a
 * prefix made of the list name and its index. ComputeAll or ComputeAllFromEntity must run before
 * ApplyAll, as loading leaves the lines without valid results.
 */
#include "elements/SplitLines.h"

#include "core/IniFile.h"
#include "project/IniLists.h"

#include <memory>

CString CSplitLines::GetCountKey(const CString& name)
{
    return name + "_NumItems";
}

CString CSplitLines::GetItemKeyPrefix(const CString& name, int index)
{
    // The item adds its own key names directly: the name "Cuts" and index 2 give "Cuts_#2", and so
    // the key "Cuts_#2Pcx".
    return FormatString("%s_#%i", name.GetString(), index);
}

void CSplitLines::LoadIni(CIniFile& ini, const CString& section, const CString& name)
{
    RemoveAll();
    // The stored count sizes nothing: it is bounded by the keys the store holds.
    const int count = inilists::BoundedCount(ini, section, GetCountKey(name));
    for (int i = 0; i < count; ++i)
        AddNew()->LoadIni(ini, section, GetItemKeyPrefix(name, i));
}

void CSplitLines::SaveIni(CIniFile& ini, const CString& section, const CString& name) const
{
    ini.WriteInt(section, GetCountKey(name), GetSize());
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SaveIni(ini, section, GetItemKeyPrefix(name, i));
}

void CSplitLines::CopyFrom(const CSplitLines& src)
{
    if (&src == this)
        return;
    RemoveAll();
    for (const CSplitLine* item : src)
        AddCopy(*item);
}

CSplitLine* CSplitLines::AddNew()
{
    return Add(std::make_unique<CSplitLine>());
}

CSplitLine* CSplitLines::AddCopy(const CSplitLine& item)
{
    CSplitLine* copy = AddNew();
    copy->CopyFrom(item);
    return copy;
}

void CSplitLines::ComputeAll(const CGVKCurves* parts)
{
    for (CSplitLine* line : *this)
        line->Compute(parts);
}

void CSplitLines::ComputeAllFromEntity(const CCadObject* entity)
{
    for (CSplitLine* line : *this)
        line->ComputeFromEntity(entity);
}

BOOL CSplitLines::ApplyAll(CGVKCurves* parts) const
{
    BOOL ok = TRUE;
    // Halves are not recomputed between lines, so each line uses those from its last Compute.
    for (const CSplitLine* line : *this)
        if (!line->Apply(parts))
            ok = FALSE;
    return ok;
}

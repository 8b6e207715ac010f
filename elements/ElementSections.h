#pragma once
// The INI storage of a project list whose elements carry an Id: one entry set per index,
// the count under "Num" of the list's section.
#include "core/IniFile.h"
#include "project/IniLists.h"

#include <algorithm>
#include <memory>
#include <vector>

// The largest Id of the elements, 0 for none.
template <class T> int MaxElementId(const std::vector<std::unique_ptr<T>>& items)
{
    int id = 0;
    for (const auto& e : items)
        id = std::max(id, e->Id);
    return id;
}

// Deletes every element and reads "Num" of them (bounded by the sections present); one read
// with Id 0 gets the largest Id so far plus 1. Returns the count.
template <class T>
int LoadElementSections(std::vector<std::unique_ptr<T>>& items, CIniFile& ini, const char* section)
{
    items.clear();
    // A stored count never sizes anything by itself.
    const int n = inilists::BoundedSectionCount(ini, section, "Num");
    for (int i = 0; i < n; ++i)
    {
        auto element = std::make_unique<T>();
        element->LoadIni(ini, i);
        if (element->Id == 0)
            element->Id = MaxElementId(items) + 1;
        items.push_back(std::move(element));
    }
    return static_cast<int>(items.size());
}

template <class T>
void SaveElementSections(const std::vector<std::unique_ptr<T>>& items, CIniFile& ini, const char* section)
{
    const int n = static_cast<int>(items.size());
    ini.WriteInt(section, "Num", n);
    for (int i = 0; i < n; ++i)
        items[static_cast<size_t>(i)]->SaveIni(ini, i);
}

#pragma once
// CGroupList3D: the owned groups of a 3D scene, found by their exact name.
#include "elements/Group3D.h"

#include <memory>
#include <vector>

class CGroupList3D
{
public:
    int GetSize() const { return static_cast<int>(m_groups.size()); }
    // Null outside the list.
    CGroup3D* GetAt(int index) const;
    // The first group of that name (case-sensitive); a new one is appended when none exists
    // and create is set, otherwise null.
    CGroup3D* FindOrAdd(const CString& name, bool create);
    // Deletes every group of that name; true when one was deleted.
    bool RemoveByName(const CString& name);
    CGroup3D* AddNew();
    void DeleteAt(int index);
    void RemoveAll() { m_groups.clear(); }

private:
    std::vector<std::unique_ptr<CGroup3D>> m_groups;
};

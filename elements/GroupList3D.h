#pragma once
// CGroupList3D: the owned groups of a 3D scene, found by their exact name.
#include "elements/Group3D.h"

#include <memory>
#include <vector>

class CFile;

class CGroupList3D
{
public:
    int GetSize() const { return static_cast<int>(m_groups.size()); }
    // Null outside the list.
    CGroup3D* GetAt(int index) const;
    auto begin() const { return m_groups.begin(); }
    auto end() const { return m_groups.end(); }
    auto rbegin() const { return m_groups.rbegin(); }
    auto rend() const { return m_groups.rend(); }
    // The first group of that name (case-sensitive); a new one is appended when none exists
    // and create is set, otherwise null.
    CGroup3D* FindOrAdd(const CString& name, bool create);
    // Deletes every group of that name; true when one was deleted.
    bool RemoveByName(const CString& name);
    CGroup3D* AddNew();
    void DeleteAt(int index);
    void RemoveAll() { m_groups.clear(); }
    void SetDrawMirrorX(int flag);
    void SetDrawMirrorY(int flag);
    // The scene-file record ("v1.00"): emptied, then every group appended and read; reading
    // stops at the first group that fails, which stays.
    bool Read(CFile* file);

private:
    std::vector<std::unique_ptr<CGroup3D>> m_groups;
};

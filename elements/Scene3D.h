#pragma once
// CScene3D: one loaded 3D scene (a .qsx file) with its own groups, the name of the element
// it belongs to and the transform that places it.
#include "core/Transform3D.h"
#include "elements/GroupList3D.h"
#include "platform/afx/String.h"

class CSceneData3D;

class CScene3D
{
public:
    explicit CScene3D(CSceneData3D* sceneRoot = nullptr) : root(sceneRoot) {}

    // Reads the file into the groups; its pictures are dropped and the building groups
    // removed. True when the group list was read whole.
    bool Load(const CString& path);
    // Every part, polyline and solid: its transform followed by the scene transform.
    void ApplyMatrix();
    void SetDrawMirrorX(int flag) { groups.SetDrawMirrorX(flag); }
    void SetDrawMirrorY(int flag) { groups.SetDrawMirrorY(flag); }

    CGroupList3D groups;
    CString name;
    CTransform3D transform;
    CSceneData3D* root = nullptr;
};

// The loaded scenes of a scene root.
class CSceneList3D
{
public:
    explicit CSceneList3D(CSceneData3D* sceneRoot = nullptr) : m_root(sceneRoot) {}

    CScene3D* AddNew()
    {
        m_scenes.push_back(std::make_unique<CScene3D>(m_root));
        return m_scenes.back().get();
    }
    int GetSize() const { return static_cast<int>(m_scenes.size()); }
    std::size_t size() const { return m_scenes.size(); }
    CScene3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_scenes[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_scenes.begin(); }
    auto end() const { return m_scenes.end(); }
    auto rbegin() const { return m_scenes.rbegin(); }
    auto rend() const { return m_scenes.rend(); }
    bool empty() const { return m_scenes.empty(); }
    void clear() { m_scenes.clear(); }
    void RemoveAll() { m_scenes.clear(); }

private:
    CSceneData3D* m_root;
    std::vector<std::unique_ptr<CScene3D>> m_scenes;
};

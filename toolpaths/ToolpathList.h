#pragma once
// CToolpathList: the CAM drawing's owning list of toolpaths in machining order.
#include "platform/afx/AfxTypes.h"

#include <memory>
#include <vector>

class CCadDC;
class CFile;
class CGVKCurves;
class CToolpath;

class CToolpathList
{
public:
    CToolpathList();
    ~CToolpathList();
    CToolpathList(const CToolpathList&) = delete;
    CToolpathList& operator=(const CToolpathList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CToolpath* GetAt(int index) const;
    // A new record with the largest id plus 1.
    CToolpath* AddNew();
    // A copy of src with a new id; its index.
    int AddCopy(const CToolpath& src);
    void InsertCopy(int index, const CToolpath& src);
    int GetMaxId() const;
    CToolpath* FindById(int id) const;
    int IndexOf(const CToolpath* t) const;
    // Out of the list without deleting it; null outside the list.
    std::unique_ptr<CToolpath> Detach(int index);
    // A negative or too large index appends.
    void InsertAt(int index, std::unique_ptr<CToolpath> t);
    void RemoveAt(int index);
    void RemoveAll();
    // Deep copies of every record of src, ids kept.
    void CopyFrom(const CToolpathList& src);

    // The list block. A newer version (message 64033) leaves the list as it was; a record
    // that fails is not kept, the records read whole before it stay. Damaged bytes throw.
    BOOL Write(CFile* f) const;
    BOOL Read(CFile* f);
    void Relink(const CGVKCurves* container);
    // Every toolpath over the parts, the context's selected one last so it lies on top.
    void DrawAll(CCadDC* dc, CGVKCurves* container) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<CToolpath>> m_items;
};

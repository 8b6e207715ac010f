#pragma once
// CToolList: the ordered, owning list of tools and groups, the root of a tool database and
// the children of every item.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <memory>
#include <vector>

class CFile;
class CTool;

class CToolList
{
public:
    CToolList();
    ~CToolList();
    CToolList(const CToolList&) = delete;
    CToolList& operator=(const CToolList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CTool* GetAt(int index) const;
    CTool* AddNew();
    // A deep copy; its index.
    int AddCopy(const CTool& src);
    void RemoveAt(int index);
    void RemoveAll();
    // Deep copies of every item of src, after emptying the list unless append.
    void CopyFrom(const CToolList& src, bool append);
    void ClearSelected();
    // Takes the items of other, leaving it empty.
    void Swap(CToolList& other) { m_items.swap(other.m_items); }

    // One list block. A failing record is not kept; the records read whole before it stay.
    // A newer version (message 64033) leaves the list as it was. Damaged bytes throw.
    BOOL Read(CFile* f);
    BOOL Write(CFile* f) const;
    // A whole ".too" file. A file that cannot be opened or read is reported and leaves the
    // list as it was; a save goes through a temporary file.
    BOOL LoadFile(const CString& path);
    BOOL SaveFile(const CString& path) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    friend class CTool;
    BOOL ReadAtDepth(CFile* f, int depth);
    std::vector<std::unique_ptr<CTool>> m_items;
};

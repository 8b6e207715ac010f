#pragma once
// The owning list of the parts of a linked wing that a slot or fairing holds, stored in the
// owner's section and refreshed from the exchange list the wing program writes into the
// "Settings.ini" of its project folder.
#include "elements/ElementoQuellix.h"

#include <memory>
#include <vector>

class CElementiQuellix
{
public:
    // Holds one element: the external surface.
    CElementiQuellix();
    virtual ~CElementiQuellix() = default;
    CElementiQuellix(const CElementiQuellix&) = delete;
    CElementiQuellix& operator=(const CElementiQuellix&) = delete;

    static constexpr const char* kCountKey = "ElementiQuellix_NumItems";
    static CString GetCountKey() { return kCountKey; }

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CElementoQuellix* GetAt(int index) const;
    void RemoveAll() { m_items.clear(); }
    void RemoveLast();

    void CopyFrom(const CElementiQuellix& other);
    // A missing count gives an empty list; a count beyond the keys present reads only those.
    void LoadIni(CIniFile& ini, const char* section);
    void SaveIni(CIniFile& ini, const char* section) const;

    CElementoQuellix* AddNew();
    CElementoQuellix* AddCopy(const CElementoQuellix& element);
    // The first element of that kind and exactly that name, or null.
    CElementoQuellix* Find(int kind, const CString& name) const;

    // Replaces the list by the exchange list of the wing project in folder (ending with '/');
    // with keepFlags an element of the old list of the same kind and name keeps its apply
    // flags. Elements without a kind are dropped. FALSE, the list empty, when the exchange
    // file is missing or cannot be read.
    BOOL ReadExchangeList(const CString& folder, BOOL keepFlags);
    BOOL LoadExchange(const CString& folder, BOOL keepFlags) { return ReadExchangeList(folder, keepFlags); }

private:
    std::vector<std::unique_ptr<CElementoQuellix>> m_items;
};

/*
 * Keeps an index from text keys to rows beside the property tree. The AddItem overloads resolve
 * string ids and numeric keys, then end in the one that inserts the row and files it.
 * OnItemDeleted and DeleteAll take rows out of the index again, so a lookup does not return a
 * deleted row.
 */
#include "controls/KeyedPropertyTree.h"

#include "platform/ui/StringTable.h"

#include <cstdlib>

CKeyedPropertyTree::CKeyedPropertyTree(QWidget* parent)
    : CPropertyTree(parent), m_clrCategoryBack(0, 90, 132), m_clrCategoryText(Qt::white)
{
}

CKeyedPropertyTree::~CKeyedPropertyTree()
{
    // Listeners hear nothing from a tree that is going away.
    SetNotify(FALSE, nullptr);
    // Done here because the index still exists and the virtual OnItemDeleted still resolves to
    // this class; in the base destructor neither would hold.
    DeleteAll();
}

BOOL CKeyedPropertyTree::Create(const QRect& rect, QWidget* parent, UINT id, UINT style)
{
    const BOOL ok = CPropertyTree::Create(rect, parent, id, style);
    SetMarginStyle(FALSE);
    return ok;
}

CPropertyItem* CKeyedPropertyTree::AddCategory(const char* text)
{
    auto* item = new CPropertyItem;
    item->SetCategoryColors(m_clrCategoryBack, m_clrCategoryText);
    item->SetName(text);
    // Categories go to the root and are not filed, so FindItem does not reach them.
    InsertItem(item, nullptr);
    return item;
}

CPropertyItem* CKeyedPropertyTree::AddCategory(UINT stringId)
{
    return AddCategory(LoadResString(stringId));
}

CPropertyItem* CKeyedPropertyTree::File(CPropertyItem* item, const char* key)
{
    // Filing a second item under a used key points the key at the new item; the earlier row stays
    // in the tree. A null or empty key is not stored.
    if (key && *key)
        m_keys[key] = item;
    m_items.insert(item);
    return item;
}

CPropertyItem* CKeyedPropertyTree::AddItem(CPropertyItem* item, CPropertyItem* parent, const char* key,
                                           const char* name, const char* description)
{
    if (!item)
        return nullptr;
    InsertItem(item, parent);
    if (name)
        item->SetName(name);
    if (description)
        item->SetDescription(description);
    return File(item, key);
}

CPropertyItem* CKeyedPropertyTree::AddItem(CPropertyItem* item, CPropertyItem* parent, const char* key,
                                           UINT nameId, UINT descriptionId)
{
    const CString name = nameId ? LoadResString(nameId) : CString();
    const CString description = descriptionId ? LoadResString(descriptionId) : CString();
    // An id of 0 is passed on as null rather than as empty text, so the item keeps the name or
    // description it already has.
    return AddItem(item, parent, key, nameId ? name.GetString() : nullptr,
                   descriptionId ? description.GetString() : nullptr);
}

CPropertyItem* CKeyedPropertyTree::AddItem(CPropertyItem* item, CPropertyItem* parent, int key,
                                           const char* name, const char* description)
{
    // The number is kept as decimal text, so 12 and "12" are the same key.
    return AddItem(item, parent, FormatString("%d", key).GetString(), name, description);
}

CPropertyItem* CKeyedPropertyTree::AddItem(CPropertyItem* item, CPropertyItem* parent, int key, UINT nameId,
                                           UINT descriptionId)
{
    return AddItem(item, parent, FormatString("%d", key).GetString(), nameId, descriptionId);
}

CPropertyItem* CKeyedPropertyTree::FindItem(const char* key) const
{
    // A null key is looked up as "", which File never stores, so the result is null.
    auto it = m_keys.find(key ? key : "");
    return it == m_keys.end() ? nullptr : it->second;
}

CPropertyItem* CKeyedPropertyTree::FindItem(int key) const
{
    return FindItem(FormatString("%d", key).GetString());
}

CString CKeyedPropertyTree::GetItemKey(CPropertyItem* item) const
{
    // This is a linear search over the keys. For an item filed under several keys, which one comes
    // back depends on the map's unspecified order.
    for (const auto& [key, value] : m_keys)
        if (value == item)
            return CString(key);
    return CString();
}

int CKeyedPropertyTree::GetItemKeyInt(CPropertyItem* item) const
{
    const CString key = GetItemKey(item);
    // A key without a leading number reads as 0, and a row filed under -1 cannot be told from one
    // without a key.
    return key.IsEmpty() ? -1 : std::atoi(key);
}

void CKeyedPropertyTree::DeleteAll()
{
    DeleteAllItems();
    m_keys.clear();
    m_items.clear();
}

void CKeyedPropertyTree::OnItemDeleted(CPropertyItem* item)
{
    // No key may lead to a deleted row.
    m_items.erase(item);
    // The loop runs to the end because one item may have several keys; erase returns the next
    // valid iterator. The pointer is only compared, never followed.
    for (auto it = m_keys.begin(); it != m_keys.end();)
        it = it->second == item ? m_keys.erase(it) : std::next(it);
}

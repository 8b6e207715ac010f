#pragma once
// CKeyedPropertyTree: the property tree of the object-properties panel. Every row can be
// filed under a key (text, or a number kept as its decimal text) so that the panel can
// find and read it again.
#include "controls/PropertyTree.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

class CKeyedPropertyTree : public CPropertyTree
{
    Q_OBJECT
public:
    explicit CKeyedPropertyTree(QWidget* parent = nullptr);
    ~CKeyedPropertyTree() override;

    // The margin is never drawn in the button face here.
    BOOL Create(const QRect& rect, QWidget* parent, UINT id, UINT style);

    CPropertyItem* AddCategory(const char* text);
    CPropertyItem* AddCategory(UINT stringId);
    // Inserts the item under parent (null: the root), names and describes it when given,
    // files it under the key when given. Null for a null item.
    CPropertyItem* AddItem(CPropertyItem* item, CPropertyItem* parent, const char* key, const char* name,
                           const char* description);
    CPropertyItem* AddItem(CPropertyItem* item, CPropertyItem* parent, const char* key, UINT nameId,
                           UINT descriptionId);
    CPropertyItem* AddItem(CPropertyItem* item, CPropertyItem* parent, int key, const char* name,
                           const char* description);
    CPropertyItem* AddItem(CPropertyItem* item, CPropertyItem* parent, int key, UINT nameId,
                           UINT descriptionId);

    CPropertyItem* FindItem(const char* key) const;
    CPropertyItem* FindItem(int key) const;
    // Empty when the item has no key.
    CString GetItemKey(CPropertyItem* item) const;
    // -1 when the item has no key.
    int GetItemKeyInt(CPropertyItem* item) const;
    void DeleteAll();

    QColor GetCategoryBackColor() const { return m_clrCategoryBack; }
    QColor GetCategoryTextColor() const { return m_clrCategoryText; }

protected:
    void OnItemDeleted(CPropertyItem* item) override;

private:
    CPropertyItem* File(CPropertyItem* item, const char* key);

    std::unordered_map<std::string, CPropertyItem*> m_keys;
    std::unordered_set<CPropertyItem*> m_items;
    QColor m_clrCategoryBack;
    QColor m_clrCategoryText;
};

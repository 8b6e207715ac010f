#pragma once
// Block definitions and the block table of a container that owns its tables: named sets
// of entities with a base point and attribute definitions, kept in name order without
// regard to case, so that lookups are binary searches.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CFile;
class CGVKCurves;

// At most this many entities are held by the expansions of all inserts of one drawing.
inline constexpr long long kDrawingExpansionBudget = 1000000;

// What the insert expansions of one drawing may still hold; shared by its inserts, which
// give back what they took when they expand again or go.
struct CExpansionBudget
{
    std::atomic<long long> left{kDrawingExpansionBudget};
    // Set once the user was told that the budget ran out.
    std::atomic<bool> told{false};
};

class CCadBlock
{
public:
    // Both containers borrow the owner's tables and own their entities.
    explicit CCadBlock(const CGVKCurves* owner);
    virtual ~CCadBlock();
    CCadBlock(const CCadBlock&) = delete;
    CCadBlock& operator=(const CCadBlock&) = delete;

    void CopyFrom(const CCadBlock& src);
    // The definition record; erased only in an undo image. Returns 1.
    int Write(CFile* f) const;
    // FALSE after message 64033 for a newer version; damaged bytes throw.
    BOOL Read(CFile* f);

    CString name;
    std::int16_t flags = 0;
    std::unique_ptr<CGVKCurves> objects;
    VERTEX basePoint;
    std::unique_ptr<CGVKCurves> attributes;
    CString text1;
    CString text2;
    double ratio1 = 1.0;
    double unitRatio = 1.0;
    BYTE explodable = 1;
    CString headerText;
    CString text4;
    CString text5;
    std::int32_t value = -1;
    BYTE switch1 = 1;
    BYTE switch2 = 0;
    std::int16_t erased = 0;
};

class CCadBlocks
{
public:
    CCadBlocks() = default;
    virtual ~CCadBlocks() = default;
    CCadBlocks(const CCadBlocks&) = delete;
    CCadBlocks& operator=(const CCadBlocks&) = delete;

    int GetSize() const { return static_cast<int>(m_blocks.size()); }
    CCadBlock* GetAt(int index) const;
    // The index of the name, or where it would be inserted.
    int FindPos(const CString& name, BOOL* found) const;
    CCadBlock* Find(const CString& name) const;
    // Null for a name the table holds; else a new empty definition at its sorted place.
    CCadBlock* AddNew(const CGVKCurves* owner, const CString& name);
    int Remove(const CString& name);
    void RemoveAll();
    // Without includeErased, definitions erased for undo are left out. Returns 1.
    int Write(CFile* f, BOOL includeErased) const;
    // Empties the table and reads it; a refused record ends the read with FALSE keeping
    // the definitions before it. A table stored out of order is put in order.
    BOOL Read(CFile* f, const CGVKCurves* owner);
    int FlipErased(std::int16_t mark, const std::vector<CString>& names);

    auto begin() const { return m_blocks.begin(); }
    auto end() const { return m_blocks.end(); }

    const std::shared_ptr<CExpansionBudget>& GetExpansionBudget() const { return m_budget; }

    // While a bulk add is open, AddNew appends and names are found through a hash index;
    // closing the last one puts the table in name order. Positions (FindPos, GetAt,
    // iteration) follow the order of adding until then. For imports of many definitions,
    // which would otherwise move the whole table at every insertion.
    void BeginBulkAdd();
    void EndBulkAdd();
    class CBulkAdd
    {
    public:
        explicit CBulkAdd(CCadBlocks* table) : m_table(table)
        {
            if (m_table)
                m_table->BeginBulkAdd();
        }
        ~CBulkAdd()
        {
            if (m_table)
                m_table->EndBulkAdd();
        }
        CBulkAdd(const CBulkAdd&) = delete;
        CBulkAdd& operator=(const CBulkAdd&) = delete;

    private:
        CCadBlocks* m_table;
    };

private:
    void SortByName();
    static std::string FoldedName(const CString& name);

    // Before the definitions: their inserts give back into it as they go.
    std::shared_ptr<CExpansionBudget> m_budget = std::make_shared<CExpansionBudget>();
    std::vector<std::unique_ptr<CCadBlock>> m_blocks;
    // Open bulk adds and, while there are any, the definitions by folded name.
    int m_bulkDepth = 0;
    std::unordered_map<std::string, CCadBlock*> m_bulkIndex;
};

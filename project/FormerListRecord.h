#pragma once
// CFormerListRecord: a former list as an undo record. Bound to a project's list it reads and
// replaces that list; its clones own a full copy.
#include "drawing/UndoManager.h"
#include "project/Ordinate.h"

#include <memory>

class CFormerListRecord : public CUndoCallerRecord
{
public:
    explicit CFormerListRecord(COrdinate* list) : m_list(list) {}
    std::unique_ptr<CUndoCallerRecord> Clone() const override;
    void CopyFrom(const CUndoCallerRecord& other) override;
    const COrdinate* GetList() const { return m_list; }

private:
    std::unique_ptr<COrdinate> m_own;
    COrdinate* m_list;
};

#include "project/FormerListRecord.h"

std::unique_ptr<CUndoCallerRecord> CFormerListRecord::Clone() const
{
    auto own = std::make_unique<COrdinate>();
    own->CopyFrom(*m_list);
    auto copy = std::make_unique<CFormerListRecord>(own.get());
    copy->m_own = std::move(own);
    return copy;
}

void CFormerListRecord::CopyFrom(const CUndoCallerRecord& other)
{
    if (const auto* r = dynamic_cast<const CFormerListRecord*>(&other))
        m_list->CopyFrom(*r->m_list);
}

/*
 * Wraps an entity container as a symbol's drawing: cloning copies the contents into a container of
 * its own, and loading and saving pass through the container block, a refused block giving FALSE.
 */
#include "drawing/SymbolObjects.h"

#include "drawing/CadObjectRecord.h"
#include "platform/ui/MessageBox.h"

std::unique_ptr<CSymbolObjects> MakeContainerSymbolObjects()
{
    return std::make_unique<CContainerSymbolObjects>();
}

std::unique_ptr<CSymbolObjects> CContainerSymbolObjects::Clone() const
{
    auto copy = std::make_unique<CContainerSymbolObjects>();
    copy->m_objects->Copy(*m_objects);
    return copy;
}

BOOL CContainerSymbolObjects::Load(CFile& file)
{
    // The style readers know the file exceptions; the refusals of the block end here.
    try
    {
        // CCadRecordRefused ends without a message here, while CCadRecordError shows its own
        // before FALSE is returned.
        return m_objects->Load(&file, FALSE, TRUE, FALSE, FALSE);
    }
    catch (const CCadRecordRefused&)
    {
    }
    catch (const CCadRecordError& e)
    {
        AfxMessageBox(e.message, MB_ICONERROR);
    }
    return FALSE;
}

void CContainerSymbolObjects::Save(CFile& file) const
{
    m_objects->Save(&file, FALSE, FALSE);
}

/*
 * Passes a byte flag through DDX_Check as an int of 0 or 1.
 */
#include "core/DataExchange.h"

#include "platform/ui/Dialog.h"

void DDX_CheckByte(CDataExchange* pDX, int id, BYTE& flag)
{
    int value = flag != 0 ? 1 : 0;
    DDX_Check(pDX, id, value);
    if (pDX->m_bSaveAndValidate)
        flag = value != 0 ? 1 : 0;
}

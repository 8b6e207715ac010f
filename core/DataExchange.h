#pragma once
// Dialog data exchange of the one-byte switches that records keep.
#include "platform/afx/AfxTypes.h"

class CDataExchange;

// Saving makes the flag 1 for a checked box and 0 otherwise; loading checks the box when
// the flag is not 0.
void DDX_CheckByte(CDataExchange* pDX, int id, BYTE& flag);

#pragma once
// CPartPiece: the cutting settings of one part of the cutting wizard: its lightening holes
// and whether their pieces are checked by area before they are cut.
#include "project/Alleggs.h"

class CPartPiece
{
public:
    CPartPiece();
    virtual ~CPartPiece();
    CPartPiece(const CPartPiece&) = delete;
    CPartPiece& operator=(const CPartPiece&) = delete;

    int CheckHoleArea = 0;
    CAlleggs Holes;
};

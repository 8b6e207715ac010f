/*
 * Defines the constructor and destructor, both defaulted; the class declaration initialises
 * CheckHoleArea.
 */
#include "nesting/PartPiece.h"

CPartPiece::CPartPiece() = default;

CPartPiece::~CPartPiece() = default;

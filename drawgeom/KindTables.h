#pragma once
// The per-kind tables of the drawing model, listed for the check that every kind of the
// kind table has a row in each or says that it has none (CadObjectKind::noRows). A new
// per-kind table adds its bit in drawing/CadObjectKinds.h, a HasRow function beside its
// table, and its line in CadKindTables().
#include "drawing/CadObjectKinds.h"

#include <span>

struct CadKindTableInfo
{
    CadKindTable table;
    const char* name;
    bool (*hasRow)(int kind);
};

std::span<const CadKindTableInfo> CadKindTables();

// Whether a table has a row for a kind, beside each table.
bool HasRecordBodyRow(int kind);
bool HasDrawRow(int kind);
bool HasHitTestRow(int kind);
bool HasMoveRow(int kind);
bool HasRotateRow(int kind);
bool HasMirrorRow(int kind);
bool HasScaleRow(int kind);
bool HasScaleXYRow(int kind);
bool HasAffineRow(int kind);
bool HasOffsetRow(int kind);
bool HasOffsetByCurveRow(int kind);
bool HasExplodeRow(int kind);
bool HasDivideRow(int kind);
bool HasFilletRow(int kind);
bool HasGeosRow(int kind);
bool HasExtrudeRow(int kind);

#pragma once
// CStlBoolean: union, difference and intersection of two closed meshes, computed exactly by
// corefinement (MeshCorefine.cpp). The options are set between construction and the call.
#include "stl/StlSolid.h"

class CStlBoolean : public CBase3D
{
public:
    CStlBoolean() = default;
    ~CStlBoolean() override = default;
    CStlBoolean(const CStlBoolean&) = delete;
    CStlBoolean& operator=(const CStlBoolean&) = delete;

    // Each appends its new solids to result: all in one solid (oneSolid 1) or one solid per
    // volume, a cavity staying with the shell around it. 1 on success; 0 with the result
    // list as it was (and message 64986 with ShowMessages) when an operand is empty, open,
    // self-crossing, degenerate, facing inward or not finite, or the operation fails.
    // The operands keep their corners; only their caches are reset.
    int Union(CStlSolid* a, CStlSolid* b, CStlSolidList* result, int oneSolid);
    int Difference(CStlSolid* a, CStlSolid* b, CStlSolidList* result, int oneSolid);
    int Intersection(CStlSolid* a, CStlSolid* b, CStlSolidList* result, int oneSolid);

    // Operands rounded (on copies) to OperandDecimals before the operation.
    std::int32_t RoundOperands = 1;
    std::int32_t OperandDecimals = 12;
    // New solids rounded to ResultDecimals, their facets without area dropped when the
    // solid stays closed without them.
    std::int32_t RoundResult = 1;
    std::int32_t ResultDecimals = 12;
    std::int32_t RepairResult = 0;
    std::int32_t ShowMessages = 1;
    // Difference and intersection keep only A's surface outside (inside) B: an open A stays
    // open and gains no face of B.
    std::int32_t FirstOperandOnly = 0;
    // The solids in the result list before the call are deleted when the call succeeds.
    std::int32_t ClearResult = 1;

    CStlSolid* operandA = nullptr;
    CStlSolid* operandB = nullptr;
    CStlSolidList* result = nullptr;
    // 1 union, 2 difference, 3 intersection.
    std::int32_t type = 0;
    std::int32_t OneSolid = 0;

private:
    int Run();
    int Fail();
};

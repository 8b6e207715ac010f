#pragma once
// CToolpath: one machining job of a CAM project: its kind, the objects it machines, the
// tools, depths and heights and the options of its kind. Lengths are millimetres, angles
// radians; generated curves carry the negated id as their layer.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "toolpaths/Tool.h"

#include <cstdint>
#include <vector>

class CCadDC;
class CFile;
class CGVKCurves;
struct CUncutHole;

enum ToolpathType : std::int32_t
{
    TOOLPATH_PROFILING = 1,
    TOOLPATH_AREA_CLEARANCE = 2,
    TOOLPATH_ALONG_VECTOR = 3,
    TOOLPATH_DRILLING = 4,
};

class CToolpath
{
public:
    CToolpath() = default;
    virtual ~CToolpath() = default;
    // Copies are deep: both tools with their children.
    CToolpath(const CToolpath&) = default;
    CToolpath& operator=(const CToolpath&) = default;

    // Every field, the id and both tools included.
    void Copy(const CToolpath& src);

    // The record bytes. Read fills this record only when it was read whole; a newer
    // version gives message 64033 and FALSE; damaged bytes throw.
    BOOL Write(CFile* f) const;
    BOOL Read(CFile* f);
    // A parameter file (".pt1" to ".pt4") holding this one record; written through a
    // temporary file. Failures are reported and leave the record unchanged.
    BOOL SaveParamFile(const CString& path) const;
    BOOL LoadParamFile(const CString& path);

    bool IsObjectListDifferent(const std::vector<std::int32_t>& ids) const;
    // Drops the ids that the container does not hold.
    void Relink(const CGVKCurves* container);

    // The generation stages (ToolpathGeneration.cpp): passes, pieces cut at the bridges and
    // pre-drilling points, each only for the objects that miss them.
    void BuildPasses(CGVKCurves* container, std::vector<CUncutHole>* uncut = nullptr);
    void CutPassesAtBridges(CGVKCurves* container);
    void BuildPreDrillPoints(CGVKCurves* container);

    // Appends the moves of this toolpath to the move list (MoveGeneration.cpp); heights are
    // stored less zOffset. False, adding nothing, when the tool cannot cut or the depth
    // needs more passes than a machine could make.
    BOOL GenerateMoves(CGVKCurves* container, CGVKCurves* moves, double surfaceZ, double zOffset, int index,
                       BOOL preDrill, BOOL mainPath) const;

    // The orders of ObjectIds (ToolpathSort.cpp): 1 fewer than two objects, 2 the order
    // was already so, 0 changed.
    int SortInnerFirst(CGVKCurves* container);
    int SortById(CGVKCurves* container);
    int SortForRapidMoves(CGVKCurves* container);

    // Draws this toolpath, the index-th of the list, over the parts (ToolpathDraw.cpp).
    void DrawToolpath(CCadDC* dc, CGVKCurves* container, int index) const;

    CString Name;
    std::int32_t Type = 0;
    std::int32_t Id = -1;
    std::int32_t Enabled = 1;
    std::vector<std::int32_t> ObjectIds;
    CTool MainTool;
    double StartDepth = 0.0;
    double FinalDepth = 0.0;
    double Allowance = 0.0;
    double Tolerance = 0.0;
    double SafeZ = 0.0;
    double HomeX = 0.0;
    double HomeY = 0.0;
    double HomeZ = 0.0;
    std::int32_t ClearanceStrategy = 0;
    double RasterAngle = 0.0;
    double DrillClearance = 1.0;
    std::int32_t DrillPeck = 0;
    std::int32_t DrillCentres = 1;
    std::int32_t DrillVertices = 0;
    std::int32_t PreDrill = 0;
    std::int32_t PreDrillBridgePlunges = 0;
    double PlungeClearance = 1.0;
    std::int32_t PreDrillPeck = 0;
    CTool PreDrillTool;
    std::int32_t ItemOrder = 0;
    std::int32_t CornerOvercut = 0;
};

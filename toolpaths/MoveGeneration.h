#pragma once
// The 3D moves of a toolpath: the cursor that appends them to a move list and the pass
// emitters that walk the generated curves.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CCadObject;
class CGVKCurves;
class CToolpath;

// Colours of the move entities.
inline constexpr short kMoveColourForced = 3;
inline constexpr short kMoveColourRapid = 5;
inline constexpr short kMoveColourFeed = 1;
// More depth passes than this over one curve is no machining anyone means: nothing is made.
inline constexpr int kMaxDepthPasses = 100000;

// n = depth / step rounded up beyond 1e-7; 0 for a depth of 0 or below; -1 when the step is
// not above 1e-7 or the count would pass kMaxDepthPasses.
int PassCount(double depth, double step);
// "Id-%li_%s" of the id and name, characters a layer name cannot hold made '_', cut to 31.
CString MoveLayerName(int id, const CString& name);

class CMoveCursor
{
public:
    CGVKCurves* Output = nullptr;
    double ZOffset = 0.0;
    double SurfaceZ = 0.0;
    int Index = 0;
    int MoveLayer = 0;
    VERTEX Home;
    double HomeZ = 0.0;
    VERTEX Current;
    double CurrentZ = 0.0;
    double StartZ = 0.0;
    double FinalZ = 0.0;
    double SafeZ = 0.0;
    double StepDown = 0.0;
    double PreDrillStepDown = 0.0;
    double Tolerance = 0.0;
    double DrillTopZ = 0.0;
    double PlungeTopZ = 0.0;
    int LastPass = 0;

    int toolpathId = 0;
    int preDrillPeck = 0;
    int drillPeck = 0;

    void BeginMoves();
    void MoveZ(double z, bool rapid, bool forced = false);
    void RapidXY(const VERTEX& p, bool forced = false);
    void FeedAlong(CCadObject* curve);
    void EndMoves();

    void PassesAlongCurves(CGVKCurves* curves);
    void ProfileWithBridges(CCadObject* obj);
    bool DrillPoints(CCadObject* obj, bool preDrill);

private:
    CCadObject* Append(CCadObject* o, double z1, double z2, bool rapid, bool forced);
};

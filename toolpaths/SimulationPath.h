#pragma once
// The two passes the simulation runs over a move list: the moves sampled into the 3D
// points of the simulation path, and the material block molded by the tool along the
// moves of the last passes. Both show a progress with a stop button.
#include "platform/afx/String.h"

class CCadObject;
class CGVKCurves;
class CMaterialBlock;
class CMaterialBlockTool;
class CModelProgress;
class CPointList3D;
class CTool;

// False when stopped or when a move has no move values.
bool MakeSimulationPath(CGVKCurves* moves, CPointList3D* points, double feedStep, double rapidStep,
                        double arcTolerance, const CString& title);
// False when stopped or when a move has no move values; a tool without a profile molds
// nothing and succeeds.
bool MoldMaterialBlock(CGVKCurves* moves, CMaterialBlock* block, const CTool& tool, const CString& title);

// One move's points: false without move values.
bool EmitSimulationPoints(CCadObject* move, CPointList3D* points, double feedStep, double rapidStep,
                          double arcTolerance);
// The stamps of one move; false without move values or when stopped.
bool MoldAlongMove(CCadObject* move, CMaterialBlockTool* tool, CModelProgress* progress);
// The points of a last-pass feed move at the step (nothing for other moves).
void SampleMove(CCadObject* move, CPointList3D* points, double step);

// The most points one move is sampled into; a finer step is widened to keep to it.
inline constexpr double kMaxPointsPerMove = 1e6;

#pragma once
// The arguments of one grip edit and the rows that drawgeom/EntityGripEditDims.cpp adds to
// the grip-move table of drawgeom/EntityGripEdit.cpp.
#include "core/VertexList.h"
#include "platform/afx/String.h"

class CCadObject;
class CCadDC;
class CVertexEditList;

struct CGripEdit
{
    double x = 0;
    double y = 0;
    int index = -1;
    CCadDC* dc = nullptr;
    CCadObject* guideLine = nullptr;
    CString* info = nullptr;
    double* anchorOut = nullptr;
    VERTEX* reference = nullptr;
    CVertexEditList* edit = nullptr;

    void Anchor(double ax, double ay) const
    {
        if (anchorOut)
        {
            anchorOut[0] = ax;
            anchorOut[1] = ay;
        }
    }
    // The rubber band from (fx, fy) to the cursor.
    void Guide(double fx, double fy) const;
};

using GripEditFn = void (*)(CCadObject&, const CGripEdit&);

// A restore point: the entity as it was, given back by Restore.
void RestoreEntity(CCadObject& o, const CCadObject& previous);

void MoveLinearDimGrip(CCadObject& o, const CGripEdit& e);
void MoveArcLengthDimGrip(CCadObject& o, const CGripEdit& e);
void MoveOrdinateDimGrip(CCadObject& o, const CGripEdit& e);
void MoveAngularDimGrip(CCadObject& o, const CGripEdit& e);
void MoveRadialDimGrip(CCadObject& o, const CGripEdit& e);
void MoveToleranceFrameGrip(CCadObject& o, const CGripEdit& e);
void MoveLeaderGrip(CCadObject& o, const CGripEdit& e);
void MoveInsertGrip(CCadObject& o, const CGripEdit& e);
void MoveAttributeGrip(CCadObject& o, const CGripEdit& e);
void MoveXRefGrip(CCadObject& o, const CGripEdit& e);
void MovePrintAreaGrip(CCadObject& o, const CGripEdit& e);

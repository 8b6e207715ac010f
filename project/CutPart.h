#pragma once
// CCutPart: one part of the cutting wizard's list: the part's outline as the project built
// it and the cutting options set on it. Three steps turn the outline into what is cut, each
// into a stage of its own: the split lines, the lightening holes and the turn for the sheet.
// An empty stage means its step changed nothing; the getters then fall back to the stage
// before.
#include "drawing/GVKCurves.h"
#include "elements/SplitLines.h"
#include "nesting/PartPiece.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CCutPart
{
public:
    CCutPart();
    virtual ~CCutPart();
    CCutPart(const CCutPart&) = delete;
    CCutPart& operator=(const CCutPart&) = delete;

    CGVKCurves* GetCurvesOriginal() { return &CurvesOriginal; }
    CGVKCurves* GetCurvesAfterSplits();
    CGVKCurves* GetCurvesAfterHoles();
    // What the wizard draws, exports and cuts.
    CGVKCurves* GetCurvesFinal();

    // Each step empties its own stage and returns FALSE when a geometry operation fails.
    BOOL ApplySplits();
    // Shows a warning naming the part and keeps it without holes when they cannot be cut.
    BOOL ApplyHoles();
    BOOL Orient();

    int Type = -1;
    CString Name;
    CString Label;
    double ThicknessMM = -1.0;
    CSplitLines Splits;
    CPartPiece Piece;
    // 0 as is, 1 turned by OrientAngle, 2 to the smallest height, 3 to the smallest width.
    int OrientMode = 0;
    // Radians; modes 2 and 3 store the angle they found.
    double OrientAngle = 1.570796326794897;
    int CustomQuantity = 0;
    int Quantity = 1;
    int QuantityDivisor = 1;
    CGVKCurves CurvesOriginal;
    CGVKCurves CurvesSplitParts;
    CGVKCurves CurvesHoles;
    CGVKCurves CurvesOriented;

private:
    BOOL SplitStep();
    BOOL HolesStep();
    BOOL OrientStep();
};

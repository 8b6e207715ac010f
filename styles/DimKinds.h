#pragma once
// The dimension kinds' life cycle: the setter makes the record from its parameters, the
// place step the defining geometry and the own curve, the update the layout, the build
// the generated texts and strokes (once, until the next update), the draw the picture.
#include "drawing/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>

class CCadDC;
class CCadObject;
class CDimStyle;
class CCadLinearDimData;
struct GeoCurve;

struct LinearDimParams
{
    VERTEX first;
    VERTEX second;
    VERTEX placement;
    double dimAngle = 0.0;
    std::int16_t kind = 0;
    double textAngle = 0.0;
    BYTE textAngleGiven = 0;
    CString textOverride;
    const CDimStyle* style = nullptr;
    std::int32_t reserved[4] = {0, 0, 0, 0};
};

// "%%d", "%%p", "%%c" (either case), "%%%" and "%%U" of an override text.
CString ReplaceDimTextCodes(const CString& text);

// True for the kinds 17 to 23.
bool IsDimensionType(int type);

void SetLinearDim(CCadObject& obj, const LinearDimParams& params);
void PlaceLinearDim(CCadObject& obj, VERTEX placement);
void UpdateLinearDim(CCadObject& obj);
double GetLinearDimTextExtent(CCadObject& obj, double w, double h);
BOOL BuildLinearDimGeometry(CCadObject& obj, CCadDC* dc);
// The text frame; measures first when no sizes are given. The caller owns the curve.
GeoCurve* GetLinearDimTextFrame(CCadObject& obj, const double* widths, const double* heights);
BOOL DrawLinearDim(CCadObject& obj, CCadDC* dc);
CCadLinearDimData* GetLinearDimData(const CCadObject& obj);

class CCadRadialDimData;

struct RadialDimParams
{
    VERTEX centre;
    VERTEX circlePoint;
    VERTEX textPoint;
    double textAngle = 0.0;
    BYTE textAngleGiven = 0;
    CString textOverride;
    const CDimStyle* style = nullptr;
    BYTE diameter = 0;
};

void SetRadialDim(CCadObject& obj, const RadialDimParams& params);
void PlaceRadialDim(CCadObject& obj, VERTEX leaderPoint);
void UpdateRadialDim(CCadObject& obj);
BOOL BuildRadialDimGeometry(CCadObject& obj, CCadDC* dc);
GeoCurve* GetRadialDimTextFrame(CCadObject& obj, const double* widths, const double* heights);
BOOL DrawRadialDim(CCadObject& obj, CCadDC* dc);
VERTEX GetRadialDimPoint(const CCadObject& obj);
VERTEX GetRadialDimLeaderPoint(const CCadObject& obj);
CCadRadialDimData* GetRadialDimData(const CCadObject& obj);

class CCadOrdinateDimData;

struct OrdinateDimParams
{
    VERTEX origin;
    VERTEX feature;
    VERTEX leaderEnd;
    std::int16_t axis = 0;
    double textAngle = 0.0;
    BYTE textAngleGiven = 0;
    CString textOverride;
    const CDimStyle* style = nullptr;
    std::int32_t unused[2] = {0, 0};
};

void SetOrdinateDim(CCadObject& obj, const OrdinateDimParams& params);
void PlaceOrdinateDim(CCadObject& obj);
void UpdateOrdinateDim(CCadObject& obj);
double GetOrdinateDimValue(CCadObject& obj);
BOOL BuildOrdinateDimGeometry(CCadObject& obj, CCadDC* dc);
GeoCurve* GetOrdinateDimTextFrame(CCadObject& obj, const double* widths, const double* heights);
BOOL DrawOrdinateDim(CCadObject& obj, CCadDC* dc);
VERTEX GetOrdinateDimFeaturePoint(const CCadObject& obj);
CCadOrdinateDimData* GetOrdinateDimData(const CCadObject& obj);

class CCadAngularDimData;

struct AngularDimParams
{
    VERTEX vertex;
    VERTEX first;
    VERTEX second;
    VERTEX placement;
    double textAngle = 0.0;
    BYTE textAngleGiven = 0;
    CString textOverride;
    const CDimStyle* style = nullptr;
};

// Only the interactive placement passes controlHeld as read from the keyboard; files, DXF,
// grips and transforms place with it not held.
void SetAngularDim(CCadObject& obj, const AngularDimParams& params, bool controlHeld = false);
void PlaceAngularDim(CCadObject& obj, VERTEX placement, bool controlHeld = false);
// Angles, measured value and own curve from the stored lines.
void FinishAngularDim(CCadObject& obj);
void SwapAngularLines(CCadObject& obj);
void SwapAngularLinePoints(CCadObject& obj, int line);
CCadAngularDimData* GetAngularDimData(const CCadObject& obj);

#pragma once
// The dimension kinds' life cycle: the setter makes the record from its parameters, the
// place step the defining geometry and the own curve, the update the layout, the build
// the generated texts and strokes (once, until the next update), the draw the picture.
#include "core/VertexList.h"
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
// The own curve from the stored angles: point 1, the dimension arc, point 2.
void SetAngularDimCurve(CCadObject& obj);
void UpdateAngularDim(CCadObject& obj);
BOOL BuildAngularDimGeometry(CCadObject& obj, CCadDC* dc);
GeoCurve* GetAngularDimTextFrame(CCadObject& obj, const double* widths, const double* heights);
BOOL DrawAngularDim(CCadObject& obj, CCadDC* dc);
// Points of an angular dimension; (0, 0) for another kind.
VERTEX GetAngularDimVertex(const CCadObject& obj);
VERTEX GetAngularDimArcStart(const CCadObject& obj);
VERTEX GetAngularDimArcEnd(const CCadObject& obj);
VERTEX GetAngularDimArcThird(const CCadObject& obj);
VERTEX GetAngularDimPoint1(const CCadObject& obj);
VERTEX GetAngularDimPoint2(const CCadObject& obj);
void SwapAngularLines(CCadObject& obj);
void SwapAngularLinePoints(CCadObject& obj, int line);
CCadAngularDimData* GetAngularDimData(const CCadObject& obj);

class CCadArcLengthDimData;

struct ArcLengthDimParams
{
    VERTEX centre;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double radius = 0.0;
    VERTEX dimensionArcPoint;
    double textAngle = 0.0;
    BYTE textAngleGiven = 0;
    CString textOverride;
    const CDimStyle* style = nullptr;
};

void SetArcLengthDim(CCadObject& obj, const ArcLengthDimParams& params);
void PlaceArcLengthDim(CCadObject& obj, VERTEX dimensionArcPoint);
// The own curve: measured-arc start, the dimension arc, measured-arc end.
void SetArcLengthDimCurve(CCadObject& obj);
void UpdateArcLengthDim(CCadObject& obj);
BOOL BuildArcLengthDimGeometry(CCadObject& obj, CCadDC* dc);
GeoCurve* GetArcLengthDimTextFrame(CCadObject& obj, const double* widths, const double* heights);
BOOL DrawArcLengthDim(CCadObject& obj, CCadDC* dc);
VERTEX GetArcDimStart(const CCadObject& obj);
VERTEX GetArcDimEnd(const CCadObject& obj);
VERTEX GetArcDimLineStart(const CCadObject& obj);
VERTEX GetArcDimLineEnd(const CCadObject& obj);
VERTEX GetArcDimLineThird(const CCadObject& obj);
CCadArcLengthDimData* GetArcLengthDimData(const CCadObject& obj);

class CCadLeaderData;
class CRectD;
struct LeaderOptions;

void SetLeader(CCadObject& obj, const CVertexList* points, BOOL spline, const CDimStyle* style,
               const LeaderOptions* options);
// The path (own curve) and the annotation frame.
void UpdateLeader(CCadObject& obj);
BOOL BuildLeaderGeometry(CCadObject& obj, CCadDC* dc);
// Lays the text lines out at the last vertex; box gets their extents (unturned) grown by the
// gap. With create they become generated texts, turned by the annotation angle.
void BuildLeaderAnnotation(CCadObject& obj, CRectD* box, BOOL create);
// The closed outline around the text annotation, or null; the caller owns it.
GeoCurve* GetLeaderAnnotationFrame(CCadObject& obj);
BOOL DrawLeader(CCadObject& obj, CCadDC* dc);
BOOL GetLeaderEndPoint(const CCadObject& obj, VERTEX* out);
// Direction of the path at its end in 0 .. 2 pi; 0 without a path.
double GetLeaderEndAngle(const CCadObject& obj);
CCadLeaderData* GetLeaderData(const CCadObject& obj);

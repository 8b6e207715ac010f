#pragma once
// CCadObject: the one class of every drawing entity. A 16-bit kind tag chooses how the
// kernel curve and the per-kind data record are read (see CadObjectKinds.h). The entity
// owns its curve, its derived curve, its data record and its CAM attributes.
//
// The operations are spread over one source file per area: CadObject.cpp (members, life
// cycle, construction, end points, selection), CadObjectGeometry.cpp (curve access and
// measures), CadObjectCleanup.cpp (outline clean-up, type names), CadObjectIntersect.cpp
// (intersections, reversal, nearest points), drawgeom/EntityConstruction.cpp (lines,
// rectangles, connecting curves) and drawgeom/EntityTrim.cpp (trims and splits).
#include "core/VertexList.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectKinds.h"
#include "geokernel/GeoTypes.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <memory>

struct CSegment;
class CSegmentPath;
class CRectD;
class CCadObjectCam;
class CCadDC;
class CLineType;
class CLineTypePath;
class CPrintAreaData;
class CFile;
class CGVKCurves;
class CTransform2D;
class CUndoStep;
class CTextStyle;
class CCadRegionData;
class CCadTextData;
class CCadAttributeData;
class CCadSmartShapeData;
class CCadBlockInsertData;
class CCadXRefData;
class CCadBlock;
class CCadRasterData;
class CCadRichTextData;
class CSelectedVertexArray;
class CSnapCandidateList;
class CSnapSettings;
class CTrackingElementSink;
class CVertexEditList;
class QByteArray;
struct CTextMetrics;
struct CTextExtent;
struct GeoLoop;
struct GEOSGeom_t;
struct FILLET_PARAMS;
struct CExtrusionParams;

struct GeoCurveDeleter
{
    void operator()(GeoCurve* curve) const;
};
using GeoCurvePtr = std::unique_ptr<GeoCurve, GeoCurveDeleter>;

// Flag bits of CCadObject::flags.
inline constexpr BYTE CADOBJ_SELECTED = 0x01;
inline constexpr BYTE CADOBJ_DRAWN = 0x02;
inline constexpr BYTE CADOBJ_CONTROL_FRAME = 0x04;
inline constexpr BYTE CADOBJ_GRIPS = 0x08;
inline constexpr BYTE CADOBJ_MODIFIED = 0x10;
inline constexpr BYTE CADOBJ_HOVER = 0x20;

// Point record of SetPointObject.
struct CCadPointParams
{
    double x = 0.0;
    double y = 0.0;
    int symbolFlag = 0;
    int absoluteSize = 0;
    double size = 0.0;
    CString symbolName;
    double rotation = 0.0;
};

class CCadObject;

// A rounding curve of the fuselage model, able to build the curve between two points into
// an entity (mode 2 of SetConnectingCurve). Filled by the project model.
class CConnectingRoundingCurve
{
public:
    virtual ~CConnectingRoundingCurve() = default;
    virtual int GetControlPointCount() const = 0;
    // True when the entity now holds the curve from start to end.
    virtual bool BuildBetween(CCadObject* target, const VERTEX& start, const VERTEX& end) const = 0;
};

struct CONNECTING_CURVE_PARAMS
{
    VERTEX pivot;
    VERTEX firstDirection;
    VERTEX start;
    VERTEX secondDirection;
    VERTEX end;
    double startTangentLength = 0.0;
    double endTangentLength = 0.0;
    int mode = 0; // 0 spline, 1 straight, 2 rounding curve
    const CConnectingRoundingCurve* roundingCurve = nullptr;
};

// One corner of a smart shape: its point, its radii limited by the edges, and where its
// rounding leaves the side and meets the horizontal edge.
struct SMART_SHAPE_CORNER
{
    VERTEX corner;
    double radiusX = 0.0;
    double radiusY = 0.0;
    VERTEX sidePoint;
    VERTEX edgePoint;
};

// Point style of DivideIntoPoints (the render context's point settings).
struct CCadPointStyle
{
    int pointSymbolFlag = 0;
    int pointAbsoluteSize = 0;
    double pointSize = 1.0;
    CString pointSymbolName;
    double pointAngle = 0.0;
    int pointAlign = 1;
};

class CCadObject
{
public:
    explicit CCadObject(int id = 0);
    virtual ~CCadObject();
    CCadObject(const CCadObject&) = delete;
    CCadObject& operator=(const CCadObject&) = delete;

    // ---- life cycle ----
    void Clear(BOOL resetId, BOOL resetAttributes);
    // Deep copy; the id stays, the copy is live and has no caches.
    void Copy(const CCadObject& src);
    // A new entity equal to this one, with the same id.
    std::unique_ptr<CCadObject> Clone() const;
    void ClearGeometry();
    void DropDisplayCaches();
    void InvalidateCache();

    // ---- attributes ----
    short GetType() const { return type; }
    short GetLayer() const { return layer; }
    void SetLayer(short index) { layer = index; }
    void SetModified(BOOL modified);
    BOOL IsModified() const { return (flags & CADOBJ_MODIFIED) != 0; }
    BOOL IsErased() const { return erased > 0; }
    BOOL IsSelected() const { return (flags & CADOBJ_SELECTED) && !IsErased(); }
    BOOL ShowsGrips() const
    {
        return (flags & (CADOBJ_SELECTED | CADOBJ_GRIPS)) == (CADOBJ_SELECTED | CADOBJ_GRIPS) && !IsErased();
    }
    void ShowControlFrame(BOOL show);
    void SetColor(short value);
    const CadObjectKind* GetKind() const { return FindCadObjectKind(type); }

    // ---- type predicates ----
    BOOL IsInfiniteLine() const { return type == CAD_OBJ_CONSTRUCTION_LINE || type == CAD_OBJ_RAY; }
    BOOL IsPlainCurveType() const;
    BOOL IsTypeInMask(int mask) const;
    BOOL IsClosed();
    int GetVertexCount() const;
    double GetRelativeTolerance();

    // ---- geometry construction ----
    void SetLineSegment(double x1, double y1, double x2, double y2);
    void SetArc(GeoPoint centre, double radius, double startAngle, double sweep, int direction);
    void SetArcCentreEnds(GeoPoint centre, GeoPoint start, GeoPoint end, int direction);
    void SetCircle(GeoPoint centre, double radius);
    void SetEllipse(GeoPoint centre, double a, double b, double rotation);
    // Angles with their flag 0 are polar angles and are turned into parametric ones.
    void SetEllipticalArc(GeoPoint centre, double a, double b, double rotation, double startAngle,
                          double endAngle, BOOL startIsParam, BOOL endIsParam);
    BOOL SetSpline(CVertexList* points);
    BOOL SetSplineFromList(CVertexList* points);
    BOOL SetSplineFromPoints(CVertexList* points, GeoPoint startTangent, GeoPoint endTangent);
    void SetPointObject(const CCadPointParams& point);
    void SetPointAttributes(int symbolFlag, int absoluteSize, double size, const CString& symbolName);
    void AppendPoint(double x, double y);
    void AppendPointFast(double x, double y);
    void AppendPointWithBulge(double x, double y, double bulge);
    void AppendArcThrough(GeoPoint p1, GeoPoint p2, GeoPoint p3);
    void AppendArc(GeoPoint centre, double radius, double startAngle, double sweep, int orientation);
    void AppendArcSegment(GeoPoint centre, double radius, double startAngle, double sweep, int orientation,
                          BOOL reverse);
    void AppendTangentArc(double x, double y);
    void AppendSegment(const CSegment& segment);
    void AppendSegment(const CSegment& arcSegment, BOOL reverse);
    // mode -1: at the start; 1: at the end; 0: after vertex index. Null curve: the own curve.
    void InsertPolylineVertex(double x, double y, int index, int mode, GeoCurve* curve);
    // Appends to a given polyline unless the point equals its last point.
    static void AppendPointToCurve(GeoCurve* curve, double x, double y);

    // ---- end points and segments (null curve: the drawn curve) ----
    BOOL GetEndPoint(int which, GeoPoint* out, GeoCurve* curve = nullptr);
    BOOL GetEndPointXY(int which, double* x, double* y, GeoCurve* curve = nullptr);
    BOOL GetEndTangent(int which, double* dx, double* dy, GeoCurve* curve = nullptr);
    BOOL GetEndAngle(int which, double* angle, GeoCurve* curve = nullptr);
    BOOL GetPointAtParam(const GeoParam& param, GeoPoint* out, GeoCurve* curve = nullptr);
    BOOL GetPointOnCurve(double x, double y, int* segment, double* parameter, GeoPoint* foot,
                         GeoCurve* curve = nullptr);
    BOOL GetSegment(CSegment* out, int index, BOOL complete, GeoCurve* curve = nullptr);
    BOOL GetSegments(CSegmentPath* out, BOOL complete, GeoCurve* curve = nullptr);
    BOOL GetPolylineVertices(CVertexList* out, GeoCurve* curve = nullptr);
    BOOL FindNearestVertex(double x, double y, VERTEX* out, int* index, GeoCurve* curve = nullptr);
    BOOL GetVertexList(CVertexList* out);

    // ---- per-kind accessors ----
    CCadSplineData* GetSplineData() const;
    CCadEllipticalArcData* GetEllipticalArcData() const;
    CCadPointData* GetPointData() const;
    CCadObjectData* GetData() const { return data.get(); }
    int GetPointSymbolFlag() const;
    int GetPointAbsoluteSize() const;
    double GetPointSize() const;
    void GetPointSymbolName(CString* out) const;

    // ---- CAM attributes (toolpaths/CadObjectCamOps.cpp) ----
    CCadObjectCam* GetCamAttributes(BOOL create);
    // With restore the look saved in the record comes back first.
    void DeleteCamAttributes(BOOL restore = FALSE);
    // Saves the look into the record (made when missing) and gives the CAM look.
    void ApplyCamLook();
    void RestoreCamLook();
    void SetArcFitted(double tolerance);
    // The generated curves of the toolpath (all with a negative id) out of one container.
    void RemoveCamCurvesA(int toolpathId);
    void RemoveCamCurvesB(int toolpathId);
    void RemoveCamCurvesC(int toolpathId);
    BOOL HasCamCurvesA(int toolpathId) const;
    BOOL HasCamCurvesB(int toolpathId) const;
    BOOL HasCamCurvesC(int toolpathId) const;
    void CopyUnitsToCamLists(const CGVKCurves* from);
    // The start of the toolpath's first curve, or with fromEnd the end of its last, in
    // the cut pieces when there are any, else in the passes.
    BOOL GetPathEndPoint(BOOL fromEnd, int toolpathId, GeoPoint* out);
    void SetMoveZ(double z1, double z2, BYTE rapid, BYTE forced);
    BOOL GetMoveZ(double* z1, double* z2, BYTE* rapid, BYTE* forced) const;
    CString GetCamLabel();
    void ResetBridgePlacement();
    // Over every entity of a container.
    static int RemoveCamCurvesAll(CGVKCurves* c, int toolpathId);
    static void DeleteCamAttributesAll(CGVKCurves* c, BOOL restore);
    static void SetListUnitsAll(CGVKCurves* c, const CString& name, const CString& abbreviation,
                                double factor, double second);

    // ---- contour start and direction (toolpaths/ContourStart.cpp) ----
    // A line is reversed, a circle becomes two half circles, a region acts on its contour
    // nearest to the point; then the contour starts at the point (or runs the other way).
    BOOL SetStartPointAt(VERTEX point);
    BOOL ReverseContourAt(VERTEX point);
    // A closed polyline starts at its point nearest to the given one; an open one is
    // reversed. Within TollUnits of the present start nothing changes.
    BOOL RestartContourAt(VERTEX point);
    BOOL StartAtNearestPoint(double x, double y);
    void ClearDisplayCache();
    // Cleared; a circle unless the radius is below 1e-7.
    BOOL SetCircleChecked(double cx, double cy, double radius, double* radiusOut);

    // ---- the object record (CadObjectRecord.cpp) ----
    // Writes the record; a kind whose body is not built throws the invalid-file exception.
    BOOL Write(CFile* f);
    // Reads one record in the container's block format. Damaged bytes throw the file
    // exception or CCadRecordError; FALSE only for a body read whole that makes no entity.
    BOOL Read(CFile* f, CGVKCurves* container, BOOL withFilePath);
    void WriteCurveRecord(CFile* f);
    void ReadCurveRecord(CFile* f);
    void WriteCam(CFile* f);
    void ReadCam(CFile* f);
    static int GetHeadLength(const CString& version);

    // ---- selection and extents ----
    void Select(BOOL select, int mode);
    void GetExtents(CRectD* out);
    BOOL GetEllipseExtents(CRectD* out);

    // ---- curve access (geometry access and measures) ----
    // 0: the curve that stands for the entity; 2: the derived curve as it is; else the own.
    GeoCurve* GetGeometry(int which);
    // Whatever own curve was there is not released: callers detach or clear it first.
    void SetCurve(GeoCurve* curve, BOOL clone, short newType = -1);
    GeoCurve* DetachCurve();
    GeoCurve* DetachBuiltCurve();
    void SetBuiltCurve(GeoCurve* curve);
    GeoCurve* BuildDerivedCurve(GeoCurve* own = nullptr);
    int GetSegmentCount(GeoCurve* curve = nullptr);
    void UpdateCurveBox(GeoCurve* curve = nullptr);
    static void AppendCurve(const GeoCurve* src, GeoCurve* dst);

    BOOL SetArcThreePoints(GeoPoint start, GeoPoint onArc, GeoPoint end, double* chord = nullptr,
                           double* radius = nullptr, double* sweep = nullptr);
    BOOL SetArcFromPoints(GeoPoint start, GeoPoint centre, GeoPoint end, double* radius = nullptr,
                          double* sweep = nullptr, double* chord = nullptr);
    BOOL SetArcFromPointsDirected(GeoPoint start, GeoPoint centre, GeoPoint end, int direction,
                                  double* radius = nullptr, double* sweep = nullptr, double* chord = nullptr);
    BOOL SetMinorArcFromPoints(GeoPoint start, GeoPoint centre, GeoPoint end);
    BOOL SetArcCentreStartSweep(GeoPoint start, GeoPoint centre, double sweep, double* radius = nullptr,
                                double* sweepOut = nullptr, double* chord = nullptr);
    BOOL SetArcChordAngle(GeoPoint p1, GeoPoint p2, double angle, double* radius = nullptr,
                          double* angleOut = nullptr, double* chord = nullptr);
    BOOL SetBulgeSegment(const CSegment& segment);

    double GetLength();
    BOOL CanExtendByLength();
    BOOL ExtendByLength(double delta, BOOL atEnd);
    double GetArea();
    static double ContourArea(const GeoCurve* curve, BOOL absolute);
    static BOOL IsClockwise(const GeoCurve* curve);
    BOOL SetFromBezierPoints(const CVertexList& points, const double* weights, int weightCount, int degree,
                             int flags);
    // A Polyline within the tolerance of the B-spline of the control points (flags 1 closed, 2 periodic),
    // evaluated with its knots; weights and knots in the order of the points. Knots that
    // do not fit the points (count, order) give clamped uniform ones, or periodic ones for a
    // closed spline; weights that do not fit are taken as 1. FALSE with fewer than
    // degree + 1 points, a degree outside 1..8 or points that are not finite.
    BOOL SetPolylineFromBSpline(const CVertexList& points, const double* weights, int weightCount, int degree,
                                int flags, const double* knots = nullptr, int knotCount = 0);

    // ---- construction helpers (drawgeom/EntityConstruction.cpp) ----
    void BeginPolyline(double x, double y);
    GeoCurve* BeginPolylineSized(double x, double y, int count);
    void SetPolylineCurve(GeoCurve* curve, BOOL adopt);
    void SetLine(VERTEX p1, VERTEX p2, short lineType);
    int SetRectangle(VERTEX corner, double width, double height, double chamferA, double chamferB);
    int SetRoundedRectangle(VERTEX corner, double width, double height, double radius);
    int SetConnectingCurve(CONNECTING_CURVE_PARAMS params);

    // ---- outline clean-up (CadObjectCleanup.cpp) ----
    BOOL ConvertToPolyline();
    void CloseOutline();
    void CloseByMovingEnd(BOOL moveLast);
    void SnapClosingVertex();
    void FixClosingArc();
    BOOL PolylineToPoint();
    BOOL SimplifyPolyline(double tolerance);
    BOOL SimplifyRegion(double tolerance);
    BOOL RemoveSpikes(double tolerance);
    BOOL RemoveRegionSpikes(double tolerance);
    static BOOL IsSmoothAtVertex(const GeoCurve* curve, int vertex, double angleTolerance);
    BOOL SoftenTangentArcs(double angleTolerance, GeoCurve* curve = nullptr);
    void RemoveSelfLoops();
    BOOL FlattenArcs(double tolerance);
    // Every run of straight segments whose inner vertices lie within the tolerance of the line
    // joining the run's ends becomes one segment (polylines of more than 3 vertices;
    // drawgeom/CurveServices.cpp).
    BOOL MergeStraightRuns(double tolerance);
    BOOL FlattenRegionArcs(double tolerance);
    BOOL IsSimpleClosedCurve();
    BOOL GetCentre(int segment, GeoPoint* out);
    BOOL GetPointAtParamRecord(GeoPoint* out, const GeoParam& param, GeoCurve* curve = nullptr);
    // Adds the points through addNew (the container's AddNew); returns how many were added.
    int DivideIntoPoints(const std::function<CCadObject*()>& addNew, int count, const CCadPointStyle& style);
    void SetExtendedLine(GeoPoint p1, GeoPoint p2, double extra);
    void SetCentredLine(GeoPoint centre, double angle, double half);
    void SetLineAtAngle(GeoPoint start, double angle, double length);
    void SetSector(GeoPoint centre, double radius, double startAngle, double sweep);
    // Removes the last vertex of the own polyline.
    BOOL RemoveLastVertex();

    // ---- intersections, reversal, nearest points (CadObjectIntersect.cpp) ----
    void Intersect(CCadObject* other, CVertexList* out, BOOL extend);
    BOOL SetExtendedCopy(CCadObject* source, double length);
    void Reverse(GeoCurve* curve = nullptr);
    void ReverseAfterMirror();
    BOOL GetNearestPoint(double x, double y, double* outX, double* outY, double* angle,
                         GeoCurve* curve = nullptr);
    BOOL GetNearestPointParam(double x, double y, double* outX, double* outY, double* angle, int* segment,
                              double* parameter, GeoCurve* curve = nullptr);
    BOOL GetPointAtDistance(double distance, double* x, double* y, double* angle, GeoCurve* curve = nullptr);
    BOOL ContainsPoint(double x, double y);
    BOOL CurveContainsPoint(const GeoCurve* outline, double x, double y);
    BOOL ContainsObject(CCadObject* other);
    // The entity lies wholly inside the closed outline of polygon (CadObjectPolygon.cpp).
    BOOL IsInsidePolygon(CCadObject* polygon);
    BOOL GetPerpendicularPoint(double baseX, double baseY, double cursorX, double cursorY, double* outX,
                               double* outY);
    BOOL GetSnapEndPoint(int which, double x, double y, double* outX, double* outY);

    // ---- trims (drawgeom/EntityTrim.cpp) ----
    BOOL CanTrim() const;
    BOOL TrimStartAtPoint(int segment, double parameter);
    BOOL TrimEndAtPoint(int segment, double parameter);
    BOOL TrimStartAtXY(double x, double y);
    BOOL TrimEndAtXY(double x, double y);
    BOOL KeepBetween(int fromSegment, double fromParameter, int toSegment, double toParameter);

    // ---- drawing (drawgeom/EntityDraw.cpp) ----
    void Draw(CCadDC* dc);
    // A polyline-kind curve (the drawn curve when null); lines and arcs too.
    void DrawCurvePath(CCadDC* dc, GeoCurve* curve = nullptr);
    void DrawRotated(CCadDC* dc, double cosA, double sinA);
    void DrawPointMarker(CCadDC* dc);
    void DrawPointSymbol(CCadDC* dc);
    void BuildDirectionMarks(CCadDC* dc, GeoCurve* curve, CVertexList* marks, BOOL onlyWhenEmpty);
    BOOL SupportsLinetype() const;
    // 0 when the strokes cannot be built (a symbol missing): the caller draws plainly.
    int DrawWithLinetype(CCadDC* dc, CLineType* lt);
    BOOL BuildLinetypePath(CCadDC* dc, CLineType* lt, CLineTypePath* path);
    BOOL BuildLinetypeSymbols(CCadDC* dc, CLineType* lt, CLineTypePath* path);
    void AddToPath(CLineTypePath* path, double x, double y, double s, double cosA, double sinA, double cx,
                   double cy, int outline) const;

    // ---- print areas (drawgeom/PrintArea.cpp) ----
    void InitPrintArea(CGVKCurves* drawing);
    CPrintAreaData* GetPrintAreaData() const;
    BOOL IsCurrentPrintArea() const;
    void SetPrintAreaCurrent(BOOL current);
    void UpdatePrintArea(CGVKCurves* drawing, CCadDC* view);
    void UpdatePrintAreaAuto(CGVKCurves* drawing, CCadDC* view);
    void BuildPrintTiles(CCadDC* dc);

    // ---- smart shapes, attributes (drawing/CadSmartShape.cpp) ----
    void SetSmartShape(const CCadSmartShapeData& shape);
    // Clears the geometry; the closed outline, or null without exactly 4 corners.
    GeoCurve* BuildSmartShapeOutline();
    // Rounding start A_i and end B_i of each corner; FALSE (nothing written) below 4 corners.
    BOOL GetSmartShapeCorners(VERTEX starts[4], VERTEX ends[4]) const;
    // The four corners in corner order; FALSE (nothing written) below 4 corners.
    BOOL GetSmartShapeCornerPoints(SMART_SHAPE_CORNER out[4]) const;
    // The transition of corner i from its rounding start to its end, into out.
    BOOL BuildSmartShapeTransition(int corner, CCadObject* out) const;
    void GetSmartShapeCentre(double* x, double* y) const;
    CCadSmartShapeData* GetSmartShapeData() const;
    void SetAttribute(const CString& tag, const CString& prompt, const CString& value, BYTE invisible,
                      BYTE constant, BYTE flag5, short valueFormat, short spare, VERTEX insertion,
                      double rotation, double width, int alignment, double height, const CTextStyle& style);
    CCadAttributeData* GetAttributeData() const;
    BOOL IsConstantAttribute() const;

    // ---- regions (drawing/CadRegion.cpp) ----
    CCadRegionData* GetRegionData() const;
    BOOL SetRegionFrom(const CCadObject& source, BOOL requireSimple, BOOL fitArcs, BOOL evenWithArcs);
    BOOL AddRegionHole(const CCadObject& contour, BOOL check, BOOL fitArcs, BOOL evenWithArcs);
    BOOL CanAddRegionHole(const CCadObject& contour);
    BOOL RemoveRegionHole(int index);
    int GetRegionHoleCount() const;
    CCadObject* GetRegionHole(int index) const;
    int AddEmptyRegionHole();
    BOOL IsValidRegion();
    void NormalizeRegionOrientation();
    // largestFirst 0: largest area first.
    void SortRegionHoles(BOOL smallestFirst);
    int FindNearestRegionContour(double x, double y);
    // The contour (-1 outer, else hole) holding vertex (segment) number i counted over the
    // outline and then the holes; its curve and the number of its first vertex.
    BOOL FindRegionContour(int vertex, int* contour, GeoCurve** contourCurve, int* offset);
    BOOL FindRegionSegmentContour(int segment, int* contour, GeoCurve** contourCurve, int* offset);
    // Local vertex edits of one contour; with validate the result is IsValidRegion.
    BOOL RemoveRegionVertex(int vertex, BOOL validate);
    BOOL InsertRegionVertex(VERTEX point, int vertex, int contour, BOOL validate);
    // A bridge at the nearest point of the nearest contour (Regions with CAM attributes).
    BOOL AddRegionBridge(double x, double y, double length, double height);
    // Bridge index moves to the nearest point of the nearest contour; its placed mark clears.
    BOOL MoveRegionBridge(double x, double y, int index);
    // The bridge of a region's CAM attributes nearest the point (CBridgeArray::PickNearest); -1 for
    // other entities.
    int FindRegionBridge(VERTEX point, double maxDistance, BOOL select, BOOL shiftHeld = FALSE);
    void SetRegionFillColor(short color);
    short GetRegionFillColor() const;
    void SetRegionTransparency(int percent);
    int GetRegionTransparency() const;
    void SetRegionHatch(short index);
    short GetRegionHatchIndex() const;
    void SetRegionHatchScale(double scale);
    double GetRegionHatchScale() const;
    void SetRegionHatchAngle(double angle);
    double GetRegionHatchAngle() const;
    VERTEX GetRegionHatchOrigin();
    BOOL SetRegionHatchOrigin(VERTEX origin, BOOL check);
    BOOL IsPointInRegion(double x, double y);
    // The outline and holes as one odd-even path in world units.
    QPainterPath GetRegionPath();
    int DrawRegionFill(CCadDC* dc);
    void DrawRegionSolid(CCadDC* dc, BOOL fromHatch, COLORREF* colorIn = nullptr, int transparency = -1);
    void DrawRegionHatch(CCadDC* dc);
    // Clips the target to the region (holes left out) and, when printing through a print
    // area, to the context's clip rectangle.
    void ClipToRegion(CCadDC* dc);

    // ---- texts (drawing/CadText.cpp, drawgeom/TextDraw.cpp) ----
    CCadTextData* GetTextData() const;
    void SetText(const CString& text, VERTEX insertion, double rotation, double width, int alignment,
                 double height, const CTextStyle& style);
    void SetPathText(const CString& text, double height, int alignment, const CTextStyle& style,
                     const CCadObject& pathSource);
    void SetTextString(const CString& text);
    CString GetText() const;
    BOOL HasTextStyle() const;
    CTextStyle* GetTextStyle() const;
    CString GetTextStyleName() const;
    void SetTextStyle(const CTextStyle& style);
    void UpdateTextGeometry();
    void ApplyTextFit(int fontHeight, CTextMetrics* metrics);
    BOOL SetTextPath(const CCadObject& source);
    void UpdatePathTextLayout();
    CTextExtent MeasurePathText(int fontHeight);
    // The glyphs of a text or attribute in world units, as drawn (alignment, style, fit).
    QPainterPath BuildTextPath();
    // The glyphs of a path text in world units, one per character.
    QPainterPath BuildPathTextPath();
    void DrawText(CCadDC* dc);
    BOOL DrawPathText(CCadDC* dc);
    // The glyphs (device path) become the clip and show the 8 x 8 checker of a selection
    // over the extents grown by the text height; the caller's saved state is restored.
    void DrawTextSelection(CCadDC* dc, int savedState, const QPainterPath& glyphs);
    BOOL IsTextInkAt(double x, double y, double tolerance);

    // ---- arc fitting (drawgeom/ArcFitting.cpp) ----
    void FitArcs(double tolerance, GeoCurve* given, BOOL evenWithArcs);
    BOOL HasOnlyStraightSegments(GeoCurve* given);

    // ---- block inserts and external references (CadBlockInsert.cpp, CadXRef.cpp,
    //      drawgeom/InsertDraw.cpp) ----
    CCadBlockInsertData* GetBlockInsertData() const;
    void SetBlockInsert(const CCadBlock& block, const CGVKCurves* tables, VERTEX insertion, VERTEX offset,
                        double sx, double sy, double rotation);
    // Translation by -(B + offset / s), scaling by s, then the insert transform.
    void GetInsertTransform(CTransform2D* out) const;
    VERTEX GetInsertionPoint() const;
    double GetInsertRotation() const;
    void GetInsertScale(double* sx, double* sy) const;
    void TransformInsert(const CTransform2D& t);
    void ResetInsertExpansion(const CGVKCurves* tables);
    // depth -1: explode into target. Returns the number of entities added.
    int ExpandBlockInsert(CGVKCurves* target, int depth, short blockColor, short blockLinetype,
                          short blockLineWeight, const CTransform2D* parent);
    void RebuildInsertOutline();
    CGVKCurves* GetInsertContainer() const;
    BOOL DrawBlockInsert(CCadDC* dc);

    CCadXRefData* GetXRefData() const;
    // contextPath: the file being read that holds the reference; empty from memory images,
    // copies, explode and transforms, which never ask the user anything.
    BOOL ReloadXRef(const CString& contextPath);
    void UnloadXRef();
    BOOL DrawXRef(CCadDC* dc);
    void RebuildXRefOutline();
    void GetXRefTransform(CTransform2D* out) const;
    CGVKCurves* GetXRefContainer() const;
    VERTEX GetXRefInsertionPoint() const;
    double GetXRefRotation() const;
    void TransformXRef(const CTransform2D& t);
    void CopyXRefLayers();
    void ApplyXRefLayerOverrides();

    // ---- raster images and rich-text boxes (drawing/CadRaster.cpp, drawing/CadRichText.cpp,
    // drawgeom/RasterRichTextDraw.cpp) ----
    CCadRasterData* GetRasterData() const;
    // The frame outline from the record; a size near 0 becomes 10 x the tolerance.
    BOOL RebuildRasterOutline();
    BOOL DrawRaster(CCadDC* dc);
    // FALSE without a valid image.
    BOOL DrawRasterImage(CCadDC* dc, int left, int top, int right, int bottom);
    CCadRichTextData* GetRichTextData() const;
    void SetRichText(const QByteArray& rtf, VERTEX centre, double width, double height, double rotation,
                     double textScale, double margin, int opaque);
    BOOL RebuildRichTextOutline();
    BOOL DrawRichText(CCadDC* dc);
    // Brings the cached picture up to the box's size on paper; FALSE without one.
    BOOL UpdateRichTextMetafile(CCadDC* dc);
    // ---- transforms (drawgeom/EntityMoveRotate.cpp, EntityMirror.cpp, EntityScale.cpp) ----
    // Nothing happens to an entity without an own curve.
    void Move(double dx, double dy);
    // With an undo step, a smart shape that becomes a Polyline has its record saved in it
    // first, so undo can give the shape back.
    void Rotate(VERTEX centre, double angle, CUndoStep* undo = nullptr);
    // Nothing happens when the two points are closer than the global tolerance.
    void Mirror(VERTEX p1, VERTEX p2, CUndoStep* undo = nullptr);
    int Scale(VERTEX base, double k);

    // ---- grips (drawgeom/EntityGrips.cpp, drawgeom/EntityType2Grips.cpp) ----
    // Type 1 grips; FALSE, adding nothing, without an own curve.
    BOOL GetGripPoints(CVertexList* out, BOOL clearFirst);
    BOOL HasEditableVertices() const;
    BOOL FindGripNear(double x, double y, double tolerance, int* grip1Out, int* grip2Out, int* grip4Out,
                      double* xOut, double* yOut, CCadDC* dc);
    BOOL CollectGripsNear(double x, double y, double tolerance, CDWordArray* grip1Ids,
                          CDWordArray* grip1Indices, CDWordArray* grip2Ids, CDWordArray* grip2Indices,
                          CDWordArray* grip4Ids, CDWordArray* grip4Indices, double* xOut, double* yOut,
                          CCadDC* dc);
    void SelectGripsInRect(CRectD rect, BOOL toggle, CSelectedVertexArray* selection);
    void SelectGripsInContour(CCadObject* contour, BOOL toggle, CSelectedVertexArray* selection);
    // Fills type2Grips while it is empty; dc may be null.
    void BuildType2Grips(CCadDC* dc);
    BOOL GetType4Grips(CVertexList* out, BOOL clearFirst);

    // ---- grip editing (drawgeom/EntityGripEdit.cpp, EntityGripEditDims.cpp, EntityType2Drag.cpp) ----
    // Edits are absolute: each call rebuilds from the state before it. -1: index not used.
    BOOL DragGrip(double x, double y, int gripIndex, int type2Index, CCadDC* dc, CCadObject* guideLine,
                  CString* info, double* anchorOut, VERTEX* reference, CVertexEditList* editList);
    void MoveGripPoint(double x, double y, int gripIndex, CCadObject* guideLine, CString* info,
                       double* anchorOut, VERTEX* reference, CVertexEditList* editList);
    void DragType2Grip(double x, double y, int type2Index, CCadDC* dc, CCadObject* guideLine, CString* info,
                       double* anchorOut, VERTEX* reference, CVertexEditList* editList);
    int SetArcRadiusFromPoint(double x, double y, int type4Index, int unused1, int unused2, CString* info,
                              double* centreOut, double* centreOut2);

    // ---- vertex moves, insertion and removal (drawgeom/EntityVertexMoves.cpp, EntityVertexEdit.cpp) ----
    void MoveVertices(double dx, double dy, const CDWordArray& indexes);
    static void MoveCurveVertices(GeoCurve* curve, double dx, double dy, const CDWordArray& indexes);
    static void MoveCurveVertex(GeoCurve* curve, double dx, double dy, int index);
    BOOL MoveRegionVertices(double dx, double dy, const CDWordArray& indexes);
    BOOL CanRemoveVertex();
    BOOL RemoveVertex(int index);
    BOOL CanInsertVertex() const;
    BOOL InsertVertex(VERTEX point);

    // ---- hit test (drawgeom/HitTest.cpp) ----
    BOOL HitTest(double x, double y, double tolerance, BOOL probeAround, int* segmentOut = nullptr,
                 double* parameterOut = nullptr);

    // ---- object snaps (drawgeom/EntitySnaps.cpp) ----
    // The drawn mark: set by each paint of the entity; only drawn entities snap.
    BOOL IsDrawn() const;
    void SetDrawn(BOOL drawn);
    // The candidates of the enabled kinds near the cursor; TRUE when a builder reported one.
    BOOL AddSnapCandidates(double x, double y, double aperture, int kinds, double baseX, double baseY,
                           CSnapCandidateList* list, BOOL deferred);
    BOOL SnapEndPoint(double x, double y, double aperture, CSnapCandidateList* list);
    BOOL SnapMidPoint(double x, double y, double aperture, CSnapCandidateList* list);
    BOOL SnapCenter(double x, double y, double aperture, CSnapCandidateList* list);
    BOOL SnapQuadrant(double x, double y, double aperture, CSnapCandidateList* list);
    BOOL SnapPerpendicular(double x, double y, double aperture, CSnapCandidateList* list, double baseX,
                           double baseY, BOOL deferred);
    BOOL SnapTangent(double x, double y, double aperture, CSnapCandidateList* list, double baseX,
                     double baseY, BOOL deferred);
    // limit > 0 narrows the aperture square; kindOverride stores the point under that kind.
    BOOL SnapNearest(double x, double y, double aperture, CSnapCandidateList* list, double limit = 0,
                     int kindOverride = 0);
    BOOL SnapNode(double x, double y, double aperture, CSnapCandidateList* list);
    BOOL SnapInsertion(double x, double y, double aperture, CSnapCandidateList* list);
    BOOL SnapVertex(double x, double y, double aperture, CSnapCandidateList* list);
    // The extension curve at an end (new, the caller frees it), or null; segmentKind 1 for the
    // circle of an end arc, 0 for a straight extension; segment: the end segment.
    GeoCurve* GetStartExtension(int* segmentKind, CSegment* segment = nullptr);
    GeoCurve* GetEndExtension(int* segmentKind, CSegment* segment = nullptr);
    // The ends themselves are outside the arc.
    static BOOL IsAngleInArc(double start, double sweep, double angle);
    // From the point to its nearest point on the curve; 1e4 when there is none.
    double GetCurveDistance(double x, double y);
    double GetCurveDistanceManhattan(double x, double y);

    // ---- smart tracking (drawgeom/EntityTracking.cpp) ----
    void AddGripTrackingElements(int index, CTrackingElementSink* list, BOOL ortho,
                                 const CSnapSettings* settings);
    void AddType2GripTrackingElements(int index, CTrackingElementSink* list, BOOL ortho,
                                      const CSnapSettings* settings);

    // ---- scaling by x and y factors, affine transform (drawgeom/EntityScaleXY.cpp,
    //      drawgeom/EntityAffine.cpp) ----
    // Either may change the kind, or erase the entity and append its pieces to the given
    // container (the one that holds the entity). With an undo step the entity is recorded
    // in it first, the index being the size hint of the record buffer.
    void ScaleXY(VERTEX base, double sx, double sy, CGVKCurves* out, CUndoStep* undo, int index);
    // The drawn curve when null.
    void ScaleCurveXY(VERTEX base, double sx, double sy, CGVKCurves* out, CUndoStep* undo, int index,
                      GeoCurve* curve);
    void Transform(const CTransform2D* t, CGVKCurves* target, CUndoStep* undo, int index);
    void TransformPolyline(const CTransform2D* t, CGVKCurves* target, CUndoStep* undo, int index,
                           GeoCurve* curve);

    // ---- offsets (drawgeom/EntityOffset.cpp) ----
    // 1 when something was produced (a Region always gives 1), else 0.
    int Offset(CGVKCurves* out, double d, BOOL clearFirst);
    int OffsetByCurve(CGVKCurves* out, double d, BOOL clearFirst);
    int OffsetClosedCurve(CGVKCurves* out, double d, GeoCurve* source);
    int OffsetCurveBySegments(CGVKCurves* out, double d, GeoCurve* source);
    int OffsetRegion(CGVKCurves* out, double d, BOOL asRegions, BOOL withOption);
    int OffsetRegionInto(CGVKCurves* out, double d, BOOL withOption);
    int OffsetRegionExploded(CGVKCurves* out, double d, BOOL withOption);
    // The regions (GeoRegion) of the offset, the caller frees them (GeoRegionListFree).
    GeoList* OffsetRegionLoops(double d, BOOL withOption);
    int OffsetContoursByOrientation(CGVKCurves* out, double d);
    // Fills the entity from an offset loop; true when it received geometry.
    static BOOL LoopToEntity(const GeoLoop* loop, CCadObject* entity);

    // ---- explode (drawgeom/EntityExplode.cpp) ----
    // TRUE: pieces appended to out. FALSE: converted in place into a Polyline, or unchanged.
    BOOL Explode(CGVKCurves* out, CUndoStep* undo, int sizeHint);
    BOOL CanExplode() const;

    // ---- divide and sampling (drawgeom/EntityDivide.cpp) ----
    int Divide(CVertexList* out, int count);
    BOOL GetPointAtX(double x, VERTEX* out);
    int GetSplineControlPointCount() const;
    double GetNearestControlPointDistance(double x, double y) const;
    // A Smart shape of four corners gives its two rounded edges and its two sides.
    BOOL SplitSmartShapeSides(CCadObject* top, CCadObject* side12, CCadObject* side30, CCadObject* bottom);

    // ---- fillets (drawgeom/EntityFillet.cpp) ----
    BOOL CanFillet() const;
    BOOL ComputeFillet(FILLET_PARAMS params);
    BOOL ExtendEndToPoint(double x, double y, int which);
    BOOL FilletSegmentCorner(CSegmentPath* path, int index, double radius);

    // ---- GEOS (drawgeom/GeosConversion.cpp) ----
    // 2 line string, 1 point, 3 polygon, -1 none; +1000 with Z.
    int GeosKind(BOOL withZ) const;
    // A new geometry of the program's context (the caller destroys it), or null.
    GEOSGeom_t* CreateGeosGeometry(BOOL withZ);
    void CopyAsPolyline(CCadObject* out);
    BOOL ExplodeToLines(CGVKCurves* out, BOOL keepLinetype);
    BOOL SetRegionFromContour(const CCadObject* contour);

    // ---- extrusion (drawgeom/Extrusion.cpp) ----
    BOOL CanExtrude();
    BOOL ExtrudeToTriangles(const CExtrusionParams& params);

    // ---- members ----
    std::int32_t id = 0;
    std::int16_t type = CAD_OBJ_EMPTY;
    std::int16_t layer = 0;
    std::int16_t linetype = -1;
    std::int16_t lineweight = -1;
    std::int16_t color = -1;
    float linetypeScale = 1.0f;
    GeoCurvePtr curve;
    GeoCurvePtr derivedCurve;
    std::unique_ptr<CCadDisplayCache> linetypePath;
    BYTE flags = 0;
    BYTE flags2 = 0;
    std::unique_ptr<CCadObjectData> data;
    std::unique_ptr<CCadObjectCam> cam;
    CVertexList type2Grips;
    std::int16_t erased = 0;
    CVertexList directionMarks;
    std::int32_t links[5] = {-1, -1, -1, -1, -1};
    std::int32_t penStyle = 0;
    std::int32_t penWidth = 0;
    std::uint32_t runtimeBlock[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    COLORREF markerColor = 0xFF0000;
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
    CString name;
    void* runtimeLink1 = nullptr;
    void* runtimeLink2 = nullptr;
    std::int32_t runtimeLinkIndex = -1;
    void* runtimeLink3 = nullptr;
    std::int32_t showFrame = 0;
    std::int32_t sourceValue = 0;
    void* shared = nullptr; // borrowed

private:
    // Marks the geometry changed: modified bit and cache invalidation.
    void Touched();
    BOOL ExtendEllipticalArc(double delta, BOOL atEnd);
    BOOL RebuildFromSegments(const CSegmentPath& path);
};

// ---- free functions over kernel curves ----
BOOL GetContourStartPoint(const GeoCurve* curve, GeoPoint* out);
BOOL GetContourEndPoint(const GeoCurve* curve, GeoPoint* out);
GeoCurve* NewPolylineAt(double x, double y);
// Appends a straight vertex unless it equals the last point.
void PolylineLineTo(GeoCurve* curve, double x, double y);
void CurveAppendBulgeSegment(GeoCurve* polyline, GeoPoint centre, GeoPoint end, double radius,
                             double startAngle, double sweep, int direction);
void ArcPointsFromCentre(double cx, double cy, double radius, double startAngle, double sweep,
                         GeoPoint* start, GeoPoint* middle, GeoPoint* end);
BOOL GetArcSegmentThroughPoints(CSegment* out, GeoPoint p1, GeoPoint p2, GeoPoint p3);
// Segment i of a kernel polyline as a segment record (mid point filled).
BOOL CurveSegmentRecord(const GeoCurve* polyline, int index, CSegment* out);

// ---- clean-up family and type names (CadObjectCleanup.cpp) ----
CString& GetCadObjectTypeName(CString* out, int type);
void WrapAngle(double* angle, double from);
void WrapIntoRange(double* value, double lo, double hi);
BOOL RemoveZeroLengthSegments(GeoCurve* curve);
// The line has at most MaxApproximationPoints(curve) vertices; a curve needing more at the
// tolerance gets a coarser one.
GeoCurve* ApproximateByLines(const GeoCurve* curve, double tolerance);
constexpr int kMaxApproximationPoints = 100000;
int MaxApproximationPoints(const GeoCurve* curve);
GeoCurve* ReplaceByLines(GeoCurve* curve);
double PolarToEllipseParameter(double polar, double a, double b);

// ---- intersections (CadObjectIntersect.cpp) ----
void IntersectCurves(const GeoCurve* a, const GeoCurve* b, CVertexList* out, BOOL all);
GeoCurve* ReversePolylineCurve(const GeoCurve* curve);
BOOL TangentPointsFromPoint(GeoPoint p, GeoPoint c, double radius, GeoPoint* t1, GeoPoint* t2);

// The program-wide tolerance the drawing code reads (TollUnits of the options).
double CadTolerance();

// The centre of the circle through three points; FALSE when they are collinear.
BOOL CircleThroughPoints(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint* centre);

// Process-wide options of texts and fills: the height a text setter takes for a height
// below 1e-7, and the smallest region (square pixels) that is filled.
extern double g_DefaultTextHeight;
extern int g_MinFillSize;

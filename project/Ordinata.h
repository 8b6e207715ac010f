#pragma once
// COrdinata: one former (bulkhead) of a fuselage: the parameters the user sets and the
// project stores, the main dimensions computed from the outlines at its position, and
// the geometry of each construction stage.
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Material.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"
#include "project/ControlPoints.h"
#include "stl/StlFile.h"

#include <functional>
#include <vector>

class CCadDrawing;
class CGroup3D;
class CIniFile;
class COrdinate;
class CProgetto;
struct CPreviewCustomization;

class COrdinata
{
public:
    COrdinata();
    virtual ~COrdinata();
    COrdinata(const COrdinata&) = delete;
    // ---- copy and control points (FormerCopy.cpp) ----
    // A deep copy of every member, Id, error and densified flags included; a list that
    // keeps the copy gives it a new Id itself.
    COrdinata& operator=(const COrdinata& src);
    // Upper (Lower) rebuilt from the current upper-right (lower-right) corner with count
    // inner points; 1 on success, 0 when no curve could be made.
    int MakeUpperControlPoints(int count);
    int MakeLowerControlPoints(int count);
    // The smart shape of the rounded trapezoid without custom curves.
    void BuildCornerShape(CCadObject& out) const;
    // The custom corner curves of a former between the key formers before and after.
    void InterpolateControlPoints(COrdinate& list, COrdinata& before, COrdinata& after);
    void InterpolateUpperControlPoints(COrdinate& list, COrdinata& before, COrdinata& after);
    void InterpolateLowerControlPoints(COrdinate& list, COrdinata& before, COrdinata& after);
    // (PosPerc - before) / (after - before); 0.5 when after - before is below 1e-7.
    double GetInterpolationFraction(double posBefore, double posAfter) const;

    // ---- parameter checks (FormerChecks.cpp) ----
    void Normalize(CProgetto& project, int index);
    void Check(CProgetto& project, int index);
    // Each true when nothing had to be corrected.
    bool CheckXRadii(CProgetto& project, int index);
    bool CheckYRadii(CProgetto& project, int index);
    bool CheckSlant(CProgetto& project, int index);
    // The joint height set on this former kept within its outline.
    bool CheckJoint(CProgetto& project, int index);
    // True when the former has no error; tests custom-rounded outlines.
    bool CheckSelfIntersection(CProgetto& project, int index);
    bool IsShapeValid() const;
    void MakeControlFormer();
    void CopyInterpolationKinds(const COrdinata* other);

    // ---- sheeting (FormerSheeting.cpp) ----
    // The inner boundaries, the sheeting regions and CurvesSheeted; false when a region,
    // an offset or a boolean operation failed (what could be made is kept).
    BOOL ApplySheeting(CProgetto& project);

    // ---- strip development (StripDevelopment.cpp) ----
    // Appends (0, 0) and (0, w), w the half width of Shape at y; 1, or 0 when not crossed.
    int AddHalfWidthAtY(CVertexList* out, double y) const;
    // Appends count points of the part of the edge right of the axis; 1 on success.
    int DivideFromAxis(CVertexList* out, CCadObject* edge, int count) const;
    // Moves p to the next flat point of a strip edge; 0 (p unchanged) when the circles miss.
    static int PlaceTriangleVertex(VERTEX* p, VERTEX q, const VERTEX* a, const VERTEX* b, const VERTEX* next,
                                   double depth);
    // Develops the strip between edge1 of this former and edge2 of the next; 1 when done or
    // given up on a folding strip (outputs empty), 0 on failure.
    int DevelopStrip(CVertexList* edge1Out, CVertexList* edge2Out, CCadObject* edge1, CCadObject* edge2,
                     double dx, double dy, int count) const;

    // ---- lofting, sections and previews (FormerLofting.cpp) ----
    // The flat start lines and the strips to the next former of the list (into this
    // former's LoftRear and the next one's LoftFront); true.
    BOOL ApplyLofting(CProgetto& project, COrdinate& list, int index, int count);
    // InnerSection: exactly 100 points, or empty and false.
    bool BuildInnerSection();
    bool DivideInnerHalf(CVertexList* out, CCadObject* edge, int count, bool fromEnd) const;
    // The custom corner curve completed to both sides of the axis; false below 2 points.
    bool AddUpperCustomCurve(CGVKCurves* target) const;
    bool AddLowerCustomCurve(CGVKCurves* target) const;
    // Copies of the sheeting regions with their preview colours; null options show all.
    void AddPreviewEntities(CProgetto& project, CGVKCurves* target, const CPreviewCustomization* options,
                            BOOL upperHighlight, BOOL lowerHighlight, BOOL sidesHighlight,
                            BOOL internalHighlight) const;

    // ---- mold sampling (MoldSampling.cpp) ----
    // count samples of the upper (lower) half into MoldSamples and MoldSamplesCopy; false
    // below 2 or when the outline part gives too few points.
    BOOL SampleUpperOutline(int count);
    BOOL SampleLowerOutline(int count);

    // ---- cutting stages: angled formers, slots, fairings, boxes, decks ----
    // Crossings with the angled formers: CurvesSheeted into CurvesAngledCuts, the split marks
    // of the crossings into HorizontalSplitMarks (FormerAngledCuts.cpp). Always true.
    BOOL ApplyAngledCuts(CProgetto& project);
    // Twice the |x| of the nearest crossing of the inner pieces right of the axis at height
    // y; -1 when none.
    double InnerWidthAtY(double y) const;
    // Closes an open cut line from its last point into a polygon over (below) the former.
    void CloseCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start) const;
    void CloseCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start) const;
    // The stages of the wing, rudder, fairing, canopy and box elements, each from the
    // stage before (FormerSlotStages.cpp).
    BOOL ApplyWingSlots(CProgetto& project);
    BOOL ApplyRudderSlots(CProgetto& project);
    BOOL ApplyWingFairings(CProgetto& project);
    BOOL ApplyWingFairingsVert(CProgetto& project);
    BOOL ApplyCanopySlots(CProgetto& project);
    BOOL ApplyBoxSlots(CProgetto& project);
    // Drops the cuts whose extents do not meet those of CurvesSheeted, and those with
    // coordinates that are not finite.
    void DropCutsOutsidePieces(CGVKCurves* cuts);
    // 0 CurvesSheeted, 1 CurvesAngledCuts, 2 CurvesCanopySlots, 3 CurvesSparSlots,
    // 4 CurvesDeckSlots, 5 CurvesLightening, 6 CurvesSplit, 7 CurvesBoxes, 8 CurvesSideSlots;
    // null otherwise.
    CGVKCurves* GetStageCurves(int index);
    // Crossings with the vertical decks (CurvesSparSlots into CurvesDeckSlots), then with
    // the horizontal ones in place (FormerDeckCuts.cpp). Always true.
    BOOL ApplyDeckSlots(CProgetto& project);
    BOOL ApplyDeckSlotsHoriz(CProgetto& project);
    // The highest and lowest crossings of the inner pieces with the vertical at x; false
    // with fewer than two.
    bool InnerSpanAtX(double x, VERTEX* top, VERTEX* bottom) const;
    // Closes an open deck cut line into a polygon around one side of the former.
    void CloseDeckCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start);
    void CloseDeckCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start);
    void CloseDeckCutLeft(CCadObject* line, const VERTEX& last, const VERTEX& start);
    void CloseDeckCutRight(CCadObject* line, const VERTEX& last, const VERTEX& start);

    static CString GetIniSection(int index);
    int GetId() const { return Id; }

    // An enum-like value outside its range takes its load default; its key is added to
    // outOfRange when given.
    void LoadIni(CIniFile& ini, int index, std::vector<CString>* outOfRange = nullptr);
    void SaveIni(CIniFile& ini, int index) const;
    // Copies the stored parameters, the curves, the holes, the material and the computed
    // dimensions; the stage geometry is left as it is.
    void CopyParametersFrom(const COrdinata& src);

    void UpdatePosMM(const CProgetto& project);
    void ComputeFromOutlines(CProgetto& project, int index);
    void ComputeCorners(CProgetto& project, int index);
    void RadiusFromPerc(const CProgetto& project, int k);
    void PercFromRadius(const CProgetto& project, int k);
    // Reference length of radius k of a standard former.
    double GetRadiusReference(int k) const;

    // ---- outline (FormerShape.cpp) ----
    // Shape and its parts (0 upper, 1 right side, 2 left side, 3 lower; the sides from their
    // lower end up) from the computed dimensions; the sheeting regions are cleared. A custom
    // corner without a curve gets the fillet's as its start. Always TRUE.
    BOOL CreateShape(CProgetto& project);
    // Extent of the former in the direction of radius k, from the axis.
    double GetCornerExtent(int k) const;
    // Fractions of the half width or the height; 0 when that is not above the tolerance.
    double NormalizeX(double value) const;
    double DenormalizeX(double value) const;
    double NormalizeY(double value) const;
    double DenormalizeY(double value) const;

    // ---- drawings (FormerDrawing.cpp) ----
    // Roles of the grips and handles (the third link of the entities, the tag of the grips).
    enum GripRole
    {
        kGripReference = -3,
        kGripUpperX = 10,
        kGripUpperY = 11,
        kGripLowerX = 12,
        kGripLowerY = 13,
        kGripJoint = 14,
        kGripSlantTop = 15,
        kGripSlantBottom = 16,
        kGripUpperPoint = 17,
        kGripLowerPoint = 18,
        kGripUpperTangent0 = 19,
        kGripUpperTangent1 = 20,
        kGripLowerTangent0 = 21,
        kGripLowerTangent1 = 22,
    };
    // The outline on "FORMERS" with its centre lines and the label " #index+1".
    void AddShapeToCurves(CGVKCurves* target, int index, BOOL clear, BOOL ownColour, BOOL mark);
    // The outline alone.
    void AddShapeCopyToCurves(CGVKCurves* target, int index, BOOL clear, BOOL ownColour, BOOL mark);
    // Rewrites "CONTROL_LINES" with the handles of the custom corners and the grips.
    void AddControlLines(CGVKCurves* target) const;
    // Appends the grips shifted by (dx, dy): owner the Id, tag the role.
    void CollectGrips(CVertexList* out, double dx, double dy, BOOL withReference) const;

    // ---- background picture ----
    // "BackImOrdId<Id>.gif" ("TempBackImOrdId<Id>.gif" for the editor's copy) in the work
    // folder or the project's archive folder.
    CString GetBackImagePath(const CProgetto& project, bool inWorkFolder, bool temporary) const;
    // The picture as the drawing's background with the calibration points on the former's
    // axis and the lower one at YLowerMM; false (no background) without a valid calibration,
    // a height or a readable file.
    bool LoadBackImage(const CProgetto& project, CCadDrawing* drawing, bool inWorkFolder,
                       bool temporary) const;
    void SaveBackImageCopy(const CProgetto& project) const;
    void RestoreBackImageCopy(const CProgetto& project) const;
    // Widens (percent above 0) or narrows the temporary copy by at least 2 even pixels,
    // keeping the axis at axisFraction of the width; true when it was resampled and saved.
    bool StretchBackImage(const CProgetto& project, double axisFraction, double percent);
    bool HasValidBackImageCalibration() const;

    // Whether the custom corner curves are written (not derived by interpolation).
    bool WritesUpper() const;
    bool WritesLower() const;

    // ---- spar sections, lightening holes, splits and jig elements ----

    // Lightening holes (FormerHoles.cpp): CurvesLightening from CurvesDeckSlots; always TRUE.
    BOOL ApplyLighteningHoles(CProgetto& project);
    // The parts of a region outside the bars of the standard hole, into out; FALSE (nothing
    // appended) when the region has no area.
    BOOL SplitHoleByBars(CGVKCurves* out, const CCadObject* region, double y0);
    // The intersection of a GEOS geometry with the rectangle spanned by the two corners,
    // appended to out as regions moved by (dx, dy).
    BOOL ClipToRectangle(CGVKCurves* out, const struct GEOSGeom_t* geometry, double x1, double y1, double x2,
                         double y2, double dx = 0.0, double dy = 0.0) const;
    // Splits (FormerSplits.cpp): CurvesSplit from CurvesLightening; FALSE only when an
    // exception ended the stage.
    BOOL ApplySplits();
    BOOL SplitRegion(const CCadObject* region, double splitY);
    // The extents of Shape, united with those of the region when it reaches out of them,
    // grown by 10 % on every side: the clip frame of the holes and splits.
    CRectD GetClipFrame(const CCadObject* region) const;

    // Spar sections (FormerSpars.cpp).
    BOOL PlaceSpar(COrdinate* formers, class CSpar* spar);
    BOOL BuildSparSection(COrdinate* formers, class CSpar* spar);
    // t of this former along the spar's range; 0 when the range is one former or unknown.
    double GetSparFraction(COrdinate* formers, const class CSpar* spar) const;
    void GetSparSectionSize(COrdinate* formers, const class CSpar* spar, double* w, double* h) const;
    double GetSparInwardOffset(COrdinate* formers, const class CSpar* spar) const;
    void GetSparFreeCentre(COrdinate* formers, const class CSpar* spar, VERTEX* centre,
                           double* angleDeg) const;
    // The common law: centre = P + (offset + w'/2)(cos a, sin a).
    void PlaceSparAt(VERTEX p, double angleRad, double offset, double effectiveWidth);
    BOOL PlaceSparTopCentre(double effectiveWidth, double offset);
    BOOL PlaceSparBottomCentre(double effectiveWidth, double offset);
    BOOL PlaceSparAlongLine(CCadObject* reference, const class CSpar* spar, double h, double effectiveWidth,
                            double offset, BOOL turnedNormal);
    BOOL PlaceSparRadial(CCadObject* reference, double angleDeg, double effectiveWidth, double offset,
                         BOOL turnedNormal);
    BOOL PlaceSparSideAtHeight(CCadObject* side, double y, double angleDeg, double effectiveWidth,
                               double offset);
    // Along the piece's contour from its top (bottom) by the fraction of its length.
    BOOL PlaceSparAroundContour(CCadObject* piece, BOOL fromTop, double fraction, double effectiveWidth,
                                double offset);
    BOOL PlaceSparCurveAtHeight(CCadObject* curve, double y, BOOL negateX, double effectiveWidth,
                                double offset);

    // Where the line from the section centre backwards along its direction meets the axis
    // x = 0 (mostly horizontal directions) or y = 0; the placement without the radial option.
    BOOL GetSparRadialOrigin(class CSpar* spar, COrdinate* formers, VERTEX* out, double* angle);

    // Shaped spars of plate thickness d: the slot band |x| <= d/2 (upper, lower) or
    // |y - height| <= d/2 (left, right, mirrored for the right one) between slotFrom and slotTo,
    // the section band between sectionFrom and sectionTo.
    BOOL BuildShapedSparUpperLower(class CSpar* spar, double slotFrom, double slotTo, double sectionFrom,
                                   double sectionTo);
    BOOL BuildShapedSparSide(class CSpar* spar, double height, double slotFrom, double slotTo,
                             double sectionFrom, double sectionTo);
    BOOL BuildShapedSpar(class CSpar* spar, const CCadObject& section, const CCadObject& slot);

    // ---- side tabs (FormerSideTabs.cpp) ----
    // CurvesSideSlots: the pieces of CurvesBoxes with the tabs that pass through the side
    // sheetings; plateZ is the station where the former's plate begins in the 3D preview.
    // FALSE, with CurvesSideSlots a copy of CurvesBoxes, when the side line has no end points
    // or the stage failed; TRUE also when no tab was due.
    BOOL ApplySideSlots(double plateZ);
    // The solid of one tab: the rectangle (before its turn) turned by angle and moved to
    // position, extruded from plateZ by SpessoreMM, appended to SideSlotTabSolids.
    void StoreTabSolid(const CCadObject& rectangle, double angle, double plateZ, VERTEX position);
    // The first point of the line at height y; FALSE when the line does not reach it.
    static BOOL PointOnLineAtY(const CCadObject* line, double y, VERTEX* out);
    // Sees each tab's 3D group before it becomes a solid; empty for none.
    using TabGroupObserver = std::function<void(const CGroup3D& group)>;
    static void SetTabGroupObserver(TabGroupObserver observer);

    // Jig elements (FormerJig.cpp).
    BOOL BuildJigElement(CProgetto* project, int jig, class CSpar* defaultSparA, class CSpar* defaultSparB,
                         int elementNumber);
    void CutJigSparNotch(CCadObject* element, int jig, class CSpar* spar, const CCadObject* cutout);
    void SubtractKeepingWidth(CCadObject* element, const CCadObject* cutter);

    // The spar placement record of the spar being applied.
    int SparPlacementValid = 0;
    VERTEX SparContactPoint;
    VERTEX SparCentre;
    double SparRotationDeg = 0;
    double SparTopSlope = 0;
    double SparSideSlope = 0;
    int SparAligned = 0;
    int SparNoOpening = 0;
    CCadObject SparSlot;
    // Where the jig spars pass the element (0 none, bit 1 an odd piece, bit 2 an even one).
    int JigSparJoints = 0;
    // The vertical elements of jig 0 and jig 1.
    CCadObject JigElement0, JigElement1;

    // ---- stored parameters ----
    int Id = -1;
    double PosPerc = 0;
    int TipoOrdinata = 0;
    double m_RaggioPerc[4] = {0, 0, 0, 0};
    int TipoRound0 = 0;
    int TipoRound1 = 0;
    int TipoInterpRaggio[4] = {2, 2, 2, 2};
    double SlantAngle = 0;
    int InterpSlantAngle = 1;
    int InterpControlPoints = 1;
    CControlPoints Upper;
    CControlPoints Lower;
    int FORCE_TRUE_CIRCLE = 0;
    int FORCE_DIAMETER = 0;
    double ForcedDiameterValueMM = 60.0;
    double OffsetYPuntoRaccordoPerc = 0;
    int TipoInterpOffsetYPuntoRaccordo = 0;
    int TipoCoperturaParte[4] = {0, 0, 0, 0};
    double SpessoreCoperturaParteMM[4] = {3.0, 3.0, 3.0, 3.0};
    int TimeStampSpessoreCoperturaParteAvanti[4] = {0, 0, 0, 0};
    int TimeStampSpessoreCoperturaParteDietro[4] = {0, 0, 0, 0};
    int APPLICA_ALLEGG = 0;
    double SpessoreAlleggMM = 8.0;
    int ALLEGG_KEEP_VERT = 0;
    int ALLEGG_KEEP_ORIZZ = 0;
    int TipoAlleggOrizz = 0;
    double YAlleggOrizzMM = 0;
    CAlleggs CustomAlleggs;
    int APPLICA_SPLIT_VERT = 0;
    int APPLICA_SPLIT_ORIZZ = 0;
    int TipoSplitOrizz = 0;
    double YSplitOrizzMM = 0;
    double SplitOffsetMM = 10.0;
    int PuntoUpperImmaginePixelX = 0, PuntoUpperImmaginePixelY = 0;
    int PuntoLowerImmaginePixelX = 0, PuntoLowerImmaginePixelY = 0;
    int ImageWidth = 0, ImageHeight = 0;
    short iColorCurvaEsterna = 5;
    double SpessoreMM = 3.0;
    int SplittedByWingSlots = 1;
    int ApplicaSparSlots = 1;
    int ApplicaSideSlotsSingle = 0;
    double SideSlotsSingleLenPerc = 0.3;
    int ApplicaSideSlotsDouble = 0;
    double SideSlotsDoubleLenPerc = 0.2;
    double SideSlotsDoubleDistancePerc = 0.1;
    int ApplicaSideSlotsOnlyToInternal = 0;
    int ScalettoRefSparIdA_Local[2] = {-2, -2};
    int ScalettoRefSparIdB_Local[2] = {-2, -2};
    int ShapeScaletto_Local[2] = {2, 2};
    CMaterial Material;

    // ---- computed dimensions ----
    double PosMM = 0;
    double YUpperMM = 0;
    double YLowerMM = 0;
    double HeightMM = 0;
    double HalfWidthMM = 0;
    double HalfWidthUpperMM = 0;
    double HalfWidthLowerMM = 0;
    double RadiusMM[4] = {0, 0, 0, 0};
    CVertexList CornerPoints;
    double YJointMM = 0;
    double SemiAxisXMM = 0;
    double SemiAxisUpperMM = 0;
    double SemiAxisLowerMM = 0;
    double SheetThicknessMM[4] = {0, 0, 0, 0};

    // ---- geometry of the construction stages ----
    CCadObject Shape;
    CCadObject OutlinePart[4];
    CCadObject UpperInner, RightInner, RightInternalInner, LeftInner, LeftInternalInner, LowerInner;
    CCadObject OuterRegion, SheetingRing, UpperSheetingRegion, RightSideRegion, RightInternalRegion,
        LeftSideRegion, LeftInternalRegion, LowerSheetingRegion;
    CVertexList HorizontalSplitMarks, VerticalSplitMarks;
    CGVKCurves CurvesSheeted;
    CGVKCurves CurvesAngledCuts, CurvesWingSlots, CurvesRudderSlots, CurvesWingFairings,
        CurvesWingFairingsVert, CurvesCanopySlots, CurvesBoxes, CurvesSideSlots, CurvesSparSlots,
        CurvesDeckSlots, CurvesLightening, CurvesSplit;
    CGVKCurves CurvesSpars;
    // The solids of the side tabs at positive x, emptied by each side-slot stage.
    CStlFile SideSlotTabSolids;
    // Index 0 the upper sheeting, 1 the lower. LoftRear is this former's edge of the
    // developed strip to the next former, LoftFront its edge of the strip from the previous.
    CVertexList LoftFront[2], LoftRear[2], LoftedFront[2], LoftedRear[2];
    // A straight upper (lower) sheeting's flat start line: (0, 0) and (0, half width).
    CVertexList UpperFlatStartLine, LowerFlatStartLine;
    // The right half of the inner contour, 100 points.
    CVertexList InnerSection;
    VERTEX LoftEnd[2];

    // ---- mold work members ----
    // Samples of one half; each VERTEX tag holds its control-point curve, -1 for the outline.
    CVertexList MoldSamples, MoldSamplesCopy;
    CGVKCurves MoldControlCurves;
    // The samples' points on the axis; flag 0 when the last sampling of that half found none.
    VERTEX MoldUpperLast{0.0, 0.0, 0}, MoldLowerFirst{0.0, 0.0, 0};
    bool HasMoldAxisPoints() const { return MoldUpperLast.flag != 0 && MoldLowerFirst.flag != 0; }

    // ---- status ----
    int InterpolatedUpper = 0;
    int InterpolatedLower = 0;
    int InterpolatedSpare = 0;
    CString Messages;
    int HasError = 0;
    int Densified = 0;
    int SourceIndex = -1;

private:
    CCadObject* AddOutlineCopy(CGVKCurves* target, BOOL clear, BOOL ownColour);
    void CreateRoundedShape();
    void CreateEllipticalShape();
};

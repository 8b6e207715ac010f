#pragma once
// COrdinataAngled: a former tilted from the vertical about a point of the fuselage axis,
// its outline interpolated from the formers around it; COrdinateAngled: the project's list.
#include "core/Point3D.h"
#include "core/PointList3D.h"
#include "core/VertexList.h"
#include "drawing/GVKCurves.h"
#include "elements/Material.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"

#include <functional>
#include <memory>
#include <vector>

class CIniFile;
class CProgetto;
class CSceneData3D;
struct CPreviewCustomization;

class COrdinataAngled
{
public:
    COrdinataAngled() = default;
    virtual ~COrdinataAngled() = default;
    COrdinataAngled(const COrdinataAngled&) = delete;
    COrdinataAngled& operator=(const COrdinataAngled&) = delete;

    static CString GetIniSection(int index);
    // An enum-like value outside its range takes its load default; its key is added to
    // outOfRange when given.
    void LoadIni(CIniFile& ini, int index, std::vector<CString>* outOfRange = nullptr);
    void SaveIni(CIniFile& ini, int index) const;
    void UpdatePosMM(const CProgetto& project);

    // ---- construction and crossings with formers and decks ----
    // The reference point, and the ends of the side line where it leaves the fuselage.
    BOOL ComputeEndPoints(CProgetto& project);
    // The side-view line through the reference point, long enough to cross the fuselage.
    void MakeSideLine(const CProgetto& project, CCadObject& out) const;
    // Where the segment a..b crosses the plane; false when parallel or outside the segment.
    BOOL IntersectSegmentWithPlane(CPoint3D* out, const CPoint3D& a, const CPoint3D& b) const;
    // The outline where the plane cuts the surface through the dense formers, with the
    // crossings of the formers: LoftPoints, CurvesFormerCuts and the split marks.
    BOOL Create(CProgetto& project);
    // Slots or splits where the formers in xmin..xmax cross CurvesFormerCuts.
    BOOL ApplyFormerCrossings(CProgetto& project, double xmin, double xmax);
    // CurvesDeckSlots from CurvesSparSlots with the vertical decks' crossings.
    BOOL ApplyDeckSlots(CProgetto& project);
    // The horizontal decks' crossings, in place on CurvesDeckSlots.
    BOOL ApplyDeckSlotsHoriz(CProgetto& project);
    // Twice the first |x| where the line at height y from the axis meets the outline, or -1.
    double InnerWidthAtY(double y) const;
    // The lowest and highest crossings of the outline with the vertical line at x.
    BOOL InnerSpanAtX(double x, VERTEX* top, VERTEX* bottom) const;
    // Cut lines closed round the outline's extents (upwards, downwards, left, right).
    void CloseCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start) const;
    void CloseCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start) const;
    void CloseCutLeft(CCadObject* line, const VERTEX& last, const VERTEX& start) const;
    void CloseCutRight(CCadObject* line, const VERTEX& last, const VERTEX& start) const;

    double GetInverseSin() const;
    double GetInverseCos() const;
    // The container of a stage number of the preview and the export, or null.
    CGVKCurves* GetStageCurves(int number);

    // ---- cuts by the elements, lightening holes and splitting ----
    // The slot and fairing stages, each from the stage before into its own container
    // (CurvesFormerCuts .. CurvesCanopySlots), and the boxes into CurvesBoxes (always TRUE).
    BOOL ApplyWingSlots(CProgetto& project);
    BOOL ApplyRudderSlots(CProgetto& project);
    BOOL ApplyWingFairings(CProgetto& project);
    BOOL ApplyWingFairingsVert(CProgetto& project);
    BOOL ApplyCanopySlots(CProgetto& project);
    BOOL ApplyBoxes(CProgetto& project);
    // The slot of one spar, lofted from its slots in the formers, cut into CurvesSparSlots.
    // FALSE when the formers' slots differ in point count.
    BOOL ApplySparSlot(CProgetto& project, class COrdinate* formers, class CSpar* spar);
    // This former's slot cut into the flat part of an upper or lower shaped spar.
    void ApplyToShapedSpar(class CSpar* spar) const;
    // Lightening holes: CurvesLightening from CurvesDeckSlots; always TRUE.
    BOOL ApplyLighteningHoles(CProgetto& project);
    // The parts of the region outside the kept bars, appended to out.
    BOOL SplitHoleByBars(CGVKCurves* out, const CCadObject* region, double y0);
    // The geometry inside the rectangle x1..x2, y1..y2 appended to out as regions, moved by
    // (dx, dy). FALSE when the rectangle cannot be made.
    static BOOL ClipToRectangle(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1, double x2,
                                double y2, double dx = 0, double dy = 0);
    // Splitting: CurvesSplit from CurvesLightening; always TRUE. Exceptions reach the caller.
    BOOL ApplySplits(CProgetto& project);
    BOOL SplitRegion(const CCadObject* region, double y);

    double PosPerc = 0.0;
    double Angolo = 0.0;
    double SpessoreMM = 3.0;
    int TipoSplit = 0;
    int SmallSplit = 1;
    int SplittedByWingSlots = 1;
    int ApplicaSparSlots = 1;
    int APPLICA_ALLEGG = 0;
    double SpessoreAlleggMM = 8.0;
    int ALLEGG_KEEP_VERT = 0;
    int ALLEGG_KEEP_ORIZZ = 0;
    int TipoAlleggOrizz = 0;
    double YAlleggOrizzMM = 0.0;
    CAlleggs CustomAlleggs;
    int APPLICA_SPLIT_VERT = 0;
    int APPLICA_SPLIT_ORIZZ = 0;
    int TipoSplitOrizz = 0;
    double YSplitOrizzMM = 0.0;
    double SplitOffsetMM = 10.0;
    CMaterial Material;

    double PosMM = 0.0;
    VERTEX TopEnd, BottomEnd;
    CPoint3D PlaneNormal, PlanePoint;
    CPointList3D LoftPoints;
    CVertexList HorizontalSplitMarks, VerticalSplitMarks;
    CGVKCurves CurvesFormerCuts, CurvesWingSlots, CurvesRudderSlots, CurvesWingFairings,
        CurvesWingFairingsVert, CurvesCanopySlots, CurvesBoxes, CurvesSparSlots, CurvesDeckSlots,
        CurvesLightening, CurvesSplit;
};

class COrdinateAngled
{
public:
    COrdinateAngled() = default;
    virtual ~COrdinateAngled() = default;
    COrdinateAngled(const COrdinateAngled&) = delete;
    COrdinateAngled& operator=(const COrdinateAngled&) = delete;

    static constexpr const char* kSection = "OrdinateAngled";

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Whether the last load left formers out by the bound on their number.
    bool NotAllRead() const { return m_notAllRead; }
    COrdinataAngled* GetAt(int index) const;
    void RemoveAt(int index);
    void RemoveAll() { m_items.clear(); }
    COrdinataAngled* AddNew();
    void LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;

    // ---- list steps and the 3D plates ----
    // Each step runs its stage on every angled former with the owning project; a former that
    // fails or throws makes the result FALSE and the others still run. TRUE for an empty list.
    BOOL ApplySheeting(BOOL withProgress);
    BOOL ApplyWingSlots(BOOL withProgress);
    BOOL ApplyRudderSlots(BOOL withProgress);
    BOOL ApplyWingFairings(BOOL withProgress);
    BOOL ApplyWingFairingsVert(BOOL withProgress);
    BOOL ApplyCanopySlots(BOOL withProgress);
    // Clears the preview layer of the angled formers first.
    BOOL ApplyBoxSlots(BOOL withProgress);
    // Both apply the project's wing slots again first.
    BOOL ApplyDeckSlots(BOOL withProgress);
    BOOL ApplyDeckSlotsHoriz(BOOL withProgress);
    BOOL ApplyLighteningHoles(BOOL withProgress);
    BOOL ApplySplits(BOOL withProgress);

    using AngledWorker = std::function<BOOL(COrdinataAngled& former, int index)>;
    // The common loop of the steps: progress (also for an empty list with showWhenEmpty),
    // every former in order, an exception counted as that former's failure.
    BOOL RunStep(const char* text, BOOL withProgress, BOOL showWhenEmpty, const AngledWorker& worker);

    // Adds the formers as they are after the stage (GetStageCurves) to the scene's group
    // "Angled Formers" as plates tilted about their reference point; nothing when that group
    // already holds objects. The group's visibility becomes visible.
    void PutStage3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage, int highlighted,
                    int visible);

    CProgetto* Owner = nullptr;

private:
    std::vector<std::unique_ptr<COrdinataAngled>> m_items;
    bool m_notAllRead = false;
};

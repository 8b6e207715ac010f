#pragma once
// Shared pieces of the former cutting stages: cut outlines made regions, the kernel
// booleans on a stage's pieces, and the crossing lines of angled formers and decks.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CAlleggs;
class CCadObject;
class CGVKCurves;
struct GEOSGeom_t;

namespace formercuts
{
inline constexpr short kPieceColour = 40;

// The union of the extents of the live entities, without the container's extra extents.
CRectD PiecesExtents(const CGVKCurves& c);
// Whether the entity's extents and the vertices of its contours are finite.
bool HasFiniteGeometry(CCadObject* e);
// Every entity of cuts made a Region (closed outlines converted); open, empty or
// non-finite ones are removed.
void KeepFiniteRegions(CGVKCurves* cuts);
// A closed polyline through the points (the first repeated at the end) made a region and
// appended; false, with nothing added, when no region can be made.
bool AddPolygonRegion(CGVKCurves* c, std::initializer_list<VERTEX> points);
// The rectangle x0..x1, y0..y1 drawn from its lower-left corner, as a region.
bool AddRectRegion(CGVKCurves* c, double x0, double y0, double x1, double y1);
// Every piece replaced by its difference with the union of the cuts, recoloured. False,
// with the pieces as they were, when a kernel boolean fails.
bool SubtractCuts(CGVKCurves* pieces, CGVKCurves* cuts);
// The pieces replaced by their intersections with the region above plus those with the
// region below, recoloured; false, the pieces as they were, when a boolean fails.
bool SplitByRegions(CGVKCurves* pieces, CCadObject* first, CCadObject* second);
// The union of all regions of the pieces, recoloured; false, as they were, on failure.
bool UnitePieces(CGVKCurves* pieces);
// Fill colour 40, transparency 0 on every region.
void Recolour(CGVKCurves* pieces);
// The crossings of a segment with every piece.
void CrossingsWithSegment(const CGVKCurves& pieces, double x0, double y0, double x1, double y1,
                          CVertexList* out);

// A crossing of a horizontal plate (an angled former or a horizontal deck) at height y
// with half height m, w the inner width there and e the half reach of type 1 and 2.
struct HorizontalCrossing
{
    int type = 0;
    double y = 0, m = 0, w = 0, e = 0;
};
using CloseLine = std::function<void(CCadObject* line, const VERTEX& last, const VERTEX& start)>;
// The open line through the points, closed by close into a region; false when it cannot be.
bool ClosedCutRegion(CCadObject* out, const std::vector<VERTEX>& points, const CloseLine& close);
// Slots (types 1, 2, 3, 5) or the split (4, 6) applied to the pieces; the split's mark is
// appended to marks. False when nothing was applied.
bool ApplyHorizontalCrossing(CGVKCurves* pieces, const HorizontalCrossing& c, const CloseLine& above,
                             const CloseLine& below, CVertexList* marks);
// The line closed round the top (bottom) of the extents e, 10 beyond them, back down (up)
// to the start's height: the caller closes it.
void CloseRoundTop(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e);
void CloseRoundBottom(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e);
// The line closed round the left (right) of the extents e, 10 beyond them, to the start.
void CloseRoundLeft(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e);
void CloseRoundRight(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e);

// A line at x = base from y0 upwards over the span h, stepping to x = to on the intervals
// (fractions of h).
std::vector<VERTEX> TabbedLine(double base, double to, double y0, double h,
                               std::initializer_list<std::pair<double, double>> tabs);
// The points turned about (cx, 0) by the angle.
std::vector<VERTEX> Turned(std::vector<VERTEX> v, double cx, double angle);
// The two cuts of the split (type 4 or 6) of a vertical crossing at x with half width m
// over y0..y0 + h, closed by left and right; turned about (x, 0) where turn is given.
bool VerticalSplitRegions(CCadObject* l, CCadObject* r, int type, double x, double m, double y0, double h,
                          const CloseLine& left, const CloseLine& right, std::optional<double> turn);
// The slots (types 1, 2, 3, 5) of a vertical crossing at x with half width m, mid the
// middle of the span h and lo..hi the full reach, added to cuts; turned as above.
void AddVerticalSlots(CGVKCurves* cuts, int type, double x, double m, double mid, double h, double lo,
                      double hi, std::optional<double> turn);

// The smaller of the width and height of the entity's extents.
double SmallerExtent(CCadObject* o);
// The height a type picks on the extents: 1 top, 2 centre, 3 bottom, else the stored one.
double HeightOfType(int type, const CRectD& e, double stored);
// The frame r widened to hold the region's extents where they reach beyond it (taken
// whole where r is empty), grown by 10 %: the clip frame of the holes and splits.
CRectD ClipFrame(CRectD r, const CCadObject* region);

// How ClipToRect works: the frame drawn from its upper-left corner instead of its
// lower-left, only regions kept, moves under 1e-7 skipped, an empty frame a failure.
struct ClipStyle
{
    bool fromUpperLeft = false;
    bool regionsOnly = true;
    bool skipTinyMove = false;
    bool emptyFrameFails = false;
};
// The geometry inside the rectangle x1..x2, y1..y2 appended to out, moved by (dx, dy);
// false when the rectangle or the intersection cannot be made.
bool ClipToRect(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1, double x2, double y2,
                double dx, double dy, const ClipStyle& style);
using RectClip = std::function<void(double x1, double y1, double x2, double y2, double dx, double dy)>;
// The rectangles of the frame beside the bars of half width h kept across x = 0 (vert)
// and y = y0 (horiz), each given to clip.
void ClipBesideBars(const CRectD& R, double h, double y0, bool vert, bool horiz, const RectClip& clip);
// The halves or quarters of the frame about x = 0 (vert) and y (horiz), each given to clip
// with its move of h away from the cuts.
void ClipIntoParts(const CRectD& R, double h, double y, bool vert, bool horiz, const RectClip& clip);
// The standard holes of a piece leaving a rim v, as closed outlines: none where the piece
// is not a region or is too small.
std::vector<std::unique_ptr<CCadObject>> StandardHoles(CCadObject* m, double v);
using BarSplit = std::function<void(CGVKCurves* out, CCadObject* piece)>;
using HoleAdder = std::function<void(CCadObject* piece, const CCadObject& hole)>;
// Every live region of from copied into to and given the standard holes of rim v: in each
// of its parts beside the bars when split is set, else in the whole region.
void AddStandardHoles(CGVKCurves* to, CGVKCurves& from, double v, const BarSplit& split,
                      const HoleAdder& add);

// The lightening stage of a former or an angled former, from its settings.
struct LighteningStage
{
    CGVKCurves* lightening = nullptr; // emptied, then filled
    CGVKCurves* deckSlots = nullptr;  // the pieces of the stage before
    CAlleggs* custom = nullptr;       // the own holes of kind 2
    int customColour = kPieceColour;
    int kind = 0; // 0 none, 1 the standard hole, 2 the own holes
    double rim = 0.0;
    bool keepVert = false, keepHoriz = false;
    // The height of the horizontal bar, asked only when it is kept.
    std::function<double()> barHeight;
    // The parts of a piece beside the bars, the horizontal one at y0.
    std::function<void(CGVKCurves* out, CCadObject* piece, double y0)> splitByBars;
    HoleAdder add;
};
// The stage over a former's (or an angled former's) own settings and stages.
template <class Former> LighteningStage LighteningStageOf(Former& f)
{
    LighteningStage stage;
    stage.lightening = &f.CurvesLightening;
    stage.deckSlots = &f.CurvesDeckSlots;
    stage.custom = &f.CustomAlleggs;
    stage.kind = f.APPLICA_ALLEGG;
    stage.rim = f.SpessoreAlleggMM;
    stage.keepVert = f.ALLEGG_KEEP_VERT != 0;
    stage.keepHoriz = f.ALLEGG_KEEP_ORIZZ != 0;
    stage.splitByBars = [&f](CGVKCurves* out, CCadObject* piece, double y0)
    { f.SplitHoleByBars(out, piece, y0); };
    return stage;
}
// Pieces passed through (kind 0), with their own holes (2) or with the standard hole (1);
// an exception ends the stage with what it made. TRUE.
BOOL ApplyLighteningStage(const LighteningStage& stage);
} // namespace formercuts

/*
 * Samples machining moves into points, either for the simulation path or for stamping the tool
 * into a material block. Each move supplies two heights and a rapid flag through GetMoveZ, and its
 * kind decides how it is walked: lines and points run from the first height to the second,
 * polylines stay at the first. EmitSimulationPoints takes feed and rapid moves alike, while
 * SampleMoveInto keeps to feed moves of lineweight 1 and serves both SampleMove and MoldAlongMove.
 * The two outer loops go through the move list in order and stop at the first failure or when the
 * progress reports a stop, keeping what was done so far.
 */
#include "toolpaths/SimulationPath.h"

#include "core/MaterialBlock.h"
#include "core/ModelProgress.h"
#include "core/PointList3D.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/MaterialBlockTool.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
std::unique_ptr<CModelProgress> OpenProgress(int textId, const CString& title)
{
    CModelProgressRequest request;
    request.kind = CModelProgressRequest::kLoading;
    request.canStop = true;
    request.text = LoadResString(textId);
    if (!title.IsEmpty())
        request.text += " " + title;
    return MakeModelProgress(request);
}

// The step kept to at most kMaxPointsPerMove points over the length.
double BoundedStep(double step, double length)
{
    // A zero or non-finite length gives no usable bound, so the step passes through unchanged.
    if (!(length > 0) || !std::isfinite(length))
        return step;
    // With the limit of 1e6 points, a length of 2000000 at step 1 is walked at step 2. A zero step
    // on a move with length also becomes positive here.
    return std::max(step, length / kMaxPointsPerMove);
}

// Points from a to b at the step, then always b.
void SampleStraight(CPointList3D* points, const CPoint3D& a, const CPoint3D& b, double step,
                    std::uint8_t mark)
{
    const double w =
        std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    step = BoundedStep(step, w);
    // For a length of 10 and step 4 the points lie at 0, 4 and 8, then b. A step longer than the
    // distance gives b alone, without a.
    if (step > 0 && step <= w)
        for (long k = 0;; ++k)
        {
            // Computed from k instead of summed up, so rounding does not accumulate; the strict
            // test below keeps b from being added twice.
            const double t = k * step / w;
            if (!(t < 1))
                break;
            points->AddFlagged(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), mark);
        }
    points->AddFlagged(b.x, b.y, b.z, mark);
}

bool MoveValues(CCadObject* m, double* z1, double* z2, BYTE* rapid)
{
    return m && m->GetMoveZ(z1, z2, rapid, nullptr);
}

bool StraightEnds(CCadObject* m, VERTEX* a, VERTEX* b)
{
    if (!CurveStart(m, a))
        return false;
    // Without an end point the start serves for both, which makes the move purely vertical from z1
    // to z2.
    if (!CurveEnd(m, b))
        *b = *a;
    return true;
}

// Arc pieces within the chord tolerance.
int ArcPieces(const CSegment& s, double tolerance)
{
    const double r = std::fabs(s.radius), sweep = std::fabs(s.sweep);
    // Without a usable tolerance, or with a radius no larger than it, the pieces span at most 22.5
    // degrees: a quarter circle gets 4.
    if (!(tolerance > 0) || !(r > tolerance))
        return std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 8))));
    // The angle whose chord lies exactly the tolerance away from the arc at its middle. Radius 10
    // and tolerance 0.1 give about 0.283 radians, so a full circle takes 23 pieces.
    const double a = 2 * std::acos(1 - tolerance / r);
    return std::clamp(static_cast<int>(std::ceil(sweep / a)), 1, 100000);
}
} // namespace

bool EmitSimulationPoints(CCadObject* m, CPointList3D* points, double feedStep, double rapidStep,
                          double arcTolerance)
{
    double z1, z2;
    BYTE rapid;
    // The heights and the flag have no values until MoveValues succeeds, so nothing may read them
    // before this test.
    if (!MoveValues(m, &z1, &z2, &rapid) || !points)
        return false;
    const double step = rapid == 1 ? rapidStep : feedStep;
    if (m->type == CAD_OBJ_LINE || m->type == CAD_OBJ_POINT)
    {
        VERTEX a, b;
        if (StraightEnds(m, &a, &b))
            SampleStraight(points, CPoint3D(a.x, a.y, z1), CPoint3D(b.x, b.y, z2), step, rapid);
        return true;
    }
    // Other kinds, like polylines without segments below, add nothing but still count as success,
    // so they do not end the pass over the list.
    if (m->type != CAD_OBJ_POLYLINE)
        return true;
    CSegmentRun run;
    if (!GetSegmentRun(m, &run))
        return true;
    // The arc loop starts at k = 1 and relies on this point, or on the end of the previous
    // segment, as its start. A straight segment at least one step long adds its own start again.
    points->AddFlagged(run[0].startX, run[0].startY, z1, rapid);
    for (const CSegment& s : run)
    {
        if (s.isArc)
        {
            // Arcs are divided by the chord tolerance; the feed or rapid step has no influence on
            // them here.
            const int n = ArcPieces(s, arcTolerance);
            for (int k = 1; k <= n; ++k)
            {
                const VERTEX p = SegmentPointAt(s, static_cast<double>(k) / n);
                points->AddFlagged(p.x, p.y, z1, rapid);
            }
        }
        else
            SampleStraight(points, CPoint3D(s.startX, s.startY, z1), CPoint3D(s.endX, s.endY, z1), step,
                           rapid);
    }
    return true;
}

namespace
{
// The points of a last-pass feed move at the step, handed to out(x, y, z).
template <class Emit> void SampleMoveInto(CCadObject* m, double step, Emit out)
{
    double z1, z2;
    BYTE rapid;
    // Rapids and moves with a lineweight other than 1 yield no points, and the caller is not told
    // why.
    if (!MoveValues(m, &z1, &z2, &rapid) || rapid || m->lineweight != 1)
        return;
    auto straight = [&out, step](double ax, double ay, double az, double bx, double by, double bz)
    {
        const double w = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay) + (bz - az) * (bz - az));
        const double s = BoundedStep(step, w);
        if (s > 0 && s <= w)
            for (long k = 0;; ++k)
            {
                const double t = k * s / w;
                if (!(t < 1))
                    break;
                out(ax + t * (bx - ax), ay + t * (by - ay), az + t * (bz - az));
            }
        out(bx, by, bz);
    };
    if (m->type == CAD_OBJ_LINE || m->type == CAD_OBJ_POINT)
    {
        VERTEX a, b;
        if (StraightEnds(m, &a, &b))
            straight(a.x, a.y, z1, b.x, b.y, z2);
        return;
    }
    CSegmentRun run;
    if (m->type != CAD_OBJ_POLYLINE || !GetSegmentRun(m, &run))
        return;
    out(run[0].startX, run[0].startY, z1);
    for (const CSegment& s : run)
    {
        if (s.isArc)
        {
            const double length = s.Length();
            // The step as a fraction of the arc: length 100 and step 30 give points at 0.3, 0.6
            // and 0.9, then the exact end. An arc without length gets 1, which leaves just the end
            // point.
            const double inc = length > 0 ? BoundedStep(step, length) / length : 1;
            if (inc > 0)
                for (long k = 1;; ++k)
                {
                    const double t = k * inc;
                    if (!(t < 1))
                        break;
                    const VERTEX p = SegmentPointAt(s, t);
                    out(p.x, p.y, z1);
                }
            out(s.endX, s.endY, z1);
        }
        else
            straight(s.startX, s.startY, z1, s.endX, s.endY, z1);
    }
}
} // namespace

void SampleMove(CCadObject* m, CPointList3D* points, double step)
{
    if (points)
        SampleMoveInto(m, step, [points](double x, double y, double z) { points->AddFlagged(x, y, z, 0); });
}

bool MakeSimulationPath(CGVKCurves* moves, CPointList3D* points, double feedStep, double rapidStep,
                        double arcTolerance, const CString& title)
{
    if (!moves || !points)
        return false;
    auto progress = OpenProgress(64362, title);
    const int count = moves->GetSize();
    for (int i = 0; i < count; ++i)
    {
        // Points of earlier moves stay in the list when a later move fails or the user stops.
        if (!EmitSimulationPoints(moves->GetAt(i), points, feedStep, rapidStep, arcTolerance))
            return false;
        if (progress && !progress->Step(i + 1, count))
            return false;
    }
    return true;
}

bool MoldAlongMove(CCadObject* m, CMaterialBlockTool* tool, CModelProgress* progress)
{
    double z1, z2;
    BYTE rapid;
    if (!MoveValues(m, &z1, &z2, &rapid))
        return false;
    // Skipped moves succeed, so molding goes on with the next one. Lineweight is tested against 0
    // here, but SampleMoveInto asks for exactly 1; a point move, stamped directly below, therefore
    // passes with any nonzero lineweight.
    if (!tool || rapid || m->lineweight == 0)
        return true;
    const CMaterialBlock* block = tool->Block();
    const double cell = block ? block->CellSize() : 0;
    if (!(cell > 0))
        return true;
    double step = cell;
    if (tool->FlatTool)
    {
        const double R = tool->ToolDiameter / 2;
        // A wide flat tool may advance by more than a cell. With R = 5 and a cell of 0.1 the
        // formula gives about 0.49; for small tools the cell size remains the lower limit.
        if (R > 0)
            step = std::max(cell, std::sin(std::acos(R / (R + cell))) * R / 2);
    }
    if (m->type == CAD_OBJ_POINT)
    {
        VERTEX p;
        // A point move is one stamp at the lower of its two heights, not a series of samples on
        // the way down.
        if (CurveStart(m, &p))
            tool->Stamp(p.x, p.y, std::min(z1, z2));
        return true;
    }
    struct Sample
    {
        double x, y, z;
    };
    std::vector<Sample> points;
    SampleMoveInto(m, step, [&points](double x, double y, double z) { points.push_back({x, y, z}); });
    const int count = static_cast<int>(points.size());
    // Spreads the refreshes to about 50 or fewer per move: 1000 samples refresh after every 21st,
    // while up to 49 samples refresh after each one.
    const int pump = count / 50 + 1;
    for (int i = 0; i < count; ++i)
    {
        const Sample& p = points[static_cast<size_t>(i)];
        // Samples higher than the top of the block are passed over; one level with it is still
        // stamped.
        if (!(p.z > block->TopZ))
            tool->Stamp(p.x, p.y, p.z);
        if (progress && (i + 1) % pump == 0)
        {
            if (!progress->Refresh())
                return false;
            // Long moves also report their own position among the samples; shorter ones leave the
            // bar to the count of moves.
            if (count > 500 && !progress->Step(i + 1, count))
                return false;
        }
    }
    return true;
}

bool MoldMaterialBlock(CGVKCurves* moves, CMaterialBlock* block, const CTool& tool, const CString& title)
{
    if (!moves || !block)
        return false;
    CGVKCurves profile;
    tool.BuildProfile(&profile);
    // Owned by profile, which has to stay alive while shape is in use. BuildProfile puts the
    // right-hand side first, so item 0 is the right half without its mirrored copy.
    CCadObject* shape = profile.GetAt(0);
    if (!shape)
        return true;
    double diameter = tool.DD_par_mm;
    // Profiles are built in millimetres, so outline and diameter are both brought to inches for an
    // inch move list: 12.7 becomes 0.5. The tool itself is unchanged, because both are local
    // copies.
    if (moves->IsInches())
    {
        shape->Scale(MakeVertex(0, 0), 0.03937007874015748);
        diameter *= 0.03937007874015748;
    }
    CMaterialBlockTool stamper(block);
    stamper.SetTool(*shape, diameter, tool.Tipo == TOOL_SLOT_DRILL);
    if (!stamper.HasTool() || !block->HasHeights())
        return true;
    auto progress = OpenProgress(64363, title);
    const int count = moves->GetSize();
    for (int i = 0; i < count; ++i)
    {
        if (!MoldAlongMove(moves->GetAt(i), &stamper, progress.get()))
            return false;
        if (progress && !progress->Step(i + 1, count))
            return false;
    }
    return true;
}

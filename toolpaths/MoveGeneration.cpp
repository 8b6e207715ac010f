// Move generation: rapid moves to safe heights and home, plunges, and feeds along the
// generated curves at every depth pass, with the bridges hopped over.
#include "toolpaths/MoveGeneration.h"

#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int PassCount(double depth, double step)
{
    if (!(step > 1e-7) || !std::isfinite(depth) || !std::isfinite(step))
        return -1;
    if (depth <= 0)
        return 0;
    // Depth 10 with step 3 gives 3 full steps and a rest of 1, so 4 passes; depth 9 gives 3. A
    // rest up to 1e-7 adds no pass, which keeps rounding noise from causing an empty cut.
    const double q = std::floor(depth / step);
    if (q > kMaxDepthPasses)
        return -1;
    int n = static_cast<int>(q);
    if (depth - 1e-7 > step * n)
        ++n;
    return n > kMaxDepthPasses ? -1 : n;
}

CString MoveLayerName(int id, const CString& name)
{
    CString text;
    text.Format("Id-%li_%s", static_cast<long>(id), name.GetString());
    std::string s = text.GetString();
    // strchr also finds the terminating zero of its list, hence the extra test. Id 7 with the name
    // Pocket 1/2 becomes Id-7_Pocket_1_2; the id stands first, so the cut to 31 leaves it whole.
    for (char& c : s)
        if (std::strchr("<>/\\\"':;?*,=` ", c) && c != '\0')
            c = '_';
    if (s.size() > 31)
        s.resize(31);
    return CString(s.c_str());
}

// Turns an object already in Output into a move; it adds nothing itself. The cursor's heights
// include ZOffset and the stored ones do not, so it is taken off here and BeginMoves adds it back.
// The line weight carries the last-pass mark, and forced outranks rapid in the colour.
CCadObject* CMoveCursor::Append(CCadObject* o, double z1, double z2, bool rapid, bool forced)
{
    o->layer = static_cast<std::int16_t>(MoveLayer);
    o->color = forced ? kMoveColourForced : rapid ? kMoveColourRapid : kMoveColourFeed;
    o->lineweight = static_cast<std::int16_t>(LastPass ? 1 : 0);
    o->SetMoveZ(z1 - ZOffset, z2 - ZOffset, rapid ? 1 : 0, forced ? 1 : 0);
    return o;
}

void CMoveCursor::MoveZ(double z, bool rapid, bool forced)
{
    // A move to the height the tool already has is left out, so callers can ask for a height
    // without checking; forced puts one out all the same.
    if (std::fabs(CurrentZ - z) < 1e-7 && !forced)
        return;
    CCadObject* p = Output->AddNew();
    CCadPointParams params;
    params.x = Current.x;
    params.y = Current.y;
    params.size = 5.0;
    p->SetPointObject(params);
    Append(p, CurrentZ, z, rapid, forced);
    CurrentZ = z;
}

void CMoveCursor::RapidXY(const VERTEX& p, bool forced)
{
    if (Distance(Current, p) < 1e-7 && !forced)
        return;
    CCadObject* line = Output->AddNew();
    line->SetLineSegment(Current.x, Current.y, p.x, p.y);
    line->type = CAD_OBJ_LINE;
    Append(line, CurrentZ, CurrentZ, true, forced);
    Current = p;
}

void CMoveCursor::FeedAlong(CCadObject* curve)
{
    VERTEX end;
    // Checked before the copy is added, so a curve without an end leaves no stray object in
    // Output. The caller has to have brought the tool to the curve's start; this is not checked.
    if (!curve || !CurveEnd(curve, &end))
        return;
    CCadObject* copy = Output->GetAt(Output->AddCopy(curve, nullptr, kKeepLayer));
    if (!copy)
        return;
    // The copy's own CAM record with its curves goes first, then Append sets the move data on the
    // copy.
    copy->cam.reset();
    Append(copy, CurrentZ, CurrentZ, false, false);
    Current = end;
}

void CMoveCursor::BeginMoves()
{
    CCadObject* last = Output->GetSize() ? Output->GetAt(Output->GetSize() - 1) : nullptr;
    double z1, z2;
    VERTEX end;
    // A later toolpath takes over where the last move in the list ended and goes home from there;
    // otherwise the moves open with a forced one at home.
    if (Index > 0 && last && last->type != CAD_OBJ_PRINT_AREA && last->GetMoveZ(&z1, &z2, nullptr, nullptr) &&
        CurveEnd(last, &end))
    {
        Current = end;
        CurrentZ = z2 + ZOffset;
        EndMoves();
        return;
    }
    Current = Home;
    CurrentZ = HomeZ;
    MoveZ(HomeZ, true, true);
}

// The order matters: SafeZ comes before the sideways rapid, and HomeZ is taken up over Home.
void CMoveCursor::EndMoves()
{
    MoveZ(SafeZ, true);
    RapidXY(Home, true);
    MoveZ(HomeZ, true, true);
}

void CMoveCursor::PassesAlongCurves(CGVKCurves* curves)
{
    if (!curves)
        return;
    const double depth = StartZ - FinalZ;
    const int n = PassCount(depth, StepDown);
    if (n <= 0)
        return;
    // The depth is shared evenly: 10 with step 3 makes 4 passes of 2.5, so the last one ends at
    // FinalZ.
    const double dz = depth / n;
    for (CCadObject* c : curves->Pointers())
    {
        VERTEX start, end;
        if (!c || c->IsErased() || c->layer != -toolpathId || !CurveStart(c, &start) || !CurveEnd(c, &end))
            continue;
        const bool closed = c->IsClosed();
        for (int i = 1; i <= n; ++i)
        {
            LastPass = i == n;
            const double z = StartZ - i * dz;
            // A closed curve ends where it starts, so the tool stays down and feeds deeper between
            // passes. An open one is lifted and brought back to its start each time.
            if (i == 1 || !closed)
            {
                MoveZ(SafeZ, true);
                RapidXY(start);
                MoveZ(SurfaceZ, true);
            }
            MoveZ(z, false);
            FeedAlong(c);
            if (!closed || i == n)
                MoveZ(SafeZ, true);
        }
    }
}

namespace
{
// A stretch of a pass to be cut at full depth, between bridges; from and to are measured from the
// start of the pass.
struct Piece
{
    CCadObject* curve;
    double from, to; // distances along the pass
    VERTEX start, end;
};
} // namespace

// Cuts each pass in one of three ways by its height against the bridge top BT. With StartZ 0,
// FinalZ -10, 4 passes and a bridge height of 4, BT is -6: the passes at -2.5 and -5 run the whole
// contour, -7.5 crosses BT and hops over the bridges, -10 cuts the pieces alone.
void CMoveCursor::ProfileWithBridges(CCadObject* obj)
{
    if (!obj || !obj->cam || !obj->cam->CurvesA || !obj->cam->CurvesB)
        return;
    const double BT = FinalZ + obj->cam->Bridges.Height;
    const double depth = StartZ - FinalZ;
    const int n = PassCount(depth, StepDown);
    if (n <= 0)
        return;
    const double dz = depth / n;
    for (CCadObject* pass : obj->cam->CurvesA->Pointers())
    {
        VERTEX PS, PE;
        if (!pass || pass->IsErased() || pass->layer != -toolpathId || !CurveStart(pass, &PS) ||
            !CurveEnd(pass, &PE))
            continue;
        CSegmentRun run;
        if (!GetSegmentRun(pass, &run))
            continue;
        const double l = RunLength(run);
        std::vector<Piece> pieces;
        for (CCadObject* p : obj->cam->CurvesB->Pointers())
        {
            Piece piece{p, 0, 0, {}, {}};
            // The colour ties a piece to the pass it belongs to. The pieces are used in list
            // order, not sorted, so CurvesB must hold them in order along the pass.
            if (!p || p->IsErased() || p->layer != -toolpathId || p->color != pass->color ||
                !CurveStart(p, &piece.start) || !CurveEnd(p, &piece.end))
                continue;
            double fx, fy, t;
            int segment = 0;
            if (pass->GetNearestPointParam(piece.start.x, piece.start.y, &fx, &fy, nullptr, &segment, &t))
                piece.from = DistanceAlongRun(run, segment, MakeVertex(fx, fy));
            // On a closed pass the start point can be located at the far end; a distance of l is
            // the same place as 0.
            if (piece.from > l - 1e-7)
                piece.from = 0;
            piece.to = std::min(l, piece.from + p->GetLength());
            pieces.push_back(piece);
        }
        auto feedPart = [&](double from, double to)
        {
            CCadObject part;
            if (BuildRunPiece(run, from, to, &part))
                FeedAlong(&part);
        };
        for (int i = 1; i <= n; ++i)
        {
            const double z = StartZ - i * dz;
            if (z > BT - 1e-7)
            {
                // A pass exactly at BT is the last one over the bridges, since the passes below
                // leave them out.
                LastPass = !(z > BT + 1e-7);
                if (i == 1)
                {
                    MoveZ(SafeZ, true);
                    RapidXY(PS);
                    MoveZ(SurfaceZ, true);
                }
                MoveZ(z, false);
                FeedAlong(pass);
                if (i == n && BT < 1e-7)
                    MoveZ(SafeZ, true);
            }
            else if (z + dz <= BT + 1e-7)
            {
                for (const Piece& p : pieces)
                {
                    LastPass = i == n;
                    // A piece that starts where the tool already stands needs no lift, as when one
                    // piece goes round the whole contour.
                    if (Distance(Current, p.start) > 1e-7)
                    {
                        MoveZ(SafeZ, true);
                        RapidXY(p.start);
                        MoveZ(BT, true);
                    }
                    MoveZ(z, false);
                    FeedAlong(p.curve);
                }
            }
            else
            {
                // This pass gives the bridges their top at BT, so it is the last over them. Pieces
                // 0 to 40 and 50 to 90 on a length of 100 run at z, the stretches 40 to 50 and 90
                // to 100 at BT.
                LastPass = 1;
                bool cut = false;
                double previousEnd = 0;
                VERTEX lastEnd = PS;
                for (size_t k = 0; k < pieces.size(); ++k)
                {
                    const Piece& p = pieces[k];
                    if (i == 1 && k == 0)
                    {
                        MoveZ(SafeZ, true);
                        RapidXY(PS);
                        MoveZ(SurfaceZ, true);
                    }
                    if (k == 0)
                    {
                        if (Distance(p.start, PS) > 1e-7)
                        {
                            MoveZ(BT, false);
                            feedPart(0, p.from);
                        }
                    }
                    else
                    {
                        MoveZ(BT, true);
                        feedPart(previousEnd, p.from);
                    }
                    MoveZ(z, false);
                    FeedAlong(p.curve);
                    cut = true;
                    previousEnd = p.to;
                    lastEnd = p.end;
                }
                if (cut && Distance(lastEnd, PS) > 1e-7)
                {
                    MoveZ(BT, true);
                    feedPart(previousEnd, l);
                }
            }
            if (i == n)
                MoveZ(SafeZ, true);
        }
    }
}

bool CMoveCursor::DrillPoints(CCadObject* obj, bool preDrill)
{
    if (!obj || !obj->cam)
        return false;
    CGVKCurves* list = preDrill ? obj->cam->CurvesC.get() : obj->cam->CurvesA.get();
    const double top = preDrill ? PlungeTopZ : DrillTopZ;
    const double step = preDrill ? PreDrillStepDown : StepDown;
    const bool peck = preDrill ? preDrillPeck != 0 : drillPeck != 0;
    if (!list)
        return true;
    for (CCadObject* pt : list->Pointers())
    {
        VERTEX p;
        if (!pt || pt->IsErased() || pt->layer != -toolpathId || !CurveStart(pt, &p))
            continue;
        MoveZ(SafeZ, true);
        RapidXY(p);
        MoveZ(top, true);
        // A count of 0 or -1 falls back to one plunge to FinalZ, as does a hole without pecking.
        const int n = peck ? PassCount(StartZ - FinalZ, step) : 0;
        if (peck && n > 0)
        {
            const double dz = (StartZ - FinalZ) / n;
            for (int i = 1; i <= n; ++i)
            {
                LastPass = i == n;
                MoveZ(StartZ - i * dz, false);
                if (i < n)
                    MoveZ(top, true);
            }
        }
        else
        {
            // The one plunge of a drilled hole is the last pass over its place.
            if (!preDrill)
                LastPass = 1;
            MoveZ(FinalZ, false);
        }
        MoveZ(SafeZ, true);
    }
    return true;
}

BOOL CToolpath::GenerateMoves(CGVKCurves* container, CGVKCurves* moves, double surfaceZ, double zOffset,
                              int index, BOOL preDrill, BOOL mainPath) const
{
    if (!container || !moves || !std::isfinite(surfaceZ) || !std::isfinite(zOffset))
        return FALSE;
    // The toolpath's own lengths are in millimetres; the container decides whether they become
    // inches.
    const BOOL inches = container->IsInches();
    auto du = [inches](double mm) { return ToDrawingUnits(mm, inches); };
    CMoveCursor c;
    c.Output = moves;
    c.ZOffset = zOffset;
    c.SurfaceZ = surfaceZ;
    c.Index = index;
    c.Home = MakeVertex(du(HomeX), du(HomeY));
    // HomeZ and SafeZ are measured from zOffset, the cutting heights from surfaceZ. Append takes
    // zOffset off again, so a HomeZ of 20 mm is stored as 20 in a metric drawing whatever the
    // offset.
    c.HomeZ = du(HomeZ) + zOffset;
    c.StartZ = surfaceZ - du(StartDepth);
    c.FinalZ = surfaceZ - du(FinalDepth);
    c.SafeZ = du(SafeZ) + zOffset;
    c.StepDown = du(MainTool.StepDown_mm);
    c.PreDrillStepDown = du(PreDrillTool.StepDown_mm);
    c.Tolerance = du(Tolerance);
    c.DrillTopZ = surfaceZ + du(DrillClearance);
    c.PlungeTopZ = surfaceZ + du(PlungeClearance);
    c.toolpathId = Id;
    c.preDrillPeck = PreDrillPeck;
    c.drillPeck = DrillPeck;
    // The checks from here to the layer come before the first change to moves, so FALSE leaves the
    // list as it was.
    for (double v : {c.Home.x, c.Home.y, c.HomeZ, c.StartZ, c.FinalZ, c.SafeZ, c.DrillTopZ, c.PlungeTopZ})
        if (!std::isfinite(v))
            return FALSE;
    // What cannot be cut makes nothing: a tool without size or steps, or more passes
    // than a machine would ever make.
    const bool pre = PreDrill && preDrill;
    if (!ToolCanCut(MainTool) || PassCount(c.StartZ - c.FinalZ, c.StepDown) < 0)
        return FALSE;
    if (pre && PreDrillPeck && PassCount(c.StartZ - c.FinalZ, c.PreDrillStepDown) < 0)
        return FALSE;
    const CString layerName = MoveLayerName(Id, Name);
    CCadLayers* layers = moves->GetLayers();
    if (layers)
    {
        const int added = layers->Add(CCadLayer(layerName), FALSE);
        c.MoveLayer = added >= 0 ? added : layers->FindByName(layerName);
    }
    c.BeginMoves();
    auto forObjects = [&](auto fn)
    {
        for (std::int32_t id : ObjectIds)
        {
            CCadObject* o = container->FindById(id);
            if (!o || o->IsErased() || !o->cam)
                continue;
            if (!fn(o))
                break;
        }
    };
    // Pre-drilling is finished for all the objects, with a return home, before the main path
    // starts.
    if (pre)
    {
        forObjects([&](CCadObject* o) { return c.DrillPoints(o, true); });
        c.EndMoves();
    }
    if (mainPath)
    {
        forObjects(
            [&](CCadObject* o)
            {
                switch (Type)
                {
                case TOOLPATH_PROFILING:
                    if (o->HasCamCurvesB(Id))
                        c.ProfileWithBridges(o);
                    else
                        c.PassesAlongCurves(o->cam->CurvesA.get());
                    return true;
                case TOOLPATH_DRILLING:
                    return c.DrillPoints(o, false);
                case TOOLPATH_AREA_CLEARANCE:
                case TOOLPATH_ALONG_VECTOR:
                    c.PassesAlongCurves(o->cam->CurvesA.get());
                    return true;
                default:
                    return true;
                }
            });
        c.EndMoves();
    }
    return TRUE;
}

// Shaped spars: a plate cut from sheet that follows the upper, lower or side contour over a
// range of formers, interlocked with them by crossed slots, then cut by the slot elements
// and boxes, lightened and split.
#include "core/PointList3D.h"
#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/Spars.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
// Turns a spar's range of formers into a flat plate and interlocks it with those formers.
// BuildShapedSpar gathers edge points, each an outer and an inner value at one X, either from the
// rendered side outline or by probing the sections, and BuildPlate joins them into one region,
// ShapedFlatPart. The skin is then cut away where its thickness varies, the former slots follow,
// and Finish comes last because it derives ShapedWork and ShapedParts from the completed flat
// part. Upper, lower and right plates are used as drawn; a left plate is drawn like a right one
// and mirrored after its slots are made.
constexpr short kPlateColour = 150;

bool Listed(const CSpar& s, int id)
{
    return std::find(s.ArrayIdOrdinateEccezione.begin(), s.ArrayIdOrdinateEccezione.end(), id) !=
           s.ArrayIdOrdinateEccezione.end();
}

// An intermediate section is skipped when any real former of the list is an exception.
bool Skipped(const CSpar& s, const COrdinate& dense, int i)
{
    const COrdinata* f = dense.GetAt(i);
    if (!f->Densified)
        return Listed(s, f->GetId());
    for (int k = 0; k < dense.GetSize(); ++k)
        if (!dense.GetAt(k)->Densified && Listed(s, dense.GetAt(k)->GetId()))
            return true;
    return false;
}

// The crossings of a line with the outline, their values along the line's own direction
// (y for a vertical line, x for a horizontal one).
std::vector<double> Crossings(CCadObject& outline, double x0, double y0, double x1, double y1, bool vertical)
{
    CCadObject probe;
    probe.SetLineSegment(x0, y0, x1, y1);
    CVertexList hits;
    probe.Intersect(&outline, &hits, FALSE);
    std::vector<double> v;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
    {
        const double c = vertical ? hits[i]->y : hits[i]->x;
        if (std::isfinite(c))
            v.push_back(c);
    }
    std::sort(v.begin(), v.end());
    return v;
}

constexpr int kUpperPart = 0;
constexpr int kLowerPart = 1;

// The sheeting thickness of the part (0 upper, 1 lower) when the project knows one for the
// whole range: the uniform one, or the same per-former value everywhere.
double KnownSheeting(const CProgetto& p, const COrdinate& real, int s, int e, int part)
{
    if (p.TipoCopertura == 1)
        return p.SpessoreCoperturaUniformeMM;
    if (p.TipoCopertura != 2)
        return 0;
    // The negative start marks that no former has been read yet, so the first value is accepted
    // without a comparison. The final max turns it into 0 if the range was empty.
    double t = -1;
    for (int i = s; i <= e; ++i)
    {
        const double v = real.GetAt(i)->SpessoreCoperturaParteMM[part];
        if (t >= 0 && std::fabs(v - t) > 1e-7)
            return 0;
        t = v;
    }
    return std::max(t, 0.0);
}

// Per-former thicknesses that differ over the range.
bool SheetingDiffers(const CProgetto& p, const COrdinate& real, int s, int e, int part)
{
    if (p.TipoCopertura != 2)
        return false;
    for (int i = s + 1; i <= e; ++i)
        if (std::fabs(real.GetAt(i)->SpessoreCoperturaParteMM[part] -
                      real.GetAt(s)->SpessoreCoperturaParteMM[part]) > 1e-7)
            return true;
    return false;
}

// The largest sheeting thickness of the part over the range.
double LargestSheeting(const CProgetto& p, const COrdinate& real, int s, int e, int part)
{
    if (p.TipoCopertura == 1)
        return p.SpessoreCoperturaUniformeMM;
    if (p.TipoCopertura != 2)
        return 0;
    double t = 0;
    for (int i = s; i <= e; ++i)
        t = std::max(t, real.GetAt(i)->SpessoreCoperturaParteMM[part]);
    return t;
}

// The y of the x-ordered points at x (the end value beyond either end).
double ValueAt(const std::vector<VERTEX>& pts, double x)
{
    if (x <= pts.front().x)
        return pts.front().y;
    for (size_t i = 1; i < pts.size(); ++i)
        if (x <= pts[i].x)
        {
            const VERTEX &a = pts[i - 1], &b = pts[i];
            return b.x - a.x > 1e-12 ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    return pts.back().y;
}

// The x-ordered points cut at x0 and x1; an end beyond the points (widened by the tolerance)
// is not cut.
std::vector<VERTEX> ClipToX(const std::vector<VERTEX>& pts, double x0, double x1, double tol)
{
    const bool front = x0 >= pts.front().x - tol, rear = x1 <= pts.back().x + tol;
    std::vector<VERTEX> out;
    if (front)
        out.push_back(MakeVertex(x0, ValueAt(pts, x0)));
    for (const VERTEX& v : pts)
        if ((!front || v.x > x0 + 1e-9) && (!rear || v.x < x1 - 1e-9))
            out.push_back(v);
    if (rear)
        out.push_back(MakeVertex(x1, ValueAt(pts, x1)));
    return out;
}

// The rendered side outline as x-ordered points: its entities as polylines joined into one
// (the longest along x when pieces stay apart); empty without such a curve.
std::vector<VERTEX> RenderedOutline(const CGVKCurves& side)
{
    const double tol = CadTolerance();
    // The work is done on a copy because converting and joining change the entities, and the
    // project's side curves must stay as they are.
    CGVKCurves joined;
    joined.Copy(side);
    for (CCadObject* e : joined)
    {
        CVertexList ends;
        // A line is rebuilt as a two-point polyline and other entities are converted with their
        // arcs flattened, because the selection below accepts polylines only and interpolates
        // straight between their points.
        if (e->type == CAD_OBJ_LINE && e->GetVertexList(&ends) && ends.GetSize() == 2)
        {
            e->BeginPolyline(ends[0]->x, ends[0]->y);
            e->AppendPoint(ends[1]->x, ends[1]->y);
        }
        else if (e->ConvertToPolyline())
            e->FlattenArcs(tol);
    }
    joined.JoinCurves(tol);
    std::vector<VERTEX> best;
    double span = 0;
    for (CCadObject* e : joined)
    {
        CVertexList v;
        if (e->type != CAD_OBJ_POLYLINE || !e->GetVertexList(&v) || v.GetSize() < 2)
            continue;
        std::vector<VERTEX> pts;
        for (INT_PTR i = 0; i < v.GetSize(); ++i)
            if (std::isfinite(v[i]->x) && std::isfinite(v[i]->y))
                pts.push_back(MakeVertex(v[i]->x, v[i]->y));
        if (pts.size() < 2)
            continue;
        // Joining may leave a curve running from rear to front; reversing it gives the
        // front-to-rear direction that ValueAt and ClipToX rely on. Only the two end points are
        // compared, the points between are not sorted.
        if (pts.front().x > pts.back().x)
            std::reverse(pts.begin(), pts.end());
        // The span runs between the end points and must exceed 0, so a closed curve, whose ends
        // share one x, is never chosen.
        if (pts.back().x - pts.front().x > span)
        {
            span = pts.back().x - pts.front().x;
            best = std::move(pts);
        }
    }
    return best;
}

// The plate minus the closed polygon; of several pieces the largest stays.
void CutPlatePolygon(CCadObject& plate, const std::vector<VERTEX>& pts)
{
    CGVKCurves cutter;
    CCadObject outline;
    outline.BeginPolylineSized(pts.front().x, pts.front().y, static_cast<int>(pts.size()) + 1);
    for (size_t i = 1; i < pts.size(); ++i)
        outline.AppendPoint(pts[i].x, pts[i].y);
    outline.AppendPoint(pts.front().x, pts.front().y);
    CCadObject* r = cutter.AddNew();
    if (!r->SetRegionFrom(outline, FALSE, FALSE, FALSE))
        return;
    CGVKCurves result;
    result.AddDifference(&plate, &cutter);
    CCadObject* best = nullptr;
    double area = 0;
    // Absolute areas are compared so that the sign of an area does not influence which piece
    // counts as the largest.
    for (CCadObject* o : result)
        if (o->type == CAD_OBJ_REGION && std::fabs(o->GetArea()) > area)
        {
            area = std::fabs(o->GetArea());
            best = o;
        }
    if (best)
        plate.Copy(*best);
}

// The plate minus the rectangle.
void CutPlate(CCadObject& plate, double x0, double y0, double x1, double y1)
{
    CutPlatePolygon(plate, {MakeVertex(x0, y0), MakeVertex(x1, y0), MakeVertex(x1, y1), MakeVertex(x0, y1)});
}

// Where the thickness changes along the range: each run of formers (one before the range
// to one after) with the same sheeting part and thickness has its skin cut away, the
// outline between the run's faces moved inward by the thickness and closed 50 mm outward.
void CutSheetingRuns(CCadObject& plate, const COrdinate& real, int from, int to, int part,
                     const std::vector<VERTEX>& outline, double up)
{
    const double tol = CadTolerance();
    // The extra former at either end is clamped to the list, so a range that starts or ends at the
    // first or last former simply has no neighbour there.
    const int a = std::max(0, from - 1), b = std::min(real.GetSize() - 1, to + 1);
    for (int i = a; i <= b;)
    {
        const COrdinata* f = real.GetAt(i);
        const double t = f->SpessoreCoperturaParteMM[part];
        int j = i;
        while (j + 1 <= b && real.GetAt(j + 1)->TipoCoperturaParte[part] == f->TipoCoperturaParte[part] &&
               std::fabs(real.GetAt(j + 1)->SpessoreCoperturaParteMM[part] - t) <= 1e-7)
            ++j;
        const double x0 = real.GetFrontFaceX(i), x1 = real.GetRearFaceX(j);
        if (t > 1e-7 && std::isfinite(t) && x1 > x0)
        {
            const std::vector<VERTEX> run = ClipToX(outline, x0, x1, tol);
            if (run.size() >= 2)
            {
                std::vector<VERTEX> band;
                // The inner side is walked forward and the outer side backward, which makes a ring
                // that does not cross itself. With up = 1, t = 2 and a contour at 50, the band
                // reaches from 48 to 100; the wide outer margin ensures that nothing of the skin
                // is left along the contour.
                for (const VERTEX& v : run)
                    band.push_back(MakeVertex(v.x, v.y - up * t));
                for (size_t k = run.size(); k-- > 0;)
                    band.push_back(MakeVertex(run[k].x, run[k].y + up * 50));
                CutPlatePolygon(plate, band);
            }
        }
        // j is never less than i, so each pass moves on by at least one former and the loop ends.
        i = j + 1;
    }
}

// One station of the plate in its own flat coordinates: X runs along the plate, outer is the edge
// at the contour and inner the edge towards the inside of the fuselage. For a lower plate outer is
// the smaller value of the two.
struct EdgePoint
{
    double X = 0;
    double outer = 0;
    double inner = 0;
};

// Goes along the outer edge to the rear, around the rear extension, back along the inner edge,
// around the front extension and closes at the start. The points must therefore be in ascending X.
// Three stations with both extensions need 3 + 2 + 3 + 2 + 1 = 11 points, within the 2 * 3 + 6 =
// 12 reserved.
bool BuildPlate(CSpar& spar, const std::vector<EdgePoint>& edge, double sign)
{
    if (edge.size() < 2)
        return false;
    CCadObject line;
    line.BeginPolylineSized(edge.front().X, edge.front().outer, static_cast<int>(2 * edge.size() + 6));
    for (size_t i = 1; i < edge.size(); ++i)
        line.AppendPoint(edge[i].X, edge[i].outer);
    const double rear = spar.GetRearExtension(), front = spar.GetFrontExtension();
    const double tol = CadTolerance();
    // An extension continues the end station squarely, with the same outer and inner values. One
    // no longer than the tolerance is left out, as its points would nearly coincide with the
    // edge's own.
    if (spar.ADD_MATERIAL_REAR && rear > tol)
    {
        line.AppendPoint(edge.back().X + rear, edge.back().outer);
        line.AppendPoint(edge.back().X + rear, edge.back().inner);
    }
    for (size_t i = edge.size(); i-- > 0;)
        line.AppendPoint(edge[i].X, edge[i].inner);
    if (spar.ADD_MATERIAL_FRONT && front > tol)
    {
        line.AppendPoint(edge.front().X - front, edge.front().inner);
        line.AppendPoint(edge.front().X - front, edge.front().outer);
    }
    line.AppendPoint(edge.front().X, edge.front().outer);
    (void)sign;
    return spar.ShapedFlatPart.SetRegionFrom(line, FALSE, FALSE, FALSE) != FALSE;
}

// The plate's work copy and parts: the slot elements' and boxes' cut-outs, holes, splits.
void Finish(CProgetto& project, CSpar& spar, bool vertical)
{
    spar.ShapedWork.DeleteContents();
    spar.ShapedParts.DeleteContents();
    if (spar.ShapedFlatPart.type != CAD_OBJ_REGION)
        return;
    CGVKCurves cuts;
    for (const CWingSlot* e : project.WingSlots)
        e->SectionsForShapedSpar(spar, &cuts);
    for (const CWingSlotVert* e : project.WingSlotsVert)
        e->SectionsForShapedSpar(spar, &cuts);
    for (const CWingFairing* e : project.WingFairings)
        if (vertical)
            e->CutShapedSpar(spar, &cuts);
        else
            e->CutLateralShapedSpar(project.Formers, spar, &cuts);
    for (const CWingFairingVert* e : project.WingFairingsVert)
        if (vertical)
            e->CutShapedSpar(spar, &cuts);
        else
            e->CutLateralShapedSpar(project.Formers, spar, &cuts);
    for (const CCanopySlot* e : project.CanopySlots)
        e->SectionsForShapedSpar(spar, &cuts);
    for (const CBox* box : project.Boxes)
    {
        if (!box->APPLY_TO_SHAPED_SPARS)
            continue;
        CPointList3D section;
        const double a = spar.PlateAngle;
        // The box is sectioned by the plane the plate lies in: y = 0 for an upper or lower plate,
        // otherwise the plane through the hinge tilted by PlateAngle. Hinge is a flat point whose
        // y holds a height, hence its place as the third coordinate.
        const bool ok = vertical ? box->GetSection(section, CPoint3D(0, 0, 0), CPoint3D(0, 1, 0))
                                 : box->GetSection(section, CPoint3D(spar.Hinge.x, 0, spar.Hinge.y),
                                                   CPoint3D(std::sin(a), 0, -std::cos(a)));
        if (!ok)
            continue;
        CCadObject poly;
        bool first = true;
        for (const auto& p : section)
        {
            // Section points are brought into plate coordinates. A lateral plate uses the
            // developed X, the length along the tilted plate, and a left one takes y with the
            // opposite sign because the flat part has already been mirrored: a y of 40 becomes
            // -40.
            const double u = vertical ? p->x : spar.GetDevelopedX(p->x, -1);
            const double v = vertical ? p->z : (spar.TipoPosizionamento == CSpar::kLeftShaped ? -p->y : p->y);
            if (first)
                poly.BeginPolylineSized(u, v, section.GetSize() + 1);
            else
                poly.AppendPoint(u, v);
            first = false;
        }
        const CPoint3D& p0 = *section.GetAt(0);
        poly.AppendPoint(vertical ? p0.x : spar.GetDevelopedX(p0.x, -1),
                         vertical ? p0.z : (spar.TipoPosizionamento == CSpar::kLeftShaped ? -p0.y : p0.y));
        CCadObject region;
        if (region.SetRegionFrom(poly, FALSE, FALSE, FALSE))
            cuts.AddCopy(&region, nullptr, kCurrentLayer);
    }
    // Without cutters the flat part is copied as it is, so ShapedWork holds the plate in either
    // case.
    if (cuts.GetSize() > 0)
        spar.ShapedWork.AddDifference(&spar.ShapedFlatPart, &cuts);
    else
        spar.ShapedWork.AddCopy(&spar.ShapedFlatPart, nullptr, kCurrentLayer);
    spar.ShapedWork.SetRegionColorAndTransparencyAll(kPlateColour, 0);
    spar.ShapedParts.Copy(spar.ShapedWork);
    try
    {
        if (spar.ShapedAlleggs.GetSize() > 0)
            spar.ShapedAlleggs.ApplyTo(&spar.ShapedParts, kPlateColour, FALSE);
        if (spar.ShapedSplitLines.GetSize() > 0)
        {
            // The split lines are computed from the uncut flat part and then applied to the parts,
            // so the cut-outs and holes do not enter into their computation.
            spar.ShapedSplitLines.ComputeAllFromEntity(&spar.ShapedFlatPart);
            spar.ShapedSplitLines.ApplyAll(&spar.ShapedParts);
        }
    }
    catch (const std::exception&)
    {
        // A failure in the holes or splits may leave the parts half changed; copying the work
        // plate again drops both steps together and keeps a plate that can be used.
        spar.ShapedParts.Copy(spar.ShapedWork);
    }
    spar.ShapedParts.SetRegionColorAndTransparencyAll(kPlateColour, 0);
    // Splitting and lightening can leave scraps, and pieces with an area below 200 are removed. A
    // lone piece is kept however small it is. Walking from the back keeps the remaining indices
    // valid while items are removed.
    if (spar.ShapedParts.GetSize() > 1)
        for (int i = spar.ShapedParts.GetSize() - 1; i >= 0; --i)
            if (std::fabs(spar.ShapedParts.GetAt(i)->GetArea()) < 200)
                spar.ShapedParts.RemoveAt(i);
}
} // namespace

void CopySparCutsToFormers(CProgetto& project, COrdinate& dense, CSpar& spar);

// TRUE also covers the cases with nothing to build: a missing former, a range under 5 mm, a former
// not found in the dense list or fewer than two edge points. FALSE means non-finite edge values,
// an outline that makes no region or a former that could not be cut; in the last case the plate is
// still completed.
BOOL BuildShapedSpar(CProgetto& project, CSpar& spar)
{
    COrdinate& real = project.Formers;
    COrdinate& dense = SparFormerList(project);
    const COrdinata* S = real.GetAt(spar.IndOrdinataFrom);
    const COrdinata* E = real.GetAt(spar.IndOrdinataTo);
    // Old results are cleared before the first return, so a spar whose range has become unusable
    // does not keep showing its former plate.
    spar.ShapedFlatPart.Clear(FALSE, FALSE);
    spar.ShapedWork.DeleteContents();
    spar.ShapedParts.DeleteContents();
    if (!S || !E || E->PosMM - S->PosMM < 5)
        return TRUE;
    // The spar stores indices into the real formers, while the loops below walk the dense list,
    // where intermediate sections shift the positions. The Ids connect the two.
    const int si = dense.FindIndexById(S->GetId()), ei = dense.FindIndexById(E->GetId());
    if (si < 0 || ei < 0)
        return TRUE;
    const int kind = spar.TipoPosizionamento;
    const bool vertical = kind == CSpar::kUpperShaped || kind == CSpar::kLowerShaped;
    const double up = kind == CSpar::kLowerShaped ? -1 : 1;
    const double tol = CadTolerance();
    std::vector<EdgePoint> edge;
    std::vector<int> at;
    // The vertical plates follow the rendered side outline when no former of the range is
    // an exception; the dense sections otherwise, or while there is no outline.
    std::vector<VERTEX> rendered;
    bool anySkipped = false;
    for (int i = si; i <= ei; ++i)
        anySkipped = anySkipped || Skipped(spar, dense, i);
    // Own is the sheeting on the contour that the plate follows, opposite the one on the far side,
    // which matters only when the plate is nearly as high as the fuselage.
    const int own = up > 0 ? kUpperPart : kLowerPart, opposite = up > 0 ? kLowerPart : kUpperPart;
    if (vertical && !anySkipped)
    {
        const std::vector<VERTEX> side =
            RenderedOutline(up > 0 ? project.SideUpperCurves : project.SideLowerCurves);
        if (side.size() >= 2)
            rendered = ClipToX(side, dense.GetFrontFaceX(si), dense.GetRearFaceX(ei), tol);
    }
    if (!rendered.empty())
    {
        const int from = spar.IndOrdinataFrom, to = spar.IndOrdinataTo;
        const double sheet = KnownSheeting(project, real, from, to, own);
        const double largest = LargestSheeting(project, real, from, to, own);
        const double oppositeSheet = KnownSheeting(project, real, from, to, opposite);
        std::vector<VERTEX> upper = RenderedOutline(project.SideUpperCurves);
        std::vector<VERTEX> lower = RenderedOutline(project.SideLowerCurves);
        double height = S->HeightMM;
        for (const VERTEX& v : rendered)
        {
            EdgePoint p;
            p.X = v.x;
            // For an upper plate at y = 50 with 2 mm sheeting and a fixed height of 10, outer is
            // 48 and inner 50 - (2 + 10) = 38. If the sheeting varies from 1 to 2, sheet is 0 and
            // outer stays at 50 until the runs are cut, which leaves 11 or 10 of height.
            p.outer = v.y - up * sheet;
            if (spar.HeightType == 0)
                p.inner = v.y - up * (largest + spar.FixedHeightMM);
            else
            {
                // The local fuselage height; the previous one where an outline has no point.
                if (upper.size() >= 2 && lower.size() >= 2 && v.x >= upper.front().x - tol &&
                    v.x <= upper.back().x + tol && v.x >= lower.front().x - tol &&
                    v.x <= lower.back().x + tol)
                    height = ValueAt(upper, v.x) - ValueAt(lower, v.x);
                // The share is taken from the bare contour: upper 60 and lower -40 give a height
                // of 100, so 0.3 puts inner at 30. Above 0.9 the inner edge comes close to the far
                // contour and is pulled back by its sheeting: a share of 1 with 2 mm gives -40 + 2
                // = -38.
                p.inner = v.y - up * spar.PropHeightPerc * height;
                if (spar.PropHeightPerc > 0.9)
                    p.inner += up * oppositeSheet;
            }
            edge.push_back(p);
        }
    }
    else if (vertical)
    {
        const double sheet = KnownSheeting(project, real, spar.IndOrdinataFrom, spar.IndOrdinataTo, own);
        for (int i = si; i <= ei; ++i)
        {
            COrdinata* f = dense.GetAt(i);
            if (Skipped(spar, dense, i))
                continue;
            CRectD r;
            f->Shape.GetExtents(&r);
            // The probe runs along x = 0 of the section. The highest crossing is the contour for
            // an upper plate and the lowest for a lower one; openings inside the outline only add
            // crossings between the two.
            const std::vector<double> v = Crossings(f->Shape, 0, r.bottom - 10, 0, r.top + 10, true);
            if (v.empty())
                continue;
            EdgePoint p;
            p.X = dense.GetPlacementX(i) + (i == si ? tol : i == ei ? -tol : 0);
            p.outer = (up > 0 ? v.back() : v.front()) - up * sheet;
            const double h = spar.HeightType == 0 ? spar.FixedHeightMM : spar.PropHeightPerc * f->HeightMM;
            // Here the height is counted from the edge under the sheeting, for the fixed and the
            // proportional setting alike.
            p.inner = p.outer - up * h;
            edge.push_back(p);
        }
    }
    else
    {
        const double x0 = dense.GetFrontFaceX(si), x1 = dense.GetRearFaceX(ei);
        // The tilt comes from the placements of the two end formers, while hinge and end point lie
        // on their outer faces. Heights of 10 and 40 over 400 mm give atan2(30, 400), about 4.3
        // degrees.
        spar.PlateAngle =
            std::atan2(spar.PosYMM_To - spar.PosYMM_From, dense.GetPlacementX(ei) - dense.GetPlacementX(si));
        spar.Hinge = MakeVertex(x0, spar.PosYMM_From);
        spar.PlateEnd = MakeVertex(x1, spar.PosYMM_To);
        // A lateral plate lies between the two sheeted contours, so it takes the mean of both: 2
        // above and 1 below give 1.5. A part whose thickness varies counts as 0.
        const double sheet =
            (KnownSheeting(project, real, spar.IndOrdinataFrom, spar.IndOrdinataTo, kUpperPart) +
             KnownSheeting(project, real, spar.IndOrdinataFrom, spar.IndOrdinataTo, kLowerPart)) /
            2;
        for (int i = si; i <= ei; ++i)
        {
            COrdinata* f = dense.GetAt(i);
            if (Skipped(spar, dense, i))
                continue;
            const double X = dense.GetPlacementX(i);
            const double y = spar.GetPlateHeightAt(X);
            CRectD r;
            f->Shape.GetExtents(&r);
            // Only the half from x = 0 to the right is probed, for left plates too, and the
            // outermost crossing is the side contour. This keeps the values positive for the slot
            // loop; the left plate gets its side by the mirroring after it.
            const std::vector<double> v = Crossings(f->Shape, 0, y, r.right + 10, y, false);
            if (v.empty())
                continue;
            EdgePoint p;
            p.X = spar.GetDevelopedX(X, -1) + (i == si ? tol : i == ei ? -tol : 0);
            p.outer = v.back();
            if (spar.HeightType == 0)
                p.inner = p.outer - (sheet + spar.FixedHeightMM);
            else
                p.inner = spar.PropHeightPerc > 0.49 ? 0 : p.outer * (1 - 2 * spar.PropHeightPerc);
            edge.push_back(p);
        }
    }
    // One bad value would spoil the whole outline, so all points are checked before any region is
    // made from them.
    for (const EdgePoint& p : edge)
        if (!std::isfinite(p.X) || !std::isfinite(p.outer) || !std::isfinite(p.inner))
            return FALSE;
    if (edge.size() < 2)
        return TRUE;
    // A plate that cannot be made a region is no success.
    if (!BuildPlate(spar, edge, up))
    {
        spar.ShapedFlatPart.Clear(FALSE, FALSE);
        return FALSE;
    }
    if (!rendered.empty())
    {
        const int from = spar.IndOrdinataFrom, to = spar.IndOrdinataTo;
        // The skin has to go before the slot loop, because that loop measures the plate's real
        // edges to place the slot level.
        if (SheetingDiffers(project, real, from, to, own))
            CutSheetingRuns(spar.ShapedFlatPart, real, from, to, own, rendered, up);
        // Only a proportional plate above 0.9 reaches the opposite skin. Seen from that contour,
        // inward is the other way, hence the reversed sign.
        if (spar.HeightType == 1 && spar.PropHeightPerc > 0.9 &&
            SheetingDiffers(project, real, from, to, opposite))
        {
            const std::vector<VERTEX> other =
                RenderedOutline(up > 0 ? project.SideLowerCurves : project.SideUpperCurves);
            if (other.size() >= 2)
                CutSheetingRuns(spar.ShapedFlatPart, real, from, to, opposite, other, -up);
        }
    }
    BOOL ok = TRUE;
    for (int i = si; i <= ei; ++i)
    {
        COrdinata* f = dense.GetAt(i);
        const double X = vertical ? dense.GetPlacementX(i) : spar.GetDevelopedX(dense.GetPlacementX(i), -1);
        CRectD r;
        // The extents are read again for each former because the slots cut so far may have changed
        // the plate.
        spar.ShapedFlatPart.GetExtents(&r);
        // The end sections' edge points lie a tolerance inside the plate: probe there.
        const double px = std::clamp(X, r.left + tol / 2, r.right - tol / 2);
        const std::vector<double> v = Crossings(spar.ShapedFlatPart, px, r.bottom - 10, px, r.top + 10, true);
        if (v.size() < 2)
            continue;
        // The crossings ascend, so for a lower plate, whose contour is at the bottom, the two ends
        // change roles. Everything after this uses inner and outer without regard to the kind.
        const double inner = vertical && up < 0 ? v.back() : v.front();
        const double outer = vertical && up < 0 ? v.front() : v.back();
        // The level divides the height between the two crossed slots: the plate is opened from its
        // inner edge up to it, and the former is handed the part from there past the contour. With
        // inner 38, outer 48 and a share of 0.5 it lies at 43.
        const double level = inner + spar.SlotHeightPerc * (outer - inner);
        if (!f->Densified && f->Shape.type != 0)
        {
            const double half = f->SpessoreMM / 2;
            // The slot is as wide as the former: thickness 3 at X = 100 gives 98.5 to 101.5. At an
            // end former without added material the plate stops at the former's face, so the slot
            // is run 10 further out, here from 88.5, and no sliver remains beside it.
            const double x0 =
                X - half - (i == si && !(spar.ADD_MATERIAL_FRONT && spar.LenMaterialFrontMM >= tol) ? 10 : 0);
            const double x1 =
                X + half + (i == ei && !(spar.ADD_MATERIAL_REAR && spar.LenMaterialRearMM >= tol) ? 10 : 0);
            // The slot must open at the inner edge, so it reaches far beyond it: inner 38, outer
            // 48 and a former height of 100 give 38 - 10 - 100 = -72. For a lower plate the reach
            // lies above the level, which is why the corners are sorted by min and max.
            const double reach = vertical ? inner - (outer - inner) - f->HeightMM * (up > 0 ? 1 : -1) : -10;
            CutPlate(spar.ShapedFlatPart, x0, std::min(level, reach), x1, std::max(level, reach));
        }
        // Going 10 past the outer edge lets the former's slot open at the contour instead of
        // ending exactly on it.
        const double beyond = outer + (outer > inner ? 10 : -10);
        try
        {
            const BOOL cut =
                vertical ? f->BuildShapedSparUpperLower(&spar, level, beyond, outer, level)
                         : f->BuildShapedSparSide(&spar, spar.GetPlateHeightAt(dense.GetPlacementX(i)), level,
                                                  beyond, outer, level);
            if (!cut)
                ok = FALSE;
        }
        catch (const std::exception&)
        {
            // One former that fails marks the result but does not stop the loop, so the others are
            // still slotted.
            ok = FALSE;
        }
    }
    // Mirroring about the x axis waits until all slots are made, since the loop computes with the
    // contour on the positive side, and precedes Finish, which converts box sections to the
    // mirrored side.
    if (kind == CSpar::kLeftShaped)
        spar.ShapedFlatPart.Mirror(MakeVertex(0, 0), MakeVertex(1, 0));
    CopySparCutsToFormers(project, dense, spar);
    spar.ResolveFormerRange(&real);
    for (int k = 0; k < project.FormersAngled.GetSize(); ++k)
    {
        COrdinataAngled* a = project.FormersAngled.GetAt(k);
        // The angled formers take their turn while the flat part can still change; whatever
        // reached it after Finish would be absent from ShapedWork and ShapedParts.
        a->ApplySparSlot(project, &dense, &spar);
        a->ApplyToShapedSpar(&spar);
    }
    spar.ShapedFlatPart.SetRegionFillColor(kPlateColour);
    spar.ShapedFlatPart.SetRegionTransparency(50);
    Finish(project, spar, vertical);
    return ok;
}

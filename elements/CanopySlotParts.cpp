// A canopy slot's covers, cutting jig and mold, and its objects in the 3D preview.
#include "core/ModelProgress.h"
#include "core/Polyline3D.h"
#include "core/Segment.h"
#include "core/Transform3D.h"
#include "drawgeom/CurveServices.h"
#include "drawgeom/Extrusion.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "elements/Group3D.h"
#include "elements/PlaneSections.h"
#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"
#include "stl/StlBoolean.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr short kCoverFill = 140;
constexpr short kJigFill = 3;
// The density and the points around of the fuselage mold the covers are cut from.
constexpr int kMoldDensity = 50;
constexpr int kMoldAround = 500;

bool IsRegion(const CCadObject& o)
{
    return o.GetType() == CAD_OBJ_REGION;
}

CRectD Extents(const CCadObject& o)
{
    CRectD r;
    // GetExtents is not const, hence the cast on an object that callers hand over as const.
    const_cast<CCadObject&>(o).GetExtents(&r);
    return r;
}

// The piece of largest area of the container into out; false when it holds none.
bool KeepLargest(const CGVKCurves& pieces, CCadObject& out)
{
    CCadObject* best = nullptr;
    double area = 0;
    for (CCadObject* o : pieces)
    {
        // The absolute value makes the choice independent of the sign of the area. With equal
        // areas the first piece wins, and a region of zero area is not chosen.
        const double a = std::fabs(o->GetArea());
        if (IsRegion(*o) && a > area)
        {
            area = a;
            best = o;
        }
    }
    if (!best || !(area > 0))
        return false;
    // The caller gets a copy, because best points into a container that is usually a local of the
    // calling function.
    out.Copy(*best);
    return true;
}

// The region of the rectangle with the corner and the signed sizes; false when it cannot be.
bool RectangleRegion(double x, double y, double w, double h, CCadObject* out)
{
    // The sizes may be negative, so the limit is tested on their absolute values. A height of -800
    // from y = 500 gives the band from -300 to 500, which is how the covers cut away what lies
    // below a slot point.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) ||
        std::fabs(w) < 1e-9 || std::fabs(h) < 1e-9)
        return false;
    CCadObject line;
    line.BeginPolylineSized(x, y, 5);
    line.AppendPoint(x + w, y);
    line.AppendPoint(x + w, y + h);
    line.AppendPoint(x, y + h);
    line.AppendPoint(x, y);
    return out->SetRegionFrom(line, TRUE, FALSE, FALSE) != FALSE;
}

void Extrude(const CCadObject& region, CPolylineList3D* target, double start, double depth, int axis,
             COLORREF first, COLORREF second, const CString& name)
{
    // Start and depth are signed: a negative depth extrudes towards the lower side of start. The
    // region itself stays as it is, since a copy is extruded.
    CExtrusionParams p;
    p.target = target;
    p.z = start;
    p.thickness = depth;
    p.axis = axis;
    p.capColor = first;
    p.wallColor = second;
    p.bottomCap = p.topCap = TRUE;
    p.name = name;
    CCadObject copy;
    copy.Copy(region);
    copy.ExtrudeToTriangles(p);
}

// The parts from first on transformed, named and shown or hidden.
void Finish(CPolylineList3D& list, int first, const CTransform3D& t, const CString& name, int visible)
{
    // first has to be the list size taken before Extrude was called. A smaller value would
    // transform parts placed earlier a second time.
    for (int i = first; i < list.GetSize(); ++i)
    {
        CPolyline3D* p = list.GetAt(i);
        for (const auto& v : p->vertices)
            t.TransformPoint(*v);
        p->name = name;
        p->visible = visible;
    }
}

double SlotSlope(const CCanopySlot& s)
{
    // The slope of the line from the front to the rear slot point, in radians. A rear point 100
    // further along and 100 higher gives pi / 4; atan2 also copes with points at the same x.
    return std::atan2(s.PRearMM.y - s.PFrontMM.y, s.PRearMM.x - s.PFrontMM.x);
}
} // namespace

// Replaces the region by the largest piece of its offset. Distances below 0.1 count as no offset,
// so 0.05 returns TRUE with the region untouched. When the offset leaves no usable piece the
// region is emptied, so callers must not go on using it after FALSE, except that a distance that
// is not finite leaves it unchanged.
BOOL OffsetRegionKeepLargest(CCadObject& region, double distance)
{
    if (!std::isfinite(distance))
        return FALSE;
    if (std::fabs(distance) < 0.1)
        return TRUE;
    CGVKCurves out;
    if (region.OffsetRegionInto(&out, distance, FALSE) <= 0 && out.GetSize() == 0)
    {
        if (out.GetSize() == 0 && region.GetType() == CAD_OBJ_REGION)
            region.Clear(FALSE, FALSE);
        return FALSE;
    }
    CCadObject largest;
    if (!KeepLargest(out, largest))
    {
        region.Clear(FALSE, FALSE);
        return FALSE;
    }
    region.Copy(largest);
    return TRUE;
}

// Cuts b out of a and keeps one piece, so smaller leftovers on the far side of the cut are
// dropped. The result is gathered in locals and out is written last: on failure it keeps its
// former content.
BOOL SubtractKeepLargest(const CCadObject& a, const CCadObject& b, CCadObject& out)
{
    if (!IsRegion(a) || !IsRegion(b))
        return FALSE;
    CGVKCurves cut;
    cut.AddCopy(&b, nullptr, kKeepLayer);
    CGVKCurves pieces;
    if (!pieces.AddDifference(&a, &cut))
        return FALSE;
    CCadObject largest;
    if (!KeepLargest(pieces, largest))
        return FALSE;
    out.Copy(largest);
    return TRUE;
}

// Slices the mold with a plane through p that is tilted by angle, and turns the section into a
// region. The y of a side view point is the height in the model, which is why it goes in as the
// third coordinate. A null mold is caught here, so the cover builders pass theirs on unchecked.
BOOL CCanopySlot::MoldSection(CStlSolid* mold, VERTEX p, double angle, CCadObject* out) const
{
    if (!mold || !out || !std::isfinite(angle))
        return FALSE;
    CCadObject outline;
    if (!SliceSolidAtX(mold, CPoint3D(p.x, 0, p.y), angle, &outline))
        return FALSE;
    const double tol = CadTolerance();
    outline.MergeStraightRuns(tol / 2);
    outline.FlattenArcs(tol);
    if (!out->SetRegionFrom(outline, TRUE, FALSE, FALSE))
    {
        out->Clear(FALSE, FALSE);
        return FALSE;
    }
    return TRUE;
}

// The order matters. The covers are sliced from the mold, the vertical strip takes its length from
// the rear cover, and the end plates need both their cover and the strip, into which they cut
// their slots. The result reports the two end plates only; a cover that could not be built stays
// empty, and its plate is then left out without an error.
BOOL CCanopySlot::BuildCoversAndJig(CProgetto* project)
{
    if (!project)
        return FALSE;
    project->CreateMold(&Mold, kMoldDensity, kMoldAround);
    CStlSolid* mold = Mold.solids.GetAt(0);
    BuildCover(mold, 0, PFrontMM, AngleFront);
    BuildBottomCover(mold);
    BuildCover(mold, 2, PRearMM, AngleRear);
    for (int i = 0; i < 3; ++i)
        ApplyCoverCutOuts(i);
    BuildVerticalJigElement(project);
    const BOOL front = BuildEndJigElement(mold, 0, PFrontMM, AngleFront);
    const BOOL rear = BuildEndJigElement(mold, 2, PRearMM, AngleRear);
    return front && rear;
}

// Builds the front (0) or rear (2) cover: the mold section at the slot point, enlarged, with the
// part below p.y cut off. The cover is emptied first, so a failure leaves something that the
// IsRegion tests of the later steps recognise.
BOOL CCanopySlot::BuildCover(CStlSolid* mold, int type, VERTEX p, double angle)
{
    if (type != 0 && type != 2)
        return FALSE;
    Covers[type].Clear(FALSE, FALSE);
    CCadObject r;
    if (!MoldSection(mold, p, -angle, &r) || !OffsetRegionKeepLargest(r, CoversEnlargeMM[type]))
        return FALSE;
    // The extents are taken after the enlargement, and the cut comes last, so the lower edge stays
    // at p.y whatever the enlargement is. For a section 600 wide and 400 high the rectangle runs
    // from x = -600 to 600 and 800 downwards.
    const CRectD e = Extents(r);
    const double w = e.Width(), h = e.Height();
    CCadObject below;
    if (!RectangleRegion(-w, p.y, 2 * w, -2 * h, &below) || !SubtractKeepLargest(r, below, Covers[type]))
        return FALSE;
    Covers[type].SetRegionFillColor(kCoverFill);
    return TRUE;
}

// Builds the cover along the line between the two slot points. A tilt of pi / 2 - s lays the
// slicing plane along that line: with s = 0 it is horizontal. In the section y then runs along the
// line, starting at PFrontMM.y.
BOOL CCanopySlot::BuildBottomCover(CStlSolid* mold)
{
    Covers[1].Clear(FALSE, FALSE);
    const double s = SlotSlope(*this);
    // The length of the cover. Points (1000, 200) and (1400, 500) give 500, so the two rectangles
    // below leave the section between y = 200 and y = 700.
    const double l = std::hypot(PRearMM.x - PFrontMM.x, PRearMM.y - PFrontMM.y);
    CCadObject r;
    if (!MoldSection(mold, PFrontMM, kPi / 2 - s, &r) || !OffsetRegionKeepLargest(r, CoversEnlargeMM[1]))
        return FALSE;
    const CRectD e = Extents(r);
    const double w = e.Width(), h = e.Height();
    CCadObject below, beyond, first, cover;
    if (!RectangleRegion(-w, PFrontMM.y, 2 * w, -2 * h, &below) || !SubtractKeepLargest(r, below, first) ||
        !RectangleRegion(-w, PFrontMM.y + l, 2 * w, 2 * h, &beyond) ||
        !SubtractKeepLargest(first, beyond, cover))
        return FALSE;
    VERTEX pivot;
    pivot.x = PFrontMM.x;
    pivot.y = PFrontMM.y;
    // The cover is stored turned by a quarter about the front point. AddToPreview3D turns it back
    // about the same point before extruding, so both places have to change together.
    cover.Rotate(pivot, -kPi / 2);
    Covers[1].Copy(cover);
    Covers[1].SetRegionFillColor(kCoverFill);
    return TRUE;
}

// Derives CoversCut from Covers, which itself stays whole, so the cut-outs can be applied again
// without slicing the mold. With no cut-outs, or no cover, the plain copy is the result and counts
// as success.
BOOL CCanopySlot::ApplyCoverCutOuts(int type)
{
    if (type < 0 || type > 2)
        return FALSE;
    CoversCut[type].Copy(Covers[type]);
    if (!IsRegion(CoversCut[type]) || CoversAlleggs[type].GetSize() == 0)
        return TRUE;
    // The limit is lent to the cut-outs for the duration of ApplyTo and taken back right after it,
    // before any return, so they do not keep a pointer to the cover.
    for (int i = 0; i < CoversAlleggs[type].GetSize(); ++i)
        CoversAlleggs[type].GetAt(i)->limitEntity = &Covers[type];
    CGVKCurves parts;
    parts.AddCopy(&CoversCut[type], nullptr, kCurrentLayer);
    CoversAlleggs[type].ApplyTo(&parts, kCoverFill, FALSE);
    for (int i = 0; i < CoversAlleggs[type].GetSize(); ++i)
        CoversAlleggs[type].GetAt(i)->limitEntity = nullptr;
    CCadObject largest;
    if (!KeepLargest(parts, largest))
    {
        CoversCut[type].Clear(FALSE, FALSE);
        return FALSE;
    }
    CoversCut[type].Copy(largest);
    return TRUE;
}

// Joins the project's upper side curves into one polyline, in the order of the container. That
// order matters, because the join expects the next piece to start where the profile ends. Erased
// curves and curves without segments are skipped; FALSE means that no usable curve was found.
BOOL CCanopySlot::BuildUpperProfile(CProgetto* project, CCadObject& out) const
{
    out.Clear(FALSE, FALSE);
    if (!project)
        return FALSE;
    const double tol = CadTolerance();
    bool first = true;
    for (CCadObject* o : project->SideUpperCurves)
    {
        if (o->IsErased())
            continue;
        CSegmentPath path;
        if (!o->GetSegments(&path, TRUE) || path.GetSize() == 0)
            continue;
        // Every piece as a polyline of its drawn curve (splines included), arcs flattened.
        CCadObject copy;
        copy.BeginPolyline(path.GetSegment(0)->startX, path.GetSegment(0)->startY);
        for (INT_PTR i = 0; i < path.GetSize(); ++i)
            copy.AppendSegment(*path.GetSegment(i));
        copy.FlattenArcs(tol);
        if (first)
        {
            out.Copy(copy);
            first = false;
        }
        else
            JoinToPolyline(&out, &copy, false, false);
    }
    return first ? FALSE : TRUE;
}

// Builds the long strip of the jig: the upper profile as its lower edge and the same profile
// raised by the jig height as its upper edge. It reads Covers[2], so the rear cover has to be
// built before; without one its height counts as zero.
BOOL CCanopySlot::BuildVerticalJigElement(CProgetto* project)
{
    JigParts[1].Clear(FALSE, FALSE);
    const double j = CuttingJigHeightMM;
    if (!project || !std::isfinite(j) || !(j > 0.0))
        return FALSE;
    CCadObject profile;
    if (!BuildUpperProfile(project, profile))
        return FALSE;
    const double h = (IsRegion(Covers[2]) ? Extents(Covers[2]).Height() : 0.0) + j;
    // The strip has to reach past a rear plate leaning by AngleRear. With a rear cover 260 high
    // and a jig height of 40, h is 300; a tangent of 0.5 adds 150, then come 10 more, so a rear
    // point at x = 2000 ends the strip at 2160. The absolute value gives the same reach for either
    // lean.
    const double xEnd = std::fabs(std::tan(AngleRear)) * h + 10.0 + PRearMM.x;
    VERTEX e;
    if (!GetCurvePointAtX(profile, xEnd, &e) || !profile.TrimEndAtXY(e.x, e.y))
        return FALSE;
    // The strip starts at the first former when that one stands behind the start of the profile;
    // otherwise the profile keeps its own start.
    if (project->Formers.GetSize() > 0 && project->Formers.GetAt(0)->PosMM > 0.1)
    {
        VERTEX s;
        if (!GetCurvePointAtX(profile, project->Formers.GetAt(0)->PosMM, &s) ||
            !profile.TrimStartAtXY(s.x, s.y))
            return FALSE;
    }
    CCadObject top;
    top.Copy(profile);
    top.Move(0, j);
    // The join takes the appended curve as starting where the profile ends: the riser at the
    // end is put in first, or the strip's end would run slanted.
    GeoPoint riser;
    if (!top.GetEndPoint(1, &riser))
        return FALSE;
    // From here the outline goes up the riser, back along the raised copy and down to the start.
    // For a profile ending at (2160, 500) and a jig height of 40 the riser point is (2160, 540).
    profile.AppendPoint(riser.x, riser.y);
    if (!JoinToPolyline(&profile, &top, false, true))
        return FALSE;
    GeoPoint start;
    if (!profile.GetEndPoint(0, &start))
        return FALSE;
    // Closes the outline at the front before it is made into a region.
    profile.AppendPoint(start.x, start.y);
    if (!JigParts[1].SetRegionFrom(profile, TRUE, FALSE, FALSE))
    {
        JigParts[1].Clear(FALSE, FALSE);
        return FALSE;
    }
    JigParts[1].SetRegionFillColor(kJigFill);
    return TRUE;
}

// Builds the plate that stands across the fuselage at one slot end and cuts the matching slot into
// the strip. It changes JigParts[1] as well as its own part, so the strip must be built anew
// before the plates are. A missing cover or one of negligible size gives no plate and still
// returns TRUE.
BOOL CCanopySlot::BuildEndJigElement(CStlSolid* mold, int type, VERTEX p, double angle)
{
    if (type != 0 && type != 2)
        return FALSE;
    JigParts[type].Clear(FALSE, FALSE);
    if (!IsRegion(Covers[type]))
        return TRUE;
    const double t = CuttingJigThicknessMM, j = CuttingJigHeightMM;
    if (!std::isfinite(t) || !(t > 0.0) || !std::isfinite(j) || !(j > 0.0) ||
        std::fabs(std::cos(angle)) < 1e-6)
        return FALSE;
    // A level strip of height j measured along a plate leaning by angle: 40 at 60 degrees gives
    // 80. This value stays in use when the line below does not cross the strip twice. The cosine
    // was tested above, so the division cannot be by zero.
    double d = j / std::cos(angle);
    const CRectD ce = Extents(Covers[type]);
    const double coverH = ce.Height(), coverW = ce.Width();
    // Where the leaning edge line meets the strip: the strip's height along the plate.
    if (IsRegion(JigParts[1]))
    {
        const double len = 2 * coverH + 4 * j;
        VERTEX a, b;
        a.x = p.x;
        a.y = p.y;
        // An angle of 0 points straight up, and other angles lean from there.
        b.x = p.x + len * std::cos(angle + kPi / 2);
        b.y = p.y + len * std::sin(angle + kPi / 2);
        CCadObject line;
        line.SetLine(a, b, CAD_OBJ_LINE);
        CVertexList hits;
        line.Intersect(&JigParts[1], &hits, FALSE);
        std::vector<VERTEX> v;
        for (INT_PTR i = 0; i < hits.GetSize(); ++i)
            v.push_back(*hits.GetAt(i));
        // Sorted by height, the first and last hit are the strip's lower and upper edge along the
        // plate. Hits at (2000, 500) and (2030, 540) give d = 50.
        std::sort(v.begin(), v.end(), [](const VERTEX& l, const VERTEX& r) { return l.y < r.y; });
        if (v.size() >= 2)
            d = std::hypot(v.back().x - v.front().x, v.back().y - v.front().y);
    }
    if (coverW < 0.1 || coverH < 0.1)
        return TRUE;
    // The plate is wider than the cover by the jig height, half of it on each side: a cover 500
    // wide and a jig height of 40 give a plate from -270 to 270.
    const double hw = (coverW + j) * 0.5;
    // The corner radius shrinks on a small plate.
    const double radius = std::min(2.0, std::min(2 * hw, coverH + d) / 2 - 1.0);
    CCadObject outline, plate, saddle, section, notch;
    VERTEX corner;
    corner.x = -hw;
    corner.y = p.y;
    if (radius > 0.0)
        outline.SetRoundedRectangle(corner, 2 * hw, coverH + d, radius);
    else
        outline.SetRectangle(corner, 2 * hw, coverH + d, 0.0, 0.0);
    if (!plate.SetRegionFrom(outline, TRUE, FALSE, FALSE))
        return FALSE;
    // The section is taken in the cover's plane but without its enlargement, so the lower edge of
    // the plate follows the mold surface itself.
    if (!MoldSection(mold, p, -angle, &section) || !SubtractKeepLargest(plate, section, saddle))
        return FALSE;
    // Plate and strip interlock, each cut for half of the crossing height d. The plate is notched
    // up to d / 2 above ce.top, and the strip's slot further down starts at coverH + d / 2. With
    // p.y = 500, a cover 300 high and d = 40 that slot starts at 820, before it is turned.
    if (!RectangleRegion(-t / 2, ce.top - 10.0, t, d / 2 + 10.0, &notch) ||
        !SubtractKeepLargest(saddle, notch, JigParts[type]))
    {
        JigParts[type].Clear(FALSE, FALSE);
        return FALSE;
    }
    // The strip's matching slot: the rear plate stands behind its slot point, the front one
    // in front of it.
    VERTEX at = p;
    if (type == 2)
        at.x -= t;
    CCadObject strip;
    if (RectangleRegion(at.x, at.y + coverH + d / 2, t, d, &strip))
    {
        // Turned about its own corner, so the slot leans like the plate while its foot stays at
        // the slot point.
        strip.Rotate(at, angle);
        CCadObject slotted;
        // The strip is replaced only when the cut succeeds. The rear plate is built after the
        // front one and so works on the strip that already has the front slot.
        if (IsRegion(JigParts[1]) && SubtractKeepLargest(JigParts[1], strip, slotted))
            JigParts[1].Copy(slotted);
    }
    JigParts[type].SetRegionFillColor(kJigFill);
    if (IsRegion(JigParts[1]))
        JigParts[1].SetRegionFillColor(kJigFill);
    return TRUE;
}

// Fills MoldParts by one of two ways: the solid mold cut with the slot, or the surface meshes cut
// with it. SlotSolid must exist by then, and the bulk way also needs the Mold that
// BuildCoversAndJig creates. With CREATE_STL off the parts are emptied and that counts as success.
BOOL CCanopySlot::BuildMold(CProgetto* project)
{
    MoldParts.solids.RemoveAll();
    if (!CREATE_STL)
        return TRUE;
    return BULK_STL ? BuildMoldBulk() : BuildMoldShell(project);
}

BOOL CCanopySlot::BuildMoldBulk()
{
    CStlSolid* slot = SlotSolid.solids.GetAt(0);
    CStlSolid* mold = Mold.solids.GetAt(0);
    if (!slot || !mold)
        return FALSE;
    CModelProgressCounter progress(LoadResString(64962), 2);
    progress.Next();
    CStlBoolean boolean;
    boolean.ShowMessages = 0;
    boolean.ClearResult = 0;
    if (!boolean.Intersection(mold, slot, &MoldParts.solids, 0))
    {
        MoldParts.solids.RemoveAll();
        return FALSE;
    }
    progress.Next();
    return TRUE;
}

// Cuts the upper and lateral meshes with the slot solid, mirrors the lateral pieces and, if the
// user agrees, joins them all to the upper one. The pieces are gathered in local lists, so an
// intersection that fails leaves MoldParts as empty as BuildMold made it.
BOOL CCanopySlot::BuildMoldShell(CProgetto* project)
{
    CStlSolid* slot = SlotSolid.solids.GetAt(0);
    if (!slot || !project)
        return FALSE;
    // These are references into the project: meshes built just below show up in the same lists,
    // and the sizes are read again after that.
    CStlSolidList& lateral = project->SideBaseMesh[0].solids;
    CStlSolidList& upper = project->UpperBaseMesh.solids;
    if (lateral.GetSize() == 0)
        project->MakeSideMeshes();
    if (upper.GetSize() == 0)
        project->BuildUpperSideMeshes();
    if (lateral.GetSize() == 0 && upper.GetSize() == 0)
        return FALSE;
    const int u = upper.GetSize(), l = lateral.GetSize();
    CModelProgressCounter progress(LoadResString(64962), u + l + 1);
    CStlBoolean boolean;
    boolean.ShowMessages = 0;
    boolean.ClearResult = 0;
    CStlSolidList upperPieces, lateralPieces;
    for (int i = 0; i < u; ++i)
    {
        progress.Next();
        if (!boolean.Intersection(upper.GetAt(i), slot, &upperPieces, 0))
            return FALSE;
    }
    for (int i = 0; i < l; ++i)
    {
        progress.Next();
        if (!boolean.Intersection(lateral.GetAt(i), slot, &lateralPieces, 0))
            return FALSE;
    }
    progress.Next();
    // The mirror images of the lateral pieces across the symmetry plane.
    const int present = lateralPieces.GetSize();
    // The count is fixed before the loop, because each pass appends a twin to the same list;
    // testing the live size would never end.
    for (int i = 0; i < present; ++i)
    {
        CStlSolid* twin = lateralPieces.AddCopy(*lateralPieces.GetAt(i));
        CTransform3D mirror;
        mirror.MirrorYAbout(0.0, false);
        twin->facets.Transform(mirror);
        // Mirroring turns the facets inside out, so they are flipped to face outwards again.
        twin->facets.FlipAll();
        twin->InvalidateCache();
    }
    if (upperPieces.GetSize() == 0)
    {
        MoldParts.solids.Append(lateralPieces);
        return TRUE;
    }
    if (lateralPieces.GetSize() == 0)
    {
        MoldParts.solids.Append(upperPieces);
        return TRUE;
    }
    // Joining is offered for a single upper piece only. One upper and one lateral piece reach the
    // question as 1 and 2, since the mirror twin is already counted.
    if (upperPieces.GetSize() > 1)
    {
        MoldParts.solids.Append(lateralPieces);
        MoldParts.solids.Append(upperPieces);
        return TRUE;
    }
    const CString question =
        FormatString(LoadResString(64965).GetString(), upperPieces.GetSize(), lateralPieces.GetSize());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        MoldParts.solids.Append(lateralPieces);
        MoldParts.solids.Append(upperPieces);
        return TRUE;
    }
    // The upper piece 0.2 mm down, then each lateral piece joined to what was joined so far;
    // a union that fails keeps the joined part and the pieces it could not take.
    CStlSolid* piece = upperPieces.GetAt(0);
    CTransform3D down;
    down.Translate(0, 0, -0.2, false);
    piece->Transform(down);
    CStlSolidList joined;
    joined.AddCopy(*piece);
    CStlSolidList left;
    CModelProgressCounter unions(LoadResString(64962), lateralPieces.GetSize());
    for (int i = 0; i < lateralPieces.GetSize(); ++i)
    {
        unions.Next();
        CStlSolidList result;
        if (joined.GetSize() > 0 && boolean.Union(lateralPieces.GetAt(i), joined.GetAt(0), &result, 1) &&
            result.GetSize() > 0)
        {
            joined.RemoveAll();
            joined.Append(result);
        }
        else
            left.AddCopy(*lateralPieces.GetAt(i));
    }
    MoldParts.solids.Append(joined);
    MoldParts.solids.Append(left);
    return TRUE;
}

// Each flat part is extruded and then turned about its slot point into the place it was sliced at.
// Covers and jig parts that are not to be shown are still added, with visible set to 0.
void CCanopySlot::AddToPreview3D(CSceneData3D* scene, BOOL selected, BOOL coversVisible,
                                 BOOL jigVisible) const
{
    if (!scene)
        return;
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(8), true);
    if (!group)
        return;
    CPolylineList3D& list = group->polylines;
    const double s = SlotSlope(*this);
    const COLORREF cover = selected ? RGB(255, 0, 0) : RGB(0, 191, 255);
    struct Placement
    {
        double start, depth, pivotX, pivotZ, turn;
    };
    // The turns repeat the angles given to MoldSection for the three covers. If one is changed
    // without the other, a cover no longer lies in the plane it was cut from.
    const Placement covers[3] = {
        {PFrontMM.x, CoversThicknessMM[0], PFrontMM.x, PFrontMM.y, -AngleFront},
        {PFrontMM.x, -CoversThicknessMM[1], PFrontMM.x, PFrontMM.y, kPi / 2 - s},
        {PRearMM.x, -CoversThicknessMM[2], PRearMM.x, PRearMM.y, -AngleRear},
    };
    for (int i = 0; i < 3; ++i)
    {
        if (!IsRegion(CoversCut[i]))
            continue;
        CCadObject outline;
        outline.Copy(CoversCut[i]);
        if (i == 1)
        {
            VERTEX pivot;
            pivot.x = PFrontMM.x;
            pivot.y = PFrontMM.y;
            outline.Rotate(pivot, kPi / 2);
        }
        const Placement& c = covers[i];
        const int first = list.GetSize();
        Extrude(outline, &list, c.start, c.depth, 3, cover, cover, GetPartName(i));
        CTransform3D t;
        t.RotateYAbout(c.turn, c.pivotX, 0, c.pivotZ, false);
        Finish(list, first, t, GetPartName(i), coversVisible ? 1 : 0);
    }
    const double t = CuttingJigThicknessMM;
    for (int i = 0; i < 3; ++i)
    {
        if (!IsRegion(JigParts[i]))
            continue;
        const int first = list.GetSize();
        CTransform3D place;
        if (i == 1)
        {
            Extrude(JigParts[i], &list, 0, t, 1, RGB(0, 255, 0), RGB(0, 64, 0), GetJigPartName(i));
            // Centres the strip on the symmetry plane: a thickness of 6 runs from -3 to 3, which
            // matches the notch that the plates have around x = 0.
            place.Translate(0, -t / 2, 0, false);
        }
        else
        {
            const VERTEX& p = i == 0 ? PFrontMM : PRearMM;
            // The front plate grows towards the rear and the rear plate towards the front, the
            // same sides that BuildEndJigElement uses for the strip's slots.
            Extrude(JigParts[i], &list, p.x, i == 0 ? t : -t, 3, RGB(0, 255, 0), RGB(0, 64, 0),
                    GetJigPartName(i));
            place.RotateYAbout(i == 0 ? -AngleFront : -AngleRear, p.x, 0, p.y, false);
        }
        Finish(list, first, place, GetJigPartName(i), jigVisible ? 1 : 0);
    }
    const int n = MoldParts.solids.GetSize();
    for (int i = 0; i < n; ++i)
    {
        CSolid3D* solid = group->solids.AddNew();
        solid->name = LoadResString(64961);
        if (n > 1)
            solid->name += FormatString(" #%i", i + 1);
        solid->color = RGB(0, 255, 255);
        solid->SetFacets(MoldParts.solids.GetAt(i), FALSE);
        solid->mirrorY = 0;
        // Shows the mold parts 100 higher than they are; the stored solids do not move.
        solid->transform.Translate(0, 0, 100.0, false);
    }
}

void CCanopySlots::AddToPreview3D(const CPreviewCustomization* options, CSceneData3D* scene, int selected,
                                  BOOL showCovers, BOOL showJig) const
{
    // The slots go into their layer once and are then kept.
    if (!scene)
        return;
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(8), true);
    if (!group || !group->IsEmpty())
        return;
    for (int i = 0; i < GetSize(); ++i)
    {
        // Missing options count as switched on.
        const bool on = !options || options->Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] == 1;
        GetAt(i)->AddToPreview3D(scene, i == selected, on && showCovers, on && showJig);
    }
}

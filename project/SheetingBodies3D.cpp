// The sheeting bodies of the 3D preview and the prepared meshes shown in their place.
#include "project/Ordinate.h"

#include "drawgeom/Extrusion.h"
#include "elements/SceneData3D.h"
#include "project/Loft3D.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <cmath>

namespace
{
constexpr COLORREF kOuterColour = RGB(0, 255, 255);
constexpr COLORREF kInternalOuterColour = RGB(127, 127, 255);
constexpr COLORREF kHighlightColour = RGB(255, 0, 0);
constexpr COLORREF kInnerColour = RGB(0, 128, 128);
// Caps are extruded 0 thick, so this wall colour never shows.
constexpr COLORREF kCapWallColour = RGB(255, 128, 0);
// Part indices of the sheeting parameters.
constexpr int kUpperPart = 0;
constexpr int kLowerPart = 1;
// Left and right share this index, so the settings and the selection apply to both sides at once.
constexpr int kSidePart = 2;
constexpr int kInternalPart = 3;

// Mode 0 builds no bodies in AddSheetings3D, mode 1 is one uniform sheeting without internal
// sides, and mode 2 has settings for each part. A list without an owner counts as mode 0.
int SheetingMode(const COrdinate& list)
{
    return list.Owner ? list.Owner->TipoCopertura : 0;
}

// Asking for the group may add it to the scene, so callers with nothing to show should return
// before calling this.
CGroup3D* SheetingsGroup(CSceneData3D* scene)
{
    return scene->groups.FindOrAdd(CProgetto::Get3DLayerName(2), true);
}

// Whether the bay from former a to former b is sheeted with part n.
bool BayPasses(int mode, const COrdinata& a, const COrdinata& b, int n)
{
    // Outside mode 2 the settings of the single parts are not consulted and the bay passes.
    if (mode != 2)
        return true;
    // The type and the least thickness are tested on a alone, since b must then match both. A part
    // 1.5 thick at a and 2.0 at b breaks the run there. The two stamps that face the bay must also
    // agree, and a zero stamp counts as no match.
    return a.TipoCoperturaParte[n] != 0 && a.SpessoreCoperturaParteMM[n] >= 1e-7 &&
           b.TipoCoperturaParte[n] == a.TipoCoperturaParte[n] &&
           std::fabs(b.SpessoreCoperturaParteMM[n] - a.SpessoreCoperturaParteMM[n]) <= 1e-7 &&
           a.TimeStampSpessoreCoperturaParteDietro[n] == b.TimeStampSpessoreCoperturaParteAvanti[n] &&
           a.TimeStampSpessoreCoperturaParteDietro[n] != 0;
}

// The range is half open: firstBay 2 and endBay 5 highlight bays 2, 3 and 4, and equal values
// highlight none.
bool Highlighted(int selectedPart, int part, int firstBay, int endBay, int bay)
{
    return selectedPart == part && firstBay <= bay && bay < endBay;
}

// The triangle list that closes the two edges of a body's skin.
CPolyline3D* AddClosing(CGroup3D* group)
{
    CPolyline3D* obj = group->polylines.AddNew();
    obj->mode = 0;
    obj->color = kInnerColour;
    obj->doubleSided = 0;
    obj->cullCounterClockwise = 0;
    obj->innerMark = 0;
    return obj;
}

// The region alone at station z, facing forward (bottom) or backward.
void AddCap(CGroup3D* group, CCadObject& region, double z, bool bottom)
{
    CExtrusionParams p;
    p.target = &group->polylines;
    p.z = z;
    // With no thickness both caps would fall in the same plane, so the flags below switch on just
    // the one that faces the wanted way.
    p.thickness = 0.0;
    p.axis = 3;
    p.capColor = kInnerColour;
    p.wallColor = kCapWallColour;
    p.bottomCap = bottom ? TRUE : FALSE;
    p.topCap = bottom ? FALSE : TRUE;
    region.ExtrudeToTriangles(p);
}

void DeleteEmptyParts(CGroup3D* group, int from)
{
    // Walking backwards keeps the indices still to be visited valid after a deletion. Parts below
    // from belong to bodies built earlier and are left alone.
    for (int i = group->parts.GetSize() - 1; i >= from; --i)
        if (group->parts.GetAt(i)->facets.GetSize() == 0)
            group->parts.DeleteAt(i);
}

CPart3D* AddBodyPart(CGroup3D* group, COLORREF colour, int innerMark)
{
    CPart3D* part = group->parts.AddNew();
    part->doubleSided = 0;
    part->color = colour;
    part->innerMark = innerMark;
    return part;
}

// In mode 1 the bodies share one name, so they cannot be told apart by name there.
const char* BodyName(int mode, const char* name)
{
    return mode == 1 ? "Uniform sheeting" : name;
}

// The lines and the cap region of a side body: right is the side at negative x.
struct SideLines
{
    // The pointers lead into the former that LinesOf was given and own nothing; they are valid as
    // long as that former is.
    CCadObject* outer;
    CCadObject* inner;
    CCadObject* region;
};

// The right flag picks the Left members and OutlinePart[2]; without it come the Right members and
// OutlinePart[1]. The internal body begins where the outer one ends, so the inner line of the
// outer body serves as its outer line.
SideLines LinesOf(COrdinata& f, bool right, bool internal)
{
    if (!right)
        return internal ? SideLines{&f.RightInner, &f.RightInternalInner, &f.RightInternalRegion}
                        : SideLines{&f.OutlinePart[1], &f.RightInner, &f.RightSideRegion};
    return internal ? SideLines{&f.LeftInner, &f.LeftInternalInner, &f.LeftInternalRegion}
                    : SideLines{&f.OutlinePart[2], &f.LeftInner, &f.LeftSideRegion};
}

// Lofts an outer and an inner skin bay by bay and caps each run of passing bays at its two ends.
// With five formers and bay 2 failing, the runs are bays 0 to 1 and bay 3: start caps stand at
// formers 0 and 3, end caps at formers 2 and 4.
void AddUpperOrLowerBody(COrdinate& list, const CPreviewCustomization* options, CSceneData3D* scene,
                         int selectedPart, int firstBay, int endBay, bool lower)
{
    if (!scene)
        return;
    const int mode = SheetingMode(list);
    const int n = lower ? kLowerPart : kUpperPart;
    CGroup3D* group = SheetingsGroup(scene);
    // Both counts are taken before anything is added, so that the clean-up and the naming at the
    // end reach this body's objects and not those already in the group.
    const int partsBefore = group->parts.GetSize();
    const int stripsBefore = group->polylines.GetSize();
    // One part for each colour is made up front, because the loop may switch between outer and
    // highlight from bay to bay. Those that receive no facets are removed after the loop.
    CPart3D* outer = AddBodyPart(group, kOuterColour, 0);
    CPart3D* highlight = AddBodyPart(group, kHighlightColour, 0);
    CPart3D* inner = AddBodyPart(group, kInnerColour, 1);
    CPolyline3D* closing = AddClosing(group);
    const auto innerLine = [lower](COrdinata& f) -> CCadObject&
    { return lower ? f.LowerInner : f.UpperInner; };
    const auto region = [lower](COrdinata& f) -> CCadObject&
    { return lower ? f.LowerSheetingRegion : f.UpperSheetingRegion; };
    const auto runCaps = [&](COrdinata& f, double z, bool bottom)
    {
        AddCap(group, region(f), z, bottom);
        // The lower body has a second cap region, the ring, which must be added with the first one
        // at the same station.
        if (lower)
            AddCap(group, f.SheetingRing, z, bottom);
    };
    // The index of the last bay, not of the last former: five formers have bays 0 to 3. With fewer
    // than two formers it is negative and the loop does not run.
    const int last = list.GetSize() - 2;
    bool previous = false;
    for (int i = 0; i <= last; ++i)
    {
        COrdinata* a = list.GetAt(i);
        COrdinata* b = list.GetAt(i + 1);
        const double sa = a->PosMM, sb = b->PosMM;
        CPart3D* target = Highlighted(selectedPart, n, firstBay, endBay, i) ? highlight : outer;
        if (!BayPasses(mode, *a, *b, n))
        {
            // The run ended with the bay before, whose far former is this bay's a, so the closing
            // cap goes there. If the bay before failed too, there is nothing to close.
            if (previous)
                AddCap(group, region(*a), a->PosMM, false);
            previous = false;
            continue;
        }
        // The result tells that a step of the surface was left out, which decides the extra caps
        // below.
        const BOOL skipped = LoftOuterSheeting3D(target, *a, *b, sa, sb, lower);
        // The inner skin goes into its own part whether or not the bay is highlighted, so a
        // selection recolours the outside alone.
        LoftCurves3D(inner, &innerLine(*a), &innerLine(*b), sa, sb, 50, TRUE, TRUE, MakeVertex(0, 0));
        // In mode 2 the part beside this one may be absent or have another thickness, so the edges
        // between outer and inner line are closed here. OutlinePart 3 is the lower outline and 0
        // the upper one.
        if (mode == 2)
            CloseLoftEnds3D(closing, &a->OutlinePart[lower ? 3 : 0], &innerLine(*a),
                            &b->OutlinePart[lower ? 3 : 0], &innerLine(*b), sa, sb, FALSE);
        // A left-out step opens the skin: both ends of the bay are closed.
        if (!previous || skipped)
            runCaps(*a, sa - 0.1, true);
        // The end cap stands 0.1 beyond the former and the start cap 0.1 before it: a bay from 100
        // to 150 is capped at 99.9 and 150.1.
        if (i == last || skipped)
            runCaps(*b, sb + 0.1, false);
        previous = true;
    }
    // Must come before the naming, so that names are given just to the parts that remain.
    DeleteEmptyParts(group, partsBefore);
    // The same numbers as the sources in AddSheetings3D, 0 upper, 1 lower and 2 side; they must
    // agree or a switch would act on the wrong body.
    const int kind = lower ? 1 : 0;
    NameSheetingObjects3D(group, partsBefore, stripsBefore,
                          BodyName(mode, lower ? "Lower sheeting" : "Upper sheeting"),
                          SheetingShown3D(options, mode, kind), kind);
}

// The side counterpart of AddUpperOrLowerBody, with the same scheme of runs and caps. It works
// with strips in the group's polylines instead of parts, so the colour is given per bay and no
// empty parts are left to remove.
void AddSideBody(COrdinate& list, const CPreviewCustomization* options, CSceneData3D* scene, int selectedPart,
                 int firstBay, int endBay, bool right, bool internal)
{
    const int mode = SheetingMode(list);
    // Tested before the group is asked for, so a refused body adds neither a group nor a closing
    // list. Callers may therefore request the internal sides in mode 1 as well.
    if (!scene || mode == 0 || (mode == 1 && internal))
        return;
    const int n = internal ? kInternalPart : kSidePart;
    CGroup3D* group = SheetingsGroup(scene);
    const int stripsBefore = group->polylines.GetSize();
    CPolyline3D* closing = AddClosing(group);
    const int last = list.GetSize() - 2;
    bool previous = false;
    for (int i = 0; i <= last; ++i)
    {
        COrdinata* a = list.GetAt(i);
        COrdinata* b = list.GetAt(i + 1);
        const double sa = a->PosMM, sb = b->PosMM;
        // Two samples do when both formers have the same slant; a bay whose slant changes, say
        // from 5 to 6 degrees, is twisted and gets 20.
        const int samples = std::fabs(a->SlantAngle - b->SlantAngle) < 1e-7 ? 2 : 20;
        // The test uses kSidePart even for the internal body, so selecting the side highlights
        // both layers. The highlight takes precedence over the body's own colour.
        const COLORREF colour = Highlighted(selectedPart, kSidePart, firstBay, endBay, i) ? kHighlightColour
                                : internal ? kInternalOuterColour
                                           : kOuterColour;
        const SideLines la = LinesOf(*a, right, internal);
        const SideLines lb = LinesOf(*b, right, internal);
        if (!BayPasses(mode, *a, *b, n))
        {
            if (previous)
                AddCap(group, *la.region, a->PosMM, false);
            previous = false;
            continue;
        }
        // The inner skin takes the opposite facing flag to the outer one, and both swap between
        // left and right. Change them together, or one skin would face the wrong way.
        LoftSides3D(group, la.inner, lb.inner, sa, sb, samples, kInnerColour, 1, right ? FALSE : TRUE, FALSE);
        LoftSides3D(group, la.outer, lb.outer, sa, sb, samples, colour, 0, right ? TRUE : FALSE, FALSE);
        CloseLoftEnds3D(closing, la.outer, la.inner, lb.outer, lb.inner, sa, sb, right ? TRUE : FALSE);
        if (!previous)
            AddCap(group, *la.region, sa, true);
        // A run that reaches the last bay meets no failing bay to close it, so its end cap is
        // added here.
        if (i == last)
            AddCap(group, *lb.region, sb, false);
        previous = true;
    }
    const char* name = right ? (internal ? "Internal Right side sheeting" : "Right side sheeting")
                             : (internal ? "Internal Left side sheeting" : "Left side sheeting");
    // Starting the part range at the current count makes it empty, so the parts of the upper and
    // lower bodies in the same group keep their names.
    NameSheetingObjects3D(group, group->parts.GetSize(), stripsBefore, BodyName(mode, name),
                          SheetingShown3D(options, mode, 2), 2);
}

// Prepared meshes show while the side sheetings do.
BOOL MeshesShown(const CPreviewCustomization* options, int mode)
{
    if (mode != 1 && mode != 2)
        return FALSE;
    // Null options mean that no switches apply, and the meshes show.
    if (!options)
        return TRUE;
    return options->Shows(CPreviewCustomization::kSideSheetings) && options->SwitchOffSheetings3D == 0;
}

void AddMeshSolids(CSceneData3D* scene, CStlFile& file, const char* name, COLORREF colour, BOOL visible)
{
    // Returning here keeps an empty mesh, such as the internal one in mode 1, from adding a group
    // to the scene.
    if (file.solids.GetSize() == 0)
        return;
    CGroup3D* group = SheetingsGroup(scene);
    for (const auto& mesh : file.solids)
    {
        if (!mesh)
            continue;
        CSolid3D* solid = group->solids.AddNew();
        solid->name = name;
        solid->color = colour;
        solid->SetFacets(mesh.get(), FALSE);
        // The mesh is one side; its mirror shows the other.
        solid->mirrorY = 1;
        solid->visible = visible;
        // The side source, as their visibility follows the side switch.
        solid->sourceId = 2;
    }
}
} // namespace

// The first call on an empty layer builds the bodies; later calls change just their visibility. A
// new selection, stage or sheeting mode therefore shows in the geometry after the layer has been
// emptied.
void COrdinate::AddSheetings3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage,
                               int selectedPart, int firstBay, int endBay)
{
    if (!scene)
        return;
    const int mode = SheetingMode(*this);
    const bool onProject = Owner && scene == &Owner->Preview3D;
    // The project's own preview is asked through the owner, any other scene through its group. The
    // same split is kept below when visibility is set.
    const bool empty = onProject ? Owner->Is3DLayerEmpty(2) != FALSE : SheetingsGroup(scene)->IsEmpty();
    if (!empty)
    {
        // Built already: only what the switches show changes.
        const bool off = options && options->SwitchOffSheetings3D != 0;
        const auto shows = [options](CPreviewCustomization::Switch s)
        { return !options || options->Shows(s); };
        // The order is that of the source numbers, since the loop below uses the index as the
        // source.
        const bool flags[3] = {shows(CPreviewCustomization::kUpperSheetings),
                               shows(CPreviewCustomization::kLowerSheetings),
                               shows(CPreviewCustomization::kSideSheetings)};
        if (mode == 1)
        {
            // The uniform sheeting is switched as a whole: with upper and lower off and side on,
            // all of it still shows. The general off switch overrides the three.
            const bool show = (flags[0] || flags[1] || flags[2]) && !off;
            if (onProject)
                Owner->SetPreviewLayerVisible(2, show);
            else
                SheetingsGroup(scene)->SetVisible(show ? 1 : 0);
            return;
        }
        for (int source = 0; source < 3; ++source)
        {
            const bool show = flags[source] && !off;
            if (onProject)
                Owner->SetPreviewLayerVisibleFor(2, source, show);
            else
                SheetingsGroup(scene)->SetVisibleFor(show ? 1 : 0, source);
        }
        return;
    }
    // Tested after the branch above, so a layer filled earlier still follows its switches in mode
    // 0.
    if (mode == 0)
        return;
    // The lower body is lofted in both cases; prepared meshes replace just the upper and side
    // bodies.
    AddLowerSheetingBody3D(options, scene, selectedPart, firstBay, endBay);
    if (Owner && Owner->USA_STL_PER_PREVIEW_FIANCATE)
    {
        // The meshes receive neither the selected part nor the bay range, so they carry no
        // highlight. The stage picks how far the cuts have been made.
        AddUpperMeshes3D(options, scene, stage);
        AddLateralMeshes3D(options, scene, stage, TRUE);
        AddLateralMeshes3D(options, scene, stage, FALSE);
        return;
    }
    AddUpperSheetingBody3D(options, scene, selectedPart, firstBay, endBay);
    // In mode 1 the internal request is turned away in AddSideBody, so no test is needed here.
    AddLeftSideBody3D(options, scene, selectedPart, firstBay, endBay, TRUE);
    AddLeftSideBody3D(options, scene, selectedPart, firstBay, endBay, FALSE);
    AddRightSideBody3D(options, scene, selectedPart, firstBay, endBay, TRUE);
    AddRightSideBody3D(options, scene, selectedPart, firstBay, endBay, FALSE);
}

void COrdinate::AddUpperSheetingBody3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                       int selectedPart, int firstBay, int endBay)
{
    AddUpperOrLowerBody(*this, options, scene, selectedPart, firstBay, endBay, false);
}

void COrdinate::AddLowerSheetingBody3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                       int selectedPart, int firstBay, int endBay)
{
    AddUpperOrLowerBody(*this, options, scene, selectedPart, firstBay, endBay, true);
}

void COrdinate::AddLeftSideBody3D(const CPreviewCustomization* options, CSceneData3D* scene, int selectedPart,
                                  int firstBay, int endBay, BOOL internal)
{
    // The false selects the Right members of the former through LinesOf, which is the side at
    // positive x.
    AddSideBody(*this, options, scene, selectedPart, firstBay, endBay, false, internal != FALSE);
}

void COrdinate::AddRightSideBody3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                   int selectedPart, int firstBay, int endBay, BOOL internal)
{
    AddSideBody(*this, options, scene, selectedPart, firstBay, endBay, true, internal != FALSE);
}

void COrdinate::AddLateralMeshes3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage,
                                   BOOL internal)
{
    if (!scene || !Owner)
        return;
    const int mode = SheetingMode(*this);
    const char* name = mode == 1  ? "Uniform sheeting"
                       : internal ? "Internal Side sheeting:"
                                  : "Side sheetings";
    // In mode 1 MakeSideMeshes leaves the internal mesh empty, so the internal call then adds no
    // solids.
    AddMeshSolids(scene, Owner->GetPreparedSideMesh(stage, internal), name,
                  internal ? kInternalOuterColour : kOuterColour, MeshesShown(options, mode));
}

void COrdinate::AddUpperMeshes3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage)
{
    if (!scene || !Owner)
        return;
    const int mode = SheetingMode(*this);
    // Visibility comes from MeshesShown, so the upper mesh follows the side switch and not the
    // upper one. AddMeshSolids gives it the side source to match.
    AddMeshSolids(scene, Owner->GetPreparedUpperMesh(stage),
                  mode == 1 ? "Uniform sheeting" : "Upper sheeting", kOuterColour,
                  MeshesShown(options, mode));
}

// Builds one side as a separate group for each run of passing bays. GroupsToMesh turns each group
// into a solid of its own, so two runs must not share a group. The other side comes from mirroring
// in AddMeshSolids.
void COrdinate::BuildLateralBodyRuns(CGroupList3D* groups, BOOL internal)
{
    const int mode = SheetingMode(*this);
    if (!groups || mode == 0 || (mode == 1 && internal))
        return;
    const int n = internal ? kInternalPart : kSidePart;
    const int count = GetSize();
    // One sample count serves the whole side, unlike the choice per bay in AddSideBody: a single
    // twisted bay raises it to 20 for all. The negated test also gives 20 when a slant is not a
    // number.
    int samples = 2;
    for (int i = 0; i + 1 < count; ++i)
        if (!(std::fabs(GetAt(i)->SlantAngle - GetAt(i + 1)->SlantAngle) <= 1e-7))
            samples = 20;
    CGroup3D* run = nullptr;
    CPolyline3D* closing = nullptr;
    for (int i = 0; i + 1 < count; ++i)
    {
        COrdinata* a = GetAt(i);
        COrdinata* b = GetAt(i + 1);
        if (!BayPasses(mode, *a, *b, n))
        {
            // Forgetting the run makes the next passing bay start a new group; the finished one
            // stays in the list.
            run = nullptr;
            continue;
        }
        // A former whose side has no length (an elliptic one) ends the run before it and
        // starts the next: it belongs to both, and its bay is kept.
        if (run && a->OutlinePart[1].GetLength() < 1e-7)
            run = nullptr;
        if (!run)
        {
            run = groups->AddNew();
            // Set together with run: the closing strips must land in the same group as the skins
            // they join.
            closing = AddClosing(run);
        }
        const double sa = a->PosMM, sb = b->PosMM;
        const SideLines la = LinesOf(*a, false, internal != FALSE);
        const SideLines lb = LinesOf(*b, false, internal != FALSE);
        LoftSides3D(run, la.inner, lb.inner, sa, sb, samples, kInnerColour, 1, TRUE, TRUE);
        LoftSides3D(run, la.outer, lb.outer, sa, sb, samples, internal ? kInternalOuterColour : kOuterColour,
                    0, FALSE, TRUE);
        CloseLoftEnds3D(closing, la.outer, la.inner, lb.outer, lb.inner, sa, sb, FALSE);
    }
}

// Like BuildLateralBodyRuns, one group for each run. Outside mode 2 each bay passes, so the whole
// length forms a single run.
void COrdinate::BuildUpperBodyRuns(CGroupList3D* groups)
{
    if (!groups)
        return;
    const int mode = SheetingMode(*this);
    CPart3D* part = nullptr;
    CPolyline3D* closing = nullptr;
    for (int i = 0; i + 1 < GetSize(); ++i)
    {
        COrdinata* a = GetAt(i);
        COrdinata* b = GetAt(i + 1);
        if (!BayPasses(mode, *a, *b, kUpperPart))
        {
            part = nullptr;
            continue;
        }
        if (!part)
        {
            CGroup3D* run = groups->AddNew();
            closing = AddClosing(run);
            part = AddBodyPart(run, kOuterColour, 0);
        }
        const double sa = a->PosMM, sb = b->PosMM;
        LoftOuterSheeting3D(part, *a, *b, sa, sb, FALSE);
        // Both skins go into the same part here, where the preview keeps them apart for their
        // colours; the group is meant to become one solid.
        LoftCurves3D(part, &a->UpperInner, &b->UpperInner, sa, sb, 50, TRUE, TRUE, MakeVertex(0, 0));
        CloseLoftEnds3D(closing, &a->OutlinePart[0], &a->UpperInner, &b->OutlinePart[0], &b->UpperInner, sa,
                        sb, FALSE);
    }
    // The sweep starts at part 0 and covers the whole list, so groups already in it on entry are
    // cleaned as well.
    for (int g = 0; g < groups->GetSize(); ++g)
        DeleteEmptyParts(groups->GetAt(g), 0);
}

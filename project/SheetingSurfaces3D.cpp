// The outer sheeting surfaces lofted from former to former.
#include "project/Ordinate.h"

#include "elements/SceneData3D.h"
#include "project/Loft3D.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <cmath>

namespace
{
constexpr COLORREF kSurfaceColour = RGB(0, 255, 255);
constexpr COLORREF kSelectedColour = RGB(255, 0, 0);

int SheetingMode(const COrdinate& list)
{
    return list.Owner ? list.Owner->TipoCopertura : 0;
}

CGroup3D* SheetingsGroup(CSceneData3D* scene)
{
    return scene->groups.FindOrAdd(CProgetto::Get3DLayerName(2), true);
}

// A densified former stands for a station, not a plate: it counts 0 thick.
double HalfThickness(const COrdinata& f)
{
    // A former 3 thick at 100 has its faces at 98.5 and 101.5. With another like it at 150, the
    // bay's surface runs from 101.5 to 148.5; if both are densified it runs from 100 to 150.
    return f.Densified ? 0.0 : f.SpessoreMM / 2;
}

// The faces between which the surface of the bay after former i runs.
void BayFaces(const COrdinata& a, const COrdinata& b, double* sa, double* sb)
{
    *sa = a.PosMM + HalfThickness(a);
    *sb = b.PosMM - HalfThickness(b);
}

} // namespace

// Draws the skin alone, without inner faces or caps. It fills the same layer as
// COrdinate::AddSheetings3D, so whatever was built there first keeps this call from adding
// anything.
void COrdinate::AddExternalSheetings3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                       int selected)
{
    if (!scene)
        return;
    // Built once per preview: a filled layer is kept as it is.
    const bool empty = Owner && scene == &Owner->Preview3D ? Owner->Is3DLayerEmpty(2) != FALSE
                                                           : SheetingsGroup(scene)->IsEmpty();
    if (!empty)
        return;
    // The selection is 0 for upper, 1 for lower and 2 for both sides together; any other value
    // leaves the surfaces in the plain colour.
    AddUpperSheetingSurface3D(options, scene, selected == 0);
    AddLowerSheetingSurface3D(options, scene, selected == 1);
    AddLeftSideSurface3D(options, scene, selected == 2);
    AddRightSideSurface3D(options, scene, selected == 2);
}

namespace
{
void AddUpperOrLowerSurface(COrdinate& list, const CPreviewCustomization* options, CSceneData3D* scene,
                            BOOL selected, BOOL lower)
{
    if (!scene)
        return;
    CGroup3D* group = SheetingsGroup(scene);
    // Taken before the new part is added, so the naming starts with that part and leaves earlier
    // ones alone.
    const int partsBefore = group->parts.GetSize();
    CPart3D* part = group->parts.AddNew();
    // The surface has no thickness and no inner skin behind it, so it must be visible from both
    // sides.
    part->doubleSided = 1;
    part->color = selected ? kSelectedColour : kSurfaceColour;
    for (int i = 0; i + 1 < list.GetSize(); ++i)
    {
        COrdinata* a = list.GetAt(i);
        COrdinata* b = list.GetAt(i + 1);
        double sa = 0, sb = 0;
        BayFaces(*a, *b, &sa, &sb);
        // The result is not needed: a left-out step leaves a gap, and an open surface has no ends
        // to cap.
        LoftOuterSheeting3D(part, *a, *b, sa, sb, lower);
    }
    const int kind = lower ? 1 : 0;
    // The current polyline count as start gives an empty strip range, as this surface consists of
    // one part.
    NameSheetingObjects3D(group, partsBefore, group->polylines.GetSize(),
                          lower ? "Lower sheeting" : "Upper sheeting",
                          SheetingShown3D(options, SheetingMode(list), kind), kind);
}

// Adds strips to the group's polylines and no part, so the naming below starts at the earlier
// strip count and passes an empty part range.
void AddSideSurface(COrdinate& list, const CPreviewCustomization* options, CSceneData3D* scene, BOOL selected,
                    BOOL right)
{
    if (!scene)
        return;
    CGroup3D* group = SheetingsGroup(scene);
    const int stripsBefore = group->polylines.GetSize();
    const COLORREF colour = selected ? kSelectedColour : kSurfaceColour;
    // The same indices as in LinesOf of the bodies: 1 is the outline of the left side and 2 that
    // of the right.
    const int k = right ? 2 : 1;
    for (int i = 0; i + 1 < list.GetSize(); ++i)
    {
        COrdinata* a = list.GetAt(i);
        COrdinata* b = list.GetAt(i + 1);
        double sa = 0, sb = 0;
        BayFaces(*a, *b, &sa, &sb);
        // A changing slant twists the bay and needs the finer sampling; with equal slants two
        // samples do.
        const int samples = std::fabs(a->SlantAngle - b->SlantAngle) < 1e-7 ? 2 : 20;
        LoftSides3D(group, &a->OutlinePart[k], &b->OutlinePart[k], sa, sb, samples, colour, 0, right, FALSE);
    }
    // Both sides report source 2, so one switch shows and hides them together.
    NameSheetingObjects3D(group, group->parts.GetSize(), stripsBefore,
                          right ? "Right side sheeting" : "Left side sheeting",
                          SheetingShown3D(options, SheetingMode(list), 2), 2);
}
} // namespace

void COrdinate::AddUpperSheetingSurface3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                          BOOL selected)
{
    AddUpperOrLowerSurface(*this, options, scene, selected, FALSE);
}

void COrdinate::AddLowerSheetingSurface3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                          BOOL selected)
{
    AddUpperOrLowerSurface(*this, options, scene, selected, TRUE);
}

void COrdinate::AddLeftSideSurface3D(const CPreviewCustomization* options, CSceneData3D* scene, BOOL selected)
{
    AddSideSurface(*this, options, scene, selected, FALSE);
}

void COrdinate::AddRightSideSurface3D(const CPreviewCustomization* options, CSceneData3D* scene,
                                      BOOL selected)
{
    AddSideSurface(*this, options, scene, selected, TRUE);
}

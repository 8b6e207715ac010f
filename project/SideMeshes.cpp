// The lateral and upper sheeting meshes of the 3D preview and the cuts made into them.
#include "project/Progetto.h"

#include "core/ModelProgress.h"
#include "core/RectD.h"
#include "core/Transform3D.h"
#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "elements/GroupList3D.h"
#include "elements/GroupToSolid.h"
#include "stl/StlBoolean.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr double kSmall = 1e-7;

// Side 0 is the outer sheeting and 1 the internal one. Steps count from 1, so step 0 or 4 would
// read outside the table.
const char* StepText(int side, int step)
{
    static const char* const texts[2][3] = {{"PreProcessing Lateral Sides 3D - Step 1 ....",
                                             "PreProcessing Lateral Sides 3D - Step 2 ....",
                                             "PreProcessing Lateral Sides 3D - Step 3 ...."},
                                            {"PreProcessing Internal Lateral Sides 3D - Step 1 ....",
                                             "PreProcessing Internal Lateral Sides 3D - Step 2 ....",
                                             "PreProcessing Internal Lateral Sides 3D - Step 3 ...."}};
    return texts[side][step - 1];
}

// The side indexes arrays of two meshes, so the public steps test it before touching them.
bool ValidSide(int side)
{
    return side == 0 || side == 1;
}

// Every group of the work scene as one solid of the mesh, repaired.
void GroupsToMesh(CGroupList3D& groups, CStlFile* mesh)
{
    for (int g = 0; g < groups.GetSize(); ++g)
        AddGroupAsSolid(mesh, groups.GetAt(g), TRUE);
}

// The lateral coordinates where the line through (x, ·, z) across the fuselage meets the
// mesh's triangles, by their projection on the (x, z) plane; false when it meets none.
bool MeanCrossing(const CStlSolidList& solids, double x, double z, double* mean)
{
    double sum = 0;
    int hits = 0;
    for (const auto& solid : solids)
        for (const auto& f : solid->facets)
        {
            const CPoint3D &a = f->p[0], &b = f->p[1], &c = f->p[2];
            // Twice the signed area of the projected triangle. It is near zero for a triangle seen
            // edge-on, which has no single crossing and would make the divisions below blow up.
            const double d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::fabs(d) < 1e-12)
                continue;
            // u and v are the weights of b and c. For a (0, 0), b (10, 0), c (0, 10) and the point
            // (2, 3), d is 100, u is 0.2 and v is 0.3; the point is inside because neither is
            // negative and their sum is at most 1.
            const double u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
            const double v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
            if (u < -kSmall || v < -kSmall || u + v > 1 + kSmall)
                continue;
            const double y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
            if (!std::isfinite(y))
                continue;
            // Each hit counts, so a wall with skins at 40 and 38 gives 39, a point within the
            // sheeting.
            sum += y;
            ++hits;
        }
    // On false the caller's value is left untouched, which lets it preset a fallback.
    if (hits == 0)
        return false;
    *mean = sum / hits;
    return true;
}
} // namespace

// Rebuilds the uncut side meshes and empties the three steps derived from them. The steps must
// then be run again in the order 1, 2, 3, as each starts from the result of the one before.
void CProgetto::MakeSideMeshes()
{
    for (int s = 0; s < 2; ++s)
    {
        // Emptied before the type is tested, so a side that the current type does not have ends up
        // with no mesh instead of an old one.
        SideBaseMesh[s].solids.RemoveAll();
        SideMeshStep1[s].solids.RemoveAll();
        SideMeshStep2[s].solids.RemoveAll();
        SideMeshStep3[s].solids.RemoveAll();
        if (TipoCopertura == 0 || (s == 1 && TipoCopertura == 1))
            continue;
        CGroupList3D work;
        DenseFormers.BuildLateralBodyRuns(&work, s == 1 ? TRUE : FALSE);
        GroupsToMesh(work, &SideBaseMesh[s]);
    }
}

// Cuts wing slots, fairings and canopies into a copy of the base mesh. Steps 2 and 3 are emptied
// as well, because they were derived from the old result.
void CProgetto::PreprocessLateralSides3D(int side, bool showProgress)
{
    if (!ValidSide(side))
        return;
    SideMeshStep1[side].solids.RemoveAll();
    SideMeshStep2[side].solids.RemoveAll();
    SideMeshStep3[side].solids.RemoveAll();
    if (!USA_STL_PER_PREVIEW_FIANCATE)
        return;
    // The cuts go into the step's own mesh and the base stays whole, so the step can be repeated.
    // With the slot cuts off, the step equals the base.
    SideMeshStep1[side] = SideBaseMesh[side];
    if (!APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE)
        return;
    // The total matches one Next for each slot, fairing and canopy. The breaks below leave just
    // the element loops, so the count still comes out.
    CModelProgressCounter progress(StepText(side, 1),
                                   WingSlots.GetSize() + WingFairings.GetSize() + CanopySlots.GetSize(),
                                   showProgress);
    // Each wing slot's solids marked for the lateral sides; the joined half-wings' outer
    // skin ends the slot.
    for (CWingSlot* slot : WingSlots)
    {
        for (int e = 0; e < slot->Elementi.GetSize(); ++e)
        {
            const CElementoQuellix& element = *slot->Elementi.GetAt(e);
            if (!element.APPLY_TO_LATERAL_SIDES)
                continue;
            CStlSolid* solid = slot->Solids.solids.GetAt(element.IndStlSolid);
            if (!solid)
                continue;
            // The cut changes the mesh in place, so each later solid is subtracted from what the
            // earlier ones left.
            SubtractSolidFromList(&SideMeshStep1[side].solids, *solid);
            // At this point the outer skin has been subtracted already; the break skips the slot's
            // remaining elements.
            if (element.TipoElemento == CElementoQuellix::kExternalSurface &&
                slot->DistanzaFraSemialiQuellixMM < 0.0000001)
                break;
        }
        progress.Next();
    }
    // Each fairing's wing solids marked for the lateral sides; its own outer surface stands
    // for the external skin, and with a central rib ends the fairing.
    for (CWingFairing* fairing : WingFairings)
    {
        for (int e = 0; e < fairing->Elementi.GetSize(); ++e)
        {
            const CElementoQuellix& element = *fairing->Elementi.GetAt(e);
            if (!element.APPLY_TO_LATERAL_SIDES || !fairing->WingSolids.solids.GetAt(element.IndStlSolid))
                continue;
            if (element.TipoElemento != CElementoQuellix::kExternalSurface)
            {
                SubtractSolidFromList(&SideMeshStep1[side].solids,
                                      *fairing->WingSolids.solids.GetAt(element.IndStlSolid));
                continue;
            }
            // The outer surface is optional: if there is none, nothing is cut for this element,
            // but the central rib still ends the fairing.
            if (CStlSolid* outer = fairing->OuterSurface.GetAt(0))
                SubtractSolidFromList(&SideMeshStep1[side].solids, *outer);
            if (fairing->APPLICA_CENTINA_CENTRALE)
                break;
        }
        progress.Next();
    }
    // Each canopy slot marked for the lateral sides subtracts its opening solid.
    for (CCanopySlot* canopy : CanopySlots)
    {
        const int index = canopy->Element.IndStlSolid;
        if (canopy->Element.APPLY_TO_LATERAL_SIDES && index >= 0 &&
            index < canopy->SlotSolid.solids.GetSize())
            SubtractSolidFromList(&SideMeshStep1[side].solids, *canopy->SlotSolid.solids.GetAt(0));
        progress.Next();
    }
}

void CProgetto::PreprocessLateralSides3DStep2(int side, bool showProgress)
{
    if (!ValidSide(side))
        return;
    SideMeshStep2[side].solids.RemoveAll();
    SideMeshStep3[side].solids.RemoveAll();
    if (!USA_STL_PER_PREVIEW_FIANCATE)
        return;
    // Copied even when side slots are off, as step 3 starts from this mesh and would otherwise
    // have nothing to cut.
    SideMeshStep2[side] = SideMeshStep1[side];
    if (!APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE)
        return;
    CModelProgressCounter progress(StepText(side, 2), Formers.GetSize(), showProgress);
    // The formers keep no side-slot solids yet: nothing is cut.
    for (int i = 0; i < Formers.GetSize(); ++i)
        progress.Next();
}

// Cuts the hole solids that MakeSideHoleSolids prepared, so that method must run first. With no
// hole solids the step equals step 2.
void CProgetto::PreprocessLateralSides3DStep3(int side, bool showProgress)
{
    if (!ValidSide(side))
        return;
    SideMeshStep3[side].solids.RemoveAll();
    if (!USA_STL_PER_PREVIEW_FIANCATE)
        return;
    SideMeshStep3[side] = SideMeshStep2[side];
    if (!APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE)
        return;
    const CStlSolidList& holes = SideHoleSolids[side].solids;
    CModelProgressCounter progress(StepText(side, 3), holes.GetSize(), showProgress);
    for (const auto& hole : holes)
    {
        SubtractSolidFromList(&SideMeshStep3[side].solids, *hole);
        progress.Next();
    }
}

// Turns each hole region of the developed side into a solid placed across the real side.
// SideBaseMesh and DenseFormers must be up to date, since they give the place and the tilt.
void CProgetto::MakeSideHoleSolids(int side, bool showProgress)
{
    if (!ValidSide(side) || !APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE)
        return;
    // Built once; the side-lightening page empties them when the holes change.
    if (SideHoleSolids[side].solids.GetSize() > 0)
        return;
    const CAlleggs& holes = side == 0 ? SidesAlleggs : SidesAlleggsInt;
    CModelProgressCounter progress(StepText(0, 1), holes.GetSize(), showProgress);
    double D = 0;
    // The thickest side sheeting on any former plus 10 is the reach on either side of the wall.
    // With a thickness of 1.5, D is 11.5, and a wall at 40 is cut from 28.5 to 51.5.
    for (int i = 0; i < Formers.GetSize(); ++i)
        D = std::max(D, Formers.GetAt(i)->SpessoreCoperturaParteMM[2]);
    D += 10.0;
    for (int h = 0; h < holes.GetSize(); ++h)
    {
        CAllegg* hole = holes.GetAt(h);
        if (hole->valid)
            for (CCadObject* region : hole->regions)
            {
                if (region->IsErased())
                    continue;
                CRectD r;
                region->GetExtents(&r);
                const double X = (r.left + r.right) / 2, Y = (r.top + r.bottom) / 2;
                // X is a length along the developed side; x is the matching station on the
                // fuselage, which is shorter where the side curves inwards.
                const double x = DenseFormers.PositionFromDevelopedLength(X);
                const double a = DenseFormers.SlantAngleAt(x) * std::numbers::pi / 180;
                // Y is measured along the slanted side, so its upright height shrinks with the
                // slant: 20 at 60 degrees gives 10.
                const double y = Y * std::cos(a);
                double w = DenseFormers.HalfWidthAt(x);
                // On a slanted side the width depends on the height, so it is read from the mesh,
                // with the height y passed as z. If the line misses the mesh, the half width from
                // the former stays in use.
                if (std::fabs(a) > kSmall)
                    MeanCrossing(SideBaseMesh[side].solids, x, y, &w);
                // One value that is not finite would spoil every point of the solid, so such a
                // region is skipped.
                if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w))
                    continue;
                // The region stands in the developed plane (X along, Y up) and is extruded
                // across the side.
                CGroup3D work;
                CExtrusionParams p;
                p.target = &work.polylines;
                p.z = w - D;
                p.thickness = 2 * D;
                p.axis = 1;
                p.bottomCap = p.topCap = TRUE;
                // Tested before anything is added to the list, because the solid is then picked up
                // from the list's end.
                if (!region->ExtrudeToTriangles(p))
                    continue;
                CStlSolidList& solids = SideHoleSolids[side].solids;
                AddGroupAsSolid(&SideHoleSolids[side], &work, TRUE);
                CStlSolid* solid = solids.GetAt(solids.GetSize() - 1);
                solid->OrientOutward();
                CTransform3D t;
                // The move comes first: it brings the hole's centre from (X, Y) to (x, y), so that
                // both rotations turn the solid about its own centre. Rotating first would swing
                // it away from its place. With X 205 and x 200 the shift along the fuselage is -5.
                t.Translate(x - X, 0, y - Y, false);
                t.RotateXAbout(-a, x, w, y, false);
                t.RotateZAbout(DenseFormers.PlanAngleAt(x), x, w, y, false);
                solid->Transform(t);
            }
        progress.Next();
    }
}

// Rebuilds the uncut upper mesh and empties the one with the canopy cuts, so
// PreprocessUpperSides3D must run again afterwards.
void CProgetto::BuildUpperSideMeshes()
{
    UpperBaseMesh.solids.RemoveAll();
    UpperMeshCanopy.solids.RemoveAll();
    CGroupList3D work;
    DenseFormers.BuildUpperBodyRuns(&work);
    GroupsToMesh(work, &UpperBaseMesh);
}

void CProgetto::PreprocessUpperSides3D(bool showProgress)
{
    UpperMeshCanopy.solids.RemoveAll();
    if (!USA_STL_PER_PREVIEW_FIANCATE)
        return;
    // Starting from the base each time keeps repeated runs from cutting twice; with the slot cuts
    // off, the result equals the base.
    UpperMeshCanopy = UpperBaseMesh;
    if (!APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE)
        return;
    CModelProgressCounter progress("PreProcessing Upper Sides 3D - Step 1 ....", CanopySlots.GetSize(),
                                   showProgress);
    // The mark for the lateral sides is not consulted here, as it concerns the side meshes.
    for (CCanopySlot* canopy : CanopySlots)
    {
        const int index = canopy->Element.IndStlSolid;
        if (index >= 0 && index < canopy->SlotSolid.solids.GetSize())
            SubtractSolidFromList(&UpperMeshCanopy.solids, *canopy->SlotSolid.solids.GetAt(0));
        progress.Next();
    }
}

// Replaces each solid that the difference changes by its pieces. The result is true in every case,
// even for a null list, so it does not tell whether anything was cut.
bool CProgetto::SubtractSolidFromList(CStlSolidList* list, CStlSolid& solid)
{
    if (!list)
        return true;
    CStlBoolean boolean;
    // The list is both source and target, so the result must be appended to it and not cleared
    // first.
    boolean.ClearResult = 0;
    // The pieces are appended to the list itself and are not visited again.
    const int present = list->GetSize();
    // i moves on just when a solid stays. For A, B, C with A cut into A1 and A2, the list grows to
    // A, B, C, A1, A2; deleting A puts B at index 0, and after three visits the loop ends before
    // A1.
    int i = 0;
    for (int visited = 0; visited < present; ++visited)
    {
        if (boolean.Difference(list->GetAt(i), &solid, list, 0))
            list->DeleteAt(i);
        else
            ++i;
    }
    return true;
}

// Returns the project's own mesh by reference, so changes made through it are lasting. Stage 4
// gives the third step; other values than 1, 2 and 4, such as 3, give the uncut base.
CStlFile& CProgetto::GetPreparedSideMesh(int stage, BOOL internal)
{
    const int s = internal ? 1 : 0;
    switch (stage)
    {
    case 1:
        return SideMeshStep1[s];
    case 2:
        return SideMeshStep2[s];
    case 4:
        return SideMeshStep3[s];
    default:
        return SideBaseMesh[s];
    }
}

CStlFile& CProgetto::GetPreparedUpperMesh(int stage)
{
    // The upper mesh has a single cutting step, so the three stages share its result.
    return stage == 1 || stage == 2 || stage == 4 ? UpperMeshCanopy : UpperBaseMesh;
}

// A computed wing or rudder slot in the side and top views and in the 3D preview.
#include "core/Transform3D.h"
#include "elements/Group3D.h"
#include "elements/Scene3D.h"
#include "elements/SceneData3D.h"
#include "elements/WingSlotBase.h"
#include "project/Progetto.h"
#include "stl/ContourList3D.h"
#include "stl/SolidSection3D.h"

#include <cmath>
#include <numbers>

namespace
{
// The braces zero the vertex's remaining fields, which the callers do not set.
VERTEX Vx(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// The first corner is appended again to close the line, hence five points. The line is cleared
// first, so the same object can be filled a second time, as AddPlanEntities does.
void Quad(CCadObject* line, VERTEX a, VERTEX b, VERTEX c, VERTEX d)
{
    line->Clear(FALSE, FALSE);
    line->BeginPolylineSized(a.x, a.y, 5);
    line->AppendPoint(b.x, b.y);
    line->AppendPoint(c.x, c.y);
    line->AppendPoint(d.x, d.y);
    line->AppendPoint(a.x, a.y);
}

// A cleared or failed outline does not pass, so this also tells whether PlanformOutline has been
// filled.
bool IsPolylineEntity(const CCadObject& o)
{
    return o.GetType() == CAD_OBJ_POLYLINE && o.GetVertexCount() >= 2;
}

void AddMarker(CGVKCurves* container, VERTEX at)
{
    CCadPointParams p;
    p.x = at.x;
    p.y = at.y;
    p.size = 5;
    CCadObject* o = container->AddNew();
    o->SetPointObject(p);
    o->SetColor(5);
}
} // namespace

// This is the view in which the slot's profile is seen: the side view for a wing slot, the top
// view for a rudder slot.
void CWingSlotBase::AddSectionEntities(CGVKCurves* container, bool isCurrent, bool withMarkers, bool sideView)
{
    (void)sideView;
    if (!m_computed || !container)
        return;
    // The colours are set on the copy in the container, so SlotRegion stays as computed and can be
    // drawn again with other ones.
    CCadObject* r = container->GetAt(container->AddCopy(&SlotRegion, nullptr, kCurrentLayer));
    r->SetRegionFillColor(isCurrent ? 1 : 30);
    r->SetRegionTransparency(50);
    if (!withMarkers)
        return;
    // The linked section is shown only for the current wing slot and only with markers. The type
    // is checked because the region stays cleared when there is no linked section.
    if (!m_vertical && isCurrent && LinkedSectionRegion.GetType() == CAD_OBJ_REGION)
    {
        CCadObject* l = container->GetAt(container->AddCopy(&LinkedSectionRegion, nullptr, kCurrentLayer));
        l->SetRegionFillColor(4);
        l->SetRegionTransparency(50);
    }
    AddMarker(container, ViewOffset());
}

// This is the view across the span. The outline starts as a plain rectangle and is replaced, for a
// linked profile, by the solid's contour or else by a quadrilateral from the sweep angles.
// PlanformOutline keeps the contour, so the method cannot be const.
void CWingSlotBase::AddPlanEntities(const CProgetto& project, CGVKCurves* container, bool isCurrent,
                                    bool sideView)
{
    if (!m_computed || !container)
        return;
    // The wing's plan reaches w across the fuselage; the fin's H above its nose.
    const double w = m_vertical ? 1.2 * project.AltezzaApproxMM : 0.6 * project.LarghezzaApproxMM;
    // The rectangle starts at the nose and extends by w. A fuselage width of 100 gives 60 for a
    // wing, a height of 100 gives 120 for a fin.
    const double base = m_vertical ? PosNasoMM.z : PosNasoMM.y;
    CRectD r;
    SlotRegion.GetExtents(&r);
    // The extents are put in order here, so it does not matter which of left and right is the
    // larger.
    const double x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
    CCadObject outline;
    Quad(&outline, Vx(x0, base), Vx(x1, base), Vx(x1, base + w), Vx(x0, base + w));
    if (TipoProfilo == kLinked)
    {
        // Slicing is done once: a filled PlanformOutline is reused until ClearComputed empties it.
        // Only the first solid is sliced.
        if (Solids.solids.GetSize() > 0 && !IsPolylineEntity(PlanformOutline))
        {
            CStlSlicer slicer;
            CContourList3D contours;
            CStlSolid* first = Solids.solids.GetAt(0);
            const bool ok = m_vertical ? slicer.OutlineFromSide(first, &contours, 0)
                                       : slicer.OutlineFromTop(first, &contours, 0);
            // Several contours give no single planform; the outline then stays unfilled and the
            // sweep angles decide below.
            if (ok && contours.GetSize() == 1)
            {
                if (m_vertical)
                    contours.GetAt(0)->ToCurveXZ(&PlanformOutline);
                else
                    contours.GetAt(0)->ToCurveXY(&PlanformOutline);
            }
        }
        CCadObject plan;
        plan.Copy(PlanformOutline);
        if (IsPolylineEntity(plan))
            outline.Copy(plan);
        else
        {
            // The quadrilateral of the wing's parameters; a sweep at right angles (cos near 0)
            // keeps the rectangle above rather than divide by it.
            const double le = AngoloSweeptBackLEQuellix, te = AngoloSweeptBackTEQuellix;
            const double d = m_vertical ? 0.0 : DistanzaFraSemialiQuellixMM;
            const double sx = PosNasoMM.x, sy = m_vertical ? PosNasoMM.z : d;
            if (std::fabs(std::cos(le)) > 1e-7 && std::fabs(std::cos(te)) > 1e-7 && std::isfinite(le) &&
                std::isfinite(te))
            {
                // Adding a quarter turn makes the tip's x shift equal to -w * tan(angle) and its
                // other coordinate exactly w. With w 60 and a leading edge angle of -0.1, the tip
                // moves by about 6.02 towards larger x.
                const double half = std::numbers::pi / 2;
                const VERTEX s = Vx(sx, sy);
                const VERTEX l = Vx(sx + w / std::cos(le) * std::cos(le + half),
                                    sy + w / std::cos(le) * std::sin(le + half));
                const VERTEX t = Vx(sx + CordaMM + w / std::cos(te) * std::cos(te + half),
                                    sy + w / std::cos(te) * std::sin(te + half));
                // The corners go round the outline, root, tip, tip, root, so that its sides do not
                // cross.
                Quad(&outline, s, l, t, Vx(sx + CordaMM, sy));
            }
        }
    }
    // The entity is added before it is known whether the outline can become a region. Its index is
    // needed to take it out again on failure, when the bare outline is added in its place.
    CCadObject* e = container->AddNew();
    const int index = container->GetSize() - 1;
    if (e->SetRegionFrom(outline, TRUE, FALSE, FALSE))
    {
        e->SetRegionFillColor(isCurrent ? 1 : 30);
        e->SetRegionTransparency(50);
    }
    else
    {
        container->RemoveAt(index);
        e = container->GetAt(container->AddCopy(&outline, nullptr, kCurrentLayer));
    }
    // Only a wing slot in the top view shows a second half; the side view sees one, and the fin
    // has just one.
    if (m_vertical || sideView)
        return;
    // The plan on both sides of the symmetry plane.
    container->AddCopy(e, nullptr, kCurrentLayer);
    // The copy made above keeps the original half, while this entity is turned over the x axis.
    e->Mirror(Vx(0, 0), Vx(10, 0));
}

// The side view shows a wing slot's section but a rudder slot's span.
void CWingSlotBase::AddSideViewEntities(const CProgetto& project, CGVKCurves* container, bool isCurrent,
                                        bool withMarkers)
{
    if (!m_vertical)
    {
        AddSectionEntities(container, isCurrent, withMarkers, true);
        return;
    }
    AddPlanEntities(project, container, isCurrent, true);
    // AddPlanEntities draws no marker and returns without a result, so its conditions are tested
    // again here before the nose is marked.
    if (m_computed && container && withMarkers)
        AddMarker(container, Vx(PosNasoMM.x, PosNasoMM.z));
}

// The roles are swapped against the side view. The plan of a wing slot has no marker, so
// withMarkers matters only for a rudder slot here.
void CWingSlotBase::AddTopViewEntities(const CProgetto& project, CGVKCurves* container, bool isCurrent,
                                       bool withMarkers)
{
    if (m_vertical)
    {
        AddSectionEntities(container, isCurrent, withMarkers, false);
        return;
    }
    AddPlanEntities(project, container, isCurrent, false);
}

// A slot enters the preview either as the linked project's scene or as the solids of its elements,
// not as both.
void CWingSlotBase::AddTo3DScene(const CProgetto& project, CSceneData3D* scene, bool isCurrent,
                                 bool showWingItems, COLORREF highlight) const
{
    if (!scene)
        return;
    const CPoint3D& n = PosNasoMM;
    const bool linkedScene =
        TipoProfilo == kLinked && ((showWingItems && ModoApplyWingTo3D > 0) || ModoApplyWingTo3D == 2);
    // ModoApplyWingTo3D 2 takes the scene in any case, 1 only while wing items are shown, and 0
    // leaves the slot to its solids.
    if (linkedScene)
    {
        // The order of the steps counts: quarter turns about the origin, then the shift to the
        // nose, then the turns about points given in fuselage coordinates. Turning about the nose
        // before the shift would swing the wing away from its place.
        CTransform3D t;
        CPoint3D q(0, 0, 0);
        double a = 0;
        GetSweepCorrection(&q, &a);
        t.RotateZ(-std::numbers::pi / 2, false);
        if (m_vertical)
        {
            t.RotateX(-std::numbers::pi / 2, false);
            t.Translate(CordaQuellixMM + n.x, Z3DCorrectionMMQuellixMM + n.y,
                        n.z - DistanzaFraSemialiQuellixMM / 2, false);
            // Only the difference between the slot's incidence and the linked project's is turned;
            // equal angles leave the scene as it is.
            t.RotateZAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
            t.RotateYAbout(a, q.x, -q.y, q.z, false);
        }
        else
        {
            // The shift across the fuselage is 0, which keeps the wing centred on the symmetry
            // plane.
            t.Translate(CordaQuellixMM + n.x, 0, Z3DCorrectionMMQuellixMM + n.z, false);
            t.RotateYAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
            t.RotateZAbout(a, q.x, -q.y, q.z, false);
        }
        CScene3D* s = scene->AddScene();
        s->name = Nome;
        // A missing scene file leaves the scene empty.
        s->Load(GetSceneFileName(project, project.UseWorkFolder != 0, false));
        s->SetDrawMirrorX(0);
        s->SetDrawMirrorY(m_vertical ? 0 : 1);
        s->groups.FindOrAdd("Phantom Ribs", true)->SetVisible(0);
        // The transform has to be set before ApplyMatrix, and the scene loaded before both.
        s->transform = t;
        s->ApplyMatrix();
        return;
    }
    // The group is created before the solids are loaded, so it exists even when the slot adds
    // nothing to it.
    CGroup3D* group = scene->groups.FindOrAdd(m_vertical ? "Rudder slots" : "Wing slots", true);
    if (!LoadPanelSolid(project))
        return;
    for (int i = 0; i < Elementi.GetSize(); ++i)
    {
        const CElementoQuellix& e = *Elementi.GetAt(i);
        CStlSolid* mesh = Solids.solids.GetAt(e.IndStlSolid);
        if (!mesh)
            continue;
        CSolid3D* solid = group->solids.AddNew();
        solid->name = Nome + " - " + e.Nome;
        solid->color = isCurrent ? highlight : e.GetColor();
        solid->SetFacets(mesh, FALSE);
        // The wing's solids hold one half, so the other is shown by mirroring; the rudder is
        // complete.
        solid->mirrorY = m_vertical ? 0 : 1;
    }
}

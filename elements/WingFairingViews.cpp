// What a built fairing shows: side and top view entities and the 3D preview objects.
#include "core/Transform3D.h"
#include "elements/Group3D.h"
#include "elements/PlaneSections.h"
#include "elements/Scene3D.h"
#include "elements/SceneData3D.h"
#include "elements/WingFairingBase.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "stl/ContourList3D.h"
#include "stl/SolidSection3D.h"

#include <cmath>
#include <numbers>

namespace
{
// These four strings serve as formats that receive the fairing's name, so a translated text must
// keep its placeholder.
constexpr UINT kIdsExternalRib = 64912;
constexpr UINT kIdsInternalRib = 64913;
constexpr UINT kIdsCentralRib = 64914;
constexpr UINT kIdsSheeting = 64915;
// A COLORREF holds red in its lowest byte: C0 is red 192 and FF above it green 255.
constexpr COLORREF kRibColour = 0x0000FFC0;      // RGB(192, 255, 0)
constexpr COLORREF kSheetingColour = 0x00FFFF00; // RGB(0, 255, 255)
constexpr COLORREF kSelectedColour = 0x000000FF; // RGB(255, 0, 0)

VERTEX Vx(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// Also serves as the test for a filled cache: an object of another type or with fewer than two
// vertices counts as empty.
bool IsPolylineEntity(const CCadObject& o)
{
    return o.GetType() == CAD_OBJ_POLYLINE && o.GetVertexCount() >= 2;
}

void AddNoseMark(CGVKCurves* container, VERTEX at)
{
    CCadPointParams p;
    p.x = at.x;
    p.y = at.y;
    p.size = 5;
    CCadObject* o = container->AddNew();
    o->SetPointObject(p);
    o->SetColor(5);
}

CCadObject* AddRegionCopy(CGVKCurves* container, const CCadObject& region, short fill)
{
    CCadObject* r = container->GetAt(container->AddCopy(&region, nullptr, kCurrentLayer));
    r->SetRegionFillColor(fill);
    r->SetRegionTransparency(50);
    return r;
}

// The outline of the solid seen from above (side: from the +y side), cached until the next
// build empties it; nothing when the facets do not merge into one contour.
void CacheOutline(const CStlSolidList& solids, bool fromSide, CCadObject* cache)
{
    // The cache stays valid until ClearWorkingGeometry empties it. A failed attempt leaves it
    // empty, so the slicing is tried again at the next drawing.
    if (IsPolylineEntity(*cache))
        return;
    // Only the first solid of the list gives the outline; further solids are not looked at.
    CStlSolid* first = solids.GetAt(0);
    if (!first || first->facets.GetSize() == 0)
        return;
    CStlSlicer slicer;
    CContourList3D contours;
    const bool ok =
        fromSide ? slicer.OutlineFromSide(first, &contours, 0) : slicer.OutlineFromTop(first, &contours, 0);
    if (!ok || contours.GetSize() != 1)
        return;
    // The side outline keeps x and z, the top outline x and y, as the coordinates of the flat
    // drawing.
    if (fromSide)
        contours.GetAt(0)->ToCurveXZ(cache);
    else
        contours.GetAt(0)->ToCurveXY(cache);
}

// The outline as a region of the fill colour, else the outline itself; with mirrored a
// copy across the centre line as well.
void AddOutline(CGVKCurves* container, const CCadObject& outline, short fill, bool mirrored)
{
    if (!IsPolylineEntity(outline))
        return;
    // The region is tried in a new entity at the end of the container; the index is kept so that
    // this very entity can be taken out again if the outline makes no region.
    CCadObject* e = container->AddNew();
    const int index = container->GetSize() - 1;
    if (e->SetRegionFrom(outline, FALSE, FALSE, FALSE))
    {
        e->SetRegionFillColor(fill);
        e->SetRegionTransparency(50);
    }
    else
    {
        // The unused entity is removed first, then e is set to the copy, since the old pointer no
        // longer stands for an entity in the container.
        container->RemoveAt(index);
        e = container->GetAt(container->AddCopy(&outline, nullptr, kCurrentLayer));
    }
    if (!mirrored)
        return;
    // The copy keeps the original side and e itself is flipped about the x axis: a point at (100,
    // 40) goes to (100, -40). This relies on e staying valid while the container grows.
    container->AddCopy(e, nullptr, kCurrentLayer);
    e->Mirror(Vx(0, 0), Vx(10, 0));
}

void AddSolids(CGroup3D* group, const CStlSolidList& solids, const CString& name, COLORREF colour,
               bool mirrored, bool twoSided, double shiftY = 0)
{
    for (const auto& mesh : solids)
    {
        CSolid3D* s = group->solids.AddNew();
        s->name = name;
        s->color = colour;
        // The shift is made on a temporary mesh, so the fairing's own solid stays in place. For
        // central ribs 3.0 thick it is 1.5: a point at y = 0 goes to 1.5 and its mirror image to
        // -1.5.
        if (shiftY != 0)
        {
            CStlSolid moved;
            moved.facets.Copy(mesh->facets);
            CTransform3D t;
            t.Translate(0, shiftY, 0, false);
            moved.Transform(t);
            s->SetFacets(&moved, FALSE);
        }
        else
            s->SetFacets(mesh.get(), FALSE);
        s->mirrorY = mirrored ? 1 : 0;
        s->doubleSided = twoSided ? 1 : 0;
        s->cullCounterClockwise = 1;
    }
}
} // namespace

// Not const, because the outlines are worked out on first use and stored in the fairing.
void CWingFairingBase::AddSideViewEntities(const CProgetto& project, CGVKCurves* container, bool selected,
                                           bool withNoseMark)
{
    (void)project;
    if (!m_built || !container)
        return;
    // A rudder fairing shows outlines from the side and its section from above, a wing fairing the
    // reverse. The nose mark goes with the section, so withNoseMark has no effect in this branch.
    if (m_vertical)
    {
        CacheOutline(WingSolids.solids, true, &StubViewOutline);
        AddOutline(container, StubViewOutline, 30, false);
        CacheOutline(OuterSurface, true, &FairingViewOutline);
        AddOutline(container, FairingViewOutline, selected ? 1 : 4, false);
        return;
    }
    if (SideRegion.GetType() == CAD_OBJ_REGION)
        AddRegionCopy(container, SideRegion, 4);
    AddRegionCopy(container, SectionRegion, selected ? 1 : 30);
    if (withNoseMark)
        AddNoseMark(container, Vx(PosNasoMM.x, PosNasoMM.z));
}

void CWingFairingBase::AddTopViewEntities(const CProgetto& project, CGVKCurves* container, bool selected,
                                          bool withNoseMark)
{
    (void)project;
    if (!m_built || !container)
        return;
    if (m_vertical)
    {
        AddRegionCopy(container, SectionRegion, selected ? 1 : 30);
        // The mark takes y with the opposite sign: a nose at y = 20 is marked at -20.
        if (withNoseMark)
            AddNoseMark(container, Vx(PosNasoMM.x, -PosNasoMM.y));
        return;
    }
    // Both half wings; an outline that makes no region is shown on both sides as well.
    CacheOutline(WingSolids.solids, false, &StubViewOutline);
    AddOutline(container, StubViewOutline, 30, true);
    CacheOutline(OuterSurface, false, &FairingViewOutline);
    AddOutline(container, FairingViewOutline, selected ? 1 : 4, true);
}

void CWingFairingBase::AddTo3DScene(const CProgetto& project, CSceneData3D* scene, bool selected,
                                    bool showImportedWing) const
{
    if (!m_built || !scene)
        return;
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(m_vertical ? 7 : 6), true);
    // A wing fairing's solids are held for one side and the other is shown by mirroring; a rudder
    // fairing stands alone.
    const bool mirrored = !m_vertical;
    if (!m_vertical && APPLICA_CENTINA_CENTRALE)
    {
        const CString name = FormatString(LoadResString(kIdsCentralRib).GetString(), Nome.GetString());
        // One rib across the centre line, or one on each side of it.
        if (SINGLE_CENTRAL_RIB)
            AddSolids(group, CentralRibs, name, kRibColour, false, true);
        else
            AddSolids(group, CentralRibs, name, kRibColour, true, true, SpessoreCentinaCentraleMM / 2);
    }
    if (APPLICA_CENTINA_INTERNA)
        AddSolids(group, InternalRibs,
                  FormatString(LoadResString(kIdsInternalRib).GetString(), Nome.GetString()), kRibColour,
                  mirrored, true);
    if (APPLICA_CENTINA_ESTERNA)
        AddSolids(group, ExternalRibs,
                  FormatString(LoadResString(kIdsExternalRib).GetString(), Nome.GetString()), kRibColour,
                  mirrored, true);

    const CPoint3D& n = PosNasoMM;
    // For a kQuellix profile, mode 2 shows the imported scene in any case, mode 1 only when
    // showImportedWing is set, and mode 0 not at all. Otherwise the element solids are used, if
    // there are some.
    const bool importedScene =
        TipoProfilo == kQuellix && ((showImportedWing && ModoApplyWingTo3D > 0) || ModoApplyWingTo3D == 2);
    if (importedScene)
    {
        CPoint3D q(0, 0, 0);
        double a = 0;
        GetSweepCorrection(&q, &a);
        // The order of the steps matters, as turns and shifts do not commute: first the quarter
        // turns, then the move to the nose position, then the incidence about the nose, and last
        // the sweep about q.
        CTransform3D t;
        t.RotateZ(-std::numbers::pi / 2, false);
        if (m_vertical)
        {
            // The extra quarter turn stands the imported wing upright, which is why the Z
            // correction is added to y here and to z in the other branch.
            t.RotateX(-std::numbers::pi / 2, false);
            t.Translate(CordaQuellixMM + n.x, Z3DCorrectionMMQuellixMM + n.y,
                        n.z - DistanzaFraSemialiQuellixMM / 2, false);
            t.RotateZAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
            t.RotateYAbout(-a, q.x, q.y, q.z, false);
        }
        else
        {
            t.Translate(CordaQuellixMM + n.x, 0, Z3DCorrectionMMQuellixMM + n.z, false);
            // Only the difference of the two incidences is turned: 0.05 wanted and 0.02 already in
            // the import leave 0.03.
            t.RotateYAbout(AngoloIncidenza - AngoloIncidenzaQuellix, n.x, n.y, n.z, false);
            t.RotateZAbout(-a, q.x, q.y, q.z, false);
        }
        CScene3D* s = scene->AddScene();
        s->name = Nome;
        // A missing scene file leaves the scene empty.
        s->Load(GetSceneFileName(project, false));
        s->SetDrawMirrorX(0);
        s->SetDrawMirrorY(mirrored ? 1 : 0);
        // FindOrAdd yields a group even when the scene is empty, so hiding it needs no check.
        s->groups.FindOrAdd("Phantom Ribs", true)->SetVisible(0);
        s->transform = t;
        s->ApplyMatrix();
    }
    else if (WingSolids.solids.GetSize() > 0)
    {
        for (int i = 0; i < Elementi.GetSize(); ++i)
        {
            const CElementoQuellix& e = *Elementi.GetAt(i);
            // Elements refer to their mesh by index, not by their own position; one without a mesh
            // is left out of the preview.
            CStlSolid* mesh = WingSolids.solids.GetAt(e.IndStlSolid);
            if (!mesh)
                continue;
            CSolid3D* solid = group->solids.AddNew();
            solid->name = Nome + " - " + e.Nome;
            solid->color = selected ? kSelectedColour : e.GetColor();
            solid->SetFacets(mesh, FALSE);
            solid->mirrorY = mirrored ? 1 : 0;
            // Only the first element is drawn one-sided; the others show both faces.
            solid->doubleSided = i == 0 ? 0 : 1;
            solid->cullCounterClockwise = 1;
        }
    }
    // The sheeting is added after either branch, so it also covers an imported wing.
    AddSolids(group, Sheeting, FormatString(LoadResString(kIdsSheeting).GetString(), Nome.GetString()),
              kSheetingColour, mirrored, false);
}

// Hands the sink the outlines the elements leave on the fuselage side. The objects passed are
// local, so the sink must copy what it wants to keep.
void CWingFairingBase::SideSections(const CProgetto& project, const SideSink& sink) const
{
    if (m_vertical || !m_built || !sink)
        return;
    for (int i = 0; i < Elementi.GetSize(); ++i)
    {
        const CElementoQuellix& e = *Elementi.GetAt(i);
        // The panel is asked for only when an element applies to the sides; if it cannot be loaded
        // the element is skipped.
        if (!e.APPLY_TO_LATERAL_SIDES || !LoadPanelSolid(project))
            continue;
        if (e.TipoElemento == CElementoQuellix::kExternalSurface)
        {
            // The fairing's own side outline stands for the wing's skin.
            if (SideRegion.GetType() == CAD_OBJ_REGION)
            {
                CCadObject outline;
                outline.Copy(SideRegion);
                sink(&outline, nullptr);
            }
            // Ends the loop: elements listed before the external surface have already been cut,
            // those after it add nothing, so the list order counts.
            break;
        }
        CStlSolid* solid = WingSolids.solids.GetAt(e.IndStlSolid);
        if (!solid)
            continue;
        // The cut lies at half the fuselage width: for a width of 120 the plane is y = 60.
        const double w = GetFuselageHalfWidth(project);
        CCadObject cut;
        if (SliceSolidAtY(solid, CPoint3D(PosNasoMM.x, w, 0), 0.0, &cut))
            sink(&cut, nullptr);
    }
}

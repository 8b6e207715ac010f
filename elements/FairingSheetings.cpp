// The slotted sheetings of a fairing: the two sheeting strips developed flat, with the
// formers, angled formers and marked wing elements cut out of them first.
#include "elements/FairingSheetings.h"
#include "core/Transform3D.h"
#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/FairingContours.h"
#include "elements/FlatLayout.h"
#include "elements/Group3D.h"
#include "elements/GroupToSolid.h"
#include "elements/WingFairingBase.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/Box3D.h"
#include "stl/StlBoolean.h"
#include "stl/StlSolid.h"
#include "stl/SurfaceUnfolder3D.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr UINT kIdsSlottedSheetingProblem = 64922;
constexpr double kHalfPi = std::numbers::pi / 2;

// The function object is a local static, so it exists from the first call on and starts empty.
// SetSheetingOperations writes the same object that Difference reads.
SheetingDifference& DifferenceHook()
{
    static SheetingDifference hook;
    return hook;
}

SheetingDevelopment& DevelopmentHook()
{
    static SheetingDevelopment hook;
    return hook;
}

// Zero means failure, and the callers act on it. The replaceable operation serves surface cuts
// only; the cut of the 3D sheeting always runs through CStlBoolean.
int Difference(CStlSolid* a, CStlSolid* b, CStlSolidList* result, bool surfaceOnly)
{
    if (surfaceOnly && DifferenceHook())
        return DifferenceHook()(a, b, result);
    CStlBoolean boolean;
    boolean.ShowMessages = 0;
    boolean.FirstOperandOnly = surfaceOnly ? 1 : 0;
    // The result list must not be cleared: the callers collect the remains of several pieces in
    // one list, and clearing would keep just those of the last piece.
    boolean.ClearResult = 0;
    return boolean.Difference(a, b, result, 0);
}

bool Develop(CStlSolid* strip, CCadObject* entity)
{
    if (DevelopmentHook())
        return DevelopmentHook()(strip, entity);
    return DevelopSurface(strip, entity, TRUE);
}

VERTEX Vx(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// The outlines a former is cut from: the last stage that holds any, else its sheeted pieces.
CGVKCurves& PartCurves(COrdinata& f)
{
    return f.CurvesSplit.GetSize() > 0 ? f.CurvesSplit : f.CurvesSheeted;
}

CGVKCurves& PartCurves(COrdinataAngled& f)
{
    return f.CurvesSplit.GetSize() > 0 ? f.CurvesSplit : f.CurvesFormerCuts;
}

// Every outline extruded across the former's plane at station x (2D x = y, 2D y = z).
void ExtrudeOutlines(CGVKCurves& outlines, double x, double t, CGroup3D* group)
{
    for (int i = 0; i < outlines.GetSize(); ++i)
    {
        CExtrusionParams p;
        p.target = &group->polylines;
        // The slab is centred on the station: x = 500 and t = 3 give a start of 498.5.
        p.z = x - t / 2;
        p.thickness = t;
        p.axis = 3;
        p.capColor = 255;
        p.wallColor = 65280;
        p.bottomCap = p.topCap = TRUE;
        CCadObject copy;
        // The extrusion works on a copy, so the former's own outline stays out of its reach.
        copy.Copy(*outlines.GetAt(i));
        copy.ExtrudeToTriangles(p);
    }
}

void AddGroup(CStlSolidList* solids, CGroup3D* group)
{
    // The solid is built in a local file first, so a group that gives no facets adds nothing to
    // the list.
    CStlFile one;
    AddGroupAsSolid(&one, group, FALSE);
    if (CStlSolid* s = one.solids.GetAt(0); s && s->facets.GetSize() > 0)
    {
        // The tessellated caps may hold facets whose corners lie on one line, which the
        // Boolean refuses: they are flipped away, the shape staying as it was.
        s->facets.FixSlivers();
        solids->AddCopy(*s);
    }
}

// This runs before RotateToSmallestBox, whose quicker vertex path takes only outlines made of
// straight segments.
void Tidy(CGVKCurves* pattern)
{
    for (int i = 0; i < pattern->GetSize(); ++i)
    {
        CCadObject* o = pattern->GetAt(i);
        o->MergeStraightRuns(0.1);
        o->FlattenArcs(0.1);
        o->SetRegionFillColor(4);
    }
}
} // namespace

void SetSheetingOperations(SheetingDifference difference, SheetingDevelopment development)
{
    DifferenceHook() = std::move(difference);
    DevelopmentHook() = std::move(development);
}

// Refills SlottingSolids. APPLY_SLOTS_TO_COPERTURE governs the formers only; marked wing elements
// are added either way. The straight formers are chosen by the bounds of Sheeting, so this has to
// run before Sheeting itself is cut.
void CWingFairingBase::BuildSlottingSolids(const CProgetto& project)
{
    SlottingSolids.RemoveAll();
    if (APPLY_SLOTS_TO_COPERTURE)
    {
        CBox3D box;
        const_cast<CStlSolidList&>(Sheeting).GetBounds(&box);
        const bool any = Sheeting.GetSize() > 0;
        for (int i = 0; any && i < project.Formers.GetSize(); ++i)
        {
            COrdinata* f = project.Formers.GetAt(i);
            const double x = f->PosMM;
            // The negated range test also skips a NaN station, which a plain "outside" test would
            // let through. A former exactly on the edge of the box is kept.
            if (!(x >= box.minX && x <= box.maxX) || !std::isfinite(f->SpessoreMM))
                continue;
            CGroup3D group;
            ExtrudeOutlines(PartCurves(*f), x, f->SpessoreMM, &group);
            AddGroup(&SlottingSolids, &group);
        }
        for (int i = 0; i < project.FormersAngled.GetSize(); ++i)
        {
            COrdinataAngled* f = project.FormersAngled.GetAt(i);
            const double s = f->PosMM, a = f->Angolo;
            if (!std::isfinite(s) || !std::isfinite(a) || !std::isfinite(f->SpessoreMM))
                continue;
            CGroup3D group;
            ExtrudeOutlines(PartCurves(*f), s, f->SpessoreMM, &group);
            // Turns the slab about the line x = s, z = 0, by an angle in radians. Both results
            // need both old coordinates, so dx and z are read before either is overwritten. At 30
            // degrees a point with dx = 10, z = 0 goes to x = s + 8.66, z = 5.
            const double ca = std::cos(a), sa = std::sin(a);
            for (const auto& line : group.polylines)
                for (const auto& v : line->vertices)
                {
                    const double dx = v->x - s, z = v->z;
                    v->x = s + dx * ca - z * sa;
                    v->z = z * ca + dx * sa;
                }
            AddGroup(&SlottingSolids, &group);
        }
    }
    for (int i = 0; i < Elementi.GetSize(); ++i)
    {
        const CElementoQuellix* e = Elementi.GetAt(i);
        if (!e || e->TipoElemento == 0 || !e->APPLY_TO_FAIRING_SHEETING)
            continue;
        const CStlSolid* s = WingSolids.solids.GetAt(e->IndStlSolidClip);
        if (!s)
            continue;
        // The shift in y is applied to the copy, so the solid in WingSolids keeps its place.
        CStlSolid* copy = SlottingSolids.AddCopy(*s);
        CTransform3D move;
        move.Translate(0, -0.2, 0, false);
        copy->Transform(move);
    }
}

// SlottingSolids must be filled beforehand, and the pattern is expected empty, since its size is
// later compared with the number of pieces. If the loft fails, the pattern is left as it came.
void CWingFairingBase::BuildSheetingPattern(CGVKCurves* pattern, const CPointList3D& rootHalf,
                                            const CPointList3D& endHalf)
{
    if (!pattern)
        return;
    CStlSolidList strips;
    CStlSolid* strip = strips.AddNew();
    if (!LoftContours(strip, rootHalf, endHalf, false, false))
        return;
    CTransform3D upright;
    upright.RotateX(kHalfPi, false);
    // The rudder's strips are stood upright before they are laid flat.
    auto developed = [&](CStlSolid* s, CCadObject* out)
    {
        if (!m_vertical)
            return Develop(s, out);
        // Only a copy is turned: the strip has to stay in the position of the slotting solids for
        // the cuts.
        CStlSolid turned;
        turned.facets.Copy(s->facets);
        turned.Transform(upright);
        return Develop(&turned, out);
    };
    if (SlottingSolids.GetSize() == 0)
    {
        if (!developed(strip, pattern->AddNew()))
        {
            pattern->DeleteContents();
            return;
        }
    }
    else
    {
        // The uncut strip is developed first, as the fallback offered below. If even that fails,
        // the method ends before any cutting.
        CCadObject plain;
        if (!developed(strip, &plain))
            return;
        CStlSolidList pieces;
        pieces.AddCopy(*strip);
        // A difference that fails loses its piece; it counts as a piece that could not be
        // developed, so that the question below is asked.
        int lost = 0;
        // Each solid cuts what the earlier ones left. If one former parts the strip in two, the
        // next solid is tried on both pieces.
        for (int k = 0; k < SlottingSolids.GetSize(); ++k)
        {
            CStlSolidList next;
            for (int i = 0; i < pieces.GetSize(); ++i)
                if (!Difference(pieces.GetAt(i), SlottingSolids.GetAt(k), &next, true))
                    ++lost;
            pieces.RemoveAll();
            pieces.Append(next);
        }
        for (int i = 0; i < pieces.GetSize(); ++i)
        {
            // The entity is the target of the development, so it is added first and taken out
            // again on failure. The pattern then counts just the developed pieces.
            CCadObject* o = pattern->AddNew();
            if (!developed(pieces.GetAt(i), o))
                pattern->RemoveLast();
        }
        // With three pieces and one lost difference, 3 < 3 + 1 holds and the question appears even
        // though all three developed. Yes replaces everything with the uncut strip; No keeps the
        // pieces at hand.
        if (pattern->GetSize() < pieces.GetSize() + lost &&
            AfxMessageBox(LoadResString(kIdsSlottedSheetingProblem), MB_YESNO | MB_ICONERROR) == IDYES)
        {
            pattern->DeleteContents();
            pattern->AddCopy(&plain, nullptr, kCurrentLayer);
        }
    }
    Tidy(pattern);
    // The turn comes before the row, because the gaps are measured between the boxes of the turned
    // pieces.
    RotateToSmallestBox(pattern);
    LayOutInRow(pattern, 5.0);
    // The row was laid out along x; the quarter turn makes it run along y.
    for (int i = 0; i < pattern->GetSize(); ++i)
        pattern->GetAt(i)->Rotate(Vx(0, 0), -kHalfPi);
    // The mirror line is the y axis, so (3, 7) becomes (-3, 7).
    if (m_vertical)
        for (int i = 0; i < pattern->GetSize(); ++i)
            pattern->GetAt(i)->Mirror(Vx(0, 0), Vx(0, 10));
    pattern->RecalcExtents(FALSE);
}

BOOL CWingFairingBase::BuildSlottedSheetings(const CProgetto& project)
{
    SheetingUpper.DeleteContents();
    SheetingLower.DeleteContents();
    SlottingSolids.RemoveAll();
    // Written this way round, the test also catches NaN. Without a thickness both patterns stay
    // empty, and that counts as success.
    if (!(SpessoreCoperturaMM >= 1e-7))
        return TRUE;
    BuildSlottingSolids(project);
    BuildSheetingPattern(&SheetingUpper, RootHalf1, EndHalf1);
    BuildSheetingPattern(&SheetingLower, RootHalf2, EndHalf2);
    if (MOSTRA_SLOT_SU_FAIRING_3D)
        for (int k = 0; k < SlottingSolids.GetSize(); ++k)
        {
            // The patterns are lofted from the contours, so this cut changes only the 3D sheeting.
            // Each pass replaces Sheeting with its result, and the next solid cuts that.
            CStlSolidList next;
            for (int i = 0; i < Sheeting.GetSize(); ++i)
            {
                // A solid the difference cannot work out stays as it was.
                if (!Difference(Sheeting.GetAt(i), SlottingSolids.GetAt(k), &next, false))
                    next.AddCopy(*Sheeting.GetAt(i));
            }
            Sheeting.RemoveAll();
            Sheeting.Append(next);
        }
    SlottingSolids.RemoveAll();
    return TRUE;
}

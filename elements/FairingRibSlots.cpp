// Where formers cross the fairing ribs: the crossing of each rib plane with the fairing's
// section at the former, the slots of the formers (kept by former Id) and of the ribs.
#include "core/Transform3D.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/FairingRibPlanes.h"
#include "elements/PlaneSections.h"
#include "elements/WingFairingBase.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/Box3D.h"
#include "stl/StlSolid.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kHalfPi = std::numbers::pi / 2;

struct V2
{
    double x = 0, y = 0;
};

V2 Of(const VERTEX& v)
{
    return {v.x, v.y};
}

VERTEX Vx(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// A slot: the rectangle W x H (signed) from corner c, turned about c by angle.
bool Rectangle(CCadObject* out, V2 c, double w, double h, double angle)
{
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(angle))
        return false;
    out->Clear(FALSE, FALSE);
    out->SetRectangle(Vx(c.x, c.y), w, h, 0, 0);
    out->Rotate(Vx(c.x, c.y), angle);
    return true;
}

// Slot fractions that are not numbers count as 0.
double Fraction(double f)
{
    return std::isfinite(f) ? f : 0.0;
}

double ShapeHeight(const COrdinata& former, bool width)
{
    CRectD r;
    const_cast<CCadObject&>(former.Shape).GetExtents(&r);
    return width ? std::fabs(r.right - r.left) : std::fabs(r.top - r.bottom);
}

// One crossing: P1 (top) and P2 (bottom) in one plane.
struct Crossing
{
    V2 p1, p2, d;
    double L = 0;
    Crossing(VERTEX top, VERTEX bottom) : p1(Of(top)), p2(Of(bottom))
    {
        d = {p1.x - p2.x, p1.y - p2.y};
        L = std::hypot(d.x, d.y);
    }
    V2 At(V2 base, double f, V2 shift = {}) const
    {
        return {base.x + f * d.x + shift.x, base.y + f * d.y + shift.y};
    }
    double Angle() const { return std::atan2(d.y, d.x); }
};
} // namespace

// The share of the crossing's height that is cut out of the rib, while the former gives up the
// rest. Kind 0 has to stay at one third because Notches sets its two slots at 1/3 and 2/3 by the
// same split.
double CWingFairingBase::GetRibSlotFraction(int kind) const
{
    switch (kind)
    {
    case 0:
        return 0.3333333333;
    case 1:
        return Fraction(InternalRibSlotSizePerc);
    case 2:
        return Fraction(CentralRibSlotSizePerc);
    default:
        return 0.0;
    }
}

double CWingFairingBase::GetRibSlotThickness(int kind) const
{
    switch (kind)
    {
    case 0:
        return SpessoreCentinaEsternaMM;
    case 1:
        return SpessoreCentinaInternaMM;
    case 2:
        // The central rib counts double unless SINGLE_CENTRAL_RIB is set: a thickness of 3 gives a
        // slot 6 wide, which SlotMaker shifts by -3 to centre it on the crossing.
        return !m_vertical && !SINGLE_CENTRAL_RIB ? 2 * SpessoreCentinaCentraleMM : SpessoreCentinaCentraleMM;
    default:
        return 0.0;
    }
}

BOOL CWingFairingBase::GetFormerSection(const COrdinata& former, CCadObject* out)
{
    if (!out)
        return FALSE;
    // Sections are cached under the former's Id. A hit is returned without a look at PosMM or
    // InnerSurface, so an entry is right only while both stay as they were when it was cut.
    for (int i = 0; i < FormerSections.GetSize(); ++i)
        if (FormerSections.GetAt(i)->extra1 == former.Id)
        {
            out->Copy(*FormerSections.GetAt(i));
            return TRUE;
        }
    CStlSolid* inner = InnerSurface.GetAt(0);
    if (!inner || !SliceSolidAtX(inner, CPoint3D(former.PosMM, 0, 0), 0, out))
        return FALSE;
    out->extra1 = former.Id;
    FormerSections.AddCopy(out, nullptr, kCurrentLayer);
    return TRUE;
}

BOOL CWingFairingBase::FindRibCrossing(const COrdinata& former, double offset, int kind, VERTEX* top,
                                       VERTEX* bottom, VERTEX* ribTop, VERTEX* ribBottom)
{
    CStlSolid* inner = InnerSurface.GetAt(0);
    if (!inner || inner->facets.GetSize() == 0 || !std::isfinite(offset))
        return FALSE;
    CBox3D box;
    inner->GetBounds(&box);
    const double x = former.PosMM;
    if (!(x >= box.minX && x <= box.maxX))
        return FALSE;
    CCadObject section;
    if (!GetFormerSection(former, &section))
        return FALSE;
    CPoint3D B(0, 0, 0);
    CTransform3D f0, fn, back;
    if (kind >= 0 && kind <= (m_vertical ? 1 : 2))
    {
        B = GetRibReference(kind);
        double shift = std::fabs(offset);
        if (kind == 0)
        {
            const double c = std::fabs(std::cos(AngoloDiedroWing - AngoloVerticale) * std::cos(AngoloPianta));
            // For the external rib the offset is a depth square to the rib, while B moves along
            // one axis, so it is divided by the cosines of the tilt. An offset of -3 with a cosine
            // product of 0.5 moves B by -6. A rib almost parallel to that axis gets no shift.
            shift = c > 1e-9 ? offset / c : 0.0;
        }
        (m_vertical ? B.z : B.y) += shift;
        GetRibTransforms(kind, &f0, &fn, &back);
    }
    CPoint3D n = m_vertical ? CPoint3D(0, 0, 1) : CPoint3D(0, 1, 0);
    // Only a direction is turned, so this takes f0, which rotates about the origin. The transforms
    // about the nose would also shift n by the nose's position.
    f0.TransformPoint(n);
    CPointList3D points;
    if (!IntersectPolylineWithPlane(&section, x, B, n, &points) || points.GetSize() < 2)
        return FALSE;
    // The first of equal values wins at both ends.
    int hi = 0, lo = 0;
    // Height runs along y for a vertical fairing and along z otherwise. A section with hollows can
    // give more than two points, and only the outermost pair is kept.
    auto key = [&](int i) { return m_vertical ? points.GetAt(i)->y : points.GetAt(i)->z; };
    for (int i = 1; i < points.GetSize(); ++i)
    {
        if (key(i) > key(hi))
            hi = i;
        if (key(i) < key(lo))
            lo = i;
    }
    // These are copies because back moves them: top and bottom are read first, as (y, z) in the
    // former's plane, then ribTop and ribBottom in the rib's flat frame.
    CPoint3D p1 = *points.GetAt(hi), p2 = *points.GetAt(lo);
    *top = Vx(p1.y, p1.z);
    *bottom = Vx(p2.y, p2.z);
    back.TransformPoint(p1);
    back.TransformPoint(p2);
    *ribTop = m_vertical ? Vx(p1.x, p1.y) : Vx(p1.x, p1.z);
    *ribBottom = m_vertical ? Vx(p2.x, p2.y) : Vx(p2.x, p2.z);
    return TRUE;
}

namespace
{
// The slot rectangles of one former and one rib kind.
class SlotMaker
{
public:
    SlotMaker(const CWingFairingBase& f, const COrdinata& former, int kind, CGVKCurves* slotList)
        : m_vertical(f.IsVertical()), m_former(former), m_kind(kind), m_slots(slotList),
          m_T(f.GetRibSlotThickness(kind)), m_f(f.GetRibSlotFraction(kind)),
          m_off(kind == 2 && !f.IsVertical() ? -f.GetRibSlotThickness(kind) / 2 : 0.0),
          m_a(kind == 0 ? f.AngoloPianta : 0.0), m_te(f.SpessoreCentinaEsternaMM)
    {
    }

    // ---- former side ----
    void FromTop(const Crossing& c) const
    {
        if (m_f > 0.9999999 || Length() < 0.5)
            return;
        // The slot starts at fraction f above the bottom and runs up by the whole former height,
        // so it leaves the former at the top. With L = 30 and f = 0.4 it starts 12 above p2,
        // exactly where RibFromBottom ends its cut.
        Former(c.At(c.p2, m_f, {m_off, 0}), c, Length());
    }
    void FromBottom(const Crossing& c) const
    {
        if (m_f > 0.9999999 || Length() < 0.5)
            return;
        Former(c.At(c.p1, -m_f, {m_off, 0}), c, -Length());
    }
    void Ends(const Crossing& c, bool whole) const
    {
        if (whole || m_f < 1e-7)
        {
            if (!m_vertical || m_T >= 0.5)
                Former({c.p1.x + m_off, c.p1.y}, c, -c.L);
            return;
        }
        // Each end of the former gets u, and the middle share f stays as a tongue through the
        // rib's window. L = 30 and f = 0.4 give two slots of 9, while Window cuts the rib from 9
        // to 21.
        const double u = (1 - m_f) * c.L / 2;
        if (m_f > 0.9999999 || (m_vertical ? m_T : u) < 0.5)
            return;
        Former({c.p1.x + m_off, c.p1.y}, c, -u, true);
        Former({c.p2.x + m_off, c.p2.y}, c, u, true);
    }
    void Notches(const Crossing& c) const
    {
        // One slot runs up from 2/3, the other down from 1/3, each L long so that it passes out of
        // the section. The middle third stays to go through the external rib's window. The width
        // is five rib thicknesses.
        const double w = 5 * m_te;
        if ((m_vertical ? w : c.L) < 0.5)
            return;
        Former(c.At(c.p2, 2.0 / 3.0), c, c.L, true, w);
        Former(c.At(c.p2, 1.0 / 3.0), c, -c.L, true, w);
    }

    // ---- rib side ----
    void RibFromBottom(const Crossing& c, CGVKCurves* cuts) const
    {
        if (m_f < 1e-7 || 1.2 * c.L < 0.5)
            return;
        // Half the former's thickness is taken off to centre the slot on the former. The length of
        // 1.2 L carries it past the outline: with f = 0.4 it runs from 0.4 L above the bottom to
        // 0.8 L below it.
        Rib(c.At(c.p2, RibF(), {-m_former.SpessoreMM / 2, 0}), c, -1.2 * c.L, cuts);
    }
    void RibFromTop(const Crossing& c, CGVKCurves* cuts) const
    {
        if (m_f < 1e-7 || 1.2 * c.L < 0.5)
            return;
        Rib(c.At(c.p1, -RibF(), {-m_former.SpessoreMM / 2, 0}), c, 1.2 * c.L, cuts);
    }
    void Window(const Crossing& c, CGVKCurves* cuts) const
    {
        const double f = RibF();
        if (m_f < 1e-7 || f * c.L < 0.5)
            return;
        // A fraction of 1 becomes 1.2 in RibF, so the window starts at -0.1 L and ends at 1.1 L
        // and cuts the rib right through instead of stopping at its edge.
        Rib(c.At(c.p2, (1 - f) / 2, {-m_former.SpessoreMM / 2, 0}), c, f * c.L, cuts);
    }

private:
    // The former's height (its width for the rudder fairing).
    double Length() const
    {
        if (m_vertical && m_T < 0.5)
            return 0.0;
        return ShapeHeight(m_former, m_vertical);
    }
    double RibF() const { return m_f > 0.9999999 ? 1.2 : m_f; }
    // The rib slot's width: the former thickness, seen across a rib at the plan angle.
    double Width() const
    {
        // A former of thickness 3 crossing a rib at a plan angle of 60 degrees needs 3 / 0.5 = 6.
        // The angle is 0 for the internal and central ribs, which get the plain thickness.
        const double c = std::cos(m_a);
        return std::fabs(c) > 1e-9 ? m_former.SpessoreMM / c : m_former.SpessoreMM;
    }

    // A former slot: its length along the crossing and the rib's thickness (or width w).
    void Former(V2 corner, const Crossing& c, double length, bool notch = false, double w = -1) const
    {
        if (!m_former.SplittedByWingSlots || !m_slots)
            return;
        (void)notch;
        const double t = w >= 0 ? w : m_T;
        CCadObject r;
        // The rectangle's height points up before turning, so it needs the crossing's angle less a
        // quarter turn. The vertical fairing lays the length along the width side and takes the
        // angle as it is.
        const bool ok = m_vertical ? Rectangle(&r, corner, length, t, c.Angle())
                                   : Rectangle(&r, corner, t, length, c.Angle() - kHalfPi);
        if (!ok)
            return;
        // CollectFormerSlotRegions finds the slot again by extra1 and decides by extra2 whether to
        // mirror it.
        r.extra1 = m_former.Id;
        r.extra2 = m_kind;
        m_slots->AddCopy(&r, nullptr, kCurrentLayer);
    }
    void Rib(V2 corner, const Crossing& c, double length, CGVKCurves* cuts) const
    {
        CCadObject r, region;
        if (!cuts || !Rectangle(&r, corner, Width(), length, c.Angle() - kHalfPi))
            return;
        if (region.SetRegionFrom(r, TRUE, FALSE, FALSE))
            cuts->AddCopy(&region, nullptr, kCurrentLayer);
    }

    bool m_vertical;
    const COrdinata& m_former;
    int m_kind;
    CGVKCurves* m_slots;
    double m_T, m_f, m_off, m_a, m_te;
};
} // namespace

void CWingFairingBase::AddExternalRibSlots(const CProgetto& project, int formerIndex, CGVKCurves* cuts)
{
    const COrdinata* former = project.Formers.GetAt(formerIndex);
    VERTEX top, bottom, ribTop, ribBottom;
    // The external rib's solid reaches from its reference back by its thickness, so the crossing
    // is taken at the far face; hence the negative offset.
    if (!former ||
        !FindRibCrossing(*former, -SpessoreCentinaEsternaMM, 0, &top, &bottom, &ribTop, &ribBottom))
        return;
    SlotMaker m(*this, *former, 0, &RibSlots);
    m.Notches(Crossing(top, bottom));
    m.Window(Crossing(ribTop, ribBottom), cuts);
}

namespace
{
void AddTypedSlots(CWingFairingBase& f, const COrdinata& former, int kind, int type, CGVKCurves* cuts,
                   CVertexList* bottoms, CVertexList* tops)
{
    VERTEX top, bottom, ribTop, ribBottom;
    if (!f.FindRibCrossing(former, 0, kind, &top, &bottom, &ribTop, &ribBottom))
        return;
    const SlotMaker m(f, former, kind, &f.RibSlots);
    const Crossing plane(top, bottom), rib(ribTop, ribBottom);
    // Each type cuts matching parts out of both sides. Type 0 opens the former at its top and the
    // rib at its bottom, 1 the reverse. Type 2 cuts both ends of the former and a window in the
    // rib. Type 3 cuts the former along the whole crossing and leaves the rib whole.
    switch (type)
    {
    case 0:
        m.FromTop(plane);
        m.RibFromBottom(rib, cuts);
        break;
    case 1:
        m.FromBottom(plane);
        m.RibFromTop(rib, cuts);
        break;
    case 2:
        m.Ends(plane, false);
        m.Window(rib, cuts);
        // These points become the split lines of SplitRibAtFormers. At a fraction of 1 the window
        // has already parted the rib, so no line is wanted.
        if (f.GetRibSlotFraction(kind) < 0.9999999 && bottoms && tops)
        {
            bottoms->AddCopy(&ribBottom);
            tops->AddCopy(&ribTop);
        }
        break;
    case 3:
        m.Ends(plane, true);
        break;
    default:
        break;
    }
}
} // namespace

void CWingFairingBase::AddInternalRibSlots(const CProgetto& project, int formerIndex, CGVKCurves* cuts,
                                           CVertexList* bottoms, CVertexList* tops)
{
    if (const COrdinata* former = project.Formers.GetAt(formerIndex))
        AddTypedSlots(*this, *former, 1, InternalRibTipoSlot, cuts, bottoms, tops);
}

void CWingFairingBase::AddCentralRibSlots(const CProgetto& project, int formerIndex, CGVKCurves* cuts,
                                          CVertexList* bottoms, CVertexList* tops)
{
    const COrdinata* former = project.Formers.GetAt(formerIndex);
    if (former && !m_vertical)
        AddTypedSlots(*this, *former, 2, CentralRibTipoSlot, cuts, bottoms, tops);
}

void CWingFairingBase::CollectFormerSlotRegions(CGVKCurves* out, int formerId) const
{
    if (!out)
        return;
    for (int i = 0; i < RibSlots.GetSize(); ++i)
    {
        const CCadObject* slot = RibSlots.GetAt(i);
        if (slot->extra1 != formerId)
            continue;
        CCadObject region;
        if (!region.SetRegionFrom(*slot, TRUE, FALSE, FALSE))
            continue;
        out->AddCopy(&region, nullptr, kCurrentLayer);
        // Slots are stored for one side, and mirroring about x = 0 in the former's plane gives the
        // other side. Those of the central rib lie on the middle itself and would come out twice.
        if (!m_vertical && slot->extra2 != 2)
        {
            region.Mirror(Vx(0, 0), Vx(0, 10));
            out->AddCopy(&region, nullptr, kCurrentLayer);
        }
    }
}

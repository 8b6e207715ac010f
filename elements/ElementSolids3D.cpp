// The solids of spars and boxes in the 3D preview: a spar's tube through its sections with
// flat end caps, a shaped spar's extruded plates, and a box's panel pieces extruded and put
// back where they sit in the fuselage.
#include "core/Transform3D.h"
#include "drawgeom/Extrusion.h"
#include "elements/Box.h"
#include "elements/Deck.h"
#include "elements/Element3DAdders.h"
#include "elements/Group3D.h"
#include "elements/Spar.h"

#include <cmath>
#include <vector>

namespace
{
// A section outline at station X, closed by repeating its first point, so that points i and i + 1
// give a side without wrapping round.
struct Ring
{
    std::vector<VERTEX> points;
    double X = 0;
};

// The outline's vertices in order, the first repeated at the end; false without them.
bool RingOf(const CCadObject& outline, double X, Ring* out)
{
    // The conversion changes the entity it runs on, so it gets a copy and the caller's outline
    // keeps its type.
    CCadObject copy;
    copy.Copy(outline);
    if (copy.type != CAD_OBJ_POLYLINE && !copy.ConvertToPolyline())
        return false;
    CVertexList v;
    if (!copy.GetPolylineVertices(&v) || v.GetSize() < 3)
        return false;
    out->points.clear();
    for (INT_PTR i = 0; i < v.GetSize(); ++i)
        out->points.push_back(*v[i]);
    // The four corners of a square become five points here, hence four sides; an outline already
    // closed to within 1e-9 is left alone.
    const VERTEX a = out->points.front(), b = out->points.back();
    if (std::hypot(a.x - b.x, a.y - b.y) > 1e-9)
        out->points.push_back(a);
    out->X = X;
    // This check comes after out is filled, so on false the ring holds points that must not be
    // used.
    for (const VERTEX& p : out->points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return std::isfinite(X);
}

// The middle of the bounding rectangle, not the centre of area.
CPoint3D Centre(const CCadObject& o)
{
    CRectD r;
    const_cast<CCadObject&>(o).GetExtents(&r);
    return CPoint3D((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
}

// Extrudes a copy of the part into target. The calls below pair axis 0 with a height z, axis 1
// with a sideways position y and axis 3 with a station X; the sign of t sets the direction of the
// thickness.
void Extrude(const CCadObject& part, CPolylineList3D* target, double z, double t, int axis, COLORREF cap,
             COLORREF wall, BOOL bottom, BOOL top)
{
    CExtrusionParams p;
    p.target = target;
    p.z = z;
    p.thickness = t;
    p.axis = axis;
    p.capColor = cap;
    p.wallColor = wall;
    p.bottomCap = bottom;
    p.topCap = top;
    CCadObject copy;
    copy.Copy(part);
    copy.ExtrudeToTriangles(p);
}

// Moves just the polylines from index first on, so what the group held before stays put.
void TransformFrom(CPolylineList3D& list, int first, const CTransform3D& t)
{
    for (int i = first; i < list.GetSize(); ++i)
        for (const auto& v : list.GetAt(i)->vertices)
            t.TransformPoint(*v);
}
} // namespace

// Works in one of three ways: upper and lower shaped spars become plates about y = 0, other shaped
// spars become plates turned about their hinge, and the rest become a tube through their sections.
// The index first marks where this spar's polylines begin, for the turn and for the naming at the
// end.
void AddSparTo3DGroup(const CSpar& spar, CGroup3D* group, int visible)
{
    if (!group)
        return;
    CPolylineList3D& list = group->polylines;
    const int first = list.GetSize();
    const bool modified = spar.Modified != 0;
    const COLORREF c1 = modified ? RGB(255, 0, 0) : RGB(0, 127, 255);
    const COLORREF c2 = modified ? RGB(192, 0, 0) : RGB(0, 0, 255);
    const COLORREF c3 = RGB(255, 128, 0);
    const double t = spar.ShapedThicknessMM;
    const int kind = spar.TipoPosizionamento;
    if (kind == CSpar::kUpperShaped || kind == CSpar::kLowerShaped)
    {
        // Starting at -t / 2 centres the plate: a thickness of 3 runs from -1.5 to 1.5.
        for (CCadObject* part : spar.ShapedParts)
            Extrude(*part, &list, -t / 2, t, 1, c1, c2, TRUE, TRUE);
    }
    else if (spar.IsShaped())
    {
        const double X0 = spar.Hinge.x, Z0 = spar.PosYMM_From, a = spar.PlateAngle;
        for (CCadObject* part : spar.ShapedParts)
            Extrude(*part, &list, Z0 - t / 2, t, 0, c1, c2, TRUE, TRUE);
        const double ca = std::cos(a), sa = std::sin(a);
        for (int i = first; i < list.GetSize(); ++i)
            for (const auto& v : list.GetAt(i)->vertices)
            {
                // Both offsets are taken before x is overwritten, because the new z needs the old
                // x. At 90 degrees a point 10 beyond the hinge in x lands at the hinge's x, 10
                // higher.
                const double dx = v->x - X0, dz = v->z - Z0;
                v->x = X0 + dx * ca - dz * sa;
                v->z = Z0 + dz * ca + dx * sa;
                v->y = -v->y;
            }
    }
    else
    {
        // One polyline takes the triangles of the whole tube, three vertices after three; the end
        // caps become polylines of their own.
        CPolyline3D* tube = list.AddNew();
        tube->mode = 0;
        tube->color = c1;
        const int n = spar.Sections.GetSize();
        for (int k = 0; k + 1 < n; ++k)
        {
            const CCadObject& A = *spar.Sections.GetAt(k);
            const CCadObject& B = *spar.Sections.GetAt(k + 1);
            const double XA = k < static_cast<int>(spar.SectionStations.size()) ? spar.SectionStations[k] : 0;
            const double XB =
                k + 1 < static_cast<int>(spar.SectionStations.size()) ? spar.SectionStations[k + 1] : 0;
            const CPoint3D ca = Centre(A), cb = Centre(B);
            const double d = std::hypot(ca.x - cb.x, ca.y - cb.y), dX = std::fabs(XB - XA);
            // Sections whose centres shift by more than twice their distance in X are not joined:
            // 10 apart, a shift of 20 still passes and 25 does not. Written with the negation, the
            // test also skips a NaN. The skip passes over the end caps of this pair as well.
            if (!(d <= 2 * dX))
                continue;
            Ring ra, rb;
            if (!RingOf(A, XA, &ra) || !RingOf(B, XB, &rb))
                continue;
            // Points pair up by index, and the smaller count keeps i + 1 inside both rings; two
            // rings of 5 points give 4 quads.
            const size_t m = std::min(ra.points.size(), rb.points.size()) - 1;
            for (size_t i = 0; i < m; ++i)
            {
                const VERTEX &a0 = ra.points[i], &a1 = ra.points[i + 1];
                const VERTEX &b0 = rb.points[i], &b1 = rb.points[i + 1];
                // The quad is split along a1-b0 into two triangles of the same winding. The
                // section's x and y become the model's y and z.
                tube->vertices.Add(XA, a0.x, a0.y);
                tube->vertices.Add(XA, a1.x, a1.y);
                tube->vertices.Add(XB, b0.x, b0.y);
                tube->vertices.Add(XA, a1.x, a1.y);
                tube->vertices.Add(XB, b1.x, b1.y);
                tube->vertices.Add(XB, b0.x, b0.y);
            }
            CCadObject cap;
            // The caps have no thickness and show one face, the bottom at the first section and
            // the top at the last. With two sections both come from the same pass.
            if (k == 0 && cap.SetRegionFrom(A, FALSE, FALSE, FALSE))
                Extrude(cap, &list, XA, 0, 3, c2, c3, TRUE, FALSE);
            if (k == n - 2 && cap.SetRegionFrom(B, FALSE, FALSE, FALSE))
                Extrude(cap, &list, XB, 0, 3, c2, c3, FALSE, TRUE);
        }
    }
    for (int i = first; i < list.GetSize(); ++i)
    {
        list.GetAt(i)->name = spar.Nome;
        list.GetAt(i)->visible = visible;
    }
}

// Extrudes the pieces of each side flat at the side's first corner, then turns them by the side's
// slope about that corner. A side of -1 highlights the whole box.
void AddBoxTo3DGroup(const CBox& box, CGroup3D* group, bool highlighted, int side, int visible)
{
    if (!group)
        return;
    CPolylineList3D& list = group->polylines;
    const int boxFirst = list.GetSize();
    const double t = box.SpessoreMM;
    for (int i = 0; i < 6; ++i)
    {
        const CBoxSide& s = box.Sides[i];
        const COLORREF colour =
            highlighted && (side == i || side == -1) ? RGB(255, 0, 0) : RGB(255, 127, 255);
        const CPoint3D c0 = s.Corners3D[0];
        const int first = list.GetSize();
        for (CCadObject* piece : s.Pieces)
            switch (i)
            {
            case CBoxSide::kUpper:
                // The thickness goes inwards from the outer face: with t = 3 an upper side at 50
                // reaches down to 47, while the lower side grows upwards. Left and right do the
                // same in y.
                Extrude(*piece, &list, c0.z, -t, 0, colour, colour, TRUE, TRUE);
                break;
            case CBoxSide::kLower:
                Extrude(*piece, &list, c0.z, t, 0, colour, colour, TRUE, TRUE);
                break;
            case CBoxSide::kLeft:
                Extrude(*piece, &list, c0.y, t, 1, colour, colour, TRUE, TRUE);
                break;
            case CBoxSide::kRight:
                Extrude(*piece, &list, c0.y, -t, 1, colour, colour, TRUE, TRUE);
                break;
            case CBoxSide::kFront:
                Extrude(*piece, &list, box.FrontX, t, 3, colour, colour, TRUE, TRUE);
                break;
            default:
                // Starting at RearX - t makes the rear panel end at RearX, as the front one starts
                // at FrontX.
                Extrude(*piece, &list, box.RearX - t, t, 3, colour, colour, TRUE, TRUE);
                break;
            }
        const double sa = std::sin(s.SlopeAngle), ca = std::cos(s.SlopeAngle);
        if (i == CBoxSide::kUpper || i == CBoxSide::kLower)
        {
            for (int k = first; k < list.GetSize(); ++k)
                for (const auto& v : list.GetAt(k)->vertices)
                {
                    const double dx = v->x - c0.x, dz = v->z - c0.z;
                    v->x = c0.x + dx * ca - dz * sa;
                    v->z = c0.z + dx * sa + dz * ca;
                    v->y = -v->y;
                }
        }
        else if (i == CBoxSide::kLeft || i == CBoxSide::kRight)
        {
            for (int k = first; k < list.GetSize(); ++k)
            {
                CPolyline3D* p = list.GetAt(k);
                for (const auto& v : p->vertices)
                {
                    const double dx = v->x - c0.x, dy = v->y - c0.y;
                    v->x = c0.x + dx * ca - dy * sa;
                    // The turn and the mirroring of y happen in one step here; upper and lower
                    // sides turn in x and z and have y mirrored separately.
                    v->y = -(c0.y + dx * sa + dy * ca);
                }
                if (i == CBoxSide::kLeft)
                    p->flip = 1;
            }
        }
        else if (i == CBoxSide::kFront)
        {
            // The front is placed by a full transform from its flat drawing, with FlatCentre
            // giving y and z at FrontX. Rear pieces stay as extruded.
            CTransform3D tr;
            box.BuildPreviewTransform(tr, s.RefPoint, s.FlatAngle,
                                      CPoint3D(box.FrontX, s.FlatCentre.x, s.FlatCentre.y));
            TransformFrom(list, first, tr);
        }
    }
    // Counts from boxFirst, not from the last side's first, so that the six sides get the name.
    for (int i = boxFirst; i < list.GetSize(); ++i)
    {
        list.GetAt(i)->name = box.Nome;
        list.GetAt(i)->visible = visible;
    }
}

// A horizontal deck is extruded about the height RefFrom.y and turned in x and z; a vertical one
// takes RefFrom.y as a sideways position and turns in x and y. Parts that are not regions are
// skipped.
void AddDeckTo3DGroup(const CDeckBase& deck, int number, CGroup3D* group, bool highlighted, int visible)
{
    if (!group)
        return;
    CPolylineList3D& list = group->polylines;
    const bool vertical = deck.IsVertical();
    // The drawing colours 81 (green) and 53 (yellow), red when highlighted.
    const COLORREF c = highlighted ? RGB(255, 0, 0) : vertical ? RGB(255, 255, 127) : RGB(127, 255, 63);
    const double t = deck.SpessoreMM, a = deck.Angolo;
    const VERTEX r = deck.RefFrom;
    const int first = list.GetSize();
    for (CCadObject* piece : deck.Parts)
        if (piece->GetType() == CAD_OBJ_REGION)
            Extrude(*piece, &list, vertical ? -r.y - t / 2 : r.y - t / 2, t, vertical ? 1 : 0, c, c, TRUE,
                    TRUE);
    CString name;
    name.Format(vertical ? "Vertical Deck #%i" : "Horizontal Deck #%i", number + 1);
    for (int k = first; k < list.GetSize(); ++k)
    {
        CPolyline3D* p = list.GetAt(k);
        for (const auto& v : p->vertices)
            if (vertical)
            {
                // The plate already lies about -r.y, so adding r.y gives the offset from the
                // pivot: with r.y = 20, a vertex at -18.5 is 1.5 away. The angle is negated to
                // suit the mirrored side, and y needs no mirroring afterwards.
                const double dx = v->x - r.x, dy = v->y + r.y;
                v->x = r.x + dx * std::cos(-a) - dy * std::sin(-a);
                v->y = -r.y + dy * std::cos(-a) + dx * std::sin(-a);
            }
            else
            {
                const double dx = v->x - r.x, dz = v->z - r.y;
                v->x = r.x + dx * std::cos(a) - dz * std::sin(a);
                v->z = r.y + dz * std::cos(a) + dx * std::sin(a);
                v->y = -v->y;
            }
        p->name = name;
        p->visible = visible;
    }
}

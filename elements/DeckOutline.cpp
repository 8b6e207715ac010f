// Step 1 of a deck: its outline from the dense sections between its formers.
#include "core/SeException.h"
#include "elements/DeckSteps.h"
#include "elements/DeckVert.h"
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace formercuts;

namespace
{
// Station of the dense entry i, taken slightly inside at the nose and tail.
double SectionX(const COrdinate& dense, int i)
{
    // In a list with a single entry the first test wins, so the station moves towards the tail.
    double x = dense.GetAt(i)->PosMM;
    if (i == 0)
        x += kDeckTol;
    else if (i == dense.GetSize() - 1)
        x -= kDeckTol;
    return x;
}

// The dense range of the deck's two formers; empty (a > b) when an Id is missing.
void DenseRange(const COrdinate& dense, const CDeckBase& d, int* a, int* b)
{
    *a = dense.FindIndexById(d.IdOrdinataFrom);
    *b = dense.FindIndexById(d.IdOrdinataTo);
    // The range 0 to -1 keeps the caller's loop from running, which leaves fewer than two sections
    // and ends BuildOutline with FALSE.
    if (*a < 0 || *b < 0)
    {
        *a = 0;
        *b = -1;
    }
}

// The points (u, v) of the line through the sections, a spline flattened within the
// tolerance when splined; false when it cannot be made or is not finite.
bool EdgeLine(const std::vector<VERTEX>& points, bool splined, std::vector<VERTEX>* out)
{
    out->clear();
    if (!splined)
        *out = points;
    else
    {
        CVertexList list;
        for (const VERTEX& p : points)
            list.AddVertex(p.x, p.y, 1);
        CCadObject spline;
        if (!spline.SetSpline(&list) || !spline.ConvertToPolyline())
            return false;
        // The callers join plain points, so arcs in the polyline are replaced by short chords
        // before its vertices are taken.
        spline.FlattenArcs(kDeckTol);
        CVertexList flat;
        if (!spline.GetVertexList(&flat) || flat.GetSize() < 2)
            return false;
        for (int i = 0; i < static_cast<int>(flat.GetSize()); ++i)
            out->push_back(*flat.GetAt(i));
    }
    for (const VERTEX& p : *out)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return out->size() >= 2;
}

// The closed outline through the points made the deck's outline region.
bool MakeOutlineRegion(CDeckBase& d, const std::vector<VERTEX>& c)
{
    if (c.size() < 3)
        return false;
    CCadObject line;
    // One point more than c holds, for the closing point appended below.
    line.BeginPolylineSized(c.front().x, c.front().y, static_cast<int>(c.size()) + 1);
    for (size_t i = 1; i < c.size(); ++i)
        line.AppendPoint(c[i].x, c[i].y);
    line.AppendPoint(c.front().x, c.front().y);
    line.RemoveSelfLoops();
    CCadObject* e = d.Outline.AddNew();
    // A region that fails, isn't finite or has practically no area is discarded, so Outline ends
    // up with one region or with nothing.
    if (!e->SetRegionFrom(line, FALSE, FALSE, FALSE) || !HasFiniteGeometry(e) ||
        std::fabs(e->GetArea()) < 1e-9)
    {
        d.Outline.DeleteContents();
        return false;
    }
    SetDeckColour(&d.Outline, d.Colour(), true);
    return true;
}

VERTEX P(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}
} // namespace

void SetDeckColour(CGVKCurves* c, int colour, bool transparency)
{
    for (CCadObject* e : *c)
        if (e->GetType() == CAD_OBJ_REGION)
        {
            e->SetRegionFillColor(static_cast<short>(colour));
            if (transparency)
                e->SetRegionTransparency(0);
        }
}

// Samples the deck's half width at each dense former, lays these points out on the flattened deck
// and closes them into an outline symmetric about the centreline. The first coordinate is the
// station developed along the slope, the second the lateral distance.
BOOL CDeck::BuildOutline(CProgetto& project)
{
    Sections.RemoveAll();
    Outline.DeleteContents();
    try
    {
        const COrdinate& dense = project.DenseFormers;
        // ComputeReferencePoints has to run first, since GetOffsetAtX and DevelopX measure from
        // RefFrom. A cosine near zero would make the develop factor 1 / cos blow up.
        if (!ComputeReferencePoints(project) || dense.GetSize() == 0 || std::fabs(std::cos(Angolo)) <= 1e-7)
            return FALSE;
        int i0, i1;
        DenseRange(dense, *this, &i0, &i1);
        for (int i = i0; i <= i1; ++i)
        {
            const COrdinata& f = *dense.GetAt(i);
            const double z = GetOffsetAtX(f.PosMM);
            const double w = f.InnerWidthAtY(z);
            // A former without a usable width is left out, and the edge then runs directly between
            // its neighbours.
            if (w < 0 || !std::isfinite(w))
                continue;
            Sections.Add(SectionX(dense, i), w / 2, z);
        }
        if (Sections.GetSize() < 2)
            return FALSE;
        // At a slope of 60 degrees the factor is 2, so a section 100 mm behind the front former
        // lands 200 mm along the flat plate.
        const double f = GetDevelopFactor();
        std::vector<VERTEX> pts;
        for (const auto& s : Sections)
            pts.push_back(P(DevelopX(s->x, f), s->y));
        std::vector<VERTEX> h;
        if (!EdgeLine(pts, Splined != 0, &h))
        {
            Sections.RemoveAll();
            return FALSE;
        }
        const double lf = GetLenMaterialFront(), lr = GetLenMaterialRear();
        const double w0 = Sections.GetAt(0)->y, we = Sections.GetAt(Sections.GetSize() - 1)->y;
        // c runs along the positive edge to the rear, round the rear extension, back along the
        // mirrored edge and round the front extension.
        std::vector<VERTEX> c = h;
        const VERTEX e = c.back();
        if (lr > kDeckTol && we > kDeckTol)
        {
            // The extension's corners are cut at 45 degrees, limited by the half width. Half width
            // 30 with 10 mm added ends in corners at +20 and -20; half width 5 gives d = 5, so
            // both corners meet in a point on the centreline.
            const double d = std::min(we, lr);
            c.push_back(P(e.x + lr, e.y - d));
            c.push_back(P(e.x + lr, d - e.y));
        }
        c.push_back(P(e.x, -e.y));
        for (auto it = h.rbegin(); it != h.rend(); ++it)
            c.push_back(P(it->x, -it->y));
        // This is the front end of the negative edge, so s.y is negative and the signs below are
        // the reverse of those at the rear.
        const VERTEX s = c.back();
        if (lf > kDeckTol && w0 > kDeckTol)
        {
            const double d = std::min(w0, lf);
            c.push_back(P(s.x - lf, s.y + d));
            c.push_back(P(s.x - lf, -s.y - d));
        }
        return MakeOutlineRegion(*this, c) ? TRUE : FALSE;
    }
    catch (const std::exception&)
    {
        // Sections and outline are cleared together, so an exception leaves no half-built deck to
        // the later steps.
        Sections.RemoveAll();
        Outline.DeleteContents();
        return FALSE;
    }
}

// Samples a top and a bottom edge, because an upright deck has no symmetric half to mirror. The
// second coordinate of this outline is a height, not a lateral distance.
BOOL CDeckVert::BuildOutline(CProgetto& project)
{
    SectionsUpper.RemoveAll();
    SectionsLower.RemoveAll();
    Outline.DeleteContents();
    try
    {
        const COrdinate& dense = project.DenseFormers;
        if (!ComputeReferencePoints(project) || dense.GetSize() == 0 || std::fabs(std::cos(Angolo)) <= 1e-7)
            return FALSE;
        int i0, i1;
        DenseRange(dense, *this, &i0, &i1);
        for (int i = i0; i <= i1; ++i)
        {
            const COrdinata& f = *dense.GetAt(i);
            const double y = GetOffsetAtX(f.PosMM);
            VERTEX top, bottom;
            // The former is seen from the front: the deck's left is its negative x.
            if (!f.InnerSpanAtX(-y, &top, &bottom))
                continue;
            const double x = SectionX(dense, i);
            // Both lists grow together, so the count check on the upper one covers the lower one
            // too, and equal indices belong to the same station.
            SectionsUpper.Add(x, top.x, top.y);
            SectionsLower.Add(x, bottom.x, bottom.y);
        }
        if (SectionsUpper.GetSize() < 2)
            return FALSE;
        const double f = GetDevelopFactor();
        std::vector<VERTEX> up, lo;
        // The height sits in z; y holds the lateral position, which the flat outline doesn't use.
        for (const auto& s : SectionsUpper)
            up.push_back(P(DevelopX(s->x, f), s->z));
        for (const auto& s : SectionsLower)
            lo.push_back(P(DevelopX(s->x, f), s->z));
        std::vector<VERTEX> u, l;
        if (!EdgeLine(up, Splined != 0, &u) || !EdgeLine(lo, Splined != 0, &l))
        {
            SectionsUpper.RemoveAll();
            SectionsLower.RemoveAll();
            return FALSE;
        }
        const double lf = GetLenMaterialFront(), lr = GetLenMaterialRear();
        const int n = SectionsUpper.GetSize();
        const double u0 = up.front().x, ue = up.back().x;
        const double upper0 = up.front().y, lower0 = lo.front().y;
        const double uppere = up.back().y, lowere = lo.back().y;
        const double h0 = upper0 - lower0, he = uppere - lowere;
        (void)n;
        std::vector<VERTEX> c = l;
        if (lr > kDeckTol && he > kDeckTol)
        {
            // he is the full height, hence the half: with a height of 12 and 10 mm added, d is 6
            // and both corners meet at mid-height; with a height of 100, d is 10.
            const double d = std::min(lr, he / 2);
            c.push_back(P(ue + lr, lowere + d));
            c.push_back(P(ue + lr, uppere - d));
        }
        c.push_back(P(ue, uppere));
        for (auto it = u.rbegin(); it != u.rend(); ++it)
            c.push_back(*it);
        if (lf > kDeckTol && h0 > kDeckTol)
        {
            const double d = std::min(lf, h0 / 2);
            c.push_back(P(u0 - lf, upper0 - d));
            c.push_back(P(u0 - lf, lower0 + d));
        }
        return MakeOutlineRegion(*this, c) ? TRUE : FALSE;
    }
    catch (const std::exception&)
    {
        SectionsUpper.RemoveAll();
        SectionsLower.RemoveAll();
        Outline.DeleteContents();
        return FALSE;
    }
}

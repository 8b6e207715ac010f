/*
 * Lays the sheeting between two formers out flat: x is the developed length along the formers and
 * y comes from the former curves. Compute makes two results from the same range: outlines, one for
 * each step between formers, and pieces, which run on over several formers until ShouldSplit ends
 * them. Both advance through Step, which moves x and draws the edge, so they share one x scale
 * with the marks. Forced splits have to be set before Compute to take effect.
 */
#include "elements/SheetingPiece.h"

#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
constexpr double kSmall = 1e-7;
// The curve clean-up of a finished piece.
constexpr double kCleanupTolerance = 0.02;
constexpr short kOddOutlineColour = 5;
constexpr short kEvenOutlineColour = 0;
constexpr short kPieceFillColour = 4;
constexpr int kPieceTransparency = 50;
// Former numbers longer than this are no former numbers.
constexpr size_t kMaxNumberDigits = 9;

double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool IsEmpty(const CVertexList* c)
{
    return !c || c->IsEmpty();
}
} // namespace

// Face 0 is the front and 1 the rear of a former. Straight sheeting has one line for both, so its
// faces never differ. The pointer leads into the former and is null for an unknown Type, which
// Compute turns away before the builders run.
const CVertexList* CSheetingPiece::GetFaceCurve(const COrdinata& f, int face) const
{
    const int s = Side == 1 ? 1 : 0;
    switch (Type)
    {
    case kStraight:
        return s == 0 ? &f.UpperFlatStartLine : &f.LowerFlatStartLine;
    case kCurved:
        if (!f.Densified && CutOnlyOnFormers)
            return face == 0 ? &f.LoftedFront[s] : &f.LoftedRear[s];
        return face == 0 ? &f.LoftFront[s] : &f.LoftRear[s];
    default:
        return nullptr;
    }
}

double CSheetingPiece::GetFormerDistance(const COrdinata& a, const COrdinata& b) const
{
    const double ya = Side == 1 ? a.YLowerMM : a.YUpperMM;
    const double yb = Side == 1 ? b.YLowerMM : b.YUpperMM;
    // The slanted length, not the distance along the axis: 40 mm apart with 30 mm difference in
    // height gives 50.
    return std::hypot(b.PosMM - a.PosMM, yb - ya);
}

bool CSheetingPiece::AppendCurveAt(CCadObject* target, const CVertexList& curve, double x, bool backwards)
{
    const INT_PTR n = curve.GetSize();
    // Tested before the target is touched, so a refused curve leaves it unchanged.
    if (n < 2)
        return false;
    for (INT_PTR k = 0; k < n; ++k)
    {
        const VERTEX& v = *curve[backwards ? n - 1 - k : k];
        // The first vertex may have to open the polyline. The size passed allows for this curve, a
        // second one like it and ten more points: 50 for 20 vertices.
        if (target->type != CAD_OBJ_POLYLINE || !target->curve)
            target->BeginPolylineSized(x + v.x, v.y, static_cast<int>(2 * n + 10));
        else
            target->AppendPoint(x + v.x, v.y);
    }
    return true;
}

// Expects a former after q. Returns the index of the former reached, with x moved to it; the front
// curve of that former is not yet drawn.
int CSheetingPiece::Step(const COrdinate& formers, int q, double* x, CCadObject* target) const
{
    const int s = Side == 1 ? 1 : 0;
    const COrdinata& from = *formers.GetAt(q);
    if (!Through())
    {
        // The edge reaches the next former's front end, as a step through intermediate
        // formers does; a split rule that goes back drops that point again.
        const COrdinata& next = *formers.GetAt(q + 1);
        *x += GetFormerDistance(from, next);
        if (const VERTEX* e = GetFaceCurve(next, 0)->GetLast())
            target->AppendPoint(*x + e->x, e->y);
        return q + 1;
    }
    CVertexList points;
    const CVertexList* rear = GetFaceCurve(from, 1);
    const VERTEX* start = rear->GetLast();
    points.AddVertex(*x + start->x, start->y, 1);
    int k = q;
    // Passes over densified formers up to the first ordinary one. With 3 and 4 densified, a step
    // from 2 ends at 5 with four points collected. Compute insists that the last former is not
    // densified, so the walk cannot run beyond it.
    while (k + 1 < formers.GetSize())
    {
        const COrdinata& prev = *formers.GetAt(k);
        const COrdinata& f = *formers.GetAt(++k);
        *x += GetFormerDistance(prev, f);
        if (f.Densified)
        {
            if (Type == kCurved)
                points.AddVertex(*x + f.LoftEnd[s].x, f.LoftEnd[s].y, 1);
            else if (const VERTEX* e = GetFaceCurve(f, 0)->GetLast())
                points.AddVertex(*x + e->x, e->y, 1);
            continue;
        }
        if (const VERTEX* e = GetFaceCurve(f, 0)->GetLast())
            points.AddVertex(*x + e->x, e->y, 1);
        break;
    }
    bool fitted = false;
    // Two points are just a straight edge; from three on, a spline is laid through them and broken
    // into a polyline.
    if (points.GetSize() >= 3)
    {
        CCadObject edge;
        if (edge.SetSpline(&points) && edge.Explode(nullptr, nullptr, 1) && edge.type == CAD_OBJ_POLYLINE)
        {
            // The points go straight into the curve, so the box and the cache must be renewed by
            // hand.
            CCadObject::AppendCurve(edge.GetGeometry(1), target->curve.get());
            target->UpdateCurveBox();
            target->InvalidateCache();
            fitted = true;
        }
    }
    if (!fitted)
        for (const VERTEX* p : points)
            target->AppendPoint(p->x, p->y);
    return k;
}

// Decides whether the piece ends at former q, with n the one after it. The flags matter when the
// result is false: stop asks the caller to draw the step between the faces, back to drop the last
// edge point.
bool CSheetingPiece::ShouldSplit(const COrdinata& q, const COrdinata& n, bool* stop, bool* back) const
{
    *stop = false;
    *back = false;
    const CVertexList* nextFront = GetFaceCurve(n, 0);
    if (nextFront && nextFront->IsEmpty())
        return true;
    if (ForcedSplitIds.count(q.Id))
        return true;
    // The faces share one line here, so the comparisons below would find no difference.
    if (Type == kStraight)
        return false;
    const CVertexList* front = GetFaceCurve(q, 0);
    const CVertexList* rear = GetFaceCurve(q, 1);
    if (IsEmpty(front) || IsEmpty(rear))
        return true;
    const VERTEX& F = *front->GetLast();
    const VERTEX& R = *rear->GetLast();
    // How far the rear face ends beyond the front one. With a Tolerance of 0.1, -0.05 sets back
    // and the piece may go on, while -0.2 splits it.
    const double a = R.x - F.x;
    *back = a < kSmall;
    if (a < -Tolerance)
        return true;
    const double e = Distance(R, F);
    // Applies to a Tolerance finer than the clean-up: at 0.01 a gap of 0.03 splits, at 0.05 it
    // passes this test.
    if (Tolerance < kCleanupTolerance && e > kCleanupTolerance)
        return true;
    if (front->GetSize() != rear->GetSize())
        return true;
    // Compares the faces a tenth of the way along: vertex 2 of 25, vertex 0 below ten. The equal
    // sizes checked above make the index valid in both.
    const INT_PTR m = static_cast<INT_PTR>(std::floor(0.1 * static_cast<double>(front->GetSize())));
    if (Distance(*(*front)[m], *(*rear)[m]) > Tolerance)
        return true;
    *stop = e > Tolerance;
    return false;
}

void CSheetingPiece::AppendFaceStep(const COrdinata& q, double x, CCadObject* target) const
{
    const CVertexList* front = GetFaceCurve(q, 0);
    const CVertexList* rear = GetFaceCurve(q, 1);
    if (Type != kCurved || IsEmpty(front) || IsEmpty(rear) || front->GetSize() != rear->GetSize())
        return;
    INT_PTR i = front->GetSize() - 1;
    // Goes back along the front face while the rear one stands out, then follows the rear face to
    // its end. If 10 vertices differ from 7 on, front 9, 8, 7 are added, then rear 6 to 9.
    for (; i >= 1; --i)
    {
        const VERTEX& F = *(*front)[i];
        const VERTEX& R = *(*rear)[i];
        if (!(Distance(R, F) >= Tolerance && R.x - F.x > kSmall))
            break;
        target->AppendPoint(x + F.x, F.y);
    }
    for (INT_PTR j = i; j < rear->GetSize(); ++j)
        target->AppendPoint(x + (*rear)[j]->x, (*rear)[j]->y);
}

void CSheetingPiece::BuildOutlines(const COrdinate& formers, int a, int b)
{
    double x = 0.0;
    int q = a;
    int count = 0;
    while (q < b)
    {
        const CVertexList* rear = GetFaceCurve(*formers.GetAt(q), 1);
        const CVertexList* front = GetFaceCurve(*formers.GetAt(q + 1), 0);
        if (IsEmpty(rear) || IsEmpty(front))
        {
            // A former without a curve is passed over without moving x.
            ++q;
            continue;
        }
        CCadObject* outline = Outlines.AddNew();
        // Counts finished outlines, so the colours alternate even across skipped formers.
        outline->SetColor(count % 2 == 0 ? kOddOutlineColour : kEvenOutlineColour);
        // One mark at the start of each outline and one after the last: three outlines have four
        // marks.
        Marks.AddVertex(x, 0.0, 1);
        if (!AppendCurveAt(outline, *rear, x, false))
        {
            Outlines.RemoveLast();
            return;
        }
        const int r = Step(formers, q, &x, outline);
        // Backwards, so the outline runs out along the rear curve, along the edge and home along
        // the front curve.
        if (!AppendCurveAt(outline, *GetFaceCurve(*formers.GetAt(r), 0), x, true))
        {
            Outlines.RemoveLast();
            return;
        }
        q = r;
        ++count;
    }
    Marks.AddVertex(x, 0.0, 1);
}

void CSheetingPiece::FinishPiece(CCadObject* half)
{
    // A polyline of one vertex becomes a point, which makes no piece.
    half->PolylineToPoint();
    if (half->type != CAD_OBJ_POLYLINE)
        return;
    // Cleaned before mirroring, so both halves get the same vertices.
    half->RemoveSelfLoops();
    half->SimplifyPolyline(kCleanupTolerance);
    CCadObject mirror;
    mirror.Copy(*half);
    VERTEX p1 = MakeVertex(0, 0), p2 = MakeVertex(1, 0);
    // The line through (0, 0) and (1, 0) is the x axis, so y changes sign. Reversing then makes
    // the mirrored half start opposite the end of the first, and the two join in one run.
    mirror.Mirror(p1, p2);
    mirror.Reverse();
    CCadObject::AppendCurve(mirror.GetGeometry(1), half->curve.get());
    half->UpdateCurveBox();
    half->InvalidateCache();
    half->CloseOutline();
    half->SnapClosingVertex();
    CCadObject* region = Pieces.AddNew();
    if (!region->SetRegionFrom(*half, FALSE, FALSE, FALSE))
    {
        // Drops the empty entry, so Pieces keeps finished regions only.
        Pieces.RemoveLast();
        return;
    }
    region->SetRegionFillColor(kPieceFillColour);
    region->SetRegionTransparency(kPieceTransparency);
}

// The half outline lives on from step to step until a split or the last former; x is not reset, so
// pieces lie one after another.
void CSheetingPiece::BuildPieces(const COrdinate& formers, int a, int b)
{
    double x = 0.0;
    int q = a;
    CCadObject half;
    while (q < b)
    {
        const CVertexList* rear = GetFaceCurve(*formers.GetAt(q), 1);
        const CVertexList* front = GetFaceCurve(*formers.GetAt(q + 1), 0);
        if (IsEmpty(rear) || IsEmpty(front))
        {
            ++q;
            continue;
        }
        if ((half.type != CAD_OBJ_POLYLINE || !half.curve) && !AppendCurveAt(&half, *rear, x, false))
            return;
        const int r = Step(formers, q, &x, &half);
        const COrdinata& reached = *formers.GetAt(r);
        // At the last former there is no next one to ask about, and the piece is finished in any
        // case.
        if (r != b)
        {
            bool stop = false, back = false;
            if (!ShouldSplit(reached, *formers.GetAt(r + 1), &stop, &back))
            {
                // The step takes precedence. With back alone, the front end point that Step added
                // is removed, as the rear face does not reach beyond it.
                if (stop)
                    AppendFaceStep(reached, x, &half);
                else if (back)
                    half.RemoveLastVertex();
                q = r;
                continue;
            }
        }
        if (!AppendCurveAt(&half, *GetFaceCurve(reached, 0), x, true))
            return;
        FinishPiece(&half);
        // Emptied, so the next round opens a new piece with the rear curve of the former reached.
        half.Clear(FALSE, FALSE);
        q = r;
    }
}

void CSheetingPiece::Compute(const COrdinate& formers)
{
    // Cleared before the checks, so a refused range leaves empty results, not old ones.
    Outlines.DeleteContents();
    Pieces.DeleteContents();
    Marks.RemoveAll();
    const int a = formers.FindIndexById(IdFrom);
    const int b = formers.FindIndexById(IdTo);
    if (a < 0 || b < 0 || a >= b || formers.GetAt(a)->Densified || formers.GetAt(b)->Densified)
        return;
    if (Type != kStraight && Type != kCurved)
        return;
    BuildOutlines(formers, a, b);
    BuildPieces(formers, a, b);
}

void CSheetingPiece::SetForcedSplits(const CString& text, const COrdinate& formers)
{
    ForcedSplitIndices.clear();
    ForcedSplitIds.clear();
    std::string kept;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char c = text[i];
        // Other characters vanish without separating: "3, 5;7" is kept as "3,57".
        if ((c >= '0' && c <= '9') || c == ',')
            kept += c;
    }
    size_t start = 0;
    while (start <= kept.size())
    {
        size_t end = kept.find(',', start);
        if (end == std::string::npos)
            end = kept.size();
        const std::string number = kept.substr(start, end - start);
        // Nine digits still fit an int, so atoi cannot overflow.
        if (!number.empty() && number.size() <= kMaxNumberDigits)
        {
            const int n = std::atoi(number.c_str());
            // The text counts formers from 1, the indices from 0, and both end formers are
            // excluded. With First 2 and Last 6, the numbers 4, 5 and 6 are taken as indices 3, 4
            // and 5.
            if (First + 1 < n && n < Last + 1)
                ForcedSplitIndices.insert(n - 1);
        }
        start = end + 1;
    }
    // ShouldSplit looks up ids and FormatForcedSplits prints indices, so an index without a former
    // is erased to keep the two in step.
    for (auto it = ForcedSplitIndices.begin(); it != ForcedSplitIndices.end();)
    {
        if (const COrdinata* f = formers.GetAt(*it))
        {
            ForcedSplitIds.insert(f->Id);
            ++it;
        }
        else
            it = ForcedSplitIndices.erase(it);
    }
}

CString CSheetingPiece::FormatForcedSplits() const
{
    CString text;
    for (int index : ForcedSplitIndices)
    {
        if (!text.IsEmpty())
            text += ", ";
        // Back to counting from 1: indices 3 and 5 give "4, 6", which SetForcedSplits can read
        // again.
        text += FormatString("%i", index + 1);
    }
    return text;
}
